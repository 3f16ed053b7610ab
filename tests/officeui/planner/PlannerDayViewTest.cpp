// The planner window with its day view: layout of rows, the all-day area and
// overlapping appointments at fixed sizes, hit tests, the date under a
// point, selection by clicks and keys sent as messages, and drawing probed
// pixel by pixel.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using planner_test::kBack;
using planner_test::kDuration;

// A planner window of a fixed client size on a hidden host, on Monday
// 8 May 2023, with 16-pixel rows at least.
class PlannerDayView : public ::testing::Test {
protected:
    void Make(int width, int height, int timeDelta, DWORD style = 0)
    {
        m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, width + 50, height + 50}, WS_POPUP);
        m_planner = std::make_unique<CDARAPlannerManagerCtrl>();
        m_planner->SetRowHeight(16);
        // WS_VSCROLL asks for the planner's scroll bar; without it the view
        // has the whole width.
        m_planner->m_bShowScrollBar = (style & WS_VSCROLL) != 0;
        ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, width, height),
                                      CWnd::FromHandle(m_host->Get()), 100));
        m_planner->SetTimeDelta(timeDelta, FALSE);
        m_planner->SetDate(D(2023, 5, 8), FALSE);
    }
    CDARAAppointment* Add(const COleDateTime& start, const COleDateTime& finish, BOOL allDay = FALSE)
    {
        auto* app = new CDARAAppointment;
        app->SetInterval(start, finish);
        app->SetAllDay(allDay);
        app->SetBackgroundColor(kBack);
        app->SetDurationColor(kDuration);
        EXPECT_TRUE(m_planner->AddAppointment(app));
        return app;
    }
    CDARAPlannerViewDay* View() const { return static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView()); }
    CRect ViewRect() const { return View()->GetViewRects()[0]; }

    std::unique_ptr<uitest::ScopedWindow> m_host;
    std::unique_ptr<CDARAPlannerManagerCtrl> m_planner;
};

TEST_F(PlannerDayView, RowsAndAreasAtFixedSizes)
{
    struct Case {
        int width, height, delta;
        int minTimeScaleRight, header, allDay, rowHeight, page;
    } cases[] = {
        // 30-minute rows: the rows do not fit, the all-day area takes the leftover 10 pixels.
        {400, 300, 1, 53, 16, 28, 16, 16},
        // 60-minute rows: rows grow to 17 and hold the whole day; the all-day area takes the rest.
        {400, 460, 0, 37, 17, 35, 17, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Make(c.width, c.height, c.delta);
        const CDARAPlannerViewDay* view = View();
        // Two or three rows of the asked height and 5 pixels wide.
        const int scale = view->GetTimeScaleRect().right;
        EXPECT_LE(c.minTimeScaleRight, scale);
        EXPECT_EQ(c.header, view->GetHeaderHeight());
        EXPECT_EQ(c.allDay, view->GetAllDayHeight());
        EXPECT_EQ(c.rowHeight, view->GetRowHeight());
        EXPECT_EQ(CRect(scale, c.header + c.allDay, c.width, c.height), ViewRect());
        EXPECT_EQ(c.page, ViewRect().Height() / view->GetRowHeight());
    }
}

// The time scale is two rows and 5 pixels wide with hour rows, three rows
// and 5 pixels with shorter ones, whatever its labels measure.
TEST_F(PlannerDayView, TimeScaleIsTwoOrThreeRowsWide)
{
    for (int delta : {0, 1, 3}) {
        Make(400, 460, delta);
        // Rows of the height asked for (16), before the layout stretches
        // them to fill the window.
        const int rows = delta == 0 ? 2 : 3;
        EXPECT_EQ(rows * 16 + 5, View()->GetTimeScaleRect().Width()) << delta;
    }
}

TEST_F(PlannerDayView, OverlapsShareTheDayInColumns)
{
    Make(400, 460, 0);  // 17-pixel rows from y 52, day column from the time scale to 400
    CDARAAppointment* a = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 11));
    CDARAAppointment* b = Add(D(2023, 5, 8, 9, 30), D(2023, 5, 8, 10));
    CDARAAppointment* c = Add(D(2023, 5, 8, 10, 30), D(2023, 5, 8, 12));
    const int x0 = View()->GetTimeScaleRect().right;
    const int base = 52 - 1, w = (400 - x0) / 2;
    EXPECT_EQ(CRect(x0, 9 * 17 + base, x0 + w - 3, 11 * 17 + base), a->GetRectDraw());
    EXPECT_EQ(CRect(x0 + w, 9 * 17 + base, 400 - 6, 10 * 17 + base), b->GetRectDraw());
    EXPECT_EQ(CRect(x0 + w, 10 * 17 + base, 400 - 6, 12 * 17 + base), c->GetRectDraw());

    // Touching appointments do not overlap: both keep the full width.
    m_planner->RemoveAllAppointments();
    CDARAAppointment* first = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    CDARAAppointment* second = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    EXPECT_EQ(CRect(x0, 9 * 17 + base, 394, 10 * 17 + base), first->GetRectDraw());
    EXPECT_EQ(CRect(x0, 10 * 17 + base, 394, 11 * 17 + base), second->GetRectDraw());
}

TEST_F(PlannerDayView, ShortAppointmentsSnapToRows)
{
    Make(400, 460, 0);
    const int base = 51;
    struct Case {
        COleDateTime start, finish;
        int top, bottom;
    } cases[] = {
        {D(2023, 5, 8, 9, 10), D(2023, 5, 8, 9, 40), 9 * 17 + base, 10 * 17 + base},   // inside one row
        {D(2023, 5, 8, 14), D(2023, 5, 8, 14), 14 * 17 + base, 15 * 17 + base},         // zero length: one row
        {D(2023, 5, 8, 22), D(2023, 5, 9, 2), 22 * 17 + base, 24 * 17 + base},          // to the day's end
    };
    for (const Case& c : cases) {
        CDARAAppointment* app = Add(c.start, c.finish);
        EXPECT_EQ(c.top, app->GetRectDraw(D(2023, 5, 8)).top);
        EXPECT_EQ(c.bottom, app->GetRectDraw(D(2023, 5, 8)).bottom);
        m_planner->RemoveAllAppointments();
    }
}

TEST_F(PlannerDayView, NightAppointmentContinuesOnTheNextDay)
{
    Make(700, 460, 0);
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 9), FALSE);
    CDARAAppointment* app = Add(D(2023, 5, 8, 22), D(2023, 5, 9, 2));
    const CRect first = app->GetRectDraw(D(2023, 5, 8));
    const CRect second = app->GetRectDraw(D(2023, 5, 9));
    const CRect day2 = View()->GetViewRects()[1];
    EXPECT_EQ(22 * 17 + 51, first.top);
    EXPECT_EQ(24 * 17 + 51, first.bottom);
    EXPECT_EQ(day2.left, second.left);
    EXPECT_EQ(day2.top - 1, second.top);
    EXPECT_EQ(2 * 17 + 51, second.bottom);
}

