// The painter's layer helpers, area effects and gradients.
#include "officeui/foundation/DARADCPainter.h"

#include "officeui/foundation/DARABlendLibrary.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAPainterLayer.h"

#include <algorithm>
#include <cmath>

// Draws area effects, either on the target context itself or through an intermediate pixel layer.
// Highlighting, greying, mirroring and setting alpha read a rectangle into a CDARAPainterLayer,
// edit its rows as 0xAARRGGBB and write it back with CopyBack, so returning before that call
// leaves the target untouched. Linear, split and right-angle gradients meet in FillLinearGradient,
// where this shared switch decides between plain GDI bands and a layer whose alpha is made opaque
// afterwards. Colours arrive as COLORREF, with red in the low byte, and must be reordered before
// they are compared with or stored in pixels.
BOOL CDARADCPainter::m_bIsDrawOnGlass = FALSE;

namespace {

BYTE Ch(DWORD px, int shift) { return static_cast<BYTE>((px >> shift) & 0xFF); }

// Only the low eight bits of a channel survive, so 256 would turn into 0 instead of 255. Callers
// clamp first.
DWORD Pack(int r, int g, int b, BYTE a = 0xFF)
{
    return (static_cast<DWORD>(a) << 24) | (static_cast<DWORD>(r & 0xFF) << 16) | (static_cast<DWORD>(g & 0xFF) << 8) |
           static_cast<DWORD>(b & 0xFF);
}

// A layer pixel (0xAARRGGBB) as the COLORREF of the same colour.
COLORREF LayerToColor(DWORD px) { return RGB(Ch(px, 16), Ch(px, 8), Ch(px, 0)); }

void FillSolid(CDC& dc, const CRect& rect, COLORREF clr)
{
    CBrush brush(clr);
    dc.FillRect(&rect, &brush);
}

}  // namespace

BOOL CDARADCPainter::CanAlphaBlend()
{
    return CDARABlendLibrary::s_pfnAlphaBlend != nullptr && !DARAGlobals().m_bIsWin9x;
}

// The caller owns the returned bitmap and must delete it; the pixel memory lives exactly as long
// as the bitmap does. On failure the result is null and *ppBits, if asked for, is null too.
HBITMAP CDARADCPainter::Create32BitDib(const CSize& size, LPVOID* ppBits)
{
    if (ppBits)
        *ppBits = nullptr;
    // A negative height is let through because it asks GDI for a top-down bitmap; a positive one
    // gives bottom-up rows, with the lowest picture line first in memory.
    if (size.cx <= 0 || size.cy == 0)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    LPVOID bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && ppBits)
        *ppBits = bits;
    return bitmap;
}

