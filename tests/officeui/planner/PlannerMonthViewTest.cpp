// The planner window's month view: cells, header and week bar at fixed
// sizes, lines of appointments with long ones keeping their line, the more
// indicator, hit codes, keys and clicks sent as messages, scrolling by
// weeks, and drawing probed pixel by pixel.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSeries.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

using planner_test::kBack;
using planner_test::PlannerWindow;
using planner_test::ScopedShift;

class PlannerMonthView : public PlannerWindow {
protected:
    // Monday 8 May 2023 in a month view; May begins on a Monday.
    void MakeMonth(int width, int height, int firstDay = 1, BOOL compress = TRUE, DWORD flags = 0)
    {
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(firstDay);
        Make(width, height);
        m_planner->SetDrawFlags(flags, FALSE);
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        // The month view starts with the weeks of the current date's month.
        ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
        Month()->SetCompressWeekend(compress);
    }
    CDARAPlannerViewMonth* Month() const { return static_cast<CDARAPlannerViewMonth*>(m_planner->GetCurrentView()); }
    CRect Day(int i) const { return Month()->GetViewRects()[i]; }
};

TEST_F(PlannerMonthView, CellsAtFixedSizes)
{
    struct Case {
        int firstDay;
        BOOL compress;
        COleDateTime first;          // the first shown day
        CRect cells[4];              // days 0, 5, 6 and the last
    } cases[] = {
        // Monday first, weekend compressed: six columns of 117, rows of 97 under a 16-pixel header;
        // Saturday over Sunday in the last column, which takes the leftover pixels.
        {1, TRUE, D(2023, 5, 1),
         {CRect(0, 16, 116, 112), CRect(585, 16, 700, 64), CRect(585, 65, 700, 112), CRect(585, 453, 700, 500)}},
        // Sunday first, compressed: the rows still run Monday to Sunday.
        {0, TRUE, D(2023, 5, 1),
         {CRect(0, 16, 116, 112), CRect(585, 16, 700, 64), CRect(585, 65, 700, 112), CRect(585, 453, 700, 500)}},
        // Sunday first, not compressed: seven columns of 100 from Sunday 30 April, the last to 700.
        {0, FALSE, D(2023, 4, 30),
         {CRect(0, 16, 99, 112), CRect(500, 16, 599, 112), CRect(600, 16, 700, 112), CRect(600, 404, 700, 500)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstDay * 10 + c.compress);
        MakeMonth(700, 500, c.firstDay, c.compress);
        EXPECT_EQ(c.first, Month()->GetDateStart());
        EXPECT_EQ(c.first + COleDateTimeSpan(34, 23, 59, 59), Month()->GetDateEnd());
        ASSERT_EQ(35, Month()->GetViewRects().GetSize());
        EXPECT_EQ(16, Month()->GetHeaderHeight());
        EXPECT_EQ(c.cells[0], Day(0));
        EXPECT_EQ(c.cells[1], Day(5));
        EXPECT_EQ(c.cells[2], Day(6));
        EXPECT_EQ(c.cells[3], Day(34));
        EXPECT_EQ(Day(0).right + 1, Day(1).left);  // one-pixel gaps for the grid lines
    }
}

TEST_F(PlannerMonthView, WeekBarCellsAndHitCodes)
{
    MakeMonth(700, 500, 1, TRUE, 0x200);
    EXPECT_EQ(19, Month()->GetWeekBarWidth());
    EXPECT_EQ(19, Day(0).left);
    ASSERT_EQ(5, Month()->GetWeekBarRects().GetSize());
    // Below the row's caption line, three pixels in from the left.
    EXPECT_EQ(CRect(3, 31, 19, 113), Month()->GetWeekBarRects()[0]);

    struct Probe {
        CPoint point;
        int code;
        int week;
    } probes[] = {
        {{100, 5}, CDARAPlannerView::HT_Header, -1},
        {{100, 20}, CDARAPlannerView::HT_DayCaption, -1},
        {{100, 60}, CDARAPlannerView::HT_Client, -1},
        {{10, 60}, CDARAPlannerView::HT_WeekBar, 0},
        {{10, 150}, CDARAPlannerView::HT_WeekBar, 1},
        {{1, 60}, CDARAPlannerView::HT_WeekBarArea, -1},
        {{10, 20}, CDARAPlannerView::HT_WeekBarArea, -1},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.point.x * 1000 + p.point.y);
        EXPECT_EQ(p.code, Month()->HitTest(p.point));
        EXPECT_EQ(p.week, Month()->GetWeekFromPoint(p.point));
    }
}

