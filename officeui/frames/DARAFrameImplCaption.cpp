// CDARAFrameImpl: the frame's caption and non-client area when the look
// draws the caption or a ribbon bar takes its place (style, region, sizes,
// painting, hit testing and activation).
#include "officeui/controls/DARADialogLook.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"

BOOL CDARAFrameImpl::IsRibbonInCaption(BOOL bOrFullScreen) const
{
    CDARARibbonBar* ribbon = GetRibbonBar();
    if (!ribbon || !ribbon->GetSafeHwnd() || !m_pFrame || !ribbon->IsReplaceFrameCaption())
        return FALSE;
    return ribbon->IsWindowVisible() || !m_pFrame->IsWindowVisible() ||
           (bOrFullScreen && m_FullScreenMgr.IsFullScreen());
}

BOOL CDARAFrameImpl::IsOwnerDrawCaption() const
{
    return m_pCaptionLook && m_pCaptionLook->IsOwnerDrawCaption() && !m_bIsOleInPlaceActive;
}

void CDARAFrameImpl::UpdateFrameRegion()
{
    if (!m_pCaptionLook)
        return;
    BOOL drawn = IsOwnerDrawCaption();
    if (IsRibbonInCaption()) {
        GetRibbonBar()->ForceRecalcLayout();
        // On the glass frame the system keeps drawing the frame.
        if (DARAGlobals().IsDwmCompositionEnabled())
            return;
        drawn = TRUE;
    }
    m_pCaptionLook->ApplyCaptionStyle(drawn);
}

void CDARAFrameImpl::OnWindowPosChanged(const WINDOWPOS* lpwndpos)
{
    if (!lpwndpos || !m_pFrame || !m_pCaptionLook || m_bInStyleChange || m_pCaptionLook->m_bWindowPosChanging ||
        m_bIsOleInPlaceActive)
        return;
    const BOOL sized = !(lpwndpos->flags & SWP_NOSIZE);
    CDARARibbonBar* ribbon = GetRibbonBar();
    const BOOL ribbonWindow = ribbon && ribbon->GetSafeHwnd();
    // The ribbon folds its body away in a small frame; a minimised frame's
    // icon size says nothing about the room the user will get back.
    if (sized && ribbonWindow && !m_pFrame->IsIconic())
        ribbon->CheckFrameSize(lpwndpos->cx, lpwndpos->cy);
    if (!sized && !(lpwndpos->flags & SWP_FRAMECHANGED))
        return;
    if (!ribbonWindow && !IsOwnerDrawCaption())
        return;
    CRect window;
    m_pFrame->GetWindowRect(&window);
    const CSize size = sized ? CSize(lpwndpos->cx, lpwndpos->cy) : window.Size();
    m_bInStyleChange = TRUE;
    // The region is all that changes: the bars keep their places meanwhile.
    const BOOL suspended = CDARADockManager::s_bLayoutSuspended;
    if (m_pDockManager)
        CDARADockManager::s_bLayoutSuspended = TRUE;
    m_pCaptionLook->m_bIsWindowRgn = CDARAVisualManager::GetInstance()->OnSetWindowRegion(m_pFrame, size);
    if (m_pDockManager)
        CDARADockManager::s_bLayoutSuspended = suspended;
    m_bInStyleChange = FALSE;
}

void CDARAFrameImpl::OnFrameSize()
{
    if (!m_pFrame || !m_pFrame->GetSafeHwnd() || !m_pCaptionLook)
        return;
    if (GetRibbonBar() || IsOwnerDrawCaption()) {
        CRect window;
        m_pFrame->GetWindowRect(&window);
        const WINDOWPOS pos = {m_pFrame->GetSafeHwnd(), nullptr, window.left, window.top,
                               window.Width(), window.Height(), SWP_FRAMECHANGED};
        OnWindowPosChanged(&pos);
    }
    if (IsOwnerDrawCaption())
        m_pCaptionLook->UpdateCaptionButtons();
}

BOOL CDARAFrameImpl::OnNcPaint()
{
    if (!m_pFrame || !m_pCaptionLook)
        return FALSE;
    const BOOL ribbonCounts = IsRibbonInCaption(TRUE) && !DARAGlobals().IsDwmCompositionEnabled();
    if (DARAGlobals().m_bSuspendNcPaint)
        return FALSE;
    if (!IsOwnerDrawCaption() && !ribbonCounts)
        return FALSE;
    return CDARAVisualManager::GetInstance()->OnNcPaint(m_pFrame, m_pCaptionLook->GetCaptionButtons(),
                                                        m_pCaptionLook->m_rectRedraw);
}

