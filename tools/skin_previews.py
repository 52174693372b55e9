#!/usr/bin/env python3
"""PNG previews of every bitmap of skin files, for people to look at.

Usage: skin_previews.py --out DIR SKIN.osk...
For each bitmap B of skin S it writes DIR/S/B.png (actual size) and
DIR/S/B-x4.png (four times, pixels kept square), converted from the BMP by
ImageMagick's convert, plus DIR/S/window.png and DIR/S/dialog-box.png, a main window and a dialog
put together from the skin's elements the way the program draws them
(skin_mockup.py).
"""
import argparse
import io
import os
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skin_canvas  # noqa: E402
import skin_mockup  # noqa: E402


def convert(bmp, png, scale=None):
    with tempfile.NamedTemporaryFile(suffix='.bmp') as f:
        f.write(bmp)
        f.flush()
        command = ['convert', f.name] + (['-scale', f'{scale}%'] if scale else []) + \
            ['-strip', '-define', 'png:exclude-chunks=date,time', png]
        subprocess.run(command, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', required=True)
    parser.add_argument('skins', nargs='+')
    args = parser.parse_args()
    for path in args.skins:
        data = open(path, 'rb').read()
        archive = zipfile.ZipFile(io.BytesIO(data[4:] if data.startswith(b'osk\n') else data))
        skin = os.path.splitext(os.path.basename(path))[0]
        folder = os.path.join(args.out, skin)
        os.makedirs(folder, exist_ok=True)
        files = {}
        for name in archive.namelist():
            base = name.rsplit('/', 1)[-1]
            files[base.lower()] = archive.read(name)
            if base.lower().endswith('.bmp'):
                stem = os.path.join(folder, os.path.splitext(base)[0])
                convert(files[base.lower()], stem + '.png')
                convert(files[base.lower()], stem + '-x4.png', 400)
        for picture, draw in (('window', skin_mockup.main_window), ('dialog-box', skin_mockup.dialog_window)):
            bmp = skin_canvas.to_bmp(draw(files))
            convert(bmp, os.path.join(folder, picture + '.png'))
            convert(bmp, os.path.join(folder, picture + '-x2.png'), 200)


if __name__ == '__main__':
    main()
