// The planner demos' appointments: a text, a background colour and the
// duration strip in blue, added to the window without a redraw.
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
    app->SetSelected(selected);
    planner.AddAppointment(app, FALSE);
}
