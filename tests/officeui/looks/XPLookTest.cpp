// The XP look: its palette computed from injected system colours (golden
// values worked out by hand from the blend rules), the low-colour and
// high-contrast branches, its answers, and its bar and menu drawing probed
// in memory DCs.
#include "officeui/controls/DARAToolbarEditBoxButton.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/ribbon/DARATagParser.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"
#include "XPLookFixture.h"

#include <gtest/gtest.h>

using namespace xplook;

namespace {

// One row of the golden table: the colours to inject, then the palette the look must compute from
// them. The name goes into the trace, since the checks sit in a loop and a failure would otherwise
// not tell which row it came from.
struct PaletteCase {
    const char* name;
    SystemColors in;
    COLORREF barBkgnd, menuLight, rarelyUsed, inactiveTabText, highlight, highlightDn, menuItemBorder,
        highlightChecked, separator, menuBorder, gripper, paneBorder;
};

// Lightness is halfway between the largest and smallest channel, over 255. The highlights come to
// (106 + 10) / 2 = 58, or 0.23, then (250 + 220) / 2 = 235, or 0.92, and 204 / 255 = 0.8 exactly.
// On the darker branch the pressed colour is about 87 percent of the hot one: 179 gives 155 and
// 237 gives 206. In the first row the bar background lies about 15 percent of the way from face to
// window, 212 to 218 on the way to 255. A change to a blend rule means working these rows out
// again.
const PaletteCase kPalettes[] = {
    // Classic Windows colours: a dark highlight takes the lightness <= 0.8 branch.
    {"classic",
     {RGB(212, 208, 200), RGB(255, 255, 255), RGB(128, 128, 128), RGB(10, 36, 106)},
     RGB(218, 215, 208), RGB(248, 248, 247), RGB(204, 202, 195), RGB(116, 114, 110), RGB(179, 186, 208),
     RGB(155, 161, 180), RGB(10, 36, 106), RGB(208, 212, 223), RGB(182, 179, 172), RGB(116, 114, 110),
     RGB(140, 140, 140), RGB(128, 128, 128)},
    // A light highlight (lightness above 0.8): pressed is lighter than hot.
    {"light highlight",
     {RGB(236, 233, 216), RGB(255, 255, 255), RGB(172, 168, 153), RGB(220, 230, 250)},
     RGB(238, 236, 222), RGB(252, 251, 249), RGB(223, 221, 208), RGB(129, 128, 118), RGB(220, 222, 226),
     RGB(237, 239, 244), RGB(184, 193, 210), RGB(246, 247, 249), RGB(203, 200, 186), RGB(129, 128, 118),
     RGB(189, 184, 168), RGB(172, 168, 153)},
    // Lightness exactly 0.8 still takes the darker branch.
    {"highlight at 0.8",
     {RGB(192, 192, 192), RGB(255, 255, 255), RGB(128, 128, 128), RGB(204, 204, 204)},
     RGB(201, 201, 201), RGB(246, 246, 246), RGB(188, 188, 188), RGB(105, 105, 105), RGB(237, 237, 237),
     RGB(206, 206, 206), RGB(204, 204, 204), RGB(239, 239, 239), RGB(165, 165, 165), RGB(105, 105, 105),
     RGB(140, 140, 140), RGB(128, 128, 128)},
};

// Checks the palette in full colour, without high contrast. A blend that is off by one in a single
// channel fails here, so rounding is part of what the table fixes.
TEST(XPLookPalette, FullColourGoldenTable)
{
    // The look and the injection are made anew for each row. At the end of a pass the injection is
    // destroyed before the look and reloads the real colours, so no row starts from the colours of
    // the one before.
    for (const PaletteCase& c : kPalettes) {
        SCOPED_TRACE(c.name);
        CDARAVisualManagerXP look(TRUE);
        InjectedColors injected(c.in);
        // The constructor ran before the injection, so the palette still comes from the real
        // system colours. This second computation is what makes it follow the injected ones;
        // without it the results would depend on the desktop's colour scheme.
        look.RefreshColors();
        EXPECT_EQ(c.barBkgnd, look.m_clrBarBkgnd);
        EXPECT_EQ(c.menuLight, look.m_clrMenuLight);
        EXPECT_EQ(c.rarelyUsed, look.m_clrMenuRarelyUsed);
        EXPECT_EQ(c.inactiveTabText, look.m_clrInactiveTabText);
        EXPECT_EQ(c.highlight, look.m_clrHighlight);
        EXPECT_EQ(c.highlightDn, look.m_clrHighlightDn);
        EXPECT_EQ(c.menuItemBorder, look.m_clrMenuItemBorder);
        EXPECT_EQ(c.highlightChecked, look.m_clrHighlightChecked);
        EXPECT_EQ(c.separator, look.m_clrSeparator);
        EXPECT_EQ(c.menuBorder, look.m_clrMenuBorder);
        EXPECT_EQ(c.gripper, look.m_clrGripper);
        EXPECT_EQ(c.paneBorder, look.m_clrPaneBorder);
        // Minus one means that no separate frame colour is set for pressed buttons.
        // OnDrawButtonBorder then frames them in the menu item border colour, as the test of the
        // pressed frame shows.
        EXPECT_EQ((COLORREF)-1, look.m_clrPressedButtonBorder);
        // The brushes follow their colours.
        EXPECT_EQ(c.barBkgnd, BrushColor(look.m_brBarBkgnd));
        EXPECT_EQ(c.highlight, BrushColor(look.m_brHighlight));
        EXPECT_EQ(c.menuLight, BrushColor(look.m_brMenuLight));
    }
}

// The tab background has no colour member checked here, so it is read back from its brush. A face
// with three equal channels must stay neutral: a shift in hue or saturation on the way through the
// lightness step would make the channels differ.
TEST(XPLookPalette, GreyFaceKeepsTabBackgroundGrey)
{
    CDARAVisualManagerXP look(TRUE);
    InjectedColors injected({RGB(192, 192, 192), RGB(255, 255, 255), RGB(128, 128, 128), RGB(10, 36, 106)});
    look.RefreshColors();
    // Lightness 0.753 moves halfway to white: 0.876 of 255.
    EXPECT_EQ(RGB(223, 223, 223), BrushColor(look.m_brTabBack));
}

// Below full colour or in high contrast the look copies system colours instead of blending them.
// The injected globals differ from one another, so a match tells which one was taken: 190, 191,
// 192 is the plain face and not the bar face, 111, 112, 113 the plain shadow and 21, 22, 23 the
// dark shadow. The window is 250 rather than 255 to keep it apart from pure white.
TEST(XPLookPalette, LowColourAndHighContrastTakePlainSystemColours)
{
    const SystemColors in = {RGB(212, 208, 200), RGB(250, 250, 250), RGB(128, 128, 128), RGB(10, 36, 106)};
    // Holds the four colours that depend on which of the three conditions applies; those that are
    // the same in all three are written straight into the checks. With a white high-contrast
    // scheme the highlight equals the bar background, so it is the border that sets a hot item
    // apart. With a black one the highlight and checked colours are the selection colour, and
    // rarely used items take the face.
    struct Case {
        const char* name;
        int bits;
        BOOL whiteHC, blackHC;
        COLORREF highlight, checked, rarelyUsed, itemBorder;
    } cases[] = {
        {"8 bpp", 8, FALSE, FALSE, RGB(190, 191, 192), RGB(250, 250, 250), RGB(231, 232, 233), RGB(10, 36, 106)},
        {"white HC", 32, TRUE, FALSE, RGB(190, 191, 192), RGB(250, 250, 250), RGB(231, 232, 233),
         RGB(21, 22, 23)},
        {"black HC", 32, FALSE, TRUE, RGB(10, 36, 106), RGB(10, 36, 106), RGB(190, 191, 192), RGB(21, 22, 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAVisualManagerXP look(TRUE);
        InjectedColors injected(in, c.bits, c.whiteHC, c.blackHC);
        look.RefreshColors();
        EXPECT_EQ(RGB(190, 191, 192), look.m_clrBarBkgnd);
        EXPECT_EQ(RGB(250, 250, 250), look.m_clrMenuLight);
        EXPECT_EQ(RGB(21, 22, 23), look.m_clrInactiveTabText);
        EXPECT_EQ(RGB(21, 22, 23), look.m_clrMenuBorder);
        EXPECT_EQ(RGB(111, 112, 113), look.m_clrSeparator);
        EXPECT_EQ(RGB(111, 112, 113), look.m_clrGripper);
        EXPECT_EQ(c.highlight, look.m_clrHighlight);
        // Hot and pressed share one colour in these modes, unlike in full colour, where the
        // pressed one is computed from its own rule.
        EXPECT_EQ(c.highlight, look.m_clrHighlightDn);
        EXPECT_EQ(c.checked, look.m_clrHighlightChecked);
        EXPECT_EQ(c.rarelyUsed, look.m_clrMenuRarelyUsed);
        EXPECT_EQ(c.itemBorder, look.m_clrMenuItemBorder);
    }
}

// Checks answers the look gives without drawing. No colours are injected, so expected values come
// either from members set here or from the live globals.
TEST(XPLookAnswers, BrightnessRuleAndButtonStates)
{
    CDARAVisualManagerXP look(TRUE);
    // Black text needs more than a high average. 129, 129, 129 gets black, while 128, 200, 200
    // averages 176 and still gets white, because one channel sits at 128. The third row shows the
    // same for blue.
    struct Case {
        COLORREF highlight, text;
    } cases[] = {
        {RGB(129, 129, 129), RGB(0, 0, 0)},
        {RGB(128, 200, 200), RGB(255, 255, 255)},
        {RGB(200, 200, 128), RGB(255, 255, 255)},
        {RGB(10, 36, 106), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // Written straight into the member, which the text colour is worked out from at the time
        // of the call; no refresh is needed, and one would overwrite it.
        look.m_clrHighlight = c.highlight;
        EXPECT_EQ(c.text, look.GetTextOnHighlight());
        EXPECT_EQ(c.text, look.GetHighlightedMenuItemTextColor(nullptr));
    }
    // A disabled button wins over the brightness rule: it gets the system's grey text whatever the
    // highlight is.
    CDARAToolbarMenuButton disabled;
    disabled.m_nStyle = DARA_TBBS_DISABLED;
    EXPECT_EQ(DARAGlobals().m_clrGrayText, look.GetHighlightedMenuItemTextColor(&disabled));

    // The first argument is the button's style, the second its drawing state. States 1 and 2 are
    // not normal, nor is a checked or indeterminate button in state 0. A state outside the known
    // ones, such as 3, counts as normal, and the disabled style does not change that.
    EXPECT_TRUE(look.IsNormalButtonState(0, 0));
    EXPECT_FALSE(look.IsNormalButtonState(0, 1));
    EXPECT_FALSE(look.IsNormalButtonState(0, 2));
    EXPECT_FALSE(look.IsNormalButtonState(DARA_TBBS_CHECKED, 0));
    EXPECT_FALSE(look.IsNormalButtonState(DARA_TBBS_INDETERMINATE, 0));
    EXPECT_TRUE(look.IsNormalButtonState(DARA_TBBS_DISABLED, 3));
    EXPECT_EQ(3, look.GetMenuImageMargin());
    EXPECT_EQ(4, look.m_nMenuShadowDepth);
    EXPECT_FALSE(look.m_bTasksPaneSwitch) << "the XP look clears the tasks-pane switch";
    EXPECT_TRUE(look.IsHighlightWholeMenuItem());
    // The menus ask under the base's name.
    EXPECT_TRUE(static_cast<CDARAVisualManager&>(look).IsMenuFullHighlight());
    CDARAToolbarButton checked(1, -1);
    checked.m_nStyle = DARA_TBBS_CHECKED;
    CDARAToolbarButton plain(2, -1);
    // An image is raised only on a button in its normal state: the checked one fails by its style
    // even in state 0, the plain one by state 2.
    EXPECT_FALSE(look.IsButtonImageRaised(&checked, 0));
    EXPECT_FALSE(look.IsButtonImageRaised(&plain, 2));
    EXPECT_TRUE(look.IsButtonImageRaised(&plain, 0));
}

// Checks that the grid and the slider take their colours from the look's current members and the
// globals.
TEST(XPLookAnswers, GridAndSliderColours)
{
    CDARAVisualManagerXP look(TRUE);
    look.m_clrHighlight = RGB(200, 210, 220);
    CDARAGridColors grid;
    // A marker put in before the call. It must still be there afterwards, because the look leaves
    // the header background to whatever the caller had set.
    grid.m_HeaderColors.m_clrBackground = RGB(5, 5, 5);
    ASSERT_TRUE(look.GetGridColors(nullptr, grid, RGB(7, 8, 9)));
    EXPECT_EQ(look.m_clrBarBkgnd, grid.m_EvenColors.m_clrBackground);
    EXPECT_EQ(look.m_clrMenuLight, grid.m_OddColors.m_clrBackground);
    EXPECT_EQ(RGB(7, 8, 9), grid.m_GroupColors.m_clrBackground);
    EXPECT_EQ(RGB(200, 210, 220), grid.m_SelColors.m_clrBackground);
    // The text on the selection follows the brightness rule: 200, 210 and 220 are all above 128,
    // so it is black.
    EXPECT_EQ(RGB(0, 0, 0), grid.m_SelColors.m_clrText);
    EXPECT_EQ(RGB(5, 5, 5), grid.m_HeaderColors.m_clrBackground);

    const CDARAGlobals& g = DARAGlobals();
    // The line and the fill follow different flags. The fill changes only when hot, and then
    // pressed chooses the darker colour; pressed without hot keeps the bar face. The line takes
    // the item border when hot or pressed, but disabled overrides that with the bar shadow while
    // leaving a hot fill as it is.
    struct Case {
        BOOL hot, pressed, disabled;
        COLORREF line, fill;
    } cases[] = {
        {FALSE, FALSE, FALSE, g.m_clrBarDarkShadow, g.m_clrBarFace},
        {TRUE, FALSE, FALSE, look.m_clrMenuItemBorder, look.m_clrHighlight},
        {TRUE, TRUE, FALSE, look.m_clrMenuItemBorder, look.m_clrHighlightDn},
        {FALSE, TRUE, FALSE, look.m_clrMenuItemBorder, g.m_clrBarFace},
        {TRUE, FALSE, TRUE, g.m_clrBarShadow, look.m_clrHighlight},
    };
    for (const Case& c : cases) {
        // Both start from a value that no row expects from the look, so an output left unwritten
        // shows up as a mismatch.
        COLORREF line = 1, fill = 1;
        look.GetRibbonSliderColors(nullptr, c.hot, c.pressed, c.disabled, line, fill);
        EXPECT_EQ(c.line, line);
        EXPECT_EQ(c.fill, fill);
    }
}

// TRUE stands for a horizontal bar, whose gripper runs upright at its left end. Five pixels are
// kept free at the top and bottom: 30 - 10 leaves the 20 rows from 5 to 24.
TEST_F(XPDrawing, HorizontalGripperIsADottedThreePixelBand)
{
    Canvas c(20, 30);
    look.OnDrawBarGripper(&c.dc, CRect(0, 0, 10, 30), TRUE, nullptr);
    // Band: x 4..6, y 5..24; rows alternate gripper and bar background.
    const CRect band(4, 5, 7, 25);
    // The bounds of both colours are joined because the rows alternate: the colour that starts at
    // row 5 ends at row 23, and the other one reaches row 24. Neither alone gives the full band.
    EXPECT_EQ(band, CRect(c.canvas.BoundsOfColor(look.m_clrGripper)) | CRect(c.canvas.BoundsOfColor(look.m_clrBarBkgnd)));
    int gripperRows = 0, backgroundRows = 0;
    for (int y = band.top; y < band.bottom; ++y) {
        const COLORREF px = c.At(5, y);
        EXPECT_EQ(px, c.At(4, y));
        EXPECT_EQ(px, c.At(6, y));
        // Adds one for a match and nothing otherwise. With 20 rows, ten of each colour also rules
        // out a row in some third colour.
        gripperRows += px == look.m_clrGripper;
        backgroundRows += px == look.m_clrBarBkgnd;
    }
    EXPECT_EQ(10, gripperRows);
    EXPECT_EQ(10, backgroundRows);
    EXPECT_EQ(kBack, c.At(3, 10));
    EXPECT_EQ(kBack, c.At(5, 4));
}

// The same band turned on its side: the colour changes from column to column and is constant down
// the three rows 4 to 6. Columns 4 and 25 lie just outside the free five pixels at either end and
// must keep the canvas colour.
TEST_F(XPDrawing, VerticalGripperAlternatesColumns)
{
    Canvas c(30, 20);
    look.OnDrawBarGripper(&c.dc, CRect(0, 0, 30, 10), FALSE, nullptr);
    EXPECT_NE(c.At(10, 5), c.At(11, 5));
    EXPECT_EQ(c.At(10, 4), c.At(10, 6));
    EXPECT_EQ(kBack, c.At(10, 3));
    EXPECT_EQ(kBack, c.At(4, 5));
    EXPECT_EQ(kBack, c.At(25, 5));
}

// At a height of 8, five free pixels at each end leave 8 - 10, a negative length. The drawing has
// to stop there rather than fill a rectangle turned inside out.
TEST_F(XPDrawing, TinyGripperDrawsNothing)
{
    Canvas c(10, 10);
    look.OnDrawBarGripper(&c.dc, CRect(0, 0, 10, 8), TRUE, nullptr);
    // The canvas has 100 pixels, so this difference is the number of pixels painted.
    EXPECT_EQ(0, 100 - c.canvas.CountColor(CRect(0, 0, 10, 10), kBack));
}

// With TRUE the line stands upright in the middle, at 9 / 2 = 4. It ends one pixel short of the
// rectangle, so row 19 stays as it was. With FALSE it lies at row 5 and runs from column 2 to
// column 17, the last one inside a right edge of 18.
TEST_F(XPDrawing, SeparatorIsOneLineInSeparatorColour)
{
    Canvas c(20, 20);
    look.OnDrawSeparator(&c.dc, nullptr, CRect(0, 0, 9, 20), TRUE);
    EXPECT_EQ(look.m_clrSeparator, c.At(4, 0));
    EXPECT_EQ(look.m_clrSeparator, c.At(4, 18));
    EXPECT_EQ(kBack, c.At(4, 19));
    EXPECT_EQ(kBack, c.At(3, 10));
    EXPECT_EQ(kBack, c.At(5, 10));

    Canvas v(20, 20);
    look.OnDrawSeparator(&v.dc, nullptr, CRect(2, 0, 18, 10), FALSE);
    EXPECT_EQ(look.m_clrSeparator, v.At(2, 5));
    EXPECT_EQ(look.m_clrSeparator, v.At(17, 5));
    EXPECT_EQ(kBack, v.At(10, 4));
    EXPECT_EQ(kBack, v.At(10, 6));
}

// The menu border is two pixels deep and not the same all round: inside the outer line the top and
// right are in the light menu colour and the left in the bar background. The middle must stay
// untouched, because the border is drawn separately from the contents.
TEST_F(XPDrawing, MenuBorderAndHighlightedItem)
{
    Canvas c(30, 30);
    look.OnDrawMenuBorder(&c.dc, nullptr, CRect(0, 0, 30, 30));
    EXPECT_EQ(look.m_clrMenuBorder, c.At(0, 0));
    EXPECT_EQ(look.m_clrMenuBorder, c.At(29, 29));
    EXPECT_EQ(look.m_clrMenuLight, c.At(15, 1));
    EXPECT_EQ(look.m_clrMenuLight, c.At(28, 15));
    EXPECT_EQ(look.m_clrBarBkgnd, c.At(1, 15));
    EXPECT_EQ(kBack, c.At(15, 15));

    Canvas item(30, 12);
    CDARAToolbarMenuButton button;
    // The text colour is passed in and replaced. The starting value is a marker, so a call that
    // forgot to set it would fail the next check.
    COLORREF text = RGB(1, 2, 3);
    look.OnHighlightMenuItem(&item.dc, &button, CRect(0, 0, 30, 12), text);
    EXPECT_EQ(look.GetHighlightedMenuItemTextColor(&button), text) << "the text colour that reads on the highlight";
    // The frame is set in by one pixel at the left and right: in a width of 30 it stands at
    // columns 1 and 28.
    EXPECT_EQ(kBack, item.At(0, 5));
    EXPECT_EQ(look.m_clrMenuItemBorder, item.At(1, 5));
    EXPECT_EQ(look.m_clrMenuItemBorder, item.At(28, 5));
    EXPECT_EQ(look.m_clrHighlight, item.At(15, 5));
    button.m_nStyle = DARA_TBBS_DISABLED;
    // Drawn over the highlighted item on purpose. The disabled fill has to cover the highlight
    // completely, not merely leave it out.
    look.OnHighlightMenuItem(&item.dc, &button, CRect(0, 0, 30, 12), text);
    EXPECT_EQ(look.m_clrMenuLight, item.At(15, 5));
    EXPECT_EQ(DARAGlobals().m_clrGrayText, text);
}

// The outer band takes two pixels, 0 and 1, and the bar face the next five, 2 to 6. The inner band
// thus reaches past the border width of 3 given in the call, and from pixel 7 on the window's
// contents keep what they had.
TEST_F(XPDrawing, FloatingToolbarBorderHasTwoBands)
{
    Canvas c(40, 30);
    look.OnDrawFloatingToolbarBorder(&c.dc, nullptr, CRect(0, 0, 40, 30), CRect(3, 3, 3, 3));
    EXPECT_EQ(BrushColor(look.m_brFloatingToolbarBorder), c.At(0, 15));
    EXPECT_EQ(BrushColor(look.m_brFloatingToolbarBorder), c.At(1, 15));
    EXPECT_EQ(injected.g.m_clrBarFace, c.At(2, 15));
    EXPECT_EQ(injected.g.m_clrBarFace, c.At(6, 15));
    EXPECT_EQ(kBack, c.At(7, 15));
    EXPECT_EQ(kBack, c.At(20, 15));
}

// The label fills its rectangle with the bar background and closes it with two lines, shadow above
// highlight, in the last two rows, 8 and 9 of 10. The result is the bar text colour the caller is
// to write with.
TEST_F(XPDrawing, MenuLabelReturnsBarText)
{
    Canvas c(20, 10);
    EXPECT_EQ(RGB(1, 2, 3), look.OnDrawMenuLabel(&c.dc, CRect(0, 0, 20, 10)));
    EXPECT_EQ(look.m_clrBarBkgnd, c.At(10, 3));
    EXPECT_EQ(injected.g.m_clrBarShadow, c.At(10, 8));
    EXPECT_EQ(injected.g.m_clrBarHighlight, c.At(10, 9));
}

}  // namespace

namespace {

// Runs the fill and the frame one after the other on the same canvas, as a button is painted, and
// checks after each step. States are 0 for normal, 1 for pressed and 2 for hot; a checked style or
// an open menu changes what a state means.
TEST_F(XPDrawing, ButtonFillAndFrameByStateAndStyle)
{
    struct Case {
        const char* name;
        UINT style;
        bool dropped;
        int state;
        // Picks the expected colour from the look; null means nothing may be painted. The lambdas
        // capture nothing, which is what lets them convert to a plain function pointer.
        COLORREF (*fill)(CDARAVisualManagerXP&);
        bool framed;
        bool insetFill;
    } cases[] = {
        {"normal paints nothing", 0, false, 0, nullptr, false, false},
        {"unknown state paints nothing", 0, false, 3, nullptr, false, false},
        {"hot", 0, false, 2, [](CDARAVisualManagerXP& l) { return l.m_clrHighlight; }, true, true},
        {"pressed style", 0x20000, false, 1, [](CDARAVisualManagerXP& l) { return l.m_clrHighlightDn; }, true, true},
        {"checked", DARA_TBBS_CHECKED, false, 1,
         [](CDARAVisualManagerXP& l) { return l.m_clrHighlightChecked; }, true, false},
        {"checked and hot", DARA_TBBS_CHECKED, false, 2,
         [](CDARAVisualManagerXP& l) { return l.m_clrHighlightDn; }, true, false},
        {"dropped menu button", 0, true, 1, [](CDARAVisualManagerXP& l) { return l.m_clrBarBkgnd; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 20);
        CDARAToolbarMenuButton button;
        button.m_nStyle = c.style;
        button.m_bDroppedDown = c.dropped;
        const CRect rect(2, 2, 18, 18);
        look.OnFillCheckedButton(&canvas.dc, &button, rect, c.state);
        if (!c.fill) {
            EXPECT_EQ(kBack, canvas.At(10, 10));
        } else {
            EXPECT_EQ(c.fill(look), canvas.At(10, 10));
            // Unless checked, the fill leaves the frame's outer pixel alone.
            EXPECT_EQ(c.insetFill ? kBack : c.fill(look), canvas.At(2, 10));
        }
        look.OnDrawButtonBorder(&canvas.dc, &button, rect, c.state);
        // An open menu button is framed like the menu below it, so that the two join; the other
        // framed states use the item border.
        const COLORREF frame = c.dropped ? look.m_clrMenuBorder : look.m_clrMenuItemBorder;
        EXPECT_EQ(c.framed ? frame : kBack, canvas.At(2, 10));
        EXPECT_EQ(c.framed ? frame : kBack, canvas.At(17, 17));
    }
}

// The hot face goes missing for just one combination: customizing, no Alt-drag in progress and a
// button that is not locked. Each further row changes one of these and gets the face back.
TEST_F(XPDrawing, CustomizingHidesTheHotFaceOfUnlockedButtonsOnly)
{
    const struct {
        const char* name;
        BOOL customizing, altDragging, locked;
        bool drawn;
    } cases[] = {
        {"not customizing", FALSE, FALSE, FALSE, true},
        {"customizing an unlocked button", TRUE, FALSE, FALSE, false},
        {"customizing a locked button", TRUE, FALSE, TRUE, true},
        {"an Alt-drag of an unlocked button", TRUE, TRUE, FALSE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 20);
        CDARAToolbarButton button;
        button.m_nID = 100;
        button.m_bLocked = c.locked;
        CDARAToolBar::s_bCustomizing = c.customizing;
        CDARAToolBar::s_bAltDragging = c.altDragging;
        look.OnFillCheckedButton(&canvas.dc, &button, CRect(2, 2, 18, 18), 2);
        // These flags are static and shared by all toolbars, so they are cleared right after the
        // drawing and before the check. Left set, they would hide hot faces in later tests.
        CDARAToolBar::s_bCustomizing = CDARAToolBar::s_bAltDragging = FALSE;
        EXPECT_EQ(c.drawn ? look.m_clrHighlight : kBack, canvas.At(10, 10));
    }
}

// The first half draws without touching s_bFlatField and so relies on it being TRUE beforehand,
// the value the second half puts back. The sunken edges are compared with GetSysColor and not with
// the injected globals.
TEST_F(XPDrawing, EditBoxesNotDrawnFlatKeepTheSunkenField)
{
    Canvas flat(20, 20);
    look.OnDrawEditBorder(&flat.dc, CRect(0, 0, 20, 20), FALSE, TRUE, nullptr);
    EXPECT_EQ(look.m_clrMenuItemBorder, flat.At(0, 10));

    CDARAToolbarEditBoxButton::s_bFlatField = FALSE;
    Canvas sunken(20, 20);
    look.OnDrawEditBorder(&sunken.dc, CRect(0, 0, 20, 20), FALSE, TRUE, nullptr);
    CDARAToolbarEditBoxButton::s_bFlatField = TRUE;
    // The outer edge dark at the top left, light at the bottom right.
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), sunken.At(0, 10));
    EXPECT_EQ(::GetSysColor(COLOR_3DHILIGHT), sunken.At(19, 10));
}

// The extra colour applies to state 1 and to rectangles larger than 5 pixels both ways: 6 by 6
// gets it, while 5 by 6 and 6 by 5 fall back to the item border, as does the hot state at full
// size.
TEST_F(XPDrawing, PressedFrameColourOnlyWhenSetAndLargeEnough)
{
    look.m_clrPressedButtonBorder = RGB(1, 100, 200);
    CDARAToolbarButton button;
    struct Case {
        CRect rect;
        int state;
        COLORREF frame;
    } cases[] = {
        {CRect(0, 0, 6, 6), 1, RGB(1, 100, 200)},
        {CRect(0, 0, 5, 6), 1, look.m_clrMenuItemBorder},
        {CRect(0, 0, 6, 5), 1, look.m_clrMenuItemBorder},
        {CRect(0, 0, 6, 6), 2, look.m_clrMenuItemBorder},
    };
    for (const Case& c : cases) {
        Canvas canvas(10, 10);
        look.OnDrawButtonBorder(&canvas.dc, &button, c.rect, c.state);
        EXPECT_EQ(c.frame, canvas.At(0, 0));
    }
}

}  // namespace

namespace {

// Both helpers are static and need no look. Minus one is the answer for a command without a glyph,
// and it is what keeps the drawing of such a button from painting.
TEST(XPControls, SystemButtonGlyphsAndSpinHalves)
{
    EXPECT_EQ(3, CDARAVisualManagerXP::GetSystemButtonGlyph(SC_MINIMIZE));
    EXPECT_EQ(5, CDARAVisualManagerXP::GetSystemButtonGlyph(SC_CLOSE));
    EXPECT_EQ(4, CDARAVisualManagerXP::GetSystemButtonGlyph(SC_RESTORE));
    EXPECT_EQ(-1, CDARAVisualManagerXP::GetSystemButtonGlyph(SC_MAXIMIZE));

    // An odd length gives the extra pixel to the first half: 11 splits into 6 and 5. The split
    // counts from the rectangle's own edge, so a width of 13 starting at 2 divides at 2 + 7 = 9.
    // The halves meet without a gap or an overlap.
    struct Case {
        CRect rect;
        BOOL horz;
        CRect first, second;
    } cases[] = {
        {CRect(0, 0, 10, 11), FALSE, CRect(0, 0, 10, 6), CRect(0, 6, 10, 11)},
        {CRect(0, 0, 10, 12), FALSE, CRect(0, 0, 10, 6), CRect(0, 6, 10, 12)},
        {CRect(2, 0, 15, 8), TRUE, CRect(2, 0, 9, 8), CRect(9, 0, 15, 8)},
    };
    for (const Case& c : cases) {
        CRect first, second;
        CDARAVisualManagerXP::SplitSpinRect(c.rect, c.horz, first, second);
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.second, second);
    }
}

// SC_MAXIMIZE has no glyph, so even a highlighted button leaves all 16 x 16 = 256 pixels alone.
// For a known command the highlight brings a frame and a fill, and the style bit 0x20000 turns
// that fill into the pressed colour.
TEST_F(XPDrawing, SystemButtonPaintsOnlyKnownCommands)
{
    Canvas other(16, 16);
    look.OnDrawMenuSystemButton(&other.dc, CRect(0, 0, 16, 16), SC_MAXIMIZE, 0, TRUE);
    EXPECT_EQ(256, other.canvas.CountColor(CRect(0, 0, 16, 16), kBack));

    Canvas close(16, 16);
    look.OnDrawMenuSystemButton(&close.dc, CRect(0, 0, 16, 16), SC_CLOSE, 0, TRUE);
    EXPECT_EQ(look.m_clrMenuItemBorder, close.At(0, 0));
    EXPECT_EQ(look.m_clrHighlight, close.At(1, 1));

    Canvas pressed(16, 16);
    look.OnDrawMenuSystemButton(&pressed.dc, CRect(0, 0, 16, 16), SC_CLOSE, 0x20000, TRUE);
    EXPECT_EQ(look.m_clrHighlightDn, pressed.At(1, 1));

    Canvas plain(16, 16);
    look.OnDrawMenuSystemButton(&plain.dc, CRect(0, 0, 16, 16), SC_CLOSE, 0, FALSE);
    EXPECT_EQ(kBack, plain.At(0, 0));
    // Without highlight there is neither frame nor fill, so the corner keeps the canvas colour and
    // the glyph alone lowers the count. No single glyph pixel is checked, which leaves its shape
    // free to change.
    EXPECT_LT(plain.canvas.CountColor(CRect(0, 0, 16, 16), kBack), 256);  // the glyph
}

// A height of 21 splits at row 11, so the second half covers rows 11 to 20. The pressed half is
// filled right up to its corner, while the highlighted half has a frame with the fill inside it.
TEST_F(XPDrawing, SpinHalvesPressedAndHighlighted)
{
    Canvas c(10, 21);
    // 0x1: the first half pressed; 0x8: the second half highlighted.
    look.OnDrawSpinButtons(&c.dc, CRect(0, 0, 10, 21), 0x1 | 0x8, FALSE, nullptr);
    EXPECT_EQ(look.m_clrHighlightDn, c.At(0, 0));
    EXPECT_EQ(look.m_clrMenuItemBorder, c.At(0, 11));
    EXPECT_EQ(look.m_clrMenuItemBorder, c.At(9, 20));
    EXPECT_EQ(look.m_clrHighlight, c.At(1, 12));

    Canvas idle(10, 20);
    look.OnDrawSpinButtons(&idle.dc, CRect(0, 0, 10, 20), 0, FALSE, nullptr);
    // With no flags set, the halves are drawn as raised buttons instead: a light edge at the top
    // left around the bar face.
    EXPECT_EQ(injected.g.m_clrBarHighlight, idle.At(0, 0));
    EXPECT_EQ(injected.g.m_clrBarFace, idle.At(1, 1));
}

// Several small parts share this test. Where a call must paint nothing, it comes first on its
// canvas, so that the count of untouched pixels is still meaningful.
TEST_F(XPDrawing, PanesCombosEditsAndListItems)
{
    Canvas pane(20, 10);
    // Style 0x100 suppresses the pane's border, hence all 20 x 10 pixels stay. The second call on
    // the same canvas, without it, draws the frame but not the inside.
    look.OnDrawStatusBarPaneBorder(&pane.dc, nullptr, CRect(0, 0, 20, 10), 0, 0x100);
    EXPECT_EQ(200, pane.canvas.CountColor(CRect(0, 0, 20, 10), kBack));
    look.OnDrawStatusBarPaneBorder(&pane.dc, nullptr, CRect(0, 0, 20, 10), 0, 0);
    EXPECT_EQ(look.m_clrPaneBorder, pane.At(0, 5));
    EXPECT_EQ(kBack, pane.At(10, 5));

    Canvas combo(16, 20);
    look.OnDrawComboDropButton(&combo.dc, CRect(0, 0, 16, 20), FALSE, FALSE, FALSE, nullptr);
    EXPECT_EQ(injected.g.m_clrWindow, combo.At(0, 0));
    EXPECT_EQ(injected.g.m_clrBarFace, combo.At(2, 2));
    look.OnDrawComboDropButton(&combo.dc, CRect(0, 0, 16, 20), FALSE, FALSE, TRUE, nullptr);
    EXPECT_EQ(look.m_clrMenuItemBorder, combo.At(0, 2));
    EXPECT_EQ(look.m_clrHighlight, combo.At(2, 2));

    Canvas border(20, 20);
    look.OnDrawComboBorder(&border.dc, CRect(0, 0, 20, 20), FALSE, FALSE, FALSE, nullptr);
    look.OnDrawEditBorder(&border.dc, CRect(0, 0, 20, 20), FALSE, FALSE, nullptr);
    EXPECT_EQ(400, border.canvas.CountColor(CRect(0, 0, 20, 20), kBack));
    look.OnDrawComboBorder(&border.dc, CRect(0, 0, 20, 20), FALSE, TRUE, FALSE, nullptr);
    // The combo's frame is set in by one pixel, so the corner stays free. The edit box's frame
    // lies on the outer edge instead.
    EXPECT_EQ(kBack, border.At(0, 0));
    EXPECT_EQ(look.m_clrMenuItemBorder, border.At(1, 1));

    // Selection and hover combine as on a checked button: both together take the pressed colour,
    // selection alone the checked one. With neither, no fill and no frame is drawn, but the text
    // colour is returned all the same.
    struct Case {
        BOOL hot, selected;
        COLORREF fill;
    } cases[] = {{TRUE, TRUE, look.m_clrHighlightDn},
                 {FALSE, TRUE, look.m_clrHighlightChecked},
                 {TRUE, FALSE, look.m_clrHighlight},
                 {FALSE, FALSE, kBack}};
    for (const Case& c : cases) {
        Canvas item(20, 10);
        EXPECT_EQ(injected.g.m_clrButtonText,
                  look.OnFillListBoxItem(&item.dc, 0, 1, CRect(0, 0, 20, 10), c.hot, c.selected));
        EXPECT_EQ(c.fill, item.At(10, 5));
        EXPECT_EQ(c.fill == kBack ? kBack : look.m_clrMenuItemBorder, item.At(0, 5));
    }
}

}  // namespace

namespace {

// The fill depends on the kind of bar and its flags, which are set by hand on plain objects. The
// dialog row expects the plain face, 190, 191, 192, which differs from the injected bar face, so
// taking the wrong one of the two is noticed.
TEST_F(XPDrawing, BarBackgroundsByBarKind)
{
    CDARAToolBar toolbar;
    CDARAPopupMenuBar menuBar;
    CDARAToolBar dialogBar;
    dialogBar.m_bIsDlgControl = TRUE;
    CDARAToolBar glassBar;
    glassBar.m_bOnGlass = TRUE;
    struct Case {
        const char* name;
        CDARABaseControlBar* bar;
        COLORREF fill;
    } cases[] = {
        {"toolbar", &toolbar, look.m_clrBarBkgnd},
        {"popup menu", &menuBar, look.m_clrMenuLight},
        {"dialog toolbar", &dialogBar, injected.g.m_clrFace},
        {"on glass", &glassBar, RGB(0, 0, 0)},
    };
    injected.g.m_brFace.DeleteObject();
    injected.g.m_brFace.CreateSolidBrush(injected.g.m_clrFace);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Right of a popup menu's image column.
        Canvas canvas(60, 10);
        look.OnFillBarBackground(&canvas.dc, c.bar, CRect(0, 0, 60, 10), CRect(0, 0, 0, 0), FALSE);
        // Column 50 is far enough right to miss a popup menu's image column, which has a colour of
        // its own and would hide the light menu fill.
        EXPECT_EQ(c.fill, canvas.At(50, 5));
    }
}

TEST_F(XPDrawing, DisabledTextOfRibbonsAndBars)
{
    // The injection leaves grey text alone, so it is set here. The palette is not refreshed
    // afterwards: the look has to read the global at the time of the call.
    injected.g.m_clrGrayText = RGB(140, 141, 142);
    // Ribbon items take the system's grey text, not a colour of this look.
    EXPECT_EQ(RGB(140, 141, 142), look.GetRibbonDisabledTextColor(TRUE));
    EXPECT_EQ(RGB(140, 141, 142), look.GetToolbarDisabledTextColor());
    // A bar: the bar shadow in the look's colours, the button shadow on a dialog.
    CDARAToolBar toolbar;
    CDARAToolBar dialogBar;
    dialogBar.m_bIsDlgControl = TRUE;
    // A function declared in a derived class hides the base's overloads of the same name. Calling
    // through a base reference reaches the one that takes a bar, whatever the look itself
    // declares.
    CDARAVisualManager& asBase = look;
    EXPECT_EQ(injected.g.m_clrBarShadow, asBase.GetToolbarDisabledTextColor(&toolbar));
    EXPECT_EQ(injected.g.m_clrShadow, asBase.GetToolbarDisabledTextColor(&dialogBar));
}

// The image strip is not handed a look, so this test puts the XP look in as the installed one and
// compares with that instance instead of a local object. LookRestorer has to live until the end of
// the test.
TEST(XPLookImages, HotImageShadowIsTheHighlightDarkened)
{
    const LookRestorer restore(RUNTIME_CLASS(CDARAVisualManagerXP));
    auto* look = DYNAMIC_DOWNCAST(CDARAVisualManagerXP, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, look);
    // A precondition: if the highlight were equal to the bar face, the shadow check below would
    // say little about which colour had been used.
    ASSERT_NE(DARAGlobals().m_clrBarFace, look->m_clrHighlight);

    // A 24-bit red square on a magenta (transparent) ground.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = 16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    LPVOID bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, bmp);
    // Three bytes a pixel make 48 a row, already a multiple of four, so the rows need no padding.
    // The bytes go blue, green, red: 0, 0, 255 is red and 255, 0, 255 magenta. A positive height
    // stores the bottom row first, but the square spans 4 to 11 both ways and looks the same
    // turned over.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            BYTE* p = static_cast<BYTE*>(bits) + y * 48 + x * 3;
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            p[0] = inside ? 0 : 255;
            p[1] = 0;
            p[2] = 255;
        }
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(16, 16));
    strip.SetMapTo3DColors(FALSE);
    // Zero is the index of the first image. The bitmap is deleted right after this, before
    // anything is drawn, so the strip cannot depend on the handle.
    ASSERT_EQ(0, strip.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);
    strip.SetTransparentColor(RGB(255, 0, 255));

    Canvas canvas(20, 20);
    CDARAImageDrawInfo drawInfo;
    // Drawing has to stand between PrepareDrawing and EndDrawing, which share the same drawInfo.
    ASSERT_TRUE(strip.PrepareDrawing(drawInfo, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawImage(&canvas.dc, 0, 0, 0, FALSE, FALSE, FALSE, TRUE, FALSE));
    strip.EndDrawing(drawInfo);
    // The middle of the square was red and must come out in one flat shadow colour. The pixel at
    // 1, 1 was magenta, so there the canvas shows through.
    EXPECT_EQ(CDARADCPainter::ScaleColor(look->m_clrHighlight, 67), canvas.At(8, 8));
    EXPECT_EQ(kBack, canvas.At(1, 1));
}

