// The 2007 look's bars probed in memory DCs: the backgrounds of menu bars,
// popup menus, tool boxes and the Outlook bar's toolbar, separators on
// toolbars and in menus, and the combo box's drop button by state, each
// against the 2003 look where the 2007 drawing does not apply.
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAOutlookBarToolBar.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/frames/DARAToolBox.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"
#include "officeui/ribbon/DARATagParser.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <cstdlib>

using uitest::DibCanvas;

namespace {

// A gradient's ends come within a few steps of its colours.
::testing::AssertionResult NearGradientEnd(COLORREF expected, COLORREF actual)
{
    // Adds up the distances of the three channels. For RGB(240, 240, 200) against RGB(236, 235,
    // 195) that is 4 + 5 + 5 = 14, which is near enough; the limit of 30 is for the sum, not for
    // one channel.
    const int d = std::abs(GetRValue(expected) - GetRValue(actual)) +
                  std::abs(GetGValue(expected) - GetGValue(actual)) +
                  std::abs(GetBValue(expected) - GetBValue(actual));
    if (d <= 30)
        return ::testing::AssertionSuccess();
    // The channels are bytes, which a stream would print as characters without the casts.
    return ::testing::AssertionFailure() << "RGB(" << (int)GetRValue(actual) << ", " << (int)GetGValue(actual) << ", "
                                         << (int)GetBValue(actual) << ") is not near RGB(" << (int)GetRValue(expected)
                                         << ", " << (int)GetGValue(expected) << ", " << (int)GetBValue(expected) << ")";
}

using Bars2007 = FullColourStyle;

using Older = CDARAVisualManager2003;

// Samples both ends and the middle along the bar's length. A vertical bar has its own light colour
// in the middle but shares the dark one at the edges.
TEST_F(Bars2007, MenuBarsAreShadedFromBothEdgesToTheMiddle)
{
    Look2007WithStyle look;
    const COLORREF light = RGB(240, 240, 200), dark = RGB(120, 120, 40), vertLight = RGB(200, 240, 240);
    // The expected colours are literals, so these checks make sure that the test style really
    // supplies them before a picture is judged.
    ASSERT_EQ(light, look.m_clrMenuBarGradientLight);
    ASSERT_EQ(dark, look.m_clrMenuBarGradientVertDark);
    CDARAMenuBar menuBar;
    const struct {
        const char* name;
        DWORD align;
        CSize size;
        CPoint start, middle, end;
        COLORREF edge, centre;
    } cases[] = {
        {"docked at the top", CBRS_ALIGN_TOP, CSize(100, 20), CPoint(0, 10), CPoint(50, 10), CPoint(99, 10), dark, light},
        {"docked at the bottom", CBRS_ALIGN_BOTTOM, CSize(100, 20), CPoint(0, 10), CPoint(50, 10), CPoint(99, 10), dark,
         light},
        {"docked at the left", CBRS_ALIGN_LEFT, CSize(20, 100), CPoint(10, 0), CPoint(10, 50), CPoint(10, 99), dark,
         vertLight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The alignment decides the direction of the gradient: along x for a bar at the top or
        // bottom, along y for one at the side.
        menuBar.SetBarStyle(c.align);
        DibCanvas canvas(c.size.cx, c.size.cy, kBack);
        const CRect client(CPoint(0, 0), c.size);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &menuBar, client, client, FALSE); });
        EXPECT_TRUE(NearGradientEnd(c.edge, canvas.Pixel(c.start.x, c.start.y)));
        EXPECT_TRUE(NearGradientEnd(c.centre, canvas.Pixel(c.middle.x, c.middle.y)));
        EXPECT_TRUE(NearGradientEnd(c.edge, canvas.Pixel(c.end.x, c.end.y)));
    }
}

// From left to right a popup menu has the image column, a dark line, a light line and then the
// menu colour. With a gutter of 26, say, the column is x 0 to 25, the lines are at 26 and 27, and
// the menu begins at 28.
TEST_F(Bars2007, PopupMenusHaveAnImageColumnAndADoubleLine)
{
    Look2007WithStyle look;
    CDARAPopupMenuBar menuBar;
    const int gutter = menuBar.GetGutterWidth();
    // The probes at gutter - 1 and gutter need a column with some width.
    ASSERT_GT(gutter, 0);
    DibCanvas canvas(100, 40, kBack);
    const CRect client(0, 0, 100, 40);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &menuBar, client, client, FALSE); });
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.Pixel(2, 20));
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.Pixel(gutter - 1, 1));
    // The column stops a pixel short of the top and bottom.
    EXPECT_EQ(RGB(250, 250, 250), canvas.Pixel(2, 0));
    EXPECT_EQ(RGB(250, 250, 250), canvas.Pixel(2, 39));
    EXPECT_EQ(RGB(197, 197, 197), canvas.Pixel(gutter, 20));
    EXPECT_EQ(RGB(245, 245, 245), canvas.Pixel(gutter + 1, 20));
    EXPECT_EQ(RGB(250, 250, 250), canvas.Pixel(gutter + 2, 20));

    // Without a gutter only the menu colour.
    menuBar.m_bNoGutter = TRUE;
    // Painted over the first picture without clearing it, so the old column and lines must be
    // covered completely.
    DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &menuBar, client, client, FALSE); });
    EXPECT_EQ(RGB(250, 250, 250), canvas.Pixel(2, 20));
    EXPECT_EQ(RGB(250, 250, 250), canvas.Pixel(gutter, 20));
}

