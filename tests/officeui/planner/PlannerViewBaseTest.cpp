// What every planner view has from the base, each a step that a view of the
// application's own may take over: drawing the appointments (and the up and
// down bits of those hidden on a day), the up/down icons of the days with
// hidden appointments, activation (the window queries the days shown),
// scrolling while a drag rests at an edge, and the window's font.
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerBareView.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include "classlib/MemFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using planner_test::kBack;
using planner_test::kNineOClockRow;

const COLORREF kOwnBar = RGB(20, 200, 120);

// A view that paints each appointment laid out as a plain bar of its own
// colour, counts its activations and records the icons asked for.
template <class Base>
class COwnStepsView : public Base {
public:
    DWORD OnDrawAppointments(CDC* pDC, CRect, const COleDateTime&) override
    {
        ++m_nDraws;
        const CDARAAppointmentArray& apps = this->GetPlanner()->GetQueryedAppointments();
        for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
            const COleDateTime day = DARADayOf(apps[i]->GetStart());
            if (apps[i]->IsVisibleDraw(day))
                pDC->FillSolidRect(apps[i]->GetRectDraw(day), kOwnBar);
        }
        return 0;
    }
    void AddUpDownRect(int bits, const CRect& dayRect) override
    {
        m_icons.emplace_back(bits, dayRect);
        Base::AddUpDownRect(bits, dayRect);
    }
    void OnActivate() override
    {
        ++m_nActivations;
        Base::OnActivate();
    }
    int m_nDraws = 0;
    int m_nActivations = 0;
    std::vector<std::pair<int, CRect>> m_icons;
};

// A day view that does not scroll for a drag resting at its edges.
class CStillDayView : public CDARAPlannerViewDay {
public:
    DROPEFFECT OnDragScroll(DWORD, CPoint) override { return DROPEFFECT_NONE; }
};

// Clock faces of no size that count what they are asked to draw.
class CSizelessClockIcons : public CDARAPlannerClockIcons {
    DECLARE_DYNCREATE(CSizelessClockIcons)
public:
    BOOL Initialize() override { return TRUE; }
    CSize GetIconSize() override { return CSize(0, 0); }
    void DrawTime(CDC*, CPoint, const COleDateTime&) override { ++s_nDrawn; }
    static int s_nDrawn;
};
int CSizelessClockIcons::s_nDrawn = 0;
IMPLEMENT_DYNCREATE(CSizelessClockIcons, CDARAPlannerClockIcons)

// A week view of the application's own that may answer that it has a time
// scale, drawing its bars through the base.
class CScaledWeekView : public CDARAPlannerViewWeek {
public:
    BOOL HasTimeScale() const override { return m_bTimeScale; }
    BOOL m_bTimeScale = FALSE;
};

// A day view that shows a pointer of its own over the top and bottom edges
// of appointments.
class COwnCursorDayView : public CDARAPlannerViewDay {
public:
    COwnCursorDayView() { m_hCursorVert = ::LoadCursorW(nullptr, IDC_CROSS); }
};

// A day view whose appointments keep their times: no edge may be dragged.
class CFixedEdgesDayView : public CDARAPlannerViewDay {
public:
    BOOL CanResize(int) const override { return FALSE; }
};

const COLORREF kOwnFace = RGB(240, 120, 30);

// A week view that takes over operations of the base: its background, the
// appointment under a point (a pinned one is never hit), bringing an
// appointment into sight and taking the window's data, each recorded.
class COwnBaseOpsWeekView : public CDARAPlannerViewWeek {
public:
    void OnDrawClient(CDC* pDC, const CRect& rect) override
    {
        ++m_nClientDraws;
        pDC->FillSolidRect(&rect, kOwnFace);
    }
    CDARAAppointment* GetAppointmentFromPoint(CPoint point) const override
    {
        CDARAAppointment* app = CDARAPlannerViewWeek::GetAppointmentFromPoint(point);
        return app == m_pPinned ? nullptr : app;
    }
    BOOL EnsureVisible(const CDARAAppointment* pApp, BOOL) override
    {
        m_ensured.push_back(pApp);
        return TRUE;
    }
    BOOL OnUpdate() override
    {
        ++m_nUpdates;
        return FALSE;
    }
    const CDARAAppointment* m_pPinned = nullptr;
    int m_nClientDraws = 0;
    int m_nUpdates = 0;
    std::vector<const CDARAAppointment*> m_ensured;
};

// A view straight on the base, with the base's areas over rectangles a test sets.
class CBareView : public CPlannerBareView {
public:
    void Place(const CRect& view, const CRect& up, const CRect& down)
    {
        m_rectView = view;
        m_UpRects.Add(up);
        m_DownRects.Add(down);
    }
    // One day in a cell of its own, the window's draw flags those of the planner given.
    void ShowDay(CDARAPlannerManagerCtrl* planner, const COleDateTime& day, const CRect& cell)
    {
        m_pPlanner = planner;
        m_DateStart = day;
        m_DateEnd = day + COleDateTimeSpan(0, 23, 59, 59);
        m_ViewRects.RemoveAll();
        m_ViewRects.Add(cell);
    }
    // A wide caption and a narrow one.
    void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const override
    {
        pictures.Add(L"'WWWWWWWWWW'");
        pictures.Add(L"'W'");
    }
};

class COwnStepsPlanner : public CDARAPlannerManagerCtrl {
public:
    int m_nPaints = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++m_nPaints;
        return CDARAPlannerManagerCtrl::WindowProc(message, wParam, lParam);
    }
    BOOL m_bStillDay = FALSE;
    BOOL m_bLibraryViews = FALSE;
    BOOL m_bScaledWeek = FALSE;
    BOOL m_bOwnCursorDay = FALSE;
    BOOL m_bOwnBaseOpsWeek = FALSE;
    BOOL m_bFixedEdgesDay = FALSE;
    CDARAPlannerView* CreateView(ViewType type) const override
    {
        if (m_bFixedEdgesDay && type == VIEW_DAY)
            return new CFixedEdgesDayView;
        if (m_bOwnBaseOpsWeek && type == VIEW_WEEK)
            return new COwnBaseOpsWeekView;
        if (m_bScaledWeek && type == VIEW_WEEK)
            return new CScaledWeekView;
        if (m_bOwnCursorDay && type == VIEW_DAY)
            return new COwnCursorDayView;
        if (m_bLibraryViews)
            return CDARAPlannerManagerCtrl::CreateView(type);
        switch (type) {
        case VIEW_DAY:
            return m_bStillDay ? static_cast<CDARAPlannerView*>(new CStillDayView)
                               : new COwnStepsView<CDARAPlannerViewDay>;
        case VIEW_WEEK: return new COwnStepsView<CDARAPlannerViewWeek>;
        case VIEW_MONTH: return new COwnStepsView<CDARAPlannerViewMonth>;
        default: return CDARAPlannerManagerCtrl::CreateView(type);
        }
    }
};

