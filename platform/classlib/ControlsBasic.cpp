/*
 * Fetches item text for list and combo boxes, and gives a list box check boxes by keeping a
 * heap-allocated ItemState behind the items added to it. The check list's WindowProc allocates a
 * state when a string is added and frees it when the item goes. It also answers item-data messages
 * from the state, so callers still see their own value, and StateOf asks the system procedure
 * directly for the real pointer. Clicks and the space bar go through ToggleCheck and SetCheck,
 * which change the state and invalidate the item; the reflected WM_DRAWITEM then paints it in
 * DrawItem.
 */
#include "classlib/ControlsBasic.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CString GwListItemText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    CString text;
    LRESULT length = ::SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    // LB_ERR and CB_ERR are negative, so a bad index and an empty item both skip the fetch and
    // return an empty string.
    if (length > 0) {
        ::SendMessageW(control, textMessage, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length))));
        // The reported length may be larger than the real one, so the string is cut at its
        // terminator here.
        text.ReleaseBuffer();
    }
    return text;
}

void CListBox::GetText(int index, CString& text) const
{
    text = GwListItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    text = GwListItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

// --- Check list box ---------------------------------------------------------

namespace {

int BoxSize()
{
    return 13;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
    ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnReflectDrawItem)
    ON_MESSAGE(WM_REFLECT_BASE + WM_MEASUREITEM, OnReflectMeasureItem)
END_MESSAGE_MAP()

LRESULT CCheckListBox::OnReflectDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CCheckListBox::OnReflectMeasureItem(WPARAM, LPARAM lParam)
{
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
}

BOOL CCheckListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Without LBS_HASSTRINGS an owner-drawn list keeps no text, and LB_GETTEXT would not give
    // DrawItem a label.
    style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    return CListBox::Create(style, rect, parent, id);
}

void CCheckListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    // Items at least as tall as the box.
    if (m_hWnd) {
        // A list attached from a dialog was measured before this class could answer
        // WM_MEASUREITEM, so its height is raised here: anything below 13 + 2 = 15 becomes 15.
        int height = static_cast<int>(::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, 0, 0));
        if (height < BoxSize() + 2)
            ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, 0, BoxSize() + 2);
    }
}

CCheckListBox::ItemState* CCheckListBox::StateOf(int index) const
{
    // Sending LB_GETITEMDATA to the window would reach WindowProc, which calls StateOf again
    // without end, so the message goes straight to the superclass procedure.
    LRESULT data = ::CallWindowProcW(m_superProc ? m_superProc : ::DefWindowProcW, m_hWnd, LB_GETITEMDATA,
                                     static_cast<WPARAM>(index), 0);
    if (data == LB_ERR)
        return nullptr;
    return reinterpret_cast<ItemState*>(data);
}

void CCheckListBox::SetCheck(int index, int check)
{
    ItemState* state = StateOf(index);
    // The mixed state 2 is refused unless the style has three states.
    if (!state || (check == 2 && m_nStyle != BS_AUTO3STATE && m_nStyle != BS_3STATE))
        return;
    state->check = check;
    CRect item;
    GetItemRect(index, &item);
    InvalidateRect(&item, FALSE);
}

int CCheckListBox::GetCheck(int index) const
{
    ItemState* state = StateOf(index);
    return state ? state->check : 0;
}

void CCheckListBox::Enable(int index, BOOL enabled)
{
    if (ItemState* state = StateOf(index)) {
        state->enabled = enabled;
        CRect item;
        GetItemRect(index, &item);
        InvalidateRect(&item, FALSE);
    }
}

BOOL CCheckListBox::IsEnabled(int index) const
{
    ItemState* state = StateOf(index);
    return state ? state->enabled : FALSE;
}

CRect CCheckListBox::CheckBoxRect(const CRect& item) const
{
    int size = BoxSize();
    // Centres the box: in an item from 0 to 20, top is (20 - 13) / 2 = 3 and the bottom is 16.
    int top = item.top + (item.Height() - size) / 2;
    return CRect(item.left + 1, top, item.left + 1 + size, top + size);
}

