// A one-pixel line in a colour, as the day view draws its rows, separators
// and appointment frames.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Dc.h"

// From (x1, y1) up to, not including, (x2, y2).
inline void DARADrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
}
