/*
 * Each thread that asks for a tracker gets one of its own, which hooks that thread's mouse
 * messages. MouseProc gives each message to OnHookMessage, which swallows a few and, while bars
 * track, passes the rest to HandleMouse. There the point is tested against the tracked bars,
 * newest first, then against the extra windows; what neither claims moves or closes bars. Bars are
 * held as plain pointers, so they must leave through Remove, or through ForgetBar when destroyed.
 * A separate timer watches one hovered window.
 */
#include "cmdbars/common/MouseTracker.h"

#include <algorithm>
#include <memory>

POINT CTKPMouseTracker::s_ptLast = {0, 0};

namespace {

// The thread's tracker, in the class library's thread slots rather than a C++ thread_local
// (with this toolchain a thread_local's destructor may run after its thread's storage is gone).
struct TrackerSlot : CNoTrackObject {
    std::unique_ptr<CTKPMouseTracker> tracker;
};

TrackerSlot* ThreadSlot(bool create)
{
    // Made once and not deleted here, so no static destructor of this file takes the slot away
    // from a bar destroyed late.
    static auto* slot = new CThreadLocal<TrackerSlot>;
    // GetData makes the thread's record when there is none, while GetDataNA only looks, so a
    // lookup from a destructor or the hook creates nothing.
    return create ? slot->GetData() : slot->GetDataNA();
}

bool IsMoveMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
}

}  // namespace

CTKPTrackingBar::~CTKPTrackingBar()
{
    // Get would make a tracker, and install a hook, just to forget a bar it never knew.
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->ForgetBar(this);
}

int CTKPTrackingBar::IsPointInBar(POINT screen)
{
    RECT rect;
    HWND hwnd = GetTrackingHwnd();
    // PtInRect leaves out the right and bottom edges: a bar from 100 to 200 across has x = 199 but
    // not x = 200.
    return hwnd && ::GetWindowRect(hwnd, &rect) && ::PtInRect(&rect, screen) ? 1 : 0;
}

CTKPMouseTracker* CTKPMouseTracker::Get()
{
    std::unique_ptr<CTKPMouseTracker>& tracker = ThreadSlot(true)->tracker;
    if (!tracker)
        tracker.reset(new CTKPMouseTracker);
    return tracker.get();
}

CTKPMouseTracker* CTKPMouseTracker::GetIfAny()
{
    TrackerSlot* slot = ThreadSlot(false);
    return slot ? slot->tracker.get() : nullptr;
}

CTKPMouseTracker::CTKPMouseTracker()
{
    // The thread id keeps the hook to this thread's messages. If the call fails the handle stays
    // null, and SetHook(TRUE) can try again.
    m_hHook = ::SetWindowsHookExW(WH_MOUSE, &MouseProc, nullptr, ::GetCurrentThreadId());
}

void CTKPMouseTracker::SetHook(BOOL set)
{
    if (set && !m_hHook) {
        m_hHook = ::SetWindowsHookExW(WH_MOUSE, &MouseProc, nullptr, ::GetCurrentThreadId());
    } else if (!set && m_hHook) {
        ::UnhookWindowsHookEx(m_hHook);
        m_hHook = nullptr;
    }
}

CTKPMouseTracker::~CTKPMouseTracker()
{
    // A timer left running would reach TrackTimerProc, whose Get would make a new tracker.
    if (m_hwndTrack && ::IsWindow(m_hwndTrack))
        ::KillTimer(m_hwndTrack, TIMER_TRACK_WINDOW);
    if (m_hHook)
        ::UnhookWindowsHookEx(m_hHook);
}

BOOL CTKPMouseTracker::IsTracked(const CTKPTrackingBar* bar) const
{
    return std::find(m_arrTracked.begin(), m_arrTracked.end(), bar) != m_arrTracked.end();
}

void CTKPMouseTracker::Add(CTKPTrackingBar* bar)
{
    if (!bar)
        return;
    // Only the first bar to start tracking clears another bar's hot control; bars that join later
    // leave it alone.
    if (m_arrTracked.empty() && m_pHotBar && m_pHotBar != bar)
        m_pHotBar->SetSelected(-1, FALSE);
    if (!IsTracked(bar))
        m_arrTracked.push_back(bar);
}

void CTKPMouseTracker::Remove(CTKPTrackingBar* bar)
{
    auto found = std::find(m_arrTracked.begin(), m_arrTracked.end(), bar);
    if (found == m_arrTracked.end())
        return;
    m_arrTracked.erase(found);
    if (m_arrTracked.empty()) {
        // The window below the cursor gets a mouse move and updates its look.
        POINT cursor;
        if (::GetCursorPos(&cursor))
            ::SetCursorPos(cursor.x, cursor.y);
        m_bSwallowUp = FALSE;
    }
}

