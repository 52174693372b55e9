"""TLS servers on 127.0.0.1 for the client's TLS links, and a test PKI made with the
openssl command line at test time (nothing of it is kept):

- TlsFront carries TLS links to a plain IRC server (ngircd);
- ScriptedTlsServer is the IRC server itself, on memory BIOs, so that it can hand
  its bytes out a few at a time and end a link with or without close_notify.

The test CA is trusted through the Wine prefix's user Root store (trust_ca), the
store the system's chain engine reads, so the program's own check runs as it would
for any trusted root."""

import base64
import hashlib
import os
import queue
import random
import re
import select
import socket
import ssl
import subprocess
import threading
import time
from pathlib import Path

from irc_peer import free_port

CA_CONFIG = """[ca]
default_ca = test
[test]
dir = {dir}
database = $dir/index.txt
new_certs_dir = $dir
serial = $dir/serial
default_md = sha256
policy = any
unique_subject = no
copy_extensions = none
[any]
commonName = supplied
"""


def openssl(*args, cwd):
    done = subprocess.run(["openssl", *args], cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"openssl {' '.join(args)}: {done.stderr.decode(errors='replace')}")


def pem_der(path):
    text = Path(path).read_text()
    body = text.split("-----BEGIN CERTIFICATE-----", 1)[1].split("-----END CERTIFICATE-----", 1)[0]
    return base64.b64decode("".join(body.split()))


def fingerprint(path):
    """SHA-256 of the first certificate in a PEM file, 64 lower-case hex digits."""
    return hashlib.sha256(pem_der(path)).hexdigest()


class Leaf:
    def __init__(self, cert, key, chain):
        self.cert, self.key, self.chain = cert, key, chain

    def fingerprint(self):
        return fingerprint(self.cert)


class TestPki:
    """A root CA, an intermediate it signed, and leaves made on demand in folder."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        f = self.folder
        ca_ext = "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n"
        (f / "ca.ext").write_text(ca_ext)
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Selk Test CA", "-days", "3",
                "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
                "-keyout", "ca.key", "-out", "ca.crt", cwd=f)
        self.ca = f / "ca.crt"
        self._sign("intermediate", "Selk Test Intermediate", "ca", f / "ca.ext")
        self.intermediate = f / "intermediate.crt"
        self._made = 0

    def _sign(self, label, subject, issuer, ext, dates=()):
        """label.key and label.crt for the subject, signed by issuer (ca or intermediate)."""
        f = self.folder
        db = f / f"db-{label}"
        db.mkdir(exist_ok=True)
        (db / "index.txt").write_text("")
        (db / "serial").write_text("%032x\n" % random.getrandbits(120))
        (db / "ca.cnf").write_text(CA_CONFIG.replace("{dir}", str(db)))
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", f"/CN={subject}", "-keyout", f"{label}.key",
                "-out", f"{label}.csr", cwd=f)
        openssl("ca", "-batch", "-notext", "-config", str(db / "ca.cnf"), "-cert", f"{issuer}.crt",
                "-keyfile", f"{issuer}.key", "-in", f"{label}.csr", "-out", f"{label}.crt", "-extfile", str(ext),
                *(dates or ("-days", "2")), cwd=f)

    def leaf(self, label, name="localhost", issuer="ca", expired="", send_intermediate=False):
        """A server certificate for name: issuer is "ca", "intermediate" or "self"
        (self-signed); chain is what the server sends (the leaf, and the
        intermediate when asked)."""
        f = self.folder
        if issuer == "self":
            openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", f"/CN={name}", "-days", "2",
                    "-addext", f"subjectAltName=DNS:{name}", "-addext", "extendedKeyUsage=serverAuth",
                    "-keyout", f"{label}.key", "-out", f"{label}.crt", cwd=f)
        else:
            ext = f / f"{label}.ext"
            ext.write_text(f"subjectAltName=DNS:{name}\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n")
            # expired: "past" (over years ago) or "future" (not valid yet).
            dates = {"past": ("-startdate", "200101000000Z", "-enddate", "210101000000Z"),
                     "future": ("-startdate", "20900101000000Z", "-enddate", "20910101000000Z")}.get(expired, ())
            self._sign(label, name, issuer, ext, dates)
        chain = f / f"{label}.chain.pem"
        text = (f / f"{label}.crt").read_text()
        if send_intermediate:
            text += self.intermediate.read_text()
        chain.write_text(text)
        return Leaf(f / f"{label}.crt", f / f"{label}.key", chain)


# --- the Wine prefix's user Root store ---------------------------------------

ROOT_KEY = r"HKCU\Software\Microsoft\SystemCertificates\Root\Certificates"


def _root_entry(ca_path):
    return ROOT_KEY + "\\" + hashlib.sha1(pem_der(ca_path)).hexdigest().upper()


def _wine_reg(*args):
    subprocess.run(["wine", "reg", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=60, env=os.environ)


def trust_ca(ca_path):
    """Adds the CA to the prefix's user Root store: its registry entry holds the
    certificate as a serialized element (property 32, the encoded certificate)
    under the certificate's SHA-1 in upper-case hex."""
    der = pem_der(ca_path)
    blob = (32).to_bytes(4, "little") + (1).to_bytes(4, "little") + len(der).to_bytes(4, "little") + der
    _wine_reg("add", _root_entry(ca_path), "/v", "Blob", "/t", "REG_BINARY", "/d", blob.hex(), "/f")


