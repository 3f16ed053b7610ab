// The planner window's week view: six cells in two columns with the weekend
// sharing the last, lines of appointments with the more indicator, the
// arrow keys between the columns and across weeks, and drawing.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

// Clock faces that record the times they are asked to draw.
class CRecordingClockIcons : public CDARAPlannerClockIcons {
    DECLARE_DYNCREATE(CRecordingClockIcons)
public:
    BOOL Initialize() override { return TRUE; }
    CSize GetIconSize() override { return CSize(12, 12); }
    void DrawTime(CDC*, CPoint, const COleDateTime& time) override { s_drawn.push_back(time); }
    static inline std::vector<COleDateTime> s_drawn;
};
IMPLEMENT_DYNCREATE(CRecordingClockIcons, CDARAPlannerClockIcons)

namespace {

using planner_test::kBack;
using planner_test::PlannerWindow;
using planner_test::ScopedShift;

const COleDateTimeSpan kLastSecond(0, 23, 59, 59);

class PlannerWeekView : public PlannerWindow {
protected:
    void MakeWeek(int width, int height, const COleDateTime& date, int firstDay = 0)
    {
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(firstDay);
        Make(width, height);
        ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
        m_planner->SetDate(date, FALSE);
    }
    CDARAPlannerViewWeek* Week() const { return static_cast<CDARAPlannerViewWeek*>(m_planner->GetCurrentView()); }
    CRect Day(int i) const { return Week()->GetViewRects()[i]; }
};

TEST_F(PlannerWeekView, SixCellsInTwoColumns)
{
    // Sunday as the first day still shows Monday to Sunday.
    MakeWeek(600, 480, D(2023, 5, 10));
    EXPECT_EQ(D(2023, 5, 8), Week()->GetDateStart());
    EXPECT_EQ(D(2023, 5, 14) + kLastSecond, Week()->GetDateEnd());
    ASSERT_EQ(7, Week()->GetViewRects().GetSize());
    const CRect expected[7] = {
        CRect(0, 0, 300, 160),     CRect(0, 161, 300, 321),   CRect(0, 322, 300, 480),  // Mon, Tue, Wed
        CRect(301, 0, 600, 160),   CRect(301, 161, 600, 321),                           // Thu, Fri
        CRect(301, 322, 600, 401), CRect(301, 402, 600, 480),                           // Sat over Sun
    };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], Day(i)) << i;
    // Any date of the week shows the same week; the current date is the one given.
    m_planner->SetDate(D(2023, 5, 14), FALSE);
    EXPECT_EQ(D(2023, 5, 8), Week()->GetDateStart());
    EXPECT_EQ(D(2023, 5, 14), Week()->GetDate());
    EXPECT_EQ(CDARAPlannerView::HT_DayCaption, Week()->HitTest(CPoint(400, 405)));
    EXPECT_EQ(CDARAPlannerView::HT_Client, Week()->HitTest(CPoint(400, 430)));
    EXPECT_EQ(D(2023, 5, 14), Week()->GetDateFromPoint(CPoint(400, 430)));
    EXPECT_EQ(D(2023, 5, 13), Week()->GetDateFromPoint(CPoint(400, 330)));
}

