#!/usr/bin/env python3
"""Draws font_types_17000.bmp, the font lists' type pictures (24-bit BMP, two
16 x 16 images, white is the mask colour): 0, a printer for device fonts;
1, two overlapping letters T for TrueType fonts.

    make_font_type_images.py [OUTPUT]
"""
import sys

from make_clock_strips import WHITE, blank, write_strip

GREY = (96, 96, 96)
LIGHT = (200, 200, 200)
PAPER = (250, 250, 240)
BLUE = (0, 64, 192)


def fill(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def printer():
    img = blank(WHITE)
    fill(img, 4, 1, 11, 6, PAPER)        # the sheet going in
    fill(img, 1, 6, 14, 11, GREY)        # the body
    fill(img, 2, 7, 13, 10, LIGHT)
    fill(img, 11, 8, 12, 8, (0, 160, 0))  # the power light
    fill(img, 3, 11, 12, 14, PAPER)      # the printed sheet
    fill(img, 5, 12, 10, 12, GREY)
    return img


def letter_t(img, left, top, colour):
    fill(img, left, top, left + 7, top + 1, colour)
    fill(img, left + 3, top, left + 4, top + 9, colour)


def truetype():
    img = blank(WHITE)
    letter_t(img, 1, 2, GREY)
    letter_t(img, 7, 5, BLUE)
    return img


if __name__ == "__main__":
    write_strip(sys.argv[1] if len(sys.argv) > 1 else "font_types_17000.bmp", [printer(), truetype()])
