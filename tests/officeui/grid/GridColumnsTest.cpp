// The column list (order, renumbering, stretching, hit testing) and column
// drag and drop in the header, the group-by box and the chooser.
#include "GridTestSupport.h"
#include "officeui/grid/DARAGridColumnChooser.h"
#include "officeui/grid/DARAGridDragWindows.h"

#include <gtest/gtest.h>

using namespace grid_test;

namespace {

std::vector<int> Order(const CDARAGridColumnList& columns) { return columns.VisibleInOrder(); }

}  // namespace

TEST(GridColumnList, HidingAndShowingFollowTheOrder)
{
    CDARAGridColumnList columns;
    for (int i = 0; i < 3; ++i)
        columns.InsertColumn(i, L"c", 50);
    columns.SetColumnVisible(1, FALSE);
    EXPECT_EQ((std::vector<int>{0, 2}), Order(columns));
    columns.SetColumnVisible(1, TRUE);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(columns));
    columns.MoveColumn(0, 2);
    columns.SetColumnVisible(1, FALSE);
    columns.SetColumnVisible(1, TRUE);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), Order(columns));
    EXPECT_EQ(-1, columns.InsertColumn(5, L"x", 10));
    EXPECT_EQ(3, columns.GetColumnCount());
}

TEST(GridColumnList, InsertingRenumbersOrderSortAndGroups)
{
    CDARAGridColumnList columns;
    for (int i = 0; i < 3; ++i)
        columns.InsertColumn(i, L"c", 50);
    columns.MoveColumn(0, 2);  // [2, 0, 1]
    columns.SetSortColumn(1, TRUE, FALSE);
    columns.InsertGroupColumn(0, 0);
    EXPECT_EQ(0, columns.InsertColumn(0, L"new", 40));
    EXPECT_EQ((std::vector<int>{3, 1, 2, 0}), Order(columns));
    EXPECT_EQ(1, columns.GetSortState(2));
    EXPECT_EQ(0, columns.GetSortState(1));
    EXPECT_EQ(1, columns.GetGroupColumn(0));
}

TEST(GridColumnList, GroupColumnsMoveAndRefuseBadPositions)
{
    CDARAGridColumnList columns;
    for (int i = 0; i < 4; ++i)
        columns.InsertColumn(i, L"c", 50);
    columns.InsertGroupColumn(0, 1);
    columns.InsertGroupColumn(1, 2);
    columns.InsertGroupColumn(2, 3);
    EXPECT_EQ(0, columns.InsertGroupColumn(0, 3));  // moves 3 to the front
    EXPECT_EQ(3, columns.GetGroupColumnCount());
    EXPECT_EQ(3, columns.GetGroupColumn(0));
    EXPECT_EQ(1, columns.GetGroupColumn(1));
    EXPECT_EQ(-1, columns.InsertGroupColumn(7, 0));
    EXPECT_EQ(3, columns.GetGroupColumnCount());
}

TEST(GridColumnList, StretchingSharesTheWidth)
{
    CDARAGridColumnList columns;
    for (int i = 0; i < 3; ++i)
        columns.InsertColumn(i, L"c", 100);
    columns.SetColumnFixedWidth(0, TRUE);
    columns.SetStretch(TRUE);
    columns.RecalcWidths(500, -1);
    EXPECT_EQ(100, columns.GetColumnWidth(0));
    EXPECT_EQ(200, columns.GetColumnWidth(1));
    EXPECT_EQ(200, columns.GetColumnWidth(2));
    // A remainder of truncation goes to the last stretchable column.
    columns.RecalcWidths(501, -1);
    EXPECT_EQ(501, columns.GetColumnWidth(0) + columns.GetColumnWidth(1) + columns.GetColumnWidth(2));
    EXPECT_EQ(columns.GetColumnWidth(1) + 1, columns.GetColumnWidth(2));
}

