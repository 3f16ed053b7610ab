// Appointments dragged out of and over the planner window: the drop source
// and the drop target that routes drags of planner data to the window, the
// start of a drag from a press on a selected appointment, the preview that
// follows the drag and the scrolling while it rests near the edges of the rows.
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/controls/DARACalendar.h"
#include "classlib/MemFile.h"
#include "officeui/planner/DARAPlannerHelpers.h"

#include <cstdlib>
#include <memory>

IMPLEMENT_DYNAMIC(CDARADropTarget, COleDropTarget)

int CDARADropTarget::nScrollInset = DD_DEFSCROLLINSET;
// Both times are in milliseconds, compared with GetTickCount in OnDragScroll: the delay comes
// before the first scrolled line, the interval between the following ones.
UINT CDARADropTarget::nScrollDelay = DD_DEFSCROLLDELAY;
UINT CDARADropTarget::nScrollInterval = DD_DEFSCROLLINTERVAL;

IMPLEMENT_DYNAMIC(CDARAPlannerDropSource, COleDropSource)

SCODE CDARAPlannerDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    m_bEscapePressed = bEscapePressed;
    return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}

SCODE CDARAPlannerDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    // The effect without the scroll bit chooses the cursor.
    const DROPEFFECT effect = dropEffect & ~DROPEFFECT_SCROLL;
    // With no cursor of its own for the effect, the source leaves the choice to the base class.
    // S_OK below tells OLE that the cursor is already set.
    const HCURSOR cursor = effect == DROPEFFECT_COPY ? m_hcurCopy : effect == DROPEFFECT_MOVE ? m_hcurMove : nullptr;
    if (!cursor)
        return COleDropSource::GiveFeedback(dropEffect);
    ::SetCursor(cursor);
    return S_OK;
}

BOOL CDARAPlannerDropSource::OnBeginDrag(CWnd* pWnd)
{
    m_bDragBegan = COleDropSource::OnBeginDrag(pWnd);
    return m_bDragBegan;
}

// The source owns its two cursors. Clearing the handles after destroying them makes a second call
// harmless, which matters because StartDragDrop resets before the drag and StopDragDrop resets
// after it.
void CDARAPlannerDropSource::Reset()
{
    m_bEscapePressed = FALSE;
    m_bDragBegan = FALSE;
    if (m_hcurMove)
        ::DestroyCursor(m_hcurMove);
    if (m_hcurCopy)
        ::DestroyCursor(m_hcurCopy);
    m_hcurMove = m_hcurCopy = nullptr;
}

// One target serves either a planner or a calendar. Each overload clears the other's pointer, so
// the handlers below can route by testing which one is set.
BOOL CDARADropTarget::Register(CDARAPlannerManagerCtrl* pPlanner)
{
    m_pPlanner = pPlanner;
    m_pCalendar = nullptr;
    return pPlanner && COleDropTarget::Register(pPlanner);
}

BOOL CDARADropTarget::Register(CDARACalendar* pCalendar)
{
    m_pPlanner = nullptr;
    m_pCalendar = pCalendar;
    return pCalendar && COleDropTarget::Register(pCalendar);
}

