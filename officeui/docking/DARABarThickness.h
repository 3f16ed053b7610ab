// A docked bar's rectangle cut to the thickness the bar asks for, kept at the
// edge of the side it is docked to.
#pragma once

#include "classlib/Afx.h"

// FALSE (the rectangle unchanged) for a side that is not one of the four.
inline BOOL CutToBarThickness(CRect& rect, DWORD side, const CSize& size)
{
    switch (side) {
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + size.cy;
        return TRUE;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - size.cy;
        return TRUE;
    case CBRS_ALIGN_LEFT:
        rect.right = rect.left + size.cx;
        return TRUE;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right - size.cx;
        return TRUE;
    default:
        return FALSE;
    }
}
