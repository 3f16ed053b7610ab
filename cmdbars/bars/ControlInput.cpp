// How controls answer the user: selection, clicks, the press of a button and
// the opening of popups.
#include "cmdbars/bars/Control.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/Shadow.h"
#include "cmdbars/common/MouseTracker.h"

#include "classlib/MouseParams.h"

void CTKPControl::RedrawParent()
{
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->Invalidate(FALSE);
}

BOOL CTKPControl::IsCustomizeMode() const
{
    return m_pParent && m_pParent->IsCustomizeMode();
}

// Clearing the mark also lifts the hiding that came with it. Setting the mark hides nothing by
// itself.
void CTKPControl::SetRarelyUsed(int value)
{
    m_bRarelyUsed = value;
    if (!value)
        HideFlags &= ~static_cast<DWORD>(TKPHIDE_MRU);
}

// State 0 is unselected, 1 selected by the mouse and 2 by the keyboard. FALSE means the state did
// not change, and the popup override stops on it, so selecting the same control again does not
// reopen its popup.
BOOL CTKPControl::OnSetSelected(int state)
{
    if (state == m_nSelected)
        return FALSE;
    CTKPCommandBar* bar = m_pParent;
    // The keyboard moving on closes another control's popup.
    if (state == 2 && bar && bar->GetPopuped() != -1 && bar->GetPopuped() != m_nIndex)
        bar->SetPopuped(-1);
    m_nSelected = state;
    if (bar) {
        bar->OnControlSelected(state != 0, this);
        RedrawParent();
    }
    return TRUE;
}

void CTKPControl::OnClick(BOOL, CPoint)
{
}

BOOL CTKPControl::OnLButtonDblClk(CPoint point)
{
    OnClick(FALSE, point);
    return TRUE;
}

// Runs its own message loop from the press until the release, and executes the control if the
// button comes up inside rect. An empty rect means the whole control; a split button passes only
// its command part. Loss of the capture or WM_QUIT ends the loop without executing.
void CTKPControl::TrackPress(CRect rect)
{
    CTKPCommandBar* bar = m_pParent;
    if (!bar || !bar->GetSafeHwnd())
        return;
    if (rect.IsRectEmpty())
        rect = m_rcControl;
    const HWND hwnd = bar->GetSafeHwnd();
    InternalAddRef();  // the command may rebuild the bar
    bar->SetSelected(m_nIndex, FALSE);
    m_nPressed = 1;
    RedrawParent();
    CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    ++tracker->m_nCaptureLoop;
    ::SetCapture(hwnd);
    BOOL run = FALSE;
    for (;;) {
        // Messages dispatched below may move the capture elsewhere, which cancels the press.
        if (::GetCapture() != hwnd)
            break;
        MSG msg;
        // GetMessageW returns 0 for WM_QUIT and removes it, so it is posted again for the outer
        // loop to end on.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd) {
            CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            int state = rect.PtInRect(point) ? 1 : 0;
            // Leaving the rectangle shows the control unselected and coming back selects it again;
            // it is redrawn only when that changes.
            if (state != m_nSelected) {
                m_nSelected = state;
                RedrawParent();
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            // The release can be addressed to another window, so its point is first mapped to the
            // bar's coordinates.
            if (msg.hwnd != hwnd)
                ::MapWindowPoints(msg.hwnd, hwnd, &point, 1);
            // The release point decides, not the last move before it; the
            // control must still be the selected one.
            run = m_nSelected != 0 && rect.PtInRect(point);
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    --tracker->m_nCaptureLoop;
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    // Dispatched messages may have moved the control or destroyed the bar's window, so both are
    // checked before the bar is touched.
    if (m_nSelected && m_pParent == bar && ::IsWindow(hwnd)) {
        bar->SetSelected(-1);
        bar->m_nPressedIndex = m_nIndex;
    }
    m_nPressed = 0;
    RedrawParent();
    // Execution comes last, with the capture released and the pressed look cleared, because the
    // command may open windows or rebuild the bar.
    if (run && m_pParent == bar)
        OnExecute();
    // Gives up the reference taken at the start; the control may be gone after this, so no member
    // may be used below.
    InternalRelease();
}

// Buttons.

void CTKPControlButton::OnClick(BOOL keyboard, CPoint point)
{
    if (!m_bEnabled)
        return;
    if (IsCustomizeMode()) {
        m_pParent->SetPopuped(-1);
        m_pParent->SetSelected(-1);
        CustomizeStartDrag(point);
        return;
    }
    if (keyboard) {
        OnExecute();
        return;
    }
    // In a popup bar the press does nothing, and OnLButtonUp executes the button instead.
    if (m_pParent && m_pParent->GetType() != TKPBARTYPE_POPUP)
        TrackPress();
}

void CTKPControlButton::OnLButtonUp(CPoint)
{
    if (m_bEnabled && m_pParent && m_pParent->GetPosition() == TKPBAR_POPUP)
        OnExecute();
}

// Popup controls.

BOOL CTKPControlPopup::OnSetSelected(int state)
{
    if (!CTKPControl::OnSetSelected(state))
        return FALSE;
    CTKPCommandBar* bar = m_pParent;
    if (!bar)
        return TRUE;
    // Controls of other types on an ordinary bar open only when the keyboard reaches them in
    // tracking mode 2; moving the mouse over them just selects them.
    if (Type != TKPCONTROL_POPUP && bar->GetType() != TKPBARTYPE_POPUP) {
        if (m_bEnabled && state == 2 && bar->m_nTrackingMode == 2)
            bar->SetPopuped(m_nIndex, TRUE);
        return TRUE;
    }
    if (bar->GetPosition() == TKPBAR_POPUP)
        return TRUE;
    // In tracking mode 2 either kind of selection opens the popup, and the second argument tells
    // whether the keyboard did it. Deselecting closes the popup only if it is this control's own.
    if (state != 0 && m_bEnabled && bar->m_nTrackingMode == 2)
        bar->SetPopuped(m_nIndex, state == 2);
    else if (state == 0 && m_bPopup && bar->GetPopuped() == m_nIndex)
        bar->SetPopuped(-1);
    return TRUE;
}

BOOL CTKPControlPopup::OnSetPopup(BOOL open)
{
    if (!open) {
        m_bPopup = FALSE;
        if (m_pCommandBar && m_pCommandBar->IsTracking())
            m_pCommandBar->SetTrackingMode(0, TRUE, FALSE);
        RedrawParent();
        return TRUE;
    }
    if (!m_pCommandBar)
        return FALSE;
    if (m_pCommandBar->IsTracking())
        return TRUE;
    // Set before Popup so that the control is drawn open, and taken back if the popup fails to
    // show.
    m_bPopup = TRUE;
    RedrawParent();
    if (!m_pCommandBar->Popup(this, m_nSelected == 2)) {
        m_bPopup = FALSE;
        RedrawParent();
        return FALSE;
    }
    UpdateShadow();
    return TRUE;
}

void CTKPControlPopup::UpdateShadow()
{
    // Relies on the popup types being consecutive in the enumeration. Controls inside a popup get
    // no shadow.
    if (Type < TKPCONTROL_POPUP || Type > TKPCONTROL_SPLITBUTTONPOPUP || !m_pParent ||
        m_pParent->GetPosition() == TKPBAR_POPUP)
        return;
    auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, m_pCommandBar);
    if (popup && popup->ShowShadow)
        CTKPShadowManager::Get().CreateControlShadows(this);
}

void CTKPControlPopup::AdjustExcludeRect(CRect& rect)
{
    if (!m_pParent)
        return;
    const int position = m_pParent->GetPosition();
    const BOOL vertical = position == TKPBAR_LEFT || position == TKPBAR_RIGHT || position == TKPBAR_POPUP;
    GetPaintManager()->AdjustControlRect(rect, this, vertical);
}

void CTKPControlPopup::ExpandPopup()
{
    auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, m_pCommandBar);
    if (m_bPopup && Type == TKPCONTROL_POPUP && popup)
        popup->ExpandBar();
}

