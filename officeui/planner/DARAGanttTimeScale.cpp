/*
 * Maps times to pixels and back, cuts time into calendar periods, and picks header labels and grid
 * spacing for a zoom. The zoom is expressed as time per pixel, and functions that divide by it
 * reject a value that is not positive. The scale choice walks a table ordered from fine to coarse,
 * measures each entry's label through a callback, and takes the first that fits its cell. Periods
 * are built from calendar fields, so months and years keep their real lengths although the table
 * gives them nominal spans.
 */
#include "officeui/planner/DARAGanttTimeScale.h"

#include <cmath>
#include <cwchar>

namespace {

const COleDateTimeSpan kMinutes(int m) { return COleDateTimeSpan(0, 0, m, 0); }
const COleDateTimeSpan kHours(int h) { return COleDateTimeSpan(0, h, 0, 0); }
const COleDateTimeSpan kDays(int d) { return COleDateTimeSpan(d, 0, 0, 0); }

// A span in whole seconds, rounded: an hour held as a fraction of a day
// must not count as 3599 seconds.
long long Seconds(const COleDateTimeSpan& span) { return std::llround(span.GetTotalSeconds()); }

// Whole pixels a span covers at delta.
long long Pixels(const COleDateTimeSpan& span, const COleDateTimeSpan& delta)
{
    // The tolerance keeps 1 day / 20 minutes at 72, not 71.999...
    return static_cast<long long>(span.GetTotalDays() / delta.GetTotalDays() + 1e-9);
}

}  // namespace

// Order matters: spans ascend, and within one span the fuller labels come first, so the first fit
// is the finest scale with its most detailed label. Months are entered as 28 days and years as
// 365, their shortest lengths, so a label that fits there fits every month or year.
const CDARAGanttScale* DARAGanttScales()
{
    static const CDARAGanttScale scales[DARA_GANTT_SCALE_COUNT] = {
        {kMinutes(15), 16, L"", 3}, {kMinutes(15), 16, L"", 2}, {kMinutes(30), 16, L"", 3},
        {kMinutes(30), 16, L"", 2}, {kHours(1), 10, L"", 3},    {kHours(1), 10, L"", 1},
        {kHours(2), 10, L"", 3},    {kHours(2), 10, L"", 1},    {kHours(4), 10, L"", 3},
        {kHours(4), 10, L"", 1},    {kDays(1), 5, L"Long", 0},  {kDays(1), 5, L"Short", 0},
        {kDays(1), 5, L"d MMM", 0}, {kDays(1), 5, L"dd", 0},    {kDays(28), 3, L"MMMM yyyy", 0},
        {kDays(28), 3, L"MMMM", 0}, {kDays(28), 3, L"MMM", 0},  {kDays(28), 3, L"MM", 0},
        {kDays(365), 1, L"yyyy", 0},
    };
    return scales;
}

// An index outside the table gives a zero span, which DARAGanttTimeToClient answers with -1 and
// DARAGanttChooseScales with FALSE.
COleDateTimeSpan DARAGanttZoomStep(int index)
{
    static const int seconds[DARA_GANTT_ZOOM_STEP_COUNT] = {
        30, 45, 120, 240, 480, 720, 900, 1200, 1800, 2400, 3600, 5400, 7200, 10800, 14400, 21600, 28800, 43200,
    };
    if (index < 0 || index >= DARA_GANTT_ZOOM_STEP_COUNT)
        return COleDateTimeSpan();
    return COleDateTimeSpan(0, 0, 0, seconds[index]);
}

int DARAGanttTimeToClient(const COleDateTime& t, const COleDateTime& leftMost, const COleDateTimeSpan& delta, int left)
{
    if (!(delta.GetTotalDays() > 0))
        return -1;
    // Adding a half before truncating rounds times from leftMost onwards to the nearest pixel. At
    // 20 minutes per pixel and left 100, a time one day later gives 72.5, cut to 72, so x is 172.
    const double pixels = (t - leftMost).GetTotalDays() / delta.GetTotalDays() + 0.5;
    // Far-off times are pinned rather than overflowing the conversion.
    if (!(std::fabs(pixels) < 1e9))
        return pixels > 0 ? left + 1000000000 : left - 1000000000;
    return left + static_cast<int>(pixels);
}

