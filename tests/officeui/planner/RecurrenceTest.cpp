// A series expanded with its exceptions, through a pattern in a storage.
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARARecurrence.h"
#include "officeui/planner/DARARecurrenceRule.h"
#include "PlannerTestSeries.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A storage holding one daily pattern from 1 March 2023, at the given times.
struct Series {
    CDARAAppointmentStorage storage;
    // Handed to the storage by the constructor and kept here as a way in to the recurrence; the
    // tests never delete it.
    CDARAAppointment* pattern = new CDARAAppointment;

    // Both spans count from the midnight of the occurrence's day, so finish is not a length: 22:00
    // with a finish of 1 day 2 hours ends at 02:00 the next day.
    explicit Series(COleDateTimeSpan start = COleDateTimeSpan(0, 10, 0, 0),
                    COleDateTimeSpan finish = COleDateTimeSpan(0, 11, 0, 0))
    {
        pattern->SetDescription(L"Daily");
        MakeDailyPattern(*pattern, start, finish);
        storage.Add(pattern);
    }

    // The two vectors run in parallel: starts[i] is the start of items[i]. Assigning a new Result
    // frees the appointments of the old one.
    struct Result {
        std::vector<std::unique_ptr<CDARAAppointment>> items;
        std::vector<COleDateTime> starts;
    };
    // Takes ownership of whatever the storage returns. That holds because the storage contains
    // nothing but the pattern, so the results are clones made for the query; an ordinary stored
    // appointment must not be put in items.
    Result Query(const COleDateTime& from, const COleDateTime& to)
    {
        CDARAAppointmentArray array;
        storage.Query(array, from, to);
        Result r;
        for (INT_PTR i = 0; i < array.GetSize(); ++i) {
            r.starts.push_back(array[i]->GetStart());
            r.items.emplace_back(array[i]);
        }
        return r;
    }
    // The caller has to dispose of the result: the tests either give it to storage.Remove, or pass
    // it to storage.Update and then delete it.
    CDARAAppointment* Occurrence(const COleDateTime& day)
    {
        return pattern->GetRecurrence()->GetOccurrence(day);
    }
};

const COleDateTime kFrom = D(2023, 3, 5);
const COleDateTime kTo = COleDateTime(2023, 3, 7, 23, 59, 0);

}  // namespace

TEST(Recurrence, ThreeDaysOfOccurrences)
{
    Series s;
    EXPECT_EQ(1u, s.pattern->GetRecurrenceID());
    auto r = s.Query(kFrom, kTo);
    const std::vector<COleDateTime> expected = {D(2023, 3, 5, 10), D(2023, 3, 6, 10), D(2023, 3, 7, 10)};
    EXPECT_EQ(expected, r.starts);
    for (const auto& item : r.items) {
        EXPECT_TRUE(item->IsRecurrenceClone());
        EXPECT_EQ(1u, item->GetRecurrenceID());
        EXPECT_EQ(DARADayOf(item->GetStart()), item->GetRecurrenceDate());
        // Times are fractions of a day in floating point, so one hour is 1.0 / 24 and the
        // comparison allows one second.
        EXPECT_NEAR(1.0 / 24, (item->GetFinish() - item->GetStart()).GetTotalDays(), 1.0 / 86400);
    }
}

// The steps share one series and build on each other: 6 March stays deleted in the later queries.
TEST(Recurrence, DeletedAndChangedOccurrences)
{
    Series s;
    // Delete 6 March through the storage, as a user deleting one occurrence.
    ASSERT_TRUE(s.storage.Remove(s.Occurrence(D(2023, 3, 6))));
    auto r = s.Query(kFrom, kTo);
    EXPECT_EQ((std::vector<COleDateTime>{D(2023, 3, 5, 10), D(2023, 3, 7, 10)}), r.starts);

    // Change the description of 7 March: only ID 2 is recorded.
    CDARAAppointment* changed = s.Occurrence(D(2023, 3, 7));
    changed->SetDescription(L"Moved room");
    // The second argument is the start before the edit. Only the text changed here, so GetStart
    // still gives it; the move further down has to pass the old 10:00 itself.
    ASSERT_TRUE(s.storage.Update(changed, changed->GetStart()));
    delete changed;
    CDARARecurrenceException* record = s.pattern->GetRecurrence()->GetException(D(2023, 3, 7));
    ASSERT_TRUE(record);
    EXPECT_EQ(1, record->m_Properties.GetCount());
    EXPECT_TRUE(record->m_Properties.PropertyExists(DARA_PROP_DESCRIPTION));
    r = s.Query(kFrom, kTo);
    // Two items, 5 and 7 March, so index 1 is the changed day. The clone edited above is gone; the
    // new text comes from the exception record.
    ASSERT_EQ(2u, r.items.size());
    EXPECT_EQ(CString(L"Moved room"), r.items[1]->GetDescription());
    EXPECT_TRUE(r.items[1]->IsExceptionChanged());

    // Moving 5 March to 12:00 records the times; a query for that day finds it there.
    CDARAAppointment* moved = s.Occurrence(D(2023, 3, 5));
    moved->SetInterval(D(2023, 3, 5, 12), D(2023, 3, 5, 13));
    ASSERT_TRUE(s.storage.Update(moved, D(2023, 3, 5, 10)));
    delete moved;
    // The record is found by the day of the occurrence, without a time.
    record = s.pattern->GetRecurrence()->GetException(D(2023, 3, 5));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->m_Properties.PropertyExists(DARA_PROP_START));
    EXPECT_TRUE(record->m_Properties.PropertyExists(DARA_PROP_FINISH));
    r = s.Query(D(2023, 3, 5), COleDateTime(2023, 3, 5, 23, 59, 0));
    EXPECT_EQ((std::vector<COleDateTime>{D(2023, 3, 5, 12)}), r.starts);

    // An unchanged occurrence records nothing.
    CDARAAppointment* same = s.Occurrence(D(2023, 3, 9));
    // Update reports success even though it has nothing to record.
    ASSERT_TRUE(s.storage.Update(same, same->GetStart()));
    delete same;
    EXPECT_FALSE(s.pattern->GetRecurrence()->HasException(D(2023, 3, 9)));
}

