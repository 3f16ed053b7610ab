#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the docking demo and checks the picture: the
two toolbars in their rows, the message bar, the status bar, each docked pane's content where the layout
puts it (two of the left side's panes side by side), the view left between them, the floating pane over the view, the
two panes floating stacked in one frame with a slider between them, the close mark in a pane's caption, the tab strip of
the right-hand tab group, the strip of the pinned pane and the three linked strips of a pinned tab group, and a
floating toolbar with the menu and close buttons in its caption; then the same picture once the layout was saved, taken
apart and loaded back; then, under smart docking, the floating pane held over the bottom pane's centre marker; last, floating frames docked at the left by
the real mouse, the screen as the drop left it against the same screen repainted."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, drag_shoot, near, report, shoot  # noqa: E402


def main():
    failures = check((), 'officeui_docking_demo')
    # Saved, taken apart and loaded back before it shows, the layout looks
    # the same.
    failures += [f'after a save and load: {f}'
                 for f in check(('/layoutroundtrip',), 'officeui_docking_demo_round_trip')]
    failures += [f'smart docking: {f}' for f in check_smart()]
    failures += check_drops()
    return report(failures)


# Floating frames docked at the frame's left edge by the real mouse, from another process and
# without a window manager: (name, caption point and drop point relative to the frame, and, in
# screen pixels, where the pane's colour must show after the drop and where it showed before).
DROPS = (
    ('floating pane', (210, 154), (4, 240), {(80, 220): (120, 200, 160)}, (290, 250)),
    ('floating group of two', (399, 111), (4, 240), {(80, 180): (200, 120, 180), (80, 250): (110, 190, 200)},
     (440, 200)),
)


def check_drops():
    """Each drop docks the frame's panes at the left, and the screen as the drop left it is
    the screen once every window has repainted: no frame left unpainted, no picture of the
    floating frame left behind."""
    failures = []
    for name, start, end, docked, left in DROPS:
        tag = 'officeui_docking_demo_drop_' + name.replace(' ', '_')
        (width, height, dropped), (_, _, repainted) = drag_shoot(
            'tests/officeui/docking/demo/officeui_docking_demo.exe', tag, start, end)
        for (x, y), colour in docked.items():
            if not near(dropped(x, y), colour):
                failures.append(f'{name}: not docked at the left, ({x}, {y}) is {dropped(x, y)}')
        if near(dropped(*left), list(docked.values())[0]):
            failures.append(f'{name}: still shown where it floated')
        stale = sum(1 for y in range(height) for x in range(width) if dropped(x, y) != repainted(x, y))
        if stale:
            failures.append(f'{name}: {stale} pixels changed when the windows were repainted after the drop')
    return failures


def check_smart():
    """The floating pane's frame held over the bottom pane's centre marker: the side
    markers at the frame's edges, the diamond over the bottom pane with its centre, the
    hint shaped as that pane with a tab below it, under the markers, and the frame left
    where it was."""
    width, height, pixel = shoot('tests/officeui/docking/demo/officeui_docking_demo.exe',
                                 'officeui_docking_demo_smart', ('/smart',))
    if (width, height) != (640, 420):
        return [f'size {width}x{height}, expected 640x420']
    failures = []
    marker = (47, 103, 190)
    # The hint: 105 % of the marker blue where no translucent layer is shown,
    # else a blend of it over the pane; either way not the pane's own lilac.
    hint = pixel(200, 340)
    if near(hint, (190, 160, 230)) or not hint[2] > hint[0] + 60:
        failures.append(f'no hint over the bottom pane: {hint}')
    # Its tab below the pane's body at the left, and nothing of it beside the tab.
    if not near(pixel(190, 385), hint, 12):
        failures.append(f'no tab of the hint at (190, 385): {pixel(190, 385)}')
    if near(pixel(300, 385), hint, 12):
        failures.append('the hint reaches beside its tab')
    # The four side markers and the diamond's arms: their arrows in the marker
    # blue, over the hint where it lies under them.
    arrows = {'left marker': (31, 225), 'right marker': (583, 225), 'top marker': (308, 86),
              'diamond top': (318, 320), 'diamond left': (288, 348), 'diamond bottom': (318, 378)}
    for name, (x, y) in arrows.items():
        if not any(near(pixel(x + dx, y + dy), marker, 3) for dx in range(-4, 5) for dy in range(-4, 5)):
            failures.append(f'no {name} arrow near ({x}, {y})')
    # The diamond's frame over the hint, in the light face of the markers.
    if near(pixel(304, 348), hint, 12):
        failures.append('the hint covers the diamond')
    # The frame held where it floated.
    check_near(pixel, {'floating pane left where it was': ((250, 220), (120, 200, 160))}, failures)
    return failures


def check(args, name):
    width, height, pixel = shoot('tests/officeui/docking/demo/officeui_docking_demo.exe', name, args)
    failures = []
    if (width, height) != (640, 420):
        failures.append(f'size {width}x{height}, expected 640x420')
    else:
        checks = {
            'first toolbar, first row': ((10, 10), (70, 110, 190)),
            'second toolbar, second row': ((10, 40), (90, 160, 90)),
            'left pane above': ((60, 120), (250, 220, 120)),
            'left pane below': ((40, 330), (240, 160, 110)),
            'pane beside the one below': ((125, 330), (120, 170, 120)),
            'right pane': ((560, 200), (150, 200, 240)),
            'bottom pane between the sides': ((300, 390), (190, 160, 230)),
            'view': ((300, 120), (255, 255, 255)),
            'floating toolbar': ((230, 128), (200, 90, 60)),
            'floating pane over the view': ((250, 220), (120, 200, 160)),
            'upper pane of the floating group': ((405, 175), (200, 120, 180)),
            'lower pane of the floating group': ((405, 265), (110, 190, 200)),
            # The focus is in the main frame as the program starts: a floating frame's caption
            # shows active only while the focus is on that frame, so the group's is inactive.
            'caption of the floating group': ((405, 110), (128, 128, 128)),
        }
        check_near(pixel, checks, failures)
        # A slider between the two lower left panes: neither colour there.
        if any(near(pixel(x, 330), (240, 160, 110)) or near(pixel(x, 330), (120, 170, 120)) for x in (89, 90)):
            failures.append('no slider between the two lower left panes')
        # The group's slider between its two panes: neither colour there.
        if any(near(pixel(405, y), (200, 120, 180)) or near(pixel(405, y), (110, 190, 200)) for y in range(212, 216)):
            failures.append('no slider between the two panes of the floating group')
        # Nothing of the right pane's colour spills left of its slider.
        if near(pixel(470, 200), (150, 200, 240)):
            failures.append('the right pane reaches over its slider')
        # The status bar along the bottom, below every pane, with its text.
        if near(pixel(300, 410), (190, 160, 230)) or near(pixel(60, 410), (240, 160, 110)):
            failures.append('a pane reaches over the status bar')
        text = sum(1 for x in range(4, 50) for y in range(398, 416) if near(pixel(x, y), (0, 0, 0), 80))
        if text < 10:
            failures.append(f'the status text has {text} dark pixels')
        # The message bar below the toolbars: its text and its close glyph.
        bar_text = sum(1 for x in range(8, 150) for y in range(66, 84) if near(pixel(x, y), (0, 0, 0), 80))
        if bar_text < 30:
            failures.append(f'the message bar text has {bar_text} dark pixels')
        if not near(pixel(300, 75), (255, 255, 255), 12):
            failures.append(f'the message bar\'s information strip is {pixel(300, 75)}, expected white')
        # The right pane shares its place with a second one as a tab: the
        # tab strip along the group's bottom carries both labels, and only
        # the first tab's content is shown.
        labels = sum(1 for x in range(480, 605) for y in range(376, 390) if near(pixel(x, y), (0, 0, 0), 80))
        if labels < 30:
            failures.append(f'the tab strip of the right group has {labels} dark pixels of labels')
        if near(pixel(540, 383), (150, 200, 240)):
            failures.append('the right pane covers its group\'s tab strip')
        if any(near(pixel(x, y), (240, 200, 150), 12) for x in range(476, 616, 4) for y in range(100, 396, 4)):
            failures.append('the hidden tab\'s content is shown')
        # The pinned pane: hidden, its button on the right-hand strip with
        # its title written down the button.
        if any(near(pixel(x, 200), (230, 120, 120)) for x in range(0, 640, 4)):
            failures.append('the pinned pane is shown')
        title = sum(1 for x in range(620, 636) for y in range(60, 160) if near(pixel(x, y), (0, 0, 0), 80))
        if title < 10:
            failures.append(f'the pinned pane\'s button has {title} dark pixels of title')
        # The pinned tab group: hidden, a strip of its own for each of its
        # three panes further down the strip, each one's edge shared with
        # the next (one pixel over it); only the shown tab's strip, the
        # middle one, spells out its title, the others show their bullet.
        if any(near(pixel(x, 200), c) for x in range(0, 640, 4)
               for c in ((200, 230, 120), (230, 200, 230), (180, 180, 240))):
            failures.append('a pane of the pinned tab group is shown')
        edge = pixel(625, 150)
        edges = [y for y in range(155, 340) if near(pixel(625, y), edge, 12)]
        if len(edges) != 4:
            failures.append(f'the pinned tab group\'s strips have edges at {edges}, expected 4 shared edges')
        else:
            lengths = [b - a for a, b in zip(edges, edges[1:])]
            if not lengths[1] > max(lengths[0], lengths[2]) + 20 or lengths[0] != lengths[2]:
                failures.append(f'the pinned tab group\'s strips are {lengths} long, the middle one longest')

            def dark(y0, y1):
                return sum(1 for x in range(620, 636) for y in range(y0, y1) if near(pixel(x, y), (0, 0, 0), 80))
            marks = [dark(a + 1, b) for a, b in zip(edges, edges[1:])]
            if not (marks[1] >= 40 and 8 <= marks[0] <= 30 and 8 <= marks[2] <= 30):
                failures.append(f'the pinned tab group\'s strips have {marks} dark pixels: bullet, title, bullet')
        # The close mark of the upper left pane's caption: a light cross on
        # the grey caption, inside the button's frame.
        marks = sum(1 for x in range(147, 158) for y in range(103, 114) if near(pixel(x, y), (255, 255, 255), 40))
        if not 6 <= marks <= 20:
            failures.append(f'the close button of the left pane has {marks} light pixels inside')
        if not near(pixel(152, 108), (255, 255, 255), 40):
            failures.append(f'the close mark\'s centre is {pixel(152, 108)}')
        # The floating toolbar's caption: above the toolbar's colour, with
        # two button glyphs at its right end (menu and close).
        caption_y = [y for y in range(95, 130) if near(pixel(230, y), (200, 90, 60))]
        if not caption_y:
            failures.append('the floating toolbar is not where it was floated')
        else:
            top = caption_y[0]
            if top - 95 < 10:
                failures.append(f'the floating toolbar\'s frame has only {top - 95} pixels of caption')
            cap = pixel(236, top - 8)
            glyphs = sum(1 for x in range(244, 287) for y in range(top - 14, top - 2)
                         if not near(pixel(x, y), cap, 40))
            if glyphs < 8:
                failures.append(f'the floating toolbar\'s caption has {glyphs} pixels of button glyphs')
    return failures


if __name__ == '__main__':
    sys.exit(main())
