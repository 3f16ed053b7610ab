/*
 * Opens, places, lays out and closes popup menus and popup toolbars. Popup creates the window,
 * then UpdateLocation turns the opening control into a point, an exclude rectangle and flags, and
 * CalcPlacement measures with CalcDynamicLayout and fits the result with CalcPopupRect. A menu
 * that is too tall scrolls: LayoutScrolled shows the controls from m_nFirstVisible up to, but not
 * including, m_nLastVisible. Layout and scrolling share each control's HideFlags, where zero means
 * it is laid out. SetTrackingMode with mode 0 closes the popup, and ExpandBar brings back rarely
 * used commands through OnRecalcLayout.
 */
#include "cmdbars/bars/PopupBar.h"

#include "classlib/WndClasses.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/Shadow.h"
#include "cmdbars/bars/SoundPlayer.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ToolTipController.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CTKPPopupBar, CTKPCommandBar, VERSIONABLE_SCHEMA | 16)
IMPLEMENT_SERIAL(CTKPPopupToolBar, CTKPPopupBar, VERSIONABLE_SCHEMA | 16)

BEGIN_MESSAGE_MAP(CTKPPopupBar, CTKPCommandBar)
    ON_WM_MOUSEACTIVATE()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

CRuntimeClass* CTKPPopupBar::s_pPopupBarClass = nullptr;

// Type and Position are separate: a bar of Type TKPBARTYPE_NORMAL takes the toolbar branch of
// CalcDynamicLayout and doesn't scroll.
CTKPPopupBar::CTKPPopupBar()
{
    Type = TKPBARTYPE_POPUP;
    Position = TKPBAR_POPUP;
    MRUWidth = 0;
}

CTKPPopupBar::~CTKPPopupBar()
{
    // The shadow manager knows shadows by this pointer, so they have to go before the object does.
    CTKPShadowManager::Get().RemoveShadows(this);
}

// MFC frames send this message to learn whether to keep an active caption while another window is
// active. Answering 1 for a window with MFS_SYNCACTIVE keeps the frame from looking inactive while
// a menu is open.
LRESULT CTKPPopupBar::OnFloatStatus(WPARAM wParam, LPARAM)
{
    return (wParam & FS_SYNCACTIVE) && (GetStyle() & MFS_SYNCACTIVE) ? 1 : 0;
}

namespace {

// An object of the class the application chose, or of Bar itself when it chose none or
// chose a class that is no Bar.
template <class Bar>
Bar* NewBarOfClass(CRuntimeClass* chosen, CRuntimeClass* own)
{
    // CreateObject returns null for a class that can't be created dynamically. Casting and
    // deleting null do nothing, so that case and the wrong class both end at a plain Bar.
    CObject* object = (chosen ? chosen : own)->CreateObject();
    auto* bar = dynamic_cast<Bar*>(object);
    if (!bar) {
        delete object;
        bar = new Bar;
    }
    return bar;
}

}  // namespace

// The new bar has no window yet; Popup creates it at the first opening.
CTKPPopupBar* CTKPPopupBar::CreatePopupBar(CTKPCommandBars* commandBars)
{
    CTKPPopupBar* bar = NewBarOfClass<CTKPPopupBar>(s_pPopupBarClass, RUNTIME_CLASS(CTKPPopupBar));
    bar->m_pCommandBars = commandBars;
    return bar;
}

CRuntimeClass* CTKPPopupToolBar::s_pPopupToolBarClass = nullptr;

CTKPPopupToolBar* CTKPPopupToolBar::CreatePopupToolBar(CTKPCommandBars* commandBars)
{
    CTKPPopupToolBar* bar = NewBarOfClass<CTKPPopupToolBar>(s_pPopupToolBarClass, RUNTIME_CLASS(CTKPPopupToolBar));
    bar->m_pCommandBars = commandBars;
    return bar;
}

CTKPCommandBar* CTKPPopupBar::GetParentCommandBar() const
{
    // Null for a popup opened at a point, which has no control behind it.
    return m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
}

