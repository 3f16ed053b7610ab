/*
 * Runs a property sheet whose pages can be chosen from a button bar, tree, list or tab window in
 * place of the platform's tabs. OnInitDialog builds the control for the look set beforehand, then
 * makes room for it and the page header. A choice made there ends in SetActivePage; the page's
 * OnSetActive then calls OnActivatePage, which marks the page in the navigation. The platform's
 * tab control stays alive throughout, since it holds the labels and the page area. Work that must
 * wait for the platform to finish a switch is posted, and caption messages are offered to the
 * dialog look first.
 */
#include "officeui/controls/DARAPropertySheet.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <cstddef>

namespace {

// Both messages are posted by the sheet to itself, so their handlers run after the current call
// has unwound.
constexpr UINT kAfterActivatePage = 0x7E9;
constexpr UINT kRefreshButtons = 0x7EA;
// The number is handed out at run time, so the message map needs ON_REGISTERED_MESSAGE with this
// variable.
const UINT kPropertySheetChangeVisualManager = ::RegisterWindowMessageW(L"VUZU_CHANGEVISUALMANAGER");

// Reads a page's title from the platform's tab control. Without a control the result is empty, and
// a title is cut to fit the 256 character buffer.
CString TabText(CTabCtrl* tabs, int index)
{
    wchar_t text[256] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 255;
    if (tabs)
        tabs->GetItem(index, &item);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDARAPropSheetCategory, CObject)
IMPLEMENT_DYNAMIC(CDARAPropertySheet, CPropertySheet)

BOOL CDARAPropertySheet::s_bUseSimpleTree = FALSE;

// A category with a parent enters itself in the parent's list and belongs to it from then on: it
// must be allocated with new and not deleted elsewhere.
CDARAPropSheetCategory::CDARAPropSheetCategory(LPCTSTR lpszName, int nIcon, int nSelectedIcon,
                                               CDARAPropSheetCategory* pParentCategory,
                                               CDARAPropertySheet& propSheet)
    : m_strName(lpszName), m_nIcon(nIcon), m_nSelectedIcon(nSelectedIcon), m_pParentCategory(pParentCategory),
      m_propSheet(propSheet)
{
    if (m_pParentCategory)
        m_pParentCategory->m_lstSubCategories.AddTail(this);
}

// Each category deletes those directly below it, so a whole branch goes by recursion.
CDARAPropSheetCategory::~CDARAPropSheetCategory()
{
    while (!m_lstSubCategories.IsEmpty())
        delete m_lstSubCategories.RemoveHead();
}

// The tree's notifications are mapped in their wide and ANSI forms, because the control sends
// whichever its notify format calls for.
BEGIN_MESSAGE_MAP(CDARAPropertySheet, CPropertySheet)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_NCPAINT()
    ON_WM_NCMOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_ERASEBKGND()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(kAfterActivatePage, OnAfterActivatePage)
    ON_MESSAGE(kRefreshButtons, OnRefreshButtons)
    ON_NOTIFY(TVN_SELCHANGEDW, CDARAPropertySheet::kTreeId, OnTreeSelChanged)
    ON_NOTIFY(TVN_SELCHANGEDA, CDARAPropertySheet::kTreeId, OnTreeSelChanged)
    ON_NOTIFY(TVN_GETDISPINFOW, CDARAPropertySheet::kTreeId, OnTreeGetDispInfo)
    ON_NOTIFY(TVN_GETDISPINFOA, CDARAPropertySheet::kTreeId, OnTreeGetDispInfo)
    ON_LBN_SELCHANGE(CDARAPropertySheet::kListId, OnListSelChange)
    ON_REGISTERED_MESSAGE(kPropertySheetChangeVisualManager, OnChangeVisualManager)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CDARAPropertySheet::CDARAPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption ? pszCaption : L"", pParentWnd, iSelectPage), m_Impl(*this)
{
}

// Only top-level categories are held here; each takes its own subcategories along.
CDARAPropertySheet::~CDARAPropertySheet()
{
    while (!m_lstTreeCategories.IsEmpty())
        delete m_lstTreeCategories.RemoveHead();
}

// Must be called before the sheet's window is created, since OnInitDialog reads the look and the
// bar width once to build and place the navigation.
void CDARAPropertySheet::SetLook(int look, int nNavControlWidth)
{
    m_look = look;
    m_nBarWidth = nNavControlWidth;
    if (look == LookWizard)
        m_psh.dwFlags |= PSH_WIZARD;
    // The bar looks take the first tab's height for that of the whole tab row, which needs a
    // single row.
    if (look != LookTabs)
        EnableStackedTabs(FALSE);
}

