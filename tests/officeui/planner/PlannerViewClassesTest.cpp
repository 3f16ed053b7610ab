// Views of the application's own classes: the planner makes its views
// through CreateView, which an application overrides; a view of the wrong
// class or none at all stops the window being made; and a view of its own
// fills its cells, captions and hour lines its way.
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks that the planner window takes its views from an overridable factory and that overridden
// drawing reaches the screen. The planner subclass hands out a tinted day view, or on request a
// view of the wrong class or null, so both a successful and a refused window creation can be seen.
// Drawing is checked by painting a view straight into a memory canvas and counting pixels of these
// three marker colours. A plain planner painted the same way is the control and must show neither
// the cell colour nor the line colour.
const COLORREF kWorkCell = RGB(10, 200, 30), kCaption = RGB(200, 30, 160), kHourLine = RGB(30, 30, 220);

class CTintedDayView : public CDARAPlannerViewDay {
public:
    void FillDayCell(CDC* pDC, CRect rect, BOOL bWorking) override
    {
        // Other cells keep the library's fill, so kWorkCell on the canvas proves a call with
        // bWorking set.
        if (bWorking)
            pDC->FillSolidRect(&rect, kWorkCell);
        else
            CDARAPlannerViewDay::FillDayCell(pDC, rect, bWorking);
    }
    COLORREF DrawCaptionCell(CDC* pDC, CRect rect, BOOL, BOOL, BOOL, BOOL) override
    {
        pDC->FillSolidRect(&rect, kCaption);
        return RGB(255, 255, 255);
    }
    COLORREF GetHourLineColor(BOOL, BOOL) const override { return kHourLine; }
};

// The fault is fixed at construction. A virtual call made while the base constructor runs cannot
// reach this CreateView, so the override counts only for views asked for later, such as during
// Create.
class COwnViewsPlanner : public CDARAPlannerManagerCtrl {
public:
    enum Fault { None, WrongDayClass, NoWeekView };
    explicit COwnViewsPlanner(Fault fault = None) : m_fault(fault) {}
    CDARAPlannerView* CreateView(ViewType type) const override
    {
        // The cast gives both branches of the conditional a common pointer type.
        if (type == VIEW_DAY)
            return m_fault == WrongDayClass ? static_cast<CDARAPlannerView*>(new CDARAPlannerViewWeek)
                                            : new CTintedDayView;
        // The day view is still good here, so a failed Create shows that a missing view matters
        // even when it is not the one shown.
        if (type == VIEW_WEEK && m_fault == NoWeekView)
            return nullptr;
        return CDARAPlannerManagerCtrl::CreateView(type);
    }
    Fault m_fault;
};

// Samples every row but only each seventh column from the left edge, so an area 15 wide is read at
// offsets 0, 7 and 14. The result suits a comparison with zero, not a measure of area, and a thin
// vertical line can be missed.
int CountPixels(uitest::DibCanvas& canvas, const CRect& area, COLORREF colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; x += 7)
            count += canvas.Pixel(x, y) == colour ? 1 : 0;
    return count;
}

}  // namespace

TEST(PlannerViewClasses, TheLibrarysOwnViewsForEveryTypeAndNoneForOthers)
{
    CDARAPlannerManagerCtrl planner;
    using Ctrl = CDARAPlannerManagerCtrl;
    const struct {
        Ctrl::ViewType type;
        CRuntimeClass* cls;
    } cases[] = {{Ctrl::VIEW_DAY, RUNTIME_CLASS(CDARAPlannerViewDay)},
                 {Ctrl::VIEW_WORK_WEEK, RUNTIME_CLASS(CDARAPlannerViewWorkWeek)},
                 {Ctrl::VIEW_WEEK, RUNTIME_CLASS(CDARAPlannerViewWeek)},
                 {Ctrl::VIEW_MONTH, RUNTIME_CLASS(CDARAPlannerViewMonth)},
                 {Ctrl::VIEW_MULTI, RUNTIME_CLASS(CDARAPlannerViewMulti)}};
    for (const auto& c : cases) {
        std::unique_ptr<CDARAPlannerView> view(planner.CreateView(c.type));
        ASSERT_NE(nullptr, view) << c.type;
        // Compares the exact runtime class, so a view of a derived class would fail too.
        EXPECT_EQ(c.cls, view->GetRuntimeClass()) << c.type;
    }
    EXPECT_EQ(nullptr, planner.CreateView(static_cast<Ctrl::ViewType>(5)));
}

