// Tab groups made by dragging: a floating pane dropped on a docked pane's
// caption joins it as a tab (a tabbed bar takes the docked pane's place, and
// the drag outline turns tab-shaped over the caption); a tab dragged off
// floats, and docks back into its group; a pinned group goes to the side
// one button a tab and comes back whole; a group floating alone is a target
// by its caption.
#include "DockingFixture.h"

#include "UiHarness.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_tabGroupRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\tabgroups");

class TabGroupTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        CDARATabbedControlBar::s_bTabsOnTop = FALSE;
        docked = MakePane(701, CSize(150, 120), DARA_CBRS_FULL, L"Docked");
        Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        dockedPlace = InFrame(docked);
        floating = MakePane(702, CSize(140, 110), DARA_CBRS_FULL, L"Floating");
        floating->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(floating->FloatControlBar(CRect(Screen(300, 150), CSize(140, 110)), DM_UNKNOWN, true));
    }
    void MoveCursor(CWnd* target, CPoint screen)
    {
        docktest::SetCursor(screen.x, screen.y);
        target->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    }
    // The middle of a docked pane's caption, on the screen.
    static CPoint CaptionOf(CDARADockingControlBar* pane)
    {
        CRect window;
        pane->GetWindowRect(&window);
        return CPoint(window.CenterPoint().x, window.top + pane->GetCaptionHeight() / 2);
    }
    // Drops the floating pane's frame at a screen point.
    void DropFloatingAt(CPoint screen)
    {
        CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        GrabCaption(mini);
        ASSERT_TRUE(mini->IsMoving());
        MoveCursor(mini, screen + CPoint(-30, 40));
        MoveCursor(mini, screen);
        mini->SendMessage(WM_LBUTTONUP, 0, 0);
    }
    // Joins the floating pane to the docked one by a drop on its caption.
    CDARABaseTabbedBar* Join()
    {
        DropFloatingAt(CaptionOf(docked));
        return docked->GetParentTabbedBar();
    }
    // Floats the docked pane in a frame that holds several panes and drops
    // the floating one on that frame's caption; gives the frame and its
    // window rectangle as they were before the drop.
    CDARAMiniFrameWnd* JoinInAGroupFrame(CRect& window)
    {
        docktest::FloatWithOthers(docked);
        EXPECT_TRUE(docked->FloatControlBar(CRect(Screen(220, 40), CSize(200, 150)), DM_UNKNOWN, true));
        CDARAMiniFrameWnd* host = docked->GetParentMiniFrame(TRUE);
        EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, host));
        if (!host)
            return nullptr;
        CRect caption;
        host->GetCaptionRect(caption);
        host->GetWindowRect(&window);
        DropFloatingAt(window.TopLeft() + caption.CenterPoint() + CPoint(-30, 0));
        return host;
    }

    CDARADockingControlBar* docked = nullptr;
    CDARADockingControlBar* floating = nullptr;
    CRect dockedPlace;
};

}  // namespace

TEST_F(TabGroupTest, ADropOnACaptionJoinsThePaneAsATab)
{
    const HWND miniHandle = floating->GetParentMiniFrame(TRUE)->GetSafeHwnd();
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(group, floating->GetParentTabbedBar());
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_EQ(2, group->TabCount());
    EXPECT_EQ(docked, group->TabBarAt(0));
    EXPECT_EQ(floating, group->TabBarAt(1));
    // The dropped pane is the active tab, and the group took the docked
    // pane's place, side and group.
    EXPECT_EQ(1, group->TabWindow()->GetActiveTab());
    EXPECT_FALSE(group->IsFloating());
    EXPECT_NE(nullptr, group->GetDefaultSlider());
    EXPECT_EQ(nullptr, docked->GetDefaultSlider());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), group->GetCurrentAlignment());
    frame->RecalcLayout();
    EXPECT_EQ(dockedPlace, InFrame(group));
    EXPECT_TRUE(group->IsWindowVisible());
    // Tabs carry no captions of their own; the emptied frame goes.
    EXPECT_EQ(0, docked->m_cyGripper);
    EXPECT_EQ(0, floating->m_cyGripper);
    EXPECT_EQ(nullptr, floating->GetParentMiniFrame(TRUE));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(miniHandle); }, 2000));
}

namespace {

// Each read of the clock is 150 ms after the one before.
DWORD g_ticks = 0;
DWORD WINAPI SteppingClock()
{
    return g_ticks += 150;
}

}  // namespace

