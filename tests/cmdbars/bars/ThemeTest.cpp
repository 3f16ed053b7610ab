// The paint manager and its themes: theme selection, colours, font rules,
// glyphs and each theme's face-state table, probed in memory DCs.
#include "../common/FakeSystem.h"

#include "UiHarness.h"
#include "classlib/ThemeSeam.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/bars/ThemeNative.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using uitest::DibCanvas;

// Checks the paint manager and its default, flat, gradient and native themes by drawing into
// memory bitmaps and reading single pixels back, and by comparing static state functions with
// tables. The order of set-up matters: a FakeSystem comes first, then ThemeUnderTest refreshes the
// shared colour table from it and builds the theme. Canvases for faces start filled with
// kUntouched, so a pixel that still holds it proves nothing was painted there. Some tests change
// process-wide state, such as the current manager, the gradient switch or the theme seam, which
// later tests share.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A theme made and refreshed against a fixed system palette, released
// with the fixture.
template <class Theme>
struct ThemeUnderTest {
    // The parameter is only there to make the caller have a FakeSystem alive before the colours
    // are read; its value is not used.
    explicit ThemeUnderTest(FakeSystem& system)
    {
        (void)system;
        // The colour table is shared between tests, so it is refreshed before the theme exists;
        // otherwise the theme could start from the palette of an earlier test.
        CTKPColorTable::Get().Refresh();
        theme = new Theme;
        theme->RefreshMetrics();
    }
    // Gives up the fixture's reference instead of deleting the theme. A copy of the fixture would
    // release the same pointer a second time, so keep it as a plain local.
    ~ThemeUnderTest() { theme->InternalRelease(); }
    Theme* operator->() { return theme; }
    Theme* theme;
};

struct Face {
    // Integers rather than flags, because the tables also use the value 2 for either field and
    // expect other results for it than for 1.
    int selected, pressed;
    BOOL enabled, checked, popped;
};

// Edge and interior of a face drawn over (5, 5, 35, 25).
struct Probe {
    // CRect leaves out its right and bottom edges, so the last pixel of the face is (34, 24), not
    // (35, 25).
    COLORREF topLeft, bottomRight, inside;
};

// Draws one face on a fresh canvas, so that no earlier face can show through. The face keeps a
// margin of five pixels on each side.
Probe DrawFace(CTKPBarPaintManager* theme, const Face& face, int position = TKPBAR_TOP, BOOL draw = TRUE)
{
    DibCanvas canvas(40, 30, kUntouched);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    theme->DrawButtonFace(dc, CRect(5, 5, 35, 25), face.selected, face.pressed, face.enabled, face.checked,
                          face.popped, draw, position);
    // (20, 15) is the centre of the rectangle, well away from a thin frame, so it shows the fill
    // alone.
    return {canvas.Pixel(5, 5), canvas.Pixel(34, 24), canvas.Pixel(20, 15)};
}

