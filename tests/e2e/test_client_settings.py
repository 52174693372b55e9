"""The settings dialog as a user drives it with the keyboard and the mouse.

Alt+S opens it on its default page, the server list; the arrow keys walk the
page list (every page is captured on the way). A new nick typed on the identity
page and the built-in skin chosen on the skin page are taken together by OK: the
running client is redrawn in the other skin and the configuration saved after
the dialog holds both. Cancel after the same changes leaves the saved file byte
for byte as it was. The server list's popup menu opens the server editor, whose
change OK carries into the list and the file; a right click beside the entries
of an empty list adds a server through the editor; deleting a group asks first,
and deleting the last server, the last group or the current server is refused
with its message. The server editor's TLS box, ticked, is stored. The logging
page's folder browser opens on the field's folder, and a folder chosen in its
tree below it, with spaces, Cyrillic letters and a long path, is stored whole;
one whose path passes the system's limit is refused with a message, not cut.
The favourites organiser, opened from the menu bar, adds and renames a channel
that the menu then joins. Connecting from the server list while connected asks
first: No keeps the link, Yes connects again. The menu key and Shift+F10 in the
server tree open the selected server's menu at it.
"""

import re
import subprocess
import time

import selk_e2e
from irc_peer import Ngircd
from selk_e2e import InteractiveTest, poll, popup_rect, popup_shown, rects, xdotool

DIALOG_TITLE = "Настройки"
EDITOR_TITLE = "Установки irc.selk.example.org"
# The list sorts its captions; "подключение", the default page, is the fifth.
CAPTIONS = ["Скин", "Алиас", "Установки", "Интеграция", "подключение", "вести лог-файл", "автоматизация",
            "идентификация"]
SHOT_NAMES = ["skin", "aliases", "window-options", "integration", "server-list", "logging", "automation",
              "identity"]
DEFAULT_ROW = 4
SERVER_TREE = 20536
EDITOR_PORT = 20538
EDITOR_TLS = 20582
LOG_BROWSE_BUTTON = 20563
LOG_LOCATION = 20512
FAVOURITES_TITLE = "упорядочить избранное"
FAVOURITES_TREE, FAVOURITES_ADD, FAVOURITES_RENAME = 20535, 5123, 5127
FAVOURITES_IN_BAR = 200   # pixels from the menu bar's left to the middle of "Избранное"
BROWSER_TITLE = "Browse for Folder"   # the system's own caption (Wine's, in English)
SETTLE = 0.6   # seconds for a page change to be painted before a capture

# Row points in the tree from its top left corner, whatever the rows' height
# between 14 and 24 pixels: in a group's label, and in the label of the server
# under it.
FIRST_GROUP = (35, 7)
FIRST_SERVER = (70, 26)

# A file as the program writes it: with its server list (a file replaces the
# built-in one) and no connection at start, so nothing but the dialog happens.
CONFIG = (b"irc.nick.0 = 'before';\r\n"
          b"options.connectonstartup = 'no';\r\n"
          b"group.0 = 'Selk';\r\n"
          b"server = '0';\r\n"
          b"server.0 = 'irc.selk.example.org';\r\n"
          b"server.0.group = '0';\r\n"
          b"server.0.addr = 'irc.selk.example.org';\r\n"
          b"server.0.port = '6669';\r\n")

# A session on a local server: the nick for it; the favourites are the built-in one.
SESSION_CONFIG = (b"irc.nick.0 = 'selk';\r\nirc.nick.1 = 'selk';\r\noptions.charset = 'utf-8';\r\n"
                  b"options.joinonconnect = 'no';\r\n")


def log_text(path):
    return path.read_bytes().decode("utf-8", errors="replace") if path.exists() else ""


def find_window(title):
    return selk_e2e.x_window(f"^{title}$")


def keys(*names):
    for name in names:
        xdotool("key", name)
        time.sleep(0.15)


