// Storages: filing order, range queries, series IDs and the multi storage.
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARARecurrence.h"
#include "officeui/planner/DARARecurrenceRule.h"
#include "PlannerTestSeries.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how appointment storages file, list, number, move and drop appointments. NewAppointment
// and Pattern build items with new; a storage that accepts one takes it over, so a test deletes
// only what was refused or what it removed with auto-delete off. QueryTexts and Texts turn results
// into lists of descriptions, so one comparison covers both content and order. The last test sends
// such calls through a multi storage, where the appointment's resource ID, or else the current
// one, picks the storage.
CDARAAppointment* NewAppointment(const COleDateTime& s, const COleDateTime& f, const wchar_t* text, BOOL allDay = FALSE)
{
    auto* app = new CDARAAppointment;
    app->SetInterval(s, f);
    app->SetAllDay(allDay);
    app->SetDescription(text);
    return app;
}

// Builds a daily series from 8:00 to 9:00. ID 0 leaves the numbering to the storage.
CDARAAppointment* Pattern(UINT id = 0)
{
    auto* app = new CDARAAppointment;
    MakeDailyPattern(*app, COleDateTimeSpan(0, 8, 0, 0), COleDateTimeSpan(0, 9, 0, 0));
    app->SetRecurrenceID(id);
    return app;
}

std::vector<CString> Texts(const CDARAAppointmentArray& items)
{
    std::vector<CString> texts;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        texts.push_back(items[i]->GetDescription());
    return texts;
}

std::vector<CString> QueryTexts(CDARAAppointmentBaseStorage& storage, const COleDateTime& from, const COleDateTime& to)
{
    CDARAAppointmentArray result;
    storage.Query(result, from, to);
    std::vector<CString> texts = Texts(result);
    // A query makes the occurrences of a series as new objects that belong to the caller, while
    // plain appointments in the result still belong to the storage. Deleting only the clones
    // avoids both a leak and a dangling pointer in the storage. The texts are copied before this.
    for (INT_PTR i = 0; i < result.GetSize(); ++i)
        if (result[i]->IsRecurrenceClone())
            delete result[i];
    return texts;
}

}  // namespace

TEST(AppointmentStorage, DayListOrder)
{
    CDARAAppointmentStorage storage;
    storage.Add(NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"A"));
    storage.Add(NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 8, 11), L"B"));
    storage.Add(NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"C"));
    storage.Add(NewAppointment(D(2023, 5, 8, 8, 30), D(2023, 5, 8, 9), L"D"));
    storage.Add(NewAppointment(D(2023, 5, 8, 8, 30), D(2023, 5, 8, 9, 30), L"E"));
    CDARAAppointmentArray all;
    storage.QueryAll(all);
    // Order is by start, then by finish, then by order of adding. D and E both start at 8:30 and D
    // finishes first; A and C share 9:00 to 10:00 and keep their adding order; B, added before C,
    // comes last because it runs to 11:00.
    EXPECT_EQ((std::vector<CString>{L"D", L"E", L"A", L"C", L"B"}), Texts(all));
}

TEST(AppointmentStorage, QueryRanges)
{
    CDARAAppointmentStorage storage;
    storage.Add(NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"mon"));
    storage.Add(NewAppointment(D(2023, 5, 9, 9), D(2023, 5, 9, 10), L"tue"));
    // A finish at midnight does not reach into that day: this one is missing from the query for 9
    // May alone. For the all-day appointment below the finish is a date that counts in full, so
    // the same 9 May finish does put it in that query.
    storage.Add(NewAppointment(D(2023, 5, 7, 20), D(2023, 5, 9), L"sun-tue"));
    storage.Add(NewAppointment(D(2023, 5, 7), D(2023, 5, 9), L"allday", TRUE));
    // In the backwards case only the all-day appointment is found: it began on an earlier day and
    // still covers 9 May, while tue is filed under 9 May itself, a day whose list is not visited.
    struct {
        COleDateTime from, to;
        std::vector<CString> expected;
    } cases[] = {
        {D(2023, 5, 8), COleDateTime(2023, 5, 8, 23, 59, 0), {L"allday", L"sun-tue", L"mon"}},
        {D(2023, 5, 8), D(2023, 5, 9), {L"allday", L"sun-tue", L"mon", L"tue"}},
        {D(2023, 5, 9), COleDateTime(2023, 5, 9, 23, 59, 0), {L"allday", L"tue"}},
        {D(2023, 5, 9), D(2023, 5, 7), {L"allday"}},  // backwards: no day visited
        {D(2023, 5, 10), D(2023, 5, 20), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, QueryTexts(storage, c.from, c.to)) << c.from.m_dt;
}

