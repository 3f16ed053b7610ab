// The library property sheet and page: the header band moves a page's
// controls down, the tree look widens the sheet and walks categories (back
// to the page last chosen under a category), a page that refuses to be
// left keeps the tree on it, the overlapping tabs stand in for the tab row,
// and the standard buttons end at the bottom right.
#include "DialogTemplates.h"
#include "UiHarness.h"

#include "officeui/controls/DARAButton.h"

#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/controls/DARAPropertySheet.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Control id of the single edit box on each TestPage. The template and the lookup in EditRect both
// use it, so they must keep the same value.
constexpr WORD kEditId = 1000;

// A property page built from a dialog template in memory, so the tests need no dialog resource.
// The page owns the template's words in m_template, and the constructor hands a pointer into them
// to the base class.
class TestPage : public CDARAPropertyPage {
public:
    // The template is built in the initializer list, so its storage is filled before the body
    // takes its address. The title goes in as the template's caption; the tests read it back later
    // as the text of a tab or a tree item.
    explicit TestPage(const wchar_t* title)
        : m_template(BuildTemplate(WS_CHILD | WS_CAPTION | DS_CONTROL, 160, 80,
                                   {{L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 100, 12, kEditId, L""}}, title))
    {
        // This pointer leads into the vector's own buffer, so m_template must not be resized or
        // reassigned afterwards.
        SetTemplateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data()));
    }
    // The sheet asks this when it wants to leave the page, and FALSE vetoes the change. With the
    // flag clear the base class still answers, so a page behaves normally until a test sets the
    // flag.
    BOOL OnKillActive() override { return m_bRefuseToLeave ? FALSE : CDARAPropertyPage::OnKillActive(); }
    // Gives the edit box in the page's client coordinates. Measured that way, the results from two
    // sheets can be compared wherever their windows stand on the screen. The page's window must
    // exist by then, because the box is looked up through m_hWnd.
    CRect EditRect()
    {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(m_hWnd, kEditId), &rect);
        ScreenToClient(&rect);
        return rect;
    }
    // Set just before the page change that is to fail and cleared straight after, so that the veto
    // hits only the step under test.
    BOOL m_bRefuseToLeave = FALSE;

private:
    // A dialog template is a run of 16-bit words, hence the element type.
    std::vector<WORD> m_template;
};

// The sheet with what an application hands it before it is created: the
// header height, the page icons and the tree's categories.
class TestSheet : public CDARAPropertySheet {
public:
    explicit TestSheet(const wchar_t* caption) : CDARAPropertySheet(caption) {}
    // Only stores the height and lays nothing out, so it has to be called before Create.
    void SetHeaderHeight(int height) { m_nHeaderHeight = height; }
    // Attaches a duplicate, so the caller still owns the list it passed and may destroy it at
    // once, even before the sheet is created.
    void SetIcons(HIMAGELIST icons) { m_Icons.Attach(::ImageList_Duplicate(icons)); }
    // Appends a new category to the sheet's list and hands it back so that pages can be put into
    // it. The order of the calls becomes the order of the tree's root items. The list holds the
    // raw pointer, and no test deletes a category.
    CDARAPropSheetCategory* AddCategory(LPCTSTR name)
    {
        auto* category = new CDARAPropSheetCategory(name, -1, -1, nullptr, *this);
        m_lstTreeCategories.AddTail(category);
        return category;
    }
    // Links page and category both ways before the sheet gets the page: the page points to its
    // category and the category lists the page. If AddPage came first, the sheet would hold a page
    // whose category is still unset.
    void AddPageToCategory(CDARAPropSheetCategory* category, CDARAPropertyPage* page)
    {
        page->m_pCategory = category;
        category->m_lstPages.AddTail(page);
        AddPage(page);
    }
};

