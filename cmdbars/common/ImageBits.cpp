/*
 * Moves pictures between GDI bitmaps and plain memory, in both directions and always as 32-bit
 * pixels. Reading and creating share Header32, whose negated height makes row 0 the top row on
 * both sides, so pixels read from one bitmap can be copied into a new section in a single block.
 */
#include "cmdbars/common/ImageBits.h"

#include <cstring>
#include <new>

namespace {

BITMAPINFOHEADER Header32(int cx, int cy)
{
    return TKPBitmapInfo32(cx, -cy).bmiHeader;  // top-down
}

}  // namespace

BOOL TKPReadPixels32(HBITMAP bitmap, CTKPPixels32& pixels)
{
    pixels = CTKPPixels32();
    BITMAP info = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return FALSE;
    pixels.cx = info.bmWidth;
    pixels.cy = info.bmHeight;
    try {
        // Both sides are widened before multiplying so that the product is not computed in int.
        pixels.bits.assign(static_cast<size_t>(pixels.cx) * static_cast<size_t>(pixels.cy), 0);
    } catch (const std::bad_alloc&) {
        pixels = CTKPPixels32();
        return FALSE;
    }
    // A colour table of two entries is read for monochrome bitmaps.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } bi = {};
    bi.header = Header32(pixels.cx, pixels.cy);
    HDC dc = ::CreateCompatibleDC(nullptr);
    const int lines = dc ? ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(pixels.cy), pixels.bits.data(),
                                       reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS)
                         : 0;
    if (dc)
        ::DeleteDC(dc);
    // Fewer lines than asked for, or 0 when there was no DC, counts as failure. The pixels are
    // emptied, so no caller sees a half-filled picture.
    if (lines != pixels.cy) {
        pixels = CTKPPixels32();
        return FALSE;
    }
    return TRUE;
}

HBITMAP TKPCreateDib32(int cx, int cy, void** bits)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader = Header32(cx, cy);
    void* data = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &data, nullptr, 0);
    // The memory belongs to the bitmap: it must not be freed separately and ends when the bitmap
    // is deleted.
    if (bits)
        *bits = bitmap ? data : nullptr;
    return bitmap;
}

HBITMAP TKPCreateDib32(const CTKPPixels32& pixels)
{
    void* data = nullptr;
    HBITMAP bitmap = TKPCreateDib32(pixels.cx, pixels.cy, &data);
    // Rows of 32-bit pixels need no padding, so the vector and the section have the same layout.
    // The vector must hold no more than cx * cy entries.
    if (bitmap && !pixels.bits.empty())
        std::memcpy(data, pixels.bits.data(), pixels.bits.size() * sizeof(DWORD));
    return bitmap;
}

BITMAPINFO TKPBitmapInfo32(int cx, int cy)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
