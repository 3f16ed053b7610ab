// The demos' message loop runs as an application's: a key reaches the
// windows' pre-translation before it is dispatched, and one they take is not
// dispatched at all; the loop ends when the main window goes.
#include "DemoWindow.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class KeyWindow : public CWnd {
public:
    std::vector<WPARAM> offered;     // keys seen by the pre-translation
    std::vector<WPARAM> dispatched;  // keys that reached the window itself
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd)
            return FALSE;
        offered.push_back(msg->wParam);
        return msg->wParam == 'A';  // the window's own key, as a menu or an editor takes one
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_KEYDOWN)
            dispatched.push_back(wParam);
        if (message == WM_USER) {
            DestroyWindow();
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

TEST(DemoLoop, KeysGoThroughThePreTranslationAndTheLoopEndsWithTheWindow)
{
    KeyWindow window;
    HWND hwnd = GwTestWindow(&window);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(::PostMessageW(hwnd, WM_KEYDOWN, 'A', 1));
    ASSERT_TRUE(::PostMessageW(hwnd, WM_KEYDOWN, 'B', 1));
    ASSERT_TRUE(::PostMessageW(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(uitest::RunDemoLoop(hwnd), 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(window.offered, (std::vector<WPARAM>{'A', 'B'}));
    EXPECT_EQ(window.dispatched, (std::vector<WPARAM>{'B'}));
}

}  // namespace