// A tree-look sheet 150 pixels wide in its tree: category A with pages A1
// and A2, category B with page B1. Answers category B.
CDARAPropSheetCategory* FillTree(TestSheet& sheet, TestPage& a1, TestPage& a2, TestPage& b1)
{
    // This 150 is the extra width that the tree test measures against a plain sheet.
    sheet.SetLook(CDARAPropertySheet::LookTree, 150);
    CDARAPropSheetCategory* catA = sheet.AddCategory(L"A");
    CDARAPropSheetCategory* catB = sheet.AddCategory(L"B");
    sheet.AddPageToCategory(catA, &a1);
    sheet.AddPageToCategory(catA, &a2);
    // B1 is the only page of category B, so removing it later leaves that category empty.
    sheet.AddPageToCategory(catB, &b1);
    return catB;
}

// The outer size in pixels, with frame and caption. Tests subtract two such sizes, so the parts
// that both sheets share cancel out and only the added band or column is left.
CSize WindowSize(CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect.Size();
}

}  // namespace

// Puts the same page into a plain MFC sheet and into a library sheet with a 40 pixel header. If
// the plain edit box has its top at 16, the headed one must have it at 56, with the same left
// edge, and the headed window must be 40 pixels taller.
TEST(PropertySheetLook, HeaderBandMovesThePageControlsDown)
{
    TestPage plainPage(L"One"), headedPage(L"One");
    CPropertySheet plain(L"plain");
    // Both sheets go without the Apply button, so that the header is the only difference between
    // them.
    plain.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    plain.AddPage(&plainPage);
    ASSERT_TRUE(plain.Create());
    TestSheet headed(L"headed");
    headed.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    headed.SetHeaderHeight(40);
    headed.AddPage(&headedPage);
    ASSERT_TRUE(headed.Create());

    EXPECT_EQ(plainPage.EditRect().left, headedPage.EditRect().left);
    EXPECT_EQ(plainPage.EditRect().top + 40, headedPage.EditRect().top);
    EXPECT_EQ(WindowSize(plain).cy + 40, WindowSize(headed).cy);
    // The sheets are modeless, so the test closes them itself while the pages on the stack are
    // still alive.
    headed.DestroyWindow();
    plain.DestroyWindow();
}

// Walks one sheet through a chain of selections. Each step starts from the page that the step
// before left active, so the order of the steps matters: category A reopens on A2 only because A2
// was picked in between.
TEST(PropertySheetLook, TreeLookWidensTheSheetAndWalksCategories)
{
    TestPage a1(L"A1"), a2(L"A2"), b1(L"B1"), p1(L"P1"), p2(L"P2");
    CPropertySheet plain(L"plain");
    for (CPropertyPage* page : {&p1, &p2})
        plain.AddPage(page);
    ASSERT_TRUE(plain.Create());

    TestSheet sheet(L"tree");
    CDARAPropSheetCategory* catB = FillTree(sheet, a1, a2, b1);
    ASSERT_TRUE(sheet.Create());

    // The pages of both sheets come from the same template, so the difference in width is the
    // navigation width alone.
    EXPECT_EQ(WindowSize(plain).cx + 150, WindowSize(sheet).cx);
    CTreeCtrl& tree = sheet.GetTree();
    ASSERT_TRUE(tree.GetSafeHwnd());
    EXPECT_EQ(5u, tree.GetCount());  // two categories, three pages
    // Root items stand in the order of the AddCategory calls: the first is A and its next sibling
    // is B.
    HTREEITEM itemA = tree.GetRootItem();
    HTREEITEM itemB = tree.GetNextSiblingItem(itemA);
    EXPECT_EQ(L"A", std::wstring(tree.GetItemText(itemA)));
    EXPECT_EQ(L"A2", std::wstring(tree.GetItemText(a2.m_hTreeNode)));
    EXPECT_EQ(itemA, tree.GetParentItem(a2.m_hTreeNode));
    // The tree stands at the left, the page to its right.
    CRect treeRect;
    tree.GetWindowRect(&treeRect);
    // GetWindowRect answers in screen coordinates; the limit of 150 counts from the left edge of
    // the sheet's client area.
    sheet.ScreenToClient(&treeRect);
    EXPECT_LE(treeRect.right, 150);

    // A category with nothing remembered opens its first page; picking a
    // page is remembered for when its category is picked again.
    tree.SelectItem(itemB);
    // No messages are pumped in between: the page has already changed when SelectItem returns.
    EXPECT_EQ(&b1, sheet.GetActivePage());
    tree.SelectItem(a2.m_hTreeNode);
    EXPECT_EQ(&a2, sheet.GetActivePage());
    // Leaves category A while A2 is open, which is the page that has to be remembered.
    tree.SelectItem(itemB);
    EXPECT_EQ(&b1, sheet.GetActivePage());
    tree.SelectItem(itemA);
    // Without the memory this would be A1, the first page of the category.
    EXPECT_EQ(&a2, sheet.GetActivePage());
    // Activating a page from outside moves the tree's selection.
    sheet.SetActivePage(&a1);
    EXPECT_EQ(a1.m_hTreeNode, tree.GetSelectedItem());

    // A page that refuses to be left keeps the tree on it.
    a1.m_bRefuseToLeave = TRUE;
    // Aims at a page in the other category. The veto has to undo the tree's own selection as well,
    // or the tree would show B1 while A1 is still open.
    tree.SelectItem(b1.m_hTreeNode);
    EXPECT_EQ(&a1, sheet.GetActivePage());
    EXPECT_EQ(a1.m_hTreeNode, tree.GetSelectedItem());
    // Cleared here so that the steps below are not refused as well.
    a1.m_bRefuseToLeave = FALSE;

    // A1 is active, so the page taken out is not the one on show. Five items become four: A, A1,
    // A2 and B, since the emptied category keeps its item.
    EXPECT_TRUE(sheet.OnRemoveTreePage(&b1));
    EXPECT_EQ(4u, tree.GetCount());
    EXPECT_TRUE(catB->m_lstPages.IsEmpty());
    sheet.DestroyWindow();
    plain.DestroyWindow();
}

