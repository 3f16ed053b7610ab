// The mini frame's caption: its close button (only for bars that may
// close), closing by it, hit codes of a toolbar's frame, and rolling up to
// the caption when the mouse leaves a frame whose bar asks for it.
#include "DockingFixture.h"

#include "UiHarness.h"

#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// The helpers answer nullptr when a step fails, so each test asserts on the frame before using it.
// Bars are owned by the fixture's list; the mini frames are reached through the bar they hold.
class MiniFrameTest : public docktest::DockingFrameTest {
protected:
    // Docks the pane first and then floats it from there, so the frame comes from the same path a
    // docked bar takes. The results of the two calls are not checked here: a failure shows as a
    // null or wrong parent frame in the caller.
    CDARAMiniFrameWnd* Float(CDARADockingControlBar* pane)
    {
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_TOP);
        pane->FloatControlBar(CRect(Screen(200, 120), CSize(160, 130)), DM_UNKNOWN, true);
        return pane->GetParentMiniFrame();
    }
    // The middle of a frame's close button on the screen; (-1, -1) without
    // one.
    static CPoint OnCloseButton(CDARAMiniFrameWnd* mini)
    {
        // Looked up by its hit code, the same number the tests later pass as wParam of the
        // non-client mouse messages.
        CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
        if (!close)
            return CPoint(-1, -1);
        CRect window;
        mini->GetWindowRect(&window);
        // A caption button's rectangle counts from the window's top left corner, not from the
        // client area. With the window at (300, 200) and a button centred on (150, 10), the answer
        // is the screen point (450, 210).
        return window.TopLeft() + close->m_rect.CenterPoint();
    }
    // A 120 x 26 toolbar floating in its own frame.
    CDARAMiniFrameWnd* FloatToolbar(UINT id)
    {
        // The fixed layout answers the same size for every mode, so the frame's size does not
        // depend on buttons, fonts or images.
        struct Bar : CDARAToolBar {
            CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(120, 26); }
        };
        auto* bar = new Bar;
        // The list takes the bar before Create is called, so the early returns below leak nothing.
        bars.emplace_back(bar);
        if (!bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame, id))
            return nullptr;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        if (!bar->FloatControlBar(CRect(Screen(200, 120), CSize(130, 50)), DM_UNKNOWN, true))
            return nullptr;
        return bar->GetParentMiniFrame();
    }
    // A toolbar with buttons and a customize button, floating.
    CDARAMiniFrameWnd* FloatToolbarWithCustomize(UINT id)
    {
        // Command ids are the control id times 16 plus an offset, which keeps toolbars with
        // different ids apart. For id 997 the buttons get 15952 to 15954 and the customize button
        // gets 15961.
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id))
            return nullptr;
        for (UINT i = 0; i < 3; ++i)
            bar->InsertButton(CDARAToolbarButton(id * 16 + i, -1, L""));
        bar->ShowCustomizeButton(TRUE, id * 16 + 9, L"Customize...");
        // A toolbar the user may close: its frame gets the close button.
        bar->SetControlBarStyle(bar->GetControlBarStyle() | DARA_CBRS_CLOSE);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        if (!bar->FloatControlBar(CRect(Screen(150, 150), CSize(200, 60)), DM_UNKNOWN, true))
            return nullptr;
        // Wide enough for both caption buttons side by side.
        CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
        // The position arguments are ignored because of SWP_NOMOVE; only the size changes.
        if (mini)
            mini->SetWindowPos(nullptr, 0, 0, 160, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return mini;
    }
};

}  // namespace

TEST_F(MiniFrameTest, OnlyBarsThatMayCloseGetACloseButton)
{
    CDARAMiniFrameWnd* closable = Float(MakePane(971, CSize(120, 100)));
    ASSERT_NE(nullptr, closable);
    CDARACaptionButton* close = closable->FindButton(DARA_HTMINFRAME_CLOSE);
    ASSERT_NE(nullptr, close);
    CRect window, caption;
    closable->GetWindowRect(&window);
    closable->GetCaptionRect(caption);
    EXPECT_EQ(caption.right, close->m_rect.right);
    // Both the button's and the caption's rectangles are relative to the window, so the same
    // offset turns either into a screen point. The second point lies 10 pixels from the left edge,
    // clear of the button at the right end.
    const CPoint onClose = window.TopLeft() + close->m_rect.CenterPoint();
    const CPoint onEmptyCaption = window.TopLeft() + CPoint(10, caption.CenterPoint().y);
    EXPECT_EQ(static_cast<int>(DARA_HTMINFRAME_CLOSE), closable->HitTest(onClose, FALSE));
    // Asked for the caption, the whole caption answers as one.
    EXPECT_EQ(HTCAPTION, closable->HitTest(onClose, TRUE));
    EXPECT_EQ(HTCAPTION, closable->HitTest(onEmptyCaption, TRUE));
    // The system sees the buttons, and the rest of the caption as client.
    EXPECT_EQ(static_cast<LRESULT>(DARA_HTMINFRAME_CLOSE),
              closable->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onClose.x, onClose.y)));
    // With HTCLIENT a press on the empty caption arrives as an ordinary WM_LBUTTONDOWN, and the
    // system does not start its own move loop. The frame therefore has to do the dragging itself.
    EXPECT_EQ(HTCLIENT, closable->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onEmptyCaption.x, onEmptyCaption.y)));

    // The same kind of pane with styles that allow floating and resizing but not closing; the
    // missing button must come from the style alone.
    CDARAMiniFrameWnd* fixed = Float(MakePane(972, CSize(120, 100), DARA_CBRS_FLOAT | DARA_CBRS_RESIZE));
    ASSERT_NE(nullptr, fixed);
    EXPECT_EQ(nullptr, fixed->FindButton(DARA_HTMINFRAME_CLOSE));
}

