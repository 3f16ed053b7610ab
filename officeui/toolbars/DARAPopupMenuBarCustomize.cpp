// The popup menu bar while the menus are customized: where a dragged
// command would go, the insertion mark, and the item's image-and-text or
// text-only style in menus.
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

// Even on purpose: the strip is built from two halves of 3 pixels around an item edge.
constexpr int kMarkerHeight = 6;

}  // namespace

// The result is an insertion position from 0 to GetCount(), so a drop after the last item is
// valid. Only the vertical position counts; the point's x is never compared.
int CDARAPopupMenuBar::FindDropIndex(CPoint point, CRect& rectDrag) const
{
    rectDrag.SetRectEmpty();
    if (m_bPaletteMode)
        return -1;
    CRect client;
    GetClientRect(&client);
    // Centred on the edge and as wide as the client area: an edge at y = 40 gives a strip from 37
    // to 43.
    auto marker = [&](int y) { return CRect(client.left, y - kMarkerHeight / 2, client.right, y + kMarkerHeight / 2); };
    // Must come before the clamp below, which reads item 0.
    if (GetCount() == 0) {
        rectDrag = CRect(client.left, client.top, client.right, client.top + kMarkerHeight);
        return 0;
    }
    // Above the first item counts as on it.
    const int y = point.y < GetButton(0)->m_rect.top ? GetButton(0)->m_rect.top : point.y;
    for (int i = 0; i < GetCount(); ++i) {
        const CRect& rect = GetButton(i)->m_rect;
        // The bottom edge is exclusive, so a y on the border of two stacked items belongs to the
        // lower one.
        if (y < rect.top || y >= rect.bottom)
            continue;
        // The nearer edge wins and a tie goes before the item. For an item from 20 to 42, y = 31
        // leaves 11 on both sides and gives i, while y = 32 leaves 10 against 12 and gives i + 1.
        if (rect.bottom - y < y - rect.top) {
            rectDrag = marker(rect.bottom);
            return i + 1;
        }
        rectDrag = marker(rect.top);
        return i;
    }
    // No item spans this y, as below the last one: the command is appended.
    rectDrag = marker(client.bottom);
    return GetCount();
}

void CDARAPopupMenuBar::DrawDragMarker(CDC* pDC, const CRect& rect) const
{
    // FindDropIndex leaves the rectangle empty when there is no place to drop, so its result can
    // be passed on unchecked.
    if (m_bPaletteMode || rect.IsRectEmpty())
        return;
    // Drawn with the pen the caller selected (the bar's insertion-mark pen).
    const int middle = rect.CenterPoint().y;
    // A strip from 37 to 43 has its middle at 40, so rows 39 and 40 form a bar two pixels thick.
    for (int offset : {-1, 0}) {
        pDC->MoveTo(rect.left, middle + offset);
        pDC->LineTo(rect.right, middle + offset);
    }
    // The ends: two short vertical lines on each side, one pixel shorter each.
    for (int i = 0; i < 2; ++i) {
        // LineTo leaves out its end point: for 37 to 43 the outer line covers rows 37 to 42 and
        // the inner one 38 to 41.
        pDC->MoveTo(rect.left + i, rect.top + i);
        pDC->LineTo(rect.left + i, rect.bottom - i);
        pDC->MoveTo(rect.right - 1 - i, rect.top + i);
        pDC->LineTo(rect.right - 1 - i, rect.bottom - i);
    }
}

BOOL CDARAPopupMenuBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The customization menu's commands come without a control.
    if (!lParam && OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr))
        return TRUE;
    return CDARAToolBar::OnCommand(wParam, lParam);
}

// Works on the highlighted item and changes the command's entry in the shared image map, not the
// button.
void CDARAPopupMenuBar::OnImageAndText()
{
    CDARAToolbarButton* button = GetButton(m_nHotIndex);
    if (!button)
        return;
    const int image = button->m_bUserButton ? button->m_iUserImage : button->m_iImage;
    // For a user button this holds its own user image if it has one; the map's image is only the
    // fallback.
    const int standard = image >= 0 ? image : GetCommandImageMap().GetImage(button->m_nID, FALSE);
    const int user = GetCommandImageMap().GetImage(button->m_nID, TRUE);
    if (standard < 0 && user < 0) {
        // No image to show: the toolbar's dialog chooses one.
        EditButtonAppearance(button);
        return;
    }
    // A user image index is passed for a user button or when nothing else exists; otherwise -1. A
    // plain button with image 12 passes -1; one with no standard image and user image 3 passes 3.
    GetCommandImageMap().SetMenuImageMode(button->m_nID, TRUE, button->m_bUserButton || standard < 0 ? user : -1);
    AdjustLayout();
}

