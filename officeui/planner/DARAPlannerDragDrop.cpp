// Appointments dragged out of and dropped onto the planner window: the drop
// target that routes drags of planner data to the window, the start of a
// drag from a press on a selected appointment, and the drop that adds the
// appointments at the day under the point (or moves them within the window).
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "classlib/MemFile.h"
#include "officeui/planner/DARAPlannerHelpers.h"

#include <cstdlib>
#include <memory>

IMPLEMENT_DYNAMIC(CDARADropTarget, COleDropTarget)

BOOL CDARADropTarget::Register(CDARAPlannerManagerCtrl* pPlanner)
{
    m_pPlanner = pPlanner;
    return pPlanner && COleDropTarget::Register(pPlanner);
}

DROPEFFECT CDARADropTarget::OnDragEnter(CWnd*, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    if (!m_pPlanner || !CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(dataObject))
        return DROPEFFECT_NONE;
    return m_pPlanner->OnDragEnter(dataObject, keyState, point);
}

DROPEFFECT CDARADropTarget::OnDragOver(CWnd*, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    if (!m_pPlanner || !CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(dataObject))
        return DROPEFFECT_NONE;
    return m_pPlanner->OnDragOver(dataObject, keyState, point);
}

void CDARADropTarget::OnDragLeave(CWnd*)
{
    if (m_pPlanner)
        m_pPlanner->OnDragLeave();
}

DROPEFFECT CDARADropTarget::OnDropEx(CWnd*, COleDataObject* dataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                     CPoint point)
{
    if (!m_pPlanner || !CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(dataObject))
        return DROPEFFECT_NONE;
    // Nothing added is no drop: a moving source must keep its appointments.
    return m_pPlanner->OnDrop(dataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
}

int CDARAPlannerManagerCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without OLE in the process the window takes no drops, and works otherwise.
    m_DropTarget.Register(this);
    CreateToolTip();
    return 0;
}

BOOL CDARAPlannerManagerCtrl::IsDragThresholdPassed(CPoint point) const
{
    if (m_bDragDrop || !m_pCurrentView || !m_bPressOnSelected)
        return FALSE;
    BOOL selected = FALSE;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize() && !selected; ++i)
        selected = m_arQueryApps[i]->IsSelected();
    if (!selected)
        return FALSE;
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    const CRect still(m_ptPress.x - cx / 2, m_ptPress.y - cy / 2, m_ptPress.x - cx / 2 + cx, m_ptPress.y - cy / 2 + cy);
    return !still.PtInRect(point);
}

DROPEFFECT CDARAPlannerManagerCtrl::DoDragDrop(COleDataSource& source, DROPEFFECT allowed)
{
    // The press has moved past the drag threshold already: no waiting.
    const CRect started(0, 0, 0, 0);
    return source.DoDragDrop(allowed | DROPEFFECT_SCROLL, &started);
}

BOOL CDARAPlannerManagerCtrl::StartDragDrop()
{
    if (!m_pCurrentView || m_bDragDrop || GetClipboardFormat() == 0)
        return FALSE;
    if (!SetChangeOperation(OPERATION_DRAG))
        return FALSE;
    auto source = std::make_unique<COleDataSource>();
    {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        if (!SerializeSelection(&file)) {
            SetChangeOperation(OPERATION_NONE, FALSE);
            return FALSE;
        }
        source->CacheGlobalData(GetClipboardFormat(), file.Detach());
    }
    m_bPressOnSelected = FALSE;
    OnCancelMode();
    m_bDragDrop = TRUE;
    m_dwDragDropEffect = 0;
    m_dtDragOrigin = DARADayOf(m_pCurrentView->GetDateFromPoint(m_ptPress));
    const DROPEFFECT effect =
        DoDragDrop(*source, m_bReadOnly ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE);
    const BOOL dropped = (effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) != 0;
    m_bDragDrop = FALSE;
    m_dwDragDropEffect = 0;
    // A move to another window: what is still selected here went there.
    if ((effect & DROPEFFECT_MOVE) && !m_bReadOnly)
        RemoveSelectedAppointments();
    if (dropped)
        if (CWnd* parent = GetParent())
            parent->SendMessage(DARA_PLANNER_DRAG_APPOINTMENTS, static_cast<WPARAM>(effect), 0);
    SetChangeOperation(OPERATION_NONE, dropped);
    return dropped;
}

DROPEFFECT CDARAPlannerManagerCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD keyState, CPoint point)
{
    return OnDragOver(pDataObject, keyState, point);
}

