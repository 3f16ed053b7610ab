// Appointments resized by dragging their edges in the planner window's
// views, through the window's own mouse and key messages: the cursor over
// an edge, the edge following the mouse by whole rows, the clamp at the
// other edge, Escape and a lost capture undoing the drag, and the parent
// refusing the change.
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

using planner_test::ClickCatcher;
using planner_test::PlannerWindow;

// A planner window that counts the drags it would start instead of running
// the system's drag loop.
class CDragCountingPlanner : public CDARAPlannerManagerCtrl {
public:
    int m_nDrags = 0;

protected:
    DROPEFFECT DoDragDrop(COleDataSource&, DROPEFFECT) override
    {
        ++m_nDrags;
        return DROPEFFECT_NONE;
    }
};

const int kRow = 16;          // pixels per time row
using planner_test::kNineOClockRow;

class PlannerResize : public PlannerWindow {
protected:
    void SetUp() override
    {
        m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, 450, 470}, WS_POPUP);
        m_counting = new CDragCountingPlanner;
        m_planner.reset(m_counting);
        m_planner->SetRowHeight(kRow);
        ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 420), CWnd::FromHandle(m_host->Get()),
                                      100));
        m_planner->SetTimeDelta(1, FALSE);  // 30-minute rows
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        m_app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11), FALSE, L"Review");
        View()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    }
    CDARAPlannerView* View() const { return m_planner->GetCurrentView(); }
    // A point just inside the top or bottom edge of the appointment.
    CPoint Edge(BOOL bBottom) const
    {
        const CRect rect = m_app->GetRectDraw(D(2023, 5, 8));
        return CPoint(rect.CenterPoint().x, bBottom ? rect.bottom - 2 : rect.top + 2);
    }
    // Presses at the point and moves the mouse by whole rows, the button held.
    void PressAndMove(CPoint from, int rows) const
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(from.x, from.y + rows * kRow / 2));
        Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(from.x, from.y + rows * kRow));
    }
    void Release(CPoint at) const { Send(WM_LBUTTONUP, 0, at); }
    // The shape the window gives the pointer over a client point; null when
    // the pointer cannot be placed.
    HCURSOR CursorOver(CPoint client) const
    {
        CPoint screen = client;
        m_planner->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        CPoint now;
        ::GetCursorPos(&now);
        if (now != screen)
            return nullptr;
        ::SetCursor(nullptr);
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(m_planner->GetSafeHwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    }

    CDragCountingPlanner* m_counting = nullptr;
    CDARAAppointment* m_app = nullptr;
};

}  // namespace

TEST_F(PlannerResize, TheEdgesShowTheResizeCursorUnlessReadOnly)
{
    const HCURSOR ns = ::LoadCursorW(nullptr, IDC_SIZENS);
    const HCURSOR all = ::LoadCursorW(nullptr, IDC_SIZEALL);
    ASSERT_EQ(View()->HitTest(Edge(TRUE)), CDARAPlannerView::HT_EdgeBottom);
    ASSERT_EQ(View()->HitTest(Edge(FALSE)), CDARAPlannerView::HT_EdgeTop);
    EXPECT_EQ(CursorOver(Edge(TRUE)), ns);
    EXPECT_EQ(CursorOver(Edge(FALSE)), ns);
    // The strip left of the text moves the appointment; the text is plain.
    // The text's place, and with it the strip left of it, comes from painting.
    m_planner->SendMessage(WM_PAINT);
    const CRect rect = m_app->GetRectDraw(D(2023, 5, 8));
    CPoint lead(-1, rect.CenterPoint().y);
    for (int x = rect.left; x < rect.right && lead.x < 0; ++x)
        if (View()->HitTest(CPoint(x, lead.y)) == CDARAPlannerView::HT_AppointmentFirst + 1)
            lead.x = x;
    ASSERT_GE(lead.x, 0);
    EXPECT_EQ(CursorOver(lead), all);
    EXPECT_NE(CursorOver(CPoint(rect.right - 4, rect.CenterPoint().y)), ns);
    m_planner->m_bReadOnly = TRUE;
    EXPECT_NE(CursorOver(Edge(TRUE)), ns);
    EXPECT_NE(CursorOver(lead), all);
}

