// The base look's drawing operations, probed in memory DCs on text-free
// fixtures, and its constant answers.
#include "officeui/controls/DARAWnd.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/frames/DARAToolBox.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/planner/DARAGanttColors.h"
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/toolbars/DARAToolBar.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

// The background of each Canvas. It differs from the pinned colours, so a pixel that still has it
// was not drawn on.
const COLORREF kBack = RGB(10, 200, 10);

// Pins the colours the base look reads to distinct values for the test's
// duration, so that every probe can tell which colour was used.
struct PinnedColors {
    // Refers to the library's shared data and not to a copy: what is pinned here is what the look
    // reads. Tests also go through it to name the colours they expect.
    CDARAGlobals& g = DARAGlobals();
    PinnedColors()
    {
        // A fresh base look first: making it reloads the system colours.
        CDARAVisualManager::ChangeVisualManager(nullptr);
        // The new look is made here and not on first use in the test, where its reloading of the
        // colours would overwrite the values pinned below.
        CDARAVisualManager::GetInstance();
        g.m_clrBarFace = RGB(200, 200, 201);
        g.m_clrBarShadow = RGB(100, 100, 101);
        g.m_clrBarHighlight = RGB(250, 250, 251);
        g.m_clrBarDarkShadow = RGB(20, 20, 21);
        g.m_clrBarLight = RGB(230, 230, 231);
        g.m_clrFace = RGB(190, 190, 192);
        g.m_clrShadow = RGB(110, 110, 112);
        g.m_clrHighlight = RGB(240, 240, 242);
        // The brushes are kept apart from the colours, so changing a colour alone would leave
        // fills in the old one. The old brush is deleted before a new one is put into the same
        // object.
        g.m_brBarFace.DeleteObject();
        g.m_brBarFace.CreateSolidBrush(g.m_clrBarFace);
        g.m_brFace.DeleteObject();
        g.m_brFace.CreateSolidBrush(g.m_clrFace);
    }
    // Puts the system's colours back for the tests that follow.
    ~PinnedColors() { g.UpdateSysColors(); }
};

// A bitmap filled with kBack, together with a CDC on its device context. The destructor's body
// runs before the members are destroyed, so dc has let go of the handle by the time its own
// destructor would delete it.
struct Canvas {
    DibCanvas canvas;
    CDC dc;
    Canvas(int w, int h) : canvas(w, h, kBack) { dc.Attach(canvas.Dc()); }
    ~Canvas() { dc.Detach(); }
    COLORREF At(int x, int y) const { return canvas.Pixel(x, y); }
};

// To be called after PinnedColors is built, because that replaces the look and an earlier pointer
// would refer to the old one.
CDARAVisualManager* Base() { return CDARAVisualManager::GetInstance(); }

}  // namespace

TEST(VisualManagerOps, DialogRuleChoosesColours)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    CDARAControlBar bar;
    // A bar used as a dialog control takes the dialog's face colour until it asks for the look's
    // style.
    bar.m_bIsDlgControl = TRUE;
    Canvas c(20, 20);
    // The second rectangle limits the fill. An empty one, as in the calls below, fills the whole
    // bar.
    vm->OnFillBarBackground(&c.dc, &bar, CRect(0, 0, 20, 20), CRect(0, 0, 10, 10), FALSE);
    EXPECT_EQ(pin.g.m_clrFace, c.At(5, 5));
    EXPECT_EQ(kBack, c.At(15, 15));  // only the clip rectangle
    bar.m_bVisualManagerStyle = TRUE;
    vm->OnFillBarBackground(&c.dc, &bar, CRect(0, 0, 20, 20), CRect(), FALSE);
    EXPECT_EQ(pin.g.m_clrBarFace, c.At(15, 15));
    // Glass beats both earlier choices. The fill is black because GDI writes it with zero alpha,
    // which the desktop composition shows as glass.
    bar.m_bOnGlass = TRUE;
    vm->OnFillBarBackground(&c.dc, &bar, CRect(0, 0, 20, 20), CRect(), FALSE);
    EXPECT_EQ(RGB(0, 0, 0), c.At(15, 15));
}

TEST(VisualManagerOps, GripperLines)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    CDARAControlBar bar;
    Canvas c(20, 20);
    vm->OnDrawBarGripper(&c.dc, CRect(0, 0, 20, 20), TRUE, &bar);
    // Two 3-pixel lines 4 pixels apart, light on the left, dark on the right.
    EXPECT_EQ(pin.g.m_clrBarHighlight, c.At(8, 10));
    EXPECT_EQ(pin.g.m_clrBarShadow, c.At(10, 10));
    EXPECT_EQ(pin.g.m_clrBarHighlight, c.At(12, 10));
    EXPECT_EQ(pin.g.m_clrBarShadow, c.At(14, 10));
    EXPECT_EQ(kBack, c.At(9, 10));
    Canvas plain(20, 20);
    // The plain look has a single line, from column 9 to 11, so column 13 keeps the background.
    // The flag is reset at once because the look object is shared.
    vm->m_bPlainLook = TRUE;
    vm->OnDrawBarGripper(&plain.dc, CRect(0, 0, 20, 20), TRUE, &bar);
    vm->m_bPlainLook = FALSE;
    EXPECT_EQ(pin.g.m_clrBarHighlight, plain.At(9, 10));
    EXPECT_EQ(pin.g.m_clrBarShadow, plain.At(11, 10));
    EXPECT_EQ(kBack, plain.At(13, 10));
}

