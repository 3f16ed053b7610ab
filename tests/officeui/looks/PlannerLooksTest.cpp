// The day view and the Gantt chart in each look: the time scale, the
// current-time marker and the all-day area take the colours the current
// look gives them and follow a switch of look, as do the chart's colours.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAGanttChart.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "PlannerViewTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using planner_test::PlannerWindow;

namespace {

// The planner's own colour, which the 2003 and 2007 looks build on.
const COLORREF kPlannerBack = RGB(200, 220, 255);


// A full-colour display unless a case asks for 256 colours; the default
// look and the system colours come back after.
class PlannerLookColours : public PlannerWindow {
protected:
    void SetUp() override { CDARAVisualManager2007::CleanUpResources(); }
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        CDARAVisualManager2007::CleanUpResources();
        DARAGlobals().UpdateSysColors();
        PlannerWindow::TearDown();
    }
    // The look of the class on a display of that depth (the switch reads
    // the system's colours and depth again; the look is made after).
    static CDARAVisualManager* Look(CRuntimeClass* look, int bitsPerPixel = 32)
    {
        CDARAVisualManager::ChangeVisualManager(look);
        CDARAGlobals& g = DARAGlobals();
        g.m_nBitsPerPixel = bitsPerPixel;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
        return CDARAVisualManager::GetInstance();
    }
};

struct Expected {
    COLORREF scale, marker, allDay;
};

struct LookCase {
    const char* name;
    CRuntimeClass* look;
    int bitsPerPixel;
    std::function<Expected(CDARAVisualManager*)> expected;
};

TEST_F(PlannerLookColours, ScaleMarkerAndAllDayAreaInEachLook)
{
    planner_test::StoppedClock clock(D(2023, 5, 8, 10, 30));
    const CDARAGlobals& g = DARAGlobals();
    auto xp = [](CDARAVisualManager* vm) {
        auto* look = static_cast<CDARAVisualManagerXP*>(vm);
        return Expected{look->m_clrBarBkgnd, look->m_clrHighlight, look->m_clrBarBkgnd};
    };
    const LookCase cases[] = {
        {"base", RUNTIME_CLASS(CDARAVisualManager), 32,
         [&g](CDARAVisualManager*) { return Expected{g.m_clrShadow, RGB(247, 168, 0), g.m_clrShadow}; }},
        {"XP", RUNTIME_CLASS(CDARAVisualManagerXP), 32, xp},
        // The 2003 look draws these as the XP look does.
        {"2003", RUNTIME_CLASS(CDARAVisualManager2003), 32, xp},
        {"2003 on 256 colours", RUNTIME_CLASS(CDARAVisualManager2003), 8, xp},
        {"2007", RUNTIME_CLASS(CDARAVisualManager2007), 32,
         [](CDARAVisualManager* vm) {
             auto* look = static_cast<CDARAVisualManager2007*>(vm);
             EXPECT_TRUE(look->IsStyleUsable());
             // The current-time marker is the 2003 look's.
             return Expected{kPlannerBack, look->m_clrPlannerTodayFill, look->m_clrPlannerNcArea};
         }},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAVisualManager* vm = Look(c.look, c.bitsPerPixel);
        ASSERT_TRUE(vm->GetRuntimeClass() == c.look);
        const Expected want = c.expected(vm);

        Make(400, 460);
        m_planner->m_clrBackground = kPlannerBack;
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        auto* view = static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView());
        DARAGlobals().m_nBitsPerPixel = c.bitsPerPixel;  // the window's making read the display again
        uitest::DibCanvas canvas(400, 460, RGB(1, 1, 1));
        view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 400, 460));

        const CRect scale = view->GetTimeScaleRect();
        const CRect rows = view->GetViewRects()[0];
        const int rowHeight = view->GetRowHeight();
        const int markerEnd = rows.top - view->GetScrollOffset() * rowHeight - 1 + Round(10.5 * rowHeight);
        EXPECT_EQ(want.scale, canvas.Pixel(scale.left + 2, rows.top + 3 * rowHeight + 4));
        EXPECT_EQ(want.marker, canvas.Pixel(scale.right - 2, markerEnd - 2));
        EXPECT_EQ(want.allDay, canvas.Pixel((rows.left + rows.right) / 2, rows.top - view->GetAllDayHeight() / 2));
        // The marker is the look's, not the scale's.
        EXPECT_NE(canvas.Pixel(scale.right - 2, markerEnd - 2), canvas.Pixel(scale.right - 2, markerEnd + 4));
    }
}

