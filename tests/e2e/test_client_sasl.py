"""Identifying with SASL against a scripted server (tests/e2e/sasl_server.py).

PLAIN over plain TCP: the capability list in two lines with values, the account
and password checked by the server, CAP END before the welcome, the channel
joined; the password stored protected and read back from the file at the next
start. A refusal (904) and a server that does not offer SASL end the link with
the reason in the status window and no reconnect although reconnecting is on.
A server entry without SASL sends no CAP and registers as it always did.

EXTERNAL over TLS: the server requires a client certificate signed by a CA made
with openssl at test time and logs in only the right one; the client takes it
from a PKCS #12 file beside the program, or from the user's personal store by its
thumbprint. Another certificate is refused by SASL, and a certificate that cannot
be had (a missing file, a wrong password, none named) ends the link before any
handshake. A server that asks for a certificate but lets a client without one stay
gets PLAIN over TLS from a client that has none.
"""

import base64
import shutil
import ssl
import subprocess
import time

import selk_e2e
from sasl_server import ServedTest, client_pki, forget_user_certificate, tls_context
from selk_e2e import SelkTest, poll
from tls_front import TestPki, openssl

NICK = "selk"
ACCOUNT = "selkacct"
PASSWORD = "hunter2-Zq9"
SERVER_PASSWORD = "gate-Kx4"
PFX_PASSWORD = "pfx-pass"
WAIT = 30.0
# The first reconnect comes ten seconds (and at most a tenth more) after the loss;
# the next, after a registration shorter than a minute, twice as long.
COMEBACK = 40.0
NO_COMEBACK = 26.0


def config(port, reconnect="yes", **entry):
    """Data.dat with server.1 at localhost:port; entry holds more server.1.<key> values."""
    text = ("irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\noptions.charset = 'utf-8';\r\n"
            f"options.reconnect = '{reconnect}';\r\nirc.channel.0 = '';\r\n"
            "server.1 = 'sasl';\r\nserver.1.group = '0';\r\nserver.1.addr = 'localhost';\r\n"
            f"server.1.port = '{port}';\r\n")
    for key, value in entry.items():
        text += f"server.1.{key.replace('_', '.')} = '{value}';\r\n"
    return text.encode()


def status_shows(run, text):
    return run.probe("pane-count", text)[1] == "1"


def joined(server, run, link=None):
    """Waits for the client's JOIN; when it does not come, the failure tells what the
    client's windows said (a failed handshake says nothing to the server)."""
    try:
        server.wait_for(r"^JOIN #room", WAIT, link=link)
    except AssertionError as error:
        raise AssertionError(f"{error}\nthe client's windows:\n{run.probe('pane-text')[1]}") from None


