// Panes that float in groups: a group frame takes a pane dropped at the
// edge of one of its panes, splits with a slider at fixed sizes, shows a
// title only while one pane shows, hides with its last visible pane, merges
// with another group frame dragged onto it (or dropped on a marker over
// one of its panes), docks whole to a frame edge and
// back to the panes' own places, and empties itself away.
#include "DockingFixture.h"

#include "UiHarness.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARARecentDockInfo.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"

#include <gtest/gtest.h>

namespace {

// Pane places are compared relative to the parent's client area, so the expected rectangles do not
// depend on where the frame stands on the screen. Drop points are the opposite: they are in screen
// coordinates, because they are handed to the cursor.
class MultiMiniFrameTest : public docktest::DockingFrameTest {
protected:
    // The docking mode is a static setting of the manager and so outlives a test. The tests that
    // switch to DT_SMART leave it set, and it is put back here before the base class takes the
    // windows down.
    void TearDown() override
    {
        CDARADockManager::SetDockingMode(DT_STANDARD);
        docktest::DockingFrameTest::TearDown();
    }
    // The result is null in two cases: the pane has no mini frame, as when it is docked, or its
    // frame is of another class. A null answer alone therefore does not prove that a pane is
    // docked, and tests that need this also look at its default slider.
    static CDARAMultiMiniFrameWnd* GroupOf(CDARABaseControlBar* bar)
    {
        return DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, bar->GetParentMiniFrame(TRUE));
    }
    static CRect InParent(CWnd* wnd)
    {
        CRect rect;
        CDARABarContainer::WindowRectInParent(wnd, rect);
        return rect;
    }
    static CRect ClientOf(CWnd* wnd)
    {
        CRect rect;
        wnd->GetClientRect(&rect);
        return rect;
    }
    // A point at the inner edge of a pane's side, in screen coordinates.
    static CPoint AtEdge(CWnd* pane, DWORD side)
    {
        // Five pixels in keeps the point inside the window yet close enough to count as that side.
        // On the other axis the point is halfway along, so the neighbouring sides are not in
        // reach. A bottom edge, or any value not listed, takes the default branch.
        CRect r;
        pane->GetWindowRect(&r);
        switch (side) {
        case CBRS_ALIGN_LEFT:
            return CPoint(r.left + 5, r.CenterPoint().y);
        case CBRS_ALIGN_RIGHT:
            return CPoint(r.right - 5, r.CenterPoint().y);
        case CBRS_ALIGN_TOP:
            return CPoint(r.CenterPoint().x, r.top + 5);
        default:
            return CPoint(r.CenterPoint().x, r.bottom - 5);
        }
    }
    // Drags a frame by its caption, in outline mode, and drops it at the
    // screen point.
    void DragFrameTo(CDARAMiniFrameWnd* mini, CPoint to)
    {
        GrabCaption(mini);
        // A failed assertion here returns from this helper only, and the calling test runs on.
        // Callers therefore check the result of the drop themselves.
        ASSERT_TRUE(mini->IsMoving());
        // Two moves are made: one 30 pixels short of the target and one on it. The real cursor is
        // moved along with the message, and the client point is worked out anew for each step, as
        // it is relative to the frame's position at that moment.
        for (const CPoint step : {CPoint(to.x - 30, to.y), to}) {
            docktest::SetCursor(step.x, step.y);
            CPoint local = step;
            mini->ScreenToClient(&local);
            mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(local.x, local.y));
        }
        // The messages are sent, not posted, so the drop has been handled when this returns. What
        // the drop leaves for later, such as the end of an emptied frame, still needs the message
        // loop to run.
        mini->SendMessage(WM_LBUTTONUP, 0, 0);
    }
};

// Starts each test with one group frame of 300 x 200 client pixels: first (id 601) at 0 to 196, a
// slider at 196 to 200 and second (id 602) at 200 to 300. The expected rectangles below are worked
// out from these numbers.
class GroupOfTwoTest : public docktest::WithFloatingGroup<MultiMiniFrameTest> {
protected:
    // A third pane dropped at the bottom edge of the second: the group is
    // first | (second above third).
    CDARADockingControlBar* ThirdBelowSecond()
    {
        CDARADockingControlBar* third = FloatingGroupPane(603, CSize(100, 80), CPoint(400, 50), L"third");
        // The helper returns a value, so the ASSERT macros, which return nothing, cannot be used
        // in it. It records failures with EXPECT, and a caller that depends on the layout should
        // check HasFailure() as well as the pointer.
        EXPECT_NE(nullptr, third);
        if (!third)
            return nullptr;
        const CPoint below = AtEdge(second, CBRS_ALIGN_BOTTOM);
        docktest::SetCursor(below.x, below.y);
        // DockBar takes no point and goes by the cursor, so the cursor must be placed first. It
        // returns 0 when it took the pane and 1 when it refused.
        EXPECT_EQ(0, group->DockBar(third));
        return third;
    }
};

}  // namespace

TEST_F(MultiMiniFrameTest, APaneDroppedAtAnEdgeSplitsThePaneItLandsOn)
{
    struct Case {
        DWORD side;
        CRect first, slider, second;
    };
    // The newcomer takes its own extent (at most half) from the target's
    // side of the 300 x 200 client; a 4-pixel slider parts them.
    const Case cases[] = {
        {CBRS_ALIGN_RIGHT, CRect(0, 0, 196, 200), CRect(196, 0, 200, 200), CRect(200, 0, 300, 200)},
        {CBRS_ALIGN_LEFT, CRect(104, 0, 300, 200), CRect(100, 0, 104, 200), CRect(0, 0, 100, 200)},
        {CBRS_ALIGN_TOP, CRect(0, 104, 300, 200), CRect(0, 100, 300, 104), CRect(0, 0, 300, 100)},
        {CBRS_ALIGN_BOTTOM, CRect(0, 0, 300, 96), CRect(0, 96, 300, 100), CRect(0, 100, 300, 200)},
    };
    // Two new ids are used for each case, 610 to 617 over the four, so a lookup by id cannot find
    // a pane of an earlier case.
    UINT id = 610;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        CDARADockingControlBar* first = FloatingGroupPane(id++, CSize(300, 200), CPoint(50, 50));
        CDARADockingControlBar* second = FloatingGroupPane(id++, CSize(100, 120), CPoint(400, 250));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        CDARAMultiMiniFrameWnd* group = GroupOf(first);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(CRect(0, 0, 300, 200), ClientOf(group));
        // The handle is kept instead of the pointer, since the frame goes away once its pane has
        // left and the handle can still be tested with IsWindow after that.
        const HWND secondFrame = GroupOf(second)->GetSafeHwnd();

        const CPoint at = AtEdge(first, c.side);
        docktest::SetCursor(at.x, at.y);
        ASSERT_EQ(0, group->DockBar(second));
        EXPECT_EQ(group, GroupOf(second));
        EXPECT_EQ(2, group->GetControlBarCount());
        ASSERT_EQ(1, group->GetContainerManager().Sliders().GetCount());
        EXPECT_EQ(c.first, InParent(first));
        EXPECT_EQ(c.second, InParent(second));
        EXPECT_EQ(c.slider, InParent(group->GetContainerManager().Sliders().GetHead()));
        // A second layout keeps the split.
        group->RecalcLayout();
        EXPECT_EQ(c.first, InParent(first));
        EXPECT_EQ(c.second, InParent(second));
        // Both registered as floating; the emptied frame goes.
        EXPECT_EQ(second, CDARAMiniFrameWnd::FindFloatingBarByID(second->GetDlgCtrlID()));
        // The emptied frame need not be gone when DockBar returns. The loop pumps messages for up
        // to 2000 ms until it is.
        EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(secondFrame); }, 2000));
        group->DestroyWindow();
    }
}

