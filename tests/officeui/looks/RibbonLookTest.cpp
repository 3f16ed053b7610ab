// The looks' ribbon drawing probed in memory DCs: the XP look's highlight
// fills and frames of buttons, split parts, edits, panes and palette boxes,
// and the 2007 look's skin frames for buttons in each state and place,
// split parts, edits, category tabs, panels and panes, with its fallback.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonPanelButtons.h"
#include "officeui/ribbon/DARARibbonSlider.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <memory>

using uitest::DibCanvas;

namespace {

// The fills of the test skins' frames (tools/make_look_skins.py).

// A split button: command part left of x = 38, menu part to its right.
void MakeSplit(CDARARibbonButton& button)
{
    // The two parts share the edge x = 38 and together cover the element. The tests probe each
    // part at its centre: x = 24 for the command part and x = 44 for the menu part, both at y =
    // 20.
    button.m_rect = CRect(10, 10, 50, 30);
    button.m_rectCommand = CRect(10, 10, 38, 30);
    button.m_rectMenu = CRect(38, 10, 50, 30);
}

// ---- the XP look ----

struct XPRibbon : ::testing::Test {
    // Some tests change the shared globals, as the high contrast one does. They are read again
    // before and after each test so that none depends on what ran earlier.
    void SetUp() override { DARAGlobals().UpdateSysColors(); }
    void TearDown() override { DARAGlobals().UpdateSysColors(); }
};

TEST_F(XPRibbon, HotSplitButtonHighlightsThePartUnderThePointer)
{
    CDARAVisualManagerXP look(TRUE);
    struct Case {
        const char* name;
        BOOL commandHot, menuHot;
    } cases[] = {{"arrow", FALSE, TRUE}, {"command", TRUE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonButton button;
        MakeSplit(button);
        // The highlight flag says the pointer is on the button, and the two area flags say which
        // part it is over. The look needs both to choose the fills.
        button.m_bIsHighlighted = TRUE;
        button.m_bIsCommandAreaHot = c.commandHot;
        button.m_bIsMenuAreaHot = c.menuHot;
        DibCanvas canvas(60, 40, kBack);
        // A result of -1 means that the look names no text colour and the caller keeps its own.
        DrawOn(canvas, [&](CDC* dc) { EXPECT_EQ((COLORREF)-1, look.OnFillRibbonButton(dc, &button)); });
        // The probes change places with the case, so the same checks serve for the arrow and for
        // the command part.
        const COLORREF hotPart = canvas.Pixel(c.menuHot ? 44 : 24, 20);
        const COLORREF otherPart = canvas.Pixel(c.menuHot ? 24 : 44, 20);
        EXPECT_EQ(look.m_clrHighlight, hotPart);
        // The other part is the highlight lightened toward the button face.
        EXPECT_NE(look.m_clrHighlight, otherPart);
        // The other part must differ from the highlight and from the canvas: it is painted, only
        // more faintly.
        EXPECT_NE(kBack, otherPart);
        EXPECT_GT(Brightness(otherPart), Brightness(hotPart));
    }
}

TEST_F(XPRibbon, CheckedSplitButtonFillsOnlyItsCommandPart)
{
    CDARAVisualManagerXP look(TRUE);
    CDARARibbonButton button;
    MakeSplit(button);
    button.m_bIsChecked = TRUE;
    DibCanvas canvas(60, 40, kBack);
    // The border is drawn over the fill, in the order the two calls need when they share the
    // button's edge pixels.
    DrawOn(canvas, [&](CDC* dc) {
        look.OnFillRibbonButton(dc, &button);
        look.OnDrawRibbonButtonBorder(dc, &button);
    });
    // Checked belongs to the command part alone. The menu part keeps the canvas colour, and the
    // line at x = 38, its first column, is all that marks it off inside the frame.
    EXPECT_EQ(look.m_clrHighlightChecked, canvas.Pixel(24, 20));
    EXPECT_EQ(kBack, canvas.Pixel(44, 20));
    // The frame and the vertical split line.
    EXPECT_EQ(look.m_clrMenuItemBorder, canvas.Pixel(10, 20));
    EXPECT_EQ(look.m_clrMenuItemBorder, canvas.Pixel(38, 20));

    // A plain button in its normal state paints nothing at all.
    CDARARibbonButton plain;
    plain.m_rect = CRect(10, 10, 50, 30);
    DibCanvas untouched(60, 40, kBack);
    DrawOn(untouched, [&](CDC* dc) {
        look.OnFillRibbonButton(dc, &plain);
        look.OnDrawRibbonButtonBorder(dc, &plain);
    });
    // Every one of the 2400 pixels is counted, so a stray line anywhere in the canvas would show,
    // which single probes could miss.
    EXPECT_EQ(60 * 40, untouched.CountColor(CRect(0, 0, 60, 40), kBack));
}

TEST_F(XPRibbon, CheckedItemsInAMenuAreFilledOnlyWhenPaletteIcons)
{
    CDARAVisualManagerXP look(TRUE);
    CDARARibbonButton item;
    CDARARibbonPaletteIcon icon;
    // Both elements get the same rectangle and the same flags through their common base, so the
    // element's type is the only thing that can cause a different result.
    for (CDARABaseRibbonElement* element : {static_cast<CDARABaseRibbonElement*>(&item),
                                            static_cast<CDARABaseRibbonElement*>(&icon)}) {
        const bool isIcon = element == &icon;
        SCOPED_TRACE(isIcon ? "palette icon" : "menu item");
        element->m_rect = CRect(10, 10, 50, 30);
        element->m_bIsChecked = TRUE;
        element->m_bMenuMode = TRUE;
        DibCanvas canvas(60, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonButton(dc, element); });
        EXPECT_EQ(isIcon ? look.m_clrHighlightChecked : kBack, canvas.Pixel(30, 20));
    }
}

// The base look: a checked, idle element takes the dithered fill outside a
// menu and, inside one, only when it is drawn in the plain menu look.
TEST_F(XPRibbon, BaseLookDithersCheckedItemsOutsideMenusAndInThePlainMenuLook)
{
    CDARAVisualManager base(TRUE);
    // The dither is a pattern, so its colour at a pixel depends on the position. The reference
    // fills the same rectangle on a canvas of the same size and is read at the same point as the
    // cases.
    DibCanvas reference(60, 40, kBack);
    DrawOn(reference, [&](CDC* dc) { CDARAImageStrip::FillDitheredRect(dc, CRect(10, 10, 50, 30)); });
    const COLORREF dither = reference.Pixel(30, 20);
    // If the pattern happened to show the canvas colour at this point, a filled item could not be
    // told from an unfilled one.
    ASSERT_NE(kBack, dither);
    struct Case {
        const char* name;
        BOOL menuMode, plainLook;
        bool filled;
    } cases[] = {{"bar button", FALSE, FALSE, true},
                 {"menu item in the plain look", TRUE, TRUE, true},
                 {"menu item", TRUE, FALSE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonButton item;
        item.m_rect = CRect(10, 10, 50, 30);
        item.m_bIsChecked = TRUE;
        item.m_bMenuMode = c.menuMode;
        item.m_bIsDefaultMenuLook = c.plainLook;
        DibCanvas canvas(60, 40, kBack);
        // The dithered fill does not bring a text colour with it, so -1 is expected whether or not
        // anything was painted.
        DrawOn(canvas, [&](CDC* dc) { EXPECT_EQ((COLORREF)-1, base.OnFillRibbonButton(dc, &item)); });
        EXPECT_EQ(c.filled ? dither : kBack, canvas.Pixel(30, 20));
        EXPECT_EQ(kBack, canvas.Pixel(5, 5));
    }
}

TEST_F(XPRibbon, PressedButtonTakesThePressedBorder)
{
    CDARAVisualManagerXP look(TRUE);
    // A colour not used elsewhere in the drawing, so that the pressed border cannot be taken for
    // the ordinary one.
    look.m_clrPressedButtonBorder = RGB(90, 10, 10);
    CDARARibbonButton button;
    button.m_rect = CRect(10, 10, 50, 30);
    // Pressed is set together with highlighted, which is the state of a button held down under the
    // pointer.
    button.m_bIsHighlighted = button.m_bIsPressed = TRUE;
    DibCanvas canvas(60, 40, kBack);
    DrawOn(canvas, [&](CDC* dc) {
        look.OnFillRibbonButton(dc, &button);
        look.OnDrawRibbonButtonBorder(dc, &button);
    });
    // The fill is read at the centre and the frame at x = 10, the button's first column. In the
    // group further down, that column must be bare and the frame must appear at x = 11.
    EXPECT_EQ(look.m_clrHighlightDn, canvas.Pixel(30, 20));
    EXPECT_EQ(RGB(90, 10, 10), canvas.Pixel(10, 20));
    // Inside a buttons group everything moves in by a pixel.
    button.m_Location = 2;
    DibCanvas group(60, 40, kBack);
    DrawOn(group, [&](CDC* dc) {
        look.OnFillRibbonButton(dc, &button);
        look.OnDrawRibbonButtonBorder(dc, &button);
    });
    EXPECT_EQ(kBack, group.Pixel(10, 20));
    EXPECT_EQ(RGB(90, 10, 10), group.Pixel(11, 20));
}

TEST_F(XPRibbon, EditIsLightenedWhenIdleAndWhiteWhenActive)
{
    CDARAVisualManagerXP look(TRUE);
    const CDARAGlobals& g = DARAGlobals();
    CDARARibbonEdit edit;
    edit.m_rect = CRect(4, 4, 60, 24);
    // The command area is the box itself, from x = 20; the 16 pixels to its left belong to the
    // element but not to the box.
    edit.m_rectCommand = CRect(20, 4, 60, 24);
    DibCanvas idle(70, 30, kBack);
    DrawOn(idle, [&](CDC* dc) { look.OnFillRibbonButton(dc, &edit); });
    const COLORREF idleFill = idle.Pixel(40, 14);
    // The idle fill is tested by its relation to the bar's face, not by an exact colour, because
    // both follow the system colours of the machine. It may not equal the face and may not be
    // darker.
    EXPECT_NE(g.m_clrBarFace, idleFill);
    EXPECT_GE(Brightness(idleFill), Brightness(g.m_clrBarFace));
    // The frame goes round the whole element, so it shows at x = 4. The space between it and the
    // box, probed at x = 12, is not painted.
    EXPECT_EQ(g.m_clrBarShadow, idle.Pixel(4, 14));
    EXPECT_EQ(kBack, idle.Pixel(12, 14));

    edit.m_bIsHighlighted = TRUE;
    DibCanvas active(70, 30, kBack);
    DrawOn(active, [&](CDC* dc) { look.OnFillRibbonButton(dc, &edit); });
    EXPECT_EQ(g.m_clrWindow, active.Pixel(40, 14));
    // Column 59 is the last one of both the element and the box. The frame colour there shows that
    // the active fill does not cover the frame.
    EXPECT_EQ(g.m_clrBarShadow, active.Pixel(59, 14));
}

TEST_F(XPRibbon, EditFillsOnlyItsCommandArea)
{
    // Before its first layout the edit has no command area: only the frame
    // around the element shows, whatever the box's own rectangle.
    CDARAVisualManagerXP look(TRUE);
    CDARARibbonEdit edit;
    // The box's own rectangle is set and the command area is left empty. The two would give
    // different pictures, so the test tells which of them the look goes by.
    edit.m_rect = CRect(4, 4, 60, 24);
    edit.m_rectEdit = CRect(20, 4, 60, 24);
    edit.m_bIsHighlighted = TRUE;
    DibCanvas canvas(70, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonButton(dc, &edit); });
    // This point is inside the box's own rectangle. A highlighted edit that had been laid out
    // would show the window colour here.
    EXPECT_EQ(kBack, canvas.Pixel(40, 14));
    EXPECT_EQ(DARAGlobals().m_clrBarShadow, canvas.Pixel(4, 14));
}

TEST_F(XPRibbon, FocusedCollapsedPanelTextReadsAgainstTheHotHighlight)
{
    CDARAVisualManagerXP look(TRUE);
    // A light hot highlight over a dark pressed one: the text follows the
    // hot one in both states.
    look.m_clrHighlight = RGB(200, 210, 220);
    // A brush object that already owns a GDI brush has to release it before a new one is created
    // in it. Colour and brush are changed together, so the look gets the same colour from either.
    look.m_brHighlight.DeleteObject();
    look.m_brHighlight.CreateSolidBrush(look.m_clrHighlight);
    look.m_clrHighlightDn = RGB(40, 50, 60);
    look.m_brHighlightDn.DeleteObject();
    look.m_brHighlightDn.CreateSolidBrush(look.m_clrHighlightDn);
    // Focus is set in both rounds, and dropping the panel down only adds to it. The fill must
    // change with the second state while the text must not.
    for (BOOL dropped : {FALSE, TRUE}) {
        SCOPED_TRACE(dropped ? "dropped down" : "focused");
        CDARARibbonPanel panel(L"Panel");
        CDARARibbonDefaultPanelButton& button = panel.GetDefaultButton();
        button.m_rect = CRect(0, 0, 40, 60);
        button.m_bIsFocused = TRUE;
        button.m_bIsDroppedDown = dropped;
        DibCanvas canvas(40, 60, kBack);
        COLORREF text = 0;
        // The caption rectangle is empty because a collapsed panel has only its button to show,
        // and the call returns the text colour for it.
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonPanel(dc, &panel, CRect(0, 0, 40, 60), CRect()); });
        EXPECT_EQ(dropped ? look.m_clrHighlightDn : look.m_clrHighlight, canvas.Pixel(20, 30));
        // Black suits the light hot highlight. In the dropped round the fill is the dark pressed
        // colour, so a text chosen by the actual fill would not come out black.
        EXPECT_EQ(RGB(0, 0, 0), text);
    }
}