TEST_F(TabGroupTest, InImmediateModeAPaneHeldOverACaptionJoinsAsATab)
{
    CDARADockManager::s_pfnTickCount = &SteppingClock;
    floating->SetDockingMode(DT_IMMEDIATE);
    CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame(TRUE);
    const HWND miniHandle = mini->GetSafeHwnd();
    GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());
    // Passing over the caption does not join; resting there does.
    MoveCursor(mini, CaptionOf(docked));
    EXPECT_EQ(nullptr, docked->GetParentTabbedBar());
    EXPECT_TRUE(mini->IsMoving());
    for (int i = 0; i < 3 && ::IsWindow(miniHandle) && mini->IsMoving(); ++i)
        MoveCursor(mini, CaptionOf(docked));
    CDARADockManager::s_pfnTickCount = ::GetTickCount;

    CDARABaseTabbedBar* group = docked->GetParentTabbedBar();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(group, floating->GetParentTabbedBar());
    EXPECT_EQ(2, group->TabCount());
    EXPECT_EQ(1, group->TabWindow()->GetActiveTab());
    EXPECT_EQ(nullptr, ::GetCapture());
    frame->RecalcLayout();
    EXPECT_EQ(dockedPlace, InFrame(group));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(miniHandle); }, 2000));
}

TEST_F(TabGroupTest, ADropOnAPaneBodyDocksBesideInstead)
{
    CRect window;
    docked->GetWindowRect(&window);
    DropFloatingAt(CPoint(window.CenterPoint().x, window.bottom - 5));
    EXPECT_EQ(nullptr, docked->GetParentTabbedBar());
    EXPECT_EQ(nullptr, floating->GetParentTabbedBar());
    EXPECT_FALSE(floating->IsFloating());
    EXPECT_EQ(docked->GetDefaultSlider(), floating->GetDefaultSlider());
}

TEST_F(TabGroupTest, TheOutlineIsTabShapedOnlyOverTheCaption)
{
    CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame(TRUE);
    GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());
    CRect outline;
    BOOL tab = FALSE;
    CDARABaseControlBar* target = nullptr;

    MoveCursor(mini, CaptionOf(docked));
    Manager()->CalcDockPreviewRect(mini, CaptionOf(docked), outline, tab, &target);
    EXPECT_TRUE(tab);
    EXPECT_EQ(docked, target);
    // No place of its own: the tab-shaped outline is drawn over the pane.
    EXPECT_TRUE(outline.IsRectEmpty());
    EXPECT_TRUE(mini->m_dragFrameImpl.m_bOutDockFrame);
    EXPECT_EQ(docked, mini->m_dragFrameImpl.m_pOldTargetBar);

    // Away from the caption the outline is a rectangle again.
    MoveCursor(mini, Screen(400, 300));
    EXPECT_FALSE(mini->m_dragFrameImpl.m_bOutDockFrame);
    MoveCursor(mini, CaptionOf(docked));
    EXPECT_TRUE(mini->m_dragFrameImpl.m_bOutDockFrame);
    mini->SendMessage(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_FALSE(mini->m_dragFrameImpl.m_bOutDockFrame);
    EXPECT_EQ(nullptr, docked->GetParentTabbedBar());
}

