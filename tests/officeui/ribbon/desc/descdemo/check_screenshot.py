#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the ribbon description demo and checks the
picture: the ribbon loaded from the description resource shows Start's
32x32 image and Pause's 16x16 image in the first panel; the progress bar's
chunk (a run of saturated colour, 60 percent full) stands in the last
panel; the colour button shows its colour under its image; the font box's
list is open below it, a TrueType picture at the start of every row; and
the status bar built from the same description shows text at its left and
its extended pane at the right. The keyboard dialog, shot on
its own, lists the first command's key and hides the assigned-to label
while no key is typed. The dialog font box, shot on its own with its list
shown, has the TrueType picture at the start of its rows and the names
right of it."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import colour_box as box, near, report, shoot  # noqa: E402

BLUE, RED = (30, 60, 200), (210, 30, 30)
# The colour button's colour, and the blue letter of the TrueType picture.
COLOUR, TRUETYPE = (20, 150, 60), (0, 64, 192)
PROGRAM = 'tests/officeui/ribbon/desc/descdemo/officeui_ribbondesc_demo.exe'


def saturated(p):
    return max(p) - min(p) > 80


def main():
    failures = []
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbondesc_demo', ['760'])
    if (width, height) != (760, 260):
        return report([f'size {width}x{height}, expected 760x260'])
    start = box(width, height, pixel, BLUE, (0, 0, 200, 120))
    if not start or (start[2] - start[0], start[3] - start[1]) != (32, 32):
        failures.append(f'Start image {start}, expected a 32x32 square in the first panel')
    pause = box(width, height, pixel, RED, (0, 0, 200, 120))
    if not pause or (pause[2] - pause[0], pause[3] - pause[1]) != (16, 16):
        failures.append(f'Pause image {pause}, expected a 16x16 square')
    elif start and not pause[0] > start[2]:
        failures.append('Pause does not stand right of Start')
    # The progress chunk: the longest run of saturated colour right of the
    # first two panels, inside the ribbon.
    best = (0, None)
    for y in range(25, 110):
        run = 0
        for x in range(300, width):
            run = run + 1 if saturated(pixel(x, y)) else 0
            if run > best[0]:
                best = (run, (x - run + 1, y))
    if not 40 <= best[0] <= 110:
        failures.append(f'progress chunk run {best}, expected 40 to 110 pixels of saturated colour')
    failures += open_font_list(width, height, pixel)
    # Status bar text: dark pixels at the left and at the right end.
    def dark_in(x0, x1):
        return any(sum(pixel(x, y)) < 250 for y in range(height - 24, height - 4) for x in range(x0, x1))
    if not dark_in(5, 150):
        failures.append('no status text at the left of the status bar')
    if not dark_in(width - 80, width - 10):
        failures.append('no extended pane at the right of the status bar')
    failures += keyboard_dialog()
    failures += dialog_font_box()
    return report(failures)


def open_font_list(width, height, pixel):
    failures = []
    bar = box(width, height, pixel, COLOUR, (500, 20, width, 110))
    if not bar or bar[2] - bar[0] < 12 or bar[3] - bar[1] > 6:
        failures.append(f'colour bar {bar}, expected a flat bar under the colour button image')
    # The list hangs below the font box (the fourth panel, right of the
    # first two: where it stands depends on the third's layout) over the
    # client area: one picture per row, in one column, for several rows.
    pictures = box(width, height, pixel, TRUETYPE, (300, 60, width, height - 20))
    if not pictures or pictures[1] < 65 or pictures[3] - pictures[1] < 60 or pictures[2] - pictures[0] > 12:
        return failures + [f'TrueType pictures {pictures}, expected a column of them down the open list']
    return failures + picture_rows(pixel, pictures, 3, 60, 'the list')


def picture_rows(pixel, pictures, least, reach, where):
    """Checks a column of TrueType pictures: at least LEAST rows of them, and
    names within REACH pixels right of them."""
    failures = []
    rows = [y for y in range(pictures[1], pictures[3]) if near(pixel(pictures[0] + 5, y), TRUETYPE)]
    starts = sum(1 for i, y in enumerate(rows) if i == 0 or y - rows[i - 1] > 2)
    if starts < least:
        failures.append(f'{starts} rows of TrueType pictures in {where}, expected at least {least}')
    if not any(sum(pixel(x, y)) < 250 for y in range(pictures[1], pictures[3])
               for x in range(pictures[2] + 4, pictures[2] + reach)):
        failures.append(f'no font names right of the pictures in {where}')
    return failures


def keyboard_dialog():
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbondesc_keyboard', ['keyboard'])
    if width < 400 or height < 250:
        return [f'keyboard dialog {width}x{height}, too small']
    failures = []

    def dark(x0, y0, x1, y1):
        return any(sum(pixel(x, y)) < 250 for y in range(y0, y1) for x in range(x0, x1))
    # The current keys list at the top right, under the table box.
    keys = (int(width * 0.70), int(height * 0.28), int(width * 0.95), int(height * 0.34))
    if not dark(*keys):
        failures.append(f'no key text in the current keys list {keys}')
    # The assigned-to label (middle column, beside the key box) is hidden.
    label = (int(width * 0.35), int(height * 0.70), int(width * 0.65), int(height * 0.76))
    if dark(*label):
        failures.append(f'assigned-to label shown in {label} with no key typed')
    return failures


def dialog_font_box():
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbondesc_fontbox', ['fontbox'])
    if (width, height) != (300, 240):
        return [f'font box window {width}x{height}, expected 300x240']
    # The list below the edit field: a column of pictures at its left edge.
    pictures = box(width, height, pixel, TRUETYPE, (10, 30, width - 10, height - 10))
    if not pictures or pictures[0] > 20 or pictures[2] - pictures[0] > 12 or pictures[3] - pictures[1] < 60:
        return [f'TrueType pictures {pictures}, expected a column of them at the left of the list']
    return picture_rows(pixel, pictures, 4, 80, 'the font box')


if __name__ == '__main__':
    sys.exit(main())
