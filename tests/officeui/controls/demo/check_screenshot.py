#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the controls' demo and checks the picture: its
size, the push button's own face colour inside its border, the progress bar
done at its left and open at its right, the calculator's white display with
the memory mark, blue digits on its keys, the check list's rows, the
today frame of the calendar, the calculator popup below its edit (white
display, blue digits, on the bar's face over the white window), and the
property sheet's overlapping tabs with the active page's text."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402


def check_calculator(pixel, name, display_at, xs, ys, failures):
    """A calculator's white display at the point and its blue digit labels in the key area."""
    display = pixel(*display_at)
    if not near(display, (255, 255, 255), 4):
        failures.append(f'{name} display: {display}')
    blue = sum(1 for x in xs for y in ys if pixel(x, y)[2] > 180 and pixel(x, y)[0] < 80 and pixel(x, y)[1] < 80)
    if blue < 20:
        failures.append(f'{name} digits: only {blue} blue pixels')


def main():
    width, height, pixel = shoot('tests/officeui/controls/demo/officeui_controls_demo.exe',
                                 'officeui_controls_demo')
    failures = []
    if (width, height) != (640, 700):
        failures.append(f'size {width}x{height}, expected 640x700')
    else:
        if not near(pixel(15, 22), (200, 230, 255)):
            failures.append(f'push button face: {pixel(15, 22)}')
        if near(pixel(1, 22), (200, 230, 255)):
            failures.append('the push button has no border')
        done, open_ = pixel(240, 58), pixel(420, 58)
        if near(done, open_, 20):
            failures.append(f'progress bar: done {done} looks like open {open_}')
        if near(pixel(300, 58), (255, 255, 255), 2):
            failures.append('progress bar: the done part is blank')
        check_calculator(pixel, 'calculator', (300, 144), range(250, 470), range(170, 360), failures)
        rows = sum(1 for x in range(452, 628) for y in range(12, 60) if max(pixel(x, y)) < 90)
        if rows < 30:
            failures.append(f'check list: only {rows} dark pixels in its rows')
        today = sum(1 for x in range(10, 230) for y in range(200, 420) if near(pixel(x, y), (187, 85, 3), 10))
        if today < 8:
            failures.append(f'calendar: no today frame ({today} pixels)')
        check_calculator(pixel, 'calculator popup', (100, 492), range(15, 200), range(535, 660), failures)
        if near(pixel(16, 530), (255, 255, 255), 4):
            failures.append('calculator popup: no face around its keys')
        outline = sum(1 for x in range(270, 490) for y in range(456, 480) if max(pixel(x, y)) < 150)
        if outline < 60:
            failures.append(f'overlapping tabs: only {outline} dark pixels in the strip')
        text = sum(1 for x in range(270, 430) for y in range(495, 515) if max(pixel(x, y)) < 90)
        if text < 20:
            failures.append(f'property page: only {text} dark pixels of its text')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
