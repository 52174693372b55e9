"""Selk.exe under Wine against a scripted server on 127.0.0.1 that opens chat
windows by the hundred: how long each wave takes to the PONG of the PING behind it,
how long the main window takes at most to answer WM_NULL meanwhile, how long a
switch between two of the open windows takes to the painted frame, and how long a
close takes to the process gone. Not a test: it prints, it asserts nothing.

    bench/window_wave.sh [--queries N] [--joins N] [--switches N] [--limit S]

Phases, one after the other:
  queries   N private messages from N new nicks, then a PING
  joins     N server-forced JOINs of the client into N new channels, then a PING
  switches  N switches (message 1304) between random open windows, each painted,
            then N presses of Ctrl+Tab, each painted
  close     WM_CLOSE while connected, to the window and the process gone

Every process is started here and stopped by its PID.
"""

import argparse
import shutil
import subprocess
import threading
import time
from pathlib import Path

from big_channel import Link, NICK, START_TIMEOUT, Watch, close_client, start_client, windows_path


def private_messages(count):
    return "".join(f":q{i:05d}!u@h PRIVMSG {NICK} :hello {i}\r\n" for i in range(count)).encode()


def forced_joins(count):
    return "".join(f":{NICK}!u@h JOIN :#w{i:05d}\r\n" for i in range(count)).encode()


def wave(link, token, what, data, limit, watch):
    before = watch.longest if watch else 0
    started = time.monotonic()
    sender = threading.Thread(target=link.send, args=(data + f"PING :{token}\r\n".encode(),), daemon=True)
    sender.start()
    done = link.wait_for((f"PONG :{token}".encode(), f"PONG {token}".encode()), limit)
    took = time.monotonic() - started
    if not done:
        print(f"{what}: not through after {limit:.0f} s", flush=True)
        return False
    print(f"{what}: {took:.2f} s to the PONG", flush=True)
    return True


def probe(options, folder, command, *arguments):
    return subprocess.run(["wine", str(options.probe), command, "WCMAIN", windows_path(folder / "Selk.exe"),
                           *arguments], capture_output=True, timeout=600).stdout.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--queries", type=int, default=1000)
    parser.add_argument("--joins", type=int, default=100)
    parser.add_argument("--switches", type=int, default=200)
    parser.add_argument("--limit", type=float, default=300.0, help="seconds a wave may take")
    options = parser.parse_args()

    folder = Path(options.work).resolve() / "client"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    shutil.copy2(options.exe, folder / "Selk.exe")
    skin = Path(options.exe).with_name("Selk.osk")
    if skin.exists():
        shutil.copy2(skin, folder / "Selk.osk")
    (folder / "Data.dat").write_bytes("".join(line + "\r\n" for line in [
        "options.charset = 'utf-8';", "options.joinonconnect = 'no';", "options.playsounds = 'no';",
        f"irc.nick.0 = '{NICK}';"]).encode())

    listener, client = start_client(folder)
    watch = None
    closed = False
    try:
        link = Link(listener)
        link.wait_for(b"NICK", START_TIMEOUT)
        link.send(f":srv.test 001 {NICK} :Welcome\r\n".encode())
        time.sleep(2.0)
        watch = Watch(options.probe, folder / "Selk.exe", "watch-null", "2000")
        time.sleep(1.0)
        through = True
        if options.queries:
            through = wave(link, "queries", f"{options.queries} private messages from new nicks",
                           private_messages(options.queries), options.limit, watch)
        if through and options.joins:
            through = wave(link, "joins", f"{options.joins} server-forced JOINs", forced_joins(options.joins),
                           options.limit, watch)
        time.sleep(1.0)
        watch.stop()
        print(f"main window: WM_NULL answered within {watch.longest} ms at the longest "
              f"({watch.asked} asked, {watch.unanswered} not answered within 5 s)", flush=True)
        watch = None
        opened = options.queries + options.joins
        if through and options.switches and opened > 1:
            out = probe(options, folder, "switch-times", "5001", str(5000 + opened), str(options.switches))
            print(f"switching among {opened + 1} windows (1304 to the painted frame, ms): {out}", flush=True)
            out = probe(options, folder, "key-switch-times", str(options.switches))
            print(f"switching among {opened + 1} windows (Ctrl+Tab to the painted frame, ms): {out}", flush=True)
        started = time.monotonic()
        out = probe(options, folder, "close-time", "20000")
        try:
            client.wait(timeout=60)
            closed = True
            print(f"close while connected (ms from WM_CLOSE until gone): {out}; "
                  f"{time.monotonic() - started:.2f} s to the Wine process's end, the probe's own start included",
                  flush=True)
        except subprocess.TimeoutExpired:
            pass
    finally:
        if watch:
            watch.stop()
        if not closed:
            close_client(options.probe, folder, client)
        listener.close()


if __name__ == "__main__":
    main()
