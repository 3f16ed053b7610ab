// Date helpers, the order of appointments and the sort, as tables.
#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

TEST(PlannerHelpers, TimeStepTable)
{
    // The step is an index, not a number of minutes. Each length in the table divides an hour
    // evenly, so rows of any step meet again at the full hour: step 3 gives 15 minutes, four rows
    // to the hour.
    const int expected[] = {60, 30, 20, 15, 10, 6, 5, 4, 3, 2, 1};
    for (int step = 0; step < 11; ++step)
        EXPECT_EQ(expected[step], GetTimeDeltaInMinutes(step)) << step;
    // An index just outside 0 to 10, on either side, falls back to the whole hour, the same result
    // as step 0.
    EXPECT_EQ(60, GetTimeDeltaInMinutes(11));
    EXPECT_EQ(60, GetTimeDeltaInMinutes(-1));
}

TEST(PlannerHelpers, FirstDayOfWeekDate)
{
    // Here firstDay counts from 1 for Sunday, so 2 is Monday. The result goes back zero to six
    // days and keeps the time of day, as 9:30 in the first row shows. Friday 1 March 2024 with
    // weeks from Monday goes back four days, over 29 February, to the 26th.
    struct {
        COleDateTime date;
        int firstDay;
        COleDateTime expected;
    } cases[] = {
        {D(2023, 5, 14, 9, 30), 2, D(2023, 5, 8, 9, 30)},  // Sunday, weeks from Monday: six days back
        {D(2023, 5, 14), 1, D(2023, 5, 14)},              // Sunday, weeks from Sunday
        {D(2023, 5, 8), 2, D(2023, 5, 8)},                // Monday itself
        {D(2023, 5, 13), 1, D(2023, 5, 7)},               // Saturday, weeks from Sunday
        {D(2024, 3, 1), 2, D(2024, 2, 26)},               // across the leap-year February
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GetFirstDayOfWeekDate(c.date, c.firstDay)) << c.date.m_dt;
}