TEST_F(XPRibbon, PaletteBoxKeepsItsEdgesWithoutAColour)
{
    CDARAVisualManagerXP look(TRUE);
    const COLORREF edge = RGB(197, 197, 197);
    DibCanvas canvas(40, 40, kBack);
    DrawOn(canvas, [&](CDC* dc) {
        // The colour -1 stands for a box without one, which leaves the interior as it was. The
        // first two flags choose the top and the bottom edge: here the top is drawn and the bottom
        // is not.
        look.OnDrawRibbonColorPaletteBox(dc, nullptr, nullptr, (COLORREF)-1, CRect(10, 10, 30, 30), TRUE, FALSE, FALSE, FALSE, FALSE);
    });
    EXPECT_EQ(kBack, canvas.Pixel(20, 20));
    EXPECT_EQ(edge, canvas.Pixel(10, 20));
    EXPECT_EQ(edge, canvas.Pixel(29, 20));
    EXPECT_EQ(edge, canvas.Pixel(20, 10));
    // Row 29 is the last row of the box and stays bare, because the bottom edge was not asked for.
    EXPECT_EQ(kBack, canvas.Pixel(20, 29));

    // A checked box: highlight around, the colour inside, the pressed frame.
    look.m_clrPressedButtonBorder = RGB(90, 10, 10);
    DibCanvas checked(40, 40, kBack);
    DrawOn(checked, [&](CDC* dc) {
        look.OnDrawRibbonColorPaletteBox(dc, nullptr, nullptr, RGB(1, 2, 250), CRect(10, 10, 30, 30), TRUE, TRUE, FALSE, TRUE, FALSE);
    });
    // From the outside in: the pressed frame at x = 10, the highlight next to it at x = 11, and
    // the box's own colour in the middle.
    EXPECT_EQ(RGB(1, 2, 250), checked.Pixel(20, 20));
    EXPECT_EQ(look.m_clrHighlight, checked.Pixel(11, 20));
    EXPECT_EQ(RGB(90, 10, 10), checked.Pixel(10, 20));
}

TEST_F(XPRibbon, StatusPaneSeparatorAndHighContrastText)
{
    CDARAVisualManagerXP look(TRUE);
    CDARARibbonButton pane;
    // The pane ends at x = 30 and the canvas at 40, so the separator in the pane's last column can
    // be told from the canvas edge.
    pane.m_rect = CRect(0, 0, 30, 20);
    pane.m_bIsHighlighted = TRUE;
    DibCanvas canvas(40, 20, kBack);
    COLORREF text = 0;
    DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonStatusBarPane(dc, nullptr, &pane); });
    EXPECT_EQ((COLORREF)-1, text);
    EXPECT_EQ(look.m_clrHighlight, canvas.Pixel(10, 10));
    // The highlight's frame is set in by one pixel: it runs from x = 1 to x = 28 and leaves column
    // 29 to the separator.
    EXPECT_EQ(look.m_clrMenuItemBorder, canvas.Pixel(1, 10));
    EXPECT_EQ(DARAGlobals().m_clrBarShadow, canvas.Pixel(29, 10));
    EXPECT_EQ(look.m_clrMenuItemBorder, canvas.Pixel(28, 5));

    CDARAGlobals& g = DARAGlobals();
    // Only the text colour is checked after this, so drawing again on the used canvas does no
    // harm. In high contrast the look names the bar's text colour in place of -1.
    g.m_bIsWhiteHighContrast = TRUE;
    DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonStatusBarPane(dc, nullptr, &pane); });
    EXPECT_EQ(g.m_clrBarText, text);
}

