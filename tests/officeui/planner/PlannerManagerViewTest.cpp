// The planner's document view: the planner window it holds over its client
// area, the class it makes the window from, the window's notices turned
// into overridable calls with their answers, the Edit commands and their
// enabling, and the printing steps passed on to the window.
#include "classlib/AfxRes.h"
#include "classlib/CmdUI.h"
#include "officeui/planner/DARAPlannerManagerView.h"
#include "officeui/planner/DARAPlannerPrint.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using planner_test::kBack;

// Counts its live objects: the constructor adds one and the destructor takes one off, so s_nMade
// is back at 0 only when every planner made has been deleted. The count is static and outlives a
// test, so a planner left over from an earlier test would show in the next check for 0.
class CCountingPlanner : public CDARAPlannerManagerCtrl {
    DECLARE_DYNCREATE(CCountingPlanner)
public:
    CCountingPlanner() { ++s_nMade; }
    ~CCountingPlanner() override { --s_nMade; }
    static int s_nMade;
};
IMPLEMENT_DYNCREATE(CCountingPlanner, CDARAPlannerManagerCtrl)
int CCountingPlanner::s_nMade = 0;

// A planner class with its own hit test: every point is an up indicator.
class CUpEverywherePlanner : public CDARAPlannerManagerCtrl {
    DECLARE_DYNCREATE(CUpEverywherePlanner)
public:
    int HitTest(CPoint) const override { return CDARAPlannerView::HT_UpIcon; }
};
IMPLEMENT_DYNCREATE(CUpEverywherePlanner, CDARAPlannerManagerCtrl)

// A view that records the calls and answers as told.
class CRecordingView : public CDARAPlannerManagerView {
public:
    // The notice handler turns this answer into its message result: FALSE comes back as -1, TRUE
    // as 0.
    BOOL OnBeforeSelectAppointment(CDARAAppointment*, BOOL) override { return m_bAllowSelect; }
    BOOL OnIconUpDownClick(BOOL up) override
    {
        m_icons.push_back(up);
        return TRUE;
    }
    // The comma counts the click first and then yields the answer, so a caption the view declines
    // is counted too.
    BOOL OnDayCaptionClick() override { return ++m_nDayCaptions, m_bTakeCaptions; }
    BOOL OnBeginChangeOperation(int operation) override
    {
        // Recorded before the answer is given, so a refused operation is listed here as well;
        // m_ended holds the ones that were reported as ended.
        m_operations.push_back(operation);
        return m_bAllowChanges;
    }
    void OnEndChangeOperation(int operation, BOOL) override { m_ended.push_back(operation); }
    // Replaces the stored values instead of appending, so m_dblClk holds the latest double click
    // as flags, x, y.
    void OnPlannerDblClk(UINT flags, int x, int y) override { m_dblClk = {static_cast<int>(flags), x, y}; }
    void OnSelectTimeInterval(const COleDateTime& start, const COleDateTime& end) override
    {
        m_intervals.push_back({start, end});
    }

    BOOL m_bAllowSelect = TRUE, m_bTakeCaptions = TRUE, m_bAllowChanges = TRUE;
    std::vector<BOOL> m_icons;
    std::vector<int> m_operations, m_ended, m_dblClk;
    std::vector<std::pair<COleDateTime, COleDateTime>> m_intervals;
    int m_nDayCaptions = 0;
};

class CEnableCmdUI : public CCmdUI {
public:
    // Keeps the state for the test instead of passing it to the base class, as there is no menu
    // item or control behind this object.
    void Enable(BOOL on) override { m_bEnabled = on; }
    // Stays at -1 until a handler calls Enable. That is not FALSE, so a check for a disabled
    // command fails when nobody answered.
    BOOL m_bEnabled = -1;
};

