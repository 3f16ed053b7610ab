// The appointment: data rules, day-by-day layout pieces, hit codes and its
// archive form.
#include "officeui/foundation/DARARegistry.h"
#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARARecurrence.h"
#include "officeui/planner/DARARecurrenceRule.h"
#include "PlannerTestSeries.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Checks a single appointment: how it keeps its interval, builds its tooltip, turns day rectangles
// into drawn pieces, answers hits, and goes to and from an archive. The layout tests hand
// SetRectDraw one rectangle a day in date order and read the resulting pieces. The archive tests
// compare stored bytes with a hand-built sequence, load them back, and also feed in older, cut and
// wrong data. FillPlain and PlainHead describe the same appointment and must change together. The
// series tests cover what a pattern writes and how it makes occurrences.
TEST(Appointment, DurationAndAllDay)
{
    CDARAAppointment app;
    app.SetInterval(D(2023, 5, 5), D(2023, 5, 5));
    app.SetAllDay(TRUE);
    // The finish of an all-day appointment is a date that counts in full, so equal start and
    // finish make one day, not zero.
    EXPECT_DOUBLE_EQ(1.0, app.GetDuration().GetTotalDays());

    CDARAAppointment timed;
    timed.SetInterval(D(2023, 5, 5, 10, 30), D(2023, 5, 6, 9));
    timed.SetAllDay(TRUE);
    // The times are cut off: 5 May 10:30 becomes 5 May 0:00 and 6 May 9:00 becomes 6 May 0:00.
    // Setting all day a second time must not move the finish again.
    EXPECT_EQ(D(2023, 5, 5), timed.GetStart());
    EXPECT_EQ(D(2023, 5, 6), timed.GetFinish());
    timed.SetAllDay(TRUE);
    EXPECT_EQ(D(2023, 5, 6), timed.GetFinish());
    // While all day, a new interval is cut to its dates too.
    timed.SetInterval(D(2023, 5, 7, 8), D(2023, 5, 8, 17));
    EXPECT_EQ(D(2023, 5, 7), timed.GetStart());
    EXPECT_EQ(D(2023, 5, 8), timed.GetFinish());
}

TEST(Appointment, ToolTipText)
{
    CDARAAppointment allDay;
    allDay.SetInterval(D(2023, 5, 5), D(2023, 5, 5));
    allDay.SetAllDay(TRUE);
    allDay.SetDescription(L"Holiday");
    EXPECT_EQ(CString(L"Holiday"), allDay.GetToolTipText());

    CDARAAppointment point;
    point.SetInterval(D(2023, 5, 5, 9), D(2023, 5, 5, 9));
    EXPECT_EQ(point.GetStartTimeText(), point.GetToolTipText());
    EXPECT_EQ(-1, point.GetToolTipText().Find(L'-'));
    EXPECT_FALSE(point.GetToolTipText().IsEmpty());

    CDARAAppointment range;
    range.SetInterval(D(2023, 5, 5, 9), D(2023, 5, 5, 10));
    range.SetDescription(CString(L'x', 300));
    const CString tip = range.GetToolTipText();
    // The description part is limited to 256 characters: of the 300 given, 44 are dropped. The
    // times and the line break do not count towards the limit.
    EXPECT_EQ(range.GetStartTimeText() + L"-" + range.GetFinishTimeText() + L"\r\n" + CString(L'x', 256), tip);
}

TEST(Appointment, MidnightFinishFoldsIntoTheDayBefore)
{
    // Monday 22:00 to Wednesday 00:00, one column a day.
    CDARAAppointment app;
    app.SetInterval(D(2023, 5, 8, 22), D(2023, 5, 10));
    app.SetRectDraw(CRect(0, 200, 50, 240), D(2023, 5, 8));
    app.SetRectDraw(CRect(50, 0, 100, 240), D(2023, 5, 9));
    // The finish is midnight, so Wednesday's rectangle has no height. It makes no piece of its
    // own; instead Tuesday's piece takes the finish edge and its entry runs on to 10 May, while
    // its rectangle stays as it was.
    app.SetRectDraw(CRect(100, 0, 150, 0), D(2023, 5, 10));
    const auto& parts = app.GetDrawParts();
    ASSERT_EQ(2, parts.GetSize());
    EXPECT_EQ(CDARAAppointmentDrawPart::EdgeStart, parts.GetPart(0)->m_Edges);
    EXPECT_EQ(CDARAAppointmentDrawPart::EdgeFinish, parts.GetPart(1)->m_Edges);
    EXPECT_EQ(D(2023, 5, 10), parts.GetEntry(1).last);  // Wednesday is Tuesday's piece
    EXPECT_EQ(CRect(50, 0, 100, 240), parts.GetPart(1)->m_Rect);
}

