#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the frames caption demo (an MDI frame and two
children under the 2007 look with the test style) and checks the picture:
the frame's caption and its buttons are the style's; above each child's
view lies the child's caption with its buttons and beside it the style's MDI
child border, inactive for the first child, and for the active second child
in the frame's own state (the children follow the frame's activation)."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import colour_box, near, report, shoot  # noqa: E402

GREEN, ORANGE = (90, 160, 90), (230, 150, 60)
# The test style: the caption gradient is red for an active caption and green
# for an inactive one; the caption button glyphs' normal and inactive
# pictures; the MDI child border skin's first two frames (active, inactive).
GLYPH = {True: (40, 20, 220), False: (220, 20, 70)}
BORDER = {True: (0, 60, 250), False: (20, 60, 230)}


def caption_state(p):
    """True for the active caption's red, False for the inactive green, None otherwise."""
    if p[0] - p[1] > 20:
        return True
    if p[1] - p[0] > 20:
        return False
    return None


def main():
    width, height, pixel = shoot('tests/officeui/frames/demo/officeui_frames_caption_demo.exe',
                                 'officeui_frames_caption_demo')
    failures = []
    if (width, height) != (520, 360):
        failures.append(f'size {width}x{height}, expected 520x360')
        return report(failures)
    frame_active = caption_state(pixel(width // 4, 12))
    if frame_active is None:
        failures.append(f'the frame caption at ({width // 4},12) is {pixel(width // 4, 12)}, not the style\'s')
        return report(failures)
    frame_glyphs = [pixel(x, 12) for x in range(width // 2, width)]
    if not any(near(p, GLYPH[frame_active]) for p in frame_glyphs):
        failures.append('no caption button glyphs on the frame\'s caption')
    for name, view_colour, active, half in (('Inbox', GREEN, False, (0, 40, width // 2, height)),
                                            ('Sent Items', ORANGE, frame_active, (width // 2, 40, width, height))):
        view = colour_box(width, height, pixel, view_colour, half)
        if not view:
            failures.append(f'{name}: no view')
            continue
        x0, y0, x1, y1 = view
        middle_y = (y0 + y1) // 2
        state = 'active' if active else 'inactive'
        # The caption band right above the view: its colour and its buttons.
        band = [pixel(x, y) for y in range(max(y0 - 16, 0), y0 - 4) for x in range(x0, x1)]
        states = [caption_state(p) for p in band if not any(near(p, g) for g in GLYPH.values())]
        if states.count(active) < len(states) // 2 or states.count(not active) > 0:
            failures.append(f'{name}: the caption above the view is not {state}')
        if not any(near(p, GLYPH[active]) for p in band) or any(near(p, GLYPH[not active]) for p in band):
            failures.append(f'{name}: no {state} caption buttons')
        beside = [pixel(x, middle_y) for x in range(max(x0 - 8, 0), x0)]
        if not any(near(p, BORDER[active]) for p in beside):
            failures.append(f'{name}: no {state} border beside the view: {beside}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
