"""A TLS server that answers the handshake with garbage and then says nothing:
the program gives the handshake 30 seconds, says so in the status window and
ends the link, instead of waiting until the keepalive gives up (minutes)."""

import socket
import threading
import time

import selk_e2e
from selk_e2e import SelkTest, poll

CRLF = b"\r\n"
TIMED_OUT = "!!! защищённое соединение (TLS) не установлено: рукопожатие с сервером не завершилось за 30 с"
LIMIT = 30.0


class GarbageServer:
    """Takes connections on loopback, answers each with bytes that begin a TLS
    record never completed, and keeps them open; notes when each one ends."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.sock.settimeout(0.2)
        self.port = self.sock.getsockname()[1]
        self.accepted, self.ended = [], []
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        conns = []
        while self.running:
            try:
                conn, _ = self.sock.accept()
                conn.sendall(b"\x16\x03\x01\x7f\xff" + b"\x00" * 40)
                conn.setblocking(False)
                conns.append(conn)
                self.accepted.append(time.monotonic())
            except socket.timeout:
                pass
            for conn in list(conns):
                try:
                    if conn.recv(65536):
                        continue   # the client's hello: read and left unanswered
                except BlockingIOError:
                    continue
                except OSError:
                    pass
                conns.remove(conn)
                conn.close()
                self.ended.append(time.monotonic())
        for conn in conns:
            conn.close()

    def stop(self):
        self.running = False
        self.thread.join(timeout=10)
        self.sock.close()


class TlsHandshakeTime(SelkTest):
    def test_a_handshake_answered_with_garbage_ends_after_its_time_and_is_said(self):
        server = GarbageServer()
        try:
            folder = self.folder("garbage", {"Data.dat": CRLF.join([
                b"options.firststartup = 'no';",
                b"options.connectonstartup = 'yes';",
                b"server = '0';",
                b"server.0 = 'garbage';",
                b"server.0.addr = '127.0.0.1';",
                f"server.0.port = '{server.port}';".encode(),
                b"server.0.tls = 'yes';",
            ]) + CRLF})
            run = self.start(folder)
            run.wait_window()
            poll("the connection", lambda: server.accepted, timeout=30)
            poll("the handshake's time to run out and be said",
                 lambda: run.probe("pane-count", TIMED_OUT)[1] == "1", timeout=LIMIT + 15)
            poll("the link to end", lambda: server.ended, timeout=10)
            took = server.ended[0] - server.accepted[0]
            self.assertGreater(took, LIMIT - 1, "ended before its time")
            self.assertLess(took, LIMIT + 5, "the handshake ran on past its time")
            self.assertEqual(run.close(), 0)
        finally:
            server.stop()


if __name__ == "__main__":
    selk_e2e.main()