TEST_F(MiniFrameTest, TheCloseButtonHidesFrameAndBar)
{
    CDARADockingControlBar* pane = MakePane(973, CSize(120, 100));
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
    ASSERT_NE(nullptr, close);
    // Taken while the frame is still visible and in place; the same point serves for the press
    // and, converted, for the release.
    const CPoint on = OnCloseButton(mini);
    mini->SendMessage(WM_NCLBUTTONDOWN, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(close->m_bPushed);
    // The press is a non-client message with screen coordinates. After it the frame holds the
    // capture, so the release is a client message and needs client coordinates. The caption lies
    // above the client area, so y is negative there; MAKELPARAM keeps its low 16 bits, and -12
    // travels as 0xFFF4, which a signed read turns back into -12.
    CPoint local = on;
    mini->ScreenToClient(&local);
    mini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_FALSE(pane->IsWindowVisible());
    // The capture taken by the press must be gone, or the hidden frame would go on receiving the
    // mouse input of the thread.
    EXPECT_EQ(nullptr, ::GetCapture());
    // Shown again, the pane floats where it was.
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    // Closing hides the frame without destroying it, which is why the old pointer can still be
    // used here and the pane finds its place again.
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(MiniFrameTest, AFrameRollsUpToItsCaptionUnlessPinned)
{
    CDARADockingControlBar* pane = MakePane(974, CSize(120, 100), DARA_CBRS_FULL | DARA_CBRS_AUTO_ROLLUP);
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    ASSERT_NE(nullptr, mini->FindButton(DARA_HTPIN));  // rolling frames get a pin
    // The open size is kept for two comparisons: the height left after rolling up, and the
    // rectangle that must come back unchanged on opening.
    CRect full;
    mini->GetWindowRect(&full);
    CRect client;
    mini->GetClientRect(&client);

    docktest::SetCursor(-5000, -5000);
    // The timer message is sent by hand, so the check of the pointer happens now and the test does
    // not wait for the real interval.
    mini->SendMessage(WM_TIMER, CDARAMiniFrameWnd::kRollUpTimer, 0);
    EXPECT_TRUE(mini->IsRolledUp());
    CRect rolled;
    mini->GetWindowRect(&rolled);
    // What remains is everything but the client area: the caption and the borders. A frame 130
    // high with a client area 100 high rolls up to 30. The top left corner stays, so the frame
    // shrinks upwards.
    EXPECT_EQ(full.Height() - client.Height(), rolled.Height());
    EXPECT_EQ(full.TopLeft(), rolled.TopLeft());

    // Back over its caption, it opens again.
    const CPoint over(rolled.left + 20, rolled.top + 8);
    docktest::SetCursor(over.x, over.y);
    mini->SendMessage(WM_TIMER, CDARAMiniFrameWnd::kRollUpTimer, 0);
    EXPECT_FALSE(mini->IsRolledUp());
    CRect again;
    mini->GetWindowRect(&again);
    EXPECT_EQ(full, again);

    // Pinned, it stays open.
    mini->m_bPinned = TRUE;
    docktest::SetCursor(-5000, -5000);
    mini->SendMessage(WM_TIMER, CDARAMiniFrameWnd::kRollUpTimer, 0);
    // The pointer is as far away as in the first step, and the same timer message now changes
    // nothing; the pin flag is the one difference.
    EXPECT_FALSE(mini->IsRolledUp());
}

TEST_F(MiniFrameTest, AToolbarsFrameResizesByItsEdgesOnly)
{
    CDARAMiniFrameWnd* mini = FloatToolbar(975);
    ASSERT_NE(nullptr, mini);
    EXPECT_TRUE(mini->HoldsToolBar());
    CRect window;
    mini->GetWindowRect(&window);
    // One pixel inside the top left corner, where a pane's frame would answer HTTOPLEFT. A
    // toolbar's frame gives the top and bottom edges priority and has no diagonal codes at these
    // corners.
    EXPECT_EQ(HTTOP, mini->HitTest(CPoint(window.left + 1, window.top + 1), TRUE));
    // The right and bottom of a window rectangle lie just outside it, so minus one gives the last
    // pixel that belongs to the window.
    EXPECT_EQ(HTBOTTOM, mini->HitTest(CPoint(window.right - 1, window.bottom - 1), TRUE));
    // Halfway down, away from the top and bottom edges, the left edge answers for itself.
    EXPECT_EQ(HTLEFT, mini->HitTest(CPoint(window.left + 1, window.CenterPoint().y), TRUE));
}

TEST_F(MiniFrameTest, APaneFramesCornersAreHalfACursorLargeAndCustomizingLeavesOnlyToolbarFrames)
{
    CDARAMiniFrameWnd* mini = Float(MakePane(1101, CSize(160, 130)));
    ASSERT_NE(nullptr, mini);
    CRect window, border;
    mini->GetWindowRect(&window);
    mini->CalcBorderSize(border);
    // A corner reaches half a cursor along both edges from the point where they meet, however thin
    // the border is.
    const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2, cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
    // If the border were as wide as the corner, the points below could not tell a corner measured
    // by the cursor from one measured by the border, so the test stops here in that case.
    ASSERT_GT(cx, border.left + 1);
    ASSERT_GT(cy, border.top + 1);
    // The points sit on both sides of each limit. With a 32 pixel cursor cx and cy are 16: left +
    // 15 is the last pixel of the left corner and left + 16 the first of the top edge. On the far
    // side right - 16 is the first pixel of the right corner, as right itself is outside, and
    // bottom - 17 is the last pixel of the left edge above the bottom corner.
    const struct {
        CPoint at;
        int hit;
    } cases[] = {
        // Past the border along an edge, still within the corner.
        {CPoint(window.left + cx - 1, window.top), HTTOPLEFT},
        {CPoint(window.left, window.top + cy - 1), HTTOPLEFT},
        {CPoint(window.right - cx, window.top), HTTOPRIGHT},
        {CPoint(window.right - 1, window.bottom - cy), HTBOTTOMRIGHT},
        {CPoint(window.left + cx - 1, window.bottom - 1), HTBOTTOMLEFT},
        // Between the corners, the edges.
        {CPoint(window.left + cx, window.top), HTTOP},
        {CPoint(window.right - 1, window.top + cy), HTRIGHT},
        {CPoint(window.left + cx, window.bottom - 1), HTBOTTOM},
        {CPoint(window.left, window.bottom - cy - 1), HTLEFT},
    };
    // A failure prints the point relative to the window, which can be compared with cx and cy
    // directly.
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, mini->HitTest(c.at, FALSE)) << c.at.x - window.left << "," << c.at.y - window.top;

    // Created before the flag is set, so that docking and floating run in the normal state and
    // customizing affects the hit tests alone.
    CDARAMiniFrameWnd* toolbarFrame = FloatToolbar(1102);
    ASSERT_NE(nullptr, toolbarFrame);
    CRect toolbarWindow;
    toolbarFrame->GetWindowRect(&toolbarWindow);
    CRect caption;
    mini->GetCaptionRect(caption);
    const CPoint onCaption = window.TopLeft() + CPoint(caption.left + 4, caption.CenterPoint().y);
    // While toolbars are customized, only a toolbar's frame can be taken.
    CDARAToolBar::s_bCustomizing = TRUE;
    // The flag is static and shared by all toolbars. It is on just for these two calls, and the
    // answers are compared after it is cleared, so a failed check cannot leave it set for later
    // tests.
    const int paneHit = mini->HitTest(onCaption, TRUE);
    const int toolbarHit = toolbarFrame->HitTest(toolbarWindow.TopLeft(), FALSE);
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_EQ(HTNOWHERE, paneHit);
    EXPECT_EQ(HTTOP, toolbarHit);
    // The same point on the pane's caption answers again once the flag is cleared: nothing about
    // the frame itself was changed.
    EXPECT_EQ(HTCAPTION, mini->HitTest(onCaption, TRUE));
}

TEST_F(MiniFrameTest, ADisabledCaptionButtonIsNeverPressed)
{
    CDARADockingControlBar* pane = MakePane(1103, CSize(120, 100));
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
    ASSERT_NE(nullptr, close);
    // Set directly on the button; the button keeps its place and rectangle, so the messages below
    // still aim at it.
    close->m_bEnabled = FALSE;
    const CPoint on = OnCloseButton(mini);
    mini->SendMessage(WM_NCMOUSEMOVE, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
    // Hovering must not make it hot. An enabled button would take the capture at this step
    // already.
    EXPECT_FALSE(close->m_bFocused);
    mini->SendMessage(WM_NCLBUTTONDOWN, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
    EXPECT_FALSE(close->m_bPushed);
    // Without the capture the frame does not wait for a release, and the one sent below must find
    // no pressed button to act on.
    EXPECT_NE(mini->GetSafeHwnd(), ::GetCapture());
    CPoint local = on;
    mini->ScreenToClient(&local);
    mini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(pane->IsWindowVisible());
}

TEST_F(MiniFrameTest, ACloseMessageClosesTheFrameAsItsCloseButtonWould)
{
    // The two styles differ in whether the bar may close. WM_CLOSE can come without the button,
    // for instance from the keyboard, so the frame has to check the bar's permission here too.
    const struct {
        const char* name;
        UINT id;
        DWORD style;
        bool closes;
    } cases[] = {
        {"a pane that may close", 1104, DARA_CBRS_FULL, true},
        {"a pane that may not close", 1105, DARA_CBRS_FLOAT | DARA_CBRS_RESIZE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARADockingControlBar* pane = MakePane(c.id, CSize(120, 100), c.style);
        CDARAMiniFrameWnd* mini = Float(pane);
        ASSERT_NE(nullptr, mini);
        mini->SendMessage(WM_CLOSE);
        // IsWindowVisible answers a BOOL; comparing it with FALSE makes a bool that can be set
        // against the table's flag.
        EXPECT_EQ(!c.closes, mini->IsWindowVisible() != FALSE);
        EXPECT_EQ(!c.closes, pane->IsWindowVisible() != FALSE);
        // Closing or refusing, the window itself lives on. A frame that was destroyed here would
        // leave its bar without a parent to be shown in again.
        EXPECT_TRUE(::IsWindow(mini->GetSafeHwnd()));
    }
}

TEST_F(MiniFrameTest, UnderTheMinimumSizeSwitchTheFrameGrowsToItsBarsMinimum)
{
    CDARADockingControlBar* pane = MakePane(1106, CSize(160, 130));
    // The minimum lies below the 160 x 130 the pane starts with, so nothing has to grow until the
    // frame is shrunk.
    pane->SetMinSize(CSize(90, 70));
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    // The switch is static, so its old value is saved and put back right after the one call that
    // needs it. SetWindowPos handles the size change before it returns, so the switch need not
    // stay on for the checks.
    const BOOL saved = CDARADockingControlBar::s_bMinSizeMode;
    CDARADockingControlBar::s_bMinSizeMode = TRUE;
    // 50 x 40 is below the minimum of 90 x 70 in both directions, so width and height must each be
    // corrected.
    mini->SetWindowPos(nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CDARADockingControlBar::s_bMinSizeMode = saved;
    CRect bar, client;
    pane->GetWindowRect(&bar);
    mini->GetClientRect(&client);
    // The checks use "at least", since the frame may end up larger than the minimum but not
    // smaller.
    EXPECT_GE(bar.Width(), 90);
    EXPECT_GE(bar.Height(), 70);
    // The frame is sized to show the whole bar.
    EXPECT_GE(client.Width(), 90);
    EXPECT_GE(client.Height(), 70);
}

TEST_F(MiniFrameTest, TheFrameCannotShrinkBelowItsBarsMinimum)
{
    CDARADockingControlBar* pane = MakePane(976, CSize(120, 100));
    pane->SetMinSize(CSize(80, 60));
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    // Zeroed first, so a minimum found in it afterwards was written by the frame and not left
    // over.
    MINMAXINFO info = {};
    mini->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    CRect border;
    mini->CalcBorderSize(border);
    // The track size is that of the whole window, so the borders, and for the height the caption,
    // are added to the bar's minimum. With borders of 4 and a caption of 17 the 80 x 60 bar gives
    // 88 wide and 60 + 17 + 8 = 85 high.
    EXPECT_EQ(80 + border.left + border.right, info.ptMinTrackSize.x);
    EXPECT_EQ(60 + mini->GetCaptionHeight() + border.top + border.bottom, info.ptMinTrackSize.y);

    // A tiny bar still leaves room for the caption and its close button.
    MINMAXINFO small = {};
    // Called directly with a size no real bar would have, so the lower limits decide. The width
    // must at least hold a close button; the height is the caption plus 15, which is 32 for a
    // caption of 17.
    mini->AdjustMinMaxInfo(CSize(1, 1), &small);
    EXPECT_GE(small.ptMinTrackSize.x, CDARACaptionButton(DARA_HTMINFRAME_CLOSE).GetSize().cx);
    EXPECT_EQ(mini->GetCaptionHeight() + 15, small.ptMinTrackSize.y);
}

TEST_F(MiniFrameTest, ACaptionButtonIsTrackedFromHoverToRelease)
{
    // Both rows go through the same hover, press and drag; the point of release alone decides
    // whether the frame closes.
    const struct {
        const char* name;
        UINT id;
        bool releasedOver;
    } cases[] = {{"released over it", 975, true}, {"released away from it", 976, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARADockingControlBar* pane = MakePane(c.id, CSize(120, 100));
        CDARAMiniFrameWnd* mini = Float(pane);
        ASSERT_NE(nullptr, mini);
        CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
        ASSERT_NE(nullptr, close);
        CRect window, caption;
        mini->GetWindowRect(&window);
        mini->GetCaptionRect(caption);
        // The two points are on the same caption, one on the button and one near the left end, so
        // leaving the button does not mean leaving the frame.
        const CPoint on = window.TopLeft() + close->m_rect.CenterPoint();
        const CPoint away = window.TopLeft() + CPoint(caption.left + 6, caption.CenterPoint().y);
        // Takes the point by value, so the caller's screen point stays as it is, and returns the
        // packed client coordinates the captured mouse messages carry.
        auto local = [mini](CPoint screen) {
            mini->ScreenToClient(&screen);
            return MAKELPARAM(screen.x, screen.y);
        };

        // Hovered, the button is hot and the frame holds the mouse, so the
        // press comes as a client message.
        mini->SendMessage(WM_NCMOUSEMOVE, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
        EXPECT_TRUE(close->m_bFocused);
        EXPECT_EQ(mini->GetSafeHwnd(), ::GetCapture());
        mini->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, local(on));
        EXPECT_TRUE(close->m_bPushed);
        // A press on a button must not start dragging the frame, although the button lies on the
        // caption.
        EXPECT_FALSE(mini->IsMoving());

        // Pressed, it shows pushed only while the mouse is over it.
        mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, local(away));
        // Two flags work together: m_bPushed remembers where the press began and stays set until
        // the release, while m_bFocused follows the mouse. The capture is kept meanwhile, or the
        // return to the button could not be seen.
        EXPECT_FALSE(close->m_bFocused);
        EXPECT_TRUE(close->m_bPushed);
        EXPECT_EQ(mini->GetSafeHwnd(), ::GetCapture());
        mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, local(on));
        EXPECT_TRUE(close->m_bFocused);

        mini->SendMessage(WM_LBUTTONUP, 0, local(c.releasedOver ? on : away));
        // Either way the tracking ends completely: capture released and both flags cleared. A flag
        // left set would make the next mouse move treat the button as still pressed.
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_FALSE(close->m_bPushed);
        EXPECT_FALSE(close->m_bFocused);
        // Released away from the button, the press is taken back and both windows stay visible.
        EXPECT_EQ(!c.releasedOver, mini->IsWindowVisible() != FALSE);
        EXPECT_EQ(!c.releasedOver, pane->IsWindowVisible() != FALSE);
    }
}

TEST_F(MiniFrameTest, APressOnTheCaptionClosesAnOpenMenuFirst)
{
    const struct {
        const char* name;
        UINT id;
        bool onButton;
    } cases[] = {{"on the empty caption", 977, false}, {"on the close button", 978, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAMiniFrameWnd* mini = Float(MakePane(c.id, CSize(120, 100)));
        ASSERT_NE(nullptr, mini);
        CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
        ASSERT_NE(nullptr, close);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 0x9501, L"Item");
        auto* popup = new CDARAPopupMenu;  // goes with its window
        // Detach hands the menu handle over, so the local CMenu does not destroy the menu while
        // the popup is using it.
        ASSERT_TRUE(popup->Create(frame, Screen(20, 20).x, Screen(20, 20).y, menu.Detach(), FALSE, TRUE));
        // The popup object goes with its window, so after the press it must not be touched. The
        // window handle can still be asked about.
        const HWND popupWnd = popup->GetSafeHwnd();
        ASSERT_EQ(popup, CDARAPopupMenu::s_pActivePopup);

        // While the menu is open, the caption's buttons are not tracked.
        CRect window;
        mini->GetWindowRect(&window);
        const CPoint on = window.TopLeft() + close->m_rect.CenterPoint();
        // The same message makes the button hot and takes the capture when no menu is open; here
        // it must do neither, as the open menu needs the mouse.
        mini->SendMessage(WM_NCMOUSEMOVE, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
        EXPECT_FALSE(close->m_bFocused);
        EXPECT_NE(mini->GetSafeHwnd(), ::GetCapture());

        if (c.onButton)
            mini->SendMessage(WM_NCLBUTTONDOWN, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
        else
            GrabCaption(mini);
        // The menu's window has to be gone by the time the press returns, not at some later
        // message.
        EXPECT_FALSE(::IsWindow(popupWnd));
        EXPECT_EQ(nullptr, CDARAPopupMenu::s_pActivePopup);
        // And the press goes on as it would without the menu.
        EXPECT_EQ(c.onButton, close->m_bPushed != FALSE);
        // The two outcomes exclude each other: on the button it is pushed and the frame does not
        // move; on the empty caption it is the other way round.
        EXPECT_EQ(!c.onButton, mini->IsMoving() != FALSE);
        // Ends what the press began. WM_CANCELMODE stops a drag; a button still pushed is released
        // at (-1000, -1000), far from its rectangle, so the frame does not close. Without this the
        // capture would carry over into the next row.
        mini->SendMessage(WM_CANCELMODE);
        if (close->m_bPushed)
            mini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-1000, -1000));
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

TEST_F(MiniFrameTest, ItsEdgesShowTheSizeCursorsOfTheirDirection)
{
    CDARAMiniFrameWnd* mini = Float(MakePane(979, CSize(120, 100)));
    ASSERT_NE(nullptr, mini);
    const struct {
        UINT hit;
        LPCTSTR cursor;
    } cases[] = {{HTLEFT, IDC_SIZEWE},        {HTRIGHT, IDC_SIZEWE},        {HTTOP, IDC_SIZENS},
                 {HTBOTTOM, IDC_SIZENS},      {HTTOPLEFT, IDC_SIZENWSE},    {HTBOTTOMRIGHT, IDC_SIZENWSE},
                 {HTTOPRIGHT, IDC_SIZENESW}, {HTBOTTOMLEFT, IDC_SIZENESW}};
    // The cursor goes back to the arrow before each row. Neighbouring rows share a cursor, such as
    // the left and right edges, and the second would otherwise pass on what the first left behind.
    for (const auto& c : cases) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        // The low word of lParam is the hit code, which is all that differs between the rows; the
        // high word is the mouse message that caused the request. A nonzero answer says the cursor
        // has been set.
        EXPECT_TRUE(mini->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(mini->GetSafeHwnd()),
                                      MAKELPARAM(c.hit, WM_MOUSEMOVE)))
            << c.hit;
        // System cursors are shared, so loading one again gives the same handle and the handles
        // can be compared.
        EXPECT_EQ(::LoadCursor(nullptr, c.cursor), ::GetCursor()) << c.hit;
    }
}

TEST_F(MiniFrameTest, AToolbarsFrameComesForwardWithoutTakingTheActivation)
{
    CDARAMiniFrameWnd* toolbarFrame = FloatToolbar(980);
    ASSERT_NE(nullptr, toolbarFrame);
    CDARAMiniFrameWnd* paneFrame = Float(MakePane(981, CSize(120, 100)));
    ASSERT_NE(nullptr, paneFrame);

    // Whether a's window is above b's among the top-level windows.
    auto above = [](CWnd* a, CWnd* b) {
        // GW_HWNDPREV steps to the next window higher in the order. Starting at b and going up, a
        // is met exactly when it lies above; at the top the walk ends with null.
        for (HWND wnd = ::GetWindow(b->GetSafeHwnd(), GW_HWNDPREV); wnd; wnd = ::GetWindow(wnd, GW_HWNDPREV))
            if (wnd == a->GetSafeHwnd())
                return true;
        return false;
    };
    const struct {
        const char* name;
        CDARAMiniFrameWnd* mini;
        CDARAMiniFrameWnd* other;
        bool onCaption;
        bool comesForward;
    } cases[] = {
        {"a toolbar's caption", toolbarFrame, paneFrame, true, true},
        // A click on one of its buttons leaves the activation with the frame the user works in too.
        {"a toolbar's client area", toolbarFrame, paneFrame, false, true},
        {"a pane's caption", paneFrame, toolbarFrame, true, false},
    };
    for (const auto& c : cases) {
        // The other frame is raised first, without activation, so that any change of order
        // afterwards is the work of WM_MOUSEACTIVATE.
        c.other->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(above(c.other, c.mini)) << c.name;
        CRect window, caption;
        c.mini->GetWindowRect(&window);
        c.mini->GetCaptionRect(caption);
        // Off the caption, the point is the window's centre moved down by half the caption height,
        // which is the middle of the part below the caption. In a window 100 high with a caption
        // of 20 that is 50 + 10 = 60, the middle of 20 to 100.
        const CPoint at = c.onCaption ? window.TopLeft() + CPoint(caption.left + 4, caption.CenterPoint().y)
                                      : window.CenterPoint() + CPoint(0, caption.Height() / 2);
        // WM_MOUSEACTIVATE carries no position, and the hit code sent below is HTCAPTION in every
        // row, so the pointer is what tells the rows apart.
        docktest::SetCursor(at.x, at.y);
        const LRESULT answer = c.mini->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()),
                                                   MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN));
        EXPECT_EQ(c.comesForward, above(c.mini, c.other)) << c.name;
        // The answer matters for the toolbar rows alone: MA_NOACTIVATE keeps the activation where
        // it is and still lets the click through. For a pane nothing is demanded of the answer.
        if (c.comesForward) {
            EXPECT_EQ(MA_NOACTIVATE, answer) << c.name;
        }
    }
}

namespace {

// A toolbar of eight plain buttons that wraps to the length it is given,
// docked at the frame's top; floated when asked.
CDARAToolBar* MakeWrappingToolbar(docktest::DockingFrameTest& test, CDARAFrameWnd* frame, UINT id,
                                  std::vector<std::unique_ptr<CWnd>>& bars, BOOL customize = FALSE)
{
    (void)test;
    // The caller docks and floats the toolbar itself; it comes back created, filled and allowed to
    // dock at any side. CBRS_SIZE_DYNAMIC in the style is what lets a floating bar change its
    // shape.
    auto* bar = new CDARAToolBar;
    bars.emplace_back(bar);
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, id))
        return nullptr;
    // Eight buttons without image or text are enough for several ways of wrapping, so halving the
    // width can lead to another number of rows.
    for (UINT i = 0; i < 8; ++i)
        bar->InsertButton(CDARAToolbarButton(id * 16 + i, -1, L""));
    if (customize)
        bar->ShowCustomizeButton(TRUE, id * 16 + 9, L"Customize...");
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

}  // namespace