void CTKPControlPopup::OnClick(BOOL keyboard, CPoint point)
{
    CTKPCommandBar* bar = m_pParent;
    if (!m_bEnabled || !bar)
        return;
    const BOOL customize = IsCustomizeMode();
    if (customize)
        if (CTKPCommandBars* commandBars = bar->GetCommandBars())
            commandBars->SetDragControl(this);
    // A second click on an open control ends tracking, which closes it. Inside a popup bar the
    // click goes on instead.
    if (m_bPopup && bar->GetPosition() != TKPBAR_POPUP) {
        bar->SetTrackingMode(0, FALSE, FALSE);
        return;
    }
    if (Type == TKPCONTROL_SPLITBUTTONPOPUP && !customize) {
        if (keyboard) {
            OnExecute();
            return;
        }
        // In a menu the right 20 pixels open the submenu and the rest is the command, which
        // OnLButtonUp runs. With a right edge of 200, x = 179 runs the command and x = 180 opens
        // the submenu.
        if (bar->GetType() == TKPBARTYPE_POPUP && point.x < m_rcControl.right - 20) {
            bar->KillTimer(TKPTIMER_MENUDELAY);
            return;
        }
        // On other bars the arrow part is 11 pixels wide. With a right edge of 100, x = 88 presses
        // the command and x = 89 opens the popup.
        if (bar->GetType() != TKPBARTYPE_POPUP && point.x < m_rcControl.right - 11) {
            CRect command = m_rcControl;
            command.right -= 11;
            TrackPress(command);
            return;
        }
    }
    // While customizing, the popup opens only if its own bar can be customized; the drag starts in
    // either case.
    if (!customize || (m_pCommandBar && m_pCommandBar->IsCustomizable()))
        bar->SetPopuped(m_nIndex, keyboard);
    if (customize)
        CustomizeStartDrag(point);
}

void CTKPControlPopup::OnLButtonUp(CPoint point)
{
    if (m_bEnabled && Type == TKPCONTROL_SPLITBUTTONPOPUP && m_pParent &&
        m_pParent->GetType() == TKPBARTYPE_POPUP && point.x < m_rcControl.right - 20)
        OnExecute();
}

// Opens the popup if needed, then executes its default item; without one, the popup is expanded to
// show its rarely used items.
BOOL CTKPControlPopup::OnLButtonDblClk(CPoint point)
{
    auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, m_pCommandBar);
    if ((Type == TKPCONTROL_POPUP || Type == TKPCONTROL_BUTTONPOPUP) && popup) {
        if (!m_bPopup)
            OnClick(FALSE, point);
        if (CTKPControl* item = popup->GetControl(popup->GetDefaultItem(TRUE))) {
            item->OnExecute();
            return TRUE;
        }
        popup->ExpandBar();
        return TRUE;
    }
    return CTKPControl::OnLButtonDblClk(point);
}

void CTKPControlPopup::OnMouseHover()
{
    CTKPCommandBar* bar = m_pParent;
    if (bar && m_bEnabled && (bar->m_nTrackingMode == 2 || bar->GetPosition() == TKPBAR_POPUP)) {
        bar->SetPopuped(m_nIndex, FALSE);
        return;
    }
    CTKPControl::OnMouseHover();
}

void CTKPControlPopup::OnUnderlineActivate()
{
    if (m_pParent)
        m_pParent->SetPopuped(m_nIndex, TRUE);
}
