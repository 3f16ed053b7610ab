// The 2003 look's grid and ribbon drawing probed in memory DCs: the
// gradient expand box, themed and lined headers, the grid's colour set,
// category tabs, panel captions, button groups, context captions, status
// panes, zoom buttons, progress bars and the toolbar separator, each with
// its fallback on classic displays or without the theme class.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButtonsGroup.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"
#include "officeui/ribbon/DARATagParser.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "CanvasDraw.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using uitest::DibCanvas;

namespace {

// The rectangle is stored by value because the recorder gets only a pointer to the caller's RECT,
// which may be gone by the time a test looks at the entry.
struct ThemeCall {
    HTHEME theme;
    int part, state;
    CRect rect;
};
// Kept at namespace scope because the recorder is a plain function pointer and has no object to
// write to. The constructor of Probe2003 empties it as its last step and TearDown empties it
// again, so a test that builds a new probe for each case starts each case with no entries.
std::vector<ThemeCall> g_calls;
HRESULT WINAPI RecordThemeCall(HTHEME theme, HDC, int part, int state, const RECT* rect, const RECT*)
{
    g_calls.push_back({theme, part, state, CRect(*rect)});
    return S_OK;
}
// Three different non-null values, so that a check on the recorded handle tells which theme class
// was chosen. They name no theme that was ever opened and must not reach the real theme library.
const HTHEME kHeaderHandle = reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x71));
const HTHEME kProgressHandle = reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x72));
const HTHEME kStatusHandle = reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x73));

// The 2003 look on a full-colour display with known colours, its header,
// progress and status classes open on a drawing recorder.
class Probe2003 : public CDARAVisualManager2003 {
public:
    // The order matters. CloseThemes runs first, while the members still hold what the base
    // constructor opened; overwriting them earlier would lose those handles. Then the drawing
    // entry point is saved and replaced, and last the handles are set. A non-null handle is what
    // steers the look onto its themed path, so a test reaches the fallback by setting one handle
    // back to null.
    Probe2003() : CDARAVisualManager2003(TRUE)
    {
        CloseThemes();
        m_realDraw = m_pfnDrawThemeBackground;
        m_pfnDrawThemeBackground = RecordThemeCall;
        m_hThemeHeader = kHeaderHandle;
        m_hThemeProgress = kProgressHandle;
        m_hThemeStatusBar = kStatusHandle;
        m_clrToolBarGradientDark = RGB(0, 0, 160);
        m_clrToolBarGradientLight = RGB(200, 210, 250);
        m_clrToolBarBottomLine = RGB(1, 2, 3);
        m_clrHighlightMenuItem = RGB(255, 238, 194);
        m_clrHighlightGradientDark = RGB(250, 120, 20);
        m_clrHighlightGradientLight = RGB(255, 250, 200);
        m_clrHighlightDnGradientDark = RGB(200, 60, 0);
        m_clrHighlightDnGradientLight = RGB(240, 150, 90);
        m_clrBarGradientDark = RGB(100, 140, 220);
        m_clrMenuItemBorder = RGB(0, 0, 128);
        // Pens and brushes carry their own colour, so changing a colour member leaves those
        // already made as they were. The ones the tests probe are therefore made again here, in
        // colours that differ from the members above.
        Pen(m_penGridExpandBoxLight, RGB(230, 230, 230));
        Pen(m_penGridExpandBoxDark, RGB(40, 50, 60));
        Pen(m_penSeparator, RGB(60, 70, 80));
        Pen(m_penSeparatorLight, RGB(250, 251, 252));
        m_brHighlight.DeleteObject();
        m_brHighlight.CreateSolidBrush(RGB(255, 230, 150));
        m_brHighlightDn.DeleteObject();
        m_brHighlightDn.CreateSolidBrush(RGB(255, 170, 100));
        // The look's construction reloads the library's colours.
        CDARAGlobals& g = DARAGlobals();
        g.m_nBitsPerPixel = 32;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
        g.m_clrBarFace = RGB(236, 233, 216);
        g.m_clrBarShadow = RGB(120, 110, 100);
        g.m_clrBarDarkShadow = RGB(50, 40, 30);
        g.m_clrBarLight = RGB(245, 244, 243);
        g.m_clrBarText = RGB(5, 5, 5);
        g.m_clrHighlight = RGB(254, 253, 252);
        g.m_clrDarkShadow = RGB(30, 31, 32);
        // Same reason as for the look's pens: the global pen would keep the old shadow after
        // m_clrBarShadow has changed, and code drawing with the pen would differ from code using
        // the colour.
        g.m_penBarShadow.DeleteObject();
        g.m_penBarShadow.CreatePen(PS_SOLID, 1, g.m_clrBarShadow);
        g_calls.clear();
    }
    // This body runs before the base destructor. The handles are cleared so that the base finds
    // nothing to close, and the saved drawing function goes back in place of the recorder.
    ~Probe2003() override
    {
        m_hThemeHeader = m_hThemeProgress = m_hThemeStatusBar = nullptr;
        m_pfnDrawThemeBackground = m_realDraw;
    }
    // The old pen has to go first: CreatePen attaches the new handle, and MFC asserts if the
    // object already holds one. DeleteObject on an empty CPen just returns FALSE, so this also
    // works for a pen that was not made yet.
    static void Pen(CPen& pen, COLORREF clr)
    {
        pen.DeleteObject();
        pen.CreatePen(PS_SOLID, 1, clr);
    }

private:
    PFN_DrawThemeBackground m_realDraw = nullptr;
};

