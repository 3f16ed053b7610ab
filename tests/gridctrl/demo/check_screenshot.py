#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the grid demo and checks the picture: its
size, the outer colour beyond the cells, the header's face colour, the
marked cell and the selected block's highlight."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/gridctrl/demo/gridctrl_demo.exe', 'gridctrl_demo')
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
    else:
        # The grid's client area starts 2 pixels in (its sunken edge).
        # Cells: columns 30, 90, 150, 90, 60 wide; rows 24 high.
        checks = {
            'outer area': ((470, 280), (0xE6, 0xFF, 0xFF)),
            'marked cell (3, 4)': ((2 + 370 + 30, 2 + 72 + 4), (255, 210, 0)),
        }
        check_near(pixel, checks, failures)
        header = pixel(2 + 30 + 150 + 45, 2 + 3)
        selected = pixel(2 + 30 + 90 + 140, 2 + 5 * 24 + 3)
        window = pixel(2 + 30 + 90 + 140, 2 + 1 * 24 + 3)
        if near(selected, window, 30):
            failures.append(f'selected cell {selected} looks like an unselected one {window}')
        if near(header, window, 2):
            failures.append(f'header {header} looks like a cell {window}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