TEST_F(Bars2007, ToolBoxAndOutlookBarBackgrounds)
{
    Look2007WithStyle look;
    // Two colours far apart, so that the tolerance of NearGradientEnd cannot confuse one end with
    // the other.
    look.m_clrToolBarGradientLight = RGB(250, 250, 250);
    look.m_clrToolBarGradientDark = RGB(20, 20, 120);
    const CRect client(0, 0, 100, 30);
    CDARAToolBoxPage page;
    CDARAToolBoxEx toolBox;
    CDARAToolBox dockingBox;
    // Three classes with the same expected background. The list's type is spelled out because
    // pointers to different classes have no common type to deduce.
    for (CDARABaseControlBar* bar : std::initializer_list<CDARABaseControlBar*>{&page, &toolBox, &dockingBox}) {
        DibCanvas canvas(100, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, bar, client, client, FALSE); });
        // Light at the left, dark at the right.
        EXPECT_TRUE(NearGradientEnd(RGB(250, 250, 250), canvas.Pixel(0, 15)));
        EXPECT_TRUE(NearGradientEnd(RGB(20, 20, 120), canvas.Pixel(99, 15)));
    }
    CDARAOutlookBarToolBar outlook;
    {
        // The first picture depends on the skin; without it the gradient tested further down would
        // be drawn instead.
        ASSERT_TRUE(look.m_ctrlOutlookWndBar.IsValid());
        DibCanvas canvas(100, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &outlook, client, client, FALSE); });
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 15));
        EXPECT_EQ(Twelve(0), canvas.Pixel(50, 15));
    }
    // With its skin removed, the Outlook bar's toolbar falls back to the toolbar colours, but the
    // gradient runs from top to bottom, not from left to right as in the tool boxes.
    look.m_ctrlOutlookWndBar.CleanUp();
    DibCanvas canvas(100, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &outlook, client, client, FALSE); });
    // Without the skin: dark at the bottom, light at the top.
    EXPECT_TRUE(NearGradientEnd(RGB(250, 250, 250), canvas.Pixel(50, 0)));
    EXPECT_TRUE(NearGradientEnd(RGB(20, 20, 120), canvas.Pixel(50, 29)));
}

// Draws each bar once through the 2007 look and once through its 2003 base and compares the two at
// a few points. The last part shows that glass takes precedence over this fallback.
TEST_F(Bars2007, OtherBarsGlassAndUnusableStyles)
{
    Look2007WithStyle look;
    const CRect client(0, 0, 60, 30);
    CDARAColorBar colours;
    CDARACalendarBar calendar;
    CDARAToolBar toolbar;
    toolbar.SetBarStyle(CBRS_ALIGN_TOP);
    CDARAMenuBar menuBar;
    menuBar.SetBarStyle(CBRS_ALIGN_TOP);
    CDARAToolBar dialogBar;
    // This flag alone sets the toolbar apart from the one above, which has a docking alignment
    // instead.
    dialogBar.m_bIsDlgControl = TRUE;
    const struct {
        const char* name;
        CDARABaseControlBar* bar;
        bool lowColour;
    } cases[] = {
        {"colour bar", &colours, false},
        {"calendar bar", &calendar, false},
        {"toolbar", &toolbar, false},
        {"dialog control", &dialogBar, false},
        {"menu bar on a low-colour display", &menuBar, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The colour depth is a global that the look reads while drawing. It is put back at the
        // end of each pass, so a case does not affect the one after it.
        if (c.lowColour)
            DARAGlobals().m_nBitsPerPixel = 8;
        // The qualified call in the second drawing bypasses virtual dispatch and runs the 2003
        // code on the same object, so both pictures use the same colours.
        ExpectSamePixels(
            60, 30, kBack, [&](CDC* dc) { look.OnFillBarBackground(dc, c.bar, client, client, FALSE); },
            [&](CDC* dc) { look.Older::OnFillBarBackground(dc, c.bar, client, client, FALSE); },
            {CPoint(0, 0), CPoint(30, 15), CPoint(59, 29), CPoint(5, 25)});
        DARAGlobals().m_nBitsPerPixel = 32;
    }
    // On glass the bar is black whatever it is, even without a style.
    menuBar.m_bOnGlass = TRUE;
    // Eight bits a pixel sent the menu bar to the 2003 drawing in the loop above; on glass it is
    // filled black all the same.
    DARAGlobals().m_nBitsPerPixel = 8;
    DibCanvas canvas(60, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &menuBar, client, client, FALSE); });
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(30, 15));
}

