#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the window parts demo and checks the picture:
its size, the XP caption bar's hot button lit and framed apart from the idle
one, the XP application bar's dark outer and light inner bands and its caption, the XP
popup window's frame, the 2003 popup window's gradient and caption gripper,
the lit caption buttons, and that the base and XP looks differ."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402


def brightness(p):
    return sum(p)


def main():
    width, height, pixel = shoot('tests/officeui/looks/windowparts/officeui_window_parts_demo.exe',
                                 'officeui_window_parts_demo')
    failures = []
    if (width, height) != (480, 240):
        failures.append(f'size {width}x{height}, expected 480x240')
        return report(failures)
    if not near(pixel(475, 5), (255, 255, 255)):
        failures.append(f'background {pixel(475, 5)}')
    xp = 160
    # XP caption bar: the hot button's fill differs from the idle one's and
    # from its own frame.
    idle, hot, frame = pixel(xp + 32, 22), pixel(xp + 76, 22), pixel(xp + 56, 22)
    if idle == hot or hot == frame:
        failures.append(f'XP caption buttons: idle {idle}, hot {hot}, frame {frame}')
    # XP application bar: the outer bands darker than the light inner ones.
    if brightness(pixel(xp + 8, 74)) >= brightness(pixel(xp + 10, 74)):
        failures.append(f'XP app bar bands: outer {pixel(xp + 8, 74)}, inner {pixel(xp + 10, 74)}')
    if not near(pixel(xp + 80, 74), (255, 255, 255)):
        failures.append(f'XP app bar paints its inside: {pixel(xp + 80, 74)}')
    # Its caption strip joins the outer bands in the XP look, and differs
    # from the base look's caption.
    if pixel(xp + 140, 50) != pixel(xp + 8, 74):
        failures.append(f'XP app bar caption {pixel(xp + 140, 50)}, outer band {pixel(xp + 8, 74)}')
    if pixel(140, 50) == pixel(xp + 140, 50):
        failures.append('base and XP app bar captions look the same')
    # XP popup window: a frame darker than its background; an idle caption
    # button shows the background, the hot and pressed ones are lit.
    if brightness(pixel(xp + 8, 180)) >= brightness(pixel(xp + 40, 180)):
        failures.append(f'XP popup frame {pixel(xp + 8, 180)} on {pixel(xp + 40, 180)}')
    buttons = [pixel(xp + 152 - 52 + 16 * i + 7, 147) for i in range(3)]
    if buttons[0] != pixel(xp + 40, 147) or buttons[1] == buttons[0] or buttons[2] == buttons[1]:
        failures.append(f'XP caption buttons idle/hot/pressed {buttons}, window {pixel(xp + 40, 147)}')
    # 2003 popup window: a vertical gradient, and the caption's gripper dots.
    look = 320
    if pixel(look + 80, 160) == pixel(look + 80, 226):
        failures.append(f'2003 popup background is flat: {pixel(look + 80, 160)}')
    cx, cy = look + 80, 125
    if pixel(cx - 18, cy - 2) == pixel(cx - 24, cy - 2):
        failures.append(f'2003 caption has no gripper: {pixel(cx - 18, cy - 2)}')
    # The looks are not all the same.
    if pixel(40, 180) == pixel(xp + 40, 180):
        failures.append('base and XP popup windows look the same')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
