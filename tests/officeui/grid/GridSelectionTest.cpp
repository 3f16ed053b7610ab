// The selection model (ranges, current cell, notifications) and the keys
// that move it.
#include "GridTestSupport.h"
#include "UiHarness.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridItemKinds.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <gtest/gtest.h>

using namespace grid_test;

namespace {

// Gives its tests a live grid of eight rows and three columns, already laid out, with a host
// window that records what the grid sends. A test changes the selection with SetCurSel, Key or
// mouse messages, then reads back three things that must agree: the list of ranges, the current
// cell and the selected state of the single items. Messages go through SendMessage, so the grid
// has finished reacting when the next line runs.
class GridSelection : public ::testing::Test {
protected:
    GridSelection() : m_f(3, 60)
    {
        // Row i holds i, 10 * i and 100 * i. The rows go in with FALSE and are laid out together
        // by the one RecalcLayout below; cell rectangles are read after that call.
        for (int i = 0; i < 8; ++i)
            m_f.AddRow({I4(i), I4(10 * i), I4(100 * i)}, FALSE);
        m_f.Grid().RecalcLayout();
        // Drops whatever the set-up itself made the host record, so that a test counts the
        // messages of its own calls.
        m_f.m_host.Clear();
    }
    CDARAGridCtrl& G() { return m_f.Grid(); }
    // Reads the range added last, which is the one an extension changes. It needs at least one
    // range: with an empty selection the index would be -1.
    CDARAGridRange Last()
    {
        CDARAGridRange range;
        G().GetSelection(G().GetSelectionCount() - 1, range);
        return range;
    }
    // Plays a key press with modifiers. WM_KEYDOWN does not carry the state of Shift and Ctrl, so
    // both are written into this thread's keyboard table first, where GetKeyState looks them up.
    void Key(UINT vk, bool shift = false, bool ctrl = false)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // In this table the high bit, 0x80, means that the key is down. Both modifiers are written
        // in either case, so a key really held on the keyboard cannot leak into the test.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
        G().SendMessage(WM_KEYDOWN, vk, 0);
        // Lets both modifiers go again; otherwise the next key or click on this thread would still
        // see them held.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }
    GridFixture m_f;
};

}  // namespace

TEST_F(GridSelection, AClickSelectsOneCellAndNotifies)
{
    EXPECT_TRUE(G().SetCurSel(2, 1, 0x20 | 0x80));
    EXPECT_EQ(CDARAGridItemID(2, 1), G().GetCurSelItemID());
    EXPECT_EQ(1, G().GetSelectionCount());
    // The argument order differs between the two types: a range is left, top, right, bottom, an
    // item ID is row, column. Row 2, column 1 is therefore the range (1, 2, 1, 2) but the ID (2,
    // 1).
    EXPECT_EQ(CDARAGridRange(1, 2, 1, 2), Last());
    EXPECT_TRUE(G().GetShownRow(2)->GetItem(1)->IsSelected());
    EXPECT_FALSE(G().GetShownRow(2)->GetItem(0)->IsSelected());
    EXPECT_EQ(1u, m_f.m_host.Of(DARAGridSelChangedMessage()).size());
    const auto changed = m_f.m_host.Notifications(DARAGRID_SELCHANGED);
    // Has to stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(changed.empty());
    const DARAGRID_SELNOTIFY& n = changed.back().sel;
    EXPECT_EQ(G().GetSafeHwnd(), n.hdr.hwndFrom);
    EXPECT_EQ(7u, n.hdr.idFrom);
    EXPECT_EQ(2, n.nTopRow);
    EXPECT_EQ(1, n.nLeftColumn);
    EXPECT_EQ(1, n.bSelect);
    // The change is announced before it is reported: there are as many SELCHANGING notifications
    // as SELCHANGED ones.
    EXPECT_EQ(m_f.m_host.Notifications(DARAGRID_SELCHANGING).size(), changed.size());
}

TEST_F(GridSelection, ANewFontKeepsTheSelection)
{
    G().SetCurSel(2, 1, 0x20 | 0x80);
    CFont bigger;
    bigger.CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    // Goes in as the message any window gets for a new font, so the grid measures its rows anew
    // while a cell is selected.
    G().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(bigger.GetSafeHandle()), TRUE);
    EXPECT_EQ(CDARAGridItemID(2, 1), G().GetCurSelItemID());
    EXPECT_EQ(1, G().GetSelectionCount());
    EXPECT_TRUE(G().GetShownRow(2)->GetItem(1)->IsSelected());
    // The grid belongs to the fixture and outlives the local font. It is given a null font before
    // the destructor of bigger deletes the handle.
    G().SendMessage(WM_SETFONT, 0, FALSE);
}

TEST_F(GridSelection, MovingInsideTheSelectionOnlyAtANewPlace)
{
    G().SetCurSel(1, 0, 0x20 | 0x80);
    // Stretches the range from (1, 0) to (3, 2): rows 1 to 3 over all three columns. The corner
    // set here is the place the next calls are measured against.
    G().SetCurSel(3, 2, 0x20 | 0x100);
    m_f.m_host.Clear();
    // (3, 2) is where the extension ended, so with 0x10 there is nowhere to move: the call returns
    // FALSE and sends no message. With 0x18 the same place is accepted and reported once.
    EXPECT_FALSE(G().SetCurSel(3, 2, 0x10));
    EXPECT_TRUE(m_f.m_host.Of(DARAGridSelChangedMessage()).empty());
    EXPECT_TRUE(G().SetCurSel(3, 2, 0x18));
    EXPECT_EQ(1u, m_f.m_host.Of(DARAGridSelChangedMessage()).size());
    // (2, 1) lies inside the range but is a new place, so 0x10 alone is enough to make it the
    // current cell.
    EXPECT_TRUE(G().SetCurSel(2, 1, 0x10));
    EXPECT_EQ(CDARAGridItemID(2, 1), G().GetCurSelItemID());
    EXPECT_EQ(1, G().GetSelectionCount());
}

