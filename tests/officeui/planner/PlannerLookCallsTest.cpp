// The planner views ask the current look for their cells: which cells are
// today's and selected before each is filled, a selected whole day in the
// all-day area, and the separators of the month header; the day view for
// its hours off, time scale, current-time marker and all-day area.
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
        if (!bWorkTime)
            s_offHours.push_back(rect);
        s_filled.push_back({rect, s_today, s_selected});
        CDARAVisualManager::OnFillPlannerBackItem(pDC, pView, rect, bWorkTime);
    }
    void OnDrawPlannerDayCell(CDC*, CDARAPlannerView*, CRect rect, BOOL bIsToday, BOOL bFill) override
    {
        s_dayCells.push_back({rect, bIsToday, bFill});
    }
    void OnDrawPlannerTimeLine(CDC*, CDARAPlannerView*, CRect rect) override { s_lines.push_back(rect); }
    struct Caption {
        CString text;
        int align;
        LONG weight;  // of the DC's font
        BOOL highlight;
    };
    void OnDrawPlannerCaptionText(CDC* pDC, CDARAPlannerView* pView, CRect rect, const CString& strText,
                                  COLORREF clrText, int nAlign, BOOL bHighlight) override
    {
        LOGFONT lf = {};
        ::GetObjectW(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT), sizeof(lf), &lf);
        s_captions.push_back({strText, nAlign, lf.lfWeight, bHighlight});
        CDARAVisualManager::OnDrawPlannerCaptionText(pDC, pView, rect, strText, clrText, nAlign, bHighlight);
    }
    static std::vector<Caption> s_captions;
    // Grid lines: those that close an hour apart from the others.
    static constexpr COLORREF kLine = RGB(0, 160, 160), kHourLine = RGB(160, 0, 160);
    using CDARAVisualManager::GetPlannerSeparatorColor;
    COLORREF GetPlannerSeparatorColor(CDARAPlannerView*, BOOL bHour, DWORD) override
    {
        return bHour ? kHourLine : kLine;
    }
    // The day view's own parts in colours of their own.
    static constexpr COLORREF kScale = RGB(10, 20, 30), kScaleLine = RGB(0, 0, 250), kScaleText = RGB(250, 0, 0);
    static constexpr COLORREF kMarker = RGB(0, 200, 100), kAllDay = RGB(90, 0, 90);
    COLORREF OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView*, CRect rect, COLORREF* pClrLine) override
    {
        s_timeBars.push_back(rect);
        pDC->FillSolidRect(&rect, kScale);
        if (pClrLine)
            *pClrLine = kScaleLine;
        return kScaleText;
    }
    void OnDrawPlannerTimeMarker(CDC* pDC, CDARAPlannerView*, CRect rect) override
    {
        s_markers.push_back(rect);
        pDC->FillSolidRect(&rect, kMarker);
    }
    void OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView*, CRect rect) override
    {
        s_allDay.push_back(rect);
        pDC->FillSolidRect(&rect, kAllDay);
    }
    DWORD GetPlannerDrawFlags() const override { return 0x600; }
    // The header behind the captions, and the mode each caption is filled in.
    COLORREF OnFillPlannerHeader(CDC* pDC, CDARAPlannerView* pView, CRect rect, COLORREF* pClrLine) override
    {
        s_headers.push_back(rect);
        return CDARAVisualManager::OnFillPlannerHeader(pDC, pView, rect, pClrLine);
    }
    void SetPlannerMode(int nMode) override
    {
        s_mode = nMode;
        CDARAVisualManager::SetPlannerMode(nMode);
    }
    COLORREF OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday, BOOL bIsSelected,
                                  BOOL bNoBorder, BOOL bHorz) override
    {
        s_captionModes.push_back(s_mode);
        return CDARAVisualManager::OnFillPlannerCaption(pDC, pView, rect, bIsToday, bIsSelected, bNoBorder, bHorz);
    }
    // Whether each appointment drawn is drawn as selected.
    COLORREF GetPlannerAppointmentColors(CDARAPlannerView* pView, BOOL bSelected, BOOL bPlain, DWORD dwDrawFlags,
                                         COLORREF& clrBack1, COLORREF& clrBack2, COLORREF& clrFrame1,
                                         COLORREF& clrFrame2, COLORREF& clrText) override
    {
        s_appointmentsSelected.push_back(bSelected);
        return CDARAVisualManager::GetPlannerAppointmentColors(pView, bSelected, bPlain, dwDrawFlags, clrBack1,
                                                               clrBack2, clrFrame1, clrFrame2, clrText);
    }

    static void Clear()
    {
        s_filled.clear();
        s_dayCells.clear();
        s_lines.clear();
        s_offHours.clear();
        s_captions.clear();
        s_timeBars.clear();
        s_markers.clear();
        s_allDay.clear();
        s_headers.clear();
        s_captionModes.clear();
        s_appointmentsSelected.clear();
        s_today = s_selected = FALSE;
        s_mode = -1;
    }
    static std::vector<CRect> s_headers;
    static std::vector<int> s_captionModes;
    static std::vector<BOOL> s_appointmentsSelected;
    static int s_mode;
    static std::vector<Cell> s_filled, s_dayCells;
    static std::vector<CRect> s_lines, s_offHours, s_timeBars, s_markers, s_allDay;
    static BOOL s_today, s_selected;
};
IMPLEMENT_DYNCREATE(CRecordingLook, CDARAVisualManager)
std::vector<CRecordingLook::Cell> CRecordingLook::s_filled, CRecordingLook::s_dayCells;
std::vector<CRecordingLook::Caption> CRecordingLook::s_captions;
std::vector<CRect> CRecordingLook::s_lines, CRecordingLook::s_offHours, CRecordingLook::s_timeBars,
    CRecordingLook::s_markers, CRecordingLook::s_allDay;
