// The tooltip controller and its own tooltip windows: the tool protocol by
// messages, the owner's hit test driving registrations, the title rule for
// old common controls, tip sizes, the clicked tool, and the initial and
// reshow delays (taken from the window's recorded times, not from a clock).
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ToolTipController.h"

#include "ControlHost.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An owner whose items are two 50-pixel cells of its client area.
class Owner : public CWnd {
public:
    Owner()
    {
        // Topmost, and placed by the process id: windows of programs
        // running beside the test must not cover it where it is asked about.
        const int offset = static_cast<int>(::GetCurrentProcessId() % 97) * 4;
        m_origin = {200 + offset, 300 + offset};
        CreateEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE,
                 CRect(m_origin.x, m_origin.y, m_origin.x + 100, m_origin.y + 40), nullptr, 0);
    }
    ~Owner() override { DestroyWindow(); }
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override
    {
        ++m_hitTests;
        if (point.x < 0 || point.x >= 100 || point.y < 0 || point.y >= 40)
            return -1;
        const UINT_PTR id = point.x < 50 ? 1 : 2;
        const CRect cell(id == 1 ? 0 : 50, 0, id == 1 ? 50 : 100, 40);
        CTKPToolTipController::FillToolInfo(info, m_hWnd, cell, id, id == 1 ? L"&First" : L"Second",
                                            m_title ? L"Title" : nullptr, m_title ? L"Body" : nullptr);
        return static_cast<INT_PTR>(id);
    }
    MSG MouseAt(int x, int y) const
    {
        MSG msg = {m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)};
        msg.pt = {x, y};
        ::ClientToScreen(m_hWnd, &msg.pt);
        return msg;
    }
    mutable int m_hitTests = 0;
    bool m_title = false;
    POINT m_origin = {};
};

// A tooltip window that records the tooltip messages it is sent.
class RecordingTip : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < WM_USER + 0x100) {
            m_messages.push_back(message);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (UINT m : m_messages)
            n += m == message;
        return n;
    }
    std::vector<UINT> m_messages;
};

class RecordingController : public CTKPToolTipController {
public:
    CWnd* CreateToolTip(CWnd* topLevel) override
    {
        auto* tip = new RecordingTip;
        tip->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 0, 0), topLevel, 0);
        m_tip = tip;
        return tip;
    }
    RecordingTip* m_tip = nullptr;
};

TEST(ToolTipController, HitTestsRegisterOneToolAtATimeAndOldControlsGetNoTitle)
{
    Owner owner;
    owner.m_title = true;
    RecordingController controller;
    controller.EnableTitleMode(TRUE);
    controller.m_dwComCtlVersion = 0x5004F;  // comctl32 5.79
    MSG first = owner.MouseAt(10, 10);
    controller.FilterToolTipMessage(&owner, &first);
    ASSERT_NE(controller.m_tip, nullptr);
    RecordingTip* tip = controller.m_tip;
    EXPECT_EQ(tip->Count(TTM_ADDTOOLW), 1);
    EXPECT_EQ(tip->Count(TTM_SETTITLEW), 0);
    EXPECT_EQ(tip->Count(TTM_RELAYEVENT), 1);
    EXPECT_EQ(controller.GetLastInfo().uId, 1u);

    // The same tool again is only relayed.
    MSG again = owner.MouseAt(20, 10);
    controller.FilterToolTipMessage(&owner, &again);
    EXPECT_EQ(tip->Count(TTM_ADDTOOLW), 1);
    EXPECT_EQ(tip->Count(TTM_RELAYEVENT), 2);

    // A new tool is added before the old one goes; newer controls get the title.
    controller.m_dwComCtlVersion = 0x60000;
    MSG second = owner.MouseAt(70, 10);
    controller.FilterToolTipMessage(&owner, &second);
    EXPECT_EQ(tip->Count(TTM_ADDTOOLW), 2);
    EXPECT_EQ(tip->Count(TTM_DELTOOLW), 1);
    EXPECT_EQ(tip->Count(TTM_SETTITLEW), 1);
    EXPECT_EQ(tip->Count(TTM_UPDATETIPTEXTW), 1);
    EXPECT_EQ(controller.GetLastInfo().uId, 2u);

    // A key deactivates; nothing under the pointer deactivates too.
    const size_t before = tip->m_messages.size();
    MSG key = {owner.GetSafeHwnd(), WM_KEYDOWN, 'A', 0};
    controller.FilterToolTipMessage(&owner, &key);
    ASSERT_EQ(tip->m_messages.size(), before + 1);
    EXPECT_EQ(tip->m_messages.back(), static_cast<UINT>(TTM_ACTIVATE));
    // Leaving the items: the tip is deactivated, the move relayed and the
    // item's registration deleted; the miss is the last tool now, so further
    // moves over no item send nothing.
    tip->m_messages.clear();
    MSG outside = owner.MouseAt(95, 60);
    controller.FilterToolTipMessage(&owner, &outside);
    const std::vector<UINT> left = {TTM_ACTIVATE, TTM_WINDOWFROMPOINT, TTM_RELAYEVENT, TTM_DELTOOLW};
    EXPECT_EQ(tip->m_messages, left);
    EXPECT_NE(controller.GetLastInfo().cbSize, 0u);
    EXPECT_EQ(controller.GetLastInfo().uId, 0u);
    MSG further = owner.MouseAt(90, 70);
    controller.FilterToolTipMessage(&owner, &further);
    EXPECT_EQ(tip->m_messages, left);

    // A change of style makes a new window at the next message.
    controller.ModifyStyle(0, TTS_NOANIMATE);
    EXPECT_EQ(controller.GetToolTipWnd(), nullptr);
}

