// The caption bar: text and button rectangles, its drawing, the close
// button's command, chosen colours across a system colour change, and the
// popup that lifts the pane's child out and docks it again at the pin.
#include "cmdbars/common/Caption.h"
#include "cmdbars/common/ColorTable.h"

#include "ControlHost.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// A caption whose button cannot be made says so with FALSE in both modes, never with a
// non-zero value a caller would take for success.
HHOOK g_refuseButtons = nullptr;
LRESULT CALLBACK RefuseButtons(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        wchar_t name[32] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 32);
        if (create && _wcsicmp(name, L"Button") == 0)
            return 1;
    }
    return ::CallNextHookEx(g_refuseButtons, code, wParam, lParam);
}

TEST(Caption, ACaptionWithoutItsButtonIsNotMade)
{
    ControlHost host;
    g_refuseButtons = ::SetWindowsHookExW(WH_CBT, RefuseButtons, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_refuseButtons, nullptr);
    for (DWORD style : {DWORD(0), DWORD(TKCS_CLOSE_BUTTON)}) {
        CTKCaption caption;
        EXPECT_EQ(caption.Create(&host, L"Details", style, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 21), 7), FALSE)
            << "style " << style;
    }
    ::UnhookWindowsHookEx(g_refuseButtons);
    CTKCaption caption;
    EXPECT_EQ(caption.Create(&host, L"Details", TKCS_CLOSE_BUTTON, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 21), 7),
              TRUE);
    // The close button is a plain owner-drawn button; its cross is drawn, not an icon style.
    EXPECT_EQ(caption.GetCaptionButton().GetStyle() & (BS_ICON | BS_OWNERDRAW), static_cast<DWORD>(BS_OWNERDRAW));
}

TEST(Caption, TextAndCloseButtonRectangles)
{
    ControlHost host;
    CTKCaption caption;
    ASSERT_EQ(caption.Create(&host, L"A twenty char title!", TKCS_CLOSE_BUTTON, WS_CHILD | WS_VISIBLE,
                             CRect(0, 0, 100, 21), 77), 1);
    EXPECT_EQ(caption.m_dwCaptionStyle, static_cast<DWORD>(TKCS_CLOSE_BUTTON));
    // The caption keeps and draws its text; the static window holds none.
    EXPECT_EQ(caption.GetWindowTextLength(), 0);
    EXPECT_STREQ(static_cast<LPCWSTR>(caption.m_strWindowText), L"A twenty char title!");
    EXPECT_EQ(CTKCaption().Create(nullptr, L"x", 0, WS_CHILD, CRect(0, 0, 10, 10), 1), 0) << "no window, no parent";
    EXPECT_EQ(caption.GetTextRect(), CRect(0, 0, 100, 21));  // the text is wider than the caption
    caption.m_hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    EXPECT_EQ(caption.GetTextRect().right, 82);
    caption.m_nBorder = 2;
    EXPECT_EQ(caption.GetTextRect(), CRect(2, 2, 84, 19));
    caption.m_nBorder = 0;

    // The close button: 16 x 15, 2 pixels from the right edge, centred.
    EXPECT_EQ(caption.GetButtonRect(), CRect(82, 3, 98, 18));
    CRect button;
    caption.GetCaptionButton().GetWindowRect(&button);
    caption.ScreenToClient(&button);
    EXPECT_EQ(button, CRect(82, 3, 98, 18));
    EXPECT_TRUE(caption.GetCaptionButton().IsWindowVisible());
    ASSERT_NE(caption.GetCaptionButton().GetImage(), nullptr);
    EXPECT_EQ(caption.GetCaptionButton().GetImage()->GetExtent(), CSize(16, 15));

    // Clicking it tells the owner with the caption's own id.
    caption.GetCaptionButton().SendMessage(BM_CLICK);
    ASSERT_EQ(host.m_commands.size(), 1u);
    EXPECT_EQ(host.m_commands[0].wParam, 77u);
    EXPECT_EQ(host.m_commands[0].lParam, reinterpret_cast<LPARAM>(caption.GetSafeHwnd()));

    CTKCaption empty;
    ASSERT_TRUE(empty.Create(&host, L"", 0, WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), 78));
    EXPECT_TRUE(empty.GetTextRect().IsRectEmpty());
    EXPECT_TRUE(empty.m_bTextButton);
    EXPECT_FALSE(empty.GetCaptionButton().IsWindowVisible());
}

