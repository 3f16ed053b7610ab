#!/usr/bin/env python3
"""Writes button.bmp (run once; the file is kept beside it): a 19x19 32-bit
bitmap with straight alpha, an opaque RGB(0,0,200) disc of radius 6 inside
a half-transparent RGB(200,100,50) ring reaching radius 9, and transparent
corners."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def pixel(x, y):
    d = ((x - 9) ** 2 + (y - 9) ** 2) ** 0.5
    if d <= 6:
        return (0, 0, 200, 255)
    if d <= 9:
        return (200, 100, 50, 128)
    return (0, 0, 0, 0)


def main():
    rows = []
    for y in range(18, -1, -1):
        rows.append(b''.join(bytes((b, g, r, a)) for (r, g, b, a) in (pixel(x, y) for x in range(19))))
    body = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, 19, 19, 1, 32, 0, len(body), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, 'button.bmp'), 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 54) + header + body)


if __name__ == '__main__':
    main()
