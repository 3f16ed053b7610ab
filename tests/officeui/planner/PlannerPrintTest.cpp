// Printing the planner's week and month views into a memory DC standing in
// for the printer: the page's header, footer and body, the boxes and cells
// of the days, appointments stacked in them and hidden when they do not
// fit, probed by geometry and pixels; the printer scale; and the window's
// part in a print job.
#include "classlib/CommonDialogs.h"
#include "classlib/View.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerPrint.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using planner_test::kBack;
using planner_test::PlannerWindow;

const COLORREF kGray = RGB(0xE4, 0xE4, 0xE4);
const COLORREF kDarkGray = RGB(0xC0, 0xC0, 0xC0);

TEST(PlannerPrintScale, PrinterUnitsPerScreenPixel)
{
    struct Case {
        int printer, screen, scale;
    } cases[] = {{600, 96, 6}, {300, 96, 3}, {144, 96, 2}, {96, 96, 1}, {30, 96, 1}, {600, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.scale, CDARAPlannerPrint::CalcScale(c.printer, c.screen)) << c.printer << "/" << c.screen;
}

// A planner window on May 2023 and a page of 800 x 1000 in a memory DC.
class PlannerPrint : public PlannerWindow {
protected:
    void MakeView(CDARAPlannerManagerCtrl::ViewType type, DWORD flags = 0)
    {
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
        Make(700, 500);
        m_planner->SetDrawFlags(flags, FALSE);
        m_planner->SetDate(D(2023, 5, 10), FALSE);
        ASSERT_TRUE(m_planner->SetType(type, FALSE));
        m_info.m_rectDraw = CRect(0, 0, 800, 1000);
    }
    // One job: prepare, begin and print the page.
    CDARAPlannerPrint* PrintPage(BOOL header = TRUE, BOOL footer = TRUE)
    {
        EXPECT_TRUE(m_planner->PreparePrinting(&m_info));
        CDARAPlannerPrint* printer = m_planner->GetPrinter();
        if (!printer)
            return nullptr;
        printer->SetDrawPageHeader(header);
        printer->SetDrawPageFooter(footer);
        CDC* dc = CDC::FromHandle(m_page.Dc());
        m_planner->BeginPrinting(dc, &m_info);
        m_planner->Print(dc, &m_info);
        return printer;
    }

    CPrintInfo m_info;
    uitest::DibCanvas m_page{800, 1000};
};

TEST_F(PlannerPrint, OnePageWithoutPageChoices)
{
    MakeView(CDARAPlannerManagerCtrl::VIEW_WEEK);
    ASSERT_TRUE(m_planner->PreparePrinting(&m_info));
    EXPECT_EQ(1u, m_info.GetMinPage());
    EXPECT_EQ(1u, m_info.GetMaxPage());
    EXPECT_TRUE(m_info.m_pPD->m_pd.Flags & PD_NOPAGENUMS);
    EXPECT_TRUE(m_info.m_pPD->m_pd.Flags & PD_NOSELECTION);
    EXPECT_TRUE(m_planner->GetPrinter()->IsKindOf(RUNTIME_CLASS(CDARAPlannerPrintWeek)));
    // A class that is no print style stands for the view's own style.
    EXPECT_TRUE(m_planner->PreparePrinting(&m_info, RUNTIME_CLASS(CDARAAppointment)));
    ASSERT_NE(nullptr, m_planner->GetPrinter());
    EXPECT_TRUE(m_planner->GetPrinter()->IsKindOf(RUNTIME_CLASS(CDARAPlannerPrintWeek)));
    m_planner->EndPrinting(nullptr, &m_info);
}

TEST_F(PlannerPrint, TheMultiResourceViewHasNoPrintStyle)
{
    Make(700, 500);
    auto* storage = new CDARAAppointmentMultiStorage;
    storage->AddStorage(1, new CDARAAppointmentStorage, new planner_test::CTestResource(L"Anna"));
    ASSERT_TRUE(m_planner->SetStorage(storage));
    m_planner->SetDate(D(2023, 5, 10), FALSE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));
    m_info.m_rectDraw = CRect(0, 0, 800, 1000);
    EXPECT_FALSE(m_planner->PreparePrinting(&m_info));
    EXPECT_EQ(nullptr, m_planner->GetPrinter());
    // A style the caller names still prints it.
    EXPECT_TRUE(m_planner->PreparePrinting(&m_info, RUNTIME_CLASS(CDARAPlannerPrintDay)));
    EXPECT_NE(nullptr, m_planner->GetPrinter());
    m_planner->EndPrinting(nullptr, &m_info);
}

