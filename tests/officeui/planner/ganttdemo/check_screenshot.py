#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the Gantt control's demo and checks the
picture: its size, the grid pane with its task names and the expand boxes
of the two groups (the second collapsed), the splitter bar, and in the chart
pane the header rows, the group bar, the progress split of the first task,
the plain bar, the milestone, the selection frame around the selected task,
a link arrow, the collapsed group's task left out, and the rows of both
panes on the same lines."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402

WHITE = (255, 255, 255)
BLUE = (0, 0, 255)
GREEN = (0, 255, 0)
GROUP = (24, 24, 151)


def main():
    width, height, pixel = shoot('tests/officeui/planner/ganttdemo/officeui_gantt_demo.exe', 'officeui_gantt_demo')
    failures = []
    if (width, height) != (900, 240):
        return report([f'size {width}x{height}, expected 900x240'])
    dark = lambda x0, x1, y0, y1: sum(1 for x in range(x0, x1) for y in range(y0, y1) if max(pixel(x, y)) < 120)
    # The splitter's border is 2 pixels; the grid takes a third of the
    # width (300 pixels), then a 7-pixel bar, then the chart from x = 309.
    # Both panes' header bands are 42 pixels high, rows 23.
    ox, oy = 309, 2
    row_top = lambda r: oy + 42 + 23 * r
    for r, name in enumerate(['Migration', 'Export mailboxes', 'Convert', 'Cut-over', 'Check folders', 'Rollback']):
        if dark(20, 150, row_top(r), row_top(r + 1)) < 20:
            failures.append(f'no task name "{name}" in grid row {r}')
    if dark(20, 150, row_top(6), row_top(7)) > 0:
        failures.append('the collapsed group\'s task shows in the grid')
    for r in (0, 5):
        if dark(4, 20, row_top(r), row_top(r + 1)) < 10:
            failures.append(f'no expand box in grid row {r}')
    for x in (303, 306):
        if not near(pixel(x, 120), (245, 245, 245), 12):
            failures.append(f'splitter bar at ({x}, 120): {pixel(x, 120)}')
    # The line under a row is on the same screen line in grid and chart. The
    # grid, given no line colour, draws its lines in the button face (as the
    # splitter bar; the selected row's frame is dark over them), the chart in
    # its own grey.
    face = pixel(304, 120)
    for r in range(6):
        y = row_top(r + 1) - 1
        grid_line = max(pixel(200, y)) < 120 or (near(pixel(200, y), face, 4) and pixel(200, y - 1) != pixel(200, y))
        if not grid_line or max(pixel(ox + 560, y)) > 235:
            failures.append(f'no row line at y = {y} in both panes: {pixel(200, y)} {pixel(ox + 560, y)}')
    # 72 pixels a day from Sunday 3 March in the chart pane.
    if dark(ox, ox + 80, oy, oy + 21) < 10:
        failures.append('no month label in the upper header')
    if dark(ox + 95, ox + 120, oy + 22, oy + 42) < 5:
        failures.append('no day label "04" in the lower header')
    checks = [
        ('group bar', (ox + 200, oy + 50), GROUP),
        ('done part of "Export mailboxes"', (ox + 120, oy + 76), GREEN),
        ('rest of "Export mailboxes"', (ox + 190, oy + 76), BLUE),
        ('"Convert"', (ox + 300, oy + 99), BLUE),
        ('milestone', (ox + 395, oy + 122), BLUE),
        ('collapsed group\'s bar', (ox + 470, oy + 165), GROUP),
        ('collapsed group\'s task left out', (ox + 470, oy + 188), WHITE),
        ('below the rows', (ox + 500, oy + 210), WHITE),
    ]
    for name, (x, y), colour in checks:
        if not near(pixel(x, y), colour, 12):
            failures.append(f'{name} at ({x}, {y}): {pixel(x, y)}, expected {colour}')
    if near(pixel(ox + 142, oy + 145), WHITE, 4):
        failures.append('no selection frame left of "Check folders"')
    if near(pixel(ox + 221, oy + 88), WHITE, 20):
        failures.append('no link from "Export mailboxes" down to "Convert"')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