void CDARAPopupMenuBar::OnTextOnly()
{
    CDARAToolbarButton* button = GetButton(m_nHotIndex);
    if (!button)
        return;
    GetCommandImageMap().SetMenuImageMode(button->m_nID, FALSE, -1);
    AdjustLayout();
}

void CDARAPopupMenuBar::EnableCustomizeMenuItems(CMenu* pMenu) const
{
    if (!pMenu)
        return;
    CDARAToolbarButton* button = GetButton(m_nHotIndex);
    pMenu->EnableMenuItem(kCmdDefaultStyle, MF_BYCOMMAND | MF_GRAYED);
    pMenu->EnableMenuItem(kCmdTextOnly, MF_BYCOMMAND | MF_ENABLED);
    pMenu->EnableMenuItem(kCmdImageAndText, MF_BYCOMMAND | MF_ENABLED);
    // The check marks are touched only for a text-only command; otherwise they stay as the
    // caller's menu has them.
    if (button && GetCommandImageMap().IsMenuTextOnly(button->m_nID)) {
        pMenu->CheckMenuItem(kCmdTextOnly, MF_BYCOMMAND | MF_CHECKED);
        pMenu->CheckMenuItem(kCmdImageAndText, MF_BYCOMMAND | MF_UNCHECKED);
    }
}

BOOL CDARAPopupMenuBar::EnableContextMenuItems(CDARAToolbarButton* pButton, CMenu* pPopup)
{
    if (!pButton || !pPopup)
        return FALSE;
    // Set on the button itself, before the base class looks at it.
    pButton->m_bText = TRUE;
    CDARAToolBar::EnableContextMenuItems(pButton, pPopup);
    EnableCustomizeMenuItems(pPopup);
    return TRUE;
}

CDARAToolBar* CDARAPopupMenuBar::GetChainToolBar() const
{
    CDARAPopupMenu* top = GetParentPopupMenu();
    // Climbs to the outermost popup, since only its parent button can sit on a toolbar.
    while (top && top->GetParentPopupMenu())
        top = top->GetParentPopupMenu();
    if (!top || !top->GetParentButton())
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARAToolBar, top->GetParentButton()->GetParentWnd());
}

BOOL CDARAPopupMenuBar::GetDefaultButtonText(UINT uiID, CString& strText) const
{
    // A menu bar knows its commands' texts as its menus show them.
    if (CDARAToolBar* toolbar = GetChainToolBar(); toolbar && toolbar->GetDefaultButtonText(uiID, strText))
        return TRUE;
    return CDARAToolBar::GetDefaultButtonText(uiID, strText);
}

CDARAToolbarMenuButton* CDARAPopupMenuBar::MakeMenuItem(const CDARAToolbarButton& dropped) const
{
    CString text = dropped.m_strText;
    // Decided before the allocation, so the null return has nothing to free.
    if (text.IsEmpty() && !GetDefaultButtonText(dropped.m_nID, text))
        return nullptr;
    auto* item = new CDARAToolbarMenuButton;
    item->m_nID = dropped.m_nID;
    item->m_bUserButton = dropped.m_bUserButton;
    item->m_iImage = dropped.m_iImage;
    item->m_iUserImage = dropped.m_iUserImage;
    item->m_strText = text;
    item->m_bText = TRUE;
    item->m_bImage = !m_bLocked;
    // The cast drops const only because the macro needs a plain pointer; the source is just read.
    if (const auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, const_cast<CDARAToolbarButton*>(&dropped))) {
        // The menu handle made here is temporary: it fills the new item and is then destroyed.
        if (HMENU hMenu = menu->CreateMenu()) {
            item->CreateFromMenu(hMenu);
            ::DestroyMenu(hMenu);
        }
        item->m_bMenuOnly = menu->m_bMenuOnly;
    }
    return item;
}

CDARAToolbarMenuButton* CDARAPopupMenuBar::CreateDroppedButton(COleDataObject* pDataObject) const
{
    CDARAToolbarButton* dropped = CDARAToolbarButton::CreateFromOleData(pDataObject);
    if (!dropped)
        return nullptr;
    CDARAToolbarMenuButton* item = MakeMenuItem(*dropped);
    // The button read from the drag data is ours to delete, also when MakeMenuItem returned null.
    delete dropped;
    return item;
}

BOOL CDARAPopupMenuBar::CanDropButton(const CDARAToolbarButton* pButton, BOOL bCopy) const
{
    if (!pButton)
        return FALSE;
    CDARAPopupMenu* popup = GetParentPopupMenu();
    // A bar outside a popup has no opening button, so it accepts moves as well as copies.
    return bCopy || !popup || popup->GetParentButton() != pButton;
}