void CTKPMouseTracker::ForgetBar(CTKPTrackingBar* bar)
{
    // Runs from the bar's base destructor, when its derived part is already gone, so the pointer
    // is only compared and no method of the bar is called.
    if (m_pHotBar == bar)
        m_pHotBar = nullptr;
    m_arrTracked.erase(std::remove(m_arrTracked.begin(), m_arrTracked.end(), bar), m_arrTracked.end());
}

void CTKPMouseTracker::CloseAllTracking()
{
    // The front is read afresh each round, because ending one bar may take others with it. With A,
    // B and C, if ending A also removes B, the next round starts at C.
    while (!m_arrTracked.empty()) {
        CTKPTrackingBar* first = m_arrTracked.front();
        first->SetTrackingMode(0, FALSE, FALSE);
        // A bar that kept tracking would otherwise hold the loop for ever.
        if (!m_arrTracked.empty() && m_arrTracked.front() == first)
            Remove(first);
    }
}

void CTKPMouseTracker::CloseUnlocked()
{
    if (m_arrTracked.empty() || m_arrTracked.front()->m_nLockRecursion <= 0)
        return;
    // SetTrackingMode changes the list, so the loop walks a copy and asks IsTracked before
    // touching each bar. With lock counts 1, 0, 0 the last two bars end; with 0, 1 nothing does,
    // as the first is unlocked.
    const std::vector<CTKPTrackingBar*> bars = m_arrTracked;
    for (CTKPTrackingBar* bar : bars)
        if (IsTracked(bar) && bar->m_nLockRecursion == 0)
            bar->SetTrackingMode(0, FALSE, FALSE);
}

BOOL CTKPMouseTracker::IsMouseLocked(const CTKPTrackingBar* bar) const
{
    if (m_arrTracked.empty())
        return FALSE;
    // While bars track, the mouse is free only for a tracked bar without a lock; null and bars
    // outside the list count as locked out.
    if (!bar || bar->m_nLockRecursion > 0 || !IsTracked(bar))
        return TRUE;
    return FALSE;
}

void CTKPMouseTracker::LockAll(BOOL lock)
{
    // Locks nest: two need two unlocks, taking a bar through 0, 1, 2, 1, 0. Only bars tracked at
    // the time of the call are touched.
    for (CTKPTrackingBar* bar : m_arrTracked)
        bar->m_nLockRecursion += lock ? 1 : -1;
}

void CTKPMouseTracker::AddExtraWindow(HWND hwnd)
{
    if (hwnd && std::find(m_arrExtraWindows.begin(), m_arrExtraWindows.end(), hwnd) == m_arrExtraWindows.end())
        m_arrExtraWindows.push_back(hwnd);
}

void CTKPMouseTracker::RemoveExtraWindow(HWND hwnd)
{
    m_arrExtraWindows.erase(std::remove(m_arrExtraWindows.begin(), m_arrExtraWindows.end(), hwnd),
                            m_arrExtraWindows.end());
}

void CTKPMouseTracker::SetTrackWindow(HWND hwnd)
{
    // Repeated calls for the same window leave its running timer alone.
    if (hwnd == m_hwndTrack)
        return;
    // The leave message is sent, not posted, so the old window handles it while GetTrackWindow
    // still returns that window.
    if (m_hwndTrack && ::IsWindow(m_hwndTrack)) {
        ::KillTimer(m_hwndTrack, TIMER_TRACK_WINDOW);
        ::SendMessageW(m_hwndTrack, WM_MOUSELEAVE, 0, 0);
    }
    m_hwndTrack = hwnd;
    if (hwnd)
        ::SetTimer(hwnd, TIMER_TRACK_WINDOW, TRACK_PERIOD_MS, &TrackTimerProc);
}

void CALLBACK CTKPMouseTracker::TrackTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    Get()->OnTrackTimer(hwnd);
}

