// The XP look's bar backgrounds by bar class (the popup menus' image
// column among them), the separators of popup menus and the dotted caption
// of docking bars; and the 2003 look's gradient image column, tear-off
// caption and command rows. Bars carry no text.
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "XPLookFixture.h"

using namespace xplook;

namespace {

// Adds nothing to XPDrawing. GoogleTest names a suite after its fixture class, so this type is
// what groups the tests below under a name of their own.
struct XPMenuBars : XPDrawing {};

TEST_F(XPMenuBars, BarBackgroundByBarClass)
{
    // None of the bars in this test gets a window: the fill has to follow from the object's class
    // and its members alone.
    CDARAMenuBar menuBar;
    CDARAColorBar colorBar;
    // Built for a popup, here without one around it.
    CDARAColorBar popupColorBar({RGB(1, 2, 3)}, RGB(1, 2, 3), nullptr, nullptr, nullptr, {}, 4, 1, 1,
                                (COLORREF)-1, 0);
    CDARACalculator calculator;
    CDARACalendarBar calendar;
    CDARAAutoHideDockBar autoHide;
    CDARAOutlookBarPane pane;
    struct Case {
        const char* name;
        CDARABaseControlBar* bar;
        COLORREF fill;
    } cases[] = {
        {"menu bar: the base's bar face", &menuBar, injected.g.m_clrBarFace},
        {"colour bar used as a toolbar", &colorBar, look.m_clrBarBkgnd},
        {"colour bar built for a popup", &popupColorBar, look.m_clrMenuLight},
        {"calculator", &calculator, look.m_clrMenuLight},
        {"calendar", &calendar, look.m_clrMenuLight},
        {"auto-hide dock bar", &autoHide, BrushColor(look.m_brTabBack)},
        {"Outlook pane without a picture", &pane, look.m_clrBarBkgnd},
    };
    // A new canvas per case keeps one bar's fill from passing for the next one's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(60, 10);
        look.OnFillBarBackground(&canvas.dc, c.bar, CRect(0, 0, 60, 10), CRect(0, 0, 0, 0), FALSE);
        // One probe near the left end and one near the right, with the same expected colour: these
        // bars have no image column, unlike the popup menu in the next test.
        EXPECT_EQ(c.fill, canvas.At(10, 5));
        EXPECT_EQ(c.fill, canvas.At(50, 5));
    }
}

TEST_F(XPMenuBars, PopupMenuImageColumn)
{
    CDARAPopupMenuBar menu;
    // The width is asked of the menu, so the probes below follow the column wherever it ends.
    const int gutter = menu.GetGutterWidth();
    // The probes at x = 2 must fall well inside the column; with a narrower one they would say
    // nothing, so the test stops here.
    ASSERT_GT(gutter, 4);
    Canvas canvas(60, 12);
    look.OnFillBarBackground(&canvas.dc, &menu, CRect(0, 0, 60, 12), CRect(0, 0, 0, 0), FALSE);
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.At(0, 6));
    // The column covers x = 0 to gutter - 1, and x = gutter is the first pixel of the light menu
    // ground.
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.At(gutter - 1, 6));
    EXPECT_EQ(look.m_clrMenuLight, canvas.At(gutter, 6));
    // One pixel inside the client's top and bottom.
    EXPECT_EQ(look.m_clrMenuLight, canvas.At(2, 0));
    // Of the 12 rows the column takes 1 to 10; rows 0 and 11 keep the light ground even at x = 2.
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.At(2, 1));
    EXPECT_EQ(look.m_clrBarBkgnd, canvas.At(2, 10));
    EXPECT_EQ(look.m_clrMenuLight, canvas.At(2, 11));

    // The same x = 2 that was in the column above must now be light. It is drawn on a second
    // canvas, since the old column would still show on the first.
    menu.m_bNoGutter = TRUE;
    Canvas plain(60, 12);
    look.OnFillBarBackground(&plain.dc, &menu, CRect(0, 0, 60, 12), CRect(0, 0, 0, 0), FALSE);
    EXPECT_EQ(look.m_clrMenuLight, plain.At(2, 6));
}

