#!/usr/bin/env python3
"""The source folders are floors: a file includes only from its own folder, from
the floors below it in its half, or from the seam (platform/). The shell (ui, app)
may include anything of the core, app also ui; no core file includes <windows.h>.

Run from anywhere: prints every include that runs upward and fails when there is one.
"""
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
# Lowest first. Each folder may include its own and those before it.
CORE = ["text", "config", "skin", "chat", "irc", "portable_ui", "update"]
SHELL = ["ui", "app"]
SEAM = "platform"
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]', re.M)


def floor_of(folder):
    if folder in CORE:
        return CORE.index(folder)
    if folder in SHELL:
        return len(CORE) + SHELL.index(folder)
    return None


def allowed(source, target):
    if source == target or target == SEAM:
        return True
    if source == SEAM:
        # The seam's interfaces speak the ground floor's types at most; its Win32
        # and native implementations are the system side of it.
        return target == "text"
    a, b = floor_of(source), floor_of(target)
    return a is not None and b is not None and b < a


def main():
    faults = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(SRC).parts[0]
        text = path.read_text(encoding="utf-8")
        for kind, name in INCLUDE.findall(text):
            where = path.relative_to(SRC.parent)
            if kind == "<":
                portable = folder in CORE or (folder == SEAM and path.parent.name == SEAM)
                if name.lower() == "windows.h" and portable:
                    faults.append(f"{where}: a core file includes <windows.h>")
                continue
            target = name.split("/")[0]
            if floor_of(target) is None and target != SEAM:
                continue   # generated files and the resource headers
            if not allowed(folder, target):
                faults.append(f"{where}: includes {name}, a floor above {folder}/")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) run upward")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
