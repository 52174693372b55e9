"""Switching between chat windows as a user does: Ctrl+Tab in the input line, a
click on a tab, a query opened from the nick list's popup menu, and the query
shown again by a double click on the nick; a background tab marked by new text;
"Кто это?" from the nick popup and "Отключиться" from the File menu."""

import re
import subprocess
import time

import selk_e2e
from selk_e2e import InteractiveTest, poll, popup_rect, popup_shown, rects, xdotool
from test_client_session import CONFIG, NICK, WAIT, log_text

CHANNEL_TITLE = "#selk - Selk IRC"
STATUS_TITLE = "Статус - Selk IRC"


def grab(run, rect):
    """The display's pixels in a screen rectangle, as raw RGB bytes."""
    left, top, right, bottom = rect
    return subprocess.run(["import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                           "rgb:-"], capture_output=True, timeout=30).stdout


class ClientWindows(InteractiveTest):
    def title_becomes(self, run, title):
        poll(f"the title did not become {title!r}", lambda: run.probe("title")[1] == title)

    def children(self, run, window_class):
        found = rects(run.act("child-rects", window_class))
        self.assertTrue(found, f"no visible {window_class} child")
        return found

    def back_to_channel(self, run, bars):
        """A click on the channel's tab, the second of the strip under the menu bar."""
        left, top, right, bottom = bars[-1]
        xdotool("mousemove", left + 110, (top + bottom) // 2)
        xdotool("click", 1)
        self.title_becomes(run, CHANNEL_TITLE)

    def point_at_first_nick(self, run):
        """The pointer on the first row of the nick list ("@alice"); the list's corner."""
        left, top, _, _ = self.children(run, "ListBox")[0]
        xdotool("mousemove", left + 20, top + 8)
        return left, top

    def test_switching_by_keyboard_tab_and_nick_popup(self):
        folder = self.folder("windows", {"Data.dat": CONFIG})
        run = self.start_joined(folder, NICK, WAIT)
        self.title_becomes(run, CHANNEL_TITLE)
        # The nick list has both members once the names have come.
        poll("no nick list", lambda: run.probe("child-rects", "ListBox")[1])

        window = selk_e2e.x_windows(CHANNEL_TITLE, visible=False)
        self.assertTrue(window)
        xdotool("windowfocus", "--sync", window[0])

        # Ctrl+Tab in the input line goes on to the next window: from the last
        # one back to the status window.
        xdotool("key", "ctrl+Tab")
        self.title_becomes(run, STATUS_TITLE)
        run.screenshot("1-status-by-ctrl-tab.png")

        # A click on the channel's tab (the second one of the strip under the menu
        # bar) brings it back.
        bars = sorted(self.children(run, "WCMENU"), key=lambda r: r[1])
        self.back_to_channel(run, bars)

        # A right click on the first row of the nick list ("@alice") opens the nick
        # popup; its first entry opens a query with her.
        left, top = self.point_at_first_nick(run)
        xdotool("click", 3)
        run.screenshot("2-nick-popup.png")
        xdotool("mousemove", left + 40, top + 18)
        xdotool("click", 1)
        self.title_becomes(run, "alice - Selk IRC")
        run.screenshot("3-query.png")

        # The query's text reaches her.
        mark = self.peer.mark()
        xdotool("windowfocus", "--sync", window[0])
        xdotool("type", "--delay", 30, "just to you")
        xdotool("key", "Return")
        self.peer.wait_for(rf"^:{NICK}!\S+ PRIVMSG alice :just to you$", WAIT, start=mark)

        # Her line in the channel, now in the background, marks the channel's tab.
        left, top, right, bottom = bars[-1]
        channel_tab = (left + 90, top, left + 170, bottom)
        unmarked = grab(run, channel_tab)
        self.peer.say("#selk", "while you were away")
        poll("the channel's line was not logged",
             lambda: "<alice> while you were away" in log_text(folder / "Log" / "#selk.txt"))
        poll("the background channel's tab did not change its look", lambda: grab(run, channel_tab) != unmarked)
        run.screenshot("4-marked-tab.png")

        # Back in the channel, a double click on her nick shows the query again.
        self.back_to_channel(run, bars)
        self.point_at_first_nick(run)
        xdotool("click", "--repeat", 2, "--delay", 80, 1)
        self.title_becomes(run, "alice - Selk IRC")

        # Back in the channel, "Кто это?", the nick popup's last entry, asks the
        # server who she is; the answer is shown in her query.
        self.back_to_channel(run, bars)
        self.point_at_first_nick(run)
        xdotool("click", 3)
        poll("no nick popup", lambda: popup_shown(run, 500))
        p_left, _, _, p_bottom = popup_rect(run)
        run.screenshot("5-nick-popup.png")
        xdotool("mousemove", p_left + 40, p_bottom - 14)
        xdotool("click", 1)
        poll("no answer to WHOIS in her query", lambda: re.search(r"alice ist \S+@", log_text(folder / "Log" / "alice.txt")))

        # Alt+H opens the Help menu of the menu bar; a click beside it closes it.
        xdotool("key", "alt+h")
        poll("Alt+H opened no menu", lambda: popup_shown(run, 500))
        h_left, h_top, h_right, _ = popup_rect(run)
        bar_left = sorted(self.children(run, "WCMENU"), key=lambda r: r[1])[0][0]
        self.assertGreater(h_left, bar_left + 150, "the popup is not under the Help entry")
        time.sleep(0.3)
        run.screenshot("6-help-menu-by-key.png")
        xdotool("mousemove", h_right + 30, h_top + 60)
        xdotool("click", 1)
        poll("the Help menu stayed open", lambda: not popup_shown(run))

        # The File menu, opened from the menu bar, offers "Отключиться" first
        # while connected: it ends the session with QUIT.
        left, top, _, bottom = sorted(self.children(run, "WCMENU"), key=lambda r: r[1])[0]
        xdotool("mousemove", left + 25, (top + bottom) // 2)
        xdotool("click", 1)
        poll("no File menu", lambda: popup_shown(run, 500))
        p_left, p_top, _, _ = popup_rect(run)
        time.sleep(0.5)
        run.screenshot("7-file-menu.png")
        xdotool("mousemove", p_left + 40, p_top + 12)
        xdotool("click", 1)
        poll("the server saw no QUIT", lambda: re.search(rf'User "{NICK}!\S+" unregistered .*Got QUIT command',
                                                          log_text(self.server.log)))
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
