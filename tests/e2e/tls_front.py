"""A TLS front on 127.0.0.1 for a plain IRC server, and a test PKI made with the
openssl command line at test time (nothing of it is kept)."""

import re
import select
import socket
import ssl
import subprocess
import threading
from pathlib import Path

from irc_peer import free_port


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=60)


class TestPki:
    """A CA and a leaf for `name` that it signed, in folder."""

    def __init__(self, folder, name="localhost"):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        f = self.folder
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Selk Test CA", "-days", "2",
                "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
                "-keyout", "ca.key", "-out", "ca.crt", cwd=f)
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", f"/CN={name}", "-keyout", "leaf.key",
                "-out", "leaf.csr", cwd=f)
        (f / "leaf.ext").write_text(f"subjectAltName=DNS:{name}\nextendedKeyUsage=serverAuth\n"
                                    "basicConstraints=CA:FALSE\n")
        openssl("x509", "-req", "-in", "leaf.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial",
                "-days", "2", "-extfile", "leaf.ext", "-out", "leaf.crt", cwd=f)
        self.cert = f / "leaf.crt"
        self.key = f / "leaf.key"

    def fingerprint(self):
        out = subprocess.run(["openssl", "x509", "-in", str(self.cert), "-noout", "-fingerprint", "-sha256"],
                             check=True, capture_output=True, text=True, timeout=60).stdout
        return re.sub(r"[^0-9a-f]", "", out.split("=", 1)[1].lower())


class TlsFront:
    """Accepts TLS links on a port of its own and carries each to the plain server.
    `received` counts the application bytes clients sent through it."""

    def __init__(self, cert, key, backend_port):
        self.backend_port = backend_port
        self.port = free_port()
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.minimum_version = ssl.TLSVersion.TLSv1_2
        self.context.load_cert_chain(str(cert), str(key))
        self.received = 0
        self.handshakes = 0
        self.errors = []
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._listener = socket.create_server(("127.0.0.1", self.port))
        self._listener.settimeout(0.2)
        self._threads = [threading.Thread(target=self._accept, daemon=True)]
        self._threads[0].start()

    def _accept(self):
        while not self._stop.is_set():
            try:
                client, _ = self._listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            t = threading.Thread(target=self._carry, args=(client,), daemon=True)
            self._threads.append(t)
            t.start()

    def _carry(self, client):
        try:
            client.settimeout(15)
            tls = self.context.wrap_socket(client, server_side=True)
        except (OSError, ssl.SSLError) as e:
            with self._lock:
                self.errors.append(str(e))
            client.close()
            return
        with self._lock:
            self.handshakes += 1
        backend = socket.create_connection(("127.0.0.1", self.backend_port), timeout=15)
        tls.setblocking(False)
        backend.setblocking(False)
        try:
            while not self._stop.is_set():
                readable, _, _ = select.select([tls, backend], [], [], 0.2)
                if tls in readable or tls.pending():
                    try:
                        data = tls.recv(65536)
                    except ssl.SSLWantReadError:
                        data = None
                    if data == b"":
                        return
                    if data:
                        with self._lock:
                            self.received += len(data)
                        backend.sendall(data)
                if backend in readable:
                    data = backend.recv(65536)
                    if not data:
                        return
                    tls.setblocking(True)
                    tls.sendall(data)
                    tls.setblocking(False)
        except (OSError, ssl.SSLError):
            return
        finally:
            tls.close()
            backend.close()

    def stop(self):
        self._stop.set()
        self._listener.close()
        for t in self._threads:
            t.join(timeout=5)