TEST_F(MiniFrameTest, AFrameMovedOffTheWorkAreaKeepsACaptionsHeightOnIt)
{
    CDARAMiniFrameWnd* mini = Float(MakePane(990, CSize(120, 100)));
    ASSERT_NE(nullptr, mini);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The strip that has to stay reachable is as wide and as high as the caption is high.
    const int keep = mini->GetCaptionHeight();
    CRect window;
    mini->GetWindowRect(&window);
    const CSize size = window.Size();
    // Past the left or top the far edge is held: with the work area at 0, a strip of 17 and a
    // frame 160 wide, left becomes 0 + 17 - 160 = -143 and the right edge lies at 17. Past the
    // right or bottom the near edge is held, at 1920 - 17 = 1903 for a work area 1920 wide. A
    // position inside is taken as given.
    const struct {
        const char* name;
        CPoint to;
        CPoint expected;
    } cases[] = {
        {"far left and up", CPoint(work.left - 5000, work.top - 5000),
         CPoint(work.left + keep - size.cx, work.top + keep - size.cy)},
        {"far right and down", CPoint(work.right + 5000, work.bottom + 5000),
         CPoint(work.right - keep, work.bottom - keep)},
        {"on the work area", CPoint(work.left + 40, work.top + 30), CPoint(work.left + 40, work.top + 30)},
    };
    for (const auto& c : cases) {
        mini->SetWindowPos(nullptr, c.to.x, c.to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        mini->GetWindowRect(&window);
        EXPECT_EQ(c.expected, window.TopLeft()) << c.name;
        // The frame is shifted back and never cut to fit, so its size stays the same in every row.
        EXPECT_EQ(size, window.Size()) << c.name;
    }
    // Asked to activate, it does not take the activation from the frame.
    frame->SetActiveWindow();
    // Read back after the call instead of assuming it is the frame, so the comparison holds even
    // where the system did not grant the activation.
    const HWND active = ::GetActiveWindow();
    // SWP_NOACTIVATE is missing from the flags, so without the frame's own handling this call
    // could activate it.
    mini->SetWindowPos(&CWnd::wndTop, work.left + 60, work.top + 60, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(active, ::GetActiveWindow());
}

TEST_F(MiniFrameTest, AFloatingToolbarSnapsToItsLayoutWhileSized)
{
    CDARAToolBar* bar = MakeWrappingToolbar(*this, frame, 991, bars);
    ASSERT_NE(nullptr, bar);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(100, 100), CSize(200, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    CRect before;
    mini->GetWindowRect(&before);

    // Half as wide from the left edge: the frame does not take the proposed
    // rectangle but the toolbar's layout for that width, the right edge
    // staying where it was.
    CRect proposed = before;
    // Moves the left edge as a drag would: for a frame from 100 to 300 the proposal is 200 to 300.
    proposed.left += before.Width() / 2;
    CRect snapped = proposed;
    // WM_SIZING passes the rectangle by pointer and the frame writes its answer into it, so the
    // proposal is kept apart in its own variable for the comparison.
    mini->SendMessage(WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&snapped));
    EXPECT_NE(proposed, snapped);
    EXPECT_EQ(before.right, snapped.right);
    EXPECT_EQ(before.top, snapped.top);
    // Applies the answer as the system's sizing loop would after the message; the layout of the
    // toolbar can then be compared with the real client area.
    mini->SetWindowPos(nullptr, snapped.left, snapped.top, snapped.Width(), snapped.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    mini->GetClientRect(&client);
    // The client area fits the toolbar's layout exactly, with no empty strip and nothing cut off.
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, TRUE), client.Size());

    // A length that changes nothing keeps the frame as it is.
    CRect current;
    mini->GetWindowRect(&current);
    CRect wider = current;
    // One pixel more is not enough for another button in the row. The frame then puts its present
    // rectangle into the message, so the window does not creep with the mouse.
    wider.right += 1;
    mini->SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&wider));
    EXPECT_EQ(current, wider);

    // A pane's frame resizes freely.
    CDARAMiniFrameWnd* paneFrame = Float(MakePane(992, CSize(120, 100)));
    ASSERT_NE(nullptr, paneFrame);
    CRect paneWindow;
    paneFrame->GetWindowRect(&paneWindow);
    CRect free = paneWindow;
    free.left += 7;
    CRect freeCopy = free;
    paneFrame->SendMessage(WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&freeCopy));
    // The rectangle comes back untouched, even for an odd step of 7 pixels: a pane has no fixed
    // set of layouts to snap to.
    EXPECT_EQ(free, freeCopy);
}

