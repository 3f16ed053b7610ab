// A small program that shows the planner window's views. Top left, the day
// view over three days: overlapping meetings side by side, an all-day bar
// across two days, a selected appointment with its resize handles and a
// point in time. Top right, the month view with its week bar and the
// weekend sharing a column; bottom left, the week view; bottom right, six
// weeks in seven columns. Bars over several days, a selected day and a day
// with more appointments than its cell shows. At the right, the calendar
// linked to the day view: its three days selected, the days with timed
// appointments in bold.
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "DemoHost.h"
#include "PlannerDemoAppointment.h"
#include "DemoWindow.h"

namespace {

COleDateTime T(int day, int hour, int minute = 0) { return COleDateTime(2023, 5, day, hour, minute, 0); }

// The same month of appointments for the week and month views.
void AddMonth(CDARAPlannerManagerCtrl& planner)
{
    AddDemoAppointment(planner, T(2, 0), T(4, 0), L"Conference", RGB(230, 190, 230), TRUE);
    AddDemoAppointment(planner, T(9, 9), T(9, 10), L"Team meeting", RGB(255, 220, 140));
    AddDemoAppointment(planner, T(9, 14), T(9, 15), L"Review", RGB(200, 210, 255));
    for (int i = 0; i < 7; ++i)
        AddDemoAppointment(planner, T(11, 8 + i), T(11, 8 + i, 45), L"Interview", RGB(190, 230, 190));
    AddDemoAppointment(planner, T(12, 16), T(12, 17), L"Dentist", RGB(255, 200, 200), FALSE, TRUE);
    AddDemoAppointment(planner, T(13, 0), T(14, 0), L"Weekend away", RGB(255, 255, 180), TRUE);
    AddDemoAppointment(planner, T(22, 10), T(26, 12), L"Holiday", RGB(180, 220, 240));
    // The adds only queried the days: the appointments are placed here.
    planner.AdjustLayout(TRUE);
}

BOOL MakePlanner(CDARAPlannerManagerCtrl& planner, CWnd& host, const CRect& rect, UINT id)
{
    planner.SetRowHeight(16);
    return planner.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, &host, id);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    DemoHost host;
    // At the screen's left edge: the calendar's column makes the window as
    // wide as the screen the screenshots are taken on.
    if (!host.Make(L"planner", 1280, 920))
        return 1;
    host.SetWindowPos(nullptr, 0, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);

    CDARAPlannerManagerCtrl planner, month, week, weeks;
    if (!MakePlanner(planner, host, CRect(0, 0, 560, 460), 100) ||
        !MakePlanner(month, host, CRect(560, 0, 1120, 460), 101) ||
        !MakePlanner(week, host, CRect(0, 460, 560, 920), 102) ||
        !MakePlanner(weeks, host, CRect(560, 460, 1120, 920), 103))
        return 1;
    planner.SetDateInterval(T(8, 0), T(10, 0), FALSE);
    AddDemoAppointment(planner, T(8, 9), T(8, 11), L"Team meeting", RGB(255, 220, 140));
    AddDemoAppointment(planner, T(8, 9, 30), T(8, 10), L"Call", RGB(190, 230, 190));
    AddDemoAppointment(planner, T(8, 10, 30), T(8, 12), L"Review", RGB(200, 210, 255));
    AddDemoAppointment(planner, T(9, 0), T(10, 0), L"Conference", RGB(230, 190, 230), TRUE);
    AddDemoAppointment(planner, T(10, 14), T(10, 15, 30), L"Dentist", RGB(255, 200, 200), FALSE, TRUE);
    AddDemoAppointment(planner, T(9, 16, 10), T(9, 16, 40), L"Short", RGB(255, 255, 180));
    planner.AdjustLayout(TRUE);
    CDARACalendarBar calendar;
    if (!calendar.CreateControl(&host, CRect(1120, 0, 1280, 920), 104, TRUE) || !planner.SetCalendar(&calendar))
        return 1;

    // The month view shows the weeks of the current date's month.
    month.SetDrawFlags(0x200, FALSE);
    month.SetDate(T(12, 0), FALSE);
    month.SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    AddMonth(month);
    week.SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE);
    week.SetDate(T(11, 0), FALSE);
    AddMonth(week);
    weeks.SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    static_cast<CDARAPlannerViewMonth*>(weeks.GetCurrentView())->SetCompressWeekend(FALSE);
    weeks.SetDateInterval(T(1, 0), T(1, 0) + COleDateTimeSpan(41.0), FALSE);
    weeks.SetDate(T(24, 0), FALSE);
    AddMonth(weeks);
    host.Invalidate();
    return uitest::RunDemoLoop();
}
