// Appointments dropped onto the planner window or onto a calendar's day:
// read from the drag's data, moved to where they were dropped, fitted to
// the area and the resource there, and added; a move within the window
// takes the originals away only once their copies are in.
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "officeui/planner/DARAPlannerHelpers.h"

#include <memory>

void CDARAPlannerManagerCtrl::ShiftDragged(CDARAAppointmentArray& apps, const COleDateTime& from,
                                           const COleDateTime& to)
{
    if (from.m_dt == 0.0 || to.m_dt == 0.0 || from == to)
        return;
    const BOOL later = from < to;
    MoveAppointments(apps, later ? to - from : from - to, later);
}

void CDARAPlannerManagerCtrl::FitDropped(CDARAAppointmentArray& apps, const COleDateTime& at, int area,
                                         UINT resource) const
{
    const BOOL dayFamily = m_pCurrentView && m_pCurrentView->HasTimeScale() && at.m_dt != 0.0;
    const BOOL allDayArea = area == CDARAPlannerView::HT_Header || area == CDARAPlannerView::HT_AllDay ||
                            area == CDARAPlannerView::HT_HeaderResource;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CDARAAppointment* app = apps[i];
        if (resource != 0)
            app->SetResourceID(resource);
        if (!dayFamily)
            continue;
        const BOOL isLong = app->IsAllDay() || (app->GetFinish() - app->GetStart()).GetTotalDays() >= 1.0;
        if (allDayArea && !isLong) {
            app->SetAllDay(TRUE);
            app->SetInterval(DARADayOf(at), DARADayOf(at));
        } else if (!allDayArea && isLong) {
            app->SetAllDay(FALSE);
            app->SetInterval(at, at);
        }
    }
}

int CDARAPlannerManagerCtrl::AddDropped(CDARAAppointmentArray& apps, BOOL bMove, BOOL bKeepResource,
                                        COleDateTime& lastStart, COleDateTime& lastFinish)
{
    CWnd* parent = GetParent();
    // Within the window a move takes each original away only once its
    // moved copy is in: a refused copy leaves the original where it was.
    CDARAAppointmentArray originals;
    if (IsOwnDrag() && bMove) {
        CDARAAppointmentArray selected;
        GetSelectedAppointments(selected);
        for (INT_PTR i = 0; i < selected.GetSize(); ++i)
            if (selected[i]->CanCopy())
                originals.Add(selected[i]);
    }
    auto forget = [this](CDARAAppointment* original) {
        for (INT_PTR q = 0; q < m_arQueryApps.GetSize(); ++q)
            if (m_arQueryApps[q] == original) {
                m_arQueryApps.RemoveAt(q);
                break;
            }
        if (POSITION pos = m_lsSelectedApps.Find(original))
            m_lsSelectedApps.RemoveAt(pos);
    };
    // A move within the window is announced as updates: the parent hears
    // no add (and no removal) for it.
    struct NoticesOff {
        BOOL& notify;
        const BOOL saved;
        NoticesOff(BOOL& flag, BOOL off) : notify(flag), saved(flag)
        {
            if (off)
                notify = FALSE;
        }
        ~NoticesOff() { notify = saved; }
    } notices(m_bNotifyParent, IsOwnDrag() && bMove);
    int added = 0;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CDARAAppointment* app = apps[i];
        CDARAAppointment* original = i < originals.GetSize() ? originals[i] : nullptr;
        const COleDateTime start = app->GetStart(), finish = app->GetFinish();
        // An occurrence moved within its resource stays one of its series,
        // which takes it as an exception at its new place.
        const BOOL series = original && app->IsRecurrenceClone() && original->IsRecurrenceClone() &&
                            original->GetResourceID() == app->GetResourceID();
        LRESULT answer = 0;
        if (original && parent)
            answer = parent->SendMessage(DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, reinterpret_cast<LPARAM>(app));
        // The parent may refuse a move: the appointment then stays where
        // it was. Any other answer only drops the update notice, and an
        // occurrence's copy.
        if (answer == -1 || (answer != 0 && series)) {
            delete app;
            continue;
        }
        if (!AddPasted(app, bKeepResource, series))
            continue;
        ++added;
        lastStart = start;
        lastFinish = finish;
        if (original && !series) {
            // The storage deletes an occurrence it takes back (a deleted
            // exception of its series).
            forget(original);
            m_pAppsStorage->Remove(original);
        }
        if (original && parent && answer == 0)
            parent->SendMessage(DARA_PLANNER_UPDATE_APPOINTMENT, 0, series ? 0 : reinterpret_cast<LPARAM>(app));
    }
    // The dropped ones stand where they landed, none of them selected.
    while (!m_lsSelectedApps.IsEmpty())
        m_lsSelectedApps.RemoveTail()->SetSelected(FALSE);
    return added;
}