void CDARAPropertySheet::AddPage(CPropertyPage* pPage)
{
    CPropertySheet::AddPage(pPage);
    if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, pPage))
        page->EnableVisualManagerStyle(m_Impl.m_bVisualManagerStyle);
    // Before the window exists nothing is added here; InitNavigationControl later goes through all
    // pages. With plain platform tabs the base class has done the work already.
    if (GetSafeHwnd() && (m_look != LookTabs || m_wndTab.GetSafeHwnd())) {
        CTabCtrl* tabs = GetTabControl();
        // The new page is the last tab, so with five tabs its index is 4.
        const int index = tabs ? tabs->GetItemCount() - 1 : GetPageCount() - 1;
        AddPageToNavigation(index, pPage);
    }
}

void CDARAPropertySheet::EnableVisualManagerStyle(BOOL bEnable, BOOL bNCArea)
{
    // The caption is taken over only together with the style itself; bNCArea alone does nothing.
    m_Impl.EnableVisualManagerLook(bEnable, bEnable && bNCArea, nullptr);
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, GetPage(i)))
            page->EnableVisualManagerStyle(bEnable);
}

CDARAPropertyPage* CDARAPropertySheet::ActivePageOfLibrary()
{
    return DYNAMIC_DOWNCAST(CDARAPropertyPage, GetActivePage());
}

// Inserts a category and then everything below it. The parent's node has to exist first, because
// its handle is read here.
void CDARAPropertySheet::AddCategoryToTree(CDARAPropSheetCategory* pCategory)
{
    HTREEITEM parent = pCategory->m_pParentCategory ? pCategory->m_pParentCategory->m_hTreeItem : TVI_ROOT;
    // The image callback makes the tree ask OnTreeGetDispInfo whenever it draws, so icons can
    // follow the active page and the expanded state.
    pCategory->m_hTreeItem = m_wndTree.InsertItem(pCategory->m_strName, I_IMAGECALLBACK, I_IMAGECALLBACK, parent,
                                                  TVI_LAST);
    // Stored as a CObject pointer, since pages and categories share the tree and are told apart by
    // a dynamic cast on reading. Another pointer type here would break those casts.
    m_wndTree.SetItemData(pCategory->m_hTreeItem, reinterpret_cast<DWORD_PTR>(static_cast<CObject*>(pCategory)));
    for (POSITION pos = pCategory->m_lstSubCategories.GetHeadPosition(); pos;)
        AddCategoryToTree(pCategory->m_lstSubCategories.GetNext(pos));
}

// Adds one page to whichever navigation control the look uses. The bar takes any page; the tree,
// list and tab window take library pages only and skip others.
void CDARAPropertySheet::AddPageToNavigation(int index, CPropertyPage* pPage)
{
    const CString label = TabText(GetTabControl(), index);
    if (m_look == LookNavigationBar && m_wndPane.GetSafeHwnd()) {
        // ImageList_GetIcon creates a new icon that the caller owns. The pane copies it, so it is
        // destroyed right after the button is added.
        HICON icon = m_Icons.GetSafeHandle() ? ::ImageList_GetIcon(m_Icons.GetSafeHandle(), index, ILD_NORMAL) : nullptr;
        m_wndPane.AddPageButton(icon, label, m_bAlphaBlendIcons);
        if (icon)
            ::DestroyIcon(icon);
        return;
    }
    auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, pPage);
    if (!page)
        return;
    if (m_look == LookTree && m_wndTree.GetSafeHwnd()) {
        // The category's node must be in the tree by now; a page without a category goes to the
        // root.
        HTREEITEM parent = page->m_pCategory ? page->m_pCategory->m_hTreeItem : TVI_ROOT;
        page->m_hTreeNode = m_wndTree.InsertItem(label, I_IMAGECALLBACK, I_IMAGECALLBACK, parent, TVI_LAST);
        m_wndTree.SetItemData(page->m_hTreeNode, reinterpret_cast<DWORD_PTR>(static_cast<CObject*>(page)));
    } else if (m_look == LookList && m_wndList.GetSafeHwnd()) {
        const int row = m_wndList.AddString(label);
        // The page pointer ties the row to its page: OnListSelChange activates it and
        // OnActivatePage searches for it.
        m_wndList.SetItemDataPtr(row, page);
    } else if (m_wndTab.GetSafeHwnd()) {
        // Icons go by page index; -1 stands for none when the sheet has no image list.
        m_wndTab.AddTab(page, label, m_Icons.GetSafeHandle() ? static_cast<UINT>(index) : static_cast<UINT>(-1), FALSE);
    }
}

