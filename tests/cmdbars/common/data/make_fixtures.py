#!/usr/bin/env python3
"""Writes the image fixtures of the toolkit tests (kept beside this script):
  alpha160.bmp  32-bit 160x16 strip of ten cells; cell i is opaque
                RGB(20*i, 255-20*i, 100), so a cell is known by its colour
  icons.ico     32-bit icons of 16x16 (red) and 32x32 (blue), alpha 255"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def alpha_strip():
    width, height = 160, 16
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            i = x // 16
            row += bytes((100, 255 - 20 * i, 20 * i, 255))  # B, G, R, A
        rows.append(bytes(row))
    body = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 32, 0, len(body), 2835, 2835, 0, 0)
    return struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54) + header + body


def icon_image(size, bgra):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytes(bgra) * (size * size)
    and_mask = b'\0' * (((size + 31) // 32) * 4 * size)
    return header + xor + and_mask


def icon_file():
    images = [(16, icon_image(16, (0, 0, 255, 255))), (32, icon_image(32, (255, 0, 0, 255)))]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b''
    for size, body in images:
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(body), offset + len(data))
        data += body
    return out + data


def main():
    with open(os.path.join(HERE, 'alpha160.bmp'), 'wb') as f:
        f.write(alpha_strip())
    with open(os.path.join(HERE, 'icons.ico'), 'wb') as f:
        f.write(icon_file())


if __name__ == '__main__':
    main()
