// The XP look's window furniture: plain tabs with their separators and
// edges, the tab area and tab window buttons, task pane parts, popup
// windows, task pane mini frames, the planner's today caption, the grid's
// selection and the small controls drawn in the highlight colours. Tabs
// carry no labels, so no probe depends on a font.
#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARACaptionButton.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "XPLookFixture.h"

using namespace xplook;

namespace {

// A label-free tab window whose count, active tab and styles the test sets.
class XPTabs : public CDARATabWnd {
public:
    // The overrides below just return these members, so a test sets a value and the next drawing
    // call sees it, with no window and no real tabs behind it.
    int m_count = 3, m_active = 0;
    // -1 stands for a tab without a colour of its own.
    COLORREF m_own = (COLORREF)-1;
    BOOL m_flat = FALSE, m_rounded = FALSE, m_top = TRUE, m_dialog = FALSE;
    int GetTabCount() const override { return m_count; }
    // Indices outside the count are reported as not visible, so a search for a neighbour past the
    // last tab finds none.
    BOOL IsTabVisible(int iTab) const override { return iTab >= 0 && iTab < m_count; }
    int GetActiveTab() const override { return m_active; }
    COLORREF GetTabBkColor(int) const override { return m_own; }
    BOOL IsFlatTab() const override { return m_flat; }
    BOOL IsLeftRightRounded() const override { return m_rounded; }
    BOOL IsTabsOnTop() const override { return m_top; }
    BOOL IsDialogControl() const override { return m_dialog; }
};

struct XPPanes : XPDrawing {};

TEST_F(XPPanes, TabSeparatorsLeaveOutTheActiveTabsNeighbour)
{
    // The right side, 30, is exclusive: the separator at x = 30 is drawn one pixel beyond the tab,
    // and the canvas is wide enough to show it.
    const CRect tab(2, 2, 30, 22);
    const COLORREF dark = injected.g.m_clrBarShadow;
    // There are three tabs. Tab 0 with tab 1 active has the active tab as its neighbour and gets
    // no line. Tab 2 is the last one, and there the look's own switch decides.
    struct Case {
        const char* name;
        int tab, active;
        BOOL lastSeparator;
        bool separator;
    } cases[] = {
        {"before an inactive tab", 0, 2, TRUE, true},
        {"before the active tab", 0, 1, TRUE, false},
        {"the last tab", 2, 0, TRUE, true},
        {"the last tab, switched off", 2, 0, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XPTabs tabs;
        tabs.m_active = c.active;
        // The look outlives the loop, so the switch is set in every round and does not carry over
        // from the last case.
        look.m_bLastTabSeparator = c.lastSeparator;
        Canvas canvas(40, 30);
        look.OnDrawTab(&canvas.dc, tab, c.tab, FALSE, &tabs);
        EXPECT_EQ(c.separator ? dark : kBack, canvas.At(30, 12));
        // The line keeps 3 pixels clear at both ends.
        EXPECT_EQ(c.separator ? dark : kBack, canvas.At(30, 5));
        EXPECT_EQ(kBack, canvas.At(30, 4));
        EXPECT_EQ(kBack, canvas.At(30, 19));
        // An inactive plain tab is not filled.
        EXPECT_EQ(kBack, canvas.At(15, 12));
    }
}

TEST_F(XPPanes, ActiveTabIsFilledAndEdgedTowardsItsRow)
{
    CDARAGlobals& g = injected.g;
    const COLORREF black = g.m_clrBarText, highlight = g.m_clrBarHighlight, face = g.m_clrBarFace;
    // The tab covers columns 2 to 29 and rows 4 to 21. The canvas leaves room around it for what
    // is drawn outside.
    const CRect tab(2, 4, 30, 22);
    {
        SCOPED_TRACE("tabs on top");
        XPTabs tabs;
        // The active tab is the last of the three, so no neighbour on its right plays a part.
        tabs.m_active = 2;
        Canvas canvas(40, 30);
        look.OnDrawTab(&canvas.dc, tab, 2, TRUE, &tabs);
        EXPECT_EQ(face, canvas.At(15, 12));
        EXPECT_EQ(face, canvas.At(15, 22));  // one row below the tab joins the page
        EXPECT_EQ(kBack, canvas.At(15, 23));
        EXPECT_EQ(black, canvas.At(30, 8));
        // With the page below, the light edges are the top and the left, and the dark one stands
        // just outside the right side.
        EXPECT_EQ(highlight, canvas.At(15, 4));
        EXPECT_EQ(highlight, canvas.At(2, 12));
    }
    {
        SCOPED_TRACE("tabs at the bottom");
        XPTabs tabs;
        tabs.m_top = FALSE;
        tabs.m_active = 2;
        Canvas canvas(40, 30);
        look.OnDrawTab(&canvas.dc, tab, 2, TRUE, &tabs);
        EXPECT_EQ(face, canvas.At(15, 12));
        EXPECT_EQ(face, canvas.At(15, 3));  // one row above the tab joins the page
        EXPECT_EQ(black, canvas.At(30, 12));
        // Turned upside down, the dark edge moves to the row under the tab, and the light left
        // edge runs up into the extra row 3.
        EXPECT_EQ(black, canvas.At(15, 22));
        EXPECT_EQ(highlight, canvas.At(2, 12));
        EXPECT_EQ(highlight, canvas.At(2, 3));
    }
}

TEST_F(XPPanes, ShapedTabsKeepTheBaseDrawing)
{
    XPTabs tabs;
    // Rounded ends are enough to make the look treat the tabs as shaped.
    tabs.m_rounded = TRUE;
    tabs.m_active = 1;
    Canvas ours(60, 30), base(60, 30);
    look.OnDrawTab(&ours.dc, CRect(2, 2, 50, 22), 1, TRUE, &tabs);
    // The qualified name bypasses the virtual call, so this canvas holds the base's own drawing to
    // compare with.
    look.CDARAVisualManager::OnDrawTab(&base.dc, CRect(2, 2, 50, 22), 1, TRUE, &tabs);
    // The points take in the right side, the middle, the left side, the top and the bottom of the
    // tab.
    for (const CPoint& at : {CPoint(50, 12), CPoint(25, 12), CPoint(2, 12), CPoint(25, 2), CPoint(25, 21)})
        EXPECT_EQ(base.At(at.x, at.y), ours.At(at.x, at.y)) << at.x << "," << at.y;
}

TEST_F(XPPanes, TabFillsAndTheTabArea)
{
    const COLORREF own = RGB(200, 60, 60), fill = RGB(90, 90, 200);
    // The brush's colour is used nowhere else in the test, so finding it proves that the fill came
    // from the brush passed in.
    CBrush brush(fill);
    // A plain tab takes the brush when active and leaves the canvas alone when not. A colour of
    // its own replaces that bare state but still gives way to the brush on the active tab. A
    // shaped tab ignores the brush and gets the base's fill.
    struct Case {
        const char* name;
        COLORREF own;
        BOOL rounded, active;
        COLORREF expected;
    } cases[] = {
        {"plain active", (COLORREF)-1, FALSE, TRUE, fill},
        {"plain inactive shows the area", (COLORREF)-1, FALSE, FALSE, kBack},
        {"own colour inactive", own, FALSE, FALSE, own},
        {"own colour active takes the brush", own, FALSE, TRUE, fill},
        {"shaped active: the base's window fill", (COLORREF)-1, TRUE, TRUE, injected.g.m_clrWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XPTabs tabs;
        tabs.m_own = c.own;
        tabs.m_rounded = c.rounded;
        Canvas canvas(20, 20);
        look.OnFillTab(&canvas.dc, CRect(0, 0, 20, 20), &brush, 0, c.active, &tabs);
        EXPECT_EQ(c.expected, canvas.At(10, 10));
    }

    struct AreaCase {
        const char* name;
        BOOL flat, dialog;
        COLORREF expected;
    } areas[] = {
        {"plain", FALSE, FALSE, BrushColor(look.m_brTabBack)},
        {"on a dialog", FALSE, TRUE, injected.g.m_clrFace},
        {"flat", TRUE, FALSE, injected.g.m_clrBarFace},
    };
    for (const AreaCase& c : areas) {
        SCOPED_TRACE(c.name);
        XPTabs tabs;
        tabs.m_flat = c.flat;
        tabs.m_dialog = c.dialog;
        Canvas canvas(20, 20);
        look.OnEraseTabsArea(&canvas.dc, CRect(0, 0, 20, 20), &tabs);
        EXPECT_EQ(c.expected, canvas.At(10, 10));
    }
    // If the two colours were equal, the plain and the flat case above could not be told apart.
    EXPECT_NE(injected.g.m_clrBarFace, BrushColor(look.m_brTabBack));
}

TEST_F(XPPanes, TabWindowButtonsAndCloseButton)
{
    const COLORREF darkShadow = injected.g.m_clrBarDarkShadow;
    // Dark at the top left and light at the bottom right looks sunken, the reverse raised. It
    // takes both pushed and hot to sink the frame: pushed alone is raised, just like hot alone. A
    // flat tab window has one dark colour all round.
    struct Case {
        const char* name;
        BOOL flat, pushed, highlighted;
        COLORREF topLeft, bottomRight;
    } cases[] = {
        {"pushed and hot: sunken", FALSE, TRUE, TRUE, darkShadow, look.m_clrGripper},
        {"hot: raised", FALSE, FALSE, TRUE, look.m_clrGripper, darkShadow},
        {"pushed: raised", FALSE, TRUE, FALSE, look.m_clrGripper, darkShadow},
        {"idle: nothing", FALSE, FALSE, FALSE, kBack, kBack},
        {"flat hot: one frame", TRUE, FALSE, TRUE, darkShadow, darkShadow},
        {"flat idle: nothing", TRUE, FALSE, FALSE, kBack, kBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XPTabs tabs;
        tabs.m_flat = c.flat;
        // The button has no window; its state is put straight into the members the look reads.
        CDARAButton button;
        button.m_bPushed = c.pushed;
        button.m_bHighlighted = c.highlighted;
        Canvas canvas(20, 20);
        CRect rect(0, 0, 20, 20);
        look.OnDrawTabsButtonBorder(&canvas.dc, rect, &button, 0, &tabs);
        EXPECT_EQ(c.topLeft, canvas.At(0, 10));
        EXPECT_EQ(c.bottomRight, canvas.At(19, 10));
        // The call draws a border and nothing more, so the centre has to stay bare.
        EXPECT_EQ(kBack, canvas.At(10, 10));
    }

    // A flat tab window's hot button takes the highlight; other tab windows
    // show the tab area behind their buttons.
    XPTabs flat;
    flat.m_flat = TRUE;
    CDARAButton hot;
    hot.m_bHighlighted = TRUE;
    Canvas flatButton(20, 20);
    look.OnEraseTabsButton(&flatButton.dc, CRect(0, 0, 20, 20), &hot, &flat);
    EXPECT_EQ(look.m_clrHighlight, flatButton.At(10, 10));
    hot.m_bPushed = TRUE;
    // Painted over the previous fill on the same canvas: the pressed colour has to replace the
    // highlight completely.
    look.OnEraseTabsButton(&flatButton.dc, CRect(0, 0, 20, 20), &hot, &flat);
    EXPECT_EQ(look.m_clrHighlightDn, flatButton.At(10, 10));
    XPTabs plain;
    Canvas plainButton(20, 20);
    // The button is still hot and pushed here, yet the plain tab window shows its tab area: the
    // state changes the fill in the flat style alone.
    look.OnEraseTabsButton(&plainButton.dc, CRect(0, 0, 20, 20), &hot, &plain);
    EXPECT_EQ(BrushColor(look.m_brTabBack), plainButton.At(10, 10));

    // The close button: highlight fill and frame only while hot.
    struct CloseCase {
        BOOL highlighted, pressed;
        COLORREF frame, fill;
    } closes[] = {{TRUE, FALSE, look.m_clrMenuItemBorder, look.m_clrHighlight},
                  {TRUE, TRUE, look.m_clrMenuItemBorder, look.m_clrHighlightDn},
                  {FALSE, FALSE, kBack, kBack}};
    for (const CloseCase& c : closes) {
        Canvas canvas(20, 20);
        look.OnDrawTabCloseButton(&canvas.dc, CRect(0, 0, 20, 20), &plain, c.highlighted, c.pressed, FALSE);
        EXPECT_EQ(c.frame, canvas.At(0, 0));
        // Taken close to the corner, inside the frame, to keep clear of the glyph in the middle.
        EXPECT_EQ(c.fill, canvas.At(2, 2));
    }
}

TEST_F(XPPanes, TaskPanePartsAndPopupWindows)
{
    CDARAGlobals& g = injected.g;
    Canvas interior(20, 10);
    // The rectangle starts at row 2 and gets a single line there. Row 3 stays bare, so the
    // interior itself is not filled.
    look.OnFillTasksGroupInterior(&interior.dc, CRect(0, 2, 20, 10), FALSE);
    EXPECT_EQ(g.m_clrBarShadow, interior.At(10, 2));
    EXPECT_EQ(kBack, interior.At(10, 3));

    Canvas border(20, 20);
    look.OnDrawTasksGroupAreaBorder(&border.dc, 0, 0, 20, 20, TRUE, FALSE);
    // A corner and the four sides all keep the canvas colour: with these arguments the look draws
    // no border.
    for (const CPoint& at : {CPoint(0, 0), CPoint(0, 10), CPoint(10, 0), CPoint(19, 10), CPoint(10, 19)})
        EXPECT_EQ(kBack, border.At(at.x, at.y)) << at.x << "," << at.y;

    // The scroll button's fill reaches the extra height above it.
    for (BOOL hot : {FALSE, TRUE}) {
        SCOPED_TRACE(hot ? "hot" : "idle");
        Canvas scroll(20, 30);
        CRect rect(0, 10, 20, 30);
        // The rectangle starts at row 10 and the 5 is the extra height, so the fill begins at row
        // 5: row 4 is bare and row 6 is filled. The frame on the left appears only when the button
        // is hot.
        look.OnDrawTasksScrollButton(&scroll.dc, rect, 5, 7, hot);
        EXPECT_EQ(kBack, scroll.At(10, 4));
        EXPECT_EQ(g.m_clrWindow, scroll.At(10, 6));
        EXPECT_EQ(hot ? look.m_clrMenuItemBorder : g.m_clrWindow, scroll.At(0, 20));
        EXPECT_EQ(hot ? look.m_clrHighlight : g.m_clrWindow, scroll.At(2, 12));
    }

    Canvas popup(20, 20);
    // One canvas holds both parts: the background takes rows 0 to 9 and the caption rows 10 to 19.
    // The caption call also returns the colour for the text to be put on it.
    look.OnFillPopupWindowBackground(&popup.dc, CRect(0, 0, 20, 10));
    EXPECT_EQ(look.m_clrMenuLight, popup.At(10, 5));
    EXPECT_EQ(g.m_clrBarText, look.OnDrawPopupWindowCaption(&popup.dc, CRect(0, 10, 20, 20), nullptr));
    EXPECT_EQ(look.m_clrHighlight, popup.At(10, 15));
}

TEST_F(XPPanes, TaskPaneMiniFrameBorderHasALightInnerBand)
{
    // An unusual light colour, so that the inner band cannot be mistaken for another of the
    // injected colours. Colour and brush are separate members and are changed together; the old
    // brush is deleted first, because MFC's CreateSolidBrush expects an object with no handle
    // attached.
    injected.g.m_clrLight = RGB(240, 230, 220);
    injected.g.m_brLight.DeleteObject();
    injected.g.m_brLight.CreateSolidBrush(injected.g.m_clrLight);
    CDARATaskPaneMiniFrameWnd frame;
    Canvas canvas(40, 40);
    // The border is 4 pixels on each side, split in two: columns 0 and 1 are the floating
    // toolbar's colour, 2 and 3 the light band. At the bottom, row 37 belongs to the light band in
    // the same way, being the third from the edge.
    look.OnDrawMiniFrameBorder(&canvas.dc, &frame, CRect(0, 0, 40, 40), CRect(4, 4, 4, 4));
    EXPECT_EQ(BrushColor(look.m_brFloatingToolbarBorder), canvas.At(0, 20));
    EXPECT_EQ(BrushColor(look.m_brFloatingToolbarBorder), canvas.At(1, 20));
    EXPECT_EQ(RGB(240, 230, 220), canvas.At(2, 20));
    EXPECT_EQ(RGB(240, 230, 220), canvas.At(20, 37));
    EXPECT_EQ(kBack, canvas.At(20, 20));
}

TEST_F(XPPanes, TodaysPlannerCaptionAndTheGridSelection)
{
    Canvas caption(30, 20);
    // The call paints the caption and returns its text colour. The painting keeps off the
    // rectangle's edge: column 0 and row 19 stay bare, and the frame's bottom line is row 18.
    EXPECT_EQ(injected.g.m_clrButtonText,
              look.OnFillPlannerCaption(&caption.dc, nullptr, CRect(0, 0, 30, 20), TRUE, FALSE, FALSE, TRUE));
    EXPECT_EQ(kBack, caption.At(0, 10));
    EXPECT_EQ(look.m_clrHighlight, caption.At(15, 10));
    EXPECT_EQ(look.m_clrMenuItemBorder, caption.At(15, 18));
    EXPECT_EQ(kBack, caption.At(15, 19));

    // Today's header strip: the highlight over a separator line.
    Canvas strip(30, 10);
    // The separator line takes the strip's last row, 9 of 0 to 9, and the highlight lies above it.
    look.OnFillPlannerTodayCaption(&strip.dc, nullptr, CRect(0, 0, 30, 10));
    EXPECT_EQ(look.m_clrHighlight, strip.At(15, 5));
    EXPECT_EQ(look.m_clrSeparator, strip.At(15, 9));

    Canvas grid(30, 20);
    // A row that is not selected is not painted, and -1 tells the caller that the look has no text
    // colour to offer. The check comes before the selected call, which uses the same canvas.
    EXPECT_EQ((COLORREF)-1, look.OnFillGridSelectedItem(nullptr, &grid.dc, CRect(0, 0, 30, 20), FALSE, FALSE));
    EXPECT_EQ(kBack, grid.At(15, 10));
    EXPECT_EQ(look.GetTextOnHighlight(),
              look.OnFillGridSelectedItem(nullptr, &grid.dc, CRect(0, 0, 30, 20), TRUE, FALSE));
    EXPECT_EQ(kBack, grid.At(0, 10));
    // The selection keeps one pixel off the left side, so its frame is column 1 and not column 0.
    EXPECT_EQ(look.m_clrMenuItemBorder, grid.At(1, 10));
    EXPECT_EQ(look.m_clrHighlight, grid.At(15, 10));
}

TEST_F(XPPanes, CalculatorBrowseButtonAndCommandRows)
{
    CDARAGlobals& g = injected.g;
    // State 1 is filled with the pressed colour, state 2 with the highlight, and state 0 is left
    // bare; the frame is there in all three.
    struct Case {
        int state;
        COLORREF fill;
    } calculator[] = {{0, kBack}, {1, look.m_clrHighlightDn}, {2, look.m_clrHighlight}};
    for (const Case& c : calculator) {
        Canvas canvas(20, 20);
        // A marker colour: states 0 and 2 must leave the caller's text colour in the device
        // context alone, while state 1 replaces it with the window colour.
        canvas.dc.SetTextColor(RGB(1, 1, 1));
        EXPECT_TRUE(look.OnDrawCalculatorButton(&canvas.dc, CRect(0, 0, 20, 20), nullptr, c.state, 0));
        EXPECT_EQ(look.m_clrMenuItemBorder, canvas.At(0, 10));
        EXPECT_EQ(c.fill, canvas.At(10, 10));
        EXPECT_EQ(c.state == 1 ? g.m_clrWindow : RGB(1, 1, 1), canvas.dc.GetTextColor());
    }
    CDARACalendarColors calendar;
    // The structure is filled in by the look. Two of the colours checked follow the look and the
    // globals; the border of today is compared with a literal value.
    look.GetCalendarColors(nullptr, calendar);
    EXPECT_EQ(look.m_clrHighlight, calendar.clrSelected);
    EXPECT_EQ(g.m_clrFace, calendar.clrCaption);
    EXPECT_EQ(RGB(187, 85, 3), calendar.clrTodayBorder);

    Canvas display(20, 20);
    EXPECT_TRUE(look.OnDrawCalculatorDisplay(&display.dc, CRect(0, 0, 20, 20), CString(), FALSE));
    EXPECT_EQ(g.m_clrWindow, display.At(10, 10));
    EXPECT_EQ(look.m_clrMenuItemBorder, display.At(19, 10));

    // A hot browse button frames only the part inside the edit's own frame.
    Canvas hot(20, 20);
    EXPECT_TRUE(look.OnDrawBrowseButton(&hot.dc, CRect(0, 0, 20, 20), nullptr, 2, 0));
    // The highlight fills all 20 pixels, but the frame leaves out the top row and the last column,
    // where the edit's own frame lies. It therefore runs along row 1, column 0 and column 18.
    EXPECT_EQ(look.m_clrHighlight, hot.At(10, 0));
    EXPECT_EQ(look.m_clrMenuItemBorder, hot.At(10, 1));
    EXPECT_EQ(look.m_clrMenuItemBorder, hot.At(0, 10));
    EXPECT_EQ(look.m_clrMenuItemBorder, hot.At(18, 10));
    EXPECT_EQ(look.m_clrHighlight, hot.At(19, 10));
    Canvas idle(20, 20);
    look.OnDrawBrowseButton(&idle.dc, CRect(0, 0, 20, 20), nullptr, 0, 0);
    // An idle button is the dialog face with a light line in its last column.
    EXPECT_EQ(g.m_clrBarHighlight, idle.At(19, 10));
    EXPECT_EQ(g.m_clrFace, idle.At(10, 10));

    // Command rows: the menu's image column when idle, the framed highlight
    // from the list's left edge when selected.
    const int column = look.GetMenuImageMargin() + CDARAVisualManagerXP::GetMenuImageWidth() + 2;
    Canvas row(60, 20);
    EXPECT_EQ(g.m_clrBarText, look.OnDrawCommandListRow(&row.dc, CRect(5, 0, 60, 20), FALSE));
    EXPECT_EQ(look.m_clrBarBkgnd, row.At(5 + column - 1, 10));
    EXPECT_EQ(look.m_clrMenuLight, row.At(5 + column, 10));
    EXPECT_EQ(kBack, row.At(4, 10));
    // Drawn over the idle row. The frame now starts at x = 0, left of the row's own rectangle,
    // where the idle row had left the canvas bare.
    EXPECT_EQ(look.GetTextOnHighlight(), look.OnDrawCommandListRow(&row.dc, CRect(5, 0, 60, 20), TRUE));
    EXPECT_EQ(look.m_clrMenuItemBorder, row.At(0, 10));
    EXPECT_EQ(look.m_clrHighlight, row.At(30, 10));
}

TEST_F(XPPanes, DockingCaptionsAreRoundedActiveOrFlatInactive)
{
    CDARAGlobals& g = injected.g;
    // Set in by two pixels, so that anything drawn just outside the caption can be seen.
    const CRect caption(2, 2, 38, 18);
    Canvas active(40, 20);
    // Each call returns the text colour that suits its fill: the caption text on the active
    // gradient or solid, the bar text on the inactive face.
    EXPECT_EQ(g.m_clrCaptionText, look.OnFillDockingBarCaption(&active.dc, nullptr, TRUE, caption, CRect()));
    EXPECT_EQ(BrushColor(g.m_brActiveCaption), active.At(20, 10));
    EXPECT_EQ(g.m_clrBarLight, active.At(1, 10));  // a pixel outside the caption
    Canvas inactive(40, 20);
    EXPECT_EQ(g.m_clrBarText, look.OnFillDockingBarCaption(&inactive.dc, nullptr, FALSE, caption, CRect()));
    EXPECT_EQ(g.m_clrBarFace, inactive.At(20, 10));
    EXPECT_EQ(g.m_clrBarShadow, inactive.At(2, 10));
    // The flat caption stays inside its rectangle, with its frame on column 2, while the active
    // one above also touched column 1.
    EXPECT_EQ(kBack, inactive.At(1, 10));
}

TEST_F(XPPanes, DockingCaptionButtonFillFrameAndGlyphColour)
{
    const COLORREF darkShadow = injected.g.m_clrBarDarkShadow;
    // The pressed colour needs the button both pushed and hot; pushed with the mouse elsewhere
    // falls back to the highlight. Disabled wins over hot and leaves the button without fill and
    // frame.
    struct Case {
        const char* name;
        BOOL pushed, hot, disabled;
        COLORREF fill, frame;
    } cases[] = {
        {"idle", FALSE, FALSE, FALSE, kBack, kBack},
        {"hot", FALSE, TRUE, FALSE, look.m_clrHighlight, darkShadow},
        {"pushed under the mouse", TRUE, TRUE, FALSE, look.m_clrHighlightDn, darkShadow},
        {"pushed, mouse elsewhere", TRUE, FALSE, FALSE, look.m_clrHighlight, darkShadow},
        {"hot but disabled", FALSE, TRUE, TRUE, kBack, kBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARACaptionButton button(HTCLOSE);
        // No rectangle is passed to the drawing call: the look takes the place from the button, so
        // it is set here by hand.
        button.m_rect = CRect(0, 0, 20, 18);
        button.m_bPushed = c.pushed;
        button.m_bHighlighted = c.hot;
        Canvas canvas(24, 20);
        look.OnDrawCaptionButton(&canvas.dc, &button, TRUE, TRUE, FALSE, c.disabled, -1);
        EXPECT_EQ(c.frame, canvas.At(0, 9));
        // The pixel just inside the frame's corner is away from the glyph and shows the fill.
        EXPECT_EQ(c.fill, canvas.At(1, 1));
    }

    // The glyph: grey when disabled; on a highlight white only when no
    // channel of it is above 192; else after the button's own colour, or
    // white on a filled (active) caption.
    CDARACaptionButton button(HTCLOSE);
    // The button has no colour of its own yet, so the state of the caption decides: grey when
    // disabled, white on an active one, normal on an inactive one.
    EXPECT_EQ(CDARAMenuGlyphs::kGray, look.GetDockingCaptionGlyphVariant(&button, TRUE, TRUE));
    EXPECT_EQ(CDARAMenuGlyphs::kWhite, look.GetDockingCaptionGlyphVariant(&button, TRUE, FALSE));
    EXPECT_EQ(CDARAMenuGlyphs::kNormal, look.GetDockingCaptionGlyphVariant(&button, FALSE, FALSE));
    // All three channels are above 192, which calls for the white glyph even on an inactive
    // caption.
    button.m_clrForeground = RGB(193, 193, 193);
    EXPECT_EQ(CDARAMenuGlyphs::kWhite, look.GetDockingCaptionGlyphVariant(&button, FALSE, FALSE));
    // Green is now 192 and no longer above the limit, so the glyph is the normal one. The active
    // caption, which gave white before, does not count once the button has its own colour.
    button.m_clrForeground = RGB(193, 192, 193);
    EXPECT_EQ(CDARAMenuGlyphs::kNormal, look.GetDockingCaptionGlyphVariant(&button, TRUE, FALSE));
    button.m_bHighlighted = TRUE;
    // From here the highlight decides before anything else. The button's own colour would ask for
    // the normal glyph, but no channel of this highlight is above 192, so it is white.
    look.m_clrHighlight = RGB(192, 192, 192);
    EXPECT_EQ(CDARAMenuGlyphs::kWhite, look.GetDockingCaptionGlyphVariant(&button, FALSE, FALSE));
    // One channel at 193 is enough to turn the glyph back to normal, even on an active caption.
    look.m_clrHighlight = RGB(192, 193, 192);
    EXPECT_EQ(CDARAMenuGlyphs::kNormal, look.GetDockingCaptionGlyphVariant(&button, TRUE, FALSE));
}

TEST_F(XPPanes, ToolbarTextColoursAndTheCommandRowArrow)
{
    CDARAGlobals& g = injected.g;
    CDARAToolbarButton checked(1, -1);
    // The style is set directly; the button belongs to no toolbar in this test.
    checked.m_nStyle = DARA_TBBS_CHECKED;
    EXPECT_EQ(g.m_clrSelectionText, look.GetToolbarButtonTextColor(&checked, 2));
    CDARAToolbarButton plain(2, -1);
    // A button that is not checked must get the base's own answer, which the qualified call
    // fetches past the virtual one.
    EXPECT_EQ(look.CDARAVisualManager::GetToolbarButtonTextColor(&plain, 2), look.GetToolbarButtonTextColor(&plain, 2));
    CDARAOutlookButton outlook;
    EXPECT_EQ(g.m_clrBarText, look.GetToolbarButtonTextColor(&outlook, 0));
    outlook.m_nStyle = DARA_TBBS_DISABLED;
    EXPECT_EQ(g.m_clrGrayText, look.GetToolbarButtonTextColor(&outlook, 0));
    // In high contrast the checked button loses its special colour and gets the base's answer too.
    // The flag is cleared again for the checks that follow.
    g.m_bIsBlackHighContrast = TRUE;
    EXPECT_EQ(look.CDARAVisualManager::GetToolbarButtonTextColor(&checked, 2),
              look.GetToolbarButtonTextColor(&checked, 2));
    g.m_bIsBlackHighContrast = FALSE;

    // The separator left of the arrow: black, or white with a dark
    // highlight colour, on a selected row and on any other alike.
    const int x = 40 - CDARAMenuGlyphs::GetGlyphSize().cx - 1;
    // The limit is taken per channel: 128 in all three still counts as light and gives a black
    // line, while a green of 127 is enough for a white one. The last two cases show that a row
    // that is not selected follows the same rule.
    struct Case {
        BOOL highlighted;
        COLORREF highlight, line;
    } cases[] = {{TRUE, RGB(128, 128, 128), RGB(0, 0, 0)},
                 {TRUE, RGB(128, 127, 128), RGB(255, 255, 255)},
                 {FALSE, RGB(128, 128, 128), RGB(0, 0, 0)},
                 {FALSE, RGB(10, 10, 10), RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        look.m_clrHighlight = c.highlight;
        Canvas canvas(40, 20);
        look.OnDrawMenuButtonArrowArea(&canvas.dc, CRect(0, 0, 40, 20), c.highlighted);
        // The line keeps two pixels clear at both ends of the 20 rows, so it runs from row 2 to
        // row 17.
        EXPECT_EQ(kBack, canvas.At(x, 1));
        EXPECT_EQ(c.line, canvas.At(x, 2));
        EXPECT_EQ(c.line, canvas.At(x, 17));
        EXPECT_EQ(kBack, canvas.At(x, 18));
    }
}

TEST_F(XPPanes, DialogPushButtonByState)
{
    CDARAGlobals& g = injected.g;
    // This button needs a real window, because the look asks it whether it is enabled and checked.
    uitest::ScopedWindow host(CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE);
    CDARAButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 70, 40),
                              CWnd::FromHandle(host), 100));
    // Draws the button on a new canvas in its present state and returns two pixels: the middle for
    // the face and the left edge for the frame. The text colour goes in by reference, so a change
    // made by the look reaches the caller.
    auto draw = [&](COLORREF& text) {
        Canvas canvas(60, 30);
        EXPECT_TRUE(look.OnDrawPushButton(&canvas.dc, CRect(0, 0, 60, 30), &button, text));
        return std::make_pair(canvas.At(30, 15), canvas.At(0, 15));
    };
    // A marker that is handed through the following draws without being reset. If one of them had
    // changed it, the check after the checked states would show it.
    COLORREF text = RGB(1, 2, 3);
    EXPECT_EQ(std::make_pair(g.m_clrBarFace, g.m_clrBarDarkShadow), draw(text));
    button.m_bHighlighted = TRUE;
    EXPECT_EQ(std::make_pair(look.m_clrHighlight, look.m_clrMenuItemBorder), draw(text));
    // Added on top of the highlighted state, since the pressed face is expected for a button that
    // is both.
    button.m_bPushed = TRUE;
    EXPECT_EQ(std::make_pair(look.m_clrHighlightDn, look.m_clrMenuItemBorder), draw(text));
    button.m_bPushed = button.m_bHighlighted = FALSE;
    // Checked is what the button answers to BM_GETCHECK (a push button
    // never is).
    button.m_bChecked = TRUE;
    EXPECT_EQ(std::make_pair(g.m_clrBarFace, g.m_clrBarDarkShadow), draw(text));
    button.m_bCheckButton = TRUE;
    EXPECT_EQ(std::make_pair(look.m_clrHighlightDn, look.m_clrMenuItemBorder), draw(text));
    button.m_bCheckButton = FALSE;
    // The light faces keep the caller's text colour.
    EXPECT_EQ(RGB(1, 2, 3), text);
    button.m_bChecked = FALSE;
    button.EnableWindow(FALSE);
    // A disabled button keeps the idle face and gets the lighter shadow colour for its frame.
    EXPECT_EQ(std::make_pair(g.m_clrBarFace, g.m_clrBarShadow), draw(text));
    button.EnableWindow(TRUE);

    // On a dark face the text turns white.
    look.m_clrHighlightDn = RGB(20, 20, 120);
    look.m_brHighlightDn.DeleteObject();
    look.m_brHighlightDn.CreateSolidBrush(look.m_clrHighlightDn);
    button.m_bPushed = button.m_bHighlighted = TRUE;
    // The returned pixels are ignored here; what counts is the text colour written back.
    draw(text);
    EXPECT_EQ(RGB(255, 255, 255), text);
    button.DestroyWindow();
}

TEST_F(XPPanes, TaskGroupCaptionsAndSeparators)
{
    CDARAGlobals& g = injected.g;
    // The collapse button is as large as a glyph, so its place in the caption can be worked out
    // from this size.
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    const CRect caption(0, 0, 100, 24);
    // The names are a space: nothing of a font shows.
    {
        SCOPED_TRACE("a collapsible group, hot");
        CDARATaskGroupItem group;
        group.m_strName = L" ";
        group.m_rect = caption;
        Canvas canvas(110, 30);
        look.OnDrawTasksGroupCaption(&canvas.dc, &group, TRUE, FALSE, TRUE);
        EXPECT_EQ(kBack, canvas.At(5, 5));  // no caption fill of its own
        // The collapse button fills the caption's bottom right corner. With a 9 by 9 glyph, for
        // example, its top left pixel would be (91, 15): the frame is there, the fill one pixel
        // further in, and the caption to its left is untouched.
        const CPoint corner(caption.right - glyph.cx, caption.bottom - glyph.cy);
        // Framed in the selection colour, filled in the look's highlight.
        EXPECT_EQ(g.m_clrSelection, canvas.At(corner.x, corner.y));
        EXPECT_EQ(look.m_clrHighlight, canvas.At(corner.x + 1, corner.y + 1));
        EXPECT_EQ(kBack, canvas.At(corner.x - 1, corner.y));
    }
    {
        SCOPED_TRACE("the same, not hot, and without a name");
        CDARATaskGroupItem group;
        group.m_strName = L" ";
        group.m_rect = caption;
        Canvas idle(110, 30);
        look.OnDrawTasksGroupCaption(&idle.dc, &group, FALSE, FALSE, TRUE);
        // The corner that carried the frame while hot is bare now.
        EXPECT_EQ(kBack, idle.At(caption.right - glyph.cx, caption.bottom - glyph.cy));
        group.m_strName.Empty();
        Canvas unnamed(110, 30);
        look.OnDrawTasksGroupCaption(&unnamed.dc, &group, TRUE, FALSE, TRUE);
        // With no name nothing is drawn, not even the hot collapse button: all 3300 pixels keep
        // the background.
        EXPECT_EQ(110 * 30, unnamed.canvas.CountColor(RECT{0, 0, 110, 30}, kBack));
    }
    for (BOOL highContrast : {FALSE, TRUE}) {
        SCOPED_TRACE(highContrast ? "a tool box in high contrast" : "a tool box");
        // The look recognises a tool box by the pane its group points to; the object needs no
        // window for that.
        CDARAToolBoxEx toolBox;
        CDARATaskGroupItem group;
        group.m_strName = L" ";
        group.m_rect = caption;
        group.m_pPane = &toolBox;
        g.m_bIsBlackHighContrast = highContrast;
        Canvas canvas(110, 30);
        look.OnDrawTasksGroupCaption(&canvas.dc, &group, TRUE, FALSE, TRUE);
        // Cleared right after the draw, so that the shared flag does not reach the next round or
        // the checks further down.
        g.m_bIsBlackHighContrast = FALSE;
        const COLORREF band = highContrast ? g.m_clrWindow : g.m_clrBarShadow;
        // The band does not fill the whole caption: the first column and the last row, 23, stay
        // bare.
        EXPECT_EQ(kBack, canvas.At(0, 10));
        EXPECT_EQ(band, canvas.At(50, 10));
        EXPECT_EQ(kBack, canvas.At(50, 23));
        // No collapse button at the right, however collapsible.
        EXPECT_EQ(band, canvas.At(98, 22));
    }

    {
        SCOPED_TRACE("a tool box group with an icon");
        CDARAToolBoxEx toolBox;
        CDARATaskGroupItem group;
        group.m_strName = L" ";
        group.m_rect = CRect(0, 0, 110, 26);
        group.m_pPane = &toolBox;
        const COLORREF red = RGB(255, 0, 0);
        // Supplies a colour device context. A bitmap made compatible with a fresh memory context
        // would be monochrome, and the icon could not be red.
        DibCanvas pixels(16, 16, red);
        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
        CDC source;
        // The context is borrowed from the canvas. It has to be detached again below, or the CDC's
        // destructor would delete a context that it does not own.
        source.Attach(pixels.Dc());
        info.hbmColor = ::CreateCompatibleBitmap(source.GetSafeHdc(), 16, 16);
        CDC memory;
        memory.CreateCompatibleDC(&source);
        // The bitmap is selected just long enough to be painted red. It has to be out of the
        // memory context again before the icon is made from it.
        HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), info.hbmColor);
        memory.FillSolidRect(0, 0, 16, 16, red);
        ::SelectObject(memory.GetSafeHdc(), old);
        source.Detach();
        // CreateIconIndirect copies both bitmaps, so the originals are ours to delete straight
        // afterwards.
        group.m_hIcon = ::CreateIconIndirect(&info);
        group.m_sizeIcon = CSize(16, 16);
        ::DeleteObject(info.hbmMask);
        ::DeleteObject(info.hbmColor);
        ASSERT_NE(nullptr, group.m_hIcon);
        Canvas canvas(110, 30);
        look.OnDrawTasksGroupCaption(&canvas.dc, &group, FALSE, FALSE, FALSE);
        // A full icon has 16 * 16 = 256 red pixels; asking for more than 100 proves that it was
        // drawn without fixing exactly how.
        EXPECT_GT(canvas.canvas.CountColor(RECT{0, 0, 110, 26}, red), 100);
        ::DestroyIcon(group.m_hIcon);
        // The icon has just been destroyed, so the handle is cleared before the group's destructor
        // runs.
        group.m_hIcon = nullptr;
    }

    CDARATaskItem separator;
    separator.m_bIsSeparator = TRUE;
    // A separator is a single line across the middle of its rectangle: 10 rows put it at row 5,
    // and row 4 above it stays bare.
    separator.m_rect = CRect(0, 0, 40, 10);
    Canvas line(40, 10);
    look.OnDrawTask(&line.dc, &separator, nullptr, FALSE, FALSE);
    EXPECT_EQ(g.m_clrBarShadow, line.At(20, 5));
    EXPECT_EQ(kBack, line.At(20, 4));
}

}  // namespace
