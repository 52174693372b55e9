"""The updater end to end, against Python's HTTP server on loopback.

The reminder opens the update dialog at start; "Искать сейчас" fetches
version.dat and, for a newer version, pub/selk-ru.exe. A download signed by the
publisher this build pins replaces Selk.exe through the whole hand-over: the old
program starts the download and closes, the download copies itself over the old
program and starts it with --update=success, and that one says so. Every other
download (unsigned, changed after signing, signed by someone else) is deleted
and reported, and Selk.exe stays byte for byte what it was.
"""

import datetime
import os
import functools
import http.server
import subprocess
import threading
from pathlib import Path

import code_signing
import selk_e2e
from selk_e2e import SelkTest, poll

CRLF = b"\r\n"
DIALOG = "Поиск обновлений"
ERROR = "Ошибка"
INFO = "Инфо"
PROGRAM = "Selk IRC"
WAIT = 60.0
CONFIG = "update settings.cfg"   # a blank inside: the hand-over must pass it on whole


class Files(http.server.SimpleHTTPRequestHandler):
    """Serves a folder and notes each request's path and Host header."""

    def __init__(self, *args, requests, **kwargs):
        self.requests = requests
        super().__init__(*args, **kwargs)

    def do_GET(self):
        self.requests.append((self.path, self.headers.get("Host")))
        super().do_GET()

    def log_message(self, *args):
        pass


class UpdateServer:
    def __init__(self, folder):
        self.folder = Path(folder)
        (self.folder / "pub").mkdir(parents=True, exist_ok=True)
        self.requests = []
        handler = functools.partial(Files, directory=str(self.folder), requests=self.requests)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def offer(self, version, program=None):
        (self.folder / "version.dat").write_bytes(b"version=" + version.encode() + CRLF)
        if program is not None:
            (self.folder / "pub" / "selk-ru.exe").write_bytes(program)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join(timeout=10)


def today():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")


def downloads_left():
    """Downloaded programs still in the prefix's temporary folders."""
    users = Path(os.environ["WINEPREFIX"]) / "drive_c" / "users"
    return [p for p in users.glob("*/**/Temp/*") if p.name.lower() == "selk.exe"]


