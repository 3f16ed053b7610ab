// The 2007 look's tab controls and header items probed in memory DCs: the
// tab skins' frames by style type and state, at the top and (flipped) at
// the bottom, the flat tab's slanted edge, the labels' colours, the tab
// row, the style's tab colours, and the older drawing where the style does
// not apply.
#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <vector>

using uitest::DibCanvas;

namespace {

// The fills of the test skins' frames (tools/make_look_skins.py): the 3D
// tab skin has eight 12-pixel frames, the flat one twelve 10-pixel ones.

// A tab control in a chosen style, without a window or tabs.
class Tabs : public CDARATabWnd {
public:
    // Writes the base class's members directly, which is enough for the look to ask about shape,
    // place and hot tab without a window. hot is the index of the highlighted tab, -1 for none;
    // location 1 puts the tabs at the top, 0 at the bottom.
    Tabs(bool flat, bool top, int hot = -1)
    {
        m_bFlat = flat;
        m_nTabLocation = top ? 1 : 0;
        m_iHighlighted = hot;
    }
    BOOL IsDialogControl() const override { return m_bDialog; }
    // (COLORREF)-1 stands for no colour, so giving m_clrTabBack a colour turns on this answer and
    // GetTabBkColor together, for whatever tab index.
    BOOL HasColouredTabs() const override { return m_clrTabBack != (COLORREF)-1; }
    COLORREF GetTabBkColor(int) const override { return m_clrTabBack; }
    COLORREF GetTabTextColour(int) const override { return m_clrTabText; }
    BOOL IsVS2005Style() const override { return m_bNotebook; }

    using CDARATabWnd::m_nTabsHeight;
    // Both flags start FALSE, which is the plain control; a test sets one to reach the paths for
    // dialog controls or notebook tabs.
    BOOL m_bDialog = FALSE;
    BOOL m_bNotebook = FALSE;
    COLORREF m_clrTabBack = (COLORREF)-1;
    COLORREF m_clrTabText = (COLORREF)-1;
};

// A look remembering the colour and place it gave a tab's label.
template <class Look>
class LabelRecorder : public Look {
public:
    LabelRecorder() : Look(TRUE) {}
    // Stands in for the base's label drawing without calling it: no text reaches the canvas, so
    // the pixels probed are the tab's face and edges alone. A second call overwrites the first, so
    // a test draws one tab and then reads.
    void OnDrawTabContent(CDC*, CRect rectTab, int, BOOL, const CDARABaseTabWnd*, COLORREF clrText) override
    {
        m_rectLabel = rectTab;
        m_clrLabel = clrText;
    }
    CRect m_rectLabel;
    // Stays CLR_INVALID until a label is drawn. A test that reuses the look must set it back
    // itself if it wants to see that no label came.
    COLORREF m_clrLabel = CLR_INVALID;
};
using LabelLook = LabelRecorder<Look2007WithStyle>;

using Tabs2007 = FullColourStyle;

TEST_F(Tabs2007, ThreeDTabFillFrameByStyleTypeAndState)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlTab3D[0].IsValid());
    ASSERT_TRUE(look.m_ctrlTab3D[1].IsValid());
    // Style type 10 picks a frame one lower than type 20 for the same state: hot 0 against 1,
    // active 2 against 3, active and hot 3 against 4. An idle tab takes frame 0 in type 20 and
    // none in type 10.
    const struct {
        const char* name;
        int styleType;
        bool top;
        BOOL active;
        bool hot;
        COLORREF centre;  // kBack: the tab row shows through
    } cases[] = {
        {"old style, idle", 10, true, FALSE, false, kBack},
        {"old style, hot", 10, true, FALSE, true, Eight(0)},
        {"old style, active", 10, true, TRUE, false, Eight(2)},
        {"old style, active hot", 10, true, TRUE, true, Eight(3)},
        {"idle", 20, true, FALSE, false, Eight(0)},
        {"hot", 20, true, FALSE, true, Eight(1)},
        {"active", 20, true, TRUE, false, Eight(3)},
        {"active hot", 20, true, TRUE, true, Eight(4)},
        // Tabs at the bottom take the flipped skin, frame for frame.
        {"bottom idle", 20, false, FALSE, false, Eight(0)},
        {"bottom active hot", 20, false, TRUE, true, Eight(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        // Tab 2 is the one filled below, so a highlighted index of 2 makes it hot and -1 leaves it
        // idle.
        Tabs tabs(false, c.top, c.hot ? 2 : -1);
        DibCanvas canvas(40, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillTab(dc, CRect(0, 0, 40, 20), nullptr, 2, c.active, &tabs); });
        EXPECT_EQ(c.centre, canvas.Pixel(20, 10));
        // A drawn frame has a black line at the middle of its top row, the flipped one too; where
        // the row shows through there is no frame to check.
        if (c.centre != kBack) {
            EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(20, 0));
        }
    }
}

