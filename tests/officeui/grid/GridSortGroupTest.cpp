// Sorting (stable, several columns, unsigned values) and grouping with the
// grid's own group rows.
#include "GridTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using namespace grid_test;

namespace {

// Rows of (name, number, key) in this order.
void Fill(GridFixture& f)
{
    // Each of the numbers 3000000000 and 2 appears twice, so that ties show whether a sort is
    // stable. FALSE puts the layout off, and the single RecalcLayout at the end covers all five
    // rows.
    f.AddRow({Str(L"b"), UI4(3000000000UL), Str(L"x")}, FALSE);
    f.AddRow({Str(L"a"), UI4(2), Str(L"y")}, FALSE);
    f.AddRow({Str(L"c"), UI4(2), Str(L"x")}, FALSE);
    f.AddRow({Str(L"d"), UI4(3000000000UL), Str(L"y")}, FALSE);
    f.AddRow({Str(L"e"), UI4(1), Str(L"x")}, FALSE);
    f.Grid().RecalcLayout();
}

}  // namespace

// Read as a signed 32-bit number, 3000000000 would be -1294967296 and sort before 1. The expected
// order puts it last, after e (1) and the pair a, c (2).
TEST(GridSort, UnsignedColumnSortsAsUnsignedAndEqualKeysKeepTheirOrder)
{
    GridFixture f(3);
    Fill(f);
    f.Grid().SetSortColumn(1, TRUE);
    EXPECT_EQ((std::vector<CString>{L"e", L"a", L"c", L"b", L"d"}), f.ColumnTexts(0));
    f.Grid().SetSortColumn(1, FALSE);
    // Descending is not the ascending list turned round. That would give d, b, c, a, e, while here
    // b stays before d and a before c, as they were added.
    EXPECT_EQ((std::vector<CString>{L"b", L"d", L"a", L"c", L"e"}), f.ColumnTexts(0));
}

TEST(GridSort, SeveralColumnsSortInOrder)
{
    GridFixture f(3);
    Fill(f);
    f.Grid().EnableMultipleSort();
    f.Grid().SetSortColumn(2, TRUE, TRUE);
    // Column 1 is set second but leads, because it stands left of column 2. The number descending
    // gives {b, d}, {a, c}, {e}; the key then puts b (x) before d (y) and c (x) before a (y).
    f.Grid().SetSortColumn(1, FALSE, TRUE);
    // Sorted columns apply in display order: the number descending, then
    // the key.
    EXPECT_EQ((std::vector<CString>{L"b", L"d", L"c", L"a", L"e"}), f.ColumnTexts(0));
    // After this move column 2 stands before column 1, so the key leads: x holds b, c, e and y
    // holds d, a, each run by number descending.
    f.Grid().GetColumnsInfo().MoveColumn(0, 2);
    f.Grid().SetSortColumn(2, TRUE, TRUE);  // a rebuild in the new order: key, then number
    EXPECT_EQ((std::vector<CString>{L"b", L"c", L"e", L"d", L"a"}), f.ColumnTexts(0));
}

TEST(GridSort, HeaderClicksCycleTheSortState)
{
    // The states expected after three clicks: 1 is ascending, -1 descending, 0 unsorted. With a
    // single sort column the third click returns to ascending; with multiple sort it takes the
    // column out of the sort.
    struct Case {
        BOOL multi;
        int states[3];
    } const cases[] = {{FALSE, {1, -1, 1}}, {TRUE, {1, -1, 0}}};
    for (const Case& c : cases) {
        // A new grid for each case, so that the first click always meets an unsorted column.
        GridFixture f(3);
        Fill(f);
        f.Grid().EnableMultipleSort(c.multi);
        for (int click = 0; click < 3; ++click) {
            f.Grid().ToggleColumnSort(0);
            EXPECT_EQ(c.states[click], f.Grid().GetColumnsInfo().GetSortState(0)) << c.multi << " " << click;
        }
    }
    GridFixture f(3);
    // With this one bit cleared and the others kept, a click must leave the column unsorted.
    f.Grid().m_headerFlags &= ~4u;
    f.Grid().ToggleColumnSort(0);
    EXPECT_EQ(0, f.Grid().GetColumnsInfo().GetSortState(0));
}

TEST(GridSort, ANumberAndATextCompareByTheirTexts)
{
    GridFixture f(1);
    // As numbers 9 comes before 10, but as texts "10" comes first because '1' is less than '9'.
    f.AddRow({Str(L"9")});
    f.AddRow({I4(10)});
    f.Grid().SetSortColumn(0, TRUE);
    EXPECT_EQ((std::vector<CString>{L"10", L"9"}), f.ColumnTexts(0));
}

