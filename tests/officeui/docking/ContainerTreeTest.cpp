// The tree of containers a docked group is divided by: panes docked beside
// one another in both directions, sliders between them dragged, the frame
// resized, panes taken out of the middle of the tree.
#include "ArchiveBytes.h"
#include "DockingFixture.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "classlib/AfxRes.h"
#include "classlib/LayerResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ContainerTreeTest : public docktest::DockingFrameTest {
protected:
    static CDARABarContainerManager* Group(CDARADockingControlBar* pane)
    {
        CDARASlider* slider = pane->GetDefaultSlider();
        return slider ? slider->GetContainerManager() : nullptr;
    }
    // The group's only plain slider.
    static CDARASlider* PlainSlider(CDARADockingControlBar* pane)
    {
        CDARABarContainerManager* group = Group(pane);
        return group && group->Sliders().GetCount() == 1 ? group->Sliders().GetHead() : nullptr;
    }
    // A shown pane docked alone at the side: the side's default slider, or
    // null.
    CDARASlider* DockAlone(UINT id, CSize size, UINT dockBar, CDARADockingControlBar*& pane)
    {
        pane = MakePane(id, size);
        if (!pane)
            return nullptr;
        pane->ShowWindow(SW_SHOWNOACTIVATE);
        Manager()->DockControlBar(pane, dockBar);
        frame->RecalcLayout();
        return pane->GetDefaultSlider();
    }
    // Drags the slider to the point (frame client) and lets go, or cancels.
    void Drag(CDARASlider* slider, CPoint to, bool cancel)
    {
        const CPoint start = Screen(InFrame(slider).CenterPoint().x, InFrame(slider).CenterPoint().y);
        docktest::SetCursor(start.x, start.y);
        slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        ASSERT_TRUE(slider->IsTracking());
        const CPoint screen = Screen(to.x, to.y);
        docktest::SetCursor(screen.x, screen.y);
        slider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 1));
        slider->SendMessage(cancel ? WM_CANCELMODE : WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        EXPECT_FALSE(slider->IsTracking());
        EXPECT_NE(slider->GetSafeHwnd(), ::GetCapture());
        frame->RecalcLayout();
    }
};

}  // namespace

TEST_F(ContainerTreeTest, DockingBesideAPaneSplitsItsPartInEitherDirection)
{
    const struct {
        const char* name;
        int targetWidth, newWidth;
        DWORD side;
        CRect target, added, slider;
        bool addedFirst;
    } cases[] = {
        {"right", 150, 100, CBRS_ALIGN_RIGHT, CRect(0, 0, 71, 400), CRect(75, 0, 150, 400), CRect(71, 0, 75, 400),
         false},
        {"left", 150, 100, CBRS_ALIGN_LEFT, CRect(79, 0, 150, 400), CRect(0, 0, 75, 400), CRect(75, 0, 79, 400), true},
        {"top", 150, 100, CBRS_ALIGN_TOP, CRect(0, 104, 150, 400), CRect(0, 0, 150, 100), CRect(0, 100, 150, 104),
         true},
        {"bottom", 150, 100, CBRS_ALIGN_BOTTOM, CRect(0, 0, 150, 296), CRect(0, 300, 150, 400),
         CRect(0, 296, 150, 300), false},
        // A wide pane takes no more than half of the target.
        {"wide pane to the right", 200, 300, CBRS_ALIGN_RIGHT, CRect(0, 0, 96, 400), CRect(100, 0, 200, 400),
         CRect(96, 0, 100, 400), false},
    };
    UINT id = 400;
    for (const auto& c : cases) {
        CDARADockingControlBar* target = MakePane(++id, CSize(c.targetWidth, 120));
        CDARADockingControlBar* added = MakePane(++id, CSize(c.newWidth, 100));
        Manager()->DockControlBar(target, AFX_IDW_DOCKBAR_LEFT);
        ASSERT_TRUE(added->DockToWindow(target, c.side)) << c.name;
        frame->RecalcLayout();
        CDARASlider* slider = PlainSlider(target);
        ASSERT_NE(nullptr, slider) << c.name;
        EXPECT_EQ(c.target, InFrame(target)) << c.name;
        EXPECT_EQ(c.added, InFrame(added)) << c.name;
        EXPECT_EQ(c.slider, InFrame(slider)) << c.name;
        EXPECT_TRUE(slider->IsWindowVisible()) << c.name;
        EXPECT_EQ(added->GetDefaultSlider(), target->GetDefaultSlider()) << c.name;
        // A root above the pair's container.
        EXPECT_EQ(2, Group(target)->NodeCount()) << c.name;
        EXPECT_EQ(c.addedFirst ? added : target, Group(target)->FirstBar()) << c.name;
        // The group as a whole still takes the side's thickness.
        EXPECT_EQ(c.targetWidth + 4, Manager()->GetInnerRect().left) << c.name;
        added->UndockControlBar(FALSE);
        target->UndockControlBar(FALSE);
        frame->RecalcLayout();
        EXPECT_EQ(CRect(0, 0, 600, 400), Manager()->GetInnerRect()) << c.name;
    }
    // Beside a pane of no group, or on no side, nothing docks.
    CDARADockingControlBar* target = MakePane(450, CSize(150, 120));
    CDARADockingControlBar* loose = MakePane(451, CSize(100, 100));
    Manager()->DockControlBar(target, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(loose->GetDefaultSlider() && loose->DockToWindow(MakePane(452, CSize(10, 10)), CBRS_ALIGN_TOP));
    EXPECT_FALSE(Group(target)->InsertBar(loose, target, 0));
    EXPECT_EQ(1, Group(target)->NodeCount());
}

TEST_F(ContainerTreeTest, InAFrameLaidOutRightToLeftAPaneDockedAtASideLiesOnThatSideOnScreen)
{
    frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    ASSERT_NE(0u, frame->GetExStyle() & WS_EX_LAYOUTRTL);
    const struct {
        const char* name;
        DWORD side;
        bool addedOnTheRight;
    } cases[] = {
        {"right", CBRS_ALIGN_RIGHT, true},
        {"left", CBRS_ALIGN_LEFT, false},
    };
    UINT id = 440;
    for (const auto& c : cases) {
        CDARADockingControlBar* target = MakePane(++id, CSize(150, 120));
        CDARADockingControlBar* added = MakePane(++id, CSize(100, 100));
        Manager()->DockControlBar(target, AFX_IDW_DOCKBAR_LEFT);
        ASSERT_TRUE(added->DockToWindow(target, c.side)) << c.name;
        frame->RecalcLayout();
        CDARASlider* slider = PlainSlider(target);
        ASSERT_NE(nullptr, slider) << c.name;
        CRect t, a, s;
        target->GetWindowRect(&t);
        added->GetWindowRect(&a);
        slider->GetWindowRect(&s);
        // 150 pixels split: 75 for the new pane, 4 for the slider, 71 left.
        EXPECT_EQ(75, a.Width()) << c.name;
        EXPECT_EQ(71, t.Width()) << c.name;
        if (c.addedOnTheRight) {
            EXPECT_EQ(t.right, s.left) << c.name;
            EXPECT_EQ(s.right, a.left) << c.name;
        } else {
            EXPECT_EQ(a.right, s.left) << c.name;
            EXPECT_EQ(s.right, t.left) << c.name;
        }
        // The group's list keeps the docking order: before the target for
        // a left side, after it for a right one.
        EXPECT_EQ(c.addedOnTheRight ? target : added, Group(target)->FirstBar()) << c.name;
        added->UndockControlBar(FALSE);
        target->UndockControlBar(FALSE);
        frame->RecalcLayout();
    }
}

TEST_F(ContainerTreeTest, APlainSliderMovesTheSplitWithinTheMinimumSizes)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    first->SetMinSize(CSize(30, 50));
    second->SetMinSize(CSize(30, 50));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* slider = PlainSlider(first);
    ASSERT_NE(nullptr, slider);
    ASSERT_TRUE(slider->IsHorizontal());

    const struct {
        const char* name;
        int y;
        bool cancel;
        int split;  // where the first pane ends
    } cases[] = {
        {"up", 200, false, 198},
        {"cancelled", 100, true, 198},
        {"down", 250, false, 248},
        // One pixel short of the first pane's minimum height.
        {"far up", 0, false, 51},
        // The second pane keeps its minimum and a pixel.
        {"far down", 399, false, 345},
    };
    for (const auto& c : cases) {
        Drag(slider, CPoint(75, c.y), c.cancel);
        EXPECT_EQ(CRect(0, 0, 150, c.split), InFrame(first)) << c.name;
        EXPECT_EQ(CRect(0, c.split, 150, c.split + 4), InFrame(slider)) << c.name;
        EXPECT_EQ(CRect(0, c.split + 4, 150, 400), InFrame(second)) << c.name;
    }
}

