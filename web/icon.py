#!/usr/bin/env python3
"""The page's icon, a hang glider seen from below, as a PNG of SIZE pixels.

    icon.py SIZE OUT.png

Drawn here rather than kept as a binary: every size comes from the same shape.
The shape keeps inside the middle 80 %, so the icon also works masked."""
import struct
import sys
import zlib

INK = (0xE8, 0xDC, 0xB8)
PAPER = (0x14, 0x14, 0x14)
# The wing as a polygon in units of the icon's side: nose, left tip, the
# notch of the trailing edge, right tip.
WING = [(0.50, 0.22), (0.13, 0.66), (0.50, 0.56), (0.87, 0.66)]
KEEL = ((0.50, 0.22), (0.50, 0.74), 0.018)  # from, to, half-width


def inside(poly, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def on_keel(x, y):
    (x1, y1), (x2, y2), half = KEEL
    return abs(x - x1) <= half and y1 <= y <= y2


def main():
    size, out = int(sys.argv[1]), sys.argv[2]
    samples = 4  # per side of a pixel, for soft edges
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            cover = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    cover += inside(WING, x, y) or on_keel(x, y)
            f = cover / samples ** 2
            row += bytes(round(p + (i - p) * f) for i, p in zip(INK, PAPER))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
    with open(out, 'wb') as f:
        f.write(png)


if __name__ == '__main__':
    main()
