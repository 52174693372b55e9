#!/usr/bin/env python3
"""Writes the seed corpora of the inflate and skin archive fuzz targets.

Run from anywhere: python3 fuzz/make_seeds.py. The fuzz tree adds the two skins it
draws to the archive fuzzer's seeds by itself."""
import io
import os
import struct
import zipfile
import zlib

here = os.path.dirname(os.path.abspath(__file__))
inflate_dir = os.path.join(here, 'corpus', 'inflate_fuzz')
archive_dir = os.path.join(here, 'corpus', 'skin_archive_fuzz')

text = b"info.format = '2';\ninfo.en.desc = 'Arbor';\nmain.layout = 'menu:tab:channel:input';\n" * 4
pixels = bytes((x * 7 + y * 3) & 0xFF if (x // 8 + y // 8) % 2 else 0xFF for y in range(24) for x in range(48))


def raw_deflate(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return c.compress(data) + c.flush()


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def inflate_seeds():
    seeds = {
        'empty': (0, b''),
        'text9': (len(text), raw_deflate(text, 9)),
        'text0': (len(text), raw_deflate(text, 0)),
        'textfixed': (len(text), raw_deflate(text, 6, zlib.Z_FIXED)),
        'pixels9': (len(pixels), raw_deflate(pixels, 9)),
        'pixelshuff': (len(pixels), raw_deflate(pixels, 6, zlib.Z_HUFFMAN_ONLY)),
        'short-buffer': (50, raw_deflate(text, 9)),
    }
    for name, (size, stream) in seeds.items():
        write(os.path.join(inflate_dir, name), struct.pack('<H', size) + stream)


def archive(entries, prefix=b'osk\n', comment=b'', stream=False):
    buf = io.BytesIO()
    target = buf
    if stream:
        class Unseekable(io.RawIOBase):
            def writable(self):
                return True

            def write(self, b):
                return buf.write(b)
        target = Unseekable()
    with zipfile.ZipFile(target, 'w') as z:
        for name, data, method in entries:
            z.writestr(name, data, method)
        z.comment = comment
    return prefix + buf.getvalue()


def archive_seeds():
    stored = zipfile.ZIP_STORED
    deflated = zipfile.ZIP_DEFLATED
    seeds = {
        'stored': archive([('Arbor/layout.cfg', text, stored), ('Arbor/main.bmp', pixels, stored)]),
        'deflated': archive([('Arbor/layout.cfg', text, deflated), ('Arbor/main.bmp', pixels, deflated)]),
        'plain-zip-comment': archive([('layout.cfg', text, deflated)], prefix=b'', comment=b'skin'),
        'folders': archive([('Arbor/', b'', stored), ('Arbor/a/', b'', stored), ('Arbor/a/x.bmp', pixels, deflated)]),
        'descriptor': archive([('layout.cfg', text, deflated), ('x.bmp', pixels, stored)], stream=True),
        'bzip2': archive([('x.bin', text, zipfile.ZIP_BZIP2), ('y.txt', b'ok', stored)]),
    }
    for name, data in seeds.items():
        write(os.path.join(archive_dir, name), data)


os.makedirs(inflate_dir, exist_ok=True)
os.makedirs(archive_dir, exist_ok=True)
inflate_seeds()
archive_seeds()
