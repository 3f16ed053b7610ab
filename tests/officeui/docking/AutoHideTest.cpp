// Auto-hide: a pinned pane becomes a button on its side's strip, slides out
// when the button is hovered and back when the mouse has gone, driven by
// the timer messages themselves so that no test waits for a clock; a pinned
// tab group becomes one strip a pane, linked as a group that comes back
// whole, also from a saved layout.
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARAStatusBar.h"

#include "ArchiveBytes.h"
#include "DockingFixture.h"
#include "UiHarness.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARADockBarRow.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A look whose auto-hide buttons of one group overlap.
class OverlappingButtonsLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(OverlappingButtonsLook)
public:
    BOOL IsAutoHideButtonPlain() const override { return TRUE; }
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
    pane->m_ahSlideMode = 2;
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

// The pin does nothing once the pane's side no longer allows auto-hide,
// whichever way it points.
TEST_F(AutoHideTest, ThePinOfAPinnedPaneDoesNothingWhereItsSideNoLongerAllowsIt)
{
    ASSERT_NE(nullptr, pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    Manager()->SetAutoHideSides(CBRS_ALIGN_RIGHT);
    pane->ToggleAutoHide();
    EXPECT_TRUE(pane->IsAutoHideMode());
    Manager()->SetAutoHideSides(CBRS_ALIGN_ANY);
    pane->ToggleAutoHide();
    EXPECT_FALSE(pane->IsAutoHideMode());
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

    // The start and the spacing are the library's layout values.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    first->m_bBarFlag2 = TRUE;
    second->m_bBarFlag1 = TRUE;
    CDARAGlobals& g = DARAGlobals();
    const int savedStart = g.m_nAutoHideStripStart;
    const int savedSpacing = g.m_nBarSpacing;
    g.m_nAutoHideStripStart = 7;
    g.m_nBarSpacing = 20;
    frame->RecalcLayout();
    g.m_nAutoHideStripStart = savedStart;
    g.m_nBarSpacing = savedSpacing;
    EXPECT_EQ(7, InFrame(first).left - InFrame(strip).left);
    EXPECT_EQ(7 + width + 20, InFrame(second).left - InFrame(strip).left);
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

namespace {

const std::wstring g_pinnedGroupRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\pinnedgroups");

// A tab group of three panes pinned to one side: one strip a pane.
class PinnedGroupTest : public AutoHideTest {
protected:
    void SetUp() override
    {
        AutoHideTest::SetUp();
        MakeGroup();
    }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_pinnedGroupRoot.c_str());
        AutoHideTest::TearDown();
    }
    void MakeGroup()
    {
        const wchar_t* titles[] = {L"Properties", L"Classes", L"Toolbox"};
        for (int i = 0; i < 3; ++i) {
            tabs[i] = MakePane(821 + i, CSize(220, 90), DARA_CBRS_FULL, titles[i]);
            ASSERT_NE(nullptr, tabs[i]);
        }
        Manager()->DockControlBar(tabs[0], AFX_IDW_DOCKBAR_BOTTOM);
        for (int i = 1; i < 3; ++i)
            ASSERT_NE(nullptr, tabs[i]->AttachToTabWnd(tabs[0], DM_UNKNOWN, FALSE));
        group = tabs[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, group);
        group->TabWindow()->SetActiveTab(2);
        frame->RecalcLayout();
        place = InFrame(group);
    }
    void Pin()
    {
        ASSERT_NE(nullptr, group->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE));
        frame->RecalcLayout();
    }
    CDARAAutoHideToolBar* StripOf(int i) const { return tabs[i]->m_pAutoHideBar; }
    // A pane docked on its own at the bottom, beside the group.
    CDARADockingControlBar* DockAlone()
    {
        CDARADockingControlBar* alone = MakePane(829, CSize(200, 80), DARA_CBRS_FULL, L"Output");
        Manager()->DockControlBar(alone, AFX_IDW_DOCKBAR_BOTTOM);
        frame->RecalcLayout();
        return alone;
    }
    // The three panes are tabs of the group again, in their order.
    void ExpectTabsBack(int wider = 0)
    {
        ASSERT_EQ(3, group->TabCount());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(tabs[i]->IsAutoHideMode()) << i;
            EXPECT_EQ(tabs[i]->GetSafeHwnd(), group->TabWindow()->GetTabWnd(i)->GetSafeHwnd()) << i;
        }
        EXPECT_TRUE(group->IsWindowVisible());
        frame->RecalcLayout();
        EXPECT_EQ(CRect(place.left, place.top, place.right + wider, place.bottom), InFrame(group));
    }
    // A new session with the same panes, as a tab group at the bottom or
    // each docked on its own on the right, into which the value is loaded.
    void LoadInNewSession(const std::vector<BYTE>& value, bool asTabs)
    {
        TearDown();
        AutoHideTest::SetUp();
        if (asTabs) {
            MakeGroup();
        } else {
            const wchar_t* titles[] = {L"Properties", L"Classes", L"Toolbox"};
            for (int i = 0; i < 3; ++i) {
                tabs[i] = MakePane(821 + i, CSize(220, 90), DARA_CBRS_FULL, titles[i]);
                ASSERT_NE(nullptr, tabs[i]);
                Manager()->DockControlBar(tabs[i], AFX_IDW_DOCKBAR_RIGHT);
            }
            group = nullptr;
        }
        frame->RecalcLayout();
        sessionGroupWnd = group ? group->GetSafeHwnd() : nullptr;
        ASSERT_TRUE(docktest::WriteSavedLayout(LayoutKey().c_str(), value));
        ASSERT_TRUE(Manager()->LoadLayout(LayoutProfile().c_str(), 0));
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
    }
    static std::wstring LayoutProfile() { return g_pinnedGroupRoot + L"\\"; }
    static std::wstring LayoutKey() { return g_pinnedGroupRoot + L"\\DARADockManager-0"; }
    // The three panes pinned at the bottom as one group of linked strips,
    // the strip of tab `onTop` on top.
    void ExpectLinkedStrips(int onTop)
    {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(tabs[i]->IsAutoHideMode()) << i;
            EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_BOTTOM), tabs[i]->GetCurrentAlignment()) << i;
            ASSERT_NE(nullptr, StripOf(i)) << i;
            EXPECT_EQ(1, StripOf(i)->GetButtonCount()) << i;
            EXPECT_EQ(i == 0, StripOf(i)->m_bBarFlag1 != FALSE) << i;
            EXPECT_EQ(i == 2, StripOf(i)->m_bBarFlag2 != FALSE) << i;
            EXPECT_EQ(i == onTop, StripOf(i)->m_bBarFlag3 != FALSE) << i;
        }
        CList<CDARAControlBar*, CDARAControlBar*> linked;
        ASSERT_NE(nullptr, StripOf(1)->GetDockBarRow());
        StripOf(1)->GetDockBarRow()->GetGroup(StripOf(1), linked);
        EXPECT_EQ(3, linked.GetCount());
        EXPECT_EQ(InFrame(StripOf(0)).right - 1, InFrame(StripOf(1)).left);
        EXPECT_EQ(InFrame(StripOf(1)).right - 1, InFrame(StripOf(2)).left);
    }
    // Unpinned from strip i, the three are tabs of one group again, in order.
    void ExpectUnpinnedAsTabs(int i)
    {
        tabs[i]->SetAutoHideMode(FALSE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
        CDARABaseTabbedBar* restored = tabs[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, restored);
        ASSERT_EQ(3, restored->TabCount());
        for (int t = 0; t < 3; ++t) {
            EXPECT_FALSE(tabs[t]->IsAutoHideMode()) << t;
            EXPECT_EQ(tabs[t]->GetSafeHwnd(), restored->TabWindow()->GetTabWnd(t)->GetSafeHwnd()) << t;
        }
        EXPECT_TRUE(restored->IsWindowVisible());
        if (group) {
            EXPECT_EQ(group, restored);
        }
    }
    CDARADockingControlBar* tabs[3] = {};
    CDARABaseTabbedBar* group = nullptr;
    // The session's own tab group when the layout was loaded over it.
    HWND sessionGroupWnd = nullptr;
    CRect place;
};

