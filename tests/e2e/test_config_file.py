"""Which configuration file is read and written, and what is written into it."""

import selk_e2e
from selk_e2e import SelkTest, entries_equal_to_defaults

CRLF = b"\r\n"


class ConfigFile(SelkTest):
    def test_config_option_reads_and_writes_only_that_file(self):
        marker = b"options.joinoninvite = 'yes';"
        folder = self.folder("config", {
            "Data.dat": marker,
            "other.cfg": b"options.joinonkick = 'no';" + CRLF,
        })
        # Options are matched by their beginning in any case; the last --config= wins.
        self.run_once(folder, "--CONFIG=first.cfg", "--config=other.cfg")
        self.assertEqual((folder / "Data.dat").read_bytes(), marker)
        self.assertFalse((folder / "first.cfg").exists())
        entries = self.read_config(folder / "other.cfg")
        self.assertEqual(entries.get("options.joinonkick"), "no")
        self.assertEqual(entries.get("options.firststartup"), "no")
        # A file was read, and it held no server: the built-in list is gone.
        self.assertEqual([k for k in entries if k.startswith(("server", "group"))], [])

    def test_config_name_with_a_space_and_cyrillic_letters(self):
        name = "мои настройки.cfg"
        folder = self.folder("unicode", {name: b"options.joinonkick = 'no';" + CRLF})
        self.run_once(folder, f"--config={name}")
        self.assertFalse((folder / "Data.dat").exists())
        entries = self.read_config(folder / name)
        self.assertEqual(entries.get("options.joinonkick"), "no")
        self.assertEqual(entries.get("options.firststartup"), "no")

    def test_server_entries_replace_the_default_list_and_only_changes_are_written(self):
        folder = self.folder("servers", {"Data.dat": CRLF.join([
            b"server = '0';",
            b"server.0 = 'irc.example.net';",
            b"server.0.addr = 'irc.example.net';",
            b"server.0.port = '6667';",
            b"options.joinonkick = 'no';",      # changed from "yes"
            b"options.joinoninvite = 'no';",    # equal to its default
            b"aliases.op = 'mode $c +oo $p';",  # changed
            b"aliases.deop = 'mode $c -o $p';",  # equal to its default
        ])})
        self.run_once(folder)
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual({k: v for k, v in entries.items() if k.startswith(("server", "group"))}, {
            "server": "0", "server.0": "irc.example.net",
            "server.0.addr": "irc.example.net", "server.0.port": "6667"})
        self.assertEqual(entries.get("options.joinonkick"), "no")
        self.assertEqual(entries.get("aliases.op"), "mode $c +oo $p")
        self.assertNotIn("options.joinoninvite", entries)
        self.assertNotIn("aliases.deop", entries)
        self.assertEqual(entries_equal_to_defaults(entries), [])

    def test_server_password_is_stored_protected_and_read_back(self):
        folder = self.folder("password", {"Data.dat": CRLF.join([
            b"options.connectonstartup = 'no';",
            b"server = '0';",
            b"server.0 = 'irc.example.net';",
            b"server.0.addr = 'irc.example.net';",
            b"server.0.pwd = 'open sesame';",     # an old file's plain password
        ])})
        self.run_once(folder)
        data = (folder / "Data.dat").read_bytes()
        self.assertNotIn(b"open sesame", data)
        stored = self.read_config(folder / "Data.dat").get("server.0.pwd", "")
        self.assertTrue(stored.startswith("protected:"), stored)
        # The next run reads it back and writes it again, still protected.
        self.run_once(folder)
        again = self.read_config(folder / "Data.dat").get("server.0.pwd", "")
        self.assertTrue(again.startswith("protected:"), again)
        self.assertNotIn(b"open sesame", (folder / "Data.dat").read_bytes())


if __name__ == "__main__":
    selk_e2e.main()