TEST_F(TabGroupTest, OverAGroupsCaptionAPlaceholderTabShowsUntilTheDrop)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(2, group->TabCount());
    CDARADockingControlBar* third = MakePane(705, CSize(120, 100), DARA_CBRS_FULL, L"Third");
    third->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(third->FloatControlBar(CRect(Screen(350, 220), CSize(120, 100)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = third->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());
    CDARABaseTabWnd* tabs = group->TabWindow();
    ASSERT_NE(nullptr, tabs);

    // Over the group's caption: a tab of the dragged pane's name joins the
    // row for as long as the frame hovers there.
    MoveCursor(mini, CaptionOf(group) + CPoint(-30, 40));
    MoveCursor(mini, CaptionOf(group));
    ASSERT_EQ(3, tabs->GetTabCount());
    EXPECT_EQ(2, mini->m_dragFrameImpl.m_nInsertedTabID);
    CWnd* placeholder = tabs->GetTabWnd(2);
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(-2, placeholder->GetDlgCtrlID());
    CString label;
    tabs->GetTabLabel(2, label);
    EXPECT_EQ(CString(L"Third"), label);
    EXPECT_FALSE(mini->m_dragFrameImpl.m_bOutDockFrame);
    // Away from it the tab goes; back, it comes again.
    MoveCursor(mini, Screen(400, 300));
    EXPECT_EQ(2, tabs->GetTabCount());
    EXPECT_EQ(-1, mini->m_dragFrameImpl.m_nInsertedTabID);
    MoveCursor(mini, CaptionOf(group));
    EXPECT_EQ(3, tabs->GetTabCount());

    // Dropped there, the pane itself is the third tab; no placeholder left.
    mini->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(group, third->GetParentTabbedBar());
    ASSERT_EQ(3, group->TabCount());
    for (int i = 0; i < tabs->GetTabCount(); ++i)
        EXPECT_NE(-2, tabs->GetTabWnd(i)->GetDlgCtrlID()) << i;
}

TEST_F(TabGroupTest, AThirdPaneDroppedOnTheGroupJoinsTheSameGroup)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* third = MakePane(703, CSize(120, 100), DARA_CBRS_FULL, L"Third");
    third->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(third->FloatControlBar(CRect(Screen(350, 220), CSize(120, 100)), DM_UNKNOWN, true));
    floating = third;
    DropFloatingAt(CaptionOf(group));
    EXPECT_EQ(group, third->GetParentTabbedBar());
    EXPECT_EQ(3, group->TabCount());
    // Attaching to a pane that already is a tab uses its group, too.
    CDARADockingControlBar* fourth = MakePane(704, CSize(120, 100), DARA_CBRS_FULL, L"Fourth");
    fourth->ShowWindow(SW_SHOWNOACTIVATE);
    CDARADockingControlBar* tabbed = nullptr;
    EXPECT_EQ(fourth, fourth->AttachToTabWnd(docked, DM_STANDARD, FALSE, &tabbed));
    EXPECT_EQ(group, tabbed);
    EXPECT_EQ(4, group->TabCount());
    EXPECT_EQ(2, group->TabWindow()->GetActiveTab());
    // A pane cannot join itself or its own group again.
    EXPECT_EQ(nullptr, fourth->AttachToTabWnd(fourth, DM_STANDARD, TRUE));
    EXPECT_EQ(nullptr, fourth->AttachToTabWnd(docked, DM_STANDARD, TRUE));
    EXPECT_EQ(4, group->TabCount());
}

TEST_F(TabGroupTest, ATornOffTabFloatsAndDocksBackIntoItsGroup)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* third = MakePane(703, CSize(120, 100), DARA_CBRS_FULL, L"Third");
    third->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_EQ(third, third->AttachToTabWnd(docked, DM_STANDARD, TRUE));
    ASSERT_EQ(3, group->TabCount());

    ASSERT_TRUE(group->TearOffTab(floating));
    CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_TRUE(floating->IsFloating());
    EXPECT_GT(floating->m_cyGripper, 0);
    EXPECT_EQ(2, group->TabCount());
    EXPECT_EQ(-1, group->TabWindow()->TabFromWindow(floating->GetSafeHwnd()));

    // Docked back by a caption double click, it is a tab of the same group.
    mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_EQ(group, floating->GetParentTabbedBar());
    EXPECT_EQ(3, group->TabCount());
    EXPECT_EQ(0, floating->m_cyGripper);
}

TEST_F(TabGroupTest, APinnedGroupHidesEveryTabAndBringsThemAllBack)
{
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    frame->RecalcLayout();
    const CRect place = InFrame(group);

    CDARAAutoHideToolBar* toolbar = group->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    // One strip a tab, in tab order, linked as one group; the group keeps
    // its place hidden.
    CDARAAutoHideToolBar* firstStrip = docked->m_pAutoHideBar;
    ASSERT_NE(nullptr, firstStrip);
    EXPECT_EQ(toolbar, floating->m_pAutoHideBar);
    EXPECT_NE(firstStrip, toolbar);
    EXPECT_EQ(1, toolbar->GetButtonCount());
    EXPECT_EQ(floating, toolbar->GetFirstBar());
    EXPECT_EQ(docked, firstStrip->GetFirstBar());
    EXPECT_TRUE(firstStrip->m_bBarFlag1 && !firstStrip->m_bBarFlag2);
    EXPECT_TRUE(!toolbar->m_bBarFlag1 && toolbar->m_bBarFlag2);
    for (CDARADockingControlBar* pane : {docked, floating}) {
        EXPECT_TRUE(pane->IsAutoHideMode());
        EXPECT_FALSE(pane->IsWindowVisible());
        EXPECT_EQ(nullptr, pane->GetParentTabbedBar());
        EXPECT_GT(pane->m_cyGripper, 0);
    }
    EXPECT_EQ(0, group->TabCount());
    EXPECT_FALSE(group->IsWindowVisible());
    EXPECT_GT(Manager()->GetInnerRect().left, 0);
    EXPECT_LT(Manager()->GetInnerRect().left, place.right);

    // Unpinning one tab brings the whole group of strips back into the group.
    const HWND strips[] = {firstStrip->GetSafeHwnd(), toolbar->GetSafeHwnd()};
    floating->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    for (HWND strip : strips)
        EXPECT_FALSE(::IsWindow(strip));
    ASSERT_EQ(2, group->TabCount());
    EXPECT_EQ(group, docked->GetParentTabbedBar());
    EXPECT_EQ(group, floating->GetParentTabbedBar());
    for (CDARADockingControlBar* pane : {docked, floating}) {
        EXPECT_FALSE(pane->IsAutoHideMode());
        EXPECT_EQ(0, pane->m_cyGripper);
    }
    EXPECT_TRUE(group->IsWindowVisible());
    frame->RecalcLayout();
    EXPECT_EQ(place, InFrame(group));
}

