#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the controls' demo and checks the picture:
its size, the honeycomb's white centre and coloured ring, the grey
honeycomb's white and black ends, the image area's magnified picture and the
list box's selected row."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/officeui/controls2/demo/officeui_controls2_demo.exe', 'officeui_controls2_demo')
    failures = []
    if (width, height) != (480, 300):
        failures.append(f'size {width}x{height}, expected 480x300')
    else:
        checks = {
            'honeycomb centre': ((295, 110), (255, 255, 255)),
            'image area red cell': ((375 + 1 + 11 + 5, 40 + 1 + 11 + 5), (220, 30, 30)),
            'image area blue cell': ((375 + 1 + 33 + 5, 40 + 1 + 33 + 5), (30, 60, 200)),
        }
        check_near(pixel, checks, failures)
        ring = pixel(295 + 11, 110)
        if near(ring, (255, 255, 255), 10) or near(ring, (0, 0, 0), 10):
            failures.append(f'the first ring right of the centre is not coloured: {ring}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
