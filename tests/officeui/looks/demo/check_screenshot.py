#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the looks demo and checks the picture: its
size, the XP column's dotted gripper, framed hot button and flat menu frame,
the 2003 column's toolbar gradient and customize mark, docking captions, splitter dots, expand
boxes and context caption, the 2007 column's skinned menu (border, item,
marks, separator, show-all row), combo drop button, check boxes, tabs and
scroll bar, and
that the looks differ."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402


def brightness(p):
    return sum(p)


def main():
    width, height, pixel = shoot('tests/officeui/looks/demo/officeui_looks_demo.exe', 'officeui_looks_demo')
    failures = []
    if (width, height) != (640, 720):
        failures.append(f'size {width}x{height}, expected 640x720')
    else:
        if not near(pixel(635, 567), (255, 255, 255)):
            failures.append(f'background {pixel(635, 567)}')
        # XP: the gripper band (x 173..175) alternates row by row.
        rows = [pixel(174, y) for y in range(18, 30)]
        changes = sum(1 for a, b in zip(rows, rows[1:]) if a != b)
        if changes < 8:
            failures.append(f'XP gripper is not dotted: {rows}')
        # XP: the hot button's fill differs from the toolbar and from its frame.
        fill, frame, toolbar = pixel(194, 27), pixel(182, 27), pixel(300, 27)
        if fill == toolbar or fill == frame:
            failures.append(f'XP hot button: fill {fill}, frame {frame}, toolbar {toolbar}')
        # XP: the menu frame is darker than the menu inside it.
        if brightness(pixel(180, 180)) >= brightness(pixel(240, 180)):
            failures.append(f'XP menu frame {pixel(180, 180)} not darker than {pixel(240, 180)}')
        # 2003: the toolbar is a vertical gradient (top and bottom differ).
        top, bottom = pixel(465, 11), pixel(465, 42)
        if top == bottom:
            failures.append(f'2003 toolbar is flat: {top}')
        # 2003: the customize button is a darker strip notched at its left edge.
        if brightness(pixel(468, 27)) >= brightness(pixel(462, 27)) - 20:
            failures.append(f'2003 customize strip {pixel(468, 27)} beside {pixel(462, 27)}')
        # 2003: the customize arrow in the strip's bottom band is the look's
        # own mark, black over a white copy one pixel down and right.
        band = [pixel(x, y)[:3] for x in range(461, 473) for y in range(30, 44)]
        if (0, 0, 0) not in band or (255, 255, 255) not in band:
            failures.append('2003 customize arrow is not embossed')
        # 2007: the highlighted menu item is the test skin's first frame
        # (red inside a dark border).
        if not near(pixel(560, 110), (200, 40, 40)):
            failures.append(f'2007 menu item is not the skin: {pixel(560, 110)}')
        if not near(pixel(502, 110), (20, 20, 20)):
            failures.append(f'2007 menu item border: {pixel(502, 110)}')
        # 2007 popup menu: the border skin's frame 0, the check and radio
        # marks in the image column, the double separator line and the
        # show-all row's hot picture; the hot combo drop button framed in the
        # menu item border colour a pixel beyond its top and right.
        for name, xy, fill in (('menu border', (501, 130), (0, 240, 128)), ('check mark', (514, 136), (250, 240, 10)),
                               ('radio mark', (514, 158), (10, 10, 80)), ('separator', (580, 172), (197, 197, 197)),
                               ('separator light line', (580, 173), (245, 245, 245)),
                               ('show-all row', (560, 187), (40, 200, 40)),
                               ('combo button frame', (612, 25), (255, 189, 105)),
                               ('combo button top', (605, 17), (255, 189, 105))):
            if not near(pixel(*xy), fill):
                failures.append(f'2007 {name}: {pixel(*xy)}, expected {fill}')
        # 2003: the active docking caption is a gradient that differs from
        # the inactive one.
        if pixel(400, 211) == pixel(400, 226):
            failures.append(f'2003 active caption is flat: {pixel(400, 211)}')
        if pixel(400, 219) == pixel(400, 241):
            failures.append('2003 active and inactive captions look the same')
        # 2003: the Outlook splitter shows dots (ten from x 360, 8 apart).
        row = [pixel(x, 303) for x in range(355, 445)]
        if sum(1 for a, b in zip(row, row[1:]) if a != b) < 10:
            failures.append(f'2003 splitter has no dots: {row[:12]}')
        # 2003: the tab area is a gradient and the active tab stands out of it.
        if pixel(450, 419) == pixel(450, 438):
            failures.append(f'2003 tab area is flat: {pixel(450, 419)}')
        if pixel(360, 430) == pixel(460, 430):
            failures.append('2003 active tab looks like the tab area')
        # 2003: the special group caption is a horizontal gradient.
        if pixel(340, 462) == pixel(460, 462):
            failures.append(f'2003 group caption is flat: {pixel(340, 462)}')
        # 2003: the notebook tabs have a dark outline and a slanted left edge:
        # the active tab's bottom-left corner is inside, its top-left not.
        if pixel(330, 544) == pixel(385, 556):
            failures.append('2003 notebook tab is not slanted')
        # 2007: the docking caption is a flat fill inside a bar-face edge.
        if pixel(520, 218) != pixel(600, 218) or pixel(488, 218) == pixel(520, 218):
            failures.append(f'2007 docking caption: edge {pixel(488, 218)}, fill {pixel(520, 218)}')
        # 2007 ribbon: the buttons show the test skin's frames by state
        # (frame n filled with (30 n, 240 - 30 n, 128)): hot 0, pressed 1,
        # checked 2; the active tab frame 3; a group's idle button frame 0
        # and its hot one frame 1; the split button's hot arrow frame 0.
        for name, xy, frame in (('hot button', (513, 610), 0), ('pressed button', (547, 610), 1),
                                ('checked button', (581, 610), 2), ('active tab', (517, 585), 3),
                                ('group button', (510, 636), 0), ('hot group button', (534, 636), 1),
                                ('split arrow', (609, 636), 0)):
            if not near(pixel(*xy), (30 * frame, 240 - 30 * frame, 128)):
                failures.append(f'2007 ribbon {name}: {pixel(*xy)}, expected frame {frame}')
        # 2007 ribbon: the idle edit box in the style's edit colour.
        if not near(pixel(613, 610), (240, 240, 250)):
            failures.append(f'2007 ribbon edit box: {pixel(613, 610)}')
        # 2007 check boxes (off, on, hot indeterminate) and the radio button
        # on: the test skins' frames 0, 4 and 9 of twelve, 4 of eight.
        for name, xy, fill in (('check box off', (496, 570), (0, 60, 250)), ('check box on', (510, 570), (80, 60, 170)),
                               ('hot indeterminate check box', (524, 570), (180, 60, 70)),
                               ('radio button on', (538, 570), (120, 120, 128))):
            if not near(pixel(*xy), fill):
                failures.append(f'2007 {name}: {pixel(*xy)}, expected {fill}')
        # 2007 tabs on the 3D tab skin (frames as the ribbon's): the active
        # tab frame 3, the hot one frame 1.
        for name, xy, frame in (('active tab', (520, 430), 3), ('hot tab', (578, 430), 1)):
            if not near(pixel(*xy), (30 * frame, 240 - 30 * frame, 128)):
                failures.append(f'2007 {name}: {pixel(*xy)}, expected frame {frame}')
        # 2007 scroll bar on its skins: the arrow, the channel and the thumb.
        for name, xy, fill in (('scroll arrow', (550, 348), (0, 60, 250)), ('scroll channel', (570, 354), (0, 240, 128)),
                               ('scroll thumb', (584, 350), (250, 20, 20))):
            if not near(pixel(*xy), fill):
                failures.append(f'2007 {name}: {pixel(*xy)}, expected {fill}')
        # XP ribbon: the hot button is highlighted and framed; the checked one
        # differs from it; the panel keeps the bar colour around them.
        if pixel(193, 610) == pixel(193, 630) or pixel(193, 610) == pixel(261, 610):
            failures.append(f'XP ribbon buttons: hot {pixel(193, 610)}, checked {pixel(261, 610)}')
        # 2003 grid: the closed expand box (330..342 after growing to an even
        # size) fades from white at its top left; only it has the upright.
        if brightness(pixel(331, 679)) <= brightness(pixel(341, 688)):
            failures.append(f'2003 expand box is no gradient: {pixel(331, 679)}, {pixel(341, 688)}')
        if pixel(336, 681) == pixel(350, 681):
            failures.append('2003 closed and open expand boxes look the same')
        # 2003 ribbon: the green context caption fades from the bar face at
        # the top into its colour at the bottom.
        r, g, b = pixel(404, 713)[:3]
        if not (g > r + 40 and g > b + 40) or pixel(404, 697) == pixel(404, 713):
            failures.append(f'2003 context caption: top {pixel(404, 697)}, bottom {pixel(404, 713)}')
        # The looks are not all the same: base and XP toolbars differ.
        if pixel(140, 27) == pixel(300, 27):
            failures.append('base and XP toolbars look the same')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
