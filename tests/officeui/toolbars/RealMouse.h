// The real mouse for toolbar tests under Xvfb (SendInput): moves that wait
// until the cursor is there, presses, drags in steps and double clicks, each
// followed by handling what it caused.
#pragma once

#include "UiHarness.h"

#include "classlib/Afx.h"

namespace realmouse {

inline void Send(DWORD flags, CPoint at = CPoint())
{
    uitest::SendMouseInput(flags, at);
}

// The cursor goes to the screen point; what it caused is handled.
inline bool MoveTo(CPoint to)
{
    Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to);
    const bool there = uitest::PumpUntil(
        [&] {
            POINT now;
            ::GetCursorPos(&now);
            return CPoint(now) == to;
        },
        3000);
    uitest::PumpPending();
    return there;
}

// Whether the system has taken the button's new state.
inline bool ButtonIs(bool down)
{
    return ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == down;
}

inline bool Button(bool down)
{
    Send(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    const bool taken = uitest::PumpUntil([&] { return ButtonIs(down); }, 3000);
    uitest::PumpPending();
    return taken;
}

// Presses at one screen point, moves in steps to the other, lets go.
inline bool Drag(CPoint from, CPoint to, int steps = 8)
{
    if (!MoveTo(from) || !Button(true))
        return false;
    for (int i = 1; i <= steps; ++i)
        if (!MoveTo(from + CPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps)))
            return false;
    const bool released = Button(false);
    uitest::PumpUntil([] { return ::GetCapture() == nullptr; }, 3000);
    uitest::PumpPending();
    return released;
}

// The same, all queued at once: a press on a frame's border starts the
// system's own sizing loop, which must find the moves and the release
// waiting for it.
// The system's loop ends on Return as on the release: should the release never reach it, this
// timer ends the loop (and the test goes on to find what it left) instead of waiting forever.
inline void CALLBACK EndSizeMoveLoop(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    if (HWND capture = ::GetCapture())
        ::PostMessageW(capture, WM_KEYDOWN, VK_RETURN, 0);
}

inline bool DragQueued(CPoint from, CPoint to, int steps = 6)
{
    if (!MoveTo(from))
        return false;
    const UINT_PTR safety = ::SetTimer(nullptr, 0, (UINT)uitest::ScaledWait(8000), EndSizeMoveLoop);
    Send(MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= steps; ++i)
        Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
             from + CPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
    Send(MOUSEEVENTF_LEFTUP);
    const bool up = uitest::PumpUntil([] { return ButtonIs(false) && ::GetCapture() == nullptr; }, 5000);
    ::KillTimer(nullptr, safety);
    uitest::PumpPending();
    return up;
}

// Two clicks at the point, queued together so that they fall within the
// double-click time whatever the machine's load.
inline bool DoubleClick(CPoint at)
{
    if (!MoveTo(at))
        return false;
    INPUT inputs[4] = {};
    const DWORD flags[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = flags[i];
    }
    ::SendInput(4, inputs, sizeof(INPUT));
    const bool up = uitest::PumpUntil([] { return ButtonIs(false) && ::GetCapture() == nullptr; }, 3000);
    uitest::PumpPending();
    return up;
}

}  // namespace realmouse
