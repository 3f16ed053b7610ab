// Presses outside the active popup of a menu chain, which the frame or
// dialog routing the mouse hands over: the chain closes as one, decided by
// where the press lands rather than by where the pointer is afterwards.
#include "officeui/toolbars/DARAPopupMenu.h"

namespace {

BOOL IsShadowHit(int hit)
{
    return hit == DARA_POPUP_HIT_SHADOW_RIGHT || hit == DARA_POPUP_HIT_SHADOW_BOTTOM;
}

// A toolbar that holds the focus gives it back to the focus owner.
void FocusAwayFromToolbar(CWnd* pFocusOwner)
{
    const HWND focus = ::GetFocus();
    if (pFocusOwner && pFocusOwner->GetSafeHwnd() && focus &&
        DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(focus)))
        pFocusOwner->SetFocus();
}

// A press on a shadow strip closes the popup and hands the keyboard back to
// the focus owner, wherever it was.
void FocusToOwner(CWnd* pFocusOwner)
{
    if (pFocusOwner && pFocusOwner->GetSafeHwnd())
        pFocusOwner->SetFocus();
}

}  // namespace

CDARAPopupMenu* CDARAPopupMenu::GetRootPopupMenu()
{
    CDARAPopupMenu* root = this;
    while (CDARAPopupMenu* parent = root->GetParentPopupMenu())
        root = parent;
    return root;
}

BOOL CDARAPopupMenu::ProcessClick(UINT message, CPoint ptScreen, CWnd* pFocusOwner)
{
    const int hit = HitTest(ptScreen);
    if (IsShadowHit(hit)) {
        SendMessage(WM_CLOSE);
        FocusToOwner(pFocusOwner);
        return TRUE;
    }
    if (hit != DARA_POPUP_HIT_OUTSIDE)
        return FALSE;
    // Closing the first menu takes every sub-menu with it.
    CDARAPopupMenu* closing = GetRootPopupMenu();
    // Up the chain: the item (or ribbon element) that opened each menu, and
    // the menu above it.
    for (CDARAPopupMenu* popup = this; popup;) {
        CWnd* bar = nullptr;
        CRect rect;
        if (!popup->GetParentArea(bar, rect))
            break;
        // A toolbar, or a ribbon panel shown as on the ribbon, treats the
        // element that opened the menu as a toolbar button: pressed again,
        // it closes its menu. A menu's own item keeps its sub-menu open.
        auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, bar);
        const BOOL closesOnItsButton = !menuBar || menuBar->IsRibbonPanelInRegularMode();
        if (rect.PtInRect(ptScreen)) {
            // That button must not see the press, which would open the menu
            // again; a menu held open stays.
            if (closesOnItsButton && !IsLockedOpen()) {
                popup->SendMessage(WM_CLOSE);
                return TRUE;
            }
            if ((message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) && m_bRightClick)
                return FALSE;
            return TRUE;
        }
        if (closesOnItsButton) {
            // Elsewhere on a ribbon panel shown as on the ribbon, only the
            // menu opened from the panel closes, and the press goes on to
            // the panel.
            CDARAPopupMenu* holder = menuBar ? popup->GetParentPopupMenu() : nullptr;
            if (holder && holder->HitTest(ptScreen) != DARA_POPUP_HIT_OUTSIDE)
                closing = popup;
            break;
        }
        CDARAPopupMenu* parent = popup->GetParentPopupMenu();
        if (!parent)
            break;
        parent->GetMenuBar()->StartPopupMenuTimer(nullptr);
        const int parentHit = parent->HitTest(ptScreen);
        if (IsShadowHit(parentHit)) {
            parent->SendMessage(WM_CLOSE);
            FocusToOwner(pFocusOwner);
            return TRUE;
        }
        if (parentHit != DARA_POPUP_HIT_OUTSIDE)
            return FALSE;  // a menu of the chain takes the press itself
        popup = parent;
    }
    // A menu held open stays; the click goes on to where it was aimed.
    if (IsLockedOpen())
        return FALSE;
    const BOOL used = !CanPassClick();
    closing->SendMessage(WM_CLOSE);
    FocusAwayFromToolbar(pFocusOwner);
    // Only a press on a view is kept from it.
    BOOL overView = FALSE;
    for (HWND hwnd = ::WindowFromPoint(ptScreen); hwnd && !overView; hwnd = ::GetParent(hwnd))
        overView = DYNAMIC_DOWNCAST(CView, CWnd::FromHandlePermanent(hwnd)) != nullptr;
    return used && overView;
}
