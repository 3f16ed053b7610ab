// The Gantt chart window, made in the test process: layout of rows and
// headers, links to hidden tasks, hit tests, zoom no-ops, painting by pixel
// probes, and destruction with tasks in the storage.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/planner/DARAGanttChart.h"
#include "GanttTestSupport.h"
#include "PlannerTestSupport.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The task area: the client area less the scroll bars and header rows.
CRect ChartArea(int top)
{
    return CRect(0, top, 640 - ::GetSystemMetrics(SM_CXVSCROLL), 240 - ::GetSystemMetrics(SM_CYHSCROLL));
}

class GanttChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_chart.Create(WS_POPUP, CRect(0, 0, 640, 240), nullptr, 0));
        m_chart.SetLeftMostTime(D(2024, 3, 3));  // a Sunday; 72 pixels a day
        m_storage = m_chart.GetStorage();
        ASSERT_NE(m_storage, nullptr);
    }
    void TearDown() override
    {
        if (m_chart.GetSafeHwnd())
            m_chart.DestroyWindow();
    }
    CDARAGanttItem* Add(const COleDateTime& s, const COleDateTime& f, double progress = 0.0)
    {
        return AddGanttTask(m_storage, s, f, progress);
    }
    // Lays out and paints into a canvas through WM_PRINTCLIENT.
    void Paint(uitest::DibCanvas& canvas)
    {
        m_chart.RefreshAll();
        m_chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    }

    CDARAGanttChart m_chart;
    CDARAGanttItemStorageBase* m_storage = nullptr;
};

}  // namespace

TEST_F(GanttChart, RowsSkipHiddenTasksAndTheirLinks)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4, 8), D(2024, 3, 6));
    CDARAGanttItem* hidden = Add(D(2024, 3, 5), D(2024, 3, 7));
    CDARAGanttItem* b = Add(D(2024, 3, 6), D(2024, 3, 8));
    CDARAGanttItem* m = Add(D(2024, 3, 8, 12), D(2024, 3, 8, 12));
    hidden->m_bVisible = FALSE;
    m_storage->AddLink(a, b);
    CDARAGanttLink* toHidden = m_storage->AddLink(a, hidden);
    toHidden->points.AddTail(CPoint(1, 1));
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);

    EXPECT_EQ(m_chart.GetChartRect(), ChartArea(42));  // two header rows of 21
    ASSERT_EQ(m_chart.GetRowCount(), 3);
    EXPECT_EQ(m_chart.GetItemBarRect(a), CRect(96, 47, 216, 59));
    EXPECT_EQ(m_chart.GetItemBarRect(b), CRect(216, 70, 360, 82));
    EXPECT_EQ(m_chart.GetItemBarRect(m), CRect(389, 93, 402, 106));
    EXPECT_TRUE(m_chart.GetItemBarRect(hidden).IsRectEmpty());
    EXPECT_EQ(m_chart.GetTotalRowsHeight(), 69);
    EXPECT_EQ(toHidden->points.GetCount(), 0);
    EXPECT_EQ(m_storage->FindLink(a, b)->points.GetCount(), 3);

    EXPECT_EQ(m_chart.HitTestItem(100, 50), a);
    EXPECT_EQ(m_chart.HitTestItem(395, 99), m);
    EXPECT_EQ(m_chart.HitTestItem(100, 70), nullptr);

    // A task taken out of the storage keeps its links, which are routed
    // again only once it is back.
    ASSERT_GE(m_storage->DetachItem(b), 0);
    Paint(canvas);
    EXPECT_EQ(m_storage->FindLink(a, b)->points.GetCount(), 0);
    m_storage->InsertItem(1, b);
    Paint(canvas);
    EXPECT_EQ(m_storage->FindLink(a, b)->points.GetCount(), 3);  // right below a, a direct route
}