TEST_F(TabGroupTest, AGroupFloatingAloneListsItsTabsAsFloatingBars)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    // A group without an id of its own.
    group->SetDlgCtrlID(-1);
    ASSERT_TRUE(group->FloatControlBar(CRect(Screen(300, 150), CSize(160, 130)), DM_UNKNOWN, true));
    ASSERT_NE(nullptr, group->GetParentMiniFrame(TRUE));
    // Its tabs are found by their own ids; the group has none to be found by.
    EXPECT_EQ(docked, CDARAMiniFrameWnd::FindFloatingBarByID(701));
    EXPECT_EQ(floating, CDARAMiniFrameWnd::FindFloatingBarByID(702));
    CObList bars;
    CDARAMiniFrameWnd::GetControlBarList(bars, RUNTIME_CLASS(CDARADockingControlBar), TRUE);
    EXPECT_NE(nullptr, bars.Find(docked));
    EXPECT_NE(nullptr, bars.Find(floating));
    EXPECT_EQ(nullptr, bars.Find(group));
    // Docked again, they are floating bars no more.
    group->GetParentMiniFrame(TRUE)->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(group->IsFloating());
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(701));
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(702));
}

TEST_F(TabGroupTest, AGroupFloatsInAFrameThatHoldsSeveralPanes)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(group->GetBarStyle() & CBRS_FLOAT_MULTI);
    ASSERT_TRUE(group->FloatControlBar(CRect(Screen(300, 150), CSize(160, 130)), DM_UNKNOWN, true));
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, group->GetParentMiniFrame(TRUE)));
}

TEST_F(TabGroupTest, APaneJoinsTheOnlyPaneOfAGroupFrameByItsCaption)
{
    CDARADockingControlBar* alone = FloatingGroupPane(711, CSize(200, 150), CPoint(220, 40), L"Alone");
    ASSERT_NE(nullptr, alone);
    CDARADockingControlBar* dragged = floating;
    CDARAMiniFrameWnd* host = alone->GetParentMiniFrame(TRUE);
    CRect caption, window;
    host->GetCaptionRect(caption);
    host->GetWindowRect(&window);
    const CPoint onCaption = window.TopLeft() + caption.CenterPoint() + CPoint(-30, 0);
    CDARABaseControlBar* target = nullptr;
    EXPECT_EQ(DS_ATTACH_TAB, Manager()->DetermineDockTarget(onCaption, 15, CBRS_ALIGN_ANY, dragged, &target));
    EXPECT_EQ(alone, target);
    // Its own frame's caption is no target.
    CDARAMiniFrameWnd* own = dragged->GetParentMiniFrame(TRUE);
    own->GetCaptionRect(caption);
    own->GetWindowRect(&window);
    target = nullptr;
    EXPECT_NE(DS_ATTACH_TAB,
              Manager()->DetermineDockTarget(window.TopLeft() + caption.CenterPoint(), 15, CBRS_ALIGN_ANY, dragged,
                                             &target));
    EXPECT_NE(dragged, target);

    DropFloatingAt(onCaption);
    CDARABaseTabbedBar* group = alone->GetParentTabbedBar();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(group, dragged->GetParentTabbedBar());
    EXPECT_EQ(host, group->GetParentMiniFrame(TRUE));
}

