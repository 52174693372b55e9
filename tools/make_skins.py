#!/usr/bin/env python3
"""Draws the program's three skins and writes them as skin files.

  builtin_skin.osk  Arbor, the built-in skin (RCDATA 4610): eleven bitmaps and
                    layout.cfg, stored, under the folder "Arbor/"
  Selk.osk          Selk, the default skin installed beside the program, deflated
  Selk Dark.osk     Selk Dark, its night variant drawn by the same functions,
                    installed beside it, deflated

Usage: make_skins.py --out DIR
Everything is drawn here, pixel by pixel; nothing is read from elsewhere.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skin_arbor  # noqa: E402
import skin_canvas  # noqa: E402
import skin_layout  # noqa: E402
import skin_selk  # noqa: E402
import skin_selk_dark  # noqa: E402
import skin_zip  # noqa: E402

SKINS = [
    # (output file, module, compressed, description header)
    ('builtin_skin.osk', skin_arbor, False, 'Arbor: the skin built into Selk IRC.'),
    ('Selk.osk', skin_selk, True, 'Selk: the default skin of Selk IRC.'),
    ('Selk Dark.osk', skin_selk_dark, True, 'Selk Dark: the dark variant of Selk.'),
]


def skin_files(module, header):
    files = [(module.FOLDER + 'layout.cfg', skin_layout.write(module.layout(), header))]
    files += [(module.FOLDER + name, skin_canvas.to_bmp(canvas)) for name, canvas in module.bitmaps()]
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', required=True, help='folder for the skin files')
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, module, compress, header in SKINS:
        data = skin_zip.container(skin_files(module, header), compress)
        path = os.path.join(args.out, name)
        # written through a temporary file so a failed run leaves no half skin
        with open(path + '.tmp', 'wb') as f:
            f.write(data)
        os.replace(path + '.tmp', path)


if __name__ == '__main__':
    main()