// Tests both directions: a page change by the program moves the list's selection, and a selection
// in the list changes the page.
TEST(PropertySheetLook, ListLookFollowsTheActivePage)
{
    TestPage one(L"One"), two(L"Two");
    TestSheet sheet(L"list");
    sheet.SetLook(CDARAPropertySheet::LookList, 120);
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    ASSERT_TRUE(sheet.Create());
    CListBox& list = sheet.GetList();
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(0, list.GetCurSel());
    sheet.SetActivePage(1);
    EXPECT_EQ(1, list.GetCurSel());
    // SetCurSel sends no LBN_SELCHANGE, so the list and the sheet disagree until the notification
    // is sent by hand on the next line.
    list.SetCurSel(0);
    // Built as a list box would report a click: its id in the low word, the notification code in
    // the high word and its window in lParam.
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(CDARAPropertySheet::kListId, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_EQ(&one, sheet.GetActivePage());
    sheet.DestroyWindow();
}

// Takes one sheet through creation, geometry, clicks, a refused change and a change by the
// program. Sheet, tab window and page must agree after each step: the active page, the active tab
// and the page's rectangle are compared again and again.
TEST(PropertySheetLook, OverlappingTabsStandInForTheTabRow)
{
    TestPage one(L"One"), two(L"Two"), three(L"Three");
    TestSheet sheet(L"overlapping");
    sheet.SetLook(CDARAPropertySheet::LookOverlappingTabs);
    for (CPropertyPage* page : {&one, &two, &three})
        sheet.AddPage(page);
    ASSERT_TRUE(sheet.Create());
    // Shows the sheet without moving or sizing it. The visibility checks below need this, since
    // IsWindowVisible is FALSE for a child of a hidden window.
    sheet.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    CDARAPropSheetTab& tabs = sheet.GetTab();
    ASSERT_TRUE(tabs.GetSafeHwnd());
    EXPECT_EQ(CDARAPropertySheet::kTabId, tabs.GetDlgCtrlID());
    EXPECT_TRUE(tabs.IsVS2005Style());
    ASSERT_EQ(3, tabs.GetTabCount());
    // Tabs and pages share their indexes, and a tab holds the page window itself.
    EXPECT_EQ(&two, tabs.GetTabWnd(1));

    // The tab window takes the tab row's place, 2 pixels wider on each side;
    // the standard row is hidden and out of the Tab order.
    CTabCtrl* row = sheet.GetTabControl();
    ASSERT_NE(nullptr, row);
    EXPECT_FALSE(row->IsWindowVisible());
    EXPECT_EQ(0u, row->GetStyle() & WS_TABSTOP);
    CRect rowRect, tabsRect;
    row->GetWindowRect(&rowRect);
    tabs.GetWindowRect(&tabsRect);
    // Widens the row sideways only: a row from 10 to 200 becomes 8 to 202, with top and bottom
    // unchanged.
    rowRect.InflateRect(2, 0);
    EXPECT_EQ(rowRect, tabsRect);

    // The active page lies on the tab window's page area.
    auto pageArea = [&] {
        // GetWndArea answers in the tab window's client coordinates, so the rectangle is mapped to
        // the sheet before it is compared with a page.
        CRect area = tabs.GetWndArea();
        tabs.MapWindowPoints(&sheet, &area);
        return area;
    };
    // The page's window in the sheet's client coordinates, the same system that pageArea uses.
    auto pageRect = [&](CWnd& page) {
        CRect rect;
        page.GetWindowRect(&rect);
        sheet.ScreenToClient(&rect);
        return rect;
    };
    // Turns a rectangle into text such as "8,30,202,150", so that a failed comparison prints the
    // four numbers.
    auto text = [](const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    EXPECT_EQ(0, tabs.GetActiveTab());
    EXPECT_EQ(text(pageArea()), text(pageRect(one)));
    // The page shows above the tab window, and the tabs carry the pages' titles.
    const CPoint middle = pageArea().CenterPoint();
    // The call returns the topmost child at the point, so a tab window lying over the page would
    // be found in its place. Hidden children are passed over.
    EXPECT_EQ(one.GetSafeHwnd(), ::ChildWindowFromPointEx(sheet.m_hWnd, middle, CWP_SKIPINVISIBLE));
    CString label;
    ASSERT_TRUE(tabs.GetTabLabel(1, label));
    EXPECT_EQ(L"Two", std::wstring(label));

    // The tabs overlap their neighbours.
    CRect tab0, tab1, tab2;
    ASSERT_TRUE(tabs.GetTabRect(0, tab0) && tabs.GetTabRect(1, tab1) && tabs.GetTabRect(2, tab2));
    // Strictly less, because tabs that only share an edge do not overlap.
    EXPECT_LT(tab1.left, tab0.right);
    EXPECT_LT(tab2.left, tab1.right);

    // Sends press and release straight to the tab window, so the real mouse plays no part. The
    // point is in the same client coordinates as the rectangles from GetTabRect.
    auto click = [&](CPoint p) {
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    };
    // Four pixels inside the right edge of the last tab, where no further tab can lie over it and
    // its slanted left side is far away.
    click(CPoint(tab2.right - 4, tab2.CenterPoint().y));
    EXPECT_EQ(&three, sheet.GetActivePage());
    EXPECT_EQ(2, tabs.GetActiveTab());
    EXPECT_EQ(text(pageArea()), text(pageRect(three)));
    EXPECT_TRUE(three.IsWindowVisible());
    EXPECT_FALSE(one.IsWindowVisible());

    // The slanted left edge of the active tab belongs to its left neighbour.
    ASSERT_TRUE(tabs.GetTabRect(2, tab2));
    // Two pixels in from the top left corner: inside the bounding rectangle of tab 2, as asserted
    // next, yet outside its slanted outline. The hit therefore goes to tab 1.
    const CPoint corner(tab2.left + 2, tab2.top + 2);
    ASSERT_TRUE(tab2.PtInRect(corner));
    EXPECT_EQ(1, tabs.GetTabFromPoint(corner));
    click(corner);
    EXPECT_EQ(&two, sheet.GetActivePage());
    EXPECT_EQ(1, tabs.GetActiveTab());

    // A page that refuses to be left keeps its tab.
    two.m_bRefuseToLeave = TRUE;
    // The earlier rectangle dates from when tab 0 was active, so it is read again before the
    // click.
    ASSERT_TRUE(tabs.GetTabRect(0, tab0));
    // A third of the way in keeps clear of the right part of tab 0, where the active tab 1
    // overlaps it.
    click(CPoint(tab0.left + tab0.Width() / 3, tab0.CenterPoint().y));
    EXPECT_EQ(&two, sheet.GetActivePage());
    EXPECT_EQ(1, tabs.GetActiveTab());
    two.m_bRefuseToLeave = FALSE;

    // A page activated from outside takes its tab along.
    sheet.SetActivePage(&one);
    // Lets messages posted by the page change be handled before tab and page are compared.
    uitest::PumpPending();
    EXPECT_EQ(0, tabs.GetActiveTab());
    EXPECT_EQ(text(pageArea()), text(pageRect(one)));
    sheet.DestroyWindow();
}

// Runs the default look twice. With the visual manager's style the library's tab window exists and
// the standard row is hidden; without it there is no such window and the standard row shows.
TEST(PropertySheetLook, TabLookTakesThePlainTabWindowOnlyInTheVisualManagersStyle)
{
    for (BOOL styled : {FALSE, TRUE}) {
        TestPage one(L"One"), two(L"Two");
        TestSheet sheet(L"tabs");
        // Chosen before Create, because the tab window is expected to exist, or not, as soon as
        // the sheet does.
        sheet.EnableVisualManagerStyle(styled);
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        ASSERT_TRUE(sheet.Create());
        CDARAPropSheetTab& tabs = sheet.GetTab();
        // The loop gives exactly 0 or 1, so the BOOL can be compared with the bool of the handle
        // test.
        EXPECT_EQ(styled, tabs.GetSafeHwnd() != nullptr);
        EXPECT_EQ(!styled, sheet.GetTabControl()->IsWindowVisible());
        if (styled) {
            // The plain tab style, unlike LookOverlappingTabs, whose tab window reports the VS2005
            // style.
            EXPECT_FALSE(tabs.IsVS2005Style());
            EXPECT_TRUE(tabs.IsDialogControl());
            EXPECT_TRUE(tabs.m_bVisualManagerStyle);
            EXPECT_EQ(2, tabs.GetTabCount());
        }
        sheet.DestroyWindow();
    }
}

// Tries the sheet with and without an Apply button, because a different button stands at the far
// right in each case. The distances are taken from the client area, which the 20 pixel header has
// made taller.
TEST(PropertySheetLook, ButtonsEndAtTheBottomRight)
{
    for (DWORD flags : {DWORD(0), DWORD(PSH_NOAPPLYNOW)}) {
        TestPage page(L"One");
        TestSheet sheet(L"buttons");
        sheet.m_psh.dwFlags |= flags;
        sheet.SetHeaderHeight(20);
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        CRect client;
        sheet.GetClientRect(&client);
        const UINT last = (flags & PSH_NOAPPLYNOW) ? IDCANCEL : ID_APPLY_NOW;
        // Without the Apply button, last is IDCANCEL and the list names Cancel twice; that only
        // repeats a check.
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL), last}) {
            CRect rect;
            ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, static_cast<int>(id)), &rect);
            sheet.ScreenToClient(&rect);
            // All the buttons share one bottom line: in a client area 300 pixels high they end at
            // 295. Only the last one is also held to the right margin of 5.
            EXPECT_EQ(client.bottom - 5, rect.bottom) << id;
            if (id == last) {
                EXPECT_EQ(client.right - 5, rect.right) << flags;
            }
        }
        sheet.DestroyWindow();
    }
}

