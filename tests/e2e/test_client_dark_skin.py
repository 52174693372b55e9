"""Selk Dark, the dark variant of the default skin, as a user who chose it sees a
channel: the message view is the skin's dark chat pane, its text the skin's text
colour, and a peer's line in navy (IRC colour 2), which would hardly show on the
dark pane, is drawn in a lighter navy of the same hue that reads there, by the
contrast small text needs (4.5, computed here from the screen's pixels).

It is chosen like any skin: on the settings' skin page, a running client in
Selk switches to it with OK, its status view redrawn in the dark pane's colour
and the choice saved.

The whole window is kept as dark-skin.png (docs/screenshots/client-dark-skin.png
is a copy of it)."""

import colorsys
import subprocess
import time
from collections import Counter
from pathlib import Path

import selk_e2e
from selk_e2e import InteractiveTest, poll, rects, xdotool
from skin_image import colour
from test_client_frame import PLACE, Screen, Skin
from test_client_session import NICK, WAIT
from test_client_settings import DIALOG_TITLE, DEFAULT_ROW, find_window, keys

SKIN_FILE = "Selk Dark.osk"
CHANNEL = "#selk"
# As the skin page stores the choice; the window where the frame tests put it.
CONFIG = (f"options.window = '{PLACE[0]},{PLACE[1]},{PLACE[2]},{PLACE[3]}';\r\n"
          f"irc.nick.0 = '{NICK}';\r\nirc.nick.1 = '{NICK}';\r\noptions.charset = 'utf-8';\r\n"
          f"options.colors = 'yes';\r\noptions.theme = '{SKIN_FILE}';\r\n").encode()
PLAIN = "Обычная строка в цвете текста скина"
NAVY_WORDS = "Тёмно-синий на тёмном фоне"
NAVY = (0, 0, 127)
SKIN_BOX = 20528
SETTLE = 0.6   # seconds for a page change to be painted


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def hue_degrees(rgb):
    return colorsys.rgb_to_hls(*(c / 255 for c in rgb))[0] * 360