TEST(AppointmentStorage, RemovingTheLastAppointmentEmptiesTheStorage)
{
    CDARAAppointmentStorage storage;
    EXPECT_TRUE(storage.IsEmpty());
    CDARAAppointment* a = NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 9, 10), L"a");
    storage.Add(a);
    storage.Add(Pattern());
    EXPECT_FALSE(storage.IsEmpty());
    EXPECT_TRUE(storage.Remove(a));
    EXPECT_TRUE(storage.IsEmpty());  // the pattern does not count
    EXPECT_FALSE(storage.Remove(nullptr));
    CDARAAppointment stray;
    stray.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    EXPECT_FALSE(storage.Remove(&stray));
}

TEST(AppointmentStorage, SeriesIDs)
{
    CDARAAppointmentStorage storage;
    CDARAAppointment* p1 = Pattern();
    CDARAAppointment* p2 = Pattern();
    CDARAAppointment* p7 = Pattern(7);
    CDARAAppointment* p8 = Pattern();
    CDARAAppointment* p3 = Pattern(3);
    // The order of adding matters. A pattern without an ID gets one more than the highest seen so
    // far: 1, 2, then 8 after the explicit 7. The explicit 3 is free and kept, and does not lower
    // the count, so the clash below gets 9 and not 4.
    for (CDARAAppointment* p : {p1, p2, p7, p8, p3})
        ASSERT_TRUE(storage.Add(p));
    EXPECT_EQ(1u, p1->GetRecurrenceID());
    EXPECT_EQ(2u, p2->GetRecurrenceID());
    EXPECT_EQ(7u, p7->GetRecurrenceID());
    EXPECT_EQ(8u, p8->GetRecurrenceID());
    EXPECT_EQ(3u, p3->GetRecurrenceID());
    EXPECT_EQ(p3, storage.GetRecurrence(3));

    // A pattern under a taken ID gets a fresh one instead of orphaning the first.
    CDARAAppointment* clash = Pattern(2);
    ASSERT_TRUE(storage.Add(clash));
    EXPECT_EQ(9u, clash->GetRecurrenceID());
    EXPECT_EQ(p2, storage.GetRecurrence(2));
    EXPECT_EQ(6, storage.GetRecurrenceCount());
    ASSERT_TRUE(storage.Add(clash));  // the same pattern again: nothing changes
    EXPECT_EQ(9u, clash->GetRecurrenceID());
    EXPECT_EQ(6, storage.GetRecurrenceCount());
}

TEST(AppointmentStorage, UpdateRefilesUnderTheNewDay)
{
    CDARAAppointmentStorage storage;
    CDARAAppointment* a = NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"a");
    storage.Add(a);
    a->SetInterval(D(2023, 5, 10, 9), D(2023, 5, 10, 10));
    // The interval is already changed, so the storage needs the old start to find the day list
    // that still holds the appointment.
    EXPECT_TRUE(storage.Update(a, D(2023, 5, 8, 9)));
    EXPECT_EQ(std::vector<CString>{}, QueryTexts(storage, D(2023, 5, 8), D(2023, 5, 8, 23)));
    EXPECT_EQ(std::vector<CString>{L"a"}, QueryTexts(storage, D(2023, 5, 10), D(2023, 5, 10, 23)));
    // A null old date looks under the current start.
    EXPECT_TRUE(storage.Update(a, COleDateTime()));
    // A wrong old date fails and leaves the appointment as it was.
    EXPECT_FALSE(storage.Update(a, D(2023, 6, 1)));
    EXPECT_EQ(D(2023, 5, 10, 9), a->GetStart());
    // Forcing the add of an appointment still filed elsewhere would file it twice.
    EXPECT_FALSE(storage.Update(a, D(2023, 6, 1), TRUE));
    CDARAAppointmentArray all;
    storage.QueryAll(all);
    EXPECT_EQ(1, all.GetSize());
    // A new one is filed when forced.
    CDARAAppointment* b = NewAppointment(D(2023, 5, 11, 9), D(2023, 5, 11, 10), L"b");
    // Not filed anywhere yet, so the TRUE lets it in. It lands under its own start, 11 May, not
    // under the date passed in.
    EXPECT_TRUE(storage.Update(b, D(2023, 6, 1), TRUE));
    EXPECT_EQ(std::vector<CString>{L"b"}, QueryTexts(storage, D(2023, 5, 11), D(2023, 5, 11, 23)));
}

namespace {
struct Info : CDARAAppointmentBaseResourceInfo {
    CString GetDescription() const override { return L"Room"; }
    COleDateTime GetWorkStart() const override { return D(2023, 1, 1, 8); }
    COleDateTime GetWorkEnd() const override { return D(2023, 1, 1, 17); }
};
}  // namespace

