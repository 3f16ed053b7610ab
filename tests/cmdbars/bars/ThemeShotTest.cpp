// The frame of the programs drawn in each bar theme: the pictures are kept
// for review, and a few pixels that each theme fixes are probed.
#include "BarTestKit.h"
#include "../common/FakeSystem.h"

#include "BarsTestApp.h"
#include "DemoFrame.h"
#include "classlib/ThemeSeam.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/bars/ThemeNative.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ThemeShots, ProgramFrameInEachTheme)
{
    BarsApp();
    FakeSystem system;
    GwFixedTheme classic(false, L"", L"", L"", false);  // the native theme without a style
    GwThemeSeam* previousSeam = GwSetThemeSeam(&classic);
    BOOL previousGradient = CTKPDrawUtil::EnableSystemGradient(FALSE);
    CTKPColorTable::Get().Refresh();
    for (int theme = 0; theme <= 4; ++theme) {
        CTKPBarPaintManager::SetTheme(theme);
        CTKPBarPaintManager* manager = CTKPBarPaintManager::GetCurrent();
        CDemoFrame frame;
        ASSERT_NE(frame.menuBar, nullptr);
        ASSERT_NE(frame.toolBar, nullptr);
        CRect client;
        frame.GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        RenderWindowTree(frame.GetSafeHwnd(), canvas);
        EXPECT_TRUE(canvas.SavePng(L"tkbars-frame-theme-" + std::to_wstring(theme)));

        CRect tool = InFrame(&frame, frame.toolBar), status = InFrame(&frame, &frame.statusBar);
        auto at = [&](CRect r, int dx, int dy) { return canvas.Pixel(r.left + dx, r.top + dy); };
        COLORREF face = manager->GetColor(COLOR_BTNFACE);
        switch (theme) {
        case 0:
        case 3:  // without a visual style the native theme draws as the default one
            EXPECT_EQ(at(tool, 0, 0), manager->GetColor(20)) << theme;
            EXPECT_EQ(at(tool, tool.Width() - 1, tool.Height() - 1), manager->GetColor(16)) << theme;
            EXPECT_EQ(at(tool, tool.Width() - 4, tool.Height() / 2), face) << theme;
            // The gripper's raised line at x = 3.
            EXPECT_EQ(at(tool, 3, tool.Height() / 2), manager->GetColor(20)) << theme;
            break;
        case 1:
            EXPECT_EQ(at(tool, 0, 0), face);
            EXPECT_EQ(at(tool, 1, 1), face);  // cut corner
            EXPECT_EQ(at(tool, tool.Width() - 4, tool.Height() / 2), manager->GetColor(30));
            EXPECT_EQ(at(tool, 3, 5), manager->GetColor(38));  // gripper stroke
            break;
        default: {
            auto* gradient = static_cast<CTKPBarThemeGradient*>(manager);
            EXPECT_EQ(at(tool, 10, tool.Height() - 1), gradient->m_clrToolBarEdge.GetEffective()) << theme;
            EXPECT_TRUE(uitest::ColorNear(at(tool, 10, 1), gradient->m_grcToolBar.m_clrFirst.GetEffective(), 8))
                << theme << " " << uitest::DescribeColor(at(tool, 10, 1));
            break;
        }
        }
        // The status bar: theme fill, and the message pane's text leaves the
        // right end of the pane untouched.
        EXPECT_EQ(at(status, status.Width() / 3, status.Height() - 1), face) << theme;
    }
    CTKPDrawUtil::EnableSystemGradient(previousGradient);
    GwSetThemeSeam(previousSeam);
    CTKPBarPaintManager::SetTheme(0);
}

}  // namespace

namespace {

TEST(ThemeShots, NativeThemeWithWinesVisualStyle)
{
    BarsApp();
    CTKPBarPaintManager::SetTheme(3);
    auto* native = static_cast<CTKPBarThemeNative*>(CTKPBarPaintManager::GetCurrent());
    if (!CTKPBarThemeNative::IsOpen(native->m_themeRebar) || !CTKPBarThemeNative::IsOpen(native->m_themeStatus))
        GTEST_SKIP() << "no visual style in this prefix";
    CDemoFrame frame;
    CRect client;
    frame.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    RenderWindowTree(frame.GetSafeHwnd(), canvas);
    EXPECT_TRUE(canvas.SavePng(L"tkbars-frame-theme-3-styled"));

    // The top dock bar shows the rebar background wherever no bar lies; the
    // status bar its style's background.
    CRect top = InFrame(&frame, frame.m_pCommandBars->dockBars[0]);
    CRect tool = InFrame(&frame, frame.toolBar);
    uitest::DibCanvas rebar(client.Width(), client.Height(), RGB(1, 2, 3));
    native->m_themeRebar.DrawThemeBackground(rebar.Dc(), 0, 0, top, nullptr);
    CPoint probe(top.right - 5, tool.CenterPoint().y);
    EXPECT_EQ(canvas.Pixel(probe.x, probe.y), rebar.Pixel(probe.x, probe.y));
    CRect status = InFrame(&frame, &frame.statusBar);
    uitest::DibCanvas statusCanvas(client.Width(), client.Height(), RGB(1, 2, 3));
    CRect statusClient(0, 0, status.Width(), status.Height());
    native->m_themeStatus.DrawThemeBackground(statusCanvas.Dc(), 0, 0, statusClient, nullptr);
    EXPECT_EQ(canvas.Pixel(status.left + status.Width() / 3, status.bottom - 1),
              statusCanvas.Pixel(status.Width() / 3, status.Height() - 1));
    CTKPBarPaintManager::SetTheme(0);
}

}  // namespace