TEST_F(GroupOfTwoTest, ADropOnACaptionOrInThePaneChangesNothing)
{
    CDARADockingControlBar* third = FloatingGroupPane(603, CSize(80, 80), CPoint(450, 20));
    ASSERT_NE(nullptr, third);
    CDARAMiniFrameWnd* ownFrame = third->GetParentMiniFrame(TRUE);

    CRect window;
    second->GetWindowRect(&window);
    // The caption is part of the pane's window rectangle, so half its height below the window's
    // top is a point in the middle of it.
    const CPoint caption(window.CenterPoint().x, window.top + second->GetCaptionHeight() / 2);
    ASSERT_GT(second->GetCaptionHeight(), 0);  // two panes shown: each has its caption
    CRect firstWindow;
    first->GetWindowRect(&firstWindow);
    for (CPoint point : {caption, firstWindow.CenterPoint()}) {
        docktest::SetCursor(point.x, point.y);
        // DockBar answers 1 on the caption as well as in the middle of a pane. The caption is
        // refused for a single pane here, while DockFrame accepts a whole frame at the same spot
        // and makes tabs.
        EXPECT_EQ(1, group->DockBar(third));
        EXPECT_EQ(ownFrame, third->GetParentMiniFrame(TRUE));
        EXPECT_EQ(2, group->GetControlBarCount());
        EXPECT_TRUE(::IsWindow(ownFrame->GetSafeHwnd()));
    }
    // A pane cannot be dropped beside itself.
    const CPoint edge = AtEdge(first, CBRS_ALIGN_LEFT);
    docktest::SetCursor(edge.x, edge.y);
    // The point is a valid edge of first, so the refusal comes from the pane being its own target
    // and not from the place.
    EXPECT_EQ(1, group->DockBar(first));
    EXPECT_EQ(2, group->GetControlBarCount());
}

TEST_F(GroupOfTwoTest, TheTitleShowsWhileOnePaneShowsAndTheFrameHidesWithTheLast)
{
    CString title;
    // With two panes showing the frame's title is empty, and the panes' own captions tell them
    // apart.
    group->GetCaptionText(title);
    EXPECT_EQ(L"", title);
    EXPECT_GT(first->GetCaptionHeight(), 0);
    EXPECT_GT(second->GetCaptionHeight(), 0);

    second->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(second->IsWindowVisible());
    EXPECT_TRUE(group->IsWindowVisible());
    group->GetCaptionText(title);
    EXPECT_EQ(L"first", title);
    EXPECT_EQ(0, first->GetCaptionHeight());  // the frame's caption stands for it
    EXPECT_EQ(CRect(0, 0, 300, 200), InParent(first));  // it takes the whole client
    // Hiding a pane keeps the slider in the list and only hides it, so GetHead() still finds it. A
    // pane that leaves the group is different: its slider is removed from the list.
    EXPECT_FALSE(group->GetContainerManager().Sliders().GetHead()->IsWindowVisible());

    first->ShowControlBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(group->IsWindowVisible());
    // The frame hides but lives on, because its panes still belong to it. Showing any of them has
    // to bring back this same window.
    EXPECT_TRUE(::IsWindow(group->GetSafeHwnd()));

    // Noted beforehand to show that the frame's return does not take the activation away from the
    // window that has it.
    const HWND active = ::GetActiveWindow();
    second->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(group->IsWindowVisible());
    EXPECT_EQ(active, ::GetActiveWindow());
    group->GetCaptionText(title);
    EXPECT_EQ(L"second", title);
    EXPECT_EQ(CRect(0, 0, 300, 200), InParent(second));

    first->ShowControlBar(TRUE, FALSE, FALSE);
    group->GetCaptionText(title);
    EXPECT_EQ(L"", title);
    EXPECT_GT(second->GetCaptionHeight(), 0);
    // The split does not come back to the pixel after hiding and showing: first now ends at 198
    // instead of 196. The slider still has its 4 pixels, 198 to 202, and second takes the rest up
    // to 300.
    EXPECT_EQ(CRect(0, 0, 198, 200), InParent(first));
    EXPECT_EQ(CRect(202, 0, 300, 200), InParent(second));
}

TEST_F(GroupOfTwoTest, APaneLeavingHandsTheFrameToTheOtherAndTheLastLeavingEndsIt)
{
    // Taken while the frame exists, to watch for its end after the last pane has left.
    const HWND groupHandle = group->GetSafeHwnd();
    EXPECT_EQ(first, group->GetFirstControlBar());

    // The first pane docks to the frame's left side: the second stays,
    // alone, filling the frame and represented by it.
    ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_LEFT));
    EXPECT_EQ(nullptr, GroupOf(first));
    EXPECT_EQ(1, group->GetControlBarCount());
    EXPECT_EQ(second, group->GetFirstControlBar());
    // The lookup by id covers floating panes, so 601 drops out as soon as first is docked while
    // 602 is still found.
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(601));
    EXPECT_EQ(second, CDARAMiniFrameWnd::FindFloatingBarByID(602));
    EXPECT_EQ(0, group->GetContainerManager().Sliders().GetCount());
    EXPECT_EQ(CRect(0, 0, 300, 200), InParent(second));
    EXPECT_TRUE(second->IsFloating());

    ASSERT_TRUE(second->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    // This is read before any message is pumped, while the emptied frame is still there. After the
    // wait below the group pointer must not be used.
    EXPECT_EQ(0, group->GetControlBarCount());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 2000));
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(602));
}

TEST_F(GroupOfTwoTest, AGroupFrameDroppedOnAnotherMergesBesideThePaneUnderTheCursor)
{
    CDARADockingControlBar* third = FloatingGroupPane(603, CSize(120, 100), CPoint(420, 280), L"third");
    ASSERT_NE(nullptr, third);
    CDARAMiniFrameWnd* thirdFrame = third->GetParentMiniFrame(TRUE);
    const HWND thirdHandle = thirdFrame->GetSafeHwnd();

    // While the frame is dragged over the second pane's bottom edge, the
    // outline shows the place it would take there.
    const CPoint drop = AtEdge(second, CBRS_ALIGN_BOTTOM);
    CRect preview;
    // Set to the opposite of the expected answer, so the check on it passes only if the call
    // writes the value.
    BOOL tab = TRUE;
    CDARABaseControlBar* target = nullptr;
    Manager()->CalcDockPreviewRect(thirdFrame, drop, preview, tab, &target);
    EXPECT_EQ(second, target);
    EXPECT_FALSE(tab);
    CRect secondWindow;
    second->GetWindowRect(&secondWindow);
    // The third pane is 100 high, which is also half of second's 200, so the outline covers the
    // lower 100 pixels over second's whole width. The slider is not taken off here.
    EXPECT_EQ(CRect(secondWindow.left, secondWindow.bottom - 100, secondWindow.right, secondWindow.bottom), preview);

    DragFrameTo(thirdFrame, drop);
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_EQ(group, GroupOf(third));
    EXPECT_EQ(3, group->GetControlBarCount());
    EXPECT_EQ(2, group->GetContainerManager().Sliders().GetCount());
    // Only the target gives up space. First keeps its 196, and second's 200 are split into 96 for
    // itself, 4 for the new slider and 100 for third.
    EXPECT_EQ(CRect(0, 0, 196, 200), InParent(first));
    EXPECT_EQ(CRect(200, 0, 300, 96), InParent(second));
    EXPECT_EQ(CRect(200, 100, 300, 200), InParent(third));
    EXPECT_EQ(third, CDARAMiniFrameWnd::FindFloatingBarByID(603));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(thirdHandle); }, 2000));
}