TEST_F(GanttChart, HeaderCellsAndHiddenRows)
{
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    CDARAGanttHeaderCellInfo cell;
    ASSERT_TRUE(m_chart.HitTestHeader(150, 30, cell));  // lower row: days
    EXPECT_EQ(cell.dtStart, D(2024, 3, 5));
    EXPECT_EQ(cell.rectCell, CRect(144, 21, 216, 42));
    EXPECT_EQ(cell.rectColumn, CRect(144, 42, 216, ChartArea(42).bottom));
    EXPECT_FALSE(m_chart.HitTestHeader(150, 100, cell));

    m_chart.SetHeaderRowVisible(0, FALSE);
    m_chart.SetHeaderRowVisible(7, FALSE);  // no such row
    Paint(canvas);
    EXPECT_EQ(m_chart.GetChartRect(), ChartArea(21));
    EXPECT_FALSE(m_chart.IsHeaderRowVisible(0));
    EXPECT_TRUE(m_chart.IsHeaderRowVisible(1));
    EXPECT_FALSE(m_chart.IsHeaderRowVisible(7));
}

TEST_F(GanttChart, HeaderHeightsAtLeastTheText)
{
    const int text = CDARAGanttChart::GetTextHeight(nullptr);
    m_chart.SetHeaderHeights(2, 40);
    int upper = 0, lower = 0;
    m_chart.GetHeaderHeights(&upper, &lower);
    EXPECT_EQ(upper, text);
    EXPECT_EQ(lower, 40);
    EXPECT_EQ(m_chart.GetChartRect().top, text + 40);  // laid out at once
    m_chart.SendMessage(WM_SETTINGCHANGE, 0, 0);
    m_chart.GetHeaderHeights(&upper, &lower);
    EXPECT_EQ(lower, text);
    m_chart.GetHeaderHeights(nullptr, nullptr);
}

TEST_F(GanttChart, ZoomNoOpsAndSteps)
{
    const COleDateTimeSpan delta = m_chart.GetTimeDelta();
    EXPECT_EQ(delta, COleDateTimeSpan(0, 0, 20, 0));
    m_chart.SetTimeDelta(delta, TRUE);
    m_chart.SetTimeDelta(COleDateTimeSpan(0.5 / 86400), TRUE);
    EXPECT_EQ(m_chart.GetTimeDelta(), delta);
    EXPECT_EQ(m_chart.GetLeftMostTime(), D(2024, 3, 3));
    m_chart.SetTimeDelta(COleDateTimeSpan(0, 12, 0, 0), FALSE);
    EXPECT_EQ(m_chart.GetGridSpan(TRUE), COleDateTimeSpan(365, 0, 0, 0));
    EXPECT_EQ(m_chart.GetGridSpan(FALSE), COleDateTimeSpan(28, 0, 0, 0));
}

TEST_F(GanttChart, PaintsBarsByProgress)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4, 8), D(2024, 3, 6), 0.6);
    a->m_clrPrimary = RGB(0, 0, 200);
    a->m_clrComplete = RGB(0, 160, 0);
    CDARAGanttItem* b = Add(D(2024, 3, 6), D(2024, 3, 8));
    b->m_clrPrimary = RGB(0, 0, 200);
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    // Bar a: 96 .. 216, inner width 118, 70 pixels done.
    EXPECT_EQ(canvas.Pixel(120, 53), RGB(0, 160, 0));
    EXPECT_EQ(canvas.Pixel(190, 53), RGB(0, 0, 200));
    EXPECT_EQ(canvas.Pixel(300, 76), RGB(0, 0, 200));
    // Nothing drawn in the rows' gaps or below them.
    EXPECT_NE(canvas.Pixel(300, 53), RGB(0, 0, 200));
    EXPECT_NE(canvas.Pixel(300, 150), RGB(0, 0, 200));
}

