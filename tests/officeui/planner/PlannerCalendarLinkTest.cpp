// A calendar bar linked to the planner as its navigator: the planner's days
// are selected in it, days with appointments are bold, keys pressed in it
// reach the planner, and a calendar that goes away unlinks itself.
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using planner_test::PlannerWindow;

// The fixture puts a planner set to 10 May 2023 and a calendar bar on one host window and links
// the two before each test. The tests then change the planner's appointments, view type or dates
// and read the result back from the calendar as selected days and marked days. Keys take the
// opposite way: from the calendar through the planner to the host, where a catcher counts them.
// The planner and the host have to exist before the bar, and the bar before the link.
class PlannerCalendarLink : public PlannerWindow {
protected:
    void SetUp() override
    {
        Make(400, 420);
        m_planner->SetDate(D(2023, 5, 10), FALSE);
        m_bar = std::make_unique<CDARACalendarBar>();
        ASSERT_TRUE(m_bar->CreateControl(CWnd::FromHandle(m_host->Get()), CRect(0, 0, 240, 220), 300, TRUE));
        // The date was set before the link, so linking itself has to bring the selection over:
        // ShownDaysAreSelected finds 10 May selected with no further call.
        ASSERT_TRUE(m_planner->SetCalendar(m_bar.get()));
    }
    // Valid only while m_bar holds a bar; after a reset there is nothing to dereference.
    CDARACalendar& Calendar() { return m_bar->GetCalendar(); }
    // As a member of the derived fixture the bar is destroyed before the planner in the base, so
    // the planner is still there when the bar goes.
    std::unique_ptr<CDARACalendarBar> m_bar;
};

TEST_F(PlannerCalendarLink, DaysWithTimedAppointmentsAreBold)
{
    Add(D(2023, 5, 3, 9), D(2023, 5, 3, 10));
    // Over two nights: its finish at midnight does not mark the third day.
    Add(D(2023, 5, 12, 22), D(2023, 5, 14));
    Add(D(2023, 5, 17), D(2023, 5, 19), TRUE);  // all-day: no mark
    struct Case {
        int day;
        bool marked;
    };
    // The span from the 12th at 22:00 to the 14th at 0:00 marks the 12th and 13th. The 10th is
    // selected but has no appointment: being selected is not a mark.
    const Case cases[] = {{2, false}, {3, true}, {4, false}, {11, false}, {12, true}, {13, true},
                          {14, false}, {17, false}, {18, false}, {10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.marked, Calendar().IsDateMarked(2023, 5, c.day) != FALSE) << c.day;

    // Removing them all takes the marks away.
    ASSERT_TRUE(m_planner->RemoveAllAppointments());
    EXPECT_FALSE(Calendar().IsDateMarked(2023, 5, 3));
    EXPECT_FALSE(Calendar().IsDateMarked(2023, 5, 12));
}

TEST_F(PlannerCalendarLink, ShownDaysAreSelected)
{
    EXPECT_TRUE(Calendar().IsDateSelected(D(2023, 5, 10)));
    EXPECT_FALSE(Calendar().IsDateSelected(D(2023, 5, 11)));

    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WORK_WEEK, FALSE);
    const COleDateTime first = DARADayOf(m_planner->GetCurrentView()->GetDateStart());
    const COleDateTime last = DARADayOf(m_planner->GetCurrentView()->GetDateEnd());
    // With a single day both ends would be equal and the range checks below would prove little.
    ASSERT_LT(first, last);
    CList<DATE, DATE&> selected;
    Calendar().GetSelectedDates(selected);
    COleDateTime low, high;
    ASSERT_TRUE(CDARACalendar::GetSelectionRange(selected, low, high));
    EXPECT_EQ(first, DARADayOf(low));
    EXPECT_EQ(last, DARADayOf(high));
    // The two ends alone would not reveal a gap; the count shows that the days between are
    // selected too.
    EXPECT_EQ(m_planner->GetCurrentView()->GetViewDays(), static_cast<int>(selected.GetCount()));

    // A day in another month: the calendar shows it and its bold days.
    Add(D(2023, 8, 21, 9), D(2023, 8, 21, 10));
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE);
    m_planner->SetDate(D(2023, 8, 21), FALSE);
    EXPECT_TRUE(Calendar().IsDateSelected(D(2023, 8, 21)));
    EXPECT_FALSE(Calendar().IsDateSelected(D(2023, 5, 10)));
    EXPECT_TRUE(Calendar().IsDateMarked(2023, 8, 21));
}

TEST_F(PlannerCalendarLink, ARangeOfDaysChoosesTheViewAndIsSelected)
{
    // Weeks start on Monday here, which makes 15 to 21 May exactly one whole week.
    CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
    struct Case {
        BOOL dayViewForWeek;
        COleDateTime from, to;
        CDARAPlannerManagerCtrl::ViewType type;
        int days;
    };
    // Both ends count: 15 to 21 is 7 days, 16 to 18 is 3. Three days are no whole week, so they
    // get the day view although the flag is off.
    const Case cases[] = {
        {FALSE, D(2023, 5, 15), D(2023, 5, 21), CDARAPlannerManagerCtrl::VIEW_WEEK, 7},
        {TRUE, D(2023, 5, 15), D(2023, 5, 21), CDARAPlannerManagerCtrl::VIEW_DAY, 7},
        {FALSE, D(2023, 5, 16), D(2023, 5, 18), CDARAPlannerManagerCtrl::VIEW_DAY, 3},
    };
    for (const Case& c : cases) {
        // The flag has to be set before the interval, which picks the view by it. The second case
        // starts in the week view left by the first, so it also has to switch back.
        m_planner->m_bUseDayViewForWeek = c.dayViewForWeek;
        m_planner->SetDateInterval(c.from, c.to, FALSE);
        EXPECT_EQ(c.type, m_planner->GetType()) << c.dayViewForWeek << " " << c.days;
        EXPECT_EQ(c.days, m_planner->GetViewDuration()) << c.dayViewForWeek << " " << c.days;
        CList<DATE, DATE&> selected;
        Calendar().GetSelectedDates(selected);
        EXPECT_EQ(c.days, static_cast<int>(selected.GetCount())) << c.dayViewForWeek << " " << c.days;
        EXPECT_TRUE(Calendar().IsDateSelected(c.from.m_dt)) << c.dayViewForWeek << " " << c.days;
        EXPECT_TRUE(Calendar().IsDateSelected(c.to.m_dt)) << c.dayViewForWeek << " " << c.days;
    }
}