TEST_F(GroupOfTwoTest, AGroupDroppedAtAFrameEdgeDocksWholeUnderOneSlider)
{
    const HWND groupHandle = group->GetSafeHwnd();

    DragFrameTo(group, Screen(8, 200));
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_EQ(nullptr, GroupOf(first));
    ASSERT_EQ(nullptr, GroupOf(second));
    CDARASlider* slider = first->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    // The two panes share one default slider, the one between the side's group and the view. The
    // slider between the panes themselves is another one and came along from the floating group.
    EXPECT_EQ(slider, second->GetDefaultSlider());
    // The cast is there because the CBRS_ALIGN constants are signed longs and the alignment is a
    // DWORD. It avoids a signed and unsigned comparison in the macro.
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), slider->GetCurrentAlignment());
    EXPECT_TRUE(Manager()->IsRegistered(first));
    EXPECT_TRUE(Manager()->IsRegistered(second));
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(601));
    frame->RecalcLayout();
    // The group keeps its width and its split; the view gets the rest.
    EXPECT_EQ(CRect(0, 0, 196, 400), InFrame(first));
    EXPECT_EQ(CRect(200, 0, 300, 400), InFrame(second));
    EXPECT_EQ(CRect(304, 0, 600, 400), Manager()->GetInnerRect());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 2000));
}

TEST_F(GroupOfTwoTest, AGroupDroppedAtAFrameEdgeLeavesItsHiddenPaneInItsPlaceInTheFrame)
{
    // This refers to the manager inside the group frame and is valid only as long as that frame
    // lives. Here the frame must survive the drop, which is asserted before the reference is used
    // again.
    CDARABarContainerManager& floating = group->GetContainerManager();
    BOOL left = FALSE;
    CDARABarContainer* pair = floating.FindContainer(second, left);
    ASSERT_NE(nullptr, pair);
    // FindContainer writes its second argument on later calls too, so the part second had is kept
    // in a variable of its own for the comparison at the end.
    const BOOL secondLeft = left;
    second->ShowControlBar(FALSE, FALSE, FALSE);
    ASSERT_FALSE(second->IsWindowVisible());
    const HWND groupHandle = group->GetSafeHwnd();

    DragFrameTo(group, Screen(8, 200));
    // Only the visible pane docks, alone in the side's group.
    ASSERT_EQ(nullptr, GroupOf(first));
    CDARASlider* slider = first->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    CDARABarContainerManager* side = slider->GetContainerManager();
    EXPECT_EQ(1, side->Bars().GetCount());
    // One pane needs no slider within the side's group. The side's own slider, found through
    // GetDefaultSlider(), is not counted in this list.
    EXPECT_EQ(0, side->Sliders().GetCount());
    EXPECT_EQ(nullptr, side->FindContainer(second, left));
    // A pane without a default slider is not part of a docked side, so this confirms from the
    // pane's end that it was not docked along.
    EXPECT_EQ(nullptr, second->GetDefaultSlider());
    frame->RecalcLayout();
    EXPECT_EQ(0, InFrame(first).left);
    EXPECT_EQ(kHeight, InFrame(first).bottom);

    // The hidden one stays in its frame, in the part it had there, and the
    // frame, hidden, stays for it.
    group->SendMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
    ASSERT_TRUE(::IsWindow(groupHandle));
    EXPECT_FALSE(group->IsWindowVisible());
    EXPECT_EQ(group, GroupOf(second));
    EXPECT_EQ(1, floating.Bars().GetCount());
    // The same container and the same half are expected, not just any place in the frame. This is
    // what lets the pane split the frame as before when its neighbour returns.
    EXPECT_EQ(pair, floating.FindContainer(second, left));
    EXPECT_EQ(secondLeft, left);
    EXPECT_EQ(nullptr, floating.FindContainer(first, left));
    EXPECT_EQ(second, CDARAMiniFrameWnd::FindFloatingBarByID(602));
}

TEST_F(GroupOfTwoTest, AGroupDockedWholeBringsTheSliderOfAPartKeptForAPaneThatLeft)
{
    // first | (second above third); third floats off on its own, and its
    // pair stays, holding second, its slider hidden, for third's return.
    CDARADockingControlBar* third = ThirdBelowSecond();
    // The helper can return a pane although one of its expectations failed, so both are checked
    // before the layout is relied on.
    ASSERT_TRUE(third && !HasFailure());
    BOOL left = FALSE;
    CDARABarContainer* kept = group->GetContainerManager().FindContainer(third, left);
    ASSERT_NE(nullptr, kept);
    // Second and third sit in the same container, so it will have one half filled and one half
    // empty once third has left.
    ASSERT_EQ(kept, group->GetContainerManager().FindContainer(second, left));
    // A record of the pair's place, as a pane keeps one.
    CDARARecentContainerInfo record;
    // The record refers to the container and so keeps it after third has gone. Without such a
    // record nothing would hold the half that is left empty. It is released at the end of the
    // test.
    record.RecordPlace(kept, third, nullptr);
    ASSERT_TRUE(third->FloatControlBar(CRect(Screen(400, 300), CSize(100, 80)), DM_UNKNOWN, true));
    ASSERT_NE(group, GroupOf(third));
    ASSERT_EQ(kept, group->GetContainerManager().FindContainer(second, left));
    CDARASlider* keptSlider = kept->GetSlider();
    ASSERT_NE(nullptr, keptSlider);
    // With one half empty there is nothing to part, so the slider exists but does not show. The
    // test follows this hidden slider through the docking.
    ASSERT_FALSE(keptSlider->IsWindowVisible());
    const HWND groupHandle = group->GetSafeHwnd();

    // Docked whole, the kept part comes with its slider, which the side's
    // group now owns; the emptied frame goes without taking it along.
    DragFrameTo(group, Screen(8, 200));
    ASSERT_EQ(nullptr, GroupOf(first));
    // The wait has to come before the checks below. They are about what remains after the frame's
    // destruction, and a slider still owned by the frame would be destroyed with it.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 5000));
    CDARABarContainerManager* side = first->GetDefaultSlider()->GetContainerManager();
    EXPECT_EQ(kept, side->FindContainer(second, left));
    EXPECT_EQ(keptSlider, kept->GetSlider());
    // Three things must agree: the container still names the slider, the new manager lists it, and
    // its window is alive. If the manager did not list it, its later layouts would pass it by.
    EXPECT_NE(nullptr, side->Sliders().Find(keptSlider));
    EXPECT_TRUE(::IsWindow(keptSlider->GetSafeHwnd()));
    // Gives up the references taken by RecordPlace, now that the container has been compared for
    // the last time.
    record.ReleaseContainers();
}

TEST_F(GroupOfTwoTest, APaneFloatedBackBesideAHiddenOneGetsTheSliderBetweenThemAgain)
{
    // first | (second above third), third hidden.
    CDARADockingControlBar* third = ThirdBelowSecond();
    ASSERT_TRUE(third && !HasFailure());
    CDARABarContainerManager& floating = group->GetContainerManager();
    BOOL left = FALSE;
    CDARABarContainer* outer = floating.FindContainer(first, left);
    ASSERT_NE(nullptr, outer);
    // First is the left half of the outermost container, and the pair of second and third is its
    // right half. The slider taken next is therefore the upright one between them, not the one
    // between second and third.
    ASSERT_TRUE(left);
    CDARASlider* between = outer->GetSlider();
    ASSERT_NE(nullptr, between);
    // Measured before the drag, as the slider goes to the docked side with the visible panes and
    // does not keep this place.
    const CRect sliderPlace = InParent(between);
    third->ShowControlBar(FALSE, FALSE, FALSE);

    // Docked at the frame's edge, the visible panes take the slider between
    // them along; the hidden one stays in its part, the part of the first
    // pane with no slider now.
    DragFrameTo(group, Screen(8, 200));
    ASSERT_EQ(nullptr, GroupOf(first));
    ASSERT_EQ(nullptr, GroupOf(second));
    ASSERT_EQ(group, GroupOf(third));
    // The container itself stays, because first has its place recorded in it, but it no longer has
    // a slider. The slider has changed managers and must be found in the docked side's list and
    // not in this one.
    EXPECT_EQ(nullptr, outer->GetSlider());
    EXPECT_EQ(nullptr, floating.Sliders().Find(between));
    EXPECT_NE(nullptr, first->GetDefaultSlider()->GetContainerManager()->Sliders().Find(between));

    // The first pane goes back to its part: the slider comes back where
    // it stood, and shows once the hidden pane does.
    // A double click on the docked pane takes it back into its group frame.
    first->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(group, GroupOf(first));
    EXPECT_EQ(outer, floating.FindContainer(first, left));
    // This is looked up afresh, because the slider seen before now belongs to the docked side. The
    // test does not require the two to be the same object.
    CDARASlider* again = outer->GetSlider();
    ASSERT_NE(nullptr, again);
    EXPECT_NE(nullptr, floating.Sliders().Find(again));
    // A slider that is not horizontal parts left from right, as the first one did.
    EXPECT_FALSE(again->IsHorizontal());
    third->ShowControlBar(TRUE, FALSE, FALSE);
    group->RecalcLayout();
    EXPECT_TRUE(again->IsWindowVisible());
    // The slider stood at 196 to 200 and comes back at 198 to 202. It is the same small shift as
    // when a pane of a plain group is hidden and shown again.
    EXPECT_EQ(CRect(sliderPlace.left + 2, 0, sliderPlace.right + 2, 200), InParent(again));  // whole percents
    EXPECT_LT(InParent(first).right, InParent(third).left);
}

