#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the Gantt chart's demo and checks the
picture: its size, the header rows, the group bar, the progress split of
the first task, the plain bar, the milestone, the selection frame around
the selected task, a link arrow, and the empty area below the rows."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402

WHITE = (255, 255, 255)
BLUE = (0, 0, 255)
GREEN = (0, 255, 0)


def main():
    width, height, pixel = shoot('tests/officeui/planner/ganttdemo/officeui_gantt_demo.exe', 'officeui_gantt_demo')
    failures = []
    if (width, height) != (640, 240):
        return report([f'size {width}x{height}, expected 640x240'])
    # 72 pixels a day from Sunday 3 March; two header rows of 21 pixels,
    # then rows of 23 with 12-pixel bars.
    # Header labels: "March 2024" above, day numbers below; cell edges
    # in the lower row at each midnight (x = 72, 144, ...).
    dark = lambda x0, x1, y0, y1: sum(1 for x in range(x0, x1) for y in range(y0, y1) if max(pixel(x, y)) < 120)
    if dark(0, 80, 0, 21) < 10:
        failures.append('no month label in the upper header')
    if dark(95, 120, 21, 42) < 5:
        failures.append('no day label "04" in the lower header')
    if dark(140, 148, 21, 42) < 3:
        failures.append('no cell edge at the start of 5 March')
    checks = [
        ('group bar', (200, 50), (24, 24, 143)),
        ('done part of "Export mailboxes"', (120, 76), GREEN),
        ('rest of "Export mailboxes"', (190, 76), BLUE),
        ('"Convert"', (300, 99), BLUE),
        ('milestone', (395, 122), BLUE),
        ('below the rows', (500, 200), WHITE),
    ]
    for name, (x, y), colour in checks:
        if not near(pixel(x, y), colour, 12):
            failures.append(f'{name} at ({x}, {y}): {pixel(x, y)}, expected {colour}')
    if near(pixel(142, 145), WHITE, 4):
        failures.append('no selection frame left of "Check folders"')
    if max(pixel(635, 235)) < 100:
        failures.append(f'corner between the scroll bars not filled: {pixel(635, 235)}')
    if near(pixel(221, 88), WHITE, 20):
        failures.append('no link from "Export mailboxes" down to "Convert"')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