// A tip owner that answers the text request of a callback tool the way a
// careless owner might: its text in the notification's buffer, and the text
// pointer moved elsewhere.
class CallbackOwner : public ControlHost {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (message == WM_NOTIFY && info->hdr.code == TTN_GETDISPINFOW) {
            lstrcpyW(info->szText, L"Eight");
            info->lpszText = const_cast<LPWSTR>(L"Elsewhere");
            return 0;
        }
        return ControlHost::WindowProc(message, wParam, lParam);
    }
};

TEST(ToolTipWnd, ACallbackToolsTextIsReadFromTheNotificationsBuffer)
{
    CallbackOwner host;
    CTKPToolTipController controller;
    CTKPToolTipWnd tip(&controller);
    ASSERT_TRUE(tip.Create(&host, TTS_NOPREFIX));
    CTKPToolTipWnd::Tool tool;
    tool.callback = TRUE;
    tool.hwnd = host.GetSafeHwnd();
    tool.id = 8;
    EXPECT_STREQ(static_cast<LPCWSTR>(tip.GetToolText(&tool)), L"Eight");
}

TEST(ToolTipWnd, TheToolProtocolAndTitles)
{
    ControlHost host;
    CTKPToolTipController controller;
    CTKPToolTipWnd tip(&controller);
    ASSERT_TRUE(tip.Create(&host, TTS_NOPREFIX));
    TOOLINFOW info = {sizeof(TOOLINFOW)};
    info.hwnd = host.GetSafeHwnd();
    info.uId = 7;
    info.rect = {0, 0, 50, 20};
    info.lpszText = const_cast<LPWSTR>(L"Seven");
    EXPECT_TRUE(tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    info.uId = 8;
    info.lpszText = LPSTR_TEXTCALLBACKW;
    tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(tip.GetToolCount(), 2);
    info.uId = 7;
    info.lpszText = const_cast<LPWSTR>(L"Seven again");
    tip.SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    info.uId = 8;
    tip.SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.SendMessage(TTM_SETTITLEW, 1, reinterpret_cast<LPARAM>(L"&Title"));
    EXPECT_STREQ(static_cast<LPCWSTR>(tip.GetTitle()), L"&Title");
    controller.ModifyStyle(TTS_NOPREFIX, 0);
    tip.SendMessage(TTM_SETTITLEW, 1, reinterpret_cast<LPARAM>(L"&Title"));
    EXPECT_STREQ(static_cast<LPCWSTR>(tip.GetTitle()), L"Title");
}

TEST(ToolTipWnd, TipSizesFollowTheTextTheMarginsAndTheMaximumWidth)
{
    ControlHost host;
    CTKPToolTipController controller;
    CTKPToolTipWnd tip(&controller);
    ASSERT_TRUE(tip.Create(&host, TTS_NOPREFIX));
    CTKPToolTipWnd::Tool tool;
    EXPECT_EQ(tip.CalcTipSize(&tool), CSize(0, 0));
    tool.text = L"Open the mailbox";
    const CSize plain = tip.CalcTipSize(&tool);
    controller.SetMargin(CRect(2, 3, 4, 5));
    const CSize margins = tip.CalcTipSize(&tool);
    EXPECT_EQ(margins.cx, plain.cx + 6);
    EXPECT_EQ(margins.cy, plain.cy + 8);
    controller.SetMargin(CRect(0, 0, 0, 0));

    // A long text wraps at the maximum width.
    tool.text = L"";
    for (int i = 0; i < 40; ++i)
        tool.text += L"word ";
    controller.SetMaxTipWidth(120);
    const CSize wrapped = tip.CalcTipSize(&tool);
    EXPECT_LE(wrapped.cx, 120 + 6);
    EXPECT_GT(wrapped.cy, 3 * (plain.cy - 6));
    // A title adds its height and 8.
    tool.text = L"Open the mailbox";
    tip.SendMessage(TTM_SETTITLEW, 1, reinterpret_cast<LPARAM>(L"Open"));
    EXPECT_GT(tip.CalcTipSize(&tool).cy, plain.cy + 8);
}

TEST(ToolTipWnd, DelaysClickedToolsAndWhereTheTipShows)
{
    Owner owner;
    CTKPToolTipController controller;
    CTKPToolTipWnd tip(&controller);
    ASSERT_TRUE(tip.Create(&owner, TTS_NOPREFIX));
    TOOLINFOW info = {sizeof(TOOLINFOW)};
    info.hwnd = owner.GetSafeHwnd();
    info.rect = {0, 0, 50, 40};
    info.uId = 1;
    info.lpszText = const_cast<LPWSTR>(L"First");
    tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    info.rect = {50, 0, 100, 40};
    info.uId = 2;
    info.lpszText = const_cast<LPWSTR>(L"Second");
    tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    MSG overFirst = owner.MouseAt(10, 10), overSecond = owner.MouseAt(60, 10);
    ASSERT_NE(tip.ToolFromPoint(overFirst.pt), nullptr);

    // Inactive: nothing happens.
    tip.OnRelayEvent(overFirst);
    EXPECT_EQ(tip.GetPendingTool(), nullptr);
    tip.SendMessage(TTM_ACTIVATE, TRUE);

    // After a pause the tool waits for the initial delay.
    tip.m_dwLastShowHide = ::GetTickCount() - 10000;
    tip.OnRelayEvent(overFirst);
    ASSERT_NE(tip.GetPendingTool(), nullptr);
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    // The delay ends with the pointer still on the tool: the tip shows 21
    // pixels below the cursor.
    tip.OnPendingTimer(overFirst.pt);
    ASSERT_NE(tip.GetCurrentTool(), nullptr);
    EXPECT_TRUE(tip.IsWindowVisible());
    CRect placed;
    tip.GetWindowRect(&placed);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    EXPECT_EQ(placed.left, cursor.x);
    EXPECT_EQ(placed.top, cursor.y + 21);

    // Moving on within the reshow time shows the next tip at once.
    tip.m_dwLastShowHide = ::GetTickCount();
    tip.OnRelayEvent(overSecond);
    EXPECT_EQ(tip.GetCurrentTool(), tip.ToolFromPoint(overSecond.pt));

    // A click hides the tip, and it stays away while the pointer stays.
    MSG click = overSecond;
    click.message = WM_LBUTTONDOWN;
    tip.OnRelayEvent(click);
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    tip.m_dwLastShowHide = ::GetTickCount();
    tip.OnRelayEvent(overSecond);
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    tip.OnRelayEvent(overFirst);  // left the clicked tool
    tip.m_dwLastShowHide = ::GetTickCount();
    tip.OnRelayEvent(overSecond);
    EXPECT_NE(tip.GetCurrentTool(), nullptr);

    // Deactivating hides it.
    tip.SendMessage(TTM_ACTIVATE, FALSE);
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
    EXPECT_FALSE(tip.IsWindowVisible());

    // With no tip shown, moves over no tool do not count as a hide: after a
    // pause the next tool still waits for the initial delay.
    tip.SendMessage(TTM_ACTIVATE, TRUE);
    tip.m_dwLastShowHide = ::GetTickCount() - 10000;
    MSG nowhere = owner.MouseAt(150, 10);
    ASSERT_EQ(tip.ToolFromPoint(nowhere.pt), nullptr);
    tip.OnRelayEvent(nowhere);
    tip.OnRelayEvent(overFirst);
    EXPECT_EQ(tip.GetPendingTool(), tip.ToolFromPoint(overFirst.pt));
    EXPECT_EQ(tip.GetCurrentTool(), nullptr);
}

TEST(ToolTipWnd, RichTextTipsMeasureTheirTextAndOfficeTipsDrawTheirGradient)
{
    ControlHost host;
    CTKPToolTipController controller;
    CTKPToolTipRichWnd rich(&controller);
    ASSERT_TRUE(rich.Create(&host, TTS_NOPREFIX));
    CTKPToolTipWnd::Tool tool;
    EXPECT_EQ(rich.CalcTipSize(&tool), CSize(0, 0));
    tool.text = L"{\\rtf1 Open the {\\b mailbox}}";
    const CSize one = rich.CalcTipSize(&tool);
    EXPECT_GT(one.cx, 4);
    EXPECT_GT(one.cy, 2);
    // Right-aligned paragraphs get 5 pixels more.
    tool.text = L"{\\rtf1 \\qr Open the {\\b mailbox}}";
    EXPECT_EQ(rich.CalcTipSize(&tool).cx, one.cx + 5);

    CTKPToolTipOfficeWnd office(&controller);
    ASSERT_TRUE(office.Create(&host, TTS_NOPREFIX));
    controller.SetTipBkColor(RGB(0, 0, 0));
    uitest::DibCanvas canvas(40, 40);
    office.DrawBackground(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 40, 40));
    const int scheme = CTKPDrawUtil::GetSystemTheme();
    if (scheme >= 1 && scheme <= 3) {
        const COLORREF borders[] = {0x800000, 0x385D3F, 0x6F4B4B};
        EXPECT_EQ(canvas.Pixel(0, 20), borders[scheme - 1]);
    } else {
        EXPECT_EQ(canvas.Pixel(0, 20), RGB(0, 0, 0));
        // From the tip colour at the top to white at the bottom.
        EXPECT_LT(GetRValue(canvas.Pixel(20, 2)), 40);
        EXPECT_GT(GetRValue(canvas.Pixel(20, 37)), 215);
    }
}

