// MDI tabs: one tab per child, kept in step with the children's titles,
// activation and destruction, driven by messages; the tabbed look of a
// child without a system menu; the window list of the Window menu.
#include "MDIFixture.h"

#include "officeui/docking/DARADockingControlBar.h"

#include <string>

using mditest::DocChild;
using mditest::MDIFrameFixture;

namespace {

class MDITabs : public MDIFrameFixture {
protected:
    CDARAMDITabStrip* Strip() { return Client().GetTabStrip(); }
    std::vector<std::wstring> Labels()
    {
        std::vector<std::wstring> labels;
        for (int i = 0; i < Strip()->GetTabsNum(); ++i)
            labels.emplace_back(static_cast<LPCWSTR>(Strip()->GetTabLabel(i)));
        return labels;
    }
    HWND ActiveTabWnd() { return Strip()->GetTabWnd(Strip()->GetActiveTab()); }
};

}  // namespace

TEST_F(MDITabs, TabsFollowTheChildren)
{
    DocChild* first = MakeChild(L"one");
    frame->EnableMDITabs(TRUE);
    ASSERT_NE(nullptr, Strip());
    DocChild* second = MakeChild(L"two");
    DocChild* third = MakeChild(L"three");
    EXPECT_EQ(std::vector<std::wstring>({L"one", L"two", L"three"}), Labels());
    EXPECT_EQ(third->GetSafeHwnd(), Active());
    EXPECT_EQ(third->GetSafeHwnd(), ActiveTabWnd());

    second->SetWindowText(L"renamed");
    EXPECT_EQ(std::vector<std::wstring>({L"one", L"renamed", L"three"}), Labels());

    // Activation by message moves the active tab.
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->GetSafeHwnd()), 0);
    EXPECT_EQ(first->GetSafeHwnd(), ActiveTabWnd());

    // Destroying a child drops its tab; another child's tab is active.
    const HWND firstHwnd = first->GetSafeHwnd();
    first->MDIDestroy();
    EXPECT_FALSE(::IsWindow(firstHwnd));
    EXPECT_EQ(std::vector<std::wstring>({L"renamed", L"three"}), Labels());
    EXPECT_EQ(Active(), ActiveTabWnd());
    EXPECT_NE(nullptr, Active());
}

TEST_F(MDITabs, ClientSitsUnderTheTabRowAndChildrenFillIt)
{
    MakeChild(L"one");
    DocChild* second = MakeChild(L"two");
    frame->EnableMDITabs(TRUE);
    CRect strip = WindowIn(Strip()->GetSafeHwnd(), frame->GetSafeHwnd());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), strip);
    CRect content = Strip()->GetContentRect();
    EXPECT_EQ(CRect(content.left, Strip()->GetTabRowHeight(), kWidth - content.left, kHeight - content.left), content);
    EXPECT_EQ(content, WindowIn(frame->m_hWndMDIClient, frame->GetSafeHwnd()));
    EXPECT_EQ(0u, Client().GetExStyle() & WS_EX_CLIENTEDGE) << "no sunken edge inside the tabs";

    // The active child's client area covers the MDI client's exactly, and
    // it has the tabbed look.
    EXPECT_EQ(ClientOnScreen(frame->m_hWndMDIClient), ClientOnScreen(second->GetSafeHwnd()));
    EXPECT_EQ(0u, second->GetStyle() & (WS_SYSMENU | WS_CAPTION));
    EXPECT_FALSE(second->IsZoomed());

    // Switching the tabs off brings the captions and the edge back.
    frame->EnableMDITabs(FALSE);
    EXPECT_FALSE(Strip()->IsWindowVisible());
    EXPECT_NE(0u, second->GetStyle() & WS_SYSMENU);
    EXPECT_NE(0u, Client().GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), WindowIn(frame->m_hWndMDIClient, frame->GetSafeHwnd()));
}

TEST_F(MDITabs, ClickingATabActivatesItsChild)
{
    DocChild* first = MakeChild(L"one");
    MakeChild(L"two");
    frame->EnableMDITabs(TRUE);
    const CPoint centre = Strip()->GetTabRect(0).CenterPoint();
    Strip()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    Strip()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(first->GetSafeHwnd(), Active());
    EXPECT_EQ(0, Strip()->GetActiveTab());
    // Off every tab nothing changes.
    Strip()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kWidth - 5, 5));
    EXPECT_EQ(first->GetSafeHwnd(), Active());
}

