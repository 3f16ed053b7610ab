// Merged blocks of cells: one value, one rectangle, selected and edited as
// one, painted without the lines between their cells.
#include "GridTestSupport.h"
#include "UiHarness.h"
#include "officeui/controls/DARAGridPercentItem.h"
#include "officeui/grid/DARAGridMergedRange.h"

#include <gtest/gtest.h>

#include <utility>

using namespace grid_test;

namespace {

// Four rows of three columns; rows 1..2 of columns 0..1 merged.
class GridMerged : public ::testing::Test {
protected:
    GridMerged() : m_f(3, 90)
    {
        // Columns 0 and 1 start as empty strings, so a text read from a covered cell can only have
        // come from the top-left one.
        for (int i = 0; i < 4; ++i)
            m_f.AddRow({Str(L""), Str(L""), I4(i)}, FALSE);
        // One layout after the loop gives the cells the rectangles that the tests read.
        m_f.Grid().RecalcLayout();
        // The range takes left column, top row, right column, bottom row, so (0, 1, 1, 2) is
        // columns 0..1 of rows 1..2. The block is not deleted here: the four cells hold it, and it
        // goes with the last of them.
        m_block = new CDARAGridMergedRange(CDARAGridRange(0, 1, 1, 2));
        for (int row = 1; row <= 2; ++row)
            for (int column = 0; column <= 1; ++column)
                Item(row, column)->SetMergedRange(m_block);
    }
    // The row is looked up by its shown position on each call, so an index means another row once
    // a row above it is removed. There is no null check: the row must exist.
    CDARAGridItem* Item(int row, int column) { return m_f.Grid().GetShownRow(row)->GetItem(column); }
    GridFixture m_f;
    // Valid only while at least one cell still holds the block.
    CDARAGridMergedRange* m_block;
};

}  // namespace

TEST_F(GridMerged, EveryCellShowsTheTopLeftValueAndTheBlocksRectangle)
{
    // One reference for each of the 2 x 2 cells; the fixture's own pointer is not counted.
    EXPECT_EQ(4, m_block->GetRefCount());
    EXPECT_EQ(Item(1, 0), Item(2, 1)->GetMergedMainItem());
    Item(1, 0)->SetValue(Str(L"block"));
    EXPECT_EQ(CString(L"block"), Item(2, 1)->FormatItem());
    const CRect a = Item(1, 0)->GetRect(), d = Item(2, 1)->GetRect();
    // The left and top of the first cell with the right and bottom of the last one.
    const CRect expected(a.left, a.top, d.right, d.bottom);
    EXPECT_EQ(expected, Item(1, 0)->GetMergedRect());
    EXPECT_EQ(expected, Item(2, 1)->GetMergedRect());
    CDARAGridRange cells;
    EXPECT_TRUE(Item(2, 0)->GetMergedCells(&cells));
    EXPECT_EQ(CDARAGridRange(0, 1, 1, 2), cells);
    // A cell without a block answers FALSE here and gives an all-zero rectangle below.
    EXPECT_FALSE(Item(0, 0)->GetMergedCells(&cells));
    EXPECT_EQ(CRect(0, 0, 0, 0), Item(0, 0)->GetMergedRect());
}

TEST_F(GridMerged, ACellOfTheBlockSelectsTheWholeBlock)
{
    // The bottom-right cell is chosen on purpose: a selection that ignored the block would come
    // out as (1, 2, 1, 2).
    m_f.Grid().SetCurSel(2, 1, 0x20 | 0x80);
    CDARAGridRange range;
    ASSERT_TRUE(m_f.Grid().GetSelection(0, range));
    EXPECT_EQ(CDARAGridRange(0, 1, 1, 2), range);
    EXPECT_TRUE(Item(1, 0)->IsSelected());
    // In the block's first row but in column 2, so the selection must not widen to the whole row.
    EXPECT_FALSE(Item(1, 2)->IsSelected());
}

