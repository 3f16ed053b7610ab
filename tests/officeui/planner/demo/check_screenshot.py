#!/usr/bin/env python3
"""Runs tools/screenshot.sh on the planner's demo and checks the picture: its
size; in the day view (top left) the first of two overlapping meetings in the
left half of Monday, the all-day bar over Tuesday and Wednesday, a working
row white and a night row in the face colour, and the selected appointment's
resize handle; in the month view (top right) the holiday as one bar over a
week row, the grid lines, the week bar and the more indicator; in the week
view (bottom left) the interviews stacked in Thursday's cell, the selected
appointment and the weekend's two days one over the other; in the month view
of seven columns (bottom right) the weekend side by side and the selected
day's caption; in the calendar linked to the day view (right) the three days
the day view shows selected, the days around them not."""
import os
import sys

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests/uisupport'))
from screenshots import near, report, shoot  # noqa: E402


def main():
    width, height, pixel = shoot('tests/officeui/planner/demo/officeui_planner_demo.exe', 'officeui_planner_demo')
    failures = []
    if (width, height) != (1280, 920):
        failures.append(f'size {width}x{height}, expected 1280x920')
    else:
        # Rows of 17 pixels from y 52; days 37..206, 206..375, 375..544, then the scroll bar.
        if not near(pixel(60, 52 + 9 * 17 + 12), (255, 220, 140)):
            failures.append(f'team meeting: {pixel(60, 52 + 9 * 17 + 12)}')
        if near(pixel(180, 52 + 9 * 17 + 5), (255, 220, 140)):
            failures.append('team meeting is not narrowed beside the call')
        if not near(pixel(300, 26), (230, 190, 230)) or not near(pixel(500, 26), (230, 190, 230)):
            failures.append(f'all-day bar: {pixel(300, 26)} {pixel(500, 26)}')
        if not near(pixel(150, 52 + 13 * 17 + 8), (255, 255, 255)):
            failures.append(f'working row: {pixel(150, 52 + 13 * 17 + 8)}')
        if near(pixel(150, 52 + 3 * 17 + 8), (255, 255, 255)):
            failures.append('night row drawn as working time')
        if not near(pixel(450, 52 + 14 * 17 - 3), (40, 80, 200)):
            failures.append(f'resize handle: {pixel(450, 52 + 14 * 17 - 3)}')
        # Month view from x 560: week bar 19 wide, header 16 high, cells 87 wide, rows 89 high.
        selection = pixel(300, 467)  # the week view's selected day caption
        checks = {
            'holiday bar on Monday': ((650, 308), (180, 220, 240)),
            'holiday bar on Friday': ((935, 308), (180, 220, 240)),
            'grid line left of Tuesday': ((665, 60), (128, 128, 128)),
            'line under Saturday': ((1060, 60), (128, 128, 128)),
            'week bar': ((566, 160), (245, 245, 245)),
            'more indicator': ((916, 186), (0, 0, 0)),
            'interview in the week view': ((520, 485), (190, 230, 190)),
            'selected dentist': ((520, 640), selection),
            'Saturday of the week view': ((290, 788), (255, 255, 180)),
            'Sunday below it': ((290, 865), (255, 255, 180)),
            'weekend away on Saturday': ((960, 571), (255, 255, 180)),
            'weekend away on Sunday': ((1080, 571), (255, 255, 180)),
            'selected day 24': ((750, 706), selection),
        }
        for name, ((x, y), colour) in checks.items():
            if not near(pixel(x, y), colour):
                failures.append(f'{name}: {pixel(x, y)} at ({x}, {y})')
        if near(selection, (255, 255, 255)):
            failures.append('no selected caption in the week view')
        # The calendar from x 1120: rows of days 22 high, 8 May in row 19 at y 70..91.
        if near(pixel(1185, 72), (255, 255, 255)):
            failures.append(f'days 8 to 10 not selected in the calendar: {pixel(1185, 72)}')
        for name, (x, y) in {'Sunday 7 May': (1150, 72), 'Tuesday 16 May': (1185, 96)}.items():
            if not near(pixel(x, y), (255, 255, 255)):
                failures.append(f'{name} selected in the calendar: {pixel(x, y)}')
    return report(failures)


if __name__ == '__main__':
    sys.exit(main())
