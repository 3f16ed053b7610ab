#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the controls' demo and checks the picture: its
size, the push button's own face colour inside its border, the progress bar
done at its left and open at its right, the calculator's white display with
the memory mark, blue digits on its keys, the check list's rows, and the
today frame of the calendar."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/officeui/controls/demo/officeui_controls_demo.exe',
                                 'officeui_controls_demo')
    failures = []
    if (width, height) != (640, 440):
        failures.append(f'size {width}x{height}, expected 640x440')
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
        display = pixel(300, 144)
        if not near(display, (255, 255, 255), 4):
            failures.append(f'calculator display: {display}')
        blue = sum(1 for x in range(250, 470) for y in range(170, 360)
                   if pixel(x, y)[2] > 180 and pixel(x, y)[0] < 80 and pixel(x, y)[1] < 80)
        if blue < 20:
            failures.append(f'calculator digits: only {blue} blue pixels')
        rows = sum(1 for x in range(452, 628) for y in range(12, 60) if max(pixel(x, y)) < 90)
        if rows < 30:
            failures.append(f'check list: only {rows} dark pixels in its rows')
        today = sum(1 for x in range(10, 230) for y in range(200, 420) if near(pixel(x, y), (187, 85, 3), 10))
        if today < 8:
            failures.append(f'calendar: no today frame ({today} pixels)')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
