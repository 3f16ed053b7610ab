// How well two colours read on each other, for the tests' probes: the ratio
// of their relative luminances (each plus 0.05), from 1 (the same colour)
// to 21 (black on white); body text wants 4.5.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace uitest {

inline double ContrastRatio(COLORREF a, COLORREF b)
{
    auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](COLORREF c) {
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace uitest