TEST_F(PlannerWeekView, ArrowKeysStepBetweenColumnsAndWeeks)
{
    struct Case {
        COleDateTime from;  // a single selected day
        bool backward;      // the selection runs back to it from the next day
        UINT key;
        COleDateTime to, first;
    } cases[] = {
        {D(2023, 5, 11), false, VK_RIGHT, D(2023, 5, 15), D(2023, 5, 15)},  // Thursday -> next Monday
        {D(2023, 5, 10), false, VK_RIGHT, D(2023, 5, 13), D(2023, 5, 8)},   // Wednesday -> Saturday
        {D(2023, 5, 8), false, VK_LEFT, D(2023, 5, 4), D(2023, 5, 1)},      // Monday -> last Thursday
        {D(2023, 5, 14), false, VK_RIGHT, D(2023, 5, 18), D(2023, 5, 15)},  // Sunday -> next Thursday
        {D(2023, 5, 14), true, VK_RIGHT, D(2023, 5, 17), D(2023, 5, 15)},   // backward Sunday -> Wednesday
        {D(2023, 5, 8), false, VK_UP, D(2023, 5, 7), D(2023, 5, 1)},
        {D(2023, 5, 14), false, VK_DOWN, D(2023, 5, 15), D(2023, 5, 15)},
        {D(2023, 5, 9), false, VK_DOWN, D(2023, 5, 10), D(2023, 5, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        MakeWeek(600, 480, c.from);
        if (c.backward)
            Week()->SetSelection(c.from + COleDateTimeSpan(1.0), c.from, FALSE);
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(c.to, Week()->GetDate());
        EXPECT_EQ(c.first, Week()->GetDateStart());
        EXPECT_TRUE(Week()->IsDateInSelection(c.to + COleDateTimeSpan(0, 12, 0, 0)));
        EXPECT_FALSE(Week()->IsDateInSelection(c.from + COleDateTimeSpan(0, 12, 0, 0)));
    }
}

TEST_F(PlannerWeekView, ShiftExtendsTheSelectionAcrossDays)
{
    MakeWeek(600, 480, D(2023, 5, 9));
    {
        ScopedShift shift(true);
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
    }
    EXPECT_EQ(D(2023, 5, 9), Week()->GetSelectionStart());
    EXPECT_EQ(D(2023, 5, 11) + kLastSecond, Week()->GetSelectionEnd());
    EXPECT_EQ(D(2023, 5, 9), Week()->GetDate());
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(D(2023, 5, 8), Week()->GetDate());
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(D(2023, 5, 14), Week()->GetDate());
}

TEST_F(PlannerWeekView, LinesAndTheMoreIndicator)
{
    // Cells of 70 rows: three lines of 18 fit below the 17-pixel caption line.
    MakeWeek(600, 210, D(2023, 5, 9));
    CDARAAppointment* apps[5] = {};
    for (int i = 0; i < 5; ++i)
        apps[i] = Add(D(2023, 5, 9, 8 + i), D(2023, 5, 9, 9 + i));
    CDARAAppointment* two = Add(D(2023, 5, 10, 22), D(2023, 5, 11, 2));  // over midnight: two days
    const CRect tue = Day(1);
    EXPECT_EQ(CRect(1, tue.top + 17, 299, tue.top + 33), apps[0]->GetRectDraw());
    EXPECT_EQ(tue.top + 35, apps[1]->GetRectDraw().top);
    int visible = 0;
    for (CDARAAppointment* app : apps)
        visible += app->IsVisibleDraw() ? 1 : 0;
    EXPECT_EQ(3, visible);
    ASSERT_EQ(1, Week()->GetDownRects().GetSize());
    EXPECT_EQ(CRect(tue.right - 16, tue.bottom - 16, tue.right, tue.bottom), Week()->GetDownRects()[0]);
    // Each day lays out its own lines: the first line of Wednesday and of Thursday.
    EXPECT_EQ(Day(2).top + 17, two->GetRectDraw(D(2023, 5, 10)).top);
    EXPECT_EQ(Day(3).top + 17, two->GetRectDraw(D(2023, 5, 11)).top);

    // A click on the indicator opens the day.
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_LBUTTONDOWN, 0,
                   MAKELPARAM(tue.right - 8, tue.bottom - 8));
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, m_planner->GetType());
    EXPECT_EQ(D(2023, 5, 9), m_planner->GetCurrentView()->GetDateStart());
}

TEST_F(PlannerWeekView, DrawsColumnsCaptionsAndBars)
{
    MakeWeek(600, 480, D(2023, 5, 9));
    CDARAAppointment* a = Add(D(2023, 5, 12, 9), D(2023, 5, 12, 10));
    uitest::DibCanvas canvas(600, 480);
    Week()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 600, 480));
    CDARAGlobals& g = DARAGlobals();
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(300, 100));  // between the columns
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(100, 160));  // above Tuesday
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(400, 401));  // between Saturday and Sunday
    EXPECT_EQ(g.m_clrSelection, canvas.Pixel(Day(1).left + 3, Day(1).top + 8));
    EXPECT_EQ(g.m_clrWindow, canvas.Pixel(Day(1).left + 3, Day(1).top + 60));
    const CRect r = a->GetRectDraw();
    // 3 pixels in from the sides.
    EXPECT_EQ(kBack, canvas.Pixel(r.right - 4, r.top + 8));
    EXPECT_NE(kBack, canvas.Pixel(r.right - 3, r.top + 8));
}

