"""Building blocks shared by both skins: the window frame with its caption band,
rounded pills (entries, buttons, title buttons), flat-centred push buttons that
stay right when their middle is tiled, check box cells and small glyphs.

Every helper draws onto a skin_canvas.Canvas at whole-pixel positions; pixels
outside the rounded outlines keep the canvas' transparency colour.
"""
import skin_shapes
from skin_canvas import mix


def glyph(canvas, x, y, rows, colour, mark='#'):
    for dy, row in enumerate(rows):
        for dx, c in enumerate(row):
            if c == mark:
                canvas.put(x + dx, y + dy, colour)


def pill(canvas, x, y, w, h, outline, top, bottom, radius=2, gloss=None, shade=None):
    """A rounded box: outline ring, optional gloss (lit side) and shade (other
    side) just inside it, and a top-to-bottom gradient for the rest."""
    span = max(1, h - 1)

    def fill(px, py):
        return mix(top, bottom, py / span)
    mask = skin_shapes.rounded(w, h, radius)

    def colour(px, py, ring, lit):
        if ring == 1:
            return outline
        if ring == 2 and (gloss or shade):
            if lit and gloss:
                return gloss
            if not lit and shade:
                return shade
        return fill(px, py)
    skin_shapes.paint(canvas, x, y, mask, colour)


def frame(canvas, y0, w, h, margins, look, radius_top, radius_bottom):
    """One state row of a window frame at (0, y0), w x h.

    margins: (left, top, right, bottom) of the client area. look: colours
    outline, band_top, band_bottom, gloss, border, border_light, inner, body.
    The caption band covers the top margin; the sides and the bottom are the
    border colour with a lit inner bevel; a line of inner rings the client area.
    """
    left, top, right, bottom = margins
    mask = skin_shapes.rounded(w, h, top=radius_top, bottom=radius_bottom)
    d = skin_shapes.depths(mask)
    span = max(1, top - 2)
    for y in range(h):
        for x in range(w):
            ring = d[y][x]
            if not ring:
                continue
            if ring == 1:
                c = look['outline']
            elif left <= x < w - right and top <= y < h - bottom:
                c = look['body']
            elif (x in (left - 1, w - right) and top - 1 <= y <= h - bottom) or \
                    (y in (top - 1, h - bottom) and left - 1 <= x <= w - right):
                c = look['inner']
            elif y < top:
                c = mix(look['band_top'], look['band_bottom'], (y - 1) / span)
                if ring == 2 and skin_shapes.lit_side(d, x, y):
                    c = look['gloss']
            else:
                c = look['border_light'] if ring == 2 and skin_shapes.lit_side(d, x, y) \
                    else look['border']
            canvas.put(x, y0 + y, c)


def flat_button(canvas, y0, w, h, margin, outline, top, face, bottom, corner, radius=2, gloss=None):
    """A push button cell whose middle rows are one colour, so tiling the middle
    at any height shows no seams; the top margin shades from top to face and the
    bottom margin from face to bottom. corner: colour of the cut-off corners
    (the background the button sits on)."""
    mask = skin_shapes.rounded(w, h, radius)
    for y in range(h):
        for x in range(w):
            canvas.put(x, y0 + y, corner)

    def colour(px, py, ring, lit):
        if ring == 1:
            return outline
        if ring == 2 and gloss and py < h // 2:
            return gloss
        if py < margin:
            return mix(top, face, py / max(1, margin))
        if py >= h - margin:
            return mix(face, bottom, (py - (h - margin) + 1) / margin)
        return face
    skin_shapes.paint(canvas, 0, y0, mask, colour)


# Title button glyphs, 10 x 10 at most; '#' pixels are drawn.
CLOSE = ['##....##',
         '###..###',
         '.######.',
         '..####..',
         '..####..',
         '.######.',
         '###..###',
         '##....##']
MAXIMISE = ['#########',
            '#########',
            '#.......#',
            '#.......#',
            '#.......#',
            '#.......#',
            '#.......#',
            '#########']
RESTORE = ['..#######',
           '..#######',
           '..#.....#',
           '#######.#',
           '#######.#',
           '#.....###',
           '#.....#..',
           '#.....#..',
           '#######..']
MINIMISE = ['.........',
            '.........',
            '.........',
            '.........',
            '.........',
            '.........',
            '#########',
            '#########']
CHECK = ['.......#',
         '......##',
         '#....##.',
         '##..##..',
         '.####...',
         '..##....']