// An appointment is filed under the day its start gives, whatever that start
// is: one whose start is not a valid date is stored, listed and removed as
// any other.
TEST(AppointmentStorage, AnAppointmentIsFiledWhateverItsStart)
{
    CDARAAppointmentStorage storage;
    COleDateTime none;
    // A default COleDateTime is a valid date, 30 December 1899, so the status has to be set by
    // hand.
    none.SetStatus(COleDateTime::invalid);
    CDARAAppointment* app = NewAppointment(none, none, L"Undated");
    ASSERT_EQ(COleDateTime::invalid, app->GetStart().GetStatus());
    const BOOL added = storage.Add(app);
    EXPECT_TRUE(added);
    EXPECT_FALSE(storage.IsEmpty());
    CDARAAppointmentArray all;
    storage.QueryAll(all);
    EXPECT_EQ(std::vector<CString>{L"Undated"}, Texts(all));
    if (!added) {
        delete app;
        return;
    }
    // With auto-delete off, Remove gives the appointment back instead of destroying it, and the
    // delete at the end is the test's duty.
    storage.SetAutoDelete(FALSE);
    EXPECT_TRUE(storage.Remove(app));
    EXPECT_TRUE(storage.IsEmpty());
    delete app;
}

TEST(AppointmentStorage, MultiStorage)
{
    CDARAAppointmentMultiStorage multi;
    CDARAAppointmentStorage unused;
    EXPECT_FALSE(multi.AddStorage(0, &unused, nullptr, FALSE));
    auto* five = new CDARAAppointmentStorage;
    auto* two = new CDARAAppointmentStorage;
    ASSERT_TRUE(multi.AddStorage(5, five, new Info));
    ASSERT_TRUE(multi.AddStorage(2, two, nullptr));
    EXPECT_FALSE(multi.AddStorage(2, two, nullptr));
    EXPECT_FALSE(multi.AddStorage(3, nullptr, nullptr));
    CArray<UINT, UINT> ids;
    multi.GetResourceIDs(ids);
    ASSERT_EQ(2, ids.GetSize());
    EXPECT_EQ(2u, ids[0]);
    EXPECT_EQ(5u, ids[1]);
    // The first storage added becomes the current one, though the ID list above is sorted and
    // starts with 2.
    EXPECT_EQ(5u, multi.GetCurrentResourceID());
    EXPECT_EQ(CString(L"Room"), multi.GetResourceInfo(5)->GetDescription());

    CDARAAppointment* inFive = NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"five");
    ASSERT_TRUE(multi.Add(inFive));
    EXPECT_EQ(5u, inFive->GetResourceID());
    CDARAAppointment* inTwo = NewAppointment(D(2023, 5, 8, 11), D(2023, 5, 8, 12), L"two");
    inTwo->SetResourceID(2);
    ASSERT_TRUE(multi.Add(inTwo));
    EXPECT_EQ(std::vector<CString>{L"five"}, QueryTexts(multi, D(2023, 5, 8), D(2023, 5, 8, 23)));
    ASSERT_TRUE(multi.SetCurrentResourceID(0));
    EXPECT_EQ(2u, QueryTexts(multi, D(2023, 5, 8), D(2023, 5, 8, 23)).size());
    EXPECT_FALSE(multi.SetCurrentResourceID(9));

    // With all resources shown, a series is still found where its occurrence belongs.
    CDARAAppointment* pattern = Pattern();
    pattern->SetResourceID(2);
    ASSERT_TRUE(multi.Add(pattern));
    CDARAAppointment* occurrence = pattern->GetRecurrence()->GetOccurrence(D(2023, 3, 4));
    ASSERT_TRUE(occurrence);
    // A bare series ID finds nothing while no single resource is current. The occurrence also
    // carries resource 2, which tells GetRecurrenceOf where to look.
    EXPECT_EQ(nullptr, multi.GetRecurrence(pattern->GetRecurrenceID()));
    EXPECT_EQ(pattern, multi.GetRecurrenceOf(occurrence));
    ASSERT_TRUE(multi.Remove(occurrence));  // deletes the occurrence, records the exception
    EXPECT_TRUE(pattern->GetRecurrence()->GetException(D(2023, 3, 4))->m_bDeleted);

    // Makes 5 current first, so that its removal also has to reset the current ID to 0.
    ASSERT_TRUE(multi.SetCurrentResourceID(5));
    EXPECT_TRUE(multi.RemoveStorage(5));
    EXPECT_EQ(0u, multi.GetCurrentResourceID());
    EXPECT_FALSE(multi.RemoveStorage(5));
    // No resource of its own and none current: refused, and left with the caller.
    CDARAAppointment* lost = NewAppointment(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"lost");
    EXPECT_FALSE(multi.Add(lost));
    delete lost;
}
