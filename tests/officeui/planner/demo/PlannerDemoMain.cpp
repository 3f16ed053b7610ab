// A small program that shows the planner window's day view over three days:
// overlapping meetings side by side, an all-day bar across two days, a
// selected appointment with its resize handles and a point in time.
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "DemoHost.h"
#include "DemoWindow.h"

namespace {

void Add(CDARAPlannerManagerCtrl& planner, const COleDateTime& start, const COleDateTime& finish, LPCWSTR text,
         COLORREF back, BOOL allDay = FALSE, BOOL selected = FALSE)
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

COleDateTime T(int day, int hour, int minute = 0) { return COleDateTime(2023, 5, day, hour, minute, 0); }

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    DemoHost host;
    if (!host.Make(L"planner", 560, 460))
        return 1;

    CDARAPlannerManagerCtrl planner;
    planner.SetRowHeight(16);
    if (!planner.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 560, 460), &host, 100))
        return 1;
    planner.SetDateInterval(T(8, 0), T(10, 0), FALSE);
    Add(planner, T(8, 9), T(8, 11), L"Team meeting", RGB(255, 220, 140));
    Add(planner, T(8, 9, 30), T(8, 10), L"Call", RGB(190, 230, 190));
    Add(planner, T(8, 10, 30), T(8, 12), L"Review", RGB(200, 210, 255));
    Add(planner, T(9, 0), T(10, 0), L"Conference", RGB(230, 190, 230), TRUE);
    Add(planner, T(10, 14), T(10, 15, 30), L"Dentist", RGB(255, 200, 200), FALSE, TRUE);
    Add(planner, T(9, 16, 10), T(9, 16, 40), L"Short", RGB(255, 255, 180));
    planner.Invalidate();
    return uitest::RunDemoLoop();
}
