// A trackbar whose channel and thumb the visual manager draws, with a hot
// and a pressed thumb.
#pragma once

#include "officeui/controls/DARAControlMarks.h"

class CDARASliderCtrl : public CSliderCtrl, public CDARAControlMarks {
    DECLARE_DYNAMIC(CDARASliderCtrl)
public:
    CDARASliderCtrl() = default;

    // A focused slider shows a focus rectangle round its client area.
    BOOL m_bDrawFocus = TRUE;
    BOOL m_bIsThumbHighligted = FALSE;
    BOOL m_bIsThumPressed = FALSE;
    BOOL m_bTracked = FALSE;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnCancelMode();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnPaint();
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseLeave();
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL PointOnThumb(CPoint point) const;
    void DoPaint(CDC* pDC);
};
