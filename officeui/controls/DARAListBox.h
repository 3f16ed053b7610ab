// An owner-drawn list box of single-line texts with hot tracking: the row
// under the mouse is drawn like a selected one, and in the look's mode the
// look paints the selected and hot rows. The creator gives it the
// LBS_OWNERDRAWFIXED and LBS_HASSTRINGS styles.
#pragma once

#include "classlib/Afx.h"

class CDARAListBox : public CListBox {
    DECLARE_DYNAMIC(CDARAListBox)
public:
    CDARAListBox() = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

    // The height of every row: the library's text height times 9/5.
    static int RowHeight();
    int GetHotRow() const { return m_nHotRow; }

    BOOL m_bControlVMMode = FALSE;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_nHotRow = -1;
    BOOL m_bTrackingLeave = FALSE;
};