// Each CBRS_BORDER bit draws its own side and takes one pixel off the rectangle there. The
// rectangle is passed by reference and comes back as the space left inside: with all four bits, 20
// by 10 becomes 1, 1, 19, 9.
TEST_F(XPDrawing, BarBorderLinesByStyleBits)
{
    CDARAToolBar bar;
    struct Case {
        DWORD style;
        bool left, top, right, bottom;
    } cases[] = {
        {0, false, false, false, false},
        {CBRS_BORDER_LEFT, true, false, false, false},
        {CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM, false, true, false, true},
        {CBRS_BORDER_ANY, true, true, true, true},
    };
    for (const Case& c : cases) {
        bar.m_dwStyle = c.style;
        Canvas canvas(20, 10);
        CRect rect(0, 0, 20, 10);
        look.OnDrawBarBorder(&canvas.dc, &bar, rect);
        const COLORREF face = injected.g.m_clrBarFace;
        EXPECT_EQ(c.left ? face : kBack, canvas.At(0, 5)) << c.style;
        EXPECT_EQ(c.top ? face : kBack, canvas.At(10, 0)) << c.style;
        EXPECT_EQ(c.right ? face : kBack, canvas.At(19, 5)) << c.style;
        EXPECT_EQ(c.bottom ? face : kBack, canvas.At(10, 9)) << c.style;
        EXPECT_EQ(CRect(c.left ? 1 : 0, c.top ? 1 : 0, c.right ? 19 : 20, c.bottom ? 9 : 10), rect) << c.style;
    }
}

}  // namespace