class PlannerViewBase : public ::testing::Test {
protected:
    void Make(BOOL bStillDay = FALSE, BOOL bLibraryViews = FALSE, BOOL bScaledWeek = FALSE,
              BOOL bOwnCursorDay = FALSE, BOOL bOwnBaseOpsWeek = FALSE, BOOL bFixedEdgesDay = FALSE)
    {
        m_planner.reset();
        m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, 450, 510}, WS_POPUP | WS_VISIBLE);
        m_planner = std::make_unique<COwnStepsPlanner>();
        m_planner->m_bStillDay = bStillDay;
        m_planner->m_bLibraryViews = bLibraryViews;
        m_planner->m_bScaledWeek = bScaledWeek;
        m_planner->m_bOwnCursorDay = bOwnCursorDay;
        m_planner->m_bOwnBaseOpsWeek = bOwnBaseOpsWeek;
        m_planner->m_bFixedEdgesDay = bFixedEdgesDay;
        m_planner->SetRowHeight(16);
        ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 460), CWnd::FromHandle(m_host->Get()),
                                      100));
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        m_planner->SetTimeDelta(1, FALSE);  // 30-minute rows
    }
    CDARAAppointment* Add(const COleDateTime& start, const COleDateTime& finish)
    {
        auto* app = new CDARAAppointment;
        app->SetInterval(start, finish);
        app->SetBackgroundColor(kBack);
        EXPECT_TRUE(m_planner->AddAppointment(app));
        return app;
    }
    // Adds 10:00 to 11:00 on the Monday, scrolls to 9:00 and puts the mouse on
    // the appointment's bottom edge.
    void PutTheMouseOnTheBottomEdgeOfAnAppointment()
    {
        CDARAPlannerView* day = m_planner->GetCurrentView();
        CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
        day->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
        const CRect bar = app->GetRectDraw(D(2023, 5, 8));
        ASSERT_FALSE(bar.IsRectEmpty());
        CPoint edge(-1, -1);
        for (int y = bar.bottom + 2; y >= bar.top && edge.y < 0; --y)
            if (day->HitTest(CPoint(bar.CenterPoint().x, y)) == CDARAPlannerView::HT_EdgeBottom)
                edge = CPoint(bar.CenterPoint().x, y);
        ASSERT_GE(edge.y, 0);
        PutTheMouseAt(edge);
    }
    // Puts the mouse on a point of the planner's client area.
    void PutTheMouseAt(CPoint client) const
    {
        CPoint screen = client;
        m_planner->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        CPoint now;
        ::GetCursorPos(&now);
        ASSERT_EQ(screen, now);
    }
    template <class View>
    View* Current() const
    {
        return dynamic_cast<View*>(m_planner->GetCurrentView());
    }
    void Send(UINT message, WPARAM wParam, CPoint point) const
    {
        ::SendMessageW(m_planner->GetSafeHwnd(), message, wParam, MAKELPARAM(point.x, point.y));
    }
    void Shoot(uitest::DibCanvas& canvas) const
    {
        m_planner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(::PrintWindow(m_planner->GetSafeHwnd(), canvas.Dc(), PW_CLIENTONLY));
    }
    int DayIndex(const COleDateTime& day) const
    {
        return static_cast<int>((day - DARADayOf(m_planner->GetCurrentView()->GetDateStart())).GetDays());
    }

    std::unique_ptr<uitest::ScopedWindow> m_host;
    std::unique_ptr<COwnStepsPlanner> m_planner;
};

}  // namespace

TEST_F(PlannerViewBase, TheCellViewsPaintTheirAppointmentsThroughTheViewsStep)
{
    Make();
    CDARAAppointment* app = Add(D(2023, 5, 10, 10), D(2023, 5, 10, 11));
    const struct {
        CDARAPlannerManagerCtrl::ViewType type;
        const wchar_t* shot;
    } cases[] = {{CDARAPlannerManagerCtrl::VIEW_WEEK, L"planner_own_appointments_week"},
                 {CDARAPlannerManagerCtrl::VIEW_MONTH, L"planner_own_appointments_month"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(m_planner->SetType(c.type, TRUE));
        uitest::DibCanvas canvas(400, 460);
        Shoot(canvas);
        canvas.SavePng(c.shot);
        const CRect bar = app->GetRectDraw(D(2023, 5, 10));
        ASSERT_FALSE(bar.IsRectEmpty());
        const CPoint at = bar.CenterPoint();
        // The view's own bar, not the library's in the appointment's colour.
        EXPECT_EQ(kOwnBar, canvas.Pixel(at.x, at.y)) << uitest::DescribeColor(canvas.Pixel(at.x, at.y));
        const int draws = c.type == CDARAPlannerManagerCtrl::VIEW_WEEK
                              ? Current<COwnStepsView<CDARAPlannerViewWeek>>()->m_nDraws
                              : Current<COwnStepsView<CDARAPlannerViewMonth>>()->m_nDraws;
        EXPECT_GT(draws, 0);
    }
}

TEST_F(PlannerViewBase, TheBaseStepDrawsBarsAndAnswersTheBitsOfAHiddenDay)
{
    Make();
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    auto* own = Current<COwnStepsView<CDARAPlannerViewMonth>>();
    ASSERT_NE(nullptr, own);
    own->SetDrawTimeFinish(FALSE);  // the start's time only, at the bar's left
    for (int i = 0; i < 9; ++i)
        Add(D(2023, 5, 10, 8 + i), D(2023, 5, 10, 8 + i, 30));
    Add(D(2023, 5, 17, 10), D(2023, 5, 17, 11));
    m_planner->AdjustLayout(FALSE);
    const int crowded = DayIndex(D(2023, 5, 10)), calm = DayIndex(D(2023, 5, 17));
    const CRect crowdedCell = own->GetViewRects()[crowded], calmCell = own->GetViewRects()[calm];

    uitest::DibCanvas canvas(400, 460);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // The base step, reached through the view's base class.
    const DWORD crowdedBits = own->CDARAPlannerView::OnDrawAppointments(dc, crowdedCell, D(2023, 5, 10));
    const DWORD calmBits = own->CDARAPlannerView::OnDrawAppointments(dc, calmCell, D(2023, 5, 17));
    canvas.SavePng(L"planner_base_appointments");
    EXPECT_EQ(2u, crowdedBits) << "lines run down the cell: the hidden ones are below";
    EXPECT_EQ(0u, calmBits);
    // The calm day's bar is drawn by the base, in the appointment's colour.
    const CDARAAppointment* calmApp = nullptr;
    for (INT_PTR i = 0; i < m_planner->GetQueryedAppointments().GetSize(); ++i)
        if (DARADayOf(m_planner->GetQueryedAppointments()[i]->GetStart()) == D(2023, 5, 17))
            calmApp = m_planner->GetQueryedAppointments()[i];
    ASSERT_NE(nullptr, calmApp);
    const CRect bar = calmApp->GetRectDraw(D(2023, 5, 17));
    // Filled in its colour where its time text leaves room.
    EXPECT_GT(canvas.CountColor(bar, kBack) * 3, bar.Width() * bar.Height());
}

TEST_F(PlannerViewBase, ADayWithHiddenAppointmentsAsksForItsIcons)
{
    Make();
    // The month view: the crowded day only, once, with the more-below bit.
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE);
    auto* month = Current<COwnStepsView<CDARAPlannerViewMonth>>();
    ASSERT_NE(nullptr, month);
    for (int i = 0; i < 9; ++i)
        Add(D(2023, 5, 10, 8 + i), D(2023, 5, 10, 8 + i, 30));
    Add(D(2023, 5, 17, 10), D(2023, 5, 17, 11));
    month->m_icons.clear();
    m_planner->AdjustLayout(FALSE);
    ASSERT_EQ(1u, month->m_icons.size());
    EXPECT_EQ(2, month->m_icons[0].first);
    EXPECT_EQ(month->GetViewRects()[DayIndex(D(2023, 5, 10))], month->m_icons[0].second);
    ASSERT_EQ(1, month->GetDownRects().GetSize());
    CRect inCell;
    EXPECT_TRUE(inCell.IntersectRect(&month->GetDownRects()[0], &month->m_icons[0].second));

    // The day view: rows from nine o'clock hide one before and one after.
    m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE);
    auto* day = Current<COwnStepsView<CDARAPlannerViewDay>>();
    ASSERT_NE(nullptr, day);
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    Add(D(2023, 5, 8, 1), D(2023, 5, 8, 2));
    Add(D(2023, 5, 8, 23), D(2023, 5, 8, 23, 30));
    Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    day->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    day->m_icons.clear();
    m_planner->AdjustLayout(FALSE);
    ASSERT_EQ(1u, day->m_icons.size());
    EXPECT_EQ(3, day->m_icons[0].first) << "one above and one below";
    EXPECT_EQ(day->GetViewRects()[0], day->m_icons[0].second);
    EXPECT_EQ(1, day->GetUpRects().GetSize());
    EXPECT_EQ(1, day->GetDownRects().GetSize());
}