TEST(VisualManagerOps, StatusBarProgress)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    Canvas c(200, 10);
    // Position 50 in a range of 0: nothing is drawn, and no division by the range takes place.
    vm->OnDrawStatusBarProgress(&c.dc, nullptr, CRect(0, 0, 200, 10), 0, 50, RGB(255, 0, 0), (COLORREF)-1,
                                (COLORREF)-1, FALSE);
    EXPECT_EQ(200 * 10, c.canvas.CountColor(CRect(0, 0, 200, 10), kBack));
    vm->OnDrawStatusBarProgress(&c.dc, nullptr, CRect(0, 0, 200, 10), 200, 50, RGB(255, 0, 0), (COLORREF)-1,
                                (COLORREF)-1, FALSE);
    // 200 x 50 / 200 is 50 columns, each 10 pixels high.
    EXPECT_EQ(50 * 10, c.canvas.CountColor(CRect(0, 0, 200, 10), RGB(255, 0, 0)));
    // Positions past the range are clamped.
    vm->OnDrawStatusBarProgress(&c.dc, nullptr, CRect(0, 0, 200, 10), 200, 5000, RGB(0, 0, 255), (COLORREF)-1,
                                (COLORREF)-1, FALSE);
    EXPECT_EQ(200 * 10, c.canvas.CountColor(CRect(0, 0, 200, 10), RGB(0, 0, 255)));
    // The done part ends at width x position / range, cut off: 3 x 1 / 2 is one column.
    Canvas narrow(3, 10);
    vm->OnDrawStatusBarProgress(&narrow.dc, nullptr, CRect(0, 0, 3, 10), 2, 1, RGB(0, 255, 0), (COLORREF)-1,
                                (COLORREF)-1, FALSE);
    EXPECT_EQ(1 * 10, narrow.canvas.CountColor(CRect(0, 0, 3, 10), RGB(0, 255, 0)));
}

TEST(VisualManagerOps, MenuSystemButtonAndCheckedButtons)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    Canvas c(40, 40);
    // The base look draws nothing for the maximize command. For the close command the test just
    // asks that some of the 400 pixels change, without fixing the shape of the glyph.
    vm->OnDrawMenuSystemButton(&c.dc, CRect(0, 0, 20, 20), SC_MAXIMIZE, 0, FALSE);
    EXPECT_EQ(40 * 40, c.canvas.CountColor(CRect(0, 0, 40, 40), kBack));
    vm->OnDrawMenuSystemButton(&c.dc, CRect(0, 0, 20, 20), SC_CLOSE, 0, FALSE);
    EXPECT_LT(c.canvas.CountColor(CRect(0, 0, 20, 20), kBack), 400);

    CDARAToolbarButton button;
    button.m_nStyle = DARA_TBBS_CHECKED;
    Canvas checked(20, 20);
    vm->OnFillCheckedButton(&checked.dc, &button, CRect(0, 0, 20, 20), 2);
    EXPECT_EQ(400, checked.canvas.CountColor(CRect(0, 0, 20, 20), kBack));  // highlighted: no dither
    vm->OnFillCheckedButton(&checked.dc, &button, CRect(0, 0, 20, 20), 0);
    // The dither covers the button completely, so no background pixel remains.
    EXPECT_EQ(0, checked.canvas.CountColor(CRect(0, 0, 20, 20), kBack));
    button.m_nStyle = 0;
    Canvas plain(20, 20);
    // The same highlight state as in the call before, so the missing dither is due to the style
    // alone.
    vm->OnFillCheckedButton(&plain.dc, &button, CRect(0, 0, 20, 20), 0);
    EXPECT_EQ(400, plain.canvas.CountColor(CRect(0, 0, 20, 20), kBack));
}

TEST(VisualManagerOps, CaptionButtonGlyphState)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    // Asserted before drawing, so that glyphs which failed to load are not mistaken for a wrong
    // colour.
    ASSERT_TRUE(CDARAMenuGlyphs::EnsureLoaded());
    CDARACaptionButton button;
    button.m_rect = CRect(0, 0, 15, 15);
    button.m_nGlyph = 12;  // a solid 3 x 3 dot in the middle
    // The glyph's colour follows from the button's foreground: pure white gives a white glyph,
    // while RGB(190, 255, 255) below gives a black one. A lower value in one channel is enough to
    // switch.
    button.m_clrForeground = RGB(255, 255, 255);
    Canvas white(15, 15);
    vm->OnDrawCaptionButton(&white.dc, &button, FALSE, TRUE, FALSE, FALSE, -1);
    EXPECT_EQ(RGB(255, 255, 255), white.At(7, 7));
    button.m_clrForeground = RGB(190, 255, 255);
    Canvas normal(15, 15);
    vm->OnDrawCaptionButton(&normal.dc, &button, FALSE, TRUE, FALSE, FALSE, -1);
    EXPECT_EQ(RGB(0, 0, 0), normal.At(7, 7));
}

