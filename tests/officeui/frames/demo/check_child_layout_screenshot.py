#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the MDI child layout demo and checks the
picture: the maximised child fills the MDI client, its own bar across the
top of it and its view filling the rest, with the other child hidden."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402

BLUE, GREEN, PURPLE = (70, 110, 190), (90, 160, 90), (150, 100, 190)
BAR_HEIGHT = 24
EDGE = 2  # the MDI client's sunken edge


def main():
    width, height, pixel = shoot('tests/officeui/frames/demo/officeui_frames_child_layout_demo.exe',
                                 'officeui_frames_child_layout_demo')
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
        return report(failures)
    top = EDGE + BAR_HEIGHT
    checks = {
        'child bar, left': ((EDGE + 4, EDGE + 12), BLUE),
        'child bar, right end': ((width - EDGE - 4, EDGE + 12), BLUE),
        'view, top left': ((EDGE + 4, top + 4), PURPLE),
        'view, middle': ((240, 160), PURPLE),
        'view, bottom right': ((width - EDGE - 4, height - EDGE - 4), PURPLE),
    }
    check_near(pixel, checks, failures)
    # The bar is exactly its height: the view starts right under it.
    if near(pixel(240, top - 2), PURPLE) or near(pixel(240, top + 2), BLUE):
        failures.append(f'the bar does not end at y={top}: {pixel(240, top - 2)} / {pixel(240, top + 2)}')
    # The child under the maximised one does not show anywhere.
    for x in range(10, 470, 40):
        for y in range(10, 290, 40):
            if near(pixel(x, y), GREEN):
                failures.append(f'the hidden child shows at ({x},{y})')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
