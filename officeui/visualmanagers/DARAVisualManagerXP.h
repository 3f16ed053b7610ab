// The flat Office XP look: a small palette blended from the system colours,
// dotted grippers, one-pixel frames around highlighted items and soft menu
// shadows. The 2003 look derives from it.
#pragma once

#include "officeui/foundation/DARAVisualManager.h"

struct CDARAGridColors;

// The colours the XP look derives from the system colours. Kept apart from
// the look so that the derivation is one pure step, the same for every look
// built on this one.
struct CDARAXPPalette {
    COLORREF m_clrBarBkgnd = 0;
    COLORREF m_clrMenuRarelyUsed = 0;
    COLORREF m_clrMenuLight = 0;
    COLORREF m_clrInactiveTabText = 0;
    COLORREF m_clrTabBack = 0;
    COLORREF m_clrHighlight = 0;
    COLORREF m_clrHighlightDn = 0;
    COLORREF m_clrHighlightChecked = 0;
    COLORREF m_clrGripper = 0;
    COLORREF m_clrSeparator = 0;
    COLORREF m_clrPaneBorder = 0;
    COLORREF m_clrMenuBorder = 0;
    COLORREF m_clrMenuItemBorder = 0;
    COLORREF m_clrFloatingToolbarBorder = 0;

    // Full-colour blend from the light base (window colour for this look),
    // bar face, bar shadow and system highlight; the low-colour and
    // high-contrast modes take plain system colours from the globals.
    static CDARAXPPalette Compute(COLORREF clrLightBase);
};

class CDARAVisualManagerXP : public CDARAVisualManager {
    DECLARE_DYNCREATE(CDARAVisualManagerXP)
public:
    explicit CDARAVisualManagerXP(BOOL bTemporary = FALSE);
    BOOL ConnectsMenusToParent() const override { return m_bConnectMenuToParent; }
    ~CDARAVisualManagerXP() override;

    void RefreshColors() override;

    // ---- answers ----
    virtual COLORREF GetLightBaseColor() const;
    virtual BOOL IsHighlightWholeMenuItem() const { return TRUE; }
    virtual int GetMenuButtonArrowOffset() const { return 0; }
    virtual BOOL IsCustomizeLookOptionAvailable() const { return FALSE; }
    virtual COLORREF GetToolbarHighlightColor() const { return m_clrHighlight; }
    virtual BOOL IsNormalButtonState(DWORD dwStyle, int state) const;
    COLORREF GetAutoHideButtonTextColor(CWnd* pButton) override;
    virtual void GetSmartDockingBaseMarkerColors(COLORREF& clrBaseGroupBackground, COLORREF& clrBaseGroupBorder);
    virtual COLORREF GetToolbarFaceColor(CWnd* pWnd);
    COLORREF GetToolbarDisabledTextColor() override;
    virtual BOOL GetGridColors(CWnd* pGrid, CDARAGridColors& colors, COLORREF clrLeftOffset);
    virtual void GetRibbonSliderColors(CObject* pSlider, BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled,
                                       COLORREF& clrLine, COLORREF& clrFill);
    // A menu button on a popup menu bar (an item of a menu).
    static BOOL IsMenuItem(CDARAToolbarButton* pButton);
    // Black or white, whichever reads on the highlight fill.
    COLORREF GetTextOnHighlight() const;

