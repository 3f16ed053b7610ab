// The month calendar: how many months fit and where they sit, grey days of
// the neighbouring months, week numbers, single and multiple selection by
// mouse (one notification per action, whole weeks, Ctrl toggling), grey-day
// navigation, selections given with times, a selected week following the
// view, and the drop-down form of the date field.
#include "officeui/controls/DARACalendar.h"
#include "officeui/controls/DARACalendarMonthPopup.h"
#include "officeui/controls/DARADateTimeCtrl.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <vector>

namespace {

// The calendar's parent in these tests. It counts the selection notices and looks at the mouse
// capture at the moment of each one, because by the time the action returns the capture may have
// changed.
class NotifiedHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VUZU_CALENDAR_ON_SELCHANGED) {
            ++notifications;
            captureAtNotice = ::GetCapture();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int notifications = 0;
    HWND captureAtNotice = nullptr;  // who held the mouse when told
};

class Calendar : public ::testing::Test {
protected:
    // Starts each test from March 2024 with no notices counted. That month begins on a Friday and
    // ends on a Sunday, and the expected cells and weeks below depend on it.
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C");
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600),
                                    nullptr, 0));
        ASSERT_TRUE(m_calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &m_host, 5));
        m_calendar.SetFirstMonth(2024, 3);
        // Last in the set-up, so that anything announced while creating the calendar or moving its
        // month is not counted.
        m_host.notifications = 0;
    }
    void TearDown() override
    {
        m_calendar.DestroyWindow();
        m_host.DestroyWindow();
    }
    // Fits the window to a number of months across and down.
    void Resize(double across, double down)
    {
        // The size is taken from the calendar's own measures, so the tests hold for any font. The
        // cast cuts fractions off: 2.5 months of width 151 give 377 pixels.
        m_calendar.SetWindowPos(nullptr, 0, 0, static_cast<int>(m_calendar.m_nMonthWidth * across),
                                static_cast<int>(m_calendar.m_nMonthHeight * down), SWP_NOMOVE | SWP_NOZORDER);
    }
    // Reports a missing cell with EXPECT because the function returns a value, and the fatal
    // ASSERT forms work only in functions returning void.
    CPoint CellCentre(int y, int m, int d)
    {
        CRect cell;
        EXPECT_TRUE(m_calendar.GetDayCellRect(y, m, d, &cell)) << y << "-" << m << "-" << d;
        return cell.CenterPoint();
    }
    // The release carries no MK_LBUTTON, as in real input, where the button is already up by then.
    // The flags add keys such as MK_CONTROL to both messages.
    void Click(CPoint point, UINT flags = 0)
    {
        m_calendar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(point.x, point.y));
        m_calendar.SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    }
    // There is a single move straight to the end point, so the calendar has to fill in the days
    // between by itself.
    void Drag(CPoint from, CPoint to, UINT flags = 0)
    {
        m_calendar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(from.x, from.y));
        m_calendar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | flags, MAKELPARAM(to.x, to.y));
        m_calendar.SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(to.x, to.y));
    }
    int SelectedCount()
    {
        CList<DATE, DATE&> dates;
        m_calendar.GetSelectedDates(dates);
        return static_cast<int>(dates.GetCount());
    }
    NotifiedHost m_host;
    CDARACalendar m_calendar;
};

bool Selected(CDARACalendar& c, int y, int m, int d)
{
    return c.IsDateSelected(COleDateTime(y, m, d, 0, 0, 0)) != FALSE;
}

}  // namespace