TEST(PaintManager, ThemeCodesFollowTheCallThatMadeTheManagerCurrent)
{
    FakeSystem system;
    // 7 names no theme of its own: the manager falls back to the default kind yet still reports
    // the code it was asked for. The row {9, 0} below repeats this after other themes were
    // current.
    CTKPBarPaintManager::SetTheme(7);
    ASSERT_NE(CTKPBarPaintManager::PeekCurrent(), nullptr);
    EXPECT_EQ(CTKPBarPaintManager::PeekCurrent()->GetThemeCode(), 7);
    EXPECT_EQ(CTKPBarPaintManager::PeekCurrent()->GetThemeKind(), TKPTHEME_DEFAULT);

    struct Case {
        int code, kind;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 0}};
    for (const Case& c : cases) {
        CTKPBarPaintManager::SetTheme(c.code);
        EXPECT_EQ(CTKPBarPaintManager::PeekCurrent()->GetThemeKind(), c.kind) << c.code;
        EXPECT_EQ(CTKPBarPaintManager::PeekCurrent()->GetThemeCode(), c.code) << c.code;
    }
    // Created as theme 1, but once installed as the custom theme it reports the custom code
    // instead. The test does not release it, and does not use the pointer after ReleaseCurrent.
    CTKPBarPaintManager* custom = CTKPBarPaintManager::CreateTheme(1);
    CTKPBarPaintManager::SetCustomTheme(custom);
    EXPECT_EQ(CTKPBarPaintManager::PeekCurrent(), custom);
    EXPECT_EQ(custom->GetThemeCode(), TKPTHEME_CUSTOM);
    CTKPBarPaintManager::ReleaseCurrent();
    // Peeking must come before GetCurrent: it reports the empty state, while GetCurrent fills it
    // by making a manager, which starts again at code 0.
    EXPECT_EQ(CTKPBarPaintManager::PeekCurrent(), nullptr);
    EXPECT_NE(CTKPBarPaintManager::GetCurrent(), nullptr);  // made on demand
    EXPECT_EQ(CTKPBarPaintManager::PeekCurrent()->GetThemeCode(), 0);
}

TEST(PaintManager, ColoursComeFromSlotsWithOverridesAndLargeIndicesAreColours)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeDefault> theme(system);
    // 61 is still a slot, as the override below shows, while 62 is already past the slots and
    // comes back unchanged as a colour value.
    EXPECT_EQ(theme->GetColor(62), 62u);
    EXPECT_EQ(theme->GetColor(0x123456), 0x123456u);
    EXPECT_EQ(theme->GetColor(COLOR_BTNFACE), CTKPColorTable::Get().GetColor(COLOR_BTNFACE));
    // Kept so that the test can show the standard colour survives an override and returns once
    // that is cleared.
    COLORREF standard = theme->GetColor(61);
    theme->m_colors[61].m_clrOverride = RGB(9, 8, 7);
    EXPECT_EQ(theme->GetColor(61), RGB(9, 8, 7));
    // All bits set means no override, so the slot falls back to its standard colour.
    theme->m_colors[61].m_clrOverride = static_cast<COLORREF>(-1);
    EXPECT_EQ(theme->GetColor(61), standard);
    // Indices and colours are parallel arrays; the count passed to SetColors must not exceed the
    // length of either.
    const UINT indices[] = {40};
    const COLORREF colours[] = {RGB(40, 41, 42)};
    theme->SetColors(1, indices, colours);
    EXPECT_EQ(theme->GetColor(40), RGB(40, 41, 42));
}

// Negative heights smaller than 11 in size are raised to -11, so -8 gives -11, while -14 stays.
// Zero and positive heights pass through unchanged.
TEST(PaintManager, MenuFontHeightRule)
{
    struct Case {
        LONG menu, expected;
    } cases[] = {{-8, -11}, {-1, -11}, {-10, -11}, {-11, -11}, {-14, -14}, {12, 12}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CTKPBarPaintManager::CommandBarsFontHeight(c.menu), c.expected) << c.menu;
}

