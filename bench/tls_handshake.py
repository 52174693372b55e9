#!/usr/bin/env python3
"""The TLS handshake and the program's certificate check on loopback: Selk.exe
under Wine connects to a scripted TLS server (tests/e2e/tls_front.py) a few times;
each run prints the seconds from the server's accept to the end of its handshake
and to the first IRC byte that reaches it (the client's check runs between the
two), then the medians. Once with a chain to a CA trusted in the prefix's user
Root store, once with a pinned self-signed certificate. Not a test.
    bench/tls_handshake.py EXE WORK [RUNS]      (run by bench/tls_handshake.sh)"""

import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
from tls_front import ScriptedTlsServer, TestPki, distrust_ca, trust_ca  # noqa: E402


def one_run(exe, folder, leaf, pin):
    server = ScriptedTlsServer(leaf, "bencher")
    folder.mkdir(parents=True, exist_ok=True)
    shutil.copy2(exe, folder / "Selk.exe")
    data = ("irc.nick.0 = 'bencher';\r\nirc.nick.1 = 'bencher';\r\noptions.reconnect = 'no';\r\n"
            "server.1 = 'localhost';\r\nserver.1.group = '0';\r\nserver.1.addr = 'localhost';\r\n"
            f"server.1.port = '{server.port}';\r\n")
    if pin:
        data += f"server.1.fingerprint = '{pin}';\r\n"
    (folder / "Data.dat").write_bytes(data.encode())
    client = subprocess.Popen(["wine", "Selk.exe", f"--url=ircs://localhost:{server.port}/bench"], cwd=folder,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        while not server.first_byte_after and time.monotonic() < deadline and not server.error:
            time.sleep(0.02)
        if not server.first_byte_after:
            return None
        return server.handshake_after[0], server.first_byte_after[0]
    finally:
        client.kill()
        client.wait(timeout=30)
        server.stop()


def main():
    exe, work = Path(sys.argv[1]), Path(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    pki = TestPki(work / "pki")
    chained = pki.leaf("chained", "localhost", "ca")
    pinned = pki.leaf("pinned", "localhost", "self")
    trust_ca(pki.ca)
    try:
        for name, leaf, pin in (("chain to a trusted CA", chained, ""),
                                ("pinned self-signed", pinned, pinned.fingerprint())):
            figures = []
            for i in range(runs):
                got = one_run(exe, work / f"run-{i}", leaf, pin)
                if got is None:
                    print(f"  {name}: run {i + 1} made no link")
                    continue
                figures.append(got)
                print(f"  {name}: run {i + 1}: handshake {got[0] * 1000:.0f} ms, first IRC byte {got[1] * 1000:.0f} ms")
            if figures:
                print(f"{name}: median of {len(figures)}: handshake "
                      f"{statistics.median(f[0] for f in figures) * 1000:.0f} ms, first IRC byte "
                      f"{statistics.median(f[1] for f in figures) * 1000:.0f} ms (goal: under 300 ms)")
    finally:
        distrust_ca(pki.ca)


if __name__ == "__main__":
    main()
