// The thread's mouse tracker with stand-in bars: moves outside reach the
// tracked bars in their own coordinates, clicks outside close them, repeats
// of a point are swallowed, extra windows and capture loops keep menus open,
// and hovered windows learn that the pointer has left. The keyboard and
// call-window hooks close menus on Alt and on a switch of application.
#include "cmdbars/common/Hooks.h"
#include "cmdbars/common/MouseTracker.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A bar over a popup window that records what the tracker tells it.
class FakeBar : public CTKPTrackingBar {
public:
    explicit FakeBar(const RECT& rect)
    {
        m_hwnd = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    }
    ~FakeBar() override { ::DestroyWindow(m_hwnd); }

    HWND GetTrackingHwnd() const override { return m_hwnd; }
    BOOL SetTrackingMode(int mode, BOOL, BOOL) override
    {
        m_mode = mode;
        CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
        if (mode)
            tracker->Add(this);
        else if (!m_stubborn)
            tracker->Remove(this);
        return TRUE;
    }
    BOOL SetSelected(int index, BOOL) override
    {
        m_selected = index;
        return TRUE;
    }
    void OnTrackingMouseMove(UINT message, POINT client) override
    {
        m_moves.push_back(client);
        m_lastMoveMessage = message;
    }

    HWND m_hwnd;
    int m_mode = 0;
    int m_selected = 99;
    bool m_stubborn = false;
    std::vector<POINT> m_moves;
    UINT m_lastMoveMessage = 0;
};

struct TrackerTest : ::testing::Test {
    void SetUp() override
    {
        tracker = CTKPMouseTracker::Get();
        tracker->CloseAllTracking();
        tracker->m_nCaptureLoop = 0;
        tracker->m_bSwallowUp = FALSE;
        CTKPMouseTracker::s_ptLast = {-1, -1};
    }
    void TearDown() override { tracker->CloseAllTracking(); }
    CTKPMouseTracker* tracker = nullptr;
};

TEST_F(TrackerTest, MovesOutsideReachTheBarInItsOwnCoordinatesAndClicksOutsideCloseIt)
{
    FakeBar menu({100, 100, 200, 200});
    menu.SetTrackingMode(1, FALSE, FALSE);
    ASSERT_EQ(tracker->GetTrackedCount(), 1);

    EXPECT_FALSE(tracker->OnHookMessage(WM_MOUSEMOVE, {300, 150}));
    ASSERT_EQ(menu.m_moves.size(), 1u);
    EXPECT_EQ(menu.m_moves[0].x, 200);
    EXPECT_EQ(menu.m_moves[0].y, 50);
    // The same point again is swallowed and reaches nobody.
    EXPECT_TRUE(tracker->OnHookMessage(WM_MOUSEMOVE, {300, 150}));
    EXPECT_EQ(menu.m_moves.size(), 1u);
    // Inside the bar the tracker leaves the message alone.
    EXPECT_FALSE(tracker->OnHookMessage(WM_MOUSEMOVE, {150, 150}));
    EXPECT_EQ(menu.m_moves.size(), 1u);
    EXPECT_FALSE(tracker->OnHookMessage(WM_LBUTTONDOWN, {150, 150}));
    EXPECT_EQ(menu.m_mode, 1);

    EXPECT_FALSE(tracker->OnHookMessage(WM_LBUTTONDOWN, {400, 400}));
    EXPECT_EQ(menu.m_mode, 0);
    EXPECT_EQ(tracker->GetTrackedCount(), 0);
}

