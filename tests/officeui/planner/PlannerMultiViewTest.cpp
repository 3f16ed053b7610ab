// The multi-resource view: every day split into a column per resource of a
// multi storage, the double caption row with the resource names, each
// resource's appointments in its own columns, all-day rows counted per
// resource, and the resources picked up again from the storage.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using planner_test::PlannerWindow;

using planner_test::CTestResource;

class PlannerMultiView : public PlannerWindow {
protected:
    // Anna (1) and Bob (2) over Monday 8 to Wednesday 10 May 2023.
    void MakeMulti()
    {
        Make(610, 460);
        m_planner->SetTimeDelta(0, FALSE);
        auto* storage = new CDARAAppointmentMultiStorage;
        m_anna = new CTestResource(L"Anna");
        m_anna->m_dtStart = COleDateTime(2023, 1, 1, 10, 0, 0);
        m_anna->m_dtEnd = COleDateTime(2023, 1, 1, 14, 0, 0);
        storage->AddStorage(1, new CDARAAppointmentStorage, m_anna);
        storage->AddStorage(2, new CDARAAppointmentStorage, new CTestResource(L"Bob"));
        ASSERT_TRUE(m_planner->SetStorage(storage));
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));
        m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 10), FALSE);
    }
    CDARAAppointment* AddFor(UINT resource, const COleDateTime& start, const COleDateTime& finish, BOOL allDay = FALSE)
    {
        auto* app = new CDARAAppointment;
        app->SetInterval(start, finish);
        app->SetAllDay(allDay);
        app->SetResourceID(resource);
        EXPECT_TRUE(m_planner->AddAppointment(app));
        return app;
    }
    CDARAPlannerViewMulti* Multi() const { return static_cast<CDARAPlannerViewMulti*>(m_planner->GetCurrentView()); }

    CTestResource* m_anna = nullptr;
};

TEST_F(PlannerMultiView, OnlyWithAStorageOfResources)
{
    Make(400, 300);
    EXPECT_FALSE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, m_planner->GetType());
}

TEST_F(PlannerMultiView, ColumnsPerResourceAndDay)
{
    MakeMulti();
    CDARAPlannerViewMulti* view = Multi();
    ASSERT_EQ(CDARAPlannerManagerCtrl::VIEW_MULTI, m_planner->GetType());
    ASSERT_EQ(3, view->GetViewDays());
    ASSERT_EQ(2, view->GetResourceCount());
    EXPECT_EQ(L"Anna", view->GetResource(0).m_strName);
    EXPECT_EQ(2u, view->GetResource(1).m_nResourceID);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const CRect day = view->GetViewRects()[d];
        const CRect a = view->GetResource(0).m_arDayRects[d], b = view->GetResource(1).m_arDayRects[d];
        const int half = Round(day.Width() / 2.0);
        EXPECT_EQ(CRect(day.left, day.top, day.left + half, day.bottom), a);
        EXPECT_EQ(CRect(day.left + half, day.top, day.right, day.bottom), b);
    }
    // Two caption rows: dates above, resource names below.
    const int row = view->GetRowHeight();
    EXPECT_EQ(2 * row, view->GetHeaderHeight());
    const CRect b1 = view->GetResource(1).m_arDayRects[1];
    EXPECT_EQ(CDARAPlannerView::HT_Header, view->HitTest(CPoint(b1.left + 5, row / 2)));
    EXPECT_EQ(CDARAPlannerView::HT_HeaderResource, view->HitTest(CPoint(b1.left + 5, row + row / 2)));
    EXPECT_EQ(2u, view->GetResourceIDFromPoint(CPoint(b1.left + 5, row + 2)));
    EXPECT_EQ(view->GetCurrentResourceID(), view->GetResourceIDFromPoint(CPoint(b1.left + 5, 2)));
}

