// Splitter windows: static grids laid out from their column and row sizes,
// bars found by hit testing and dragged, and dynamic splitting.
#include "UiTestApp.h"

#include "classlib/Splitter.h"

#include <gtest/gtest.h>

namespace {

// CView leaves OnDraw pure virtual, so the empty override is what makes this view creatable. The
// dynamic creation macros let the splitter build panes from RUNTIME_CLASS alone.
class CPaneView : public CView {
    DECLARE_DYNCREATE(CPaneView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

CRect PaneRect(CSplitterWnd& splitter, int row, int col)
{
    CRect r;
    CWnd* pane = splitter.GetPane(row, col);
    if (!pane)
        return r;
    // GetWindowRect gives screen coordinates. Converting them to the splitter's client area makes
    // the expected numbers independent of where the host window stands.
    pane->GetWindowRect(&r);
    splitter.ScreenToClient(&r);
    return r;
}

}  // namespace

TEST(Splitter, StaticColumnsTakeTheirSizesAndMoveWithTheBar)
{
    CUiTestApp::EnsureStarted();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&host, 1, 2));
    EXPECT_EQ(AFX_IDW_PANE_FIRST, splitter.GetDlgCtrlID());
    CCreateContext context;
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(120, 0), &context));
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(0, 0), &context));
    EXPECT_FALSE(splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(0, 0), &context)) << "taken";
    EXPECT_EQ(AFX_IDW_PANE_FIRST + 1, splitter.GetPane(0, 1)->GetDlgCtrlID());
    splitter.MoveWindow(0, 0, 400, 200);
    splitter.RecalcLayout();

    const int border = splitter.m_cxBorder, gap = splitter.m_cxSplitterGap;
    EXPECT_EQ(CRect(border, border, border + 120, 200 - border), PaneRect(splitter, 0, 0));
    // The second column was created with width 0, yet it is expected to take all that is left up
    // to the right border, because it is the last one.
    EXPECT_EQ(CRect(border + 120 + gap, border, 400 - border, 200 - border), PaneRect(splitter, 0, 1));
    int current = 0, minimum = 0;
    splitter.GetColumnInfo(0, current, minimum);
    EXPECT_EQ(120, current);

    // The bar between the columns, and nothing on a pane.
    CPoint onBar(border + 120 + gap / 2, 100);
    EXPECT_EQ(CSplitterWnd::hSplitterBar1, splitter.HitTest(onBar));
    EXPECT_EQ(CSplitterWnd::noHit, splitter.HitTest(CPoint(50, 50)));

    // Dragging the bar to x = 200 makes the first column that wide.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onBar.x, onBar.y));
    EXPECT_TRUE(splitter.m_bTracking);
    // The bar was grabbed gap / 2 inside its left edge. Releasing at 200 + gap / 2 therefore puts
    // that edge at 200, which is the first pane's right side.
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200 + gap / 2, 100));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200 + gap / 2, 100));
    EXPECT_FALSE(splitter.m_bTracking);
    EXPECT_EQ(200, PaneRect(splitter, 0, 0).right);
    EXPECT_EQ(200 + gap, PaneRect(splitter, 0, 1).left);

    // A drag past the other pane's room stops at the limit; Escape cancels.
    splitter.StartTracking(CSplitterWnd::hSplitterBar1);
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(390, 100));
    // No button is released in this drag, so Escape is what ends it, and the first pane keeps its
    // right edge at 200.
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(200, PaneRect(splitter, 0, 0).right);

    // A column asked to be smaller than its minimum is not shown.
    splitter.SetColumnInfo(0, 5, 30);
    splitter.RecalcLayout();
    EXPECT_FALSE(splitter.GetPane(0, 0)->IsWindowVisible());
    // With no width for column 0 the sum border + 0 + gap remains.
    EXPECT_EQ(border + gap, PaneRect(splitter, 0, 1).left) << "the bar stays, the column has no width";
    // Destroying the host takes the splitter and pane windows with it while their local C++
    // objects still exist.
    host.DestroyWindow();
}

TEST(Splitter, DynamicSplitterMakesAndJoinsPanes)
{
    CUiTestApp::EnsureStarted();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    CSplitterWnd splitter;
    CCreateContext context;
    // In dynamic mode the splitter creates panes itself, so the context has to name the view class
    // before Create and the later splits.
    context.m_pNewViewClass = RUNTIME_CLASS(CPaneView);
    // The 2, 2 are upper limits, not the initial grid: the splitter starts with one row.
    ASSERT_TRUE(splitter.Create(&host, 2, 2, CSize(20, 20), &context));
    splitter.MoveWindow(0, 0, 300, 300);
    EXPECT_EQ(1, splitter.GetRowCount());
    ASSERT_TRUE(splitter.SplitColumn(100));
    EXPECT_EQ(2, splitter.GetColumnCount());
    ASSERT_NE(nullptr, splitter.GetPane(0, 1));
    EXPECT_FALSE(splitter.SplitColumn(50)) << "at most two columns";
    ASSERT_TRUE(splitter.SplitRow(150));
    // Splitting the rows has to fill both columns, so the pane at (1, 1) exists without a
    // CreateView call.
    EXPECT_NE(nullptr, splitter.GetPane(1, 1));
    splitter.DeleteColumn(0);
    EXPECT_EQ(1, splitter.GetColumnCount());
    EXPECT_NE(nullptr, splitter.GetPane(1, 0)) << "the right column moved left";
    EXPECT_EQ(nullptr, splitter.GetPane(1, 1));
    host.DestroyWindow();
}