TEST_F(Calendar, MonthsFollowTheWindowSizeAndAreCentred)
{
    ASSERT_GT(m_calendar.m_nMonthWidth, 0);
    struct Case {
        double across, down;
        int count, columns;
    };
    // The size holds whole months only: 3.2 by 2.1 gives 3 columns of 2 rows, so 6 months. A
    // window smaller than one month still shows one.
    const Case cases[] = {{2.5, 1.2, 2, 2}, {1.0, 1.0, 1, 1}, {0.5, 0.5, 1, 1}, {3.2, 2.1, 6, 3}};
    for (const Case& c : cases) {
        Resize(c.across, c.down);
        EXPECT_EQ(c.count, m_calendar.m_nMonthCount) << c.across << "x" << c.down;
        EXPECT_EQ(c.columns, m_calendar.m_nMonthColumns);
    }
    Resize(2.5, 1.2);
    CRect client, first, second;
    m_calendar.GetClientRect(&client);
    ASSERT_TRUE(m_calendar.GetMonthRect(0, &first));
    ASSERT_TRUE(m_calendar.GetMonthRect(1, &second));
    // The space left over is halved on both sides: a client width of 250 with two months of 100
    // puts the first at 25.
    EXPECT_EQ((client.Width() - 2 * m_calendar.m_nMonthWidth) / 2, first.left);
    EXPECT_EQ(first.right, second.left);
    // An index past the last month fails and also empties the rectangle, which still held the
    // first month from the call above.
    EXPECT_FALSE(m_calendar.GetMonthRect(2, &first));
    EXPECT_TRUE(first.IsRectEmpty());
    EXPECT_EQ(0, m_calendar.GetMonthIndex(2024, 3));
    EXPECT_EQ(1, m_calendar.GetMonthIndex(2024, 4));
    EXPECT_EQ(-1, m_calendar.GetMonthIndex(2024, 5));
    EXPECT_EQ(COleDateTime(2024, 3, 1, 0, 0, 0), m_calendar.m_FirstVisibleDate);
    // The visible range runs from midnight of its first day to the last second of its last, so
    // dates with a time on 30 April still fall inside.
    EXPECT_EQ(COleDateTime(2024, 4, 30, 23, 59, 59), m_calendar.m_LastVisibleDate);
}

TEST_F(Calendar, GreyDaysOnlyAtTheEndsAndWeekNumbers)
{
    Resize(2.5, 1.2);
    m_calendar.SetFirstDayOfWeek(1);
    // September 2024 starts on a Sunday: with Monday first, its first row
    // holds six days of August, shown only while it is the first month.
    m_calendar.SetFirstMonth(2024, 9);
    CRect cell;
    ASSERT_TRUE(m_calendar.GetDayCellRect(2024, 9, 1, &cell));
    // With Monday first, Sunday 1 September is in the seventh column. Six column widths to the
    // left is the Monday of that row, 1 September less six days, 26 August. The 2 pixels keep the
    // point inside the cell.
    const CPoint firstRow(cell.left - 6 * m_calendar.m_nColumnWidth + 2, cell.CenterPoint().y);
    int outside = 0;
    EXPECT_EQ(COleDateTime(2024, 8, 26, 0, 0, 0), m_calendar.HitTestDate(firstRow, &outside));
    // The sign tells which side the grey day belongs to: -1 for the month before, 1 for the month
    // after.
    EXPECT_EQ(-1, outside);
    m_calendar.SetFirstMonth(2024, 8);
    // The cell is asked for again because September has moved from the first place to the second.
    ASSERT_TRUE(m_calendar.GetDayCellRect(2024, 9, 1, &cell));
    // A zero date means that no day is there: August is on view itself, so September does not
    // repeat its last days.
    EXPECT_EQ(0.0, static_cast<DATE>(m_calendar.HitTestDate(CPoint(cell.left - 6 * m_calendar.m_nColumnWidth + 2,
                                                                       cell.CenterPoint().y))));

    m_calendar.SetFirstDayOfWeek(0);
    m_calendar.SetShowWeekNumbers(TRUE);
    struct Case {
        int year, month, week;
    } cases[] = {{2024, 1, 1}, {2024, 12, 49}, {2022, 12, 49}};
    // The numbers fit weeks that start on Sunday, with the week of 1 January as week 1. For 2024
    // that week starts on 31 December 2023, and 1 December 2024 is 336 days or 48 weeks later:
    // week 49. For 2022 it starts on 26 December 2021, and 48 weeks later is 27 November 2022,
    // whose week holds 1 December: 49 again.
    for (const Case& c : cases) {
        m_calendar.SetFirstMonth(c.year, c.month);
        EXPECT_EQ(c.week, m_calendar.GetWeekNumber(0)) << c.year << "-" << c.month;
    }
}

TEST_F(Calendar, SingleSelectionNotifiesOncePerChange)
{
    Resize(1.0, 1.0);
    Click(CellCentre(2024, 3, 14));
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 14));
    EXPECT_EQ(1, SelectedCount());
    EXPECT_EQ(1, m_host.notifications);
    // Clicking the selected day again neither unselects it nor announces anything.
    Click(CellCentre(2024, 3, 14));
    EXPECT_EQ(1, m_host.notifications);
    Click(CellCentre(2024, 3, 20));
    EXPECT_EQ(2, m_host.notifications);
    EXPECT_EQ(1, SelectedCount());
    EXPECT_EQ(COleDateTime(2024, 3, 20, 0, 0, 0), m_calendar.GetDate());
}

