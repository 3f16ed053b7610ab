#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the tabs demo and checks the picture: each tab
window shows its active page in the page's colour, on the side away from its
strip, and the tabbed docking bar on the right shows its active pane."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402

RED, GREEN, BLUE = (200, 60, 60), (60, 160, 60), (60, 90, 200)
YELLOW, CYAN, PURPLE = (230, 200, 40), (40, 190, 190), (170, 80, 170)
ORANGE, PINK = (230, 130, 40), (250, 170, 200)


def main():
    width, height, pixel = shoot('tests/officeui/frames/tabsdemo/officeui_tabs_demo.exe', 'officeui_tabs_demo')
    failures = []
    if (width, height) != (640, 420):
        failures.append(f'size {width}x{height}, expected 640x420')
    else:
        checks = {
            '3-D strip: first page above its bottom strip': ((120, 30), RED),
            'flat strip: second page active': ((120, 170), CYAN),
            'VS-2005 strip: third page below its top strip': ((350, 100), BLUE),
            'OneNote strip: first page below its top strip': ((350, 230), YELLOW),
            'rounded strip: last page': ((230, 300), ORANGE),
            'tabbed bar: first pane': ((560, 150), PINK),
        }
        check_near(pixel, checks, failures)
        # The strips: no page colour where the tabs are.
        for name, (x, y), colour in (('3-D strip', (120, 125), RED), ('VS-2005 strip', (350, 13), BLUE),
                                     ('rounded strip', (230, 396), ORANGE)):
            if near(pixel(x, y), colour):
                failures.append(f'{name}: the page covers its tab strip at ({x},{y})')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
