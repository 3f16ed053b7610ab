// OLE drag and drop of task panel items between groups, panels and other
// programs, and reordering groups by dragging their captions.
#include "cmdbars/taskpanel/TaskPanel.h"

namespace {

// The same id must be used to start and to stop the timer, in OnDragOver and OnDrop.
const UINT_PTR kHoverExpandTimer = 203;

UINT HoverTime()
{
    UINT time = 0;
    // Follows the user's mouse hover setting, in milliseconds, and falls back to half a second if
    // it cannot be read.
    if (!::SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &time, 0))
        time = 500;
    return time;
}

}  // namespace

namespace {

CTKPTaskPanel* PanelOf(CWnd* wnd)
{
    // The class is checked before the cast. For a null or foreign window the result is null, which
    // the drop target methods turn into "no drop".
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CTKPTaskPanel)) ? static_cast<CTKPTaskPanel*>(wnd) : nullptr;
}

}  // namespace

DROPEFFECT CTKPTaskPanelDropTarget::OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    CTKPTaskPanel* panel = PanelOf(wnd);
    return panel ? panel->OnDragOver(dataObject, keyState, point) : DROPEFFECT_NONE;
}

BOOL CTKPTaskPanelDropTarget::OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT effect, CPoint point)
{
    CTKPTaskPanel* panel = PanelOf(wnd);
    return panel && panel->OnDrop(dataObject, effect, point);
}

void CTKPTaskPanelDropTarget::OnDragLeave(CWnd* wnd)
{
    // Leaving is handled as moving over the panel without data: OnDragOver then finds no target,
    // clears the highlight and stops the hover timer.
    if (CTKPTaskPanel* panel = PanelOf(wnd))
        panel->OnDragOver(nullptr, 0, CPoint(-1, -1));
}

// Returns -1 when the owner refuses, 0 when there is nothing to drag, and 1 once the drag has run,
// even if it was cancelled.
int CTKPTaskPanel::StartItemDrag(CTKPTaskPanelGroupItem* item)
{
    const int flags = item->GetAllowDrag();
    if (flags == 0)
        return 0;
    // DoDragDrop tracks the mouse itself, so the panel's own capture has to go first.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_pPressedItem = nullptr;
    // Asked before any data is built, so a refusal leaves nothing to clean up.
    if (NotifyOwner(TPN_BEGINDRAG, reinterpret_cast<LPARAM>(item)) == -1)
        return -1;
    COleDataSource* source = new COleDataSource;
    // Bits 0x80 and 0x08 ask for the text form as well, which a panel other than this one needs
    // before it accepts the item.
    if (!item->PrepareDataSource(source, (flags & 0x88) != 0)) {
        source->InternalRelease();
        return 0;
    }
    // Keeps the item alive through the drag, since it is still used after Remove and after
    // handlers have run.
    item->InternalAddRef();
    m_pDragItem = item;
    DROPEFFECT allowed = 0;
    // The move bits are 0x20, 0x40 and 0x80, the copy bits 0x02, 0x04 and 0x08. Flags of 0x42, for
    // example, allow both effects.
    if (flags & 0xE0)
        allowed |= DROPEFFECT_MOVE;
    if (flags & 0x0E)
        allowed |= DROPEFFECT_COPY;
    const DROPEFFECT result = source->DoDragDrop(allowed);
    // The drop inserted a new item built from the data, so a move is completed by removing the
    // original here. The parent test skips an item that was already taken out during the drag.
    if (result == DROPEFFECT_MOVE && (flags & 0xE0) && item->GetParentItems())
        item->Remove();
    m_pDragItem = nullptr;
    m_pDropTarget = nullptr;
    item->InternalRelease();
    source->InternalRelease();
    Invalidate(FALSE);
    return 1;
}

void CTKPTaskPanel::StartGroupDrag(CTKPTaskPanelGroup* group)
{
    if (group->GetAllowDrag() == 0)
        return;
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
    m_pDragItem = group;
    Invalidate(FALSE);
    MSG msg;
    // Losing the capture, for example to another window, also ends the drag.
    while (::GetCapture() == m_hWnd && PumpMessage(msg)) {
        // Neither message is dispatched. Escape only stops the drag: moves already made are kept.
        if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_KEYDOWN)
            continue;
        if (msg.message == WM_MOUSEMOVE) {
            // The message holds screen coordinates, while the hit test works in client
            // coordinates.
            CPoint point = msg.pt;
            ScreenToClient(&point);
            BOOL onCaption = FALSE;
            CTKPTaskPanelGroup* over = HitTestGroup(point, &onCaption);
            // Groups are reordered while the mouse moves, not on release. Dragging group 0 over
            // the caption of group 2 moves it to index 2 at once.
            if (over && over != group && onCaption)
                m_pGroups->Move(group, over->GetIndex());
            continue;
        }
        ::DispatchMessageW(&msg);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    m_pDragItem = nullptr;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Invalidate(FALSE);
}

