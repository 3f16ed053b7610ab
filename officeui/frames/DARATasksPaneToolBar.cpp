/*
 * Runs the tasks pane's navigation toolbar: the history and page drop-downs, the placing of its
 * buttons, their tips and their command updates. The drop-down buttons learn their pane in
 * OnChangeParentWnd, from the parent of the toolbar window they are put in. A history button keeps
 * a copy of the pane's history names, taken by Refresh, while the pages button reads the pane's
 * pages each time it opens. Both fill their menus with navigation items, and choosing one closes
 * the menu before calling back into the pane with a page index or a signed step count.
 */
#include "officeui/frames/DARATasksPaneToolBar.h"

#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDARATasksPaneNavigateButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARATasksPaneHistoryButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARATasksPaneMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARATasksPaneToolBar, CDARAToolBar, VERSIONABLE_SCHEMA | 1)

namespace {

// An item of a drop-down of the navigation toolbar: choosing it goes that
// far in the history, or to that page.
class CDARATasksPaneNavigationItem : public CDARAToolbarMenuButton {
    DECLARE_DYNCREATE(CDARATasksPaneNavigationItem)
public:
    CDARATasksPaneNavigationItem() = default;
    CDARATasksPaneNavigationItem(UINT uiID, LPCTSTR lpszText, CDARATasksPane* pPane, int nSteps, int nPage)
        : CDARAToolbarMenuButton(uiID, nullptr, -1, lpszText), m_pPane(pPane), m_nSteps(nSteps), m_nPage(nPage)
    {
    }
    // The drop-downs are filled from items on the stack, so what a menu keeps has to be a copy.
    // Without these three fields the copy would have no pane, and OnClickMenuItem would refuse the
    // click.
    void CopyFrom(const CDARAToolbarButton& src) override
    {
        CDARAToolbarMenuButton::CopyFrom(src);
        // A source of another class gives null here and leaves the three fields as they are. The
        // const_cast is only for the macro, which takes a non-const pointer.
        if (const auto* other = DYNAMIC_DOWNCAST(CDARATasksPaneNavigationItem, const_cast<CDARAToolbarButton*>(&src))) {
            m_pPane = other->m_pPane;
            m_nSteps = other->m_nSteps;
            m_nPage = other->m_nPage;
        }
    }
    // Returns FALSE, and navigates nowhere, when the item is not in a popup menu bar or has no
    // pane.
    BOOL OnClickMenuItem() override
    {
        auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd());
        if (!bar || !m_pPane)
            return FALSE;
        // All that is needed after the menu closes is copied to locals first; no member may be
        // read after InvokeCommand.
        CDARATasksPane* pane = m_pPane;
        const int steps = m_nSteps, page = m_nPage;
        bar->InvokeCommand(0, nullptr);  // closes the menu; this item goes with it
        // The page decides the kind of item: history items carry page -1, while page items carry
        // zero steps that are not used.
        if (page >= 0)
            pane->ActivatePage(page);
        else
            pane->NavigateHistory(steps);
        return TRUE;
    }
    CDARATasksPane* m_pPane = nullptr;
    int m_nSteps = 0;
    int m_nPage = -1;
};
IMPLEMENT_DYNCREATE(CDARATasksPaneNavigationItem, CDARAToolbarMenuButton)

CDARATasksPane* PaneOf(CWnd* pWnd)
{
    // The pane is the toolbar's parent, as CreateNavigationBar creates the bar as its child. Under
    // another parent, or with no window, the result is null.
    return pWnd ? DYNAMIC_DOWNCAST(CDARATasksPane, pWnd->GetParent()) : nullptr;
}

}  // namespace

// ---- history button ----

CDARATasksPaneHistoryButton::CDARATasksPaneHistoryButton()
{
    m_iImage = -1;
    m_bLocked = TRUE;
}

CDARATasksPaneHistoryButton::CDARATasksPaneHistoryButton(UINT uiID, int iImage, LPCTSTR lpszText)
    : CDARAToolbarMenuButton(uiID, nullptr, iImage, lpszText)
{
    m_bLocked = TRUE;
}

void CDARATasksPaneHistoryButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarMenuButton::OnChangeParentWnd(pWndParent);
    m_pPane = PaneOf(pWndParent);
}