TEST_F(PlannerMonthView, DateIntervalsRoundToWholeWeeks)
{
    MakeMonth(700, 500);
    struct Case {
        double days;
        int shown;
    } cases[] = {{3, 14}, {14, 14}, {14.5, 21}, {20, 21}, {50, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        Month()->SetDateInterval(D(2023, 5, 10), D(2023, 5, 10) + COleDateTimeSpan(c.days));
        EXPECT_EQ(c.shown, Month()->GetDayCount());
        EXPECT_EQ(D(2023, 5, 8), Month()->GetDateStart());
        EXPECT_EQ(c.shown, Month()->GetViewDays());
    }
    // Through the window: more than six days show the month view with whole weeks.
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE);
    m_planner->SetDateInterval(D(2023, 6, 1), D(2023, 6, 30), FALSE);
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_MONTH, m_planner->GetType());
    EXPECT_EQ(D(2023, 5, 29), Month()->GetDateStart());
    EXPECT_EQ(35, Month()->GetViewRects().GetSize());
}

TEST_F(PlannerMonthView, LongAppointmentsKeepTheirLineAcrossARow)
{
    MakeMonth(700, 500);
    // Monday 1 May and the days after it are days 0, 1, 2.
    CDARAAppointment* x = Add(D(2023, 5, 1, 8), D(2023, 5, 2, 9));   // long: Monday and Tuesday
    CDARAAppointment* y = Add(D(2023, 5, 1, 9), D(2023, 5, 4, 8));   // long: Monday to Thursday
    CDARAAppointment* s = Add(D(2023, 5, 3, 10), D(2023, 5, 3, 11)); // short, Wednesday
    CDARAAppointment* t = Add(D(2023, 5, 1, 10), D(2023, 5, 1, 11)); // short, Monday
    const int top = Day(0).top + 17;  // below the caption line; lines of 18 pixels
    // One bar over Monday and Tuesday.
    EXPECT_EQ(CRect(1, top, Day(1).right - 1, top + 16), x->GetRectDraw(D(2023, 5, 1)))
        << Str(x->GetRectDraw(D(2023, 5, 1)));
    EXPECT_EQ(top + 18, y->GetRectDraw(D(2023, 5, 1)).top);
    EXPECT_EQ(top + 36, t->GetRectDraw(D(2023, 5, 1)).top);
    EXPECT_EQ(top, x->GetRectDraw(D(2023, 5, 2)).top);
    // Wednesday: x has ended, y keeps its second line and the short one takes the free first.
    EXPECT_EQ(top + 18, y->GetRectDraw(D(2023, 5, 3)).top);
    EXPECT_EQ(CRect(Day(2).left + 1, top, Day(2).right - 1, top + 16), s->GetRectDraw());
    EXPECT_EQ(top + 18, y->GetRectDraw(D(2023, 5, 4)).top);

    // In the next row a long appointment takes the first free line of its first day there.
    CDARAAppointment* z = Add(D(2023, 5, 6), D(2023, 5, 9), TRUE);  // Saturday to Tuesday, all day
    const int nextTop = Day(7).top + 17;
    EXPECT_EQ(nextTop, z->GetRectDraw(D(2023, 5, 8)).top);
    EXPECT_EQ(nextTop, z->GetRectDraw(D(2023, 5, 9)).top);
    EXPECT_EQ(Day(5).top + 17, z->GetRectDraw(D(2023, 5, 6)).top);
    EXPECT_EQ(Day(6).top + 17, z->GetRectDraw(D(2023, 5, 7)).top);  // Sunday's half of the column
}

