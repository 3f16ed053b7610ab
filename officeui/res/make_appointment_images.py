#!/usr/bin/env python3
"""Draws the planner's appointment images, appointment_17062.bmp: a strip of
16 x 14 images on magenta (the mask colour). 0: recurring (two arrows in a
circle), 1: changed occurrence (the same, struck through in red), 2: bell
(reminder), 3: key (private), 4: exclamation mark (important)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from bmp24 import bmp24  # noqa: E402

W, H, COUNT = 16, 14, 5
MAGENTA = (255, 0, 255)
BLUE = (0, 70, 160)
RED = (200, 0, 0)
GOLD = (190, 140, 0)
DARK = (60, 60, 60)


def put(img, x0, x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x0 + x] = c


def recurrence(img, x0):
    # A ring of radius 5 round (7.5, 6.5) with a gap at the top right and
    # at the bottom left, arrow heads at the gaps.
    for y in range(H):
        for x in range(W):
            d = ((x - 7.5) ** 2 + (y - 6.5) ** 2) ** 0.5
            if 4.2 <= d <= 5.6 and not (x >= 9 and y <= 3) and not (x <= 6 and y >= 10):
                put(img, x0, x, y, BLUE)
    for i in range(3):
        put(img, x0, 9 + i, 1 + i, BLUE)
        put(img, x0, 9, 1 + i, BLUE)
        put(img, x0, 6 - i, 12 - i, BLUE)
        put(img, x0, 6, 12 - i, BLUE)


def changed(img, x0):
    recurrence(img, x0)
    for i in range(12):
        put(img, x0, 2 + i, 12 - i, RED)
        put(img, x0, 3 + i, 12 - i, RED)


def bell(img, x0):
    for y in range(3, 10):
        half = 2 + (y - 3) // 2
        for x in range(8 - half, 8 + half):
            put(img, x0, x, y, GOLD)
    for x in range(3, 13):
        put(img, x0, x, 10, GOLD)
    put(img, x0, 7, 2, GOLD)
    put(img, x0, 8, 2, GOLD)
    put(img, x0, 7, 11, DARK)
    put(img, x0, 8, 11, DARK)


def key(img, x0):
    for y in range(2, 7):
        for x in range(2, 7):
            if (x - 4) ** 2 + (y - 4) ** 2 <= 5 and not (x == 4 and y == 4):
                put(img, x0, x, y, DARK)
    for i in range(8):
        put(img, x0, 6 + i, 4 + i // 2, DARK)
        put(img, x0, 6 + i, 5 + i // 2, DARK)
    put(img, x0, 11, 10, DARK)
    put(img, x0, 12, 10, DARK)


def important(img, x0):
    for y in range(1, 9):
        put(img, x0, 7, y, RED)
        put(img, x0, 8, y, RED)
    for y in (10, 11):
        put(img, x0, 7, y, RED)
        put(img, x0, 8, y, RED)


def main():
    img = [[MAGENTA] * (W * COUNT) for _ in range(H)]
    for i, draw in enumerate((recurrence, changed, bell, key, important)):
        draw(img, i * W)
    with open('appointment_17062.bmp', 'wb') as out:
        out.write(bmp24(W * COUNT, img))


if __name__ == '__main__':
    main()