// ---- the 2007 look ----

using Ribbon2007 = FullColourStyle;

TEST_F(Ribbon2007, ReadsTheRibbonPartOfTheStyle)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    // A sample from different places in the style: single buttons, groups, menus, tabs, panels,
    // key tips and context colours. Each renderer has to be valid after loading.
    for (CDARAControlRenderer* r : {&look.m_ctrlRibbonBtn[0], &look.m_ctrlRibbonBtnGroup_S, &look.m_ctrlRibbonBtnMenuH[1],
                                    &look.m_ctrlRibbonCategoryTab, &look.m_ctrlRibbonPanelBack_B,
                                    &look.m_ctrlRibbonKeyTip, &look.m_ContextStyles[1].m_ctrlTab})
        EXPECT_TRUE(r->IsValid());
    // The style gives no skin for these two. A renderer without one stays invalid, and the drawing
    // code uses that to decide what to leave out.
    EXPECT_FALSE(look.m_ctrlRibbonBtn[1].IsValid());
    EXPECT_FALSE(look.m_ContextStyles[2].m_ctrlTab.IsValid());
    EXPECT_EQ(RGB(10, 20, 30), look.m_clrRibbonCategoryText);
    EXPECT_EQ(RGB(70, 80, 90), look.m_clrRibbonPanelCaptionText);
    // Not given: the toolbar's highlighted text.
    EXPECT_EQ(look.m_clrToolBarBtnTextHighlighted, look.m_clrRibbonPanelCaptionTextHighlighted);
    EXPECT_EQ(RGB(5, 6, 7), look.m_clrRibbonPanelText);
    // Every context colour shares the tab text; the rest default.
    for (const CDARARibbonContextStyle& context : look.m_ContextStyles) {
        // The loop covers every context style, including those whose tab skin is missing, because
        // the text colours are set independently of the skins.
        EXPECT_EQ(RGB(200, 0, 0), context.m_clrTabText);
        EXPECT_EQ(RGB(40, 50, 60), context.m_clrTabTextHighlighted);
    }
    // A black key tip text with no disabled colour: half way to the window.
    EXPECT_EQ(RGB(0, 0, 0), look.m_clrRibbonKeyTipTextNormal);
    // The disabled colour is worked out with the same mixing function, as an even blend of black
    // and the window colour, so the expectation follows the system's window colour.
    EXPECT_EQ(CDARADCPainter::MixColors(RGB(0, 0, 0), DARAGlobals().m_clrWindow, 50),
              look.m_clrRibbonKeyTipTextDisabled);
}

TEST_F(Ribbon2007, ButtonSkinFrameByState)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    struct Case {
        const char* name;
        BOOL hot, pressed, checked, disabled, dropped;
        int frame;  // -1: nothing drawn
        bool highlightedText;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, -1, false},
        {"hot", TRUE, FALSE, FALSE, FALSE, FALSE, 0, true},
        {"pressed", TRUE, TRUE, FALSE, FALSE, FALSE, 1, true},
        {"checked", FALSE, FALSE, TRUE, FALSE, FALSE, 2, true},
        {"checked and hot", TRUE, FALSE, TRUE, FALSE, FALSE, 3, true},
        {"dropped down", TRUE, FALSE, FALSE, FALSE, TRUE, 2, true},
        {"disabled", TRUE, FALSE, FALSE, TRUE, FALSE, -1, false},
    };
    // The states have an order. Disabled wins over hot and draws nothing; dropped down uses frame
    // 2 even under the pointer, the same as checked; checked with hot has frame 3 to itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonButton button;
        button.m_rect = CRect(10, 10, 40, 30);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsPressed = c.pressed;
        button.m_bIsChecked = c.checked;
        button.m_bIsDisabled = c.disabled;
        button.m_bIsDroppedDown = c.dropped;
        DibCanvas canvas(50, 40, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnFillRibbonButton(dc, &button); });
        // A negative frame means that no skin was drawn, so the canvas colour must remain.
        // Otherwise the centre shows the fill that belongs to that frame.
        EXPECT_EQ(c.frame < 0 ? kBack : Eight(c.frame), canvas.Pixel(25, 20));
        // A disabled button answers with the disabled text colour although nothing was drawn, so
        // it cannot share the check below, where an undrawn button answers -1.
        if (c.disabled)
            EXPECT_EQ(look.m_clrToolBarBtnTextDisabled, text);
        else
            EXPECT_EQ(c.highlightedText ? look.m_clrToolBarBtnTextHighlighted : (COLORREF)-1, text);
    }
}

TEST_F(Ribbon2007, GroupButtonsAlwaysGetABackground)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    struct Case {
        const char* name;
        int location;
        BOOL hot, pressed, checked, disabled;
        int frame;
    } cases[] = {
        {"single idle", 1, FALSE, FALSE, FALSE, FALSE, 0}, {"first hot", 2, TRUE, FALSE, FALSE, FALSE, 1},
        {"last pressed", 3, TRUE, TRUE, FALSE, FALSE, 2},  {"middle checked", 4, FALSE, FALSE, TRUE, FALSE, 3},
        {"checked hot", 1, TRUE, FALSE, TRUE, FALSE, 4},   {"disabled checked", 2, TRUE, FALSE, TRUE, TRUE, 0},
    };
    // Frame 0 is the idle background, so the others sit one higher than for a button outside a
    // group: hot is 1 here and 0 there. Disabled goes back to frame 0 even when the button is also
    // checked and hot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonButton button;
        button.m_rect = CRect(10, 10, 34, 30);
        button.m_Location = c.location;
        // The location alone does not give the group's background. This flag has to be set too, as
        // the loose button at the end shows.
        button.m_bGroupLayoutFlag = TRUE;
        button.m_bIsHighlighted = c.hot;
        button.m_bIsPressed = c.pressed;
        button.m_bIsChecked = c.checked;
        button.m_bIsDisabled = c.disabled;
        DibCanvas canvas(50, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonButton(dc, &button); });
        EXPECT_EQ(Eight(c.frame), canvas.Pixel(22, 20));
        // Drawn at the button's exact size through the cache.
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(10, 20));
        // The skin begins exactly at the button's left edge: its border is in column 10 and column
        // 9 is untouched.
        EXPECT_EQ(kBack, canvas.Pixel(9, 20));
    }
    // Placed in a group but laid out on its own: an idle button stays bare.
    CDARARibbonButton loose;
    loose.m_rect = CRect(10, 10, 34, 30);
    // It has the location of a single button in a group but not the layout flag, so it is treated
    // like any free button and an idle one draws nothing.
    loose.m_Location = 1;
    DibCanvas canvas(50, 40, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonButton(dc, &loose); });
    EXPECT_EQ(kBack, canvas.Pixel(22, 20));
}

TEST_F(Ribbon2007, SplitButtonFrames)
{
    Look2007WithStyle look;
    struct Case {
        const char* name;
        int styleType;
        BOOL hot, commandHot, menuHot, pressed, checked, dropped, focused;
        int command, menu;
    } cases[] = {
        {"classic hot", 10, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, 0},
        {"classic checked hot", 10, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, 3, 3},
        {"classic pressed on command", 10, TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, 1, 0},
        {"classic checked only", 10, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, 2, 2},
        {"classic idle", 10, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, -1},
        {"classic dropped", 10, TRUE, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, 4, 2},
        {"new hot over arrow", 20, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 5, 0},
        {"new hot over command", 20, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, 4},
        {"new checked hot over arrow", 20, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, 3, 0},
        {"new pressed on command", 20, TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, 1, 4},
        {"new dropped", 20, TRUE, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, 5, 2},
        {"new focused", 20, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, 5, 4},
    };
    // With type 10 a hot button shows the same frame on both parts. With type 20 the part away
    // from the pointer has a frame of its own, 5 for the command part and 4 for the menu part.
    // Focus without the pointer gives both of these, hence 5 and 4 in the last case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One look serves all the cases, because the style type is the only thing in it that they
        // vary.
        look.m_nStyleType = c.styleType;
        CDARARibbonButton button;
        MakeSplit(button);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsCommandAreaHot = c.commandHot;
        button.m_bIsMenuAreaHot = c.menuHot;
        button.m_bIsPressed = c.pressed;
        button.m_bIsChecked = c.checked;
        button.m_bIsDroppedDown = c.dropped;
        button.m_bIsFocused = c.focused;
        int command = 0, menu = 0;
        // The choice of frames is checked by itself before the drawing, so a failure tells whether
        // the wrong frame was chosen or the right one was drawn wrongly.
        look.GetRibbonSplitFrames(&button, command, menu);
        EXPECT_EQ(c.command, command);
        EXPECT_EQ(c.menu, menu);
        DibCanvas canvas(60, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { EXPECT_EQ((COLORREF)-1, look.OnFillRibbonButton(dc, &button)); });
        // The two parts are drawn separately, each with its own frame. The value -1 leaves that
        // part unpainted, as for the idle button.
        EXPECT_EQ(c.command < 0 ? kBack : Eight(c.command), canvas.Pixel(24, 20));
        EXPECT_EQ(c.menu < 0 ? kBack : Eight(c.menu), canvas.Pixel(44, 20));
    }
}

