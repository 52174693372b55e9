#!/usr/bin/env python3
"""The flood server of ../shared/bench/floodserver.py behind TLS: accepts one TLS
client on 127.0.0.1:PORT, finds the process holding the client's end (for the
flood server's memory and CPU figures, which would otherwise be this process's),
starts the flood server for it and carries the bytes both ways until the flood
server ends. Prints the flood server's result line. Not a test.
    tls_flood_front.py PORT LINES CERT KEY [--server FLOODSERVER] [--ready-file F]
Every wait is bounded; the flood server is stopped by its PID."""

import argparse
import importlib.util
import os
import select
import socket
import ssl
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]


def load_floodserver(path):
    spec = importlib.util.spec_from_file_location("floodserver", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("port", type=int)
    ap.add_argument("lines", type=int)
    ap.add_argument("cert")
    ap.add_argument("key")
    ap.add_argument("--server", default=str(ROOT.parent / "shared" / "bench" / "floodserver.py"))
    ap.add_argument("--ready-file")
    ap.add_argument("--timeout", type=float, default=300.0)
    args = ap.parse_args()
    deadline = time.monotonic() + args.timeout
    flood = load_floodserver(args.server)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(args.cert, args.key)
    listener = socket.create_server(("127.0.0.1", args.port))
    listener.settimeout(args.timeout)
    if args.ready_file:
        Path(args.ready_file).write_text("%d\n" % os.getpid())
    raw, _ = listener.accept()
    raw.settimeout(30)
    tls = context.wrap_socket(raw, server_side=True)
    pid, _named = flood.find_peer_pid(tls)

    backend_port = args.port + 1
    ready = Path(str(args.ready_file or f"/tmp/tls-flood-{os.getpid()}") + ".backend")
    ready.unlink(missing_ok=True)
    server = subprocess.Popen([sys.executable, args.server, str(backend_port), str(args.lines), "300",
                               "--pid", str(pid) if pid else "none", "--ready-file", str(ready)],
                              stdout=subprocess.PIPE, text=True)
    try:
        while not ready.exists() and time.monotonic() < deadline:
            time.sleep(0.05)
        backend = socket.create_connection(("127.0.0.1", backend_port), timeout=30)
        tls.setblocking(False)
        backend.setblocking(False)
        to_client = b""
        to_server = b""
        while time.monotonic() < deadline:
            writers = ([tls] if to_client else []) + ([backend] if to_server else [])
            readable, writable, _ = select.select([tls, backend], writers, [], 0.5)
            if tls in readable or tls.pending():
                try:
                    data = tls.recv(65536)
                    if not data:
                        break
                    to_server += data
                except ssl.SSLWantReadError:
                    pass
            if backend in readable and len(to_client) < (1 << 20):
                data = backend.recv(65536)
                if not data:
                    break
                to_client += data
            if to_client and tls in writable:
                try:
                    sent = tls.send(to_client[:16384])
                    to_client = to_client[sent:]
                except (ssl.SSLWantWriteError, ssl.SSLWantReadError):
                    pass
            if to_server and backend in writable:
                sent = backend.send(to_server)
                to_server = to_server[sent:]
        out, _ = server.communicate(timeout=max(1.0, deadline - time.monotonic()))
        print(out.strip())
    finally:
        if server.poll() is None:
            server.kill()
            server.wait(timeout=10)
        ready.unlink(missing_ok=True)


if __name__ == "__main__":
    main()