namespace {

const std::wstring kTabGroupProfileKey = g_tabGroupRoot + L"\\";
const wchar_t* const kTabGroupProfile = kTabGroupProfileKey.c_str();
const std::wstring kTabGroupKeyKey = g_tabGroupRoot + L"\\DARADockManager-0";
const wchar_t* const kTabGroupKey = kTabGroupKeyKey.c_str();


class TabGroupLayoutTest : public TabGroupTest {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_tabGroupRoot.c_str());
        TabGroupTest::SetUp();
    }
    void TearDown() override
    {
        TabGroupTest::TearDown();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_tabGroupRoot.c_str());
    }
    // The group holding "docked" and "floating" as its two tabs, in that
    // order, under the id it was saved with; null (and a failure) else.
    CDARABaseTabbedBar* RestoredGroup(int groupId)
    {
        CDARABaseTabbedBar* restored = docked->GetParentTabbedBar();
        EXPECT_NE(nullptr, restored);
        if (!restored)
            return nullptr;
        EXPECT_EQ(restored, floating->GetParentTabbedBar());
        EXPECT_EQ(groupId, restored->GetDlgCtrlID());
        EXPECT_EQ(2, restored->TabCount());
        EXPECT_EQ(docked, restored->TabBarAt(0));
        EXPECT_EQ(floating, restored->TabBarAt(1));
        return restored->TabCount() == 2 ? restored : nullptr;
    }
};

}  // namespace