// A link is painted in its colour along its route, also when only a part
// of it lies in the area being painted.
TEST_F(GanttChart, LinksPaintedAlongTheirRoute)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 5));  // bar 72 .. 144, y 47 .. 59
    CDARAGanttItem* b = Add(D(2024, 3, 6), D(2024, 3, 7));  // bar 216 .. 288, y 70 .. 82
    ASSERT_NE(m_storage->AddLink(a, b), nullptr);
    m_chart.SetCustomColor(8, RGB(200, 0, 0));
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    // Right from a's finish at y 53, then down to b's top at x 221.
    EXPECT_EQ(canvas.Pixel(180, 53), RGB(200, 0, 0));
    EXPECT_EQ(canvas.Pixel(221, 62), RGB(200, 0, 0));
    EXPECT_NE(canvas.Pixel(180, 62), RGB(200, 0, 0));

    // Only the end of the arrow in the painted area.
    uitest::DibCanvas part(640, 240);
    ::IntersectClipRect(part.Dc(), 200, 60, 240, 75);
    Paint(part);
    EXPECT_EQ(part.Pixel(221, 62), RGB(200, 0, 0));
}

TEST_F(GanttChart, StorageChangesRelayTheRows)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 5));
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    ASSERT_EQ(m_chart.GetItemBarRect(a).left, 72);
    a->SetInterval(D(2024, 3, 5), D(2024, 3, 6));  // notifies the chart
    m_chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    EXPECT_EQ(m_chart.GetItemBarRect(a).left, 144);
    m_storage->RemoveAll();
    m_chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    EXPECT_EQ(m_chart.GetRowCount(), 0);
    EXPECT_EQ(m_chart.GetTotalRowsHeight(), 0);
}

TEST_F(GanttChart, DestroyedWithTasksAndLinks)
{
    CDARAGanttItem* a = Add(D(2024, 3, 4), D(2024, 3, 5));
    CDARAGanttItem* b = Add(D(2024, 3, 5), D(2024, 3, 6));
    m_storage->AddLink(a, b);
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    EXPECT_TRUE(m_chart.DestroyWindow());
    EXPECT_EQ(m_chart.GetStorage(), nullptr);
    EXPECT_EQ(m_chart.GetRowCount(), 0);
}

TEST_F(GanttChart, VerticalScrollingShiftsTheRows)
{
    uitest::DibCanvas canvas(640, 240);
    // No rows: the bar is disabled and scrolling changes nothing.
    Paint(canvas);
    EXPECT_FALSE(::IsWindowEnabled(m_chart.GetScrollBar(TRUE).GetSafeHwnd()));
    m_chart.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    m_chart.SetVerticalScrollPosition(50);  // nothing to map it onto
    Paint(canvas);
    EXPECT_EQ(m_chart.GetVerticalScrollPosition(), 0);

    CDARAGanttItem* first = nullptr;
    for (int i = 0; i < 20; ++i) {
        CDARAGanttItem* item = Add(D(2024, 3, 4), D(2024, 3, 5));
        first = first ? first : item;
    }
    Paint(canvas);
    ASSERT_TRUE(::IsWindowEnabled(m_chart.GetScrollBar(TRUE).GetSafeHwnd()));
    const CRect before = m_chart.GetItemBarRect(first);
    const struct { UINT code; int pos; } steps[] = {
        {SB_LINEDOWN, 20}, {SB_PAGEDOWN, 140}, {SB_LINEUP, 120}, {SB_TOP, 0}, {SB_LINEUP, 0},
    };
    for (const auto& step : steps) {
        m_chart.SendMessage(WM_VSCROLL, step.code, 0);
        m_chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        EXPECT_EQ(m_chart.GetVerticalScrollPosition(), step.pos) << step.code;
        EXPECT_EQ(m_chart.GetItemBarRect(first).top, before.top - step.pos) << step.code;
    }
    // The bottom stops where the last row meets the bottom of the area.
    m_chart.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(m_chart.GetVerticalScrollPosition(), 20 * 23 - m_chart.GetChartRect().Height());
    m_chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    EXPECT_EQ(m_chart.GetItemRowRect(m_storage->GetItem(19)).bottom, m_chart.GetChartRect().bottom);
}