// Creates the control for the look and fills it with the pages added so far. Null means there is
// nothing to place: a wizard, plain platform tabs, or a control that could not be created.
CWnd* CDARAPropertySheet::InitNavigationControl()
{
    if (m_psh.dwFlags & PSH_WIZARD)
        return nullptr;
    CTabCtrl* tabs = GetTabControl();
    if (m_look == LookNavigationBar) {
        if (!m_wndOutlookBar.Create(L"", this, CRect(0, 0, 100, 100), kNavigationBarId,
                                    WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT))
            return nullptr;
        if (!m_wndPane.Create(&m_wndOutlookBar, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 1))
            return nullptr;
        m_wndOutlookBar.InsertBarAsTab(&m_wndPane, TRUE, TRUE, FALSE);
        // The pane sits inside the bar, but its page commands are handled in this sheet's
        // OnCommand, so the sheet becomes its owner.
        m_wndPane.SetOwner(this);
        for (int i = 0; i < GetPageCount(); ++i)
            AddPageToNavigation(i, GetPage(i));
        return &m_wndOutlookBar;
    }
    if (m_look == LookTree) {
        // The simple tree has no lines or expand buttons; OnSelectTreeItem opens and closes its
        // categories instead.
        const DWORD style = s_bUseSimpleTree ? WS_CHILD | WS_VISIBLE
                                             : WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                                                   TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
        if (!m_wndTree.Create(style, CRect(0, 0, 100, 100), this, kTreeId))
            return nullptr;
        if (!m_Impl.m_bVisualManagerStyle)
            m_wndTree.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        if (m_Icons.GetSafeHandle()) {
            m_wndTree.SetImageList(&m_Icons, TVSIL_NORMAL);
            m_wndTree.SetImageList(&m_Icons, TVSIL_STATE);
        }
        // Categories go in before pages, because a page needs the node of its category as parent.
        for (POSITION pos = m_lstTreeCategories.GetHeadPosition(); pos;)
            AddCategoryToTree(m_lstTreeCategories.GetNext(pos));
        for (int i = 0; i < GetPageCount(); ++i)
            AddPageToNavigation(i, GetPage(i));
        return &m_wndTree;
    }
    if (m_look == LookList) {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS |
                            LBS_OWNERDRAWFIXED | LBS_NOTIFY;
        if (!m_wndList.Create(style, CRect(0, 0, 100, 100), this, kListId))
            return nullptr;
        m_wndList.m_bControlVMMode = TRUE;  // the look paints the selected row
        m_wndList.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        for (int i = 0; i < GetPageCount(); ++i)
            AddPageToNavigation(i, GetPage(i));
        return &m_wndList;
    }
    if (m_look == LookOverlappingTabs || (m_look == LookTabs && m_Impl.m_bVisualManagerStyle)) {
        const int style = m_look == LookOverlappingTabs ? CDARATabWnd::STYLE_3D_VS2005 : CDARATabWnd::STYLE_3D;
        if (!m_wndTab.Create(style, CRect(0, 0, 0, 0), this, kTabId, CDARATabWnd::LOCATION_TOP, FALSE))
            return nullptr;
        m_wndTab.m_bVisualManagerStyle = m_Impl.m_bVisualManagerStyle;
        // Below the pages, which lie on its page area.
        m_wndTab.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (m_Icons.GetSafeHandle())
            m_wndTab.SetImageListFromHandle(m_Icons.GetSafeHandle());
        for (int i = 0; i < GetPageCount(); ++i)
            AddPageToNavigation(i, GetPage(i));
        // The pages were added without activating their tabs, so the tab of the active page is
        // selected now.
        if (GetActiveIndex() >= 0)
            m_wndTab.ShowPageTab(GetActiveIndex());
        return &m_wndTab;
    }
    // Plain tabs stay in use and only gain icons, image 0 on tab 0 and so on; the image list must
    // follow the page order.
    if (m_look == LookTabs && m_Icons.GetSafeHandle() && tabs) {
        tabs->SetImageList(&m_Icons);
        for (int i = 0; i < tabs->GetItemCount(); ++i) {
            TCITEMW item = {};
            item.mask = TCIF_IMAGE;
            item.iImage = i;
            tabs->SetItem(i, &item);
        }
    }
    return nullptr;
}

