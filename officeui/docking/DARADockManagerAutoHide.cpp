// The dock manager's side of auto-hide: the strips along the frame sides,
// attaching a pane's button to its side's strip, and placing an
// auto-hidden pane out over the frame or just behind the strip.
#include "officeui/docking/DARADockManager.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARABarThickness.h"
#include "officeui/docking/DARASlider.h"

// Strips that already stand are kept, so a later call with more sides adds just the missing ones.
// A failed creation ends the call with FALSE: strips made earlier in the loop stay registered, but
// m_dwEnabledSlideBars is left as it was.
BOOL CDARADockManager::EnableAutoHideBars(DWORD dwStyle)
{
    if (!m_pParentWnd)
        return FALSE;
    static const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    // The strips go after the dock bars: toolbars stay outermost.
    POSITION after = nullptr;
    // GetNext moves pos on, so the position is copied first; after ends up at the last dock bar,
    // or null when there is none.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (m_lstControlBars.GetNext(pos)->IsKindOf(RUNTIME_CLASS(CDARADockBar)))
            after = at;
    }
    for (DWORD side : sides) {
        if (!(dwStyle & side))
            continue;
        bool exists = false;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos && !exists;) {
            auto* strip = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_lstControlBars.GetNext(pos));
            exists = strip && strip->GetCurrentAlignment() == side;
        }
        if (exists)
            continue;
        auto* strip = new CDARAAutoHideDockBar;
        if (!strip->Create(side | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), m_pParentWnd)) {
            delete strip;
            return FALSE;
        }
        strip->SetDockSite(m_pParentWnd);
        // Moving after along keeps new strips in the order of sides: with all four asked for and
        // none present, the list gains top, bottom, left, right. Without a dock bar the first one
        // goes to the head and the others follow it.
        after = after ? m_lstControlBars.InsertAfter(after, strip) : m_lstControlBars.AddHead(strip);
    }
    m_dwEnabledSlideBars |= dwStyle & CBRS_ALIGN_ANY;
    return TRUE;
}

// The pane's current alignment picks the strip, so it must be set before the call, and
// EnableAutoHideBars must have made a strip for that side; otherwise the answer is null and
// nothing is changed.
CDARAAutoHideToolBar* CDARADockManager::AttachAutoHideBar(CDARADockingControlBar* pBar, CDARAAutoHideToolBar* pToolBar)
{
    if (!pBar || !m_pParentWnd)
        return nullptr;
    const DWORD side = pBar->GetCurrentAlignment();
    // FALSE asks for the search from the tail, as the strips are listed behind the dock bars.
    auto* strip = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, DockBarOfSide(side, FALSE));
    if (!strip)
        return nullptr;
    const bool made = pToolBar == nullptr;
    if (made) {
        // A class set from outside is used only when it derives from CDARAAutoHideToolBar, which
        // the static_cast below relies on.
        CRuntimeClass* rtc = s_pAutoHideToolbarRTC && s_pAutoHideToolbarRTC->IsDerivedFrom(
                                                          RUNTIME_CLASS(CDARAAutoHideToolBar))
                                 ? s_pAutoHideToolbarRTC
                                 : RUNTIME_CLASS(CDARAAutoHideToolBar);
        pToolBar = static_cast<CDARAAutoHideToolBar*>(rtc->CreateObject());
        if (!pToolBar)
            return nullptr;
        if (!pToolBar->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd, 1, 0)) {
            delete pToolBar;
            return nullptr;
        }
    }
    pToolBar->EnableDocking(CBRS_ALIGN_ANY);
    pToolBar->AddButtonFor(pBar, side);
    // A toolbar passed in is taken to be docked already and just gains the button.
    if (made) {
        if (!strip->IsWindowVisible())
            strip->ShowWindow(SW_SHOW);
        pToolBar->DockControlBar(strip, nullptr, DM_RECT);
    }
    // The layout runs before the pane is placed, because PlaceAutoHideBar measures against
    // m_rectOuterEdgeBounds.
    ArrangeDockedBars(nullptr);
    if (CDARASlider* slider = pBar->GetDefaultSlider()) {
        AddControlBar(slider, TRUE, TRUE, FALSE);
        PlaceAutoHideBar(slider, TRUE);
        // The slider is raised last so that it ends up above its pane. A pane without a default
        // slider skips this block but still has its button.
        pBar->BringWindowToTop();
        slider->BringWindowToTop();
    }
    return pToolBar;
}

// A null pBarToKeep slides back every shown pane that is the first of its slider.
void CDARADockManager::RetractAutoHideBars(CDARADockingControlBar* pBarToKeep, BOOL bImmediately)
{
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
        CDARADockingControlBar* pane = slider ? slider->FirstBar() : nullptr;
        // The pane's own style bit is tested, not IsWindowVisible, so a pane still counts as shown
        // while a parent window is hidden.
        if (pane && pane != pBarToKeep && pane->GetSafeHwnd() && (pane->GetStyle() & WS_VISIBLE))
            pane->Slide(FALSE, !bImmediately);
    }
}