TEST_F(PlannerDayView, LongAppointmentsStackInTheAllDayArea)
{
    Make(400, 460, 0);
    CDARAAppointment* day = Add(D(2023, 5, 8), D(2023, 5, 8), TRUE);
    CDARAAppointment* full = Add(D(2023, 5, 8, 8), D(2023, 5, 9, 8));  // exactly 24 hours: long
    CDARAPlannerViewDay* view = View();
    EXPECT_EQ(2, view->GetAllDayHeight() >= 2 * (view->GetRowHeight() + 2) ? 2 : 1);
    const CRect r1 = day->GetRectDraw(D(2023, 5, 8));
    const CRect r2 = full->GetRectDraw(D(2023, 5, 8));
    const int top = view->GetHeaderHeight() + 1;
    EXPECT_EQ(top, std::min(r1.top, r2.top));
    EXPECT_EQ(top + view->GetRowHeight() + 2, std::max(r1.top, r2.top));
    EXPECT_LE(std::max(r1.bottom, r2.bottom), ViewRect().top);
}

TEST_F(PlannerDayView, HitTestsAndDatesFromPoints)
{
    Make(400, 460, 0);  // header 0..17, all-day 17..52, rows from 52, time scale from x 0
    CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    const CRect r = app->GetRectDraw();
    struct Case {
        CPoint point;
        int code;
    } cases[] = {
        {{100, 5}, CDARAPlannerView::HT_Header},
        {{100, 30}, CDARAPlannerView::HT_AllDay},
        {{100, 60}, CDARAPlannerView::HT_Client},
        {{10, 100}, CDARAPlannerView::HT_TimeBar},
        {{10, 5}, CDARAPlannerView::HT_Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, View()->HitTest(c.point)) << c.point.x << "," << c.point.y;
    const int code = View()->HitTest(r.CenterPoint());
    EXPECT_GE(code, CDARAPlannerView::HT_AppointmentFirst);
    EXPECT_LE(code, CDARAPlannerView::HT_AppointmentLast);

    EXPECT_EQ(D(2023, 5, 8, 3), View()->GetDateFromPoint(CPoint(100, 52 + 3 * 17 + 2)));
    EXPECT_EQ(D(2023, 5, 8, 3), View()->GetDateFromPoint(CPoint(10, 52 + 3 * 17 + 2)));  // time scale
    EXPECT_EQ(D(2023, 5, 8), View()->GetDateFromPoint(CPoint(100, 30)));                 // all-day area
}

TEST_F(PlannerDayView, TooNarrowViewHasNoDateUnderAPoint)
{
    Make(400, 460, 0);
    // Seven days from a Tuesday (a week from Monday would be the week view).
    m_planner->SetDateInterval(D(2023, 5, 9), D(2023, 5, 15), FALSE);
    // Seven days in three pixels: no day is under any point.
    const int scale = View()->GetTimeScaleRect().right;
    m_planner->SetWindowPos(nullptr, 0, 0, scale + 3, 460, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(3, View()->GetRect().right - View()->GetTimeScaleRect().right);
    EXPECT_EQ(0.0, View()->GetDateFromPoint(CPoint(scale + 1, 100)).m_dt);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(scale + 1, 100));
    EXPECT_EQ(D(2023, 5, 9), View()->GetDateStart());
}

TEST_F(PlannerDayView, SelectionSnapsToRows)
{
    Make(400, 300, 1);
    CDARAPlannerViewDay* view = View();
    // One instant becomes one row from it.
    view->SetSelection(D(2023, 5, 8, 9), D(2023, 5, 8, 9), FALSE);
    EXPECT_EQ(D(2023, 5, 8, 9), view->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 8, 9, 29, 59), view->GetSelectionEnd());
    view->SetSelection(D(2023, 5, 8, 9, 40), D(2023, 5, 8, 11, 10), FALSE);
    EXPECT_EQ(D(2023, 5, 8, 9, 30), view->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 8, 11, 29, 59), view->GetSelectionEnd());
    EXPECT_FALSE(view->IsWholeDaySelected(0));
    view->SetSelection(D(2023, 5, 8), COleDateTime(2023, 5, 8, 23, 59, 59), FALSE);
    EXPECT_TRUE(view->IsWholeDaySelected(0));
    // One instant in the day's last row, off its start: the row from it
    // would run into the next day; the selection ends with the days shown,
    // a valid time (not hour 24).
    view->SetSelection(D(2023, 5, 8, 23, 50), D(2023, 5, 8, 23, 50), FALSE);
    EXPECT_EQ(COleDateTime::valid, view->GetSelectionEnd().GetStatus());
    EXPECT_EQ(D(2023, 5, 8, 23, 50), view->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 8, 23, 59, 59), view->GetSelectionEnd());
}

TEST_F(PlannerDayView, ClicksAndKeysMoveTheSelection)
{
    Make(400, 460, 0);
    const HWND hwnd = m_planner->GetSafeHwnd();
    CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));

    // A click on an empty row selects that row; one on the appointment
    // selects it, and the time selection follows to the row under it.
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 52 + 14 * 17 + 3));
    EXPECT_EQ(D(2023, 5, 8, 14), View()->GetSelectionStart());
    EXPECT_FALSE(app->IsSelected());
    const CPoint centre = app->GetRectDraw().CenterPoint();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_TRUE(app->IsSelected());
    EXPECT_EQ(D(2023, 5, 8, 10), View()->GetSelectionStart());

    const COleDateTimeSpan lastSecond(0, 0, 59, 59);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    // Keys step by row arithmetic: compare to the second.
    EXPECT_NEAR(static_cast<DATE>(D(2023, 5, 8, 11)), static_cast<DATE>(View()->GetSelectionStart()), 1.0 / 86400);
    EXPECT_NEAR(static_cast<DATE>(D(2023, 5, 8, 11) + lastSecond), static_cast<DATE>(View()->GetSelectionEnd()), 1.0 / 86400);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_NEAR(static_cast<DATE>(D(2023, 5, 8, 10)), static_cast<DATE>(View()->GetSelectionStart()), 1.0 / 86400);

    // Ctrl and Shift add: a Ctrl-click on an empty row moves the time
    // selection and keeps the appointment selected; a plain one clears it.
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(100, 52 + 14 * 17 + 3));
    EXPECT_EQ(D(2023, 5, 8, 14), View()->GetSelectionStart());
    EXPECT_TRUE(app->IsSelected());
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 52 + 15 * 17 + 3));
    EXPECT_FALSE(app->IsSelected());
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 52 + 14 * 17 + 3));

    // A one-day view keeps its day at either end of the day.
    View()->SetSelection(D(2023, 5, 8, 23), D(2023, 5, 8, 23), FALSE);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(D(2023, 5, 8, 23), View()->GetSelectionStart());
    View()->SetSelection(D(2023, 5, 8), D(2023, 5, 8), FALSE);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(D(2023, 5, 8), View()->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 8), View()->GetDateStart());

    // Right from the only shown day moves the range on by a day, and the
    // new day's appointments stand in its rows.
    CDARAAppointment* next = Add(D(2023, 5, 9, 14), D(2023, 5, 9, 15));
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(D(2023, 5, 9), View()->GetDateStart());
    EXPECT_EQ(D(2023, 5, 9), View()->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 9), View()->GetDate());
    const int x0 = View()->GetTimeScaleRect().right;
    EXPECT_EQ(CRect(x0, 14 * 17 + 51, 394, 15 * 17 + 51), next->GetRectDraw()) << Str(next->GetRectDraw());
}

