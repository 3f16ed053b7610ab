// What the demo programs share: their main window, a popup of a window class
// of its own at (40, 30) on the screen, and the message loop they end in
// (ended by closing the main window).
// Header-only: a demo links the class library it shows anyway.
#pragma once

#include <windows.h>

#include "classlib/WinThread.h"

namespace uitest {

// Registers className with proc (and the background brush, when one is
// given) and shows a window of that class, width x height, at (40, 30).
// Returns the window, or nullptr when it could not be made.
inline HWND MakeDemoWindow(HINSTANCE instance, WNDPROC proc, LPCWSTR className, LPCWSTR title, int width,
                           int height, DWORD style = WS_POPUP | WS_VISIBLE, HBRUSH background = nullptr)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, className, title, style, 40, 30, width, height, nullptr, nullptr, instance, nullptr);
}

// The window procedure of a demo window that only has to end the message
// loop when it goes.
inline LRESULT CALLBACK QuitOnDestroyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Runs the demo as an application's own loop runs it, until WM_QUIT or until
// the main window (when one is given) is gone: a demo whose window was closed
// (Alt+F4 included) ends even when nothing posts WM_QUIT for it. Each message
// is offered to the windows' pre-translation before it is dispatched (the
// menus' keys, key tips, the editors of grids and planners), and the idle work
// of an application object (the bars' command states) runs whenever the queue
// runs empty. The demo's exit code.
inline int RunDemoLoop(HWND main = nullptr)
{
    CWinThread* thread = AfxGetThread();
    LONG idleCount = 0;
    bool idle = true;
    MSG peek;
    while (!main || ::IsWindow(main)) {
        while (thread && idle && !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!thread->OnIdle(idleCount++))
                idle = false;
        }
        if (!AfxPumpMessage())
            break;
        if (AfxIsIdleMessage(&AfxGetThreadState()->m_msgCur)) {
            idle = true;
            idleCount = 0;
        }
    }
    return 0;
}

}  // namespace uitest
