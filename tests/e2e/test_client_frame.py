"""The skinned main window as a user sees it: its outline and frame come from the
default skin beside the program, its title buttons close, maximise and minimise
it, the notification-area icon brings a hidden window back and shows the
connection state, and a highlighted line behind another window asks for
attention with the tray's attention frames and a flashing frame.

What the window should look like is read from the skin itself (its description
and bitmaps, opened with zipfile), never written down here; what it does look
like is read from the display's pixels. A plain window of a known colour lies
behind the program.

Two things cannot be seen as a user would see them under Wine, and are checked
another way:
- The window behind does not repaint the part that the program's outline uncovers
  once the outline is set (Wine keeps treating that part as covered by the
  program's rectangle), so the transparent corners show the black of the X window
  below rather than the backdrop's colour. Which window the display server puts
  under each corner pixel is asked instead (the pointer's window, xdotool), and
  the backdrop's colour is checked just outside the window.
- A click on Wine's stand-alone notification area activates that window first, so
  the program never sees itself active when the icon is clicked and every real
  click restores. The click that puts an active window away is the callback the
  shell would send, posted by the probe.
"""

import io
import re
import subprocess
import tempfile
import time
import zipfile
from pathlib import Path

import selk_e2e
from selk_e2e import InteractiveTest, builtin_defaults, is_sound_config, parse_config, poll, rects, xdotool
from skin_image import Bitmap, colour

NICK = "selk"
PLACE = (200, 150, 640, 480)   # options.window: left, top, width, height
BASE_CONFIG = (f"options.window = '{PLACE[0]},{PLACE[1]},{PLACE[2]},{PLACE[3]}';\r\n"
               f"irc.nick.0 = '{NICK}';\r\nirc.nick.1 = '{NICK}';\r\n"
               "options.connectonstartup = 'no';\r\noptions.charset = 'utf-8';\r\n")
BACKDROP = (0x2E, 0x8B, 0x57)   # behind the program: what its outline lets through
WAIT = 30.0
WM_LBUTTONDOWN = 0x201
SAMPLE_SECONDS = 3.0            # long enough for several tray frames and caret blinks


# --- the skin, read as the program reads it -----------------------------------

class Skin:
    """A skin file: its description keys (lower-case) and its bitmaps."""

    def __init__(self, path):
        data = Path(path).read_bytes()
        self.archive = zipfile.ZipFile(io.BytesIO(data[4:]))
        names = [n for n in self.archive.namelist() if n.lower().rsplit("/", 1)[-1] == "layout.cfg"]
        if not names:
            raise AssertionError(f"{path} holds no layout.cfg")
        self.folder = names[0][:-len("layout.cfg")]
        self.keys = parse_config(self.archive.read(names[0]))

    def value(self, key, default=None):
        return self.keys.get(key.lower(), default)

    def number(self, key, default=0):
        value = self.value(key)
        return int(value) if value not in (None, "") else default

    def bitmap(self, element):
        return Bitmap(self.archive.read(self.folder + self.value(f"{element}.bitmap")))

    def transparent(self, element):
        value = self.value(f"{element}.transparent")
        return colour(value) if value and value.startswith("#") else None

    def button(self, index, width, height):
        """Title button index placed on a window of that size: (rect, element)."""
        element = f"main.button.{index}"
        x, y = self.number(f"{element}.x"), self.number(f"{element}.y")
        x += width if x < 0 else 0
        y += height if y < 0 else 0
        return (x, y, x + self.number(f"{element}.width"), y + self.number(f"{element}.height")), element

    def button_with_action(self, action, width, height):
        for i in range(16):
            if self.value(f"main.button.{i}.x") is None:
                break
            if self.value(f"main.button.{i}.action", "").upper().startswith(action):
                return self.button(i, width, height)
        raise AssertionError(f"the skin has no title button for {action}")

    def icon_frames(self, key):
        return [int(n) for n in self.value(f"icons.systray.{key}").split(",")]


