// A tab group pinned to the side, driven by the real mouse (SendInput under
// Xvfb) as a person uses it: the group's pin gives every tab a strip of its
// own, linked as one group; resting on a strip slides out that strip's pane
// and puts the strip on top of its group; the pin of any pane slid out
// brings the whole group back as tabs where it stood.
#include "RealInputFixture.h"

#include "UiHarness.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARACaptionButton.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARADockBarRow.h"

#include <gtest/gtest.h>

namespace {

class AutoHideGroupTest : public docktest::RealInputFrameTest {
protected:
    void SetUp() override
    {
        docktest::RealInputFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
        const wchar_t* titles[] = {L"Properties", L"Classes", L"Toolbox"};
        for (int i = 0; i < 3; ++i) {
            panes[i] = MakePane(901 + i, CSize(160, 200), DARA_CBRS_FULL, titles[i]);
            ASSERT_NE(nullptr, panes[i]);
        }
        Manager()->DockControlBar(panes[0], AFX_IDW_DOCKBAR_RIGHT);
        for (int i = 1; i < 3; ++i)
            ASSERT_NE(nullptr, panes[i]->AttachToTabWnd(panes[0], DM_UNKNOWN, FALSE));
        group = panes[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(3, group->TabCount());
        // The middle tab is the one shown.
        group->TabWindow()->SetActiveTab(1);
        frame->RecalcLayout();
        place = InFrame(group);
        page = InFrame(panes[1]).Size();
        frame->SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
    }
    void TearDown() override
    {
        if (frame)
            docktest::DockingFrameTest::TearDown();
    }

    // The cursor goes to the screen point through the input queue; what
    // the move caused is handled.
    static bool MoveTo(CPoint to)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = ::MulDiv(to.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = ::MulDiv(to.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ::SendInput(1, &input, sizeof(input));
        const bool there = uitest::PumpUntil([&] {
            POINT now;
            ::GetCursorPos(&now);
            return CPoint(now) == to;
        });
        uitest::PumpPending();
        return there;
    }
    static void Click(CPoint at)
    {
        uitest::SendMouseClick(at);
        uitest::PumpUntil([] { return ::GetAsyncKeyState(VK_LBUTTON) >= 0 && ::GetCapture() == nullptr; }, 3000);
        uitest::PumpPending();
    }
    // Pins the group by the pin button on its caption.
    void PinByItsButton(CDARADockingControlBar* bar)
    {
        CDARACaptionButton* pin = bar->FindButtonByHit(DARA_HTPIN);
        ASSERT_NE(nullptr, pin);
        CRect window;
        bar->GetWindowRect(&window);
        const CPoint at = window.TopLeft() + pin->m_rect.CenterPoint();
        ASSERT_TRUE(MoveTo(at));
        Click(at);
    }
    // Rests the mouse on a strip until its pane has slid out whole.
    bool HoverUntilOut(CDARAAutoHideToolBar* strip, CDARADockingControlBar* pane)
    {
        CRect rect;
        strip->GetWindowRect(&rect);
        if (!MoveTo(rect.CenterPoint() + CPoint(0, -3)) || !MoveTo(rect.CenterPoint()))
            return false;
        return uitest::PumpUntil([&] { return pane->IsWindowVisible() && !pane->IsSliding(); }, 5000);
    }
    // Moves the mouse into the view until every pane has slid back in.
    bool LeaveUntilIn()
    {
        if (!MoveTo(Screen(60, 60)))
            return false;
        return uitest::PumpUntil(
            [&] {
                for (CDARADockingControlBar* pane : panes)
                    if (pane->IsWindowVisible())
                        return false;
                return true;
            },
            5000);
    }
    CDARAAutoHideToolBar* StripOf(int i) const { return panes[i]->m_pAutoHideBar; }

    CDARADockingControlBar* panes[3] = {};
    CDARABaseTabbedBar* group = nullptr;
    CRect place;
    CSize page;  // a tab's size in the group
};

}  // namespace

TEST_F(AutoHideGroupTest, EachTabOfAPinnedGroupHasItsOwnStripAndSlidesOutFromIt)
{
    PinByItsButton(group);
    frame->RecalcLayout();
    CDARAAutoHideToolBar* strips[3] = {};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(panes[i]->IsAutoHideMode()) << i;
        strips[i] = StripOf(i);
        ASSERT_NE(nullptr, strips[i]) << i;
        EXPECT_EQ(1, strips[i]->GetButtonCount()) << i;
        EXPECT_EQ(panes[i], strips[i]->GetFirstBar()) << i;
        EXPECT_TRUE(strips[i]->IsWindowVisible()) << i;
    }
    EXPECT_NE(strips[0], strips[1]);
    EXPECT_NE(strips[1], strips[2]);
    // One row of the right-hand strip, in tab order, linked as one group:
    // first and last marked, the shown tab's strip on top.
    CDARADockBarRow* row = strips[0]->GetDockBarRow();
    ASSERT_NE(nullptr, row);
    CList<CDARAControlBar*, CDARAControlBar*> linked;
    row->GetGroup(strips[2], linked);
    ASSERT_EQ(3, linked.GetCount());
    EXPECT_EQ(strips[0], linked.GetHead());
    EXPECT_EQ(strips[2], linked.GetTail());
    const struct {
        BOOL first, last, onTop;
    } flags[] = {{TRUE, FALSE, FALSE}, {FALSE, FALSE, TRUE}, {FALSE, TRUE, FALSE}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(flags[i].first, strips[i]->m_bBarFlag1) << i;
        EXPECT_EQ(flags[i].last, strips[i]->m_bBarFlag2) << i;
        EXPECT_EQ(flags[i].onTop, strips[i]->m_bBarFlag3) << i;
        EXPECT_LT(InFrame(strips[i]).top, i < 2 ? InFrame(strips[i + 1]).top : kHeight) << i;
    }
    // Only the strip on top spells out its title: it is the longest.
    EXPECT_GT(InFrame(strips[1]).Height(), InFrame(strips[0]).Height());
    EXPECT_EQ(InFrame(strips[0]).Height(), InFrame(strips[2]).Height());
    EXPECT_FALSE(group->IsWindowVisible());