// Checks the two lines of a separator pixel by pixel, first upright and then lying, and at last
// the fallback on a display with few colours.
TEST_F(Bars2007, ToolbarSeparatorIsAShortenedDoubleLine)
{
    Look2007WithStyle look;
    // The darker line is not a colour of the style but a mix of the toolbar's bottom line with
    // white, computed here as an expected value.
    const COLORREF first = CDARADCPainter::MixColors(look.m_clrToolBarBottomLine, RGB(255, 255, 255), 95);
    CDARAToolBar toolbar;
    {
        // A horizontal toolbar: a vertical line, a fifth shorter at each end.
        DibCanvas canvas(30, 30, kBack);
        // A fifth of the height of 30 is 6, so the line covers y 6 to 23. The middle of x 10 to 18
        // is 14: the dark line stands just before it, at 13, and the white one on it.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawSeparator(dc, &toolbar, CRect(10, 0, 18, 30), TRUE); });
        EXPECT_EQ(first, canvas.Pixel(13, 6));
        EXPECT_EQ(first, canvas.Pixel(13, 23));
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(14, 15));
        EXPECT_EQ(kBack, canvas.Pixel(13, 5));
        EXPECT_EQ(kBack, canvas.Pixel(13, 24));
        EXPECT_EQ(kBack, canvas.Pixel(12, 15));
        EXPECT_EQ(kBack, canvas.Pixel(15, 15));
    }
    // A vertical toolbar: a horizontal line.
    DibCanvas canvas(30, 30, kBack);
    // The same numbers with x and y exchanged: the lines lie at y 13 and 14 and run from x 6 to
    // 23.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawSeparator(dc, &toolbar, CRect(0, 10, 30, 18), FALSE); });
    EXPECT_EQ(first, canvas.Pixel(6, 13));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(23, 14));
    EXPECT_EQ(kBack, canvas.Pixel(5, 13));
    EXPECT_EQ(kBack, canvas.Pixel(24, 13));

    DARAGlobals().m_nBitsPerPixel = 8;
    const CRect rect(10, 0, 18, 30);
    // With 8 bits a pixel the separator must match the 2003 one. The points include y 2 and 28,
    // which the shortened 2007 line would leave untouched.
    ExpectSamePixels(
        30, 30, kBack, [&](CDC* dc) { look.OnDrawSeparator(dc, &toolbar, rect, TRUE); },
        [&](CDC* dc) { look.Older::OnDrawSeparator(dc, &toolbar, rect, TRUE); },
        {CPoint(13, 6), CPoint(14, 15), CPoint(13, 2), CPoint(15, 28)});
}

TEST_F(Bars2007, MenuSeparatorStartsPastTheImageColumn)
{
    Look2007WithStyle look;
    CDARAPopupMenuBar menuBar;
    // The line begins after the image margin, the image and one more pixel; a margin of 5 and
    // images 16 wide would give x 22.
    const int start = look.GetMenuImageMargin() + CDARAToolBar::GetMenuImageSize().cx + 1;
    DibCanvas canvas(100, 20, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawSeparator(dc, &menuBar, CRect(0, 10, 100, 12), FALSE); });
    EXPECT_EQ(kBack, canvas.Pixel(start - 1, 10));
    EXPECT_EQ(RGB(197, 197, 197), canvas.Pixel(start, 10));
    EXPECT_EQ(RGB(245, 245, 245), canvas.Pixel(start, 11));
    // The right end is not shortened: the line reaches the last pixel of the rectangle.
    EXPECT_EQ(RGB(197, 197, 197), canvas.Pixel(99, 10));

    // Without an image column the line starts at the menu's edge.
    menuBar.m_bNoGutter = TRUE;
    // Cleared first, because the separator drawn above would otherwise still be there under the
    // new one.
    canvas.Fill(kBack);
    // The rectangle starts at x 5 but the line is expected from x 0: without an image column its
    // start is taken from the menu's edge, not from the rectangle.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawSeparator(dc, &menuBar, CRect(5, 10, 100, 12), FALSE); });
    EXPECT_EQ(RGB(197, 197, 197), canvas.Pixel(0, 10));
    EXPECT_EQ(RGB(245, 245, 245), canvas.Pixel(0, 11));
}

// Checks which of the skin's four frames stands for which state. The cases set several flags at
// once to show the precedence: disabled wins over dropped down, and dropped down over highlighted.
TEST_F(Bars2007, ComboDropButtonSkinFrameByState)
{
    Look2007WithStyle look;
    // The skin is made of frames 8 by 20 with corners of one pixel. Those corners keep the outline
    // one pixel thick when a frame is stretched, which the edge probes below count on.
    ASSERT_TRUE(CDARATagParser::ParseControlRenderer(L"<SIZE>8, 20</SIZE><CORNERS>1, 1, 1, 1</CORNERS>",
                                                     look.m_ctrlComboBoxBtn, L"TEST_IDB_OFFICE2007_COMBOBOX_BTN"));
    const struct {
        const char* name;
        BOOL disabled, dropped, highlighted;
        int frame;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, 0},
        {"highlighted", FALSE, FALSE, TRUE, 1},
        {"dropped down", FALSE, TRUE, TRUE, 2},
        {"disabled", TRUE, TRUE, TRUE, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(20, 22, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            // The button covers x 0 to 15 and y 1 to 20; the skin drawn for it covers x 0 to 16
            // and y 0 to 21.
            look.OnDrawComboDropButton(dc, CRect(0, 1, 16, 21), c.disabled, c.dropped, c.highlighted, nullptr);
        });
        // The skin reaches a pixel beyond the top, right and bottom.
        EXPECT_EQ(Tall(c.frame), canvas.Pixel(15, 3));
        EXPECT_EQ(Tall(c.frame), canvas.Pixel(1, 20));
        // The outline of the stretched frame, at its right, top and bottom; x 17 lies outside it
        // and keeps the background.
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(16, 10));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(8, 0));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(8, 21));
        EXPECT_EQ(kBack, canvas.Pixel(17, 10));
    }
}

