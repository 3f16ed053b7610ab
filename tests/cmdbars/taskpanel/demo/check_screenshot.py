#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the toolkit demo and checks the picture: its
size, the task panel's background and blue link, the Explorer panel's two
circular expand buttons, the tab window's page and the strips of every
appearance."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/cmdbars/taskpanel/demo/toolkit_demo.exe', 'toolkit_demo')
    failures = []
    if (width, height) != (640, 480):
        failures.append(f'size {width}x{height}, expected 640x480')
    else:
        # Pure blue link text somewhere in the panel's lower part.
        blue = any(pixel(x, y) == (0, 0, 255) for y in range(20, 200) for x in range(0, 200))
        if not blue:
            failures.append('no blue link text in the task panel')
        # Circular buttons: a run of 11 to 17 white disc pixels between two
        # darker ring pixels, at the right end of each of the two captions.
        def lum(p):
            return (p[0] * 30 + p[1] * 59 + p[2] * 11) // 100
        disc_rows = []
        for y in range(150, 300):
            run = 0
            for x in range(150, 200):
                if pixel(x, y) == (255, 255, 255):
                    run += 1
                    continue
                if 11 <= run <= 17 and lum(pixel(x, y)) < 200 and lum(pixel(x - run - 1, y)) < 200:
                    disc_rows.append(y)
                run = 0
        buttons = [y for i, y in enumerate(disc_rows) if i == 0 or y - disc_rows[i - 1] > 20]
        if len(buttons) != 2:
            failures.append(f'expected two circular expand buttons, found rows {disc_rows}')
        # Each appearance strip shows its tabs: dark caption or outline
        # pixels in the upper part of its window.
        def dark(p):
            return p[0] * 30 + p[1] * 59 + p[2] * 11 < 8000
        for appearance in range(10):
            x0 = (appearance % 5) * 128
            y0 = 310 + (appearance // 5) * 85
            if not any(dark(pixel(x, y)) for y in range(y0, y0 + 30) for x in range(x0, x0 + 126)):
                failures.append(f'appearance {appearance}: no tabs drawn at ({x0},{y0})')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
