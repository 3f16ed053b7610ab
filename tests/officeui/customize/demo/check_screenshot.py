#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the colour demo and checks the picture: the
system colours of the control bar in five columns, the six boxes of the
middle bar, the last box of the right bar showing its brown selection
right of the boxes' rows, its document colours, the red strip under
the colour menu button's image and the drop-down button beside it, and the
customization sheet with its caption, its selected category, that category's
commands and the selected command's row, and its close button's cross. Two more runs show the sheet's
menu page, beside a frame with its menu bar and a context menu's preview,
and its user-tools page with a chosen tool."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import report, shoot  # noqa: E402

RED, GREEN, BLUE, MAGENTA = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 0, 255)
BROWN, GREY, TEAL = (128, 64, 0), (128, 128, 128), (0, 128, 128)


def main():
    width, height, pixel = shoot('tests/officeui/customize/demo/officeui_customize_demo.exe',
                                 'officeui_customize_demo')
    failures = []
    if (width, height) != (960, 440):
        print(f'FAIL: size {width}x{height}, expected 960x440')
        return 1

    def where(colour, left, top, right, bottom):
        return [(x, y) for y in range(top, bottom) for x in range(left, right) if pixel(x, y) == colour]

    # The control: the 20 system colours in a 140 x 120 rectangle, blue among them.
    blue = where(BLUE, 10, 10, 150, 130)
    red = where((128, 0, 0), 10, 10, 150, 130)
    if not blue or not red:
        failures.append('control bar: expected the system colours (dark red, blue)')
    elif not min(y for _, y in red) < min(y for _, y in blue):
        failures.append('control bar: dark red (first row) should be above blue')
    # Middle bar: red left of green, magenta on the second row.
    r, g, m = (where(c, 170, 10, 290, 200) for c in (RED, GREEN, MAGENTA))
    if not (r and g and m):
        failures.append('middle bar: expected red, green and magenta boxes')
    elif not (min(x for x, _ in r) < min(x for x, _ in g) and min(y for _, y in r) < min(y for _, y in m)):
        failures.append('middle bar: boxes out of order')
    # Right bar: the brown selection below the boxes and the document colours.
    brown = where(BROWN, 300, 10, 470, 240)
    grey = where(GREY, 300, 10, 470, 240)
    teal = where(TEAL, 300, 10, 470, 240)
    last_row = where(MAGENTA, 300, 10, 470, 240)
    if not brown:
        failures.append('right bar: the selected colour is not shown')
    if not grey or not teal:
        failures.append('right bar: expected the two document colours')
    if brown and last_row and not min(y for _, y in brown) > max(y for _, y in last_row):
        failures.append('right bar: the last box should be below the colour rows')
    if brown and grey and not min(y for _, y in brown) > max(y for _, y in grey):
        failures.append('right bar: the last box should follow the document colours')
    # The colour menu button: a red strip under a black image.
    strip = where(RED, 10, 150, 200, 180)
    black = where((0, 0, 0), 10, 150, 200, 180)
    if len(strip) < 10 or not black:
        failures.append('colour button: expected its image and a red strip')
    elif not min(y for _, y in strip) > min(y for _, y in black):
        failures.append('colour button: the strip should be under the image')
    # The drop-down button right of the colour button: its black image and
    # the dark grey marker below and right of it.
    if strip:
        right = max(x for x, _ in strip) + 4
        image = where((0, 0, 0), right, 150, 200, 170)
        marker = [(x, y) for y in range(150, 170) for x in range(right, 200)
                  if pixel(x, y)[0] == pixel(x, y)[1] == pixel(x, y)[2] and 60 <= pixel(x, y)[0] <= 120]
        if not image:
            failures.append('drop-down button: expected its image')
        elif not any(x > max(ix for ix, _ in image) and y > max(iy for _, iy in image) for x, y in marker):
            failures.append('drop-down button: expected the marker right of and below its image')
    # The dropped palette: a column of three images below the toolbar.
    rows = sorted({y for _, y in where((0, 0, 0), 10, 182, 200, 300)})
    runs = [y for i, y in enumerate(rows) if i == 0 or y != rows[i - 1] + 1]
    if len(runs) != 3:
        failures.append(f'palette: expected three images in a column, found {len(runs)}')
    # The customization sheet on the right: its caption, a band of the
    # caption colour along its top with the light letters of "Customize".
    caption = [(x, y) for y in range(10, 34) for x in range(405, 955) if highlight(pixel(x, y))]
    letters = [(x, y) for y in range(10, 34) for x in range(405, 520) if min(pixel(x, y)) > 200]
    if len(caption) < 2000:
        failures.append('sheet: expected its caption drawn along its top')
    elif len(letters) < 20:
        failures.append('sheet: expected the caption\'s text')
    failures += check_close_glyph(pixel)
    # The selected category's highlight band in the categories list, with
    # the commands list's text to its right.
    band = [(x, y) for y in range(60, 300) for x in range(405, 612) if highlight(pixel(x, y))]
    if len(band) < 200:
        failures.append('sheet: expected the selected category highlighted')
    else:
        band_right = max(x for x, _ in band)
        band_top, band_bottom = min(y for _, y in band), max(y for _, y in band)
        text = [(x, y) for y in range(band_top - 20, band_bottom + 120) for x in range(band_right + 20, 955)
                if max(pixel(x, y)) < 80]
        if len(text) < 50:
            failures.append('sheet: expected the category\'s commands listed right of the categories')
        # The chosen command, the second of the list, is one highlighted row
        # with light text, under the first command's dark text.
        row = [(x, y) for y in range(band_top - 20, band_bottom + 120) for x in range(band_right + 20, 955)
               if highlight(pixel(x, y))]
        if len(row) < 200:
            failures.append('sheet: expected the selected command\'s row highlighted')
        else:
            top, bottom = min(y for _, y in row), max(y for _, y in row)
            left, right = min(x for x, _ in row), max(x for x, _ in row)
            light = [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if min(pixel(x, y)) > 200]
            above = [(x, y) for y in range(band_top - 20, top) for x in range(left, right + 1) if max(pixel(x, y)) < 80]
            if bottom - top > 30:
                failures.append(f'sheet: the selected command\'s row is {bottom - top + 1} pixels tall')
            if len(light) < 15:
                failures.append('sheet: expected the selected command\'s text on its highlight')
            if len(above) < 15:
                failures.append('sheet: expected the first command above the selected one')
            # Its description in the box under the lists.
            described = [(x, y) for y in range(bottom + 130, bottom + 190) for x in range(band_right - 150, 840)
                         if max(pixel(x, y)) < 80]
            if len(described) < 40:
                failures.append('sheet: expected the selected command\'s description')
    failures += check_menu_page()
    failures += check_tools_page()
    return report(failures)


