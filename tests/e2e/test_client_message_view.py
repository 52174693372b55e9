"""The channel's message view as a Russian user sees it with colours on: peers
write Cyrillic lines with colour, bold, underline and reverse codes, the view shows
what the codes mean, and a drag of the mouse across lines selects them, which the
release copies as the lines' text without the codes (pasted back into the input
line, it goes out to the channel line by line)."""

import re

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import InteractiveTest, poll, xdotool
from test_client_bad_input import x_window
from test_client_session import NICK, WAIT

CHANNEL = "#selk"
TITLE = f"{CHANNEL} - Selk IRC"
CONFIG = ("irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\noptions.charset = 'utf-8';\r\n"
          "options.colors = 'yes';\r\n").encode()

# (who, what they write, how it ends as shown). \x03 colour (fg[,bg]), \x02 bold,
# \x1f underline, \x16 reverse, \x0f plain.
LINES = [
    ("vasya", "Привет всем! Это обычная строка по-русски, без кодов.", "без кодов."),
    ("petya", "\x0304красный\x03, \x0303зелёный\x03, \x0312синий\x03 и \x02жирный\x02 текст", "жирный текст"),
    ("masha", "\x0308,02жёлтый на синем\x0f, \x1fподчёркнутый\x1f и \x16наоборот\x16 тоже", "наоборот тоже"),
    ("vasya", "Выделение мышью идёт через несколько строк сразу", "строк сразу"),
    ("petya", "\x02\x0305Жирный бордовый\x0f и снова обычный", "снова обычный"),
]
TIME = r"\[\d\d:\d\d\] "


class ColouredCyrillicView(InteractiveTest):
    def test_colours_and_a_selection_across_lines(self):
        folder = self.folder("view", {"Data.dat": CONFIG})
        self.server = Ngircd(folder / "server").start()
        self.peers = {nick: IrcPeer(self.server.port, nick) for nick in ("vasya", "petya", "masha")}
        self.peer = self.peers["vasya"]
        for peer in self.peers.values():
            peer.join(CHANNEL)
        mark = self.peer.mark()
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?{CHANNEL}", WAIT, start=mark)
        poll("the channel did not become current", lambda: run.probe("title")[1] == TITLE)

        # One after another: lines of different peers may overtake each other.
        for nick, text, shown in LINES:
            self.peers[nick].say(CHANNEL, text)
            poll(f"{shown!r} was not shown", lambda: run.probe("pane-count", shown)[1] == "1")
        # The view's text is the lines as shown: the codes mean something, they are
        # not text.
        self.assertEqual(run.probe("pane-count", "<petya> красный, зелёный, синий и жирный текст")[1], "1")
        self.assertEqual(run.probe("pane-count", "\x03")[1], "0")
        run.screenshot("colours.png")

        # From inside "зелёный" in petya's line to inside "несколько" two lines down,
        # the picture taken with the button still held (the release copies).
        start = self.point(run, "лёный")
        end = self.point(run, "лько")
        xdotool("windowfocus", "--sync", x_window(TITLE))
        xdotool("mousemove", *start)
        xdotool("mousedown", 1)
        for third in (1, 2, 3):
            xdotool("mousemove", start[0] + (end[0] - start[0]) * third // 3,
                    start[1] + (end[1] - start[1]) * third // 3)
        run.screenshot("selection.png")
        xdotool("mouseup", 1)

        # Pasted into the input line, the copy goes out a line at a time; the last
        # piece waits in the field for Enter.
        mark = self.peer.mark()
        xdotool("windowfocus", "--sync", x_window(TITLE))
        xdotool("key", "ctrl+v")
        xdotool("key", "Return")
        sent = [
            re.escape("лёный, синий и жирный текст"),
            TIME + re.escape("<masha> жёлтый на синем, подчёркнутый и наоборот тоже"),
            TIME + re.escape("<vasya> Выделение мышью идёт через неско"),
        ]
        self.peer.wait_for(rf"^:{NICK}!\S+ PRIVMSG {CHANNEL} :{sent[-1]}$", WAIT, start=mark)
        said = [line.split(" :", 1)[1] for line in self.peer.lines[mark:]
                if re.match(rf"^:{NICK}!\S+ PRIVMSG {CHANNEL} :", line)]
        self.assertEqual(len(said), len(sent), said)
        for text, pattern in zip(said, sent):
            self.assertRegex(text, f"^{pattern}$")
        self.assertEqual(run.close(), 0)

    def point(self, run, text):
        status, out = run.probe("pane-point", text)
        self.assertEqual(status, 0, f"{text!r} is not shown in the message view: {out}")
        return tuple(int(n) for n in out.split(","))

    def tearDown(self):
        for nick, peer in getattr(self, "peers", {}).items():
            if peer is not self.peer:
                peer.close()
        super().tearDown()


if __name__ == "__main__":
    selk_e2e.main()