TEST(Caption, BackgroundFramesAndIcon)
{
    ControlHost host;
    CTKCaption caption;
    ASSERT_TRUE(caption.Create(&host, L"", TKCS_ETCHED, WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 24), 1));
    caption.SetCaptionColors(RGB(10, 20, 30), RGB(40, 50, 60), RGB(255, 255, 255));
    caption.m_nBorder = 2;
    uitest::DibCanvas canvas(80, 24);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    caption.DrawCaptionBack(dc, CRect(0, 0, 80, 24));
    const COLORREF shadow = CTKPColorTable::Get().GetColor(COLOR_3DSHADOW),
                   highlight = CTKPColorTable::Get().GetColor(COLOR_3DHILIGHT);
    EXPECT_EQ(canvas.Pixel(0, 0), shadow);
    EXPECT_EQ(canvas.Pixel(79, 23), highlight);
    EXPECT_EQ(canvas.Pixel(1, 1), highlight);
    EXPECT_EQ(canvas.Pixel(78, 22), shadow);
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(10, 20, 30));  // the border margin
    EXPECT_EQ(canvas.Pixel(3, 3), RGB(40, 50, 60));
    EXPECT_EQ(canvas.Pixel(40, 12), RGB(40, 50, 60));

    caption.m_nBorder = 0;
    caption.m_dwCaptionStyle = TKCS_RAISED;
    caption.DrawCaptionBack(dc, CRect(0, 0, 80, 24));
    EXPECT_EQ(canvas.Pixel(0, 0), highlight);
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(40, 50, 60));

    // The icon sits at the right, inside the border.
    canvas.Fill(RGB(255, 255, 255));
    caption.m_hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    caption.m_sizeIcon = CSize(16, 16);
    caption.DrawCaptionIcon(dc, CRect(0, 0, 80, 24));
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 62, 24), RGB(255, 255, 255)), 62 * 24);
    EXPECT_LT(canvas.CountColor(CRect(62, 4, 78, 20), RGB(255, 255, 255)), 16 * 16);
}

TEST(Caption, ChosenColoursSurviveASystemColourChange)
{
    ControlHost host;
    CTKCaption chosen, plain;
    ASSERT_TRUE(chosen.Create(&host, L"x", 0, WS_CHILD, CRect(0, 0, 50, 20), 1));
    ASSERT_TRUE(plain.Create(&host, L"y", 0, WS_CHILD, CRect(0, 0, 50, 20), 2));
    chosen.SetCaptionColors(RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3));
    plain.m_clrBackground = RGB(9, 9, 9);
    chosen.SendMessage(WM_SYSCOLORCHANGE);
    plain.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(chosen.m_clrBackground, RGB(2, 2, 2));
    EXPECT_EQ(chosen.m_clrText, RGB(3, 3, 3));
    EXPECT_EQ(plain.m_clrBackground, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(plain.m_clrText, ::GetSysColor(COLOR_BTNTEXT));
    // Caption buttons share their theme; each is drawn in its own caption's colours.
    uitest::DibCanvas canvas(20, 20);
    for (CTKCaption* caption : {&chosen, &plain}) {
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_BUTTON;
        draw.hwndItem = caption->GetCaptionButton().GetSafeHwnd();
        draw.hDC = canvas.Dc();
        draw.rcItem = {0, 0, 20, 20};
        caption->GetCaptionButton().DrawItem(&draw);
        EXPECT_EQ(canvas.Pixel(1, 1), caption->m_clrBackground);
    }
}