struct ResizeCase {
    const char* name;
    BOOL bottom;  // which edge is pressed
    int rows;     // rows moved, down when positive
    int startHour, startMinute, finishHour, finishMinute;
};
void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlannerResizeDrag : public PlannerResize, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(PlannerResizeDrag, TheEdgeMovesByWholeRowsAndIsFiled)
{
    const ResizeCase& c = GetParam();
    ClickCatcher updates(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT, -1, 0);
    const CPoint from = Edge(c.bottom);
    PressAndMove(from, c.rows);
    // The appointment follows the mouse while the button is held.
    EXPECT_EQ(m_app->GetStart(), D(2023, 5, 8, c.startHour, c.startMinute)) << c.name;
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, c.finishHour, c.finishMinute)) << c.name;
    EXPECT_EQ(updates.Count(), 0) << c.name;
    Release(CPoint(from.x, from.y + c.rows * kRow));
    EXPECT_EQ(updates.Count(), 1) << c.name;
    EXPECT_EQ(m_counting->m_nDrags, 0) << c.name;
    EXPECT_EQ(View()->GetCapturedAppointment(), nullptr);
    // Filed in the storage, and the new times are the selection.
    CDARAAppointmentArray stored;
    m_planner->GetStorage()->QueryAll(stored);
    ASSERT_EQ(stored.GetSize(), 1);
    EXPECT_EQ(stored[0]->GetStart(), D(2023, 5, 8, c.startHour, c.startMinute)) << c.name;
    EXPECT_EQ(stored[0]->GetFinish(), D(2023, 5, 8, c.finishHour, c.finishMinute)) << c.name;
    EXPECT_EQ(View()->GetSelectionStart(), m_app->GetStart()) << c.name;
    // The mouse no longer moves it.
    Send(WM_MOUSEMOVE, 0, CPoint(from.x, from.y + 3 * kRow));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, c.finishHour, c.finishMinute)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PlannerResizeDrag,
    ::testing::Values(ResizeCase{"bottom down two rows lengthens by two steps", TRUE, 2, 10, 0, 12, 0},
                      ResizeCase{"top up two rows starts two steps earlier", FALSE, -2, 9, 0, 11, 0},
                      ResizeCase{"top down one row shortens", FALSE, 1, 10, 30, 11, 0},
                      ResizeCase{"top past the bottom stops at the finish", FALSE, 5, 11, 0, 11, 0},
                      ResizeCase{"bottom past the top stops at the start", TRUE, -3, 10, 0, 10, 0}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::to_string(info.index); });

TEST_F(PlannerResize, EscapeOrALostCaptureOrALostReleasePutsTheTimesBack)
{
    ClickCatcher updates(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT, -1, 0);
    const CPoint from = Edge(TRUE);
    PressAndMove(from, 2);
    ASSERT_EQ(m_app->GetFinish(), D(2023, 5, 8, 12));
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(m_app->GetStart(), D(2023, 5, 8, 10));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
    EXPECT_EQ(::GetCapture(), nullptr);
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(from.x, from.y + 3 * kRow));
    Release(CPoint(from.x, from.y + 3 * kRow));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));

    // Another window taking the mouse mid-drag undoes it too.
    PressAndMove(Edge(FALSE), -2);
    ASSERT_EQ(m_app->GetStart(), D(2023, 5, 8, 9));
    ::SetCapture(m_host->Get());
    EXPECT_EQ(m_app->GetStart(), D(2023, 5, 8, 10));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
    EXPECT_EQ(View()->GetCapturedAppointment(), nullptr);
    ::ReleaseCapture();

    // So does a new press when the release of the last one never came.
    PressAndMove(Edge(TRUE), 2);
    ASSERT_EQ(m_app->GetFinish(), D(2023, 5, 8, 12));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(5, 5));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
    Release(CPoint(5, 5));
    EXPECT_EQ(updates.Count(), 0);
}

TEST_F(PlannerResize, AnyKeyEndsAHeldEdgeAndPutsTheTimesBack)
{
    ClickCatcher updates(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT, -1, 0);
    const CPoint from = Edge(TRUE);
    PressAndMove(from, 2);
    ASSERT_EQ(m_app->GetFinish(), D(2023, 5, 8, 12));
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
    // The key does not move the selection: it ends the resize, which leaves
    // the appointment's own times selected.
    EXPECT_EQ(View()->GetSelectionStart(), D(2023, 5, 8, 10));
    EXPECT_EQ(View()->GetSelectionEnd(), D(2023, 5, 8, 10, 59) + COleDateTimeSpan(0, 0, 0, 59));
    EXPECT_EQ(View()->GetCapturedAppointment(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(from.x, from.y + 3 * kRow));
    Release(CPoint(from.x, from.y + 3 * kRow));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
    EXPECT_EQ(updates.Count(), 0);
}

// The key that ends a held edge is still told to the parent, as every key is.
TEST_F(PlannerResize, TheParentHearsOfTheKeyThatEndsAResize)
{
    ClickCatcher keys(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_KEYDOWN, -1, 0);
    const CPoint from = Edge(TRUE);
    PressAndMove(from, 2);
    ASSERT_NE(View()->GetCapturedAppointment(), nullptr);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, MAKELPARAM(1, 0x50));
    EXPECT_EQ(View()->GetCapturedAppointment(), nullptr);
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
    EXPECT_EQ(1, keys.Count());
    EXPECT_EQ(static_cast<WPARAM>(VK_DOWN), keys.LastWParam());
}