def check_close_glyph(pixel):
    """The close button at the caption's right end shows a cross: dark strokes
    reach all four corners of the glyph and cross in its middle (a letter in
    its place, drawn when the caption buttons' font is missing, does not)."""
    dark = [(x, y) for y in range(12, 33) for x in range(900, 955) if max(pixel(x, y)) < 100]
    if len(dark) < 6:
        return ['sheet: expected the close button\'s glyph at the caption\'s right end']
    left, right = min(x for x, _ in dark), max(x for x, _ in dark)
    top, bottom = min(y for _, y in dark), max(y for _, y in dark)
    cx, cy = (left + right) / 2, (top + bottom) / 2
    corners = [any((x < cx) == west and (y < cy) == north for x, y in dark)
               for west in (True, False) for north in (True, False)]
    middle = any(abs(x - cx) <= 1 and abs(y - cy) <= 1 for x, y in dark)
    if not all(corners) or not middle or right - left < 4 or bottom - top < 4:
        return ['sheet: the close button\'s glyph is not a cross']
    return []


def highlight(p):
    return p[2] > 180 and p[0] < 120 and p[1] > 100


def help_button_enabled(pixel):
    """The Help button's picture is blue (grey when the button is disabled)."""
    blue = [(x, y) for y in range(345, 378) for x in range(410, 448)
            if pixel(x, y)[2] > 150 and pixel(x, y)[0] < 120]
    return len(blue) > 20


def rows_of(points):
    """Where each line of text starts (a mnemonic's underline belongs to its line)."""
    ys = sorted({y for _, y in points})
    return [y for i, y in enumerate(ys) if i == 0 or y > ys[i - 1] + 3]


def check_menu_page():
    width, height, pixel = shoot('tests/officeui/customize/demo/officeui_customize_demo.exe',
                                 'officeui_customize_demo_menu', ['menu'])
    failures = []
    if (width, height) != (960, 440):
        return [f'menu page: size {width}x{height}, expected 960x440']
    # The frame's menu bar: one row of dark letters under the frame's caption.
    letters = [(x, y) for y in range(34, 60) for x in range(14, 300) if max(pixel(x, y)) < 80]
    if len(letters) < 60 or len(rows_of(letters)) != 1:
        failures.append('menu page: expected the frame\'s menu bar with its menus')
    # The context menu's preview: its caption band with three items below.
    caption = [(x, y) for y in range(200, 222) for x in range(30, 125) if highlight(pixel(x, y))]
    items = [(x, y) for y in range(222, 286) for x in range(50, 112) if max(pixel(x, y)) < 80]
    if len(caption) < 300:
        failures.append('menu page: expected the context menu preview\'s caption')
    if len(rows_of(items)) != 3:
        failures.append(f'menu page: expected three items in the preview, found {len(rows_of(items))} rows')
    if not help_button_enabled(pixel):
        failures.append('menu page: the Help button should stay enabled on every page')
    return failures


def check_tools_page():
    width, height, pixel = shoot('tests/officeui/customize/demo/officeui_customize_demo.exe',
                                 'officeui_customize_demo_tools', ['tools'])
    failures = []
    if (width, height) != (960, 440):
        return [f'tools page: size {width}x{height}, expected 960x440']
    # The tools list: the second tool's row highlighted under the first's text.
    row = [(x, y) for y in range(95, 228) for x in range(432, 922) if highlight(pixel(x, y))]
    if len(row) < 300:
        failures.append('tools page: expected the chosen tool highlighted')
    else:
        top, bottom = min(y for _, y in row), max(y for _, y in row)
        above = [(x, y) for y in range(95, top) for x in range(432, 520) if max(pixel(x, y)) < 80]
        if bottom - top > 25:
            failures.append(f'tools page: the chosen tool\'s row is {bottom - top + 1} pixels tall')
        if len(above) < 15:
            failures.append('tools page: expected the first tool above the chosen one')
    # Its command, arguments and directory fill the three boxes.
    boxes = [(x, y) for y in range(240, 318) for x in range(545, 880) if max(pixel(x, y)) < 80]
    if len(rows_of(boxes)) != 3:
        failures.append(f'tools page: expected three filled boxes, found {len(rows_of(boxes))} rows of text')
    if not help_button_enabled(pixel):
        failures.append('tools page: the Help button should stay enabled on every page')
    return failures


if __name__ == '__main__':
    sys.exit(main())
