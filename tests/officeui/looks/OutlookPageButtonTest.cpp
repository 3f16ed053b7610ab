// Outlook page buttons in their states: the 2003 look's hot and pushed
// gradients and the 2007 look's gradient and text colours when its style
// has no page button skin; the 2007 look's status bar panes and size grip
// and the message bar's system button text.
#include "officeui/docking/DARACaptionBar.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::ColorNear;
using uitest::DibCanvas;

namespace {

struct PageButton {
    DibCanvas canvas{20, 40, kBack};
    COLORREF text = 0;
    PageButton(CDARAVisualManager& look, BOOL hot, BOOL pushed)
    {
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnFillOutlookPageButton(nullptr, &dc, CRect(0, 0, 20, 40), FALSE, hot, pushed, &text);
        dc.Detach();
    }
    // The gradient runs from one colour at the top to the other at the bottom.
    bool Runs(COLORREF top, COLORREF bottom) const
    {
        return ColorNear(top, canvas.Pixel(3, 0), 8) && ColorNear(bottom, canvas.Pixel(3, 39), 8);
    }
};

using OutlookPageButtons = FullColourStyle;

TEST_F(OutlookPageButtons, The2003LookFillsHotAndPushedButtons)
{
    CDARAVisualManager2003 look(TRUE);
    // The labels are in the button text colour, whatever the state.
    CDARAGlobals& g = DARAGlobals();
    const COLORREF buttonText = g.m_clrButtonText;
    g.m_clrButtonText = RGB(12, 34, 57);
    struct Case {
        const char* name;
        BOOL hot, pushed;
        COLORREF top, bottom;
    } cases[] = {
        {"normal", FALSE, FALSE, look.m_clrBarGradientLight, look.m_clrBarGradientDark},
        {"hot", TRUE, FALSE, look.m_clrHighlightGradientLight, look.m_clrHighlightGradientDark},
        {"pushed", FALSE, TRUE, look.m_clrHighlightDnGradientDark, look.m_clrHighlightDnGradientLight},
        {"pushed and hot", TRUE, TRUE, look.m_clrHighlightDnGradientLight, look.m_clrHighlightDnGradientDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageButton page(look, c.hot, c.pushed);
        EXPECT_TRUE(page.Runs(c.top, c.bottom))
            << uitest::DescribeColor(page.canvas.Pixel(3, 0)) << " " << uitest::DescribeColor(page.canvas.Pixel(3, 39));
        EXPECT_EQ(RGB(12, 34, 57), page.text);
    }
    g.m_clrButtonText = buttonText;
}

TEST_F(OutlookPageButtons, The2007LookGivesTheStyleTextColours)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    ASSERT_FALSE(look.m_ctrlOutlookWndPageBtn.IsValid());
    struct Case {
        const char* name;
        BOOL hot, pushed;
        COLORREF first, second, text;
    } cases[] = {
        {"normal", FALSE, FALSE, look.m_clrBarGradientDark, look.m_clrBarGradientLight,
         look.m_clrOutlookPageTextNormal},
        {"hot", TRUE, FALSE, look.m_clrHighlightGradientDark, look.m_clrHighlightGradientLight, RGB(44, 55, 66)},
        {"pushed", FALSE, TRUE, look.m_clrHighlightCheckedGradientLight, look.m_clrHighlightCheckedGradientDark,
         look.m_clrOutlookPageTextPressed},
        {"pushed and hot", TRUE, TRUE, look.m_clrHighlightDnGradientDark, look.m_clrHighlightDnGradientLight,
         look.m_clrOutlookPageTextPressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageButton page(look, c.hot, c.pushed);
        EXPECT_TRUE(page.Runs(c.first, c.second) || page.Runs(c.second, c.first))
            << uitest::DescribeColor(page.canvas.Pixel(3, 0)) << " " << uitest::DescribeColor(page.canvas.Pixel(3, 39));
        EXPECT_EQ(c.text, page.text);
    }
}

TEST_F(OutlookPageButtons, The2007StatusBarPanesAndSizeGrip)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    const COLORREF skin = RGB(250, 240, 10), skinEdge = RGB(90, 0, 90);
    CDARAStatusBarPaneInfo pane;
    EXPECT_EQ(RGB(12, 34, 56), look.GetStatusBarPaneTextColor(nullptr, &pane));
    pane.clrText = RGB(1, 2, 3);
    EXPECT_EQ(RGB(1, 2, 3), look.GetStatusBarPaneTextColor(nullptr, &pane));
    pane.nStyle = SBPS_DISABLED;
    EXPECT_EQ(look.m_clrStatusBarTextDisabled, look.GetStatusBarPaneTextColor(nullptr, &pane));

    // The grip sits in the bottom-right corner at its own size.
    DibCanvas grip(20, 20, kBack);
    {
        CDC dc;
        dc.Attach(grip.Dc());
        look.OnDrawStatusBarSizeBox(&dc, nullptr, CRect(0, 0, 20, 20));
        dc.Detach();
    }
    EXPECT_EQ(skin, grip.Pixel(16, 16));
    EXPECT_EQ(skinEdge, grip.Pixel(19, 19));
    EXPECT_EQ(kBack, grip.Pixel(10, 10));

    // A pane's border: its image at the right edge (moved a pixel right),
    // stretched over the height; none for the stretching pane of a bar
    // that draws its extended area.
    CDARAStatusBar bar;
    for (BOOL extended : {FALSE, TRUE}) {
        SCOPED_TRACE(extended ? "extended area" : "plain");
        bar.m_bDrawExtendedArea = extended;
        DibCanvas canvas(40, 20, kBack);
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawStatusBarPaneBorder(&dc, &bar, CRect(0, 0, 30, 20), 0, SBPS_STRETCH);
        dc.Detach();
        EXPECT_EQ(extended ? kBack : skin, canvas.Pixel(28, 10));
        EXPECT_EQ(kBack, canvas.Pixel(10, 10));
    }
}

TEST_F(OutlookPageButtons, The2007MessageBarSystemButtonText)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    look.m_clrMenuBarBtnText = RGB(7, 8, 9);
    look.m_clrToolBarBtnText = RGB(1, 2, 3);
    CDARACaptionBar bar;
    DibCanvas canvas(30, 20, kBack);
    CDC dc;
    dc.Attach(canvas.Dc());
    const CRect rect(0, 0, 30, 20);
    auto older = [&](BOOL hot, BOOL system) {
        return look.CDARAVisualManager2003::OnFillCaptionBarButton(&dc, &bar, rect, FALSE, hot, FALSE, FALSE, system);
    };
    auto answer = [&](BOOL hot, BOOL system) {
        return look.OnFillCaptionBarButton(&dc, &bar, rect, FALSE, hot, FALSE, FALSE, system);
    };
    EXPECT_EQ(older(FALSE, TRUE), answer(FALSE, TRUE));
    bar.m_bIsMessageBarMode = TRUE;
    EXPECT_EQ(RGB(7, 8, 9), answer(FALSE, TRUE));
    // Hot, or not the system button: the older looks' answer.
    EXPECT_EQ(older(FALSE, FALSE), answer(FALSE, FALSE));
    EXPECT_EQ(older(TRUE, TRUE), answer(TRUE, TRUE));
    EXPECT_NE(RGB(7, 8, 9), older(FALSE, TRUE));
    dc.Detach();
}

}  // namespace
