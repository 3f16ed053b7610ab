// The colour table: its arithmetic, and full refreshes against injected
// system colours, colour depths and visual styles.
#include "FakeSystem.h"

#include "cmdbars/common/ColorTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Distance in the table's contrast space (channels weighted 195:390:65).
double Distance(COLORREF a, COLORREF b)
{
    // The BYTE channels are promoted to int, so a difference may be negative until it is squared.
    // White against black gives sqrt(195² + 390² + 65²), about 441, the largest distance there is;
    // a grey of level n lies n / 255 of that from black.
    const double dx = (GetRValue(a) - GetRValue(b)) * 195.0 / 255;
    const double dy = (GetGValue(a) - GetGValue(b)) * 390.0 / 255;
    const double dz = (GetBValue(a) - GetBValue(b)) * 65.0 / 255;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST(ColorTableMath, BlendWeightsArePercentBelowHundredAndPerMilleFromHundred)
{
    // The weight is the share of the first colour. At 165 it means 16.5 %, so red becomes 0.165 *
    // 255 + 0.835 * 212 = 219.1, stored as 219. The first two rows pin both sides of the step at
    // 100, where the share drops from 99 % to 10 %.
    struct Case {
        COLORREF first, second;
        int weight;
        COLORREF expected;
    } cases[] = {
        {0xFFFFFF, 0x000000, 100, RGB(26, 26, 26)},     // 10 %, not 100 %
        {0xFFFFFF, 0x000000, 99, RGB(252, 252, 252)},   // (99 * 255 + 50) / 100
        {0xFFFFFF, 0x000000, 0, RGB(0, 0, 0)},
        {0xFFFFFF, 0x000000, 1000, RGB(255, 255, 255)},
        {RGB(10, 36, 106), RGB(255, 255, 255), 30, RGB(182, 189, 210)},
        {RGB(255, 255, 255), RGB(212, 208, 200), 165, RGB(219, 216, 209)},
        {RGB(255, 0, 0), RGB(0, 0, 255), 50, RGB(128, 0, 128)},  // halves round up
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTKPColorTable::BlendColors(c.first, c.second, c.weight), c.expected) << "weight " << c.weight;
}

TEST(ColorTableMath, ContrastThresholdDoublesTowardsBlack)
{
    // Grey 40 lies about 44 from black in the contrast space.
    const COLORREF grey = RGB(40, 40, 40);
    // By Distance() grey 40 is 40 / 255 of 441 away from black, roughly 69. That clears the plain
    // threshold of 40, but not the 80 that applies at black once the third argument is TRUE.
    EXPECT_TRUE(CTKPColorTable::IsContrastEnough(0, grey, FALSE, 40));
    EXPECT_FALSE(CTKPColorTable::IsContrastEnough(0, grey, TRUE, 40));  // 80 at black
    // From 220 on the plain threshold applies.
    // White and grey 200 lie about 95 apart.
    EXPECT_TRUE(CTKPColorTable::IsContrastEnough(0xFFFFFF, RGB(200, 200, 200), TRUE, 90));
    EXPECT_FALSE(CTKPColorTable::IsContrastEnough(0xFFFFFF, RGB(200, 200, 200), TRUE, 100));
    // Equal colours lie at distance 0 and still fail a threshold of 0, so the comparison is
    // strict.
    EXPECT_FALSE(CTKPColorTable::IsContrastEnough(RGB(9, 9, 9), RGB(9, 9, 9), FALSE, 0));
}

TEST(ColorTableMath, EnsureContrastMovesAlongTheColourToTheThreshold)
{
    struct Case {
        COLORREF a, b;
        float threshold;
    } cases[] = {
        {0xFFFFFF, RGB(240, 240, 250), 180},  // darkened away from white
        {RGB(236, 233, 216), RGB(200, 160, 120), 100},
        {RGB(10, 10, 10), RGB(30, 30, 30), 50},  // brightened away from black
        {RGB(200, 220, 240), RGB(180, 200, 255), 80},
    };
    for (const Case& c : cases) {
        const COLORREF result = CTKPColorTable::EnsureContrast(c.a, c.b, c.threshold);
        const double lengthA = Distance(c.a, 0);
        // The wanted distance falls linearly from twice the threshold at black to the threshold
        // itself at a length of 220 and beyond. RGB(10, 10, 10) has a length of 17.3, cut to 17,
        // so the factor is 2 - 17 / 220 = 1.92 and a threshold of 50 asks for about 96.
        const double wanted = (2 - std::min(static_cast<int>(lengthA), 220) / 220.0) * c.threshold;
        // Channels move in whole steps, and one step of green alone is worth 390 / 255, about 1.5,
        // so the result can only land near the wanted distance. Hence the tolerance of 3 here and
        // the threshold lowered by 3 in the next check.
        EXPECT_NEAR(Distance(result, c.a), wanted, 3.0) << std::hex << c.a << " " << c.b;
        EXPECT_TRUE(CTKPColorTable::IsContrastEnough(c.a, result, TRUE, c.threshold - 3));
    }
    // Darkening keeps the hue: the colour is scaled towards black.
    const COLORREF blueish = CTKPColorTable::EnsureContrast(0xFFFFFF, RGB(100, 150, 250), 180);
    // One common factor for the three channels keeps the order 100 < 150 < 250. The comparisons
    // are strict, so falling back to black would fail them as well.
    EXPECT_LT(GetRValue(blueish), GetGValue(blueish));
    EXPECT_LT(GetGValue(blueish), GetBValue(blueish));
}

TEST(ColorTableMath, EnsureContrastGivesBlackWhenTheThresholdCannotBeReachedOnTheRay)
{
    // Pure blue never gets 180 away from white along its own ray, nor does
    // a strong blue from a light face at 100.
    EXPECT_EQ(CTKPColorTable::EnsureContrast(RGB(255, 255, 255), RGB(0, 0, 255), 180), RGB(0, 0, 0));
    EXPECT_EQ(CTKPColorTable::EnsureContrast(RGB(236, 233, 216), RGB(49, 106, 197), 100), RGB(0, 0, 0));
}

TEST(ColorTableMath, LimitContrastPullsTowardsTheReferenceUntilTheThreshold)
{
    // The first colour is the fixed reference and the second is the one that moves. These two
    // start about 263 apart, so the result must have come most of the way towards a to end up 35
    // from it.
    const COLORREF a = RGB(212, 208, 200), b = RGB(40, 60, 90);
    const COLORREF limited = CTKPColorTable::LimitContrast(a, b, 35);
    EXPECT_NEAR(Distance(a, limited), 35.0, 2.0);
    // Equal colours have no direction to pull along: nothing changes.
    EXPECT_EQ(CTKPColorTable::LimitContrast(a, a, 0), a);
}

TEST(ColorTableMath, ThemeDetectionFromStyleAndSchemeNames)
{
    // Both the style file and the scheme name must match, and letter case counts in neither: the
    // second row has a lower-case path and "HomeStead". The directory does not matter, as the Luna
    // row directly under Themes shows. Royale is recognised with NormalColor only, and a known
    // scheme name under another style gives no theme.
    struct Case {
        const wchar_t* file;
        const wchar_t* color;
        int expected;
    } cases[] = {
        {L"C:\\WINDOWS\\resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", TKPTHEME_BLUE},
        {L"c:\\windows\\resources\\themes\\luna\\luna.msstyles", L"HomeStead", TKPTHEME_OLIVE},
        {L"C:\\Themes\\Luna.msstyles", L"Metallic", TKPTHEME_SILVER},
        {L"C:\\Themes\\Royale.msstyles", L"NormalColor", TKPTHEME_BLUE},
        {L"C:\\Themes\\Royale.msstyles", L"Homestead", TKPTHEME_NONE},
        {L"C:\\Themes\\Luna.msstyles", L"Custom", TKPTHEME_NONE},
        {L"C:\\windows\\resources\\themes\\light.msstyles", L"Blue", TKPTHEME_NONE},
        {L"", L"", TKPTHEME_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTKPColorTable::DetectTheme(c.file, c.color), c.expected);
}

TEST(ColorTable, IndicesAboveTheTableAreColoursThemselves)
{
    // The fake must exist before the table, because the constructor already fills the table from
    // the system. The order of declaration also makes the table go first at the end of the test.
    FakeSystem system;
    CTKPColorTable table;
    // The table has entries 0 to 61, so 62 is the lowest value handed back as a colour. A very
    // dark red such as RGB(5, 0, 0) has the value 5 and is therefore looked up as an index.
    EXPECT_EQ(table.GetColor(62), 62u);
    EXPECT_EQ(table.GetColor(RGB(0, 255, 0)), RGB(0, 255, 0));
    EXPECT_EQ(table.GetColor(COLOR_WINDOW), RGB(255, 255, 255));
    // Indices 28 and 29 are inside the table and hold black; they must not come back as the
    // numbers 28 and 29.
    EXPECT_EQ(table.GetColor(28), 0u);
    EXPECT_EQ(table.GetColor(29), 0u);
}

// Independently computed tables for two system palettes without a visual
// style (entries 0-61).
const COLORREF kClassicGolden[62] = {
    0x000000, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC8D0D4,
    0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040,
    0xD7DFE3, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0x000000, 0x000000, 0xD1D8DB, 0xD2BDB6, 0x6A240A,
    0xB59285, 0x9D8D88, 0xA6A6A6, 0xD8D5D4, 0x6A240A, 0xA0A0A0, 0xA6A6A6, 0x8D8D8D, 0xF7F8F9, 0xC1C8CC, 0x666666,
    0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xE9F2F7, 0x555555, 0x6A240A, 0xC8D0D4, 0x808080, 0xD1D8DB, 0x808080,
    0xC8D0D4, 0xC8D0D4, 0x808080, 0x8D8D8D, 0x000000, 0x8D8D8D, 0x000000,
};
// The literals are COLORREFs, 0x00BBGGRR: entry 15 (COLOR_BTNFACE), 0xD8E9EC, is RGB(236, 233,
// 216). Each full row holds 11 entries, so a failing entry i is found in row i / 11, column i %
// 11, both counted from 0.
const COLORREF kLunaGolden[62] = {
    0x000000, 0x984E00, 0xE35400, 0xDF967A, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC8D0D4,
    0xC8D0D4, 0x808080, 0xC56A31, 0xFFFFFF, 0xD8E9EC, 0x99A8AC, 0x99A8AC, 0x000000, 0xF8E4D8, 0xFFFFFF, 0x646F71,
    0xE7F8FB, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xFF953D, 0x000000, 0x000000, 0xDEEDEF, 0xEED2C1, 0xC56A31,
    0xE2B598, 0xB29D90, 0xB8C2C5, 0xE8E6E1, 0xC56A31, 0xB1BCBF, 0xB8C2C5, 0xA3B1B4, 0xF9FCFC, 0xD2E3E6, 0x7A868A,
    0x000000, 0x000000, 0x000000, 0x494949, 0xE9FBFF, 0x727E81, 0xC56A31, 0xD8E9EC, 0x99A8AC, 0xDEEDEF, 0x99A8AC,
    0xD8E9EC, 0xD8E9EC, 0x99A8AC, 0xA3B1B4, 0x000000, 0xA3B1B4, 0x000000,
};

TEST(ColorTable, RefreshMatchesTheGoldenTables)
{
    // The palette is held by reference, so the cases refer to the shared palettes instead of
    // copying them.
    struct Case {
        const SystemPalette& palette;
        const COLORREF* golden;
    } cases[] = {{kClassicPalette, kClassicGolden}, {kLunaPalette, kLunaGolden}};
    for (const Case& c : cases) {
        FakeSystem system(c.palette);
        CTKPColorTable table;
        for (UINT i = 0; i < 62; ++i)
            EXPECT_EQ(table.GetColor(i), c.golden[i]) << c.palette.name << " entry " << i;
        EXPECT_EQ(table.GetSystemTheme(), TKPTHEME_NONE);
    }
}

TEST(ColorTable, RefreshFollowsChangedSystemColours)
{
    FakeSystem system(kClassicPalette);
    CTKPColorTable table;
    // Changing the fake's colours does not reach the table by itself; Refresh() has to read them
    // again. Comparing all 62 entries shows that the derived ones are recomputed too and nothing
    // of the classic palette is left over.
    system.m_colors = kLunaPalette.colors;
    table.Refresh();
    for (UINT i = 0; i < 62; ++i)
        EXPECT_EQ(table.GetColor(i), kLunaGolden[i]) << "entry " << i;
}

TEST(ColorTable, ClassicGradientsAreBlendsOfTheSystemColours)
{
    FakeSystem system(kClassicPalette);
    CTKPColorTable table;
    const COLORREF face = RGB(212, 208, 200), window = RGB(255, 255, 255), shadow = RGB(128, 128, 128);
    // The weights mix both units of BlendColors. In gradient 4 the first end takes 145, which is
    // 14.5 % face and nearly the window colour, while the second takes 93, which is 93 % face.
    // Gradients 7 to 9 are fixed literals rather than blends.
    struct Case {
        int gradient;
        COLORREF first, second;
    } cases[] = {
        {0, shadow, shadow},
        {1, face, CTKPColorTable::BlendColors(face, window, 215)},
        {2, face, shadow},
        {3, CTKPColorTable::BlendColors(face, window, 205), face},
        {4, CTKPColorTable::BlendColors(face, window, 145), CTKPColorTable::BlendColors(face, window, 93)},
        {5, CTKPColorTable::BlendColors(face, window, 40), CTKPColorTable::BlendColors(face, shadow, 95)},
        {6, CTKPColorTable::BlendColors(face, window, 165), CTKPColorTable::BlendColors(face, window, 42)},
        {7, 0x8CD5FF, 0x55ADFF},
        {8, 0x4B8EFE, 0x8BCFFF},
        {9, 0xC8F2FF, 0x97D4FF},
    };
    for (const Case& c : cases) {
        const CTKPGradientColor& g = table.GetGradient(c.gradient);
        EXPECT_EQ(g.m_clrFirst.GetEffective(), c.first) << "gradient " << c.gradient;
        EXPECT_EQ(g.m_clrSecond.GetEffective(), c.second) << "gradient " << c.gradient;
        EXPECT_FLOAT_EQ(g.m_fFactor, 0.5f);
    }
}

TEST(ColorTable, XpSchemesTakeTheirOwnPalettes)
{
    // The Royale row repeats the values of the blue Luna row, because both are detected as the
    // same theme. Olive also differs in the factor of gradient 3, 0.3 against 0.75.
    struct Case {
        const wchar_t* file;
        const wchar_t* color;
        int theme;
        COLORREF themeColor, gradient1First, gradient3Second;
        float gradient3Factor;
    } cases[] = {
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", TKPTHEME_BLUE, 0x962D00, 0xF5BE9E,
         0xE2A981, 0.75f},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"HomeStead", TKPTHEME_OLIVE, 0x588060, 0xA7D9D9,
         0x91C6B7, 0.3f},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic", TKPTHEME_SILVER, 0x947C7C, 0xE5D7D7,
         0xB79B9C, 0.75f},
        {L"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", L"NormalColor", TKPTHEME_BLUE, 0x962D00,
         0xF5BE9E, 0xE2A981, 0.75f},
    };
    for (const Case& c : cases) {
        FakeSystem system(kLunaPalette);
        // The theme is set before the table is constructed; set afterwards, it would need a
        // Refresh() to take effect.
        system.SetTheme(c.file, c.color);
        CTKPColorTable table;
        EXPECT_EQ(table.GetDetectedTheme(), c.theme);
        EXPECT_EQ(table.GetSystemTheme(), c.theme);
        EXPECT_EQ(table.GetColor(TKPCOLOR_THEME), c.themeColor);
        EXPECT_EQ(table.GetGradient(1).m_clrFirst.GetEffective(), c.gradient1First);
        EXPECT_EQ(table.GetGradient(3).m_clrSecond.GetEffective(), c.gradient3Second);
        EXPECT_FLOAT_EQ(table.GetGradient(3).m_fFactor, c.gradient3Factor);
        // The painters' own colours are still derived from the system's.
        EXPECT_EQ(table.GetColor(TKPCOLOR_BASE), kLunaGolden[TKPCOLOR_BASE]);
        EXPECT_EQ(table.GetColor(TKPCOLOR_HIGHLIGHT), kLunaGolden[TKPCOLOR_HIGHLIGHT]);
    }
}