// One pinned pane's record: id, side, shown, no sibling ids, rectangle and
// its strip's three marks.
void WritePaneRecord(CArchive& ar, int id, DWORD side, const CRect& rect, int first, int last, int onTop)
{
    ar << id << static_cast<int>(side) << 1 << 0 << rect << first << last << onTop;
}

}  // namespace

TEST_F(PinnedGroupTest, TheGroupsStripsOverlapByOnePixelAndSitBelowTheMargin)
{
    Pin();
    CDARAAutoHideDockBar* strip = Strip(CBRS_ALIGN_BOTTOM);
    ASSERT_NE(nullptr, strip);
    CRect rows[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nullptr, StripOf(i)) << i;
        rows[i] = InFrame(StripOf(i));
        // On the bottom side the margin lies before the buttons.
        EXPECT_EQ(InFrame(strip).top + 2, rows[i].top) << i;
    }
    EXPECT_EQ(InFrame(strip).left + 4, rows[0].left);
    // Each strip after the first of its group starts 15 pixels before the
    // 14-pixel spacing would put it: one pixel over the strip before.
    EXPECT_EQ(rows[0].right - 1, rows[1].left);
    EXPECT_EQ(rows[1].right - 1, rows[2].left);

    // A pane pinned on its own after the group starts a group of its own,
    // 14 pixels on.
    CDARADockingControlBar* alone = DockAlone();
    ASSERT_NE(nullptr, alone->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE));
    frame->RecalcLayout();
    EXPECT_EQ(InFrame(StripOf(2)).right + 14, InFrame(alone->m_pAutoHideBar).left);
}

