// A docked bar dragged with the mouse across its dock bar: out of a shared
// row it gets a row of its own, out of a row of its own it joins the row
// under it, pulled off the dock bar it floats. Bars that keep a row to
// themselves, and rows made back up to a saved index while a layout is
// restored.
#include "FrameBars.h"

#include <gtest/gtest.h>

#include <vector>

using frametest::FrameBarsTest;
using frametest::SizedBar;

namespace {

class DockBarDragTest : public FrameBarsTest {
protected:
    // Row 0: "first" (200 x 26) at 0 and "third" (100 x 26) at 300;
    // row 1: "second" (100 x 20) at 0.
    void SetUp() override
    {
        FrameBarsTest::SetUp();
        DockTwoRows(first, second);
        third = MakeBar(103, CSize(100, 26));
        DockAt(third, 300, 0);
        for (SizedBar* bar : {first, second, third})
            bar->SetDockingMode(DT_IMMEDIATE);
    }
    // Presses the mouse 10 pixels into the bar, moves it by (dx, dy) in one
    // step and lets go, all through the bar's own messages.
    void Drag(SizedBar* bar, int dx, int dy)
    {
        CRect window;
        bar->GetWindowRect(&window);
        const CPoint grab = window.TopLeft() + CSize(10, 10);
        docktest::SetCursor(grab.x, grab.y);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        docktest::SetCursor(grab.x + dx, grab.y + dy);
        bar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10 + dx, 10 + dy));
        if (bar->GetParentMiniFrame(TRUE) == nullptr)
            bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10 + dx, 10 + dy));
    }
    int RowOf(SizedBar* bar) { return Top()->FindRowIndex(bar->GetDockBarRow()); }
    int DockThickness() { return InFrame(Top()).Height(); }

    SizedBar* first = nullptr;
    SizedBar* second = nullptr;
    SizedBar* third = nullptr;
};

// Restoring a layout for the length of a test.
struct RestoringLayout {
    RestoringLayout() { CDARADockManager::s_bRestoringDockState = TRUE; }
    ~RestoringLayout() { CDARADockManager::s_bRestoringDockState = FALSE; }
};

}  // namespace

TEST_F(DockBarDragTest, PulledAcrossTheSideABarChangesRows)
{
    ASSERT_EQ(2, Top()->GetRowCount());
    ASSERT_EQ(0, RowOf(third));
    ASSERT_EQ(CRect(300, 0, 400, 26), InFrame(third));

    // Less than two thirds of its thickness: it stays in its row.
    Drag(third, 0, 12);
    EXPECT_EQ(0, RowOf(third));
    EXPECT_EQ(CRect(300, 0, 400, 26), InFrame(third));

    // Down by more, out of a row it shares: a new row between the two.
    Drag(third, 0, 20);
    ASSERT_EQ(3, Top()->GetRowCount());
    EXPECT_EQ(1, RowOf(third));
    EXPECT_EQ(CRect(300, 26, 400, 52), InFrame(third));
    EXPECT_EQ(CRect(0, 52, 100, 72), InFrame(second));
    EXPECT_EQ(CRect(0, 0, 200, 26), InFrame(first));
    EXPECT_EQ(72, DockThickness());

    // Up, out of a row of its own: into the row under its middle; its own
    // row goes and the dock bar shrinks by it.
    second->m_bFlagA = 0;
    Drag(second, 0, -20);
    ASSERT_EQ(2, Top()->GetRowCount());
    EXPECT_EQ(1, RowOf(second));
    EXPECT_EQ(second->GetDockBarRow(), third->GetDockBarRow());
    EXPECT_EQ(CRect(0, 26, 100, 46), InFrame(second));
    EXPECT_EQ(CRect(300, 26, 400, 52), InFrame(third));
    EXPECT_EQ(52, DockThickness());
    EXPECT_EQ(1, second->m_bFlagA);

    // Up out of a shared row, by less than the row is thick: a new row
    // before it.
    Drag(third, 0, -20);
    ASSERT_EQ(3, Top()->GetRowCount());
    EXPECT_EQ(1, RowOf(third));
    EXPECT_EQ(2, RowOf(second));
    EXPECT_EQ(CRect(300, 26, 400, 52), InFrame(third));
    EXPECT_EQ(CRect(0, 52, 100, 72), InFrame(second));
    // Each row lies at the sum of the rows before it.
    for (int i = 0, offset = 0; i < Top()->GetRowCount(); ++i) {
        EXPECT_EQ(offset, Top()->GetRow(i)->GetOffset()) << "row " << i;
        offset += Top()->GetRow(i)->GetThickness();
    }
}

TEST_F(DockBarDragTest, PulledOffTheDockBarABarFloats)
{
    Drag(first, 40, 200);
    CDARAMiniFrameWnd* mini = first->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    mini->SendMessage(WM_LBUTTONUP, 0, 0);
    ::ReleaseCapture();
    EXPECT_EQ(nullptr, first->GetDockBarRow());
    EXPECT_EQ(0, RowOf(third));
    // The bar that stays is the row's only one now.
    EXPECT_EQ(1, Top()->GetRow(0)->GetBars().GetCount());
    EXPECT_EQ(2, Top()->GetRowCount());
}

