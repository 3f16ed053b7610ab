// An appointment resized with the mouse: a press on one of its edges
// captures it, the edge follows the mouse by whole time steps, a release
// files it (the parent may refuse), and Escape or a lost capture puts the
// saved times back.
#include "officeui/planner/DARAPlannerView.h"

#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

namespace {

// Keys under which BeginResize stores the old times; CancelTracking and EndResize read them back
// by the same keys.
enum : UINT { kSavedStart = 0, kSavedFinish = 1 };

// Rebuilds the time with its seconds at 0, so 10:29:45 becomes 10:29:00.
COleDateTime ToMinute(const COleDateTime& t)
{
    return COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), 0);
}

}  // namespace

BOOL CDARAPlannerView::IsLong(const CDARAAppointment& app)
{
    // The small tolerance lets a span of exactly 24 hours count as long even when the subtraction
    // of two floating-point dates falls a hair short of 1.0.
    return app.IsAllDay() || (app.GetFinish() - app.GetStart()).GetTotalDays() >= 1.0 - 1e-9;
}

BOOL CDARAPlannerView::CanResize(int hitCode) const
{
    if (m_pPlanner && m_pPlanner->IsReadOnly())
        return FALSE;
    // The range test relies on the four edge codes standing next to each other, from HT_EdgeTop to
    // HT_EdgeRight.
    return hitCode >= HT_EdgeTop && hitCode <= HT_EdgeRight;
}

BOOL CDARAPlannerView::CanStartDragDrop(CPoint point) const
{
    // While an appointment is held, the code found at the press decides, not what is under the
    // mouse now: an edge press stays a resize and does not turn into a drag.
    const int code = m_pCapturedAppointment ? m_nCapturedHitTest : HitTestAppointment(point);
    return code >= HT_AppointmentFirst && !CanResize(code);
}

CDARAPlannerView::CDARAPlannerView()
    : m_hCursorHorz(::LoadCursorW(nullptr, IDC_SIZEWE)), m_hCursorVert(::LoadCursorW(nullptr, IDC_SIZENS))
{
}

BOOL CDARAPlannerView::OnSetCursor(CPoint point) const
{
    if (!m_pPlanner || m_pPlanner->IsReadOnly())
        return FALSE;
    const int code = HitTest(point);
    if (code <= HT_AppointmentFirst)
        return FALSE;
    static const HCURSOR s_hCursorMove = ::LoadCursorW(nullptr, IDC_SIZEALL);
    // An edge that may not be dragged keeps the pointer it has.
    if (code == HT_AppointmentFirst + 1)
        ::SetCursor(s_hCursorMove);
    else if ((code == HT_EdgeTop || code == HT_EdgeBottom) && CanResize(code))
        ::SetCursor(m_hCursorVert);
    else if ((code == HT_EdgeLeft || code == HT_EdgeRight) && CanResize(code))
        ::SetCursor(m_hCursorHorz);
    return TRUE;
}

// Finds the held appointment by comparing pointers only, so a pointer that has left the query
// array is not dereferenced. When it is gone the saved times are dropped too, so callers must stop
// on null.
CDARAAppointment* CDARAPlannerView::GetCapturedInQuery()
{
    // An appointment taken out of the window while it was held is dropped.
    if (m_pCapturedAppointment && m_pPlanner) {
        const CDARAAppointmentArray& query = m_pPlanner->m_arQueryApps;
        for (INT_PTR i = 0; i < query.GetSize(); ++i)
            if (query[i] == m_pCapturedAppointment)
                return m_pCapturedAppointment;
    }
    ReleaseCaptured();
    return nullptr;
}

void CDARAPlannerView::ReleaseCaptured()
{
    m_pCapturedAppointment = nullptr;
    m_nCapturedHitTest = HT_Nothing;
    m_dtCapturedStart = COleDateTime();
    m_bCapturedChanged = FALSE;
    m_CapturedProperties.RemoveAll();
}

void CDARAPlannerView::BeginResize(CPoint point)
{
    ReleaseCaptured();
    const int code = HitTest(point);
    if (!m_pPlanner || !CanResize(code))
        return;
    CDARAAppointment* app = GetAppointmentFromPoint(point);
    if (!app)
        return;
    m_pCapturedAppointment = app;
    m_nCapturedHitTest = code;
    // SetInterval overwrites the appointment's times at each step of the mouse, so the originals
    // are kept apart for Escape and for a refused update.
    m_CapturedProperties.Add(kSavedStart, new CDARAAppointmentProperty(app->GetStart()));
    m_CapturedProperties.Add(kSavedFinish, new CDARAAppointmentProperty(app->GetFinish()));
    m_dtCapturedStart = app->GetStart();
}

