// In-place editing of an appointment's description: a release on the text
// of a selected appointment arms a short timer, so that a double click can
// still stop it; when it fires with that one appointment selected, the
// appointment opens its edit over its text.
#include "officeui/planner/DARAPlannerView.h"

#include "officeui/planner/DARAPlannerManagerCtrl.h"

namespace {

const UINT kEditControlID = 2;

}  // namespace

BOOL CDARAPlannerView::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_bActive || !m_pPlanner || HitTest(point) < HT_AppointmentFirst || flags != 0 || m_pPlanner->IsReadOnly())
        return FALSE;
    CDARAAppointment* app = GetAppointmentFromPoint(point);
    if (!app || !app->IsSelected() || !app->PointInRectText(point))
        return FALSE;
    app->SelectEditPart(point);
    StartEditTimer();
    return TRUE;
}

BOOL CDARAPlannerView::OnLButtonDblClk(UINT, CPoint)
{
    StopEditTimer();
    return FALSE;
}

BOOL CDARAPlannerView::OnTimer(UINT_PTR id)
{
    if (id != EditTimerID)
        return FALSE;
    if (!m_nEditTimerID)
        return TRUE;
    StopEditTimer();
    if (!m_pPlanner || m_pPlanner->GetSelectedAppointmentsCount() != 1)
        return TRUE;
    CDARAAppointmentArray selected;
    m_pPlanner->GetSelectedAppointments(selected);
    if (selected.GetSize() == 1 && selected[0]->IsSelected())
        StartEditing(selected[0]);
    return TRUE;
}

void CDARAPlannerView::StartEditTimer()
{
    if (m_nEditTimerID || !m_pPlanner || !m_pPlanner->GetSafeHwnd())
        return;
    m_nEditTimerID = m_pPlanner->SetTimer(EditTimerID, ::GetDoubleClickTime() / 3, nullptr);
}

void CDARAPlannerView::StopEditTimer()
{
    if (!m_nEditTimerID)
        return;
    m_nEditTimerID = 0;
    if (m_pPlanner && m_pPlanner->GetSafeHwnd())
        m_pPlanner->KillTimer(EditTimerID);
}

void CDARAPlannerView::StartEditing(CDARAAppointment* pApp)
{
    if (!pApp || !m_pPlanner || !m_pPlanner->GetSafeHwnd() || m_pPlanner->IsReadOnly())
        return;
    if (pApp->GetRectDraw().top < m_rectView.top)
        return;
    pApp->BeginEdit(m_pPlanner);
}

void CDARAPlannerView::StopEditing()
{
    // Ending an edit files the text, which may lay the view out again.
    if (m_bStoppingEdit || !m_pPlanner || !m_pPlanner->GetSafeHwnd() || !m_pPlanner->GetDlgItem(kEditControlID))
        return;
    m_bStoppingEdit = TRUE;
    CDARAAppointmentArray open;
    const CDARAAppointmentArray& query = m_pPlanner->m_arQueryApps;
    for (INT_PTR i = 0; i < query.GetSize(); ++i)
        if (query[i]->GetEditControl())
            open.Add(query[i]);
    for (INT_PTR i = 0; i < open.GetSize(); ++i)
        open[i]->EndEdit(FALSE);
    m_bStoppingEdit = FALSE;
}

void CDARAPlannerViewDay::StartEditing(CDARAAppointment* pApp)
{
    if (!pApp || !m_pPlanner || !m_pPlanner->GetSafeHwnd() || m_pPlanner->IsReadOnly())
        return;
    if (!IsLong(*pApp) && pApp->GetRectEdit().top < m_rectView.top)
        return;
    pApp->BeginEdit(m_pPlanner);
}
