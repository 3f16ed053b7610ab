// The painter's pixel-exact shapes: lines, rectangles and ellipses that keep
// the alpha channel, the gradient ring, and the soft drop shadow.
#include "officeui/foundation/DARADCPainter.h"

#include "officeui/foundation/DARAControlRenderer.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAPainterLayer.h"

#include <algorithm>
#include <cmath>

namespace {

const double kDCPainterShapesPi = 3.1415926;
// One part in 180, used in two ways: times pi it turns degrees into radians, and as a plain factor
// it spreads a colour difference over the 180 steps of half a turn.
const double kDegree = 0.005555555555555556;

// Builds a layer pixel, alpha in the top byte and then red, green and blue, with the colour
// already scaled by that alpha. COLORREF keeps red in its low byte, so the channels are moved one
// by one. Weight 0.5 turns a channel of 200 into 100 and gives an alpha of 127.
DWORD Premultiplied(COLORREF clr, double weight)
{
    const auto c = [weight](int v) { return static_cast<DWORD>(std::clamp(static_cast<int>(v * weight), 0, 255)); };
    const DWORD a = static_cast<DWORD>(std::clamp(static_cast<int>(weight * 255), 0, 255));
    return (a << 24) | (c(GetRValue(clr)) << 16) | (c(GetGValue(clr)) << 8) | c(GetBValue(clr));
}

// f is the border's share and 1 - f the fill's; the alpha is full. With f = 0.25, border 0 and
// fill 200 a channel becomes 150.
DWORD MixOpaque(COLORREF border, COLORREF fill, double f)
{
    const auto c = [f](int b, int fl) {
        return static_cast<DWORD>(std::clamp(static_cast<int>(f * b + (1 - f) * fl), 0, 255));
    };
    return 0xFF000000 | (c(GetRValue(border), GetRValue(fill)) << 16) | (c(GetGValue(border), GetGValue(fill)) << 8) |
           c(GetBValue(border), GetBValue(fill));
}

}  // namespace