TEST_F(PlannerPrint, WeekPageBoxes)
{
    MakeView(CDARAPlannerManagerCtrl::VIEW_WEEK);
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    EXPECT_EQ(D(2023, 5, 8), printer->GetDateStart());
    EXPECT_EQ(D(2023, 5, 14) + COleDateTimeSpan(0, 23, 59, 59), printer->GetDateEnd());

    // Header on top, footer at the bottom, the body between them six units
    // away and one unit in.
    const CRect header = printer->GetPageHeaderRect(), footer = printer->GetPageFooterRect();
    const CRect body = printer->GetAppsRect();
    EXPECT_EQ(0, header.top);
    EXPECT_EQ(CRect(0, 0, 800, header.bottom), header);
    EXPECT_EQ(1000, footer.bottom);
    EXPECT_EQ(CRect(1, header.bottom + 7, 799, footer.top - 7), body);

    const auto& days = printer->GetDayRects();
    ASSERT_EQ(7, days.GetSize());
    const int half = body.Width() / 2, third = body.Height() / 3;
    EXPECT_EQ(CRect(body.left, body.top, body.left + half, body.top + third), days[0]);
    EXPECT_EQ(body.bottom, days[2].bottom);  // Wednesday reaches the bottom
    EXPECT_EQ(CRect(body.left + half + 1, body.top, body.right, body.top + third), days[3]);
    EXPECT_EQ(days[5].left, days[6].left);  // Saturday over Sunday
    EXPECT_EQ(days[5].bottom + 1, days[6].top);
    // Only Wednesday's box is stretched: the weekend box keeps its third.
    EXPECT_EQ(body.top + 3 * third + 2, days[6].bottom);

    // The header and the captions in grey, the grid lines black.
    EXPECT_EQ(kGray, m_page.Pixel(header.right - 3, header.bottom - 3));
    EXPECT_EQ(kGray, m_page.Pixel(days[1].left + 1, days[1].top + 2));
    EXPECT_EQ(RGB(0, 0, 0), m_page.Pixel(days[0].right, body.top + third / 2));
    EXPECT_EQ(RGB(255, 255, 255), m_page.Pixel(days[1].left + 20, days[1].bottom - 5));
    m_planner->EndPrinting(nullptr, &m_info);
    EXPECT_EQ(nullptr, m_planner->GetPrinter());

    // Whatever the page's height, the weekend box ends a third below its top.
    for (int height : {1000, 999, 998}) {
        m_info.m_rectDraw = CRect(0, 0, 800, height);
        CDARAPlannerPrint* page = PrintPage();
        ASSERT_NE(nullptr, page);
        const CRect b = page->GetAppsRect();
        const auto& d = page->GetDayRects();
        ASSERT_EQ(7, d.GetSize());
        EXPECT_EQ(b.top + 3 * (b.Height() / 3) + 2, d[6].bottom) << height;
        m_planner->EndPrinting(nullptr, &m_info);
    }
}

TEST_F(PlannerPrint, WithoutHeaderAndFooterTheBodyFillsThePage)
{
    MakeView(CDARAPlannerManagerCtrl::VIEW_WEEK);
    CDARAPlannerPrint* printer = PrintPage(FALSE, FALSE);
    ASSERT_NE(nullptr, printer);
    EXPECT_TRUE(printer->GetPageHeaderRect().IsRectEmpty());
    EXPECT_TRUE(printer->GetPageFooterRect().IsRectEmpty());
    EXPECT_EQ(CRect(1, 1, 799, 999), printer->GetAppsRect());
    m_planner->EndPrinting(nullptr, &m_info);
}

