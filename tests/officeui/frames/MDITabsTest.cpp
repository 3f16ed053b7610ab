// MDI tabs: one tab per child, kept in step with the children's titles,
// activation and destruction, driven by messages; the tabbed look of a
// child without a system menu; the window list of the Window menu.
#include "MDIFixture.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <algorithm>
#include <memory>

#include <string>

using mditest::DocChild;
using mditest::MDIFrameFixture;

namespace {

class MDITabs : public MDIFrameFixture {
protected:
    // Looked up afresh on each call because the strip does not exist until the tabs have been
    // turned on. Tests call EnableMDITabs before using this or the helpers built on it.
    CDARAMDITabStrip* Strip() { return Client().GetTabStrip(); }
    std::vector<std::wstring> Labels()
    {
        std::vector<std::wstring> labels;
        for (int i = 0; i < Strip()->GetTabsNum(); ++i)
            labels.emplace_back(static_cast<LPCWSTR>(Strip()->GetTabLabel(i)));
        return labels;
    }
    HWND ActiveTabWnd() { return Strip()->GetTabWnd(Strip()->GetActiveTab()); }
    // The library's tab window that draws and takes the clicks.
    CDARATabWnd& Tabs() { return Strip()->GetTabWindow(); }
    // The point is in the window's client coordinates. Sent messages are handled before
    // SendMessage returns, so the result can be checked straight after the click.
    void Click(CWnd& wnd, CPoint point)
    {
        wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    // Presses a tab, drags it onto another one and lets go.
    void DragTab(int from, int to)
    {
        // The strip's tab rectangles can serve as points in the tab window because that window
        // fills the strip from its top left corner.
        const CPoint start = Strip()->GetTabRect(from).CenterPoint();
        CPoint screen = start;
        // The real cursor goes to the pressed tab as well, so that code reading the cursor
        // position finds it where the message says the press was.
        Tabs().ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        Tabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        // The target is measured after the press, so it reflects the tab row as the press left it.
        const CPoint end = Strip()->GetTabRect(to).CenterPoint();
        Tabs().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
        Tabs().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
    }
};

}  // namespace

TEST_F(MDITabs, TabsFollowTheChildren)
{
    // The first child exists before the tabs are on and gets its tab when they are enabled. The
    // next two get theirs as they open, which puts them after it.
    DocChild* first = MakeChild(L"one");
    frame->EnableMDITabs(TRUE);
    ASSERT_NE(nullptr, Strip());
    DocChild* second = MakeChild(L"two");
    DocChild* third = MakeChild(L"three");
    EXPECT_EQ(std::vector<std::wstring>({L"one", L"two", L"three"}), Labels());
    EXPECT_EQ(third->GetSafeHwnd(), Active());
    EXPECT_EQ(third->GetSafeHwnd(), ActiveTabWnd());

    // Changing the window's title is enough. No call tells the tabs about it, and the tab keeps
    // its place in the row.
    second->SetWindowText(L"renamed");
    EXPECT_EQ(std::vector<std::wstring>({L"one", L"renamed", L"three"}), Labels());

    // Activation by message moves the active tab.
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->GetSafeHwnd()), 0);
    EXPECT_EQ(first->GetSafeHwnd(), ActiveTabWnd());

    // Destroying a child drops its tab; another child's tab is active.
    const HWND firstHwnd = first->GetSafeHwnd();
    // The child object goes with its window, so the handle saved above is what the check uses.
    first->MDIDestroy();
    EXPECT_FALSE(::IsWindow(firstHwnd));
    EXPECT_EQ(std::vector<std::wstring>({L"renamed", L"three"}), Labels());
    // Which of the remaining children becomes active is left open. What must hold is that the MDI
    // client and the tab strip agree on it.
    EXPECT_EQ(Active(), ActiveTabWnd());
    EXPECT_NE(nullptr, Active());
}

// Making a child's tab active changes no tabs: a window the tabs do not
// show yet gets its tab, made active, when the tabs next follow the children.
TEST_F(MDITabs, ActivatingAWindowWithoutATabWaitsForTheTabsToFollow)
{
    DocChild* first = MakeChild(L"one");
    frame->EnableMDITabs(TRUE);
    ASSERT_EQ(1, Strip()->GetTabsNum());
    // A plain MDI child does not ask for its tab when it shows.
    auto* plain = new CMDIChildWnd;  // deletes itself with its window
    ASSERT_TRUE(plain->Create(nullptr, L"plain", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 80),
                              frame));
    const HWND hwnd = plain->GetSafeHwnd();
    // A negative index means that the window has no tab.
    ASSERT_LT(Strip()->FindTab(hwnd), 0);
    // The window has no tab to activate, so the call must neither add one nor move the active tab
    // away from "one". SyncTabs is the step that brings the missing tab in.
    Client().ActivateChildTab(hwnd);
    EXPECT_EQ(1, Strip()->GetTabsNum());
    EXPECT_EQ(first->GetSafeHwnd(), ActiveTabWnd());
    Client().SyncTabs(FALSE);
    EXPECT_EQ(2, Strip()->GetTabsNum());
    EXPECT_GE(Strip()->FindTab(hwnd), 0);
}