TEST_F(GridSelection, ShiftExtendsAndCtrlAddsWithoutDuplicates)
{
    G().SetCurSel(5, 2, 0x20 | 0x80);
    // Extends up and to the left, from (5, 2) to (1, 0). The stored range is still in ascending
    // order: columns 0 to 2, rows 1 to 5.
    G().SetCurSel(1, 0, 0x20 | 0x100);
    EXPECT_EQ(CDARAGridRange(0, 1, 2, 5), Last());
    EXPECT_TRUE(G().IsItemSelected(3, 1));
    // An extension leaves the current cell at its starting point, here (5, 2), and not at the cell
    // just clicked.
    EXPECT_EQ(CDARAGridItemID(5, 2), G().GetCurSelItemID());
    // The first call adds a second range beside rows 1 to 5. The repeated call finds that cell
    // selected already, so the count stays at two and does not become three.
    G().SetCurSel(7, 0, 0x20 | 0x200);
    G().SetCurSel(7, 0, 0x20 | 0x200);
    EXPECT_EQ(2, G().GetSelectionCount());
    // A plain selection drops both ranges; the cell (3, 1), selected as part of the first one,
    // must lose its mark as well.
    G().SetCurSel(0, 0, 0x20 | 0x80);
    EXPECT_EQ(1, G().GetSelectionCount());
    EXPECT_FALSE(G().GetShownRow(3)->GetItem(1)->IsSelected());
}

TEST_F(GridSelection, WholeRowModeSpansAllColumns)
{
    G().m_wholeRowSel = TRUE;
    G().SetCurSel(5, 2, 0x20 | 0x80);
    G().SetCurSel(1, 0, 0x20 | 0x100);
    EXPECT_EQ(CDARAGridRange(0, 1, 2, 5), Last());
}

TEST_F(GridSelection, ARangeFollowsTheDisplayOrderOfColumns)
{
    G().GetColumnsInfo().MoveColumn(0, 2);  // shown as 2, 0, 1
    G().RecalcLayout();
    // Columns 2 and 0 are neighbours on the screen, so the range holds just those two. Going by
    // index, 0 to 2, it would wrongly take in column 1, which is shown last.
    G().SetCurSel(0, 2, 0x20 | 0x80);
    G().SetCurSel(0, 0, 0x20 | 0x100);
    EXPECT_TRUE(G().IsItemSelected(0, 2));
    EXPECT_TRUE(G().IsItemSelected(0, 0));
    EXPECT_FALSE(G().IsItemSelected(0, 1));
}

TEST_F(GridSelection, SelectAllAndClearing)
{
    G().SelectAll();
    EXPECT_EQ(CDARAGridRange(0, 0, 2, 7), Last());
    EXPECT_EQ(CDARAGridItemID(), G().GetCurSelItemID()) << "selecting all puts no cell current";
    // The position (-1, -1) clears the selection even without flags. At a real cell the same flags
    // of 0 change nothing, see NoFlagsAtACellChangeNothing.
    G().SetCurSel(-1, -1, 0);
    EXPECT_EQ(0, G().GetSelectionCount());
    EXPECT_EQ(CDARAGridItemID(), G().GetCurSelItemID());
    EXPECT_FALSE(G().GetShownRow(4)->GetItem(1)->IsSelected());
    // Nothing to select in a grid without rows.
    GridFixture empty(2);
    empty.Grid().SelectAll();
    EXPECT_EQ(0, empty.Grid().GetSelectionCount());
    EXPECT_EQ(CDARAGridItemID(), empty.Grid().GetCurSelItemID());
}

TEST_F(GridSelection, NoFlagsAtACellChangeNothing)
{
    G().SetCurSel(2, 1, 0x20 | 0x80);
    // Forgets the message of the first selection, so that the empty list at the end speaks for the
    // refused call alone.
    m_f.m_host.Clear();
    EXPECT_FALSE(G().SetCurSel(4, 2, 0));
    EXPECT_EQ(CDARAGridItemID(2, 1), G().GetCurSelItemID());
    EXPECT_EQ(1, G().GetSelectionCount());
    EXPECT_TRUE(G().GetShownRow(2)->GetItem(1)->IsSelected());
    EXPECT_TRUE(m_f.m_host.Of(DARAGridSelChangedMessage()).empty());
}

TEST_F(GridSelection, SelectionChangedGoesToTheOwnerWhenOneIsSet)
{
    GridHost owner;
    // With an owner set, the message goes to the owner in place of the host, not to both.
    G().SetOwnerWindow(&owner);
    G().SetCurSel(1, 1);
    EXPECT_EQ(1u, owner.Of(DARAGridSelChangedMessage()).size());
    EXPECT_TRUE(m_f.m_host.Of(DARAGridSelChangedMessage()).empty());
    // The owner is a local that dies before the fixture's grid, so the grid must let go of it
    // here.
    G().SetOwnerWindow(nullptr);
}

