// How a bar follows the user while it tracks: selection, open popups, the
// menu-delay timers, keys and the mouse.
#include "cmdbars/bars/CommandBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/ShortcutTable.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ToolTipController.h"

#include <vector>

#include "classlib/MouseParams.h"

namespace {

// Null for a bar outside a collection. The callers choose their own default then: status prompts
// are still sent, but the timer for the full menu is not started.
CTKPCommandBarsOptions* CommandBarTrackingOptionsOf(const CTKPCommandBar* bar)
{
    CTKPCommandBars* commandBars = bar->GetCommandBars();
    return commandBars ? commandBars->options : nullptr;
}

BOOL IsEnabledPopup(CTKPControl* control)
{
    return control && control->GetEnabled() && DYNAMIC_DOWNCAST(CTKPControlPopup, control) != nullptr;
}

}  // namespace

// The pointer left an item it chose while the menus held it, and no leave comes for that any
// more: off the bar, the end of the tracking lets the mouse's highlight go with it.
BOOL CTKPCommandBar::IsCursorOverWindow() const
{
    CPoint cursor;
    CRect window;
    if (!m_hWnd || !::GetCursorPos(&cursor))
        return FALSE;
    // The cursor and the window rectangle are both in screen coordinates, so they compare
    // directly.
    GetWindowRect(&window);
    return window.PtInRect(cursor);
}

BOOL CTKPCommandBar::SetTrackingMode(int mode, BOOL selectFirst, BOOL fromKeyboard)
{
    // A change between two nonzero modes, such as 1 to 2 when a popup opens, just stores the
    // number. The bar is already with the tracker and the hooks, and adding it again would upset
    // that. TRUE is returned only when tracking starts or ends.
    if ((m_nTrackingMode != 0 && mode != 0) || m_nTrackingMode == mode) {
        m_nTrackingMode = mode;
        return FALSE;
    }
    // Stored before the calls below, so code they lead back into this bar sees the new mode.
    m_nTrackingMode = mode;
    CTKPMouseTracker* tracker = GetMouseTracker();
    if (mode != 0) {
        // Of the bars, just the menu bar tells the site, and it does so before it joins the
        // tracker and the hooks.
        if (Type == TKPBARTYPE_MENUBAR)
            if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
                site->SendMessage(TKPM_TRACKINGSTARTED, reinterpret_cast<WPARAM>(this), 0);
        m_bMouseOnlyTracking = !selectFirst && !fromKeyboard;
        // Windows counts HideCaret calls, so the caret is hidden once and the window remembered
        // for the one ShowCaret that undoes it. A window already remembered means the caret is
        // hidden now.
        if (m_bHideCaret && !m_hwndFocus) {
            HWND focus = ::GetFocus();
            if (!focus)
                if (CWnd* site = GetSite())
                    focus = site->GetSafeHwnd();
            m_hwndFocus = focus;
            if (m_hwndFocus)
                ::HideCaret(m_hwndFocus);
        }
        // The tracker and the hook list are joined together here and left together below; keys
        // reach OnHookMessage through the hooks.
        tracker->Add(this);
        CTKPHookList::Get().Add(this);
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        if (selectFirst)
            SetSelected(NextReachable(-1, 1), TRUE);
    } else {
        m_bMouseOnlyTracking = FALSE;
        tracker->Remove(this);
        CTKPHookList::Get().Remove(this);
        SetPopuped(-1);
        // Once tracking is over, nothing stays drawn chosen that the pointer does not rest on,
        // whether the mouse or the keyboard chose it (a command run from the keyboard
        // otherwise left its menu hot until the mouse passed over it).
        if (selectFirst || !IsCursorOverWindow())
            SetSelected(-1);
        // Undoes the HideCaret of the start, and clearing the window lets the next tracking hide
        // the caret again.
        if (m_hwndFocus) {
            ::ShowCaret(m_hwndFocus);
            m_hwndFocus = nullptr;
        }
        m_dwUpdateFlags &= ~2u;
        // Under a redraw lock the repaint is left to UnlockRedraw.
        if (m_nLockRedraw == 0 && m_hWnd)
            Invalidate();
        // The expanded state is shared by the tracked bars, so it lasts until the last of them has
        // ended.
        if (tracker->GetTrackedCount() == 0)
            tracker->m_bPopupExpanded = FALSE;
        // If the bar itself has the focus, it goes to the parent's next tab stop, so that typing
        // does not stay with a bar that no longer tracks.
        if (m_hWnd && ::GetFocus() == m_hWnd)
            if (HWND parent = ::GetParent(m_hWnd))
                if (HWND next = ::GetNextDlgTabItem(parent, m_hWnd, FALSE))
                    ::SetFocus(next);
        m_nMenuLoopLock = 0;
    }
    // The collection hears of it last, when the bar's own state is settled. Changes between
    // nonzero modes returned above and are not reported.
    if (CTKPCommandBars* commandBars = GetCommandBars())
        commandBars->OnTrackingModeChanged(this, mode);
    return TRUE;
}

