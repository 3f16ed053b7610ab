// Image strip transforms: mirroring, flipping, recolouring, conversion to
// 32 bits, regions from images, and smooth resampling.
#include "officeui/foundation/DARAImageStrip.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResampleWeights.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Edits a strip's bitmaps in two ways. Mirroring, flipping and recolouring of deeper images change
// pixels in place, while recolouring below 24 bits, conversion and resizing build a new bitmap and
// pass it to SetWell. The methods that alter the strip refuse a shared view first, then rely on
// m_sizeImage to cut the bitmap into cells, so each image changes within its own cell. Direct
// access to the bits needs a DIB section and a GdiFlush beforehand; other bitmaps go through
// GetPixel and SetPixelV. CreateRegionFromImage stands apart, working only from its arguments.
BOOL CDARAImageStrip::MirrorBitmap(HBITMAP& hbmp, int cxImage)
{
    // No bitmap counts as success, so Mirror returns TRUE for an unshared strip that has no well
    // image.
    if (!hbmp)
        return TRUE;
    DIBSECTION dib = {};
    // GetObject fills the whole DIBSECTION only for a DIB section; for a device-dependent bitmap
    // it returns the smaller BITMAP size. The byte count therefore tells whether bmBits can be
    // used.
    const int got = ::GetObjectW(hbmp, sizeof(dib), &dib);
    if (!got || cxImage <= 0)
        return FALSE;
    const int width = dib.dsBm.bmWidth, height = std::abs(dib.dsBm.bmHeight);
    // Integer division leaves columns after the last full cell untouched: width 50 with cxImage 16
    // gives 3 cells, and columns 48 and 49 stay as they are.
    const int cells = width / cxImage;
    if (dib.dsBm.bmBitsPixel == 32) {
        if (got != sizeof(dib) || !dib.dsBm.bmBits)
            return FALSE;
        ::GdiFlush();
        auto* bits = static_cast<DWORD*>(dib.dsBm.bmBits);
        for (int y = 0; y < height; ++y) {
            // At 32 bits a row has no padding, so it is exactly width DWORDs long. Reversal stays
            // inside a row, so it makes no difference whether rows are stored top-down or
            // bottom-up.
            DWORD* row = bits + static_cast<size_t>(y) * width;
            for (int c = 0; c < cells; ++c)
                std::reverse(row + c * cxImage, row + (c + 1) * cxImage);
        }
        return TRUE;
    }
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, hbmp);
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < cells; ++c)
            for (int x = 0; x < cxImage / 2; ++x) {
                // For cxImage 16 and cell 2, x 0 pairs column 32 with column 47. Stopping at half
                // the cell keeps pairs from being swapped back, and an odd width leaves its middle
                // column alone.
                const int a = c * cxImage + x, b = c * cxImage + cxImage - 1 - x;
                // Both pixels are read before either is written, or the first write would destroy
                // the value the second needs.
                const COLORREF pa = ::GetPixel(dc, a, y), pb = ::GetPixel(dc, b, y);
                ::SetPixelV(dc, a, y, pb);
                ::SetPixelV(dc, b, y, pa);
            }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return TRUE;
}

BOOL CDARAImageStrip::Mirror()
{
    // A shared view's bitmap belongs to its source.
    if (m_bShared)
        return FALSE;
    if (!MirrorBitmap(m_hbmImageWell, m_sizeImage.cx))
        return FALSE;
    if (m_hbmImageLight)
        MirrorBitmap(m_hbmImageLight, m_sizeImage.cx);
    if (m_hbmImageShadow)
        MirrorBitmap(m_hbmImageShadow, m_sizeImage.cx);
    return TRUE;
}