// Tab selects the appointments one after the other in time order, with or
// without Shift; past the last nothing is selected. The rows stay where they
// are.
TEST_F(PlannerDayView, TabWalksTheAppointmentsInTimeOrder)
{
    Make(400, 460, 0);
    const HWND hwnd = m_planner->GetSafeHwnd();
    // Added out of time order.
    CDARAAppointment* noon = Add(D(2023, 5, 8, 12), D(2023, 5, 8, 13));
    CDARAAppointment* early = Add(D(2023, 5, 8, 6), D(2023, 5, 8, 7));
    CDARAAppointment* late = Add(D(2023, 5, 8, 16), D(2023, 5, 8, 17));
    CDARAAppointment* allDay = Add(D(2023, 5, 8), D(2023, 5, 8), TRUE);
    auto selected = [&] {
        std::vector<CDARAAppointment*> apps;
        for (CDARAAppointment* app : {allDay, early, noon, late})
            if (app->IsSelected())
                apps.push_back(app);
        return apps;
    };
    using Walk = std::vector<CDARAAppointment*>;
    auto tab = [&](bool shift) {
        planner_test::ScopedShift held(shift);
        ::SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 0);
        return selected();
    };
    EXPECT_NE(0u, ::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
    const int offset = View()->GetScrollOffset();
    EXPECT_EQ(Walk{allDay}, tab(false));
    EXPECT_EQ(Walk{early}, tab(false));
    EXPECT_EQ(offset, View()->GetScrollOffset());
    EXPECT_EQ(Walk{noon}, tab(false));
    EXPECT_EQ(Walk{late}, tab(false));
    EXPECT_EQ(Walk{}, tab(false));  // past the last
    // Shift makes no difference.
    EXPECT_EQ(Walk{allDay}, tab(true));
    EXPECT_EQ(Walk{early}, tab(true));
    EXPECT_EQ(Walk{noon}, tab(true));

    // With several selected, the last one selected stays alone.
    m_planner->SelectAppointment(late, TRUE, FALSE);
    m_planner->SelectAppointment(early, TRUE, FALSE);
    EXPECT_EQ(Walk{early}, tab(false));
    m_planner->SelectAppointment(late, TRUE, FALSE);
    EXPECT_EQ(Walk{late}, tab(true));

    // Without appointments Tab is left to the dialog.
    m_planner->RemoveAllAppointments();
    EXPECT_EQ(0u, ::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
}

TEST_F(PlannerDayView, DownFromTheLastRowOfTheLastDayMovesTheRange)
{
    Make(700, 460, 0);
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 10), FALSE);
    const HWND hwnd = m_planner->GetSafeHwnd();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(View()->GetViewRects()[1].left + 20, 52 + 23 * 17 + 3));
    ASSERT_EQ(D(2023, 5, 9, 23), View()->GetSelectionStart());
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);  // the middle day keeps the selection
    EXPECT_EQ(D(2023, 5, 9, 23), View()->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 8), View()->GetDateStart());

    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(View()->GetViewRects()[2].left + 20, 52 + 23 * 17 + 3));
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(D(2023, 5, 9), View()->GetDateStart());
    EXPECT_EQ(D(2023, 5, 11, 23), View()->GetSelectionStart());
    EXPECT_EQ(3, View()->GetViewDays());
}

TEST_F(PlannerDayView, DrawsRowsAppointmentsAndDurationStrips)
{
    Make(400, 460, 0);
    CDARAAppointment* strip = Add(D(2023, 5, 8, 9, 10), D(2023, 5, 8, 9, 50));
    CDARAAppointment* point = Add(D(2023, 5, 8, 14), D(2023, 5, 8, 14) + COleDateTimeSpan(0, 0, 0, 30));
    CDARAAppointment* selected = Add(D(2023, 5, 8, 16), D(2023, 5, 8, 17));
    m_planner->SelectAppointment(selected, TRUE, FALSE);

    uitest::DibCanvas canvas(400, 460);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));  // as the window paints
    View()->OnPaint(dc, CRect(0, 0, 400, 460));
    CDARAGlobals& g = DARAGlobals();
    const CRect day = ViewRect();

    // Working rows of a weekday (10:00) against the night (3:00), right of the strips' band.
    EXPECT_TRUE(uitest::ColorNear(g.m_clrWindow, canvas.Pixel(200, day.top + 10 * 17 + 8)));
    EXPECT_TRUE(uitest::ColorNear(g.m_clrFace, canvas.Pixel(200, day.top + 3 * 17 + 8)));

    // 9:10-9:50 fills the 9:00 row; its strip leaves out a sixth of it at
    // either end. (Its times, off the rows, stand at the left of its text.)
    const CRect r = strip->GetRectDraw();
    ASSERT_EQ(17, r.Height());
    EXPECT_EQ(kBack, canvas.Pixel(r.right - 10, r.top + 8));
    EXPECT_EQ(kDuration, canvas.Pixel(r.left + 3, r.top + 8));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(r.left + 3, r.top + 1));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(r.left + 3, r.bottom - 2));

    // Thirty seconds on a row boundary show as a point in time: a marker at the top, no strip.
    const CRect p = point->GetRectDraw();
    EXPECT_EQ(17, p.Height());
    EXPECT_EQ(kDuration, canvas.Pixel(p.left + 4, p.top + 2));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(p.left + 3, p.top + 10));

    // A selected appointment shows resize handles above and below.
    const CRect s = selected->GetRectDraw();
    EXPECT_EQ(kDuration, canvas.Pixel(s.left + 40, s.top - 2));
    EXPECT_EQ(kDuration, canvas.Pixel(s.left + 40, s.bottom + 1));
    canvas.SavePng(L"planner_day_view");
}