void CTKPCommandBar::UnlockRedraw()
{
    // Pairs with an increment of the counter. SetPopuped calls SetSelected and both lock: the
    // inner unlock goes from 2 to 1 and paints nothing, the outer from 1 to 0 and repaints once.
    if (--m_nLockRedraw <= 0) {
        m_nLockRedraw = 0;
        m_dwUpdateFlags &= ~2u;
        if (m_hWnd)
            Invalidate(FALSE);
    }
}

BOOL CTKPCommandBar::SetSelected(int index, BOOL keyboard)
{
    // An unchanged index leaves the keyboard flag alone too, and the control hears nothing.
    if (index == m_nSelected)
        return FALSE;
    m_bKeyboardSelect = keyboard;
    if (!m_hWnd)
        return FALSE;
    ++m_nLockRedraw;
    // The old control is told while m_nSelected still names it; the index changes after that.
    if (CTKPControl* previous = GetControl(m_nSelected))
        previous->OnSetSelected(0);
    m_nSelected = index;
    if (index == -1) {
        KillTimer(TKPTIMER_MENUDELAY);
    } else if (CTKPControl* control = GetControl(index)) {
        if (m_nTrackingMode != 0)
            NotifyAccessibleFocus(index);
        // The control learns how it was chosen: 0 is not selected, 1 by the mouse, 2 by the
        // keyboard.
        control->OnSetSelected(keyboard ? 2 : 1);
        GetMouseTracker()->SetHotBar(this);
        // Setting a timer again under the same id restarts it, so the hover action waits until the
        // pointer has rested on one item. A keyboard selection starts no such wait.
        if (!keyboard)
            SetTimer(TKPTIMER_MENUDELAY, TKP_MENUDELAY_MS, nullptr);
    }
    UnlockRedraw();
    return TRUE;
}

BOOL CTKPCommandBar::SetPopuped(int index, BOOL keyboard)
{
    if (index == m_nPopuped)
        return FALSE;
    ++m_nLockRedraw;
    // The index is cleared before the control closes its popup. If closing leads back to
    // SetPopuped(-1), that call finds nothing open and returns.
    if (m_nPopuped != -1) {
        CTKPControl* open = GetControl(m_nPopuped);
        m_nPopuped = -1;
        if (open)
            open->OnSetPopup(FALSE);
    }
    if (index != -1) {
        CTKPControl* control = GetControl(index);
        // The popup open before is already closed at this point, even though the new item cannot
        // open.
        if (!IsEnabledPopup(control)) {
            UnlockRedraw();
            return FALSE;
        }
        // Kept so that a popup that fails to open can be undone.
        const int oldMode = m_nTrackingMode, oldSelected = m_nSelected;
        // The bar's popup index, mode and selection are set before the control opens, so code that
        // runs while it opens finds the bar already in its new state.
        m_nPopuped = index;
        SetTrackingMode(2, FALSE, keyboard);
        SetSelected(index, keyboard);
        if (!control->OnSetPopup(TRUE)) {
            // A control that cannot open leaves the bar as it was.
            if (m_nPopuped == index)
                m_nPopuped = -1;
            // If the bar was idle before, tracking is ended properly with its hooks and caret. If
            // it was tracking already, the old mode number is simply put back.
            if (oldMode == 0)
                SetTrackingMode(0, FALSE, FALSE);
            else if (m_nTrackingMode != 0)
                m_nTrackingMode = oldMode;
            SetSelected(oldSelected, m_bKeyboardSelect);
            UnlockRedraw();
            return FALSE;
        } else if (CTKPCommandBarsOptions* options = CommandBarTrackingOptionsOf(this); options && options->showFullAfterDelay) {
            // Starts the wait after which OnTimer shows the menu in full, provided that the popup
            // is still open and the pointer is on its item.
            if (m_hWnd)
                SetTimer(TKPTIMER_FULLMENU, TKP_FULLMENUDELAY_MS, nullptr);
        }
    }
    UnlockRedraw();
    return TRUE;
}

void CTKPCommandBar::NotifyAccessibleFocus(int index)
{
    // Children are numbered from 1 here because 0 stands for the object itself, so index 0 is
    // reported as child 1.
    if (m_hWnd)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_MENU, index + 1);
}

