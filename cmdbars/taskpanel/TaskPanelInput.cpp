// The task panel's mouse and keyboard: hot tracking, pressing and clicking
// items, expanding groups, the focus item and keyboard navigation, the
// mouse wheel and the scroll buttons of the active group.
#include "cmdbars/taskpanel/TaskPanel.h"

#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/MouseTracker.h"

#include <algorithm>

namespace {

// Turns mouse and keyboard messages into changes of three item pointers: hot, pressed and focused.
// Hit tests feed the hot and pressed items, and a click runs only when the button comes up while
// both are the same item. Keyboard moves ask GetNextFocusableItem for a target and pass it to
// SetFocusedItem, which also handles selection, scrolling into view and notifications. Mouse
// capture backs each press, so losing it cancels the press. A held scroll button runs its own
// message loop until it is released or the capture goes.
const UINT_PTR kScrollTimer = 202;

}  // namespace

// Fetches one message for a nested loop. Pending paints are dispatched first, so the panel redraws
// between scroll steps even though WM_PAINT normally comes last. On WM_QUIT the exit code is
// posted again, because the outer message loop must see it too, and FALSE ends the nested loop.
BOOL CTKPTaskPanel::PumpMessage(MSG& msg)
{
    MSG paint;
    while (::PeekMessageW(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageW(&paint);
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    return TRUE;
}

BOOL CTKPTaskPanel::IsMouseTrackerBusy()
{
    // The thread's tracker, made on first use.
    const CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    return tracker->IsMouseLocked(nullptr) || tracker->m_nCaptureLoop > 0;
}

void CTKPTaskPanel::SetHotItem(CTKPTaskPanelItem* item)
{
    if (item == m_pHotItem)
        return;
    ReplaceReference(m_pHotItem, item);
    if (m_pHotItem && ::IsWindow(m_hWnd)) {
        // A leave request is used up by one WM_MOUSELEAVE, so each new hot item asks again;
        // OnMouseLeave relies on that message to cool the item.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

void CTKPTaskPanel::GrabFocus()
{
    if (m_bAcceptFocus && ::IsWindow(m_hWnd) && ::GetFocus() != m_hWnd) {
        // SetFocus sends WM_SETFOCUS before it returns. The guard makes FocusFromTabOrder ignore
        // it, so that a focus taken by a click is not mistaken for tabbing in, which would move
        // the focus to another item.
        m_bFocusGuard = TRUE;
        SetFocus();
        m_bFocusGuard = FALSE;
    }
}

// Makes the item the focused one and takes the window focus. TRUE for focusRect turns the focus
// rectangle on if the panel accepts focus; FALSE leaves it as it was. Both this flag and the
// window focus are dealt with before the test for an unchanged item, so repeating the call on the
// same item still has those effects, but sends no notification.
void CTKPTaskPanel::SetFocusedItem(CTKPTaskPanelItem* item, BOOL focusRect)
{
    if (focusRect)
        m_bDrawFocusRect = m_bAcceptFocus;
    GrabFocus();
    if (item == m_pFocusedItem)
        return;
    // Skipped when the selection follows the focus: there SetSelected would call back into this
    // method, and IsSelected reads the focused item anyway.
    if (item && m_bSelectOnFocus && item->GetType() == TKP_TPITEM_LINK && !m_bSelectionFollowsFocus) {
        CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroupItem*>(item)->GetGroup();
        if (group)
            group->SetSelectedItem(static_cast<CTKPTaskPanelGroupItem*>(item));
    }
    ReplaceReference(m_pFocusedItem, item);
    if (!::IsWindow(m_hWnd))
        return;
    EnsureVisible(item);
    Invalidate(FALSE);
    NotifyOwner(TPN_FOCUSCHANGED, 0);
    if (item)
        CTKPAccessible::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, GetAccessibleChildId(item));
}

BOOL CTKPTaskPanel::IsDrawFocusRect() const
{
    return m_bDrawFocusRect && ::IsWindow(m_hWnd) && ::GetFocus() == m_hWnd;
}

// Walks the visible items in display order until one accepts the focus; null means the walk ran
// out. A null item starts before the first group or after the last. Going forward, a group leads
// to its first visible item, even with groupsOnly; going back, it leads to the last item of the
// group before. groupsOnly matters only when starting from an item: forward jumps to the next
// group, back to the item's own group.
CTKPTaskPanelItem* CTKPTaskPanel::GetNextFocusableItem(CTKPTaskPanelItem* item, int direction, BOOL groupsOnly,
                                                      BOOL byRows) const
{
    if (GetGroupCount() == 0)
        return nullptr;
    auto nextGroup = [this](const CTKPTaskPanelItem* group, int step) { return GetNextVisibleGroup(group, step); };
    auto lastItemOr = [](CTKPTaskPanelGroup* group) -> CTKPTaskPanelItem* {
        CTKPTaskPanelItem* last = group->GetItems()->GetLastVisibleItem();
        return last ? last : group;
    };
    for (;;) {
        CTKPTaskPanelItem* next = nullptr;
        if (direction > 0) {
            if (!item) {
                next = nextGroup(nullptr, 1);
            } else if (item->IsGroup()) {
                CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroup*>(item);
                next = group->GetItems()->GetFirstVisibleItem();
                if (!next)
                    next = nextGroup(group, 1);
            } else {
                CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroupItem*>(item)->GetGroup();
                if (!group)
                    return nullptr;
                if (!groupsOnly) {
                    // By rows, a step covers a whole row. With 3 columns, down from index 1 tries
                    // 4, then 7 if 4 is hidden; up from index 1 tries -2, finds nothing and falls
                    // back to the group itself.
                    const int step = byRows ? group->GetColumns() : 1;
                    next = group->GetItems()->GetAt(group->GetItems()->GetNextVisibleIndex(item->GetIndex(), step));
                }
                if (!next)
                    next = nextGroup(group, 1);
            }
        } else {
            if (!item) {
                CTKPTaskPanelGroup* last = nextGroup(nullptr, -1);
                next = last ? lastItemOr(last) : nullptr;
            } else if (item->IsGroup()) {
                CTKPTaskPanelGroup* previous = nextGroup(item, -1);
                next = previous ? lastItemOr(previous) : nullptr;
            } else {
                CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroupItem*>(item)->GetGroup();
                if (!group)
                    return nullptr;
                if (!groupsOnly) {
                    const int step = byRows ? group->GetColumns() : 1;
                    next = group->GetItems()->GetAt(group->GetItems()->GetNextVisibleIndex(item->GetIndex(), -step));
                }
                if (!next)
                    next = group;
            }
        }
        if (!next)
            return nullptr;
        // The candidate becomes the new starting point, so a refused one is stepped over on the
        // next pass.
        item = next;
        // Links of a collapsed group are passed over although they are visible and enabled
        // themselves, since IsAcceptFocus does not look at the group's state.
        if (!item->IsGroup() && item->GetType() == TKP_TPITEM_LINK) {
            CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroupItem*>(item)->GetGroup();
            if (group && !group->IsExpanded())
                continue;
        }
        if (item->IsAcceptFocus())
            return item;
    }
}

CTKPTaskPanelGroup* CTKPTaskPanel::GetNextVisibleGroup(const CTKPTaskPanelItem* group, int step) const
{
    // Without a starting group the index lies just outside the list, so the first step lands on an
    // end: with 3 groups, step 1 goes from -1 to 0 and step -1 goes from 3 to 2.
    const int index = group ? group->GetIndex() : (step > 0 ? -1 : GetGroupCount());
    return static_cast<CTKPTaskPanelGroup*>(m_pGroups->GetAt(m_pGroups->GetNextVisibleIndex(index, step)));
}

void CTKPTaskPanel::UpdateScrollButtonsHot(CPoint point)
{
    CTKPTaskPanelScrollButton* hit = HitTestScrollButton(point);
    for (CTKPTaskPanelScrollButton* button : {m_pScrollUp, m_pScrollDown}) {
        const BOOL hot = button == hit;
        // Compares truth values, since two BOOLs can both be true and still differ as numbers. An
        // unchanged button is skipped, which saves a repaint on every mouse move.
        if ((button->bHot != FALSE) == (hot != FALSE))
            continue;
        button->bHot = hot;
        Invalidate(FALSE);
        if (hot) {
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
    }
}

void CTKPTaskPanel::OnMouseMove(UINT flags, CPoint point)
{
    CWnd::OnMouseMove(flags, point);
    if (!IsMouseTrackerBusy()) {
        CTKPTaskPanelItem* item = HitTestItem(point, FALSE);
        HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
        // Items turn hot only while the foreground window is the last active popup of the panel's
        // top-level window, or that window itself when it has no popup.
        const BOOL active = top && ::GetLastActivePopup(top) == ::GetForegroundWindow();
        // During a press no other item can turn hot. Moving off the pressed item therefore clears
        // the hot item, and OnLButtonUp then makes no click of the release.
        if (!item || !item->IsAcceptFocus() || !active || (m_pPressedItem && m_pPressedItem != item))
            item = nullptr;
        SetHotItem(item);
    }
    // The distance is the sum of both axes: 3 across and 2 down make 5 and start a drag, while 2
    // and 2 make 4 and do not.
    if (m_pPressedItem && abs(point.x - m_ptMouseDown.x) + abs(point.y - m_ptMouseDown.y) > 4) {
        CTKPTaskPanelItem* pressed = m_pPressedItem;
        // A drag that runs releases the capture, which clears the press; one that may
        // not run leaves the item pressed so the button-up still clicks it.
        if (pressed->IsGroup())
            StartGroupDrag(static_cast<CTKPTaskPanelGroup*>(pressed));
        else
            StartItemDrag(static_cast<CTKPTaskPanelGroupItem*>(pressed));
    }
    UpdateScrollButtonsHot(point);
}

void CTKPTaskPanel::OnMouseLeave()
{
    SetHotItem(nullptr);
    for (CTKPTaskPanelScrollButton* button : {m_pScrollUp, m_pScrollDown}) {
        if (button->bHot) {
            button->bHot = FALSE;
            Invalidate(FALSE);
        }
    }
}

void CTKPTaskPanel::OnLButtonDown(UINT flags, CPoint point)
{
    CTKPTaskPanelItem* item = HitTestItem(point, FALSE);
    if (item && item->IsAcceptFocus()) {
        SetFocusedItem(item, FALSE);
        // With the capture the button-up arrives here even when the pointer has left the window.
        SetCapture();
        m_ptMouseDown = point;
        m_pPressedItem = item;
        Invalidate(FALSE);
    } else {
        GrabFocus();
    }
    if (CTKPTaskPanelScrollButton* button = HitTestScrollButton(point))
        TrackScrollButton(button);
    CWnd::OnLButtonDown(flags, point);
}

// Scrolls the button's group by one row for as long as the button is held, in a nested message
// loop that returns only when the hold is over. The loop ends on button-up, Esc, WM_QUIT, a lost
// capture or a button that becomes disabled, for instance when the group reaches its end.
void CTKPTaskPanel::TrackScrollButton(CTKPTaskPanelScrollButton* button)
{
    if (!button || !button->bEnabled || !button->pScrollGroup)
        return;
    // Held down: scroll at once, then repeatedly while it stays pressed.
    const int step = (button->bScrollUp ? -1 : 1) * button->pScrollGroup->GetColumns();
    button->bPressed = TRUE;
    SetCapture();
    button->pScrollGroup->ScrollItems(step);
    Invalidate(FALSE);
    // The first repeat waits 500 ms, and after it the same timer is set again to 50 ms. A hold of
    // about 600 ms thus scrolls four times: at 0, 500, 550 and 600.
    SetTimer(kScrollTimer, 500);
    BOOL first = TRUE;
    MSG msg;
    while (::GetCapture() == m_hWnd && button->bEnabled && PumpMessage(msg)) {
        // Handled here and not dispatched. Mouse moves and key presses are dropped below, so
        // nothing turns hot and no key moves the focus during the hold.
        if (msg.message == WM_TIMER && msg.hwnd == m_hWnd && msg.wParam == kScrollTimer) {
            button->pScrollGroup->ScrollItems(step);
            Invalidate(FALSE);
            if (first) {
                SetTimer(kScrollTimer, 50);
                first = FALSE;
            }
        } else if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
            break;
        } else if (msg.message != WM_MOUSEMOVE && msg.message != WM_KEYDOWN) {
            ::DispatchMessageW(&msg);
        }
    }
    KillTimer(kScrollTimer);
    button->bPressed = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Invalidate(FALSE);
}

void CTKPTaskPanel::OnLButtonUp(UINT, CPoint)
{
    if (!m_pPressedItem)
        return;
    CTKPTaskPanelItem* item = m_pPressedItem;
    item->InternalAddRef();  // a notification may remove it
    // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED and
    // OnCaptureChanged clears the press as well; from here on the local pointer and its reference
    // carry the item.
    m_pPressedItem = nullptr;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Invalidate(FALSE);
    if (item == m_pHotItem) {
        if (item->IsGroup())
            static_cast<CTKPTaskPanelGroup*>(item)->SetExpanded(!static_cast<CTKPTaskPanelGroup*>(item)->IsExpanded());
        else
            OnClick(item);
    }
    item->InternalRelease();
}

// Windows sends this message in place of the second button-down, so the normal press handling has
// to run here too. The release that follows can still click, which puts the double-click
// notification between two clicks.
void CTKPTaskPanel::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
    if (m_pPressedItem && !m_pPressedItem->IsGroup() && m_pPressedItem == m_pHotItem)
        NotifyOwner(TPN_ITEMDBLCLICK, reinterpret_cast<LPARAM>(m_pPressedItem));
}

void CTKPTaskPanel::OnRButtonDown(UINT flags, CPoint point)
{
    CTKPTaskPanelItem* item = HitTestItem(point, FALSE);
    if (item && item->IsAcceptFocus()) {
        // Focused first, so the owner finds the item under the pointer already focused when the
        // notification arrives.
        SetFocusedItem(item, FALSE);
        NotifyOwner(TPN_ITEMRCLICK, reinterpret_cast<LPARAM>(item));
    }
    CWnd::OnRButtonDown(flags, point);
}

// Cancels the press whenever the capture goes, whether through a release, a drag or another window
// taking it. A later button-up then finds no pressed item and does nothing.
void CTKPTaskPanel::OnCaptureChanged(CWnd* wnd)
{
    m_pPressedItem = nullptr;
    Invalidate(FALSE);
    CWnd::OnCaptureChanged(wnd);
}

BOOL CTKPTaskPanel::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_pHotItem) {
        ::SetCursor(m_hHandCursor);
        // TRUE stops further processing, which would otherwise put the window class's cursor back.
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

BOOL CTKPTaskPanel::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (m_bScrollBarVisible) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ::GetScrollInfo(m_hWnd, SB_VERT, &si);
        // The highest position that still fills the page: nMax 299 and nPage 100 give 200. From
        // 195 a turn down stops at 200, not 205. Only the sign of delta counts, not its size.
        const int limit = (std::max)(0, si.nMax - static_cast<int>(si.nPage) + 1);
        int pos = delta > 0 ? (std::max)(0, si.nPos - 10) : (std::min)(limit, si.nPos + 10);
        SetScrollOffset(pos);
    } else if (m_nBehaviour != 0 && m_pActiveGroup) {
        const BOOL up = delta > 0;
        // Up to three rows per message; CanScroll is asked before each, so the group stops at its
        // end.
        for (int i = 0; i < 3 && m_pActiveGroup->CanScroll(up); i++)
            m_pActiveGroup->ScrollItems((up ? -1 : 1) * m_pActiveGroup->GetColumns());
    }
    Invalidate(FALSE);
    return CWnd::OnMouseWheel(flags, delta, point);
}