TEST(GridSort, SortingATreeShowsItFlat)
{
    GridFixture f(1);
    CDARAGridRow* group = f.Grid().CreateRow(0);
    group->SetGroup(TRUE);
    group->AddItem(new CDARAGridItem(Str(L"m")));
    f.Grid().AddRow(group);
    CDARAGridRow* child = f.Grid().CreateRow(0);
    child->AddItem(new CDARAGridItem(Str(L"a")));
    // The child reaches the grid only through its parent; AddRow is called for the group row
    // alone.
    group->AddSubItem(child);
    group->Expand(FALSE);
    f.Grid().RecalcLayout();
    // An empty rectangle is how a row hidden under a collapsed parent shows in these tests.
    EXPECT_TRUE(child->GetRect().IsRectEmpty());
    f.Grid().SetSortColumn(0, TRUE);
    // The child is listed and laid out although its parent is still collapsed, and the equal left
    // edges below show that it gets no indent for its level.
    EXPECT_EQ((std::vector<CString>{L"a", L"m"}), f.ColumnTexts(0));
    EXPECT_FALSE(child->GetRect().IsRectEmpty());
    EXPECT_EQ(group->GetRect().left, child->GetRect().left);
}

TEST(GridGroup, GroupRowsComeBeforeEachRunOfEqualValues)
{
    GridFixture f(3);
    Fill(f);
    f.Grid().SetSortColumn(0, TRUE);
    EXPECT_EQ(0, f.Grid().InsertGroupColumn(0, 2));
    // The sort by column 0 still holds inside each group: b, c, e under x and a, d under y.
    // ColumnTexts puts the group rows' names in brackets.
    EXPECT_EQ((std::vector<CString>{L"[C2: x]", L"b", L"c", L"e", L"[C2: y]", L"a", L"d"}), f.ColumnTexts(0));
    EXPECT_EQ(2, f.Grid().GetFlaggedRowCount(TRUE));
    // Two levels: key, then number.
    EXPECT_EQ(1, f.Grid().InsertGroupColumn(1, 1));
    // The groups of the second level lie inside those of the first, so the number 2 gets one group
    // row under x and another under y. The numbers are again ordered as unsigned.
    EXPECT_EQ((std::vector<CString>{L"[C2: x]", L"[C1: 1]", L"e", L"[C1: 2]", L"c", L"[C1: 3000000000]", L"b",
                                    L"[C2: y]", L"[C1: 2]", L"a", L"[C1: 3000000000]", L"d"}),
              f.ColumnTexts(0));
    // Position 2 is e, below [C2: x] and [C1: 1], hence level 2.
    CDARAGridRow* leaf = f.Grid().GetShownRow(2);
    EXPECT_EQ(2, leaf->GetHierarchyLevel());
    // The argument is the column's own number, not its place among the groups: the grouped columns
    // are 2 and 1, at places 0 and 1.
    f.Grid().RemoveGroupColumn(2);
    f.Grid().RemoveGroupColumn(1);
    EXPECT_EQ((std::vector<CString>{L"a", L"b", L"c", L"d", L"e"}), f.ColumnTexts(0));
    EXPECT_TRUE(f.Grid().m_groupRows.empty());
}

TEST(GridGroup, RemovingAGroupRowRemovesExactlyItsRows)
{
    GridFixture f(3);
    Fill(f);
    f.Grid().SetSortColumn(0, TRUE);
    f.Grid().InsertGroupColumn(0, 2);
    // Position 4 follows the group row x and its rows b, c, e. The removals below use that
    // position, so the test stops here if it is wrong.
    ASSERT_EQ(CString(L"[C2: y]"), f.ColumnTexts(0)[4]);
    EXPECT_FALSE(f.Grid().RemoveRow(f.Grid().GetShownRow(4))) << "a group row grouping made is refused";
    // Only the five data rows count here, not the two group rows.
    EXPECT_EQ(5, f.Grid().GetRowCount());
    // By its shown position: the rows under it go.
    EXPECT_EQ(2, f.Grid().RemoveRow(4));
    EXPECT_EQ((std::vector<CString>{L"[C2: x]", L"b", L"c", L"e"}), f.ColumnTexts(0));
    EXPECT_EQ(3, f.Grid().GetRowCount());
    // A data row by its shown position.
    EXPECT_EQ(1, f.Grid().RemoveRow(2));
    EXPECT_EQ((std::vector<CString>{L"[C2: x]", L"b", L"e"}), f.ColumnTexts(0));
}

