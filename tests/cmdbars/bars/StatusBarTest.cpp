// The status bar: panes from indicators, parts after layout, text updates,
// command updates, the message pane as window text and themed drawing.
#include "BarTestKit.h"
#include "../common/FakeSystem.h"

#include "BarsTestApp.h"
#include "TestWindows.h"
#include "classlib/CmdUI.h"
#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/common/ColorTable.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The control is asked twice: with a count of 0 it returns just the number of parts, then it fills
// an array of that size with the right edge of each part in client coordinates.
std::vector<int> Parts(HWND bar)
{
    int count = static_cast<int>(::SendMessageW(bar, SB_GETPARTS, 0, 0));
    // A count of zero or less gives an empty vector; cast straight to size_t, a negative one would
    // become a huge size.
    std::vector<int> parts(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        ::SendMessageW(bar, SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(parts.data()));
    return parts;
}

// Reads the text the control itself holds for a part, which can differ from the pane's own text: a
// disabled pane or an update still waiting leaves the two apart. SB_GETTEXTW carries no buffer
// size, so a part's text must fit in 255 characters and the terminator.
std::wstring PartText(HWND bar, int part)
{
    wchar_t text[256] = {};
    ::SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

// Counts SB_SETTEXT messages sent to one window.
class SetTextCounter {
public:
    explicit SetTextCounter(HWND target)
    {
        // The target and count are static because a hook procedure gets no pointer to its object.
        // So one counter can be in use at a time, and making a new one starts again from zero.
        s_target = target;
        s_count = 0;
        // Hooking just the current thread needs no module handle and is enough here, as the test
        // creates the bar and sends its messages on that thread.
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~SetTextCounter() { ::UnhookWindowsHookEx(m_hook); }
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        auto* message = reinterpret_cast<CWPSTRUCT*>(lParam);
        // This hook runs before the window procedure gets a sent message, so it counts what is
        // passed to the control, whether or not the control accepts it. A negative code must go on
        // to the next hook untouched.
        if (code >= 0 && message->hwnd == s_target && message->message == SB_SETTEXTW)
            ++s_count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND s_target = nullptr;
    static inline int s_count = 0;
    HHOOK m_hook;
};

TEST(StatusBar, IndicatorsMakePanesWithStringTextsAndAStretchingMessagePane)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    ASSERT_EQ(bar.GetPaneCount(), 4);
    EXPECT_EQ(bar.GetPaneText(1), CString(L"CAP"));
    EXPECT_EQ(bar.GetPaneText(2), CString(L"NUM"));
    EXPECT_EQ(bar.GetPaneText(3), CString(L"SCRL"));
    EXPECT_EQ(bar.GetPaneStyle(0), static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
    // The message pane has no string to measure, so its starting width is a quarter of the screen:
    // 480 on a screen 1920 wide. Layout then stretches it.
    EXPECT_EQ(bar.GetPane(0)->width, ::GetSystemMetrics(SM_CXSCREEN) / 4);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 2);
    // An unknown command gives -1 and an index past the last pane gives null, so callers can probe
    // without checking first.
    EXPECT_EQ(bar.CommandToIndex(4711), -1);
    EXPECT_EQ(bar.GetPane(7), nullptr);
    EXPECT_EQ(::SendMessageW(bar.GetSafeHwnd(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(bar.font.GetSafeHandle()));

    // The frame lays the bar out along its bottom edge.
    frame.RecalcLayout();
    CRect client, window;
    frame.GetClientRect(&client);
    bar.GetWindowRect(&window);
    frame.ScreenToClient(&window);
    EXPECT_EQ(window.bottom, client.bottom);
    EXPECT_EQ(window.Width(), client.Width());
    EXPECT_GE(window.Height(), 20);  // SB_SETMINHEIGHT 20

    std::vector<int> parts = Parts(bar.GetSafeHwnd());
    ASSERT_EQ(parts.size(), 4u);
    // SB_GETBORDERS fills in the horizontal border, the vertical border and the gap between parts.
    // Each fixed part spans its text width, 6 pixels of padding and that gap: a text 30 wide with
    // a gap of 2 puts neighbouring right edges 38 apart.
    int borders[3] = {};
    ::SendMessageW(bar.GetSafeHwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // The fixed panes keep their text widths; the message pane takes the
    // rest up to the size grip.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(parts[i] - parts[i - 1], bar.GetPane(i)->width + 6 + borders[2]) << i;
    ASSERT_TRUE(bar.HasSizeGrip());
    // The last part ends short of the window's right edge by both window borders and the width of
    // a vertical scroll bar, which is the room kept for the grip.
    EXPECT_EQ(parts[3], window.Width() - 2 * ::GetSystemMetrics(SM_CXBORDER) - ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(PartText(bar.GetSafeHwnd(), 1), L"CAP");
}

TEST(StatusBar, TwoStretchingPanesShareTheSpareSpaceFirstOneGetsTheSmallerHalf)
{
    CTestFrame frame(WS_OVERLAPPED | WS_CAPTION);  // no sizing border: no size grip
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    const UINT ids[] = {0, 0};
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    ASSERT_FALSE(bar.HasSizeGrip());
    // The first pane stretches already; giving the second the same style makes both compete for
    // the spare width.
    bar.SetPaneStyle(1, SBPS_STRETCH);
    int borders[3] = {};
    ::SendMessageW(bar.GetSafeHwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    int w = bar.GetPane(0)->width;
    // Leaves exactly 101 spare pixels, an odd number, so the test shows who gets the extra one.
    // With w = 200 and a gap of 2 the width is 101 - 2 + 2 * 208 = 515: two panes of 206, one gap
    // of 2 and 101 to share as 50 and 51.
    int width = 101 - borders[2] + 2 * (w + borders[2] + 6);
    bar.SetWindowPos(nullptr, 0, 0, width, 24, SWP_NOZORDER | SWP_NOACTIVATE);
    std::vector<int> parts = Parts(bar.GetSafeHwnd());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], borders[0] + w + 6 + 50);
    EXPECT_EQ(parts[1], parts[0] + borders[2] + w + 6 + 51);
}

TEST(StatusBar, SameTextTwiceIsPassedOnceUnlessTheStyleChanged)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    // Made after SetIndicators, so the texts set while the panes are built do not count.
    SetTextCounter counter(bar.GetSafeHwnd());
    EXPECT_TRUE(bar.SetPaneText(0, L"Ready"));
    EXPECT_TRUE(bar.SetPaneText(0, L"Ready"));
    EXPECT_EQ(counter.Count(), 1);
    // The style travels in the same message as the text, so a changed style has to be sent even
    // though the text is the same.
    bar.SetPaneStyle(0, bar.GetPaneStyle(0) | SBPS_POPOUT);
    EXPECT_EQ(counter.Count(), 2);
    EXPECT_TRUE(bar.SetPaneText(0, L"Ready"));
    EXPECT_EQ(counter.Count(), 2);
    EXPECT_TRUE(bar.SetPaneText(0, L"Later", FALSE));  // marked, not passed
    EXPECT_EQ(counter.Count(), 2);
    EXPECT_EQ(PartText(bar.GetSafeHwnd(), 0), L"Ready");
    // With these arguments just the marked pane is passed on: the count rises by one although the
    // bar has four panes.
    bar.UpdateAllPanes(FALSE, TRUE);
    EXPECT_EQ(counter.Count(), 3);
    EXPECT_EQ(PartText(bar.GetSafeHwnd(), 0), L"Later");
    EXPECT_FALSE(bar.SetPaneText(9, L"x"));
}

// The borders lie in the bar's frame: switching them on or off moves the
// client area at once, without waiting for the bar to be resized.
TEST(StatusBar, ABorderStyleChangeMovesTheClientAreaAtOnce)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, AFX_IDW_STATUS_BAR));
    frame.RecalcLayout();
    // Measures how far the client area's corner lies from the window's corner, both in screen
    // coordinates. That distance is the thickness of the frame at the top and left.
    auto clientOffset = [&bar] {
        CRect window, client;
        bar.GetWindowRect(&window);
        bar.GetClientRect(&client);
        bar.ClientToScreen(&client);
        return CPoint(client.left - window.left, client.top - window.top);
    };
    const CPoint plain = clientOffset();
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_BORDER_TOP | CBRS_BORDER_LEFT);
    // Each border is two pixels thick, so adding the top and left ones moves the corner by (2, 2).
    EXPECT_EQ(clientOffset(), plain + CPoint(2, 2));
    bar.SetBarStyle(bar.GetBarStyle() & ~static_cast<DWORD>(CBRS_BORDER_ANY));
    EXPECT_EQ(clientOffset(), plain);
}