TEST_F(DockBarDragTest, BarsThatKeepARowToThemselves)
{
    // A bar that shares no row, dropped onto a row with bars: a row after it.
    SizedBar* alone = MakeBar(104, CSize(120, 24));
    alone->SetExclusiveRowMode(TRUE);
    alone->SetDockingMode(DT_IMMEDIATE);
    DockAt(alone, 450, 0);
    ASSERT_EQ(3, Top()->GetRowCount());
    EXPECT_EQ(1, RowOf(alone));
    EXPECT_EQ(2, RowOf(second));

    // Any bar dropped onto its row: a row after that one.
    SizedBar* other = MakeBar(105, CSize(80, 22));
    DockAt(other, 300, 30);
    ASSERT_EQ(4, Top()->GetRowCount());
    EXPECT_EQ(1, RowOf(alone));
    EXPECT_EQ(2, RowOf(other));
    EXPECT_EQ(1, Top()->GetRow(1)->GetBars().GetCount());

    // Dragged up into the row above it, the bar alone trades rows with it.
    CDARADockBarRow* exclusive = alone->GetDockBarRow();
    CDARADockBarRow* above = Top()->GetRow(0);
    Drag(alone, 0, -20);
    EXPECT_EQ(exclusive, Top()->GetRow(0));
    EXPECT_EQ(above, Top()->GetRow(1));
    EXPECT_EQ(0, exclusive->GetOffset());
    EXPECT_EQ(exclusive->GetThickness(), above->GetOffset());
    EXPECT_EQ(1, exclusive->GetBars().GetCount());
}

TEST_F(DockBarDragTest, ABarDockedToARectangleTakesTheRowUnderItsCornerAtItsRecentPlace)
{
    ASSERT_EQ(2, Top()->GetRowCount());
    const int secondRow = Top()->GetRow(1)->GetOffset();
    const struct {
        const char* name;
        CPoint corner;  // of the given rectangle, in the dock bar's client coordinates
        int recentLeft;  // of the recent docked rectangle, the same coordinates
        int rows;        // after docking
        int row;         // the bar's
    } cases[] = {
        {"in the second row", CPoint(10, secondRow + 2), 150, 2, 1},
        {"in the first row, placed past its bars", CPoint(350, 3), 420, 2, 0},
        {"under every row", CPoint(10, 300), 40, 3, 2},
    };
    UINT id = 210;
    for (const auto& c : cases) {
        SizedBar* bar = MakeBar(id++, CSize(60, 20));
        const CRect given(c.corner, CSize(60, 20));
        bar->GetRecentDockInfo().RecentRect(TRUE) = CRect(CPoint(c.recentLeft, 0), CSize(60, 20));
        Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &given);
        frame->RecalcLayout();
        EXPECT_EQ(c.rows, Top()->GetRowCount()) << c.name;
        EXPECT_EQ(c.row, RowOf(bar)) << c.name;
        CRect placed;
        bar->GetWindowRect(&placed);
        Top()->ScreenToClient(&placed);
        EXPECT_EQ(c.recentLeft, placed.left) << c.name;
        // Back to the two rows the fixture made.
        bar->UndockControlBar(TRUE);
        while (Top()->GetRowCount() > 2) {
            CDARADockBarRow* last = Top()->GetRow(Top()->GetRowCount() - 1);
            if (!last->IsEmpty())
                break;
            Top()->RemoveRow(last);
        }
        frame->RecalcLayout();
    }
}

TEST_F(DockBarDragTest, RestoredLayoutMakesRowsUpToTheSavedIndexWithinBounds)
{
    const struct {
        const char* name;
        int index;
        int rows;  // after docking
        int row;   // the bar's
    } cases[] = {
        {"an existing row", 1, 2, 1},
        {"two rows past the last", 3, 4, 3},
        {"a negative index is the first row", -5, 2, 0},
        {"an index no layout has is not followed", 1000000, 3, 2},
    };
    UINT id = 200;
    for (const auto& c : cases) {
        SizedBar* bar = MakeBar(id++, CSize(60, 20));
        CDARARecentDockInfo& recent = bar->GetRecentDockInfo();
        recent.m_nRecentRowIndex = c.index;
        recent.RecentRect(TRUE) = CRect(420, 0, 480, 20);
        {
            RestoringLayout restoring;
            const CRect anywhere(Screen(0, 300), CSize(60, 20));
            Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &anywhere);
        }
        EXPECT_EQ(c.rows, Top()->GetRowCount()) << c.name;
        EXPECT_EQ(c.row, RowOf(bar)) << c.name;
        EXPECT_EQ(420, InFrame(bar).left) << c.name;
        // Back to the two rows the fixture made.
        bar->UndockControlBar(TRUE);
        while (Top()->GetRowCount() > 2) {
            CDARADockBarRow* last = Top()->GetRow(Top()->GetRowCount() - 1);
            if (!last->IsEmpty())
                break;
            Top()->RemoveRow(last);
        }
        ASSERT_EQ(2, Top()->GetRowCount()) << c.name;
    }
}