// With the skin removed the button is a fill and a frame in the colours of its state. Where the
// two overlap depends on the state, which is what the three probes inside the button tell apart.
TEST_F(Bars2007, ComboDropButtonColoursWithoutTheSkin)
{
    Look2007WithStyle look;
    look.m_ctrlComboBoxBtn.CleanUp();
    // Four fills and four borders with no colour in common, so a pixel shows both its state and
    // whether it belongs to the fill or to the frame.
    const COLORREF fill[4] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};
    const COLORREF border[4] = {RGB(101, 2, 3), RGB(104, 5, 6), RGB(107, 8, 9), RGB(110, 11, 12)};
    // Start and finish are equal in each state, which makes the gradient flat and allows exact
    // comparisons.
    look.m_clrComboBtnStart = look.m_clrComboBtnFinish = fill[0];
    look.m_clrComboBtnBorder = border[0];
    look.m_clrComboBtnStartHighlighted = look.m_clrComboBtnFinishHighlighted = fill[1];
    look.m_clrComboBtnBorderHighlighted = border[1];
    look.m_clrComboBtnStartPressed = look.m_clrComboBtnFinishPressed = fill[2];
    look.m_clrComboBtnBorderPressed = border[2];
    look.m_clrComboBtnStartDisabled = look.m_clrComboBtnFinishDisabled = fill[3];
    look.m_clrComboBtnBorderDisabled = border[3];
    const CRect rect(0, 1, 16, 21);
    // In a case, set picks the border colour and the last three fields are the colours expected at
    // x 0, at x 15 and at y 1. A disabled button takes set 3 even while it is hot.
    const struct {
        const char* name;
        BOOL disabled, dropped, highlighted;
        int set;
        // Left column, right column and top row of the button's area.
        COLORREF left, right, top;
    } cases[] = {
        // The frame is a pixel beyond the top and right; the fill covers
        // its left edge unless the button is active.
        {"normal", FALSE, FALSE, FALSE, 0, fill[0], fill[0], fill[0]},
        {"highlighted", FALSE, FALSE, TRUE, 1, border[1], fill[1], fill[1]},
        {"dropped down", FALSE, TRUE, FALSE, 2, border[2], fill[2], fill[2]},
        // A disabled button's frame stays inside the button.
        {"disabled", TRUE, FALSE, FALSE, 3, fill[3], border[3], border[3]},
        {"disabled and hot", TRUE, FALSE, TRUE, 3, border[3], border[3], border[3]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(20, 23, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawComboDropButton(dc, rect, c.disabled, c.dropped, c.highlighted, nullptr); });
        EXPECT_EQ(c.left, canvas.Pixel(0, 4));
        EXPECT_EQ(c.right, canvas.Pixel(15, 4));
        EXPECT_EQ(c.top, canvas.Pixel(8, 1));
        // The frame of an enabled button lies at x 16, y 0 and y 21, a pixel outside the
        // rectangle. A disabled one has nothing there.
        if (!c.disabled) {
            EXPECT_EQ(border[c.set], canvas.Pixel(16, 4));
            EXPECT_EQ(border[c.set], canvas.Pixel(8, 0));
            EXPECT_EQ(border[c.set], canvas.Pixel(8, 21));
        }
    }
    // A disabled button without a border colour gets no frame.
    look.m_clrComboBtnBorderDisabled = (COLORREF)-1;
    DibCanvas canvas(20, 23, kBack);
    // The fill still leaves room for the absent frame: x 15 and y 1 keep the background, and the
    // colour is found at x 14.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawComboDropButton(dc, rect, TRUE, FALSE, FALSE, nullptr); });
    EXPECT_EQ(kBack, canvas.Pixel(15, 4));
    EXPECT_EQ(kBack, canvas.Pixel(8, 1));
    EXPECT_EQ(fill[3], canvas.Pixel(14, 4));

    DARAGlobals().m_nBitsPerPixel = 8;
    ExpectSamePixels(
        20, 23, kBack, [&](CDC* dc) { look.OnDrawComboDropButton(dc, rect, FALSE, FALSE, TRUE, nullptr); },
        [&](CDC* dc) { look.Older::OnDrawComboDropButton(dc, rect, FALSE, FALSE, TRUE, nullptr); },
        {CPoint(0, 4), CPoint(15, 4), CPoint(8, 1), CPoint(16, 4)});
}

// Probes the gripper of a toolbar with 16-pixel images on a horizontal and then on a vertical bar.
TEST_F(Bars2007, ToolbarGripperIsCentredOnTheButtonImages)
{
    Look2007WithStyle look;
    CDARAToolBar toolbar;
    // Buttons 30 high with 16-pixel images: the gripper keeps to the 16
    // pixels from y 7, room for one 6-pixel tile at y 12.
    toolbar.SetLockedSizes(CSize(24, 30), CSize(16, 16));
    DibCanvas canvas(12, 32, kBack);
    // The images are centred at (30 - 16) / 2 = 7 and end at y 22. One 6-pixel tile is centred in
    // that span at 7 + (16 - 6) / 2 = 12, so it covers y 12 to 17.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawBarGripper(dc, CRect(0, 0, 10, 30), TRUE, &toolbar); });
    EXPECT_EQ(RGB(90, 0, 90), canvas.Pixel(4, 12));
    EXPECT_EQ(RGB(250, 240, 10), canvas.Pixel(6, 14));
    // The points at y 9 and y 20 lie within the image span but outside the tile: the room left
    // over is not filled.
    EXPECT_EQ(kBack, canvas.Pixel(6, 9));
    EXPECT_EQ(kBack, canvas.Pixel(6, 20));

    // A vertical bar: across it is across x.
    toolbar.SetLockedSizes(CSize(30, 24), CSize(16, 16));
    DibCanvas vertical(32, 12, kBack);
    // With x and y exchanged the tile covers x 12 to 17, so x 9 and x 20 stay clear.
    DrawOn(vertical, [&](CDC* dc) { look.OnDrawBarGripper(dc, CRect(0, 0, 30, 10), FALSE, &toolbar); });
    EXPECT_EQ(RGB(250, 240, 10), vertical.Pixel(14, 6));
    EXPECT_EQ(kBack, vertical.Pixel(9, 6));
    EXPECT_EQ(kBack, vertical.Pixel(20, 6));
}