TEST(StatusBar, MessagePaneFollowsWindowText)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    ::SetWindowTextW(bar.GetSafeHwnd(), L"Opening the mailbox");
    EXPECT_EQ(bar.GetPaneText(0), CString(L"Opening the mailbox"));
    wchar_t text[64] = {};
    // Reading the window text back returns the message pane's text; 19 is its length without the
    // terminator.
    EXPECT_EQ(::GetWindowTextW(bar.GetSafeHwnd(), text, 64), 19);
    EXPECT_STREQ(text, L"Opening the mailbox");
    EXPECT_EQ(::GetWindowTextLengthW(bar.GetSafeHwnd()), 19);
    // The frame's prompts reach it the same way.
    frame.SetMessageText(L"Saving");
    EXPECT_EQ(bar.GetPaneText(0), CString(L"Saving"));

    // A second SetIndicators replaces the panes. The single pane left has a command ID, so no pane
    // takes the window text and WM_SETTEXT answers -1.
    const UINT noMessagePane[] = {ID_INDICATOR_CAPS};
    ASSERT_TRUE(bar.SetIndicators(noMessagePane, 1));
    EXPECT_EQ(::SendMessageW(bar.GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x")), -1);
}

TEST(StatusBar, MissingIndicatorStringFailsAfterLayingOutThePanesSoFar)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    // The third ID has no string. SetIndicators stops there and returns FALSE, keeping the two
    // panes before it; the NUM pane after it is not added.
    const UINT ids[] = {0, ID_INDICATOR_CAPS, 48123, ID_INDICATOR_NUM};
    EXPECT_FALSE(bar.SetIndicators(ids, 4));
    EXPECT_EQ(bar.GetPaneCount(), 2);
    EXPECT_EQ(Parts(bar.GetSafeHwnd()).size(), 2u);
}

