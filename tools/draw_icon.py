"""Draws the program icon: a rounded speech bubble with a white "S", as ICO bytes."""
import struct

# 8x8 "S" glyph, scaled to the icon size.
GLYPH = [
    "..####..",
    ".##..##.",
    ".##.....",
    "..####..",
    ".....##.",
    ".##..##.",
    "..####..",
    "........",
]


def pixels(size):
    """Rows top to bottom of (b, g, r, a)."""
    rows = []
    body = size * 13 // 16          # bubble height; the tail hangs below
    radius = max(2, size // 5)
    for y in range(size):
        row = []
        for x in range(size):
            inside = False
            if y < body:
                cx = min(max(x, radius), size - 1 - radius)
                cy = min(max(y, radius), body - 1 - radius)
                inside = (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
            else:
                # the tail: a small triangle under the left third
                t = y - body
                inside = size // 5 <= x <= size // 5 + (size // 4) - t
            if not inside:
                row.append((0, 0, 0, 0))
                continue
            shade = 200 - (y * 80) // size
            colour = (shade, shade // 2 + 40, 30, 255)
            gx = (x - size // 4) * 8 // (size // 2)
            gy = (y - size // 8) * 8 // (size * 5 // 8)
            if 0 <= gx < 8 and 0 <= gy < 8 and GLYPH[gy][gx] == '#':
                colour = (255, 255, 255, 255)
            row.append(colour)
        rows.append(row)
    return rows


def bmp_entry(size):
    rows = pixels(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes(c) for row in reversed(rows) for c in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, c in enumerate(row):
            if c[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def ico(sizes):
    images = [bmp_entry(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    return out + b''.join(images)
