"""The first hour of a new user, against a local ngircd with scripted peers: the
chosen nick is used without a prompt, /help answers in Russian in the window it is
typed in, /msg to a nick without a query window says whom it went to, the program
names itself with the build's version, a separator carries no timestamp, the
lines typed go out in the code page the channel is written in, and every date
follows the user's regional settings (as the prefix stands and under Russian)."""

import re
import subprocess

import selk_e2e
from irc_peer import IrcPeer, Ngircd
from selk_e2e import InteractiveTest, poll, program_version, xdotool
from test_client_bad_input import x_window

NICK = "selk"
CHANNEL = "#selk"
TITLE = f"{CHANNEL} - Selk IRC"
# Only the chosen nick, as the identity page or the nick prompt leaves it.
CONFIG = f"irc.nick.0 = '{NICK}';\r\noptions.charset = 'auto';\r\n".encode()
WAIT = 30.0
PROMPT_TITLE = "сменить ник"
TIME_ONLY = re.compile(r"^\[\d\d:\d\d\]\s*$")


def lines_of(text):
    return [line for view in text.split("\f") for line in view.split("\r\n")]


class FirstHour(InteractiveTest):
    def begin(self, name, config=CONFIG, env=None):
        folder = self.folder(name, {"Data.dat": config})
        self.server = Ngircd(folder / "server").start()
        self.peer = IrcPeer(self.server.port, "alice")
        self.peer.join(CHANNEL)
        mark = self.peer.mark()
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk", env=env)
        run.wait_window()
        self.peer.wait_for(rf"^:{NICK}!\S+ JOIN :?{CHANNEL}", WAIT, start=mark)
        poll("the channel did not become current", lambda: run.probe("title")[1] == TITLE)
        return folder, run

    def panes(self, run):
        status, out = run.probe("pane-text")
        self.assertEqual(status, 0, out)
        return out

    def type_line(self, text):
        xdotool("windowfocus", "--sync", x_window(TITLE))
        xdotool("type", "--delay", 20, text)
        xdotool("key", "Return")

    def paste_line(self, run, text):
        """Text that xdotool cannot type (Cyrillic) goes in through the clipboard."""
        block = run.folder / "paste.txt"
        block.write_bytes(text.encode("utf-8"))
        run.act("set-clipboard", selk_e2e.windows_path(block))
        xdotool("windowfocus", "--sync", x_window(TITLE))
        xdotool("key", "ctrl+v")
        xdotool("key", "Return")

    def test_a_session_as_a_new_user_meets_it(self):
        folder, run = self.begin("session")
        # Only irc.nick.0 is set: it went out, and nobody asked.
        found = subprocess.run(["xdotool", "search", "--name", PROMPT_TITLE], capture_output=True, text=True,
                               timeout=30).stdout.split()
        self.assertEqual(found, [], "the nick prompt showed although a nick was chosen")

        # CTCP VERSION names the build's version; the status window shows the request,
        # then a separator without a time of its own.
        version = program_version()
        mark = self.peer.mark()
        self.peer.say(NICK, "\x01VERSION\x01")
        reply = self.peer.wait_for(rf"NOTICE alice :\x01VERSION ", WAIT, start=mark)
        self.assertIn(f"\x01VERSION Selk IRC v{version} (ru)\x01", reply)
        poll("the request was not shown", lambda: run.probe("pane-count", "[alice VERSION]")[1] == "1")
        lines = lines_of(self.panes(run))
        self.assertEqual([l for l in lines if TIME_ONLY.match(l)], [], "a separator carries a timestamp")
        self.assertTrue(any(re.match(r"^\[\d\d:\d\d\] \[alice VERSION\]$", l) for l in lines), lines)

        # The channel is written in cp1251: it is read right and answered in cp1251.
        greeting = "здравствуйте, как дела"
        self.peer.say_bytes(CHANNEL, greeting.encode("cp1251"))
        poll("the cp1251 line was not read", lambda: run.probe("pane-count", f"<alice> {greeting}")[1] == "1")
        mark = self.peer.mark()
        self.paste_line(run, "привет всем")
        self.peer.wait_for_bytes(b"PRIVMSG #selk :" + re.escape("привет всем".encode("cp1251")) + b"$", WAIT,
                                 start=mark)
        # Then it is written in UTF-8: so is the answer.
        self.peer.say(CHANNEL, "а теперь в юникоде")
        poll("the UTF-8 line was not read", lambda: run.probe("pane-count", "<alice> а теперь в юникоде")[1] == "1")
        mark = self.peer.mark()
        self.paste_line(run, "понятно")
        self.peer.wait_for_bytes(b"PRIVMSG #selk :" + re.escape("понятно".encode("utf-8")) + b"$", WAIT, start=mark)

        # /help answers here, in Russian: commands, aliases with what they run, keys.
        mark = self.peer.mark()
        self.type_line("/help")
        poll("/help did not answer", lambda: run.probe("pane-count", "*** Справка Selk IRC")[1] == "1")
        for line in ("  /msg → privmsg $0 :$p", "  !server хост[:порт] — ", "  Ctrl+F, F3 — ", "  Alt+S — "):
            self.assertEqual(run.probe("pane-count", line)[1], "1", line)
        self.assertEqual(run.probe("pane-count", "неизвестная команда")[1], "0")
        self.type_line("/help ctrl+tab")
        poll("/help ctrl+tab did not answer", lambda: run.probe("pane-count", "  Ctrl+Tab, Ctrl+Shift+Tab")[1] == "1")

        # /msg to a nick without a query window: the status window says whom to.
        bob = IrcPeer(self.server.port, "bob")
        try:
            mark = bob.mark()
            self.type_line("/msg bob hi there")
            bob.wait_for(rf"^:{NICK}!\S+ PRIVMSG bob :hi there$", WAIT, start=mark)
            poll("the echo did not name bob", lambda: run.probe("pane-count", "-> bob: hi there")[1] == "1")
            self.assertEqual(run.probe("pane-count", f"<{NICK}> hi there")[1], "0")
            # With bob's query open, the echo goes there as said in it.
            bob.say(NICK, "hello back")
            poll("bob's query did not open", lambda: run.probe("pane-count", "<bob> hello back")[1] == "1")
            self.type_line("/msg bob again")
            bob.wait_for(rf"^:{NICK}!\S+ PRIVMSG bob :again$", WAIT, start=mark)
            poll("the echo did not reach the query", lambda: run.probe("pane-count", f"<{NICK}> again")[1] == "1")
            self.assertEqual(run.probe("pane-count", "-> bob: again")[1], "0")
        finally:
            bob.close()
        run.screenshot("first-hour.png")
        self.assertEqual(run.close(), 0)
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual(entries.get("irc.nick.0"), NICK)
        self.assertEqual(entries.get("options.charset"), "auto")

    def dates(self, name, env, date, time_of_day):
        folder, run = self.begin(name, env=env)
        when = rf"{date} {time_of_day}"
        # The windows' text is what a failure shows.
        poll("the session start shows no date in the region's form", lambda: self.panes(run),
             until=lambda text: re.search(rf"\*\*\* начало сессии \({when}\)", text))
        # The channel's creation time (329, from ngircd after the client's MODE).
        poll("the channel's creation time shows no date in the region's form", lambda: self.panes(run),
             until=lambda text: re.search(rf"\*\*\* канал открыт с {when}", text))
        run.screenshot(f"{name}.png")
        self.assertEqual(run.close(), 0)

    def test_dates_follow_the_regional_settings_of_the_prefix(self):
        self.dates("dates-default", None, r"\d{1,2}/\d{1,2}/\d{4}", r"\d{1,2}:\d\d:\d\d [AP]M")

    def test_dates_follow_russian_regional_settings(self):
        self.dates("dates-russian", {"LC_ALL": "ru_RU.UTF-8"}, r"\d\d\.\d\d\.\d{4}", r"\d\d:\d\d:\d\d")


if __name__ == "__main__":
    selk_e2e.main()
