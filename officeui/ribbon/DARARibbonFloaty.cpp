/*
 * Shows a small popup of ribbon elements and fades it by how far the pointer is from it. Show
 * creates the window, and from then on a timer reads the pointer every 100 ms, UpdateTransparency
 * picks the alpha or posts the close, and ApplyTransparency puts it on the window and its shadow.
 * Beside a context menu no fading runs until LeaveContextMenuMode starts it. The static m_pCurrent
 * holds the one shown and is set after a successful Create.
 */
#include "officeui/ribbon/DARARibbonFloaty.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAContextMenuManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARARibbonFloaty, CDARARibbonPanelMenu)

BEGIN_MESSAGE_MAP(CDARARibbonFloaty, CDARARibbonPanelMenu)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDARARibbonFloaty* CDARARibbonFloaty::m_pCurrent = nullptr;

CDARARibbonFloaty::CDARARibbonFloaty()
{
    m_wndRibbonBar.m_bIsFloaty = TRUE;
    // It appears where the pointer is, at once: no menu animation.
    m_bDisableAnimation = TRUE;
    // One floaty at a time: the one shown goes at once.
    if (m_pCurrent) {
        // The pointer is cleared before the close is sent, because SendMessage returns only after
        // the old floaty has handled it and nothing should find that one as current meanwhile.
        CDARARibbonFloaty* previous = m_pCurrent;
        m_pCurrent = nullptr;
        if (previous->GetSafeHwnd())
            previous->SendMessage(WM_CLOSE);
    }
}

CDARARibbonFloaty::~CDARARibbonFloaty()
{
    // Only the floaty that is shown forgets itself; another one stays known.
    if (m_pCurrent == this)
        m_pCurrent = nullptr;
    // Still set only if the floaty goes away without LeaveContextMenuMode having run; otherwise
    // the manager's flag has been given back already.
    if (m_bContextMenuMode)
        SetContextMenuKeepsOpen(FALSE);
}

void CDARARibbonFloaty::SetContextMenuKeepsOpen(BOOL bKeep)
{
    if (CDARAContextMenuManager* manager = DARAGetContextMenuManager())
        manager->m_bDontCloseActiveMenu = bKeep;
}

BOOL CDARARibbonFloaty::Show(CWnd* pOwner, const CDARARibbonElementArray& arElements, CPoint ptScreen,
                             BOOL bContextMenuMode)
{
    m_wndRibbonBar.SetElements(arElements);
    if (!m_wndRibbonBar.GetPanel() || m_wndRibbonBar.GetPanel()->GetCount() == 0)
        return FALSE;
    // Must be set before Create, since OnCreate reads it to decide whether to start the fade
    // timer.
    m_bContextMenuMode = bContextMenuMode;
    if (!bContextMenuMode)
        m_dwExtraExStyle |= WS_EX_LAYERED;
    if (!Create(pOwner, ptScreen, nullptr))
        return FALSE;
    m_pCurrent = this;
    // The context menu and the floaty stay together until a command is used.
    if (bContextMenuMode)
        SetContextMenuKeepsOpen(TRUE);
    if (!bContextMenuMode) {
        // Shown opaque; the timer fades it by the pointer's distance.
        m_nTransparency = 255;
        ApplyTransparency();
    }
    return TRUE;
}

int CDARARibbonFloaty::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARARibbonPanelMenu::OnCreate(lpCreateStruct) == -1)
        return -1;
    // On its own it fades by the pointer's distance.
    if (!m_bContextMenuMode)
        SetTimer(IdFadeTimer, 100, nullptr);
    return 0;
}

void CDARARibbonFloaty::ApplyTransparency()
{
    if (!GetSafeHwnd() || !(GetExStyle() & WS_EX_LAYERED))
        return;
    DARAGlobals().SetLayeredAttributes(m_hWnd, 0, m_nTransparency, LWA_ALPHA);
    SetShadowTransparency(m_nTransparency);
}

