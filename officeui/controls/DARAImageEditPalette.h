// The image editor's palette: the sixteen standard colours as cells in two
// rows; a click makes a colour the selection and tells the parent with
// BN_CLICKED.
#pragma once

#include "classlib/Afx.h"

class CDARAImageEditPalette : public CButton {
public:
    enum { kColumns = 8, kRows = 2, kColors = kColumns * kRows };
    static const COLORREF s_colors[kColors];

    COLORREF GetColor() const { return m_color; }
    // Selects the colour (a colour not in the palette selects no cell).
    void SetColor(COLORREF color);
    // The cell of a colour index in client coordinates.
    CRect CellRect(int index) const;
    // The colour index under a client point, -1 between or outside cells.
    int HitTest(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_color = RGB(0, 0, 0);
};