TEST(PaintManager, TahomaOnceSeenIsKeptForAnsiFonts)
{
    if (!CTKPDrawUtil::FontExists(L"Tahoma"))
        GTEST_SKIP() << "Tahoma is not installed";
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeDefault> theme(system);
    // Zero-filling also sets the character set to 0, which is ANSI_CHARSET, so this font counts as
    // an ANSI one without saying so.
    LOGFONTW font{};
    font.lfHeight = -12;
    wcscpy(font.lfFaceName, L"Tahoma");
    theme->SetCommandBarsFont(&font, TRUE);
    EXPECT_TRUE(theme->m_bStandardFaceSeen);
    // Asks for Arial after Tahoma was seen. With the ANSI character set the request for the face
    // is overruled, and the font made is still Tahoma.
    LOGFONTW arial{};
    arial.lfHeight = -12;
    arial.lfCharSet = ANSI_CHARSET;
    wcscpy(arial.lfFaceName, L"Arial");
    theme->SetCommandBarsFont(&arial, TRUE);
    LOGFONTW made{};
    theme->GetRegularFont()->GetLogFont(&made);
    EXPECT_STREQ(made.lfFaceName, L"Tahoma");
    // The same request with a Greek character set keeps Arial, although the flag for the seen face
    // is set: the substitution covers ANSI fonts only.
    LOGFONTW greek{};
    greek.lfHeight = -12;
    greek.lfCharSet = GREEK_CHARSET;
    wcscpy(greek.lfFaceName, L"Arial");
    theme->SetCommandBarsFont(&greek, TRUE);
    theme->GetRegularFont()->GetLogFont(&made);
    EXPECT_STREQ(made.lfFaceName, L"Arial");
    EXPECT_GT(theme->GetTextHeight(), 6);
}

// Pins the arrow's size and place by the bounding box of its pixels. For width 20 the centre is 10
// and the half width 6, so the arrow spans x = 4 to 16 and its top row is 10 - 3 = 7.
TEST(PaintManager, DropDownArrowHalfWidth)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeDefault> theme(system);
    struct Case {
        int width, half;
    } cases[] = {{10, 2}, {20, 6}, {4, 2}};
    for (const Case& c : cases) {
        DibCanvas canvas(40, 40, RGB(255, 255, 255));
        CDC* dc = CDC::FromHandle(canvas.Dc());
        theme->DrawDropDownArrow(dc, 0, 0, c.width, 20, RGB(0, 0, 0));
        RECT bounds = canvas.BoundsOfColor(RGB(0, 0, 0));
        int cx = c.width / 2;
        EXPECT_EQ(bounds.left, cx - c.half) << c.width;
        // The right side of the bounds is one past the last coloured pixel, hence the - 1.
        EXPECT_EQ(bounds.right - 1, cx + c.half) << c.width;
        EXPECT_EQ(bounds.top, 10 - c.half / 2) << c.width;
    }
}

TEST(PaintManager, CheckMarkIsDrawnTwiceWhenBold)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeDefault> theme(system);
    DibCanvas thin(40, 40, RGB(255, 255, 255)), bold(40, 40, RGB(255, 255, 255));
    theme->DrawCheckMark(CDC::FromHandle(thin.Dc()), CRect(0, 0, 20, 20), RGB(0, 0, 0), FALSE);
    // The flag belongs to the theme and not to the call, so the thin mark has to be drawn before
    // it is set.
    theme->m_bBoldCheckMarks = TRUE;
    theme->DrawCheckMark(CDC::FromHandle(bold.Dc()), CRect(0, 0, 20, 20), RGB(0, 0, 0), FALSE);
    // Covers the whole canvas and not just the 20 x 20 box, so strokes that leave the box are
    // counted too.
    CRect all(0, 0, 40, 40);
    // x0 = y0 = 0: the first stroke starts at (6, 9) and the second at (6, 10).
    EXPECT_EQ(thin.Pixel(6, 9), RGB(0, 0, 0));
    EXPECT_EQ(thin.Pixel(6, 10), RGB(0, 0, 0));
    EXPECT_EQ(thin.Pixel(6, 11), RGB(255, 255, 255));
    // The bold mark reaches one row lower than the thin one, which left this pixel white.
    EXPECT_EQ(bold.Pixel(6, 11), RGB(0, 0, 0));
    EXPECT_GT(bold.CountColor(all, RGB(0, 0, 0)), thin.CountColor(all, RGB(0, 0, 0)));
}

