// The 2007 look's planner, grid and Gantt colours and drawing: the HSV
// colour steps from a base colour (worked by hand on a grey), the day
// captions of each view, the Gantt colour set with and without a base
// colour, a grid header item and the inherited time marker, probed in
// memory DCs.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAGanttChart.h"
#include "officeui/planner/DARAGanttColors.h"
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::ColorNear;
using uitest::DibCanvas;

namespace {

using Planner2007 = FullColourStyle;

// With a saturation of 0 the three channels stay equal, so an expected level is simply 200 times
// the factor: 200 x 1.14 = 228, 200 x 0.56 = 112. The off-hours rows repeat two light steps: 228
// for a day view, as with (TRUE, FALSE), and 206 for other views, as with (FALSE, TRUE). The last
// row leaves the range, 250 x 1.14 = 285, and has to stop at 255 instead of wrapping.
TEST_F(Planner2007, ColourStepsOfAGrey)
{
    // A grey has no saturation: only its value V = 200/255 moves.
    const COLORREF grey = RGB(200, 200, 200);
    // The colours are computed while the table is initialised; the loop below just compares them.
    struct Case {
        const char* name;
        COLORREF got;
        int level;
    } cases[] = {
        {"light (x 1.14)", CDARAVisualManager2007::MakePlannerLightColor(grey, TRUE, FALSE), 228},
        {"lighter (x 1.03)", CDARAVisualManager2007::MakePlannerLightColor(grey, FALSE, TRUE), 206},
        {"plain (x 1.12)", CDARAVisualManager2007::MakePlannerLightColor(grey, FALSE, FALSE), 224},
        {"selection (x 0.56)", CDARAVisualManager2007::MakePlannerSelectionColor(grey), 112},
        {"selection text (x 0.85)", CDARAVisualManager2007::MakePlannerSelectionTextColor(grey), 170},
        {"day view off hours", CDARAVisualManager2007::MakePlannerNonWorkColor(grey, TRUE), 228},
        {"other view off hours", CDARAVisualManager2007::MakePlannerNonWorkColor(grey, FALSE), 206},
        {"value capped at white", CDARAVisualManager2007::MakePlannerLightColor(RGB(250, 250, 250), TRUE, FALSE),
         255},
    };
    // One step of tolerance per channel absorbs the rounding on the way to HSV and back. Comparing
    // with a grey also catches a step that lets a tint in.
    for (const Case& c : cases)
        EXPECT_TRUE(ColorNear(RGB(c.level, c.level, c.level), c.got, 1)) << c.name << ": " << uitest::DescribeColor(c.got);
    // A nearly black base shows that the white does not depend on the colour passed in.
    EXPECT_EQ(RGB(255, 255, 255), CDARAVisualManager2007::MakePlannerWhiteColor(RGB(1, 2, 3)));
}

// The views pass 0xFF000000 and still get colours derived from m_clrPlannerWork, so that member
// acts as the base here. Working time is white in both views, while off hours differ by view.
TEST_F(Planner2007, WorkingTimeIsWhiteInEveryView)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    // Set after the look is constructed, so that it replaces the style's own value and the results
    // can be worked out by hand.
    look.m_clrPlannerWork = RGB(200, 200, 200);
    CDARAPlannerViewDay day;
    CDARAPlannerViewMonth month;
    // The casts give both list elements one type; a braced list of two different pointer types
    // would not compile in a range-for.
    for (CDARAPlannerView* view : {static_cast<CDARAPlannerView*>(&day), static_cast<CDARAPlannerView*>(&month)})
        EXPECT_EQ(RGB(255, 255, 255), look.GetPlannerWorkingColor(view, 0xFF000000));
    // 200 x 1.14 = 228 in the day view; the month view takes the weaker step, 200 x 1.03 = 206.
    EXPECT_TRUE(ColorNear(RGB(228, 228, 228), look.GetPlannerNonWorkingColor(&day, 0xFF000000), 1));
    EXPECT_TRUE(ColorNear(RGB(206, 206, 206), look.GetPlannerNonWorkingColor(&month, 0xFF000000), 1));
    EXPECT_EQ(0xF1Fu, look.GetPlannerDrawFlags());
}

