// Row trees: sub-rows, removal by pointer, expansion, hit areas and texts.
#include "GridTestSupport.h"
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

using namespace grid_test;

namespace {

// A group row with the given sub-rows' texts, added to the grid.
CDARAGridRow* AddGroup(GridFixture& f, LPCWSTR caption, std::initializer_list<LPCWSTR> children)
{
    CDARAGridRow* group = f.Grid().CreateRow(0);
    group->SetGroup(TRUE);
    group->AddItem(new CDARAGridItem(Str(caption)));
    f.Grid().AddRow(group, FALSE);
    for (LPCWSTR text : children) {
        CDARAGridRow* child = f.Grid().CreateRow(0);
        child->AddItem(new CDARAGridItem(Str(text)));
        group->AddSubItem(child);
    }
    f.Grid().RecalcLayout();
    return group;
}

}  // namespace

TEST(GridRows, SubRowsFollowTheirGroupInTheRowList)
{
    GridFixture f(1);
    CDARAGridRow* a = AddGroup(f, L"A", {L"a1", L"a2"});
    CDARAGridRow* b = AddGroup(f, L"B", {L"b1"});
    CDARAGridRow* extra = f.Grid().CreateRow(0);
    extra->AddItem(new CDARAGridItem(Str(L"a3")));
    a->AddSubItem(extra);
    f.Grid().RecalcLayout();
    EXPECT_EQ((std::vector<CString>{L"A", L"a1", L"a2", L"a3", L"B", L"b1"}), f.ColumnTexts(0));
    EXPECT_EQ(3, a->GetSubItemsCount());
    EXPECT_TRUE(a->IsSubItem(extra));
    EXPECT_FALSE(b->IsSubItem(extra));
    EXPECT_EQ(1, extra->GetHierarchyLevel());
    EXPECT_FALSE(f.Grid().CreateRow(0)->AddSubItem(extra)) << "a plain row takes no sub-rows";
}

TEST(GridRows, RemovingARowByPointerTakesOnlyThatRow)
{
    GridFixture f(1);
    AddGroup(f, L"A", {L"a1", L"a2"});
    CDARAGridRow* b = AddGroup(f, L"B", {L"b1", L"b2"});
    AddGroup(f, L"C", {L"c1"});
    CDARAGridRow* b1 = b->GetSubItem(0);
    // Ids are display positions: scrolled, sorted or stale ones must not
    // decide which rows go.
    for (CDARAGridRow* row : f.Grid().m_allRows)
        row->m_nIdRow = 0;
    EXPECT_TRUE(f.Grid().RemoveRow(b));
    EXPECT_EQ((std::vector<CString>{L"A", L"a1", L"a2", L"b1", L"b2", L"C", L"c1"}), f.ColumnTexts(0))
        << "the group's rows stay";
    EXPECT_EQ(nullptr, b1->GetParent());
    EXPECT_EQ(0, b1->GetHierarchyLevel());
    EXPECT_FALSE(f.Grid().RemoveRow(b1->GetParent())) << "no row";
    EXPECT_FALSE(f.Grid().RemoveRow(f.Grid().CreateRow(0))) << "a row not in the grid";
}

TEST(GridRows, RemovingAPositionTakesTheRowAndItsDescendants)
{
    GridFixture f(1);
    AddGroup(f, L"A", {L"a1", L"a2"});
    AddGroup(f, L"B", {L"b1", L"b2"});
    AddGroup(f, L"C", {L"c1"});
    for (CDARAGridRow* row : f.Grid().m_allRows)
        row->m_nIdRow = 0;
    // By position in the row list: the group at 3 and its two rows.
    EXPECT_EQ(3, f.Grid().RemoveRow(3));
    EXPECT_EQ((std::vector<CString>{L"A", L"a1", L"a2", L"C", L"c1"}), f.ColumnTexts(0));
    EXPECT_EQ(0, f.Grid().RemoveRow(7));
    EXPECT_EQ(0, f.Grid().RemoveRow(-1));
}

