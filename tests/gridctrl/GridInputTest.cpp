// The grid driven by mouse and keyboard messages: focus, selection,
// notifications, sizing, navigation and in-place editing.
#include "GridTestSupport.h"

#include "gridctrl/CellInPlaceEdit.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

using namespace gridtest;

// A cell that sets its own cursor and answers the request with FALSE.
class HandCursorCell : public CCellGridCell {
    DECLARE_DYNCREATE(HandCursorCell)
public:
    BOOL OnSetCursor() override
    {
        ++asked;
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return FALSE;
    }
    static int asked;
};
int HandCursorCell::asked = 0;
IMPLEMENT_DYNCREATE(HandCursorCell, CCellGridCell)

namespace {

struct InputFixture : ::testing::Test {
    InputFixture() : grid(20, 6, 1, 1)
    {
        CreateGrid(grid, host, 60, 20, 400, 260);
        FillTexts(grid);
        host.Clear();
    }
    CCellInPlaceEdit* Editor(int row, int col)
    {
        CCellGridCellBase* cell = grid.GetCell(row, col);
        return cell ? static_cast<CCellInPlaceEdit*>(cell->GetEditWnd()) : nullptr;
    }
    std::vector<CCellGridCellPos> Selected()
    {
        std::vector<CCellGridCellPos> cells;
        for (int row = 0; row < grid.GetRowCount(); row++)
            for (int col = 0; col < grid.GetColumnCount(); col++)
                if (grid.IsCellSelected(row, col))
                    cells.emplace_back(row, col);
        return cells;
    }
    GridHost host;
    ProbeGrid grid;
};

TEST_F(InputFixture, ClickFocusesSelectsAndNotifies)
{
    ClickCell(grid, 3, 2);
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(3, 2));
    EXPECT_EQ(Selected(), std::vector<CCellGridCellPos>{CCellGridCellPos(3, 2)});
    const Notice* click = host.Last(NM_CLICK);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->row, 3);
    EXPECT_EQ(click->col, 2);
    EXPECT_EQ(host.Count(CGN_SELECTIONCHANGING), 1);
    EXPECT_EQ(host.Count(CGN_SELECTIONCHANGED), 1);
    uitest::PumpPending();  // the posted WM_COMMAND
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], MAKEWPARAM(100, 0));
    EXPECT_TRUE(grid.GetItemState(3, 2) & CGST_FOCUSED);
}

TEST_F(InputFixture, ShiftAndCtrlClicksExtendAndAdd)
{
    ClickCell(grid, 2, 1);
    {
        HeldKeys shift({VK_SHIFT});
        ClickCell(grid, 3, 2, MK_SHIFT);
    }
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(2, 1, 3, 2));
    EXPECT_EQ(grid.GetSelectedCount(), 4);
    {
        HeldKeys ctrl({VK_CONTROL});
        ClickCell(grid, 6, 4, MK_CONTROL);
    }
    EXPECT_EQ(grid.GetSelectedCount(), 5);
    EXPECT_TRUE(grid.IsCellSelected(6, 4));
    EXPECT_TRUE(grid.IsCellSelected(2, 1));
    {
        HeldKeys ctrl({VK_CONTROL});
        ClickCell(grid, 2, 1, MK_CONTROL);  // a selected cell: unselected
    }
    EXPECT_FALSE(grid.IsCellSelected(2, 1));
    EXPECT_EQ(grid.GetSelectedCount(), 4);
}

TEST_F(InputFixture, FixedRowClickSelectsTheColumn)
{
    ClickCell(grid, 0, 3);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(1, 3, 19, 3));
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    ClickCell(grid, 5, 0);  // a fixed column selects the row
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(5, 1, 5, 5));
    ClickCell(grid, 0, 0);  // the corner selects everything
    EXPECT_EQ(grid.GetSelectedCount(), 19 * 5);
}

