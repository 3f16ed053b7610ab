// Cells and the grid drawn into memory DCs over DIB sections, probed by
// pixel; the whole grid is also written as a PNG for review.
#include "GridTestSupport.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

using namespace gridtest;
using uitest::DibCanvas;

namespace {

const COLORREF kPaper = RGB(1, 2, 3);

// A CDC over a canvas for the test's scope.
class CanvasDC : public CDC {
public:
    explicit CanvasDC(DibCanvas& canvas) { Attach(canvas.Dc()); }
    ~CanvasDC() override { Detach(); }
};

struct DrawFixture : ::testing::Test {
    DrawFixture() : grid(4, 4, 1, 1)
    {
        grid.SetGridLines(CCellGridCtrl::GridLinesBoth);
        for (int row = 0; row < 4; row++)
            for (int col = 0; col < 4; col++)
                grid.SetItemText(row, col, L"");
    }
    ProbeGrid grid;
    DibCanvas canvas{80, 40, kPaper};
};

TEST_F(DrawFixture, EmptyRectangleDrawsNothing)
{
    CanvasDC dc(canvas);
    CCellGridCellBase* cell = grid.GetCell(2, 2);
    EXPECT_FALSE(cell->Draw(&dc, 2, 2, CRect(10, 10, 10, 30), TRUE));
    EXPECT_FALSE(cell->Draw(&dc, 2, 2, CRect(10, 10, 30, 9), TRUE));
    EXPECT_FALSE(cell->Draw(nullptr, 2, 2, CRect(0, 0, 20, 20), TRUE));
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 80, 40), kPaper), 80 * 40);
}

