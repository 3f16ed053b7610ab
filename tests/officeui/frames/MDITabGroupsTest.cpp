// MDI tab groups: groups side by side sharing the client area, each drawn
// and driven by its tab window (clicks, drags within and between groups,
// the close button, the splitter), the resize remainder, the tab menu's
// permissions and Ctrl+Tab order across groups.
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
    // The tab window that draws a group and takes its clicks.
    CDARATabWnd& Tabs(int i) { return Group(i)->GetTabWindow(); }
    // The centre of a child's tab, in its group's tab window.
    CPoint TabCentre(int group, CWnd* child)
    {
        return Group(group)->GetTabRect(Group(group)->FindTab(child->GetSafeHwnd())).CenterPoint();
    }
    // A point of one window's client area in another's.
    static CPoint Map(CWnd& from, CWnd& to, CPoint point)
    {
        from.MapWindowPoints(&to, &point, 1);
        return point;
    }
    // The mouse as the user moves it: the cursor is where the button goes
    // down, since the tab window measures a drag from there.
    static void Press(CWnd& wnd, CPoint point)
    {
        CPoint screen = point;
        wnd.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
    static void Move(CWnd& wnd, CPoint point)
    {
        wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
    static void Release(CWnd& wnd, CPoint point)
    {
        wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    static void Click(CWnd& wnd, CPoint point)
    {
        Press(wnd, point);
        Release(wnd, point);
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
    CDARATabWnd& tabs = Tabs(0);
    const CPoint tab = group->GetTabRect(group->GetActiveTab()).CenterPoint();
    const CPoint edge(kWidth - 10, 300);  // nearer the right edge than the bottom
    Press(tabs, tab);
    ASSERT_EQ(tabs.GetSafeHwnd(), ::GetCapture());
    Move(tabs, edge);
    CRect window;
    group->GetWindowRect(&window);
    EXPECT_EQ(CRect(window.left + kWidth / 2, window.top, window.right, window.bottom), Client().GetDropFeedback());
    EXPECT_TRUE(Client().IsFeedbackSideBySide());

    Release(tabs, edge);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    ASSERT_EQ(2, Client().GetGroupCount());
    EXPECT_EQ(c->GetSafeHwnd(), Group(1)->GetTabWnd(0));
    EXPECT_EQ(CRect(kWidth / 2, 0, kWidth, kHeight), GroupRect(1));
    EXPECT_EQ(CDARATabWnd::RESIZE_VERT, Tabs(0).m_nResizeMode) << "the splitter after the first group";
    EXPECT_EQ(CDARATabWnd::RESIZE_NO, Tabs(1).m_nResizeMode);
}

TEST_F(MDITabGroups, CancelledOrLoneTabDragsChangeNothing)
{
    CDARAMDITabStrip* group = Group(0);
    CDARATabWnd& tabs = Tabs(0);
    CPoint tab = group->GetTabRect(group->GetActiveTab()).CenterPoint();
    const CPoint edge(kWidth - 10, 300);
    Press(tabs, tab);
    Move(tabs, edge);
    ASSERT_FALSE(Client().GetDropFeedback().IsRectEmpty());
    group->SendMessage(WM_CANCELMODE);
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(1, Client().GetGroupCount());

    // Escape in the active child, on its way through the windows above it.
    Press(tabs, tab);
    Move(tabs, edge);
    ASSERT_FALSE(Client().GetDropFeedback().IsRectEmpty());
    MSG escape = {c->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0x00010001};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &escape));
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    EXPECT_EQ(nullptr, ::GetCapture());
    Release(tabs, edge);
    EXPECT_EQ(1, Client().GetGroupCount()) << "the button let go after Escape drops nothing";

    // With one group of one tab there is nowhere to go.
    a->MDIDestroy();
    b->MDIDestroy();
    ASSERT_EQ(1, group->GetTabsNum());
    tab = group->GetTabRect(0).CenterPoint();
    Press(tabs, tab);
    Move(tabs, edge);
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    Release(tabs, edge);
    EXPECT_EQ(1, Client().GetGroupCount());
}

TEST_F(MDITabGroups, ClickingATabInEitherGroupActivatesItsChildAndGroup)
{
    SplitOff(0);  // groups: [a, b] [c], c active
    ASSERT_TRUE(Group(1)->m_bActiveGroup);
    Click(Tabs(0), TabCentre(0, a));
    EXPECT_EQ(a->GetSafeHwnd(), Active());
    EXPECT_EQ(a->GetSafeHwnd(), Group(0)->GetTabWnd(Group(0)->GetActiveTab()));
    EXPECT_TRUE(Group(0)->m_bActiveGroup);
    EXPECT_FALSE(Group(1)->m_bActiveGroup);
    EXPECT_TRUE(Tabs(0).m_bBoldInGroup) << "the active group's tab window knows it";
    EXPECT_FALSE(Tabs(1).m_bBoldInGroup);
    // The other group's tab is its active one already: the click still
    // makes its child the active child and its group the active group.
    Click(Tabs(1), TabCentre(1, c));
    EXPECT_EQ(c->GetSafeHwnd(), Active());
    EXPECT_TRUE(Group(1)->m_bActiveGroup);
    EXPECT_FALSE(Group(0)->m_bActiveGroup);
    // And back to the first group's active tab.
    Click(Tabs(0), TabCentre(0, a));
    EXPECT_EQ(a->GetSafeHwnd(), Active());
    EXPECT_TRUE(Group(0)->m_bActiveGroup);
    // The active child is on top of its group's content area.
    CRect content = Group(0)->GetContentRect();
    Group(0)->ClientToScreen(&content);
    EXPECT_EQ(content, ClientOnScreen(a->GetSafeHwnd()));
}

TEST_F(MDITabGroups, DraggingATabAlongItsRowReordersTheGroup)
{
    SplitOff(0);  // [a, b] [c]
    Click(Tabs(0), TabCentre(0, a));
    Press(Tabs(0), TabCentre(0, a));
    Move(Tabs(0), TabCentre(0, b));
    Release(Tabs(0), TabCentre(0, b));
    ASSERT_EQ(2, Group(0)->GetTabsNum());
    EXPECT_EQ(b->GetSafeHwnd(), Group(0)->GetTabWnd(0));
    EXPECT_EQ(a->GetSafeHwnd(), Group(0)->GetTabWnd(1));
    EXPECT_EQ(a->GetSafeHwnd(), Active());
    EXPECT_EQ(2, Client().GetGroupCount()) << "a drag along the row stays in the group";
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
}

TEST_F(MDITabGroups, DraggingATabOntoAnotherGroupsRowMovesItThere)
{
    SplitOff(0);  // [a, b] [c]
    Click(Tabs(0), TabCentre(0, b));
    Press(Tabs(0), TabCentre(0, b));
    // Over the other group's tab row.
    const CPoint over = Map(Tabs(1), Tabs(0), Group(1)->GetTabRowRect().CenterPoint());
    Move(Tabs(0), over);
    CRect content = Group(1)->GetContentRect();
    Group(1)->ClientToScreen(&content);
    EXPECT_EQ(content, Client().GetDropFeedback()) << "the target's content area is proposed";
    Release(Tabs(0), over);

    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty());
    ASSERT_EQ(2, Client().GetGroupCount());
    ASSERT_EQ(1, Group(0)->GetTabsNum());
    EXPECT_EQ(a->GetSafeHwnd(), Group(0)->GetTabWnd(0));
    ASSERT_EQ(2, Group(1)->GetTabsNum());
    EXPECT_EQ(b->GetSafeHwnd(), Group(1)->GetTabWnd(1));
    EXPECT_EQ(Group(1), b->m_pRelatedTabGroup);
    EXPECT_EQ(b->GetSafeHwnd(), Active());
    EXPECT_TRUE(Group(1)->m_bActiveGroup);
    content = Group(1)->GetContentRect();
    Group(1)->ClientToScreen(&content);
    EXPECT_EQ(content, ClientOnScreen(b->GetSafeHwnd())) << "it fills its new group";
}