TEST_F(PinnedGroupTest, PuttingAStripOnTopTakesTheMarkFromTheRestOfItsGroup)
{
    CDARADockingControlBar* alone = DockAlone();
    ASSERT_NE(nullptr, alone->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE));
    Pin();
    EXPECT_TRUE(StripOf(2)->m_bBarFlag3);
    const int shortLength = InFrame(StripOf(0)).Width();
    ASSERT_LT(shortLength, InFrame(StripOf(2)).Width());

    StripOf(0)->SetLastStripFlag(TRUE);
    EXPECT_TRUE(StripOf(0)->m_bBarFlag3);
    EXPECT_FALSE(StripOf(1)->m_bBarFlag3);
    EXPECT_FALSE(StripOf(2)->m_bBarFlag3);
    // A strip of another group keeps its own mark.
    EXPECT_TRUE(alone->m_pAutoHideBar->m_bBarFlag3);
    // Laid out again: the strip on top spells out its title, the others
    // shrink to their icon.
    EXPECT_GT(InFrame(StripOf(0)).Width(), shortLength);
    EXPECT_EQ(shortLength, InFrame(StripOf(2)).Width());
    EXPECT_EQ(InFrame(StripOf(0)).right - 1, InFrame(StripOf(1)).left);
}

TEST_F(PinnedGroupTest, UnpinningFromAnyStripBringsTheGroupBackAsTabs)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Pin();
        EXPECT_FALSE(group->IsWindowVisible());
        tabs[i]->SetAutoHideMode(FALSE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
        ExpectTabsBack();
        EXPECT_TRUE(Strip(CBRS_ALIGN_BOTTOM)->GetDockedBars().IsEmpty());
    }
}

