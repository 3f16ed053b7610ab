// Rows of a dock bar: offsets stay the sum of the visible rows before,
// the dock bar's thickness follows its rows, and a row that cannot be made
// leaves the dock bar as it was.
#include "FrameBars.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

#include <vector>

using frametest::FrameBarsTest;
using frametest::SizedBar;

namespace {

// A dock bar whose rows can be made to fail.
class TestDockBar : public CDARADockBar {
public:
    BOOL m_bFailRows = FALSE;
    using CDARADockBar::m_lstRows;

protected:
    CDARADockBarRow* NewRow(int nOffset, int nThickness) override
    {
        return m_bFailRows ? nullptr : CDARADockBar::NewRow(nOffset, nThickness);
    }
};

class DockBarTest : public FrameBarsTest {
protected:
    void SetUp() override
    {
        FrameBarsTest::SetUp();
        // A dock bar of its own at y = 100, outside the manager's layout;
        // the window deletes itself with the frame.
        dock = new TestDockBar;
        ASSERT_TRUE(dock->Create(CBRS_ALIGN_TOP | WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame));
        dock->CWnd::MoveWindow(0, 100, kWidth, 0);
    }
    int Thickness() { return InFrame(dock).Height(); }
    std::vector<int> Offsets()
    {
        std::vector<int> offsets;
        for (int i = 0; i < dock->GetRowCount(); ++i)
            offsets.push_back(dock->GetRow(i)->GetOffset());
        return offsets;
    }
    // Rows of the given thicknesses, made in order.
    std::vector<CDARADockBarRow*> MakeRows(std::initializer_list<int> thicknesses)
    {
        std::vector<CDARADockBarRow*> rows;
        for (int t : thicknesses)
            rows.push_back(dock->AddRow(nullptr, t));
        return rows;
    }

