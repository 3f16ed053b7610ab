// The 2007 look's task panes and popup windows probed in memory DCs: group
// caption fills by kind, state and style type, the group border, tool box
// groups, the collapse glyph, the scroll button skin, the popup window's
// gradient and caption colour, and the smart docking marker style.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::ColorNear;
using uitest::DibCanvas;

namespace {

// The test style's caption colours (test_style.xml).
const COLORREF kDark = RGB(20, 40, 200), kLight = RGB(200, 220, 250);
// Any two dark colours, and any two light ones, differ by at least 50 in some channel. That is
// well beyond the tolerance of 20 used by the probes, so a caption filled from the wrong pair
// cannot pass.
const COLORREF kHotDark = RGB(200, 40, 20), kHotLight = RGB(250, 220, 200);
const COLORREF kSpecDark = RGB(20, 160, 20), kSpecLight = RGB(200, 250, 200);
const COLORREF kGroupBorder = RGB(100, 0, 100);

using TaskPane2007 = FullColourStyle;

// A caption 100 x 20 at (0, 0), drawn without a name.
template <class Look>
void DrawCaption(Look& look, DibCanvas& canvas, CDARATaskGroupItem& group, BOOL hot, BOOL canCollapse = FALSE)
{
    // The caption takes rows 0 to 19. Canvases of 22 rows leave row 20 for the border and row 21
    // to show that nothing is drawn further down.
    group.m_rect = CRect(0, 0, 100, 20);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawTasksGroupCaption(dc, &group, hot, FALSE, canCollapse); });
}