TEST_F(Tabs2007, ThreeDTabDrawsItsFrameAndTheMenuBarLabelColours)
{
    LabelLook look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    // The label's colour is settled in this order: a dialog control takes the button text colour
    // even if the tab has its own, then the tab's own colour counts, then the style's, which
    // differs for active and inactive tabs but not for hot ones. The face follows the state alone.
    const struct {
        const char* name;
        BOOL active;
        bool hot;
        COLORREF own;
        BOOL dialog;
        COLORREF centre, label;
    } cases[] = {
        {"idle", FALSE, false, (COLORREF)-1, FALSE, Eight(0), RGB(31, 32, 33)},
        {"hot", FALSE, true, (COLORREF)-1, FALSE, Eight(1), RGB(31, 32, 33)},
        {"active", TRUE, false, (COLORREF)-1, FALSE, Eight(3), RGB(34, 35, 36)},
        {"active hot", TRUE, true, (COLORREF)-1, FALSE, Eight(4), RGB(34, 35, 36)},
        {"own text colour", TRUE, false, RGB(5, 5, 5), FALSE, Eight(3), RGB(5, 5, 5)},
        {"in a dialog", TRUE, false, RGB(5, 5, 5), TRUE, Eight(3), DARAGlobals().m_clrButtonText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tabs tabs(false, true, c.hot ? 1 : -1);
        tabs.m_clrTabText = c.own;
        tabs.m_bDialog = c.dialog;
        DibCanvas canvas(40, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawTab(dc, CRect(0, 0, 40, 20), 1, c.active, &tabs); });
        EXPECT_EQ(c.centre, canvas.Pixel(20, 10));
        EXPECT_EQ(c.label, look.m_clrLabel);
        EXPECT_EQ(CRect(0, 0, 40, 20), look.m_rectLabel);
    }
}

TEST_F(Tabs2007, FlatTabIsClippedToItsSlantAndFramedByThePens)
{
    LabelLook look;
    ASSERT_TRUE(look.m_ctrlTabFlat[0].IsValid());
    // Hot and active share frame 2, so the edge tells them apart: its pen depends on active alone,
    // and a hot inactive tab keeps the idle edge.
    const struct {
        const char* name;
        bool top;
        BOOL active;
        bool hot;
        COLORREF centre, edge;
    } cases[] = {
        {"idle", true, FALSE, false, Twelve(1), RGB(200, 0, 200)},
        {"hot", true, FALSE, true, Twelve(2), RGB(200, 0, 200)},
        {"active", true, TRUE, false, Twelve(2), RGB(0, 200, 200)},
        {"bottom idle", false, FALSE, false, Twelve(1), RGB(200, 0, 200)},
        {"bottom active", false, TRUE, false, Twelve(2), RGB(0, 200, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tabs tabs(true, c.top, c.hot ? 0 : -1);
        tabs.m_clrTabText = RGB(5, 5, 5);
        // A 60 x 20 tab at (10, 5).
        DibCanvas canvas(80, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawTab(dc, CRect(10, 5, 70, 25), 0, c.active, &tabs); });
        EXPECT_EQ(c.centre, canvas.Pixel(30, 15));
        if (c.top) {
            // The outer edge runs from (50, 5) to (70, 25); right of it is
            // outside the tab.
            EXPECT_EQ(c.edge, canvas.Pixel(60, 15));
            // The slant moves one pixel to the right per row. At y = 7 it has reached x = 52, so x
            // = 68 is clipped away although it lies inside the tab's rectangle.
            EXPECT_EQ(kBack, canvas.Pixel(68, 7));
            EXPECT_EQ(CRect(10, 5, 70, 25), look.m_rectLabel);
        } else {
            // Upside down: from (71, 5) to (50, 26), the tab one pixel lower.
            EXPECT_EQ(c.edge, canvas.Pixel(61, 15));
            // Here the slant runs back to the left: at y = 15 it is at 71 - 10 = 61, at y = 23 at
            // 71 - 18 = 53, so x = 68 is outside again.
            EXPECT_EQ(kBack, canvas.Pixel(68, 23));
            EXPECT_EQ(CRect(10, 6, 70, 26), look.m_rectLabel);
        }
        // Flat labels ignore the tab's own text colour.
        EXPECT_EQ(DARAGlobals().m_clrBarText, look.m_clrLabel);
    }
    // The clip is the caller's again afterwards.
    DibCanvas canvas(80, 30, kBack);
    // The strip from x = 72 lies beyond the tab's right side at 70. If OnDrawTab left its clip in
    // the DC, this fill would be cut off and the canvas would keep its background.
    DrawOn(canvas, [&](CDC* dc) {
        Tabs tabs(true, true);
        look.OnDrawTab(dc, CRect(10, 5, 70, 25), 0, FALSE, &tabs);
        dc->FillSolidRect(CRect(72, 0, 80, 30), RGB(1, 2, 3));
    });
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(75, 15));
}