TEST(DefaultTheme, FaceStates)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeDefault> theme(system);
    // Slots 20 and 16 are the system's button highlight and button shadow, the two colours that
    // make up a 3D edge.
    COLORREF highlight = theme->GetColor(20), shadow = theme->GetColor(16);
    enum Frame { None, Raised, Sunken };
    // Some rows are easy to misread: pressed 1 without selection is still raised, and only
    // together with selected 1 does it sink. Pressed 2 sinks by itself. A disabled face draws
    // nothing for selected 1 but sinks for selected 2.
    struct Case {
        Face face;
        Frame frame;
        // Only a checked, enabled face that is not selected has the dithered interior; selecting
        // or disabling it leaves the frame alone.
        bool dithered;
    } cases[] = {
        {{0, 0, TRUE, FALSE, FALSE}, None, false},   {{1, 0, TRUE, FALSE, FALSE}, Raised, false},
        {{1, 1, TRUE, FALSE, FALSE}, Sunken, false}, {{0, 2, TRUE, FALSE, FALSE}, Sunken, false},
        {{0, 1, TRUE, FALSE, FALSE}, Raised, false}, {{0, 0, TRUE, FALSE, TRUE}, Sunken, false},
        {{0, 0, TRUE, TRUE, FALSE}, Sunken, true},   {{1, 0, TRUE, TRUE, FALSE}, Sunken, false},
        {{0, 0, FALSE, TRUE, FALSE}, Sunken, false}, {{2, 0, FALSE, FALSE, FALSE}, Sunken, false},
        {{1, 0, FALSE, FALSE, FALSE}, None, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        DibCanvas canvas(40, 30, kUntouched);
        // Drawn here rather than through DrawFace, because the dither check needs two neighbouring
        // interior pixels that Probe does not carry.
        theme->DrawButtonFace(CDC::FromHandle(canvas.Dc()), CRect(5, 5, 35, 25), c.face.selected, c.face.pressed,
                              c.face.enabled, c.face.checked, c.face.popped, TRUE, TKPBAR_TOP);
        // A raised frame is lit from the top left; a sunken one swaps the two colours. With no
        // frame both corners must stay untouched.
        COLORREF expectTopLeft = c.frame == None ? kUntouched : c.frame == Raised ? highlight : shadow;
        COLORREF expectBottomRight = c.frame == None ? kUntouched : c.frame == Raised ? shadow : highlight;
        EXPECT_EQ(canvas.Pixel(5, 5), expectTopLeft) << "case " << i;
        EXPECT_EQ(canvas.Pixel(34, 24), expectBottomRight) << "case " << i;
        COLORREF a = canvas.Pixel(10, 10), b = canvas.Pixel(11, 10);
        if (c.dithered) {
            EXPECT_NE(a, b) << "case " << i;
            // Either colour may come first: the test fixes the two colours of the pattern, not the
            // pixel it starts on.
            EXPECT_TRUE((a == theme->GetColor(15) && b == highlight) || (a == highlight && b == theme->GetColor(15)))
                << "case " << i << " " << uitest::DescribeColor(a) << " " << uitest::DescribeColor(b);
        } else {
            // Without the dither the theme paints only the edge, so whatever lies beneath the face
            // shows through.
            EXPECT_EQ(a, kUntouched) << "case " << i;
        }
    }
}

TEST(DefaultTheme, GripperAndDialogGripperSizes)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeDefault> theme(system);
    DibCanvas canvas(10, 10);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // Set by hand so that the sizes do not depend on the installed fonts. The height is not the
    // text height plus a constant: 16 gives 22, but 20 gives 24.
    theme->m_nTextHeight = 16;
    EXPECT_EQ(theme->DrawDialogBarGripper(dc, nullptr, FALSE), CSize(6, 22));
    theme->m_nTextHeight = 20;
    EXPECT_EQ(theme->DrawDialogBarGripper(dc, nullptr, FALSE), CSize(6, 24));
    EXPECT_EQ(theme->DrawTearOffGripper(dc, CRect(0, 0, 10, 8), FALSE, FALSE), CSize(0, 8));
}

