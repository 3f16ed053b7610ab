// The dock manager's side of auto-hide: the strips along the frame sides,
// attaching a pane's button to its side's strip, and placing an
// auto-hidden pane out over the frame or just behind the strip.
#include "officeui/docking/DARADockManager.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARASlider.h"

BOOL CDARADockManager::EnableAutoHideBars(DWORD dwStyle)
{
    if (!m_pParentWnd)
        return FALSE;
    static const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    // The strips go after the dock bars: toolbars stay outermost.
    POSITION after = nullptr;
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
        after = after ? m_lstControlBars.InsertAfter(after, strip) : m_lstControlBars.AddHead(strip);
    }
    m_dwEnabledSlideBars |= dwStyle & CBRS_ALIGN_ANY;
    return TRUE;
}

CDARAAutoHideToolBar* CDARADockManager::AttachAutoHideBar(CDARADockingControlBar* pBar, CDARAAutoHideToolBar* pToolBar)
{
    if (!pBar || !m_pParentWnd)
        return nullptr;
    const DWORD side = pBar->GetCurrentAlignment();
    auto* strip = DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, DockBarOfSide(side, FALSE));
    if (!strip)
        return nullptr;
    const bool made = pToolBar == nullptr;
    if (made) {
        pToolBar = new CDARAAutoHideToolBar;
        if (!pToolBar->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd, 1, 0)) {
            delete pToolBar;
            return nullptr;
        }
        pToolBar->EnableDocking(CBRS_ALIGN_ANY);
    }
    pToolBar->AddButtonFor(pBar, side);
    if (made) {
        if (!strip->IsWindowVisible())
            strip->ShowWindow(SW_SHOW);
        pToolBar->DockControlBar(strip, nullptr, DM_RECT);
    }
    ArrangeDockedBars(nullptr);
    if (CDARASlider* slider = pBar->GetDefaultSlider()) {
        AddControlBar(slider, TRUE, TRUE, FALSE);
        PlaceAutoHideBar(slider, TRUE);
        pBar->BringWindowToTop();
        slider->BringWindowToTop();
    }
    return pToolBar;
}

void CDARADockManager::RetractAutoHideBars(CDARADockingControlBar* pBarToKeep, BOOL bImmediately)
{
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
        CDARADockingControlBar* pane = slider ? slider->FirstBar() : nullptr;
        if (pane && pane != pBarToKeep && pane->GetSafeHwnd() && (pane->GetStyle() & WS_VISIBLE))
            pane->Slide(FALSE, !bImmediately);
    }
}

void CDARADockManager::PlaceAutoHideBar(CDARASlider* pDefaultSlider, BOOL bVisible)
{
    CDARADockingControlBar* pane = pDefaultSlider ? pDefaultSlider->FirstBar() : nullptr;
    if (!pane || !m_pParentWnd)
        return;
    const CRect outer = m_rectOuterEdgeBounds;
    const CRect restored = pane->m_rectRestored;
    const int t = pDefaultSlider->m_nThickness;
    const int w = restored.Width(), h = restored.Height();
    CRect paneRect, sliderRect;
    switch (pDefaultSlider->GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        paneRect.SetRect(outer.left, outer.top, outer.left + w, outer.bottom);
        sliderRect.SetRect(paneRect.right, outer.top, paneRect.right + t, outer.bottom);
        if (!bVisible) {
            paneRect.OffsetRect(-w, 0);
            sliderRect.OffsetRect(-w, 0);
        }
        break;
    case CBRS_ALIGN_RIGHT:
        paneRect.SetRect(outer.right - w, outer.top, outer.right, outer.bottom);
        sliderRect.SetRect(paneRect.left - t, outer.top, paneRect.left, outer.bottom);
        if (!bVisible) {
            paneRect.OffsetRect(w, 0);
            sliderRect.OffsetRect(w, 0);
        }
        break;
    case CBRS_ALIGN_TOP:
        paneRect.SetRect(outer.left, outer.top, outer.right, outer.top + h);
        sliderRect.SetRect(outer.left, paneRect.bottom, outer.right, paneRect.bottom + t);
        if (!bVisible) {
            paneRect.OffsetRect(0, -h);
            sliderRect.OffsetRect(0, -h);
        }
        break;
    case CBRS_ALIGN_BOTTOM:
        paneRect.SetRect(outer.left, outer.bottom - h, outer.right, outer.bottom);
        sliderRect.SetRect(outer.left, paneRect.top - t, outer.right, paneRect.top);
        if (!bVisible) {
            paneRect.OffsetRect(0, h);
            sliderRect.OffsetRect(0, h);
        }
        break;
    default:
        return;
    }
    if (!bVisible && pane->GetAutoHideSlideMode() == 2) {
        // A growing pane starts from nothing at the strip's edge.
        switch (pDefaultSlider->GetCurrentAlignment()) {
        case CBRS_ALIGN_LEFT:
            paneRect.SetRect(outer.left, outer.top, outer.left, outer.bottom);
            sliderRect.SetRect(outer.left, outer.top, outer.left + t, outer.bottom);
            break;
        case CBRS_ALIGN_RIGHT:
            paneRect.SetRect(outer.right, outer.top, outer.right, outer.bottom);
            sliderRect.SetRect(outer.right - t, outer.top, outer.right, outer.bottom);
            break;
        case CBRS_ALIGN_TOP:
            paneRect.SetRect(outer.left, outer.top, outer.right, outer.top);
            sliderRect.SetRect(outer.left, outer.top, outer.right, outer.top + t);
            break;
        default:
            paneRect.SetRect(outer.left, outer.bottom, outer.right, outer.bottom);
            sliderRect.SetRect(outer.left, outer.bottom - t, outer.right, outer.bottom);
            break;
        }
    }
    pDefaultSlider->CWnd::SetWindowPos(nullptr, sliderRect.left, sliderRect.top, sliderRect.Width(),
                                       sliderRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    pane->CWnd::SetWindowPos(nullptr, paneRect.left, paneRect.top, paneRect.Width(), paneRect.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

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
        if (b.IsRectEmpty())
            continue;
        const DWORD sideB = other->GetCurrentAlignment();
        if (sideA == CBRS_ALIGN_LEFT && sideB == CBRS_ALIGN_TOP) {
            if (b.bottom == a.top)
                other->m_nCornerStart = a.Width();
            if (a.right == b.left)
                pAutoHideDockBar->m_nCornerStart = b.Height();
        } else if (sideA == CBRS_ALIGN_TOP && sideB == CBRS_ALIGN_RIGHT) {
            if (a.right == b.left)
                other->m_nCornerStart = a.Height();
            if (a.bottom == b.top)
                pAutoHideDockBar->m_nCornerEnd = b.Width();
        } else if (sideA == CBRS_ALIGN_RIGHT && sideB == CBRS_ALIGN_BOTTOM) {
            if (a.bottom == b.top)
                other->m_nCornerEnd = a.Width();
            if (a.left == b.right)
                pAutoHideDockBar->m_nCornerEnd = b.Height();
        } else if (sideA == CBRS_ALIGN_LEFT && sideB == CBRS_ALIGN_BOTTOM) {
            if (a.bottom == b.top)
                other->m_nCornerStart = a.Width();
            if (a.right == b.left)
                pAutoHideDockBar->m_nCornerEnd = b.Height();
        }
    }
}
