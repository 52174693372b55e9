"""What a Russian user expects of a channel: Tab completes the nick of the one who
spoke last, and lines written in cp1251, KOI8-R and UTF-8 (an emoji too) all read
as their senders wrote them in a channel the client reads as UTF-8, judged by the
log file and the message view."""

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import InteractiveTest, poll, xdotool
from test_client_bad_input import x_window
from test_client_session import CONFIG, NICK, WAIT, log_text

CHANNEL = "#selk"
TITLE = f"{CHANNEL} - Selk IRC"


class CyrillicChannel(InteractiveTest):
    def join_with(self, *nicks):
        """ngircd, the peers in the channel, and the client joined to it."""
        folder = self.folder("channel", {"Data.dat": CONFIG})
        self.server = Ngircd(folder / "server").start()
        self.peers = [IrcPeer(self.server.port, nick) for nick in nicks]
        self.peer = self.peers[0]
        for peer in self.peers:
            peer.join(CHANNEL)
        mark = self.peer.mark()
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?{CHANNEL}", WAIT, start=mark)
        poll("the channel did not become current", lambda: run.probe("title")[1] == TITLE)
        return folder, run

    def tearDown(self):
        for peer in getattr(self, "peers", [])[1:]:
            peer.close()
        super().tearDown()

    def test_tab_completes_the_nick_that_spoke_last(self):
        folder, run = self.join_with("albert", "alice")
        channel_log = folder / "Log" / f"{CHANNEL}.txt"
        # Both start with "al"; albert comes first in the nick list, alice spoke.
        self.peers[1].say(CHANNEL, "кто здесь?")
        poll("alice's line was not logged", lambda: "<alice> кто здесь?" in log_text(channel_log))

        mark = self.peer.mark()
        xdotool("windowfocus", "--sync", x_window(TITLE))
        xdotool("type", "--delay", "30", "al")
        xdotool("key", "Tab")
        xdotool("type", "--delay", "30", "hi")
        xdotool("key", "Return")
        self.peer.wait_for(rf"^:{NICK}!\S+ PRIVMSG {CHANNEL} :alice: hi$", WAIT, start=mark)
        run.screenshot("completed.png")
        self.assertEqual(run.close(), 0)

    def test_three_code_pages_in_one_channel(self):
        folder, run = self.join_with("vasya", "petya", "masha")
        vasya, petya, masha = self.peers
        lines = [
            (vasya, "Привет всем, я пишу из старой винды", "cp1251"),
            (petya, "А у меня на сервере до сих пор кои-восемь", "koi8-r"),
            (masha, "А я давно перешла на юникод \U0001F44D", "utf-8"),
        ]
        for peer, text, page in lines:
            peer.say_bytes(CHANNEL, text.encode(page))
        channel_log = folder / "Log" / f"{CHANNEL}.txt"
        for peer, text, _ in lines:
            poll(f"{peer.nick}'s line was not logged as written",
                 lambda: f"<{peer.nick}> {text}" in log_text(channel_log))
        # The emoji reached the view whole, as a surrogate pair.
        self.assertEqual(run.probe("pane-count", f"<masha> {lines[2][1]}")[1], "1")
        run.screenshot("three-pages.png")
        self.assertEqual(run.close(), 0)
        # The log holds the emoji as the UTF-8 it came in.
        self.assertIn("юникод \U0001F44D".encode("utf-8"), channel_log.read_bytes())


if __name__ == "__main__":
    selk_e2e.main()