TEST_F(MDITabGroups, DroppingATabInItsOwnGroupAsksForTheDragMenu)
{
    SplitOff(0);  // [a, b] [c]
    Click(Tabs(0), TabCentre(0, b));
    Press(Tabs(0), TabCentre(0, b));
    const CPoint middle = Group(0)->GetContentRect().CenterPoint();
    Move(Tabs(0), middle);
    EXPECT_TRUE(Client().GetDropFeedback().IsRectEmpty()) << "nothing proposed over its own content";
    Release(Tabs(0), middle);
    ASSERT_EQ(1u, frame->m_menus.size());
    EXPECT_EQ(DWORD(1 | 8), frame->m_menus[0].allowed) << "a new group beside, or the next group";
    // The frame showed its menu: nothing moved by itself.
    EXPECT_EQ(2, Group(0)->GetTabsNum());
    EXPECT_EQ(1, Group(1)->GetTabsNum());
}

TEST_F(MDITabGroups, TheCloseButtonOfALoneTabClosesItsGroup)
{
    SplitOff(0);  // [a, b] [c]
    const HWND cHwnd = c->GetSafeHwnd();
    CDARATabButton& close = Tabs(1).GetCloseButton();
    ASSERT_TRUE(close.GetSafeHwnd());
    Tabs(1).SendMessage(WM_COMMAND, MAKEWPARAM(close.GetDlgCtrlID(), BN_CLICKED),
                        reinterpret_cast<LPARAM>(close.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindow(cHwnd));
    ASSERT_EQ(1, Client().GetGroupCount());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), GroupRect(0));
    EXPECT_EQ(CDARATabWnd::RESIZE_NO, Tabs(0).m_nResizeMode) << "no splitter after the last group";
    EXPECT_TRUE(Group(0)->m_bActiveGroup);
    EXPECT_EQ(Active(), Group(0)->GetTabWnd(Group(0)->GetActiveTab()));
}