class PlannerManagerView : public ::testing::Test {
protected:
    // The view goes before its host: destroying the host first would take the child window with
    // it, and m_view would point to a view that has already deleted itself. The first day of the
    // week is set through a static call, so a value set by one test would otherwise reach the
    // next.
    void TearDown() override
    {
        if (m_view && m_view->GetSafeHwnd())
            m_view->DestroyWindow();  // the view deletes itself
        m_host.reset();
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(-1);
    }
    // Creates the host window and a view of 600 by 400 in it, and remembers the view for TearDown.
    // The view belongs to its window, so callers must not delete the returned pointer. A test that
    // destroys the view itself must also clear m_view.
    template <class View = CRecordingView>
    View* MakeView(CRuntimeClass* plannerClass = nullptr)
    {
        m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, 700, 550}, WS_POPUP);
        auto* view = new View;
        // Set before Create, because the planner already exists when Create returns and a class
        // given later would come too late for it.
        view->m_pPlannerClass = plannerClass;
        m_view = view;
        EXPECT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400),
                                 CWnd::FromHandle(m_host->Get()), 1));
        return view;
    }
    // Sends the update request through OnCmdMsg, the route the framework takes for menus and
    // toolbars, so the view's real command routing decides the answer.
    BOOL Enabled(UINT id)
    {
        CEnableCmdUI ui;
        ui.m_nID = id;
        m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.m_bEnabled;
    }
    static LRESULT Send(CWnd* wnd, LPCWSTR message, WPARAM wParam, LPARAM lParam)
    {
        // Registering the same string again yields the same message number, so the name alone is
        // enough to reach the view's handler.
        return wnd->SendMessage(::RegisterWindowMessageW(message), wParam, lParam);
    }

    std::unique_ptr<uitest::ScopedWindow> m_host;
    CDARAPlannerManagerView* m_view = nullptr;
};

TEST_F(PlannerManagerView, ThePlannerFillsTheView)
{
    CRecordingView* view = MakeView();
    CDARAPlannerManagerCtrl* planner = view->GetPlanner();
    ASSERT_TRUE(planner->GetSafeHwnd());
    EXPECT_EQ(view->GetSafeHwnd(), ::GetParent(planner->GetSafeHwnd()));
    CRect client;
    planner->GetClientRect(&client);
    EXPECT_EQ(CRect(0, 0, 600, 400), client);
    // SendMessage-style sizing: the view gets WM_SIZE before SetWindowPos returns, so the
    // planner's new size can be read at once.
    view->SetWindowPos(nullptr, 0, 0, 420, 300, SWP_NOZORDER);
    planner->GetClientRect(&client);
    EXPECT_EQ(CRect(0, 0, 420, 300), client);
    view->SetFocus();
    EXPECT_EQ(planner->GetSafeHwnd(), ::GetFocus());
}

TEST_F(PlannerManagerView, MakesThePlannerFromItsClass)
{
    ASSERT_EQ(0, CCountingPlanner::s_nMade);
    CRecordingView* view = MakeView(RUNTIME_CLASS(CCountingPlanner));
    EXPECT_EQ(1, CCountingPlanner::s_nMade);
    EXPECT_TRUE(view->GetPlanner()->IsKindOf(RUNTIME_CLASS(CCountingPlanner)));
    EXPECT_TRUE(view->GetPlanner()->GetSafeHwnd());
    view->DestroyWindow();
    // The view deleted itself with its window; without this, TearDown would call into a deleted
    // object.
    m_view = nullptr;
    EXPECT_EQ(0, CCountingPlanner::s_nMade);  // deleted with the view

    // Any other class is ignored: the view's own planner is used.
    CRecordingView* other = MakeView(RUNTIME_CLASS(CDARAAppointment));
    EXPECT_FALSE(other->GetPlanner()->IsKindOf(RUNTIME_CLASS(CCountingPlanner)));
    EXPECT_TRUE(other->GetPlanner()->GetSafeHwnd());
}

