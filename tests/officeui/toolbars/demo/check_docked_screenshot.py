#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the docked toolbars demo and checks the
picture: each bar's gripper lines before its first image, and the
customize button's marks after its last one: the arrow alone low on the
first row's bar, the chevron above the arrow on the overflowing second row's
bar, the arrow left of the chevron on the overflowing vertical bar."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import report, shoot  # noqa: E402

IMAGES = ((255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0))
BLACK = (0, 0, 0)


def main():
    width, height, pixel = shoot('tests/officeui/toolbars/demo/officeui_docked_toolbars_demo.exe',
                                 'officeui_docked_toolbars_demo')
    if (width, height) != (480, 300):
        print(f'FAIL: size {width}x{height}, expected 480x300')
        return 1
    failures = []

    def where(test, x0, y0, x1, y1):
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if test(pixel(x, y))]

    # The bars: (name, left, top, right, bottom, horizontal).
    bars = (('first row', 0, 2, 480, 27, True), ('second row', 0, 28, 480, 54, True),
            ('vertical', 0, 56, 30, 300, False))
    for name, x0, y0, x1, y1, horizontal in bars:
        images = where(lambda p: p in IMAGES, x0, y0, x1, y1)
        if not images:
            failures.append(f'{name} bar: no images')
            continue
        along = [x if horizontal else y for x, y in images]
        first, last = min(along), max(along)
        # The gripper's lines (grey, darker than the face) in the strip
        # before the first image, which starts clear of them.
        strip = (x0 + 2, y0, x0 + 10, y1) if horizontal else (x0, y0 + 2, x1, y0 + 10)
        if not where(lambda p: p not in IMAGES and sum(p) < 600, *strip):
            failures.append(f'{name} bar: no gripper before its buttons')
        if first < (strip[2] if horizontal else strip[3]):
            failures.append(f'{name} bar: its first button starts over the gripper at {first}')
        # The customize button's marks: black, after the last image.
        marks = where(lambda p: p == BLACK, last + 1, y0, x1, y1) if horizontal \
            else where(lambda p: p == BLACK, x0, last + 1, x1, y1)
        if not marks:
            failures.append(f'{name} bar: no customize marks after its buttons')
            continue
        middle = (y0 + y1) / 2 if horizontal else (x0 + x1) / 2
        across = [y if horizontal else x for x, y in marks]
        before = any(a < middle for a in across)
        after = any(a > middle for a in across)
        if name == 'first row' and (before or not after):
            failures.append(f'first row bar: expected the arrow alone in the lower half, marks at {sorted(set(across))}')
        if name != 'first row' and not (before and after):
            failures.append(f'{name} bar: expected the chevron and the arrow in two bands, marks at {sorted(set(across))}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