// The library's colours are process-wide, so they are loaded afresh before a test and again after
// it. TearDown also runs when an ASSERT has ended the body early, which keeps the glass flag and
// pinned colours out of the next test. The ribbon tests share this fixture through an alias, which
// gives them a suite name of their own.
struct Look2003Grid : ::testing::Test {
    void SetUp() override
    {
        DARAGlobals().UpdateSysColors();
        CDARADCPainter::m_bIsDrawOnGlass = FALSE;
    }
    void TearDown() override
    {
        CDARADCPainter::m_bIsDrawOnGlass = FALSE;
        DARAGlobals().UpdateSysColors();
        g_calls.clear();
    }
    // Call this after constructing the probe, whose constructor sets the depth to 32 and would
    // undo it. Methods that ask for the display depth then take their low-colour path, while the
    // look's pinned colours stay.
    static void Classic() { DARAGlobals().m_nBitsPerPixel = 8; }
};
using Look2003Ribbon = Look2003Grid;

// The channels are compared one by one, not as a summed distance. With the default of 12, (100,
// 100, 100) matches (112, 88, 100) but not (113, 100, 100). The BYTE values are promoted to int
// before the subtraction, so a negative difference does not wrap.
bool NearColour(COLORREF a, COLORREF b, int tolerance = 12)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// ---- grid ----

TEST_F(Look2003Grid, ExpandBoxIsAnEvenGradientBoxWithItsSign)
{
    const COLORREF light = RGB(230, 230, 230), dark = RGB(40, 50, 60);
    struct Case {
        const char* name;
        CRect box;
        BOOL opened;
    } cases[] = {
        {"odd box grows to even, closed", CRect(2, 2, 13, 13), FALSE},
        {"even box, closed", CRect(2, 2, 14, 14), FALSE},
        {"odd box, opened", CRect(2, 2, 13, 13), TRUE},
    };
    // All three boxes share the same probe points. An 11-pixel box grows to 12, so its right side
    // moves from 13 to 2 + 12 = 14, which the even box has from the start. The centre is then (2 +
    // 14) / 2 = 8 in both directions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        DibCanvas canvas(20, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawGridExpandBox(dc, c.box, c.opened, RGB(255, 0, 0)); });
        // Light top and left edges, dark edges on the (grown) right and
        // bottom line: the box is 12 by 12 from (2, 2) either way.
        EXPECT_EQ(light, canvas.Pixel(8, 2));
        EXPECT_EQ(light, canvas.Pixel(2, 10));
        // The dark edges lie on x = 14 and y = 14 themselves, not one pixel before as with a
        // filled rectangle. Pixel 15 is therefore the first one outside the box.
        EXPECT_EQ(dark, canvas.Pixel(14, 10));
        EXPECT_EQ(dark, canvas.Pixel(4, 14));
        EXPECT_EQ(kBack, canvas.Pixel(15, 10));
        // Diagonal gradient from white at the top left to the toolbar's
        // dark shade at the bottom right.
        EXPECT_TRUE(NearColour(RGB(255, 255, 255), canvas.Pixel(3, 3), 40));
        EXPECT_TRUE(NearColour(RGB(0, 0, 160), canvas.Pixel(13, 13), 40));
        // The minus spans cx - 3 .. cx + 3 on the centre row (8, 8).
        EXPECT_EQ(dark, canvas.Pixel(5, 8));
        EXPECT_EQ(dark, canvas.Pixel(11, 8));
        // One pixel past either end must not be dark, which pins the stroke to exactly 7 pixels, 5
        // to 11.
        EXPECT_NE(dark, canvas.Pixel(4, 8));
        EXPECT_NE(dark, canvas.Pixel(12, 8));
        // The upright of the plus only while closed.
        EXPECT_EQ(!c.opened, canvas.Pixel(8, 5) == dark);
        // Comparing two truth values checks both directions at once: a closed box must have the
        // upright here and an opened one must not. It ends at row 11, so row 12 is free of it in
        // both states.
        EXPECT_EQ(!c.opened, canvas.Pixel(8, 11) == dark);
        EXPECT_NE(dark, canvas.Pixel(8, 12));
    }
}

