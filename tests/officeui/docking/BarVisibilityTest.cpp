// Hiding bars for print preview and for ShowAllBars, and bringing back
// exactly what was hidden.
#include "DockingFixture.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"

#include <classlib/OleDocument.h>

#include <gtest/gtest.h>

namespace {

class BarVisibilityTest : public docktest::DockingFrameTest {};

}  // namespace

TEST_F(BarVisibilityTest, PrintPreviewHidesBarsAndFramesAndBringsThemBack)
{
    // Three panes in three states: docked left, floating in its own mini frame, and docked right
    // but closed. Leaving preview has to bring back the first two without reviving the third.
    CDARADockingControlBar* docked = MakePane(951, CSize(150, 120));
    CDARADockingControlBar* floating = MakePane(952, CSize(120, 100));
    CDARADockingControlBar* closed = MakePane(953, CSize(120, 100));
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(closed, AFX_IDW_DOCKBAR_RIGHT);
    closed->ShowControlBar(FALSE, FALSE, FALSE);
    Manager()->DockControlBar(floating, AFX_IDW_DOCKBAR_TOP);
    // The pane is docked at the top first and floated from there. Its mini frame is only asked for
    // afterwards, at 32.
    ASSERT_TRUE(floating->FloatControlBar(CRect(Screen(250, 150), CSize(130, 110)), DM_UNKNOWN, true));
    frame->RecalcLayout();
    // Taken while the left pane still claims its room, so the comparison at the end shows that the
    // layout came back as well as the windows.
    const CRect inner = Manager()->GetInnerRect();
    CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);

    // A frame lays itself out again after the dock manager's part of the
    // preview switch.
    Manager()->SetPrintPreviewMode(TRUE);
    frame->AdjustDockingLayout();
    frame->RecalcLayout();
    EXPECT_TRUE(Manager()->IsPrintPreviewValid());
    EXPECT_FALSE(docked->IsWindowVisible());
    EXPECT_FALSE(mini->IsWindowVisible());
    // With no pane claiming room, the inner rectangle grows to the whole kWidth by kHeight area.
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), Manager()->GetInnerRect());

    Manager()->SetPrintPreviewMode(FALSE);
    frame->RecalcLayout();
    EXPECT_TRUE(docked->IsWindowVisible());
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_FALSE(closed->IsWindowVisible());  // hidden before stays hidden
    EXPECT_EQ(inner, Manager()->GetInnerRect());
}

TEST_F(BarVisibilityTest, ShowAllBarsHidesOnlyBarsThatAllowIt)
{
    CDARADockingControlBar* hideable = MakePane(961, CSize(150, 120));
    // CBRS_HIDE_INPLACE is the bit that lets ShowAllBars(FALSE) hide a pane. It is added to the
    // existing style so the other bits survive, and the second pane is left as MakePane built it.
    hideable->SetBarStyle(hideable->GetBarStyle() | CBRS_HIDE_INPLACE);
    CDARADockingControlBar* kept = MakePane(962, CSize(120, 100));
    Manager()->DockControlBar(hideable, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(kept, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();

    Manager()->ShowAllBars(FALSE);
    frame->RecalcLayout();
    EXPECT_FALSE(hideable->IsWindowVisible());
    EXPECT_TRUE(kept->IsWindowVisible());
    // The left pane gave up its 150 units of width, so the inner area starts at 0 again. The right
    // pane still holds its side.
    EXPECT_EQ(0, Manager()->GetInnerRect().left);

    Manager()->ShowAllBars(TRUE);
    frame->RecalcLayout();
    EXPECT_TRUE(hideable->IsWindowVisible());
    // Made as 150 by 120, the pane returns at its old left position with its width of 150 and is
    // stretched to the height of 400.
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(hideable));
}

TEST_F(BarVisibilityTest, AnInPlaceOleFrameKeepsItsBarsInPrintPreview)
{
    CDARADockingControlBar* docked = MakePane(971, CSize(150, 120));
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    COleFrameHook hook(frame, nullptr);
    // The notify hook is what marks the frame as in-place active. It stays set across both preview
    // switches.
    frame->m_pNotifyHook = &hook;
    Manager()->SetPrintPreviewMode(TRUE);
    // Copied into a local because the hook comes off the frame before anything is checked.
    const BOOL shown = docked->IsWindowVisible();
    Manager()->SetPrintPreviewMode(FALSE);
    frame->m_pNotifyHook = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(docked->IsWindowVisible());
}

TEST_F(BarVisibilityTest, ShowAllBarsHidesAPinnedPanesButtonAndATabOfAGroup)
{
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    CDARADockingControlBar* pinned = MakePane(981, CSize(150, 120));
    pinned->SetBarStyle(pinned->GetBarStyle() | CBRS_HIDE_INPLACE);
    Manager()->DockControlBar(pinned, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // Pinning replaces the docked pane with a button on the left strip, and that button is what
    // ShowAllBars has to hide here.
    CDARAAutoHideToolBar* strip = pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, strip);
    CDARADockingControlBar* a = MakePane(982, CSize(120, 100), DARA_CBRS_FULL, L"a");
    CDARADockingControlBar* b = MakePane(983, CSize(120, 100), DARA_CBRS_FULL, L"b");
    // Only b may be hidden, so its tab must go while its neighbour a gives no consent of its own.
    b->SetBarStyle(b->GetBarStyle() | CBRS_HIDE_INPLACE);
    Manager()->DockControlBar(a, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    CDARADockingControlBar* group = nullptr;
    // The tabbed bar that now holds a and b comes back through the last argument.
    ASSERT_NE(nullptr, b->AttachToTabWnd(a, DM_SHOW, TRUE, &group));
    frame->RecalcLayout();
    ASSERT_TRUE(pinned->m_pAutoHideButton->IsVisible());

    Manager()->ShowAllBars(FALSE);
    EXPECT_FALSE(pinned->m_pAutoHideButton->IsVisible());
    auto* tabs = static_cast<CDARABaseTabbedBar*>(group)->TabWindow();
    // The tab is looked up by its window, here and again below, so the check does not depend on
    // the tab's position in the group.
    EXPECT_FALSE(tabs->IsTabVisible(tabs->TabFromWindow(b->GetSafeHwnd())));
    Manager()->ShowAllBars(TRUE);
    EXPECT_TRUE(pinned->m_pAutoHideButton->IsVisible());
    EXPECT_TRUE(tabs->IsTabVisible(tabs->TabFromWindow(b->GetSafeHwnd())));
}