TEST_F(PlannerDayView, ScrollBarAndWheelMoveTheRows)
{
    Make(400, 300, 1, WS_VSCROLL);  // 30-minute rows: 48 rows, 16 shown
    const HWND hwnd = m_planner->GetSafeHwnd();
    CDARAAppointment* app = Add(D(2023, 5, 8, 1), D(2023, 5, 8, 2));
    const int top = app->GetRectDraw().top;
    const HWND bar = m_planner->m_wndScrollVert.GetSafeHwnd();
    ASSERT_TRUE(bar != nullptr);
    auto position = [bar] {
        SCROLLINFO si = {sizeof(si), SIF_ALL};
        ::GetScrollInfo(bar, SB_CTL, &si);
        return si.nPos;
    };
    struct Step {
        UINT message;
        WPARAM wParam;
        int offset;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 17},
        {WM_VSCROLL, SB_BOTTOM, 32},      // the last page, not past it
        {WM_VSCROLL, SB_LINEDOWN, 32},
        {WM_VSCROLL, SB_PAGEUP, 16},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 119), 16},  // less than a notch: nothing
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 14},  // two notches up
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 15},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_VSCROLL, SB_LINEUP, 0},
    };
    for (const Step& step : steps) {
        ::SendMessageW(hwnd, step.message, step.wParam, 0);
        EXPECT_EQ(step.offset, View()->GetScrollOffset()) << step.message << " " << step.wParam;
        EXPECT_EQ(step.offset, position());
        EXPECT_EQ(top - step.offset * View()->GetRowHeight(), app->GetRectDraw().top);
    }
    // A scrolled view gives the time of the row under a point.
    ::SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(D(2023, 5, 8, 8, 30), View()->GetDateFromPoint(CPoint(100, ViewRect().top + 20)));
}

// A press outside the view (beside it, over the scroll bar's column) leaves
// both selections as they were.
TEST_F(PlannerDayView, APressOutsideTheViewChangesNoSelection)
{
    Make(400, 300, 1, WS_VSCROLL);
    const HWND hwnd = m_planner->GetSafeHwnd();
    CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    m_planner->SelectAppointment(app, TRUE, FALSE);
    View()->SetSelection(D(2023, 5, 8, 10), COleDateTime(2023, 5, 8, 10, 29, 59), FALSE);
    CRect client;
    m_planner->GetClientRect(&client);
    const CPoint outside(View()->GetRect().right + 2, client.CenterPoint().y);
    ASSERT_EQ(CDARAPlannerView::HT_Nothing, View()->HitTest(outside));
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(outside.x, outside.y));
    EXPECT_TRUE(app->IsSelected());
    EXPECT_EQ(1, m_planner->GetSelectedAppointmentsCount());
    EXPECT_EQ(D(2023, 5, 8, 10), View()->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 8, 10, 29, 59), View()->GetSelectionEnd());
}

// While a library menu is open the wheel is the menu's: the rows stay.
TEST_F(PlannerDayView, AnOpenMenuKeepsTheWheel)
{
    Make(400, 300, 1, WS_VSCROLL);
    const HWND hwnd = m_planner->GetSafeHwnd();
    ::SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    const int offset = View()->GetScrollOffset();
    ASSERT_GT(offset, 0);
    HMENU tracked = ::CreatePopupMenu();
    ::AppendMenuW(tracked, MF_STRING, 601, L"Tracked");
    auto* popup = new CDARAPopupMenu;
    popup->m_bTrackMode = TRUE;
    ASSERT_TRUE(popup->Create(CWnd::FromHandle(m_host->Get()), 300, 300, tracked, FALSE, TRUE));
    ASSERT_EQ(popup, CDARAPopupMenu::GetActiveTrackedPopup());
    ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(offset, View()->GetScrollOffset());
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();
    ASSERT_EQ(nullptr, CDARAPopupMenu::GetActiveTrackedPopup());
    ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(offset - 1, View()->GetScrollOffset());
    ::DestroyMenu(tracked);
}

TEST_F(PlannerDayView, CaptionClicksSelectWholeDays)
{
    Make(700, 460, 0);
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 10), FALSE);
    const HWND hwnd = m_planner->GetSafeHwnd();
    CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    m_planner->SelectAppointment(app, TRUE, FALSE);
    const COleDateTime lastSecond = COleDateTime(2023, 5, 10, 23, 59, 59);

    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(View()->GetViewRects()[2].left + 10, 5));
    EXPECT_EQ(D(2023, 5, 10), View()->GetSelectionStart());
    EXPECT_EQ(lastSecond, View()->GetSelectionEnd());
    EXPECT_EQ(D(2023, 5, 10), View()->GetDate());
    EXPECT_TRUE(View()->IsWholeDaySelected(2));
    EXPECT_FALSE(View()->IsWholeDaySelected(1));
    EXPECT_FALSE(app->IsSelected());

    // Shift on the first caption: from the old day's end back to the first day.
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(View()->GetViewRects()[0].left + 10, 5));
    EXPECT_EQ(lastSecond, View()->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 8), View()->GetSelectionEnd());
    for (int day = 0; day < 3; ++day)
        EXPECT_TRUE(View()->IsWholeDaySelected(day)) << day;

    // The all-day area selects its day as well.
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(View()->GetViewRects()[1].left + 10, 30));
    EXPECT_EQ(D(2023, 5, 9), View()->GetSelectionStart());
}

TEST_F(PlannerDayView, DraggingSelectsRowsAndDays)
{
    Make(700, 460, 0);
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 10), FALSE);
    const HWND hwnd = m_planner->GetSafeHwnd();
    const int x = View()->GetViewRects()[0].left + 20;
    CDARAAppointment* app = Add(D(2023, 5, 8, 16), D(2023, 5, 8, 17));

    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 52 + 10 * 17 + 3));
    ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 52 + 12 * 17 + 3));
    EXPECT_EQ(D(2023, 5, 8, 10), View()->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 8, 12, 59, 59), View()->GetSelectionEnd());
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 52 + 12 * 17 + 3));
    // Released: moving no longer selects.
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, 52 + 14 * 17 + 3));
    EXPECT_EQ(COleDateTime(2023, 5, 8, 12, 59, 59), View()->GetSelectionEnd());

    // Across the captions whole days are taken.
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(View()->GetViewRects()[1].left + 5, 5));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(View()->GetViewRects()[1].left + 5, 5));
    EXPECT_TRUE(View()->IsWholeDaySelected(0));
    EXPECT_TRUE(View()->IsWholeDaySelected(1));
    EXPECT_FALSE(View()->IsWholeDaySelected(2));

    // A press on an appointment selects it and puts the time selection on
    // the row under it; dragging the appointment does not stretch that.
    const CPoint centre = app->GetRectDraw().CenterPoint();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    const COleDateTime pressed = View()->GetSelectionStart();
    EXPECT_GE(pressed, app->GetStart());
    EXPECT_LT(pressed, app->GetFinish());
    ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(centre.x, centre.y + 40));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y + 40));
    EXPECT_TRUE(app->IsSelected());
    EXPECT_EQ(pressed, View()->GetSelectionStart());
    EXPECT_LT(View()->GetSelectionEnd(), app->GetFinish());
}