DROPEFFECT CDARADropTarget::OnDragEnter(CWnd*, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    // Kept as the fallback data for OnDragScroll; leaving the window or dropping clears it.
    m_pDataObject = dataObject;
    if (!CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(dataObject))
        return DROPEFFECT_NONE;
    if (m_pPlanner)
        return m_pPlanner->OnDragEnter(dataObject, keyState, point);
    return m_pCalendar ? m_pCalendar->OnDragEnter(dataObject, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CDARADropTarget::OnDragOver(CWnd*, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    m_pDataObject = dataObject;
    if (!CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(dataObject))
        return DROPEFFECT_NONE;
    if (m_pPlanner)
        return m_pPlanner->OnDragOver(dataObject, keyState, point);
    return m_pCalendar ? m_pCalendar->OnDragOver(dataObject, keyState, point) : DROPEFFECT_NONE;
}

void CDARADropTarget::OnDragLeave(CWnd*)
{
    m_pDataObject = nullptr;
    EndScroll();
    if (m_pPlanner)
        m_pPlanner->OnDragLeave();
    else if (m_pCalendar)
        m_pCalendar->OnDragLeave();
}

// The framework goes on to OnDrop only when this returns -1, so both results here finish the drop.
DROPEFFECT CDARADropTarget::OnDropEx(CWnd*, COleDataObject* dataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                     CPoint point)
{
    m_pDataObject = nullptr;
    EndScroll();
    if (!CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(dataObject))
        return DROPEFFECT_NONE;
    // Nothing added is no drop: a moving source must keep its appointments.
    BOOL dropped = FALSE;
    if (m_pPlanner)
        dropped = m_pPlanner->OnDrop(dataObject, dropDefault, point);
    else if (m_pCalendar)
        dropped = m_pCalendar->OnDrop(dataObject, dropDefault, point);
    return dropped ? dropDefault : DROPEFFECT_NONE;
}

// Packs the scroll direction into a word: the low byte is horizontal, the high byte vertical, and
// 0xFF means no movement on that axis. With an inset of 11 and a view from 0 to 200 both ways, the
// point (5, 100) gives 0xFF00, a line to the left. The caller must have checked m_pPlanner.
UINT CDARADropTarget::GetScrollCodeAt(CPoint point) const
{
    const CRect outer = m_pPlanner->GetViewRect();
    CRect inner = outer;
    inner.DeflateRect(nScrollInset, nScrollInset);
    if (!outer.PtInRect(point) || inner.PtInRect(point))
        return kNoScroll;
    const BYTE across = point.x < inner.left ? SB_LINEUP : point.x >= inner.right ? SB_LINEDOWN : 0xFF;
    const BYTE down = point.y < inner.top ? SB_LINEUP : point.y >= inner.bottom ? SB_LINEDOWN : 0xFF;
    const UINT code = MAKEWORD(across, down);
    // With FALSE as the last argument this only asks the view; a refusal is treated as being
    // outside the band.
    return m_pPlanner->OnScroll(code, 0, FALSE) ? code : kNoScroll;
}

// The framework asks here before it calls the enter and over handlers, and skips those while the
// answer holds the scroll bit. That is why this method calls them itself to keep the preview
// current.
DROPEFFECT CDARADropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point)
{
    if (!m_pPlanner)
        return DROPEFFECT_NONE;
    const DROPEFFECT asked = m_pPlanner->OnDragScroll(keyState, point);
    // The drag's data: the one over the window now, also on the very first
    // call of a drag that comes straight into the band (before any enter).
    COleDataObject* data = GetDataObject();
    if (!data)
        data = m_pDataObject;
    if (asked != DROPEFFECT_SCROLL || !data) {
        EndScroll();
        return asked == DROPEFFECT_SCROLL ? DROPEFFECT_NONE : asked;
    }
    const UINT code = GetScrollCodeAt(point);
    if (code == kNoScroll) {
        EndScroll();
        return DROPEFFECT_NONE;
    }
    // The unsigned subtraction below stays right when the tick count wraps round to zero.
    const DWORD now = ::GetTickCount();
    if (code != m_nScrollCode) {
        // Coming into the band (or into another side of it): the preview
        // is brought to the point, and the first line waits a while.
        if (m_nScrollCode == kNoScroll)
            OnDragEnter(wnd, data, keyState, point);
        // Moving from one side of the band to another also restarts the wait, but without a second
        // enter call.
        m_nScrollCode = code;
        m_dwLastScrollTick = now;
        m_nNextScrollDelay = nScrollDelay;
    } else if (now - m_dwLastScrollTick >= m_nNextScrollDelay) {
        m_pPlanner->OnScroll(code, 0, TRUE);
        m_dwLastScrollTick = now;
        m_nNextScrollDelay = nScrollInterval;
        // The preview follows the rows that moved under the pointer.
        m_pPlanner->OnDragOver(data, keyState, point);
    }
    return DROPEFFECT_SCROLL | ((keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
}

int CDARAPlannerManagerCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without OLE in the process the window takes no drops, and works otherwise.
    m_DropTarget.Register(this);
    CreateToolTip();
    // Placed (or hidden) by the layout.
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, ScrollBarID);
    AdjustLayout(FALSE);
    return 0;
}

BOOL CDARAPlannerManagerCtrl::IsDragThresholdPassed(CPoint point) const
{
    // A press that did not land on a selected appointment cannot become a drag, and a running drag
    // cannot start another.
    if (IsOwnDrag() || !m_pCurrentView || !m_bPressOnSelected)
        return FALSE;
    BOOL selected = FALSE;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize() && !selected; ++i)
        selected = m_arQueryApps[i]->IsSelected();
    if (!selected)
        return FALSE;
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    // PtInRect leaves out the right and bottom edges. With a drag width of 4 and a press at x =
    // 100, the positions 98 to 101 are still and 102 starts the drag. Adding cx after the halving
    // keeps odd widths whole.
    const CRect still(m_ptCaptureStart.x - cx / 2, m_ptCaptureStart.y - cy / 2, m_ptCaptureStart.x - cx / 2 + cx, m_ptCaptureStart.y - cy / 2 + cy);
    return !still.PtInRect(point);
}

