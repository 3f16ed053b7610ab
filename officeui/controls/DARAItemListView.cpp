/*
 * Puts a list view into the panel, answers its notifications and renames rows in place. A rename
 * starts in BeginEntryEdit, for instance after a double click or a click on the selected row's
 * label. The list view opens its own label edit, m_editor subclasses it and is locked at the
 * panel's size, and the buttons are disabled. The notification that ends the edit reverses this:
 * it frees the edit window, hands the text to OnEntryEditEnd and enables the buttons. Row access
 * goes through HasList, so without a live list it yields neutral values.
 */
#include "officeui/controls/DARAItemListView.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/foundation/DARAGlobals.h"

// ---------------------------------------------------------------- entry editor

BEGIN_MESSAGE_MAP(CDARAItemNameEdit, CDARAEdit)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_NCCALCSIZE()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void CDARAItemNameEdit::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // The list view would size the editor to the text; the panel's size holds.
    if (m_bLocked)
        lpwndpos->flags |= SWP_NOSIZE;
    Default();
}

void CDARAItemNameEdit::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    if (!m_bLocked)
        CDARAEdit::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CDARAItemNameEdit::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CDARAItemNameEdit::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

void CDARAItemNameEdit::DoBrowse()
{
    if (!m_pOwner)
        return;
    m_pOwner->OnBrowseEntry();
    // The browse handler may have closed the panel's window, so the handle is tested before it
    // takes the focus.
    if (::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->SetFocus();
}

// ---------------------------------------------------------------- list

CDARAItemListView::~CDARAItemListView()
{
    // An edit can still be open here. Its window belongs to the list view, so the editor lets go
    // of it before the list is deleted.
    if (m_editor.GetSafeHwnd())
        m_editor.UnsubclassWindow();
    delete m_pList;
}

CWnd* CDARAItemListView::CreateListWindow()
{
    if (m_pList)
        return nullptr;
    m_pList = new CListCtrl;
    // OnNotify looks for child id 1; changing one without the other would cut off the list's
    // notifications.
    if (!m_pList->CWnd::CreateEx(WS_EX_CLIENTEDGE, L"SysListView32", L"", 0x5000420D, CRect(0, 0, 0, 0), this, 1)) {
        delete m_pList;
        m_pList = nullptr;
        return nullptr;
    }
    m_pList->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    m_pList->InsertColumn(0, L"", LVCFMT_LEFT, -1);
    return m_pList;
}

HWND CDARAItemListView::GetListWindow() const
{
    return m_pList ? m_pList->GetSafeHwnd() : nullptr;
}

void CDARAItemListView::FitListColumns()
{
    if (!HasList())
        return;
    CRect client;
    GetClientRect(&client);
    // Room for a vertical scroll bar is kept even while none is shown: a client width of 200 with
    // an edge of 2 and a bar of 17 gives a column of 179.
    m_pList->SetColumnWidth(0, client.Width() - 2 * ::GetSystemMetrics(SM_CXEDGE) - ::GetSystemMetrics(SM_CXVSCROLL));
}

int CDARAItemListView::InsertEntry(const CString& strText, DWORD_PTR dwData, int iIndex)
{
    if (!HasList())
        return -1;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = iIndex == -1 ? m_pList->GetItemCount() : iIndex;
    item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(strText));
    item.iImage = I_IMAGECALLBACK;
    const int index = m_pList->InsertItem(&item);
    if (index < 0)
        return -1;
    // Stored before the row can become current, because selecting it calls OnCurrentEntryChanged,
    // which may read the data.
    m_pList->SetItemData(index, dwData);
    // Applies to the first row of an empty list and also to a row put in front of others.
    if (index == 0)
        SetCurrentEntry(0);
    return index;
}

BOOL CDARAItemListView::DeleteEntry(int iIndex)
{
    if (!HasList())
        return FALSE;
    const BOOL wasCurrent = GetCurrentEntry() == iIndex;
    if (!m_pList->DeleteItem(iIndex))
        return FALSE;
    const int count = m_pList->GetItemCount();
    // The row that moved up becomes current, or else the new last row: deleting row 0 of 3 selects
    // row 0 again, deleting row 2 selects row 1.
    if (wasCurrent && count > 0)
        SetCurrentEntry(iIndex < count ? iIndex : count - 1);
    // The entry is gone: that is a success, whatever became current.
    return TRUE;
}

int CDARAItemListView::GetEntryCount() const
{
    return HasList() ? m_pList->GetItemCount() : 0;
}