TEST(VisualManagerOps, MiniFrameSpinAndAutoHideBorders)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    CDARAMiniFrameWnd frame;
    // The docking state chooses the border: dark red for 1, dark blue for 2, and for 0 the usual
    // raised edge in the bar colours.
    frame.m_nDockingState = 1;
    Canvas c(30, 30);
    // The last argument is not an area: its four members are the border widths on the four sides.
    vm->OnDrawMiniFrameBorder(&c.dc, &frame, CRect(0, 0, 30, 30), CRect(4, 4, 4, 4));
    EXPECT_EQ(RGB(127, 0, 0), c.At(0, 10));
    EXPECT_EQ(RGB(127, 0, 0), c.At(10, 0));
    frame.m_nDockingState = 2;
    vm->OnDrawMiniFrameBorder(&c.dc, &frame, CRect(0, 0, 30, 30), CRect(4, 4, 4, 4));
    EXPECT_EQ(RGB(0, 0, 127), c.At(0, 10));
    frame.m_nDockingState = 0;
    vm->OnDrawMiniFrameBorder(&c.dc, &frame, CRect(0, 0, 30, 30), CRect(4, 4, 4, 4));
    EXPECT_EQ(pin.g.m_clrBarFace, c.At(0, 10));
    EXPECT_EQ(pin.g.m_clrBarDarkShadow, c.At(29, 10));

    Canvas spin(20, 40);
    // The 40 pixels are split at row 20. The probes at rows 1 and 21 lie one pixel inside the
    // upper and the lower button.
    vm->OnDrawSpinButtons(&spin.dc, CRect(0, 0, 20, 40), 2, FALSE, nullptr);
    // Second half sunken (shadow on its top-left), first half raised.
    EXPECT_EQ(pin.g.m_clrBarHighlight, spin.At(5, 1));
    EXPECT_EQ(pin.g.m_clrBarShadow, spin.At(5, 21));

    Canvas hide(20, 20);
    vm->OnDrawAutoHideButtonBorder(&hide.dc, CRect(0, 0, 20, 20), 0, 2, 0, -1, nullptr);
    // A line of shadow colour two pixels thick along the top, rows 0 and 1, and nothing else.
    EXPECT_EQ(20 * 2, hide.canvas.CountColor(CRect(0, 0, 20, 20), pin.g.m_clrBarShadow));
    EXPECT_EQ(pin.g.m_clrBarShadow, hide.At(10, 1));
    EXPECT_EQ(kBack, hide.At(10, 2));
}

// The rectangle is passed by reference and comes back as the room left for the button's content.
// The border takes 2 pixels on each side; a pushed button moves its left and top by 2 more, to 4,
// and keeps right and bottom at 18.
TEST(VisualManagerOps, TabsButtonBorderMovesTheRect)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    Canvas c(20, 20);
    CRect pushed(0, 0, 20, 20);
    vm->OnDrawTabsButtonBorder(&c.dc, pushed, nullptr, 1, nullptr);
    EXPECT_EQ(CRect(4, 4, 18, 18), pushed);
    CRect plain(0, 0, 20, 20);
    vm->OnDrawTabsButtonBorder(&c.dc, plain, nullptr, 0, nullptr);
    EXPECT_EQ(CRect(2, 2, 18, 18), plain);
}

namespace {
// Supplies the answers that the look asks a tab window for, so that no real window or tabs are
// needed.
class ColouredFlatTabs : public CDARATabWnd {
public:
    COLORREF GetTabBkColor(int) const override { return RGB(255, 0, 0); }
    BOOL IsFlatTab() const override { return TRUE; }
};
}  // namespace

TEST(VisualManagerOps, FlatTabWithOwnColour)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    ColouredFlatTabs tabs;
    Canvas c(60, 20);
    CBrush blue(RGB(0, 0, 255));
    // Plays the part of the brush a tab window selects before it asks the look to draw. An
    // inactive tab with its own colour is filled with that colour instead.
    CBrush* old = c.dc.SelectObject(&blue);
    vm->OnDrawTab(&c.dc, CRect(0, 0, 60, 20), 0, FALSE, &tabs);
    EXPECT_EQ(RGB(255, 0, 0), c.At(30, 10));
    vm->OnDrawTab(&c.dc, CRect(0, 0, 60, 20), 0, TRUE, &tabs);
    EXPECT_EQ(RGB(0, 0, 255), c.At(30, 10));  // the active one keeps the DC's brush
    // The brush is destroyed before the canvas, and GDI does not delete a brush that is still
    // selected.
    c.dc.SelectObject(old);
}