TEST_F(MiniFrameTest, TheCaptionFollowsTheFocusAndTheOwnersFloatStatus)
{
    CDARAMiniFrameWnd* mini = Float(MakePane(995, CSize(120, 100)));
    ASSERT_NE(nullptr, mini);
    CDARABaseControlBar* pane = mini->GetFirstControlBar();
    ASSERT_NE(nullptr, pane);

    // Idle time: active exactly while the focus is inside the frame.
    frame->SetActiveWindow();
    frame->SetFocus();
    // Sent by hand in place of the idle loop, which does not run while the test holds the thread.
    mini->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(mini->m_bActive);
    pane->SetFocus();
    // The system may not give the pane the focus, so the active caption is checked only when it
    // really arrived. The inactive case above is checked regardless.
    if (::GetFocus() == pane->GetSafeHwnd()) {
        mini->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_TRUE(mini->m_bActive);
    }

    // The owner's float status: hide, show, and the answer to "follow my
    // activation".
    EXPECT_FALSE(mini->SendMessage(WM_FLOATSTATUS, FS_HIDE));
    EXPECT_FALSE(mini->IsWindowVisible());
    mini->SendMessage(WM_FLOATSTATUS, FS_SHOW);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(mini->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE));
    mini->SendMessage(WM_FLOATSTATUS, FS_DISABLE);
    EXPECT_FALSE(mini->IsWindowEnabled());
    mini->SendMessage(WM_FLOATSTATUS, FS_ENABLE);
    EXPECT_TRUE(mini->IsWindowEnabled());
    // Activation by the owner keeps the sync style it had.
    mini->SendMessage(WM_FLOATSTATUS, FS_ACTIVATE);
    EXPECT_TRUE(mini->GetStyle() & MFS_SYNCACTIVE);
}