// A row goes after the row at a position of the list; any other position
// appends it.
TEST(GridRows, InsertingAfterAPositionOutsideTheListAppends)
{
    const struct {
        int position;
        int id;
        std::vector<CString> texts;
    } cases[] = {
        {0, 1, {L"a", L"new", L"b", L"c"}},
        {2, 3, {L"a", L"b", L"c", L"new"}},
        {-1, 3, {L"a", L"b", L"c", L"new"}},
        {3, 3, {L"a", L"b", L"c", L"new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        GridFixture f(1);
        for (LPCWSTR text : {L"a", L"b", L"c"})
            f.AddRow({Str(text)}, FALSE);
        CDARAGridRow* row = f.Grid().CreateRow(0);
        row->AddItem(new CDARAGridItem(Str(L"new")));
        EXPECT_EQ(c.id, f.Grid().InsertRowAfter(c.position, row, TRUE));
        EXPECT_EQ(c.texts, f.ColumnTexts(0));
    }
}

TEST(GridRows, RemovingASubRowLeavesItsGroup)
{
    GridFixture f(1);
    CDARAGridRow* a = AddGroup(f, L"A", {L"a1", L"a2"});
    EXPECT_EQ(1, f.Grid().RemoveRow(a->GetSubItem(0)));
    EXPECT_EQ(1, a->GetSubItemsCount());
    EXPECT_EQ((std::vector<CString>{L"A", L"a2"}), f.ColumnTexts(0));
}

TEST(GridRows, CollapsingHidesDescendantsAndExpandingShowsThem)
{
    GridFixture f(1);
    CDARAGridRow* a = AddGroup(f, L"A", {L"a1", L"a2"});
    AddGroup(f, L"B", {L"b1"});
    const int rowHeight = f.Grid().m_rowHeight;
    EXPECT_EQ(5, f.Grid().GetShownRowCount(TRUE));
    a->Expand(FALSE);
    EXPECT_EQ(3, f.Grid().GetShownRowCount(TRUE));
    EXPECT_TRUE(a->GetSubItem(0)->GetRect().IsRectEmpty());
    // The next group moves up under the collapsed one.
    CDARAGridRow* b = f.Grid().GetRow(3);
    EXPECT_EQ(a->GetRect().bottom, b->GetRect().top);
    EXPECT_EQ(rowHeight, b->GetRect().Height());
    a->Expand(TRUE);
    EXPECT_FALSE(a->GetSubItem(1)->GetRect().IsRectEmpty());
    // A row without sub-rows does not change.
    CDARAGridRow* empty = AddGroup(f, L"E", {});
    empty->Expand(FALSE);
    EXPECT_TRUE(empty->IsExpanded());
}

TEST(GridRows, HitAreasOfAGroupRow)
{
    GridFixture f(2);
    CDARAGridRow* a = AddGroup(f, L"A", {L"a1"});
    const CRect rect = a->GetRect();
    int column = 0, area = -1;
    CDARAGridItem* item = nullptr;
    EXPECT_EQ(a, a->HitTest(CPoint(rect.left + 2, rect.top + 2), column, item, &area));
    EXPECT_EQ(DARAGRID_AREA_EXPAND, area);
    EXPECT_EQ(nullptr, item);
    EXPECT_EQ(a, a->HitTest(a->GetItem(0)->GetRect().CenterPoint(), column, item, &area));
    EXPECT_EQ(DARAGRID_AREA_ITEM, area);
    EXPECT_EQ(0, column);
    // Right of the last cell, inside the row: the row itself.
    EXPECT_EQ(a, a->HitTest(CPoint(a->GetItem(0)->GetRect().right + 10, rect.top + 2), column, item, &area));
    EXPECT_EQ(DARAGRID_AREA_ROW, area);
    EXPECT_EQ(-1, column);
    EXPECT_EQ(nullptr, a->HitTest(CPoint(rect.left, rect.bottom + 5), column, item, &area));
    // A click on the box collapses the group.
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left + 2, rect.top + 2));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.left + 2, rect.top + 2));
    EXPECT_FALSE(a->IsExpanded());
}

// A press on a group's expand box selects the group as a press elsewhere on
// the row would (Ctrl adds it to the selection) and then folds it.
TEST(GridRows, ACtrlPressOnAnExpandBoxAddsTheGroupAndFoldsIt)
{
    GridFixture f(1);
    CDARAGridRow* a = AddGroup(f, L"A", {L"a1"});
    CDARAGridRow* b = AddGroup(f, L"B", {L"b1"});
    f.Grid().SetCurSel(1, 0, 0x20 | 0x80);
    const CRect rect = b->GetRect();
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(rect.left + 2, rect.top + 2));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.left + 2, rect.top + 2));
    EXPECT_FALSE(b->IsExpanded());
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_EQ(2, f.Grid().GetSelectionCount());
    EXPECT_TRUE(f.Grid().IsRowSelected(f.Grid().IndexOfShownRow(b)));
    EXPECT_TRUE(a->GetSubItem(0)->GetItem(0)->IsSelected()) << "the earlier cell stays selected";
    EXPECT_EQ(b, f.Grid().GetCurSel());
}

