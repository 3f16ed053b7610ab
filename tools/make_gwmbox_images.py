#!/usr/bin/env python3
"""Draws gwmbox's toolbar icons, the batch list's header icons and its folder-kind strip.

Every picture is drawn here from a few shapes, so the build needs no image files:
  - 32x32 icons for the "Standard" toolbar (218 Help, 219 Single Mailbox, 220 Export,
    221 Batch File), 32-bit with an AND mask;
  - 16x16 icons 138-145, 147-149 and 250 for the grid's header image list;
  - bitmap 241, a strip of 12x12 folder-kind pictures on magenta (the transparent colour);
  - bitmaps 187-191 and 251, the preview header's 48x48 item pictures on white;
  - icon 128, the program's own (its window and taskbar button);
  - bitmaps 169-172, the step buttons' 16x16 pictures on magenta (Next, Back, Exit, Stop);
  - bitmaps 203 and 211, the source step's option pictures and the steps' help sign, and
    bitmap 222, the maker's logo under the step list;
  - gwmbox_images.rc, which names them all.

usage: make_gwmbox_images.py OUTPUT_DIR
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp24 import bmp24  # noqa: E402

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
YELLOW = (240, 200, 60)
DARK_YELLOW = (170, 125, 20)
BLUE = (40, 90, 200)
DARK_BLUE = (20, 40, 120)
GREEN = (30, 150, 50)
RED = (200, 40, 40)
GREY = (128, 128, 128)
PAPER = (250, 250, 240)


class Canvas:
    """RGBA pixels, top row first; None is a transparent pixel."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, border=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = border and (x in (x0, x1) or y in (y0, y1))
                self.put(x, y, border if edge else fill)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx, y + dy, c)

    def disc(self, cx, cy, r, fill, border=None):
        for y in range(self.h):
            for x in range(self.w):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if d <= r * r:
                    self.put(x, y, border if border and d > (r - 1.2) ** 2 else fill)


# ---------------------------------------------------------------- shapes, scaled to the size

def folder(c, s, body=YELLOW, edge=DARK_YELLOW):
    u = s / 16.0
    c.rect(int(1 * u), int(3 * u), int(6 * u), int(5 * u), body, edge)
    c.rect(int(1 * u), int(5 * u), s - 1 - int(1 * u), s - 1 - int(2 * u), body, edge)


def envelope(c, x0, y0, x1, y1, fill=PAPER, edge=DARK_BLUE):
    c.rect(x0, y0, x1, y1, fill, edge)
    mx = (x0 + x1) // 2
    my = (y0 + y1) // 2 + 1
    c.line(x0, y0, mx, my, edge)
    c.line(x1, y0, mx + (1 if (x1 - x0) % 2 else 0), my, edge)


def page(c, x0, y0, x1, y1, lines=True):
    c.rect(x0, y0, x1, y1, PAPER, GREY)
    if lines:
        for y in range(y0 + 2, y1 - 1, 2):
            c.line(x0 + 2, y, x1 - 2, y, BLUE)


