// The 2007 look's grid parts beyond the column header: row headers, the
// select-all corner with its triangle and double frame, the style's grid
// colour set and the text colour of group rows, each falling back to the
// 2003 look without a usable style.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/ribbon/DARATagParser.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

using Grid2007 = FullColourStyle;

// A usable look with distinct header colours.
struct GridLook : Look2007WithStyle {
    // The base constructor has already run, so these values replace whatever it put in the same
    // fields. Each normal colour differs from its pressed counterpart, which lets a single pixel
    // show which state was drawn.
    GridLook()
    {
        m_clrGridHeaderNormalStart = RGB(250, 250, 250);
        m_clrGridHeaderNormalFinish = RGB(150, 150, 150);
        m_clrGridHeaderNormalBorder = RGB(90, 20, 20);
        m_clrGridHeaderPressedStart = RGB(250, 200, 100);
        m_clrGridHeaderPressedFinish = RGB(200, 100, 0);
        m_clrGridHeaderPressedBorder = RGB(20, 90, 20);
        m_clrGridHeaderAllNormalBackStart = RGB(240, 240, 255);
        m_clrGridHeaderAllNormalBackFinish = RGB(200, 200, 255);
        // Start and finish are equal here and in the pressed pair, so a gradient between them is
        // one flat colour that the corner test can compare exactly.
        m_clrGridHeaderAllNormalSignStart = RGB(60, 60, 60);
        m_clrGridHeaderAllNormalSignFinish = RGB(60, 60, 60);
        m_clrGridHeaderAllPressedBackStart = RGB(255, 240, 240);
        m_clrGridHeaderAllPressedBackFinish = RGB(255, 200, 200);
        m_clrGridHeaderAllPressedSignStart = RGB(120, 0, 0);
        m_clrGridHeaderAllPressedSignFinish = RGB(120, 0, 0);
        // The frame colours differ between the states by one unit in a channel, which is enough
        // because they are compared exactly and not with a tolerance.
        m_clrGridHeaderAllNormalBorderHighlighted = RGB(255, 255, 254);
        m_clrGridHeaderAllNormalBorderShadow = RGB(100, 100, 101);
        m_clrGridHeaderAllPressedBorderHighlighted = RGB(254, 255, 255);
        m_clrGridHeaderAllPressedBorderShadow = RGB(101, 100, 100);
        // An MFC pen that still owns a handle must release it before CreatePen can attach a new
        // one.
        m_penGridSeparator.DeleteObject();
        m_penGridSeparator.CreatePen(PS_SOLID, 1, RGB(20, 20, 90));
    }
};

// Draws the border of one row header item in both states and probes single pixels. The rectangle's
// right and bottom are exclusive: for (2, 2, 32, 22) the last column inside is 31, and row 22
// already lies below it.
TEST_F(Grid2007, RowHeaderItemByState)
{
    for (BOOL pressed : {FALSE, TRUE}) {
        SCOPED_TRACE(pressed ? "pressed" : "normal");
        GridLook look;
        ASSERT_TRUE(look.IsStyleUsable());
        DibCanvas canvas(40, 30, kBack);
        // Starts as TRUE so that the FALSE expected below can only have come from the call.
        BOOL answer = TRUE;
        DrawOn(canvas, [&](CDC* dc) { answer = look.OnDrawGridRowHeaderItemBorder(nullptr, dc, CRect(2, 2, 32, 22), pressed); });
        EXPECT_FALSE(answer);
        const COLORREF border = pressed ? RGB(20, 90, 20) : RGB(90, 20, 20);
        EXPECT_EQ(border, canvas.Pixel(2, 10));    // left
        EXPECT_EQ(border, canvas.Pixel(31, 10));   // right - 1
        EXPECT_EQ(border, canvas.Pixel(2, 22));    // both reach one below the bottom
        EXPECT_EQ(RGB(20, 20, 90), canvas.Pixel(15, 22));  // separator along the bottom
        EXPECT_EQ(kBack, canvas.Pixel(15, 2));     // the top row is left alone
        // Horizontal gradient from start (left) to finish (right).
        const COLORREF start = pressed ? RGB(250, 200, 100) : RGB(250, 250, 250);
        const COLORREF finish = pressed ? RGB(200, 100, 0) : RGB(150, 150, 150);
        // Sampled one pixel inside the side borders. The widest channel change is 100 over about
        // 28 columns, some 3.6 a column, so a tolerance of 12 allows roughly three columns of
        // drift.
        EXPECT_TRUE(uitest::ColorNear(start, canvas.Pixel(3, 10), 12));
        EXPECT_TRUE(uitest::ColorNear(finish, canvas.Pixel(30, 10), 12));
    }
}

