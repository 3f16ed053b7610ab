#!/usr/bin/env python3
"""Recurrence rules against an independent expansion.

Each case is one of the planner's rules and the same series written as an
RFC 5545 recurrence rule. The planner's side (planner_occurrences under Wine)
expands it through a storage, with deleted and moved occurrences; dateutil's
rrule expands the RRULE. The two lists must agree occurrence by occurrence.

    check_recurrence_oracle.py PLANNER_OCCURRENCES_EXE
"""
import datetime as dt
import os
import subprocess
import sys
import tempfile

from dateutil import rrule as rr

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests'))
from loadscale import LOAD_SCALE  # noqa: E402

WEEKDAYS = [rr.MO, rr.TU, rr.WE, rr.TH, rr.FR, rr.SA, rr.SU]


def day(text):
    return dt.datetime.strptime(text, "%Y-%m-%d")


def week_mask_days(mask):
    return [WEEKDAYS[i] for i in range(7) if mask & (1 << i)]


def pattern_days(week, kind):
    """BY* parts of the n-th (0..3) or last (4) day of a kind in a month."""
    pos = week + 1 if week < 4 else -1
    if kind == 0:
        return dict(bymonthday=(pos,))
    if kind == 1:
        return dict(byweekday=WEEKDAYS[:5], bysetpos=pos)
    if kind == 2:
        return dict(byweekday=WEEKDAYS[5:], bysetpos=pos)
    return dict(byweekday=WEEKDAYS[kind - 3], bysetpos=pos)


def month_day(d):
    """Day d of a month, or the month's last day when it is shorter."""
    if d <= 28:
        return dict(bymonthday=(d,))
    return dict(bymonthday=tuple(range(28, d + 1)), bysetpos=-1)


def rrule_of(case):
    """The freq and BY* parts of the case's series."""
    rule = case["rule"]
    span = int(case.get("span", 1))
    if rule == "daily":
        if int(case.get("type", 0)) == 1:
            return rr.DAILY, dict(byweekday=WEEKDAYS[:5])
        return rr.DAILY, dict(interval=span)
    if rule == "weekly":
        return rr.WEEKLY, dict(interval=span, byweekday=week_mask_days(int(case["days"])), wkst=rr.MO)
    if rule == "monthly":
        if int(case.get("type", 0)) == 0:
            return rr.MONTHLY, dict(interval=span, **month_day(int(case["day"])))
        return rr.MONTHLY, dict(interval=int(case.get("pspan", 1)),
                                **pattern_days(int(case.get("week", 0)), int(case.get("kind", 0))))
    if int(case.get("type", 0)) == 0:
        return rr.YEARLY, dict(bymonth=int(case["month"]), **month_day(int(case["day"])))
    return rr.YEARLY, dict(bymonth=int(case["pmonth"]),
                           **pattern_days(int(case.get("week", 0)), int(case.get("kind", 0))))


def first_date(case):
    """Where the series begins: the first date on or after the start that
    the rule produces; a weekly series begins on its first chosen weekday."""
    start = day(case["start"]).replace(hour=10)
    freq, parts = rrule_of(case)
    if case["rule"] == "weekly":
        first = min(i for i in range(7) if int(case["days"]) & (1 << i))
        return start + dt.timedelta(days=(first - start.weekday()) % 7)
    if case["rule"] == "daily" and int(case.get("type", 0)) == 0:
        return start
    parts = dict(parts, interval=1)
    return rr.rrule(freq, dtstart=start, **parts)[0]


def expected(case):
    freq, parts = rrule_of(case)
    limit = {}
    if "count" in case:
        limit["count"] = int(case["count"])
    elif "until" in case:
        limit["until"] = day(case["until"]).replace(hour=23, minute=59)
    series = rr.rrule(freq, dtstart=first_date(case), **parts, **limit)
    lo = day(case["frm"])
    hi = day(case["to"]).replace(hour=23, minute=59)
    deleted = set(filter(None, case.get("delete", "").split(",")))
    moved = set(filter(None, case.get("move", "").split(",")))
    out = []
    for occurrence in series.between(lo, hi, inc=True):
        key = occurrence.strftime("%Y-%m-%d")
        if key in deleted:
            continue
        if key in moved:
            occurrence = occurrence.replace(hour=12)
        out.append(occurrence.strftime("%Y-%m-%dT%H:%M"))
    return sorted(out)


