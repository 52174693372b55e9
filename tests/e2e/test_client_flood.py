"""A server that floods the channel must not wedge the window: a line typed while
the lines keep coming is sent, the bars are drawn, and closing the window ends the
program at once, with QUIT sent."""

import socket
import subprocess
import threading
import time

import selk_e2e
from selk_e2e import InputLock, SelkTest, poll, rects
from test_client_session import CONFIG, NICK, WAIT


class FloodServer:
    """One client on 127.0.0.1: registration, a join to #flood, then channel lines
    as fast as the client takes them, until it quits or goes away."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(WAIT)
        self.port = self.listener.getsockname()[1]
        self.received = b""
        self.sent_lines = 0
        self.flooding = threading.Event()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        try:
            client, _ = self.listener.accept()
        except OSError:
            return
        with client:
            client.settimeout(WAIT)
            while b"NICK" not in self.received:
                data = client.recv(4096)
                if not data:
                    return
                self.received += data
            client.sendall(f":flood.test 001 {NICK} :Welcome\r\n:{NICK}!u@h JOIN :#flood\r\n".encode())
            self.flooding.set()
            client.setblocking(False)
            line = f":peer!u@h PRIVMSG #flood :{'flood text ' * 8}\r\n".encode()
            block = line * 200
            pending = b""
            while True:
                try:
                    data = client.recv(4096)
                    if not data:
                        return
                    self.received += data
                except BlockingIOError:
                    pass
                except OSError:
                    return
                if not pending:
                    pending = block
                    self.sent_lines += 200
                try:
                    pending = pending[client.send(pending):]
                except BlockingIOError:
                    time.sleep(0.001)
                except OSError:
                    return

    def stop(self):
        self.listener.close()
        self.thread.join(timeout=10)


class ClientFlood(SelkTest):
    def test_close_during_a_flood_ends_the_program_at_once(self):
        folder = self.folder("flood", {"Data.dat": CONFIG})
        server = FloodServer()
        lock = InputLock().__enter__()
        try:
            run = self.start(folder, f"--url=irc://127.0.0.1:{server.port}/flood")
            run.wait_window()
            self.assertTrue(server.flooding.wait(WAIT), "the client did not register")
            # Long enough for a backlog of the program's own messages to build up,
            # were each handled line to leave more of them behind.
            log = folder / "Log" / "#flood.txt"
            poll("the client did not show 600 lines of the flood",
                 lambda: log.exists() and log.read_bytes().count(b"\n") >= 600, timeout=120)
            # The channel is shown once the turn of lines that brought the join ends.
            def channel_window():
                return selk_e2e.x_windows("#flood - Selk IRC", visible=False)
            window = poll("no window titled #flood - Selk IRC", channel_window)
            subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True, timeout=30)
            subprocess.run(["xdotool", "type", "--delay", "30", "typed during the flood"], check=True, timeout=60)
            subprocess.run(["xdotool", "key", "Return"], check=True, timeout=30)
            poll("the typed line was not sent during the flood",
                 lambda: b"PRIVMSG #flood :typed during the flood\r\n" in server.received)
            run.screenshot("flood.png")

            # The File menu opened during the flood runs a loop of its own: the
            # window answers and the lines keep coming while it is open.
            bars = sorted(rects(run.act("child-rects", "WCMENU")), key=lambda r: r[1])
            left, top, _, bottom = bars[0]
            subprocess.run(["xdotool", "mousemove", str(left + 25), str((top + bottom) // 2), "click", "1"],
                           check=True, timeout=30)
            self.assertEqual(run.probe("wait-window", 10000, window_class="WCMENU")[0], 0, "no popup opened")
            shown = log.read_bytes().count(b"\n")
            self.assertEqual(run.probe("answers", 5000)[0], 0, "the window does not answer with the popup open")
            poll("the flood stopped while the popup was open", lambda: log.read_bytes().count(b"\n") > shown + 600)
            run.screenshot("flood-popup.png")
            subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=30)
            started = time.monotonic()
            self.assertEqual(run.close(), 0)
            # Far less than the lines already received would take to work through
            # (15 s and growing when every handled line left more messages behind);
            # loose enough for a small, busy machine.
            self.assertLess(time.monotonic() - started, 10.0)
            poll("no QUIT reached the server", lambda: b"\nQUIT " in server.received)
        finally:
            server.stop()
            lock.__exit__(None, None, None)


if __name__ == "__main__":
    selk_e2e.main()
