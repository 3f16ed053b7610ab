// Colour arithmetic: scaling, mixing, interpolation and the RGB, HLS and HSV
// conversions the looks derive their tints with.
#include "officeui/foundation/DARADCPainter.h"

#include <algorithm>
#include <cmath>

namespace {

int Clamp255(int v) { return v > 255 ? 255 : (v < 0 ? 0 : v); }

// Rounds a non-negative value as the drawing code always did: + 0.5, truncated.
int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

// Integer percentage per channel, cut off at 255: at 150 percent, 100 becomes 150 and 200 becomes
// 255 instead of 300. A negative percentage ends at 0.
COLORREF CDARADCPainter::ScaleColor(COLORREF clr, int nPercentage)
{
    const int r = std::min(255, GetRValue(clr) * nPercentage / 100);
    const int g = std::min(255, GetGValue(clr) * nPercentage / 100);
    const int b = std::min(255, GetBValue(clr) * nPercentage / 100);
    return RGB(Clamp255(r), Clamp255(g), Clamp255(b));
}

COLORREF CDARADCPainter::ScaleColorChannels(COLORREF clr, double dRed, double dGreen, double dBlue)
{
    auto scale = [](int c, double f) {
        int v;
        // Multiplying cannot brighten a zero channel, so a factor above 1 lifts it by its excess
        // instead: 1.2 gives 0.2 * 255 = 51. With a factor of 1 or less it stays 0.
        if (c != 0)
            v = RoundHalfUp(c * f);
        else
            v = f > 1.0 ? RoundHalfUp((f - 1.0) * 255.0) : 0;
        return Clamp255(v);
    };
    return RGB(scale(GetRValue(clr), dRed), scale(GetGValue(clr), dGreen), scale(GetBValue(clr), dBlue));
}

// nPercentage1 is the share of clr1, the remainder that of clr2: 200 and 100 at 25 give (5000 +
// 7500) / 100 = 125. Shares outside 0..100 extrapolate and are clamped.
COLORREF CDARADCPainter::MixColors(COLORREF clr1, COLORREF clr2, int nPercentage1)
{
    auto mix = [nPercentage1](int c1, int c2) { return (c1 * nPercentage1 + c2 * (100 - nPercentage1)) / 100; };
    return RGB(Clamp255(mix(GetRValue(clr1), GetRValue(clr2))), Clamp255(mix(GetGValue(clr1), GetGValue(clr2))),
               Clamp255(mix(GetBValue(clr1), GetBValue(clr2))));
}

// Factor 0 gives clrFrom and 1 gives clrTo; 100 to 200 at 0.25 gives 125. Keep the factor within
// 0..1: the mask wraps instead of clamping, so a computed 300 would come out as 44.
COLORREF CDARADCPainter::InterpolateColor(COLORREF clrFrom, COLORREF clrTo, double dFactor)
{
    auto lerp = [dFactor](int c1, int c2) { return static_cast<int>(c1 + (c2 - c1) * dFactor) & 0xFF; };
    return RGB(lerp(GetRValue(clrFrom), GetRValue(clrTo)), lerp(GetGValue(clrFrom), GetGValue(clrTo)),
               lerp(GetBValue(clrFrom), GetBValue(clrTo)));
}

// Hue, saturation and lightness all come out in 0..1, and a null pointer skips that result. Note
// the order H, S, L here, against H, L, S in HlsToRgb.
void CDARADCPainter::RgbToHls(COLORREF clr, double* pH, double* pS, double* pL)
{
    const double k = 0.00392156862745098;
    const double r = GetRValue(clr) * k, g = GetGValue(clr) * k, b = GetBValue(clr) * k;
    const double mx = std::max(r, std::max(g, b));
    const double mn = std::min(r, std::min(g, b));
    const double L = (mx + mn) / 2;
    double H = 0, S = 0;
    // Greys have no spread to divide by and keep hue and saturation at 0.
    if (mx != mn) {
        const double d = mx - mn;
        S = L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        // The largest channel picks the third of the colour circle, and the difference of the
        // other two the place within it, in sixths of a turn. Pure green gives 2, scaled to 1/3; a
        // negative value, between magenta and red, is moved up by a whole turn.
        if (r == mx)
            H = (g - b) / d;
        else if (g == mx)
            H = 2 + (b - r) / d;
        else
            H = 4 + (r - g) / d;
        H *= 0.16666666666666666;
        if (H < 0)
            H += 1;
    }
    if (pH)
        *pH = H;
    if (pS)
        *pS = S;
    if (pL)
        *pL = L;
}

// One channel's value along the hue circle, in turns: it rises from m1 to m2 over the first sixth,
// holds m2 up to a half, falls back by two thirds and then stays at m1. The callers shift h by at
// most a third, so one wrap is enough.
double CDARADCPainter::HueToRgb(double m1, double m2, double h)
{
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    if (6 * h < 1)
        return m1 + (m2 - m1) * h * 6;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
    return m1;
}

COLORREF CDARADCPainter::HlsToRgb(double H, double L, double S)
{
    if (S == 0) {
        const int v = Clamp255(static_cast<int>(L * 255));
        return RGB(v, v, v);
    }
    // m2 is the highest and m1 the lowest channel value, their mean being L. For H 1/3, L 0.5 and
    // S 1 they are 1 and 0, which gives pure green. Results are truncated, so a grey of L 0.5
    // becomes 127.
    const double m2 = L <= 0.5 ? L * (1 + S) : L + S - L * S;
    const double m1 = 2 * L - m2;
    const int r = Clamp255(static_cast<int>(HueToRgb(m1, m2, H + 1.0 / 3.0) * 255));
    const int g = Clamp255(static_cast<int>(HueToRgb(m1, m2, H) * 255));
    const int b = Clamp255(static_cast<int>(HueToRgb(m1, m2, H - 1.0 / 3.0) * 255));
    return RGB(r, g, b);
}

// The curve of HueToRgb with the hue in degrees: its corners lie at 60, 180 and 240, and the
// factor is 1/60.
BYTE CDARADCPainter::HueToRgbDegrees(float m1, float m2, float h)
{
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    float v;
    if (h < 60)
        v = m1 + (m2 - m1) * h * 0.016666668f;
    else if (h < 180)
        v = m2;
    else if (h < 240)
        v = m1 + (m2 - m1) * (240 - h) * 0.016666668f;
    else
        v = m1;
    return static_cast<BYTE>(Clamp255(static_cast<int>(v * 255)));
}

// As HlsToRgb, but the hue is in degrees and the arithmetic in float, so the two may differ by a
// step in a channel.
COLORREF CDARADCPainter::HlsToRgbDegrees(double H, double L, double S)
{
    if (S == 0) {
        const int v = Clamp255(static_cast<int>(L * 255));
        return RGB(v, v, v);
    }
    const float l = static_cast<float>(L), s = static_cast<float>(S), h = static_cast<float>(H);
    const float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    const float m1 = 2 * l - m2;
    return RGB(HueToRgbDegrees(m1, m2, h + 120), HueToRgbDegrees(m1, m2, h), HueToRgbDegrees(m1, m2, h - 120));
}

void CDARADCPainter::RgbToHsv(COLORREF clr, double* pH, double* pS, double* pV)
{
    const double k = 0.00392156862745098;
    const double r = GetRValue(clr) * k, g = GetGValue(clr) * k, b = GetBValue(clr) * k;
    const double mx = std::max(r, std::max(g, b));
    const double mn = std::min(r, std::min(g, b));
    double H, S;
    const double V = mx;
    // Black has no saturation to compute, as mx would be the divisor; its hue is the marker -1.
    // Other greys get hue 60 with saturation 0, and HsvToRgb ignores the hue in both cases.
    if (mx == 0) {
        S = 0;
        H = -1;
    } else {
        const double d = mx - mn;
        S = d / mx;
        if (d == 0) {
            H = 60;
        } else {
            if (r == mx)
                H = (g - b) / d;
            else if (g == mx)
                H = 2 + (b - r) / d;
            else
                H = 4 + (r - g) / d;
            H *= 60;
            if (H < 0)
                H += 360;
        }
    }
    if (pH)
        *pH = H;
    if (pS)
        *pS = S;
    if (pV)
        *pV = V;
}

// Takes a hue from 0 to below 360, with S and V in 0..1. The circle is cut into six sectors of 60
// degrees, and f is the position within one. H 90 with S and V at 1 lies in sector 1 with f 0.5,
// so q is 0.5 and the result is 128, 255, 0.
COLORREF CDARADCPainter::HsvToRgb(double H, double S, double V)
{
    double r, g, b;
    if (S == 0) {
        r = g = b = V;
    } else {
        const double h = H * 0.016666666666666666;
        const double i = std::floor(h);
        const double f = h - i;
        const double p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
        switch (static_cast<int>(i)) {
        case 0: r = V, g = t, b = p; break;
        case 1: r = q, g = V, b = p; break;
        case 2: r = p, g = V, b = t; break;
        case 3: r = p, g = q, b = V; break;
        case 4: r = t, g = p, b = V; break;
        default: r = V, g = p, b = q; break;
        }
    }
    return RGB(Clamp255(RoundHalfUp(r * 255)), Clamp255(RoundHalfUp(g * 255)), Clamp255(RoundHalfUp(b * 255)));
}

// The hue comes from the weighted mix, the saturation from a weighted mean of the mix's and
// clr2's, and the brightness from clr2 alone. Weights are relative: 1 and 3 count clr2 three
// times. If they add up to 0, the result is black.
COLORREF CDARADCPainter::MixColorsHsv(COLORREF clr1, COLORREF clr2, double dLightness, int nWeight1, int nWeight2)
{
    const int total = nWeight1 + nWeight2;
    if (total == 0)
        return 0;
    auto mix = [&](int c1, int c2) { return Clamp255((c1 * nWeight1 + c2 * nWeight2) / total); };
    const COLORREF mixed = RGB(mix(GetRValue(clr1), GetRValue(clr2)), mix(GetGValue(clr1), GetGValue(clr2)),
                               mix(GetBValue(clr1), GetBValue(clr2)));
    double H1, S1, V1, H2, S2, V2;
    RgbToHsv(mixed, &H1, &S1, &V1);
    RgbToHsv(clr2, &H2, &S2, &V2);
    const double S = (nWeight2 * S2 + nWeight1 * S1) / total;
    COLORREF result = HsvToRgb(H1, S, V2);
    // A factor of 1 skips the trip through HLS and its truncation; above 1 the lightness is capped
    // at 1.0.
    if (dLightness != 1.0) {
        double H, Sl, L;
        RgbToHls(result, &H, &Sl, &L);
        result = HlsToRgb(H, std::min(1.0, L * dLightness), Sl);
    }
    return result;
}
