// Toolbars moved with the real mouse (SendInput under Xvfb): pressed on the
// gripper and dragged out of the dock to float, dragged by the floating
// caption onto another side, double-clicked between their docked and
// floating places, and made narrower by a floating border.
#include "BarHost.h"
#include "BarsTestApp.h"
#include "CommandFrame.h"
#include "RealMouse.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/common/MouseTracker.h"

#include <gtest/gtest.h>

namespace {

// A shown, active frame whose toolbar holds six buttons: two with icons
// and four captioned ones.
struct DragFrame {
    DragFrame()
    {
        BarsApp();
        bar = frame.toolBar;
        bar->LoadToolBar(9016);
        for (int id : {57664, 57665, 57634, 57635}) {
            CTKPControl* control = bar->GetControls()->Add(TKPCONTROL_BUTTON, id);
            control->SetCaption(L"Button");
            control->Style = TKPSTYLE_CAPTION;
        }
        frame.RecalcLayout();
        frame.ShowWindow(SW_SHOW);
        frame.SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetActiveWindow() == frame.GetSafeHwnd(); }, 2000);
        uitest::PumpPending();
    }
    ~DragFrame()
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
    }
    // Between the bar's left edge and its first control: the gripper.
    CPoint Gripper() const
    {
        CRect first = bar->GetControls()->GetAt(0)->GetRect();
        bar->ClientToScreen(&first);
        CRect window = realmouse::WindowRect(bar);
        return CPoint((window.left + first.left) / 2, first.CenterPoint().y);
    }
    // The caption row of the floating bar, at its left where no button is.
    CPoint Caption() const
    {
        CRect window = realmouse::WindowRect(bar);
        return CPoint(window.left + 10, window.top + 7);
    }
    CRect ClientOnScreen()
    {
        CRect client;
        frame.GetClientRect(&client);
        frame.ClientToScreen(&client);
        return client;
    }
    // Waits until the bar is at the position and the drag loop has let the
    // mouse go.
    bool SettlesAt(int position)
    {
        return uitest::PumpUntil([&] { return bar->GetPosition() == position && ::GetCapture() == nullptr; }, 10000);
    }
    CCommandFrame frame{CRect(100, 100, 700, 460)};
    CTKPToolBar* bar = nullptr;
};

}  // namespace

TEST(ToolBarRealInput, DraggedByTheGripperItFloatsThenDocksOnTheSideItIsDroppedOn)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    DragFrame d;
    ASSERT_EQ(d.bar->GetPosition(), TKPBAR_TOP);
    const CPoint middle = d.ClientOnScreen().CenterPoint();
    realmouse::Drag(d.Gripper(), middle);
    ASSERT_TRUE(d.SettlesAt(TKPBAR_FLOATING));
    EXPECT_TRUE(d.bar->GetStyle() & WS_POPUP);
    EXPECT_TRUE(d.bar->IsWindowVisible());
    // The outline followed the mouse: the bar lies where it was let go.
    const CRect floating = realmouse::WindowRect(d.bar);
    EXPECT_TRUE(floating.PtInRect(middle)) << ::testing::PrintToString(floating);
    EXPECT_EQ(d.bar->GetDockBar(), nullptr);
    // For people to look at: the frame with the bar floating over it.
    {
        d.bar->UpdateWindow();
        const CRect shown = realmouse::WindowRect(&d.frame);
        uitest::DibCanvas canvas(shown.Width(), shown.Height());
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(canvas.Dc(), 0, 0, shown.Width(), shown.Height(), screen, shown.left, shown.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        canvas.SavePng(L"tkbars-toolbar-floating");
    }

    // Now by its caption onto the frame's left side.
    const CRect client = d.ClientOnScreen();
    realmouse::Drag(d.Caption(), CPoint(client.left + 4, middle.y));
    ASSERT_TRUE(d.SettlesAt(TKPBAR_LEFT));
    EXPECT_EQ(d.bar->GetDockBar(), d.frame.GetCommandBars()->GetDockBar(TKPBAR_LEFT));
    const CRect docked = realmouse::WindowRect(d.bar);
    EXPECT_TRUE(d.bar->GetStyle() & WS_CHILD);
    EXPECT_GT(docked.Height(), docked.Width());  // a column of buttons
    EXPECT_LE(std::abs(docked.left - client.left), 2) << ::testing::PrintToString(docked);
}