TEST_F(MDITabs, ClientSitsUnderTheTabRowAndChildrenFillIt)
{
    MakeChild(L"one");
    DocChild* second = MakeChild(L"two");
    frame->EnableMDITabs(TRUE);
    // Rectangles here are relative to the frame, so that the strip, the tab window and the MDI
    // client can be compared with each other.
    CRect strip = WindowIn(Strip()->GetSafeHwnd(), frame->GetSafeHwnd());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), strip);
    // The tab window fills the strip; the client takes its window area,
    // below its tab row.
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), WindowIn(Tabs().GetSafeHwnd(), frame->GetSafeHwnd()));
    CRect content = Strip()->GetContentRect();
    EXPECT_EQ(Tabs().GetWndArea(), content);
    CRect row;
    Tabs().GetTabsRect(row);
    EXPECT_GT(Strip()->GetTabRowHeight(), 0);
    EXPECT_FALSE(row.IsRectEmpty());
    // The tab row has to end at or above the top of the content area. An overlap would let the
    // documents cover their own tabs.
    EXPECT_LE(row.bottom, content.top);
    EXPECT_GT(content.Height(), kHeight / 2);
    EXPECT_GT(content.Width(), kWidth / 2);
    EXPECT_EQ(content, WindowIn(frame->m_hWndMDIClient, frame->GetSafeHwnd()));
    EXPECT_EQ(0u, Client().GetExStyle() & WS_EX_CLIENTEDGE) << "no sunken edge inside the tabs";

    // The active child's client area covers the MDI client's exactly, and
    // it has the tabbed look.
    EXPECT_EQ(ClientOnScreen(frame->m_hWndMDIClient), ClientOnScreen(second->GetSafeHwnd()));
    // The tabbed look takes the caption and system menu away instead of maximizing the child,
    // which is why IsZoomed must stay false.
    EXPECT_EQ(0u, second->GetStyle() & (WS_SYSMENU | WS_CAPTION));
    EXPECT_FALSE(second->IsZoomed());

    // Switching the tabs off brings the captions and the edge back.
    frame->EnableMDITabs(FALSE);
    // The strip is hidden, not destroyed, so Strip() still returns it. The MDI client then takes
    // back the whole frame area, including the space of the tab row.
    EXPECT_FALSE(Strip()->IsWindowVisible());
    EXPECT_NE(0u, second->GetStyle() & WS_SYSMENU);
    EXPECT_NE(0u, Client().GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), WindowIn(frame->m_hWndMDIClient, frame->GetSafeHwnd()));
}

TEST_F(MDITabs, ClickingATabActivatesItsChild)
{
    DocChild* first = MakeChild(L"one");
    DocChild* second = MakeChild(L"two");
    frame->EnableMDITabs(TRUE);
    // The children get their tabs in z-order: the active one (on top) first.
    ASSERT_EQ(std::vector<std::wstring>({L"two", L"one"}), Labels());
    EXPECT_EQ(second->GetSafeHwnd(), Active()) << "turning the tabs on changes no activation";
    EXPECT_EQ(0, Tabs().GetActiveTab());
    // Index 1 is "one", the child that is not active. The activation must reach the MDI client,
    // the strip and the tab window alike, so all three are asked.
    Click(Tabs(), Strip()->GetTabRect(1).CenterPoint());
    EXPECT_EQ(first->GetSafeHwnd(), Active());
    EXPECT_EQ(1, Strip()->GetActiveTab());
    EXPECT_EQ(1, Tabs().GetActiveTab());
    // Off every tab nothing changes.
    Click(Tabs(), CPoint(kWidth / 2, kHeight / 2));
    // The middle of the window lies in the content area, below the tab row, so that click hits no
    // tab.
    EXPECT_EQ(first->GetSafeHwnd(), Active());
    EXPECT_EQ(1, Tabs().GetActiveTab());
}