TEST(GridRows, ValuesTextAndNames)
{
    GridFixture f(3);
    CDARAGridRow* row = f.AddRow({I4(1), I4(2), I4(3)});
    EXPECT_EQ(CString(L"1, 2, 3"), row->GetValuesText());
    CDARAGridRow bare;
    EXPECT_EQ(CString(L"There is no items in this row."), bare.GetValuesText());
    CDARAGridRow group(CString(L"caption"));
    EXPECT_EQ(CString(L"Group"), group.GetName());
    EXPECT_EQ(CString(), row->GetName());
}

namespace {

int ChildScrollBars(HWND parent)
{
    int count = 0;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = L"";
        ::GetClassNameW(child, name, 32);
        if (_wcsicmp(name, L"ScrollBar") == 0)
            ++count;
    }
    return count;
}

}  // namespace

TEST(GridControl, CreatedOrSubclassedItIsInitialisedOnce)
{
    GridHost host;
    CDARAGridCtrl created;
    ASSERT_TRUE(created.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 5));
    EXPECT_EQ(2, ChildScrollBars(created.GetSafeHwnd()));
    // One made from a template: a window of the grid's class attached later.
    const CString cls = DARAGlobals().RegisterWindowClass(L"DARAGridCtrl");
    HWND hwnd = ::CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE, 0, 100, 200, 100, host.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>(6), nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    CDARAGridCtrl subclassed;
    ASSERT_TRUE(subclassed.SubclassWindow(hwnd));
    EXPECT_EQ(2, ChildScrollBars(hwnd));
    // The default font answers before any WM_SETFONT.
    EXPECT_NE(0, subclassed.SendMessage(WM_GETFONT));
    EXPECT_NE(0, created.SendMessage(WM_GETFONT));
    subclassed.DestroyWindow();
    created.DestroyWindow();
}

TEST(GridRowOperations, RemovingAllRowsTellsTheOwnerTheSelectionIsGone)
{
    GridFixture f(2, 80);
    for (long v : {1, 2, 3})
        f.AddRow({I4(v), I4(v)});
    f.Grid().SetCurSel(1, 1);
    f.m_host.Clear();
    f.Grid().RemoveAll();
    EXPECT_EQ(1u, f.m_host.Of(DARAGridSelChangedMessage()).size());
    EXPECT_EQ(nullptr, f.Grid().GetCurSel());
    EXPECT_EQ(0, f.Grid().GetSelectionCount());
}

TEST(GridScrolling, ScrolledToTheEndTheLastRowShowsWholeWhenGroupRowsAreTaller)
{
    GridFixture f(new TallGroupRowsGrid, 1, 80);
    for (int i = 0; i < 12; ++i)
        AddGroup(f, L"G", {L"a", L"b"});
    CDARAGridCtrl& g = f.Grid();
    g.RecalcLayout();
    g.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    const int last = g.GetShownRowCount(FALSE) - 1;
    const CRect rect = g.GetShownRow(last)->GetRect();
    ASSERT_GT(g.m_groupRowHeight, g.m_rowHeight);
    EXPECT_LE(rect.bottom, g.m_rectRows.bottom + 1) << "the last row is not cut off";
    EXPECT_GE(rect.top, g.m_rectRows.top);
}

TEST(GridScrolling, PageKeysStopAtTheEdgeOfTheRowsInViewWhenGroupRowsAreTaller)
{
    GridFixture f(new TallGroupRowsGrid, 1, 80);
    for (int i = 0; i < 12; ++i)
        AddGroup(f, L"G", {L"a", L"b"});
    CDARAGridCtrl& g = f.Grid();
    g.RecalcLayout();
    ASSERT_GT(g.m_groupRowHeight, g.m_rowHeight);
    struct Case {
        const char* name;
        UINT key;
        UINT scroll;
        bool fromFirst;
    } const cases[] = {
        {"Page Down from the top", VK_NEXT, SB_TOP, true},
        {"Page Up from the bottom", VK_PRIOR, SB_BOTTOM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.SendMessage(WM_VSCROLL, c.scroll, 0);
        const int total = g.GetShownRowCount(FALSE);
        // The rows the user sees whole before the key (neighbouring rows
        // share their edge line).
        int firstWhole = -1, lastWhole = -1;
        for (int i = 0; i < total; ++i) {
            const CRect r = g.GetShownRow(i)->GetRect();
            if (r.IsRectEmpty() || r.top < g.m_rectRows.top - 1 || r.bottom > g.m_rectRows.bottom + 1)
                continue;
            if (firstWhole < 0)
                firstWhole = i;
            lastWhole = i;
        }
        ASSERT_GT(lastWhole, firstWhole + 2);
        const int from = c.fromFirst ? firstWhole : lastWhole;
        g.SetCurSel(CDARAGridItemID(from, 0), 0x20 | 0x80);
        g.SendMessage(WM_KEYDOWN, c.key, 0);
        const int to = g.GetCurSelItemID().m_nRow;
        // A page's move goes to the far edge of what was in view, never
        // past a row the user has not seen.
        if (c.fromFirst) {
            EXPECT_GT(to, from + 1);
            EXPECT_LE(to, lastWhole + 1);
        } else {
            EXPECT_LT(to, from - 1);
            EXPECT_GE(to, firstWhole - 1);
        }
    }
}

TEST(GridControl, WithoutAFontOfItsOwnTheGridShowsTheStockGuiFont)
{
    GridHost host;
    CDARAGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 5));
    const HGDIOBJ stock = ::GetStockObject(DEFAULT_GUI_FONT);
    EXPECT_EQ(reinterpret_cast<LRESULT>(stock), grid.SendMessage(WM_GETFONT));
    // Rows are as high as that font's text and 4 pixels.
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, stock);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    grid.RecalcLayout();
    EXPECT_EQ(tm.tmHeight + 4, grid.m_rowHeight);
    grid.DestroyWindow();
}