TEST_F(GridSelection, KeysMoveTheCurrentCell)
{
    // One key press with its start and its expected end. A target row of -2 is no position: it
    // marks the page down case, whose exact row depends on the height of the view.
    struct Case {
        UINT vk;
        bool shift;
        CDARAGridItemID from, to;
        int ranges;
    } const cases[] = {
        {VK_DOWN, false, {2, 1}, {3, 1}, 1},  {VK_UP, false, {2, 1}, {1, 1}, 1},
        {VK_RIGHT, false, {2, 1}, {2, 2}, 1}, {VK_LEFT, false, {2, 1}, {2, 0}, 1},
        {VK_LEFT, false, {2, 0}, {2, -1}, 1}, {VK_HOME, false, {5, 2}, {0, 2}, 1},
        {VK_END, false, {2, 1}, {7, 1}, 1},   {VK_DOWN, false, {7, 1}, {7, 1}, 1},
        {VK_UP, false, {0, 0}, {0, 0}, 1},    {VK_NEXT, false, {0, 0}, {-2, 0}, 1},
    };
    for (const Case& c : cases) {
        // Starts each case from a single selected cell, so nothing carries over from the case
        // before. The table covers the edges too: Down on row 7 and Up on row 0 stay where they
        // are, and Left from column 0 goes to column -1, the row without a cell.
        G().SetCurSel(c.from, 0x20 | 0x80);
        Key(c.vk, c.shift);
        // From row 0 a page down must land on one of the rows 2 to 7: further than a single Down
        // would go, and still on an existing row.
        if (c.to.m_nRow == -2) {
            // A page down lands further down, never past the end.
            EXPECT_GT(G().GetCurSelItemID().m_nRow, 1);
            EXPECT_LE(G().GetCurSelItemID().m_nRow, 7);
            continue;
        }
        EXPECT_EQ(c.to, G().GetCurSelItemID()) << c.vk << " from " << c.from.m_nRow << "," << c.from.m_nColumn;
        EXPECT_EQ(c.ranges, G().GetSelectionCount()) << c.vk;
    }
}

TEST_F(GridSelection, ShiftKeysExtendAndCtrlAOrSpaceSelectMore)
{
    G().SetCurSel(2, 1, 0x20 | 0x80);
    Key(VK_DOWN, true);
    // The second press goes on from the moving end of the range, row 3, and reaches row 4.
    // Counting from the current cell, which stays at row 2, it would stop at row 3 again.
    Key(VK_DOWN, true);
    EXPECT_EQ(CDARAGridItemID(2, 1), G().GetCurSelItemID());
    EXPECT_EQ(CDARAGridRange(1, 2, 1, 4), Last());
    // Widens the range to all columns and keeps its rows: (1, 2, 1, 4) becomes (0, 2, 2, 4).
    Key(VK_SPACE, true);  // whole rows
    EXPECT_EQ(CDARAGridRange(0, 2, 2, 4), Last());
    Key('A', false, true);
    EXPECT_EQ(CDARAGridRange(0, 0, 2, 7), Last());
    // Single selection: Shift moves, Ctrl+A does nothing.
    G().m_singleSel = TRUE;
    G().SetCurSel(2, 1, 0x20 | 0x80);
    // With single selection the whole selection moves from row 2 to row 3, where the same key
    // extended it above.
    Key(VK_DOWN, true);
    EXPECT_EQ(CDARAGridRange(1, 3, 1, 3), Last());
    Key('A', false, true);
    EXPECT_EQ(1, G().GetSelectionCount());
    EXPECT_EQ(CDARAGridRange(1, 3, 1, 3), Last());
}

TEST_F(GridSelection, WholeRowModeLeftAndRightMoveUpAndDown)
{
    G().m_wholeRowSel = TRUE;
    G().SetCurSel(3, 1, 0x20 | 0x80);
    // A row has no cell to move to sideways, so Left goes from row 3 to row 2, and Right twice
    // from there to row 4.
    Key(VK_LEFT);
    EXPECT_EQ(2, G().GetCurSelItemID().m_nRow);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    EXPECT_EQ(4, G().GetCurSelItemID().m_nRow);
}

TEST(GridKeys, EnterAndPlusMinusToggleOnlyGroupRows)
{
    GridFixture f(1);
    CDARAGridRow* group = f.Grid().CreateRow(0);
    group->SetGroup(TRUE);
    group->AddItem(new CDARAGridItem(Str(L"g")));
    f.Grid().AddRow(group);
    CDARAGridRow* child = f.Grid().CreateRow(0);
    child->AddItem(new CDARAGridItem(Str(L"c")));
    group->AddSubItem(child);
    // The child was added to a group already in the grid; the layout must run again before the
    // child is shown as row 1.
    f.Grid().RecalcLayout();
    f.Grid().SetCurSel(0, 0);
    f.Grid().SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_FALSE(group->IsExpanded());
    f.Grid().SendMessage(WM_KEYDOWN, VK_ADD, 0);
    EXPECT_TRUE(group->IsExpanded());
    f.Grid().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(group->IsExpanded());
    // Opens the group again, since a closed group does not show its child and row 1 could not be
    // selected.
    f.Grid().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    f.Grid().SetCurSel(1, 0);
    // On an ordinary row Enter must leave the parent group open, and it opens no editor in the
    // cell either.
    f.Grid().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_EQ(nullptr, child->GetItem(0)->GetInPlaceWnd());
}