namespace {

std::vector<UINT> g_forwarded;
std::vector<int> g_actions;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == VUZU_NM_GANTT_STORAGECHANGED || msg == VUZU_NM_GANTT_LINKADDED || msg == VUZU_NM_GANTT_LINKREMOVED) {
        g_forwarded.push_back(msg);
        if (msg == VUZU_NM_GANTT_STORAGECHANGED)
            g_actions.push_back(reinterpret_cast<const CDARAGanttStorageUpdateInfo*>(lp)->nAction);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

TEST(GanttChartNotifications, ForwardedToTheParentAndWidenTheDataRange)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GanttChartTestParent";
    ::RegisterClassW(&wc);
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 640, 240, nullptr, nullptr, wc.hInstance,
                                  nullptr);
    ASSERT_TRUE(hwnd);
    CWnd parent;
    parent.Attach(hwnd);
    {
        CDARAGanttChart chart;
        ASSERT_TRUE(chart.Create(WS_CHILD, CRect(0, 0, 640, 240), &parent, 1));
        chart.SetLeftMostTime(D(2024, 3, 3));
        CDARAGanttItemStorageBase* storage = chart.GetStorage();
        auto* a = new CDARAGanttItem;
        auto* b = new CDARAGanttItem;
        for (CDARAGanttItem* item : {a, b}) {
            item->m_pStorage = storage;
            storage->AddItem(item);
        }
        g_forwarded.clear();
        g_actions.clear();
        a->SetInterval(D(2030, 1, 1), D(2030, 1, 2));
        COleDateTime min, max;
        chart.GetHorzScrollRange(min, max);
        EXPECT_GE(max, D(2030, 1, 2));
        storage->AddLink(a, b);
        storage->RemoveLink(a, b);
        storage->RemoveItems(1, 1);
        const std::vector<UINT> expected = {VUZU_NM_GANTT_STORAGECHANGED, VUZU_NM_GANTT_LINKADDED,
                                            VUZU_NM_GANTT_LINKREMOVED, VUZU_NM_GANTT_STORAGECHANGED,
                                            VUZU_NM_GANTT_STORAGECHANGED};
        EXPECT_EQ(g_forwarded, expected);
        EXPECT_EQ(g_actions, (std::vector<int>{4, 2, 3}));
        chart.DestroyWindow();
    }
    parent.Detach();
    ::DestroyWindow(hwnd);
}

TEST_F(GanttChart, OneScrollBarStyleForBothBars)
{
    for (int i = 0; i < 20; ++i)
        Add(D(2024, 3, 4), D(2024, 3, 5));
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    m_chart.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    const int pos = m_chart.GetVerticalScrollPosition();
    ASSERT_GT(pos, 0);
    const HWND vert = m_chart.GetScrollBar(TRUE).GetSafeHwnd();
    const int barPos = ::GetScrollPos(vert, SB_CTL);

    for (int style : {CDARAScrollBar::StyleStandard, CDARAScrollBar::StyleOwnerDraw,
                      CDARAScrollBar::StyleVisualManagerAlternate}) {
        EXPECT_TRUE(m_chart.SetScrollBarsStyle(style)) << style;
        EXPECT_EQ(style, m_chart.GetScrollBar(TRUE).GetVisualStyle()) << style;
        EXPECT_EQ(style, m_chart.GetScrollBar(FALSE).GetVisualStyle()) << style;
        // Placed again without losing where the rows were.
        EXPECT_EQ(pos, m_chart.GetVerticalScrollPosition()) << style;
        EXPECT_EQ(barPos, ::GetScrollPos(vert, SB_CTL)) << style;
        EXPECT_TRUE(::IsWindowEnabled(vert)) << style;
    }
    // A style there is not changes nothing.
    for (int wrong : {-1, 4})
        EXPECT_FALSE(m_chart.SetScrollBarsStyle(wrong)) << wrong;
    EXPECT_EQ(CDARAScrollBar::StyleVisualManagerAlternate, m_chart.GetScrollBar(TRUE).GetVisualStyle());
    EXPECT_EQ(CDARAScrollBar::StyleVisualManagerAlternate, m_chart.GetScrollBar(FALSE).GetVisualStyle());
}

