// The two scroll bars as the user sees them: when each shows, where they
// stop, and the keys that scroll the current cell into view.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace grid_test;

namespace {

SCROLLINFO BarInfo(CDARAGridCtrl& g, int bar)
{
    SCROLLINFO si{sizeof(si), SIF_ALL};
    CScrollBar* sb = g.GetScrollBarCtrl(bar);
    EXPECT_NE(nullptr, sb);
    if (sb) {
        EXPECT_TRUE(::GetScrollInfo(sb->GetSafeHwnd(), SB_CTL, &si));
    }
    return si;
}

// The bar's window in the grid's client coordinates.
CRect BarRect(CDARAGridCtrl& g, int bar)
{
    CRect rect;
    g.GetScrollBarCtrl(bar)->GetWindowRect(&rect);
    g.ScreenToClient(&rect);
    return rect;
}

void Resize(CDARAGridCtrl& g, int cx, int cy)
{
    g.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// A key with Shift held (or not), as the keyboard state shows it.
void Key(CDARAGridCtrl& g, UINT vk, bool shift = false)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    g.SendMessage(WM_KEYDOWN, vk, 0);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
}

BOOL CALLBACK RowNumbers(DARAGRID_DISPINFO* info, LPARAM)
{
    if (info->nColumn >= 0) {
        info->varValue.vt = VT_I4;
        info->varValue.lVal = info->nRow;
    }
    return TRUE;
}

}  // namespace

// Each bar takes room from the rows area: the other bar must be shown when
// that room is what makes it needed, or the rows (columns) it would reach
// stay hidden with no bar to scroll them.
TEST(GridScrolling, EachBarShowsWhenTheOtherOneTakesTheRoomItNeeded)
{
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    {
        SCOPED_TRACE("rows that fill the height exactly, columns wider than the grid");
        GridFixture f(3, 200);
        CDARAGridCtrl& g = f.Grid();
        for (int i = 0; i < 10; ++i)
            f.AddRow({I4(i), I4(i), I4(i)}, FALSE);
        g.RecalcLayout();
        const int h = g.m_rowHeight;
        Resize(g, 400, g.m_rectRows.top + 10 * h);
        ASSERT_GT(BarRect(g, SB_HORZ).Height(), 0);
        EXPECT_GT(BarRect(g, SB_VERT).Width(), 0) << "the horizontal bar hides the last row: a vertical bar shows";
        const SCROLLINFO v = BarInfo(g, SB_VERT);
        EXPECT_EQ(10 * h, v.nMax);
        EXPECT_EQ(g.m_rectRows.Height(), static_cast<int>(v.nPage));
        g.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        EXPECT_LE(g.GetShownRow(9)->GetRect().bottom, BarRect(g, SB_HORZ).top + 1) << "the last row above the bar";
    }
    {
        SCOPED_TRACE("columns that fit only beside no vertical bar, many rows");
        GridFixture f(3, 100);
        CDARAGridCtrl& g = f.Grid();
        for (int i = 0; i < 60; ++i)
            f.AddRow({I4(i), I4(i), I4(i)}, FALSE);
        g.RecalcLayout();
        const int total = g.GetColumnsInfo().m_totalWidth;
        Resize(g, g.m_rectRows.left + total + cxV / 2, 300);
        ASSERT_GT(BarRect(g, SB_VERT).Width(), 0);
        EXPECT_GT(BarRect(g, SB_HORZ).Width(), 0) << "the vertical bar covers the last column: a horizontal bar shows";
        const SCROLLINFO h = BarInfo(g, SB_HORZ);
        EXPECT_EQ(total, h.nMax);
        EXPECT_EQ(g.m_rectRows.Width(), static_cast<int>(h.nPage));
        g.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        EXPECT_LE(g.GetShownRow(0)->GetItem(2)->GetRect().right, BarRect(g, SB_VERT).left)
            << "the last column beside the bar";
    }
}

// The grid's position goes as far as its bar's: the end of the bar is
// total - page + 1, and a thumb left there stays there.
TEST(GridScrolling, TheGridStopsWhereItsScrollBarDoes)
{
    GridFixture f(1);
    CDARAGridCtrl& g = f.Grid();
    for (int i = 0; i < 60; ++i)
        f.AddRow({I4(i)}, FALSE);
    g.RecalcLayout();
    struct Case {
        const char* name;
        UINT code;
    } const cases[] = {{"SB_BOTTOM", SB_BOTTOM}, {"the thumb dragged to the end", SB_THUMBPOSITION}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.SendMessage(WM_VSCROLL, SB_TOP, 0);
        const SCROLLINFO before = BarInfo(g, SB_VERT);
        ASSERT_GT(before.nMax, static_cast<int>(before.nPage));
        const int end = before.nMax - static_cast<int>(before.nPage) + 1;
        if (c.code == SB_THUMBPOSITION)
            ::SetScrollPos(g.GetScrollBarCtrl(SB_VERT)->GetSafeHwnd(), SB_CTL, before.nMax, FALSE);
        g.SendMessage(WM_VSCROLL, c.code, 0);
        EXPECT_EQ(end, BarInfo(g, SB_VERT).nPos);
        EXPECT_EQ(end, g.m_vScrollPos);
        EXPECT_LE(g.GetShownRow(59)->GetRect().bottom, g.m_rectRows.bottom) << "the last row whole";
    }
    // Horizontal likewise.
    GridFixture w(3, 200);
    w.AddRow({I4(1), I4(2), I4(3)});
    w.Grid().SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    const SCROLLINFO h = BarInfo(w.Grid(), SB_HORZ);
    ASSERT_GT(h.nMax, static_cast<int>(h.nPage));
    EXPECT_EQ(h.nMax - static_cast<int>(h.nPage) + 1, h.nPos);
}

