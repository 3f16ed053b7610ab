// What the demo programs share: their main window, a popup of a window class
// of its own at (40, 30) on the screen, and the message loop they end in
// (ended by closing the main window).
// Header-only, so that a demo needs no more than the include folder.
#pragma once

#include <windows.h>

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

// Dispatches messages until WM_QUIT, or until the main window (when one is
// given) is gone: a demo whose window was closed (Alt+F4 included) ends
// even when nothing posts WM_QUIT for it. The demo's exit code.
inline int RunDemoLoop(HWND main = nullptr)
{
    MSG msg;
    while ((!main || ::IsWindow(main)) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace uitest