TEST_F(Planner2007, DayCaptionsByView)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    look.m_clrPlannerWork = RGB(200, 200, 200);
    CDARAPlannerViewDay day;
    CDARAPlannerViewMonth month;
    // Right and bottom are exclusive: the caption covers columns 10 to 69 and rows 4 to 23. The
    // probes at x 10 and y 4 therefore hit its outermost pixels.
    const CRect rect(10, 4, 70, 24);
    // Fills one caption on the given canvas and returns the text colour the look chose. The CDC
    // just borrows the canvas's DC, so it must detach before it goes out of scope; its destructor
    // would otherwise delete that DC.
    auto caption = [&](CDARAPlannerView* view, BOOL today, DibCanvas& canvas) {
        CDC dc;
        dc.Attach(canvas.Dc());
        const COLORREF text = look.OnFillPlannerCaption(&dc, view, rect, today, FALSE, FALSE, TRUE);
        dc.Detach();
        return text;
    };
    {
        // A day view that is not today: deflated by 1, no border.
        DibCanvas canvas(80, 30, kBack);
        EXPECT_EQ(RGB(0, 0, 0), caption(&day, FALSE, canvas));
        // Column 10 keeps the background and column 11 is filled, which is the deflation by one
        // pixel.
        EXPECT_EQ(kBack, canvas.Pixel(10, 14));
        EXPECT_NE(kBack, canvas.Pixel(11, 14));
        EXPECT_NE(kBack, canvas.Pixel(40, 14));
    }
    {
        // Today is not deflated and is framed in the today border.
        DibCanvas canvas(80, 30, kBack);
        caption(&day, TRUE, canvas);
        // The same column 10 that stayed empty above now carries the border, so the caption
        // reaches its full rectangle.
        EXPECT_EQ(look.m_clrPlannerTodayBorder, canvas.Pixel(10, 14));
        EXPECT_EQ(look.m_clrPlannerTodayBorder, canvas.Pixel(40, 4));
    }
    {
        // A month view with plain captions draws nothing.
        look.m_bPlannerMonthCaptionPlain = TRUE;
        DibCanvas canvas(80, 30, kBack);
        // Today is passed as TRUE, yet the answer is the plain caption's text colour: the flag set
        // above takes precedence over the today colours.
        EXPECT_EQ(look.m_clrPlannerNcText, caption(&month, TRUE, canvas));
        EXPECT_EQ(80 * 30, canvas.CountColor(CRect(0, 0, 80, 30), kBack));
    }
}

// The first call passes 0xFF000000 and gets a set built from the system colours and
// m_clrPlannerWork; the second passes a real base and gets entries derived from it. Entry 7 shows
// the switch: the bar face first, a lightened base afterwards.
TEST_F(Planner2007, GanttColoursWithAndWithoutABaseColour)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    look.m_clrPlannerWork = RGB(200, 200, 200);
    CDARAGanttColors colours;
    look.GetGanttColors(nullptr, &colours, 0xFF000000);
    EXPECT_EQ(DARAGlobals().m_clrBarFace, colours.clr[7]);
    EXPECT_EQ(RGB(255, 255, 255), colours.clr[1]);
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerNonWorkColor(RGB(200, 200, 200), TRUE), colours.clr[2]);
    // Entries 6 and 10 share one colour, as do 8 and 11, so a change to one of a pair has to be
    // made to the other as well.
    EXPECT_EQ(colours.clr[6], colours.clr[10]);
    EXPECT_EQ(colours.clr[8], colours.clr[11]);
    // Pure blue lightened to a lightness of 0.55.
    double h = 0, s = 0, l = 0;
    // Just the lightness is checked. The tolerance of 0.01 leaves room for rounding to 8-bit
    // channels, where one step is about 0.004.
    CDARADCPainter::RgbToHls(colours.clr[3], &h, &s, &l);
    EXPECT_NEAR(0.55, l, 0.01);

    const COLORREF base = RGB(120, 160, 220);
    // The same structure is filled again, so the entries checked below must be overwritten, not
    // kept from the first call.
    look.GetGanttColors(nullptr, &colours, base);
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerLightColor(base, TRUE, TRUE), colours.clr[7]);
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerSelectionColor(base), colours.clr[8]);
}

