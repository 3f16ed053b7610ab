#!/usr/bin/env python3
"""Writes the small skin bitmaps of the looks' test style.

Each skin is a 24-bit BMP holding a vertical strip of equally sized frames,
every frame one solid colour with a one-pixel border of another, so that
tests can tell by a pixel probe which frame and which part was drawn.

usage: make_look_skins.py OUTPUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp24 import bmp24  # noqa: E402

# name: (frame width, frame height, [(fill, border) per frame])
SKINS = {
    "TEST_SKIN_BUTTON": (8, 8, [((200, 40, 40), (20, 20, 20)),
                                ((40, 200, 40), (20, 20, 20)),
                                ((40, 40, 200), (20, 20, 20))]),
    "TEST_SKIN_MENU": (6, 6, [((250, 240, 10), (90, 0, 90))]),
    # One image of five 20-pixel frames stacked.
    "TEST_SKIN_TALL": (8, 20, [((10 * i, 100, 200 - 10 * i), (0, 0, 0)) for i in range(5)]),
    # Eight 12-pixel frames, frame i filled with (30 i, 240 - 30 i, 128).
    "TEST_SKIN_EIGHT": (12, 12, [((30 * i, 240 - 30 * i, 128), (0, 0, 0)) for i in range(8)]),
    # Twelve 10-pixel frames, frame i filled with (20 i, 60, 250 - 20 i).
    "TEST_SKIN_TWELVE": (10, 10, [((20 * i, 60, 250 - 20 * i), (0, 0, 0)) for i in range(12)]),
    # Four 12-pixel frames, frame i filled with (250, 20 + 50 i, 20).
    "TEST_SKIN_FOUR": (12, 12, [((250, 20 + 50 * i, 20), (0, 0, 0)) for i in range(4)]),
    # Four 6-pixel pictures without a border (a caption glyph strip: normal,
    # highlighted, pressed, inactive), picture i filled with (40 + 60 i, 20, 220 - 50 i).
    "TEST_SKIN_GLYPH": (6, 6, [((40 + 60 * i, 20, 220 - 50 * i), (40 + 60 * i, 20, 220 - 50 * i)) for i in range(4)]),
    # Three 4-pixel frames without a border, frame i filled with (10, 10, 80 + 80 i).
    "TEST_SKIN_ICON": (4, 4, [((10, 10, 80 + 80 * i), (10, 10, 80 + 80 * i)) for i in range(3)]),
}


def bmp(width, frames):
    rows = []
    for w, h, (fill, border) in frames:
        for y in range(h):
            rows.append([border if x in (0, w - 1) or y in (0, h - 1) else fill for x in range(w)])
    return bmp24(width, rows)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, (w, h, colours) in SKINS.items():
        data = bmp(w, [(w, h, c) for c in colours])
        with open(os.path.join(out, name.lower() + ".bmp"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