// The standard wizard code can overwrite the style of the sheet's buttons and so undo owner
// drawing. The test does that damage by hand, passes the sheet the message for a change of wizard
// buttons and waits for the owner-draw style to return.
TEST(PropertySheetLook, WizardButtonsKeepTheLibraryLook)
{
    TestPage one(L"One"), two(L"Two");
    TestSheet sheet(L"wizard");
    sheet.SetLook(CDARAPropertySheet::LookWizard);
    sheet.EnableVisualManagerStyle(TRUE);
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    ASSERT_TRUE(sheet.Create());
    HWND next = ::GetDlgItem(sheet.m_hWnd, ID_WIZNEXT);
    ASSERT_NE(nullptr, next);
    // FromHandlePermanent finds only an object already attached to the button. FromHandle would
    // make up a temporary one and so hide a button that was never subclassed. A different class
    // makes the cast give null, which the next line catches.
    auto* button = DYNAMIC_DOWNCAST(CDARAButton, CWnd::FromHandlePermanent(next));
    ASSERT_NE(nullptr, button) << "the wizard's buttons are the library's";
    // The wizard resets the button's style when it changes its buttons.
    ::SetWindowLongW(next, GWL_STYLE, (::GetWindowLongW(next, GWL_STYLE) & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON);
    // The fields are window, message, wParam and lParam; the wizard's button flags travel in
    // lParam.
    MSG message = {sheet.m_hWnd, PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT};
    // Called directly, as a message loop would for a posted message. Its result is not checked;
    // what counts is the style afterwards.
    sheet.PreTranslateMessage(&message);
    // The style need not be back when the call returns, so messages are pumped until it is or the
    // time limit runs out.
    EXPECT_TRUE(uitest::PumpUntil([&] { return (::GetWindowLongW(next, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW; },
                                  2000));
    sheet.DestroyWindow();
}

namespace {

// Three 16 x 16 icons: red, green and blue squares.
HIMAGELIST PageIcons()
{
    // Holds exactly the three images added below, each with a mask. The caller gets the list and
    // has to destroy it.
    HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 0);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    HDC screen = ::GetDC(nullptr);
    // ImageList_Add copies the pixels, so each pass can delete its own bitmaps once they have been
    // added.
    for (COLORREF colour : colours) {
        HBITMAP image = ::CreateCompatibleBitmap(screen, 16, 16);
        HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // Kept so that it can go back into the DC at the end: a bitmap that is still selected
        // cannot be deleted.
        HGDIOBJ old = ::SelectObject(dc, image);
        // FromHandle gives a temporary wrapper that does not own the DC, so DeleteDC is still
        // needed below.
        CDC::FromHandle(dc)->FillSolidRect(0, 0, 16, 16, colour);
        ::SelectObject(dc, mask);
        ::PatBlt(dc, 0, 0, 16, 16, BLACKNESS);  // all opaque
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::ImageList_Add(list, image, mask);
        ::DeleteObject(image);
        ::DeleteObject(mask);
    }
    ::ReleaseDC(nullptr, screen);
    return list;
}

}  // namespace

// Follows the bar through creation, a click, a page change by the program and a refused click,
// then paints the pane into memory and probes its icons. At each step the active button has to
// match the active page.
TEST(PropertySheetLook, NavigationBarHasAButtonPerPageThatFollowsTheActivePage)
{
    TestPage plainPage(L"One");
    CPropertySheet plain(L"plain");
    plain.AddPage(&plainPage);
    ASSERT_TRUE(plain.Create());
    TestPage one(L"One"), two(L"Two"), three(L"Three");
    TestSheet sheet(L"bar");
    sheet.SetLook(CDARAPropertySheet::LookNavigationBar, 120);
    HIMAGELIST icons = PageIcons();
    sheet.SetIcons(icons);
    ::ImageList_Destroy(icons);
    for (TestPage* page : {&one, &two, &three})
        sheet.AddPage(page);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(WindowSize(plain).cx + 120, WindowSize(sheet).cx);
    CDARAPropSheetPane& pane = sheet.GetNavigationPane();
    ASSERT_TRUE(pane.GetSafeHwnd());
    ASSERT_EQ(3, pane.GetCount());
    EXPECT_EQ(0, pane.GetActiveButton());
    // The pane lies in the navigation bar, which takes the navigation width.
    CDARAOutlookBar& bar = sheet.GetNavigationBar();
    ASSERT_TRUE(bar.GetSafeHwnd());
    EXPECT_EQ(0xE800, bar.GetDlgCtrlID());
    // IsChild accepts a descendant at any depth, so the pane need not be a direct child of the
    // bar.
    EXPECT_TRUE(::IsChild(bar.m_hWnd, pane.m_hWnd));
    EXPECT_EQ(1, pane.GetDlgCtrlID());
    CRect barRect;
    bar.GetWindowRect(&barRect);
    EXPECT_EQ(120 - 2, barRect.Width()) << "the navigation width, 1 in on each side";

    // A press on the third button opens the third page.
    const CPoint third = pane.GetButton(2)->m_rect.CenterPoint();
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(third.x, third.y));
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(third.x, third.y));
    EXPECT_EQ(&three, sheet.GetActivePage());
    EXPECT_EQ(2, pane.GetActiveButton());
    EXPECT_TRUE(pane.GetButton(2)->m_nStyle & DARA_TBBS_CHECKED);
    // The old button is looked at as well, to show that the check moved and was not just added to
    // a second button.
    EXPECT_FALSE(pane.GetButton(0)->m_nStyle & DARA_TBBS_CHECKED);
    // Activating a page otherwise moves the check too.
    sheet.SetActivePage(1);
    EXPECT_EQ(1, pane.GetActiveButton());
    EXPECT_FALSE(pane.GetButton(2)->m_nStyle & DARA_TBBS_CHECKED);
    // A page that refuses to be left keeps its button.
    two.m_bRefuseToLeave = TRUE;
    const CPoint first = pane.GetButton(0)->m_rect.CenterPoint();
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(first.x, first.y));
    // The refused click must change neither the page nor the checked button.
    EXPECT_EQ(&two, sheet.GetActivePage());
    EXPECT_EQ(1, pane.GetActiveButton());
    two.m_bRefuseToLeave = FALSE;

    // Each button shows its page's icon centred at its top.
    CRect client;
    pane.GetClientRect(&client);
    // The background is far from all three icon colours, so a pixel left unpainted cannot pass for
    // an icon.
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    pane.DoPaint(CDC::FromHandle(canvas.Dc()));
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        const CRect button = pane.GetButton(i)->m_rect;
        // Probes the middle of the icon: 4 pixels of space above it plus half of its 16. A button
        // whose top is at 100 is probed at 112.
        EXPECT_TRUE(uitest::ColorNear(colours[i], canvas.Pixel(button.CenterPoint().x, button.top + 4 + 8), 8))
            << i << " " << uitest::DescribeColor(canvas.Pixel(button.CenterPoint().x, button.top + 4 + 8));
    }
    // Saves a picture for people to look at; no check depends on it.
    canvas.SavePng(L"officeui_property_sheet_navigation_bar");
    sheet.DestroyWindow();
    plain.DestroyWindow();
}