TEST(GridColumnList, StretchLimitsLeaveTheOthersTheirRoom)
{
    CDARAGridColumnList columns;
    for (int i = 0; i < 3; ++i)
        columns.InsertColumn(i, L"c", 100);
    int minimum = -1, maximum = -1;
    EXPECT_FALSE(columns.GetStretchLimits(1, &minimum, &maximum));  // not stretching
    columns.SetColumnFixedWidth(0, TRUE);
    columns.SetStretch(TRUE);
    columns.RecalcWidths(500, -1);  // 100, 200, 200
    // Column 1 may grow until column 2 is down to its minimum (0 without a
    // grid); the fixed column keeps its 100.
    EXPECT_TRUE(columns.GetStretchLimits(1, &minimum, &maximum));
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(400, maximum);
    // Column 2 has nothing to its right to give way: the others keep what
    // they show.
    EXPECT_TRUE(columns.GetStretchLimits(2, &minimum, &maximum));
    EXPECT_EQ(200, maximum);
    EXPECT_FALSE(columns.GetStretchLimits(0, &minimum, &maximum));
    EXPECT_EQ(100, minimum);
    EXPECT_EQ(100, maximum);
    EXPECT_FALSE(columns.GetStretchLimits(7, &minimum, &maximum));
    int width = 900;
    EXPECT_TRUE(columns.ClampColumnWidth(1, &width));
    EXPECT_EQ(400, width);
    EXPECT_FALSE(columns.ClampColumnWidth(0, &width));
}

TEST(GridColumnList, ABorderDraggedFarInStretchModeKeepsTheRowsWidth)
{
    GridFixture f(3, 80);
    CDARAGridCtrl& g = f.Grid();
    g.SetHeaderOption(TRUE);
    CDARAGridColumnList& columns = g.GetColumnsInfo();
    const int available = g.m_rectRows.Width() - g.GetGroupIndent() - g.GetExpandBoxWidth();
    ASSERT_EQ(available, columns.GetColumnWidth(0) + columns.GetColumnWidth(1) + columns.GetColumnWidth(2));
    CRect first;
    columns.GetColumnRect(0, first);
    const int y = g.m_rectHeader.CenterPoint().y;
    SendDrag(g, CPoint(first.right, y), CPoint(first.right + 2000, y));
    const int minimum = g.GetMinColumnWidth(1);
    EXPECT_EQ(minimum, columns.GetColumnWidth(1));
    EXPECT_EQ(minimum, columns.GetColumnWidth(2));
    EXPECT_EQ(available, columns.GetColumnWidth(0) + columns.GetColumnWidth(1) + columns.GetColumnWidth(2));
}

TEST(GridColumnList, HitTestFindsCaptionsAndBorders)
{
    GridFixture f(3, 80);
    CDARAGridColumnList& columns = f.Grid().GetColumnsInfo();
    CRect first;
    columns.GetColumnRect(0, first);
    const int y = f.Grid().m_rectHeader.CenterPoint().y;
    int area = -1;
    EXPECT_EQ(0, columns.HitTestColumn(first.left + 10, y, FALSE, 2, &area));
    EXPECT_EQ(0, area);
    EXPECT_EQ(0, columns.HitTestColumn(first.right + 2, y, FALSE, 2, &area));
    EXPECT_EQ(1, area);
    EXPECT_EQ(-1, columns.HitTestColumn(first.left + 10, y, TRUE, 2, &area));
    EXPECT_EQ(-1, columns.HitTestColumn(first.left + 10, f.Grid().m_rectRows.top + 5, FALSE, 2, &area));
    EXPECT_FALSE(columns.IsColumnFrozen(0));
}

class GridColumnDrag : public ::testing::Test {
protected:
    GridColumnDrag() : m_f(3, 80)
    {
        m_f.AddRow({Str(L"a"), Str(L"x"), I4(1)});
        m_f.AddRow({Str(L"b"), Str(L"y"), I4(2)});
    }
    CPoint HeaderPoint(int column, int dx)
    {
        CRect rect;
        G().GetColumnsInfo().GetColumnRect(column, rect);
        return CPoint(rect.left + dx, rect.CenterPoint().y);
    }
    // A press on a column's caption, a drag and a release at a point.
    BOOL Drag(int column, CPoint drop, BOOL fromGroupBox = FALSE)
    {
        CRect rect;
        G().GetColumnsInfo().GetColumnRect(column, rect);
        G().StartDragColumn(column, rect, fromGroupBox, FALSE);
        CPoint beyond = drop;
        G().ClientToScreen(&beyond);
        beyond.x += 50;  // well past the drag threshold first
        G().DragColumn(beyond);
        return G().StopDragColumn(drop.x, drop.y, TRUE);
    }
    CDARAGridCtrl& G() { return m_f.Grid(); }
    GridFixture m_f;
};