TEST_F(ContainerTreeTest, ASideBySideSliderStopsAtTheMinimumWidth)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    first->SetMinSize(CSize(30, 50));
    second->SetMinSize(CSize(20, 50));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    CDARASlider* slider = PlainSlider(first);
    ASSERT_NE(nullptr, slider);
    ASSERT_FALSE(slider->IsHorizontal());
    // Across the side the limit has no extra pixel at the low end.
    Drag(slider, CPoint(0, 200), false);
    EXPECT_EQ(CRect(0, 0, 30, 400), InFrame(first));
    EXPECT_EQ(CRect(34, 0, 150, 400), InFrame(second));
    Drag(slider, CPoint(149, 200), false);
    EXPECT_EQ(CRect(0, 0, 125, 400), InFrame(first));
    EXPECT_EQ(CRect(129, 0, 150, 400), InFrame(second));
}

TEST_F(ContainerTreeTest, AResizedGroupGivesItsSmallerPartMoreOfAGainAndLessOfALoss)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    ASSERT_EQ(CRect(0, 0, 150, 296), InFrame(first));
    CDARASlider* slider = PlainSlider(first);
    ASSERT_NE(nullptr, slider);

    CRect window;
    frame->GetWindowRect(&window);
    auto resize = [&](int change) {
        frame->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + change,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    };
    // The group is 400 pixels high; the first pane ends at the split.
    const struct {
        const char* name;
        int split;   // before the resize
        int change;  // of the group's height
        int after;
    } cases[] = {
        // 30 % of the group: it gains 70 of 100 pixels and loses 30 of 100.
        {"small part grows", 120, 100, 190},
        {"small part shrinks", 120, -100, 90},
        // 74 %: it gains 26 of 100 pixels and loses 74 of 100.
        {"large part grows", 296, 100, 322},
        {"large part shrinks", 296, -100, 222},
        {"large part shrinks further", 296, -250, 111},
    };
    for (const auto& c : cases) {
        resize(0);
        Drag(slider, CPoint(75, c.split + 2), false);
        ASSERT_EQ(c.split, InFrame(first).bottom) << c.name;
        resize(c.change);
        const int height = 400 + c.change;
        EXPECT_EQ(CRect(0, 0, 150, c.after), InFrame(first)) << c.name;
        EXPECT_EQ(CRect(0, c.after, 150, c.after + 4), InFrame(slider)) << c.name;
        EXPECT_EQ(CRect(0, c.after + 4, 150, height), InFrame(second)) << c.name;
    }

    // A frame as low as it goes leaves nothing beside the slider to divide;
    // with its size back, the parts take their stored percentages.
    resize(0);
    Drag(slider, CPoint(75, 252), false);
    ASSERT_EQ(250, InFrame(first).bottom);
    resize(-400);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_LE(client.Height(), 4);
    resize(0);
    EXPECT_EQ(CRect(0, 0, 150, 149), InFrame(first));
    EXPECT_EQ(CRect(0, 153, 150, 400), InFrame(second));
}

// The two layout switches: the left part gains and loses its own share of a
// change, or keeps ending where the slider stands.
TEST_F(ContainerTreeTest, TheLayoutSwitchesKeepTheShareOrTheSlidersPlace)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* slider = PlainSlider(first);
    ASSERT_NE(nullptr, slider);

    CRect window;
    frame->GetWindowRect(&window);
    auto resize = [&](int change) {
        frame->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + change,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    };
    const struct {
        const char* name;
        BOOL* sw;
        int change;
        int after;  // where the first pane ends, from 120 of 400 (30 %)
    } cases[] = {
        {"keep percentages, grow", &CDARABarContainer::s_bKeepPercentages, 100, 150},
        {"keep percentages, shrink", &CDARABarContainer::s_bKeepPercentages, -100, 90},
        {"keep slider, grow", &CDARABarContainer::s_bKeepSlider, 100, 120},
        {"keep slider, shrink", &CDARABarContainer::s_bKeepSlider, -100, 120},
    };
    for (const auto& c : cases) {
        resize(0);
        Drag(slider, CPoint(75, 122), false);
        ASSERT_EQ(120, InFrame(first).bottom) << c.name;
        *c.sw = TRUE;
        resize(c.change);
        *c.sw = FALSE;
        EXPECT_EQ(CRect(0, 0, 150, c.after), InFrame(first)) << c.name;
        EXPECT_EQ(CRect(0, c.after, 150, c.after + 4), InFrame(slider)) << c.name;
        EXPECT_EQ(CRect(0, c.after + 4, 150, 400 + c.change), InFrame(second)) << c.name;
    }
}

