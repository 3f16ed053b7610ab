// Where a dragged pane goes inside a group of docked panes.
#include "officeui/docking/DARAGlobalUtils.h"

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"

#include <algorithm>

SHORT(WINAPI* CDARAGlobalUtils::s_pfnGetKeyState)(int nVirtKey) = ::GetKeyState;

CSize CDARAGlobalUtils::SizeWhenDocked(CWnd* pDraggedWnd)
{
    if (!pDraggedWnd || !pDraggedWnd->GetSafeHwnd())
        return CSize(0, 0);
    if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, pDraggedWnd)) {
        // What shows of the group docks, its panes as they are laid out.
        const CDARABarContainerManager& manager = group->GetContainerManager();
        CRect rect;
        if (const CDARABarContainer* root = manager.GetRoot())
            root->BoundingRect(rect);
        CSize minimum;
        manager.MinimumSize(minimum);
        return CSize(std::max<int>(rect.Width(), minimum.cx), std::max<int>(rect.Height(), minimum.cy));
    }
    CWnd* docked = pDraggedWnd;
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pDraggedWnd))
        if (CDARABaseControlBar* bar = mini->GetFirstControlBar())
            docked = bar;
    CRect window;
    docked->GetWindowRect(&window);
    CSize size = window.Size();
    if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, docked)) {
        CSize minimum;
        bar->GetMinSize(minimum);
        size.cx = std::max<int>(size.cx, minimum.cx);
        size.cy = std::max<int>(size.cy, minimum.cy);
    }
    return size;
}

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
    // A target in any mini frame, alone or in a group, floats.
    const BOOL targetFloats = target->GetParentMiniFrame(TRUE) != nullptr;
    if (targetFloats ? target->GetEnabledAlignment() != enabled
                             : (target->GetCurrentAlignment() & enabled) == 0)
        return;
    if (tabArea || caption) {
        bAttach = CanBeAttached(pDraggedWnd) && target->CanBeAttached() && target->GetEnabledAlignment() == enabled;
        if (bAttach)
            pTarget = target;
        return;
    }
    if ((targetFloats && !CanFloatMulti(pDraggedWnd)) || !target->CanAcceptBar(dragged) ||
        target == dragged || (mini && target->GetParentMiniFrame(TRUE) == mini))
        return;
    if (!(side & enabled) && !s_bDockAnySide)
        return;
    CRect targetRect, strip, rest;
    target->GetWindowRect(&targetRect);
    // The place docking beside the target gives: at most half of it.
    const CSize draggedSize = SizeWhenDocked(pDraggedWnd);
    const BOOL across = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const int extent = across ? std::min<int>(targetRect.Width() / 2, draggedSize.cx)
                              : std::min<int>(targetRect.Height() / 2, draggedSize.cy);
    CDARABarContainerManager::SplitForNewBar(targetRect, extent, side, rect, strip, rest);
    pTarget = target;
}
