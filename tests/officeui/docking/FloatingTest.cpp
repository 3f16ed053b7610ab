// Floating and docking back, driven by mouse messages with a cursor the
// test moves: a pane dragged out by its caption floats where the outline
// was, docks back on a caption double click or when its frame is dropped
// at a frame edge; a toolbar's frame docks after hovering over a dock bar;
// cancelling a move always gives the mouse back.
#include "DockingFixture.h"

#include "UiHarness.h"

#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

namespace {

// These tests drive docking and floating through messages sent straight to the windows, with the
// cursor position set alongside by the test. A typical test docks a pane or toolbar, lays out the
// 600 x 400 frame client, drags with the helpers, then checks the parent mini frame, the dock side
// and the mouse capture. The helpers take points in the frame's client and convert them to screen
// and then to target coordinates. Window handles are saved before an action that may destroy a
// mini frame, since that destruction is awaited by pumping messages. The two tests about the
// docking delay replace the manager's static tick source and put GetTickCount back at their end.
class FloatingTest : public docktest::DockingFrameTest {
protected:
    void MoveCursor(CWnd* target, CPoint clientPoint)
    {
        // The cursor and the message must name the same spot: the cursor is set in screen
        // coordinates, while WM_MOUSEMOVE carries the point relative to the target's own client.
        // SendMessage returns after the handler has run, so the caller can check the result at
        // once.
        const CPoint screen = Screen(clientPoint.x, clientPoint.y);
        docktest::SetCursor(screen.x, screen.y);
        CPoint local = screen;
        target->ScreenToClient(&local);
        target->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    }
    // Drags a docked pane by its caption to a point of the frame's client.
    void DragPaneTo(CDARADockingControlBar* pane, CPoint to)
    {
        CRect window;
        pane->GetWindowRect(&window);
        // The grab point, 10 pixels in and 5 down from the window's corner, has to lie on the
        // pane's caption, or the button press would not start a drag.
        const CPoint grab(window.left + 10, window.top + 5);
        docktest::SetCursor(grab.x, grab.y);
        CPoint local = grab;
        pane->ScreenToClient(&local);
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
        // A failed ASSERT leaves this helper but not the test that called it, which is why the
        // callers check the mini frame again before they use it.
        ASSERT_EQ(pane->GetSafeHwnd(), ::GetCapture());
        // The drag takes two steps, so that the pane is already being moved when the last one
        // arrives. For a target of (320, 200) the first stop is (300, 180).
        MoveCursor(pane, CPoint(to.x - 20, to.y - 20));
        MoveCursor(pane, to);
        // The button-up message still carries the grab point. The drop lands at the target because
        // the cursor was left there by the last move.
        pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    }
    // Drags a mini frame by its caption to a point of the frame's client.
    void DragFrameTo(CDARAMiniFrameWnd* mini, CPoint to)
    {
        GrabCaption(mini);
        ASSERT_TRUE(mini->IsMoving());
        // The approach is level, from 30 pixels to the left: a drop at (592, 200) passes through
        // (562, 200) first.
        MoveCursor(mini, CPoint(to.x - 30, to.y));
        MoveCursor(mini, to);
        mini->SendMessage(WM_LBUTTONUP, 0, 0);
    }
};

}  // namespace

TEST_F(FloatingTest, APaneDraggedOutFloatsAndDocksBackOnDoubleClick)
{
    CDARADockingControlBar* pane = MakePane(401, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // Kept as a plain handle, to show later that the pane returns to this same slider and not to a
    // new one.
    const HWND slider = pane->GetDefaultSlider()->GetSafeHwnd();

    DragPaneTo(pane, CPoint(320, 200));
    EXPECT_EQ(nullptr, ::GetCapture());
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_EQ(pane, CDARAMiniFrameWnd::FindFloatingBarByID(401));
    // With its only pane gone the left dock takes no room, so the inner rectangle is the whole 600
    // x 400 client again.
    EXPECT_EQ(CRect(0, 0, 600, 400), Manager()->GetInnerRect());
    // The frame sits where the outline was, around the cursor.
    CRect floating;
    mini->GetWindowRect(&floating);
    EXPECT_TRUE(floating.PtInRect(Screen(320, 200)));
    // The emptied group is kept, hidden, for the way back.
    EXPECT_TRUE(::IsWindow(slider));
    EXPECT_FALSE(::IsWindowVisible(slider));

    // Docking back ends the mini frame, so its handle is saved now and the object is not touched
    // after the double click.
    const HWND miniHandle = mini->GetSafeHwnd();
    mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ(slider, pane->GetDefaultSlider()->GetSafeHwnd());
    frame->RecalcLayout();
    // The pane gets back its width of 150 at the left edge and stretches over the full client
    // height of 400.
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(pane));
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(401));
    // The empty mini frame goes away while messages are being processed, not within the double
    // click itself, so the test pumps for up to two seconds.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(miniHandle); }, 2000));
}

