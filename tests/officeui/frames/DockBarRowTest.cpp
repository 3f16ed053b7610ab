// Bars in one row of the top dock bar: where docked bars go, how they push
// each other apart, shrink when the frame gets narrower and grow back.
#include "FrameBars.h"
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using frametest::FrameBarsTest;
using frametest::SizedBar;

TEST_F(FrameBarsTest, BarsDockedIntoOneRowAreSpreadApartInOrder)
{
    SizedBar* first = MakeBar(101, CSize(200, 26));
    SizedBar* second = MakeBar(102, CSize(250, 26));
    SizedBar* third = MakeBar(103, CSize(100, 30));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    DockAt(second, 300, 0);
    EXPECT_EQ(CRect(300, 0, 550, 26), InFrame(second));
    // Dropped onto the second bar: the second and the first give way
    // backward, then the row is pushed back inside from its start.
    DockAt(third, 320, 5);
    frame->RecalcLayout();

    ASSERT_EQ(1, Top()->GetRowCount());
    CDARADockBarRow* row = Top()->GetRow(0);
    ASSERT_EQ(3, row->GetBars().GetCount());
    EXPECT_EQ(first, row->GetBars().GetHead());
    EXPECT_EQ(third, row->GetBars().GetTail());
    EXPECT_EQ(CRect(0, 0, 200, 26), InFrame(first));
    EXPECT_EQ(CRect(200, 0, 450, 26), InFrame(second));
    EXPECT_EQ(CRect(450, 0, 550, 30), InFrame(third));
    // The thickest bar sets the row, the row sets the dock bar.
    EXPECT_EQ(30, row->GetThickness());
    EXPECT_EQ(CRect(0, 0, kWidth, 30), InFrame(Top()));
    EXPECT_EQ(30, Manager()->GetInnerRect().top);
}

TEST_F(FrameBarsTest, AppendedBarKeepsTheSpacingAfterTheLastOne)
{
    SizedBar* first = MakeBar(101, CSize(120, 26));
    SizedBar* second = MakeBar(102, CSize(80, 26));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    CDARADockBarRow* row = Top()->GetRow(0);
    ASSERT_NE(nullptr, row);
    second->SetParent(Top());
    second->SetParentDockBar(Top());
    row->PlaceBar(second, DM_RECT, nullptr, TRUE);
    EXPECT_EQ(CRect(134, 0, 214, 26), InFrame(second));
    EXPECT_EQ(row, second->GetDockBarRow());

    // The spacing is the library's, so a changed library value moves it.
    SizedBar* third = MakeBar(103, CSize(50, 26));
    third->SetParent(Top());
    third->SetParentDockBar(Top());
    int& spacing = DARAGlobals().m_nBarSpacing;
    const int saved = spacing;
    spacing = 20;
    row->PlaceBar(third, DM_RECT, nullptr, TRUE);
    spacing = saved;
    EXPECT_EQ(CRect(234, 0, 284, 26), InFrame(third));
}

TEST_F(FrameBarsTest, NarrowerFrameShrinksBarsFromTheEndAndWiderRestoresThem)
{
    const auto bars = DockRow({{101, CSize(200, 26), CSize(150, 26), 0},
                               {102, CSize(250, 26), CSize(150, 26), 200},
                               {103, CSize(100, 26), CSize(60, 26), 450}});
    SizedBar* first = bars[0];
    SizedBar* second = bars[1];
    SizedBar* third = bars[2];
    ASSERT_EQ(1, Top()->GetRowCount());

    const struct {
        const char* name;
        int width;
        CRect first, second, third;
    } cases[] = {
        {"room for all", 600, {0, 0, 200, 26}, {200, 0, 450, 26}, {450, 0, 550, 26}},
        // 150 too long: the last bar gives its 40, the second its 100, the
        // first the remaining 10.
        {"150 short", 400, {0, 0, 190, 26}, {190, 0, 340, 26}, {340, 0, 400, 26}},
        {"wide again", 600, {0, 0, 200, 26}, {200, 0, 450, 26}, {450, 0, 550, 26}},
    };
    for (const auto& c : cases) {
        SetClientWidth(c.width);
        EXPECT_EQ(c.first, InFrame(first)) << c.name;
        EXPECT_EQ(c.second, InFrame(second)) << c.name;
        EXPECT_EQ(c.third, InFrame(third)) << c.name;
    }
}