// The class of the button's parent bar decides which skin fills it, so two buttons are attached to
// a menu bar and a colour bar by setting their parent directly.
TEST_F(Bars2007, MenuBarTitlesAndColourCellsOnTheirSkins)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlMenuBarBtn.IsValid());
    CDARAMenuBar menuBar;
    CDARAToolbarMenuButton title;
    title.m_pWndParent = &menuBar;
    CDARAColorBar colours;
    CDARAToolbarButton cell;
    cell.m_pWndParent = &colours;
    const COLORREF menuHighlight = RGB(200, 40, 40), untouched = kBack;
    // The states are numbers: here 0 is idle, 1 pressed and 2 hot. The open title also has its
    // dropped flag set, which the loop copies into the button.
    const struct {
        const char* name;
        CDARAToolbarButton* button;
        UINT style;
        BOOL dropped;
        int state;
        COLORREF centre;
    } cases[] = {
        {"idle title", &title, 0, FALSE, 0, untouched},
        {"hot title", &title, 0, FALSE, 2, Four(0)},
        {"open title", &title, 0, TRUE, 1, Four(1)},
        {"hot colour cell", &cell, 0, FALSE, 2, menuHighlight},
        // The test style has no check skin: the 2003 drawing stands in.
        {"idle colour cell", &cell, 0, FALSE, 0, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.button->m_nStyle = c.style;
        // Set on the title in each pass, also when the case draws the colour cell, so an earlier
        // open state does not linger.
        title.m_bDroppedDown = c.dropped;
        DibCanvas canvas(30, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillCheckedButton(dc, c.button, CRect(0, 0, 30, 20), c.state); });
        EXPECT_EQ(c.centre, canvas.Pixel(15, 10));
    }
    title.m_bDroppedDown = FALSE;

    // Without the menu bar skin the title is left unfilled (the 2003 fill
    // does not stand in).
    look.m_ctrlMenuBarBtn.CleanUp();
    DibCanvas canvas(30, 20, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillCheckedButton(dc, &title, CRect(0, 0, 30, 20), 2); });
    // Comparing the count with all 600 pixels shows that nothing at all was painted, which a probe
    // at the centre could not.
    EXPECT_EQ(30 * 20, canvas.CountColor(CRect(0, 0, 30, 20), kBack));
}

TEST_F(Bars2007, ButtonFacesWithoutTheirSkinsAreLeftUnfilled)
{
    // Each face whose skin the style lacks draws nothing: the 2003 fill
    // never stands in. The test style has no menu item check skin and no
    // disabled highlight; the toolbar skin is removed here.
    Look2007WithStyle look;
    // The style has to be usable as a whole, otherwise the 2003 drawing would apply. Here single
    // skins are absent from a style that works.
    ASSERT_TRUE(look.IsStyleUsable());
    // These two checks state what the menu cases rely on: the test style has neither a check skin
    // for menu items nor a skin for the second highlight.
    ASSERT_FALSE(look.m_ctrlMenuItemBack.IsValid());
    ASSERT_FALSE(look.m_ctrlMenuHighlighted[1].IsValid());
    // The test style does have this skin; the hot toolbar case would be filled with it.
    look.m_ctrlToolBarBtn.CleanUp();
    CDARAToolBar toolbar;
    CDARAPopupMenuBar popupBar;
    CDARAColorBar colours;
    CDARAToolbarButton tool, cell;
    CDARAToolbarMenuButton item;
    tool.m_pWndParent = &toolbar;
    cell.m_pWndParent = &colours;
    item.m_pWndParent = &popupBar;
    // The cases differ by parent bar, style and state, and by that reach different skins; state 1
    // is pressed and state 2 hot. The expected result is the same for them, an untouched canvas.
    const struct {
        const char* name;
        CDARAToolbarButton* button;
        UINT style;
        int state;
    } cases[] = {
        {"hot toolbar button", &tool, 0, 2},
        {"checked and pressed toolbar button", &tool, DARA_TBBS_CHECKED, 1},
        {"checked hot menu item", &item, DARA_TBBS_CHECKED, 2},
        {"checked pressed menu item", &item, DARA_TBBS_CHECKED, 1},
        {"hot disabled menu item", &item, DARA_TBBS_DISABLED, 2},
        {"checked pressed colour cell", &cell, DARA_TBBS_CHECKED, 1},
        {"checked hot disabled colour cell", &cell, DARA_TBBS_CHECKED | DARA_TBBS_DISABLED, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.button->m_nStyle = c.style;
        DibCanvas canvas(30, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillCheckedButton(dc, c.button, CRect(0, 0, 30, 20), c.state); });
        EXPECT_EQ(30 * 20, canvas.CountColor(CRect(0, 0, 30, 20), kBack));
    }

    // A menu scroll button without its skins is its arrow alone.
    look.m_ctrlMenuScrollBtn[0].CleanUp();
    DibCanvas canvas(30, 20, kBack);
    // The button starts at y 1, so the probe at y 0 is above it and the two near the corners are
    // inside. The count below 600 shows that the arrow was drawn.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuScrollButton(dc, CRect(0, 1, 30, 20), TRUE, TRUE, FALSE, FALSE); });
    EXPECT_EQ(kBack, canvas.Pixel(2, 2));
    EXPECT_EQ(kBack, canvas.Pixel(27, 17));
    EXPECT_EQ(kBack, canvas.Pixel(15, 0));
    EXPECT_LT(canvas.CountColor(CRect(0, 0, 30, 20), kBack), 30 * 20);
}

