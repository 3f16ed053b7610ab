#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the MDI frames demo and checks the picture:
the toolbar docked at the top and two tab groups side by side under it, each
drawn by its tab window (a row of labelled tabs), each group's active view
filling its content area below its row, the splitter bar between the groups,
and no inactive child showing through."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402

BLUE, GREEN, ORANGE, PURPLE = (70, 110, 190), (90, 160, 90), (230, 150, 60), (150, 100, 190)
VIEWS = (BLUE, GREEN, ORANGE, PURPLE)
TOOLBAR_HEIGHT, TAB_ROW = 26, 24
SPLIT = 240  # the groups share the width evenly


def main():
    width, height, pixel = shoot('tests/officeui/frames/demo/officeui_frames_mdi_demo.exe', 'officeui_frames_mdi_demo')
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
        return report(failures)
    content_top = TOOLBAR_HEIGHT + TAB_ROW
    checks = {
        'toolbar': ((240, 13), BLUE),
        'toolbar, right end': ((475, 20), BLUE),
        'left group view, top left': ((6, content_top + 4), ORANGE),
        'left group view, middle': ((SPLIT // 2, 170), ORANGE),
        'left group view, bottom right': ((SPLIT - 16, 290), ORANGE),
        'right group view, top left': ((SPLIT + 6, content_top + 4), PURPLE),
        'right group view, middle': ((SPLIT + SPLIT // 2, 170), PURPLE),
        'right group view, bottom right': ((475, 295), PURPLE),
    }
    check_near(pixel, checks, failures)
    # Each group's tab row: no view colour and no toolbar colour in it.
    for x0 in (0, SPLIT):
        for x, y in ((x0 + 150, TOOLBAR_HEIGHT + 6), (x0 + 120, content_top - 3)):
            if any(near(pixel(x, y), c) for c in VIEWS):
                failures.append(f'tab row at ({x},{y}) shows {pixel(x, y)}')

    def dark_in(x0, x1, y0, y1):
        return any(sum(pixel(x, y)) < 300 for x in range(x0, x1) for y in range(y0, y1))
    # Drawn by the tab windows: dark label text on each group's first tab.
    for name, x0 in (('left', 0), ('right', SPLIT)):
        if not dark_in(x0 + 4, x0 + 40, TOOLBAR_HEIGHT + 6, content_top - 6):
            failures.append(f'no label text on the {name} group\'s first tab')
    # The left group has a second tab (the active one) right of the first.
    if not dark_in(60, 140, TOOLBAR_HEIGHT + 6, content_top - 6):
        failures.append('no label text on the left group\'s second tab')
    # The splitter bar after the left group: neither view covers it.
    for y in (120, 200, 280):
        if any(near(pixel(x, y), c) for c in (ORANGE, PURPLE) for x in range(SPLIT - 4, SPLIT - 1)):
            failures.append(f'a view covers the splitter at y={y}')
    # The inactive child stays hidden behind the left group's active one.
    for x in range(10, 470, 40):
        for y in (content_top + 10, 160, 280):
            if near(pixel(x, y), GREEN):
                failures.append(f'an inactive child shows at ({x},{y})')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
