// A ribbon button's menu: its sub-items in a ribbon popup or its Windows menu
// in a library popup menu, the list of MDI windows it can append, its key
// tip and its accessibility record as a split button.
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/ribbon/DARARibbonAccess.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

namespace {

// The windows the windows list shows at most.
constexpr int kMaxListedWindows = 9;

}  // namespace

BOOL CDARARibbonButton::AddSubItem(CDARABaseRibbonElement* pSubItem, int nIndex)
{
    if (!pSubItem || nIndex < -1 || nIndex > m_arSubItems.GetSize())
        return FALSE;
    pSubItem->SetParentCategory(m_pParent);
    pSubItem->SetParentRibbonBar(m_pRibbonBar);
    // Items without a large image are drawn as plain menu items.
    pSubItem->m_bIsDefaultMenuLook = !pSubItem->HasLargeMode();
    if (nIndex == -1)
        m_arSubItems.Add(pSubItem);
    else
        m_arSubItems.InsertAt(nIndex, pSubItem);
    pSubItem->OnAddToMenu(this);
    return TRUE;
}

void CDARARibbonButton::ClosePopupMenu()
{
    CDARABaseRibbonElement::ClosePopupMenu();
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->ClosePopupMenu();
}

void CDARARibbonButton::OnShowPopupMenu()
{
    CWnd* host = GetParentWnd();
    CDARARibbonBar* ribbon = GetTopLevelRibbonBar();
    if (!host || !host->GetSafeHwnd() || !ribbon || !ribbon->GetSafeHwnd())
        return;
    CDARABaseRibbonElement::OnShowPopupMenu();
    if (m_arSubItems.GetSize() == 0 && !m_hMenu) {
        // Nothing to open: the button is not dropped down.
        SetDroppedDown(nullptr);
        return;
    }
    const BOOL rtl = (ribbon->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CWnd* owner = CWnd::GetSafeOwner(ribbon);
    CRect rect = m_rect;
    host->ClientToScreen(&rect);
    CPoint at(m_bRightAlignMenu || rtl ? rect.right : rect.left, rect.bottom);
    if (m_arSubItems.GetSize() > 0) {
        if (m_bIsWindowsMenu)
            FillWindowsMenu();
        auto* popup = new CDARARibbonPanelMenu(ribbon, m_arSubItems);
        CDARARibbonPanelMenuBar* bar = popup->GetRibbonMenuBar();
        bar->m_bIsItemsMenu = TRUE;
        BOOL plain = IsDefaultMenuLook();
        for (INT_PTR i = 0; plain && i < m_arSubItems.GetSize(); ++i)
            plain = m_arSubItems[i]->m_bIsDefaultMenuLook;
        CDARARibbonPanel* sourcePanel = m_pOriginal ? m_pOriginal->GetParentPanel() : nullptr;
        if (sourcePanel && sourcePanel->IsMainPanel())
            plain = FALSE;
        if (m_bSubItemsAsUnit && m_bRightAlignMenu && !rtl)
            popup->m_bRightAlign = TRUE;
        // The panel the button stands on: in a popup, the popup's copy.
        CDARARibbonPanel* shownOn = m_pParentMenu ? m_pParentMenu->GetPanel() : nullptr;
        if (!shownOn || !shownOn->Find(this))
            shownOn = GetParentPanel();
        CRect area;
        if (shownOn && shownOn->GetMenuRect(area)) {
            // A command of the application menu opens its items over the
            // menu's right-hand area.
            host->ClientToScreen(&area);
            at = CPoint(rtl ? area.right : area.left, area.top);
            bar->SetPreferredSize(area.Size());
            plain = FALSE;
        } else if (IsMenuMode()) {
            // A sub-menu opens beside its item.
            at = CPoint(rtl ? rect.left : rect.right, rect.top);
        }
        bar->m_bDefaultMenuLook = plain;
        if (!popup->Create(owner, at, this)) {
            delete popup;
            return;
        }
        return;
    }
    auto* popup = new CDARARibbonItemMenuPopup(this);
    popup->m_bAutoDestroyMenu = FALSE;
    popup->m_bRightAlign = m_bRightAlignMenu && !rtl;
    // Another open menu goes; the popup this button lives in stays.
    CDARARibbonPanelMenu* holder = m_pParentMenu ? m_pParentMenu->GetPopup() : nullptr;
    if (CWnd* open = CDARAFrameImpl::GetActivePopupMenu())
        if (open != holder)
            open->SendMessage(WM_CLOSE);
    if (!popup->Create(owner, at.x, at.y, m_hMenu, FALSE, TRUE)) {
        // The window's end deleted the popup when it got that far.
        return;
    }
    SetDroppedDown(popup);
}

void CDARARibbonButton::FillWindowsMenu()
{
    // The items of the previous opening go first.
    for (int i = 0; i < m_nWindowsMenuItems && m_arSubItems.GetSize() > 0; ++i) {
        const INT_PTR last = m_arSubItems.GetSize() - 1;
        delete m_arSubItems[last];
        m_arSubItems.RemoveAt(last);
    }
    m_nWindowsMenuItems = 0;
    CDARARibbonBar* ribbon = GetTopLevelRibbonBar();
    auto* frame = ribbon ? DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, DARAGlobals().GetTopLevelFrame(ribbon)) : nullptr;
    if (!frame || !frame->m_hWndMDIClient)
        return;
    auto append = [this, ribbon](CDARABaseRibbonElement* item) {
        item->m_bIsDefaultMenuLook = TRUE;
        item->SetParentRibbonBar(ribbon);
        item->SetParentCategory(m_pParent);
        m_arSubItems.Add(item);
        ++m_nWindowsMenuItems;
    };
    int visited = 0;
    for (HWND child = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); child && visited < kMaxListedWindows;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ++visited;
        auto* mdiChild = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(child));
        if (!mdiChild || !mdiChild->CanShowOnWindowsList())
            continue;
        if (m_nWindowsMenuItems == 0)
            append(new CDARARibbonSeparator(TRUE));
        wchar_t title[256] = {};
        ::GetWindowTextW(child, title, 256);
        CString text;
        text.Format(L"&%d %s", visited, title);
        auto* item = new CDARARibbonButton(kWindowsListItemID, text);
        item->m_dwData = reinterpret_cast<DWORD_PTR>(child);
        append(item);
    }
    if (frame->m_uiWindowsDlgMenuId != 0 && (visited == kMaxListedWindows || frame->m_bShowWindowsDlgAlways))
        append(new CDARARibbonButton(frame->m_uiWindowsDlgMenuId, frame->m_strWindowsDlgMenuText));
}

