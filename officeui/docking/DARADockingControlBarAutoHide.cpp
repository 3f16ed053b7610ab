// The docking pane's auto-hide mode: pinned away to a button on its side's
// strip, it slides out over the frame when the button is hovered and back
// when the mouse has left it (timers 1 and 2 step the slide, timer 3 checks
// the mouse).
#include "officeui/docking/DARADockingControlBar.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/controls/DARAInplaceToolTipCtrl.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"

#include <vector>

// Milliseconds between two mouse checks while the pane is out, so a pane the mouse has left stays
// for up to that long.
int CDARADockingControlBar::s_nTimeOutBeforeAutoHide = 700;
// SetTimer raises a shorter delay to its own minimum, so 1 asks for the quickest steps the system
// gives.
int CDARADockingControlBar::s_nSlideDefaultTimeOut = 1;
// Slide divides by this, so it must not be zero. A 300-pixel pane moves 25 pixels a step; one of
// 310 also gets 25 and needs a thirteenth step for the rest.
int CDARADockingControlBar::s_nSlideSteps = 12;
// With 2 the pane grows from its strip and shrinks back; the sliding code treats other values as
// moving the whole window.
int CDARADockingControlBar::s_ahSlideModeDefault = 1;
BOOL CDARADockingControlBar::s_bNoSlideAnimation = FALSE;

namespace {

// The ids must stay distinct and non-zero: OnTimer reads the direction of the slide from the id,
// and the members holding a running timer use 0 for none.
const UINT_PTR kSlideInTimer = 1;
const UINT_PTR kSlideOutTimer = 2;
const UINT_PTR kConditionTimer = 3;

// Tells which dimension a slide works on: the width for a pane on the left or right, the height
// for one at the top or bottom.
bool IsVerticalSide(DWORD side)
{
    return (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
}

// The side as the slide sees it: left and right change places in a
// right-to-left dock site.
DWORD SlideSide(DWORD side, const CWnd* site)
{
    // The style mirrors horizontal coordinates only, so top and bottom pass through unchanged.
    if (!(site->GetExStyle() & WS_EX_LAYOUTRTL))
        return side;
    if (side == CBRS_ALIGN_LEFT)
        return CBRS_ALIGN_RIGHT;
    if (side == CBRS_ALIGN_RIGHT)
        return CBRS_ALIGN_LEFT;
    return side;
}

}  // namespace

void CDARADockingControlBar::ToggleAutoHide()
{
    CDARASlider* slider = GetDefaultSlider();
    // The slider is required because its alignment names the side to pin to. On the way back
    // SetAutoHideMode does not read the alignment.
    if (CanAutoHide() && slider)
        SetAutoHideMode(!IsAutoHideMode(), slider->GetCurrentAlignment(), nullptr, TRUE);
}

void CDARADockingControlBar::PinOrUnpinSide()
{
    CFrameWnd* site = GetDockSite();
    if (!site)
        return;
    // One redraw for the whole side, not one a pane.
    site->SetRedraw(FALSE);
    if (IsAutoHideMode()) {
        // Every group of the pane's strip docks back.
        if (auto* dockBar = m_pAutoHideBar ? DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_pAutoHideBar->GetParentDockBar())
                                           : nullptr)
            dockBar->UnSetAutoHideMode(nullptr);
    } else if (CDARASlider* slider = GetDefaultSlider()) {
        // Every pane beside this one that may go, pinned without sliding.
        const DWORD side = slider->GetCurrentAlignment();
        // Window handles are kept instead of pointers because each pinning undocks a pane and
        // rearranges its neighbours. Each handle is looked up again just before use, and one that
        // no longer belongs to a docking pane is skipped.
        CObList panes;
        slider->CollectBars(panes);
        std::vector<HWND> handles;
        for (POSITION pos = panes.GetHeadPosition(); pos;)
            if (CWnd* pane = DYNAMIC_DOWNCAST(CWnd, panes.GetNext(pos)))
                handles.push_back(pane->GetSafeHwnd());
        for (HWND handle : handles) {
            auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, CWnd::FromHandlePermanent(handle));
            if (pane && !pane->IsAutoHideMode() && pane->CanAutoHide())
                pane->SetAutoHideMode(TRUE, side, nullptr, FALSE);
        }
    }
    // Turning redraw on again paints nothing by itself, so the layout is settled first and the
    // frame is then repainted with all its children.
    site->SetRedraw(TRUE);
    site->RecalcLayout();
    site->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Pinning records the docked place, undocks the pane, gives it a slider of its own, adds its
