// Seconds-based times (the tests run with the time zone pinned to UTC).
#include "classlib/CTime.h"

#include <gtest/gtest.h>

TEST(CTime, LocalFieldsMapToSecondsSince1970)
{
    CTime t(2026, 12, 12, 13, 5, 9);
    EXPECT_EQ(1797080709, t.GetTime());
    EXPECT_EQ(2026, t.GetYear());
    EXPECT_EQ(12, t.GetMonth());
    EXPECT_EQ(12, t.GetDay());
    EXPECT_EQ(13, t.GetHour());
    EXPECT_EQ(5, t.GetMinute());
    EXPECT_EQ(9, t.GetSecond());
    // GetDayOfWeek counts Sunday as 1, so a Saturday is 7. SYSTEMTIME counts Sunday as 0, which is
    // why the same day is 6 below.
    EXPECT_EQ(7, t.GetDayOfWeek()) << "a Saturday";
    SYSTEMTIME st{};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(6, st.wDayOfWeek);
    EXPECT_EQ(t, CTime(st));

    // File times count 100 ns steps from 1601.
    FILETIME ft;
    ULARGE_INTEGER v;
    // The distance from 1601 to 1970, then the seconds as 100 ns steps, then 9999999, one step
    // short of a further second. Rounding up would give a time one second later and fail the
    // comparison.
    v.QuadPart = 116444736000000000ULL + 1797080709ULL * 10000000ULL + 9999999ULL;
    ft.dwLowDateTime = v.LowPart;
    ft.dwHighDateTime = v.HighPart;
    EXPECT_EQ(t, CTime(ft)) << "fractions of a second are dropped";

    CTime now = CTime::GetCurrentTime();
    EXPECT_GT(now.GetTime(), CTime(2020, 1, 1, 0, 0, 0).GetTime());
}

TEST(CTime, FormatsAndSpans)
{
    CTime t(2026, 12, 12, 13, 5, 9);
    EXPECT_EQ(CString(L"12/12/26 13:05:09"), t.Format(L"%c"));
    EXPECT_EQ(CString(L"12/12/2026 Saturday"), t.Format(L"%m/%d/%Y %A"));
    EXPECT_EQ(CString(L"01:05 PM"), t.FormatGmt(L"%I:%M %p"));

    // 86400 + 7200 + 180 + 4 = 93784 seconds. GetHours gives what is left after whole days (2),
    // GetTotalHours includes the days (24 + 2 = 26).
    CTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(93784, span.GetTotalSeconds());
    EXPECT_EQ(1, span.GetDays());
    EXPECT_EQ(2, span.GetHours());
    EXPECT_EQ(26, span.GetTotalHours());
    EXPECT_EQ(CString(L"1 days 02:03:04 %"), span.Format(L"%D days %H:%M:%S %%"));
    CTime later = t + span;
    EXPECT_EQ(CString(L"12/13/26 15:08:13"), later.Format(L"%c"));
    EXPECT_EQ(span, later - t);
    EXPECT_TRUE(t < later);
    later -= CTimeSpan(0, 2, 3, 4);
    EXPECT_EQ(CTimeSpan(1, 0, 0, 0), later - t);
}