TEST_F(DockBarDragTest, ABarDockedBeforeAnotherTakesItsPlaceInItsRow)
{
    SizedBar* before = MakeBar(104, CSize(80, 26));
    ASSERT_TRUE(Top()->DockBarBefore(before, first));
    frame->RecalcLayout();
    EXPECT_EQ(0, RowOf(before));
    EXPECT_EQ(CRect(0, 0, 80, 26), InFrame(before));
    EXPECT_EQ(CRect(80, 0, 280, 26), InFrame(first));
    EXPECT_EQ(CRect(300, 0, 400, 26), InFrame(third));
    const auto& bars = Top()->GetRow(0)->GetBars();
    ASSERT_EQ(3, bars.GetCount());
    EXPECT_EQ(before, bars.GetHead());

    // Moved before a bar of another row, it leaves its own.
    ASSERT_TRUE(Top()->DockBarBefore(before, second));
    EXPECT_EQ(1, RowOf(before));
    EXPECT_EQ(CRect(0, 26, 80, 52), InFrame(before));
    EXPECT_EQ(2, Top()->GetRow(0)->GetBars().GetCount());
    // It knows its dock bar, and so can leave it again.
    EXPECT_EQ(Top(), before->GetParentDockBar());
    before->UndockControlBar(TRUE);
    EXPECT_EQ(nullptr, Top()->FindRowOfBar(before));
    EXPECT_EQ(1, Top()->GetRow(1)->GetBars().GetCount());

    SizedBar* loose = MakeBar(105, CSize(50, 20));
    EXPECT_FALSE(Top()->DockBarBefore(first, loose)) << "the reference is not docked";
    EXPECT_FALSE(Top()->DockBarBefore(first, first));
    EXPECT_EQ(0, RowOf(first));
}

TEST_F(DockBarDragTest, DockBarKeepsItsBarsInDockingOrderWhereverTheyMove)
{
    auto order = [this] {
        std::vector<CObject*> bars;
        for (POSITION pos = Top()->GetDockedBars().GetHeadPosition(); pos;)
            bars.push_back(Top()->GetDockedBars().GetNext(pos));
        return bars;
    };
    using Bars = std::vector<CObject*>;
    EXPECT_EQ((Bars{first, second, third}), order());
    EXPECT_EQ(third, Top()->BarFromPoint(Screen(350, 10)));
    EXPECT_EQ(second, Top()->BarFromPoint(Screen(50, 30)));
    EXPECT_EQ(nullptr, Top()->BarFromPoint(Screen(250, 10))) << "between two bars";

    // Docked before another, a bar comes before it; docked again where it
    // is, nothing changes.
    SizedBar* before = MakeBar(104, CSize(80, 26));
    ASSERT_TRUE(Top()->DockBarBefore(before, third));
    EXPECT_EQ((Bars{first, second, before, third}), order());
    Top()->DockBar(before, DM_RECT, nullptr);
    EXPECT_EQ((Bars{first, second, before, third}), order());

    // Changing rows keeps the order; the bar is found where it went.
    Drag(third, 0, 20);
    ASSERT_EQ(1, RowOf(third));
    EXPECT_EQ((Bars{first, second, before, third}), order());
    EXPECT_EQ(third, Top()->BarFromPoint(InFrame(third).CenterPoint() + CSize(Screen(0, 0))));

    // Leaving, or going with its window, takes a bar off the list.
    first->UndockControlBar(TRUE);
    EXPECT_EQ((Bars{second, before, third}), order());
    before->DestroyWindow();
    EXPECT_EQ((Bars{second, third}), order());
    EXPECT_EQ(nullptr, Top()->FindRowOfBar(before));
}

// Floated off a row it shared and double-clicked back, a bar returns to
// that row at the row's start (nobody names a place for it), and the row
// keeps its bars apart: it goes after the bar that already starts there.
TEST_F(DockBarDragTest, ADoubleClickedBarGoesBackToItsRowAtTheRowsStart)
{
    ASSERT_EQ(CRect(300, 0, 400, 26), InFrame(third));
    // Pulled off the dock bar with the mouse, it floats.
    Drag(third, 0, 200);
    CDARAMiniFrameWnd* mini = third->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    mini->SendMessage(WM_LBUTTONUP, 0, 0);
    ::ReleaseCapture();
    ASSERT_EQ(2, Top()->GetRowCount());

    mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    frame->RecalcLayout();
    EXPECT_EQ(nullptr, third->GetParentMiniFrame(TRUE));
    EXPECT_EQ(2, Top()->GetRowCount());
    EXPECT_EQ(0, RowOf(third));
    EXPECT_EQ(CRect(0, 0, 200, 26), InFrame(first));
    // Not at the place it floated from (300): placed at the row's start,
    // then pushed right up against the first bar.
    EXPECT_EQ(CRect(200, 0, 300, 26), InFrame(third));
}