TEST(GridMouse, ADoubleClickOnAGroupRowWithAValueTogglesIt)
{
    GridFixture f(1);
    CDARAGridRow* group = f.Grid().CreateRow(0);
    group->SetGroup(TRUE);
    group->AddItem(new CDARAGridItem(Str(L"g")));
    f.Grid().AddRow(group);
    CDARAGridRow* child = f.Grid().CreateRow(0);
    child->AddItem(new CDARAGridItem(Str(L"c")));
    group->AddSubItem(child);
    f.Grid().RecalcLayout();
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(group->IsExpanded());
    const CRect cell = group->GetItem(0)->GetRect();
    // Three pixels in from the right edge the point is still inside the group's value cell, so the
    // double click lands on a cell with a value and not at the start of the row.
    const CPoint at(cell.right - 3, cell.CenterPoint().y);
    f.Grid().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(group->IsExpanded());
    // With the group closed one row is left, the group itself.
    EXPECT_EQ(1, f.Grid().GetShownRowCount(TRUE));
    f.Grid().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(group->IsExpanded());
    // The double click is used up by the toggle and must not start editing the value as well.
    EXPECT_EQ(nullptr, group->GetItem(0)->GetInPlaceWnd());
}

TEST(GridKeys, WheelScrollsWholeNotchesOnly)
{
    GridFixture f(1);
    for (int i = 0; i < 60; ++i)
        f.AddRow({I4(i)}, FALSE);
    f.Grid().RecalcLayout();
    // Without more rows than fit the view there is nothing to scroll and the checks below would
    // say nothing.
    ASSERT_GT(f.Grid().m_vScrollMax, 0);
    const int h = f.Grid().m_rowHeight;
    // The wheel distance is in the high word of wParam, and the WORD cast keeps the bits of the
    // negative number. One notch is 120, so -240 is two notches towards the user and moves the
    // view down by two rows.
    f.Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    EXPECT_EQ(2 * h, f.Grid().m_vScrollPos);
    // 100 is less than a notch, so the position must not move by part of a row.
    f.Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 100), 0);
    EXPECT_EQ(2 * h, f.Grid().m_vScrollPos);
    f.Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(h, f.Grid().m_vScrollPos);
    // Rows moved with the scroll position.
    EXPECT_EQ(f.Grid().m_rectRows.top - 1 - h, f.Grid().GetShownRow(0)->GetRect().top);
}

TEST(GridKeys, AnOpenMenuKeepsTheWheelAndTheTips)
{
    GridFixture f(2, 40);
    // The text does not fit its 40 pixel column, which gives the grid a reason to show the full
    // text as a tip.
    CDARAGridRow* clipped = f.AddRow({Str(L"a text far wider than its narrow column"), I4(0)}, FALSE);
    for (int i = 1; i < 60; ++i)
        f.AddRow({I4(i), I4(i)}, FALSE);
    f.Grid().RecalcLayout();
    // No message loop runs in the test, so the painting is forced here, before the mouse moves
    // over the cell.
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_GT(f.Grid().m_vScrollMax, 0);
    const CPoint over = clipped->GetItem(0)->GetRect().CenterPoint();
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 100, L"One");
    auto* popup = new CDARAPopupMenu;
    ASSERT_TRUE(popup->Create(&f.m_host, 500, 500, menu, FALSE, TRUE));
    EXPECT_EQ(popup, CDARAPopupMenu::GetOpenMenu());
    // The result 1 says the message was handled although nothing scrolled, so the wheel does not
    // move the grid behind the open menu.
    EXPECT_EQ(1, f.Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0))
        << "swallowed";
    EXPECT_EQ(0, f.Grid().m_vScrollPos);
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_FALSE(f.Grid().m_cellTip.IsWindowVisible());
    popup->DestroyWindow();
    EXPECT_EQ(nullptr, CDARAPopupMenu::GetOpenMenu());
    // The same mouse move and, below, the same wheel turn now take effect. This shows that the
    // menu held them back, and not the position or the text.
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_TRUE(f.Grid().m_cellTip.IsWindowVisible());
    f.Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    EXPECT_EQ(2 * f.Grid().m_rowHeight, f.Grid().m_vScrollPos);
}

