// Real input under Xvfb: a mouse click through SendInput presses a button,
// typed text reaches an edit box, and the window is captured for review.
#include "UiHarness.h"
#include "classlib/Afx.h"

#include <gtest/gtest.h>

namespace {

class CInputWindow : public CWnd {
public:
    int m_clicks = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 10 && HIWORD(wParam) == BN_CLICKED)
            m_clicks++;
        return CWnd::OnCommand(wParam, lParam);
    }
};

}  // namespace

TEST(RealInput, ClicksAndKeysReachTheWindowsUnderTheMouseAndFocus)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    CInputWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, nullptr, L"input", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200),
                             nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create(L"Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &wnd, 10));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 50, 190, 75), &wnd, 11));
    wnd.SetForegroundWindow();
    // The window must be on the screen before the mouse goes there.
    uitest::PumpUntil([&] { return ::GetForegroundWindow() == wnd.m_hWnd; }, 2000);

    CRect r;
    button.GetWindowRect(&r);
    uitest::SendMouseClick(r.CenterPoint());
    EXPECT_TRUE(uitest::PumpUntil([&] { return wnd.m_clicks == 1; }, 5000)) << "clicks seen: " << wnd.m_clicks;

    edit.SetFocus();
    uitest::SendText(L"hello");
    EXPECT_TRUE(uitest::PumpUntil([&] { return edit.GetWindowText() == L"hello"; }, 5000))
        << "the edit box got other text";

    // What the screen shows: the button's face where the button is.
    uitest::DibCanvas canvas(200, 100, RGB(1, 2, 3));
    ASSERT_TRUE(uitest::CaptureWindow(wnd.m_hWnd, canvas));
    canvas.SavePng(L"classlib-real-input");
    EXPECT_GT(canvas.CountColor(CRect(12, 12, 88, 38), ::GetSysColor(COLOR_BTNFACE)), 0);
    EXPECT_EQ(0, canvas.CountColor(CRect(0, 0, 200, 100), RGB(1, 2, 3))) << "every pixel came from the screen";
    wnd.DestroyWindow();
}
