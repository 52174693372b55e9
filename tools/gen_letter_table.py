#!/usr/bin/env python3
"""Builds the letter tables that tell which Cyrillic code page a received line is in.

Input:  a folder of Russian text (files, gzip-compressed or not, read as UTF-8;
        manual pages lose their formatting requests and escapes first), by default
        the Russian manual pages that Debian's manpages-ru installs.
Output: a C++ file for src/irc/charset_letters.h:
        kStateScore   how likely a character of one class and case follows another: log2
                      of the conditional probability of the class plus that of the case
                      (none, lower, upper), each counted on its own, in eighths of a bit
                      with add-half smoothing;
        kByteStates   for every byte, its class and case in each of the four code pages.

Classes: the 33 Russian letters (0..32, a to ya, then yo), any other Cyrillic letter,
a Latin letter, a gap (ASCII that is no letter: spaces, digits, punctuation), a symbol
(box drawing, control characters, signs) and typographic punctuation beyond ASCII
(guillemets, dashes, the no-break space). Only how the classes follow one another is
counted, so the corpus's own formatting cannot teach the table a code page.
"""
import argparse
import gzip
import math
import pathlib
import re
import sys
import unicodedata

RUSSIAN = 'абвгдежзийклмнопрстуфхцчшщъыьэюяё'
OTHER_CYRILLIC, LATIN, GAP, SYMBOL, TYPOGRAPHIC = 33, 34, 35, 36, 37
CLASSES = 38
NO_CASE, LOWER, UPPER = 0, 1, 2
SCALE = 8          # eighths of a bit
SMOOTHING = 0.5
# Windows code page numbers and the names Python's codecs know them by, in the order
# of kPageClasses.
PAGES = [(1251, 'cp1251'), (20866, 'koi8_r'), (866, 'cp866'), (28595, 'iso8859_5')]


def char_class(ch):
    """(class, case) of one character."""
    category = unicodedata.category(ch)
    if category.startswith('L'):
        lower = ch.lower()
        case = UPPER if ch != lower else LOWER
        at = RUSSIAN.find(lower) if len(lower) == 1 else -1
        if at >= 0:
            return at, case
        if '\u0400' <= ch <= '\u04ff':
            return OTHER_CYRILLIC, case
        return LATIN, case
    if ord(ch) < 0x80:
        return GAP, NO_CASE
    if category[0] in 'ZPN':
        return TYPOGRAPHIC, NO_CASE
    return SYMBOL, NO_CASE


ROFF_ESCAPE = re.compile(r'\\f[A-Z]|\\f\[[^]]*\]|\\\(..|\\\*.|\\[-&/,%e|^~0]')


def text_lines(path):
    data = path.read_bytes()
    if path.suffix == '.gz':
        data = gzip.decompress(data)
    text = data.decode('utf-8', errors='replace')
    roff = re.search(r'\.(\d|[1-9][a-z]*)$', path.stem) is not None
    for line in text.splitlines():
        if roff:
            if line.startswith(('.\\"', "'\\\"")):
                continue   # a comment
            if line.startswith(('.', "'")):
                line = line.partition(' ')[2]   # a request: its arguments are text
            line = ROFF_ESCAPE.sub(' ', line)
        yield line


def corpus_files(folder):
    return sorted(p for p in pathlib.Path(folder).rglob('*')
                  if p.is_file() and not p.is_symlink() and not p.name.endswith('.dat'))


def count(folder):
    pairs = [[0] * CLASSES for _ in range(CLASSES)]
    cases = [[0] * 3 for _ in range(3)]
    files = corpus_files(folder)
    letters = 0
    for path in files:
        for line in text_lines(path):
            previous, previous_case = GAP, NO_CASE
            # A line starts and ends at a gap.
            for ch in line + '\n':
                cls, case = char_class(ch)
                pairs[previous][cls] += 1
                cases[previous_case][case] += 1
                letters += cls < OTHER_CYRILLIC
                previous, previous_case = cls, case
    return files, letters, pairs, cases


def log_scores(rows):
    out = []
    for row in rows:
        total = sum(row) + SMOOTHING * len(row)
        out.append([max(-32767, round(SCALE * math.log2((n + SMOOTHING) / total))) for n in row])
    return out


def byte_states():
    """For each byte, its state (class * 3 + case) in each page."""
    rows = []
    for byte in range(256):
        row = []
        for _, codec in PAGES:
            try:
                ch = bytes([byte]).decode(codec)
            except UnicodeDecodeError:
                ch = chr(byte)   # Windows gives a byte the page leaves free its own value
            cls, case = char_class(ch)
            row.append(cls * 3 + case)
        rows.append(row)
    return rows


def state_scores(pair_scores, case_scores):
    return [[pair_scores[a // 3][b // 3] + case_scores[a % 3][b % 3] for b in range(CLASSES * 3)]
            for a in range(CLASSES * 3)]


def c_rows(rows, indent='    '):
    return ',\n'.join(indent + '{' + ', '.join(str(v) for v in row) + '}' for row in rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--corpus', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    files, letters, pairs, cases = count(args.corpus)
    if letters < 100000:
        sys.exit(f'{args.corpus}: {letters} Russian letters in {len(files)} files; the table needs '
                 'a real corpus (scripts/setup installs manpages-ru)')
    scores = state_scores(log_scores(pairs), log_scores(cases))
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    text = (
        f'// Generated by tools/gen_letter_table.py from {len(files)} files of {args.corpus}\n'
        f'// ({letters} Russian letters); do not edit.\n'
        '#include "irc/charset_letters.h"\n\n'
        'namespace selk::letters {\n\n'
        f'static_assert(kOtherCyrillic == {OTHER_CYRILLIC} && kLatin == {LATIN} && kGap == {GAP} &&\n'
        f'              kSymbol == {SYMBOL} && kTypographic == {TYPOGRAPHIC} && kClasses == {CLASSES});\n'
        f'static_assert(kScoreScale == {SCALE});\n\n'
        'const unsigned kPageNumbers[kPageCount] = {' + ', '.join(str(n) for n, _ in PAGES) + '};\n\n'
        'const uint8_t kByteStates[256][kPageCount] = {\n' + c_rows(byte_states()) + '};\n\n'
        'const int16_t kStateScore[kStates][kStates] = {\n' + c_rows(scores) + '};\n\n'
        '}  // namespace selk::letters\n')
    out.write_text(text, encoding='utf-8')


if __name__ == '__main__':
    main()