TEST_F(PlannerMonthView, HiddenAppointmentsShowTheMoreIndicator)
{
    MakeMonth(700, 500);
    // A cell of 97 rows has room for four lines below its caption.
    CDARAAppointment* apps[6] = {};
    for (int i = 0; i < 6; ++i)
        apps[i] = Add(D(2023, 5, 2, 8 + i), D(2023, 5, 2, 8 + i, 30));
    int visible = 0;
    for (CDARAAppointment* app : apps)
        visible += app->IsVisibleDraw(D(2023, 5, 2)) ? 1 : 0;
    EXPECT_EQ(4, visible);
    EXPECT_FALSE(apps[5]->IsVisibleDraw(D(2023, 5, 2)));
    const auto& down = Month()->GetDownRects();
    ASSERT_EQ(1, down.GetSize());
    EXPECT_EQ(CRect(Day(1).right - 16, Day(1).bottom - 16, Day(1).right, Day(1).bottom), down[0]);
    EXPECT_EQ(CDARAPlannerView::HT_DownIcon, Month()->HitTest(down[0].CenterPoint()));
    // The hidden one is not under any point of the cell.
    EXPECT_EQ(apps[0], Month()->GetAppointmentFromPoint(apps[0]->GetRectDraw().CenterPoint()));
    EXPECT_EQ(nullptr, Month()->GetAppointmentFromPoint(CPoint(Day(1).left + 20, Day(1).bottom - 3)));
}

TEST_F(PlannerMonthView, KeysMoveAndExtendTheSelection)
{
    MakeMonth(700, 500);
    const HWND hwnd = m_planner->GetSafeHwnd();
    struct Step {
        UINT key;
        bool shift;
        COleDateTime date, selStart, selEnd, first;
    } steps[] = {
        {VK_RIGHT, false, D(2023, 5, 9), D(2023, 5, 9), D(2023, 5, 9, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 1)},
        // Shift+Right extends without moving the current date.
        {VK_RIGHT, true, D(2023, 5, 9), D(2023, 5, 9), D(2023, 5, 10, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 1)},
        {VK_DOWN, false, D(2023, 5, 17), D(2023, 5, 17), D(2023, 5, 17, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 1)},
        // Shift+Left moves the end and the current date with it.
        // Backwards the selection runs from the end of its first day.
        {VK_LEFT, true, D(2023, 5, 16), D(2023, 5, 17, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 16), D(2023, 5, 1)},
        {VK_HOME, false, D(2023, 5, 15), D(2023, 5, 15), D(2023, 5, 15, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 1)},
        {VK_END, false, D(2023, 5, 21), D(2023, 5, 21), D(2023, 5, 21, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 1)},
        // Down past the last row scrolls by one week.
        {VK_DOWN, false, D(2023, 5, 28), D(2023, 5, 28), D(2023, 5, 28, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 1)},
        {VK_DOWN, false, D(2023, 6, 4), D(2023, 6, 4), D(2023, 6, 4, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 1)},
        {VK_DOWN, false, D(2023, 6, 11), D(2023, 6, 11), D(2023, 6, 11, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 5, 8)},
        {VK_NEXT, false, D(2023, 7, 16), D(2023, 7, 16), D(2023, 7, 16, 23, 59) + COleDateTimeSpan(0, 0, 0, 59), D(2023, 6, 12)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(&s - steps));
        {
            ScopedShift shift(s.shift);
            ::SendMessageW(hwnd, WM_KEYDOWN, s.key, 0);
        }
        EXPECT_EQ(s.date, Month()->GetDate());
        EXPECT_EQ(s.selStart, Month()->GetSelectionStart());
        EXPECT_EQ(s.selEnd, Month()->GetSelectionEnd());
        EXPECT_EQ(s.first, Month()->GetDateStart());
    }
}