TEST_F(Planner2007, GanttHeaderLabelsInTheButtonOrHotTrackColour)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    // Set after the look read the system colours.
    CDARAGlobals& g = DARAGlobals();
    // Three distinct colours, so that each answer shows which global it came from.
    g.m_clrButtonText = RGB(1, 2, 3);
    g.m_clrWindowText = RGB(4, 5, 6);
    g.m_clrLinkText = RGB(7, 8, 9);
    EXPECT_EQ(RGB(1, 2, 3), look.GetGanttHeaderTextColor(FALSE));
    EXPECT_EQ(RGB(7, 8, 9), look.GetGanttHeaderTextColor(TRUE));
    // Without a usable style, the older look's window text.
    g.m_nBitsPerPixel = 8;
    // The same look object now answers differently, so whether the style is usable is decided at
    // the call, not when the look is built.
    EXPECT_EQ(RGB(4, 5, 6), look.GetGanttHeaderTextColor(FALSE));
}

TEST_F(Planner2007, GridHeaderItem)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    look.m_clrGridHeaderNormalBorder = RGB(90, 20, 20);
    // The pen must be empty before CreatePen: a GDI object that already holds a handle asserts in
    // debug builds when another is attached.
    look.m_penGridSeparator.DeleteObject();
    look.m_penGridSeparator.CreatePen(PS_SOLID, 1, RGB(20, 20, 90));
    DibCanvas canvas(60, 30, kBack);
    CDC dc;
    dc.Attach(canvas.Dc());
    // Despite the name, this call fills the item as well as bordering it, as the last probe
    // checks. The rectangle's last row is 24 and its last column 49, where the separator stands.
    look.OnDrawGridHeaderItemBorder(nullptr, &dc, CRect(0, 0, 50, 25), FALSE);
    dc.Detach();
    EXPECT_EQ(RGB(90, 20, 20), canvas.Pixel(20, 0));
    EXPECT_EQ(RGB(90, 20, 20), canvas.Pixel(20, 24));
    // The separator runs from a fifth of the height to a fifth from the bottom.
    EXPECT_EQ(RGB(20, 20, 90), canvas.Pixel(49, 12));
    // A fifth of the height is 25 / 5 = 5, so row 3 lies above the separator while row 12 lies
    // within it.
    EXPECT_NE(RGB(20, 20, 90), canvas.Pixel(49, 3));
    EXPECT_NE(kBack, canvas.Pixel(20, 12));
}

// An hour line keeps the 2003 look's colour unless the third argument is 0x10; other lines take
// the view colour, 200 x 0.5 = 100.
TEST_F(Planner2007, SeparatorColourOfHourAndOtherLines)
{
    Look2007WithStyle look;
    look.m_clrPlannerWork = RGB(200, 200, 200);
    CDARAPlannerViewWeek week;
    // The qualified name bypasses virtual dispatch, so the 2003 look's code answers on this very
    // object and with its colours.
    const COLORREF older = look.CDARAVisualManager2003::GetPlannerSeparatorColor(1, 0, 0);
    const COLORREF viewColour = RGB(100, 100, 100);  // V x 0.5
    EXPECT_EQ(older, look.GetPlannerSeparatorColor(&week, TRUE, 0));
    EXPECT_TRUE(ColorNear(viewColour, look.GetPlannerSeparatorColor(&week, TRUE, 0x10), 1));
    EXPECT_TRUE(ColorNear(viewColour, look.GetPlannerSeparatorColor(&week, FALSE, 0), 1));
    // The planner's plain question is a line that is not an hour's.
    EXPECT_TRUE(ColorNear(viewColour, look.GetPlannerSeparatorColor(0, 0, 0), 1));
    // From here the style is not usable, and even a line that is not an hour's falls back to the
    // 2003 answer.
    DARAGlobals().m_nBitsPerPixel = 8;
    EXPECT_EQ(look.CDARAVisualManager2003::GetPlannerSeparatorColor(0, 0, 0), look.GetPlannerSeparatorColor(&week, FALSE, 0));
}

