#!/usr/bin/env python3
"""Draws the command bars' bitmap resources (run once; the files it writes
are kept beside it):
  stock.bmp   9322  sixteen 16x16 button images offered by "Change Button
                    Image": simple shapes in solid colours (magenta is
                    transparent)
  editor.bmp  9352  the image editor's sixteen 16x16 tool images: pencil,
                    fill, undo, redo, colour picker, line, copy, paste,
                    rectangle, ellipse, clear, import, then the arrows left,
                    down, up and right (silver 0xC0C0C0 is transparent)
  editor32.bmp 9353 the same images at 32 bits with alpha (transparent
                    pixels are all zero), for the version 6 common controls
  dragcopy.cur 9301 customization drag that copies: arrow, a box with a plus
  dragmove.cur 9302 customization drag that moves: arrow and a box
  dragnone.cur 9303 customization drag over no bar: a barred circle
  resize.cur  9972  a control's edge dragged: left-right arrow with a bar"""
import importlib.util
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
# The bitmap writer of the toolkit's common resources.
_spec = importlib.util.spec_from_file_location(
    'common_images', os.path.join(HERE, '..', '..', 'common', 'res', 'make_images.py'))
common = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(common)
MAGENTA = (255, 0, 255)


def write_bmp(name, width, height, pixel):
    common.write_bmp(os.path.join(HERE, name), width, height, pixel)


COLOURS = [(192, 0, 0), (0, 128, 0), (0, 0, 192), (224, 160, 0), (128, 0, 128), (0, 128, 128),
           (64, 64, 64), (255, 96, 0)]


def stock(i, x, y):
    """Image i: a shape (square, disc, diamond, triangle) in one of the colours."""
    colour = COLOURS[i % len(COLOURS)]
    kind = i // 4 if i < 16 else 0
    cx, cy = 7.5, 7.5
    inside = False
    if kind == 0:
        inside = 2 <= x <= 13 and 2 <= y <= 13
    elif kind == 1:
        inside = math.hypot(x - cx, y - cy) <= 6.5
    elif kind == 2:
        inside = abs(x - cx) + abs(y - cy) <= 7
    else:
        inside = 2 <= y <= 13 and abs(x - cx) <= (y - 1) / 2
    if i % 4 >= 2 and inside:
        # Every other image is drawn hollow.
        inner = False
        if kind == 0:
            inner = 4 <= x <= 11 and 4 <= y <= 11
        elif kind == 1:
            inner = math.hypot(x - cx, y - cy) <= 4.5
        elif kind == 2:
            inner = abs(x - cx) + abs(y - cy) <= 4
        else:
            inner = 6 <= y <= 11 and abs(x - cx) <= (y - 5) / 2
        inside = not inner
    return colour if inside else MAGENTA


