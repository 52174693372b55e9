"""A scripted IRC server on 127.0.0.1 for capability negotiation and SASL, over
plain TCP or TLS (Python's ssl), one client at a time.

    server = SaslServer(account="selkacct", password="hunter2")   # PLAIN offered
    ...                                                             # the client connects
    server.wait_for(r"^JOIN #room")
    server.stop()

What it does with a client, line by line:
  CAP LS 302      the capabilities in two lines (the first ends in " * :"), with values;
                  sasl=<mechanisms> among them unless offer is None
  CAP REQ :list   ACK when it offers every capability of the list, else NAK
  AUTHENTICATE M  "AUTHENTICATE +" for a mechanism it offers, 908 + 904 for any other
  AUTHENTICATE x  the payload, pieces of 400 up to a shorter one or "+"; PLAIN is
                  checked against account and password, EXTERNAL against the client
                  certificate's common name; 900 + 903 or 904
                  SCRAM-SHA-256 (RFC 5802/7677, on hashlib and hmac): the salted
                  password made here, the client's proof checked, the server's
                  signature sent (a wrong one with bad_signature), then 900 + 903
                  once the client answers "+"
                  ECDSA-NIST256P-CHALLENGE: the account, then 32 random bytes whose
                  signature is checked with ecdsa_public_key (a PEM file) by
                  python3-cryptography
  AUTHENTICATE *  906
  CAP END, NICK, USER   registration (001 ... 376) once NICK and USER are in and no
                  negotiation is open
  JOIN #c         the JOIN echoed, PING answered, QUIT ends the link
With ignore_cap the server answers CAP as an old server does (421) and registers
at NICK and USER. With list_mechanisms=False "sasl" is listed without a value; sts
adds "sts=<value>" to the list. `later` changes the options from the second link on, and drop()
ends a link from the server's side.

Every line received is kept with the number of the link it came on
(`links` counts the connections accepted); waits are polls with deadlines. The
listener and every link are closed by stop().
"""

import base64
import hashlib
import hmac
import os
import re
import socket
import ssl
import subprocess
import threading
import time
from pathlib import Path

from irc_peer import free_port

NAME = "irc.sasl.test"


