#!/usr/bin/env python3
"""Peak memory of Selk.exe under Wine with skin files that inflate hugely, made
here with Python's zipfile: each entry holds 64 MB of zeros (it announces and
really inflates to 64 MB; about 64 KB deflated).

  plain        the shipped skin, for comparison
  bomb-40      40 such entries and nothing else (no layout.cfg: the skin is unusable)
  skin+20      the shipped skin plus 20 such entries it never reads
  bitmaps      the shipped skin with every bitmap it reads replaced by such an entry
               (a later entry of the same name is the one found)

For each: the program starts with options.theme naming the file, shows its window
and answers; then its peak resident size (VmHWM of the Wine process) is printed and
it is closed. Not a test.
    bench/skin_bombs.py EXE PROBE SKIN WORK      (run by bench/skin_bombs.sh)"""

import io
import subprocess
import sys
import warnings
import time
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
import selk_e2e  # noqa: E402

BOMB = bytes(64 << 20)


def skin(path, shipped=None, bombs=(), replace=False):
    """An "osk\\n" file: the shipped skin's entries (when given), then the bombs."""
    zip_path = path.with_suffix(".zip")
    warnings.simplefilter("ignore")   # the later duplicate names are meant
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as out:
        names = []
        if shipped:
            data = Path(shipped).read_bytes()
            at = data.index(b"PK\x03\x04")
            with zipfile.ZipFile(io.BytesIO(data[at:])) as z:
                for info in z.infolist():
                    out.writestr(info.filename, z.read(info))
                    names.append(info.filename)
        if replace:
            bombs = [n for n in names if n.lower().endswith(".bmp")]
        for name in bombs:
            out.writestr(name, BOMB)
    path.write_bytes(b"osk\n" + zip_path.read_bytes())
    zip_path.unlink()
    return path


def peak_kb(pid):
    try:
        for line in Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def wine_pids(exe):
    """The Linux processes whose command line names this copy of Selk.exe (by its
    Unix or its Windows path)."""
    names = [str(exe).encode(), selk_e2e.windows_path(exe).encode()]
    pids = []
    for proc in Path("/proc").iterdir():
        if proc.name.isdigit():
            try:
                line = (proc / "cmdline").read_bytes()
            except OSError:
                continue
            if any(n in line for n in names):
                pids.append(int(proc.name))
    return pids


def measure(exe, probe, folder, skin_file):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "Selk.exe").write_bytes(Path(exe).read_bytes())
    (folder / "Data.dat").write_bytes(
        ("options.firststartup = 'no';\r\noptions.connectonstartup = 'no';\r\n"
         f"options.theme = '{skin_file.name}';\r\n").encode())
    (folder / skin_file.name).write_bytes(skin_file.read_bytes())
    selk_e2e.options = type("O", (), {"probe": probe, "exe": str(folder / "Selk.exe"), "work": str(folder)})()
    before = set(wine_pids(folder / "Selk.exe"))
    proc = subprocess.Popen(["wine", str(folder / "Selk.exe")], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    target = selk_e2e.windows_path(folder / "Selk.exe")
    try:
        deadline = time.monotonic() + 120
        while selk_e2e.probe("wait-window", target, 2000)[0] != 0:
            if time.monotonic() > deadline or proc.poll() is not None:
                return None
        selk_e2e.probe("answers", target, 20000, timeout=30)
        pids = [p for p in wine_pids(folder / "Selk.exe") if p not in before] + [proc.pid]
        peak = max(peak_kb(p) for p in pids)
        print(f"    (processes {sorted(set(pids))})", file=sys.stderr)
        selk_e2e.probe("close", target)
        proc.wait(timeout=60)
        return peak
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main():
    exe, probe, shipped, work = sys.argv[1], sys.argv[2], sys.argv[3], Path(sys.argv[4])
    work.mkdir(parents=True, exist_ok=True)
    cases = {
        "plain": skin(work / "plain.osk", shipped),
        "bomb-40": skin(work / "bomb40.osk", bombs=[f"Bomb/b{i:02}.bmp" for i in range(40)]),
        "skin+20": skin(work / "skin20.osk", shipped, bombs=[f"Bomb/b{i:02}.bmp" for i in range(20)]),
        "bitmaps": skin(work / "bitmaps.osk", shipped, replace=True),
    }
    for name, path in cases.items():
        peak = measure(exe, probe, work / ("run-" + name), path)
        size = path.stat().st_size / 1e6
        print(f"{name:8} file {size:6.1f} MB   peak {'-' if peak is None else f'{peak / 1024:7.1f} MB'}")


if __name__ == "__main__":
    main()
