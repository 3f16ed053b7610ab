#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the planner looks demo and checks the picture:
in each look's day view (plain top left, XP top right, 2003 bottom left, 2007
bottom right) the current-time marker over the time scale, ending at 10:30,
in a colour of its own; the time scale and the all-day area in the look's
colours, which differ from the plain look's grey; the 2003 look's hours off
a darker shade of its working rows; the 2007 marker drawn as the 2003
look draws it."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402

QUADRANTS = {'plain': (0, 0), 'XP': (500, 0), '2003': (0, 350), '2007': (500, 350)}
# A column inside the time scale (two rows of 16 and 5 wide), right of its labels' ends.
SCALE_X = 33


def main():
    width, height, pixel = shoot('tests/officeui/planner/looksdemo/officeui_planner_looks_demo.exe',
                                 'officeui_planner_looks_demo')
    failures = []
    if (width, height) != (1000, 700):
        return report([f'size {width}x{height}, expected 1000x700'])
    # The plain look's marker is orange; the others sit at the same place.
    column = [pixel(SCALE_X, y) for y in range(40, 350)]
    marker = [40 + i for i, p in enumerate(column) if near(p, (247, 168, 0), 2)]
    if not marker:
        return report(['no current-time marker in the plain look'])
    mark = marker[0]
    scales, alldays = {}, {}
    for name, (x, y) in QUADRANTS.items():
        scale, allday, on_marker = pixel(x + 2, y + 60), pixel(x + 250, y + 40), pixel(x + SCALE_X, mark + y)
        scales[name], alldays[name] = scale, allday
        if on_marker == scale:
            failures.append(f'{name}: no marker over the time scale at y {mark + y}: {on_marker}')
        if pixel(x + SCALE_X, mark + y - 6) != scale:
            failures.append(f'{name}: the marker reaches above its row: {pixel(x + SCALE_X, mark + y - 6)}')
    if not near(scales['plain'], alldays['plain'], 0):
        failures.append(f'plain look: scale {scales["plain"]} and all-day area {alldays["plain"]} differ')
    for name in ('XP', '2003', '2007'):
        if scales[name] == scales['plain']:
            failures.append(f'{name}: time scale in the plain look\'s {scales[name]}')
        if alldays[name] == alldays['plain']:
            failures.append(f'{name}: all-day area in the plain look\'s {alldays[name]}')
    # 2003: hours off (before 9:00) darker than working hours (from 9:00).
    off, work = pixel(150, 350 + 62), pixel(150, 350 + 142)
    if sum(off) >= sum(work):
        failures.append(f'2003: hours off {off} not darker than working hours {work}')
    # 2007: the marker the 2003 look draws, whatever the style's today colours.
    if pixel(500 + SCALE_X, 350 + mark) != pixel(SCALE_X, 350 + mark):
        failures.append(f'2007 marker: {pixel(500 + SCALE_X, 350 + mark)}, '
                        f'the 2003 look\'s {pixel(SCALE_X, 350 + mark)}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
