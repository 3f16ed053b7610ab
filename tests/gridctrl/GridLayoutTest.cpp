// Hit tests, cell rectangles, scroll limits and bars, scrolling by message
// and by wheel, and keeping a cell in view.
#include "GridTestSupport.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

struct LayoutFixture : ::testing::Test {
    LayoutFixture() : grid(50, 10, 1, 1)
    {
        CreateGrid(grid, host, 60, 20, 400, 260);
        grid.GetClientRect(client);
    }
    GridHost host;
    ProbeGrid grid;
    CRect client;
};

TEST_F(LayoutFixture, PointsBelongToTheCellWhoseLastPixelTheyReach)
{
    // Column 1 spans 60..119, row 1 spans 20..39.
    EXPECT_EQ(grid.GetCellFromPt(CPoint(119, 39), TRUE), CCellGridCellPos(1, 1));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(120, 40), TRUE), CCellGridCellPos(2, 2));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(5, 5), TRUE), CCellGridCellPos(0, 0));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(5, 5), FALSE), CCellGridCellPos(-1, -1));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(-1, 5), TRUE).col, -1);
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(2, 3, rect));
    EXPECT_EQ(rect, CRect(180, 40, 239, 59));
    EXPECT_EQ(grid.GetPointInCell(2, 3, CPoint(185, 45)), CPoint(5, 5));
}

TEST(GridLayout, WithEveryRowOrColumnFixedAPointStillFindsItsScrollingColumnOrRow)
{
    // Not counting fixed cells, a point over fixed rows has no row, but its
    // column is still found among the scrolling columns (and the mirror case).
    struct Case {
        int fixedRows, fixedCols;
        CCellGridCellPos expected;
    } cases[] = {{5, 1, CCellGridCellPos(-1, 2)}, {1, 4, CCellGridCellPos(1, -1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixedRows << " fixed rows, " << c.fixedCols << " fixed columns");
        GridHost host;
        ProbeGrid grid(5, 4, c.fixedRows, c.fixedCols);
        CreateGrid(grid, host, 60, 20, 400, 260);
        EXPECT_EQ(grid.GetCellFromPt(CPoint(125, 25), FALSE), c.expected);
    }
}

TEST_F(LayoutFixture, HiddenColumnsAreNeverHit)
{
    grid.SetColumnWidth(2, 0);
    EXPECT_EQ(grid.GetCellFromPt(CPoint(125, 25), TRUE), CCellGridCellPos(1, 3));
    // Moving right skips the hidden column.
    grid.SetFocusCell(1, 1);
    Key(grid, VK_RIGHT);
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(1, 3));
}

TEST_F(LayoutFixture, ScrollLimitsFollowTheVirtualSize)
{
    EXPECT_EQ(grid.GetShownScrollBars(), 3u);
    EXPECT_EQ(grid.GetVScrollLimit(), 49 * 20 - 1);
    EXPECT_EQ(grid.GetHScrollLimit(), 9 * 60 - 1);
    // A client area no larger than the fixed cells: no bars.
    grid.SetRowHeight(0, 400);
    grid.SetColumnWidth(0, 500);
    grid.ResetScrollBars();
    EXPECT_FALSE(grid.GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(grid.GetStyle() & WS_HSCROLL);
    // Everything fits: limits 0.
    grid.SetRowHeight(0, 20);
    grid.SetColumnWidth(0, 60);
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetVScrollLimit(), 0);
    EXPECT_EQ(grid.GetHScrollLimit(), 0);
}

TEST_F(LayoutFixture, FixedCountChangesSetTheBarsAtOnce)
{
    // Fixed rows and columns never scroll: the bars' ranges cover only the others.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE;
    ASSERT_TRUE(grid.SetFixedRowCount(3));
    ASSERT_TRUE(::GetScrollInfo(grid.m_hWnd, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 47 * 20 - 1);
    ASSERT_TRUE(grid.SetFixedColumnCount(2));
    ASSERT_TRUE(::GetScrollInfo(grid.m_hWnd, SB_HORZ, &info));
    EXPECT_EQ(info.nMax, 8 * 60 - 1);
    ASSERT_TRUE(grid.SetFixedRowCount(0));
    ASSERT_TRUE(::GetScrollInfo(grid.m_hWnd, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 50 * 20 - 1);
}

TEST_F(LayoutFixture, SizeChangesSetTheBarsEveryTimeAndLeaveTheCellsUnpainted)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE;

    // A row far below the view grows: the bar takes the new range at once,
    // and nothing of the cells is to be repainted.
    ::ValidateRect(grid.m_hWnd, nullptr);
    ASSERT_TRUE(grid.SetRowHeight(40, 30));
    ASSERT_TRUE(::GetScrollInfo(grid.m_hWnd, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 49 * 20 + 10 - 1);
    CRect update;
    EXPECT_FALSE(::GetUpdateRect(grid.m_hWnd, update, FALSE)) << "update " << update.left << "," << update.top
                                                                << " " << update.right << "," << update.bottom;

    // A range someone else left on the bar gives way to the grid's own, even
    // when the grid's sizes did not change.
    SCROLLINFO other{};
    other.cbSize = sizeof(other);
    other.fMask = SIF_RANGE;
    other.nMax = 5;
    ::SetScrollInfo(grid.m_hWnd, SB_VERT, &other, FALSE);
    grid.ResetScrollBars();
    ASSERT_TRUE(::GetScrollInfo(grid.m_hWnd, SB_VERT, &info));
    EXPECT_EQ(info.nMax, grid.GetVScrollLimit());
}

TEST_F(LayoutFixture, LineAndPageScrollingMovesWholeCells)
{
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT, FALSE), 20);
    EXPECT_EQ(grid.GetTopLeftScrollCell(FALSE), CCellGridCellPos(2, 1));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(65, 25), TRUE), CCellGridCellPos(2, 1));
    CRect rect;
    EXPECT_FALSE(grid.GetCellRect(1, 1, rect));  // scrolled out
    EXPECT_FALSE(grid.IsCellVisible(1, 1));
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT, FALSE), 20 + client.Height() - 20);
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    SCROLLINFO si{sizeof(si), SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(grid.GetSafeHwnd(), SB_VERT, &si));
    EXPECT_EQ(si.nMax, grid.GetVScrollLimit());
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT, FALSE), grid.GetVScrollLimit() - static_cast<int>(si.nPage) + 1);
    grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT, FALSE), 0);
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(grid.GetTopLeftScrollCell(FALSE).col, 3);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(grid.GetTopLeftScrollCell(FALSE).col, 2);
}

