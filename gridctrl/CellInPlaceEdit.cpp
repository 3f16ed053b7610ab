// The in-place editor of grid cells.
#include "gridctrl/CellInPlaceEdit.h"

#include "gridctrl/CellGridCtrl.h"

namespace {

// Set while an editor reports the end of its edit: the WM_CLOSE it sends
// makes it lose the focus again, and that second ending must do nothing.
BOOL s_bEndingEdit = FALSE;

}  // namespace

BEGIN_MESSAGE_MAP(CCellInPlaceEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
    ON_WM_CREATE()
END_MESSAGE_MAP()

CCellInPlaceEdit::CCellInPlaceEdit(CRect rect, int row, int col, LPCWSTR initialText, UINT firstKey)
    : m_nRow(row), m_nColumn(col), m_sInitText(initialText), m_bExitOnArrows(firstKey != VK_LBUTTON), m_Rect(rect)
{
}

CCellInPlaceEdit* CCellInPlaceEdit::Start(CWnd* parent, CRect rect, DWORD style, UINT id, int row, int col,
                                          LPCWSTR initialText, UINT firstKey)
{
    CCellInPlaceEdit* editor = new CCellInPlaceEdit(rect, row, col, initialText, firstKey);
    // A failed creation deletes the object (PostNcDestroy).
    if (!editor->Begin(parent, style, id, firstKey))
        return nullptr;
    return editor;
}

BOOL CCellInPlaceEdit::Begin(CWnd* parent, DWORD style, UINT id, UINT firstKey)
{
    // Without a parent window the child cannot be made, and the failed
    // creation deletes the object.
    if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, m_Rect, parent, id))
        return FALSE;
    HFONT font = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetWindowText(m_sInitText);
    SetFocus();

    switch (firstKey) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetSel(m_sInitText.GetLength(), -1);
        break;
    case VK_BACK:
        SetSel(m_sInitText.GetLength(), -1);
        PostMessage(WM_CHAR, firstKey, 0);
        break;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SetSel(0, -1);
        break;
    default:
        SetSel(0, -1);
        PostMessage(firstKey < 0x80 ? WM_CHAR : WM_IME_CHAR, firstKey, 0);
        break;
    }
    return TRUE;
}

void CCellInPlaceEdit::PostNcDestroy()
{
    delete this;
}

void CCellInPlaceEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    switch (ch) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (m_bExitOnArrows || (::GetKeyState(VK_CONTROL) & 0x8000)) {
            m_nLastChar = ch;
            GetParent()->SetFocus();
            return;
        }
        break;
    default:
        break;
    }
    CEdit::OnKeyDown(ch, repeat, flags);
}

void CCellInPlaceEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    EndEdit();
}

void CCellInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (ch == VK_TAB || ch == VK_RETURN) {
        m_nLastChar = ch;
        GetParent()->SetFocus();
        return;
    }
    if (ch == VK_ESCAPE) {
        SetWindowText(m_sInitText);
        m_nLastChar = ch;
        GetParent()->SetFocus();
        return;
    }
    CEdit::OnChar(ch, repeat, flags);

    // Widen to the text (never narrower, never past the parent's edge).
    CString text = GetWindowText() + L"  ";
    CWindowDC dc(this);
    CFont* font = GetFont();
    CFont* old = font && font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    CSize size = dc.GetTextExtent(text);
    if (old)
        dc.SelectObject(old);
    if (size.cx > m_Rect.Width()) {
        CRect parentRect;
        GetParent()->GetClientRect(parentRect);
        if (m_Rect.left + size.cx < parentRect.right)
            m_Rect.right = m_Rect.left + size.cx;
        else
            m_Rect.right = parentRect.right;
        MoveWindow(m_Rect);
    }
}

int CCellInPlaceEdit::OnCreate(LPCREATESTRUCT create)
{
    return CEdit::OnCreate(create);
}

UINT CCellInPlaceEdit::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

BOOL CCellInPlaceEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSCHAR)
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

void CCellInPlaceEdit::EndEdit()
{
    if (s_bEndingEdit)
        return;
    s_bEndingEdit = TRUE;
    CString text = GetWindowText();

    CG_DISPINFO info;
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(CGN_EDITDONE);
    info.item.row = m_nRow;
    info.item.col = m_nColumn;
    info.item.mask = CGM_TEXT | CGM_PARAM;
    info.item.strText = text;
    info.item.lParam = static_cast<LPARAM>(m_nLastChar);

    CWnd* owner = GetOwner();
    if (owner)
        owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));

    // The object deletes itself once its window is gone, so nothing of it
    // is touched after WM_CLOSE.
    HWND hwnd = m_hWnd;
    if (::IsWindow(hwnd))
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    s_bEndingEdit = FALSE;
}