TEST_F(PlannerWeekView, SwitchingKeepsTheDateAndTheSelection)
{
    MakeWeek(600, 480, D(2023, 5, 10));
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    EXPECT_EQ(D(2023, 5, 10), m_planner->GetCurrentView()->GetDate());
    EXPECT_TRUE(m_planner->GetCurrentView()->IsDateInSelection(D(2023, 5, 10, 12)));
    // Six days from the first day of the week show the week view again,
    // from the Monday on or after it.
    const COleDateTime first = CDARAPlannerManagerCtrl::GetFirstDayOfWeek() == 1 ? D(2023, 6, 5) : D(2023, 6, 4);
    m_planner->SetDateInterval(first, first + COleDateTimeSpan(6, 0, 0, 0), FALSE);
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_WEEK, m_planner->GetType());
    EXPECT_EQ(D(2023, 6, 5), m_planner->GetCurrentView()->GetDateStart());
    // Three days show the day view.
    m_planner->SetDateInterval(D(2023, 6, 5), D(2023, 6, 7), FALSE);
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, m_planner->GetType());
    EXPECT_EQ(3, m_planner->GetCurrentView()->GetViewDays());
}

TEST_F(PlannerWeekView, TheMoreIndicatorIsTheWindowsDownArrow)
{
    MakeWeek(600, 210, D(2023, 5, 9));
    for (int i = 0; i < 5; ++i)
        Add(D(2023, 5, 9, 8 + i), D(2023, 5, 9, 9 + i));
    ASSERT_EQ(1, Week()->GetDownRects().GetSize());
    const CRect down = Week()->GetDownRects()[0];
    uitest::DibCanvas canvas(600, 210);
    Week()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 600, 210));
    const COLORREF cell = canvas.Pixel(down.left + 1, down.top + 1);
    EXPECT_NE(RGB(0, 0, 0), cell);
    // The arrow points down: wide at row 6, its tip at row 11, the mask
    // colour of the image nowhere.
    struct Probe {
        int x, y;
        bool black;
    } probes[] = {{8, 6, true}, {3, 6, true}, {13, 6, true}, {8, 11, true},
                  {7, 11, false}, {9, 11, false}, {8, 13, false}, {2, 6, false}};
    for (const Probe& p : probes) {
        const COLORREF at = canvas.Pixel(down.left + p.x, down.top + p.y);
        EXPECT_EQ(p.black, at == RGB(0, 0, 0)) << p.x << "," << p.y;
        EXPECT_NE(RGB(255, 0, 255), at) << p.x << "," << p.y;
    }
}

TEST_F(PlannerWeekView, ReplacedClockIconsDrawTheTimes)
{
    MakeWeek(600, 480, D(2023, 5, 9));
    Week()->SetDrawTimeAsIcons(TRUE);
    Add(D(2023, 5, 9, 8), D(2023, 5, 9, 9, 30));
    CDARAPlannerClockIcons* plain = m_planner->GetClockIcons();
    ASSERT_NE(nullptr, plain);

    // Kept by the caller without bDelete.
    CDARAPlannerClockIcons* old = m_planner->SetClockIcons(RUNTIME_CLASS(CRecordingClockIcons), FALSE);
    EXPECT_EQ(plain, old);
    delete old;
    ASSERT_TRUE(m_planner->GetClockIcons()->IsKindOf(RUNTIME_CLASS(CRecordingClockIcons)));
    CRecordingClockIcons::s_drawn.clear();
    uitest::DibCanvas canvas(600, 480);
    Week()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 600, 480));
    ASSERT_EQ(2u, CRecordingClockIcons::s_drawn.size());
    EXPECT_EQ(D(2023, 5, 9, 8), CRecordingClockIcons::s_drawn[0]);
    EXPECT_EQ(D(2023, 5, 9, 9, 30), CRecordingClockIcons::s_drawn[1]);

    // A class that is not clock icons gives the plain ones.
    for (CRuntimeClass* wrong : {RUNTIME_CLASS(CObject), static_cast<CRuntimeClass*>(nullptr)}) {
        EXPECT_EQ(nullptr, m_planner->SetClockIcons(wrong));
        ASSERT_NE(nullptr, m_planner->GetClockIcons());
        EXPECT_EQ(RUNTIME_CLASS(CDARAPlannerClockIcons), m_planner->GetClockIcons()->GetRuntimeClass());
    }
    CRecordingClockIcons::s_drawn.clear();
    Week()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 600, 480));
    EXPECT_TRUE(CRecordingClockIcons::s_drawn.empty());
}

}  // namespace