TEST(ColorTable, ThemedTreeViewBorderIsTakenWhenAvailable)
{
    // The style is themed but not one of the recognised schemes, so the border colour does not
    // depend on the detected theme.
    FakeSystem system(kLunaPalette);
    system.SetTheme(L"C:\\wine\\light.msstyles", L"Blue");
    system.m_treeBorder = RGB(127, 157, 185);
    CTKPColorTable table;
    EXPECT_EQ(table.GetSystemTheme(), TKPTHEME_NONE);
    EXPECT_EQ(table.GetColor(TKPCOLOR_TREE_BORDER), RGB(127, 157, 185));
    // The fake still offers its border colour here. With theming off the table must ignore it and
    // return to the derived entry.
    system.m_themed = false;
    table.Refresh();
    EXPECT_EQ(table.GetColor(TKPCOLOR_TREE_BORDER), kLunaGolden[TKPCOLOR_TREE_BORDER]);
}

TEST(ColorTable, LowColourDisplaysKeepTheDefaults)
{
    // The depth is read when the table is filled, so each depth gets its own fake and table.
    for (int bits : {1, 4, 8}) {
        FakeSystem system(kClassicPalette);
        system.m_bits = bits;
        system.SetTheme(L"Luna.msstyles", L"NormalColor");
        CTKPColorTable table;
        // At full colour this entry is the blend RGB(219, 216, 209), as in the classic golden
        // table.
        EXPECT_EQ(table.GetColor(30), RGB(212, 208, 200)) << bits;  // the button face, unblended
        EXPECT_EQ(table.GetColor(31), RGB(255, 255, 255)) << bits;
        EXPECT_EQ(table.GetColor(22), RGB(212, 208, 200)) << bits;  // system 3D light kept
        EXPECT_EQ(table.GetColor(48), RGB(212, 208, 200)) << bits;
        // Gradients are still set, here from the Luna palette.
        EXPECT_EQ(table.GetGradient(0).m_clrSecond.GetEffective(), 0x962D00u) << bits;
        EXPECT_EQ(table.GetColor(TKPCOLOR_THEME), 0x962D00u) << bits;
    }
    // A depth of 0 must not be taken for a low one, although it is below 8: the blended entry is
    // expected again.
    FakeSystem unknownDepth(kClassicPalette);
    unknownDepth.m_bits = 0;  // no desktop DC: full colour
    CTKPColorTable table;
    EXPECT_EQ(table.GetColor(30), kClassicGolden[30]);
}