namespace {

// A grid whose row headers are wider than the default.
class WideRowHeaderGrid : public CDARAGridCtrl {
public:
    int GetRowHeaderWidth() override { return 50; }
};

}  // namespace

TEST(GridControl, ADerivedGridsRowHeaderWidthPlacesTheHeaderAndTheCells)
{
    GridFixture f(new WideRowHeaderGrid, 2, 90);
    f.AddRow({Str(L""), Str(L"")});
    CDARAGridCtrl& g = f.Grid();
    g.m_showRowHeader = TRUE;
    g.RecalcLayout();
    EXPECT_EQ(50, g.GetShownRow(0)->GetItem(0)->GetRect().left);
    EXPECT_EQ(50, g.m_rectHeader.left);
    EXPECT_EQ(50, g.m_rectRows.left);
}


// Rows are found by the id they hold: after a removal that no layout has
// followed, an id names the same row as before; a removed id names none.
TEST(GridRows, ARowIsFoundByItsIdUntilTheNextLayout)
{
    GridFixture f(2, 80);
    std::vector<CDARAGridRow*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(f.AddRow({I4(i), I4(i)}, TRUE));
    CDARAGridCtrl& g = f.Grid();
    ASSERT_EQ(rows[1], g.GetRow(1));
    ASSERT_TRUE(g.RemoveRow(rows[0], FALSE));
    EXPECT_EQ(nullptr, g.GetRow(0));
    EXPECT_EQ(rows[1], g.GetRow(1));
    EXPECT_EQ(rows[2], g.GetRow(2));
    g.RecalcLayout();
    EXPECT_EQ(rows[1], g.GetRow(0));
    EXPECT_EQ(rows[2], g.GetRow(1));
}

// The current item, whichever row the caller names.
TEST(GridRows, TheCurrentItemIsTheCurrentCellsWhateverRowIsNamed)
{
    GridFixture f(2, 80);
    for (int i = 0; i < 3; ++i)
        f.AddRow({I4(i), I4(i)}, FALSE);
    CDARAGridCtrl& g = f.Grid();
    g.RecalcLayout();
    g.SetCurSel(0, 1, 0x20 | 0x80);
    CDARAGridItem* current = g.GetShownRow(0)->GetItem(1);
    EXPECT_EQ(current, g.GetCurSelItem());
    EXPECT_EQ(current, g.GetCurSelItem(g.GetShownRow(2)));
}

// Emptying the grid leaves its scroll position: filled again with as many
// rows, it shows the same part of them.
TEST(GridRowOperations, RemovingAllRowsKeepsTheScrollPosition)
{
    GridFixture f(2, 80);
    auto fill = [&] {
        for (int i = 0; i < 60; ++i)
            f.AddRow({I4(i), I4(i)}, FALSE);
        f.Grid().RecalcLayout();
    };
    fill();
    CDARAGridCtrl& g = f.Grid();
    g.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    const int scrolled = g.m_vScrollPos;
    ASSERT_GT(scrolled, 0);
    g.RemoveAll();
    EXPECT_EQ(scrolled, g.m_vScrollPos);
    fill();
    EXPECT_EQ(scrolled, g.m_vScrollPos);
    EXPECT_LT(g.GetShownRow(0)->GetRect().bottom, g.m_rectRows.top) << "the first row is above the view";
}
