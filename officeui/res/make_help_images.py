#!/usr/bin/env python3
"""Draws the customization sheet's Help button images (24-bit BMP, 16 x 16,
on light grey, which the loader maps to the button face): help_16131.bmp, a
dark blue question mark for low-colour screens, and help_17067.bmp, a white
question mark on a shaded blue disc for high-colour ones."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from bmp24 import bmp24  # noqa: E402

SIZE = 16
GREY = (192, 192, 192)

# The question mark, 7 x 10, top left at (5, 3).
MARK = [
    "..###..",
    ".#...#.",
    ".....#.",
    "....#..",
    "...#...",
    "...#...",
    ".......",
    "...#...",
    "...#...",
]


def question(img, colour, x0=4, y0=3):
    for dy, row in enumerate(MARK):
        for dx, ch in enumerate(row):
            if ch == '#':
                img[y0 + dy][x0 + dx] = colour
                # Two pixels wide, so that it reads at this size.
                img[y0 + dy][x0 + dx + 1] = colour


def low_colour():
    img = [[GREY] * SIZE for _ in range(SIZE)]
    question(img, (0, 0, 128))
    return img


def high_colour():
    img = [[GREY] * SIZE for _ in range(SIZE)]
    cx = cy = 7.5
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= 7.6 ** 2:
                # Lighter towards the top left.
                shade = max(0.0, min(1.0, ((x - 2) + (y - 2)) / 22.0))
                img[y][x] = (int(70 - 40 * shade), int(130 - 70 * shade), int(230 - 80 * shade))
    question(img, (255, 255, 255))
    return img


def main():
    for name, img in (('help_16131.bmp', low_colour()), ('help_17067.bmp', high_colour())):
        with open(name, 'wb') as out:
            out.write(bmp24(SIZE, img))


if __name__ == '__main__':
    main()