TEST_F(PlannerManagerView, NoticesBecomeCallsWithTheirAnswers)
{
    CRecordingView* view = MakeView();
    view->m_bAllowSelect = FALSE;
    EXPECT_EQ(-1, Send(view, L"DARA_PLANNER_BEFORE_SELECT_APPOINTMENT", TRUE, 0));
    view->m_bAllowSelect = TRUE;
    EXPECT_EQ(0, Send(view, L"DARA_PLANNER_BEFORE_SELECT_APPOINTMENT", TRUE, 0));
    // The hit code in wParam becomes the BOOL of the call: the up icon arrives as TRUE, the down
    // icon as FALSE.
    EXPECT_EQ(1, Send(view, L"DARA_PLANNER_ICONUPDOWN_CLICK", CDARAPlannerView::HT_UpIcon, 0));
    EXPECT_EQ(1, Send(view, L"DARA_PLANNER_ICONUPDOWN_CLICK", CDARAPlannerView::HT_DownIcon, 0));
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), view->m_icons);
    Send(view, L"DARA_PLANNER_LBUTTONDBLCLK", MK_LBUTTON, MAKELPARAM(30, 40));
    EXPECT_EQ((std::vector<int>{MK_LBUTTON, 30, 40}), view->m_dblClk);
    // The two words of lParam are passed as they are, not as signed values.
    Send(view, L"DARA_PLANNER_LBUTTONDBLCLK", 0, MAKELPARAM(0xFFF0, 0x8001));
    // As signed words these would have arrived as -16 and -32767 instead of 65520 and 32785.
    EXPECT_EQ((std::vector<int>{0, 0xFFF0, 0x8001}), view->m_dblClk);

    // From the planner itself: a day caption of the month view, taken by the view.
    CDARAPlannerManagerCtrl* planner = view->GetPlanner();
    CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
    planner->SetDate(D(2023, 5, 8), FALSE);
    ASSERT_TRUE(planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    const CRect cell = planner->GetCurrentView()->GetViewRects()[3];
    // Makes sure the point lies on a day caption, so that the clicks below test the notice and not
    // the layout.
    EXPECT_EQ(CDARAPlannerView::HT_DayCaption, view->HitTest(CPoint(cell.left + 5, cell.top + 3)));
    planner->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(cell.left + 5, cell.top + 3));
    EXPECT_EQ(1, view->m_nDayCaptions);
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_MONTH, planner->GetType());
    // A caption the view doesn't take gets the planner's own response, a switch to the day view.
    // The same point can be used again because the first click left the month view in place.
    view->m_bTakeCaptions = FALSE;
    planner->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(cell.left + 5, cell.top + 3));
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, planner->GetType());
}

TEST_F(PlannerManagerView, EditCommandsFollowThePlanner)
{
    // Held for the whole test: the clipboard is shared with other processes, and one of them could
    // replace its contents between the copy and the paste.
    const uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    CRecordingView* view = MakeView();
    CDARAPlannerManagerCtrl* planner = view->GetPlanner();
    ::OpenClipboard(view->GetSafeHwnd());
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));

    planner->SetDate(D(2023, 5, 8), FALSE);
    auto* app = new CDARAAppointment;
    app->SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    ASSERT_TRUE(planner->AddAppointment(app));
    planner->SelectAppointment(app, TRUE, FALSE);
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    view->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));

    // The view may refuse the cut: nothing changes.
    view->m_bAllowChanges = FALSE;
    view->SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    // Just one entry, although a copy ran before: copying doesn't ask for permission, as it
    // changes no appointment.
    EXPECT_EQ((std::vector<int>{CDARAPlannerManagerCtrl::OPERATION_CUT}), view->m_operations);
    EXPECT_EQ(1, planner->GetQueryedAppointments().GetSize());
    view->m_bAllowChanges = TRUE;
    view->SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    EXPECT_EQ(0, planner->GetQueryedAppointments().GetSize());
    // The end of the cut may be reported after the command has returned, so messages are pumped
    // until it arrives or the time limit runs out.
    uitest::PumpUntil([&] { return !view->m_ended.empty(); }, 2000);
    EXPECT_EQ((std::vector<int>{CDARAPlannerManagerCtrl::OPERATION_CUT}), view->m_ended);

    // Paste at the selection of the current view.
    view->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(1, planner->GetQueryedAppointments().GetSize());
    // The paste has just worked, so the read-only flag is what disables the command now.
    planner->m_bReadOnly = TRUE;
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
}