TEST_F(TrackerTest, ExtraWindowsCountAsInsideAndCaptureLoopsKeepMenusOpen)
{
    FakeBar menu({100, 100, 200, 200});
    FakeBar dropDown({300, 100, 360, 200});  // e.g. a combo box's list, not tracked
    menu.SetTrackingMode(1, FALSE, FALSE);
    tracker->AddExtraWindow(dropDown.m_hwnd);
    tracker->OnHookMessage(WM_LBUTTONDOWN, {330, 150});
    EXPECT_EQ(menu.m_mode, 1);
    tracker->RemoveExtraWindow(dropDown.m_hwnd);

    tracker->m_nCaptureLoop = 1;
    tracker->OnHookMessage(WM_LBUTTONUP, {500, 500});
    EXPECT_EQ(menu.m_mode, 1);
    tracker->m_nCaptureLoop = 0;
    tracker->OnHookMessage(WM_LBUTTONUP, {501, 500});
    EXPECT_EQ(menu.m_mode, 0);
}

TEST_F(TrackerTest, ASwallowedReleaseGoesNoFurtherAndADownClearsTheFlag)
{
    tracker->m_bSwallowUp = TRUE;
    EXPECT_TRUE(tracker->OnHookMessage(WM_LBUTTONUP, {10, 10}));
    EXPECT_FALSE(tracker->OnHookMessage(WM_LBUTTONUP, {10, 10}));
    tracker->m_bSwallowUp = TRUE;
    EXPECT_FALSE(tracker->OnHookMessage(WM_RBUTTONDOWN, {10, 10}));
    EXPECT_FALSE(tracker->OnHookMessage(WM_NCLBUTTONUP, {10, 10}));
}

TEST_F(TrackerTest, LockedBarsAndBarsNotTrackedRefuseInput)
{
    FakeBar first({100, 100, 200, 200}), second({200, 100, 300, 200}), stranger({0, 0, 10, 10});
    EXPECT_FALSE(tracker->IsMouseLocked(nullptr));  // nothing tracked
    first.SetTrackingMode(1, FALSE, FALSE);
    second.SetTrackingMode(1, FALSE, FALSE);
    EXPECT_TRUE(tracker->IsMouseLocked(nullptr));
    EXPECT_TRUE(tracker->IsMouseLocked(&stranger));
    EXPECT_FALSE(tracker->IsMouseLocked(&second));
    tracker->LockAll(TRUE);
    EXPECT_TRUE(tracker->IsMouseLocked(&second));
    EXPECT_EQ(first.m_nLockRecursion, 1);
    tracker->LockAll(FALSE);
    EXPECT_FALSE(tracker->IsMouseLocked(&first));

    // With the first bar locked, a click in it closes the unlocked others.
    first.m_nLockRecursion = 1;
    tracker->OnHookMessage(WM_LBUTTONDOWN, {150, 150});
    EXPECT_EQ(first.m_mode, 1);
    EXPECT_EQ(second.m_mode, 0);
    EXPECT_EQ(CTKPMouseTracker::s_ptLast.x, 0);
    first.m_nLockRecursion = 0;
}

TEST_F(TrackerTest, TrackingClearsTheHotBarAndClosingEndsEvenForABarThatKeepsTracking)
{
    FakeBar hot({0, 0, 50, 20}), menu({100, 100, 200, 200});
    tracker->SetHotBar(&hot);
    menu.SetTrackingMode(1, FALSE, FALSE);
    EXPECT_EQ(hot.m_selected, -1);
    menu.m_stubborn = true;
    tracker->CloseAllTracking();
    EXPECT_EQ(tracker->GetTrackedCount(), 0);
    {
        FakeBar gone({0, 0, 5, 5});
        tracker->SetHotBar(&gone);
        gone.SetTrackingMode(1, FALSE, FALSE);
    }
    EXPECT_EQ(tracker->GetHotBar(), nullptr);
    EXPECT_EQ(tracker->GetTrackedCount(), 0);
}

// Counts WM_MOUSELEAVE, sent or posted.
struct LeaveCounter {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MOUSELEAVE)
            ++s_leaves;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    static int s_leaves;
};
int LeaveCounter::s_leaves = 0;

