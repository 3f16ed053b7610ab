// The column list (order, renumbering, stretching, hit testing) and column
// drag and drop in the header, the group-by box and the chooser.
#include "GridTestSupport.h"
#include "officeui/grid/DARAGridColumnChooser.h"
#include "officeui/grid/DARAGridDragWindows.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using namespace grid_test;

namespace {

// Compares whole vectors, so a check built on it catches a wrong position as well as a column that
// is shown or hidden by mistake.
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
    // The position comes first and the column second: column 2 goes to the front, which gives [2,
    // 0, 1]. Hiding and showing column 1 must then return it to the end, its place in the moved
    // order, and not to its place by number.
    columns.MoveColumn(0, 2);
    columns.SetColumnVisible(1, FALSE);
    columns.SetColumnVisible(1, TRUE);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), Order(columns));
    // Three columns leave 0 to 3 as insert positions, so 5 is refused with -1 and the count stays
    // at 3.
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
    // As with MoveColumn, the position is first and the column second: column 0 becomes the first
    // group column. After the insert at 0 below, it has to be found as column 1.
    columns.InsertGroupColumn(0, 0);
    EXPECT_EQ(0, columns.InsertColumn(0, L"new", 40));
    // The old order [2, 0, 1] has its numbers raised by one to [3, 1, 2], and the new column 0 is
    // shown last although its number is the lowest.
    EXPECT_EQ((std::vector<int>{3, 1, 2, 0}), Order(columns));
    // The sort was set on column 1, which is now column 2. The state has to travel with the
    // column, so number 1 reads as unsorted.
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
    // Column 3 was already grouped, so [1, 2, 3] turns into [3, 1, 2]. A second entry for the same
    // column would make the count 4.
    EXPECT_EQ(3, columns.GetGroupColumnCount());
    EXPECT_EQ(3, columns.GetGroupColumn(0));
    EXPECT_EQ(1, columns.GetGroupColumn(1));
    // Column 0 exists and is not grouped yet; it is position 7 that is refused, and the list of
    // three stays as it was.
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
    // The fixed column keeps its 100, and the remaining 400 is split between two columns of equal
    // width, 200 each.
    columns.RecalcWidths(500, -1);
    EXPECT_EQ(100, columns.GetColumnWidth(0));
    EXPECT_EQ(200, columns.GetColumnWidth(1));
    EXPECT_EQ(200, columns.GetColumnWidth(2));
    // A remainder of truncation goes to the last stretchable column.
    columns.RecalcWidths(501, -1);
    // Here 401 is left for two columns: both are cut to 200 and the last one takes the odd pixel,
    // 100 + 200 + 201 = 501.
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
    // 500 in all, less the fixed 100 and less column 2's minimum of 0, leaves 400.
    EXPECT_EQ(400, maximum);
    // Column 2 has nothing to its right to give way: the others keep what
    // they show.
    EXPECT_TRUE(columns.GetStretchLimits(2, &minimum, &maximum));
    // 500 less the fixed 100 and less the 200 that column 1 shows now leaves 200, so the last
    // column cannot grow.
    EXPECT_EQ(200, maximum);
    // FALSE does not mean the outputs are left alone: for a fixed column both limits are set to
    // its present width.
    EXPECT_FALSE(columns.GetStretchLimits(0, &minimum, &maximum));
    EXPECT_EQ(100, minimum);
    EXPECT_EQ(100, maximum);
    EXPECT_FALSE(columns.GetStretchLimits(7, &minimum, &maximum));
    int width = 900;
    EXPECT_TRUE(columns.ClampColumnWidth(1, &width));
    // ClampColumnWidth corrects the value in place, 900 down to the maximum of 400 found above,
    // and returns FALSE for the fixed column.
    EXPECT_EQ(400, width);
    EXPECT_FALSE(columns.ClampColumnWidth(0, &width));
}

