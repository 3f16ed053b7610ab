// The 2003 look's page toolbar of the Outlook window, and its customize
// button: the pages that do not fit, then show more or fewer page buttons
// and the options.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"

class CDARAOutlookCustomizeButton : public CDARACustomizeButton {
    DECLARE_SERIAL(CDARAOutlookCustomizeButton)
public:
    // It draws its own marks over a plain button face, never a look's
    // customize area.
    CDARAOutlookCustomizeButton() { m_bCustomizeArea = FALSE; }
    // The hidden pages (without a customize command of its own), then the
    // window's three commands.
    void BuildHiddenMenu(CObList& items) override;
    // The button face, then two glyphs stacked in the middle: white on dark
    // button text colours while the button is idle.
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE,
                BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                BOOL bGrayDisabledButtons = TRUE) override;
    // The glyph colour variant for the button's state.
    int GlyphVariant(BOOL bHighlight) const;
};

// A page's button on the toolbar: its icon, or, for a page without one, its
// label cut short with an ellipsis.
class CDARAOutlookPageButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAOutlookPageButton)
public:
    CDARAOutlookPageButton() = default;
    CDARAOutlookPageButton(UINT uiID, int iImage, LPCTSTR lpszText);
    BOOL IsCustomizable() const override { return FALSE; }
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE,
                BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                BOOL bGrayDisabledButtons = TRUE) override;
    // What of the label fits the width: all of it, its leading letters and
    // an ellipsis, or, narrower still, its leading letters alone.
    static CString FitLabel(CDC* pDC, const CString& strLabel, int nWidth);
};

class CDARAOutlookBarToolBar : public CDARAToolBar {
    DECLARE_SERIAL(CDARAOutlookBarToolBar)
public:
    CDARAOutlookBarToolBar() = default;
    // Made locked: the bar is not offered for customisation, nor its buttons.
    BOOL IsListedInCustomization() const override { return FALSE; }
    CDARACustomizeButton* NewCustomizeButton(UINT uiCustomizeCmd, const CString& strText) override;
    // Laid out from the right edge: the customize button there, the page
    // buttons to its left in list order, each overlapping its neighbour by
    // 2 pixels; the first pages, as many as do not fit, go to its menu.
    void AdjustLocations() override;
    // The Outlook window gives the bar its strip along the bottom edge: only
    // the buttons move.
    void AdjustLayout() override;
    // Pages come and go with the window: no state of the bar's own.
    BOOL SaveState(LPCTSTR = nullptr, int = -1, UINT = (UINT)-1) override { return TRUE; }
    BOOL LoadState(LPCTSTR = nullptr, int = -1, UINT = (UINT)-1) override { return TRUE; }
    // A page button's tooltip is its page's label.
    BOOL GetOwnButtonTip(const CDARAToolbarButton* pButton, CString& strText) const override;
    // The page buttons take the check-box style, checked for the active page;
    // their commands are the owner's, never the frame's.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // (image width + 10, image height + 14), images 16 x 16 unless the bar has
    // images of its own.
    CSize GetPageButtonSize() const;
    // At least the customize glyph + 10 wide.
    int GetCustomizeWidth() const;

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};