// A selected cell is filled with the light step, 200 x 1.14 = 228, whether it is working time or
// not; an unselected working cell is white. Today adds a frame in the week view without changing
// the fill.
TEST_F(Planner2007, TimeCellSelectedAndToday)
{
    Look2007WithStyle look;
    look.m_clrPlannerWork = RGB(200, 200, 200);
    look.m_clrPlannerTodayBorder = RGB(238, 147, 17);
    const COLORREF today = look.m_clrPlannerTodayBorder, light = RGB(228, 228, 228);
    CDARAPlannerViewWeek week;
    CDARAPlannerViewDay day;
    const struct {
        const char* name;
        CDARAPlannerView* view;
        BOOL isToday, selected, work;
        COLORREF inside, edge;  // edge: x 10, the cell's left column
    } cases[] = {
        {"selected today", &week, TRUE, TRUE, TRUE, light, today},
        {"today", &week, TRUE, FALSE, TRUE, RGB(255, 255, 255), today},
        {"selected", &week, FALSE, TRUE, FALSE, light, light},
        {"plain working", &week, FALSE, FALSE, TRUE, RGB(255, 255, 255), RGB(255, 255, 255)},
        // A day view shows one day: no frame for today.
        {"today in a day view", &day, TRUE, FALSE, TRUE, RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(60, 50, kBack);
        CDC dc;
        dc.Attach(canvas.Dc());
        // The fill call has no parameters for today and selection, so the look has to remember
        // them from here. This must come before each fill, or the cell is painted with the
        // previous cell's state.
        look.PreparePlannerBackItem(c.isToday, c.selected);
        look.OnFillPlannerBackItem(&dc, c.view, CRect(10, 10, 50, 40), c.work);
        dc.Detach();
        EXPECT_TRUE(ColorNear(c.inside, canvas.Pixel(30, 20), 1)) << uitest::DescribeColor(canvas.Pixel(30, 20));
        EXPECT_TRUE(ColorNear(c.edge, canvas.Pixel(10, 20), 1)) << uitest::DescribeColor(canvas.Pixel(10, 20));
        // Tested on the expected edge, not on isToday, because the day view row is today as well
        // but has no frame. The cell spans columns 10 to 49 and rows 10 to 39, so x 9 and y 40 lie
        // just outside it, and y 41 must stay untouched.
        if (c.edge == today) {
            // Two frames: one pixel in on the right, one pixel out on the
            // left and at the bottom.
            for (const CPoint& p : {CPoint(9, 20), CPoint(48, 20), CPoint(49, 20), CPoint(30, 40), CPoint(30, 10)})
                EXPECT_EQ(today, canvas.Pixel(p.x, p.y)) << p.x << "," << p.y;
            EXPECT_EQ(kBack, canvas.Pixel(30, 41));
        }
    }
}

// The fill is the selection step, 200 x 0.56 = 112, and starts one pixel inside the cell: column
// 10 keeps the background and column 11 is filled. Today's frame covers both columns and the row
// above the cell, and it goes over the fill when both are asked for.
TEST_F(Planner2007, DayCellFillAndTodayFrame)
{
    Look2007WithStyle look;
    look.m_clrPlannerWork = RGB(200, 200, 200);
    const COLORREF today = look.m_clrPlannerTodayBorder, selection = RGB(112, 112, 112);
    CDARAPlannerViewMonth month;
    const struct {
        const char* name;
        BOOL isToday, fill;
        COLORREF inside, x10, x11, top;  // top: y 9, above the cell
    } cases[] = {
        {"filled", FALSE, TRUE, selection, kBack, selection, kBack},
        {"today", TRUE, FALSE, kBack, today, today, today},
        {"filled today", TRUE, TRUE, selection, today, today, today},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(60, 50, kBack);
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawPlannerDayCell(&dc, &month, CRect(10, 10, 50, 40), c.isToday, c.fill);
        dc.Detach();
        EXPECT_TRUE(ColorNear(c.inside, canvas.Pixel(30, 20), 1)) << uitest::DescribeColor(canvas.Pixel(30, 20));
        EXPECT_TRUE(ColorNear(c.x10, canvas.Pixel(10, 20), 1)) << uitest::DescribeColor(canvas.Pixel(10, 20));
        EXPECT_TRUE(ColorNear(c.x11, canvas.Pixel(11, 20), 1)) << uitest::DescribeColor(canvas.Pixel(11, 20));
        EXPECT_EQ(c.top, canvas.Pixel(30, 9));
    }
}

// Both views draw on one canvas in separate rectangles. The month bar's rows are 10 to 39, so the
// line runs from 10 - 2 = 8 to 39 + 2 = 41, one pixel wide in column 29.
TEST_F(Planner2007, TimeLineOnlyInAMonthView)
{
    Look2007WithStyle look;
    look.m_clrPlannerNcText = RGB(5, 60, 90);
    CDARAPlannerViewMonth month;
    CDARAPlannerViewWeek week;
    DibCanvas canvas(60, 50, kBack);
    CDC dc;
    dc.Attach(canvas.Dc());
    look.OnDrawPlannerTimeLine(&dc, &month, CRect(10, 10, 30, 40));
    look.OnDrawPlannerTimeLine(&dc, &week, CRect(35, 10, 55, 40));
    dc.Detach();
    // From two above the bar to two below it, at its right edge.
    EXPECT_EQ(RGB(5, 60, 90), canvas.Pixel(29, 8));
    EXPECT_EQ(RGB(5, 60, 90), canvas.Pixel(29, 41));
    EXPECT_EQ(kBack, canvas.Pixel(29, 7));
    EXPECT_EQ(kBack, canvas.Pixel(29, 42));
    EXPECT_EQ(kBack, canvas.Pixel(28, 20));
    // The week view's rectangle is 20 x 30 = 600 pixels, all still background.
    EXPECT_EQ(600, canvas.CountColor(RECT{35, 10, 55, 40}, kBack));
}

TEST_F(Planner2007, TheTimeMarkerIsThe2003Looks)
{
    // The look has no marker of its own: today's caption colours stay off it.
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    // Colours chosen to stand out, so that a count of zero below shows the marker did not use
    // them.
    look.m_clrPlannerTodayCaption2Start = RGB(1, 2, 3);
    look.m_clrPlannerTodayBorder = RGB(4, 5, 6);
    CDARAPlannerViewDay day;
    const CRect rect(5, 10, 55, 16);
    DibCanvas canvas(60, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawPlannerTimeMarker(dc, &day, rect); });
    EXPECT_EQ(0, canvas.CountColor(RECT{0, 0, 60, 30}, RGB(1, 2, 3)));
    EXPECT_EQ(0, canvas.CountColor(RECT{0, 0, 60, 30}, RGB(4, 5, 6)));
    // The first drawing goes through the look's virtual method, the second straight to the 2003
    // implementation on the same object. An override that painted differently would make the two
    // disagree.
    ExpectSamePixels(
        60, 30, kBack, [&](CDC* dc) { look.OnDrawPlannerTimeMarker(dc, &day, rect); },
        [&](CDC* dc) { look.CDARAVisualManager2003::OnDrawPlannerTimeMarker(dc, &day, rect); },
        {CPoint(30, 10), CPoint(30, 12), CPoint(30, 15), CPoint(5, 13), CPoint(54, 13), CPoint(30, 17)});
}