// The view itself, given a key while an edge is held, ends the resize.
TEST_F(PlannerResize, TheViewGivenAKeyWhileAnEdgeIsHeldEndsTheResize)
{
    PressAndMove(Edge(TRUE), 2);
    ASSERT_EQ(m_app->GetFinish(), D(2023, 5, 8, 12));
    EXPECT_TRUE(View()->OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(View()->GetCapturedAppointment(), nullptr);
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
    EXPECT_EQ(D(2023, 5, 8), View()->GetDateStart());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(PlannerResize, AWheelTurnLeavesTheRowsUnderAHeldEdge)
{
    const CPoint from = Edge(TRUE);
    PressAndMove(from, 1);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(View()->GetScrollOffset(), kNineOClockRow);
    Release(CPoint(from.x, from.y + kRow));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11, 30));
    // Once let go the wheel scrolls again.
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(View()->GetScrollOffset(), kNineOClockRow + 1);
}

TEST_F(PlannerResize, TheParentsRefusalKeepsTheOldTimes)
{
    for (const LRESULT answer : {LRESULT(-1), LRESULT(0)}) {
        m_app->SetInterval(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
        ClickCatcher before(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT, -1,
                            answer);
        m_planner->AdjustLayout(FALSE);
        const CPoint from = Edge(TRUE);
        PressAndMove(from, 2);
        ASSERT_EQ(m_app->GetFinish(), D(2023, 5, 8, 12));
        Release(CPoint(from.x, from.y + 2 * kRow));
        EXPECT_EQ(before.Count(), 1) << answer;
        EXPECT_EQ(m_app->GetStart(), D(2023, 5, 8, 10)) << answer;
        EXPECT_EQ(m_app->GetFinish(), answer == -1 ? D(2023, 5, 8, 11) : D(2023, 5, 8, 12)) << answer;
    }
}

TEST_F(PlannerResize, APressInsideStillDragsAndAReadOnlyEdgeDoesNotResize)
{
    const CPoint inside = m_app->GetRectDraw(D(2023, 5, 8)).CenterPoint();
    ASSERT_EQ(View()->HitTest(inside), CDARAPlannerView::HT_AppointmentFirst);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(inside.x + 20, inside.y + 20));
    Release(CPoint(inside.x + 20, inside.y + 20));
    EXPECT_EQ(m_counting->m_nDrags, 1);

    m_planner->m_bReadOnly = TRUE;
    const CPoint from = Edge(TRUE);
    PressAndMove(from, 2);
    Release(CPoint(from.x, from.y + 2 * kRow));
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 8, 11));
}

namespace {

class PlannerResizeMonth : public PlannerWindow {
protected:
    void SetUp() override { MakeOfType(CDARAPlannerManagerCtrl::VIEW_MONTH); }
    void MakeOfType(CDARAPlannerManagerCtrl::ViewType type)
    {
        Make(560, 420);
        ASSERT_TRUE(m_planner->SetType(type, FALSE));
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        m_app = Add(D(2023, 5, 8, 9), D(2023, 5, 10, 9), FALSE, L"Audit");
    }
    // Presses the side edge of the appointment's piece on a day and lets go
    // over another day's cell, at the same place within it.
    void DragSideEdge(BOOL right, const COleDateTime& pieceDay, const COleDateTime& toDay)
    {
        const CRect piece = m_app->GetRectDraw(pieceDay);
        ASSERT_FALSE(piece.IsRectEmpty()) << right;
        const CPoint from(right ? piece.right - 2 : piece.left + 2, piece.CenterPoint().y);
        ASSERT_EQ(View()->HitTest(from), right ? CDARAPlannerView::HT_EdgeRight : CDARAPlannerView::HT_EdgeLeft);
        const CPoint to = from + (DayCentre(toDay) - DayCentre(pieceDay));
        Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Send(WM_MOUSEMOVE, MK_LBUTTON, to);
        Send(WM_LBUTTONUP, 0, to);
    }
    CDARAPlannerView* View() const { return m_planner->GetCurrentView(); }

