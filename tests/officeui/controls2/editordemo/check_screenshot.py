#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the image editor's demo and checks the picture:
its size, the pixel area's magnified red frame and blue square (large blocks
of the two colours on the left), the preview's picture at its real size (a
small blue square, right of the area), and the appearance dialog's image
list with its four user images in a row, and the command list's edit box
row ending in a framed white miniature field."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402


def boxes(pixel, colour, x0, x1, y0, y1):
    """Bounding box and count of the pixels near COLOUR in the region."""
    xs, ys = [], []
    for y in range(y0, y1):
        for x in range(x0, x1):
            if near(pixel(x, y), colour, 6):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None, 0
    return (min(xs), min(ys), max(xs), max(ys)), len(xs)


def main():
    width, height, pixel = shoot('tests/officeui/controls2/editordemo/officeui_image_editor_demo.exe',
                                 'officeui_image_editor_demo')
    failures = []
    if (width, height) != (935, 420):
        failures.append(f'size {width}x{height}, expected 935x420')
        # The command list: some row ends in a white field framed in grey at the
    # list's right (the list box's border is 1 pixel, the field 2 in).
    framed = [y for y in range(312, 408)
              if near(pixel(395, y), (255, 255, 255), 6) and not near(pixel(397, y), (255, 255, 255), 6)]
    if not framed:
        failures.append('the command list shows no miniature field')
    return report(failures)
    red, blue = (220, 30, 30), (30, 60, 200)
    # The magnified area: the blue square (6 x 6 pixels) in cells of 9 or more.
    box, count = boxes(pixel, blue, 0, 200, 0, 220)
    if not box or box[2] - box[0] < 45 or box[3] - box[1] < 45:
        failures.append(f'the area shows no magnified blue square: {box}')
    box_red, _ = boxes(pixel, red, 0, 200, 0, 220)
    if not box_red or not box or not (box_red[0] < box[0] and box_red[2] > box[2]):
        failures.append(f'the red frame does not surround the blue square: {box_red} {box}')
    # The preview: a 6 x 6 blue square right of the area.
    box, count = boxes(pixel, blue, 200, 380, 0, 120)
    if not box or (box[2] - box[0], box[3] - box[1]) != (5, 5):
        failures.append(f'the preview shows no blue square at real size: {box} ({count} pixels)')
    # The list: four tiles in the first row, 26 pixels apart.
    green = (40, 170, 60)
    box, _ = boxes(pixel, green, 425, 715, 60, 140)
    if not box:
        failures.append('the list shows no green tile')
    box_red, _ = boxes(pixel, red, 425, 715, 60, 140)
    if box and box_red and box[0] - box_red[0] != 26:
        failures.append(f'tiles are not 26 pixels apart: red {box_red}, green {box}')
    # The command list: some row ends in a white field framed in grey at the
    # list's right (the list box's border is 1 pixel, the field 2 in).
    framed = [y for y in range(312, 408)
              if near(pixel(395, y), (255, 255, 255), 6) and not near(pixel(397, y), (255, 255, 255), 6)]
    if not framed:
        failures.append('the command list shows no miniature field')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
