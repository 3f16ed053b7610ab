// The Gantt chart towards the user and its owner: clicks, selection, moving
// and resizing by dragging, the time axis dragged by its header, zoom and
// wheel, cursors and hot items, Escape, and the notifications to the owner.
#include "officeui/planner/DARAGanttChart.h"

#include "classlib/ControlsCommon.h"
#include "officeui/controls/DARADialogLook.h"
#include "officeui/controls/DARATrackMouseLeave.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/planner/DARAGanttEditing.h"

#include <algorithm>
#include <cstdlib>

// Turns mouse, wheel and key input into selection, dragging, scrolling and zoom. A left press goes
// through DispatchPress to the owner first; a zero answer lets OnLButtonDown select or begin a
// drag, whose state lives in m_nDragMode, m_ptDragStart and m_nDragOffsetX. While bars are moved
// or resized just the pixel offset changes, and DrawDragFeedback paints the bars displaced by it.
// The tasks' dates change on release, in MoveSelectedItems or ResizeSelectedItems. OnLButtonUp and
// CancelDrag clear the mode before they give up the capture, because OnCaptureChanged cancels a
// drag it still finds running.
const UINT VUZU_GANTT_ITEM_CLICK = ::RegisterWindowMessageW(L"VUZU_GANTT_ITEM_CLICK");
const UINT VUZU_GANTT_HEADER_CLICK = ::RegisterWindowMessageW(L"VUZU_GANTT_HEADER_CLICK");
const UINT VUZU_GANTT_CHART_CLICK = ::RegisterWindowMessageW(L"VUZU_GANTT_CHART_CLICK");
const UINT VUZU_GANTT_ITEM_DBLCLICK = ::RegisterWindowMessageW(L"VUZU_GANTT_ITEM_DBLCLICK");
const UINT VUZU_GANTT_HEADER_DBLCLICK = ::RegisterWindowMessageW(L"VUZU_GANTT_HEADER_DBLCLICK");
const UINT VUZU_GANTT_CHART_DBLCLICK = ::RegisterWindowMessageW(L"VUZU_GANTT_CHART_DBLCLICK");
const UINT VUZU_GANTT_ITEM_MOVING = ::RegisterWindowMessageW(L"VUZU_GANTT_ITEM_MOVING");
const UINT VUZU_GANTT_SCALE_CHANGING = ::RegisterWindowMessageW(L"VUZU_GANTT_SCALE_CHANGING");
const UINT VUZU_GANTT_SCALE_CHANGED = ::RegisterWindowMessageW(L"VUZU_GANTT_SCALE_CHANGED");