void CDARARibbonFloaty::LeaveContextMenuMode()
{
    if (!m_bContextMenuMode || !GetSafeHwnd())
        return;
    // Cleared before the timer starts, because OnTimer kills the timer while this flag is set.
    m_bContextMenuMode = FALSE;
    SetContextMenuKeepsOpen(FALSE);
    SetTimer(IdFadeTimer, 100, nullptr);
    // ApplyTransparency does nothing without this style. It is called below whatever
    // UpdateTransparency returns, since a newly layered window stays invisible until its
    // attributes are set.
    ModifyStyleEx(0, WS_EX_LAYERED);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    UpdateTransparency(cursor);
    ApplyTransparency();
}

BOOL CDARARibbonFloaty::AlphaAtDistance(int nDistance, BOOL bWasHovered, BYTE& alpha)
{
    // Once the pointer has been inside, the floaty tolerates more distance. Before that, 10 pixels
    // away gives 200, 15 gives 100, 30 gives 50, 40 gives 0 and 45 closes; afterwards 15 still
    // gives 200 and closing starts at 177.
    const int step = bWasHovered ? 22 : 11;
    const int limit = bWasHovered ? 176 : 44;
    if (nDistance > limit)
        return FALSE;
    alpha = nDistance < step ? 200 : nDistance < 2 * step ? 100 : nDistance < 3 * step ? 50 : 0;
    return TRUE;
}

BOOL CDARARibbonFloaty::UpdateTransparency(CPoint ptCursor)
{
    CRect rect;
    GetWindowRect(&rect);
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    BYTE alpha = 255;
    // While an element is dropped down, highlighted or pressed the alpha stays 255, however far
    // away the pointer is.
    const bool busy = panel && (panel->GetDroppedDown() || panel->GetHighlighted() || panel->GetPressed());
    if (busy) {
        if (m_bWasDroppedDown && rect.PtInRect(ptCursor))
            m_bWasDroppedDown = FALSE;
    } else if (rect.PtInRect(ptCursor)) {
        m_bWasHovered = TRUE;
        // After a drop-down closes the floaty stays opaque until the pointer has come back over
        // it; only then does distance count again.
        m_bWasDroppedDown = FALSE;
    } else if (!m_bWasDroppedDown) {
        const int dx = ptCursor.x < rect.left ? rect.left - ptCursor.x
                                              : (ptCursor.x > rect.right ? ptCursor.x - rect.right : 0);
        const int dy = ptCursor.y < rect.top ? rect.top - ptCursor.y
                                             : (ptCursor.y > rect.bottom ? ptCursor.y - rect.bottom : 0);
        // The larger of the two axis distances counts: 30 pixels to the right and 10 below is a
        // distance of 30.
        if (!AlphaAtDistance(std::max(dx, dy), m_bWasHovered, alpha)) {
            // Posted, not sent, so the window is not destroyed while this method and OnTimer are
            // still running on it.
            PostMessage(WM_CLOSE);
            return FALSE;
        }
    }
    if (alpha == m_nTransparency)
        return FALSE;
    m_nTransparency = alpha;
    return TRUE;
}

void CDARARibbonFloaty::OnTimer(UINT_PTR nIDEvent)
{
    // The popup's own timers first (a floaty never animates, so its
    // animation timer's number is free for the fading).
    CDARARibbonPanelMenu::OnTimer(nIDEvent);
    if (nIDEvent != IdFadeTimer || !GetSafeHwnd())
        return;
    if (m_bContextMenuMode) {
        KillTimer(IdFadeTimer);
        return;
    }
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    if (panel && panel->GetDroppedDown()) {
        // Remembered for the ticks after the drop-down closes, when the pointer may still be far
        // outside the floaty.
        m_bWasDroppedDown = TRUE;
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (UpdateTransparency(cursor))
        ApplyTransparency();
}