TEST_F(MultiMiniFrameTest, DoubleClickingTheCaptionDocksEveryVisiblePaneBackToItsOwnPlace)
{
    CDARADockingControlBar* left = MakePane(621, CSize(150, 120), DARA_CBRS_FULL, L"left");
    CDARADockingControlBar* right = MakePane(622, CSize(120, 120), DARA_CBRS_FULL, L"right");
    CDARADockingControlBar* hidden = MakePane(623, CSize(100, 100), DARA_CBRS_FULL, L"hidden");
    for (CDARADockingControlBar* pane : {left, right, hidden})
        docktest::FloatWithOthers(pane);
    // Left and right are docked before they float, which gives each a docked place to return to.
    // The third pane is never docked.
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(right, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    ASSERT_TRUE(left->FloatControlBar(CRect(Screen(200, 100), CSize(150, 120)), DM_UNKNOWN, true));
    CDARAMultiMiniFrameWnd* group = GroupOf(left);
    ASSERT_NE(nullptr, group);
    ASSERT_TRUE(right->FloatControlBar(CRect(Screen(200, 300), CSize(120, 120)), DM_UNKNOWN, true));
    hidden->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(hidden->FloatControlBar(CRect(Screen(400, 300), CSize(100, 100)), DM_UNKNOWN, true));
    for (CDARADockingControlBar* pane : {right, hidden}) {
        // The point is worked out for each pane in turn, since the first drop shortens left and
        // moves its bottom edge up.
        const CPoint at = AtEdge(left, CBRS_ALIGN_BOTTOM);
        docktest::SetCursor(at.x, at.y);
        ASSERT_EQ(0, group->DockBar(pane));
    }
    hidden->ShowControlBar(FALSE, FALSE, FALSE);
    // The count covers hidden panes too, so it stays at 3 while the visible count falls to 2.
    ASSERT_EQ(3, group->GetControlBarCount());
    ASSERT_EQ(2, group->GetVisibleBarCount());

    // A double click on the group frame's own caption stands for the whole group, unlike one on
    // the caption of a single pane in it.
    group->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_EQ(nullptr, GroupOf(left));
    EXPECT_EQ(nullptr, GroupOf(right));
    ASSERT_NE(nullptr, left->GetDefaultSlider());
    ASSERT_NE(nullptr, right->GetDefaultSlider());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), left->GetCurrentAlignment());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), right->GetCurrentAlignment());
    // The hidden pane takes no part: it stays in the frame, which hides.
    EXPECT_EQ(group, GroupOf(hidden));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !group->IsWindowVisible(); }, 2000));
    frame->RecalcLayout();
    // Left gets back the width of 150 that it was made with, not the width it had in the group.
    // The height is that of the frame.
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(left));
    EXPECT_EQ(600, InFrame(right).right);
}

TEST_F(MultiMiniFrameTest, AGroupFrameHoveringOverAnotherJoinsItAfterTheDelay)
{
    // The clock is static because it is read through a plain function pointer, which cannot carry
    // any state. The test moves it by hand, so the delay is measured exactly and without waiting.
    static DWORD ticks = 0;
    struct Clock {
        static DWORD WINAPI Now() { return ticks; }
    };
    CDARADockManager::s_pfnTickCount = &Clock::Now;
    CDARADockingControlBar* first = FloatingGroupPane(631, CSize(300, 200), CPoint(50, 50));
    CDARADockingControlBar* other = FloatingGroupPane(632, CSize(100, 100), CPoint(420, 250));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, other);
    CDARAMultiMiniFrameWnd* group = GroupOf(first);
    CDARAMultiMiniFrameWnd* moving = GroupOf(other);

    const CPoint over = AtEdge(first, CBRS_ALIGN_TOP);
    docktest::SetCursor(over.x, over.y);
    ticks = 5000;
    // The result is 1 as long as the frame has not joined and 0 once it has. The first call over
    // the target only notes the time, here 5000.
    EXPECT_EQ(1, Manager()->TrackMiniFrameMove(moving, over));  // the hover starts
    ticks = 5220;
    EXPECT_EQ(1, Manager()->TrackMiniFrameMove(moving, over));  // 220 ms is not more than the delay
    EXPECT_EQ(moving, GroupOf(other));
    ticks = 5221;
    // At 5221 the hover has lasted 221 ms, one more than the delay, and the frame joins. The
    // comparison is therefore strict: at 220 nothing happened.
    EXPECT_EQ(0, Manager()->TrackMiniFrameMove(moving, over));
    EXPECT_EQ(group, GroupOf(other));
    // The newcomer is 100 high, exactly half of the 200, and takes the top. The slider lies at 100
    // to 104 and first keeps the remaining 96.
    EXPECT_EQ(CRect(0, 0, 300, 100), InParent(other));
    EXPECT_EQ(CRect(0, 104, 300, 200), InParent(first));
    // The drag goes on with the pane that came in.
    if (::GetCapture())
        ::SendMessageW(::GetCapture(), WM_CANCELMODE, 0, 0);
    // The clock is shared by the whole process, so the system's tick count is put back for the
    // tests that follow.
    CDARADockManager::s_pfnTickCount = ::GetTickCount;
}