namespace {
// A tab whose label has a text colour of its own.
class RedLabelTabs : public CDARATabWnd {
public:
    BOOL IsFlatTab() const override { return TRUE; }
    BOOL GetTabLabel(int, CString& label) const override
    {
        // Wide letters give many pixels in the full text colour. The test counts exact matches,
        // and smoothed edges would not be among them.
        label = L"MMMMMM";
        return TRUE;
    }
    COLORREF GetTabTextColour(int) const override { return RGB(255, 0, 0); }
};
}  // namespace

TEST(VisualManagerOps, AnInactiveTabsLabelTakesTheTabsOwnTextColour)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    RedLabelTabs tabs;
    for (const BOOL active : {FALSE, TRUE}) {
        SCOPED_TRACE(active);
        Canvas c(120, 24);
        // Stands for the text colour that the tab window has selected.
        c.dc.SetTextColor(RGB(0, 0, 0));
        c.dc.SetBkMode(TRANSPARENT);
        CFont* old = c.dc.SelectObject(&DARAGlobals().m_fontBold);
        vm->OnDrawTab(&c.dc, CRect(0, 0, 120, 24), 0, active, &tabs);
        c.dc.SelectObject(old);
        const RECT all = {0, 0, 120, 24};
        // Counts both colours together, so that the check for red below cannot pass for the active
        // tab merely because no text was drawn.
        ASSERT_GT(c.canvas.CountColor(all, RGB(0, 0, 0)) + c.canvas.CountColor(all, RGB(255, 0, 0)), 10)
            << "the label is drawn";
        // The active tab keeps the colour its window selected.
        EXPECT_EQ(!active, c.canvas.CountColor(all, RGB(255, 0, 0)) > 10);
        EXPECT_EQ(RGB(0, 0, 0), c.dc.GetTextColor()) << "the DC's colour is restored";
    }
}

TEST(VisualManagerOps, ControlsInTheLooksStyleOrOnGlassTakeTheBarColours)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    // The last column is the expected choice: TRUE for the bar colours. Either flag alone is
    // enough.
    const struct {
        BOOL vmStyle, glass, bar;
    } cases[] = {{FALSE, FALSE, FALSE}, {TRUE, FALSE, TRUE}, {FALSE, TRUE, TRUE}, {TRUE, TRUE, TRUE}};
    for (const auto& c : cases) {
        CDARAWnd control;
        control.m_bVisualManagerStyle = c.vmStyle;
        control.m_bOnGlass = c.glass;
        SCOPED_TRACE(testing::Message() << c.vmStyle << c.glass);
        // The message names the flags of the case. Of the four colours compared here,
        // m_clrDarkShadow is not pinned and keeps its loaded value.
        EXPECT_EQ(c.bar ? pin.g.m_clrBarFace : pin.g.m_clrFace, vm->GetControlFaceColor(&control));
        EXPECT_EQ(c.bar ? pin.g.m_clrBarDarkShadow : pin.g.m_clrDarkShadow, vm->GetControlDarkShadowColor(&control));
    }
}

TEST(VisualManagerOps, TheActiveTabAreaTakesTheTabsOwnColour)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    ColouredFlatTabs coloured;
    Canvas c(40, 20);
    // The result tells the caller whether the area was filled. On FALSE no pixel has been touched,
    // and the caller has to paint the area itself.
    EXPECT_TRUE(vm->OnFillActiveTabArea(&c.dc, CRect(5, 5, 30, 15), &coloured));
    EXPECT_EQ(RGB(255, 0, 0), c.At(10, 10));
    EXPECT_EQ(kBack, c.At(35, 10)) << "only the rectangle";
    CDARATabWnd plain;
    Canvas d(40, 20);
    EXPECT_FALSE(vm->OnFillActiveTabArea(&d.dc, CRect(5, 5, 30, 15), &plain)) << "a tab without a colour of its own";
    EXPECT_EQ(kBack, d.At(10, 10));
}