void CTKPCommandBar::OnControlSelected(BOOL selected, CTKPControl* control)
{
    if (!control)
        return;
    // The site gets the control when it is selected and 0 when it is left.
    if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
        site->SendMessage(TKPM_SELCHANGED, selected ? reinterpret_cast<WPARAM>(control) : 0, 0);
    // For the pressed item the status text stays as it is. News of another control ends that state
    // and sets or clears the prompt.
    if (control->m_nIndex != m_nPressedIndex) {
        m_nPressedIndex = -1;
        SetStatusPrompt(selected ? control->DescriptionText.GetString() : L"");
    }
}

void CTKPCommandBar::SetStatusPrompt(LPCWSTR text)
{
    CTKPCommandBarsOptions* options = CommandBarTrackingOptionsOf(this);
    // The prompt is suppressed only when options exist and turn it off; a bar without a collection
    // still sends it.
    if (options && !options->statusBarDescriptions)
        return;
    CWnd* site = GetSite();
    if (!site || !site->GetSafeHwnd())
        return;
    // A null or empty text brings back the frame's idle message instead of showing a blank one.
    if (text && *text)
        site->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
    else
        site->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

void CTKPCommandBar::RedrawBars()
{
    // Goes from this bar up through its parents; bars without a window are passed over.
    for (CTKPCommandBar* bar = this; bar; bar = bar->GetParentCommandBar())
        if (bar->m_hWnd)
            bar->Invalidate(FALSE);
}

void CTKPCommandBar::OnTimer(UINT_PTR id)
{
    if (id == TKPTIMER_MENUDELAY) {
        // The timer is left running while the lock is held, so the hover action comes with a later
        // tick instead of being lost. KillTimer below makes it a single shot.
        if (m_nMenuLoopLock > 0)
            return;
        KillTimer(id);
        if (CTKPControl* control = GetControl(m_nSelected))
            control->OnMouseHover();
        return;
    }
    if (id == TKPTIMER_FULLMENU) {
        if (m_nMenuLoopLock > 0)
            return;
        KillTimer(id);
        auto* control = DYNAMIC_DOWNCAST(CTKPControlPopup, GetControl(m_nSelected));
        // The pointer or the selection may have moved during the wait. The menu expands only if
        // the selected item's popup is still the open one and the pointer is over that item;
        // otherwise the timer is gone without effect.
        if (m_nPopuped != -1 && m_nPopuped == m_nSelected && control && control->IsCursorOver())
            control->ExpandPopup();
        return;
    }
    CWnd::OnTimer(id);
}

void CTKPControl::OnMouseHover()
{
    CTKPCommandBar* bar = m_pParent;
    if (!bar)
        return;
    // Has to be read before the next call, which closes the popup and clears the index.
    const BOOL wasOpen = bar->GetPopuped() != -1;
    bar->SetPopuped(-1);
    // Resting on a plain item of a bar that had a popup open closes the popup and ends the
    // tracking, dropping the selection too. A popup bar goes on tracking.
    if (wasOpen && bar->m_nTrackingMode == 2 && bar->GetPosition() != TKPBAR_POPUP)
        bar->SetTrackingMode(0, TRUE, FALSE);
}

// Mouse.

void CTKPCommandBar::OnMouseMove(UINT, CPoint point)
{
    if (!m_hWnd)
        return;
    CTKPMouseTracker* tracker = GetMouseTracker();
    if (tracker->IsMouseLocked(this))
        return;
    const BOOL isPopup = Position == TKPBAR_POPUP;
    // An idle bar does not highlight while another top-level window is active. Popups and tracking
    // bars are exempt.
    if (m_nTrackingMode == 0 && !isPopup) {
        CWnd* top = GetTopLevelParent();
        if (!top || ::GetActiveWindow() != top->GetSafeHwnd())
            return;
    }
    if (IsCustomizeMode()) {
        // Only the customization selection reacts: its edges can be grabbed.
        CTKPCommandBars* commandBars = GetCommandBars();
        CTKPControl* selected = commandBars ? commandBars->dragControl : nullptr;
        if (selected && selected->GetParent() == this)
            TKPCustomizeResizeCursor(selected, point);
        return;
    }
    // What stays selected when the pointer hits no control. A tracking menu bar keeps its item; a
    // popup keeps it if a submenu is open or the keyboard chose it, and otherwise loses it. An
    // idle bar has none.
    int selection = (m_nTrackingMode != 0 && (!isPopup || m_nPopuped != -1 || m_bKeyboardSelect)) ? m_nSelected : -1;
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        // Controls that are invisible or hidden by wrapping may still have an old rectangle, so
        // they are left out of the test.
        if (control->IsVisible() && !(control->HideFlags & TKPHIDE_WRAP) && control->GetRect().PtInRect(point)) {
            selection = i;
            tracker->SetTrackWindow(m_hWnd);
            control->OnMouseMove(point);
        }
    }
    // Called once after the loop; an unchanged selection returns at once without a repaint or a
    // new hover timer.
    SetSelected(selection, FALSE);
}

