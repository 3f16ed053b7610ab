/*
 * Paints a grid of colour cells and turns clicks into a selection. Painting and hit testing both
 * take their rectangles from CellRect, so the cell drawn and the cell hit agree at any control
 * size. The state is one colour value rather than an index, and painting finds the selected cell
 * by comparison.
 */
#include "officeui/controls/DARAImageEditPalette.h"

#include "officeui/foundation/DARAGlobals.h"

const COLORREF CDARAImageEditPalette::s_colors[kColors] = {
    RGB(0, 0, 0),       RGB(128, 128, 128), RGB(128, 0, 0),   RGB(128, 128, 0), RGB(0, 128, 0), RGB(0, 128, 128),
    RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 0, 0), RGB(255, 255, 0),
    RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 0, 255),   RGB(255, 0, 255),
};

BEGIN_MESSAGE_MAP(CDARAImageEditPalette, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

CRect CDARAImageEditPalette::CellRect(int index) const
{
    // Both divisions round down. In a 165 by 40 client a slot is 20 by 20, so index 9 (column 1,
    // row 1) gives (20, 20, 40, 40), then (22, 22, 38, 38) after the deflate; the 5 pixels left at
    // the right belong to no cell.
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() / kColumns;
    const int height = client.Height() / kRows;
    const int column = index % kColumns, row = index / kColumns;
    CRect cell(column * width, row * height, (column + 1) * width, (row + 1) * height);
    cell.DeflateRect(2, 2);  // room for the selection frame
    return cell;
}

int CDARAImageEditPalette::HitTest(CPoint point) const
{
    for (int i = 0; i < kColors; ++i)
        if (CellRect(i).PtInRect(point))
            return i;
    return -1;
}

void CDARAImageEditPalette::SetColor(COLORREF color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (GetSafeHwnd())
        Invalidate();
}

void CDARAImageEditPalette::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&lpDIS->rcItem, g.m_clrFace);
    for (int i = 0; i < kColors; ++i) {
        CRect cell = CellRect(i);
        if (s_colors[i] == m_color) {
            CRect frame = cell;
            // Undoes the deflate of CellRect, so the frame fills its own slot and never reaches a
            // neighbour.
            frame.InflateRect(2, 2);
            pDC->Draw3dRect(&frame, g.m_clrButtonText, g.m_clrButtonText);
        }
        pDC->Draw3dRect(&cell, g.m_clrShadow, g.m_clrHighlight);
        cell.DeflateRect(1, 1);
        pDC->FillSolidRect(&cell, s_colors[i]);
    }
}

BOOL CDARAImageEditPalette::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDARAImageEditPalette::OnLButtonDown(UINT, CPoint point)
{
    const int index = HitTest(point);
    if (index < 0)
        return;
    // The colour is stored before the parent is told, so GetColor returns the new one inside its
    // handler. A click on the selected colour still notifies.
    SetColor(s_colors[index]);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}
