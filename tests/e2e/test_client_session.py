"""A whole session against a local ngircd: the client connects from --url, joins
the channel, shows and logs what a second user writes, sends what is typed into
its input line, opens a query in the background, leaves the channel on Ctrl+F4,
and sends QUIT and saves its settings when its window is closed."""

import re

import selk_e2e
from selk_e2e import InteractiveTest, poll, xdotool

NICK = "selk"
# The chosen nick (irc.nick.0) and, should it be refused, the same again.
CONFIG = ("irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\nlogging.enable = 'yes';\r\n"
          "options.charset = 'utf-8';\r\n").encode()
WAIT = 30.0


def log_text(path):
    return path.read_bytes().decode("utf-8", errors="replace") if path.exists() else ""


class ClientSession(InteractiveTest):
    def wait_title(self, run, title):
        return poll(f"the title did not become {title!r}", lambda: run.probe("title")[1] == title)

    def type_into(self, title, *keys, text=None):
        """Focuses the window of that title and types as a user would."""
        window = selk_e2e.x_windows(title, visible=False)
        self.assertTrue(window, f"no X window titled {title!r}")
        xdotool("windowfocus", "--sync", window[0])
        if text:
            xdotool("type", "--delay", "30", text)
        for key in keys:
            xdotool("key", key)

    def test_session_from_connect_to_quit(self):
        folder = self.folder("session", {"Data.dat": CONFIG})
        run = self.start_joined(folder, NICK, WAIT)
        # Joined while in the foreground: the channel became the current window.

        channel_log = folder / "Log" / "#selk.txt"
        self.peer.say("#selk", "привет, selk: see www.example.org")
        poll("the peer's line was not logged",
             lambda: "<alice> привет, selk: see www.example.org" in log_text(channel_log))

        mark = self.peer.mark()
        self.type_into("#selk - Selk IRC", "Return", text="hello from the input line")
        self.peer.wait_for(rf"^:{NICK}!\S+ PRIVMSG #selk :hello from the input line$", WAIT, start=mark)
        poll("the own line was not logged", lambda: f"<{NICK}> hello from the input line" in log_text(channel_log))
        run.screenshot("1-channel.png")

        # A private message opens a query that stays in the background.
        self.peer.say(NICK, "a word in private")
        poll("the query's line was not logged",
             lambda: "<alice> a word in private" in log_text(folder / "Log" / "alice.txt"))
        self.assertEqual(run.probe("title")[1], "#selk - Selk IRC")

        # Ctrl+F4 closes the current channel: PART, and the status window shows.
        mark = self.peer.mark()
        self.type_into("#selk - Selk IRC", "ctrl+F4")
        self.peer.wait_for(rf"^:{NICK}!\S+ PART #selk", WAIT, start=mark)
        self.wait_title(run, "Статус - Selk IRC")
        run.screenshot("2-status.png")

        self.assertEqual(run.close(), 0)
        # The peer shares no channel with the client any more: the server tells
        # whether it ended with QUIT or a dropped connection.
        poll("the server saw no QUIT", lambda: re.search(rf'User "{NICK}!\S+" unregistered .*Got QUIT command',
                                                          log_text(self.server.log)))
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual(entries.get("irc.nick.0"), NICK)
        self.assertEqual(entries.get("options.firststartup"), "no")
        self.assertEqual([k for k in entries if k.startswith(("volatile.", "skin."))], [])
        # The address of --url was added to the server list.
        self.assertIn(str(self.server.port), entries.values())
        self.assertIn("*** прекращение сессии", log_text(channel_log))


if __name__ == "__main__":
    selk_e2e.main()