LRESULT CTKPCommandBar::OnMouseLeave(WPARAM, LPARAM)
{
    CTKPMouseTracker* tracker = GetMouseTracker();
    // A tracking bar keeps its selection when the mouse leaves, except a popup with no submenu
    // open.
    const BOOL idle = m_nTrackingMode == 0 || (Position == TKPBAR_POPUP && m_nPopuped == -1);
    if (!tracker->IsMouseLocked(this) && idle && m_nMenuLoopLock == 0)
        SetSelected(-1);
    return 0;
}

void CTKPCommandBar::OnNcMouseMove(UINT, CPoint)
{
    // Moving onto the bar's border counts as leaving its client area.
    OnMouseLeave(0, 0);
}

void CTKPCommandBar::OnTrackingMouseMove(UINT, POINT client)
{
    // A move outside the bar, in the bar's client coordinates: handled as
    // any mouse move (a popup lets go of a mouse selection that opened nothing).
    OnMouseMove(0, CPoint(client));
}

void CTKPCommandBar::OnLButtonDown(UINT, CPoint point)
{
    CTKPControl* control = Controls->HitTest(point);
    if (!control)
        return;
    // While customizing, a press is ignored on a bar that cannot be customized and on a control
    // with flag 0x10.
    if (IsCustomizeMode() && (!IsCustomizable() || (control->Flags & 0x10)))
        return;
    // A negative key state means Alt is down. If no drag was allowed, the press goes on as a
    // normal click.
    if (!IsCustomizeMode() && ::GetKeyState(VK_MENU) < 0 && AltDragControl(control, point))
        return;
    control->OnClick(FALSE, point);
}

BOOL CTKPCommandBar::AltDragControl(CTKPControl* control, CPoint point)
{
    // With Alt held, a toolbar's control is moved as while customizing, when
    // the program allows customization and the user's options allow this.
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars || !commandBars->customizable || !commandBars->options->altDragCustomization ||
        !DYNAMIC_DOWNCAST(CTKPToolBar, this) || !IsCustomizable() || (control->Flags & 0x10))
        return FALSE;
    // Customize mode has to be on for the drag and off again after it. The open popup and the
    // selection go first, and the frame is laid out anew once the control has its final place.
    commandBars->SetCustomizeMode(TRUE);
    SetPopuped(-1);
    SetSelected(-1);
    control->CustomizeStartDrag(point);  // the control may be gone afterwards
    commandBars->SetCustomizeMode(FALSE);
    commandBars->RecalcFrameLayout(FALSE);
    commandBars->CloseTracking();
    // Returned also when the control ended up where it was: the press is used up, and the caller
    // must not click a control that may no longer exist.
    return TRUE;
}

void CTKPCommandBar::OnLButtonUp(UINT, CPoint point)
{
    if (IsCustomizeMode())
        return;
    if (CTKPControl* control = Controls->HitTest(point))
        control->OnLButtonUp(point);
}

void CTKPCommandBar::OnLButtonDblClk(UINT, CPoint point)
{
    if (IsCustomizeMode())
        return;
    if (CTKPControl* control = Controls->HitTest(point))
        control->OnLButtonDblClk(point);
}

void CTKPCommandBar::OnRButtonUp(UINT, CPoint point)
{
    if (IsCustomizeMode())
        return;
    CTKPControl* control = Controls->HitTest(point);
    if (!control)
        return;
    CWnd* site = GetSite();
    // The site sees the click first, and an answer of 1 means it dealt with it, for example with a
    // menu of its own.
    if (site && site->GetSafeHwnd() &&
        site->SendMessage(TKPM_RBUTTONUP, reinterpret_cast<WPARAM>(&point), reinterpret_cast<LPARAM>(control)) == 1)
        return;
    // The flag is read from the top-level bar, so its submenus follow the same rule: a right click
    // then chooses an item as a left click does.
    if (GetTopLevelBar()->m_bRightButtonSelect)
        control->OnLButtonUp(point);
    else
        control->OnRButtonUp(point);
}