TEST(VisualManagerOps, GridAndGanttColours)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    CDARAGridCtrl grid;
    grid.m_bBarColors = TRUE;
    // The colour depth is changed several times below and decides between shades and plain
    // colours, so the real value is saved here and put back after each group of checks.
    const int bits = pin.g.m_nBitsPerPixel;
    pin.g.m_nBitsPerPixel = 32;
    EXPECT_EQ(CDARADCPainter::ScaleColor(pin.g.m_clrBarFace, 94), vm->GetGridGroupColor(&grid));
    EXPECT_EQ(CDARADCPainter::ScaleColorChannels(pin.g.m_clrWindow, 0.97, 0.97, 0.97),
              vm->GetGridAlternateRowColor(&grid));
    // With a palette the look does without computed shades: groups get the shadow colour and
    // alternate rows the plain window colour.
    pin.g.m_nBitsPerPixel = 8;
    EXPECT_EQ(pin.g.m_clrBarShadow, vm->GetGridGroupColor(&grid));
    EXPECT_EQ(pin.g.m_clrWindow, vm->GetGridAlternateRowColor(&grid));
    pin.g.m_nBitsPerPixel = bits;

    // The grid's background: a 94 % shade of the face it stands on (the bar
    // face outside a dialog), the shadow itself with a palette.
    struct BackgroundCase {
        BOOL notInDialog;
        int bits;
        COLORREF expected;
    };
    const BackgroundCase backgrounds[] = {
        {TRUE, 32, CDARADCPainter::ScaleColor(pin.g.m_clrBarFace, 94)},
        {FALSE, 32, CDARADCPainter::ScaleColor(pin.g.m_clrFace, 94)},
        {TRUE, 8, pin.g.m_clrBarShadow},
        {FALSE, 8, pin.g.m_clrShadow},
    };
    for (const BackgroundCase& c : backgrounds) {
        // Chooses between two sets of colours: bar face and bar shadow when TRUE, the dialog's
        // face and shadow when FALSE.
        grid.m_notInDialog = c.notInDialog;
        pin.g.m_nBitsPerPixel = c.bits;
        EXPECT_EQ(c.expected, vm->GetGridBackgroundColor(&grid)) << c.notInDialog << " " << c.bits;
    }
    pin.g.m_nBitsPerPixel = bits;

    CDARAGanttColors colors;
    // Set beforehand to show that GetGanttColors leaves this entry alone while it fills others.
    colors.clr[4] = RGB(1, 2, 3);
    vm->GetGanttColors(nullptr, &colors, 0xFF000000);
    EXPECT_EQ(pin.g.m_clrWindow, colors.clr[0]);
    EXPECT_EQ(pin.g.m_clrWindow, colors.clr[1]);
    EXPECT_EQ(RGB(0, 0, 255), colors.clr[3]);
    EXPECT_EQ(RGB(1, 2, 3), colors.clr[4]);  // the fifth keeps the caller's value
    EXPECT_EQ(RGB(0, 255, 0), colors.clr[5]);

    Canvas c(20, 20);
    grid.m_bFocused = TRUE;
    // The function fills the row and returns the colour for its text. In the second call -1 means
    // that the look names no text colour, and the window colour paints over the selection.
    EXPECT_EQ(pin.g.m_clrSelectionText, vm->OnFillGridSelectedRow(&grid, &c.dc, CRect(0, 0, 20, 20), TRUE, FALSE, FALSE));
    EXPECT_EQ(pin.g.m_clrSelection, c.At(5, 5));
    EXPECT_EQ((COLORREF)-1, vm->OnFillGridSelectedRow(&grid, &c.dc, CRect(0, 0, 20, 20), FALSE, TRUE, FALSE));
    EXPECT_EQ(pin.g.m_clrWindow, c.At(5, 5));
}

TEST(VisualManagerOps, PlannerAnswers)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    CDARAPlannerViewDay day;
    const int bits = pin.g.m_nBitsPerPixel;
    pin.g.m_nBitsPerPixel = 8;
    // These are passed by reference and changed by the look. 0xFF000000 is the common controls'
    // CLR_DEFAULT, so for fill and text the choice is left to the look.
    COLORREF fill = 0xFF000000, gradient = 0, border = 0, border2 = 0, text = 0xFF000000;
    EXPECT_EQ(0u, vm->GetPlannerAppointmentColors(&day, FALSE, FALSE, 1, fill, gradient, border, border2, text));
    // With a palette there is no gradient: both ends have the same colour.
    EXPECT_EQ(fill, gradient);
    pin.g.m_nBitsPerPixel = bits;

    // Drops any pattern brush kept from before, so that the next call has to build one.
    vm->m_brPlannerPattern.DeleteObject();
    Canvas c(16, 16);
    CDARAPlannerViewMonth month;
    month.m_clrStatusBar = RGB(255, 0, 0);
    month.m_nStatusBarStyle = 1;
    vm->OnFillPlannerStatusBar(&c.dc, &month, CRect(0, 0, 16, 16), TRUE);
    HGDIOBJ first = vm->m_brPlannerPattern.GetSafeHandle();
    ASSERT_NE(nullptr, first);
    // A half-tone of the colour and white.
    EXPECT_EQ(128, c.canvas.CountColor(CRect(0, 0, 16, 16), RGB(255, 0, 0)));
    EXPECT_EQ(128, c.canvas.CountColor(CRect(0, 0, 16, 16), RGB(255, 255, 255)));
    vm->OnFillPlannerStatusBar(&c.dc, &month, CRect(0, 0, 16, 16), FALSE);
    // The brush was kept and not built again. As one handle gives red first and grey now, it holds
    // just the pattern, and the colours come from the device context.
    EXPECT_EQ(first, vm->m_brPlannerPattern.GetSafeHandle());
    EXPECT_EQ(128, c.canvas.CountColor(CRect(0, 0, 16, 16), RGB(128, 128, 128)));
}