TEST_F(MultiMiniFrameTest, PanesWithoutTheGroupStyleStayOutOfGroups)
{
    CDARADockingControlBar* first = FloatingGroupPane(641, CSize(300, 200), CPoint(50, 50));
    ASSERT_NE(nullptr, first);
    CDARADockingControlBar* single = MakePane(642, CSize(100, 100));
    single->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(single->FloatControlBar(CRect(Screen(420, 250), CSize(100, 100)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* singleFrame = single->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, singleFrame);
    // The pane floats, but in the plain mini frame class, and this is what keeps it out of groups.
    // The drop point used below is one where a group pane would be taken.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, singleFrame));

    const CPoint edge = AtEdge(first, CBRS_ALIGN_RIGHT);
    CRect preview;
    BOOL tab = FALSE;
    CDARABaseControlBar* target = nullptr;
    Manager()->CalcDockPreviewRect(singleFrame, edge, preview, tab, &target);
    EXPECT_TRUE(preview.IsRectEmpty());
    EXPECT_EQ(nullptr, target);
    DragFrameTo(singleFrame, edge);
    // The pane must still be in the very frame it started in. A mere check that it floats would
    // also pass if it had been moved to another frame.
    EXPECT_EQ(singleFrame, single->GetParentMiniFrame(TRUE));
    EXPECT_EQ(1, GroupOf(first)->GetControlBarCount());
}

TEST_F(GroupOfTwoTest, AGroupFrameDroppedOnAMarkerOverAGroupsPaneJoinsItOnThatSide)
{
    // This is set before the frame is grabbed, so that the drag runs with markers. TearDown sets
    // the standard mode again.
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARADockingControlBar* third = FloatingGroupPane(603, CSize(120, 100), CPoint(420, 280), L"third");
    ASSERT_NE(nullptr, third);
    CDARAMiniFrameWnd* thirdFrame = third->GetParentMiniFrame(TRUE);
    const HWND thirdHandle = thirdFrame->GetSafeHwnd();

    GrabCaption(thirdFrame);
    ASSERT_TRUE(thirdFrame->IsMoving());
    // Over the first pane the markers gather round it.
    CRect firstWindow;
    first->GetWindowRect(&firstWindow);
    docktest::SetCursor(firstWindow.CenterPoint().x, firstWindow.CenterPoint().y);
    // The coordinates in the message are 0, so the position comes from the cursor set just before.
    // The first move brings up the markers, which can only then be asked where they are.
    thirdFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    CDARASmartDockingManager* sd = Manager()->GetActiveSmartDocking();
    ASSERT_NE(nullptr, sd);
    CDARASmartDockingMarker* top = sd->GetMarker(sdCTOP);
    ASSERT_TRUE(top->IsShown());
    // The marker's centre lies within first's window, so the markers belong to that pane and not
    // to the main frame's edges.
    EXPECT_TRUE(firstWindow.PtInRect(top->GetScreenRect().CenterPoint()));
    const CPoint marker = top->GetScreenRect().CenterPoint();
    docktest::SetCursor(marker.x, marker.y);
    thirdFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    // The highlighted marker decides what the release does, so this is asserted before the button
    // goes up.
    ASSERT_EQ(sdCTOP, sd->GetHighlightedMarker());
    thirdFrame->SendMessage(WM_LBUTTONUP, 0, 0);

    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_FALSE(sd->IsStarted());
    ASSERT_EQ(group, GroupOf(third));
    // Third takes the top of first alone: its full width of 196 and its own height of 100. First
    // keeps 104 to 200, and second on the other side of the upright slider is untouched.
    EXPECT_EQ(CRect(0, 0, 196, 100), InParent(third));
    EXPECT_EQ(CRect(0, 104, 196, 200), InParent(first));
    EXPECT_EQ(CRect(200, 0, 300, 200), InParent(second));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(thirdHandle); }, 2000));
}

TEST_F(GroupOfTwoTest, WhileMarkersAreUpAGroupsPaneAnswersAnywhereInItAndItsCentreMarkerAsksForATab)
{
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARADockingControlBar* third = FloatingGroupPane(603, CSize(120, 100), CPoint(420, 280), L"third");
    ASSERT_NE(nullptr, third);
    CDARAMiniFrameWnd* thirdFrame = third->GetParentMiniFrame(TRUE);
    const CDARABarContainerManager& panes = group->GetContainerManager();
    CRect firstWindow;
    first->GetWindowRect(&firstWindow);
    // Well inside the pane: farther than the docking sensitivity from
    // every edge.
    const CPoint middle = firstWindow.CenterPoint() + CPoint(-40, 30);
    const int sensitivity = CDARADockManager::s_nDockSensitivity;
    // Both start as TRUE. The search is expected to write them even when the answer is no, so a
    // stale TRUE would show up as a failure.
    BOOL tabArea = TRUE, caption = TRUE;

    GrabCaption(thirdFrame);
    ASSERT_TRUE(thirdFrame->IsMoving());
    docktest::SetCursor(firstWindow.CenterPoint().x, firstWindow.CenterPoint().y);
    thirdFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    CDARASmartDockingManager* sd = Manager()->GetActiveSmartDocking();
    ASSERT_NE(nullptr, sd);
    const struct {
        // The two rows differ in what they expect in the caption flag. For the centre marker it is
        // set just as if the cursor were on the pane's caption, which is the place that asks for
        // tabs. For a side marker it is not.
        const char* name;
        int marker;
        BOOL caption;
    } cases[] = {{"a side marker", sdCTOP, FALSE}, {"the centre marker", sdCMIDDLE, TRUE}};
    for (const auto& c : cases) {
        const CPoint at = sd->GetMarker(c.marker)->GetScreenRect().CenterPoint();
        docktest::SetCursor(at.x, at.y);
        thirdFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        ASSERT_EQ(c.marker, sd->GetHighlightedMarker()) << c.name;
        // The point asked about is not the cursor's. It is in the middle of the pane and is
        // accepted only because a marker is highlighted at this moment.
        EXPECT_EQ(first, panes.BarAtPoint(middle, sensitivity, TRUE, tabArea, caption)) << c.name;
        EXPECT_FALSE(tabArea) << c.name;
        EXPECT_EQ(c.caption, caption) << c.name;
    }

    // Without markers only the pane's border band answers.
    thirdFrame->SendMessage(WM_CANCELMODE);
    ASSERT_EQ(nullptr, Manager()->GetActiveSmartDocking());
    EXPECT_EQ(nullptr, panes.BarAtPoint(middle, sensitivity, TRUE, tabArea, caption));
    // Five pixels from the left edge the pane answers without markers. The caption flag must be
    // cleared as well, although the centre marker had set it before.
    const CPoint nearEdge(firstWindow.left + 5, middle.y);
    EXPECT_EQ(first, panes.BarAtPoint(nearEdge, sensitivity, TRUE, tabArea, caption));
    EXPECT_FALSE(caption);
}

TEST_F(GroupOfTwoTest, APaneDraggedOutOfAGroupByItsCaptionFloatsOnItsOwn)
{
    CRect window;
    second->GetWindowRect(&window);
    const CPoint grab(window.left + 10, window.top + second->GetCaptionHeight() / 2);
    docktest::SetCursor(grab.x, grab.y);
    CPoint local = grab;
    // The caption lies above the client area, so the client y is negative. MAKELPARAM keeps its
    // low 16 bits, and the receiver reads them back as a signed number.
    second->ScreenToClient(&local);
    second->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    // The pane itself must hold the capture, not its frame. That is the sign that the pane is
    // being dragged and not the whole group.
    ASSERT_EQ(second->GetSafeHwnd(), ::GetCapture());
    // The message keeps the point where the pane was grabbed, while the cursor moves on. The
    // second position is the one where the new frame is looked for at the end.
    for (const CPoint to : {Screen(300, 330), Screen(320, 350)}) {
        docktest::SetCursor(to.x, to.y);
        second->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    }
    second->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    EXPECT_EQ(nullptr, ::GetCapture());

    CDARAMultiMiniFrameWnd* own = GroupOf(second);
    ASSERT_NE(nullptr, own);
    EXPECT_NE(group, own);
    EXPECT_TRUE(own->IsWindowVisible());
    EXPECT_EQ(1, own->GetControlBarCount());
    CRect ownRect;
    own->GetWindowRect(&ownRect);
    EXPECT_TRUE(ownRect.PtInRect(Screen(320, 350)));
    // The group it left closes up round the pane that stayed.
    EXPECT_EQ(1, group->GetControlBarCount());
    // First takes the whole client again, and the slider is removed, not hidden, because the other
    // pane has left and is not merely out of sight.
    EXPECT_EQ(CRect(0, 0, 300, 200), InParent(first));
    EXPECT_EQ(0, group->GetContainerManager().Sliders().GetCount());
    EXPECT_EQ(second, CDARAMiniFrameWnd::FindFloatingBarByID(602));
    EXPECT_EQ(first, CDARAMiniFrameWnd::FindFloatingBarByID(601));
}