// Asks for the text colour directly, without drawing. The parent bar picks the group of colours,
// and the button's style, dropped flag and state pick the colour within it.
TEST_F(Bars2007, ButtonTextColoursOfMenuBarsAndToolbars)
{
    Look2007WithStyle look;
    look.m_clrMenuBarBtnTextDisabled = RGB(37, 38, 39);
    CDARAMenuBar menuBar;
    CDARAToolBar toolbar;
    CDARAToolbarMenuButton title, tool;
    title.m_pWndParent = &menuBar;
    tool.m_pWndParent = &toolbar;
    const COLORREF barNormal = RGB(31, 32, 33), barHot = RGB(34, 35, 36), barDisabled = RGB(37, 38, 39);
    const COLORREF toolHot = look.m_clrToolBarBtnTextHighlighted, toolNormal = look.m_clrToolBarBtnText;
    // Disabled wins over the state: the disabled title is also hot and the disabled tool is also
    // pressed. An open title is coloured as a hot one even in state 0.
    const struct {
        const char* name;
        CDARAToolbarMenuButton* button;
        UINT style;
        BOOL dropped;
        int state;
        COLORREF text;
    } cases[] = {
        {"menu bar, idle", &title, 0, FALSE, 0, barNormal},
        {"menu bar, hot", &title, 0, FALSE, 2, barHot},
        {"menu bar, open", &title, 0, TRUE, 0, barHot},
        {"menu bar, disabled", &title, DARA_TBBS_DISABLED, FALSE, 2, barDisabled},
        {"toolbar, idle", &tool, 0, FALSE, 0, toolNormal},
        {"toolbar, pressed", &tool, 0, FALSE, 1, toolHot},
        {"toolbar, disabled", &tool, DARA_TBBS_DISABLED, FALSE, 1, RGB(141, 141, 142)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.button->m_nStyle = c.style;
        c.button->m_bDroppedDown = c.dropped;
        EXPECT_EQ(c.text, look.GetToolbarButtonTextColor(c.button, c.state));
    }
    // While the bars are customized a menu bar title keeps its plain colour.
    title.m_nStyle = DARA_TBBS_DISABLED;
    title.m_bDroppedDown = FALSE;
    // The flag is static and thus shared by the toolbars of the program. The result is kept in a
    // local variable so that the flag can be cleared again before the check.
    CDARAToolBar::s_bCustomizing = TRUE;
    const COLORREF customizing = look.GetToolbarButtonTextColor(&title, 2);
    CDARAToolBar::s_bCustomizing = FALSE;
    // The title is both disabled and hot here, yet it gets the idle colour, so customizing takes
    // precedence over both.
    EXPECT_EQ(barNormal, customizing);
}

// The status bar's skin is drawn larger than the bar, so that its edges fall on the frame's
// border. The canvas leaves room around the client area to make this visible.
TEST_F(Bars2007, StatusBarsRunIntoTheFrameBorder)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlStatusBarBack.IsValid());
    // The distance is read from the look itself, since the frame size is not a fixed number the
    // test could write down.
    const CSize border = CDARAVisualManager2007::GetNcFrameSize(TRUE);
    const CRect client(10, 0, 90, 20);
    const COLORREF edge = RGB(20, 20, 20);
    // The bar needs a real parent window, because the choice of the active or inactive picture
    // goes by the state of that window.
    uitest::ScopedWindow host(CRect(0, 0, 200, 100));
    CDARAStatusBar bar;
    ASSERT_TRUE(bar.Create(CWnd::FromHandle(host)));
    for (BOOL active : {TRUE, FALSE}) {
        SCOPED_TRACE(active ? "active frame" : "inactive frame");
        // The state is handed to the look for this window; the test does not activate anything on
        // the desktop.
        look.SetFrameActive(host, active);
        DibCanvas canvas(100, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &bar, client, client, FALSE); });
        const COLORREF fill = active ? RGB(200, 40, 40) : RGB(40, 200, 40);
        EXPECT_EQ(fill, canvas.Pixel(50, 10));
        // The skin's edges lie the frame border's width outside the bar.
        EXPECT_EQ(edge, canvas.Pixel(10 - border.cx, 10));
        EXPECT_EQ(kBack, canvas.Pixel(10 - border.cx - 1, 10));
        EXPECT_EQ(edge, canvas.Pixel(89 + border.cx, 10));
        EXPECT_EQ(edge, canvas.Pixel(50, 19 + border.cy));
        EXPECT_EQ(kBack, canvas.Pixel(50, 20 + border.cy));
    }
    // Tells the look that the window is going while its handle is still valid; the host is
    // destroyed before the look at the end of the test.
    look.OnFrameDestroyed(host);
}