LRESULT CTKPCommandBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Command 100 gives 0x10064. Off the controls the answer is 0x50000 plus the bar's own window
    // id.
    if (CTKPControl* control = Controls->HitTest(point))
        return 0x10000 + control->GetID();
    return 0x50000 + (m_hWnd ? GetDlgCtrlID() : 0);
}

BOOL CTKPCommandBar::IsHelpMode() const
{
    CTKPCommandBars* commandBars = GetCommandBars();
    // A site that is not a frame window has no help mode, so the answer is FALSE.
    auto* frame = commandBars ? DYNAMIC_DOWNCAST(CFrameWnd, commandBars->site) : nullptr;
    return frame && frame->m_bHelpMode;
}

LRESULT CTKPCommandBar::OnNcHitTest(CPoint point)
{
    if (!IsHelpMode())
        return CWnd::OnNcHitTest(point);
    // This message brings screen coordinates, while the controls are tested in client coordinates.
    CPoint client = point;
    ScreenToClient(&client);
    CTKPControl* control = Controls->HitTest(client);
    // In help mode a popup without a command has no help topic to ask for. Reported as HTMENU, a
    // press on it arrives in OnNcLButtonDown, which opens it as usual. The range test depends on
    // the order of the control types.
    const BOOL popupWithoutCommand = control && control->GetID() == 0 &&
                                     control->GetType() >= TKPCONTROL_POPUP &&
                                     control->GetType() <= TKPCONTROL_SPLITBUTTONPOPUP;
    return popupWithoutCommand ? HTMENU : HTCLIENT;
}

void CTKPCommandBar::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    if (!IsHelpMode()) {
        CWnd::OnNcLButtonDown(hitTest, point);
        return;
    }
    CPoint client = point;
    ScreenToClient(&client);
    // The press was reported as outside the client area because of the HTMENU answer, so it is
    // handed to the normal handler in client coordinates.
    OnLButtonDown(MK_LBUTTON, client);
}

// Keys.

int CTKPCommandBar::OnHookMessage(HWND, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT&)
{
    // A bar that does not track lets the messages through untouched.
    if (m_nTrackingMode == 0)
        return TKPHOOK_PASS;
    // The wheel is swallowed while tracking, so that windows under the menus do not scroll.
    if (message == WM_MOUSEWHEEL)
        return TKPHOOK_HANDLED;
    if (message == WM_KEYDOWN)
        return OnHookKeyDown(static_cast<UINT>(wParam), lParam);
    return TKPHOOK_PASS;
}

BOOL CTKPCommandBar::IsHorizontalForKeys() const
{
    // Decides what the arrows mean: on these bars Left and Right move between the items and Up and
    // Down close or open; on the others it is the other way round.
    return Position == TKPBAR_TOP || Position == TKPBAR_BOTTOM || Position == TKPBAR_FLOATING ||
           (Position == TKPBAR_POPUP && Type == TKPBARTYPE_NORMAL);
}