TEST_F(InputFixture, HeaderClickSortsAndTogglesTheDirection)
{
    grid.SetHeaderSort(TRUE);
    grid.SetItemText(1, 2, L"b");
    grid.SetItemText(2, 2, L"B");
    grid.SetItemText(3, 2, L"a");
    ClickCell(grid, 0, 2);
    EXPECT_EQ(grid.GetSortColumn(), 2);
    EXPECT_TRUE(grid.GetSortAscending());
    ClickCell(grid, 0, 2);
    EXPECT_FALSE(grid.GetSortAscending());
    EXPECT_EQ(grid.GetItemText(1, 2), L"r9c2");  // descending: highest first
    ClickCell(grid, 0, 2);
    EXPECT_TRUE(grid.GetSortAscending());
    EXPECT_EQ(grid.GetItemText(1, 2), L"B");  // upper case first
    EXPECT_EQ(grid.GetItemText(2, 2), L"a");
}

TEST_F(InputFixture, RightClickMovesTheFocusOnly)
{
    ClickCell(grid, 2, 2);
    POINT at = CellCentre(grid, 4, 3);
    grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    grid.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(4, 3));
    EXPECT_EQ(Selected(), std::vector<CCellGridCellPos>{CCellGridCellPos(2, 2)});
    const Notice* right = host.Last(NM_RCLICK);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->row, 4);
    // Outside the cells: only the notification, with (-1, -1).
    grid.SetRowCount(3);
    grid.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 200));
    right = host.Last(NM_RCLICK);
    EXPECT_EQ(right->row, -1);
    EXPECT_EQ(right->col, -1);
}

TEST_F(InputFixture, ReleasingOnASelectedCellWithDragAndDropClearsTheSelection)
{
    grid.EnableDragAndDrop(TRUE);
    // Read-only, so that a press on the focus cell's text prepares no edit.
    grid.SetItemState(2, 2, grid.GetItemState(2, 2) | CGST_READONLY);
    grid.SetSelectedRange(2, 2, 2, 2, FALSE, TRUE);
    grid.SetFocusCell(2, 2);
    host.Clear();
    ClickCell(grid, 2, 2);
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    EXPECT_EQ(host.Count(NM_CLICK), 1);
}

TEST_F(InputFixture, ColumnDividerSizesAndAutoSizes)
{
    // Column 2's right divider in the fixed row lies at x = 179.
    CPoint divider(179, 10);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(divider.x, divider.y));
    EXPECT_EQ(grid.GetMouseMode(), CCellGridCtrl::MouseOverColumnDivider);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(divider.x, divider.y));
    EXPECT_EQ(grid.GetMouseMode(), CCellGridCtrl::MouseSizingColumn);
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 10));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    EXPECT_EQ(grid.GetColumnWidth(2), 200 - 120);

    // Dragged left of its own left edge: hidden, or one pixel when hiding is off.
    for (BOOL canHide : {TRUE, FALSE}) {
        grid.SetColumnWidth(2, 60);
        grid.EnableColumnHide(canHide);
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(divider.x, divider.y));
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(divider.x, divider.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
        EXPECT_EQ(grid.GetColumnWidth(2), canHide ? 0 : 1);
    }
    ::ClipCursor(nullptr);

    // A double click near a column's left edge auto-sizes the column to its left.
    grid.SetColumnWidth(2, 60);
    grid.SetItemText(5, 1, L"a much longer text than sixty pixels");
    CPoint leftEdge(121, 10);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(leftEdge.x, leftEdge.y));
    ASSERT_EQ(grid.GetMouseMode(), CCellGridCtrl::MouseOverColumnDivider);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(leftEdge.x, leftEdge.y));
    EXPECT_GT(grid.GetColumnWidth(1), 60);
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
}

// A column scrolled out of view while its divider is dragged has no origin
// any more: the release sizes nothing and tells the owner nothing.
TEST_F(InputFixture, ASizedColumnScrolledAwayIsLeftAsItWas)
{
    grid.SetColumnCount(20);
    CPoint divider(179, 10);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(divider.x, divider.y));
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(divider.x, divider.y));
    ASSERT_EQ(grid.GetMouseMode(), CCellGridCtrl::MouseSizingColumn);
    grid.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    ASSERT_GT(grid.GetTopLeftScrollCell(FALSE).col, 2);
    uitest::PumpPending();
    host.Clear();
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    uitest::PumpPending();
    ::ClipCursor(nullptr);
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
    EXPECT_TRUE(host.commands.empty()) << "the owner was told of a click that sized nothing";
    EXPECT_EQ(host.Count(NM_CLICK), 0);
}