    TestDockBar* dock = nullptr;
};

// The windows the frame was asked to open its popup menu for; the frame
// answers no, so that no menu opens.
WNDPROC g_frameProc = nullptr;
std::vector<HWND> g_menuAsks;

LRESULT CALLBACK RecordMenuAsks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == DARAMessages().m_uiPopupMenu) {
        g_menuAsks.push_back(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    return ::CallWindowProc(g_frameProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(DockBarTest, RowThatCannotBeMadeLeavesTheDockBarAsItWas)
{
    MakeRows({20});
    ASSERT_EQ(20, Thickness());
    dock->m_bFailRows = TRUE;
    EXPECT_EQ(nullptr, dock->AddRow(nullptr, 30));
    EXPECT_EQ(nullptr, dock->AddRow(dock->m_lstRows.GetHeadPosition(), 30));
    EXPECT_EQ(1, dock->GetRowCount());
    EXPECT_EQ(CRect(0, 100, kWidth, 120), InFrame(dock));
    dock->m_bFailRows = FALSE;
    EXPECT_NE(nullptr, dock->AddRow(nullptr, 30));
    EXPECT_EQ(50, Thickness());
}

TEST_F(DockBarTest, RowOperationsKeepOffsetsAndThickness)
{
    const auto rows = MakeRows({10, 20, 30});
    ASSERT_EQ(std::vector<int>({0, 10, 30}), Offsets());
    ASSERT_EQ(60, Thickness());

    // A row put first pushes the others out.
    CDARADockBarRow* head = dock->AddRow(dock->m_lstRows.GetHeadPosition(), 5);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(std::vector<int>({0, 5, 15, 35}), Offsets());
    EXPECT_EQ(65, Thickness());
    dock->RemoveRow(head);
    EXPECT_EQ(std::vector<int>({0, 10, 30}), Offsets());
    EXPECT_EQ(60, Thickness());

    const struct {
        const char* name;
        void (*apply)(CDARADockBar*, const std::vector<CDARADockBarRow*>&);
        std::vector<int> offsets;
        int thickness;
    } steps[] = {
        {"middle row hidden", [](CDARADockBar*, const auto& r) { r[1]->SetShown(FALSE, TRUE); }, {0, 10, 10}, 40},
        {"shown again", [](CDARADockBar*, const auto& r) { r[1]->SetShown(TRUE, TRUE); }, {0, 10, 30}, 60},
        {"first row grows", [](CDARADockBar* d, const auto& r) { d->ResizeRow(r[0], 15, FALSE); }, {0, 15, 35}, 65},
        {"rows that are not neighbours keep their places",
         [](CDARADockBar* d, const auto& r) { d->SwapRows(r[0], r[2]); }, {0, 15, 35}, 65},
        {"neighbours swap", [](CDARADockBar* d, const auto& r) { d->SwapRows(r[0], r[1]); }, {0, 20, 35}, 65},
    };
    for (const auto& s : steps) {
        s.apply(dock, rows);
        EXPECT_EQ(s.offsets, Offsets()) << s.name;
        EXPECT_EQ(s.thickness, Thickness()) << s.name;
    }
    EXPECT_EQ(rows[1], dock->GetRow(0));
    EXPECT_EQ(rows[0], dock->GetRow(1));
}

TEST_F(DockBarTest, RowIsNotMadeThinnerThanItsBars)
{
    SizedBar* bar = MakeBar(101, CSize(100, 26));
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    CDARADockBar* top = Top();
    CDARADockBarRow* row = top->GetRow(0);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(0, top->ResizeRow(row, 20, FALSE));
    EXPECT_EQ(26, row->GetThickness());
    EXPECT_EQ(4, top->ResizeRow(row, 30, FALSE));
    EXPECT_EQ(30, row->GetThickness());
}

TEST_F(DockBarTest, RowIndexAndSizeAnswerWhatTheDockBarHolds)
{
    const auto rows = MakeRows({10, 20});
    EXPECT_EQ(1, dock->FindRowIndex(rows[1]));
    // A row the dock bar does not hold, or none, counts as the first.
    EXPECT_EQ(0, dock->FindRowIndex(nullptr));
    CDARADockBarRow stray(dock, 0, 5);
    EXPECT_EQ(0, dock->FindRowIndex(&stray));
    // The fixed layout answers the window's size across and along the side.
    EXPECT_EQ(CSize(kWidth, 30), dock->CalcFixedLayout(FALSE, TRUE));
}

TEST_F(FrameBarsTest, OnlyDockingToARectangleLooksForTheRowUnderIt)
{
    SizedBar* first = MakeBar(101, CSize(200, 26));
    SizedBar* second = MakeBar(102, CSize(100, 26));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    CDARADockBar* top = Top();
    ASSERT_EQ(1, top->GetRowCount());
    // In the dock bar's client coordinates, as the bar's recent place too.
    CRect overFirstRow(Screen(300, 0), CSize(100, 26));
    top->ScreenToClient(&overFirstRow);
    second->GetRecentDockInfo().RecentRect(TRUE) = overFirstRow;
    const struct {
        DARA_DOCK_METHOD method;
        int rows;
    } cases[] = {{DM_RECT, 1}, {DM_SHOW, 2}, {DM_UNKNOWN, 2}, {DM_STANDARD, 2}};
    for (const auto& c : cases) {
        second->SetParent(top);
        top->DockBar(second, c.method, &overFirstRow);
        EXPECT_EQ(c.rows, top->GetRowCount()) << "method " << c.method;
        EXPECT_EQ(top->GetRow(c.rows - 1), second->GetDockBarRow()) << "method " << c.method;
        top->UndockBar(second);
        ASSERT_EQ(1, top->GetRowCount());
    }
}

TEST_F(DockBarTest, RowFromPointFindsTheBandOrTellsTheSide)
{
    const auto rows = MakeRows({10, 20});
    const struct {
        const char* name;
        int y;
        CDARADockBarRow* row;
        BOOL before;
    } cases[] = {
        {"first row", 105, rows[0], FALSE},
        {"second row's first pixel", 110, rows[1], FALSE},
        {"second row's last pixel", 129, rows[1], FALSE},
        {"above the dock bar", 90, nullptr, TRUE},
        {"below the dock bar", 130, nullptr, FALSE},
    };
    for (const auto& c : cases) {
        BOOL before = !c.before;
        EXPECT_EQ(c.row, dock->RowFromPoint(Screen(50, c.y), before)) << c.name;
        EXPECT_EQ(c.before, before) << c.name;
        // The same point in the dock bar's own coordinates.
        before = !c.before;
        EXPECT_EQ(c.row, dock->RowFromClientPoint(CPoint(50, c.y - 100), before)) << c.name;
        EXPECT_EQ(c.before, before) << c.name;
    }
}

TEST_F(DockBarTest, ANewDockBarMayTakeItsSideAndMovesWithoutActivating)
{
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP), dock->GetEnabledAlignment() & CBRS_ALIGN_ANY);
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP), dock->GetCurrentAlignment());
    // The id is the frame's standard one of its side, for each side.
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), dock->GetSideId());
    EXPECT_EQ(AFX_IDW_DOCKBAR_TOP, dock->GetDlgCtrlID());
    const struct {
        DWORD side;
        UINT id;
    } sides[] = {{CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                 {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
                 {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM}};
    for (const auto& s : sides) {
        auto* other = new CDARADockBar;  // deletes itself with its window
        ASSERT_TRUE(other->Create(s.side | WS_CHILD, CRect(0, 0, 0, 0), frame));
        EXPECT_EQ(s.id, other->GetSideId());
        EXPECT_EQ(static_cast<int>(s.id), other->GetDlgCtrlID());
        other->DestroyWindow();
    }
    EXPECT_TRUE(dock->SetWindowPosRect(nullptr, CRect(10, 150, 310, 170), SWP_NOZORDER));
    EXPECT_EQ(CRect(10, 150, 310, 170), InFrame(dock));
}

TEST_F(FrameBarsTest, DockingABarLaysTheFrameOutWithItsView)
{
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), frame,
                            AFX_IDW_PANE_FIRST));
    SizedBar* bar = MakeBar(101, CSize(200, 26));
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(CRect(0, 26, kWidth, kHeight), InFrame(&view));
    SizedBar* before = MakeBar(102, CSize(100, 30));
    // The frame docks a bar left of a docked one through its dock manager.
    EXPECT_FALSE(frame->DockControlBarLeftOf(before, before));
    ASSERT_TRUE(frame->DockControlBarLeftOf(before, bar));
    EXPECT_EQ(Top(), before->GetParentDockBar());
    EXPECT_LT(InFrame(before).left, InFrame(bar).left);
    EXPECT_EQ(CRect(0, 30, kWidth, kHeight), InFrame(&view));
    view.DestroyWindow();
}

