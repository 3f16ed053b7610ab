// Recurrence rules: the date walks of the documented examples, refused
// values, and the archive form including older and hostile archives.
#include "officeui/planner/DARARecurrenceRule.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Checks the daily, weekly, monthly and yearly recurrence rules through the dates they yield, the
// values they refuse and their archived form. Walk starts at a rule's start date and feeds each
// day back into GetNextEventDay until kNone, the default-constructed date that marks the end of a
// series. It does not test the start itself, so a rule whose start may not fit is first
// configured, given a date and passed through CorrectStart. The archive tests either store and
// reload a rule or load bytes that DailyArchive puts together by hand.
const COleDateTime kNone;

// The first n dates of the series from its (corrected) start.
std::vector<COleDateTime> Walk(CDARARecurrenceBaseRule& rule, int n)
{
    std::vector<COleDateTime> dates;
    COleDateTime d = rule.GetDateStart();
    // The cap n ends a series that has no limit. Tests of a limit pass a cap above it, so that the
    // rule and not the cap has to end the walk.
    while (static_cast<int>(dates.size()) < n && d != kNone) {
        dates.push_back(d);
        d = rule.GetNextEventDay(d);
    }
    return dates;
}
}  // namespace

TEST(RecurrenceRule, DailyEveryThreeDays)
{
    CDARARecurrenceRuleDaily rule;
    ASSERT_TRUE(rule.SetSpan(3));
    // The time of 15:00 is dropped: the start reads back as the bare day.
    rule.SetDateStart(D(2023, 3, 1, 15));
    EXPECT_EQ(D(2023, 3, 1), rule.GetDateStart());
    EXPECT_EQ(D(2023, 3, 4), rule.GetNextEventDay(D(2023, 3, 1)));
    // The sibling day is found on the series itself, 1, 4, 7 March, so the 5th gives the 7th. A
    // date before the start gives kNone from both methods.
    EXPECT_EQ(D(2023, 3, 7), rule.GetSiblingEventDay(D(2023, 3, 5)));
    EXPECT_EQ(kNone, rule.GetSiblingEventDay(D(2023, 2, 28)));
    EXPECT_EQ(kNone, rule.GetNextEventDay(D(2023, 2, 28)));
}

TEST(RecurrenceRule, DailyWeekdays)
{
    CDARARecurrenceRuleDaily rule;
    rule.SetType(CDARARecurrenceRuleDaily::DailyEveryWeekday);
    // 6 May 2023 is a Saturday, so the start moves to Monday the 8th. In the same way the day
    // after Friday the 12th is Monday the 15th.
    rule.SetDateStart(D(2023, 5, 6));
    rule.CorrectStart();
    EXPECT_EQ(D(2023, 5, 8), rule.GetDateStart());
    EXPECT_EQ(D(2023, 5, 15), rule.GetNextEventDay(D(2023, 5, 12)));

    rule.SetDateStart(D(2023, 5, 10));
    rule.SetLimitType(CDARARecurrenceBaseRule::RuleLimitCount);
    // The start counts as the first of the five: Wednesday to Friday, then Monday and Tuesday.
    rule.SetLimitCount(5);
    const std::vector<COleDateTime> expected = {D(2023, 5, 10), D(2023, 5, 11), D(2023, 5, 12), D(2023, 5, 15),
                                                D(2023, 5, 16)};
    EXPECT_EQ(expected, Walk(rule, 10));
    EXPECT_EQ(kNone, rule.GetNextEventDay(D(2023, 5, 16)));
}

TEST(RecurrenceRule, WeeklyMondayWednesdayEveryOtherWeek)
{
    CDARARecurrenceRuleWeekly rule;
    ASSERT_TRUE(rule.SetDays(CDARARecurrenceRuleWeekly::Monday | CDARARecurrenceRuleWeekly::Wednesday));
    ASSERT_TRUE(rule.SetSpan(2));
    // 3 May is a Wednesday and in the mask, yet the start moves on to Monday the 8th, the first
    // chosen day of the following week. The 8th and 10th then form one active week, the week of
    // the 15th is skipped, and the 22nd and 24th follow.
    rule.SetDateStart(D(2023, 5, 3));
    rule.CorrectStart();
    EXPECT_EQ(D(2023, 5, 8), rule.GetDateStart());
    const std::vector<COleDateTime> expected = {D(2023, 5, 8), D(2023, 5, 10), D(2023, 5, 22), D(2023, 5, 24)};
    EXPECT_EQ(expected, Walk(rule, 4));
    rule.SetLimitType(CDARARecurrenceBaseRule::RuleLimitCount);
    // The count is of days, not weeks: 8, 10 and 22 May use it up in the middle of the second
    // active week.
    rule.SetLimitCount(3);
    EXPECT_EQ(kNone, rule.GetNextEventDay(D(2023, 5, 22)));
    EXPECT_EQ(3u, Walk(rule, 10).size());
}