TEST_F(Tabs2007, FlatTabsWithColouredTabsDrawAsThe2003Look)
{
    LabelLook look;
    LabelRecorder<CDARAVisualManager2003> older;
    ASSERT_TRUE(look.m_ctrlTabFlat[0].IsValid());
    Tabs tabs(true, true);
    tabs.m_clrTabBack = RGB(200, 100, 50);
    tabs.m_clrTabText = RGB(5, 5, 5);
    DibCanvas mine(80, 30, kBack), theirs(80, 30, kBack);
    DrawOn(mine, [&](CDC* dc) { look.OnDrawTab(dc, CRect(10, 5, 70, 25), 0, FALSE, &tabs); });
    DrawOn(theirs, [&](CDC* dc) { older.OnDrawTab(dc, CRect(10, 5, 70, 25), 0, FALSE, &tabs); });
    // Frame 1 is what an idle flat tab gets from the skin; with a tab colour of its own the face
    // must not be it.
    EXPECT_NE(Twelve(1), mine.Pixel(30, 15));
    // The points take in the face, the upper left corner, the place where a skinned tab has its
    // slant and the area to the right of that.
    for (const CPoint& p : {CPoint(30, 15), CPoint(12, 7), CPoint(60, 15), CPoint(68, 7)})
        EXPECT_EQ(theirs.Pixel(p.x, p.y), mine.Pixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(older.m_clrLabel, look.m_clrLabel);
    EXPECT_EQ(older.m_rectLabel, look.m_rectLabel);
}

TEST_F(Tabs2007, TabRowOfThreeDAndFlatTabs)
{
    Look2007WithStyle look;
    const CRect row(0, 0, 40, 40);
    struct Probe {
        COLORREF top, bottom;
    };
    // Reads the first and last row in the middle column, the two ends of a vertical gradient. A
    // temporary Tabs may be passed, since it lives until the call returns.
    auto erase = [&](const CDARABaseTabWnd& tabs) {
        DibCanvas canvas(40, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnEraseTabsArea(dc, row, &tabs); });
        return Probe{canvas.Pixel(20, 0), canvas.Pixel(20, 39)};
    };
    // 3D tabs: the dark end away from the pages.
    look.m_clrBarGradientDark = RGB(40, 60, 160);
    // Light and dark are set far apart, so the tolerance of 8 cannot take one end for the other.
    look.m_clrBarGradientLight = RGB(220, 230, 250);
    const Probe top = erase(Tabs(false, true));
    EXPECT_TRUE(uitest::ColorNear(look.m_clrBarGradientDark, top.top, 8));
    EXPECT_TRUE(uitest::ColorNear(look.m_clrBarGradientLight, top.bottom, 8));
    const Probe bottom = erase(Tabs(false, false));
    EXPECT_TRUE(uitest::ColorNear(look.m_clrBarGradientLight, bottom.top, 8));
    EXPECT_TRUE(uitest::ColorNear(look.m_clrBarGradientDark, bottom.bottom, 8));
    // Flat tabs: the flat skin's first frame.
    const Tabs flat(true, true);
    DibCanvas canvas(40, 40, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnEraseTabsArea(dc, row, &flat); });
    EXPECT_EQ(Twelve(0), canvas.Pixel(20, 20));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 20));
}