// A chart of its own answers the horizontal range, and the scroll bar
// follows it: ten days before and after the left-most time put the thumb
// in the middle.
class COwnRangeChart : public CDARAGanttChart {
public:
    void GetHorzScrollRange(COleDateTime& min, COleDateTime& max) const override
    {
        min = GetLeftMostTime() - COleDateTimeSpan(10.0);
        max = GetLeftMostTime() + COleDateTimeSpan(10.0);
    }
};

TEST(GanttChartSteps, TheHorizontalRangeIsAStepOfItsOwn)
{
    COwnRangeChart chart;
    ASSERT_TRUE(chart.Create(WS_POPUP, CRect(0, 0, 640, 240), nullptr, 0));
    chart.UpdateScrollBars(TRUE);
    EXPECT_EQ(8192, chart.GetScrollBar(FALSE).GetScrollPos());
    chart.DestroyWindow();
}

TEST(GanttChartStatics, TimeUnitsPeriodsAndWholeDays)
{
    using C = CDARAGanttChart;
    const struct {
        COleDateTimeSpan span;
        int unit;
    } units[] = {
        {COleDateTimeSpan(365, 0, 0, 0), DARA_GANTT_UNIT_YEAR},   {COleDateTimeSpan(90, 0, 0, 0), DARA_GANTT_UNIT_QUARTER},
        {COleDateTimeSpan(31, 0, 0, 0), DARA_GANTT_UNIT_MONTH},   {COleDateTimeSpan(7, 0, 0, 0), DARA_GANTT_UNIT_WEEK},
        {COleDateTimeSpan(1, 0, 0, 0), DARA_GANTT_UNIT_DAY},      {COleDateTimeSpan(0, 12, 0, 0), DARA_GANTT_UNIT_TWELVE_HOURS},
        {COleDateTimeSpan(0, 3, 0, 0), DARA_GANTT_UNIT_HOUR},     {COleDateTimeSpan(0, 0, 15, 0), DARA_GANTT_UNIT_FIFTEEN_MINUTES},
        {COleDateTimeSpan(0, 0, 7, 0), DARA_GANTT_UNIT_MINUTE},   {COleDateTimeSpan(0, 0, 0, 30), DARA_GANTT_UNIT_THIRTY_SECONDS},
        {COleDateTimeSpan(0, 0, 0, 10), DARA_GANTT_UNIT_SECOND},
    };
    for (const auto& u : units)
        EXPECT_EQ(u.unit, C::GetTimeUnit(u.span)) << u.span.GetTotalSeconds();

    const struct {
        COleDateTimeSpan span;
        COleDateTime start, end;
    } periods[] = {
        {COleDateTimeSpan(40, 0, 0, 0), D(2024, 1, 1), D(2025, 1, 1)},
        {COleDateTimeSpan(10, 0, 0, 0), D(2024, 3, 1), D(2024, 4, 1)},
        {COleDateTimeSpan(3, 0, 0, 0), D(2024, 3, 3), D(2024, 3, 10)},  // from Sunday
        {COleDateTimeSpan(1, 0, 0, 0), D(2024, 3, 6), D(2024, 3, 7)},
        {COleDateTimeSpan(0, 1, 0, 0), D(2024, 3, 6, 13), D(2024, 3, 6, 14)},
    };
    for (const auto& p : periods) {
        COleDateTime start, end;
        C::GetTimePeriod(D(2024, 3, 6, 13, 40), p.span, start, end);
        EXPECT_EQ(p.start, start) << p.span.GetTotalSeconds();
        EXPECT_EQ(p.end, end) << p.span.GetTotalSeconds();
    }

    EXPECT_TRUE(C::IsWholeDay(D(2024, 3, 6)));
    for (const COleDateTime& t : {D(2024, 3, 6, 0, 1), D(2024, 3, 6, 12), COleDateTime(2024, 3, 6, 0, 0, 1)})
        EXPECT_FALSE(C::IsWholeDay(t)) << t.m_dt;

    // "Long" and "Short" in any case are the locale's formats; other text a picture.
    SYSTEMTIME st{};
    ASSERT_TRUE(D(2024, 3, 6).GetAsSystemTime(st));
    wchar_t longDate[256] = {}, shortDate[256] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, longDate, 256);
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, shortDate, 256);
    EXPECT_EQ(CString(longDate), C::FormatDate(D(2024, 3, 6), L"long"));
    EXPECT_EQ(CString(shortDate), C::FormatDate(D(2024, 3, 6), L"SHORT"));
    EXPECT_EQ(CString(L"2024"), C::FormatDate(D(2024, 3, 6), L"yyyy"));
    EXPECT_NE(C::FormatDate(D(2024, 3, 6), L"Long"), C::FormatDate(D(2024, 3, 6), L"Short"));
}

