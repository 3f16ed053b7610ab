// The menu button: the menu's placement, picking and dismissing (the modal
// menu is driven from a timer inside its loop), the split button's normal
// click, Enter while another popup is tracked, and its width.
#include "officeui/controls/DARAMenuButton.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>

using controls_test::RecordingHost;

namespace {

// Runs an action once from inside the menu's loop, after the menu shows.
std::function<void(HWND menuWindow)> g_inMenu;
CRect g_menuRect;

// A thread timer without a window: the menu's own message loop dispatches it, which lets test code
// run while the opening call has not returned yet. It ticks until a visible window of the
// platform's menu class turns up, then stops itself, notes the rectangle and runs the action. The
// rectangle comes first because the action may close the menu.
void CALLBACK MenuTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    if (!menu || !::IsWindowVisible(menu))
        return;
    ::KillTimer(nullptr, id);
    ::GetWindowRect(menu, &g_menuRect);
    if (g_inMenu)
        g_inMenu(menu);
}

class MenuButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_menu = ::CreatePopupMenu();
        ::AppendMenuW(m_menu, MF_STRING, 501, L"First");
        ::AppendMenuW(m_menu, MF_STRING, 502, L"Second");
        ASSERT_TRUE(m_button.Create(L"Insert", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 120, 44),
                                    m_host.Wnd(), 71));
        m_button.m_hDropMenu = m_menu;
        g_menuRect.SetRectEmpty();
        // Drops what creating the button sent to the host, so that Clicks starts from zero.
        m_host.Log().clear();
    }
    void TearDown() override
    {
        // The action may hold references to locals of a test that has ended.
        g_inMenu = nullptr;
        ::DestroyMenu(m_menu);
    }
    // Opens the menu with the action to run inside it (a safety timer ends
    // the menu if the action does not).
    void OpenWith(std::function<void(HWND)> action, std::function<void()> open)
    {
        // The opening call does not return until the menu has closed, so the action and both
        // timers must be in place before it is made.
        g_inMenu = std::move(action);
        ::SetTimer(nullptr, 0, 20, &MenuTimer);
        const UINT_PTR safety = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            ::EndMenu();
        });
        open();
        ::KillTimer(nullptr, safety);
    }
    int Clicks()
    {
        int n = 0;
        // WM_COMMAND carries the control id in the low word and the notification code in the high
        // word; the comparison adds 0 or 1.
        for (const auto& m : m_host.Of(WM_COMMAND))
            n += LOWORD(m.wParam) == 71 && HIWORD(m.wParam) == BN_CLICKED;
        return n;
    }
    RecordingHost m_host;
    CDARAMenuButton m_button;
    HMENU m_menu = nullptr;
};

TEST_F(MenuButton, OpensBelowTheButtonAndDismissingSendsNothing)
{
    CRect window;
    m_button.GetWindowRect(&window);
    EXPECT_EQ(CPoint(window.left, window.bottom), m_button.GetMenuPosition());
    m_button.m_bPressedWhileOpen = TRUE;
    BOOL pressedInside = FALSE;
    OpenWith([&](HWND) {
        // Read inside the menu, because both states are gone again by the time the button-down
        // message returns.
        pressedInside = m_button.IsPressed() && m_button.IsMenuOpen();
        ::EndMenu();
    },
             [&] { m_button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); });
    EXPECT_EQ(m_button.GetMenuPosition(), g_menuRect.TopLeft());
    EXPECT_TRUE(pressedInside);
    EXPECT_FALSE(m_button.IsPressed());
    EXPECT_FALSE(m_button.IsMenuOpen());
    // The release comes after the menu has closed and must not count as a click of its own.
    m_button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(0, m_button.m_nChosenCommand);
    EXPECT_EQ(0, Clicks());
}

TEST_F(MenuButton, OnTheRightItOpensAtTheTopRightCorner)
{
    m_button.m_bMenuOnRight = TRUE;
    CRect window;
    m_button.GetWindowRect(&window);
    EXPECT_EQ(CPoint(window.right, window.top), m_button.GetMenuPosition());
    OpenWith([](HWND) { ::EndMenu(); }, [&] { m_button.SendMessage(WM_KEYDOWN, VK_SPACE); });
    EXPECT_EQ(CPoint(window.right, window.top), g_menuRect.TopLeft());
}

