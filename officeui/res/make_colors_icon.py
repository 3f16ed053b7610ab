#!/usr/bin/env python3
"""Writes colors_17105.ico: the 16 x 16, 32-bit icon of a ribbon colour
button's "other colours" entry (four colour squares in a grey frame).

    make_colors_icon.py [OUTPUT]
"""
import sys

from make_link_icon import icon

QUARTERS = [[(0xE0, 0x30, 0x30), (0x30, 0xA0, 0x30)], [(0x30, 0x60, 0xE0), (0xF0, 0xC0, 0x20)]]


def pixels(side=16):
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            if x in (0, side - 1) or y in (0, side - 1):
                row.append((0x70, 0x70, 0x70, 255))
            elif x == side // 2 or y == side // 2:
                row.append((255, 255, 255, 255))
            else:
                r, g, b = QUARTERS[y // (side // 2)][x // (side // 2)]
                row.append((r, g, b, 255))
        rows.append(row)
    return rows


if __name__ == '__main__':
    with open(sys.argv[1] if len(sys.argv) > 1 else 'colors_17105.ico', 'wb') as f:
        f.write(icon(pixels()))
