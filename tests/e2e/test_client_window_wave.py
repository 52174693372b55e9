"""Chat windows by the hundred, as a flood opens them, and what the main window
looks like as windows come and go.

- A thousand private messages from a thousand new nicks, then a PING, from a
  scripted server on 127.0.0.1: the PONG comes, the window answers all along, and
  the first and the last query each hold their line.
- Against ngircd with a second user: a new query, a new channel, a closed window
  and the settings dialog opened and closed each leave the main window drawn: no
  block of the client area is pure black (a part nothing painted), and the menu
  bar and the tabs behind the dialog show what they showed before it.
- A skin switch with OK (Alt+S, the skin page, Selk Dark): the parts stay where
  they were, none is left black, and none still shows the old skin's pixels.
"""

import re
import socket
import subprocess
import threading
import time
from pathlib import Path

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import InteractiveTest, SelkTest, poll, rects, xdotool
from test_client_session import CONFIG, NICK, WAIT

WAVE = 1000
BLOCK = 16   # a block of this many pixels square, all pure black, is a part nothing painted
DARK_SKIN = "Selk Dark.osk"


def find_window(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True,
                           text=True, timeout=30).stdout.split()
    return found[0] if found else None


def grab(rect):
    """The display's pixels in a screen rectangle, as raw RGB bytes."""
    left, top, right, bottom = rect
    return subprocess.run(["import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                           "rgb:-"], capture_output=True, timeout=30).stdout


def black_blocks(rect):
    """The top-left corners of the blocks of the rectangle whose pixels are all black."""
    left, top, right, bottom = rect
    width, height = right - left, bottom - top
    pixels = grab(rect)
    if len(pixels) < width * height * 3:
        return [("not grabbed", len(pixels))]
    found = []
    for by in range(0, height - BLOCK + 1, BLOCK):
        for bx in range(0, width - BLOCK + 1, BLOCK):
            if all(not any(pixels[((by + y) * width + bx) * 3:((by + y) * width + bx + BLOCK) * 3])
                   for y in range(BLOCK)):
                found.append((left + bx, top + by))
    return found


class ScriptedServer:
    """One client's link to a listener on 127.0.0.1 that says only what the test sends."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.sock = None
        self.buffer = b""

    def accept(self, timeout=WAIT):
        self.listener.settimeout(timeout)
        self.sock, _ = self.listener.accept()
        self.sock.settimeout(0.2)

    def wait_for(self, pattern, timeout):
        """The first line from the client that matches, or None when the time is up."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                text = line.rstrip(b"\r").decode("utf-8", errors="replace")
                if re.search(pattern, text):
                    return text
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                continue
            if not data:
                return None
            self.buffer += data
        return None

    def close(self):
        if self.sock:
            self.sock.close()
        self.listener.close()


class Answers:
    """The probe sends the main window WM_NULL every 20 ms while the wave runs: how
    many it did not answer within 5 s."""

    def __init__(self, run):
        self.run = run
        self.asked = self.unanswered = 0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        while not self.stopping.is_set():
            status, out = self.run.probe("watch-null", 2000, 5000)
            fields = dict(item.split("=", 1) for item in out.split() if "=" in item)
            if status == 0 and "asked" in fields:
                self.asked += int(fields["asked"])
                self.unanswered += int(fields["unanswered"])

    def stop(self):
        self.stopping.set()
        self.thread.join(timeout=30)


class WindowWave(SelkTest):
    def test_a_thousand_new_queries_then_a_ping(self):
        folder = self.folder("wave", {"Data.dat": CONFIG + b"options.playsounds = 'no';\r\n"})
        server = ScriptedServer()
        try:
            run = self.start(folder, f"--url=irc://127.0.0.1:{server.port}/none")
            server.accept()
            self.assertIsNotNone(server.wait_for(r"^NICK ", WAIT), "the client did not register")
            server.sock.sendall(f":srv.test 001 {NICK} :Welcome\r\n".encode())
            run.wait_window()
            answers = Answers(run)
            wave = "".join(f":q{i:04d}!u@h PRIVMSG {NICK} :hello number {i}\r\n" for i in range(WAVE))
            server.sock.sendall((wave + "PING :wave\r\n").encode())
            pong = server.wait_for(r"^PONG :?wave$", 120.0)
            answers.stop()
            self.assertIsNotNone(pong, f"no PONG after {WAVE} new queries")
            self.assertGreater(answers.asked, 0)
            self.assertEqual(answers.unanswered, 0, "the window stopped answering during the wave")
            for i in (0, WAVE // 2, WAVE - 1):
                status, out = run.probe("pane-count", f"hello number {i}")
                self.assertEqual((status, out), (0, "1"), f"the query of q{i:04d} does not hold its line once")
            run.screenshot("after-the-wave.png")
            self.assertEqual(run.close(), 0)
        finally:
            server.close()


class WindowsPainted(InteractiveTest):
    def client_area(self, run):
        fields = dict(item.split("=", 1) for item in run.act("frame").split())
        return tuple(int(n) for n in fields["client"].split(","))

    def assert_painted(self, run, when):
        area = self.client_area(run)
        self.assertEqual(black_blocks(area), [], f"{when}: blocks of the client area left black (top-left corners)")

    def type_line(self, run, window, line):
        xdotool("windowfocus", "--sync", window)
        xdotool("type", "--delay", 30, line)
        xdotool("key", "Return")

    def start_in_channel(self, name, files=None):
        """The program in #selk with alice in it; the run and the main window's X id."""
        folder = self.folder(name, {"Data.dat": CONFIG, **(files or {})})
        self.server = Ngircd(folder / "server").start()
        self.peer = IrcPeer(self.server.port, "alice")
        self.peer.join("#selk")
        mark = self.peer.mark()
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#selk", WAIT, start=mark)
        poll("the channel is not shown", lambda: run.probe("title")[1] == "#selk - Selk IRC")
        poll("no nick list", lambda: run.probe("child-rects", "ListBox")[1])
        window = subprocess.run(["xdotool", "search", "--name", "#selk - Selk IRC"], capture_output=True, text=True,
                                timeout=30).stdout.split()
        self.assertTrue(window)
        return run, window

    def test_windows_coming_and_going_leave_the_window_drawn(self):
        run, window = self.start_in_channel("painted")
        self.assert_painted(run, "in the channel")

        # A private message from her opens a query in the background.
        self.peer.say(NICK, "a word in private")
        poll("the query did not get her line", lambda: run.probe("pane-count", "a word in private")[1] == "1")
        time.sleep(0.5)   # the queue idle: what is to be painted is painted
        run.screenshot("1-new-query.png")
        self.assert_painted(run, "after a new query")

        # A channel joined from the input line opens in front.
        self.type_line(run, window[0], "/join #second")
        poll("the new channel is not shown", lambda: run.probe("title")[1] == "#second - Selk IRC")
        time.sleep(0.5)
        run.screenshot("2-new-channel.png")
        self.assert_painted(run, "after a new channel")

        # Ctrl+F4 closes it; the status window is shown.
        xdotool("windowfocus", "--sync", window[0])
        xdotool("key", "ctrl+F4")
        poll("the closed channel's window is still shown", lambda: run.probe("title")[1] == "Статус - Selk IRC")
        time.sleep(0.5)
        run.screenshot("3-closed-window.png")
        self.assert_painted(run, "after a closed window")

        # The settings dialog (Alt+S) in front: the menu bar and the tabs around it
        # stay as they were.
        bars = sorted(rects(run.act("child-rects", "WCMENU")), key=lambda r: r[1])
        before = [grab(bar) for bar in bars]
        xdotool("windowfocus", "--sync", window[0])
        xdotool("key", "alt+s")
        dialog = poll("Alt+S did not open the settings dialog", lambda: find_window("Настройки"))
        time.sleep(0.5)
        run.screenshot("4-settings-open.png")
        for bar in bars:
            self.assertEqual(black_blocks(bar), [], "a bar behind the settings dialog is left black")
        xdotool("windowfocus", "--sync", dialog)
        xdotool("key", "Escape")
        poll("Escape did not close the settings dialog", lambda: not find_window("Настройки"))
        time.sleep(0.5)
        run.screenshot("5-settings-closed.png")
        self.assert_painted(run, "after the settings dialog")
        self.assertEqual([grab(bar) for bar in bars], before, "the bars look different after the dialog")
        self.assertEqual(run.close(), 0)

    def parts(self, run):
        """The screen rectangles of what a skin draws: the frame's title strip, the
        menu bar and the tabs, the message view, the nick list and the input line."""
        fields = dict(item.split("=", 1) for item in run.act("frame").split())
        left, top, right, _ = (int(n) for n in fields["window"].split(","))
        client_top = int(fields["client"].split(",")[1])
        found = {"frame": [(left, top, right, client_top)]}
        for name, window_class in (("bars", "WCMENU"), ("views", "WCVIEW"), ("lists", "ListBox"),
                                   ("input line", "WCEDIT")):
            found[name] = rects(run.act("child-rects", window_class))
        return found

    def test_a_skin_switch_leaves_nothing_black_or_stale(self):
        skin = Path(selk_e2e.options.exe).with_name(DARK_SKIN)
        self.assertTrue(skin.exists(), f"the build puts {DARK_SKIN} beside Selk.exe")
        run, _ = self.start_in_channel("skin-switch", {DARK_SKIN: skin.read_bytes()})
        self.peer.say("#selk", "a line before the switch")
        poll("the line was not shown", lambda: run.probe("pane-count", "a line before the switch")[1] == "1")
        time.sleep(0.5)
        parts = self.parts(run)
        for name, found in parts.items():
            self.assertTrue(found, f"no {name} on the window")
        run.screenshot("6-before-skin-switch.png")
        before = {name: [grab(r) for r in found] for name, found in parts.items()}

        # As a user does it: Alt+S, the skin page, the skin chosen, OK.
        status, out = run.probe("skin-switch-time", "Selk Dark", timeout=60)
        self.assertEqual(status, 0, f"the skin was not switched: {out}")
        time.sleep(0.5)
        run.screenshot("7-after-skin-switch.png")
        self.assertEqual(self.parts(run), parts, "the parts moved with the skin switch")
        self.assert_painted(run, "after the skin switch")
        for name, found in parts.items():
            for rect, old in zip(found, before[name]):
                self.assertEqual(black_blocks(rect), [], f"the {name} at {rect} are left black after the skin switch")
                new = grab(rect)
                same = sum(1 for i in range(0, min(len(old), len(new)), 3) if old[i:i + 3] == new[i:i + 3])
                # Every part of Selk Dark differs from Selk in its background: a part
                # mostly as it was is one the switch did not paint again.
                self.assertLess(same, len(new) // 3 // 2, f"the {name} at {rect} still show the old skin")
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