TEST_F(Calendar, GreyDayMovesTheViewAndSelectsIt)
{
    Resize(1.0, 1.0);
    // March 2024 ends on a Sunday: the first cell after it is 1 April.
    CRect last;
    ASSERT_TRUE(m_calendar.GetDayCellRect(2024, 3, 31, &last));
    // Sunday is the first column here, so one column to the right of 31 March is Monday 1 April,
    // in the same row.
    const CPoint nextMonthDay(last.CenterPoint().x + m_calendar.m_nColumnWidth, last.CenterPoint().y);
    int outside = 0;
    ASSERT_EQ(COleDateTime(2024, 4, 1, 0, 0, 0), m_calendar.HitTestDate(nextMonthDay, &outside));
    ASSERT_EQ(1, outside);
    Click(nextMonthDay);
    // The month moves as part of the click, and the day is then selected in a month where it is no
    // longer grey.
    EXPECT_EQ(4, m_calendar.m_nFirstMonth);
    EXPECT_TRUE(Selected(m_calendar, 2024, 4, 1));
}

TEST_F(Calendar, MultipleSelectionByDragging)
{
    Resize(1.0, 1.0);
    m_calendar.SetSelectionMode(TRUE);
    // A day outside the coming drag, to show that a drag without Ctrl replaces the old selection.
    m_calendar.SelectDate(COleDateTime(2024, 3, 28, 0, 0, 0), FALSE, FALSE, FALSE);
    m_host.notifications = 0;

    Drag(CellCentre(2024, 3, 3), CellCentre(2024, 3, 12));
    // Both ends count: 3 to 12 March is 10 days.
    EXPECT_EQ(10, SelectedCount());
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 3));
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 12));
    EXPECT_FALSE(Selected(m_calendar, 2024, 3, 28));
    // One notice for the whole drag, not one for each day.
    EXPECT_EQ(1, m_host.notifications);

    // With Ctrl the same drag toggles each day.
    Drag(CellCentre(2024, 3, 10), CellCentre(2024, 3, 14), MK_CONTROL);
    // The days 10 to 12 were selected and go off, 13 and 14 were not and come on. This leaves 3 to
    // 9 and 13 to 14.
    EXPECT_FALSE(Selected(m_calendar, 2024, 3, 10));
    EXPECT_FALSE(Selected(m_calendar, 2024, 3, 12));
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 13));
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 9));
    EXPECT_EQ(2, m_host.notifications);

    // Whole weeks: 3 March 2024 is a Sunday, 12 March a Tuesday.
    m_calendar.SetSelectionMode(TRUE, 0, TRUE);
    Drag(CellCentre(2024, 3, 5), CellCentre(2024, 3, 14));
    // The drag from Tuesday 5 to Thursday 14 is widened to full weeks at both ends: Sunday 3 to
    // Saturday 16, 14 days.
    EXPECT_EQ(14, SelectedCount());
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 3));
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 16));

    // Back to single selection with several selected: cleared, not announced.
    m_host.notifications = 0;
    // The calendar stays silent here, while the same switch made through a calendar bar's style is
    // expected to give one notice.
    m_calendar.SetSelectionMode(FALSE);
    EXPECT_EQ(0, SelectedCount());
    EXPECT_EQ(0, m_host.notifications);
}

TEST_F(Calendar, DatesGivenWithTimesAreSelectedByDay)
{
    Resize(1.0, 1.0);
    m_calendar.SetSelectionMode(TRUE);
    CList<DATE, DATE&> dates;
    // A DATE counts days, with the time as a fraction: 14:30 adds about 0.604. Unless that is
    // dropped, the value would not equal the midnight value of its cell.
    DATE withTime = COleDateTime(2024, 3, 5, 14, 30, 0);
    DATE another = COleDateTime(2024, 3, 6, 8, 0, 0);
    // The list takes its elements by non-const reference, so the dates need named variables; a
    // temporary could not be passed.
    dates.AddTail(withTime);
    dates.AddTail(another);
    m_calendar.SetSelectedDates(dates, FALSE, FALSE);
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 5));
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 6));
    // The cell can unselect it again.
    Drag(CellCentre(2024, 3, 5), CellCentre(2024, 3, 5), MK_CONTROL);
    // A Ctrl drag that ends on its own starting cell acts as a Ctrl click and toggles that one
    // day, leaving 6 March.
    EXPECT_FALSE(Selected(m_calendar, 2024, 3, 5));
    EXPECT_EQ(1, SelectedCount());
}