TEST(VisualManagerOps, RibbonAndConstantAnswers)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    // 0 and 8 lie outside the list of category colours, and -1 stands for no colour.
    EXPECT_EQ((COLORREF)-1, vm->GetRibbonCategoryColor(0));
    EXPECT_EQ((COLORREF)-1, vm->GetRibbonCategoryColor(8));
    const int bits = pin.g.m_nBitsPerPixel;
    pin.g.m_nBitsPerPixel = 32;
    // The same index gives a pale tone in true colour and the pure colour with a palette.
    EXPECT_EQ(RGB(255, 160, 160), vm->GetRibbonCategoryColor(1));
    pin.g.m_nBitsPerPixel = 8;
    EXPECT_EQ(RGB(255, 0, 0), vm->GetRibbonCategoryColor(1));
    pin.g.m_nBitsPerPixel = bits;

    // May start uninitialized: the call is asserted to succeed, and then all 13 entries are
    // compared.
    DWORD params[13];
    ASSERT_TRUE(vm->GetToolTipParams(params, (UINT)-1));
    const DWORD expected[13] = {0, 1, 1, 200, 0, 1, (DWORD)-1, (DWORD)-1, (DWORD)-1, (DWORD)-1, (DWORD)-1, 0, 0};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(expected[i], params[i]) << i;
    EXPECT_EQ(2, vm->GetDropDownArrowState());
    CRect margins;
    vm->GetMenuItemMargins(&margins);
    // The rectangle is used as four margins: left 2, top 1, right 0, bottom 2.
    EXPECT_EQ(CRect(2, 1, 0, 2), margins);
    EXPECT_EQ(vm->m_nMenuImageMargin, vm->GetMenuImageMargin());
    EXPECT_EQ(CDARAMenuGlyphs::GetGlyphSize().cy + 6, vm->GetMenuArrowAreaHeight(0, 0));
    EXPECT_FALSE(vm->IsMenuFullHighlight());
    EXPECT_TRUE(vm->IsTabbedBarAutoColor());
    EXPECT_EQ(-1, vm->GetTabbedBarTabStyle(TRUE));
    EXPECT_EQ(1, vm->GetOutlookBarPaneMode());

    // A caption button of another command: only the fill and the border.
    CDARARibbonCaptionButton button;
    button.m_rect = CRect(0, 0, 15, 15);
    button.SetID(0xF170);
    Canvas c(15, 15);
    vm->OnDrawRibbonCaptionButton(&c.dc, &button);
    // 225 is the whole 15 x 15 button, so for this idle button even those two leave no pixel
    // changed.
    EXPECT_EQ(225, c.canvas.CountColor(CRect(0, 0, 15, 15), kBack));
}

namespace {
// A global, because the replaced function takes no context argument.
BOOL g_composition = TRUE;
HRESULT WINAPI FakeComposition(BOOL* enabled)
{
    *enabled = g_composition;
    return S_OK;
}
}  // namespace

TEST(VisualManagerOps, FrameRegionOnlyWithoutComposition)
{
    CDARAVisualManager::ChangeVisualManager(nullptr);
    CDARAVisualManager* vm = Base();
    CDARAGlobals& g = DARAGlobals();
    // The system's answer would depend on the desktop the test runs on. The real function is put
    // back at the end, since the global data outlive this test.
    auto saved = g.m_pfnDwmIsCompositionEnabled;
    g.m_pfnDwmIsCompositionEnabled = FakeComposition;
    CDARAFrameWnd frame;
    // With composition switched on, the look sets no window region and says so by returning FALSE.
    EXPECT_FALSE(vm->SetFrameWindowRegion(&frame, 100, 100));
    g_composition = FALSE;
    // Without a ribbon that replaces the caption nothing is set either.
    EXPECT_FALSE(vm->SetFrameWindowRegion(&frame, 100, 100));
    g.m_pfnDwmIsCompositionEnabled = saved;
}

TEST(VisualManagerOps, GroupBoxWithoutText)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    auto draw = vm->m_pfnDrawThemeBackground;
    // The look takes the classic path when it has no theme function. The pointer is put back
    // straight after the drawing, since the look is shared.
    vm->m_pfnDrawThemeBackground = nullptr;  // the classic frame
    Canvas c(60, 40);
    vm->OnDrawGroupBox(&c.dc, nullptr, CRect(0, 0, 60, 40), CString());
    vm->m_pfnDrawThemeBackground = draw;
    // The upper line of the frame runs at half the height of a text line even when there is no
    // caption. The height is measured in the same device context, so it follows from the font used
    // for drawing.
    const CSize a = c.dc.GetTextExtent(CString(L"A"));
    EXPECT_EQ(pin.g.m_clrBarDarkShadow, c.At(30, a.cy / 2));
    EXPECT_EQ(pin.g.m_clrBarDarkShadow, c.At(0, 20));
    EXPECT_EQ(kBack, c.At(30, a.cy / 2 - 1));
}

