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
    // Closes the popup without touching its items or the bar: the bar is
    // often being rebuilt for another child when this runs.
    void OnCancelMode() override;
    BOOL CanBeSaved() const override { return FALSE; }

    // Only keeps the menu: the items come from it when the popup opens.
    void CreateFromMenu(HMENU hMenu) override;
    // The items' menu with the system menu's states of the moment.
    HMENU CreateMenu() const override;
    // The popup's commands go to the active MDI child.
    void OnAfterCreatePopupMenu() override;

    // Gives the items of a menu built from the system menu the system
    // menu's current states, by command: checked or not, enabled, disabled
    // or greyed (a state that went away since the items were made goes too).
    void ApplySystemMenuState(HMENU hMenu) const;
    // The MDI frame the bar serves: the frame that holds it, or the frame a
    // floating bar's mini frame belongs to; null when that is no MDI frame.
    static CMDIFrameWnd* GetMDIFrame(CWnd* pBar);
    // The frame itself, or the frame a floating mini frame belongs to, when
    // it is an MDI frame; else null.
    static CMDIFrameWnd* MDIFrameOf(CFrameWnd* pFrame);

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
