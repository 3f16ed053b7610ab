// The day view paints in steps a program can each replace: a view that
// overrides every step leaves its own mark of each in the window's picture,
// and the steps run in their order.
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerViewTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum Step { kClient, kAllDay, kAppointments, kTimeScale, kTimeMarker, kHeader, kSteps };

const COLORREF kStepColour[kSteps] = {RGB(250, 10, 10), RGB(10, 240, 10), RGB(10, 10, 250),
                                      RGB(240, 240, 10), RGB(240, 10, 240), RGB(10, 240, 240)};
const char* const kStepName[kSteps] = {"client", "all-day area", "appointments", "time scale", "time marker",
                                       "header"};

// Marks the middle of each step's rectangle after the library drew it.
class CMarkedDayView : public CDARAPlannerViewDay {
public:
    void OnDrawClient(CDC* pDC, const CRect& rect) override
    {
        CDARAPlannerViewDay::OnDrawClient(pDC, rect);
        Mark(pDC, kClient, rect);
    }
    void DrawAllDayArea(CDC* pDC, CRect rect) override
    {
        CDARAPlannerViewDay::DrawAllDayArea(pDC, rect);
        Mark(pDC, kAllDay, rect);
    }
    DWORD OnDrawAppointments(CDC* pDC, CRect rect, const COleDateTime& date) override
    {
        const DWORD bits = CDARAPlannerViewDay::OnDrawAppointments(pDC, rect, date);
        // The rows' pass only: the all-day pass is clipped to its strip.
        if (rect == m_rectView)
            Mark(pDC, kAppointments, CRect(rect.left, rect.bottom - 40, rect.left + 40, rect.bottom));
        return bits;
    }
    void DrawTimeScale(CDC* pDC, CRect rect, BOOL bShowMarker) override
    {
        CDARAPlannerViewDay::DrawTimeScale(pDC, rect, bShowMarker);
        Mark(pDC, kTimeScale, CRect(rect.left, rect.bottom - 20, rect.right, rect.bottom));
    }
    void DrawTimeMarker(CDC* pDC, CRect rect) override
    {
        CDARAPlannerViewDay::DrawTimeMarker(pDC, rect);
        m_markerRect = rect;
        Mark(pDC, kTimeMarker, rect);
    }
    void DrawHeader(CDC* pDC, CRect rect) override
    {
        CDARAPlannerViewDay::DrawHeader(pDC, rect);
        Mark(pDC, kHeader, rect);
    }
    std::string m_order;
    CRect m_marks[kSteps];
    CRect m_markerRect;

private:
    void Mark(CDC* pDC, Step step, const CRect& rect)
    {
        m_order += static_cast<char>('0' + step);
        const CPoint c = rect.CenterPoint();
        m_marks[step] = CRect(c.x - 2, c.y - 2, c.x + 3, c.y + 3);
        pDC->FillSolidRect(&m_marks[step], kStepColour[step]);
    }
};

class CMarkedPlanner : public CDARAPlannerManagerCtrl {
public:
    CDARAPlannerView* CreateView(ViewType type) const override
    {
        return type == VIEW_DAY ? new CMarkedDayView : CDARAPlannerManagerCtrl::CreateView(type);
    }
};

}  // namespace

TEST(PlannerDrawSteps, EveryOverriddenStepShowsInTheWindowInItsOrder)
{
    // Today is shown in working hours, so the time marker is drawn too.
    planner_test::StoppedClock clock(D(2023, 5, 8, 10, 30));
    uitest::ScopedWindow host(RECT{0, 0, 450, 500}, WS_POPUP | WS_VISIBLE);
    CMarkedPlanner planner;
    planner.SetRowHeight(16);
    planner.SetDate(D(2023, 5, 8), FALSE);
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 460), CWnd::FromHandle(host.Get()), 100));
    auto* view = dynamic_cast<CMarkedDayView*>(planner.GetCurrentView());
    ASSERT_NE(nullptr, view);
    ASSERT_GT(view->GetAllDayHeight(), 0);
    view->m_order.clear();
    planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    uitest::DibCanvas canvas(400, 460);
    // The window draws itself as it does on screen.
    ASSERT_TRUE(::PrintWindow(planner.GetSafeHwnd(), canvas.Dc(), PW_CLIENTONLY));
    canvas.SavePng(L"planner_draw_steps");

    // The marker is drawn while the scale is, so it comes between its
    // start and its mark.
    const std::string expected = {'0' + kClient, '0' + kAllDay, '0' + kAppointments, '0' + kTimeMarker,
                                  '0' + kTimeScale, '0' + kHeader};
    ASSERT_GE(view->m_order.size(), expected.size()) << view->m_order;
    ASSERT_TRUE(view->GetViewRects()[0].top <= view->m_markerRect.top &&
                view->m_markerRect.bottom <= view->GetViewRects()[0].bottom)
        << "10:30 is in the rows shown";
    EXPECT_EQ(expected, view->m_order.substr(view->m_order.size() - expected.size()));
    for (int step = 0; step < kSteps; ++step) {
        SCOPED_TRACE(kStepName[step]);
        const CPoint c = view->m_marks[step].CenterPoint();
        EXPECT_EQ(kStepColour[step], canvas.Pixel(c.x, c.y)) << uitest::DescribeColor(canvas.Pixel(c.x, c.y));
    }
}