// Without a pane this leaves the list and the arrow alone. Otherwise it takes the names on this
// button's side and mirrors them in a short-lived menu for the base class. The entries share the
// button's own id, so a command could not tell them apart; CreatePopupMenu therefore builds items
// that carry their step count.
void CDARATasksPaneHistoryButton::Refresh()
{
    if (!m_pPane)
        return;
    if (m_nID == CDARATasksPane::kBackId)
        m_pPane->GetBackHistoryNames(m_lstHistory);
    else
        m_pPane->GetForwardHistoryNames(m_lstHistory);
    HMENU menu = ::CreatePopupMenu();
    for (POSITION pos = m_lstHistory.GetHeadPosition(); pos;)
        ::AppendMenuW(menu, MF_STRING, m_nID, m_lstHistory.GetNext(pos));
    CreateFromMenu(menu);
    ::DestroyMenu(menu);
    // The arrow opens the history; the button itself still goes one step.
    m_bDrawDownArrow = !m_lstHistory.IsEmpty();
}

// Item 0 is one step away. On the back button item 2 gives -3, on the forward button 3; an index
// outside the list gives 0.
int CDARATasksPaneHistoryButton::GetHistorySteps(int iItem) const
{
    if (iItem < 0 || iItem >= static_cast<int>(m_lstHistory.GetCount()))
        return 0;
    return m_nID == CDARATasksPane::kBackId ? -(iItem + 1) : iItem + 1;
}

// Works from the names Refresh last stored, so the pane's history must be refreshed into the
// button before the menu can show a change. Position and index advance together, which ties each
// name to its step count.
CDARAPopupMenu* CDARATasksPaneHistoryButton::CreatePopupMenu()
{
    auto* popup = new CDARAPopupMenu;
    int item = 0;
    for (POSITION pos = m_lstHistory.GetHeadPosition(); pos; ++item)
        popup->InsertItem(
            CDARATasksPaneNavigationItem(m_nID, m_lstHistory.GetNext(pos), m_pPane, GetHistorySteps(item), -1));
    return popup;
}

// ---- pages button ----

CDARATasksPaneMenuButton::CDARATasksPaneMenuButton() : CDARAToolbarMenuButton(static_cast<UINT>(-1), nullptr, -1) {}

CDARATasksPaneMenuButton::CDARATasksPaneMenuButton(HMENU hMenu)
    : CDARAToolbarMenuButton(static_cast<UINT>(-1), hMenu, -1, L"Tasks Pane")
{
    m_bText = TRUE;
    m_bImage = FALSE;
    m_bLocked = TRUE;
}

void CDARATasksPaneMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarMenuButton::OnChangeParentWnd(pWndParent);
    m_pPane = PaneOf(pWndParent);
    // Set again after the base class has handled the new parent, so that the button stays text
    // only whatever the base did to these flags.
    m_bText = TRUE;
    m_bImage = FALSE;
}

// Built anew at each opening, so the names and the check mark match the pane's pages at that
// moment. Without a pane there is no menu.
CDARAPopupMenu* CDARATasksPaneMenuButton::CreatePopupMenu()
{
    if (!m_pPane)
        return nullptr;
    auto* popup = new CDARAPopupMenu;
    for (int i = 0; i < m_pPane->GetPageCount(); ++i) {
        // The items share one id; the page index in each is what tells them apart when chosen.
        CDARATasksPaneNavigationItem item(CDARATasksPane::kPagesMenuId, m_pPane->GetPageName(i), m_pPane, 0, i);
        if (i == m_pPane->GetActivePage())
            item.m_nStyle |= DARA_TBBS_CHECKED;
        popup->InsertItem(item);
    }
    // It opens at the button's left edge.
    popup->m_bRightAlign = FALSE;
    return popup;
}

// ---- the toolbar ----

BEGIN_MESSAGE_MAP(CDARATasksPaneToolBar, CDARAToolBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CDARATasksPaneMenuButton* CDARATasksPaneToolBar::GetPagesButton() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (auto* pages = DYNAMIC_DOWNCAST(CDARATasksPaneMenuButton, GetButton(i)))
            return pages;
    return nullptr;
}

