// The XP look's caption bar: buttons drawn flat in the highlight colours
// while the bar asks for flat buttons (the base look's otherwise), the
// information strip, and the bar itself painting its button through the
// current look. Buttons carry no text, so no probe depends on a font.
#include "officeui/docking/DARACaptionBar.h"

#include "XPLookFixture.h"
#include "tests/officeui/LookRestorer.h"

using namespace xplook;

namespace {

// Each test gets its own bar with flat buttons switched on. The tests for the base look switch the
// flag off themselves before drawing.
struct XPCaptionBar : XPDrawing {
    CDARACaptionBar bar;
    XPCaptionBar() { bar.m_bFlatBorder = TRUE; }
};

TEST_F(XPCaptionBar, FlatButtonsFollowTheirState)
{
    CDARAGlobals& g = injected.g;
    const COLORREF pressedFrame = RGB(90, 20, 160);
    // This value has two uses in the table: no frame colour set for pressed buttons, and the text
    // colour returned for a disabled button.
    const COLORREF none = (COLORREF)-1;
    struct Case {
        const char* name;
        BOOL pressed, hot, disabled, system;
        COLORREF pressedBorder;
        // Idle command buttons get a light fill and a dark frame, while an idle close glyph draws
        // nothing. Disabled buttons keep the frame but lose the fill. Hot and pressed buttons
        // share the highlight colours. The separate pressed frame applies only when the button is
        // both pressed and a close glyph: the pressed command and the hot close glyph keep the
        // menu item border even when it is set.
        COLORREF fill, frame, text;
    } cases[] = {
        {"disabled", FALSE, FALSE, TRUE, FALSE, none, kBack, g.m_clrBarDarkShadow, none},
        {"idle command", FALSE, FALSE, FALSE, FALSE, none, look.m_clrMenuLight, g.m_clrBarDarkShadow,
         g.m_clrBarText},
        {"idle close glyph", FALSE, FALSE, FALSE, TRUE, none, kBack, kBack, g.m_clrBarText},
        {"hot command", FALSE, TRUE, FALSE, FALSE, none, look.m_clrHighlight, look.m_clrMenuItemBorder,
         look.GetTextOnHighlight()},
        {"pressed command, pressed frame set", TRUE, TRUE, FALSE, FALSE, pressedFrame, look.m_clrHighlight,
         look.m_clrMenuItemBorder, look.GetTextOnHighlight()},
        {"pressed close glyph", TRUE, TRUE, FALSE, TRUE, none, look.m_clrHighlight, look.m_clrMenuItemBorder,
         look.GetTextOnHighlight()},
        {"pressed close glyph, pressed frame set", TRUE, TRUE, FALSE, TRUE, pressedFrame, look.m_clrHighlight,
         pressedFrame, look.GetTextOnHighlight()},
        {"hot close glyph, pressed frame set", FALSE, TRUE, FALSE, TRUE, pressedFrame, look.m_clrHighlight,
         look.m_clrMenuItemBorder, look.GetTextOnHighlight()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row, because the look is shared by all of them and would keep the
        // frame colour of the row before.
        look.m_clrPressedButtonBorder = c.pressedBorder;
        Canvas canvas(30, 20);
        const CRect rect(2, 2, 28, 18);
        // The fill returns the colour the button's text should have, so one call checks both the
        // text colour and, through the canvas, the background.
        EXPECT_EQ(c.text, look.OnFillCaptionBarButton(&canvas.dc, &bar, rect, c.pressed, c.hot, c.disabled, FALSE,
                                                       c.system));
        look.OnDrawCaptionBarButtonBorder(&canvas.dc, &bar, rect, c.pressed, c.hot, c.disabled, FALSE, c.system);
        // Right and bottom are exclusive, so a rectangle ending at 28 and 18 has its last pixel at
        // (27, 17). The probe at x 1 is just outside and must stay background.
        EXPECT_EQ(c.fill, canvas.At(15, 10));
        EXPECT_EQ(c.frame, canvas.At(2, 10));
        EXPECT_EQ(c.frame, canvas.At(27, 17));
        EXPECT_EQ(kBack, canvas.At(1, 10));
    }
}

TEST_F(XPCaptionBar, ButtonsOfABarWithoutFlatButtonsKeepTheBaseLook)
{
    CDARAVisualManager base(TRUE);
    // Both looks rebuild their colours at the same point, so a difference between the canvases
    // comes from the drawing and not from older colours.
    base.RefreshColors();
    look.RefreshColors();
    bar.m_bFlatBorder = FALSE;
    // Eight combinations are drawn, each on its own pair of canvases. The message bar mode is
    // included because the base look must be followed in that mode too.
    for (BOOL messageBar : {FALSE, TRUE})
        for (BOOL hot : {FALSE, TRUE})
            for (BOOL pressed : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << "message bar " << messageBar << ", hot " << hot << ", pressed "
                                                << pressed);
                bar.m_bIsMessageBarMode = messageBar;
                Canvas mine(30, 20), theirs(30, 20);
                const CRect rect(2, 2, 28, 18);
                EXPECT_EQ(base.OnFillCaptionBarButton(&theirs.dc, &bar, rect, pressed, hot, FALSE, FALSE, FALSE),
                          look.OnFillCaptionBarButton(&mine.dc, &bar, rect, pressed, hot, FALSE, FALSE, FALSE));
                base.OnDrawCaptionBarButtonBorder(&theirs.dc, &bar, rect, pressed, hot, FALSE, FALSE, FALSE);
                look.OnDrawCaptionBarButtonBorder(&mine.dc, &bar, rect, pressed, hot, FALSE, FALSE, FALSE);
                for (const CPoint& at : {CPoint(15, 10), CPoint(2, 2), CPoint(27, 17), CPoint(2, 10)})
                    EXPECT_EQ(theirs.At(at.x, at.y), mine.At(at.x, at.y)) << at.x << "," << at.y;
            }
}

TEST_F(XPCaptionBar, TheInformationStripIsATooltipFramedInTheBarShadow)
{
    Canvas canvas(30, 20);
    look.OnDrawCaptionBarInfoArea(&canvas.dc, &bar, CRect(2, 2, 28, 18));
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), canvas.At(15, 10));
    // The frame is one pixel wide: (2, 10) lies on it, while (3, 3) is already tooltip colour.
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), canvas.At(3, 3));
    EXPECT_EQ(injected.g.m_clrBarShadow, canvas.At(2, 10));
    EXPECT_EQ(injected.g.m_clrBarShadow, canvas.At(27, 17));
    EXPECT_EQ(kBack, canvas.At(1, 1));
}