write_bmp('stock.bmp', 16 * 16, 16, lambda x, y: stock(x // 16, x % 16, y))


SILVER = (192, 192, 192)
INK = (0, 0, 0)


def editor_tool(i, x, y):
    """Tool image i drawn with a few strokes in black, a colour where it helps."""
    inside = False
    colour = INK
    if i == 0:    # pencil: a diagonal bar
        inside = 2 <= x <= 13 and abs((15 - x) - y) <= 1
        colour = (192, 128, 0) if x > 4 else INK
    elif i == 1:  # fill: a tilted pot with a drop
        inside = (4 <= x <= 11 and 5 <= y <= 12) or (x == 13 and 9 <= y <= 12)
        colour = (0, 0, 192) if x == 13 else INK
    elif i in (2, 3):  # undo, redo: an arc with an arrow head
        mx = x if i == 3 else 15 - x
        inside = (y == 5 and 4 <= mx <= 11) or (mx == 11 and 5 <= y <= 11) or (y == 3 + abs(mx - 4) and mx <= 6 and y <= 7)
    elif i == 4:  # colour picker: a dropper
        inside = abs(x - (15 - y)) <= 1 and 3 <= y <= 13
    elif i == 5:  # line
        inside = x == y and 2 <= x <= 13
    elif i == 6:  # copy: two sheets
        inside = ((x in (2, 9) and 2 <= y <= 10) or (y in (2, 10) and 2 <= x <= 9) or
                  (x in (6, 13) and 6 <= y <= 14) or (y in (6, 14) and 6 <= x <= 13))
    elif i == 7:  # paste: a board with a sheet
        inside = (x in (2, 11) and 3 <= y <= 14) or (y in (3, 14) and 2 <= x <= 11) or (5 <= x <= 8 and 1 <= y <= 3)
    elif i == 8:  # rectangle
        inside = (x in (2, 13) and 4 <= y <= 11) or (y in (4, 11) and 2 <= x <= 13)
    elif i == 9:  # ellipse
        d = ((x - 7.5) / 6.0) ** 2 + ((y - 7.5) / 4.5) ** 2
        inside = 0.75 <= d <= 1.15
    elif i == 10:  # clear: a cross
        inside = (abs(x - y) <= 0 or abs(x - (15 - y)) <= 0) and 3 <= x <= 12
        colour = (192, 0, 0)
    elif i == 11:  # import: a folder
        inside = (3 <= y <= 12 and x in (1, 14)) or (y in (5, 12) and 1 <= x <= 14) or (y == 3 and 1 <= x <= 6)
        colour = (160, 120, 0)
    else:         # arrows left, down, up, right
        d = i - 12
        u, v = {0: (x, y), 1: (15 - y, x), 2: (y, 15 - x), 3: (15 - x, y)}[d]
        inside = 4 <= u <= 8 and abs(v - 7.5) <= (u - 4) + 0.5 or (8 <= u <= 11 and 6 <= v <= 9)
    return colour if inside else SILVER


write_bmp('editor.bmp', 16 * 16, 16, lambda x, y: editor_tool(x // 16, x % 16, y))


def write_bmp32(name, width, height, pixel):
    """A bottom-up 32-bit BMP; pixel gives (r, g, b, a), stored premultiplied."""
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b, a = pixel(x, y)
            row += bytes((b * a // 255, g * a // 255, r * a // 255, a))
        rows.append(bytes(row))
    body = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 32, 0, len(body), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 54) + header + body)


def editor_tool_alpha(i, x, y):
    colour = editor_tool(i, x, y)
    return (0, 0, 0, 0) if colour == SILVER else colour + (255,)


write_bmp32('editor32.bmp', 16 * 16, 16, lambda x, y: editor_tool_alpha(x // 16, x % 16, y))


def write_cursor(name, images):
    common.write_cursor(os.path.join(HERE, name), images)


def arrow_pointer():
    """The arrow of the drag cursors, tip at (0, 0): black with a white rim."""
    black = set()
    for y in range(12):
        for x in range(y + 1 if y < 9 else 12 - y):
            black.add((x, y))
    for y in range(9, 15):  # the tail
        black.add((y - 6, y))
        black.add((y - 5, y))
    return black


def drag_box(plus):
    """The control being dragged: a box below the arrow, dotted, with a
    plus beside it when the drag copies."""
    black = set()
    for x in range(8, 20):
        if x % 2 == 0:
            black.add((x, 17))
            black.add((x, 25))
    for y in range(17, 26):
        if y % 2 == 1:
            black.add((8, y))
            black.add((19, y))
    if plus:
        for i in range(21, 28):
            black.add((i, 24))
            black.add((24, i - 3))
    return black


def no_drop():
    """A circle of radius 9 around (15, 15) barred from top left to bottom right."""
    black = set()
    for y in range(32):
        for x in range(32):
            d = ((x - 15) ** 2 + (y - 15) ** 2) ** 0.5
            if 7 <= d <= 9.5 or (d < 8 and abs(x - y) <= 1):
                black.add((x, y))
    return black


def resize_arrow():
    """A vertical double bar with arrow heads to the left and right, centre (15, 15)."""
    black = set()
    for y in range(8, 23):
        black.add((14, y))
        black.add((16, y))
    for x in range(5, 26):
        black.add((x, 15))
    for i in range(1, 5):
        for dy in range(-i, i + 1):
            black.add((4 + i, 15 + dy))
            black.add((26 - i, 15 + dy))
    return black


def cursors():
    for name, shape, hot in (('dragmove.cur', arrow_pointer() | drag_box(False), (0, 0)),
                             ('dragcopy.cur', arrow_pointer() | drag_box(True), (0, 0)),
                             ('dragnone.cur', no_drop(), (15, 15)),
                             ('resize.cur', resize_arrow(), (15, 15))):
        write_cursor(name, [(32, hot, shape, common.outline(shape, 32))])


cursors()
