"""What an irc:// link can make the program do, end to end.

The handler's command is "path" "--url=%1". An address holding quotes ends the
argument at its first quote and the rest reaches the program as arguments of its
own; none of them may act as an option. The address is refused and said in the
status window, the program starts as without it, and nothing named by the
smuggled options is read, written, copied over or started.
"""

import os
import socket
from pathlib import Path

import selk_e2e
from selk_e2e import SelkTest, poll

CRLF = b"\r\n"
REFUSED = "!!! адрес из командной строки отклонён (в нём кавычка, управляющий символ или пробел): "
HAND_OVER_REFUSED = "!!! параметр --update= не принят: его передала не программа обновления"


class Listener:
    """A loopback port that counts the connections made to it."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.sock.setblocking(False)
        self.port = self.sock.getsockname()[1]
        self.accepted = []

    def connections(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except BlockingIOError:
                return len(self.accepted)
            self.accepted.append(conn)

    def close(self):
        for conn in self.accepted:
            conn.close()
        self.sock.close()


class LinkArguments(SelkTest):
    def setUp(self):
        super().setUp()
        self.home, self.linked, self.second = Listener(), Listener(), Listener()

    def tearDown(self):
        for listener in (self.home, self.linked, self.second):
            listener.close()
        super().tearDown()

    def test_a_link_cut_at_its_quotes_smuggles_no_option(self):
        folder = self.folder("link", {"Data.dat": CRLF.join([
            b"options.firststartup = 'no';",
            b"options.connectonstartup = 'yes';",
            b"options.reconnect = 'no';",
            b"server = '0';",
            b"server.0 = 'home';",
            b"server.0.addr = '127.0.0.1';",
            f"server.0.port = '{self.home.port}';".encode(),
        ]) + CRLF})
        outside = folder.parent / "outside"
        outside.mkdir(exist_ok=True)
        victim = outside / "file.txt"
        victim.write_bytes(b"the user's own file" + CRLF)
        settings = outside / "other.cfg"
        settings.write_bytes(b"options.joinonkick = 'no';" + CRLF)
        before = {p: (p.read_bytes(), p.stat().st_mtime_ns) for p in (victim, settings)}

        # irc://127.0.0.1:P/chan" --update=V --config=C --minimize --url=irc://127.0.0.1:Q/x "
        # given to "path" "--url=%1": the three-argument form, with more options between.
        smuggled = [f"--update={selk_e2e.windows_path(victim)}", f"--config={selk_e2e.windows_path(settings)}",
                    "--minimize", f"--url=irc://127.0.0.1:{self.second.port}/other"]
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.linked.port}/chan", *smuggled, "")
        run.wait_window()
        address = f"irc://127.0.0.1:{self.linked.port}/chan " + " ".join(smuggled) + " "
        poll("the refused address in the status window",
             lambda: run.probe("pane-count", REFUSED + address.rstrip())[1] == "1")
        # The program connects where its own settings say, never where the link said.
        poll("the connection to the server of the settings", lambda: self.home.connections() >= 1)
        self.assertEqual(run.probe("pane-count", HAND_OVER_REFUSED)[1], "0")
        show = run.placement()["show"]
        self.assertNotEqual(show, 2, "the window was minimised")   # SW_SHOWMINIMIZED
        self.assertEqual(run.close(), 0)

        self.assertEqual(self.linked.connections(), 0)
        self.assertEqual(self.second.connections(), 0)
        for path, (data, mtime) in before.items():
            self.assertEqual((path.read_bytes(), path.stat().st_mtime_ns), (data, mtime), f"{path.name} was touched")
        self.assertEqual(sorted(p.name for p in outside.iterdir()), ["file.txt", "other.cfg"])
        # The program's own settings were read and written; no entry of the link's.
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual(entries.get("server.0.port"), str(self.home.port))
        self.assertEqual([k for k in entries if k.startswith("server.") and k.split(".")[1] != "0"], [])
        self.assertEqual(sorted(p.name for p in folder.iterdir()), ["Data.dat", "Selk.exe", "Selk.osk"])

    def test_an_update_argument_no_updater_gave_is_not_taken(self):
        # First on the line, where the updater writes it, but with no proof of it in
        # the environment: a shortcut or another program cannot start the hand-over.
        folder = self.folder("unproven", {"Data.dat": b"options.firststartup = 'no';" + CRLF +
                                          b"options.connectonstartup = 'no';" + CRLF})
        victim = folder.parent / "victim.exe"
        victim.write_bytes(b"MZ not ours")
        env_before = os.environ.pop("SELK_HAND_OVER", None)
        try:
            run = self.start(folder, f"--update={selk_e2e.windows_path(victim)}")
            run.wait_window()
        finally:
            if env_before is not None:
                os.environ["SELK_HAND_OVER"] = env_before
        poll("the refusal in the status window", lambda: run.probe("pane-count", HAND_OVER_REFUSED)[1] == "1")
        self.assertEqual(run.close(), 0)
        self.assertEqual(victim.read_bytes(), b"MZ not ours")
        self.assertFalse(Path(str(victim) + ".new").exists())

    def test_a_proof_for_another_target_is_no_proof(self):
        folder = self.folder("other target", {"Data.dat": b"options.firststartup = 'no';" + CRLF +
                                              b"options.connectonstartup = 'no';" + CRLF})
        victim = folder.parent / "victim2.exe"
        victim.write_bytes(b"MZ not ours")
        os.environ["SELK_HAND_OVER"] = "0|" + selk_e2e.windows_path(folder / "Selk.exe")
        try:
            run = self.start(folder, f"--update={selk_e2e.windows_path(victim)}")
            run.wait_window()
        finally:
            del os.environ["SELK_HAND_OVER"]
        poll("the refusal in the status window", lambda: run.probe("pane-count", HAND_OVER_REFUSED)[1] == "1")
        self.assertEqual(run.close(), 0)
        self.assertEqual(victim.read_bytes(), b"MZ not ours")


if __name__ == "__main__":
    selk_e2e.main()