TEST_F(TabGroupLayoutTest, AGroupComesBackAsSavedAfterItWasTakenApart)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    const int groupId = group->GetDlgCtrlID();
    EXPECT_GE(static_cast<UINT>(groupId), CDARADockManager::s_nFirstTabGroupId);
    group->TabWindow()->SetActiveTab(0);
    frame->RecalcLayout();
    const CRect place = InFrame(group);
    ASSERT_TRUE(Manager()->SaveLayout(kTabGroupProfile, 0));

    // Taken apart: one tab floats, the other docks at the bottom on its own.
    ASSERT_TRUE(group->TearOffTab(floating));
    if (CDARABaseTabbedBar* holder = docked->GetParentTabbedBar())
        holder->TabWindow()->RemoveTab(0, TRUE);
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    ASSERT_EQ(nullptr, floating->GetParentTabbedBar());

    ASSERT_TRUE(Manager()->LoadLayout(kTabGroupProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    CDARABaseTabbedBar* restored = RestoredGroup(groupId);
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(0, restored->TabWindow()->GetActiveTab());
    EXPECT_FALSE(floating->IsFloating());
    EXPECT_EQ(place, InFrame(restored));
}

TEST_F(TabGroupLayoutTest, AGroupMadeAgainInANewSessionTakesItsSavedPlace)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    frame->RecalcLayout();
    const CRect place = InFrame(group);
    ASSERT_TRUE(Manager()->SaveLayout(kTabGroupProfile, 0));
    const std::vector<BYTE> saved = docktest::ReadSavedLayout(kTabGroupKey);
    ASSERT_FALSE(saved.empty());

    // A new frame with the same panes, one docked at the right, one floating.
    TearDown();
    SetUp();
    ASSERT_TRUE(docktest::WriteSavedLayout(kTabGroupKey, saved));
    ASSERT_EQ(nullptr, docked->GetParentTabbedBar());
    ASSERT_TRUE(Manager()->LoadLayout(kTabGroupProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    CDARABaseTabbedBar* restored = docked->GetParentTabbedBar();
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(restored, floating->GetParentTabbedBar());
    EXPECT_EQ(2, restored->TabCount());
    EXPECT_EQ(place, InFrame(restored));

    // A group naming a tab the frame does not have is refused whole.
    std::vector<BYTE> damaged = saved;
    const int tabId = 702, unknown = 799;
    for (size_t i = damaged.size() - 8; i >= 4; i -= 4) {
        int value = 0;
        std::memcpy(&value, &damaged[i], 4);
        if (value == tabId) {
            std::memcpy(&damaged[i], &unknown, 4);
            break;
        }
    }
    ASSERT_NE(saved, damaged);
    ASSERT_TRUE(docktest::WriteSavedLayout(kTabGroupKey, damaged));
    EXPECT_FALSE(Manager()->LoadLayout(kTabGroupProfile, 0));
    EXPECT_FALSE(Manager()->HasLoadedLayout());
}

namespace {

// The pinned group's strip and its panes, checked the same way before and
// after a layout round trip.
void ExpectPinnedWhole(CDARADockingControlBar* first, CDARADockingControlBar* second, DWORD side)
{
    for (CDARADockingControlBar* pane : {first, second}) {
        EXPECT_TRUE(pane->IsAutoHideMode());
        EXPECT_FALSE(pane->IsWindowVisible());
        EXPECT_EQ(side, pane->GetCurrentAlignment());
    }
    // A strip a pane, the two linked as one group.
    CDARAAutoHideToolBar* strips[] = {first->m_pAutoHideBar, second->m_pAutoHideBar};
    ASSERT_NE(nullptr, strips[0]);
    ASSERT_NE(nullptr, strips[1]);
    EXPECT_NE(strips[0], strips[1]);
    EXPECT_EQ(first, strips[0]->GetFirstBar());
    EXPECT_EQ(second, strips[1]->GetFirstBar());
    EXPECT_TRUE(strips[0]->m_bBarFlag1 && !strips[0]->m_bBarFlag2);
    EXPECT_TRUE(!strips[1]->m_bBarFlag1 && strips[1]->m_bBarFlag2);
}

}  // namespace

TEST_F(TabGroupLayoutTest, APinnedGroupComesBackPinnedAndWhole)
{
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    const int groupId = group->GetDlgCtrlID();
    frame->RecalcLayout();
    const CRect place = InFrame(group);
    ASSERT_NE(nullptr, group->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    frame->RecalcLayout();
    ExpectPinnedWhole(docked, floating, CBRS_ALIGN_LEFT);
    ASSERT_TRUE(Manager()->SaveLayout(kTabGroupProfile, 0));
    const std::vector<BYTE> saved = docktest::ReadSavedLayout(kTabGroupKey);
    ASSERT_FALSE(saved.empty());

    struct Case {
        const char* name;
        bool newSession;
        bool takenApart;
    } const cases[] = {{"same frame, as saved", false, false},
                       {"same frame, group taken apart", false, true},
                       {"new frame", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newSession) {
            TearDown();
            SetUp();
            ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
            ASSERT_TRUE(docktest::WriteSavedLayout(kTabGroupKey, saved));
        } else if (c.takenApart) {
            // Unpinned (the case before left it so) and taken apart: one
            // tab floats, the other docks at the bottom on its own.
            ASSERT_FALSE(docked->IsAutoHideMode());
            ASSERT_FALSE(floating->IsAutoHideMode());
            CDARABaseTabbedBar* holder = floating->GetParentTabbedBar();
            ASSERT_NE(nullptr, holder);
            ASSERT_TRUE(holder->TearOffTab(floating));
            if (CDARABaseTabbedBar* last = docked->GetParentTabbedBar())
                last->TabWindow()->RemoveTab(0, TRUE);
            Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_BOTTOM);
            frame->RecalcLayout();
        }
        ASSERT_TRUE(Manager()->LoadLayout(kTabGroupProfile, 0));
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
        ExpectPinnedWhole(docked, floating, CBRS_ALIGN_LEFT);
        EXPECT_EQ(nullptr, floating->GetParentMiniFrame(TRUE));
        // Saved again as it came back, the layout is the same bytes.
        ASSERT_TRUE(Manager()->SaveLayout(kTabGroupProfile, 0));
        EXPECT_EQ(saved, docktest::ReadSavedLayout(kTabGroupKey));

        // Unpinned, the panes are tabs of one group with the saved id, in
        // the group's place.
        floating->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
        CDARABaseTabbedBar* restored = RestoredGroup(groupId);
        ASSERT_NE(nullptr, restored);
        EXPECT_FALSE(docked->IsAutoHideMode());
        EXPECT_TRUE(restored->IsWindowVisible());
        frame->RecalcLayout();
        EXPECT_EQ(place.Width(), InFrame(restored).Width());
        EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), restored->GetCurrentAlignment());
    }
}