TEST_F(PlannerDayView, PageAndHomeKeysMoveAndScroll)
{
    Make(400, 300, 1, WS_VSCROLL);  // 30-minute rows, 16 shown of 48
    m_planner->m_dLastWorkingHour = 17.30;
    const HWND hwnd = m_planner->GetSafeHwnd();
    struct Step {
        UINT key;
        COleDateTime start;
        int offset;
    } steps[] = {
        {VK_HOME, D(2023, 5, 8, 9), 18},         // 9:00 was below the shown rows
        {VK_END, D(2023, 5, 8, 17), 18},         // the last row before 17:30
        {VK_NEXT, D(2023, 5, 8, 23, 30), 32},    // a page on, kept to the day's last row
        {VK_NEXT, D(2023, 5, 8, 23, 30), 32},    // at the bottom: the last row of the day
        {VK_PRIOR, D(2023, 5, 8, 15, 30), 16},
        {VK_PRIOR, D(2023, 5, 8, 7, 30), 0},
        {VK_PRIOR, D(2023, 5, 8), 0},            // at the top: the first row
    };
    for (const Step& step : steps) {
        ::SendMessageW(hwnd, WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(step.start, View()->GetSelectionStart()) << step.key;
        EXPECT_EQ(step.offset, View()->GetScrollOffset()) << step.key;
        EXPECT_EQ(D(2023, 5, 8), View()->GetDateStart());
    }
}

TEST_F(PlannerDayView, EnsureVisibleScrollsAnAppointmentIntoView)
{
    Make(400, 300, 1, WS_VSCROLL);  // rows of 16 from y 44, 16 shown
    CDARAAppointment* late = Add(D(2023, 5, 8, 20), D(2023, 5, 8, 21));
    CDARAAppointment* early = Add(D(2023, 5, 8, 1), D(2023, 5, 8, 2));
    CDARAAppointment* allDay = Add(D(2023, 5, 8), D(2023, 5, 8), TRUE);
    CDARAPlannerViewDay* view = View();

    EXPECT_FALSE(view->EnsureVisible(nullptr, FALSE));
    EXPECT_TRUE(view->EnsureVisible(early, FALSE));
    EXPECT_EQ(0, view->GetScrollOffset());
    // Below the rows: scrolled so that it ends on the last shown row.
    EXPECT_TRUE(view->EnsureVisible(late, FALSE));
    EXPECT_EQ(26, view->GetScrollOffset());
    EXPECT_TRUE(late->IsVisibleDraw());
    EXPECT_LE(late->GetRectDraw().bottom, ViewRect().bottom);
    // Above them: scrolled so that it starts on the first.
    EXPECT_TRUE(view->EnsureVisible(early, FALSE));
    EXPECT_EQ(2, view->GetScrollOffset());
    EXPECT_EQ(ViewRect().top - 1, early->GetRectDraw().top);
    EXPECT_TRUE(view->EnsureVisible(allDay, FALSE));
    EXPECT_EQ(2, view->GetScrollOffset());
}

COleDateTime g_now;
COleDateTime TestNow() { return g_now; }

TEST_F(PlannerDayView, TimeMarkerRunsWhileTodayIsShown)
{
    g_now = D(2023, 5, 8, 10, 30);
    struct ClockSeam {
        COleDateTime (*saved)() = CDARAPlannerViewDay::s_pfnNow;
        ClockSeam() { CDARAPlannerViewDay::s_pfnNow = &TestNow; }
        ~ClockSeam() { CDARAPlannerViewDay::s_pfnNow = saved; }
    } seam;
    Make(400, 460, 0);  // 17-pixel rows from y 52, time scale from x 0
    CDARAPlannerViewDay* view = View();
    EXPECT_TRUE(view->IsTodayShown());
    EXPECT_TRUE(view->IsTimeMarkerRunning());

    uitest::DibCanvas canvas(400, 460);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 400, 460));
    // The marker ends at 10:30, from 5 pixels in to the scale's right edge
    // line; the hour labels, right aligned 3 pixels in, are drawn over it.
    const int y = 52 - 1 + Round(10.5 * 17);
    const int x = view->GetTimeScaleRect().right - 2;
    EXPECT_EQ(RGB(247, 168, 0), canvas.Pixel(x, y - 2));
    EXPECT_NE(RGB(247, 168, 0), canvas.Pixel(4, y - 2));
    EXPECT_NE(RGB(247, 168, 0), canvas.Pixel(x, y + 2));
    EXPECT_NE(RGB(247, 168, 0), canvas.Pixel(x, 52 + 3 * 17));

    // The next tick after midnight finds today gone and stops the timer.
    g_now = D(2023, 5, 9, 0, 1);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_TIMER, CDARAPlannerViewDay::TimeMarkerTimerID, 0);
    EXPECT_FALSE(view->IsTimeMarkerRunning());
    // Showing the new today starts it again; another day stops it.
    m_planner->SetDate(D(2023, 5, 9), FALSE);
    EXPECT_TRUE(view->IsTimeMarkerRunning());
    m_planner->SetDate(D(2023, 5, 12), FALSE);
    EXPECT_FALSE(view->IsTimeMarkerRunning());
    // A change of the system clock is a tick of its own.
    m_planner->SetDate(D(2023, 5, 9), FALSE);
    ASSERT_TRUE(view->IsTimeMarkerRunning());
    g_now = D(2023, 5, 10, 0, 1);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_TIMECHANGE, 0, 0);
    EXPECT_FALSE(view->IsTimeMarkerRunning());
}