TEST_F(PlannerPrint, WeekPageStacksAndHidesAppointments)
{
    MakeView(CDARAPlannerManagerCtrl::VIEW_WEEK);
    CDARAAppointment* apps[30] = {};
    for (int i = 0; i < 30; ++i)
        apps[i] = Add(D(2023, 5, 9, 0) + COleDateTimeSpan(0, 0, 30 * i, 0), D(2023, 5, 9, 0) + COleDateTimeSpan(0, 0, 30 * i + 20, 0));
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    const CRect tue = printer->GetDayRects()[1];
    const int row = printer->GetRowHeight(), pitch = row + 2;
    int visible = 0;
    for (int i = 0; i < 30; ++i) {
        const CRect r = apps[i]->GetRectPrint();
        EXPECT_EQ(tue.top + pitch + i * pitch, r.top) << i;
        EXPECT_EQ(CRect(tue.left + 1, r.top, tue.right - 1, r.top + row), r);
        const BOOL fits = r.bottom < tue.bottom;
        EXPECT_EQ(fits, apps[i]->IsVisiblePrint()) << i;
        visible += fits ? 1 : 0;
    }
    EXPECT_GT(visible, 2);
    EXPECT_LT(visible, 30);
    // A shown one is filled with its colour (inside the 5-unit inset); a hidden one prints nothing.
    const CRect first = apps[0]->GetRectPrint();
    EXPECT_EQ(kBack, m_page.Pixel(first.left + 6, first.top + 2));
    m_planner->EndPrinting(nullptr, &m_info);
    // The print layout is taken off the appointments again.
    EXPECT_TRUE(apps[0]->GetRectPrint().IsRectEmpty());
}

// A short appointment on the week page shows its own time texts: one whose
// texts are empty prints no times.
TEST_F(PlannerPrint, WeekPageTimesAreTheAppointmentsTimeTexts)
{
    class CNoTimeTexts : public CDARAAppointment {
    public:
        void ClearTimeTexts()
        {
            m_strStart.Empty();
            m_strFinish.Empty();
        }
    };
    MakeView(CDARAPlannerManagerCtrl::VIEW_WEEK);
    CDARAAppointment* shown = Add(D(2023, 5, 9, 9, 10), D(2023, 5, 9, 9, 40));
    auto* bare = new CNoTimeTexts;
    bare->SetInterval(D(2023, 5, 9, 11, 10), D(2023, 5, 9, 11, 40));
    ASSERT_TRUE(m_planner->AddAppointment(bare));
    bare->ClearTimeTexts();
    for (CDARAAppointment* app : {shown, static_cast<CDARAAppointment*>(bare)}) {
        app->SetForegroundColor(RGB(255, 0, 0));
        app->SetBackgroundColor(RGB(255, 255, 255));
    }
    ASSERT_NE(nullptr, PrintPage());
    auto redIn = [&](const CRect& r) {
        int red = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = m_page.Pixel(x, y);
                red += GetRValue(c) > 200 && GetRValue(c) - GetGValue(c) > 60 && GetRValue(c) - GetBValue(c) > 60 ? 1 : 0;
            }
        return red;
    };
    ASSERT_TRUE(shown->IsVisiblePrint());
    ASSERT_TRUE(bare->IsVisiblePrint());
    ASSERT_FALSE(bare->GetRectPrint().IsRectEmpty());
    EXPECT_GT(redIn(shown->GetRectPrint()), 0);
    EXPECT_EQ(0, redIn(bare->GetRectPrint()));
    m_planner->EndPrinting(nullptr, &m_info);
}

TEST_F(PlannerPrint, MonthPageCells)
{
    MakeView(CDARAPlannerManagerCtrl::VIEW_MONTH, 0x200);
    CDARAAppointment* trip = Add(D(2023, 5, 4), D(2023, 5, 6), TRUE);  // Thursday to Saturday
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    auto* month = static_cast<CDARAPlannerPrintMonth*>(printer);
    EXPECT_EQ(D(2023, 5, 1), printer->GetDateStart());
    const int row = printer->GetRowHeight();
    EXPECT_EQ(row, month->GetWeekdaysHeight());
    EXPECT_EQ(row, month->GetWeekLabelsWidth());
    const CRect body = printer->GetAppsRect();
    EXPECT_EQ(1 + row, body.left);
    EXPECT_EQ(printer->GetPageHeaderRect().bottom + 7 + row, body.top);

    const auto& cells = printer->GetDayRects();
    ASSERT_EQ(35, cells.GetSize());
    const int cellW = Round(body.Width() / 6.0) - 1, cellH = Round(body.Height() / 5.0) - 1;
    EXPECT_EQ(CRect(body.left, body.top, body.left + cellW, body.top + cellH), cells[0]);
    EXPECT_EQ(cells[0].right + 1, cells[1].left);
    // The weekend shares the last column, which reaches the body's right side.
    EXPECT_EQ(CRect(cells[4].right + 1, body.top, body.right, body.top + cellH / 2), cells[5]);
    EXPECT_EQ(CRect(cells[5].left, cells[5].bottom + 1, body.right, body.top + cellH), cells[6]);
    EXPECT_EQ(body.bottom, cells[34].bottom);

    // The all-day trip keeps one line over its days in the row.
    const int top = cells[3].top + row + 2;
    EXPECT_EQ(top, trip->GetRectPrint(D(2023, 5, 4)).top);
    EXPECT_EQ(top - cells[3].top + cells[4].top, trip->GetRectPrint(D(2023, 5, 5)).top);
    EXPECT_TRUE(trip->IsVisiblePrint(D(2023, 5, 5)));
    EXPECT_EQ(kBack, m_page.Pixel(trip->GetRectPrint(D(2023, 5, 5)).left + 10, top + 3));

    // Captions of May in grey, of June in dark grey; the weekday row and the week labels in grey.
    EXPECT_EQ(kGray, m_page.Pixel(cells[9].left + 1, cells[9].top + 2));
    EXPECT_EQ(kDarkGray, m_page.Pixel(cells[33].left + 1, cells[33].top + 2));
    EXPECT_EQ(kGray, m_page.Pixel(body.left + 2, body.top - row + 2));
    EXPECT_EQ(kGray, m_page.Pixel(body.left - row / 2, cells[7].top + row + 8));
    m_planner->EndPrinting(nullptr, &m_info);
}