int CTKPCommandBar::ProcessKey(UINT key, LPARAM keyData)
{
    // TKPHOOK_STOP is returned where the bar does not want the key itself, TKPHOOK_HANDLED where
    // it has used or swallowed it. The order of the checks below decides who gets a key first.
    if (IsCustomizeMode())
        return TKPHOOK_STOP;
    if (CTKPCommandBars* commandBars = GetCommandBars())
        if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, commandBars->site); frame && frame->m_bHelpMode)
            return TKPHOOK_STOP;
    if (m_nMenuLoopLock > 0)
        return TKPHOOK_HANDLED;
    // A control with the focus, such as an edit field, sees the key before the bar. Other answers
    // than these two let the bar go on with it.
    if (CTKPControl* selected = GetControl(m_nSelected); selected && selected->IsFocused()) {
        int answer = selected->OnHookKeyDown(key, keyData);
        if (answer == TKPHOOK_HANDLED || answer == TKPHOOK_STOP)
            return answer;
    }
    if (CWnd* site = GetSite(); site && site->GetSafeHwnd()) {
        TKPKEYRECORD record{key, keyData};
        site->SendMessage(TKPM_KEYDOWN, reinterpret_cast<WPARAM>(&record), reinterpret_cast<LPARAM>(this));
    }
    // The site may have closed the bar in answer to the message, so the window is checked before
    // it is used again.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return TKPHOOK_HANDLED;
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_TAB: {
        CTKPCommandBars* commandBars = GetCommandBars();
        // Ctrl+Tab moves to the next toolbar and Ctrl+Shift+Tab to the previous one. If there is
        // none to go to, the key acts as a plain Tab.
        if (ctrl && commandBars && DYNAMIC_DOWNCAST(CTKPToolBar, GetTopLevelBar()) &&
            commandBars->SetTrackingBar(GetTopLevelBar(), shift ? -1 : 1))
            return TKPHOOK_HANDLED;
        OnKeyNavigate(shift ? TKPNAV_PREVIOUS : TKPNAV_NEXT);
        // Tab onto a field puts the caret in it.
        if (CTKPControl* next = GetControl(m_nSelected); next && next->IsFocusable())
            next->SetFocused(TRUE);
        return TKPHOOK_HANDLED;
    }
    case VK_RETURN:
        // From the keyboard hook the Enter key has not left the queue yet: a dialog the
        // command opened would take it as its own Enter and close at once. The command
        // runs once the hook has returned and the key is gone.
        if (CTKPHookList::Get().IsInKeyboardHook()) {
            PostMessage(GetDeferredEnterMessage());
            return TKPHOOK_HANDLED;
        }
        OnKeyNavigate(TKPNAV_ENTER);
        return TKPHOOK_HANDLED;
    case VK_ESCAPE:
        OnKeyNavigate(TKPNAV_ESCAPE);
        return TKPHOOK_HANDLED;
    default:
        break;
    }
    // With the focus in a child window, the arrows, Home, End and letters belong to that window.
    // Tab, Enter and Escape were dealt with above and work there too.
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(m_hWnd, focus))
        return TKPHOOK_STOP;
    const BOOL horizontal = IsHorizontalForKeys();
    const BOOL rtl = IsRightToLeft();
    switch (key) {
    case VK_END:
        OnKeyNavigate(TKPNAV_LAST);
        return TKPHOOK_HANDLED;
    case VK_HOME:
        OnKeyNavigate(TKPNAV_FIRST);
        return TKPHOOK_HANDLED;
    case VK_LEFT:
        // On a horizontal bar Left goes to the previous item, or to the next when the layout runs
        // right to left. On a vertical one it closes, or opens when right to left. Right mirrors
        // this.
        OnKeyNavigate(horizontal ? (rtl ? TKPNAV_NEXT : TKPNAV_PREVIOUS) : (rtl ? TKPNAV_EXPAND : TKPNAV_COLLAPSE));
        return TKPHOOK_HANDLED;
    case VK_RIGHT:
        OnKeyNavigate(horizontal ? (rtl ? TKPNAV_PREVIOUS : TKPNAV_NEXT) : (rtl ? TKPNAV_COLLAPSE : TKPNAV_EXPAND));
        return TKPHOOK_HANDLED;
    case VK_UP:
        OnKeyNavigate(horizontal ? TKPNAV_COLLAPSE : TKPNAV_PREVIOUS);
        return TKPHOOK_HANDLED;
    case VK_DOWN:
        OnKeyNavigate(horizontal ? TKPNAV_EXPAND : TKPNAV_NEXT);
        return TKPHOOK_HANDLED;
    default:
        break;
    }
    // Keys that produce no character, such as F5, are swallowed without a beep.
    const UINT character = ::MapVirtualKeyW(key, MAPVK_VK_TO_CHAR);
    if (character == 0)
        return TKPHOOK_HANDLED;
    CTKPCommandBars* commandBars = GetCommandBars();
    // A toolbar lets the collection look for the mnemonic first; the bar's own items come after
    // it.
    if (commandBars && DYNAMIC_DOWNCAST(CTKPToolBar, this) && commandBars->HandleMnemonicKey(key))
        return TKPHOOK_HANDLED;
    if (!ctrl) {
        BOOL ambiguous = FALSE;
        int index = FindAccelerator(key, ambiguous);
        if (index != -1) {
            SetSelected(index, TRUE);
            // If several items answer to the letter, the item is just selected and the next press
            // moves on to another. A single match is activated at once.
            if (!ambiguous)
                if (CTKPControl* control = GetControl(index))
                    control->OnUnderlineActivate();
            return TKPHOOK_HANDLED;
        }
        if (key != VK_SHIFT && key != VK_CONTROL)
            ::MessageBeep(0);
    }
    return TKPHOOK_HANDLED;
}

UINT CTKPCommandBar::GetDeferredEnterMessage()
{
    // Registered once and kept; the same name gives the same number throughout the Windows
    // session, clear of other window messages.
    static const UINT message = ::RegisterWindowMessageW(L"TKPCommandBarDeferredEnter");
    return message;
}