TEST(Appointment, EqualRowsMergeIntoOnePiece)
{
    CDARAAppointment app;
    app.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 10, 17));
    app.SetRectDraw(CRect(0, 10, 50, 30), D(2023, 5, 8));
    app.SetRectDraw(CRect(50, 10, 100, 30), D(2023, 5, 9));
    app.SetRectDraw(CRect(100, 10, 150, 30), D(2023, 5, 10));
    const auto& parts = app.GetDrawParts();
    ASSERT_EQ(1, parts.GetSize());
    EXPECT_EQ(CRect(0, 10, 150, 30), parts.GetPart(0)->m_Rect);
    // Start edge 1 plus finish edge 2: the joined piece holds both ends. In the split case below
    // the middle day has neither and gives 0.
    EXPECT_EQ(3, parts.GetPart(0)->m_Edges);

    // Without merging each day keeps its own piece.
    CDARAAppointment split;
    split.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 10, 17));
    // Set before the first rectangle arrives, so each of them is placed without merging. ResetDraw
    // later drops the pieces and also puts this flag back to TRUE.
    split.GetDrawParts().m_bMerge = FALSE;
    split.SetRectDraw(CRect(0, 10, 50, 30), D(2023, 5, 8));
    split.SetRectDraw(CRect(50, 10, 100, 30), D(2023, 5, 9));
    split.SetRectDraw(CRect(100, 10, 150, 30), D(2023, 5, 10));
    ASSERT_EQ(3, split.GetDrawParts().GetSize());
    EXPECT_EQ(1, split.GetDrawParts().GetPart(0)->m_Edges);
    EXPECT_EQ(0, split.GetDrawParts().GetPart(1)->m_Edges);
    EXPECT_EQ(2, split.GetDrawParts().GetPart(2)->m_Edges);

    split.ResetDraw();
    EXPECT_TRUE(split.GetDrawParts().IsEmpty());
    EXPECT_TRUE(split.GetDrawParts().m_bMerge);
}

TEST(Appointment, HitCodes)
{
    CDARAAppointment oneDay;
    oneDay.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    oneDay.SetRectDraw(CRect(10, 100, 110, 140));
    // The text starts at x 30 inside an edit area from x 10, which leaves 10 to 30 as the lead
    // area that the point at x 15 hits. Right 110 and bottom 140 are already outside, as usual for
    // a CRect.
    oneDay.SetRectEditText(CRect(10, 100, 110, 140), CRect(30, 100, 110, 140));
    struct {
        CPoint pt;
        int code;
    } oneDayCases[] = {
        {CPoint(50, 100), CDARAAppointment::HitTopEdge},    {CPoint(50, 104), CDARAAppointment::HitTopEdge},
        {CPoint(50, 137), CDARAAppointment::HitBottomEdge}, {CPoint(50, 120), CDARAAppointment::HitInside},
        {CPoint(15, 120), CDARAAppointment::HitLeadArea},   {CPoint(5, 120), CDARAAppointment::HitNowhere},
        {CPoint(110, 120), CDARAAppointment::HitNowhere},   {CPoint(50, 140), CDARAAppointment::HitNowhere},
    };
    for (const auto& c : oneDayCases)
        EXPECT_EQ(c.code, oneDay.HitTest(c.pt)) << c.pt.x << "," << c.pt.y;
    oneDay.SetVisibleDraw(FALSE);
    EXPECT_EQ(CDARAAppointment::HitNowhere, oneDay.HitTest(CPoint(50, 120)));

    // A two-day appointment in pieces: horizontal edges.
    CDARAAppointment twoDays;
    twoDays.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 9, 10));
    // Equal rows join these into one piece from 0 to 200, so part 0 below is the whole
    // appointment.
    twoDays.SetRectDraw(CRect(0, 10, 100, 30), D(2023, 5, 8));
    twoDays.SetRectDraw(CRect(100, 10, 200, 30), D(2023, 5, 9));
    auto* part = static_cast<CDARAAppointmentDrawPartEx*>(twoDays.GetDrawParts().GetPart(0));
    ASSERT_TRUE(part);
    part->m_bVisible = TRUE;
    part->m_RectEdit = CRect(20, 10, 200, 30);
    part->m_RectText = CRect(40, 10, 200, 30);
    // With more than one day the ends lie left and right: y 10 is the top line here, yet the
    // answer is the left edge. x 198 is close to the right end at 200, and x 10 lies before the
    // edit area at 20, hence lead area.
    EXPECT_EQ(CDARAAppointment::HitLeftEdge, twoDays.HitTest(CPoint(22, 10)));
    EXPECT_EQ(CDARAAppointment::HitRightEdge, twoDays.HitTest(CPoint(198, 20)));
    EXPECT_EQ(CDARAAppointment::HitLeadArea, twoDays.HitTest(CPoint(10, 20)));
    EXPECT_EQ(CDARAAppointment::HitInside, twoDays.HitTest(CPoint(100, 20)));
}