TEST_F(GridMerged, AnEditOfAnyCellChangesTheTopLeftValue)
{
    // EditItem is given only a row; the column to edit comes from the current cell set here.
    m_f.Grid().SetCurSel(2, 1, 0x20 | 0x80);
    CDARAGridRow* row = m_f.Grid().GetShownRow(2);
    ASSERT_TRUE(m_f.Grid().EditItem(row));
    // The editor window belongs to the cell that was chosen, although the value it stores goes to
    // the top-left cell.
    ASSERT_NE(nullptr, Item(2, 1)->GetInPlaceWnd());
    Item(2, 1)->GetInPlaceWnd()->SetWindowText(L"typed");
    EXPECT_TRUE(m_f.Grid().EndEditItem(TRUE));
    EXPECT_EQ(CString(L"typed"), CString(Item(1, 0)->GetValue().bstrVal));
    // The covered cell keeps its own empty value; only its displayed text follows the block.
    EXPECT_EQ(CString(L""), CString(Item(2, 1)->GetValue().bstrVal));
    EXPECT_EQ(CString(L"typed"), Item(2, 1)->FormatItem());
    const auto changed = m_f.m_host.Of(DARAGridItemChangedMessage());
    // One edit sends one message, and it names the cell whose value changed, not the one that held
    // the editor.
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(Item(1, 0), changed[0].changed.pItem);
}

TEST_F(GridMerged, TheEditorSpansTheBlock)
{
    m_f.Grid().SetCurSel(2, 1, 0x20 | 0x80);
    ASSERT_TRUE(m_f.Grid().EditItem(m_f.Grid().GetShownRow(2)));
    CWnd* editor = Item(2, 1)->GetInPlaceWnd();
    ASSERT_NE(nullptr, editor);
    CRect placed;
    editor->GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates while the cells' rectangles are in the grid's
    // client area, so convert before comparing.
    m_f.Grid().ScreenToClient(&placed);
    const CRect block = Item(2, 1)->GetMergedRect();
    // From the block's first cell's left (plus the text margin) to its last
    // cell's right, over both rows less the two-pixel insets.
    EXPECT_EQ(block.top + 2, placed.top);
    EXPECT_EQ(block.bottom - 2, placed.bottom);
    // An upper bound only, as the editor is also shifted left by the edit margin of the font. It
    // rules out an editor standing in column 1 alone, and the next check rules out one confined to
    // column 0.
    EXPECT_LE(placed.left, block.left + 3);
    EXPECT_GT(placed.right, Item(2, 0)->GetRect().right + 10) << "reaches into the block's second column";
    EXPECT_TRUE(m_f.Grid().EndEditItem(FALSE));
}

TEST_F(GridMerged, TheBlockIsPaintedWithoutInnerLines)
{
    // Odd and even rows get the same fill, so a pixel of another colour inside the block can only
    // be a line.
    m_f.Grid().m_colors.oddRows.background = RGB(200, 240, 250);
    m_f.Grid().m_colors.evenRows.background = RGB(200, 240, 250);
    uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    m_f.Grid().OnDraw(&dc);
    // The canvas owns the device context; without Detach the CDC destructor would delete it.
    dc.Detach();
    // The cell right of the block shares the row boundary that runs through the block, so it shows
    // that the line is left out only inside.
    const CRect a = Item(1, 0)->GetRect(), c = Item(2, 0)->GetRect(), side = Item(1, 2)->GetRect();
    // Between the block's rows and between its columns: the fill, not a line.
    EXPECT_EQ(RGB(200, 240, 250), canvas.Pixel(a.CenterPoint().x, a.bottom));
    // A cell's right-hand line lies at its right edge, so this column boundary is probed once in
    // each of the block's two rows.
    EXPECT_EQ(RGB(200, 240, 250), canvas.Pixel(a.right, a.CenterPoint().y));
    EXPECT_EQ(RGB(200, 240, 250), canvas.Pixel(a.right, c.CenterPoint().y));
    // Outside the block the lines stay.
    EXPECT_NE(RGB(200, 240, 250), canvas.Pixel(side.CenterPoint().x, side.bottom));
}