TEST(PlannerViewClasses, AViewOfTheWrongClassOrNoneStopsTheWindow)
{
    uitest::ScopedWindow host(RECT{0, 0, 450, 450}, WS_POPUP);
    for (auto fault : {COwnViewsPlanner::WrongDayClass, COwnViewsPlanner::NoWeekView}) {
        SCOPED_TRACE(fault);
        COwnViewsPlanner planner(fault);
        EXPECT_FALSE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 400), CWnd::FromHandle(host.Get()), 100));
        EXPECT_EQ(nullptr, planner.GetSafeHwnd());
        // The window's own day view is still there and whole.
        ASSERT_NE(nullptr, planner.GetCurrentView());
        EXPECT_EQ(RUNTIME_CLASS(CDARAPlannerViewDay), planner.GetCurrentView()->GetRuntimeClass());
    }
}

TEST(PlannerViewClasses, AnApplicationsDayViewDrawsItsCellsCaptionsAndLinesItsWay)
{
    uitest::ScopedWindow host(RECT{0, 0, 450, 500}, WS_POPUP);
    COwnViewsPlanner planner;
    planner.SetRowHeight(16);
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 460), CWnd::FromHandle(host.Get()), 100));
    planner.SetDate(D(2023, 5, 8), FALSE);
    auto* view = dynamic_cast<CTintedDayView*>(planner.GetCurrentView());
    ASSERT_NE(nullptr, view) << "the application's view replaced the one made before the window";
    EXPECT_EQ(D(2023, 5, 8), DARADayOf(view->GetDate()));
    EXPECT_TRUE(planner.SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    EXPECT_TRUE(planner.SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE));
    // The same object must come back after the switch to the week and back, since the pointer
    // taken above is still used for painting.
    EXPECT_EQ(view, planner.GetCurrentView());

    uitest::DibCanvas canvas(400, 460);
    ::SelectObject(canvas.Dc(), ::GetStockObject(DEFAULT_GUI_FONT));
    view->OnPaint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 400, 460));
    const CRect rows = view->GetViewRects()[0];
    // An empty rectangle would make the counts below zero whatever was drawn.
    ASSERT_FALSE(rows.IsRectEmpty());
    EXPECT_GT(CountPixels(canvas, rows, kWorkCell), 0) << "working rows";
    EXPECT_GT(CountPixels(canvas, rows, kHourLine), 0) << "lines between the rows";
    // The caption strip lies above the rows: it takes its left and right from the day and its
    // height from the header.
    EXPECT_GT(CountPixels(canvas, CRect(rows.left, 0, rows.right, view->GetHeaderHeight()), kCaption), 0)
        << "the day's caption";

    // The library's own view draws none of these.
    CDARAPlannerManagerCtrl plain;
    plain.SetRowHeight(16);
    // The first planner still lives under the same host, so this child has its own ID.
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 460), CWnd::FromHandle(host.Get()), 101));
    plain.SetDate(D(2023, 5, 8), FALSE);
    uitest::DibCanvas plainCanvas(400, 460);
    ::SelectObject(plainCanvas.Dc(), ::GetStockObject(DEFAULT_GUI_FONT));
    plain.GetCurrentView()->OnPaint(CDC::FromHandle(plainCanvas.Dc()), CRect(0, 0, 400, 460));
    const CRect plainRows = plain.GetCurrentView()->GetViewRects()[0];
    EXPECT_EQ(0, CountPixels(plainCanvas, plainRows, kWorkCell));
    EXPECT_EQ(0, CountPixels(plainCanvas, plainRows, kHourLine));
}