TEST_F(PlannerLookColours, OffHoursAreTheLooksWhereItHasAColourForThem)
{
    // Outside the working hours (before 9:00) a Monday's rows are the face
    // colour in the base look and the look's own off-hours colour in 2003.
    const int y = [&] {
        Make(400, 460);
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        auto* view = static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView());
        view->OnVScroll(SB_THUMBPOSITION, 4);
        return view->GetViewRects()[0].top + view->GetRowHeight() / 2;  // 4:00
    }();
    auto paint = [&](COLORREF& offHours) {
        Make(400, 460);
        m_planner->m_clrBackground = kPlannerBack;
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        auto* view = static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView());
        view->OnVScroll(SB_THUMBPOSITION, 4);
        uitest::DibCanvas canvas(400, 460, RGB(1, 1, 1));
        view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 400, 460));
        offHours = canvas.Pixel(view->GetViewRects()[0].left + 40, y);
    };
    COLORREF base = 0, look2003 = 0;
    Look(RUNTIME_CLASS(CDARAVisualManager));
    paint(base);
    EXPECT_EQ(DARAGlobals().m_clrFace, base);
    auto* look = static_cast<CDARAVisualManager2003*>(Look(RUNTIME_CLASS(CDARAVisualManager2003)));
    paint(look2003);
    EXPECT_EQ(look->GetPlannerNonWorkColorFrom(kPlannerBack), look2003);
}

TEST_F(PlannerLookColours, The2003LookFillsCellsAndTodaysCaptions)
{
    CDARAGlobals& g = DARAGlobals();
    g.m_nBitsPerPixel = 32;
    CDARAVisualManager2003 look(TRUE);
    look.m_clrPlannerTodayFill = RGB(250, 100, 0);
    look.m_penPlannerTodayLine.DeleteObject();
    look.m_penPlannerTodayLine.CreatePen(PS_SOLID, 1, RGB(0, 0, 200));
    const COLORREF work = RGB(255, 255, 213), off = look.GetPlannerNonWorkColorFrom(work);
    CDARAPlannerViewDay view;  // in no window: the look's own working colour
    auto dc = [](uitest::DibCanvas& canvas) { return CDC::FromHandle(canvas.Dc()); };

    // Cells: working time in the working colour, the rest in its darker shade.
    for (BOOL working : {TRUE, FALSE}) {
        uitest::DibCanvas canvas(40, 20, RGB(1, 1, 1));
        look.OnFillPlannerBackItem(dc(canvas), &view, CRect(5, 5, 35, 15), working);
        EXPECT_EQ(working ? work : off, canvas.Pixel(20, 10)) << working;
        EXPECT_EQ(RGB(1, 1, 1), canvas.Pixel(3, 10));
    }
    EXPECT_EQ(CDARADCPainter::ScaleColor(off, 85), look.GetPlannerViewBackgroundColor(&view, TRUE, TRUE));
    EXPECT_EQ(CDARADCPainter::ScaleColor(work, 95), look.GetPlannerViewBackgroundColor(&view, FALSE, FALSE));

    // Today's caption: one pixel in, today's colour at the bottom (vertical)
    // or at the left, and the today line under it.
    {
        uitest::DibCanvas canvas(60, 40, RGB(1, 1, 1));
        EXPECT_EQ(g.m_clrButtonText, look.OnFillPlannerCaption(dc(canvas), &view, CRect(0, 0, 60, 40), TRUE, FALSE, FALSE, TRUE));
        EXPECT_EQ(RGB(1, 1, 1), canvas.Pixel(30, 0));
        EXPECT_TRUE(uitest::ColorNear(RGB(250, 100, 0), canvas.Pixel(30, 37), 12)) << uitest::DescribeColor(canvas.Pixel(30, 37));
        EXPECT_TRUE(uitest::ColorNear(g.m_clrFace, canvas.Pixel(30, 2), 12)) << uitest::DescribeColor(canvas.Pixel(30, 2));
        EXPECT_EQ(RGB(0, 0, 200), canvas.Pixel(30, 39));
    }
    {
        uitest::DibCanvas canvas(60, 40, RGB(1, 1, 1));
        look.OnFillPlannerCaption(dc(canvas), &view, CRect(0, 0, 60, 40), TRUE, FALSE, FALSE, FALSE);
        EXPECT_TRUE(uitest::ColorNear(RGB(250, 100, 0), canvas.Pixel(2, 20), 12)) << uitest::DescribeColor(canvas.Pixel(2, 20));
        EXPECT_TRUE(uitest::ColorNear(g.m_clrFace, canvas.Pixel(57, 20), 12)) << uitest::DescribeColor(canvas.Pixel(57, 20));
    }
    // Other captions as the plain look paints them.
    {
        uitest::DibCanvas mine(60, 40, RGB(1, 1, 1)), plain(60, 40, RGB(1, 1, 1));
        CDARAVisualManager base(TRUE);
        EXPECT_EQ(base.OnFillPlannerCaption(dc(plain), &view, CRect(0, 0, 60, 40), FALSE, TRUE, FALSE, TRUE),
                  look.OnFillPlannerCaption(dc(mine), &view, CRect(0, 0, 60, 40), FALSE, TRUE, FALSE, TRUE));
        EXPECT_EQ(plain.Pixel(30, 20), mine.Pixel(30, 20));
    }
    // The header strip of today: face at the top, today's colour at the bottom.
    {
        uitest::DibCanvas canvas(60, 40, RGB(1, 1, 1));
        look.OnFillPlannerTodayCaption(dc(canvas), &view, CRect(0, 0, 60, 30));
        EXPECT_TRUE(uitest::ColorNear(RGB(250, 100, 0), canvas.Pixel(30, 29), 12));
        EXPECT_TRUE(uitest::ColorNear(g.m_clrFace, canvas.Pixel(30, 1), 12));
        EXPECT_EQ(RGB(0, 0, 200), canvas.Pixel(30, 30));
    }
    // On 256 colours the plain look's cells: nothing for the hours off.
    g.m_nBitsPerPixel = 8;
    uitest::DibCanvas canvas(40, 20, RGB(1, 1, 1));
    look.OnFillPlannerBackItem(dc(canvas), &view, CRect(5, 5, 35, 15), FALSE);
    EXPECT_EQ(RGB(1, 1, 1), canvas.Pixel(20, 10));
    // ... and the plain look's view background: the window colour, not a
    // shade of the planner's yellow.
    for (BOOL nonWorking : {FALSE, TRUE})
        for (BOOL dark : {FALSE, TRUE})
            EXPECT_EQ(g.m_clrWindow, look.GetPlannerViewBackgroundColor(&view, nonWorking, dark)) << nonWorking << dark;
    g.m_nBitsPerPixel = 32;
}

