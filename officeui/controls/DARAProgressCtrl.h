// A progress bar drawn by the visual manager, with no frame of its own.
#pragma once

#include "officeui/controls/DARAControlMarks.h"

class CDARAProgressCtrl : public CProgressCtrl, public CDARAControlMarks {
    DECLARE_DYNAMIC(CDARAProgressCtrl)
public:
    CDARAProgressCtrl() = default;

    // The done part of the bar: bar width scaled by how far the position is
    // through the range, less a pixel each side; empty for an empty or
    // reversed range. Safe over the whole 32-bit range.
    static CRect ChunkRect(const CRect& bar, int lower, int upper, int pos);

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DoPaint(CDC* pDC);
};