TEST_F(Look2003Grid, ClassicExpandBoxIsThePlainBox)
{
    Probe2003 look;
    Classic();
    DibCanvas canvas(20, 20, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawGridExpandBox(dc, CRect(2, 2, 13, 13), FALSE, RGB(255, 0, 0)); });
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(2, 7));  // framed in the given colour
    EXPECT_EQ(kBack, canvas.Pixel(14, 10));         // not grown
    // On a classic display the box is drawn with plain GDI, so nothing may reach the recorder even
    // though the probe's theme handles are set.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Look2003Grid, HeaderItemsAndSelectAllCornerUseTheHeaderTheme)
{
    // A themed result needs both an open header class and a full-colour display; losing either one
    // leads to the plain border. The select-all corner and the header items share this rule.
    struct Case {
        const char* name;
        bool classic, headerOpen, selectAll;
        bool themed;
    } cases[] = {
        {"header item", false, true, false, true},
        {"select-all corner", false, true, true, true},
        {"header class closed", false, false, false, false},
        {"classic display", true, true, false, false},
        {"classic select-all corner", true, true, true, false},
    };
    // The rectangle starts away from the origin, and differently in x and y, so that drawing at
    // (0, 0) or swapping the axes would miss the probed pixels.
    const CRect rect(2, 3, 30, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        if (!c.headerOpen)
            look.m_hThemeHeader = nullptr;
        if (c.classic)
            Classic();
        DibCanvas canvas(40, 30, kBack);
        BOOL answer = FALSE;
        DrawOn(canvas, [&](CDC* dc) {
            answer = c.selectAll ? look.OnDrawGridSelectAllAreaBorder(nullptr, dc, rect, FALSE)
                                 : look.OnDrawGridHeaderItemBorder(nullptr, dc, rect, TRUE);
        });
        EXPECT_TRUE(answer);
        if (c.themed) {
            // This must be an ASSERT, since the next lines index g_calls[0]. Leaving the test here
            // still runs the probe's destructor and TearDown.
            ASSERT_EQ(1u, g_calls.size());
            EXPECT_EQ(kHeaderHandle, g_calls[0].theme);
            EXPECT_EQ(1, g_calls[0].part);
            EXPECT_EQ(1, g_calls[0].state);
            EXPECT_EQ(rect, g_calls[0].rect);
            // The recorder paints nothing, so an untouched left edge shows that no plain border
            // was drawn in addition to the themed one.
            EXPECT_EQ(kBack, canvas.Pixel(2, 10));
        } else {
            EXPECT_TRUE(g_calls.empty());
            const CDARAGlobals& g = DARAGlobals();
            // The plain border is raised: the highlight at the left edge x = 2 and the dark shadow
            // on the last column inside, 30 - 1 = 29.
            EXPECT_EQ(g.m_clrHighlight, canvas.Pixel(2, 10));
            EXPECT_EQ(g.m_clrDarkShadow, canvas.Pixel(29, 10));
        }
        DARAGlobals().m_nBitsPerPixel = 32;
        g_calls.clear();
    }
}

TEST_F(Look2003Grid, RowHeaderIsLinedInTheBarShadowOnThreeSides)
{
    // The result is the same at both depths, so the row header must not depend on the theme or on
    // the classic check. The expected shadow is the value the probe gave to both the global colour
    // and the global pen.
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "full colour");
        Probe2003 look;
        if (classic)
            Classic();
        DibCanvas canvas(40, 30, kBack);
        BOOL answer = FALSE;
        DrawOn(canvas, [&](CDC* dc) { answer = look.OnDrawGridRowHeaderItemBorder(nullptr, dc, CRect(2, 3, 30, 20), FALSE); });
        EXPECT_TRUE(answer);
        const COLORREF shadow = RGB(120, 110, 100);
        EXPECT_EQ(shadow, canvas.Pixel(2, 10));   // left
        EXPECT_EQ(shadow, canvas.Pixel(29, 10));  // right - 1
        EXPECT_EQ(shadow, canvas.Pixel(15, 3));   // top
        EXPECT_EQ(kBack, canvas.Pixel(15, 19));   // no bottom line
        EXPECT_EQ(kBack, canvas.Pixel(15, 10));   // nor a fill
        DARAGlobals().m_nBitsPerPixel = 32;
    }
}