namespace {
const COLORREF kColours[3] = {0x00102030, 0xFF000000, 0x000000FF};

void FillPlain(CDARAAppointment& app)
{
    app.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10, 30));
    app.SetDescription(L"Call");
    app.SetBackgroundColor(kColours[0]);
    app.SetDurationColor(kColours[1]);
    app.SetForegroundColor(kColours[2]);
    app.SetResourceID(4);
    app.AddImage(3);
    app.AddImage(0);
}

// The bytes of FillPlain's appointment up to its recurrence flag (not recurring).
Bytes PlainHead()
{
    Bytes bytes;
    // The order of these calls is the archive format. The head stops after the recurrence flag
    // because what follows differs: current data has a resource before the images, older data has
    // the images at once.
    bytes.newClass(1, "CDARAAppointment")
        .date(D(2023, 5, 8, 9))
        .date(D(2023, 5, 8, 10, 30))
        .str(L"Call")
        .u32(0)
        .u32(kColours[0])
        .u32(kColours[1])
        .u32(kColours[2])
        .u32(0);  // not recurring: items 9 to 13 are left out
    return bytes;
}
}  // namespace

TEST(Appointment, GoldenBytesOfAPlainAppointment)
{
    CDARAAppointment app;
    FillPlain(app);
    Bytes expected = PlainHead();
    expected.u32(4)   // resource
        .u16(2)   // image count
        .u32(3)
        .u32(0);
    const std::vector<BYTE> bytes = StoreObject(&app);
    EXPECT_EQ(expected.v, bytes);

    std::unique_ptr<CObject> read(LoadObject(bytes, RUNTIME_CLASS(CDARAAppointment)));
    auto* loaded = DYNAMIC_DOWNCAST(CDARAAppointment, read.get());
    ASSERT_TRUE(loaded);
    CDARAAppointmentPropertyList mine, theirs;
    app.GetProperties(mine);
    loaded->GetProperties(theirs);
    EXPECT_TRUE(mine.IsEqual(theirs));
    EXPECT_EQ(4u, loaded->GetResourceID());
    // The time texts are not in the bytes, so they have to be built again after loading.
    EXPECT_EQ(app.GetStartTimeText(), loaded->GetStartTimeText());
}

