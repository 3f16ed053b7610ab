// A mini frame moved with smart-docking markers: where the markers come
// up, when they step aside for a tab, what the hint shows, and when the
// frame follows the cursor.
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASmartDocking.h"

#include <algorithm>

BOOL CDARAMiniFrameWnd::AllowsMultiFloating(const CDARADockingControlBar* pPane)
{
    // A tab of a group frame floats in groups whatever its own style.
    return pPane && ((pPane->GetBarStyle() & CBRS_FLOAT_MULTI) ||
                     (pPane->GetParentTabbedBar() && pPane->IsInFloatingMultiPaneFrameWnd()));
}

CDARADockingControlBar* CDARAMiniFrameWnd::FloatingCaptionTabTarget(CDARADockManager* pManager,
                                                                    CDARADockingControlBar* pPane, CPoint cursor)
{
    CDARAMiniFrameWnd* other = pManager->MiniFrameAtPoint(cursor, this);
    auto* bar = other ? DYNAMIC_DOWNCAST(CDARADockingControlBar, other->GetFirstVisibleBar()) : nullptr;
    if (!bar || !bar->CanBeAttached() || !pPane->CanBeAttached() || !bar->CanAcceptMiniFrame(this) ||
        !AllowsMultiFloating(pPane) || bar->GetEnabledAlignment() != pPane->GetEnabledAlignment())
        return nullptr;
    CRect caption, window;
    other->GetCaptionRect(caption);
    other->GetWindowRect(&window);
    caption.OffsetRect(window.TopLeft());
    return caption.PtInRect(cursor) ? bar : nullptr;
}

BOOL CDARAMiniFrameWnd::OverCaptionOrTabRow(const CDARADockingControlBar* pBar, CPoint cursor)
{
    CRect window;
    pBar->GetWindowRect(&window);
    if (window.PtInRect(cursor) && cursor.y < window.top + pBar->GetCaptionHeight())
        return TRUE;
    CRect top, bottom;
    pBar->GetResizeRects(top, bottom);
    return top.PtInRect(cursor) || bottom.PtInRect(cursor);
}

void CDARAMiniFrameWnd::TrackSmartDocking(CPoint cursor)
{
    CDARADockManager* manager = GetDockManager();
    CDARASmartDockingManager* sd = manager ? manager->GetSmartDockingManager() : nullptr;
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, GetFirstControlBar());
    if (sd && pane && pane->GetEnabledAlignment()) {
        if (!sd->IsStarted()) {
            sd->SetDockArea(manager->GetOuterRect());
            sd->Start(this);
        }
        m_nDockAction = 0;
        m_pDockTarget = nullptr;
        if (::GetKeyState(VK_CONTROL) < 0) {
            sd->Show(FALSE);
            m_dragFrameImpl.RemoveTabPlaceholder();
        } else if (TrackSmartMarkers(manager, sd, pane, cursor)) {
            // Over a marker, or with a tab shown, the frame stays where it
            // is while the hint shows the place; it catches up with the
            // cursor once it leaves.
            return;
        }
    }
    // The frame follows the cursor unless the dock manager docks it right
    // here (a toolbar reaching a dock bar) or keeps it on the work area.
    const CPoint delta = cursor - m_ptLast;
    m_ptLast = cursor;
    if (!OnMoveMiniFrame())
        return;
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(delta);
    CWnd::SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The drag frame follows the frame: a preview starts from here.
    m_dragFrameImpl.m_ptHot = cursor;
    GetWindowRect(&m_dragFrameImpl.m_rectDrag);
}

