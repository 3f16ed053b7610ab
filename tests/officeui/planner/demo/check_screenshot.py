#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the planner's demo and checks the picture: its
size, the first of two overlapping meetings in the left half of Monday, the
all-day bar over Tuesday and Wednesday, a working row white and a night row
in the face colour, and the selected appointment's resize handle."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/officeui/planner/demo/officeui_planner_demo.exe', 'officeui_planner_demo')
    failures = []
    if (width, height) != (560, 460):
        failures.append(f'size {width}x{height}, expected 560x460')
    else:
        # Rows of 17 pixels from y 52; days 37..206, 206..375, 375..544, then the scroll bar.
        if not near(pixel(60, 52 + 9 * 17 + 12), (255, 220, 140)):
            failures.append(f'team meeting: {pixel(60, 52 + 9 * 17 + 12)}')
        if near(pixel(180, 52 + 9 * 17 + 5), (255, 220, 140)):
            failures.append('team meeting is not narrowed beside the call')
        if not near(pixel(300, 26), (230, 190, 230)) or not near(pixel(500, 26), (230, 190, 230)):
            failures.append(f'all-day bar: {pixel(300, 26)} {pixel(500, 26)}')
        if not near(pixel(150, 52 + 13 * 17 + 8), (255, 255, 255)):
            failures.append(f'working row: {pixel(150, 52 + 13 * 17 + 8)}')
        if near(pixel(150, 52 + 3 * 17 + 8), (255, 255, 255)):
            failures.append('night row drawn as working time')
        if not near(pixel(450, 52 + 14 * 17 - 3), (40, 80, 200)):
            failures.append(f'resize handle: {pixel(450, 52 + 14 * 17 - 3)}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