DROPEFFECT CDARAPlannerManagerCtrl::DoDragDrop(COleDataSource& source, DROPEFFECT allowed)
{
    // The scroll bit must be among the allowed effects, since the target answers with it while it
    // scrolls near an edge.
    return source.DoDragDrop(allowed | DROPEFFECT_SCROLL, nullptr, &m_DropSource);
}

// Runs a whole drag: asks the parent, puts the selection in memory, stays in OLE's drag loop until
// the button or Escape ends it, then tidies up this window. Returns TRUE only if a target reported
// a copy or a move.
BOOL CDARAPlannerManagerCtrl::StartDragDrop()
{
    if (!m_pCurrentView || IsOwnDrag() || GetClipboardFormat() == 0)
        return FALSE;
    if (!SetChangeOperation(OPERATION_DRAG))
        return FALSE;
    auto source = std::make_unique<COleDataSource>();
    {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        BOOL written = FALSE;
        try {
            written = SerializeSelection(&file);
        } catch (COleException* e) {
            e->Delete();
        } catch (CNotSupportedException* e) {
            e->Delete();
        }
        if (!written) {
            // The operation must be closed on this way out too, because SetChangeOperation refuses
            // a new one while another is running.
            SetChangeOperation(OPERATION_NONE, FALSE);
            return FALSE;
        }
        // Detach hands the memory block over to the data source, so the file going out of scope
        // does not free it.
        source->CacheGlobalData(GetClipboardFormat(), file.Detach());
    }
    // The drag's origin is where the press was; the mouse tracking it
    // began ends here.
    const CPoint origin = m_ptCaptureStart;
    m_bDragDrop = TRUE;
    EndMouseTracking(FALSE);
    m_dwDragDropEffect = 0;
    m_DropSource.Reset();
    m_pCurrentView->BeginTracking(origin);
    DROPEFFECT effect = DROPEFFECT_NONE;
    {
        // The destructor clears the flag even if the drag loop leaves by an exception.
        struct LoopFlag {
            BOOL& flag;
            explicit LoopFlag(BOOL& f) : flag(f) { flag = TRUE; }
            ~LoopFlag() { flag = FALSE; }
        } loop(m_bDragLoop);
        effect = DoDragDrop(*source, m_bReadOnly ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE);
    }
    // Only the copy and move bits count as a drop; a scroll bit left in the result does not.
    const BOOL dropped = (effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) != 0;
    if (m_pCurrentView)
        m_pCurrentView->EndTracking();
    StopDragDrop();
    // Cancelled (Escape) or dropped elsewhere: the preview ends here.
    ClearDragPreview();
    // A move to another window: what is still selected here went there.
    if ((effect & DROPEFFECT_MOVE) && !m_bReadOnly && GetSelectedAppointmentsCount() > 0) {
        // Both arguments are FALSE because the query and the layout are refreshed once, just
        // below. An appointment whose removal the parent refuses with -1 stays in the storage.
        RemoveSelectedAppointments(FALSE, FALSE);
        ClearAppointmentSelection(FALSE);
        UpdateAppointments();
        AdjustLayout(TRUE);
        UpdateCalendarsState();
    } else {
        if (m_bDropVetoed && !dropped)
            m_bDropVetoed = FALSE;
        AdjustLayout(TRUE);  // the originals the drag left out are laid out again
    }
    // The parent is told before the operation is closed, so OPERATION_DRAG is still current at
    // this point.
    if (dropped)
        NotifyParent(DARA_PLANNER_DRAG_APPOINTMENTS, static_cast<WPARAM>(effect), 0);
    SetChangeOperation(OPERATION_NONE, dropped);
    return dropped;
}

// Ends the drag state and returns the effect last shown to the user, or 0 when no drag was
// running. The effect is read first because the reset wipes it.
DROPEFFECT CDARAPlannerManagerCtrl::StopDragDrop()
{
    if (!m_pCurrentView || !m_bDragDrop)
        return 0;
    const DROPEFFECT held = m_dwDragDropEffect;
    m_DropSource.Reset();
    m_bDragDrop = FALSE;
    m_dwDragDropEffect = 0;
    return held;
}

DROPEFFECT CDARAPlannerManagerCtrl::GetDropEffect(DWORD keyState, CPoint point) const
{
    if (m_bReadOnly || !m_pCurrentView)
        return DROPEFFECT_NONE;
    return m_pCurrentView->GetDropEffect(keyState, point);
}