HWND MakeHovered(int x)
{
    static ATOM atom = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &LeaveCounter::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TkLeaveCounter";
        return ::RegisterClassW(&wc);
    }();
    EXPECT_NE(atom, 0);
    return ::CreateWindowExW(WS_EX_NOACTIVATE, L"TkLeaveCounter", L"", WS_POPUP | WS_VISIBLE, x, 0, 50, 50, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

TEST_F(TrackerTest, AHoveredWindowLearnsThatThePointerHasLeft)
{
    HWND first = MakeHovered(600), second = MakeHovered(700);
    LeaveCounter::s_leaves = 0;
    tracker->SetTrackWindow(first);
    tracker->SetTrackWindow(first);
    EXPECT_EQ(LeaveCounter::s_leaves, 0);
    // Moving onto another hovered window tells the first at once.
    tracker->SetTrackWindow(second);
    EXPECT_EQ(LeaveCounter::s_leaves, 1);
    EXPECT_EQ(tracker->GetTrackWindow(), second);

    // A poll with the pointer elsewhere ends the watch with a posted leave.
    ::SetCursorPos(5, 900);
    POINT cursor;
    ::GetCursorPos(&cursor);
    RECT rect;
    ::GetWindowRect(second, &rect);
    if (!::PtInRect(&rect, cursor)) {
        tracker->OnTrackTimer(second);
        EXPECT_EQ(tracker->GetTrackWindow(), nullptr);
        uitest::PumpPending();
        EXPECT_EQ(LeaveCounter::s_leaves, 2);
    }
    ::DestroyWindow(first);
    tracker->SetTrackWindow(second);
    ::DestroyWindow(second);
    tracker->OnTrackTimer(second);  // a window that is gone is forgotten
    EXPECT_EQ(tracker->GetTrackWindow(), nullptr);
}

// Answers every key with "not handled".
class Passive : public CTKPHookClient {
public:
    int OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) override
    {
        ++m_asked;
        return TKPHOOK_PASS;
    }
    int m_asked = 0;
};

TEST_F(TrackerTest, AltClosesTheMenusAndIsSwallowedUnlessACaptureLoopRuns)
{
    FakeBar menu({100, 100, 200, 200});
    Passive client;
    CTKPHookList::Get().Add(&client);
    const LPARAM altDown = 1 << 29, altRepeat = altDown | (1 << 30);

    menu.SetTrackingMode(1, FALSE, FALSE);
    EXPECT_EQ(CTKPHookList::KeyboardProc(HC_ACTION, VK_MENU, altRepeat), 0);
    EXPECT_EQ(menu.m_mode, 1);
    EXPECT_EQ(CTKPHookList::KeyboardProc(HC_ACTION, VK_MENU, altDown), 1);
    EXPECT_EQ(menu.m_mode, 0);
    EXPECT_EQ(client.m_asked, 0);

    // During a capture loop Alt is an ordinary key for the clients.
    menu.SetTrackingMode(1, FALSE, FALSE);
    tracker->m_nCaptureLoop = 1;
    EXPECT_EQ(CTKPHookList::KeyboardProc(HC_ACTION, VK_MENU, altDown), 0);
    EXPECT_EQ(client.m_asked, 1);
    EXPECT_EQ(menu.m_mode, 1);
    tracker->m_nCaptureLoop = 0;
    CTKPHookList::Get().Remove(&client);
}

TEST_F(TrackerTest, SwitchingToAnotherApplicationClosesThePopups)
{
    FakeBar menu({100, 100, 200, 200});
    menu.SetTrackingMode(1, FALSE, FALSE);
    CWPSTRUCT call = {0, TRUE, WM_ACTIVATEAPP, menu.m_hwnd};
    CTKPHookList::CallWndProc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&call));
    EXPECT_EQ(menu.m_mode, 1);  // activated: nothing closes
    call.wParam = FALSE;
    CTKPHookList::CallWndProc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&call));
    EXPECT_EQ(menu.m_mode, 0);
}

}  // namespace
