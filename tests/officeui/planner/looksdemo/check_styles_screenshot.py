#!/usr/bin/env python3
"""Screenshots the planner looks demo with the 2007 look's style module (a
day view per style: Blue, Black on top, Aqua, Silver below) and checks that
each view is drawn in its style's own colours."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tools'))
from screenshots import near, report, shoot  # noqa: E402
from make_office2007_styles import STYLES  # noqa: E402


def main():
    module = 'Z:' + os.path.abspath(sys.argv[1]).replace('/', '\\')
    width, height, pixel = shoot('tests/officeui/planner/looksdemo/officeui_planner_looks_demo.exe',
                                 'officeui_planner_styles', ['--styles', module])
    failures = []
    if (width, height) != (1000, 700):
        failures.append(f'size {width}x{height}, expected 1000x700')
        return report(failures)
    for (name, palette), (x0, y0) in zip(STYLES, ((0, 0), (500, 0), (0, 350), (500, 350))):
        # The corner above the time scale is the style's non-client area
        # colour, and so is the band of all-day appointments behind them.
        for what, x, y in (('corner', 20, 8), ('all-day band', 400, 40)):
            if not near(pixel(x0 + x, y0 + y), palette['light']):
                failures.append(f'{name} {what}: {pixel(x0 + x, y0 + y)}, expected {palette["light"]}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