// A derived hook called with no cell at all: the fixed-column rule applies as
// for the corner, and everything is selected.
TEST_F(InputFixture, AFixedColumnClickOutsideTheCellsSelectsEverything)
{
    CCellGridCellPos outside(-1, -1);
    grid.OnFixedColumnClick(outside);
    EXPECT_EQ(grid.GetSelectedCount(), 19 * 5);
}

TEST_F(InputFixture, RowDividersFollowTheColumnRules)
{
    auto drag = [&](CPoint from, CPoint to) {
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    };

    // A last row thinner than the slack is the one taken at its own top edge,
    // not the row above it.
    grid.SetRowCount(5);
    grid.SetRowHeight(4, 2);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 81));
    ASSERT_EQ(grid.GetMouseMode(), CCellGridCtrl::MouseOverRowDivider);
    drag(CPoint(10, 81), CPoint(10, 100));
    EXPECT_EQ(grid.GetRowHeight(4), 100 - 80);
    EXPECT_EQ(grid.GetRowHeight(3), 20);

    // The divider below a hidden first row or column (pressed one pixel past it):
    // dragged open when hidden ones may be, else no sized one is left above or
    // left of it and the release sizes the one that was pressed.
    struct Case {
        bool rows;
        BOOL hiddenDrag;
        int hidden, pressed;
    } cases[] = {
        {true, TRUE, 30, 20},
        {true, FALSE, 0, 30},
        {false, TRUE, 30, 60},
        {false, FALSE, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rows ? "rows" : "columns") << ", hidden drag " << c.hiddenDrag);
        grid.SetRowHeight(0, 20);
        grid.SetRowHeight(1, 20);
        grid.SetColumnWidth(0, 60);
        grid.SetColumnWidth(1, 60);
        if (c.rows) {
            grid.SetRowHeight(0, 0);
            grid.SetHiddenRowUnhide(c.hiddenDrag);
            drag(CPoint(10, 1), CPoint(10, 30));
            EXPECT_EQ(grid.GetRowHeight(0), c.hidden);
            EXPECT_EQ(grid.GetRowHeight(1), c.pressed);
        } else {
            grid.SetColumnWidth(0, 0);
            grid.SetHiddenColUnhide(c.hiddenDrag);
            drag(CPoint(1, 10), CPoint(30, 10));
            EXPECT_EQ(grid.GetColumnWidth(0), c.hidden);
            EXPECT_EQ(grid.GetColumnWidth(1), c.pressed);
        }
        EXPECT_EQ(grid.GetMouseMode(), CCellGridCtrl::MouseIdle);
    }
    ::ClipCursor(nullptr);
}

TEST_F(InputFixture, NothingIsLeftOfTheFirstColumnOrAboveTheFirstRow)
{
    // A first column (row) narrower than twice the slack, pressed near its left
    // (top) edge: the divider taken is the one before it, and there is none, so
    // the drag sizes nothing.
    struct Case {
        bool rows;
        CPoint from, to;
    } cases[] = {
        {false, CPoint(2, 10), CPoint(40, 10)},
        {true, CPoint(10, 2), CPoint(10, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows ? "rows" : "columns");
        grid.SetRowHeight(0, c.rows ? 4 : 20);
        grid.SetColumnWidth(0, c.rows ? 60 : 4);
        host.Clear();
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.from.x, c.from.y));
        ASSERT_EQ(grid.GetMouseMode(),
                  c.rows ? CCellGridCtrl::MouseOverRowDivider : CCellGridCtrl::MouseOverColumnDivider);
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.from.x, c.from.y));
        grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.to.x, c.to.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.to.x, c.to.y));
        uitest::PumpPending();
        EXPECT_EQ(grid.GetRowHeight(0), c.rows ? 4 : 20);
        EXPECT_EQ(grid.GetColumnWidth(0), c.rows ? 60 : 4);
        EXPECT_EQ(grid.GetRowHeight(1), 20);
        EXPECT_EQ(grid.GetColumnWidth(1), 60);
        EXPECT_TRUE(host.commands.empty());  // the pressed position names no cell
        ::ClipCursor(nullptr);
    }
}

