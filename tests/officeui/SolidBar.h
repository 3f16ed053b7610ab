// A toolbar-sized bar of one colour for the demos, so that their screenshots
// can be checked by probing pixels.
#pragma once

#include "officeui/docking/DARAControlBar.h"

class SolidBar : public CDARAControlBar {
public:
    SolidBar(CSize size, COLORREF colour, BOOL bEdged = FALSE) : m_size(size), m_colour(colour), m_bEdged(bEdged) {}
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    void DoPaint(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, m_colour);
        if (m_bEdged)
            pDC->Draw3dRect(&rect, RGB(255, 255, 255), RGB(40, 40, 40));
    }
    CSize m_size;
    COLORREF m_colour;
    BOOL m_bEdged;
};