TEST_F(XPMenuBars, MenuSeparatorsStartRightOfTheImageColumnAndReachANearEdge)
{
    // First pixel of a menu's separator: past the image margin and the image, plus one pixel. A
    // margin of 3 and images 16 wide, for example, would give 20, with pixel 19 still bare.
    const int start = look.GetMenuImageMargin() + CDARAToolBar::GetMenuImageSize().cx + 1;
    const COLORREF line = look.m_clrSeparator;
    {
        SCOPED_TRACE("a menu");
        CDARAPopupMenuBar menu;
        Canvas canvas(110, 20);
        // This menu has no window. The rectangle's right side is exclusive, so the line's last
        // pixel is 79 and pixel 80 stays bare.
        look.OnDrawSeparator(&canvas.dc, &menu, CRect(0, 0, 80, 20), FALSE);
        EXPECT_EQ(kBack, canvas.At(start - 1, 10));
        EXPECT_EQ(line, canvas.At(start, 10));
        EXPECT_EQ(line, canvas.At(79, 10));
        EXPECT_EQ(kBack, canvas.At(80, 10));
    }
    {
        SCOPED_TRACE("a calendar's separators span the bar");
        CDARACalendarBar calendar;
        Canvas canvas(110, 20);
        look.OnDrawSeparator(&canvas.dc, &calendar, CRect(0, 0, 80, 20), FALSE);
        EXPECT_EQ(line, canvas.At(0, 10));
    }
    {
        SCOPED_TRACE("a menu without an image column");
        CDARAPopupMenuBar menu;
        menu.m_bNoGutter = TRUE;
        Canvas canvas(110, 20);
        // The rectangle starts at 5, yet the line is expected from pixel 0: without an image
        // column the separator starts at the menu's left edge and not at the rectangle's.
        look.OnDrawSeparator(&canvas.dc, &menu, CRect(5, 0, 80, 20), FALSE);
        EXPECT_EQ(line, canvas.At(0, 10));
    }

    // A line ending less than 50 pixels from the menu's right edge runs to it.
    uitest::ScopedWindow host(CRect(0, 0, 200, 100));
    CDARAPopupMenuBar menu;
    // The distance to the right edge depends on the menu's real width, so this part needs a
    // created window, made 100 pixels wide on the next line.
    ASSERT_TRUE(menu.Create(CWnd::FromHandle(host), WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x9301));
    menu.MoveWindow(CRect(0, 0, 100, 40));
    // With the menu 100 wide, a line ending at 51 leaves 49 pixels, fewer than 50, and is drawn on
    // to pixel 99. One ending at 50 leaves exactly 50 and stops at its own last pixel, 49.
    struct Case {
        int right, lastPixel;
    } cases[] = {{51, 99}, {50, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        Canvas canvas(110, 20);
        look.OnDrawSeparator(&canvas.dc, &menu, CRect(0, 0, c.right, 20), FALSE);
        EXPECT_EQ(line, canvas.At(c.lastPixel, 10));
        // The canvas is wider than the menu so that pixel 100, just past the extended line, can be
        // read too.
        EXPECT_EQ(kBack, canvas.At(c.lastPixel + 1, 10));
    }
    // The window is destroyed while its C++ object is still whole, as MFC expects, and not left to
    // the destructor.
    menu.DestroyWindow();
}

TEST_F(XPMenuBars, DockingBarCaptionIsDottedAcrossItsWidth)
{
    CDARADockingControlBar bar;
    Canvas canvas(60, 20);
    look.OnDrawBarGripper(&canvas.dc, CRect(0, 0, 60, 20), FALSE, &bar);
    // Four pixels clear at each end; rows of dots on the bar face.
    EXPECT_EQ(kBack, canvas.At(3, 10));
    EXPECT_EQ(kBack, canvas.At(56, 10));
    // Column 30 is tallied over all 20 rows. Ten of one colour and ten of the other add up to 20,
    // so no third colour can be in that column.
    int gripper = 0, face = 0;
    for (int y = 0; y < 20; ++y) {
        const COLORREF px = canvas.At(30, y);
        gripper += px == look.m_clrGripper;
        face += px == injected.g.m_clrBarFace;
        EXPECT_EQ(px, canvas.At(31, y));  // rows, not columns
    }
    EXPECT_EQ(10, gripper);
    EXPECT_EQ(10, face);
}

TEST_F(XPMenuBars, DockingBarCaptionCarriesItsTitleBetweenSpacesEvenWhenUntitled)
{
    // The title, a space on each side, sits opaque on the bar face over the
    // dots at the band's left; an untitled bar still gets its two spaces.
    CDARADockingControlBar bar;
    // The drawing is the same as in the previous test; here the probes are at the left, where the
    // title sits.
    Canvas canvas(60, 20);
    look.OnDrawBarGripper(&canvas.dc, CRect(0, 0, 60, 20), FALSE, &bar);
    // Dots would colour two of these four middle rows, as the count at x = 40 shows below. Finding
    // the bar face in all four at x = 5 therefore means that the title's opaque background covers
    // them.
    for (int y = 8; y < 12; ++y)
        EXPECT_EQ(injected.g.m_clrBarFace, canvas.At(5, y)) << "row " << y;
    // Clear of the title the dots go on.
    int gripper = 0;
    for (int y = 8; y < 12; ++y)
        gripper += canvas.At(40, y) == look.m_clrGripper;
    EXPECT_EQ(2, gripper);
}

TEST_F(XPMenuBars, DroppedMenuButtonReachesOverToItsPopup)
{
    // The popup gets a visible owner window, because it is really created and shown in this test.
    uitest::ScopedWindow owner(CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x9401, L"");
    // Made with new because the test ends it through DestroyWindow and does no delete of its own.
    auto* popup = new CDARAPopupMenu;
    // Detach hands over the menu handle. Otherwise the local CMenu would destroy, at the end of
    // the test, a menu that the popup was given.
    ASSERT_TRUE(popup->Create(CWnd::FromHandle(owner), 100, 100, menu.Detach(), FALSE, TRUE));
    CRect window;
    // The popup's real size is needed for the two cases where the button must be one pixel wider
    // or taller than the popup.
    popup->GetWindowRect(&window);
    CDARAToolbarMenuButton button(0x9402, nullptr, -1, L"");
    // The link is set by hand and not by opening the menu through the button, so it also has to be
    // taken back by hand before the popup goes.
    button.m_pPopupMenu = popup;

    // By the direction the popup opened in: 4 pixels, or 1 towards a popup
    // narrower (or lower) than the button; nothing in a free direction.
    const struct {
        const char* name;
        int direction;
        CRect button, grown;
        int by;
    } cases[] = {
        {"below", DARA_POPUP_BELOW, CRect(0, 0, 10, 10), CRect(0, 0, 10, 14), 4},
        {"above", DARA_POPUP_ABOVE, CRect(0, 10, 10, 20), CRect(0, 6, 10, 20), 4},
        {"right", DARA_POPUP_RIGHT, CRect(0, 0, 10, 10), CRect(0, 0, 14, 10), 4},
        {"left", DARA_POPUP_LEFT, CRect(10, 0, 20, 10), CRect(6, 0, 20, 10), 4},
        {"below a narrower popup", DARA_POPUP_BELOW, CRect(0, 0, window.Width() + 1, 10),
         CRect(0, 0, window.Width() + 1, 11), 1},
        {"right of a lower popup", DARA_POPUP_RIGHT, CRect(0, 0, 10, window.Height() + 1),
         CRect(0, 0, 11, window.Height() + 1), 1},
        {"free", DARA_POPUP_FREE, CRect(0, 0, 10, 10), CRect(0, 0, 10, 10), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One popup serves the whole table: its direction changes, its window does not move.
        popup->SetDirection(c.direction);
        // The call changes the rectangle in place, so it works on a copy and the case keeps its
        // original.
        CRect rect = c.button;
        EXPECT_EQ(c.by, look.ExtendDroppedMenuButton(&button, rect));
        EXPECT_EQ(c.grown, rect);
    }
    // A button with no popup attached gets 0 and an untouched rectangle.
    CDARAToolbarMenuButton closed(0x9403, nullptr, -1, L"");
    CRect rect(0, 0, 10, 10);
    EXPECT_EQ(0, look.ExtendDroppedMenuButton(&closed, rect));
    EXPECT_EQ(CRect(0, 0, 10, 10), rect);

    // The button is filled like its menu down to the popup, framed like
    // it, and casts its shadow.
    popup->SetDirection(DARA_POPUP_BELOW);
    // The rest is about a button whose popup is showing, so there is no point in going on without
    // it.
    ASSERT_TRUE(popup->IsWindowVisible());
    // The shadow switch is a static member shared with other tests, so its value is kept here and
    // put back after the loop.
    const BOOL shadows = CDARAPopupMenu::s_bMenuShadows;
    CDARAPopupMenu::s_bMenuShadows = TRUE;
    for (BOOL shadow : {TRUE, FALSE}) {
        SCOPED_TRACE(shadow ? "with shadow" : "without shadow");
        look.m_bShadowDroppedDownButton = shadow;
        Canvas canvas(40, 40);
        // Fill and border are separate calls that must agree on the longer shape. The rectangle
        // ends at 20 and grows by 4, so the fill has to reach row 22 and the frame's bottom line
        // has to be row 23.
        look.OnFillCheckedButton(&canvas.dc, &button, CRect(0, 0, 20, 20), 2);
        look.OnDrawButtonBorder(&canvas.dc, &button, CRect(0, 0, 20, 20), 2);
        EXPECT_EQ(look.m_clrBarBkgnd, canvas.At(10, 10));
        EXPECT_EQ(look.m_clrBarBkgnd, canvas.At(10, 22));
        EXPECT_EQ(look.m_clrMenuBorder, canvas.At(0, 10));
        EXPECT_EQ(look.m_clrMenuBorder, canvas.At(10, 23));
        // x = 22 lies just right of the 20-pixel button, where only a shadow can have changed the
        // canvas. Its exact colour is left open: it must differ from the background with a shadow
        // and equal it without one.
        EXPECT_EQ(shadow ? kBack != canvas.At(22, 12) : kBack == canvas.At(22, 12), true)
            << uitest::DescribeColor(canvas.At(22, 12));
    }
    CDARAPopupMenu::s_bMenuShadows = shadows;
    // The button outlives the popup, so the pointer is cleared before the popup is destroyed;
    // otherwise the button's destructor would find a popup that is gone.
    button.m_pPopupMenu = nullptr;
    popup->DestroyWindow();
}

TEST_F(XPMenuBars, ChevronMenuReachesOverOnlyWhereItMeetsTheButton)
{
    const int animation = CDARAPopupMenu::GetAnimationType();
    // Without animation the popup can be measured and moved straight after the click. The type is
    // a process-wide setting and is put back in the test's last line.
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    uitest::ScopedWindow host(CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE);
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(CWnd::FromHandle(host), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9601));
    bar.InsertButton(CDARAToolbarButton(0x9602, -1, L""));
    bar.ShowCustomizeButton(TRUE, 0x9603, L"");
    bar.MoveWindow(CRect(0, 0, 300, 30));
    // The layout pass has to come before the click and before m_rect is read, since the popup is
    // opened from the chevron's place on the bar.
    bar.AdjustLayout();
    CDARACustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(nullptr, chevron);
    ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
    CDARAToolbarMenuButton* menu = chevron->GetMenuButton();
    ASSERT_TRUE(menu && menu->GetPopupMenu());
    CDARAPopupMenu* popup = menu->GetPopupMenu();
    // This rectangle is in the bar's client coordinates and serves as the baseline for every case.
    // The copy below is turned into screen coordinates, which are what a popup window is placed
    // in.
    CRect button = menu->m_rect;
    ASSERT_FALSE(button.IsRectEmpty());
    CRect screen = button;
    bar.ClientToScreen(&screen);
    CRect window;
    popup->GetWindowRect(&window);
    const int w = window.Width(), h = window.Height();

    // Where the popup stands against the button: across a horizontal bar
    // only their columns must meet; along a vertical one their rows, with
    // one pixel to spare under the button.
    const struct {
        const char* name;
        DWORD align;
        int direction;
        CPoint at;
        int by;
    } cases[] = {
        {"under the button", CBRS_ALIGN_TOP, DARA_POPUP_BELOW, CPoint(screen.left, screen.bottom), 4},
        {"pushed along, still under its last column", CBRS_ALIGN_TOP, DARA_POPUP_BELOW,
         CPoint(screen.left + 1 - w, screen.bottom), 4},
        {"pushed clear of the button", CBRS_ALIGN_TOP, DARA_POPUP_BELOW, CPoint(screen.left - w, screen.bottom), 0},
        {"far below but in its columns", CBRS_ALIGN_TOP, DARA_POPUP_BELOW, CPoint(screen.left, screen.bottom + 50),
         4},
        {"beside a vertical bar's button", CBRS_ALIGN_LEFT, DARA_POPUP_RIGHT, CPoint(screen.right, screen.top), 4},
        {"starting on the pixel under it", CBRS_ALIGN_LEFT, DARA_POPUP_RIGHT, CPoint(screen.right, screen.bottom),
         4},
        {"starting below that", CBRS_ALIGN_LEFT, DARA_POPUP_RIGHT, CPoint(screen.right, screen.bottom + 1), 0},
        {"ending above it", CBRS_ALIGN_LEFT, DARA_POPUP_RIGHT, CPoint(screen.right, screen.top - h), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the alignment bits are swapped, with no new layout: the look sees a vertical bar
        // while the button's rectangle stays what it was.
        bar.m_dwStyle = (bar.m_dwStyle & ~CBRS_ALIGN_ANY) | c.align;
        popup->SetDirection(c.direction);
        // The size is left alone, so the w and h measured above stay valid for all cases.
        popup->SetWindowPos(nullptr, c.at.x, c.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rect = button;
        EXPECT_EQ(c.by, look.ExtendDroppedMenuButton(menu, rect));
        // The expected rectangle grows at the bottom for a popup below and at the right for one
        // beside the button. With an amount of 0 it must come back unchanged.
        CRect grown = button;
        if (c.by && c.direction == DARA_POPUP_BELOW)
            grown.bottom += c.by;
        else if (c.by)
            grown.right += c.by;
        EXPECT_EQ(grown, rect);
    }
    // The loop ends with a vertical bar; the chevron drawings below need the horizontal one again.
    bar.m_dwStyle = (bar.m_dwStyle & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;

    // The chevron itself draws as its open menu's button: in the menu's
    // background and frame, down to the popup where the two meet.
    popup->SetDirection(DARA_POPUP_BELOW);
    // With the shadow off, the pixels under the button can only be fill, frame or bare canvas.
    look.m_bShadowDroppedDownButton = FALSE;
    for (bool meets : {true, false}) {
        SCOPED_TRACE(meets ? "chevron over its menu" : "chevron clear of its menu");
        const CPoint at = meets ? CPoint(screen.left, screen.bottom) : CPoint(screen.left - w, screen.bottom);
        popup->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Canvas canvas(40, 40);
        // The chevron itself is passed here, not its menu button. The rectangle is just a place on
        // the small canvas; whether the two meet depends on where the real windows stand.
        look.OnFillCheckedButton(&canvas.dc, chevron, CRect(0, 0, 20, 20), 1);
        look.OnDrawButtonBorder(&canvas.dc, chevron, CRect(0, 0, 20, 20), 1);
        EXPECT_EQ(look.m_clrBarBkgnd, canvas.At(10, 10));
        EXPECT_EQ(look.m_clrMenuBorder, canvas.At(0, 10));
        // Rows 22 and 23 lie in the four-pixel extension, so they are painted only when the popup
        // meets the button.
        EXPECT_EQ(meets ? look.m_clrBarBkgnd : kBack, canvas.At(10, 22));
        EXPECT_EQ(meets ? look.m_clrMenuBorder : kBack, canvas.At(10, 23));
    }
    bar.DestroyWindow();
    CDARAPopupMenu::SetAnimationType(animation);
}

TEST_F(XPMenuBars, MenuFrameOpensTowardsItsBarButton)
{
    uitest::ScopedWindow host(CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE);
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(CWnd::FromHandle(host), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9501));
    bar.MoveWindow(CRect(0, 0, 300, 30));
    bar.InsertButton(CDARAToolbarMenuButton(0x9502, nullptr, -1, L""));
    // The button passed to InsertButton was a temporary. The popup must be tied to the one the bar
    // holds, so that one is fetched back.
    auto* button = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(0));
    ASSERT_NE(nullptr, button);
    // Set by hand to a known width of 30, from which the probe positions below are worked out.
    button->m_rect = CRect(10, 0, 40, 20);

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x9503, L"");
    auto* popup = new CDARAPopupMenu;
    ASSERT_TRUE(popup->Create(CWnd::FromHandle(host), 0, 0, menu.Detach(), FALSE, TRUE));
    popup->SetParentButton(button);
    popup->SetDirection(DARA_POPUP_BELOW);
    // Right under the button.
    CPoint under(button->m_rect.left, button->m_rect.bottom);
    bar.ClientToScreen(&under);
    // With the left edges aligned, the button's columns 10 to 39 on the bar are columns 0 to 29 of
    // the popup.
    popup->SetWindowPos(nullptr, under.x, under.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    popup->GetClientRect(&client);
    // The probes at 29 and 35 must lie inside the frame's top edge, beyond the gap.
    ASSERT_GT(client.Width(), 40);

    // Draws the whole frame afresh for each probe, so a switch changed between two calls takes
    // effect in the next one.
    auto topRow = [&](int x) {
        Canvas canvas(client.Width(), client.Height());
        look.OnDrawMenuBorder(&canvas.dc, popup, client);
        return canvas.At(x, 0);
    };
    // Open from one pixel inside the button's left edge to one inside its right.
    EXPECT_EQ(look.m_clrMenuBorder, topRow(0));
    // The button spans popup columns 0 to 29, so the gap is 1 to 28. Columns 0 and 29 keep the
    // frame, and 35 is past the button altogether.
    EXPECT_EQ(look.m_clrBarBkgnd, topRow(1));
    EXPECT_EQ(look.m_clrBarBkgnd, topRow(28));
    EXPECT_EQ(look.m_clrMenuBorder, topRow(29));
    EXPECT_EQ(look.m_clrMenuBorder, topRow(35));
    // Closed when the look does not join them, and while customising.
    look.m_bConnectMenuToParent = FALSE;
    EXPECT_EQ(look.m_clrMenuBorder, topRow(10));
    // Switched back on before customising is tried, so that the closed frame there has one
    // possible cause.
    look.m_bConnectMenuToParent = TRUE;
    CDARAToolBar::s_bCustomizing = TRUE;
    EXPECT_EQ(look.m_clrMenuBorder, topRow(10));
    CDARAToolBar::s_bCustomizing = FALSE;
    // A menu that opened above the button opens its bottom row instead.
    popup->SetDirection(DARA_POPUP_ABOVE);
    EXPECT_EQ(look.m_clrMenuBorder, topRow(10));

    // The link is undone first, then the popup goes, and last the bar with its button, so that
    // neither is left pointing at the other.
    popup->SetParentButton(nullptr);
    popup->DestroyWindow();
    bar.DestroyWindow();
}

TEST_F(XPMenuBars, MenuResizeBarGripSitsInTheCornerOnlyWhenTheWidthChanges)
{
    const COLORREF shadow = injected.g.m_clrBarShadow;
    // Two squares of 6 by 6 pixels in the same rows: one near the right end of the 60-pixel bar,
    // one centred on x = 30.
    const CRect corner(51, 3, 57, 9), middle(27, 3, 33, 9);
    struct Case {
        int flags;
        bool inCorner;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Canvas bar(60, 12);
        look.OnDrawMenuResizeBar(&bar.dc, CRect(0, 0, 60, 12), c.flags);
        EXPECT_EQ(look.m_clrMenuLight, bar.At(0, 5));
        EXPECT_EQ(look.m_clrBarBkgnd, bar.At(5, 5));
        EXPECT_EQ(look.m_clrBarBkgnd, bar.At(43, 5));
        // Shadow pixels must show in one square and be absent from the other, so a grip drawn in
        // both places would fail as well.
        EXPECT_GT(bar.canvas.CountColor(c.inCorner ? corner : middle, shadow), 0);
        EXPECT_EQ(0, bar.canvas.CountColor(c.inCorner ? middle : corner, shadow));
        // The grip keeps two pixels off the inner edge.
        EXPECT_EQ(0, bar.canvas.CountColor(CRect(1, 1, 59, 3), shadow));
    }
}

TEST_F(XPMenuBars, SplitButtonLineRunsAlongTheArrowsLeadingEdge)
{
    const COLORREF line = look.m_clrMenuItemBorder;
    Canvas vert(20, 20);
    // The rectangle is the arrow's part of the button. A vertical line belongs on its left side, x
    // = 10, and is 18 - 2 = 16 pixels long.
    look.OnDrawButtonSeparator(&vert.dc, nullptr, CRect(10, 2, 18, 18), 2, TRUE);
    EXPECT_EQ(16, vert.canvas.CountColor(CRect(10, 0, 11, 20), line));  // rows 2 to 17
    // The same count over the whole canvas shows that no pixel of the line lies anywhere else.
    EXPECT_EQ(16, vert.canvas.CountColor(CRect(0, 0, 20, 20), line));
    Canvas horz(20, 20);
    // With the arrow part underneath, the leading edge is its top, row 12.
    look.OnDrawButtonSeparator(&horz.dc, nullptr, CRect(2, 12, 18, 18), 1, FALSE);
    EXPECT_EQ(16, horz.canvas.CountColor(CRect(0, 12, 20, 13), line));  // columns 2 to 17
    EXPECT_EQ(16, horz.canvas.CountColor(CRect(0, 0, 20, 20), line));
}

TEST(Look2003MenuBars, GradientImageColumnTearOffAndCommandRows)
{
    CDARAVisualManager2003 look(TRUE);
    CDARAGlobals& g = DARAGlobals();
    // These globals are set before RefreshColors because the look's colours are worked out from
    // them.
    g.m_nBitsPerPixel = 32;
    g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
    look.RefreshColors();

    // The image column: flat light for its first 35 percent, dark at its right.
    CDARAPopupMenuBar menu;
    const int gutter = menu.GetGutterWidth();
    Canvas column(60, 12);
    look.OnFillBarBackground(&column.dc, &menu, CRect(0, 0, 60, 12), CRect(0, 0, 0, 0), FALSE);
    EXPECT_EQ(look.m_clrToolBarGradientLight, column.At(0, 6));
    // The division drops the remainder: a 24-pixel column gives 8, so pixel 7 is the last one
    // checked as flat.
    EXPECT_EQ(look.m_clrToolBarGradientLight, column.At(gutter * 35 / 100 - 1, 6));
    // The last column of a gradient need not hit the end colour exactly, hence the tolerance.
    EXPECT_TRUE(uitest::ColorNear(look.m_clrToolBarGradientDark, column.At(gutter - 1, 6), 12))
        << uitest::DescribeColor(column.At(gutter - 1, 6));
    EXPECT_EQ(look.m_clrMenuLight, column.At(gutter, 6));
    EXPECT_EQ(look.m_clrMenuLight, column.At(2, 0));

    // Tear-off caption: the menu background around the tear-off colour.
    Canvas tearOff(60, 12);
    look.OnDrawTearOffCaption(&tearOff.dc, CRect(0, 0, 60, 12), FALSE);
    EXPECT_EQ(look.m_clrMenuLight, tearOff.At(0, 6));
    EXPECT_EQ(g.m_clrBarFace, tearOff.At(10, 6));

    // Command rows: the gradient column when idle; the solid highlight from
    // the list's left edge with readable text when selected.
    const int width = look.GetMenuImageMargin() + CDARAVisualManagerXP::GetMenuImageWidth() + 2;
    Canvas row(80, 20);
    EXPECT_EQ(g.m_clrBarText, look.OnDrawCommandListRow(&row.dc, CRect(5, 0, 80, 20), FALSE));
    EXPECT_TRUE(uitest::ColorNear(look.m_clrToolBarGradientLight, row.At(5, 10), 12))
        << uitest::DescribeColor(row.At(5, 10));
    EXPECT_EQ(look.m_clrMenuLight, row.At(5 + width, 10));
    EXPECT_EQ(kBack, row.At(4, 10));
    const COLORREF fill =
        look.m_clrHighlightMenuItem != (COLORREF)-1 ? look.m_clrHighlightMenuItem : look.m_clrHighlight;
    // The selected row is drawn over the idle one on the same canvas and reaches x = 0, although
    // its rectangle starts at 5.
    const COLORREF text = look.OnDrawCommandListRow(&row.dc, CRect(5, 0, 80, 20), TRUE);
    EXPECT_EQ(look.m_clrMenuItemBorder, row.At(0, 10));
    EXPECT_EQ(fill, row.At(40, 10));
    // A single channel of 128 or less makes the highlight count as dark and the text white; black
    // text needs all three at 129 or more.
    const bool dark = GetRValue(fill) <= 128 || GetGValue(fill) <= 128 || GetBValue(fill) <= 128;
    EXPECT_EQ(dark ? RGB(255, 255, 255) : RGB(0, 0, 0), text);

    // Menu shadows are tinted after the bar face.
    EXPECT_EQ(g.m_clrBarFace, look.GetMenuShadowColor());

    // The base's answers for toolbars, not the XP look's.
    EXPECT_EQ(g.m_clrGrayText, look.GetToolbarDisabledTextColor());
    EXPECT_EQ(g.m_clrBarFace, look.GetToolbarFaceColor(nullptr));

    // The show-all row: 4 pixels taller for a ring round the chevron, which
    // the classic look leaves out.
    EXPECT_EQ(CDARAMenuGlyphs::GetGlyphSize().cy + 10, look.GetShowAllMenuItemsHeight(nullptr, CSize(16, 16)));
    Canvas ring(40, 40);
    look.OnDrawShowAllMenuItems(&ring.dc, CRect(0, 0, 40, 40), 0);
    // The ring's left edge, clear of the chevron in the middle.
    EXPECT_NE(kBack, ring.At(14, 20));
    // The colour depth is read while drawing: lowering it changes the row with no further
    // RefreshColors.
    g.m_nBitsPerPixel = 8;
    Canvas classic(40, 40);
    look.OnDrawShowAllMenuItems(&classic.dc, CRect(0, 0, 40, 40), 0);
    EXPECT_EQ(kBack, classic.At(14, 20));
    // The globals are shared with other tests, so the depth and contrast values forced above must
    // not stay behind.
    g.UpdateSysColors();
}

}  // namespace

TEST(XPMenuItemText, AHighlightedItemReadsOnALightHighlight)
{
    // A light selection colour gives the XP look a light highlight: the
    // item's text on it is dark, not white.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManagerXP));
    {
        // The last colour is the light selection. The inner block ends the injected colours' life
        // before the look is dropped at the end.
        InjectedColors injected{{RGB(212, 208, 200), RGB(255, 255, 255), RGB(128, 128, 128), RGB(194, 225, 255)}};
        auto* look = static_cast<CDARAVisualManagerXP*>(CDARAVisualManager::GetInstance());
        look->RefreshColors();
        // If the look already chose another text colour, counting pixels would tell nothing more.
        ASSERT_EQ(RGB(0, 0, 0), look->GetHighlightedMenuItemTextColor(nullptr));
        CDARAToolbarMenuButton item(100, nullptr, -1, L"Open");
        item.m_bMenuMode = TRUE;
        Canvas c(200, 24);
        item.OnDraw(&c.dc, CRect(0, 0, 200, 24), nullptr, TRUE, FALSE, TRUE);
        // The counted area, x 30 to 189 and y 2 to 21, keeps off the item's frame and its image
        // column. Exact white is looked for, while dark is taken as a channel sum under 200 to
        // allow for smoothed letter edges.
        int white = 0, dark = 0;
        for (int y = 2; y < 22; ++y)
            for (int x = 30; x < 190; ++x) {
                const COLORREF p = c.At(x, y);
                white += p == RGB(255, 255, 255);
                dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
            }
        EXPECT_EQ(0, white);
        // Without this check an item that drew no text at all would pass.
        EXPECT_GT(dark, 0);
    }
    // Drops the XP look again, so that later tests do not run under it.
    CDARAVisualManager::ChangeVisualManager(nullptr);
}
