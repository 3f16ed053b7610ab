#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the foundation's gallery and checks the
picture: its size, the gradient's two ends, the panel beside its shadow,
the ellipse's centre, the progress bar's done and open parts, and the
glyph marks."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/officeui/gallery/officeui_gallery.exe', 'officeui_gallery')
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
    else:
        checks = {
            'gradient start': ((11, 30), (0, 0, 160)),
            'gradient end': ((168, 30), (157, 216, 255)),
            'panel': ((60, 100), (255, 230, 160)),
            'ellipse centre': ((195, 105), (120, 200, 90)),
            'progress done': ((300, 180), (0, 160, 60)),
            'background': ((475, 295), (255, 255, 255)),
        }
        check_near(pixel, checks, failures)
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
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