TEST_F(GridMerged, TheBlockIsAlignedAsItsTopLeftCellsColumn)
{
    // The top-left cell's column right-aligned, the block's other column
    // left-aligned: the whole block's text stands at its right end.
    m_f.Grid().m_columns.SetColumnAlign(0, 1);
    m_f.Grid().m_columns.SetColumnAlign(1, 0);
    m_f.Grid().m_colors.oddRows.background = RGB(200, 240, 250);
    m_f.Grid().m_colors.evenRows.background = RGB(200, 240, 250);
    Item(1, 0)->SetValue(Str(L"WWW"));
    m_f.Grid().RecalcLayout();
    uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    m_f.Grid().OnDraw(&dc);
    dc.Detach();
    const CRect a = Item(1, 0)->GetRect(), d = Item(2, 1)->GetRect();
    // Counts the pixels that differ from the fill within the height of the block's first row,
    // keeping clear of the lines at its top and bottom.
    auto inked = [&](int left, int right) {
        int count = 0;
        for (int y = a.top + 2; y < a.bottom - 1; ++y)
            for (int x = left; x < right; ++x)
                count += canvas.Pixel(x, y) != RGB(200, 240, 250);
        return count;
    };
    // Text right-aligned within its own cell only would end near the middle of the block and miss
    // this strip.
    EXPECT_GT(inked(d.right - 40, d.right - 2), 0) << "text at the block's right end";
    EXPECT_EQ(0, inked(a.left + 2, a.left + 40)) << "nothing at its left end";
}

TEST_F(GridMerged, EveryCellOfTheCurrentBlockIsPaintedAsTheCurrentCell)
{
    m_f.Grid().m_colors.oddRows.background = RGB(200, 240, 250);
    m_f.Grid().m_colors.evenRows.background = RGB(200, 240, 250);
    m_f.Grid().SetCurSel(1, 0, 0x20 | 0x80);
    // Makes sure that the colour sampled below is really the current cell's.
    ASSERT_EQ(Item(1, 0), m_f.Grid().m_currentItem);
    uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    m_f.Grid().OnDraw(&dc);
    dc.Detach();
    const COLORREF current = canvas.Pixel(Item(1, 0)->GetRect().CenterPoint().x, Item(1, 0)->GetRect().CenterPoint().y);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), current);
    // The other three cells are not the current item themselves; they must take its look through
    // the block. Their texts are empty, so no glyph covers the centres.
    for (const auto& cell : {std::make_pair(1, 1), std::make_pair(2, 0), std::make_pair(2, 1)}) {
        const CPoint centre = Item(cell.first, cell.second)->GetRect().CenterPoint();
        EXPECT_EQ(current, canvas.Pixel(centre.x, centre.y)) << cell.first << "," << cell.second;
    }
    // A cell outside the block keeps its row colour.
    const CPoint outside = Item(3, 0)->GetRect().CenterPoint();
    EXPECT_EQ(RGB(200, 240, 250), canvas.Pixel(outside.x, outside.y));
}

TEST(GridMergedScroll, TheBlocksRectangleFollowsItsCellsWhenTheRowsScroll)
{
    GridFixture f(3, 90);
    // Enough rows to overflow the window, which the check of m_vScrollMax below confirms.
    for (int i = 0; i < 40; ++i)
        f.AddRow({Str(L"x"), Str(L""), I4(i)}, FALSE);
    f.Grid().RecalcLayout();
    auto* block = new CDARAGridMergedRange(CDARAGridRange(0, 5, 1, 6));
    auto item = [&](int row, int column) { return f.Grid().GetShownRow(row)->GetItem(column); };
    for (int row = 5; row <= 6; ++row)
        for (int column = 0; column <= 1; ++column)
            item(row, column)->SetMergedRange(block);
    f.Grid().RecalcLayout();
    // Taken before scrolling, so that the move can be measured.
    const CRect before = item(5, 0)->GetMergedRect();
    ASSERT_GT(f.Grid().m_vScrollMax, 0);
    f.Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    const CRect a = item(5, 0)->GetRect(), d = item(6, 1)->GetRect();
    // One line down moves the cells up by exactly one row height; without this check the
    // rectangles below could match with nothing scrolled.
    ASSERT_EQ(before.top - f.Grid().m_rowHeight, a.top);
    // Scrolling lays nothing out again; the block is still where its cells are.
    EXPECT_EQ(CRect(a.left, a.top, d.right, d.bottom), item(6, 1)->GetMergedRect());
    EXPECT_EQ(CRect(a.left, a.top, d.right, d.bottom), item(5, 0)->GetMergedRect());
}