int CTKPCommandBar::FindAccelerator(UINT key, BOOL& ambiguous) const
{
    ambiguous = FALSE;
    auto matches = [key](WCHAR ch) { return CTKPShortcutTable::IsKeyForChar(ch, key) != FALSE; };
    int marked = -1, unmarked = -1;
    BOOL unmarkedTwice = FALSE;
    // The search starts behind the selected item, so repeated presses step through the items that
    // share a letter.
    const int start = NextReachable(m_nSelected, 1);
    for (int index = start, steps = 0; index != -1 && steps < Controls->GetCount();
         index = NextReachable(index, 1), ++steps) {
        // Back at the start the round is complete; going on would count the same item twice and
        // call it ambiguous.
        if (steps > 0 && index == start)
            break;
        CTKPControl* control = Controls->GetAt(index);
        CString caption = control->GetDisplayCaption();
        if (!control->GetEnabled() || caption.IsEmpty())
            continue;
        int amp = caption.Find(L'&');
        // A letter marked with & beats a first letter. With &Save, &Send and Sort and nothing
        // selected, S gives Save as ambiguous, because Send is marked too. With just &Save and
        // Sort it gives Save alone. A caption whose & stands at the very end counts as unmarked.
        if (amp >= 0 && amp < caption.GetLength() - 1) {
            if (matches(caption[amp + 1])) {
                if (marked != -1) {
                    ambiguous = TRUE;
                    return marked;
                }
                marked = index;
            }
        } else if (matches(caption[0])) {
            if (unmarked == -1)
                unmarked = index;
            else
                unmarkedTwice = TRUE;
        }
    }
    if (marked != -1)
        return marked;
    // Reached when no marked letter fits; two or more first letters then make the answer
    // ambiguous.
    ambiguous = unmarkedTwice;
    return unmarked;
}

namespace {

// The control in the next row up (step -1) or down (+1) that lies under
// the selected one: rows are told apart by the tops of their rectangles.
int ControlInNextRow(CTKPControls* controls, int selected, int step)
{
    CTKPControl* current = controls->GetAt(selected);
    const int rowTop = current->GetRowRect().top;
    const int left = current->GetRect().left;
    std::vector<CTKPControl*> row;
    int index = selected;
    for (int steps = 0; steps < controls->GetCount(); ++steps) {
        index = controls->GetNext(index, step, TRUE, FALSE, TRUE);
        if (index == -1 || index == selected)
            break;
        CTKPControl* control = controls->GetAt(index);
        CRect rect = control->GetRowRect();
        // The rest of the current row is passed over until the next row begins, and empty
        // rectangles are not counted. With tops 0, 0, 24, 24, 48 and a step down from the first
        // control, the two at 24 are collected and 48 ends the walk.
        if (rect.IsRectEmpty() || (row.empty() && rect.top == rowTop))
            continue;
        if (!row.empty() && rect.top != row.front()->GetRowRect().top)
            break;
        row.push_back(control);
    }
    if (row.empty())
        return -1;
    // Walking down the row comes first to last, walking up last to first.
    CTKPControl* best = nullptr;
    for (CTKPControl* control : row) {
        int x = control->GetRect().left;
        // Going down, the control chosen is the last one that does not start to the right of the
        // current one: from 50 with lefts 0, 40 and 80 it is the one at 40.
        if (step > 0 ? x > left : x < left)
            continue;
        if (!best || (step > 0 ? x > best->GetRect().left : x < best->GetRect().left))
            best = control;
    }
    // If no control in the row qualifies, the first one met is taken, so a row that exists can be
    // reached.
    return (best ? best : row.front())->m_nIndex;
}

}  // namespace

