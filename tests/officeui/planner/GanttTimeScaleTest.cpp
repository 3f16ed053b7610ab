// The Gantt chart's time axis: pixels of times, periods, units, the scale
// choice at fixed zooms and the scroll bar arithmetic.
#include "officeui/planner/DARAGanttTimeScale.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the time axis arithmetic against values worked out by hand: times to pixels and back, the
// period around a time, the choice of header rows and grid spacing, label texts and scroll bar
// positions. A zoom is given throughout as the time one pixel stands for, so a larger span means a
// coarser view. The choice of scales takes a function that measures labels, and FixedLength fills
// that place to keep results independent of the locale. The last test joins periods end to end,
// the way headers and grid lines use them.
COleDateTimeSpan Minutes(int m) { return COleDateTimeSpan(0, 0, m, 0); }
COleDateTimeSpan Hours(int h) { return COleDateTimeSpan(0, h, 0, 0); }
COleDateTimeSpan Days(int d) { return COleDateTimeSpan(d, 0, 0, 0); }

// Label lengths that do not depend on the locale: the picture's length, plus
// 5 for hours and minutes and 2 for hours or minutes alone.
int FixedLength(const CDARAGanttScale& s)
{
    // For example, "MMMM yyyy" without a time measures 9, and an empty picture with time format 2
    // measures 2.
    const int time = s.nTimeFormat == 3 ? 5 : s.nTimeFormat ? 2 : 0;
    return static_cast<int>(wcslen(s.pszFormat)) + time;
}

const CDARAGanttScaleMetrics kMetrics{7, 10, 0};

}  // namespace