// Enlarges the sheet by what the navigation and the header need, then moves tabs, navigation and
// buttons to their places. The platform must have built its tab control first, because all sizes
// start from it.
BOOL CDARAPropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    m_Impl.m_bHasBorder = (GetStyle() & WS_BORDER) != 0;
    CWnd* navigation = InitNavigationControl();
    // Applied again after the navigation control has been created, so that it is among the sheet's
    // children when the look goes over them.
    if (m_Impl.m_bVisualManagerStyle)
        m_Impl.EnableVisualManagerLook(TRUE, m_Impl.m_bVisualManagerNCArea, nullptr);

    CTabCtrl* tabs = GetTabControl();
    CRect window;
    GetWindowRect(&window);
    // The tab window takes the place of the platform's tab control, which is hidden but still
    // supplies labels. Only a header makes the sheet grow.
    if (navigation == &m_wndTab && tabs) {
        if (m_nHeaderHeight > 0)
            SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + m_nHeaderHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect tabRect;
        tabs->GetWindowRect(&tabRect);
        ScreenToClient(&tabRect);
        tabRect.InflateRect(2, 0);
        // The window grew by the header height, so the tab area grows by the same amount.
        tabRect.bottom += m_nHeaderHeight;
        m_wndTab.SetWindowPos(nullptr, tabRect.left, tabRect.top, tabRect.Width(), tabRect.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
        tabs->ModifyStyle(WS_TABSTOP, 0);
        tabs->ShowWindow(SW_HIDE);
        // Places the page again, since the tab window had no size when it was filled.
        if (tabs->GetItemCount() > 0)
            m_wndTab.ShowPageTab(GetActiveIndex());
        if (m_nHeaderHeight > 0)
            ReposButtons();
        return result;
    }
    if (navigation && tabs) {
        tabs->ModifyStyle(WS_TABSTOP, 0);
        CRect tabRow(0, 0, 0, 0);
        // The tab row is no longer needed; its height is taken off the sheet again. It stays 0
        // without tabs.
        if (tabs->GetItemCount() > 0)
            tabs->GetItemRect(0, &tabRow);
        // A 400 x 350 window with a bar of 100, a header of 30 and a tab row of 20 becomes 500
        // wide and 350 + 30 - 20 + 10 = 370 high.
        SetWindowPos(nullptr, 0, 0, window.Width() + m_nBarWidth,
                     window.Height() + m_nHeaderHeight - tabRow.Height() + 10,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        GetClientRect(&client);
        CRect tabRect;
        tabs->GetWindowRect(&tabRect);
        ScreenToClient(&tabRect);
        // Right by the bar width and up by one tab row, so the page area begins where the tabs
        // used to be.
        tabRect.OffsetRect(m_nBarWidth, -tabRow.Height());
        tabRect.bottom = tabRect.top + client.Height() - 10;
        tabs->SetWindowPos(nullptr, tabRect.left, tabRect.top, tabRect.Width(), tabRect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        // Hidden in the visual manager's style only. The flag makes OnEraseBkgnd draw the line
        // below the page.
        if (m_Impl.m_bVisualManagerStyle) {
            tabs->ShowWindow(SW_HIDE);
            m_bIsTabsHidden = TRUE;
        }
        // The bar fills the strip that was freed at the left, down to the bottom of the tab
        // control. At a width of 100 it spans 1 to 99 after the deflation.
        CRect nav(client.left, client.top, client.left + m_nBarWidth, tabRect.bottom);
        nav.DeflateRect(1, 1);
        if (m_look == LookList || (m_look == LookNavigationBar && m_Impl.m_bVisualManagerStyle))
            nav.bottom--;
        else if (m_look == LookTree && m_Impl.m_bVisualManagerStyle) {
            // The extra pixel on each side leaves room for the frame that OnEraseBkgnd draws
            // around the tree.
            nav.bottom--;
            nav.DeflateRect(1, 1);
        }
        navigation->SetWindowPos(&CWnd::wndTop, nav.left, nav.top, nav.Width(), nav.Height(), SWP_NOACTIVATE);
    } else if (m_nHeaderHeight > 0 && !(m_psh.dwFlags & PSH_WIZARD) && tabs) {
        // No navigation control, only a header: the window and the tab control both grow by its
        // height.
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + m_nHeaderHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect tabRect;
        tabs->GetWindowRect(&tabRect);
        tabs->SetWindowPos(nullptr, 0, 0, tabRect.Width(), tabRect.Height() + m_nHeaderHeight,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Nothing changed size, so the platform's layout and buttons can stay.
        return result;
    }
    // Lay the active page out again on its new area.
    if (CPropertyPage* active = GetActivePage())
        SetActivePage(active);
    ReposButtons();
    return result;
}

// Puts the sheet's buttons back in the bottom right corner after a resize, keeping the distances
// between them. Two passes are needed: the first sets the height, the second shifts the row
// sideways by one common amount.
void CDARAPropertySheet::ReposButtons()
{
    UINT ids[4] = {IDOK, IDCANCEL, 0, 0};
    int count = 2;
    // Only buttons the sheet's flags allow are listed. With Apply and Help both present the count
    // becomes 4.
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        ids[count++] = ID_APPLY_NOW;
    if (m_psh.dwFlags & PSH_HASHELP)
        ids[count++] = IDHELP;
    CRect client;
    GetClientRect(&client);
    // Moves each button there is by what the function gives for its rectangle.
    auto moveEach = [&](auto target) {
        for (int i = 0; i < count; ++i) {
            CWnd* button = GetDlgItem(ids[i]);
            // A listed button may still be absent from the window, so each is looked up on its
            // own.
            if (!button)
                continue;
            CRect rect;
            button->GetWindowRect(&rect);
            ScreenToClient(&rect);
            const CPoint to = target(rect);
            button->SetWindowPos(nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    // Every button ends 5 pixels above the client's bottom edge; its horizontal place is kept.
    moveEach([&](const CRect& rect) { return CPoint(rect.left, client.bottom - 5 - rect.Height()); });
    CWnd* last = nullptr;
    for (int i = 0; i < count; ++i)
        if (CWnd* button = GetDlgItem(ids[i]))
            last = button;
    // In a right-to-left sheet the buttons keep their horizontal places.
    if (!last || (GetExStyle() & WS_EX_LAYOUTRTL))
        return;
    CRect lastRect;
    last->GetWindowRect(&lastRect);
    ScreenToClient(&lastRect);
    // The last listed button ends 5 pixels from the right edge and the others move with it. In a
    // client 500 wide, a last button ending at 390 gives a shift of 105.
    const int shift = client.right - 5 - lastRect.right;
    moveEach([&](const CRect& rect) { return CPoint(rect.left + shift, rect.top); });
}

// Called from the page's OnSetActive to mark that page in the navigation control. It must not
// start another page switch, since one is already under way.
void CDARAPropertySheet::OnActivatePage(CPropertyPage* pPage)
{
    if (m_wndPane.GetSafeHwnd()) {
        m_wndPane.SetActiveButton(GetPageIndex(pPage));
        // Scrolling to the button waits until the switch is over.
        PostMessage(kAfterActivatePage);
    }
    auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, pPage);
    if (m_wndTree.GetSafeHwnd() && page && page->m_hTreeNode) {
        // When the tree itself started the switch its selection is already right; selecting again
        // would interfere with a chosen category.
        if (!m_bIsInSelectTree)
            m_wndTree.SelectItem(page->m_hTreeNode);
        m_wndTree.EnsureVisible(page->m_hTreeNode);
    }
    if (m_wndList.GetSafeHwnd()) {
        // Stays -1 for a page that is not in the list, which clears the selection.
        int row = -1;
        for (int i = 0; i < m_wndList.GetCount(); ++i)
            if (m_wndList.GetItemDataPtr(i) == pPage)
                row = i;
        m_wndList.SetCurSel(row);
        PostMessage(kAfterActivatePage);
    }
    if (m_wndTab.GetSafeHwnd()) {
        m_wndTab.ShowPageTab(GetPageIndex(pPage));
        // The platform shows the page at its own place once this returns.
        PostMessage(kAfterActivatePage);
    }
    // The platform restyles a wizard's buttons from page to page, so they are refreshed.
    if (m_psh.dwFlags & PSH_WIZARD)
        RefreshOwnerDrawnButtons();
}

// Takes a page's node out of the tree and the page out of its category, but leaves it in the sheet
// itself. Call it while the page still exists, as the node points to it.
BOOL CDARAPropertySheet::OnRemoveTreePage(CPropertyPage* pPage)
{
    auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, pPage);
    if (!page || !page->m_hTreeNode || !m_wndTree.GetSafeHwnd())
        return FALSE;
    m_wndTree.DeleteItem(page->m_hTreeNode);
    // Cleared so that a second call returns FALSE and OnActivatePage does not use a dead handle.
    page->m_hTreeNode = nullptr;
    if (page->m_pCategory)
        if (POSITION pos = page->m_pCategory->m_lstPages.Find(page))
            page->m_pCategory->m_lstPages.RemoveAt(pos);
    return TRUE;
}

// Draws nothing here. Pages call it while erasing, with their index and the header strip, when the
// header height is above zero.
void CDARAPropertySheet::OnDrawPageHeader(CDC*, int, CRect)
{
}

// Posts instead of repainting at once, so the platform can first finish its own changes to the
// buttons.
void CDARAPropertySheet::RefreshOwnerDrawnButtons()
{
    if (m_Impl.m_bVisualManagerStyle && GetSafeHwnd())
        PostMessage(kRefreshButtons);
}

LRESULT CDARAPropertySheet::OnRefreshButtons(WPARAM, LPARAM)
{
    static const UINT ids[] = {ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, IDCANCEL, IDHELP};
    for (UINT id : ids) {
        HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        // Only buttons already wrapped as the library's class qualify; missing or plain ones give
        // null and are passed over.
        auto* button = DYNAMIC_DOWNCAST(CDARAButton, CWnd::FromHandlePermanent(control));
        if (!button || !button->GetSafeHwnd())
            continue;
        // Owner drawing is set again before the repaint, as the platform would otherwise paint the
        // button itself.
        button->ModifyStyle(0x1, BS_OWNERDRAW);
        button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_FRAME);
    return 0;
}

// Finishes a switch after the platform has shown the page: scrolls the bar, repaints the list and
// lays the page on the tab window's area.
LRESULT CDARAPropertySheet::OnAfterActivatePage(WPARAM, LPARAM)
{
    if (m_wndPane.GetSafeHwnd())
        m_wndPane.EnsureVisible(m_wndPane.GetActiveButton());
    if (m_wndList.GetSafeHwnd())
        m_wndList.RedrawWindow();
    if (m_wndTab.GetSafeHwnd())
        m_wndTab.PlaceActivePage();
    return 0;
}

// Activates the page that a tree node stands for. A category node leads to the page last used
// below it, or else to its first one. Afterwards the categories are expanded or collapsed to
// match.
void CDARAPropertySheet::OnSelectTreeItem(HTREEITEM item)
{
    if (!item)
        return;
    CDARAPropertyPage* active = ActivePageOfLibrary();
    CDARAPropSheetCategory* oldCategory = active ? active->m_pCategory : nullptr;
    CDARAPropSheetCategory* newCategory = oldCategory;
    // Keeps OnActivatePage, which runs inside SetActivePage, from moving the tree's selection.
    m_bIsInSelectTree = TRUE;
    CObject* data = reinterpret_cast<CObject*>(m_wndTree.GetItemData(item));
    auto activate = [&](CDARAPropertyPage* page) -> bool {
        if (page == GetActivePage())
            return true;
        // When the old page refuses to be left, the selection goes back to its node.
        if (!SetActivePage(page)) {
            if (active && active->m_hTreeNode)
                m_wndTree.SelectItem(active->m_hTreeNode);
            return false;
        }
        newCategory = page->m_pCategory;
        // Their images follow the active page.
        if (active)
            RedrawTreeItem(active->m_hTreeNode);
        RedrawTreeItem(page->m_hTreeNode);
        // Each category remembers what was chosen below it.
        HTREEITEM below = page->m_hTreeNode;
        // Walks up to the root. For a page P in B inside A, B remembers P's node and A remembers
        // B's, so choosing A later leads back to P.
        for (CDARAPropSheetCategory* c = page->m_pCategory; c; c = c->m_pParentCategory) {
            c->m_hLastSelectedItem = below;
            below = c->m_hTreeItem;
        }
        return true;
    };
    if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, data)) {
        activate(page);
    } else if (auto* category = DYNAMIC_DOWNCAST(CDARAPropSheetCategory, data)) {
        CDARAPropertyPage* target = nullptr;
        // Follow what was remembered below the category, else its first leaf.
        for (CDARAPropSheetCategory* c = category; c && !target;) {
            CObject* remembered =
                c->m_hLastSelectedItem ? reinterpret_cast<CObject*>(m_wndTree.GetItemData(c->m_hLastSelectedItem)) : nullptr;
            if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, remembered)) {
                target = page;
            } else if (auto* sub = DYNAMIC_DOWNCAST(CDARAPropSheetCategory, remembered)) {
                c = sub;
            } else if (!c->m_lstSubCategories.IsEmpty()) {
                c = c->m_lstSubCategories.GetHead();
            } else {
                if (!c->m_lstPages.IsEmpty())
                    target = c->m_lstPages.GetHead();
                break;
            }
        }
        if (target)
            activate(target);
    }
    // Both start out equal, so the tree changes shape only after a switch into another category.
    // The old one is collapsed in the simple tree only.
    if (newCategory != oldCategory) {
        if (s_bUseSimpleTree && oldCategory && oldCategory->m_hTreeItem)
            m_wndTree.Expand(oldCategory->m_hTreeItem, TVE_COLLAPSE);
        if (newCategory && newCategory->m_hTreeItem)
            m_wndTree.Expand(newCategory->m_hTreeItem, TVE_EXPAND);
    }
    m_bIsInSelectTree = FALSE;
}

