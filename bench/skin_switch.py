"""Selk.exe under Wine against a scripted server on 127.0.0.1 that puts it in a
number of channels with lines and members, then switches skins as a user does:
Alt+S, the skin page, a skin chosen, OK; how long from OK to the dialog gone and to
the main window painted again, each time, alternately to each named skin. Not a
test: it prints, it asserts nothing.

    bench/skin_switch.sh [--channels N] [--lines N] [--members N] [--switches N] [--skin NAME]...

Every process is started here and stopped by its PID.
"""

import argparse
import shutil
import subprocess
import time
from pathlib import Path

from big_channel import Link, NICK, START_TIMEOUT, close_client, start_client, windows_path


def channels(count, lines, members):
    out = []
    for c in range(count):
        channel = f"#s{c:04d}"
        out.append(f":{NICK}!u@h JOIN :{channel}")
        names = [f"m{c}x{i}" for i in range(members)]
        for at in range(0, len(names), 40):
            out.append(f":srv.test 353 {NICK} = {channel} :" + " ".join(names[at:at + 40]))
        out.append(f":srv.test 366 {NICK} {channel} :End of /NAMES list.")
        for i in range(lines):
            out.append(f":m{c}x{i % max(members, 1)}!u@h PRIVMSG {channel} :line {i} of {channel}, with some words")
    return "".join(line + "\r\n" for line in out).encode()


def probe(options, folder, *arguments, timeout=120):
    done = subprocess.run(["wine", str(options.probe), arguments[0], "WCMAIN", windows_path(folder / "Selk.exe"),
                           *arguments[1:]], capture_output=True, timeout=timeout)
    return done.returncode, done.stdout.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--channels", type=int, default=20)
    parser.add_argument("--lines", type=int, default=200)
    parser.add_argument("--members", type=int, default=100)
    parser.add_argument("--switches", type=int, default=6)
    parser.add_argument("--skin", action="append", help="a name the skin box shows (default: Selk Dark, Selk)")
    options = parser.parse_args()
    skins = options.skin or ["Selk Dark", "Selk"]

    folder = Path(options.work).resolve() / "client"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    exe = Path(options.exe)
    shutil.copy2(exe, folder / "Selk.exe")
    for skin in exe.parent.glob("*.osk"):
        shutil.copy2(skin, folder / skin.name)
    (folder / "Data.dat").write_bytes("".join(line + "\r\n" for line in [
        "options.charset = 'utf-8';", "options.joinonconnect = 'no';", "options.playsounds = 'no';",
        "options.window = '100,100,900,700';", f"irc.nick.0 = '{NICK}';"]).encode())

    listener, client = start_client(folder)
    try:
        link = Link(listener)
        link.wait_for(b"NICK", START_TIMEOUT)
        link.send(f":srv.test 001 {NICK} :Welcome\r\n".encode())
        time.sleep(1.0)
        link.send(channels(options.channels, options.lines, options.members) + b"PING :filled\r\n")
        if not link.wait_for((b"PONG :filled", b"PONG filled"), 120):
            print("the channels were not through in 120 s", flush=True)
            return
        time.sleep(1.0)
        print(f"{options.channels} channels, {options.lines} lines and {options.members} members each "
              f"(ms from OK to the dialog gone and to the main window painted again):", flush=True)
        for i in range(options.switches):
            skin = skins[i % len(skins)]
            status, out = probe(options, folder, "skin-switch-time", skin)
            print(f"  to {skin}: {out}", flush=True)
            if status != 0:
                break
            time.sleep(0.5)
    finally:
        close_client(options.probe, folder, client, timeout=30)
        listener.close()


if __name__ == "__main__":
    main()
