"""Selk.exe under Wine against a scripted server on 127.0.0.1 that fills one channel:
how long the client takes each phase, and how long its main window takes at most to
answer WM_GETTEXT meanwhile. Not a test: it prints, it asserts nothing.

    bench/big_channel.sh [--names N] [--joins N] [--quits N] [--netjoin N] [--limit S] [--setting LINE]...

Phases, one after the other, each followed by a PING whose PONG ends it:
  arrive   the same names reply for a channel the client is not in: the time the
           lines take to arrive and be read, with no list to fill
  names    a names reply (353 lines) of N users in no order, 40 to a line, then 366;
           printed with how much longer it took than arrive
  joins    N users join the channel
  quits    N of them quit
  netjoin  N users join and the same N quit, sent in one piece
A phase that is not through within the limit is reported with how far the
channel's log had got, and the run ends there.

Every process is started here and stopped by its PID.
"""

import argparse
import random
import select
import shutil
import socket
import subprocess
import threading
import time
from pathlib import Path

NICK = "bencher"
CHANNEL = "#big"
START_TIMEOUT = 60.0


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Link:
    def __init__(self, listener):
        listener.settimeout(START_TIMEOUT)
        self.sock, _ = listener.accept()
        # Blocking: a thread sends while the main one reads, which waits with select.
        self.sock.settimeout(None)
        self.buffer = b""

    def lines(self):
        if select.select([self.sock], [], [], 0.05)[0]:
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("the client closed the link")
            self.buffer += data
        out = []
        while b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            out.append(line.rstrip(b"\r"))
        return out

    def wait_for(self, prefixes, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for line in self.lines():
                if line.startswith(prefixes):
                    return True
        return False

    def send(self, data):
        self.sock.sendall(data)


class Watch:
    """The probe asks the main window for its title every 20 ms (or, with
    command="watch-null", sends it WM_NULL), a few seconds at a time; the longest
    answer over the whole run."""

    def __init__(self, probe, exe, command="watch-text", seconds_ms="3000"):
        self.probe, self.exe = probe, exe
        self.command, self.seconds_ms = command, seconds_ms
        self.longest = 0
        self.unanswered = 0
        self.asked = 0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stopping.is_set():
            proc = subprocess.Popen(["wine", str(self.probe), self.command, "WCMAIN", windows_path(self.exe), self.seconds_ms,
                                     "5000"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            out, _ = proc.communicate()
            fields = dict(item.split("=", 1) for item in out.decode(errors="replace").split() if "=" in item)
            if "longest" in fields:
                self.longest = max(self.longest, int(fields["longest"]))
                self.asked += int(fields["asked"])
                self.unanswered += int(fields["unanswered"])
            else:
                time.sleep(0.2)

    def stop(self):
        self.stopping.set()
        self.thread.join(timeout=30)


def names_lines(count, channel=CHANNEL):
    nicks = [("@" if i % 50 == 0 else "+" if i % 7 == 0 else "") + f"n{i:05d}" for i in range(count)]
    # In no order, as servers list their members.
    random.Random(7).shuffle(nicks)
    lines = []
    for i in range(0, len(nicks), 40):
        lines.append(f":srv.test 353 {NICK} = {channel} :{' '.join(nicks[i:i + 40])}\r\n")
    lines.append(f":srv.test 366 {NICK} {channel} :End of /NAMES list.\r\n")
    return "".join(lines).encode()


def joins(prefix, count):
    return "".join(f":{prefix}{i:05d}!u@h JOIN :{CHANNEL}\r\n" for i in range(count)).encode()


def quits(prefix, count):
    return "".join(f":{prefix}{i:05d}!u@h QUIT :bye\r\n" for i in range(count)).encode()


def log_lines(folder):
    log = folder / "Log" / f"{CHANNEL}.txt"
    return log.read_bytes().count(b"\n") if log.exists() else 0


def start_client(folder):
    """Selk.exe of folder started against a listener on a free loopback port:
    (listener, client process)."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    client = subprocess.Popen(["wine", str(folder / "Selk.exe"), f"--url=irc://127.0.0.1:{port}/none"],
                              cwd=str(folder), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return listener, client


def close_client(probe, folder, client, timeout=20):
    """WM_CLOSE to the client's main window, then its end; killed after timeout s."""
    subprocess.run(["wine", str(probe), "close", "WCMAIN", windows_path(folder / "Selk.exe")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    try:
        client.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        client.kill()
        client.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--names", type=int, default=10000)
    parser.add_argument("--joins", type=int, default=10000)
    parser.add_argument("--quits", type=int, default=5000)
    parser.add_argument("--netjoin", type=int, default=2000)
    parser.add_argument("--limit", type=float, default=120.0, help="seconds a phase may take")
    parser.add_argument("--setting", action="append", default=[], help="a Data.dat line more, e.g. \"options.playsounds = 'no';\"")
    options = parser.parse_args()

    folder = Path(options.work).resolve() / "client"
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "Log").mkdir(parents=True)
    shutil.copy2(options.exe, folder / "Selk.exe")
    skin = Path(options.exe).with_name("Selk.osk")
    if skin.exists():
        shutil.copy2(skin, folder / "Selk.osk")
    (folder / "Data.dat").write_bytes("".join(line + "\r\n" for line in [
        "options.charset = 'utf-8';", "options.joinonconnect = 'no';", "logging.enable = 'yes';",
        f"irc.nick.0 = '{NICK}';", *options.setting]).encode())

    listener, client = start_client(folder)
    watch = None
    try:
        link = Link(listener)
        link.wait_for(b"NICK", START_TIMEOUT)
        link.send(f":srv.test 001 {NICK} :Welcome\r\n:{NICK}!u@h JOIN :{CHANNEL}\r\n".encode())
        time.sleep(2.0)
        watch = Watch(options.probe, folder / "Selk.exe")
        time.sleep(1.0)
        phases = [
            ("arrive", f"names reply of {options.names} for a channel not joined",
             names_lines(options.names, "#elsewhere")),
            ("names", f"names reply of {options.names}", names_lines(options.names)),
            ("joins", f"{options.joins} JOINs", joins("j", options.joins)),
            ("quits", f"{options.quits} QUITs", quits("j", options.quits)),
            ("netjoin", f"netjoin of {options.netjoin} JOINs + {options.netjoin} QUITs",
             joins("s", options.netjoin) + quits("s", options.netjoin)),
        ]
        took_by = {}
        for token, what, data in phases:
            before = log_lines(folder)
            started = time.monotonic()
            sender = threading.Thread(target=link.send, args=(data + f"PING :{token}\r\n".encode(),), daemon=True)
            sender.start()
            done = link.wait_for((f"PONG :{token}".encode(), f"PONG {token}".encode()), options.limit)
            took = time.monotonic() - started
            if not done:
                print(f"{what}: not through after {options.limit:.0f} s "
                      f"({log_lines(folder) - before} lines logged in the phase)", flush=True)
                break
            took_by[token] = took
            beyond = ""
            if token == "names":
                beyond = f" ({(took - took_by['arrive']) * 1000:.0f} ms beyond the arrival of the same lines)"
            print(f"{what}: {took:.3f} s, PING answered{beyond}", flush=True)
        time.sleep(1.0)
    finally:
        if watch:
            watch.stop()
            print(f"main window: WM_GETTEXT answered within {watch.longest} ms at the longest "
                  f"({watch.asked} asked, {watch.unanswered} not answered within 5 s)", flush=True)
        close_client(options.probe, folder, client)
        listener.close()


if __name__ == "__main__":
    main()