class Update(SelkTest):
    def setUp(self):
        super().setUp()
        self.built = Path(selk_e2e.options.exe).read_bytes()
        self.pinned = code_signing.pinned_publisher(selk_e2e.options.exe)
        for left in downloads_left():
            left.unlink()

    def update_folder(self, name, server):
        """A program whose reminder is due, pointed at the server."""
        return self.folder(name, {CONFIG: CRLF.join([
            b"options.firststartup = 'no';",
            b"options.connectonstartup = 'no';",
            b"options.updatereminder = '14';",
            b"action.lastupdate = '2000-01-01';",
            f"options.updatehost = '127.0.0.1:{server.port}';".encode(),
        ]) + CRLF})

    def signed_program(self, folder, publisher, version=(1, 3, 1), change=None):
        """The built program as a newer build (its version resource says so), signed."""
        build = folder / "build.exe"
        data = code_signing.with_version(self.built, *version) if version else self.built
        build.write_bytes(change(data) if change else data)
        return code_signing.sign(build, folder / "signed.exe", publisher).read_bytes()

    def check_now(self, run):
        """Waits for the reminder's dialog and presses "Искать сейчас"."""
        self.dialog(run.target, DIALOG)
        self.assertEqual(self.on_dialog(run.target, "item-text", DIALOG, 24637), "Произвести поиск обновлений?")
        self.assertEqual(self.on_dialog(run.target, "checked", DIALOG, 20562), "1")
        self.on_dialog(run.target, "press", DIALOG, 6)

    def on_dialog(self, target, command, *args):
        """A probe command on a dialog or message box of the program at target."""
        status, out = selk_e2e.probe(command, target, *args, window_class="#32770")
        self.assertEqual(status, 0, f"probe {command} {args}: {out}")
        return out

    def dialog(self, target, title):
        """Waits for a dialog or message box of the program at target; its text."""
        status, out = selk_e2e.probe("wait-titled", target, int(WAIT * 1000), title,
                                     timeout=WAIT + 10, window_class="#32770")
        if status != 0:
            raise AssertionError(f"no window titled {title!r} within {WAIT} s: {out}")
        return out.split(" ", 1)[1] if " " in out else ""

    def answer_box(self, target, title):
        """The text of the program's message box with that title, answered with OK."""
        text = self.dialog(target, title)
        self.on_dialog(target, "press", title, 1)
        return text

    def end_replaced(self, run):
        """The replaced program (started by the hand-over, not by the test) shows
        its window and ends when it is closed."""
        status, out = run.probe("wait-window", int(WAIT * 1000), timeout=WAIT + 10)
        self.assertEqual(status, 0, f"the replaced program did not show its window: {out}")
        self.assertEqual(run.probe("close")[0], 0)
        if run.probe("wait-gone", 20000, timeout=30)[0] != 0:
            run.probe("end-process")
            self.fail("the replaced program did not end after its window was closed")

    def start_download(self, download, target, *args, starter=0):
        """The downloaded program, started as the old one starts it: --update= with
        the old program's path first, and the proof of it (the starter's process id
        and that path) in the environment."""
        env = dict(os.environ, SELK_HAND_OVER=f"{starter}|{target}")
        return subprocess.Popen(["wine", str(download), f"--update={target}", *args], cwd=str(download.parent),
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.kill()
            process.wait()

    def test_a_signed_newer_program_replaces_the_old_one_and_says_so(self):
        with UpdateServer(Path(selk_e2e.options.work) / "server-handover") as server:
            folder = self.update_folder("new version", server)
            signed = self.signed_program(folder.parent, self.pinned)
            self.assertNotEqual(signed, self.built)
            server.offer("1.3.1", signed)

            old = self.start(folder, f"--config={CONFIG}")
            old.wait_window()
            self.check_now(old)
            # The old program starts the download and closes itself.
            self.assertEqual(old.wait_exit(timeout=WAIT), 0)

            # The download replaced it and started it again, with --update=success.
            self.assertEqual(self.answer_box(old.target, PROGRAM), "Обновление произведено успешно")
            replaced = (folder / "Selk.exe").read_bytes()
            self.end_replaced(old)

        self.assertTrue(replaced == signed, "Selk.exe is not the signed download")
        self.assertEqual(server.requests, [("/version.dat", f"127.0.0.1:{server.port}"),
                                           ("/pub/selk-ru.exe", f"127.0.0.1:{server.port}")])
        # The configuration named with a blank reached the replaced program whole.
        self.assertFalse((folder / "update").exists())
        self.assertEqual(sorted(p.name for p in folder.iterdir()), sorted(["Selk.exe", "Selk.osk", CONFIG]))
        entries = self.read_config(folder / CONFIG)
        self.assertEqual(entries.get("action.lastupdate"), today())
        # "yes" from the dialog's check box; the replaced program read it as 14 days.
        self.assertEqual(entries.get("options.updatereminder"), "14")

    def test_the_hand_over_waits_for_the_old_program_to_end_and_asks_nothing(self):
        folder = self.folder("still running", {CONFIG: CRLF.join([
            b"options.firststartup = 'no';",
            b"options.connectonstartup = 'no';",
        ]) + CRLF})
        work = folder.parent / "download"
        work.mkdir(exist_ok=True)
        download = code_signing.sign(selk_e2e.options.exe, work / "SELK.EXE", self.pinned)
        old = self.start(folder, f"--config={CONFIG}")
        old.wait_window()
        status, pid = old.probe("process-id")
        self.assertEqual(status, 0, pid)

        hand_over = self.start_download(download, old.target, f"--config={CONFIG}", starter=int(pid))
        try:
            target = selk_e2e.windows_path(download)
            # While the old program runs the download waits for it: it neither asks
            # nor replaces anything (watched for a few seconds).
            with self.assertRaises(AssertionError):
                poll("the download to ask or end while the old program runs",
                     lambda: hand_over.poll() is not None
                     or selk_e2e.probe("wait-titled", target, 0, PROGRAM, window_class="#32770")[0] == 0,
                     timeout=3.0)
            self.assertTrue((folder / "Selk.exe").read_bytes() == self.built, "replaced while it ran")
            # The old program ends; the hand-over goes on at once, without a question.
            self.assertEqual(old.close(), 0)
            self.assertEqual(hand_over.wait(timeout=WAIT), 0)
        finally:
            self.stop(hand_over)

        self.assertEqual(self.answer_box(old.target, PROGRAM), "Обновление произведено успешно")
        self.end_replaced(old)
        self.assertTrue((folder / "Selk.exe").read_bytes() == download.read_bytes())
        self.assertFalse((folder / "Selk.exe.new").exists())

    def test_a_hand_over_that_cannot_replace_ends_on_cancel_and_starts_nothing(self):
        work = Path(selk_e2e.options.work) / "nowhere"
        work.mkdir(parents=True, exist_ok=True)
        download = code_signing.sign(selk_e2e.options.exe, work / "SELK.EXE", self.pinned)
        missing = selk_e2e.windows_path(work / "no such folder" / "Selk.exe")
        hand_over = self.start_download(download, missing)
        try:
            target = selk_e2e.windows_path(download)
            self.dialog(target, PROGRAM)
            self.on_dialog(target, "press", PROGRAM, 2)   # IDCANCEL
            self.assertEqual(hand_over.wait(timeout=WAIT), 0)
        finally:
            self.stop(hand_over)
        self.assertFalse((work / "no such folder").exists())
        self.assertEqual(sorted(p.name for p in work.iterdir() if p.suffix.lower() == ".exe"), ["SELK.EXE"])

    def test_downloads_not_signed_by_our_publisher_are_deleted_and_reported(self):
        work = Path(selk_e2e.options.work) / "refused"
        work.mkdir(parents=True, exist_ok=True)
        signed = self.signed_program(work, self.pinned)
        foreign = self.signed_program(work, code_signing.make_publisher(work, "Someone Else"))
        cases = {
            "unsigned": self.built,
            "changed after signing": code_signing.tampered(signed),
            "a broken signature": code_signing.broken_signature(signed),
            "foreign bytes in an enlarged certificate table": code_signing.padded_certificate_table(signed),
            "signed by someone else": foreign,
            # Signed by our publisher, but no newer version of this program.
            "the running build itself (a rollback)": self.signed_program(work, self.pinned, version=None),
            "an older build, 1.2.101": self.signed_program(work, self.pinned, version=(1, 2, 101)),
            "another product": self.signed_program(work, self.pinned, change=lambda d: code_signing.with_product_name(d, "Selk IRX")),
            "no version resource": self.signed_program(work, self.pinned, change=code_signing.without_version),
        }
        for name, program in cases.items():
            with self.subTest(name), UpdateServer(work / ("server " + name)) as server:
                folder = self.update_folder(name, server)
                server.offer("2.0.0", program)
                run = self.start(folder, f"--config={CONFIG}")
                run.wait_window()
                self.check_now(run)
                self.assertEqual(self.answer_box(run.target, ERROR),
                                 "Загруженное обновление повреждено или не подписано и было удалено.")
                # The program goes on; nothing was started and nothing replaced.
                poll("the update dialog to close",
                     lambda: run.probe("wait-titled", 0, DIALOG, window_class="#32770")[0] != 0)
                self.assertTrue(run.running())
                self.assertEqual(run.close(), 0)
                self.assertTrue((folder / "Selk.exe").read_bytes() == self.built, "Selk.exe was changed")
                self.assertEqual(downloads_left(), [])
                self.assertEqual([p for p, _ in server.requests], ["/version.dat", "/pub/selk-ru.exe"])

    def test_the_reminder_comes_from_the_second_start_on(self):
        folder = self.folder("reminder", {"Data.dat": CRLF.join([
            b"options.connectonstartup = 'no';",
            b"options.updatereminder = 'yes';",
            b"options.updatehost = '127.0.0.1:9';",
        ]) + CRLF})
        for start in ("first", "second"):
            run = self.start(folder)
            run.wait_window()
            # Once the window answers, start-up is past the reminder (the dialog's
            # own loop answers for it too).
            self.assertEqual(run.probe("answers", 20000, timeout=30)[0], 0)
            shown = run.probe("wait-titled", 0, DIALOG, window_class="#32770")[0] == 0
            self.assertEqual(shown, start == "second", f"{start} start")
            if shown:
                self.on_dialog(run.target, "press", DIALOG, 7)   # "Позже"
                poll("the update dialog to close",
                     lambda: run.probe("wait-titled", 0, DIALOG, window_class="#32770")[0] != 0)
            self.assertEqual(run.close(), 0)
        entries = self.read_config(folder / "Data.dat")
        self.assertEqual(entries.get("options.firststartup"), "no")
        self.assertEqual(entries.get("action.lastupdate"), today())

    def test_the_same_version_is_no_update(self):
        with UpdateServer(Path(selk_e2e.options.work) / "server-same") as server:
            folder = self.update_folder("same", server)
            server.offer("1.3.0")
            run = self.start(folder, f"--config={CONFIG}")
            run.wait_window()
            self.check_now(run)
            self.assertEqual(self.answer_box(run.target, INFO), "Доступных обновлений не найдено.")
            self.assertEqual(run.close(), 0)
        self.assertEqual([p for p, _ in server.requests], ["/version.dat"])
        self.assertEqual(self.read_config(folder / CONFIG).get("action.lastupdate"), today())
        self.assertTrue((folder / "Selk.exe").read_bytes() == self.built)


if __name__ == "__main__":
    selk_e2e.main()