TEST_F(PinnedGroupTest, UnpinningAWholeSideBringsBackEveryGroup)
{
    CDARADockingControlBar* alone = DockAlone();
    const CRect alonePlace = InFrame(alone);
    ASSERT_NE(nullptr, alone->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE));
    Pin();
    Strip(CBRS_ALIGN_BOTTOM)->UnSetAutoHideMode(nullptr);
    EXPECT_FALSE(alone->IsAutoHideMode());
    EXPECT_TRUE(Strip(CBRS_ALIGN_BOTTOM)->GetDockedBars().IsEmpty());
    ExpectTabsBack();
    EXPECT_EQ(alonePlace.Height(), InFrame(alone).Height());
}

TEST_F(PinnedGroupTest, ASavedLayoutBringsThePinnedGroupBackAsAGroup)
{
    Pin();
    // The second tab's strip is on top when the layout is saved.
    StripOf(1)->SetLastStripFlag(TRUE);
    const std::wstring profile = g_pinnedGroupRoot + L"\\";
    ASSERT_TRUE(Manager()->SaveLayout(profile.c_str(), 0));
    const std::wstring key = g_pinnedGroupRoot + L"\\DARADockManager-0";
    const std::vector<BYTE> saved = docktest::ReadSavedLayout(key.c_str());
    ASSERT_FALSE(saved.empty());

    // A new session: the same panes, each docked on its own.
    TearDown();
    AutoHideTest::SetUp();
    const wchar_t* titles[] = {L"Properties", L"Classes", L"Toolbox"};
    for (int i = 0; i < 3; ++i) {
        tabs[i] = MakePane(821 + i, CSize(220, 90), DARA_CBRS_FULL, titles[i]);
        ASSERT_NE(nullptr, tabs[i]);
        Manager()->DockControlBar(tabs[i], AFX_IDW_DOCKBAR_RIGHT);
    }
    frame->RecalcLayout();
    ASSERT_TRUE(docktest::WriteSavedLayout(key.c_str(), saved));
    ASSERT_TRUE(Manager()->LoadLayout(profile.c_str(), 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();

    CDARAAutoHideToolBar* strips[3] = {};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tabs[i]->IsAutoHideMode()) << i;
        EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_BOTTOM), tabs[i]->GetCurrentAlignment()) << i;
        strips[i] = StripOf(i);
        ASSERT_NE(nullptr, strips[i]) << i;
        EXPECT_EQ(1, strips[i]->GetButtonCount()) << i;
        EXPECT_EQ(i == 0, strips[i]->m_bBarFlag1 != FALSE) << i;
        EXPECT_EQ(i == 2, strips[i]->m_bBarFlag2 != FALSE) << i;
        EXPECT_EQ(i == 1, strips[i]->m_bBarFlag3 != FALSE) << i;
    }
    EXPECT_EQ(InFrame(strips[0]).right - 1, InFrame(strips[1]).left);

    // Unpinned from its last strip, the group is back whole, as tabs.
    tabs[2]->SetAutoHideMode(FALSE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
    CDARABaseTabbedBar* restored = tabs[0]->GetParentTabbedBar();
    ASSERT_NE(nullptr, restored);
    ASSERT_EQ(3, restored->TabCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(tabs[i]->IsAutoHideMode()) << i;
        EXPECT_EQ(restored, tabs[i]->GetParentTabbedBar()) << i;
    }
    EXPECT_TRUE(restored->IsWindowVisible());
    frame->RecalcLayout();
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_BOTTOM), restored->GetCurrentAlignment());
}

