// Small bitmaps for the tests of image commands: made in one colour,
// painted, probed pixel by pixel and put on the clipboard.
#pragma once

#include <windows.h>

namespace testbitmaps {

inline HBITMAP MakeBitmap(int w, int h, COLORREF fill)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(fill);
    RECT all{0, 0, w, h};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

inline COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return c;
}

inline void SetPixels(HBITMAP bitmap, const RECT& rect, COLORREF color)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

// Puts a bitmap on the clipboard (which takes it); null empties it.
inline bool PutOnClipboard(HBITMAP bitmap)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    const bool put = !bitmap || ::SetClipboardData(CF_BITMAP, bitmap);
    ::CloseClipboard();
    return put;
}

}  // namespace testbitmaps
