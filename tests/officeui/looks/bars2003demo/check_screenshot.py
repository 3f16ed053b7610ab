#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the 2003 bars demo and checks the picture:
the docked toolbar's rounded corner shows the dock bar behind it, its
customize area runs on to the bar's end with the embossed arrow, the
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
    # The toolbar's window runs from (2, 2) to (124, 27) in the top dock bar
    # (its customize button keeps one pixel round its glyphs in this look);
    # its rounded region leaves the corners to the dock bar beside it.
    dock_top, dock_bottom = grey((129, 2)), grey((129, 27))
    for corner, dock in (((124, 2), dock_top), ((124, 27), dock_bottom)):
        if abs(grey(corner) - dock) > 3:
            failures.append(f'toolbar corner {corner} is {pixel(*corner)}, not the dock bar {dock}')
    for edge in ((124, 5), (60, 2)):
        if abs(grey(edge) - dock_top) < 10:
            failures.append(f'toolbar edge {edge} is {pixel(*edge)}, cut away like a corner')
    # The customize button (from x 115) is an area of its own gradient that
    # runs on through the border to the bar's last column: one colour along
    # a row above its arrow, darker than the toolbar beside it.
    row = [pixel(x, 12) for x in range(116, 125)]
    if len(set(row)) != 1:
        failures.append(f'customize area broken along its row: {row}')
    if grey((110, 12)) - grey((120, 12)) < 20:
        failures.append(f'customize area {pixel(120, 12)} not set off from the toolbar {pixel(110, 12)}')
    # Its arrow is the look's: black over a white copy, inside the area.
    marks = {pixel(x, y)[:3] for x in range(115, 125) for y in range(14, 24)}
    if (0, 0, 0) not in marks or (255, 255, 255) not in marks:
        failures.append('customize arrow is not embossed in the area')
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