TEST_F(PinnedGroupTest, APinnedGroupIsSavedAsARecordAPaneWithItsStripsMarks)
{
    Pin();
    StripOf(1)->SetLastStripFlag(TRUE);
    ASSERT_TRUE(Manager()->SaveLayout(LayoutProfile().c_str(), 0));
    const std::vector<BYTE> saved = docktest::ReadSavedLayout(LayoutKey().c_str());
    // No tabbed bars and no floating frames; the hidden group waits at the
    // bottom in the groups, then three records and no hidden bars.
    ASSERT_GT(saved.size(), (4 + 3 * 11 + 1) * 4u);
    auto at = [&saved](size_t index) {
        int value = 0;
        std::memcpy(&value, saved.data() + index * 4, 4);
        return value;
    };
    EXPECT_EQ(0, at(0));
    // The records follow the count 3 just before the first pane's id; the
    // group's titles before them leave them at any byte.
    auto word = [&saved](size_t byte) {
        int value = 0;
        std::memcpy(&value, saved.data() + byte, 4);
        return value;
    };
    size_t first = 4;
    while (first + 35 * 4 <= saved.size() && !(word(first) == 3 && word(first + 4) == 821 && word(first + 48) == 822))
        ++first;
    ASSERT_LE(first + 35 * 4, saved.size());
    EXPECT_EQ(0, word(first - 4));  // no floating frames
    EXPECT_EQ(0, word(first + 34 * 4));  // no hidden bars
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const size_t record = first + 4 + static_cast<size_t>(i) * 11 * 4;
        auto field = [&](int k) { return word(record + static_cast<size_t>(k) * 4); };
        EXPECT_EQ(821 + i, field(0));
        EXPECT_EQ(CBRS_ALIGN_BOTTOM, field(1));
        EXPECT_EQ(1, field(2));
        EXPECT_EQ(0, field(3));  // an empty sibling-id list
        EXPECT_GT(field(6) - field(4), 0);
        EXPECT_GT(field(7) - field(5), 0);
        EXPECT_EQ(i == 0 ? 1 : 0, field(8));
        EXPECT_EQ(i == 2 ? 1 : 0, field(9));
        EXPECT_EQ(i == 1 ? 1 : 0, field(10));
    }

    // Loaded over a session that has the panes as tabs or docked apart:
    // linked strips again, and unpinned from any of them, the group as tabs.
    for (bool asTabs : {true, false}) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "as tabs " << asTabs << ", unpinned from " << i);
            ASSERT_NO_FATAL_FAILURE(LoadInNewSession(saved, asTabs));
            ASSERT_NO_FATAL_FAILURE(ExpectLinkedStrips(1));
            // The tab group the layout made again waits hidden at the
            // bottom for all three; the session's own has gone.
            CDARABaseTabbedBar* waiting = tabs[0]->GetRecentTabbedBar();
            ASSERT_NE(nullptr, waiting);
            for (int t = 1; t < 3; ++t)
                EXPECT_EQ(waiting, tabs[t]->GetRecentTabbedBar()) << t;
            EXPECT_FALSE(waiting->IsWindowVisible());
            EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_BOTTOM), waiting->GetCurrentAlignment());
            if (asTabs) {
                EXPECT_FALSE(::IsWindow(sessionGroupWnd));
            }
            // Saved again as it came back, the layout is the same bytes.
            ASSERT_TRUE(Manager()->SaveLayout(LayoutProfile().c_str(), 0));
            EXPECT_EQ(saved, docktest::ReadSavedLayout(LayoutKey().c_str()));
            group = waiting;
            ASSERT_NO_FATAL_FAILURE(ExpectUnpinnedAsTabs(i));
        }
    }
}

