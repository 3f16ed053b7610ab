// Toolbars docked, floated and sized with the real mouse (SendInput under
// Xvfb), as a person does it in an application's frame: a double click on
// the gripper floats a bar where it last floated (or over its docked place),
// a double click on the floating caption docks it back, and a floating bar's
// edges re-wrap its buttons.
#include "RealInputFixture.h"
#include "RealMouse.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "toolbar_tests_res.h"

#include <gtest/gtest.h>

namespace {

class ToolBarDockingInput : public docktest::RealInputFrameTest {
protected:
    void SetUp() override
    {
        docktest::RealInputFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame->SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
    }
    void TearDown() override
    {
        if (!realmouse::ButtonIs(false))
            realmouse::Button(false);
        if (frame)
            docktest::DockingFrameTest::TearDown();
    }
    // A bar of `count` buttons showing the test images (a button with
    // neither image nor text takes no room), docked on the frame's side.
    CDARAToolBar* DockedBar(UINT id, UINT side, int count = 8)
    {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id) || !bar->LoadImages(IDR_TEST_TOOLBAR))
            return nullptr;
        for (int i = 0; i < count; ++i)
            bar->InsertButton(CDARAToolbarButton(id * 16 + i, i % 4, L""));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(bar, side);
        frame->RecalcLayout();
        uitest::PumpPending();
        return bar;
    }
    // A point on the gripper of a docked bar, in screen coordinates.
    static CPoint Gripper(CDARAToolBar* bar)
    {
        CRect window;
        bar->GetWindowRect(&window);
        return (bar->GetCurrentAlignment() & CBRS_ORIENT_HORZ) ? CPoint(window.left + 4, window.CenterPoint().y)
                                                                : CPoint(window.CenterPoint().x, window.top + 4);
    }
    static CPoint Caption(CDARAMiniFrameWnd* mini)
    {
        CRect caption, window;
        mini->GetCaptionRect(caption);
        mini->GetWindowRect(&window);
        return window.TopLeft() + CPoint(caption.left + 6, caption.CenterPoint().y);
    }
    // Whether the bar shows on the screen inside the frame's client area.
    bool ShowsInFrame(CDARAToolBar* bar)
    {
        if (!bar->IsWindowVisible() || bar->IsFloating())
            return false;
        const CRect rect = InFrame(bar);
        return !rect.IsRectEmpty() && rect.left >= 0 && rect.top >= 0 && rect.right <= kWidth &&
               rect.bottom <= kHeight;
    }
};

TEST_F(ToolBarDockingInput, ADoubleClickOnTheGripperFloatsTheBarAndOneOnItsCaptionDocksItBack)
{
    CDARAToolBar* bar = DockedBar(820, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, bar);
    const CRect docked = InFrame(bar);

    // Never floated yet: it floats over its docked place, inside the frame.
    ASSERT_TRUE(realmouse::DoubleClick(Gripper(bar)));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(bar->IsWindowVisible());
    CRect floating, client;
    mini->GetWindowRect(&floating);
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(&floating, &client)) << "floated at " << floating.left << "," << floating.top;
    EXPECT_LE(std::abs(floating.left - Screen(docked.left, 0).x), 16);
    EXPECT_LE(std::abs(floating.top - Screen(0, docked.top).y), mini->GetCaptionHeight() + 16);

    // Its caption double-clicked: docked again where it was, shown.
    ASSERT_TRUE(realmouse::DoubleClick(Caption(mini)));
    uitest::PumpUntil([&] { return !bar->IsFloating(); }, 3000);
    ASSERT_FALSE(bar->IsFloating());
    EXPECT_EQ(DWORD(CBRS_ALIGN_TOP), bar->GetCurrentAlignment());
    EXPECT_TRUE(ShowsInFrame(bar));
    EXPECT_EQ(docked.TopLeft(), InFrame(bar).TopLeft());

    // Moved while floating, then docked: the next double click floats it
    // where it was last left.
    ASSERT_TRUE(realmouse::DoubleClick(Gripper(bar)));
    mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    ASSERT_TRUE(realmouse::Drag(Caption(mini), Screen(250, 220)));
    CRect left;
    mini->GetWindowRect(&left);
    ASSERT_TRUE(realmouse::DoubleClick(Caption(mini)));
    uitest::PumpUntil([&] { return !bar->IsFloating(); }, 3000);
    ASSERT_FALSE(bar->IsFloating());
    ASSERT_TRUE(realmouse::DoubleClick(Gripper(bar)));
    mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    mini->GetWindowRect(&floating);
    EXPECT_EQ(left.TopLeft(), floating.TopLeft());
    EXPECT_TRUE(bar->IsWindowVisible());
}