TEST_F(MenuButton, APickedCommandIsKeptAndNotified)
{
    // The keys are posted, not sent, because the menu takes them from the message queue. Nothing
    // is selected when it opens: the first Down selects First, the second Second, and Enter picks
    // 502.
    OpenWith(
        [](HWND menu) {
            ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        },
        [&] { m_button.SendMessage(WM_KEYDOWN, VK_DOWN); });
    EXPECT_EQ(502, m_button.m_nChosenCommand);
    EXPECT_EQ(1, Clicks());
}

TEST_F(MenuButton, SplitButtonClicksLeftOfTheArrow)
{
    m_button.m_bSplit = TRUE;
    // A leftover choice: a click on the main part must reset it to 0, so that the handler of the
    // click does not take it for a picked command.
    m_button.m_nChosenCommand = 77;
    m_button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    m_button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(0, m_button.m_nChosenCommand);
    EXPECT_EQ(1, Clicks());
    EXPECT_TRUE(g_menuRect.IsRectEmpty());
    // The arrow part opens the menu.
    const CPoint arrow = m_button.GetArrowRect().CenterPoint();
    OpenWith([](HWND) { ::EndMenu(); },
             [&] { m_button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y)); });
    m_button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(arrow.x, arrow.y));
    EXPECT_FALSE(g_menuRect.IsRectEmpty());
    EXPECT_EQ(1, Clicks());
}

namespace {

// Makes the drawing method public, so that it can paint into a bitmap of the test's choosing.
class DrawnMenuButton : public CDARAMenuButton {
public:
    using CDARAMenuButton::OnDrawText;
};

}  // namespace

TEST_F(MenuButton, SplitLineMovesByThePushOffsetWithoutTheSystemTheme)
{
    DrawnMenuButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 60, 120, 84), m_host.Wnd(), 73));
    button.m_bSplit = TRUE;
    button.m_bDontUseWinXPTheme = TRUE;
    const CRect rect(0, 0, 100, 24);
    // The arrow part is the glyph plus 10 pixels at the right edge. With a glyph 9 wide, for
    // instance, it would start at 100 - 19 = 81, and the line is looked for at 81 plus the push
    // offset.
    const int arrowLeft = rect.right - (CDARAMenuGlyphs::GetGlyphSize().cx + 10);
    const COLORREF dark = DARAGlobals().m_clrDarkShadow;
    uitest::DibCanvas canvas(rect.Width(), rect.Height(), RGB(1, 2, 3));
    button.OnDrawText(CDC::FromHandle(canvas.Dc()), rect, 0);
    const int x = arrowLeft + button.m_sizePushOffset.cx;
    const int y = rect.Height() / 2 + button.m_sizePushOffset.cy;
    EXPECT_EQ(dark, canvas.Pixel(x, y)) << uitest::DescribeColor(canvas.Pixel(x, y));
    // The unshifted column must stay free of the line. That needs a push offset with a nonzero
    // width, or both checks would look at the same pixel.
    EXPECT_NE(dark, canvas.Pixel(arrowLeft, y));
    button.DestroyWindow();
}