TEST(ColorTable, BlackFaceAndShadowEdgeCases)
{
    // Both colours are black, so there is no hue to scale and entries 48 and 49 come out as fixed
    // greys, 35 and 127.
    FakeSystem system(kClassicPalette);
    system.m_colors[COLOR_BTNFACE] = 0;
    system.m_colors[COLOR_BTNSHADOW] = 0;
    CTKPColorTable table;
    EXPECT_EQ(table.GetColor(48), 0x232323u);
    EXPECT_EQ(table.GetColor(49), 0x7F7F7Fu);
    system.m_colors[COLOR_BTNFACE] = RGB(250, 100, 0);
    system.m_colors[COLOR_BTNSHADOW] = RGB(30, 20, 0);
    table.Refresh();
    // The largest channel, 250, is raised to the limit of 255 and the others are scaled by the
    // same 255 / 250: green becomes 100 * 1.02 = 102 and blue stays 0.
    EXPECT_EQ(table.GetColor(48), RGB(255, 102, 0));  // W = 255 at most
    EXPECT_EQ(table.GetColor(49), RGB(0, 0, 0));      // darkened past black
    // The face plus 15 in each channel, limited to 255: 250 gives 255, 100 gives 115 and 0 gives
    // 15. The same step leads from the classic face to its golden entry 22.
    EXPECT_EQ(table.GetColor(22), RGB(255, 115, 15));
}