TEST_F(PlannerMonthView, ScrollingMovesByWholeWeeks)
{
    MakeMonth(700, 500);
    const HWND hwnd = m_planner->GetSafeHwnd();
    EXPECT_EQ(125, Month()->GetScrollOffset());
    ::SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(D(2023, 5, 8), Month()->GetDateStart());
    EXPECT_EQ(D(2023, 5, 15), Month()->GetDate());
    ::SendMessageW(hwnd, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(D(2023, 4, 3), Month()->GetDateStart());
    // SB_TOP goes 125 weeks back from where the thumb started.
    ::SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(0, Month()->GetScrollOffset());
    EXPECT_EQ(D(2023, 5, 1) - COleDateTimeSpan(7.0 * 125), Month()->GetDateStart());
    EXPECT_EQ(D(2020, 12, 7), Month()->GetDateStart());
    // The appointments of the new range are queried and placed in their cells.
    CDARAAppointment* app = Add(D(2021, 3, 2, 9), D(2021, 3, 2, 10));
    ::SendMessageW(hwnd, WM_VSCROLL, SB_THUMBPOSITION, 0);  // no change: position is 0
    EXPECT_EQ(0, m_planner->GetQueryedAppointments().GetSize());
    for (int i = 0; i < 12; ++i)
        ::SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(D(2021, 3, 1), Month()->GetDateStart());
    EXPECT_EQ(1, m_planner->GetQueryedAppointments().GetSize());
    const CRect placed = app->GetRectDraw(D(2021, 3, 2));
    EXPECT_FALSE(placed.IsRectEmpty());
    EXPECT_TRUE(Day(1).PtInRect(placed.CenterPoint())) << Str(placed) << " in " << Str(Day(1));
}

TEST_F(PlannerMonthView, ClicksSelectDaysAndOpenThem)
{
    MakeMonth(700, 500, 1, TRUE, 0x200);
    const HWND hwnd = m_planner->GetSafeHwnd();
    // A click in a cell's body selects its day.
    const CRect wed = Day(9);  // Wednesday 10 May
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(wed.left + 10, wed.top + 40));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(wed.left + 10, wed.top + 40));
    EXPECT_EQ(D(2023, 5, 10), Month()->GetDate());
    EXPECT_EQ(D(2023, 5, 10), Month()->GetSelectionStart());
    EXPECT_TRUE(Month()->IsDateInSelection(D(2023, 5, 10, 18)));
    EXPECT_FALSE(Month()->IsDateInSelection(D(2023, 5, 11)));

    // A week bar cell shows that week in the week view.
    const CRect bar = Month()->GetWeekBarRects()[2];
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(bar.left + 5, bar.top + 20));
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_WEEK, m_planner->GetType());
    EXPECT_EQ(D(2023, 5, 15), m_planner->GetCurrentView()->GetDateStart());

    // Back in the month view, a day caption opens that day.
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    const CRect fri = Day(11);  // Friday 12 May
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(fri.left + 10, fri.top + 4));
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, m_planner->GetType());
    EXPECT_EQ(D(2023, 5, 12), m_planner->GetCurrentView()->GetDateStart());
}

// A planner window that notes the view type of every paint.
class CPaintRecordingPlanner : public CDARAPlannerManagerCtrl {
public:
    std::vector<int> m_painted;

protected:
    void OnDraw(CDC* pDC) override
    {
        m_painted.push_back(GetType());
        CDARAPlannerManagerCtrl::OnDraw(pDC);
    }
};

