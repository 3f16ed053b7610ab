// The 2003 look paints an Outlook bar pane in the toolbar gradient, not in
// the XP look's flat bar background; probed in a memory DC.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

using uitest::ColorNear;
using uitest::DescribeColor;

constexpr COLORREF kBack = RGB(10, 200, 10);

struct RestoreColors {
    ~RestoreColors() { DARAGlobals().UpdateSysColors(); }
};

// A full-colour 2003 look whose upright toolbar gradient runs light to dark.
struct Look : CDARAVisualManager2003 {
    Look() : CDARAVisualManager2003(TRUE)
    {
        CDARAGlobals& g = DARAGlobals();
        g.m_nBitsPerPixel = 32;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
        m_clrToolBarGradientVertLight = RGB(250, 240, 230);
        m_clrToolBarGradientVertDark = RGB(20, 30, 40);
    }
};

struct Canvas {
    uitest::DibCanvas canvas;
    CDC dc;
    Canvas(int cx, int cy) : canvas(cx, cy, kBack) { dc.Attach(canvas.Dc()); }
    ~Canvas() { dc.Detach(); }
    COLORREF operator()(int x, int y) const { return canvas.Pixel(x, y); }
};

}  // namespace

TEST(Look2003OutlookPane, PaneTakesTheToolbarGradient)
{
    RestoreColors restore;
    Look look;
    // A pane answers only its left or right alignment, so it always takes
    // the gradient of a toolbar standing upright: left to right, the left
    // quarter flat.
    for (DWORD align : {DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_RIGHT), DWORD(CBRS_ALIGN_TOP)}) {
        SCOPED_TRACE(align);
        CDARAOutlookBarPane pane;
        ASSERT_FALSE(pane.HasBackgroundPicture());
        pane.m_dwBarStyle = align;
        Canvas canvas(80, 40);
        look.OnFillBarBackground(&canvas.dc, &pane, CRect(0, 0, 80, 40), CRect());
        for (int x : {0, 18})
            EXPECT_TRUE(ColorNear(look.m_clrToolBarGradientVertLight, canvas(x, 20), 6)) << x << " "
                                                                                         << DescribeColor(canvas(x, 20));
        EXPECT_TRUE(ColorNear(look.m_clrToolBarGradientVertDark, canvas(79, 20), 12)) << DescribeColor(canvas(79, 20));
        // Each column is one colour from top to bottom.
        EXPECT_EQ(canvas(50, 0), canvas(50, 39));
        EXPECT_NE(look.m_clrBarBkgnd, canvas(50, 20));
    }
}

TEST(Look2003OutlookPane, ClassicColoursKeepTheXPBackground)
{
    RestoreColors restore;
    Look look;
    DARAGlobals().m_nBitsPerPixel = 8;
    CDARAOutlookBarPane pane;
    pane.m_dwBarStyle = CBRS_ALIGN_LEFT;
    Canvas canvas(40, 40);
    look.OnFillBarBackground(&canvas.dc, &pane, CRect(0, 0, 40, 40), CRect());
    EXPECT_EQ(look.m_clrBarBkgnd, canvas(2, 20));
    EXPECT_EQ(look.m_clrBarBkgnd, canvas(38, 20));
}