TEST(GanttTimeScale, TimesAndPixels)
{
    const COleDateTime left = D(2024, 5, 6);
    const COleDateTimeSpan delta = Minutes(20);
    // The expected pixel is the distance divided by delta, plus 0.5, cut toward zero, plus the
    // origin 10. Nine minutes give 0.45 + 0.5, cut to 0, so 10; 40 minutes before the left edge
    // give -2 + 0.5, cut to -1, so 9.
    const struct { COleDateTime t; int x; } cases[] = {
        {D(2024, 5, 6), 10},
        {D(2024, 5, 7), 82},  // a day is 72 pixels
        {D(2024, 5, 6, 0, 9), 10},
        {D(2024, 5, 6, 0, 10), 11},  // half a pixel rounds up
        {D(2024, 5, 5, 23, 40), 10},  // toward zero: -1 + 0.5 truncates to 0
        {D(2024, 5, 5, 23, 20), 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DARAGanttTimeToClient(c.t, left, delta, 10), c.x) << c.t.Format(L"%Y-%m-%d %H:%M");
    // The way back: 72 pixels past the origin at 20 minutes each are 1440 minutes, one day.
    EXPECT_EQ(DARAGanttClientToTime(82, left, delta, 10), D(2024, 5, 7));
    // A zero or negative zoom cannot be divided by meaningfully and yields -1.
    EXPECT_EQ(DARAGanttTimeToClient(D(2024, 5, 7), left, COleDateTimeSpan(), 10), -1);
    EXPECT_EQ(DARAGanttTimeToClient(D(2024, 5, 7), left, -delta, 10), -1);
    // Centuries away at the finest zoom: pinned, not overflowed.
    EXPECT_GT(DARAGanttTimeToClient(D(9000, 1, 1), left, COleDateTimeSpan(0, 0, 0, 1), 10), 1000000);
}

TEST(GanttTimeScale, Periods)
{
    // The span picks a period, which need not have the same length: 29 days give a whole year, 5
    // hours a day, 2 hours a block of four hours and 30 minutes a quarter of an hour. The end is
    // exclusive and equals the next period's start, so December ends on 1 January and 13:59 ends
    // at 14:00.
    const struct {
        COleDateTime t;
        COleDateTimeSpan span;
        COleDateTime start, end;
    } cases[] = {
        {D(2024, 5, 8, 13, 20), Days(365), D(2024, 1, 1), D(2025, 1, 1)},
        {D(2024, 5, 8, 13, 20), Days(29), D(2024, 1, 1), D(2025, 1, 1)},
        {D(2024, 12, 8, 13, 20), Days(28), D(2024, 12, 1), D(2025, 1, 1)},
        {D(2024, 5, 8, 13, 20), Days(7), D(2024, 5, 5), D(2024, 5, 12)},  // from Sunday
        {D(2024, 5, 5, 13, 20), Days(2), D(2024, 5, 5), D(2024, 5, 12)},
        {D(2024, 5, 8, 13, 20), Days(1), D(2024, 5, 8), D(2024, 5, 9)},
        {D(2024, 5, 8, 13, 20), Hours(5), D(2024, 5, 8), D(2024, 5, 9)},
        {D(2024, 5, 8, 13, 20), Hours(2), D(2024, 5, 8, 12), D(2024, 5, 8, 16)},
        {D(2024, 5, 8, 13, 20), Hours(4), D(2024, 5, 8, 12), D(2024, 5, 8, 16)},
        {D(2024, 5, 8, 13, 20), Hours(1), D(2024, 5, 8, 13), D(2024, 5, 8, 14)},
        {D(2024, 5, 8, 13, 20), Minutes(30), D(2024, 5, 8, 13, 15), D(2024, 5, 8, 13, 30)},
        {D(2024, 5, 8, 13, 59), Minutes(15), D(2024, 5, 8, 13, 45), D(2024, 5, 8, 14)},
    };
    for (const auto& c : cases) {
        COleDateTime start, end;
        DARAGanttGetTimePeriod(c.t, c.span, start, end);
        EXPECT_EQ(start, c.start) << c.span.GetTotalDays();
        EXPECT_EQ(end, c.end) << c.span.GetTotalDays();
    }
}

TEST(GanttTimeScale, Units)
{
    // Named steps need an exact match; other lengths drop to a plain unit, so 3 hours give HOUR, 7
    // minutes MINUTE and 45 seconds SECOND. 28 days count as DAY, although 7 are WEEK and 31 are
    // MONTH. An empty span ends at SECOND.
    const struct { COleDateTimeSpan span; DARAGanttTimeUnit unit; } cases[] = {
        {Days(365), DARA_GANTT_UNIT_YEAR},       {Days(90), DARA_GANTT_UNIT_QUARTER},
        {Days(31), DARA_GANTT_UNIT_MONTH},       {Days(28), DARA_GANTT_UNIT_DAY},
        {Days(7), DARA_GANTT_UNIT_WEEK},         {Days(1), DARA_GANTT_UNIT_DAY},
        {Hours(12), DARA_GANTT_UNIT_TWELVE_HOURS}, {Hours(6), DARA_GANTT_UNIT_SIX_HOURS},
        {Hours(4), DARA_GANTT_UNIT_FOUR_HOURS},  {Hours(2), DARA_GANTT_UNIT_TWO_HOURS},
        {Hours(3), DARA_GANTT_UNIT_HOUR},        {Hours(1), DARA_GANTT_UNIT_HOUR},
        {Minutes(30), DARA_GANTT_UNIT_THIRTY_MINUTES}, {Minutes(15), DARA_GANTT_UNIT_FIFTEEN_MINUTES},
        {Minutes(5), DARA_GANTT_UNIT_FIVE_MINUTES}, {Minutes(7), DARA_GANTT_UNIT_MINUTE},
        {COleDateTimeSpan(0, 0, 0, 30), DARA_GANTT_UNIT_THIRTY_SECONDS},
        {COleDateTimeSpan(0, 0, 0, 45), DARA_GANTT_UNIT_SECOND},
        {COleDateTimeSpan(), DARA_GANTT_UNIT_SECOND},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DARAGanttGetTimeUnit(c.span), c.unit) << c.span.GetTotalSeconds();
}

TEST(GanttTimeScale, ScalesAtFixedZooms)
{
    // At 30 seconds a pixel a quarter of an hour is 30 pixels and an hour 120. At 12 hours a pixel
    // 28 days are 56 pixels. At 4 hours 48 minutes a pixel a day is 5 pixels, a week 35 and 28
    // days 140.
    const struct {
        COleDateTimeSpan delta;
        COleDateTimeSpan lower;
        const wchar_t* lowerFormat;
        int lowerTime;
        COleDateTimeSpan upper;
        const wchar_t* upperFormat;
        COleDateTimeSpan major, minor;
    } cases[] = {
        // 72 pixels a day: the provisional major (a day) equals the minor,
        // so the dotted grid takes the upper row's span.
        {Minutes(20), Days(1), L"Long", 0, Days(28), L"MMMM yyyy", Days(28), Days(1)},
        // Two pixels a day: major and minor exchanged.
        {Hours(12), Days(28), L"MMMM", 0, Days(365), L"yyyy", Days(365), Days(28)},
        {COleDateTimeSpan(0, 0, 0, 30), Minutes(15), L"", 2, Hours(1), L"", Hours(1), Minutes(15)},
        // Five pixels a day: weeks of dotted lines.
        {COleDateTimeSpan(0, 4, 48, 0), Days(28), L"MMMM yyyy", 0, Days(365), L"yyyy", Days(28), Days(7)},
    };
    for (const auto& c : cases) {
        CDARAGanttScaleChoice choice;
        ASSERT_TRUE(DARAGanttChooseScales(c.delta, kMetrics, FixedLength, choice));
        EXPECT_EQ(choice.lower.span, c.lower) << c.delta.GetTotalMinutes();
        EXPECT_STREQ(choice.lower.strFormat, c.lowerFormat) << c.delta.GetTotalMinutes();
        EXPECT_EQ(choice.lower.nTimeFormat, c.lowerTime) << c.delta.GetTotalMinutes();
        EXPECT_EQ(choice.upper.span, c.upper) << c.delta.GetTotalMinutes();
        EXPECT_STREQ(choice.upper.strFormat, c.upperFormat) << c.delta.GetTotalMinutes();
        EXPECT_EQ(choice.spanMajor, c.major) << c.delta.GetTotalMinutes();
        EXPECT_EQ(choice.spanMinor, c.minor) << c.delta.GetTotalMinutes();
    }
}

TEST(GanttTimeScale, NothingFitsOrNoZoom)
{
    CDARAGanttScaleChoice choice;
    // A marker that shows whether a refused call leaves the caller's choice untouched.
    choice.lower.strFormat = L"kept";
    EXPECT_FALSE(DARAGanttChooseScales(COleDateTimeSpan(), kMetrics, FixedLength, choice));
    EXPECT_FALSE(DARAGanttChooseScales(-Minutes(5), kMetrics, FixedLength, choice));
    EXPECT_EQ(choice.lower.strFormat, L"kept");
    // A label too wide for any cell: both rows end at years.
    const CDARAGanttScaleMetrics wide{100000, 100000, 0};
    ASSERT_TRUE(DARAGanttChooseScales(Minutes(20), wide, FixedLength, choice));
    EXPECT_EQ(choice.lower.span, Days(365));
    EXPECT_EQ(choice.upper.span, Days(365));
}

TEST(GanttTimeScale, SampleLabelsAndFormats)
{
    // The indices below depend on the order of the scale table; inserting a scale shifts them.
    const CDARAGanttScale* scales = DARAGanttScales();
    EXPECT_EQ(DARAGanttSampleLabelLength(scales[18]), 4);  // "1980"
    EXPECT_EQ(DARAGanttSampleLabelLength(scales[13]), 2);  // "30"
    EXPECT_EQ(DARAGanttSampleLabelLength(scales[1]), 2);   // "59"
    EXPECT_EQ(DARAGanttFormatDate(D(2024, 3, 7), L"dd MM yyyy"), L"07 03 2024");
    EXPECT_EQ(DARAGanttFormatTime(D(2024, 3, 7, 9, 5), 2), L"05");
    EXPECT_TRUE(DARAGanttFormatTime(D(2024, 3, 7, 9, 5), 0).IsEmpty());
    // The long date's text depends on the locale, so only its presence is checked.
    EXPECT_FALSE(DARAGanttFormatDate(D(2024, 3, 7), L"long").IsEmpty());
    // Steps 0 and 17 are two of the zooms tried in ScalesAtFixedZooms.
    EXPECT_EQ(DARAGanttZoomStep(0), COleDateTimeSpan(0, 0, 0, 30));
    EXPECT_EQ(DARAGanttZoomStep(17), Hours(12));
}

TEST(GanttTimeScale, ScrollArithmeticNeverDividesByZero)
{
    // The bar position is pos * range / total: 30 * 300 / 600 = 15. In the second row the product
    // exceeds 32 bits, and the exact half, 1073741823.5, rounds up to 0x40000000.
    const struct { int pos, range, total, bar; } cases[] = {
        {50, 0x7FFFFFFF, 0, 0},               // no rows
        {100, 0x7FFFFFFF, 200, 0x40000000},  // no overflow at the full range
        {30, 300, 600, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DARAGanttScrollBarPos(c.pos, c.range, c.total), c.bar) << c.total;
    EXPECT_EQ(DARAGanttScrollPixelPos(10, 0, 500), 0);
    // The reverse calculation, 15 * 600 / 300 = 30; a range of zero gives 0 instead of a division.
    EXPECT_EQ(DARAGanttScrollPixelPos(15, 300, 600), 30);
    // An empty or reversed time range falls back to a scale of 1.0.
    EXPECT_EQ(DARAGanttHorzScrollScale(D(2024, 1, 1), D(2024, 1, 1)), 1.0);
    EXPECT_EQ(DARAGanttHorzScrollScale(D(2024, 1, 2), D(2024, 1, 1)), 1.0);
    EXPECT_EQ(DARAGanttHorzScrollScale(D(2024, 1, 1), D(2024, 1, 3)), 8192.0);
}

// Headers and grid lines walk from one period's end to the next: every step
// must advance, and a day must hold exactly its cells.
TEST(GanttTimeScale, PeriodWalksAdvance)
{
    // Two hours give 6 cells and not 12, because that span is drawn in blocks of four hours.
    const struct { COleDateTimeSpan span; int cells; } cases[] = {
        {Minutes(15), 96}, {Hours(1), 24}, {Hours(2), 6}, {Days(1), 1},
    };
    for (const auto& c : cases) {
        COleDateTime t = D(2024, 3, 30), start, end;
        int cells = 0;
        // The limit of 1000 ends the loop with a failure if a period's end ever fails to move past
        // its start.
        while (t < D(2024, 3, 31) && cells < 1000) {
            DARAGanttGetTimePeriod(t, c.span, start, end);
            // Each end must be exactly the start of the next period; a gap or overlap between the
            // two would stop the test here.
            ASSERT_EQ(start, t) << c.cells;
            t = end;
            ++cells;
        }
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(t, D(2024, 3, 31));
    }
}