namespace {

// In pixels, on either axis: a pointer 2 pixels from the press is still a click, at 3 the drag
// begins.
const int kDragThreshold = 2;

// The WORD casts keep the low 16 bits, so a negative coordinate survives when the receiver reads
// it back as signed: -5 travels as 0xFFFB.
LPARAM PointParam(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

}  // namespace

// PRESSED does not count: the button is down, but the pointer has not passed the threshold and the
// capture has not been taken.
BOOL CDARAGanttChart::IsDragging() const
{
    return m_nDragMode != DARA_GANTT_DRAG_NONE && m_nDragMode != DARA_GANTT_DRAG_PRESSED &&
           m_nDragMode != DARA_GANTT_DRAG_DESTROYING;
}

// CDARAGanttControl::WindowProc asks this to decide which unanswered messages it hands on to its
// own parent, so a new notification must be added to the table to get past the control.
BOOL CDARAGanttChart::IsNotificationMessage(UINT message, WPARAM, LPARAM) const
{
    // Addresses rather than values: registered message numbers are known at run time, and those
    // defined in another source file may be set after this one's.
    static const UINT* const messages[] = {
        &VUZU_GANTT_ITEM_CLICK,         &VUZU_GANTT_HEADER_CLICK,    &VUZU_GANTT_CHART_CLICK,
        &VUZU_GANTT_ITEM_DBLCLICK,      &VUZU_GANTT_HEADER_DBLCLICK, &VUZU_GANTT_CHART_DBLCLICK,
        &VUZU_GANTT_ITEM_MOVING,        &VUZU_GANTT_SCALE_CHANGING,  &VUZU_GANTT_SCALE_CHANGED,
        &VUZU_NM_GANTT_STORAGECHANGED,  &VUZU_NM_GANTT_LINKADDED,    &VUZU_NM_GANTT_LINKREMOVED,
    };
    for (const UINT* m : messages)
        if (*m == message)
            return TRUE;
    return FALSE;
}

// ---- clicks ----

LRESULT CDARAGanttChart::DispatchPress(UINT flags, int x, int y, BOOL doubleClick)
{
    // The result is the owner's answer. Zero means unclaimed, also for a point outside header and
    // chart, and lets the button handlers go on with their own work.
    const CPoint point(x, y);
    if (m_rectHeaderUpper.PtInRect(point) || m_rectHeaderLower.PtInRect(point))
        return doubleClick ? OnHeaderDoubleClick(flags, x, y) : OnHeaderClick(flags, x, y);
    if (!m_rectChart.PtInRect(point))
        return 0;
    if (CDARAGanttItem* item = HitTestItem(x, y))
        return doubleClick ? OnItemDoubleClick(flags, item) : OnItemClick(flags, item);
    return doubleClick ? OnChartDoubleClick(flags, x, y) : OnChartClick(flags, x, y);
}

LRESULT CDARAGanttChart::ProcessClick(UINT flags, int x, int y)
{
    // Focus moves before the owner is told, so its handler already finds the chart focused.
    if (GetSafeHwnd() && ::GetFocus() != GetSafeHwnd())
        ::SetFocus(GetSafeHwnd());
    return DispatchPress(flags, x, y, FALSE);
}

LRESULT CDARAGanttChart::OnItemClick(UINT flags, CDARAGanttItem* item)
{
    // The owner gets the task's own address, not a copy.
    return Forward(VUZU_GANTT_ITEM_CLICK, flags, reinterpret_cast<LPARAM>(item));
}

LRESULT CDARAGanttChart::OnHeaderClick(UINT flags, int x, int y)
{
    return Forward(VUZU_GANTT_HEADER_CLICK, flags, PointParam(x, y));
}

LRESULT CDARAGanttChart::OnChartClick(UINT flags, int x, int y)
{
    return Forward(VUZU_GANTT_CHART_CLICK, flags, PointParam(x, y));
}

LRESULT CDARAGanttChart::ProcessDoubleClick(UINT flags, int x, int y)
{
    return DispatchPress(flags, x, y, TRUE);
}

LRESULT CDARAGanttChart::OnItemDoubleClick(UINT flags, CDARAGanttItem* item)
{
    return Forward(VUZU_GANTT_ITEM_DBLCLICK, flags, reinterpret_cast<LPARAM>(item));
}

LRESULT CDARAGanttChart::OnHeaderDoubleClick(UINT flags, int x, int y)
{
    return Forward(VUZU_GANTT_HEADER_DBLCLICK, flags, PointParam(x, y));
}

LRESULT CDARAGanttChart::OnChartDoubleClick(UINT flags, int x, int y)
{
    return Forward(VUZU_GANTT_CHART_DBLCLICK, flags, PointParam(x, y));
}

// Windows sends this in place of the second button-down, so a double click neither changes the
// selection again nor begins a drag.
void CDARAGanttChart::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    ProcessDoubleClick(nFlags, point.x, point.y);
}

void CDARAGanttChart::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    ProcessDoubleClick(nFlags, point.x, point.y);
}

void CDARAGanttChart::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!ProcessClick(nFlags, point.x, point.y))
        CWnd::OnRButtonDown(nFlags, point);
}

void CDARAGanttChart::OnMButtonDown(UINT nFlags, CPoint point)
{
    if (ProcessClick(nFlags, point.x, point.y))
        return;
    if (!OnChartClick(nFlags, point.x, point.y))
        CWnd::OnMButtonDown(nFlags, point);
}

void CDARAGanttChart::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // No context menu while a drag holds the mouse or another menu is open; the message ends here.
    if (IsDragging() || CDARADialogLook::GetActiveMenu())
        return;
    CWnd::OnContextMenu(pWnd, point);
}

// ---- selection ----