TEST_F(ContainerTreeTest, APaneTakenFromTheMiddleGivesItsPartToItsNeighbour)
{
    const int alive = CDARABarContainer::s_nAlive;
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    CDARADockingControlBar* third = MakePane(403, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(third->DockToWindow(first, CBRS_ALIGN_TOP));
    frame->RecalcLayout();
    CDARABarContainerManager* group = Group(first);
    ASSERT_EQ(3, group->NodeCount());
    EXPECT_EQ(2, group->Sliders().GetCount());
    EXPECT_EQ(alive + 3, CDARABarContainer::s_nAlive);

    // The middle pane leaves: its container goes at once, its slider with
    // it, and the pane above takes the whole part the two shared.
    first->UndockControlBar(FALSE);
    frame->RecalcLayout();
    EXPECT_EQ(2, group->NodeCount());
    EXPECT_EQ(1, group->Sliders().GetCount());
    EXPECT_EQ(alive + 2, CDARABarContainer::s_nAlive);
    EXPECT_EQ(CRect(0, 0, 150, 296), InFrame(third));
    EXPECT_EQ(CRect(0, 300, 150, 400), InFrame(second));
    BOOL left = FALSE;
    ASSERT_NE(nullptr, group->FindContainer(third, left));
    EXPECT_TRUE(left);

    // The last pane of a part leaves: the other part takes the group.
    third->UndockControlBar(FALSE);
    frame->RecalcLayout();
    EXPECT_EQ(1, group->NodeCount());
    EXPECT_EQ(0, group->Sliders().GetCount());
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(second));
}

TEST_F(ContainerTreeTest, AContainerAPaneRemembersIsFreedWhenReleased)
{
    const int alive = CDARABarContainer::s_nAlive;
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARABarContainerManager* group = Group(first);
    BOOL left = FALSE;
    CDARABarContainer* pair = group->FindContainer(second, left);
    ASSERT_NE(nullptr, pair);

    // The pane records its place, then leaves: the pair stays for its return.
    second->GetDefaultSlider()->RecordBarPlace(second, second);
    EXPECT_EQ(1u, pair->GetRefCount());
    second->UndockControlBar(FALSE);
    EXPECT_EQ(alive + 2, CDARABarContainer::s_nAlive);
    EXPECT_TRUE(group->Contains(pair));
    frame->RecalcLayout();
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(first));

    // Back in the group, it takes the part it left.
    ASSERT_TRUE(first->GetDefaultSlider()->AddBar(second));
    second->ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_EQ(pair, group->FindContainer(second, left));
    EXPECT_FALSE(left);
    first->GetDefaultSlider()->RemoveBar(second);

    // Released, the emptied pair goes at once, not at exit.
    second->m_recentDockInfo.m_recentSliderInfo.ReleaseContainers();
    EXPECT_EQ(alive + 1, CDARABarContainer::s_nAlive);
    EXPECT_EQ(1, group->NodeCount());
    EXPECT_EQ(0, group->Sliders().GetCount());
}

TEST_F(ContainerTreeTest, AReplacementTakesThePanesPartAndPlace)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    CDARADockingControlBar* replacement = MakePane(403, CSize(60, 60));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARABarContainerManager* group = Group(first);
    BOOL left = TRUE;
    CDARABarContainer* pair = group->FindContainer(second, left);

    ASSERT_TRUE(second->ReplaceControlBar(replacement, DM_UNKNOWN, TRUE));
    second->ShowWindow(SW_HIDE);
    replacement->ShowWindow(SW_SHOWNOACTIVATE);
    frame->RecalcLayout();
    EXPECT_EQ(pair, group->FindContainer(replacement, left));
    EXPECT_FALSE(left);
    EXPECT_EQ(nullptr, group->FindContainer(second, left));
    EXPECT_EQ(first->GetDefaultSlider(), replacement->GetDefaultSlider());
    EXPECT_EQ(CRect(0, 0, 150, 296), InFrame(first));
    EXPECT_EQ(CRect(0, 300, 150, 400), InFrame(replacement));

    // A bar the group no longer holds has no part to give: its replacement
    // joins the group's list at the end.
    CDARADockingControlBar* late = MakePane(405, CSize(60, 60));
    EXPECT_TRUE(group->ReplaceBar(second, late));
    EXPECT_EQ(late, group->Bars().GetTail());
    EXPECT_EQ(nullptr, group->FindContainer(late, left));

    // Nothing to replace: a pane of no group, or itself.
    CDARADockingControlBar* loose = MakePane(404, CSize(60, 60));
    EXPECT_FALSE(loose->ReplaceControlBar(second, DM_UNKNOWN));
    EXPECT_FALSE(first->ReplaceControlBar(first, DM_UNKNOWN));
    EXPECT_FALSE(first->ReplaceControlBar(nullptr, DM_UNKNOWN));
}