namespace {
// Gives the tabs a fixed area of 100 x 20 without a window.
class AreaTabs : public CDARATabWnd {
public:
    void GetTabsRect(CRect& rect) const override { rect.SetRect(0, 0, 100, 20); }
};
// Lets the test set the side on which the slider lies, without a docked bar.
class AlignedSlider : public CDARASlider {
public:
    DWORD GetCurrentAlignment() const override { return m_align; }
    DWORD m_align = CBRS_ALIGN_LEFT;
};
}  // namespace

TEST(VisualManagerOps, TabsOutsideTheAreaAreNotDrawn)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    AreaTabs tabs;
    Canvas c(200, 20);
    // Its left edge plus 10 pixels lies beyond the area's right edge.
    vm->OnDrawTab(&c.dc, CRect(95, 0, 140, 20), 1, FALSE, &tabs);
    // 95 + 10 is 105, past the edge at 100. The tab is left out completely, not cut off: its first
    // five columns would have fitted.
    EXPECT_EQ(200 * 20, c.canvas.CountColor(CRect(0, 0, 200, 20), kBack));
    // Inside the area: the 3-D edges are drawn (dark shadow on the right).
    vm->OnDrawTab(&c.dc, CRect(10, 2, 60, 20), 1, FALSE, &tabs);
    EXPECT_EQ(pin.g.m_clrBarHighlight, c.At(10, 10));
    // The right side is a double line, dark shadow outside at column 59 and shadow inside at 58,
    // because right edges are exclusive.
    EXPECT_EQ(pin.g.m_clrBarDarkShadow, c.At(59, 10));
    EXPECT_EQ(pin.g.m_clrBarShadow, c.At(58, 10));
}

TEST(VisualManagerOps, DockingSliderSeparatorFollowsTheAlignment)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    AlignedSlider slider;
    // The line lies on the edge facing away from the aligned side: a slider on the left has it in
    // its last column, 9, one on the right in column 0. It is dark on a right or bottom edge and
    // light on a left or top edge.
    struct {
        DWORD align;
        POINT probe;
        COLORREF colour;
    } cases[] = {{CBRS_ALIGN_LEFT, {9, 5}, pin.g.m_clrBarDarkShadow},
                 {CBRS_ALIGN_RIGHT, {0, 5}, pin.g.m_clrBarHighlight},
                 {CBRS_ALIGN_TOP, {5, 9}, pin.g.m_clrBarDarkShadow},
                 {CBRS_ALIGN_BOTTOM, {5, 0}, pin.g.m_clrBarHighlight}};
    for (const auto& k : cases) {
        Canvas c(10, 10);
        slider.m_align = k.align;
        vm->OnDrawDockingSlider(&c.dc, &slider, CRect(0, 0, 10, 10), TRUE);
        EXPECT_EQ(k.colour, c.At(k.probe.x, k.probe.y)) << k.align;
        // The rest of the slider is filled with the bar face.
        EXPECT_EQ(pin.g.m_clrBarFace, c.At(5, 5));
    }
}

TEST(VisualManagerOps, BarBorderAndHighlightedItem)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    CDARAControlBar bar;
    bar.m_dwStyle = CBRS_BORDER_ANY;
    Canvas c(20, 20);
    CRect rect(0, 0, 20, 20);
    // The rectangle is passed by reference and shrinks by one pixel on each side that has a
    // border. With no border style, as below, it comes back unchanged.
    vm->OnDrawBarBorder(&c.dc, &bar, rect);
    EXPECT_EQ(CRect(1, 1, 19, 19), rect);
    EXPECT_EQ(pin.g.m_clrBarHighlight, c.At(0, 10));
    EXPECT_EQ(pin.g.m_clrBarShadow, c.At(19, 10));
    bar.m_dwStyle = 0;
    CRect untouched(0, 0, 20, 20);
    vm->OnDrawBarBorder(&c.dc, &bar, untouched);
    EXPECT_EQ(CRect(0, 0, 20, 20), untouched);

    Canvas item(20, 20);
    // The function fills the item and returns the text colour that goes with the fill. The last
    // argument chooses between the bar colours and the selection colours.
    EXPECT_EQ(pin.g.m_clrBarText, vm->OnFillHighlightedItem(&item.dc, CRect(0, 0, 20, 20), FALSE));
    EXPECT_EQ(pin.g.m_clrBarFace, item.At(10, 10));
    EXPECT_EQ(pin.g.m_clrSelectionText, vm->OnFillHighlightedItem(&item.dc, CRect(0, 0, 20, 20), TRUE));
    EXPECT_EQ(pin.g.m_clrSelection, item.At(10, 10));
    EXPECT_NE(pin.g.m_clrSelection, item.At(1, 10));  // the inverted inner frame
}