// Cells are counted down the bitmap here. A horizontal strip one image high is a single cell, so
// swapping whole rows turns over all its images at once.
BOOL CDARAImageStrip::FlipBitmapVertically(HBITMAP& hbmp, int cyImage)
{
    if (!hbmp)
        return TRUE;
    DIBSECTION dib = {};
    const int got = ::GetObjectW(hbmp, sizeof(dib), &dib);
    if (!got || cyImage <= 0)
        return FALSE;
    const int width = dib.dsBm.bmWidth, height = std::abs(dib.dsBm.bmHeight);
    const int cells = height / cyImage;
    // Below 16 bits the swap goes pixel by pixel through GDI, so it works without access to the
    // bits.
    if (dib.dsBm.bmBitsPixel < 16) {
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, hbmp);
        for (int c = 0; c < cells; ++c)
            for (int r = 0; r < cyImage / 2; ++r)
                for (int x = 0; x < width; ++x) {
                    const int a = c * cyImage + r, b = c * cyImage + cyImage - 1 - r;
                    const COLORREF pa = ::GetPixel(dc, x, a), pb = ::GetPixel(dc, x, b);
                    ::SetPixelV(dc, x, a, pb);
                    ::SetPixelV(dc, x, b, pa);
                }
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return TRUE;
    }
    if (got != sizeof(dib) || !dib.dsBm.bmBits || dib.dsBmih.biBitCount != dib.dsBm.bmBitsPixel)
        return FALSE;
    ::GdiFlush();
    // DIB rows are padded to a multiple of 4 bytes: 17 pixels at 24 bits take 51 bytes, rounded up
    // to 52.
    const size_t stride = ((static_cast<size_t>(width) * dib.dsBm.bmBitsPixel / 8) + 3) & ~static_cast<size_t>(3);
    std::vector<BYTE> buffer(stride);
    auto* bits = static_cast<BYTE*>(dib.dsBm.bmBits);
    for (int c = 0; c < cells; ++c)
        for (int r = 0; r < cyImage / 2; ++r) {
            // For cyImage 16, cell 1 and r 0, the rows swapped are 16 and 31.
            BYTE* a = bits + stride * (c * cyImage + r);
            BYTE* b = bits + stride * (c * cyImage + cyImage - 1 - r);
            memcpy(buffer.data(), a, stride);
            memcpy(a, b, stride);
            memcpy(b, buffer.data(), stride);
        }
    return TRUE;
}

BOOL CDARAImageStrip::FlipVertically()
{
    if (m_bShared)
        return FALSE;
    if (!FlipBitmapVertically(m_hbmImageWell, m_sizeImage.cy))
        return FALSE;
    if (m_hbmImageLight)
        FlipBitmapVertically(m_hbmImageLight, m_sizeImage.cy);
    if (m_hbmImageShadow)
        FlipBitmapVertically(m_hbmImageShadow, m_sizeImage.cy);
    return TRUE;
}

namespace {

// Moves a colour by the base-to-target difference in hue, lightness and saturation, but only if
// its hue lies closer to the base hue than the tolerance.
struct Recolor {
    // RecolorImages fills these by position, so their order must match its initializer.
    double baseHue, dH, dL, dS, targetHue, tolerance;
    // Colour in COLORREF order; returns it unchanged when out of tolerance.
    COLORREF Apply(COLORREF clr) const
    {
        double H, S, L;
        CDARADCPainter::RgbToHls(clr, &H, &S, &L);
        if (std::fabs(baseHue - H) >= tolerance)
            return clr;
        // Hue is a circle: wrap rather than clamp, so that no hue falls out
        // of the conversion's range and turns grey.
        double h = std::fmod(H + dH, 1.0);
        // fmod keeps the sign of its input: H 0.1 with dH -0.3 gives -0.2, which becomes 0.8.
        if (h < 0)
            h += 1.0;
        const double s = std::clamp(S + dS, 0.0, 1.0);
        // A target hue above 0.5 keeps the pixel's own lightness; otherwise the lightness shift
        // applies, clamped to the valid range.
        const double l = targetHue > 0.5 ? L : std::clamp(L + dL, 0.0, 1.0);
        return CDARADCPainter::HlsToRgb(h, l, s);
    }
};

}  // namespace

