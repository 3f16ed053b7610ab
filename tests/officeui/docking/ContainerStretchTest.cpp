// A docked pair of panes changing shape without a new layout: stretched at
// either edge along or across its parts (through the node or through the
// group), a part's inner edge moved, the pair moved to a new origin, a
// floating group's tree docked beside a pane, and the caption of a group
// frame showing one pane standing for that pane's caption.
#include "DockingFixture.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "classlib/AfxRes.h"

#include <gtest/gtest.h>

namespace {

class ContainerStretchTest : public docktest::DockingFrameTest {
protected:
    // "first" (401) and "second" (402) side by side at the frame's left:
    // first (0, 0, 71, 400), a slider 71..75, second (75, 0, 150, 400);
    // their minimum sizes 30 x 50 and 20 x 50.
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        first = MakePane(401, CSize(150, 120));
        second = MakePane(402, CSize(100, 100));
        first->SetMinSize(CSize(30, 50));
        second->SetMinSize(CSize(20, 50));
        Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
        ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_RIGHT));
        frame->RecalcLayout();
        BOOL left = FALSE;
        pair = Group()->FindContainer(first, left);
        ASSERT_NE(nullptr, pair);
        ASSERT_EQ(second, pair->GetRightBar());
        ASSERT_EQ(CRect(0, 0, 71, 400), InFrame(first));
        ASSERT_EQ(CRect(75, 0, 150, 400), InFrame(second));
    }
    CDARABarContainerManager* Group() const { return first->GetDefaultSlider()->GetContainerManager(); }
    CDARASlider* Slider() const { return pair->GetSlider(); }
    // The three rectangles back where the set-up put them.
    void Restore()
    {
        const CRect rects[] = {CRect(0, 0, 71, 400), CRect(71, 0, 75, 400), CRect(75, 0, 150, 400)};
        CWnd* windows[] = {first, Slider(), second};
        for (int i = 0; i < 3; ++i)
            windows[i]->SetWindowPos(nullptr, rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    CDARADockingControlBar* first = nullptr;
    CDARADockingControlBar* second = nullptr;
    CDARABarContainer* pair = nullptr;
};

}  // namespace

TEST_F(ContainerStretchTest, AStretchedPairChangesThePartAtItsEdgeAndKeepsItsSliderBetweenThem)
{
    enum Through { NODE, NODE_SLIDER_STAYS, GROUP };
    const struct {
        const char* name;
        Through through;
        int offset;
        BOOL horizontal, farEdge;  // for the group: a kind of 1 or 3, and bGrow
        int applied;
        CRect first, slider, second;
    } cases[] = {
        {"far edge out", NODE, 40, TRUE, TRUE, 40, CRect(0, 0, 71, 400), CRect(71, 0, 75, 400),
         CRect(75, 0, 190, 400)},
        {"far edge in", NODE, -40, TRUE, TRUE, -40, CRect(0, 0, 71, 400), CRect(71, 0, 75, 400),
         CRect(75, 0, 110, 400)},
        // The second pane gives 55 pixels down to its minimum; the other 25
        // move the slider and the first pane's edge with it.
        {"far edge in past the edge pane's minimum", NODE, -80, TRUE, TRUE, -80, CRect(0, 0, 46, 400),
         CRect(46, 0, 50, 400), CRect(50, 0, 70, 400)},
        // No more than both minimums and the slider leave: 150 - 54.
        {"far edge in past the pair's minimum", NODE, -200, TRUE, TRUE, -96, CRect(0, 0, 30, 400),
         CRect(30, 0, 34, 400), CRect(34, 0, 54, 400)},
        {"near edge in", NODE, 40, TRUE, FALSE, 40, CRect(40, 0, 71, 400), CRect(71, 0, 75, 400),
         CRect(75, 0, 150, 400)},
        {"near edge in past the edge pane's minimum", NODE, 60, TRUE, FALSE, 60, CRect(60, 0, 90, 400),
         CRect(90, 0, 94, 400), CRect(94, 0, 150, 400)},
        // Without its slider moving, the pair goes no further than its edge
        // pane can.
        {"far edge in, slider staying", NODE_SLIDER_STAYS, -80, TRUE, TRUE, -55, CRect(0, 0, 71, 400),
         CRect(71, 0, 75, 400), CRect(75, 0, 95, 400)},
        // Across the parts both stretch, and the slider with them.
        {"bottom edge up", NODE, -100, FALSE, TRUE, -100, CRect(0, 0, 71, 300), CRect(71, 0, 75, 300),
         CRect(75, 0, 150, 300)},
        {"top edge down past the minimum height", NODE, 380, FALSE, FALSE, 350, CRect(0, 350, 71, 400),
         CRect(71, 350, 75, 400), CRect(75, 350, 150, 400)},
        // The group stretches its tree at the far edge: across the side for
        // kind 1, along it for kind 3; by less the offset unless growing.
        {"group of kind 1 grows", GROUP, 40, TRUE, TRUE, 40, CRect(0, 0, 71, 400), CRect(71, 0, 75, 400),
         CRect(75, 0, 190, 400)},
        {"group of kind 1 shrinks", GROUP, 80, TRUE, FALSE, -80, CRect(0, 0, 46, 400), CRect(46, 0, 50, 400),
         CRect(50, 0, 70, 400)},
        {"group of kind 3 shrinks", GROUP, 100, FALSE, FALSE, -100, CRect(0, 0, 71, 300), CRect(71, 0, 75, 300),
         CRect(75, 0, 150, 300)},
    };
    for (const auto& c : cases) {
        Restore();
        HDWP hdwp = ::BeginDeferWindowPos(10);
        const int applied = c.through == GROUP
                                ? Group()->StretchBy(c.horizontal ? 1 : 3, c.farEdge, c.offset, hdwp)
                                : pair->Stretch(c.offset, c.horizontal, c.farEdge, c.through == NODE, hdwp);
        ASSERT_NE(nullptr, hdwp) << c.name;
        ::EndDeferWindowPos(hdwp);
        EXPECT_EQ(c.applied, applied) << c.name;
        EXPECT_EQ(c.first, InFrame(first)) << c.name;
        EXPECT_EQ(c.slider, InFrame(Slider())) << c.name;
        EXPECT_EQ(c.second, InFrame(second)) << c.name;
    }
    // Kind 2 stretches across the side too.
    Restore();
    HDWP hdwp = ::BeginDeferWindowPos(10);
    EXPECT_EQ(40, Group()->StretchBy(2, TRUE, 40, hdwp));
    ::EndDeferWindowPos(hdwp);
    EXPECT_EQ(CRect(75, 0, 190, 400), InFrame(second));
}