TEST_F(PlannerViewBase, ActivationQueriesTheDaysTheViewShowsNow)
{
    Make();
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    auto* month = Current<COwnStepsView<CDARAPlannerViewMonth>>();
    ASSERT_NE(nullptr, month);
    EXPECT_GE(month->m_nActivations, 1) << "attaching activates";
    // An appointment of the week after the last one shown.
    const COleDateTime after = DARADayOf(month->GetDateEnd()) + COleDateTimeSpan(3.0);
    Add(after + COleDateTimeSpan(0, 10, 0, 0), after + COleDateTimeSpan(0, 11, 0, 0));
    EXPECT_EQ(0, m_planner->GetQueryedAppointments().GetSize());
    const int before = month->m_nActivations;
    m_planner->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(before + 1, month->m_nActivations);
    EXPECT_EQ(1, m_planner->GetQueryedAppointments().GetSize()) << "the week scrolled in is queried";
}

TEST_F(PlannerViewBase, OnlyAViewThatAsksForItScrollsWhileADragRestsAtItsEdge)
{
    for (BOOL still : {FALSE, TRUE}) {
        SCOPED_TRACE(still ? "view answering no drag scroll" : "library day view");
        Make(still);
        CDARAPlannerView* view = m_planner->GetCurrentView();
        view->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
        EXPECT_EQ(still ? static_cast<DROPEFFECT>(DROPEFFECT_NONE) : static_cast<DROPEFFECT>(DROPEFFECT_SCROLL),
                  m_planner->OnDragScroll(MK_LBUTTON, CPoint(100, 100)));
        const CRect rows = view->GetRect();
        const CPoint middle(rows.CenterPoint().x, rows.top + 4 * view->GetRowHeight());
        Send(WM_LBUTTONDOWN, MK_LBUTTON, middle);
        Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(middle.x, rows.bottom - 3));
        EXPECT_EQ(!still, m_planner->IsDragScrolling() != FALSE);
        Send(WM_LBUTTONUP, 0, CPoint(middle.x, rows.bottom - 3));
        EXPECT_FALSE(m_planner->IsDragScrolling());

        // The drop target's scroll: whether the view scrolls at all, then a
        // line down (the high byte) moving the rows by one.
        EXPECT_TRUE(m_planner->OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, FALSE));
        const int offset = view->GetScrollOffset();
        EXPECT_TRUE(m_planner->OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, TRUE));
        EXPECT_EQ(offset + 1, view->GetScrollOffset());
    }
    // The week and month views never scroll for a drag.
    for (auto type : {CDARAPlannerManagerCtrl::VIEW_WEEK, CDARAPlannerManagerCtrl::VIEW_MONTH}) {
        ASSERT_TRUE(m_planner->SetType(type, FALSE));
        const COleDateTime start = m_planner->GetCurrentView()->GetDateStart();
        EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), m_planner->OnDragScroll(MK_LBUTTON, CPoint(100, 100)));
        EXPECT_FALSE(m_planner->OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, FALSE));
        EXPECT_FALSE(m_planner->OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, TRUE));
        EXPECT_EQ(start, m_planner->GetCurrentView()->GetDateStart());
    }
}

TEST_F(PlannerViewBase, TheWindowsFontReachesTheViewAndStaysTheCallers)
{
    Make();
    LOGFONTW lf = {};
    lf.lfHeight = -19;
    lf.lfWeight = FW_NORMAL;
    wcscpy_s(lf.lfFaceName, L"Tahoma");
    const HFONT first = ::CreateFontIndirectW(&lf);
    lf.lfHeight = -23;
    const HFONT second = ::CreateFontIndirectW(&lf);
    ASSERT_TRUE(first && second);
    m_planner->SetDrawFlags(0x400, FALSE);  // bold captions

    m_planner->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(first), TRUE);
    CDARAPlannerView* view = m_planner->GetCurrentView();
    EXPECT_EQ(first, static_cast<HFONT>(view->GetFont(FALSE)->GetSafeHandle()));
    LOGFONTW bold = {}, vertical = {};
    ASSERT_TRUE(::GetObjectW(view->GetFont(TRUE)->GetSafeHandle(), sizeof(bold), &bold));
    EXPECT_EQ(FW_BOLD, bold.lfWeight);
    EXPECT_EQ(-19, bold.lfHeight);
    ASSERT_TRUE(::GetObjectW(view->GetVerticalFont()->GetSafeHandle(), sizeof(vertical), &vertical));
    EXPECT_EQ(900, vertical.lfEscapement);
    EXPECT_EQ(900, vertical.lfOrientation);
    EXPECT_EQ(FW_NORMAL, vertical.lfWeight);
    // Without bold captions the bold form is not handed out.
    m_planner->SetDrawFlags(0, FALSE);
    EXPECT_EQ(first, static_cast<HFONT>(view->GetFont(TRUE)->GetSafeHandle()));

    // A new font hands the previous one back, whole.
    EXPECT_EQ(first, view->SetFont(second));
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(first));
    // A view shown later takes the window's font too.
    m_planner->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(second), TRUE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    EXPECT_EQ(second, static_cast<HFONT>(m_planner->GetCurrentView()->GetFont(FALSE)->GetSafeHandle()));
    // The window and its views go; the fonts stay the caller's.
    m_planner.reset();
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(first));
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(second));
    ::DeleteObject(first);
    ::DeleteObject(second);
}