void CDARAImageStrip::RecolorImages(COLORREF clrBase, COLORREF clrTarget)
{
    if (m_bShared || !m_hbmImageWell)
        return;
    double bH, bS, bL, tH, tS, tL;
    CDARADCPainter::RgbToHls(clrBase, &bH, &bS, &bL);
    CDARADCPainter::RgbToHls(clrTarget, &tH, &tS, &tL);
    const Recolor recolor = {bH, tH - bH, tL - bL, tS - bS, tH, s_dblColorTolerance};
    // With no transparent colour set, pixels of the face colour are skipped instead. The 32-bit
    // branch ignores this key and goes by alpha.
    const COLORREF key = m_clrTransparent == (COLORREF)-1 ? DARAGlobals().m_clrFace : m_clrTransparent;

    DIBSECTION dib = {};
    const int got = ::GetObjectW(m_hbmImageWell, sizeof(dib), &dib);
    if (!got)
        return;
    const int width = dib.dsBm.bmWidth, height = std::abs(dib.dsBm.bmHeight);
    if (m_nBitsPerPixel < 24) {
        // Working on a copy leaves the current well untouched if copying fails.
        HBITMAP copy = CopyBitmap(m_hbmImageWell);
        if (!copy)
            return;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, copy);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF px = ::GetPixel(dc, x, y);
                if (px == key)
                    continue;
                const COLORREF out = recolor.Apply(px);
                if (out != px)
                    ::SetPixelV(dc, x, y, out);
            }
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        SetWell(copy);
        DeleteDerived();
        return;
    }
    if (got != sizeof(dib) || !dib.dsBm.bmBits)
        return;
    ::GdiFlush();
    auto* bits = static_cast<BYTE*>(dib.dsBm.bmBits);
    if (dib.dsBm.bmBitsPixel == 24) {
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
        for (int y = 0; y < height; ++y) {
            BYTE* p = bits + stride * y;
            for (int x = 0; x < width; ++x, p += 3) {
                // Bytes are stored blue, green, red, so they are reordered to form a COLORREF.
                const COLORREF px = RGB(p[2], p[1], p[0]);
                if (px == key)
                    continue;
                const COLORREF out = recolor.Apply(px);
                p[0] = GetBValue(out);
                p[1] = GetGValue(out);
                p[2] = GetRValue(out);
            }
        }
    } else if (dib.dsBm.bmBitsPixel == 32) {
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
            BYTE* p = bits + i * 4;
            const int a = p[3];
            if (a == 0)
                continue;
            // Colour channels are stored multiplied by alpha, so they are divided out before the
            // hue is measured. Zero alpha was skipped above, which avoids dividing by zero, and
            // min caps a channel stored larger than its alpha.
            const COLORREF px = RGB(std::min(255, p[2] * 255 / a), std::min(255, p[1] * 255 / a),
                                    std::min(255, p[0] * 255 / a));
            const COLORREF out = recolor.Apply(px);
            // The round trip through straight alpha is lossy at low alpha:
            // a pixel the recolouring leaves alone keeps its stored value.
            if (out == px)
                continue;
            // Multiplies alpha back in, truncating: at alpha 128 a stored 64 reads as 127 and
            // would return as 63. The alpha byte itself is never written.
            p[0] = static_cast<BYTE>(GetBValue(out) * a / 255);
            p[1] = static_cast<BYTE>(GetGValue(out) * a / 255);
            p[2] = static_cast<BYTE>(GetRValue(out) * a / 255);
        }
    }
}

// Passing -1 uses the strip's own transparent colour. A strip already at 32 bits succeeds without
// any change, its transparent colour included.
BOOL CDARAImageStrip::ConvertTo32Bits(COLORREF clrTransparent)
{
    if (m_bShared || !m_hbmImageWell)
        return FALSE;
    if (m_nBitsPerPixel == 32)
        return TRUE;
    HBITMAP converted = CDARADCPainter::CreateBitmap32(
        m_hbmImageWell, clrTransparent == (COLORREF)-1 ? m_clrTransparent : clrTransparent);
    if (!converted)
        return FALSE;
    SetWell(converted);
    m_clrTransparent = (COLORREF)-1;
    m_nBitsPerPixel = 32;
    DeleteDerived();
    return TRUE;
}