def arrow_right(c, x0, y, x1, colour, width):
    c.line(x0, y, x1, y, colour, width)
    head = width * 2 + 1
    for i in range(head + 1):
        c.line(x1 - head + i, y - head + i + width // 2, x1 - head + i, y + head - i + width // 2 - 1 + width % 2, colour)


def question(c, s):
    c.disc(s / 2, s / 2, s / 2 - 1, BLUE, DARK_BLUE)
    w = max(1, s // 10)
    u = s / 32.0
    c.line(int(11 * u), int(10 * u), int(14 * u), int(7 * u), WHITE, w)
    c.line(int(14 * u), int(7 * u), int(19 * u), int(7 * u), WHITE, w)
    c.line(int(19 * u), int(7 * u), int(21 * u), int(10 * u), WHITE, w)
    c.line(int(21 * u), int(10 * u), int(21 * u), int(13 * u), WHITE, w)
    c.line(int(21 * u), int(13 * u), int(16 * u), int(17 * u), WHITE, w)
    c.line(int(16 * u), int(17 * u), int(16 * u), int(19 * u), WHITE, w)
    c.rect(int(15 * u), int(22 * u), int(15 * u) + w, int(22 * u) + w, WHITE)


def tick(c, x0, y0, size, colour, width=1):
    c.line(x0, y0 + size // 2, x0 + size // 3, y0 + size - 1, colour, width)
    c.line(x0 + size // 3, y0 + size - 1, x0 + size - 1, y0, colour, width)


# ---------------------------------------------------------------- the toolbar's 32x32 icons

def toolbar_help():
    c = Canvas(32, 32)
    question(c, 32)
    return c


def toolbar_single_mailbox():
    c = Canvas(32, 32)
    envelope(c, 2, 7, 29, 25)
    return c


def toolbar_export():
    c = Canvas(32, 32)
    c.rect(2, 6, 17, 27, PAPER, GREY)
    for y in range(10, 25, 3):
        c.line(5, y, 14, y, BLUE)
    arrow_right(c, 12, 16, 30, GREEN, 3)
    return c


def toolbar_batch_file():
    c = Canvas(32, 32)
    page(c, 10, 2, 29, 22, lines=False)
    page(c, 6, 5, 25, 25, lines=False)
    page(c, 2, 8, 21, 29)
    return c


def folder_step_icon():  # 134: beside the folder step's heading, a folder with a letter in it
    c = Canvas(32, 32)
    folder(c, 32)
    envelope(c, 9, 13, 26, 25)
    return c


# ---------------------------------------------------------------- 16x16 header icons

def header_image():  # 139: the "Image" column's header, a small picture
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 13, (170, 210, 250), DARK_BLUE)
    c.disc(5, 6, 2, YELLOW)
    c.line(2, 12, 7, 7, GREEN)
    c.line(7, 7, 10, 10, GREEN)
    c.line(10, 10, 13, 7, GREEN)
    return c


def with_folder(mark):
    def draw():
        c = Canvas(16, 16)
        folder(c, 16)
        mark(c)
        return c
    return draw


HEADER_ICONS = [
    (139, header_image),
    (138, with_folder(lambda c: None)),
    (140, with_folder(lambda c: envelope(c, 7, 8, 14, 13))),
    (141, with_folder(lambda c: arrow_right(c, 6, 10, 14, GREEN, 1))),
    (142, with_folder(lambda c: c.rect(8, 7, 14, 13, WHITE, RED))),
    (143, with_folder(lambda c: c.disc(11, 10, 3, (250, 210, 170), DARK_BLUE))),
    (144, with_folder(lambda c: tick(c, 7, 7, 7, GREEN))),
    (145, with_folder(lambda c: c.rect(9, 7, 14, 13, GREY, BLACK))),
    (148, with_folder(lambda c: c.rect(8, 8, 13, 12, BLUE, DARK_BLUE))),
    (149, with_folder(lambda c: c.disc(11, 10, 3, RED))),
    (147, with_folder(lambda c: c.line(8, 7, 14, 13, RED, 2))),
    (250, with_folder(lambda c: page(c, 8, 6, 14, 14))),
]


# ---------------------------------------------------------------- bitmap 135: after the 12 folder icons, 16x16

def paper_clip(c):
    for x0, y0, x1, y1 in ((6, 2, 10, 13), (4, 4, 12, 15)):
        c.line(x0, y0, x1, y0, GREY)
        c.line(x0, y1, x1, y1, GREY)
        c.line(x0, y0, x0, y1, GREY)
        c.line(x1, y0, x1, y1 - 1 if x1 == 12 else y1, GREY)
    c.line(8, 5, 8, 11, GREY)


def envelope_open(c):
    envelope(c, 1, 6, 14, 14)
    c.line(1, 6, 7, 2, DARK_BLUE)
    c.line(14, 6, 8, 2, DARK_BLUE)


def flag(c):
    c.line(4, 2, 4, 14, BLACK)
    c.rect(5, 2, 12, 7, RED)


# Images 12 to 16 of the frame's list: closed and opened mail, a reply, a flag, the attachment clip.
FOLDER_STRIP = [
    lambda c: envelope(c, 1, 4, 14, 12),
    envelope_open,
    lambda c: arrow_right(c, 2, 8, 14, BLUE, 2),
    flag,
    paper_clip,
]


# ---------------------------------------------------------------- bitmap 241: folder kinds, 12x12

def kind(mark, body=YELLOW, edge=DARK_YELLOW):
    def draw(c):
        if body:
            folder(c, 12, body, edge)
        mark(c)
    return draw


def trash(c):
    c.rect(2, 2, 9, 3, GREY, BLACK)
    c.rect(3, 4, 8, 11, (200, 200, 200), BLACK)
    for x in (5, 6):
        c.line(x, 5, x, 10, GREY)


def calendar(c):
    c.rect(1, 1, 10, 10, WHITE, DARK_BLUE)
    c.rect(1, 1, 10, 3, RED)
    for y in (5, 7, 9):
        for x in (3, 5, 7):
            c.put(x, y, DARK_BLUE)


def address_book(c):
    c.rect(2, 1, 9, 10, (120, 80, 40), (60, 40, 20))
    c.disc(6, 4.5, 1.6, (250, 210, 170))
    c.rect(4, 7, 7, 8, (250, 210, 170))


def checklist(c):
    page(c, 2, 1, 9, 10, lines=False)
    tick(c, 3, 3, 6, GREEN)


# Image index by position: 0 a mailbox, 1 a plain folder, then the kinds' own pictures.
KIND_IMAGES = [
    lambda c: envelope(c, 0, 2, 11, 9),          # 0 mailbox
    kind(lambda c: None),                        # 1 any folder
    kind(lambda c: None, BLUE, DARK_BLUE),       # 2 shared folder
    calendar,                                    # 3 calendar
    address_book,                                # 4 address book
    checklist,                                   # 5 checklist, work in progress
    kind(lambda c: arrow_right(c, 4, 7, 11, GREEN, 1)),  # 6 sent items
    trash,                                       # 7 trash
    kind(lambda c: envelope(c, 5, 5, 11, 10)),   # 8 mailbox folder
    kind(lambda c: c.disc(8, 7, 2.5, WHITE, DARK_BLUE)),  # 9 query folder
    kind(lambda c: c.line(5, 5, 10, 10, RED, 2)),  # 10 junk mail
]


# ---------------------------------------------------------------- the preview's header icons

def preview_icons():
    """48x48 pictures on white for the preview header: mail, appointment, contact, task, note, document."""
    def base():
        c = Canvas(48, 48)
        c.rect(0, 0, 47, 47, WHITE)
        return c

    def mail():
        c = base()
        envelope(c, 4, 10, 43, 37)
        return c

    def appointment():
        c = base()
        c.rect(5, 6, 42, 42, WHITE, DARK_BLUE)
        c.rect(5, 6, 42, 14, RED)
        for y in (20, 27, 34):
            for x in (11, 19, 27, 35):
                c.rect(x, y, x + 3, y + 3, DARK_BLUE)
        return c

    def contact():
        c = base()
        c.rect(8, 4, 39, 43, (120, 80, 40), (60, 40, 20))
        c.disc(24, 18, 7, (250, 210, 170))
        c.rect(14, 28, 33, 36, (250, 210, 170))
        return c

    def task():
        c = base()
        page(c, 8, 4, 39, 43, lines=False)
        tick(c, 13, 14, 22, GREEN, 3)
        return c

    def note():
        c = base()
        c.rect(6, 6, 41, 41, (255, 245, 150), DARK_YELLOW)
        for y in (16, 23, 30):
            c.line(12, y, 35, y, GREY)
        return c

    def document():
        c = base()
        page(c, 10, 4, 37, 43)
        return c

    # bitmap id by header icon 0..5: 187, 188, 191, 189, 190, 251
    return [(187, mail), (188, appointment), (191, task), (189, contact), (190, note), (251, document)]


# ---------------------------------------------------------------- the steps' pictures

BANNER_TOP = (18, 52, 120)
BANNER_BOTTOM = (52, 104, 190)


def banner_rows(w, h, with_mark):
    rows = []
    for y in range(h):
        t = y / (h - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(BANNER_TOP, BANNER_BOTTOM))
        row = [c] * w
        if with_mark:
            # An envelope and a mailbox sign at the left, a yellow rule along the bottom.
            for x in range(w):
                if y >= h - 4:
                    row[x] = (251, 211, 10)
            if 12 <= y < 48:
                for x in range(16, 64):
                    edge = y in (12, 47) or x in (16, 63)
                    diag = abs((x - 16) - (y - 12) * 4 // 3) <= 1 or abs((63 - x) - (y - 12) * 4 // 3) <= 1
                    row[x] = DARK_BLUE if edge or (diag and y < 32) else PAPER
        rows.append(row)
    return rows


def step_markers():
    """Bitmap 133: 54 pictures of 16x16 on magenta; 46 marks the current step, 53 a step done."""
    strip = [Canvas(16, 16) for _ in range(54)]
    cur = strip[46]
    for i in range(5):
        cur.line(3 + i, 3 + i, 3 + i, 12 - i, RED, 1)
    cur.line(8, 8, 13, 8, RED, 2)
    tick(strip[53], 3, 3, 10, GREEN, 2)
    return strip


def program_icon():  # 128: a letter going out of a mailbox folder
    c = Canvas(32, 32)
    folder(c, 32)
    envelope(c, 7, 12, 24, 24)
    arrow_right(c, 17, 26, 31, GREEN, 2)
    return c


def button_pictures():
    """Bitmaps 169-172: the step buttons' pictures, 16x16 on magenta."""
    def framed(draw):
        c = Canvas(16, 16)
        draw(c)
        return c

    def back(c):
        c.line(13, 7, 4, 7, GREEN, 2)
        for i in range(5):
            c.line(3 + i, 8 - i, 3 + i, 8 + i, GREEN)

    def exit_sign(c):
        c.rect(3, 1, 10, 14, (200, 160, 110), (110, 70, 30))
        arrow_right(c, 7, 8, 15, RED, 2)

    def stop(c):
        c.disc(8, 8, 7, RED, (120, 0, 0))
        c.rect(4, 7, 11, 8, WHITE)

    return [(169, framed(lambda c: arrow_right(c, 2, 7, 14, GREEN, 2))), (170, framed(back)),
            (171, framed(exit_sign)), (172, framed(stop))]


def source_options_picture():
    """Bitmap 203, left of the source step's two options: one letter, and a stack of them."""
    c = Canvas(64, 120)
    c.rect(0, 0, 63, 119, WHITE)
    envelope(c, 12, 14, 52, 40)
    for i, y in enumerate((70, 76, 82)):
        envelope(c, 8 + 4 * i, y, 48 + 4 * i, y + 24, PAPER if i == 2 else (230, 235, 250))
    return c


def help_sign():
    """Bitmap 211, beside the steps' help texts: an "i" in a blue disc, on white."""
    c = Canvas(48, 48)
    c.rect(0, 0, 47, 47, WHITE)
    c.disc(24, 24, 21, BLUE, DARK_BLUE)
    c.rect(21, 10, 26, 15, WHITE)
    c.rect(21, 19, 26, 37, WHITE)
    c.rect(18, 34, 29, 37, WHITE)
    return c


def maker_logo():
    """Bitmap 222, under the step list: the program's letter and arrow on a yellow strip."""
    c = Canvas(180, 40)
    c.rect(0, 0, 179, 39, (255, 250, 225), (251, 211, 10))
    envelope(c, 10, 8, 44, 31)
    arrow_right(c, 48, 19, 80, GREEN, 3)
    folder_at = Canvas(32, 32)
    folder(folder_at, 32)
    for y in range(32):
        for x in range(32):
            if folder_at.px[y][x]:
                c.put(88 + x, 4 + y, folder_at.px[y][x])
    for i, x in enumerate(range(128, 172, 8)):
        c.rect(x, 26 - 3 * i, x + 5, 33, BLUE, DARK_BLUE)
    return c


def steps_bitmaps():
    out = {}
    for rid, canvas in button_pictures():
        out[rid] = ("gwmbox_button_%d.bmp" % rid, bmp([canvas]))
    out[203] = ("gwmbox_source_options.bmp", bmp([source_options_picture()]))
    out[211] = ("gwmbox_help_sign.bmp", bmp([help_sign()]))
    out[222] = ("gwmbox_logo.bmp", bmp([maker_logo()]))
    out[130] = ("gwmbox_banner.bmp", bmp24(560, banner_rows(560, 60, True)))
    out[131] = ("gwmbox_banner_fill.bmp", bmp24(8, banner_rows(8, 60, False)))
    out[133] = ("gwmbox_step_markers.bmp", bmp(step_markers()))
    return out


# ---------------------------------------------------------------- file formats

def ico(canvas):
    w, h = canvas.w, canvas.h
    xor = bytearray()
    for y in reversed(range(h)):
        for x in range(w):
            p = canvas.px[y][x]
            xor += bytes((p[2], p[1], p[0], 255)) if p else b"\0\0\0\0"
    mask_row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(h)):
        bits = bytearray(mask_row)
        for x in range(w):
            if canvas.px[y][x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32,
                                                          len(image), 6 + 16)
    return directory + image


def bmp(canvases):
    w = sum(c.w for c in canvases)
    h = max(c.h for c in canvases)
    rows = [[(c.px[y][x] if y < c.h else None) or MAGENTA for c in canvases for x in range(c.w)] for y in range(h)]
    return bmp24(w, rows)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    entries = []

    def write(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    for rid, draw in [(128, program_icon), (219, toolbar_help), (221, toolbar_single_mailbox), (218, toolbar_export),
                      (220, toolbar_batch_file), (134, folder_step_icon)] + HEADER_ICONS:
        name = "gwmbox_icon_%d.ico" % rid
        write(name, ico(draw()))
        entries.append('%d ICON "%s"' % (rid, name))
    strip = []
    for draw in KIND_IMAGES:
        c = Canvas(12, 12)
        draw(c)
        strip.append(c)
    write("gwmbox_folder_kinds.bmp", bmp(strip))
    strip = []
    for draw in FOLDER_STRIP:
        c = Canvas(16, 16)
        draw(c)
        strip.append(c)
    write("gwmbox_folder_strip.bmp", bmp(strip))
    entries.append('135 BITMAP "gwmbox_folder_strip.bmp"')
    for rid, draw in preview_icons():
        name = "gwmbox_preview_%d.bmp" % rid
        write(name, bmp([draw()]))
        entries.append('%d BITMAP "%s"' % (rid, name))
    entries.append('241 BITMAP "gwmbox_folder_kinds.bmp"')
    for rid, (name, data) in steps_bitmaps().items():
        write(name, data)
        entries.append('%d BITMAP "%s"' % (rid, name))
    rc = "// Made by make_gwmbox_images.py: the wizard's toolbar, header and folder-kind images.\n"
    write("gwmbox_images.rc", (rc + "\n".join(entries) + "\n").encode())


if __name__ == "__main__":
    main()