TEST_F(FloatingTest, AFloatingPaneDroppedAtAFrameEdgeDocksThere)
{
    CDARADockingControlBar* pane = MakePane(402, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    DragPaneTo(pane, CPoint(320, 200));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    const HWND miniHandle = mini->GetSafeHwnd();

    // The drop point is 8 pixels short of the right edge at 600, close enough to dock on that side
    // although the pane came from the left.
    DragFrameTo(mini, CPoint(592, 200));
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_FALSE(pane->IsFloating());
    ASSERT_NE(nullptr, pane->GetDefaultSlider());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), pane->GetCurrentAlignment());
    frame->RecalcLayout();
    // The right edge, top and bottom are pinned to the client, while the width the pane gets there
    // is left open.
    EXPECT_EQ(600, InFrame(pane).right);
    EXPECT_EQ(0, InFrame(pane).top);
    EXPECT_EQ(400, InFrame(pane).bottom);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(miniHandle); }, 2000));
}

TEST_F(FloatingTest, AFrameDroppedInTheMiddleStaysFloating)
{
    CDARADockingControlBar* pane = MakePane(403, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    DragPaneTo(pane, CPoint(320, 200));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    // This point is at least 150 pixels from each edge of the client, so the drop only moves the
    // frame.
    DragFrameTo(mini, CPoint(300, 150));
    EXPECT_EQ(mini, pane->GetParentMiniFrame());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_FALSE(mini->IsMoving());
}

TEST_F(FloatingTest, CancellingAMoveGivesTheMouseBack)
{
    CDARADockingControlBar* pane = MakePane(404, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    DragPaneTo(pane, CPoint(320, 200));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);

    // The first pass cancels a move of the visible frame, the second one of the same frame after
    // it was hidden. The flag is printed with a failure to tell the passes apart.
    for (bool hidden : {false, true}) {
        if (hidden)
            mini->ShowWindow(SW_HIDE);
        CRect caption;
        mini->GetCaptionRect(caption);
        CRect window;
        mini->GetWindowRect(&window);
        docktest::SetCursor(window.left + 20, window.top + 5);
        mini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        ASSERT_TRUE(mini->IsMoving());
        EXPECT_EQ(mini->GetSafeHwnd(), ::GetCapture());
        // WM_CANCELMODE is what Windows sends to make a window drop an internal mode such as mouse
        // capture, so the move has to end without a button-up.
        mini->SendMessage(WM_CANCELMODE);
        EXPECT_FALSE(mini->IsMoving()) << hidden;
        // The check asks only that the mini frame no longer holds the capture.
        EXPECT_NE(mini->GetSafeHwnd(), ::GetCapture()) << hidden;
        if (!pane->IsFloating())
            break;  // the hidden frame's pane went back to its dock
    }
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_TRUE(pane->IsWindowVisible());
}

TEST_F(FloatingTest, AMiniFrameForAParentWithoutDockingIsNotLeftBehind)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, L"STATIC", L"plain", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    // The frame list is static, so the test compares counts before and after instead of expecting
    // an empty list.
    const int before = static_cast<int>(CDARAMiniFrameWnd::GetFrameList().GetCount());
    auto* mini = new CDARAMiniFrameWnd;
    EXPECT_FALSE(mini->Create(L"orphan", WS_POPUP | WS_CAPTION, CRect(10, 10, 110, 90), &plain));
    EXPECT_EQ(before, static_cast<int>(CDARAMiniFrameWnd::GetFrameList().GetCount()));
    EXPECT_EQ(nullptr, mini->GetSafeHwnd());
    delete mini;  // no window was made, so the object is still the caller's
    plain.DestroyWindow();
}

