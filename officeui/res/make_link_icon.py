#!/usr/bin/env python3
"""Writes link_17100.ico: the 16 x 16, 32-bit icon that ribbon hyperlinks
show on the quick access toolbar (a blue disc crossed by a white stroke).

    make_link_icon.py [OUTPUT]
"""
import struct
import sys


def pixels(side=16):
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            dx, dy = x - 7.5, y - 7.5
            d = (dx * dx + dy * dy) ** 0.5
            if d > 7.2:
                row.append((0, 0, 0, 0))
            elif abs(dx - dy) < 1.2 and d < 5.5:
                row.append((255, 255, 255, 255))
            else:
                row.append((0x20, 0x60, 0xD0, 255) if d < 6.2 else (0x10, 0x30, 0x80, 255))
        rows.append(row)
    return rows


def icon(rows):
    side = len(rows)
    colour = b''.join(struct.pack('<BBBB', b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    mask = b''
    for row in reversed(rows):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack('>I', bits)
    header = struct.pack('<IiiHHIIiiII', 40, side, side * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + mask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(image), 22) + image


if __name__ == '__main__':
    with open(sys.argv[1] if len(sys.argv) > 1 else 'link_17100.ico', 'wb') as f:
        f.write(icon(pixels()))