TEST_F(MDITabGroups, DraggingTheSplitterMovesTheSharedEdgeWithinItsBounds)
{
    SplitOff(0);  // [a, b] [c]
    CDARATabWnd& tabs = Tabs(0);
    const CRect bar = tabs.GetResizeBarRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    const int half = bar.Width() / 2;
    const int minExtent = 40;
    const struct {
        const char* name;
        int x;         // where the splitter is let go, in the first group
        int expected;  // the first group's new width
    } cases[] = {
        {"inside the bounds", 200, 200 - half + bar.Width()},
        {"too far left: the bar stops at the bound", 5, minExtent + bar.Width()},
        {"too far right", kWidth - 1, kWidth - minExtent},
    };
    for (const auto& test : cases) {
        const CRect grip = tabs.GetResizeBarRect();
        Press(tabs, grip.CenterPoint());
        ASSERT_EQ(tabs.GetSafeHwnd(), ::GetCapture()) << test.name;
        Move(tabs, CPoint(test.x, grip.CenterPoint().y));
        Release(tabs, CPoint(test.x, grip.CenterPoint().y));
        EXPECT_EQ(nullptr, ::GetCapture()) << test.name;
        EXPECT_EQ(CRect(0, 0, test.expected, kHeight), GroupRect(0)) << test.name;
        EXPECT_EQ(CRect(test.expected, 0, kWidth, kHeight), GroupRect(1)) << test.name;
        CRect content = Group(1)->GetContentRect();
        Group(1)->ClientToScreen(&content);
        EXPECT_EQ(content, ClientOnScreen(c->GetSafeHwnd())) << test.name;
    }
}