TEST(GridKeys, ScrolledCellsMatchAFreshLayout)
{
    GridFixture f(3, 200);  // wider than the grid: both directions scroll
    for (int i = 0; i < 200; ++i)
        f.AddRow({I4(i), I4(i), I4(i)}, FALSE);
    f.Grid().RecalcLayout();
    // Goes down and up in different steps, so that rows are shifted both ways and by both a line
    // and a page before the comparison.
    const UINT codes[] = {SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_LINEUP, SB_PAGEUP};
    for (UINT code : codes)
        f.Grid().SendMessage(WM_VSCROLL, code, 0);
    f.Grid().SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    // Scrolls down once more with the columns already shifted sideways, so that the rows coming
    // into view have to take over the horizontal offset too.
    f.Grid().SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    ASSERT_GT(f.Grid().m_vScrollPos, 0);
    ASSERT_GT(f.Grid().m_hScrollPos, 0);
    // Keeps the cell rectangles as scrolling left them, for the rows that touch the visible area;
    // rows outside it are not compared.
    std::vector<CRect> scrolled;
    for (CDARAGridRow* row : f.Grid().ShownList())
        if (row->GetRect().bottom >= f.Grid().m_rectRows.top && row->GetRect().top <= f.Grid().m_rectRows.bottom)
            for (int c = 0; c < 3; ++c)
                scrolled.push_back(row->GetItem(c)->GetRect());
    ASSERT_FALSE(scrolled.empty());
    // Works the rectangles out anew at the same scroll position. The rows are then picked by the
    // same test, so a row left in a wrong place shows up as another rectangle or another count.
    f.Grid().RecalcRowRects();
    std::vector<CRect> fresh;
    for (CDARAGridRow* row : f.Grid().ShownList())
        if (row->GetRect().bottom >= f.Grid().m_rectRows.top && row->GetRect().top <= f.Grid().m_rectRows.bottom)
            for (int c = 0; c < 3; ++c)
                fresh.push_back(row->GetItem(c)->GetRect());
    EXPECT_EQ(fresh, scrolled);
}

namespace {

// A grid that records the hooks of its header and row headers.
class HookedGrid : public CDARAGridCtrl {
public:
    // Notes the click, then passes it on to the base class, so the grid still does its own
    // handling of the row.
    void OnRowHeaderClick(CDARAGridRow* pRow, const CRect& rect) override
    {
        m_rowHeaderClicks.push_back(pRow);
        m_lastRowHeaderRect = rect;
        CDARAGridCtrl::OnRowHeaderClick(pRow, rect);
    }
    // Notes the column and stops there: the base class is not called, so its own answer to the
    // double click does not run.
    void OnHeaderDblClick(int nColumn) override { m_headerDblClicks.push_back(nColumn); }
    std::vector<CDARAGridRow*> m_rowHeaderClicks;
    CRect m_lastRowHeaderRect;
    std::vector<int> m_headerDblClicks;
};

// Works the strip of row headers with real button messages on a HookedGrid. Press and Release come
// in pairs, with mouse moves between them for a drag, and Ranges and ExpectWholeRows read the
// result.
class GridRowHeaders : public ::testing::Test {
protected:
    GridRowHeaders() : m_grid(new HookedGrid), m_f(m_grid, 3, 60)
    {
        for (int i = 0; i < 8; ++i)
            m_f.AddRow({I4(i), I4(10 * i), I4(100 * i)}, FALSE);
        // The strip has a rectangle only after the layout has run with the flag set, and HeaderOf
        // takes its x from that rectangle.
        m_grid->m_showRowHeader = TRUE;
        m_grid->RecalcLayout();
    }
    // The point in the header strip at the height of the given row. It holds as long as the grid
    // is not scrolled or laid out again.
    CPoint HeaderOf(int row)
    {
        const CRect rect = m_grid->GetShownRow(row)->GetRect();
        return CPoint(m_grid->m_rectRowHeader.CenterPoint().x, rect.CenterPoint().y);
    }
    // The button stays down from the press to the release.
    void Press(CPoint at, UINT keys = 0)
    {
        // The button state changes before the message is sent, because the handler runs inside
        // SendMessage and must find the button down already.
        HeldLeftButton::Set(true);
        m_grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
    }
    void Release(CPoint at)
    {
        HeldLeftButton::Set(false);
        m_grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    std::vector<CDARAGridRange> Ranges()
    {
        std::vector<CDARAGridRange> out;
        for (int i = 0; i < m_grid->GetSelectionCount(); ++i) {
            CDARAGridRange range;
            m_grid->GetSelection(i, range);
            out.push_back(range);
        }
        return out;
    }
    // Rows top..bottom (in either order) over all three columns.
    static void ExpectWholeRows(const CDARAGridRange& range, int top, int bottom)
    {
        // A drag may leave the top and bottom of a range in either order, so the two are sorted
        // before the comparison. The columns must be exactly 0 to 2.
        EXPECT_EQ(top, std::min(range.m_nTop, range.m_nBottom));
        EXPECT_EQ(bottom, std::max(range.m_nTop, range.m_nBottom));
        EXPECT_EQ(0, range.m_nLeft);
        EXPECT_EQ(2, range.m_nRight);
    }
    // Must stay declared before m_f: members are initialised in this order, and m_f is constructed
    // from m_grid.
    HookedGrid* m_grid;
    GridFixture m_f;
};

}  // namespace

TEST_F(GridRowHeaders, ShiftExtendsCtrlAddsAndADragTakesWholeRows)
{
    ASSERT_FALSE(m_grid->m_rectRowHeader.IsRectEmpty());
    const CPoint one = HeaderOf(1);
    Press(one);
    Release(one);
    ASSERT_EQ(1u, Ranges().size());
    EXPECT_EQ(CDARAGridRange(0, 1, 2, 1), Ranges()[0]);
    EXPECT_TRUE(m_grid->IsRowSelected(1));
    const CPoint three = HeaderOf(3);
    // Extends from the row clicked before, so rows 1 to 3 stay one range.
    Press(three, MK_SHIFT);
    Release(three);
    ASSERT_EQ(1u, Ranges().size());
    ExpectWholeRows(Ranges()[0], 1, 3);
    const CPoint six = HeaderOf(6);
    Press(six, MK_CONTROL);
    Release(six);
    ASSERT_EQ(2u, Ranges().size());
    EXPECT_TRUE(m_grid->IsRowSelected(6));
    // Ctrl adds row 6 by itself; the rows between the two ranges stay unselected.
    EXPECT_FALSE(m_grid->IsRowSelected(5));
    // Down the headers from row 4 to row 6.
    const CPoint four = HeaderOf(4);
    // A press without modifiers replaces both earlier ranges, so after the drag there is one range
    // left, rows 4 to 6.
    Press(four);
    m_grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(six.x, six.y));
    Release(six);
    ASSERT_EQ(1u, Ranges().size());
    ExpectWholeRows(Ranges()[0], 4, 6);
    EXPECT_TRUE(m_grid->m_rowHeaderClicks.empty()) << "the hook is the single-selection grid's";
}