TEST_F(GridColumnDrag, DroppingOnAnotherCaptionMovesTheColumn)
{
    EXPECT_TRUE(Drag(0, HeaderPoint(2, 70)));
    EXPECT_EQ((std::vector<int>{1, 2, 0}), Order(G().GetColumnsInfo()));
    EXPECT_TRUE(Drag(0, HeaderPoint(1, 5)));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
}

TEST_F(GridColumnDrag, DroppingJustRightOfItselfChangesNothing)
{
    EXPECT_TRUE(Drag(1, HeaderPoint(1, 70)));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
    EXPECT_TRUE(Drag(1, HeaderPoint(2, 5)));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
}

TEST_F(GridColumnDrag, APressAndReleaseWithoutMovingSorts)
{
    CRect rect;
    G().GetColumnsInfo().GetColumnRect(2, rect);
    G().StartDragColumn(2, rect, FALSE, FALSE);
    EXPECT_TRUE(G().StopDragColumn(rect.left + 5, rect.top + 5, TRUE));
    EXPECT_EQ(1, G().GetColumnsInfo().GetSortState(2));
    // Moving off, only sorting on: a drag never moves the column.
    G().m_headerFlags = 4;
    EXPECT_TRUE(Drag(0, HeaderPoint(2, 70)));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
    EXPECT_EQ(1, G().GetColumnsInfo().GetSortState(0));
}

TEST_F(GridColumnDrag, DroppingOutsideHidesAndOnTheGroupBoxGroups)
{
    CPoint outside(G().m_rectRows.CenterPoint());
    EXPECT_TRUE(Drag(1, outside));
    EXPECT_FALSE(G().GetColumnsInfo().IsColumnVisible(1));
    G().SetColumnVisible(1, TRUE);
    G().m_showGroupBox = TRUE;
    G().RecalcLayout();
    EXPECT_TRUE(Drag(1, CPoint(40, G().m_groupBoxHeight / 2)));
    EXPECT_TRUE(G().GetColumnsInfo().IsGroupColumn(1));
    EXPECT_TRUE(G().GetColumnsInfo().IsColumnVisible(1));
    EXPECT_TRUE(G().GetShownRow(0)->IsAutoGroup());
    // Dragged from the box onto the rows: ungrouped.
    CRect entry;
    ASSERT_EQ(1, G().GroupBoxHitTest(G().GetGroupByItemRect(0).CenterPoint(), entry));
    G().StartDragColumn(1, entry, TRUE, FALSE);
    CPoint beyond = G().m_rectRows.CenterPoint();
    G().ClientToScreen(&beyond);
    G().DragColumn(beyond);
    EXPECT_TRUE(G().StopDragColumn(G().m_rectRows.CenterPoint().x, G().m_rectRows.CenterPoint().y, TRUE));
    EXPECT_FALSE(G().GetColumnsInfo().IsGroupColumn(1));
    // Without the permission the column stays.
    G().m_headerFlags &= ~2u;
    EXPECT_FALSE(Drag(1, outside));
    EXPECT_TRUE(G().GetColumnsInfo().IsColumnVisible(1));
}

