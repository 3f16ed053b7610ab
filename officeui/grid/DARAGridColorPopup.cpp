/*
 * Builds the colour pop-up for a grid cell and gives both the pop-up and its colour bar a pointer
 * to the grid.
 */
#include "officeui/grid/DARAGridColorPopup.h"

#include "officeui/grid/DARAGridCtrl.h"

CDARAGridColorPopup::CDARAGridColorPopup(CDARAGridCtrl* pGrid, const std::vector<COLORREF>& colors, COLORREF color,
                                         LPCTSTR lpszAutoColor, LPCTSTR lpszOtherColor, int nColumns,
                                         COLORREF colorAutomatic)
    : CColorPopup(colors, color, lpszAutoColor, lpszOtherColor, nullptr, std::vector<COLORREF>(), nColumns, -1, -1,
                  colorAutomatic, CDARAGridCtrl::kColorPopupCommand),
      m_pGrid(pGrid)
{
    // The bar keeps its own copy of the pointer, so ForgetGrid has to clear both.
    m_wndColorBar.m_pOwnerGrid = pGrid;
}