TEST_F(FloatingTest, AToolbarFrameDocksAfterHoveringOverADockBar)
{
    struct Bar : CDARAControlBar {
        // The size is the same whatever layout is asked for, so the bar's place in the dock does
        // not depend on its content.
        CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(100, 24); }
    };
    // The clock is a plain function pointer without a context argument, and a local class cannot
    // reach automatic variables of the function around it, so the tick value has to be static.
    static DWORD ticks = 0;
    struct Clock {
        static DWORD WINAPI Now() { return ticks; }
    };
    CDARADockManager::s_pfnTickCount = &Clock::Now;

    Manager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* docked = new Bar;
    // The bar is handed to its owner before Create is called, so it is still freed when the
    // assertion on Create ends the test.
    bars.emplace_back(docked);
    ASSERT_TRUE(docked->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 24), frame, 501));
    docked->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_TOP);

    auto* floating = new Bar;
    bars.emplace_back(floating);
    ASSERT_TRUE(floating->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 24), frame, 502));
    floating->EnableDocking(CBRS_ALIGN_ANY);
    floating->SetDockingMode(DT_IMMEDIATE);
    ASSERT_TRUE(floating->FloatControlBar(CRect(Screen(200, 200), CSize(120, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    frame->RecalcLayout();

    const CPoint over = Screen(300, 10);  // inside the top dock bar
    docktest::SetCursor(over.x, over.y);
    ticks = 1000;
    // The move is tracked by direct calls here, so the clock alone decides. The result stays 1
    // while the frame is still floating and becomes 0 on the call that docks the bar.
    EXPECT_EQ(1, Manager()->TrackMiniFrameMove(mini, over));  // the hover starts
    ticks = 1150;
    // 150 ms have passed since the hover began at 1000, and the bar must still be in its mini
    // frame.
    EXPECT_EQ(1, Manager()->TrackMiniFrameMove(mini, over));  // not long enough
    EXPECT_EQ(mini, floating->GetParentMiniFrame());
    ticks = 1250;
    // At 250 ms the delay is over and the same call, with the cursor unmoved, docks the bar.
    EXPECT_EQ(0, Manager()->TrackMiniFrameMove(mini, over));
    EXPECT_EQ(Manager()->DockBarOfSide(CBRS_ALIGN_TOP), floating->GetParentDockBar());
    // The bar keeps following the mouse in its row until the button is up.
    floating->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    // The tick source is shared by the whole program, so the real one must be back before other
    // tests run.
    CDARADockManager::s_pfnTickCount = ::GetTickCount;
}

TEST_F(FloatingTest, InImmediateModeAPaneFloatsOnlyPastTheDragThreshold)
{
    CDARADockingControlBar* pane = MakePane(406, CSize(150, 120));
    pane->SetDockingMode(DT_IMMEDIATE);
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CRect window;
    pane->GetWindowRect(&window);
    const CPoint grab(window.left + 20, window.top + 5);
    docktest::SetCursor(grab.x, grab.y);
    CPoint local = grab;
    pane->ScreenToClient(&local);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));

    const CSize threshold = CDARADockingControlBar::s_sizeDragThreshold;
    // One pixel less than the threshold, with no vertical movement, must leave the pane docked.
    docktest::SetCursor(grab.x + threshold.cx - 1, grab.y);
    // Both move messages repeat the grab point in their parameter. Only the cursor position
    // differs between them, so that is what the distance is measured from.
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    EXPECT_FALSE(pane->IsFloating());

    docktest::SetCursor(grab.x + 200, grab.y + 100);
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    ASSERT_TRUE(pane->IsFloating());
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    // The frame keeps following the mouse until the button is up.
    EXPECT_TRUE(mini->IsMoving());
    // The button-up goes to the mini frame because the move passed from the pane to it when the
    // pane floated.
    mini->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(mini->IsMoving());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(FloatingTest, EscapeDuringAnOutlineMoveLeavesTheFrameWhereItWas)
{
    CDARADockingControlBar* pane = MakePane(407, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    DragPaneTo(pane, CPoint(320, 200));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    CRect before;
    mini->GetWindowRect(&before);
    GrabCaption(mini);
    // The outline is taken to 10 pixels from the right edge, well away from the start, so a move
    // that was wrongly carried out would show in the rectangles compared below.
    MoveCursor(mini, CPoint(590, 200));
    mini->SendMessage(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_FALSE(mini->IsMoving());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(pane->IsFloating());
    CRect after;
    mini->GetWindowRect(&after);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(mini->IsWindowVisible());
}

TEST_F(FloatingTest, InImmediateModeAFrameHeldStillAtAFrameEdgeDocksWhenTheDelayIsUp)
{
    static DWORD ticks = 0;
    struct Clock {
        static DWORD WINAPI Now() { return ticks; }
    };
    CDARADockManager::s_pfnTickCount = &Clock::Now;
    CDARADockingControlBar* pane = MakePane(408, CSize(150, 120));
    pane->SetDockingMode(DT_IMMEDIATE);
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(250, 150), CSize(150, 120)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());

    // One move to the right edge, then the mouse rests there.
    ticks = 1000;
    MoveCursor(mini, CPoint(592, 200));
    EXPECT_TRUE(pane->IsFloating());
    // The move has to leave a timer running, since no further mouse message will come to notice
    // that the delay is over.
    EXPECT_NE(0u, mini->m_nDockTimerID);
    // The test clock jumps to 221 ms after the move before any message is pumped, so that the
    // delay counts as over when the timer fires.
    ticks = 1221;
    // Timer messages are delivered only through the message loop, so the test pumps until the pane
    // is docked.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !pane->IsFloating(); }, 2000));
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), pane->GetCurrentAlignment());
    // Some window may still be following the mouse after the docking. Whichever holds the capture
    // gets the button-up, as it would from a real mouse.
    if (HWND capture = ::GetCapture())
        ::SendMessageW(capture, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(nullptr, ::GetCapture());
    CDARADockManager::s_pfnTickCount = ::GetTickCount;
}

TEST_F(FloatingTest, AFrameDroppedOffTheScreenStaysWithinReach)
{
    CDARADockingControlBar* pane = MakePane(409, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    DragPaneTo(pane, CPoint(320, 200));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const CPoint frameOrigin = Screen(0, 0);
    // The first point lies 400 pixels beyond the right of the work area, the second 400 below its
    // bottom. With a work area 1920 wide starting at 0, the first x is 2320.
    const CPoint away[] = {CPoint(work.right + 400, work.CenterPoint().y),
                           CPoint(work.CenterPoint().x, work.bottom + 400)};
    for (const CPoint to : away) {
        // The second pass grabs the frame where the first one left it, so the caption must really
        // be within reach by then.
        GrabCaption(mini);
        MoveCursor(mini, to - frameOrigin - CPoint(10, 10));
        // MoveCursor expects client points of the main frame and adds its origin, so the origin is
        // subtracted here to arrive at the wanted screen point.
        MoveCursor(mini, to - frameOrigin);
        mini->SendMessage(WM_LBUTTONUP, 0, 0);
        ASSERT_EQ(mini, pane->GetParentMiniFrame());
        CRect placed, seen;
        mini->GetWindowRect(&placed);
        ASSERT_TRUE(seen.IntersectRect(&placed, &work)) << placed.left << "," << placed.top;
        // The part inside the work area must be at least one caption height both ways, enough to
        // take hold of the frame again.
        EXPECT_GE(std::min(seen.Width(), seen.Height()), mini->GetCaptionHeight());
    }
}

namespace {

// A toolbar of a few plain buttons docked at the frame's top, as an
// application's toolbars are.
CDARAToolBar* DockedToolbar(CDARAFrameWnd* frame, CDARADockManager* manager, UINT id,
                            std::vector<std::unique_ptr<CWnd>>& bars)
{
    auto* bar = new CDARAToolBar;
    bars.emplace_back(bar);
    // On failure the bar stays with its owner in the vector, and the caller has to check for null.
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, id))
        return nullptr;
    // Multiplying by 16 keeps the command ids of different bars apart: bar 510 gets 8160 to 8163,
    // bar 511 gets 8176 to 8179.
    for (UINT i = 0; i < 4; ++i)
        bar->InsertButton(CDARAToolbarButton(id * 16 + i, -1, L""));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    manager->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    return bar;
}

}  // namespace

TEST_F(FloatingTest, AToolbarDraggedByItsGripperFloatsAtItsOwnSize)
{
    CDARAToolBar* bar = DockedToolbar(frame, Manager(), 510, bars);
    ASSERT_NE(nullptr, bar);
    ASSERT_FALSE(bar->IsFloating());
    // The gripper lies left of the buttons, outside the client area.
    CRect window;
    bar->GetWindowRect(&window);
    // Three pixels in from the window's left edge is on the gripper. As that is outside the client
    // area, the client x can be negative, and it travels as a signed 16-bit value in the message.
    const CPoint grab(window.left + 3, window.CenterPoint().y);
    docktest::SetCursor(grab.x, grab.y);
    CPoint local = grab;
    bar->ScreenToClient(&local);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    ASSERT_EQ(bar->GetSafeHwnd(), ::GetCapture());
    MoveCursor(bar, CPoint(280, 180));
    MoveCursor(bar, CPoint(300, 200));
    // The outline of a docked bar has the size the bar last floated at:
    // the 100 x 100 of a bar that never floated.
    const CSize outline = bar->m_dragFrameImpl.m_rectDrag.Size();
    EXPECT_EQ(CSize(100, 100), outline);
    // The outline's size was read before this point because the button-up ends the drag.
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    EXPECT_EQ(nullptr, ::GetCapture());
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini) << "the toolbar stayed docked";
    EXPECT_TRUE(bar->IsFloating());
    CRect frameRect;
    mini->GetWindowRect(&frameRect);
    EXPECT_TRUE(frameRect.PtInRect(Screen(300, 200)));

    // Dropped back on its own dock bar a docked toolbar just stays there.
    CDARAToolBar* other = DockedToolbar(frame, Manager(), 511, bars);
    ASSERT_NE(nullptr, other);
    other->GetWindowRect(&window);
    const CPoint again(window.left + 3, window.CenterPoint().y);
    docktest::SetCursor(again.x, again.y);
    local = again;
    other->ScreenToClient(&local);
    other->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    // The drop is 20 pixels right of the bar's own centre, which is still over the top dock bar.
    MoveCursor(other, InFrame(other).CenterPoint() + CPoint(20, 0));
    other->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    EXPECT_FALSE(other->IsFloating());
    EXPECT_EQ(Manager()->DockBarOfSide(CBRS_ALIGN_TOP), other->GetParentDockBar());
}