TEST_F(PlannerViewBase, AFontTheWindowGivesBackLeavesNoViewWithItOrItsForms)
{
    // The window is given a font, shows another view, then is told to use
    // the system font again (WM_SETFONT with none) and the caller deletes
    // its font. No view may go on with that font's handle, nor with the
    // bold and vertical forms made of it.
    Make();
    m_planner->SetDrawFlags(0x400, FALSE);  // bold captions
    LOGFONTW lf = {};
    lf.lfHeight = -31;
    lf.lfWeight = FW_NORMAL;
    wcscpy_s(lf.lfFaceName, L"Tahoma");
    const HFONT big = ::CreateFontIndirectW(&lf);
    ASSERT_NE(nullptr, big);
    CDARAPlannerView* day = m_planner->GetCurrentView();
    m_planner->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    ASSERT_EQ(big, static_cast<HFONT>(day->GetFont(FALSE)->GetSafeHandle()));
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    CDARAPlannerView* week = m_planner->GetCurrentView();
    ASSERT_NE(day, week);
    ASSERT_EQ(big, static_cast<HFONT>(week->GetFont(FALSE)->GetSafeHandle()));

    m_planner->SendMessage(WM_SETFONT, 0, TRUE);
    ::DeleteObject(big);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_DAY, FALSE));
    ASSERT_EQ(day, m_planner->GetCurrentView());
    for (CDARAPlannerView* view : {week, day}) {
        SCOPED_TRACE(view == day ? "the view shown before" : "the view shown when the font went");
        EXPECT_NE(big, static_cast<HFONT>(view->GetFont(FALSE)->GetSafeHandle()));
        LOGFONTW bold = {}, vertical = {};
        ASSERT_TRUE(::GetObjectW(view->GetFont(TRUE)->GetSafeHandle(), sizeof(bold), &bold));
        EXPECT_NE(-31, bold.lfHeight) << "the bold form of the font given back";
        ASSERT_TRUE(::GetObjectW(view->GetVerticalFont()->GetSafeHandle(), sizeof(vertical), &vertical));
        EXPECT_NE(-31, vertical.lfHeight) << "the vertical form of the font given back";
    }
}