def distrust_ca(ca_path):
    _wine_reg("delete", _root_entry(ca_path), "/f")


def server_context(leaf, only_tls_1_1=False):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    if only_tls_1_1:
        # An old server: nothing newer, and the ciphers it had.
        import warnings
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            context.set_ciphers("DEFAULT:@SECLEVEL=0")
            context.minimum_version = context.maximum_version = ssl.TLSVersion.TLSv1_1
    else:
        context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(str(leaf.chain), str(leaf.key))
    return context


class TlsFront:
    """Accepts TLS links on a port of its own and carries each to the plain server.
    `received` counts the application bytes clients sent through it, `connections`
    the links accepted, `versions` the protocol each handshake agreed on."""

    def __init__(self, leaf, backend_port, only_tls_1_1=False):
        self.backend_port = backend_port
        self.port = free_port()
        self.context = server_context(leaf, only_tls_1_1)
        self.received = 0
        self.connections = 0
        self.handshakes = 0
        self.versions = []
        self.errors = []
        self.first_byte_after = []   # seconds from the accept to the first IRC byte
        self._links = []
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._listener = socket.create_server(("127.0.0.1", self.port))
        self._listener.settimeout(0.2)
        self._threads = [threading.Thread(target=self._accept, daemon=True)]
        self._threads[0].start()

    def use(self, leaf):
        """The certificate for the links accepted from now on."""
        self.context = server_context(leaf)

    def drop(self):
        """Ends every link carried now, as a server that went away."""
        with self._lock:
            links, self._links = self._links, []
        for s in links:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def _accept(self):
        while not self._stop.is_set():
            try:
                client, _ = self._listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            with self._lock:
                self.connections += 1
            t = threading.Thread(target=self._carry, args=(client, time.monotonic()), daemon=True)
            self._threads.append(t)
            t.start()

    def _carry(self, client, accepted):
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
            self.versions.append(tls.version())
            self._links.append(tls)
        backend = socket.create_connection(("127.0.0.1", self.backend_port), timeout=15)
        tls.setblocking(False)
        backend.setblocking(False)
        try:
            # Bounded by the stop, the peer's end or the server's.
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
                            if self.received == 0:
                                self.first_byte_after.append(time.monotonic() - accepted)
                            self.received += len(data)
                        backend.sendall(data)
                if backend in readable:
                    data = backend.recv(65536)
                    if not data:
                        return
                    tls.setblocking(True)
                    tls.sendall(data)
                    tls.setblocking(False)
        except (OSError, ssl.SSLError, ValueError):
            return
        finally:
            tls.close()
            backend.close()

    def stop(self):
        self._stop.set()
        self._listener.close()
        for t in self._threads:
            t.join(timeout=5)


