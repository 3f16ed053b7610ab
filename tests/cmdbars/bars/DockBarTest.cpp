// Dock bars: rows, overlaps, wrapping, shrinking, stretched bars, removal
// and the space they take in the frame, with bars of fixed sizes.
#include "FixedBar.h"

#include <gtest/gtest.h>

namespace {

// Entries of a dock bar as ids, 0 for a row break.
std::vector<int> Entries(CTKPDockBar* dockBar)
{
    std::vector<int> ids;
    for (CTKPToolBar* bar : dockBar->slots)
        ids.push_back(bar ? bar->BarID : 0);
    return ids;
}

TEST(DockBars, CreatedAlongEachEdgeWithTheirIdsAndPositions)
{
    CBarsHost host;
    struct Case {
        int index;
        UINT id;
        int position;
        BOOL horizontal;
    } cases[] = {{0, 59419, 0, TRUE}, {1, 59422, 1, TRUE}, {2, 59420, 2, FALSE}, {3, 59421, 3, FALSE}};
    for (const Case& c : cases) {
        CTKPDockBar* dockBar = host.bars->dockBars[c.index];
        ASSERT_NE(dockBar, nullptr);
        EXPECT_EQ(static_cast<UINT>(dockBar->GetDlgCtrlID()), c.id);
        EXPECT_EQ(dockBar->GetPosition(), c.position);
        EXPECT_EQ(dockBar->IsHorizontal(), c.horizontal);
        EXPECT_EQ(dockBar->GetParent(), &host.frame);
        EXPECT_TRUE(dockBar->GetStyle() & WS_CLIPSIBLINGS);
        EXPECT_EQ(Entries(dockBar), std::vector<int>{0});
    }
    EXPECT_EQ(CTKPDockBar::PositionOfStyle(0x0800), 0);
    EXPECT_EQ(CTKPDockBar::PositionOfStyle(0x0200), 1);
    EXPECT_EQ(CTKPDockBar::PositionOfStyle(0x0400), 2);
    EXPECT_EQ(CTKPDockBar::PositionOfStyle(0x0100), 3);
}

TEST(DockBars, BarsDockedWithoutARectangleFormNewLastRows)
{
    CBarsHost host;
    CFixedBar* a = host.Add(0, 100, 24, 11);
    CFixedBar* b = host.Add(0, 120, 30, 12);
    CTKPDockBar* top = host.bars->dockBars[0];
    EXPECT_EQ(Entries(top), (std::vector<int>{0, 11, 0, 12, 0}));
    EXPECT_EQ(a->m_pDockBar, top);
    EXPECT_EQ(a->GetParent(), top);
    EXPECT_EQ(a->GetPosition(), 0);
    EXPECT_TRUE(a->GetDockContext()->m_rectMRUDockPos.IsRectEmpty());
    host.Layout();
    EXPECT_EQ(host.BarRect(a), CRect(0, 0, 100, 24));
    EXPECT_EQ(host.BarRect(b), CRect(0, 24, 120, 54));
    CRect dock = host.DockRect(0);
    EXPECT_EQ(dock.top, 0);
    EXPECT_EQ(dock.Height(), 54);
    CRect client;
    host.frame.GetClientRect(&client);
    EXPECT_EQ(dock.Width(), client.Width());
}

TEST(DockBars, OverlappingBarsInOneRowThenAndShiftsFromTheEnd)
{
    CBarsHost host;
    CFixedBar* a = host.Add(0, 100, 24, 11);
    // Docked into the first row at a rectangle overlapping a.
    CFixedBar* b = host.Add(0, 100, 24, 12, host.ScreenAt(0, CRect(50, 0, 150, 24)));
    CTKPDockBar* top = host.bars->dockBars[0];
    EXPECT_EQ(Entries(top), (std::vector<int>{0, 12, 11, 0}));
    host.Layout();
    // a remembers 0, b 50: b came later in the row and yields.
    EXPECT_EQ(host.BarRect(a), CRect(0, 0, 100, 24));
    EXPECT_EQ(host.BarRect(b), CRect(100, 0, 200, 24));

    // A row too long for its dock bar: bars are shifted left from the end.
    std::vector<CTKPToolBar*> row{a, b};
    a->GetDockContext()->m_rectMRUDockPos = CRect(0, 0, 100, 24);
    b->GetDockContext()->m_rectMRUDockPos = CRect(250, 0, 350, 24);
    AFX_SIZEPARENTPARAMS layout{};
    layout.hDWP = ::BeginDeferWindowPos(2);
    int overflow = -2;
    EXPECT_EQ(top->AdjustRow(row, CPoint(0, 0), 300, TRUE, &layout, overflow), 24);
    ::EndDeferWindowPos(layout.hDWP);
    EXPECT_EQ(overflow, -1);
    EXPECT_EQ(host.BarRect(a), CRect(0, 0, 100, 24));
    EXPECT_EQ(host.BarRect(b), CRect(200, 0, 300, 24));
}

TEST(DockBars, ARowThatDoesNotFitWrapsItsLastBarIntoANewRow)
{
    CBarsHost host;
    CFixedBar* a = host.Add(0, 100, 24, 11);
    CFixedBar* b = host.Add(0, 100, 24, 12, host.ScreenAt(0, CRect(100, 0, 200, 24)));
    CTKPDockBar* top = host.bars->dockBars[0];
    std::vector<CTKPToolBar*> row{a, b};
    int overflow = -2;
    EXPECT_EQ(top->AdjustRow(row, CPoint(0, 0), 150, TRUE, nullptr, overflow), 0);
    EXPECT_EQ(overflow, 1);  // b is last in the sorted row

    // Through the frame: a window 150 wide puts b on a second row.
    host.frame.SetWindowPos(nullptr, 0, 0, 150 + 2 * ::GetSystemMetrics(SM_CXSIZEFRAME) + 4, 300,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    CRect client;
    host.frame.GetClientRect(&client);
    ASSERT_LT(client.Width(), 200);
    ASSERT_GE(client.Width(), 100);
    host.Layout();
    EXPECT_EQ(host.BarRect(a).top, 0);
    EXPECT_EQ(host.BarRect(b).top, 24);
    EXPECT_LE(host.BarRect(b).right, client.Width());
    EXPECT_EQ(host.DockRect(0).Height(), 48);
    // The entries are unchanged: wrapping is a matter of layout only.
    EXPECT_EQ(Entries(top), (std::vector<int>{0, 12, 11, 0}));
}

TEST(DockBars, BarsThatMayHideControlsShrinkInsteadOfWrapping)
{
    CBarsHost host;
    CFixedBar* a = host.Add(0, 100, 24, 11, nullptr, 0x3F, 40);
    CFixedBar* b = host.Add(0, 100, 24, 12, host.ScreenAt(0, CRect(0, 0, 100, 24)), 0x3F, 40);
    CTKPDockBar* top = host.bars->dockBars[0];
    ASSERT_EQ(Entries(top), (std::vector<int>{0, 12, 11, 0}));
    EXPECT_EQ(top->GetLayoutMode(TRUE, a), 0x8Au);
    std::vector<CTKPToolBar*> row{b, a};
    AFX_SIZEPARENTPARAMS layout{};
    layout.hDWP = ::BeginDeferWindowPos(2);
    int overflow = -2;
    EXPECT_EQ(top->AdjustRow(row, CPoint(0, 0), 150, TRUE, &layout, overflow), 24);
    ::EndDeferWindowPos(layout.hDWP);
    EXPECT_EQ(overflow, -1);
    CRect ra = host.BarRect(a), rb = host.BarRect(b);
    EXPECT_EQ(ra.right, 150);
    EXPECT_EQ(rb.left, 0);
    EXPECT_LE(rb.right, ra.left);
    EXPECT_GE(ra.Width(), 40);
    EXPECT_GE(rb.Width(), 40);
    // In customization (not quick) bars keep their full size.
    host.bars->customizeMode = TRUE;
    EXPECT_EQ(top->GetLayoutMode(TRUE, a), 0x0Au);
    EXPECT_EQ(top->GetLayoutMode(FALSE, a), 0x10u);
    host.bars->quickCustomize = TRUE;
    EXPECT_EQ(top->GetLayoutMode(FALSE, a), 0x90u);
}

TEST(DockBars, ABarThatCannotHideControlsWrapsRatherThanSqueezingItsRow)
{
    CBarsHost host;
    // a may hide controls down to 40 pixels; b (flags without 0x20) may not.
    CFixedBar* a = host.Add(0, 100, 24, 11, nullptr, 0x3F, 40);
    CFixedBar* b = host.Add(0, 100, 24, 12, host.ScreenAt(0, CRect(100, 0, 200, 24)), 0x1F);
    CTKPDockBar* top = host.bars->dockBars[0];
    ASSERT_EQ(top->GetLayoutMode(TRUE, b), 0x0Au);
    std::vector<CTKPToolBar*> row{a, b};
    int overflow = -2;
    EXPECT_EQ(top->AdjustRow(row, CPoint(0, 0), 150, TRUE, nullptr, overflow), 0);
    EXPECT_EQ(overflow, 1);  // b, last in the sorted row, goes to a row of its own

    // Through the frame: b lies on a second row at its full width, a keeps the first.
    host.frame.SetWindowPos(nullptr, 0, 0, 150 + 2 * ::GetSystemMetrics(SM_CXSIZEFRAME) + 4, 300,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    CRect client;
    host.frame.GetClientRect(&client);
    ASSERT_LT(client.Width(), 200);
    ASSERT_GE(client.Width(), 100);
    host.Layout();
    EXPECT_EQ(host.BarRect(a).top, 0);
    EXPECT_EQ(host.BarRect(b).top, 24);
    EXPECT_EQ(host.BarRect(b).Width(), 100);
}

TEST(DockBars, StretchedBarAlwaysHasARowOfItsOwn)
{
    CBarsHost host;
    host.Add(0, 100, 24, 11);
    CFixedBar* wide = host.Add(0, 100, 20, 12, host.ScreenAt(0, CRect(150, 0, 250, 24)), 0x3F | 0x40);
    CTKPDockBar* top = host.bars->dockBars[0];
    EXPECT_EQ(Entries(top), (std::vector<int>{0, 12, 0, 11, 0}));
    host.Layout();
    CRect client;
    host.frame.GetClientRect(&client);
    EXPECT_EQ(host.BarRect(wide), CRect(0, 0, client.Width(), 20));
}

TEST(DockBars, RemovingTheOnlyBarOfARowRemovesTheRow)
{
    CBarsHost host;
    CFixedBar* a = host.Add(0, 100, 24, 11);
    CFixedBar* b = host.Add(0, 100, 24, 12);
    CTKPDockBar* top = host.bars->dockBars[0];
    EXPECT_TRUE(top->RemoveCommandBar(a));
    EXPECT_EQ(a->m_pDockBar, nullptr);
    EXPECT_EQ(Entries(top), (std::vector<int>{0, 12, 0}));
    EXPECT_FALSE(top->RemoveCommandBar(a));
    // Moving a bar to another dock bar takes it out of the first.
    host.bars->DockBar(b, host.bars->dockBars[2], nullptr);
    EXPECT_EQ(Entries(top), std::vector<int>{0});
    EXPECT_EQ(Entries(host.bars->dockBars[2]), (std::vector<int>{0, 12, 0}));
    EXPECT_EQ(b->GetPosition(), 2);
    host.Layout();
    // Docked left the bar lies as a column.
    EXPECT_EQ(host.BarRect(b), CRect(0, 0, 24, 100));
    EXPECT_EQ(host.DockRect(2).Width(), 24);
}

TEST(DockBars, InvisibleDockBarTakesNoSpace)
{
    CBarsHost host;
    host.Add(0, 100, 24, 11);
    host.Layout();
    EXPECT_EQ(host.DockRect(0).Height(), 24);
    host.bars->dockBars[0]->ShowWindow(SW_HIDE);
    AFX_SIZEPARENTPARAMS layout{};
    layout.rect = CRect(0, 0, 300, 200);
    host.bars->dockBars[0]->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(CRect(layout.rect), CRect(0, 0, 300, 200));
    EXPECT_EQ(layout.sizeTotal.cy, 0);
}

// A layout the frame only asks about (no deferred positioning) moves nothing,
// yet the dock bar and its bars are still marked for repainting.
TEST(DockBars, AQueryLayoutInvalidatesTheDockBarAndItsBars)
{
    CBarsHost host;
    CFixedBar* bar = host.Add(0, 100, 24, 11);
    host.frame.ShowWindow(SW_SHOWNA);
    host.Layout();
    CTKPDockBar* top = host.bars->dockBars[0];
    const CRect before = host.BarRect(bar);
    top->ValidateRect(nullptr);
    bar->ValidateRect(nullptr);
    AFX_SIZEPARENTPARAMS layout{};
    layout.rect = CRect(0, 0, 300, 200);
    top->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(layout.sizeTotal.cy, 24);
    EXPECT_EQ(host.BarRect(bar), before);
    EXPECT_TRUE(::GetUpdateRect(top->GetSafeHwnd(), nullptr, FALSE)) << "the dock bar";
    EXPECT_TRUE(::GetUpdateRect(bar->GetSafeHwnd(), nullptr, FALSE)) << "its bar";
    host.frame.ShowWindow(SW_HIDE);
}

TEST(DockBars, CanDockWithinTwentyPixelsStrictly)
{
    CBarsHost host;
    host.Add(0, 100, 24, 11);
    host.Layout();
    CTKPDockBar* top = host.bars->dockBars[0];
    CRect window;
    top->GetWindowRect(&window);
    CPoint inside(window.left + 10, window.top + 5);
    EXPECT_EQ(host.bars->CanDock(inside), top);
    EXPECT_EQ(host.bars->CanDock(CPoint(window.left + 10, window.top - 19)), top);
    EXPECT_EQ(host.bars->CanDock(CPoint(window.left + 10, window.top - 20)), nullptr);
    EXPECT_EQ(host.bars->CanDock(CPoint(window.left - 20, window.top + 5)), nullptr);
    EXPECT_EQ(host.bars->CanDock(CPoint(window.left - 19, window.top + 5)), top);
    // The dock bar asked about comes first.
    CTKPDockBar* left = host.bars->dockBars[2];
    CRect leftRect;
    left->GetWindowRect(&leftRect);
    EXPECT_EQ(host.bars->CanDock(CPoint(leftRect.left + 2, window.top + 10), left), left);
    EXPECT_EQ(host.bars->CanDock(CPoint(leftRect.left + 2, window.top + 10)), top);
}

}  // namespace