// Makes a new 32-bit bitmap that the caller must delete and leaves the source as it is. A source
// that is already 32-bit is copied with its alpha and the transparent colour is not applied; at
// other depths that colour decides which pixels become transparent.
HBITMAP CDARADCPainter::CreateBitmap32(HBITMAP hBitmap, COLORREF clrTransparent)
{
    DIBSECTION dib = {};
    // GetObject fills a whole DIBSECTION only for a DIB section. A device-dependent bitmap yields
    // just the smaller BITMAP part, has no readable bits, and is refused here.
    if (!hBitmap || ::GetObjectW(hBitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits)
        return nullptr;
    const int cx = dib.dsBm.bmWidth, cy = std::abs(dib.dsBm.bmHeight);
    LPVOID bits = nullptr;
    HBITMAP layer = Create32BitDib(CSize(cx, cy), &bits);
    if (!layer)
        return nullptr;
    DWORD* out = static_cast<DWORD*>(bits);
    if (dib.dsBm.bmBitsPixel == 32) {
        ::GdiFlush();
        // Rows of 32-bit pixels have no padding, so the image is exactly cx * cy * 4 bytes. GDI
        // has to be flushed first because batched drawing may not have reached the memory yet.
        memcpy(out, dib.dsBm.bmBits, static_cast<size_t>(cx) * cy * 4);
        return layer;
    }
    // For other depths BitBlt does the conversion to 32 bits, including the palette lookup. It
    // supplies no usable alpha, so the loop below sets it.
    HDC screen = ::GetDC(nullptr);
    HDC srcDc = ::CreateCompatibleDC(screen);
    HDC dstDc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldSrc = ::SelectObject(srcDc, hBitmap);
    HGDIOBJ oldDst = ::SelectObject(dstDc, layer);
    ::BitBlt(dstDc, 0, 0, cx, cy, srcDc, 0, 0, SRCCOPY);
    ::GdiFlush();
    ::SelectObject(srcDc, oldSrc);
    ::SelectObject(dstDc, oldDst);
    ::DeleteDC(srcDc);
    ::DeleteDC(dstDc);
    // The key is in pixel order: RGB(64, 128, 192) is 0x00C08040 as a COLORREF but 0x4080C0 here.
    // With -1 the key keeps its top byte set, which no masked 24-bit pixel can equal, so nothing
    // becomes transparent.
    const DWORD key = clrTransparent == (COLORREF)-1 ? 0xFFFFFFFF : (ToLayer(clrTransparent, 0) & 0xFFFFFF);
    for (size_t i = 0, n = static_cast<size_t>(cx) * cy; i < n; ++i) {
        const DWORD rgb = out[i] & 0xFFFFFF;
        // Transparent pixels lose their colour as well as their alpha, as premultiplied blending
        // requires; colours at alpha 255 are the same premultiplied or not.
        out[i] = (rgb == key) ? 0 : (rgb | 0xFF000000);
    }
    return layer;
}

// Here y counts from the top while the rows are stored bottom-up: with cy = 10, y = 0 addresses
// row 9. The coordinates must lie inside the bitmap, and the pixel's alpha is set to 0.
void CDARADCPainter::SetDibPixel(LPDWORD pBits, int cx, int cy, int x, int y, COLORREF clr)
{
    pBits[static_cast<size_t>(cy - 1 - y) * cx + x] = ToLayer(clr, 0);
}

void CDARADCPainter::AlphaBlendOrBlt(CDC* pDstDC, const CRect& rectDst, CDC* pSrcDC, const CRect& rectSrc,
                                     BYTE nOpacity)
{
    if (CanAlphaBlend()) {
        // AC_SRC_ALPHA expects a 32-bit source with premultiplied colours; nOpacity then scales
        // the whole picture on top of the per-pixel alpha. The copying branches below use neither.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, nOpacity, AC_SRC_ALPHA};
        CDARABlendLibrary::s_pfnAlphaBlend(pDstDC->GetSafeHdc(), rectDst.left, rectDst.top, rectDst.Width(),
                                           rectDst.Height(), pSrcDC->GetSafeHdc(), rectSrc.left, rectSrc.top,
                                           rectSrc.Width(), rectSrc.Height(), blend);
    } else if (rectDst.Size() == rectSrc.Size()) {
        pDstDC->BitBlt(rectDst.left, rectDst.top, rectDst.Width(), rectDst.Height(), pSrcDC, rectSrc.left,
                       rectSrc.top, SRCCOPY);
    } else {
        pDstDC->StretchBlt(rectDst.left, rectDst.top, rectDst.Width(), rectDst.Height(), pSrcDC, rectSrc.left,
                           rectSrc.top, rectSrc.Width(), rectSrc.Height(), SRCCOPY);
    }
}

// The mode follows from the arguments: -1 mixes in a third of the system highlight, no clrBlend
// scales brightness by nPercentage, and otherwise colours move that percentage of the way to
// clrBlend. 100 returns at once without drawing, even when clrBlend is given.
BOOL CDARADCPainter::HighlightArea(CRect rect, int nPercentage, COLORREF clrTransparent, int nTolerance,
                                   COLORREF clrBlend)
{
    if (nPercentage == 100 || rect.Height() <= 0 || rect.Width() <= 0)
        return TRUE;
    if (DARAGlobals().m_nBitsPerPixel <= 8) {
        CDARAImageStrip::FillDitheredRect(&m_dc, rect);
        return TRUE;
    }
    // Moving more than the whole way to a blend colour is refused; brightening above 100 is
    // accepted only without one.
    if (clrBlend != (COLORREF)-1 && nPercentage > 100)
        return FALSE;

    CDARAPainterLayer layer(m_dc, rect, true);
    if (!layer.IsValid())
        return FALSE;
    const DWORD key = clrTransparent == (COLORREF)-1 ? 0xFFFFFFFF : (ToLayer(clrTransparent, 0) & 0xFFFFFF);
    const COLORREF high = DARAGlobals().m_clrHighlight;
    const double factor = nPercentage * 0.01;
    for (int y = 0; y < layer.Height(); ++y) {
        DWORD* row = layer.Row(y);
        for (int x = 0; x < layer.Width(); ++x) {
            const DWORD px = row[x];
            bool change;
            if (nTolerance < 1) {
                change = (px & 0xFFFFFF) != key;
            } else {
                // One channel that is far enough from the key is enough to change the pixel. With
                // tolerance 10 and a key red of 200, a red of 195 still counts as transparent by
                // that channel, but 190 does not.
                change = std::abs(Ch(px, 16) - Ch(key, 16)) >= nTolerance ||
                         std::abs(Ch(px, 8) - Ch(key, 8)) >= nTolerance ||
                         std::abs(Ch(px, 0) - Ch(key, 0)) >= nTolerance;
            }
            if (!change)
                continue;
            int r = Ch(px, 16), g = Ch(px, 8), b = Ch(px, 0);
            if (nPercentage == -1) {
                // A highlight channel of 240 over a pixel channel of 120 gives (240 + 2 * 120) / 3
                // = 160.
                r = (GetRValue(high) + 2 * r) / 3;
                g = (GetGValue(high) + 2 * g) / 3;
                b = (GetBValue(high) + 2 * b) / 3;
            } else if (clrBlend == (COLORREF)-1) {
                const COLORREF scaled = ScaleColorChannels(RGB(r, g, b), factor, factor, factor);
                r = GetRValue(scaled), g = GetGValue(scaled), b = GetBValue(scaled);
            } else {
                // From 100 towards 200 at 25 percent gives 100 + 25 = 125.
                auto blend = [nPercentage](int c, int t) { return std::min(255, c + MulDiv(t - c, nPercentage, 100)); };
                r = blend(r, GetRValue(clrBlend));
                g = blend(g, GetGValue(clrBlend));
                b = blend(b, GetBValue(clrBlend));
            }
            row[x] = Pack(r, g, b);
        }
    }
    layer.CopyBack();
    return TRUE;
}

// Removes the colour but keeps the lightness, then either moves the grey halfway to the disabled
// colour (nPercentage -1) or scales it by nPercentage. Without clrDisabled the system highlight
// colour is the goal.
BOOL CDARADCPainter::GrayRect(CRect rect, int nPercentage, COLORREF clrTransparent, COLORREF clrDisabled)
{
    if (rect.Height() <= 0 || rect.Width() <= 0)
        return TRUE;
    if (DARAGlobals().m_nBitsPerPixel <= 8) {
        CDARAImageStrip::FillDitheredRect(&m_dc, rect);
        return TRUE;
    }
    CDARAPainterLayer layer(m_dc, rect, true);
    if (!layer.IsValid())
        return FALSE;
    const DWORD key = clrTransparent == (COLORREF)-1 ? 0xFFFFFFFF : (ToLayer(clrTransparent, 0) & 0xFFFFFF);
    const COLORREF disabled = clrDisabled == (COLORREF)-1 ? DARAGlobals().m_clrHighlight : clrDisabled;
    const double factor = nPercentage * 0.01;
    for (int y = 0; y < layer.Height(); ++y) {
        DWORD* row = layer.Row(y);
        for (int x = 0; x < layer.Width(); ++x) {
            const DWORD px = row[x];
            if ((px & 0xFFFFFF) == key)
                continue;
            double H, S, L;
            RgbToHls(LayerToColor(px), &H, &S, &L);
            // The argument orders differ: RgbToHls returns hue, saturation, lightness, while
            // HlsToRgb takes lightness second and saturation last. The 0 is therefore the
            // saturation.
            const COLORREF grey = HlsToRgb(H, L, 0);
            COLORREF result;
            if (nPercentage == -1) {
                auto toward = [](int g, int d) { return std::min(255, g + (d - g) / 2); };
                result = RGB(toward(GetRValue(grey), GetRValue(disabled)), toward(GetGValue(grey), GetGValue(disabled)),
                             toward(GetBValue(grey), GetBValue(disabled)));
            } else {
                result = ScaleColorChannels(grey, factor, factor, factor);
            }
            row[x] = ToLayer(result);
        }
    }
    layer.CopyBack();
    return TRUE;
}

void CDARADCPainter::MirrorRect(CRect rect, BOOL bHorz)
{
    if (rect.Height() < 1 || rect.Width() < 1)
        return;
    CRect clip;
    m_dc.GetClipBox(&clip);
    CRect both;
    // The union equals the clip box only if the rectangle lies wholly inside it. With part of it
    // clipped away, only some of the mirrored pixels would reach the target and mix with
    // unmirrored ones, so nothing is done.
    both.UnionRect(&clip, &rect);
    if (both != clip)
        return;
    CDARAPainterLayer layer(m_dc, rect, true);
    if (!layer.IsValid())
        return;
    const int w = layer.Width(), h = layer.Height();
    if (bHorz) {
        for (int y = 0; y < h; ++y) {
            DWORD* row = layer.Row(y);
            std::reverse(row, row + w);
        }
    } else {
        // Stopping at half the height matters, since going on would swap the rows back. Of 5 rows,
        // 0 and 4 then 1 and 3 change places and row 2 stays.
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(layer.Row(y), layer.Row(y) + w, layer.Row(h - 1 - y));
    }
    layer.CopyBack();
}

// With bHorz the stripes lie horizontally and the colour runs from clr1 at the bottom to clr2 at
// the top; otherwise it runs from clr1 at the left to clr2 at the right. nStartFlat and nEndFlat
// are percentages kept in a solid end colour, the start being the top or left edge.
void CDARADCPainter::FillGradientBands(CRect rect, COLORREF clr1, COLORREF clr2, BOOL bHorz, int nStartFlat,
                                       int nEndFlat)
{
    if (clr1 == clr2) {
        FillSolid(m_dc, rect, clr1);
        return;
    }
    if (nStartFlat > 0) {
        if (bHorz) {
            const int h = rect.Height() * nStartFlat / 100;
            FillSolid(m_dc, CRect(rect.left, rect.top, rect.right, rect.top + h), clr2);
            rect.top += h;
        } else {
            const int w = rect.Width() * nStartFlat / 100;
            FillSolid(m_dc, CRect(rect.left, rect.top, rect.left + w, rect.bottom), clr1);
            rect.left += w;
        }
    }
    // This share is taken of what the start part left over: at height 200 with 25 and 20, the
    // start takes 50 and the end takes 20 percent of 150, which is 30.
    if (nEndFlat > 0) {
        if (bHorz) {
            const int h = rect.Height() * nEndFlat / 100;
            FillSolid(m_dc, CRect(rect.left, rect.bottom - h, rect.right, rect.bottom), clr1);
            rect.bottom -= h;
        } else {
            const int w = rect.Width() * nEndFlat / 100;
            FillSolid(m_dc, CRect(rect.right - w, rect.top, rect.right, rect.bottom), clr2);
            rect.right -= w;
        }
    }
    if (nStartFlat + nEndFlat > 100)
        return;
    // Interpolates in 64ths: from 0 to 128, band 0 gives 0, band 32 gives 64 and band 63 gives
    // 126. The last band thus stays one step short of clr2.
    auto band = [&](int i) {
        auto c = [i](int c1, int c2) { return (64 * c1 + i * (c2 - c1)) >> 6; };
        return RGB(c(GetRValue(clr1), GetRValue(clr2)), c(GetGValue(clr1), GetGValue(clr2)),
                   c(GetBValue(clr1), GetBValue(clr2)));
    };
    const int H = rect.Height(), W = rect.Width();
    // Neighbouring bands compute their common edge from the same product, so rounding leaves no
    // gap or overlap. In a height of 32 every second band comes out empty and is skipped.
    for (int i = 0; i < 64; ++i) {
        CRect r;
        if (bHorz)
            r.SetRect(rect.left, rect.bottom - ((H * (i + 1)) >> 6), rect.right, rect.bottom - ((H * i) >> 6));
        else
            r.SetRect(rect.left + ((W * i) >> 6), rect.top, rect.left + ((W * (i + 1)) >> 6), rect.bottom);
        if (r.Width() <= 0 || r.Height() <= 0)
            continue;
        FillSolid(m_dc, r, band(i));
    }
}

void CDARADCPainter::FillLinearGradient(CRect rect, COLORREF clr1, COLORREF clr2, BOOL bHorz, int nStartFlat,
                                        int nEndFlat)
{
    if (!m_bIsDrawOnGlass) {
        FillGradientBands(rect, clr1, clr2, bHorz, nStartFlat, nEndFlat);
        return;
    }
    rect.NormalizeRect();
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    CDARAPainterLayer layer(m_dc, rect, false);
    if (!layer.IsValid())
        return;
    // The inner painter works in layer coordinates starting at 0, 0. It calls FillGradientBands
    // directly, because FillLinearGradient would see the switch still set and build layer after
    // layer.
    CDARADCPainter inner(layer.Dc());
    inner.FillGradientBands(CRect(0, 0, rect.Width(), rect.Height()), clr1, clr2, bHorz, nStartFlat, nEndFlat);
    ::GdiFlush();
    // GDI brushes do not write a meaningful alpha, so the bands would look transparent on a
    // surface that uses it. The flush above makes sure they are in memory before the rows are
    // touched.
    for (int y = 0; y < layer.Height(); ++y) {
        DWORD* row = layer.Row(y);
        for (int x = 0; x < layer.Width(); ++x)
            row[x] |= 0xFF000000;
    }
    layer.CopyBack();
}

// Angles are in degrees: 0 starts at the left and 90 at the bottom. Right angles go through
// FillLinearGradient; other angles are painted as 64 slanted bands in a memory bitmap and copied
// over in one step.
void CDARADCPainter::FillGradientEx(CRect rect, COLORREF clrStart, COLORREF clrFinish, int nAngle)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    if (clrStart == clrFinish) {
        FillSolid(m_dc, rect, clrStart);
        return;
    }
    switch (nAngle) {
    case 0:
    case 360: FillLinearGradient(rect, clrStart, clrFinish, FALSE); return;
    case 90: FillLinearGradient(rect, clrStart, clrFinish, TRUE); return;
    case 180: FillLinearGradient(rect, clrFinish, clrStart, FALSE); return;
    case 270: FillLinearGradient(rect, clrFinish, clrStart, TRUE); return;
    default: break;
    }
    const int width = rect.Width(), height = rect.Height();
    CDC mem;
    if (!mem.CreateCompatibleDC(&m_dc))
        return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&m_dc, width, height))
        return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    // Without the null pen, Polygon would outline each band in the pen's colour.
    HGDIOBJ oldPen = ::SelectObject(mem, ::GetStockObject(NULL_PEN));
    // The horizontal shift of a band between its top and bottom edge. For 45 degrees and height
    // 100 it is -70, so bands lean left going down.
    const int h = static_cast<int>(std::cos((nAngle + 180) * 3.1415926 * 0.005555555555555556) * height);
    const int total = std::abs(h) + width;
    // Bands leaning right must start outside the left edge, or the lower left corner stays bare.
    // At 135 degrees and height 100, h is 70: the top edges run from -70 to width and the bottom
    // ones from 0 to width + 70.
    const int x0 = h >= 1 ? -h : 0;
    for (int k = 0; k < 64; ++k) {
        const int u = k * total, v = (k + 1) * total;
        if ((u >> 6) == (v >> 6))
            continue;
        auto c = [k](int cs, int cf) { return (64 * cs + k * (cf - cs)) >> 6; };
        CBrush brush(RGB(c(GetRValue(clrStart), GetRValue(clrFinish)), c(GetGValue(clrStart), GetGValue(clrFinish)),
                         c(GetBValue(clrStart), GetBValue(clrFinish))));
        CBrush* oldBrush = mem.SelectObject(&brush);
        POINT pts[4] = {{x0 + (u >> 6), 0}, {x0 + (v >> 6), 0}, {x0 + (v >> 6) + h, height}, {x0 + (u >> 6) + h, height}};
        mem.Polygon(pts, 4);
        // The brush must leave the context before its destructor runs at the end of this pass,
        // since GDI does not delete a selected object.
        mem.SelectObject(oldBrush);
    }
    ::SelectObject(mem, oldPen);
    m_dc.BitBlt(rect.left, rect.top, width, height, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldBitmap);
}