TEST_F(PlannerCalendarLink, KeysPressedInTheCalendarReachThePlanner)
{
    planner_test::ClickCatcher keys(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_KEYDOWN, -1, 0);
    MSG msg{};
    msg.hwnd = Calendar().GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RIGHT;
    msg.lParam = 1;
    // Called directly, without a message loop. TRUE means the key is used up and would not be
    // dispatched to the calendar.
    EXPECT_TRUE(Calendar().PreTranslateMessage(&msg));
    EXPECT_EQ(1, keys.Count());
    EXPECT_EQ(static_cast<WPARAM>(VK_RIGHT), keys.LastWParam());

    // Without a link the same message is left to normal handling, and the count stays at 1.
    ASSERT_TRUE(m_planner->SetCalendar(nullptr));
    EXPECT_FALSE(Calendar().PreTranslateMessage(&msg));
    EXPECT_EQ(1, keys.Count());
}

TEST_F(PlannerCalendarLink, ACalendarThatGoesAwayUnlinksItself)
{
    EXPECT_EQ(m_bar.get(), m_planner->GetCalendar());
    m_bar->DestroyWindow();
    m_bar.reset();
    // The planner holds a plain pointer, which would dangle here if the bar had not cleared it.
    EXPECT_EQ(nullptr, m_planner->GetCalendar());
    // Changes with no calendar any more touch nothing.
    Add(D(2023, 5, 10, 9), D(2023, 5, 10, 10));
    // Away to an empty day and back: the counts 0 and then 1 show that the days are still queried.
    m_planner->SetDate(D(2023, 5, 11), FALSE);
    EXPECT_EQ(0, m_planner->GetQueryedAppointments().GetSize());
    m_planner->SetDate(D(2023, 5, 10), FALSE);
    EXPECT_EQ(1, m_planner->GetQueryedAppointments().GetSize());
}

}  // namespace

// Querying the days again neither places the appointments nor marks the calendar: the caller
// does either when it needs to.
TEST_F(PlannerCalendarLink, AQueryLeavesTheLayoutAndTheMarksToItsCaller)
{
    auto* app = new CDARAAppointment;
    app->SetInterval(D(2023, 5, 10, 10), D(2023, 5, 10, 11));
    // Added directly because the fixture's Add leaves marks behind at once, as the tests above
    // show; the checks below need an appointment neither placed nor marked.
    ASSERT_TRUE(m_planner->AddAppointment(app, FALSE, FALSE));
    m_planner->UpdateAppointments();
    ASSERT_EQ(1, m_planner->GetQueryedAppointments().GetSize());
    EXPECT_EQ(app, m_planner->GetQueryedAppointments()[0]);
    EXPECT_TRUE(app->GetRectDraw(D(2023, 5, 10)).IsRectEmpty()) << "not placed by the query";
    EXPECT_FALSE(Calendar().IsDateMarked(2023, 5, 10));
    m_planner->AdjustLayout(FALSE);
    EXPECT_FALSE(app->GetRectDraw(D(2023, 5, 10)).IsRectEmpty());
    m_planner->UpdateCalendarsState();
    EXPECT_TRUE(Calendar().IsDateMarked(2023, 5, 10));
}

// An updated appointment moves its calendar mark only when the update queries the days again.
TEST_F(PlannerCalendarLink, OnlyAnUpdateThatQueriesMovesTheMark)
{
    CDARAAppointment* app = Add(D(2023, 5, 3, 9), D(2023, 5, 3, 10));
    ASSERT_TRUE(Calendar().IsDateMarked(2023, 5, 3));
    // Taken before SetInterval overwrites it, as UpdateAppointment is given the former start.
    COleDateTime old = app->GetStart();
    app->SetInterval(D(2023, 5, 4, 9), D(2023, 5, 4, 10));
    ASSERT_TRUE(m_planner->UpdateAppointment(app, old, FALSE, TRUE));
    EXPECT_TRUE(Calendar().IsDateMarked(2023, 5, 3)) << "no query: the marks stay";
    EXPECT_FALSE(Calendar().IsDateMarked(2023, 5, 4));

    old = app->GetStart();
    app->SetInterval(D(2023, 5, 5, 9), D(2023, 5, 5, 10));
    // The former start passed here is 4 May, yet the stale mark sits on the 3rd. That it goes too
    // shows the marks are rebuilt from the query, not shifted from the old day to the new one.
    ASSERT_TRUE(m_planner->UpdateAppointment(app, old, TRUE, TRUE));
    EXPECT_FALSE(Calendar().IsDateMarked(2023, 5, 3));
    EXPECT_FALSE(Calendar().IsDateMarked(2023, 5, 4));
    EXPECT_TRUE(Calendar().IsDateMarked(2023, 5, 5));
}