TEST(RecurrenceRule, WeeklyMaskOperations)
{
    CDARARecurrenceRuleWeekly rule;
    // FALSE also means that the mask already had this value, so it does not by itself mark a bad
    // argument.
    EXPECT_FALSE(rule.SetDays(1));  // unchanged
    EXPECT_FALSE(rule.SetDays(0));
    EXPECT_FALSE(rule.SetDays(128));
    // Bits run from Monday as 1 to Sunday as 64, so this is Tuesday, Friday and Sunday.
    ASSERT_TRUE(rule.SetDays(2 | 16 | 64));
    EXPECT_EQ(2, rule.GetFirstDay());
    EXPECT_EQ(64, rule.GetLastDay());
    EXPECT_EQ(3, rule.GetDaysCount());
    EXPECT_EQ(16, rule.GetNextDay(2));
    // Past the last chosen day the result is 1, although that bit is not in this mask; the search
    // does not wrap round to 2.
    EXPECT_EQ(1, rule.GetNextDay(64));
    // Day numbers are those of COleDateTime, with Sunday as 1, so bit 1 maps to 2 and bit 64 to 1.
    // The value 3 has two bits set, is no single day and gives 0, which is why the way back is
    // skipped for it.
    const int bits[] = {1, 2, 4, 8, 16, 32, 64, 3};
    const int days[] = {2, 3, 4, 5, 6, 7, 1, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(days[i], CDARARecurrenceRuleWeekly::DayToDayOfWeek(bits[i]));
        if (days[i]) {
            EXPECT_EQ(bits[i], CDARARecurrenceRuleWeekly::DayOfWeekToDay(days[i]));
        }
    }
    // A day number outside 1 to 7 gives bit 1 rather than 0.
    EXPECT_EQ(1, CDARARecurrenceRuleWeekly::DayOfWeekToDay(9));
}

TEST(RecurrenceRule, MonthlyDayClampsToMonthEnd)
{
    CDARARecurrenceRuleMonthly rule;
    rule.SetDay(31);
    rule.SetDateStart(D(2023, 1, 31));
    rule.CorrectStart();
    // The walk passes 28 February back in and still gets 31 March: the day comes from the rule's
    // own 31, cut to each month's length, and not from the date passed.
    const std::vector<COleDateTime> expected = {D(2023, 1, 31), D(2023, 2, 28), D(2023, 3, 31), D(2023, 4, 30)};
    EXPECT_EQ(expected, Walk(rule, 4));
}