TEST_F(PlannerManagerView, PrintsThroughThePlanner)
{
    CRecordingView* view = MakeView();
    CDARAPlannerManagerCtrl* planner = view->GetPlanner();
    CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
    planner->SetDate(D(2023, 5, 10), FALSE);
    ASSERT_TRUE(planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    auto* app = new CDARAAppointment;
    app->SetInterval(D(2023, 5, 10, 9), D(2023, 5, 10, 10));
    app->SetBackgroundColor(kBack);
    ASSERT_TRUE(planner->AddAppointment(app));

    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 600, 800);
    uitest::DibCanvas page(600, 800);
    CDC* dc = CDC::FromHandle(page.Dc());
    // Preparation goes straight to the planner; the begin, print and end steps then go through the
    // view, in the order the framework calls them.
    ASSERT_TRUE(planner->PreparePrinting(&info));
    view->OnBeginPrinting(dc, &info);
    view->OnPrint(dc, &info);
    // The appointment's place on the page, known once the page has been printed. An empty
    // rectangle would make the pixel check below meaningless.
    const CRect r = app->GetRectPrint();
    ASSERT_FALSE(r.IsRectEmpty());
    EXPECT_EQ(kBack, page.Pixel(r.left + 6, r.top + 1));
    view->OnEndPrinting(dc, &info);
    // Ending the print job through the view must also release the planner's printer state.
    EXPECT_EQ(nullptr, planner->GetPrinter());
}

TEST_F(PlannerManagerView, ADraggedTimeSelectionReachesTheView)
{
    CRecordingView* view = MakeView();
    CDARAPlannerManagerCtrl* planner = view->GetPlanner();
    planner->SetTimeDelta(1, FALSE);  // 30-minute rows
    planner->SetDate(D(2023, 5, 8), FALSE);
    CDARAPlannerView* day = planner->GetCurrentView();
    const CRect rows = day->GetRect();
    const int h = day->GetRowHeight();
    // Half a row below the top, so the point is in the middle of the first row and adding whole
    // multiples of h lands in the middle of later rows.
    const CPoint from(rows.CenterPoint().x, rows.top + h / 2);
    const COleDateTime first = day->GetDateFromPoint(from);
    // SendMessage handles each step before the next one is sent, so the interval has been
    // reported, if at all, by the time the drag returns.
    auto drag = [&](CPoint a, CPoint b) {
        planner->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
        planner->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
        planner->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    };
    // Upwards from the third row: earlier end first, the later one to the end of its row.
    drag(CPoint(from.x, from.y + 2 * h), from);
    ASSERT_EQ(1u, view->m_intervals.size());
    EXPECT_EQ(first, view->m_intervals[0].first);
    // Three rows of 30 minutes are covered: if the first row starts at 8:00, the third starts at
    // 9:00 and the interval ends at 9:30.
    EXPECT_EQ(first + COleDateTimeSpan(0, 1, 30, 0), view->m_intervals[0].second);
    // A click is no interval.
    drag(from, from);
    EXPECT_EQ(1u, view->m_intervals.size());
}

TEST_F(PlannerManagerView, HitTestWithoutAWindowIsNothing)
{
    // Before its window the planner has no view to ask.
    CRecordingView unmade;
    // This view never gets a window, so it doesn't delete itself and can live on the stack.
    EXPECT_EQ(0, unmade.HitTest(CPoint(5, 5)));
    CRecordingView* view = MakeView();
    view->GetPlanner()->SetDate(D(2023, 5, 8), FALSE);
    EXPECT_EQ(CDARAPlannerView::HT_Client, view->HitTest(view->GetPlanner()->GetCurrentView()->GetRect().CenterPoint()));
}

TEST_F(PlannerManagerView, HitTestAsksThePlannersOwnHitTest)
{
    CRecordingView* view = MakeView(RUNTIME_CLASS(CUpEverywherePlanner));
    view->GetPlanner()->SetDate(D(2023, 5, 8), FALSE);
    // The same point is plain client area for the standard planner, so this answer can only come
    // from the override: the view has to ask the planner, not the planner's current view.
    EXPECT_EQ(CDARAPlannerView::HT_UpIcon, view->HitTest(view->GetPlanner()->GetCurrentView()->GetRect().CenterPoint()));
}

}  // namespace
