// The looks rebuild their brushes and pens at every colour refresh.
#pragma once

#include "classlib/Afx.h"

#include <algorithm>
#include <cmath>

namespace DARALook {

inline void Recreate(CBrush& brush, COLORREF clr)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(clr);
}

// A solid one-pixel pen.
inline void Recreate(CPen& pen, COLORREF clr)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, clr);
}

// A one-pixel frame of one colour.
inline void Frame(CDC* pDC, const CRect& rect, COLORREF clr)
{
    pDC->Draw3dRect(&rect, clr, clr);
}

// A one-pixel line of one colour, from the first point up to the second.
inline void Line(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2)
{
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
}

// A filled rectangle with a line of another colour along its bottom row.
inline void FillUnderlined(CDC* pDC, const CRect& rect, COLORREF clrFill, COLORREF clrLine)
{
    pDC->FillSolidRect(&rect, clrFill);
    pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clrLine);
}

// How well one colour reads on another: the ratio of their relative
// luminances (each plus 0.05), 1 for equal colours to 21 for black on white.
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

// The text colour darkened in steps of its own hue until body text reads on
// the background (4.5:1), or black.
inline COLORREF DarkenToRead(COLORREF text, COLORREF back)
{
    for (int step = 0; step < 32 && ContrastRatio(text, back) < 4.5; ++step)
        text = RGB(GetRValue(text) * 7 / 8, GetGValue(text) * 7 / 8, GetBValue(text) * 7 / 8);
    return text;
}

}  // namespace DARALook
