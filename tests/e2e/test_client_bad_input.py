"""Bad input never wedges the window: addresses double-clicked in a message view
reach the shell only as web and mail addresses; an overlong typed line and a pasted
block of many lines leave as whole, separate lines; a click while a popup menu is
open leaves the program usable; a server that sends garbage or drops the link in
the middle of a line is reported and nothing hangs. After each case a typed line
still reaches the server and the window answers at once."""

import os
import random
import re
import socket
import threading
import time
from pathlib import Path

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import InteractiveTest, poll, popup_rect, popup_shown, rects, xdotool
from test_client_frame import Cover
from test_client_session import CONFIG, NICK, WAIT

CHANNEL = "#selk"
CHANNEL_TITLE = f"{CHANNEL} - Selk IRC"
ANSWER_MS = 5000     # a window that answers nothing within this is wedged
LOST_LINK = "*** соединение разорвано"

# The shell's default action for web and mail addresses ends in winebrowser, which
# runs the first of xdg-open (web) or xdg-email (mail) it finds on the PATH. These
# stand-ins record each call, one argument a line, and a line "--" after the call.
OPENER = """#!/bin/sh
for arg in "$@"; do printf 'arg:%s\\n' "$arg"; done >> "{log}"
echo -- >> "{log}"
"""


def x_window(title):
    found = selk_e2e.x_windows(title, visible=False)
    if not found:
        raise AssertionError(f"no X window titled {title!r}")
    return found[0]


def opened_calls(log):
    """The recorded calls of the stand-ins, each a list of its arguments."""
    if not log.exists():
        return []
    calls, args = [], []
    for line in log.read_text(errors="replace").splitlines():
        if line == "--":
            calls.append(args)
            args = []
        elif line.startswith("arg:"):
            args.append(line[4:])
    return calls


class ScriptedServer:
    """One client on 127.0.0.1: registration and a join to the channel, then what
    the test hands it. The receive buffer is small, so a client that sends more
    than it reads meets a full send buffer at once; reading can be held off."""

    def __init__(self, receive_buffer=4096):
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(WAIT)
        self.port = self.listener.getsockname()[1]
        self.client = None
        self.received = b""
        self.reading = threading.Event()
        self.reading.set()
        self.lock = threading.Lock()
        self.registered = threading.Event()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        try:
            self.client, _ = self.listener.accept()
        except OSError:
            return
        self.client.settimeout(0.2)
        deadline = time.monotonic() + 600   # no test runs this long
        while time.monotonic() < deadline:
            if not self.reading.wait(0.2):
                continue
            try:
                data = self.client.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.received += data
            if not self.registered.is_set() and b"NICK" in self.received:
                self.send(f":fake.test 001 {NICK} :Welcome\r\n:{NICK}!u@h JOIN :{CHANNEL}\r\n".encode())
                self.registered.set()

    def send(self, data):
        self.client.sendall(data)

    def lines(self):
        with self.lock:
            return self.received.decode("utf-8", errors="replace").split("\r\n")

    def drop(self):
        """Ends the link at once."""
        self.client.shutdown(socket.SHUT_RDWR)
        self.client.close()

    def stop(self):
        self.reading.set()
        for sock in (self.client, self.listener):
            if sock:
                try:
                    sock.close()
                except OSError:
                    pass
        self.thread.join(timeout=5)