TEST_F(PlannerDayView, WorkWeekShowsMondayToFriday)
{
    Make(700, 460, 0);
    m_planner->SetDate(D(2023, 5, 11), FALSE);  // a Thursday in the day view
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WORK_WEEK, FALSE));
    CDARAPlannerView* view = m_planner->GetCurrentView();
    ASSERT_TRUE(view->IsKindOf(RUNTIME_CLASS(CDARAPlannerViewWorkWeek)));
    EXPECT_EQ(D(2023, 5, 11), view->GetDate());
    // The day view's selection lies in the week shown: it stays.
    EXPECT_EQ(D(2023, 5, 11, 9), view->GetSelectionStart());
    EXPECT_EQ(5, view->GetViewRects().GetSize());

    struct Case {
        COleDateTime date, monday;
    } cases[] = {
        {D(2023, 5, 14), D(2023, 5, 8)},  // a Sunday ends its week
        {D(2023, 5, 10), D(2023, 5, 8)},
        {D(2023, 5, 13), D(2023, 5, 8)},  // a Saturday
        {D(2023, 5, 15), D(2023, 5, 15)},
    };
    for (const Case& c : cases) {
        m_planner->SetDate(c.date, FALSE);
        EXPECT_EQ(c.monday, view->GetDateStart());
        EXPECT_EQ(COleDateTime(c.monday.GetYear(), c.monday.GetMonth(), c.monday.GetDay() + 4, 23, 59, 59),
                  view->GetDateEnd());
        EXPECT_EQ(5, view->GetViewDays());
    }

    // Arrows across Monday or Friday move by a week.
    const HWND hwnd = m_planner->GetSafeHwnd();
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    view->SetSelection(D(2023, 5, 12, 10), D(2023, 5, 12, 10), FALSE);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(D(2023, 5, 19, 10), view->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 15), view->GetDateStart());
    view->SetSelection(D(2023, 5, 15), D(2023, 5, 15), FALSE);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(D(2023, 5, 8), view->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 8), view->GetDateStart());

    EXPECT_FALSE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE));
    EXPECT_EQ(1, m_planner->GetCurrentView()->GetViewDays());
}

TEST_F(PlannerDayView, AWorkWeekAttachedAfterADaySelectsItsMondaysFirstWorkingRow)
{
    Make(700, 460, 1);  // 30-minute rows
    m_planner->SetDate(D(2023, 5, 11), FALSE);  // a Thursday in the day view
    CDARAPlannerViewWorkWeek own;
    own.Attach(m_planner.get(), View());
    EXPECT_EQ(D(2023, 5, 11), own.GetDate());
    EXPECT_EQ(D(2023, 5, 8), own.GetDateStart());
    EXPECT_EQ(COleDateTime(2023, 5, 12, 23, 59, 59), own.GetDateEnd());
    EXPECT_EQ(D(2023, 5, 8, 9), own.GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 8, 9, 29, 59), own.GetSelectionEnd());
    // Attached again, it takes the other view's day and its week anew.
    m_planner->SetDate(D(2023, 5, 17), FALSE);
    own.SetSelection(D(2023, 5, 9, 14), D(2023, 5, 9, 14), FALSE);
    own.Attach(m_planner.get(), View());
    EXPECT_EQ(D(2023, 5, 17), own.GetDate());
    EXPECT_EQ(D(2023, 5, 15), own.GetDateStart());
    EXPECT_EQ(D(2023, 5, 15, 9), own.GetSelectionStart());
    own.Detach();
    m_planner->SetDate(D(2023, 5, 11), FALSE);

    // In the window: Left from Monday goes to the Monday before, Down from
    // Friday's last row to the next Friday at the same time.
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WORK_WEEK, FALSE));
    CDARAPlannerView* view = m_planner->GetCurrentView();
    const HWND hwnd = m_planner->GetSafeHwnd();
    view->SetSelection(D(2023, 5, 8, 10), D(2023, 5, 8, 10), FALSE);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(D(2023, 5, 1, 10), view->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 1), view->GetDateStart());
    view->SetSelection(D(2023, 5, 5, 23, 30), D(2023, 5, 5, 23, 30), FALSE);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(D(2023, 5, 12, 23, 30), view->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 8), view->GetDateStart());
    EXPECT_EQ(5, view->GetViewDays());
}

// A day view attached again takes the other view's day and its first working
// row anew, whatever it showed before.
TEST_F(PlannerDayView, ADayAttachedAgainTakesTheOtherViewsDay)
{
    Make(700, 460, 1);  // 30-minute rows
    m_planner->SetDate(D(2023, 5, 11), FALSE);
    CDARAPlannerViewDay own;
    own.Attach(m_planner.get(), View());
    EXPECT_EQ(D(2023, 5, 11), own.GetDateStart());
    EXPECT_EQ(D(2023, 5, 11, 9), own.GetSelectionStart());
    m_planner->SetDate(D(2023, 5, 17), FALSE);
    own.SetSelection(D(2023, 5, 11, 14), D(2023, 5, 11, 14), FALSE);
    own.Attach(m_planner.get(), View());
    EXPECT_EQ(D(2023, 5, 17), own.GetDate());
    EXPECT_EQ(D(2023, 5, 17), own.GetDateStart());
    EXPECT_EQ(COleDateTime(2023, 5, 17, 23, 59, 59), own.GetDateEnd());
    EXPECT_EQ(D(2023, 5, 17, 9), own.GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 17, 9, 29, 59), own.GetSelectionEnd());
    own.Detach();
}

// The appointments of a day drawn into the rows: those hidden below them
// answer bit 2, those above bit 1.
TEST_F(PlannerDayView, AppointmentsHiddenOnADayAnswerWhereTheyLie)
{
    Make(400, 460, 1);  // 30-minute rows: 16 pixels
    CDARAAppointment* evening = Add(D(2023, 5, 8, 22), D(2023, 5, 8, 23));
    Add(D(2023, 5, 8, 12), D(2023, 5, 8, 13));
    CDARAPlannerViewDay* view = View();
    view->OnVScroll(SB_THUMBPOSITION, 10);  // rows from 5:00
    ASSERT_EQ(10, view->GetScrollOffset());
    uitest::DibCanvas canvas(400, 460);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const CRect rows = ViewRect();
    ASSERT_FALSE(evening->IsVisibleDraw(D(2023, 5, 8)));
    EXPECT_EQ(2u, view->OnDrawAppointments(dc, rows, D(2023, 5, 8)));
    Add(D(2023, 5, 8, 1), D(2023, 5, 8, 2));
    view = View();
    view->OnVScroll(SB_THUMBPOSITION, 10);
    EXPECT_EQ(3u, view->OnDrawAppointments(dc, rows, D(2023, 5, 8)));
    // The zero date draws all and tells nothing.
    EXPECT_EQ(0u, view->OnDrawAppointments(dc, rows, COleDateTime()));
}