TEST_F(XPCaptionBar, TheInformationStripOfABarWithoutFlatButtonsIsTheBaseOne)
{
    CDARAVisualManager base(TRUE);
    base.RefreshColors();
    look.RefreshColors();
    bar.m_bFlatBorder = FALSE;
    const CRect rect(2, 2, 28, 18);
    Canvas mine(30, 20), theirs(30, 20);
    base.OnDrawCaptionBarInfoArea(&theirs.dc, &bar, rect);
    look.OnDrawCaptionBarInfoArea(&mine.dc, &bar, rect);
    // The base's sunken edge with a raised one inside, not a flat frame.
    for (const CPoint& at : {CPoint(2, 10), CPoint(27, 10), CPoint(3, 10), CPoint(26, 10), CPoint(15, 10)})
        EXPECT_EQ(theirs.At(at.x, at.y), mine.At(at.x, at.y)) << at.x << "," << at.y;
    // This ties the result to a known colour, since comparing two canvases alone would also pass
    // if both stayed empty. A flat frame would show the bar shadow on this right edge.
    EXPECT_EQ(injected.g.m_clrBarHighlight, mine.At(27, 10));
}

// The bar's own painting asks the current look for its button.
TEST(XPCaptionBarPainting, TheBarPaintsItsHotFlatButtonThroughTheCurrentLook)
{
    // The bar asks for the current look on its own, so the XP look has to be made current here
    // instead of being passed in as in the tests above.
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManagerXP));
    auto* look = DYNAMIC_DOWNCAST(CDARAVisualManagerXP, CDARAVisualManager::GetInstance());
    // The checks below read colours from this look, so the test stops if the current look is of
    // another class.
    ASSERT_NE(nullptr, look);
    CDARACaptionBar bar;
    bar.m_bIsBtnHighlighted = TRUE;
    bar.m_uiBtnID = 100;  // only a button with a command gets its frame
    bar.m_bBtnHasDropDownArrow = FALSE;
    for (BOOL flat : {FALSE, TRUE}) {
        SCOPED_TRACE(flat ? "flat buttons" : "raised buttons");
        bar.m_bFlatBorder = flat;
        Canvas canvas(40, 24);
        // The text is empty, so the probe in the middle reads the button's fill and not a letter.
        bar.PaintButton(&canvas.dc, CRect(2, 2, 38, 22), CString(), TRUE);
        // A raised hot button keeps the background in its middle and shows the bar highlight on
        // its left edge. A flat one is filled and framed in the XP look's own colours, which
        // proves that the flag reaches the look through the bar's painting.
        EXPECT_EQ(flat ? look->m_clrHighlight : kBack, canvas.At(20, 12));
        EXPECT_EQ(flat ? look->m_clrMenuItemBorder : DARAGlobals().m_clrBarHighlight, canvas.At(2, 12));
    }
}

}  // namespace