TEST_F(Look2003Grid, ColourSetInTheToolbarShades)
{
    Probe2003 look;
    // A colour that the probe gives to no member. It is written into two fields before the call;
    // finding it there afterwards proves that GetGridColors leaves them alone, so a caller keeps
    // what it had set.
    const COLORREF untouched = RGB(9, 9, 9);
    CDARAGridColors colors;
    colors.m_HeaderColors.m_clrBackground = untouched;
    colors.m_SelColors.m_clrBorder = untouched;
    // The third argument, (77, 77, 77), must not show up in this branch: the group background
    // comes from the toolbar's dark shade instead. The XP fallback in the next test does use it,
    // which is how the two branches are told apart.
    EXPECT_TRUE(look.GetGridColors(nullptr, colors, RGB(77, 77, 77)));
    const COLORREF text = DARAGlobals().m_clrBarText;
    struct Member {
        const char* name;
        COLORREF actual, expected;
    } members[] = {
        {"even background", colors.m_EvenColors.m_clrBackground, RGB(200, 210, 250)},
        {"even text", colors.m_EvenColors.m_clrText, text},
        {"odd background", colors.m_OddColors.m_clrBackground, RGB(0, 0, 160)},
        {"odd text", colors.m_OddColors.m_clrText, text},
        {"group background", colors.m_GroupColors.m_clrBackground, RGB(0, 0, 160)},
        {"group gradient", colors.m_GroupColors.m_clrGradient, RGB(200, 210, 250)},
        {"group text", colors.m_GroupColors.m_clrText, text},
        {"selected group background", colors.m_GroupSelColors.m_clrBackground, RGB(250, 120, 20)},
        {"selected group gradient", colors.m_GroupSelColors.m_clrGradient, RGB(255, 250, 200)},
        {"selected group text", colors.m_GroupSelColors.m_clrText, text},
        {"selection background", colors.m_SelColors.m_clrBackground, RGB(255, 238, 194)},
        {"selection text on a light highlight", colors.m_SelColors.m_clrText, RGB(0, 0, 0)},
        {"offset background", colors.m_OffsetColors.m_clrBackground, RGB(0, 0, 160)},
        {"offset border", colors.m_OffsetColors.m_clrBorder, RGB(0, 0, 160)},
        {"horizontal lines", colors.m_clrHorzLine, RGB(0, 0, 160)},
        {"vertical lines", colors.m_clrVertLine, RGB(1, 2, 3)},
        {"header kept", colors.m_HeaderColors.m_clrBackground, untouched},
        {"selection border kept", colors.m_SelColors.m_clrBorder, untouched},
    };
    for (const Member& m : members)
        EXPECT_EQ(m.expected, m.actual) << m.name;

    // Any channel at 128 or below makes the selection text white.
    for (COLORREF highlight : {RGB(128, 255, 255), RGB(255, 255, 100)}) {
        // One low channel is enough: (128, 255, 255) has only red at the limit and still gives
        // white text. The member is read on each call, so it can be changed between calls on the
        // same look.
        look.m_clrHighlightMenuItem = highlight;
        CDARAGridColors dark;
        look.GetGridColors(nullptr, dark, 0);
        EXPECT_EQ(RGB(255, 255, 255), dark.m_SelColors.m_clrText);
    }
    // The other side of the limit: with 129 in all three channels none is at 128 or below, and the
    // text turns black.
    look.m_clrHighlightMenuItem = RGB(129, 129, 129);
    CDARAGridColors light;
    look.GetGridColors(nullptr, light, 0);
    EXPECT_EQ(RGB(0, 0, 0), light.m_SelColors.m_clrText);
}

TEST_F(Look2003Grid, ColourSetFallsBackToTheXPLook)
{
    for (bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic" : "header class closed");
        Probe2003 look;
        // Either condition alone must switch to the XP colour set. The classic round keeps the
        // header handle, and the other round keeps the full colour depth.
        if (classic)
            Classic();
        else
            look.m_hThemeHeader = nullptr;
        CDARAGridColors colors;
        EXPECT_TRUE(look.GetGridColors(nullptr, colors, RGB(77, 77, 77)));
        EXPECT_EQ(RGB(77, 77, 77), colors.m_GroupColors.m_clrBackground);  // the XP look's left offset
        EXPECT_EQ((COLORREF)-1, colors.m_clrHorzLine);
        DARAGlobals().m_nBitsPerPixel = 32;
    }
}

TEST_F(Look2003Grid, BackgroundColourIsTheMenuHighlightEvenInClassic)
{
    Probe2003 look;
    Classic();
    EXPECT_EQ(RGB(255, 238, 194), look.GetGridBackgroundColor(nullptr));
    // The plain look answers a shade of the face instead (its shadow with a
    // palette, as here).
    CDARAVisualManager plain(TRUE);
    const CDARAGlobals& g = DARAGlobals();
    EXPECT_EQ(g.m_nBitsPerPixel > 8 ? CDARADCPainter::ScaleColor(g.m_clrFace, 94) : g.m_clrShadow,
              plain.GetGridBackgroundColor(nullptr));
}

// ---- ribbon ----

