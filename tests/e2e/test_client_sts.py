"""Strict transport security under Wine, with two scripted servers on loopback
(tests/e2e/sasl_server.py): a plain one that says sts=port=<TLS port>, and a TLS
one (a test PKI leaf, pinned by the entry's fingerprint) that says
sts=duration=300. The entry is plain, with SASL set up so that capabilities are
listed:

- the plain link is closed at once and the client comes back over TLS to the
  stated port, logs in and joins there;
- at exit the policy is in Data.dat (host, port, duration, end);
- the next start goes to the TLS port straight away: the plain server sees no
  link at all, so not a byte went out in the clear;
- with the TLS server gone, the connect fails and no plain link replaces it.
"""

import time

import selk_e2e
from sasl_server import ServedTest, tls_context
from selk_e2e import SelkTest, poll
from test_client_sasl import ACCOUNT, PASSWORD, WAIT, config, status_shows
from tls_front import TestPki

# Longer than the first wait of a reconnect series (10 s and a tenth).
NO_PLAIN = 15.0


class ClientSts(ServedTest, SelkTest):
    def test_a_plain_entry_is_upgraded_kept_upgraded_and_never_falls_back(self):
        folder = self.folder("sts")
        leaf = TestPki(folder / "pki").leaf("server")
        secure = self.serve(account=ACCOUNT, password=PASSWORD, tls=tls_context(leaf), sts="duration=300")
        plain = self.serve(account=ACCOUNT, password=PASSWORD, sts=f"port={secure.port},duration=999")
        (folder / "Data.dat").write_bytes(config(plain.port, sasl="plain", sasl_user=ACCOUNT, sasl_pass=PASSWORD,
                                                 fingerprint=leaf.fingerprint(), tls="no"))
        run = self.start(folder, f"--url=irc://localhost:{plain.port}/room")
        run.wait_window()
        # The plain link: capabilities asked, then left without a login or a name.
        plain.wait_for(r"^QUIT", WAIT, link=1)
        sent = plain.received(1)
        self.assertEqual(sent[0], "CAP LS 302")
        self.assertFalse([line for line in sent if line.startswith(("CAP REQ", "AUTHENTICATE", "JOIN"))], sent)
        secure.wait_for(r"^JOIN #room", WAIT, link=1)
        self.assertEqual(secure.errors, [])
        self.assertEqual(secure.payloads, [f"{ACCOUNT}\0{ACCOUNT}\0{PASSWORD}".encode()])
        poll("the upgrade was not shown", lambda: status_shows(run, "сервер требует TLS"), WAIT)
        self.assertEqual(run.close(), 0)

        entries = selk_e2e.parse_config((folder / "Data.dat").read_bytes())
        self.assertEqual(entries["sts.0.host"], "localhost")
        self.assertEqual(entries["sts.0.port"], str(secure.port))
        # The duration the TLS server gave, not the plain one's.
        self.assertEqual(entries["sts.0.duration"], "300")
        self.assertGreater(int(entries["sts.0.expires"]), time.time() + 250)
        self.assertEqual(entries["server.1.tls"], "no")
        self.assertFalse([key for key in entries if key.startswith("volatile")])

        # The policy holds: straight to the TLS port, nothing to the plain one.
        again = self.start(folder, f"--url=irc://localhost:{plain.port}/room")
        again.wait_window()
        secure.wait_for(r"^JOIN #room", WAIT, link=2)
        poll("the policy was not shown", lambda: status_shows(again, "действует политика TLS"), WAIT)
        self.assertEqual(plain.links, 1)
        self.assertEqual(again.close(), 0)

        # The TLS server is gone: the connect fails and stays failed.
        secure.stop()
        third = self.start(folder, f"--url=irc://localhost:{plain.port}/room")
        third.wait_window()
        poll("the failed connect was not shown", lambda: status_shows(third, "Не удается подключиться"), WAIT)
        time.sleep(NO_PLAIN)
        self.assertEqual(plain.links, 1, "a plain link replaced the failed TLS one")
        self.assertEqual(third.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