    // ---- bars and popup menus ----
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient, CRect rectClip,
                             BOOL bNCArea = FALSE) override;
    void OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar) override;
    void OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz) override;
    void OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect) override;
    BOOL OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int nDepth,
                          int iMinBrightness, int iMaxBrightness, CBitmap* pBmpSaveBottom, CBitmap* pBmpSaveRight,
                          BOOL bRTL) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive) override;
    void OnHighlightRareMenuItems(CDC* pDC, CRect rect) override;
    // The image column behind a run of rarely used menu items.
    CRect GetRareItemsColumn(CRect rect) const;
    // The toolbars' default menu image width (the tear-off grip and the
    // rarely used column are sized after it).
    static constexpr int kMenuImageWidth = 16;
    void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited, BOOL bIsPressed,
                                BOOL bIsDisabled) override;
    void OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, int state) override;
    COLORREF GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton) override;
    COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect) override;

    void OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar* pToolBar, CRect rectBorder,
                                     CRect rectBorderSize) override;
    // The outer bands of a floating border in the border colour, and the
    // bands 2 pixels inside them in the bar face; the inner side bands reach
    // the bottom when asked.
    void DrawFloatingBorderBands(CDC* pDC, CRect rectBorder, CRect rectBorderSize, BOOL bInnerSidesToBottom);
    virtual void OnFillDroppedMenuButton(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect);

    // Fill of pressed, highlighted and checked buttons and menu items.
    void OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;

    // ---- small controls ----
    void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle, BOOL bHighlight) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CWnd* pBar, CRect rectPane, UINT uiID, UINT nStyle) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                               CObject* pButton = nullptr) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                           CObject* pButton = nullptr) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                          CObject* pButton = nullptr) override;
    void OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd* pSpinCtrl) override;
    virtual void OnFillSpinButton(CDC* pDC, CWnd* pSpinCtrl, CRect rect, BOOL bDisabled);
    COLORREF OnFillListBoxItem(CDC* pDC, int nItem, int nCount, CRect rect, BOOL bIsHighlighted,
                               BOOL bIsSelected) override;
    // The standard glyph of a system command's button, -1 for none.
    static int GetSystemButtonGlyph(UINT uiSystemCommand);
    // The two halves of a spin control; the first takes the odd pixel.
    static void SplitSpinRect(const CRect& rect, BOOL bHorz, CRect& first, CRect& second);

    // ---- mini frames and splitters ----
    COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd, BOOL bActive) override;
    void OnDrawSplitterBorder(CDC* pDC, CWnd* pSplitter, CRect rect) override;
    void OnDrawSplitterBox(CDC* pDC, CWnd* pSplitter, CRect& rect) override;

    // ---- planner ----
    // The day view's time scale and all-day area in the bars' colour; the
    // current time in the highlight, edged as a highlighted item is.
    COLORREF OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView* pView, CRect rect,
                                  COLORREF* pClrLine = nullptr) override;
    void OnDrawPlannerTimeMarker(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;
    void OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;

    // ---- ribbon elements ----
    COLORREF OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton) override;
    void OnDrawRibbonButtonBorder(CDC* pDC, CDARABaseRibbonElement* pButton) override;
    void OnDrawRibbonCategoryScroll(CDC* pDC, CDARARibbonButton* pScroll, BOOL bIsLeft) override;
    COLORREF OnDrawRibbonPanel(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectPanel,
                               CRect rectCaption = CRect()) override;
    void OnDrawRibbonCheckFrame(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect) override;
    void OnFillRibbonMenuFrame(CDC* pDC, int nMenu, CRect rect) override;
    void OnFillRibbonRecentFilesList(CDC* pDC, CObject* pPanel, CRect rect) override;
    COLORREF OnDrawRibbonStatusBarPane(CDC* pDC, CObject* pBar, CDARABaseRibbonElement* pPane) override;
    void OnDrawRibbonQATSeparator(CDC* pDC, CObject* pSeparator, CRect rect) override;
    void OnDrawRibbonColorPaletteBox(CDC* pDC, int nArg1, int nArg2, COLORREF color, CRect rect, BOOL bDrawTopEdge,
                                     BOOL bDrawBottomEdge, BOOL bIsHighlighted, BOOL bIsChecked,
                                     BOOL bIsDisabled = FALSE) override;
    // A ribbon element draws as active: hot or dropped down and enabled, or
    // focused.
    static BOOL IsRibbonElementActive(CDARABaseRibbonElement* pElement);
    // Black on a light fill, white on a dark one.
    static COLORREF TextOnFill(COLORREF clrFill);

    // The one place that fills a highlighted area (on glass pixel by pixel).
    virtual void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CDARAToolbarButton* pButton);
    virtual void CreateGripperBrushes();

    CBrush m_brGripperHorz;
    CBrush m_brGripperVert;
    COLORREF m_clrBarBkgnd = 0;
    CBrush m_brBarBkgnd;
    COLORREF m_clrMenuRarelyUsed = 0;
    CBrush m_brMenuRarelyUsed;
    COLORREF m_clrMenuLight = 0;
    CBrush m_brMenuLight;
    COLORREF m_clrInactiveTabText = 0;
    CBrush m_brTabBack;
    COLORREF m_clrHighlight = 0;
    CBrush m_brHighlight;
    COLORREF m_clrHighlightDn = 0;
    CBrush m_brHighlightDn;
    COLORREF m_clrHighlightChecked = 0;
    CBrush m_brHighlightChecked;
    COLORREF m_clrPressedButtonBorder = (COLORREF)-1;
    COLORREF m_clrGripper = 0;
    COLORREF m_clrSeparator = 0;
    CPen m_penSeparator;
    COLORREF m_clrPaneBorder = 0;
    COLORREF m_clrMenuBorder = 0;
    COLORREF m_clrMenuItemBorder = 0;
    CPen m_penMenuItemBorder;
    CBrush m_brFloatingToolbarBorder;
    BOOL m_bConnectMenuToParent = TRUE;
    BOOL m_bShadowDroppedDownButton = TRUE;
    BOOL m_bLastTabSeparator = TRUE;
    COLORREF m_clrTaskPaneHotText = 0;
    // Settings of this look the base keeps no switch for.
    BOOL m_bMenuFlatLook = TRUE;
    BOOL m_bTrackSubMenuParentItem = TRUE;
    int m_nMenuBorderSize = 1;
    // Toolbar buttons (not menu items) get a filled interior.
    BOOL m_bFillButtonInterior = TRUE;

private:
    void ApplyPalette(const CDARAXPPalette& palette);
};