// A category tab at (10, 4, 50, 30) on a ribbon bar: its fill spans
// (10, 7, 48, 30) inside an outline with cut top corners.
struct TabOnBar {
    // The member order counts. The reference tab is bound to the tab inside category, so category
    // has to come first. The bar comes before both because the category points to it and is
    // destroyed before it. The links are set by hand, so the bar does not know of the category.
    CDARARibbonBar bar;
    CDARARibbonCategory category;
    CDARARibbonTab& tab = category.GetTab();
    TabOnBar()
    {
        category.m_pParentRibbonBar = &bar;
        tab.m_pParent = &category;
        tab.m_rect = CRect(10, 4, 50, 30);
    }
};

// The colour column holds 0 for an ordinary tab or a small context colour number. Expected tops
// are mostly a lightened form of the colour that fades into the bottom. A hot inactive tab ends in
// the highlight's dark shade, while an active one ends in the bar face so that it runs into the
// ribbon below it, also when hot.
TEST_F(Look2003Ribbon, CategoryTabGradientByStateAndColour)
{
    const COLORREF face = RGB(236, 233, 216), hotDark = RGB(250, 120, 20), hotLight = RGB(255, 250, 200);
    struct Case {
        const char* name;
        BOOL active, hot, focused, minimized;
        COLORREF colour;
        bool drawn;
        COLORREF top, bottom;
        bool innerOutline;
    } cases[] = {
        {"inactive", FALSE, FALSE, FALSE, FALSE, 0, false, 0, 0, false},
        {"active", TRUE, FALSE, FALSE, FALSE, 0, true, Scale(face, 120), face, false},
        {"active context", TRUE, FALSE, FALSE, FALSE, 5, true, RGB(128, 181, 196), face, false},
        {"hot", FALSE, TRUE, FALSE, FALSE, 0, true, hotLight, hotDark, false},
        {"hot context", FALSE, TRUE, FALSE, FALSE, 3, true, Scale(RGB(253, 229, 27), 120), RGB(253, 229, 27), false},
        {"active and hot", TRUE, TRUE, FALSE, FALSE, 0, true, hotLight, face, true},
        // The keyboard focus takes the highlight's dark shade as its colour.
        {"active with the focus", TRUE, FALSE, TRUE, FALSE, 0, true, hotDark, face, false},
        // An RGB value is no context colour.
        {"active with an RGB colour", TRUE, FALSE, FALSE, FALSE, RGB(255, 0, 0), true, Scale(face, 120), face, false},
        // The active tab of a minimised ribbon whose menu is closed is plain.
        {"active on a minimised bar", TRUE, FALSE, FALSE, TRUE, 0, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        TabOnBar t;
        t.tab.m_Color = c.colour;
        t.tab.m_bIsHighlighted = c.hot;
        t.tab.m_bIsFocused = c.focused;
        // A non-zero hide flag is what makes the bar count as minimised here. No menu is open, so
        // even the active tab must stay unpainted.
        t.bar.m_dwHideFlags = c.minimized ? 1 : 0;
        DibCanvas canvas(60, 36, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonCategoryTab(dc, &t.tab, c.active); });
        EXPECT_EQ(RGB(5, 5, 5), text);
        if (!c.drawn) {
            // Both the middle of the fill and the outline's column are checked, so neither part
            // may be drawn on its own. The text colour above is answered all the same.
            EXPECT_EQ(kBack, canvas.Pixel(30, 20));
            EXPECT_EQ(kBack, canvas.Pixel(11, 20));
            continue;
        }
        EXPECT_EQ(RGB(120, 110, 100), canvas.Pixel(11, 20));  // outline
        EXPECT_EQ(RGB(120, 110, 100), canvas.Pixel(30, 7));
        EXPECT_EQ(RGB(120, 110, 100), canvas.Pixel(47, 20));
        EXPECT_EQ(kBack, canvas.Pixel(10, 6));                // the cut corner stays unpainted
        EXPECT_EQ(kBack, canvas.Pixel(49, 20));               // right of the outline
        // Row 8 carries the inner outline of a hot active tab.
        EXPECT_TRUE(NearColour(c.top, canvas.Pixel(30, 9), 24)) << std::hex << canvas.Pixel(30, 9);
        // Row 29 is the last row of the fill, so it lies close to the end colour and a tolerance
        // of 8 will do. The top is read at row 9, two rows into a fill of 23. For the hot tab blue
        // falls from 200 to 20, about 8 a row, so it may already be 16 off there; hence the 24.
        EXPECT_TRUE(NearColour(c.bottom, canvas.Pixel(30, 29), 8)) << std::hex << canvas.Pixel(30, 29);
        // The inner outline lies directly inside the outer one at x = 11, in the highlight's dark
        // shade. The table expects it for a tab that is active and hot, and not for one that is
        // merely one of the two.
        EXPECT_EQ(c.innerOutline, canvas.Pixel(12, 20) == hotDark) << std::hex << canvas.Pixel(12, 20);
    }
}