TEST(GridMergedRange, GoesWithItsLastItem)
{
    auto* block = new CDARAGridMergedRange(CDARAGridRange(0, 0, 0, 1));
    {
        // The inner scope destroys both items at its end, and the block with them, so the pointer
        // must not be used after it.
        CDARAGridItem first, second;
        first.SetMergedRange(block);
        second.SetMergedRange(block);
        EXPECT_EQ(2, block->GetRefCount());
        // Setting a null range gives up the item's reference: the count falls from 2 to 1 and the
        // block lives on.
        first.SetMergedRange(nullptr);
        EXPECT_EQ(1, block->GetRefCount());
    }
    // The block deleted itself with the second item; a kept one stays.
    CDARAGridMergedRange kept(CDARAGridRange(0, 0, 0, 0), FALSE);
    {
        CDARAGridItem item;
        item.SetMergedRange(&kept);
    }
    // With FALSE the block outlives its last reference. It has to here, being a local variable
    // that must not delete itself.
    EXPECT_EQ(0, kept.GetRefCount());
    kept.MarkPainted(CRect(0, 0, 5, 5), CDARAGridItemID(3, 1));
    kept.MarkPainted(CRect(0, 0, 5, 5), CDARAGridItemID(4, 1));
    // The first cell marked stays the painted one; the second call does not replace it.
    EXPECT_EQ(CDARAGridItemID(3, 1), kept.GetPaintedID());
    kept.ResetPending();
    // An empty rectangle marks nothing, even after the reset, so the ID is still (3, 1).
    kept.MarkPainted(CRect(), CDARAGridItemID(5, 1));
    EXPECT_EQ(CDARAGridItemID(3, 1), kept.GetPaintedID());
}

