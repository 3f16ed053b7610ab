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
        # The band of all-day appointments is the style's non-client area
        # colour; the corner above the time scale is the scale's own colour
        # (the commonest down its left edge).
        if not near(pixel(x0 + 400, y0 + 40), palette['light']):
            failures.append(f'{name} all-day band: {pixel(x0 + 400, y0 + 40)}, expected {palette["light"]}')
        down_the_scale = [pixel(x0 + 3, y0 + y) for y in range(100, 300)]
        scale = max(set(down_the_scale), key=down_the_scale.count)
        if not near(pixel(x0 + 20, y0 + 8), scale):
            failures.append(f'{name} corner: {pixel(x0 + 20, y0 + 8)}, expected the time scale\'s {scale}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
