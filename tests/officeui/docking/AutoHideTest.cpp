// Auto-hide: a pinned pane becomes a button on its side's strip, slides out
// when the button is hovered and back when the mouse has gone, driven by
// the timer messages themselves so that no test waits for a clock.
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARAStatusBar.h"

#include "DockingFixture.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARADockBarRow.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

namespace {

// A look whose auto-hide buttons of one group overlap.
class OverlappingButtonsLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(OverlappingButtonsLook)
public:
    BOOL HasOverlappedAutoHideButtons() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(OverlappingButtonsLook, CDARAVisualManager)

class AutoHideTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
        pane = MakePane(801, CSize(150, 120), DARA_CBRS_FULL, L"Tasks");
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        CDARADockingControlBar::s_ahSlideModeDefault = 1;
        CDARADockingControlBar::s_bNoSlideAnimation = FALSE;
        docktest::DockingFrameTest::TearDown();
    }
    CDARAAutoHideDockBar* Strip(DWORD side)
    {
        return DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, Manager()->DockBarOfSide(side, FALSE));
    }
    // Hovers the pane's button and lets the hover delay run out.
    void HoverButton(CDARAAutoHideToolBar* toolbar)
    {
        CDARAAutoHideButton* button = toolbar->FindButtonOf(pane);
        ASSERT_NE(nullptr, button);
        const CPoint inside = button->m_rect.CenterPoint();
        CPoint screen = inside;
        toolbar->ClientToScreen(&screen);
        docktest::SetCursor(screen.x, screen.y);
        toolbar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
        ASSERT_TRUE(toolbar->m_bHoverPending);
        toolbar->SendMessage(WM_TIMER, 1, 0);
    }
    // Steps a running slide to its end; the number of steps taken.
    int RunSlide(UINT timer)
    {
        int steps = 0;
        while (pane->IsSliding() && steps < 1000) {
            pane->SendMessage(WM_TIMER, timer, 0);
            ++steps;
        }
        return steps;
    }
    CDARADockingControlBar* pane = nullptr;
};

}  // namespace

TEST_F(AutoHideTest, APinnedPaneBecomesAButtonOnItsSideStrip)
{
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    EXPECT_TRUE(pane->IsAutoHideMode());
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_EQ(toolbar, pane->m_pAutoHideBar);
    EXPECT_EQ(1, toolbar->GetButtonCount());

    CDARAAutoHideDockBar* strip = Strip(CBRS_ALIGN_LEFT);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(strip, toolbar->GetParentDockBar());
    const CRect button = InFrame(toolbar);
    // The strip starts 4 pixels along its side and is 2 pixels thicker
    // than its button; the view's area starts after it.
    EXPECT_EQ(CPoint(0, 4), button.TopLeft());
    EXPECT_EQ(button.Width() + 2, InFrame(strip).Width());
    EXPECT_EQ(button.Width() + 2, Manager()->GetInnerRect().left);
    EXPECT_GT(button.Height(), button.Width());  // a vertical button
    EXPECT_EQ(pane, Manager()->FindBarWithId(801));
}

TEST_F(AutoHideTest, HoverSlidesThePaneOutAndLeavingSlidesItBackIn)
{
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    const int stripRight = InFrame(Strip(CBRS_ALIGN_LEFT)).right;

    HoverButton(toolbar);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(pane->IsSliding());
    // 150 pixels in steps of 150 / 12 = 12, the last one cut to the edge.
    EXPECT_EQ(13, RunSlide(2));
    EXPECT_EQ(CRect(stripRight, 0, stripRight + 150, 400), InFrame(pane));
    EXPECT_EQ(CRect(stripRight + 150, 0, stripRight + 154, 400), InFrame(pane->GetDefaultSlider()));

    // While the mouse is over the pane it stays out.
    const CPoint over = Screen(stripRight + 50, 200);
    docktest::SetCursor(over.x, over.y);
    pane->SendMessage(WM_TIMER, 3, 0);
    EXPECT_FALSE(pane->IsSliding());
    EXPECT_TRUE(pane->IsWindowVisible());

    // Once it has gone, the condition check slides the pane back in.
    docktest::SetCursor(-5000, -5000);
    pane->SendMessage(WM_TIMER, 3, 0);
    EXPECT_TRUE(pane->IsSliding());
    RunSlide(1);
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_LE(InFrame(pane).right, stripRight);
}

