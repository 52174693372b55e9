"""Paints icon grids (skin_icon_art.py) in a skin's colours and lays out the
icon strip.

Icon index n sits in column n % 16 and row n / 16, in cells of the icon size
asked for: 16 x 16 for menus, tabs and the tray, 32 x 32 for the big program
icon. The strip is 16 small cells wide; a big icon is put at an index whose
32-pixel cell lies right of them, so no small icon is covered.
"""
import skin_canvas
from skin_canvas import MAGENTA, mix

SMALL = 16
BIG = 32


def painter(hues, white=(255, 255, 255), ink=(24, 28, 34)):
    """hues: letter -> (light, dark, outline). Gives paint(grid, main hue) -> Canvas."""
    def colour(c, x, y, size, main_hue):
        if c == '.':
            return MAGENTA
        if c == 'w':
            return white
        if c == 'k':
            return ink
        if c == 'K':
            return mix(ink, (0, 0, 0), 0.5)
        if c in '+-':
            main = hues[main_hue]
            return mix(main[0], white, 0.45) if c == '+' else main[2]
        hue = hues[c.lower()]
        if c.isupper():
            return hue[2]
        t = (x * 0.35 + y * 0.65) / (size - 1)
        return mix(hue[0], hue[1], t)

    def paint(grid, main_hue=None):
        size = len(grid)
        canvas = skin_canvas.Canvas(size, size)
        for y, row in enumerate(grid):
            for x, c in enumerate(row):
                canvas.put(x, y, colour(c, x, y, size, main_hue))
        return canvas
    return paint


def strip(small, big, columns=16, rows=3):
    """small: {index: 16 x 16 canvas}; big: {index: 32 x 32 canvas}."""
    width = columns * SMALL
    height = rows * SMALL
    for index in big:
        width = max(width, (index % 16 + 1) * BIG)
        height = max(height, (index // 16 + 1) * BIG)
    canvas = skin_canvas.Canvas(width, height)
    for index, icon in small.items():
        canvas.blit(icon, (index % 16) * SMALL, (index // 16) * SMALL)
    for index, icon in big.items():
        if index % 16 * BIG < columns * SMALL:
            raise ValueError(f'big icon {index} would cover small icons')
        canvas.blit(icon, (index % 16) * BIG, (index // 16) * BIG)
    return canvas