// Saturday and Sunday have no working rows; whole selected days show in the
// all-day area, not in the rows; part of a day shows in its rows.
TEST_F(PlannerDayView, WeekendsAndWholeSelectedDaysLeaveTheRowsUnfilled)
{
    Make(700, 460, 0);
    m_planner->SetDateInterval(D(2023, 5, 12), COleDateTime(2023, 5, 14, 23, 59, 59), FALSE);  // Friday to Sunday
    CDARAPlannerViewDay* view = View();
    view->SetSelection(D(2023, 5, 12), COleDateTime(2023, 5, 12, 23, 59, 59), FALSE);
    uitest::DibCanvas canvas(700, 460);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 700, 460));
    CDARAGlobals& g = DARAGlobals();
    const COLORREF selection = CDARAVisualManager::GetInstance()->GetPlannerSelectionColor(view);
    const int ten = view->GetViewRects()[0].top + 10 * 17 + 8;
    EXPECT_TRUE(uitest::ColorNear(g.m_clrWindow, canvas.Pixel(view->GetViewRects()[0].left + 40, ten)));
    for (int d : {1, 2})
        EXPECT_TRUE(uitest::ColorNear(g.m_clrFace, canvas.Pixel(view->GetViewRects()[d].left + 40, ten))) << d;
    // Ten to eleven on Saturday: the selection colour in its row.
    view->SetSelection(D(2023, 5, 13, 10), COleDateTime(2023, 5, 13, 10, 59, 59), FALSE);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 700, 460));
    EXPECT_EQ(selection, canvas.Pixel(view->GetViewRects()[1].left + 40, ten));
    EXPECT_TRUE(uitest::ColorNear(g.m_clrWindow, canvas.Pixel(view->GetViewRects()[0].left + 40, ten)));
}

// The all-day area's day separators lie under its cells: a whole selected
// day's cell covers the line at its left, an unselected one shows it.
TEST_F(PlannerDayView, AWholeSelectedDayCoversItsSeparatorInTheAllDayArea)
{
    Make(700, 460, 0);
    m_planner->SetDateInterval(D(2023, 5, 8), COleDateTime(2023, 5, 9, 23, 59, 59), FALSE);
    CDARAPlannerViewDay* view = View();
    ASSERT_GT(view->GetAllDayHeight(), 4);
    const int x = view->GetViewRects()[1].left, y = view->GetViewRects()[1].top - view->GetAllDayHeight() / 2;
    uitest::DibCanvas canvas(700, 460);
    view->SetSelection(D(2023, 5, 8, 10), D(2023, 5, 8, 10), FALSE);
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 700, 460));
    EXPECT_NE(canvas.Pixel(x + 40, y), canvas.Pixel(x, y));
    view->SetSelection(D(2023, 5, 9), COleDateTime(2023, 5, 9, 23, 59, 59), FALSE);
    ASSERT_TRUE(view->IsWholeDaySelected(1));
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 700, 460));
    const COLORREF highlight = CDARAVisualManager::GetInstance()->GetPlannerHighlightColor(0);
    EXPECT_EQ(highlight, canvas.Pixel(x + 40, y));
    EXPECT_EQ(highlight, canvas.Pixel(x, y));
}

// An appointment off the rows shows its own times on each of its pieces;
// one on the rows shows none.
TEST_F(PlannerDayView, EveryPieceShowsTheAppointmentsOwnTimes)
{
    Make(700, 460, 0);
    m_planner->SetDateInterval(D(2023, 5, 8), COleDateTime(2023, 5, 9, 23, 59, 59), FALSE);
    CDARAAppointment* night = Add(D(2023, 5, 8, 22, 10), D(2023, 5, 9, 2, 20));
    const CDARAAppointmentPartListEx& parts = night->GetDrawParts();
    ASSERT_EQ(2, parts.GetSize());
    const CString whole = night->GetStartTimeText() + L"-" + night->GetFinishTimeText();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(std::wstring(whole), std::wstring(View()->GetPieceTimeText(*night, *parts.GetPart(i), FALSE))) << i;
    // One piece, holding both ends.
    CDARAAppointment* onRows = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    CDARAAppointmentDrawPart whole1;
    whole1.m_Edges = CDARAAppointmentDrawPart::EdgeStart | CDARAAppointmentDrawPart::EdgeFinish;
    EXPECT_TRUE(View()->GetPieceTimeText(*onRows, whole1, FALSE).IsEmpty());
    CDARAAppointment* point = Add(D(2023, 5, 8, 10, 5), D(2023, 5, 8, 10, 5));
    EXPECT_EQ(std::wstring(point->GetStartTimeText()), std::wstring(View()->GetPieceTimeText(*point, whole1, TRUE)));
}

// A selected square appointment is framed in the selected border colour on
// top of its own frame: at its edge, or, when the selection draws no
// handles (draw flag 0x4), also one pixel in. Its handles get no frame.
TEST_F(PlannerDayView, ASelectedSquareAppointmentGetsTheSelectedFrame)
{
    for (DWORD flags : {0x1u, 0x5u}) {
        SCOPED_TRACE(flags);
        Make(700, 460, 0);
        m_planner->SetDrawFlags(flags, FALSE);
        CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 12));
        m_planner->SelectAppointment(app, TRUE, FALSE);
        COLORREF back1 = kBack, back2 = 0, frame = 0, frameSelected = 0, text = 0xFF000000;
        CDARAVisualManager::GetInstance()->GetPlannerAppointmentColors(View(), TRUE, TRUE, flags, back1, back2, frame,
                                                                      frameSelected, text);
        ASSERT_NE(frame, frameSelected);
        uitest::DibCanvas canvas(700, 460);
        View()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 700, 460));
        const CRect r = app->GetRectDraw();
        const int y = r.CenterPoint().y;
        EXPECT_EQ(frameSelected, canvas.Pixel(r.right - 1, y));
        if (flags & 0x4) {
            EXPECT_EQ(frameSelected, canvas.Pixel(r.right - 2, y));
        } else {
            EXPECT_NE(frameSelected, canvas.Pixel(r.right - 2, y));
            // The resize handles are filled to their edges, unframed.
            for (const CPoint at : {CPoint(r.left, r.top - 2), CPoint(r.right - 1, r.top - 2),
                                    CPoint(r.left, r.bottom + 1), CPoint(r.right - 1, r.bottom + 1)})
                EXPECT_EQ(kDuration, canvas.Pixel(at.x, at.y)) << at.x << "," << at.y;
        }
    }
}

// In the rounded form a selected appointment's shape takes in its resize
// handles: it reaches 5 pixels past either end.
TEST_F(PlannerDayView, ARoundedSelectedAppointmentTakesInItsHandles)
{
    Make(400, 460, 0);
    m_planner->SetDrawFlags(0x2, FALSE);
    CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    m_planner->SelectAppointment(app, TRUE, FALSE);
    uitest::DibCanvas canvas(400, 460);
    View()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 400, 460));
    const CRect r = app->GetRectDraw();
    const int x = r.CenterPoint().x;
    const COLORREF row = canvas.Pixel(x, r.top - 8);
    EXPECT_EQ(row, canvas.Pixel(x, r.top - 7));
    EXPECT_NE(row, canvas.Pixel(x, r.top - 5));
    EXPECT_NE(row, canvas.Pixel(x, r.bottom + 4));
    EXPECT_EQ(canvas.Pixel(x, r.bottom + 7), canvas.Pixel(x, r.bottom + 8));
}