// --- Keyboard ------------------------------------------------------------------

TEST_F(InputFixture, NavigationKeys)
{
    struct Case {
        CCellGridCellPos from;
        UINT key;
        bool ctrl;
        CCellGridCellPos to;
    } cases[] = {
        {{3, 3}, VK_DOWN, false, {4, 3}},   {{3, 3}, VK_UP, false, {2, 3}},
        {{1, 3}, VK_UP, false, {1, 3}},     {{3, 3}, VK_RIGHT, false, {3, 4}},
        {{3, 5}, VK_RIGHT, false, {3, 5}},  {{3, 1}, VK_LEFT, false, {3, 1}},
        {{3, 3}, VK_HOME, false, {3, 1}},   {{3, 3}, VK_END, false, {3, 5}},
        {{7, 3}, VK_HOME, true, {1, 1}},    {{3, 3}, VK_END, true, {19, 5}},
        {{3, 5}, VK_TAB, false, {4, 1}},    {{19, 5}, VK_TAB, false, {19, 5}},
        {{19, 2}, VK_DOWN, false, {19, 2}},
    };
    for (const Case& c : cases) {
        grid.ResetSelectedRange();
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        grid.SendMessage(WM_HSCROLL, SB_LEFT, 0);
        grid.SetFocusCell(c.from);
        {
            HeldKeys held({c.ctrl ? VK_CONTROL : VK_NONAME});
            Key(grid, c.key);
        }
        EXPECT_EQ(grid.GetFocusCell(), c.to) << "key " << c.key << " from " << c.from.row << "," << c.from.col;
        if (c.to != c.from) {
            EXPECT_TRUE(grid.IsCellVisible(grid.GetFocusCell()));
        } else {
            // A key that leaves the focus where it is does nothing more: the view stays.
            EXPECT_EQ(grid.GetScrollPos32(SB_VERT, FALSE), 0) << "key " << c.key;
            EXPECT_EQ(grid.GetScrollPos32(SB_HORZ, FALSE), 0) << "key " << c.key;
        }
    }
}

TEST_F(InputFixture, TabWrapsAndScrollsBackToTheLeft)
{
    grid.SetColumnCount(12);
    for (int col = 6; col < 12; col++)
        grid.SetColumnWidth(col, 60);
    grid.SetFocusCell(2, 11);
    grid.EnsureVisible(2, 11);
    ASSERT_GT(grid.GetScrollPos32(SB_HORZ, FALSE), 0);
    Key(grid, VK_TAB);
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(3, 1));
    EXPECT_EQ(grid.GetScrollPos32(SB_HORZ, FALSE), 0);
    {
        HeldKeys shift({VK_SHIFT});
        Key(grid, VK_TAB);
    }
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(2, 11));
    EXPECT_TRUE(grid.IsCellVisible(2, 11));
}

TEST_F(InputFixture, PageDownWithNothingToScrollGoesToTheLastRow)
{
    grid.SetRowCount(6);
    grid.SetFocusCell(2, 2);
    Key(grid, VK_NEXT);
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(5, 2));
    Key(grid, VK_PRIOR);
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(1, 2));
}

TEST_F(InputFixture, ArrowsMoveTheSelectionShiftExtendsIt)
{
    ClickCell(grid, 3, 3);
    Key(grid, VK_DOWN);
    EXPECT_EQ(Selected(), std::vector<CCellGridCellPos>{CCellGridCellPos(4, 3)});
    {
        HeldKeys shift({VK_SHIFT});
        Key(grid, VK_RIGHT);
        Key(grid, VK_DOWN);
    }
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(4, 3, 5, 4));
    EXPECT_EQ(grid.GetSelectedCount(), 4);
    // Row mode: a whole row moves with the focus.
    grid.SetRowMode(TRUE);
    Key(grid, VK_DOWN);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(6, 1, 6, 5));
}