TEST_F(Look2003Ribbon, TruncatedTabsGetASeparatorWhateverTheirState)
{
    const COLORREF shadow = RGB(120, 110, 100);
    struct Case {
        int ratio;
        int percent;  // 0: no separator
    } cases[] = {{0, 0}, {40, 80}, {250, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        Probe2003 look;
        TabOnBar t;
        // The ratio belongs to the bar, so truncation applies to the tabs whatever their own
        // state. Here the tab is inactive and has no body, which leaves the separator as the one
        // thing that can be painted.
        t.bar.m_nTabTruncateRatio = c.ratio;
        DibCanvas canvas(60, 36, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonCategoryTab(dc, &t.tab, FALSE); });
        EXPECT_EQ(kBack, canvas.Pixel(49, 6));
        if (!c.percent) {
            EXPECT_EQ(kBack, canvas.Pixel(49, 20));
            continue;
        }
        const COLORREF bottom = Scale(shadow, c.percent);
        EXPECT_TRUE(NearColour(bottom, canvas.Pixel(49, 29), 4));
        // The separator is a gradient too: its top, at row 7, is 120 percent of its bottom colour.
        // It stands on the tab's last column, 50 - 1 = 49, and is one pixel wide, as the untouched
        // column 48 shows.
        EXPECT_TRUE(NearColour(Scale(bottom, 120), canvas.Pixel(49, 7), 8));
        EXPECT_EQ(kBack, canvas.Pixel(48, 20));
        EXPECT_EQ(kBack, canvas.Pixel(30, 20));
    }
}

TEST_F(Look2003Ribbon, PanelCaptionInTheBarsDarkShade)
{
    for (BOOL hot : {FALSE, TRUE}) {
        SCOPED_TRACE(hot ? "hot" : "idle");
        Probe2003 look;
        CDARARibbonPanel panel;
        panel.m_bIsHighlighted = hot;
        DibCanvas canvas(40, 20, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnFillRibbonPanelCaption(dc, &panel, CRect(2, 3, 30, 15)); });
        EXPECT_EQ(RGB(5, 5, 5), text);
        // A hot panel lightens the same colour to 108 percent. The pixel at x = 15 is in the
        // middle of the caption, and x = 30 is the rectangle's right side, which is already
        // outside.
        EXPECT_EQ(hot ? Scale(RGB(100, 140, 220), 108) : RGB(100, 140, 220), canvas.Pixel(15, 9));
        EXPECT_EQ(kBack, canvas.Pixel(30, 9));
    }
    Probe2003 look;
    Classic();
    DibCanvas canvas(40, 20, kBack);
    // The low-colour path must cope without a panel, as there is no highlight state for it to
    // read. It uses the system's inactive caption colour.
    DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonPanelCaption(dc, nullptr, CRect(2, 3, 30, 15)); });
    EXPECT_EQ(DARAGlobals().m_clrInactiveCaption, canvas.Pixel(15, 9));
}

TEST_F(Look2003Ribbon, OnlyGroupsLaidOutByThemselvesGetARoundedFrame)
{
    struct Case {
        const char* name;
        bool qat;
        int elements;
        BOOL layoutFlag;
        bool framed;
    } cases[] = {
        {"group laid out by itself", false, 2, TRUE, true},
        {"first element not laid out by the group", false, 2, FALSE, false},
        {"empty group", false, 0, TRUE, false},
        {"quick access toolbar", true, 2, TRUE, false},
    };
    const COLORREF frame = RGB(0, 0, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        CDARARibbonButtonsGroup plain;
        CDARARibbonQuickAccessToolbar qat;
        // Both operands are lvalues and one class derives from the other, so the expression yields
        // a reference to the base part without copying. The look still sees the real type of the
        // toolbar through it.
        CDARARibbonButtonsGroup& group = c.qat ? qat : plain;
        for (int i = 0; i < c.elements; ++i) {
            auto* button = new CDARARibbonButton;
            // Only the first button's flag varies. In the second case the other button still has
            // it set and no frame is drawn, so the first element alone decides. The test itself
            // does not delete these buttons after adding them.
            button->m_bGroupLayoutFlag = i == 0 ? c.layoutFlag : TRUE;
            group.AddButton(button);
        }
        DibCanvas canvas(50, 30, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonButtonsGroup(dc, &group, CRect(2, 3, 40, 25)); });
        EXPECT_EQ((COLORREF)-1, text);
        EXPECT_EQ(c.framed, canvas.Pixel(20, 4) == frame);   // top, one pixel in
        // The frame lies one pixel inside the rectangle (2, 3, 40, 25): left 2 + 1 = 3, top 3 + 1
        // = 4, right 40 - 2 = 38 and bottom 25 - 2 = 23.
        EXPECT_EQ(c.framed, canvas.Pixel(3, 14) == frame);   // left
        EXPECT_EQ(c.framed, canvas.Pixel(38, 14) == frame);  // right
        EXPECT_EQ(c.framed, canvas.Pixel(20, 23) == frame);  // bottom
        EXPECT_EQ(kBack, canvas.Pixel(20, 14));              // outline only
        EXPECT_EQ(kBack, canvas.Pixel(2, 14));
    }
}

