#!/usr/bin/env python3
"""Draws the tasks pane's navigation images: back, forward, home and close,
side by side on a magenta ground (the transparent colour), as 24-bit
bitmaps: navigation_17019.bmp with 12 x 12 images for screens of few
colours and navigation_17052.bmp with 16 x 16 images."""
import struct

GROUND = (255, 0, 255)
ARROW = (40, 120, 40)
HOUSE = (60, 90, 170)
CROSS = (60, 60, 60)


def image(side):
    pix = [[GROUND] * side for _ in range(side)]
    return pix


def arrow(side, left):
    pix = image(side)
    mid, head = side // 2, side // 2 - 1
    for y in range(side):
        d = abs(y - mid + (0 if side % 2 else 0.5))
        for x in range(side):
            # The head: a triangle at one end; the shaft: a band across the middle.
            xx = x if left else side - 1 - x
            if xx >= 1 and xx <= head and d <= xx - 1:
                pix[y][x] = ARROW
            elif head < xx < side - 1 and d <= side // 6:
                pix[y][x] = ARROW
    return pix


def house(side):
    pix = image(side)
    roof = side // 2
    for y in range(side - 1):
        for x in range(1, side - 1):
            c = (side - 1) / 2
            if y < roof and abs(x - c) <= y + 0.5:
                pix[y][x] = HOUSE
            elif roof <= y and 2 <= x <= side - 3:
                door = abs(x - c) <= side // 8 and y >= side - 1 - side // 3
                pix[y][x] = GROUND if door else HOUSE
    return pix


def cross(side):
    pix = image(side)
    for i in range(2, side - 2):
        for j in (i, side - 1 - i):
            for w in (0, 1):
                if j + w < side:
                    pix[i][j + w] = CROSS
    return pix


def write(path, side):
    images = [arrow(side, True), arrow(side, False), house(side), cross(side)]
    width, height = side * len(images), side
    stride = (width * 3 + 3) & ~3
    rows = b''
    for y in range(height - 1, -1, -1):
        row = b''.join(bytes((b, g, r)) for img in images for (r, g, b) in img[y])
        rows += row + b'\0' * (stride - len(row))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(rows), 0, 0, 54) + header + rows)


if __name__ == '__main__':
    write('navigation_17019.bmp', 12)
    write('navigation_17052.bmp', 16)