TEST(ToolTipController, FillToolInfoCopiesTextsOnlyWhereTheyFit)
{
    // The record without lParam gets the tool's text; only the one with
    // lParam (and nothing longer) gets the title and the description.
    TOOLINFOW tooShort = {};
    tooShort.cbSize = TTTOOLINFOW_V1_SIZE - 1;
    CTKPToolTipController::FillToolInfo(&tooShort, nullptr, CRect(1, 2, 3, 4), 9, L"Tip");
    EXPECT_EQ(tooShort.lpszText, nullptr);

    TOOLINFOW small = {};
    small.cbSize = TTTOOLINFOW_V1_SIZE;
    TKPTOOLTIPTEXTS texts = {};
    small.lParam = reinterpret_cast<LPARAM>(&texts);
    CTKPToolTipController::FillToolInfo(&small, nullptr, CRect(1, 2, 3, 4), 9, L"Tip", L"Title", L"Body");
    EXPECT_STREQ(small.lpszText, L"Tip");
    EXPECT_EQ(small.uId, 9u);
    EXPECT_EQ(texts.lpszTitle, nullptr);
    std::free(small.lpszText);

    TOOLINFOW longer = {};
    longer.cbSize = TTTOOLINFOW_V3_SIZE;
    longer.lParam = reinterpret_cast<LPARAM>(&texts);
    CTKPToolTipController::FillToolInfo(&longer, nullptr, CRect(1, 2, 3, 4), 9, L"Tip", L"Title", L"Body");
    EXPECT_STREQ(longer.lpszText, L"Tip");
    EXPECT_EQ(texts.lpszTitle, nullptr);
    std::free(longer.lpszText);

    TOOLINFOW full = {};
    full.cbSize = TTTOOLINFOW_V2_SIZE;
    full.lParam = reinterpret_cast<LPARAM>(&texts);
    CTKPToolTipController::FillToolInfo(&full, nullptr, CRect(1, 2, 3, 4), 9, L"Tip", L"Title", L"Body");
    EXPECT_STREQ(texts.lpszTitle, L"Title");
    EXPECT_STREQ(texts.lpszDescription, L"Body");
    std::free(full.lpszText);
    std::free(texts.lpszTitle);
    std::free(texts.lpszDescription);
}

}  // namespace