class SaslServer:
    def __init__(self, account="", password="", offer=("PLAIN", "EXTERNAL"), ignore_cap=False, tls=None,
                 certificate_name=None, later=None, list_mechanisms=True, sts=None, bad_signature=False,
                 ecdsa_public_key=None):
        """tls: an ssl.SSLContext for the server side, None for plain TCP.
        certificate_name: the common name EXTERNAL accepts.
        later: options ({"password": ..., "offer": ..., "ignore_cap": ...}) that hold
        from the second link on, for a server that changes while the client is away."""
        self._first = {"account": account, "password": password, "offer": offer, "ignore_cap": ignore_cap,
                       "certificate_name": certificate_name, "list_mechanisms": list_mechanisms, "sts": sts,
                       "bad_signature": bad_signature, "ecdsa_public_key": ecdsa_public_key}
        self._later = dict(self._first, **(later or {}))
        self.tls = tls
        self.port = free_port()
        self.lines = []          # (link number, line) in the order received
        self.links = 0
        self.payloads = []       # the decoded AUTHENTICATE payloads
        self.peer_names = []     # the client certificate's common name on each TLS link (None: no certificate)
        self.errors = []         # TLS handshakes that failed
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._socks = {}   # link number: socket
        self._listener = socket.create_server(("127.0.0.1", self.port))
        self._listener.settimeout(0.2)
        self._threads = [threading.Thread(target=self._accept, daemon=True)]
        self._threads[0].start()

    # --- what the tests read ------------------------------------------------

    def wait_for(self, pattern, timeout=30.0, link=None):
        """The first received line matching pattern (on the given link, if any)."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            with self._lock:
                for number, line in self.lines:
                    if (link is None or number == link) and regex.search(line):
                        return line
                if time.monotonic() > deadline:
                    seen = "\n".join(f"{n}: {text}" for n, text in self.lines[-20:])
                    raise AssertionError(f"the server saw no line matching {pattern!r} within {timeout} s; "
                                         f"last:\n{seen}")
            time.sleep(0.05)

    def received(self, link=1):
        with self._lock:
            return [line for number, line in self.lines if number == link]

    def drop(self, link):
        """Ends the link from the server's side, as a lost connection does."""
        with self._lock:
            sock = self._socks.get(link)
        if sock:
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    # --- the server ---------------------------------------------------------

    def stop(self):
        self._stop.set()
        self._listener.close()
        with self._lock:
            socks = list(self._socks.values())
        for sock in socks:
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        for t in self._threads:
            t.join(timeout=5)

    def _accept(self):
        while not self._stop.is_set():
            try:
                client, _ = self._listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            with self._lock:
                self.links += 1
                number = self.links
            t = threading.Thread(target=self._serve, args=(client, number), daemon=True)
            self._threads.append(t)
            t.start()

    def _serve(self, sock, number):
        sock.settimeout(15)
        peer_name = None
        if self.tls:
            try:
                sock = self.tls.wrap_socket(sock, server_side=True)
            except (OSError, ssl.SSLError) as e:
                with self._lock:
                    self.errors.append(str(e))
                sock.close()
                return
            cert = sock.getpeercert()
            if cert:
                peer_name = dict(item[0] for item in cert.get("subject", ())).get("commonName")
            with self._lock:
                self.peer_names.append(peer_name)
        with self._lock:
            self._socks[number] = sock
        # Within a link: one negotiation, one registration.
        state = {"options": self._first if number == 1 else self._later, "nick": None, "user": False, "negotiating": False, "registered": False, "mechanism": None,
                 "payload": ""}

        def send(text):
            sock.sendall(text.encode("utf-8") + b"\r\n")

        buffer = b""
        try:
            while not self._stop.is_set():
                try:
                    data = sock.recv(4096)
                except socket.timeout:
                    continue
                if not data:
                    return
                buffer += data
                # A runaway client cannot make the server hold more than a few lines.
                if len(buffer) > 65536:
                    return
                while b"\n" in buffer:
                    raw, buffer = buffer.split(b"\n", 1)
                    line = raw.rstrip(b"\r").decode("utf-8", errors="replace")
                    with self._lock:
                        self.lines.append((number, line))
                    if not self._answer(line, state, send, peer_name):
                        return
        except (OSError, ssl.SSLError):
            return
        finally:
            try:
                sock.close()
            except OSError:
                pass

    def _answer(self, line, state, send, peer_name):
        """Answers one line; False ends the link."""
        words = line.split(" ")
        command = words[0].upper()
        nick = state["nick"] or "*"
        offer = state["options"]["offer"]
        if command == "CAP":
            if state["options"]["ignore_cap"]:
                send(f":{NAME} 421 {nick} CAP :Unknown command")
                return True
            sub = words[1].upper() if len(words) > 1 else ""
            if sub == "LS":
                state["negotiating"] = True
                caps = "multi-prefix server-time"
                if offer is not None:
                    caps += " sasl=" + ",".join(offer) if state["options"]["list_mechanisms"] else " sasl"
                if state["options"]["sts"]:
                    caps += " sts=" + state["options"]["sts"]
                send(f":{NAME} CAP {nick} LS * :{caps}")
                send(f":{NAME} CAP {nick} LS :away-notify draft/example=a,b,c")
            elif sub == "REQ":
                wanted = line.split(":", 1)[1] if ":" in line else ""
                # The set as a whole: acknowledged when the server offers every name.
                offered = {"multi-prefix", "server-time", "away-notify"} | ({"sasl"} if offer is not None else set())
                if wanted.split() and set(wanted.split()) <= offered:
                    send(f":{NAME} CAP {nick} ACK :{wanted}")
                else:
                    send(f":{NAME} CAP {nick} NAK :{wanted}")
            elif sub == "END":
                state["negotiating"] = False
        elif command == "AUTHENTICATE":
            arg = words[1] if len(words) > 1 else ""
            if state["mechanism"] is None:
                if arg.upper() in MECHANISMS and offer and arg.upper() in offer:
                    state["mechanism"] = arg.upper()
                    state["step"] = 0
                    # The "+" in its trailing form: the client must take either.
                    send("AUTHENTICATE :+" if state["mechanism"] == "EXTERNAL" else "AUTHENTICATE +")
                else:
                    send(f":{NAME} 908 {nick} {','.join(offer or ())} :are available SASL mechanisms")
                    send(f":{NAME} 904 {nick} :SASL authentication failed")
            elif arg == "*":
                state["mechanism"], state["payload"] = None, ""
                send(f":{NAME} 906 {nick} :SASL authentication aborted")
            else:
                if arg != "+":
                    state["payload"] += arg
                if arg == "+" or len(arg) < 400:
                    if state["mechanism"] in ("PLAIN", "EXTERNAL"):
                        self._judge(state, send, peer_name)
                    else:
                        self._exchange(state, send)
        elif command == "NICK" and len(words) > 1:
            state["nick"] = words[1].lstrip(":")
        elif command == "USER":
            state["user"] = True
        elif command == "PING":
            send(f":{NAME} PONG {NAME} :{words[1].lstrip(':') if len(words) > 1 else ''}")
        elif command == "JOIN" and state["registered"] and len(words) > 1:
            for channel in words[1].split(","):
                send(f":{nick}!user@127.0.0.1 JOIN :{channel}")
                send(f":{NAME} 353 {nick} = {channel} :{nick}")
                send(f":{NAME} 366 {nick} {channel} :End of NAMES list")
        elif command == "QUIT":
            send(f"ERROR :Closing link ({nick}) [Quit]")
            return False
        if not state["registered"] and state["nick"] and state["user"] and not state["negotiating"]:
            state["registered"] = True
            nick = state["nick"]
            send(f":{NAME} 001 {nick} :Welcome to the SASL test network {nick}")
            send(f":{NAME} 002 {nick} :Your host is {NAME}")
            send(f":{NAME} 003 {nick} :This server was created today")
            send(f":{NAME} 004 {nick} {NAME} test-1 i ntk")
            send(f":{NAME} 376 {nick} :End of MOTD command")
        return True

    def _take_payload(self, state):
        """The client's payload collected so far, decoded (None when it is not
        base64) and kept in payloads."""
        encoded, state["payload"] = state["payload"], ""
        try:
            payload = base64.b64decode(encoded, validate=True) if encoded else b""
        except ValueError:
            payload = None
        with self._lock:
            self.payloads.append(payload)
        return payload

    def _judge(self, state, send, peer_name):
        nick = state["nick"] or "*"
        account, password = state["options"]["account"], state["options"]["password"]
        mechanism = state["mechanism"]
        state["mechanism"] = None
        payload = self._take_payload(state)
        if mechanism == "PLAIN":
            expected = {b"\0".join([identity, account.encode(), password.encode()])
                        for identity in (b"", account.encode())}
            ok = payload in expected
        else:
            # The identity comes from the certificate; an empty payload asks for it.
            ok = payload == b"" and peer_name is not None and peer_name == state["options"]["certificate_name"]
        if ok:
            account = account or peer_name
            send(f":{NAME} 900 {nick} {nick}!user@127.0.0.1 {account} :You are now logged in as {account}")
            send(f":{NAME} 903 {nick} :SASL authentication successful")
        else:
            send(f":{NAME} 904 {nick} :SASL authentication failed")


    # --- SCRAM-SHA-256 and ECDSA-NIST256P-CHALLENGE, one payload at a time --------

    def _exchange(self, state, send):
        nick = state["nick"] or "*"
        options = state["options"]
        payload = self._take_payload(state)
        step = state["step"]
        state["step"] += 1

        def refuse():
            state["mechanism"] = None
            send(f":{NAME} 904 {nick} :SASL authentication failed")

        def succeed():
            state["mechanism"] = None
            account = options["account"]
            send(f":{NAME} 900 {nick} {nick}!user@127.0.0.1 {account} :You are now logged in as {account}")
            send(f":{NAME} 903 {nick} :SASL authentication successful")

        if payload is None:
            return refuse()
        if state["mechanism"] == "SCRAM-SHA-256":
            if step == 0:
                header, _, bare = payload.decode(errors="replace").partition(",,")
                fields = dict(part.split("=", 1) for part in bare.split(",") if "=" in part)
                if header != "n" or fields.get("n") != options["account"] or not fields.get("r"):
                    return refuse()
                salt = os.urandom(16)
                nonce = fields["r"] + base64.b64encode(os.urandom(18)).decode()
                first = f"r={nonce},s={base64.b64encode(salt).decode()},i=4096"
                state["scram"] = {"bare": bare, "first": first, "nonce": nonce, "salt": salt}
                return send_payload(send, first.encode())
            if step == 1:
                scram = state["scram"]
                final = payload.decode(errors="replace")
                without_proof, _, proof = final.rpartition(",p=")
                salted = hashlib.pbkdf2_hmac("sha256", options["password"].encode(), scram["salt"], 4096)
                client_key = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
                stored_key = hashlib.sha256(client_key).digest()
                auth = f"{scram['bare']},{scram['first']},{without_proof}".encode()
                expected = bytes(a ^ b for a, b in zip(client_key, hmac.new(stored_key, auth, hashlib.sha256).digest()))
                if without_proof != f"c=biws,r={scram['nonce']}" or base64.b64encode(expected).decode() != proof:
                    return refuse()
                server_key = hmac.new(salted, b"Server Key", hashlib.sha256).digest()
                signature = hmac.new(server_key, auth, hashlib.sha256).digest()
                if options["bad_signature"]:
                    signature = bytes(32)
                return send_payload(send, b"v=" + base64.b64encode(signature))
            # The client took the signature: its "+" ends the exchange.
            return succeed() if payload == b"" else refuse()
        # ECDSA-NIST256P-CHALLENGE
        if step == 0:
            if payload.decode(errors="replace") != options["account"]:
                return refuse()
            state["challenge"] = os.urandom(32)
            return send_payload(send, state["challenge"])
        from cryptography.exceptions import InvalidSignature
        from cryptography.hazmat.primitives import hashes, serialization
        from cryptography.hazmat.primitives.asymmetric import ec, utils
        with open(options["ecdsa_public_key"], "rb") as f:
            public = serialization.load_pem_public_key(f.read())
        try:
            public.verify(payload, state["challenge"], ec.ECDSA(utils.Prehashed(hashes.SHA256())))
        except InvalidSignature:
            return refuse()
        succeed()


