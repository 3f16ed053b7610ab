// The thread's mouse tracker: while command bars track (a menu is open, a
// toolbar is navigated), it owns the thread's mouse hook, routes mouse moves
// outside the bars to them, closes them on a click elsewhere, and tells a
// hovered window when the pointer has left it.
#pragma once

#include "classlib/Afx.h"

#include <vector>

// What the tracker needs of a bar in tracking mode; the command bars
// implement it.
class CTKPTrackingBar {
public:
    virtual ~CTKPTrackingBar();  // the thread's tracker forgets the bar

    virtual HWND GetTrackingHwnd() const = 0;
    // Mode 0 ends tracking; a bar that stops tracking leaves the tracker.
    virtual BOOL SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL fromKeyboard = FALSE) = 0;
    // Index -1 clears the hot control.
    virtual BOOL SetSelected(int index, BOOL keyboard = FALSE) = 0;
    // 1: the screen point is the bar's; -2: pass the bar over; anything
    // else: the bar's only when the window under the point is its child.
    virtual int IsPointInBar(POINT screen);
    // A mouse move outside the bar, in the bar's client coordinates.
    virtual void OnTrackingMouseMove(UINT message, POINT client) = 0;

    // 1 or more: the bar is locked and does not follow the pointer.
    int m_nLockRecursion = 0;
};

class CTKPMouseTracker {
public:
    static constexpr UINT_PTR TIMER_TRACK_WINDOW = 113341;
    static constexpr UINT TRACK_PERIOD_MS = 50;

    // The current thread's tracker, made (with its hook) on first use.
    static CTKPMouseTracker* Get();
    // The current thread's tracker when one was made, else null.
    static CTKPMouseTracker* GetIfAny();
    ~CTKPMouseTracker();
    CTKPMouseTracker(const CTKPMouseTracker&) = delete;
    CTKPMouseTracker& operator=(const CTKPMouseTracker&) = delete;

    void Add(CTKPTrackingBar* bar);
    void Remove(CTKPTrackingBar* bar);
    void CloseAllTracking();
    // Stops every unlocked bar when the first tracked bar is locked.
    void CloseUnlocked();
    BOOL IsMouseLocked(const CTKPTrackingBar* bar) const;
    void LockAll(BOOL lock);
    void AddExtraWindow(HWND hwnd);
    void RemoveExtraWindow(HWND hwnd);
    // Watches the window for the pointer leaving it (WM_MOUSELEAVE).
    void SetTrackWindow(HWND hwnd);
    HWND GetTrackWindow() const { return m_hwndTrack; }

    int GetTrackedCount() const { return static_cast<int>(m_arrTracked.size()); }
    CTKPTrackingBar* GetTrackedBar(int index) const { return m_arrTracked[static_cast<size_t>(index)]; }
    BOOL IsTracked(const CTKPTrackingBar* bar) const;
    void SetHotBar(CTKPTrackingBar* bar) { m_pHotBar = bar; }
    CTKPTrackingBar* GetHotBar() const { return m_pHotBar; }
    void ForgetBar(CTKPTrackingBar* bar);
    // Installs (when missing) or removes (when present) the thread's mouse
    // hook; the tracker installs it when made.
    void SetHook(BOOL set);

    // The mouse hook's work for one message at a screen point; true when
    // the message is swallowed.
    BOOL OnHookMessage(UINT message, POINT screen);
    // One tick of the hovered window's timer.
    void OnTrackTimer(HWND hwnd);

    // The last mouse point of the process.
    static POINT s_ptLast;

private:
    CTKPMouseTracker();
    void HandleMouse(UINT message, POINT screen);
    static LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK TrackTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD);

public:
    // Raised while a control runs a mouse-capture loop (dragging, splitting).
    int m_nCaptureLoop = 0;

private:
    std::vector<CTKPTrackingBar*> m_arrTracked;  // not owned, in the order they started
    HHOOK m_hHook = nullptr;
    CTKPTrackingBar* m_pHotBar = nullptr;
    HWND m_hwndTrack = nullptr;

public:
    // For the popup bars' own use.
    BOOL m_bPopupExpanded = FALSE;

private:
    std::vector<HWND> m_arrExtraWindows;

public:
    // The next left-button release is swallowed.
    BOOL m_bSwallowUp = FALSE;
};