TEST_F(FloatingTest, ADoubleClickOnAToolbarsGripperFloatsItAndOnItsFrameDocksItBack)
{
    CDARAToolBar* bar = DockedToolbar(frame, Manager(), 512, bars);
    ASSERT_NE(nullptr, bar);
    CRect window;
    bar->GetWindowRect(&window);
    CPoint gripper(window.left + 3, window.CenterPoint().y);
    // The cursor needs screen coordinates, so it is set before the next line turns the same
    // variable into client coordinates.
    docktest::SetCursor(gripper.x, gripper.y);
    bar->ScreenToClient(&gripper);
    const LPARAM at = MAKELPARAM(gripper.x, gripper.y);
    // The system's sequence for a double click.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar->SendMessage(WM_LBUTTONUP, 0, at);
    // The double-click message stands in place of a second button-down, and the button-up after it
    // must leave no capture behind.
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    bar->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_NE(nullptr, bar->GetParentMiniFrame(TRUE)) << "the double click did not float the toolbar";

    // On the floating toolbar's empty space the double click docks it back.
    CRect client;
    bar->GetClientRect(&client);
    // The right and bottom of a client rectangle are exclusive, so the last pixel inside is one
    // less on both axes.
    const CPoint empty(client.right - 1, client.bottom - 1);
    // A negative result means no button lies under the point. If one does, the way back is not
    // tried here.
    if (bar->HitTest(empty) < 0) {
        bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(empty.x, empty.y));
        EXPECT_EQ(nullptr, bar->GetParentMiniFrame(TRUE));
        EXPECT_EQ(Manager()->DockBarOfSide(CBRS_ALIGN_TOP), bar->GetParentDockBar());
    }
}

TEST_F(FloatingTest, ADoubleClickInsideTheFloatingFrameDocksThePaneBack)
{
    CDARADockingControlBar* pane = MakePane(409, CSize(150, 120));
    // Docking on the right first gives the pane a side to return to, which the alignment check at
    // the end relies on.
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(200, 120), CSize(150, 120)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    // Where the pane leaves the frame's client area bare, as on the caption.
    mini->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), pane->GetCurrentAlignment());
}
