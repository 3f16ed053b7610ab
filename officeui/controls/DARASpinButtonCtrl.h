// The platform's up-down control with its picture drawn by the current look.
// It keeps the standard behaviour (value, range, buddy, auto-repeat) and
// only paints and tracks which half is hot or pressed.
#pragma once

#include "classlib/Afx.h"

class CDARASpinButtonCtrl : public CSpinButtonCtrl {
public:
    // State bits given to the look.
    enum { StatePressedUp = 1, StatePressedDown = 2, StateHotUp = 4, StateHotDown = 8, StateDisabled = 16 };

    CDARASpinButtonCtrl() = default;
    ~CDARASpinButtonCtrl() override;

    virtual void DoPaint(CDC* pDC);
    virtual BOOL IsRibbonSpin() const { return FALSE; }

    // The state bits the look would get now.
    int GetState() const;

    BOOL m_bControlAero = FALSE;
    BOOL m_bControlVMMode = FALSE;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Whether the point lies in the upper half (the dividing row belongs to
    // the lower one).
    BOOL InUpperHalf(const CPoint& point) const;
    void ClearStates();

    BOOL m_bPressedUp = FALSE;
    BOOL m_bPressedDown = FALSE;
    BOOL m_bHotUp = FALSE;
    BOOL m_bHotDown = FALSE;
    BOOL m_bTrackingLeave = FALSE;
};
