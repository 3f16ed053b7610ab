// CDARAFrameImpl: what a frame does when one of its popup menus opens or
// closes, and the hooks of the frame classes the popup code calls.
#include "officeui/frames/DARAFrameImpl.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

// The popup's control-bars entry becomes the list of the frame's bars.
// FALSE: the list cannot be shown now.
BOOL FillControlBarsMenu(CDARAFrameImpl& impl, CDARAPopupMenu* pPopup, BOOL& bFilled)
{
    CDARADockManager* manager = impl.m_pDockManager;
    if (!pPopup || impl.m_uiControlbarsMenuEntryID == 0 || !manager ||
        pPopup->GetMenuBar()->CommandToIndex(impl.m_uiControlbarsMenuEntryID) < 0)
        return TRUE;
    // While customizing, the entry stays an item the user can move.
    if (CDARAToolBar::s_bCustomizing)
        return FALSE;
    pPopup->RemoveAllItems();
    CMenu bars;
    bars.CreatePopupMenu();
    manager->BuildBarsMenu(bars, impl.m_bViewMenuShowsToolbarsOnly);
    pPopup->GetMenuBar()->ImportFromMenu(bars.GetSafeHmenu(), TRUE);
    manager->SetBarsMenuShown(TRUE);
    bars.DestroyMenu();
    bFilled = TRUE;
    return TRUE;
}

// The bar the chain of popups drops from: the owner of the first popup's
// parent button.
CWnd* ChainOwnerBar(CDARAPopupMenu* pPopup)
{
    CDARAToolbarMenuButton* button = nullptr;
    for (CDARAPopupMenu* popup = pPopup; popup && popup->GetParentButton(); popup = popup->GetParentPopupMenu())
        button = popup->GetParentButton();
    return button ? button->GetParentWnd() : nullptr;
}

// Keys reach the chain through the bar it drops from, so a docked bar takes
// the focus (a popup's own bar never does).
void GiveFocusToOwnerBar(CDARAPopupMenu* pPopup)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, ChainOwnerBar(pPopup));
    if (!bar || !bar->GetSafeHwnd() || DYNAMIC_DOWNCAST(CDARAPopupMenuBar, bar) || !bar->IsDocked())
        return;
    if (::GetFocus() != bar->GetSafeHwnd() && CDARAPopupMenu::s_bMenuTakesFocus)
        bar->SetFocus();
}

}  // namespace

BOOL CDARAFrameImpl::OnShowPopupMenu(CWnd* pPopup)
{
    // Smart docking's markers take every click while they show.
    if (m_pDockManager && m_pDockManager->GetActiveSmartDocking())
        return FALSE;
    auto* popup = pPopup ? DYNAMIC_DOWNCAST(CDARAPopupMenu, pPopup) : nullptr;
    BOOL filled = FALSE;
    if (!FillControlBarsMenu(*this, popup, filled))
        return FALSE;
    SetActivePopupMenu(pPopup);
    if (!pPopup)
        return TRUE;
    if (popup && IsToolbarButtonsMenu(popup)) {
        BuildToolbarButtonsMenu(popup, GetToolbarButtonsMenuToolbar(popup));
        filled = TRUE;
    }
    // New items have no place yet; a popup that was open already (active
    // again after its sub-menu closed) would otherwise show none.
    if (filled && popup->GetSafeHwnd()) {
        static_cast<CFrameWnd*>(popup)->RecalcLayout();
        if (popup->GetMenuBar()->GetSafeHwnd())
            popup->GetMenuBar()->AdjustLocations();
    }
    if (CDARAToolBar::s_bCustomizing)
        return TRUE;
    if (popup)
        GiveFocusToOwnerBar(popup);
    return TRUE;
}

void CDARAFrameImpl::OnClosePopupMenu(CWnd* pPopup, BOOL bAnnounce)
{
    CDARAGlobals& g = DARAGlobals();
    if (bAnnounce && pPopup && g.m_bAccessibilitySupport) {
        auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, pPopup);
        // A sub-menu, a context menu or a popup flagged so ends a popup; a
        // menu dropped from a bar ends the menu as a whole.
        const BOOL popupEnd =
            !popup || popup->GetParentPopupMenu() || !popup->HasParentButton() || popup->m_bEndOfMenu;
        g.NotifyAccessibilityEvent(popupEnd ? EVENT_SYSTEM_MENUPOPUPEND : EVENT_SYSTEM_MENUEND,
                                   pPopup->GetSafeHwnd(), OBJID_WINDOW, CHILDID_SELF);
        if (m_pMenuBar && m_pMenuBar->GetSafeHwnd() && ::GetFocus() == m_pMenuBar->GetSafeHwnd())
            m_pMenuBar->NotifyAccessibilityFocus();
    }
    if (pPopup && pPopup == CDARAPopupMenu::s_pActivePopup)
        SetActivePopupMenu(nullptr);
    if (m_pDockManager)
        m_pDockManager->ResetBarsMenuFlag();
}