namespace {

// The scroll button also paints the row above its rectangle: row 1 is bar face although the top is
// 2, and row 0 stays free. The arrow is found by counting black pixels inside the frame, not by
// its exact shape.
TEST_F(XPDrawing, MenuScrollButtonAndTearOffCaption)
{
    Canvas scroll(20, 16);
    look.OnDrawMenuScrollButton(&scroll.dc, CRect(0, 2, 20, 14), TRUE, TRUE, FALSE, FALSE);
    EXPECT_EQ(injected.g.m_clrBarFace, scroll.At(0, 1));
    EXPECT_EQ(kBack, scroll.At(0, 0));
    EXPECT_EQ(injected.g.m_clrBarShadow, scroll.At(8, 2));
    EXPECT_EQ(injected.g.m_clrBarShadow, scroll.At(8, 12));
    EXPECT_GT(scroll.canvas.CountColor(CRect(4, 3, 16, 12), RGB(0, 0, 0)), 0);  // the arrow

    Canvas idle(60, 12);
    look.OnDrawTearOffCaption(&idle.dc, CRect(0, 0, 60, 12), FALSE);
    EXPECT_EQ(look.m_clrMenuLight, idle.At(0, 5));
    EXPECT_EQ(look.m_clrBarBkgnd, idle.At(5, 5));
    // The grip: 32 pixels wide around the middle, rows alternating.
    EXPECT_NE(idle.At(30, 4), idle.At(30, 5));
    // The grip is centred: (60 - 32) / 2 = 14 is its first column. Column 13 must therefore be
    // plain background in both an even and an odd row.
    EXPECT_EQ(look.m_clrBarBkgnd, idle.At(13, 4));
    EXPECT_EQ(look.m_clrBarBkgnd, idle.At(13, 5));

    Canvas active(60, 12);
    look.OnDrawTearOffCaption(&active.dc, CRect(0, 0, 60, 12), TRUE);
    EXPECT_EQ(injected.g.m_clrBarDarkShadow, active.At(1, 5));
    EXPECT_EQ(look.m_clrHighlight, active.At(5, 5));
}

// The shadow falls to the right of and below the menu, 4 pixels deep, so for a right edge of 40
// column 41 lies in it. The canvas is made white first because a shadow only darkens what is
// there. An empty rectangle excludes nothing.
TEST_F(XPDrawing, MenuShadowSparesTheExcludedButton)
{
    const COLORREF white = RGB(255, 255, 255);
    Canvas direct(60, 60);
    direct.canvas.Fill(white);
    ASSERT_TRUE(look.OnDrawMenuShadow(&direct.dc, CRect(10, 10, 40, 40), CRect(), 4, 100, 50, nullptr, nullptr,
                                      FALSE));
    EXPECT_NE(white, direct.At(41, 30));
    EXPECT_NE(white, direct.At(41, 41));

    Canvas spared(60, 60);
    spared.canvas.Fill(white);
    // The excluded rectangle starts at 38, 38, so it covers the corner at 41, 41 and the piece
    // below the menu at 39, 42. The right side at row 30 lies above it and is still shaded.
    ASSERT_TRUE(look.OnDrawMenuShadow(&spared.dc, CRect(10, 10, 40, 40), CRect(38, 38, 50, 50), 4, 100, 50,
                                      nullptr, nullptr, FALSE));
    EXPECT_NE(white, spared.At(41, 30));
    EXPECT_EQ(white, spared.At(41, 41));
    EXPECT_EQ(white, spared.At(39, 42));
}

}  // namespace

