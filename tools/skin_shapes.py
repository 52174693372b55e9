"""Crisp shapes for skin bitmaps: rounded rectangles cut pixel by pixel, their
rings (outline, bevel, inner lines) and the painting of a shape ring by ring.

Corners are cut from hand-tuned profiles rather than from circle arithmetic, so a
small radius looks the same everywhere and every edge stays on whole pixels.
"""
from collections import deque

# Pixels cut from each row (outermost row first) of a corner of the given radius.
CORNER_CUTS = {
    0: [],
    1: [1],
    2: [2, 1],
    3: [3, 1, 1],
    4: [4, 2, 1, 1],
    5: [5, 3, 2, 1, 1],
    6: [6, 4, 3, 2, 1, 1],
}


def rounded(w, h, radius=0, top=None, bottom=None):
    """Mask (rows of booleans) of a w x h rounded rectangle; top and bottom give
    other radii for the upper and lower corners."""
    rt = radius if top is None else top
    rb = radius if bottom is None else bottom
    mask = [[True] * w for _ in range(h)]
    for k, cut in enumerate(CORNER_CUTS[rt]):
        if k < h:
            for x in range(min(cut, w)):
                mask[k][x] = mask[k][w - 1 - x] = False
    for k, cut in enumerate(CORNER_CUTS[rb]):
        if k < h:
            for x in range(min(cut, w)):
                mask[h - 1 - k][x] = mask[h - 1 - k][w - 1 - x] = False
    return mask


def depths(mask):
    """For every pixel inside the mask, 1 + its 4-neighbour distance to the
    outside (1 = the outline ring); 0 outside."""
    h, w = len(mask), len(mask[0])
    d = [[0] * w for _ in range(h)]
    queue = deque()
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            edge = x == 0 or y == 0 or x == w - 1 or y == h - 1 or not (
                mask[y][x - 1] and mask[y][x + 1] and mask[y - 1][x] and mask[y + 1][x])
            if edge:
                d[y][x] = 1
                queue.append((x, y))
    while queue:
        x, y = queue.popleft()
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < w and 0 <= ny < h and mask[ny][nx] and d[ny][nx] == 0:
                d[ny][nx] = d[y][x] + 1
                queue.append((nx, ny))
    return d


def lit_side(d, x, y):
    """True when the pixel's ring faces up or left (the lit side of a bevel);
    where a ring turns a corner, the diagonal from bottom-left to top-right splits it."""
    k, h, w = d[y][x], len(d), len(d[0])
    up = y > 0 and d[y - 1][x] < k
    left = x > 0 and d[y][x - 1] < k
    down = y + 1 >= h or d[y + 1][x] < k
    right = x + 1 >= w or d[y][x + 1] < k
    if y == 0:
        up = True
    if x == 0:
        left = True
    if not (up or left):
        return False
    if not (down or right):
        return True
    return x / max(1, w - 1) + y / max(1, h - 1) < 1


def paint(canvas, ox, oy, mask, colour):
    """Paints a shape at (ox, oy). colour(x, y, ring, lit) gives each pixel's
    colour in shape coordinates, or None to leave it; ring is 1 at the outline."""
    d = depths(mask)
    for y in range(len(mask)):
        for x in range(len(mask[0])):
            if d[y][x]:
                c = colour(x, y, d[y][x], lit_side(d, x, y))
                if c is not None:
                    canvas.put(ox + x, oy + y, c)


def panel(canvas, x0, y0, w, h, rings, fill, radius=0, top=None, bottom=None):
    """A rounded panel: rings[i] colours ring i + 1 (a colour, or a (lit, shaded)
    pair for a bevel); fill colours the rest (a colour, or f(x, y) in panel
    coordinates)."""
    mask = rounded(w, h, radius, top, bottom)

    def colour(x, y, ring, lit):
        if ring <= len(rings):
            c = rings[ring - 1]
            if isinstance(c[0], tuple):
                return c[0] if lit else c[1]
            return c
        return fill(x, y) if callable(fill) else fill
    paint(canvas, x0, y0, mask, colour)
    return mask
