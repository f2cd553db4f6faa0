"""Reads the game's PNG screenshots (8-bit RGB or RGBA, not interlaced) without outside packages."""
import struct
import zlib


class Image:
    def __init__(self, width, height, rgba):
        self.width = width
        self.height = height
        self.rgba = rgba  # bytes, 4 per pixel, rows top first

    def pixel(self, x, y):
        x = min(max(int(x), 0), self.width - 1)
        y = min(max(int(y), 0), self.height - 1)
        i = (y * self.width + x) * 4
        return tuple(self.rgba[i:i + 4])

    def canvas(self, cx, cy, canvas_w=720, canvas_h=1280):
        """The pixel under a point of the game's canvas (the picture may be scaled)."""
        return self.pixel(cx * self.width / canvas_w, cy * self.height / canvas_h)

    def mean(self, cx, cy, r, canvas_w=720, canvas_h=1280):
        """Mean colour of a square of half-size r canvas pixels around a canvas point."""
        acc = [0, 0, 0]
        n = 0
        for dy in range(-r, r + 1, 2):
            for dx in range(-r, r + 1, 2):
                p = self.canvas(cx + dx, cy + dy, canvas_w, canvas_h)
                for k in range(3):
                    acc[k] += p[k]
                n += 1
        return tuple(a / n for a in acc)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos = 8
    idat = b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB(A) pictures are read")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        ftype = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if ftype == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 255
        elif ftype == 2:
            for i in range(stride):
                row[i] = (row[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                up_left = prev[i - channels] if i >= channels else 0
                row[i] = (row[i] + _paeth(left, prev[i], up_left)) & 255
        o = y * width * 4
        if channels == 4:
            out[o:o + stride] = row
        else:
            for x in range(width):
                out[o + x * 4:o + x * 4 + 3] = row[x * 3:x * 3 + 3]
                out[o + x * 4 + 3] = 255
        prev = row
    return Image(width, height, bytes(out))