TEST(RecurrenceRule, DayPatternTable)
{
    // The week counts from 0, with 4 for the last. Kind 0 is any day, 1 a weekday, 2 a weekend
    // day, and 3 to 9 are Monday to Sunday. For July 2023, week 3 and kind 1, the weekdays are 3,
    // 4, 5, 6, so the result is 6. The result can exceed the month's length, as 32 does, so a
    // caller must clamp it before building a date.
    struct {
        int year, month, week, kind, day;
    } cases[] = {
        {2023, 4, 4, 1, 28},   // April 2023 ends on a Sunday: last weekday is Friday 28
        {2023, 1, 0, 2, 1},    // January 2023 starts on a Sunday: first weekend day is the 1st
        {2023, 1, 1, 2, 7},    // ... the second is Saturday the 7th
        {2023, 9, 3, 6, 28},   // September 2023 starts on a Friday: fourth Thursday is the 28th
        {2023, 7, 0, 1, 3},    // July 2023 starts on a Saturday: first weekday is Monday 3
        {2023, 7, 3, 1, 6},
        {2023, 6, 4, 0, 32},   // last day: clamped by the caller
        {2024, 2, 4, 9, 25},   // last Sunday of February 2024
        {2024, 2, 4, 7, 23},   // last Friday
        {2024, 2, 4, 2, 25},   // last weekend day
        {2023, 6, 0, 2, 3},    // June 2023 starts on a Thursday: first Saturday the 3rd
        {2023, 6, 3, 2, 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.day, DARADayPattern::DayOf(c.year, c.month, c.week, c.kind))
            << c.year << "-" << c.month << " week " << c.week << " kind " << c.kind;
}

TEST(RecurrenceRule, YearlyLeapDay)
{
    CDARARecurrenceRuleYearly rule;
    rule.SetMonth(2);
    rule.SetDay(29);
    rule.SetDateStart(D(2024, 2, 29));
    rule.CorrectStart();
    EXPECT_EQ(D(2024, 2, 29), rule.GetDateStart());
    // A common year gets the 28th, and 2028 gets the 29th back even when the step starts from 28
    // February 2027.
    EXPECT_EQ(D(2025, 2, 28), rule.GetNextEventDay(D(2024, 2, 29)));
    EXPECT_EQ(D(2028, 2, 29), rule.GetNextEventDay(D(2027, 2, 28)));
}

TEST(RecurrenceRule, CountLimitEndsEveryForm)
{
    // The weekday forms of the monthly and yearly rules end too.
    CDARARecurrenceRuleMonthly monthly;
    monthly.SetType(CDARARecurrenceRuleMonthly::MonthlyPattern);
    monthly.SetWeekNumber(1);
    monthly.SetDayKind(5);  // second Wednesday
    monthly.SetPatternSpan(2);
    monthly.SetDateStart(D(2023, 1, 1));
    monthly.CorrectStart();
    monthly.SetLimitType(CDARARecurrenceBaseRule::RuleLimitCount);
    monthly.SetLimitCount(4);
    // The cap of 100 is far above the limit of 4, so a pattern that ignored its count would show
    // here.
    EXPECT_EQ(4u, Walk(monthly, 100).size());

    CDARARecurrenceRuleYearly yearly;
    yearly.SetType(CDARARecurrenceRuleYearly::YearlyPattern);
    yearly.SetPatternMonth(11);
    yearly.SetWeekNumber(3);
    yearly.SetDayKind(6);  // fourth Thursday of November
    yearly.SetDateStart(D(2023, 1, 1));
    yearly.CorrectStart();
    // Thursdays in November 2023 fall on 2, 9, 16 and 23, so the start moves from 1 January to the
    // 23rd.
    EXPECT_EQ(D(2023, 11, 23), yearly.GetDateStart());
    yearly.SetLimitType(CDARARecurrenceBaseRule::RuleLimitCount);
    yearly.SetLimitCount(3);
    const std::vector<COleDateTime> expected = {D(2023, 11, 23), D(2024, 11, 28), D(2025, 11, 27)};
    EXPECT_EQ(expected, Walk(yearly, 100));

    // Switching the limit type puts the count of 3 out of use. The limit date itself still belongs
    // to the series, so 2023 and 2024 remain.
    yearly.SetLimitType(CDARARecurrenceBaseRule::RuleLimitDate);
    yearly.SetLimitDate(D(2024, 11, 28));
    EXPECT_EQ(2u, Walk(yearly, 100).size());
}

TEST(RecurrenceRule, OutOfRangeValuesAreRefused)
{
    CDARARecurrenceRuleDaily daily;
    CDARARecurrenceRuleWeekly weekly;
    CDARARecurrenceRuleMonthly monthly;
    CDARARecurrenceRuleYearly yearly;
    // The setters run while this table is built, so the getters after the loop see the state left
    // by all these calls.
    struct {
        const char* what;
        BOOL accepted;
    } cases[] = {
        {"daily span 0", daily.SetSpan(0)},         {"daily span -3", daily.SetSpan(-3)},
        {"daily type 2", daily.SetType(2)},         {"weekly span 0", weekly.SetSpan(0)},
        {"monthly span 0", monthly.SetSpan(0)},     {"monthly pattern span 0", monthly.SetPatternSpan(0)},
        {"monthly day 0", monthly.SetDay(0)},       {"monthly day 32", monthly.SetDay(32)},
        {"monthly week 5", monthly.SetWeekNumber(5)}, {"monthly kind 10", monthly.SetDayKind(10)},
        {"monthly type 2", monthly.SetType(2)},     {"yearly month 13", yearly.SetMonth(13)},
        {"yearly pattern month 0", yearly.SetPatternMonth(0)}, {"yearly week -1", yearly.SetWeekNumber(-1)},
        {"limit kind 3", daily.SetLimitType(3)},    {"limit count 0", daily.SetLimitCount(0)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.accepted) << c.what;
    // A refused value leaves the old one in place, here the defaults of 1 and 10.
    EXPECT_EQ(1, daily.GetSpan());
    EXPECT_EQ(1, monthly.GetSpan());
    EXPECT_EQ(10, daily.GetLimitCount());

    // Properties go through the same checks.
    CDARAAppointmentPropertyList props;
    props.Add(DARA_PROP_RULE_2, new CDARAAppointmentProperty(0));
    daily.SetProperties(props);
    EXPECT_EQ(1, daily.GetSpan());
}

TEST(RecurrenceRule, ArchiveRoundTripAndCopy)
{
    CDARARecurrenceRuleMonthly rule;
    rule.SetID(CDARARecurrenceBaseRule::RuleMonthly);
    rule.SetType(1);
    rule.SetWeekNumber(4);
    rule.SetDayKind(2);
    rule.SetPatternSpan(3);
    // The week-and-kind pattern does not need the day number; its own check below shows that the
    // archive keeps it as well.
    rule.SetDay(17);
    rule.SetDateStart(D(2023, 2, 1));
    rule.SetTimeStart(COleDateTimeSpan(0, 9, 30, 0));
    rule.SetTimeFinish(COleDateTimeSpan(0, 10, 0, 0));
    rule.SetLimitType(2);
    rule.SetLimitDate(D(2024, 1, 1));
    // Loading asks only for the base class; the archive names the real class, which the downcast
    // then confirms.
    std::unique_ptr<CObject> read(LoadObject(StoreObject(&rule), RUNTIME_CLASS(CDARARecurrenceBaseRule)));
    auto* loaded = DYNAMIC_DOWNCAST(CDARARecurrenceRuleMonthly, read.get());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(rule.IsEqual(*loaded));
    EXPECT_EQ(17, loaded->GetDay());
    std::unique_ptr<CDARARecurrenceBaseRule> copy(rule.CreateCopy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CDARARecurrenceRuleMonthly)));
    EXPECT_TRUE(rule.IsEqual(*copy));
    // One changed field is enough to break equality.
    loaded->SetPatternSpan(4);
    EXPECT_TRUE(rule.IsNotEqual(*loaded));
}

