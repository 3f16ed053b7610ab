// The colour item's pop-up: a colour bar under the cell whose choice and
// closing go to the grid.
#pragma once

#include "officeui/toolbars/DARAColorMenuButton.h"

class CDARAGridCtrl;

class CDARAGridColorPopup : public CColorPopup {
public:
    CDARAGridColorPopup(CDARAGridCtrl* pGrid, const std::vector<COLORREF>& colors, COLORREF color,
                        LPCTSTR lpszAutoColor, LPCTSTR lpszOtherColor, int nColumns, COLORREF colorAutomatic);
    void ForgetGrid()
    {
        m_pGrid = nullptr;
        m_wndColorBar.m_pOwnerGrid = nullptr;
    }

protected:
    CDARAGridCtrl* m_pGrid;
};
