// MDI tab groups: groups side by side sharing the client area, tabs moved
// between them, the resize remainder, the tab menu's permissions and
// Ctrl+Tab order across groups.
#include "MDIFixture.h"

using mditest::DocChild;
using mditest::MDIFrameFixture;

namespace {

class MDITabGroups : public MDIFrameFixture {
protected:
    void SetUp() override
    {
        MDIFrameFixture::SetUp();
        a = MakeChild(L"a");
        b = MakeChild(L"b");
        c = MakeChild(L"c");
        frame->EnableMDITabbedGroups(TRUE);
    }
    CDARAMDITabStrip* Group(int i) { return Client().GetGroup(i); }
    CRect GroupRect(int i) { return WindowIn(Group(i)->GetSafeHwnd(), frame->m_hWndMDIClient); }
    // Moves the active tab of group `from` into a new group made of the
    // right half of it.
    void SplitOff(int from)
    {
        CRect rect;
        Group(from)->GetWindowRect(&rect);
        rect.left = rect.left + rect.Width() / 2;
        CDARAMDITabStrip* made = Client().AddGroupAfter(Group(from), rect, TRUE);
        ASSERT_NE(nullptr, made);
        ASSERT_TRUE(Client().MoveTabBetweenGroups(Group(from), made, -1));
    }
    void GrowFrame(int dx)
    {
        CRect window;
        frame->GetWindowRect(&window);
        frame->SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height(),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    DocChild* a = nullptr;
    DocChild* b = nullptr;
    DocChild* c = nullptr;
};

}  // namespace

TEST_F(MDITabGroups, MovingATabMakesASecondGroupBesideTheFirst)
{
    ASSERT_EQ(1, Client().GetGroupCount());
    EXPECT_EQ(3, Group(0)->GetTabsNum());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), GroupRect(0));
    // The active child (the last made) goes right.
    SplitOff(0);
    ASSERT_EQ(2, Client().GetGroupCount());
    EXPECT_EQ(1, Client().GetSplitOrientation());
    EXPECT_EQ(CRect(0, 0, kWidth / 2, kHeight), GroupRect(0));
    EXPECT_EQ(CRect(kWidth / 2, 0, kWidth, kHeight), GroupRect(1));
    EXPECT_EQ(c->GetSafeHwnd(), Group(1)->GetTabWnd(0));
    EXPECT_EQ(Group(1), c->m_pRelatedTabGroup);
    EXPECT_EQ(1, Group(0)->m_nSplitterSide);
    EXPECT_EQ(0, Group(1)->m_nSplitterSide);
    // Its client area fills the new group's content area.
    CRect content = Group(1)->GetContentRect();
    Group(1)->ClientToScreen(&content);
    EXPECT_EQ(content, ClientOnScreen(c->GetSafeHwnd()));
    EXPECT_EQ(c->GetSafeHwnd(), Active());

    // Moving it back retires the emptied group; one group fills the client.
    ASSERT_TRUE(Client().MoveTabBetweenGroups(Group(1), Group(0), -1));
    ASSERT_EQ(1, Client().GetGroupCount());
    EXPECT_EQ(0, Client().GetSplitOrientation());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), GroupRect(0));
    EXPECT_EQ(3, Group(0)->GetTabsNum());
}

TEST_F(MDITabGroups, TabMenuOffersWhatTheGroupAllows)
{
    const struct {
        const char* name;
        DocChild* active;
        DWORD expected;
    } single[] = {{"one group of three: both kinds of new group", a, 3}};
    for (const auto& c0 : single) {
        Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c0.active->GetSafeHwnd()), 0);
        EXPECT_EQ(c0.expected, Client().GetTabMenuPermissions()) << c0.name;
    }
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c->GetSafeHwnd()), 0);
    SplitOff(0);
    const struct {
        const char* name;
        DocChild* active;
        DWORD expected;
    } split[] = {
        {"left group of two: a new group beside, move right", a, 1 | 8},
        {"right group of one: move left only", c, 4},
    };
    for (const auto& s : split) {
        Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(s.active->GetSafeHwnd()), 0);
        EXPECT_EQ(s.expected, Client().GetTabMenuPermissions()) << s.name;
    }
}

TEST_F(MDITabGroups, ResizeRemainderIsSharedOnceEveryGroupCanHaveAPixel)
{
    SplitOff(0);  // c to a new right half
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c->GetSafeHwnd()), 0);
    // b to a third group from the left group... first make b active there.
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b->GetSafeHwnd()), 0);
    SplitOff(0);
    ASSERT_EQ(3, Client().GetGroupCount());
    const int w0 = GroupRect(0).Width();
    const int w1 = GroupRect(1).Width();
    const struct {
        int grownBy;
        int share;
        int remainder;
    } steps[] = {{10, 3, 1}, {20, 6, 2}, {30, 10, 0}};
    for (const auto& step : steps) {
        GrowFrame(10);
        EXPECT_EQ(w0 + step.share, GroupRect(0).Width()) << step.grownBy;
        EXPECT_EQ(w1 + step.share, GroupRect(1).Width()) << step.grownBy;
        EXPECT_EQ(step.remainder, Client().GetResizeRemainder()) << step.grownBy;
        EXPECT_EQ(kWidth + step.grownBy, GroupRect(2).right) << "the last group ends at the edge";
    }
}

