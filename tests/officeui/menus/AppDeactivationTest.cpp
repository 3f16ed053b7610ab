// An open popup menu closes when its application loses the activation to a
// window of another thread; a window on another desktop takes nothing from
// it. The second case is what keeps this program's menus open while other
// test programs run at the same time on other desktops.
#include "MenuFixture.h"

#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <thread>

using namespace menutest;

namespace {

// A top-level window made by a thread of its own on the given desktop, which
// takes that desktop's foreground and stays until the object goes.
class ForeignWindow {
public:
    explicit ForeignWindow(HDESK desktop) : m_thread([this, desktop] { Run(desktop); }) {}
    ~ForeignWindow()
    {
        while (!m_threadId.load())
            ::SwitchToThread();
        ::PostThreadMessageW(m_threadId.load(), WM_QUIT, 0, 0);
        m_thread.join();
    }
    // Whether the window is up and took the foreground (false while not yet).
    bool TookForeground() const { return m_foreground.load(); }
    bool IsDone() const { return m_done.load(); }

private:
    void Run(HDESK desktop)
    {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue, before the id is known
        m_threadId.store(::GetCurrentThreadId());
        // A thread with no windows yet may move to another desktop.
        HWND hwnd = nullptr;
        if (::SetThreadDesktop(desktop)) {
            hwnd = ::CreateWindowExW(0, L"STATIC", L"foreign", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100,
                                     nullptr, nullptr, nullptr, nullptr);
            // Whether it took the foreground, not whether it still has it: on the
            // shared desktop another program could take it again at once.
            if (hwnd)
                m_foreground.store(::SetForegroundWindow(hwnd) != FALSE);
        }
        m_done.store(true);
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageW(&msg);
        if (hwnd)
            ::DestroyWindow(hwnd);
    }

    std::atomic<DWORD> m_threadId{0};
    std::atomic<bool> m_foreground{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

using AppDeactivationTest = MenuTest;

TEST_F(AppDeactivationTest, PopupClosesOnlyWhenItsDesktopsForegroundMoves)
{
    HDESK own = ::GetThreadDesktop(::GetCurrentThreadId());
    // Another desktop of this program's own: one that some other program
    // happened to create first (the shell's "Default") may not exist yet.
    wchar_t name[64];
    swprintf(name, 64, L"uitests-other-%lu", ::GetCurrentProcessId());
    HDESK other = ::CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* name;
        HDESK desktop;
        bool closes;
    };
    const Case cases[] = {{"another desktop", other, false}, {"own desktop", own, true}};
    for (const Case& c : cases) {
        frame->SetForegroundWindow();
        uitest::PumpPending();
        ASSERT_EQ(::GetActiveWindow(), frame->GetSafeHwnd()) << c.name;
        CDARAPopupMenu* popup = Open(MakeMenu({{L"&New", ID_FIRST}, {L"&Open", ID_FIRST + 1}}), 100, 100);
        ASSERT_NE(popup, nullptr) << c.name;
        // Only the window handle from here: a closed popup deletes itself.
        const HWND popupWnd = popup->GetSafeHwnd();
        {
            ForeignWindow foreign(c.desktop);
            ASSERT_TRUE(uitest::PumpUntil([&] { return foreign.IsDone(); })) << c.name;
            ASSERT_TRUE(foreign.TookForeground()) << c.name;
            // The deactivation was sent before the foreign thread went on; what it
            // sets off (the popup's close) is posted and handled in this pump.
            uitest::PumpPending();
            EXPECT_EQ(!::IsWindow(popupWnd), c.closes) << c.name;
            EXPECT_EQ(::GetActiveWindow() == frame->GetSafeHwnd(), !c.closes) << c.name;
        }
        if (::IsWindow(popupWnd))
            ::DestroyWindow(popupWnd);
        uitest::PumpPending();
    }
    ::CloseDesktop(other);
}

}  // namespace