// The base class lays out the row first, then close and the pages button are moved. Close goes
// first because the pages button ends where it begins: in a bar 200 wide with a close button of
// 20, close takes 180 to 200 and the pages button stretches to 180.
void CDARATasksPaneToolBar::AdjustLocations()
{
    CDARAToolBar::AdjustLocations();
    CRect client;
    GetClientRect(&client);
    CDARAToolbarButton* pages = GetPagesButton();
    CDARAToolbarButton* close = nullptr;
    for (int i = 0; i < GetCount(); ++i)
        if (DYNAMIC_DOWNCAST(CDARATasksPaneNavigateButton, GetButton(i)) && GetButton(i)->GetImage() == 3)
            close = GetButton(i);
    // OnMove is called only for a real change of rectangle, so repeated layouts don't disturb
    // buttons that stay put.
    auto place = [](CDARAToolbarButton* button, const CRect& rect) {
        if (button->m_rect != rect) {
            button->m_rect = rect;
            button->OnMove();
        }
    };
    if (close) {
        // Close keeps to the right edge however narrow the bar is.
        CRect rect = close->m_rect;
        const int width = rect.Width();
        // In a bar 15 wide a close button of 20 starts at 0 and runs past the right edge, rather
        // than starting left of the bar.
        rect.left = std::max(0, static_cast<int>(client.right) - width);
        rect.right = rect.left + width;
        place(close, rect);
        // The base layout may have hidden it as overflow, but here it has a place of its own.
        if (close->IsHidden()) {
            close->m_bOverflowHidden = FALSE;
            close->OnShow(TRUE);
        }
    }
    if (pages) {
        // The pages button takes the room between the separator and close.
        CRect rect = pages->m_rect;
        rect.right = close ? close->m_rect.left : client.right - 1;
        // When the earlier buttons already reach past close, the pages button shrinks to no width
        // instead of getting an inverted rectangle.
        if (rect.right < rect.left)
            rect.right = rect.left;
        place(pages, rect);
    }
    // Last, so that the tips are brought up to date with the final rectangles.
    UpdateTooltips();
}

// The pane is laid out after the bar itself, so that it works with the bar's new layout.
void CDARATasksPaneToolBar::AdjustLayout()
{
    CDARAToolBar::AdjustLayout();
    if (auto* pane = DYNAMIC_DOWNCAST(CDARATasksPane, GetParent()))
        pane->RelayoutAndRedraw(TRUE);
}

void CDARATasksPaneToolBar::RefreshHistory()
{
    for (CDARATasksPaneHistoryButton* button : {m_pBackButton, m_pForwardButton})
        if (button)
            button->Refresh();
}

void CDARATasksPaneToolBar::SetPagesText(const CString& strText)
{
    for (int i = 0; i < GetCount(); ++i)
        if (auto* pages = DYNAMIC_DOWNCAST(CDARATasksPaneMenuButton, GetButton(i))) {
            pages->m_strText = strText;
            InvalidateButton(i);
        }
}

// Returns FALSE and leaves the text alone for other buttons, such as the separator.
BOOL CDARATasksPaneToolBar::GetOwnButtonTip(const CDARAToolbarButton* pButton, CString& strText) const
{
    auto* button = const_cast<CDARAToolbarButton*>(pButton);
    if (DYNAMIC_DOWNCAST(CDARATasksPaneMenuButton, button)) {
        strText = DARALoadTabString(CDARATasksPane::kPagesMenuId, L"Other Task Panes");
        return TRUE;
    }
    if (DYNAMIC_DOWNCAST(CDARATasksPaneNavigateButton, button) || DYNAMIC_DOWNCAST(CDARATasksPaneHistoryButton, button)) {
        strText = pButton->m_strText;
        return TRUE;
    }
    return FALSE;
}

// wParam is MFC's flag for disabling buttons that have no handler. The owner is the pane, set in
// CreateNavigationBar; a hidden bar skips the work.
LRESULT CDARATasksPaneToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The pane's handlers enable back, forward and close.
    if (IsWindowVisible())
        if (CWnd* owner = GetOwnerOrParent())
            UpdateButtonsFrom(owner, static_cast<BOOL>(wParam));
    return 0;
}
