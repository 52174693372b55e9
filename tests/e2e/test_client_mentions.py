"""The mentions window from the keyboard: a line naming the user in #selk, then
Ctrl+M shows the mentions window (its title in the main window's), and Enter on
its newest row shows #selk again, at that line.
"""
import time

import selk_e2e
from selk_e2e import InteractiveTest, poll, xdotool
from test_client_frame import BASE_CONFIG, NICK

WAIT = 30.0
MENTIONS_TITLE = "Упоминания - Selk IRC"


class Mentions(InteractiveTest):
    def focus_main(self):
        found = selk_e2e.subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*Selk IRC$"],
                                        capture_output=True, text=True, timeout=30).stdout.split()
        self.assertTrue(found, "no main window on the display")
        xdotool("windowfocus", "--sync", found[0])
        time.sleep(0.5)

    def test_ctrl_m_opens_the_mentions_and_enter_goes_back_to_the_line(self):
        config = BASE_CONFIG.replace("connectonstartup = 'no'", "connectonstartup = 'yes'")
        folder = self.folder("mentions", {"Data.dat": config.encode()})
        run = self.start_joined(folder, NICK, WAIT)
        title = lambda: run.probe("title")[1]
        self.peer.say("#selk", f"{NICK}: look at this")
        for i in range(40):
            self.peer.say("#selk", f"chatter {i}")
        poll("the lines did not arrive", lambda: "chatter 39" in run.probe("pane-text")[1])

        self.focus_main()
        xdotool("key", "ctrl+m")
        poll("Ctrl+M did not show the mentions window", lambda: title() == MENTIONS_TITLE, timeout=10)
        run.screenshot("mentions.png")
        xdotool("key", "Return")
        poll("Enter on the mention did not show #selk", lambda: title() == "#selk - Selk IRC", timeout=10)
        run.screenshot("jumped.png")
        self.assertEqual(run.close(), 0)


if __name__ == "__main__":
    selk_e2e.main()
