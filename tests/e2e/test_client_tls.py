"""TLS links under Wine, against a local ngircd behind a TLS front and a scripted TLS
server, with a PKI made at test time and its CA trusted through the prefix's user
Root store:

- one table of certificates: what the program's own check accepts (a chain to the
  trusted CA, with or without an intermediate the server sends; a pinned one) and
  what it refuses (a leaf whose intermediate is not sent, a self-signed one, another
  name, an expired one, a pin that does not match), each refusal with nothing of
  IRC sent, its reason in the status window and no coming back;
- a refusal after a lost link ends the reconnecting;
- a server that has nothing newer than TLS 1.1 is not spoken to;
- a server that hands out its bytes 1 to 7 at a time, and a burst of 3,000 lines;
- a server that ends the link with close_notify, and one that only closes it."""

import re
import time
from pathlib import Path

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import SelkTest, poll
from test_client_session import log_text
from tls_front import ScriptedTlsServer, TestPki, TlsFront, distrust_ca, trust_ca

NICK = "selk"
WAIT = 30.0
REFUSED = "сертификат сервера отклонён"
UNTRUSTED = "издатель сертификата не является доверенным"
NAME = "имя в сертификате не совпадает с именем сервера"
EXPIRED = "срок действия сертификата истёк"
PIN = "отпечаток сертификата не совпадает с сохранённым"
COUNTDOWN = "повторное подключение через"
NO_COMEBACK = "повторного подключения не будет"
LOST = "*** соединение разорвано"
HANDSHAKE_FAILED = "не удалось установить защищённое соединение (TLS)"
WRONG_PIN = "ab" * 32


def config(port, fingerprint="", reconnect="yes", extra=""):
    text = ("irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\noptions.charset = 'utf-8';\r\n"
            f"options.reconnect = '{reconnect}';\r\nirc.channel.0 = '';\r\n"
            "server.1 = 'localhost';\r\nserver.1.group = '0';\r\nserver.1.addr = 'localhost';\r\n"
            f"server.1.port = '{port}';\r\n" + extra)
    if fingerprint:
        text += f"server.1.fingerprint = '{fingerprint}';\r\n"
    return text.encode()


def shown(run, text):
    return run.probe("pane-count", text)[1] not in ("", "0")


# name, leaf (label, host name, issuer, out of date "past"/"future", intermediate sent), pin, the refusal's reason
# (None: accepted). A pin of "leaf" is the leaf's own fingerprint.
CERTIFICATES = [
    ("a chain to the trusted CA", ("direct", "localhost", "ca", "", False), "", None),
    ("a chain through an intermediate the server sends", ("via", "localhost", "intermediate", "", True), "",
     None),
    ("a self-signed one that is pinned", ("pinned", "localhost", "self", "", False), "leaf", None),
    ("a leaf whose intermediate is not sent", ("cut", "localhost", "intermediate", "", False), "", UNTRUSTED),
    ("a self-signed one", ("self", "localhost", "self", "", False), "", UNTRUSTED),
    ("another host name", ("other", "other.example", "ca", "", False), "", NAME),
    ("an expired one", ("expired", "localhost", "ca", "past", False), "", EXPIRED),
    ("one not valid yet", ("early", "localhost", "ca", "future", False), "", EXPIRED),
    ("a pin that does not match a trusted chain", ("mismatch", "localhost", "ca", "", False), WRONG_PIN, PIN),
]