// Walks the longer axis one pixel at a time, with an error term that says when to step along the
// shorter one. Both end points are drawn.
void CDARADCPainter::DrawPixelLine(int x1, int y1, int x2, int y2, COLORREF clr)
{
    // The colour -1 stands for none. A line whose ends coincide draws nothing, not even a dot.
    if (clr == (COLORREF)-1 || (x1 == x2 && y1 == y2))
        return;
    // A CRect leaves out its right and bottom edges, so both get one more; without it a horizontal
    // or vertical line would have an empty area.
    CRect area(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    CDARAPainterLayer layer(m_dc, area, !CanAlphaBlend());
    if (!layer.IsValid())
        return;
    const DWORD px = ToLayer(clr);
    int x = x1 - area.left, y = y1 - area.top;
    const int ex = x2 - area.left, ey = y2 - area.top;
    const int dx = std::abs(ex - x), dy = std::abs(ey - y);
    const int sx = ex >= x ? 1 : -1, sy = ey >= y ? 1 : -1;
    if (dx >= dy) {
        // Starting at half the long distance centres the steps. From (0,0) to (4,2) err starts at
        // 2 and the pixels are (0,0), (1,0), (2,1), (3,1) and (4,2).
        int err = dx / 2;
        for (int i = 0; i <= dx; ++i) {
            if (layer.Contains(x, y))
                layer.At(x, y) = px;
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        // Steep lines swap the roles of x and y, so that each row gets its pixel and the line has
        // no gaps.
        int err = dy / 2;
        for (int i = 0; i <= dy; ++i) {
            if (layer.Contains(x, y))
                layer.At(x, y) = px;
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
    layer.BlendBack(255);
}

// The border is one pixel thick and lies inside the rectangle. Without a border colour the edge
// pixels take the fill; without a fill the inside is left unwritten.
void CDARADCPainter::DrawPixelRect(const CRect& rectIn, COLORREF clrFill, COLORREF clrBorder)
{
    if (clrFill == (COLORREF)-1 && clrBorder == (COLORREF)-1)
        return;
    CRect rect = rectIn;
    rect.NormalizeRect();
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    CDARAPainterLayer layer(m_dc, rect, !CanAlphaBlend());
    if (!layer.IsValid())
        return;
    const int w = layer.Width(), h = layer.Height();
    for (int y = 0; y < h; ++y) {
        DWORD* row = layer.Row(y);
        for (int x = 0; x < w; ++x) {
            // In a rectangle one pixel wide or high every pixel counts as edge, so a border colour
            // covers it all.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (clrBorder != (COLORREF)-1 && edge)
                row[x] = ToLayer(clrBorder);
            else if (clrFill != (COLORREF)-1)
                row[x] = ToLayer(clrFill);
        }
    }
    // With a fill each pixel of the layer has been written, so the block can replace the target.
    // With a border alone the inside must let the target show, so the layer is blended.
    if (clrFill == (COLORREF)-1)
        layer.BlendBack(255);
    else
        layer.CopyBack();
}

// Fills the inside span by span, then lays smoothed edge pixels over it in two passes, one per
// axis. The fill has to come first, because the edge passes replace its outermost pixels with
// mixed colours.
void CDARADCPainter::DrawEllipse(const CRect& rectIn, COLORREF clrFill, COLORREF clrBorder)
{
    if (clrFill == (COLORREF)-1 && clrBorder == (COLORREF)-1)
        return;
    CRect rect = rectIn;
    rect.NormalizeRect();
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    // The edge passes need a colour for their smoothing, so a missing border takes the fill's.
    if (clrBorder == (COLORREF)-1)
        clrBorder = clrFill;
    CDARAPainterLayer layer(m_dc, rect, !CanAlphaBlend());
    if (!layer.IsValid())
        return;

    // Axis 1 is the longer-or-equal range exchanged into the first place, so
    // the span walk always runs along the shorter extent's partner.
    const bool swapAxes = (rect.Width() - 1) >= (rect.Height() - 1);
    // Centres are pixel positions, hence the - 1. A rectangle 11 wide and 7 high sets swapAxes and
    // gives c1 = 3 along y and c2 = 5 along x; the half axes a and b take the same values.
    const double c1 = ((swapAxes ? rect.Height() : rect.Width()) - 1) / 2.0;
    const double c2 = ((swapAxes ? rect.Width() : rect.Height()) - 1) / 2.0;
    // An extent of one pixel has its centre at 0; the minimum of 0.5 keeps the later divisions by
    // a and b from dividing by zero.
    const double a = std::max(c1, 0.5), b = std::max(c2, 0.5);
    // Turns (t, u) back into x and y. The edge passes may ask for a pixel beyond the layer, such
    // as u = 11 at t = 3 in the 11 by 7 case, and those writes are dropped.
    auto set = [&](int t, int u, DWORD px) {
        const int x = swapAxes ? u : t, y = swapAxes ? t : u;
        if (layer.Contains(x, y))
            layer.At(x, y) = px;
    };
    auto get = [&](int t, int u) -> DWORD* {
        const int x = swapAxes ? u : t, y = swapAxes ? t : u;
        return layer.Contains(x, y) ? &layer.At(x, y) : nullptr;
    };

    if (clrFill != (COLORREF)-1) {
        const DWORD fill = ToLayer(clrFill);
        for (int t = static_cast<int>(std::ceil(c1 - a)); t <= static_cast<int>(std::floor(c1 + a)); ++t) {
            const double q = (t - c1) / a;
            const double hh = b * std::sqrt(std::max(0.0, 1 - q * q));
            for (int u = static_cast<int>(std::ceil(c2 - hh)); u <= static_cast<int>(std::floor(c2 + hh)); ++u)
                set(t, u, fill);
        }
    }

    // Anti-aliased edge: f is the distance from the exact edge to the centre
    // of the pixel just outside it.
    auto edgePixels = [&](int t, int outer, int inner, double f) {
        set(t, outer, Premultiplied(clrBorder, 1 - f));
        // The edge colour is shared between two pixels. With the edge at 8.3 the outer pixel is 9
        // and f is 0.7: pixel 9 gets 0.3 of the border, pixel 8 gets 0.7 of it and 0.3 of the
        // fill.
        if (clrFill != (COLORREF)-1)
            set(t, inner, MixOpaque(clrBorder, clrFill, f));
        else
            set(t, inner, Premultiplied(clrBorder, f));
    };
    auto edgePixelsSwapped = [&](int u, int outer, int inner, double f) {
        // The second region walks the second axis; write with the roles turned.
        auto put = [&](int t, DWORD px) {
            if (DWORD* p = get(t, u))
                *p = px;
        };
        put(outer, Premultiplied(clrBorder, 1 - f));
        put(inner, clrFill != (COLORREF)-1 ? MixOpaque(clrBorder, clrFill, f) : Premultiplied(clrBorder, f));
    };
    // At a * a / root from the centre the outline runs at 45 degrees. The first pass takes the
    // part that is flat along t, the second the part that is flat along u, so neither skips edge
    // pixels. With a = 3 and b = 5 they cover t from 1 to 5 and u from 1 to 9.
    const double root = std::sqrt(a * a + b * b);
    const int t0 = static_cast<int>(std::floor(c1 - a * a / root));
    const int t1 = static_cast<int>(std::ceil(c1 + a * a / root));
    for (int t = t0; t <= t1; ++t) {
        const double q = (t - c1) / a;
        // t0 and t1 are rounded outwards, so t can lie past the tip: for a single pixel a is 0.5,
        // t0 is -1 and q is -2. The max then gives a half height of 0 instead of a NaN.
        const double hh = b * std::sqrt(std::max(0.0, 1 - q * q));
        const double hi = c2 + hh, lo = c2 - hh;
        const int outHi = static_cast<int>(std::floor(hi)) + 1;
        edgePixels(t, outHi, outHi - 1, outHi - hi);
        const int outLo = static_cast<int>(std::ceil(lo)) - 1;
        edgePixels(t, outLo, outLo + 1, lo - outLo);
    }
    const int u0 = static_cast<int>(std::ceil(c2 - b * b / root));
    const int u1 = static_cast<int>(std::floor(c2 + b * b / root));
    for (int u = u0; u <= u1; ++u) {
        const double q = (u - c2) / b;
        const double hh = a * std::sqrt(std::max(0.0, 1 - q * q));
        const double hi = c1 + hh, lo = c1 - hh;
        const int outHi = static_cast<int>(std::floor(hi)) + 1;
        edgePixelsSwapped(u, outHi, outHi - 1, outHi - hi);
        const int outLo = static_cast<int>(std::ceil(lo)) - 1;
        edgePixelsSwapped(u, outLo, outLo + 1, lo - outLo);
    }
    layer.BlendBack(255);
}

// Makes a square bitmap with a round, soft spot: strongest in the centre, fading outwards, empty
// beyond the circle. The two brightness values are percentages. The caller owns the returned
// bitmap and must delete it; a depth of 0 or a failed allocation gives null.
HBITMAP CDARADCPainter::CreateShadowBitmap(int nDepth, COLORREF clr, int nMinBrightness, int nMaxBrightness)
{
    if (nDepth == 0)
        return nullptr;
    const int depth = std::max(nDepth, 3);
    // The odd side gives the spot a true centre pixel. The smallest depth, 3, makes a bitmap of 7
    // by 7.
    const int n = 2 * depth + 1;
    LPVOID bits = nullptr;
    HBITMAP bitmap = Create32BitDib(CSize(n, n), &bits);
    if (!bitmap)
        return nullptr;
    DWORD* px = static_cast<DWORD*>(bits);
    // The square of half the side, compared with squared distances to save a root. For depth 3 it
    // is 12.25: a point 3 pixels straight out (9) is inside, the corner (18) is not.
    const double R2 = n * n * 0.25;
    const double lo = nMinBrightness * 0.01, hi = nMaxBrightness * 0.01;
    for (int dy = -depth; dy <= depth; ++dy) {
        for (int dx = -depth; dx <= depth; ++dx) {
            const double d2 = dx * dx + dy * dy;
            double v = 0;
            if (d2 <= R2) {
                const double m = lo + (hi - lo) * std::exp(-2 * d2 / R2);
                v = std::min(hi, std::max(lo, m));
            }
            // The colour is cut to a quarter and then scaled by v, which also sets the alpha, so
            // the pixel is premultiplied. A channel of 200 at v = 0.5 becomes 25.
            const DWORD b = static_cast<DWORD>((GetBValue(clr) >> 2) * v);
            const DWORD g = static_cast<DWORD>((GetGValue(clr) >> 2) * v);
            const DWORD r = static_cast<DWORD>((GetRValue(clr) >> 2) * v);
            const DWORD a = static_cast<DWORD>(v * 255);
            px[static_cast<size_t>(dy + depth) * n + (dx + depth)] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return bitmap;
}

// Draws nWidth nested outlines, each one pixel further in, in steps of one degree from nAngle. The
// colour runs from clrStart to clrFinish over half a turn and back over the other half. Sides of 4
// pixels or less are refused.
BOOL CDARADCPainter::DrawGradientRing(CRect rect, COLORREF clrStart, COLORREF clrFinish, COLORREF clrBorder,
                                      int nAngle, int nWidth, COLORREF clrFace)
{
    if (rect.Width() <= 4 || rect.Height() <= 4)
        return FALSE;
    CDARAPainterLayer layer(m_dc, rect, true);
    if (!layer.IsValid())
        return FALSE;
    CRect r(0, 0, rect.Width(), rect.Height());
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The surplus of width over height. Each ring shrinks equally on all sides, so this value and
    // the centre hold for all rings.
    const int e = r.Width() - r.Height();
    const double a0 = nAngle * kDCPainterShapesPi * kDegree, step = kDCPainterShapesPi * kDegree, end = a0 + 2 * kDCPainterShapesPi, mid = a0 + kDCPainterShapesPi;
    const double incR = (GetRValue(clrFinish) + 0.5 - GetRValue(clrStart)) * kDegree;
    const double incG = (GetGValue(clrFinish) + 0.5 - GetGValue(clrStart)) * kDegree;
    const double incB = (GetBValue(clrFinish) + 0.5 - GetBValue(clrStart)) * kDegree;
    const int w = layer.Width(), h = layer.Height();
    auto put = [&](int x, int y, COLORREF clr) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            SetDibPixel(layer.Bits(), w, h, x, y, clr);
    };

    for (int i = 0; i < nWidth; ++i) {
        if (i == 0 && clrFace != (COLORREF)-1) {
            CDC& dc = layer.Dc();
            CBrush brush(clrFace);
            // The null pen keeps GDI from adding an outline of its own to the face.
            HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
            CBrush* oldBrush = dc.SelectObject(&brush);
            if (e == 0) {
                dc.Ellipse(r);
            } else if (e < 0) {
                // An oblong face is two circles joined by a rectangle. At 20 by 50 the circles
                // span y 0 to 20 and 30 to 50, and the rectangle 10 to 40.
                const int wd = r.Width();
                dc.Ellipse(r.left, r.top, r.right, r.top + wd);
                dc.Ellipse(r.left, r.bottom - wd, r.right, r.bottom);
                dc.Rectangle(r.left, r.top + wd / 2, r.right, r.bottom - wd / 2);
            } else {
                const int ht = r.Height();
                dc.Ellipse(r.left, r.top, r.left + ht, r.bottom);
                dc.Ellipse(r.right - ht, r.top, r.right, r.bottom);
                dc.Rectangle(r.left + ht / 2, r.top, r.right - ht / 2, r.bottom);
            }
            // The brush must leave the DC before it is destroyed. The flush then makes GDI finish
            // its queued drawing before the ring pixels are written straight into the bits.
            dc.SelectObject(oldBrush);
            ::SelectObject(dc, oldPen);
            ::GdiFlush();
        }
        const int radius = std::min(r.Width(), r.Height()) / 2;
        int n = 0;
        bool havePrev = false;
        int px = 0, py = 0;
        // Runs a step beyond the full turn so that the ring closes despite rounding in the summed
        // angle.
        for (double a = a0; a < end + step; a += step, ++n) {
            // Counts up to 180 and down again, so the colours meet without a jump: step 270 uses
            // the same colour as step 90.
            const int k = a <= mid ? n : 360 - n;
            COLORREF clr;
            if (i == 0 && clrBorder != (COLORREF)-1) {
                clr = clrBorder;
            } else {
                auto ch = [k](int s, double inc) {
                    return std::clamp(static_cast<int>(s + k * inc + 0.5), 0, 255);
                };
                clr = RGB(ch(GetRValue(clrStart), incR), ch(GetGValue(clrStart), incG), ch(GetBValue(clrStart), incB));
            }
            // Truncating the sum, not the offset, lets the ring reach the left and top
            // edges, where the face fill reaches too.
            int x = static_cast<int>(cx + radius * std::cos(a));
            int y = static_cast<int>(cy + radius * std::sin(a));
            if (e > 0) {
                const int off = static_cast<int>(e * 0.5);
                x += x > cx ? off : -off;
                // The halves were pushed apart, so a crossing of the centre leaves a gap, which is
                // filled along the row. At 50 by 20 the offset is 15, and a step from x = 41 to x
                // = 10 fills 10 to 40.
                if (havePrev && ((px > cx) != (x > cx)))
                    for (int fx = std::min(px, x); fx < std::max(px, x); ++fx)
                        put(fx, y, clr);
            } else if (e < 0) {
                const int off = static_cast<int>(-e * 0.5);
                y += y > cy ? off : -off;
                if (havePrev && ((py > cy) != (y > cy)))
                    for (int fy = std::min(py, y); fy < std::max(py, y); ++fy)
                        put(x, fy, clr);
            }
            put(x, y, clr);
            px = x;
            py = y;
            havePrev = true;
        }
        r.DeflateRect(1, 1);
    }
    layer.CopyBack();
    return TRUE;
}

// Shades a strip below the rectangle and one beside it, on the right or the left. Saved strips are
// replayed when both exist; otherwise the shadow is drawn over the current background and saved in
// whichever bitmaps were passed.
BOOL CDARADCPainter::DrawDropShadow(CRect rect, int nDepth, int nMinBrightness, int nMaxBrightness,
                                    CBitmap* pBmpSaveBottom, CBitmap* pBmpSaveSide, COLORREF clrBase,
                                    BOOL bRightShadow)
{
    if (nDepth == 0 || rect.IsRectEmpty())
        return TRUE;
    const int W = rect.Width(), H = rect.Height(), d = nDepth;
    const int sideX = bRightShadow ? rect.right : rect.left - d;
    const int bottomX = bRightShadow ? rect.left : rect.left - d;

    // The saved pixels include the background and are not compared with the present arguments. The
    // caller must empty the bitmaps when the size, depth, side, colours or background change.
    if (pBmpSaveBottom && pBmpSaveSide && pBmpSaveBottom->GetSafeHandle() && pBmpSaveSide->GetSafeHandle()) {
        m_dc.DrawState(CPoint(sideX, rect.top), CSize(d, H + d), static_cast<HBITMAP>(*pBmpSaveSide), DST_BITMAP);
        m_dc.DrawState(CPoint(bottomX, rect.bottom), CSize(W + d, d), static_cast<HBITMAP>(*pBmpSaveBottom),
                       DST_BITMAP);
        return TRUE;
    }

    const CRect area(bRightShadow ? rect.left : rect.left - d, rect.top, (bRightShadow ? rect.left : rect.left - d) + W + d,
                     rect.top + H + d);
    {
        CDARAPainterLayer layer(m_dc, area, true);
        if (!layer.IsValid())
            return FALSE;

        bool drawn = false;
        if (DARAGlobals().m_bIsLayeredSupported) {
            CDARAShadowRenderer renderer;
            if (renderer.Create(d, clrBase, 100 - nMinBrightness, 100 - nMaxBrightness,
                                CDARAImageStrip::IsRTL())) {
                renderer.Draw(&layer.Dc(), CRect(d, d, layer.Width(), layer.Height()), 0, 255);
                ::GdiFlush();
                drawn = true;
            }
        }
        if (!drawn) {
            // Change in brightness per pixel, in whole numbers. Minimum 100, maximum 50 and depth
            // 5 give -10, so B runs 50, 60, 70, 80, 90 going outwards.
            const int step = (nMaxBrightness - nMinBrightness) / d;
            auto darken = [&](int x, int y, int brightness) {
                // The loops are written for a shadow on the right; for the left one x is mirrored
                // within the area.
                if (!bRightShadow)
                    x = W + d - 1 - x;
                if (!layer.Contains(x, y))
                    return;
                DWORD& px = layer.At(x, y);
                const COLORREF c = RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
                COLORREF s = ScaleColor(c, brightness);
                if (clrBase != (COLORREF)-1) {
                    // One quarter base colour and three quarters darkened background: base 0 and
                    // channel 200 give 150.
                    auto mix = [](int base, int ch) { return std::min(255, (base + 3 * ch) / 4); };
                    s = RGB(mix(GetRValue(clrBase), GetRValue(s)), mix(GetGValue(clrBase), GetGValue(s)),
                            mix(GetBValue(clrBase), GetBValue(s)));
                }
                px = ToLayer(s);
            };
            // Each call darkens what is already there, so a pixel must be visited once. The ranges
            // are cut along the diagonals of the corners for this, which holds for rectangles at
            // least 2 * d wide and high.
            for (int i = 0; i < d; ++i) {
                const int A = nMaxBrightness - step * (d - i);
                const int B = nMaxBrightness - step * i;
                for (int y = H; y <= H + d - 1 - i; ++y)
                    darken(d + i, y, A);
                for (int x = 2 * d - i; x <= W + i - 1; ++x)
                    darken(x, H + i, B);
                for (int y = 2 * d - i; y <= H + i; ++y)
                    darken(W + i, y, B);
                for (int x = W; x <= W + d - 1 - i; ++x)
                    darken(x, d + i, A);
            }
        }
        layer.CopyBack();
    }

    // The strip is read back from m_dc, so this must follow CopyBack. The old bitmap goes first,
    // because a CBitmap can hold only one handle.
    if (pBmpSaveSide) {
        pBmpSaveSide->DeleteObject();
        if (pBmpSaveSide->CreateCompatibleBitmap(&m_dc, d + 1, H + d)) {
            CDC mem;
            mem.CreateCompatibleDC(&m_dc);
            CBitmap* old = mem.SelectObject(pBmpSaveSide);
            mem.BitBlt(0, 0, d, H + d, &m_dc, sideX, rect.top, SRCCOPY);
            mem.SelectObject(old);
        }
    }
    if (pBmpSaveBottom) {
        pBmpSaveBottom->DeleteObject();
        if (pBmpSaveBottom->CreateCompatibleBitmap(&m_dc, W + d, d + 1)) {
            CDC mem;
            mem.CreateCompatibleDC(&m_dc);
            CBitmap* old = mem.SelectObject(pBmpSaveBottom);
            mem.BitBlt(0, 0, W + d, d, &m_dc, bottomX, rect.bottom, SRCCOPY);
            mem.SelectObject(old);
        }
    }
    return TRUE;
}