TEST(Caption, ThePopupLiftsTheChildOutAndThePinDocksItAgain)
{
    ControlHost frame(CRect(100, 100, 500, 400));
    CWnd pane, child;
    ASSERT_TRUE(pane.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &frame, 10));
    ASSERT_TRUE(child.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 20, 200, 300), &pane, 11));
    CTKCaption caption;
    ASSERT_TRUE(caption.Create(&pane, L"Details", 0, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), 12));
    caption.SetChildWindow(&child, &frame);
    EXPECT_EQ(caption.m_nOffset, 20);
    // The notify window becomes the caption's owner: its notifications go there, not to the pane.
    ASSERT_NE(caption.GetOwner(), nullptr);
    EXPECT_EQ(caption.GetOwner()->GetSafeHwnd(), frame.GetSafeHwnd());
    EXPECT_TRUE(caption.GetCaptionButton().IsWindowVisible());

    ASSERT_TRUE(caption.ShowPopup());
    CTKCaptionPopupWnd* popup = caption.GetPopup();
    ASSERT_NE(popup, nullptr);
    // Over the pane: its top-left corner, two edges wider and taller.
    CRect lifted, paneArea;
    popup->GetWindowRect(&lifted);
    pane.GetClientRect(&paneArea);
    pane.ClientToScreen(&paneArea);
    EXPECT_EQ(lifted.TopLeft(), paneArea.TopLeft());
    EXPECT_EQ(lifted.Width(), paneArea.Width() + 2 * ::GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(lifted.Height(), paneArea.Height() + 2 * ::GetSystemMetrics(SM_CYEDGE));
    // The focus check runs on its own below: other programs may hold the focus.
    ::KillTimer(popup->GetSafeHwnd(), CTKCaptionPopupWnd::TIMER_FOCUS);
    EXPECT_EQ(::GetParent(child.GetSafeHwnd()), popup->GetSafeHwnd());
    EXPECT_TRUE(caption.GetCaptionButton().GetState() & BST_PUSHED);
    ASSERT_NE(popup->GetOwnCaption(), nullptr);
    EXPECT_STREQ(static_cast<LPCWSTR>(popup->GetOwnCaption()->m_strWindowText), L"Click push pin to keep open");
    // Raised, with its text centred.
    EXPECT_EQ(popup->GetOwnCaption()->m_dwCaptionStyle, static_cast<DWORD>(TKCS_RAISED));
    EXPECT_TRUE(popup->GetOwnCaption()->GetStyle() & SS_CENTER);
    EXPECT_TRUE(caption.ShowPopup());  // already open
    EXPECT_EQ(caption.GetPopup(), popup);

    // The pin posts its message; the caption docks the child again.
    popup->GetPinButton().SendMessage(BM_CLICK);
    uitest::PumpUntil([&] { return caption.GetPopup() == nullptr; }, 2000);
    EXPECT_EQ(caption.GetPopup(), nullptr);
    EXPECT_EQ(::GetParent(child.GetSafeHwnd()), pane.GetSafeHwnd());
    EXPECT_FALSE(caption.GetCaptionButton().IsWindowVisible());
    CRect place;
    child.GetWindowRect(&place);
    pane.ScreenToClient(&place);
    EXPECT_EQ(place.top, 20);
    bool told = false;
    for (const auto& c : frame.m_commands)
        told = told || c.message == XTWM_CAPTION_PUSHPIN;
    EXPECT_TRUE(told);
}

TEST(Caption, ThePopupClosesWhenTheFocusLeavesIt)
{
    ControlHost frame(CRect(100, 100, 500, 400));
    CWnd pane, child, elsewhere;
    ASSERT_TRUE(pane.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &frame, 10));
    ASSERT_TRUE(child.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 20, 200, 300), &pane, 11));
    ASSERT_TRUE(elsewhere.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(250, 0, 350, 20), &frame, 13));
    CTKCaption caption;
    ASSERT_TRUE(caption.Create(&pane, L"Details", 0, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), 12));
    caption.SetChildWindow(&child, &frame);
    ASSERT_TRUE(caption.ShowPopup());
    CTKCaptionPopupWnd* popup = caption.GetPopup();
    ::KillTimer(popup->GetSafeHwnd(), CTKCaptionPopupWnd::TIMER_FOCUS);
    // The focus is given to the check: other programs may hold the real one.
    EXPECT_FALSE(popup->CheckFocus(child.GetSafeHwnd()));
    EXPECT_FALSE(popup->CheckFocus(popup->GetPinButton().GetSafeHwnd()));
    uitest::PumpPending();
    EXPECT_EQ(caption.GetPopup(), popup) << "the child's own focus keeps it open";
    EXPECT_TRUE(popup->CheckFocus(elsewhere.GetSafeHwnd()));
    EXPECT_TRUE(uitest::PumpUntil([&] { return caption.GetPopup() == nullptr; }, 3000));
    EXPECT_EQ(::GetParent(child.GetSafeHwnd()), pane.GetSafeHwnd());
    EXPECT_FALSE(caption.GetCaptionButton().GetState() & BST_PUSHED);
}

}  // namespace