TEST(GridColumnList, ABorderDraggedFarInStretchModeKeepsTheRowsWidth)
{
    GridFixture f(3, 80);
    CDARAGridCtrl& g = f.Grid();
    g.SetHeaderOption(TRUE);
    CDARAGridColumnList& columns = g.GetColumnsInfo();
    // The columns share what is left of the row width after the group indent and the expand box;
    // using the bare row rectangle would be wrong as soon as either has a width.
    const int available = g.m_rectRows.Width() - g.GetGroupIndent() - g.GetExpandBoxWidth();
    // A precondition for the drag below: the three columns must already fill the width, otherwise
    // an unchanged sum at the end would prove nothing.
    ASSERT_EQ(available, columns.GetColumnWidth(0) + columns.GetColumnWidth(1) + columns.GetColumnWidth(2));
    CRect first;
    columns.GetColumnRect(0, first);
    const int y = g.m_rectHeader.CenterPoint().y;
    SendDrag(g, CPoint(first.right, y), CPoint(first.right + 2000, y));
    // A list inside a grid takes its minimum from the grid, unlike the bare list above, whose
    // minimum is 0. Both columns to the right shrink to it, and column 0 gets the rest.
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
    // Two pixels past the edge lies inside column 1, but with a tolerance of 2 it still counts as
    // the border of column 0. The area is 0 on a caption and 1 on a border.
    EXPECT_EQ(0, columns.HitTestColumn(first.right + 2, y, FALSE, 2, &area));
    EXPECT_EQ(1, area);
    EXPECT_EQ(-1, columns.HitTestColumn(first.left + 10, y, TRUE, 2, &area));
    // The x matches column 0, but the y is 5 pixels down in the rows, so there is no hit: the
    // height of the point counts too.
    EXPECT_EQ(-1, columns.HitTestColumn(first.left + 10, f.Grid().m_rectRows.top + 5, FALSE, 2, &area));
    EXPECT_FALSE(columns.IsColumnFrozen(0));
}

// A grid of three columns, each 80 wide, and two rows. The tests drive a drag by calling
// StartDragColumn, DragColumn and StopDragColumn in that order, and read the result from the
// column list.
class GridColumnDrag : public ::testing::Test {
protected:
    GridColumnDrag() : m_f(3, 80)
    {
        m_f.AddRow({Str(L"a"), Str(L"x"), I4(1)});
        m_f.AddRow({Str(L"b"), Str(L"y"), I4(2)});
    }
    // Client coordinates, dx pixels from the caption's left edge, read from the present layout.
    // With a width of 80, a dx of 5 is in the left half and 70 in the right half. After a move the
    // same call gives a different point.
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
        // Has to exist before StartDragColumn, which starts nothing while the left button is up.
        HeldLeftButton held;
        G().StartDragColumn(column, rect, fromGroupBox, FALSE);
        // DragColumn takes screen coordinates and StopDragColumn client ones, so a copy is
        // converted and the drop point itself stays in client coordinates.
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
    // The order is now [1, 2, 0], so column 1 is the first caption. Column 0 comes from its right
    // and lands before it, which restores the first order.
    EXPECT_TRUE(Drag(0, HeaderPoint(1, 5)));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
}

TEST_F(GridColumnDrag, DroppingJustRightOfItselfChangesNothing)
{
    // The release is still on the column's own caption, 70 of 80 pixels in. The drop counts as
    // handled and returns TRUE, although nothing moves.
    EXPECT_TRUE(Drag(1, HeaderPoint(1, 70)));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
}

TEST_F(GridColumnDrag, DroppingOnAnyPartOfAnotherCaptionTakesItsPlace)
{
    // Anywhere on a caption to the right: after it; to the left: before it.
    EXPECT_TRUE(Drag(0, HeaderPoint(1, 5)));
    EXPECT_EQ((std::vector<int>{1, 0, 2}), Order(G().GetColumnsInfo()));
    // In [1, 0, 2] column 2 comes from the right, so even a point 75 of 80 pixels into column 1
    // puts it before that column.
    EXPECT_TRUE(Drag(2, HeaderPoint(1, 75)));
    EXPECT_EQ((std::vector<int>{2, 1, 0}), Order(G().GetColumnsInfo()));
}

