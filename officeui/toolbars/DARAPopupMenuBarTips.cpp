// Tooltips over the items of a popup menu: an item's own tip, with the
// frame's status prompt for the command as the description, through the
// tooltip manager.
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARATipText.h"

namespace {

constexpr UINT kToolbarTipType = 2;

}  // namespace

CString CDARAPopupMenuBar::GetItemTip(const CDARAToolbarButton* pButton, BOOL* pbOwnText,
                                      CString* pDescription) const
{
    if (pbOwnText)
        *pbOwnText = FALSE;
    if (pDescription)
        pDescription->Empty();
    if (!pButton || pButton->IsSeparator())
        return CString();
    CString text;
    TOOLINFOW own{};
    own.cbSize = sizeof(own);
    if (const_cast<CDARAToolbarButton*>(pButton)->OnToolHitTest(this, &own) && own.lpszText &&
        own.lpszText != LPSTR_TEXTCALLBACKW) {
        text = own.lpszText;
        std::free(own.lpszText);  // the item's heap copy is ours now
        if (pbOwnText)
            *pbOwnText = !text.IsEmpty();
    }
    // The text is only what the item supplies itself (the show-all row's
    // key, a frame's own tip): the item shows its name already. The status
    // prompt goes along as the description, which a tooltip manager may show.
    const UINT id = pButton->m_nID;
    if (pDescription && id != 0 && id != DARA_MENU_SUBMENU_ID && id != DARA_MENU_LABEL_ID) {
        if (CFrameWnd* frame = CDARAPopupMenu::GetMenuFrame(const_cast<CDARAPopupMenuBar*>(this)))
            frame->GetMessageString(id, *pDescription);
    }
    return text;
}

INT_PTR CDARAPopupMenuBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const
{
    if (m_bPaletteMode)
        return CDARAToolBar::OnToolHitTest(point, pTI);
    if (!s_bShowTooltips)
        return -1;
    const int index = HitTest(point);
    const CDARAToolbarButton* button = GetButton(index);
    if (!button)
        return -1;
    if (button->IsSeparator())
        return -1;
    BOOL own = FALSE;
    CString description;
    const CString text = GetItemTip(button, &own, &description);
    // The item's command id; a sub-menu item's is -1, so without a text of
    // its own it answers "no tool".
    const INT_PTR id = static_cast<int>(button->m_nID);
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = button->m_nID;
        pTI->rect = button->m_rect;
        // The tooltip manager picks what a menu tooltip shows.
        CString shown = text;
        if (m_pTipCtrl && m_pTipCtrl->GetSafeHwnd()) {
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            CDARATooltipManager::SetTipText(&tool, m_pTipCtrl, kToolbarTipType, text, description);
            if (tool.lpszText)
                shown = tool.lpszText;
        }
        pTI->lpszText = DARAHeapTipText(shown);  // the caller frees it
    }
    return own ? index : id;
}

BOOL CDARAPopupMenuBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (m_bPaletteMode || !header || !m_pTipCtrl || header->hwndFrom != m_pTipCtrl->GetSafeHwnd() ||
        header->code != TTN_NEEDTEXTW)
        return CDARAToolBar::OnNotify(wParam, lParam, pResult);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    const CDARAToolbarButton* button = GetButton(static_cast<int>(header->idFrom) - 1);
    CString description;
    const CString text = s_bShowTooltips ? GetItemTip(button, nullptr, &description) : CString();
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    CDARATooltipManager::SetTipText(&tool, m_pTipCtrl, kToolbarTipType, text, description);
    info->lpszText = tool.lpszText;
    info->szText[0] = 0;
    info->hinst = nullptr;
    if (pResult)
        *pResult = 0;
    return TRUE;
}