TEST_F(Ribbon2007, DroppedGroupSplitShowsItsMenuPartPressed)
{
    Look2007WithStyle look;
    for (int styleType : {10, 20}) {
        SCOPED_TRACE(styleType);
        look.m_nStyleType = styleType;
        CDARARibbonButton button;
        MakeSplit(button);
        button.m_Location = 2;
        button.m_bGroupLayoutFlag = TRUE;
        // Dropped down is the only state set. The menu part must look pressed without any help
        // from the pointer.
        button.m_bIsDroppedDown = TRUE;
        DibCanvas canvas(60, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonButton(dc, &button); });
        // The menu part has frame 3 with both style types; only the command part depends on the
        // type, with frame 6 for type 20 and the idle frame 0 for type 10.
        EXPECT_EQ(Eight(3), canvas.Pixel(44, 20));
        EXPECT_EQ(Eight(styleType >= 20 ? 6 : 0), canvas.Pixel(24, 20));
    }
}

TEST_F(Ribbon2007, EditFillAndBorderByState)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    struct Case {
        const char* name;
        BOOL hot, dropped, disabled;
        COLORREF fill, border;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, RGB(240, 240, 250), RGB(150, 160, 170)},
        {"hot", TRUE, FALSE, FALSE, RGB(255, 255, 255), RGB(190, 130, 60)},
        {"dropped", FALSE, TRUE, FALSE, RGB(255, 255, 255), RGB(90, 30, 30)},
        {"disabled", FALSE, FALSE, TRUE, RGB(200, 200, 200), RGB(120, 120, 120)},
    };
    // Hot and dropped share the white fill and differ only in the border, so both calls are needed
    // to tell the states apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonEdit edit;
        edit.m_rect = CRect(4, 4, 60, 24);
        edit.m_rectCommand = CRect(20, 4, 60, 24);
        edit.m_bIsHighlighted = c.hot;
        edit.m_bIsDroppedDown = c.dropped;
        edit.m_bIsDisabled = c.disabled;
        DibCanvas canvas(70, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            // The edit's fill names no text colour in any of the four states, the disabled one
            // included.
            EXPECT_EQ((COLORREF)-1, look.OnFillRibbonButton(dc, &edit));
            look.OnDrawRibbonButtonBorder(dc, &edit);
        });
        EXPECT_EQ(c.fill, canvas.Pixel(40, 14));
        // The border follows the box, which starts at x = 20, not the element, which starts at x =
        // 4. Between the two, at x = 10, nothing is painted; the XP look's frame goes round the
        // whole element instead.
        EXPECT_EQ(c.border, canvas.Pixel(20, 14));
        EXPECT_EQ(kBack, canvas.Pixel(10, 14));
    }
    // Other elements get no border in this look.
    CDARARibbonButton button;
    button.m_rect = CRect(4, 4, 60, 24);
    button.m_bIsHighlighted = TRUE;
    DibCanvas canvas(70, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonButtonBorder(dc, &button); });
    // The button is hot, so a look that drew borders for buttons would leave a mark. Counting all
    // the pixels shows that none was drawn.
    EXPECT_EQ(70 * 30, canvas.CountColor(CRect(0, 0, 70, 30), kBack));

    // Before its first layout an edit has no command area: neither its fill
    // nor its border is drawn, whatever the box's own rectangle.
    CDARARibbonEdit unlaid;
    unlaid.m_rect = CRect(4, 4, 60, 24);
    unlaid.m_rectEdit = CRect(20, 4, 60, 24);
    // The highlight makes sure that a box with a command area would be painted. The bare canvas is
    // therefore due to the empty area and not to the state.
    unlaid.m_bIsHighlighted = TRUE;
    DibCanvas bare(70, 30, kBack);
    DrawOn(bare, [&](CDC* dc) {
        EXPECT_EQ((COLORREF)-1, look.OnFillRibbonButton(dc, &unlaid));
        look.OnDrawRibbonButtonBorder(dc, &unlaid);
    });
    EXPECT_EQ(70 * 30, bare.CountColor(CRect(0, 0, 70, 30), kBack));
}

TEST_F(Ribbon2007, CategoryTabsAndContextColours)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    struct Case {
        const char* name;
        COLORREF colour;
        BOOL active, hot, focused;
        COLORREF fill, text;
    } cases[] = {
        {"plain", 0, FALSE, FALSE, FALSE, Eight(0), RGB(10, 20, 30)},
        {"active", 0, TRUE, FALSE, FALSE, Eight(3), RGB(40, 50, 60)},
        {"hot", 0, FALSE, TRUE, FALSE, Eight(1), RGB(10, 20, 30)},
        {"active and hot", 0, TRUE, TRUE, FALSE, Eight(4), RGB(40, 50, 60)},
        // The keyboard focus takes the second context style, even for an
        // ordinary category.
        {"focused", 0, FALSE, FALSE, TRUE, Tall(0), RGB(200, 0, 0)},
        {"blue context", 5, FALSE, FALSE, FALSE, Tall(0), RGB(200, 0, 0)},
        {"blue context active", 5, TRUE, FALSE, FALSE, Tall(3), RGB(40, 50, 60)},
        // Colours outside 1 to 7 (an RGB value, say) are no context at all.
        {"colour out of range", 9, FALSE, FALSE, FALSE, Eight(0), RGB(10, 20, 30)},
        {"RGB value", RGB(255, 0, 0), TRUE, FALSE, FALSE, Eight(3), RGB(40, 50, 60)},
    };
    // Frames go by state: hot adds 1 and active adds 3, so active and hot is frame 4. Only active
    // changes the text colour. Colours 1 to 7 choose a context style by the number less one, so 5
    // is the style at index 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonCategory category;
        CDARARibbonTab& tab = category.GetTab();
        // The category stands alone here, without a ribbon, and the tab is linked to it by hand.
        tab.m_pParent = &category;
        tab.m_Color = c.colour;
        tab.m_rect = CRect(10, 4, 50, 24);
        tab.m_bIsHighlighted = c.hot;
        tab.m_bIsFocused = c.focused;
        DibCanvas canvas(60, 30, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonCategoryTab(dc, &tab, c.active); });
        // The centre of the tab gives the frame's fill. The colour family tells an ordinary tab's
        // skin from a context one, and the number tells the state.
        EXPECT_EQ(c.fill, canvas.Pixel(30, 14));
        EXPECT_EQ(c.text, text);
    }
}