DROPEFFECT CDARAPlannerManagerCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD keyState, CPoint point)
{
    return OnDragOver(pDataObject, keyState, point);
}

DROPEFFECT CDARAPlannerManagerCtrl::OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point)
{
    if (m_bReadOnly || !m_pCurrentView)
        return DROPEFFECT_NONE;
    const DROPEFFECT effect = m_pCurrentView->OnDragOver(pDataObject, keyState, point);
    // A value of 1 re-places the appointments only, and other values lay out the whole view. For a
    // drag from elsewhere, 0 also leads to the full layout, since the early return covers only the
    // window's own drag.
    const int changed = m_pCurrentView->GetDragPositionChanged();
    // Over its own drag with nothing changed, the answer stays as it was.
    if (IsOwnDrag() && changed == 0)
        return m_dwDragDropEffect;
    m_dwDragDropEffect = effect;
    if (changed == 1)
        m_pCurrentView->AdjustAppointments();
    else
        m_pCurrentView->AdjustLayout(FALSE);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return effect;
}

void CDARAPlannerManagerCtrl::OnDragLeave()
{
    // The drag itself goes on: m_bDragDrop stays set, so the pointer may come back into the
    // window.
    m_dwDragDropEffect = DROPEFFECT_NONE;
    ClearDragPreview();
}

void CDARAPlannerManagerCtrl::ClearDragPreview()
{
    if (!m_pCurrentView)
        return;
    // Read before the clearing empties the list. Without a preview there is nothing to lay out or
    // repaint.
    const BOOL shown = m_pCurrentView->GetDragAppointments().GetSize() > 0;
    m_pCurrentView->ClearDragAppointments();
    if (shown) {
        AdjustLayout(FALSE);
        if (GetSafeHwnd())
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

DROPEFFECT CDARAPlannerManagerCtrl::OnDragScroll(DWORD keyState, CPoint point)
{
    return m_pCurrentView ? m_pCurrentView->OnDragScroll(keyState, point) : DROPEFFECT_NONE;
}

CRect CDARAPlannerManagerCtrl::GetViewRect() const
{
    return m_pCurrentView ? m_pCurrentView->GetRect() : CRect(0, 0, 0, 0);
}

BOOL CDARAPlannerManagerCtrl::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    return m_pCurrentView && m_pCurrentView->OnScroll(nScrollCode, nPos, bDoScroll);
}

// Picks the direction in which the rows should scroll for this pointer position and keeps a timer
// running while there is one. Any position that gives no direction stops the timer.
void CDARAPlannerManagerCtrl::UpdateDragScroll(CPoint point, BOOL bPastEdges)
{
    UINT code = kNoDragScroll;
    if (m_pCurrentView && OnDragScroll(MK_LBUTTON, point) == DROPEFFECT_SCROLL) {
        const CRect rows = m_pCurrentView->GetRect();
        const BOOL across = point.x >= rows.left && point.x < rows.right;
        // bPastEdges accepts points below the rows, within their left and right edges, but not
        // points above them.
        if (rows.PtInRect(point) || (bPastEdges && across && point.y >= rows.bottom)) {
            // With rows from 100 to 500 and an inset of 10, y = 105 scrolls up, 495 scrolls down
            // and 300 does neither. The top is tested first, so it wins where rows are too low for
            // two bands.
            if (point.y < rows.top + DragScrollInset)
                code = SB_LINEUP;
            else if (point.y >= rows.bottom - DragScrollInset)
                code = SB_LINEDOWN;
        }
        // The vertical code sits in the high byte, with 0xFF for no sideways movement. The view
        // must both accept the code and be able to scroll that way, or the timer would run for
        // nothing.
        if (code != kNoDragScroll && (!OnScroll(MAKEWORD(0xFF, code), 0, FALSE) || !m_pCurrentView->CanScroll(code)))
            code = kNoDragScroll;
    }
    if (code == kNoDragScroll || !GetSafeHwnd()) {
        StopDragScroll();
        return;
    }
    // Set only when the direction changes: setting a running timer again restarts its wait, and a
    // pointer that keeps moving could then hold off the scrolling.
    if (code != m_nDragScrollCode)
        SetTimer(DragScrollTimerID, DragScrollInterval, nullptr);
    m_nDragScrollCode = code;
}

void CDARAPlannerManagerCtrl::StopDragScroll()
{
    if (m_nDragScrollCode == kNoDragScroll)
        return;
    // Forgetting the code makes the next UpdateDragScroll with a direction see a change and start
    // the timer again.
    m_nDragScrollCode = kNoDragScroll;
    if (GetSafeHwnd())
        KillTimer(DragScrollTimerID);
}