DROPEFFECT CTKPTaskPanel::OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    DROPEFFECT effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    BOOL onCaption = FALSE;
    CTKPTaskPanelGroup* group = HitTestGroup(point, &onCaption);
    // A drag from elsewhere must also offer CF_TEXT. One begun in this panel is known by
    // m_pDragItem and needs only the item format.
    if (!dataObject || !dataObject->IsDataAvailable(CTKPTaskPanelItem::GetClipboardFormat()) ||
        (!dataObject->IsDataAvailable(CF_TEXT) && !m_pDragItem))
        group = nullptr;
    if (m_pDragItem) {
        const int flags = m_pDragItem->GetAllowDrag();
        // For a drag within this panel, 0x80 and 0x08 do not count: without 0x20 or 0x40 there is
        // no move, without 0x02 or 0x04 no copy.
        if (!(flags & (0x20 | 0x40)))
            effect = DROPEFFECT_COPY;
        if (!(flags & (0x02 | 0x04)))
            effect &= ~DROPEFFECT_COPY;
        // Bits 0x20 and 0x02 confine the move and the copy to the item's own group. Flags of 0x22
        // over another group leave no effect, so the group is refused.
        if (group && group != m_pDragItem->GetItemGroup()) {
            if (flags & 0x20)
                effect &= ~DROPEFFECT_MOVE;
            if (flags & 0x02)
                effect &= ~DROPEFFECT_COPY;
        }
        if (effect == 0)
            group = nullptr;
    }
    CTKPTaskPanelItem* target = nullptr;
    if (group && group->IsAllowDrop()) {
        // The group itself as target means "append at the end". This also stands when the pointer
        // is over the caption, over no item, or over an item that refuses drops.
        target = group;
        if (!onCaption) {
            CRect itemRect;
            CTKPTaskPanelGroupItem* item = group->HitTestItem(point, &itemRect);
            if (item && item->IsAllowDrop()) {
                target = item;
                // For a rectangle from 100 to 120 the middle is 110, and a point at 110 already
                // counts as the lower half. With inverted highlighting the item under the pointer
                // stays the target, and OnDrop works out the side.
                if (!m_pPaintManager->m_bInvertHighlight && point.y >= (itemRect.top + itemRect.bottom) / 2) {
                    // The lower half: before the next item, or at the end
                    // of the group when there is none.
                    CTKPTaskPanelGroupItem* next = group->GetNextVisibleItem(item->GetIndex(), 1);
                    target = next ? static_cast<CTKPTaskPanelItem*>(next) : group;
                }
            }
        }
    }
    // This method runs again and again during a drag, so the panel is repainted only when the
    // target changes.
    if (target != m_pDropTarget) {
        m_pDropTarget = target;
        Invalidate(FALSE);
    }
    if (target && target->IsGroup() && !static_cast<CTKPTaskPanelGroup*>(target)->IsExpanded()) {
        // Started once and then left running; setting it on each call would restart the wait, and
        // it would not run out while calls keep coming.
        if (!m_bHoverExpandTimer) {
            SetTimer(kHoverExpandTimer, HoverTime());
            m_bHoverExpandTimer = TRUE;
        }
    } else if (m_bHoverExpandTimer) {
        KillTimer(kHoverExpandTimer);
        m_bHoverExpandTimer = FALSE;
    }
    if (!target)
        return DROPEFFECT_NONE;
    // Move is preferred when both effects are possible, and Ctrl turns it into a copy. If only a
    // copy is possible, Ctrl is not needed.
    if ((effect & DROPEFFECT_COPY) && ((keyState & MK_CONTROL) || !(effect & DROPEFFECT_MOVE)))
        return DROPEFFECT_COPY;
    return (effect & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

BOOL CTKPTaskPanel::OnDrop(COleDataObject* dataObject, DROPEFFECT effect, CPoint)
{
    // Uses the target found by the last OnDragOver, not the drop point, so the item lands where
    // the highlight showed.
    CTKPTaskPanelItem* target = m_pDropTarget;
    m_pDropTarget = nullptr;
    if (m_bHoverExpandTimer) {
        KillTimer(kHoverExpandTimer);
        m_bHoverExpandTimer = FALSE;
    }
    Invalidate(FALSE);
    // Only a copy or a move inserts anything; any other effect did nothing.
    if (!target || (effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE))
        return FALSE;
    CTKPTaskPanelItem* item = CTKPTaskPanelItem::CreateFromData(dataObject);
    if (!item)
        return FALSE;
    // Data from another program may hold a group or a bare item: only a group
    // item can go into a group's items.
    if (!item->IsKindOf(RUNTIME_CLASS(CTKPTaskPanelGroupItem))) {
        item->InternalRelease();
        return FALSE;
    }
    if (target->IsGroup()) {
        CTKPTaskPanelGroup* group = static_cast<CTKPTaskPanelGroup*>(target);
        group->GetItems()->InsertAt(group->GetItemCount(), item);
    } else {
        CTKPTaskPanelItems* items = target->GetParentItems();
        int index = target->GetIndex();
        // An inverted item does not show a side, so the direction of the drag decides. In A B C D,
        // dropping A on C inserts at 3, giving B C A D once the original is removed. Dropping D on
        // B inserts at 1, giving A D B C.
        if (m_pPaintManager->m_bInvertHighlight) {
            index++;
            if (m_pDragItem && m_pDragItem->GetParentItems() == items && m_pDragItem->GetIndex() > target->GetIndex())
                index = target->GetIndex();
        }
        items->InsertAt(index, item);
    }
    if (item->IsAcceptFocus())
        SetFocusedItem(item, FALSE);
    // In a move within this panel the original is still present at this moment; StartItemDrag
    // removes it after DoDragDrop returns.
    NotifyOwner(TPN_ITEMDROPPED, reinterpret_cast<LPARAM>(item));
    return TRUE;
}