namespace {
// A daily rule as an archive: schema, rule ID (schema 2 only), span.
std::vector<BYTE> DailyArchive(WORD schema, int span, int limitKind = 0, int type = 0)
{
    // The bytes carry no field names, so the writes must keep the order in which the rule reads
    // them. Times are fractions of a day, each after its status: 10.0 / 24 is ten o'clock.
    Bytes b;
    b.newClass(schema, "CDARARecurrenceRuleDaily")
        .date(D(2023, 3, 1))
        .u32(0).f64(10.0 / 24)
        .u32(0).f64(11.0 / 24)
        .u32(static_cast<DWORD>(limitKind))
        .date(D(2024, 1, 1))
        .u32(5);
    if (schema >= 2)
        b.u32(0);
    // The cast keeps the bit pattern, so a span of -1 reads back as -1 and reaches the range
    // check.
    b.u32(static_cast<DWORD>(type)).u32(static_cast<DWORD>(span));
    return b.v;
}
}  // namespace

TEST(RecurrenceRule, OlderAndHostileArchives)
{
    std::unique_ptr<CObject> older(LoadObject(DailyArchive(1, 2), RUNTIME_CLASS(CDARARecurrenceBaseRule)));
    auto* rule = DYNAMIC_DOWNCAST(CDARARecurrenceRuleDaily, older.get());
    ASSERT_TRUE(rule);
    // Schema 1 holds no ID, so the loaded rule has to supply this one itself.
    EXPECT_EQ(CDARARecurrenceBaseRule::RuleDaily, rule->GetID());
    EXPECT_EQ(2, rule->GetSpan());
    // The span is added to the date passed in, without aligning it to the series: from 1 March the
    // days are 1, 3, 5, yet the 2nd gives the 4th.
    EXPECT_EQ(D(2023, 3, 4), rule->GetNextEventDay(D(2023, 3, 2)));

    struct {
        const char* what;
        std::vector<BYTE> bytes;
    } hostile[] = {
        {"span 0", DailyArchive(2, 0)},
        {"negative span", DailyArchive(2, -1)},
        {"limit kind 7", DailyArchive(2, 1, 7)},
        {"unknown daily kind", DailyArchive(2, 1, 0, 5)},
    };
    for (const auto& c : hostile) {
        std::unique_ptr<CObject> none(LoadObject(c.bytes, RUNTIME_CLASS(CDARARecurrenceBaseRule)));
        EXPECT_FALSE(none) << c.what;
    }
}

TEST(RecurrenceRule, RegistratorTakesRulesOnly)
{
    EXPECT_FALSE(CDARARecurrenceRuleRegistrator::Register(nullptr));
    EXPECT_FALSE(CDARARecurrenceRuleRegistrator::Register(RUNTIME_CLASS(CDARAAppointmentPropertyList)));
    // The list is shared and may already hold the yearly rule, so the test allows growth by 0 or
    // 1. Two registrations of one class must not add two entries.
    const INT_PTR before = CDARARecurrenceRuleRegistrator::GetRules().GetSize();
    CDARARecurrenceRuleRegistrator::Register(RUNTIME_CLASS(CDARARecurrenceRuleYearly));
    CDARARecurrenceRuleRegistrator::Register(RUNTIME_CLASS(CDARARecurrenceRuleYearly));
    EXPECT_LE(CDARARecurrenceRuleRegistrator::GetRules().GetSize(), before + 1);
    EXPECT_GE(CDARARecurrenceRuleRegistrator::GetRules().GetSize(), 1);
}