TEST_F(MDITabs, NextAndPreviousWrapAroundTheTabs)
{
    DocChild* a = MakeChild(L"a");
    DocChild* b = MakeChild(L"b");
    DocChild* c = MakeChild(L"c");
    frame->EnableMDITabs(TRUE);
    const struct {
        const char* name;
        CWnd* from;
        LPARAM previous;
        CWnd* to;
    } cases[] = {
        {"next of the last is the first", c, 0, a},
        {"next goes right", a, 0, b},
        {"previous goes left", b, 1, a},
        {"previous of the first is the last", a, 1, c},
    };
    for (const auto& step : cases) {
        Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(step.from->GetSafeHwnd()), 0);
        Client().SendMessage(WM_MDINEXT, reinterpret_cast<WPARAM>(step.from->GetSafeHwnd()), step.previous);
        EXPECT_EQ(step.to->GetSafeHwnd(), Active()) << step.name;
        EXPECT_EQ(step.to->GetSafeHwnd(), ActiveTabWnd()) << step.name;
    }
}

TEST_F(MDIFrameFixture, ChildWithoutSystemMenuCoversTheClientAndComesBack)
{
    DocChild* child = MakeChild(L"plain");
    const CRect before = WindowIn(child->GetSafeHwnd(), frame->m_hWndMDIClient);
    child->ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
    EXPECT_EQ(ClientOnScreen(frame->m_hWndMDIClient), ClientOnScreen(child->GetSafeHwnd()));
    child->ModifyStyle(0, WS_SYSMENU, SWP_FRAMECHANGED);
    EXPECT_EQ(before, WindowIn(child->GetSafeHwnd(), frame->m_hWndMDIClient));
}

TEST_F(MDIFrameFixture, WindowMenuListsTheChildrenAndTheWindowsDialog)
{
    HMENU bar = ::CreateMenu();
    HMENU window = ::CreatePopupMenu();
    ::AppendMenuW(window, MF_STRING, ID_WINDOW_NEW, L"New Window");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), L"Window");
    ::SetMenu(frame->GetSafeHwnd(), bar);
    frame->GetWindowMenuPopup(bar);
    Client().SendMessage(WM_MDISETMENU, reinterpret_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(window));
    MakeChild(L"one");
    MakeChild(L"two");

    std::vector<CDARAWindowListItem> items;
    frame->GetWindowListItems(window, items);
    ASSERT_EQ(3u, items.size());
    EXPECT_TRUE(items[0].m_bSeparator);
    EXPECT_NE(-1, items[1].m_strText.Find(L"one"));
    EXPECT_FALSE(items[1].m_bChecked);
    EXPECT_NE(-1, items[2].m_strText.Find(L"two"));
    EXPECT_TRUE(items[2].m_bChecked) << "the active child";

    frame->m_uiWindowsDlgMenuId = 0x9200;
    frame->m_strWindowsDlgMenuText = L"Windows...";
    frame->m_bShowWindowsDlgAlways = TRUE;
    frame->GetWindowListItems(window, items);
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(0x9200u, items.back().m_nID);

    // A popup that is not the Window menu gets no list.
    HMENU other = ::CreatePopupMenu();
    ::AppendMenuW(other, MF_STRING, 0x9300, L"Other");
    frame->GetWindowListItems(other, items);
    EXPECT_TRUE(items.empty());
    ::DestroyMenu(other);
    ::SetMenu(frame->GetSafeHwnd(), nullptr);
    ::DestroyMenu(bar);
}

TEST_F(MDITabs, PaneBecomesATabbedDocumentAndDocksBackAtItsPlace)
{
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* pane = new CDARADockingControlBar;
    ASSERT_TRUE(pane->Create(L"Folders", frame, CRect(0, 0, 150, 200), TRUE, 0x7101, WS_CHILD | CBRS_LEFT, 0x20,
                             DARA_CBRS_FULL));
    pane->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    frame->RecalcLayout();
    const CRect docked = WindowIn(pane->GetSafeHwnd(), frame->GetSafeHwnd());
    ASSERT_EQ(0, docked.left);
    MakeChild(L"doc");
    frame->EnableMDITabs(TRUE);

    CDARAMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(child, pane->GetParent());
    EXPECT_TRUE(pane->IsMDITabbed());
    EXPECT_EQ(child->GetSafeHwnd(), Active());
    EXPECT_EQ(std::vector<std::wstring>({L"doc", L"Folders"}), Labels());
    EXPECT_EQ(ClientOnScreen(child->GetSafeHwnd()), ClientOnScreen(pane->GetSafeHwnd()) )
        << "the pane fills its child";

    const HWND childHwnd = child->GetSafeHwnd();
    ASSERT_TRUE(frame->TabbedDocumentToControlBar(child));
    EXPECT_FALSE(::IsWindow(childHwnd)) << "the temporary child closed";
    EXPECT_EQ(frame, pane->GetParent());
    EXPECT_FALSE(pane->IsMDITabbed());
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(docked, WindowIn(pane->GetSafeHwnd(), frame->GetSafeHwnd()));
    EXPECT_EQ(std::vector<std::wstring>({L"doc"}), Labels());
    EXPECT_FALSE(frame->TabbedDocumentToControlBar(static_cast<CDARAMDIChildWnd*>(frame->MDIGetActive())))
        << "a child without a pane";
    frame->DestroyWindow();
    frame = nullptr;
    delete pane;
}