void CDARAGanttChart::ProcessSelection(CDARAGanttItem* item, UINT flags)
{
    if (!m_pStorage)
        return;
    const BOOL ctrl = (flags & MK_CONTROL) != 0;
    // The range needs an anchor still in the storage. Without one, Shift is ignored and the press
    // counts as a plain one.
    const BOOL shift = (flags & MK_SHIFT) != 0 && m_pFocusItem && m_pStorage->Contains(m_pFocusItem);
    if (!ctrl && !shift) {
        // A plain press on a task already selected leaves the selection alone, so that several
        // selected bars can be dragged together. A press on empty chart area clears it.
        if (!item || !item->m_bSelected) {
            for (int i = m_pStorage->GetCount() - 1; i >= 0; --i)
                if (CDARAGanttItem* each = m_pStorage->GetItem(i))
                    each->SetSelected(each == item);
            m_pFocusItem = item;
        }
        // Plain presses alone arm a drag. Ctrl and Shift clicks leave the mode as it was, which
        // OnLButtonDown reads as nothing to drag.
        m_nDragMode = DARA_GANTT_DRAG_PRESSED;
    } else if (ctrl && item) {
        // Ctrl is tested before Shift, so with both held over a task it is toggled and no range is
        // made.
        item->SetSelected(!item->m_bSelected);
        m_pFocusItem = item;
    } else if (shift && item) {
        // The range runs either way from the anchor: with the anchor at 5 and a click on 2, tasks
        // 2 to 5 become selected and the rest are deselected.
        const int a = m_pStorage->IndexOf(m_pFocusItem), b = m_pStorage->IndexOf(item);
        const int lo = a < b ? a : b, hi = a < b ? b : a;
        CDARAGanttItem* focus = m_pFocusItem;
        for (int i = m_pStorage->GetCount() - 1; i >= 0; --i)
            if (CDARAGanttItem* each = m_pStorage->GetItem(i))
                each->SetSelected(i >= lo && i <= hi);
        // The anchor stays where it was, so the next Shift click spans from the same task again.
        m_pFocusItem = focus;
    }
}

// ---- edges of a bar ----

BOOL CDARAGanttChart::IsOverResizeEdge(int x, int y, CDARAGanttItem** item) const
{
    for (INT_PTR i = m_arrRows.GetSize() - 1; i >= 0; --i) {
        const CDARAGanttRowInfo& row = m_arrRows[i];
        if (!row.rectBar.PtInRect(CPoint(x, y)))
            continue;
        if (item)
            *item = row.pItem;
        // The edge is the last 4 pixels of the bar: with its right side at 140, x from 136 to 139,
        // as PtInRect leaves out 140 itself. Bars under 12 pixels have no edge, so that they can
        // still be grabbed for moving.
        return row.pItem && !row.pItem->IsMilestone() && row.rectBar.Width() >= 12 && x >= row.rectBar.right - 4;
    }
    if (item)
        *item = nullptr;
    return FALSE;
}

// ---- the mouse ----