TEST_F(ContainerStretchTest, APartsInnerEdgeMovesNoFurtherThanItsMinimum)
{
    const struct {
        const char* name;
        int offset;
        BOOL left;
        CRect first, second;
    } cases[] = {
        {"first part wider", 20, TRUE, CRect(0, 0, 91, 400), CRect(75, 0, 150, 400)},
        {"first part down to its minimum", -100, TRUE, CRect(0, 0, 30, 400), CRect(75, 0, 150, 400)},
        {"second part narrower", 30, FALSE, CRect(0, 0, 71, 400), CRect(105, 0, 150, 400)},
        {"second part down to its minimum", 100, FALSE, CRect(0, 0, 71, 400), CRect(130, 0, 150, 400)},
    };
    for (const auto& c : cases) {
        Restore();
        HDWP hdwp = nullptr;
        pair->MovePart(c.offset, c.left, hdwp);
        EXPECT_EQ(c.first, InFrame(first)) << c.name;
        EXPECT_EQ(c.second, InFrame(second)) << c.name;
        // The slider is not the part's to move.
        EXPECT_EQ(CRect(71, 0, 75, 400), InFrame(Slider())) << c.name;
    }
}

TEST_F(ContainerStretchTest, APairMovedToAnOriginKeepsItsSizesInOrder)
{
    pair->MoveTo(30, 20);
    EXPECT_EQ(CRect(30, 20, 101, 420), InFrame(first));
    EXPECT_EQ(CRect(101, 20, 105, 420), InFrame(Slider()));
    EXPECT_EQ(CRect(105, 20, 180, 420), InFrame(second));
}