// The inverse mapping, without rounding to any unit: at 20 minutes per pixel and left 100, x 172
// is 72 steps, exactly one day after leftMost. An x before left gives an earlier time.
COleDateTime DARAGanttClientToTime(int x, const COleDateTime& leftMost, const COleDateTimeSpan& delta, int left)
{
    return leftMost + COleDateTimeSpan(delta.GetTotalDays() * (x - left));
}

// A time of the day of midnight, minutes after it. Built from the calendar
// fields, never by adding fractions of a day: a period's end must be exactly
// the next period's start, or a walk of periods would find the same one again.
static COleDateTime At(const COleDateTime& midnight, int minutes)
{
    // Hour 24 is not a valid clock time, so the end of a day's last period becomes the next
    // midnight.
    if (minutes >= 24 * 60)
        return midnight + COleDateTimeSpan(1, 0, 0, 0);
    return COleDateTime(midnight.GetYear(), midnight.GetMonth(), midnight.GetDay(), minutes / 60, minutes % 60, 0);
}

// Only the size class of the span counts, not its exact length: 29 days or more select a year, 8
// to 28 a month, 2 to 7 a week, one day or more than 4 hours a day. The period includes start, and
// end is the start of the next one, so a caller can step on by passing end back in.
void DARAGanttGetTimePeriod(const COleDateTime& t, const COleDateTimeSpan& span, COleDateTime& start, COleDateTime& end)
{
    const long long secs = Seconds(span);
    const long long d = secs / 86400;
    const long long h = (secs % 86400) / 3600;
    const int year = t.GetYear(), month = t.GetMonth();
    const COleDateTime midnight(year, month, t.GetDay(), 0, 0, 0);
    int first = 0, length = 0;  // minutes after midnight, for periods within a day
    if (d >= 29) {
        start = COleDateTime(year, 1, 1, 0, 0, 0);
        end = COleDateTime(year + 1, 1, 1, 0, 0, 0);
        return;
    }
    // The table's 28-day month entries land here, while its 365-day entry takes the year branch
    // above.
    if (d >= 8) {
        start = COleDateTime(year, month, 1, 0, 0, 0);
        end = month == 12 ? COleDateTime(year + 1, 1, 1, 0, 0, 0) : COleDateTime(year, month + 1, 1, 0, 0, 0);
        return;
    }
    if (d >= 2) {
        // GetDayOfWeek counts from 1 for Sunday, so a Wednesday (4) goes back 3 days.
        start = midnight - kDays(t.GetDayOfWeek() - 1);
        end = start + kDays(7);
        return;
    }
    if (d == 1 || h > 4) {
        first = 0;
        length = 24 * 60;
    } else if (h >= 2) {
        // Integer division finds the block: 14:30 gives 14 / 4 = 3, so 720 minutes, and the period
        // is 12:00 to 16:00.
        first = t.GetHour() / 4 * 240;
        length = 240;
    } else if (h == 1) {
        first = t.GetHour() * 60;
        length = 60;
    } else {
        // 10:50 gives 600 + 45 = 645 minutes, so the period is 10:45 to 11:00.
        first = t.GetHour() * 60 + t.GetMinute() / 15 * 15;
        length = 15;
    }
    start = At(midnight, first);
    end = At(midnight, first + length);
}

