// The status bar's own frame as a person sees it on the screen (Xvfb): the
// control-bar borders drawn around its client area.
#include "TestWindows.h"
#include "UiHarness.h"
#include "BarTestKit.h"
#include "cmdbars/bars/StatusBar.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusBarFrame, ItsBordersAreDrawnInItsFrame)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "needs a display";
    CTestFrame frame(WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 240));
    CTKPStatusBar bar;
    // Top and left borders (an alignment other than "bottom with top
    // border", which the new shell draws itself, keeps them).
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_BORDER_LEFT,
                           AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    ::SetCursorPos(0, 0);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    frame.RecalcLayout();
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    uitest::PumpPending();

    CRect window;
    bar.GetWindowRect(&window);
    ASSERT_GT(window.Width(), 20);
    uitest::DibCanvas canvas(window.Width(), window.Height(), RGB(1, 2, 3));
    ASSERT_TRUE(uitest::CaptureWindow(bar.GetSafeHwnd(), canvas));
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Probe {
        const char* where;
        CPoint at;
        COLORREF color;
    };
    const Probe probes[] = {
        {"top edge", CPoint(window.Width() / 2, 0), shadow},
        {"inside the top edge", CPoint(window.Width() / 2, 1), light},
        {"left edge", CPoint(0, window.Height() / 2), shadow},
        {"inside the left edge", CPoint(1, window.Height() / 2), light},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(p.at.x, p.at.y), p.color))
            << p.where << ": " << uitest::DescribeColor(canvas.Pixel(p.at.x, p.at.y));
}

}  // namespace
