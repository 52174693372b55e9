"""Without a nick the client asks for one when it registers: the prompt is drawn
in the skin's dialog look, Enter takes the nick typed, the client joins and keeps
it as the chosen nick, which the next start uses without asking.

What the prompt should look like is read from the default skin beside the
program (its description and dialog bitmap, opened with zipfile); what it does
look like is read from the display's pixels.

The display is read with ImageMagick's import, not xwd: Wine gives a program's
windows a colour map of their own, and xwd, which assembles a root image window
by window when colour maps differ, leaves a window that lies wholly inside
another one of the same map black, although the display shows it drawn.
"""

import io
import subprocess
import zipfile

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import InputLock, SelkTest, parse_config, poll
from skin_image import Bitmap, colour
from test_client_session import WAIT

PROMPT_TITLE = "сменить ник"
DRAWN_WAIT = 10.0   # seconds for the shown prompt to be on the display in full


def dialog_look(skin_path):
    """The skin's dialog element: (description keys, its bitmap)."""
    archive = zipfile.ZipFile(io.BytesIO(skin_path.read_bytes()))
    layout = next(n for n in archive.namelist() if n.lower().rsplit("/", 1)[-1] == "layout.cfg")
    keys = parse_config(archive.read(layout))
    folder = layout[:-len("layout.cfg")]
    return keys, Bitmap(archive.read(folder + keys["dialog.bitmap"]))


def expected_pixels(keys, bitmap, width, height):
    """{(x, y) in the window: colour} for points whose look the skin alone decides:
    the frame's top bar right of the caption text, the tiled background below the
    nick field and left of the buttons, and the inside of the nick field."""
    number = lambda key: int(keys[f"dialog.{key}"])
    left, top, right, bottom = (number(k) for k in ("left", "top", "right", "bottom"))
    center = bitmap.width - left - right
    middle = number("height") - top - bottom
    transparent = colour(keys["dialog.transparent"])
    points = {}
    # Top bar: the middle slice of the active row, tiled from the left margin.
    for x in (width - 70, width - 40, width - right - 10):
        for y in (2, top // 2, top - 3):
            points[(x, y)] = bitmap.pixel(left + (x - left) % center, y)
    # Background: the centre cell, tiled from the client area's corner.
    client_height = height - top - bottom
    for cx in (2, 30, 60, 95):
        for cy in (client_height - 40, client_height - 20, client_height - 3):
            points[(left + cx, top + cy)] = bitmap.pixel(left + cx % center, top + cy % middle)
    # The nick field right of its text.
    points[(width - right - 20, top + 35)] = colour(keys["edit.color.background"])
    return {p: c for p, c in points.items() if c != transparent}


def window_geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                         text=True, timeout=30, check=True).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def capture(path):
    """The whole display as a PNG at path (kept as an artefact); pixel(x, y) of it."""
    subprocess.run(["import", "-window", "root", str(path)], check=True, timeout=30)
    size = subprocess.run(["identify", "-format", "%w %h", str(path)], capture_output=True, text=True,
                          timeout=30, check=True).stdout.split()
    rgb = subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], capture_output=True, timeout=30,
                         check=True).stdout
    screen_width = int(size[0])

    def pixel(x, y):
        i = (y * screen_width + x) * 3
        return tuple(rgb[i:i + 3])

    return pixel


def prompt():
    return selk_e2e.x_window(PROMPT_TITLE, visible=False)


class NickPrompt(SelkTest):
    def test_prompt_takes_a_nick_that_the_next_start_uses_without_asking(self):
        folder = self.folder("prompt")
        skin = folder / "Selk.osk"
        self.assertTrue(skin.exists(), "the default skin was not built beside Selk.exe")
        keys, bitmap = dialog_look(skin)
        with Ngircd(folder / "server") as server, InputLock():
            peer = IrcPeer(server.port, "alice")
            try:
                peer.join("#selk")
                mark = peer.mark()
                run = self.start(folder, f"--url=irc://127.0.0.1:{server.port}/selk")
                run.wait_window()
                window = poll("the nick prompt did not show", prompt)
                self.assert_drawn(run, window, keys, bitmap)
                subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=30)
                subprocess.run(["xdotool", "type", "--delay", "30", "offered"], check=True, timeout=30)
                subprocess.run(["xdotool", "key", "Return"], check=True, timeout=30)
                peer.wait_for(r"^:offered!\S+ JOIN :?#selk", WAIT, start=mark)
                self.assertEqual(run.close(), 0)
                # The server frees the nick once it has read the QUIT.
                peer.wait_for(r"^:offered!\S+ QUIT", WAIT, start=mark)
                entries = self.read_config(folder / "Data.dat")
                self.assertEqual((entries.get("irc.nick.0"), entries.get("irc.nick.1")), ("offered", None))

                # The next start sends the nick given at the prompt, and asks nothing.
                mark = peer.mark()
                run = self.start(folder, f"--url=irc://127.0.0.1:{server.port}/selk")
                run.wait_window()
                peer.wait_for(r"^:offered!\S+ JOIN :?#selk", WAIT, start=mark)
                self.assertIsNone(prompt(), "the nick prompt showed although a nick was kept")
                self.assertEqual(run.close(), 0)
            finally:
                peer.close()

    def assert_drawn(self, run, window, keys, bitmap):
        """The prompt's frame, background and nick field reach the display: its window
        is found by name before it is mapped and painted, so the display is read
        until every sample point shows the skin's colour or the wait runs out."""
        mismatches = []

        def drawn():
            x, y, width, height = window_geometry(window)
            pixel = capture(run.folder / "prompt.png")
            expected = expected_pixels(keys, bitmap, width, height)
            self.assertGreater(len(expected), 10, "the skin's dialog bitmap leaves too few opaque sample points")
            mismatches[:] = [(p, c, pixel(x + p[0], y + p[1])) for p, c in sorted(expected.items())
                             if pixel(x + p[0], y + p[1]) != c]
            return not mismatches

        try:
            poll("the nick prompt was not drawn", drawn, timeout=DRAWN_WAIT)
        except AssertionError as error:
            shown = "; ".join(f"{p}: skin {c}, display {d}" for p, c, d in mismatches[:6])
            raise AssertionError(f"{error}: {len(mismatches)} sample points differ ({shown}); "
                                 f"see {run.folder / 'prompt.png'}") from None


if __name__ == "__main__":
    selk_e2e.main()