TEST_F(DrawFixture, SelectedCellIsHighlightedWhateverEraseSays)
{
    CanvasDC dc(canvas);
    grid.SetItemState(2, 2, CGST_SELECTED);
    ASSERT_TRUE(grid.GetCell(2, 2)->Draw(&dc, 2, 2, CRect(0, 0, 39, 19), FALSE));
    // Grown by one pixel to the right and down.
    EXPECT_EQ(canvas.Pixel(39, 19), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(canvas.Pixel(2, 2), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(canvas.Pixel(40, 20), kPaper);
}

TEST_F(DrawFixture, OwnBackgroundIsAlwaysErased)
{
    CanvasDC dc(canvas);
    CCellGridCellBase* cell = grid.GetCell(2, 2);
    ASSERT_TRUE(cell->Draw(&dc, 2, 2, CRect(0, 0, 39, 19), FALSE));
    EXPECT_EQ(canvas.Pixel(5, 5), kPaper);  // default background, no erase
    cell->SetBackClr(RGB(0, 200, 0));
    ASSERT_TRUE(cell->Draw(&dc, 2, 2, CRect(0, 0, 39, 19), FALSE));
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(0, 200, 0));
}

TEST_F(DrawFixture, FocusFrameIsOnePixelLargerWithoutGridLines)
{
    CCellGridCellBase* cell = grid.GetCell(2, 2);
    cell->SetTextClr(RGB(255, 0, 0));
    cell->SetState(cell->GetState() | CGST_FOCUSED);
    RECT frames[2];
    for (int lines = 0; lines < 2; lines++) {
        canvas.Fill(kPaper);
        grid.SetGridLines(lines ? CCellGridCtrl::GridLinesBoth : CCellGridCtrl::GridLinesNone);
        CanvasDC dc(canvas);
        ASSERT_TRUE(cell->Draw(&dc, 2, 2, CRect(0, 0, 39, 19), TRUE));
        frames[lines] = canvas.BoundsOfColor(RGB(255, 0, 0));
    }
    EXPECT_EQ(frames[1].right - frames[1].left, 39);  // with lines: 0..38
    EXPECT_EQ(frames[0].right - frames[0].left, 40);  // without: 0..39
    EXPECT_EQ(frames[0].bottom - frames[0].top, frames[1].bottom - frames[1].top + 1);
}

TEST_F(DrawFixture, FixedCellsLookRaisedOrSunkenByTheFocus)
{
    CCellGridCellBase* header = grid.GetCell(0, 2);
    {
        CanvasDC dc(canvas);
        ASSERT_TRUE(header->Draw(&dc, 0, 2, CRect(0, 0, 39, 19), TRUE));
    }
    auto luma = [](COLORREF c) { return GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11; };
    // Raised: light top-left, dark right and bottom.
    EXPECT_EQ(canvas.Pixel(5, 0), ::GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(canvas.Pixel(39, 5), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.Pixel(5, 19), ::GetSysColor(COLOR_3DDKSHADOW));

    grid.SetFocusCell(2, 2);  // in the header's column
    canvas.Fill(kPaper);
    {
        CanvasDC dc(canvas);
        ASSERT_TRUE(header->Draw(&dc, 0, 2, CRect(0, 0, 39, 19), TRUE));
    }
    // Sunken over the grown rectangle: dark at the top, light at the bottom.
    EXPECT_NE(canvas.Pixel(5, 0), ::GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_LT(luma(canvas.Pixel(5, 0)), luma(canvas.Pixel(5, 19)));
}

TEST_F(DrawFixture, SortArrowOnlyInRowZeroOfTheSortColumn)
{
    grid.SortTextItems(2, TRUE, 0);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    {
        CanvasDC dc(canvas);
        grid.SetGridLines(CCellGridCtrl::GridLinesNone);
        ASSERT_TRUE(grid.GetCell(0, 2)->Draw(&dc, 0, 2, CRect(0, 0, 79, 39), TRUE));
    }
    RECT arrow = canvas.BoundsOfColor(shadow);
    ASSERT_LT(arrow.left, arrow.right);
    EXPECT_GT(arrow.left, 40);  // at the right end of the header
    canvas.Fill(kPaper);
    {
        CanvasDC dc(canvas);
        grid.GetCell(0, 1)->Draw(&dc, 0, 1, CRect(0, 0, 79, 39), TRUE);
    }
    RECT none = canvas.BoundsOfColor(shadow);
    EXPECT_GE(none.left, none.right);
}

TEST(GridDraw, TextExtentsFollowTheFontAndFormat)
{
    ProbeGrid grid(2, 2);
    CCellGridCellBase* cell = grid.GetCell(1, 1);
    DibCanvas canvas(10, 10);
    CanvasDC dc(canvas);
    CSize plain = cell->GetTextExtent(L"Hello", &dc);
    const int margin = static_cast<int>(cell->GetMargin());
    EXPECT_GT(plain.cx, 2 * margin);
    // Without a text, the default cell's size.
    CCellGridDefaultCell* def = grid.GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(cell->GetTextExtent(nullptr, &dc), CSize(def->GetWidth(), def->GetHeight()));
    // Word-wrapped text: the widest line sets the width.
    cell->SetFormat(DT_WORDBREAK | DT_LEFT);
    CSize wrapped = cell->GetTextExtent(L"Hello\nHello", &dc);
    EXPECT_EQ(wrapped.cx, plain.cx);
    EXPECT_GT(wrapped.cy, plain.cy);
    // Vertical fonts swap the extent.
    cell->SetFormat(DT_LEFT | DT_SINGLELINE);
    LOGFONTW lf = *cell->GetFont();
    lf.lfEscapement = 900;
    cell->SetFont(&lf);
    CSize vertical = cell->GetTextExtent(L"Hello", &dc);
    CSize upright = plain;
    EXPECT_EQ(vertical.cx, upright.cy);
    EXPECT_EQ(vertical.cy, upright.cx + 4 * margin);
}

TEST(GridDraw, WholeGridWithFixedCellsLinesAndOuterArea)
{
    GridHost host;
    ProbeGrid grid(4, 3, 1, 1);
    CreateGrid(grid, host, 50, 20, 300, 160);
    FillTexts(grid);
    grid.SetOuterBkColor(RGB(0xE6, 0xFF, 0xFF));
    grid.SetGridLineColor(RGB(0, 0, 255));
    grid.SetItemBkColour(2, 2, RGB(255, 200, 0));
    CRect client;
    grid.GetClientRect(client);
    DibCanvas canvas(client.Width(), client.Height(), kPaper);
    {
        CanvasDC dc(canvas);
        grid.OnDraw(&dc);
    }
    canvas.SavePng(L"gridctrl-whole-grid");
    // Cells take 3 x 50 by 4 x 20 pixels; the rest is the outer colour.
    EXPECT_EQ(canvas.Pixel(200, 30), RGB(0xE6, 0xFF, 0xFF));
    EXPECT_EQ(canvas.Pixel(30, 100), RGB(0xE6, 0xFF, 0xFF));
    // Grid lines on the last pixel column and row of non-fixed cells.
    EXPECT_EQ(canvas.Pixel(99, 45), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(75, 59), RGB(0, 0, 255));
    // The coloured cell, and the window colour of the others.
    EXPECT_EQ(canvas.Pixel(105, 45), RGB(255, 200, 0));
    EXPECT_EQ(canvas.Pixel(53, 62), ::GetSysColor(COLOR_WINDOW));
    // The fixed row has the face colour.
    EXPECT_EQ(canvas.Pixel(60, 3), ::GetSysColor(COLOR_BTNFACE));
}

TEST(GridDraw, VirtualPaintAsksForTheVisibleBlockOnce)
{
    GridHost host;
    ProbeGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(1000);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    CreateGrid(grid, host, 50, 20, 300, 160);
    host.Clear();
    host.dispInfo = [](CG_DISPINFO* info) { info->item.strText = L"v"; };
    CRect client;
    grid.GetClientRect(client);
    DibCanvas canvas(client.Width(), client.Height());
    {
        CanvasDC dc(canvas);
        grid.OnDraw(&dc);
    }
    ASSERT_EQ(host.rangeHints.size(), 2u);
    CCellGridCellRange visible = host.rangeHints[0];
    EXPECT_EQ(visible.minRow, 1);
    EXPECT_EQ(visible.minCol, 0);
    EXPECT_EQ(visible.maxCol, 3);
    EXPECT_EQ(visible.maxRow, (client.Height() - 20 - 1) / 20 + 1);
    EXPECT_EQ(host.rangeHints[1], CCellGridCellRange(-1, -1, -1, -1));
    // Only what shows is asked for: the visible rows and the header.
    EXPECT_EQ(host.dispRequests, (visible.maxRow - visible.minRow + 2) * 4);
}

}  // namespace