TEST_F(GridColumnDrag, TheChooserListsHiddenColumnsAndGivesThemBack)
{
    G().ShowColumnsChooser(TRUE);
    ASSERT_TRUE(G().IsColumnsChooserVisible());
    CDARAGridColumnChooser* chooser = G().GetColumnChooser();
    EXPECT_EQ(0, chooser->GetList().GetCount());
    // Dropped on the chooser: hidden and listed.
    CRect window;
    chooser->GetWindowRect(window);
    CPoint drop = window.CenterPoint();
    G().ScreenToClient(&drop);
    EXPECT_TRUE(Drag(0, drop));
    EXPECT_FALSE(G().GetColumnsInfo().IsColumnVisible(0));
    ASSERT_EQ(1, chooser->GetList().GetCount());
    EXPECT_EQ(0, static_cast<int>(chooser->GetList().GetItemData(0)));
    // From the chooser onto the header: shown at the drop position.
    G().StartDragColumn(0, CRect(), FALSE, TRUE);
    const CPoint at = HeaderPoint(2, 70);
    CPoint beyond = at;
    G().ClientToScreen(&beyond);
    G().DragColumn(CPoint(beyond.x + 40, beyond.y));
    EXPECT_TRUE(G().StopDragColumn(at.x, at.y, TRUE));
    EXPECT_EQ((std::vector<int>{1, 2, 0}), Order(G().GetColumnsInfo()));
    EXPECT_EQ(0, chooser->GetList().GetCount());
    G().ShowColumnsChooser(FALSE);
    EXPECT_FALSE(G().IsColumnsChooserVisible());
    EXPECT_EQ(1u, m_f.m_host.Of(DARAGridHideColumnChooserMessage()).size());
}

TEST_F(GridColumnDrag, TheFirstChooserOpensAtTheGridsTopRight)
{
    CRect window;
    G().GetWindowRect(window);
    G().ShowColumnsChooser(TRUE);
    CRect chooser;
    G().GetColumnChooser()->GetWindowRect(chooser);
    EXPECT_EQ(CRect(window.right - 100, window.top + 50, window.right, window.top + 150), chooser);
}

TEST_F(GridColumnDrag, DraggingABorderResizesTheColumn)
{
    CRect rect;
    G().GetColumnsInfo().GetColumnRect(1, rect);
    const int y = rect.CenterPoint().y;
    SendDrag(G(), CPoint(rect.right, y), CPoint(rect.right + 30, y));
    EXPECT_EQ(110, G().GetColumnsInfo().GetColumnWidth(1));
    // Never below the row height; a fixed column keeps its width.
    G().GetColumnsInfo().GetColumnRect(1, rect);
    SendDrag(G(), CPoint(rect.right, y), CPoint(rect.right - 200, y));
    EXPECT_EQ(G().m_rowHeight, G().GetColumnsInfo().GetColumnWidth(1));
    G().SetColumnOption(2, TRUE);
    G().GetColumnsInfo().GetColumnRect(2, rect);
    SendDrag(G(), CPoint(rect.right, y), CPoint(rect.right + 40, y));
    EXPECT_EQ(80, G().GetColumnsInfo().GetColumnWidth(2));
    EXPECT_EQ(0, G().GetColumnsInfo().GetSortState(1)) << "a border press is no header click";
}

TEST_F(GridColumnDrag, ADragShowsItsCaptionAndTheInsertionMarker)
{
    CRect rect;
    G().GetColumnsInfo().GetColumnRect(0, rect);
    G().StartDragColumn(0, rect, FALSE, FALSE);
    EXPECT_EQ(nullptr, G().GetDragWnd()) << "no window before the pointer moves";
    CPoint over = HeaderPoint(2, 70);  // right half of the last column: after it
    G().ClientToScreen(&over);
    G().DragColumn(over);
    ASSERT_NE(nullptr, G().GetDragWnd());
    ASSERT_NE(nullptr, G().GetDropMarker());
    EXPECT_TRUE(G().GetDropMarker()->IsWindowVisible());
    CRect marker, last;
    G().GetDropMarker()->GetWindowRect(marker);
    G().GetColumnsInfo().GetColumnRect(2, last);
    G().ClientToScreen(last);
    EXPECT_EQ(last.right, marker.CenterPoint().x);
    EXPECT_EQ(9, marker.Width());
    // Over its own place the marker goes.
    CPoint own = HeaderPoint(0, 10);
    G().ClientToScreen(&own);
    G().DragColumn(own);
    EXPECT_FALSE(G().GetDropMarker()->IsWindowVisible());
    CRect caption;
    G().GetDragWnd()->GetWindowRect(caption);
    EXPECT_EQ(own.y + 6, caption.bottom);
    G().StopDragColumn(-1, -1, FALSE);
    EXPECT_EQ(nullptr, G().GetDragWnd());
    EXPECT_EQ(nullptr, G().GetDropMarker());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
}