TEST_F(PlannerMultiView, AppointmentsInTheirResourceColumns)
{
    MakeMulti();
    CDARAAppointment* anna = AddFor(1, D(2023, 5, 9, 9), D(2023, 5, 9, 10));
    CDARAAppointment* bob = AddFor(2, D(2023, 5, 9, 9), D(2023, 5, 9, 10));
    CDARAPlannerViewMulti* view = Multi();
    const CRect a = view->GetResource(0).m_arDayRects[1], b = view->GetResource(1).m_arDayRects[1];
    const CRect ra = anna->GetRectDraw(), rb = bob->GetRectDraw();
    // Both whole width in their own columns: not side by side in one.
    EXPECT_EQ(a.left, ra.left);
    EXPECT_EQ(a.right - 6, ra.right);
    EXPECT_EQ(b.left, rb.left);
    EXPECT_EQ(b.right - 6, rb.right);
    EXPECT_EQ(ra.top, rb.top);
    EXPECT_EQ(anna, view->GetAppointmentFromPoint(ra.CenterPoint()));
    EXPECT_EQ(bob, view->GetAppointmentFromPoint(rb.CenterPoint()));
}

TEST_F(PlannerMultiView, AllDayRowsCountPerResource)
{
    MakeMulti();
    CDARAAppointment* anna[3];
    for (int i = 0; i < 3; ++i)
        anna[i] = AddFor(1, D(2023, 5, 9), D(2023, 5, 9), TRUE);
    CDARAAppointment* bob = AddFor(2, D(2023, 5, 9), D(2023, 5, 9), TRUE);
    CDARAPlannerViewMulti* view = Multi();
    const int row = view->GetRowHeight();
    // Three rows for Anna's three; Bob's one lies on the first.
    EXPECT_GE(view->GetAllDayHeight(), 3 * (row + 2));
    EXPECT_LT(view->GetAllDayHeight(), 4 * (row + 2));
    int tops[3];
    for (int i = 0; i < 3; ++i)
        tops[i] = anna[i]->GetRectDraw(D(2023, 5, 9)).top;
    std::sort(tops, tops + 3);
    EXPECT_EQ(tops[0] + row + 2, tops[1]);
    EXPECT_EQ(tops[0] + 2 * (row + 2), tops[2]);
    EXPECT_EQ(tops[0], bob->GetRectDraw(D(2023, 5, 9)).top);
    EXPECT_EQ(view->GetResource(1).m_arDayRects[1].left, bob->GetRectDraw(D(2023, 5, 9)).left);
}

// The day view over a storage of resources keeps the current resource's
// working hours: Anna's 10 to 14, then Bob's, who has none, the window's.
TEST_F(PlannerMultiView, TheDayViewShowsTheCurrentResourcesWorkingHours)
{
    MakeMulti();
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE));
    CDARAPlannerView* view = m_planner->GetCurrentView();
    ASSERT_EQ(1u, m_planner->GetCurrentResourceID());
    CDARAGlobals& g = DARAGlobals();
    auto pixelAt = [&](int hour) {
        uitest::DibCanvas canvas(610, 460);
        view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 610, 460));
        const CRect day = view->GetViewRects()[0];
        return canvas.Pixel(day.left + 20, day.top + (hour - view->GetScrollOffset()) * view->GetRowHeight() + 5);
    };
    EXPECT_EQ(g.m_clrWindow, pixelAt(11));
    EXPECT_EQ(g.m_clrFace, pixelAt(15));
    m_planner->SetCurrentResourceID(2, FALSE);
    EXPECT_EQ(g.m_clrWindow, pixelAt(15));
}