TEST_F(MiniFrameTest, ASettingChangeTakesTheSystemsCaptionHeightAgain)
{
    CDARAMiniFrameWnd* mini = Float(MakePane(996, CSize(120, 100)));
    ASSERT_NE(nullptr, mini);
    // A height put in directly, so that the check below fails if the message does not read the
    // system's value again.
    mini->m_nCaptionHeight = 40;
    // wParam names the setting that changed; the metrics of the non-client area include the height
    // of small captions.
    mini->SendMessage(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSMCAPTION), mini->GetCaptionHeight());
    MINMAXINFO small = {};
    mini->AdjustMinMaxInfo(CSize(1, 1), &small);
    // The minimum size is worked out from the current caption height and not from a copy made when
    // the frame was created.
    EXPECT_EQ(mini->GetCaptionHeight() + 15, small.ptMinTrackSize.y);
    // The client area follows the new caption at once.
    CRect window, client;
    mini->GetWindowRect(&window);
    mini->GetClientRect(&client);
    CRect border;
    mini->CalcBorderSize(border);
    // Window height less both borders and the caption. With 130, borders of 4 and a caption of 17
    // that is 105. It fails if the new height is stored without having the system recalculate the
    // non-client area.
    EXPECT_EQ(window.Height() - border.top - border.bottom - mini->GetCaptionHeight(), client.Height());
}