namespace {

// Checks the column first as a rectangle and then as painted: 4 to 28 means that column 27 is the
// last one filled.
TEST_F(XPDrawing, RarelyUsedItemsColumn)
{
    // Margin 3: one pixel left of the items, 16 + 6 + 2 pixels wide.
    EXPECT_EQ(CRect(4, 10, 28, 50), look.GetRareItemsColumn(CRect(5, 10, 100, 50)));
    Canvas c(40, 20);
    look.OnHighlightRareMenuItems(&c.dc, CRect(5, 0, 40, 20));
    EXPECT_EQ(look.m_clrMenuRarelyUsed, c.At(4, 10));
    EXPECT_EQ(look.m_clrMenuRarelyUsed, c.At(27, 10));
    EXPECT_EQ(kBack, c.At(28, 10));
    EXPECT_EQ(kBack, c.At(3, 10));

    // Larger menu images widen the column with them.
    const CSize saved = CDARAToolBar::s_sizeMenuImage;
    // The image size is static and shared by all toolbars, so it is saved and put back before the
    // checks. With 24-pixel images the width is 24 + 6 + 2 = 32, and the column ends at 4 + 32 =
    // 36.
    CDARAToolBar::s_sizeMenuImage = CSize(24, 24);
    const double scale = DARAGlobals().m_dblScale;
    // Fixed at 1 so that the expected width does not depend on the display scaling of the machine
    // running the test.
    DARAGlobals().m_dblScale = 1.0;
    Canvas wide(40, 20);
    look.OnHighlightRareMenuItems(&wide.dc, CRect(5, 0, 40, 20));
    CDARAToolBar::s_sizeMenuImage = saved;
    DARAGlobals().m_dblScale = scale;
    EXPECT_EQ(look.m_clrMenuRarelyUsed, wide.At(35, 10));
    EXPECT_EQ(kBack, wide.At(36, 10));
}

}  // namespace