TEST_F(Ribbon2007, PartsWithoutTheirSkinsAreLeftOut)
{
    // The tab, panel, launch button and context caption draw nothing
    // without their skins (the 2003 drawing does not stand in) and still
    // answer the style's text colours; a category scroll button keeps its
    // arrow.
    enum Part { kTab, kPanel, kLaunch, kContextCaption, kScroll };
    struct Case {
        const char* name;
        Part part;
    } cases[] = {{"category tab", kTab},
                 {"panel", kPanel},
                 {"launch button", kLaunch},
                 {"context caption", kContextCaption},
                 {"category scroll button", kScroll}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case takes a fresh look, because the skins removed below are not put back.
        Look2007WithStyle look;
        ASSERT_TRUE(look.m_bStyleLoaded);
        look.m_ctrlRibbonCategoryTab.CleanUp();
        look.m_ctrlRibbonPanelBack_T.CleanUp();
        look.m_ctrlRibbonPanelBack_B.CleanUp();
        look.m_ctrlRibbonBtnLaunch.CleanUp();
        // The launch button has an icon besides its skin. Both have to go, or the icon would still
        // leave pixels.
        look.m_imgRibbonBtnLaunchIcon.Clear();
        look.m_ContextStyles[4].m_ctrlCaption.CleanUp();
        // The text colour is set on the style whose skin was just removed, to show that the colour
        // is still answered. Index 4 belongs to the caption's colour 5.
        look.m_ContextStyles[4].m_clrCaptionText = RGB(70, 80, 90);
        look.m_ctrlRibbonBtnPage[0].CleanUp();
        DibCanvas canvas(60, 30, kBack);
        // Both start at zero, so the parts whose drawing returns no colour compare equal and need
        // no branch of their own.
        COLORREF text = 0, expected = 0;
        CDARARibbonCategory category;
        CDARARibbonPanel panel(L"Panel");
        CDARARibbonLaunchButton launch;
        CDARARibbonContextCaption caption;
        CDARARibbonButton scroll;
        switch (c.part) {
        case kTab: {
            CDARARibbonTab& tab = category.GetTab();
            tab.m_pParent = &category;
            tab.m_rect = CRect(10, 4, 50, 24);
            // The tab is drawn as active, which is why the highlighted tab text is expected
            // although no skin is drawn.
            DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonCategoryTab(dc, &tab, TRUE); });
            expected = RGB(40, 50, 60);
            break;
        }
        case kPanel:
            DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonPanel(dc, &panel, CRect(0, 0, 60, 30), CRect(0, 18, 60, 30)); });
            expected = RGB(5, 6, 7);
            break;
        case kLaunch:
            launch.m_rect = CRect(2, 2, 18, 18);
            // Hot and pressed together is a state that would show a frame if the skin were there.
            launch.m_bIsHighlighted = launch.m_bIsPressed = TRUE;
            DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonLaunchButton(dc, &launch, nullptr); });
            break;
        case kContextCaption:
            caption.m_Color = 5;
            caption.m_rect = CRect(2, 2, 40, 22);
            DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonCategoryCaption(dc, &caption); });
            expected = RGB(70, 80, 90);
            break;
        case kScroll:
            scroll.m_rect = CRect(2, 2, 20, 28);
            scroll.m_bIsHighlighted = scroll.m_bIsPressed = TRUE;
            DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonCategoryScroll(dc, &scroll, TRUE); });
            break;
        }
        EXPECT_EQ(expected, text);
        if (c.part == kScroll) {
            // Two opposite corners inside the button are bare, so no background was painted.
            EXPECT_EQ(kBack, canvas.Pixel(3, 3));
            EXPECT_EQ(kBack, canvas.Pixel(18, 26));
            // The button covers 18 by 26 pixels. Fewer untouched ones than that means the arrow
            // was drawn, wherever its glyph puts it.
            EXPECT_LT(canvas.CountColor(CRect(2, 2, 20, 28), kBack), 18 * 26);
        } else {
            EXPECT_EQ(60 * 30, canvas.CountColor(CRect(0, 0, 60, 30), kBack));
        }
    }
}

TEST_F(Ribbon2007, ButtonsAndControlsWithoutTheirSkinsAreLeftUnfilled)
{
    // Each ribbon face whose skin the style lacks draws nothing: the older
    // looks' drawing does not stand in. Fills still answer their text
    // colours (-1 where no background was drawn).
    enum Face {
        // Names the look's method that a case calls. Several cases share the button fill and
        // differ only in the kind of button they pass.
        kFill, kMenuCheckFrame, kMainPanelButton, kMainPanelBorder, kGalleryButton, kProgress, kSliderThumb,
        kZoomButton, kSliderChannel
    };
    struct Case {
        const char* name;
        Face face;
        int location;  // in a buttons group: 1 single, 2 first, 3 last, 4 middle
        bool split, defaultButton, contextColour;
        COLORREF text;
    };
    // The table is built before any case has its own look, so this one supplies the text colour
    // that the main panel button is expected to answer.
    Look2007WithStyle probe;
    const Case cases[] = {
        {"hot split button in a group", kFill, 2, true, false, false, (COLORREF)-1},
        {"hot button in a group", kFill, 1, false, false, false, (COLORREF)-1},
        {"hot split button", kFill, 0, true, false, false, (COLORREF)-1},
        {"hot button", kFill, 0, false, false, false, (COLORREF)-1},
        {"hot collapsed panel button", kFill, 0, false, true, false, (COLORREF)-1},
        // The context colour's own skin, not the plain one, is the face.
        {"collapsed panel button of a context category", kFill, 0, false, true, true, (COLORREF)-1},
        {"checked menu item's frame", kMenuCheckFrame, 0, false, false, false, 0},
        {"hot main panel button", kMainPanelButton, 0, false, false, false, probe.m_clrMenuTextHighlighted},
        {"main panel button's border", kMainPanelBorder, 0, false, false, false, 0},
        {"hot gallery scroll button", kGalleryButton, 0, false, false, false, 0},
        {"progress bar", kProgress, 0, false, false, false, 0},
        {"hot slider thumb", kSliderThumb, 0, false, false, false, 0},
        {"hot zoom button", kZoomButton, 0, false, false, false, 0},
        {"slider channel", kSliderChannel, 0, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new look for each case, since the skins are taken away from it and the context case
        // removes a different set.
        Look2007WithStyle look;
        ASSERT_TRUE(look.IsStyleUsable());
        for (CDARAControlRenderer* skin :
             {&look.m_ctrlRibbonBtnGroupMenu_F[0], &look.m_ctrlRibbonBtnGroupMenu_F[1], &look.m_ctrlRibbonBtnGroupMenu_M[0],
              &look.m_ctrlRibbonBtnGroupMenu_M[1], &look.m_ctrlRibbonBtnGroupMenu_L[0], &look.m_ctrlRibbonBtnGroupMenu_L[1],
              &look.m_ctrlRibbonBtnGroup_S, &look.m_ctrlRibbonBtnGroup_F, &look.m_ctrlRibbonBtnGroup_M,
              &look.m_ctrlRibbonBtnGroup_L, &look.m_ctrlRibbonBtnMenuH[0], &look.m_ctrlRibbonBtnMenuH[1],
              &look.m_ctrlRibbonBtn[0], &look.m_ctrlRibbonBtn[1], &look.m_ctrlMenuItemBack,
              &look.m_ctrlRibbonBtnMainPanel, &look.m_ctrlRibbonBtnPalette[0], &look.m_ctrlRibbonProgressBack,
              &look.m_ctrlRibbonSliderThumb, &look.m_ctrlRibbonSliderBtnPlus, &look.m_ContextStyles[4].m_ctrlBtnDefault})
            skin->CleanUp();
        // The plain collapsed panel skin goes only where the button has no
        // context colour; the context button must not fall back to it.
        if (!c.contextColour)
            look.m_ctrlRibbonBtnDefault.CleanUp();
        else
            ASSERT_TRUE(look.m_ctrlRibbonBtnDefault.IsValid());
        // These two pens are released along with the skins, so the pixel count at the end covers
        // line drawing as well as fills.
        look.m_penBottomLineLight.DeleteObject();
        look.m_penSeparator2.DeleteObject();

        CDARARibbonCategory category;
        // Colour 5 leads to the context style at index 4, whose panel button skin was removed
        // above. The colour 0 means an ordinary category.
        category.GetTab().m_Color = c.contextColour ? 5 : 0;
        CDARARibbonPanel panel(L"Panel");
        // The default button belongs to the panel, and the category's colour is found by way of
        // the panel's parent, so the link has to be there before drawing.
        panel.m_pParent = &category;
        CDARARibbonButton plain;
        // Either the panel's own button or a plain one. From here on both are set up alike, so the
        // cases differ only in the flags of the table.
        CDARARibbonButton* button = c.defaultButton ? &panel.GetDefaultButton() : &plain;
        button->m_rect = CRect(10, 10, 50, 30);
        if (c.split) {
            button->m_rectCommand = CRect(10, 10, 38, 30);
            button->m_rectMenu = CRect(38, 10, 50, 30);
            button->m_bIsCommandAreaHot = TRUE;
        }
        button->m_Location = c.location;
        // The flag follows the location, because a location without it does not count as being in
        // a group.
        button->m_bGroupLayoutFlag = c.location != 0;
        // Hot is the state in which each kind of button would take a skin frame, so an empty
        // canvas cannot be put down to an idle button.
        button->m_bIsHighlighted = TRUE;
        CDARARibbonPaletteIcon up(nullptr, CDARARibbonPaletteIcon::ScrollUp);
        up.m_rect = CRect(10, 10, 24, 30);
        up.m_bIsHighlighted = TRUE;
        CDARARibbonSlider slider;
        DibCanvas canvas(60, 40, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) {
            switch (c.face) {
            case kFill:
                // The only face besides the main panel button that returns a text colour. For the
                // others the variable stays 0, which their rows expect.
                text = look.OnFillRibbonButton(dc, button);
                break;
            case kMenuCheckFrame:
                look.OnDrawRibbonMenuCheckFrame(dc, button, CRect(10, 10, 30, 30));
                break;
            case kMainPanelButton:
                text = look.OnFillRibbonMainPanelButton(dc, button);
                break;
            case kMainPanelBorder:
                look.OnDrawRibbonMainPanelButtonBorder(dc, button);
                break;
            case kGalleryButton:
                look.OnDrawRibbonGalleryButton(dc, &up);
                break;
            case kProgress:
                // The chunk has no width, from x = 6 to 6, so the bar's back is the only thing
                // this call could paint.
                look.OnDrawProgressBar(dc, nullptr, CRect(4, 10, 56, 24), CRect(6, 12, 6, 22), FALSE);
                break;
            case kSliderThumb:
                look.OnDrawRibbonSliderThumb(dc, &slider, CRect(20, 10, 32, 30), TRUE, FALSE, FALSE);
                break;
            case kZoomButton:
                look.OnDrawRibbonSliderZoomButton(dc, &slider, CRect(10, 10, 30, 30), FALSE, TRUE, FALSE, FALSE);
                break;
            case kSliderChannel:
                look.OnDrawRibbonSliderChannel(dc, &slider, CRect(4, 18, 56, 22));
                break;
            }
        });
        // All 60 by 40 pixels must be untouched, which also catches a frame or line drawn by an
        // older look away from the centre.
        EXPECT_EQ(60 * 40, canvas.CountColor(CRect(0, 0, 60, 40), kBack));
        EXPECT_EQ(c.text, text);
    }
}