TEST(Recurrence, LongOccurrencesLookBack)
{
    // 10:00 to 22:00 the next day: a query from 5 March looks back two days.
    Series longOnes(COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(1, 22, 0, 0));
    auto r = longOnes.Query(kFrom, kTo);
    ASSERT_GE(r.starts.size(), 2u);
    // This occurrence ends on 4 March at 22:00, before the range begins, and is still expected:
    // the result can hold more than the strict overlaps.
    EXPECT_EQ(D(2023, 3, 3, 10), r.starts[0]);
    EXPECT_EQ(D(2023, 3, 4, 10), r.starts[1]);
    EXPECT_EQ(D(2023, 3, 7, 10), r.starts.back());

    // 22:00 to 02:00: no look-back, the 4 March occurrence is not returned.
    Series night(COleDateTimeSpan(0, 22, 0, 0), COleDateTimeSpan(1, 2, 0, 0));
    r = night.Query(kFrom, kTo);
    ASSERT_FALSE(r.starts.empty());
    EXPECT_EQ(D(2023, 3, 5, 22), r.starts[0]);

    // One that finishes exactly at the range's start is left out.
    // (10:00 to midnight: the look-back reaches 4 March, whose occurrence ends at 5 March 00:00.)
    Series ending(COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(1, 0, 0, 0));
    r = ending.Query(kFrom, kTo);
    ASSERT_FALSE(r.starts.empty());
    EXPECT_EQ(D(2023, 3, 5, 10), r.starts[0]);
}

TEST(Recurrence, ArchiveRoundTripKeepsExceptions)
{
    Series s;
    ASSERT_TRUE(s.storage.Remove(s.Occurrence(D(2023, 3, 6))));
    CDARAAppointment* changed = s.Occurrence(D(2023, 3, 7));
    changed->SetDescription(L"Changed");
    s.storage.Update(changed, changed->GetStart());
    delete changed;

    std::unique_ptr<CObject> read(LoadObject(StoreObject(s.pattern), RUNTIME_CLASS(CDARAAppointment)));
    // release keeps the unique_ptr from deleting the pattern, which is about to be added to the
    // second storage.
    auto* loaded = DYNAMIC_DOWNCAST(CDARAAppointment, read.release());
    ASSERT_TRUE(loaded);
    CDARAAppointmentStorage other;
    ASSERT_TRUE(other.Add(loaded));
    CDARAAppointmentArray a, b;
    s.storage.Query(a, kFrom, kTo);
    other.Query(b, kFrom, kTo);
    // Stops the test on a mismatch, since the loop uses one index for both arrays.
    ASSERT_EQ(a.GetSize(), b.GetSize());
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        EXPECT_EQ(a[i]->GetStart(), b[i]->GetStart());
        EXPECT_EQ(a[i]->GetDescription(), b[i]->GetDescription());
        delete a[i];
        delete b[i];
    }
    // Only 5 and 7 March remain. The fixed number keeps two equally empty results from passing;
    // GetSize does not touch the deleted elements.
    EXPECT_EQ(2, b.GetSize());
}

TEST(Recurrence, WithoutPatternOrRuleNothingIsMade)
{
    CDARARecurrence recurrence;
    CDARAAppointmentArray result;
    recurrence.QueryOccurrences(result, kFrom, kTo);
    EXPECT_EQ(0, result.GetSize());
    EXPECT_EQ(nullptr, recurrence.GetOccurrence(kFrom));
    // A null rule is accepted and leaves the recurrence without one.
    recurrence.SetRule(nullptr);
    EXPECT_EQ(nullptr, recurrence.GetRule());
}
