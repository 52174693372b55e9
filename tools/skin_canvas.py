"""A pixel canvas for drawing skin bitmaps, and its 24-bit BMP form.

Colours are (r, g, b) tuples. Skins mark transparent pixels with one key colour
(MAGENTA here), so a canvas starts filled with it and every shape is drawn onto it.
"""
import struct

MAGENTA = (255, 0, 255)


def hexcolor(text):
    """'#RRGGBB' -> (r, g, b)."""
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16))


def mix(a, b, t):
    """The colour t of the way from a to b (t in 0..1), rounded."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    def __init__(self, width, height, fill=MAGENTA):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the half-open rectangle [x0, x1) x [y0, y1)."""
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.rows[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def vgradient(self, x0, y0, x1, y1, top, bottom, mask=None):
        """Top-to-bottom gradient over the rectangle (only where mask says so)."""
        span = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            c = mix(top, bottom, (y - y0) / span)
            for x in range(x0, x1):
                if mask is None or mask(x, y):
                    self.put(x, y, c)

    def blit(self, src, dx, dy, key=None):
        """Copies src to (dx, dy); pixels equal to key are skipped."""
        for y in range(src.height):
            for x in range(src.width):
                c = src.rows[y][x]
                if key is None or c != key:
                    self.put(dx + x, dy + y, c)

    def crop(self, x0, y0, w, h):
        out = Canvas(w, h)
        for y in range(h):
            out.rows[y] = list(self.rows[y0 + y][x0:x0 + w])
        return out

    def replace(self, old, new):
        for row in self.rows:
            for x, c in enumerate(row):
                if c == old:
                    row[x] = new

    def colours(self):
        return {c for row in self.rows for c in row}


def to_bmp(canvas):
    """The canvas as a 24-bit bottom-up BMP file (BITMAPINFOHEADER, no colour table)."""
    stride = (canvas.width * 3 + 3) & ~3
    pad = b'\0' * (stride - canvas.width * 3)
    pixels = bytearray()
    for row in reversed(canvas.rows):
        for r, g, b in row:
            pixels += bytes((b, g, r))
        pixels += pad
    offset = 14 + 40
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, 24, 0,
                       len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def from_bmp(data):
    """Reads back a BMP written by to_bmp (used by the previews and the mock-ups)."""
    offset, = struct.unpack_from('<I', data, 10)
    _, width, height, _, bits = struct.unpack_from('<IiiHH', data, 14)
    if bits != 24:
        raise ValueError('only 24-bit bitmaps are read here')
    stride = (width * 3 + 3) & ~3
    canvas = Canvas(width, abs(height))
    for i in range(abs(height)):
        y = abs(height) - 1 - i if height > 0 else i
        base = offset + i * stride
        canvas.rows[y] = [(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                          for x in range(width)]
    return canvas