UINT CTKPTaskPanel::OnGetDlgCode()
{
    // Inside a dialog, Tab and the arrow keys would otherwise move between controls and never
    // reach OnKeyDown. In return, OnKeyDown has to pass the focus on itself once Tab runs out of
    // items.
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
}

void CTKPTaskPanel::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    FocusFromTabOrder(oldWnd);
    Invalidate(FALSE);
}

HWND CTKPTaskPanel::GetNextTabWindow(BOOL previous) const
{
    CWnd* parent = GetParent();
    HWND next = parent ? ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, previous) : nullptr;
    // GetNextDlgTabItem comes back to the starting control when there is no other tab stop; that
    // counts as none.
    return next == m_hWnd ? nullptr : next;
}

// Picks an item when the user tabs into the panel: the first focusable one for Tab, the last for
// Shift+Tab. The focus must come from the neighbouring tab stop on the matching side; otherwise
// the focused item stays as it was.
void CTKPTaskPanel::FocusFromTabOrder(CWnd* previous)
{
    if (m_bFocusGuard || !previous)
        return;
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    // Shift+Tab comes from the stop after the panel, Tab from the one before it.
    HWND from = GetNextTabWindow(!shift);
    if (from && from == previous->GetSafeHwnd())
        SetFocusedItem(GetNextFocusableItem(nullptr, shift ? -1 : 1, TRUE, TRUE), TRUE);
}

