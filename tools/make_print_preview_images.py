#!/usr/bin/env python3
"""Draws the ribbon's print preview category images as 32-bit BMP strips with alpha.

  - print_preview_17090.bmp: 16x16 images 0..7: the category (a page under a lens),
    one page, next page, previous page, print, close, zoom in, zoom out;
  - print_preview_17089.bmp: 32x32 images 0..5: print, zoom in, zoom out, close,
    two pages, one page (the pages button shows 4 or 5, whichever it offers);
  - print_preview_16957.bmp: the hot images of the preview toolbar: the pictures of
    print_preview_16960.bmp (16x15, silver background) as 32 bits with alpha.

Each picture is drawn from a few shapes on a grid of 16 units, so both sizes come
from the same drawing.

usage: make_print_preview_images.py OUTPUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp24 import bmp32  # noqa: E402

CLEAR = None
INK = (40, 40, 48)
PAPER = (252, 252, 246)
PAPER_EDGE = (110, 110, 120)
LINES = (150, 160, 185)
BLUE = (40, 100, 210)
DARK_BLUE = (20, 50, 130)
GLASS = (200, 225, 250)
RED = (205, 45, 45)
GREY = (150, 150, 158)
DARK_GREY = (90, 90, 98)
GREEN = (40, 150, 60)


class Picture:
    """Pixels of one square image (None: transparent), drawn in units of side/16."""

    def __init__(self, side):
        self.side = side
        self.k = side // 16
        self.px = [[CLEAR] * side for _ in range(side)]

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the units x0..x1, y0..y1 (inclusive)."""
        k = self.k
        for y in range(y0 * k, (y1 + 1) * k):
            for x in range(x0 * k, (x1 + 1) * k):
                if 0 <= x < self.side and 0 <= y < self.side:
                    self.px[y][x] = colour

    def box(self, x0, y0, x1, y1, inside, edge):
        self.fill(x0, y0, x1, y1, edge)
        if x1 - x0 >= 2 and y1 - y0 >= 2:
            self.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, inside)

    def disc(self, cx, cy, r, inside, edge):
        """A ring of width one unit round a filled disc, centre and radius in units."""
        k = self.k
        for y in range(self.side):
            for x in range(self.side):
                dx = (x + 0.5) / k - cx
                dy = (y + 0.5) / k - cy
                d = (dx * dx + dy * dy) ** 0.5
                if d <= r:
                    self.px[y][x] = edge if d > r - 1 else inside

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1) * self.k
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.fill(int(x), int(y), int(x), int(y), colour)


def page(p, x0, y0, x1, y1):
    p.box(x0, y0, x1, y1, PAPER, PAPER_EDGE)
    for y in range(y0 + 2, y1 - 1, 2):
        p.fill(x0 + 2, y, x1 - 2, y, LINES)


def lens(p, sign):
    p.disc(6.5, 6.5, 5.5, GLASS, DARK_BLUE)
    p.line(10, 10, 14, 14, INK)
    p.line(11, 10, 15, 14, INK)
    if sign:
        p.fill(4, 6, 9, 6, BLUE)
        if sign == "+":
            p.fill(6, 4, 7, 9, BLUE)


def draw_category(p):
    page(p, 1, 0, 11, 14)
    p.disc(10, 10, 4.5, GLASS, DARK_BLUE)
    p.line(13, 13, 15, 15, INK)


def draw_one_page(p):
    page(p, 3, 1, 12, 14)


def draw_two_pages(p):
    page(p, 0, 2, 7, 13)
    page(p, 8, 2, 15, 13)


def arrow(p, right):
    """A page and a green arrow leaving it to the right or the left."""
    if right:
        page(p, 1, 1, 9, 14)
        p.fill(9, 7, 12, 9, GREEN)
        for i in range(4):
            p.fill(12 + i, 5 + i, 12 + i, 11 - i, GREEN)
    else:
        page(p, 6, 1, 14, 14)
        p.fill(3, 7, 6, 9, GREEN)
        for i in range(4):
            p.fill(3 - i, 5 + i, 3 - i, 11 - i, GREEN)


def draw_next(p):
    arrow(p, True)


def draw_previous(p):
    arrow(p, False)


def draw_print(p):
    p.box(4, 1, 11, 6, PAPER, PAPER_EDGE)
    p.box(1, 6, 14, 12, GREY, DARK_GREY)
    p.fill(11, 8, 12, 8, GREEN)
    p.box(4, 10, 11, 15, PAPER, PAPER_EDGE)
    p.fill(5, 12, 10, 12, LINES)


def draw_close(p):
    p.box(1, 1, 14, 14, (245, 225, 225), RED)
    for i in range(8):
        p.fill(4 + i, 4 + i, 4 + i, 4 + i, RED)
        p.fill(11 - i, 4 + i, 11 - i, 4 + i, RED)


def draw_zoom_in(p):
    lens(p, "+")


def draw_zoom_out(p):
    lens(p, "-")


SMALL = [draw_category, draw_one_page, draw_next, draw_previous, draw_print, draw_close, draw_zoom_in, draw_zoom_out]
LARGE = [draw_print, draw_zoom_in, draw_zoom_out, draw_close, draw_two_pages, draw_one_page]


def strip(side, drawings):
    rows = [[] for _ in range(side)]
    for draw in drawings:
        picture = Picture(side)
        draw(picture)
        for y in range(side):
            rows[y].extend(picture.px[y])
    return bmp32(side * len(drawings), rows)


SILVER = (192, 192, 192)
TOOLBAR_IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "officeui", "res",
                              "print_preview_16960.bmp")


def hot_toolbar_images(path):
    """The 24-bit toolbar strip at path as a 32-bit strip, its silver background clear."""
    with open(path, "rb") as f:
        data = f.read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up in the file
        line = data[offset + y * stride:offset + y * stride + width * 3]
        row = []
        for x in range(width):
            b, g, r = line[3 * x:3 * x + 3]
            row.append(None if (r, g, b) == SILVER else (r, g, b))
        rows.append(row)
    return bmp32(width, rows)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    images = [("print_preview_17090.bmp", strip(16, SMALL)), ("print_preview_17089.bmp", strip(32, LARGE)),
              ("print_preview_16957.bmp", hot_toolbar_images(TOOLBAR_IMAGES))]
    for name, data in images:
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
