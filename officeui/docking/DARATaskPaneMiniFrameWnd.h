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
    // Back and forward sit at the left; the pages menu is a menu button.
    CDARACaptionButton* AddButton(UINT nHit) override;
    void CalcBorderSize(CRect& rectBorderSize) const override { rectBorderSize.SetRect(3, 3, 3, 3); }
    // The buttons are drawn as in an inactive caption, whatever the frame's state.
    void DrawCaptionButtons(CDC* pDC) override;
    void OnPressButton(UINT nHit) override;
    // While the pages menu is open the caption's buttons keep their look.
    void OnTrackCaptionButtons(CPoint point) override;
    void StopCaptionButtonsTracking() override;
    CString CaptionButtonTipText(const CDARACaptionButton* pButton) const override;
    // Hides, shows, enables and disables the navigation buttons from the pane.
    void UpdateNavigationButtons();
    CDARATasksPane* GetTasksPane() const;
    // The tooltip text of a navigation button; empty for the others.
    static CString NavigationTip(UINT nHit);

    BOOL m_bMenuShowing = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