TEST_F(GroupOfTwoTest, ClosingTheGroupHidesItWithItsPanesAndItCannotShrinkBelowThem)
{
    // Its smallest size holds both panes' smallest sizes and the slider.
    MINMAXINFO info = {};
    group->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    CSize firstMin, secondMin;
    first->GetMinSize(firstMin);
    second->GetMinSize(secondMin);
    CRect window, client;
    group->GetWindowRect(&window);
    group->GetClientRect(&client);
    // The sum is for the client area: both minimum widths and the 4-pixel slider. The difference
    // between window and client width adds the borders, since the tracking size is that of the
    // whole window.
    EXPECT_GE(info.ptMinTrackSize.x, firstMin.cx + secondMin.cx + 4 + window.Width() - client.Width());

    // Closing hides the frame and its panes but keeps the window and both panes in it. One pane
    // can then be shown again alone, and it fills the frame.
    group->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(group->GetSafeHwnd()));
    EXPECT_FALSE(group->IsWindowVisible());
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_FALSE(second->IsWindowVisible());
    EXPECT_EQ(2, group->GetControlBarCount());

    second->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(group->IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 300, 200), InParent(second));
}

TEST_F(GroupOfTwoTest, AGroupDroppedAtTheEdgeOfADockedPaneJoinsItsSide)
{
    CDARADockingControlBar* docked = MakePane(651, CSize(200, 120), DARA_CBRS_FULL, L"docked");
    docktest::FloatWithOthers(docked);
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    const HWND groupHandle = group->GetSafeHwnd();

    // At the docked pane's bottom edge the outline shows the lower part it
    // would give the group.
    const CPoint drop = Screen(100, 392);
    CRect preview;
    BOOL tab = TRUE;
    CDARABaseControlBar* target = nullptr;
    Manager()->CalcDockPreviewRect(group, drop, preview, tab, &target);
    EXPECT_EQ(docked, target);
    EXPECT_FALSE(tab);
    // The group is 200 high, which is half of the docked pane's 400, so the outline is the lower
    // half, 200 to 400, at the docked pane's width.
    EXPECT_EQ(CRect(Screen(0, 200), Screen(200, 400)), preview);

    DragFrameTo(group, drop);
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_EQ(nullptr, GroupOf(first));
    CDARASlider* slider = docked->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(slider, first->GetDefaultSlider());
    EXPECT_EQ(slider, second->GetDefaultSlider());
    // The three panes now form one group on the left side, with the slider the docked pane already
    // had.
    EXPECT_EQ(3, slider->GetBarCount());
    frame->RecalcLayout();
    // The docked pane above, the two below it side by side, in their shares.
    EXPECT_EQ(CRect(0, 0, 200, 196), InFrame(docked));
    EXPECT_EQ(200, InFrame(first).top);
    EXPECT_EQ(400, InFrame(second).bottom);
    EXPECT_EQ(0, InFrame(first).left);
    EXPECT_EQ(200, InFrame(second).right);
    EXPECT_LT(InFrame(first).right, InFrame(second).left);
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(601));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 2000));
}

TEST_F(GroupOfTwoTest, ThePanesAndTheSliderOfAFloatingGroupBelongToTheFrameThatOwnsIt)
{
    // The floating frame is a plain window: the frame its panes and their
    // slider belong to is the one that owns it.
    EXPECT_FALSE(group->IsFrameWnd());
    ASSERT_EQ(1, group->GetContainerManager().Sliders().GetCount());
    CDARASlider* slider = group->GetContainerManager().Sliders().GetHead();
    // The slider has two different links: its parent window is the group frame, while its dock
    // site is the main frame.
    EXPECT_EQ(frame, slider->GetDockSite());
    EXPECT_EQ(group, slider->GetParent());
    for (CDARADockingControlBar* pane : {first, second}) {
        EXPECT_EQ(frame, pane->GetParentFrame());
        EXPECT_EQ(frame, pane->GetTopLevelFrame());
    }
}

TEST_F(GroupOfTwoTest, AHiddenPaneStaysInItsFloatingFrameWhenTheGroupDocksBesideAPane)
{
    // first | (second above third), with third hidden: dropped at a docked
    // pane's bottom edge, what shows docks there; the hidden pane stays
    // floating in its frame, which steps out of sight and comes back with
    // the pane.
    CDARADockingControlBar* third = ThirdBelowSecond();
    ASSERT_NE(nullptr, third);
    third->ShowControlBar(FALSE, FALSE, FALSE);
    ASSERT_FALSE(third->IsWindowVisible());
    ASSERT_TRUE(group->IsWindowVisible());
    CDARADockingControlBar* docked = MakePane(651, CSize(200, 120), DARA_CBRS_FULL, L"docked");
    docktest::FloatWithOthers(docked);
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    const HWND groupHandle = group->GetSafeHwnd();

    DragFrameTo(group, Screen(100, 392));
    EXPECT_EQ(nullptr, ::GetCapture());
    CDARASlider* slider = docked->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(slider, first->GetDefaultSlider());
    EXPECT_EQ(slider, second->GetDefaultSlider());
    // The three are docked, first and second. Third is hidden and left behind, so it is not among
    // them.
    EXPECT_EQ(3, slider->GetBarCount());
    // Any pending check for empty frames gets its chance to run here. The frame must survive it,
    // because it still holds the hidden pane.
    uitest::PumpPending();
    ASSERT_TRUE(::IsWindow(groupHandle));
    EXPECT_FALSE(::IsWindowVisible(groupHandle));
    EXPECT_EQ(group, GroupOf(third));
    EXPECT_TRUE(third->IsFloating());
    EXPECT_EQ(nullptr, third->GetDefaultSlider());
    EXPECT_FALSE(third->IsWindowVisible());
    EXPECT_EQ(1, group->GetControlBarCount());
    EXPECT_EQ(third, CDARAMiniFrameWnd::FindFloatingBarByID(603));
    // The docked side lays out the panes that came, not the hidden one.
    frame->RecalcLayout();
    EXPECT_EQ(0, InFrame(docked).left);
    EXPECT_EQ(400, InFrame(second).bottom);

    // Shown again, the pane is in its frame, which shows it alone.
    third->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(groupHandle));
    EXPECT_TRUE(third->IsWindowVisible());
    EXPECT_EQ(group, GroupOf(third));
    EXPECT_TRUE(third->IsFloating());
    // As the only pane left in the frame it takes the whole client area, and nothing remains of
    // the split it had with the others.
    EXPECT_EQ(ClientOf(group), InParent(third));
    EXPECT_EQ(3, slider->GetBarCount());
}