// Works in screen coordinates and changes flags to the direction finally taken. The height may
// shrink to fit, which sets clipped; the width stays as asked.
CRect CTKPPopupBar::CalcPopupRect(const CRect& work, CSize size, CPoint point, const CRect& exclude, DWORD& flags,
                                  BOOL& clipped)
{
    clipped = FALSE;
    int x = point.x, y = point.y, cx = size.cx, cy = size.cy;
    // Kept because the right-edge step below may add TKPPOPUP_LEFT, and the last step needs to
    // know what the caller asked for.
    const DWORD startFlags = flags;
    const bool hasWidth = exclude.Width() != 0;
    const bool atPoint = exclude.Height() == 0;
    // Below a control, opening to the left lines up the right edges; beside a control, the popup
    // ends where the control starts. Without an exclude width it ends at the point.
    if (flags == (TKPPOPUP_LEFT | TKPPOPUP_BELOW) && hasWidth)
        x = exclude.right - cx;
    else if ((flags & TKPPOPUP_LEFT) && hasWidth)
        x = exclude.left - cx;
    else if (flags & TKPPOPUP_LEFT)
        x -= cx;

    // Halves are taken of the work area itself, so that a monitor that does
    // not start at 0 is split in its own middle.
    const int bottom = work.bottom - 5;
    // A work area from 0 to 1040 gives bottom 1035 and middle 517, after the margin of 5.
    const int middle = work.top + (bottom - work.top) / 2;
    if (atPoint && y > bottom) {
        y -= cy;
    } else if (y + cy > bottom) {
        if (atPoint) {
            // A point in the upper half moves the popup up just far enough, one in the lower half
            // opens it above the point. With bottom 1035, middle 517 and height 600, y = 500
            // becomes 435 and y = 900 becomes 300.
            y = y < middle ? bottom - cy : y - cy;
        } else if (flags & TKPPOPUP_BELOW) {
            // No room below the control, so try above it.
            y = exclude.top - cy;
            if (y < work.top) {
                clipped = TRUE;
                // Neither side fits, so the popup takes the roomier one and is cut there. With
                // bottom 1035, middle 517, height 700 and a control from 400 to 420, it opens at
                // 420 with a height of 615.
                if (middle >= (exclude.top + exclude.bottom) / 2) {
                    y = exclude.bottom;
                    cy = bottom - y;
                } else {
                    y = work.top;
                    cy = exclude.top - work.top;
                }
            }
        } else {
            // Beside its control the popup may slide up, since it doesn't cover the control that
            // way.
            y = bottom - cy;
        }
    }
    if (y < work.top)
        y = work.top;
    // Catches what the cases above leave too tall, such as a popup higher than the work area that
    // was just moved to its top.
    if (y + cy > bottom) {
        cy = bottom - y;
        clipped = TRUE;
    }

    const bool atRect = !exclude.IsRectEmpty();
    if (x + cx > work.right) {
        if (!atRect) {
            x = x > work.right ? x - cx : work.right - cx;
        } else {
            // A popup below its control shifts to the screen edge; one beside it changes to the
            // other side. The flag is kept for the submenus, which UpdateLocation opens in the
            // same direction.
            x = ((flags & TKPPOPUP_BELOW) ? work.right : exclude.left) - cx;
            flags |= TKPPOPUP_LEFT;
        }
    }
    // Comes after the right-edge test, so that a popup too wide for the place found there is moved
    // back into view on the left.
    if (x < work.left) {
        if (atRect) {
            x = (flags & TKPPOPUP_BELOW) ? work.left : exclude.right;
            flags &= ~TKPPOPUP_LEFT;
        } else if (startFlags & TKPPOPUP_LEFT) {
            // The work area's own left edge: a monitor left of the primary
            // one has negative coordinates.
            x = work.left;
            flags &= ~TKPPOPUP_LEFT;
        }
    }
    return CRect(x, y, x + cx, y + cy);
}

CRect CTKPPopupBar::GetPopupWorkArea() const
{
    // The exclude rectangle decides the monitor when there is one, so the popup stays on the
    // monitor of its control even if the point lies on the next one.
    if (!m_rcExclude.IsRectEmpty())
        return CTKPDrawUtil::GetWorkAreaOfRect(m_rcExclude);
    return CTKPDrawUtil::GetWorkAreaAtPoint(m_ptPopup);
}

CRect CTKPPopupBar::CalcPlacement()
{
    // Has to come first: it sets the controls' rectangles and clears their scroll flags, and
    // LayoutScrolled builds on both.
    CSize size = CalcDynamicLayout(-1, 0);
    DWORD flags = m_dwPopupFlags;
    BOOL clipped = FALSE;
    CRect rect = CalcPopupRect(GetPopupWorkArea(), size, m_ptPopup, m_rcExclude, flags, clipped);
    // Stored for submenus, which read the direction from here.
    m_dwPopupFlags = flags;
    if (clipped && Type == TKPBARTYPE_POPUP) {
        m_bScrolling = TRUE;
        m_nFirstVisible = 0;
        // Takes the size from the computed rectangle, because the window hasn't been resized yet.
        LayoutScrolled(TRUE, rect.Size());
    }
    return rect;
}

// Turns the opening control into m_ptPopup, m_rcExclude and m_dwPopupFlags. Without a control, or
// without a parent window, it leaves them as they are, which keeps the values of PopupAt.
void CTKPPopupBar::UpdateLocation()
{
    CTKPControlPopup* control = m_pControlPopup;
    CTKPCommandBar* parent = control ? control->GetParent() : nullptr;
    if (!control || !parent || !parent->GetSafeHwnd())
        return;
    CTKPCommandBars* commandBars = GetCommandBars();
    const BOOL rtl = commandBars ? commandBars->IsLayoutRTL() : FALSE;
    m_dwPopupFlags = ((control->Flags & 0x4) || rtl) ? TKPPOPUP_LEFT : 0;
    switch (parent->GetPosition()) {
    // No TKPPOPUP_BELOW here: on a bar at the left edge the popup opens beside the control.
    case TKPBAR_LEFT:
        break;
    case TKPBAR_POPUP:
        // A submenu goes on in the direction its parent popup took, so that a cascade turned back
        // at the screen edge doesn't cover its own parents.
        if (parent->GetType() == TKPBARTYPE_POPUP)
            if (auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, parent); popup && (popup->m_dwPopupFlags & TKPPOPUP_LEFT))
                m_dwPopupFlags = TKPPOPUP_LEFT;
        break;
    case TKPBAR_RIGHT:
        m_dwPopupFlags = TKPPOPUP_LEFT;
        break;
    default:
        m_dwPopupFlags |= TKPPOPUP_BELOW;
        break;
    }
    CRect rect = control->GetRect();
    // The list of a combo box drops below its field even on a vertical bar, and its exclude
    // rectangle stays the control's own, unadjusted.
    if (control->GetType() == TKPCONTROL_COMBOBOX && parent->GetPosition() != TKPBAR_POPUP)
        m_dwPopupFlags |= TKPPOPUP_BELOW;
    else
        control->AdjustExcludeRect(rect);
    parent->ClientToScreen(&rect);
    m_rcExclude = rect;
    // The rectangle is in screen coordinates by now. Below starts at its lower left corner, beside
    // at its upper right; CalcPopupRect handles the leftward cases.
    m_ptPopup = (m_dwPopupFlags & TKPPOPUP_BELOW) ? CPoint(rect.left, rect.bottom) : CPoint(rect.right, rect.top);
}

