// The planner demos' appointments: a text, a background colour and the
// duration strip in blue, added to the window without a redraw (the
// caller lays the window out once all are added); the selection made so
// far stays.
#pragma once

#include "officeui/planner/DARAPlannerManagerCtrl.h"

inline void AddDemoAppointment(CDARAPlannerManagerCtrl& planner, const COleDateTime& start,
                               const COleDateTime& finish, LPCWSTR text, COLORREF back, BOOL allDay = FALSE,
                               BOOL selected = FALSE)
{
    auto* app = new CDARAAppointment;
    app->SetInterval(start, finish);
    app->SetAllDay(allDay);
    app->SetDescription(text);
    app->SetBackgroundColor(back);
    app->SetDurationColor(RGB(40, 80, 200));
    // Adding queries the days again, which clears the selection: the
    // appointments selected so far are selected again, with this one.
    CDARAAppointmentList keep;
    keep.AddTail(const_cast<CDARAAppointmentList*>(&planner.GetSelectedAppointmentList()));
    if (!planner.AddAppointment(app, TRUE, FALSE))
        return;
    if (selected)
        keep.AddTail(app);
    planner.RestoreAppointmentSelection(keep, FALSE);
}