TEST(DefaultTheme, StatusGripperGroovesAndPaneBorder)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeDefault> theme(system);
    DibCanvas canvas(40, 20, kUntouched);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // Each groove is a diagonal, so one row cuts through it: at y = 18 the shadow covers x = 36
    // and 37 with the highlight to their left.
    theme->DrawStatusBarGripper(dc, CRect(0, 0, 40, 20));
    // k = 0: shadow from (37, 18) up to (39, 16), highlight from (35, 18).
    EXPECT_EQ(canvas.Pixel(37, 18), theme->GetColor(16));
    EXPECT_EQ(canvas.Pixel(36, 18), theme->GetColor(16));
    EXPECT_EQ(canvas.Pixel(35, 18), theme->GetColor(20));
    EXPECT_EQ(canvas.Pixel(10, 10), kUntouched);
    DibCanvas pane(40, 20, kUntouched);
    theme->DrawStatusPaneBorder(CDC::FromHandle(pane.Dc()), CRect(0, 0, 40, 20), FALSE);
    // Shadow at the top left and highlight at the bottom right make the pane look sunken.
    EXPECT_EQ(pane.Pixel(0, 0), theme->GetColor(16));
    EXPECT_EQ(pane.Pixel(39, 19), theme->GetColor(20));
}

TEST(FlatTheme, FaceStateTable)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeFlat> theme(system);
    struct Case {
        Face face;
        int position;
        // Colour slot numbers, where -1 means that part is not painted. A row may have a border
        // without a fill, as the disabled checked popup item does with 58 and -1.
        int border, fill;
    } cases[] = {
        {{2, 0, FALSE, FALSE, FALSE}, TKPBAR_TOP, 32, 31},   {{2, 0, FALSE, TRUE, FALSE}, TKPBAR_TOP, 32, 33},
        {{2, 0, FALSE, FALSE, FALSE}, TKPBAR_POPUP, 32, 41}, {{0, 0, FALSE, TRUE, FALSE}, TKPBAR_TOP, 58, 36},
        {{0, 0, FALSE, TRUE, FALSE}, TKPBAR_POPUP, 58, -1},  {{0, 0, FALSE, FALSE, FALSE}, TKPBAR_TOP, -1, -1},
        {{0, 0, TRUE, FALSE, TRUE}, TKPBAR_TOP, 43, 30},     {{0, 0, TRUE, TRUE, FALSE}, TKPBAR_TOP, 50, 36},
        {{1, 0, TRUE, TRUE, FALSE}, TKPBAR_TOP, 37, 33},     {{1, 1, TRUE, TRUE, FALSE}, TKPBAR_TOP, 50, 33},
        {{0, 2, TRUE, FALSE, FALSE}, TKPBAR_TOP, 50, 33},    {{1, 1, TRUE, FALSE, FALSE}, TKPBAR_TOP, 50, 33},
        {{1, 0, TRUE, FALSE, FALSE}, TKPBAR_TOP, 32, 31},    {{0, 1, TRUE, FALSE, FALSE}, TKPBAR_TOP, 32, 31},
        {{0, 0, TRUE, FALSE, FALSE}, TKPBAR_TOP, -1, -1},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        int border, fill;
        // Each row is checked twice: first the slots the static function picks, then the pixels a
        // real draw leaves, so the table and the drawing cannot drift apart.
        CTKPBarThemeFlat::FlatFaceColors(c.face.selected, c.face.pressed, c.face.enabled, c.face.checked,
                                         c.face.popped, c.position, border, fill);
        EXPECT_EQ(border, c.border) << "case " << i;
        EXPECT_EQ(fill, c.fill) << "case " << i;
        Probe probe = DrawFace(theme.theme, c.face, c.position);
        // The corner pixel belongs to the border if there is one, else to the fill, else to
        // nobody.
        EXPECT_EQ(probe.topLeft, c.border == -1 ? (c.fill == -1 ? kUntouched : theme->GetColor(c.fill))
                                                : theme->GetColor(c.border))
            << "case " << i;
        EXPECT_EQ(probe.inside, c.fill == -1 ? kUntouched : theme->GetColor(c.fill)) << "case " << i;
    }
}