TEST_F(Ribbon2007, PanelBackgroundInTwoParts)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    // The panel's background is split at the caption's top. The upper part covers rows 0 to 34 and
    // is probed at 17; the lower part covers rows 35 to 49 and is probed at 42.
    const CRect rect(0, 0, 60, 50), caption(0, 35, 60, 50);
    struct Case {
        const char* name;
        BOOL hot, collapsed;
        CRect caption;
        COLORREF top, bottom, text;
    } cases[] = {
        {"normal", FALSE, FALSE, caption, Eight(0), Tall(0), RGB(5, 6, 7)},
        {"hot", TRUE, FALSE, caption, Eight(1), Tall(1), RGB(8, 9, 10)},
        {"no caption", FALSE, FALSE, CRect(0, 50, 60, 50), kBack, kBack, RGB(5, 6, 7)},
        {"collapsed", FALSE, TRUE, caption, kBack, kBack, RGB(5, 6, 7)},
    };
    // An empty caption, with top and bottom both at 50, suppresses the upper part too, not just
    // the caption's own. The text colour is still answered when nothing is painted, and only hot
    // changes it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonPanel panel(L"Panel");
        panel.m_bIsHighlighted = c.hot;
        // A default button with a rectangle of its own is what makes the panel count as collapsed.
        // Its background is then left to the button.
        if (c.collapsed)
            panel.GetDefaultButton().m_rect = CRect(0, 0, 40, 50);
        DibCanvas canvas(60, 50, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonPanel(dc, &panel, rect, c.caption); });
        EXPECT_EQ(c.top, canvas.Pixel(30, 17));
        EXPECT_EQ(c.bottom, canvas.Pixel(30, 42));
        EXPECT_EQ(c.text, text);
    }
}

TEST_F(Ribbon2007, StatusPaneAndKeyTipSkins)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    struct Case {
        const char* name;
        BOOL hot, pressed, checked, disabled;
        COLORREF fill, text;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, kBack, look.m_clrStatusBarText},
        {"hot", TRUE, FALSE, FALSE, FALSE, Eight(0), look.m_clrToolBarBtnTextHighlighted},
        {"pressed", TRUE, TRUE, FALSE, FALSE, Eight(1), look.m_clrToolBarBtnTextHighlighted},
        {"checked", FALSE, FALSE, TRUE, FALSE, Eight(1), look.m_clrStatusBarText},
        {"disabled", FALSE, FALSE, FALSE, TRUE, kBack, look.m_clrStatusBarTextDisabled},
    };
    // The fill and the text follow different rules. Checked shows the pressed frame 1 but keeps
    // the status bar's text colour; only a hot pane changes the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonButton pane;
        pane.m_rect = CRect(0, 0, 30, 20);
        pane.m_bIsHighlighted = c.hot;
        pane.m_bIsPressed = c.pressed;
        pane.m_bIsChecked = c.checked;
        pane.m_bIsDisabled = c.disabled;
        DibCanvas canvas(30, 20, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnDrawRibbonStatusBarPane(dc, nullptr, &pane); });
        EXPECT_EQ(c.fill, canvas.Pixel(15, 10));
        EXPECT_EQ(c.text, text);
        // Column 0 lies in the pane but outside its fill. The check tells something only when a
        // skin was drawn; in the other cases the centre probe has already covered the canvas
        // colour.
        if (c.fill != kBack) {
            EXPECT_EQ(kBack, canvas.Pixel(0, 10));  // the pane less one pixel
        }
    }
    CDARARibbonButton element;
    DibCanvas tip(30, 20, kBack);
    // The key tip's text is empty, so no letter can cover the pixel probed in the middle.
    DrawOn(tip, [&](CDC* dc) { look.OnDrawRibbonKeyTip(dc, &element, CRect(0, 0, 30, 20), CString()); });
    EXPECT_EQ(Eight(0), tip.Pixel(15, 10));
}

TEST_F(Ribbon2007, GalleryScrollButtonsTakeThePaletteSkin)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    struct Case {
        const char* name;
        BOOL hot, pressed, disabled;
        int frame;
    } cases[] = {{"normal", FALSE, FALSE, FALSE, 0},
                 {"hot", TRUE, FALSE, FALSE, 1},
                 {"pressed and hot", TRUE, TRUE, FALSE, 2},
                 {"pressed, pointer away", FALSE, TRUE, FALSE, 0},
                 {"disabled", TRUE, FALSE, TRUE, 3}};
    // Pressed takes its frame only while the pointer is on the button: without it the normal frame
    // 0 is shown. Disabled wins over hot and has the last frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The icon is made without a palette button behind it, so its frame can come only from its
        // own flags.
        CDARARibbonPaletteIcon up(nullptr, CDARARibbonPaletteIcon::ScrollUp);
        up.m_rect = CRect(0, 0, 14, 20);
        up.m_bIsHighlighted = c.hot;
        up.m_bIsPressed = c.pressed;
        up.m_bIsDisabled = c.disabled;
        DibCanvas canvas(20, 24, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonGalleryButton(dc, &up); });
        EXPECT_EQ(Eight(c.frame), canvas.Pixel(7, 10));
    }
}