TEST(GanttChartStatics, ColorSchemeFromOneBaseColour)
{
    const COLORREF untouched = RGB(1, 2, 3);
    for (COLORREF base : {RGB(0, 0, 128), RGB(240, 248, 255), RGB(128, 128, 128)}) {
        CDARAGanttColors colors;
        for (COLORREF& c : colors.clr)
            c = untouched;
        CDARAGanttChart::PrepareColorScheme(base, colors);
        for (int kept : {0, 4, 10, 11})
            EXPECT_EQ(untouched, colors.clr[kept]) << base << " " << kept;
        double h0, s0, l0, h1, s1, l1, h2, s2, l2;
        CDARADCPainter::RgbToHls(base, &h0, &s0, &l0);
        CDARADCPainter::RgbToHls(colors.clr[1], &h1, &s1, &l1);
        CDARADCPainter::RgbToHls(colors.clr[3], &h2, &s2, &l2);
        // Entry 1 at least 0.85 light (the base's when lighter), entry 3 half darker.
        EXPECT_NEAR(std::max(l0, 0.85), l1, 0.01) << base;
        EXPECT_NEAR(l1 - 0.5, l2, 0.01) << base;
        for (int derived : {2, 3, 5, 6, 7, 8, 9})
            EXPECT_NE(untouched, colors.clr[derived]) << base << " " << derived;
        // The links' entry 8 is the variant darkened towards black.
        const struct {
            int entry;
            COLORREF towards;
            double share;
        } mixes[] = {{8, RGB(0, 0, 0), 0.85},
                     {6, RGB(0xC0, 0xC0, 0xC0), 0.75},
                     {7, RGB(0x40, 0x40, 0x40), 0.75},
                     {9, RGB(0x20, 0x20, 0x20), 0.8}};
        for (const auto& mix : mixes)
            EXPECT_EQ(CDARADCPainter::InterpolateColor(colors.clr[1], mix.towards, mix.share), colors.clr[mix.entry])
                << base << " " << mix.entry;
    }
}

#include "officeui/foundation/DARAVisualManager.h"

// A look that records the header cells the chart hands it.
class HeaderCellLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(HeaderCellLook)
public:
    struct Call {
        CRect rect;
        bool withCell;
        CRect cellRect;
        const CDARAGanttHeaderRow* row;
    };
    void OnDrawGanttHeaderCell(int nArg, CDC* pDC, CRect* pRect, int nHot,
                               const CDARAGanttHeaderCellInfo* pCell = nullptr) override
    {
        s_calls.push_back({pRect ? *pRect : CRect(), pCell != nullptr, pCell ? pCell->rectCell : CRect(),
                           pCell ? pCell->pHeaderRow : nullptr});
        CDARAVisualManager::OnDrawGanttHeaderCell(nArg, pDC, pRect, nHot, pCell);
    }
    static std::vector<Call> s_calls;
};
IMPLEMENT_DYNCREATE(HeaderCellLook, CDARAVisualManager)
std::vector<HeaderCellLook::Call> HeaderCellLook::s_calls;

