"""The client against a real modern server (InspIRCd with its capability modules, on a
loopback port, with a configuration written here): it negotiates the capabilities
the server offers, as the server's own record of the link shows, and uses them: a
member's voice under its operator mark (multi-prefix), its own line shown once as
the server echoes it (echo-message), time-tagged lines (server-time), away changes
and batches taken without a word."""

import re
import shutil
import unittest

import selk_e2e
from irc_peer import INSPIRCD, Inspircd, IrcPeer
from selk_e2e import InteractiveTest, poll, xdotool

NICK = "selk"
CONFIG = ("irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\nlogging.enable = 'yes';\r\n"
          "options.charset = 'utf-8';\r\n").encode()
WAIT = 30.0
UNKNOWN_COMMAND = "неизвестная команда"
WANTED = ["multi-prefix", "userhost-in-names", "server-time", "away-notify", "account-notify", "extended-join",
          "chghost", "invite-notify", "cap-notify", "batch", "echo-message"]


def log_text(path):
    return path.read_bytes().decode("utf-8", errors="replace") if path.exists() else ""


@unittest.skipUnless(shutil.which(INSPIRCD), "inspircd is not installed (scripts/setup installs it)")
class ModernServer(InteractiveTest):
    def test_capabilities_are_negotiated_and_used(self):
        folder = self.folder("ircv3", {"Data.dat": CONFIG})
        self.server = Inspircd(folder / "server").start()
        self.peer = IrcPeer(self.server.port, "alice")
        self.peer.join("#selk")
        self.peer.send("MODE #selk +v alice")
        self.peer.wait_for(r"MODE #selk \+v", WAIT)
        mark = self.peer.mark()

        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#selk", WAIT, start=mark)
        poll("the title did not become the channel's", lambda: run.probe("title")[1] == "#selk - Selk IRC")

        # multi-prefix: the names reply said "@+alice"; without the operator mark
        # the voice shows.
        self.peer.send("MODE #selk -o alice")
        poll("the voice under the operator mark did not show",
             lambda: run.probe("list-rows", "+alice")[0] == 0)

        # echo-message: the typed line goes out, comes back, and is shown and logged once.
        channel_log = folder / "Log" / "#selk.txt"
        mark = self.peer.mark()
        window = selk_e2e.x_windows("#selk - Selk IRC", visible=False)
        self.assertTrue(window)
        xdotool("windowfocus", "--sync", window[0])
        xdotool("type", "--delay", "30", "echoed once")
        xdotool("key", "Return")
        self.peer.wait_for(rf"^(@\S+ )?:{NICK}!\S+ PRIVMSG #selk :echoed once$", WAIT, start=mark)
        poll("the own line was not logged", lambda: f"<{NICK}> echoed once" in log_text(channel_log))

        # away-notify, server-time and tags on every line: nothing unknown, the
        # lines after them shown as always.
        self.peer.send("AWAY :lunch")
        self.peer.send("AWAY")
        self.peer.say("#selk", "after the away changes")
        poll("the peer's line was not logged", lambda: "<alice> after the away changes" in log_text(channel_log))
        self.assertEqual(log_text(channel_log).count(f"<{NICK}> echoed once"), 1)
        self.assertEqual(run.probe("pane-count", UNKNOWN_COMMAND)[1], "0")
        run.screenshot("ircv3-channel.png")
        self.assertEqual(run.close(), 0)
        self.server.stop()
        # The server's record, whole once it has stopped: CAP LS 302 first, one
        # request of all it offers of what the client takes, CAP END.
        sent = self.server.client_lines("I")
        self.assertEqual(sent[0], "CAP LS 302")
        requests = [line for line in sent if line.startswith("CAP REQ")]
        self.assertEqual(len(requests), 1, sent)
        self.assertEqual(sorted(requests[0][len("CAP REQ :"):].split()), sorted(WANTED))
        self.assertIn("CAP END", sent)
        self.assertTrue(any(re.search(r" CAP \S+ ACK :", line) for line in self.server.client_lines("O")))

        received = self.server.client_lines("O")
        self.assertTrue(any(re.search(rf"^@\S*time=\S* :{NICK}!\S+ PRIVMSG #selk :echoed once$", line)
                            for line in received), "the server echoed nothing")
        self.assertTrue(any(re.search(r"^@\S*time=\S* :alice!\S+ AWAY :lunch$", line) for line in received),
                        "the server sent no tagged AWAY")


if __name__ == "__main__":
    selk_e2e.main()
