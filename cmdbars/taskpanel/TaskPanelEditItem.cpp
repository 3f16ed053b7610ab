// The in-place caption editor of the task panel.
#include "cmdbars/taskpanel/TaskPanelEditItem.h"

#include "cmdbars/taskpanel/TaskPanel.h"

// Runs one caption edit as a child window that owns itself. Open builds it, gives it a copy of the
// item's font and its caption, and moves the focus into it. WindowProc then turns Enter, Esc or a
// lost focus into a call of End, which hands any kept text to the panel and posts WM_CLOSE.
// Destroying the window leads to PostNcDestroy, which tells the panel and deletes the object, and
// the destructor drops the item reference.
CTKPTaskPanelEditItem::CTKPTaskPanelEditItem(CTKPTaskPanel* panel, CTKPTaskPanelItem* item)
    : m_pPanel(panel), m_pItem(item)
{
    m_pItem->InternalAddRef();
}

CTKPTaskPanelEditItem::~CTKPTaskPanelEditItem()
{
    m_pItem->InternalRelease();
}

CTKPTaskPanelEditItem* CTKPTaskPanelEditItem::Open(CTKPTaskPanel* panel, CTKPTaskPanelItem* item, const CRect& rect)
{
    if (!panel || !item || !::IsWindow(panel->GetSafeHwnd()))
        return nullptr;
    auto* edit = new CTKPTaskPanelEditItem(panel, item);
    if (!edit->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rect, panel, 0)) {
        delete edit;  // no window: PostNcDestroy never runs
        return nullptr;
    }
    CTKPTaskPanelPaintManager* painter = panel->GetPaintManager();
    CFont& font = item->IsGroup() ? painter->m_fntCaption : painter->m_fntItem;
    LOGFONTW lf{};
    if (font.GetSafeHandle() && ::GetObjectW(font.GetSafeHandle(), sizeof(lf), &lf))
        edit->m_font.CreateFontIndirect(&lf);
    if (edit->m_font.GetSafeHandle())
        edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(edit->m_font.GetSafeHandle()), FALSE);
    edit->SetWindowText(item->GetCaption());
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->ShowWindow(SW_SHOW);
    edit->SetFocus();
    return edit;
}

void CTKPTaskPanelEditItem::End()
{
    // Enter and Esc end the edit and then move the focus, which brings WM_KILLFOCUS and a second
    // call; the flag keeps the panel from getting the caption twice.
    if (m_bEnded)
        return;
    m_bEnded = TRUE;
    CString text;
    GetWindowText(text);
    if (!m_bCancelled && !text.IsEmpty())
        m_pPanel->OnEndLabelEdit(m_pItem, text);
    // Posted, not destroyed on the spot: End runs inside this window's message handling, and
    // PostNcDestroy deletes the object.
    PostMessage(WM_CLOSE);
}

LRESULT CTKPTaskPanelEditItem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            m_bCancelled = wParam == VK_ESCAPE;
            End();
            m_pPanel->SetFocus();
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            return 0;  // no beep
        break;
    case WM_KILLFOCUS: {
        LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        End();
        return result;
    }
    case WM_CLOSE: DestroyWindow(); return 0;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CTKPTaskPanelEditItem::PostNcDestroy()
{
    m_pPanel->OnEditItemGone(this);
    delete this;
}