TEST_F(MDITabs, TheSettingsReachTheTabWindow)
{
    MakeChild(L"one");
    MakeChild(L"two");
    CDARAMDITabParams params;
    // The values are chosen to be told apart from the defaults the other tests rely on: there the
    // close button shows, dragging reorders the tabs and the border is 2.
    params.m_tabLocation = CDARATabWnd::LOCATION_BOTTOM;
    params.m_bTabCloseButton = FALSE;
    params.m_bEnableTabSwap = FALSE;
    params.m_bDocumentMenu = TRUE;
    params.m_nTabBorderSize = 5;
    frame->EnableMDITabs(TRUE, params);
    EXPECT_FALSE(Tabs().m_bReorderByDrag);
    EXPECT_FALSE(Tabs().m_bCloseBtn);
    EXPECT_TRUE(Tabs().m_bTabListMode);
    EXPECT_EQ(5, Tabs().GetTabFrameSize());
    // The tab window must leave the pages' visibility and lifetime alone. If it hid or destroyed
    // them itself, it would interfere with the MDI client, which manages the same windows.
    EXPECT_FALSE(Tabs().m_bHideInactiveWnd) << "the client area shows the children itself";
    EXPECT_FALSE(Tabs().m_bAutoDestroyWindow) << "closing a tab is the child's business";
    CRect row;
    Tabs().GetTabsRect(row);
    EXPECT_GE(row.top, Strip()->GetContentRect().bottom) << "the tabs at the bottom";
    EXPECT_EQ(Strip()->GetContentRect(), WindowIn(frame->m_hWndMDIClient, frame->GetSafeHwnd()));
}

// With tab icons the tab window draws from one image list that holds each
// distinct icon once; without them it has no list.
TEST_F(MDITabs, TabIconsShareOneImagePerIcon)
{
    // These are shared system icons, so the test does not destroy them.
    const HICON page = ::LoadIconW(nullptr, IDI_APPLICATION);
    const HICON warning = ::LoadIconW(nullptr, IDI_WARNING);
    ASSERT_TRUE(page && warning && page != warning);
    DocChild* children[] = {MakeChild(L"one"), MakeChild(L"two"), MakeChild(L"three")};
    const HICON icons[] = {page, warning, page};
    // The icons are set before the tabs are turned on, so they are there when the tabs are built.
    for (int i = 0; i < 3; ++i)
        children[i]->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons[i]));
    CDARAMDITabParams params;
    params.m_bTabIcons = TRUE;
    frame->EnableMDITabs(TRUE, params);
    ASSERT_EQ(3, Tabs().GetTabCount());
    CImageList* list = Tabs().GetImageList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(2, list->GetImageCount()) << "one image per distinct icon";
    // The tabs stand in z-order, the reverse of the order in the array. Looking a tab up by its
    // child's window avoids depending on that.
    auto imageOf = [&](DocChild* child) { return Tabs().GetTabImage(Tabs().TabFromWindow(child->GetSafeHwnd())); };
    EXPECT_EQ(imageOf(children[0]), imageOf(children[2])) << "the same icon, the same image";
    EXPECT_NE(imageOf(children[0]), imageOf(children[1]));
    for (DocChild* child : children) {
        const int tab = Tabs().TabFromWindow(child->GetSafeHwnd());
        EXPECT_TRUE(Tabs().TabHasImage(tab));
        // With two images in the list the valid indexes are 0 and 1. An index of 2 would mean that
        // the third tab counted on an image of its own.
        EXPECT_LT(static_cast<int>(Tabs().GetTabImage(tab)), 2);
    }

    // Icons off: the tabs lose their images.
    params.m_bTabIcons = FALSE;
    // Calling EnableMDITabs again while the tabs are on applies the new settings. There is no need
    // to turn them off first.
    frame->EnableMDITabs(TRUE, params);
    EXPECT_EQ(nullptr, Tabs().GetImageList());
    for (int tab = 0; tab < Tabs().GetTabCount(); ++tab)
        EXPECT_FALSE(Tabs().TabHasImage(tab)) << tab;
}

TEST_F(MDITabs, TheLookDecidesWhetherTheDocumentTabsAreFramed)
{
    MakeChild(L"one");
    MakeChild(L"two");
    frame->EnableMDITabs(TRUE, CDARAMDITabParams());
    CRect client;
    Tabs().GetClientRect(&client);
    ASSERT_GT(Strip()->GetContentRect().left, 0) << "the frame lies outside the documents";
    // A point on the tab window's left edge at half the height of the content: inside the frame's
    // border, if one is drawn, and well away from the tab row.
    const CPoint edge(0, Strip()->GetContentRect().CenterPoint().y);
    const struct {
        CRuntimeClass* look;
        BOOL framed;
    } cases[] = {{RUNTIME_CLASS(CDARAVisualManager), TRUE}, {RUNTIME_CLASS(CDARAVisualManager2003), FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look->m_lpszClassName);
        // Switches to the look for this pass of the loop and restores the previous one at the end
        // of the scope, so the next case and later tests start clean.
        const LookRestorer look(c.look);
        COLORREF dark, black, highlight, face, darkShadow, light;
        CBrush* brFace = nullptr;
        CBrush* brBlack = nullptr;
        CDARAVisualManager::GetInstance()->GetTabFrameColors(&Tabs(), dark, black, highlight, face, darkShadow, light,
                                                             brFace, brBlack);
        // If both colours were equal, the pixel could not tell a framed window from an unframed
        // one and the test would pass without proving anything.
        ASSERT_NE(dark, face);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        ASSERT_TRUE(uitest::CapturePaintedClient(Tabs().GetSafeHwnd(), canvas));
        // The base look draws the edge in its dark colour. The 2003 look leaves it in the face
        // colour. Both colours come from the look itself, so no fixed values are compared.
        EXPECT_EQ(c.framed ? dark : face, canvas.Pixel(edge.x, edge.y))
            << uitest::DescribeColor(canvas.Pixel(edge.x, edge.y));
    }
}

