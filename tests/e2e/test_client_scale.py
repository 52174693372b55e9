"""The program at 100% and at 200% (the screen's DPI set to 96, then 192, in a Wine
prefix of its own: CTest runs this test through tests/win/at_dpi.sh), in a
channel, with the default skin and with Selk Dark.

At 200% every size is exactly twice the one at 100%: the skin's bitmaps are
doubled pixel for pixel, so the menu bar, the tab bar and the input line are
twice as high and the nick list twice as wide, in a window placed twice as
large. The four windows are kept as scale-<skin>-<percent>.png (the copies in
docs/screenshots are these)."""

import os
import subprocess
import time
import unittest
from pathlib import Path

import selk_e2e
from selk_e2e import InteractiveTest, poll, rects
from test_client_session import NICK, WAIT

CHANNEL = "#selk"
DARK = "Selk Dark.osk"
LINE = "Привет всем, это строка собеседника"
# options.window at 100%; at 200% the same place, twice as large, below Wine's
# system tray window (which grows with the DPI too) and inside the 1280 x 1024
# display.
PLACE = (20, 120, 620, 420)
SETTLE = 1.0   # seconds


def set_dpi(dpi):
    """The screen's DPI for the processes started from now on."""
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                    "/d", str(dpi), "/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                   timeout=60)


def height(r):
    return r[3] - r[1]


def width(r):
    return r[2] - r[0]


@unittest.skipUnless(os.environ.get("SELK_EXPECT_DPI"), "changes the prefix's DPI: runs in one of its own")
class Scale(InteractiveTest):
    def run_at(self, dpi, skin):
        """Starts the program at that DPI in the channel with the skin, a peer's line
        shown; returns the parts' rectangles and keeps a picture of the window."""
        factor = dpi // 96
        left, top, w, h = PLACE
        config = (f"options.window = '{left},{top},{w * factor},{h * factor}';\r\n"
                  f"irc.nick.0 = '{NICK}';\r\nirc.nick.1 = '{NICK}';\r\noptions.charset = 'utf-8';\r\n")
        files = {}
        if skin == DARK:
            config += f"options.theme = '{DARK}';\r\n"
            files[DARK] = Path(selk_e2e.options.exe).with_name(DARK).read_bytes()
        name = "dark" if skin == DARK else "default"
        folder = self.folder(f"{name}-{dpi}", {"Data.dat": config.encode(), **files})
        set_dpi(dpi)
        run = self.start_joined(folder, NICK, WAIT, peer="vasya")
        self.peer.say(CHANNEL, LINE)
        poll("the peer's line was not shown", lambda: run.probe("pane-count", LINE)[1] == "1")
        parts = {
            "bars": poll("no bars", lambda: sorted(rects(run.probe("child-rects", "WCMENU")[1]), key=lambda r: r[1])),
            "input": poll("no input line", lambda: rects(run.probe("child-rects", "WCEDIT")[1])),
            "view": poll("no message view", lambda: rects(run.probe("child-rects", "WCVIEW")[1])),
            "list": poll("no nick list", lambda: rects(run.probe("child-rects", "ListBox")[1])),
        }
        frame = dict(item.split("=", 1) for item in run.probe("frame")[1].split())
        outer = tuple(int(n) for n in frame["window"].split(","))
        time.sleep(SETTLE)   # the caption, new with the channel, painted
        shot = run.screenshot(f"scale-{name}-{factor * 100}.png")
        # The window alone, for the picture.
        subprocess.run(["convert", str(shot), "-crop", f"{width(outer)}x{height(outer)}+{outer[0]}+{outer[1]}",
                        "+repage", str(shot)], check=True, timeout=60)
        self.assertEqual(run.close(), 0)
        self.peer.close()
        self.server.stop()
        self.server = self.peer = None
        return parts

    def test_twice_the_dpi_draws_everything_twice_as_large(self):
        try:
            for skin in ("default", DARK):
                small = self.run_at(96, skin)
                large = self.run_at(192, skin)
                for (a, b) in zip(small["bars"], large["bars"]):
                    self.assertEqual(height(b), 2 * height(a), f"{skin}: a bar at 200% is not twice as high")
                self.assertEqual(height(large["input"][0]), 2 * height(small["input"][0]),
                                 f"{skin}: the input line at 200%")
                self.assertEqual(width(large["list"][0]), 2 * width(small["list"][0]), f"{skin}: the nick list")
                self.assertEqual(height(large["view"][0]), 2 * height(small["view"][0]), f"{skin}: the view")
        finally:
            set_dpi(int(os.environ["SELK_EXPECT_DPI"]))


if __name__ == "__main__":
    selk_e2e.main()