// Both parts use the same split coordinate, so they meet without a gap: top 10, height 200 and 25
// percent split at y = 60. With bHorz each part runs from its start colour at its own bottom to
// its finish colour at its top.
void CDARADCPainter::FillSplitGradient(CRect rect, COLORREF clr1Start, COLORREF clr1Finish, COLORREF clr2Start,
                                       COLORREF clr2Finish, BOOL bHorz, int nPercentage)
{
    const int x = rect.left + rect.Width() * nPercentage / 100;
    const int y = rect.top + rect.Height() * nPercentage / 100;
    if (bHorz) {
        FillLinearGradient(CRect(rect.left, rect.top, rect.right, y), clr1Start, clr1Finish, TRUE);
        FillLinearGradient(CRect(rect.left, y, rect.right, rect.bottom), clr2Start, clr2Finish, TRUE);
    } else {
        FillLinearGradient(CRect(rect.left, rect.top, x, rect.bottom), clr1Start, clr1Finish, FALSE);
        FillLinearGradient(CRect(x, rect.top, rect.right, rect.bottom), clr2Start, clr2Finish, FALSE);
    }
}

// The value is combined with the existing alpha by OR: pixels whose alpha is 0, as after plain GDI
// drawing, get exactly bAlpha, and 255 makes the area opaque. Colours are not rescaled to the new
// alpha.
void CDARADCPainter::SetAlphaChannel(const CRect& rect, BYTE bAlpha)
{
    CDARAPainterLayer layer(m_dc, rect, true);
    if (!layer.IsValid())
        return;
    const DWORD alpha = static_cast<DWORD>(bAlpha) << 24;
    for (int y = 0; y < layer.Height(); ++y) {
        DWORD* row = layer.Row(y);
        for (int x = 0; x < layer.Width(); ++x)
            row[x] |= alpha;
    }
    layer.CopyBack();
}