TEST(FlatTheme, IconFlagsAndIconColumn)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeFlat> theme(system);
    EXPECT_TRUE(theme->IsFlatLook());
    EXPECT_TRUE(theme->GetIconOptions()->bUseFadedIcons);
    EXPECT_TRUE(theme->GetIconOptions()->bUseDisabledIcons);
    EXPECT_TRUE(theme->GetIconOptions()->bIconsWithShadow);
    EXPECT_TRUE(theme->m_bTintedDisabledIcons);
    // A fixed text height makes the column width independent of the font: 19 gives 24.
    theme->m_nTextHeight = 19;
    EXPECT_EQ(theme->GetIconColumnWidth(nullptr), 24);
    DibCanvas canvas(30, 30, kUntouched);
    theme->FillIconColumn(CDC::FromHandle(canvas.Dc()), 0, 0, 10, 10, TRUE);
    // (5, 5) lies inside the column whether the two tens are taken as its size or as its far
    // corner.
    EXPECT_EQ(canvas.Pixel(5, 5), theme->GetColor(42));
}

TEST(FlatTheme, TearOffStrokesSpanByStripWidth)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeFlat> theme(system);
    struct Case {
        int width, half;
    } cases[] = {{100, 16}, {40, 10}};
    for (const Case& c : cases) {
        // Four pixels wider than the strip, so a stroke running past the strip's end would show up
        // in the count below.
        DibCanvas canvas(c.width + 4, 12, kUntouched);
        theme->DrawTearOffGripper(CDC::FromHandle(canvas.Dc()), CRect(0, 0, c.width, 9), FALSE, TRUE);
        CRect row(0, 3, c.width + 4, 4);
        // For width 100 the centre is (2 + 100) / 2 = 51, so the stroke covers x = 35 to 66, which
        // is 32 pixels. For width 40 it is 21, covering 11 to 30.
        int mid = CRect(2, 2, c.width, 9).CenterPoint().x;
        EXPECT_EQ(canvas.Pixel(mid - c.half, 3), theme->GetColor(38)) << c.width;
        EXPECT_NE(canvas.Pixel(mid + c.half, 3), theme->GetColor(38)) << c.width;  // the end is not painted
        EXPECT_EQ(canvas.CountColor(row, theme->GetColor(38)), 2 * c.half) << c.width;
    }
}

// The XP blue scheme as the colour table sees it.
struct LunaBlue : FakeSystem {
    LunaBlue() : FakeSystem(kLunaPalette)
    {
        // Must be in place before ThemeUnderTest refreshes the colour table, since the scheme is
        // worked out from these names.
        SetTheme(L"C:\\WINDOWS\\resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor");
    }
};