BOOL CRecordingLook::s_today = FALSE, CRecordingLook::s_selected = FALSE;
std::vector<CRect> CRecordingLook::s_headers;
std::vector<int> CRecordingLook::s_captionModes;
std::vector<BOOL> CRecordingLook::s_appointmentsSelected;
int CRecordingLook::s_mode = -1;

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
        uitest::DibCanvas canvas(width, height);
        Paint(canvas);
    }
    void Paint(uitest::DibCanvas& canvas)
    {
        CRecordingLook::Clear();
        // The window's font, as its paint selects it (the DC's own is bold).
        ::SelectObject(canvas.Dc(), ::GetStockObject(DEFAULT_GUI_FONT));
        m_planner->GetCurrentView()->OnPaint(CDC::FromHandle(canvas.Dc()),
                                             CRect(0, 0, canvas.Width(), canvas.Height()));
    }
};


TEST_F(PlannerLookCalls, DayViewAsksTheLookForItsScaleMarkerAndAllDayArea)
{
    planner_test::StoppedClock clock(D(2023, 5, 8, 10, 30));
    for (int delta : {0, 1}) {  // hour rows, then half-hour rows
        SCOPED_TRACE(delta);
        Make(400, 460);
        m_planner->SetTimeDelta(delta, FALSE);
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        auto* view = static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView());
        view->OnVScroll(SB_THUMBPOSITION, 4);  // rows scrolled where they can be: the marker follows them
        uitest::DibCanvas canvas(400, 460);
        Paint(canvas);
        const CRect scale = view->GetTimeScaleRect();
        const CRect rows = view->GetViewRects()[0];
        ASSERT_FALSE(scale.IsRectEmpty());
        ASSERT_GT(view->GetAllDayHeight(), 0);

        // The whole time area as hours off first, then the scale and the all-day strip.
        ASSERT_FALSE(CRecordingLook::s_offHours.empty());
        EXPECT_EQ(rows, CRecordingLook::s_offHours[0]) << Str(CRecordingLook::s_offHours[0]);
        // The scale, then the corner above its rows (under the captions
        // and the all-day strip) in the scale's colours again.
        ASSERT_EQ(2u, CRecordingLook::s_timeBars.size());
        EXPECT_EQ(scale, CRecordingLook::s_timeBars[0]);
        EXPECT_EQ(CRect(scale.left, scale.top, scale.right, rows.top), CRecordingLook::s_timeBars[1])
            << Str(CRecordingLook::s_timeBars[1]);
        ASSERT_EQ(1u, CRecordingLook::s_allDay.size());
        EXPECT_EQ(CRect(rows.left, rows.top - view->GetAllDayHeight(), rows.right, rows.top),
                  CRecordingLook::s_allDay[0]);

        // The marker ends at 10:30 on the rows as scrolled, a quarter of a row
        // high with hour rows and half of one with shorter rows.
        const int rowHeight = view->GetRowHeight();
        const int rowsPerHour = delta == 0 ? 1 : 2;
        ASSERT_EQ(delta == 0 ? 0 : 4, view->GetScrollOffset());  // a day of hour rows fits
        const int firstRowTop = rows.top - view->GetScrollOffset() * rowHeight - 1;
        const int end = firstRowTop + Round(10.5 * rowHeight * rowsPerHour);
        const int depth = delta == 0 ? rowHeight / 4 : rowHeight / 2;
        ASSERT_EQ(1u, CRecordingLook::s_markers.size());
        EXPECT_EQ(CRect(scale.left + 5, end - depth, scale.right, end), CRecordingLook::s_markers[0])
            << Str(CRecordingLook::s_markers[0]);

        // What the look painted stays: the scale left of its labels, the
        // marker, the all-day strip, and the scale's hour lines in the
        // look's line colour.
        EXPECT_EQ(CRecordingLook::kScale, canvas.Pixel(scale.left + 2, rows.top + 3 * rowHeight * rowsPerHour + 4));
        EXPECT_EQ(CRecordingLook::kMarker, canvas.Pixel(scale.right - 2, end - 1));
        EXPECT_EQ(CRecordingLook::kAllDay, canvas.Pixel((rows.left + rows.right) / 2, rows.top - 3));
        const int hourLine = firstRowTop + 6 * rowHeight * rowsPerHour;
        EXPECT_EQ(CRecordingLook::kScaleLine, canvas.Pixel(scale.left + 5, hourLine));  // the hour block's left
    }

    // Without today in view there is no marker.
    m_planner->SetDate(D(2023, 5, 9), FALSE);
    Paint(400, 460);
    EXPECT_EQ(2u, CRecordingLook::s_timeBars.size());  // the scale and its corner
    EXPECT_TRUE(CRecordingLook::s_markers.empty());
}