void CCheckListBox::ToggleCheck(int index)
{
    ItemState* state = StateOf(index);
    if (!state || !state->enabled)
        return;
    // Three-state styles run 0, 1, 2, 0; the others flip between 0 and 1, and a leftover 2 goes to
    // 0.
    int next = (m_nStyle == BS_AUTO3STATE || m_nStyle == BS_3STATE) ? (state->check + 1) % 3 : !state->check;
    SetCheck(index, next);
    // The parent hears of it as a list-box notification.
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                   reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT draw)
{
    // A list without items can ask for drawing with itemID -1, which names no item.
    if (draw->itemID == static_cast<UINT>(-1))
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    CRect item(draw->rcItem);
    ItemState* state = StateOf(static_cast<int>(draw->itemID));
    bool selected = (draw->itemState & ODS_SELECTED) != 0;
    // The list box may draw an item during LB_ADDSTRING, before its state is attached, so a null
    // state is drawn unchecked and follows the window's enabled state.
    bool enabled = state ? state->enabled && IsWindowEnabled() : IsWindowEnabled() != FALSE;
    CRect box = CheckBoxRect(item);
    UINT flags = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (state && state->check == 1)
        flags |= DFCS_CHECKED;
    else if (state && state->check == 2)
        flags = DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_FLAT;
    if (!enabled)
        flags |= DFCS_INACTIVE;
    dc->FillSolidRect(CRect(item.left, item.top, box.right + 2, item.bottom), ::GetSysColor(COLOR_WINDOW));
    dc->DrawFrameControl(&box, DFC_BUTTON, flags);

    CRect text(box.right + 2, item.top, item.right, item.bottom);
    dc->FillSolidRect(&text, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CString label;
    GetText(static_cast<int>(draw->itemID), label);
    COLORREF oldText = dc->SetTextColor(::GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect inner = text;
    inner.left += 2;
    dc->DrawText(label, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    if (draw->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&text);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    measure->itemHeight = static_cast<UINT>(BoxSize() + 2);
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto callDefault = [&](UINT m, WPARAM w, LPARAM l) {
        return ::CallWindowProcW(m_superProc ? m_superProc : ::DefWindowProcW, m_hWnd, m, w, l);
    };
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        LRESULT index = callDefault(message, wParam, lParam);
        // LB_ERR and LB_ERRSPACE are negative: no item was added, so no state is allocated.
        if (index >= 0)
            callDefault(LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(new ItemState));
        return index;
    }
    case LB_DELETESTRING:
        // Freed before the default handler removes the item, since the pointer can't be found
        // afterwards. A bad index gives null, which delete accepts.
        delete StateOf(static_cast<int>(wParam));
        return callDefault(message, wParam, lParam);
    case LB_RESETCONTENT:
    case WM_DESTROY:
        for (int i = 0, n = GetCount(); i < n; ++i)
            delete StateOf(i);
        if (message == LB_RESETCONTENT)
            return callDefault(message, wParam, lParam);
        break;
    case LB_SETITEMDATA: {
        // The caller's data lives beside the check state.
        ItemState* state = StateOf(static_cast<int>(wParam));
        if (!state)
            return LB_ERR;
        state->data = static_cast<DWORD_PTR>(lParam);
        return 0;
    }
    case LB_GETITEMDATA: {
        ItemState* state = StateOf(static_cast<int>(wParam));
        return state ? static_cast<LRESULT>(state->data) : LB_ERR;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CPoint point(lParam);
        BOOL outside = TRUE;
        UINT index = ItemFromPoint(point, outside);
        CRect item;
        // A click on the box toggles first, so the parent gets CLBN_CHKCHANGE before the selection
        // moves. A disabled item keeps its check but is still selected. Clicks elsewhere get the
        // normal list handling.
        if (!outside && GetItemRect(static_cast<int>(index), &item) != LB_ERR && CheckBoxRect(item).PtInRect(point)) {
            ToggleCheck(static_cast<int>(index));
            SetCurSel(static_cast<int>(index));
            return 0;
        }
        break;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            int index = GetCaretIndex();
            if (index >= 0)
                ToggleCheck(index);
            return 0;
        }
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
