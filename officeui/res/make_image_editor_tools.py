#!/usr/bin/env python3
"""Draws the button image editor's tool palette (24-bit BMP, six 16 x 15
images on light grey, which the loader maps to the button face), in the
order of toolbar 16138: pencil, fill, pick colour, line, rectangle, ellipse.
image_tools_16138.bmp uses the 16 standard colours; image_tools_16139.bmp,
the hot images for high-colour screens, adds shading."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from bmp24 import bmp24  # noqa: E402

W, H, COUNT = 16, 15, 6
GREY = (192, 192, 192)
BLACK = (0, 0, 0)

# One picture per tool, 16 x 15; letters name colours of the two sets.
PICTURES = [
    # pencil
    [
        "................",
        "............kk..",
        "...........kyyk.",
        "..........kyyk..",
        ".........kyyk...",
        "........kyyk....",
        ".......kyyk.....",
        "......kyyk......",
        ".....kyyk.......",
        "....kyyk........",
        "...kwyk.........",
        "...kwk..........",
        "...kk...........",
        "................",
        "................",
    ],
    # fill
    [
        "................",
        "......k.........",
        ".....kwk........",
        "....kwwwk.......",
        "...kwwwwwk......",
        "..kwwwwwwwkb....",
        "...kwwwwwkbbb...",
        "....kwwwkbbbbb..",
        ".....kwkbbbbbb..",
        "......k..bbbbb..",
        "..........bbb...",
        "...........b....",
        "................",
        "................",
        "................",
    ],
    # pick colour
    [
        "................",
        "............kk..",
        "...........kkkk.",
        "..........kkkkk.",
        "........kkkkkk..",
        ".........kkkk...",
        "........kwkk....",
        ".......kwwk.....",
        "......kwwk......",
        ".....kwwk.......",
        "....kwwk........",
        "...kwwk.........",
        "...kkk..........",
        "..k.............",
        "................",
    ],
    # line
    [
        "................",
        "................",
        ".............k..",
        "............k...",
        "...........k....",
        "..........k.....",
        ".........k......",
        "........k.......",
        ".......k........",
        "......k.........",
        ".....k..........",
        "....k...........",
        "...k............",
        "................",
        "................",
    ],
    # rectangle
    [
        "................",
        "................",
        "................",
        "..kkkkkkkkkkkk..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "..kkkkkkkkkkkk..",
        "................",
        "................",
        "................",
    ],
    # ellipse
    [
        "................",
        "................",
        "......kkkk......",
        "....kk....kk....",
        "...k........k...",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "...k........k...",
        "....kk....kk....",
        "......kkkk......",
        "................",
        "................",
        "................",
    ],
]

STANDARD = {'k': BLACK, 'w': (255, 255, 255), 'y': (255, 255, 0), 'b': (0, 0, 255)}
SHADED = {'k': (32, 32, 64), 'w': (240, 240, 255), 'y': (240, 200, 64), 'b': (48, 96, 224)}


def strip(colours):
    rows = [[GREY] * (W * COUNT) for _ in range(H)]
    for n, picture in enumerate(PICTURES):
        for y, line in enumerate(picture):
            for x, ch in enumerate(line):
                if ch != '.':
                    rows[y][n * W + x] = colours[ch]
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, colours in (("image_tools_16138.bmp", STANDARD), ("image_tools_16139.bmp", SHADED)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp24(W * COUNT, strip(colours)))


if __name__ == "__main__":
    main()