BOOL CTKPCommandBar::OnKeyNavigate(int code)
{
    const BOOL popupToolBar = Position == TKPBAR_POPUP && Type == TKPBARTYPE_NORMAL;
    CTKPControl* selected = GetControl(m_nSelected);
    bool direct = false;
    // On a popup toolbar whose selected item is open, Next is refused and Previous closes the
    // item. The flag skips the rewriting below, so that closing is not turned into something else.
    if (popupToolBar && selected && m_nPopuped == m_nSelected && m_nPopuped != -1) {
        if (code == TKPNAV_NEXT)
            return FALSE;
        if (code == TKPNAV_PREVIOUS)
            code = TKPNAV_COLLAPSE;
        direct = true;
    }
    if (!direct) {
        // With nothing open there is nothing to close, so on a top-level bar or popup toolbar the
        // key opens the selected popup instead: Up on a menu bar item opens its menu.
        if (code == TKPNAV_COLLAPSE && m_nPopuped == -1 && selected && (popupToolBar || !GetParentCommandBar()) &&
            IsEnabledPopup(selected))
            code = TKPNAV_EXPAND;
        // On a popup toolbar or a floating bar, Up and Down walk between rows while nothing is
        // open. An enabled popup is the exception and goes on to the switch below, where it opens.
        if ((code == TKPNAV_COLLAPSE || code == TKPNAV_EXPAND) && m_nPopuped == -1 &&
            (popupToolBar || Position == TKPBAR_FLOATING)) {
            // Without a selection, Down starts at the first item and Up at the last.
            if (!selected) {
                SetSelected(NextReachable(-1, code == TKPNAV_EXPAND ? 1 : -1), TRUE);
                return TRUE;
            }
            if (!IsEnabledPopup(selected)) {
                int target = ControlInNextRow(Controls, m_nSelected, code == TKPNAV_EXPAND ? 1 : -1);
                if (target != -1)
                    SetSelected(target, TRUE);
                // The key counts as used even when there is no further row.
                return TRUE;
            }
        }
    }
    switch (code) {
    case TKPNAV_NEXT:
    case TKPNAV_PREVIOUS: {
        int next = NextReachable(m_nSelected, code == TKPNAV_NEXT ? 1 : -1);
        SetSelected(next, TRUE);
        // If no item can be reached, the selection is cleared and the caller hears FALSE.
        return next != -1;
    }
    case TKPNAV_COLLAPSE:
        if (m_nPopuped == -1)
            return FALSE;
        SetPopuped(-1);
        // Mode 1 keeps the bar tracking with its popup closed, so the arrows go on working.
        SetTrackingMode(1);
        return TRUE;
    case TKPNAV_EXPAND:
        if (!selected || m_nPopuped == m_nSelected)
            return FALSE;
        // Tells the control that the keyboard has it now. SetPopuped would not do so, because
        // SetSelected returns early when the index is unchanged.
        selected->OnSetSelected(2);
        return SetPopuped(m_nSelected, TRUE);
    case TKPNAV_ESCAPE:
        // Escape closes one level: the parent returns to mode 1 and stays tracked, while this bar
        // ends its tracking and drops its selection.
        if (CTKPCommandBar* parent = GetParentCommandBar())
            parent->SetTrackingMode(1);
        SetTrackingMode(0, TRUE);
        return TRUE;
    case TKPNAV_ENTER:
        if (!selected)
            return FALSE;
        selected->OnSetSelected(2);
        selected->OnClick(TRUE);
        return TRUE;
    case TKPNAV_FIRST:
        SetSelected(NextReachable(-1, 1), TRUE);
        return TRUE;
    case TKPNAV_LAST:
        SetSelected(NextReachable(-1, -1), TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

// Tooltips.

INT_PTR CTKPCommandBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    // No tips on a bar while one of its popups is open, as they would lie over the menu. A popup
    // bar is exempt.
    if (m_nTrackingMode == 2 && Position != TKPBAR_POPUP)
        return -1;
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny(); tracker && tracker->IsMouseLocked(this))
        return -1;
    CTKPCommandBars* commandBars = GetCommandBars();
    CTKPCommandBarsOptions* options = commandBars ? commandBars->options : nullptr;
    if (options && !options->toolBarScreenTips)
        return -1;
    CTKPControl* control = Controls->HitTest(point);
    if (!control)
        return -1;
    // On menus a tip needs the popupScreenTips option or the control's own flag 0x40; without
    // options, the flag alone decides.
    if (Type == TKPBARTYPE_POPUP && !(options && options->popupScreenTips) && !(control->Flags & 0x40))
        return -1;
    CString tip = control->GetTooltip();
    if (tip.IsEmpty())
        return -1;
    CString caption = control->GetDisplayCaption();
    if (options && options->toolBarAccelTips) {
        CString shortcut = control->ShortcutText;
        // The control's own text comes first, then the default accelerator of its command. The tip
        // "Save" with Ctrl+S becomes "Save (Ctrl+S)", and the caption is extended in the same way.
        if (shortcut.IsEmpty() && control->GetID() > 0)
            commandBars->GetShortcutManager()->FindDefaultAccelerator(static_cast<UINT>(control->GetID()), shortcut);
        if (!shortcut.IsEmpty()) {
            tip += L" (" + shortcut + L")";
            caption += L" (" + shortcut + L")";
        }
    }
    CTKPToolTipController::FillToolInfo(info, m_hWnd, control->GetRect(), static_cast<UINT_PTR>(control->GetID()), tip,
                                        caption, control->DescriptionText);
    // A control with id 0 gives -1, the same answer as for a point with no control.
    return control->GetID() != 0 ? control->GetID() : -1;
}
