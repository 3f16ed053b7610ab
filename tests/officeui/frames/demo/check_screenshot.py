#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the frames demo and checks the picture: the
three toolbars sharing the first row, shrunk from the end to fit, the bar
of the second row, the vertical bar on the left below the rows, the rebar
along the bottom (a toolbar's band, then the red bar's band filling the
row) and the view in what is left."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402

BLUE, GREEN, ORANGE = (70, 110, 190), (90, 160, 90), (230, 150, 60)
PURPLE, TEAL, RED = (150, 100, 190), (60, 170, 170), (200, 60, 60)


def main():
    width, height, pixel = shoot('tests/officeui/frames/demo/officeui_frames_demo.exe', 'officeui_frames_demo')
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
    else:
        # Along the first row: 0-200 blue, 200-420 green (shrunk by 30),
        # 420-480 orange (shrunk by 40, its minimum).
        row = {5: BLUE, 195: BLUE, 205: GREEN, 415: GREEN, 425: ORANGE, 474: ORANGE}
        for x, colour in row.items():
            if not near(pixel(x, 13), colour):
                failures.append(f'first row at x={x}: {pixel(x, 13)}, expected {colour}')
        checks = {
            'second row': ((75, 37), PURPLE),
            'vertical bar below the rows': ((14, 60), TEAL),
            'vertical bar, lower end': ((14, 160), TEAL),
            'red bar in the rebar': ((300, 286), RED),
            'red bar at the rebar\'s end': ((470, 286), RED),
        }
        check_near(pixel, checks, failures)
        if any(near(pixel(300, 37), c) for c in (BLUE, GREEN, ORANGE, PURPLE)):
            failures.append('a bar reaches past the end of the second row bar')
        # The view starts right of the vertical bar and below the rows.
        for x, y in ((200, 150), (40, 60), (470, 250)):
            if any(near(pixel(x, y), c) for c in (BLUE, GREEN, ORANGE, PURPLE, TEAL)):
                failures.append(f'view at ({x},{y}) shows a bar colour {pixel(x, y)}')
        # The toolbar's band comes first in the rebar, left of the red bar.
        if near(pixel(100, 286), RED):
            failures.append('the red bar covers the toolbar\'s band')
        if near(pixel(300, 262), RED):
            failures.append('the rebar reaches up into the view')
        if near(pixel(14, 40), TEAL) or near(pixel(14, 180), TEAL):
            failures.append('the vertical bar is not 120 pixels long below the rows')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
