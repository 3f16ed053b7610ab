#!/usr/bin/env python3
"""Draws the library's cursors (32 x 32, monochrome .cur): the image editor's
tools (16140 rectangle, 16141 ellipse, 16142 fill, 16143 line, 16144 pen,
16145 colour picker), each a cross-hair with the tool's sign below right, and
the drag cursors of a command: 16133 where it would be removed (an arrow with
a cross), 16146 where it would be moved (an arrow with a box) and 16004 where
it would be copied (an arrow with a box and a plus); 17066 over the calendar's
week numbers (an arrow pointing at the row); and the stretch cursors of a bar's
edge: 30980 left and right (two bars between two arrow heads), 30981 up and
down (the same turned); and a grid column's drag cursors: 30982 where a drop
does nothing (an arrow with a barred circle) and 17063 where the column would
be removed (an arrow with a crossed-out column); and an MDI tab's drag cursors:
17047 where it would move to a tab group (an arrow with a tabbed page) and
17048 where it can go nowhere (the barred circle). Black strokes with a white rim, so that they show on any ground."""
import math
import struct

SIZE = 32


def blank():
    return [[0] * SIZE for _ in range(SIZE)]  # 0 clear, 1 black


def put(img, x, y):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        img[y][x] = 1


def segment(img, x0, y0, x1, y1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        put(img, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))


def crosshair(img):
    segment(img, 7, 0, 7, 5)
    segment(img, 7, 9, 7, 14)
    segment(img, 0, 7, 5, 7)
    segment(img, 9, 7, 14, 7)


def rectangle(img, x0, y0, x1, y1):
    for x0_, y0_, x1_, y1_ in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
        segment(img, x0_, y0_, x1_, y1_)


def ellipse(img, cx, cy, rx, ry):
    for i in range(64):
        a = 2 * math.pi * i / 64
        put(img, round(cx + rx * math.cos(a)), round(cy + ry * math.sin(a)))


def tool(sign):
    img = blank()
    crosshair(img)
    sign(img)
    return img, (7, 7)


def pen(img):
    segment(img, 12, 22, 20, 14)
    segment(img, 13, 22, 21, 14)
    segment(img, 12, 23, 12, 22)


def fill(img):
    rectangle(img, 12, 15, 20, 22)
    segment(img, 21, 17, 21, 21)


def line(img):
    segment(img, 12, 22, 22, 12)


def picker(img):
    segment(img, 12, 22, 19, 15)
    segment(img, 13, 22, 20, 15)
    rectangle(img, 19, 12, 22, 15)


def arrow():
    img = blank()
    for y in range(12):
        segment(img, 0, y, y // 2 + 1 if y < 11 else 0, y)
    segment(img, 0, 0, 0, 15)
    segment(img, 0, 15, 6, 10)
    segment(img, 6, 10, 10, 10)
    return img


def arrow_with_cross():
    img = arrow()
    rectangle(img, 12, 14, 22, 24)
    segment(img, 14, 16, 20, 22)
    segment(img, 20, 16, 14, 22)
    return img, (0, 0)


def arrow_with_box(plus):
    img = arrow()
    rectangle(img, 10, 16, 20, 23)
    if plus:
        segment(img, 22, 22, 28, 22)
        segment(img, 25, 19, 25, 25)
    return img, (0, 0)


def arrow_with_no_entry():
    img = arrow()
    ellipse(img, 19, 20, 7, 7)
    segment(img, 14, 15, 24, 25)
    return img, (0, 0)


def arrow_with_crossed_column():
    img = arrow()
    rectangle(img, 14, 12, 20, 28)
    segment(img, 14, 16, 20, 16)
    segment(img, 10, 16, 24, 26)
    segment(img, 24, 16, 10, 26)
    return img, (0, 0)


def arrow_with_tab():
    img = arrow()
    rectangle(img, 10, 16, 24, 27)
    rectangle(img, 10, 13, 16, 16)
    return img, (0, 0)


def week_arrow():
    """A filled arrow pointing right at the week row it selects, tip at (15, 7)."""
    img = blank()
    segment(img, 0, 7, 8, 7)
    for i in range(8):
        segment(img, 8 + i, i, 8 + i, 14 - i)
    return img, (15, 7)


def stretch(vertical):
    """Two parallel bars between two arrow heads, centred on (15, 15)."""
    img = blank()
    for d in (-2, 1):
        segment(img, 15 + d, 8, 15 + d, 22)
    segment(img, 4, 15, 26, 15)
    for i in range(5):
        segment(img, 4 + i, 15 - i, 4 + i, 15 + i)
        segment(img, 26 - i, 15 - i, 26 - i, 15 + i)
    if vertical:
        img = [[img[x][y] for x in range(SIZE)] for y in range(SIZE)]
    return img, (15, 15)


def rim(img):
    """White around every black pixel: 2 white, 1 black, 0 clear."""
    out = [row[:] for row in img]
    for y in range(SIZE):
        for x in range(SIZE):
            if img[y][x] == 0 and any(
                    0 <= x + dx < SIZE and 0 <= y + dy < SIZE and img[y + dy][x + dx] == 1
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                out[y][x] = 2
    return out


def write_cur(path, img, hotspot):
    img = rim(img)
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            v = img[y][x]
            bit = 1 << (31 - x)
            if v == 0:
                and_bits |= bit
            elif v == 2:
                xor_bits |= bit
        xor_rows.append(struct.pack('>I', xor_bits))
        and_rows.append(struct.pack('>I', and_bits))
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack('<4B4B', 0, 0, 0, 0, 255, 255, 255, 0)
    body = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(body), 22)
    with open(path, 'wb') as out:
        out.write(struct.pack('<HHH', 0, 2, 1) + entry + body)


def main():
    cursors = {
        'cursor_16140.cur': tool(lambda img: rectangle(img, 12, 13, 22, 21)),
        'cursor_16141.cur': tool(lambda img: ellipse(img, 17, 17, 5, 4)),
        'cursor_16142.cur': tool(fill),
        'cursor_16143.cur': tool(line),
        'cursor_16144.cur': tool(pen),
        'cursor_16145.cur': tool(picker),
        'cursor_16133.cur': arrow_with_cross(),
        'cursor_16146.cur': arrow_with_box(False),
        'cursor_16004.cur': arrow_with_box(True),
        'cursor_17066.cur': week_arrow(),
        'cursor_30980.cur': stretch(False),
        'cursor_30981.cur': stretch(True),
        'cursor_30982.cur': arrow_with_no_entry(),
        'cursor_17063.cur': arrow_with_crossed_column(),
        'cursor_17047.cur': arrow_with_tab(),
        'cursor_17048.cur': arrow_with_no_entry(),
    }
    for name, (img, hotspot) in cursors.items():
        write_cur(name, img, hotspot)


if __name__ == '__main__':
    main()