TEST(GradientTheme, BlueSchemeHotButtonIsAGradientFramedInSlot32)
{
    LunaBlue system;
    ThemeUnderTest<CTKPBarThemeGradient> theme(system);
    // An assertion that stops the test, since the exact colours below hold only for the blue
    // scheme.
    ASSERT_EQ(theme->GetColorScheme(), TKPTHEME_BLUE);
    EXPECT_TRUE(theme->m_bSchemePalette);
    EXPECT_EQ(theme->GetColor(32), RGB(0, 0, 128));
    EXPECT_EQ(theme->GetColor(58), RGB(141, 141, 141));
    EXPECT_EQ(theme->m_clrShadow, RGB(22, 30, 54));

    // The switch is process-wide. It goes back on right after the one draw, before the first
    // check, so a failing check cannot leave it off for later tests.
    CTKPDrawUtil::EnableSystemGradient(FALSE);
    DibCanvas canvas(40, 40, kUntouched);
    theme->DrawButtonFace(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 40, 40), 1, 0, TRUE, FALSE, FALSE, TRUE,
                          TKPBAR_TOP);
    CTKPDrawUtil::EnableSystemGradient(TRUE);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 0, 128));
    // Rows 1 and 38 are the first and last inside the one-pixel frame. They may already be a step
    // away from the end colours, hence the tolerance of 6.
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(20, 1), RGB(255, 242, 200), 6)) << uitest::DescribeColor(canvas.Pixel(20, 1));
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(20, 38), RGB(255, 212, 151), 6)) << uitest::DescribeColor(canvas.Pixel(20, 38));

    // Popup items pass a draw flag of 0 and get the flat face.
    Probe popup = DrawFace(theme.theme, {1, 0, TRUE, FALSE, FALSE}, TKPBAR_POPUP, FALSE);
    EXPECT_EQ(popup.topLeft, RGB(0, 0, 128));
    EXPECT_EQ(popup.inside, RGB(255, 238, 194));
}

TEST(GradientTheme, WithoutASchemeTheGradientsAreMixedFromSystemColours)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeGradient> theme(system);
    EXPECT_FALSE(theme->m_bSchemePalette);
    EXPECT_FALSE(theme->GetIconOptions()->bUseFadedIcons);
    EXPECT_TRUE(theme->GetIconOptions()->bUseDisabledIcons);
    EXPECT_EQ(theme->m_grcToolBar.m_clrSecond.GetEffective(), theme->GetColor(15));
    // The expected value comes from BlendColors itself, so this pins the two slots and the weight
    // of 205, not the arithmetic of the blend.
    EXPECT_EQ(theme->m_grcToolBar.m_clrFirst.GetEffective(),
              CTKPColorTable::BlendColors(theme->GetColor(15), theme->GetColor(5), 205));
    // No palette: a hot toolbar button is the flat box.
    Probe hot = DrawFace(theme.theme, {1, 0, TRUE, FALSE, FALSE});
    EXPECT_EQ(hot.topLeft, theme->GetColor(32));
    EXPECT_EQ(hot.inside, theme->GetColor(31));
}

TEST(GradientTheme, SystemVariantKeepsItsOwnPalette)
{
    // The blue scheme is active on purpose: this variant must ignore it, which is why slot 32 is
    // checked against the blue scheme's frame colour at the end.
    LunaBlue system;
    ThemeUnderTest<CTKPBarThemeGradientSystem> theme(system);
    EXPECT_FALSE(theme->m_bSchemePalette);
    EXPECT_TRUE(theme->m_bSingleLineSeparators);
    EXPECT_EQ(theme->m_grcToolBar.m_clrFirst.GetEffective(), RGB(250, 249, 245));
    EXPECT_EQ(theme->m_grcToolBar.m_clrSecond.GetEffective(), RGB(192, 192, 168));
    EXPECT_EQ(theme->m_clrToolBarEdge.GetEffective(), RGB(163, 163, 124));
    EXPECT_NE(theme->GetColor(32), RGB(0, 0, 128));
}

TEST(GradientTheme, ExpandImageFollowsTheShadeTable)
{
    // The shade function is static and needs no theme. The fixture is built further down, just for
    // the image list made from it.
    EXPECT_EQ(CTKPBarThemeGradient::ExpandImageShade(0, 0), 255);
    EXPECT_EQ(CTKPBarThemeGradient::ExpandImageShade(13, 12), 0);
    EXPECT_EQ(CTKPBarThemeGradient::ExpandImageShade(4, 0), 234);
    EXPECT_EQ(CTKPBarThemeGradient::ExpandImageShade(15, 9), 90);
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeGradient> theme(system);
    ASSERT_NE(theme->GetExpandImage(), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(theme->GetExpandImage()), 1);
}

