"""A line for the user while the program is behind another window: a private
message from alice, then a click on the tray balloon it showed (the shell's
notice of that click, NIN_BALLOONUSERCLICK, as the tray sends it) brings the
program up on alice's query.
"""
import time

import selk_e2e
from selk_e2e import InteractiveTest, poll
from test_client_frame import BASE_CONFIG, NICK, Cover

WAIT = 30.0
NIN_BALLOONUSERCLICK = 0x405


class Attention(InteractiveTest):
    def setUp(self):
        super().setUp()
        self.covers = []

    def tearDown(self):
        for cover in self.covers:
            cover.close()
        super().tearDown()

    def foreground(self, run):
        status, out = run.probe("frame")
        return status == 0 and " foreground=1" in out

    def test_a_private_message_behind_another_window_opens_its_query_from_the_balloon(self):
        config = BASE_CONFIG.replace("connectonstartup = 'no'", "connectonstartup = 'yes'")
        folder = self.folder("balloon", {"Data.dat": config.encode()})
        run = self.start_joined(folder, NICK, WAIT)

        self.covers.append(Cover((1000, 800, 1250, 1000), (0x80, 0x80, 0x80), "front"))
        poll("the other window did not come in front", lambda: not self.foreground(run))
        self.peer.say(NICK, "are you there?")
        # The query opens behind, and the channel stays the current window.
        time.sleep(1.5)
        self.assertEqual(run.probe("title")[1], "#selk - Selk IRC")
        run.act("tray-message", NIN_BALLOONUSERCLICK)
        poll("the balloon's click did not open alice's query",
             lambda: run.probe("title")[1] == "alice - Selk IRC", timeout=10)
        poll("the balloon's click did not bring the program up", lambda: self.foreground(run), timeout=10)
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