namespace {

// A look with a tab border of its own for MDI tabs.
class WideMDITabBorderLook : public CDARAVisualManager {
    // The look is passed on as a runtime class and created from it, which needs the dynamic
    // creation support declared here.
    DECLARE_DYNCREATE(WideMDITabBorderLook)
public:
    int GetMDITabFrameSize() const override { return 4; }
};
IMPLEMENT_DYNCREATE(WideMDITabBorderLook, CDARAVisualManager)

}  // namespace

// Unless the settings say otherwise, the tab border is the look's: the
// base look leaves the tab window its own (2).
TEST_F(MDITabs, TheTabBorderSizeIsTheLooksByDefault)
{
    MakeChild(L"one");
    frame->EnableMDITabs(TRUE, CDARAMDITabParams());
    EXPECT_EQ(2, Tabs().GetTabFrameSize());
    frame->EnableMDITabs(FALSE);
    // The look is changed while the tabs are off. Turning them on again with default settings must
    // ask the new look for the border, giving 4 in place of 2.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(WideMDITabBorderLook));
    frame->EnableMDITabs(TRUE, CDARAMDITabParams());
    EXPECT_EQ(4, Tabs().GetTabFrameSize());
    // The look is shared by the whole program, so it is put back before the next test.
    CDARAVisualManager::ChangeVisualManager(nullptr);
}