namespace {

const COLORREF kHeaderMark = RGB(200, 30, 120);
const COLORREF kCaptionMark = RGB(30, 160, 200);

// A month view whose header strip, wheel and drop effect are its own.
class COwnStepsMonthView : public CDARAPlannerViewMonth {
public:
    void DrawHeaderBackground(CDC* pDC, CRect rect, int nStep) override
    {
        CDARAPlannerViewMonth::DrawHeaderBackground(pDC, rect, nStep);
        m_headerRect = rect;
        m_nHeaderStep = nStep;
        pDC->FillSolidRect(rect.left, rect.top, 4, rect.Height(), kHeaderMark);
    }
    BOOL OnMouseWheel(UINT, short delta, CPoint) override
    {
        m_wheel.push_back(delta);
        return TRUE;  // the view keeps its dates: the turn is counted only
    }
    DROPEFFECT GetDropEffect(DWORD, CPoint) const override { return DROPEFFECT_LINK; }
    CRect m_headerRect;
    int m_nHeaderStep = 0;
    std::vector<short> m_wheel;
};

// A day view whose day captions are its own.
class COwnCaptionDayView : public CDARAPlannerViewDay {
public:
    void DrawCaptionDate(CDC* pDC, CRect rect, const COleDateTime& date, COLORREF clrText, int nAlign,
                         BOOL bHighlight) override
    {
        CDARAPlannerViewDay::DrawCaptionDate(pDC, rect, date, clrText, nAlign, bHighlight);
        m_captions.push_back(date);
        m_captionRect = rect;
        pDC->FillSolidRect(rect.left + 1, rect.top + 1, 4, 4, kCaptionMark);
    }
    std::vector<COleDateTime> m_captions;
    CRect m_captionRect;
};

class COwnStepsPlanner : public CDARAPlannerManagerCtrl {
public:
    CDARAPlannerView* CreateView(ViewType type) const override
    {
        if (type == VIEW_MONTH)
            return new COwnStepsMonthView;
        if (type == VIEW_DAY)
            return new COwnCaptionDayView;
        return CDARAPlannerManagerCtrl::CreateView(type);
    }
};

}  // namespace

TEST(PlannerDrawSteps, TheWindowGoesThroughTheStepsAViewReplaces)
{
    planner_test::StoppedClock clock(D(2023, 5, 8, 10, 30));
    uitest::ScopedWindow host(RECT{0, 0, 450, 500}, WS_POPUP | WS_VISIBLE);
    COwnStepsPlanner planner;
    planner.SetRowHeight(16);
    planner.SetDate(D(2023, 5, 8), FALSE);
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 460), CWnd::FromHandle(host.Get()), 100));

    // The day view's captions go through its caption step, in the picture
    // chosen for the width.
    auto* day = dynamic_cast<COwnCaptionDayView*>(planner.GetCurrentView());
    ASSERT_NE(nullptr, day);
    planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(day->m_captions.empty());
    EXPECT_EQ(D(2023, 5, 8), day->m_captions.back());
    EXPECT_FALSE(day->GetCaptionFormat().IsEmpty());
    {
        uitest::DibCanvas canvas(400, 460);
        ASSERT_TRUE(::PrintWindow(planner.GetSafeHwnd(), canvas.Dc(), PW_CLIENTONLY));
        const COLORREF c = canvas.Pixel(day->m_captionRect.left + 2, day->m_captionRect.top + 2);
        EXPECT_EQ(kCaptionMark, c) << uitest::DescribeColor(c);
    }

    ASSERT_TRUE(planner.SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, TRUE));
    auto* month = dynamic_cast<COwnStepsMonthView*>(planner.GetCurrentView());
    ASSERT_NE(nullptr, month);
    planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    uitest::DibCanvas canvas(400, 460);
    ASSERT_TRUE(::PrintWindow(planner.GetSafeHwnd(), canvas.Dc(), PW_CLIENTONLY));
    canvas.SavePng(L"planner_own_steps_month");
    // The header strip is the view's own, with a separator per cell.
    ASSERT_FALSE(month->m_headerRect.IsRectEmpty());
    EXPECT_EQ(month->GetViewRects()[0].Width() + 1, month->m_nHeaderStep);
    const CPoint mark(month->m_headerRect.left + 1, month->m_headerRect.CenterPoint().y);
    EXPECT_EQ(kHeaderMark, canvas.Pixel(mark.x, mark.y)) << uitest::DescribeColor(canvas.Pixel(mark.x, mark.y));

    // A wheel turn reaches the view as it came, partial notches too.
    const COleDateTime shown = month->GetDateStart();
    ::SendMessageW(planner.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 119), MAKELPARAM(50, 200));
    ::SendMessageW(planner.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(50, 200));
    EXPECT_EQ((std::vector<short>{119, -240}), month->m_wheel);
    EXPECT_EQ(shown, month->GetDateStart());

    // The window asks the view what a drop would do.
    const CPoint inDay = month->GetViewRects()[8].CenterPoint();
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_LINK), planner.GetDropEffect(0, inDay));
}