TEST_F(GridRowHeaders, ASingleSelectionGridHandsTheClickToItsHook)
{
    m_grid->m_singleSel = TRUE;
    const CPoint two = HeaderOf(2);
    Press(two);
    Release(two);
    ASSERT_EQ(1u, m_grid->m_rowHeaderClicks.size());
    EXPECT_EQ(m_grid->GetShownRow(2), m_grid->m_rowHeaderClicks[0]);
    // The hook gets the header cell of the clicked row: its left edge is that of the strip, its
    // top that of the row.
    EXPECT_EQ(m_grid->m_rectRowHeader.left, m_grid->m_lastRowHeaderRect.left);
    EXPECT_EQ(m_grid->GetShownRow(2)->GetRect().top, m_grid->m_lastRowHeaderRect.top);
    EXPECT_TRUE(m_grid->IsRowSelected(2));
    m_grid->SetCurSelRow(m_grid->GetShownRow(5));
    // Selecting a row as such leaves no cell current, which the column -1 expresses.
    EXPECT_EQ(CDARAGridItemID(5, -1), m_grid->GetCurSelItemID());
    m_grid->SetCurSelRow(nullptr);
    EXPECT_EQ(0, m_grid->GetSelectionCount());
}

TEST_F(GridRowHeaders, ColumnBordersAnswerInTheHeaderAndOverTheRows)
{
    CDARAGridColumnList& columns = m_grid->GetColumnsInfo();
    CRect first;
    columns.GetColumnRect(0, first);
    const int header = m_grid->m_rectHeader.CenterPoint().y;
    // The right edge of column 0 is the border that belongs to it, so the hook is given column 0.
    m_grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(first.right, header));
    EXPECT_EQ((std::vector<int>{0}), m_grid->m_headerDblClicks);
    m_grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(first.CenterPoint().x, header));
    EXPECT_EQ(1u, m_grid->m_headerDblClicks.size()) << "a caption is no border";
    // The border dragged over the rows resizes the column too.
    const int width = columns.GetColumnWidth(0);
    const int y = m_grid->GetShownRow(3)->GetRect().CenterPoint().y;
    Press(CPoint(first.right, y));
    m_grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.right + 25, y));
    Release(CPoint(first.right + 25, y));
    // The drag moves the border by 25 pixels, and the column grows by the same amount.
    EXPECT_EQ(width + 25, columns.GetColumnWidth(0));
    EXPECT_FALSE(m_grid->GetShownRow(3)->GetItem(0)->IsSelected()) << "no cell took the press";
}

namespace {

// A row that records the rows it is told of when the current row changes.
class RowChangeRecorder : public CDARAGridRow {
public:
    // A log entry is the number of the hook and the row passed to it. The rows share one log, so
    // it also shows the order of calls across rows, but not which row was called.
    explicit RowChangeRecorder(std::vector<std::pair<int, CDARAGridRow*>>& log) : m_log(log) {}
    void ExtensionHook2(CDARAGridRow* pRow) override { m_log.push_back({2, pRow}); }
    void ExtensionHook3(CDARAGridRow* pRow) override { m_log.push_back({3, pRow}); }
    std::vector<std::pair<int, CDARAGridRow*>>& m_log;
};

// Keeps the new and the old row of each change, in that order. The base class is not called, and
// the rows still expect their own hooks to run.
class CurrentRowRecorder : public CDARAGridCtrl {
public:
    void OnChangeCurrentRow(CDARAGridRow* pNewRow, CDARAGridRow* pOldRow) override { m_changes.push_back({pNewRow, pOldRow}); }
    std::vector<std::pair<CDARAGridRow*, CDARAGridRow*>> m_changes;
};

}  // namespace

