#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the 2003 bars demo and checks the picture:
the docked toolbar's rounded corner shows the dock bar behind it, the
Outlook pane runs light to dark from left to right, and the Gantt bars'
completed part is lighter above the middle of the bar than below it."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/officeui/looks/bars2003demo/officeui_bars2003_demo.exe',
                                 'officeui_bars2003_demo')
    if (width, height) != (480, 300):
        return report([f'size {width}x{height}, expected 480x300'])
    failures = []
    grey = lambda xy: sum(pixel(*xy)) // 3
    # The toolbar's window runs from (2, 2) to (113, 27) in the top dock bar;
    # its rounded region leaves the corners to the dock bar beside it.
    dock_top, dock_bottom = grey((116, 2)), grey((116, 27))
    for corner, dock in (((113, 2), dock_top), ((113, 27), dock_bottom)):
        if abs(grey(corner) - dock) > 3:
            failures.append(f'toolbar corner {corner} is {pixel(*corner)}, not the dock bar {dock}')
    for edge in ((113, 5), (60, 2)):
        if abs(grey(edge) - dock_top) < 10:
            failures.append(f'toolbar edge {edge} is {pixel(*edge)}, cut away like a corner')
    # The Outlook pane (x 0 to 80 in the view from y 30): light at the left,
    # darker at the right, one colour down each column.
    if grey((12, 150)) - grey((78, 150)) < 20:
        failures.append(f'pane not light to dark: {pixel(12, 150)} .. {pixel(78, 150)}')
    if pixel(40, 100) != pixel(40, 250):
        failures.append(f'pane column not even: {pixel(40, 100)} / {pixel(40, 250)}')
    # The half-done task (second row, bar from y 102 to 113): its completed
    # part is lighter above the split than below it, where it darkens.
    upper, lower = pixel(260, 104), pixel(260, 111)
    if not (upper[1] > 200 and upper[0] > lower[0] + 20 and lower[1] < upper[1] - 20):
        failures.append(f'completed part not in two gradients: {upper} above, {lower} below')
    # The task without progress keeps its plain fill colour across the bar.
    if pixel(260, 82) != pixel(400, 82):
        failures.append(f'plain bar not even: {pixel(260, 82)} / {pixel(400, 82)}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
