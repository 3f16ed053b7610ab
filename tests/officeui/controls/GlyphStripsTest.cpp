// The standard glyph strips: the colour variants made from the base strip,
// a variant reloaded in a colour (an unknown variant number reaching the
// last one), and the reset after a system colour change.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

namespace {

// Pixels of exactly this colour in glyph 5 (the close cross) of a variant.
int GlyphPixels(int variant, COLORREF color)
{
    uitest::DibCanvas canvas(20, 20, RGB(1, 2, 3));
    EXPECT_TRUE(CDARAMenuGlyphs::DrawGlyphAt(CDC::FromHandle(canvas.Dc()), 5, CPoint(2, 2), variant, CSize(0, 0)));
    return canvas.CountColor(CRect(0, 0, 20, 20), color);
}

}  // namespace

TEST(GlyphStrips, VariantsCarryTheirColours)
{
    ASSERT_TRUE(CDARAMenuGlyphs::EnsureLoaded());
    struct Case {
        int variant;
        COLORREF color;
    } cases[] = {{0, RGB(0, 0, 0)},         {1, RGB(128, 128, 128)}, {2, RGB(192, 192, 192)},
                 {3, RGB(255, 255, 255)},   {4, RGB(72, 72, 72)},    {5, RGB(0, 0, 0)}};
    for (const Case& c : cases)
        EXPECT_GT(GlyphPixels(c.variant, c.color), 4) << c.variant;
    // The grey variant holds no black left.
    EXPECT_EQ(0, GlyphPixels(1, RGB(0, 0, 0)));
}

TEST(GlyphStrips, ReloadInAColourAndResetAfterColourChange)
{
    ASSERT_TRUE(CDARAMenuGlyphs::EnsureLoaded());
    const int black = GlyphPixels(5, RGB(0, 0, 0));
    ASSERT_GT(black, 4);
    CDARAMenuGlyphs::Load(7, RGB(255, 0, 0));
    EXPECT_EQ(black, GlyphPixels(5, RGB(255, 0, 0)));
    EXPECT_EQ(0, GlyphPixels(5, RGB(0, 0, 0)));
    // -1 reloads the variant as drawn.
    CDARAMenuGlyphs::Load(5, (COLORREF)-1);
    EXPECT_EQ(black, GlyphPixels(5, RGB(0, 0, 0)));

    CDARAMenuGlyphs::Load(5, RGB(255, 0, 0));
    DARAGlobals().UpdateSysColors();
    for (int variant = 0; variant < 6; ++variant)
        EXPECT_EQ(0, CDARAMenuGlyphs::Strip(variant).GetCount()) << variant;
    // The next glyph drawn rebuilds them, black again.
    EXPECT_EQ(black, GlyphPixels(5, RGB(0, 0, 0)));
}

TEST(GlyphStrips, FirstDrawingAfterAChangeOfLook)
{
    const LookRestorer restoreLook;
    // With no look made yet, the first glyph drawn makes the base look; that
    // must not empty the strips under the drawing.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager));
    ASSERT_GT(GlyphPixels(0, RGB(0, 0, 0)), 4);
    ClearLook();
    EXPECT_EQ(nullptr, CDARAVisualManager::GetCurrent());
    EXPECT_GT(GlyphPixels(0, RGB(0, 0, 0)), 4);
}