TEST_F(PlannerPrint, MonthPageWithoutCompressedWeekend)
{
    MakeView(CDARAPlannerManagerCtrl::VIEW_MONTH);
    static_cast<CDARAPlannerViewMonth*>(m_planner->GetCurrentView())->SetCompressWeekend(FALSE);
    CDARAPlannerPrint* printer = PrintPage(FALSE, FALSE);
    ASSERT_NE(nullptr, printer);
    EXPECT_FALSE(printer->IsCompressWeekend());
    const auto& cells = printer->GetDayRects();
    ASSERT_EQ(35, cells.GetSize());
    const CRect body = printer->GetAppsRect();
    const int cellW = Round(body.Width() / 7.0) - 1;
    EXPECT_EQ(body.left + cellW, cells[0].right);
    EXPECT_EQ(cells[5].top, cells[6].top);  // Saturday and Sunday side by side
    EXPECT_EQ(body.right, cells[6].right);
    m_planner->EndPrinting(nullptr, &m_info);
}

}  // namespace

// A day page whose appointments are drawn in a red pen.
class CRedPenPrintDay : public CDARAPlannerPrintDay {
    DECLARE_DYNCREATE(CRedPenPrintDay)
public:
    CRedPenPrintDay() { m_clrPen = RGB(200, 0, 0); }
};
IMPLEMENT_DYNCREATE(CRedPenPrintDay, CDARAPlannerPrintDay)