namespace {

// The colour the screen shows in the middle of a day cell's top-left
// quarter, clear of the day number.
COLORREF ShownAt(CDARACalendar& calendar, int y, int m, int d)
{
    CRect cell;
    EXPECT_TRUE(calendar.GetDayCellRect(y, m, d, &cell));
    CRect client;
    calendar.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    EXPECT_TRUE(uitest::CapturePaintedClient(calendar.m_hWnd, canvas));
    return canvas.Pixel(cell.left + 1, cell.top + 1);
}

// Sets the key table that GetKeyState reads. Messages sent by a test do not change it, even with
// MK_CONTROL in their flags. The current table is read first so that other keys keep their state.
void HoldControl(bool held)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit, 0x80, marks a key as down.
    keys[VK_CONTROL] = held ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

}  // namespace

TEST_F(Calendar, ShownSelectionFollowsItsChanges)
{
    Resize(1.0, 1.0);
    m_calendar.SetSelectionMode(TRUE);
    // Paints whatever is still pending, so that the selection made below has to ask for its own
    // repaint to be seen.
    m_calendar.UpdateWindow();
    CList<DATE, DATE&> dates;
    DATE day = COleDateTime(2024, 3, 5, 0, 0, 0);
    dates.AddTail(day);
    m_calendar.SetSelectedDates(dates, FALSE, TRUE);
    const COLORREF selection = m_calendar.m_Colors[2];
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // If both colours were the same, the checks below could not tell a selected day from an
    // unselected one.
    ASSERT_NE(selection, window);
    EXPECT_EQ(uitest::DescribeColor(selection), uitest::DescribeColor(ShownAt(m_calendar, 2024, 3, 5)));

    // An empty list takes the selection away from the screen too.
    dates.RemoveAll();
    m_calendar.SetSelectedDates(dates, FALSE, TRUE);
    EXPECT_EQ(0, SelectedCount());
    // The count alone would not do: the list may be empty while the old colour is still on the
    // screen.
    EXPECT_EQ(uitest::DescribeColor(window), uitest::DescribeColor(ShownAt(m_calendar, 2024, 3, 5)));

    // A drag shows its days as the button's release will leave them: a
    // selected day toggles only while Ctrl is held.
    m_calendar.SelectDate(COleDateTime(2024, 3, 5, 0, 0, 0), FALSE, FALSE, TRUE);
    const CPoint from = CellCentre(2024, 3, 5), to = CellCentre(2024, 3, 6);
    HoldControl(true);
    // The message's MK_CONTROL flag and the key table are kept in step throughout, so the result
    // is the same whichever of them is consulted.
    m_calendar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(from.x, from.y));
    HoldControl(false);
    m_calendar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    // Without Ctrl the drag simply selects 5 and 6 March, so the 5th keeps the selection colour
    // although the press was made with Ctrl.
    EXPECT_EQ(uitest::DescribeColor(selection), uitest::DescribeColor(ShownAt(m_calendar, 2024, 3, 5)));
    HoldControl(true);
    m_calendar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(to.x, to.y));
    // With Ctrl held again the 5th, selected before the drag, would be toggled off, and the view
    // must show that before the button is released.
    EXPECT_EQ(uitest::DescribeColor(window), uitest::DescribeColor(ShownAt(m_calendar, 2024, 3, 5)));
    m_calendar.SendMessage(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(to.x, to.y));
    // The key table belongs to the thread, so a Ctrl left down would reach the tests that run
    // later.
    HoldControl(false);
    EXPECT_FALSE(Selected(m_calendar, 2024, 3, 5));
    EXPECT_TRUE(Selected(m_calendar, 2024, 3, 6));
    EXPECT_EQ(uitest::DescribeColor(window), uitest::DescribeColor(ShownAt(m_calendar, 2024, 3, 5)));
}

