"""Servers that redirect (numeric 010) without end, on loopback: one that points
at itself, and a chain of 40 that each point at the next. The program follows at
most three redirects in a row before a welcome, never one to the server it is on,
says so, and keeps no server entry beyond the ones it followed."""

import selectors
import socket
import sys
import threading
import time

import selk_e2e
from selk_e2e import SelkTest, poll

CRLF = b"\r\n"
SAME = "!!! перенаправление на тот же сервер (127.0.0.1 {port}) отклонено, соединение остаётся прежним"
TOO_MANY = "!!! уже 3 перенаправления подряд без приветствия сервера: перенаправление на 127.0.0.1 {port} отклонено"


class Redirectors:
    """Listeners on loopback; each connection is answered with a 010 to the port
    target(i) gives and then closed. Counts connections per listener."""

    def __init__(self, count, target):
        self.listeners = []
        for _ in range(count):
            s = socket.socket()
            s.bind(("127.0.0.1", 0))
            s.listen(8)
            s.setblocking(False)
            self.listeners.append(s)
        self.ports = [s.getsockname()[1] for s in self.listeners]
        self.target = target
        self.accepted = [[] for _ in self.listeners]
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        sel = selectors.DefaultSelector()
        for i, s in enumerate(self.listeners):
            sel.register(s, selectors.EVENT_READ, i)
        while self.running:
            for key, _ in sel.select(timeout=0.1):
                i = key.data
                try:
                    conn, _ = key.fileobj.accept()
                except BlockingIOError:
                    continue
                self.accepted[i].append(time.monotonic())
                port = self.ports[self.target(i)]
                try:
                    conn.sendall(f":irc.test 010 selk 127.0.0.1 {port} :use that one\r\n".encode())
                    time.sleep(0.2)
                finally:
                    conn.close()
        sel.close()

    def connections(self):
        return sum(len(a) for a in self.accepted)

    def stop(self):
        self.running = False
        self.thread.join(timeout=10)
        for s in self.listeners:
            s.close()


class Redirects(SelkTest):
    def session(self, name, port):
        return self.folder(name, {"Data.dat": CRLF.join([
            b"options.firststartup = 'no';",
            b"options.connectonstartup = 'yes';",
            b"irc.nick.0 = 'selk';",
            b"server = '0';",
            b"server.0 = 'first';",
            b"server.0.addr = '127.0.0.1';",
            f"server.0.port = '{port}';".encode(),
        ]) + CRLF})

    def test_a_server_that_redirects_to_itself_gets_at_most_five_connections_in_twenty_seconds(self):
        servers = Redirectors(1, lambda i: i)
        try:
            run = self.start(self.session("self", servers.ports[0]))
            run.wait_window()
            poll("the refusal in the status window",
                 lambda: run.probe("pane-count", SAME.format(port=servers.ports[0]))[1] != "0")
            first = servers.accepted[0][0]
            # The count over the whole window is the figure: it is read at its end.
            time.sleep(max(0.0, first + 20.0 - time.monotonic()))
            got = len([t for t in servers.accepted[0] if t - first <= 20.0])
            print(f"\n    self-redirect: {got} connection(s) in 20 s", file=sys.stderr)
            self.assertLessEqual(got, 5, f"{got} connections in 20 s")
            self.assertEqual(run.close(), 0)
        finally:
            servers.stop()
        entries = self.read_config(self.runs[0].folder / "Data.dat")
        self.assertEqual([k for k in entries if k.startswith("server.") and k.split(".")[1] != "0"], [])

    def test_a_chain_of_forty_redirects_is_followed_three_times(self):
        servers = Redirectors(40, lambda i: min(i + 1, 39))
        try:
            run = self.start(self.session("chain", servers.ports[0]))
            run.wait_window()
            poll("the refusal in the status window",
                 lambda: run.probe("pane-count", TOO_MANY.format(port=servers.ports[4]))[1] != "0")
            self.assertEqual([len(a) > 0 for a in servers.accepted[:5]], [True, True, True, True, False])
            self.assertEqual(sum(len(a) > 0 for a in servers.accepted), 4)
            self.assertEqual(run.close(), 0)
        finally:
            servers.stop()
        entries = self.read_config(self.runs[0].folder / "Data.dat")
        stored = sorted(int(v) for k, v in entries.items() if k.startswith("server.") and k.endswith(".port"))
        self.assertEqual(stored, sorted(servers.ports[:4]))


if __name__ == "__main__":
    selk_e2e.main()
