"""The list windows as a user works them, against a real server (InspIRCd, whose own
record of the link shows what the client sent): "/list" fills the channel list, a
double click on a row joins that channel and "Открыть" from a row's popup joins
another, each by its name alone; "/who" fills the user list, and a double click on
a user's row opens a query with that user."""

import re
import shutil
import unittest

import selk_e2e
from irc_peer import INSPIRCD, Inspircd, IrcPeer
from selk_e2e import InteractiveTest, poll, popup_rect, popup_shown, rects, xdotool

NICK = "selk"
CONFIG = "irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\noptions.charset = 'utf-8';\r\n".encode()
WAIT = 30.0
ROW_HEIGHT = 13   # the skinned list's rows


@unittest.skipUnless(shutil.which(INSPIRCD), "inspircd is not installed (scripts/setup installs it)")
class ListWindows(InteractiveTest):
    def title_becomes(self, run, title):
        poll(f"the title did not become {title!r}", lambda: run.probe("title")[1] == title)

    def switch_to(self, run, window, title):
        """Ctrl+Tab until the window of that title is current (each press waited for)."""
        xdotool("windowfocus", "--sync", window)
        for _ in range(10):
            now = run.probe("title")[1]
            if now == title:
                return
            xdotool("key", "ctrl+Tab")
            poll(f"Ctrl+Tab left {now!r} current", lambda: run.probe("title")[1] != now)
        self.title_becomes(run, title)

    def type_line(self, window, text):
        xdotool("windowfocus", "--sync", window)
        xdotool("type", "--delay", 30, text)
        xdotool("key", "Return")

    def rows_of_list(self, run, row):
        """The rows, in their order, of the list that shows that row."""
        status, out = run.probe("list-rows", row)
        return out.splitlines()[1:] if status == 0 else []

    def point_at_row(self, run, index):
        """The pointer on that row of the shown list."""
        shown = rects(run.act("child-rects", "ListBox"))
        self.assertEqual(len(shown), 1, "not one list shown")
        left, top, _, _ = shown[0]
        # Inside the frame, in the middle of the row.
        xdotool("mousemove", left + 30, top + 3 + ROW_HEIGHT * index + ROW_HEIGHT // 2)

    def test_rows_of_the_lists_join_and_open_queries(self):
        folder = self.folder("lists", {"Data.dat": CONFIG})
        self.server = Inspircd(folder / "server").start()
        self.peer = IrcPeer(self.server.port, "alice")
        for channel in ("#annex", "#lobby", "#selk"):
            self.peer.join(channel)
        for channel in ("#annex", "#lobby"):
            self.peer.send(f"TOPIC {channel} :talk about {channel[1:]}, and more")
            self.peer.wait_for(rf" TOPIC {channel} :", WAIT)
        mark = self.peer.mark()
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#selk", WAIT, start=mark)
        self.title_becomes(run, "#selk - Selk IRC")
        window = selk_e2e.x_windows("#selk - Selk IRC", visible=False)
        self.assertTrue(window)

        # The rows the client makes of the server's list, as the peer hears it.
        mark = self.peer.mark()
        self.peer.send("LIST")
        self.peer.wait_for(r" 323 alice", WAIT, start=mark)
        listed = {}
        for line in self.peer.lines[mark:]:
            found = re.search(r" 322 alice (\S+) (\d+) :(.*)$", line)
            if found:
                listed[found.group(1)] = f"{found.group(1)} ({found.group(2)} users): {found.group(3)}"
        self.assertEqual(sorted(listed), ["#annex", "#lobby", "#selk"])

        # "/list" fills the channel list window, the next after the channel.
        self.type_line(window[0], "/list")
        poll("the channel list did not fill", lambda: len(self.rows_of_list(run, listed["#annex"])) == 3)
        rows = self.rows_of_list(run, listed["#annex"])
        self.switch_to(run, window[0], "список каналов - Selk IRC")
        run.screenshot("1-channel-list.png")

        # A double click on a row joins its channel.
        mark = self.peer.mark()
        self.point_at_row(run, rows.index(listed["#annex"]))
        xdotool("click", "--repeat", 2, "--delay", 80, 1)
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#annex", WAIT, start=mark)

        # "Открыть", the first entry of a row's popup, joins that one.
        # (The joined channel may have come to the front.)
        self.switch_to(run, window[0], "список каналов - Selk IRC")
        mark = self.peer.mark()
        self.point_at_row(run, rows.index(listed["#lobby"]))
        xdotool("click", 3)
        poll("no popup for the row", lambda: popup_shown(run, 500))
        p_left, p_top, _, _ = popup_rect(run)
        run.screenshot("2-channel-row-popup.png")
        xdotool("mousemove", p_left + 40, p_top + 12)
        xdotool("click", 1)
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#lobby", WAIT, start=mark)

        # The user list: the row of alice, as the peer hears the same reply.
        mark = self.peer.mark()
        self.peer.send("WHO #selk")
        self.peer.wait_for(r" 315 alice", WAIT, start=mark)
        alice_row = None
        for line in self.peer.lines[mark:]:
            found = re.search(r" 352 alice (\S+ \S+ \S+ \S+ alice \S+) :(.*)$", line)
            if found:
                alice_row = f"{found.group(1)} :{found.group(2)}"
        self.assertTrue(alice_row, "the peer heard no WHO row of its own")
        self.type_line(window[0], "/who #selk")
        poll("the user list did not fill", lambda: len(self.rows_of_list(run, alice_row)) == 2)
        users = self.rows_of_list(run, alice_row)
        self.switch_to(run, window[0], "список пользователей - Selk IRC")
        run.screenshot("3-user-list.png")
        self.point_at_row(run, users.index(alice_row))
        xdotool("click", "--repeat", 2, "--delay", 80, 1)
        self.title_becomes(run, "alice - Selk IRC")

        self.assertEqual(run.close(), 0)
        self.server.stop()
        # The server's record, whole once it has stopped: each channel was joined
        # by its name, without the rest of its row.
        joins = [line for line in self.server.client_lines("I") if line.upper().startswith("JOIN")]
        self.assertEqual(joins, ["JOIN #selk", "JOIN #annex", "JOIN #lobby"])


if __name__ == "__main__":
    selk_e2e.main()
