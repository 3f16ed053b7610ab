// The grid's model: counts and fixed rows and columns, cell storage and
// default cells, item access by mask, modified marks, virtual mode and the
// selection map.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <new>

using namespace gridtest;

// A cell that counts the instances alive.
class CountedCell : public CCellGridCell {
    DECLARE_DYNCREATE(CountedCell)
public:
    CountedCell() { ++live; }
    ~CountedCell() override { --live; }
    static int live;
};
int CountedCell::live = 0;
IMPLEMENT_DYNCREATE(CountedCell, CCellGridCell)

// A grid of counted cells that runs out of memory at a chosen cell and counts
// the cells it is asked to destroy.
class CountingGrid : public CCellGridCtrl {
public:
    CountingGrid() { SetCellClass(RUNTIME_CLASS(CountedCell)); }
    CCellGridCellBase* CreateCell(int row, int col) override
    {
        if (failAt > 0 && --failAt == 0)
            throw std::bad_alloc();
        return CCellGridCtrl::CreateCell(row, col);
    }
    void DestroyCell(int row, int col) override
    {
        ++destroyed;
        CCellGridCtrl::DestroyCell(row, col);
    }
    int failAt = 0;  // the n-th cell made from now on fails
    int destroyed = 0;
};

namespace {

BOOL CALLBACK CountingCallback(CG_DISPINFO* info, LPARAM param)
{
    ++*reinterpret_cast<int*>(param);
    info->item.strText = L"cb";
    return TRUE;
}

// A virtual grid of 4 rows and 3 columns whose owner counts the cells it is asked for.
void MakeCountingVirtualGrid(CCellGridCtrl& grid, int& calls)
{
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(4);
    grid.SetColumnCount(3);
    grid.SetCallbackFunc(&CountingCallback, reinterpret_cast<LPARAM>(&calls));
}

TEST(GridModel, FixedRowsBeforeAnyRowGrowTheGrid)
{
    ProbeGrid grid;
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_TRUE(grid.SetFixedRowCount(1));
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
}

TEST(GridModel, CountsKeepTheirInvariants)
{
    ProbeGrid grid(5, 4, 2, 1);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    for (int row = 0; row < 5; row++) {
        for (int col = 0; col < 4; col++) {
            UINT state = grid.GetItemState(row, col);
            EXPECT_EQ((state & CGST_FIXEDROW) != 0, row < 2) << row << "," << col;
            EXPECT_EQ((state & CGST_FIXEDCOL) != 0, col < 1) << row << "," << col;
            EXPECT_EQ((state & CGST_FIXED) != 0, row < 2 || col < 1) << row << "," << col;
        }
    }
    // Fewer rows than fixed rows lowers the fixed count; states stay.
    EXPECT_TRUE(grid.SetRowCount(1));
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_TRUE(grid.GetItemState(0, 2) & CGST_FIXEDROW);
    EXPECT_TRUE(grid.SetColumnCount(0));
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_TRUE(grid.DeleteAllItems());
    EXPECT_EQ(grid.GetRowCount() + grid.GetColumnCount() + grid.GetFixedRowCount() + grid.GetFixedColumnCount(), 0);
}

TEST(GridModel, RunningOutOfMemoryKeepsWhatWasMadeAndFreesTheRest)
{
    struct Case {
        const char* name;
        int rows, cols;     // before
        bool growRows;      // else grow the columns
        int to;             // the new count
        int failAt;         // the n-th new cell fails
        int rowsAfter, colsAfter;
    };
    const Case cases[] = {
        // Rows 0 and 1 are made; row 2 fails at its second cell.
        {"rows", 0, 3, true, 4, 8, 2, 3},
        // Column counts stay what every row holds: the new cells made go.
        {"columns", 3, 1, false, 3, 4, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedCell::live = 0;
        {
            CountingGrid grid;
            ASSERT_TRUE(grid.SetColumnCount(c.cols));
            ASSERT_TRUE(grid.SetRowCount(c.rows));
            grid.failAt = c.failAt;
            EXPECT_FALSE(c.growRows ? grid.SetRowCount(c.to) : grid.SetColumnCount(c.to));
            EXPECT_EQ(grid.GetRowCount(), c.rowsAfter);
            EXPECT_EQ(grid.GetColumnCount(), c.colsAfter);
            EXPECT_EQ(CountedCell::live, c.rowsAfter * c.colsAfter);
            // Emptying the grid destroys each cell through the grid's own hook.
            grid.destroyed = 0;
            EXPECT_TRUE(grid.DeleteAllItems());
            EXPECT_EQ(grid.destroyed, c.rowsAfter * c.colsAfter);
            EXPECT_EQ(CountedCell::live, 0);
        }
    }
}

TEST(GridModel, SwitchingSelectionKeepsTheFocusCell)
{
    ProbeGrid grid(5, 5);
    grid.SetFocusCell(2, 3);
    for (BOOL on : {TRUE, FALSE, FALSE, TRUE}) {
        grid.EnableSelection(on);
        EXPECT_EQ(grid.IsSelectable(), on);
        EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(2, 3));
    }
}

TEST(GridModel, DemotedFixedCellsGoBackToDefaultColours)
{
    ProbeGrid grid(4, 3, 2, 1);
    grid.SetItemBkColour(1, 1, RGB(1, 2, 3));
    grid.SetItemFgColour(1, 1, RGB(4, 5, 6));
    grid.SetItemBkColour(1, 0, RGB(7, 8, 9));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    CCellGridCellBase* demoted = grid.GetCell(1, 1);
    EXPECT_EQ(demoted->GetBackClr(), CLR_DEFAULT);
    EXPECT_EQ(demoted->GetTextClr(), CLR_DEFAULT);
    EXPECT_EQ(demoted->GetState() & (CGST_FIXED | CGST_FIXEDROW), 0u);
    // A cell of a fixed column only loses the fixed-row mark.
    CCellGridCellBase* fixedCol = grid.GetCell(1, 0);
    EXPECT_EQ(fixedCol->GetState() & (CGST_FIXED | CGST_FIXEDCOL | CGST_FIXEDROW), CGST_FIXED | CGST_FIXEDCOL);
    EXPECT_EQ(fixedCol->GetBackClr(), RGB(7, 8, 9));
}

TEST(GridModel, SizesOfNewRowsAndColumns)
{
    GridHost host;
    ProbeGrid grid(2, 2);
    grid.GetDefaultCell(FALSE, TRUE)->SetWidth(77);
    grid.GetDefaultCell(FALSE, FALSE)->SetWidth(55);
    grid.GetDefaultCell(FALSE, FALSE)->SetHeight(21);
    grid.Create(CRect(0, 0, 300, 200), host.Wnd(), 100, WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    EXPECT_EQ(grid.GetColumnWidth(1), 55);  // Create resets to the normal default
    EXPECT_EQ(grid.GetRowHeight(1), 21);
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetColumnWidth(2), 77);  // new columns: the fixed-column default
    grid.SetRowCount(3);
    EXPECT_EQ(grid.GetRowHeight(2), 21);
    EXPECT_FALSE(grid.SetRowHeight(1, -1));
    EXPECT_EQ(grid.GetRowHeight(1), 21);
    EXPECT_EQ(grid.GetRowHeight(7), -1);
}

TEST(GridModel, RemovingTheFocusRowOrColumnClearsTheFocus)
{
    ProbeGrid grid(5, 5);
    grid.SetFocusCell(4, 2);
    grid.SetRowCount(4);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    grid.SetFocusCell(1, 3);
    grid.SetColumnCount(3);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
}

TEST(GridModel, DefaultCellsResolveWhatCellsLeaveOpen)
{
    ProbeGrid grid(3, 3, 1, 1);
    CCellGridCellBase* cell = grid.GetCell(2, 2);
    CCellGridDefaultCell* def = grid.GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(cell->GetDefaultCell(), def);
    EXPECT_EQ(grid.GetCell(0, 0)->GetDefaultCell(), grid.GetDefaultCell(TRUE, TRUE));
    EXPECT_EQ(grid.GetCell(0, 1)->GetDefaultCell(), grid.GetDefaultCell(TRUE, FALSE));
    EXPECT_EQ(grid.GetCell(1, 0)->GetDefaultCell(), grid.GetDefaultCell(FALSE, TRUE));
    EXPECT_EQ(def->GetFormat(), static_cast<DWORD>(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
    EXPECT_EQ(cell->GetMargin(), def->GetMargin());
    EXPECT_EQ(cell->GetFont(), def->GetFont());
    EXPECT_TRUE(cell->IsDefaultFont());
    // A default cell is read-only and keeps no data or state.
    def->SetState(CGST_SELECTED);
    def->SetData(42);
    EXPECT_EQ(def->GetState(), static_cast<DWORD>(CGST_READONLY));
    EXPECT_EQ(def->GetData(), 0);
    EXPECT_FALSE(def->IsReadOnly());  // the stored word stays 0
    // Copying a cell copies the resolved format.
    CCellGridCell copy;
    copy = *cell;
    EXPECT_EQ(copy.GetGrid(), &grid);
    EXPECT_EQ(copy.GetFormat(), def->GetFormat());
    // Colours stay as stored; drawing resolves them.
    EXPECT_EQ(cell->GetTextClr(), CLR_DEFAULT);
}

TEST(GridModel, SetItemAppliesTheMaskedFields)
{
    ProbeGrid grid(3, 3);
    CG_ITEM item;
    item.row = 1;
    item.col = 2;
    item.mask = CGM_TEXT | CGM_FORMAT | CGM_IMAGE;
    item.strText = L"hello";
    item.nFormat = DT_RIGHT;
    item.iImage = 3;
    item.crBkClr = RGB(9, 9, 9);  // not in the mask
    ASSERT_TRUE(grid.SetItem(&item));
    CCellGridCellBase* cell = grid.GetCell(1, 2);
    EXPECT_STREQ(cell->GetText(), L"hello");
    EXPECT_EQ(cell->GetFormat(), static_cast<DWORD>(DT_RIGHT));
    EXPECT_EQ(cell->GetImage(), 3);
    EXPECT_EQ(cell->GetBackClr(), CLR_DEFAULT);
    EXPECT_TRUE(grid.GetItemState(1, 2) & CGST_MODIFIED);

    // A state given replaces the whole word, the modified mark included.
    item.mask = CGM_STATE;
    item.nState = 0;
    ASSERT_TRUE(grid.SetItem(&item));
    EXPECT_FALSE(grid.GetItemState(1, 2) & CGST_MODIFIED);
    EXPECT_TRUE(grid.m_bModified);

    item.row = 3;
    EXPECT_FALSE(grid.SetItem(&item));
    EXPECT_FALSE(grid.SetItem(nullptr));
    EXPECT_EQ(grid.GetItemText(-1, 0), L"");
    EXPECT_EQ(grid.GetItemText(3, 0), L"");
}

TEST(GridModel, ChangingTheSortColumnClearsTheSortMark)
{
    ProbeGrid grid(4, 3, 1);
    FillTexts(grid);
    ASSERT_TRUE(grid.SortTextItems(1, TRUE, 0));
    EXPECT_EQ(grid.GetSortColumn(), 1);
    grid.SetItemText(2, 2, L"other column");
    EXPECT_EQ(grid.GetSortColumn(), 1);
    grid.SetItemText(2, 1, L"sort column");
    EXPECT_EQ(grid.GetSortColumn(), -1);
    grid.SortTextItems(1, TRUE, 0);
    grid.SetModified(FALSE, -1, -1);
    EXPECT_EQ(grid.GetSortColumn(), -1);
    EXPECT_FALSE(grid.GetItemState(2, 1) & CGST_MODIFIED);  // the grid-wide reset clears every cell's mark
}

TEST(GridModel, ClearingTheModifiedMarksAsksAVirtualOwnerForEveryCell)
{
    // A virtual grid's cells are its owner's answers: the grid-wide reset
    // reads each one as every other state operation does.
    ProbeGrid grid;
    int calls = 0;
    MakeCountingVirtualGrid(grid, calls);
    grid.SetModified(FALSE, -1, -1);
    EXPECT_EQ(calls, 4 * 3);
    EXPECT_FALSE(grid.m_bModified);
    calls = 0;
    grid.SetModified(TRUE, -1, -1);  // marked: no cell is read
    EXPECT_EQ(calls, 0);
}

TEST(GridModel, SelectingInAVirtualGridReadsEachChangedCellFromTheOwner)
{
    // Selecting adds to or takes from a cell's state, which a virtual grid
    // has only from its owner.
    ProbeGrid grid;
    int calls = 0;
    MakeCountingVirtualGrid(grid, calls);
    grid.SetSelectedRange(1, 0, 2, 1, FALSE, TRUE);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(grid.GetSelectedCount(), 4);
    calls = 0;
    grid.SetSelectedRange(2, 1, 3, 2, FALSE, TRUE);  // four cells lose the mark, four gain it
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(2, 1, 3, 2));
    calls = 0;
    grid.SetSelectedRange(2, 1, 2, 1, FALSE, FALSE);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(grid.GetSelectedCount(), 3);
}

TEST(GridModel, SelectionsKeepRowsBeyond65535Apart)
{
    // In virtual mode the map is the only record of the selection.
    ProbeGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(70000);
    grid.SetColumnCount(3);
    EXPECT_FALSE(grid.SetItemState(1, 1, CGST_SELECTED));  // only the map changes
    grid.SetItemState(65537, 1, CGST_SELECTED);
    EXPECT_TRUE(grid.IsCellSelected(1, 1));
    EXPECT_TRUE(grid.IsCellSelected(65537, 1));
    EXPECT_FALSE(grid.IsCellSelected(65537, 2));
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    grid.SetItemState(65537, 1, 0);
    EXPECT_TRUE(grid.IsCellSelected(1, 1));
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    CCellGridCellRange range = grid.GetSelectedCellRange();
    EXPECT_EQ(range, CCellGridCellRange(1, 1, 1, 1));
}

TEST(GridModel, SelectAllOnALargeGridIsComplete)
{
    ProbeGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(100001);
    grid.SetColumnCount(6);
    grid.SetFixedRowCount(1);
    grid.SelectAllCells();
    EXPECT_EQ(grid.GetSelectedCount(), 100000 * 6);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(1, 0, 100000, 5));
    EXPECT_TRUE(grid.IsCellSelected(99999, 4));
    grid.ResetSelectedRange();
    EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST(GridModel, VirtualModeAsksTheOwnerForEveryCell)
{
    GridHost host;
    ProbeGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(10);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    CreateGrid(grid, host);
    EXPECT_FALSE(grid.SetItemText(2, 1, L"x"));
    CG_ITEM item;
    item.row = 2;
    item.col = 1;
    item.mask = CGM_TEXT;
    EXPECT_FALSE(grid.SetItem(&item));

    // Unanswered: the empty text the request started with.
    EXPECT_EQ(grid.GetItemText(3, 1), L"");
    EXPECT_EQ(host.dispRequests, 1);

    COLORREF seenBack = 0;
    DWORD seenState = 0;
    host.dispInfo = [&](CG_DISPINFO* info) {
        seenBack = info->item.crBkClr;
        seenState = info->item.nState;
        info->item.strText.Format(L"v%d.%d", info->item.row, info->item.col);
        info->item.crFgClr = RGB(200, 0, 0);
    };
    grid.SetFocusCell(4, 2);
    EXPECT_EQ(grid.GetItemText(4, 2), L"v4.2");
    EXPECT_EQ(seenBack, grid.GetDefaultCell(FALSE, FALSE)->GetBackClr());
    EXPECT_EQ(seenState & CGST_FOCUSED, static_cast<DWORD>(CGST_FOCUSED));
    CCellGridCellBase* cell = grid.GetCell(0, 1);
    EXPECT_TRUE(cell->IsFixedRow());
    EXPECT_EQ(cell->GetTextClr(), RGB(200, 0, 0));
    EXPECT_EQ(cell->GetGrid(), &grid);

    // A callback takes the place of the notification.
    int calls = 0;
    grid.SetCallbackFunc(&CountingCallback, reinterpret_cast<LPARAM>(&calls));
    const int before = host.dispRequests;
    EXPECT_EQ(grid.GetItemText(5, 0), L"cb");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.dispRequests, before);

    // Counts change only the size arrays.
    grid.SetRowCount(20);
    EXPECT_EQ(grid.GetRowHeight(19), grid.GetDefaultCell(FALSE, FALSE)->GetHeight());
}

TEST(GridModel, NotificationsReachTheOwner)
{
    GridHost host;
    ProbeGrid grid(3, 3);
    CreateGrid(grid, host);
    host.editStartingAnswer = -1;
    EXPECT_EQ(grid.SendNotifyToOwner(1, 2, CGN_EDITSTARTING), -1);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].code, CGN_EDITSTARTING);
    EXPECT_EQ(host.notices[0].row, 1);
    EXPECT_EQ(host.notices[0].col, 2);
    CCellGridCtrl unattached(1, 1);
    EXPECT_EQ(unattached.SendNotifyToOwner(0, 0, NM_CLICK), 0);
}