// The time scale closes at its right edge with the look's line colour.
TEST_F(PlannerLookCalls, TheTimeScalesRightEdgeIsTheLooksLine)
{
    Make(400, 460);
    m_planner->SetTimeDelta(1, FALSE);
    m_planner->SetDate(D(2023, 5, 9), FALSE);
    auto* view = static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView());
    uitest::DibCanvas canvas(400, 460);
    Paint(canvas);
    const CRect scale = view->GetTimeScaleRect();
    for (int y : {scale.top + 2, view->GetViewRects()[0].top + 5, scale.bottom - 3})
        EXPECT_EQ(CRecordingLook::kScaleLine, canvas.Pixel(scale.right - 1, y)) << y;
}

// The caption row: the look's header with a line at every day's end behind
// it, then each day's caption filled in caption mode 1.
TEST_F(PlannerLookCalls, TheDayViewsCaptionRowStandsOnTheLooksHeader)
{
    Make(500, 400);
    m_planner->SetDateInterval(D(2023, 5, 8), COleDateTime(2023, 5, 10, 23, 59, 59), FALSE);
    auto* view = static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView());
    Paint(500, 400);
    const CRect first = view->GetViewRects()[0];
    ASSERT_EQ(1u, CRecordingLook::s_headers.size());
    EXPECT_EQ(CRect(first.left, 0, 500, view->GetHeaderHeight()), CRecordingLook::s_headers[0]);
    ASSERT_EQ(2u, CRecordingLook::s_lines.size());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(CRect(first.left + (i + 1) * first.Width() - 1, 2, first.left + (i + 1) * first.Width() + 1,
                        view->GetHeaderHeight() - 2),
                  CRecordingLook::s_lines[i]);
    EXPECT_EQ(std::vector<int>(3, 1), CRecordingLook::s_captionModes);
}

// During this window's own drag with an effect, its selected appointments
// show unselected where they are while the drag copies or has not moved.
TEST_F(PlannerLookCalls, DraggedOriginalsShowUnselectedWhileTheDragCopies)
{
    Make(400, 460);
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    m_planner->SelectAppointment(app, TRUE, FALSE);
    Paint(400, 460);
    EXPECT_EQ(std::vector<BOOL>(1, TRUE), CRecordingLook::s_appointmentsSelected);
    m_planner->m_bDragDrop = TRUE;
    for (DWORD effect : {DWORD(DROPEFFECT_COPY), DWORD(DROPEFFECT_MOVE)}) {
        m_planner->m_dwDragDropEffect = effect;
        Paint(400, 460);
        EXPECT_EQ(std::vector<BOOL>(1, FALSE), CRecordingLook::s_appointmentsSelected) << effect;
        EXPECT_TRUE(app->IsSelected());
    }
    m_planner->m_bDragDrop = FALSE;
    m_planner->m_dwDragDropEffect = 0;
}