// Opens with no control, so UpdateLocation changes nothing and the point and rectangle set here
// stay in force.
BOOL CTKPPopupBar::PopupAt(int x, int y, LPCRECT exclude)
{
    m_ptPopup = CPoint(x, y);
    if (exclude)
        m_rcExclude = *exclude;
    return Popup(nullptr, FALSE);
}

// Creates the window if needed, lets the owner prepare the menu, then lays it out, shows it and
// starts tracking. Each failure clears m_pControlPopup, since GetParentCommandBar would otherwise
// still name a parent.
BOOL CTKPPopupBar::Popup(CTKPControlPopup* control, BOOL selectFirst)
{
    m_pControlPopup = control;
    CWnd* site = GetSite();
    if (!m_hWnd) {
        // Right to left as the command bars are; without them, as the
        // images are drawn.
        CTKPCommandBars* commandBars = GetCommandBars();
        BOOL rtl = commandBars ? commandBars->IsLayoutRTL() : GetImageManager()->IsDrawReverted();
        LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW));
        CWnd* owner = site && site->GetSafeHwnd() ? site : nullptr;
        // Created empty and not visible, because its size is known only after the layout below.
        if (!CreateEx(WS_EX_TOOLWINDOW | (rtl ? WS_EX_LAYOUTRTL : 0), className, Title,
                      WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MFS_SYNCACTIVE, CRect(0, 0, 0, 0), owner, 0)) {
            m_pControlPopup = nullptr;
            return FALSE;
        }
    }
    // Holds back redrawing until the popup is complete. The early return below has to lower the
    // count itself; the normal way out uses UnlockRedraw.
    ++m_nLockRedraw;
    // Sent before the layout, so that controls changed by the handler are measured in this same
    // opening.
    if (CWnd* ownerSite = GetOwnerSite(); ownerSite && ownerSite->GetSafeHwnd())
        ownerSite->SendMessage(TKPM_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(this));
    m_bTearOffHot = FALSE;
    m_bHasHidden = FALSE;
    m_bScrolling = FALSE;
    m_nFirstVisible = 0;
    // Once the user has expanded one menu, the tracker's flag makes the menus opened after it
    // appear in full.
    m_bExpanded = IsCustomizeMode() || GetMouseTracker()->m_bPopupExpanded;
    UpdateLocation();
    CRect rect = CalcPlacement();
    const BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
    // For a window already visible SWP_NOZORDER cancels the topmost argument and leaves the
    // stacking order alone.
    SetWindowPos(&CWnd::wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | (visible ? SWP_NOZORDER : 0));
    // The messages sent above run other code, which may have destroyed the parent's window. The
    // popup then has nothing to belong to and is taken down again.
    if (control && control->GetParent() && !control->GetParent()->GetSafeHwnd()) {
        --m_nLockRedraw;
        DestroyWindow();
        m_pControlPopup = nullptr;
        return FALSE;
    }
    SetTrackingMode(1, selectFirst, FALSE);
    m_dwUpdateFlags = 0;
    OnUpdateCmdUI(TRUE);
    // The kind is worked out before Animate runs, which matters because Animate clears the parent
    // flag that GetAnimationKind reads.
    Animate(GetAnimationKind());
    CTKPSoundPlayer::Get().PlaySystemSound(CTKPSoundPlayer::Popup);
    if (Position == TKPBAR_POPUP && ShowShadow) {
        // Removing first keeps a repeated opening from stacking a second set of shadows.
        CTKPShadowManager::Get().RemoveShadows(this);
        CTKPShadowManager::Get().CreatePopupShadows(this, m_rcExclude);
    }
    UnlockRedraw();
    return TRUE;
}

// Returns a kind from 2 to 4 when the popup should be animated. The value 5 is outside the range
// that Animate and OnRecalcLayout test for, and so means no animation.
int CTKPPopupBar::GetAnimationKind() const
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars || (m_hWnd && ::GetWindow(m_hWnd, GW_CHILD)) || IsCustomizeMode())
        return 5;
    CTKPCommandBar* parent = GetParentCommandBar();
    // Animate clears this flag on the parent, so the next popups of the same bar appear at once
    // until the flag is set again.
    if (parent && !parent->m_bMouseOnlyTracking)
        return 5;
    int kind = commandBars->options->animation;
    // Kind 0 follows the system settings. Both values start as FALSE, so a failed query means no
    // animation, or no fade.
    if (kind == 0) {
        BOOL animate = FALSE, fade = FALSE;
        ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &animate, 0);
        if (!animate)
            return 5;
        ::SystemParametersInfoW(SPI_GETMENUFADE, 0, &fade, 0);
        return fade ? 4 : 3;
    }
    if (kind == 1) {
        static const int kinds[] = {4, 3, 2};
        // The tick count serves as a cheap random choice among the three kinds.
        return kinds[static_cast<unsigned>(::GetTickCount()) % 3];
    }
    return kind;
}