TEST(GridCurrentRow, AWholeRowSingleSelectionGridTellsTheRowsLeftAndEntered)
{
    auto* grid = new CurrentRowRecorder;
    GridFixture f(grid, 2, 60);
    std::vector<std::pair<int, CDARAGridRow*>> log;
    std::vector<CDARAGridRow*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* row = new RowChangeRecorder(log);
        row->AddItem(new CDARAGridItem(I4(i)));
        row->AddItem(new CDARAGridItem(I4(i)));
        grid->AddRow(row, FALSE);
        rows.push_back(row);
    }
    grid->RecalcLayout();
    grid->m_wholeRowSel = grid->m_singleSel = TRUE;
    grid->SetCurSel(0, 0, 0x20 | 0x80);
    grid->SetCurSel(2, 1, 0x20 | 0x80);
    ASSERT_EQ(2u, grid->m_changes.size());
    // The cast makes the second half a CDARAGridRow*; a bare nullptr would give make_pair another
    // type, which does not compare with the recorded pair.
    EXPECT_EQ(std::make_pair(rows[0], static_cast<CDARAGridRow*>(nullptr)), grid->m_changes[0]);
    EXPECT_EQ(std::make_pair(rows[2], rows[0]), grid->m_changes[1]);
    // First row entered (told of no row before it), then the old row told
    // of the new one and the new one of the old.
    const std::vector<std::pair<int, CDARAGridRow*>> expected = {{2, nullptr}, {3, rows[2]}, {2, rows[0]}};
    EXPECT_EQ(expected, log);
    // Without single selection the rows are not told.
    grid->m_singleSel = FALSE;
    log.clear();
    grid->SetCurSel(1, 0, 0x20 | 0x80);
    EXPECT_TRUE(log.empty());
}

TEST_F(GridSelection, ARightPressOnAnUnselectedCellSelectsItAsALeftPressWould)
{
    // Sends a full right click to the middle of a cell, with Ctrl or Shift passed as flags of the
    // mouse message, not through the keyboard table as Key does.
    auto rightPress = [&](int row, int column, WPARAM keys) {
        const CPoint at = G().GetShownRow(row)->GetItem(column)->GetRect().CenterPoint();
        G().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON | keys, MAKELPARAM(at.x, at.y));
        G().SendMessage(WM_RBUTTONUP, keys, MAKELPARAM(at.x, at.y));
    };
    G().SetCurSel(1, 1, 0x20 | 0x80);
    rightPress(4, 0, MK_CONTROL);
    EXPECT_EQ(2, G().GetSelectionCount()) << "Ctrl adds a range";
    EXPECT_TRUE(G().IsItemSelected(1, 1));
    EXPECT_TRUE(G().IsItemSelected(4, 0));
    // The last range is the cell (4, 0) just added with Ctrl, so it grows to rows 4 to 6 and
    // columns 0 to 2, while the range at (1, 1) stays.
    rightPress(6, 2, MK_SHIFT);
    EXPECT_EQ(CDARAGridRange(0, 4, 2, 6), Last()) << "Shift extends the last range";
    // A selected cell keeps the selection as it is.
    rightPress(5, 1, 0);
    EXPECT_EQ(2, G().GetSelectionCount());
    // (7, 0) lies outside both ranges, so a press without modifiers replaces them.
    rightPress(7, 0, 0);
    EXPECT_EQ(1, G().GetSelectionCount());
    EXPECT_EQ(CDARAGridItemID(7, 0), G().GetCurSelItemID());
}

namespace {

// A row with a caption and no items, which notes the clicks on the caption with the button message
// and the point.
class CaptionClickRecorder : public CDARAGridRow {
public:
    CaptionClickRecorder() : CDARAGridRow(CString(L"Group")) {}
    void OnClickName(CPoint point) override { m_clicks.push_back({WM_LBUTTONDOWN, point}); }
    void OnRClickName(CPoint point) override { m_clicks.push_back({WM_RBUTTONDOWN, point}); }
    std::vector<std::pair<UINT, CPoint>> m_clicks;
};

}  // namespace

TEST(GridCaptionClicks, APressOnARowsCaptionAreaReachesTheRow)
{
    GridFixture f(2, 80);
    f.AddRow({I4(1), I4(2)}, FALSE);
    auto* group = new CaptionClickRecorder;
    f.Grid().AddRow(group);
    // Read straight after AddRow, without a RecalcLayout: here AddRow is called without FALSE and
    // has laid out the row itself.
    const CRect rect = group->GetRect();
    ASSERT_FALSE(rect.IsRectEmpty());
    const CPoint at(rect.right - 10, rect.CenterPoint().y);
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    f.Grid().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    f.Grid().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The right press answers only with a current cell: the caption has none.
    const std::vector<std::pair<UINT, CPoint>> expected = {{WM_LBUTTONDOWN, at}};
    EXPECT_EQ(expected, group->m_clicks);
    // The row is current although no cell of it is.
    EXPECT_EQ(group, f.Grid().GetCurSel());
}