TEST_F(TaskPane2007, CaptionFillByKindStateAndStyleType)
{
    Look2007WithStyle look;
    // The expected colours come from the test style, so the rows below mean nothing unless it was
    // loaded.
    ASSERT_TRUE(look.m_bStyleLoaded);
    // The style type picks the direction of the gradient: 10 runs from top to bottom, 20 from both
    // ends towards the middle. Kind and hot state pick the colour pair.
    const struct {
        const char* name;
        int styleType;
        BOOL special, hot;
        COLORREF dark, light;
    } cases[] = {
        {"normal", 10, FALSE, FALSE, kDark, kLight},
        {"normal hot", 10, FALSE, TRUE, kHotDark, kHotLight},
        {"special", 10, TRUE, FALSE, kSpecDark, kSpecLight},
        // The style gives special groups no highlighted colours.
        {"special hot", 10, TRUE, TRUE, kSpecDark, kSpecLight},
        {"split normal", 20, FALSE, FALSE, kDark, kLight},
        {"split hot", 20, FALSE, TRUE, kHotDark, kHotLight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is overwritten after loading, so a single loaded style serves both gradient
        // directions.
        look.m_nStyleType = c.styleType;
        CDARATaskGroupItem group;
        group.m_bIsSpecial = c.special;
        DibCanvas canvas(100, 22, kBack);
        DrawCaption(look, canvas, group, c.hot);
        // The probes sit just inside the ends, where the colour has already moved a little. From
        // green 40 to 220 over 20 rows is about 9 a row, so row 1 is still within 20 of the dark
        // colour.
        if (c.styleType < 20) {
            // Dark at the top, light at the bottom.
            EXPECT_TRUE(ColorNear(c.dark, canvas.Pixel(50, 1), 20)) << std::hex << canvas.Pixel(50, 1);
            EXPECT_TRUE(ColorNear(c.light, canvas.Pixel(50, 19), 20)) << std::hex << canvas.Pixel(50, 19);
        } else {
            // Dark at both ends, light in the middle.
            EXPECT_TRUE(ColorNear(c.dark, canvas.Pixel(1, 10), 20)) << std::hex << canvas.Pixel(1, 10);
            EXPECT_TRUE(ColorNear(c.light, canvas.Pixel(50, 10), 20)) << std::hex << canvas.Pixel(50, 10);
            EXPECT_TRUE(ColorNear(c.dark, canvas.Pixel(98, 10), 20)) << std::hex << canvas.Pixel(98, 10);
        }
        // The border frames the caption one pixel below it.
        EXPECT_EQ(kGroupBorder, canvas.Pixel(0, 10));
        EXPECT_EQ(kGroupBorder, canvas.Pixel(99, 10));
        EXPECT_EQ(kGroupBorder, canvas.Pixel(50, 20));
        EXPECT_EQ(kBack, canvas.Pixel(50, 21));
    }
}

TEST_F(TaskPane2007, ToolBoxGroupInTheToolbarShadesWithItsExpandBox)
{
    Look2007WithStyle look;
    CDARAToolBoxEx toolBox;
    CDARATaskGroupItem group;
    // The group belongs to a tool box pane here, unlike the groups of the other tests, and this is
    // what leads to the toolbar shading. The pane is only pointed to, so it has to outlive the
    // drawing.
    group.m_pPane = &toolBox;
    group.m_strName = L"tools";
    look.m_clrToolBarGradientDark = RGB(100, 120, 140);
    DibCanvas canvas(100, 22, kBack);
    // Hot and collapsible are both set, yet the caption must show neither the highlighted colours
    // nor a collapse glyph.
    DrawCaption(look, canvas, group, TRUE, TRUE);
    const COLORREF light = CDARADCPainter::ScaleColor(look.m_clrToolBarGradientDark, 120);
    EXPECT_EQ(light, canvas.Pixel(50, 19));
    EXPECT_TRUE(ColorNear(light, canvas.Pixel(90, 2), 12)) << std::hex << canvas.Pixel(90, 2);
    EXPECT_EQ(kGroupBorder, canvas.Pixel(0, 10));
    // The expand box stands at x 7 to 16; no collapse glyph at the right end.
    int boxPixels = 0, rightEndPixels = 0;
    // Each pixel is compared with another one in the same row, so shading that runs down the
    // caption does not count as a difference. The box is measured against x 4, left of it. The
    // right end is measured against x 80, with a tolerance of 12 for shading that runs across.
    for (int y = 2; y < 18; ++y) {
        for (int x = 7; x < 16; ++x)
            boxPixels += canvas.Pixel(x, y) != canvas.Pixel(4, y);
        for (int x = 82; x < 98; ++x)
            rightEndPixels += !ColorNear(canvas.Pixel(x, y), canvas.Pixel(80, y), 12);
    }
    EXPECT_GT(boxPixels, 0);
    EXPECT_EQ(0, rightEndPixels);
}

TEST_F(TaskPane2007, CollapseGlyphOnlyForANamedGroupThatCanCollapse)
{
    Look2007WithStyle look;
    // Type 10 shades from top to bottom, so the right end has no dark band of its own.
    look.m_nStyleType = 10;
    // Dark pixels in the caption's right end (x 80 to 98): the glyph.
    auto glyphPixels = [&](LPCWSTR name, BOOL canCollapse) {
        CDARATaskGroupItem group;
        group.m_strName = name;
        DibCanvas canvas(100, 22, kBack);
        DrawCaption(look, canvas, group, FALSE, canCollapse);
        int dark = 0;
        for (int y = 1; y < 20; ++y)
            for (int x = 80; x < 99; ++x) {
                const COLORREF p = canvas.Pixel(x, y);
                // A pixel counts as glyph when its channels add up to less than 150. The darkest
                // caption colour adds up to 20 + 40 + 200 = 260 and the border to 200, so neither
                // is counted. The named group that cannot collapse must give 0, which also shows
                // that the caption text adds no dark pixels here.
                dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 150;
            }
        return dark;
    };
    EXPECT_GT(glyphPixels(L"Group", TRUE), 0);
    EXPECT_EQ(0, glyphPixels(L"", TRUE));
    EXPECT_EQ(0, glyphPixels(L"Group", FALSE));
}

TEST_F(TaskPane2007, ScrollButtonSkinStartsAPixelHigher)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlTaskScrollBtn.IsValid());
    // One pass draws the idle button and one the hot button, each on a fresh canvas, so nothing
    // from the first can pass for the second.
    for (BOOL hot : {FALSE, TRUE}) {
        DibCanvas canvas(40, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            CRect rect(0, 5, 40, 25);
            look.OnDrawTasksScrollButton(dc, rect, 3, 0, hot);
        });
        // The rectangle starts at row 5, but the skin already covers row 4, while row 3 stays
        // background. At the other end nothing is added: row 25 is just outside the rectangle and
        // stays untouched.
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(20, 4));
        EXPECT_EQ(Eight(hot ? 1 : 0), canvas.Pixel(3, 6));
        EXPECT_EQ(kBack, canvas.Pixel(20, 3));
        EXPECT_EQ(kBack, canvas.Pixel(20, 25));
    }
}

