#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the menu demo and checks the picture: its
size, the menu bar's captions, the open File menu below it with the New
(red) and Open (green) images in its image column, a check mark beside
Word Wrap, the Bold image (yellow), the highlighted first row, the greyed
Print row with no black text, the soft shadow right of the menu, and the
help question box at the bar's right end with its grey prompt."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import report, shoot  # noqa: E402

RED, GREEN, YELLOW = (255, 0, 0), (0, 255, 0), (255, 255, 0)


def main():
    width, height, pixel = shoot('tests/officeui/menus/demo/officeui_menu_demo.exe', 'officeui_menu_demo')
    failures = []
    if (width, height) != (480, 300):
        print(f'FAIL: size {width}x{height}, expected 480x300')
        return 1

    def rows_with(colour, left, right, top, bottom):
        return [y for y in range(top, bottom) if any(pixel(x, y) == colour for x in range(left, right))]

    def darkest(left, right, top, bottom):
        return min(sum(pixel(x, y)) for y in range(top, bottom) for x in range(left, right))

    # The bar's captions, dark on the bar.
    if darkest(0, 120, 0, 20) > 200:
        failures.append('menu bar: no captions')
    # The popup's image column: red above green above yellow.
    red, green, yellow = (rows_with(c, 0, 26, 20, 200) for c in (RED, GREEN, YELLOW))
    if not (red and green and yellow) or not red[0] < green[0] < yellow[0]:
        failures.append('menu: expected the New, Open and Bold images stacked downwards')
        return report(failures)
    # Word Wrap's check mark: dark pixels in the image column between Open and Bold.
    if darkest(2, 24, green[-1] + 3, yellow[0] - 3) > 150:
        failures.append('menu: no check mark beside Word Wrap')
    # The first row is highlighted to the right of its image: a blue-ish fill.
    hot = pixel(100, red[0] + 2)
    if not (hot[2] > hot[0] + 40 and hot != (255, 255, 255)):
        failures.append(f'menu: the first row is not highlighted ({hot})')
    # Print (the row below Bold) is greyed: no text darker than grey.
    print_top = yellow[-1] + 4
    if darkest(30, 90, print_top, print_top + 16) < 250:
        failures.append('menu: the disabled Print row has dark text')
    # The shadow: right of the menu, greys darker than the white window but not black.
    shade = [pixel(x, 60) for x in range(120, 160)]
    if not [p for p in shade if 150 < sum(p) < 720 and abs(p[0] - p[2]) < 20]:
        failures.append('menu: no soft shadow right of the menu')
    # The help box at the right end of the bar: grey prompt text, no black
    # text, and the dark drop-down arrow at its right edge.
    greys = [(x, y) for y in range(2, 20) for x in range(330, 440)
             if abs(pixel(x, y)[0] - pixel(x, y)[2]) < 12 and 90 < pixel(x, y)[0] < 190]
    if len(greys) < 20:
        failures.append('menu bar: no grey prompt in the help box')
    if darkest(330, 440, 2, 20) < 60:
        failures.append('menu bar: the empty help box shows dark text')
    if darkest(450, 480, 2, 20) > 100:
        failures.append('menu bar: no drop-down arrow at the help box\'s right end')
    if greys and min(x for x, _ in greys) < 300:
        failures.append('menu bar: the help box is not at the right end')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