void CTKPPopupBar::Animate(int kind)
{
    // Comes before the early return, so that an opening without animation clears the flag too.
    if (CTKPCommandBar* parent = GetParentCommandBar())
        parent->m_bMouseOnlyTracking = FALSE;
    if (kind < 2 || kind > 4 || !m_hWnd)
        return;
    // The opening control and the site show as they are now under the
    // growing popup.
    if (m_pControlPopup) {
        m_pControlPopup->RedrawParent();
        if (CTKPCommandBar* parent = m_pControlPopup->GetParent(); parent && parent->GetSafeHwnd())
            parent->UpdateWindow();
    }
    if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
        site->UpdateWindow();
    CRect client;
    GetClientRect(&client);
    CClientDC windowDc(this);
    // The finished popup is drawn into memory first, and the animation reveals that picture in the
    // window.
    CTKPOffscreenDC memory(windowDc.GetSafeHdc(), client);
    DrawCommandBar(&memory);
    GetPaintManager()->AnimatePopup(&windowDc, &memory, client, kind);
}

BOOL CTKPPopupBar::SetTrackingMode(int mode, BOOL selectFirst, BOOL fromKeyboard)
{
    // When the base class refuses the change nothing has opened or closed, so none of the steps
    // below may run.
    if (!CTKPCommandBar::SetTrackingMode(mode, selectFirst, fromKeyboard))
        return FALSE;
    if (mode != 0) {
        NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, m_hWnd, OBJID_MENU, CHILDID_SELF);
        return TRUE;
    }
    // Sent while the window still exists, because the event names it by its handle.
    NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, m_hWnd, OBJID_MENU, CHILDID_SELF);
    // A tip of the closed menu's items must not stay behind.
    if (m_pToolTipContext)
        m_pToolTipContext->CancelToolTip();
    CTKPShadowManager::Get().RemoveShadows(this);
    // Fetched before the window goes, and used after it.
    CWnd* site = GetSite();
    if (m_hWnd)
        DestroyWindow();
    m_bScrolling = FALSE;
    // The window's timers went with it.
    m_scrollDown.runningTimer = m_scrollUp.runningTimer = 0;
    m_nTearOffTimer = 0;
    // GetParentCommandBar works through m_pControlPopup, so the parent is told before that pointer
    // is cleared.
    if (CTKPCommandBar* parent = GetParentCommandBar())
        parent->SetPopuped(-1);
    if (m_pControlPopup)
        m_pControlPopup->m_bPopup = FALSE;
    // The handler still finds m_pControlPopup set and can tell which control the closing popup
    // belonged to.
    if (site && site->GetSafeHwnd())
        site->SendMessage(TKPM_UNINITMENUPOPUP, 0, reinterpret_cast<LPARAM>(this));
    ::Sleep(1);
    m_pControlPopup = nullptr;
    if (site && site->GetSafeHwnd())
        site->UpdateWindow();
    return TRUE;
}

BOOL CTKPPopupBar::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Windows of controls (edit fields) outlive the popup's window.
    CWnd* site = GetSite();
    HWND siteWnd = site ? site->GetSafeHwnd() : nullptr;
    // Starts again from the first child each time, since SetParent takes the current one out of
    // the list that GW_HWNDNEXT would follow.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(m_hWnd, GW_CHILD)) {
        ::ShowWindow(child, SW_HIDE);
        ::SetParent(child, siteWnd);
        if (!siteWnd)
            break;
    }
    return CTKPCommandBar::DestroyWindow();
}

// Brings a control that is scrolled out of sight into view before selecting it, which is how the
// keyboard scrolls a long menu.
BOOL CTKPPopupBar::SetSelected(int index, BOOL keyboard)
{
    CTKPControl* control = GetControl(index);
    if (control && m_bScrolling && (control->HideFlags & TKPHIDE_SCROLL) && m_hWnd) {
        // A flagged control below m_nLastVisible lies above the visible part and becomes its
        // first. Otherwise it becomes the last: with controls 3 to 9 showing, index 12 sets
        // m_nLastVisible to 13, one past it, and the layout fills upwards.
        if (index < m_nLastVisible) {
            m_nFirstVisible = index;
            LayoutScrolledInWindow(TRUE);
        } else {
            m_nLastVisible = index + 1;
            LayoutScrolledInWindow(FALSE);
        }
        Invalidate(FALSE);
    }
    if (!CTKPCommandBar::SetSelected(index, keyboard))
        return FALSE;
    if (m_hWnd) {
        // Every new selection restarts the wait, so the menu expands only when the mouse has
        // rested on the expand button for 900 milliseconds.
        KillTimer(TKPTIMER_EXPAND);
        CTKPCommandBars* commandBars = GetCommandBars();
        if (control && control->GetID() == TKP_ID_EXPAND_MENU && !keyboard && commandBars &&
            commandBars->options->showFullAfterDelay)
            SetTimer(TKPTIMER_EXPAND, 900, nullptr);
    }
    return TRUE;
}

int CTKPPopupBar::OnHookKeyDown(UINT key, LPARAM keyData)
{
    // Down with Ctrl, or Down on the last used command of a personalized menu,
    // shows the rarely used commands and goes on to the next one.
    if (key == VK_DOWN && Type == TKPBARTYPE_POPUP && m_bHasHidden && !m_bExpanded && m_nTrackingMode != 0 &&
        m_nMenuLoopLock == 0 && !IsCustomizeMode() && !IsHelpMode()) {
        CTKPControl* selected = GetControl(m_nSelected);
        // A next index at or before the current one means the search has wrapped around, so the
        // selection is on the last reachable command.
        const int next = NextReachable(m_nSelected, 1);
        // A focused control, such as an edit field, needs the Down key for itself.
        if (!(selected && selected->IsFocused()) &&
            (::GetKeyState(VK_CONTROL) < 0 || (next != -1 && next <= m_nSelected))) {
            // ExpandBar clears the selection, so the starting index is saved. Expanding changes
            // hide flags and not indexes, which keeps it valid, though the expand button may come
            // next.
            const int from = m_nSelected;
            ExpandBar();
            SetSelected(NextReachable(from, 1), TRUE);
            return TKPHOOK_HANDLED;
        }
    }
    return CTKPCommandBar::OnHookKeyDown(key, keyData);
}