namespace {

class PlannerPrintDay : public PlannerPrint {
protected:
    void MakeDays(int days, int timeDelta = 0)
    {
        MakeView(CDARAPlannerManagerCtrl::VIEW_DAY);
        m_planner->SetTimeDelta(timeDelta, FALSE);
        m_planner->SetDateInterval(D(2023, 5, 10), D(2023, 5, 10) + COleDateTimeSpan(days - 1.0), FALSE);
    }
};

// The page keeps hour slots whatever step the window shows: a host that
// wants others sets them on the print style.
TEST_F(PlannerPrintDay, OneDayInHourSlots)
{
    MakeDays(1, 1);  // half-hour slots in the window
    CDARAAppointment* meeting = Add(D(2023, 5, 10, 9, 30), D(2023, 5, 10, 11));
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    ASSERT_TRUE(printer->IsKindOf(RUNTIME_CLASS(CDARAPlannerPrintDay)));
    auto* day = static_cast<CDARAPlannerPrintDay*>(printer);
    EXPECT_EQ(0, day->GetTimeDelta());
    EXPECT_EQ(0, day->GetCaptionHeight());  // one day: no caption row
    const int row = printer->GetRowHeight();
    const CRect body = printer->GetAppsRect();
    EXPECT_EQ(body.left, day->GetTimeBarRect().right);
    EXPECT_GE(day->GetAllDayHeight(), row + 2);
    ASSERT_EQ(1, printer->GetDayRects().GetSize());
    // 9:30 lies in slot 9, 11:00 ends slot 10.
    const CRect c = printer->GetDayRects()[0];
    EXPECT_EQ(CRect(c.left, c.top - 1 + 9 * row, c.right - 6, c.top - 1 + 11 * row), meeting->GetRectPrint());
    EXPECT_EQ(kBack, m_page.Pixel(meeting->GetRectPrint().left + 10, meeting->GetRectPrint().top + 3));
    EXPECT_EQ(kGray, m_page.Pixel(day->GetTimeBarRect().left + 2, body.top + 5));
    m_planner->EndPrinting(nullptr, &m_info);
}

TEST_F(PlannerPrintDay, OverlapsInLayersAndOverMidnight)
{
    MakeDays(1);
    CDARAAppointment* a = Add(D(2023, 5, 10, 9), D(2023, 5, 10, 12));
    CDARAAppointment* b = Add(D(2023, 5, 10, 10), D(2023, 5, 10, 13));
    CDARAAppointment* c3 = Add(D(2023, 5, 10, 11), D(2023, 5, 10, 14));
    CDARAAppointment* late = Add(D(2023, 5, 10, 22), D(2023, 5, 11, 2));
    CDARAAppointment* point = Add(D(2023, 5, 10, 16), D(2023, 5, 10, 16) + COleDateTimeSpan(0, 0, 0, 30));
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    const CRect c = printer->GetDayRects()[0];
    const int w = c.Width() / 3, row = printer->GetRowHeight();
    // Three layers, each narrowed to three units short of the next.
    EXPECT_EQ(c.left, a->GetRectPrint().left);
    EXPECT_EQ(c.left + w - 3, a->GetRectPrint().right);
    EXPECT_EQ(c.left + w, b->GetRectPrint().left);
    EXPECT_EQ(c.left + 2 * w - 3, b->GetRectPrint().right);
    EXPECT_EQ(c.left + 2 * w, c3->GetRectPrint().left);
    EXPECT_EQ(c.right - 6, c3->GetRectPrint().right);
    // From 22:00 down to the end of the day.
    const CRect r = late->GetRectPrint(D(2023, 5, 10));
    EXPECT_EQ(c.top - 1 + 22 * row, r.top);
    EXPECT_EQ(c.top - 1 + 24 * row, r.bottom);
    // Thirty seconds on a slot boundary: one slot high, a point in time.
    EXPECT_EQ(row, point->GetRectPrint().Height());
    m_planner->EndPrinting(nullptr, &m_info);
}

// An all-day appointment in the band stands four units in from its
// column's sides, outlined there.
TEST_F(PlannerPrintDay, AllDayBarsStandFourUnitsIn)
{
    MakeDays(1);
    CDARAAppointment* app = Add(D(2023, 5, 10), D(2023, 5, 10), TRUE);
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    const CRect r = app->GetRectPrint();
    const int y = r.CenterPoint().y;
    EXPECT_NE(kBack, m_page.Pixel(r.left + 3, y));
    EXPECT_EQ(RGB(0, 0, 0), m_page.Pixel(r.left + 4, y));
    EXPECT_EQ(kBack, m_page.Pixel(r.left + 6, y));
    EXPECT_EQ(RGB(0, 0, 0), m_page.Pixel(r.right - 5, y));
    EXPECT_NE(kBack, m_page.Pixel(r.right - 4, y));
    m_planner->EndPrinting(nullptr, &m_info);
}

// Times off the slots with a description too long beside them: the
// description goes one line lower, from the part's left, when the part is
// more than two lines high.
TEST_F(PlannerPrintDay, ALongDescriptionGoesBelowTheTimes)
{
    MakeDays(1);
    CDARAAppointment* app = Add(D(2023, 5, 10, 9, 10), D(2023, 5, 10, 11, 50));
    CString description;
    for (int i = 0; i < 6; ++i)
        description += L"A description much too long to stand beside the times of the appointment. ";
    app->SetDescription(description);
    app->SetForegroundColor(RGB(255, 0, 0));
    app->SetBackgroundColor(RGB(255, 255, 255));
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    const CRect r = app->GetRectPrint();
    // The text height of the window's font, which the page prints with.
    HFONT font = reinterpret_cast<HFONT>(m_planner->SendMessage(WM_GETFONT));
    CDC* pageDC = CDC::FromHandle(m_page.Dc());
    HGDIOBJ oldFont = ::SelectObject(m_page.Dc(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    const int line = pageDC->GetTextExtent(CString(L"0")).cy;
    ::SelectObject(m_page.Dc(), oldFont);
    ASSERT_GT(r.Height(), 3 * line);
    auto redIn = [&](int top, int bottom) {
        int red = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = r.left + 7; x < r.right; ++x) {
                const COLORREF c = m_page.Pixel(x, y);
                red += GetRValue(c) > 200 && GetRValue(c) - GetGValue(c) > 60 && GetRValue(c) - GetBValue(c) > 60 ? 1 : 0;  // red, smoothed
            }
        return red;
    };
    // Red text in the band of the second line, none below it.
    const int red = redIn(r.top + line + 1, r.top + 2 * line + 4);
    EXPECT_EQ(0, redIn(r.top + 2 * line + 6, r.bottom - 1));
    EXPECT_GT(red, 0);
    m_planner->EndPrinting(nullptr, &m_info);
}

// A description keeps its line breaks on the page, each part on a line of
// its own.
TEST_F(PlannerPrintDay, ADescriptionKeepsItsLineBreaks)
{
    MakeDays(1);
    CDARAAppointment* app = Add(D(2023, 5, 10, 9), D(2023, 5, 10, 12));
    app->SetDescription(L"Agenda\nBudget\nStaff");
    app->SetForegroundColor(RGB(255, 0, 0));
    app->SetBackgroundColor(RGB(255, 255, 255));
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    const CRect r = app->GetRectPrint();
    HFONT font = reinterpret_cast<HFONT>(m_planner->SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = ::SelectObject(m_page.Dc(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    const int line = CDC::FromHandle(m_page.Dc())->GetTextExtent(CString(L"0")).cy;
    ::SelectObject(m_page.Dc(), oldFont);
    ASSERT_GT(r.Height(), 4 * line);
    auto redIn = [&](int top, int bottom) {
        int red = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = r.left + 7; x < r.right; ++x) {
                const COLORREF c = m_page.Pixel(x, y);
                red += GetRValue(c) > 200 && GetRValue(c) - GetGValue(c) > 60 && GetRValue(c) - GetBValue(c) > 60 ? 1 : 0;
            }
        return red;
    };
    // Text in the bands of the second and third lines, none below them.
    EXPECT_GT(redIn(r.top + line + 1, r.top + 2 * line + 1), 0);
    EXPECT_GT(redIn(r.top + 2 * line + 1, r.top + 3 * line + 1), 0);
    EXPECT_EQ(0, redIn(r.top + 3 * line + 4, r.bottom - 1));
    m_planner->EndPrinting(nullptr, &m_info);
}

// The times printed beside a description are the appointment's own time
// texts: an appointment whose texts are empty prints none.
// The appointment's outline and the line that closes its duration box on
// the right are both in the print style's pen colour.
TEST_F(PlannerPrintDay, TheDurationBoxIsClosedInThePenColour)
{
    MakeDays(1);
    CDARAAppointment* app = Add(D(2023, 5, 10, 9), D(2023, 5, 10, 11));
    app->SetBackgroundColor(RGB(255, 255, 255));
    ASSERT_TRUE(m_planner->PreparePrinting(&m_info, RUNTIME_CLASS(CRedPenPrintDay)));
    CDC* dc = CDC::FromHandle(m_page.Dc());
    m_planner->BeginPrinting(dc, &m_info);
    m_planner->Print(dc, &m_info);
    const CRect r = app->GetRectPrint();
    ASSERT_FALSE(r.IsRectEmpty());
    const int y = r.CenterPoint().y;
    EXPECT_EQ(RGB(200, 0, 0), m_page.Pixel(r.left, y));      // the outline
    EXPECT_EQ(RGB(200, 0, 0), m_page.Pixel(r.left + 6, y));  // the box's right side
    EXPECT_EQ(RGB(255, 255, 255), m_page.Pixel(r.left + 8, y));
    m_planner->EndPrinting(nullptr, &m_info);
}

TEST_F(PlannerPrintDay, TheTimesAreTheAppointmentsTimeTexts)
{
    class CNoTimeTexts : public CDARAAppointment {
    public:
        void ClearTimeTexts()
        {
            m_strStart.Empty();
            m_strFinish.Empty();
        }
    };
    MakeDays(1);
    CDARAAppointment* shown = Add(D(2023, 5, 10, 9, 10), D(2023, 5, 10, 9, 40));
    auto* bare = new CNoTimeTexts;
    bare->SetInterval(D(2023, 5, 10, 11, 10), D(2023, 5, 10, 11, 40));
    ASSERT_TRUE(m_planner->AddAppointment(bare));
    bare->ClearTimeTexts();
    for (CDARAAppointment* app : {shown, static_cast<CDARAAppointment*>(bare)}) {
        app->SetForegroundColor(RGB(255, 0, 0));
        app->SetBackgroundColor(RGB(255, 255, 255));
    }
    ASSERT_NE(nullptr, PrintPage());
    auto redIn = [&](const CRect& r) {
        int red = 0;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x) {
                const COLORREF c = m_page.Pixel(x, y);
                red += GetRValue(c) > 200 && GetRValue(c) - GetGValue(c) > 60 && GetRValue(c) - GetBValue(c) > 60 ? 1 : 0;
            }
        return red;
    };
    ASSERT_FALSE(shown->GetRectPrint().IsRectEmpty());
    ASSERT_FALSE(bare->GetRectPrint().IsRectEmpty());
    EXPECT_GT(redIn(shown->GetRectPrint()), 0);
    EXPECT_EQ(0, redIn(bare->GetRectPrint()));
    m_planner->EndPrinting(nullptr, &m_info);
}

// Timed appointments of a day and more leave the rows to the short ones: a
// bar in the duration strip shows where they run on the printed day.
TEST_F(PlannerPrintDay, DurationBarsForAppointmentsOfADayAndMore)
{
    struct Case {
        COleDateTime start, finish;
        COLORREF color;  // kNoColor: the pen's
        double firstSlot, lastSlot;  // the slots the bar covers on 10 May (hours)
    } cases[] = {
        {D(2023, 5, 10, 8), D(2023, 5, 11, 10), planner_test::kDuration, 8, 23},  // from 8:00 on
        {D(2023, 5, 8, 20), D(2023, 5, 10, 6), planner_test::kDuration, 0, 5},    // up to 6:00
        {D(2023, 5, 9, 12), D(2023, 5, 11, 12), CDARAAppointment::kNoColor, 0, 23},  // the whole day
    };
    for (const Case& c : cases) {
        MakeDays(1);
        CDARAAppointment* app = Add(c.start, c.finish);
        app->SetDurationColor(c.color);
        CDARAPlannerPrint* printer = PrintPage();
        ASSERT_NE(nullptr, printer);
        const CRect col = printer->GetDayRects()[0];
        const int row = printer->GetRowHeight();
        const COLORREF bar = c.color == CDARAAppointment::kNoColor ? RGB(0, 0, 0) : c.color;
        auto strip = [&](int slot) { return m_page.Pixel(col.left + 3, col.top - 1 + slot * row + row / 2); };
        for (int slot = 0; slot < 24; ++slot) {
            const bool covered = slot >= c.firstSlot && slot <= c.lastSlot;
            EXPECT_EQ(covered ? bar : DARAGlobals().m_clrFace, strip(slot))
                << "from " << c.firstSlot << " slot " << slot;
        }
        m_planner->EndPrinting(nullptr, &m_info);
        m_page.Fill(RGB(255, 255, 255));
    }
}

TEST_F(PlannerPrintDay, SeveralDaysPrintTheDayAndItsWeek)
{
    MakeDays(3);
    Add(D(2023, 5, 11, 9), D(2023, 5, 11, 10));
    CDARAPlannerPrint* printer = PrintPage();
    ASSERT_NE(nullptr, printer);
    ASSERT_TRUE(printer->IsKindOf(RUNTIME_CLASS(CDARAPlannerPrintDual)));
    auto* dual = static_cast<CDARAPlannerPrintDual*>(printer);
    EXPECT_TRUE(printer->GetPageHeaderRect().IsRectEmpty());
    EXPECT_FALSE(printer->GetPageFooterRect().IsRectEmpty());
    const CRect body = printer->GetAppsRect();
    const CRect dayHeader = dual->GetDayPrinter()->GetPageHeaderRect();
    const CRect weekHeader = dual->GetWeekPrinter()->GetPageHeaderRect();
    EXPECT_EQ(body.left, dayHeader.left);
    EXPECT_EQ(body.left + body.Width() / 2 - 3, dayHeader.right);
    EXPECT_EQ(dayHeader.right + 6, weekHeader.left);
    EXPECT_EQ(body.right, weekHeader.right);
    EXPECT_TRUE(dual->GetDayPrinter()->GetPageFooterRect().IsRectEmpty());
    EXPECT_TRUE(dual->GetWeekPrinter()->GetPageFooterRect().IsRectEmpty());
    EXPECT_EQ(D(2023, 5, 10), dual->GetDayPrinter()->GetDateStart());
    EXPECT_EQ(D(2023, 5, 8), dual->GetWeekPrinter()->GetDateStart());
    EXPECT_EQ(kGray, m_page.Pixel(weekHeader.left + 3, weekHeader.top + 3));
    m_planner->EndPrinting(nullptr, &m_info);
}

// Without the page header the dual page's halves have none either.
TEST_F(PlannerPrintDay, TheDualPagesHeaderSwitchReachesBothHalves)
{
    MakeDays(3);
    CDARAPlannerPrint* printer = PrintPage(FALSE, TRUE);
    ASSERT_NE(nullptr, printer);
    ASSERT_TRUE(printer->IsKindOf(RUNTIME_CLASS(CDARAPlannerPrintDual)));
    auto* dual = static_cast<CDARAPlannerPrintDual*>(printer);
    EXPECT_TRUE(dual->GetDayPrinter()->GetPageHeaderRect().IsRectEmpty());
    EXPECT_TRUE(dual->GetWeekPrinter()->GetPageHeaderRect().IsRectEmpty());
    m_planner->EndPrinting(nullptr, &m_info);
}

}  // namespace

// A window that answers its queries its own way.
class CQueryingPlanner : public CDARAPlannerManagerCtrl {
public:
    BOOL QueryAppointments(CDARAAppointmentArray& apps, const COleDateTime& from,
                           const COleDateTime& to) const override
    {
        ++m_nQueries;
        return CDARAPlannerManagerCtrl::QueryAppointments(apps, from, to);
    }
    mutable int m_nQueries = 0;
};

// The printed appointments come from the window's query.
TEST(PlannerPrintQuery, ThePrintedAppointmentsAreTheWindowsQuery)
{
    uitest::ScopedWindow host(RECT{0, 0, 750, 550}, WS_POPUP);
    CQueryingPlanner planner;
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), CWnd::FromHandle(host.Get()), 100));
    planner.SetDate(D(2023, 5, 10), FALSE);
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 800, 1000);
    uitest::DibCanvas page(800, 1000);
    ASSERT_TRUE(planner.PreparePrinting(&info));
    planner.m_nQueries = 0;
    planner.BeginPrinting(CDC::FromHandle(page.Dc()), &info);
    EXPECT_EQ(1, planner.m_nQueries);
    planner.EndPrinting(nullptr, &info);
}