TEST_F(Calendar, SelectedWeekFollowsTheArrows)
{
    Resize(1.0, 1.0);
    m_calendar.SetSelectionMode(TRUE, 0, TRUE);
    // The second week of March 2024: Sunday 10 to Saturday 16.
    Drag(CellCentre(2024, 3, 10), CellCentre(2024, 3, 16));
    ASSERT_EQ(7, SelectedCount());
    // The arrow is worked by a real click on its rectangle, the path a user takes, and not by
    // setting the month.
    Click(m_calendar.m_rectNextButton.CenterPoint());
    EXPECT_EQ(4, m_calendar.m_nFirstMonth);
    // The same row of the month grid in April (third row): 14 to 20 April.
    EXPECT_EQ(7, SelectedCount());
    // March's first row ends on Saturday 2, so 10 to 16 is its third row. April's first row ends
    // on Saturday 6 and its second on 13, which makes 14 to 20 the third.
    EXPECT_TRUE(Selected(m_calendar, 2024, 4, 14));
    EXPECT_TRUE(Selected(m_calendar, 2024, 4, 20));
    EXPECT_FALSE(Selected(m_calendar, 2024, 4, 13));
}

TEST(CalendarDropDown, DayPickedEscapeAndToday)
{
    std::setlocale(LC_ALL, "C");
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300),
                              nullptr, 0));
    CDARADateTimeCtrl field;
    ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(5, 5, 300, 30), &host, 1));
    // The time of 14:35 is given so that a day picked later can be seen to change the day only.
    field.SetDate(COleDateTime(2024, 4, 10, 14, 35, 0));

    field.ToggleDropCalendar();
    auto* calendar = DYNAMIC_DOWNCAST(CDARACalendar, field.GetDropCalendar());
    ASSERT_NE(nullptr, calendar);
    EXPECT_TRUE(calendar->IsDateSelected(COleDateTime(2024, 4, 10, 0, 0, 0)));
    // A window of its own: neither owned by the field's window nor numbered.
    EXPECT_EQ(nullptr, ::GetWindow(calendar->m_hWnd, GW_OWNER));
    EXPECT_EQ(0, ::GetDlgCtrlID(calendar->m_hWnd));
    // Below the field, right-aligned with it.
    CRect fieldRect, popupRect;
    field.GetWindowRect(&fieldRect);
    calendar->GetWindowRect(&popupRect);
    // A rectangle's bottom lies one past its last row, so equal values mean that the two touch
    // without a gap or an overlap.
    EXPECT_EQ(fieldRect.bottom, popupRect.top);
    EXPECT_EQ(fieldRect.right, popupRect.right);

    CRect cell;
    ASSERT_TRUE(calendar->GetDayCellRect(2024, 4, 12, &cell));
    const CPoint p = cell.CenterPoint();
    // The handle is copied now because the calendar object deletes itself after the pick and must
    // not be read again.
    const HWND popup = calendar->m_hWnd;
    calendar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    calendar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    // The field lets go of its popup during the release, before the window itself is gone, so a
    // new toggle can open a fresh one.
    EXPECT_EQ(nullptr, field.GetDropCalendar());
    // The popup goes (and deletes itself) once its close is handled.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(popup); }, 2000));
    // The day goes from 10 to 12 while the time stays at 14:35.
    EXPECT_EQ(COleDateTime(2024, 4, 12, 14, 35, 0), field.GetValue());

    field.ToggleDropCalendar();
    // The pointer is fetched anew after each toggle, since the earlier calendar has been closed.
    calendar = DYNAMIC_DOWNCAST(CDARACalendar, field.GetDropCalendar());
    ASSERT_NE(nullptr, calendar);
    MSG escape = {calendar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    // The key is handed over directly because SendMessage would go past PreTranslateMessage, which
    // is normally called from the message loop.
    EXPECT_TRUE(calendar->PreTranslateMessage(&escape));
    EXPECT_EQ(nullptr, field.GetDropCalendar());
    EXPECT_EQ(COleDateTime(2024, 4, 12, 14, 35, 0), field.GetValue());

    field.ToggleDropCalendar();
    calendar = DYNAMIC_DOWNCAST(CDARACalendar, field.GetDropCalendar());
    ASSERT_NE(nullptr, calendar);
    // Stands in for a click on the Today button: identifier in the low word, notification code in
    // the high word.
    calendar->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACalendar::kTodayButtonId, BN_CLICKED), 0);
    EXPECT_EQ(nullptr, field.GetDropCalendar());
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetDay(), field.GetValue().GetDay());
    EXPECT_EQ(now.GetMonth(), field.GetValue().GetMonth());
    field.DestroyWindow();
    host.DestroyWindow();
}