TEST_F(MDITabGroups, NextTabCrossesGroupsAndWraps)
{
    SplitOff(0);  // groups: [a, b] [c]
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c->GetSafeHwnd()), 0);
    Client().SendMessage(WM_MDINEXT, reinterpret_cast<WPARAM>(c->GetSafeHwnd()), 0);
    EXPECT_EQ(a->GetSafeHwnd(), Active()) << "past the last group: the first tab of the first";
    Client().SendMessage(WM_MDINEXT, reinterpret_cast<WPARAM>(a->GetSafeHwnd()), 1);
    EXPECT_EQ(c->GetSafeHwnd(), Active()) << "before the first: the last tab of the last group";
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->GetSafeHwnd()), 0);
    Client().SendMessage(WM_MDINEXT, reinterpret_cast<WPARAM>(a->GetSafeHwnd()), 0);
    EXPECT_EQ(b->GetSafeHwnd(), Active());
}

TEST_F(MDITabGroups, ClosingTheLastChildOfAGroupRetiresIt)
{
    SplitOff(0);
    ASSERT_EQ(2, Client().GetGroupCount());
    c->MDIDestroy();
    EXPECT_EQ(1, Client().GetGroupCount());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), GroupRect(0));
    EXPECT_NE(nullptr, Active());
    EXPECT_EQ(Active(), Group(0)->GetTabWnd(Group(0)->GetActiveTab()));
}

TEST_F(MDITabGroups, SplitterBoundsAndDropMoveTheSharedEdge)
{
    SplitOff(0);
    const CDARAMDITabDragMessages& drag = DARAMDITabDragMessages();
    CRect client;
    Client().GetWindowRect(&client);
    RECT bounds = {};
    ASSERT_TRUE(Client().SendMessage(drag.m_uiGetDragBounds, reinterpret_cast<WPARAM>(Group(0)->GetSafeHwnd()),
                                     reinterpret_cast<LPARAM>(&bounds)));
    EXPECT_EQ(CRect(client.left + 40, client.top, client.right - 40, client.bottom), CRect(bounds));
    EXPECT_FALSE(Client().SendMessage(drag.m_uiGetDragBounds, reinterpret_cast<WPARAM>(Group(1)->GetSafeHwnd()),
                                      reinterpret_cast<LPARAM>(&bounds)))
        << "the last group has no splitter after it";

    RECT moved = {client.left, client.top, client.left + 200, client.bottom};
    ASSERT_TRUE(Client().SendMessage(drag.m_uiDragComplete, reinterpret_cast<WPARAM>(Group(0)->GetSafeHwnd()),
                                     reinterpret_cast<LPARAM>(&moved)));
    EXPECT_EQ(CRect(0, 0, 200, kHeight), GroupRect(0));
    EXPECT_EQ(CRect(200, 0, kWidth, kHeight), GroupRect(1));
}

TEST_F(MDITabGroups, DraggingATabIntoTheEdgeZoneMakesANewGroup)
{
    CDARAMDITabStrip* group = Group(0);
    const CPoint tab = group->GetTabRect(group->GetActiveTab()).CenterPoint();
    const CPoint edge(kWidth - 10, 300);  // nearer the right edge than the bottom
    group->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.x, tab.y));
    ASSERT_EQ(group->GetSafeHwnd(), ::GetCapture());
    group->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
    CRect window;
    group->GetWindowRect(&window);
    EXPECT_EQ(CRect(window.left + kWidth / 2, window.top, window.right, window.bottom), Client().GetDropFeedback());
    EXPECT_TRUE(Client().IsFeedbackSideBySide());

    group->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge.x, edge.y));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    ASSERT_EQ(2, Client().GetGroupCount());
    EXPECT_EQ(c->GetSafeHwnd(), Group(1)->GetTabWnd(0));
    EXPECT_EQ(CRect(kWidth / 2, 0, kWidth, kHeight), GroupRect(1));
}

TEST_F(MDITabGroups, CancelledOrLoneTabDragsChangeNothing)
{
    CDARAMDITabStrip* group = Group(0);
    CPoint tab = group->GetTabRect(group->GetActiveTab()).CenterPoint();
    const CPoint edge(kWidth - 10, 300);
    group->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.x, tab.y));
    group->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
    ASSERT_FALSE(Client().GetDropFeedback().IsRectEmpty());
    group->SendMessage(WM_CANCELMODE);
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(1, Client().GetGroupCount());

    // With one group of one tab there is nowhere to go.
    a->MDIDestroy();
    b->MDIDestroy();
    ASSERT_EQ(1, group->GetTabsNum());
    tab = group->GetTabRect(0).CenterPoint();
    group->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.x, tab.y));
    group->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    group->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge.x, edge.y));
    EXPECT_EQ(1, Client().GetGroupCount());
}
