#!/usr/bin/env python3
"""Draws the planner's more-appointments arrows, updown_17059.bmp: a 32 x 16
strip of two 16 x 16 images on magenta (the mask colour), an up arrow and a
down arrow, each a filled black triangle six rows high: the up one over
rows 5 to 10, the down one over rows 6 to 11."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from bmp24 import bmp24  # noqa: E402

SIZE = 16
MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)


def arrow(img, x0, up):
    # The tip row one pixel wide, each row towards the base two wider.
    for step in range(6):
        y = 5 + step if up else 11 - step
        for x in range(8 - step, 8 + step + 1):
            img[y][x0 + x] = BLACK


def main():
    img = [[MAGENTA] * (2 * SIZE) for _ in range(SIZE)]
    arrow(img, 0, True)
    arrow(img, SIZE, False)
    with open('updown_17059.bmp', 'wb') as out:
        out.write(bmp24(2 * SIZE, img))


if __name__ == '__main__':
    main()