TEST_F(MDITabs, TheTabWindowsCloseButtonClosesTheActiveChild)
{
    DocChild* first = MakeChild(L"one");
    DocChild* second = MakeChild(L"two");
    frame->EnableMDITabs(TRUE);
    CDARATabButton& close = Tabs().GetCloseButton();
    ASSERT_TRUE(close.GetSafeHwnd());
    ASSERT_TRUE(close.IsWindowVisible()) << "the default settings show a close button";
    const HWND secondHwnd = second->GetSafeHwnd();
    // This is the notification a button sends its parent when clicked, with the control id and
    // BN_CLICKED in one parameter and the button's handle in the other. It exercises the close
    // path without depending on mouse input.
    Tabs().SendMessage(WM_COMMAND, MAKEWPARAM(CDARATabWnd::kCloseId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(close.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindow(secondHwnd));
    EXPECT_EQ(std::vector<std::wstring>({L"one"}), Labels());
    // The active child closed, so the remaining one must take over in the MDI client as well as in
    // the tabs.
    EXPECT_EQ(first->GetSafeHwnd(), Active());
    EXPECT_EQ(first->GetSafeHwnd(), ActiveTabWnd());
}

TEST_F(MDITabs, DraggingATabReordersTheChildren)
{
    MakeChild(L"one");
    DocChild* second = MakeChild(L"two");
    DocChild* third = MakeChild(L"three");
    frame->EnableMDITabs(TRUE);
    ASSERT_EQ(std::vector<std::wstring>({L"three", L"two", L"one"}), Labels()) << "in z-order";
    // Tab 0, "three", is dropped on tab 1, "two", and the two change places. The dragged child
    // stays active, so the active index moves from 0 to 1.
    DragTab(0, 1);
    EXPECT_EQ(std::vector<std::wstring>({L"two", L"three", L"one"}), Labels());
    EXPECT_EQ(third->GetSafeHwnd(), Active());
    EXPECT_EQ(third->GetSafeHwnd(), ActiveTabWnd());
    EXPECT_EQ(1, Strip()->GetActiveTab());
    EXPECT_EQ(nullptr, ::GetCapture()) << "the drag ended";
    // The previous child follows the order of the tabs.
    Client().SendMessage(WM_MDINEXT, reinterpret_cast<WPARAM>(third->GetSafeHwnd()), 1);
    EXPECT_EQ(second->GetSafeHwnd(), Active());
}

TEST_F(MDITabs, WithoutTabSwapADragKeepsTheOrder)
{
    MakeChild(L"one");
    DocChild* second = MakeChild(L"two");
    CDARAMDITabParams params;
    params.m_bEnableTabSwap = FALSE;
    frame->EnableMDITabs(TRUE, params);
    // The press still activates the tab and the release still ends the mouse capture. What the
    // setting turns off is the change of order.
    DragTab(0, 1);
    EXPECT_EQ(std::vector<std::wstring>({L"two", L"one"}), Labels());
    EXPECT_EQ(second->GetSafeHwnd(), Active());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(MDITabs, NextAndPreviousWrapAroundTheTabs)
{
    DocChild* a = MakeChild(L"a");
    DocChild* b = MakeChild(L"b");
    DocChild* c = MakeChild(L"c");
    frame->EnableMDITabs(TRUE);
    // Tabs in z-order: c, b, a.
    ASSERT_EQ(std::vector<std::wstring>({L"c", L"b", L"a"}), Labels());
    const struct {
        const char* name;
        CWnd* from;
        // Zero asks for the next child, nonzero for the previous one. With c, b, a at indexes 0,
        // 1, 2, going on from a wraps to c and going back from c wraps to a.
        LPARAM previous;
        CWnd* to;
    } cases[] = {
        {"next of the last is the first", a, 0, c},
        {"next goes right", c, 0, b},
        {"previous goes left", b, 1, c},
        {"previous of the first is the last", c, 1, a},
    };
    for (const auto& step : cases) {
        // Activating the starting child first makes the cases independent of where the previous
        // one ended.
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
    // Losing WS_SYSMENU is what gives a child the tabbed look, even in a frame without tabs.
    // SWP_FRAMECHANGED makes Windows recalculate the frame, which is when the new style takes
    // effect.
    child->ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
    EXPECT_EQ(ClientOnScreen(frame->m_hWndMDIClient), ClientOnScreen(child->GetSafeHwnd()));
    child->ModifyStyle(0, WS_SYSMENU, SWP_FRAMECHANGED);
    // The child must return to the rectangle it had before, so that rectangle has to be kept while
    // it covers the client.
    EXPECT_EQ(before, WindowIn(child->GetSafeHwnd(), frame->m_hWndMDIClient));
}

TEST_F(MDIFrameFixture, WindowMenuListsTheChildrenAndTheWindowsDialog)
{
    HMENU bar = ::CreateMenu();
    HMENU window = ::CreatePopupMenu();
    ::AppendMenuW(window, MF_STRING, ID_WINDOW_NEW, L"New Window");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), L"Window");
    ::SetMenu(frame->GetSafeHwnd(), bar);
    // The frame is shown the menu bar first, so that it knows which popup is the Window menu by
    // the time it is asked for the list.
    frame->GetWindowMenuPopup(bar);
    Client().SendMessage(WM_MDISETMENU, reinterpret_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(window));
    MakeChild(L"one");
    MakeChild(L"two");

    std::vector<CDARAWindowListItem> items;
    frame->GetWindowListItems(window, items);
    // One separator and two children. They are listed in the order of their creation, not in
    // z-order, as "one" comes first although "two" is active.
    ASSERT_EQ(3u, items.size());
    EXPECT_TRUE(items[0].m_bSeparator);
    EXPECT_NE(-1, items[1].m_strText.Find(L"one"));
    EXPECT_FALSE(items[1].m_bChecked);
    EXPECT_NE(-1, items[2].m_strText.Find(L"two"));
    EXPECT_TRUE(items[2].m_bChecked) << "the active child";

    frame->m_uiWindowsDlgMenuId = 0x9200;
    frame->m_strWindowsDlgMenuText = L"Windows...";
    frame->m_bShowWindowsDlgAlways = TRUE;
    // The same vector is passed again and must be refilled, not extended: separator, two children
    // and the dialog's command make 4 entries, where appending would give 7.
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
    // A pane does not delete itself with its window, so the test owns the object and deletes it at
    // the end.
    auto* pane = new CDARADockingControlBar;
    ASSERT_TRUE(pane->Create(L"Folders", frame, CRect(0, 0, 150, 200), TRUE, 0x7101, WS_CHILD | CBRS_LEFT, 0x20,
                             DARA_CBRS_FULL));
    pane->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    frame->RecalcLayout();
    // The docked place is noted before the pane becomes a document, as this is where it must come
    // back to.
    const CRect docked = WindowIn(pane->GetSafeHwnd(), frame->GetSafeHwnd());
    ASSERT_EQ(0, docked.left);
    MakeChild(L"doc");
    frame->EnableMDITabs(TRUE);

    CDARAMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane);
    ASSERT_NE(nullptr, child);
    // The pane itself moves into a new MDI child. It is not copied, so the same object is checked
    // again after it has docked.
    EXPECT_EQ(child, pane->GetParent());
    EXPECT_TRUE(pane->IsMDITabbed());
    EXPECT_EQ(child->GetSafeHwnd(), Active());
    EXPECT_EQ(std::vector<std::wstring>({L"doc", L"Folders"}), Labels());
    EXPECT_EQ(ClientOnScreen(child->GetSafeHwnd()), ClientOnScreen(pane->GetSafeHwnd()) )
        << "the pane fills its child";

    const HWND childHwnd = child->GetSafeHwnd();
    // Docking back reparents the pane to the frame and closes the child that held it. The pane's
    // window must outlive that child, which is why its visibility and place are checked
    // afterwards.
    ASSERT_TRUE(frame->TabbedDocumentToControlBar(child));
    EXPECT_FALSE(::IsWindow(childHwnd)) << "the temporary child closed";
    EXPECT_EQ(frame, pane->GetParent());
    EXPECT_FALSE(pane->IsMDITabbed());
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(docked, WindowIn(pane->GetSafeHwnd(), frame->GetSafeHwnd()));
    EXPECT_EQ(std::vector<std::wstring>({L"doc"}), Labels());
    // The active child is now the plain document. Having no pane to give back, it must be refused.
    EXPECT_FALSE(frame->TabbedDocumentToControlBar(static_cast<CDARAMDIChildWnd*>(frame->MDIGetActive())))
        << "a child without a pane";
    // The frame's window goes first, while the pane object it refers to still exists. Clearing the
    // pointer tells the fixture that there is no frame left to take down, and the pane is deleted
    // last.
    frame->DestroyWindow();
    frame = nullptr;
    delete pane;
}

TEST_F(MDITabs, ClosingAPaneDocumentHidesThePaneAtItsDock)
{
    auto* pane = new CDARADockingControlBar;
    ASSERT_TRUE(pane->Create(L"Tasks", frame, CRect(0, 0, 150, 200), TRUE, 0x7102, WS_CHILD | CBRS_LEFT, 0x20,
                             DARA_CBRS_FULL));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    pane->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    frame->EnableMDITabs(TRUE);
    CDARAMDIChildWnd* child = frame->ControlBarToTabbedDocument(pane);
    ASSERT_NE(nullptr, child);

    // Closed on its own: the pane goes back to the frame, hidden.
    child->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame, pane->GetParent());
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsMDITabbed());
    frame->DestroyWindow();
    frame = nullptr;
    delete pane;
}