TEST(Appointment, AnOlderDataVersionHasNoResource)
{
    // An archive of a data version before 10.0 ends with the images.
    Bytes older = PlainHead();
    // No resource here. A reader that expected one would take the image count and part of the
    // image number for it.
    older.u16(1)  // image count
        .u32(3);
    CDARAWorkspaceState state;
    state.m_nVerMajor = 9;
    state.m_nVerMinor = 0;
    DARASetWorkspaceState(&state, FALSE);
    std::unique_ptr<CObject> read(LoadObject(older.v, RUNTIME_CLASS(CDARAAppointment)));
    // Cleared right after the load; otherwise later loads would still be read as version 9 data.
    DARASetWorkspaceState(nullptr, FALSE);
    auto* loaded = DYNAMIC_DOWNCAST(CDARAAppointment, read.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(0u, loaded->GetResourceID());
    ASSERT_EQ(1, loaded->GetImages().GetCount());
    EXPECT_EQ(3, loaded->GetImages().GetHead());
    EXPECT_EQ(CString(L"Call"), loaded->GetDescription());

    // A state of version 10.0 or later reads it as any other.
    CDARAAppointment app;
    FillPlain(app);
    const std::vector<BYTE> bytes = StoreObject(&app);
    // Only the major number changes, which gives exactly 10.0, the first version with a resource.
    state.m_nVerMajor = 10;
    DARASetWorkspaceState(&state, FALSE);
    std::unique_ptr<CObject> current(LoadObject(bytes, RUNTIME_CLASS(CDARAAppointment)));
    DARASetWorkspaceState(nullptr, FALSE);
    ASSERT_TRUE(DYNAMIC_DOWNCAST(CDARAAppointment, current.get()));
    EXPECT_EQ(4u, static_cast<CDARAAppointment*>(current.get())->GetResourceID());
}

TEST(Appointment, LoadedPatternTakesItsIntervalFromTheRule)
{
    CDARAAppointment pattern;
    pattern.SetDescription(L"Stand-up");
    MakeDailyPattern(pattern, COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(0, 11, 0, 0));
    pattern.SetRecurrenceID(5);
    std::vector<BYTE> bytes = StoreObject(&pattern);

    std::unique_ptr<CObject> read(LoadObject(bytes, RUNTIME_CLASS(CDARAAppointment)));
    auto* loaded = DYNAMIC_DOWNCAST(CDARAAppointment, read.get());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsRecurrence());
    // The ID 5 is written, as GoldenBytesOfAPattern shows for its own ID, but the loaded pattern
    // has 0, the value that lets a storage choose a number.
    EXPECT_EQ(0u, loaded->GetRecurrenceID());  // the storage numbers it
    EXPECT_EQ(D(2023, 3, 1, 10), loaded->GetStart());
    EXPECT_EQ(D(2023, 3, 1, 11), loaded->GetFinish());
    ASSERT_TRUE(loaded->GetRecurrence());
    EXPECT_EQ(loaded, loaded->GetRecurrence()->GetPattern());
}

TEST(Appointment, HostileArchivesAreRefused)
{
    CDARAAppointment app;
    FillPlain(app);
    const std::vector<BYTE> good = StoreObject(&app);
    // Every length from 0 to one byte short of the whole, so the data ends inside each field in
    // turn; each load has to give null.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<BYTE> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        std::unique_ptr<CObject> none(LoadObject(part, RUNTIME_CLASS(CDARAAppointment)));
        EXPECT_FALSE(none) << cut;
    }
    // A recurrence slot that holds another class.
    CDARAAppointmentPropertyList notARecurrence;
    Bytes wrong;
    wrong.newClass(1, "CDARAAppointment")
        .date(D(2023, 5, 8, 9))
        .date(D(2023, 5, 8, 10))
        .str(L"x")
        .u32(0).u32(0).u32(0).u32(0)
        .u32(1)  // recurring
        .u32(1).date(D(2023, 5, 8)).u32(0);  // a pattern: its object follows
    // Stored by an archive of its own, so it begins with its class, as an object inside the
    // appointment would. The resource and the empty image list are added after it, so nothing but
    // the class is wrong.
    std::vector<BYTE> tail = StoreObject(&notARecurrence);
    wrong.v.insert(wrong.v.end(), tail.begin(), tail.end());
    wrong.u32(0).u16(0);
    std::unique_ptr<CObject> none(LoadObject(wrong.v, RUNTIME_CLASS(CDARAAppointment)));
    EXPECT_FALSE(none);
}