void CTKPTaskPanel::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    // Returning to the window does not bring the rectangle back by itself; a call of
    // SetFocusedItem with focusRect set has to turn it on again.
    m_bDrawFocusRect = FALSE;
    Invalidate(FALSE);
}

void CTKPTaskPanel::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    CTKPDrawUtil::MirrorArrowKey(this, ch);
    switch (ch) {
    case VK_TAB: {
        const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
        CTKPTaskPanelItem* next = GetNextFocusableItem(m_pFocusedItem, shift ? -1 : 1, TRUE, TRUE);
        if (next) {
            SetFocusedItem(next, TRUE);
        } else if (HWND window = GetNextTabWindow(shift)) {
            ::SetFocus(window);
        }
        break;
    }
    case VK_RETURN:
    case VK_SPACE:
        if (m_pFocusedItem && m_pFocusedItem->IsAcceptFocus()) {
            if (m_pFocusedItem->IsGroup()) {
                CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroup*>(m_pFocusedItem);
                group->SetExpanded(!group->IsExpanded());
            } else if (m_pFocusedItem->GetType() == TKP_TPITEM_LINK) {
                OnClick(m_pFocusedItem);
            }
        }
        break;
    // Stays within the collection that holds the focused item: a link moves among the items of its
    // group, a group among the groups. If the end item cannot take the focus, nothing moves.
    case VK_HOME:
    case VK_END:
        if (m_pFocusedItem && m_pFocusedItem->GetParentItems()) {
            CTKPTaskPanelItems* items = m_pFocusedItem->GetParentItems();
            CTKPTaskPanelItem* target = ch == VK_HOME ? items->GetFirstVisibleItem() : items->GetLastVisibleItem();
            if (target && target->IsAcceptFocus())
                SetFocusedItem(target, TRUE);
        }
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        const int direction = ch == VK_LEFT || ch == VK_UP ? -1 : 1;
        const BOOL rows = ch == VK_UP || ch == VK_DOWN;
        // With Ctrl held and a nonzero behaviour, the arrows open the neighbouring visible group
        // instead of moving between items, and the key does not reach the base class.
        if (m_nBehaviour != 0 && ::GetKeyState(VK_CONTROL) < 0 && m_pActiveGroup) {
            CTKPTaskPanelGroup* next = GetNextVisibleGroup(m_pActiveGroup, direction);
            if (next && next->IsAcceptFocus()) {
                next->SetExpanded(TRUE);
                SetFocusedItem(next, FALSE);
            }
            return;
        }
        CTKPTaskPanelItem* next = GetNextFocusableItem(m_pFocusedItem, direction, FALSE, rows);
        if (next)
            SetFocusedItem(next, TRUE);
        break;
    }
    default: break;
    }
    CWnd::OnKeyDown(ch, repeat, flags);
}