DROPEFFECT CDARAPlannerManagerCtrl::OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point)
{
    if (m_bReadOnly || !m_pCurrentView || !IsAppointmentDataAvailable(pDataObject))
        return m_dwDragDropEffect = DROPEFFECT_NONE;
    const int area = m_pCurrentView->HitTestArea(point);
    if (area == CDARAPlannerView::HT_Nothing || m_pCurrentView->GetDateFromPoint(point).m_dt == 0.0 ||
        (area == CDARAPlannerView::HT_Header && (m_Type == VIEW_WEEK || m_Type == VIEW_MONTH)))
        return m_dwDragDropEffect = DROPEFFECT_NONE;
    m_dwDragDropEffect = (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    return m_dwDragDropEffect;
}

void CDARAPlannerManagerCtrl::OnDragLeave()
{
    m_dwDragDropEffect = DROPEFFECT_NONE;
}

BOOL CDARAPlannerManagerCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT effect, CPoint point)
{
    if (m_bReadOnly || !m_pCurrentView || !(effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)))
        return FALSE;
    const BOOL move = (effect & DROPEFFECT_MOVE) != 0;
    const COleDateTime at = m_pCurrentView->GetDateFromPoint(point);
    if (at.m_dt == 0.0)
        return FALSE;
    const COleDateTime day = DARADayOf(at);
    // A move back onto the day it came from changes nothing.
    if (m_bDragDrop && move && day == m_dtDragOrigin)
        return FALSE;
    if (!m_bDragDrop && !SetChangeOperation(OPERATION_DROP))
        return FALSE;
    CWnd* parent = GetParent();
    if (m_bDragDrop && parent &&
        parent->SendMessage(DARA_PLANNER_BEGIN_CHANGE_OPERATION, static_cast<WPARAM>(OPERATION_DROP), 0) != 0)
        return FALSE;

    CDARAAppointmentArray apps;
    BOOL read = FALSE;
    if (std::unique_ptr<CFile> file{pDataObject ? pDataObject->GetFileData(GetClipboardFormat()) : nullptr})
        read = ReadAppointmentsFromFile(file.get(), apps, m_Type, m_bDragDrop ? COleDateTime() : at);
    if (read && m_bDragDrop) {
        const BOOL later = m_dtDragOrigin < day;
        MoveAppointments(apps, later ? day - m_dtDragOrigin : m_dtDragOrigin - day, later);
    }

    // Within the window a move takes each original away only once its
    // moved copy is in: a refused copy leaves the original where it was.
    CDARAAppointmentArray originals;
    if (read && m_bDragDrop && move) {
        CDARAAppointmentArray selected;
        GetSelectedAppointments(selected);
        for (INT_PTR i = 0; i < selected.GetSize(); ++i)
            if (selected[i]->CanCopy())
                originals.Add(selected[i]);
    }
    int added = 0;
    COleDateTime lastStart, lastFinish;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CDARAAppointment* app = apps[i];
        CDARAAppointment* original = i < originals.GetSize() ? originals[i] : nullptr;
        const COleDateTime start = app->GetStart(), finish = app->GetFinish();
        // The parent may refuse a move: the appointment then stays where it was.
        if (original && parent &&
            parent->SendMessage(DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, reinterpret_cast<LPARAM>(original)) == -1) {
            delete app;
            continue;
        }
        if (!AddPasted(app))
            continue;
        ++added;
        lastStart = start;
        lastFinish = finish;
        // An occurrence belongs to its series, which stays as it is.
        if (original && !original->IsRecurrenceClone()) {
            for (INT_PTR q = 0; q < m_arQueryApps.GetSize(); ++q)
                if (m_arQueryApps[q] == original) {
                    m_arQueryApps.RemoveAt(q);
                    break;
                }
            m_pAppsStorage->Remove(original);
        }
        if (original && parent)
            parent->SendMessage(DARA_PLANNER_UPDATE_APPOINTMENT, 0, reinterpret_cast<LPARAM>(app));
    }
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        m_arQueryApps[i]->SetSelected(FALSE);
    if (added > 0) {
        m_pCurrentView->SetSelection(lastStart, lastFinish, FALSE);
        if (parent)
            parent->SendMessage(DARA_PLANNER_DROP_APPOINTMENTS, 0, 0);
    }
    QueryAppointments();
    if (m_bDragDrop) {
        if (parent)
            parent->SendMessage(DARA_PLANNER_END_CHANGE_OPERATION, static_cast<WPARAM>(OPERATION_DROP), added > 0);
    } else {
        SetChangeOperation(OPERATION_NONE, added > 0);
    }
    return added > 0;
}