BOOL CTKPPopupBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The expand button is a control with a command id, but its command ends here and doesn't go
    // on to the base class.
    if (LOWORD(wParam) == TKP_ID_EXPAND_MENU) {
        ExpandBar();
        return TRUE;
    }
    return CTKPCommandBar::OnCommand(wParam, lParam);
}

// Both flags have to be set before OnRecalcLayout: m_bExpanded stops UpdatePersonalized from
// hiding the commands again, and m_bAnimateExpanding asks for the growing effect.
void CTKPPopupBar::ExpandBar()
{
    if (m_bExpanded || !m_bHasHidden)
        return;
    if (m_pToolTipContext)
        m_pToolTipContext->CancelToolTip();
    m_bAnimateExpanding = TRUE;
    m_bExpanded = TRUE;
    // The submenu and the selection are dropped first, because the controls are about to move.
    SetPopuped(-1);
    SetSelected(-1);
    OnRecalcLayout();
    GetMouseTracker()->m_bPopupExpanded = TRUE;
}

// Returns the index or the id of the first visible default control, or -1 when there is none.
int CTKPPopupBar::GetDefaultItem(BOOL byPosition) const
{
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        if (control->DefaultItem && control->IsVisible())
            return byPosition ? i : control->GetID();
    }
    return -1;
}

void CTKPPopupBar::OnControlsChanged()
{
    CTKPCommandBar::OnControlsChanged();
    OnRecalcLayout();
}

// Lays out an open popup again after its controls or its expanded state have changed, and repeats
// the placement because the new size may need another position.
void CTKPPopupBar::OnRecalcLayout()
{
    // CalcDynamicLayout sets m_bNoPosition while it works, so a change it makes to the controls
    // can't start a second layout inside the first.
    if (m_bNoPosition || !m_hWnd || !IsTracking())
        return;
    CTKPShadowManager::Get().RemoveShadows(this);
    UpdateShortcuts();
    UpdateLocation();
    // CalcPlacement sets this again if the new size still doesn't fit.
    m_bScrolling = FALSE;
    CRect rect = CalcPlacement();
    // Hidden first and the site repainted, so that the old, smaller popup isn't visible under the
    // animation.
    if (m_bAnimateExpanding) {
        ShowWindow(SW_HIDE);
        if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
            site->UpdateWindow();
    }
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const int kind = GetAnimationKind();
    if (m_bAnimateExpanding && kind >= 2 && kind <= 4) {
        CRect client;
        GetClientRect(&client);
        CClientDC windowDc(this);
        CTKPOffscreenDC memory(windowDc.GetSafeHdc(), client);
        DrawCommandBar(&memory);
        // A popup that opened above its control grows upwards.
        const BOOL anchoredTop = !(m_rcExclude.Height() > 0 && rect.bottom <= m_rcExclude.top);
        GetPaintManager()->AnimateExpanding(this, &windowDc, &memory, anchoredTop);
    }
    CTKPSoundPlayer::Get().PlaySystemSound(CTKPSoundPlayer::Popup);
    if (ShowShadow)
        CTKPShadowManager::Get().CreatePopupShadows(this, m_rcExclude);
    if (m_pControlPopup)
        m_pControlPopup->UpdateShadow();
    Invalidate(FALSE);
    // The flag holds for one layout; later ones appear without the effect.
    m_bAnimateExpanding = FALSE;
}

void CTKPPopupBar::UpdateShortcuts()
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars || !commandBars->options->autoShortcutText)
        return;
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        // Hidden controls and those without a positive id keep the shortcut text they have.
        if (!control->IsVisible() || control->GetID() <= 0)
            continue;
        CString text;
        commandBars->GetShortcutManager()->FindDefaultAccelerator(static_cast<UINT>(control->GetID()), text);
        control->m_strShortcutTextAuto = text;
    }
}

// Decides which controls a personalized menu hides, marking them with TKPHIDE_MRU and setting
// m_bHasHidden. It has to run before the popup is measured, since the layout skips flagged
// controls and makes room for the expand button.
void CTKPPopupBar::UpdatePersonalized()
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars)
        return;
    // These flags come from scrolling and from an earlier run of this method. They are masked out
    // when judging a control, or one hidden last time would look hidden for some other reason.
    const DWORD personalFlags = TKPHIDE_SCROLL | TKPHIDE_MRU;
    if (commandBars->options->alwaysShowFullMenus) {
        for (int i = 0; i < Controls->GetCount(); ++i)
            Controls->GetAt(i)->SetRarelyUsed(0);
        m_bExpanded = TRUE;
    } else {
        m_bHasHidden = FALSE;
        bool inUse = false;
        for (int i = 0; i < Controls->GetCount(); ++i) {
            CTKPControl* control = Controls->GetAt(i);
            const bool plain = (control->HideFlags & ~personalFlags) == 0;
            if (plain && commandBars->IsControlHidden(control)) {
                control->m_bRarelyUsed = 1;
            } else {
                control->m_bRarelyUsed = 0;
                // The expand button is left out, since it alone doesn't make a menu in use.
                if (plain && control->GetID() != TKP_ID_EXPAND_MENU)
                    inUse = true;
            }
        }
        for (int i = 0; i < Controls->GetCount(); ++i)
            Controls->GetAt(i)->HideFlags &= ~static_cast<DWORD>(TKPHIDE_MRU);
        // Hides only when something is left to show. Of 8 commands with 3 in use, 5 are hidden;
        // with none in use all 8 appear, instead of a menu holding nothing but the expand button.
        if (!m_bExpanded && inUse)
            for (int i = 0; i < Controls->GetCount(); ++i)
                if (CTKPControl* control = Controls->GetAt(i); control->m_bRarelyUsed) {
                    control->HideFlags |= TKPHIDE_MRU;
                    m_bHasHidden = TRUE;
                }
        return;
    }
    for (int i = 0; i < Controls->GetCount(); ++i)
        Controls->GetAt(i)->HideFlags &= ~static_cast<DWORD>(TKPHIDE_MRU);
}