// With tab icons each group's tab window draws from an image list of its
// own that holds each distinct icon once; without them no group has a list.
TEST_F(MDITabGroups, EachGroupDrawsItsTabIconsFromAnImageListOfItsOwn)
{
    const HICON page = ::LoadIconW(nullptr, IDI_APPLICATION);
    const HICON info = ::LoadIconW(nullptr, IDI_INFORMATION);
    const HICON warning = ::LoadIconW(nullptr, IDI_WARNING);
    ASSERT_TRUE(page && info && warning && page != info && info != warning && page != warning);
    const HICON icons[] = {page, info, page};
    DocChild* children[] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        children[i]->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons[i]));
    CDARAMDITabParams params;
    params.m_bTabIcons = TRUE;
    frame->EnableMDITabbedGroups(TRUE, params);
    ASSERT_EQ(1, Client().GetGroupCount());
    auto imageOf = [&](int group, DocChild* child) {
        return static_cast<int>(Tabs(group).GetTabImage(Group(group)->FindTab(child->GetSafeHwnd())));
    };
    CImageList* first = Tabs(0).GetImageList();
    ASSERT_NE(nullptr, first);
    const HIMAGELIST firstList = first->GetSafeHandle();
    EXPECT_EQ(2, first->GetImageCount()) << "one image per distinct icon";
    EXPECT_EQ(imageOf(0, a), imageOf(0, c)) << "the same icon, the same image";
    EXPECT_NE(imageOf(0, a), imageOf(0, b));
    for (DocChild* child : children)
        EXPECT_TRUE(Tabs(0).TabHasImage(Group(0)->FindTab(child->GetSafeHwnd())));

    // The active child (c) goes to a new group, which draws from its own list.
    SplitOff(0);  // [a, b] [c]
    Client().SyncTabs(FALSE);
    ASSERT_EQ(2, Client().GetGroupCount());
    ASSERT_EQ(c->GetSafeHwnd(), Group(1)->GetTabWnd(0));
    CImageList* second = Tabs(1).GetImageList();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(firstList, second->GetSafeHandle()) << "a list of its own";
    EXPECT_EQ(1, second->GetImageCount());
    EXPECT_EQ(0, imageOf(1, c));
    EXPECT_TRUE(Tabs(1).TabHasImage(0));

    // A changed icon joins its group's list.
    b->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(warning));
    Client().SyncTabs(FALSE);
    ASSERT_NE(nullptr, Tabs(0).GetImageList());
    EXPECT_EQ(firstList, Tabs(0).GetImageList()->GetSafeHandle());
    EXPECT_EQ(3, Tabs(0).GetImageList()->GetImageCount());
    EXPECT_EQ(2, imageOf(0, b));
    EXPECT_EQ(1, Tabs(1).GetImageList()->GetImageCount()) << "the other group's list is not touched";

    // Icons off: no group draws images.
    frame->EnableMDITabbedGroups(TRUE, CDARAMDITabParams());
    for (int g = 0; g < Client().GetGroupCount(); ++g) {
        EXPECT_EQ(nullptr, Tabs(g).GetImageList()) << "group " << g;
        for (int t = 0; t < Group(g)->GetTabsNum(); ++t)
            EXPECT_FALSE(Tabs(g).TabHasImage(t)) << "icons off: group " << g << " tab " << t;
    }
}

TEST_F(MDITabGroups, ATabDroppedNearTheBottomMakesAStackedGroupWithASplitterBelow)
{
    CDARATabWnd& tabs = Tabs(0);
    const CPoint tab = Group(0)->GetTabRect(Group(0)->GetActiveTab()).CenterPoint();
    const CPoint bottom(kWidth / 2, kHeight - 10);  // nearer the bottom edge than the right
    Press(tabs, tab);
    Move(tabs, bottom);
    CRect window;
    Group(0)->GetWindowRect(&window);
    EXPECT_EQ(CRect(window.left, window.top + kHeight / 2, window.right, window.bottom), Client().GetDropFeedback());
    EXPECT_FALSE(Client().IsFeedbackSideBySide());
    Release(tabs, bottom);
    ASSERT_EQ(2, Client().GetGroupCount());
    EXPECT_EQ(2, Client().GetSplitOrientation());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight / 2), GroupRect(0));
    EXPECT_EQ(CRect(0, kHeight / 2, kWidth, kHeight), GroupRect(1));
    EXPECT_EQ(CDARATabWnd::RESIZE_HORIZ, tabs.m_nResizeMode) << "the splitter below the upper group";

    // Its splitter moves the shared edge up and down.
    const CRect bar = tabs.GetResizeBarRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    const int y = 120;
    Press(tabs, bar.CenterPoint());
    Move(tabs, CPoint(bar.CenterPoint().x, y));
    Release(tabs, CPoint(bar.CenterPoint().x, y));
    const int edge = y - bar.Height() / 2 + bar.Height();
    EXPECT_EQ(CRect(0, 0, kWidth, edge), GroupRect(0));
    EXPECT_EQ(CRect(0, edge, kWidth, kHeight), GroupRect(1));
    CRect content = Group(1)->GetContentRect();
    Group(1)->ClientToScreen(&content);
    EXPECT_EQ(content, ClientOnScreen(c->GetSafeHwnd()));
}

