"""SCRAM-SHA-256 and ECDSA-NIST256P-CHALLENGE against a scripted server
(tests/e2e/sasl_server.py) whose side of each is written on Python's hashlib and
hmac and python3-cryptography:

- auto on a plain link takes SCRAM-SHA-256 (PLAIN is never sent in the clear), the
  server checks the client's proof and the client the server's signature; the
  channel is joined;
- a server whose signature is wrong is left: "AUTHENTICATE *", the reason in the
  status window, no CAP END, no coming back;
- the ECDSA challenge is signed with a key openssl made at test time and checked
  by the server with its public half;
- a chosen mechanism a server without a list lacks (its 908) ends the link with
  the server's list and the chosen one named.
"""

import time

import selk_e2e
from sasl_server import ServedTest
from selk_e2e import SelkTest, poll
from test_client_sasl import ACCOUNT, NO_COMEBACK, PASSWORD, WAIT, config, status_shows
from tls_front import openssl


class ClientSaslScram(ServedTest, SelkTest):
    def test_auto_logs_in_with_scram_and_checks_the_server(self):
        folder = self.folder("scram")
        server = self.serve(account=ACCOUNT, password=PASSWORD, offer=("PLAIN", "SCRAM-SHA-256"))
        (folder / "Data.dat").write_bytes(config(server.port, sasl="auto", sasl_user=ACCOUNT, sasl_pass=PASSWORD))
        run = self.start(folder, f"--url=irc://localhost:{server.port}/room")
        run.wait_window()
        server.wait_for(r"^JOIN #room", WAIT)
        lines = server.received(1)
        self.assertIn("AUTHENTICATE SCRAM-SHA-256", lines)
        self.assertNotIn("AUTHENTICATE PLAIN", lines)
        # The client first, its final with the proof, and its "+" after the signature.
        self.assertEqual(len(server.payloads), 3)
        self.assertTrue(server.payloads[0].startswith(f"n,,n={ACCOUNT},r=".encode()), server.payloads[0])
        self.assertIn(b",p=", server.payloads[1])
        self.assertEqual(server.payloads[2], b"")
        self.assertLess(lines.index("CAP END"), lines.index("JOIN #room"))
        poll("the login was not shown", lambda: status_shows(run, f"You are now logged in as {ACCOUNT}"))
        self.assertEqual(run.close(), 0)
        data = (folder / "Data.dat").read_bytes()
        self.assertTrue(selk_e2e.parse_config(data)["server.1.sasl.pass"].startswith("protected:"))
        self.assertNotIn(PASSWORD.encode(), data)

    def test_a_server_with_a_wrong_signature_is_left_for_good(self):
        folder = self.folder("bad_signature")
        server = self.serve(account=ACCOUNT, password=PASSWORD, offer=("SCRAM-SHA-256",), bad_signature=True)
        (folder / "Data.dat").write_bytes(config(server.port, sasl="scram-sha-256", sasl_user=ACCOUNT,
                                                 sasl_pass=PASSWORD))
        run = self.start(folder, f"--url=irc://localhost:{server.port}/room")
        run.wait_window()
        server.wait_for(r"^AUTHENTICATE \*$", WAIT)
        poll("the reason was not shown", lambda: status_shows(run, "подпись сервера неверна"), WAIT)
        server.wait_for(r"^QUIT", WAIT)
        time.sleep(NO_COMEBACK)
        self.assertEqual(server.links, 1)
        self.assertNotIn("CAP END", server.received(1))
        self.assertEqual(run.close(), 0)

    def test_the_ecdsa_challenge_is_signed_with_the_key_file(self):
        folder = self.folder("ecdsa")
        openssl("ecparam", "-genkey", "-name", "prime256v1", "-noout", "-out", "selk.key", cwd=folder)
        openssl("ec", "-in", "selk.key", "-pubout", "-out", "selk.pub", cwd=folder)
        server = self.serve(account=ACCOUNT, offer=("ECDSA-NIST256P-CHALLENGE",),
                            ecdsa_public_key=str(folder / "selk.pub"))
        (folder / "Data.dat").write_bytes(config(server.port, sasl="ecdsa-nist256p-challenge", sasl_user=ACCOUNT,
                                                 sasl_key="selk.key"))
        run = self.start(folder, f"--url=irc://localhost:{server.port}/room")
        run.wait_window()
        server.wait_for(r"^JOIN #room", WAIT)
        self.assertIn("AUTHENTICATE ECDSA-NIST256P-CHALLENGE", server.received(1))
        self.assertEqual(server.payloads[0], ACCOUNT.encode())
        self.assertEqual(run.close(), 0)

    def test_a_mechanism_the_server_lacks_ends_the_link_with_its_list(self):
        folder = self.folder("lacking")
        server = self.serve(account=ACCOUNT, password=PASSWORD, offer=("PLAIN", "EXTERNAL"), list_mechanisms=False)
        (folder / "Data.dat").write_bytes(config(server.port, sasl="scram-sha-256", sasl_user=ACCOUNT,
                                                 sasl_pass=PASSWORD))
        run = self.start(folder, f"--url=irc://localhost:{server.port}/room")
        run.wait_window()
        server.wait_for(r"^AUTHENTICATE SCRAM-SHA-256", WAIT)
        poll("the reason was not shown",
             lambda: status_shows(run, "сервер предлагает PLAIN,EXTERNAL, но не SCRAM-SHA-256"), WAIT)
        server.wait_for(r"^QUIT", WAIT)
        self.assertNotIn("CAP END", server.received(1))
        self.assertFalse([line for line in server.received(1) if line.startswith("AUTHENTICATE") and
                          line != "AUTHENTICATE SCRAM-SHA-256"])
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