TEST_F(MDIFrameFixture, ClosingDuringAChildsPreviewClosesOnlyThePreview)
{
    DocChild* child = MakeChild(L"doc");
    // Setting the pointer by hand puts the frame in the state of a running preview without
    // printing anything.
    frame->m_pPrintPreviewFrame = child;
    const HWND childHwnd = child->GetSafeHwnd();
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    // The close request was spent on the preview, so the frame must not go on believing that it is
    // closing. The cleared pointer lets the next request reach the frame itself.
    EXPECT_FALSE(frame->IsClosing());
    EXPECT_EQ(nullptr, frame->m_pPrintPreviewFrame);
    EXPECT_FALSE(::IsWindow(childHwnd)) << "the preview's frame was closed";
}

TEST_F(MDITabs, APreviewHidesTheTabsThroughItsLayoutsAndLeavingShowsThemAgain)
{
    MakeChild(L"one");
    frame->EnableMDITabs(TRUE);
    ASSERT_TRUE(Strip()->IsWindowVisible());
    CPrintPreviewState state;
    // The same state object is handed to both calls, so that leaving the preview can restore what
    // entering it put aside.
    frame->OnSetPreviewMode(TRUE, &state);
    EXPECT_FALSE(Strip()->IsWindowVisible());
    // A layout while the preview shows leaves the tabs hidden.
    frame->SetWindowPos(nullptr, 0, 0, kWidth + 20, kHeight + 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The size change and the explicit layout both run the code that places the tab strip, which
    // could show it again by mistake.
    frame->RecalcLayout();
    EXPECT_FALSE(Strip()->IsWindowVisible());
    // Showing the tabs again must not take the activation with it, so the active window is
    // compared before and after.
    const HWND active = ::GetActiveWindow();
    frame->OnSetPreviewMode(FALSE, &state);
    EXPECT_TRUE(Strip()->IsWindowVisible());
    EXPECT_EQ(active, ::GetActiveWindow());
}

TEST_F(MDITabs, RightClickOnATabActivatesItAndOffersTheTabMenu)
{
    DocChild* first = MakeChild(L"one");
    MakeChild(L"two");
    frame->EnableMDITabs(TRUE);
    ASSERT_EQ(first->GetSafeHwnd(), Strip()->GetTabWnd(1)) << "tabs in z-order: the older child second";
    CPoint point = Strip()->GetTabRect(1).CenterPoint();
    // WM_CONTEXTMENU carries screen coordinates, while the tab rectangle is in the strip's own.
    Strip()->ClientToScreen(&point);
    // The menu asked for the tab window, as a right click on it does.
    frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tabs().GetSafeHwnd()), MAKELPARAM(point.x, point.y));
    EXPECT_EQ(first->GetSafeHwnd(), Active());
    // m_menus holds the menus the frame was asked to offer. One entry at the clicked point shows
    // that the request was made once and its coordinates were passed on unchanged.
    ASSERT_EQ(1u, frame->m_menus.size());
    EXPECT_EQ(point, frame->m_menus[0].point);

    // Another window's context menu is none of the tabs' business.
    frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame->m_hWndMDIClient), MAKELPARAM(point.x, point.y));
    EXPECT_EQ(1u, frame->m_menus.size());
}