    CDARAAppointment* m_app = nullptr;
};

}  // namespace

TEST_F(PlannerResizeMonth, TheSideEdgesMoveByWholeDays)
{
    struct Case {
        BOOL right;
        COleDateTime pieceDay, toDay, start, finish;
    } const cases[] = {
        // The finish lands after the day dropped on; the start at its midnight.
        {TRUE, D(2023, 5, 10), D(2023, 5, 12), D(2023, 5, 8, 9), D(2023, 5, 13)},
        {FALSE, D(2023, 5, 8), D(2023, 5, 9), D(2023, 5, 9), D(2023, 5, 10, 9)},
    };
    for (const Case& c : cases) {
        m_app->SetInterval(D(2023, 5, 8, 9), D(2023, 5, 10, 9));
        m_planner->AdjustLayout(FALSE);
        DragSideEdge(c.right, c.pieceDay, c.toDay);
        EXPECT_EQ(m_app->GetStart(), c.start) << c.right;
        EXPECT_EQ(m_app->GetFinish(), c.finish) << c.right;
    }
}

// The view itself, given a key while an edge is held, ends the resize.
TEST_F(PlannerResizeMonth, TheViewGivenAKeyWhileAnEdgeIsHeldEndsTheResize)
{
    const CRect piece = m_app->GetRectDraw(D(2023, 5, 10));
    const CPoint from(piece.right - 2, piece.CenterPoint().y);
    ASSERT_EQ(View()->HitTest(from), CDARAPlannerView::HT_EdgeRight);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
    Send(WM_MOUSEMOVE, MK_LBUTTON, from + (DayCentre(D(2023, 5, 12)) - DayCentre(D(2023, 5, 10))));
    ASSERT_NE(View()->GetCapturedAppointment(), nullptr);
    const COleDateTime start = View()->GetDateStart();
    EXPECT_TRUE(View()->OnKeyDown(VK_DOWN, 1, 0));
    EXPECT_EQ(View()->GetCapturedAppointment(), nullptr);
    EXPECT_EQ(m_app->GetFinish(), D(2023, 5, 10, 9));
    EXPECT_EQ(start, View()->GetDateStart());
    EXPECT_EQ(::GetCapture(), nullptr);
}

namespace {

// Monday to Wednesday on the left, Thursday to Sunday on the right.
class PlannerResizeWeek : public PlannerResizeMonth {
protected:
    void SetUp() override { MakeOfType(CDARAPlannerManagerCtrl::VIEW_WEEK); }
};

}  // namespace

TEST_F(PlannerResizeWeek, TheSideEdgesMoveByWholeDaysAcrossTheColumns)
{
    struct Case {
        const char* name;
        BOOL right;
        COleDateTime pieceDay, toDay, start, finish;
    } const cases[] = {
        // Wednesday's end over to Friday in the other column.
        {"right edge to Friday", TRUE, D(2023, 5, 10), D(2023, 5, 12), D(2023, 5, 8, 9), D(2023, 5, 13)},
        {"right edge back to Tuesday", TRUE, D(2023, 5, 10), D(2023, 5, 9), D(2023, 5, 8, 9), D(2023, 5, 10)},
        {"left edge to Tuesday", FALSE, D(2023, 5, 8), D(2023, 5, 9), D(2023, 5, 9), D(2023, 5, 10, 9)},
        {"left edge past the finish stops at it", FALSE, D(2023, 5, 8), D(2023, 5, 12), D(2023, 5, 10, 9),
         D(2023, 5, 10, 9)},
    };
    for (const Case& c : cases) {
        const COleDateTime filed = m_app->GetStart();
        m_app->SetInterval(D(2023, 5, 8, 9), D(2023, 5, 10, 9));
        // Redrawn: laid out again at its old place.
        ASSERT_TRUE(m_planner->UpdateAppointment(m_app, filed, TRUE, TRUE)) << c.name;
        ClickCatcher updates(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT, -1, 0);
        DragSideEdge(c.right, c.pieceDay, c.toDay);
        EXPECT_EQ(m_app->GetStart(), c.start) << c.name;
        EXPECT_EQ(m_app->GetFinish(), c.finish) << c.name;
        EXPECT_EQ(updates.Count(), 1) << c.name;
        EXPECT_EQ(View()->GetCapturedAppointment(), nullptr) << c.name;
    }
}