namespace {

// A mini frame that says it holds a toolbar.
class ToolbarMiniFrame : public CDARAMiniFrameWnd {
public:
    // This answer is all that sets the class apart from the plain frame used beside it, so a
    // different caption fill can come from nothing else.
    BOOL HoldsToolBar() const override { return TRUE; }
};

// The kind of frame decides the caption: a toolbar's takes the floating border colour, a plain
// active one the system's caption colour and a task pane's the bar face with bar text. The
// splitter has a shadow line with a face line inside it and leaves the rest alone.
TEST_F(XPDrawing, MiniFrameCaptionsAndSplitters)
{
    injected.g.m_clrActiveCaption = RGB(0, 84, 227);
    // A brush keeps the colour it was made with, so changing the colour member is not enough. The
    // injection does not cover the caption, which is why both are set here; its destructor reloads
    // the system colours afterwards.
    injected.g.m_brActiveCaption.DeleteObject();
    injected.g.m_brActiveCaption.CreateSolidBrush(injected.g.m_clrActiveCaption);
    ToolbarMiniFrame toolbarFrame;
    CDARAMiniFrameWnd plainFrame;
    Canvas toolbar(20, 10);
    EXPECT_EQ(injected.g.m_clrCaptionText, look.OnFillMiniFrameCaption(&toolbar.dc, CRect(0, 0, 20, 10),
                                                                       &toolbarFrame, TRUE));
    EXPECT_EQ(BrushColor(look.m_brFloatingToolbarBorder), toolbar.At(10, 5));
    Canvas plain(20, 10);
    look.OnFillMiniFrameCaption(&plain.dc, CRect(0, 0, 20, 10), &plainFrame, TRUE);
    EXPECT_EQ(RGB(0, 84, 227), plain.At(10, 5));
    // A floating task pane: the bar face with the bars' text.
    CDARATaskPaneMiniFrameWnd taskPaneFrame;
    Canvas taskPane(20, 10);
    EXPECT_EQ(injected.g.m_clrBarText,
              look.OnFillMiniFrameCaption(&taskPane.dc, CRect(0, 0, 20, 10), &taskPaneFrame, TRUE));
    EXPECT_EQ(injected.g.m_clrBarFace, taskPane.At(10, 5));

    Canvas splitter(20, 20);
    look.OnDrawSplitterBorder(&splitter.dc, nullptr, CRect(0, 0, 20, 20));
    EXPECT_EQ(injected.g.m_clrBarShadow, splitter.At(0, 10));
    EXPECT_EQ(injected.g.m_clrBarFace, splitter.At(1, 10));
    EXPECT_EQ(kBack, splitter.At(2, 10));
}

}  // namespace
