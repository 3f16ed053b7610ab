#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the popup demo and checks the picture: the
View menu dropped down below its button, over the view, as the list of the
frame's bars: the menus' own toolbar first (a toolbar its user may hide), then
the three panes, a check mark beside the shown ones (the toolbar, blue on the
left, green on the right) and none beside the hidden one, which shows nowhere."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, colour_box, near, report, shoot  # noqa: E402

BLUE, GREEN, ORANGE, VIEW = (70, 110, 190), (90, 160, 90), (230, 150, 60), (250, 240, 200)


def runs(values):
    """The number of clusters in VALUES, apart by more than 3 (a line of text
    may have a gap of a pixel or two inside it)."""
    values = sorted(values)
    return sum(1 for i, v in enumerate(values) if i == 0 or v > values[i - 1] + 3)


def main():
    width, height, pixel = shoot('tests/officeui/frames/demo/officeui_frames_popup_demo.exe',
                                 'officeui_frames_popup_demo')
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
        return report(failures)
    checks = {
        'blue bar on the left': ((14, 140), BLUE),
        'green bar on the right': ((466, 120), GREEN),
        'view': ((240, 150), VIEW),
    }
    check_near(pixel, checks, failures)
    if any(near(pixel(x, y), ORANGE) for x in range(0, width, 2) for y in range(30, 150, 4)):
        failures.append('the hidden bar shows')
    # The popup: the block of the menu's own background under the View button.
    menu = pixel(60, 50)
    if near(menu, VIEW):
        failures.append('no popup under the View button')
        return report(failures)
    box = colour_box(width, height, pixel, menu, (0, 32, 150, 140))
    x0, y0, x1, y1 = box
    if not (x0 < 20 and y0 < 40 and 60 < x1 < 150 and 60 < y1 < 140):
        failures.append(f'popup at {box}, expected below the View button at the top left')
        return report(failures)

    def dark_rows(left, right):
        return [y for y in range(y0, y1) if any(max(pixel(x, y)) < 90 for x in range(left, right))]
    # Four rows of text, and check marks in the three upper rows only.
    text = dark_rows(x0 + 28, x1 - 4)
    marks = dark_rows(x0 + 2, x0 + 22)
    if runs(text) != 4:
        failures.append(f'{runs(text)} rows of text in the popup, expected 4')
    if runs(marks) != 3:
        failures.append(f'{runs(marks)} check marks, expected 3')
    elif text and max(marks) >= sorted(text)[-1] - 2:
        failures.append('the last row (the hidden bar) is checked')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
