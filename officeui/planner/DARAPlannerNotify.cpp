// The planner window's notices to its parent and the selection changes the
// parent may refuse.
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerView.h"

// The message string is made from the member's own name, so renaming a member changes its string
// too, and the list in DARAPlannerManagerView.cpp must follow.
#define DARA_PLANNER_NOTICE(name) const UINT CDARAPlannerManagerCtrl::name = ::RegisterWindowMessageW(L## #name);
DARA_PLANNER_NOTICE(DARA_PLANNER_ADD_APPOINTMENT)
DARA_PLANNER_NOTICE(DARA_PLANNER_REMOVE_APPOINTMENT)
DARA_PLANNER_NOTICE(DARA_PLANNER_REMOVE_ALL_APPOINTMENTS)
DARA_PLANNER_NOTICE(DARA_PLANNER_BEFORE_SELECT_APPOINTMENT)
DARA_PLANNER_NOTICE(DARA_PLANNER_SELECT_APPOINTMENT)
DARA_PLANNER_NOTICE(DARA_PLANNER_TYPE_CHANGED)
DARA_PLANNER_NOTICE(DARA_PLANNER_DATE_CHANGED)
DARA_PLANNER_NOTICE(DARA_PLANNER_LBUTTONDBLCLK)
DARA_PLANNER_NOTICE(DARA_PLANNER_KEYDOWN)
#undef DARA_PLANNER_NOTICE

BOOL CDARAPlannerManagerCtrl::UpdateAppointment(CDARAAppointment* pApp, const COleDateTime& dtOldStart, BOOL bQuery,
                                                BOOL bRedraw)
{
    if (!pApp || !m_pAppsStorage)
        return FALSE;
    // The parent is asked before the storage is touched. Exactly -1 refuses; 0, which is also the
    // answer when there is no parent to ask, lets the update go on.
    if (NotifyParent(DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, reinterpret_cast<LPARAM>(pApp)) == -1)
        return FALSE;
    const BOOL occurrence = pApp->IsRecurrenceClone();
    if (!m_pAppsStorage->Update(pApp, dtOldStart))
        return FALSE;
    // For a recurrence clone updated with a query the parent gets null instead of pApp. The notice
    // precedes UpdateAppointments, so a handler runs before the list is refreshed.
    NotifyParent(DARA_PLANNER_UPDATE_APPOINTMENT, 0, occurrence && bQuery ? 0 : reinterpret_cast<LPARAM>(pApp));
    if (bQuery) {
        UpdateAppointments();
    } else {
        // Without a query m_arQueryApps keeps its pointers, but a changed start can upset their
        // order, so they are sorted again before the layout.
        DARASortAppointments(m_arQueryApps.GetData(), m_arQueryApps.GetSize());
        if (m_pCurrentView)
            m_pCurrentView->AdjustAppointments();
    }
    if (bRedraw && GetSafeHwnd()) {
        if (m_pCurrentView)
            m_pCurrentView->AdjustAppointments();
        RedrawWindow();
    }
    if (bQuery)
        UpdateCalendarsState();
    return TRUE;
}

LRESULT CDARAPlannerManagerCtrl::NotifyParent(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!m_bNotifyParent || !GetSafeHwnd())
        return 0;
    // The message is sent, not posted, so the parent's handler has finished, and its answer is
    // known, when this returns.
    const HWND parent = ::GetParent(GetSafeHwnd());
    return parent ? ::SendMessageW(parent, message, wParam, lParam) : 0;
}

BOOL CDARAPlannerManagerCtrl::SelectAppointment(CDARAAppointment* pApp, BOOL bSelect, BOOL bRedraw)
{
    // The negations reduce both sides to 0 or 1, so a bSelect of 2 equals a selected state. An
    // appointment already in the wanted state gives FALSE with no notice.
    if (!pApp || !pApp->IsSelected() == !bSelect)
        return FALSE;
    // Any nonzero answer refuses here, unlike the -1 that UpdateAppointment looks for.
    if (NotifyParent(DARA_PLANNER_BEFORE_SELECT_APPOINTMENT, static_cast<WPARAM>(bSelect != FALSE),
                     reinterpret_cast<LPARAM>(pApp)) != 0)
        return FALSE;
    // The flag and the list both change before the second notice, so a handler finds them in
    // agreement.
    pApp->SetSelected(bSelect);
    if (bSelect) {
        m_lsSelectedApps.AddTail(pApp);
    } else if (POSITION pos = m_lsSelectedApps.Find(pApp)) {
        m_lsSelectedApps.RemoveAt(pos);
    }
    NotifyParent(DARA_PLANNER_SELECT_APPOINTMENT, static_cast<WPARAM>(bSelect != FALSE), reinterpret_cast<LPARAM>(pApp));
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return TRUE;
}

void CDARAPlannerManagerCtrl::ClearAppointmentSelection(BOOL bRedraw)
{
    // From the tail: the last selected goes first.
    while (!m_lsSelectedApps.IsEmpty()) {
        // The parent is told but not asked, so clearing cannot be refused.
        CDARAAppointment* app = m_lsSelectedApps.RemoveTail();
        app->SetSelected(FALSE);
        NotifyParent(DARA_PLANNER_SELECT_APPOINTMENT, FALSE, reinterpret_cast<LPARAM>(app));
    }
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDARAPlannerManagerCtrl::RestoreAppointmentSelection(const CDARAAppointmentList& list, BOOL bRedraw)
{
    // This empties m_lsSelectedApps, so list must be a separate copy and not that member itself.
    // Appointments are then selected in m_arQueryApps order, and the parent may refuse each one.
    ClearAppointmentSelection(FALSE);
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CDARAAppointment* app = m_arQueryApps[i];
        if (app && list.Find(app))
            SelectAppointment(app, TRUE, FALSE);
    }
    if (!m_lsSelectedApps.IsEmpty() && bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDARAPlannerManagerCtrl::OnDateChanged()
{
    FollowShownDaysInCalendar();
    NotifyParent(DARA_PLANNER_DATE_CHANGED);
}

void CDARAPlannerManagerCtrl::OnSelectTimeInterval(const COleDateTime& start, const COleDateTime& end)
{
    // Goes by direct call instead of a message, so a parent that is not a CDARAPlannerManagerView
    // hears nothing.
    if (auto* view = dynamic_cast<CDARAPlannerManagerView*>(GetParent()))
        view->OnSelectTimeInterval(start, end);
}

int CDARAPlannerManagerCtrl::GetEditRowHeight() const
{
    return m_pCurrentView ? m_pCurrentView->GetRowHeight() : m_nRowHeight;
}

BOOL CDARAPlannerManagerCtrl::AcceptEditedAppointment(CDARAAppointment* app, const COleDateTime& date)
{
    // No query: the edit is still open over the appointment being filed.
    return UpdateAppointment(app, date, FALSE, FALSE);
}
