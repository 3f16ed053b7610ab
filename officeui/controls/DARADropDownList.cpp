/*
 * Shows a list of strings as a popup menu and reports choices, highlights and item drawing to its
 * owner. AddString fills the menu, whose command ids stand for the entry indexes, and Track opens
 * it. Until then the selection is just a stored number; once the window exists, it is read from
 * and written to the highlighted button of the menu bar. A dialog or property page around the
 * parent is told when the list opens and when it is destroyed.
 */
#include "officeui/controls/DARADropDownList.h"

#include "officeui/controls/DARAControlPopup.h"
#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAPropertyPage.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARADropDownList, CDARAPopupMenu)

BEGIN_MESSAGE_MAP(CDARADropDownList, CDARAPopupMenu)
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARADropDownList::CDARADropDownList(CDARADropDownListOwner* pOwner)
    : m_pOwner(pOwner), m_pEditCtrl(pOwner ? pOwner->GetDropListEditWnd() : nullptr)
{
    m_Menu.CreatePopupMenu();
    m_bListMode = TRUE;
    m_nMaxHeight = -1;
    // The list owns its menu.
    m_bAutoDestroyMenu = FALSE;
}

CDARADropDownList::~CDARADropDownList()
{
    m_Menu.DestroyMenu();
}

void CDARADropDownList::AddString(LPCTSTR lpszText)
{
    // The count before appending is the new entry's index, so the first string gets the command
    // for index 0.
    m_Menu.AppendMenu(MF_STRING, CommandFromIndex(GetCount()), lpszText);
}

int CDARADropDownList::GetCount() const
{
    return m_Menu.GetSafeHmenu() ? ::GetMenuItemCount(m_Menu.GetSafeHmenu()) : 0;
}

// Separators are buttons but not entries: with A, a separator and B, the button for B gives 1. A
// button that is not in the bar, null included, gives -1.
int CDARADropDownList::EntryOf(const CDARAToolbarButton* pButton) const
{
    int entry = 0;
    for (int i = 0; i < m_wndMenuBar.GetCount(); ++i) {
        CDARAToolbarButton* button = m_wndMenuBar.GetButton(i);
        if (button == pButton)
            return entry;
        if (!button->IsSeparator())
            ++entry;
    }
    return -1;
}

int CDARADropDownList::GetCurSel()
{
    if (!GetSafeHwnd())
        return m_nCurSel;
    CDARAToolbarButton* current = m_wndMenuBar.GetButton(m_wndMenuBar.GetHotIndex());
    // With nothing highlighted the answer is -1, but the stored selection stays as it was.
    if (!current)
        return -1;
    m_nCurSel = EntryOf(current);
    return m_nCurSel;
}

// Before the list is open the index is stored unchecked, and one out of range simply selects
// nothing in Track. With the list open, such an index returns -1 and changes nothing.
int CDARADropDownList::SetCurSel(int nIndex)
{
    const int previous = GetCurSel();
    if (!GetSafeHwnd()) {
        m_nCurSel = nIndex;
        return previous;
    }
    return SelectEntry(nIndex) ? previous : -1;
}

BOOL CDARADropDownList::SelectEntry(int nIndex)
{
    int button = -1;
    // Turns the entry index into a button index, the reverse of EntryOf: entry 1 of A, separator,
    // B is button 2.
    for (int i = 0, entry = 0; i < m_wndMenuBar.GetCount() && button < 0; ++i) {
        if (m_wndMenuBar.GetButton(i)->IsSeparator())
            continue;
        if (entry++ == nIndex)
            button = i;
    }
    if (button < 0)
        return FALSE;
    m_wndMenuBar.HighlightItem(button);
    m_nCurSel = nIndex;
    int limit = 0;
    if (m_wndScrollBarVert.GetSafeHwnd())
        limit = m_wndScrollBarVert.GetScrollLimit();
    // Scrolls the chosen button to the top as far as the limit allows: button 12 with a limit of 8
    // gives offset 8. Without a scroll bar the limit and the offset are 0.
    const int offset = (std::min)((std::max)(button, 0), limit);
    if (offset != m_wndMenuBar.GetOffset()) {
        m_wndMenuBar.SetOffset(offset);
        m_wndMenuBar.AdjustLocations();
        m_wndMenuBar.Invalidate();
        if (m_wndScrollBarVert.GetSafeHwnd())
            m_wndScrollBarVert.SetScrollPos(offset, TRUE);
        RecalcLayout();
    }
    return TRUE;
}

