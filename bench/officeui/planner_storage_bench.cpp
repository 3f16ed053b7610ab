// A planner storage with many appointments over a year, a fifth of them
// recurring series: the time to query a month (occurrences generated, days
// visited, multi-day appointments, the sort), averaged over every month.
//   planner_storage_bench [APPOINTMENTS] [ROUNDS]
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARARecurrence.h"
#include "officeui/planner/DARARecurrenceRule.h"

#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

// Picks one of four kinds of rule with equal chance, fills in its pattern, then gives it the
// start, hours and limit common to all kinds. All numbers come from the caller's generator, so
// adding or removing one draw here changes every appointment made after it.
std::unique_ptr<CDARARecurrenceBaseRule> RandomRule(std::mt19937& random, const COleDateTime& start)
{
    std::unique_ptr<CDARARecurrenceBaseRule> rule;
    switch (random() % 4) {
    case 0: {
        auto r = std::make_unique<CDARARecurrenceRuleDaily>();
        r->SetType(static_cast<int>(random() % 2));
        r->SetSpan(1 + static_cast<int>(random() % 5));
        rule = std::move(r);
        break;
    }
    case 1: {
        auto r = std::make_unique<CDARARecurrenceRuleWeekly>();
        // The value runs from 1 to 127, every combination of seven bits except the empty one.
        r->SetDays(1 + static_cast<int>(random() % 127));
        r->SetSpan(1 + static_cast<int>(random() % 3));
        rule = std::move(r);
        break;
    }
    case 2: {
        auto r = std::make_unique<CDARARecurrenceRuleMonthly>();
        // The type is 0 or 1, but the day, week number and day kind are all set whichever is
        // drawn.
        r->SetType(static_cast<int>(random() % 2));
        r->SetDay(1 + static_cast<int>(random() % 31));
        r->SetWeekNumber(static_cast<int>(random() % 5));
        r->SetDayKind(static_cast<int>(random() % 10));
        rule = std::move(r);
        break;
    }
    default: {
        auto r = std::make_unique<CDARARecurrenceRuleYearly>();
        r->SetMonth(1 + static_cast<int>(random() % 12));
        // Stopping at 28 makes every pair of month and day a real date in every year, February
        // included.
        r->SetDay(1 + static_cast<int>(random() % 28));
        rule = std::move(r);
        break;
    }
    }
    rule->SetDateStart(start);
    // The start hour is 7 to 16, so the hour-long occurrence ends by 17:00 and never crosses
    // midnight.
    const int hour = 7 + static_cast<int>(random() % 10);
    rule->SetTimeStart(COleDateTimeSpan(0, hour, 0, 0));
    rule->SetTimeFinish(COleDateTimeSpan(0, hour + 1, 0, 0));
    // About a third of the rules end after 5 to 54 occurrences; the others get no limit here.
    if (random() % 3 == 0) {
        rule->SetLimitType(CDARARecurrenceBaseRule::RuleLimitCount);
        rule->SetLimitCount(5 + static_cast<int>(random() % 50));
    }
    return rule;
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    // The fixed seed gives the same sequence of random numbers in every run, so times can be
    // compared between runs.
    std::mt19937 random(2024);
    CDARAAppointmentStorage storage;
    const COleDateTime year(2024, 1, 1, 0, 0, 0);
    const double fill0 = BenchSeconds();
    for (int i = 0; i < count; ++i) {
        // 2024 is a leap year, so offsets 0 to 365 reach from 1 January to 31 December.
        const COleDateTime day = year + COleDateTimeSpan(static_cast<LONG>(random() % 366), 0, 0, 0);
        auto* app = new CDARAAppointment;
        app->SetDescription(L"Appointment");
        if (i % 5 == 0) {
            auto rule = RandomRule(random, day);
            auto* recurrence = new CDARARecurrence;
            // The unique_ptr still owns the rule and frees it at the end of this block, so the
            // recurrence must not depend on this pointer afterwards.
            recurrence->SetRule(rule.get());
            app->SetRecurrence(recurrence);
        } else {
            const COleDateTime start = day + COleDateTimeSpan(0, 6 + static_cast<int>(random() % 14),
                                                              15 * static_cast<int>(random() % 4), 0);
            // One in twenty spans several days.
            const int minutes = random() % 20 == 0 ? 60 * 24 * (1 + static_cast<int>(random() % 4))
                                                   : 15 * (1 + static_cast<int>(random() % 12));
            // The length is given wholly in minutes, up to 5760 for four days; the span carries
            // them over into hours and days. A short appointment starts by 19:45 and lasts at most
            // 180 minutes, so it ends by 22:45 on the same day.
            app->SetInterval(start, start + COleDateTimeSpan(0, 0, minutes, 0));
            app->SetAllDay(random() % 25 == 0);
        }
        storage.Add(app);
    }
    const double fill = BenchSeconds() - fill0;

    double total = 0;
    long long returned = 0;
    int queries = 0;
    for (int round = 0; round < rounds; ++round)
        for (int month = 1; month <= 12; ++month) {
            const COleDateTime from(2024, month, 1, 0, 0, 0);
            // One second before the next month gives the last second of this one whatever its
            // length: 1 March less a second is 29 February 23:59:59. December is written out
            // because month 13 would not be a valid date.
            const COleDateTime to = month == 12 ? COleDateTime(2024, 12, 31, 23, 59, 59)
                                                : COleDateTime(2024, month + 1, 1, 0, 0, 0) - COleDateTimeSpan(0, 0, 0, 1);
            CDARAAppointmentArray result;
            const double t0 = BenchSeconds();
            storage.Query(result, from, to);
            // The clock stops before the results are counted and freed, so only the query itself
            // is measured.
            total += BenchSeconds() - t0;
            returned += result.GetSize();
            ++queries;
            // The result mixes stored appointments with clones made for occurrences of a series.
            // The clones are the caller's to delete; the others stay in the storage and are
            // returned again by later queries, so deleting them would leave it with dangling
            // pointers.
            for (INT_PTR i = 0; i < result.GetSize(); ++i)
                if (result[i]->IsRecurrenceClone())
                    delete result[i];
        }
    // Every fifth appointment from index 0 is recurring, so the count is rounded up: 11
    // appointments have three, at 0, 5 and 10.
    std::printf("appointments %d (recurring %d), filled in %.1f ms\n", count, (count + 4) / 5, fill * 1000);
    std::printf("month query: %.2f ms on average over %d queries, %.0f appointments per month\n",
                total * 1000 / queries, queries, double(returned) / queries);
    return 0;
}