void CDARAPropertySheet::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_wndTree.GetSafeHwnd())
        OnSelectTreeItem(m_wndTree.GetSelectedItem());
}

// Supplies the icons for nodes inserted with the image callback. The active page and an expanded
// category show their selected icon, others the normal one, and -1 remains for unknown data.
void CDARAPropertySheet::OnTreeGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Both forms carry the image fields at the same places.
    static_assert(offsetof(NMTVDISPINFOA, item.iImage) == offsetof(NMTVDISPINFOW, item.iImage), "layout");
    static_assert(offsetof(NMTVDISPINFOA, item.lParam) == offsetof(NMTVDISPINFOW, item.lParam), "layout");
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR);
    CObject* data = reinterpret_cast<CObject*>(info->item.lParam);
    int image = -1;
    if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, data))
        image = page == GetActivePage() ? page->m_nSelIconNum : page->m_nIcon;
    else if (auto* category = DYNAMIC_DOWNCAST(CDARAPropSheetCategory, data))
        image = (m_wndTree.GetItemState(category->m_hTreeItem, TVIS_EXPANDED) & TVIS_EXPANDED)
                    ? category->m_nSelectedIcon
                    : category->m_nIcon;
    // Only the fields asked for are filled. Both get the same image, so the icon depends on the
    // active page and not on the tree's selection.
    if (info->item.mask & TVIF_IMAGE)
        info->item.iImage = image;
    if (info->item.mask & TVIF_SELECTEDIMAGE)
        info->item.iSelectedImage = image;
}