namespace {

// Reads the drag's appointments; FALSE when there is no data or it cannot
// be read (whatever the reading throws ends the drop as a failed one).
BOOL ReadDropped(COleDataObject* pDataObject, CDARAAppointmentArray& apps, int viewType, const COleDateTime& target)
{
    try {
        std::unique_ptr<CFile> file{
            pDataObject ? pDataObject->GetFileData(CDARAPlannerManagerCtrl::GetClipboardFormat()) : nullptr};
        return file && CDARAPlannerManagerCtrl::ReadAppointmentsFromFile(file.get(), apps, viewType, target);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

}  // namespace

BOOL CDARAPlannerManagerCtrl::BeginDrop()
{
    // A drop from outside is an operation of its own; one during this
    // window's own drag only asks the parent.
    if (!IsOwnDrag())
        return SetChangeOperation(OPERATION_DROP);
    CWnd* parent = GetParent();
    if (!parent || parent->SendMessage(DARA_PLANNER_BEGIN_CHANGE_OPERATION, static_cast<WPARAM>(OPERATION_DROP), 0) == 0)
        return TRUE;
    // Refused during the window's own drag: laid out again when it ends.
    m_bDropVetoed = TRUE;
    return FALSE;
}

void CDARAPlannerManagerCtrl::EndDrop(BOOL bResult)
{
    if (!IsOwnDrag()) {
        SetChangeOperation(OPERATION_NONE, bResult);
        return;
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(DARA_PLANNER_END_CHANGE_OPERATION, static_cast<WPARAM>(OPERATION_DROP), bResult);
}

BOOL CDARAPlannerManagerCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT effect, CPoint point)
{
    CDARAPlannerView* view = m_pCurrentView;
    const COleDateTime at = view ? view->GetDateFromPoint(point) : COleDateTime();
    const int area = view ? view->HitTestArea(point) : CDARAPlannerView::HT_Nothing;
    const UINT resource = view ? view->GetResourceIDFromPoint(point) : 0;
    ClearDragPreview();
    if (m_bReadOnly || !view || !(effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) || at.m_dt == 0.0)
        return FALSE;
    const BOOL move = (effect & DROPEFFECT_MOVE) != 0;
    // A move back onto the place it came from changes nothing.
    if (IsOwnDrag() && move && view->IsTrackingOrigin(point))
        return FALSE;
    m_dtDrop = at;
    if (!BeginDrop()) {
        m_dtDrop = COleDateTime();
        AdjustLayout(TRUE);
        return FALSE;
    }

    CDARAAppointmentArray apps;
    const UINT currentResource = GetCurrentResourceID();
    const BOOL read = ReadDropped(pDataObject, apps, m_Type, IsOwnDrag() ? COleDateTime() : m_dtDrop);
    if (read && IsOwnDrag())
        ShiftDragged(apps, view->GetCaptureStart(), m_dtDrop);
    if (read)
        FitDropped(apps, m_dtDrop, area, resource);
    COleDateTime lastStart, lastFinish;
    const int added = read ? AddDropped(apps, move, IsOwnDrag() || resource != 0, lastStart, lastFinish) : 0;
    UINT targetResource = currentResource;
    if (added > 0) {
        // The view shows the resource dropped on; a view without resources
        // keeps the one it shows.
        if (resource != 0 && view->SetCurrentResourceID(resource, FALSE, FALSE))
            targetResource = resource;
        if (auto* day = dynamic_cast<CDARAPlannerViewDay*>(view)) {
            // The selection covers what landed last, at least a row.
            if (lastFinish == lastStart)
                lastFinish = lastStart + day->GetMinimumSpan();
            lastFinish = lastFinish - COleDateTimeSpan(0, 0, 0, 1);
        }
        view->SetSelection(lastStart, lastFinish, FALSE);
    }
    UpdateAppointments();
    AdjustLayout(TRUE);
    UpdateCalendarsState();
    // The parent hears of the drop once the window shows it.
    if (added > 0) {
        NotifyParent(DARA_PLANNER_DROP_APPOINTMENTS, 0, 0);
        if (targetResource != currentResource)
            NotifyParent(DARA_PLANNER_RESOURCEID_CHANGED, 0, 0);
    }
    EndDrop(added > 0);
    m_dtDrop = COleDateTime();
    return added > 0;
}

BOOL CDARAPlannerManagerCtrl::DropAppointmentsAtDate(COleDataObject* pDataObject, DROPEFFECT effect,
                                                     const COleDateTime& date)
{
    if (m_bReadOnly || !m_pCurrentView || !(effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) || date.m_dt == 0.0)
        return FALSE;
    m_dtDrop = DARADayOf(date);
    if (!BeginDrop()) {
        m_dtDrop = COleDateTime();
        return FALSE;
    }
    ClearDragPreview();
    // Moved to the day, each keeping its time of day.
    CDARAAppointmentArray apps;
    COleDateTime lastStart, lastFinish;
    const int added = ReadDropped(pDataObject, apps, VIEW_WEEK, DARADayOf(date))
                          ? AddDropped(apps, (effect & DROPEFFECT_MOVE) != 0, IsOwnDrag(), lastStart, lastFinish)
                          : 0;
    UpdateAppointments();
    SetDate(DARADayOf(date), FALSE);
    AdjustLayout(TRUE);
    UpdateCalendarsState();
    if (added > 0)
        NotifyParent(DARA_PLANNER_DROP_APPOINTMENTS, 0, 0);
    EndDrop(added > 0);
    m_dtDrop = COleDateTime();
    return added > 0;
}