TEST_F(MenuButton, EnterBelongsToATrackedPopup)
{
    // A library popup tracked for its choice, as a context menu is.
    HMENU tracked = ::CreatePopupMenu();
    ::AppendMenuW(tracked, MF_STRING, 601, L"Tracked");
    auto* popup = new CDARAPopupMenu;
    popup->m_bTrackMode = TRUE;
    ASSERT_TRUE(popup->Create(m_host.Wnd(), 300, 300, tracked, FALSE, TRUE));
    ASSERT_EQ(popup, CDARAPopupMenu::GetActiveTrackedPopup());
    // The popup's own key message: the button leaves it alone.
    MSG popupKey{m_host.Get(), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_FALSE(m_button.PreTranslateMessage(&popupKey));
    MSG enter{m_button.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_FALSE(m_button.PreTranslateMessage(&enter));
    EXPECT_TRUE(g_menuRect.IsRectEmpty());
    EXPECT_FALSE(m_button.IsMenuOpen());
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();
    ASSERT_EQ(nullptr, CDARAPopupMenu::GetActiveTrackedPopup());
    // The same message as before, now without a tracked popup: the call itself runs the menu and
    // returns TRUE after it closes.
    OpenWith([](HWND) { ::EndMenu(); }, [&] { EXPECT_TRUE(m_button.PreTranslateMessage(&enter)); });
    EXPECT_FALSE(g_menuRect.IsRectEmpty());
    // Without a menu nothing opens.
    m_button.m_hDropMenu = nullptr;
    g_menuRect.SetRectEmpty();
    EXPECT_TRUE(m_button.PreTranslateMessage(&enter));
    EXPECT_TRUE(g_menuRect.IsRectEmpty());
}

// Without the platform's menu, the library's popup is tracked for the
// choice when a context-menu manager exists.
CRect g_libraryMenuRect;

// Works like MenuTimer, but asks the library for its tracked popup instead of looking for a window
// by class. The posted keys wait until the callback has returned and are then handled while the
// popup is tracked.
void CALLBACK LibraryMenuTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    CDARAPopupMenu* popup = CDARAPopupMenu::GetActiveTrackedPopup();
    if (!popup || !popup->IsWindowVisible())
        return;
    ::KillTimer(nullptr, id);
    popup->GetWindowRect(&g_libraryMenuRect);
    // Down twice, then Enter: the second command.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN})
        ::PostMessageW(popup->GetSafeHwnd(), WM_KEYDOWN, key, 0);
}

TEST_F(MenuButton, TheLibrarysMenuIsUsedWhenAManagerExistsAndThePlatformMenuIsOff)
{
    CDARAContextMenuManager manager;
    manager.m_dwTrackTimeoutMs = uitest::ScaledWait(5000);
    m_button.m_bPlatformMenu = FALSE;
    // Puts the focus away from the button, so that finding it there at the end shows that the
    // button took it.
    m_host.Wnd()->SetFocus();
    g_libraryMenuRect.SetRectEmpty();
    const UINT_PTR watch = ::SetTimer(nullptr, 0, 20, &LibraryMenuTimer);
    // A platform menu would never be the library's: end it.
    const UINT_PTR safety = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        ::EndMenu();
    });
    // Returns once the choice is made, because the popup is tracked in a loop; the checks below
    // can therefore read the result directly.
    m_button.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    ::KillTimer(nullptr, safety);
    ::KillTimer(nullptr, watch);
    ASSERT_FALSE(g_libraryMenuRect.IsRectEmpty()) << "the library's popup showed";
    CRect button;
    m_button.GetWindowRect(&button);
    EXPECT_EQ(button.left, g_libraryMenuRect.left);
    EXPECT_EQ(button.bottom, g_libraryMenuRect.top);
    EXPECT_EQ(502, m_button.m_nChosenCommand);
    EXPECT_EQ(1, Clicks());
    EXPECT_EQ(m_button.GetSafeHwnd(), ::GetFocus()) << "the button has the focus back";
    EXPECT_FALSE(m_button.IsMenuOpen());
}

TEST_F(MenuButton, IsWiderThanAPlainButtonByTheGlyph)
{
    CDARAButton plain;
    ASSERT_TRUE(plain.Create(L"Insert", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 60, 120, 84),
                             m_host.Wnd(), 72));
    const CSize plainSize = plain.SizeToContent(TRUE);
    // Called without an argument it also resizes the window, which the width check below relies
    // on.
    const CSize size = m_button.SizeToContent();
    EXPECT_EQ(plainSize.cx + CDARAMenuGlyphs::GetGlyphSize().cx, size.cx);
    EXPECT_EQ(plainSize.cy, size.cy);
    CRect window;
    m_button.GetWindowRect(&window);
    EXPECT_EQ(size.cx, window.Width());
    // Without this code a dialog would use the arrow keys to move the focus, and Down would not
    // reach the button to open its menu.
    EXPECT_EQ(static_cast<UINT>(DLGC_WANTARROWS), static_cast<UINT>(m_button.SendMessage(WM_GETDLGCODE)));
}

}  // namespace
