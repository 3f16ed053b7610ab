// Plain windows for message tests: a class of its own (static controls
// are transparent to the mouse), attached to a CWnd when one is given.
#pragma once

#include "classlib/Afx.h"

inline HWND GwTestWindow(CWnd* wnd, HWND parent = nullptr, UINT id = 0, DWORD exStyle = 0, int x = 0, int y = 0,
                         DWORD extraStyle = 0)
{
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GwClasslibTestWindow";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    DWORD style = (parent ? WS_CHILD : WS_POPUP) | extraStyle;
    HWND hwnd = CreateWindowExW(exStyle, L"GwClasslibTestWindow", L"", style, x, y, 100, 100, parent,
                                parent ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (wnd && hwnd)
        wnd->SubclassWindow(hwnd);
    return hwnd;
}