class ClientTls(SelkTest):
    @classmethod
    def setUpClass(cls):
        cls.pki = TestPki(Path(selk_e2e.options.work).resolve() / "pki")
        trust_ca(cls.pki.ca)

    @classmethod
    def tearDownClass(cls):
        distrust_ca(cls.pki.ca)

    def setUp(self):
        super().setUp()
        self.server = self.front = self.peer = self.scripted = None

    def tearDown(self):
        self.end_servers()
        super().tearDown()

    def end_servers(self):
        for part in (self.peer, self.front, self.server, self.scripted):
            if part:
                part.close() if part is self.peer else part.stop()
        self.server = self.front = self.peer = self.scripted = None

    def serve(self, folder, leaf):
        self.server = Ngircd(folder / "server").start()
        self.front = TlsFront(leaf, self.server.port)
        self.peer = IrcPeer(self.server.port, "alice")
        self.peer.join("#secure")

    def start_client(self, folder, port, **kw):
        (folder / "Data.dat").write_bytes(config(port, **kw))
        run = self.start(folder, f"--url=ircs://localhost:{port}/secure")
        run.wait_window()
        return run

    def assert_refused(self, run, front, reason, fingerprints):
        """Refused for reason: nothing of IRC sent, the words in the status window with
        the fingerprints, and no attempt after it."""
        poll("the refusal was not shown", lambda: shown(run, REFUSED), WAIT)
        self.assertTrue(shown(run, reason), f"the status window does not say {reason!r}")
        for fp in fingerprints:
            self.assertTrue(shown(run, fp), f"the fingerprint {fp} is not shown")
        self.assertTrue(shown(run, f"!TRUST {fingerprints[0]}"))
        # Give a wrongly accepted link the time to register, a wrong countdown the
        # time to show.
        time.sleep(2)
        self.assertEqual(front.received, 0, "IRC bytes were sent to a refused server")
        self.assertNotIn(f":{NICK}!", "\n".join(self.peer.lines))
        self.assertFalse(shown(run, COUNTDOWN), "a refusal was followed by a countdown")
        self.assertEqual(front.connections, 1)
        self.assertTrue(run.running())

    def test_the_certificate_table(self):
        versions = set()
        for name, (label, host, issuer, expired, chain), pin, reason in CERTIFICATES:
            with self.subTest(name):
                folder = self.folder(label)
                leaf = self.pki.leaf(label, host, issuer, expired, chain)
                pin = leaf.fingerprint() if pin == "leaf" else pin
                self.serve(folder, leaf)
                mark = self.peer.mark()
                run = self.start_client(folder, self.front.port, fingerprint=pin)
                try:
                    if reason is None:
                        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#secure", WAIT, start=mark)
                        # Lines go both ways over the link.
                        self.peer.say("#secure", "over TLS")
                        self.peer.send(f"PRIVMSG {NICK} :\x01VERSION\x01")
                        self.peer.wait_for(rf"^:{NICK}!\S+ NOTICE alice :\x01VERSION ", WAIT)
                    else:
                        shown_prints = [leaf.fingerprint()] + ([pin] if pin else [])
                        self.assert_refused(run, self.front, reason, shown_prints)
                finally:
                    self.assertEqual(run.close(), 0)
                    versions.update(self.front.versions)
                    self.end_servers()
        # What the system's TLS agreed on (Wine 8: TLS 1.2 only), for the log.
        print("negotiated:", ", ".join(sorted(versions)) or "-")

    def test_a_refusal_after_a_lost_link_ends_the_coming_back(self):
        folder = self.folder("comeback")
        good = self.pki.leaf("good", "localhost", "ca")
        other = self.pki.leaf("renamed", "other.example", "ca")
        self.serve(folder, good)
        mark = self.peer.mark()
        run = self.start_client(folder, self.front.port)
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#secure", WAIT, start=mark)
        # The server goes away and comes back with a certificate for another name.
        self.front.use(other)
        self.front.drop()
        poll("the countdown was not shown", lambda: shown(run, COUNTDOWN), WAIT)
        poll("the client did not come back", lambda: self.front.connections >= 2, 40)
        poll("the refusal was not shown", lambda: shown(run, NAME), WAIT)
        self.assertTrue(shown(run, NO_COMEBACK))
        # Longer than the first wait of a countdown: no third attempt.
        time.sleep(13)
        self.assertEqual(self.front.connections, 2)
        self.assertTrue(run.running())
        self.assertEqual(run.close(), 0)

    def test_a_server_without_tls_1_2_is_not_spoken_to(self):
        folder = self.folder("old")
        leaf = self.pki.leaf("old", "localhost", "self")
        self.server = Ngircd(folder / "server").start()
        self.front = TlsFront(leaf, self.server.port, only_tls_1_1=True)
        self.peer = IrcPeer(self.server.port, "alice")
        # Pinned: only the protocol can be what fails.
        run = self.start_client(folder, self.front.port, fingerprint=leaf.fingerprint())
        poll("the failed handshake was not shown", lambda: shown(run, HANDSHAKE_FAILED), WAIT)
        time.sleep(2)
        self.assertEqual(self.front.versions, [], "a protocol older than TLS 1.2 was agreed on")
        self.assertEqual(self.front.received, 0)
        self.assertTrue(run.running())
        self.assertEqual(run.close(), 0)

    def scripted_client(self, name, dribble=False):
        leaf = self.pki.leaf(name, "localhost", "ca")
        self.scripted = ScriptedTlsServer(leaf, NICK, dribble=dribble)
        folder = self.folder(name)
        extra = "logging.enable = 'yes';\r\noptions.joinonconnect = 'no';\r\n"
        run = self.start_client(folder, self.scripted.port, extra=extra)
        self.assertTrue(self.scripted.registered.wait(WAIT), "the client did not register")
        return folder, run

    def test_bytes_dribbled_one_to_seven_at_a_time(self):
        folder, run = self.scripted_client("dribble", dribble=True)
        server = self.scripted
        server.send(f":{NICK}!u@h JOIN :#drip\r\n:a!u@h PRIVMSG #drip :drop by drop\r\nPING :dripped\r\n")
        server.wait_for("PONG dripped", WAIT)
        poll("the channel line was not shown", lambda: shown(run, "<a> drop by drop"), WAIT)
        # And back: a line typed in the channel reaches the server whole.
        server.send(f":a!u@h PRIVMSG {NICK} :\x01VERSION\x01\r\n")
        poll("the VERSION answer did not come",
             lambda: any(line.startswith("NOTICE a :\x01VERSION ") for line in server.lines()), WAIT)
        self.assertEqual(run.close(), 0)

    def test_a_burst_of_three_thousand_lines_loses_none(self):
        folder, run = self.scripted_client("burst")
        server = self.scripted
        server.send(f":{NICK}!u@h JOIN :#burst\r\nPING :joined\r\n")
        server.wait_for("PONG joined", WAIT)
        burst = "".join(f":p{i % 10}!u@h PRIVMSG #burst :burst line {i:04d} of the flood\r\n" for i in range(3000))
        server.send(burst + "PING :burst\r\n")
        server.wait_for("PONG burst", 60)
        log = folder / "Log" / "#burst.txt"
        poll("the last line was not logged", lambda: "burst line 2999 " in log_text(log), WAIT)
        numbers = [int(n) for n in re.findall(r"burst line (\d{4}) of the flood", log_text(log))]
        self.assertEqual(numbers, list(range(3000)))
        # The window shows them as the log has them: the first and the last.
        self.assertTrue(shown(run, "<p9> burst line 2999 of the flood"))
        self.assertEqual(run.close(), 0)

    def test_the_server_ends_the_link_with_or_without_close_notify(self):
        for notify in (True, False):
            with self.subTest(close_notify=notify):
                folder, run = self.scripted_client(f"close-{'notify' if notify else 'plain'}")
                server = self.scripted
                try:
                    server.send(f":{NICK}!u@h JOIN :#end\r\nPING :joined\r\n")
                    server.wait_for("PONG joined", WAIT)
                    server.close_link(notify)
                    self.assertTrue(server.ended.wait(WAIT))
                    poll("the end of the link was not shown", lambda: shown(run, LOST), WAIT)
                    # Coming back as after any lost link, and the window still answers.
                    poll("no countdown after the end of the link", lambda: shown(run, COUNTDOWN), WAIT)
                    self.assertFalse(shown(run, REFUSED))
                    self.assertTrue(run.running())
                finally:
                    self.assertEqual(run.close(), 0)
                    self.end_servers()


if __name__ == "__main__":
    selk_e2e.main()
