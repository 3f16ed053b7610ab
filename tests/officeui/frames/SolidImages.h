// Square bitmaps and icons of one colour, for tests and demos that look for
// an image by its colour.
#pragma once

#include <windows.h>

inline HBITMAP SolidBitmap(COLORREF colour, int size = 32)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const RECT all = {0, 0, size, size};
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// Opaque all over: the mask is all zeros. At most 32 pixels square.
inline HICON SolidIcon(COLORREF colour, int size = 16)
{
    HBITMAP image = SolidBitmap(colour, size);
    const BYTE opaque[32 * 32 / 8] = {};
    HBITMAP mask = ::CreateBitmap(size, size, 1, 1, opaque);
    ICONINFO info = {TRUE, 0, 0, mask, image};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(image);
    return icon;
}
