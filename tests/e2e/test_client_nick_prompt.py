"""Without a second nick the client asks for one when it registers: the prompt
offers the first nick, Enter takes it, the client joins and keeps it."""

import subprocess

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import SelkTest
from test_client_session import WAIT, InputLock, poll

PROMPT_TITLE = "сменить ник"


class NickPrompt(SelkTest):
    def test_prompt_offers_the_first_nick_and_enter_takes_it(self):
        folder = self.folder("prompt", {"Data.dat": b"irc.nick.0 = 'offered';\r\n"})
        with Ngircd(folder / "server") as server, InputLock():
            peer = IrcPeer(server.port, "alice")
            try:
                peer.join("#selk")
                mark = peer.mark()
                run = self.start(folder, f"--url=irc://127.0.0.1:{server.port}/selk")
                run.wait_window()

                def prompt():
                    found = subprocess.run(["xdotool", "search", "--name", PROMPT_TITLE], capture_output=True,
                                           text=True, timeout=30).stdout.split()
                    return found[0] if found else None

                window = poll("the nick prompt did not show", prompt)
                run.screenshot("prompt.png")
                subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=30)
                subprocess.run(["xdotool", "key", "Return"], check=True, timeout=30)
                peer.wait_for(r"^:offered!\S+ JOIN :?#selk", WAIT, start=mark)
                self.assertEqual(run.close(), 0)
            finally:
                peer.close()
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual((entries.get("irc.nick.0"), entries.get("irc.nick.1")), ("offered", "offered"))


if __name__ == "__main__":
    selk_e2e.main()