// A ribbon status bar is painted as two pictures side by side, the main one and that of the
// extended area. Their border follows from the first extended element's place.
TEST_F(Bars2007, RibbonStatusBarsExtendedAreaAndBottomFrame)
{
    Look2007WithStyle look;
    const CSize border = CDARAVisualManager2007::GetNcFrameSize(TRUE);
    const CRect client(10, 0, 90, 20);
    CDARARibbonStatusBar bar;
    CDARARibbonButton* info = new CDARARibbonButton(1, L"info");
    bar.AddExtendedElement(info, L"info");
    // No layout runs in this test, so the element's rectangle is set by hand; its left side at x
    // 60 decides where the extended picture begins.
    info->m_rect = CRect(60, 2, 80, 18);
    const COLORREF edge = RGB(0, 0, 0);
    {
        DibCanvas canvas(100, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &bar, client, client, FALSE); });
        // The main picture up to the extended area, the extended one from
        // its side margin left of it to past the bar's right end.
        EXPECT_EQ(RGB(200, 40, 40), canvas.Pixel(40, 10));
        EXPECT_EQ(Four(0), canvas.Pixel(70, 10));
        // The extended picture starts 3 pixels left of the element: its edge is at x 57 and its
        // fill from x 58.
        EXPECT_EQ(edge, canvas.Pixel(60 - 3, 10));
        EXPECT_EQ(Four(0), canvas.Pixel(60 - 2, 10));
        EXPECT_EQ(edge, canvas.Pixel(89 + border.cx, 10));
        EXPECT_EQ(edge, canvas.Pixel(70, 19 + border.cy));
    }
    // Over the frame's bottom border the bar stops a pixel short instead.
    bar.m_bBottomFrame = TRUE;
    DibCanvas canvas(100, 40, kBack);
    // The bar is 20 high, so the pictures now end at y 18 and y 19 is left free, instead of
    // reaching the border's height below the bar.
    DrawOn(canvas, [&](CDC* dc) { look.OnFillBarBackground(dc, &bar, client, client, FALSE); });
    EXPECT_EQ(RGB(20, 20, 20), canvas.Pixel(40, 18));
    EXPECT_EQ(edge, canvas.Pixel(70, 18));
    EXPECT_EQ(kBack, canvas.Pixel(40, 19));
    EXPECT_EQ(kBack, canvas.Pixel(70, 19));

    // Without the status bar skin, as the 2003 look.
    look.m_ctrlStatusBarBack.CleanUp();
    ExpectSamePixels(
        100, 40, kBack, [&](CDC* dc) { look.OnFillBarBackground(dc, &bar, client, client, FALSE); },
        [&](CDC* dc) { look.Older::OnFillBarBackground(dc, &bar, client, client, FALSE); },
        {CPoint(40, 10), CPoint(70, 10), CPoint(10, 0), CPoint(89, 19), CPoint(50, 25)});
}

// Passing a ribbon element as the last argument selects the ribbon's own colours and skin, and
// passing null selects the classic ones. The two groups get different values here to show which
// was used.
TEST_F(Bars2007, RibbonComboDropButtonsTakeTheRibbonColours)
{
    Look2007WithStyle look;
    look.m_ctrlComboBoxBtn.CleanUp();
    look.m_ctrlRibbonComboBoxBtn.CleanUp();
    look.m_clrComboBtnStartDisabled = look.m_clrComboBtnFinishDisabled = RGB(1, 1, 1);
    // Without a classic border colour there would be no frame in the disabled state, so the frame
    // expected below can come from the ribbon colours alone.
    look.m_clrComboBtnBorderDisabled = (COLORREF)-1;
    look.m_clrRibbonComboBtnStartDisabled = look.m_clrRibbonComboBtnFinishDisabled = RGB(2, 2, 2);
    look.m_clrRibbonComboBtnBorderDisabled = RGB(3, 3, 3);
    look.m_clrRibbonComboBtnStart = look.m_clrRibbonComboBtnFinish = RGB(4, 4, 4);
    look.m_clrRibbonComboBtnBorder = RGB(5, 5, 5);
    CDARARibbonButton element(1, L"combo");
    const CRect rect(0, 1, 16, 21);
    {
        // Disabled on the ribbon: reaching past the button, framed.
        DibCanvas canvas(20, 23, kBack);
        // Unlike a disabled classic button, whose frame stays inside, this one has its frame a
        // pixel outside the rectangle, at x 16 and y 0.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawComboDropButton(dc, rect, TRUE, FALSE, FALSE, &element); });
        EXPECT_EQ(RGB(3, 3, 3), canvas.Pixel(16, 4));
        EXPECT_EQ(RGB(3, 3, 3), canvas.Pixel(8, 0));
        EXPECT_EQ(RGB(2, 2, 2), canvas.Pixel(15, 4));
    }
    {
        DibCanvas canvas(20, 23, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawComboDropButton(dc, rect, FALSE, FALSE, FALSE, &element); });
        EXPECT_EQ(RGB(5, 5, 5), canvas.Pixel(16, 4));
        EXPECT_EQ(RGB(4, 4, 4), canvas.Pixel(15, 4));
    }
    // The ribbon's own skin, not the classic one.
    ASSERT_TRUE(CDARATagParser::ParseControlRenderer(L"<SIZE>8, 20</SIZE><CORNERS>1, 1, 1, 1</CORNERS>",
                                                     look.m_ctrlRibbonComboBoxBtn, L"TEST_IDB_OFFICE2007_COMBOBOX_BTN"));
    DibCanvas canvas(20, 23, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawComboDropButton(dc, rect, FALSE, TRUE, FALSE, &element); });
    // Dropped down is the third frame, index 2. The classic skin is still removed at this point,
    // so the picture can come from the ribbon's skin alone.
    EXPECT_EQ(Tall(2), canvas.Pixel(15, 4));
    // A classic combo keeps to the classic colours.
    look.m_clrComboBtnStart = look.m_clrComboBtnFinish = RGB(6, 6, 6);
    // Drawn over the ribbon button without clearing; the classic fill has to cover the skin that
    // was there.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawComboDropButton(dc, rect, FALSE, FALSE, FALSE, nullptr); });
    EXPECT_EQ(RGB(6, 6, 6), canvas.Pixel(15, 4));
}