// button to a strip and slides it in. The result is the strip used, or null when pinning failed;
// if the mode already matches, or the pane is being unpinned, pCurrAutoHideBar comes straight
// back.
CDARAAutoHideToolBar* CDARADockingControlBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                              CDARAAutoHideToolBar* pCurrAutoHideBar, BOOL bUseTimer)
{
    if (bMode == IsAutoHideMode())
        return pCurrAutoHideBar;
    if (!bMode) {
        // The strip takes the toolbar's whole group out of auto-hide mode.
        auto* dockBar = m_pAutoHideBar ? DYNAMIC_DOWNCAST(CDARAAutoHideDockBar, m_pAutoHideBar->GetParentDockBar())
                                       : nullptr;
        if (dockBar)
            dockBar->UnSetAutoHideMode(m_pAutoHideBar);
        return pCurrAutoHideBar;
    }
    CFrameWnd* site = GetDockSite();
    CDARADockManager* manager = GetDockManager();
    if (!site || !manager)
        return nullptr;

    m_bPinState = TRUE;
    // Taken before undocking, while the window still has its docked size, and kept in the frame's
    // client coordinates. It later supplies the full length of a growing slide and the vacated
    // area to repaint.
    GetWindowRect(&m_rectRestored);
    site->ScreenToClient(&m_rectRestored);
    StoreRecentDockInfo();
    UndockControlBar(FALSE);

    CDARASlider* slider = CreateDefaultSlider(dwAlignment, site);
    if (!slider) {
        // The pin state is cleared before docking, so the pane is not docked while still marked as
        // pinned.
        m_bPinState = FALSE;
        DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
        return nullptr;
    }
    // The slider belongs to this pane for as long as it is pinned: OnSlide moves the two together,
    // and UnSetAutoHideMode destroys it.
    slider->m_bAutoHideMode = TRUE;
    slider->AddBar(this);
    m_hDefaultSlider = slider->GetSafeHwnd();
    SetCurrentAlignment(dwAlignment);
    slider->SetCurrentAlignment(dwAlignment);
    CDARAAutoHideToolBar* toolbar = manager->AttachAutoHideBar(this, pCurrAutoHideBar);
    if (!toolbar) {
        // No strip on that side: the pane goes back where it was.
        manager->RemoveControlBar(slider, FALSE, FALSE, TRUE, nullptr);
        // The pane forgets the slider before its window is destroyed, so the handle never names a
        // dead window.
        m_hDefaultSlider = nullptr;
        slider->DestroyWindow();
        m_bPinState = FALSE;
        DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
        return nullptr;
    }
    // The style bit is the pane's own and does not depend on whether its parents are visible, as
    // IsWindowVisible would.
    if (GetStyle() & WS_VISIBLE) {
        slider->RedrawWindow(nullptr, nullptr, 0x585);
        RedrawWindow(nullptr, nullptr, 0x585);
        // Where the pane was docked is painted afresh.
        CRect vacated = m_rectRestored;
        site->RedrawWindow(&vacated, nullptr, 0x181);
    } else {
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (bUseTimer) {
        m_nAutoHideConditionTimerID = SetTimer(kConditionTimer, static_cast<UINT>(s_nTimeOutBeforeAutoHide));
        Slide(FALSE, TRUE);
        // The pane is about to be hidden, so the keyboard focus is handed to the frame.
        site->SetFocus();
    } else {
        Slide(FALSE, FALSE);
    }
    // Nothing moves or is painted here: SWP_FRAMECHANGED only makes the window work out its
    // non-client area again for the pinned state.
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return toolbar;
}

// Undoes the pinning of one pane: stops its timers, takes its button off the strip, drops its
// slider and docks it again. FALSE means the pane could be neither joined to the group nor docked.
BOOL CDARADockingControlBar::UnSetAutoHideMode(CDARADockingControlBar* pFirstBarInGroup)
{
    // The timers stop first, so no slide step can run while the strip and slider are being taken
    // away.
    if (m_nSlideTimer)
        KillTimer(m_nSlideTimer);
    if (m_nAutoHideConditionTimerID)
        KillTimer(m_nAutoHideConditionTimerID);
    m_nSlideTimer = m_nAutoHideConditionTimerID = 0;
    m_bIsSliding = FALSE;
    m_bPinState = FALSE;
    // Read before the strip is let go below. It decides whether the pane becomes the active one
    // when it is shown again; a pane without a strip counts as active.
    const BOOL wasFirst = m_pAutoHideBar ? m_pAutoHideBar->m_bBarFlag1 : TRUE;
    if (m_pAutoHideBar)
        m_pAutoHideBar->RemoveButtonOf(this);
    m_pAutoHideBar = nullptr;
    m_pAutoHideButton = nullptr;
    if (CDARASlider* slider = GetDefaultSlider()) {
        m_hDefaultSlider = nullptr;
        if (CDARADockManager* manager = GetDockManager())
            manager->RemoveControlBar(slider, FALSE, FALSE, TRUE, nullptr);
        slider->DestroyWindow();
    }
    // A pane of a pinned group joins the group's first pane, which has
    // docked back already; any other goes back to the place it had.
    BOOL placed = FALSE;
    if (pFirstBarInGroup && pFirstBarInGroup != this && pFirstBarInGroup->GetSafeHwnd())
        placed = AttachToTabWnd(pFirstBarInGroup, DM_SHOW, wasFirst) != nullptr;
    // Docking is also the fallback for a pane that could not join the group's tabs.
    if (!placed && !DockControlBar(nullptr, nullptr, DM_DBL_CLICK))
        return FALSE;
    ShowControlBar(TRUE, FALSE, wasFirst);
    AdjustDockingLayout();
    return TRUE;
}

// With a timer this only prepares the slide and starts it; OnTimer carries it out through OnSlide.
// Without one the pane is hidden at once and bSlideOut is not read. FALSE is returned only for a
// pane that is not pinned.
BOOL CDARADockingControlBar::Slide(BOOL bSlideOut, BOOL bUseTimer)
{
    if (!IsAutoHideMode())
        return FALSE;
    // At most one of these timers may run. A slide asked for during another replaces it, and the
    // mouse is not checked while the pane moves.
    if (m_nSlideTimer)
        KillTimer(m_nSlideTimer);
    if (m_nAutoHideConditionTimerID)
        KillTimer(m_nAutoHideConditionTimerID);
    m_nSlideTimer = m_nAutoHideConditionTimerID = 0;
    CDARASlider* slider = GetDefaultSlider();
    CDARADockManager* manager = GetDockManager();
    const DWORD side = GetCurrentAlignment();
    // The pane's whole length: its window's, or its full rectangle's for a
    // pane that grows from the strip (its window shrinks to nothing).
    CRect window;
    GetWindowRect(&window);
    const int length = m_ahSlideMode == 2 ? (IsVerticalSide(side) ? m_rectRestored.Width() : m_rectRestored.Height())
                                          : (IsVerticalSide(side) ? window.Width() : window.Height());
    const BOOL noAnimation = s_bNoSlideAnimation || DARAGlobals().m_bNoAnimation;
    // A step as long as the pane finishes in one go, so with animation off the timer still runs
    // but its first tick completes the slide. The step is at least 1, since a step of 0 would
    // never arrive.
    if (!bUseTimer || noAnimation)
        m_nSlideDelta = std::max(1, length);
    if (!bUseTimer) {
        // Beside the strip, the pane goes behind it in one step. (Taken from
        // its docked place instead, the pane would part from its slider:
        // that place lies off the strip by the strip's own width.)
        if (manager && slider)
            manager->PlaceAutoHideBar(slider, FALSE);
        OnSlide(FALSE);
        ShowWindow(SW_HIDE);
        if (slider)
            slider->ShowWindow(SW_HIDE);
        return TRUE;
    }
    if (bSlideOut) {
        if (manager) {
            manager->RetractAutoHideBars(this, TRUE);
            if (slider)
                manager->PlaceAutoHideBar(slider, FALSE);
        }
        // Shown before the first step so that the movement can be seen, and without taking
        // activation from the window in use.
        ShowWindow(SW_SHOWNOACTIVATE);
        if (slider)
            slider->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The calls are ordered from bottom to top: the slider goes above the pane, and raising the
    // docked bars comes after both.
    BringWindowToTop();
    if (slider)
        slider->BringWindowToTop();
    // Moving out from behind the strip, the pane passes under the bars docked on it.
    if (m_ahSlideMode == 1 && manager)
        manager->RaiseBars(0, TRUE);
    m_nSlideTimer = SetTimer(bSlideOut ? kSlideOutTimer : kSlideInTimer, static_cast<UINT>(s_nSlideDefaultTimeOut));
    if (!noAnimation) {
        // Only a pane at rest is put at full size. One caught halfway out shrinks from the size it
        // has reached, without jumping to full size first.
        if (m_ahSlideMode == 2 && !bSlideOut && !m_bIsSliding) {
            // Growing panes shrink back from their full size, taken where
            // the pane stands beside its strip (its docked place may lie
            // elsewhere: the pane would jump there first).
            if (manager && slider)
                manager->PlaceAutoHideBar(slider, TRUE);
        }
        // Measured again because placing the pane may have changed its window.
        GetWindowRect(&window);
        const int current = IsVerticalSide(side) ? window.Width() : window.Height();
        const int restored = IsVerticalSide(side) ? m_rectRestored.Width() : m_rectRestored.Height();
        // A moving pane keeps its size, so its window gives the length; a growing one may have no
        // width yet, so the full rectangle does. For a length of 5 the division gives 0, and 1 is
        // used.
        m_nSlideDelta = std::max(1, (m_ahSlideMode == 1 ? current : restored) / s_nSlideSteps);
    }
    m_bIsSliding = TRUE;
    m_nSlideStep = 0;
    return TRUE;
}

// Makes one step of m_nSlideDelta pixels, which Slide must have set. Pane and slider are measured
// on the screen and moved in the frame's client coordinates, the same ones the outer rectangle is
// compared in.
void CDARADockingControlBar::OnSlide(BOOL bSlideOut)
{
    CDARASlider* slider = GetDefaultSlider();
    CFrameWnd* site = GetDockSite();
    CDARADockManager* manager = GetDockManager();
    if (!IsAutoHideMode() || !slider || !site || !manager)
        return;
    ++m_nSlideStep;
    CRect pane, bar;
    GetWindowRect(&pane);
    slider->GetWindowRect(&bar);
    site->ScreenToClient(&pane);
    site->ScreenToClient(&bar);
    const CRect outer = manager->GetOuterRect();
    const DWORD side = GetCurrentAlignment();
    const int length = IsVerticalSide(side) ? m_rectRestored.Width() : m_rectRestored.Height();
    const int sign = bSlideOut ? 1 : -1;
    if (m_ahSlideMode == 2) {
        // The inner edge moves; the slider follows it.
        const int current = IsVerticalSide(side) ? pane.Width() : pane.Height();
        // Holds the size between nothing and the full length. With a length of 300 and steps of
        // 25, 290 grows to 300, not 315, and 10 shrinks to 0, not -15.
        const int next = std::max(0, std::min(length, current + sign * m_nSlideDelta));
        switch (side) {
        case CBRS_ALIGN_LEFT:
            pane.right = pane.left + next;
            // The slider is set against the pane's new edge instead of being moved by the step, so
            // a shortened last step leaves no gap. With the pane's edge now at 120 and the slider
            // at 95, it moves by 25.
            bar.OffsetRect(pane.right - bar.left, 0);
            break;
        case CBRS_ALIGN_RIGHT:
            pane.left = pane.right - next;
            bar.OffsetRect(pane.left - bar.right, 0);
            break;
        case CBRS_ALIGN_TOP:
            pane.bottom = pane.top + next;
            bar.OffsetRect(0, pane.bottom - bar.top);
            break;
        default:
            pane.top = pane.bottom - next;
            bar.OffsetRect(0, pane.top - bar.bottom);
            break;
        }
    } else {
        int dx = 0, dy = 0;
        switch (SlideSide(side, site)) {
        case CBRS_ALIGN_LEFT:
            dx = sign * m_nSlideDelta;
            // Only the way out is cut short, so the pane stops exactly at the edge: from -10 with
            // a step of 25 it moves 10. On the way in it may overshoot, as it is out of view by
            // then.
            if (bSlideOut && pane.left + dx > outer.left)
                dx = outer.left - pane.left;
            break;
        case CBRS_ALIGN_RIGHT:
            // On the right, coming out means moving towards smaller coordinates, so the sign is
            // turned round; the bottom does the same vertically.
            dx = -sign * m_nSlideDelta;
            if (bSlideOut && pane.right + dx < outer.right)
                dx = outer.right - pane.right;
            break;
        case CBRS_ALIGN_TOP:
            dy = sign * m_nSlideDelta;
            if (bSlideOut && pane.top + dy > outer.top)
                dy = outer.top - pane.top;
            break;
        default:
            dy = -sign * m_nSlideDelta;
            if (bSlideOut && pane.bottom + dy < outer.bottom)
                dy = outer.bottom - pane.bottom;
            break;
        }
        pane.OffsetRect(dx, dy);
        bar.OffsetRect(dx, dy);
    }
    // The CWnd versions are named so that a SetWindowPos of the pane's or slider's own class does
    // not run for each step. The stacking order Slide arranged is kept.
    CWnd::SetWindowPos(nullptr, pane.left, pane.top, pane.Width(), pane.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    slider->CWnd::SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tells OnTimer when to stop, measuring the pane just as OnSlide does. When no slide is possible
// the answer is TRUE, so the timer ends instead of ticking on without effect.
BOOL CDARADockingControlBar::IsSlideFinished(BOOL bSlideOut) const
{
    CFrameWnd* site = GetDockSite();
    CDARADockManager* manager = GetDockManager();
    if (!IsAutoHideMode() || !site || !manager)
        return TRUE;
    CRect pane;
    GetWindowRect(&pane);
    site->ScreenToClient(&pane);
    const DWORD side = GetCurrentAlignment();
    if (m_ahSlideMode == 2) {
        const int length = IsVerticalSide(side) ? m_rectRestored.Width() : m_rectRestored.Height();
        const int current = IsVerticalSide(side) ? pane.Width() : pane.Height();
        return bSlideOut ? current >= length : current < 1;
    }
    const CRect outer = manager->GetOuterRect();
    switch (SlideSide(side, site)) {
    case CBRS_ALIGN_LEFT:
        // Going in, the pane is done once its inner edge has reached or passed the border: from
        // 10, a step of 25 leaves it at -15, which counts against a border at 0.
        return bSlideOut ? pane.left >= outer.left : pane.right <= outer.left;
    case CBRS_ALIGN_RIGHT:
        return bSlideOut ? pane.right <= outer.right : pane.left >= outer.right;
    case CBRS_ALIGN_TOP:
        return bSlideOut ? pane.top >= outer.top : pane.bottom <= outer.top;
    default:
        return bSlideOut ? pane.bottom <= outer.bottom : pane.top >= outer.bottom;
    }
}

// Starts the slide back once nothing holds the pane out. TRUE means the slide was started, which
// tells OnTimer to end the checks.
BOOL CDARADockingControlBar::CheckAutoHideCondition()
{
    if (m_bActive || m_bKeepVisible || !IsAutoHideMode() || CDARAFrameImpl::GetActivePopupMenu())
        return FALSE;
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && m_pToolTip->IsWindowVisible())
        return FALSE;
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CDARASlider* slider = GetDefaultSlider();
    // Walks up from the window under the mouse, so the pane's child controls count as the pane.
    // GetParent returns the owner of an owned popup, so popups belonging to the pane count too.
    for (HWND hwnd = ::WindowFromPoint(cursor); hwnd; hwnd = ::GetParent(hwnd)) {
        if (hwnd == GetSafeHwnd() || (slider && hwnd == slider->GetSafeHwnd()))
            return FALSE;
        // A library tooltip showing a cut-off text of the pane keeps it out.
        if (dynamic_cast<CDARAInplaceToolTipCtrl*>(CWnd::FromHandlePermanent(hwnd)))
            return FALSE;
    }
    // The area is tested as well as the windows, because another window may lie over the pane at
    // the mouse position.
    CRect area, bar;
    GetWindowRect(&area);
    if (slider) {
        slider->GetWindowRect(&bar);
        area.UnionRect(&area, &bar);
    }
    if (area.PtInRect(cursor))
        return FALSE;
    // On its own button the pane stays out; another button of the strip
    // brings its own pane instead.
    if (m_pAutoHideBar && m_pAutoHideBar->GetSafeHwnd() && m_pAutoHideButton) {
        // A copy is converted to screen coordinates; the button's own rectangle stays relative to
        // the strip.
        CRect button = m_pAutoHideButton->m_rect;
        m_pAutoHideBar->ClientToScreen(&button);
        if (button.PtInRect(cursor))
            return FALSE;
    }
    Slide(FALSE, TRUE);
    return TRUE;
}

void CDARADockingControlBar::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kSlideInTimer:
    case kSlideOutTimer: {
        const BOOL out = nIDEvent == kSlideOutTimer;
        m_bIsHiding = !out;
        OnSlide(out);
        // The timer is left running, so the next tick makes the next step.
        if (!IsSlideFinished(out))
            return;
        KillTimer(nIDEvent);
        m_bIsSliding = FALSE;
        m_nSlideTimer = 0;
        m_nSlideStep = 0;
        CDARASlider* slider = GetDefaultSlider();
        if (out) {
            RedrawWindow(nullptr, nullptr, 0x585);
            if (slider)
                slider->Invalidate();
            // The mouse is checked only once the pane is fully out, so it stays at least one whole
            // interval.
            m_nAutoHideConditionTimerID = SetTimer(kConditionTimer, static_cast<UINT>(s_nTimeOutBeforeAutoHide));
        } else {
            // Hidden only after the last step, since hiding earlier would cut the movement short.
            ShowWindow(SW_HIDE);
            if (slider)
                slider->ShowWindow(SW_HIDE);
        }
        return;
    }
    case kConditionTimer:
        // The timer repeats until the pane is sent back; a refused check is simply tried again at
        // the next interval.
        if (CheckAutoHideCondition()) {
            KillTimer(kConditionTimer);
            if (m_nAutoHideConditionTimerID == kConditionTimer)
                m_nAutoHideConditionTimerID = 0;
        }
        return;
    default:
        CDARAControlBar::OnTimer(nIDEvent);
    }
}
