// The plain in-place editor of a grid cell: Enter commits and Esc cancels
// the edit through the grid, which owns the editing.
#pragma once

#include "classlib/Afx.h"

class CDARAGridInplaceEdit : public CEdit {
public:
    CDARAGridInplaceEdit() = default;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
