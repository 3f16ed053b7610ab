/*
 * Holds one 32-bit picture for editing and gives access to its pixels as COLORREF values, with a
 * key colour marking empty pixels and an optional alpha channel. CopyFrom and CopyFromBitmap make
 * a fresh DIB, hand it to Attach and draw the source into it. The pixel methods all reach the bits
 * through PixelAddress, which yields null for a missing bitmap or a point outside, so they need no
 * range checks of their own.
 */
#include "cmdbars/bars/EditorBitmap.h"

#include "cmdbars/common/ImageBits.h"

namespace {

constexpr int kLargestPicture = 256;

// A DIB pixel (BGRA) as a COLORREF and back.
COLORREF ToColor(DWORD pixel)
{
    // The two formats hold red and blue in opposite order: pixel 0x00FF0000 is red and becomes
    // COLORREF 0x000000FF. Alpha is dropped.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

DWORD ToPixel(COLORREF color, BYTE alpha = 0)
{
    return (static_cast<DWORD>(alpha) << 24) | (static_cast<DWORD>(GetRValue(color)) << 16) |
           (static_cast<DWORD>(GetGValue(color)) << 8) | GetBValue(color);
}

}  // namespace

// Returns null for a side outside 1 to 256 or when GDI fails; otherwise the caller owns the
// bitmap.
HBITMAP TKPCreateEditorDib(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kLargestPicture || height > kLargestPicture)
        return nullptr;
    BITMAPINFO info = TKPBitmapInfo32(width, height);
    void* bits = nullptr;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

CTKPEditorBitmap::~CTKPEditorBitmap()
{
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
}

// Takes over the bitmap and deletes the previous one, unless the same handle is attached again.
void CTKPEditorBitmap::Attach(HBITMAP bitmap, BOOL alpha)
{
    if (m_hBitmap && m_hBitmap != bitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = bitmap;
    m_bAlpha = alpha;
}

// The caller becomes the owner, and the destructor then has nothing to delete.
HBITMAP CTKPEditorBitmap::Detach()
{
    HBITMAP bitmap = m_hBitmap;
    m_hBitmap = nullptr;
    return bitmap;
}

CSize CTKPEditorBitmap::GetSize() const
{
    BITMAP info{};
    if (!m_hBitmap || !::GetObjectW(m_hBitmap, sizeof(info), &info))
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

DWORD* CTKPEditorBitmap::PixelAddress(int x, int y) const
{
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; for an ordinary bitmap it returns
    // a smaller size and is refused here.
    if (!m_hBitmap || ::GetObjectW(m_hBitmap, sizeof(section), &section) != sizeof(section) ||
        !section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32)
        return nullptr;
    const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    // Bottom-up rows unless the header says otherwise.
    const int row = section.dsBmih.biHeight > 0 ? height - 1 - y : y;
    ::GdiFlush();
    // Rows of 32-bit pixels need no padding, so the width is also the row step. In a bottom-up
    // picture 16 high, y = 0 lies in row 15.
    return static_cast<DWORD*>(section.dsBm.bmBits) + static_cast<size_t>(row) * width + x;
}

COLORREF CTKPEditorBitmap::GetPixel(int x, int y) const
{
    DWORD* pixel = PixelAddress(x, y);
    return pixel ? ToColor(*pixel) : TKP_EDITOR_KEY_COLOR;
}

BYTE CTKPEditorBitmap::GetAlpha(int x, int y) const
{
    DWORD* pixel = PixelAddress(x, y);
    return pixel ? static_cast<BYTE>(*pixel >> 24) : 0;
}

void CTKPEditorBitmap::SetPixel(int x, int y, COLORREF color)
{
    // In an alpha picture the key colour is written with alpha 0 and other colours with 255;
    // without alpha the byte stays 0.
    if (DWORD* pixel = PixelAddress(x, y))
        *pixel = ToPixel(color, m_bAlpha && color != TKP_EDITOR_KEY_COLOR ? 0xFF : 0);
}

void CTKPEditorBitmap::ReplaceColor(COLORREF oldColor, COLORREF newColor)
{
    CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (DWORD* pixel = PixelAddress(x, y); pixel && ToColor(*pixel) == oldColor)
                *pixel = ToPixel(newColor, static_cast<BYTE>(*pixel >> 24));
}

// Makes pixels that differ from the reference opaque, since plain GDI drawing does not set alpha.
// A point outside a smaller reference counts as changed, while key-coloured pixels keep their
// alpha.
void CTKPEditorBitmap::MergeAlpha(const CTKPEditorBitmap& reference)
{
    CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            DWORD* pixel = PixelAddress(x, y);
            DWORD* before = reference.PixelAddress(x, y);
            if (!pixel || (before && *before == *pixel) || ToColor(*pixel) == TKP_EDITOR_KEY_COLOR)
                continue;
            *pixel |= 0xFF000000;
        }
    }
}

BOOL CTKPEditorBitmap::CopyFromBitmap(HBITMAP source, BOOL alpha, int width, int height, int x, int y,
                                      COLORREF oldColor, COLORREF newColor)
{
    HBITMAP made = TKPCreateEditorDib(width, height);
    // Nothing has been attached yet, so a failure leaves the old picture in place.
    if (!made)
        return FALSE;
    Attach(made, alpha && source);
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    HGDIOBJ oldTarget = ::SelectObject(target, made);
    HBRUSH key = ::CreateSolidBrush(TKP_EDITOR_KEY_COLOR);
    // Filling first leaves the key colour wherever the source does not reach, and everywhere when
    // there is no source.
    RECT all{0, 0, width, height};
    ::FillRect(target, &all, key);
    ::DeleteObject(key);
    if (source)
        ::DrawStateW(target, nullptr, nullptr, reinterpret_cast<LPARAM>(source), 0, x, y, 0, 0,
                     DST_BITMAP | DSS_NORMAL);
    ::SelectObject(target, oldTarget);
    ::DeleteDC(target);
    ::ReleaseDC(nullptr, screen);
    // An alpha picture keeps its colours as drawn, as the replacement is for pictures without
    // alpha.
    if (oldColor != newColor && !m_bAlpha)
        ReplaceColor(oldColor, newColor);
    return TRUE;
}

BOOL CTKPEditorBitmap::CopyFrom(const CTKPEditorBitmap* source, int width, int height, int x, int y,
                                COLORREF oldColor, COLORREF newColor)
{
    return CopyFromBitmap(source ? source->m_hBitmap : nullptr, source && source->m_bAlpha, width, height, x, y,
                          oldColor, newColor);
}
