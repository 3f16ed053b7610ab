#!/usr/bin/env python3
"""Screenshots the looks demo with the 2007 look's style module (a column per
style: Blue, Black, Aqua, Silver) and checks that each style was read from the
module and drawn in its own colours."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tools'))
from screenshots import near, report, shoot  # noqa: E402
from make_office2007_styles import STYLES  # noqa: E402


def main():
    module = 'Z:' + os.path.abspath(sys.argv[1]).replace('/', '\\')
    width, height, pixel = shoot('tests/officeui/looks/demo/officeui_looks_demo.exe', 'officeui_looks_styles',
                                 ['--styles', module])
    failures = []
    if (width, height) != (640, 720):
        failures.append(f'size {width}x{height}, expected 640x720')
        return report(failures)
    hot = []
    for column, (name, palette) in enumerate(STYLES):
        x = column * 160 + 80
        # The active docking caption is the style's caption colour, the
        # special task group's caption its dark colour.
        for what, y, expected in (('docking caption', 218, palette['caption1']),
                                  ('special task caption', 470, palette['dark'])):
            if not near(pixel(x, y), expected):
                failures.append(f'{name} {what}: {pixel(x, y)}, expected {expected}')
        hot.append(pixel(column * 160 + 28, 28))
    # The hot toolbar button's colours are shared by the styles.
    if len(set(hot)) != 1:
        failures.append(f'hot buttons differ: {hot}')
    captions = {pixel(c * 160 + 80, 218) for c in range(4)}
    if len(captions) != 4:
        failures.append(f'the styles do not differ: {captions}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
