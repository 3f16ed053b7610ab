// The frame of the programs drawn in each bar theme: the pictures are kept
// for review, and a few pixels that each theme fixes are probed.
#include "../common/FakeSystem.h"

#include "BarsTestApp.h"
#include "DemoFrame.h"
#include "classlib/ThemeSeam.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CRect InFrame(CWnd* frame, CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    return rect;
}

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