TEST(GridModel, AnEditorThatCannotBeMadeLeavesNoCellEditing)
{
    ProbeGrid grid(3, 3);  // no window: the editor has no parent
    CCellGridCellBase* cell = grid.GetCell(1, 1);
    EXPECT_FALSE(cell->Edit(1, 1, CRect(0, 0, 50, 20), CPoint(-1, -1), IDC_GRID_INPLACE, 'x'));
    EXPECT_FALSE(cell->IsEditing());
    EXPECT_EQ(cell->GetEditWnd(), nullptr);
    EXPECT_FALSE(grid.IsItemEditing(1, 1));
}

TEST(GridModel, PositionsOutsideTheGridGiveEmptyAnswers)
{
    ProbeGrid grid(3, 3);
    LOGFONTW font{};
    CG_ITEM item;
    item.mask = CGM_TEXT;
    const CPoint outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {-1, -1}};
    for (const CPoint& at : outside) {
        const int row = at.x, col = at.y;
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
        EXPECT_FALSE(grid.SetItemText(row, col, L"x"));
        EXPECT_FALSE(grid.SetItemState(row, col, CGST_SELECTED));
        EXPECT_FALSE(grid.SetItemBkColour(row, col, RGB(1, 2, 3)));
        EXPECT_FALSE(grid.SetItemFgColour(row, col, RGB(1, 2, 3)));
        EXPECT_FALSE(grid.SetItemFont(row, col, &font));
        item.row = row;
        item.col = col;
        EXPECT_FALSE(grid.SetItem(&item));
        EXPECT_EQ(grid.GetItemText(row, col), L"");
        EXPECT_EQ(grid.GetItemState(row, col), 0u);
        EXPECT_EQ(grid.GetCell(row, col), nullptr);
        EXPECT_FALSE(grid.IsCellSelected(row, col));
        EXPECT_FALSE(grid.IsItemEditing(row, col));
        EXPECT_FALSE(grid.IsCellEditable(row, col));
    }
    EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST(GridModel, ReadOnlyCellsAreNotEditable)
{
    ProbeGrid grid(2, 2);
    EXPECT_TRUE(grid.IsCellEditable(1, 1));
    grid.SetItemState(1, 1, CGST_READONLY);
    EXPECT_FALSE(grid.IsCellEditable(1, 1));
    grid.SetEditable(FALSE);
    EXPECT_FALSE(grid.IsCellEditable(0, 0));
}

}  // namespace
