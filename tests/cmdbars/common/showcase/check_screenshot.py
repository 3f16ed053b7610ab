#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the toolkit's showcase program and checks the
picture: the window's size, its background, the caption bar's chosen colour
and the hot Office XP button's chosen face."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/cmdbars/common/showcase/tkcommon_showcase.exe', 'tkcommon_showcase')
    failures = []
    if (width, height) != (440, 300):
        failures.append(f'size {width}x{height}, expected 440x300')
    else:
        expected = {
            (5, 5): (236, 236, 236),      # window background
            (400, 21): (40, 80, 160),     # caption bar, right of its text
            (214, 84): (255, 200, 120),   # Office XP button, hot
        }
        for (x, y), colour in expected.items():
            got = pixel(x, y)
            if got != colour:
                failures.append(f'pixel ({x},{y}) is {got}, expected {colour}')
    for f in failures:
        print('FAIL:', f)
    print(f'{3 - len(failures)} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
