// Colour arithmetic of the colour table: blending, and contrast measured in
// a space weighted by how bright each channel looks (green counts most).
#include "cmdbars/common/ColorTable.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec {
    double x, y, z;
};

constexpr Vec kAxisMax = {195.0, 390.0, 65.0};

Vec ToSpace(COLORREF c)
{
    return {GetRValue(c) * 0.7647058823529411, GetGValue(c) * 1.5294117647058822, GetBValue(c) * 0.2549019607843137};
}

int ToChannel(double coordinate, double axisMax, double scale)
{
    coordinate = std::clamp(coordinate, 0.0, axisMax);
    return std::clamp(static_cast<int>(coordinate * scale + 0.5), 0, 255);
}

COLORREF FromSpace(const Vec& v)
{
    return RGB(ToChannel(v.x, kAxisMax.x, 1.3076923076923077), ToChannel(v.y, kAxisMax.y, 0.6538461538461539),
               ToChannel(v.z, kAxisMax.z, 3.923076923076923));
}

double Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const Vec& v)
{
    return std::sqrt(Dot(v, v));
}

Vec Scale(const Vec& v, double f)
{
    return {v.x * f, v.y * f, v.z * f};
}

Vec Minus(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec Mirror(const Vec& v)
{
    return Minus(kAxisMax, v);
}

// Dark colours need more distance to stand out: up to twice the threshold
// at black, the plain threshold from 220 on.
float AdjustThreshold(double distanceFromBlack, float threshold)
{
    int d = std::min(static_cast<int>(distanceFromBlack), 220);
    return (2.0f - d * 0.0045454544f) * static_cast<float>(static_cast<int>(threshold));
}

}  // namespace

COLORREF CTKPColorTable::BlendColors(COLORREF first, COLORREF second, int weight)
{
    const int divisor = weight < 100 ? 100 : 1000;
    auto mix = [&](int a, int b) { return (a * weight + b * (divisor - weight) + divisor / 2) / divisor; };
    return RGB(mix(GetRValue(first), GetRValue(second)), mix(GetGValue(first), GetGValue(second)),
               mix(GetBValue(first), GetBValue(second)));
}

bool CTKPColorTable::IsContrastEnough(COLORREF a, COLORREF b, BOOL adjust, float threshold)
{
    const Vec va = ToSpace(a);
    double t = adjust ? AdjustThreshold(Length(va), threshold) : threshold;
    const Vec d = Minus(va, ToSpace(b));
    return Dot(d, d) > t * t;
}

COLORREF CTKPColorTable::EnsureContrast(COLORREF a, COLORREF b, float threshold)
{
    Vec va = ToSpace(a);
    Vec vb = ToSpace(b);
    const double dA = Length(va);
    const double tA = AdjustThreshold(dA, threshold);
    const double dB = Length(vb);
    // Measure from white when the wanted distance does not fit between a and
    // the end of the space that b lies towards.
    const bool inverted = dA < dB ? dA <= FULL_SCALE - tA : dA <= tA;
    if (inverted) {
        va = Mirror(va);
        vb = Mirror(vb);
    }
    const double length = std::max(Length(vb), 0.001);
    const double along = Dot(va, vb) / length;
    const Vec perpendicular = Minus(Scale(vb, Dot(va, vb) / (length * length)), va);
    const double perp2 = Dot(perpendicular, perpendicular);
    if (tA * tA < perp2)
        return RGB(0, 0, 0);  // the threshold sphere does not reach b's ray
    const double k = along - std::sqrt(tA * tA - perp2);
    Vec result = Scale(vb, k / length);
    if (inverted)
        result = Mirror(result);
    return FromSpace(result);
}

COLORREF CTKPColorTable::LimitContrast(COLORREF a, COLORREF b, float threshold)
{
    const Vec va = ToSpace(a);
    const Vec vb = ToSpace(b);
    const double distance = Length(Minus(va, vb));
    if (distance <= 0.0)
        return b;  // already as close as can be
    const double tA = AdjustThreshold(Length(va), threshold);
    const double f = (distance - tA) / distance;
    return FromSpace({vb.x + f * (va.x - vb.x), vb.y + f * (va.y - vb.y), vb.z + f * (va.z - vb.z)});
}