// The selection border goes around the selected cells of a grid that selects
// cells, one at a time or several; a grid of whole rows has none.
TEST(GridSelectionBorder, CellGridsFrameTheSelectionWholeRowGridsDoNot)
{
    const COLORREF dark = DARAGlobals().m_clrDarkShadow;
    const COLORREF light = DARAGlobals().m_clrHighlight;
    struct Case {
        BOOL singleSel;
        BOOL wholeRowSel;
        bool framed;
    } cases[] = {{FALSE, FALSE, true}, {TRUE, FALSE, true}, {FALSE, TRUE, false}, {TRUE, TRUE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "single " << c.singleSel << " whole rows " << c.wholeRowSel);
        GridFixture f(3, 90);
        CDARAGridCtrl& g = f.Grid();
        // Empty texts keep letters away from the pixels sampled below.
        for (int i = 0; i < 4; ++i)
            f.AddRow({Str(L""), Str(L""), Str(L"")}, FALSE);
        g.m_singleSel = c.singleSel;
        g.m_wholeRowSel = c.wholeRowSel;
        g.RecalcLayout();
        // Row 1, column 1 has neighbours on all four sides, so no part of the frame falls on the
        // edge of the grid.
        g.SetCurSel(1, 1, 0x20 | 0x80);
        uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
        CDC dc;
        dc.Attach(canvas.Dc());
        g.OnDraw(&dc);
        // The canvas owns the device context. Without the Detach the CDC destructor would delete
        // it while the pixels are still to be read.
        dc.Detach();
        // A raised frame one pixel inside the border rectangle: dark on the
        // cell's right and bottom lines, light one pixel left of the cell.
        const CRect cell = g.GetShownRow(1)->GetItem(1)->GetRect();
        // The right and bottom of a CRect lie just past the cell, so these points are on the lines
        // between the cell and its neighbours.
        const CPoint darkEdges[] = {CPoint(cell.right, cell.CenterPoint().y), CPoint(cell.CenterPoint().x, cell.bottom)};
        for (const CPoint& pt : darkEdges)
            EXPECT_EQ(c.framed, canvas.Pixel(pt.x, pt.y) == dark)
                << "at " << pt.x << "," << pt.y << ": " << uitest::DescribeColor(canvas.Pixel(pt.x, pt.y));
        if (c.framed) {
            const CPoint lightEdges[] = {CPoint(cell.left - 1, cell.CenterPoint().y),
                                         CPoint(cell.CenterPoint().x, cell.top)};
            for (const CPoint& pt : lightEdges)
                EXPECT_EQ(light, canvas.Pixel(pt.x, pt.y))
                    << "at " << pt.x << "," << pt.y << ": " << uitest::DescribeColor(canvas.Pixel(pt.x, pt.y));
            // Nothing of the frame lies on the border rectangle's own edge.
            EXPECT_NE(dark, canvas.Pixel(cell.right + 1, cell.CenterPoint().y));
        }
    }
}

// A press of either button in the rows area below the last row hits no row:
// the selection goes.
TEST(GridPressOnNoRow, EitherButtonTakesTheSelectionAway)
{
    struct Case {
        const char* name;
        UINT down, up;
        WPARAM keys;
    };
    const Case cases[] = {
        {"left press", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
        {"right press", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(2, 100);
        for (int i = 0; i < 3; ++i)
            f.AddRow({I4(i), I4(i)}, FALSE);
        CDARAGridCtrl& g = f.Grid();
        g.RecalcLayout();
        g.SetCurSel(1, 1, 0x20 | 0x80);
        ASSERT_EQ(1, g.GetSelectionCount());
        // Ten pixels below the last of three rows, at the height of no row but within the width of
        // column 1. The check on m_rectRows makes sure that it is still the rows area that gets
        // the press.
        const CPoint below(g.GetShownRow(0)->GetItem(1)->GetRect().CenterPoint().x,
                           g.GetShownRow(2)->GetRect().bottom + 10);
        ASSERT_TRUE(g.m_rectRows.PtInRect(below));
        g.SendMessage(c.down, c.keys, MAKELPARAM(below.x, below.y));
        g.SendMessage(c.up, 0, MAKELPARAM(below.x, below.y));
        EXPECT_EQ(0, g.GetSelectionCount());
        EXPECT_EQ(nullptr, g.GetCurSel());
        EXPECT_FALSE(g.IsItemSelected(1, 1));
    }
}

// The group-by box outside its entries holds no row either: a left press
// there takes the selection away too.
TEST(GridPressOnNoRow, ALeftPressOnTheGroupByBoxOutsideItsEntriesTakesTheSelectionAway)
{
    GridFixture f(2, 100);
    for (int i = 0; i < 3; ++i)
        f.AddRow({I4(i), I4(i)}, FALSE);
    CDARAGridCtrl& g = f.Grid();
    g.m_showGroupBox = TRUE;
    g.RecalcLayout();
    ASSERT_GT(g.m_groupBoxHeight, 0);
    g.SetCurSel(1, 1, 0x20 | 0x80);
    ASSERT_EQ(1, g.GetSelectionCount());
    const CPoint box(g.m_rectHeader.right - 5, g.m_groupBoxHeight / 2);
    CRect entry;
    // A negative result means the point hits no entry, which the press needs in order to count as
    // one on empty ground.
    ASSERT_LT(g.GroupBoxHitTest(box, entry), 0);
    g.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    g.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    EXPECT_EQ(0, g.GetSelectionCount());
    EXPECT_EQ(nullptr, g.GetCurSel());
}

// A right press on the selected current cell leaves its value alone: a check
// box is not toggled by the right button.
TEST(GridRightPress, TheSelectedCurrentCheckBoxIsNotToggled)
{
    GridFixture f(2, 100);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    row->AddItem(new CDARAGridItem(Str(L"name")));
    auto* check = new CDARAGridCheckItem(FALSE);
    row->AddItem(check);
    f.Grid().AddRow(row);
    // Makes the check box selected and current before the press, the state in which the press has
    // nothing left to select.
    f.Grid().SetCurSel(0, 1, 0x20 | 0x80);
    ASSERT_TRUE(check->IsSelected());
    const CPoint centre = check->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(centre.x, centre.y));
    f.Grid().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_FALSE(check->IsChecked());
    // Besides the unchanged value, the host must not be told of a change either.
    EXPECT_TRUE(f.m_host.Of(DARAGridItemChangedMessage()).empty());
    EXPECT_EQ(CDARAGridItemID(0, 1), f.Grid().GetCurSelItemID());
}