// Sets the rectangles of the controls and returns the size of the whole popup; both parameters are
// ignored. A menu becomes one column of equal width, a popup toolbar is wrapped by the control
// list itself.
CSize CTKPPopupBar::CalcDynamicLayout(int, DWORD)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    // A popup can be measured before it has a window; the null window gives the dc of the screen.
    CClientDC dc(m_hWnd ? this : nullptr);
    CFont* font = manager->GetControlFont(this, FALSE);
    CTKPFontSelector select(&dc, font && font->GetSafeHandle() ? font : nullptr);
    CRect borders = Type == TKPBARTYPE_NORMAL ? Borders : manager->GetBarBorders(this);
    // For a toolbar the borders come from the bar and the width from MRUWidth. The tear-off strip
    // is added to the top border, which moves the controls below it.
    if (Type == TKPBARTYPE_NORMAL) {
        const int strip = TearOffPopup ? manager->DrawTearOffGripper(&dc, CRect(0, 0, 0, 0), FALSE, FALSE).cy : 0;
        borders.top += strip;
        UpdateShortcuts();
        CSize size = Controls->CalcDynamicSize(&dc, MRUWidth, TKPLM_HORZ | TKPLM_COMMIT | TKPLM_GROUPWRAP, borders);
        m_rcTearOff = TearOffPopup ? CRect(Borders.left, Borders.top, size.cx - Borders.right, borders.top)
                                   : CRect(0, 0, 0, 0);
        return size;
    }
    m_bNoPosition = TRUE;
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int separator = manager->DrawSeparator(&dc, this, nullptr, FALSE).cy;
    const int strip = TearOffPopup ? manager->DrawTearOffGripper(&dc, CRect(0, 0, 0, 0), FALSE, FALSE).cy : 0;
    borders.top += strip;
    for (int i = 0; i < Controls->GetCount(); ++i)
        Controls->GetAt(i)->OnCalcDynamicSize(0);
    // Needed before the expand button is considered, because it sets m_bHasHidden.
    UpdatePersonalized();

    CTKPControl* expand = Controls->FindControl(TKP_ID_EXPAND_MENU);
    int expandHeight = 0;
    if (m_bHasHidden) {
        // The button is added the first time it is needed and stays in the list from then on,
        // hidden while nothing is left out.
        if (!expand) {
            expand = Controls->Add(TKPCONTROL_BUTTON, TKP_ID_EXPAND_MENU, L"", -1, TRUE);
            if (expand)
                expand->Flags = 0x5A;
        }
        if (expand)
            expandHeight = manager->DrawSpecialControl(&dc, 1, expand, this, FALSE, nullptr).cy;
        // The button's height becomes part of the bottom border, so the final height includes it
        // though it isn't in the column.
        borders.bottom += expandHeight;
    }
    // Keeps the button out of the loops below; it is placed by hand under the last control.
    if (expand)
        expand->HideFlags |= TKPHIDE_GENERIC;
    UpdateShortcuts();

    // No control may ask for more than a third of the primary monitor's work area.
    const int maxWidth = static_cast<int>(work.right * 0.3333333333333333);
    int y = borders.top, widest = 0;
    bool first = true;
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        // Each layout starts unscrolled; LayoutScrolled sets the flag again if the result is too
        // tall.
        control->HideFlags &= ~static_cast<DWORD>(TKPHIDE_SCROLL);
        if (control->HideFlags != 0)
            continue;
        // A group that begins with the first control shown gets no separator, since there is
        // nothing above to separate it from.
        if (control->GetBeginGroup() && !first)
            y += separator;
        first = false;
        CFont* controlFont = manager->GetControlFont(this, control->DefaultItem);
        CTKPFontSelector fontSelect(&dc, controlFont && controlFont->GetSafeHandle() ? controlFont : nullptr);
        CSize size = control->GetSize(&dc);
        size.cx = std::min<int>(size.cx, maxWidth);
        control->SetRect(CRect(borders.left, y, borders.left + size.cx, y + size.cy));
        control->m_bWrap = FALSE;
        widest = std::max<int>(widest, size.cx);
        y += size.cy;
    }
    // The widest control is known only after the first pass. Controls of 80, 120 and 95 all become
    // 120 wide, so that highlights span the whole menu.
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        if (control->HideFlags == 0) {
            CRect rect = control->GetRect();
            rect.right = rect.left + widest;
            control->SetRect(rect);
            control->m_rcRow = rect;
        }
    }
    if (m_bHasHidden && expand) {
        expand->HideFlags &= ~static_cast<DWORD>(TKPHIDE_GENERIC);
        expand->SetRect(CRect(borders.left, y, borders.left + widest, y + expandHeight));
    }
    m_rcTearOff = TearOffPopup ? CRect(borders.left, borders.top - strip, borders.left + widest, borders.top)
                               : CRect(0, 0, 0, 0);
    m_bNoPosition = FALSE;
    const int width = std::max<int>(22, borders.left + borders.right + widest);
    // With no control laid out, first is still set and 22 stands in for the column, so an empty
    // popup stays visible. The width has the same lower limit.
    const int height = (first ? 22 : y) + borders.bottom;
    return CSize(width, height);
}