// A caption is painted only for a context colour number. Zero, -1, 8 and RGB(0, 0, 255), which as
// a number is 0xFF0000, all fall outside that range and leave the canvas alone, but the text
// colour is answered in those cases too.
TEST_F(Look2003Ribbon, ContextCaptionFadesIntoItsColour)
{
    struct Case {
        const char* name;
        COLORREF colour;
        bool drawn;
    } cases[] = {{"ordinary category", 0, false},
                 {"no colour", (COLORREF)-1, false},
                 {"past the seventh colour", 8, false},
                 {"RGB value", RGB(0, 0, 255), false},
                 {"fourth colour", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        CDARARibbonContextCaption caption;
        caption.m_Color = c.colour;
        caption.m_rect = CRect(2, 2, 40, 22);
        DibCanvas canvas(50, 30, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonCategoryCaption(dc, &caption); });
        EXPECT_EQ(RGB(5, 5, 5), text);
        if (!c.drawn) {
            EXPECT_EQ(kBack, canvas.Pixel(20, 12));
            continue;
        }
        EXPECT_TRUE(NearColour(RGB(236, 233, 216), canvas.Pixel(20, 2), 10));
        // Row 21 is the last row of the caption and carries the full context colour; the top row 2
        // is the bar face, so the caption blends into the frame above it.
        EXPECT_TRUE(NearColour(RGB(113, 190, 89), canvas.Pixel(20, 21), 10));
    }
}

TEST_F(Look2003Ribbon, StatusPaneHighlightWithoutSeparator)
{
    struct Case {
        const char* name;
        BOOL hot, pressed;
        bool statusOpen;
        COLORREF fill;
    } cases[] = {
        {"hot", TRUE, FALSE, true, RGB(255, 230, 150)},
        {"hot and pressed", TRUE, TRUE, true, RGB(255, 170, 100)},
        {"idle", FALSE, FALSE, true, kBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        CDARARibbonButton pane;
        pane.m_rect = CRect(2, 2, 40, 22);
        // A pressed pane is also hot in the table, and its fill shows that pressed wins over hot.
        // An idle pane gets neither fill nor frame.
        pane.m_bIsHighlighted = c.hot;
        pane.m_bIsPressed = c.pressed;
        DibCanvas canvas(50, 30, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonStatusBarPane(dc, nullptr, &pane); });
        EXPECT_EQ((COLORREF)-1, text);
        EXPECT_EQ(c.fill, canvas.Pixel(20, 12));
        EXPECT_EQ(c.hot ? RGB(0, 0, 128) : kBack, canvas.Pixel(38, 12));  // frame one pixel in
        EXPECT_EQ(kBack, canvas.Pixel(39, 12));                           // no separator
    }
    // Without the status class the XP pane keeps its separator.
    Probe2003 look;
    // With this class closed the XP drawing takes over, and its separator stands on the last
    // column, 40 - 1 = 39. The themed look above leaves that same pixel untouched.
    look.m_hThemeStatusBar = nullptr;
    CDARARibbonButton pane;
    pane.m_rect = CRect(2, 2, 40, 22);
    DibCanvas canvas(50, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonStatusBarPane(dc, nullptr, &pane); });
    EXPECT_EQ(DARAGlobals().m_clrBarShadow, canvas.Pixel(39, 12));
}