// Emptying and refilling the grid keeps the last click as the anchor that a
// Shift+click extends from.
TEST_F(InputFixture, AShiftClickAfterRefillingExtendsFromTheLastClick)
{
    ClickCell(grid, 3, 3);
    ASSERT_TRUE(grid.DeleteAllItems());
    ASSERT_TRUE(grid.SetColumnCount(6));
    ASSERT_TRUE(grid.SetRowCount(20));
    {
        HeldKeys shift({VK_SHIFT});
        ClickCell(grid, 5, 4, MK_SHIFT);
    }
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(3, 3, 5, 4));
    EXPECT_EQ(grid.GetSelectedCount(), 6);
}

TEST_F(InputFixture, KeyReleaseReachesTheOwnerWithTheFocusCell)
{
    grid.SendMessage(WM_KEYUP, 'Q', 0xC0000001);
    EXPECT_EQ(host.Count(CGN_KEYUP), 0);  // no focus cell yet
    grid.SetFocusCell(7, 4);
    grid.SendMessage(WM_KEYUP, 'Q', 0xC0000001);
    const Notice* up = host.Last(257);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->row, 7);
    EXPECT_EQ(up->col, 4);
}

TEST_F(InputFixture, CtrlShortcutsSelectAllAndCopy)
{
    grid.SetFocusCell(2, 2);
    {
        HeldKeys ctrl({VK_CONTROL});
        Key(grid, 'A');
    }
    EXPECT_EQ(grid.GetSelectedCount(), 19 * 5);
    EXPECT_EQ(grid.GetDlgCtrlID(), 100);
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE) & DLGC_WANTTAB, static_cast<LRESULT>(DLGC_WANTTAB));
}

// --- Editing -------------------------------------------------------------------

TEST_F(InputFixture, TypingOpensTheEditorWithTheCharacter)
{
    grid.SetFocusCell(2, 2);
    Char(grid, L'x');
    CCellInPlaceEdit* editor = Editor(2, 2);
    ASSERT_NE(editor, nullptr);
    uitest::PumpPending();  // the posted character
    EXPECT_EQ(editor->GetWindowText(), L"x");
    EXPECT_TRUE(grid.IsItemEditing(2, 2));
    EXPECT_TRUE(grid.IsItemEditing(CCellGridCellPos(2, 2)));
    EXPECT_FALSE(grid.IsItemEditing(CCellGridCellPos(2, 3)));
    editor->SendMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_FALSE(grid.IsItemEditing(2, 2));
    EXPECT_FALSE(grid.IsItemEditing(CCellGridCellPos(2, 2)));
    EXPECT_EQ(grid.GetItemText(2, 2), L"x");
    EXPECT_TRUE(grid.GetItemState(2, 2) & CGST_MODIFIED);
    EXPECT_EQ(host.Count(CGN_EDITSTARTING), 1);
    EXPECT_EQ(host.Count(CGN_EDITDONE), 1);
}

TEST_F(InputFixture, EscapeNeverOpensAndRestoresTheText)
{
    grid.SetFocusCell(2, 2);
    Char(grid, VK_ESCAPE);
    EXPECT_EQ(Editor(2, 2), nullptr);
    Key(grid, VK_F2);  // as a mouse edit: the text is kept
    CCellInPlaceEdit* editor = Editor(2, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetWindowText(), L"r2c2");
    editor->SetWindowText(L"changed");
    editor->SendMessage(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_EQ(grid.GetItemText(2, 2), L"r2c2");
    EXPECT_EQ(host.Count(CGN_EDITDONE), 0);
}

TEST_F(InputFixture, TabCommitsAndEditsTheNextCell)
{
    grid.SetFocusCell(2, 2);
    Char(grid, L'7');
    uitest::PumpPending();
    ASSERT_NE(Editor(2, 2), nullptr);
    Editor(2, 2)->SendMessage(WM_CHAR, VK_TAB, 0);
    EXPECT_EQ(grid.GetItemText(2, 2), L"7");
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(2, 3));
    CCellInPlaceEdit* next = Editor(2, 3);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetWindowText(), L"r2c3");
    next->SendMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_FALSE(grid.IsItemEditing(2, 3));
}

