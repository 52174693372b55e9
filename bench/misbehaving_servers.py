"""Selk.exe under Wine against scripted servers on 127.0.0.1 that misbehave, with
the figures of what the client did. Not a test: it prints, it asserts nothing.

    bench/misbehaving_servers.sh [scenario...]     (sets up Wine and a display)

Scenarios:
  nick-refusals  50 refusals (433) of the nick the client sent, in one burst before
                 the welcome: the nick prompts the user has to answer (each answered
                 with Enter) and the NICK lines the client sends.
  ctcp-flood     after the welcome, 300 CTCP PING requests in 3 s from one user, the
                 first one with framing bytes inside its argument: the replies the
                 client sends within 25 s, and the replies that carry framing bytes
                 of the request back.
  redirect       a server that answers the welcome with 010 naming a second server:
                 whether the client registers there and keeps that link for 5 s.

Every process is started here and stopped by its PID.
"""

import argparse
import os
import shutil
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

NICK = "bench"
PROMPT_TITLE = "сменить ник"
START_TIMEOUT = 60.0


class Link:
    """One accepted client: lines in, bytes out."""

    def __init__(self, listener, timeout=START_TIMEOUT):
        listener.settimeout(timeout)
        self.sock, _ = listener.accept()
        self.sock.settimeout(0.1)
        self.buffer = b""
        self.lines = []
        self.closed = False

    def read(self):
        """Takes what has arrived; the new complete lines."""
        new = []
        try:
            data = self.sock.recv(65536)
            if not data:
                self.closed = True
            self.buffer += data
        except socket.timeout:
            pass
        except OSError:
            self.closed = True
        while b"\r\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\r\n", 1)
            new.append(line)
        self.lines += new
        return new

    def wait_for(self, prefix, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and not self.closed:
            for line in self.read():
                if line.startswith(prefix):
                    return line
        for line in self.lines:
            if line.startswith(prefix):
                return line
        return None

    def send(self, data):
        self.sock.sendall(data)

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


def listener():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(1)
    return s


class Client:
    """Selk.exe in a folder of its own with the given settings."""

    def __init__(self, options, name, config, port):
        self.folder = Path(options.work).resolve() / name
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder.mkdir(parents=True)
        shutil.copy2(options.exe, self.folder / "Selk.exe")
        (self.folder / "Data.dat").write_bytes(config)
        self.probe_exe = options.probe
        self.proc = subprocess.Popen(["wine", str(self.folder / "Selk.exe"), f"--url=irc://127.0.0.1:{port}/bench"],
                                     cwd=str(self.folder), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        target = "Z:" + str(self.folder / "Selk.exe").replace("/", "\\")
        subprocess.run(["wine", str(self.probe_exe), "close", "WCMAIN", target], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def config(*lines):
    return "".join(line + "\r\n" for line in ["options.charset = 'utf-8';", "options.joinonconnect = 'no';",
                                             *lines]).encode()


def prompts_shown():
    out = subprocess.run(["xdotool", "search", "--name", PROMPT_TITLE], capture_output=True, text=True,
                         timeout=30).stdout.split()
    return out


def nick_refusals(options):
    server = listener()
    client = Client(options, "nick-refusals", config(f"irc.nick.0 = '{NICK}';", f"irc.nick.1 = '{NICK}_';"),
                    server.getsockname()[1])
    link = Link(server)
    link.wait_for(b"NICK", START_TIMEOUT)
    link.send(f":srv.test 433 * {NICK}_ :Nickname is already in use\r\n".encode() * 50)
    seen = set()
    quiet_since = time.monotonic()
    while time.monotonic() - quiet_since < 8.0:
        link.read()
        windows = prompts_shown()
        fresh = [w for w in windows if w not in seen]
        seen.update(fresh)
        if windows:
            quiet_since = time.monotonic()
            # The newest prompt is the one that takes the keys.
            subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1], "key", "Return"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        time.sleep(0.2)
    link.read()
    nicks = [line for line in link.lines if line.startswith(b"NICK")]
    print(f"nick-refusals: 50 refusals before the welcome: {len(seen)} prompts, {len(nicks)} NICK lines sent")
    client.close()
    link.close()
    server.close()


def ctcp_flood(options):
    server = listener()
    client = Client(options, "ctcp-flood", config(f"irc.nick.0 = '{NICK}';", f"irc.nick.1 = '{NICK}';"),
                    server.getsockname()[1])
    link = Link(server)
    link.wait_for(b"NICK", START_TIMEOUT)
    link.send(f":srv.test 001 {NICK} :Welcome\r\n:{NICK}!u@h JOIN :#bench\r\n".encode())
    time.sleep(2.0)
    started = time.monotonic()
    link.send(f":peer!u@h PRIVMSG #bench :\x01PING 0\x01\x01VERSION\x01\r\n".encode())
    for n in range(1, 300):
        time.sleep(max(0.0, started + n * 0.01 - time.monotonic()))
        link.send(f":peer!u@h PRIVMSG #bench :\x01PING {n}\x01\r\n".encode())
    while time.monotonic() - started < 25.0:
        link.read()
    replies = [line for line in link.lines if line.startswith(b"NOTICE peer :\x01")]
    framed = [line for line in replies if line.count(b"\x01") > 2]
    print(f"ctcp-flood: 300 requests in 3 s: {len(replies)} replies within 25 s, "
          f"{len(framed)} carrying framing bytes back")
    client.close()
    link.close()
    server.close()


def redirect(options):
    first, second = listener(), listener()
    client = Client(options, "redirect", config(f"irc.nick.0 = '{NICK}';", f"irc.nick.1 = '{NICK}';"),
                    first.getsockname()[1])
    old = Link(first)
    old.wait_for(b"NICK", START_TIMEOUT)
    old.send(f":one.test 001 {NICK} :Welcome\r\n".encode())
    # The redirect comes on its own, as a later packet.
    time.sleep(1.0)
    old.send(f":one.test 010 {NICK} 127.0.0.1 {second.getsockname()[1]} :use the other one\r\n".encode())
    try:
        new = Link(second, timeout=20.0)
    except socket.timeout:
        print("redirect: the client did not connect to the named server")
        client.close()
        return
    registered = new.wait_for(b"NICK", 10.0) is not None
    held = 0.0
    if registered:
        new.send(f":two.test 001 {NICK} :Welcome\r\n".encode())
        since = time.monotonic()
        while not new.closed and time.monotonic() - since < 5.0:
            new.read()
        held = time.monotonic() - since
    users = sum(1 for line in new.lines if line.startswith(b"USER"))
    print(f"redirect: connected to the named server; USER lines {users}, registered there: "
          f"{'yes' if registered else 'no'}; link {'held' if not new.closed else 'closed'} after {held:.1f} s")
    client.close()
    new.close()
    old.close()


SCENARIOS = {"nick-refusals": nick_refusals, "ctcp-flood": ctcp_flood, "redirect": redirect}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("scenarios", nargs="*", default=list(SCENARIOS))
    options = parser.parse_args()
    for name in ("WINEPREFIX", "DISPLAY"):
        if not os.environ.get(name):
            sys.exit(f"{name} is not set: run bench/misbehaving_servers.sh")
    for name in options.scenarios:
        SCENARIOS[name](options)


if __name__ == "__main__":
    main()