class ScriptedTlsServer:
    """One client at a time over TLS, the IRC server played by the test: it welcomes
    the client once it sends NICK and sends what the test gives it. With dribble,
    every byte it writes (handshake and records) leaves 1 to 7 at a time, each piece
    on its own."""

    def __init__(self, leaf, nick, dribble=False, welcome=None):
        self.context = server_context(leaf)
        self.nick = nick
        self.dribble = dribble
        self.welcome = welcome or f":srv.test 001 {nick} :Welcome\r\n"
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.listener.settimeout(0.2)
        self.port = self.listener.getsockname()[1]
        self.connections = 0
        self.received = b""
        # Seconds from each accept to the end of the server's handshake, and to the
        # link's first IRC byte.
        self.handshake_after = []
        self.first_byte_after = []
        self.error = None
        self.registered = threading.Event()
        self.ended = threading.Event()   # the current link is over
        self._lock = threading.Lock()
        self._orders = queue.Queue()
        self._stop = threading.Event()
        self._random = random.Random(7)
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    # --- what the test asks -------------------------------------------------
    def send(self, text):
        self._orders.put(("data", text.encode()))

    def close_link(self, notify):
        """Ends the link: with close_notify first, or by only closing the socket."""
        self._orders.put(("close", notify))

    def lines(self):
        with self._lock:
            return self.received.decode("utf-8", errors="replace").split("\r\n")

    def wait_for(self, line, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if line in self.lines():
                return
            if self.error:
                raise AssertionError(f"the TLS server failed: {self.error}")
            time.sleep(0.05)
        raise AssertionError(f"the client did not send {line!r}")

    def stop(self):
        self._stop.set()
        self.listener.close()
        self.thread.join(timeout=10)

    # --- the server's side --------------------------------------------------
    def _serve(self):
        while not self._stop.is_set():
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            self.connections += 1
            self.ended.clear()
            try:
                self._link(client, time.monotonic())
            except (OSError, ssl.SSLError) as e:
                self.error = str(e)
            finally:
                client.close()
                self.ended.set()

    def _out(self, sock, bio):
        data = bio.read()
        if not self.dribble:
            sock.sendall(data)
            return
        at = 0
        while at < len(data):
            n = self._random.randint(1, 7)
            sock.sendall(data[at:at + n])
            at += n
            # Each piece its own segment, and its own read at the client.
            time.sleep(0.001)

    def _link(self, sock, accepted):
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        sock.settimeout(30)
        incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
        tls = self.context.wrap_bio(incoming, outgoing, server_side=True)
        for _ in range(1000):
            try:
                tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                self._out(sock, outgoing)
                data = sock.recv(65536)
                if not data:
                    return
                incoming.write(data)
        else:
            return
        self.handshake_after.append(time.monotonic() - accepted)
        self._out(sock, outgoing)
        sock.setblocking(False)
        first = True
        # Bounded by the stop, the client's end, or the test's close.
        while not self._stop.is_set():
            try:
                order = self._orders.get_nowait()
            except queue.Empty:
                order = None
            if order:
                kind, value = order
                if kind == "data":
                    tls.write(value)
                    sock.settimeout(30)
                    self._out(sock, outgoing)
                    sock.setblocking(False)
                else:
                    if value:
                        try:
                            tls.unwrap()
                        except ssl.SSLWantReadError:
                            pass
                        sock.settimeout(30)
                        self._out(sock, outgoing)
                    return
                continue
            if not select.select([sock], [], [], 0.05)[0]:
                continue
            try:
                data = sock.recv(65536)
            except BlockingIOError:
                continue
            if not data:
                return
            incoming.write(data)
            while True:
                try:
                    plain = tls.read(65536)
                except ssl.SSLWantReadError:
                    break
                except ssl.SSLZeroReturnError:
                    return
                if not plain:
                    break
                if first:
                    self.first_byte_after.append(time.monotonic() - accepted)
                    first = False
                with self._lock:
                    self.received += plain
                    welcome = b"NICK" in self.received and not self.registered.is_set()
                if welcome:
                    self.registered.set()
                    tls.write(self.welcome.encode())
                    sock.settimeout(30)
                    self._out(sock, outgoing)
                    sock.setblocking(False)
                # Answers PINGs so that the client's own timer never ends the link.
                for line in plain.split(b"\r\n"):
                    if line.startswith(b"PING "):
                        tls.write(b":srv.test PONG srv.test " + line[5:] + b"\r\n")
                        sock.settimeout(30)
                        self._out(sock, outgoing)
                        sock.setblocking(False)