TEST_F(InputFixture, ArrowsEndAnEditStartedByTypingButNotByClicking)
{
    grid.SetFocusCell(2, 2);
    Char(grid, L'k');
    uitest::PumpPending();
    ASSERT_NE(Editor(2, 2), nullptr);
    Editor(2, 2)->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid.GetItemText(2, 2), L"k");
    EXPECT_EQ(grid.GetFocusCell(), CCellGridCellPos(3, 2));
    // The editor opened by the arrow key holds the next cell's text.
    CCellInPlaceEdit* below = Editor(3, 2);
    ASSERT_NE(below, nullptr);
    below->SendMessage(WM_CHAR, VK_RETURN, 0);

    // A click on the focus cell's text opens an editor where arrows move the caret.
    grid.SetFocusCell(4, 2);
    ClickCell(grid, 4, 2);
    CCellInPlaceEdit* clicked = Editor(4, 2);
    ASSERT_NE(clicked, nullptr);
    clicked->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_TRUE(grid.IsItemEditing(4, 2));
    {
        HeldKeys ctrl({VK_CONTROL});
        clicked->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    }
    EXPECT_FALSE(grid.IsItemEditing(4, 2));
}

TEST_F(InputFixture, OwnerVetoesKeepTheOldText)
{
    grid.SetFocusCell(2, 2);
    host.editStartingAnswer = -1;
    Char(grid, L'x');
    EXPECT_EQ(Editor(2, 2), nullptr);
    host.editStartingAnswer = 0;
    host.editDoneAnswer = -1;
    Char(grid, L'x');
    uitest::PumpPending();
    ASSERT_NE(Editor(2, 2), nullptr);
    Editor(2, 2)->SendMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(grid.GetItemText(2, 2), L"r2c2");
    // Cut passes every cell through the same veto.
    grid.SetSelectedRange(2, 2, 2, 3, FALSE, TRUE);
    grid.CutSelectedText();
    EXPECT_EQ(grid.GetItemText(2, 3), L"r2c3");
    host.editDoneAnswer = 0;
    grid.CutSelectedText();
    EXPECT_EQ(grid.GetItemText(2, 3), L"");
}

TEST_F(InputFixture, EditorWidensToItsTextUpToTheGridsEdge)
{
    grid.SetFocusCell(2, 4);
    Key(grid, VK_F2);
    CCellInPlaceEdit* editor = Editor(2, 4);
    ASSERT_NE(editor, nullptr);
    auto editRect = [&]() {
        CRect rect;
        editor->GetWindowRect(rect);
        grid.ScreenToClient(rect);
        return rect;
    };
    const int startWidth = editRect().Width();
    for (int i = 0; i < 6; i++)
        editor->SendMessage(WM_CHAR, L'W', 0);
    const int widened = editRect().Width();
    EXPECT_GT(widened, startWidth);
    for (int i = 0; i < 60; i++)
        editor->SendMessage(WM_CHAR, L'W', 0);
    CRect client;
    grid.GetClientRect(client);
    EXPECT_EQ(editRect().right, client.right);
    editor->SendMessage(WM_CHAR, VK_ESCAPE, 0);
}

// Whatever the cell under the pointer answers, the grid has set the cursor:
// the request ends with TRUE (nothing above the grid sets another one).
TEST(GridCursor, TheGridAnswersTheCursorRequestAfterItsCell)
{
    GridHost host;
    ProbeGrid grid;
    grid.SetCellClass(RUNTIME_CLASS(HandCursorCell));
    grid.SetRowCount(5);
    grid.SetColumnCount(4);
    CreateGrid(grid, host);
    CPoint at = CellCentre(grid, 2, 2);
    grid.ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);
    ::PostMessageW(grid.GetSafeHwnd(), WM_NULL, 0, 0);
    uitest::PumpPending();  // the last message's position is over the cell now
    HandCursorCell::asked = 0;
    LRESULT answer = grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid.GetSafeHwnd()),
                                      MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ASSERT_EQ(HandCursorCell::asked, 1) << "no cell was under the last message position";
    EXPECT_EQ(answer, TRUE);
}

}  // namespace