// Twelve buttons do not fit into the pane, so the last one starts out of view. Activating its page
// must scroll it fully inside, and going back to the first page must return the offset to exactly
// 0.
TEST(PropertySheetLook, NavigationBarScrollsTheActiveButtonIntoView)
{
    // The sheet is given raw pointers, so each page needs an address that stays put while the
    // vector grows. Declared before the sheet, the pages also outlive it.
    std::vector<std::unique_ptr<TestPage>> pages;
    TestSheet sheet(L"many");
    sheet.SetLook(CDARAPropertySheet::LookNavigationBar, 100);
    for (int i = 0; i < 12; ++i) {
        pages.push_back(std::make_unique<TestPage>(L"Page"));
        sheet.AddPage(pages.back().get());
    }
    ASSERT_TRUE(sheet.Create());
    CDARAPropSheetPane& pane = sheet.GetNavigationPane();
    CRect client;
    pane.GetClientRect(&client);
    // If all the buttons fitted, nothing would scroll and the checks below would mean nothing.
    ASSERT_GT(pane.GetCount() * pane.GetButtonHeight(), client.Height()) << "more buttons than fit";
    sheet.SetActivePage(11);
    uitest::PumpPending();  // the posted scroll request
    // Read only after pumping, since a button's rectangle moves when the pane scrolls.
    CRect last = pane.GetButton(11)->m_rect;
    EXPECT_GE(last.top, client.top);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GT(pane.GetScrollOffset(), 0);
    sheet.SetActivePage(0);
    uitest::PumpPending();
    EXPECT_EQ(0, pane.GetScrollOffset());
    sheet.DestroyWindow();
}