TEST_F(Planner2007, GroupByBoxAndItsItems)
{
    Look2007WithStyle look;
    look.m_clrGridHeaderNormalStart = RGB(250, 250, 250);
    look.m_clrGridHeaderNormalFinish = RGB(150, 150, 150);
    look.m_clrGridHeaderNormalBorder = RGB(90, 20, 20);
    const CDARAGlobals& g = DARAGlobals();
    DibCanvas canvas(100, 40, kBack);
    CDC dc;
    dc.Attach(canvas.Dc());
    const COLORREF text = look.OnFillGridGroupByArea(&dc, CRect(0, 0, 100, 40));
    // Drawn after the area, since the area's fill would cover it. The item ends at column 59, so
    // the probe at x 80 sees the area alone.
    look.OnDrawGridGroupItemBorder(nullptr, &dc, CRect(10, 5, 60, 35));
    dc.Detach();
    EXPECT_EQ(g.m_clrBarText, text);
    EXPECT_EQ(g.m_clrBarFace, canvas.Pixel(80, 20));
    EXPECT_EQ(RGB(90, 20, 20), canvas.Pixel(10, 20));
    EXPECT_EQ(RGB(90, 20, 20), canvas.Pixel(59, 20));
    // Rows 6 and 33 lie just inside the border rows 5 and 34. The gradient loses about 100 / 30 =
    // 3.3 per row, giving roughly 247 and 157 there, within the tolerance of 10.
    EXPECT_TRUE(ColorNear(RGB(250, 250, 250), canvas.Pixel(30, 6), 10)) << uitest::DescribeColor(canvas.Pixel(30, 6));
    EXPECT_TRUE(ColorNear(RGB(150, 150, 150), canvas.Pixel(30, 33), 10)) << uitest::DescribeColor(canvas.Pixel(30, 33));
}

