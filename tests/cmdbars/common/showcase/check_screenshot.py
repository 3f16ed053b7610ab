#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the toolkit's showcase program and checks the
picture: the window's size, its background, the caption bar's chosen colour
and the hot Office XP button's chosen face."""
import importlib.util
import os
import subprocess
import sys


def png_reader(source):
    # The class library's showcase checker has the PNG reader.
    path = os.path.join(source, 'tests/platform/classlib/showcase/check_screenshot.py')
    spec = importlib.util.spec_from_file_location('classlib_check', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.read_png


def main():
    source, build = os.environ['GW_SOURCE_DIR'], os.environ['GW_BUILD_DIR']
    program = os.path.join(build, 'tests/cmdbars/common/showcase/tkcommon_showcase.exe')
    out = os.path.join(build, 'ui-shots', 'tkcommon_showcase.png')
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if os.path.exists(out):
        os.remove(out)
    subprocess.run(['bash', os.path.join(source, 'tools/screenshot.sh'), '-o', out, program],
                   check=True, timeout=240, stdin=subprocess.DEVNULL)
    width, height, rows = png_reader(source)(out)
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
            got = tuple(rows[y][x * 3:x * 3 + 3])
            if got != colour:
                failures.append(f'pixel ({x},{y}) is {got}, expected {colour}')
    for f in failures:
        print('FAIL:', f)
    print(f'{3 - len(failures)} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