TEST_F(ContainerStretchTest, AGroupsTreeDockedBesideAPaneTakesHalfItsPartBeyondANewSlider)
{
    // A floating group of two panes, 120 x 250 in all, docked beside the
    // second pane (75 x 400): the tree takes half of the pane's part, laid
    // out from that half's corner, the pane keeps the rest and a new slider
    // lies between them, above both.
    const struct {
        const char* name;
        DWORD side;
        CRect pane, slider, tree;
    } cases[] = {
        {"right", CBRS_ALIGN_RIGHT, CRect(75, 0, 109, 400), CRect(109, 0, 113, 400), CRect(113, 0, 150, 400)},
        {"left", CBRS_ALIGN_LEFT, CRect(116, 0, 150, 400), CRect(112, 0, 116, 400), CRect(75, 0, 112, 400)},
        {"bottom", CBRS_ALIGN_BOTTOM, CRect(75, 0, 150, 196), CRect(75, 196, 150, 200), CRect(75, 200, 150, 400)},
        {"top", CBRS_ALIGN_TOP, CRect(75, 204, 150, 400), CRect(75, 200, 150, 204), CRect(75, 0, 150, 200)},
    };
    for (const auto& c : cases) {
        CDARADockingControlBar* upper = FloatingGroupPane(701, CSize(120, 250), CPoint(300, 20), L"upper");
        ASSERT_NE(nullptr, upper) << c.name;
        auto* mini = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, upper->GetParentMiniFrame(TRUE));
        ASSERT_NE(nullptr, mini) << c.name;
        CDARADockingControlBar* lower = FloatingGroupPane(702, CSize(120, 120), CPoint(450, 300), L"lower");
        ASSERT_NE(nullptr, lower) << c.name;
        CRect window;
        upper->GetWindowRect(&window);
        docktest::SetCursor(window.CenterPoint().x, window.bottom - 5);
        ASSERT_EQ(0, mini->DockBar(lower)) << c.name;
        CDARABarContainerManager& other = mini->GetContainerManager();
        ASSERT_EQ(2, other.Bars().GetCount()) << c.name;
        CRect group;
        other.GroupRect(group);
        ASSERT_GE(group.Height(), 200) << c.name;

        ASSERT_TRUE(first->GetDefaultSlider()->MergeManagerBeside(second, &other, c.side)) << c.name;
        EXPECT_TRUE(other.IsEmpty()) << c.name;
        BOOL left = FALSE;
        CDARABarContainer* node = Group()->FindContainer(second, left);
        ASSERT_NE(nullptr, node) << c.name;
        CDARASlider* slider = node->GetSlider();
        ASSERT_NE(nullptr, slider) << c.name;
        EXPECT_EQ(c.pane, InFrame(second)) << c.name;
        EXPECT_EQ(c.slider, InFrame(slider)) << c.name;
        // The two panes and their own slider fill the tree's place.
        CDARABarContainer* tree = left ? node->GetRightChild() : node->GetLeftChild();
        ASSERT_NE(nullptr, tree) << c.name;
        CRect placed;
        tree->BoundingRect(placed);
        EXPECT_EQ(c.tree, placed) << c.name;
        EXPECT_EQ(frame, upper->GetParent()) << c.name;
        EXPECT_EQ(frame, lower->GetParent()) << c.name;
        // The new slider is the topmost of the frame's children.
        EXPECT_EQ(slider->GetSafeHwnd(), ::GetWindow(frame->GetSafeHwnd(), GW_CHILD)) << c.name;
        // The next side starts from the pair alone again.
        TearDown();
        SetUp();
    }
}

TEST_F(ContainerStretchTest, AOnePaneGroupFramesCaptionIsItsAttachArea)
{
    CDARADockingControlBar* lone = FloatingGroupPane(720, CSize(160, 120), CPoint(300, 60), L"lone");
    ASSERT_NE(nullptr, lone);
    auto* mini = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, lone->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, mini);
    CRect caption, window;
    mini->GetCaptionRect(caption);
    mini->GetWindowRect(&window);
    caption.OffsetRect(window.TopLeft());
    const CDARABarContainerManager& group = mini->GetContainerManager();
    const struct {
        const char* name;
        CPoint point;
        CDARADockingControlBar* expected;
    } cases[] = {
        {"on the caption", caption.CenterPoint(), lone},
        {"at the caption's first pixel", caption.TopLeft(), lone},
        {"just below the caption", CPoint(caption.CenterPoint().x, caption.bottom), nullptr},
        {"inside the pane", window.CenterPoint(), nullptr},
        {"left of the frame", CPoint(window.left - 2, caption.CenterPoint().y), nullptr},
    };
    for (const auto& c : cases) {
        CDARADockingControlBar* bar = second;
        EXPECT_EQ(c.expected != nullptr, group.IsOverAttachArea(c.point, bar)) << c.name;
        EXPECT_EQ(c.expected, bar) << c.name;
    }
    // A docked group has no such caption.
    CDARADockingControlBar* bar = second;
    EXPECT_FALSE(Group()->IsOverAttachArea(Screen(40, 5), bar));
    EXPECT_EQ(nullptr, bar);
}

TEST_F(ContainerStretchTest, AGroupsOwnSliderStopsAtItsPanesMinimumWidths)
{
    // The pair needs 30 + 4 + 20 pixels; dragged far toward the frame's
    // edge, the group's slider stops with one pixel more.
    CDARASlider* group = first->GetDefaultSlider();
    const CPoint from = Screen(InFrame(group).CenterPoint().x, 200);
    docktest::SetCursor(from.x, from.y);
    group->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    ASSERT_TRUE(group->IsTracking());
    const CPoint to = Screen(1, 200);
    docktest::SetCursor(to.x, to.y);
    group->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 1));
    group->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    ASSERT_FALSE(group->IsTracking());
    frame->RecalcLayout();
    EXPECT_EQ(CRect(55, 0, 59, 400), InFrame(group));
    // The group's panes share what is left by their shares of the group as
    // it was laid out; only the minimum-size switch holds them at their
    // minimums.
    EXPECT_EQ(27, InFrame(first).Width());
    EXPECT_EQ(24, InFrame(second).Width());
    EXPECT_EQ(55, InFrame(second).right);
    CDARADockingControlBar::s_bMinSizeMode = TRUE;
    frame->RecalcLayout();
    CDARADockingControlBar::s_bMinSizeMode = FALSE;
    EXPECT_EQ(30, InFrame(first).Width());
    EXPECT_EQ(21, InFrame(second).Width());
    EXPECT_EQ(55, InFrame(second).right);
}
