"""Bursts from a scripted server on 127.0.0.1: a big channel's names, joins and quits
end in the nick list a refill would show; every line sent before the server closes
the link is shown and logged before the loss; and what a line posts is done before
the next line."""

import select
import socket
import threading

import selk_e2e
from selk_e2e import InputLock, SelkTest, poll
from test_client_session import CONFIG, NICK, WAIT, log_text

LOST = "*** соединение разорвано"

# Sort weights of the nick list: '@' first, then '%', '+', '*', '!', letters of
# either case, digits, and every other byte last; a text that ended weighs 0.
WEIGHTS = {ord("@"): 0, ord("%"): 1, ord("+"): 2, ord("*"): 3, ord("!"): 4}
WEIGHTS.update({c: 65 + i for i, c in enumerate(range(ord("A"), ord("Z") + 1))})
WEIGHTS.update({c: 65 + i for i, c in enumerate(range(ord("a"), ord("z") + 1))})
WEIGHTS.update({c: 91 + i for i, c in enumerate(range(ord("0"), ord("9") + 1))})


def compare(a, b):
    a, b = a.encode(), b.encode()
    for i in range(max(len(a), len(b))):
        x = WEIGHTS.get(a[i], 255) if i < len(a) else 0
        y = WEIGHTS.get(b[i], 255) if i < len(b) else 0
        if x != y:
            return -1 if x < y else 1
    return 0


def shown_rows(members):
    """members: [nick, mark] oldest first. Each row added, newest member first,
    before the first row not smaller, as the list box adds; every member a row,
    also past the 1023 other lists hold."""
    rows = []
    for nick, mark in reversed(members):
        row = mark + nick
        at = 0
        while at < len(rows) and compare(rows[at], row) < 0:
            at += 1
        rows.insert(at, row)
    return rows


class ScriptedServer:
    """One client: registration, then whatever the test sends; it reads what the
    client sends all the while."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(WAIT)
        self.port = self.listener.getsockname()[1]
        self.received = b""
        self.client = None
        self.lock = threading.Lock()
        self.registered = threading.Event()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        try:
            self.client, _ = self.listener.accept()
        except OSError:
            return
        while True:
            try:
                if not select.select([self.client], [], [], 0.1)[0]:
                    continue
                data = self.client.recv(65536)
            except (OSError, ValueError):
                return
            if not data:
                return
            with self.lock:
                self.received += data
            if b"NICK" in self.received and not self.registered.is_set():
                self.send(f":srv.test 001 {NICK} :Welcome\r\n")
                self.registered.set()

    def send(self, text):
        self.client.sendall(text.encode())

    def lines(self):
        with self.lock:
            return self.received.decode("utf-8", errors="replace").split("\r\n")

    def wait_for(self, line):
        poll(f"the client did not send {line!r}", lambda: line in self.lines())

    def close_link(self):
        self.client.shutdown(socket.SHUT_RDWR)
        self.client.close()

    def stop(self):
        self.listener.close()
        self.thread.join(timeout=10)


class ClientBursts(SelkTest):
    def setUp(self):
        super().setUp()
        self.server = ScriptedServer()
        self.input = InputLock().__enter__()

    def tearDown(self):
        self.server.stop()
        try:
            super().tearDown()
        finally:
            self.input.__exit__(None, None, None)

    def start_client(self, extra=b""):
        folder = self.folder("bursts", {"Data.dat": CONFIG + b"options.joinonconnect = 'no';\r\n" + extra})
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/none")
        run.wait_window()
        self.assertTrue(self.server.registered.wait(WAIT), "the client did not register")
        return folder, run

    def test_a_big_channel_ends_in_the_rows_a_refill_shows(self):
        folder, run = self.start_client()
        server = self.server
        members = [[f"n{i:04d}", "@" if i % 50 == 0 else "+" if i % 7 == 0 else ""] for i in range(1100)]
        burst = [f":{NICK}!u@h JOIN :#big"]
        for i in range(0, len(members), 40):
            burst.append(f":srv.test 353 {NICK} = #big :" + " ".join(m + n for n, m in members[i:i + 40]))
        burst.append(f":srv.test 366 {NICK} #big :End of /NAMES list.")
        for i in range(300):
            burst.append(f":j{i:04d}!u@h JOIN :#big")
            members.append([f"j{i:04d}", ""])
        # Operators and others near the top go; one far down, past the first 1023
        # rows, is made operator; one near the top is renamed to the end; ties
        # among equal rows.
        gone = {f"n{i:04d}" for i in range(0, 200, 3)} | {f"j{i:04d}" for i in range(0, 300, 2)}
        burst += [f":{n}!u@h QUIT :bye" for n in sorted(gone)]
        members = [m for m in members if m[0] not in gone]
        burst += [":op!u@h MODE #big +o j0299", ":n0001!u@h NICK :zz_1", ":x_!u@h JOIN :#big",
                  ":x^!u@h JOIN :#big", ":op!u@h MODE #big -v n0007"]
        for m in members:
            if m[0] == "j0299":
                m[1] = "@"
            if m[0] == "n0001":
                m[0] = "zz_1"
            if m[0] == "n0007":
                m[1] = ""
        members += [["x_", ""], ["x^", ""]]
        server.send("".join(line + "\r\n" for line in burst) + "PING :burst\r\n")
        server.wait_for("PONG burst")
        expected = shown_rows(members)
        status, out = run.probe("list-rows", expected[0])
        self.assertEqual(status, 0, out)
        rows = out.split("\n")
        self.assertEqual(int(rows[0]), len(expected))
        self.assertEqual(rows[1:], expected)
        self.assertEqual(run.close(), 0)

    # What a line posts (a new channel made current, a highlight's hook) is done
    # before the next line.
    def test_posted_work_is_done_before_the_next_line(self):
        folder, run = self.start_client(b"event.onMessage.0 = '/hooked';\r\n")
        server = self.server
        try:
            server.send(f":{NICK}!u@h JOIN :#c\r\n:a!u@h PRIVMSG #c :something important\r\nPING :after\r\n")
            server.wait_for("PONG after")
            server.wait_for("hooked")
            lines = server.lines()
            self.assertLess(lines.index("hooked"), lines.index("PONG after"),
                            "the highlight's hook ran after the line behind it")
            # A notice right after the join into a new channel lands in that
            # channel, which the join made current.
            server.send(f":{NICK}!u@h JOIN :#new\r\n:srv.test NOTICE {NICK} :welcome to new\r\nPING :new\r\n")
            server.wait_for("PONG new")
            new_log = folder / "Log" / "#new.txt"
            poll("the notice was not logged in #new", lambda: "welcome to new" in log_text(new_log))
        finally:
            self.assertEqual(run.close(), 0)

    def test_every_line_sent_before_a_close_is_shown_before_the_loss(self):
        folder, run = self.start_client()
        server = self.server
        server.send(f":{NICK}!u@h JOIN :#c\r\nPING :joined\r\n")
        server.wait_for("PONG joined")
        # A burst and its last line, with the close right behind them.
        burst = "".join(f":u{i:03d}!u@h JOIN :#c\r\n" for i in range(300)) + ":a!u@h PRIVMSG #c :last words\r\n"
        server.send(burst)
        server.close_link()
        log = folder / "Log" / "#c.txt"
        poll("the loss of the link was not logged", lambda: LOST in log_text(log))
        text = log_text(log)
        for i in range(300):
            self.assertIn(f"u{i:03d} ", text)
        self.assertIn("<a> last words", text)
        self.assertLess(text.index("<a> last words"), text.index(LOST))
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
