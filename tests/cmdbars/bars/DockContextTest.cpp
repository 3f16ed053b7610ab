// Dragging toolbars between the dock bars and out to float, double clicks
// that toggle between the docked and floating places, and the edge
// arithmetic of resizing.
#include "BarTestKit.h"
#include "BarHost.h"
#include "FixedBar.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/DockContext.h"

#include <gtest/gtest.h>

namespace {

CPoint CentreOf(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect.CenterPoint();
}

// Starts a move of the bar from the centre of its window.
CTKPDockContext* Grab(CTKPToolBar* bar)
{
    CTKPDockContext* context = bar->GetDockContext();
    CRect window;
    bar->GetWindowRect(&window);
    context->m_nHitTest = 1;
    context->m_ptLast = window.CenterPoint();
    // Move is called directly in these tests, without StartDrag's loop, so the drag state is set
    // by hand. The last point and both frames are in screen coordinates and belong together: the
    // point is the centre of the frame.
    context->m_rectDragFrame = context->m_rectFrameDragHorz = window;
    return context;
}

// Ends a loop that did not end by itself within the time: Esc.
struct DragLoopDeadline {
    // With no window, SetTimer picks the id itself, so the returned one is kept for KillTimer. The
    // callback runs only while this thread dispatches messages, which here means inside the drag
    // loop.
    DragLoopDeadline() { m_timer = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), &DragLoopDeadline::Expired); }
    ~DragLoopDeadline() { ::KillTimer(nullptr, m_timer); }
    static void CALLBACK Expired(HWND, UINT, UINT_PTR, DWORD)
    {
        s_expired = true;
        PostToThread(WM_KEYDOWN, VK_ESCAPE);
    }
    UINT_PTR m_timer;
    // Static because a timer callback is handed no object to report to.
    static inline bool s_expired = false;
};

// Drags the bar from the centre of its window by the offset with one mouse
// move, then ends the loop with the message (button up, or Esc); answers
// the point the mouse went to.
CPoint DragBy(CTKPToolBar* bar, CSize offset, UINT endMessage, WPARAM endParam = 0)
{
    CRect window;
    bar->GetWindowRect(&window);
    CPoint start = window.CenterPoint(), away = start + offset;
    // StartDrag returns only when its loop ends, so the input is queued beforehand, the move ahead
    // of the ending message. The move is given relative to the window's corner: a 150 by 24 bar
    // dragged by (40, 200) gets (75 + 40, 12 + 200) = (115, 212).
    bar->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(away.x - window.left, away.y - window.top));
    PostToThread(endMessage, endParam);
    DragLoopDeadline deadline;
    bar->GetDockContext()->StartDrag(start);
    return away;
}

}  // namespace