TEST(ToolBarRealInput, ADoubleClickFloatsTheBarAndAnotherPutsItBackInItsDock)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    DragFrame d;
    d.frame.GetCommandBars()->GetCommandBarsOptions()->dblClickFloat = TRUE;
    const CRect before = realmouse::WindowRect(d.bar);
    realmouse::DoubleClick(d.Gripper());
    ASSERT_TRUE(d.SettlesAt(TKPBAR_FLOATING));
    EXPECT_TRUE(d.bar->IsWindowVisible());
    // It floats at the place it had in the dock.
    const CRect floating = realmouse::WindowRect(d.bar);
    EXPECT_LE(std::abs(floating.left - before.left), 2) << ::testing::PrintToString(floating);

    realmouse::DoubleClick(d.Caption());
    ASSERT_TRUE(d.SettlesAt(TKPBAR_TOP));
    EXPECT_EQ(d.bar->GetDockBar(), d.frame.GetCommandBars()->GetDockBar(TKPBAR_TOP));
    EXPECT_EQ(realmouse::WindowRect(d.bar).top, before.top);
}

TEST(ToolBarRealInput, DraggingAFloatingBarsRightBorderInWrapsItsButtons)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    DragFrame d;
    realmouse::Drag(d.Gripper(), d.ClientOnScreen().CenterPoint());
    ASSERT_TRUE(d.SettlesAt(TKPBAR_FLOATING));
    const CRect wide = realmouse::WindowRect(d.bar);
    const CPoint border(wide.right - 2, wide.top + wide.Height() / 2);
    ASSERT_EQ(d.bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(border.x, border.y)), HTRIGHT);
    realmouse::Drag(border, CPoint(wide.left + wide.Width() / 2, border.y));
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return realmouse::WindowRect(d.bar).Width() < wide.Width() && !::GetCapture(); }, 10000));
    const CRect narrow = realmouse::WindowRect(d.bar);
    EXPECT_EQ(narrow.left, wide.left);
    EXPECT_GT(narrow.Height(), wide.Height());  // the buttons wrapped into more rows
    EXPECT_EQ(d.bar->MRUWidth, narrow.Width());
}

TEST(ToolBarRealInput, DockedOnAnySideTheBarLeavesTheStatusBarTheFramesFullWidthBottomRow)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    struct Case {
        int position;
        const wchar_t* shot;
    };
    for (const Case& c : {Case{TKPBAR_BOTTOM, L"tkbars-docked-bottom"}, Case{TKPBAR_LEFT, L"tkbars-docked-left"},
                          Case{TKPBAR_RIGHT, L"tkbars-docked-right"}}) {
        SCOPED_TRACE(c.position);
        DragFrame d;
        const CRect client = d.ClientOnScreen();
        realmouse::Drag(d.Gripper(), client.CenterPoint());
        ASSERT_TRUE(d.SettlesAt(TKPBAR_FLOATING));
        // Dropped where a person aims for that side: on the status bar for
        // the bottom, at the frame's edge for the sides.
        const CRect statusBefore = realmouse::WindowRect(&d.frame.statusBar);
        const CPoint drop = c.position == TKPBAR_BOTTOM ? statusBefore.CenterPoint()
                            : c.position == TKPBAR_LEFT ? CPoint(client.left + 4, client.CenterPoint().y)
                                                        : CPoint(client.right - 4, client.CenterPoint().y);
        realmouse::Drag(d.Caption(), drop);
        ASSERT_TRUE(d.SettlesAt(c.position));
        uitest::PumpPending();

        const CRect status = realmouse::WindowRect(&d.frame.statusBar);
        EXPECT_EQ(status.bottom, client.bottom) << ::testing::PrintToString(status);
        EXPECT_EQ(status.left, client.left) << ::testing::PrintToString(status);
        EXPECT_EQ(status.right, client.right) << ::testing::PrintToString(status);
        const CRect dock = realmouse::WindowRect(d.bar->GetDockBar());
        const CRect bar = realmouse::WindowRect(d.bar);
        EXPECT_LE(dock.bottom, status.top) << ::testing::PrintToString(dock);
        EXPECT_LE(bar.bottom, status.top) << ::testing::PrintToString(bar);
        const CRect top = realmouse::WindowRect(d.frame.GetCommandBars()->GetDockBar(TKPBAR_TOP));
        EXPECT_GE(dock.top, top.bottom) << ::testing::PrintToString(dock);
        if (c.position == TKPBAR_BOTTOM) {
            EXPECT_EQ(dock.bottom, status.top);
            EXPECT_EQ(dock.Width(), client.Width());
        } else {
            EXPECT_EQ(c.position == TKPBAR_LEFT ? dock.left : dock.right,
                      c.position == TKPBAR_LEFT ? client.left : client.right);
            EXPECT_GT(bar.Height(), bar.Width());
        }
        // For people to look at: the frame's client area as its windows draw it.
        uitest::DibCanvas canvas(client.Width(), client.Height());
        RenderWindowTree(d.frame.GetSafeHwnd(), canvas);
        canvas.SavePng(c.shot);
    }
}