TEST(StatusBar, DisabledPaneShowsNoTextInTheControlButTheThemeStillDrawsIt)
{
    FakeSystem system;
    CTKPColorTable::Get().Refresh();
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    bar.SetPaneStyle(1, bar.GetPaneStyle(1) | SBPS_DISABLED);
    // The control is given an empty string for a disabled pane, while the pane keeps its text,
    // which the theme reads when it draws.
    EXPECT_EQ(PartText(bar.GetSafeHwnd(), 1), L"");
    EXPECT_EQ(PartText(bar.GetSafeHwnd(), 2), L"NUM");

    auto* theme = new CTKPBarThemeDefault;
    theme->RefreshMetrics();
    COLORREF grey = theme->GetColor(COLOR_GRAYTEXT);
    CRect paneRect(0, 0, 60, 20);
    // Each call draws on a fresh white canvas, so grey left by the first drawing cannot count in
    // the second.
    auto greyPixels = [&](BOOL drawDisabled) {
        bar.drawDisabledText = drawDisabled;
        uitest::DibCanvas canvas(60, 20, RGB(255, 255, 255));
        theme->DrawStatusPane(CDC::FromHandle(canvas.Dc()), paneRect, bar.GetPane(1));
        return canvas.CountColor(paneRect, grey);
    };
    EXPECT_GT(greyPixels(TRUE), 0);
    EXPECT_EQ(greyPixels(FALSE), 0);
    theme->InternalRelease();
}

// Aligned text keeps two pixels free after it: right-aligned text starts 2
// pixels further left than its width alone would put it, centred text 1.
TEST(StatusBar, AlignedPaneTextKeepsTwoPixelsAfterIt)
{
    FakeSystem system;
    CTKPColorTable::Get().Refresh();
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    CTKPStatusBarPane* pane = bar.GetPane(2);
    // Text of a disabled pane is drawn only while drawDisabledText is set, so the flag is cleared
    // to be sure there is ink to find.
    pane->paneStyle &= ~SBPS_DISABLED;
    pane->text = L"NUM";
    auto* theme = new CTKPBarThemeDefault;
    theme->RefreshMetrics();
    const CRect paneRect(0, 0, 100, 20);
    uitest::DibCanvas canvas(100, 20, RGB(255, 255, 255));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // The first column of ink of the pane's text.
    auto firstInk = [&](int alignment) {
        pane->alignment = alignment;
        canvas.Fill(RGB(255, 255, 255));
        theme->DrawStatusPane(dc, paneRect, pane);
        // A column is 20 pixels high, so fewer than 20 white ones means that some ink lies in it.
        // With no ink at all the result is -1.
        for (int x = 0; x < 100; ++x)
            if (canvas.CountColor(CRect(x, 0, x + 1, 20), RGB(255, 255, 255)) < 20)
                return x;
        return -1;
    };
    // The width must be measured in the font the theme draws with, or the expected positions would
    // not match the ink.
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), pane->GetTextFont()->GetSafeHandle());
    SIZE text{};
    ::GetTextExtentPoint32W(dc->GetSafeHdc(), L"NUM", 3, &text);
    ::SelectObject(dc->GetSafeHdc(), old);
    // Positions are compared with the left-aligned one, which cancels the blank columns in front
    // of the first letter. For a text 26 wide, right alignment starts it at 98 - 28 = 70, which is
    // 68 past the left start of 2; centring starts it at (2 + 98 - 28) / 2 = 36, which is 34 past
    // it.
    const int left = firstInk(0);
    ASSERT_GE(left, 0);
    // The text area is the pane less 2 pixels on each side: 2..98.
    EXPECT_EQ(firstInk(2) - left, 98 - (text.cx + 2) - 2);
    EXPECT_EQ(firstInk(1) - left, (2 + 98 - (text.cx + 2)) / 2 - 2);
    theme->InternalRelease();
}