class ClientSasl(ServedTest, SelkTest):
    # --- PLAIN ----------------------------------------------------------------

    def test_plain_logs_in_before_registering_and_the_password_stays_protected(self):
        folder = self.folder("plain")
        server = self.serve(account=ACCOUNT, password=PASSWORD)
        (folder / "Data.dat").write_bytes(config(server.port, pwd=SERVER_PASSWORD, sasl="plain",
                                                 sasl_user=ACCOUNT, sasl_pass=PASSWORD))
        run = self.start(folder, f"--url=irc://localhost:{server.port}/room")
        run.wait_window()
        server.wait_for(r"^JOIN #room", WAIT)
        expected = f"{ACCOUNT}\0{ACCOUNT}\0{PASSWORD}".encode()
        self.assertEqual(server.payloads, [expected])

        lines = server.received(1)
        commands = [line.split(" ")[0] for line in lines]
        # Capabilities are asked first, before the password and the names.
        self.assertEqual(lines[0], "CAP LS 302")
        for word in ("PASS", "NICK", "USER"):
            self.assertGreater(commands.index(word), 0, word)
        self.assertEqual(lines[commands.index("PASS")], f"PASS {SERVER_PASSWORD}")
        order = ["CAP REQ :multi-prefix server-time away-notify sasl", "AUTHENTICATE PLAIN",
                 "AUTHENTICATE " + base64.b64encode(expected).decode(), "CAP END", "JOIN #room"]
        self.assertEqual([line for line in lines if line in order], order)
        poll("the login was not shown", lambda: status_shows(run, f"You are now logged in as {ACCOUNT}"))
        self.assertEqual(run.close(), 0)

        # Saved: both passwords protected, neither anywhere in the clear.
        data = (folder / "Data.dat").read_bytes()
        entries = selk_e2e.parse_config(data)
        for key in ("server.1.sasl.pass", "server.1.pwd"):
            self.assertTrue(entries[key].startswith("protected:"), entries[key])
        for secret in (PASSWORD, SERVER_PASSWORD):
            self.assertNotIn(secret.encode(), data)
            self.assertNotIn(base64.b64encode(secret.encode()), data)

        # The next start reads the protected password back: the server takes it again.
        again = self.start(folder, f"--url=irc://localhost:{server.port}/room")
        again.wait_window()
        server.wait_for(r"^JOIN #room", WAIT, link=2)
        self.assertEqual(server.payloads, [expected, expected])
        self.assertEqual(again.close(), 0)

    def test_a_refused_login_ends_the_link_for_good(self):
        # Logged in once, so that a lost link is come back to; the password changed
        # on the server meanwhile.
        folder = self.folder("refused")
        server = self.serve(account=ACCOUNT, password=PASSWORD, later={"password": "changed"})
        (folder / "Data.dat").write_bytes(config(server.port, sasl="plain", sasl_user=ACCOUNT, sasl_pass=PASSWORD))
        run = self.start(folder, f"--url=irc://localhost:{server.port}/room")
        run.wait_window()
        server.wait_for(r"^JOIN #room", WAIT, link=1)
        server.drop(1)
        server.wait_for(r"^AUTHENTICATE PLAIN", COMEBACK, link=2)
        poll("the refusal was not shown",
             lambda: status_shows(run, "сервер отклонил вход: SASL authentication failed"), WAIT)
        server.wait_for(r"^QUIT", WAIT, link=2)
        self.assertTrue(status_shows(run, "повторного подключения не будет"))
        time.sleep(NO_COMEBACK)
        self.assertEqual(server.links, 2, "the client connected again after a refused login")
        self.assertNotIn("CAP END", server.received(2))
        self.assertEqual(run.close(), 0)

    def test_sasl_not_offered_is_refused_without_reconnect_and_no_sasl_registers_as_before(self):
        # Each client is registered once and its link then lost, so that it would come
        # back; the server it comes back to has changed. All at once, each against a
        # server of its own: the waits for a reconnect that must not come overlap.
        sasl = {"sasl": "plain", "sasl_user": ACCOUNT, "sasl_pass": PASSWORD}
        not_offered = "сервер не предлагает вход через SASL (PLAIN)"
        cases = {
            # name: (server options, server.1 entry, what the status window shows after the loss)
            "ignores_cap": ({"later": {"ignore_cap": True}}, sasl, not_offered),
            "no_sasl_listed": ({"later": {"offer": None}}, sasl, not_offered),
            # The server's list and the chosen mechanism are named; sasl is not asked for.
            "other_mechanism": ({"later": {"offer": ("EXTERNAL",)}}, sasl, "сервер предлагает EXTERNAL, но не PLAIN"),
            # Without SASL set up the server's 421 for CAP is all, and the lost link is come back to.
            "not_set_up": ({"ignore_cap": True}, {}, None),
        }
        runs = {}
        for name, (options, entry, _) in cases.items():
            folder = self.folder(name)
            server = self.serve(account=ACCOUNT, password=PASSWORD, **options)
            (folder / "Data.dat").write_bytes(config(server.port, **entry))
            runs[name] = (self.start(folder, f"--url=irc://localhost:{server.port}/room"), server)
        for name, (run, server) in runs.items():
            run.wait_window()
            server.wait_for(r"^JOIN #room", WAIT, link=1)
            server.drop(1)
        for name, (_, entry, shown) in cases.items():
            run, server = runs[name]
            with self.subTest(name):
                if shown is None:
                    server.wait_for(r"^JOIN #room", COMEBACK, link=2)
                    for link in (1, 2):
                        self.assertEqual([line for line in server.received(link) if line.startswith("CAP")],
                                         ["CAP LS 302"])
                else:
                    server.wait_for(r"^CAP LS 302", COMEBACK, link=2)
                    poll(f"{name}: the reason was not shown", lambda: status_shows(run, shown), WAIT)
                    server.wait_for(r"^QUIT", WAIT, link=2)
        time.sleep(NO_COMEBACK)
        for name, (_, entry, shown) in cases.items():
            run, server = runs[name]
            with self.subTest(name):
                self.assertEqual(server.links, 2, f"{name}: links")
                if shown is not None:
                    self.assertEqual(server.received(2)[0], "CAP LS 302")
                    self.assertFalse([line for line in server.received(2) if line.startswith(("AUTHENTICATE", "JOIN"))])
                self.assertEqual(run.close(), 0)

    # --- EXTERNAL ---------------------------------------------------------------

    def external(self, name, pfx=None, **entry):
        """A TLS server requiring a client certificate of the test CA, and a client
        with server.1.sasl = external (and the given PKCS #12 file copied beside it)."""
        folder = self.folder(name)
        pki = TestPki(folder / "pki").leaf("server")
        client_ca = client_pki(folder / "pki", openssl)
        server = self.serve(tls=tls_context(pki, client_ca), certificate_name="selk-user")
        if pfx:
            shutil.copy2(folder / "pki" / pfx, folder / pfx)
        (folder / "Data.dat").write_bytes(config(server.port, sasl="external", fingerprint=pki.fingerprint(),
                                                 **entry))
        run = self.start(folder, f"--url=ircs://localhost:{server.port}/room")
        run.wait_window()
        return folder, server, run

    def test_external_logs_in_with_the_certificate_from_a_pfx_file(self):
        folder, server, run = self.external("external", "selk-user.pfx", cert="selk-user.pfx",
                                            cert_pass=PFX_PASSWORD)
        joined(server, run)
        self.assertEqual(server.peer_names, ["selk-user"])
        lines = server.received(1)
        self.assertEqual(lines[0], "CAP LS 302")
        order = ["CAP REQ :multi-prefix server-time away-notify sasl", "AUTHENTICATE EXTERNAL", "AUTHENTICATE +",
                 "CAP END", "JOIN #room"]
        self.assertEqual([line for line in lines if line in order], order)
        self.assertEqual(server.payloads, [b""])
        self.assertEqual(run.close(), 0)
        data = (folder / "Data.dat").read_bytes()
        self.assertTrue(selk_e2e.parse_config(data)["server.1.cert.pass"].startswith("protected:"))
        self.assertNotIn(PFX_PASSWORD.encode(), data)

    def test_external_logs_in_with_the_certificate_from_the_personal_store(self):
        folder = self.folder("store")
        pki = TestPki(folder / "pki").leaf("server")
        client_ca = client_pki(folder / "pki", openssl)
        status, out = selk_e2e.probe("store-certificate", "*", selk_e2e.windows_path(folder / "pki" / "selk-user.pfx"),
                                     PFX_PASSWORD)
        self.assertEqual(status, 0, out)
        self.addCleanup(forget_user_certificate, out)
        # Named as openssl writes the thumbprint: colons between the byte pairs.
        sha1 = subprocess.run(["openssl", "x509", "-in", str(folder / "pki" / "selk-user.crt"), "-noout",
                               "-fingerprint", "-sha1"], check=True, capture_output=True, text=True,
                              timeout=60).stdout.strip().split("=", 1)[1]
        self.assertEqual(sha1.replace(":", ""), out)
        server = self.serve(tls=tls_context(pki, client_ca), certificate_name="selk-user")
        (folder / "Data.dat").write_bytes(config(server.port, sasl="external", fingerprint=pki.fingerprint(),
                                                 cert=sha1))
        run = self.start(folder, f"--url=ircs://localhost:{server.port}/room")
        run.wait_window()
        joined(server, run)
        self.assertEqual(server.peer_names, ["selk-user"])
        self.assertEqual(server.payloads, [b""])
        self.assertEqual(run.close(), 0)

    def test_plain_over_tls_goes_on_without_a_certificate_the_server_would_take(self):
        # The server asks for a client certificate but lets a client without one stay.
        folder = self.folder("plain_tls")
        pki = TestPki(folder / "pki").leaf("server")
        client_ca = client_pki(folder / "pki", openssl, names=())
        context = tls_context(pki, client_ca)
        context.verify_mode = ssl.CERT_OPTIONAL
        server = self.serve(account=ACCOUNT, password=PASSWORD, tls=context)
        (folder / "Data.dat").write_bytes(config(server.port, sasl="plain", sasl_user=ACCOUNT, sasl_pass=PASSWORD,
                                                 fingerprint=pki.fingerprint()))
        run = self.start(folder, f"--url=ircs://localhost:{server.port}/room")
        run.wait_window()
        joined(server, run)
        self.assertEqual(server.peer_names, [None])
        self.assertEqual(server.payloads, [f"{ACCOUNT}\0{ACCOUNT}\0{PASSWORD}".encode()])
        self.assertEqual(run.close(), 0)

    def test_external_with_another_certificate_is_refused_for_good(self):
        _, server, run = self.external("stranger", "stranger.pfx", cert="stranger.pfx", cert_pass=PFX_PASSWORD)
        poll("the refusal was not shown",
             lambda: status_shows(run, "сервер отклонил вход: SASL authentication failed"), WAIT)
        self.assertEqual(server.peer_names, ["stranger"])
        time.sleep(NO_COMEBACK)
        self.assertEqual(server.links, 1, "the client connected again after a refused login")
        self.assertNotIn("CAP END", server.received(1))
        self.assertEqual(run.close(), 0)

    def test_a_certificate_file_gone_ends_the_link_before_the_handshake(self):
        # Logged in once with the file; it is gone when the lost link is come back to.
        folder, server, run = self.external("gone", "selk-user.pfx", cert="selk-user.pfx", cert_pass=PFX_PASSWORD)
        joined(server, run, link=1)
        (folder / "selk-user.pfx").unlink()
        server.drop(1)
        poll("the reason was not shown",
             lambda: status_shows(run, "сертификат клиента: файл selk-user.pfx не найден или не читается"), COMEBACK)
        self.assertTrue(status_shows(run, "повторного подключения не будет"))
        time.sleep(NO_COMEBACK)
        # The second link had no handshake and said nothing; there was no third.
        self.assertEqual(server.links, 2)
        self.assertEqual(server.peer_names, ["selk-user"])
        self.assertEqual(server.received(2), [])
        self.assertEqual(run.close(), 0)

    def test_a_certificate_that_cannot_be_had_ends_the_link_before_the_handshake(self):
        cases = {
            "missing_file": ({"cert": "absent.pfx"}, None,
                             "сертификат клиента: файл absent.pfx не найден или не читается"),
            "wrong_password": ({"cert": "selk-user.pfx", "cert_pass": "not-it"}, "selk-user.pfx",
                               "сертификат клиента: файл selk-user.pfx не открылся"),
            "not_pkcs12": ({"cert": "pki/selk-user.crt"}, None, "сертификат клиента: файл pki/selk-user.crt не открылся"),
            "not_in_store": ({"cert": "00112233445566778899AABBCCDDEEFF00112233"}, None,
                             "сертификат клиента 00112233445566778899AABBCCDDEEFF00112233 с закрытым ключом не найден"),
            "no_certificate": ({}, None, "SASL EXTERNAL: для сервера не указан сертификат клиента"),
        }
        runs = {name: self.external(name, pfx, **entry) for name, (entry, pfx, _) in cases.items()}
        for name, (_, _, shown) in cases.items():
            run = runs[name][2]
            with self.subTest(name):
                poll(f"{name}: the reason was not shown", lambda: status_shows(run, shown), WAIT)
        for name, (_, server, run) in runs.items():
            with self.subTest(name):
                # Nothing of TLS or IRC reached the server.
                self.assertEqual(server.peer_names, [])
                self.assertEqual(server.lines, [])
                self.assertLessEqual(server.links, 1)
                self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