// Starts from the full rectangle and cuts out each pixel equal to clrTransparent, so the cost
// grows with the number of matches. The caller owns the returned region and must delete it.
HRGN CDARAImageStrip::CreateRegionFromImage(HBITMAP bmp, COLORREF clrTransparent)
{
    BITMAP info = {};
    if (!bmp || !::GetObjectW(bmp, sizeof(info), &info))
        return nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    HRGN region = ::CreateRectRgn(0, 0, info.bmWidth, info.bmHeight);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            if (::GetPixel(dc, x, y) == clrTransparent) {
                // Right and bottom edges are exclusive, so this rectangle covers exactly one
                // pixel.
                HRGN dot = ::CreateRectRgn(x, y, x + 1, y + 1);
                ::CombineRgn(region, region, dot, RGN_DIFF);
                ::DeleteObject(dot);
            }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return region;
}

BOOL CDARAImageStrip::ResizeImages(double dblScale)
{
    if (m_bShared || !m_hbmImageWell || m_nBitsPerPixel < 24 || dblScale == 0.0)
        return FALSE;
    if (dblScale == 1.0)
        return TRUE;
    // Adding 0.5 rounds to nearest: 15 at scale 1.5 gives 22.5 and becomes 23.
    const CSize newSize(static_cast<int>(m_sizeImage.cx * dblScale + 0.5),
                        static_cast<int>(m_sizeImage.cy * dblScale + 0.5));
    // A scale too small to change the rounded size succeeds without touching m_dblScale: 16 by 16
    // at 1.01 stays 16 by 16.
    if (newSize == m_sizeImage || newSize.cx <= 0 || newSize.cy <= 0 || m_iCount == 0)
        return TRUE;
    BITMAP bmp = {};
    if (!::GetObjectW(m_hbmImageWell, sizeof(bmp), &bmp))
        return FALSE;

    int count = m_iCount;
    bool vertical = false;
    // A count of one with a bitmap taller than one image means the images are stacked: height 48
    // with cy 16 gives 3 cells. Only the local count changes, not m_iCount.
    if (count == 1 && bmp.bmHeight > m_sizeImage.cy) {
        vertical = true;
        count = bmp.bmHeight / m_sizeImage.cy;
    }
    HBITMAP source = CDARADCPainter::CreateBitmap32(m_hbmImageWell, m_clrTransparent);
    if (!source)
        return FALSE;
    const CSize total = vertical ? CSize(newSize.cx, newSize.cy * count) : CSize(newSize.cx * count, newSize.cy);
    LPVOID outBits = nullptr;
    HBITMAP result = CDARADCPainter::Create32BitDib(total, &outBits);
    if (!result) {
        ::DeleteObject(source);
        return FALSE;
    }
    DIBSECTION srcDib = {};
    ::GetObjectW(source, sizeof(srcDib), &srcDib);
    // These bits belong to source, which must outlive the resampling and is deleted only after it.
    const DWORD* in = static_cast<const DWORD*>(srcDib.dsBm.bmBits);
    DWORD* out = static_cast<DWORD*>(outBits);
    const int srcWidth = srcDib.dsBm.bmWidth;

    static_assert(sizeof(DWORD) == sizeof(unsigned long), "pixel size");
    CDARAResampleWeights::ResampleCells(reinterpret_cast<const unsigned long*>(in), srcWidth, m_sizeImage.cx,
                                        m_sizeImage.cy, count, vertical, reinterpret_cast<unsigned long*>(out),
                                        newSize.cx, newSize.cy, CDARAResampleWeights::kMitchell);
    ::DeleteObject(source);

    // The scale changes only once the new images are in place.
    m_dblScale *= dblScale;
    // Size (0, 0) means no original is recorded yet, so repeated resizes keep the size from before
    // the first one.
    if (m_sizeImageOriginal == CSize(0, 0))
        m_sizeImageOriginal = m_sizeImage;
    m_sizeImage = newSize;
    m_clrTransparentOriginal = m_clrTransparent;
    m_clrTransparent = (COLORREF)-1;
    SetWell(result);
    m_nBitsPerPixel = 32;
    // Derived images are rebuilt last, when size, depth and well all describe the resized bitmap.
    CreateDerivedImage(0);
    CreateDerivedImage(1);
    return TRUE;
}
