// The looks rebuild their brushes and pens at every colour refresh.
#pragma once

#include "classlib/Afx.h"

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

}  // namespace DARALook