def rewritten_skin(source, target, replacements):
    """A copy of a skin file with some description lines replaced ({key: value})."""
    data = Path(source).read_bytes()
    old = zipfile.ZipFile(io.BytesIO(data[4:]))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as new:
        for info in old.infolist():
            content = old.read(info)
            if info.filename.lower().endswith("layout.cfg"):
                text = content.decode("latin-1")
                for key, value in replacements.items():
                    text, n = re.subn(rf"(?im)^{re.escape(key)}\s*=\s*'[^']*';", f"{key} = '{value}';", text)
                    assert n == 1, f"{key} is not in the skin's description"
                content = text.encode("latin-1")
            new.writestr(info.filename, content)
    Path(target).write_bytes(data[:4] + out.getvalue())


# --- the display ----------------------------------------------------------------

_display_size = None


def display_size():
    global _display_size
    if not _display_size:
        root = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, timeout=30,
                              check=True).stdout
        _display_size = tuple(int(re.search(rf"{name}:\s+(\d+)", root)[1]) for name in ("Width", "Height"))
    return _display_size


class Screen:
    """One grab of the whole display.

    Read with ImageMagick's import, which asks for the root window's image at once.
    xwd reads it window by window where colour maps differ (Wine gives each window
    one of its own) and ends with an X error (BadMatch on GetImage) when one of
    those windows goes away in between: about one grab in thirty while another
    program's windows come and go, which a test that polls the display meets."""

    def __init__(self, png=None):
        command = ["convert", str(png)] if png else ["import", "-window", "root"]
        source = subprocess.run([*command, "-depth", "8", "rgb:-"], capture_output=True, timeout=30)
        if source.returncode != 0:
            raise AssertionError(f"{command[0]} could not read the display: "
                                 f"{source.stderr.decode(errors='replace').strip()}")
        self.pixels = source.stdout
        self.width, self.height = display_size()

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def patch(self, rect):
        left, top, right, bottom = rect
        return tuple(self.pixel(x, y) for y in range(top, bottom) for x in range(left, right))


def mismatches(screen, origin, bitmap, source, size, transparent, through=None):
    """Points of a bitmap's part drawn at origin on the screen that differ from it:
    opaque pixels must show the bitmap's colour; transparent ones, when through is
    given, the colour behind."""
    (ox, oy), (sx, sy), (w, h) = origin, source, size
    wrong = []
    for y in range(h):
        for x in range(w):
            want = bitmap.pixel(sx + x, sy + y)
            if want == transparent:
                if through is None:
                    continue
                want = through
            got = screen.pixel(ox + x, oy + y)
            if got != want:
                wrong.append(((ox + x, oy + y), got, want))
    return wrong


def windows_under(points):
    """The X window that the display server finds under each screen point (the
    pointer's window there), in one xdotool run."""
    args = []
    for x, y in points:
        args += ["mousemove", str(x), str(y), "getmouselocation", "--shell"]
    out = subprocess.run(["xdotool", *args], check=True, timeout=60, capture_output=True, text=True).stdout
    found = re.findall(r"^WINDOW=(\d+)$", out, re.M)
    if len(found) != len(points):
        raise AssertionError(f"xdotool named {len(found)} windows for {len(points)} points")
    return found


def click(x, y):
    xdotool("mousemove", x, y)
    time.sleep(0.2)   # the hover is drawn before the press, as a hand would do it
    xdotool("click", 1)


class Cover:
    """A plain window of the probe: behind the program, or in front of it and active."""

    def __init__(self, rect, rgb, where, seconds=120):
        # Its output goes to a file: a pipe may be held open by a process Wine
        # starts from it, so reading it to its end could wait for ever.
        self.output = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            ["wine", str(selk_e2e.options.probe), "cover", selk_e2e.MAIN_CLASS, "*", str(int(seconds * 1000)),
             ",".join(map(str, rect)), "%02X%02X%02X" % rgb, where],
            stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT)

        def said():
            self.output.seek(0)
            text = self.output.read().decode(errors="replace")
            return text if "ready" in text.split() or self.proc.poll() is not None else None
        try:
            text = poll("the cover window did not show", said, 30)
        except AssertionError:
            self.close()
            raise
        if "ready" not in text.split():
            self.close()
            raise AssertionError(f"the cover window did not show; the probe ended with {self.proc.returncode}: "
                                 f"{text.strip()!r}")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(timeout=30)
        self.output.close()