TEST(CalendarMonthList, ScrollPeriodGrowsWithTheDistance)
{
    struct Case {
        int rowHeight, distance, period;
    } cases[] = {{16, 64, 50}, {16, 16, 200}, {16, 32, 100}, {16, 200, 50}, {16, 0, 200}};
    // The rows fit 200 divided by the distance in row heights, never below 50: 32 / 16 = 2 gives
    // 100 and 64 / 16 = 4 gives 50. A distance of 200 would fall below that and stays at 50, and 0
    // gives 200.
    for (const Case& c : cases)
        EXPECT_EQ(c.period, CDARACalendarMonthPopup::ScrollPeriod(c.rowHeight, c.distance)) << c.distance;
}

TEST_F(Calendar, MonthListShowsTheChosenMonthWhereTheCaptionWas)
{
    Resize(2.5, 1.2);
    ASSERT_EQ(2, m_calendar.m_nMonthCount);
    struct Case {
        int line;  // -1: released outside the list
        int firstMonth;
    } cases[] = {{5, 5}, {-1, 3}, {3, 3}, {0, 12}};
    for (const Case& c : cases) {
        // Each round starts from the same view, because the round before may have moved it.
        m_calendar.SetFirstMonth(2024, 3);
        // Pressed on the second month's caption (April 2024).
        auto* list = new CDARACalendarMonthPopup(&m_calendar, 1);
        int year = 0, month = 0;
        list->GetLineMonth(3, year, month);
        EXPECT_EQ(4, month);
        ASSERT_TRUE(list->Create(200, 200));
        EXPECT_TRUE(m_calendar.m_bMonthPopupOpen);
        // The line is set directly, so the release needs no mouse position; its coordinates are 0.
        list->SetHighlighted(c.line);
        const HWND hwnd = list->GetSafeHwnd();
        ::SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        // The list is gone with the release.
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_FALSE(m_calendar.m_bMonthPopupOpen) << "the list closed";
        EXPECT_EQ(c.firstMonth, m_calendar.m_nFirstMonth) << c.line;
    }
}

TEST_F(Calendar, MonthListLetsTheMouseGoBeforeTheCalendarMoves)
{
    Resize(2.5, 1.2);
    // A selected day is needed here, because moving it along with the view is what causes the
    // notice checked below.
    m_calendar.SelectDate(COleDateTime(2024, 3, 12, 0, 0, 0), FALSE, FALSE, TRUE);
    auto* list = new CDARACalendarMonthPopup(&m_calendar, 0);
    ASSERT_TRUE(list->Create(200, 200));
    const HWND hwnd = list->GetSafeHwnd();
    ASSERT_EQ(hwnd, ::GetCapture());
    m_host.notifications = 0;
    // Released on May: the view moves two months and the selection with it.
    list->SetHighlighted(5);
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(5, m_calendar.m_nFirstMonth);
    EXPECT_TRUE(Selected(m_calendar, 2024, 5, 12));
    // Without a notice, captureAtNotice would still be null and the next check would pass without
    // having tested anything.
    ASSERT_GT(m_host.notifications, 0);
    // The owner may open a window or take the mouse itself when told of the change, so the list
    // must have released the capture by then.
    EXPECT_NE(hwnd, m_host.captureAtNotice);
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(Calendar, MonthListTakesTheKeyboardAndEscapeClosesItUnchanged)
{
    Resize(2.5, 1.2);
    ASSERT_EQ(2, m_calendar.m_nMonthCount);
    CRect month;
    ASSERT_TRUE(m_calendar.GetMonthRect(1, &month));
    // The caption is the month's top row, so half a row height below the top is its middle.
    const CPoint caption(month.CenterPoint().x, month.top + m_calendar.m_nRowHeight / 2);
    ASSERT_EQ(1, m_calendar.HitTestHeader(caption));
    // Only the press is sent: the list opens with the button still down, and the release is left
    // for the list.
    m_calendar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
    ASSERT_TRUE(m_calendar.m_bMonthPopupOpen);
    // The list holds the mouse and has the keyboard.
    const HWND list = ::GetCapture();
    ASSERT_NE(nullptr, list);
    ASSERT_NE(m_calendar.GetSafeHwnd(), list);
    EXPECT_EQ(list, ::GetFocus());
    // Escape goes where the keyboard is, through the message loop's hand-on.
    MSG escape = {::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0};
    // MFC offers the message to the focused window and then to its parents. The key thus reaches
    // the list only if the list really has the focus.
    EXPECT_TRUE(AfxPreTranslateMessage(&escape));
    EXPECT_FALSE(::IsWindow(list));
    EXPECT_FALSE(m_calendar.m_bMonthPopupOpen);
    EXPECT_EQ(3, m_calendar.m_nFirstMonth);
    // If Escape failed, the list would still hold the mouse and keyboard and disturb the tests
    // after this one.
    if (::IsWindow(list))
        ::DestroyWindow(list);
}

namespace {

// A look that records the control borders it is asked to draw.
class BorderLook : public CDARAVisualManager {
    // The visual manager is chosen by runtime class and created from it, which needs dynamic
    // creation.
    DECLARE_DYNCREATE(BorderLook)
public:
    void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWnd, BOOL bOnGlass) override
    {
        // Noted before the base class draws. A call without a window is kept as a null handle, so
        // it cannot match the calendar's.
        borders.push_back(pWnd ? pWnd->GetSafeHwnd() : nullptr);
        CDARAVisualManager::OnDrawControlBorder(pDC, rect, pWnd, bOnGlass);
    }
    // Static because the test passes only the class and does not hold the instance that does the
    // drawing.
    static std::vector<HWND> borders;
};
IMPLEMENT_DYNCREATE(BorderLook, CDARAVisualManager)
std::vector<HWND> BorderLook::borders;

}  // namespace