// Names a cell length by whole days, then hours, then minutes. Lengths without a unit of their own
// fall to the general one: 3 hours count as hours, 25 minutes as minutes, 10 days as days.
DARAGanttTimeUnit DARAGanttGetTimeUnit(const COleDateTimeSpan& span)
{
    const long long s = Seconds(span);
    const long long d = s / 86400;
    if (d >= 365)
        return DARA_GANTT_UNIT_YEAR;
    // Integer division accepts 87 to 115 days as a quarter, which covers its varying length: 90 /
    // 29 and 92 / 29 are both 3. At 120 days the result is 4, and the span counts as months.
    if (d / 29 == 3)
        return DARA_GANTT_UNIT_QUARTER;
    if (d >= 29)
        return DARA_GANTT_UNIT_MONTH;
    if (d == 7)
        return DARA_GANTT_UNIT_WEEK;
    if (d >= 1)
        return DARA_GANTT_UNIT_DAY;
    switch (s / 3600) {
    case 12: return DARA_GANTT_UNIT_TWELVE_HOURS;
    case 6: return DARA_GANTT_UNIT_SIX_HOURS;
    case 4: return DARA_GANTT_UNIT_FOUR_HOURS;
    case 2: return DARA_GANTT_UNIT_TWO_HOURS;
    default: break;
    }
    if (s >= 3600)
        return DARA_GANTT_UNIT_HOUR;
    switch (s / 60) {
    case 30: return DARA_GANTT_UNIT_THIRTY_MINUTES;
    case 20: return DARA_GANTT_UNIT_TWENTY_MINUTES;
    case 15: return DARA_GANTT_UNIT_FIFTEEN_MINUTES;
    case 10: return DARA_GANTT_UNIT_TEN_MINUTES;
    case 5: return DARA_GANTT_UNIT_FIVE_MINUTES;
    default: break;
    }
    if (s / 60 >= 1)
        return DARA_GANTT_UNIT_MINUTE;
    return s == 30 ? DARA_GANTT_UNIT_THIRTY_SECONDS : DARA_GANTT_UNIT_SECOND;
}

// Gives an empty string for format 0, for a time that has no system time, and when the system call
// fails. Format values other than 0, 1 and 2 give hours and minutes.
CString DARAGanttFormatTime(const COleDateTime& t, int timeFormat)
{
    SYSTEMTIME st{};
    if (timeFormat == 0 || !t.GetAsSystemTime(st))
        return CString();
    wchar_t buffer[256] = {};
    int written = 0;
    if (timeFormat == 1)
        written = ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOMINUTESORSECONDS, &st, nullptr, buffer, 256);
    else if (timeFormat == 2)
        written = ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, L"mm", buffer, 256);
    else
        written = ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, buffer, 256);
    return written > 0 ? CString(buffer) : CString();
}

CString DARAGanttFormatDate(const COleDateTime& t, const CString& picture)
{
    SYSTEMTIME st{};
    if (picture.IsEmpty() || !t.GetAsSystemTime(st))
        return CString();
    wchar_t buffer[256] = {};
    int written = 0;
    // Long and Short, in any letter case, are names for the user's own date formats and not
    // pictures. They go in as flags with a null picture, since the call does not accept both
    // together.
    if (picture.CompareNoCase(L"Long") == 0)
        written = ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, buffer, 256);
    else if (picture.CompareNoCase(L"Short") == 0)
        written = ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, 256);
    else
        written = ::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, buffer, 256);
    return written > 0 ? CString(buffer) : CString();
}

int DARAGanttSampleLabelLength(const CDARAGanttScale& scale)
{
    // Day, month, hour and minute all have two digits at this moment, so numeric labels are
    // measured at their full width.
    const COleDateTime sample(1980, 11, 30, 23, 59, 59);
    return (DARAGanttFormatTime(sample, scale.nTimeFormat) + DARAGanttFormatDate(sample, scale.pszFormat)).GetLength();
}

// Copies only the span and the formats, so visibility, height and alignment stay as the caller set
// them.
static void CopyScale(const CDARAGanttScale& scale, CDARAGanttHeaderRow& row)
{
    row.span = scale.span;
    row.strFormat = scale.pszFormat;
    row.nTimeFormat = scale.nTimeFormat;
}