TEST_F(GridColumnDrag, TheMarkerStandsAtTheFarEdgeOfTheCaptionPassed)
{
    CRect rect;
    G().GetColumnsInfo().GetColumnRect(0, rect);
    HeldLeftButton held;
    G().StartDragColumn(0, rect, FALSE, FALSE);
    CPoint over = HeaderPoint(1, 5);  // left half of the next caption
    G().ClientToScreen(&over);
    // Goes 40 pixels too far first, so that the pointer has clearly moved and the drag is under
    // way before it comes to the point under test.
    G().DragColumn(CPoint(over.x + 40, over.y));
    G().DragColumn(over);
    ASSERT_NE(nullptr, G().GetDropMarker());
    EXPECT_TRUE(G().GetDropMarker()->IsWindowVisible());
    CRect marker, next;
    G().GetDropMarker()->GetWindowRect(marker);
    G().GetColumnsInfo().GetColumnRect(1, next);
    G().ClientToScreen(next);
    // The pointer is in the left half of caption 1, yet the marker is centred on its right edge,
    // because a drop there would put column 0 after it.
    EXPECT_EQ(next.right, marker.CenterPoint().x);
    // An end with FALSE cancels the drag: nothing is dropped, and the drag windows go.
    G().StopDragColumn(-1, -1, FALSE);
}

TEST_F(GridColumnDrag, APressAndReleaseWithoutMovingSorts)
{
    CRect rect;
    G().GetColumnsInfo().GetColumnRect(2, rect);
    {
        HeldLeftButton held;
        EXPECT_TRUE(G().StartDragColumn(2, rect, FALSE, FALSE));
    }
    // No DragColumn came in between, so the release counts as a click on the caption and sorts.
    // The button was let go at the end of the block above, before this call, as in a real release.
    EXPECT_TRUE(G().StopDragColumn(rect.left + 5, rect.top + 5, TRUE));
    EXPECT_EQ(1, G().GetColumnsInfo().GetSortState(2));
    // A press whose release came first starts nothing.
    EXPECT_FALSE(G().StartDragColumn(1, rect, FALSE, FALSE));
    EXPECT_FALSE(G().StopDragColumn(rect.left + 5, rect.top + 5, TRUE));
    EXPECT_EQ(0, G().GetColumnsInfo().GetSortState(1));
    // Moving off, only sorting on: a drag never moves the column, and only
    // a release on the pressed caption sorts.
    G().SetOptionAndFlags(TRUE, 4);
    EXPECT_TRUE(Drag(0, HeaderPoint(2, 70)));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(G().GetColumnsInfo()));
    EXPECT_EQ(0, G().GetColumnsInfo().GetSortState(0));
    EXPECT_EQ(nullptr, G().GetDragWnd());
    // The pointer first goes 50 pixels to the right and comes back for the release. With moving
    // off this still counts as a click on the caption.
    EXPECT_TRUE(Drag(0, HeaderPoint(0, 30)));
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
    // The flag alone changes no rectangles. The group-by box gets its room only when the layout is
    // computed again, and the drop below aims at that room.
    G().RecalcLayout();
    EXPECT_TRUE(Drag(1, CPoint(40, G().m_groupBoxHeight / 2)));
    EXPECT_TRUE(G().GetColumnsInfo().IsGroupColumn(1));
    EXPECT_TRUE(G().GetColumnsInfo().IsColumnVisible(1));
    // Grouping takes effect at once: the first shown row is now a group row made by the grid. The
    // column itself stays visible in the header.
    EXPECT_TRUE(G().GetShownRow(0)->IsAutoGroup());
    // Dragged from the box onto the rows: ungrouped.
    CRect entry;
    // The hit test returns the column number, here 1, and fills in the entry's rectangle.
    // StartDragColumn needs that rectangle, while Drag() would pass the one of the header caption.
    ASSERT_EQ(1, G().GroupBoxHitTest(G().GetGroupByItemRect(0).CenterPoint(), entry));
    {
        HeldLeftButton held;
        G().StartDragColumn(1, entry, TRUE, FALSE);
        CPoint beyond = G().m_rectRows.CenterPoint();
        G().ClientToScreen(&beyond);
        G().DragColumn(beyond);
    }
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
    // The chooser is a window of its own, so its centre is a screen point, while Drag() expects a
    // client point of the grid.
    G().ScreenToClient(&drop);
    EXPECT_TRUE(Drag(0, drop));
    EXPECT_FALSE(G().GetColumnsInfo().IsColumnVisible(0));
    ASSERT_EQ(1, chooser->GetList().GetCount());
    // An entry's item data is the column number, which is how the list knows the column it stands
    // for.
    EXPECT_EQ(0, static_cast<int>(chooser->GetList().GetItemData(0)));
    // From the chooser onto the header: shown at the drop position.
    const CPoint at = HeaderPoint(2, 70);
    {
        HeldLeftButton held;
        // A hidden column has no caption in the header, hence the empty rectangle; the last
        // argument marks the drag as coming from the chooser.
        G().StartDragColumn(0, CRect(), FALSE, TRUE);
        CPoint beyond = at;
        G().ClientToScreen(&beyond);
        G().DragColumn(CPoint(beyond.x + 40, beyond.y));
    }
    EXPECT_TRUE(G().StopDragColumn(at.x, at.y, TRUE));
    EXPECT_EQ((std::vector<int>{1, 2, 0}), Order(G().GetColumnsInfo()));
    EXPECT_EQ(0, chooser->GetList().GetCount());
    // Hidden by the program: nobody is told; closed by the user: the owner is.
    G().ShowColumnsChooser(FALSE);
    EXPECT_FALSE(G().IsColumnsChooserVisible());
    EXPECT_EQ(0u, m_f.m_host.Of(DARAGridHideColumnChooserMessage()).size());
    G().ShowColumnsChooser(TRUE);
    chooser->SendMessage(WM_CLOSE);
    EXPECT_FALSE(G().IsColumnsChooserVisible());
    EXPECT_EQ(G().GetColumnChooser(), chooser) << "closing only hides";
    EXPECT_EQ(1u, m_f.m_host.Of(DARAGridHideColumnChooserMessage()).size());
}