TEST_F(FrameBarsTest, DraggingPushesNeighboursAndStopsAtTheRowEnd)
{
    SizedBar* first = MakeBar(101, CSize(200, 26));
    SizedBar* second = MakeBar(102, CSize(100, 26));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    DockAt(second, 300, 0);
    ASSERT_EQ(Top()->GetRow(0), second->GetDockBarRow());

    const struct {
        const char* name;
        CPoint delta;
        CRect first, second;
    } steps[] = {
        {"across the side moves nothing", CPoint(0, 8), {0, 0, 200, 26}, {300, 0, 400, 26}},
        {"into the neighbour pushes it by the overlap", CPoint(150, 0), {150, 0, 350, 26}, {350, 0, 450, 26}},
        {"clamped to the free room", CPoint(300, 0), {300, 0, 500, 26}, {500, 0, 600, 26}},
        {"no room left", CPoint(50, 0), {300, 0, 500, 26}, {500, 0, 600, 26}},
        // The pushed bar follows back toward its own place, and no further.
        {"back toward the start", CPoint(-120, 0), {180, 0, 380, 26}, {380, 0, 480, 26}},
        {"back no further than the start", CPoint(-500, 0), {0, 0, 200, 26}, {300, 0, 400, 26}},
    };
    for (const auto& s : steps) {
        Top()->MoveControlBar(first, s.delta);
        EXPECT_EQ(s.first, InFrame(first)) << s.name;
        EXPECT_EQ(s.second, InFrame(second)) << s.name;
    }
}