TEST_F(MiniFrameTest, EachCaptionButtonHasATooltipWithItsText)
{
    CDARAMiniFrameWnd* mini = FloatToolbarWithCustomize(997);
    ASSERT_NE(nullptr, mini);
    CToolTipCtrl* tip = mini->GetToolTip();
    ASSERT_NE(nullptr, tip);
    ASSERT_EQ(2, mini->GetCaptionButtonCount());
    // One tool for each caption button and none besides, so the ids from 1 upwards cover them all.
    EXPECT_EQ(2, tip->GetToolCount());
    const struct {
        UINT hit;
        const wchar_t* text;
    } cases[] = {{DARA_HTMINFRAME_CLOSE, L"Close"}, {DARA_HTMINFRAME_MENU, L"Toolbar Options"}};
    for (const auto& c : cases) {
        // The tool of the button: its id is its place in the list, from 1.
        UINT_PTR id = 0;
        UINT_PTR n = 1;
        // The counter goes up after each turn of the loop, so the first button in the list gives
        // id 1. Zero stays free to mean that no button had the wanted hit code.
        for (POSITION pos = mini->m_lstCaptionButtons.GetHeadPosition(); pos; ++n)
            if (static_cast<CDARACaptionButton*>(mini->m_lstCaptionButtons.GetNext(pos))->m_nHit == c.hit)
                id = n;
        ASSERT_NE(0u, id) << c.hit;
        // Its rectangle is the button's, in client coordinates.
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        // The tooltip control finds a tool by window and id together, so both must be filled in
        // before asking.
        info.hwnd = mini->GetSafeHwnd();
        info.uId = id;
        ASSERT_TRUE(tip->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
        CRect window, client;
        mini->GetWindowRect(&window);
        mini->GetClientRect(&client);
        mini->ClientToScreen(&client);
        CRect expected = mini->FindButton(c.hit)->m_rect;
        // The button counts from the window's corner, the tool from the client area's. If the
        // client area begins at (4, 21) inside the window, the offset is (-4, -21), and a button
        // at y = 4 becomes y = -17: above the client area, hence negative.
        expected.OffsetRect(window.TopLeft() - client.TopLeft());
        EXPECT_EQ(expected, CRect(info.rect)) << c.hit;
        // And it asks its frame for the text.
        NMTTDISPINFOW request = {};
        // Built like the notification the control sends when it is about to show a tip; idFrom is
        // the tool's id, from which the frame has to find the button.
        request.hdr.hwndFrom = tip->GetSafeHwnd();
        request.hdr.idFrom = id;
        request.hdr.code = TTN_NEEDTEXTW;
        mini->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&request));
        ASSERT_NE(nullptr, request.lpszText) << c.hit;
        EXPECT_STREQ(c.text, request.lpszText) << c.hit;
    }
    // A button's own text wins.
    mini->FindButton(DARA_HTMINFRAME_CLOSE)->m_strToolTip = L"Hide these tools";
    // The text set on the button comes before the standard one for its hit code, which was "Close"
    // in the table above.
    EXPECT_EQ(CString(L"Hide these tools"), mini->CaptionButtonTipText(mini->FindButton(DARA_HTMINFRAME_CLOSE)));
}

TEST_F(MiniFrameTest, TheMenuButtonOfAToolbarsFrameOpensItsMenu)
{
    CDARAMiniFrameWnd* mini = FloatToolbarWithCustomize(998);
    ASSERT_NE(nullptr, mini);
    CDARACaptionButton* button = mini->FindButton(DARA_HTMINFRAME_MENU);
    ASSERT_NE(nullptr, button);
    // Close at the right end, the menu button to its left.
    ASSERT_NE(nullptr, mini->FindButton(DARA_HTMINFRAME_CLOSE));
    EXPECT_LT(button->m_rect.right, mini->FindButton(DARA_HTMINFRAME_CLOSE)->m_rect.left);
    // Called directly, so the opening of the menu is tested without the mouse tracking that leads
    // to it.
    mini->OnPressButton(DARA_HTMINFRAME_MENU);
    CWnd* popup = CDARAPopupMenu::s_pActivePopup;
    ASSERT_NE(nullptr, popup);
    CRect window, menu;
    mini->GetWindowRect(&window);
    popup->GetWindowRect(&menu);
    // It opens at the button, two pixels left and nine up of its corner.
    EXPECT_NEAR(window.left + button->m_rect.left - 2, menu.left, 2);
    // One entry leads to the toolbar, by its title, whose entry holds the
    // placeholder the frame replaces with the toolbar's buttons when it
    // opens; then the customize command.
    auto* open = DYNAMIC_DOWNCAST(CDARAPopupMenu, popup);
    ASSERT_NE(nullptr, open);
    ASSERT_EQ(1, open->GetMenuItemCount());
    EXPECT_EQ(CDARAToolbarCustomize::LoadLibraryString(17018), open->GetMenuItem(0)->m_strText);
    // This builds the submenu without showing it. It has no window that would delete it, so the
    // test owns the object, as it does the next level below.
    std::unique_ptr<CDARAPopupMenu> entries(open->GetMenuItem(0)->CreatePopupMenu());
    ASSERT_NE(nullptr, entries);
    ASSERT_EQ(2, entries->GetMenuItemCount());
    EXPECT_EQ(CDARAToolbarCustomize::LoadLibraryString(16104), entries->GetMenuItem(0)->m_strText);
    // The id given when the toolbar was filled: 998 * 16 + 9 = 15977. The command in the frame's
    // menu is thus the same as the toolbar's own customize button.
    EXPECT_EQ(998u * 16 + 9, entries->GetMenuItem(1)->m_nID);
    EXPECT_EQ(CString(L"Customize..."), entries->GetMenuItem(1)->m_strText);
    std::unique_ptr<CDARAPopupMenu> list(entries->GetMenuItem(0)->CreatePopupMenu());
    ASSERT_NE(nullptr, list);
    // Command 1 with the toolbar's control id as its text.
    ASSERT_EQ(1, list->GetMenuItemCount());
    EXPECT_EQ(1u, list->GetMenuItem(0)->m_nID);
    EXPECT_EQ(CString(L"998"), list->GetMenuItem(0)->m_strText);
    // Closed by message and followed by pumping, since part of the closing may still be waiting in
    // the queue. The button must then be back up.
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();
    EXPECT_FALSE(button->m_bPushed);
}