TEST(CalendarDropDown, BorderIsDrawnByTheLook)
{
    std::setlocale(LC_ALL, "C");
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(BorderLook));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300),
                              nullptr, 0));
    CDARADateTimeCtrl field;
    ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(5, 5, 300, 30), &host, 1));
    // Creating the field may already have recorded borders; only those from the drop-down on are
    // of interest.
    BorderLook::borders.clear();
    field.ToggleDropCalendar();
    auto* calendar = DYNAMIC_DOWNCAST(CDARACalendar, field.GetDropCalendar());
    ASSERT_NE(nullptr, calendar);
    // A wParam of 1 asks for the whole frame to be painted, not just a region of it.
    calendar->SendMessage(WM_NCPAINT, 1);
    // Searched and not counted, as the field or a second paint may add entries of their own.
    EXPECT_NE(BorderLook::borders.end(),
              std::find(BorderLook::borders.begin(), BorderLook::borders.end(), calendar->m_hWnd));
    field.DestroyWindow();
    host.DestroyWindow();
    // Goes back from the recording look once the windows that used it are gone, so that it does
    // not stay for other tests.
    CDARAVisualManager::ChangeVisualManager(nullptr);
}

TEST_F(Calendar, WeekNumbersTakeTheWeekCursorInMultipleSelection)
{
    // Switched on before any rectangle is asked for, so that the month and cell positions below
    // belong to the layout with the week column.
    m_calendar.SetShowWeekNumbers(TRUE);
    CRect month;
    ASSERT_TRUE(m_calendar.GetMonthRect(0, &month));
    CRect cell;
    ASSERT_TRUE(m_calendar.GetDayCellRect(2024, 3, 12, &cell));
    // The week-number column, in the row of 12 March.
    CPoint week(month.left + m_calendar.m_nLeftIndent / 2, cell.CenterPoint().y);
    // LoadCursor returns the same shared handle when a cursor is loaded again, so comparing
    // handles is enough to recognise it.
    const HCURSOR weekCursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(CDARACalendar::kWeekCursorId));
    ASSERT_NE(nullptr, weekCursor);
    // Both conditions are needed for the week cursor: multiple selection and a point over the week
    // numbers. Each of the other two rows takes one of them away.
    struct Case {
        BOOL multiple;
        CPoint at;
        bool weekCursor;
    } cases[] = {{TRUE, week, true}, {FALSE, week, false}, {TRUE, cell.CenterPoint(), false}};
    for (const Case& c : cases) {
        m_calendar.SetSelectionMode(c.multiple);
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        // WM_SETCURSOR carries no coordinates, so the real cursor is moved to the point, in screen
        // coordinates. The arrow set just before stops the week cursor of an earlier round from
        // passing for this one.
        CPoint screen = c.at;
        m_calendar.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        m_calendar.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_calendar.m_hWnd),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(c.weekCursor, ::GetCursor() == weekCursor) << c.multiple << " " << c.at.x;
    }
}
