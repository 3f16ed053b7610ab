#!/usr/bin/env python3
"""Writes tool_16931.ico: the 16 x 16, 32-bit icon that a user tool shows
when its program has no icon of its own or cannot be found (a small
program window: a blue title bar over a white client area in a grey frame).

    make_tool_icon.py [OUTPUT]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_link_icon import icon  # noqa: E402

CLEAR = (0, 0, 0, 0)
FRAME = (0x40, 0x40, 0x40, 255)
TITLE = (0x20, 0x50, 0xB0, 255)
CLIENT = (255, 255, 255, 255)
BUTTON = (0xE0, 0xE0, 0xE0, 255)


def pixels(side=16):
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            if not (1 <= x <= 14 and 2 <= y <= 13):
                row.append(CLEAR)
            elif x in (1, 14) or y in (2, 13):
                row.append(FRAME)
            elif y <= 4:
                row.append(BUTTON if x in (11, 12) and y == 4 - 1 else TITLE)
            else:
                row.append(CLIENT)
        rows.append(row)
    return rows


if __name__ == '__main__':
    with open(sys.argv[1] if len(sys.argv) > 1 else 'tool_16931.ico', 'wb') as f:
        f.write(icon(pixels()))
