// The frame's keys for the menu bar and for context help, sent as the
// platform posts them and run through the frame's message filter: releasing
// Alt or F10 gives the menu bar the keyboard, Escape or releasing the key
// again gives it back; Shift+F1 enters help mode and a click on a toolbar
// button asks the application for the help of the button's command.
#include "DockingFixture.h"

#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kSend = 41001;
constexpr LPARAM kAltUp = static_cast<LPARAM>(0xC0380001u);   // Alt released
constexpr LPARAM kF10Up = static_cast<LPARAM>(0xC0440001u);   // F10 released
constexpr LPARAM kKeyUpWithAlt = static_cast<LPARAM>(0xE0210001u);  // another key released, Alt held

// The application, for the help it is asked for.
class HelpApp : public CWinApp {
public:
    HelpApp() : CWinApp(L"menu keys") { m_pszHelpFilePath = L"gwmigrate.chm"; }
    void WinHelp(DWORD_PTR data, UINT) override { m_requests.push_back(data); }
    std::vector<DWORD_PTR> m_requests;
};

class MenuKeysTest : public docktest::DockingFrameTest {
protected:
    static void CALLBACK ClickInHelpMode(HWND, UINT, UINT_PTR, DWORD)
    {
        ++s_ticks;
        if (s_ticks == 1)
            ::PostMessageW(s_target, WM_LBUTTONDOWN, MK_LBUTTON, s_click);
        else if (s_ticks == 200)
            ::PostMessageW(s_target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    }
    static inline HWND s_target = nullptr;
    static inline LPARAM s_click = 0;
    static inline int s_ticks = 0;

    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        menu = ::CreateMenu();
        HMENU file = ::CreatePopupMenu();
        ::AppendMenuW(file, MF_STRING, 41100, L"&Open");
        ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        ::AppendMenuW(menu, MF_STRING, 41101, L"&Help");
        bar = new CDARAMenuBar;
        bars.emplace_back(bar);
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        bar->SetOwner(frame);
        bar->SetWindowPos(nullptr, 0, 0, 400, 24, SWP_NOZORDER);
        bar->BuildFromMenu(menu, TRUE, TRUE);
        bar->AdjustLocations();
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 300, 200), frame, 555));
        frame->SetForegroundWindow();
        frame->SetActiveWindow();
        editor.SetFocus();
        ASSERT_EQ(editor.GetSafeHwnd(), ::GetFocus());
    }
    void TearDown() override
    {
        if (editor.GetSafeHwnd())
            editor.DestroyWindow();
        docktest::DockingFrameTest::TearDown();
        ::DestroyMenu(menu);
    }
    // Posts the message and runs the thread's queue as the application's
    // loop does: each message through the filters of its window's frame.
    void Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ::PostMessageW(target, message, wParam, lParam);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }
    HWND Focus() const { return ::GetFocus(); }

    HMENU menu = nullptr;
    CDARAMenuBar* bar = nullptr;
    CEdit editor;
};

}  // namespace

TEST_F(MenuKeysTest, AltOrF10GiveTheMenuBarTheKeyboardAndEscapeGivesItBack)
{
    const struct {
        const char* name;
        WPARAM key;
        LPARAM up;
    } cases[] = {{"Alt", VK_MENU, kAltUp}, {"F10", VK_F10, kF10Up}};
    for (const auto& c : cases) {
        Post(editor.GetSafeHwnd(), WM_SYSKEYUP, c.key, c.up);
        EXPECT_EQ(bar->GetSafeHwnd(), Focus()) << c.name;
        EXPECT_EQ(0, bar->GetHotIndex()) << c.name << ": the first menu is highlighted";
        Post(bar->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        EXPECT_EQ(editor.GetSafeHwnd(), Focus()) << c.name;
        EXPECT_EQ(-1, bar->GetHotIndex()) << c.name;
    }
}

TEST_F(MenuKeysTest, ReleasingAltAgainTakesTheKeyboardBackAndAltHeldChangesNothing)
{
    // Another key released while Alt is held: the bar does not take the keyboard.
    Post(editor.GetSafeHwnd(), WM_SYSKEYUP, 'X', kKeyUpWithAlt);
    EXPECT_EQ(editor.GetSafeHwnd(), Focus());
    Post(editor.GetSafeHwnd(), WM_SYSKEYUP, VK_MENU, kAltUp);
    ASSERT_EQ(bar->GetSafeHwnd(), Focus());
    // Released again, the frame takes the keyboard back.
    Post(bar->GetSafeHwnd(), WM_SYSKEYUP, VK_MENU, kAltUp);
    EXPECT_EQ(frame->GetSafeHwnd(), Focus());
    EXPECT_EQ(-1, bar->GetHotIndex());
    editor.SetFocus();
    // A hidden menu bar takes nothing.
    bar->ShowWindow(SW_HIDE);
    Post(editor.GetSafeHwnd(), WM_SYSKEYUP, VK_F10, kF10Up);
    EXPECT_EQ(editor.GetSafeHwnd(), Focus());
}

TEST_F(MenuKeysTest, ShiftF1EntersHelpModeAndAClickOnAButtonAsksForItsCommandsHelp)
{
    CWinApp* previous = AfxGetApp();
    {
        HelpApp app;
        auto* toolbar = new CDARAToolBar;
        bars.emplace_back(toolbar);
        ASSERT_TRUE(toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE880));
        auto* send = new CDARAToolbarButton(kSend, -1, L"Send");
        send->m_bText = TRUE;
        ASSERT_EQ(0, toolbar->InsertButton(send));
        toolbar->SetWindowPos(nullptr, 0, 40, 300, 30, SWP_NOZORDER | SWP_NOACTIVATE);
        toolbar->AdjustLocations();
        CPoint at = toolbar->GetButton(0)->m_rect.CenterPoint();
        toolbar->ClientToScreen(&at);
        // The help loop reads where the click was from the cursor.
        ::SetCursorPos(at.x, at.y);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ASSERT_EQ(at, cursor) << "the cursor cannot be placed here";

        BYTE keys[256];
        ::GetKeyboardState(keys);
        BYTE shifted[256];
        memcpy(shifted, keys, sizeof(keys));
        shifted[VK_SHIFT] = 0x80;
        ::SetKeyboardState(shifted);
        // Once the help loop runs, a timer clicks the button; should the
        // loop still run later, Escape ends it.
        CPoint client = at;
        toolbar->ScreenToClient(&client);
        s_target = toolbar->GetSafeHwnd();
        s_click = MAKELPARAM(client.x, client.y);
        s_ticks = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, ClickInHelpMode);
        Post(editor.GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0x003B0001);
        ::KillTimer(nullptr, timer);
        EXPECT_GE(s_ticks, 1) << "help mode was entered";
        ::SetKeyboardState(keys);

        EXPECT_FALSE(frame->m_bHelpMode);
        ASSERT_EQ(1u, app.m_requests.size());
        EXPECT_EQ(HID_BASE_COMMAND + kSend, app.m_requests[0]);

        // F1 alone is not context help.
        Post(editor.GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0x003B0001);
        EXPECT_FALSE(frame->m_bHelpMode);
        EXPECT_EQ(1u, app.m_requests.size());
    }
    AfxGetModuleState()->m_pCurrentWinApp = previous;
}