// The lower row gets the finest scale whose label fits its cell; the upper row then gets a coarser
// unit, and the grid spans follow from the width of a day. Only the rows' scales are changed.
BOOL DARAGanttChooseScales(const COleDateTimeSpan& delta, const CDARAGanttScaleMetrics& metrics,
                           const DARAGanttLabelLength& labelLength, CDARAGanttScaleChoice& choice)
{
    if (!(delta.GetTotalDays() > 0))
        return FALSE;
    const CDARAGanttScale* scales = DARAGanttScales();
    auto fits = [&](const CDARAGanttScale& s, int length, int charWidth) {
        // At 20 minutes per pixel a day is 72 pixels wide. With 7-pixel characters and no
        // overhang, a 10-character label needs 73 and fails, while a 2-character one needs 17 and
        // fits.
        return Pixels(s.span, delta) >= static_cast<long long>(length) * charWidth + metrics.nOverhang + 3;
    };

    int chosen = DARA_GANTT_SCALE_COUNT - 1;
    CopyScale(scales[chosen], choice.lower);
    for (int i = 0; i < DARA_GANTT_SCALE_COUNT; ++i) {
        const int length = labelLength(scales[i]);
        // An entry without a label cannot be shown and is passed over.
        if (length <= 0)
            continue;
        CopyScale(scales[i], choice.lower);
        if (fits(scales[i], length, metrics.nLowerCharWidth)) {
            chosen = i;
            break;
        }
    }
    // Without a fitting entry the lower row keeps the last one.
    if (chosen == DARA_GANTT_SCALE_COUNT - 1)
        CopyScale(scales[chosen], choice.lower);

    // Starts as a copy of the lower scale, which stands when nothing coarser follows, as with
    // years below.
    CopyScale(scales[chosen], choice.upper);
    for (int i = chosen + 1; i < DARA_GANTT_SCALE_COUNT; ++i) {
        // The same unit in both rows would repeat itself, so below days the search begins at
        // months. If no label fits, the coarsest one tried remains.
        if (scales[i].nUnit == scales[chosen].nUnit)
            continue;
        const int length = labelLength(scales[i]);
        if (length <= 0)
            continue;
        CopyScale(scales[i], choice.upper);
        if (fits(scales[i], length, metrics.nUpperCharWidth))
            break;
    }

    choice.spanMinor = choice.lower.span;
    // The major span depends on the pixels per day: 4 minutes per pixel give 360 and hourly lines,
    // 2 hours give 12 and daily ones, 3 hours give 8 and weekly ones.
    const long long perDay = Pixels(kDays(1), delta);
    if (perDay >= 241) {
        choice.spanMajor = kHours(1);
    } else if (perDay >= 9) {
        choice.spanMajor = kDays(1);
    } else if (perDay >= 4) {
        choice.spanMajor = kDays(7);
    } else {
        choice.spanMajor = kDays(28);
        choice.spanMinor = kDays(365);
    }
    // Equal spans would make the two sets of lines coincide, so the major one moves up to the
    // upper row's span.
    if (choice.spanMajor == choice.spanMinor)
        choice.spanMajor = choice.upper.span;
    // The cases above can leave the pair reversed: below 4 pixels per day it is 28 and 365 days,
    // and the swap makes the year major and the month minor.
    if (choice.spanMajor < choice.spanMinor) {
        const COleDateTimeSpan swap = choice.spanMajor;
        choice.spanMajor = choice.spanMinor;
        choice.spanMinor = swap;
    }
    return TRUE;
}

// MulDiv rounds and keeps a 64-bit product, so tall charts do not overflow. Offset 300 of 1200
// pixels with range 100 gives position 25, and the function below turns 25 back into 300.
int DARAGanttScrollBarPos(int pos, int range, int totalHeight)
{
    if (totalHeight <= 0)
        return 0;
    return ::MulDiv(pos, range, totalHeight);
}

int DARAGanttScrollPixelPos(int value, int range, int totalHeight)
{
    if (range <= 0)
        return 0;
    return ::MulDiv(value, totalHeight, range);
}

double DARAGanttHorzScrollScale(const COleDateTime& min, const COleDateTime& max)
{
    // A chart of 64 days gets 256 scroll units per day. The fallback of 1.0 avoids dividing by
    // zero.
    const double days = (max - min).GetTotalDays();
    return days > 0 ? 16384.0 / days : 1.0;
}
