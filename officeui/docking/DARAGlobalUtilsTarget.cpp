// Where a dragged pane goes inside a group of docked panes.
#include "officeui/docking/DARAGlobalUtils.h"

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"

#include <algorithm>

SHORT(WINAPI* CDARAGlobalUtils::s_pfnGetKeyState)(int nVirtKey) = ::GetKeyState;

BOOL CDARAGlobalUtils::FindDockTarget(const CDARABarContainerManager* pManager, CPoint point,
                                      CDARADockingControlBar*& pTarget, DWORD& dwAlignment, BOOL& bTabArea,
                                      BOOL& bCaption) const
{
    pTarget = nullptr;
    bTabArea = bCaption = FALSE;
    if (!pManager)
        return FALSE;
    // The caption of a group frame showing one pane stands for that pane's
    // own caption, which it then does not show.
    if (pManager->IsOverAttachArea(point, pTarget)) {
        bCaption = TRUE;
        return TRUE;
    }
    const int sensitivity = CDARADockingControlBar::s_nDockSensitivity;
    pTarget = pManager->BarAtPoint(point, sensitivity, TRUE, bTabArea, bCaption);
    if (pTarget && (bTabArea || bCaption))
        return TRUE;
    if (pTarget) {
        // Inside a pane, only its edges take another pane beside it.
        if (!CheckAlignment(point, pTarget, sensitivity, nullptr, FALSE, dwAlignment, CBRS_ALIGN_ANY))
            pTarget = nullptr;
        return TRUE;
    }
    // Nothing exactly under the point: a bar near it still says whether
    // the point is on a tab row or a caption.
    pManager->BarAtPoint(point, sensitivity, FALSE, bTabArea, bCaption);
    return TRUE;
}

void CDARAGlobalUtils::GetDockingTarget(const CDARABarContainerManager* pManager, CWnd* pDraggedWnd, CPoint point,
                                        CRect& rect, BOOL& bAttach, CDARADockingControlBar*& pTarget) const
{
    bAttach = FALSE;
    pTarget = nullptr;
    rect.SetRectEmpty();
    if (!pManager || !pDraggedWnd || s_pfnGetKeyState(VK_CONTROL) < 0)
        return;
    DWORD side = CBRS_ALIGN_LEFT;
    BOOL tabArea = FALSE, caption = FALSE;
    CDARADockingControlBar* target = nullptr;
    if (!FindDockTarget(pManager, point, target, side, tabArea, caption) || !target)
        return;

    auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pDraggedWnd);
    CWnd* draggedWnd = mini ? mini->GetFirstControlBar() : pDraggedWnd;
    auto* dragged = DYNAMIC_DOWNCAST(CDARABaseControlBar, draggedWnd);
    if (!dragged)
        return;
    const DWORD enabled = dragged->GetEnabledAlignment();
    if (target->IsFloating() ? target->GetEnabledAlignment() != enabled
                             : (target->GetCurrentAlignment() & enabled) == 0)
        return;
    if (tabArea || caption) {
        bAttach = CanBeAttached(pDraggedWnd) && target->CanBeAttached() && target->GetEnabledAlignment() == enabled;
        if (bAttach)
            pTarget = target;
        return;
    }
    if ((target->IsFloating() && !CanFloatMulti(pDraggedWnd)) || !target->CanAcceptBar(dragged) ||
        target == dragged || (mini && target->GetParentMiniFrame(TRUE) == mini))
        return;
    if (!(side & enabled) && !s_bDockAnySide)
        return;
    CRect targetRect, draggedRect, strip, rest;
    target->GetWindowRect(&targetRect);
    pDraggedWnd->GetWindowRect(&draggedRect);
    const BOOL across = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const int extent = across ? std::min<int>(targetRect.Width() / 2, draggedRect.Width())
                              : std::min<int>(targetRect.Height() / 2, draggedRect.Height());
    CDARABarContainerManager::SplitForNewBar(targetRect, extent, side, rect, strip, rest);
    pTarget = target;
}
