#!/usr/bin/env python3
"""tools/gen_string_names.py on small tables: the rows it refuses, and the header it
writes for the rest (rewritten only when a name or a number changes).

Run from anywhere: prints each case that went wrong and fails when there is one.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "gen_string_names.py"

# (what it shows, table rows, the word the refusal names; None: accepted)
REFUSED = [
    ("a name given to two texts", "1\tkOk\tOk\n2\tkOk\tотмена\n", "twice"),
    ("a number given twice", "1\tkOk\tOk\n1\tотмена\n", "twice"),
    ("a name not in the code's form", "1\tok\tOk\n", "name"),
    ("a name that is not an identifier", "1\tkOk-Button\tOk\n", "name"),
    ("a raw tab inside a text", "1\tkOk\tO\tk\n", "expected"),
    ("no number", "kOk\tOk\n", "expected"),
]


def run(table, out):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
        f.write(table)
    try:
        return subprocess.run([sys.executable, str(TOOL), "--strings", f.name, "--out", out],
                              capture_output=True, text=True)
    finally:
        os.unlink(f.name)


def main():
    faults = []
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "text", "string_names.h")
        for what, table, word in REFUSED:
            r = run(table, out)
            if r.returncode == 0 or word not in r.stderr:
                faults.append(f"{what}: exit {r.returncode}, {r.stderr.strip()!r}")
        table = "# a comment\n1\tkOk\tOk\n2\tотмена\n16433\tkJoins\t*** %s вошел\n"
        r = run(table, out)
        header = open(out, encoding="utf-8").read() if r.returncode == 0 else ""
        for line in ["inline constexpr int kOk = 1;", "inline constexpr int kJoins = 16433;",
                     "namespace selk::text {"]:
            if line not in header:
                faults.append(f"the header lacks {line!r}: {r.stderr.strip()!r}")
        if "= 2;" in header:
            faults.append("an unnamed text got a name")
        # An edited text leaves the header as it was, file time and all; a new name
        # is written.
        os.utime(out, (1, 1))
        run(table.replace("Ok\n", "Хорошо\n"), out)
        if os.stat(out).st_mtime != 1:
            faults.append("the header was written again for an edited text")
        run(table.replace("kOk", "kOkButton"), out)
        if "kOkButton = 1;" not in open(out, encoding="utf-8").read():
            faults.append("the header did not follow a renamed text")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