TEST_F(MDITabs, TabsTurnedOffAndOnKeepTheOrderTheUserGaveThem)
{
    MakeChild(L"one");
    MakeChild(L"two");
    MakeChild(L"three");
    frame->EnableMDITabs(TRUE);
    ASSERT_EQ(std::vector<std::wstring>({L"three", L"two", L"one"}), Labels()) << "in z-order";
    DragTab(0, 1);
    ASSERT_EQ(std::vector<std::wstring>({L"two", L"three", L"one"}), Labels());
    // The handle is kept to prove that the same strip is hidden and shown again. A strip built
    // anew would take its order from the z-order, giving "three", "two", "one" and losing the
    // drag.
    const HWND strip = Strip()->GetSafeHwnd();
    frame->EnableMDITabs(FALSE);
    EXPECT_FALSE(::IsWindowVisible(strip));
    frame->EnableMDITabs(TRUE);
    EXPECT_EQ(strip, Strip()->GetSafeHwnd());
    EXPECT_EQ(std::vector<std::wstring>({L"two", L"three", L"one"}), Labels());
}

namespace {

// A hook procedure gets no context parameter, so it finds its target through these globals. While
// g_redraws is null nothing is recorded.
std::vector<WPARAM>* g_redraws = nullptr;
HWND g_watched = nullptr;

// Runs before a sent message reaches its window and notes the parameter of WM_SETREDRAW: FALSE
// when drawing is locked and TRUE when it is released. The message is passed on in either case.
LRESULT CALLBACK RecordRedraw(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_redraws && msg->hwnd == g_watched && msg->message == WM_SETREDRAW)
        g_redraws->push_back(msg->wParam);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(MDIFrameFixture, TabWindowOfTheClientAreaLocksItsRedrawOnlyWhenAsked)
{
    CDARATabWnd tabs;
    ASSERT_TRUE(tabs.Create(CDARATabWnd::STYLE_3D, CRect(0, 0, 300, 200), &Client(), 77));
    std::vector<std::unique_ptr<CWnd>> pages;
    for (int i = 0; i < 2; ++i) {
        pages.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(pages.back()->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 300 + i));
        tabs.AddTab(pages.back().get(), L"", (UINT)-1, FALSE);
    }
    std::vector<WPARAM> redraws;
    g_redraws = &redraws;
    g_watched = Client().m_hWnd;
    // The hook covers the current thread, which owns the windows under test, so no module handle
    // is needed.
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordRedraw, nullptr, ::GetCurrentThreadId());
    const BOOL savedSwitch = CDARAMDIChildWnd::s_bNoRedrawFreeze;
    // The lock is expected when both flags are FALSE, and then as the pair FALSE, TRUE. A missing
    // second entry would mean that the client area was left unable to draw. Either flag alone is
    // enough to suppress the lock.
    struct Case {
        BOOL librarySwitch, frameFlag;
        std::vector<WPARAM> expected;
    } cases[] = {{TRUE, FALSE, {}}, {FALSE, FALSE, {FALSE, TRUE}}, {FALSE, TRUE, {}}};
    int target = 1;
    for (const Case& c : cases) {
        CDARAMDIChildWnd::s_bNoRedrawFreeze = c.librarySwitch;
        frame->m_bNoRedrawLock = c.frameFlag;
        redraws.clear();
        ASSERT_TRUE(tabs.SetActiveTab(target));
        EXPECT_EQ(c.expected, redraws) << c.librarySwitch << c.frameFlag;
        // The target alternates between pages 1 and 0, so each case asks for a page other than the
        // one the previous case activated.
        target = 1 - target;
    }
    ::UnhookWindowsHookEx(hook);
    // The recorder points at a local vector, so it is cleared before the function ends. The
    // library switch is static and would carry over into later tests if it were not restored.
    g_redraws = nullptr;
    CDARAMDIChildWnd::s_bNoRedrawFreeze = savedSwitch;
    frame->m_bNoRedrawLock = FALSE;
    // Destroying the tab window takes its child pages' windows with it, so the page objects no
    // longer have a window when their destructors run.
    tabs.DestroyWindow();
}