TEST_F(MiniFrameTest, ARepaintedButtonLeavesTheRestOfTheCaptionAlone)
{
    CDARAMiniFrameWnd* mini = Float(MakePane(999, CSize(160, 100)));
    ASSERT_NE(nullptr, mini);
    CDARACaptionButton* close = mini->FindButton(DARA_HTMINFRAME_CLOSE);
    ASSERT_NE(nullptr, close);
    CRect caption, window;
    mini->GetCaptionRect(caption);
    mini->GetWindowRect(&window);
    const COLORREF mark = RGB(1, 200, 3);
    // The frame printed into a marked image: the whole caption, or only
    // the button while one button is repainted alone.
    struct Case {
        const char* name;
        bool oneButton;
    } cases[] = {{"whole frame", false}, {"one button", true}};
    for (const Case& c : cases) {
        // The canvas starts filled with a colour unlikely to occur in a caption, so a pixel that
        // still has it was not painted.
        uitest::DibCanvas canvas(window.Width(), window.Height(), mark);
        // Sets by hand the region that limits painting to one button; an empty rectangle means the
        // whole caption is painted.
        if (c.oneButton)
            mini->m_rectRedraw = close->m_rect;
        ::PrintWindow(mini->GetSafeHwnd(), canvas.Dc(), 0);
        // Emptied straight after printing, or later paints of this frame would be limited to the
        // button as well.
        mini->m_rectRedraw.SetRectEmpty();
        // A sample near the left end, outside the button: it must keep the mark when the button is
        // painted alone and lose it in a full paint.
        const COLORREF captionLeft = canvas.Pixel(caption.left + 2, caption.CenterPoint().y);
        EXPECT_EQ(c.oneButton, captionLeft == mark) << c.name << ": " << uitest::DescribeColor(captionLeft);
        // Fewer marked pixels than the rectangle holds shows that the button was painted in both
        // rows. An exact count would depend on how the button is drawn.
        EXPECT_LT(canvas.CountColor(close->m_rect, mark), close->m_rect.Width() * close->m_rect.Height())
            << c.name;
    }
    // Repainting a button on the screen paints it alone and leaves no
    // region behind for the next full paint.
    mini->RedrawButton(close);
    EXPECT_TRUE(mini->m_rectRedraw.IsRectEmpty());
}

TEST_F(MiniFrameTest, MovedByTheSystemAToolbarsFrameDocksAtADockBar)
{
    // A toolbar left docked keeps the top dock bar open.
    struct Bar : CDARAControlBar {
        // A constant size keeps the top dock bar at a known height, so the point used for docking
        // below lies over it.
        CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(100, 24); }
    };
    auto* keeper = new Bar;
    bars.emplace_back(keeper);
    ASSERT_TRUE(keeper->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 24), frame, 1000));
    keeper->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(keeper, AFX_IDW_DOCKBAR_TOP);
    CDARAMiniFrameWnd* mini = FloatToolbar(1001);
    ASSERT_NE(nullptr, mini);
    // Lays the frame out after the toolbar has left, so the dock bar has its final place before
    // the pointer is put over it.
    frame->RecalcLayout();
    CDARABaseControlBar* bar = mini->GetFirstControlBar();
    ASSERT_NE(nullptr, bar);
    bar->SetDockingMode(DT_IMMEDIATE);
    // When its bar docks, the frame may be destroyed. From here on the handle is used to ask
    // whether it still exists, and the pointer is not; the bar stays valid because the list owns
    // it.
    const HWND handle = mini->GetSafeHwnd();
    // The keyboard's move loop reports each step with WM_MOVING; held over
    // the top dock bar long enough, the toolbar docks there.
    const CPoint over = Screen(300, 10);
    docktest::SetCursor(over.x, over.y);
    CRect rect;
    mini->GetWindowRect(&rect);
    // A single message is not enough, as the bar has to be held over the dock bar for a while. The
    // message is repeated until the bar docks, or the wait gives up after 3000 milliseconds.
    const bool docked = uitest::PumpUntil(
        [&] {
            if (::IsWindow(handle))
                ::SendMessage(handle, WM_MOVING, WMSZ_TOP, reinterpret_cast<LPARAM>(&rect));
            return !bar->IsFloating();
        },
        3000);
    EXPECT_TRUE(docked);
    EXPECT_FALSE(bar->GetParentMiniFrame(TRUE));
}

TEST_F(MiniFrameTest, UnderSmartDockingAToolbarsFrameMovedByTheMouseStillDocksAtADockBar)
{
    struct Bar : CDARAControlBar {
        CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(100, 24); }
    };
    auto* keeper = new Bar;
    bars.emplace_back(keeper);
    ASSERT_TRUE(keeper->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 24), frame, 1002));
    keeper->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(keeper, AFX_IDW_DOCKBAR_TOP);
    CDARAMiniFrameWnd* mini = FloatToolbar(1003);
    // The bar's frame here is dragged by its caption, with the capture and WM_MOUSEMOVE, where the
    // test before it used the system's WM_MOVING.
    ASSERT_NE(nullptr, mini);
    frame->RecalcLayout();
    CDARABaseControlBar* bar = mini->GetFirstControlBar();
    ASSERT_NE(nullptr, bar);
    // Smart docking has markers for panes only; a toolbar's frame docks as
    // soon as it has been held over a dock bar, as in immediate mode.
    bar->SetDockingMode(DT_SMART | DT_IMMEDIATE);
    GrabCaption(mini);
    ASSERT_TRUE(mini->IsMoving());
    const CPoint over = Screen(300, 10);
    docktest::SetCursor(over.x, over.y);
    // The message carries no useful point; where the bar would dock follows from the pointer
    // placed just before.
    mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    const HWND handle = mini->GetSafeHwnd();
    EXPECT_TRUE(uitest::PumpUntil(
        [&] {
            // Docking ends the drag and may destroy the frame. Once the window is gone or has lost
            // the capture, no more moves are sent, as they would no longer belong to a drag.
            if (::IsWindow(handle) && ::GetCapture() == handle)
                ::SendMessage(handle, WM_MOUSEMOVE, MK_LBUTTON, 0);
            return !bar->IsFloating();
        },
        3000));
    EXPECT_FALSE(bar->GetParentMiniFrame(TRUE));
}

namespace {

// A frame that may refuse to let its floating frames close.
class RefusingFrame : public CDARAFrameWnd {
public:
    // The mini frame asks its owner here before closing; FALSE refuses. The flag can be changed
    // between clicks on the same frame.
    BOOL OnCloseMiniFrame(CDARAMiniFrameWnd* /*pWnd*/) override { return m_bAllow; }
    BOOL m_bAllow = TRUE;
};

class OwnerDecidesTest : public MiniFrameTest {
protected:
    // Puts the refusing frame in place of the usual one. The cast in Owner() is valid just because
    // of this override.
    CDARAFrameWnd* NewFrame() override { return new RefusingFrame; }
    RefusingFrame* Owner() { return static_cast<RefusingFrame*>(frame); }
};

}  // namespace