TEST_F(PlannerLookColours, The2007LookLightensThePlannersColourForBackgrounds)
{
    auto* look = static_cast<CDARAVisualManager2007*>(Look(RUNTIME_CLASS(CDARAVisualManager2007)));
    ASSERT_TRUE(look->IsStyleUsable());
    Make(400, 300);
    m_planner->m_clrBackground = kPlannerBack;
    CDARAPlannerView* view = m_planner->GetCurrentView();
    for (BOOL nonWorking : {FALSE, TRUE})
        for (BOOL dark : {FALSE, TRUE})
            EXPECT_EQ(CDARAVisualManager2007::MakePlannerLightColor(kPlannerBack, nonWorking, dark),
                      look->GetPlannerViewBackgroundColor(view, nonWorking, dark))
                << nonWorking << dark;
    // The month view's week bar takes the lighter of them.
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    uitest::DibCanvas canvas(40, 40, RGB(1, 1, 1));
    look->OnFillPlannerWeekBar(CDC::FromHandle(canvas.Dc()), m_planner->GetCurrentView(), CRect(0, 0, 40, 40));
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerLightColor(kPlannerBack, FALSE, TRUE), canvas.Pixel(20, 20));
}

TEST_F(PlannerLookColours, GanttChartColoursFollowTheLook)
{
    const COLORREF base = RGB(100, 150, 200);
    CDARAGanttChart chart;
    chart.SetBaseColor(base);
    CDARAGanttColors derived;
    CDARAGanttChart::PrepareColorScheme(base, derived);
    const CDARAGlobals& g = DARAGlobals();
    CDARAGanttColors colors;

    Look(RUNTIME_CLASS(CDARAVisualManager));
    chart.GetColors(colors);
    EXPECT_EQ(derived.clr[2], colors.clr[2]);
    EXPECT_EQ(derived.clr[8], colors.clr[8]);
    EXPECT_EQ(g.m_clrBarShadow, colors.clr[6]);
    EXPECT_EQ(g.m_clrWindow, colors.clr[1]);

    Look(RUNTIME_CLASS(CDARAVisualManager2003));
    chart.GetColors(colors);
    EXPECT_EQ(derived.clr[2], colors.clr[2]);
    EXPECT_EQ(g.m_clrWindowFrame, colors.clr[8]);
    EXPECT_EQ(CDARADCPainter::ScaleColor(derived.clr[2], 85), colors.clr[6]);
    // The system selection colour.
    EXPECT_EQ(g.m_clrSelection, colors.clr[10]);

    ASSERT_TRUE(static_cast<CDARAVisualManager2007*>(Look(RUNTIME_CLASS(CDARAVisualManager2007)))->IsStyleUsable());
    chart.GetColors(colors);
    EXPECT_EQ(RGB(255, 255, 255), colors.clr[1]);
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerNonWorkColor(base, TRUE), colors.clr[2]);
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerSelectionColor(base), colors.clr[8]);

    // Back to the plain look: its colours again.
    Look(RUNTIME_CLASS(CDARAVisualManager));
    chart.GetColors(colors);
    EXPECT_EQ(derived.clr[8], colors.clr[8]);
    EXPECT_EQ(g.m_clrBarShadow, colors.clr[6]);
}

}  // namespace