TEST_F(GroupOfTwoTest, TheFocusGoesBackToThePaneThatHadItLast)
{
    // Second comes twice, before and after first. A group that always gave the focus to one fixed
    // pane, or remembered only the first one, would fail in one of the rounds.
    for (CDARADockingControlBar* pane : {second, first, second}) {
        pane->SetFocus();
        ASSERT_EQ(pane->GetSafeHwnd(), ::GetFocus());
        // The focus is taken out of the group so that setting it on the group frame is a real
        // return, which the frame has to pass on to a pane.
        frame->SetFocus();
        ASSERT_NE(pane->GetSafeHwnd(), ::GetFocus());
        group->SetFocus();
        EXPECT_EQ(pane->GetSafeHwnd(), ::GetFocus());
    }
    // Gone from the group, the pane no longer draws the focus there.
    ASSERT_TRUE(second->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    frame->SetFocus();
    group->SetFocus();
    // The remembered pane is docked elsewhere, so the focus falls to the one pane still in the
    // group.
    EXPECT_EQ(first->GetSafeHwnd(), ::GetFocus());
}

TEST_F(MultiMiniFrameTest, TheFrameOnTopIsTheOneADragFinds)
{
    CDARADockingControlBar* lower = FloatingGroupPane(661, CSize(200, 150), CPoint(100, 100), L"lower");
    CDARADockingControlBar* upper = FloatingGroupPane(662, CSize(200, 150), CPoint(150, 130), L"upper");
    CDARADockingControlBar* moving = FloatingGroupPane(663, CSize(80, 80), CPoint(480, 300), L"moving");
    ASSERT_NE(nullptr, lower);
    ASSERT_NE(nullptr, upper);
    ASSERT_NE(nullptr, moving);
    CDARAMiniFrameWnd* lowerFrame = GroupOf(lower);
    CDARAMiniFrameWnd* upperFrame = GroupOf(upper);
    // The frame made first is now the one on top.
    lowerFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Raised after the other one, this frame ends on top.
    upperFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The point lies in both frames: one starts at 100, 100 and the other at 150, 130, and each
    // holds a pane of 200 x 150. Only the order decides which is found.
    const CPoint overlap = Screen(200, 200);

    Manager()->SortMiniFramesByZOrder();
    EXPECT_EQ(upperFrame, Manager()->MiniFrameAtPoint(overlap));
    // The order on the screen changes here, but the manager's list is not sorted by hand this
    // time. The grab below has to bring it up to date.
    lowerFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A drag starting sorts them again.
    GrabCaption(GroupOf(moving));
    EXPECT_EQ(lowerFrame, Manager()->MiniFrameAtPoint(overlap));
    // Sorting must neither lose a frame nor list one twice.
    EXPECT_EQ(3, static_cast<int>(Manager()->GetMiniFrames().GetCount()));
    GroupOf(moving)->SendMessage(WM_CANCELMODE);

    // At the top edge of the upper frame's pane, that frame on top again:
    // that pane and that side.
    upperFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Manager()->SortMiniFramesByZOrder();
    CRect window;
    upper->GetWindowRect(&window);
    DWORD side = 0;
    // Three pixels from the top is within the reach of 15, so the pane and its top side are found.
    // At the centre of a pane 150 high no edge is within 15 pixels, and the answer is null.
    EXPECT_EQ(upper, Manager()->FindDockTargetBar(CPoint(window.CenterPoint().x, window.top + 3), 15, side,
                                                  RUNTIME_CLASS(CDARADockingControlBar)));
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP), side);
    EXPECT_EQ(nullptr, Manager()->FindDockTargetBar(window.CenterPoint(), 15, side));
    // The same point as before, but limited to sliders. The pane there is of another class and
    // does not count.
    EXPECT_EQ(nullptr, Manager()->FindDockTargetBar(CPoint(window.CenterPoint().x, window.top + 3), 15, side,
                                                    RUNTIME_CLASS(CDARASlider)));
}

TEST_F(GroupOfTwoTest, TheGroupRollsUpWhileAVisiblePaneAsksForIt)
{
    EXPECT_EQ(0u, group->m_nRollTimerID);
    CDARADockingControlBar* rolling = FloatingGroupPane(671, CSize(100, 100), CPoint(420, 250), L"rolling");
    ASSERT_NE(nullptr, rolling);
    // The style is set before the pane joins, so the group meets it when it takes the pane in.
    rolling->SetControlBarStyle(rolling->GetControlBarStyle() | DARA_CBRS_AUTO_ROLLUP);
    const CPoint at = AtEdge(first, CBRS_ALIGN_BOTTOM);
    docktest::SetCursor(at.x, at.y);
    ASSERT_EQ(0, group->DockBar(rolling));
    EXPECT_NE(0u, group->m_nRollTimerID);
    EXPECT_NE(nullptr, group->FindButton(DARA_HTPIN));

    rolling->ShowControlBar(FALSE, FALSE, FALSE);
    // The group does not keep the rolling up for a hidden pane: the timer stops and the pin button
    // goes, although the pane is still in the group. Showing the pane starts the timer again.
    EXPECT_EQ(0u, group->m_nRollTimerID);
    EXPECT_EQ(nullptr, group->FindButton(DARA_HTPIN));
    rolling->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_NE(0u, group->m_nRollTimerID);
}

TEST_F(GroupOfTwoTest, APaneWhoseWindowIsGoneLeavesTheGroup)
{
    second->DestroyWindow();
    // The pane's window was destroyed without the pane being taken out of the group. ValidateBar
    // drops such panes, and must run before the layout and the count are relied on.
    group->ValidateBar();
    EXPECT_EQ(1, group->GetControlBarCount());
    EXPECT_EQ(first, group->GetControlBar());
    group->RecalcLayout();
    EXPECT_EQ(CRect(0, 0, 300, 200), InParent(first));
    EXPECT_EQ(nullptr, CDARAMiniFrameWnd::FindFloatingBarByID(602));
}

TEST_F(GroupOfTwoTest, PanesDockedBackFromAGroupFloatBackIntoTheirPlacesInIt)
{
    CRect frameRect;
    group->GetWindowRect(&frameRect);
    group->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    ASSERT_EQ(nullptr, GroupOf(first));
    ASSERT_EQ(nullptr, GroupOf(second));
    // Kept, hidden, for the panes' return.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !group->IsWindowVisible(); }, 2000));
    // Unlike a group dropped whole at a frame edge, this frame is not destroyed: the panes went
    // back to their own docked places and keep their places in it.
    ASSERT_TRUE(::IsWindow(group->GetSafeHwnd()));

    // A double click on the docked pane takes it back into its group frame.
    second->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(group, GroupOf(second));
    EXPECT_TRUE(group->IsWindowVisible());
    CRect placed;
    group->GetWindowRect(&placed);
    // The frame returns at its old position and size, although only one of its two panes is back.
    EXPECT_EQ(frameRect, placed);
    // A double click on the docked pane takes it back into its group frame.
    first->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(group, GroupOf(first));
    group->RecalcLayout();
    // The split is one pixel off, 195 instead of 196: 195 is 65 percent of 300, while 196 was 65.3
    // percent. The slider follows at 195 to 199.
    EXPECT_EQ(CRect(0, 0, 195, 200), InParent(first));
    EXPECT_EQ(CRect(199, 0, 300, 200), InParent(second));
    EXPECT_EQ(first, CDARAMiniFrameWnd::FindFloatingBarByID(601));
}

TEST_F(GroupOfTwoTest, InImmediateModeAGroupHeldAtAFrameEdgeDocksWhole)
{
    static DWORD ticks = 0;
    struct Clock {
        static DWORD WINAPI Now() { return ticks; }
    };
    CDARADockManager::s_pfnTickCount = &Clock::Now;
    first->SetDockingMode(DT_IMMEDIATE);
    second->SetDockingMode(DT_IMMEDIATE);
    const HWND groupHandle = group->GetSafeHwnd();
    GrabCaption(group);
    ASSERT_TRUE(group->IsMoving());
    ticks = 2000;
    const CPoint edge = Screen(5, 200);
    docktest::SetCursor(edge.x, edge.y);
    group->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    // Reaching the edge is not enough in this mode: right after the move the group still floats.
    ASSERT_EQ(group, GroupOf(first));
    ticks = 2300;
    // The clock has advanced by 300 ms and the cursor rests. No further mouse message is sent, so
    // the docking has to come from messages that the loop pumps.
    ASSERT_TRUE(uitest::PumpUntil([&] { return GroupOf(first) == nullptr; }, 2000));
    CDARASlider* slider = first->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(slider, second->GetDefaultSlider());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), slider->GetCurrentAlignment());
    if (HWND capture = ::GetCapture())
        ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 2000));
    CDARADockManager::s_pfnTickCount = ::GetTickCount;
}