TEST(VisualManagerOps, RibbonCategoryShadowRunsAlongTheRightAndBottomOfItsRect)
{
    PinnedColors pin;
    const CRect rect(10, 10, 50, 40);
    Canvas c(70, 60);
    // The shadow falls outside the rectangle passed in, so a caller has to leave two pixels free
    // on the right and below.
    Base()->OnDrawRibbonCategory(&c.dc, nullptr, rect);
    EXPECT_EQ(pin.g.m_clrBarFace, c.At(30, 25));
    // The two columns right of the rect and the two rows below it.
    for (const CPoint p : {CPoint(rect.right, 25), CPoint(rect.right + 1, 25), CPoint(30, rect.bottom),
                           CPoint(30, rect.bottom + 1)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // The shade itself is not pinned down; the test just asks that the pixel was painted.
        EXPECT_NE(kBack, c.At(p.x, p.y));
    }
    EXPECT_EQ(kBack, c.At(rect.right + 2, 25));
}

TEST(VisualManagerOps, AToolBoxGroupCaptionDrawsTheGroupsIcon)
{
    PinnedColors pin;
    const COLORREF red = RGB(255, 0, 0);
    DibCanvas pixels(16, 16, red);
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    // Made compatible with the canvas's device context on purpose: a new memory DC holds a
    // monochrome bitmap, and a bitmap compatible with that would be monochrome too.
    info.hbmColor = ::CreateCompatibleBitmap(pixels.Dc(), 16, 16);
    HDC memory = ::CreateCompatibleDC(pixels.Dc());
    // Kept so that the colour bitmap can be taken out of the memory DC again before the icon is
    // made from it.
    HGDIOBJ old = ::SelectObject(memory, info.hbmColor);
    CDC::FromHandle(memory)->FillSolidRect(0, 0, 16, 16, red);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    CDARAToolBoxEx toolBox;
    CDARATaskGroupItem group;
    // A blank name leaves no text pixels that could disturb the colour counts.
    group.m_strName = L" ";
    group.m_rect = CRect(0, 0, 110, 26);
    // The caption takes its look from the pane that owns the group; a tool box here gives the dark
    // band.
    group.m_pPane = &toolBox;
    // CreateIconIndirect copies both bitmaps, so they are deleted right after it, while the icon
    // has to live until the caption is drawn.
    group.m_hIcon = ::CreateIconIndirect(&info);
    group.m_sizeIcon = CSize(16, 16);
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    ASSERT_NE(nullptr, group.m_hIcon);
    Canvas c(110, 30);
    Base()->OnDrawTasksGroupCaption(&c.dc, &group, FALSE, FALSE, FALSE);
    ::DestroyIcon(group.m_hIcon);
    // The icon on the tool box's dark band, 2 pixels in from the caption's left.
    EXPECT_EQ(256, c.canvas.CountColor(CRect(2, 0, 18, 26), red));
    EXPECT_EQ(pin.g.m_clrBarShadow, c.At(60, 5));
}

TEST(VisualManagerOps, AFlatComboBorderStandsOnePixelInOnGlassToo)
{
    PinnedColors pin;
    CDARAVisualManager* vm = Base();
    // Resets both flags when the test ends, however it ends. m_bIsDrawOnGlass is static and would
    // otherwise affect painters in later tests.
    struct Restore {
        CDARAVisualManager* vm;
        ~Restore()
        {
            vm->m_bFlatFrames = FALSE;
            CDARADCPainter::m_bIsDrawOnGlass = FALSE;
        }
    } restore{vm};
    vm->m_bFlatFrames = TRUE;
    for (BOOL glass : {FALSE, TRUE}) {
        CDARADCPainter::m_bIsDrawOnGlass = glass;
        Canvas c(20, 20);
        vm->OnDrawComboBorder(&c.dc, CRect(2, 2, 18, 18), FALSE, TRUE, FALSE, nullptr);
        // The flag is needed just for the drawing call and is cleared before the results are
        // examined.
        CDARADCPainter::m_bIsDrawOnGlass = FALSE;
        // The rect's own edges stay untouched; the frame runs one pixel in.
        for (const CPoint& p : {CPoint(2, 10), CPoint(10, 2), CPoint(17, 10), CPoint(10, 17)})
            EXPECT_EQ(kBack, c.At(p.x, p.y)) << "glass " << glass << " at " << p.x << "," << p.y;
        // Right and bottom are exclusive, so the rectangle's last column and row are 17, and one
        // pixel in from there is 16.
        for (const CPoint& p : {CPoint(3, 10), CPoint(10, 3), CPoint(16, 10), CPoint(10, 16)})
            EXPECT_EQ(pin.g.m_clrBarDarkShadow, c.At(p.x, p.y)) << "glass " << glass << " at " << p.x << "," << p.y;
    }
}
