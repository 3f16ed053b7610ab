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

}  // namespace DARALook
