#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the tabs demo and checks the picture: each tab
window shows its active page in the page's colour, on the side away from its
strip, the tabbed docking bar on the right shows its active pane and the
Outlook bar on the left its active page between the page buttons, a column
of large buttons with their images, and the 2003-look Outlook bar beside it
its active page, two page buttons and its page toolbar: the pages that do
not fit by their labels or their icon, its customize glyph at the right end; the
tasks pane shows its navigation toolbar (back and forward arrows, the home
image, close), below it its open group's caption band over the white tasks
area and, below the collapsed group's caption, no tasks area at all."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import check_near, near, report, shoot  # noqa: E402

RED, GREEN, BLUE = (200, 60, 60), (60, 160, 60), (60, 90, 200)
YELLOW, CYAN, PURPLE = (230, 200, 40), (40, 190, 190), (170, 80, 170)
ORANGE, PINK = (230, 130, 40), (250, 170, 200)
PALE_GREEN, PALE_YELLOW = (150, 230, 150), (255, 240, 150)
TASKS_GREEN = (40, 170, 60)
# The view starts right of the two Outlook bars and their sliders; the
# panes docked on the right start R further right than they would alone.
X = 308
R = 150


def main():
    width, height, pixel = shoot('tests/officeui/frames/tabsdemo/officeui_tabs_demo.exe', 'officeui_tabs_demo')
    failures = []
    if (width, height) != (1150, 420):
        failures.append(f'size {width}x{height}, expected 1150x420')
    else:
        checks = {
            '3-D strip: first page above its bottom strip': ((X + 120, 30), RED),
            'flat strip: second page active': ((X + 120, 170), CYAN),
            'VS-2005 strip: third page below its top strip': ((X + 350, 100), BLUE),
            'OneNote strip: first page below its top strip': ((X + 350, 230), YELLOW),
            'rounded strip: last page': ((X + 230, 300), ORANGE),
            'tabbed bar: first pane': ((R + 920, 150), PINK),
            'Outlook bar: second page under its button': ((75, 200), PALE_GREEN),
            'Outlook bar page: first large button shows its red image': ((80, 72), (200, 60, 60)),
            'Outlook bar page: second large button shows its blue image': ((80, 134), (60, 90, 200)),
        }
        check_near(pixel, checks, failures)
        # The strips: no page colour where the tabs are.
        for name, (x, y), colour in (('3-D strip', (X + 120, 125), RED), ('VS-2005 strip', (X + 350, 13), BLUE),
                                     ('rounded strip', (X + 230, 396), ORANGE),
                                     ('Outlook bar buttons', (75, 20), PALE_GREEN),
                                     ('Outlook bar last button', (75, 408), PALE_GREEN)):
            if near(pixel(x, y), colour):
                failures.append(f'{name}: the page covers its tab strip at ({x},{y})')
        # The tasks pane's navigation toolbar: green arrows, the blue home
        # image and the dark close glyph at the right end of its row.
        def found(x0, x1, y0, y1, test):
            return any(test(pixel(x, y)) for x in range(x0, x1) for y in range(y0, y1))
        if not found(R + 648, R + 664, 24, 40, lambda p: p[1] > 100 and p[0] < 100 and p[2] < 100):
            failures.append('tasks pane toolbar: no back arrow')
        if not found(R + 688, R + 704, 24, 40, lambda p: p[2] > 150 and p[0] < 120):
            failures.append('tasks pane toolbar: no home image')
        if not found(R + 816, R + 834, 24, 40, lambda p: sum(p) < 300):
            failures.append('tasks pane toolbar: no close glyph at the right end')
        # Below it: caption bands in the bar face, tasks on white.
        TOOLBAR = 22
        caption, area = pixel(R + 662, 40 + TOOLBAR), pixel(R + 700, 250)
        if near(caption, area, 4):
            failures.append(f'tasks pane: the group caption {caption} is not set off from the tasks area {area}')
        if not near(pixel(R + 662, 160 + TOOLBAR), caption, 4):
            failures.append(f'tasks pane: the collapsed group has no caption band at (662,{160 + TOOLBAR}): '
                            f'{pixel(R + 662, 160 + TOOLBAR)}')
        if not near(pixel(R + 700, 185 + TOOLBAR), area, 4):
            failures.append(f'tasks pane: something is drawn under the collapsed caption: {pixel(R + 700, 185 + TOOLBAR)}')
        # The 2003 look: the active page under its caption, two page buttons
        # in the stack, and the page toolbar's customize glyph at the right end
        # of the bottom edge.
        check_near(pixel, {'2003 Outlook bar: first page under its caption': ((230, 200), PALE_YELLOW)}, failures)
        if near(pixel(230, 366), PALE_YELLOW):
            failures.append('2003 Outlook bar: the page covers its stack of page buttons')
        if not found(290, 305, 396, 418, lambda p: sum(p) < 300):
            failures.append('2003 Outlook bar: no customize glyph at the right end of its toolbar')
        # Its page buttons, from the right: Notes and Contacts by their
        # labels, Tasks between them by its green icon; nothing further left.
        if not found(262, 286, 396, 412, lambda p: sum(p) < 300 and not near(p, TASKS_GREEN, 30)):
            failures.append('2003 Outlook bar: the Notes button shows no label')
        if not found(214, 238, 396, 412, lambda p: sum(p) < 300):
            failures.append('2003 Outlook bar: the Contacts button shows no label')
        check_near(pixel, {'2003 Outlook bar: the Tasks button shows its icon': ((253, 403), TASKS_GREEN)}, failures)
        if found(158, 210, 396, 418, lambda p: sum(p) < 300):
            failures.append('2003 Outlook bar: something dark left of its page buttons')
        # The Outlook bar's first page stays hidden.
        if near(pixel(75, 200), PALE_YELLOW):
            failures.append('Outlook bar: the first page shows instead of the active one')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
