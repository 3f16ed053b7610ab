// A push button that drops down its owner's menu below it (or to its right);
// the command picked is kept in the button, which then tells its parent with
// an ordinary click notification. As a split button only the arrow part
// opens the menu and the rest acts as a normal push button.
#pragma once

#include "officeui/controls/DARAButton.h"

class CDARAMenuButton : public CDARAButton {
    DECLARE_DYNAMIC(CDARAMenuButton)
public:
    CDARAMenuButton() = default;

    virtual void DropMenu();
    CSize SizeToContent(BOOL bCalcOnly = FALSE) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Where the menu opens, in screen coordinates.
    CPoint GetMenuPosition() const;
    // The arrow part at the right end of the client area.
    CRect GetArrowRect() const;
    BOOL IsMenuOpen() const { return m_bMenuOpen; }

    BOOL m_bMenuOnRight = FALSE;
    HMENU m_hDropMenu = nullptr;
    int m_nChosenCommand = 0;
    BOOL m_bPressedWhileOpen = FALSE;
    BOOL m_bPlatformMenu = TRUE;
    BOOL m_bSplit = FALSE;

protected:
    void OnDrawText(CDC* pDC, const CRect& rect, UINT uiState) override;

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseHeldCapture();
    int ArrowWidth() const;

    BOOL m_bMenuOpen = FALSE;
    BOOL m_bMenuRequested = FALSE;
};