TEST_F(PinnedGroupTest, HandMadeRecordsPinEachPaneWithItsMarks)
{
    // The group of three, its last strip on top, then the pane of the left
    // side pinned alone on the bottom after it.
    const std::vector<BYTE> value = docktest::ArchiveBytes([](CArchive& ar) {
        ar << 0 << 0 << 0 << 4;
        const CRect rect(0, 300, 600, 390);
        WritePaneRecord(ar, 821, CBRS_ALIGN_BOTTOM, rect, 1, 0, 0);
        WritePaneRecord(ar, 822, CBRS_ALIGN_BOTTOM, rect, 0, 0, 0);
        WritePaneRecord(ar, 823, CBRS_ALIGN_BOTTOM, rect, 0, 1, 1);
        WritePaneRecord(ar, 801, CBRS_ALIGN_BOTTOM, CRect(0, 250, 600, 390), 1, 1, 1);
        ar << 0;
    });
    ASSERT_NO_FATAL_FAILURE(LoadInNewSession(value, true));
    ASSERT_NO_FATAL_FAILURE(ExpectLinkedStrips(2));
    ASSERT_TRUE(pane->IsAutoHideMode());
    ASSERT_NE(nullptr, pane->m_pAutoHideBar);
    EXPECT_TRUE(pane->m_pAutoHideBar->m_bBarFlag1);
    EXPECT_TRUE(pane->m_pAutoHideBar->m_bBarFlag2);
    EXPECT_TRUE(pane->m_pAutoHideBar->m_bBarFlag3);
    EXPECT_EQ(InFrame(StripOf(2)).right + 14, InFrame(pane->m_pAutoHideBar).left);

    ASSERT_NO_FATAL_FAILURE(ExpectUnpinnedAsTabs(1));
    EXPECT_TRUE(pane->IsAutoHideMode());
}

TEST_F(PinnedGroupTest, AGroupRecordOfEarlierLayoutsStillLoads)
{
    // Then a pinned group was one record named by the group, listing its
    // panes, the third value the 1-based place of its strip on top.
    const int groupId = static_cast<int>(CDARADockManager::s_nFirstTabGroupId) + 5;
    const std::vector<BYTE> value = docktest::ArchiveBytes([groupId](CArchive& ar) {
        ar << 0 << 0 << 0 << 1;
        ar << groupId << static_cast<int>(CBRS_ALIGN_BOTTOM) << 1 << 3 << 821 << 822 << 823;
        ar << CRect(0, 300, 600, 390) << 1 << 1 << 2;
        ar << 0;
    });
    for (bool asTabs : {true, false}) {
        SCOPED_TRACE(asTabs);
        ASSERT_NO_FATAL_FAILURE(LoadInNewSession(value, asTabs));
        ASSERT_NO_FATAL_FAILURE(ExpectLinkedStrips(1));
        group = nullptr;
        ASSERT_NO_FATAL_FAILURE(ExpectUnpinnedAsTabs(0));
    }
}

TEST_F(PinnedGroupTest, AButtonWithoutIconShowsTheDefaultBullet)
{
    Pin();
    CDARAAutoHideToolBar* toolbar = StripOf(0);
    ASSERT_EQ(nullptr, tabs[0]->GetIcon(FALSE));
    CDARAAutoHideButton* button = toolbar->FindButtonOf(tabs[0]);
    ASSERT_NE(nullptr, button);
    CRect client;
    toolbar->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    CDC dc;
    dc.Attach(canvas.Dc());
    canvas.Fill(RGB(1, 2, 3));
    toolbar->DoPaint(&dc);
    // The bullet in the icon place: the middle of the small-icon square
    // after the margin, in the bar's text colour; the face around it.
    const int icon = ::GetSystemMetrics(SM_CXSMICON);
    CRect content = button->m_rect;
    content.DeflateRect(CDARAAutoHideButton::s_nMarginSize, CDARAAutoHideButton::s_nMarginSize);
    const CPoint centre(content.left + icon / 2, content.top + (content.Height() - icon) / 2 + icon / 2);
    EXPECT_EQ(DARAGlobals().m_clrBarText, canvas.Pixel(centre.x, centre.y));
    EXPECT_NE(DARAGlobals().m_clrBarText, canvas.Pixel(centre.x + 5, centre.y));
    EXPECT_NE(RGB(1, 2, 3), canvas.Pixel(centre.x + 5, centre.y));
    dc.Detach();
}