TEST_F(Ribbon2007, ProgressBarChunkFollowsItsRightEdge)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    const CRect bar(0, 0, 60, 12);
    {
        DibCanvas canvas(60, 12, kBack);
        // The chunk covers x = 2 to 30, so the probe at 15 falls on it and the one at 45 on the
        // bar's back.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawProgressBar(dc, nullptr, bar, CRect(2, 2, 30, 10), FALSE); });
        EXPECT_EQ(Tall(0), canvas.Pixel(15, 6));
        EXPECT_EQ(Eight(0), canvas.Pixel(45, 6));
    }
    {
        // At the minimum only the back shows.
        DibCanvas canvas(60, 12, kBack);
        // The chunk's left and right are both 2. An empty chunk must draw nothing, not even the
        // end of its skin.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawProgressBar(dc, nullptr, bar, CRect(2, 2, 2, 10), FALSE); });
        EXPECT_EQ(Eight(0), canvas.Pixel(15, 6));
    }
    {
        // Infinite mode without an infinite skin cycles through no frames.
        DibCanvas canvas(60, 12, kBack);
        // The probe at x = 15 lies inside the given chunk of 9 to 20, yet shows the back: with no
        // infinite skin loaded, infinite mode does not fall back to the ordinary chunk.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawProgressBar(dc, nullptr, bar, CRect(9, 2, 20, 10), TRUE); });
        EXPECT_EQ(Eight(0), canvas.Pixel(15, 6));
    }
    // A progress bar's infinite animation shows the frame of its position
    // past the minimum, whatever chunk it was given.
    ASSERT_TRUE(look.m_ctrlRibbonProgressInfinity.Create(
        CDARAControlRendererParams(L"TEST_IDB_OFFICE2007_RIBBON_BTN_GROUP_F", CRect(0, 0, 12, 12), CRect(1, 1, 1, 1),
                                   CRect(0, 0, 0, 0), CRect(0, 0, 0, 0)),
        FALSE));
    CDARARibbonProgressBar progress;
    // The minimum is 0, so the distance past it, which drives the animation, is simply the
    // position.
    progress.SetRange(0, 100);
    for (int pos : {10, 3}) {
        SCOPED_TRACE(pos);
        progress.m_nPos = pos;
        DibCanvas canvas(60, 12, kBack);
        // The chunk handed over has no width. The animation must take its frame from the progress
        // bar object and not from this rectangle.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawProgressBar(dc, &progress, bar, CRect(0, 0, 0, 12), TRUE); });
        // The skin has eight frames and the position wraps round them: 10 shows frame 2 and 3
        // shows frame 3.
        EXPECT_EQ(Eight(pos % 8), canvas.Pixel(30, 6));
    }
    // Just above the minimum, with no chunk to show, the bar still shows its
    // end at the left; at the minimum it does not.
    ASSERT_TRUE(look.m_ctrlRibbonProgressNormalExt.Create(
        CDARAControlRendererParams(L"TEST_IDB_OFFICE2007_SLIDER_THUMB_T", CRect(0, 0, 12, 12), CRect(1, 1, 1, 1),
                                   CRect(0, 0, 0, 0), CRect(0, 0, 0, 0)),
        FALSE));
    // Position 1 of 100 gives a chunk too narrow to see, and 0 gives none. The end piece is drawn
    // for the first only, so the user can see that something has begun.
    for (int pos : {1, 0}) {
        SCOPED_TRACE(pos);
        progress.m_nPos = pos;
        DibCanvas canvas(60, 12, kBack);
        // The same empty chunk is passed in both rounds, so only the position held by the progress
        // bar can make the difference.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawProgressBar(dc, &progress, bar, CRect(0, 0, 0, 12), FALSE); });
        if (pos)
            EXPECT_EQ(Four(0), canvas.Pixel(8, 6));
        else
            EXPECT_NE(Four(0), canvas.Pixel(8, 6));
    }
}

TEST_F(Ribbon2007, CollapsedPanelButtonAndLaunchButtonFrames)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    struct Case {
        const char* name;
        BOOL hot, pressed, checked, focused;
        int frame;
    } cases[] = {{"normal", FALSE, FALSE, FALSE, FALSE, 0}, {"hot", TRUE, FALSE, FALSE, FALSE, 1},
                 {"pressed and hot", TRUE, TRUE, FALSE, FALSE, 2}, {"pressed only", FALSE, TRUE, FALSE, FALSE, 0},
                 {"checked", FALSE, FALSE, TRUE, FALSE, 2},
                 // A focused button takes a fourth frame when the skin has one.
                 {"focused", FALSE, FALSE, FALSE, TRUE, 3}};
    // Pressed without hot falls back to frame 0, while checked reaches frame 2 without the
    // pointer. The focused case depends on the skin having more than three frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonPanel panel(L"Panel");
        CDARARibbonDefaultPanelButton& button = panel.GetDefaultButton();
        button.m_rect = CRect(0, 0, 40, 60);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsPressed = c.pressed;
        button.m_bIsChecked = c.checked;
        button.m_bIsFocused = c.focused;
        DibCanvas canvas(40, 60, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = look.OnFillRibbonButton(dc, &button); });
        // The probe is low in the button, at row 50 of 60, and reads the frame's plain fill.
        EXPECT_EQ(Eight(c.frame), canvas.Pixel(20, 50));
        // The highlighted text colour is returned in every state, the normal one included, because
        // this button always has a skin behind it.
        EXPECT_EQ(look.m_clrToolBarBtnTextHighlighted, text);
    }
    // The XP look leaves a collapsed panel's button to the panel.
    CDARAVisualManagerXP xp(TRUE);
    CDARARibbonPanel panel(L"Panel");
    panel.GetDefaultButton().m_rect = CRect(0, 0, 40, 60);
    // Hot, so that an ordinary button would be filled by this look; the bare canvas afterwards
    // comes from the kind of button.
    panel.GetDefaultButton().m_bIsHighlighted = TRUE;
    DibCanvas canvas(40, 60, kBack);
    DrawOn(canvas, [&](CDC* dc) { xp.OnFillRibbonButton(dc, &panel.GetDefaultButton()); });
    EXPECT_EQ(kBack, canvas.Pixel(20, 50));

    struct Launch {
        const char* name;
        BOOL hot, pressed;
        int frame;
    } launches[] = {{"normal", FALSE, FALSE, 0}, {"hot", TRUE, FALSE, 1}, {"pressed and hot", TRUE, TRUE, 2}};
    // The launch button has three frames, chosen in the same way as the first three states of the
    // panel button.
    for (const Launch& c : launches) {
        SCOPED_TRACE(c.name);
        CDARARibbonLaunchButton launch;
        launch.m_rect = CRect(0, 0, 16, 16);
        launch.m_bIsHighlighted = c.hot;
        launch.m_bIsPressed = c.pressed;
        DibCanvas launchCanvas(20, 20, kBack);
        DrawOn(launchCanvas, [&](CDC* dc) { look.OnDrawRibbonLaunchButton(dc, &launch, nullptr); });
        EXPECT_EQ(Eight(c.frame), launchCanvas.Pixel(5, 5));
    }
}

// Records the drop-down mark a listed collapsed-panel button asks for.
class IndicatorLook : public CDARAVisualManager {
    // The look is installed by its runtime class, so it needs to be creatable from it.
    DECLARE_DYNCREATE(IndicatorLook)
public:
    void OnDrawRibbonDefaultPaneButtonIndicator(CDC*, CDARARibbonButton* pButton, CRect rect, BOOL bIsSelected,
                                                BOOL bHighlighted) override
    {
        // Nothing is painted and the base class is not called. The arguments are kept, which is
        // all the test reads.
        s_button = pButton;
        s_rect = rect;
        s_selected = bIsSelected;
        s_highlighted = bHighlighted;
    }
    // Static, because the test has no pointer to the look that is created for it.
    static CDARARibbonButton* s_button;
    static CRect s_rect;
    static BOOL s_selected, s_highlighted;
};
IMPLEMENT_DYNCREATE(IndicatorLook, CDARAVisualManager)
CDARARibbonButton* IndicatorLook::s_button = nullptr;
CRect IndicatorLook::s_rect;
BOOL IndicatorLook::s_selected = FALSE;
BOOL IndicatorLook::s_highlighted = FALSE;

TEST(RibbonDefaultPaneButton, ListedRowEndsWithTheLooksDropDownMark)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(IndicatorLook));
    CDARARibbonDefaultPanelButton button;
    // Set so that the last check means something: the drawing clears the flag for its own use and
    // has to restore it.
    button.m_bIsDisabled = TRUE;
    DibCanvas canvas(80, 20, kBack);
    for (BOOL selected : {TRUE, FALSE}) {
        // Cleared in each round, so the pointer found afterwards must come from this drawing and
        // not from the one before.
        IndicatorLook::s_button = nullptr;
        // Selected and highlighted are always opposite, so the checks fail if the two flags are
        // swapped on their way to the look.
        DrawOn(canvas, [&](CDC* dc) { button.OnDrawOnList(dc, L"", 20, CRect(0, 0, 80, 20), selected, !selected); });
        EXPECT_EQ(&button, IndicatorLook::s_button);
        EXPECT_EQ(CRect(0, 0, 80, 20), IndicatorLook::s_rect);
        EXPECT_EQ(selected, IndicatorLook::s_selected);
        EXPECT_EQ(!selected, IndicatorLook::s_highlighted);
    }
    EXPECT_TRUE(button.m_bIsDisabled);  // cleared for the drawing only
}

TEST(RibbonDefaultPaneButton, BaseMarkIsAFramedBoxAtTheRightEnd)
{
    CDARAVisualManager look(TRUE);
    const CDARAGlobals& g = DARAGlobals();
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // The box is four pixels wider than the arrow glyph and ends at the right edge. With a glyph 9
    // pixels wide it would start at x = 67.
    const int left = 80 - glyph.cx - 4;
    DibCanvas canvas(80, 20, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonDefaultPaneButtonIndicator(dc, nullptr, CRect(0, 0, 80, 20), FALSE, FALSE); });
    // The column before the box is bare: the mark does not fill the rest of the row it is given.
    EXPECT_EQ(kBack, canvas.Pixel(left - 1, 10));
    EXPECT_EQ(g.m_clrBarShadow, canvas.Pixel(left, 10));
    EXPECT_EQ(g.m_clrBarShadow, canvas.Pixel(79, 10));
    // One pixel in from the top left corner lies inside the frame and clear of the arrow, so it
    // shows the box's face.
    EXPECT_EQ(g.m_clrBarFace, canvas.Pixel(left + 1, 1));
    EXPECT_GT(canvas.CountColor(CRect(left, 0, 80, 20), RGB(0, 0, 0)), 0);  // the arrow
}

