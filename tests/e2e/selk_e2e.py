"""The end-to-end harness: Selk.exe under Wine on the test run's Xvfb display.

Each test file is run by CTest as
    python3 tests/e2e/test_x.py --exe <Selk.exe> --probe <selkprobe.exe> --work <folder>
with WINEPREFIX, WINEDEBUG and DISPLAY already exported (scripts/test does that).

A test copies Selk.exe into a fresh folder of its own (the program keeps Data.dat
beside itself), starts it with `wine`, waits for its window with the probe, acts
as a user would, closes the window with WM_CLOSE and waits for the process with a
deadline. Every process is started here and stopped by its PID; killing the
program is the last resort after a deadline, and then the test fails.
"""

import argparse
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MAIN_CLASS = "WCMAIN"
START_TIMEOUT = 30.0   # seconds until the main window shows (a cold wineserver is slow)
EXIT_TIMEOUT = 20.0    # seconds from the close until the process has ended
PROBE_TIMEOUT = 30.0

options = None   # --exe, --probe, --work of this run


def windows_path(path):
    """The path under Wine's Z: drive, which maps the Unix root."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


# --- the configuration text format, read as the program reads it ------------

_ESCAPES = {"'": "'", "\\": "\\", "n": "\n", "r": "\r", "t": "\t", "1": "\x01"}


def parse_config(data):
    """Entries of a configuration text as {lower-case key: (key, value)}.

    Tokens: white space, // and /* */ comments where a token starts, the
    separators = , ; and quoted values with backslash escapes; any other run of
    bytes is a key. Only the first value after a key is kept.
    """
    text = data.decode("latin-1") if isinstance(data, bytes) else data
    entries, key, values, i, n = {}, "", 0, 0, len(text)
    while i < n:
        c = text[i]
        if c in " \t\r\n=,;":
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end + 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c == "'":
            i += 1
            value = []
            while i < n and text[i] != "'":
                if text[i] == "\\" and i + 1 < n:
                    value.append(_ESCAPES.get(text[i + 1], " "))
                    i += 2
                else:
                    value.append(text[i])
                    i += 1
            i += 1
            if values == 0:
                entries[key.lower()] = (key, "".join(value))
            values += 1
        else:
            start = i
            while i < n and text[i] not in " \t\r\n=,;":
                i += 1
            key, values = text[start:i], 0
    return {k: v for k, (_, v) in entries.items()}


def program_version():
    """The version the build gives the program, from the project's CMake file."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(Selk VERSION (\d+\.\d+\.\d+)", text).group(1)


def builtin_defaults():
    return parse_config((ROOT / "res" / "defaults.cfg").read_bytes())


PRUNED = ("aliases.", "event.", "irc.", "logging.", "options.")


def entries_equal_to_defaults(entries):
    """The entries of the pruned subtrees that hold their built-in default."""
    defaults = builtin_defaults()
    return sorted(k for k, v in entries.items()
                  if k.startswith(PRUNED) and k in defaults and defaults[k] == v)


def is_sound_config(data):
    """True when every line of the file is one entry exactly as the writer writes it."""
    text = data.decode("latin-1")
    line = re.compile(r"^[^ \t\r\n=,;]* = '(?:[^'\\\r\n]|\\.)*';$")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return all(line.match(entry) for entry in lines)


# --- processes ---------------------------------------------------------------

def wine_command(args, timeout, what, env=None):
    """Runs a Wine program to its end; (exit status, output, Wine's messages).
    env: variables to set for it (a run's LC_ALL: see Run.probe).

    Its output goes through files, never a pipe read to its end: a process the
    program starts for the prefix (explorer.exe for the desktop, services.exe)
    inherits its handles and would hold a pipe open long after it ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(["wine", *map(str, args)], stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                env={**os.environ, **env} if env else None)
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise AssertionError(f"{what} did not answer within {timeout} s; {prefix_state()}")
        out.seek(0)
        err.seek(0)
        return (proc.returncode, out.read().decode("utf-8", errors="replace").strip(),
                err.read().decode(errors="replace"))


def probe(command, exe, *args, timeout=PROBE_TIMEOUT, window_class=MAIN_CLASS, env=None):
    """Runs the probe on the program's top-level window of the class (the main
    window unless told, e.g. "WCMENU" for an open popup); (exit status, output line)."""
    status, text, wine_said = wine_command([options.probe, command, window_class, exe, *args], timeout,
                                           f"probe {command}", env)
    if status not in (0, 1, 2) or (status == 1 and not text and "wine" in wine_said):
        # Not one of the probe's own answers (each prints a line): Wine could not run it.
        raise AssertionError(f"probe {command} ended with {status}: {text}\n"
                             f"  {prefix_state()}\n  Wine's output: {wine_said.strip()}")
    return status, text


def xdotool(*args, timeout=30):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=timeout, stdout=subprocess.DEVNULL)


def rects(text):
    """The probe's rectangles "L,T,R,B L,T,R,B ..." as tuples."""
    return [tuple(int(n) for n in item.split(",")) for item in text.split()]


