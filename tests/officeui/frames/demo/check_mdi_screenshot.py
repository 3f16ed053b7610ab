#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the MDI frames demo and checks the picture:
the toolbar docked at the top, the tab window's row under it (labels, and
its scroll and close buttons at the right end), and the active child's view
filling the content area below the tab row, with no other child showing
through."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402

BLUE, GREEN, ORANGE, PURPLE = (70, 110, 190), (90, 160, 90), (230, 150, 60), (150, 100, 190)
TOOLBAR_HEIGHT, TAB_ROW = 26, 24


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
        'active view, top left of the content': ((4, content_top + 2), PURPLE),
        'active view, middle': ((240, 170), PURPLE),
        'active view, bottom right of the content': ((475, 295), PURPLE),
    }
    check_near(pixel, checks, failures)
    # The tab row: no view colour and no toolbar colour right of the tabs.
    for x, y in ((400, TOOLBAR_HEIGHT + 6), (470, TOOLBAR_HEIGHT + 18), (240, content_top - 3)):
        if any(near(pixel(x, y), c) for c in (BLUE, GREEN, ORANGE, PURPLE)):
            failures.append(f'tab row at ({x},{y}) shows {pixel(x, y)}')
    # Drawn by the tab window: dark label text on the first tab, and the
    # glyphs of its scroll and close buttons at the right end of the row.
    def dark_in(x0, x1, y0, y1):
        return any(sum(pixel(x, y)) < 300 for x in range(x0, x1) for y in range(y0, y1))
    if not dark_in(4, 40, TOOLBAR_HEIGHT + 6, content_top - 6):
        failures.append('no label text on the first tab')
    if not dark_in(425, 440, TOOLBAR_HEIGHT + 6, content_top - 6):
        failures.append('no scroll button glyph at the right of the tab row')
    if not dark_in(460, 478, TOOLBAR_HEIGHT + 6, content_top - 6):
        failures.append('no close button glyph at the right end of the tab row')
    # The strip's frame round the content area.
    for x, y in ((0, 200), (479, 200), (240, 299)):
        if near(pixel(x, y), PURPLE):
            failures.append(f'the view covers the strip frame at ({x},{y})')
    # The inactive children stay hidden behind the active one.
    for x in range(10, 470, 40):
        for y in (content_top + 10, 160, 280):
            if near(pixel(x, y), GREEN) or near(pixel(x, y), ORANGE):
                failures.append(f'an inactive child shows at ({x},{y})')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
