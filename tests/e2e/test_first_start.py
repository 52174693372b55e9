"""A first start in an empty folder, and the end of a Windows session."""

import re

import selk_e2e
from selk_e2e import SelkTest, builtin_defaults, entries_equal_to_defaults, is_sound_config, program_version


class FirstStart(SelkTest):
    def test_first_start_writes_only_what_differs_from_the_defaults(self):
        folder = self.folder("fresh")
        run = self.start(folder)
        # The window is created with the program's title and takes the status
        # window's as soon as that is shown; the probe may see either.
        self.assertIn(run.wait_window(), (f"Selk IRC v{program_version()}", "Статус - Selk IRC"))
        # 640 x 480 centred when no place is stored.
        placement = run.placement()
        left, top, right, bottom = placement["normal"]
        width, height = placement["screen"]
        self.assertEqual((right - left, bottom - top), (640, 480))
        self.assertEqual((left, top), ((width - 640) // 2, (height - 480) // 2))
        run.screenshot()
        self.assertEqual(run.close(), 0)

        data = (folder / "Data.dat").read_bytes()
        self.assertTrue(is_sound_config(data), data)
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual(entries.get("options.firststartup"), "no")
        self.assertEqual(entries.get("options.window"), f"{left},{top},640,480")
        # options.charset is written whatever it holds: a file without it is one
        # from before "auto", whose user kept the old default.
        self.assertEqual(entries.get("options.charset"), "auto")
        self.assertEqual(entries_equal_to_defaults(entries), ["options.charset"])
        self.assertEqual([k for k in entries if k.startswith(("volatile.", "skin."))], [])
        # Without a file to read, the built-in server list stays and is written whole.
        defaults = builtin_defaults()
        for key in ("group.0", "server", "server.0", "server.0.addr", "server.0.port"):
            self.assertEqual(entries.get(key), defaults[key], key)
        # A real list: public networks in groups of their own, none a placeholder.
        groups = {k: v for k, v in defaults.items() if re.fullmatch(r"group\.\d+", k)}
        hosts = {v for k, v in defaults.items() if re.fullmatch(r"server\.\d+\.addr", k)}
        self.assertGreaterEqual(len(groups), 7)
        self.assertIn("irc.libera.chat", hosts)
        self.assertFalse([h for h in hosts if "example" in h], hosts)
        for key, value in groups.items():
            self.assertEqual(entries.get(key), value, key)

        # The second start reads the file back and keeps it as it was.
        self.run_once(folder)
        self.assertEqual((folder / "Data.dat").read_bytes(), data)

    def test_end_of_session_saves_and_closes_only_when_the_session_ends(self):
        folder = self.folder("session")
        run = self.start(folder)
        run.wait_window()
        # Another program refused to end the session: the client goes on.
        self.assertEqual(run.act("end-session", 0), "query=1")
        self.assertTrue(run.running())
        self.assertFalse((folder / "Data.dat").exists())
        run.placement()
        self.assertEqual(run.act("end-session", 1), "query=1")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(self.read_config(folder / "Data.dat").get("options.firststartup"), "no")


if __name__ == "__main__":
    selk_e2e.main()