// A click on a day caption opens the day in the day view, and the window
// shows the day view at once: also for the caption of the view's own date,
// where the date does not change.
TEST(PlannerMonthCaptionClick, TheDayViewShowsAtOnce)
{
    struct Case {
        const char* name;
        int cell;          // shown day index; the view starts on Monday 1 May 2023
        COleDateTime day;
    } cases[] = {
        {"the view's own date", 7, D(2023, 5, 8)},
        {"another day", 11, D(2023, 5, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
        uitest::ScopedWindow host(RECT{0, 0, 750, 550}, WS_POPUP | WS_VISIBLE);
        CPaintRecordingPlanner planner;
        planner.SetRowHeight(16);
        planner.m_bShowScrollBar = FALSE;
        ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), CWnd::FromHandle(host.Get()), 100));
        planner.SetDate(D(2023, 5, 8), FALSE);
        ASSERT_TRUE(planner.SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
        planner.UpdateWindow();
        planner.m_painted.clear();
        const CRect cell = planner.GetCurrentView()->GetViewRects()[c.cell];
        ::SendMessageW(planner.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 10, cell.top + 4));
        EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, planner.GetType());
        EXPECT_EQ(c.day, planner.GetCurrentView()->GetDate());
        ASSERT_FALSE(planner.m_painted.empty());
        EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, planner.m_painted.back());
        ::SendMessageW(planner.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 10, cell.top + 4));
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(-1);
    }
}

// The week bar's dates take the short form ("7/5") when one and a half
// times the width of "AAA 00 - AAA 00" exceeds the bar cell's height, also
// by half a pixel: a cell exactly the whole part of 1.5 widths high gets it.
TEST_F(PlannerMonthView, TheWeekBarTakesTheShortFormByHalfAPixel)
{
    MakeMonth(700, 500, 1, TRUE, 0x200);
    uitest::DibCanvas probe(10, 10);
    CDC* dc = CDC::FromHandle(probe.Dc());
    // A font in which the sample is an odd number of pixels wide.
    CFont font;
    int w = 0;
    for (int height = -9; height >= -30 && w % 2 == 0; --height) {
        font.DeleteObject();
        LOGFONT lf = {};
        DARAGlobals().m_fontRegular.GetLogFont(&lf);
        lf.lfHeight = height;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* old = dc->SelectObject(&font);
        w = dc->GetTextExtent(CString(L"AAA 00 - AAA 00")).cx;
        dc->SelectObject(old);
    }
    ASSERT_EQ(1, w % 2);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 0);
    // The cell is rowH + 1 - row high, with rowH a fifth of the view below the header.
    const int row = Month()->GetRowHeight();
    const int h = (3 * w - 1) / 2;
    const int height = row + 5 * (h + row - 1);
    m_planner->SetWindowPos(nullptr, 0, 0, 700, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(row, Month()->GetRowHeight());
    ASSERT_EQ(h, Month()->GetWeekBarRects()[0].Height());

    // The texts of the first week (1 to 7 May 2023) in both forms, measured along the bar.
    const BOOL dayFirst = IsDayFirstInDateFormat();
    const CString sep = GetDateSeparator();
    const COleDateTime a = D(2023, 5, 1), b = D(2023, 5, 7);
    const CString brief = dayFirst ? DARAFormatDate(a, L"d") + L" - " + DARAFormatDate(b, L"d" + sep + L"M")
                                   : DARAFormatDate(a, L"M" + sep + L"d") + L" - " + DARAFormatDate(b, L"d");
    const CString full = dayFirst ? DARAFormatDate(a, L"d") + L" - " + DARAFormatDate(b, L"d MMM")
                                  : DARAFormatDate(a, L"MMM d") + L" - " + DARAFormatDate(b, L"d");
    CFont* old = dc->SelectObject(&font);
    const int briefWidth = dc->GetTextExtent(brief).cx;
    const int fullWidth = std::min<int>(dc->GetTextExtent(full).cx, h - 2);
    dc->SelectObject(old);
    ASSERT_LT(briefWidth + 4, fullWidth);

    uitest::DibCanvas canvas(700, height);
    Month()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 700, height));
    CRect r = Month()->GetWeekBarRects()[0];
    r.DeflateRect(1, 1);
    const COLORREF back = canvas.Pixel(r.left + 1, r.top + 1);
    int first = -1, last = -1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (canvas.Pixel(x, y) != back) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    ASSERT_GE(first, 0);
    // The ink runs along the short text, well short of the long one.
    EXPECT_LT(last - first + 1, (briefWidth + fullWidth) / 2) << "short " << briefWidth << ", long " << fullWidth;
}