TEST(NativeTheme, ButtonStateMapping)
{
    // The numbers are the toolbar states of Windows visual styles: 1 normal, 2 hot, 3 pressed, 4
    // disabled, 5 checked, 6 hot and checked. A disabled checked button maps to pressed, not
    // disabled, and pressed 1 without selection stays normal.
    struct Case {
        Face face;
        int state;
    } cases[] = {
        {{0, 0, FALSE, TRUE, FALSE}, 3}, {{0, 0, FALSE, FALSE, FALSE}, 4}, {{0, 0, TRUE, FALSE, TRUE}, 3},
        {{1, 0, TRUE, TRUE, FALSE}, 6},  {{0, 0, TRUE, TRUE, FALSE}, 5},   {{0, 2, TRUE, FALSE, FALSE}, 3},
        {{1, 1, TRUE, FALSE, FALSE}, 3}, {{1, 0, TRUE, FALSE, FALSE}, 2},  {{0, 0, TRUE, FALSE, FALSE}, 1},
        {{0, 1, TRUE, FALSE, FALSE}, 1},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Face& f = cases[i].face;
        EXPECT_EQ(CTKPBarThemeNative::ButtonState(f.selected, f.pressed, f.enabled, f.checked, f.popped),
                  cases[i].state)
            << "case " << i;
    }
}

TEST(NativeTheme, WithoutVisualStylesDrawsAsTheDefaultTheme)
{
    FakeSystem system;
    GwFixedTheme classic(false, L"", L"", L"", false);
    // Installed before the native theme is built, so that it already finds no visual style while
    // it is being set up. The old seam is kept for putting back.
    GwThemeSeam* previous = GwSetThemeSeam(&classic);
    {
        // The inner scope releases both themes while the replaced seam is still in place.
        ThemeUnderTest<CTKPBarThemeNative> native(system);
        ThemeUnderTest<CTKPBarThemeDefault> classicTheme(system);
        EXPECT_EQ(native->m_nPopupTextColor, COLOR_MENUTEXT);
        EXPECT_TRUE(native->GetIconOptions()->bUseFadedIcons);
        const Face faces[] = {{1, 0, TRUE, FALSE, FALSE}, {0, 0, TRUE, TRUE, FALSE}, {0, 2, TRUE, FALSE, FALSE}};
        for (const Face& face : faces) {
            // Both themes draw the same face on canvases of their own, so the pixels are compared
            // with each other and not with fixed colours.
            Probe a = DrawFace(native.theme, face), b = DrawFace(classicTheme.theme, face);
            EXPECT_EQ(a.topLeft, b.topLeft);
            EXPECT_EQ(a.bottomRight, b.bottomRight);
            EXPECT_EQ(a.inside, b.inside);
        }
    }
    // The seam points to a local object, so it has to be put back before the test returns. The
    // checks above are all non-fatal, so a failure does not skip this line.
    GwSetThemeSeam(previous);
}

TEST(NativeTheme, WithWinesVisualStyleTheToolbarPartIsDrawn)
{
    FakeSystem system;
    ThemeUnderTest<CTKPBarThemeNative> theme(system);
    // Whether a style is there depends on the machine, so its absence skips the test instead of
    // failing it.
    if (!CTKPBarThemeNative::IsOpen(theme->m_themeToolbar))
        GTEST_SKIP() << "the toolbar class has no visual style";
    DibCanvas canvas(40, 30, kUntouched);
    theme->DrawButtonFace(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 40, 30), 1, 0, TRUE, FALSE, FALSE, TRUE,
                          TKPBAR_TOP);
    // The look depends on the installed style, so the test asks only that at least one pixel was
    // painted; the saved picture is there for judging the rest by eye.
    EXPECT_LT(canvas.CountColor(CRect(0, 0, 40, 30), kUntouched), 40 * 30);
    canvas.SavePng(L"bars-native-hot-button");
}

}  // namespace