def grab(rect):
    """The display's pixels in a screen rectangle, as raw RGB bytes."""
    left, top, right, bottom = rect
    return subprocess.run(["import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                           "rgb:-"], capture_output=True, timeout=30, check=True).stdout


def caption_strip(run):
    """A piece of the main window's caption bar, drawn by the skin's frame: right
    of the title's text and left of the title buttons."""
    left, top, right, _ = rects(run.act("frame").split()[0].split("=", 1)[1])[0]
    middle = (left + right) // 2
    return middle, top + 2, middle + 100, top + 20


def wait_foreground(run, window_class, name):
    """Waits until the program's window of that class is the foreground window,
    so that the keys typed next go to it."""
    poll(f"{name} did not become the foreground window",
         lambda: run.probe("frame", window_class=window_class)[1],
         until=lambda frame: "foreground=1" in frame.split())


class SettingsDialog(InteractiveTest):
    def open_dialog(self, run):
        main = poll("no main window", lambda: find_window(".*Selk IRC"))
        xdotool("windowfocus", "--sync", main)
        wait_foreground(run, selk_e2e.MAIN_CLASS, "the main window")
        xdotool("key", "alt+s")
        window = poll("Alt+S did not open the settings dialog", lambda: find_window(DIALOG_TITLE))
        xdotool("windowfocus", "--sync", window)
        wait_foreground(run, "#32770", "the settings dialog")
        return window

    def walk_to(self, row, to):
        """Arrow keys in the page list from one row to another."""
        keys(*(["Down"] * (to - row) if to > row else ["Up"] * (row - to)))
        time.sleep(SETTLE)

    def type_nick(self, nick):
        """From the identity page's row, nothing changed yet: Tab passes OK and
        Cancel (Apply is disabled) and lands in the nick field with its text
        selected. Shift+Tab goes back to the list past Apply, enabled now."""
        keys("Tab", "Tab", "Tab")
        xdotool("type", "--delay", 40, nick)
        keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")

    def choose_builtin_skin(self):
        """From the skin page's row, with Apply enabled: the skin box, which lists
        "<Default theme>" first. The box keeps the keyboard."""
        keys("Tab", "Tab", "Tab", "Tab", "Home")

    def saved_config(self, folder):
        return self.read_config(folder / "Data.dat")

    def test_ok_takes_the_new_nick_and_skin_at_once(self):
        folder = self.folder("ok", {"Data.dat": CONFIG})
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        strip = caption_strip(run)
        before = grab(strip)
        row = DEFAULT_ROW
        self.walk_to(row, 0)
        for row, name in enumerate(SHOT_NAMES):
            self.walk_to(row - 1 if row else 0, row)
            run.screenshot(f"settings-{name}.png")
        self.type_nick("renamed")
        self.walk_to(row, 0)
        self.choose_builtin_skin()
        run.screenshot("settings-skin-chosen.png")
        keys("Return")
        poll("OK did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        # The dialog's command saves the configuration after it, OK or Cancel.
        poll("the file was not saved after OK", lambda: self.saved_config(folder).get("irc.nick.0") == "renamed")
        self.assertEqual(self.saved_config(folder).get("options.theme"), "builtin")
        poll("the main window's frame looks the same after the skin was switched",
             lambda: grab(strip) != before)
        time.sleep(SETTLE)
        run.screenshot("after.png")
        self.assertEqual(run.close(), 0)
        entries = self.saved_config(folder)
        self.assertEqual(entries.get("irc.nick.0"), "renamed")
        self.assertEqual(entries.get("options.theme"), "builtin")

    def test_cancel_after_changes_leaves_the_file_as_it_was(self):
        folder = self.folder("cancel", {"Data.dat": CONFIG})
        first = self.start(folder)
        first.wait_window()
        self.assertEqual(first.close(), 0)
        saved = (folder / "Data.dat").read_bytes()

        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        self.walk_to(DEFAULT_ROW, len(CAPTIONS) - 1)
        self.type_nick("changed")
        self.walk_to(len(CAPTIONS) - 1, 0)
        self.choose_builtin_skin()
        keys("Escape")
        poll("Escape did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        time.sleep(SETTLE)
        self.assertEqual((folder / "Data.dat").read_bytes(), saved, "saved after Cancel")
        self.assertEqual(run.close(), 0)
        self.assertEqual((folder / "Data.dat").read_bytes(), saved, "saved at the end")

    def test_server_menu_opens_the_editor_whose_change_ok_keeps(self):
        folder = self.folder("editor", {"Data.dat": CONFIG})
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        status, out = run.probe("item-rect", DIALOG_TITLE, SERVER_TREE, window_class="#32770")
        self.assertEqual(status, 0, f"no server tree: {out}")
        left, top, _, _ = rects(out)[0]
        # The group is the tree's first row, its server the second: a point in the
        # server's label, whatever the rows' height between 14 and 24 pixels.
        xdotool("mousemove", left + 70, top + 26)
        xdotool("click", 3)
        poll("no popup menu on the server", lambda: popup_shown(run, 500))
        run.screenshot("server-popup.png")
        m_left, m_top, m_right, m_bottom = popup_rect(run)
        # Five entries; "Настройки..." is the fourth.
        entry = (m_bottom - m_top) / 5
        xdotool("mousemove", (m_left + m_right) // 2, int(m_top + 3.5 * entry))
        xdotool("click", 1)
        editor = poll("the menu did not open the server editor", lambda: find_window(EDITOR_TITLE))
        self.assertEqual(run.probe("item-text", EDITOR_TITLE, EDITOR_PORT, window_class="#32770")[1], "6669")
        xdotool("windowfocus", "--sync", editor)
        time.sleep(SETTLE)
        run.screenshot("server-editor.png")
        self.assertEqual(run.probe("checked", EDITOR_TITLE, EDITOR_TLS, window_class="#32770")[1], "0",
                         "no TLS on a plain port")
        # Name, group, address, port: the port field with its text selected. The
        # TLS box beside it takes a click (the skinned buttons take no keys).
        keys("Tab", "Tab", "Tab")
        xdotool("type", "--delay", 40, "7000")
        self.click_item(run, EDITOR_TITLE, EDITOR_TLS)
        poll("the TLS box was not ticked",
             lambda: run.probe("checked", EDITOR_TITLE, EDITOR_TLS, window_class="#32770")[1] == "1")
        run.screenshot("server-editor-tls.png")
        keys("Return")
        poll("OK did not close the editor", lambda: not find_window(EDITOR_TITLE))
        window = find_window(DIALOG_TITLE)
        self.assertTrue(window, "the settings dialog closed with the editor")
        xdotool("windowfocus", "--sync", window)
        time.sleep(SETTLE)
        keys("Return")
        poll("OK did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        poll("the file was not saved after OK", lambda: self.saved_config(folder).get("server.0.port") == "7000")
        self.assertEqual(run.close(), 0)
        self.assertEqual(self.saved_config(folder).get("server.0.port"), "7000")
        self.assertEqual(self.saved_config(folder).get("server.0.tls"), "yes")


    def tree_point(self, run, offset=None):
        """A screen point in the server tree: at the offset from its top left
        corner, or when none is given low in it, under every entry."""
        status, out = run.probe("item-rect", DIALOG_TITLE, SERVER_TREE, window_class="#32770")
        self.assertEqual(status, 0, f"no server tree: {out}")
        left, top, _, bottom = rects(out)[0]
        return (left + offset[0], top + offset[1]) if offset else (left + 40, bottom - 12)

    def choose_from_menu(self, run, point, entries, entry, shot=None):
        """A right click at the point, then a click on the menu's entry (from 0)."""
        xdotool("mousemove", *point)
        xdotool("click", 3)
        poll("no popup menu", lambda: popup_shown(run, 500))
        if shot:
            run.screenshot(shot)
        m_left, m_top, m_right, m_bottom = popup_rect(run)
        height = (m_bottom - m_top) / entries
        xdotool("mousemove", (m_left + m_right) // 2, int(m_top + (entry + 0.5) * height))
        xdotool("click", 1)

    def answer_box(self, run, caption, text, button):
        """The message box the page opened: its text, then a press of its button."""
        status, out = run.probe("wait-titled", 10000, caption, window_class="#32770")
        self.assertEqual(status, 0, f"no message box {caption}")
        self.assertEqual(out.split(" ", 1)[1], text)
        self.assertEqual(run.probe("press", caption, button, window_class="#32770")[0], 0)
        poll(f"the box {caption} stayed", lambda: not find_window(caption))

    def press_ok(self, folder, key, value):
        window = find_window(DIALOG_TITLE)
        self.assertTrue(window, "the settings dialog closed")
        xdotool("windowfocus", "--sync", window)
        time.sleep(SETTLE)
        keys("Return")
        poll("OK did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        poll("the file was not saved after OK", lambda: self.saved_config(folder).get(key) == value)

    def test_the_menu_key_and_shift_f10_open_the_selected_servers_menu(self):
        folder = self.folder("keys", {"Data.dat": CONFIG})
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        # From the page list past OK and Cancel into the tree; Down twice: the
        # group, then its server.
        keys("Tab", "Tab", "Tab", "Down", "Down")
        for key in ("Menu", "shift+F10"):
            xdotool("key", key)
            poll(f"{key} opened no menu", lambda: popup_shown(run, 500))
            m_left, m_top, m_right, m_bottom = popup_rect(run)
            t_left, t_top, t_right, t_bottom = rects(run.probe("item-rect", DIALOG_TITLE, SERVER_TREE,
                                                               window_class="#32770")[1])[0]
            self.assertTrue(t_left <= m_left <= t_right and t_top < m_top < t_bottom, "not at the entry")
            run.screenshot(f"server-menu-by-{key.replace('+', '-')}.png")
            keys("Escape")
            poll("Escape did not close the menu", lambda: not popup_shown(run))
        # "Настройки..." of that menu, from the keyboard too: the server's editor.
        xdotool("key", "Menu")
        poll("no menu", lambda: popup_shown(run, 500))
        m_left, m_top, m_right, m_bottom = popup_rect(run)
        xdotool("mousemove", (m_left + m_right) // 2, int(m_top + 3.5 * (m_bottom - m_top) / 5))
        xdotool("click", 1)
        poll("the menu did not open the server editor", lambda: find_window(EDITOR_TITLE))
        keys("Escape")
        poll("Escape did not close the editor", lambda: not find_window(EDITOR_TITLE))
        self.click_item(run, DIALOG_TITLE, 2)
        poll("Cancel did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        self.assertEqual(run.close(), 0)

    def test_an_empty_list_takes_a_new_server_from_beside_the_entries(self):
        empty = b"irc.nick.0 = 'before';\r\noptions.connectonstartup = 'no';\r\n"
        folder = self.folder("empty", {"Data.dat": empty})
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        # Beside the entries: "Новая группа", "Новый сервер...".
        self.choose_from_menu(run, self.tree_point(run), 2, 1, "empty-list-popup.png")
        title = "Установки новый сервер"
        editor = poll("the menu did not open the server editor", lambda: find_window(title))
        self.assertEqual(run.probe("item-text", title, 20540, window_class="#32770")[1], "localhost")
        xdotool("windowfocus", "--sync", editor)
        time.sleep(SETTLE)
        # The name field first, its text selected; the address after the group.
        xdotool("type", "--delay", 40, "new.example.org")
        keys("Tab", "Tab")
        xdotool("type", "--delay", 40, "new.example.org")
        keys("Return")
        poll("OK did not close the editor", lambda: not find_window(title))
        time.sleep(SETTLE)
        run.screenshot("empty-list-filled.png")
        self.press_ok(folder, "server.1.addr", "new.example.org")
        self.assertEqual(run.close(), 0)
        entries = self.saved_config(folder)
        self.assertEqual(entries.get("server.1"), "new.example.org")
        self.assertEqual(entries.get("server"), "1", "the only server is the current one")
        self.assertEqual(entries.get("server.1.group"), "0")
        self.assertEqual(entries.get("group.0"), "новая группа".encode().decode("latin-1"))

    def test_deleting_the_last_server_or_group_is_refused(self):
        folder = self.folder("last", {"Data.dat": CONFIG})
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        # The server's menu: "Удалить" is its third entry, the group's too.
        self.choose_from_menu(run, self.tree_point(run, FIRST_SERVER), 5, 2)
        self.answer_box(run, "Ошибка", "Это последний сервер. Удалять нельзя.", 1)
        self.choose_from_menu(run, self.tree_point(run, FIRST_GROUP), 4, 2)
        self.answer_box(run, "Ошибка", "Последняя группа не может быть удалена", 1)
        self.press_ok(folder, "server.0", "irc.selk.example.org")
        self.assertEqual(run.close(), 0)
        entries = self.saved_config(folder)
        self.assertEqual(entries.get("group.0"), "Selk")
        self.assertEqual(entries.get("server.0.addr"), "irc.selk.example.org")

    def test_deleting_a_group_asks_first_and_takes_its_servers_the_current_one_too(self):
        # "Other" sorts before "Selk": its row and its server's come first; that
        # server is the current one.
        two_groups = CONFIG.replace(b"server = '0'", b"server = '1'") + (b"group.1 = 'Other';\r\n"
                                                                         b"server.1 = 'other.example.org';\r\n"
                                                                         b"server.1.group = '1';\r\n"
                                                                         b"server.1.addr = 'other.example.org';\r\n"
                                                                         b"server.1.port = '6667';\r\n")
        folder = self.folder("group", {"Data.dat": two_groups})
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        self.choose_from_menu(run, self.tree_point(run, FIRST_SERVER), 5, 2)
        self.answer_box(run, "Ошибка", "Активный сервер не может быть удален", 1)
        self.choose_from_menu(run, self.tree_point(run, FIRST_GROUP), 4, 2, "group-popup.png")
        question = "Удалить эту группу и все серверы в ней?"
        self.answer_box(run, "Тревога", question, 7)   # No: nothing goes
        self.choose_from_menu(run, self.tree_point(run, FIRST_GROUP), 4, 2)
        self.answer_box(run, "Тревога", question, 6)   # Yes
        self.press_ok(folder, "group.1", None)
        self.assertEqual(run.close(), 0)
        entries = self.saved_config(folder)
        self.assertNotIn("server.1", entries, "the group's server went with it")
        self.assertNotIn("server.1.addr", entries)
        self.assertEqual(entries.get("group.0"), "Selk")
        self.assertEqual(entries.get("server.0.addr"), "irc.selk.example.org")
        self.assertEqual(entries.get("server"), "1", "the current index travels with the list")

    def click_item(self, run, title, item):
        """A click in the middle of a control of the window with that title."""
        status, out = run.probe("item-rect", title, item, window_class="#32770")
        self.assertEqual(status, 0, f"no control {item} in {title}: {out}")
        left, top, right, bottom = rects(out)[0]
        xdotool("mousemove", (left + right) // 2, (top + bottom) // 2)
        xdotool("click", 1)

    def test_log_folder_browser_takes_a_long_path_whole(self):
        # A folder whose path has spaces, Cyrillic letters and far more than 63
        # bytes; the field names the folder above it, where the browser opens.
        folder = self.folder("logs")
        above = folder / "журналы чата"
        chosen = above / "Мой длинный каталог для журналов"
        chosen.mkdir(parents=True)
        wanted = selk_e2e.windows_path(chosen)
        self.assertGreater(len(wanted.encode()), 63)
        location = selk_e2e.windows_path(above).replace("\\", "\\\\")
        (folder / "Data.dat").write_bytes(CONFIG + f"logging.location = '{location}';\r\n".encode())
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        self.walk_to(DEFAULT_ROW, CAPTIONS.index("вести лог-файл"))
        self.click_item(run, DIALOG_TITLE, LOG_BROWSE_BUTTON)
        browser = poll("the button did not open the folder browser", lambda: find_window(BROWSER_TITLE))
        xdotool("windowfocus", "--sync", browser)
        time.sleep(SETTLE)
        run.screenshot("log-browser-opened.png")
        # It opens on the field's folder with OK focused: back into the tree, open
        # the folder, go down into its only folder, take it.
        keys("shift+Tab", "Right", "Right")
        time.sleep(SETTLE)
        run.screenshot("log-browser-chosen.png")
        keys("Return")
        poll("OK did not close the browser", lambda: not find_window(BROWSER_TITLE))
        poll("the field did not take the chosen folder",
             lambda: run.probe("item-text", DIALOG_TITLE, LOG_LOCATION, window_class="#32770")[1] == wanted)
        self.click_item(run, DIALOG_TITLE, 1)
        poll("OK did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        stored = wanted.encode().decode("latin-1")
        poll("the file was not saved after OK", lambda: self.saved_config(folder).get("logging.location") == stored)
        self.assertEqual(run.close(), 0)
        self.assertEqual(self.saved_config(folder).get("logging.location"), stored, "the whole path")

    def test_log_folder_browser_refuses_a_folder_past_the_path_limit_aloud(self):
        # A folder whose path is longer than the system's path limit (259
        # characters) below the field's folder: refused with a message, never cut.
        folder = self.folder("too-long")
        above = folder / "журналы"
        head = "очень длинная папка "
        room = 300 - len(selk_e2e.windows_path(above)) - 1 - len(head)
        chosen = above / (head + "x" * max(1, min(room, 200)))
        chosen.mkdir(parents=True)
        self.assertGreater(len(selk_e2e.windows_path(chosen)), 259)
        location = selk_e2e.windows_path(above).replace("\\", "\\\\")
        (folder / "Data.dat").write_bytes(CONFIG + f"logging.location = '{location}';\r\n".encode())
        run = self.start(folder)
        run.wait_window()
        self.open_dialog(run)
        self.walk_to(DEFAULT_ROW, CAPTIONS.index("вести лог-файл"))
        self.click_item(run, DIALOG_TITLE, LOG_BROWSE_BUTTON)
        browser = poll("the button did not open the folder browser", lambda: find_window(BROWSER_TITLE))
        xdotool("windowfocus", "--sync", browser)
        time.sleep(SETTLE)
        keys("shift+Tab", "Right", "Right", "Return")
        self.answer_box(run, "Ошибка", "Эту папку нельзя выбрать: её путь длиннее 259 знаков или она не на диске. "
                                       "Выберите другую папку.", 1)
        self.assertEqual(run.probe("item-text", DIALOG_TITLE, LOG_LOCATION, window_class="#32770")[1],
                         selk_e2e.windows_path(above), "the field keeps its folder")
        self.click_item(run, DIALOG_TITLE, 2)
        poll("Cancel did not close the dialog", lambda: not find_window(DIALOG_TITLE))
        self.assertEqual(run.close(), 0)

    def test_favourites_organiser_from_the_menu_bar_adds_a_channel_the_menu_joins(self):
        folder = self.folder("favourites", {"Data.dat": SESSION_CONFIG})
        self.server = Ngircd(folder / "server").start()
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        run.wait_window()
        poll("the channel was not joined", lambda: run.probe("title")[1] == "#selk - Selk IRC")
        main = poll("no main window", lambda: find_window(".*Selk IRC"))
        xdotool("windowfocus", "--sync", main)
        # "Правка..." in the menu bar's "Избранное" (above the built-in favourite
        # "#selk") opens the organiser.
        self.open_favourites_menu(run, 2, 0, "favourites-menu-edit.png")
        poll("the menu did not open the favourites organiser", lambda: find_window(FAVOURITES_TITLE))
        xdotool("windowfocus", "--sync", find_window(FAVOURITES_TITLE))
        time.sleep(SETTLE)
        # "добавить" adds "#new", sorted above "#selk"; a click selects it,
        # "переименовать" opens its label, Enter keeps what is typed there.
        self.click_item(run, FAVOURITES_TITLE, FAVOURITES_ADD)
        status, out = run.probe("item-rect", FAVOURITES_TITLE, FAVOURITES_TREE, window_class="#32770")
        self.assertEqual(status, 0, f"no favourites tree: {out}")
        left, top, _, _ = rects(out)[0]
        xdotool("mousemove", left + 20, top + 9)
        xdotool("click", 1)
        self.click_item(run, FAVOURITES_TITLE, FAVOURITES_RENAME)
        time.sleep(SETTLE)
        xdotool("type", "--delay", 40, "#fav")
        keys("Return")
        time.sleep(SETTLE)
        run.screenshot("favourites-renamed.png")
        self.assertTrue(find_window(FAVOURITES_TITLE), "Enter in the label closed the organiser")
        self.click_item(run, FAVOURITES_TITLE, 1)
        poll("OK did not close the organiser", lambda: not find_window(FAVOURITES_TITLE))
        # The menu lists it after "Правка..." and before "#selk", and joins it.
        xdotool("windowfocus", "--sync", main)
        self.open_favourites_menu(run, 3, 1, "favourites-menu.png")
        poll("the favourite was not joined", lambda: run.probe("title")[1] == "#fav - Selk IRC")
        self.assertEqual(run.close(), 0)
        entries = self.saved_config(folder)
        self.assertEqual(entries.get("irc.channel.0"), "#fav")
        self.assertEqual(entries.get("irc.channel.1"), "#selk")

    def test_connecting_from_the_server_list_while_connected_asks_first(self):
        folder = self.folder("connect")
        self.server = Ngircd(folder / "server").start()
        port = str(self.server.port).encode()
        # The session's nick is the chosen one: the nick CONFIG chooses is left out.
        config = SESSION_CONFIG + CONFIG.replace(b"options.connectonstartup = 'no'", b"options.connectonstartup = 'yes'")
        config = config.replace(b"irc.nick.0 = 'before';\r\n", b"")
        config = config.replace(b"addr = 'irc.selk.example.org'", b"addr = '127.0.0.1'").replace(b"6669", port)
        (folder / "Data.dat").write_bytes(config)
        run = self.start(folder)
        run.wait_window()
        registered = lambda: len(re.findall(r'User "selk!\S+" registered', log_text(self.server.log)))
        poll("the client did not register", lambda: registered() == 1)
        self.open_dialog(run)
        question = "вы уже подключены. прервать текущее соединение, и подключиться к другому?"
        # "Подключиться", the server menu's last entry: No keeps the link.
        self.choose_from_menu(run, self.tree_point(run, FIRST_SERVER), 5, 4)
        self.answer_box(run, "соединение", question, 7)
        time.sleep(SETTLE)
        self.assertEqual(registered(), 1, "No connected again")
        # Yes ends it and connects again.
        self.choose_from_menu(run, self.tree_point(run, FIRST_SERVER), 5, 4)
        self.answer_box(run, "соединение", question, 6)
        poll("Yes did not connect again", lambda: registered() == 2)
        self.press_ok(folder, "server.0.addr", "127.0.0.1")
        self.assertEqual(run.close(), 0)

    def open_favourites_menu(self, run, entries, entry, shot=None):
        """A click on "Избранное", the menu bar's third entry, then on an entry (from 0)."""
        bars = sorted(rects(run.act("child-rects", "WCMENU")), key=lambda r: r[1])
        self.assertTrue(bars, "no menu bar")
        left, top, _, bottom = bars[0]
        xdotool("mousemove", left + FAVOURITES_IN_BAR, (top + bottom) // 2)
        xdotool("click", 1)
        poll("no favourites menu", lambda: popup_shown(run, 500))
        m_left, m_top, m_right, m_bottom = popup_rect(run)
        self.assertGreater(m_left, left + 120, "the menu is not under its entry")
        time.sleep(0.3)
        if shot:
            run.screenshot(shot)
        height = (m_bottom - m_top) / entries
        xdotool("mousemove", (m_left + m_right) // 2, int(m_top + (entry + 0.5) * height))
        xdotool("click", 1)

if __name__ == "__main__":
    selk_e2e.main()
