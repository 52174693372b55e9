"""A local ngircd and a scripted second user for the end-to-end tests.

    with Ngircd(folder) as server:                  # a free port on 127.0.0.1
        peer = IrcPeer(server.port, "alice")
        peer.join("#selk")
        peer.wait_for(r":selk\\S* JOIN :?#selk", 30)
        peer.say("#selk", "hello")
        peer.close()

Python's standard library only. Every line the peer receives is kept in order
(PINGs are answered on the way); waits are polls with deadlines. The server runs
in the foreground with its own configuration file and is stopped by its PID.
"""

import re
import socket
import subprocess
import threading
import time
from pathlib import Path

NGIRCD = "/usr/sbin/ngircd"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Ngircd:
    """ngircd on 127.0.0.1 with a private configuration in folder."""

    def __init__(self, folder, port=None):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.port = port or free_port()
        self.config = self.folder / f"ngircd-{self.port}.conf"
        self.log = self.folder / f"ngircd-{self.port}.log"
        self.proc = None

    name = "ngircd"

    def write_config(self):
        self.config.write_text(
            "[Global]\nName = irc.selk.test\nInfo = Selk test server\n"
            f"Listen = 127.0.0.1\nPorts = {self.port}\n"
            "[Limits]\nMaxConnectionsIP = 0\nMaxNickLength = 30\n"
            "[Options]\nPAM = no\nIdent = no\nDNS = no\n")

    def command(self):
        return [NGIRCD, "-n", "-f", str(self.config)]

    def start(self, timeout=15.0):
        self.write_config()
        log = open(self.log, "wb")
        self.proc = subprocess.Popen(self.command(), stdout=log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)
        log.close()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError(f"{self.name} ended at start: {self.log.read_text(errors='replace')}")
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return self
            except OSError:
                time.sleep(0.1)
        self.stop()
        raise AssertionError(f"{self.name} did not listen on {self.port} within {timeout} s")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


INSPIRCD = "/usr/sbin/inspircd"
# The server's modules of today's capabilities, each switching on what its name says.
INSPIRCD_MODULES = ("cap", "ircv3", "ircv3_capnotify", "ircv3_servertime", "ircv3_echomessage", "ircv3_batch",
                    "ircv3_chghost", "ircv3_invitenotify", "namesx", "uhnames", "chghost")


class Inspircd(Ngircd):
    """InspIRCd on 127.0.0.1 with its capability modules, in the foreground."""

    name = "inspircd"

    @property
    def raw_log(self):
        return self.folder / f"inspircd-{self.port}-raw.log"

    def client_lines(self, direction, first="CAP LS 302"):
        """What the client whose first line was that sent (I) or was sent (O), as the
        server recorded it; read once the server has stopped, when the record is whole."""
        text = self.raw_log.read_bytes().decode("utf-8", errors="replace") if self.raw_log.exists() else ""
        opened = re.search(rf"USERINPUT: C\[(\w+)\] I {re.escape(first)}", text)
        if not opened:
            raise AssertionError(f"no client sent {first!r} first")
        lines = []
        for line in text.splitlines():
            found = re.search(r"USER(?:INPUT|OUTPUT): C\[(\w+)\] ([IO]) (.*)$", line)
            if found and found.group(2) == direction and found.group(1) == opened.group(1):
                lines.append(found.group(3))
        return lines

    def write_config(self):
        modules = "".join(f'<module name="{m}">\n' for m in INSPIRCD_MODULES)
        self.config.write_text(
            '<server name="irc.selk.test" description="Selk test server" network="SelkTest">\n'
            '<admin name="test" nick="test" email="test@example.org">\n'
            f'<bind address="127.0.0.1" port="{self.port}" type="clients">\n'
            '<connect allow="*" timeout="60" pingfreq="120" localmax="100" globalmax="100" maxchans="20" '
            'limit="100" useident="no" resolvehostnames="no">\n'
            f'<log method="file" type="* -USERINPUT -USEROUTPUT" level="default" target="{self.folder}/ircd.log">\n'
            # What each client sent and was sent, for the tests to read.
            f'<log method="file" type="USERINPUT USEROUTPUT" level="rawio" target="{self.raw_log}">\n'
            '<options defaultmodes="not">\n<security hidesplits="no">\n'
            '<dns timeout="1">\n' + modules)

    def command(self):
        # The test machine runs everything as root; the server refuses that unless told.
        return [INSPIRCD, "--config=" + str(self.config), "--nofork", "--nopid", "--runasroot"]


class IrcPeer:
    """One registered client on the server, read by a thread of its own."""

    def __init__(self, port, nick, timeout=15.0):
        self.nick = nick
        self.lines = []
        self.raw_lines = []   # the same lines as the bytes that came
        self._lock = threading.Lock()
        self._sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self._sock.settimeout(None)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.send(f"NICK {nick}")
        self.send(f"USER {nick} 0 * :Scripted peer")
        self.wait_for(rf"^:\S+ 001 {re.escape(nick)} ", timeout)

    def send(self, line):
        self._sock.sendall(line.encode("utf-8") + b"\r\n")

    def join(self, channel, timeout=15.0):
        self.send(f"JOIN {channel}")
        self.wait_for(rf"^:{re.escape(self.nick)}!\S+ JOIN :?{re.escape(channel)}\b", timeout)

    def say(self, target, text):
        self.send(f"PRIVMSG {target} :{text}")

    def say_bytes(self, target, text):
        """A message whose text goes as the bytes given, as a client that writes
        another code page sends it."""
        self._sock.sendall(f"PRIVMSG {target} :".encode("ascii") + text + b"\r\n")

    def wait_for(self, pattern, timeout=15.0, start=0):
        """The first line from position start on that matches; fails after timeout."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            with self._lock:
                for line in self.lines[start:]:
                    if regex.search(line):
                        return line
            if time.monotonic() > deadline:
                with self._lock:
                    seen = "\n".join(self.lines[-20:])
                raise AssertionError(f"{self.nick} saw no line matching {pattern!r} within {timeout} s; last:\n{seen}")
            time.sleep(0.05)

    def wait_for_bytes(self, pattern, timeout=15.0, start=0):
        """wait_for on the lines as bytes, for what is not UTF-8."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            with self._lock:
                for line in self.raw_lines[start:]:
                    if regex.search(line):
                        return line
            if time.monotonic() > deadline:
                with self._lock:
                    seen = b"\n".join(self.raw_lines[-20:])
                raise AssertionError(f"{self.nick} saw no line matching {pattern!r} within {timeout} s; last:\n{seen!r}")
            time.sleep(0.05)

    def mark(self):
        """The position after the lines seen so far, for waits on what comes next."""
        with self._lock:
            return len(self.lines)

    def close(self):
        try:
            self.send("QUIT :done")
        except OSError:
            pass
        try:
            self._sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._sock.close()
        self._reader.join(timeout=5)

    def _read(self):
        buffer = b""
        while True:
            try:
                data = self._sock.recv(4096)
            except OSError:
                return
            if not data:
                return
            buffer += data
            while b"\n" in buffer:
                raw, buffer = buffer.split(b"\n", 1)
                line = raw.rstrip(b"\r").decode("utf-8", errors="replace")
                if line.startswith("PING"):
                    try:
                        self.send("PONG" + line[4:])
                    except OSError:
                        return
                with self._lock:
                    self.lines.append(line)
                    self.raw_lines.append(raw.rstrip(b"\r"))
