// The mini frame's caption: its close button (only for bars that may
// close), closing by it, hit codes of a toolbar's frame, and rolling up to
// the caption when the mouse leaves a frame whose bar asks for it.
#include "DockingFixture.h"

#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <gtest/gtest.h>

namespace {

class MiniFrameTest : public docktest::DockingFrameTest {
protected:
    CDARAMiniFrameWnd* Float(CDARADockingControlBar* pane)
    {
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_TOP);
        pane->FloatControlBar(CRect(Screen(200, 120), CSize(160, 130)), DM_UNKNOWN, true);
        return pane->GetParentMiniFrame();
    }
    // A 120 x 26 toolbar floating in its own frame.
    CDARAMiniFrameWnd* FloatToolbar(UINT id)
    {
        struct Bar : CDARAToolBar {
            CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(120, 26); }
        };
        auto* bar = new Bar;
        bars.emplace_back(bar);
        if (!bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame, id))
            return nullptr;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        if (!bar->FloatControlBar(CRect(Screen(200, 120), CSize(130, 50)), DM_UNKNOWN, true))
            return nullptr;
        return bar->GetParentMiniFrame();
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
    EXPECT_EQ(static_cast<int>(DARA_HTMINFRAME_CLOSE),
              closable->HitTest(window.TopLeft() + close->m_rect.CenterPoint(), TRUE));
    EXPECT_EQ(HTCAPTION, closable->HitTest(window.TopLeft() + CPoint(10, caption.CenterPoint().y), TRUE));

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
    CRect window;
    mini->GetWindowRect(&window);
    const CPoint on = window.TopLeft() + close->m_rect.CenterPoint();
    mini->SendMessage(WM_NCLBUTTONDOWN, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(close->m_bPushed);
    CPoint local = on;
    mini->ScreenToClient(&local);
    mini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetCapture());
    // Shown again, the pane floats where it was.
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(MiniFrameTest, AFrameRollsUpToItsCaptionUnlessPinned)
{
    CDARADockingControlBar* pane = MakePane(974, CSize(120, 100), DARA_CBRS_FULL | DARA_CBRS_AUTO_ROLLUP);
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    ASSERT_NE(nullptr, mini->FindButton(DARA_HTPIN));  // rolling frames get a pin
    CRect full;
    mini->GetWindowRect(&full);
    CRect client;
    mini->GetClientRect(&client);

    docktest::SetCursor(-5000, -5000);
    mini->SendMessage(WM_TIMER, CDARAMiniFrameWnd::kRollUpTimer, 0);
    EXPECT_TRUE(mini->IsRolledUp());
    CRect rolled;
    mini->GetWindowRect(&rolled);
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
    EXPECT_FALSE(mini->IsRolledUp());
}

TEST_F(MiniFrameTest, AToolbarsFrameResizesByItsEdgesOnly)
{
    CDARAMiniFrameWnd* mini = FloatToolbar(975);
    ASSERT_NE(nullptr, mini);
    EXPECT_TRUE(mini->HoldsToolBar());
    CRect window;
    mini->GetWindowRect(&window);
    EXPECT_EQ(HTTOP, mini->HitTest(CPoint(window.left + 1, window.top + 1), TRUE));
    EXPECT_EQ(HTBOTTOM, mini->HitTest(CPoint(window.right - 1, window.bottom - 1), TRUE));
    EXPECT_EQ(HTLEFT, mini->HitTest(CPoint(window.left + 1, window.CenterPoint().y), TRUE));
}