    // Each strip, rested on, slides out its own pane, not the shown tab,
    // and goes on top of its group.
    for (int i : {0, 2, 1}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(HoverUntilOut(strips[i], panes[i]));
        for (int other = 0; other < 3; ++other) {
            if (other != i) {
                EXPECT_FALSE(panes[other]->IsWindowVisible()) << other;
            }
            EXPECT_EQ(other == i, strips[other]->m_bBarFlag3 != FALSE) << other;
        }
        EXPECT_GT(panes[i]->m_cyGripper, 0);  // a pane of its own, with its caption
        // Out at the size it had as a tab, along the whole side.
        EXPECT_EQ(page.cx, InFrame(panes[i]).Width());
        EXPECT_EQ(kHeight, InFrame(panes[i]).Height());
        ASSERT_TRUE(LeaveUntilIn());
    }
}

TEST_F(AutoHideGroupTest, ThePinOfAnyPaneSlidOutBringsTheWholeGroupBack)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        PinByItsButton(group);
        frame->RecalcLayout();
        ASSERT_TRUE(panes[i]->IsAutoHideMode());
        HWND strips[3];
        for (int s = 0; s < 3; ++s)
            strips[s] = StripOf(s)->GetSafeHwnd();
        ASSERT_TRUE(HoverUntilOut(StripOf(i), panes[i]));
        PinByItsButton(panes[i]);
        frame->RecalcLayout();

        for (int p = 0; p < 3; ++p) {
            EXPECT_FALSE(panes[p]->IsAutoHideMode()) << p;
            EXPECT_EQ(group, panes[p]->GetParentTabbedBar()) << p;
            EXPECT_FALSE(::IsWindow(strips[p])) << p;
            EXPECT_EQ(nullptr, panes[p]->m_pAutoHideBar) << p;
        }
        ASSERT_EQ(3, group->TabCount());
        // Back in tab order: the first strip's pane docked back first and
        // the others joined it.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(panes[p]->GetSafeHwnd(), group->TabWindow()->GetTabWnd(p)->GetSafeHwnd()) << p;
        EXPECT_TRUE(group->IsWindowVisible());
        EXPECT_EQ(place, InFrame(group));
        EXPECT_TRUE(Manager()->GetAutoHideList().IsEmpty());
        EXPECT_EQ(kWidth - place.Width() - 4, Manager()->GetInnerRect().right);
    }
}
