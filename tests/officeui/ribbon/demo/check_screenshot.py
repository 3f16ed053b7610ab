#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the ribbon demo at two widths and checks the
pictures by colour: at 760 pixels every panel is laid out (the large Paste
image, the gallery's icons, the Change Styles button), the quick access
toolbar's copies sit below the ribbon and the status bar holds no image; at
240 pixels the Styles panel has collapsed into its button, so neither its
gallery nor its large image shows, while Paste still does; with the colour
button's palette open, its boxes show below the button in five columns and
the button's bar shows its colour under its image; with the Quick Styles
gallery's resizable popup open, its icons show in two rows over the ribbon
with the popup's scroll bar to their right; in print preview mode its own
category alone, with the zoom lenses and the close button's red cross, and
none of the Home category's images; at 300 pixels a click on the collapsed
Styles panel's button opens its popup with the gallery's icons drawn."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402

BLUE, VIOLET, RED = (30, 60, 200), (140, 40, 170), (210, 30, 30)
GREEN, YELLOW, PINK = (30, 160, 60), (230, 210, 20), (250, 120, 180)
PROGRAM = 'tests/officeui/ribbon/demo/officeui_ribbon_demo.exe'


def boxes(width, height, pixel, colour, area=None):
    """Bounding box (x0, y0, x1, y1) of the pixels near COLOUR inside AREA, or None."""
    x0, y0, x1, y1 = area or (0, 0, width, height)
    found = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if near(pixel(x, y), colour)]
    if not found:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def check_wide(failures):
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbon_demo_760', ['760'])
    if (width, height) != (760, 330):
        return failures.append(f'wide: size {width}x{height}, expected 760x330')
    paste = boxes(width, height, pixel, BLUE)
    if not paste or (paste[2] - paste[0], paste[3] - paste[1]) != (32, 32):
        failures.append(f'wide: the Paste image is {paste}, expected one 32x32 square')
    elif not (25 <= paste[1] <= 60 and paste[0] < 40):
        failures.append(f'wide: the Paste image is at {paste}, expected in the first panel')
    pink = boxes(width, height, pixel, PINK)
    if not pink or pink[2] - pink[0] < 150:
        failures.append(f'wide: the gallery shows {pink}, expected icons across its width')
    if not boxes(width, height, pixel, VIOLET):
        failures.append('wide: the Change Styles button shows no image')
    # The toolbar's copies of Cut, Copy and Save lie below the category area.
    ribbon_bottom = paste[3] + 30 if paste else 110
    for name, colour in (('Cut', RED), ('Copy', GREEN), ('Save', YELLOW)):
        copy = boxes(width, height, pixel, colour, (0, ribbon_bottom, 120, 160))
        if not copy or (copy[2] - copy[0], copy[3] - copy[1]) != (16, 16):
            failures.append(f'wide: the toolbar copy of {name} is {copy}, expected a 16x16 square')
    status = [c for c in (BLUE, RED, GREEN, PINK) if boxes(width, height, pixel, c, (0, 300, width, 326))]
    if status:
        failures.append(f'wide: the status bar shows image colours {status}')


def check_narrow(failures):
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbon_demo_240', ['240'])
    if (width, height) != (240, 330):
        return failures.append(f'narrow: size {width}x{height}, expected 240x330')
    if not boxes(width, height, pixel, BLUE):
        failures.append('narrow: the Paste button is gone')
    for name, colour in (('gallery', PINK), ('Change Styles image', VIOLET)):
        if boxes(width, height, pixel, colour):
            failures.append(f'narrow: the {name} still shows: the Styles panel did not collapse')
    if any(near(pixel(x, 5), c) for x in range(width) for c in (BLUE, PINK)):
        failures.append('narrow: image colours in the tab row')


PURPLE, MAGENTA, CYAN, TEAL = (128, 0, 128), (255, 0, 255), (0, 255, 255), (20, 160, 160)