// A Gantt header cell closes with its border line at the bottom when its
// header row sits above the tasks, at the top below them or without a row.
TEST_F(Planner2007, GanttHeaderCellBorderFollowsItsRow)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    const COLORREF kBorder = RGB(255, 0, 255);
    look.m_clrGridHeaderNormalBorder = kBorder;
    // The first row keeps its default bAtTop, which the first case relies on being set; the second
    // row clears it.
    CDARAGanttHeaderRow above, below;
    below.bAtTop = FALSE;
    const CRect rect(4, 2, 60, 22);
    struct Case {
        const char* name;
        const CDARAGanttHeaderRow* row;
        bool withCell;
        int lineY;
    } const cases[] = {
        {"row above the tasks", &above, true, rect.bottom - 1},
        {"row below the tasks", &below, true, rect.top},
        {"cell without a row", nullptr, true, rect.top},
        {"no cell", nullptr, false, rect.top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(70, 30, kBack);
        CDARAGanttHeaderCellInfo cell;
        cell.rectCell = rect;
        cell.pHeaderRow = const_cast<CDARAGanttHeaderRow*>(c.row);
        // The method takes a pointer to the rectangle, so it gets a copy and the expected
        // positions stay tied to the constant one.
        CRect drawn = rect;
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawGanttHeaderCell(0, &dc, &drawn, FALSE, c.withCell ? &cell : nullptr);
        dc.Detach();
        // The opposite edge, row 2 or row 21, must not carry the border colour; otherwise a full
        // frame would pass as well.
        const int otherY = c.lineY == rect.top ? rect.bottom - 1 : rect.top;
        EXPECT_EQ(kBorder, canvas.Pixel(rect.left + 10, c.lineY));
        EXPECT_NE(kBorder, canvas.Pixel(rect.left + 10, otherY));
    }
}

}  // namespace