TEST(DockContext, ShiftsTheLeastToContainThePoint)
{
    struct Case {
        CPoint point;
        CRect expected;
    };
    const CRect rect(100, 100, 200, 130);
    // The size stays 100 by 30. Right and bottom edges lie outside a rectangle, so reaching x =
    // 250 takes a right edge of 251, and the left one follows to 151.
    const Case cases[] = {
        {{150, 110}, rect},
        {{90, 110}, {90, 100, 190, 130}},
        {{250, 140}, {151, 111, 251, 141}},
        {{150, 50}, {100, 50, 200, 80}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CTKPDockContext::ShiftToContain(rect, test.point), test.expected) << test.point.x;
}

TEST(DockContext, BordersMoveTheirEdges)
{
    struct Case {
        int hit;
        CRect expected;
    };
    const CRect rect(0, 0, 100, 50);
    // Different amounts across and down, so that a mix-up of the axes shows. A corner moves its
    // two edges and leaves the opposite ones: HTTOPLEFT gives left 5 and top 7.
    const CSize delta(5, 7);
    const Case cases[] = {
        {HTLEFT, {5, 0, 100, 50}},       {HTRIGHT, {0, 0, 105, 50}},       {HTTOP, {0, 7, 100, 50}},
        {HTBOTTOM, {0, 0, 100, 57}},     {HTTOPLEFT, {5, 7, 100, 50}},     {HTBOTTOMRIGHT, {0, 0, 105, 57}},
        {HTTOPRIGHT, {0, 7, 105, 50}},   {HTBOTTOMLEFT, {5, 0, 100, 57}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CTKPDockContext::MoveEdges(rect, test.hit, delta), test.expected) << test.hit;
}

TEST(DockContext, ABarThatMayNotDockThereFloats)
{
    CBarsHost host;
    // The flags allow the top and floating but not the left, so the move to the left edge below
    // has to end in floating.
    CFixedBar* bar = host.Add(TKPBAR_TOP, 120, 24, 100, nullptr, TKPDOCK_TOP | TKPDOCK_FLOAT);
    ASSERT_NE(bar, nullptr);
    CTKPDockContext* context = Grab(bar);
    CPoint left = CentreOf(host.bars->dockBars[TKPBAR_LEFT]);
    CRect leftRect;
    host.bars->dockBars[TKPBAR_LEFT]->GetWindowRect(&leftRect);
    left = CPoint(leftRect.left + 2, (leftRect.top + leftRect.bottom) / 2);
    context->Move(left);
    EXPECT_EQ(bar->GetPosition(), TKPBAR_FLOATING);
    CRect floating;
    bar->GetWindowRect(&floating);
    EXPECT_TRUE(floating.PtInRect(left));

    // Over the top dock bar it docks again.
    CRect topRect;
    host.bars->dockBars[TKPBAR_TOP]->GetWindowRect(&topRect);
    // The same drag goes on: the context keeps its state from the first Move and is not grabbed
    // again.
    context->Move(CPoint(topRect.left + 30, topRect.top + 5));
    EXPECT_EQ(bar->GetPosition(), TKPBAR_TOP);
}

TEST(DockContext, DoubleClickFloatsOnlyWhenTheOptionSaysSo)
{
    CBarsHost host;
    CFixedBar* bar = host.Add(TKPBAR_TOP, 120, 24, 100);
    ASSERT_NE(bar, nullptr);
    host.Layout();
    CTKPDockContext* context = bar->GetDockContext();
    CRect docked = host.BarRect(bar);
    EXPECT_FALSE(context->ToggleDocking());
    EXPECT_EQ(bar->GetPosition(), TKPBAR_TOP);

    host.bars->GetCommandBarsOptions()->dblClickFloat = TRUE;
    // Cleared first, so that the TRUE found afterwards can only come from the toggle.
    host.bars->GetCommandBarsOptions()->customized = FALSE;
    EXPECT_TRUE(context->ToggleDocking());
    EXPECT_EQ(bar->GetPosition(), TKPBAR_FLOATING);
    EXPECT_TRUE(host.bars->GetCommandBarsOptions()->customized);

    // And back to the place it came from.
    EXPECT_TRUE(context->ToggleDocking());
    host.Layout();
    EXPECT_EQ(bar->GetPosition(), TKPBAR_TOP);
    EXPECT_EQ(host.BarRect(bar), docked);
}

TEST(DockContext, TornOffAndDroppedFloatingItStillReturnsWhereItWasDocked)
{
    CBarsHost host;
    CFixedBar* first = host.Add(TKPBAR_TOP, 120, 24, 100);
    host.Layout();
    // The first bar ends at 120 and this one starts at 200. The gap makes the test notice a return
    // to the right row but the wrong offset.
    CRect place = host.ScreenAt(TKPBAR_TOP, CRect(200, 0, 350, 24));
    CFixedBar* bar = host.Add(TKPBAR_TOP, 150, 24, 101, &place);
    ASSERT_TRUE(first && bar);
    host.Layout();
    CRect docked = host.BarRect(bar);
    CTKPDockContext* context = bar->GetDockContext();
    // Far below every dock bar, then let go.
    DragBy(bar, CSize(40, 200), WM_LBUTTONUP);
    EXPECT_FALSE(DragLoopDeadline::s_expired);
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(bar->GetPosition(), TKPBAR_FLOATING);
    EXPECT_NE(context->m_ptMRUFloatPos, CPoint(0, 0));

    // dblClickFloat is not set here: the option holds back floating a docked bar, not docking a
    // floating one.
    EXPECT_TRUE(context->ToggleDocking());
    host.Layout();
    EXPECT_EQ(bar->GetPosition(), TKPBAR_TOP);
    CRect back = host.BarRect(bar);
    EXPECT_EQ(back, docked) << back.left << "," << back.top << "," << back.right << "," << back.bottom << " for "
                            << docked.left << "," << docked.top << "," << docked.right << "," << docked.bottom;
}

TEST(DockContext, EscapeLeavesTheBarWhereTheLastStepPutIt)
{
    CBarsHost host;
    CFixedBar* bar = host.Add(TKPBAR_TOP, 120, 24, 100);
    ASSERT_NE(bar, nullptr);
    host.Layout();
    // The move is handled before Esc, which ends the loop without taking that step back.
    CPoint away = DragBy(bar, CSize(60, 220), WM_KEYDOWN, VK_ESCAPE);
    // The deadline also ends the loop with Esc, so only this flag tells the test's own key from a
    // loop that hung.
    EXPECT_FALSE(DragLoopDeadline::s_expired);
    EXPECT_EQ(bar->GetPosition(), TKPBAR_FLOATING);
    CRect now;
    bar->GetWindowRect(&now);
    EXPECT_TRUE(now.PtInRect(away));
}