int CDARAItemListView::GetCurrentEntry() const
{
    return HasList() ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

BOOL CDARAItemListView::SetCurrentEntry(int iIndex)
{
    if (!HasList())
        return FALSE;
    if (!m_pList->SetItemState(iIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
        return FALSE;
    return m_pList->EnsureVisible(iIndex, FALSE);
}

CString CDARAItemListView::GetEntryText(int iIndex) const
{
    return HasList() ? m_pList->GetItemText(iIndex, 0) : CString();
}

void CDARAItemListView::SetEntryText(int iIndex, const CString& strText)
{
    if (HasList())
        m_pList->SetItemText(iIndex, 0, strText);
}

DWORD_PTR CDARAItemListView::GetEntryData(int iIndex) const
{
    return HasList() ? m_pList->GetItemData(iIndex) : 0;
}

void CDARAItemListView::SetEntryData(int iIndex, DWORD_PTR dwData)
{
    if (HasList())
        m_pList->SetItemData(iIndex, dwData);
}

void CDARAItemListView::EnableButtons(BOOL bEnable)
{
    for (int i = 0; i < GetButtonCount(); ++i)
        GetButton(i)->EnableWindow(bEnable);
}

BOOL CDARAItemListView::BeginEntryEdit(int iIndex)
{
    // Owner and lock are dropped first: the new label edit must accept the resize below, and a
    // failed start must not leave the editor locked.
    m_editor.Attach(nullptr, FALSE);
    if (!HasList())
        return FALSE;
    // The list view opens a label edit only while it has the focus.
    m_pList->SetFocus();
    SetCurrentEntry(iIndex);
    CEdit* label = m_pList->EditLabel(iIndex);
    if (!label || !label->GetSafeHwnd())
        return FALSE;
    if (m_editor.GetSafeHwnd())
        m_editor.UnsubclassWindow();
    m_editor.SubclassWindow(label->GetSafeHwnd());
    m_editor.ShowBrowseButton(m_bBrowseButton, L"...");

    CRect labelRect, editClient;
    m_pList->GetItemRect(iIndex, &labelRect, LVIR_LABEL);
    m_editor.GetClientRect(&editClient);
    m_editor.SetWindowPos(nullptr, 0, 0, labelRect.Width(), editClient.Height(),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Locked only after the resize, since OnWindowPosChanging would otherwise block it.
    m_editor.Attach(this, TRUE);
    // A failed start returns earlier and leaves the buttons alone; LVN_ENDLABELEDITW enables them
    // again.
    EnableButtons(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- notifications

BOOL CDARAItemListView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || header->idFrom != 1 || !HasList() || header->hwndFrom != m_pList->GetSafeHwnd())
        return CDARAItemListPanel::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    switch (header->code) {
    case LVN_KEYDOWN: {
        const UINT key = reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey;
        const UINT flags = DARAHeldModifierFlags();
        for (int i = 0; i < GetButtonCount(); ++i) {
            const DWORD entry = GetButtonKey(i);
            // The low word is the virtual key, bits 16 to 23 the modifiers: 0x0004002D matches key
            // 0x2D with flags 4. An entry of 0 means no shortcut, and a matching button goes
            // before OnListKey.
            if (entry != 0 && LOWORD(entry) == key && ((entry >> 16) & 0xFF) == flags) {
                OnButtonClicked(i);
                return TRUE;
            }
        }
        OnListKey(key, flags);
        return TRUE;
    }
    case NM_DBLCLK: {
        const int current = GetCurrentEntry();
        if ((GetStandardButtons() & BUTTON_NEW) && current < 0)
            AddNewEntry();
        else if (current >= 0)
            BeginEntryEdit(current);
        return TRUE;
    }
    case LVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->item.mask & LVIF_IMAGE)
            info->item.iImage = GetEntryImage(&info->item);
        return TRUE;
    }
    case LVN_ENDLABELEDITW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        // The editor detaches while its window still exists. A cancelled edit passes on a null
        // text. The result stays 0, so the list view does not take the text itself; storing it is
        // left to OnEntryEditEnd.
        if (m_editor.GetSafeHwnd())
            m_editor.UnsubclassWindow();
        m_editor.Attach(nullptr, FALSE);
        OnEntryEditEnd(info->item.pszText);
        EnableButtons(TRUE);
        return TRUE;
    }
    case LVN_ITEMCHANGED: {
        auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        // Moving the selection flips this bit on two rows, so OnCurrentEntryChanged can run for
        // the row left and again for the row reached.
        if (change->uChanged == LVIF_STATE && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
            OnCurrentEntryChanged();
        return TRUE;
    }
    default: return CDARAItemListPanel::OnNotify(wParam, lParam, pResult);
    }
}

// ---------------------------------------------------------------- click to edit

BOOL CDARAItemListView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_LBUTTONDOWN && HasList() && !m_pList->GetEditControl() &&
        ::GetFocus() == m_pList->GetSafeHwnd()) {
        m_ptPress = CPoint(-1, -1);
        CPoint pt(pMsg->pt);
        m_pList->ScreenToClient(&pt);
        LVHITTESTINFO hit{};
        hit.pt = pt;
        const int item = m_pList->HitTest(&hit);
        // The press is kept from the list only if the row was already selected and focused; a
        // press that merely selects a row goes through as usual.
        if (item >= 0 && (hit.flags & LVHT_ONITEMLABEL) &&
            m_pList->GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED)) {
            m_ptPress = pt;
            SetCapture();
            return TRUE;
        }
    } else if (pMsg->message == WM_LBUTTONUP && m_ptPress != CPoint(-1, -1)) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        CPoint pt(pMsg->pt);
        m_pList->ScreenToClient(&pt);
        LVHITTESTINFO hit{};
        hit.pt = pt;
        const int item = m_pList->HitTest(&hit);
        // A release counts as a click only within the drag tolerance: with a limit of 4, a move of
        // 3 pixels still edits and 4 does not.
        if (item >= 0 && std::abs(pt.x - m_ptPress.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(pt.y - m_ptPress.y) < ::GetSystemMetrics(SM_CYDRAG))
            BeginEntryEdit(item);
        // (-1, -1) stands for no pending press; leaving the old point would swallow the next
        // release too.
        m_ptPress = CPoint(-1, -1);
        return TRUE;
    }
    return CDARAItemListPanel::PreTranslateMessage(pMsg);
}
