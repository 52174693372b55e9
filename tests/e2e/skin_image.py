"""The skin's pictures as the end-to-end tests read them."""

import struct


class Bitmap:
    """An uncompressed 24-bit BMP: pixel(x, y) as (r, g, b), y from the top."""

    def __init__(self, data):
        if data[:2] != b"BM":
            raise ValueError("not a BMP")
        offset, = struct.unpack_from("<I", data, 10)
        self.width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
        if bits != 24:
            raise ValueError(f"{bits}-bit BMP")
        self.top_down = height < 0
        self.height = abs(height)
        self.stride = (self.width * 3 + 3) // 4 * 4
        self.data, self.offset = data, offset

    def pixel(self, x, y):
        row = y if self.top_down else self.height - 1 - y
        i = self.offset + row * self.stride + x * 3
        b, g, r = self.data[i:i + 3]
        return (r, g, b)


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