void CDARADockManager::PlaceAutoHideBar(CDARASlider* pDefaultSlider, BOOL bVisible)
{
    CDARADockingControlBar* pane = pDefaultSlider ? pDefaultSlider->FirstBar() : nullptr;
    if (!pane || !m_pParentWnd || !pDefaultSlider->GetSafeHwnd() || !pane->GetSafeHwnd())
        return;
    const DWORD side = pDefaultSlider->GetCurrentAlignment() & CBRS_ALIGN_ANY;
    const BOOL horizontal = pDefaultSlider->IsHorizontal();
    if (bVisible) {
        // Out over the frame: the group as thick as it is, along the area
        // inside the strips; the slider places itself and its pane there.
        CRect rect;
        pDefaultSlider->GetWindowRect(&rect);
        // When no rectangle can be cut for the side, the slider and pane stay where they are.
        if (!CutToBarThickness(rect, side, pDefaultSlider->CalcFixedLayout(FALSE, horizontal)))
            return;
        CRect outer = m_rectOuterEdgeBounds;
        // m_rectOuterEdgeBounds is in the frame's client coordinates, while the slider's rectangle
        // here is in screen coordinates.
        m_pParentWnd->ClientToScreen(&outer);
        FitToEdge(outer, rect, side, horizontal, TRUE);
        HDWP now = nullptr;
        pDefaultSlider->PlaceWithBars(rect, now);
        return;
    }
    // Behind the strip: pane and slider keep their sizes, take the area's
    // extent along the side and move together until the slider's edge lies
    // on the area's edge.
    CWnd* parent = pDefaultSlider->GetParent();
    CRect bar, slider;
    pane->GetWindowRect(&bar);
    pDefaultSlider->GetWindowRect(&slider);
    if (parent) {
        parent->ScreenToClient(&bar);
        parent->ScreenToClient(&slider);
    }
    // This branch works in the client coordinates of the slider's parent and uses the area
    // unconverted, so that parent has to share the frame's client origin.
    const CRect outer = m_rectOuterEdgeBounds;
    if (horizontal) {
        bar.left = slider.left = outer.left;
        bar.right = slider.right = outer.right;
    } else {
        bar.top = slider.top = outer.top;
        bar.bottom = slider.bottom = outer.bottom;
    }
    const BOOL rtl = (m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    int dx = 0, dy = 0;
    // On the left, with the area starting at 20, the pane at 20 to 220 and the slider at 220 to
    // 224, dx is 20 - 220 = -200: the pane goes to -180 to 20 and the slider to 20 to 24. A
    // mirrored frame swaps the edges compared for left and right; top and bottom are unaffected.
    switch (side) {
    case CBRS_ALIGN_LEFT:
        dx = rtl ? outer.right - slider.right : outer.left - slider.left;
        break;
    case CBRS_ALIGN_RIGHT:
        dx = rtl ? outer.left - slider.left : outer.right - slider.right;
        break;
    case CBRS_ALIGN_TOP:
        dy = outer.top - slider.top;
        break;
    case CBRS_ALIGN_BOTTOM:
        dy = outer.bottom - slider.bottom;
        break;
    default:
        return;
    }
    bar.OffsetRect(dx, dy);
    slider.OffsetRect(dx, dy);
    pDefaultSlider->CWnd::SetWindowPos(nullptr, slider.left, slider.top, slider.Width(), slider.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
    pane->CWnd::SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The pane's record is brought up to date after the direct move through CWnd.
    pane->UpdatePositionRecord();
}

// Each corner is handled from one of its two strips: left for both left corners, top for top
// right, right for bottom right. A call for the bottom strip therefore sets nothing. Offsets are
// written only where edges meet exactly; elsewhere they keep their former value.
void CDARADockManager::UpdateCornerOffsets(CDARAAutoHideDockBar* pAutoHideDockBar)
{
    if (!pAutoHideDockBar || !pAutoHideDockBar->GetSafeHwnd())
        return;
    CRect a;
    pAutoHideDockBar->GetWindowRect(&a);
    const DWORD sideA = pAutoHideDockBar->GetCurrentAlignment();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_lstControlBars.GetNext(pos));
        if (!other || other == pAutoHideDockBar || !other->GetSafeHwnd())
            continue;
        CRect b;
        other->GetWindowRect(&b);
        // A strip without an area covers no corner.
        if (b.IsRectEmpty())
            continue;
        const DWORD sideB = other->GetCurrentAlignment();
        if (sideA == CBRS_ALIGN_LEFT && sideB == CBRS_ALIGN_TOP) {
            // The strip that spans the corner gets the offset. With the left strip 22 wide from y
            // 24 down and the top strip 24 high across the full width, b.bottom equals a.top, so
            // the top strip's buttons start 22 in.
            if (b.bottom == a.top)
                other->m_nCornerStart = a.Width();
            // Here the left strip runs the full height and the top one begins beside it, so the
            // left strip's buttons start below the top strip's height.
            if (a.right == b.left)
                pAutoHideDockBar->m_nCornerStart = b.Height();
        } else if (sideA == CBRS_ALIGN_TOP && sideB == CBRS_ALIGN_RIGHT) {
            // The right strip's start is its upper end, while the top strip meets this corner with
            // its end.
            if (a.right == b.left)
                other->m_nCornerStart = a.Height();
            if (a.bottom == b.top)
                pAutoHideDockBar->m_nCornerEnd = b.Width();
        } else if (sideA == CBRS_ALIGN_RIGHT && sideB == CBRS_ALIGN_BOTTOM) {
            // Both strips meet the bottom right corner with their ends, so only m_nCornerEnd is
            // set.
            if (a.bottom == b.top)
                other->m_nCornerEnd = a.Width();
            if (a.left == b.right)
                pAutoHideDockBar->m_nCornerEnd = b.Height();
        } else if (sideA == CBRS_ALIGN_LEFT && sideB == CBRS_ALIGN_BOTTOM) {
            // The bottom strip begins at this corner and the left one ends there.
            if (a.bottom == b.top)
                other->m_nCornerStart = a.Width();
            if (a.right == b.left)
                pAutoHideDockBar->m_nCornerEnd = b.Height();
        }
    }
}