// The month view's header: a separator on every grid line between the day
// names, the names filled in caption mode 1; the day captions and the week
// bar in mode 0.
TEST_F(PlannerLookCalls, TheMonthsHeaderSeparatorsStandOnTheGridLines)
{
    CDARAPlannerManagerCtrl::SetFirstDayOfWeek(0);  // Sunday: the compressed weekend ends the rows
    Make(560, 420);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    m_planner->SetDrawFlags(0x200, FALSE);  // with the week bar
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    auto* month = static_cast<CDARAPlannerViewMonth*>(m_planner->GetCurrentView());
    Paint(560, 420);
    const int header = month->GetHeaderHeight();
    // Six columns (the weekend shares one): five separators between them,
    // each over the grid line left of the next column.
    ASSERT_EQ(5u, CRecordingLook::s_lines.size());
    for (int j = 1; j <= 5; ++j) {
        const int grid = month->GetViewRects()[j].left - 1;
        const CRect& line = CRecordingLook::s_lines[j - 1];
        EXPECT_EQ(CRect(grid - 1, 3, grid + 1, header - 3), line) << j;
    }
    // The captions: 35 day captions in mode 0, 6 day names in mode 1, 5
    // week bar cells in mode 0 (the week bar comes first).
    std::vector<int> modes(5, 0);
    modes.insert(modes.end(), 35, 0);
    modes.insert(modes.end(), 6, 1);
    EXPECT_EQ(modes, CRecordingLook::s_captionModes);
    // Monday to Friday, then Saturday and Sunday in one cell.
    ASSERT_LE(6u, CRecordingLook::s_captions.size());
    const size_t names = CRecordingLook::s_captions.size() - 6;
    EXPECT_EQ(DARAFormatDate(D(2023, 5, 8), month->GetCaptionFormat()), CRecordingLook::s_captions[names].text);
    EXPECT_EQ(DARAFormatDate(D(2023, 5, 13), L"ddd") + L"/" + DARAFormatDate(D(2023, 5, 14), L"ddd"),
              CRecordingLook::s_captions[names + 5].text);
}

// The week view's client step draws its cells with their captions, each
// caption filled in caption mode 0.
TEST_F(PlannerLookCalls, TheWeekViewsClientStepDrawsItsCaptions)
{
    Make(560, 420);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    CDARAPlannerView* week = m_planner->GetCurrentView();
    uitest::DibCanvas canvas(560, 420);
    CRecordingLook::Clear();
    week->OnDrawClient(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 560, 420));
    EXPECT_EQ(std::vector<int>(7, 0), CRecordingLook::s_captionModes);
    EXPECT_EQ(7u, CRecordingLook::s_captions.size());
}

// In two lines, both parts of today's selected caption are highlighted, and
// no part of another day's.
TEST_F(PlannerLookCalls, BothLinesOfTodaysSelectedWeekCaptionAreHighlighted)
{
    Make(560, 420);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    m_planner->SetDate(today, FALSE);
    m_planner->SetDrawFlags(0x800, FALSE);
    CDARAPlannerView* week = m_planner->GetCurrentView();
    week->SetSelection(today, today + COleDateTimeSpan(0, 23, 59, 59), FALSE);
    uitest::DibCanvas canvas(560, 420);
    CRecordingLook::Clear();
    week->OnDrawClient(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 560, 420));
    const CString number = DARAFormatDate(today, L"d");
    int highlighted = 0;
    for (const CRecordingLook::Caption& caption : CRecordingLook::s_captions) {
        highlighted += caption.highlight ? 1 : 0;
        if (caption.text == number) {
            EXPECT_TRUE(caption.highlight);
        }
        if (caption.text == DARAFormatDate(today, L"dddd")) {
            EXPECT_TRUE(caption.highlight);
        }
    }
    EXPECT_EQ(2, highlighted);
}

TEST_F(PlannerLookCalls, ShortRowsGetTicksInTheTimeScale)
{
    // Quarter-hour rows tick each inner row boundary under the minutes;
    // half-hour rows have none.
    for (int delta : {3, 1}) {
        SCOPED_TRACE(delta);
        Make(400, 460);
        m_planner->SetTimeDelta(delta, FALSE);
        m_planner->SetDate(D(2023, 5, 9), FALSE);
        auto* view = static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView());
        uitest::DibCanvas canvas(400, 460);
        Paint(canvas);
        const CRect scale = view->GetTimeScaleRect();
        const CRect rows = view->GetViewRects()[0];
        const int rowHeight = view->GetRowHeight();
        const int rowsPerHour = delta == 3 ? 4 : 2;
        const int firstRowTop = rows.top - view->GetScrollOffset() * rowHeight - 1;
        int hour = 0;
        while (firstRowTop + hour * rowsPerHour * rowHeight < rows.top + 2 * rowHeight)
            ++hour;
        const int blockTop = firstRowTop + hour * rowsPerHour * rowHeight;
        ASSERT_LT(blockTop + rowsPerHour * rowHeight, rows.bottom);
        for (int r = 1; r < rowsPerHour; ++r) {
            const int y = blockTop + r * rowHeight;
            // The hour block ends 5 pixels in from the scale's right.
            EXPECT_EQ(delta == 3 ? CRecordingLook::kScaleLine : CRecordingLook::kScale, canvas.Pixel(scale.right - 6, y))
                << r;
            EXPECT_EQ(CRecordingLook::kScale, canvas.Pixel(scale.left + 2, y)) << r;  // short: the hour stays clear
        }
        EXPECT_EQ(CRecordingLook::kScaleLine, canvas.Pixel(scale.left + 5, blockTop + rowsPerHour * rowHeight));
    }
}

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

