"""Staying connected against a local ngircd: the server is stopped by its PID
while the client sits in a keyed channel, started again on the same port, and the
client comes back by itself and joins the channel again with the key it learnt
from the channel's MODE; the server refuses the channel without it."""

import re

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import SelkTest, poll

NICK = "selk"
KEY = "sesame"
CONFIG = ("irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\noptions.charset = 'utf-8';\r\n"
          "irc.channel.0 = '';\r\n").encode()
WAIT = 30.0
# The first wait after a loss is ten seconds and at most a tenth more.
COMEBACK = 60.0


class ClientReconnect(SelkTest):
    def setUp(self):
        super().setUp()
        self.server = self.peer = None

    def tearDown(self):
        if self.peer:
            self.peer.close()
        if self.server:
            self.server.stop()
        super().tearDown()

    def keyed_channel(self, port):
        """A peer holding #vault with the key set."""
        peer = IrcPeer(port, "alice")
        peer.join("#vault")
        peer.send(f"MODE #vault +k {KEY}")
        peer.wait_for(rf"^:alice!\S+ MODE #vault \+k :?{KEY}", WAIT)
        return peer

    def test_comes_back_after_the_server_restarts_and_rejoins_the_keyed_channel(self):
        folder = self.folder("reconnect", {"Data.dat": CONFIG})
        self.server = Ngircd(folder / "server").start()
        port = self.server.port
        self.peer = IrcPeer(port, "alice")
        self.peer.join("#vault")
        mark = self.peer.mark()

        run = self.start(folder, f"--url=irc://127.0.0.1:{port}/vault")
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#vault", WAIT, start=mark)
        # The key reaches the client as the channel's MODE.
        self.peer.send(f"MODE #vault +k {KEY}")
        self.peer.wait_for(rf"^:alice!\S+ MODE #vault \+k :?{KEY}", WAIT)

        # The link is lost: the server goes away (stopped by its PID) and comes back.
        self.peer.close()
        self.peer = None
        self.server.stop()
        self.server = Ngircd(folder / "server2", port=port).start()
        self.peer = self.keyed_channel(port)
        mark = self.peer.mark()

        # The channel is keyed again before the client is back: only a JOIN with the
        # key gets it in.
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?#vault", COMEBACK, start=mark)
        self.assertTrue(run.running())

        self.assertEqual(run.close(), 0)
        poll("the server saw no QUIT",
             lambda: re.search(rf'User "{NICK}!\S+" unregistered .*Got QUIT command',
                               self.server.log.read_text(errors="replace")))


if __name__ == "__main__":
    selk_e2e.main()