TEST_F(TabGroupLayoutTest, APinnedGroupsStripsTakeTheirSavedPlaceOnTop)
{
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    ASSERT_NE(nullptr, group->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_NE(nullptr, docked->m_pAutoHideBar);
    const int onTop = docked->m_pAutoHideBar->m_bBarFlag3 ? 1 : 2;
    ASSERT_TRUE(Manager()->SaveLayout(kTabGroupProfile, 0));
    std::vector<BYTE> saved = docktest::ReadSavedLayout(kTabGroupKey);
    // A record a pane: id, side, shown, no sibling ids, the rectangle, then
    // its own strip's first-of-group, last-of-group and on-top marks.
    // The group's titles before the records leave them at any byte.
    auto at = [&](size_t byte) {
        int value = 0;
        std::memcpy(&value, &saved[byte], 4);
        return value;
    };
    auto recordOf = [&](CDARADockingControlBar* pane) {
        for (size_t b = 4; b + 11 * 4 <= saved.size(); ++b)
            if (at(b) == pane->GetDlgCtrlID() && at(b + 4) == static_cast<int>(CBRS_ALIGN_LEFT) && at(b + 12) == 0)
                return b;
        return size_t{0};
    };
    const size_t entries[] = {recordOf(docked), recordOf(floating)};
    ASSERT_NE(0u, entries[0]);
    ASSERT_NE(0u, entries[1]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(i == 0 ? 1 : 0, at(entries[i] + 8 * 4)) << i;
        EXPECT_EQ(i == 1 ? 1 : 0, at(entries[i] + 9 * 4)) << i;
        EXPECT_EQ(onTop == i + 1 ? 1 : 0, at(entries[i] + 10 * 4)) << i;
    }
    // The other strip on top.
    const int other = 3 - onTop;
    for (int i = 0; i < 2; ++i) {
        const int mark = other == i + 1 ? 1 : 0;
        std::memcpy(&saved[entries[i] + 10 * 4], &mark, 4);
    }

    TearDown();
    SetUp();
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    ASSERT_TRUE(docktest::WriteSavedLayout(kTabGroupKey, saved));
    ASSERT_TRUE(Manager()->LoadLayout(kTabGroupProfile, 0));
    Manager()->ApplyLoadedLayout();
    ExpectPinnedWhole(docked, floating, CBRS_ALIGN_LEFT);
    EXPECT_EQ(other == 1, docked->m_pAutoHideBar->m_bBarFlag3 != FALSE);
    EXPECT_EQ(other == 2, floating->m_pAutoHideBar->m_bBarFlag3 != FALSE);
}

TEST_F(TabGroupLayoutTest, TheLastTabLeftTakesTheGroupsPlaceAndIsSavedThere)
{
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    frame->RecalcLayout();
    const CRect place = InFrame(group);
    ASSERT_TRUE(group->TearOffTab(floating));
    ASSERT_EQ(nullptr, docked->GetParentTabbedBar());
    // The pane stands where the group stood, as a pane of the side.
    EXPECT_EQ(docked, Manager()->FindBarWithId(701));
    EXPECT_NE(nullptr, docked->GetDefaultSlider());
    EXPECT_GT(docked->m_cyGripper, 0);
    frame->RecalcLayout();
    EXPECT_EQ(place, InFrame(docked));
    EXPECT_TRUE(docked->IsWindowVisible());

    ASSERT_TRUE(Manager()->SaveLayout(kTabGroupProfile, 0));
    // A new session keeps the whole profile: the layout's value and each
    // bar's own saved place, which sizes the group it stands in.
    const std::wstring carried = g_tabGroupRoot + L"-carried";
    ::RegDeleteTreeW(HKEY_CURRENT_USER, carried.c_str());
    ASSERT_TRUE(docktest::CopyKey(g_tabGroupRoot, carried));
    TearDown();
    SetUp();
    ASSERT_TRUE(docktest::CopyKey(carried, g_tabGroupRoot));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, carried.c_str());
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_BOTTOM);
    ASSERT_TRUE(Manager()->LoadLayout(kTabGroupProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), docked->GetCurrentAlignment());
    EXPECT_EQ(place, InFrame(docked));
}