TEST_F(FrameBarsTest, PushedBarComesBackAsTheDragTurnsOnAVerticalSide)
{
    SizedBar* first = MakeBar(101, CSize(26, 120));
    SizedBar* second = MakeBar(102, CSize(26, 80));
    DockAt(first, 0, 0, AFX_IDW_DOCKBAR_LEFT);
    DockAt(second, 0, 200, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_NE(nullptr, Left());
    ASSERT_EQ(1, Left()->GetRowCount());
    ASSERT_EQ(CRect(0, 200, 26, 280), InFrame(second));

    const struct {
        const char* name;
        int dy;
        CRect first, second;
    } steps[] = {
        {"pushes the neighbour by the overlap", 100, {0, 100, 26, 220}, {0, 220, 26, 300}},
        {"up to the row's end", 150, {0, 200, 26, 320}, {0, 320, 26, 400}},
        {"the neighbour follows back", -50, {0, 150, 26, 270}, {0, 270, 26, 350}},
        {"and stops at its own place", -200, {0, 0, 26, 120}, {0, 200, 26, 280}},
    };
    PressOn(first);
    for (const auto& s : steps) {
        MoveMouseBy(first, 0, s.dy);
        EXPECT_EQ(s.first, InFrame(first)) << s.name;
        EXPECT_EQ(s.second, InFrame(second)) << s.name;
    }
    Release(first);
    EXPECT_EQ(CRect(0, 0, 26, 120), InFrame(first));
    EXPECT_EQ(CRect(0, 200, 26, 280), InFrame(second));
}

TEST_F(FrameBarsTest, PushedBarJumpsBackOverTheDraggedBar)
{
    SizedBar* small = MakeBar(101, CSize(50, 26));
    SizedBar* large = MakeBar(102, CSize(200, 26));
    Manager()->DockControlBar(small, AFX_IDW_DOCKBAR_TOP);
    DockAt(large, 50, 0);
    CDARADockBarRow* row = Top()->GetRow(0);
    ASSERT_EQ(row, large->GetDockBarRow());
    ASSERT_EQ(small, row->GetBars().GetHead());

    PressOn(small);
    // Pushed ahead of the small bar, the large one leaves its place ...
    MoveMouseBy(small, 100, 0);
    EXPECT_EQ(CRect(100, 0, 150, 26), InFrame(small));
    EXPECT_EQ(CRect(150, 0, 350, 26), InFrame(large));
    EXPECT_EQ(small, row->GetBars().GetHead());
    // ... until its place lies behind the small bar: it jumps back there
    // and the two change places in the row.
    MoveMouseBy(small, 30, 0);
    Release(small);
    EXPECT_EQ(CRect(0, 0, 200, 26), InFrame(large));
    EXPECT_EQ(CRect(200, 0, 250, 26), InFrame(small));
    ASSERT_EQ(2, row->GetBars().GetCount());
    EXPECT_EQ(large, row->GetBars().GetHead());
    EXPECT_EQ(small, row->GetBars().GetTail());
}

TEST_F(FrameBarsTest, NarrowerFrameMovesBarsInAndWiderLetsThemBackToTheirPlaces)
{
    SizedBar* first = MakeBar(101, CSize(100, 26));
    SizedBar* second = MakeBar(102, CSize(100, 26));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    DockAt(second, 300, 0);
    ASSERT_EQ(1, Top()->GetRowCount());

    const struct {
        const char* name;
        int width;
        int secondLeft;
    } cases[] = {
        {"still room", 400, 300},
        {"moved in from the right edge", 250, 150},
        {"back by what the frame grew", 350, 250},
        {"back at its place, no further", 600, 300},
    };
    for (const auto& c : cases) {
        SetClientWidth(c.width);
        EXPECT_EQ(CRect(0, 0, 100, 26), InFrame(first)) << c.name;
        EXPECT_EQ(CRect(c.secondLeft, 0, c.secondLeft + 100, 26), InFrame(second)) << c.name;
    }
}

TEST_F(FrameBarsTest, HiddenRowTakesNoRoom)
{
    SizedBar* first = nullptr;
    SizedBar* second = nullptr;
    DockTwoRows(first, second);
    ASSERT_EQ(2, Top()->GetRowCount());
    EXPECT_EQ(CRect(0, 26, 100, 46), InFrame(second));

    first->ShowControlBar(FALSE, FALSE, FALSE);
    CDARADockBarRow* row = Top()->GetRow(0);
    EXPECT_FALSE(row->IsShown());
    EXPECT_EQ(CSize(32767, 0), row->CalcRowSize(FALSE, TRUE));
    EXPECT_EQ(CSize(0, 32767), row->CalcRowSize(FALSE, FALSE));
    // It keeps its band, only the dock bar gives it no room.
    CRect band;
    row->GetScreenRect(band);
    EXPECT_EQ(26, band.Height());
    EXPECT_EQ(CRect(0, 0, 100, 20), InFrame(second));
    EXPECT_EQ(20, Manager()->GetInnerRect().top);

    first->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(row->IsShown());
    EXPECT_EQ(CRect(0, 26, 100, 46), InFrame(second));
    EXPECT_EQ(46, Manager()->GetInnerRect().top);
}

TEST_F(FrameBarsTest, LastBarLeavingDeletesTheRowAndShrinksTheDockBar)
{
    SizedBar* first = nullptr;
    SizedBar* second = nullptr;
    DockTwoRows(first, second);
    first->UndockControlBar(FALSE);
    ASSERT_EQ(1, Top()->GetRowCount());
    EXPECT_EQ(0, Top()->GetRow(0)->GetOffset());
    EXPECT_EQ(CRect(0, 0, 100, 20), InFrame(second));
    EXPECT_EQ(CRect(0, 0, kWidth, 20), InFrame(Top()));
    EXPECT_EQ(nullptr, first->GetDockBarRow());
}

TEST_F(FrameBarsTest, RowGroupsEntriesAndOffsetsOfItsBars)
{
    SizedBar* a = MakeBar(101, CSize(80, 26));
    SizedBar* b = MakeBar(102, CSize(80, 26));
    Manager()->DockControlBar(a, AFX_IDW_DOCKBAR_TOP);
    DockAt(b, 100, 0);
    CDARADockBarRow* row = Top()->GetRow(0);
    ASSERT_EQ(row, b->GetDockBarRow());
    // Two bars of 80 narrow the 600-pixel band by 160 at each end.
    CRect shrunk;
    row->GetShrunkRect(shrunk);
    EXPECT_EQ(CRect(Screen(160, 0), Screen(440, 26)), shrunk);

    SizedBar* c = MakeBar(103, CSize(80, 26));
    SizedBar* d = MakeBar(104, CSize(80, 26));
    DockAt(c, 200, 0);
    DockAt(d, 300, 0);
    ASSERT_EQ(4, row->GetBars().GetCount());
    // a, b and c make one group; d is a group of its own.
    a->m_bBarFlag2 = FALSE;
    b->m_bBarFlag1 = b->m_bBarFlag2 = FALSE;
    c->m_bBarFlag1 = FALSE;
    auto group = [row](SizedBar* bar) {
        CList<CDARAControlBar*, CDARAControlBar*> list;
        row->GetGroup(bar, list);
        std::vector<CDARAControlBar*> bars;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            bars.push_back(list.GetNext(pos));
        return bars;
    };
    using Bars = std::vector<CDARAControlBar*>;
    EXPECT_EQ((Bars{a, b, c}), group(a));
    EXPECT_EQ((Bars{a, b, c}), group(b));
    EXPECT_EQ((Bars{d}), group(d));
    a->m_bBarFlag1 = FALSE;
    EXPECT_TRUE(group(c).empty()) << "no first bar of a group before it";

    row->MoveBarToOffset(c, 210);
    EXPECT_EQ(CRect(210, 0, 290, 26), InFrame(c));

    SizedBar* loose = MakeBar(105, CSize(80, 26));
    // The dock bar lists what is docked on it in docking order.
    auto docked = [this] {
        std::vector<CObject*> bars;
        for (POSITION pos = Top()->GetDockedBars().GetHeadPosition(); pos;)
            bars.push_back(Top()->GetDockedBars().GetNext(pos));
        return bars;
    };
    const std::vector<CObject*> dockedBefore = docked();
    ASSERT_EQ(4u, dockedBefore.size());
    const auto bIndex = std::find(dockedBefore.begin(), dockedBefore.end(), b) - dockedBefore.begin();
    EXPECT_FALSE(row->SwapBarEntry(loose, a));
    EXPECT_EQ(dockedBefore, docked());
    ASSERT_TRUE(row->SwapBarEntry(b, loose));
    EXPECT_FALSE(row->HasBar(b));
    EXPECT_EQ(loose, row->GetBars().GetAt(row->GetBars().FindIndex(1)));
    EXPECT_EQ(CRect(100, 0, 180, 26), InFrame(b)) << "no bar moves";
    std::vector<CObject*> swapped = dockedBefore;
    swapped[bIndex] = loose;
    EXPECT_EQ(swapped, docked()) << "the dock bar's list follows the row";
    // The row's list and the bars' own idea of their row agree again.
    ASSERT_TRUE(row->SwapBarEntry(loose, b));
    EXPECT_EQ(dockedBefore, docked());
}

namespace {

// A bar that counts the times its window actually moved or changed size.
class MoveCountingBar : public SizedBar {
public:
    using SizedBar::SizedBar;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_WINDOWPOSCHANGED) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                ++m_nMoves;
        }
        return SizedBar::WindowProc(message, wParam, lParam);
    }
    int m_nMoves = 0;
};

}  // namespace

