#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the toolbar demo and checks the picture: its
size, the coloured images of the image bars (and none on the text-only
bar), dark caption pixels on the text bars, the chevron bar showing only
its first buttons, the vertical bar's images stacked downwards and the
combo bar's white fields with their captions."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import report, shoot  # noqa: E402

RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)


def main():
    width, height, pixel = shoot('tests/officeui/toolbars/demo/officeui_toolbar_demo.exe', 'officeui_toolbar_demo')
    failures = []
    if (width, height) != (480, 300):
        print(f'FAIL: size {width}x{height}, expected 480x300')
        return 1

    def columns_with(colour, top, bottom, left=0, right=440):
        return [x for x in range(left, right) if any(pixel(x, y) == colour for y in range(top, bottom))]

    def dark(top, bottom, left=0, right=440):
        return any(sum(pixel(x, y)) < 200 for y in range(top, bottom) for x in range(left, right))

    # Images only: all four images, left to right.
    firsts = [columns_with(c, 0, 26) for c in (RED, GREEN, BLUE, YELLOW)]
    if not (firsts[0] and firsts[1] and firsts[3]) or not firsts[0][0] < firsts[1][0] < firsts[3][0]:
        failures.append('image bar: expected red, green, then yellow images left to right')
    if firsts[2]:
        failures.append('image bar: the disabled Save image shows in its own colour')
    # Text only: captions and no image.
    if columns_with(RED, 40, 66) or not dark(40, 66):
        failures.append('text bar: expected captions and no images')
    # Images with text beside and below them.
    for name, top, bottom in (('side text', 80, 106), ('text below', 120, 170)):
        if not columns_with(RED, top, bottom) or not dark(top, bottom):
            failures.append(f'{name} bar: expected an image and a caption')
    below_red = [y for y in range(120, 170) if pixel(columns_with(RED, 120, 170)[0], y) == RED] \
        if columns_with(RED, 120, 170) else []
    if below_red and not dark(max(below_red) + 1, 170, 0, 60):
        failures.append('text below: no caption under the first image')
    # The narrow bar: New and Open show, Save and Bold are hidden.
    if not columns_with(RED, 190, 216, 0, 75) or columns_with(BLUE, 190, 216, 0, 75) \
            or columns_with(YELLOW, 190, 216, 0, 75):
        failures.append('chevron bar: expected New shown and Save, Bold hidden')
    # The vertical bar: red above green above yellow.
    rows = {}
    for name, colour in (('red', RED), ('green', GREEN), ('yellow', YELLOW)):
        rows[name] = [y for y in range(0, 200) if any(pixel(x, y) == colour for x in range(440, 466))]
    if not all(rows.values()) or not rows['red'][0] < rows['green'][0] < rows['yellow'][0]:
        failures.append('vertical bar: expected its images stacked downwards')
    # The combo bar: two white fields with dark text in them.
    # (Row 254: the fields sit a pixel below the bar's top border.)
    white = [x for x in range(0, 400) if pixel(x, 254) == (255, 255, 255)]
    if len(white) < 150 or not dark(243, 263, 0, 250):
        failures.append('combo bar: expected two white fields with their texts')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
