/*
 * Exercises COleDateTime as a day count, m_dt, paired with a status. Fields are turned into dates
 * and back, impossible fields give the invalid status, and dates before day zero are ordered and
 * subtracted by time rather than by raw number. Text and VARIANT input ends in the same status, so
 * a failed parse is checked through GetStatus as well as through its return value.
 */
#include "classlib/OleDateTime.h"

#include <gtest/gtest.h>

TEST(COleDateTime, CalendarFieldsMapToAutomationDates)
{
    // The day part counts from 30 December 1899, and the fraction is the time of day even when the
    // number is negative: -1.25 is one day earlier at 6:00, not two days earlier at 18:00.
    struct Case {
        int y, mo, d, h, mi, s;
        double date;
    } cases[] = {
        { 1899, 12, 30, 0, 0, 0, 0.0 },     { 1899, 12, 31, 12, 0, 0, 1.5 },  { 1899, 12, 29, 6, 0, 0, -1.25 },
        { 1900, 1, 1, 0, 0, 0, 2.0 },       { 2009, 3, 1, 0, 0, 0, 39873.0 }, { 2000, 2, 29, 18, 0, 0, 36585.75 },
        { 100, 1, 1, 0, 0, 0, -657434.0 },  { 9999, 12, 31, 0, 0, 0, 2958465.0 },
    };
    for (const Case& c : cases) {
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(COleDateTime::valid, t.GetStatus()) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_DOUBLE_EQ(c.date, t.m_dt) << c.y << "-" << c.mo << "-" << c.d;
        COleDateTime back(c.date);
        EXPECT_EQ(c.y, back.GetYear());
        EXPECT_EQ(c.mo, back.GetMonth());
        EXPECT_EQ(c.d, back.GetDay());
        EXPECT_EQ(c.h, back.GetHour());
        EXPECT_EQ(c.mi, back.GetMinute());
        EXPECT_EQ(c.s, back.GetSecond());
    }
}

TEST(COleDateTime, OutOfRangeFieldsGiveInvalid)
{
    // The cases include values just outside the limits: years 99 and 10000, hour 24, day 0, and 29
    // February in 1900, which was not a leap year.
    struct Case {
        int y, mo, d, h, mi, s;
    } cases[] = {
        { 2009, 2, 29, 0, 0, 0 }, { 1900, 2, 29, 0, 0, 0 }, { 2009, 13, 1, 0, 0, 0 }, { 2009, 4, 31, 0, 0, 0 },
        { 99, 1, 1, 0, 0, 0 },    { 10000, 1, 1, 0, 0, 0 }, { 2009, 1, 1, 24, 0, 0 }, { 2009, 1, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(COleDateTime::invalid, t.GetStatus()) << c.y << "-" << c.mo << "-" << c.d << " " << c.h;
        EXPECT_EQ(-1, t.GetYear());
    }
    EXPECT_EQ(COleDateTime::valid, COleDateTime(2008, 2, 29, 23, 59, 59).GetStatus());
}

TEST(COleDateTime, OrderIsChronologicalAlsoBefore1900)
{
    COleDateTime morning(1899, 12, 29, 6, 0, 0);  // -1.25
    COleDateTime noon(1899, 12, 29, 12, 0, 0);    // -1.5
    EXPECT_TRUE(morning < noon);
    EXPECT_TRUE(noon > morning);
    // The raw numbers would give -1.5 - (-1.25) = -0.25; the difference is taken on the time line,
    // so six hours come out positive.
    EXPECT_DOUBLE_EQ(0.25, (noon - morning).GetTotalDays());
    EXPECT_TRUE(morning + COleDateTimeSpan(0, 6, 0, 0) == noon);

    COleDateTime a(2009, 3, 10, 14, 0, 0);
    COleDateTime weekBefore = a - COleDateTimeSpan(7, 0, 0, 0);
    EXPECT_EQ(3, weekBefore.GetDay());
    EXPECT_EQ(14, weekBefore.GetHour());
    EXPECT_TRUE(weekBefore <= a);
    EXPECT_FALSE(a <= weekBefore);

    // Equality also compares the status.
    COleDateTime invalid(2009, 2, 30, 0, 0, 0);
    COleDateTime zero(0.0);
    EXPECT_DOUBLE_EQ(zero.m_dt, invalid.m_dt);
    EXPECT_FALSE(zero == invalid);
}

TEST(COleDateTime, FormatsAndParses)
{
    COleDateTime t(2009, 3, 1, 7, 5, 9);
    EXPECT_EQ(CString(L"2009-03-01 07:05:09"), t.Format(L"%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ(CString(L"3/1/09 7 AM"), t.Format(L"%#m/%#d/%y %#I %p"));
    EXPECT_EQ(CString(L"Sunday, March 1 (060)"), t.Format(L"%A, %B %#d (%j)"));
    EXPECT_EQ(1, t.GetDayOfWeek());
    EXPECT_EQ(60, t.GetDayOfYear());
    EXPECT_EQ(CString(L"Invalid DateTime"), COleDateTime(2009, 2, 30, 0, 0, 0).Format(L"%Y"));

    // The platform's own text reads back as the same date.
    CString text = t.Format();
    ASSERT_FALSE(text.IsEmpty());
    COleDateTime parsed;
    ASSERT_TRUE(parsed.ParseDateTime(text));
    EXPECT_TRUE(parsed == t);
    EXPECT_FALSE(parsed.ParseDateTime(L"not a date"));
    EXPECT_EQ(COleDateTime::invalid, parsed.GetStatus());

    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"nonsense");
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(v).GetStatus());
    // Frees the BSTR before the variant is reused for a number.
    VariantClear(&v);
    v.vt = VT_R8;
    // The half day after 1 March 2009 began is noon.
    v.dblVal = 39873.5;
    EXPECT_EQ(12, COleDateTime(v).GetHour());
}
