"""TLS against a local ngircd behind a TLS front, with a certificate made at test
time: a server the client was told to trust by its fingerprint is joined over an
ircs:// address; a self-signed one it was not told about is refused, and nothing
of IRC goes to it."""

import time

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import SelkTest, poll
from tls_front import TestPki, TlsFront

NICK = "selk"
WAIT = 30.0


def config(port, fingerprint=""):
    text = ("irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\noptions.charset = 'utf-8';\r\n"
            "options.reconnect = 'no';\r\nirc.channel.0 = '';\r\n"
            "server.1 = 'localhost';\r\nserver.1.group = '0';\r\nserver.1.addr = 'localhost';\r\n"
            f"server.1.port = '{port}';\r\n")
    if fingerprint:
        text += f"server.1.fingerprint = '{fingerprint}';\r\n"
    return text.encode()


class ClientTls(SelkTest):
    def setUp(self):
        super().setUp()
        self.server = self.front = self.peer = None

    def tearDown(self):
        if self.peer:
            self.peer.close()
        if self.front:
            self.front.stop()
        if self.server:
            self.server.stop()
        super().tearDown()

    def serve(self, folder):
        pki = TestPki(folder / "pki")
        self.server = Ngircd(folder / "server").start()
        self.front = TlsFront(pki.cert, pki.key, self.server.port)
        self.peer = IrcPeer(self.server.port, "alice")
        self.peer.join("#secure")
        return pki

    def test_a_pinned_certificate_is_trusted_and_the_channel_joined(self):
        folder = self.folder("pinned")
        pki = self.serve(folder)
        (folder / "Data.dat").write_bytes(config(self.front.port, pki.fingerprint()))
        mark = self.peer.mark()
        run = self.start(folder, f"--url=ircs://localhost:{self.front.port}/secure")
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#secure", WAIT, start=mark)
        # Lines go both ways over the link.
        self.peer.say("#secure", "over TLS")
        self.peer.send(f"PRIVMSG {NICK} :\x01VERSION\x01")
        self.peer.wait_for(rf"^:{NICK}!\S+ NOTICE alice :\x01VERSION ", WAIT)
        self.assertEqual(run.close(), 0)

    def test_an_unknown_self_signed_chain_is_refused_and_nothing_is_sent(self):
        folder = self.folder("refused")
        pki = self.serve(folder)
        (folder / "Data.dat").write_bytes(config(self.front.port))
        run = self.start(folder, f"--url=ircs://localhost:{self.front.port}/secure")
        run.wait_window()
        poll("the client made no TLS handshake", lambda: self.front.handshakes or self.front.errors, WAIT)
        # Give a wrongly accepted link the time to register.
        time.sleep(3)
        self.assertEqual(self.front.received, 0, "IRC bytes were sent to a refused server")
        self.assertNotIn(f":{NICK}!", "\n".join(self.peer.lines))
        # The status window says why, and how to trust this very certificate.
        poll("the refusal was not shown", lambda: run.probe("pane-count", "сертификат сервера отклонён")[1] == "1")
        self.assertEqual(run.probe("pane-count", f"!TRUST {pki.fingerprint()}")[1], "1")
        self.assertTrue(run.running())
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