namespace {

int g_paints = 0;
HWND g_painted = nullptr;

// Counts the paints sent to one window. UpdateWindow sends WM_PAINT directly to the window
// procedure, so such a paint passes through this hook.
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->hwnd == g_painted && msg->message == WM_PAINT)
        ++g_paints;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// After a tab switch under the redraw lock the client area is redrawn as a
// whole, or only where the tab window is when the base asks for that.
TEST_F(MDIFrameFixture, TabSwitchUnderTheLockRedrawsOnlyTheTabWindowWhenAsked)
{
    CDARATabWnd tabs;
    ASSERT_TRUE(tabs.Create(CDARATabWnd::STYLE_3D, CRect(0, 0, 300, 200), &Client(), 77));
    std::vector<std::unique_ptr<CWnd>> pages;
    for (int i = 0; i < 2; ++i) {
        pages.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(pages.back()->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 300 + i));
        tabs.AddTab(pages.back().get(), L"", (UINT)-1, FALSE);
    }
    CRect client;
    Client().GetClientRect(&client);
    // The tab window ends at x = 300 and this window begins at 320, so the two do not overlap. A
    // paint of it shows that the redraw went beyond the tab window.
    const CRect beside(320, 10, 360, 50);
    ASSERT_TRUE(client.PtInRect(beside.BottomRight()));
    CWnd other;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, beside, &Client(), 310));
    other.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const BOOL savedSwitch = CDARAMDIChildWnd::s_bNoRedrawFreeze;
    // The switch is FALSE so that the lock is used. Without the lock there would be no redraw of
    // the client area to measure.
    CDARAMDIChildWnd::s_bNoRedrawFreeze = FALSE;
    g_painted = other.m_hWnd;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, ::GetCurrentThreadId());
    // A full redraw repaints the window beside the tabs, a partial one leaves it alone. Whether it
    // was painted matters, not how often.
    struct Case {
        BOOL partial;
        bool otherPainted;
    } const cases[] = {{FALSE, true}, {TRUE, false}};
    int target = 1;
    for (const Case& c : cases) {
        tabs.m_bPartialRedraw = c.partial;
        // Paints that are still pending are carried out before the counter is reset, so what is
        // counted comes from the tab switch.
        Client().UpdateWindow();
        other.UpdateWindow();
        g_paints = 0;
        ASSERT_TRUE(tabs.SetActiveTab(target));
        EXPECT_EQ(c.otherPainted, g_paints > 0) << c.partial;
        target = 1 - target;
    }
    ::UnhookWindowsHookEx(hook);
    g_painted = nullptr;
    CDARAMDIChildWnd::s_bNoRedrawFreeze = savedSwitch;
    other.DestroyWindow();
    tabs.DestroyWindow();
}

namespace {

// Keeps the receiving windows, not just a count, because the test has to tell the frame from other
// windows that may be sent the same message.
std::vector<HWND>* g_moveTabRecipients = nullptr;

LRESULT CALLBACK RecordMoveTab(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The message number is looked up at run time from the library's table, so it cannot serve as
    // a constant.
    if (code == HC_ACTION && g_moveTabRecipients && sent->message == DARATabMessages().m_uiMoveTab)
        g_moveTabRecipients->push_back(sent->hwnd);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// A tab dragged to another place in the MDI tabs is told to the frame.
TEST_F(MDITabs, AReorderedTabIsToldToTheFrame)
{
    MakeChild(L"one");
    MakeChild(L"two");
    frame->EnableMDITabs(TRUE);
    ASSERT_TRUE(Tabs().m_bReorderByDrag);
    std::vector<HWND> recipients;
    g_moveTabRecipients = &recipients;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordMoveTab, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    // Tab 0 is made active before the rectangles are read, so the press that starts the drag does
    // not change the active tab.
    ASSERT_TRUE(Tabs().SetActiveTab(0));
    CRect first, second;
    ASSERT_TRUE(Tabs().GetTabRect(0, first));
    ASSERT_TRUE(Tabs().GetTabRect(1, second));
    // The whole drag is sent to the tab window, the move with the left button marked as held. The
    // move onto the second tab does the reordering and the release ends the drag.
    Tabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
    Tabs().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    Tabs().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    ::UnhookWindowsHookEx(hook);
    g_moveTabRecipients = nullptr;
    // The frame must be told exactly once for one drag. Other windows may receive the message too,
    // which is why the count is limited to the frame's handle.
    EXPECT_EQ(1, std::count(recipients.begin(), recipients.end(), frame->GetSafeHwnd()));
}