TEST_F(TaskPane2007, PopupWindowGradientAndCaptionText)
{
    Look2007WithStyle look;
    DibCanvas canvas(40, 40, kBack);
    COLORREF caption = 0;
    // The fill takes rows 0 to 29 and the caption rows 30 to 39, so the two can be probed
    // separately on one canvas. The caption call also returns its text colour, which is checked
    // below.
    DrawOn(canvas, [&](CDC* dc) {
        look.OnFillPopupWindowBackground(dc, CRect(0, 0, 40, 30));
        caption = look.OnDrawPopupWindowCaption(dc, CRect(0, 30, 40, 40), nullptr);
    });
    // Light at the top, dark at the bottom.
    EXPECT_TRUE(ColorNear(RGB(250, 250, 230), canvas.Pixel(20, 0), 10)) << std::hex << canvas.Pixel(20, 0);
    // The steepest channel falls from 230 to 60 over 30 rows, less than 6 a row, so both end rows
    // lie within the tolerance of 10.
    EXPECT_TRUE(ColorNear(RGB(150, 150, 60), canvas.Pixel(20, 29), 10)) << std::hex << canvas.Pixel(20, 29);
    EXPECT_EQ(RGB(11, 22, 33), caption);
    // The caption itself is the older look's.
    DibCanvas older(40, 10, kBack);
    CDARAVisualManager2003 look2003(TRUE);
    DrawOn(older, [&](CDC* dc) { look2003.OnDrawPopupWindowCaption(dc, CRect(0, 0, 40, 10), nullptr); });
    EXPECT_EQ(older.Pixel(20, 5), canvas.Pixel(20, 35));

    // Without a usable style: the older look's fill and caption colour, both
    // looks with their colours made for the low-colour screen.
    DARAGlobals().m_nBitsPerPixel = 8;
    look.RefreshColors();
    look2003.RefreshColors();
    DibCanvas plain(40, 10, kBack), plainOlder(40, 10, kBack);
    COLORREF plainCaption = 0;
    DrawOn(plain, [&](CDC* dc) {
        look.OnFillPopupWindowBackground(dc, CRect(0, 0, 40, 10));
        // This caption is only one row high, so it leaves row 5, where the fill is probed,
        // uncovered.
        plainCaption = look.OnDrawPopupWindowCaption(dc, CRect(0, 0, 40, 1), nullptr);
    });
    DrawOn(plainOlder, [&](CDC* dc) { look2003.OnFillPopupWindowBackground(dc, CRect(0, 0, 40, 10)); });
    EXPECT_EQ(plainOlder.Pixel(20, 5), plain.Pixel(20, 5));
    EXPECT_EQ(DARAGlobals().m_clrCaptionText, plainCaption);
}

TEST_F(TaskPane2007, SmartDockingThemeFromTheDisplayAndSystem)
{
    Look2007WithStyle look;
    CDARAGlobals& g = DARAGlobals();
    // These two globals are put back after the loop. The loop uses EXPECT, so a failing row does
    // not return before that.
    const BOOL wasVista = g.m_bIsVistaOrLater;
    const auto wasLayered = g.m_pfnSetLayeredWindowAttributes;
    // The first row is the one that gets theme 2, and each later row changes one condition of it.
    // A missing style keeps 2; low colour, either high contrast mode, missing layered windows or
    // an older system each give 1 on their own.
    const struct {
        const char* name;
        int bits;
        BOOL blackContrast, whiteContrast, layered, vista, styleLoaded;
        int theme;
    } cases[] = {
        {"newer system", 32, FALSE, FALSE, TRUE, TRUE, TRUE, 2},
        {"no style loaded", 32, FALSE, FALSE, TRUE, TRUE, FALSE, 2},
        {"256 colours", 8, FALSE, FALSE, TRUE, TRUE, TRUE, 1},
        {"black high contrast", 32, TRUE, FALSE, TRUE, TRUE, TRUE, 1},
        {"white high contrast", 32, FALSE, TRUE, TRUE, TRUE, TRUE, 1},
        {"no layered windows", 32, FALSE, FALSE, FALSE, TRUE, TRUE, 1},
        {"older system", 32, FALSE, FALSE, TRUE, FALSE, TRUE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row sets all six conditions, so no row depends on the one before it.
        g.m_nBitsPerPixel = c.bits;
        g.m_bIsBlackHighContrast = c.blackContrast;
        g.m_bIsWhiteHighContrast = c.whiteContrast;
        // Whether layered windows are available is read from this function pointer, so null makes
        // them missing.
        g.m_pfnSetLayeredWindowAttributes = c.layered ? ::SetLayeredWindowAttributes : nullptr;
        g.m_bIsVistaOrLater = c.vista;
        look.m_bStyleLoaded = c.styleLoaded;
        EXPECT_EQ(c.theme, look.GetSmartDockingTheme());
    }
    g.m_bIsVistaOrLater = wasVista;
    g.m_pfnSetLayeredWindowAttributes = wasLayered;
    CDARAVisualManager base(TRUE);
    // The base look answers 1, the same theme the rows above fall back to.
    EXPECT_EQ(1, base.GetSmartDockingTheme());
}

}  // namespace