class DarkSkin(InteractiveTest):
    def test_the_view_paints_in_the_skins_colours_and_navy_reads(self):
        skin_path = Path(selk_e2e.options.exe).with_name(SKIN_FILE)
        self.assertTrue(skin_path.exists(), f"the build puts {SKIN_FILE} beside Selk.exe")
        skin = Skin(skin_path)
        background = colour(skin.value("cwnd.color.background"))
        ink = colour(skin.value("message"))
        self.assertLess(luminance(background), 0.05, "Selk Dark's chat pane is dark")

        folder = self.folder("dark", {"Data.dat": CONFIG, SKIN_FILE: skin_path.read_bytes()})
        run = self.start_joined(folder, NICK, WAIT, peer="vasya")
        self.peer.say(CHANNEL, PLAIN)
        self.peer.say(CHANNEL, f"\x0302{NAVY_WORDS}\x03")
        for text in (PLAIN, NAVY_WORDS):
            poll(f"{text!r} was not shown", lambda: run.probe("pane-count", text)[1] == "1")

        views = poll("no message view", lambda: rects(run.probe("child-rects", "WCVIEW")[1]))
        plain_at, navy_at = self.point(run, PLAIN), self.point(run, NAVY_WORDS)
        shot = run.screenshot("dark-skin.png")
        screen = Screen(shot)

        # The view's empty part, below the lines, is the pane's colour.
        left, top, right, bottom = views[0]
        empty = screen.patch((left + 20, bottom - 30, left + 120, bottom - 10))
        self.assertEqual(set(empty), {background}, "the view's background is not the skin's")

        def inks(at):
            """The colours of the letters after a point, most used first."""
            x, y = at
            seen = Counter(screen.patch((x - 2, y - 8, x + 120, y + 8)))
            seen.pop(background, None)
            return seen.most_common()

        plain = inks(plain_at)
        self.assertTrue(plain, "no letters seen in the plain line")
        self.assertEqual(plain[0][0], ink, f"the plain line is not in the skin's text colour: {plain[:4]}")

        navy = inks(navy_at)
        self.assertTrue(navy, "no letters seen in the navy line")
        self.assertNotIn(NAVY, dict(navy), "navy was drawn as sent, unreadable on the dark pane")
        shown = navy[0][0]
        self.assertGreaterEqual(contrast(shown, background), 4.5, f"navy is shown as {shown}: too dark")
        self.assertLess(abs(hue_degrees(shown) - hue_degrees(NAVY)), 4, f"navy is shown as {shown}: another hue")
        self.assertEqual(run.close(), 0)

    def test_chosen_on_the_skin_page_it_is_taken_by_ok(self):
        skin_path = Path(selk_e2e.options.exe).with_name(SKIN_FILE)
        background = colour(Skin(skin_path).value("swnd.color.background"))
        config = (f"options.window = '{PLACE[0]},{PLACE[1]},{PLACE[2]},{PLACE[3]}';\r\n"
                  "options.connectonstartup = 'no';\r\n").encode()
        folder = self.folder("chosen", {"Data.dat": config, SKIN_FILE: skin_path.read_bytes()})
        run = self.start(folder)
        run.wait_window()
        view = poll("no message view", lambda: rects(run.probe("child-rects", "WCVIEW")[1]))[0]
        left, _, _, bottom = view
        empty = (left + 20, bottom - 30, left + 120, bottom - 10)
        self.assertNotEqual(set(Screen(run.screenshot("before.png")).patch(empty)), {background},
                            "the status view is dark before the skin was chosen")

        main = poll("no main window", lambda: find_window(".*Selk IRC"))
        xdotool("windowfocus", "--sync", main)
        time.sleep(SETTLE)
        xdotool("key", "alt+s")
        dialog = poll("Alt+S did not open the settings dialog", lambda: find_window(DIALOG_TITLE))
        xdotool("windowfocus", "--sync", dialog)
        time.sleep(SETTLE)
        keys(*["Up"] * DEFAULT_ROW)   # the skin page heads the list
        time.sleep(SETTLE)
        box = rects(run.probe("item-rect", DIALOG_TITLE, SKIN_BOX, window_class="#32770")[1])
        self.assertTrue(box, "no skin box on the page")
        x0, y0, x1, y1 = box[0]
        # A click opens the box's list, a second closes it and leaves it the keyboard.
        for _ in range(2):
            subprocess.run(["xdotool", "mousemove", str((x0 + x1) // 2), str((y0 + y1) // 2), "click", "1"],
                           check=True, timeout=30)
            time.sleep(SETTLE)

        def chosen():
            return run.probe("item-text", DIALOG_TITLE, SKIN_BOX, window_class="#32770")[1]
        for _ in range(5):
            if chosen() == "Selk Dark":
                break
            keys("Down")
        self.assertEqual(chosen(), "Selk Dark", "the skin box offers no Selk Dark")
        run.screenshot("skin-page.png")
        run.probe("press", DIALOG_TITLE, 1, window_class="#32770")   # OK
        poll("OK did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        poll("the status view was not redrawn in Selk Dark's pane colour",
             lambda: set(Screen(run.screenshot("after.png")).patch(empty)) == {background})
        poll("the choice was not saved after OK",
             lambda: (folder / "Data.dat").exists() and
             self.read_config(folder / "Data.dat").get("options.theme") == SKIN_FILE)
        self.assertEqual(run.close(), 0)
        self.assertEqual(self.read_config(folder / "Data.dat").get("options.theme"), SKIN_FILE)

    def point(self, run, text):
        status, out = run.probe("pane-point", text)
        self.assertEqual(status, 0, f"{text!r} is not shown in the message view: {out}")
        return tuple(int(n) for n in out.split(","))


if __name__ == "__main__":
    selk_e2e.main()