namespace {

// The children of each group, tab by tab.
std::vector<std::vector<HWND>> GroupContents(CDARAMainClientAreaWnd& client)
{
    std::vector<std::vector<HWND>> contents;
    for (int g = 0; g < client.GetGroupCount(); ++g) {
        contents.emplace_back();
        for (int t = 0; t < client.GetGroup(g)->GetTabsNum(); ++t)
            contents.back().push_back(client.GetGroup(g)->GetTabWnd(t));
    }
    return contents;
}

}  // namespace

TEST_F(MDITabGroups, GroupsTurnedOffAndOnAgainKeepTheirChildrenOrderAndSizes)
{
    const struct {
        const char* name;
        void (*off)(mditest::DocFrame*);
    } ways[] = {
        {"groups off", [](mditest::DocFrame* f) { f->EnableMDITabbedGroups(FALSE); }},
        {"MDI tabs instead", [](mditest::DocFrame* f) { f->EnableMDITabs(TRUE); }},
    };
    SplitOff(0);  // [a, b] [c]
    ASSERT_EQ(2, Client().GetGroupCount());
    for (const auto& way : ways) {
        const auto contents = GroupContents(Client());
        const std::vector<HWND> groups = {Group(0)->GetSafeHwnd(), Group(1)->GetSafeHwnd()};
        const CRect left = GroupRect(0);
        const CRect right = GroupRect(1);

        way.off(frame);
        EXPECT_FALSE(frame->IsMDITabbedGroup()) << way.name;
        for (HWND group : groups) {
            EXPECT_TRUE(::IsWindow(group)) << way.name << ": kept for later";
            EXPECT_FALSE(::IsWindowVisible(group)) << way.name;
        }
        for (DocChild* child : {a, b, c})
            EXPECT_EQ(way.off == ways[0].off, (child->GetStyle() & WS_SYSMENU) != 0) << way.name;

        frame->EnableMDITabbedGroups(TRUE);
        ASSERT_EQ(2, Client().GetGroupCount()) << way.name;
        EXPECT_EQ(groups, std::vector<HWND>({Group(0)->GetSafeHwnd(), Group(1)->GetSafeHwnd()})) << way.name;
        EXPECT_EQ(contents, GroupContents(Client())) << way.name;
        EXPECT_EQ(left, GroupRect(0)) << way.name;
        EXPECT_EQ(right, GroupRect(1)) << way.name;
        EXPECT_TRUE(Group(0)->IsWindowVisible() && Group(1)->IsWindowVisible()) << way.name;
        EXPECT_EQ(Group(1), c->m_pRelatedTabGroup) << way.name;
        CRect content = Group(1)->GetContentRect();
        Group(1)->ClientToScreen(&content);
        EXPECT_EQ(content, ClientOnScreen(c->GetSafeHwnd())) << way.name << ": the child fills its group again";
        EXPECT_FALSE(c->GetStyle() & WS_SYSMENU) << way.name;
    }
}

// Switched off on the client area itself, with the children still without
// their captions, the groups give the client area its sunken edge back.
TEST_F(MDITabGroups, GroupsSwitchedOffGiveTheClientAreaItsEdgeBack)
{
    ASSERT_EQ(0u, Client().GetExStyle() & WS_EX_CLIENTEDGE);
    ASSERT_FALSE(a->GetStyle() & WS_SYSMENU);
    Client().SetGroupMode(FALSE, Client().GetTabParams());
    EXPECT_NE(0u, Client().GetExStyle() & WS_EX_CLIENTEDGE);
}