TEST_F(ToolBarDockingInput, AFloatingBarsEdgesAndCornersReWrapItsButtons)
{
    CDARAToolBar* bar = DockedBar(830, AFX_IDW_DOCKBAR_TOP, 12);
    ASSERT_NE(nullptr, bar);
    // A bar whose length follows its frame is a dynamic-size bar.
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(100, 120), CSize(300, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    uitest::PumpPending();
    const CSize button = bar->GetButtonSize();

    struct Case {
        const char* name;
        int edge;  // 0 right, 1 bottom, 2 left, 3 bottom-right corner
        int rowsAtLeast;
    } const cases[] = {{"right edge in", 0, 2}, {"bottom edge down", 1, 3}, {"left edge out", 2, 1},
                       {"corner in and down", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect before;
        mini->GetWindowRect(&before);
        CPoint from, to;
        switch (c.edge) {
        case 0:
            from = CPoint(before.right - 1, before.CenterPoint().y);
            to = from - CPoint(before.Width() / 2, 0);
            break;
        case 1:
            from = CPoint(before.CenterPoint().x, before.bottom - 1);
            to = from + CPoint(0, 3 * button.cy);
            break;
        case 2:
            from = CPoint(before.left, before.CenterPoint().y);
            to = from - CPoint(4 * button.cx, 0);
            break;
        default:
            from = CPoint(before.right - 1, before.bottom - 1);
            to = from + CPoint(-2 * button.cx, 2 * button.cy);
            break;
        }
        ASSERT_TRUE(realmouse::DragQueued(from, to));
        uitest::PumpUntil([&] {
            CRect now;
            mini->GetWindowRect(&now);
            return now.Size() != before.Size();
        }, 3000);
        CRect after, inside;
        mini->GetWindowRect(&after);
        mini->GetClientRect(&inside);
        EXPECT_NE(before.Size(), after.Size()) << "the frame kept its size";
        // The frame holds the bar's layout for its new length exactly.
        EXPECT_EQ(bar->CalcFixedLayout(FALSE, TRUE), inside.Size());
        // All buttons shown, in as many rows as the frame's height takes.
        int rows = 0, last = -1;
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRect item;
            bar->GetItemRect(i, &item);
            EXPECT_FALSE(item.IsRectEmpty()) << i;
            if (item.top != last)
                ++rows, last = item.top;
        }
        EXPECT_GE(rows, c.rowsAtLeast);
    }
}

}  // namespace

namespace {

// A bar reset to its resource changes size with its buttons: its dock row
// and the frame follow at once, and a floating bar's frame fits it again.
using ToolBarResetPlace = docktest::DockingFrameTest;

TEST_F(ToolBarResetPlace, AResetBarsRowFrameAndFloatingFrameFollowItsNewSize)
{
    auto* bar = new CDARAToolBar;
    bars.emplace_back(bar);
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 840));
    ASSERT_TRUE(bar->LoadToolBar(IDR_TEST_TOOLBAR));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // Three buttons more than the resource has: a longer bar.
    for (int i = 0; i < 3; ++i)
        bar->InsertButton(CDARAToolbarButton(ID_TEST_NEW, 0, L""));
    bar->AdjustLayout();
    frame->RecalcLayout();

    ASSERT_TRUE(bar->ResetToResource());
    EXPECT_EQ(5, bar->GetCount());
    const CRect reset = InFrame(bar);
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, FALSE), reset.Size()) << "the window takes the bar's new size";
    EXPECT_EQ(reset.Width(), Manager()->GetInnerRect().left) << "the frame laid out around the row";

    // Floating: the frame is sized to the bar again.
    for (int i = 0; i < 3; ++i)
        bar->InsertButton(CDARAToolbarButton(ID_TEST_NEW, 0, L""));
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(100, 100), CSize(300, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    ASSERT_TRUE(bar->ResetToResource());
    CRect client;
    mini->GetClientRect(&client);
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, TRUE), client.Size());
}

}  // namespace
