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

// A filled rectangle with a line of another colour along its bottom row.
inline void FillUnderlined(CDC* pDC, const CRect& rect, COLORREF clrFill, COLORREF clrLine)
{
    pDC->FillSolidRect(&rect, clrFill);
    pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clrLine);
}

}  // namespace DARALook
