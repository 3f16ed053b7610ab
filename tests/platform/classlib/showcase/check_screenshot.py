#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the showcase program and checks the picture:
its size is the window's, and each quarter has its colour."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/platform/classlib/showcase/classlib_showcase.exe', 'classlib_showcase')
    failures = []
    if (width, height) != (200, 120):
        failures.append(f'size {width}x{height}, expected 200x120')
    else:
        expected = {(50, 30): (200, 0, 0), (150, 30): (0, 160, 0), (50, 90): (0, 0, 200), (150, 90): (128, 128, 128)}
        for (x, y), colour in expected.items():
            got = pixel(x, y)
            if got != colour:
                failures.append(f'pixel ({x},{y}) is {got}, expected {colour}')
    for f in failures:
        print('FAIL:', f)
    print(f'{4 - len(failures) if width == 200 else 0} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
