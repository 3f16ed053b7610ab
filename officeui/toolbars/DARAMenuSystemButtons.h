// Buttons of the frame's menu bar while an MDI child is maximised: the
// child's icon opening its system menu at the left end, and its minimize,
// restore and close buttons at the right end. Neither is stored with the
// bar nor dragged in customization.
#pragma once

#include "officeui/toolbars/DARAToolbarButton.h"

class CDARAToolbarSystemMenuButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARAToolbarSystemMenuButton)
public:
    CDARAToolbarSystemMenuButton() = default;
    CDARAToolbarSystemMenuButton(HMENU hSystemMenu, HICON hIcon);

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CDARAToolbarButton& src) override;
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    // Closes the active MDI child unless its system menu greys Close.
    void OnDoubleClick(CWnd* pWnd) override;
    BOOL CanBeSaved() const override { return FALSE; }

    // Gives the items of a menu built from the system menu the system
    // menu's current states: checked, disabled and greyed, by command.
    void ApplySystemMenuState(HMENU hMenu) const;
    // The MDI frame the bar serves: the frame that holds it, or the frame a
    // floating bar's mini frame belongs to; null when that is no MDI frame.
    static CMDIFrameWnd* GetMDIFrame(CWnd* pBar);

    HICON m_hSysIcon = nullptr;   // not owned
    HMENU m_hSystemMenu = nullptr;  // not owned
};

class CDARAToolbarMenuButtonsButton : public CDARAToolbarButton {
    DECLARE_DYNCREATE(CDARAToolbarMenuButtonsButton)
public:
    CDARAToolbarMenuButtonsButton() = default;
    // SC_MINIMIZE, SC_RESTORE or SC_CLOSE.
    explicit CDARAToolbarMenuButtonsButton(UINT uiCmdId) : m_uiSystemCommand(uiCmdId) {}

    void Serialize(CArchive& /*ar*/) override {}
    void CopyFrom(const CDARAToolbarButton& src) override;
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    BOOL CanBeSaved() const override { return FALSE; }
    BOOL DrawsHotBorder() const override { return FALSE; }

    UINT m_uiSystemCommand = 0;
};