// Each header cell reaches the look with its cell and the header row it
// belongs to, so that the look can place the row's border line.
TEST_F(GanttChart, HeaderCellsReachTheLookWithTheirRow)
{
    const LookRestorer look(RUNTIME_CLASS(HeaderCellLook));
    HeaderCellLook::s_calls.clear();
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    ASSERT_FALSE(HeaderCellLook::s_calls.empty());
    int upper = 0, lower = 0;
    for (const HeaderCellLook::Call& call : HeaderCellLook::s_calls) {
        ASSERT_TRUE(call.withCell);
        EXPECT_EQ(call.rect, call.cellRect);
        if (call.row == &m_chart.GetHeaderRow(0))
            ++upper;
        else if (call.row == &m_chart.GetHeaderRow(1))
            ++lower;
        else
            ADD_FAILURE() << "a cell without one of the chart's header rows";
    }
    EXPECT_GT(upper, 0);
    EXPECT_GT(lower, upper) << "days are more than weeks";
}

TEST_F(GanttChart, DraggingTheHorizontalThumbKeepsTheRangeItBeganWith)
{
    // Tasks over two weeks; the chart shows some nine days of them.
    Add(D(2024, 3, 4), D(2024, 3, 8));
    Add(D(2024, 3, 11), D(2024, 3, 18));
    uitest::DibCanvas canvas(640, 240);
    Paint(canvas);
    const HWND bar = m_chart.GetScrollBar(FALSE).GetSafeHwnd();
    ASSERT_NE(nullptr, bar);
    SCROLLINFO start{sizeof(start), SIF_ALL};
    ::GetScrollInfo(bar, SB_CTL, &start);
    ASSERT_EQ(16384, start.nMax);
    // The thumb dragged right in steps: the chart moves by the same share
    // of the range at every step, however far its right edge gets.
    const COleDateTime before = m_chart.GetLeftMostTime();
    std::vector<double> days;
    for (int step = 1; step <= 4; ++step) {
        ::SetScrollPos(bar, SB_CTL, start.nPos + step * 2000, FALSE);
        m_chart.SendMessage(WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(bar));
        days.push_back((m_chart.GetLeftMostTime() - before).GetTotalDays());
    }
    for (size_t i = 1; i < days.size(); ++i)
        EXPECT_NEAR(days[0] * (i + 1), days[i], 1e-6) << i;
    EXPECT_GT(days.back(), 0.0);
    // The drag ends: the thumb and its page fit the range taken afresh.
    m_chart.SendMessage(WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(bar));
    Paint(canvas);
    SCROLLINFO end{sizeof(end), SIF_ALL};
    ::GetScrollInfo(bar, SB_CTL, &end);
    EXPECT_GT(end.nPage, 0u);
    EXPECT_LE(end.nPos + static_cast<int>(end.nPage), end.nMax + 1);
}

// The data range grows from where it stood (at first the time the chart was
// made) over each task; a line scroll goes past its ends, where the other
// scroll codes stop.
TEST_F(GanttChart, TheDataRangeWidensFromWhereItStoodAndALineGoesPastIt)
{
    m_chart.SetLeftMostTime(D(2200, 3, 3));
    Add(D(2200, 3, 3), D(2200, 3, 4))->SetInterval(D(2200, 3, 4), D(2200, 3, 6));  // its change widens the range
    COleDateTime min, max;
    m_chart.GetHorzScrollRange(min, max);
    EXPECT_LT(min, D(2100, 1, 1));
    EXPECT_GE(max, D(2200, 3, 6));

    const HWND bar = m_chart.GetScrollBar(FALSE).GetSafeHwnd();
    ASSERT_NE(nullptr, bar);
    m_chart.SetLeftMostTime(min);
    m_chart.SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(bar));
    const COleDateTime past = min - m_chart.GetGridSpan(FALSE);
    EXPECT_NEAR(past.m_dt, m_chart.GetLeftMostTime().m_dt, 1e-6);
    m_chart.SendMessage(WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(bar));
    EXPECT_NEAR(past.m_dt, m_chart.GetLeftMostTime().m_dt, 1e-6);  // already the range's start
    m_chart.SetLeftMostTime(max);
    m_chart.SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar));
    EXPECT_NEAR((max + m_chart.GetGridSpan(FALSE)).m_dt, m_chart.GetLeftMostTime().m_dt, 1e-6);
}