TEST(Appointment, OccurrenceCopiesThePattern)
{
    CDARAAppointment pattern;
    pattern.SetDescription(L"Night shift");
    pattern.SetResourceID(3);
    // The finish of one day and two hours counts from the occurrence's date: 5 March gives 22:00
    // that day to 2:00 on 6 March.
    MakeDailyPattern(pattern, COleDateTimeSpan(0, 22, 0, 0), COleDateTimeSpan(1, 2, 0, 0));
    // Without an ID an occurrence could not name its series, so none is made.
    EXPECT_EQ(nullptr, pattern.CreateOccurrence(D(2023, 3, 5)));  // no ID yet
    pattern.SetRecurrenceID(9);
    std::unique_ptr<CDARAAppointment> occurrence(pattern.CreateOccurrence(D(2023, 3, 5)));
    ASSERT_TRUE(occurrence);
    EXPECT_EQ(D(2023, 3, 5, 22), occurrence->GetStart());
    EXPECT_EQ(D(2023, 3, 6, 2), occurrence->GetFinish());
    EXPECT_EQ(CString(L"Night shift"), occurrence->GetDescription());
    EXPECT_TRUE(occurrence->IsRecurrenceClone());
    EXPECT_FALSE(occurrence->IsExceptionChanged());
    EXPECT_EQ(9u, occurrence->GetRecurrenceID());
    EXPECT_EQ(3u, occurrence->GetResourceID());
    EXPECT_EQ(nullptr, occurrence->GetRecurrence());
    EXPECT_EQ(nullptr, occurrence->CreateOccurrence(D(2023, 3, 6)));
}

TEST(Appointment, MistypedPropertiesAreSkipped)
{
    CDARAAppointment app;
    app.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    CDARAAppointmentPropertyList props;
    props.Add(DARA_PROP_START, new CDARAAppointmentProperty(L"not a date"));
    props.Add(DARA_PROP_DESCRIPTION, new CDARAAppointmentProperty(L"kept"));
    props.Add(DARA_PROP_CLR_BACKGROUND, new CDARAAppointmentProperty(L"red"));
    // FALSE only says that this is no occurrence; the properties were applied all the same. Each
    // is judged alone, so the text given for the start and the colour is skipped and the
    // description between them is kept.
    EXPECT_FALSE(app.SetProperties(props));  // not an occurrence
    EXPECT_EQ(D(2023, 5, 8, 9), app.GetStart());
    EXPECT_EQ(CString(L"kept"), app.GetDescription());
    EXPECT_EQ(CDARAAppointment::kNoColor, app.GetBackgroundColor());
}

TEST(Appointment, GoldenBytesOfAPattern)
{
    CDARARecurrenceRuleWeekly rule;
    rule.SetID(CDARARecurrenceBaseRule::RuleWeekly);
    rule.SetDays(CDARARecurrenceRuleWeekly::Monday | CDARARecurrenceRuleWeekly::Friday);
    rule.SetSpan(2);
    rule.SetDateStart(D(2023, 5, 8));
    // The times are parts of a day: 0.375 is 9:00 and 0.5 is 12:00. With the start date 8 May they
    // give the interval 9:00 to 12:00 in the bytes, though SetInterval is not called.
    rule.SetTimeStart(COleDateTimeSpan(0.375));
    rule.SetTimeFinish(COleDateTimeSpan(0.5));
    auto* recurrence = new CDARARecurrence;
    recurrence->SetRule(&rule);
    CDARAAppointment pattern;
    pattern.SetDescription(L"Sync");
    pattern.SetRecurrence(recurrence);
    pattern.SetRecurrenceID(3);

    Bytes expected;
    expected.newClass(1, "CDARAAppointment")
        .date(D(2023, 5, 8, 9))
        .date(D(2023, 5, 8, 12))
        .str(L"Sync")
        .u32(0)
        .u32(CDARAAppointment::kNoColor).u32(CDARAAppointment::kNoColor).u32(CDARAAppointment::kNoColor)
        .u32(1)                 // recurring
        .u32(3)                 // its ID
        .date(COleDateTime())   // no occurrence date
        .u32(0)                 // the pattern, not an occurrence: the recurrence object follows
        .newClass(1, "CDARARecurrence")
        .newClass(2, "CDARARecurrenceRuleWeekly")
        .date(D(2023, 5, 8))
        .u32(0).f64(0.375)
        .u32(0).f64(0.5)
        .u32(0)                 // no limit
        .date(COleDateTime())
        .u32(10)                // limit count
        .u32(2)                 // rule ID
        .u32(2).u32(17)         // span, Monday | Friday
        .u32(0)                 // no exceptions
        .u32(0)                 // resource
        .u16(0);                // no images
    EXPECT_EQ(expected.v, StoreObject(&pattern));
}