TEST_F(TabGroupTest, EachPaneOfAPinnedGroupSlidesOutFromItsOwnButton)
{
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    // A pane pinned to the same side before the group.
    CDARADockingControlBar* toolbox = MakePane(703, CSize(120, 200), DARA_CBRS_FULL, L"Toolbox");
    Manager()->DockControlBar(toolbox, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_NE(nullptr, toolbox->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    CDARABaseTabbedBar* group = Join();
    ASSERT_NE(nullptr, group);
    frame->RecalcLayout();
    ASSERT_NE(nullptr, group->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    frame->RecalcLayout();

    // Each pane is reached by its own button: hovered, that pane slides out
    // whole and the others stay in.
    CDARADockingControlBar* panes[] = {docked, floating, toolbox, docked};
    for (CDARADockingControlBar* pane : panes) {
        CDARAAutoHideToolBar* strip = pane->m_pAutoHideBar;
        ASSERT_NE(nullptr, strip);
        CDARAAutoHideButton* button = strip->FindButtonOf(pane);
        ASSERT_NE(nullptr, button);
        ASSERT_TRUE(strip->IsWindowVisible());
        EXPECT_EQ(button, strip->ButtonFromPoint(button->m_rect.CenterPoint()));
        const CPoint inside = button->m_rect.CenterPoint();
        CPoint screen = inside;
        strip->ClientToScreen(&screen);
        docktest::SetCursor(screen.x, screen.y);
        strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
        strip->SendMessage(WM_TIMER, 1, 0);
        for (int steps = 0; pane->IsSliding() && steps < 1000; ++steps)
            pane->SendMessage(WM_TIMER, 2, 0);
        const char* title = pane == docked ? "Docked" : pane == floating ? "Floating" : "Toolbox";
        EXPECT_TRUE(pane->IsWindowVisible()) << title;
        for (CDARADockingControlBar* other : {docked, floating, toolbox})
            if (other != pane) {
                EXPECT_FALSE(other->IsWindowVisible()) << title;
            }
        // The mouse gone, the pane slides back in.
        docktest::SetCursor(-5000, -5000);
        strip->SendMessage(WM_MOUSELEAVE, 0, 0);
        pane->SendMessage(WM_TIMER, 3, 0);
        for (int steps = 0; pane->IsSliding() && steps < 1000; ++steps)
            pane->SendMessage(WM_TIMER, 1, 0);
        EXPECT_FALSE(pane->IsWindowVisible()) << title;
    }
}

TEST_F(TabGroupTest, ADoubleClickedTabOfAGroupFrameGoesBackToItsDockedPlace)
{
    // The docked pane floats in a group frame; the other joins it by its
    // caption.
    CRect window;
    CDARAMiniFrameWnd* host = JoinInAGroupFrame(window);
    ASSERT_NE(nullptr, host);
    CDARABaseTabbedBar* group = docked->GetParentTabbedBar();
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(host, group->GetParentMiniFrame(TRUE));
    CDARABaseTabWnd* tabs = group->TabWindow();
    ASSERT_NE(nullptr, tabs);
    const int tab = tabs->TabFromWindow(docked->GetSafeHwnd());
    ASSERT_GE(tab, 0);

    ASSERT_TRUE(tabs->DetachTab(DM_DBL_CLICK, tab, FALSE));
    EXPECT_FALSE(docked->IsFloating());
    EXPECT_EQ(nullptr, docked->GetParentTabbedBar());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), docked->GetCurrentAlignment());
    EXPECT_TRUE(docked->IsWindowVisible());
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(701));
}

TEST_F(TabGroupTest, AGroupFrameDockedBackSplitsEachTabToItsOwnSide)
{
    // Both panes had a side of their own before they met in a group frame.
    Manager()->DockControlBar(floating, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    ASSERT_TRUE(floating->FloatControlBar(CRect(Screen(300, 150), CSize(140, 110)), DM_UNKNOWN, true));
    CRect window;
    CDARAMiniFrameWnd* host = JoinInAGroupFrame(window);
    ASSERT_NE(nullptr, host);
    CDARABaseTabbedBar* group = docked->GetParentTabbedBar();
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(group, floating->GetParentTabbedBar());
    ASSERT_EQ(host, group->GetParentMiniFrame(TRUE));
    // The frame is moved before it goes home.
    host->CWnd::SetWindowPos(nullptr, window.left + 40, window.top + 30, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect movedTo;
    host->GetWindowRect(&movedTo);
    const HWND groupHandle = group->GetSafeHwnd();

    EXPECT_FALSE(group->Dock(nullptr, nullptr, DM_DBL_CLICK));
    EXPECT_FALSE(::IsWindow(groupHandle));
    const struct {
        CDARADockingControlBar* pane;
        DWORD side;
    } cases[] = {{docked, CBRS_ALIGN_LEFT}, {floating, CBRS_ALIGN_RIGHT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(nullptr, c.pane->GetParentTabbedBar());
        EXPECT_FALSE(c.pane->IsFloating());
        EXPECT_EQ(frame, c.pane->GetParent());
        EXPECT_EQ(c.side, c.pane->GetCurrentAlignment());
        EXPECT_TRUE(c.pane->IsWindowVisible());
        // Floated again, each goes where the group last floated.
        EXPECT_EQ(movedTo, c.pane->GetRecentFloatingRect());
    }
}
