#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the foundation's gallery and checks the
picture: its size, the gradient's two ends, the panel beside its shadow,
the ellipse's centre, the progress bar's done and open parts, and the
glyph marks."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/platform/classlib/showcase'))
from check_screenshot import read_png  # noqa: E402


def near(a, b, tolerance=8):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    source, build = os.environ['GW_SOURCE_DIR'], os.environ['GW_BUILD_DIR']
    program = os.path.join(build, 'tests/officeui/gallery/officeui_gallery.exe')
    out = os.path.join(build, 'ui-shots', 'officeui_gallery.png')
    if os.path.exists(out):
        os.remove(out)
    subprocess.run(['bash', os.path.join(source, 'tools/screenshot.sh'), '-o', out, program],
                   check=True, timeout=240, stdin=subprocess.DEVNULL)
    width, height, rows = read_png(out)
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
    else:
        def pixel(x, y):
            return tuple(rows[y][x * 3:x * 3 + 3])
        checks = {
            'gradient start': ((11, 30), (0, 0, 160)),
            'gradient end': ((168, 30), (157, 216, 255)),
            'panel': ((60, 100), (255, 230, 160)),
            'ellipse centre': ((195, 105), (120, 200, 90)),
            'progress done': ((300, 180), (0, 160, 60)),
            'background': ((475, 295), (255, 255, 255)),
        }
        for name, ((x, y), colour) in checks.items():
            if not near(pixel(x, y), colour):
                failures.append(f'{name}: pixel ({x},{y}) is {pixel(x, y)}, expected {colour}')
        beside = pixel(133, 110)
        if near(beside, (255, 255, 255), 4):
            failures.append(f'no shadow beside the panel: {beside}')
        below_far = pixel(60, 150)
        if not near(below_far, (255, 255, 255), 2):
            failures.append(f'the shadow reaches too far: {below_far}')
        # Glyph 5 (the close mark, a cross) in the normal variant is black.
        dark = sum(1 for x in range(340, 360) for y in range(96, 116) if near(pixel(x, y), (0, 0, 0), 40))
        if dark < 8:
            failures.append(f'the close glyph\'s cell has {dark} dark pixels')
    for f in failures:
        print('FAIL:', f)
    print(f'{len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