TEST(PlannerHelpers, FirstDayFromLocaleSetting)
{
    // A single digit from 0 to 6 maps to (value + 1) % 7, so "5" gives 6 and "6" wraps to 0. Empty
    // text, a digit out of range, a letter or a second character gives 1. Results run from 0 to 6,
    // unlike the firstDay values of the table above, where Sunday is 1.
    struct {
        const wchar_t* value;
        int expected;
    } cases[] = {{L"0", 1}, {L"6", 0}, {L"5", 6}, {L"2", 3}, {L"", 1}, {L"7", 1}, {L"x", 1}, {L"01", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, DARAFirstDayFromLocaleValue(c.value)) << c.value;
    // This reads the setting of the machine running the test, so only the range can be checked.
    const int fromLocale = GetLocaleFirstDayOfWeek();
    EXPECT_GE(fromLocale, 0);
    EXPECT_LE(fromLocale, 6);
}

TEST(PlannerHelpers, RoundHalvesUp)
{
    // Halves go toward positive infinity, not away from zero, as floor(x + 0.5) does: -2.5 becomes
    // floor(-2.0) = -2, while -2.51 becomes floor(-2.01) = -3.
    const struct {
        double x;
        int r;
    } cases[] = {{2.5, 3}, {-2.5, -2}, {2.49, 2}, {-2.51, -3}, {0.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.r, Round(c.x)) << c.x;
}

TEST(PlannerHelpers, AppointmentInDate)
{
    // The finish of a timed appointment is exclusive: ending at 0:00 on the 10th does not touch
    // the 10th, ending at 0:01 does. A zero-length one still belongs to its start day, or it would
    // appear on no day at all.
    struct {
        COleDateTime start, finish;
        BOOL allDay;
        COleDateTime day;
        BOOL expected;
    } cases[] = {
        {D(2023, 5, 8, 22), D(2023, 5, 10), FALSE, D(2023, 5, 9), TRUE},
        {D(2023, 5, 8, 22), D(2023, 5, 10), FALSE, D(2023, 5, 10), FALSE},  // ends at midnight
        {D(2023, 5, 8, 22), D(2023, 5, 10, 0, 1), FALSE, D(2023, 5, 10), TRUE},
        {D(2023, 5, 8), D(2023, 5, 8), FALSE, D(2023, 5, 8), TRUE},         // zero length at midnight
        {D(2023, 5, 8, 9), D(2023, 5, 8, 9), FALSE, D(2023, 5, 8), TRUE},
        {D(2023, 5, 8), D(2023, 5, 10), TRUE, D(2023, 5, 10), TRUE},        // all day: finish day counts
        {D(2023, 5, 8), D(2023, 5, 10), TRUE, D(2023, 5, 11), FALSE},
        {D(2023, 5, 8, 9), D(2023, 5, 8, 10), FALSE, D(2023, 5, 7), FALSE},
    };
    for (const auto& c : cases) {
        CDARAAppointment app;
        app.SetInterval(c.start, c.finish);
        app.SetAllDay(c.allDay);
        EXPECT_EQ(c.expected, IsAppointmentInDate(app, c.day)) << c.start.m_dt << " " << c.day.m_dt;
    }
}

namespace {
// The caller owns the result. The defaults give a timed appointment on resource 0, so a row names
// only what it needs to differ in.
std::unique_ptr<CDARAAppointment> Make(COleDateTime s, COleDateTime f, const wchar_t* text, UINT resource = 0,
                                       BOOL allDay = FALSE)
{
    auto app = std::make_unique<CDARAAppointment>();
    app->SetInterval(s, f);
    app->SetAllDay(allDay);
    app->SetDescription(text);
    app->SetResourceID(resource);
    return app;
}
}  // namespace

TEST(PlannerHelpers, CompareAppointmentsOrder)
{
    // With equal starts the later finish comes first. Text is compared without case, so "apple"
    // precedes "Banana", and case only breaks the tie, capitals first. The 24-hour appointment
    // goes before the short one although it starts four hours later, and an all-day one goes
    // before a timed one starting at the same midnight.
    struct {
        std::unique_ptr<CDARAAppointment> a, b;
        int expected;
    } cases[] = {
        {Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"x", 2), Make(D(2023, 5, 8, 8), D(2023, 5, 8, 9), L"x", 1), 1},
        {Make(D(2023, 5, 8, 9), D(2023, 5, 8, 11), L"x"), Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"x"), -1},
        {Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"apple"), Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"Banana"), -1},
        {Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"apple"), Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"Apple"), 1},
        {Make(D(2023, 5, 8, 12), D(2023, 5, 9, 12), L"long"), Make(D(2023, 5, 8, 8), D(2023, 5, 8, 9), L"short"), -1},
        {Make(D(2023, 5, 8), D(2023, 5, 8), L"all", 0, TRUE), Make(D(2023, 5, 8, 0), D(2023, 5, 8, 1), L"a"), -1},
        {Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"same"), Make(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"same"), 0},
    };
    // Swapping the arguments must flip the sign, since a sort relies on a consistent order. The
    // checks also pin the results to exactly -1, 0 and 1.
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, DARACompareAppointments(c.a.get(), c.b.get())) << c.a->GetDescription();
        EXPECT_EQ(-c.expected, DARACompareAppointments(c.b.get(), c.a.get())) << c.a->GetDescription();
    }
    EXPECT_EQ(0, DARACompareAppointments(cases[0].a.get(), cases[0].a.get()));
}

TEST(PlannerHelpers, SortKeepsTheOrderOnManyKeys)
{
    // The fixed seed gives the same appointments on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The sort only reorders the raw pointers in items. The objects stay in place on the heap even
    // when this vector grows, so those pointers remain valid.
    std::vector<std::unique_ptr<CDARAAppointment>> owned;
    std::vector<CDARAAppointment*> items;
    for (int i = 0; i < 2000; ++i) {
        // Only 100 different starts exist for 2000 items, so many comparisons must go on to the
        // later keys. Lengths of up to 30 hours mix in appointments that run past midnight.
        const int day = 1 + static_cast<int>(random() % 5), hour = static_cast<int>(random() % 20);
        const int length = 1 + static_cast<int>(random() % 30);
        wchar_t text[2] = {static_cast<wchar_t>(L'A' + random() % 3), 0};
        owned.push_back(Make(D(2023, 5, day, hour), D(2023, 5, day, hour) + COleDateTimeSpan(0, length, 0, 0), text,
                             static_cast<UINT>(random() % 3)));
        items.push_back(owned.back().get());
    }
    // Already sorted and reversed input too: the pivot choice must not degrade.
    for (int pass = 0; pass < 3; ++pass) {
        // Pass 0 sorts random input, pass 1 the sorted result, and pass 2 that result reversed.
        if (pass == 2)
            std::reverse(items.begin(), items.end());
        DARASortAppointments(items.data(), static_cast<INT_PTR>(items.size()));
        for (size_t i = 1; i < items.size(); ++i)
            ASSERT_LE(DARACompareAppointments(items[i - 1], items[i]), 0) << "pass " << pass << " at " << i;
    }
    DARASortAppointments(nullptr, 5);  // nothing to sort: no crash
}