TEST_F(PlannerMonthView, ParentMayTakeACaptionClick)
{
    MakeMonth(700, 500);
    planner_test::ClickCatcher catcher(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_DAYCAPTION_CLICK);
    const CRect fri = Day(11);
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(fri.left + 10, fri.top + 4));
    EXPECT_EQ(1, catcher.Count());
    EXPECT_EQ(static_cast<WPARAM>(CDARAPlannerView::HT_DayCaption), catcher.LastWParam());
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_MONTH, m_planner->GetType());
}

TEST_F(PlannerMonthView, CaptionsNameTheMonthAndFallBackWhenNarrow)
{
    MakeMonth(700, 500);
    uitest::DibCanvas canvas(10, 10);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const BOOL dayFirst = IsDayFirstInDateFormat();
    const CString full = dayFirst ? L"d MMMM" : L"MMMM d", brief = dayFirst ? L"d MMM" : L"MMM d";
    struct Case {
        COleDateTime day;
        BOOL first, compact;
        int width;
        CString picture;
    } cases[] = {
        {D(2023, 5, 9), FALSE, FALSE, 1000, L"d"},
        {D(2023, 5, 9), TRUE, FALSE, 1000, full},         // the first cell of the view
        {D(2023, 6, 1), FALSE, FALSE, 1000, full},        // the first of a month
        {D(2024, 1, 1), FALSE, FALSE, 1000, full + L" yyyy"},
        {D(2023, 6, 1), FALSE, FALSE, 0, brief},          // too narrow: the short month
        {D(2024, 1, 1), FALSE, FALSE, 0, brief + L" yy"},
        {D(2023, 6, 1), FALSE, TRUE, 1000, brief},        // compact
        {D(2024, 1, 1), FALSE, TRUE, 1000, brief + L" yy"},
        {D(2024, 1, 1), FALSE, TRUE, 0, L"d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        m_planner->SetDrawFlags(c.compact ? 0x800 : 0, FALSE);
        EXPECT_EQ(DARAFormatDate(c.day, c.picture), Month()->GetCellCaption(dc, c.day, c.first, c.width));
    }
}

TEST_F(PlannerMonthView, AppointmentsResizeOnlyAtTheirEnds)
{
    MakeMonth(700, 500);
    struct Case {
        int code;
        BOOL readOnly, can;
    } cases[] = {{13, FALSE, FALSE}, {14, FALSE, FALSE}, {15, FALSE, TRUE}, {16, FALSE, TRUE}, {16, TRUE, FALSE}, {11, FALSE, FALSE}};
    for (const Case& c : cases) {
        m_planner->m_bReadOnly = c.readOnly;
        EXPECT_EQ(c.can, Month()->CanResize(c.code)) << c.code << " " << c.readOnly;
    }
}

TEST_F(PlannerMonthView, DrawsGridCaptionsSelectionAndBars)
{
    MakeMonth(700, 500);
    CDARAAppointment* a = Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10));
    CDARAAppointment* all = Add(D(2023, 5, 3), D(2023, 5, 4), TRUE);
    uitest::DibCanvas canvas(700, 500);
    Month()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 700, 500));
    CDARAGlobals& g = DARAGlobals();
    // Grid lines in the gaps between cells and rows; Saturday over Sunday.
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(Day(1).left - 1, Day(1).top + 50));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(Day(1).left + 30, Day(1).bottom));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(Day(5).left + 30, Day(5).bottom));
    // May is odd: its cells are white; June's are in the face colour.
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(Day(3).left + 5, Day(3).bottom - 3));
    EXPECT_EQ(g.m_clrFace, canvas.Pixel(Day(32).left + 5, Day(32).bottom - 3));
    // The selected day's caption is highlighted; others are not.
    EXPECT_EQ(g.m_clrSelection, canvas.Pixel(Day(7).left + 3, Day(7).top + 8));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(Day(8).left + 3, Day(8).top + 8));
    // The bars in their colour, a short one 3 pixels in from its sides and
    // 1 from its top.
    const CRect r = a->GetRectDraw();
    EXPECT_EQ(kBack, canvas.Pixel(r.right - 4, r.top + 1));  // above the text
    EXPECT_NE(kBack, canvas.Pixel(r.right - 3, r.top + 1));
    EXPECT_NE(kBack, canvas.Pixel(r.right - 4, r.top));
    const CRect l = all->GetRectDraw(D(2023, 5, 4));
    EXPECT_EQ(kBack, canvas.Pixel(l.left + 6, l.top + 8));
    // A long bar starts 5 pixels in, with its end line there.
    const CRect f = all->GetRectDraw(D(2023, 5, 3));
    EXPECT_NE(kBack, canvas.Pixel(f.left + 4, f.top + 8));
    EXPECT_NE(canvas.Pixel(f.left + 4, f.top + 8), canvas.Pixel(f.left + 5, f.top + 8));
    EXPECT_EQ(kBack, canvas.Pixel(f.left + 6, f.top + 8));
    // The header of day names above the cells.
    EXPECT_EQ(g.m_clrFace, canvas.Pixel(Day(0).left + 3, 2));
}

}  // namespace

