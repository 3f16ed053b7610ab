// The floating frame of a tasks pane: its caption carries the pane's
// navigation (back and forward at the left, a menu of the other pages at the
// right), so that the pane needs no navigation toolbar of its own while it
// floats.
#pragma once

#include "officeui/docking/DARAMiniFrameWnd.h"

class CDARATasksPane;

class CDARATaskPaneMiniFrameWnd : public CDARAMiniFrameWnd {
    DECLARE_SERIAL(CDARATaskPaneMiniFrameWnd)
public:
    enum { kBackHit = 23, kForwardHit = 24, kPagesMenuHit = 25 };

    void SetCaptionButtons(DWORD dwButtons) override;
    void CalcBorderSize(CRect& rectBorderSize) const override { rectBorderSize.SetRect(3, 3, 3, 3); }
    void OnPressButton(UINT nHit) override;
    // Hides, shows, enables and disables the navigation buttons from the pane.
    void UpdateNavigationButtons();
    CDARATasksPane* GetTasksPane() const;
    // The tooltip text of a navigation button; empty for the others.
    static CString NavigationTip(UINT nHit);

    BOOL m_bMenuShowing = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