// A week from December into January names the year of both its ends; a
// month page without a view range of two weeks prints five weeks from the
// week of the first of the month.
TEST(PlannerPrintDates, YearsInAWeeksHeaderAndFiveWeeksOfAMonth)
{
    CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
    CDARAPlannerPrintWeek week;
    week.SetDates(D(2022, 12, 28));
    EXPECT_EQ(D(2022, 12, 26), week.GetDateStart());
    const CString header = week.GetPageHeaderText();
    EXPECT_NE(-1, header.Find(L"2022"));
    EXPECT_NE(-1, header.Find(L"2023"));
    EXPECT_NE(-1, header.Find(L" -\r"));
    CDARAPlannerPrintWeek sameYear;
    sameYear.SetDates(D(2023, 5, 10));
    EXPECT_EQ(-1, sameYear.GetPageHeaderText().Find(L"2023"));

    CDARAPlannerPrintMonth month;
    month.SetDates(D(2023, 5, 17));
    EXPECT_EQ(D(2023, 5, 1), month.GetDateStart());
    EXPECT_EQ(D(2023, 6, 4) + COleDateTimeSpan(0, 23, 59, 59), month.GetDateEnd());
    CDARAPlannerManagerCtrl::SetFirstDayOfWeek(-1);
}

// The host's flag: kept by the week and month styles, the dual style's is
// its week printer's, the day style has none and answers TRUE.
TEST(PlannerPrintFlag, KeptByTheStylesThatHaveIt)
{
    struct Case {
        CRuntimeClass* style;
        BOOL kept;
    };
    const Case cases[] = {{RUNTIME_CLASS(CDARAPlannerPrintWeek), TRUE},
                          {RUNTIME_CLASS(CDARAPlannerPrintMonth), TRUE},
                          {RUNTIME_CLASS(CDARAPlannerPrintDual), TRUE},
                          {RUNTIME_CLASS(CDARAPlannerPrintDay), FALSE}};
    for (const Case& c : cases) {
        std::unique_ptr<CObject> object(c.style->CreateObject());
        auto* printer = static_cast<CDARAPlannerPrint*>(object.get());
        EXPECT_TRUE(printer->GetPrintFlag()) << c.style->m_lpszClassName;
        printer->SetPrintFlag(FALSE);
        EXPECT_EQ(!c.kept, printer->GetPrintFlag()) << c.style->m_lpszClassName;
    }
    CDARAPlannerPrintDual dual;
    dual.SetPrintFlag(FALSE);
    ASSERT_NE(nullptr, dual.GetWeekPrinter());
    EXPECT_FALSE(dual.GetWeekPrinter()->GetPrintFlag());
}
