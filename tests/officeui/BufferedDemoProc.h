// The window procedure of a demo that paints its whole client area in one
// function: each WM_PAINT goes through a buffered DC (so the background is
// never erased on its own), and the window's going ends the message loop.
#pragma once

#include "officeui/foundation/DARABufferedDC.h"

template <void (*Paint)(CDC* dc, const CRect& client)>
LRESULT CALLBACK BufferedDemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hwnd, &ps);
        CRect client;
        ::GetClientRect(hwnd, &client);
        {
            CDC* dc = CDC::FromHandle(hdc);
            CDARABufferedDC buffer(dc, client);
            Paint(buffer.GetDrawDC(), client);
        }
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