void CDARADropDownList::Track(int x, int y, CWnd* pWndParent)
{
    {
        // The scope covers only the creation and ends before the layout and selection below.
        CDARANoAnimationScope still;
        if (!Create(pWndParent, x, y, m_Menu.GetSafeHmenu(), FALSE, TRUE))
            return;
    }
    // The item width is the lower bound: a minimum of 120 with items of 90 gives 120, and a
    // minimum of 0 gives 90.
    m_wndMenuBar.m_iMinWidth = m_nMinWidth > 0 ? (std::max)(m_nMinWidth, m_nItemWidth) : m_nItemWidth;
    m_wndMenuBar.m_bListMode = TRUE;
    RecalcLayout();
    if (m_nCurSel >= 0)
        SelectEntry(m_nCurSel);
    m_wndMenuBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    FitShadowToParent();
    // The parent is the control that opened the list, so the dialog or page is one level further
    // up. A failed Create has returned already and reports nothing.
    m_pHost = pWndParent ? pWndParent->GetParent() : nullptr;
    NotifyHostDialog(TRUE);
}

void CDARADropDownList::NotifyHostDialog(BOOL bActive)
{
    // Null tells the host that no menu is open. A host of another class, or none, is skipped.
    CDARAPopupMenu* menu = bActive ? this : nullptr;
    if (auto* dialog = DYNAMIC_DOWNCAST(CDARADialog, m_pHost))
        dialog->SetActiveMenu(menu);
    else if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, m_pHost))
        page->SetActiveMenu(menu);
}

void CDARADropDownList::OnDestroy()
{
    // The dialog must not keep a closed list as its open menu.
    if (CDARADialogLook::GetActiveMenu() == this && m_pHost && ::IsWindow(m_pHost->GetSafeHwnd()))
        NotifyHostDialog(FALSE);
    CDARAPopupMenu::OnDestroy();
}

void CDARADropDownList::OnItemChosen(UINT uiCmd)
{
    m_nCurSel = IndexFromCommand(uiCmd);
    if (m_pOwner)
        m_pOwner->OnSelectItem(m_nCurSel);
}

void CDARADropDownList::OnHighlightChanged(int iIndex)
{
    if (m_pOwner)
        m_pOwner->OnHighlightDropListItem(iIndex);
}

BOOL CDARADropDownList::OnDrawItem(CDC* pDC, CDARAToolbarMenuButton* pItem, BOOL bHighlight)
{
    if (!pDC || !pItem)
        return FALSE;
    const int index = IndexFromCommand(pItem->m_nID);
    // The owner may draw the item itself by returning TRUE; otherwise the plain text is drawn, six
    // pixels in from either side.
    if (m_pOwner && m_pOwner->OnDrawDropListItem(pDC, index, pItem, bHighlight))
        return TRUE;
    CRect text = pItem->m_rect;
    text.DeflateRect(6, 0);
    pDC->DrawText(pItem->m_strText, &text, DT_SINGLELINE | DT_VCENTER);
    return TRUE;
}

CSize CDARADropDownList::OnGetItemSize(CDC* pDC, CDARAToolbarMenuButton* pItem, CSize sizeDefault)
{
    if (!m_pOwner || !pItem)
        return sizeDefault;
    const CSize size = m_pOwner->OnGetDropListItemSize(pDC, IndexFromCommand(pItem->m_nID), pItem, sizeDefault);
    // A size of (0, 0) from the owner means it has no wish of its own.
    return size == CSize(0, 0) ? sizeDefault : size;
}

void CDARADropDownList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // These keys move through, accept or close the list, so the menu gets them even when there is
    // an edit.
    switch (nChar) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        CDARAPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    default:
        break;
    }
    if (m_pEditCtrl && m_pEditCtrl->GetSafeHwnd()) {
        // Typing goes on in the combo box's edit while the list is open; an
        // edit with the focus gets the key on its own.
        if (::GetFocus() != m_pEditCtrl->GetSafeHwnd())
            m_pEditCtrl->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    CDARAPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
}