// A frame whose handler gives one pane a text.
class CUpdatingFrame : public CTestFrame {
public:
    void OnUpdatePane(CCmdUI* cmdUI) { cmdUI->SetText(L"42 items"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpdatingFrame, CTestFrame)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdatePane)
END_MESSAGE_MAP()

TEST(StatusBar, CommandUpdatesSetTextsAndNeverDisableForWantOfAHandler)
{
    CUpdatingFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    const UINT ids[] = {0, ID_INDICATOR_SCRL};
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    // TRUE asks for items without a handler to be disabled. The message pane has none and must
    // still stay enabled, or its text would vanish from the control.
    bar.OnUpdateCmdUI(&frame, TRUE);
    EXPECT_EQ(bar.GetPaneText(1), CString(L"42 items"));
    EXPECT_EQ(bar.GetPaneStyle(0) & SBPS_DISABLED, 0u);
    EXPECT_EQ(bar.GetPaneStyle(1) & SBPS_DISABLED, 0u);
}

TEST(StatusBar, PaneTooltipsComeFromHitTesting)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    frame.RecalcLayout();
    CRect rect;
    bar.GetItemRect(2, &rect);
    ASSERT_FALSE(rect.IsRectEmpty());
    EXPECT_EQ(bar.HitTest(rect.CenterPoint()), bar.GetPane(2));
    EXPECT_EQ(bar.OnToolHitTest(rect.CenterPoint(), nullptr), -1);  // no tooltip text
    bar.GetPane(2)->toolTip = L"Num Lock";
    // On a hit the bar returns the pane's command ID and fills in the pane's rectangle and a copy
    // of the text, which the caller must release with free.
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(bar.OnToolHitTest(rect.CenterPoint(), &info), static_cast<INT_PTR>(ID_INDICATOR_NUM));
    EXPECT_STREQ(info.lpszText, L"Num Lock");
    EXPECT_EQ(CRect(info.rect), rect);
    ::free(info.lpszText);
    CRect empty;
    bar.GetItemRect(12, &empty);
    EXPECT_TRUE(empty.IsRectEmpty());
}

}  // namespace

namespace {

TEST(StatusBar, KeyIndicatorsFollowTheLockKeysAtIdle)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    // The whole key table is read first because SetKeyboardState replaces all 256 entries; just
    // the Caps Lock entry is changed.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    BYTE saved = state[VK_CAPITAL];
    // The lowest bit of a lock key's entry says whether it is switched on. Off must disable the
    // pane, which empties its text in the control; on must bring "CAP" back.
    for (BYTE toggled : {BYTE(0), BYTE(1)}) {
        state[VK_CAPITAL] = toggled;
        ::SetKeyboardState(state);
        // The frame's idle update reaches the bar like any control bar.
        bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        bool disabled = (bar.GetPaneStyle(1) & SBPS_DISABLED) != 0;
        EXPECT_EQ(disabled, toggled == 0) << int(toggled);
        EXPECT_EQ(PartText(bar.GetSafeHwnd(), 1), toggled ? L"CAP" : L"") << int(toggled);
    }
    // The table belongs to the thread, so a changed lock state would carry over into later tests.
    state[VK_CAPITAL] = saved;
    ::SetKeyboardState(state);
}

}  // namespace

// A pane's child window: its class has double clicks and a byte-aligned
// client area and no cursor of its own; it keeps its text and erases nothing.
TEST(StatusBar, PaneWindowClassHasNoCursorOfItsOwnAndErasesNothing)
{
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    CTKPStatusBarPaneWnd pane;
    ASSERT_TRUE(pane.Create(L"pane text", &bar, WS_CHILD | WS_VISIBLE, 100));
    EXPECT_EQ(pane.m_strText, CString(L"pane text"));
    CRect window;
    pane.GetWindowRect(&window);
    // The pane window is created without a size, so it covers nothing until it is moved into
    // place.
    EXPECT_TRUE(window.IsRectEmpty());
    const HWND hwnd = pane.GetSafeHwnd();
    EXPECT_EQ(::GetClassLongPtrW(hwnd, GCL_STYLE) & (CS_DBLCLKS | CS_BYTEALIGNCLIENT),
              static_cast<ULONG_PTR>(CS_DBLCLKS | CS_BYTEALIGNCLIENT));
    EXPECT_EQ(::GetClassLongPtrW(hwnd, GCLP_HCURSOR), 0u);

    pane.MoveWindow(0, 0, 30, 12);
    // The canvas starts in an unlikely colour and is passed as the device context to erase. Any
    // background painting would change some of its 360 pixels.
    uitest::DibCanvas canvas(30, 12, RGB(1, 2, 3));
    pane.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()));
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 30, 12), RGB(1, 2, 3)), 30 * 12);
    pane.DestroyWindow();
}
