/*
 * Keeps a lock flag for each item of a check list box and swallows the clicks and space presses
 * that would toggle a locked one. WindowProc does both jobs: it lets the base class carry out
 * inserts and deletes and then moves the flags to match, and it tests mouse and key input against
 * the flags before the base class sees it. Flags follow the items by position, so an insert that
 * shifts items must shift flags too.
 */
#include "officeui/controls/DARAToggleListBox.h"

IMPLEMENT_DYNAMIC(CDARAToggleListBox, CCheckListBox)

CDARAToggleListBox::~CDARAToggleListBox()
{
    m_arCheckData.RemoveAll();
}

void CDARAToggleListBox::EnableCheck(int nIndex, BOOL bEnable)
{
    if (nIndex < 0 || nIndex >= m_arCheckData.GetSize())
        return;
    m_arCheckData[nIndex] = bEnable ? 1 : 0;
}

BOOL CDARAToggleListBox::IsCheckEnabled(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arCheckData.GetSize())
        return FALSE;
    return m_arCheckData[nIndex] != 0;
}

BOOL CDARAToggleListBox::OnLockedCheckBox(CPoint point)
{
    BOOL outside = TRUE;
    // ItemFromPoint names the nearest item even for a point beyond the items, so the outside flag
    // has to be checked as well.
    const int index = static_cast<int>(ItemFromPoint(point, outside));
    if (outside || IsCheckEnabled(index))
        return FALSE;
    CRect item;
    if (GetItemRect(index, &item) == LB_ERR)
        return FALSE;
    return CheckBoxRect(item).PtInRect(point);
}

void CDARAToggleListBox::InsertFlag(int nIndex)
{
    const int count = GetCount();
    if (count <= 0) {
        m_arCheckData.RemoveAll();
        return;
    }
    // The list already holds the new item: open its slot; new items, and any
    // the list had before this box knew of them, are unlocked.
    const int old = static_cast<int>(m_arCheckData.GetSize());
    m_arCheckData.SetSize(count);
    for (int i = old; i < count; ++i)
        m_arCheckData[i] = 1;
    // Runs from the end down so that no flag is overwritten before it is copied: flags 1, 0, 1
    // with an insert at 1 become 1, 1, 0, 1.
    for (int i = count - 1; i > nIndex; --i)
        m_arCheckData[i] = m_arCheckData[i - 1];
    if (nIndex < count)
        m_arCheckData[nIndex] = 1;
}

LRESULT CDARAToggleListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const LRESULT index = CCheckListBox::WindowProc(message, wParam, lParam);
        if (index >= 0)
            InsertFlag(static_cast<int>(index));
        return index;
    }
    case LB_DELETESTRING: {
        const int index = static_cast<int>(wParam);
        const LRESULT remaining = CCheckListBox::WindowProc(message, wParam, lParam);
        // The flag goes only after the base class has really deleted the item; a failed delete
        // leaves both as they were.
        if (remaining == LB_ERR)
            return -1;
        if (index >= 0 && index < m_arCheckData.GetSize())
            m_arCheckData.RemoveAt(index);
        return remaining;
    }
    case LB_RESETCONTENT:
        m_arCheckData.RemoveAll();
        return CCheckListBox::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        SetFocus();
        if (OnLockedCheckBox(CPoint(lParam))) {
            ::MessageBeep(static_cast<UINT>(-1));
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            const int caret = GetCaretIndex();
            // A negative caret index means no item has the caret, and the key then goes on to the
            // base class.
            if (caret >= 0 && !IsCheckEnabled(caret)) {
                ::MessageBeep(static_cast<UINT>(-1));
                return 0;
            }
        }
        break;
    case WM_LBUTTONDBLCLK: {
        if (OnLockedCheckBox(CPoint(lParam))) {
            ::MessageBeep(static_cast<UINT>(-1));
            return 0;
        }
        const LRESULT result = CCheckListBox::WindowProc(message, wParam, lParam);
        // The parent hears of the check change only after the base class has handled the double
        // click, so it can read the new state.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                                reinterpret_cast<LPARAM>(m_hWnd));
        return result;
    }
    default:
        break;
    }
    return CCheckListBox::WindowProc(message, wParam, lParam);
}
