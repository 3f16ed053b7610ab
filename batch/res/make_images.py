#!/usr/bin/env python3
"""Draws gwbatch's icons and bitmaps (plain shapes, no text) and writes them as
.ico and .bmp files beside this script. Run it again after changing a shape.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def canvas(w, h, color):
    return [[color for _ in range(w)] for _ in range(h)]


def rect(px, x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(len(px), y1)):
        for x in range(max(0, x0), min(len(px[0]), x1)):
            px[y][x] = color


def disc(px, cx, cy, r, color, inner=0):
    for y in range(len(px)):
        for x in range(len(px[0])):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if inner <= d <= r:
                px[y][x] = color


def triangle(px, x0, y0, x1, y1, color):
    h = y1 - y0
    for y in range(y0, y1):
        half = (x1 - x0) * (y - y0 + 1) / (2 * h)
        mid = (x0 + x1) / 2
        for x in range(int(mid - half), int(math.ceil(mid + half))):
            if 0 <= x < len(px[0]):
                px[y][x] = color


def line(px, x0, y0, x1, y1, color, width=1):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        y = y0 + (y1 - y0) * i / steps
        rect(px, int(x - width / 2 + 0.5), int(y - width / 2 + 0.5), int(x + width / 2 + 0.5), int(y + width / 2 + 0.5), color)


def write_bmp(name, px):
    h, w = len(px), len(px[0])
    row = (w * 3 + 3) & ~3
    data = b""
    for y in range(h - 1, -1, -1):
        line_bytes = b"".join(struct.pack("BBB", c[2], c[1], c[0]) for c in px[y])
        data += line_bytes + b"\0" * (row - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + data)


def write_ico(name, px, transparent):
    h, w = len(px), len(px[0])
    xor = b""
    mask_row = ((w + 31) // 32) * 4
    mask = b""
    for y in range(h - 1, -1, -1):
        bits = 0
        row_mask = bytearray(mask_row)
        for x, c in enumerate(px[y]):
            clear = c == transparent
            xor += struct.pack("BBBB", c[2], c[1], c[0], 0 if clear else 255)
            if clear:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row_mask)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 6 + 16)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + entry + image)


NONE = (255, 0, 255)
BLUE, GREEN, RED, YELLOW = (40, 90, 190), (4, 174, 5), (220, 20, 20), (250, 200, 30)
WHITE, BLACK, GREY = (255, 255, 255), (0, 0, 0), (128, 128, 128)


def page(color):
    px = canvas(32, 32, NONE)
    rect(px, 6, 2, 26, 30, GREY)
    rect(px, 7, 3, 25, 29, WHITE)
    for y in range(8, 26, 4):
        rect(px, 10, y, 22, y + 2, color)
    return px


def icons():
    app = canvas(32, 32, NONE)
    rect(app, 2, 4, 30, 28, BLUE)
    rect(app, 5, 8, 27, 11, WHITE)
    rect(app, 5, 14, 27, 17, WHITE)
    rect(app, 5, 20, 27, 23, WHITE)
    write_ico("gwbatch.ico", app, NONE)
    new = page(BLUE)
    write_ico("new.ico", new, NONE)
    opened = canvas(32, 32, NONE)
    rect(opened, 2, 10, 30, 28, YELLOW)
    rect(opened, 2, 6, 14, 10, YELLOW)
    write_ico("open.ico", opened, NONE)
    save = canvas(32, 32, NONE)
    rect(save, 3, 3, 29, 29, BLUE)
    rect(save, 8, 3, 24, 12, WHITE)
    rect(save, 8, 18, 24, 29, GREY)
    write_ico("save.ico", save, NONE)
    saveas = [row[:] for row in save]
    line(saveas, 14, 28, 30, 12, RED, 3)
    write_ico("saveas.ico", saveas, NONE)
    add = page(GREEN)
    rect(add, 18, 16, 30, 20, GREEN)
    rect(add, 22, 12, 26, 24, GREEN)
    write_ico("add.ico", add, NONE)
    remove = page(GREY)
    line(remove, 14, 12, 28, 26, RED, 3)
    line(remove, 28, 12, 14, 26, RED, 3)
    write_ico("remove.ico", remove, NONE)
    help_ = canvas(32, 32, NONE)
    disc(help_, 16, 16, 14, BLUE)
    rect(help_, 14, 8, 18, 19, WHITE)
    rect(help_, 14, 21, 18, 25, WHITE)
    write_ico("help.ico", help_, NONE)
    excel = canvas(32, 32, NONE)
    rect(excel, 3, 3, 29, 29, GREEN)
    for x in range(3, 29, 6):
        rect(excel, x, 3, x + 1, 29, WHITE)
    for y in range(3, 29, 6):
        rect(excel, 3, y, 29, y + 1, WHITE)
    write_ico("import.ico", excel, NONE)


def status(kind):
    px = canvas(16, 16, BLACK)
    if kind in ("clean", "warning"):
        triangle(px, 0, 1, 16, 15, YELLOW)
        if kind == "clean":
            line(px, 4, 9, 7, 12, GREEN, 2)
            line(px, 7, 12, 12, 5, GREEN, 2)
        else:
            rect(px, 7, 5, 9, 11, (1, 1, 1))
            rect(px, 7, 12, 9, 14, (1, 1, 1))
    else:
        disc(px, 8, 8, 7.5, RED)
        disc(px, 8, 8, 5, WHITE)
        line(px, 4, 4, 12, 12, RED, 2)
        if kind == "both":
            rect(px, 12, 6, 15, 12, YELLOW)
            rect(px, 13, 7, 14, 10, (1, 1, 1))
    return px


def bitmaps():
    kinds = ["clean", "warning", "error", "both"]
    strip = canvas(64, 16, BLACK)
    for i, kind in enumerate(kinds):
        image = status(kind)
        for y in range(16):
            strip[y][i * 16:(i + 1) * 16] = image[y]
    write_bmp("status.bmp", strip)
    for name, kind in (("legend-both.bmp", "both"), ("legend-clean.bmp", "clean"),
                       ("legend-warning.bmp", "warning"), ("legend-error.bmp", "error")):
        image = status(kind)
        write_bmp(name, [[WHITE if c == BLACK else c for c in row] for row in image])
    # Below the Save button: at most 60 pixels high.
    picture = canvas(120, 60, WHITE)
    disc(picture, 60, 30, 27, BLUE)
    rect(picture, 42, 22, 78, 27, WHITE)
    rect(picture, 42, 33, 78, 38, WHITE)
    write_bmp("details.bmp", picture)
    logo = canvas(95, 51, WHITE)
    rect(logo, 0, 0, 95, 51, BLUE)
    rect(logo, 3, 3, 92, 48, WHITE)
    disc(logo, 24, 25, 16, BLUE)
    rect(logo, 46, 17, 86, 22, BLUE)
    rect(logo, 46, 29, 74, 34, GREEN)
    write_bmp("logo.bmp", logo)
    write_bmp("about.bmp", [row[:] for row in logo])


if __name__ == "__main__":
    icons()
    bitmaps()