TEST_F(PlannerMonthView, AReleaseOnALinesTextOpensItsEdit)
{
    MakeMonth(700, 500);
    m_planner->SetDate(D(2023, 5, 10), FALSE);
    CDARAAppointment* app = Add(D(2023, 5, 10, 9), D(2023, 5, 10, 10), FALSE, L"Standup");
    m_planner->SendMessage(WM_PAINT);
    const CRect text = app->GetRectText(D(2023, 5, 10));
    ASSERT_FALSE(text.IsRectEmpty());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, text.CenterPoint());
    Send(WM_LBUTTONUP, 0, text.CenterPoint());
    ASSERT_TRUE(app->IsSelected());
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_TIMER, CDARAPlannerView::EditTimerID, 0);
    const HWND edit = ::GetDlgItem(m_planner->GetSafeHwnd(), 2);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextW(edit, L"Standup (room 4)");
    // Scrolling a week applies it.
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(::GetDlgItem(m_planner->GetSafeHwnd(), 2), nullptr);
    CDARAAppointmentArray stored;
    m_planner->GetStorage()->QueryAll(stored);
    ASSERT_EQ(stored.GetSize(), 1);
    EXPECT_EQ(stored[0]->GetDescription(), CString(L"Standup (room 4)"));
}

// Weeks starting on Sunday move by a day when the weekend is compressed: the occurrences of a
// daily series queried for the new range are the ones placed in their cells.
TEST_F(PlannerMonthView, CompressingTheWeekendPlacesTheOccurrencesItQueries)
{
    MakeMonth(700, 500, 0, FALSE);
    auto* pattern = new CDARAAppointment;
    MakeDailyPattern(*pattern, COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(0, 11, 0, 0));
    pattern->SetDescription(L"Daily");
    ASSERT_TRUE(m_planner->AddAppointment(pattern));
    for (BOOL compress : {TRUE, FALSE}) {
        SCOPED_TRACE(compress ? "compressed" : "not compressed");
        const COleDateTime before = Month()->GetDateStart();
        Month()->SetCompressWeekend(compress);
        ASSERT_NE(before, Month()->GetDateStart());
        const CDARAAppointmentArray& queried = m_planner->GetQueryedAppointments();
        ASSERT_GT(queried.GetSize(), 7);
        for (INT_PTR i = 0; i < queried.GetSize(); ++i) {
            const COleDateTime day = DARADayOf(queried[i]->GetStart());
            EXPECT_FALSE(queried[i]->GetRectDraw(day).IsRectEmpty()) << day.m_dt;
        }
    }
}
