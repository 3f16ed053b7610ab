#!/usr/bin/env python3
"""Screenshots the ribbon demo in each style of the 2007 look's style module
(Blue, Black, Aqua, Silver) and checks that the ribbon is drawn with that
style's skins: the category area in the style's own colours, a different
picture for every style."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tools'))
from screenshots import near, report, shoot  # noqa: E402
from make_office2007_styles import STYLES  # noqa: E402

PROGRAM = 'tests/officeui/ribbon/demo/officeui_ribbon_demo.exe'
CATEGORY_AREA = (720, 106)


def nearest_style(colour, key):
    """The style whose palette colour KEY lies nearest to COLOUR."""
    def distance(style):
        return sum((a - b) ** 2 for a, b in zip(colour, style[1][key]))
    return min(STYLES, key=distance)[0]


def main():
    module = 'Z:' + os.path.abspath(sys.argv[1]).replace('/', '\\')
    failures = []
    seen = set()
    for index, (name, palette) in enumerate(STYLES):
        width, height, pixel = shoot(PROGRAM, 'officeui_ribbon_styles_' + name.lower(),
                                     ['760', '--styles', module, '--style', str(index)])
        if (width, height) != (760, 330):
            failures.append(f'{name}: size {width}x{height}, expected 760x330')
            continue
        # The category area right of the panels (a light gradient, read
        # low where it is nearest the style's own colour) and the tab row
        # (the bar's gradient), both below the ribbon's caption strip: each
        # nearer to this style's colour than to any other style's.
        for what, xy, key in (('category area', CATEGORY_AREA, 'light'), ('tab row', (400, 35), 'mid')):
            found = nearest_style(pixel(*xy), key)
            if found != name:
                failures.append(f'{name} {what}: {pixel(*xy)} is nearest the {found} style')
        seen.add(pixel(*CATEGORY_AREA))
    if len(seen) != len(STYLES):
        failures.append(f'the styles share a category colour: {seen}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