TEST_F(Bars2007, HighlightGradientRunsAlongTheButtonsBar)
{
    Look2007WithStyle look;
    const COLORREF dark = look.m_clrHighlightGradientDark, light = look.m_clrHighlightGradientLight;
    // With equal colours both ends would match whatever the direction.
    ASSERT_NE(dark, light);
    CDARAToolbarButton button;
    const struct {
        const char* name;
        CDARAToolbarButton* button;
        BOOL horizontal;
        CPoint darkEnd, lightEnd;
    } cases[] = {
        // The dark colour at the bottom, or at the left on a vertical bar.
        {"no button", nullptr, TRUE, CPoint(20, 29), CPoint(20, 0)},
        {"horizontal bar", &button, TRUE, CPoint(20, 29), CPoint(20, 0)},
        {"vertical bar", &button, FALSE, CPoint(0, 15), CPoint(39, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button carries the direction of its bar in this field. Without a button the area is
        // filled as on a horizontal bar.
        button.m_bHorz = c.horizontal;
        DibCanvas canvas(40, 30, kBack);
        // The plain highlight brush is passed along, but the probes expect the gradient's two
        // colours rather than that brush.
        DrawOn(canvas, [&](CDC* dc) { look.OnFillHighlightedArea(dc, CRect(0, 0, 40, 30), &look.m_brHighlight, c.button); });
        EXPECT_TRUE(NearGradientEnd(dark, canvas.Pixel(c.darkEnd.x, c.darkEnd.y)));
        EXPECT_TRUE(NearGradientEnd(light, canvas.Pixel(c.lightEnd.x, c.lightEnd.y)));
    }
}

TEST_F(Bars2007, RibbonSeparatorsArePictures)
{
    Look2007WithStyle look;
    // The positions probed below are worked out from a picture of 4 by 4 pixels.
    ASSERT_EQ(CSize(4, 4), look.m_imgRibbonPanelSeparator.GetImageSize());
    const COLORREF separator = RGB(10, 10, 80), paneBorder = RGB(250, 240, 10);
    {
        // A ribbon bar's separator: the panel separator picture centred,
        // on a rectangle widened to the picture's width from its right.
        CDARARibbonBar ribbon;
        DibCanvas canvas(20, 20, kBack);
        // The rectangle is 2 wide and the picture 4, so it is widened to the left and covers x 8
        // to 11. Down the height of 20 the picture is centred at (20 - 4) / 2 = 8 and covers y 8
        // to 11.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawSeparator(dc, &ribbon, CRect(10, 0, 12, 20), TRUE); });
        EXPECT_EQ(separator, canvas.Pixel(8, 9));
        EXPECT_EQ(separator, canvas.Pixel(11, 10));
        // The pixels just outside the picture at the left, the right and the top.
        EXPECT_EQ(kBack, canvas.Pixel(7, 10));
        EXPECT_EQ(kBack, canvas.Pixel(12, 10));
        EXPECT_EQ(kBack, canvas.Pixel(10, 7));
    }
    // A ribbon status bar's: the pane border at the right, stretched five
    // pixels beyond the top and bottom, two below with an extended area.
    CDARARibbonStatusBar bar;
    // The order matters: the bar is shared by both passes, and once the extended element has been
    // added it stays.
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended area" : "no extended area");
        if (extended) {
            auto* info = new CDARARibbonButton(1, L"info");
            bar.AddExtendedElement(info, L"info");
            info->m_rect = CRect(60, 2, 80, 18);
        }
        DibCanvas canvas(30, 40, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawSeparator(dc, &bar, CRect(10, 10, 20, 30), TRUE); });
        // The last row painted. The rectangle ends at 30: five more pixels make y 34 the last row,
        // two more make it y 31. The top is y 10 - 5 = 5 in both passes.
        const int bottom = extended ? 31 : 34;
        EXPECT_EQ(paneBorder, canvas.Pixel(18, 20));
        // The rectangle's last column is x 19, so the picture extends at least one pixel beyond
        // it.
        EXPECT_EQ(RGB(90, 0, 90), canvas.Pixel(20, 20));
        EXPECT_EQ(kBack, canvas.Pixel(14, 20));
        EXPECT_NE(kBack, canvas.Pixel(20, 5));
        EXPECT_EQ(kBack, canvas.Pixel(20, 4));
        EXPECT_NE(kBack, canvas.Pixel(20, bottom));
        EXPECT_EQ(kBack, canvas.Pixel(20, bottom + 1));
    }
}

}  // namespace