TEST_F(GroupOfTwoTest, AGroupFrameDroppedOnAPanesCaptionJoinsThatPaneAsTabs)
{
    CDARADockingControlBar* third = FloatingGroupPane(603, CSize(120, 100), CPoint(420, 280), L"third");
    ASSERT_NE(nullptr, third);
    auto* thirdFrame = GroupOf(third);
    ASSERT_NE(nullptr, thirdFrame);
    const HWND thirdHandle = thirdFrame->GetSafeHwnd();

    CRect window;
    second->GetWindowRect(&window);
    ASSERT_GT(second->GetCaptionHeight(), 0);
    const CPoint caption(window.CenterPoint().x, window.top + second->GetCaptionHeight() / 2);
    // Noted before the drop, because afterwards the pane sits inside the tab group and its own
    // place is measured from there.
    const CRect secondPlace = InParent(second);
    docktest::SetCursor(caption.x, caption.y);
    EXPECT_EQ(0, group->DockFrame(thirdFrame, DM_STANDARD));

    // One tab group now holds both, in the second pane's place.
    CDARABaseTabbedBar* tabs = second->GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(tabs, third->GetParentTabbedBar());
    EXPECT_EQ(2, tabs->TabCount());
    EXPECT_EQ(group, GroupOf(tabs));
    EXPECT_EQ(secondPlace, InParent(tabs));  // the place of the pane it took over
    // Joining as tabs splits nothing, so the slider between first and second is still the only
    // one.
    EXPECT_EQ(1, group->GetContainerManager().Sliders().GetCount());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(thirdHandle); }, 2000));
}

TEST_F(GroupOfTwoTest, TheTargetSearchAnswersForEveryPointAndRefreshesTheCaptionFlag)
{
    const CDARABarContainerManager& panes = group->GetContainerManager();
    CRect firstWindow, secondWindow;
    first->GetWindowRect(&firstWindow);
    second->GetWindowRect(&secondWindow);
    const struct {
        const char* name;
        CPoint point;
        CDARADockingControlBar* target;
        BOOL caption;
    } cases[] = {
        {"on a pane's caption", CPoint(secondWindow.CenterPoint().x, secondWindow.top + second->GetCaptionHeight() / 2), second,
         TRUE},
        {"at a pane's left edge", AtEdge(first, CBRS_ALIGN_LEFT), first, FALSE},
        {"in the middle of a pane", firstWindow.CenterPoint(), nullptr, FALSE},
        {"far from the group", CPoint(firstWindow.left - 200, firstWindow.top - 200), nullptr, FALSE},
    };
    for (const auto& c : cases) {
        CDARADockingControlBar* target = nullptr;
        DWORD side = 0;
        // The caption flag starts as the opposite of the expected value in each case, and the tab
        // flag as TRUE. A search that left them alone when it found nothing would be caught.
        BOOL tabArea = TRUE, caption = !c.caption;
        // The call returns TRUE even where no target is found. A caller has to look at the target
        // pointer, not at the result.
        EXPECT_TRUE(CDARAGlobalUtils::Instance().FindDockTarget(&panes, c.point, target, side, tabArea, caption))
            << c.name;
        EXPECT_EQ(c.target, target) << c.name;
        EXPECT_EQ(c.caption, caption) << c.name;
        EXPECT_FALSE(tabArea) << c.name;
    }
}

TEST_F(MultiMiniFrameTest, DoubleClickingAPanesCaptionInAGroupDocksThatPaneBack)
{
    CDARADockingControlBar* left = MakePane(631, CSize(150, 120), DARA_CBRS_FULL, L"left");
    CDARADockingControlBar* other = MakePane(632, CSize(120, 120), DARA_CBRS_FULL, L"other");
    for (CDARADockingControlBar* pane : {left, other})
        docktest::FloatWithOthers(pane);
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(left->FloatControlBar(CRect(Screen(200, 100), CSize(150, 120)), DM_UNKNOWN, true));
    CDARAMultiMiniFrameWnd* group = GroupOf(left);
    ASSERT_NE(nullptr, group);
    other->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(other->FloatControlBar(CRect(Screen(200, 300), CSize(120, 120)), DM_UNKNOWN, true));
    const CPoint at = AtEdge(left, CBRS_ALIGN_BOTTOM);
    docktest::SetCursor(at.x, at.y);
    ASSERT_EQ(0, group->DockBar(other));
    ASSERT_GT(left->GetCaptionHeight(), 0);

    // A double click on the pane's own caption, not on the frame's.
    left->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, -left->GetCaptionHeight() / 2));
    EXPECT_EQ(nullptr, GroupOf(left));
    ASSERT_NE(nullptr, left->GetDefaultSlider());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), left->GetCurrentAlignment());
    // The other pane stays floating, so the double click acted on one pane and not on the group.
    EXPECT_EQ(group, GroupOf(other));
}

TEST_F(GroupOfTwoTest, APaneThatDoesNotFloatWithOthersStaysOutOfAGroup)
{
    CDARADockingControlBar* plain = MakePane(640, CSize(100, 100), DARA_CBRS_FULL, L"plain");
    plain->SetBarStyle(plain->GetBarStyle() & ~CBRS_FLOAT_MULTI);
    plain->ShowWindow(SW_SHOWNOACTIVATE);
    CRect window;
    first->GetWindowRect(&window);
    // Five pixels inside the left edge of first is a place where a pane that may float with others
    // would be docked, so the missing style is the reason for the refusal.
    docktest::SetCursor(window.left + 5, window.CenterPoint().y);
    EXPECT_FALSE(plain->DockControlBar(first, nullptr, DM_MOUSE));
    EXPECT_EQ(nullptr, GroupOf(plain));
    EXPECT_EQ(2, group->GetControlBarCount());
}

TEST_F(MultiMiniFrameTest, APaneFloatsInTheFrameClassOfTheStyleItWasMadeWith)
{
    // The multi-bar floating style chooses the group frame when the pane is
    // made; the bit set afterwards leaves the frame class as it was.
    auto* made = new CDARADockingControlBar;
    // The style is part of the creation call here. The other pane gets the same bit only after it
    // has been made.
    ASSERT_TRUE(made->Create(L"made", frame, CRect(0, 0, 120, 100), TRUE, 661,
                             WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI, 0x20, DARA_CBRS_FULL));
    bars.emplace_back(made);
    made->EnableDocking(CBRS_ALIGN_ANY);
    CDARADockingControlBar* later = MakePane(662, CSize(120, 100), DARA_CBRS_FULL, L"later");
    ASSERT_NE(nullptr, later);
    later->SetBarStyle(later->GetBarStyle() | CBRS_FLOAT_MULTI);
    const struct {
        CDARADockingControlBar* pane;
        bool group;
    } cases[] = {{made, true}, {later, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        Manager()->DockControlBar(c.pane, AFX_IDW_DOCKBAR_LEFT);
        // Docking first and floating afterwards makes a new frame for each pane. The second stands
        // 150 pixels to the right of the first, so the two, 120 wide, do not overlap.
        ASSERT_TRUE(c.pane->FloatControlBar(CRect(Screen(200 + 150 * n, 100), CSize(120, 100)), DM_UNKNOWN, true));
        CDARAMiniFrameWnd* mini = c.pane->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        // IsKindOf returns a BOOL, which is turned into a bool to compare it with the expected
        // value.
        EXPECT_EQ(c.group, mini->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd)) != FALSE);
        ++n;
    }
}

// Taking the frame by its caption records where the group floats for the
// panes that show; a hidden pane keeps the place it had.
TEST_F(GroupOfTwoTest, AHiddenPaneKeepsItsOwnFloatingPlaceWhenTheGroupIsTakenUp)
{
    first->ShowControlBar(FALSE, FALSE, FALSE);
    ASSERT_FALSE(first->IsWindowVisible());
    ASSERT_TRUE(group->IsWindowVisible());
    // A rectangle that the frame cannot have by chance. Both panes start from it, so whichever
    // record is rewritten can be told from the one left alone.
    const CRect kept(11, 12, 113, 114);
    first->m_recentDockInfo.m_rectRecentFloatingRect = kept;
    second->m_recentDockInfo.m_rectRecentFloatingRect = kept;
    group->MoveBy(70, 40);
    CRect now;
    group->GetWindowRect(&now);

    GrabCaption(group);
    // The frame is let go without being moved. The new place is therefore recorded when the
    // caption is taken and not at the drop.
    group->SendMessage(WM_CANCELMODE);

    EXPECT_EQ(kept, first->m_recentDockInfo.m_rectRecentFloatingRect);
    EXPECT_EQ(now, second->m_recentDockInfo.m_rectRecentFloatingRect);
}
