// The planner window's work week and month views over a year of
// appointments: the time to show each week (query, layout of rows, columns
// and the all-day area) and each month (query, cells and lines of
// appointments) of the year, and to paint it into a memory bitmap.
//   planner_dayview_bench [APPOINTMENTS] [WEEKS] [MONTHS]
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int weeks = argc > 2 ? std::atoi(argv[2]) : 52;
    const int months = argc > 3 ? std::atoi(argv[3]) : 12;
    HWND host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 900, 700, nullptr, nullptr, nullptr, nullptr);
    CDARAPlannerManagerCtrl planner;
    if (!host || !planner.Create(WS_CHILD | WS_VSCROLL, CRect(0, 0, 900, 700), CWnd::FromHandle(host), 1))
        return 1;
    planner.SetTimeDelta(1, FALSE);

    std::mt19937 random(7);
    const COleDateTime first(2023, 1, 2, 0, 0, 0);
    double start = BenchSeconds();
    for (int i = 0; i < count; ++i) {
        auto* app = new CDARAAppointment;
        const COleDateTime from = first + COleDateTimeSpan(static_cast<LONG>(random() % 364), static_cast<int>(random() % 24),
                                                           static_cast<int>(random() % 4) * 15, 0);
        const int minutes = 15 + static_cast<int>(random() % 180);
        app->SetInterval(from, from + COleDateTimeSpan(0, minutes / 60, minutes % 60, 0));
        app->SetAllDay(random() % 20 == 0);
        app->SetDescription(L"Appointment");
        planner.GetStorage()->Add(app);
    }
    const double filled = BenchSeconds() - start;
    planner.SetType(CDARAPlannerManagerCtrl::VIEW_WORK_WEEK, FALSE);

    CClientDC screen(&planner);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 900, 700);
    CBitmap* old = mem.SelectObject(&bitmap);
    // The work week once with plain boxes and once in the forms the 2007
    // look asks for (gradient, rounded, the strip in the shape, shadows).
    const struct {
        const char* name;
        DWORD flags;
    } forms[] = {{"plain", 0}, {"2007 forms", 0x1F}};
    for (const auto& form : forms) {
        planner.SetDrawFlags(form.flags, FALSE);
        double layout = 0, paint = 0;
        for (int w = 0; w < weeks; ++w) {
            start = BenchSeconds();
            planner.SetDate(first + COleDateTimeSpan(static_cast<LONG>(7 * (w % 52)), 0, 0, 0), FALSE);
            layout += BenchSeconds() - start;
            start = BenchSeconds();
            planner.GetCurrentView()->OnPaint(&mem, CRect(0, 0, 900, 700));
            paint += BenchSeconds() - start;
        }
        std::printf("%s: %d appointments added in %.1f ms; %d weeks of %d shown: query and layout %.2f ms, paint %.2f ms "
                    "a week\n",
                    form.name, count, filled * 1000, weeks, static_cast<int>(planner.GetQueryedAppointments().GetSize()),
                    layout * 1000 / weeks, paint * 1000 / weeks);
    }
    planner.SetDrawFlags(0, FALSE);

    // The month view: five weeks a month.
    planner.SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    double monthLayout = 0, monthPaint = 0;
    long long shown = 0;
    for (int m = 0; m < months; ++m) {
        start = BenchSeconds();
        planner.SetDate(COleDateTime(2023, 1 + m % 12, 1, 0, 0, 0), FALSE);
        monthLayout += BenchSeconds() - start;
        shown += planner.GetQueryedAppointments().GetSize();
        start = BenchSeconds();
        planner.GetCurrentView()->OnPaint(&mem, CRect(0, 0, 900, 700));
        monthPaint += BenchSeconds() - start;
    }
    mem.SelectObject(old);
    if (months > 0)
        std::printf("%d months of %lld appointments on average: query and layout %.2f ms, paint %.2f ms a month\n",
                    months, shown / months, monthLayout * 1000 / months, monthPaint * 1000 / months);
    ::DestroyWindow(host);
    return 0;
}