void CDARAGanttChart::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (ProcessClick(nFlags, point.x, point.y))
        return;
    // The owner was asked first and did not claim the press. A press arriving during another drag
    // must not overwrite its start point, so it goes to the base class.
    if (m_nDragMode == DARA_GANTT_DRAG_NONE) {
        if (m_rectHeaderUpper.PtInRect(point) || m_rectHeaderLower.PtInRect(point)) {
            m_ptDragStart = point;
            m_nDragMode = DARA_GANTT_DRAG_TIMEAXIS;
            // The capture is taken at once because the time axis follows from the first pixel,
            // without a threshold.
            SetCapture();
            return;
        }
        if (m_rectChart.PtInRect(point)) {
            CDARAGanttItem* item = HitTestItem(point.x, point.y);
            ProcessSelection(item, nFlags);
            if (m_nDragMode != DARA_GANTT_DRAG_NONE) {
                m_ptDragStart = point;
                return;
            }
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CDARAGanttChart::OnMouseMove(UINT nFlags, CPoint point)
{
    BOOL acted = FALSE;
    switch (m_nDragMode) {
    case DARA_GANTT_DRAG_PRESSED: {
        const int dx = point.x - m_ptDragStart.x, dy = point.y - m_ptDragStart.y;
        // A read-only chart stays in PRESSED however far the pointer goes, so the release ends as
        // a click.
        if (m_bReadOnly || (std::abs(dx) <= kDragThreshold && std::abs(dy) <= kDragThreshold))
            break;
        LPCWSTR cursor = IDC_SIZEALL;
        // The press point decides, not the current one: after passing the threshold the pointer
        // may already have left the narrow edge.
        if (IsOverResizeEdge(m_ptDragStart.x, m_ptDragStart.y, nullptr)) {
            m_nDragMode = DARA_GANTT_DRAG_RESIZE;
            cursor = IDC_SIZEWE;
        } else {
            m_nDragMode = DARA_GANTT_DRAG_MOVE;
        }
        m_nDragOffsetX = m_nDragOffsetY = 0;
        ::SetCursor(::LoadCursorW(nullptr, cursor));
        // With the capture held, moves and the release arrive here even when the pointer leaves
        // the window.
        SetCapture();
        acted = TRUE;
        break;
    }
    case DARA_GANTT_DRAG_TIMEAXIS: {
        const int dx = m_ptDragStart.x - point.x;
        // m_spanTimeDelta is the time one pixel covers. At 0.01 day per pixel, dragging from x 200
        // to 170 gives dx 30 and moves the left end 0.3 day later, so the content follows the
        // hand.
        m_dtLeftMost = m_dtLeftMost + COleDateTimeSpan(m_spanTimeDelta.GetTotalDays() * dx);
        // The start is moved along, so each message adds its own step. Without this the whole
        // distance would be added again on every move.
        m_ptDragStart.x = point.x;
        UpdateScrollBars(TRUE);
        CDARAGanttUpdateInfo info;
        info.nScrollX = dx;
        RequestUpdate(info);
        // Painted at once rather than when the queue runs empty, so the axis keeps up with the
        // pointer.
        if (GetSafeHwnd())
            ::UpdateWindow(GetSafeHwnd());
        acted = TRUE;
        break;
    }
    case DARA_GANTT_DRAG_MOVE:
    case DARA_GANTT_DRAG_RESIZE:
        if (nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) {
            // Measured from the press point, which stays fixed here, so the offset is the whole
            // distance and replaces the previous one.
            const int offset = point.x - m_ptDragStart.x;
            if (offset != m_nDragOffsetX) {
                for (int i = 0; i < GetRowCount(); ++i) {
                    const CDARAGanttRowInfo& row = m_arrRows[i];
                    if (row.pItem && row.pItem->m_bSelected && GetSafeHwnd()) {
                        // The strip covers the row's full width, because both the old and the new
                        // place of the displaced bar need repainting.
                        CRect strip(m_rectChart.left, row.nTop, m_rectChart.right, row.nBottom);
                        ::InvalidateRect(GetSafeHwnd(), &strip, FALSE);
                    }
                }
            }
            m_nDragOffsetX = offset;
            acted = TRUE;
        }
        break;
    default:
        break;
    }

    SetHotItem(HitTestItem(point.x, point.y));
    CDARAGanttHeaderCellInfo cell;
    if (HitTestHeader(point.x, point.y, cell))
        SetHotHeaderCell(&cell);
    else if (m_hotHeaderCell.pHeaderRow)
        SetHotHeaderCell(nullptr);
    // A leave request is used up by one WM_MOUSELEAVE. The flag avoids asking again on every move
    // until OnMouseLeave clears it.
    if ((m_pHotItem || m_hotHeaderCell.pHeaderRow) && !m_bTrackingLeave && GetSafeHwnd())
        m_bTrackingLeave = DARATrackMouseLeave(GetSafeHwnd());
    if (!acted)
        CWnd::OnMouseMove(nFlags, point);
}

void CDARAGanttChart::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int mode = m_nDragMode;
    // Cleared before the tasks change, so whatever the owner does from its notifications, such as
    // opening a window that takes the mouse, finds no drag to cancel.
    if (mode != DARA_GANTT_DRAG_DESTROYING)
        m_nDragMode = DARA_GANTT_DRAG_NONE;
    switch (mode) {
    case DARA_GANTT_DRAG_PRESSED:
        m_nDragMode = mode;
        // Runs the selection again for the task under the release. If that one is already
        // selected, a plain click changes nothing more.
        ProcessSelection(HitTestItem(point.x, point.y), nFlags);
        // ProcessSelection sets PRESSED on a plain click; left so, the next move without a button
        // would begin a drag.
        m_nDragMode = DARA_GANTT_DRAG_NONE;
        break;
    case DARA_GANTT_DRAG_MOVE:
    case DARA_GANTT_DRAG_RESIZE:
        if (m_nDragOffsetX != 0) {
            // Pixels become time at the current scale: 50 pixels at 0.01 day per pixel are half a
            // day.
            const COleDateTimeSpan offset(m_spanTimeDelta.GetTotalDays() * m_nDragOffsetX);
            if (mode == DARA_GANTT_DRAG_MOVE)
                MoveSelectedItems(offset);
            else
                ResizeSelectedItems(offset);
        }
        break;
    default:
        break;
    }
    // Relies on the order of the drag modes: those that take the capture must have values from
    // TIMEAXIS upwards, and PRESSED must stay below.
    if (mode >= DARA_GANTT_DRAG_TIMEAXIS && mode != DARA_GANTT_DRAG_DESTROYING && ::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    m_nDragOffsetX = m_nDragOffsetY = 0;
    CWnd::OnLButtonUp(nFlags, point);
}

void CDARAGanttChart::OnCancelMode()
{
    CWnd::OnCancelMode();
    // Needed besides the capture change: a mere press holds no capture, so nothing else would end
    // it.
    CancelDrag();
}

void CDARAGanttChart::CancelDrag()
{
    if (m_nDragMode == DARA_GANTT_DRAG_DESTROYING)
        return;
    const int mode = m_nDragMode;
    // Cleared before the capture goes, which reports back here.
    m_nDragMode = DARA_GANTT_DRAG_NONE;
    // Dropping the offset is enough to undo a move or resize, since the tasks' dates have not been
    // touched yet.
    m_nDragOffsetX = m_nDragOffsetY = 0;
    if (mode != DARA_GANTT_DRAG_NONE && mode != DARA_GANTT_DRAG_PRESSED && ::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    // Repaints away the displaced bars. A time axis already dragged keeps its new position and
    // needs no repaint.
    if (mode != DARA_GANTT_DRAG_NONE && mode != DARA_GANTT_DRAG_TIMEAXIS)
        InvalidateChartArea();
}

void CDARAGanttChart::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse in the middle of a drag: the release
    // will not come here, and a later one must not apply a stale drag.
    if (IsDragging() && (!pWnd || pWnd->GetSafeHwnd() != GetSafeHwnd()))
        CancelDrag();
    CWnd::OnCaptureChanged(pWnd);
}

BOOL CDARAGanttChart::PreTranslateMessage(MSG* pMsg)
{
    // Escape is swallowed while a button press or drag is pending, so it does not also reach, say,
    // a surrounding dialog and close it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_nDragMode != DARA_GANTT_DRAG_NONE &&
        m_nDragMode != DARA_GANTT_DRAG_DESTROYING) {
        SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    if ((pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP) &&
        (m_nDragMode == DARA_GANTT_DRAG_MOVE || m_nDragMode == DARA_GANTT_DRAG_RESIZE))
        return TRUE;  // Alt switches snapping off, it must not open a menu
    if (m_bShowToolTips)
        CDARATooltipManager::RelayKeyAndMouse(m_pToolTip, pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- moving and resizing ----

COleDateTime CDARAGanttChart::SnapTime(const COleDateTime& time) const
{
    return DARAGanttSnapTime(time, m_spanMajorGrid, m_spanMinorGrid);
}

void CDARAGanttChart::CalcMovedItemInterval(CDARAGanttItemMoveInfo& info, const COleDateTimeSpan& offset, BOOL snap)
{
    if (!info.pItem)
        return;
    DARAGanttMovedInterval(info.pItem->m_dtStart, info.pItem->m_dtFinish, offset, snap, m_spanMajorGrid,
                           m_spanMinorGrid, info.dtNewStart, info.dtNewFinish);
}

void CDARAGanttChart::MoveSelectedItems(const COleDateTimeSpan& offset)
{
    if (!m_pStorage)
        return;
    // Alt is read once, at the drop, and holds for all tasks moved; the high bit means the key is
    // down now.
    const BOOL snap = (::GetAsyncKeyState(VK_MENU) & 0x8000) == 0;
    for (int i = m_pStorage->GetCount() - 1; i >= 0 && m_pStorage; --i) {
        // The owner's answers may have removed tasks on the way.
        CDARAGanttItem* item = i < m_pStorage->GetCount() ? m_pStorage->GetItem(i) : nullptr;
        if (!item || !item->m_bSelected)
            continue;
        CDARAGanttItemMoveInfo info;
        info.pItem = item;
        CalcMovedItemInterval(info, offset, snap);
        // The owner sees the proposed interval and may change it in place, as the record is passed
        // by address. A nonzero answer leaves this task where it was.
        if (Forward(VUZU_GANTT_ITEM_MOVING, 0, reinterpret_cast<LPARAM>(&info)))
            continue;
        // The pointer is looked up again before use, since the owner may have removed the task or
        // taken the storage away while answering.
        if (m_pStorage && m_pStorage->Contains(item))
            item->SetInterval(info.dtNewStart, info.dtNewFinish);
    }
    InvalidateChartArea();
}

void CDARAGanttChart::CalcResizedItemInterval(CDARAGanttItemMoveInfo& info, const COleDateTimeSpan& offset, BOOL snap)
{
    if (!info.pItem)
        return;
    // The start is carried over and just the finish follows the drag.
    info.dtNewStart = info.pItem->m_dtStart;
    info.dtNewFinish = info.pItem->m_dtFinish;
    DARAGanttResizedFinish(info.dtNewStart, info.dtNewFinish, offset, snap, m_spanMajorGrid, m_spanMinorGrid,
                           info.dtNewFinish);
}

void CDARAGanttChart::ResizeSelectedItems(const COleDateTimeSpan& offset)
{
    if (!m_pStorage)
        return;
    const BOOL snap = (::GetAsyncKeyState(VK_MENU) & 0x8000) == 0;
    for (int i = m_pStorage->GetCount() - 1; i >= 0 && m_pStorage; --i) {
        CDARAGanttItem* item = i < m_pStorage->GetCount() ? m_pStorage->GetItem(i) : nullptr;
        if (!item || !item->m_bSelected)
            continue;
        CDARAGanttItemMoveInfo info;
        info.pItem = item;
        CalcResizedItemInterval(info, offset, snap);
        item->SetInterval(info.dtNewStart, info.dtNewFinish);
    }
    InvalidateChartArea();
}

// ---- zoom and wheel ----

LRESULT CDARAGanttChart::OnScaleChanging(BOOL zoomIn)
{
    // The owner reads the direction as signed: 1 for in, -1 for out. A nonzero answer stops the
    // zoom.
    return Forward(VUZU_GANTT_SCALE_CHANGING, static_cast<WPARAM>(zoomIn ? 1 : -1), 0);
}

void CDARAGanttChart::OnScaleChanged()
{
    Forward(VUZU_GANTT_SCALE_CHANGED, 0, 0);
}

void CDARAGanttChart::ZoomIn()
{
    if (OnScaleChanging(TRUE))
        return;
    const int step = DARAGanttZoomInStep(m_spanTimeDelta);
    // A negative step means there is none to go to, and the scale stays.
    if (step >= 0)
        SetTimeDelta(DARAGanttZoomStep(step), TRUE);
}

void CDARAGanttChart::ZoomOut()
{
    if (OnScaleChanging(FALSE))
        return;
    const int step = DARAGanttZoomOutStep(m_spanTimeDelta);
    if (step >= 0)
        SetTimeDelta(DARAGanttZoomStep(step), TRUE);
}

BOOL CDARAGanttChart::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Scrolling or zooming now would shift the chart under a drag whose offset is counted in
    // pixels.
    if (IsDragging())
        return FALSE;
    if (CDARADialogLook::GetActiveMenu())
        return TRUE;
    if (nFlags & MK_CONTROL) {
        // One zoom step for each message, however far the wheel was turned.
        if (zDelta <= 0)
            ZoomOut();
        else
            ZoomIn();
        return TRUE;
    }
    // One line per full notch: a delta of 360 gives three. They go out as scroll messages, the
    // same way a scroll bar's arrows work.
    const int lines = std::abs(static_cast<int>(zDelta)) / WHEEL_DELTA;
    for (int i = 0; i < lines; ++i) {
        if (nFlags & MK_SHIFT)
            SendMessage(WM_HSCROLL, zDelta > 0 ? SB_LINERIGHT : SB_LINELEFT, 0);
        else
            SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// ---- cursor and hot items ----

BOOL CDARAGanttChart::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_bReadOnly && nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        // The message carries no position, so the pointer is asked for in screen coordinates and
        // converted before the hit test.
        ScreenToClient(&point);
        if (HitTestItem(point.x, point.y)) {
            ::SetCursor(::LoadCursorW(nullptr, IsOverResizeEdge(point.x, point.y, nullptr) ? IDC_SIZEWE : IDC_SIZEALL));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDARAGanttChart::SetHotItem(CDARAGanttItem* item)
{
    if (item == m_pHotItem)
        return;
    // The old tip is taken down first, or it would go on showing the previous task's text.
    if (m_pToolTip && m_bShowToolTips && m_pToolTip->GetSafeHwnd())
        m_pToolTip->Pop();
    m_pHotItem = item;
}

void CDARAGanttChart::SetHotHeaderCell(const CDARAGanttHeaderCellInfo* cell)
{
    if (cell && cell->pHeaderRow && *cell == m_hotHeaderCell)
        return;
    if (m_pToolTip && m_bShowToolTips && m_pToolTip->GetSafeHwnd())
        m_pToolTip->Pop();
    // The old cell is invalidated before its rectangle is overwritten, the new one after, so both
    // are repainted.
    if (GetSafeHwnd() && m_hotHeaderCell.pHeaderRow)
        ::InvalidateRect(GetSafeHwnd(), &m_hotHeaderCell.rectCell, FALSE);
    m_hotHeaderCell = cell ? *cell : CDARAGanttHeaderCellInfo();
    if (GetSafeHwnd() && m_hotHeaderCell.pHeaderRow)
        ::InvalidateRect(GetSafeHwnd(), &m_hotHeaderCell.rectCell, FALSE);
}

void CDARAGanttChart::OnMouseLeave()
{
    m_bTrackingLeave = FALSE;
    SetHotItem(nullptr);
    SetHotHeaderCell(nullptr);
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->Pop();
}

// ---- feedback while dragging ----

void CDARAGanttChart::DrawDragFeedback(CDC* pDC, const CRect& paint)
{
    if (!GetRenderer())
        return;
    if (m_nDragMode == DARA_GANTT_DRAG_MOVE || m_nDragMode == DARA_GANTT_DRAG_RESIZE) {
        // A negative first row means no rows are in view, and the loop ends before m_arrRows is
        // touched.
        for (int i = std::max(m_nFirstVisibleRow, 0); m_nFirstVisibleRow >= 0 && i <= m_nLastVisibleRow; ++i) {
            const CDARAGanttRowInfo& row = m_arrRows[i];
            if (!row.pItem || !row.pItem->m_bSelected)
                continue;
            CRect bar = row.rectBar;
            // Uses the raw pixel offset without snapping, so after the drop a bar may settle a
            // little away from where it was shown.
            if (m_nDragMode == DARA_GANTT_DRAG_MOVE)
                bar.OffsetRect(m_nDragOffsetX, 0);
            else
                bar.right += m_nDragOffsetX;
            CRect overlap;
            // Resizing past the start leaves nothing to draw: a bar from 100 to 140 with an offset
            // of -45 would end at 95.
            if (bar.Width() <= 0 || !overlap.IntersectRect(&bar, &paint))
                continue;
            CDARAAlphaLayerDC layer(*pDC, overlap, 0.32);
            CDARAGanttDrawContext ctx;
            ctx.pItem = row.pItem;
            ctx.pDC = &layer;
            ctx.rectClip = overlap;
            ctx.rectBar = bar;
            PrepareItemColors(ctx);
            m_pRenderer->DrawItem(ctx);
        }
    }
}
