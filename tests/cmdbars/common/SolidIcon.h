// An opaque icon of one colour, for tests that find an image by its colour.
#pragma once

#include <windows.h>

inline HICON SolidIcon(int cx, int cy, COLORREF color)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP colorBitmap = ::CreateCompatibleBitmap(screen, cx, cy);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, colorBitmap);
    HBRUSH brush = ::CreateSolidBrush(color);
    RECT all = {0, 0, cx, cy};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    HBITMAP mask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    ICONINFO info = {TRUE, 0, 0, mask, colorBitmap};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colorBitmap);
    return icon;
}