def check_menu(failures):
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbon_demo_menu', ['760', 'menu'])
    if (width, height) != (760, 330):
        return failures.append(f'menu: size {width}x{height}, expected 760x330')
    # The colour bar: purple, as wide as the teal image above it, in the ribbon.
    bar = boxes(width, height, pixel, PURPLE, (0, 25, width, 60))
    image = boxes(width, height, pixel, TEAL, (bar[0] - 2, 25, bar[2] + 2, 60) if bar else None)
    if not bar or not image or bar[2] - bar[0] != 16 or bar[3] - bar[1] > 5 or not image[1] + 8 < bar[1] < image[3]:
        failures.append(f'menu: the colour bar is {bar} under the image {image}, expected 16 wide, at most 5 high, over the lower part of the image')
    # The palette below the ribbon's tabs: magenta and cyan boxes side by side.
    magenta = boxes(width, height, pixel, MAGENTA, (0, 60, width, 300))
    cyan = boxes(width, height, pixel, CYAN, (0, 60, width, 300))
    if not magenta or not cyan:
        return failures.append(f'menu: palette boxes magenta {magenta}, cyan {cyan}, expected both')
    for name, box in (('magenta', magenta), ('cyan', cyan)):
        if not (14 <= box[2] - box[0] <= 22 and 14 <= box[3] - box[1] <= 22):
            failures.append(f'menu: the {name} box is {box}, expected about 20 pixels square')
    if magenta[1] != cyan[1] or not 0 < cyan[0] - magenta[0] <= 24:
        failures.append(f'menu: the magenta box {magenta} and the cyan one {cyan} are not neighbours in a row')
    if bar and magenta[1] <= bar[3]:
        failures.append('menu: the palette does not open below the button')


SKY, ORANGE, LIME = (120, 200, 250), (250, 200, 120), (180, 230, 120)


def check_gallery(failures):
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbon_demo_gallery', ['760', 'gallery'])
    if (width, height) != (760, 330):
        return failures.append(f'gallery: size {width}x{height}, expected 760x330')
    # Inline the gallery shows one row; its popup shows both, over the ribbon.
    icons = [b for b in (boxes(width, height, pixel, c, (0, 25, width, 200)) for c in (PINK, SKY, ORANGE, LIME)) if b]
    if len(icons) < 4:
        return failures.append(f'gallery: icon colours found {icons}, expected all four')
    area = (min(b[0] for b in icons), min(b[1] for b in icons), max(b[2] for b in icons), max(b[3] for b in icons))
    if area[3] - area[1] < 60 or area[2] - area[0] < 200:
        return failures.append(f'gallery: the icons span {area}, expected two rows across the popup')
    # Right of the icons the scroll bar: no icon colour in its column, and
    # its arrows drawn darker than the popup round them.
    column = (area[2] + 2, area[1], area[2] + 24, area[3])
    if any(boxes(width, height, pixel, c, column) for c in (PINK, SKY, ORANGE, LIME, VIOLET)):
        failures.append(f'gallery: icon colours right of the icons in {column}, expected the scroll bar')
    dark = [(x, y) for y in range(column[1], column[3]) for x in range(column[0], column[2])
            if sum(pixel(x, y)) < 3 * 200]
    if not dark:
        failures.append(f'gallery: nothing drawn in {column}, expected the scroll bar\'s arrows')


def check_styles(failures):
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbon_demo_styles', ['300', 'styles'])
    if (width, height) != (300, 330):
        return failures.append(f'styles: size {width}x{height}, expected 300x330')
    # The collapsed panel's popup opens below its button, under the ribbon,
    # and shows the gallery's icons in a row.
    icons = [boxes(width, height, pixel, c, (0, 110, width, height)) for c in (PINK, SKY, LIME)]
    if not all(icons):
        return failures.append(f'styles: icon colours below the ribbon {icons}, expected pink, sky and lime')
    if len({b[1] for b in icons}) != 1 or not icons[0][0] < icons[1][0] < icons[2][0]:
        failures.append(f'styles: the icons are at {icons}, expected side by side in one row')


CROSS, LENS = (205, 45, 45), (40, 100, 210)


def check_preview(failures):
    width, height, pixel = shoot(PROGRAM, 'officeui_ribbon_demo_preview', ['760', 'preview'])
    if (width, height) != (760, 330):
        return failures.append(f'preview: size {width}x{height}, expected 760x330')
    ribbon = (0, 25, width, 120)
    if not boxes(width, height, pixel, CROSS, ribbon):
        failures.append('preview: no close button cross in the ribbon')
    if not boxes(width, height, pixel, LENS, ribbon):
        failures.append('preview: no zoom lens in the ribbon')
    shown = [c for c in (BLUE, PINK, VIOLET) if boxes(width, height, pixel, c, ribbon)]
    if shown:
        failures.append(f'preview: the Home category\'s image colours {shown} still show')


def main():
    failures = []
    check_wide(failures)
    check_narrow(failures)
    check_menu(failures)
    check_gallery(failures)
    check_styles(failures)
    check_preview(failures)
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