void CDARAPropertySheet::OnListSelChange()
{
    if (!m_wndList.GetSafeHwnd())
        return;
    const int row = m_wndList.GetCurSel();
    // A negative row means nothing is selected.
    if (row >= 0)
        SetActivePage(static_cast<CPropertyPage*>(m_wndList.GetItemDataPtr(row)));
    m_wndList.RedrawWindow();
}

BOOL CDARAPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnCommand(wParam, lParam))
        return TRUE;
    // Turns a button's command back into a page index: 0xEE02 gives 2. Other commands fall outside
    // 0 to the button count and go on to the platform.
    const int pageButton = static_cast<int>(LOWORD(wParam)) - CDARAPropSheetPane::kFirstPageCommand;
    if (m_wndPane.GetSafeHwnd() && lParam == 0 && pageButton >= 0 && pageButton < m_wndPane.GetCount()) {
        BeginWaitCursor();
        SetActivePage(pageButton);
        EndWaitCursor();
        return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

BOOL CDARAPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    // These messages change the wizard's buttons. The refresh is posted, so it runs after this
    // message has been handled.
    if (pMsg->hwnd == m_hWnd && (pMsg->message == PSM_SETWIZBUTTONS || pMsg->message == PSM_SETFINISHTEXTW))
        RefreshOwnerDrawnButtons();
    return CPropertySheet::PreTranslateMessage(pMsg);
}

