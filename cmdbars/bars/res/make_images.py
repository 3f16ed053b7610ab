#!/usr/bin/env python3
"""Draws the command bars' bitmap resources (run once; the files it writes
are kept beside it):
  stock.bmp   9322  sixteen 16x16 button images offered by "Change Button
                    Image": simple shapes in solid colours
Bitmaps use magenta as their transparent colour."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)


def write_bmp(name, width, height, pixel):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (stride - width * 3)
        rows.append(bytes(row))
    body = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 54) + header + body)


COLOURS = [(192, 0, 0), (0, 128, 0), (0, 0, 192), (224, 160, 0), (128, 0, 128), (0, 128, 128),
           (64, 64, 64), (255, 96, 0)]


def stock(i, x, y):
    """Image i: a shape (square, disc, diamond, triangle) in one of the colours."""
    colour = COLOURS[i % len(COLOURS)]
    kind = i // 4 if i < 16 else 0
    cx, cy = 7.5, 7.5
    inside = False
    if kind == 0:
        inside = 2 <= x <= 13 and 2 <= y <= 13
    elif kind == 1:
        inside = math.hypot(x - cx, y - cy) <= 6.5
    elif kind == 2:
        inside = abs(x - cx) + abs(y - cy) <= 7
    else:
        inside = 2 <= y <= 13 and abs(x - cx) <= (y - 1) / 2
    if i % 4 >= 2 and inside:
        # Every other image is drawn hollow.
        inner = False
        if kind == 0:
            inner = 4 <= x <= 11 and 4 <= y <= 11
        elif kind == 1:
            inner = math.hypot(x - cx, y - cy) <= 4.5
        elif kind == 2:
            inner = abs(x - cx) + abs(y - cy) <= 4
        else:
            inner = 6 <= y <= 11 and abs(x - cx) <= (y - 5) / 2
        inside = not inner
    return colour if inside else MAGENTA


write_bmp('stock.bmp', 16 * 16, 16, lambda x, y: stock(x // 16, x % 16, y))