MECHANISMS = ("PLAIN", "EXTERNAL", "SCRAM-SHA-256", "ECDSA-NIST256P-CHALLENGE")


def send_payload(send, payload):
    """A server payload as AUTHENTICATE lines: base64 in pieces of 400, "+" after a
    last piece of exactly 400."""
    encoded = base64.b64encode(payload).decode()
    pieces = [encoded[i:i + 400] for i in range(0, len(encoded), 400)]
    if not pieces or len(pieces[-1]) == 400:
        pieces.append("+")
    for piece in pieces:
        send("AUTHENTICATE " + piece)


def imported_whole_by_wine(key_file):
    """Whether Wine 8's PKCS #12 import carries the RSA key over whole.

    It copies each private number into the key blob only at its full length
    (the private exponent as long as the modulus, the CRT numbers half as long)
    and stops at the first shorter one, leaving the rest of the blob unset: the
    security package then fails to sign the handshake ("Public key signing has
    failed") and the server sees nothing. About one key in sixteen openssl makes
    has such a number, most often the private exponent (openssl reduces it modulo
    lcm(p-1, q-1))."""
    from cryptography.hazmat.primitives import serialization
    key = serialization.load_pem_private_key(Path(key_file).read_bytes(), None)
    bits = key.key_size
    numbers = key.private_numbers()
    # Wine accepts a number of n bytes or n + 1 with a leading zero byte, and
    # gnutls writes a number of b bits in b // 8 + 1 bytes.
    return (numbers.d.bit_length() // 8 + 1 >= bits // 8 and
            all(n.bit_length() // 8 + 1 >= bits // 16 for n in (numbers.dmp1, numbers.dmq1, numbers.iqmp)))


def client_key(folder, openssl, name):
    """<name>.key: a new 2048-bit RSA key the program can sign with under Wine."""
    for _ in range(64):
        openssl("genrsa", "-out", f"{name}.key", "2048", cwd=folder)
        if imported_whole_by_wine(folder / f"{name}.key"):
            return
    raise AssertionError("64 keys in a row had a private number shorter than Wine's import takes")


def client_pki(folder, openssl, names=("selk-user", "stranger")):
    """A client CA and, for each name, a client certificate it signed as a PKCS #12
    file <name>.pfx (password "pfx-pass"), made with the openssl command line.
    Returns the CA's file."""
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Selk Client CA", "-days", "2",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign",
            "-keyout", "clientca.key", "-out", "clientca.crt", cwd=folder)
    (folder / "client.ext").write_text("extendedKeyUsage=clientAuth\nbasicConstraints=CA:FALSE\n")
    for name in names:
        client_key(folder, openssl, name)
        openssl("req", "-new", "-key", f"{name}.key", "-subj", f"/CN={name}", "-out", f"{name}.csr", cwd=folder)
        openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "clientca.crt", "-CAkey", "clientca.key",
                "-CAcreateserial", "-days", "2", "-extfile", "client.ext", "-out", f"{name}.crt", cwd=folder)
        openssl("pkcs12", "-export", "-inkey", f"{name}.key", "-in", f"{name}.crt", "-out", f"{name}.pfx",
                "-passout", "pass:pfx-pass", cwd=folder)
    return folder / "clientca.crt"


def tls_context(pki, client_ca=None):
    """The server side of TLS with a test PKI leaf; with client_ca, a client
    certificate that CA signed is required."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(str(pki.cert), str(pki.key))
    if client_ca:
        context.verify_mode = ssl.CERT_REQUIRED
        context.load_verify_locations(str(client_ca))
    return context


def forget_user_certificate(thumbprint):
    """Takes a certificate stored for good back out of the prefix's personal store
    (its registry entry, under its SHA-1 in upper-case hex), so that no later test
    finds it there."""
    key = r"HKCU\Software\Microsoft\SystemCertificates\MY\Certificates" + "\\" + thumbprint.upper()
    subprocess.run(["wine", "reg", "delete", key, "/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=60, env=os.environ)


class ServedTest:
    """A test base's half that starts scripted servers and stops them all at the
    end: mixed in before SelkTest."""

    def setUp(self):
        super().setUp()
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        super().tearDown()

    def serve(self, **options):
        server = SaslServer(**options)
        self.servers.append(server)
        return server