def popup_shown(run, timeout_ms=0):
    """True when the program shows a popup menu (a top-level WCMENU window)."""
    return run.probe("wait-window", timeout_ms, window_class="WCMENU")[0] == 0


def popup_rect(run):
    """The screen rectangle of the program's open popup menu."""
    status, out = run.probe("frame", window_class="WCMENU")
    if status != 0:
        raise AssertionError(f"no popup menu: {out}")
    return rects(out.split()[0].split("=", 1)[1])[0]


def poll(what, read, timeout=30.0, until=bool):
    """read() until until(value) holds (a true value unless told); returns that value.
    After timeout it fails with what and the last value read."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if until(value):
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} within {timeout} s; last seen: {value!r}")
        time.sleep(0.1)


def x_windows(name, visible=True, timeout=30):
    """The X windows whose name matches the regular expression, as xdotool's ids.

    xdotool (Debian 12's) ends with an X error when a window it looks at is
    destroyed during the search, with the same status as "none found": such a
    search says nothing about the window looked for, so it is made again."""
    args = ["xdotool", "search", *(["--onlyvisible"] if visible else []), "--name", name]
    errors = []
    for _ in range(20):
        found = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
        if "X Error" not in found.stderr:
            return found.stdout.split()
        errors.append(found.stderr.strip().splitlines()[0])
    raise AssertionError(f"xdotool search {name!r} met an X error 20 times: {errors[-1]}")


def x_window(name, visible=True):
    """The first X window whose name matches, or None."""
    found = x_windows(name, visible)
    return found[0] if found else None


class InputLock:
    """The display's keyboard focus and pointer, one test at a time: tests that
    type and click must not run into each other when CTest runs them in parallel."""

    def __enter__(self):
        name = os.environ.get("DISPLAY", "").replace(":", "_").replace("/", "_")
        self.file = open(f"/tmp/selk-e2e-input{name}.lock", "w")
        fcntl.flock(self.file, fcntl.LOCK_EX)
        return self

    def __exit__(self, *_):
        fcntl.flock(self.file, fcntl.LOCK_UN)
        self.file.close()


def _next_free(folder, pattern):
    n = 1
    while (folder / pattern.format(n)).exists():
        n += 1
    return folder / pattern.format(n)


def wine_server_socket(prefix):
    """Where the prefix's wineserver listens: in a folder named after the prefix's
    device and inode, under /tmp/.wine-UID or (Debian's Wine) under the private
    /tmp folder whose name the prefix's file "wineserver" holds."""
    info = os.stat(prefix)
    base = Path(f"/tmp/.wine-{os.getuid()}")
    named = Path(prefix) / "wineserver"
    if named.exists():
        base = Path("/tmp") / named.read_text().strip()
    return base / f"server-{info.st_dev:x}-{info.st_ino:x}" / "socket"


def prefix_state():
    """The Wine prefix as a start finds it: made, its registry, its server."""
    prefix = Path(os.environ.get("WINEPREFIX", ""))
    if not prefix.is_dir():
        return f"prefix {prefix}: missing"
    parts = [f"prefix {prefix}"]
    for name in ("system.reg", "user.reg", ".update-timestamp"):
        path = prefix / name
        parts.append(f"{name}: {path.stat().st_size} bytes" if path.exists() else f"{name}: missing")
    socket_path = wine_server_socket(prefix)
    parts.append(f"wineserver: {'listening' if socket_path.exists() else 'not running'} ({socket_path})")
    return "; ".join(parts)


def exit_origin(code, output):
    """Who gave the exit code, as far as Wine's output tells."""
    if code is None:
        return "the program was still running and was killed"
    if "wine client error" in output:
        return "Wine: the program lost its wineserver (a client error ends it with 1)"
    loader = re.search(r"\bwine: .*", output)
    if loader:
        return f"Wine's loader: it could not start the program ({loader.group(0).strip()})"
    if "Unhandled exception" in output or "Backtrace" in output:
        return "a crash of the program (Wine's debugger printed it)"
    if code == 255:
        return "the program: it ends with -1 when its skin cannot be used"
    return "the program itself (Wine printed nothing about it)"


def start_report(code, output_file):
    """Wine's output, the exit code's origin and the prefix's state, for a start that failed."""
    try:
        output = Path(output_file).read_text(errors="replace")
    except OSError as error:
        output = f"(unreadable: {error})"
    lines = output.strip().splitlines()
    shown = "\n".join("    " + line for line in lines[-40:]) or "    (nothing)"
    return (f"  origin: {exit_origin(code, output)}\n"
            f"  {prefix_state()}\n"
            f"  Wine's output ({output_file}):\n{shown}")


class Run:
    """One running Selk.exe, started from its own folder. What Wine prints for it
    goes to a file in the run's wine-output folder, read back when a start fails."""

    def __init__(self, folder, args, env=None):
        self.folder = Path(folder).resolve()
        self.exe = self.folder / "Selk.exe"
        self.target = windows_path(self.exe)
        self.args = list(args)
        self.env = dict(env or {})
        # Outside the program's folder, which tests look into.
        outputs = Path(options.work).resolve() / "wine-output"
        outputs.mkdir(parents=True, exist_ok=True)
        self.output = _next_free(outputs, f"{self.folder.parent.name}.{self.folder.name}.{{}}.txt")
        with open(self.output, "wb") as output:
            # Started from the folder above its own, as a shortcut elsewhere would: the
            # program must find its files beside itself, not in the current directory.
            self.proc = subprocess.Popen(["wine", str(self.exe), *self.args], cwd=str(self.folder.parent),
                                         stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                         env={**os.environ, **env} if env else None)
        self.exit_code = None

    def probe(self, command, *args, timeout=PROBE_TIMEOUT, window_class=MAIN_CLASS):
        # With the program's own variables: every Wine process writes the regional
        # settings of its locale into the prefix's registry as it starts, and a
        # probe started in another locale would change the formats the program
        # reads under its feet (an LC_ALL=ru_RU.UTF-8 run then writes dates as
        # M/d/yyyy once a probe came first).
        return probe(command, self.target, *args, timeout=timeout, window_class=window_class, env=self.env)

    def wait_window(self, timeout=START_TIMEOUT):
        """Waits for the main window to show; returns its title."""
        deadline = time.monotonic() + timeout
        while True:
            # Short waits, so that a program that ended at start is seen at once.
            status, out = self.probe("wait-window", 2000)
            if status == 0:
                return out.split(" ", 1)[1] if " " in out else ""
            if not self.running():
                self.exit_code = self.proc.wait()
                raise AssertionError(f"Selk.exe ended at start with exit code {self.exit_code}\n"
                                     + start_report(self.exit_code, self.output))
            if time.monotonic() > deadline:
                self.stop()
                raise AssertionError(f"the main window did not show within {timeout} s: {out}\n"
                                     + start_report(self.exit_code, self.output))

    def placement(self):
        """GetWindowPlacement of the main window as a dict of ints (normal, screen: tuples)."""
        status, out = self.probe("placement")
        if status != 0:
            raise AssertionError(f"no placement: {out}")
        fields = dict(item.split("=", 1) for item in out.split())
        return {k: tuple(int(n) for n in v.split(",")) if "," in v else int(v)
                for k, v in fields.items()}

    def act(self, command, *args):
        status, out = self.probe(command, *args)
        if status != 0:
            state = ("running" if self.running()
                     else f"ended with exit code {self.proc.returncode}\n" + start_report(self.proc.returncode, self.output))
            raise AssertionError(f"probe {command} failed: {out}; Selk.exe {state}")
        return out

    def close(self):
        """Closes the window as its close button does and waits for the process."""
        self.act("close")
        return self.wait_exit()

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            self.exit_code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            raise AssertionError(f"Selk.exe did not end within {timeout} s and was killed")
        return self.exit_code

    def running(self):
        return self.proc.poll() is None

    def stop(self):
        """Last resort: kill the process by its PID."""
        if self.proc.poll() is None:
            self.proc.kill()
        self.exit_code = self.proc.wait()

    def screenshot(self, name="screenshot.png"):
        """The whole display as a PNG in the run's folder (kept as an artefact).

        Read with ImageMagick's import, not xwd: Wine gives the program's windows a
        colour map of their own, and xwd, which puts a root image together window by
        window where colour maps differ, leaves a popup or dialog lying wholly inside
        the main window black although the display shows it drawn."""
        path = self.folder / name
        try:
            subprocess.run(["import", "-window", "root", str(path)], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
        except subprocess.TimeoutExpired:
            pass
        return path


class SelkTest(unittest.TestCase):
    """Base of the end-to-end tests: fresh folders and runs that are always ended."""

    def setUp(self):
        self.runs = []

    def tearDown(self):
        leftover = [run for run in self.runs if run.running()]
        for run in leftover:
            run.stop()
        if leftover:
            self.fail("Selk.exe was still running at the end of the test and was killed")

    def folder(self, name, files=None):
        """A fresh folder holding copies of Selk.exe (and Selk.osk, the default skin,
        when it was built beside it) and the given files {name: bytes}."""
        path = Path(options.work).resolve() / self.id().rsplit(".", 1)[-1] / name
        if path.exists():
            for sub in path.rglob("*"):
                sub.chmod(0o755 if sub.is_dir() else 0o644)
            shutil.rmtree(path)
        path.mkdir(parents=True)
        shutil.copy2(options.exe, path / "Selk.exe")
        skin = Path(options.exe).with_name("Selk.osk")
        if skin.exists():
            shutil.copy2(skin, path / "Selk.osk")
        for file_name, data in (files or {}).items():
            (path / file_name).write_bytes(data)
        return path

    def start(self, folder, *args, env=None):
        """Starts Selk.exe; env holds variables to set for it (LC_ALL for its locale)."""
        run = Run(folder, args, env)
        self.runs.append(run)
        return run

    def run_once(self, folder, *args):
        """Starts the program, waits for its window, closes it; returns the exit code."""
        run = self.start(folder, *args)
        run.wait_window()
        code = run.close()
        self.assertEqual(code, 0, "exit code of a normal close")
        return run

    def read_config(self, path):
        path = Path(path)
        self.assertTrue(path.exists(), f"{path.name} was not written")
        return parse_config(path.read_bytes())


class InteractiveTest(SelkTest):
    """A test that types and clicks (it holds the input lock) and may talk to an
    ngircd (self.server) through a second user (self.peer), both ended after it."""

    def setUp(self):
        super().setUp()
        self.server = self.peer = None
        self.input = InputLock().__enter__()

    def tearDown(self):
        if self.peer:
            self.peer.close()
        if self.server:
            self.server.stop()
        try:
            super().tearDown()
        finally:
            self.input.__exit__(None, None, None)

    def start_joined(self, folder, nick, timeout=30.0, peer="alice"):
        """An ngircd with the peer in #selk, then the program started on it (its Data.dat
        in folder registers as nick): the run, once #selk is its current window."""
        from irc_peer import IrcPeer, Ngircd
        self.server = Ngircd(folder / "server").start()
        self.peer = IrcPeer(self.server.port, peer)
        self.peer.join("#selk")
        mark = self.peer.mark()
        run = self.start(folder, f"--url=irc://127.0.0.1:{self.server.port}/selk")
        run.wait_window()
        self.peer.wait_for(rf"^:{re.escape(nick)}!\S+ JOIN :?#selk", timeout, start=mark)
        poll("the channel did not become current", lambda: run.probe("title")[1] == "#selk - Selk IRC", timeout)
        return run


def main():
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--work", required=True)
    options, rest = parser.parse_known_args()
    for name in ("WINEPREFIX", "DISPLAY"):
        if not os.environ.get(name):
            print(f"{name} is not set: run the tests through scripts/test", file=sys.stderr)
            sys.exit(2)
    Path(options.work).mkdir(parents=True, exist_ok=True)
    started = time.monotonic()
    program = unittest.main(module="__main__", argv=[sys.argv[0], "-v", *rest], exit=False)
    print(f"e2e: {time.monotonic() - started:.1f} s")
    sys.exit(0 if program.result.wasSuccessful() else 1)
