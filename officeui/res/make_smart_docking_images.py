#!/usr/bin/env python3
"""Draws the smart-docking marker images on magenta (the transparent colour).

Image numbers: 0 left, 1 right, 2 top, 3 bottom (an arrow toward that side),
4 centre (a pane with a tab).
- The plain look: 29 x 29 opaque squares (the code draws their frame),
  smart_docking_17035 (left), 17037 (right), 17033 (top), 17034 (bottom),
  17036 (centre).
- The shaded look: 36 x 36 tiles with rounded corners, normal
  17127/17129/17125/17126/17128, highlighted 17132/17134/17130/17131/17133,
  and the 110 x 110 background of the central group, 17135.
Run from this folder: python3 make_smart_docking_images.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from bmp24 import bmp24  # noqa: E402

MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)
ARROW = (47, 103, 190)
DARK = (40, 70, 130)


def blank(w, h, c=MAGENTA):
    return [[c] * w for _ in range(h)]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def arrow(img, side, colour, ox, oy, size):
    """A solid arrow head with a short shaft pointing to the side, in a
    size x size box at (ox, oy)."""
    c = size // 2
    for y in range(size):
        for x in range(size):
            # Work in a frame where the arrow points left.
            if side == 0:
                u, v = x, y
            elif side == 1:
                u, v = size - 1 - x, y
            elif side == 2:
                u, v = y, x
            else:
                u, v = size - 1 - y, x
            head = u >= 3 and u <= c and abs(v - c) <= (u - 3)
            shaft = u > c and u <= size - 4 and abs(v - c) <= 1
            if head or shaft:
                img[oy + y][ox + x] = colour


def pane_icon(img, colour, ox, oy, size):
    """A window with a caption and a tab below it."""
    for y in range(3, size - 5):
        for x in range(3, size - 3):
            edge = y in (3, size - 6) or x in (3, size - 4) or y in (4, 5)
            if edge:
                img[oy + y][ox + x] = colour
    for y in range(size - 6, size - 2):
        for x in range(3, 3 + size // 3):
            if y == size - 3 or x in (3, 2 + size // 3):
                img[oy + y][ox + x] = colour


def plain(number):
    w = h = 29
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            img[y][x] = mix((250, 250, 250), (214, 219, 233), y / (h - 1))
    if number < 4:
        arrow(img, number, ARROW, 4, 4, 21)
    else:
        pane_icon(img, ARROW, 4, 4, 21)
    return w, img


def rounded(w, h, r, fill):
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            cx = min(max(x, r), w - 1 - r)
            cy = min(max(y, r), h - 1 - r)
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = fill(x, y)
    return img


def shaded(number, hot):
    w = h = 36
    if hot:
        top, bottom, border, mark = (120, 170, 240), (50, 100, 200), DARK, WHITE
    else:
        top, bottom, border, mark = (252, 252, 252), (205, 212, 228), (140, 150, 170), ARROW
    img = rounded(w, h, 5, lambda x, y: mix(top, bottom, y / (h - 1)))
    # A one-pixel border just inside the rounded outline.
    outline = rounded(w, h, 5, lambda x, y: border)
    inner = rounded(w - 2, h - 2, 4, lambda x, y: WHITE)
    for y in range(h):
        for x in range(w):
            inside = 0 < x < w - 1 and 0 < y < h - 1 and inner[y - 1][x - 1] != MAGENTA
            if outline[y][x] != MAGENTA and not inside:
                img[y][x] = border
    if number < 4:
        arrow(img, number, mark, 6, 6, 24)
    else:
        pane_icon(img, mark, 6, 6, 24)
    return w, img


def background():
    size, arm = 110, 40
    img = blank(size, size)
    lo, hi = (size - arm) // 2, (size + arm) // 2
    for y in range(size):
        for x in range(size):
            # A cross of two 40-pixel bands with a diamond round the middle.
            band = lo - 2 <= x < hi + 2 or lo - 2 <= y < hi + 2
            diamond = abs(x - size / 2 + 0.5) + abs(y - size / 2 + 0.5) <= size / 2 - 6
            if band and diamond or (band and 2 <= x < size - 2 and 2 <= y < size - 2 and
                                    (lo - 2 <= x < hi + 2 and lo - 2 <= y < hi + 2)):
                img[y][x] = mix((236, 238, 244), (200, 206, 220), y / (size - 1))
    return size, img


def main():
    out = os.path.dirname(os.path.abspath(__file__))
    files = {}
    plain_ids = [17035, 17037, 17033, 17034, 17036]
    normal_ids = [17127, 17129, 17125, 17126, 17128]
    hot_ids = [17132, 17134, 17130, 17131, 17133]
    for n in range(5):
        files[plain_ids[n]] = plain(n)
        files[normal_ids[n]] = shaded(n, False)
        files[hot_ids[n]] = shaded(n, True)
    files[17135] = background()
    for rid, (w, img) in files.items():
        with open(os.path.join(out, 'smart_docking_%d.bmp' % rid), 'wb') as f:
            f.write(bmp24(w, img))


if __name__ == '__main__':
    main()
