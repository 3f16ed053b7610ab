// The planner views ask the current look for their cells: which cells are
// today's and selected before each is filled, a selected whole day in the
// all-day area, and the separators of the month header.
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A look that records what the planner asked of it.
class CRecordingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(CRecordingLook)
public:
    struct Cell {
        CRect rect;
        BOOL today, selected;
    };
    int PreparePlannerBackItem(BOOL bIsToday, BOOL bIsSelected) override
    {
        s_today = bIsToday;
        s_selected = bIsSelected;
        return 0;
    }
    void OnFillPlannerBackItem(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime) override
    {
        s_filled.push_back({rect, s_today, s_selected});
        CDARAVisualManager::OnFillPlannerBackItem(pDC, pView, rect, bWorkTime);
    }
    void OnDrawPlannerDayCell(CDC*, CDARAPlannerView*, CRect rect, BOOL bIsToday, BOOL bFill) override
    {
        s_dayCells.push_back({rect, bIsToday, bFill});
    }
    void OnDrawPlannerTimeLine(CDC*, CDARAPlannerView*, CRect rect) override { s_lines.push_back(rect); }
    DWORD GetPlannerDrawFlags() const override { return 0x600; }

    static void Clear()
    {
        s_filled.clear();
        s_dayCells.clear();
        s_lines.clear();
        s_today = s_selected = FALSE;
    }
    static std::vector<Cell> s_filled, s_dayCells;
    static std::vector<CRect> s_lines;
    static BOOL s_today, s_selected;
};
IMPLEMENT_DYNCREATE(CRecordingLook, CDARAVisualManager)
std::vector<CRecordingLook::Cell> CRecordingLook::s_filled, CRecordingLook::s_dayCells;
std::vector<CRect> CRecordingLook::s_lines;
BOOL CRecordingLook::s_today = FALSE, CRecordingLook::s_selected = FALSE;

class PlannerLookCalls : public planner_test::PlannerWindow {
protected:
    void SetUp() override
    {
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CRecordingLook));
        CRecordingLook::Clear();
    }
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        PlannerWindow::TearDown();
    }
    void Paint(int width, int height)
    {
        CRecordingLook::Clear();
        uitest::DibCanvas canvas(width, height);
        m_planner->GetCurrentView()->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, width, height));
    }
};

TEST_F(PlannerLookCalls, MonthCellsSayWhetherTheyAreTodayAndSelected)
{
    ASSERT_TRUE(CDARAVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CRecordingLook)));
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    Make(700, 500);
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    m_planner->SetDate(today, FALSE);
    CDARAPlannerView* view = m_planner->GetCurrentView();
    const COleDateTime selFrom = today + COleDateTimeSpan(1, 0, 0, 0);
    view->SetSelection(selFrom, selFrom + COleDateTimeSpan(1, 23, 59, 59), FALSE);
    Paint(700, 500);

    const int days = view->GetViewDays();
    ASSERT_EQ(static_cast<size_t>(days), CRecordingLook::s_filled.size());
    const COleDateTime first = DARADayOf(view->GetDateStart());
    int todays = 0, selected = 0;
    for (int i = 0; i < days; ++i) {
        const COleDateTime day = first + COleDateTimeSpan(i, 0, 0, 0);
        const CRecordingLook::Cell& cell = CRecordingLook::s_filled[i];
        EXPECT_EQ(day == today, cell.today != FALSE) << i;
        EXPECT_EQ(day == selFrom || day == selFrom + COleDateTimeSpan(1, 0, 0, 0), cell.selected != FALSE) << i;
        todays += cell.today ? 1 : 0;
        selected += cell.selected ? 1 : 0;
    }
    EXPECT_EQ(1, todays);
    EXPECT_EQ(2, selected);

    // The header's separators: one between each pair of day names.
    ASSERT_GE(CRecordingLook::s_lines.size(), 5u);
    for (const CRect& line : CRecordingLook::s_lines)
        EXPECT_EQ(2, line.Width()) << Str(line);
}

TEST_F(PlannerLookCalls, AllDayCellsOfTheDayViewCarryTheWholeDaySelection)
{
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    Make(500, 400);
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WORK_WEEK, FALSE);
    m_planner->SetDate(today, FALSE);
    CDARAPlannerView* view = m_planner->GetCurrentView();
    const COleDateTime first = DARADayOf(view->GetDateStart());
    const COleDateTime second = first + COleDateTimeSpan(1, 0, 0, 0);
    view->SetSelection(second, second + COleDateTimeSpan(0, 23, 59, 59), FALSE);
    Paint(500, 400);

    const int days = view->GetViewDays();
    ASSERT_EQ(static_cast<size_t>(days), CRecordingLook::s_dayCells.size());
    for (int i = 0; i < days; ++i) {
        const COleDateTime day = first + COleDateTimeSpan(i, 0, 0, 0);
        EXPECT_EQ(day == today, CRecordingLook::s_dayCells[i].today != FALSE) << i;
        EXPECT_EQ(i == 1, CRecordingLook::s_dayCells[i].selected != FALSE) << i;
        EXPECT_FALSE(CRecordingLook::s_dayCells[i].rect.IsRectEmpty()) << i;
    }
    // The working rows are filled through the look as well.
    EXPECT_FALSE(CRecordingLook::s_filled.empty());
}

TEST_F(PlannerLookCalls, DrawFlagsAreTheLooksUntilTheWindowHasItsOwn)
{
    Make(300, 300);
    EXPECT_EQ(0x600u, m_planner->GetDrawFlags());
    m_planner->SetDrawFlags(0x4, FALSE);
    EXPECT_EQ(0x4u, m_planner->GetDrawFlags());
    m_planner->m_bUseVisualManagerDrawFlags = TRUE;
    EXPECT_EQ(0x600u, m_planner->GetDrawFlags());
}

}  // namespace