// A resource's long appointment keeps one piece per day in that day's
// column (the columns of two days are not side by side), and each day
// stacks its own long appointments.
TEST_F(PlannerMultiView, LongAppointmentsKeepAPieceAndARowPerDay)
{
    MakeMulti();
    CDARAAppointment* monday = AddFor(1, D(2023, 5, 8), D(2023, 5, 8), TRUE);
    CDARAAppointment* twoDays = AddFor(1, D(2023, 5, 8, 6), D(2023, 5, 9, 12));  // 30 hours: long
    CDARAPlannerViewMulti* view = Multi();
    const int row = view->GetRowHeight();
    const int top = view->GetHeaderHeight() + 1;
    ASSERT_EQ(2, twoDays->GetDrawParts().GetSize());
    for (int d = 0; d < 2; ++d) {
        const CRect anna = view->GetResource(0).m_arDayRects[d];
        const CRect piece = twoDays->GetRectDraw(D(2023, 5, 8 + d));
        EXPECT_EQ(anna.left, piece.left) << d;
        EXPECT_EQ(anna.right, piece.right) << d;
    }
    // Monday: under the one-day appointment; Tuesday: on the first row.
    EXPECT_EQ(top, monday->GetRectDraw(D(2023, 5, 8)).top);
    EXPECT_EQ(top + row + 2, twoDays->GetRectDraw(D(2023, 5, 8)).top);
    EXPECT_EQ(top, twoDays->GetRectDraw(D(2023, 5, 9)).top);
}

// Without the duration strips (draw flag 0x100) each column of a later day
// starts one pixel past the day's line: a long appointment's bar there
// starts with it, as the short ones do.
TEST_F(PlannerMultiView, LongBarsStartWithTheirColumnWithoutStrips)
{
    for (DWORD flags : {0x0ul, 0x100ul}) {
        SCOPED_TRACE(flags);
        MakeMulti();
        m_planner->SetDrawFlags(flags, FALSE);
        CDARAAppointment* twoDays = AddFor(2, D(2023, 5, 8), D(2023, 5, 9), TRUE);
        CDARAAppointment* timed = AddFor(2, D(2023, 5, 9, 12), D(2023, 5, 9, 13));
        m_planner->AdjustLayout(FALSE);
        CDARAPlannerViewMulti* view = Multi();
        for (int d = 0; d < 2; ++d) {
            const CRect bob = view->GetResource(1).m_arDayRects[d];
            const int left = bob.left + ((flags & 0x100) && d > 0 ? 1 : 0);
            EXPECT_EQ(left, twoDays->GetRectDraw(D(2023, 5, 8 + d)).left) << d;
            EXPECT_EQ(bob.right, twoDays->GetRectDraw(D(2023, 5, 8 + d)).right) << d;
        }
        EXPECT_EQ(twoDays->GetRectDraw(D(2023, 5, 9)).left, timed->GetRectDraw(D(2023, 5, 9)).left);
    }
}

// A storage of resources that has none: no column, so nothing of a
// resource, not even working rows, is drawn.
TEST_F(PlannerMultiView, WithoutResourcesNoColumnIsDrawn)
{
    Make(610, 460);
    m_planner->SetTimeDelta(0, FALSE);
    ASSERT_TRUE(m_planner->SetStorage(new CDARAAppointmentMultiStorage));
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));
    CDARAPlannerViewMulti* view = Multi();
    ASSERT_EQ(0, view->GetResourceCount());
    uitest::DibCanvas canvas(610, 460);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 610, 460));
    const CRect day = view->GetViewRects()[0];
    const int ten = day.top + (10 - view->GetScrollOffset()) * view->GetRowHeight() + 5;
    EXPECT_EQ(DARAGlobals().m_clrFace, canvas.Pixel(day.left + 40, ten));
}

TEST_F(PlannerMultiView, ResourcesArePickedUpAgain)
{
    MakeMulti();
    CDARAPlannerViewMulti* view = Multi();
    EXPECT_FALSE(view->OnUpdate());
    m_anna->m_strName = L"Anna B.";
    EXPECT_TRUE(view->OnUpdate());
    EXPECT_EQ(L"Anna B.", view->GetResource(0).m_strName);
    m_anna->m_dtEnd = COleDateTime(2023, 1, 1, 15, 0, 0);
    EXPECT_TRUE(view->OnUpdate());
    EXPECT_FALSE(view->OnUpdate());

    planner_test::ClickCatcher changed(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED);
    EXPECT_TRUE(view->SetCurrentResourceID(2, FALSE, TRUE));
    EXPECT_EQ(2u, view->GetCurrentResourceID());
    EXPECT_EQ(1, changed.Count());
    EXPECT_TRUE(view->SetCurrentResourceID(2, FALSE, TRUE));  // no change, no notice
    EXPECT_EQ(1, changed.Count());
}

