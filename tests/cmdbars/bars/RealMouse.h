// The mouse as a person works it, through SendInput (under Xvfb): a press,
// a drag in steps and a release, or a double click, each queued at once so
// that a modal loop the press starts finds the rest waiting for it.
#pragma once

#include "classlib/Afx.h"

#include <vector>

namespace realmouse {

// Where the window lies on the screen.
inline CRect WindowRect(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect;
}

// An absolute move that lands on the screen pixel.
inline INPUT MoveTo(POINT screen)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Rounded up, so that scaling back by the screen size and rounding down
    // gives the pixel again.
    input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
    return input;
}

inline INPUT Button(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

inline void Send(std::vector<INPUT>& inputs)
{
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Presses the left button at `from`, moves to `to` in `steps` even steps
// and releases it there.
inline void Drag(POINT from, POINT to, int steps = 8)
{
    std::vector<INPUT> inputs{MoveTo(from), Button(MOUSEEVENTF_LEFTDOWN)};
    for (int i = 1; i <= steps; ++i)
        inputs.push_back(MoveTo(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}));
    inputs.push_back(Button(MOUSEEVENTF_LEFTUP));
    Send(inputs);
}

inline void DoubleClick(POINT at)
{
    std::vector<INPUT> inputs{MoveTo(at), Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP),
                              Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)};
    Send(inputs);
}

}  // namespace realmouse