BOOL CDARAPropertySheet::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The lines below are drawn only over a background filled by the visual manager.
    if (!m_Impl.m_bVisualManagerStyle || !CDARAVisualManager::GetInstance()->OnFillDialog(pDC, this, client))
        return CPropertySheet::OnEraseBkgnd(pDC);
    const COLORREF line = DARAGlobals().m_clrShadow;
    CPropertyPage* active = GetActivePage();
    // Separates the page from the buttons across the full width; needed only where the hidden tab
    // control leaves no border.
    if (m_bIsTabsHidden && active && active->GetSafeHwnd()) {
        CRect page;
        active->GetWindowRect(&page);
        ScreenToClient(&page);
        pDC->FillSolidRect(client.left, page.bottom + 1, client.Width(), 1, line);
    }
    if (m_look == LookTree && m_wndTree.GetSafeHwnd()) {
        CRect tree;
        m_wndTree.GetWindowRect(&tree);
        ScreenToClient(&tree);
        // One pixel outside the tree, in the margin left by OnInitDialog.
        tree.InflateRect(1, 1);
        pDC->Draw3dRect(&tree, line, line);
    }
    return TRUE;
}

void CDARAPropertySheet::OnSysColorChange()
{
    CPropertySheet::OnSysColorChange();
    // The globals are shared, so a sheet updates them only when it is itself the application's
    // main window.
    if (AfxGetMainWnd() == this)
        DARAGlobals().UpdateSysColors();
}