class ClientFrame(InteractiveTest):
    def setUp(self):
        super().setUp()
        self.covers = []
        self.skin = Skin(Path(selk_e2e.options.exe).with_name("Selk.osk"))

    def tearDown(self):
        for cover in self.covers:
            cover.close()
        super().tearDown()

    def cover(self, rect, rgb, where):
        cover = Cover(rect, rgb, where)
        self.covers.append(cover)
        return cover

    # --- reading the program's window -------------------------------------------

    def frame(self, run):
        fields = dict(item.split("=", 1) for item in run.act("frame").split())
        return {k: tuple(int(n) for n in v.split(",")) if "," in v else int(v) for k, v in fields.items()}

    def frame_becomes(self, run, what, test):
        return poll(what, lambda: (lambda f: f if test(f) else None)(self.frame(run)))

    def size(self, window):
        return window[2] - window[0], window[3] - window[1]

    def top_band_mismatches(self, screen, window, row):
        """The frame's top band against the main bitmap's state row, along columns
        that neither the caption text nor a title button covers."""
        bitmap = self.skin.bitmap("main")
        left, top = window[0], window[1]
        width, _ = self.size(window)
        top_left, top_height = self.skin.number("main.left"), self.skin.number("main.top")
        centre = self.skin.number("main.width") - top_left - self.skin.number("main.right")
        state = row * self.skin.number("main.height")
        wrong = []
        for x in range(width // 2, width - 100, 7):
            source = top_left + (x - top_left) % centre
            wrong += mismatches(screen, (left + x, top), bitmap, (source, state), (1, top_height),
                                self.skin.transparent("main"))
        return wrong

    def corners(self, window, row=0):
        """The four corners as (screen origin, source in the main bitmap, size)."""
        left, top, right, bottom = window
        n = self.skin.number
        l, t, r, b = n("main.left"), n("main.top"), n("main.right"), n("main.bottom")
        w, h = n("main.width"), n("main.height")
        state = row * h
        return (((left, top), (0, state), (l, t)), ((right - r, top), (w - r, state), (r, t)),
                ((left, bottom - b), (0, state + h - b), (l, b)),
                ((right - r, bottom - b), (w - r, state + h - b), (r, b)))

    def corner_mismatches(self, screen, window):
        """Pixels of the four corners where the main bitmap is opaque and the screen
        does not show it."""
        bitmap, key = self.skin.bitmap("main"), self.skin.transparent("main")
        return [m for origin, source, size in self.corners(window)
                for m in mismatches(screen, origin, bitmap, source, size, key)]

    def outline_mismatches(self, window):
        """Corner pixels where the display server's window under the point is not as
        the skin says: the program's where the main bitmap is opaque, another where
        it is transparent."""
        bitmap, key = self.skin.bitmap("main"), self.skin.transparent("main")
        points = []
        for (ox, oy), (sx, sy), (w, h) in self.corners(window):
            points += [((ox + x, oy + y), bitmap.pixel(sx + x, sy + y) != key) for y in range(h) for x in range(w)]
        inside = ((window[0] + window[2]) // 2, (window[1] + window[3]) // 2)
        program, *under = windows_under([inside] + [p for p, _ in points])
        return [(p, opaque) for (p, opaque), got in zip(points, under) if (got == program) != opaque]

    def frame_look(self, screen, window):
        """'active' or 'inactive' when the top band is exactly that row of the main
        bitmap, else None."""
        for row, look in ((0, "active"), (1, "inactive")):
            if not self.top_band_mismatches(screen, window, row):
                return look
        return None

    def button_cell(self, screen, window, action):
        """(column, row) of the title button's bitmap cell that the screen shows, or None."""
        (x0, y0, x1, y1), element = self.skin.button_with_action(action, *self.size(window))
        bitmap = self.skin.bitmap(element)
        w, h = x1 - x0, y1 - y0
        for column in range(bitmap.width // w):
            for row in range(bitmap.height // h):
                if not mismatches(screen, (window[0] + x0, window[1] + y0), bitmap, (column * w, row * h),
                                  (w, h), self.skin.transparent(element)):
                    return column, row
        return None

    def click_button(self, run, action):
        window = self.frame(run)["window"]
        (x0, y0, x1, y1), _ = self.skin.button_with_action(action, *self.size(window))
        click(window[0] + (x0 + x1) // 2, window[1] + (y0 + y1) // 2)

    # --- the notification area ----------------------------------------------------

    def tray_icon(self, run):
        def icons_now():
            status, out = run.probe("tray-icons")
            return rects(out) if status == 0 else None
        icons = poll("no notification-area icon", icons_now)
        self.assertEqual(len(icons), 1, f"one icon expected in the notification area: {icons}")
        return icons[0]

    def tray_frame(self, screen, place, frames):
        """The skin icon index among frames that the tray icon's place shows, or None."""
        icons = self.skin.bitmap("icons")
        key = self.skin.transparent("icons")
        left, top, right, bottom = place
        for index in frames:
            source = ((index % 16) * 16, (index // 16) * 16)
            for dy in range(bottom - top - 15):
                for dx in range(right - left - 15):
                    if not mismatches(screen, (left + dx, top + dy), icons, source, (16, 16), key):
                        return index
        return None

    def tray_frames_seen(self, place, frames, seconds=SAMPLE_SECONDS):
        """Every tray picture seen over some seconds, in order of sampling."""
        seen, deadline = [], time.monotonic() + seconds
        while time.monotonic() < deadline:
            seen.append(self.tray_frame(Screen(), place, frames))
            time.sleep(0.05)
        return seen

    def looks_seen(self, run, seconds=SAMPLE_SECONDS):
        window = self.frame(run)["window"]
        seen, deadline = [], time.monotonic() + seconds
        while time.monotonic() < deadline:
            seen.append(self.frame_look(Screen(), window))
            time.sleep(0.05)
        return seen

    # --- the cases ------------------------------------------------------------------

    def start_framed(self, name, config=BASE_CONFIG, files=None, args=()):
        folder = self.folder(name, {"Data.dat": config.encode(), **(files or {})})
        run = self.start(folder, *args)
        run.wait_window()
        return folder, run

    def test_outline_and_frame_come_from_the_skin(self):
        self.cover((0, 0, 1280, 1024), BACKDROP, "back")
        folder, run = self.start_framed("outline")
        frame = self.frame(run)
        window, client = frame["window"], frame["client"]
        self.assertEqual(self.size(window), PLACE[2:])
        # No system caption or border: the client area is the window inside the
        # main element's margins.
        n = self.skin.number
        self.assertEqual(client, (window[0] + n("main.left"), window[1] + n("main.top"),
                                  window[2] - n("main.right"), window[3] - n("main.bottom")))
        # The top rows and the corners are the skin's frame in its active look.
        poll("the frame was not drawn from the skin", lambda: self.frame_look(Screen(), window) == "active")
        shot = Screen(run.screenshot("1-skinned-frame.png"))
        self.assertEqual(self.top_band_mismatches(shot, window, 0), [])
        self.assertEqual(self.corner_mismatches(shot, window), [])
        # The outline follows the skin: the corners' transparent pixels belong to
        # the window below, the opaque ones to the program.
        transparent = [p for p in ((0, 0), (n("main.width") - 1, 0))
                       if self.skin.bitmap("main").pixel(*p) == self.skin.transparent("main")]
        self.assertTrue(transparent, "the skin cuts no corner away; the outline test proves nothing")
        self.assertEqual(self.outline_mismatches(window), [])
        # Just outside the window is the backdrop: the cover is really behind.
        for point in ((window[0] - 1, window[1] + 40), (window[2], window[3] - 1)):
            self.assertEqual(shot.pixel(*point), BACKDROP, point)
        self.assertEqual(run.close(), 0)

    def test_close_button_saves_and_ends_the_program(self):
        folder, run = self.start_framed("close")
        window = self.frame(run)["window"]
        (x0, y0, x1, y1), _ = self.skin.button_with_action("WICL", *self.size(window))
        # Under the pointer the button shows its second row.
        xdotool("mousemove", window[0] + (x0 + x1) // 2, window[1] + (y0 + y1) // 2)
        poll("the close button shows no hover", lambda: self.button_cell(Screen(), window, "WICL") == (0, 1))
        run.screenshot("2-close-hover.png")
        before = (folder / "Data.dat").read_bytes()
        xdotool("click", 1)
        self.assertEqual(run.wait_exit(), 0)
        data = (folder / "Data.dat").read_bytes()
        self.assertTrue(is_sound_config(data), data)
        self.assertNotEqual(data, before, "Data.dat was not written at the close")
        entries = parse_config(data)
        self.assertEqual(entries.get("options.window"), ",".join(map(str, PLACE)))
        self.assertEqual(entries.get("options.firststartup"), "no")

    def test_maximise_button_fills_the_work_area_beyond_its_edges_and_restores(self):
        folder, run = self.start_framed("maximise")
        normal = self.frame(run)["window"]
        self.click_button(run, "WIZO")
        f = int(self.skin.value("fullscreen", "0"))
        work = self.frame(run)["work"]
        beyond = (work[0] - f, work[1] - f, work[2] + f, work[3] + f)
        self.frame_becomes(run, f"the window did not become {beyond}", lambda fr: fr["window"] == beyond)
        self.assertEqual(run.placement()["zoomed"], 1)
        # The maximise button now shows its second column (switched on).
        poll("the maximise button is not shown switched on",
             lambda: (self.button_cell(Screen(), beyond, "WIZO") or (0,))[0] == 1)
        run.screenshot("3-maximised.png")
        self.click_button(run, "WIZO")
        self.frame_becomes(run, f"the window did not come back to {normal}", lambda fr: fr["window"] == normal)
        self.assertEqual(run.placement()["zoomed"], 0)
        poll("the restored frame is not the skin's", lambda: self.frame_look(Screen(), normal) == "active")
        run.screenshot("3-restored.png")
        self.assertEqual(run.close(), 0)

    def test_minimise_button_hides_and_the_tray_icon_toggles_the_window(self):
        folder, run = self.start_framed("tray", BASE_CONFIG + "options.hideonminimize = 'yes';\r\n")
        normal = self.frame(run)["window"]
        icon = self.tray_icon(run)
        self.click_button(run, "WIRE")
        self.frame_becomes(run, "the minimised window was not hidden", lambda fr: fr["visible"] == 0)
        self.assertEqual(run.placement()["iconic"], 1)
        run.screenshot("4-hidden.png")
        # A click on the tray icon brings it back in front.
        for attempt in range(2):
            click((icon[0] + icon[2]) // 2, (icon[1] + icon[3]) // 2)
            self.frame_becomes(run, "the tray click did not bring the window back",
                               lambda fr: fr["visible"] == 1 and fr["foreground"] == 1 and fr["window"] == normal)
            self.assertEqual(run.placement()["iconic"], 0)
            poll("the restored frame is not active", lambda: self.frame_look(Screen(), normal) == "active")
            run.screenshot(f"4-restored-{attempt}.png")
            # A click on the icon while the window is in front puts it away again.
            run.act("tray-message", WM_LBUTTONDOWN)
            self.frame_becomes(run, "the tray click did not put the active window away",
                               lambda fr: fr["visible"] == 0)
            self.assertEqual(run.placement()["iconic"], 1)
        click((icon[0] + icon[2]) // 2, (icon[1] + icon[3]) // 2)
        self.frame_becomes(run, "the tray click did not bring the window back", lambda fr: fr["visible"] == 1)
        self.assertEqual(run.close(), 0)

    def test_tray_frames_alternate_while_disconnected(self):
        # The default skin's disconnected list is one frame: a copy with two.
        frames = [36, 32]
        folder = self.folder("disconnected")
        rewritten_skin(folder / "Selk.osk", folder / "Blink.osk",
                       {"icons.systray.disconnected": ",".join(map(str, frames))})
        (folder / "Data.dat").write_bytes((BASE_CONFIG + "options.theme = 'Blink.osk';\r\n").encode())
        # No connection is started (options.connectonstartup is 'no').
        run = self.start(folder)
        run.wait_window()
        icon = self.tray_icon(run)
        seen = self.tray_frames_seen(icon, frames)
        run.screenshot("5-disconnected.png")
        self.assertNotIn(None, seen, f"the tray showed a picture that is no disconnected frame: {seen}")
        self.assertEqual(set(seen), set(frames), f"the tray did not alternate: {seen}")
        self.assertGreaterEqual(sum(a != b for a, b in zip(seen, seen[1:])), 2, seen)
        self.assertEqual(run.close(), 0)

    def test_highlight_behind_another_window_asks_for_attention(self):
        config = BASE_CONFIG.replace("connectonstartup = 'no'", "connectonstartup = 'yes'")
        # No balloon: it would lie over the tray icon whose pictures are read here.
        folder = self.folder("attention", {"Data.dat": (config + "options.flashwindow = 'yes';\r\n"
                                                        "options.highlight.balloon = 'no';\r\n").encode()})
        run = self.start_joined(folder, NICK, WAIT)
        icon = self.tray_icon(run)
        normal, animated = self.skin.icon_frames("normal"), self.skin.icon_frames("animated")
        candidates = sorted(set(normal + animated))
        self.assertGreater(len(set(animated)), 1, "the skin's attention frames do not alternate")

        # Connected, in front: a still icon of the normal frames, also after a
        # highlighted line, which does not ask for attention from a window in front.
        word = builtin_defaults()["options.highlight.text"]   # what makes a line highlighted
        self.peer.say("#selk", f"{word}: while you look")
        time.sleep(1)
        seen = self.tray_frames_seen(icon, candidates)
        self.assertEqual(set(seen), set(normal[:1]), f"the connected tray was not still: {seen}")
        self.assertEqual(set(self.looks_seen(run, 1.5)), {"active"})

        # Another window in front (away from the program's): the frame turns inactive
        # and stays so.
        self.cover((1000, 800, 1250, 1000), (0x80, 0x80, 0x80), "front")
        self.frame_becomes(run, "the other window did not come in front", lambda fr: fr["foreground"] == 0)
        self.assertEqual(set(self.looks_seen(run, 1.5)), {"inactive"})
        run.screenshot("6-behind.png")

        self.peer.say("#selk", f"look here, {word}")
        poll("the tray did not animate", lambda: len(set(self.tray_frames_seen(icon, candidates, 1.5))) > 1)
        seen = self.tray_frames_seen(icon, candidates)
        self.assertEqual(set(seen), set(animated), f"the tray did not show the attention frames: {seen}")
        looks = self.looks_seen(run)
        self.assertEqual(set(looks), {"active", "inactive"}, f"the frame did not flash: {looks}")
        run.screenshot("6-attention.png")

        # The user comes back: attention ends, the frame is active and the icon still.
        window = self.frame(run)["window"]
        click(window[0] + self.size(window)[0] // 2, window[1] + 15)
        self.frame_becomes(run, "the window was not activated", lambda fr: fr["foreground"] == 1)
        time.sleep(1)
        self.assertEqual(set(self.tray_frames_seen(icon, candidates)), set(normal[:1]))
        self.assertEqual(set(self.looks_seen(run, 1.5)), {"active"})
        run.screenshot("6-back.png")
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
