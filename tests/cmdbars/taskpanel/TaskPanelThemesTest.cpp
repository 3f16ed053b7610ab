// Task panel themes with injected system colours and colour schemes,
// probed by pixel.
#include "../common/FakeSystem.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/taskpanel/TaskPanel.h"

#include "HostFrame.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using uitest::DibCanvas;

// A system source installed and the colour table refreshed from it.
struct Scheme {
    // The member initialiser installs the palette before the body runs, so this Refresh already
    // reads the injected colours.
    explicit Scheme(const SystemPalette& palette = kClassicPalette) : system(palette) { CTKPColorTable::Get().Refresh(); }
    ~Scheme() { CTKPColorTable::Get().Refresh(); }
    FakeSystem system;
};

using taskpaneltest::Frame;

using taskpaneltest::ThemedPanel;

TEST(TaskPanelThemes, EveryCodeHasItsClass)
{
    struct Case {
        int code;
        // A reference, because type_info cannot be copied; the objects typeid yields last until
        // the program ends.
        const std::type_info& type;
    } cases[] = {
        {6, typeid(CTKPTaskPanelFramedXPTheme)},          {7, typeid(CTKPTaskPanelToolboxTheme)},
        {8, typeid(CTKPTaskPanelToolboxOfficeTheme)},     {9, typeid(CTKPTaskPanelShortcutBarTheme)},
        {10, typeid(CTKPTaskPanelShortcutBarOfficeTheme)}, {11, typeid(CTKPTaskPanelShortcutBarGradientTheme)},
        {12, typeid(CTKPTaskPanelNavigationTheme)},        {13, typeid(CTKPTaskPanelExplorerTheme)},
    };
    for (const Case& c : cases) {
        ThemedPanel themed(c.code);
        // Dereferencing makes typeid report the dynamic type, and the match is exact: a class
        // derived from the expected one fails too.
        EXPECT_EQ(typeid(*themed.panel.GetPaintManager()), c.type) << c.code;
        // The canvas starts in a marker colour, so any pixel the theme leaves unpainted can be
        // counted below.
        DibCanvas canvas(240, 260, RGB(1, 2, 3));
        themed.Draw(canvas);
        canvas.SavePng(L"taskpanel-theme-" + std::to_wstring(c.code));
        EXPECT_EQ(canvas.CountColor(CRect(0, 0, 240, 260), RGB(1, 2, 3)), 0) << c.code;
    }
}

TEST(TaskPanelThemes, ToolboxHotColourStaysInRangeForColouredFaces)
{
    SystemPalette palette = kClassicPalette;
    // Red is far below green and blue, so adding half of red's distance to the highlight, 122,
    // pushes both past 255. Cut to a byte instead of limited, 372 would become 116.
    palette.colors[COLOR_BTNFACE] = RGB(10, 250, 250);
    palette.colors[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    Scheme scheme(palette);
    ThemedPanel themed(7);
    // red (10 + 255) / 2; green and blue (255 + 2 x 250 - 10) / 2 = 372, limited to 255.
    EXPECT_EQ(static_cast<COLORREF>(themed.panel.GetPaintManager()->m_clrHighlightHot), RGB(132, 255, 255));
    // The classic face (212, 208, 200) under a white highlight.
    Scheme classic;
    ThemedPanel plain(7);
    // Red is (212 + 255) / 2 = 233, a step of 21; green and blue take the same step, 208 to 229
    // and 200 to 221, and nothing reaches the limit.
    EXPECT_EQ(static_cast<COLORREF>(plain.panel.GetPaintManager()->m_clrHighlightHot), RGB(233, 229, 221));
}

TEST(TaskPanelThemes, ToolboxOfficeBoxShowsPlusWhenCollapsed)
{
    Scheme scheme;
    ThemedPanel themed(8);
    for (BOOL expanded : {TRUE, FALSE}) {
        themed.group->SetExpanded(expanded);
        DibCanvas canvas(240, 260);
        themed.Draw(canvas);
        const CRect r = themed.group->GetCaptionRect();
        const int m = (r.top + r.bottom) / 2;
        // The probes are measured from the caption's middle line: with top 10 and bottom 33, m is
        // 21, the box starts at y 15, and the two pixels lie at y 19 and 17.
        const CPoint box(r.left + 6, m - 6);
        EXPECT_EQ(canvas.Pixel(box.x + 3, box.y + 4), RGB(0, 0, 0));  // the minus sign
        // Comparing two truth values checks both directions: black when collapsed, any other
        // colour when expanded.
        EXPECT_EQ(canvas.Pixel(box.x + 4, box.y + 2) == RGB(0, 0, 0), !expanded);  // the plus sign's stroke
    }
}

TEST(TaskPanelThemes, ExplorerBlueCaptionIsWhiteOverItsLeftHalf)
{
    Scheme scheme(kLunaPalette);
    scheme.system.SetTheme(L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor");
    // Scheme's constructor refreshed before SetTheme was called, so the table must be read again
    // to pick up the theme.
    CTKPColorTable::Get().Refresh();
    // The pixel checks below hold only for this system theme, so a mismatch ends the test here.
    ASSERT_EQ(CTKPColorTable::Get().GetSystemTheme(), 1);
    ThemedPanel themed(2);
    themed.group->SetExpandable(FALSE);  // no button over the caption's right end
    themed.panel.Reposition(FALSE);
    DibCanvas canvas(240, 260);
    themed.Draw(canvas);
    const CRect r = themed.group->GetCaptionRect();
    EXPECT_EQ(canvas.Pixel(r.left + r.Width() / 4, r.top + 3), RGB(255, 255, 255));
    // A COLORREF literal is ordered blue, green, red, so this is RGB(198, 211, 247); the tolerance
    // of 12 allows for the gradient not having quite reached its end colour.
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(r.right - 3, r.top + 3), 0xF7D3C6, 12));
}

TEST(TaskPanelThemes, TaskPaneGroupsReachTheRightEdge)
{
    Scheme scheme;
    ThemedPanel themed(1);
    CRect client;
    themed.panel.GetClientRect(client);
    // Equal right edges mean the group has no margin on that side.
    EXPECT_EQ(themed.group->GetTargetRect().right, client.right);
    EXPECT_TRUE(themed.panel.GetPaintManager()->m_bOpenRightEdge);
}

}  // namespace