void CDARAPropertySheet::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CPropertySheet::OnSettingChange(uFlags, lpszSection);
    if (AfxGetMainWnd() == this)
        DARAGlobals().UpdateWorkAreaAndTaskbar();
}

void CDARAPropertySheet::OnDestroy()
{
    // The look is released first, while the window and its children still exist.
    m_Impl.OnDestroy();
    CPropertySheet::OnDestroy();
}

LRESULT CDARAPropertySheet::OnChangeVisualManager(WPARAM, LPARAM)
{
    m_Impl.OnChangeVisualManager();
    return 0;
}

void CDARAPropertySheet::RedrawTreeItem(HTREEITEM item)
{
    CRect rect;
    // GetItemRect fails for a node that is not visible, and then nothing needs repainting.
    if (item && m_wndTree.GetSafeHwnd() && m_wndTree.GetItemRect(item, &rect, FALSE))
        m_wndTree.InvalidateRect(&rect);
}

void CDARAPropertySheet::OnSize(UINT nType, int cx, int cy)
{
    LRESULT result = 0;
    // The caption code only sees the size here; whether the platform does too is decided by the
    // minimized state below.
    CaptionAnswers(result);
    if (CDARADialogLook::SizeNeedsDefault(nType, m_bIsMinimized))
        CPropertySheet::OnSize(nType, cx, cy);
}

LRESULT CDARAPropertySheet::OnSetText(WPARAM, LPARAM)
{
    // The default handling stores the new text first, so the look already finds it in the window.
    const LRESULT result = Default();
    m_Impl.OnSetText(result);
    return result;
}

// Offers the message now being handled to the caption code. It takes the raw parameters from the
// thread state, because the handlers receive them unpacked. TRUE means the message is answered,
// with the reply in result, and the platform must not handle it again.
BOOL CDARAPropertySheet::CaptionAnswers(LRESULT& result)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return m_Impl.HandleCaptionMessage(msg.message, msg.wParam, msg.lParam, result);
}

void CDARAPropertySheet::OnNcPaint()
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CPropertySheet::OnNcPaint();
}

void CDARAPropertySheet::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CPropertySheet::OnNcMouseMove(nHitTest, point);
}

void CDARAPropertySheet::OnLButtonUp(UINT nFlags, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CPropertySheet::OnLButtonUp(nFlags, point);
}

void CDARAPropertySheet::OnLButtonDown(UINT nFlags, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CPropertySheet::OnLButtonDown(nFlags, point);
}

LRESULT CDARAPropertySheet::OnNcHitTest(CPoint point)
{
    LRESULT result = 0;
    // The hit code has to go back to the system, so the caption's result is returned here.
    if (CaptionAnswers(result))
        return result;
    return CPropertySheet::OnNcHitTest(point);
}

void CDARAPropertySheet::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    LRESULT result = 0;
    // When the caption code has set the client area, the platform's calculation would overwrite
    // it.
    if (!CaptionAnswers(result))
        CPropertySheet::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CDARAPropertySheet::OnMouseMove(UINT nFlags, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CPropertySheet::OnMouseMove(nFlags, point);
}

void CDARAPropertySheet::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CPropertySheet::OnWindowPosChanged(lpwndpos);
}

void CDARAPropertySheet::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    LRESULT result = 0;
    // The platform supplies the size limits unless the caption code has already done so.
    if (!CaptionAnswers(result))
        CPropertySheet::OnGetMinMaxInfo(lpMMI);
}