TEST_F(MiniFrameTest, TheFrameCannotShrinkBelowItsBarsMinimum)
{
    CDARADockingControlBar* pane = MakePane(976, CSize(120, 100));
    pane->SetMinSize(CSize(80, 60));
    CDARAMiniFrameWnd* mini = Float(pane);
    ASSERT_NE(nullptr, mini);
    MINMAXINFO info = {};
    mini->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    CRect border;
    mini->CalcBorderSize(border);
    EXPECT_EQ(80 + border.left + border.right, info.ptMinTrackSize.x);
    EXPECT_EQ(60 + mini->GetCaptionHeight() + border.top + border.bottom, info.ptMinTrackSize.y);

    // A tiny bar still leaves room for the caption and its close button.
    MINMAXINFO small = {};
    mini->AdjustMinMaxInfo(CSize(1, 1), &small);
    EXPECT_GE(small.ptMinTrackSize.x, CDARACaptionButton(DARA_HTMINFRAME_CLOSE).GetSize().cx);
    EXPECT_EQ(mini->GetCaptionHeight() + 15, small.ptMinTrackSize.y);
}

TEST_F(MiniFrameTest, ACaptionButtonIsTrackedFromHoverToRelease)
{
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
        const CPoint on = window.TopLeft() + close->m_rect.CenterPoint();
        const CPoint away = window.TopLeft() + CPoint(caption.left + 6, caption.CenterPoint().y);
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
        EXPECT_FALSE(mini->IsMoving());

        // Pressed, it shows pushed only while the mouse is over it.
        mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, local(away));
        EXPECT_FALSE(close->m_bFocused);
        EXPECT_TRUE(close->m_bPushed);
        EXPECT_EQ(mini->GetSafeHwnd(), ::GetCapture());
        mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, local(on));
        EXPECT_TRUE(close->m_bFocused);

        mini->SendMessage(WM_LBUTTONUP, 0, local(c.releasedOver ? on : away));
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_FALSE(close->m_bPushed);
        EXPECT_FALSE(close->m_bFocused);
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
        ASSERT_TRUE(popup->Create(frame, Screen(20, 20).x, Screen(20, 20).y, menu.Detach(), FALSE, TRUE));
        const HWND popupWnd = popup->GetSafeHwnd();
        ASSERT_EQ(popup, CDARAPopupMenu::s_pActivePopup);

        // While the menu is open, the caption's buttons are not tracked.
        CRect window;
        mini->GetWindowRect(&window);
        const CPoint on = window.TopLeft() + close->m_rect.CenterPoint();
        mini->SendMessage(WM_NCMOUSEMOVE, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
        EXPECT_FALSE(close->m_bFocused);
        EXPECT_NE(mini->GetSafeHwnd(), ::GetCapture());

        if (c.onButton)
            mini->SendMessage(WM_NCLBUTTONDOWN, DARA_HTMINFRAME_CLOSE, MAKELPARAM(on.x, on.y));
        else
            GrabCaption(mini);
        EXPECT_FALSE(::IsWindow(popupWnd));
        EXPECT_EQ(nullptr, CDARAPopupMenu::s_pActivePopup);
        // And the press goes on as it would without the menu.
        EXPECT_EQ(c.onButton, close->m_bPushed != FALSE);
        EXPECT_EQ(!c.onButton, mini->IsMoving() != FALSE);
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
    for (const auto& c : cases) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        EXPECT_TRUE(mini->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(mini->GetSafeHwnd()),
                                      MAKELPARAM(c.hit, WM_MOUSEMOVE)))
            << c.hit;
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
        {"a toolbar's client area", toolbarFrame, paneFrame, false, false},
        {"a pane's caption", paneFrame, toolbarFrame, true, false},
    };
    for (const auto& c : cases) {
        c.other->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(above(c.other, c.mini)) << c.name;
        CRect window, caption;
        c.mini->GetWindowRect(&window);
        c.mini->GetCaptionRect(caption);
        const CPoint at = c.onCaption ? window.TopLeft() + CPoint(caption.left + 4, caption.CenterPoint().y)
                                      : window.CenterPoint() + CPoint(0, caption.Height() / 2);
        docktest::SetCursor(at.x, at.y);
        const LRESULT answer = c.mini->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()),
                                                   MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN));
        EXPECT_EQ(c.comesForward, above(c.mini, c.other)) << c.name;
        if (c.comesForward)
            EXPECT_EQ(MA_NOACTIVATE, answer) << c.name;
    }
}