TEST(GridGroup, ACollapsedGroupStaysCollapsedAfterRegrouping)
{
    GridFixture f(3);
    Fill(f);
    f.Grid().InsertGroupColumn(0, 2);
    CDARAGridRow* x = f.Grid().GetShownRow(0);
    ASSERT_TRUE(x->IsAutoGroup());
    x->Expand(FALSE);
    EXPECT_EQ(4, f.Grid().GetShownRowCount(TRUE));  // x, y and y's two rows
    // A new row in group y forces a rebuild.
    f.AddRow({Str(L"f"), UI4(5), Str(L"y")});
    f.Grid().RecalcLayout();
    // Fetched again after the rebuild instead of going on with the pointer x.
    CDARAGridRow* newX = f.Grid().GetShownRow(0);
    EXPECT_NE(CString(), newX->GetName());
    EXPECT_FALSE(newX->IsExpanded());
    // Positions count the rows under a collapsed group too: x is 0, its hidden rows are 1 to 3 and
    // y is 4. GetShownRowCount(TRUE) above left those three out.
    CDARAGridRow* newY = f.Grid().GetShownRow(4);
    ASSERT_TRUE(newY->IsAutoGroup());
    EXPECT_TRUE(newY->IsExpanded());
    // A group for a new value starts expanded.
    f.AddRow({Str(L"g"), UI4(5), Str(L"z")});
    const auto& shown = f.Grid().ShownList();
    // The new group's row is last but one, with its single data row g after it.
    CDARAGridRow* z = shown[shown.size() - 2];
    ASSERT_TRUE(z->IsAutoGroup());
    EXPECT_TRUE(z->IsExpanded());
    EXPECT_FALSE(shown.back()->GetRect().IsRectEmpty());
}

TEST(GridGroup, GroupByBoxHeightFollowsTheGroupCount)
{
    GridFixture f(4);
    f.Grid().m_showGroupBox = TRUE;
    const int h = f.Grid().m_rowHeight;
    f.Grid().InsertGroupColumn(0, 0);
    EXPECT_EQ(h + 16, f.Grid().m_groupBoxHeight);
    f.Grid().InsertGroupColumn(1, 1);
    f.Grid().InsertGroupColumn(2, 2);
    // One group gives the row height plus 16, three give the row height plus 37. The header must
    // start exactly where the box ends.
    EXPECT_EQ(h + 3 + 20 + 14, f.Grid().m_groupBoxHeight);
    EXPECT_EQ(f.Grid().m_groupBoxHeight, f.Grid().m_rectHeader.top);
    // The indent is one row height for each grouped column.
    EXPECT_EQ(3 * h, f.Grid().GetGroupIndent());
}

TEST(GridSort, ASortedColumnIsMarkedAShadeDarkerThanTheGridsBackground)
{
    HDC screen = ::GetDC(nullptr);
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(nullptr, screen);
    if (bits <= 8)
        GTEST_SKIP() << "a palette display shows no shade";
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // The expected colours of the unset background are worked out from white, so another window
    // colour would make that case meaningless.
    ASSERT_EQ(RGB(255, 255, 255), window);
    const COLORREF unset = (COLORREF)-1;
    struct Case {
        COLORREF background;
        BOOL mark;
        // The shade is about 97% of each channel, rounded: 200 gives 194, 100 gives 97, 50 gives
        // 48.5 and so 49, and 255 gives 247.35 and so 247.
        COLORREF sortedCell;
        COLORREF otherCell;
    } cases[] = {
        {RGB(200, 100, 50), TRUE, RGB(194, 97, 49), RGB(200, 100, 50)},
        {unset, TRUE, RGB(247, 247, 247), window},
        {RGB(200, 100, 50), FALSE, RGB(200, 100, 50), RGB(200, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "background " << uitest::DescribeColor(c.background) << " mark "
                                          << c.mark);
        GridFixture f(3, 90);
        CDARAGridCtrl& g = f.Grid();
        g.m_colors.background = c.background;
        g.UpdateColors();
        // Empty texts, so that no letter can cover a pixel that is read.
        for (int i = 0; i < 3; ++i)
            f.AddRow({Str(L""), Str(L""), Str(L"")}, FALSE);
        g.SetMarkSortedColumn(c.mark, FALSE);
        g.SetSortColumn(1, TRUE);
        // The starting colour is none of the expected ones, so a cell left unpainted fails the
        // check.
        uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
        CDC dc;
        dc.Attach(canvas.Dc());
        g.OnDraw(&dc);
        // The DC belongs to the canvas. Without Detach the CDC destructor would delete it.
        dc.Detach();
        for (int row = 0; row < 3; ++row) {
            const CRect sorted = g.GetShownRow(row)->GetItem(1)->GetRect();
            const CRect other = g.GetShownRow(row)->GetItem(2)->GetRect();
            EXPECT_EQ(c.sortedCell, canvas.Pixel(sorted.left + 10, sorted.CenterPoint().y)) << "row " << row;
            EXPECT_EQ(c.otherCell, canvas.Pixel(other.left + 10, other.CenterPoint().y)) << "row " << row;
        }
    }
}