TEST_F(PinnedGroupTest, AGroupThatLosesItsFirstStripStillComesBackAlone)
{
    // A pane pinned on its own before the group: a group of its own.
    CDARADockingControlBar* alone = DockAlone();
    ASSERT_NE(nullptr, alone->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE));
    Pin();
    const HWND firstStrip = StripOf(0)->GetSafeHwnd();
    tabs[0]->DestroyWindow();
    ASSERT_FALSE(::IsWindow(firstStrip));
    EXPECT_TRUE(StripOf(1)->m_bBarFlag1);
    EXPECT_TRUE(StripOf(2)->m_bBarFlag3);

    tabs[2]->SetAutoHideMode(FALSE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
    EXPECT_TRUE(alone->IsAutoHideMode());
    EXPECT_FALSE(tabs[1]->IsAutoHideMode());
    ASSERT_EQ(2, group->TabCount());
    EXPECT_EQ(group, tabs[1]->GetParentTabbedBar());
    EXPECT_EQ(group, tabs[2]->GetParentTabbedBar());
}

TEST_F(PinnedGroupTest, ThePinWithCtrlActsOnTheWholeSide)
{
    CDARADockingControlBar* output = MakePane(829, CSize(200, 80), DARA_CBRS_FULL, L"Output");
    output->DockToWindow(group, CBRS_ALIGN_RIGHT);
    frame->RecalcLayout();
    place = InFrame(group);
    ASSERT_EQ(group->GetDefaultSlider(), output->GetDefaultSlider());
    // What the pin does with Ctrl held (under Wine the X11 driver drops a
    // Ctrl sent through SendInput at the next pointer event, so the
    // operation is called here): a docked pane pins every pane of its side's
    // group, an auto-hidden one brings back every group of its strip.
    group->PinOrUnpinSide();
    for (CDARADockingControlBar* pane : {tabs[0], tabs[1], tabs[2], output})
        EXPECT_TRUE(pane->IsAutoHideMode()) << static_cast<LPCWSTR>(pane->GetWindowText());
    output->PinOrUnpinSide();
    for (CDARADockingControlBar* pane : {tabs[0], tabs[1], tabs[2], output})
        EXPECT_FALSE(pane->IsAutoHideMode());
    ExpectTabsBack(3);  // beside the other pane its part is whole percents of the row
}