// A day view of a test's own, attached to the window beside its views, that
// lets the test ask for the visibility of appointments itself.
class CVisibilityDayView : public CDARAPlannerViewDay {
public:
    using CDARAPlannerViewDay::CheckVisibleAppointments;
};

TEST_F(PlannerDayView, ShownDaysStayAcrossDatesAndViews)
{
    Make(700, 460, 0);
    // Three days from Monday; a new date keeps three days from it.
    m_planner->SetDateInterval(D(2023, 5, 8), COleDateTime(2023, 5, 10, 23, 59, 59), FALSE);
    CDARAPlannerView* view = m_planner->GetCurrentView();
    EXPECT_EQ(3, view->GetViewDays());
    view->SetDate(D(2023, 5, 16));
    EXPECT_EQ(D(2023, 5, 16), view->GetDateStart());
    EXPECT_EQ(COleDateTime(2023, 5, 18, 23, 59, 59), view->GetDateEnd());
    EXPECT_EQ(3, view->GetViewDays());

    // After another view the day view shows that view's date, with its
    // own selection: the first row of the working day.
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    m_planner->SetDate(D(2023, 6, 14), FALSE);
    m_planner->GetCurrentView()->SetSelection(D(2023, 6, 14), D(2023, 6, 15), FALSE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE));
    view = m_planner->GetCurrentView();
    EXPECT_EQ(D(2023, 6, 14), view->GetDateStart());
    EXPECT_EQ(1, view->GetViewDays());
    EXPECT_EQ(D(2023, 6, 14, 9), view->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 6, 14, 9, 59, 59), view->GetSelectionEnd());
    // The start of a selection in one day is in it, to the second.
    EXPECT_TRUE(view->IsDateInSelection(D(2023, 6, 14, 9)));
    EXPECT_TRUE(view->IsDateInSelection(D(2023, 6, 14, 9, 30)));
    EXPECT_FALSE(view->IsDateInSelection(D(2023, 6, 14, 10)));
}

TEST_F(PlannerDayView, OneDayGivesEveryLongAppointmentARow)
{
    Make(400, 460, 0);
    // Long, both on the day shown, but never at the same time.
    Add(D(2023, 5, 7), D(2023, 5, 8, 6));
    Add(D(2023, 5, 8, 12), D(2023, 5, 9, 18));
    // Two all-day rows of 19 pixels leave 405 pixels: 23 rows of 17, the
    // 14 pixels over go to the all-day area.
    EXPECT_EQ(17, View()->GetRowHeight());
    EXPECT_EQ(2 * (17 + 2) + 14, View()->GetAllDayHeight());
    EXPECT_EQ(23 * 17, ViewRect().Height());
}

TEST_F(PlannerDayView, AnAppointmentIsFullyVisibleWhenItShowsWholeAboveTheBottom)
{
    Make(400, 460, 1);  // 30-minute rows of 16 pixels
    CDARAAppointment* morning = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    CDARAAppointment* evening = Add(D(2023, 5, 8, 19), D(2023, 5, 8, 23));
    CDARAAppointment* allDay = Add(D(2023, 5, 8), D(2023, 5, 8), TRUE);
    // Laid out on the window's day from the first row.
    CVisibilityDayView own;
    own.Attach(m_planner.get(), View());
    ASSERT_EQ(D(2023, 5, 8), own.GetDateStart());
    ASSERT_EQ(0, own.GetScrollOffset());
    CRect rows = own.GetViewRects()[0];
    // Rows that end inside the evening appointment: seen in part only.
    rows.bottom = evening->GetRectDraw(D(2023, 5, 8)).top + 20;
    own.CheckVisibleAppointments(D(2023, 5, 8), rows, TRUE);
    EXPECT_TRUE(morning->IsVisibleDraw(D(2023, 5, 8)));
    EXPECT_FALSE(evening->IsVisibleDraw(D(2023, 5, 8)));
    EXPECT_TRUE(allDay->IsVisibleDraw(D(2023, 5, 8)));  // whole in the all-day area
    own.CheckVisibleAppointments(D(2023, 5, 8), rows, FALSE);
    EXPECT_TRUE(evening->IsVisibleDraw(D(2023, 5, 8)));
    // Whole, but reaching the bottom: not seen whole.
    rows.bottom = evening->GetRectDraw(D(2023, 5, 8)).bottom;
    own.CheckVisibleAppointments(D(2023, 5, 8), rows, TRUE);
    EXPECT_FALSE(evening->IsVisibleDraw(D(2023, 5, 8)));
    rows.bottom++;
    own.CheckVisibleAppointments(D(2023, 5, 8), rows, TRUE);
    EXPECT_TRUE(evening->IsVisibleDraw(D(2023, 5, 8)));
    own.Detach();
}

}  // namespace

TEST_F(PlannerDayView, TheInPlaceEditTakesTheFontTheAppointmentIsDrawnWith)
{
    Make(400, 460, 0);
    const HWND hwnd = m_planner->GetSafeHwnd();
    // The window answers the font its view draws with: the library's regular
    // font until it is given another.
    EXPECT_EQ(DARAGlobals().m_fontRegular.GetSafeHandle(),
              reinterpret_cast<HGDIOBJ>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    LOGFONTW lf = {};
    lf.lfHeight = -20;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT large = ::CreateFontIndirectW(&lf);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(large), FALSE);
    EXPECT_EQ(large, reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));

    auto* app = new CDARAAppointment;
    app->SetInterval(D(2023, 5, 8, 10), D(2023, 5, 8, 12));
    ASSERT_TRUE(m_planner->AddAppointment(app));
    m_planner->SelectAppointment(app, TRUE, FALSE);  // only a selected appointment is edited
    // Drawn once, the appointment knows where its edit goes.
    uitest::DibCanvas canvas(400, 460);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    dc->SelectObject(CFont::FromHandle(large));
    View()->OnPaint(dc, CRect(0, 0, 400, 460));
    ASSERT_TRUE(app->BeginEdit(m_planner.get()));
    const HWND edit = ::GetDlgItem(hwnd, 2);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(large, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
    app->EndEdit(TRUE);
    ::SendMessageW(hwnd, WM_SETFONT, 0, FALSE);
    ::DeleteObject(large);
}