BOOL CDARARibbonButton::OnKey(BOOL bIsMenuKey)
{
    if (IsDisabled())
        return FALSE;
    if (m_rect.IsRectEmpty())
        return CDARABaseRibbonElement::OnKey(bIsMenuKey);
    CDARARibbonBar* ribbon = GetTopLevelRibbonBar();
    const BOOL separateMenuKeys = !m_strMenuKeys.IsEmpty();
    if (!HasMenu() || (separateMenuKeys && !bIsMenuKey)) {
        if (ribbon)
            if (CWnd* frame = DARAGlobals().GetTopLevelFrame(ribbon))
                frame->SetFocus();
        OnClick(m_rect.TopLeft());
        return TRUE;
    }
    if (IsDroppedDown())
        return TRUE;
    if (ribbon)
        ribbon->HideKeyTips();
    if (CDARARibbonPanel* panel = GetParentPanel())
        panel->SetFocused(this);
    OnShowPopupMenu();
    CDARAPopupMenu* popup = GetPopupMenu();
    if (popup && popup->GetSafeHwnd())
        popup->SendMessage(WM_KEYDOWN, VK_HOME);
    // A ribbon popup carries on with its own key tips.
    return popup && !DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, popup);
}

BOOL CDARARibbonButton::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    CDARABaseRibbonElement::SetACCData(pParent, data);
    if (!HasMenu())
        return TRUE;
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWN;
    if (!IsCommandAreaHighlighted())
        DARASetPopupAccState(data, IsDroppedDown());
    return TRUE;
}
