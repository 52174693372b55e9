#!/usr/bin/env python3
"""Writes the names of the string table's texts as a C++ header.

Input:  res/strings.txt, whose rows may carry a name between the number and the
        text ("16433<TAB>kJoins<TAB>*** %s вошел на канал")
Output: text/string_names.h: `selk::text::kJoins = 16433` for every named row, so
        code says text::kJoins and a misspelt name does not compile.

The header holds no text and is rewritten only when a name or a number changes:
an edit of a text rebuilds nothing that includes it.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_resources import read_rows  # noqa: E402


def header(rows):
    out = ['// Generated from res/strings.txt by tools/gen_string_names.py; do not edit.',
           '// The numbers of the string table\'s named texts (their texts are in the table).',
           '#pragma once', '', 'namespace selk::text {', '']
    for n, name, _, _ in sorted(rows):
        if name is None:
            continue
        out.append(f'inline constexpr int {name} = {n};')
    out += ['', '}  // namespace selk::text', '']
    return '\n'.join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--strings', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    text = header(read_rows(a.strings))
    try:
        with open(a.out, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    with open(a.out, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


if __name__ == '__main__':
    main()
