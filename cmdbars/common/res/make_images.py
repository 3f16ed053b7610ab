#!/usr/bin/env python3
"""Draws the toolkit's cursor and bitmap resources (run once; the files it
writes are kept beside it):
  splith.cur  9970  column splitter: vertical double bar, left-right arrow
  splitv.cur  9971  row splitter: horizontal double bar, up-down arrow
  hand.cur    9973  link hand, index finger up, hot spot at its tip (5, 0)
  arrows.bmp  9000  eight 11x11 glyphs; image 4 is the drop-down arrow
  pins.bmp    9002  16x15 cells: sideways pin, upright pin, cross
  edit.bmp    9017  16x15 cells for the edit menu's undo, cut, copy, paste,
                    delete and select-all commands
  expand.bmp  9197  19x19 circular expand button: white disc, dark grey ring
                    (the ring takes a darker shade of the caption's tint, the disc stays light)
  expandspecial.bmp 9198  the same with a lighter ring for special groups
Bitmaps use magenta as their transparent colour."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)


def outline(black, size):
    """White pixels around the black ones, so the shape shows on any ground."""
    white = set()
    for (x, y) in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in black and 0 <= p[0] < size and 0 <= p[1] < size:
                    white.add(p)
    return white


def splitter(size, vertical_bars):
    c = size // 2
    black = set()
    bar = max(1, size // 16)
    for y in range(size // 5, size - size // 5):
        for k in range(bar):
            black.add((c - 2 - k, y))
            black.add((c + 1 + k, y))
    reach = size // 2 - 2
    for x in range(c - reach, c + reach):
        black.add((x, c))
    head = max(2, size // 8)
    for i in range(1, head + 1):
        for dy in range(-i, i + 1):
            black.add((c - reach + i, c + dy))
            black.add((c + reach - 1 - i, c + dy))
    if not vertical_bars:
        black = {(y, x) for (x, y) in black}
    return black


def hand():
    rows = [
        ".....XX.........",
        "....X..X........",
        "....X..X........",
        "....X..X........",
        "....X..XXX......",
        "....X..X..XXX...",
        "....X..X..X..XX.",
        ".XX.X..X..X..X.X",
        "X..XX........X.X",
        "X...X..........X",
        ".X.............X",
        "..X............X",
        "..X...........X.",
        "...X..........X.",
        "...X.........X..",
        "....X........X..",
        "....XXXXXXXXXX..",
    ]
    # The outline is black; the inside of the hand is white. Scaled so the
    # finger tip stays at x = 5.
    black, white = set(), set()
    for y, row in enumerate(rows):
        inside = False
        xs = [x for x, ch in enumerate(row) if ch == 'X']
        for x, ch in enumerate(row):
            if ch == 'X':
                black.add((x, y))
        if len(xs) >= 2:
            for x in range(xs[0] + 1, xs[-1]):
                if (x, y) not in black:
                    white.add((x, y))
    return black, white


def cursor_image(size, black, white):
    """One monochrome cursor image: header, two colours, XOR rows, AND rows."""
    stride = ((size + 31) // 32) * 4
    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):
        xr, ar = bytearray(stride), bytearray(stride)
        for x in range(size):
            bit = 0x80 >> (x % 8)
            if (x, y) in white:
                xr[x // 8] |= bit
            elif (x, y) not in black:
                ar[x // 8] |= bit
        xor_rows.append(bytes(xr))
        and_rows.append(bytes(ar))
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    colours = struct.pack('<II', 0x000000, 0xFFFFFF)
    return header + colours + b''.join(xor_rows) + b''.join(and_rows)


def write_cursor(name, images):
    """images: list of (size, hotspot, black, white)."""
    count = len(images)
    offset = 6 + 16 * count
    directory, data = struct.pack('<HHH', 0, 2, count), b''
    for size, (hx, hy), black, white in images:
        body = cursor_image(size, black, white)
        directory += struct.pack('<BBBBHHII', size, size, 2, 0, hx, hy, len(body), offset + len(data))
        data += body
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(directory + data)


def write_bmp(name, width, height, pixel):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (stride - width * 3)
        rows.append(bytes(row))
    body = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 54) + header + body)


def glyphs_11():
    """Eight 11x11 glyphs: arrows left, right, up, down, the drop-down arrow,
    a chevron pair, a check mark and a dot."""
    def tri(direction, x, y):
        c, h = 5, 3
        if direction == 'down':
            return 3 <= y <= 3 + h and abs(x - c) <= 3 + 3 - (y - 0) - 0 and abs(x - c) <= (3 + h - y)
        if direction == 'up':
            return 4 <= y <= 7 and abs(x - c) <= (y - 4)
        if direction == 'left':
            return 3 <= x <= 6 and abs(y - c) <= (x - 3)
        if direction == 'right':
            return 4 <= x <= 7 and abs(y - c) <= (7 - x)
        return False

    def shape(i, x, y):
        if i == 0:
            return tri('left', x, y)
        if i == 1:
            return tri('right', x, y)
        if i == 2:
            return tri('up', x, y)
        if i == 3:
            return 4 <= y <= 7 and abs(x - 5) <= (7 - y)
        if i == 4:  # drop-down arrow: a small downward triangle
            return 4 <= y <= 6 and abs(x - 5) <= (6 - y) + 0 and abs(x - 5) <= 2
        if i == 5:
            return (3 <= y <= 7) and (x - 2 == abs(y - 5) or x - 6 == abs(y - 5))
        if i == 6:
            return (x, y) in {(2, 5), (3, 6), (4, 7), (5, 6), (6, 5), (7, 4), (8, 3), (2, 6), (3, 7), (4, 8),
                              (5, 7), (6, 6), (7, 5), (8, 4)}
        return (x - 5) ** 2 + (y - 5) ** 2 <= 4
    return lambda x, y: (0, 0, 0) if shape(x // 11, x % 11, y) else MAGENTA


def pins():
    def shape(i, x, y):
        if i == 0:  # sideways pin: needle on the left, head on the right
            return (y == 7 and 1 <= x <= 5) or (x == 6 and 3 <= y <= 11) or \
                   (7 <= x <= 11 and (y == 5 or y == 9)) or (x == 12 and 5 <= y <= 9) or (x == 11 and 5 <= y <= 9)
        if i == 1:  # upright pin: head on top, needle below
            return (x == 7 and 9 <= y <= 13) or (y == 8 and 3 <= x <= 11) or \
                   (5 <= y <= 8 and (x == 5 or x == 9)) or (y == 2 and 5 <= x <= 9) or (y == 3 and 5 <= x <= 9)
        # cross
        return 3 <= x <= 11 and 3 <= y <= 11 and (abs(x - y) <= 0 or abs(x - (14 - y)) <= 0 or
                                                     abs(x - y) == 1 and 4 <= x <= 10 or
                                                     abs(x + y - 14) == 1 and 4 <= x <= 10)
    return lambda x, y: (0, 0, 0) if shape(x // 16, x % 16, y) else MAGENTA


def edit_images():
    colours = [(0, 0, 160), (160, 0, 0), (0, 120, 0), (128, 96, 0), (200, 0, 0), (0, 0, 0)]

    def shape(i, x, y):
        if i == 0:  # undo: a hook arrow
            return (y == 5 and 4 <= x <= 10) or (x == 11 and 6 <= y <= 10) or (y == 11 and 7 <= x <= 10) or \
                   (abs(y - 5) <= (6 - x) and 2 <= x <= 5)
        if i == 1:  # cut: two rings below crossed blades
            return ((x - 4) ** 2 + (y - 11) ** 2 in (4, 5)) or ((x - 11) ** 2 + (y - 11) ** 2 in (4, 5)) or \
                   (2 <= y <= 8 and (x == 5 + (y - 2) // 2 or x == 10 - (y - 2) // 2))
        if i == 2:  # copy: two overlapping sheets
            return (x in (1, 8) and 1 <= y <= 9) or (y in (1, 9) and 1 <= x <= 8) or \
                   (x in (6, 13) and 5 <= y <= 13) or (y in (5, 13) and 6 <= x <= 13)
        if i == 3:  # paste: a board with a sheet
            return (x in (2, 12) and 2 <= y <= 13) or (y in (2, 13) and 2 <= x <= 12) or (y == 1 and 5 <= x <= 9)
        if i == 4:  # delete: a cross
            return 3 <= x <= 12 and (x - 3 == y - 2 or x - 3 == 11 - y)
        return (x in (1, 14) or y in (1, 13)) and 1 <= x <= 14 and 1 <= y <= 13  # select all: a frame

    def pixel(x, y):
        i = x // 16
        return colours[i] if shape(i, x % 16, y) else MAGENTA
    return pixel


def expand_button(ring):
    def pixel(x, y):
        d = ((x - 9) ** 2 + (y - 9) ** 2) ** 0.5
        if d <= 7.5:
            return (255, 255, 255)
        if d <= 9.2:
            return (ring, ring, ring)
        return MAGENTA
    return pixel


def main():
    for name, vertical in (('splith.cur', True), ('splitv.cur', False)):
        images = []
        for size in (32, 16):
            black = splitter(size, vertical)
            images.append((size, (size // 2, size // 2), black, outline(black, size)))
        write_cursor(name, images)
    black, white = hand()
    write_cursor('hand.cur', [(32, (5, 0), black, white)])
    write_bmp('arrows.bmp', 88, 11, glyphs_11())
    write_bmp('pins.bmp', 48, 15, pins())
    write_bmp('edit.bmp', 96, 15, edit_images())
    write_bmp('expand.bmp', 19, 19, expand_button(72))
    write_bmp('expandspecial.bmp', 19, 19, expand_button(96))


if __name__ == '__main__':
    main()
