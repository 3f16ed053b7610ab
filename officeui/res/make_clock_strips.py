#!/usr/bin/env python3
"""Draws the planner's clock strips (24-bit BMP, 16 x 16 images):
clock_faces.bmp, 48 faces: face 2h shows hour h on the hour, face 2h + 1 half
past it; morning faces are light with a dark hour hand, afternoon faces dark
with a light one; white (the composed images' mask colour) outside the dial.
clock_hands.bmp, 24 minute hands: 0..11 dark on white (combined with AND),
12..23 light on black (combined with OR), one per five-minute step."""
import math
import struct

SIZE = 16
WHITE = (255, 255, 255)


def blank(colour):
    return [[colour] * SIZE for _ in range(SIZE)]


def line(img, angle_steps, length, colour):
    """A hand from the centre; angle in twelfths of a turn, 0 = up."""
    angle = angle_steps * math.pi / 6
    cx = cy = (SIZE - 1) / 2
    steps = int(length * 4)
    for i in range(steps + 1):
        r = length * i / steps
        x = int(round(cx + r * math.sin(angle)))
        y = int(round(cy - r * math.cos(angle)))
        if 0 <= x < SIZE and 0 <= y < SIZE:
            img[y][x] = colour


def face(hour, half):
    morning = hour < 12
    img = blank(WHITE)
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            if d <= 6.6:
                img[y][x] = (250, 244, 214) if morning else (36, 48, 92)
            elif d <= 7.6:
                img[y][x] = (96, 96, 96)
    line(img, hour % 12 + (0.5 if half else 0), 3.6, (0, 0, 0) if morning else (236, 236, 236))
    return img


def hand(step, morning):
    img = blank(WHITE if morning else (0, 0, 0))
    line(img, step, 6.0, (0, 0, 160) if morning else (170, 200, 250))
    return img


def write_strip(path, images):
    width = SIZE * len(images)
    row = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(SIZE - 1, -1, -1):
        line_bytes = bytearray()
        for img in images:
            for r, g, b in img[y]:
                line_bytes += bytes((b, g, r))
        line_bytes += b"\0" * (row - len(line_bytes))
        pixels += line_bytes
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as handle:
        handle.write(header + info + pixels)


if __name__ == "__main__":
    write_strip("clock_faces.bmp", [face(i // 2, i % 2) for i in range(48)])
    write_strip("clock_hands.bmp", [hand(i % 12, i < 12) for i in range(24)])
