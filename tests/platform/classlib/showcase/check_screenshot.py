#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the showcase program and checks the picture:
its size is the window's, and each quarter has its colour."""
import os
import struct
import subprocess
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert (depth, colour) == (8, 2), 'expected 8-bit RGB'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def main():
    source, build = os.environ['GW_SOURCE_DIR'], os.environ['GW_BUILD_DIR']
    program = os.path.join(build, 'tests/platform/classlib/showcase/classlib_showcase.exe')
    out = os.path.join(build, 'ui-shots', 'classlib_showcase.png')
    if os.path.exists(out):
        os.remove(out)
    subprocess.run(['bash', os.path.join(source, 'tools/screenshot.sh'), '-o', out, program],
                   check=True, timeout=240, stdin=subprocess.DEVNULL)
    width, height, rows = read_png(out)
    failures = []
    if (width, height) != (200, 120):
        failures.append(f'size {width}x{height}, expected 200x120')
    else:
        expected = {(50, 30): (200, 0, 0), (150, 30): (0, 160, 0), (50, 90): (0, 0, 200), (150, 90): (128, 128, 128)}
        for (x, y), colour in expected.items():
            got = tuple(rows[y][x * 3:x * 3 + 3])
            if got != colour:
                failures.append(f'pixel ({x},{y}) is {got}, expected {colour}')
    for f in failures:
        print('FAIL:', f)
    print(f'{4 - len(failures) if width == 200 else 0} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