// Picking the resources up again takes their IDs, names and hours, never
// the current resource: a view without one keeps none, whatever resource
// the storage files new appointments under.
TEST_F(PlannerMultiView, PickingUpTheResourcesLeavesTheCurrentOne)
{
    MakeMulti();
    CDARAPlannerViewMulti* view = Multi();
    auto* storage = static_cast<CDARAAppointmentBaseMultiStorage*>(m_planner->GetStorage());
    view->SetCurrentResourceID(0, FALSE, FALSE);
    ASSERT_TRUE(storage->SetCurrentResourceID(2));
    m_anna->m_strName = L"Anna C.";
    EXPECT_TRUE(view->OnUpdate());
    EXPECT_EQ(0u, view->GetCurrentResourceID());
    EXPECT_EQ(2u, m_planner->GetCurrentResourceID());  // the window falls back to the storage's
}

TEST_F(PlannerMultiView, DrawsNamesAndSeparators)
{
    MakeMulti();
    CDARAPlannerViewMulti* view = Multi();
    uitest::DibCanvas canvas(610, 460);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 610, 460));
    const CRect b = view->GetResource(1).m_arDayRects[0];
    const int row = view->GetRowHeight();
    // Anna works 10 to 14, Bob the window's 9 to 18: at 15 only Bob's row is a working one.
    const CRect a = view->GetResource(0).m_arDayRects[0];
    const int eleven = a.top + (11 - view->GetScrollOffset()) * row + row / 2;
    const int fifteen = eleven + 4 * row;
    CDARAGlobals& g = DARAGlobals();
    EXPECT_EQ(g.m_clrFace, canvas.Pixel(a.left + 20, fifteen));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(b.left + 20, fifteen));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(a.left + 20, eleven));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(b.left + 20, eleven));
    // Between Anna's and Bob's columns: the look's header separator between
    // the names (its shadow side left of Bob's column), a line through the
    // all-day area and the rows; none between the dates above.
    EXPECT_EQ(g.m_clrShadow, canvas.Pixel(b.left - 1, row + 3));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(b.left, view->GetHeaderHeight() + 2));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(b.left, b.top + 100));
    EXPECT_NE(RGB(128, 128, 128), canvas.Pixel(b.left, row / 2));
    EXPECT_NE(g.m_clrShadow, canvas.Pixel(b.left - 1, row / 2));

    // A time selection shows in the current resource's columns only (Anna's, the storage's first).
    ASSERT_EQ(1u, view->GetCurrentResourceID());
    view->SetSelection(D(2023, 5, 8, 11), D(2023, 5, 8, 11, 59) + COleDateTimeSpan(0, 0, 0, 59), FALSE);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 610, 460));
    const COLORREF selected = canvas.Pixel(a.left + 20, eleven);
    EXPECT_NE(g.m_clrWindow, selected);
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(b.left + 20, eleven));
    view->SetCurrentResourceID(2, FALSE, FALSE);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 610, 460));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(a.left + 20, eleven));
    EXPECT_EQ(selected, canvas.Pixel(b.left + 20, eleven));
}

