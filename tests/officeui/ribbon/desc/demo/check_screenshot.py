#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the main panel demo and checks the picture by
colour: the four command images stacked in the left column in order, the
command column on the window colour and the recent files area on its own
fill to its right, seven lines of text in that area (the caption and six
numbered files), and the bottom row's two images right-aligned below both.
Shot again as the menu of a ribbon's application button: the button's
square image whole, over the menu that hangs from its middle, and the
commands below it."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import colour_box as box, near, report, shoot  # noqa: E402

BLUE, GREEN, RED, ORANGE = (30, 60, 200), (30, 160, 60), (210, 30, 30), (240, 140, 20)
MAGENTA = (200, 40, 160)
TEAL, VIOLET = (20, 160, 160), (140, 40, 170)
PROGRAM = 'tests/officeui/ribbon/desc/demo/officeui_mainpanel_demo.exe'


def main():
    failures = []
    width, height, pixel = shoot(PROGRAM, 'officeui_mainpanel_demo')
    if not (250 <= width <= 600 and 150 <= height <= 400):
        failures.append(f'size {width}x{height}')
        return report(failures)
    commands = [box(width, height, pixel, c) for c in (BLUE, GREEN, RED, ORANGE)]
    if None in commands:
        return report(failures + [f'command images missing: {commands}'])
    for name, b in zip(('New', 'Open', 'Save', 'Print'), commands):
        if (b[2] - b[0], b[3] - b[1]) != (16, 16) or b[0] > 20:
            failures.append(f'{name} image at {b}, expected a 16x16 square at the left edge')
    tops = [b[1] for b in commands]
    if tops != sorted(tops) or len(set(b[0] for b in commands)) != 1:
        failures.append(f'command images not stacked in order in one column: {commands}')
    # The recent files area starts where the window-coloured column ends.
    y = (commands[1][1] + commands[2][3]) // 2 + 60
    column = pixel(commands[0][2] + 20, y)
    edge = next((x for x in range(commands[0][2] + 20, width) if not near(pixel(x, y), column, 4)), None)
    if not near(column, (255, 255, 255), 12):
        failures.append(f'the command column is {column}, expected the window colour')
    if edge is None or edge > width - 150:
        failures.append(f'no recent files area right of the commands (edge {edge})')
        return report(failures)
    area = pixel(edge + 40, y)
    if near(area, column, 4):
        failures.append(f'the recent files area has the column colour {area}')
    # Text lines in the recent files area, above the bottom row; an
    # underline one row below its text belongs to the same line.
    options, exit_ = box(width, height, pixel, TEAL), box(width, height, pixel, VIOLET)
    last = (options[1] if options else height) - 2
    dark_rows = [yy for yy in range(last) if any(sum(pixel(x, yy)) < 300 for x in range(edge + 6, width - 6))]
    lines = sum(1 for i, yy in enumerate(dark_rows) if i == 0 or yy - dark_rows[i - 1] > 2)
    if lines != 7:
        failures.append(f'{lines} text lines in the recent files area, expected 7')
    if not options or not exit_:
        failures.append(f'bottom images missing: {options} {exit_}')
    else:
        if not (options[1] > commands[3][3] and exit_[1] == options[1]):
            failures.append(f'bottom images {options} {exit_} not in one row below the commands')
        if not (options[0] < exit_[0] and exit_[2] > width - 70 and options[0] > edge):
            failures.append(f'bottom row not right-aligned: {options} {exit_} (width {width})')
    return report(failures + as_menu())


def as_menu():
    width, height, pixel = shoot(PROGRAM, 'officeui_mainpanel_menu', ['menu'])
    button = box(width, height, pixel, MAGENTA, (0, 0, 80, 80))
    # Its lower half lies over the menu; drawn there again, it shows whole.
    if not button or (button[2] - button[0], button[3] - button[1]) != (24, 24):
        return [f'application button image {button}, expected a whole 24x24 square']
    new = box(width, height, pixel, BLUE, (0, button[1], width // 2, height))
    if not new or new[1] < button[3]:
        return [f'New image {new}, expected in the menu below the button {button}']
    return []


if __name__ == '__main__':
    sys.exit(main())