TEST_F(PlannerLookCalls, TwoLineCaptionsOfTheDayViewPutTheNumberLeftAndTheNameInTheMiddle)
{
    Make(500, 400);
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 9), FALSE);
    m_planner->SetDrawFlags(0x800, FALSE);
    Paint(500, 400);
    ASSERT_EQ(4u, CRecordingLook::s_captions.size());
    for (int day = 0; day < 2; ++day) {
        const CRecordingLook::Caption& number = CRecordingLook::s_captions[2 * day];
        const CRecordingLook::Caption& name = CRecordingLook::s_captions[2 * day + 1];
        EXPECT_EQ(CString(day == 0 ? L"8" : L"9"), number.text);
        EXPECT_EQ(0, number.align);
        EXPECT_EQ(DARAFormatDate(D(2023, 5, 8 + day), L"dddd"), name.text);
        EXPECT_EQ(1, name.align);
    }
    // One line, centred, without the flag.
    m_planner->SetDrawFlags(0, FALSE);
    Paint(500, 400);
    ASSERT_EQ(2u, CRecordingLook::s_captions.size());
    for (const CRecordingLook::Caption& caption : CRecordingLook::s_captions) {
        EXPECT_EQ(-1, caption.text.Find(L'\n'));
        EXPECT_EQ(1, caption.align);
    }
}

TEST_F(PlannerLookCalls, GridLinesOfEveryViewAreTheLooksForThatView)
{
    // Day view, half-hour rows: every other row line closes an hour.
    Make(500, 460);
    m_planner->SetTimeDelta(1, FALSE);
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    CDARAPlannerView* view = m_planner->GetCurrentView();
    uitest::DibCanvas canvas(500, 460);
    Paint(canvas);
    const CRect day = view->GetViewRects()[0];
    const int rowHeight = view->GetRowHeight();
    const int firstBottom = day.top + rowHeight - 1;  // the first shown row's line
    const int x = day.left + 60;
    const int hourRow = (view->GetScrollOffset() + 1) % 2;  // the first shown row that closes an hour
    EXPECT_EQ(CRecordingLook::kHourLine, canvas.Pixel(x, firstBottom + hourRow * rowHeight));
    EXPECT_EQ(CRecordingLook::kLine, canvas.Pixel(x, firstBottom + (1 - hourRow) * rowHeight));

    // Month and week views: the lines between the cells.
    for (auto type : {CDARAPlannerManagerCtrl::VIEW_MONTH, CDARAPlannerManagerCtrl::VIEW_WEEK}) {
        SCOPED_TRACE(type);
        m_planner->SetType(type, FALSE);
        uitest::DibCanvas cells(500, 460);
        Paint(cells);
        const CRect first = m_planner->GetCurrentView()->GetViewRects()[0];
        const int between = type == CDARAPlannerManagerCtrl::VIEW_MONTH
                                ? m_planner->GetCurrentView()->GetViewRects()[1].left - 1
                                : first.right;
        EXPECT_EQ(CRecordingLook::kLine, cells.Pixel(between, first.top + first.Height() / 2));
    }
}

TEST_F(PlannerLookCalls, DayViewCaptionsAreBoldWhenTheFlagsSaySo)
{
    Make(500, 400);
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 9), FALSE);
    Paint(500, 400);  // the look's flags: bold captions
    ASSERT_FALSE(CRecordingLook::s_captions.empty());
    for (const CRecordingLook::Caption& caption : CRecordingLook::s_captions)
        EXPECT_EQ(FW_BOLD, caption.weight);
    m_planner->SetDrawFlags(0, FALSE);
    Paint(500, 400);
    ASSERT_FALSE(CRecordingLook::s_captions.empty());
    for (const CRecordingLook::Caption& caption : CRecordingLook::s_captions)
        EXPECT_LT(caption.weight, FW_BOLD);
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