TEST_F(PlannerViewBase, TheBaseBarFillsOnlyWhatHasAColourOrIsSelected)
{
    Make(FALSE, TRUE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    auto* month = Current<CDARAPlannerViewMonth>();
    ASSERT_NE(nullptr, month);
    month->SetDrawTimeFinish(FALSE);  // the start's time only, at the bar's left
    // June's days are shown in the other month's fill, unlike a window.
    CDARAAppointment* own = Add(D(2023, 6, 1, 10), D(2023, 6, 1, 11));
    CDARAAppointment* plain = Add(D(2023, 6, 1, 12), D(2023, 6, 1, 13));
    plain->SetBackgroundColor(CDARAAppointment::kNoColor);
    CDARAAppointment* picked = Add(D(2023, 6, 2, 12), D(2023, 6, 2, 13));
    picked->SetBackgroundColor(CDARAAppointment::kNoColor);
    m_planner->SelectAppointment(picked, TRUE, FALSE);
    m_planner->SetDrawFlags(0x04, FALSE);  // no selection fill

    // The library's month view draws its bars through the base's steps.
    uitest::DibCanvas canvas(400, 460);
    Shoot(canvas);
    canvas.SavePng(L"planner_base_bar_fills");

    auto bar = [](const CDARAAppointment* app) { return app->GetRectDraw(DARADayOf(app->GetStart())); };
    // Probed at the bars' right ends, away from the time text.
    const CRect ownBar = bar(own), plainBar = bar(plain), pickedBar = bar(picked);
    ASSERT_FALSE(ownBar.IsRectEmpty() || plainBar.IsRectEmpty() || pickedBar.IsRectEmpty());
    const COLORREF cell = canvas.Pixel(plainBar.right - 3, month->GetViewRects()[DayIndex(D(2023, 6, 1))].bottom - 3);
    ASSERT_NE(::GetSysColor(COLOR_WINDOW), cell);
    // Short bars stand 3 pixels in from the sides and 1 from top and bottom.
    EXPECT_EQ(kBack, canvas.Pixel(ownBar.right - 4, ownBar.top + 2));
    EXPECT_EQ(cell, canvas.Pixel(plainBar.right - 4, plainBar.top + 2)) << "no colour of its own: not filled";
    // Selected without a selection fill: a double frame around the cell's colour.
    EXPECT_EQ(cell, canvas.Pixel(pickedBar.right - 6, pickedBar.top + 3));
    const COLORREF frame = canvas.Pixel(pickedBar.right - 4, pickedBar.CenterPoint().y);
    EXPECT_NE(cell, frame);
    EXPECT_EQ(frame, canvas.Pixel(pickedBar.right - 5, pickedBar.CenterPoint().y));
    EXPECT_EQ(frame, canvas.Pixel(pickedBar.right - 6, pickedBar.top + 1));
    EXPECT_EQ(cell, canvas.Pixel(pickedBar.right - 2, pickedBar.CenterPoint().y)) << "the shrunk bar's margin";
}

namespace {

const COLORREF kField = RGB(250, 240, 10);
// How far the shadow reaches right of a bar.
const int kShadowOut = 5;

// The first and last x (at the row y) and y (at the column x) where the
// canvas is not the field any more, within the bar's piece.
struct Extent {
    int left, right, top, bottom;
};
Extent PaintedExtent(const uitest::DibCanvas& canvas, const CRect& piece, int x, int y)
{
    Extent e = {-1, -1, -1, -1};
    for (int i = piece.left; i < piece.right && e.left < 0; ++i)
        if (canvas.Pixel(i, y) != kField)
            e.left = i;
    for (int i = piece.right - 1; i >= piece.left && e.right < 0; --i)
        if (canvas.Pixel(i, y) != kField)
            e.right = i;
    for (int j = piece.top; j < piece.bottom && e.top < 0; ++j)
        if (canvas.Pixel(x, j) != kField)
            e.top = j;
    for (int j = piece.bottom - 1; j >= piece.top && e.bottom < 0; --j)
        if (canvas.Pixel(x, j) != kField)
            e.bottom = j;
    return e;
}

}  // namespace

TEST_F(PlannerViewBase, SquareBarsStandInFromTheirPieceByTheirKindAndEnds)
{
    Make(FALSE, TRUE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    CDARAPlannerView* week = m_planner->GetCurrentView();
    m_planner->SetDrawFlags(0, FALSE);  // square bars
    const CRect piece(40, 40, 200, 58);
    const int start = CDARAAppointmentDrawPart::EdgeStart, finish = CDARAAppointmentDrawPart::EdgeFinish;
    const struct {
        const char* what;
        BOOL bLong, bSelected;
        int edges;
        Extent expected;  // relative to the piece: left, right from its right, top, bottom from its bottom
    } cases[] = {
        {"short", FALSE, FALSE, start | finish, {3, 4, 1, 2}},
        {"long, both ends held", TRUE, FALSE, start | finish, {5, 6, 1, 2}},
        {"long, going on both ways", TRUE, FALSE, 0, {1, 2, 1, 2}},
        {"long, its start only", TRUE, FALSE, start, {5, 2, 1, 2}},
        {"long, its finish only", TRUE, FALSE, finish, {1, 6, 1, 2}},
        // The second pair of lines lies in the pixel the bar was shrunk by.
        {"long and selected", TRUE, TRUE, start | finish, {5, 6, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDARAAppointment app;
        if (c.bLong) {
            app.SetInterval(D(2023, 5, 10), D(2023, 5, 10));
            app.SetAllDay(TRUE);
        } else {
            app.SetInterval(D(2023, 5, 10, 10), D(2023, 5, 10, 11));
        }
        app.SetBackgroundColor(kBack);
        app.SetSelected(c.bSelected);
        CDARAAppointmentDrawPartEx part;
        part.m_Rect = piece;
        part.m_Edges = c.edges;
        uitest::DibCanvas canvas(300, 100, kField);
        week->DrawAppointment(CDC::FromHandle(canvas.Dc()), &app, &part);
        // Probed at the middle row and a column clear of any time text.
        const Extent got = PaintedExtent(canvas, CRect(30, 30, 210, 68), 150, 49);
        EXPECT_EQ(piece.left + c.expected.left, got.left);
        EXPECT_EQ(piece.right - c.expected.right, got.right);
        EXPECT_EQ(piece.top + c.expected.top, got.top);
        EXPECT_EQ(piece.bottom - c.expected.bottom, got.bottom);
    }
    // The rounded form is not shrunk: it fills its piece's full height.
    m_planner->SetDrawFlags(0x02, FALSE);
    CDARAAppointment app;
    app.SetInterval(D(2023, 5, 10, 10), D(2023, 5, 10, 11));
    app.SetBackgroundColor(kBack);
    CDARAAppointmentDrawPartEx part;
    part.m_Rect = piece;
    part.m_Edges = start | finish;
    uitest::DibCanvas canvas(300, 100, kField);
    week->DrawAppointment(CDC::FromHandle(canvas.Dc()), &app, &part);
    EXPECT_EQ(kBack, canvas.Pixel(150, piece.top));
    EXPECT_EQ(kBack, canvas.Pixel(150, piece.bottom - 1));
}

TEST_F(PlannerViewBase, ABarNarrowerThanItsMarginsPaintsNothingOutsideItsPiece)
{
    // A column squeezed narrow (a small window, many resources) leaves
    // pieces thinner than the margins a bar keeps: the bar shrinks to
    // nothing there instead of turning inside out over the next day.
    Make(FALSE, TRUE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    CDARAPlannerView* week = m_planner->GetCurrentView();
    const int start = CDARAAppointmentDrawPart::EdgeStart, finish = CDARAAppointmentDrawPart::EdgeFinish;
    for (DWORD flags : {0x00u, 0x02u, 0x04u})
        for (BOOL bLong : {FALSE, TRUE})
            for (BOOL bSelected : {FALSE, TRUE})
                for (int edges : {0, start, finish, start | finish})
                    for (const CSize size : {CSize(0, 18), CSize(2, 18), CSize(6, 18), CSize(9, 18), CSize(40, 1),
                                             CSize(40, 2)}) {
                        SCOPED_TRACE(::testing::Message() << "flags " << flags << (bLong ? " long" : " short")
                                                          << (bSelected ? " selected" : "") << " edges " << edges
                                                          << " size " << size.cx << "x" << size.cy);
                        m_planner->SetDrawFlags(flags, FALSE);
                        CDARAAppointment app;
                        if (bLong) {
                            app.SetInterval(D(2023, 5, 10), D(2023, 5, 10));
                            app.SetAllDay(TRUE);
                        } else {
                            app.SetInterval(D(2023, 5, 10, 10), D(2023, 5, 10, 11));
                        }
                        app.SetBackgroundColor(kBack);
                        app.SetSelected(bSelected);
                        CDARAAppointmentDrawPartEx part;
                        part.m_Rect = CRect(CPoint(60, 40), size);
                        part.m_Edges = edges;
                        uitest::DibCanvas canvas(200, 100, kField);
                        week->DrawAppointment(CDC::FromHandle(canvas.Dc()), &app, &part);
                        int outside = 0, inside = 0;
                        for (int y = 0; y < 100; ++y)
                            for (int x = 0; x < 200; ++x)
                                if (canvas.Pixel(x, y) != kField)
                                    ++(part.m_Rect.PtInRect(CPoint(x, y)) ? inside : outside);
                        EXPECT_EQ(0, outside);
                        // A bar that shows nothing leaves its text to the tooltip.
                        if (inside == 0) {
                            EXPECT_NE(0, part.m_DrawFlags & 1);
                        }
                    }
}

TEST_F(PlannerViewBase, OnlyAViewWithATimeScaleShadowsItsUnselectedBars)
{
    Make(FALSE, TRUE, TRUE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    auto* week = Current<CScaledWeekView>();
    ASSERT_NE(nullptr, week);
    m_planner->SetDrawFlags(0, FALSE);
    const CRect piece(40, 40, 200, 58);
    const struct {
        const char* what;
        BOOL bTimeScale, bSelected, bShadow;
    } cases[] = {
        {"time scale", TRUE, FALSE, TRUE},
        {"time scale, selected", TRUE, TRUE, FALSE},
        {"no time scale", FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        week->m_bTimeScale = c.bTimeScale;
        CDARAAppointment app;
        app.SetInterval(D(2023, 5, 10, 10), D(2023, 5, 10, 11));
        app.SetBackgroundColor(kBack);
        app.SetSelected(c.bSelected);
        CDARAAppointmentDrawPartEx part;
        part.m_Rect = piece;
        part.m_Edges = CDARAAppointmentDrawPart::EdgeStart | CDARAAppointmentDrawPart::EdgeFinish;
        uitest::DibCanvas canvas(300, 100, kField);
        week->DrawAppointment(CDC::FromHandle(canvas.Dc()), &app, &part);
        canvas.SavePng(c.bShadow ? L"planner_base_bar_shadow" : L"planner_base_bar_no_shadow");
        // The bar is 3 pixels in from the piece's right and 1 up from its
        // bottom: the shadow lies right of it and below it, 5 pixels deep.
        const CRect bar(piece.left + 3, piece.top + 1, piece.right - 3, piece.bottom - 1);
        const COLORREF right = canvas.Pixel(bar.right + 2, bar.CenterPoint().y + 2);
        const COLORREF below = canvas.Pixel(bar.CenterPoint().x, bar.bottom + 2);
        EXPECT_EQ(c.bShadow, right != kField) << uitest::DescribeColor(right);
        EXPECT_EQ(c.bShadow, below != kField) << uitest::DescribeColor(below);
        // Nothing left of or above the bar, either way.
        EXPECT_EQ(kField, canvas.Pixel(bar.left - 2, bar.CenterPoint().y));
        EXPECT_EQ(kField, canvas.Pixel(bar.CenterPoint().x, bar.top - 1));
        if (c.bShadow) {
            EXPECT_LT(GetRValue(right) + GetGValue(right), GetRValue(kField) + GetGValue(kField)) << "darker";
            EXPECT_EQ(kField, canvas.Pixel(bar.right + kShadowOut, bar.CenterPoint().y)) << "5 pixels deep";
        }
    }
}

TEST_F(PlannerViewBase, AViewsNewDateIsQueriedLaidOutAndSelected)
{
    Make(FALSE, TRUE);
    const struct {
        CDARAPlannerManagerCtrl::ViewType type;
        COleDateTime day;
    } cases[] = {
        {CDARAPlannerManagerCtrl::VIEW_DAY, D(2023, 6, 14)},
        {CDARAPlannerManagerCtrl::VIEW_WEEK, D(2023, 7, 12)},
        {CDARAPlannerManagerCtrl::VIEW_MONTH, D(2023, 9, 13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(m_planner->SetType(c.type, FALSE));
        CDARAPlannerView* view = m_planner->GetCurrentView();
        // An all-day appointment of the day, which no query has seen yet.
        auto* app = new CDARAAppointment;
        app->SetInterval(c.day, c.day);
        app->SetAllDay(TRUE);
        app->SetBackgroundColor(kBack);
        ASSERT_TRUE(m_planner->AddAppointment(app, FALSE));
        ASSERT_LT(view->GetDateEnd(), c.day);

        view->SetDate(c.day + COleDateTimeSpan(0, 15, 20, 0));
        EXPECT_EQ(c.day, view->GetDate());
        EXPECT_EQ(c.day, view->GetSelectionStart()) << "the day is the selection";
        EXPECT_EQ(c.day, DARADayOf(view->GetSelectionEnd()));
        const CDARAAppointmentArray& queried = m_planner->GetQueryedAppointments();
        bool found = false;
        for (INT_PTR i = 0; i < queried.GetSize(); ++i)
            found = found || queried[i] == app;
        EXPECT_TRUE(found) << "the days shown now are queried";
        EXPECT_FALSE(app->GetRectDraw(c.day).IsRectEmpty()) << "and laid out";
    }
}

TEST_F(PlannerViewBase, AViewShowsItsOwnPointerOverTheEdgesItResizes)
{
    for (BOOL own : {FALSE, TRUE}) {
        SCOPED_TRACE(own ? "the view's own pointer" : "the library's");
        Make(FALSE, FALSE, FALSE, own);
        ASSERT_NO_FATAL_FAILURE(PutTheMouseOnTheBottomEdgeOfAnAppointment());
        ::SetCursor(nullptr);
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(m_planner->GetSafeHwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::LoadCursorW(nullptr, own ? IDC_CROSS : IDC_SIZENS), ::GetCursor());
    }
}

// Over an edge the view may not resize the window answers the cursor message itself and
// the pointer shown before stays; over one it resizes, the sizing pointer.
TEST_F(PlannerViewBase, AnEdgeThatMayNotBeDraggedKeepsThePointer)
{
    for (BOOL fixed : {FALSE, TRUE}) {
        SCOPED_TRACE(fixed ? "edges fixed" : "edges dragged");
        Make(FALSE, FALSE, FALSE, FALSE, FALSE, fixed);
        ASSERT_NO_FATAL_FAILURE(PutTheMouseOnTheBottomEdgeOfAnAppointment());
        const HCURSOR before = ::LoadCursorW(nullptr, IDC_CROSS);
        ::SetCursor(before);
        const LRESULT answer =
            ::SendMessageW(m_planner->GetSafeHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(m_planner->GetSafeHwnd()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(TRUE, answer);
        EXPECT_EQ(fixed ? before : ::LoadCursorW(nullptr, IDC_SIZENS), ::GetCursor());
    }
}

// Only the day views take a range of days as given; a view of whole weeks keeps its own.
TEST_F(PlannerViewBase, OnlyTheDayViewsTakeTheRangeTheyAreGiven)
{
    Make(FALSE, TRUE);
    const COleDateTime from = D(2023, 6, 14), to = COleDateTime(2023, 6, 16, 23, 59, 59);
    for (auto type : {CDARAPlannerManagerCtrl::VIEW_WEEK, CDARAPlannerManagerCtrl::VIEW_DAY}) {
        SCOPED_TRACE(static_cast<int>(type));
        ASSERT_TRUE(m_planner->SetType(type, FALSE));
        CDARAPlannerView* view = m_planner->GetCurrentView();
        const COleDateTime start = view->GetDateStart(), end = view->GetDateEnd(), date = view->GetDate();
        ASSERT_LT(end, from);
        view->SetDateInterval(from, to);
        if (type == CDARAPlannerManagerCtrl::VIEW_DAY) {
            EXPECT_EQ(from, view->GetDateStart());
            EXPECT_EQ(to, view->GetDateEnd());
            EXPECT_EQ(from, view->GetDate());
        } else {
            EXPECT_EQ(start, view->GetDateStart());
            EXPECT_EQ(end, view->GetDateEnd());
            EXPECT_EQ(date, view->GetDate());
        }
    }
}

// A selection asked for beyond the days shown ends at their first or last instant.
TEST_F(PlannerViewBase, TheSelectionStaysWithinTheDaysShown)
{
    Make(FALSE, TRUE);
    for (auto type : {CDARAPlannerManagerCtrl::VIEW_WEEK, CDARAPlannerManagerCtrl::VIEW_MONTH}) {
        SCOPED_TRACE(static_cast<int>(type));
        ASSERT_TRUE(m_planner->SetType(type, FALSE));
        CDARAPlannerView* view = m_planner->GetCurrentView();
        const COleDateTime first = view->GetDateStart(), last = view->GetDateEnd();
        view->SetSelection(first - COleDateTimeSpan(3.0), last + COleDateTimeSpan(3.0), FALSE);
        EXPECT_EQ(first, view->GetSelectionStart());
        EXPECT_EQ(last, view->GetSelectionEnd());
        const COleDateTime inside = DARADayOf(first) + COleDateTimeSpan(1.0);
        view->SetSelection(inside, last + COleDateTimeSpan(10.0), FALSE);
        EXPECT_EQ(inside, view->GetSelectionStart());
        EXPECT_EQ(last, view->GetSelectionEnd());
    }
}

TEST_F(PlannerViewBase, ClockFacesOfNoSizeLeaveTheTimesAsText)
{
    Make(FALSE, TRUE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    auto* week = dynamic_cast<CDARAPlannerViewWeek*>(m_planner->GetCurrentView());
    ASSERT_NE(nullptr, week);
    week->SetDrawTimeAsIcons(TRUE);
    m_planner->SetDrawFlags(0, FALSE);
    const CRect piece(40, 40, 260, 58);
    auto draw = [&](uitest::DibCanvas& canvas) {
        CDARAAppointment app;
        app.SetInterval(D(2023, 5, 10, 10), D(2023, 5, 10, 11));
        CDARAAppointmentDrawPartEx part;
        part.m_Rect = piece;
        part.m_Edges = CDARAAppointmentDrawPart::EdgeStart | CDARAAppointmentDrawPart::EdgeFinish;
        week->DrawAppointment(CDC::FromHandle(canvas.Dc()), &app, &part);
    };
    delete m_planner->SetClockIcons(RUNTIME_CLASS(CSizelessClockIcons), FALSE);
    EXPECT_EQ(CSize(0, 0), week->GetClockIconSize());
    CSizelessClockIcons::s_nDrawn = 0;
    uitest::DibCanvas texts(300, 100, kField);
    draw(texts);
    EXPECT_EQ(0, CSizelessClockIcons::s_nDrawn) << "no face of no size";
    // The start and finish as text at the bar's left (it has no fill).
    const CRect times(piece.left + 3, piece.top, piece.left + 80, piece.bottom);
    const int ink = times.Width() * times.Height() - texts.CountColor(times, kField);
    EXPECT_GT(ink, 20);
}

TEST_F(PlannerViewBase, AStorageClassThatIsNoneGivesTheDefaultStorage)
{
    Make(FALSE, TRUE);
    CDARAAppointmentBaseStorage* first = m_planner->GetStorage();
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(m_planner->IsMultiResource());
    EXPECT_FALSE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE)) << "no resources to show";

    // No class, with the multi storage as the default: resources can be shown.
    m_planner->m_bDefaultMultiStorage = TRUE;
    CDARAAppointmentBaseStorage* handedBack = m_planner->SetStorage(nullptr, FALSE);
    EXPECT_EQ(first, handedBack) << "kept for the caller";
    delete handedBack;
    EXPECT_NE(nullptr, dynamic_cast<CDARAAppointmentMultiStorage*>(m_planner->GetStorage()));
    EXPECT_TRUE(m_planner->IsMultiResource());
    EXPECT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));

    // A class that is no storage, with the plain default: the multi view goes.
    m_planner->m_bDefaultMultiStorage = FALSE;
    EXPECT_EQ(nullptr, m_planner->SetStorage(RUNTIME_CLASS(CDARAAppointment), TRUE));
    CDARAAppointmentBaseStorage* plain = m_planner->GetStorage();
    EXPECT_EQ(RUNTIME_CLASS(CDARAAppointmentStorage), plain->GetRuntimeClass());
    EXPECT_FALSE(m_planner->IsMultiResource());
    EXPECT_EQ(CDARAPlannerManagerCtrl::VIEW_DAY, m_planner->GetType());

    // A storage class of its own is taken as it is.
    m_planner->SetStorage(RUNTIME_CLASS(CDARAAppointmentMultiStorage));
    EXPECT_EQ(RUNTIME_CLASS(CDARAAppointmentMultiStorage), m_planner->GetStorage()->GetRuntimeClass());
    EXPECT_TRUE(m_planner->IsMultiResource());
}

// The window reaches a view's own take on the base's operations: the background it
// paints, the appointment a click hits, the appointment brought into sight by Tab and the
// window's data when the view is shown.
TEST_F(PlannerViewBase, AViewOfItsOwnTakesOverTheBasesOperations)
{
    Make(FALSE, FALSE, FALSE, FALSE, TRUE);
    CDARAAppointment* free = Add(D(2023, 5, 9, 10), D(2023, 5, 9, 11));
    CDARAAppointment* pinned = Add(D(2023, 5, 11, 10), D(2023, 5, 11, 11));
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, TRUE));
    auto* week = Current<COwnBaseOpsWeekView>();
    ASSERT_NE(week, nullptr);
    EXPECT_GE(week->m_nUpdates, 1) << "attached to a window, the view takes its data";
    week->m_pPinned = pinned;

    // The background between the cells is the view's own.
    uitest::DibCanvas canvas(400, 460);
    Shoot(canvas);
    EXPECT_GT(week->m_nClientDraws, 0);
    const CRect monday = week->GetViewRects()[0];
    const COLORREF between = canvas.Pixel(monday.right, monday.CenterPoint().y);
    EXPECT_EQ(kOwnFace, between) << uitest::DescribeColor(between);

    // A click on the pinned appointment hits none; on the other it selects it.
    const CRect pinnedBar = pinned->GetRectDraw(D(2023, 5, 11));
    const CRect freeBar = free->GetRectDraw(D(2023, 5, 9));
    ASSERT_FALSE(pinnedBar.IsRectEmpty());
    ASSERT_FALSE(freeBar.IsRectEmpty());
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP})
        Send(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, pinnedBar.CenterPoint());
    EXPECT_FALSE(pinned->IsSelected());
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP})
        Send(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, freeBar.CenterPoint());
    EXPECT_TRUE(free->IsSelected());

    // Tab selects the appointment after it; the view is not asked to scroll.
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(pinned->IsSelected());
    EXPECT_TRUE(week->m_ensured.empty());
}

// The base's own areas for a view that keeps them: outside the view nothing, the up and
// down icons, else the client area.
TEST_F(PlannerViewBase, TheBasesAreasAreTheViewTheIconsAndTheClient)
{
    CBareView view;
    view.Place(CRect(0, 0, 100, 100), CRect(80, 0, 96, 16), CRect(80, 84, 96, 100));
    const struct {
        CPoint at;
        int area;
    } cases[] = {{CPoint(50, 50), CDARAPlannerView::HT_Client},   {CPoint(85, 5), CDARAPlannerView::HT_UpIcon},
                 {CPoint(85, 90), CDARAPlannerView::HT_DownIcon}, {CPoint(150, 50), CDARAPlannerView::HT_Nothing},
                 {CPoint(100, 50), CDARAPlannerView::HT_Nothing}};
    for (const auto& c : cases) {
        EXPECT_EQ(view.HitTestArea(c.at), c.area) << c.at.x << "," << c.at.y;
        EXPECT_EQ(view.HitTest(c.at), c.area) << "no appointment there";
    }
}

// The caption picture is the widest that fits the day's cell; under draw flag 0x800 a caption
// counts as ten sixths of its width, so a cell that holds the wide caption as it is takes the
// narrow one there.
TEST_F(PlannerViewBase, UnderDrawFlag800ACaptionTakesTenSixthsOfItsWidth)
{
    Make();
    CBareView view;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const int wide = dc.GetTextExtent(CString(L"WWWWWWWWWW")).cx;
    ASSERT_GT(wide, 30);
    view.ShowDay(m_planner.get(), D(2023, 5, 8), CRect(0, 0, wide + 6 + wide / 3, 20));
    for (DWORD flags : {0x0u, 0x800u}) {
        m_planner->SetDrawFlags(flags, FALSE);
        view.CheckCaptionFormat(&dc);
        EXPECT_EQ(view.GetCaptionFormat(), CString(flags ? L"'W'" : L"'WWWWWWWWWW'")) << flags;
    }
}

// Scrolling under a drag preview that rests on the window: the preview goes with the day or
// time now under the pointer, by rows in the day view and by whole weeks in the month view.
TEST_F(PlannerViewBase, APreviewFollowsTheDayUnderThePointerWhenTheViewScrolls)
{
    Make(FALSE, TRUE);
    const struct {
        CDARAPlannerManagerCtrl::ViewType type;
        double minutes;  // one line down moves the day under the pointer by this
    } cases[] = {{CDARAPlannerManagerCtrl::VIEW_DAY, 30.0}, {CDARAPlannerManagerCtrl::VIEW_MONTH, 7 * 24 * 60.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(m_planner->SetType(c.type, FALSE));
        CDARAPlannerView* view = m_planner->GetCurrentView();
        if (c.type == CDARAPlannerManagerCtrl::VIEW_DAY)
            view->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
        const CPoint point = view->GetRect().CenterPoint();
        ASSERT_NO_FATAL_FAILURE(PutTheMouseAt(point));

        // Planner data of one appointment, offered by another window's drag.
        CDARAAppointment dragged;
        dragged.SetInterval(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
        CDARAAppointmentArray offered;
        offered.Add(&dragged);
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        ASSERT_TRUE(CDARAPlannerManagerCtrl::SerializeAppointmentsToFile(&file, offered));
        COleDataSource source;
        source.CacheGlobalData(CDARAPlannerManagerCtrl::GetClipboardFormat(), file.Detach());
        COleDataObject data;
        data.Attach(static_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);

        ASSERT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_MOVE), view->OnDragOver(&data, 0, point));
        ASSERT_EQ(1, view->GetDragAppointments().GetSize());
        const COleDateTime before = view->GetDragAppointments()[0]->GetStart();
        const COleDateTime under = view->GetDateFromPoint(point);

        m_planner->SendMessage(WM_VSCROLL, SB_LINEDOWN);
        ASSERT_EQ(1, view->GetDragAppointments().GetSize());
        EXPECT_NEAR(c.minutes, (view->GetDragAppointments()[0]->GetStart() - before).GetTotalMinutes(), 0.01);
        EXPECT_NEAR(c.minutes, (view->GetDateFromPoint(point) - under).GetTotalMinutes(), 0.01);
        view->ClearDragAppointments();
    }
}

// The base step draws the appointments in query order: a selected one does not move over the
// ones after it.
TEST_F(PlannerViewBase, TheBaseStepDrawsInQueryOrderWhateverIsSelected)
{
    Make();
    const COLORREF kOther = RGB(40, 90, 200);
    CDARAAppointment* first = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    CDARAAppointment* second = Add(D(2023, 5, 8, 10, 30), D(2023, 5, 8, 11, 30));
    second->SetBackgroundColor(kOther);
    const CDARAAppointmentArray& queried = m_planner->GetQueryedAppointments();
    ASSERT_EQ(2, queried.GetSize());
    ASSERT_EQ(first, queried[0]);
    CBareView view;
    view.ShowDay(m_planner.get(), D(2023, 5, 8), CRect(0, 0, 300, 120));
    const CRect overlap(90, 30, 150, 60);
    const struct {
        CDARAAppointment* app;
        CRect rect;
    } bars[] = {{first, CRect(10, 10, 150, 60)}, {second, CRect(90, 30, 230, 90)}};
    for (const auto& b : bars) {
        b.app->ResetDraw();
        b.app->SetRectDraw(b.rect);
        b.app->SetVisibleDraw(TRUE);
    }
    m_planner->SelectAppointment(first, TRUE, FALSE);
    uitest::DibCanvas canvas(300, 120);
    view.OnDrawAppointments(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 0, 0), COleDateTime());
    canvas.SavePng(L"planner_base_query_order");
    EXPECT_GT(canvas.CountColor(overlap, kOther) * 2, overlap.Width() * overlap.Height())
        << "the later one lies on top";
}

// A new day among the days a week or month view shows moves the selection there, on screen at once.
TEST_F(PlannerViewBase, ANewDayAmongTheDaysShownIsSelectedOnScreen)
{
    Make(FALSE, TRUE);
    for (auto type : {CDARAPlannerManagerCtrl::VIEW_WEEK, CDARAPlannerManagerCtrl::VIEW_MONTH}) {
        SCOPED_TRACE(static_cast<int>(type));
        ASSERT_TRUE(m_planner->SetType(type, FALSE));
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        m_planner->UpdateWindow();
        const int paints = m_planner->m_nPaints;
        m_planner->SetDate(D(2023, 5, 10), FALSE);
        EXPECT_EQ(D(2023, 5, 10), m_planner->GetCurrentView()->GetSelectionStart());
        EXPECT_GT(m_planner->m_nPaints, paints);
    }
}