TEST_F(Tabs2007, PagesOfFlatTabsInTheWindowColourUnderTheTabLine)
{
    Look2007WithStyle look;
    CDARAVisualManager2003 older(TRUE);
    // A colour of its own, so that the line can be told from the pages and the canvas.
    look.m_clrTabFlatBlack = RGB(90, 0, 90);
    const COLORREF window = DARAGlobals().m_clrWindow;
    const CRect pages(0, 0, 60, 40);
    Tabs flatTop(true, true), flatBottom(true, false), plain(false, true), dialog(true, true);
    dialog.m_bDialog = TRUE;
    Tabs coloured(false, true);
    coloured.m_clrTabBack = RGB(200, 100, 50);
    const struct {
        const char* name;
        Tabs* tabs;
        BOOL handled;
        COLORREF centre, line;  // line: the pixel on the tab line's row
    } cases[] = {
        {"flat, tabs at the top", &flatTop, TRUE, window, RGB(90, 0, 90)},
        {"flat, tabs at the bottom: no line", &flatBottom, TRUE, window, window},
        // The tab window fills plain 3D pages with its face.
        {"plain 3D", &plain, FALSE, kBack, kBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is looked for on row 11: the pages start at 0 and the tabs take 10 pixels. Row
        // 30 is well inside the page.
        c.tabs->m_nTabsHeight = 10;
        DibCanvas canvas(60, 40, kBack);
        // -1 is neither TRUE nor FALSE, so the comparison fails if the drawing never runs.
        BOOL handled = -1;
        DrawOn(canvas, [&](CDC* dc) { handled = look.OnEraseTabsFrame(dc, pages, c.tabs); });
        EXPECT_EQ(c.handled, handled);
        EXPECT_EQ(c.centre, canvas.Pixel(30, 30));
        EXPECT_EQ(c.line, canvas.Pixel(30, 11));
    }
    // Dialog controls, other styles and an unusable style as the 2003 look.
    const struct {
        const char* name;
        Tabs* tabs;
        bool lowColour;
    } older2003[] = {{"dialog control", &dialog, false}, {"coloured tabs", &coloured, false},
                     {"flat tabs on a low-colour display", &flatTop, true}};
    for (const auto& c : older2003) {
        SCOPED_TRACE(c.name);
        // Lowered after the look has loaded its style, so the look has to notice the depth when it
        // draws.
        if (c.lowColour)
            DARAGlobals().m_nBitsPerPixel = 8;
        DibCanvas mine(60, 40, kBack), theirs(60, 40, kBack);
        BOOL mineHandled = -1, theirsHandled = -1;
        DrawOn(mine, [&](CDC* dc) { mineHandled = look.OnEraseTabsFrame(dc, pages, c.tabs); });
        DrawOn(theirs, [&](CDC* dc) { theirsHandled = older.OnEraseTabsFrame(dc, pages, c.tabs); });
        // Put back before any check or further case: the globals are shared, and the next case
        // would otherwise draw in low colour.
        DARAGlobals().m_nBitsPerPixel = 32;
        EXPECT_EQ(theirsHandled, mineHandled);
        for (const CPoint& p : {CPoint(30, 11), CPoint(30, 30)})
            EXPECT_EQ(theirs.Pixel(p.x, p.y), mine.Pixel(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(Tabs2007, OtherTabStylesAndUnusableStylesDrawAsThe2003Look)
{
    Look2007WithStyle look;
    // The 2003 drawing, with the bar gradients the style left in the look.
    CDARAVisualManager2003 older(TRUE);
    older.m_clrBarGradientLight = look.m_clrBarGradientLight;
    older.m_clrBarGradientDark = look.m_clrBarGradientDark;
    older.m_clrToolBarGradientLight = look.m_clrToolBarGradientLight;
    older.m_clrToolBarGradientDark = look.m_clrToolBarGradientDark;
    Tabs notebook(false, true, 0);
    notebook.m_bNotebook = TRUE;
    Tabs coloured(false, true);
    coloured.m_clrTabBack = RGB(200, 100, 50);
    Tabs dialog(false, true);
    dialog.m_bDialog = TRUE;
    const struct {
        const char* name;
        const Tabs* tabs;
        bool lowColour;
    } cases[] = {
        {"notebook", &notebook, false},
        {"coloured tab", &coloured, false},
        {"dialog control", &dialog, false},
        {"plain tabs on a low-colour display", nullptr, true},
    };
    Tabs plain(false, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry means the plain tabs, which get the 2007 drawing at full colour; only the
        // colour depth sends them to the 2003 one.
        const Tabs* tabs = c.tabs ? c.tabs : &plain;
        if (c.lowColour)
            DARAGlobals().m_nBitsPerPixel = 8;
        DibCanvas mine(60, 24, kBack), theirs(60, 24, kBack);
        // Goes through the base class, so the same calls reach either look. The row comes first
        // because the tab, from x = 4 to 40, is painted over it: of the points below, (20, 12) is
        // on the tab, while (2, 1) and (50, 20) are on the row.
        auto paint = [&](CDARAVisualManager& vm, DibCanvas& canvas) {
            DrawOn(canvas, [&](CDC* dc) {
                vm.OnEraseTabsArea(dc, CRect(0, 0, 60, 24), tabs);
                vm.OnFillTab(dc, CRect(4, 2, 40, 24), nullptr, 0, TRUE, tabs);
            });
        };
        paint(look, mine);
        paint(older, theirs);
        DARAGlobals().m_nBitsPerPixel = 32;
        for (const CPoint& p : {CPoint(2, 1), CPoint(20, 12), CPoint(50, 20)})
            EXPECT_EQ(theirs.Pixel(p.x, p.y), mine.Pixel(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(Tabs2007, TabFacesWithoutTheirSkinsAreLeftUnfilled)
{
    // A tab skin the style lacks leaves its face undrawn: the 2003 drawing
    // does not stand in. The tab row and the labels are still drawn.
    LabelLook look;
    // Both entries are emptied, as tabs at the top and at the bottom draw from different ones. The
    // renderers belong to this look, so no other test loses its skins.
    for (int i = 0; i < 2; ++i) {
        look.m_ctrlTab3D[i].CleanUp();
        look.m_ctrlTabFlat[i].CleanUp();
    }
    enum Face { kRow, kFill, kTab };
    const struct {
        const char* name;
        Face face;
        bool flat, top;
        BOOL active;
        COLORREF label;  // CLR_INVALID: no label is drawn
    } cases[] = {
        {"flat tab row at the top", kRow, true, true, FALSE, CLR_INVALID},
        {"flat tab row at the bottom", kRow, true, false, FALSE, CLR_INVALID},
        {"active 3D tab's fill", kFill, false, true, TRUE, CLR_INVALID},
        {"hot 3D tab's fill at the bottom", kFill, false, false, FALSE, CLR_INVALID},
        {"active 3D tab", kTab, false, true, TRUE, RGB(34, 35, 36)},
        {"hot 3D tab at the bottom", kTab, false, false, FALSE, RGB(31, 32, 33)},
        {"active flat tab", kTab, true, true, TRUE, DARAGlobals().m_clrBarText},
        {"flat tab at the bottom", kTab, true, false, FALSE, DARAGlobals().m_clrBarText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tab 0 is hot in each case, so an inactive 3D tab here is a hot one; its label keeps the
        // inactive colour.
        Tabs tabs(c.flat, c.top, 0);
        // The look is shared by the cases, so the label of the one before has to be forgotten.
        look.m_clrLabel = CLR_INVALID;
        DibCanvas canvas(80, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            switch (c.face) {
            case kRow:
                look.OnEraseTabsArea(dc, CRect(0, 0, 80, 30), &tabs);
                break;
            case kFill:
                look.OnFillTab(dc, CRect(10, 5, 70, 25), nullptr, 0, c.active, &tabs);
                break;
            case kTab:
                look.OnDrawTab(dc, CRect(10, 5, 70, 25), 0, c.active, &tabs);
                break;
            }
        });
        // Inside the tab, clear of a flat tab's slanted edge.
        EXPECT_EQ(30 * 20, canvas.CountColor(CRect(11, 6, 41, 26), kBack));
        // The row and the fill must leave all 80 x 30 pixels alone. A whole tab is held only to
        // the 30 x 20 block above, whose right side at 41 is left of the slant's start at 50 and
        // whose last row, 25, covers a bottom flat tab moved down a pixel.
        if (c.face != kTab) {
            EXPECT_EQ(80 * 30, canvas.CountColor(CRect(0, 0, 80, 30), kBack));
        }
        EXPECT_EQ(c.label, look.m_clrLabel);
    }
}

TEST_F(Tabs2007, TabColoursFromTheStyleWhereItGivesThem)
{
    Look2007WithStyle look;
    // The six outputs start with different values, the same ones as for the 2003 look below, so a
    // colour that both looks leave alone compares equal and one written to the wrong place does
    // not. The order of the vector fixes the indices used further down: 0 dark, 1 black, 3 face.
    auto colours = [&](const Tabs& tabs) {
        COLORREF dark = 1, black = 2, highlight = 3, face = 4, darkShadow = 5, light = 6;
        CBrush *faceBrush = nullptr, *blackBrush = nullptr;
        look.GetTabFrameColors(&tabs, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);
        return std::vector<COLORREF>{dark, black, highlight, face, darkShadow, light};
    };
    Tabs threeD(false, true), flat(true, true), dialog(false, true);
    dialog.m_bDialog = TRUE;
    CDARAVisualManager2003 older(TRUE);
    auto olderColours = [&](const Tabs& tabs) {
        COLORREF dark = 1, black = 2, highlight = 3, face = 4, darkShadow = 5, light = 6;
        CBrush *faceBrush = nullptr, *blackBrush = nullptr;
        older.GetTabFrameColors(&tabs, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);
        return std::vector<COLORREF>{dark, black, highlight, face, darkShadow, light};
    };
    // The test style gives the 3D face and dark, the flat face and black.
    std::vector<COLORREF> expected = olderColours(threeD);
    // Starting from the 2003 answer and replacing two entries also checks that the style changes
    // none of the other four.
    expected[0] = RGB(64, 65, 66);
    expected[3] = RGB(61, 62, 63);
    EXPECT_EQ(expected, colours(threeD));
    expected = olderColours(flat);
    expected[1] = RGB(74, 75, 76);
    expected[3] = RGB(71, 72, 73);
    EXPECT_EQ(expected, colours(flat));
    EXPECT_EQ(olderColours(dialog), colours(dialog));
}

TEST_F(Tabs2007, TabTextColourAnswers)
{
    Look2007WithStyle look;
    Tabs plain(false, true), notebook(false, true), coloured(false, true), dialog(false, true);
    notebook.m_bNotebook = TRUE;
    coloured.m_clrTabBack = RGB(200, 100, 50);
    dialog.m_bDialog = TRUE;
    EXPECT_EQ(RGB(1, 100, 1), look.GetTabTextColor(&plain, 0, TRUE));
    EXPECT_EQ(RGB(2, 100, 2), look.GetTabTextColor(&plain, 0, FALSE));
    // (COLORREF)-1 is the answer when the look gives no colour; each of these three controls
    // differs from the plain one in a single property.
    EXPECT_EQ((COLORREF)-1, look.GetTabTextColor(&notebook, 0, TRUE));
    EXPECT_EQ((COLORREF)-1, look.GetTabTextColor(&coloured, 0, TRUE));
    EXPECT_EQ((COLORREF)-1, look.GetTabTextColor(&dialog, 0, TRUE));
    // A style without tab text colours leaves the label to the tab.
    look.m_clrTabTextActive = CLR_DEFAULT;
    EXPECT_EQ((COLORREF)-1, look.GetTabTextColor(&plain, 0, TRUE));
}

TEST_F(Tabs2007, HotScrollButtonOnTheToolbarButtonSkin)
{
    Look2007WithStyle look;
    CDARAVisualManager2003 older(TRUE);
    ASSERT_TRUE(look.m_ctrlToolBarBtn.IsValid());
    // The toolbar button skin: five 20-pixel frames, frame i (10 i, 100, 200 - 10 i).
    auto tall = [](int frame) { return RGB(10 * frame, 100, 200 - 10 * frame); };
    Tabs tabs(false, true);
    // Hot gives frame 1, RGB(10, 100, 190), and hot with pushed frame 2, RGB(20, 100, 180). The
    // idle button has no fixed colour, so CLR_INVALID sends the check to the 2003 canvas.
    const struct {
        const char* name;
        BOOL hot, pushed;
        COLORREF centre;  // CLR_INVALID: as the 2003 look
    } cases[] = {
        {"hot", TRUE, FALSE, tall(1)},
        {"hot and pushed", TRUE, TRUE, tall(2)},
        {"idle", FALSE, FALSE, CLR_INVALID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAButton button;
        button.m_bHighlighted = c.hot;
        button.m_bPushed = c.pushed;
        DibCanvas mine(20, 20, kBack), theirs(20, 20, kBack);
        DrawOn(mine, [&](CDC* dc) { look.OnEraseTabsButton(dc, CRect(0, 0, 20, 20), &button, &tabs); });
        DrawOn(theirs, [&](CDC* dc) { older.OnEraseTabsButton(dc, CRect(0, 0, 20, 20), &button, &tabs); });
        EXPECT_EQ(c.centre == CLR_INVALID ? theirs.Pixel(10, 10) : c.centre, mine.Pixel(10, 10));
    }
}

TEST_F(Tabs2007, TabsMarginFromTheSkinsRightSide)
{
    Look2007WithStyle look;
    Tabs threeD(false, true), flat(true, true), notebook(false, true);
    notebook.m_bNotebook = TRUE;
    // The 3D skin's right side is 5 pixels, the flat one's none.
    EXPECT_EQ(2, look.GetTabsMargin(&threeD));
    EXPECT_EQ(0, look.GetTabsMargin(&flat));
    EXPECT_EQ(0, look.GetTabsMargin(&notebook));
    // Comes last because the margins above need full colour. The same 3D tabs that had a margin of
    // 2 now have none.
    DARAGlobals().m_nBitsPerPixel = 8;
    EXPECT_EQ(0, look.GetTabsMargin(&threeD));
}

TEST_F(Tabs2007, HeaderItemGradientAndEdgesByState)
{
    Look2007WithStyle look;
    look.m_clrHeaderNormalStart = RGB(250, 250, 250);
    look.m_clrHeaderNormalFinish = RGB(150, 150, 150);
    look.m_clrHeaderNormalBorder = RGB(10, 10, 90);
    look.m_clrHeaderPressedStart = RGB(240, 200, 200);
    look.m_clrHeaderPressedFinish = RGB(140, 100, 100);
    look.m_clrHeaderPressedBorder = RGB(90, 10, 10);
    // The pressed case is also hot, which shows that pressed takes precedence when both hold.
    const struct {
        const char* name;
        BOOL pressed, hot;
        COLORREF top, bottom, border;
        bool leftEdge;
    } cases[] = {
        {"normal", FALSE, FALSE, RGB(250, 250, 250), RGB(150, 150, 150), RGB(10, 10, 90), false},
        // From the test style's HEADER section.
        {"hot", FALSE, TRUE, RGB(250, 250, 200), RGB(200, 200, 150), RGB(90, 90, 40), true},
        {"pressed", TRUE, TRUE, RGB(240, 200, 200), RGB(140, 100, 100), RGB(90, 10, 10), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(40, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            CRect rect(0, 0, 40, 40);
            look.OnDrawHeaderCtrlBorder(nullptr, dc, rect, c.pressed, c.hot);
        });
        EXPECT_TRUE(uitest::ColorNear(c.top, canvas.Pixel(20, 0), 8));
        // Row 38, not 39: the last row belongs to the border, which is checked below.
        EXPECT_TRUE(uitest::ColorNear(c.bottom, canvas.Pixel(20, 38), 8));
        EXPECT_EQ(c.border, canvas.Pixel(39, 20));
        EXPECT_EQ(c.border, canvas.Pixel(20, 39));
        // Compares two truth values, so it fails both when a hot or pressed item lacks its left
        // edge and when a normal one has it.
        EXPECT_EQ(c.leftEdge, canvas.Pixel(0, 20) == c.border);
    }
}

}  // namespace