TEST_F(MDITabGroups, ChildrenClosedOrOpenedWhileTheGroupsAreOffFindTheirPlaces)
{
    SplitOff(0);  // [a, b] [c]; the right group is the active one
    frame->EnableMDITabbedGroups(FALSE);
    b->MDIDestroy();
    DocChild* d = MakeChild(L"d");
    frame->EnableMDITabbedGroups(TRUE);
    EXPECT_EQ(std::vector<std::vector<HWND>>({{a->GetSafeHwnd()}, {c->GetSafeHwnd(), d->GetSafeHwnd()}}),
              GroupContents(Client()));
    EXPECT_EQ(d->GetSafeHwnd(), Active());
    EXPECT_EQ(Group(1), Client().FindFlaggedGroup());

    // A group whose children all closed meanwhile is not brought back.
    frame->EnableMDITabbedGroups(FALSE);
    a->MDIDestroy();
    frame->EnableMDITabbedGroups(TRUE);
    ASSERT_EQ(1, Client().GetGroupCount());
    EXPECT_EQ(std::vector<std::vector<HWND>>({{c->GetSafeHwnd(), d->GetSafeHwnd()}}), GroupContents(Client()));
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), GroupRect(0));
}

TEST_F(MDITabGroups, AChildOpenedWhileTheGroupsShowJoinsTheActiveGroup)
{
    SplitOff(0);  // [a, b] [c]; the right group is the active one
    ASSERT_EQ(Group(1), Client().FindFlaggedGroup());
    ASSERT_EQ(std::vector<std::vector<HWND>>({{a->GetSafeHwnd(), b->GetSafeHwnd()}, {c->GetSafeHwnd()}}),
              GroupContents(Client()));
    // The new child is the MDI client's active child before it is visible:
    // it can have no tab yet, and activating it must not loop.
    DocChild* d = MakeChild(L"d");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(d->GetSafeHwnd(), Active());
    EXPECT_EQ(std::vector<std::vector<HWND>>({{a->GetSafeHwnd(), b->GetSafeHwnd()}, {c->GetSafeHwnd(), d->GetSafeHwnd()}}),
              GroupContents(Client()));
    EXPECT_EQ(Group(1), d->m_pRelatedTabGroup);
    EXPECT_EQ(1, Group(1)->GetActiveTab());
    CRect content = Group(1)->GetContentRect();
    Group(1)->ClientToScreen(&content);
    EXPECT_EQ(content, ClientOnScreen(d->GetSafeHwnd()));
}

namespace {
// A child the MDI tabs never show.
class UntabbedChild : public DocChild {
public:
    UntabbedChild() : DocChild(L"untabbed") {}
    BOOL CanShowOnMDITabs() override { return FALSE; }
};
}  // namespace

TEST_F(MDITabGroups, AnActiveChildThatShowsOnNoTabLeavesTheGroupsAsTheyAre)
{
    const auto before = GroupContents(Client());
    auto* untabbed = new UntabbedChild;  // deletes itself with its window
    ASSERT_TRUE(untabbed->Create(nullptr, L"untabbed", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                 CRect(10, 10, 210, 160), frame));
    EXPECT_EQ(untabbed->GetSafeHwnd(), Active());
    Client().SyncGroups(TRUE);
    EXPECT_EQ(before, GroupContents(Client()));
    EXPECT_EQ(nullptr, Client().FindTabStripOf(untabbed->GetSafeHwnd()));
}

TEST_F(MDITabGroups, ClosingAChildBehindTheActiveOneLeavesTheActiveChildInFront)
{
    SplitOff(0);  // [a, b] [c]; c is the active child
    DocChild* d = MakeChild(L"d");  // [a, b] [c, d]
    ASSERT_EQ(d->GetSafeHwnd(), Active());
    const struct {
        const char* name;
        DocChild* closed;
    } cases[] = {
        {"in the other group", a},
        {"in the active child's own group", c},
    };
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.name);
        c0.closed->MDIDestroy();
        EXPECT_EQ(d->GetSafeHwnd(), Active());
        EXPECT_EQ(Group(1), Client().FindFlaggedGroup());
        EXPECT_EQ(d->GetSafeHwnd(), Group(1)->GetTabWnd(Group(1)->GetActiveTab()));
    }
    // Closing the active child itself brings its group's next tab forward.
    d->MDIDestroy();
    ASSERT_EQ(1, Client().GetGroupCount());
    EXPECT_EQ(b->GetSafeHwnd(), Active());
}