TEST_F(Ribbon2007, DefaultPaneButtonMarkTakesTheIconSkinAtTheRightEnd)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    // The first half of the test needs the skin to be missing; the second half creates it and
    // repeats the same call.
    ASSERT_FALSE(look.m_ctrlRibbonBtnDefaultIcon.IsValid());
    const CRect rect(0, 0, 40, 20);
    // Without the skin: the base box.
    ExpectSamePixels(
        40, 20, kBack, [&](CDC* dc) { look.OnDrawRibbonDefaultPaneButtonIndicator(dc, nullptr, rect, FALSE, TRUE); },
        [&](CDC* dc) { look.CDARAVisualManager::OnDrawRibbonDefaultPaneButtonIndicator(dc, nullptr, rect, FALSE, TRUE); },
        {CPoint(20, 10), CPoint(26, 10), CPoint(39, 10), CPoint(30, 1)});
    ASSERT_TRUE(look.m_ctrlRibbonBtnDefaultIcon.Create(
        CDARAControlRendererParams(L"TEST_SKIN_BUTTON", CRect(0, 0, 8, 8), CRect(1, 1, 1, 1), CRect(0, 0, 0, 0),
                                   CRect(0, 0, 0, 0)),
        FALSE));
    DibCanvas canvas(40, 20, kBack);
    // The same rectangle and flags as before, so the loaded skin is the only change. In a row 40
    // wide the mark takes the last 8 pixels, from x = 32.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonDefaultPaneButtonIndicator(dc, nullptr, rect, FALSE, TRUE); });
    EXPECT_EQ(kBack, canvas.Pixel(31, 10));              // the skin is 8 wide
    EXPECT_EQ(RGB(20, 20, 20), canvas.Pixel(32, 10));    // its border
    EXPECT_EQ(RGB(200, 40, 40), canvas.Pixel(33, 1));    // frame 0's fill
    EXPECT_GT(canvas.CountColor(CRect(32, 0, 40, 20), RGB(0, 0, 0)), 0);  // the arrow
}

TEST_F(Ribbon2007, QuickAccessPopupIsFilledWithTheWholeInteriorOfItsBorderSkin)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    ASSERT_TRUE(look.m_ctrlRibbonBorder_QAT.Create(
        CDARAControlRendererParams(L"TEST_SKIN_BUTTON", CRect(0, 0, 8, 8), CRect(1, 1, 1, 1), CRect(0, 0, 0, 0),
                                   CRect(0, 0, 0, 0)),
        FALSE));
    // Frame 0's interior, 6 x 6 in the skin, stretched over the whole popup.
    DibCanvas canvas(40, 20, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonQATPopup(dc, nullptr, CRect(0, 0, 40, 20)); });
    // The corners matter most here: if the skin were drawn with its border, (0, 0) and (39, 19)
    // would show the border colour instead of the interior's.
    for (const CPoint& pt : {CPoint(0, 0), CPoint(3, 10), CPoint(20, 10), CPoint(39, 19)}) {
        SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
        EXPECT_EQ(RGB(200, 40, 40), canvas.Pixel(pt.x, pt.y));
    }
}

TEST_F(Ribbon2007, HotTabsAndLayeredKeyTipsOnlyWhileTheStyleIsUsable)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    EXPECT_TRUE(look.IsHotTrackTabs());
    EXPECT_TRUE(look.IsLayeredRibbonKeyTip());
    // The depth changes under a look that already answered yes. Both answers must change without a
    // refresh, so they are worked out at each call and not stored.
    DARAGlobals().m_nBitsPerPixel = 8;
    ASSERT_FALSE(look.IsStyleUsable());
    EXPECT_FALSE(look.IsHotTrackTabs());
    EXPECT_FALSE(look.IsLayeredRibbonKeyTip());
    // The base look has neither feature, so a 2007 look without a usable style answers as it does.
    CDARAVisualManager base(TRUE);
    EXPECT_FALSE(base.IsHotTrackTabs());
    EXPECT_FALSE(base.IsLayeredRibbonKeyTip());
}

TEST_F(Ribbon2007, StatusBarPaneTextColourFromTheStyle)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    // A colour set by hand, so the value returned can only have come from this field.
    look.m_clrStatusBarText = RGB(12, 34, 56);
    EXPECT_EQ(RGB(12, 34, 56), look.GetRibbonStatusBarPaneTextColor(nullptr));
    DARAGlobals().m_nBitsPerPixel = 8;
    // The field still holds its colour, but a style that cannot be used must not supply it; -1
    // leaves the choice to the caller.
    EXPECT_EQ((COLORREF)-1, look.GetRibbonStatusBarPaneTextColor(nullptr));
}

TEST_F(Ribbon2007, LowColourDrawsAsTheOlderLooks)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    // The style has been loaded and stays loaded. What makes it unusable is the depth alone, so
    // this is the case of a display that changes while the look is in use.
    DARAGlobals().m_nBitsPerPixel = 8;
    ASSERT_FALSE(look.IsStyleUsable());
    CDARARibbonButton button;
    button.m_rect = CRect(10, 10, 40, 30);
    button.m_bIsHighlighted = TRUE;
    DibCanvas canvas(50, 40, kBack);
    DrawOn(canvas, [&](CDC* dc) {
        // Both calls are needed here. With its style the look draws a button's edges as part of
        // the skin, but in the fallback the frame comes from the border call.
        look.OnFillRibbonButton(dc, &button);
        look.OnDrawRibbonButtonBorder(dc, &button);
    });
    // The XP highlight and its frame, not the skin.
    EXPECT_EQ(look.m_clrHighlight, canvas.Pixel(25, 20));
    // The frame sits in the button's first column, which the skin would have filled with its own
    // border.
    EXPECT_EQ(look.m_clrMenuItemBorder, canvas.Pixel(10, 20));
}

// ---- the ribbon bar's tab row ----

// A look whose ribbon line is a red stroke two pixels thick.
class RedLineLook : public CDARAVisualManager {
public:
    // The stroke starts at the given y and extends down from it. The test relies on this thickness
    // to tell this line from the base look's.
    COLORREF OnDrawRibbonLine(CDC* pDC, int, int x1, int y, int x2, int) override
    {
        pDC->FillSolidRect(CRect(x1, y, x2, y + 2), RGB(255, 0, 0));
        return (COLORREF)-1;
    }
};

TEST(RibbonBarTabRow, TheTabRowStartsWithTheLooksRibbonLine)
{
    LookRestorer restore;
    DARAGlobals().UpdateSysColors();
    const COLORREF back = RGB(1, 2, 3);
    struct Case {
        const char* name;
        bool red;
    } cases[] = {{"base look", false}, {"a look with its own line", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current look is cleared before the next one is made, so that the new one can take
        // its place.
        ClearLook();
        std::unique_ptr<CDARAVisualManager> look =
            c.red ? std::make_unique<RedLineLook>() : std::make_unique<CDARAVisualManager>();
        // Constructed without an argument, the look becomes the current one by itself. The bar
        // asks for the current look when it draws, so this has to hold before the bar is used.
        ASSERT_EQ(look.get(), CDARAVisualManager::GetInstance());
        CDARARibbonBar bar;
        // The bar has no window and no layout, so the height of its tab row is given by hand.
        bar.m_nTabsHeight = 20;
        DibCanvas canvas(80, 30, back);
        DrawOn(canvas, [&](CDC* dc) { bar.OnDrawBar(dc, CRect(0, 0, 80, 30)); });
        const COLORREF line = c.red ? RGB(255, 0, 0) : DARAGlobals().m_clrBarShadow;
        // The line begins in row 0 of the bar. The base look's is one pixel thick and leaves row 1
        // bare; the red one also covers row 1. Row 10, further down the tab row, is untouched by
        // either.
        EXPECT_EQ(line, canvas.Pixel(40, 0));
        EXPECT_EQ(c.red ? line : back, canvas.Pixel(40, 1));
        EXPECT_EQ(back, canvas.Pixel(40, 10));
    }
}

}  // namespace