TEST(PlannerHelpers, TimePictureFollowsTheFlags)
{
    // The picture depends on the locale's clock settings: compare parts
    // that do not (minutes and seconds, forced 24-hour hours).
    const CString withSeconds = DARABuildTimePicture(DARA_TIME_24H, 9);
    const CString noSeconds = DARABuildTimePicture(DARA_TIME_24H | DARA_TIME_NOSECONDS, 9);
    const CString hoursOnly = DARABuildTimePicture(DARA_TIME_24H | DARA_TIME_NOMINUTES, 9);
    EXPECT_NE(-1, withSeconds.Find(L"ss"));
    EXPECT_EQ(-1, noSeconds.Find(L"ss"));
    EXPECT_NE(-1, noSeconds.Find(L"mm"));
    EXPECT_EQ(-1, hoursOnly.Find(L"mm"));
    EXPECT_EQ(L'H', hoursOnly[hoursOnly.Find(L'H')]);
    // Only the digits are looked for, so the locale's separator does not matter.
    const CString evening = DARAFormatTime(D(2023, 5, 8, 21, 45), DARA_TIME_24H | DARA_TIME_NOSECONDS, FALSE);
    EXPECT_NE(-1, evening.Find(L"21")) << static_cast<LPCWSTR>(evening);
    EXPECT_NE(-1, evening.Find(L"45")) << static_cast<LPCWSTR>(evening);
}

TEST(PlannerHelpers, HourLabelsOfTheTimeScale)
{
    // A null minutes entry means that output is not checked. In shorter rows of the 12-hour clock,
    // am or pm replaces "00" at hours 0 and 12 and in the first visible row, so 19 gives "7" with
    // "pm" there. The 24-hour clock keeps "00" even in that row.
    struct Case {
        int hour;
        BOOL is24, hourRows, firstVisible;
        LPCWSTR label, minutes;
    } cases[] = {
        // Rows of an hour: the whole label, a one-digit hour padded.
        {0, TRUE, TRUE, FALSE, L" 0.00", nullptr},
        {13, TRUE, TRUE, FALSE, L"13.00", nullptr},
        {0, FALSE, TRUE, FALSE, L"12 am", nullptr},
        {12, FALSE, TRUE, FALSE, L"12 pm", nullptr},
        {13, FALSE, TRUE, FALSE, L" 1.00", nullptr},
        // Shorter rows: the hour beside its minutes or half of the day.
        {0, FALSE, FALSE, FALSE, L"12", L"am"},
        {12, FALSE, FALSE, FALSE, L"12", L"pm"},
        {7, FALSE, FALSE, FALSE, L"7", L"00"},
        {7, FALSE, FALSE, TRUE, L"7", L"am"},
        {19, FALSE, FALSE, TRUE, L"7", L"pm"},
        {15, TRUE, FALSE, TRUE, L"15", L"00"},
    };
    for (const Case& c : cases) {
        // The index comes from the element's address, so c has to stay a reference into cases.
        SCOPED_TRACE(static_cast<int>(&c - cases));
        // The marker text makes a row that expects minutes fail if the call leaves the string
        // untouched.
        CString minutes = L"unset";
        EXPECT_EQ(CString(c.label), DARAGetHourLabel(c.hour, c.is24, c.hourRows, L".", L"am", L"pm", &minutes,
                                                     c.firstVisible));
        if (c.minutes) {
            EXPECT_EQ(CString(c.minutes), minutes);
        }
    }
}