// Makes the same two selections with the simple tree off and on. Off, the tree has buttons and
// lines, and B stays expanded when A2 is picked. On, it has neither style, and leaving B collapses
// it.
TEST(PropertySheetLook, SimpleTreeHasNoButtonsAndCollapsesTheCategoryLeft)
{
    for (BOOL simple : {FALSE, TRUE}) {
        // A static shared by all sheets, set before this one is created.
        CDARAPropertySheet::s_bUseSimpleTree = simple;
        TestPage a1(L"A1"), a2(L"A2"), b1(L"B1");
        TestSheet sheet(L"tree");
        CDARAPropSheetCategory* catB = FillTree(sheet, a1, a2, b1);
        ASSERT_TRUE(sheet.Create());
        // Puts the switch back at the end of each pass, also when the ASSERT_EQ below leaves the
        // test early. Otherwise later sheets would get the simple tree.
        struct Restore {
            ~Restore() { CDARAPropertySheet::s_bUseSimpleTree = FALSE; }
        } restore;
        CTreeCtrl& tree = sheet.GetTree();
        EXPECT_EQ(simple ? 0u : static_cast<DWORD>(TVS_HASBUTTONS | TVS_HASLINES),
                  tree.GetStyle() & (TVS_HASBUTTONS | TVS_HASLINES))
            << simple;

        tree.SelectItem(catB->m_hTreeItem);  // opens B1, expands B
        tree.SelectItem(a2.m_hTreeNode);
        ASSERT_EQ(&a2, sheet.GetActivePage());
        // The answer is masked once more so that only the expanded bit is compared.
        EXPECT_EQ(simple ? 0u : static_cast<UINT>(TVIS_EXPANDED),
                  tree.GetItemState(catB->m_hTreeItem, TVIS_EXPANDED) & TVIS_EXPANDED)
            << simple;
        sheet.DestroyWindow();
    }
}