TEST_F(AutoHideTest, WithoutAnimationASlideTakesOneStep)
{
    CDARADockingControlBar::s_bNoSlideAnimation = TRUE;
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    HoverButton(toolbar);
    EXPECT_EQ(1, RunSlide(2));
    EXPECT_EQ(150, InFrame(pane).Width());
}

TEST_F(AutoHideTest, AGrowingPaneWidensFromTheStripEdge)
{
    CDARADockingControlBar::s_ahSlideModeDefault = 2;
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    const int stripRight = InFrame(Strip(CBRS_ALIGN_LEFT)).right;
    HoverButton(toolbar);
    pane->SendMessage(WM_TIMER, 2, 0);
    EXPECT_EQ(CRect(stripRight, 0, stripRight + 12, 400), InFrame(pane));
    RunSlide(2);
    EXPECT_EQ(CRect(stripRight, 0, stripRight + 150, 400), InFrame(pane));
}

TEST_F(AutoHideTest, UnpinningDocksThePaneBackAndRemovesTheStrip)
{
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    const HWND strip = toolbar->GetSafeHwnd();
    frame->RecalcLayout();
    pane->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT);
    frame->RecalcLayout();
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_FALSE(::IsWindow(strip));
    EXPECT_EQ(nullptr, pane->m_pAutoHideBar);
    EXPECT_EQ(nullptr, pane->m_pAutoHideButton);
    EXPECT_TRUE(Manager()->GetAutoHideList().IsEmpty());
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(pane));
    EXPECT_EQ(154, Manager()->GetInnerRect().left);
}

TEST_F(AutoHideTest, RemovingOneButtonKeepsTheOthersAndTheirStrip)
{
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    CDARADockingControlBar* other = MakePane(802, CSize(100, 100), DARA_CBRS_FULL, L"Other");
    CDARAAutoHideButton* second = toolbar->AddButtonFor(other, CBRS_ALIGN_LEFT);
    ASSERT_NE(nullptr, second);
    const HWND strip = toolbar->GetSafeHwnd();

    EXPECT_TRUE(toolbar->RemoveButtonOf(pane));
    ASSERT_TRUE(::IsWindow(strip));
    EXPECT_EQ(1, toolbar->GetButtonCount());
    EXPECT_EQ(nullptr, pane->m_pAutoHideButton);  // no pointer into the deleted button
    EXPECT_EQ(second, other->m_pAutoHideButton);
    EXPECT_EQ(other, toolbar->GetFirstBar());
    EXPECT_FALSE(toolbar->RemoveButtonOf(pane));

    EXPECT_TRUE(toolbar->RemoveButtonOf(other));
    EXPECT_FALSE(::IsWindow(strip));
    EXPECT_EQ(nullptr, other->m_pAutoHideButton);
}

TEST_F(AutoHideTest, ThePinButtonPinsOnlyOnSidesThatAllowIt)
{
    CDARADockManager* manager = Manager();
    manager->SetAutoHideSides(CBRS_ALIGN_RIGHT);
    EXPECT_FALSE(pane->CanAutoHide());
    pane->ToggleAutoHide();
    EXPECT_FALSE(pane->IsAutoHideMode());
    manager->SetAutoHideSides(CBRS_ALIGN_ANY);
    EXPECT_TRUE(pane->CanAutoHide());
    pane->SetControlBarStyle(DARA_CBRS_FLOAT | DARA_CBRS_RESIZE);
    EXPECT_FALSE(pane->CanAutoHide());
}

TEST_F(AutoHideTest, AStripStartsPastTheCornerAnotherStripCovers)
{
    CDARADockingControlBar* top = MakePane(803, CSize(300, 100), DARA_CBRS_FULL, L"Top");
    Manager()->DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    ASSERT_NE(nullptr, pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_NE(nullptr, top->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, nullptr, FALSE));
    frame->RecalcLayout();
    CDARAAutoHideDockBar* left = Strip(CBRS_ALIGN_LEFT);
    CDARAAutoHideDockBar* upper = Strip(CBRS_ALIGN_TOP);
    // The top strip runs across the frame; the left one starts below it,
    // so the top strip's buttons begin past the left strip's width.
    EXPECT_EQ(InFrame(upper).bottom, InFrame(left).top);
    EXPECT_EQ(InFrame(left).Width(), upper->m_nCornerStart);
    EXPECT_EQ(0, left->m_nCornerStart);
    EXPECT_EQ(InFrame(left).Width() + 4, InFrame(top->m_pAutoHideBar).left);
}