TEST_F(FrameBarsTest, ABarThatLostItsDockBarGoesAfterANewOne)
{
    SizedBar* first = MakeBar(101, CSize(100, 26));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    CDARADockBarRow* row = Top()->GetRow(0);
    ASSERT_NE(nullptr, row);
    first->SetParentDockBar(nullptr);
    SizedBar* second = MakeBar(102, CSize(100, 26));
    second->SetParent(Top());
    second->SetParentDockBar(Top());
    const CRect target(Screen(300, 0), CSize(100, 26));
    row->PlaceBar(second, DM_RECT, &target, FALSE);
    ASSERT_EQ(2, row->GetBars().GetCount());
    EXPECT_EQ(second, row->GetBars().GetHead());
    first->SetParentDockBar(Top());
}

TEST_F(FrameBarsTest, DockingByMouseAboveTheRowsMakesANewFirstRow)
{
    SizedBar* first = MakeBar(101, CSize(200, 26));
    SizedBar* second = MakeBar(102, CSize(100, 20));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    // The frame sits at y = 50 on the screen; a point above the dock bar.
    const CPoint cursor = Screen(20, -5);
    docktest::SetCursor(cursor.x, cursor.y);
    second->SetParentDockBar(Top());
    Top()->DockBar(second, DM_MOUSE, nullptr);
    frame->RecalcLayout();
    ASSERT_EQ(2, Top()->GetRowCount());
    EXPECT_EQ(second->GetDockBarRow(), Top()->GetRow(0));
    EXPECT_EQ(CRect(0, 0, 100, 20), InFrame(second));
    EXPECT_EQ(CRect(0, 20, 200, 46), InFrame(first));
}

TEST_F(FrameBarsTest, DockedByTheMouseABarJoinsTheRowUnderTheCursor)
{
    SizedBar* first = nullptr;
    SizedBar* second = nullptr;
    DockTwoRows(first, second);
    // The bar's window starts over the first row; the mouse holds it over
    // the second, which takes it where its window is along the side.
    SizedBar* third = MakeBar(103, CSize(100, 20));
    const CPoint cursor = Screen(320, 35);
    docktest::SetCursor(cursor.x, cursor.y);
    third->SetParentDockBar(Top());
    const CRect window(Screen(300, 10), CSize(100, 20));
    Top()->DockBar(third, DM_MOUSE, &window);
    frame->RecalcLayout();
    ASSERT_EQ(2, Top()->GetRowCount());
    EXPECT_EQ(Top()->GetRow(1), third->GetDockBarRow());
    EXPECT_EQ(CRect(300, 26, 400, 46), InFrame(third));
}