TEST_F(FrameBarsTest, EachDragStepMovesEveryBarOnceAtMost)
{
    // Pushed by the small bar, the large one is moved twice by the row's
    // steps (by the overlap, then apart from the small bar), the last bar
    // once; yet each window moves once per step. Then the large bar jumps
    // back over the small one to its own place and the last bar follows.
    auto* small = MakeBarOf<MoveCountingBar>(101, CSize(50, 26));
    auto* large = MakeBarOf<MoveCountingBar>(102, CSize(200, 26));
    auto* last = MakeBarOf<MoveCountingBar>(103, CSize(100, 26));
    Manager()->DockControlBar(small, AFX_IDW_DOCKBAR_TOP);
    DockAt(large, 50, 0);
    DockAt(last, 400, 0);
    ASSERT_EQ(3, Top()->GetRow(0)->GetBars().GetCount());

    const struct {
        const char* name;
        int dx;
        CRect small, large, last;
        int smallMoves, largeMoves, lastMoves;
    } steps[] = {
        {"pushes the large bar into the last one", 200, {200, 0, 250, 26}, {250, 0, 450, 26}, {450, 0, 550, 26},
         1, 1, 1},
        {"the large bar jumps back over it", 10, {210, 0, 260, 26}, {10, 0, 210, 26}, {260, 0, 360, 26}, 1, 1, 1},
        {"back: the large bar is pushed, the last one follows", -5, {205, 0, 255, 26}, {5, 0, 205, 26},
         {255, 0, 355, 26}, 1, 1, 1},
        {"no room left backward", -20, {200, 0, 250, 26}, {0, 0, 200, 26}, {250, 0, 350, 26}, 1, 1, 1},
        {"nothing moves", -20, {200, 0, 250, 26}, {0, 0, 200, 26}, {250, 0, 350, 26}, 0, 0, 0},
    };
    PressOn(small);
    for (const auto& s : steps) {
        for (MoveCountingBar* bar : {small, large, last})
            bar->m_nMoves = 0;
        MoveMouseBy(small, s.dx, 0);
        EXPECT_EQ(s.small, InFrame(small)) << s.name;
        EXPECT_EQ(s.large, InFrame(large)) << s.name;
        EXPECT_EQ(s.last, InFrame(last)) << s.name;
        EXPECT_EQ(s.smallMoves, small->m_nMoves) << s.name;
        EXPECT_EQ(s.largeMoves, large->m_nMoves) << s.name;
        EXPECT_EQ(s.lastMoves, last->m_nMoves) << s.name;
    }
    Release(small);
}