TEST_F(PlannerMultiView, ResourceCaptionTooltipNamesTheResource)
{
    MakeMulti();
    CDARAPlannerViewMulti* view = Multi();
    const int row = view->GetRowHeight();
    struct Case {
        INT_PTR resource, day;
        LPCWSTR name;
    } cases[] = {{0, 0, L"Anna"}, {1, 0, L"Bob"}, {0, 2, L"Anna"}, {1, 2, L"Bob"}};
    for (const Case& c : cases) {
        const CRect col = view->GetResource(c.resource).m_arDayRects[c.day];
        EXPECT_EQ(CString(c.name), view->GetToolTipText(CPoint(col.CenterPoint().x, row + row / 2)))
            << "resource " << c.resource << " day " << c.day;
        // The date caption above names no resource.
        EXPECT_EQ(CString(), view->GetToolTipText(CPoint(col.CenterPoint().x, row / 2)));
    }
    // Elsewhere the appointment under the point speaks for itself.
    CDARAAppointment* app = AddFor(2, D(2023, 5, 9, 11), D(2023, 5, 9, 12));
    app->SetDescription(L"Review");
    const CPoint inside = app->GetRectDraw(D(2023, 5, 9)).CenterPoint();
    ASSERT_FALSE(app->GetToolTipText().IsEmpty());
    EXPECT_EQ(app->GetToolTipText(), view->GetToolTipText(inside));
    EXPECT_EQ(CString(), view->GetToolTipText(CPoint(view->GetResource(0).m_arDayRects[1].left + 10, inside.y)));
}

TEST_F(PlannerMultiView, WholeDaysHighlightOnlyForTheCurrentResource)
{
    MakeMulti();
    CDARAPlannerViewMulti* view = Multi();
    view->SetSelection(D(2023, 5, 9), D(2023, 5, 9) + COleDateTimeSpan(0, 23, 59, 59), FALSE);
    m_planner->AdjustLayout(FALSE);
    ASSERT_TRUE(view->IsWholeDaySelected(1));
    uitest::DibCanvas canvas(610, 460);
    const int y = view->GetRect().top - 3;
    auto probe = [&](INT_PTR resource, int day) {
        return canvas.Pixel(view->GetResource(resource).m_arDayRects[day].CenterPoint().x, y);
    };
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 610, 460));
    const COLORREF plain = probe(0, 0);
    const COLORREF selected = probe(0, 1);
    EXPECT_NE(plain, selected);
    EXPECT_EQ(plain, probe(1, 1));
    view->SetCurrentResourceID(2, FALSE, FALSE);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 610, 460));
    EXPECT_EQ(plain, probe(0, 1));
    EXPECT_EQ(selected, probe(1, 1));
}

}  // namespace

TEST_F(PlannerMultiView, AClickTakesTheResourceOfItsColumn)
{
    MakeMulti();
    CDARAPlannerViewMulti* view = Multi();
    ASSERT_EQ(1u, view->GetCurrentResourceID());
    const int row = view->GetRowHeight();
    const CRect bob = view->GetResource(1).m_arDayRects[1];
    const CRect anna = view->GetResource(0).m_arDayRects[2];
    struct Case {
        const char* name;
        CPoint at;
        UINT resource;
        COleDateTime day;
    } const cases[] = {
        {"Bob's time rows on Tuesday", CPoint(bob.left + 5, bob.top + 2 * row + 2), 2u, D(2023, 5, 9)},
        {"Anna's name on Wednesday", CPoint(anna.left + 5, row + row / 2), 1u, D(2023, 5, 10)},
        {"Bob's name on Tuesday", CPoint(bob.left + 5, row + row / 2), 2u, D(2023, 5, 9)},
    };
    planner_test::ClickCatcher changed(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED);
    int notices = 0;
    UINT before = view->GetCurrentResourceID();
    for (const Case& c : cases) {
        ASSERT_EQ(c.resource, view->GetResourceIDFromPoint(c.at)) << c.name;
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.at.x, c.at.y));
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
        EXPECT_EQ(c.resource, view->GetCurrentResourceID()) << c.name;
        EXPECT_EQ(c.day, view->GetDate()) << c.name;
        notices += c.resource != before ? 1 : 0;
        before = c.resource;
        EXPECT_EQ(notices, changed.Count()) << c.name;
    }
    // A window told not to notify its parent keeps this change quiet too.
    m_planner->m_bNotifyParent = FALSE;
    const CPoint anna1(view->GetResource(0).m_arDayRects[1].left + 5, bob.top + 2 * row + 2);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(anna1.x, anna1.y));
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(anna1.x, anna1.y));
    EXPECT_EQ(1u, view->GetCurrentResourceID());
    EXPECT_EQ(notices, changed.Count());
}