TEST_F(ContainerTreeTest, AGroupDockedBesideAPaneBringsItsTree)
{
    CDARADockingControlBar* pane = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* upper = MakePane(402, CSize(140, 120));
    CDARADockingControlBar* lower = MakePane(403, CSize(140, 100));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(upper, AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_TRUE(lower->DockToWindow(upper, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* leaving = upper->GetDefaultSlider();
    ASSERT_NE(nullptr, leaving);
    ASSERT_NE(pane->GetDefaultSlider(), leaving);

    ASSERT_TRUE(pane->DockContainer(*leaving->GetContainerManager(), CBRS_ALIGN_BOTTOM, DM_UNKNOWN));
    frame->RecalcLayout();
    CDARABarContainerManager* group = Group(pane);
    EXPECT_EQ(3, group->Bars().GetCount());
    EXPECT_EQ(2, group->Sliders().GetCount());
    EXPECT_EQ(3, group->NodeCount());
    EXPECT_EQ(pane->GetDefaultSlider(), upper->GetDefaultSlider());
    EXPECT_EQ(pane->GetDefaultSlider(), lower->GetDefaultSlider());
    // The right side is free again; the pair shares the lower half of the
    // pane's part, the upper pane (74 % of the pair) giving up 74 % of the
    // 200 pixels the pair lost.
    EXPECT_EQ(CRect(154, 0, 600, 400), Manager()->GetInnerRect());
    EXPECT_EQ(CRect(0, 0, 150, 196), InFrame(pane));
    EXPECT_EQ(CRect(0, 200, 150, 348), InFrame(upper));
    EXPECT_EQ(CRect(0, 352, 150, 400), InFrame(lower));

    // A group cannot take itself in, nor dock beside a pane of no group.
    EXPECT_FALSE(pane->DockContainer(*group, CBRS_ALIGN_TOP, DM_UNKNOWN));
    CDARADockingControlBar* loose = MakePane(404, CSize(60, 60));
    EXPECT_FALSE(loose->DockContainer(*group, CBRS_ALIGN_TOP, DM_UNKNOWN));
}

TEST_F(ContainerTreeTest, InAFrameLaidOutRightToLeftAGroupDockedAtASideLiesOnThatSideOnScreen)
{
    const struct {
        const char* name;
        DWORD side;
        bool groupOnTheRight;
    } cases[] = {
        {"right", CBRS_ALIGN_RIGHT, true},
        {"left", CBRS_ALIGN_LEFT, false},
    };
    for (const auto& c : cases) {
        frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        CDARADockingControlBar* pane = MakePane(401, CSize(150, 120));
        CDARADockingControlBar* upper = MakePane(402, CSize(140, 120));
        CDARADockingControlBar* lower = MakePane(403, CSize(140, 100));
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
        Manager()->DockControlBar(upper, AFX_IDW_DOCKBAR_RIGHT);
        ASSERT_TRUE(lower->DockToWindow(upper, CBRS_ALIGN_BOTTOM)) << c.name;
        frame->RecalcLayout();
        CDARASlider* leaving = upper->GetDefaultSlider();
        ASSERT_NE(nullptr, leaving) << c.name;
        ASSERT_TRUE(pane->DockContainer(*leaving->GetContainerManager(), c.side, DM_UNKNOWN)) << c.name;
        frame->RecalcLayout();
        CRect p, u, l;
        pane->GetWindowRect(&p);
        upper->GetWindowRect(&u);
        lower->GetWindowRect(&l);
        // The pair takes half of the pane's 150 pixels, stacked as it was.
        EXPECT_EQ(75, u.Width()) << c.name;
        EXPECT_EQ(u.left, l.left) << c.name;
        EXPECT_LT(u.bottom, l.top) << c.name;
        if (c.groupOnTheRight)
            EXPECT_EQ(p.right + 4, u.left) << c.name;
        else
            EXPECT_EQ(u.right + 4, p.left) << c.name;
        TearDown();
        SetUp();
    }
}

namespace {

SHORT WINAPI CtrlHeld(int key)
{
    return key == VK_CONTROL ? static_cast<SHORT>(0x8000) : 0;
}

SHORT WINAPI NothingHeld(int)
{
    return 0;
}

}  // namespace

TEST_F(ContainerTreeTest, ADraggedPaneFindsWhereItWouldGoInAGroup)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    CDARADockingControlBar* dragged = MakePane(403, CSize(140, 120));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    Manager()->DockControlBar(dragged, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    ASSERT_EQ(CRect(0, 0, 150, 296), InFrame(first));
    ASSERT_EQ(CRect(0, 300, 150, 400), InFrame(second));
    const CDARABarContainerManager* group = Group(first);
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    auto* const savedKeys = CDARAGlobalUtils::s_pfnGetKeyState;

    const struct {
        const char* name;
        CPoint point;
        CDARADockingControlBar* moving;
        bool ctrl;
        CDARADockingControlBar* target;
        BOOL attach;
        CRect rect;  // frame client coordinates; empty for none
    } cases[] = {
        {"right edge of the upper pane", CPoint(145, 150), dragged, false, first, FALSE, CRect(75, 0, 150, 296)},
        {"left edge of the upper pane", CPoint(5, 150), dragged, false, first, FALSE, CRect(0, 0, 75, 296)},
        {"bottom edge of the lower pane", CPoint(75, 395), dragged, false, second, FALSE, CRect(0, 350, 150, 400)},
        {"caption of the upper pane", CPoint(60, 8), dragged, false, first, TRUE, CRect()},
        {"middle of a pane", CPoint(75, 150), dragged, false, nullptr, FALSE, CRect()},
        {"outside the group", CPoint(400, 150), dragged, false, nullptr, FALSE, CRect()},
        {"with Ctrl held", CPoint(145, 150), dragged, true, nullptr, FALSE, CRect()},
        {"onto itself", CPoint(145, 150), first, false, nullptr, FALSE, CRect()},
    };
    for (const auto& c : cases) {
        CDARAGlobalUtils::s_pfnGetKeyState = c.ctrl ? CtrlHeld : NothingHeld;
        CRect rect(1, 1, 2, 2);
        BOOL attach = -1;
        CDARADockingControlBar* target = second;
        utils.GetDockingTarget(group, c.moving, Screen(c.point.x, c.point.y), rect, attach, target);
        EXPECT_EQ(c.target, target) << c.name;
        EXPECT_EQ(c.attach, attach) << c.name;
        CRect expected = c.rect;
        if (!expected.IsRectEmpty())
            expected.OffsetRect(Screen(0, 0));
        EXPECT_EQ(expected, rect) << c.name;
    }
    CDARAGlobalUtils::s_pfnGetKeyState = savedKeys;
}

TEST_F(ContainerTreeTest, SliderIdsComeFromOneCounterAndDoNotRepeatInAGroup)
{
    const int saved = CDARABarContainerManager::s_nNextSliderID;
    CDARABarContainerManager group;
    ASSERT_TRUE(group.Create(frame, nullptr));
    CDARABarContainerManager::s_nNextSliderID = 7;
    const struct {
        const char* name;
        int asked;
        int given;
        int counterAfter;
    } cases[] = {
        {"next from the counter", -1, 7, 8},
        {"a given id moves the counter past it", 20, 20, 21},
        {"a lower given id leaves the counter", 3, 3, 21},
        {"an id the group has takes the counter's next", 3, 21, 22},
    };
    for (const auto& c : cases) {
        CDARASlider* slider = group.CreateSlider(CRect(0, 0, 4, 100), DARA_SS_VERT, c.asked);
        ASSERT_NE(nullptr, slider) << c.name;
        EXPECT_EQ(c.given, slider->m_nSliderID) << c.name;
        EXPECT_EQ(c.given, slider->GetDlgCtrlID()) << c.name;
        EXPECT_EQ(c.counterAfter, CDARABarContainerManager::s_nNextSliderID) << c.name;
        EXPECT_EQ(&group, slider->GetContainerManager()) << c.name;
    }
    EXPECT_EQ(4, group.Sliders().GetCount());
    // A slider going away leaves the group's list.
    group.Sliders().GetHead()->DestroyWindow();
    EXPECT_EQ(3, group.Sliders().GetCount());
    CDARABarContainerManager::s_nNextSliderID = saved;
}

TEST_F(ContainerTreeTest, AFloatedPaneDockedBackTakesItsPartAgain)
{
    const int alive = CDARABarContainer::s_nAlive;
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    CDARADockingControlBar* third = MakePane(403, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(third->DockToWindow(first, CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    const CRect before[] = {InFrame(first), InFrame(second), InFrame(third)};
    ASSERT_EQ(CRect(0, 0, 71, 296), before[0]);
    ASSERT_EQ(CRect(75, 0, 150, 296), before[2]);
    auto order = [](CDARABarContainerManager* group) {
        std::vector<UINT> ids;
        for (POSITION pos = group->Bars().GetHeadPosition(); pos;)
            ids.push_back(static_cast<UINT>(group->Bars().GetNext(pos)->GetDlgCtrlID()));
        return ids;
    };
    const std::vector<UINT> docked = order(Group(first));
    // A pane docked beside another follows it in the group's order.
    ASSERT_EQ((std::vector<UINT>{401, 403, 402}), docked);

    // Floated, the pane leaves its part to its neighbour; the container
    // stays for its return.
    ASSERT_TRUE(first->FloatControlBar(CRect(Screen(250, 100), CSize(120, 120)), DM_UNKNOWN, true));
    frame->RecalcLayout();
    EXPECT_EQ(CRect(0, 0, 150, 296), InFrame(third));
    EXPECT_EQ(before[1], InFrame(second));
    EXPECT_EQ(alive + 3, CDARABarContainer::s_nAlive);

    // Double-clicking its mini frame's caption brings it back where it was.
    CDARAMiniFrameWnd* mini = first->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    frame->RecalcLayout();
    EXPECT_EQ(first->GetDefaultSlider(), second->GetDefaultSlider());
    // Its share comes back in whole percents (47 of 146): one pixel less.
    EXPECT_EQ(CRect(0, 0, 70, 296), InFrame(first));
    EXPECT_EQ(before[1], InFrame(second));
    EXPECT_EQ(CRect(74, 0, 150, 296), InFrame(third));
    EXPECT_EQ(2, Group(first)->Sliders().GetCount());
    // And its place in the group's order: first again.
    EXPECT_EQ(docked, order(Group(first)));
}

TEST_F(ContainerTreeTest, ASidesDefaultSliderTakesItsGroupsInnerEdgeAlongInEitherLayout)
{
    // Dragged either way, in a frame laid out either way, the slider moves
    // by the drag and the group's inner edge with it; its outer edge stays
    // against the frame. Offsets are in the frame's client coordinates.
    const struct {
        const char* name;
        bool mirrored;
        UINT dockBar;
        int drag;
    } cases[] = {
        {"left, +40", false, AFX_IDW_DOCKBAR_LEFT, 40},
        {"left, -30", false, AFX_IDW_DOCKBAR_LEFT, -30},
        {"right, -40", false, AFX_IDW_DOCKBAR_RIGHT, -40},
        {"right, +30", false, AFX_IDW_DOCKBAR_RIGHT, 30},
        {"mirrored left, +40", true, AFX_IDW_DOCKBAR_LEFT, 40},
        {"mirrored left, -30", true, AFX_IDW_DOCKBAR_LEFT, -30},
        {"mirrored right, -40", true, AFX_IDW_DOCKBAR_RIGHT, -40},
        {"mirrored right, +30", true, AFX_IDW_DOCKBAR_RIGHT, 30},
    };
    UINT id = 475;
    for (const auto& c : cases) {
        if (c.mirrored)
            frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        ASSERT_EQ(c.mirrored, (frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0) << c.name;
        CDARADockingControlBar* pane = nullptr;
        CDARASlider* slider = DockAlone(id++, CSize(150, 100), c.dockBar, pane);
        ASSERT_NE(nullptr, slider) << c.name;
        const CRect before = InFrame(pane);
        const CRect sliderBefore = InFrame(slider);
        const bool atClientLeft = before.left == 0;
        ASSERT_TRUE(atClientLeft || before.right == kWidth) << c.name;
        EXPECT_EQ(atClientLeft ? before.right : before.left, atClientLeft ? sliderBefore.left : sliderBefore.right)
            << c.name;
        Drag(slider, CPoint(sliderBefore.CenterPoint().x + c.drag, 200), false);
        const CRect after = InFrame(pane);
        const CRect sliderAfter = InFrame(slider);
        EXPECT_EQ(sliderBefore.left + c.drag, sliderAfter.left) << c.name;
        EXPECT_EQ(before.Width() + (atClientLeft ? c.drag : -c.drag), after.Width()) << c.name;
        if (atClientLeft) {
            EXPECT_EQ(0, after.left) << c.name;
            EXPECT_EQ(after.right, sliderAfter.left) << c.name;
        } else {
            EXPECT_EQ(kWidth, after.right) << c.name;
            EXPECT_EQ(after.left, sliderAfter.right) << c.name;
        }
        // The next case starts from a frame of its own.
        TearDown();
        SetUp();
    }
}

TEST_F(ContainerTreeTest, APaneDockedBackTakesItsRecordedShareOfItsNode)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    const CRect node(0, 0, 150, 400);
    const CRect parts[] = {InFrame(first), InFrame(second)};
    CRect both;
    both.UnionRect(&parts[0], &parts[1]);
    ASSERT_EQ(node, both);
    // The share the record keeps, and the first part it gives of the
    // 150-pixel node (a share of none or all counts as half).
    const struct {
        int percent;
        int width;
    } cases[] = {{30, 45}, {0, 75}, {100, 75}, {60, 90}};
    for (const auto& c : cases) {
        ASSERT_TRUE(first->FloatControlBar(CRect(Screen(250, 100), CSize(120, 120)), DM_UNKNOWN, true));
        frame->RecalcLayout();
        ASSERT_EQ(node, InFrame(second)) << c.percent;
        first->m_recentDockInfo.m_recentSliderInfo.m_nRecentPercent = c.percent;
        CDARAMiniFrameWnd* mini = first->GetParentMiniFrame();
        ASSERT_NE(nullptr, mini);
        // Double-clicked back: the pane takes that share of the node, the
        // slider follows it and the other pane keeps its far edge.
        mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        EXPECT_EQ(CRect(0, 0, c.width, 400), InFrame(first)) << c.percent;
        ASSERT_NE(nullptr, PlainSlider(first)) << c.percent;
        EXPECT_EQ(CRect(c.width, 0, c.width + 4, 400), InFrame(PlainSlider(first))) << c.percent;
        EXPECT_EQ(CRect(c.width + 4, 0, 150, 400), InFrame(second)) << c.percent;
        // The layout keeps the placement.
        frame->RecalcLayout();
        EXPECT_EQ(CRect(0, 0, c.width, 400), InFrame(first)) << c.percent;
        EXPECT_EQ(CRect(c.width + 4, 0, 150, 400), InFrame(second)) << c.percent;
    }
}

TEST_F(ContainerTreeTest, APaneDockedBackToAPartAnotherTookJoinsItAsATab)
{
    CDARADockingControlBar* first = MakePane(401, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(402, CSize(100, 100));
    CDARADockingControlBar* third = MakePane(403, CSize(100, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    BOOL left = FALSE;
    CDARABarContainer* pair = Group(first)->FindContainer(first, left);
    ASSERT_NE(nullptr, pair);
    ASSERT_TRUE(left);

    // Both the first pane and a floating one keep the first part of the
    // pair as their place; the first pane goes back to it.
    ASSERT_TRUE(first->FloatControlBar(CRect(Screen(250, 100), CSize(120, 120)), DM_UNKNOWN, true));
    ASSERT_TRUE(third->FloatControlBar(CRect(Screen(300, 200), CSize(120, 120)), DM_UNKNOWN, true));
    third->m_recentDockInfo.m_recentSliderInfo.Assign(first->m_recentDockInfo.m_recentSliderInfo);
    third->m_recentDockInfo.m_hRecentDefaultSlider = first->m_recentDockInfo.m_hRecentDefaultSlider;
    third->m_recentDockInfo.m_dwRecentAlignmentToFrame = CBRS_ALIGN_LEFT;
    ASSERT_NE(nullptr, first->GetParentMiniFrame());
    first->GetParentMiniFrame()->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    ASSERT_EQ(first, pair->GetLeftBar());

    // The other one, docked back, finds the part taken: it joins the pane
    // there as a tab, and the tab group takes the pane's part and place in
    // the group.
    ASSERT_NE(nullptr, third->GetParentMiniFrame());
    third->GetParentMiniFrame()->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    frame->RecalcLayout();
    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pair->GetLeftBar());
    ASSERT_NE(nullptr, tabbed);
    EXPECT_EQ(2, tabbed->TabCount());
    EXPECT_EQ(tabbed, first->GetParentTabbedBar());
    EXPECT_EQ(tabbed, third->GetParentTabbedBar());
    EXPECT_EQ(second, pair->GetRightBar());
    CDARABarContainerManager* group = Group(second);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(tabbed, group->Bars().GetHead());
    EXPECT_EQ(nullptr, group->Bars().Find(first));
    EXPECT_EQ(nullptr, group->Bars().Find(third));
}

TEST_F(ContainerTreeTest, ASidesDefaultSliderLeavesTheViewFivePixels)
{
    // Dragged far past the view, each side's group stops 5 pixels short of
    // the inner rectangle's far edge (4 of margin, 1 of the limit).
    const struct {
        const char* name;
        UINT dockBar;
        CPoint to;
    } cases[] = {
        {"left", AFX_IDW_DOCKBAR_LEFT, CPoint(kWidth - 1, 200)},
        {"right", AFX_IDW_DOCKBAR_RIGHT, CPoint(1, 200)},
        {"top", AFX_IDW_DOCKBAR_TOP, CPoint(300, kHeight - 1)},
        {"bottom", AFX_IDW_DOCKBAR_BOTTOM, CPoint(300, 1)},
    };
    UINT id = 470;
    for (const auto& c : cases) {
        CDARADockingControlBar* pane = nullptr;
        CDARASlider* slider = DockAlone(id++, CSize(120, 100), c.dockBar, pane);
        ASSERT_NE(nullptr, slider) << c.name;
        CRect inner = Manager()->GetInnerRect();
        Drag(slider, c.to, false);
        const CRect after = InFrame(slider);
        switch (c.dockBar) {
        case AFX_IDW_DOCKBAR_LEFT:
            EXPECT_EQ(inner.right - 5, after.right) << c.name;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            EXPECT_EQ(inner.left + 5, after.left) << c.name;
            break;
        case AFX_IDW_DOCKBAR_TOP:
            EXPECT_EQ(inner.bottom - 5, after.bottom) << c.name;
            break;
        default:
            EXPECT_EQ(inner.top + 5, after.top) << c.name;
            break;
        }
        EXPECT_GT(Manager()->GetInnerRect().Width(), 0) << c.name;
        EXPECT_GT(Manager()->GetInnerRect().Height(), 0) << c.name;
        // The next side starts from a frame of its own.
        TearDown();
        SetUp();
    }
}

TEST_F(ContainerTreeTest, ASidesDefaultSliderLetsTheGroupShrinkToItsMinimumAndAPixel)
{
    // Dragged to the frame edge, a side's group keeps its panes' minimum
    // size and one pixel more, however small that minimum is.
    const struct {
        const char* name;
        UINT dockBar;
        CSize minimum;
        CPoint to;
        int thickness;
    } cases[] = {
        {"left, minimum 1", AFX_IDW_DOCKBAR_LEFT, CSize(1, 1), CPoint(1, 200), 2},
        {"left, minimum 40", AFX_IDW_DOCKBAR_LEFT, CSize(40, 30), CPoint(1, 200), 41},
        {"top, minimum 1", AFX_IDW_DOCKBAR_TOP, CSize(1, 1), CPoint(300, 1), 2},
        {"right, minimum 10", AFX_IDW_DOCKBAR_RIGHT, CSize(10, 10), CPoint(kWidth - 1, 200), 11},
    };
    UINT id = 490;
    for (const auto& c : cases) {
        CDARADockingControlBar* pane = MakePane(id++, CSize(120, 100));
        pane->SetMinSize(c.minimum);
        pane->ShowWindow(SW_SHOWNOACTIVATE);
        Manager()->DockControlBar(pane, c.dockBar);
        frame->RecalcLayout();
        CDARASlider* slider = pane->GetDefaultSlider();
        ASSERT_NE(nullptr, slider) << c.name;
        Drag(slider, c.to, false);
        const CRect after = InFrame(pane);
        EXPECT_EQ(c.thickness, c.dockBar == AFX_IDW_DOCKBAR_TOP ? after.Height() : after.Width()) << c.name;
        TearDown();
        SetUp();
    }
}

TEST_F(ContainerTreeTest, AGroupShowsOrHidesItsCaptionsAndHidesAll)
{
    CDARADockingControlBar* first = MakePane(480, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(481, CSize(100, 100));
    first->ShowWindow(SW_SHOWNOACTIVATE);
    second->ShowWindow(SW_SHOWNOACTIVATE);
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARABarContainerManager* group = Group(first);
    ASSERT_NE(nullptr, group);
    group->ShowCaptions(FALSE);
    EXPECT_EQ(0, first->GetCaptionHeight());
    EXPECT_EQ(0, second->GetCaptionHeight());
    group->ShowCaptions(TRUE);
    EXPECT_GT(first->GetCaptionHeight(), 0);
    group->HideAll();
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_FALSE(second->IsWindowVisible());
    ASSERT_NE(nullptr, PlainSlider(first));
    EXPECT_FALSE(PlainSlider(first)->IsWindowVisible());
}

TEST_F(ContainerTreeTest, ValidatingDropsPanesWhoseWindowsAreGone)
{
    CDARADockingControlBar* first = MakePane(482, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(483, CSize(100, 100));
    first->ShowWindow(SW_SHOWNOACTIVATE);
    second->ShowWindow(SW_SHOWNOACTIVATE);
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    CDARABarContainerManager* group = Group(first);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(2, group->Bars().GetCount());
    EXPECT_TRUE(group->KeepIfAlive(second));
    // The window goes but the object stays (the test owns it).
    Manager()->RemoveControlBar(second, FALSE, FALSE, FALSE, nullptr);
    ::DestroyWindow(second->Detach());
    group->ValidateBars();
    EXPECT_EQ(1, group->Bars().GetCount());
    EXPECT_EQ(first, group->FirstBar());
    BOOL left = TRUE;
    EXPECT_EQ(nullptr, group->FindContainer(second, left));
}

TEST_F(ContainerTreeTest, ASideGroupMergesAFloatingGroupWholeWhileItIsEmpty)
{
    CDARADockingControlBar* first = nullptr;
    CDARADockingControlBar* second = nullptr;
    CDARAMultiMiniFrameWnd* mini = FloatingGroupPair(first, second);
    ASSERT_NE(nullptr, mini);
    CDARABarContainerManager& floatingGroup = mini->GetContainerManager();
    ASSERT_EQ(2, floatingGroup.Bars().GetCount());

    // A group holding a pane takes no other group whole.
    CDARADockingControlBar* docked = MakePane(610, CSize(120, 200));
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(Group(docked)->MergeManager(floatingGroup, FALSE));
    EXPECT_EQ(2, floatingGroup.Bars().GetCount());

    // An empty default slider's group on the right takes it: both panes,
    // their slider and tree, registered with the dock manager and showing
    // their captions.
    CDARASlider* slider = first->CreateDefaultSlider(CBRS_ALIGN_RIGHT, frame);
    ASSERT_NE(nullptr, slider);
    CDARABarContainerManager* side = slider->GetContainerManager();
    ASSERT_NE(nullptr, side);
    ASSERT_TRUE(side->IsEmpty());
    ASSERT_TRUE(side->MergeManager(floatingGroup, FALSE));
    EXPECT_TRUE(floatingGroup.IsEmpty());
    EXPECT_EQ(2, side->Bars().GetCount());
    EXPECT_EQ(1, side->Sliders().GetCount());
    for (CDARADockingControlBar* pane : {first, second}) {
        EXPECT_EQ(slider, pane->GetDefaultSlider());
        EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), pane->GetCurrentAlignment());
        EXPECT_EQ(frame, pane->GetParent());
        EXPECT_NE(nullptr, Manager()->GetBarList().Find(pane));
        EXPECT_GT(pane->m_cyGripper, 0);
    }
    BOOL left = FALSE;
    EXPECT_NE(nullptr, side->FindContainer(first, left));
    EXPECT_NE(nullptr, side->FindContainer(second, left));
    // Laid out, the pair stands along the frame's right edge.
    slider->SetGroupThickness(200);
    Manager()->AddControlBar(slider, TRUE);
    slider->UpdateVisibility();
    frame->RecalcLayout();
    EXPECT_EQ(kWidth, InFrame(second).right);
    EXPECT_LT(InFrame(first).right, InFrame(second).left);
    EXPECT_EQ(InFrame(first).top, InFrame(second).top);
}

namespace {

// A look noting what reaches its slider hooks.
class SliderHookLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(SliderHookLook)
public:
    struct Call {
        CDARASlider* slider;
        CRect rect;
        BOOL flag;
    };
    void OnDrawSlider(CDC* pDC, CDARASlider* pSlider, CRect rect, BOOL bAutoHideMode) override
    {
        s_slider.push_back({pSlider, rect, bAutoHideMode});
        CDARAVisualManager::OnDrawSlider(pDC, pSlider, rect, bAutoHideMode);
    }
    void OnDrawDockingSlider(CDC* pDC, CDARASlider* pSlider, CRect rect, BOOL bSeparator) override
    {
        s_docking.push_back({pSlider, rect, bSeparator});
        CDARAVisualManager::OnDrawDockingSlider(pDC, pSlider, rect, bSeparator);
    }
    static std::vector<Call> s_slider;
    static std::vector<Call> s_docking;
};
IMPLEMENT_DYNCREATE(SliderHookLook, CDARAVisualManager)
std::vector<SliderHookLook::Call> SliderHookLook::s_slider;
std::vector<SliderHookLook::Call> SliderHookLook::s_docking;

}  // namespace

TEST_F(ContainerTreeTest, ASliderPaintsThroughTheLooksSliderHook)
{
    CDARADockingControlBar* first = MakePane(495, CSize(150, 120));
    CDARADockingControlBar* below = MakePane(496, CSize(150, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(below->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* slider = PlainSlider(first);
    ASSERT_NE(nullptr, slider);
    ASSERT_TRUE(slider->IsWindowVisible());
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(SliderHookLook));
    struct Restore {
        CDARASlider* slider;
        ~Restore()
        {
            slider->m_bAutoHideMode = FALSE;
            CDARAVisualManager::ChangeVisualManager(nullptr);
        }
    } restore{slider};
    for (BOOL autoHide : {FALSE, TRUE}) {
        SliderHookLook::s_slider.clear();
        SliderHookLook::s_docking.clear();
        slider->m_bAutoHideMode = autoHide;
        slider->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect client;
        slider->GetClientRect(&client);
        // The slider's own hook, with its client rectangle and its
        // auto-hide flag; by default that draws the docking slider with
        // the flag as its separator line.
        ASSERT_EQ(1u, SliderHookLook::s_slider.size()) << autoHide;
        EXPECT_EQ(slider, SliderHookLook::s_slider[0].slider);
        EXPECT_EQ(client, SliderHookLook::s_slider[0].rect);
        EXPECT_EQ(autoHide, SliderHookLook::s_slider[0].flag);
        ASSERT_EQ(1u, SliderHookLook::s_docking.size()) << autoHide;
        EXPECT_EQ(slider, SliderHookLook::s_docking[0].slider);
        EXPECT_EQ(autoHide, SliderHookLook::s_docking[0].flag);
    }
}

TEST_F(ContainerTreeTest, ASliderShowsTheSplitCursorOfItsDirection)
{
    CDARADockingControlBar* first = MakePane(491, CSize(150, 120));
    CDARADockingControlBar* below = MakePane(492, CSize(150, 100));
    CDARADockingControlBar* beside = MakePane(493, CSize(60, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(below->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(beside->DockToWindow(first, CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    BOOL left = TRUE;
    CDARASlider* horizontal = Group(first)->FindContainer(below, left)->GetSlider();
    CDARASlider* vertical = Group(first)->FindContainer(beside, left)->GetSlider();
    ASSERT_NE(nullptr, horizontal);
    ASSERT_NE(nullptr, vertical);
    ASSERT_TRUE(horizontal->IsHorizontal());
    ASSERT_FALSE(vertical->IsHorizontal());
    const HCURSOR upDown = AfxLoadFrameworkCursor(AFX_IDC_VSPLITBAR);
    const HCURSOR leftRight = AfxLoadFrameworkCursor(AFX_IDC_HSPLITBAR);
    ASSERT_NE(nullptr, upDown);
    ASSERT_NE(upDown, leftRight);
    const struct {
        const char* name;
        CDARASlider* slider;
        HCURSOR expected;
    } cases[] = {{"horizontal", horizontal, upDown}, {"vertical", vertical, leftRight}};
    for (const auto& c : cases) {
        ::SetCursor(nullptr);
        EXPECT_TRUE(c.slider->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(c.slider->GetSafeHwnd()),
                                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
            << c.name;
        EXPECT_EQ(c.expected, ::GetCursor()) << c.name;
    }
}

TEST_F(ContainerTreeTest, AGroupGoesFirstAtTheOuterEdgeOnlyWhenOneOfItsBarsWould)
{
    const struct {
        const char* name;
        DWORD style;
        BOOL expected;
    } cases[] = {{"floating bars", DARA_CBRS_FULL, TRUE}, {"fixed bars", DARA_CBRS_RESIZE, FALSE}};
    UINT id = 495;
    for (const auto& c : cases) {
        CDARADockingControlBar* pane = MakePane(id++, CSize(120, 100), c.style);
        ASSERT_NE(nullptr, pane) << c.name;
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
        CDARASlider* slider = pane->GetDefaultSlider();
        ASSERT_NE(nullptr, slider) << c.name;
        EXPECT_EQ(c.expected, slider->IsOuterEdgeOrdered()) << c.name;
    }
}

namespace {

// first on the left of the group, second above third on its right: a pair
// holding the first pane and a nested pair.
class NestedGroupTest : public ContainerTreeTest {
protected:
    void SetUp() override
    {
        ContainerTreeTest::SetUp();
        g = {MakePane(401, CSize(200, 120)), MakePane(402, CSize(100, 100)), MakePane(403, CSize(100, 100))};
        Manager()->DockControlBar(g.first, AFX_IDW_DOCKBAR_LEFT);
        ASSERT_TRUE(g.second->DockToWindow(g.first, CBRS_ALIGN_RIGHT));
        ASSERT_TRUE(g.third->DockToWindow(g.second, CBRS_ALIGN_BOTTOM));
        frame->RecalcLayout();
        group = Group(g.first);
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(3, group->NodeCount());
    }
    struct {
        CDARADockingControlBar* first = nullptr;
        CDARADockingControlBar* second = nullptr;
        CDARADockingControlBar* third = nullptr;
    } g;
    CDARABarContainerManager* group = nullptr;
};

}  // namespace

TEST_F(NestedGroupTest, ANestedPairEmptiedWhileRecordsHoldItGivesItsSpaceBackAndIsNotSaved)
{
    const CRect whole = [&] {
        CRect r;
        group->GroupRect(r);
        return r;
    }();
    BOOL left = FALSE;
    CDARABarContainer* nested = group->FindContainer(g.second, left);
    ASSERT_NE(nullptr, nested);

    // Both panes of the nested pair record their place and leave: the pair
    // stays for their return, empty, and the first pane takes the group.
    for (CDARADockingControlBar* pane : {g.second, g.third}) {
        pane->GetDefaultSlider()->RecordBarPlace(pane, pane);
        pane->UndockControlBar(FALSE);
    }
    EXPECT_TRUE(group->Contains(nested));
    EXPECT_TRUE(nested->IsEmpty());
    EXPECT_EQ(whole, InFrame(g.first));
    frame->RecalcLayout();
    EXPECT_EQ(whole, InFrame(g.first));

    // Saved, the group is the first pane alone: the root holding it, no
    // slider toward nothing, no empty node; then the one pane's id.
    const std::vector<BYTE> saved = docktest::ArchiveBytes([this](CArchive& ar) { group->Serialize(ar); });
    const std::vector<BYTE> expected = docktest::ArchiveBytes([](CArchive& ar) {
        for (int value : {401, 0, 0, 0, 0, 1, 401})
            ar << value;
    });
    EXPECT_EQ(expected, saved);
    EXPECT_TRUE(group->Contains(nested));

    // Both records released, the pair and the pair above it leave the tree.
    const int alive = CDARABarContainer::s_nAlive;
    g.second->m_recentDockInfo.m_recentSliderInfo.ReleaseContainers();
    EXPECT_TRUE(group->Contains(nested));
    g.third->m_recentDockInfo.m_recentSliderInfo.ReleaseContainers();
    EXPECT_EQ(1, group->NodeCount());
    EXPECT_EQ(alive - 2, CDARABarContainer::s_nAlive);
    EXPECT_EQ(0, group->Sliders().GetCount());
    EXPECT_EQ(0, CDARABarContainer::ReleasedCount());
}

TEST_F(NestedGroupTest, NodesReleasedDuringAWalkAreFreedWhenItEnds)
{
    BOOL left = FALSE;
    CDARABarContainer* nested = group->FindContainer(g.third, left);
    CDARABarContainer* above = nested ? nested->GetParentContainer() : nullptr;
    ASSERT_NE(nullptr, above);
    const int alive = CDARABarContainer::s_nAlive;
    {
        // Inside a walk the emptied nodes leave the tree but stay readable:
        // the walk may still stand in them.
        CDARABarContainer::ReleaseAfterWalk walk;
        ASSERT_TRUE(group->RemoveBar(g.second));
        ASSERT_TRUE(group->RemoveBar(g.third));
        EXPECT_FALSE(group->Contains(nested));
        EXPECT_FALSE(group->Contains(above));
        EXPECT_TRUE(nested->IsBeingDestroyed());
        EXPECT_TRUE(above->IsBeingDestroyed());
        EXPECT_EQ(nullptr, nested->GetParentContainer());
        EXPECT_EQ(alive, CDARABarContainer::s_nAlive);
        EXPECT_EQ(2, CDARABarContainer::ReleasedCount());
    }
    EXPECT_EQ(alive - 2, CDARABarContainer::s_nAlive);
    EXPECT_EQ(0, CDARABarContainer::ReleasedCount());
    EXPECT_EQ(1, group->NodeCount());
    EXPECT_EQ(g.first, group->GetRoot()->GetLeftBar());
}

TEST_F(NestedGroupTest, APaneBackInAnEmptiedPairTakesItsSpaceFromTheNeighbour)
{
    CRect whole;
    group->GroupRect(whole);
    const CRect before[] = {InFrame(g.first), InFrame(g.second)};
    BOOL left = FALSE;
    CDARABarContainer* nested = group->FindContainer(g.second, left);
    ASSERT_NE(nullptr, nested);
    CDARABarContainer* above = nested->GetParentContainer();
    ASSERT_NE(nullptr, above);
    ASSERT_NE(nullptr, above->GetSlider());
    const CRect sliderBefore = InFrame(above->GetSlider());
    for (CDARADockingControlBar* pane : {g.second, g.third}) {
        pane->GetDefaultSlider()->RecordBarPlace(pane, pane);
        pane->UndockControlBar(FALSE);
    }
    ASSERT_TRUE(nested->IsEmpty());
    ASSERT_EQ(whole, InFrame(g.first));

    // Back in its emptied pair: it takes its recorded width at the group's
    // far edge, the slider above stands before it, and the first pane
    // gives up that width and the slider's.
    CDARASlider* slider = g.first->GetDefaultSlider();
    EXPECT_EQ(g.second, slider->AddBarAtRecentPlace(g.second));
    EXPECT_EQ(nested, group->FindContainer(g.second, left));
    EXPECT_TRUE(left);
    EXPECT_TRUE(group->Bars().Find(g.second) != nullptr);
    EXPECT_EQ(CRect(before[1].left, whole.top, whole.right, whole.bottom), InFrame(g.second));
    EXPECT_EQ(sliderBefore, InFrame(above->GetSlider()));
    EXPECT_EQ(before[0], InFrame(g.first));

    // Shown, the group lays out as it was, the pane alone in its part.
    g.second->ShowWindow(SW_SHOWNOACTIVATE);
    frame->RecalcLayout();
    EXPECT_TRUE(above->GetSlider()->IsWindowVisible());
    EXPECT_EQ(before[0], InFrame(g.first));
    EXPECT_EQ(CRect(before[1].left, whole.top, whole.right, whole.bottom), InFrame(g.second));
}