TEST(GridColumnChooser, TheFirstChooserOpensAtTheGridsTopRightTallEnoughForTenColumns)
{
    struct Case {
        int columns;
        int entriesShown;
    } cases[] = {{3, 3}, {12, 10}};
    // The height follows the number of columns in the grid up to ten, even though none of them was
    // hidden here to fill the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        GridFixture f(c.columns, 30);
        CRect window;
        f.Grid().GetWindowRect(window);
        f.Grid().ShowColumnsChooser(TRUE);
        CDARAGridColumnChooser* chooser = f.Grid().GetColumnChooser();
        ASSERT_NE(nullptr, chooser);
        CRect frame;
        chooser->GetWindowRect(frame);
        EXPECT_EQ(CPoint(window.right - 100, window.top + 50), frame.TopLeft());
        // The grid's font 13 pixels high: entries of 13 + 6.
        TEXTMETRIC tm{};
        CClientDC dc(&f.Grid());
        // The entry height and the title width are expected in the grid's font, so it must be
        // selected before either is measured; another font would give other numbers.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), f.Grid().GetGridFont());
        dc.GetTextMetrics(&tm);
        CString title;
        chooser->GetWindowText(title);
        const int titleWidth = dc.GetTextExtent(title).cx;
        ::SelectObject(dc.GetSafeHdc(), old);
        EXPECT_EQ(tm.tmHeight + 6, chooser->GetList().GetItemHeight(0));
        // With a height of 13 an entry takes 19: three columns give 3 * 19 + 20 = 77, and twelve
        // are capped at 10 * 19 + 20 = 210.
        EXPECT_EQ(c.entriesShown * (tm.tmHeight + 6) + 20, frame.Height());
        EXPECT_EQ(titleWidth + 20 + ::GetSystemMetrics(SM_CXHSCROLL) + 20, frame.Width());
        EXPECT_EQ(L"Field Chooser", title);
        f.Grid().ShowColumnsChooser(FALSE);
    }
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
    // Read again, because the two drags before it changed the width of column 1 and so shifted the
    // borders to its right.
    G().GetColumnsInfo().GetColumnRect(2, rect);
    SendDrag(G(), CPoint(rect.right, y), CPoint(rect.right + 40, y));
    EXPECT_EQ(80, G().GetColumnsInfo().GetColumnWidth(2));
    EXPECT_EQ(0, G().GetColumnsInfo().GetSortState(1)) << "a border press is no header click";
}