# Each: the planner's rule values, the start, an optional limit, the range
# asked for and the occurrences deleted or moved.
CASES = [
    dict(name="daily1", rule="daily", span=1, start="2023-03-01", frm="2023-02-20", to="2023-06-30",
         delete="2023-03-06,2023-04-01", move="2023-03-09"),
    dict(name="daily3count", rule="daily", span=3, start="2023-03-01", count=10, frm="2023-01-01", to="2024-01-01"),
    dict(name="daily7until", rule="daily", span=7, start="2023-12-28", until="2024-02-29", frm="2023-12-01",
         to="2024-06-01"),
    dict(name="daily5leap", rule="daily", span=5, start="2024-02-20", frm="2024-02-01", to="2028-03-31"),
    dict(name="weekdays", rule="daily", type=1, start="2023-05-06", frm="2023-05-01", to="2024-12-31",
         delete="2023-05-10"),
    dict(name="weekdays5", rule="daily", type=1, start="2023-05-10", count=5, frm="2023-05-01", to="2023-12-31"),
    dict(name="weekdays23", rule="daily", type=1, start="2023-12-29", count=23, frm="2023-12-01", to="2024-12-31"),
    dict(name="weeklyMoWe2", rule="weekly", days=1 | 4, span=2, start="2023-05-03", frm="2023-05-01",
         to="2025-05-01"),
    dict(name="weeklyTuThSa", rule="weekly", days=2 | 8 | 32, span=1, start="2023-01-01", count=7,
         frm="2022-12-01", to="2023-12-31"),
    dict(name="weeklySun3", rule="weekly", days=64, span=3, start="2023-02-01", until="2024-03-01",
         frm="2023-01-01", to="2024-12-31"),
    dict(name="weeklyAll2", rule="weekly", days=127, span=2, start="2023-06-14", count=40, frm="2023-06-01",
         to="2024-06-01"),
    dict(name="weeklyMoFr4", rule="weekly", days=1 | 16, span=4, start="2024-02-27", count=9, frm="2024-01-01",
         to="2026-01-01"),
    dict(name="monthly31", rule="monthly", type=0, day=31, span=1, start="2023-01-31", frm="2023-01-01",
         to="2026-12-31", delete="2024-02-29"),
    dict(name="monthly30span2", rule="monthly", type=0, day=30, span=2, start="2024-01-15", count=8,
         frm="2024-01-01", to="2026-12-31"),
    dict(name="monthly29", rule="monthly", type=0, day=29, span=1, start="2023-12-01", frm="2023-11-01",
         to="2028-04-30"),
    dict(name="monthlyLastWeekday", rule="monthly", type=1, week=4, kind=1, start="2023-01-01", frm="2023-01-01",
         to="2027-12-31", move="2023-04-28"),
    dict(name="monthlyFirstWeekend2", rule="monthly", type=1, week=0, kind=2, pspan=2, start="2023-01-15",
         count=6, frm="2023-01-01", to="2025-12-31"),
    dict(name="monthlyFourthThu3", rule="monthly", type=1, week=3, kind=6, pspan=3, start="2023-09-01",
         frm="2023-01-01", to="2028-12-31"),
    dict(name="monthlyLastSunUntil", rule="monthly", type=1, week=4, kind=9, start="2023-02-10",
         until="2024-08-25", frm="2023-01-01", to="2025-12-31"),
    dict(name="monthlySecondDay", rule="monthly", type=1, week=1, kind=0, start="2023-05-03", count=12,
         frm="2023-01-01", to="2026-12-31"),
    dict(name="monthlyLastDay", rule="monthly", type=1, week=4, kind=0, start="2023-01-01", frm="2023-01-01",
         to="2025-12-31"),
    dict(name="monthlyThirdWeekend", rule="monthly", type=1, week=2, kind=2, start="2023-01-01", count=30,
         frm="2023-01-01", to="2026-12-31", delete="2023-06-10"),
    dict(name="monthlySecondWeekday", rule="monthly", type=1, week=1, kind=1, start="2023-01-01",
         frm="2023-01-01", to="2026-12-31"),
    dict(name="yearlyLeap", rule="yearly", type=0, month=2, day=29, start="2024-02-29", frm="2024-01-01",
         to="2036-12-31"),
    dict(name="yearlyJan31", rule="yearly", type=0, month=1, day=31, start="2023-03-01", count=3,
         frm="2023-01-01", to="2035-12-31"),
    dict(name="yearlyThanksgiving", rule="yearly", type=1, week=3, kind=6, pmonth=11, start="2023-01-01",
         count=5, frm="2023-01-01", to="2035-12-31"),
    dict(name="yearlyLastWeekdayDec", rule="yearly", type=1, week=4, kind=1, pmonth=12, start="2023-12-30",
         until="2031-12-31", frm="2023-01-01", to="2035-12-31"),
]


def case_line(case):
    words = []
    for key, value in case.items():
        words.append("%s=%s" % ("from" if key == "frm" else key, value))
    return " ".join(words)


def run_planner(exe, cases):
    here = os.path.dirname(os.path.abspath(__file__))
    source = os.environ.get("GW_SOURCE_DIR", os.path.join(here, "..", "..", ".."))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as handle:
        handle.write("\n".join(case_line(c) for c in cases) + "\n")
        path = handle.name
    try:
        run = subprocess.run([os.path.join(source, "tools", "wine-run.sh"), exe, "Z:" + path],
                             capture_output=True, text=True, timeout=240 * LOAD_SCALE)
    finally:
        os.unlink(path)
    if run.returncode != 0:
        sys.exit("planner_occurrences failed (%d): %s" % (run.returncode, run.stderr))
    answers = {}
    for line in run.stdout.splitlines():
        words = line.strip().split()
        if words:
            answers[words[0]] = words[1:]
    return answers


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    answers = run_planner(sys.argv[1], CASES)
    failed = 0
    compared = 0
    for case in CASES:
        want = expected(case)
        got = answers.get(case["name"])
        if got is None:
            print("FAIL %s: no answer" % case["name"])
            failed += 1
            continue
        compared += len(want)
        if sorted(got) != want or got != sorted(got):
            failed += 1
            missing = [x for x in want if x not in got]
            extra = [x for x in got if x not in want]
            print("FAIL %s: %d vs %d occurrences; missing %s; extra %s%s" % (
                case["name"], len(got), len(want), missing[:5], extra[:5],
                "" if got == sorted(got) else "; out of order"))
        elif not want:
            print("FAIL %s: the case expands to nothing" % case["name"])
            failed += 1
    print("%d occurrences compared" % compared)
    print("%d passed, %d failed" % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