BOOL CDARAFrameImpl::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* lpncsp)
{
    if (!lpncsp || !m_pFrame || !m_pCaptionLook)
        return FALSE;
    RECT& proposed = lpncsp->rgrc[0];
    const BOOL ribbonInCaption = IsRibbonInCaption(TRUE);
    if (ribbonInCaption && DARAGlobals().IsDwmCompositionEnabled()) {
        // The ribbon's caption strip lies on the glass above the client.
        proposed.bottom -= ::GetSystemMetrics(SM_CYFRAME);
        proposed.left += ::GetSystemMetrics(SM_CYFRAME);
        proposed.right -= ::GetSystemMetrics(SM_CXFRAME);
        return TRUE;
    }
    const BOOL lookCaption = IsOwnerDrawCaption();
    const BOOL maximized = (m_pFrame->GetStyle() & WS_MAXIMIZE) != 0;
    CDARARibbonStatusBar* statusBar = m_pRibbonStatusBar;
    if (statusBar && statusBar->GetSafeHwnd() && (statusBar->IsWindowVisible() || !m_pFrame->IsWindowVisible())) {
        // Under a caption the look draws, the status bar reaches over the
        // frame's bottom border.
        const BOOL extend = lookCaption && !maximized;
        const BOOL changed = statusBar->m_bBottomFrame != extend;
        statusBar->m_bBottomFrame = extend;
        if (extend)
            proposed.bottom += ::GetSystemMetrics(SM_CYFRAME);
        if (changed)
            statusBar->UpdatePositionRecord();
    }
    if (!ribbonInCaption && lookCaption)
        proposed.top += ::GetSystemMetrics(SM_CYCAPTION);
    if (!maximized)
        return FALSE;
    return ribbonInCaption || lookCaption;
}

UINT CDARAFrameImpl::OnNcHitTest(CPoint ptScreen) const
{
    if (!m_pFrame || !m_pCaptionLook)
        return 0;
    // A ribbon drawn on the glass frame leaves the frame's own buttons to
    // the system.
    CDARARibbonBar* ribbon = GetShownRibbonBar();
    CDARAGlobals& globals = DARAGlobals();
    if (ribbon && ribbon->IsReplaceFrameCaption() &&
        ribbon->m_bIsTransparentCaption && globals.IsDwmCompositionEnabled() && globals.m_pfnDwmDefWindowProc)
        return static_cast<UINT>(globals.DwmDefaultWindowProc(m_pFrame->GetSafeHwnd(), WM_NCHITTEST, 0,
                                                              MAKELPARAM(ptScreen.x, ptScreen.y)));
    if (!IsOwnerDrawCaption())
        return 0;
    return m_pCaptionLook->HitTest(ptScreen);
}

BOOL CDARAFrameImpl::OnNcActivate(BOOL bActive)
{
    if (!m_pFrame || m_bIsOleInPlaceActive)
        return FALSE;
    // Key tips left showing would stay over the window that takes over.
    CDARARibbonBar* ribbon = GetShownRibbonBar();
    if (!bActive && ribbon)
        ribbon->DeactivateKeyboardFocus(FALSE);
    if (!m_pFrame->IsWindowVisible())
        return FALSE;
    const BOOL lookCaption = m_pCaptionLook && m_pCaptionLook->IsOwnerDrawCaption();
    const BOOL ribbonCaption = IsRibbonInCaption();
    const BOOL handled = CDARAVisualManager::GetInstance()->OnNcActivate(m_pFrame, bActive);
    // The ribbon draws the caption's active or inactive state itself.
    const BOOL ribbonRedrawn = handled && ribbonCaption;
    if (ribbonRedrawn) {
        ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        m_pFrame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    if (m_pRibbonStatusBar && m_pRibbonStatusBar->GetSafeHwnd())
        m_pRibbonStatusBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (!ribbonRedrawn && lookCaption) {
        const CRect none(0, 0, 0, 0);
        m_pFrame->RedrawWindow(&none, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
    return handled && !DARAGlobals().IsDwmCompositionEnabled();
}