TEST(ColorTable, RefreshIfDueRefreshesAtMostTwicePerSecondOnceThereIsAMainWindow)
{
    FakeSystem system(kClassicPalette);
    // This is the shared instance, which may have been refreshed by earlier tests. The tick is
    // therefore set explicitly before the first call, and the ASSERT makes sure the classic
    // colours are in before the throttle is measured.
    CTKPColorTable& table = CTKPColorTable::Get();
    system.m_tick = 5000000;
    CTKPColorTable::RefreshIfDue();  // far from any earlier refresh
    ASSERT_EQ(table.GetColor(COLOR_BTNFACE), RGB(212, 208, 200));

    system.m_colors = kLunaPalette.colors;
    // Exactly 500 ms after the refresh is still too early; the next step to 501 ms is the first
    // that is due.
    system.m_tick += 500;
    CTKPColorTable::RefreshIfDue();
    EXPECT_EQ(table.GetColor(COLOR_BTNFACE), RGB(212, 208, 200)) << "refreshed within 500 ms";
    system.m_tick += 1;
    CTKPColorTable::RefreshIfDue();
    EXPECT_EQ(table.GetColor(COLOR_BTNFACE), RGB(236, 233, 216));

    // Without a main window every call refreshes, so start-up changes are
    // not lost to the throttle.
    system.m_mainWindow = false;
    // After 600 ms this call would be due in any case. The one that counts is the next, only 100
    // ms later, which would be held back if there were a main window.
    system.m_tick += 600;
    CTKPColorTable::RefreshIfDue();
    system.m_colors = kClassicPalette.colors;
    system.m_tick += 100;
    CTKPColorTable::RefreshIfDue();
    EXPECT_EQ(table.GetColor(COLOR_BTNFACE), RGB(212, 208, 200));
}

}  // namespace