TEST_F(AutoHideTest, ClosingAnAutoHiddenPaneDocksItBackHidden)
{
    ASSERT_NE(nullptr, pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_TRUE(pane->IsAutoHideMode());
    pane->OnPressCloseButton();
    // Shown again, it is where it was docked, not a button on a strip.
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_FALSE(pane->IsWindowVisible());
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    frame->RecalcLayout();
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(0, InFrame(pane).left);
}

TEST_F(AutoHideTest, TheLibrarysNoAnimationSettingAlsoSlidesInOneStep)
{
    DARAGlobals().m_bNoAnimation = TRUE;
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    HoverButton(toolbar);
    const int steps = RunSlide(2);
    DARAGlobals().m_bNoAnimation = FALSE;
    EXPECT_EQ(1, steps);
    EXPECT_EQ(150, InFrame(pane).Width());
}

TEST_F(AutoHideTest, AnotherButtonOfTheStripDoesNotKeepThePaneOut)
{
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    CDARADockingControlBar* other = MakePane(802, CSize(100, 100), DARA_CBRS_FULL, L"Other");
    CDARAAutoHideButton* second = toolbar->AddButtonFor(other, CBRS_ALIGN_LEFT);
    ASSERT_NE(nullptr, second);
    frame->RecalcLayout();
    HoverButton(toolbar);
    RunSlide(2);
    ASSERT_TRUE(pane->IsWindowVisible());
    // On its own button the pane stays out; on the other button it goes in.
    CPoint own = pane->m_pAutoHideButton->m_rect.CenterPoint();
    toolbar->ClientToScreen(&own);
    docktest::SetCursor(own.x, own.y);
    EXPECT_FALSE(pane->CheckAutoHideCondition());
    CPoint elsewhere = second->m_rect.CenterPoint();
    toolbar->ClientToScreen(&elsewhere);
    docktest::SetCursor(elsewhere.x, elsewhere.y);
    EXPECT_TRUE(pane->CheckAutoHideCondition());
    EXPECT_TRUE(pane->IsSliding());
}

namespace {

// A button that says which bars its strip took out of auto-hide through it.
class RecordingAutoHideButton : public CDARAAutoHideButton {
    DECLARE_DYNCREATE(RecordingAutoHideButton)
public:
    void UndoAutoHide(CDARADockingControlBar* pFirstBarInGroup) override
    {
        s_undone.push_back(GetAutoHideWindow());
        CDARAAutoHideButton::UndoAutoHide(pFirstBarInGroup);
    }
    static std::vector<CDARADockingControlBar*> s_undone;
};
IMPLEMENT_DYNCREATE(RecordingAutoHideButton, CDARAAutoHideButton)
std::vector<CDARADockingControlBar*> RecordingAutoHideButton::s_undone;

}  // namespace

// Leaving auto-hide through the strip goes through each button.
TEST_F(AutoHideTest, TheStripUndoesAutoHideThroughItsButtons)
{
    CRuntimeClass* const saved = CDARAAutoHideToolBar::s_pButtonClass;
    CDARAAutoHideToolBar::s_pButtonClass = RUNTIME_CLASS(RecordingAutoHideButton);
    RecordingAutoHideButton::s_undone.clear();
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    pane->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT);
    CDARAAutoHideToolBar::s_pButtonClass = saved;
    EXPECT_EQ(std::vector<CDARADockingControlBar*>{pane}, RecordingAutoHideButton::s_undone);
    EXPECT_FALSE(pane->IsAutoHideMode());
}

// Widened by its slider while out, the pane comes out that wide next time.
TEST_F(AutoHideTest, APaneWidenedWhileOutComesOutAsWideNextTime)
{
    CDARAAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_NE(nullptr, toolbar);
    frame->RecalcLayout();
    const int stripRight = InFrame(Strip(CBRS_ALIGN_LEFT)).right;
    HoverButton(toolbar);
    RunSlide(2);
    ASSERT_EQ(150, InFrame(pane).Width());

    pane->GetDefaultSlider()->MoveBy(40, FALSE);
    ASSERT_EQ(190, InFrame(pane).Width());
    pane->Slide(FALSE, FALSE);
    EXPECT_FALSE(pane->IsWindowVisible());

    HoverButton(toolbar);
    RunSlide(2);
    EXPECT_EQ(CRect(stripRight, 0, stripRight + 190, 400), InFrame(pane));
    EXPECT_EQ(CRect(stripRight + 190, 0, stripRight + 194, 400), InFrame(pane->GetDefaultSlider()));
}

// A pane keeps the slide mode it was made with when it is pinned.
TEST_F(AutoHideTest, APaneKeepsItsOwnSlideModeWhenPinned)
{
    CDARADockingControlBar::s_ahSlideModeDefault = 2;
    CDARADockingControlBar* growing = MakePane(802, CSize(100, 120), DARA_CBRS_FULL, L"Growing");
    CDARADockingControlBar::s_ahSlideModeDefault = 1;
    Manager()->DockControlBar(growing, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    ASSERT_EQ(2, growing->GetAutoHideSlideMode());
    ASSERT_EQ(1, pane->GetAutoHideSlideMode());

    ASSERT_NE(nullptr, growing->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE));
    ASSERT_NE(nullptr, pane->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    EXPECT_EQ(2, growing->GetAutoHideSlideMode());
    EXPECT_EQ(1, pane->GetAutoHideSlideMode());
}