// Virtual rows scroll by whole rows: a thumb left between two rows shows the
// lower one at the top (the last rows stay reachable from the bar's end),
// and a line up from there goes back one row.
TEST(GridScrolling, AVirtualThumbBetweenTwoRowsShowsTheLowerOneOnTop)
{
    GridFixture f(2, 80);
    CDARAGridCtrl& g = f.Grid();
    g.EnableVirtualMode(RowNumbers, 0);
    g.SetVirtualRows(1000);
    const int h = g.m_rowHeight;
    ASSERT_GT(h, 4);
    HWND bar = g.GetScrollBarCtrl(SB_VERT)->GetSafeHwnd();
    // The text drawn in the first row of the rows area.
    auto topRow = [&]() {
        g.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CDARAGridItemID id;
        CDARAGridItem* item = nullptr;
        CDARAGridRow* row = g.HitTest(CPoint(g.m_rectRows.left + 100, g.m_rectRows.top + 1), id, item);
        return std::wstring(row && item ? static_cast<LPCWSTR>(item->GetFormattedText()) : L"none");
    };
    ::SetScrollPos(bar, SB_CTL, 5 * h + 3, FALSE);
    g.SendMessage(WM_VSCROLL, SB_THUMBPOSITION, 0);
    EXPECT_EQ(6 * h, BarInfo(g, SB_VERT).nPos);
    EXPECT_EQ(L"6", topRow());
    g.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(5 * h, BarInfo(g, SB_VERT).nPos);
    EXPECT_EQ(L"5", topRow());
    // The thumb at the bar's end shows the last row whole.
    const SCROLLINFO info = BarInfo(g, SB_VERT);
    ::SetScrollPos(bar, SB_CTL, info.nMax, FALSE);
    g.SendMessage(WM_VSCROLL, SB_THUMBPOSITION, 0);
    const int lastTop = g.m_rectRows.top + 999 * h - g.m_vScrollPos - 1;
    EXPECT_LE(lastTop + h, g.m_rectRows.bottom);
    EXPECT_EQ(0, g.m_vScrollPos % h);
}

// Keys that move past the view scroll the cell they move to into it.
TEST(GridKeys, TheCellTheKeysMoveToComesIntoView)
{
    GridFixture f(5, 150);  // 750 pixels of columns in a 400-pixel grid
    CDARAGridCtrl& g = f.Grid();
    for (int i = 0; i < 60; ++i)
        f.AddRow({I4(i), I4(i), I4(i), I4(i), I4(i)}, FALSE);
    g.RecalcLayout();
    {
        SCOPED_TRACE("Shift+Right extends the selection past the right edge");
        g.SetCurSel(2, 0, 0x88);
        for (int i = 0; i < 3; ++i)
            Key(g, VK_RIGHT, true);
        CDARAGridItem* end = g.GetShownRow(2)->GetItem(3);
        ASSERT_TRUE(end->IsSelected());
        EXPECT_GT(BarInfo(g, SB_HORZ).nPos, 0);
        EXPECT_LE(end->GetRect().right, g.m_rectRows.right) << "the selection's end is in view";
        EXPECT_GE(end->GetRect().left, g.m_rectRows.left);
    }
    {
        SCOPED_TRACE("Left on a whole row scrolls to its start");
        g.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        g.SetCurSel(2, -1, 0x88);
        ASSERT_GT(BarInfo(g, SB_HORZ).nPos, 0);
        Key(g, VK_LEFT);
        EXPECT_EQ(0, BarInfo(g, SB_HORZ).nPos);
        EXPECT_EQ(g.m_rectRows.left, g.GetShownRow(2)->GetRect().left);
    }
    {
        SCOPED_TRACE("Up from the top row in view brings the row above right under the header");
        g.SendMessage(WM_VSCROLL, SB_TOP, 0);
        for (int i = 0; i < 10; ++i)
            g.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        g.SetCurSel(10, 0, 0x88);
        ASSERT_EQ(g.m_rectRows.top - 1, g.GetShownRow(10)->GetRect().top);
        Key(g, VK_UP);
        ASSERT_EQ(9, g.GetCurSelItemID().m_nRow);
        EXPECT_EQ(g.m_rectRows.top, g.GetShownRow(9)->GetRect().top);
    }
}

// Left of the first cell: where the row has an indent there (the expand-box
// strip), the whole row is selected; with row headers and no indent the
// current cell stays.
TEST(GridKeys, LeftOfTheFirstCellTakesTheWholeRowOnlyWhereTheRowIsIndented)
{
    struct Case {
        const char* name;
        BOOL rowHeaders;
        CDARAGridItemID after;
    } const cases[] = {
        {"no row headers: an expand-box strip", FALSE, CDARAGridItemID(2, -1)},
        {"row headers, no indent", TRUE, CDARAGridItemID(2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(2, 80);
        CDARAGridCtrl& g = f.Grid();
        g.m_showRowHeader = c.rowHeaders;
        for (int i = 0; i < 5; ++i)
            f.AddRow({I4(i), I4(i)}, FALSE);
        g.RecalcLayout();
        g.SetCurSel(2, 0, 0x88);
        Key(g, VK_LEFT);
        EXPECT_EQ(c.after, g.GetCurSelItemID());
        EXPECT_EQ(c.after.m_nColumn < 0, g.GetShownRow(2)->IsSelected() && g.GetShownRow(2)->GetItem(1)->IsSelected());
    }
}