namespace {

// A look that draws captions and counts the frames it paints.
class CaptionLook : public CDARAVisualManager {
    // A look is installed by its runtime class and not as an object, so it needs dynamic creation.
    DECLARE_DYNCREATE(CaptionLook)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    // Counts the call and draws nothing; TRUE reports the frame as handled.
    BOOL OnNcPaint(CWnd*, const CObList&, CRect) override
    {
        ++paints;
        return TRUE;
    }
    // Static, because the test installs the look by class and holds no pointer to the instance.
    static int paints;
};
IMPLEMENT_DYNCREATE(CaptionLook, CDARAVisualManager)
int CaptionLook::paints = 0;

}  // namespace

// When the look draws the caption, a new title has to make it paint the frame again, or the old
// title would stay on the screen.
TEST(PropertySheetLook, ANewTitleIsDrawnByTheLookThatDrawsTheCaption)
{
    TestPage one(L"One");
    TestSheet sheet(L"title");
    sheet.AddPage(&one);
    sheet.EnableVisualManagerStyle(TRUE, TRUE);
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CaptionLook));
    ASSERT_TRUE(sheet.Create());
    sheet.ShowWindow(SW_SHOW);
    sheet.UpdateWindow();
    ASSERT_TRUE(sheet.m_Impl.IsOwnerDrawCaption());
    // Reset after the first painting, so that only frames painted because of the new title count.
    CaptionLook::paints = 0;
    sheet.SetWindowText(L"Another title");
    // Any number above zero will do; how often the frame is painted is left open.
    EXPECT_GT(CaptionLook::paints, 0);
    sheet.DestroyWindow();
    // Takes the test's look away once the sheet is gone, so that it does not carry over into other
    // tests.
    CDARAVisualManager::ChangeVisualManager(nullptr);
}
