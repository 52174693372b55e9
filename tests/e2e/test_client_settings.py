"""The settings dialog as a user drives it with the keyboard: Alt+S opens it on
its default page, the arrow keys walk the page list (every page is captured on
the way), a new nick is typed on the identity page and the built-in skin chosen
on the skin page. OK takes both at once: the running client is redrawn in the
other skin and the saved Data.dat holds the new values. Cancel after the same
changes leaves the saved file byte for byte as it was.
"""

import subprocess
import time

import selk_e2e
from selk_e2e import InteractiveTest, poll, xdotool

DIALOG_TITLE = "Настройки"
PAGES = 8
# The list sorts its captions: "подключение", the default page, is the fifth.
DEFAULT_PAGE_ROW = 4
SETTLE = 0.6   # seconds for a page change to be painted before a capture


def find_dialog():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", DIALOG_TITLE], capture_output=True, text=True,
                           timeout=30).stdout.split()
    return found[0] if found else None


def keys(*names):
    for name in names:
        xdotool("key", name)
        time.sleep(0.15)


def image_bytes(path):
    return subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], capture_output=True, timeout=30,
                          check=True).stdout


class SettingsDialog(InteractiveTest):
    def open_dialog(self, run):
        main = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Selk IRC"], capture_output=True, text=True,
                              timeout=30).stdout.split()
        self.assertTrue(main, "no main window")
        xdotool("windowfocus", "--sync", main[0])
        time.sleep(SETTLE)
        xdotool("key", "alt+s")
        window = poll("Alt+S did not open the settings dialog", find_dialog)
        xdotool("windowfocus", "--sync", window)
        time.sleep(SETTLE)
        return window

    def type_nick(self, nick):
        """From the identity page's row of the list: Tab passes OK and Cancel and
        lands in the nick field with its text selected."""
        keys("Tab", "Tab", "Tab")
        xdotool("type", "--delay", 40, nick)

    def test_ok_takes_the_new_nick_and_skin_at_once(self):
        folder = self.folder("ok", {"Data.dat": b"irc.nick.0 = 'before';\r\n"})
        run = self.start(folder)
        run.wait_window()
        before = run.screenshot("before.png")
        self.open_dialog(run)
        keys(*["Up"] * DEFAULT_PAGE_ROW)
        for row in range(PAGES):
            time.sleep(SETTLE)
            run.screenshot(f"settings-page-{row}.png")
            keys("Down")
        # Now on the last row, the identity page.
        self.type_nick("renamed")
        keys("shift+Tab", "shift+Tab", "shift+Tab", *["Up"] * (PAGES - 1))
        # The skin page: its box lists "<Default theme>" first.
        keys("Tab", "Tab", "Tab", "Home")
        time.sleep(SETTLE)
        run.screenshot("settings-skin-chosen.png")
        keys("Return")
        poll("OK did not close the dialog", lambda: not find_dialog())
        time.sleep(2 * SETTLE)
        after = run.screenshot("after.png")
        self.assertNotEqual(image_bytes(before), image_bytes(after),
                            "the main window looks the same after the skin was switched")
        self.assertEqual(run.close(), 0)
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual(entries.get("irc.nick.0"), "renamed")
        self.assertEqual(entries.get("options.theme"), "builtin")

    def test_cancel_after_changes_leaves_the_file_as_it_was(self):
        folder = self.folder("cancel", {"Data.dat": b"irc.nick.0 = 'before';\r\n"})
        first = self.start(folder)
        first.wait_window()
        self.assertEqual(first.close(), 0)
        saved = (folder / "Data.dat").read_bytes()

        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        keys(*["Down"] * (PAGES - 1 - DEFAULT_PAGE_ROW))
        self.type_nick("changed")
        keys("shift+Tab", "shift+Tab", "shift+Tab", *["Up"] * (PAGES - 1), "Tab", "Tab", "Tab", "Home")
        keys("Escape")
        poll("Escape did not close the dialog", lambda: not find_dialog())
        self.assertEqual(run.close(), 0)
        self.assertEqual((folder / "Data.dat").read_bytes(), saved)


if __name__ == "__main__":
    selk_e2e.main()