void CDARAFrameImpl::UpdateOpenPopupMenus()
{
    // Popups are top-level windows: the idle pass through the frame's
    // children never reaches their bars. A ribbon popup takes it as the
    // ribbon bar does; an ordinary menu is updated by the rule it opened
    // with (a missing handler disables nothing), so only its update
    // handlers' answers can change what it shows.
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, GetActivePopupMenu());
    while (popup) {
        auto* ribbonPopup = DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, popup);
        if (popup->GetSafeHwnd() && popup->IsWindowVisible())
            popup->SendMessageToDescendants(WM_IDLEUPDATECMDUI, ribbonPopup ? TRUE : FALSE, 0, TRUE, TRUE);
        CDARAPopupMenu* parent = popup->GetParentPopupMenu();
        if (!parent && ribbonPopup)
            if (CDARARibbonPanelMenuBar* bar = ribbonPopup->GetParentRibbonMenuBar())
                parent = bar->GetParentPopupMenu();
        popup = parent;
    }
}

void CDARAFrameImpl::AnnouncePopupMenuStart(CWnd* pPopup)
{
    CDARAGlobals& g = DARAGlobals();
    if (pPopup && g.m_bAccessibilitySupport)
        g.NotifyAccessibilityEvent(EVENT_SYSTEM_MENUPOPUPSTART, pPopup->GetSafeHwnd(), OBJID_WINDOW, CHILDID_SELF);
}

BOOL CDARAFrameImpl::IsPopupMenuShown(CWnd* pPopup)
{
    auto* popup = pPopup ? DYNAMIC_DOWNCAST(CDARAPopupMenu, pPopup) : nullptr;
    return popup && popup->IsShown();
}

// ---- the frame classes' hooks ----

namespace {

// Calls the hook on the frame as the library frame class it is (the classes
// share no base for their hooks); FALSE when it is none.
template <class Call>
BOOL WithLibraryFrame(CWnd* pFrame, Call call)
{
    if (!pFrame)
        return FALSE;
    if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pFrame))
        call(mdi);
    else if (auto* sdi = DYNAMIC_DOWNCAST(CDARAFrameWnd, pFrame))
        call(sdi);
    else if (auto* ip = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, pFrame))
        call(ip);
    else if (auto* doc = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, pFrame))
        call(doc);
    else
        return FALSE;
    return TRUE;
}

}  // namespace

BOOL DARAFrameShowPopupMenu(CWnd* pFrame, CWnd* pPopup)
{
    BOOL shown = TRUE;
    WithLibraryFrame(pFrame, [&](auto* frame) { shown = frame->ShowPopupMenu(pPopup); });
    return shown;
}

BOOL DARAFrameClosePopupMenu(CWnd* pFrame, CWnd* pPopup)
{
    return WithLibraryFrame(pFrame, [&](auto* frame) { frame->OnClosePopupMenu(pPopup); });
}

void DARAFrameShowCustomizePane(CWnd* pFrame, CDARAPopupMenu* pPopup, UINT uiToolbarID)
{
    WithLibraryFrame(pFrame, [&](auto* frame) { frame->OnShowCustomizePane(pPopup, uiToolbarID); });
}

BOOL DARAFrameCloseMiniFrame(CWnd* pFrame, CDARAMiniFrameWnd* pMiniFrame)
{
    BOOL allowed = TRUE;
    WithLibraryFrame(pFrame, [&](auto* frame) { allowed = frame->OnCloseMiniFrame(pMiniFrame); });
    return allowed;
}

BOOL DARAFrameCloseDockingBar(CWnd* pFrame, CDARADockingControlBar* pBar)
{
    BOOL allowed = TRUE;
    WithLibraryFrame(pFrame, [&](auto* frame) { allowed = frame->OnCloseDockingBar(pBar); });
    return allowed;
}
