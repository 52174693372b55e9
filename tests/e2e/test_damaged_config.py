"""A damaged, read-only or foreign configuration file never stops the program or gets lost."""

import os
import random

import selk_e2e
from selk_e2e import SelkTest, entries_equal_to_defaults, is_sound_config, parse_config

# Entries whose effect shows at once: the window's place, and no connection attempt.
PLACED = "options.window = '100,120,500,400';\r\noptions.connectonstartup = 'no';\r\n"
PLACED_NORMAL = (100, 120, 600, 520)


def program_files(folder):
    """What the folder holds besides the skin: a temporary file left behind shows here."""
    return sorted(p.name for p in folder.iterdir() if p.name != "Selk.osk")


class DamagedConfig(SelkTest):
    def check_replaced_only_by_a_sound_file(self, name, damaged):
        folder = self.folder(name, {"Data.dat": damaged})
        run = self.start(folder)
        run.wait_window()
        # The program runs on what it could read; the file is untouched until the save.
        self.assertEqual((folder / "Data.dat").read_bytes(), damaged)
        self.assertEqual(run.close(), 0)
        data = (folder / "Data.dat").read_bytes()
        self.assertTrue(is_sound_config(data), data[:400])
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual(entries.get("options.firststartup"), "no")
        self.assertEqual(entries_equal_to_defaults(entries), [])
        self.assertEqual(program_files(folder), ["Data.dat", "Selk.exe"])
        return entries

    def test_truncated_file(self):
        entries = self.check_replaced_only_by_a_sound_file(
            "truncated", b"options.joinonkick = 'no';\r\noptions.window = '100,120,5")
        self.assertEqual(entries.get("options.joinonkick"), "no")

    def test_binary_garbage(self):
        rng = random.Random(20261222)
        garbage = bytes(rng.randrange(256) for _ in range(64 * 1024))
        self.check_replaced_only_by_a_sound_file("garbage", garbage)

    def test_read_only_file_is_read_and_left_untouched(self):
        content = (PLACED + "options.joinonkick = 'no';\r\n").encode()
        folder = self.folder("readonly", {"Data.dat": content})
        path = folder / "Data.dat"
        # Wine shows a file without write permission as FILE_ATTRIBUTE_READONLY.
        path.chmod(0o444)
        before = os.stat(path)
        run = self.start(folder)
        run.wait_window()
        self.assertEqual(run.placement()["normal"], PLACED_NORMAL, "the read-only file was not read")
        self.assertEqual(run.close(), 0)
        after = os.stat(path)
        self.assertEqual(path.read_bytes(), content)
        self.assertEqual((after.st_mode, after.st_mtime_ns), (before.st_mode, before.st_mtime_ns))
        self.assertEqual(program_files(folder), ["Data.dat", "Selk.exe"])

    def test_unicode_file_of_an_editor_is_read_and_kept_beside_the_new_one(self):
        # What an editor writes for "Unicode": UTF-16, little endian, with its mark.
        original = b"\xff\xfe" + (PLACED + "irc.nick.0 = 'Кельвин';\r\n").encode("utf-16-le")
        folder = self.folder("unicode", {"Data.dat": original})
        run = self.start(folder)
        run.wait_window()
        self.assertEqual(run.placement()["normal"], PLACED_NORMAL, "the UTF-16 file was not read")
        self.assertEqual(run.close(), 0)
        self.assertEqual((folder / "Data.dat.bak").read_bytes(), original)
        data = (folder / "Data.dat").read_bytes()
        self.assertTrue(is_sound_config(data), data[:400])
        entries = parse_config(data)
        self.assertEqual(entries.get("irc.nick.0", "").encode("latin-1").decode("utf-8"), "Кельвин")
        self.assertEqual(entries.get("options.window"), "100,120,500,400")
        self.assertEqual(program_files(folder), ["Data.dat", "Data.dat.bak", "Selk.exe"])


if __name__ == "__main__":
    selk_e2e.main()