TEST_F(FrameBarsTest, ABarShownOrHiddenWithoutDelayLaysItsRowOutAtOnce)
{
    // 700 pixels of bars in a 600-pixel row: the last one is shrunk by 100.
    const auto bars = DockRow({{101, CSize(200, 26), CSize(150, 26), 0},
                               {102, CSize(250, 26), CSize(150, 26), 200},
                               {103, CSize(250, 26), CSize(100, 26), 450}});
    SizedBar* a = bars[0];
    SizedBar* b = bars[1];
    SizedBar* c = bars[2];
    ASSERT_EQ(1, Top()->GetRowCount());
    ASSERT_EQ(CRect(450, 0, 600, 26), InFrame(c));
    const CRect aPlace(0, 0, 200, 26), bPlace(200, 0, 450, 26);

    const struct {
        const char* name;
        SizedBar* bar;
        BOOL show;
        CRect c;
        int innerTop;
    } steps[] = {
        // The last bar takes back its length and stays inside the row.
        {"middle bar hidden", b, FALSE, {350, 0, 600, 26}, 26},
        // The shown bar goes back between the two; the last one gives way
        // and shrinks again.
        {"middle bar shown", b, TRUE, {450, 0, 600, 26}, 26},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(Top()->ShowDockedBar(s.bar, s.show, FALSE)) << s.name;
        EXPECT_EQ(s.show, s.bar->IsWindowVisible()) << s.name;
        EXPECT_EQ(aPlace, InFrame(a)) << s.name;
        if (s.show) {
            EXPECT_EQ(bPlace, InFrame(b)) << s.name;
        }
        EXPECT_EQ(s.c, InFrame(c)) << s.name;
        EXPECT_EQ(s.innerTop, Manager()->GetInnerRect().top) << s.name;
    }

    // A bar the dock bar does not hold is left alone.
    SizedBar* loose = MakeBar(104, CSize(80, 26));
    EXPECT_FALSE(Top()->ShowDockedBar(loose, FALSE, FALSE));
    EXPECT_TRUE(loose->IsWindowVisible());
}

TEST_F(FrameBarsTest, WithADelayTheFramesNextLayoutPlacesTheBars)
{
    SizedBar* first = nullptr;
    SizedBar* second = nullptr;
    DockTwoRows(first, second);
    CDARADockBarRow* row = Top()->GetRow(0);
    // Hiding the only bar of the first row hides the row; the frame keeps
    // its layout until it lays itself out.
    EXPECT_TRUE(Top()->ShowDockedBar(first, FALSE, TRUE));
    EXPECT_FALSE(row->IsShown());
    EXPECT_EQ(46, Manager()->GetInnerRect().top);
    frame->RecalcLayout();
    EXPECT_EQ(CRect(0, 0, 100, 20), InFrame(second));
    EXPECT_EQ(20, Manager()->GetInnerRect().top);

    EXPECT_TRUE(Top()->ShowDockedBar(first, TRUE, FALSE));
    EXPECT_TRUE(row->IsShown());
    EXPECT_EQ(CRect(0, 26, 100, 46), InFrame(second));
    EXPECT_EQ(46, Manager()->GetInnerRect().top);
}

TEST_F(FrameBarsTest, DockingBeforeABarRecordsWhereTheHiddenBarsOfTheRowWent)
{
    SizedBar* a = MakeBar(101, CSize(200, 26));
    SizedBar* b = MakeBar(102, CSize(100, 26));
    SizedBar* c = MakeBar(103, CSize(100, 26));
    Manager()->DockControlBar(a, AFX_IDW_DOCKBAR_TOP);
    DockAt(b, 210, 0);
    ASSERT_EQ(CRect(210, 0, 310, 26), InFrame(b));
    // Hidden, but still in the row: the new bar pushes it along too.
    b->ShowWindow(SW_HIDE);
    ASSERT_TRUE(Top()->DockBarBefore(c, a));
    ASSERT_NE(CRect(210, 0, 310, 26), InFrame(b));
    CRect window, wanted;
    b->GetWindowRect(&window);
    b->GetVirtualRect(wanted);
    EXPECT_EQ(window, wanted);
}