// Fills the corner on a new canvas for each case, so no pixel left by one case can satisfy the
// next.
TEST_F(Grid2007, SelectAllCornerHasItsTriangle)
{
    struct Case {
        const char* name;
        CRect rect;
        BOOL pressed;
        // Whether the sign is expected. Its square is inset 5 pixels from each side, (5, 5, 25,
        // 25) in a 30 pixel corner; the same inset leaves no width in a corner 10 pixels wide.
        bool triangle;
    } cases[] = {
        {"normal", CRect(0, 0, 30, 30), FALSE, true},
        {"pressed", CRect(0, 0, 30, 30), TRUE, true},
        {"too small", CRect(0, 0, 10, 30), FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLook look;
        DibCanvas canvas(40, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillGridSelectAllArea(nullptr, dc, c.rect, c.pressed); });
        const COLORREF sign = c.pressed ? RGB(120, 0, 0) : RGB(60, 60, 60);
        // The sign fills the bottom-right half of (5, 5, 25, 25).
        EXPECT_EQ(c.triangle, canvas.Pixel(23, 23) == sign);
        // The square's diagonal is x + y = 30. This pixel sums to 31 and is just inside the
        // triangle, while (7, 20) sums to 27 and stays outside. In the narrow case x 23 is beyond
        // the corner, so the probes at x 7 are the ones that look within it.
        EXPECT_EQ(c.triangle, canvas.Pixel(23, 8) == sign);
        EXPECT_NE(sign, canvas.Pixel(7, 7));
        EXPECT_NE(sign, canvas.Pixel(7, 20));
        EXPECT_NE(kBack, canvas.Pixel(2, 2));
        // The clip is removed afterwards.
        DrawOn(canvas, [&](CDC* dc) { dc->FillSolidRect(0, 0, 3, 3, RGB(1, 2, 3)); });
        // Pixel (1, 1) is outside the triangle, so a clip still set on the DC would have kept this
        // fill from reaching it.
        EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(1, 1));
    }
}

// For (2, 2, 30, 30) the outer frame is on columns 2 and 29 in the header border colour, and the
// inner one on columns 3 and 28, highlighted at the left and shadowed at the right.
TEST_F(Grid2007, SelectAllBorderIsTwoFrames)
{
    for (BOOL pressed : {FALSE, TRUE}) {
        SCOPED_TRACE(pressed ? "pressed" : "normal");
        GridLook look;
        DibCanvas canvas(40, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawGridSelectAllAreaBorder(nullptr, dc, CRect(2, 2, 30, 30), pressed); });
        EXPECT_EQ(pressed ? RGB(20, 90, 20) : RGB(90, 20, 20), canvas.Pixel(2, 15));
        EXPECT_EQ(pressed ? RGB(20, 90, 20) : RGB(90, 20, 20), canvas.Pixel(29, 15));
        EXPECT_EQ(pressed ? RGB(254, 255, 255) : RGB(255, 255, 254), canvas.Pixel(3, 15));
        EXPECT_EQ(pressed ? RGB(101, 100, 100) : RGB(100, 100, 101), canvas.Pixel(28, 15));
        // Only frames are drawn: the middle keeps the canvas background.
        EXPECT_EQ(kBack, canvas.Pixel(15, 15));
    }
}

// Marks three members in different parts of the style's set, then checks that the caller's
// structure receives them along with one the test never set.
TEST_F(Grid2007, ColourSetIsTheStyles)
{
    GridLook look;
    look.m_GridColors.m_clrHorzLine = RGB(1, 2, 3);
    look.m_GridColors.m_HeaderColors.m_clrBackground = RGB(4, 5, 6);
    look.m_GridColors.m_EvenColors.m_clrBackground = RGB(7, 8, 9);
    CDARAGridColors colors;
    colors.m_OddColors.m_clrText = RGB(99, 99, 99);  // not in the style: overwritten too
    EXPECT_TRUE(look.GetGridColors(nullptr, colors, RGB(77, 77, 77)));
    EXPECT_EQ(RGB(1, 2, 3), colors.m_clrHorzLine);
    EXPECT_EQ(RGB(4, 5, 6), colors.m_HeaderColors.m_clrBackground);
    EXPECT_EQ(RGB(7, 8, 9), colors.m_EvenColors.m_clrBackground);
    // Compared with the look's own value, since the test assigns no odd row text colour.
    EXPECT_EQ(look.m_GridColors.m_OddColors.m_clrText, colors.m_OddColors.m_clrText);
}

// The bar colour flag decides first: without it the window text is used even outside a dialog.
// With it, the place chooses between the bar text and the shadow colour.
TEST_F(Grid2007, GroupRowTextByColourFlagAndPlace)
{
    struct Case {
        const char* name;
        BOOL barColors, notInDialog;
        COLORREF text;
    } cases[] = {
        {"window colours", FALSE, TRUE, RGB(1, 1, 1)},
        {"bar colours outside a dialog", TRUE, TRUE, RGB(2, 2, 2)},
        {"bar colours in a dialog", TRUE, FALSE, RGB(3, 3, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLook look;
        // Distinct text colours, set after the look has loaded its own.
        CDARAGlobals& g = DARAGlobals();
        // These are shared globals, so the fixture's TearDown has to reload them for later tests.
        g.m_clrWindowText = RGB(1, 1, 1);
        g.m_clrBarText = RGB(2, 2, 2);
        g.m_clrShadow = RGB(3, 3, 3);
        CDARAGridCtrl grid;
        grid.m_bBarColors = c.barColors;
        grid.m_notInDialog = c.notInDialog;
        DibCanvas canvas(40, 20, kBack);
        // Black matches none of the three expected colours, so a result that was never assigned
        // fails.
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnFillGridGroupRow(&grid, dc, CRect(0, 0, 40, 20), FALSE); });
        EXPECT_EQ(c.text, text);
        EXPECT_NE(kBack, canvas.Pixel(20, 10));  // the inherited fill still ran
    }
}

}  // namespace