BOOL CDARAMiniFrameWnd::TrackSmartMarkers(CDARADockManager* manager, CDARASmartDockingManager* sd,
                                          CDARADockingControlBar* pane, CPoint cursor)
{
    const DWORD enabled = pane->GetEnabledAlignment();
    const BOOL multi = AllowsMultiFloating(pane);
    CDARADockingControlBar* tabTarget = FloatingCaptionTabTarget(manager, pane, cursor);
    // The pane under the cursor, this frame's own left aside; a group
    // frame's pane answers anywhere inside it while the markers are up.
    auto* target = tabTarget ? nullptr
                             : DYNAMIC_DOWNCAST(CDARADockingControlBar,
                                                manager->BarFromPoint(cursor, CDARADockManager::s_nDockSensitivity,
                                                                      true, RUNTIME_CLASS(CDARADockingControlBar),
                                                                      TRUE, pane));
    const BOOL sameSides = target && enabled == target->GetEnabledAlignment();
    const BOOL attachable = target && pane->CanBeAttached() && target->CanBeAttached() && sameSides;
    if (!tabTarget && attachable && (!target->IsFloating() || multi) && !target->IsAutoHideMode() &&
        OverCaptionOrTabRow(target, cursor))
        tabTarget = target;
    CRect inner = manager->GetInnerRect();
    if (CWnd* site = manager->GetDockSite())
        site->ClientToScreen(&inner);
    if (tabTarget) {
        // Over a pane's caption or tab row, or another floating frame's
        // caption, the markers step aside: a drop there joins it as a tab.
        sd->Show(FALSE);
        m_nDockAction = 2;
        m_pDockTarget = tabTarget;
        target = tabTarget;
    } else {
        sd->Show(TRUE);
        const BOOL accepts = target && !target->IsAutoHideMode() && target->CanAcceptBar(pane) &&
                             (!target->IsInFloatingMultiPaneFrameWnd() || multi);
        // Docked along one of the sides this pane may take, or floating in
        // a group frame that this one may join.
        const BOOL docked = target && target->GetDefaultSlider() && (target->GetCurrentAlignment() & enabled);
        const BOOL grouped = target && target->IsInFloatingMultiPaneFrameWnd() && sameSides;
        const DWORD arms = CDARAGlobalUtils::s_bDockAnySide ? static_cast<DWORD>(CBRS_ALIGN_ANY) : enabled;
        if (accepts && (docked || grouped)) {
            CRect rect;
            target->GetWindowRect(&rect);
            // Its centre joins the pane as a tab where both may be tabs.
            sd->PlaceDiamond(rect, attachable, arms);
            sd->ShowDiamond(TRUE, CBRS_ALIGN_ANY);
        } else if (inner.PtInRect(cursor)) {
            // Over the view the arms dock the pane at the view's sides; the
            // centre makes it a tabbed document where the frame offers that.
            target = nullptr;
            sd->PlaceDiamond(inner, OffersTabbedDocument(pane), enabled);
            sd->ShowDiamond(TRUE, enabled);
        } else {
            target = nullptr;
            const int hovered = sd->GetHighlightedMarker();
            if (hovered < sdLEFT || hovered > sdBOTTOM)
                sd->ShowDiamond(FALSE, enabled);
        }
        sd->TrackPoint(cursor);
    }
    // A pane the frame would join as a tab, on its caption or the centre
    // marker, shows the tab: a placeholder tab in a tab group's row, else
    // the tab-shaped hint.
    const int marker = sd->GetHighlightedMarker();
    const BOOL joins = tabTarget || (target && attachable && marker == sdCMIDDLE);
    if (joins)
        m_dragFrameImpl.TargetForTab(target);
    else if (m_dragFrameImpl.ShowsTab())
        m_dragFrameImpl.RemoveTabPlaceholder();
    if (marker == sdCMIDDLE) {
        // The centre gives the whole pane (a tab of it) or the whole view;
        // a tab-shaped hint is left as it is.
        if (!m_dragFrameImpl.m_bOutDockFrame) {
            CRect preview = inner;
            if (target)
                target->GetWindowRect(&preview);
            sd->PreviewRect(preview);
        }
    } else if (marker != sdNONE) {
        // Over an arm or a frame edge's marker the drag frame shows the
        // place the drop gives; the frame stays where it is, and so does
        // what the drag frame keeps of its last move.
        const CPoint hot = m_dragFrameImpl.m_ptHot;
        const CRect rect = m_dragFrameImpl.m_rectDrag;
        m_dragFrameImpl.MoveDragFrame(FALSE);
        m_dragFrameImpl.m_ptHot = hot;
        m_dragFrameImpl.m_rectDrag = rect;
    } else if (!m_dragFrameImpl.m_bOutDockFrame) {
        sd->HidePreview();
    }
    return sd->GetHighlightedMarker() != sdNONE || m_dragFrameImpl.ShowsTab();
}
