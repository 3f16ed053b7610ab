#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the grid's demo and checks the picture: its
size, the grey group-by box with its entry, the group rows' colour across
the rows, the current cell (white) and the selected cell (highlight) in
the "Agenda" row, the colour swatches, ticks in the check boxes of the done
rows only, blue link text, and the sort arrow in the "Name" header."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402

GROUP = (214, 226, 240)
ODD = (246, 246, 238)


def count(pixel, x0, x1, y0, y1, test):
    return sum(1 for x in range(x0, x1) for y in range(y0, y1) if test(pixel(x, y)))


def main():
    width, height, pixel = shoot('tests/officeui/grid/demo/officeui_grid_demo.exe', 'officeui_grid_demo')
    failures = []
    if (width, height) != (640, 400):
        return report([f'size {width}x{height}, expected 640x400'])
    # The rows, found by their colours in the column of names (x = 200).
    group_rows = [y for y in range(30, 300) if near(pixel(200, y), GROUP, 2)]
    if len(group_rows) < 30:
        failures.append(f'group rows: only {len(group_rows)} lines in the group colour')
    box = pixel(300, 10)
    if near(box, (255, 255, 255), 10) or not near(pixel(300, 10), pixel(600, 25), 2):
        failures.append(f'group-by box: {box}')
    if count(pixel, 5, 70, 3, 30, lambda p: max(p) < 60) < 10:
        failures.append('group-by box: no entry text')
    # The first group's first row: "Agenda", current in Name, selected Size.
    first_group = group_rows[0] if group_rows else 55
    agenda = next((y for y in range(first_group, first_group + 40) if near(pixel(200, y), (255, 255, 255), 2)
                   and not near(pixel(200, y - 1), GROUP, 2)), None)
    if agenda is None:
        failures.append('no white current cell under the first group row')
    else:
        y = agenda + 4
        size = pixel(245, y)
        if near(size, ODD, 4) or near(size, (255, 255, 255), 4):
            failures.append(f'selected Size cell not highlighted: {size}')
        swatch = count(pixel, 424, 442, y - 4, y + 12, lambda p: near(p, (40, 160, 60), 6))
        if swatch < 40:
            failures.append(f'Agenda colour swatch: {swatch} green pixels')
        link = count(pixel, 556, 640, y - 4, y + 12, lambda p: p[2] > 200 and p[0] < 80 and p[1] < 80)
        if link < 30:
            failures.append(f'link text: {link} blue pixels')
        # Agenda is not done, the next row (Budget) is.
        undone = count(pixel, 518, 538, y - 4, y + 12, lambda p: max(p) < 60)
        done = count(pixel, 518, 538, y + 13, y + 29, lambda p: max(p) < 60)
        if undone > 2 or done < 6:
            failures.append(f'check boxes: {undone} dark pixels unticked, {done} ticked')
    arrow = count(pixel, 205, 232, 36, 50, lambda p: max(p) < 90)
    if arrow < 4:
        failures.append(f'no sort arrow in the Name header ({arrow} dark pixels)')
    button = count(pixel, 487, 502, 36, 50, lambda p: max(p) < 90)
    if button < 4:
        failures.append(f'no sort arrow in the Colour header button ({button} dark pixels)')
    caption = count(pixel, 426, 482, 36, 50, lambda p: max(p) < 90)
    if caption < 4:
        failures.append(f'no caption left of the Colour header button ({caption} dark pixels)')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