TEST_F(OwnerDecidesTest, TheFrameThatOwnsAFloatingFrameDecidesWhetherItCloses)
{
    CDARADockingControlBar* pane = MakePane(976, CSize(120, 100));
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    const CPoint on = OnCloseButton(mini);
    ASSERT_NE(CPoint(-1, -1), on);
    CPoint local = on;
    mini->ScreenToClient(&local);
    // The points are worked out once and used for both clicks, which works because a refused click
    // leaves the frame where it was.
    auto clickClose = [&] {
        mini->SendMessage(WM_NCLBUTTONDOWN, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
        mini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    };
    // Refused: neither the close button nor WM_CLOSE hides anything.
    Owner()->m_bAllow = FALSE;
    clickClose();
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(pane->IsWindowVisible());
    mini->SendMessage(WM_CLOSE);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(pane->IsWindowVisible());
    // Even a refused click has to let go of the mouse, otherwise the second click would start with
    // a press still being tracked.
    EXPECT_EQ(nullptr, ::GetCapture());
    // Allowed: the button closes the frame and its pane.
    Owner()->m_bAllow = TRUE;
    clickClose();
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_FALSE(pane->IsWindowVisible());
    // A closed pane counts as floating still: it is hidden within its frame and not docked.
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(MiniFrameTest, ABarTakingAnothersPlaceInAFrameDecidesWhetherItRollsUp)
{
    // The frame's bar is replaced by one that asks to roll up: with the
    // mouse away, the frame rolls up to its caption by its own timer.
    CDARADockingControlBar* plain = MakePane(977, CSize(120, 100));
    // The frame is made for a pane without the roll-up style, so no timer for it is needed at this
    // point.
    CDARAMiniFrameWnd* mini = Float(plain);
    ASSERT_NE(nullptr, mini);
    CDARADockingControlBar* rolling = MakePane(978, CSize(120, 100), DARA_CBRS_FULL | DARA_CBRS_AUTO_ROLLUP);
    ASSERT_NE(nullptr, rolling);
    // The newcomer becomes a child of the frame before it takes the other's place in the list, and
    // the old bar moves out afterwards. The frame thus holds a bar throughout, and the window
    // parents agree with its list at the end.
    rolling->SetParent(mini);
    mini->ReplaceControlBar(plain, rolling);
    plain->SetParent(frame);
    EXPECT_EQ(rolling, mini->GetFirstControlBar());
    docktest::SetCursor(-5000, -5000);
    // No timer message is sent by hand here. The frame rolls up only if the replacement itself
    // started the timer, and the wait pumps messages for up to 3000 milliseconds until it fires.
    EXPECT_TRUE(uitest::PumpUntil([&] { return mini->IsRolledUp() != FALSE; }, 3000));
}

TEST_F(MiniFrameTest, AFrameForgetsABarItCouldNotFindAgainByItsId)
{
    // A bar without an id could not be found again when a saved layout
    // is loaded: the frame forgets it.
    CDARADockingControlBar* pane = MakePane(979, CSize(120, 100));
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    // A first pass with a proper id must keep the bar, which shows that the second pass removes it
    // for the id alone.
    mini->ValidateBar();
    EXPECT_EQ(1, mini->GetControlBarCount());
    // -1 is the id of windows that share no unique one, so it cannot be used to look a bar up.
    pane->SetDlgCtrlID(-1);
    mini->ValidateBar();
    EXPECT_EQ(0, mini->GetControlBarCount());
    // The frame's list is empty, but the pane's window is not destroyed by this; the fixture still
    // owns it.
    EXPECT_EQ(nullptr, mini->GetFirstControlBar());
}

namespace {

// A plain bar (no control bar) that notes the frame context menus it is
// asked to show.
class FrameMenuBar : public CDARABaseControlBar {
public:
    // Notes the frame and the point and answers TRUE, meaning the menu has been dealt with, so
    // nothing opens that the test would have to close.
    BOOL OnShowFrameContextMenu(CWnd* pFrame, CPoint point) override
    {
        m_pAskedFrame = pFrame;
        m_ptAsked = point;
        return TRUE;
    }
    CWnd* m_pAskedFrame = nullptr;
    CPoint m_ptAsked = CPoint(-1, -1);
};

}  // namespace

TEST_F(MiniFrameTest, ARightClickOnTheCaptionShowsTheFrameMenuForAnyBarItHolds)
{
    // Built by hand, since this bar is no docking bar and cannot be floated through
    // FloatControlBar like the panes above.
    auto* mini = new CDARAMiniFrameWnd;
    ASSERT_TRUE(mini->Create(L"", WS_POPUP, CRect(Screen(150, 100), CSize(160, 120)), frame));
    auto* bar = new FrameMenuBar;
    bars.emplace_back(bar);
    ASSERT_TRUE(bar->CreateEx(0, nullptr, L"plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), mini, 1107));
    // Being a child window is not enough: the frame asks the bars in its own list, so the bar has
    // to be added to it.
    mini->AddControlBar(bar);
    mini->ShowWindow(SW_SHOWNOACTIVATE);
    CRect window, caption;
    mini->GetWindowRect(&window);
    mini->GetCaptionRect(caption);
    const struct {
        const char* name;
        CPoint at;
        bool asked;
    } cases[] = {
        {"on the caption", window.TopLeft() + CPoint(caption.left + 4, caption.CenterPoint().y), true},
        {"on the bar", window.TopLeft() + CPoint(window.Width() / 2, window.Height() - 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, or the frame noted by the first click would still stand there in
        // the second.
        bar->m_pAskedFrame = nullptr;
        mini->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(mini->GetSafeHwnd()), MAKELPARAM(c.at.x, c.at.y));
        // The cast gives both branches of the choice the type of the noted pointer. On the bar the
        // answer must be null: the frame's menu belongs to the caption.
        EXPECT_EQ(c.asked ? static_cast<CWnd*>(mini) : nullptr, bar->m_pAskedFrame);
        if (c.asked) {
            EXPECT_EQ(c.at, bar->m_ptAsked);
        }
    }
    // This frame is on no list of the fixture, so the test has to destroy its window itself. The
    // bar object remains owned by the list.
    mini->DestroyWindow();
}

TEST_F(MiniFrameTest, TheOwnersActivationLeavesTheCaptionInactiveWhileTheFocusIsElsewhere)
{
    CDARAMiniFrameWnd* mini = Float(MakePane(1108, CSize(120, 100)));
    ASSERT_NE(nullptr, mini);
    frame->SetActiveWindow();
    frame->SetFocus();
    // The condition the test rests on: with the focus in the mini frame an active caption would be
    // right.
    ASSERT_NE(mini->GetSafeHwnd(), ::GetFocus());
    // The owner tells its floating frames that it was activated. The caption still goes by the
    // focus, so it must not light up, and the deactivation that follows leaves it as it is.
    mini->SendMessage(WM_FLOATSTATUS, FS_ACTIVATE);
    EXPECT_FALSE(mini->m_bActive);
    mini->SendMessage(WM_FLOATSTATUS, FS_DEACTIVATE);
    EXPECT_FALSE(mini->m_bActive);
}