void CTKPMouseTracker::OnTrackTimer(HWND hwnd)
{
    if (!::IsWindow(hwnd)) {
        ::KillTimer(hwnd, TIMER_TRACK_WINDOW);
        if (hwnd == m_hwndTrack)
            m_hwndTrack = nullptr;
        return;
    }
    if (hwnd != m_hwndTrack) {
        ::KillTimer(hwnd, TIMER_TRACK_WINDOW);  // left over from an earlier window
        return;
    }
    POINT cursor = {};
    RECT rect = {};
    ::GetCursorPos(&cursor);
    ::GetWindowRect(hwnd, &rect);
    bool hovered = ::PtInRect(&rect, cursor) != FALSE;
    if (hovered) {
        const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
        // A child window must also belong to the active application window: the foreground window
        // has to be its root owner's last active popup. Popups and windows without a parent are
        // judged by the rectangle alone.
        if (::GetParent(hwnd) && !(style & WS_POPUP)) {
            HWND top = ::GetAncestor(hwnd, GA_ROOTOWNER);
            hovered = ::GetForegroundWindow() == ::GetLastActivePopup(top);
        }
    }
    if (!hovered) {
        ::KillTimer(hwnd, TIMER_TRACK_WINDOW);
        // Cleared so that a later SetTrackWindow for the same window starts a new timer instead of
        // returning early.
        m_hwndTrack = nullptr;
        ::PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    }
}

LRESULT CALLBACK CTKPMouseTracker::MouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    CTKPMouseTracker* tracker = GetIfAny();
    // Other codes go straight on; HC_NOREMOVE, for one, reports a message only peeked at, which
    // will come again.
    if (tracker && code == HC_ACTION) {
        const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (tracker->OnHookMessage(static_cast<UINT>(wParam), info->pt))
            return 1;
    }
    return ::CallNextHookEx(tracker ? tracker->m_hHook : nullptr, code, wParam, lParam);
}

BOOL CTKPMouseTracker::OnHookMessage(UINT message, POINT screen)
{
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
        m_bSwallowUp = FALSE;
    // The flag is cleared as it is used, so it eats one release; a new left or right press cancels
    // it.
    if ((message == WM_LBUTTONUP || message == WM_NCLBUTTONUP) && m_bSwallowUp) {
        m_bSwallowUp = FALSE;
        return TRUE;
    }
    // Windows also sends moves when the pointer has not moved, and these must not disturb tracking
    // bars. The move that Remove provokes gets through, because the list is empty by then.
    if (!m_arrTracked.empty() && IsMoveMessage(message) && screen.x == s_ptLast.x && screen.y == s_ptLast.y)
        return TRUE;
    // Stored before HandleMouse, which may reset it to 0, 0; the other order would undo that
    // reset.
    s_ptLast = screen;
    if (!m_arrTracked.empty())
        HandleMouse(message, screen);
    return FALSE;
}

void CTKPMouseTracker::HandleMouse(UINT message, POINT screen)
{
    HWND under = ::WindowFromPoint(screen);
    for (size_t i = m_arrTracked.size(); i-- > 0;) {
        CTKPTrackingBar* bar = m_arrTracked[i];
        HWND hwnd = bar->GetTrackingHwnd();
        if (!hwnd || !::IsWindow(hwnd))
            continue;
        const int answer = bar->IsPointInBar(screen);
        if (answer == -2)
            continue;
        if (answer != 1 && !(under && ::IsChild(hwnd, under)))
            continue;
        // A button message on a locked bar ends the unlocked ones, unless a release is still to be
        // swallowed.
        if (bar->m_nLockRecursion > 0 && !IsMoveMessage(message) && !m_bSwallowUp) {
            CloseUnlocked();
            // Forgetting the point lets a move at the same place pass the repeat test in
            // OnHookMessage, so the remaining bars see it.
            s_ptLast = {0, 0};
        }
        return;
    }
    // Extra windows count as part of the tracking: moves and clicks over them neither reach the
    // bars nor close them.
    for (HWND extra : m_arrExtraWindows) {
        RECT rect;
        if (::IsWindow(extra) && ::IsWindowVisible(extra) && ::GetWindowRect(extra, &rect) && ::PtInRect(&rect, screen))
            return;
    }
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
        const std::vector<CTKPTrackingBar*> bars = m_arrTracked;
        for (CTKPTrackingBar* bar : bars) {
            HWND hwnd = bar->GetTrackingHwnd();
            if (!IsTracked(bar) || bar->m_nLockRecursion > 0 || !hwnd)
                continue;
            // ScreenToClient converts in place, so each bar needs a fresh copy: with a client
            // origin at 400, 250 the point 500, 300 becomes 100, 50.
            POINT client = screen;
            ::ScreenToClient(hwnd, &client);
            bar->OnTrackingMouseMove(message, client);
        }
        break;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        // During a capture loop the release ends the drag and is no click elsewhere, so the bars
        // stay.
        if (m_nCaptureLoop <= 0)
            CloseAllTracking();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        CloseAllTracking();
        break;
    default:
        break;
    }
}