// Needs a held appointment and a planner; both callers make sure of that through
// GetCapturedInQuery first.
void CDARAPlannerView::ApplyCapturedInterval(const COleDateTime& start, const COleDateTime& finish, CPoint point)
{
    CDARAAppointment* app = m_pCapturedAppointment;
    // Read before SetInterval, since afterwards the old length is lost and a move out of the
    // all-day area would go unnoticed.
    const BOOL wasLong = IsLong(*app);
    app->SetInterval(start, finish);
    CDARAAppointmentArray& query = m_pPlanner->m_arQueryApps;
    DARASortAppointments(query.GetData(), query.GetSize());
    // Crossing 24 hours moves the appointment between the time rows and
    // the all-day area, which changes the rows themselves.
    if (wasLong || IsLong(*app)) {
        m_pPlanner->AdjustLayout(FALSE);
        // The layout may have put another date under the same mouse position, so the current date
        // is read again; a zero date leaves the old one.
        const COleDateTime at = GetDateFromPoint(point);
        if (at.m_dt != 0.0)
            m_dtCaptureCurrent = at;
    } else {
        AdjustAppointments();
    }
    Redraw();
}

// Top and left edges move the start, the others the finish. The moved end stops at the fixed one,
// so dragging past it gives a zero length and not a reversed interval.
void CDARAPlannerView::ResizeCaptured(COleDateTime date, CPoint point)
{
    CDARAAppointment* app = GetCapturedInQuery();
    if (!app)
        return;
    const BOOL horizontal = m_nCapturedHitTest == HT_EdgeLeft || m_nCapturedHitTest == HT_EdgeRight;
    if (horizontal)
        date = DARADayOf(date);
    COleDateTime start = app->GetStart();
    COleDateTime finish = app->GetFinish();
    if (m_nCapturedHitTest == HT_EdgeTop || m_nCapturedHitTest == HT_EdgeLeft) {
        if (date != start) {
            start = ToMinute(date);
            if (start > finish)
                start = finish;
        }
    } else {
        // The date names the start of the step under the mouse, while a finish lies at its end:
        // with a 30-minute span, 10:00 gives 10:30. A right edge on 5 March gives 6 March 00:00,
        // but an all-day finish stays on 5 March.
        COleDateTime to = m_nCapturedHitTest == HT_EdgeBottom ? date + GetMinimumSpan()
                          : app->IsAllDay()                   ? date
                                                              : date + COleDateTimeSpan(1.0);
        if (to != finish) {
            finish = ToMinute(to);
            if (finish < start)
                finish = start;
        }
    }
    // Leaving here keeps m_bCapturedChanged unset, so a press and release without movement files
    // nothing.
    if (start == app->GetStart() && finish == app->GetFinish())
        return;
    m_bCapturedChanged = TRUE;
    ApplyCapturedInterval(start, finish, point);
}

// Puts the saved times back but keeps the capture, because EndResize goes on using the appointment
// after a refusal.
void CDARAPlannerView::CancelTracking()
{
    if (!m_bCapturedChanged || !GetCapturedInQuery())
        return;
    const CDARAAppointmentProperty* start = m_CapturedProperties.GetValue(kSavedStart);
    const CDARAAppointmentProperty* finish = m_CapturedProperties.GetValue(kSavedFinish);
    if (!start || !finish)
        return;
    ApplyCapturedInterval(start->GetDate(), finish->GetDate(), CPoint(-1, -1));
}

void CDARAPlannerView::EndResize()
{
    CDARAAppointment* app = m_bCapturedChanged ? GetCapturedInQuery() : nullptr;
    if (app) {
        const CDARAAppointmentProperty* start = m_CapturedProperties.GetValue(kSavedStart);
        const CDARAAppointmentProperty* finish = m_CapturedProperties.GetValue(kSavedFinish);
        // An edge dragged away and back again has set the changed flag, so the times themselves
        // are compared before anything is filed.
        if (start && finish && (app->GetStart() != start->GetDate() || app->GetFinish() != finish->GetDate())) {
            // A resized occurrence no longer follows its series.
            const BOOL mark = app->IsExceptionChanged();
            if (app->IsRecurrenceClone())
                app->SetExceptionChanged(TRUE);
            if (!m_pPlanner->UpdateAppointment(app, m_dtCapturedStart, FALSE, FALSE)) {
                app->SetExceptionChanged(mark);
                // Must run before ReleaseCaptured, which empties the saved times it restores from.
                CancelTracking();
            }
        }
        COleDateTime from = app->GetStart();
        COleDateTime to = app->GetFinish();
        // A zero-length appointment still selects one step.
        if (to == from)
            to = from + GetMinimumSpan();
        // One second less keeps the selection out of the next step: 10:00 to 10:30 selects up to
        // 10:29:59.
        SetSelection(from, to - COleDateTimeSpan(0, 0, 0, 1), FALSE);
        AdjustAppointments();
        Redraw();
        m_pPlanner->UpdateCalendarsState();
    }
    ReleaseCaptured();
}
