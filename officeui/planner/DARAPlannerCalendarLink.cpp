// The planner's navigator: a calendar bar whose selected days follow the
// days the planner shows, whose bold days are those with appointments, and
// on whose days appointments may be dropped.
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>
#include <set>

// Links a calendar bar to this planner, or unlinks with null. A bar whose calendar has no window
// yet is refused before anything changes, so the present link survives.
BOOL CDARAPlannerManagerCtrl::SetCalendar(CDARACalendarBar* pCalendar)
{
    if (pCalendar && !pCalendar->GetCalendar().GetSafeHwnd())
        return FALSE;
    if (m_pCalendar) {
        CDARACalendar& old = m_pCalendar->GetCalendar();
        old.m_DropTarget.Revoke();
        old.m_pPlanner = nullptr;
    }
    m_pCalendar = pCalendar;
    // Forgetting the visible range makes FollowShownDaysInCalendar treat the new calendar's months
    // as changed and work out its bold days.
    m_dtCalendarFirst = m_dtCalendarLast = COleDateTime(0.0);
    if (!pCalendar)
        return TRUE;
    CDARACalendar& calendar = pCalendar->GetCalendar();
    // A calendar serves one planner at a time. The other planner must let go first, because its
    // SetCalendar(nullptr) revokes the drop target and clears m_pPlanner, which would undo the two
    // steps below.
    if (calendar.m_pPlanner && calendar.m_pPlanner != this)
        calendar.m_pPlanner->SetCalendar(nullptr);
    calendar.m_pPlanner = this;
    // Without OLE in the process the calendar only takes no drops.
    calendar.m_DropTarget.Register(&calendar);
    OnDateChanged();
    return TRUE;
}

// Drops the link from the calendar's side; a calendar other than the linked one is ignored.
void CDARAPlannerManagerCtrl::ForgetCalendar(CDARACalendar* pCalendar)
{
    if (m_pCalendar && &m_pCalendar->GetCalendar() == pCalendar) {
        pCalendar->m_DropTarget.Revoke();
        pCalendar->m_pPlanner = nullptr;
        m_pCalendar = nullptr;
    }
}

void CDARAPlannerManagerCtrl::UpdateCalendarsSelection(CDARACalendarBar* pCalendar)
{
    CDARACalendarBar* bar = pCalendar ? pCalendar : m_pCalendar;
    if (!bar || !m_pCurrentView)
        return;
    CList<DATE, DATE&> selected;
    bar->GetSelectedDays(selected);
    COleDateTime calendarFirst, calendarLast;
    const BOOL any = CDARACalendar::GetSelectionRange(selected, calendarFirst, calendarLast);

    COleDateTime first = DARADayOf(m_pCurrentView->GetDateStart());
    const int count = m_pCurrentView->GetViewDays();
    // The calendar's rows begin on the first day of the week.
    if (m_Type == VIEW_WEEK && GetFirstDayOfWeek() != 1) {
        // Counts days from Sunday as 0; adding 7 keeps the remainder from going negative. For a
        // Monday, a week starting on Sunday gives (1 - 0 + 7) % 7 = 1 day back, and one starting
        // on Saturday (6) gives 2.
        const int back = (first.GetDayOfWeek() - 1 - GetFirstDayOfWeek() + 7) % 7;
        first = first - COleDateTimeSpan(back, 0, 0, 0);
    } else if (m_Type == VIEW_MONTH && GetFirstDayOfWeek() == 0 &&
               static_cast<CDARAPlannerViewMonth*>(m_pCurrentView)->IsCompressWeekend()) {
        first = first - COleDateTimeSpan(1, 0, 0, 0);
    }
    const COleDateTime last = first + COleDateTimeSpan(count - 1, 0, 0, 0);
    // A selection that already has these ends is left alone, so the calendar is not set again
    // needlessly.
    if (any && DARADayOf(calendarFirst) == first && DARADayOf(calendarLast) == last)
        return;
    CList<DATE, DATE&> days;
    for (int i = 0; i < count; ++i) {
        // A named variable is needed because the list takes its elements by non-const reference.
        DATE day = (first + COleDateTimeSpan(i, 0, 0, 0)).m_dt;
        days.AddTail(day);
    }
    bar->SetSelectedDays(days, nullptr, TRUE);
}

void CDARAPlannerManagerCtrl::UpdateCalendarsState(CDARACalendarBar* pCalendar)
{
    CDARACalendarBar* bar = pCalendar ? pCalendar : m_pCalendar;
    if (!bar || !m_pAppsStorage)
        return;
    const CDARACalendar& calendar = bar->GetCalendar();
    const COleDateTime first = DARADayOf(calendar.m_FirstVisibleDate);
    const COleDateTime last = DARADayOf(calendar.m_LastVisibleDate);
    CArray<DATE, DATE> marked;
    // Without a visible range the array stays empty, and the call at the end still passes it on.
    if (first.m_dt != 0.0 && last >= first) {
        CDARAAppointmentArray apps;
        QueryAppointments(apps, first, last + COleDateTimeSpan(0, 23, 59, 59));
        // The set holds each day once, however many appointments fall on it, and in ascending
        // order.
        std::set<DATE> days;
        for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
            const CDARAAppointment* app = apps[i];
            if (!app->IsAllDay()) {
                // A finish at midnight ends the day before.
                COleDateTime end = app->GetFinish();
                // A finish at 00:00 on the 5th becomes 23:59:59 on the 4th, so the 5th is not
                // marked. Requiring the end to be after the start keeps a zero-length appointment
                // at midnight on its own day.
                if (end > app->GetStart() && DARADayOf(end) == end)
                    end = end - COleDateTimeSpan(0, 0, 0, 1);
                // Long appointments are cut to the visible days, so the loop stays short.
                for (COleDateTime day = std::max(DARADayOf(app->GetStart()), first);
                     day <= DARADayOf(end) && day <= last; day = day + COleDateTimeSpan(1, 0, 0, 0))
                    days.insert(day.m_dt);
            }
            // Recurrence clones in the result must be freed here after their last use; the other
            // appointments are not this function's to delete.
            if (app->IsRecurrenceClone())
                delete app;
        }
        for (DATE day : days)
            marked.Add(day);
    }
    bar->SetMarkedDays(marked, TRUE);
}

void CDARAPlannerManagerCtrl::FollowShownDaysInCalendar()
{
    if (!m_pCalendar)
        return;
    // The selection goes first because it can move the calendar to other months, and the
    // comparison below must see the range after that.
    UpdateCalendarsSelection();
    // The calendar may now show other months: their bold days too.
    const CDARACalendar& calendar = m_pCalendar->GetCalendar();
    if (calendar.m_FirstVisibleDate != m_dtCalendarFirst || calendar.m_LastVisibleDate != m_dtCalendarLast) {
        // Only a changed range leads to a new appointment query here; the range is stored so that
        // the next call with the same months skips it.
        m_dtCalendarFirst = calendar.m_FirstVisibleDate;
        m_dtCalendarLast = calendar.m_LastVisibleDate;
        UpdateCalendarsState();
    }
}