TEST_F(LayoutFixture, WheelScrollsLinesOrPages)
{
    struct Case {
        int linesPerNotch;
        short delta;
        int expectedPos;  // from row 10's position
    } cases[] = {
        {3, -120, 3 * 20}, {3, -40, 20}, {3, 120, -3 * 20}, {-1, -60, 0}, {-1, -120, -1},
    };
    for (const Case& c : cases) {
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        for (int i = 0; i < 10; i++)
            grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        const int start = grid.GetScrollPos32(SB_VERT, FALSE);
        grid.SetWheelScrollLines(c.linesPerNotch);
        CPoint screen(10, 10);
        grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), MAKELPARAM(screen.x, screen.y));
        uitest::PumpPending();
        int expected = c.expectedPos == -1 ? start + client.Height() - 20 : start + c.expectedPos;
        EXPECT_EQ(grid.GetScrollPos32(SB_VERT, FALSE), expected) << c.linesPerNotch << " " << c.delta;
    }
}

TEST_F(LayoutFixture, EnsureVisibleBringsACellIntoView)
{
    grid.EnsureVisible(40, 8);
    EXPECT_TRUE(grid.IsCellVisible(40, 8));
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(40, 8, rect));
    EXPECT_LE(rect.bottom, client.bottom);
    EXPECT_LE(rect.right, client.right);
    grid.EnsureVisible(1, 1);
    EXPECT_TRUE(grid.IsCellVisible(1, 1));
    EXPECT_EQ(grid.GetTopLeftScrollCell(FALSE), CCellGridCellPos(1, 1));

    // A position past the last row and column scrolls towards it as far as
    // the cells go: the last row and column come into view.
    grid.EnsureVisible(60, 15);
    EXPECT_TRUE(grid.IsCellVisible(49, 9));
    EXPECT_GT(grid.GetScrollPos32(SB_HORZ, FALSE), 0);
    EXPECT_GT(grid.GetScrollPos32(SB_VERT, FALSE), 0);
}

TEST_F(LayoutFixture, AutoSizeFitsTheWidestText)
{
    grid.SetItemText(3, 2, L"a rather long text for this column");
    ASSERT_TRUE(grid.AutoSizeColumn(2, 0, TRUE));
    CClientDC dc(&grid);
    CSize extent = grid.GetCell(3, 2)->GetCellExtent(&dc);
    EXPECT_EQ(grid.GetColumnWidth(2), extent.cx);
    EXPECT_GT(grid.GetColumnWidth(2), 60);
    grid.SetColumnWidth(4, 0);
    EXPECT_FALSE(grid.AutoSizeColumn(4, 0, TRUE));  // hidden columns stay hidden
    EXPECT_FALSE(grid.AutoSizeColumn(10, 0, TRUE));
}

TEST(GridLayout, AGridWithoutAWindowStillSizesToItsTexts)
{
    // Measured on the DC the platform hands out for no window (the screen's).
    ProbeGrid grid(3, 3);
    grid.SetItemText(1, 1, L"a rather long text for this column");
    grid.SetItemText(2, 2, L"text");
    CClientDC dc(nullptr);
    ASSERT_TRUE(grid.AutoSizeColumn(1, 0, TRUE));
    EXPECT_EQ(grid.GetColumnWidth(1), grid.GetCell(1, 1)->GetCellExtent(&dc).cx);
    ASSERT_TRUE(grid.AutoSizeRow(2, TRUE));
    int tallest = 0;
    for (int col = 0; col < 3; col++)
        tallest = (std::max)(tallest, static_cast<int>(grid.GetCell(2, col)->GetCellExtent(&dc).cy));
    EXPECT_EQ(grid.GetRowHeight(2), tallest);
}

}  // namespace