// For a popup that is already open, whose client area is the room to fill.
void CTKPPopupBar::LayoutScrolledInWindow(BOOL fromTop)
{
    CRect client;
    GetClientRect(&client);
    LayoutScrolled(fromTop, client.Size());
}

// Shows as many controls as fit and flags the others with TKPHIDE_SCROLL. From the top,
// m_nFirstVisible is given and m_nLastVisible is worked out; from the bottom it is the other way
// round. Only vertical positions change, so CalcDynamicLayout must have set the rectangles before.
void CTKPPopupBar::LayoutScrolled(BOOL fromTop, CSize client)
{
    const int height = client.cy;
    constexpr int kButton = 16;
    CTKPBarPaintManager* manager = GetPaintManager();
    CRect borders = manager->GetBarBorders(this);
    CClientDC dc(m_hWnd ? this : nullptr);
    const int separator = manager->DrawSeparator(&dc, this, nullptr, FALSE).cy;
    const int count = Controls->GetCount();
    const int width = client.cx;
    auto place = [](CTKPControl* control, int top) {
        CRect rect = control->GetRect();
        rect.MoveToY(top);
        control->SetRect(rect);
        control->m_rcRow = rect;
    };
    // An empty rectangle means no button, which is what the drawing and the mouse handling go by.
    m_scrollUp.rect.SetRectEmpty();
    m_scrollDown.rect.SetRectEmpty();
    const int limit = height - borders.bottom;
    if (fromTop) {
        // With a single control hidden above, the scroll button would take the room that hiding it
        // saves, so the control is shown instead.
        if (m_nFirstVisible == 1)
            m_nFirstVisible = 0;
        int y = borders.top;
        if (m_nFirstVisible > 0) {
            m_scrollUp.rect = CRect(borders.left, y, width - borders.right, y + kButton);
            y += kButton;
        }
        int i = 0;
        for (; i < m_nFirstVisible && i < count; ++i)
            Controls->GetAt(i)->HideFlags |= TKPHIDE_SCROLL;
        m_nLastVisible = count;
        bool firstShown = true;
        for (; i < count; ++i) {
            CTKPControl* control = Controls->GetAt(i);
            control->HideFlags &= ~static_cast<DWORD>(TKPHIDE_SCROLL);
            if (control->HideFlags != 0)
                continue;
            int top = y + (control->GetBeginGroup() && !firstShown ? separator : 0);
            // The bottom button's place stays free.
            if (top + control->GetRect().Height() > limit - kButton) {
                m_nLastVisible = i;
                break;
            }
            place(control, top);
            y = top + control->GetRect().Height();
            firstShown = false;
        }
        // Controls from the cut onwards may still be unflagged from the previous layout.
        for (int k = m_nLastVisible; k < count; ++k)
            Controls->GetAt(k)->HideFlags |= TKPHIDE_SCROLL;
        if (m_nLastVisible < count)
            m_scrollDown.rect = CRect(borders.left, limit - kButton, width - borders.right, limit);
        return;
    }
    // The same rule at the other end: a single hidden last control is shown in place of the
    // button.
    if (m_nLastVisible == count - 1)
        m_nLastVisible = count;
    int y = limit;
    if (m_nLastVisible < count) {
        m_scrollDown.rect = CRect(borders.left, limit - kButton, width - borders.right, limit);
        y -= kButton;
    }
    for (int k = m_nLastVisible; k < count; ++k)
        Controls->GetAt(k)->HideFlags |= TKPHIDE_SCROLL;
    int i = m_nLastVisible - 1;
    // Stays 0 unless the loop runs out of room, which means the controls reach up to the start of
    // the list.
    m_nFirstVisible = 0;
    for (; i >= 0; --i) {
        CTKPControl* control = Controls->GetAt(i);
        control->HideFlags &= ~static_cast<DWORD>(TKPHIDE_SCROLL);
        if (control->HideFlags != 0)
            continue;
        int top = y - control->GetRect().Height();
        // The top button's place stays free.
        if (top < borders.top + kButton) {
            m_nFirstVisible = i + 1;
            break;
        }
        place(control, top);
        // Going upwards, the separator belongs above the control just placed, so it is taken off
        // before the next one.
        y = top - (control->GetBeginGroup() ? separator : 0);
    }
    for (int k = 0; k < m_nFirstVisible; ++k)
        Controls->GetAt(k)->HideFlags |= TKPHIDE_SCROLL;
    if (m_nFirstVisible > 0)
        m_scrollUp.rect = CRect(borders.left, borders.top, width - borders.right, borders.top + kButton);
}