TEST_F(AutoHideTest, StripsOfAGroupLieOverTheOneBefore)
{
    const LookRestorer restoreLook;
    CDARADockingControlBar* a = MakePane(811, CSize(200, 80), DARA_CBRS_FULL, L"Output");
    CDARADockingControlBar* b = MakePane(812, CSize(200, 80), DARA_CBRS_FULL, L"Find results");
    for (CDARADockingControlBar* bar : {a, b})
        Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    CDARAAutoHideToolBar* first = a->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
    CDARAAutoHideToolBar* second = b->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    frame->RecalcLayout();
    CDARAAutoHideDockBar* strip = Strip(CBRS_ALIGN_BOTTOM);
    ASSERT_NE(nullptr, strip);
    ASSERT_EQ(1, strip->GetRowCount());
    ASSERT_EQ(2, strip->GetRow(0)->GetBars().GetCount());
    const int width = InFrame(first).Width();
    const int height = InFrame(first).Height();
    ASSERT_GT(height, 0);
    // The margin lies before the buttons on the bottom side.
    EXPECT_EQ(InFrame(strip).top + 2, InFrame(first).top);
    EXPECT_EQ(height + 2, InFrame(strip).Height());

    const struct {
        const char* name;
        BOOL grouped;
        BOOL overlappingLook;
        int secondLeft;
    } cases[] = {
        {"two groups, 14 apart", FALSE, FALSE, 4 + width + 14},
        // Pulled back by the button border and the spacing.
        {"one group", TRUE, FALSE, 4 + width - 1},
        {"one group in a look that overlaps buttons", TRUE, TRUE, 4 + width - 1 - height / 2},
        {"two groups in that look", FALSE, TRUE, 4 + width + 14},
    };
    for (const auto& c : cases) {
        CDARAVisualManager::ChangeVisualManager(c.overlappingLook ? RUNTIME_CLASS(OverlappingButtonsLook) : nullptr);
        first->m_bBarFlag2 = !c.grouped;
        second->m_bBarFlag1 = !c.grouped;
        frame->RecalcLayout();
        EXPECT_EQ(4, InFrame(first).left - InFrame(strip).left) << c.name;
        EXPECT_EQ(c.secondLeft, InFrame(second).left - InFrame(strip).left) << c.name;
        EXPECT_EQ(InFrame(first).top, InFrame(second).top) << c.name;
    }
}

TEST_F(AutoHideTest, OnTheTopSideTheStripMarginFollowsTheButtons)
{
    CDARADockingControlBar* top = MakePane(813, CSize(300, 100), DARA_CBRS_FULL, L"Top");
    Manager()->DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    CDARAAutoHideToolBar* toolbar = top->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    CDARAAutoHideDockBar* strip = Strip(CBRS_ALIGN_TOP);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(InFrame(strip).top, InFrame(toolbar).top);
    EXPECT_EQ(InFrame(toolbar).Height() + 2, InFrame(strip).Height());
    EXPECT_EQ(InFrame(strip).bottom, Manager()->GetInnerRect().top);
}

TEST_F(AutoHideTest, ASlidingPaneStopsAboveTheStatusBar)
{
    auto* status = new CDARAStatusBar;
    bars.emplace_back(status);
    ASSERT_TRUE(status->Create(frame));
    const UINT indicators[] = {0};
    status->SetIndicators(indicators, 1);
    status->EnableDocking(CBRS_ALIGN_BOTTOM);
    Manager()->DockControlBar(status, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    const CRect statusPlace = InFrame(status);
    ASSERT_GT(statusPlace.Height(), 0);
    EXPECT_EQ(kHeight, statusPlace.bottom);

    // Pinned to the right and slid out, the pane and its slider end where
    // the status bar begins.
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    EXPECT_EQ(statusPlace, InFrame(status));
    HoverButton(toolbar);
    RunSlide(2);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(statusPlace.top, InFrame(pane).bottom);
    EXPECT_EQ(statusPlace.top, InFrame(pane->GetDefaultSlider()).bottom);
    // The strip too keeps above it.
    EXPECT_LE(InFrame(Strip(CBRS_ALIGN_RIGHT)).bottom, statusPlace.top);
}