class ClientBadInput(InteractiveTest):
    # --- helpers -------------------------------------------------------------

    def session(self, name, environment=None):
        """ngircd, alice in the channel, and the program joined to it in front."""
        folder = self.folder(name, {"Data.dat": CONFIG})
        self.server = Ngircd(folder / "server").start()
        self.peer = IrcPeer(self.server.port, "alice")
        self.peer.join(CHANNEL)
        mark = self.peer.mark()
        saved = dict(os.environ)
        os.environ.update(environment or {})
        try:
            run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        finally:
            os.environ.clear()
            os.environ.update(saved)
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?{CHANNEL}", WAIT, start=mark)
        poll(f"the title did not become {CHANNEL_TITLE!r}", lambda: run.probe("title")[1] == CHANNEL_TITLE)
        return folder, run

    def scripted_session(self, name, server):
        """The program connected to a scripted server, in its channel and in front."""
        self.server = server
        folder = self.folder(name, {"Data.dat": CONFIG})
        run = self.start(folder, f"--url=irc://127.0.0.1:{server.port}/selk")
        run.wait_window()
        poll("the program did not register", server.registered.is_set)
        poll(f"the title did not become {CHANNEL_TITLE!r}", lambda: run.probe("title")[1] == CHANNEL_TITLE)
        return folder, run

    def answers(self, run):
        status, out = run.probe("answers", ANSWER_MS)
        self.assertEqual(status, 0, f"the window did not answer within {ANSWER_MS} ms: {out}")

    def type_line(self, title, text, delay=20):
        xdotool("windowfocus", "--sync", x_window(title))
        xdotool("type", "--delay", delay, text, timeout=120)
        xdotool("key", "Return")

    def still_usable(self, run, title=CHANNEL_TITLE, text="still here"):
        """A typed line reaches alice and the window answers."""
        self.answers(run)
        mark = self.peer.mark()
        self.type_line(title, text)
        self.peer.wait_for(rf"^:{NICK}!\S+ PRIVMSG {CHANNEL} :{re.escape(text)}$", WAIT, start=mark)
        self.answers(run)

    def double_click_text(self, run, text):
        status, out = run.probe("pane-point", text)
        self.assertEqual(status, 0, f"{text!r} is not shown in the message view: {out}")
        x, y = (int(n) for n in out.split(","))
        xdotool("mousemove", x, y)
        xdotool("click", "--repeat", 2, "--delay", 60, 1)

    # --- opening addresses ----------------------------------------------------

    def test_double_click_opens_only_web_and_mail_addresses(self):
        bin_folder = Path(selk_e2e.options.work).resolve() / "opener-bin"
        bin_folder.mkdir(parents=True, exist_ok=True)
        log = bin_folder / "opened.txt"
        log.unlink(missing_ok=True)
        for name in ("xdg-open", "xdg-email"):
            script = bin_folder / name
            script.write_text(OPENER.format(log=log))
            script.chmod(0o755)
        folder, run = self.session("addresses", {"PATH": f"{bin_folder}:{os.environ['PATH']}"})

        # (what the peer writes, the text double-clicked, what the shell's handler
        # is given or None for nothing). Wine's shell writes the scheme in lower
        # case and ends a bare host with '/'.
        cases = [
            ("web http://example.org/a?b=1&c=2 here", "http://example.org/a", "http://example.org/a?b=1&c=2"),
            ("safe HTTPS://secure.example.net/x", "HTTPS://secure", "https://secure.example.net/x"),
            ("write mailto:bob@example.com now", "mailto:bob", "mailto:bob@example.com"),
            ("or carol@example.com", "carol@", "mailto:carol@example.com"),
            ("bare www.example.org too", "www.example", "http://www.example.org/"),
            ("profile https://example.org/@dave/1", "https://example.org/@dave", "https://example.org/@dave/1"),
            # A quote must not end the handler's argument.
            ('quoted http://example.org/"--new-window" x', 'example.org/"--new', "http://example.org/%22--new-window%22"),
            ("control http://example.org/\x02\x07bell", "bell", "http://example.org/bell"),
            ("local file:///C:/windows/win.ini", "file:///", None),
            ("script javascript:alert(1)//example.org", "javascript:", None),
            ("path C:\\windows\\notepad.exe", "notepad", None),
            ("mixed file://x@example.org/a", "file://x@", None),
            ("nothing nodot", "nodot", None),
        ]
        for said, _, _ in cases:
            self.peer.say(CHANNEL, said)
        poll("the peer's lines were not shown", lambda: run.probe("pane-point", "nodot")[0] == 0)
        wanted, seen = [], []
        for said, word, expected in cases:
            before = len(opened_calls(log))
            self.double_click_text(run, word)
            if expected is None:
                # An open takes well under a second to reach the log.
                time.sleep(1.5)
            else:
                poll(f"{said!r} did not reach the shell", lambda: len(opened_calls(log)) > before, timeout=20)
                time.sleep(0.3)
            wanted.append((said, [[expected]] if expected else []))
            seen.append((said, opened_calls(log)[before:]))
        self.assertEqual(seen, wanted)
        run.screenshot("addresses.png")
        self.still_usable(run)
        self.assertEqual(run.close(), 0)

    # --- the input line -------------------------------------------------------

    def test_an_overlong_typed_line_leaves_as_one_whole_cut_line(self):
        folder, run = self.session("long-line")
        # More than the field's 768 characters; words, so a cut is easy to see.
        text = " ".join(f"w{n:03}" for n in range(170))
        mark = self.peer.mark()
        self.type_line(CHANNEL_TITLE, text, delay=4)
        line = self.peer.wait_for(rf"^:{NICK}!\S+ PRIVMSG {CHANNEL} :w000 ", WAIT, start=mark)
        run.screenshot("long-line.png")
        body = line.split(f" PRIVMSG {CHANNEL} :", 1)[1]
        # Passed on whole: the server marks a line it had to cut for the others.
        self.assertTrue(text.startswith(body), f"what arrived is not the beginning of the typed line: {body!r}")
        # The server takes at most 512 bytes with CR LF, and the prefix it puts in
        # front when it passes the line on counts too.
        self.assertLessEqual(len(f"{line}\r\n".encode()), 512)
        self.assertGreater(len(body), 400)
        # The own window shows what the others got, not the longer typed line.
        self.assertEqual(run.probe("pane-count", f"<{NICK}> {body}")[1], "1")
        self.assertEqual(run.probe("pane-count", f"<{NICK}> {text[:len(body) + 1]}")[1], "0")
        self.still_usable(run)
        # No piece of the long line came as a line of its own.
        self.assertEqual([l for l in self.peer.lines[mark:] if re.search(r" PRIVMSG \S+ :w\d", l)], [line])
        self.assertEqual(run.close(), 0)

    def test_a_pasted_block_of_ten_thousand_lines_leaves_whole_and_in_order(self):
        # The server reads nothing at first: the lines meet a full send buffer.
        server = ScriptedServer()
        folder, run = self.scripted_session("paste", server)
        count = 10000
        block = folder / "block.txt"
        block.write_text("".join(f"pasted {n:05} {'x' * 40}\r\n" for n in range(count)), encoding="utf-8")
        run.act("set-clipboard", selk_e2e.windows_path(block))
        server.reading.clear()
        xdotool("windowfocus", "--sync", x_window(CHANNEL_TITLE))
        xdotool("key", "ctrl+v")
        # The window answers while the block is sent and while its bytes wait.
        for _ in range(3):
            self.answers(run)
            time.sleep(1)
        run.screenshot("paste.png")
        server.reading.set()
        # The last line stays in the field until Enter sends it.
        wanted = [f"PRIVMSG {CHANNEL} :pasted {n:05} {'x' * 40}" for n in range(count)]

        def sent():
            return [l for l in server.lines() if "pasted" in l]
        poll("the pasted lines did not all reach the server", lambda: len(sent()) >= count - 1, timeout=120)
        xdotool("windowfocus", "--sync", x_window(CHANNEL_TITLE))
        xdotool("key", "Return")
        poll("Enter did not send the last line", lambda: len(sent()) >= count)
        self.assertEqual(sent(), wanted)
        # The own window shows them, and the line typed next goes after them.
        self.assertEqual(run.probe("pane-count", f"<{NICK}> pasted 09999")[1], "1")
        xdotool("type", "--delay", 20, "after the paste")
        xdotool("key", "Return")
        poll("the typed line did not follow the paste",
             lambda: server.lines()[-2:-1] == [f"PRIVMSG {CHANNEL} :after the paste"])
        self.answers(run)
        self.assertEqual(run.close(), 0)

    # --- clicks while a popup is open ------------------------------------------

    def test_a_click_anywhere_while_a_popup_is_open(self):
        folder, run = self.session("popup-clicks")
        self.peer.say(CHANNEL, "hello")

        def rects_of(window_class):
            return rects(run.act("child-rects", window_class))

        def centre(rect):
            return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2

        window = tuple(int(n) for n in run.act("frame").split()[0].split("=", 1)[1].split(","))
        bar, tabs = sorted(rects_of("WCMENU"), key=lambda r: r[1])[:2]
        places = {
            "the message view": centre(rects_of("WCVIEW")[0]),
            "the nick list": centre(rects_of("listbox")[0]),
            "the input line": centre(rects_of("WCEDIT")[0]),
            "the tab bar": (tabs[0] + 30, (tabs[1] + tabs[3]) // 2),
            "the caption": ((window[0] + window[2]) // 2, window[1] + 8),
            "the menu bar's next entry": (bar[0] + 110, (bar[1] + bar[3]) // 2),
            # Another program's window: the click goes to it and takes the
            # activation (a bare root window, which no desktop has, would get
            # the click outside Wine).
            "another program's window": (60, window[3] + 60),
        }
        other = Cover((0, window[3] + 20, 200, window[3] + 120), (90, 140, 90), "back")
        self.addCleanup(other.close)
        for name, (x, y) in places.items():
            xdotool("windowfocus", "--sync", x_window(CHANNEL_TITLE))
            xdotool("mousemove", bar[0] + 25, (bar[1] + bar[3]) // 2)
            xdotool("click", 1)
            self.assertTrue(popup_shown(run, 5000), "the File menu did not open")
            left, top, right, bottom = popup_rect(run)
            if left <= x < right and top <= y < bottom:
                x = right + 20   # beside the popup, not on one of its entries
            xdotool("mousemove", x, y)
            xdotool("click", 1)
            time.sleep(0.3)
            self.answers(run)
            if popup_shown(run):
                # A click on another bar entry opens its popup: Escape ends it.
                xdotool("key", "Escape")
                xdotool("key", "Escape")
            poll(f"a popup stayed open after a click on {name}", lambda: not popup_shown(run), timeout=10)
            self.answers(run)
        run.screenshot("popup-clicks.png")
        # The other window took the activation: a click brings it back, as it
        # would for a person.
        other.close()
        xdotool("mousemove", *places["the input line"])
        xdotool("click", 1)
        self.still_usable(run)
        self.assertEqual(run.close(), 0)

    # --- a server that misbehaves ----------------------------------------------

    def test_garbage_and_a_link_dropped_mid_line(self):
        server = ScriptedServer()
        folder, run = self.scripted_session("garbage", server)
        rng = random.Random(7)
        garbage = [
            bytes(rng.randrange(256) for _ in range(3000)),
            b"\x00\x00\x00\r\n", b":\r\n", b"::: : :\r\n", b": PRIVMSG\r\n",
            b"001\r\n", b":x 353\r\n", b":x 366 \r\n", b":x 005 a b c\r\n",
            b"PRIVMSG\r\n", b":a!b@c PRIVMSG\r\n", b":a!b@c PRIVMSG #selk\r\n",
            b":a!b@c PRIVMSG #selk :\x01\r\n", b":a!b@c PRIVMSG #selk :\x01ACTION\r\n",
            b":a!b@c JOIN\r\n", b":a!b@c PART\r\n", b":a!b@c KICK #selk\r\n", b":a!b@c MODE #selk +o\r\n",
            b":a!b@c NICK\r\n", b":!@ QUIT\r\n", b":a!b@c TOPIC #selk\r\n",
            b":a!b@c PRIVMSG #selk :\xff\xfe\xc3 not utf-8 \xe2\x82\r\n",
            # Combining marks with no letter of their script under them.
            ":a!b@c PRIVMSG #selk :marks a\u064e 1\u05b0 \u064e\r\n".encode(),
            ":a!b@c TOPIC #selk :x\u064e\r\n".encode(),
            b"x" * 9000 + b"\r\n",                      # longer than the receive buffer
            b" " * 50 + b"\r\n", b"\n\n\r\r\n",
            b":a!b@c PRIVMSG #selk :" + b"%s%n%d%x" * 40 + b"\r\n",
            b":a!b@c PRIVMSG #selk :after the garbage\r\n",
        ]
        for piece in garbage:
            server.send(piece)
        poll("a sound line after the garbage was not shown",
             lambda: run.probe("pane-count", "<a> after the garbage")[1] == "1")
        self.answers(run)
        self.assertEqual(run.probe("pane-count", "<a> %s%n%d%x%s%n")[1], "1")
        run.screenshot("garbage.png")
        # Half a line, then the link ends.
        server.send(b":a!b@c PRIVMSG #selk :this line never en")
        time.sleep(0.5)
        server.drop()
        poll("the lost link was not reported", lambda: run.probe("pane-count", LOST_LINK)[1] not in ("", "0"))
        self.answers(run)
        self.assertEqual(run.probe("pane-count", "never en")[1], "0")
        run.screenshot("dropped.png")
        # Every pane stays usable: typing in the channel and switching to the status
        # window and back.
        xdotool("windowfocus", "--sync", x_window(CHANNEL_TITLE))
        xdotool("type", "--delay", 20, "typed offline")
        xdotool("key", "Return")
        time.sleep(1)
        run.screenshot("offline.png")
        poll("the line typed offline was not shown", lambda: run.probe("pane-count", f"<{NICK}> typed offline")[1] == "1")
        xdotool("key", "ctrl+Tab")
        poll("Ctrl+Tab did not switch windows", lambda: run.probe("title")[1] != CHANNEL_TITLE)
        self.answers(run)
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
