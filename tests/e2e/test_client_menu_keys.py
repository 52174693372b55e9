"""The menus and dialogs as a new user meets them, through the keyboard and one
click: Alt+H opens the Help menu and its keys walk and run it (Down, Down, Enter
shows the about box); Alt+D then Escape closes the File menu; in the settings
dialog, Enter in the nick field is OK, and the first click on "отмена" of a
dialog that has just opened closes it.
"""
import time

import selk_e2e
from selk_e2e import InteractiveTest, poll, popup_shown, rects, xdotool

ABOUT_TITLE = "Информация о Selk IRC"
SETTINGS_TITLE = "Настройки"
NICK_FIELD = 20483
CANCEL = 2
CONFIG = (b"irc.nick.0 = 'before';\r\n"
          b"options.connectonstartup = 'no';\r\n")


def find_window(title):
    found = selk_e2e.subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                    capture_output=True, text=True, timeout=30).stdout.split()
    return found[0] if found else None


class MenuKeys(InteractiveTest):
    def focus_main(self):
        main = poll("no main window", lambda: find_window(".*Selk IRC"))
        xdotool("windowfocus", "--sync", main)
        time.sleep(0.5)

    def test_help_menu_walked_by_keys_runs_the_about_box(self):
        folder = self.folder("help", {"Data.dat": CONFIG})
        run = self.start(folder)
        run.wait_window()
        self.focus_main()
        xdotool("key", "alt+h")
        poll("Alt+H opened no menu", lambda: popup_shown(run))
        # The first entry is selected: two down is the about entry.
        for key in ("Down", "Down", "Return"):
            xdotool("key", key)
            time.sleep(0.15)
        about = poll("Down, Down, Enter in the Help menu did not open the about box",
                     lambda: find_window(ABOUT_TITLE), timeout=15)
        self.assertFalse(popup_shown(run), "the menu closed with the chosen entry")
        xdotool("windowfocus", "--sync", about)
        xdotool("key", "Escape")
        poll("the about box stayed", lambda: not find_window(ABOUT_TITLE), timeout=15)

        self.focus_main()
        xdotool("key", "alt+d")
        poll("Alt+D opened no menu", lambda: popup_shown(run))
        xdotool("key", "Escape")
        poll("Escape left the File menu open", lambda: not popup_shown(run), timeout=10)
        run.close()
        self.assertEqual(run.wait_exit(), 0)

    def test_enter_in_a_field_is_ok_and_the_first_click_acts(self):
        folder = self.folder("dialog", {"Data.dat": CONFIG})
        run = self.start(folder)
        run.wait_window()
        self.focus_main()
        xdotool("key", "alt+s")
        poll("Alt+S did not open the settings dialog", lambda: find_window(SETTINGS_TITLE))
        # At once, as a user does: the pointer to "отмена" and one click.
        status, out = run.probe("item-rect", SETTINGS_TITLE, CANCEL, window_class="#32770")
        self.assertEqual(status, 0, out)
        left, top, right, bottom = rects(out)[0]
        xdotool("mousemove", (left + right) // 2, (top + bottom) // 2, "click", 1)
        poll("the first click on отмена of a fresh dialog did nothing", lambda: not find_window(SETTINGS_TITLE),
             timeout=10)

        # Enter in the nick field of the identity page is the dialog's OK.
        self.focus_main()
        xdotool("key", "alt+s")
        dialog = poll("Alt+S did not open the settings dialog", lambda: find_window(SETTINGS_TITLE))
        xdotool("windowfocus", "--sync", dialog)
        time.sleep(0.5)
        # The page list: its last caption is the identity page; Tab passes OK and
        # Cancel into the nick field, its text selected.
        for key in ("End", "Tab", "Tab", "Tab"):
            xdotool("key", key)
            time.sleep(0.3)
        time.sleep(0.6)
        xdotool("type", "--delay", 60, "after")
        time.sleep(0.3)
        xdotool("key", "Return")
        poll("Enter in the nick field did not close the dialog", lambda: not find_window(SETTINGS_TITLE),
             timeout=10)
        run.close()
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(self.read_config(folder / "Data.dat")["irc.nick.0"], "after",
                         "Enter applied the page as OK does")


if __name__ == "__main__":
    selk_e2e.main()