// Idle buttons have a lighter touch: a darker line and no fill. Hot and pressed ones swap the line
// colour and are filled from the two pressed highlight shades. The third case sets both hot and
// pressed and expects the pressed fill.
TEST_F(Look2003Ribbon, ZoomButtonsAreCirclesWithTheirSign)
{
    struct Case {
        const char* name;
        BOOL zoomOut, hot, pressed;
        COLORREF line, fill;
    } cases[] = {
        {"zoom in", FALSE, FALSE, FALSE, RGB(30, 31, 32), kBack},
        {"zoom out, hot", TRUE, TRUE, FALSE, RGB(50, 40, 30), RGB(200, 60, 0)},
        {"zoom in, pressed", FALSE, TRUE, TRUE, RGB(50, 40, 30), RGB(240, 150, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        DibCanvas canvas(30, 30, kBack);
        // Centre (15, 15): circle from 8 to 22.
        DrawOn(canvas, [&](CDC* dc) {
            look.OnDrawRibbonSliderZoomButton(dc, nullptr, CRect(5, 5, 25, 25), c.zoomOut, c.hot, c.pressed, TRUE);
        });
        EXPECT_EQ(c.line, canvas.Pixel(15, 8));
        EXPECT_EQ(c.line, canvas.Pixel(22, 15));
        EXPECT_EQ(kBack, canvas.Pixel(15, 6));
        // The point lies 4 pixels left of and above the centre, about 5.7 away. That is inside the
        // radius of 7 and clear of both strokes of the sign, so it shows the plain fill.
        EXPECT_EQ(c.fill, canvas.Pixel(11, 11));
        EXPECT_EQ(c.line, canvas.Pixel(12, 15));  // minus from cx - 3 to cx + 3
        EXPECT_EQ(c.line, canvas.Pixel(18, 15));
        EXPECT_EQ(c.fill, canvas.Pixel(19, 15));
        EXPECT_EQ(!c.zoomOut, canvas.Pixel(15, 12) == c.line);
        EXPECT_EQ(!c.zoomOut, canvas.Pixel(15, 18) == c.line);
    }
}

TEST_F(Look2003Ribbon, RibbonProgressBarIsThemed)
{
    // Declared outside the loop because the table below keeps its address. Passing an element
    // instead of null is what marks the bar as the ribbon's own.
    CDARARibbonButton element;  // the ribbon's progress bar passes itself
    struct Case {
        const char* name;
        CObject* progress;
        bool open;
        CRect chunk;
        size_t calls;
    } cases[] = {
        {"with progress", &element, true, CRect(2, 2, 20, 12), 2},
        {"no progress yet", &element, true, CRect(), 1},
        {"plain progress control", nullptr, true, CRect(2, 2, 20, 12), 0},
        {"progress class closed", &element, false, CRect(2, 2, 20, 12), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe2003 look;
        if (!c.open)
            look.m_hThemeProgress = nullptr;
        // The themed bar takes one call for the whole track and a second one for the chunk. An
        // empty chunk rectangle drops the second call, so a bar at zero shows just its track.
        DibCanvas canvas(50, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawProgressBar(dc, c.progress, CRect(2, 2, 40, 12), c.chunk, TRUE); });
        ASSERT_EQ(c.calls, g_calls.size());
        if (c.calls == 0) {
            EXPECT_NE(kBack, canvas.Pixel(2, 5));  // the plain bar is drawn instead
            continue;
        }
        EXPECT_EQ(kProgressHandle, g_calls[0].theme);
        EXPECT_EQ(1, g_calls[0].part);
        EXPECT_EQ(0, g_calls[0].state);
        EXPECT_EQ(CRect(2, 2, 40, 12), g_calls[0].rect);
        if (c.calls == 2) {
            EXPECT_EQ(3, g_calls[1].part);
            EXPECT_EQ(0, g_calls[1].state);
            // The chunk is drawn 2 pixels smaller on each side than the rectangle passed in: (2,
            // 2, 20, 12) becomes (4, 4, 18, 10), so that the track's edge stays visible around it.
            EXPECT_EQ(CRect(4, 4, 18, 10), g_calls[1].rect);
        }
    }
}

// On glass the colours come from the global dark shadow and light instead of the separator pens.
// The column is (4 + 13) / 2 = 8 in integer arithmetic, with the light line at 9.
TEST_F(Look2003Ribbon, QuickAccessSeparatorIsADarkAndALightLine)
{
    for (bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "on glass" : "plain");
        Probe2003 look;
        CDARADCPainter::m_bIsDrawOnGlass = glass;
        DibCanvas canvas(20, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonQATSeparator(dc, nullptr, CRect(4, 2, 13, 22)); });
        // The flag is static and affects all painters, so it is cleared straight after drawing and
        // not left for the next probe.
        CDARADCPainter::m_bIsDrawOnGlass = FALSE;
        const COLORREF dark = glass ? RGB(50, 40, 30) : RGB(60, 70, 80);
        const COLORREF light = glass ? RGB(245, 244, 243) : RGB(250, 251, 252);
        // x = 8: dark from the top down to bottom - 1, light one pixel
        // lower; pen lines leave out their end point, pixel lines keep it.
        const int end = glass ? 1 : 0;
        EXPECT_EQ(dark, canvas.Pixel(8, 2));
        EXPECT_EQ(dark, canvas.Pixel(8, 20 + end));
        EXPECT_EQ(kBack, canvas.Pixel(8, 21 + end));
        EXPECT_EQ(kBack, canvas.Pixel(9, 2));
        EXPECT_EQ(light, canvas.Pixel(9, 3));
        EXPECT_EQ(light, canvas.Pixel(9, 21 + end));
        EXPECT_EQ(kBack, canvas.Pixel(9, 22 + end));
        EXPECT_EQ(kBack, canvas.Pixel(7, 10));
    }
}

}  // namespace