TEST_F(FrameBarsTest, RightClickOnADockBarOffersTheFrameMenuUnlessSomethingElseRuns)
{
    SizedBar* bar = MakeBar(101, CSize(200, 26));
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    g_menuAsks.clear();
    g_frameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC,
                                                               reinterpret_cast<LONG_PTR>(RecordMenuAsks)));
    const CPoint point = Screen(400, 10);
    auto rightClick = [&] {
        Top()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Top()->GetSafeHwnd()),
                           MAKELPARAM(point.x, point.y));
    };

    rightClick();
    ASSERT_EQ(1u, g_menuAsks.size());
    EXPECT_EQ(Top()->GetSafeHwnd(), g_menuAsks[0]);

    CDARAToolBar::s_bCustomizing = TRUE;
    rightClick();
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_EQ(1u, g_menuAsks.size()) << "while toolbars are customized";

    CDARAFrameImpl::SetActivePopupMenu(bar);
    rightClick();
    CDARAFrameImpl::SetActivePopupMenu(nullptr);
    EXPECT_EQ(1u, g_menuAsks.size()) << "while a menu is open";

    PressOn(bar);
    ASSERT_TRUE(Top()->IsAnyBarDragging());
    rightClick();
    Release(bar);
    EXPECT_EQ(1u, g_menuAsks.size()) << "while a bar is dragged";

    rightClick();
    EXPECT_EQ(2u, g_menuAsks.size());
    ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
}

TEST_F(FrameBarsTest, DockBarWhoseWindowGoesLeavesTheDockManager)
{
    SizedBar* bar = MakeBar(101, CSize(200, 26));
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    ASSERT_NE(nullptr, Top());
    ASSERT_TRUE(Top()->DestroyWindow());
    EXPECT_EQ(nullptr, Top());
    EXPECT_FALSE(::IsWindow(bar->m_hWnd));
    // The next layout of the frame works without it.
    frame->RecalcLayout();
    EXPECT_EQ(0, Manager()->GetInnerRect().top);
}

TEST_F(DockBarTest, InADialogRowsTellTheLibraryItsBarsLiveInADialog)
{
    BOOL& dialogApp = CDARAGlobalUtils::Instance().m_bDialogApp;
    const BOOL saved = dialogApp;
    // A row in a frame's dock bar lays the frame out and says nothing.
    dialogApp = FALSE;
    MakeRows({20});
    EXPECT_FALSE(dialogApp);

    // An empty popup dialog template: style, no controls, 200 x 100 units.
    std::vector<WORD> empty = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0, 0, 0, 200, 100, 0, 0, 0};
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(empty.data()), frame));
    auto* inDialog = new CDARADockBar;  // deletes itself with its window
    ASSERT_TRUE(inDialog->Create(CBRS_ALIGN_TOP | WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &dialog));
    EXPECT_FALSE(dialogApp);
    CDARADockBarRow* row = inDialog->AddRow(nullptr, 24);
    ASSERT_NE(nullptr, row);
    EXPECT_TRUE(dialogApp);
    CRect rect;
    inDialog->GetWindowRect(&rect);
    EXPECT_EQ(24, rect.Height()) << "the dock bar still grows by its row";
    dialog.DestroyWindow();
    dialogApp = saved;
}

// A dock bar takes any bar that is not a docking pane, whatever its class.
TEST_F(DockBarTest, ADockBarTakesEveryBarButADockingPane)
{
    // A slider is no docking pane, though not of the toolbars' class either.
    CDARASlider slider;
    EXPECT_TRUE(dock->CanAcceptBar(&slider));
    SizedBar* toolbarLike = MakeBar(0x7701, CSize(80, 22));
    EXPECT_TRUE(dock->CanAcceptBar(toolbarLike));
    CDARADockingControlBar* pane = MakePane(0x7702, CSize(100, 100));
    EXPECT_FALSE(dock->CanAcceptBar(pane));
    EXPECT_FALSE(dock->CanAcceptBar(nullptr));
}

// Asked to lay the frame out, a row's resize does so even when the dock
// bar's thickness stays: with no change of thickness, or for a hidden row.
TEST_F(FrameBarsTest, ARowResizeAskedToLayTheFrameOutDoesSoWhenTheDockBarKeepsItsThickness)
{
    SizedBar* bar = MakeBar(0x7711, CSize(100, 26));
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    CDARADockBar* top = Top();
    CDARADockBarRow* row = top->GetRow(0);
    ASSERT_NE(nullptr, row);
    const struct {
        const char* name;
        BOOL shown;
        int thickness;  // asked for
    } cases[] = {
        {"the same thickness", TRUE, 26},
        {"a hidden row made thicker", FALSE, 30},
    };
    for (const auto& c : cases) {
        row->SetShown(c.shown, FALSE);
        frame->RecalcLayout();
        const CRect placed = InFrame(top);
        // Moved away behind the frame's back.
        top->CWnd::MoveWindow(0, 120, placed.Width(), placed.Height());
        ASSERT_NE(placed, InFrame(top)) << c.name;
        EXPECT_EQ(0, top->ResizeRow(row, c.thickness, TRUE)) << c.name;
        EXPECT_EQ(placed, InFrame(top)) << c.name;
        EXPECT_EQ(c.thickness, row->GetRowThickness()) << c.name;
    }
}