TEST_F(GridColumnDrag, ADragShowsItsCaptionAndTheInsertionMarker)
{
    CRect rect;
    G().GetColumnsInfo().GetColumnRect(0, rect);
    HeldLeftButton held;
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
    // The marker is only hidden here and its object stays, so the next line may still use the
    // pointer. It goes away when the drag ends.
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

TEST_F(GridColumnDrag, ThePointerSaysWhatADropWouldDo)
{
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    // Loading the same cursor resource again returns the handle that is already loaded, so these
    // handles can be compared with what GetCursor reports.
    const HCURSOR noDrop = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(30982));
    const HCURSOR remove = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(17063));
    ASSERT_NE(nullptr, noDrop);
    ASSERT_NE(nullptr, remove);
    struct Case {
        DWORD flags;
        CPoint at;  // client point the pointer is over
        HCURSOR expected;
    } cases[] = {
        {0xFFFFFFFF, HeaderPoint(2, 70), arrow},            // a new place in the header
        {0xFFFFFFFF, HeaderPoint(0, 10), arrow},            // its own place: nothing, but no refusal
        {0xFFFFFFFF, G().m_rectRows.CenterPoint(), remove},  // off the header: removed
        {0xFFFFFFFD, G().m_rectRows.CenterPoint(), noDrop},  // ... unless the grid forbids it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        G().m_headerFlags = c.flags;
        CRect rect;
        G().GetColumnsInfo().GetColumnRect(0, rect);
        HeldLeftButton held;
        ASSERT_TRUE(G().StartDragColumn(0, rect, FALSE, FALSE));
        CPoint away = G().m_rectRows.CenterPoint();
        G().ClientToScreen(&away);
        // Moves well away first, so that the drag is running before the pointer returns. Otherwise
        // the case over the column's own place could fall short of the drag threshold.
        G().DragColumn(CPoint(away.x + 60, away.y + 60));
        CPoint at = c.at;
        G().ClientToScreen(&at);
        G().DragColumn(at);
        EXPECT_EQ(c.expected, ::GetCursor());
        // Cancelled and not dropped: the points in the table were computed once, before the loop,
        // and a moved or hidden column would make them wrong for the next case.
        G().StopDragColumn(-1, -1, FALSE);
    }
}

TEST_F(GridColumnDrag, AColumnPressedInTheChooserIsDraggedBackOntoTheHeader)
{
    G().SetColumnVisible(1, FALSE);
    G().ShowColumnsChooser(TRUE);
    CDARAGridColumnChooser* chooser = G().GetColumnChooser();
    ASSERT_NE(nullptr, chooser);
    CDARAGridColumnChooserList& list = chooser->GetList();
    ASSERT_EQ(1, list.GetCount());
    ASSERT_TRUE(list.IsWindowVisible());
    CRect entry;
    list.GetItemRect(0, entry);
    const CPoint at = HeaderPoint(0, 10);  // before the first column
    CPoint screen = at;
    G().ClientToScreen(&screen);
    {
        HeldLeftButton held;
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(entry.CenterPoint().x, entry.CenterPoint().y));
        // The press goes to the list, but the capture goes to the grid, which is why the button
        // release below is sent to the grid with client coordinates.
        ASSERT_EQ(G().m_hWnd, ::GetCapture()) << "the grid follows the drag";
        G().DragColumn(screen);
    }
    ASSERT_NE(nullptr, G().GetDragWnd()) << "a drag from the chooser shows at once";
    G().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ((std::vector<int>{1, 0, 2}), Order(G().GetColumnsInfo()));
    // Nothing hidden: the list goes and the chooser shows its hint instead.
    EXPECT_EQ(0, list.GetCount());
    EXPECT_FALSE(list.IsWindowVisible());
    // Esc in the list drops a running drag.
    G().SetColumnVisible(2, FALSE);
    // Hiding a column while the chooser is open adds it to the list at once, without showing the
    // chooser again.
    ASSERT_EQ(1, list.GetCount());
    list.GetItemRect(0, entry);
    {
        HeldLeftButton held;
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(entry.CenterPoint().x, entry.CenterPoint().y));
        G().DragColumn(screen);
        list.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    }
    EXPECT_EQ(nullptr, G().GetDragWnd());
    // The release comes after Esc has ended the drag, over a point where it would have shown the
    // column. Column 2 must stay hidden.
    G().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(G().GetColumnsInfo().IsColumnVisible(2));
}