// Leaving the block skips its other cells: down from (1, 0) goes to row 3, not 2, and right from
// (1, 0) to column 2, not 1. Left of the block there is no column, which gives -1. Entering it
// stops at the adjoining cell, as (2, 2) to (2, 1), not at the top-left one. The index across the
// movement is kept.
TEST_F(GridMerged, ArrowKeysStepOverTheWholeBlock)
{
    CDARAGridCtrl& g = m_f.Grid();
    struct Case {
        int row, column;
        UINT key;
        int toRow, toColumn;
    } cases[] = {
        {1, 0, VK_DOWN, 3, 0}, {2, 1, VK_DOWN, 3, 1}, {2, 1, VK_UP, 0, 1}, {1, 0, VK_UP, 0, 0},
        {1, 0, VK_RIGHT, 1, 2}, {2, 0, VK_RIGHT, 2, 2}, {2, 1, VK_LEFT, 2, -1}, {2, 2, VK_LEFT, 2, 1},
        {0, 0, VK_DOWN, 1, 0}, {3, 1, VK_UP, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " key " << c.key);
        // Each case sets its own starting cell, so none depends on where the one before it ended.
        g.SetCurSel(c.row, c.column, 0x20 | 0x80);
        g.SendMessage(WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(c.toRow, g.GetCurSelItemID().m_nRow);
        EXPECT_EQ(c.toColumn, g.GetCurSelItemID().m_nColumn);
    }
}

TEST_F(GridMerged, AShiftExtensionIntoTheBlockTakesTheWholeBlock)
{
    CDARAGridCtrl& g = m_f.Grid();
    // From the free cell above the block's right half down into its left
    // half: columns 0..1 (the block's) and rows 0..2.
    g.SetCurSel(0, 1, 0x20 | 0x80);
    g.SetCurSel(2, 0, 0x20 | 0x100);
    CDARAGridRange range;
    // The extension reshapes the existing range instead of adding a second one.
    ASSERT_EQ(1, g.GetSelectionCount());
    ASSERT_TRUE(g.GetSelection(0, range));
    EXPECT_EQ(CDARAGridRange(0, 0, 1, 2), range);
    for (int row = 0; row <= 2; ++row)
        for (int column = 0; column <= 1; ++column)
            EXPECT_TRUE(Item(row, column)->IsSelected()) << row << "," << column;
    EXPECT_FALSE(Item(3, 0)->IsSelected());
    EXPECT_FALSE(Item(0, 2)->IsSelected());
    // A drag from the block down to the last row keeps the block whole too.
    g.SetCurSel(1, 1, 0x20 | 0x80);
    g.SetCurSel(3, 1, 0x40);
    ASSERT_TRUE(g.GetSelection(0, range));
    // From (1, 1) to (3, 1) the plain rectangle would be column 1 only, rows 1..3. Touching the
    // block widens it to columns 0..1, so the free cell (3, 0) is selected too.
    EXPECT_EQ(CDARAGridRange(0, 1, 1, 3), range);
    EXPECT_TRUE(Item(3, 0)->IsSelected());
}

TEST_F(GridMerged, ALayoutGivesTheBlockItsRectangleFromItsTopLeftCell)
{
    m_f.Grid().RecalcLayout();
    const CRect a = Item(1, 0)->GetRect(), d = Item(2, 1)->GetRect();
    // This is the rectangle stored in the block by the layout, not one asked of a cell.
    EXPECT_EQ(CRect(a.left, a.top, d.right, d.bottom), m_block->GetRect());
    // Wider columns: the next layout follows them.
    m_f.Grid().SetColumnWidth(1, 130);
    m_f.Grid().RecalcLayout();
    const CRect d2 = Item(2, 1)->GetRect();
    // Column 1 grows from 90 to 130, so the last cell's right edge moves by 40.
    ASSERT_EQ(d.right + 40, d2.right);
    EXPECT_EQ(CRect(Item(1, 0)->GetRect().left, a.top, d2.right, d2.bottom), m_block->GetRect());
    // The top-left cell's row removed between a move and the next pass:
    // the pass goes on without it.
    CDARAGridRow* row = m_f.Grid().GetShownRow(1);
    // Five pixels below its present place, so that Repos really moves the row.
    int y = row->GetRect().top + 5;
    // Repos is called directly here, outside a layout, so the row number is set by hand.
    m_f.Grid().m_layoutRowNumber = 1;
    row->Repos(y);
    m_f.Grid().RemoveRow(row);
    m_f.Grid().UpdateMergedItems();
    // Nothing may stay queued, or a later pass would meet a cell of the removed row.
    EXPECT_TRUE(m_f.Grid().m_mergedItemsToUpdate.IsEmpty());
}

// A block whose top-left cell is a percentage cell: that cell draws and edits
// its own text; every other plain cell of the block formats the top-left
// cell's value by its type.
TEST(GridMergedKinds, ThePercentageCellKeepsItsTextAndTheOtherCellsFormatItsValue)
{
    GridFixture f(2, 90);
    for (int i = 0; i < 2; ++i) {
        // The row is built by hand because its first cell needs a class of its own.
        CDARAGridRow* row = f.Grid().CreateRow(0);
        auto* percent = new CDARAGridPercentItem;
        // 0.25 in row 0 and 0.5 in row 1; the second is covered by the block and must not show.
        percent->SetValue(COleVariant(0.25 * (i + 1)));
        row->AddItem(percent);
        // A value unlike the percentages, so a covered cell that formatted its own would be
        // noticed.
        row->AddItem(new CDARAGridItem(COleVariant(2.0)));
        f.Grid().AddRow(row, FALSE);
    }
    f.Grid().RecalcLayout();
    auto* block = new CDARAGridMergedRange(CDARAGridRange(0, 0, 1, 1));
    const auto item = [&f](int row, int column) { return f.Grid().GetShownRow(row)->GetItem(column); };
    for (int row = 0; row <= 1; ++row)
        for (int column = 0; column <= 1; ++column)
            item(row, column)->SetMergedRange(block);
    CDARAGridItem* main = item(0, 0);
    ASSERT_EQ(main, item(1, 1)->GetMergedMainItem());
    EXPECT_EQ(CString(L"25 %"), main->FormatItem());
    // A plain cell formats the same 0.25 as an ordinary double with six decimals, without the
    // percentage form.
    EXPECT_EQ(CString(L"0.250000"), item(0, 1)->FormatItem());
    EXPECT_EQ(CString(L"0.250000"), item(1, 1)->FormatItem());
    // The top-left cell's editor shows its percentage, and closing it
    // unchanged keeps the value and reports nothing.
    f.Grid().SetCurSel(0, 0, 0x20 | 0x80);
    ASSERT_TRUE(f.Grid().EditItem(f.Grid().GetShownRow(0)));
    ASSERT_NE(nullptr, main->GetInPlaceWnd());
    CString shown;
    main->GetInPlaceWnd()->GetWindowText(shown);
    EXPECT_EQ(CString(L"25 %"), shown);
    // TRUE asks for the text to be stored, so "25 %" must lead back to 0.25, not 25, and must not
    // count as a change.
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    EXPECT_DOUBLE_EQ(0.25, main->GetValue().dblVal);
    EXPECT_TRUE(f.m_host.Of(DARAGridItemChangedMessage()).empty());
}