void CTKPPopupBar::OnTimer(UINT_PTR id)
{
    if (id == TKPTIMER_EXPAND) {
        // The wait is for one shot; without this the timer would fire again every 900
        // milliseconds.
        KillTimer(id);
        CTKPControl* control = GetControl(m_nSelected);
        // The selection may have moved since the timer was set.
        if (control && control->GetID() == TKP_ID_EXPAND_MENU)
            ExpandBar();
        return;
    }
    if (id == TKPTIMER_TEAROFF) {
        // A mouse that leaves the popup sends it no more moves, so the timer asks for the cursor
        // position to notice that the strip should cool down.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        const BOOL over = m_rcTearOff.PtInRect(cursor);
        // While m_bTearing is set the strip stays hot even with the cursor away from it.
        if (over != m_bTearOffHot && (over || !m_bTearing)) {
            m_bTearOffHot = over;
            InvalidateRect(m_rcTearOff, FALSE);
        }
        if (!over && !m_bTearing) {
            KillTimer(id);
            m_nTearOffTimer = 0;
        }
        return;
    }
    if (id == TKPTIMER_SCROLLDOWN || id == TKPTIMER_SCROLLUP) {
        const BOOL down = id == TKPTIMER_SCROLLDOWN;
        // Stops at the end of the list, or when a new layout has ended scrolling.
        if (!m_bScrolling || (down ? m_nLastVisible >= Controls->GetCount() : m_nFirstVisible <= 0)) {
            RunScrollButton(down ? m_scrollDown : m_scrollUp, FALSE);
            return;
        }
        if (down) {
            // Moves the lower end by one control and fills upwards from it. Of 20 controls, an end
            // of 18 becomes 19, which LayoutScrolled raises to 20, so the last step shows two.
            ++m_nLastVisible;
            LayoutScrolledInWindow(FALSE);
        } else {
            --m_nFirstVisible;
            LayoutScrolledInWindow(TRUE);
        }
        Invalidate(FALSE);
        return;
    }
    CTKPCommandBar::OnTimer(id);
}

void CTKPPopupBar::OnMouseMove(UINT flags, CPoint point)
{
    // The control that opened the popup stays selected on its bar.
    if (m_pControlPopup && m_pControlPopup->GetParent())
        if (CTKPCommandBar* parent = m_pControlPopup->GetParent(); parent->GetSelected() != m_pControlPopup->m_nIndex)
            parent->SetSelected(m_pControlPopup->m_nIndex, FALSE);
    // The strip is no control, so submenu and selection are dropped, and the timer takes over the
    // highlight from here.
    if (TearOffPopup && m_rcTearOff.PtInRect(point) && !IsCustomizeMode()) {
        SetPopuped(-1);
        SetSelected(-1);
        m_nTearOffTimer = SetTimer(TKPTIMER_TEAROFF, 80, nullptr);
        return;
    }
    if (m_bScrolling) {
        const BOOL overDown = m_scrollDown.rect.PtInRect(point), overUp = m_scrollUp.rect.PtInRect(point);
        // Both buttons are updated on each move, so moving from one to the other stops the first.
        RunScrollButton(m_scrollDown, overDown);
        RunScrollButton(m_scrollUp, overUp);
        if (overDown || overUp) {
            // The submenu is closed because the control it belongs to is about to scroll away.
            SetPopuped(-1);
            return;
        }
    }
    CTKPCommandBar::OnMouseMove(flags, point);
}

// Starts or stops one button's timer. The call can be repeated: a running timer isn't set again,
// as that would restart its 80 milliseconds at each mouse move and delay the scrolling.
void CTKPPopupBar::RunScrollButton(CTKPPopupScrollButton& button, BOOL run)
{
    if (run && !button.runningTimer && m_hWnd)
        button.runningTimer = SetTimer(button.timerId, 80, nullptr);
    else if (!run && button.runningTimer) {
        if (m_hWnd)
            KillTimer(button.timerId);
        button.runningTimer = 0;
    }
}

// The tear-off strip and the scroll arrows aren't controls, so they are drawn here, after the base
// class has painted the bar.
void CTKPPopupBar::DrawCommandBar(CDC* dc)
{
    CTKPCommandBar::DrawCommandBar(dc);
    if (TearOffPopup && !m_rcTearOff.IsRectEmpty())
        GetPaintManager()->DrawTearOffGripper(dc, m_rcTearOff, m_bTearOffHot, TRUE);
    if (!m_bScrolling)
        return;
    const COLORREF color = ::GetSysColor(COLOR_BTNTEXT);
    CTKPBarPaintManager* manager = GetPaintManager();
    if (!m_scrollUp.rect.IsRectEmpty()) {
        CPoint c = m_scrollUp.rect.CenterPoint();
        manager->DrawTriangle(dc, CPoint(c.x - 3, c.y + 1), CPoint(c.x + 3, c.y + 1), CPoint(c.x, c.y - 2), color);
    }
    if (!m_scrollDown.rect.IsRectEmpty()) {
        CPoint c = m_scrollDown.rect.CenterPoint();
        manager->DrawTriangle(dc, CPoint(c.x - 3, c.y - 1), CPoint(c.x + 3, c.y - 1), CPoint(c.x, c.y + 2), color);
    }
}

// Takes over the popup's settings when the source is a popup too. Nothing here copies the state of
// an open popup, such as its position, scrolling or timers.
void CTKPPopupBar::Copy(CTKPCommandBar* source, BOOL recursive)
{
    CTKPCommandBar::Copy(source, recursive);
    if (auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, source)) {
        TearOffPopup = popup->TearOffPopup;
        TearOffCaption = popup->TearOffCaption;
        TearOffId = popup->TearOffId;
        TearOffWidth = popup->TearOffWidth;
        ShowShadow = popup->ShowShadow;
        Borders = popup->Borders;
    }
}