TEST_F(GridColumnDrag, TheChoosersMenuOnlyMovesAndHidesItAndItStaysOnTheScreen)
{
    // Placed off every screen before: brought back into the work area.
    G().m_rectChooser = CRect(-3000, -3000, -2900, -2900);
    G().ShowColumnsChooser(TRUE);
    CDARAGridColumnChooser* chooser = G().GetColumnChooser();
    ASSERT_NE(nullptr, chooser);
    CRect frame, work;
    chooser->GetWindowRect(frame);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // The work area is taken from the monitor nearest to the remembered place, which need not be
    // the primary one. Too far left and too far up, the chooser ends in that area's top left
    // corner.
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromPoint(CPoint(-3000, -3000), MONITOR_DEFAULTTONEAREST), &info));
    work = info.rcWork;
    EXPECT_EQ(work.TopLeft(), frame.TopLeft());
    CMenu* menu = chooser->GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, menu);
    // GetMenuState returns -1 for a command the menu does not have, so this tells removed entries
    // from ones that are merely greyed.
    for (UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        EXPECT_EQ(-1, static_cast<int>(::GetMenuState(menu->m_hMenu, command, MF_BYCOMMAND))) << command;
    WCHAR text[64] = {};
    ::GetMenuStringW(menu->m_hMenu, SC_CLOSE, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(L"&Hide", text);
    // Moved by the user: a chooser made again opens where it was left.
    chooser->SetWindowPos(nullptr, work.left + 40, work.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Destroying the window makes the grid drop its chooser, so the next call has to create one
    // and can know the place only from what the grid kept.
    chooser->DestroyWindow();
    ASSERT_EQ(nullptr, G().GetColumnChooser());
    G().ShowColumnsChooser(TRUE);
    ASSERT_NE(nullptr, G().GetColumnChooser());
    G().GetColumnChooser()->GetWindowRect(frame);
    EXPECT_EQ(CPoint(work.left + 40, work.top + 30), frame.TopLeft());
}

TEST_F(GridColumnDrag, OverAnEmptyGroupByBoxTheMarkerStandsAtItsLeftHalfwayDown)
{
    G().m_showGroupBox = TRUE;
    G().RecalcLayout();
    ASSERT_GT(G().m_groupBoxHeight, 0);
    CRect rect;
    G().GetColumnsInfo().GetColumnRect(1, rect);
    HeldLeftButton held;
    ASSERT_TRUE(G().StartDragColumn(1, rect, FALSE, FALSE));
    CPoint over(60, G().m_groupBoxHeight / 2);
    G().ClientToScreen(&over);
    G().DragColumn(CPoint(over.x + 40, over.y));
    G().DragColumn(over);
    ASSERT_NE(nullptr, G().GetDropMarker());
    EXPECT_TRUE(G().GetDropMarker()->IsWindowVisible());
    CRect marker;
    G().GetDropMarker()->GetWindowRect(marker);
    // The pointer is at x = 60, but with no entries in the box the marker does not follow it and
    // stays at the left end of the zone.
    CPoint expected(9, G().m_groupBoxHeight / 2);  // the zone starts 9 in and 7 down
    G().ClientToScreen(&expected);
    EXPECT_EQ(expected, marker.CenterPoint());
    G().StopDragColumn(-1, -1, FALSE);
}

TEST_F(GridColumnDrag, CaptionsDraggedFromTheBoxOrTheChooserAndChooserEntriesShowRaisedFrames)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), light = ::GetSysColor(COLOR_BTNHIGHLIGHT),
                   shadow = ::GetSysColor(COLOR_BTNSHADOW), text = ::GetSysColor(COLOR_BTNTEXT);
    // A raised frame shows by its two colours; if the system colours were equal, the pixel checks
    // below could not tell one side from the other.
    ASSERT_NE(light, shadow);
    const CRect rect(0, 0, 90, 24);
    // Larger than the 90 x 24 rectangle that is drawn and filled with a colour of its own, so that
    // painting beyond the rectangle shows up.
    uitest::DibCanvas canvas(120, 40, RGB(10, 20, 30));
    CDC dc;
    // The canvas owns the DC and the CDC only borrows it. Without the Detach at the end, the
    // destructor of the CDC would delete a DC that is not its own.
    dc.Attach(canvas.Dc());
    // The caption that follows a column dragged from the group-by box.
    G().m_showGroupBox = TRUE;
    G().InsertGroupColumn(0, 1);
    G().RecalcLayout();
    {
        HeldLeftButton held;
        ASSERT_TRUE(G().StartDragColumn(1, G().GetGroupByItemRect(0), TRUE, FALSE));
    }
    // The drag is still open here, because its start came from the box and no stop followed. Draw
    // is called directly on the memory DC, and the drag is cancelled only after the pixels are
    // checked.
    CDARAGridHeaderDragWnd caption(&G(), 1);
    caption.Draw(&dc, rect);
    EXPECT_EQ(light, canvas.Pixel(0, 0));
    EXPECT_EQ(shadow, canvas.Pixel(rect.right - 1, rect.bottom - 1));
    EXPECT_EQ(face, canvas.Pixel(2, rect.CenterPoint().y));
    EXPECT_GT(canvas.CountColor(CRect(5, 1, 85, 23), text), 0) << "the caption";
    EXPECT_EQ(0, canvas.CountColor(CRect(90, 0, 120, 40), face)) << "nothing outside";
    G().StopDragColumn(-1, -1, FALSE);
    // A chooser entry: light and dark shadow outside, highlight and shadow
    // inside, inverted while selected.
    G().SetColumnVisible(2, FALSE);
    G().ShowColumnsChooser(TRUE);
    CDARAGridColumnChooserList& list = G().GetColumnChooser()->GetList();
    ASSERT_EQ(1, list.GetCount());
    struct Case {
        UINT state;
        COLORREF outer, inner;
    } cases[] = {
        {0, ::GetSysColor(COLOR_3DLIGHT), light},
        {ODS_SELECTED, RGB(255 - GetRValue(::GetSysColor(COLOR_3DLIGHT)), 255 - GetGValue(::GetSysColor(COLOR_3DLIGHT)),
                           255 - GetBValue(::GetSysColor(COLOR_3DLIGHT))),
         RGB(255 - GetRValue(light), 255 - GetGValue(light), 255 - GetBValue(light))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        canvas.Fill(RGB(10, 20, 30));
        // Filled by hand with what a list box would pass for an owner-drawn entry, so DrawItem can
        // be checked in both states without painting the real window.
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = 0;
        dis.itemState = c.state;
        dis.hDC = canvas.Dc();
        dis.rcItem = rect;
        dis.itemData = list.GetItemData(0);
        list.DrawItem(&dis);
        EXPECT_EQ(c.outer, canvas.Pixel(0, 0));
        EXPECT_EQ(c.inner, canvas.Pixel(1, 1));
    }
    dc.Detach();
}
