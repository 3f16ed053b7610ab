// The flat Office XP look: a small palette blended from the system colours,
// dotted grippers, one-pixel frames around highlighted items and soft menu
// shadows. The 2003 look derives from it.
#pragma once

#include "officeui/foundation/DARAVisualManager.h"

struct CDARAGridColors;
class CDARAPopupMenuBar;
class CDARAPopupMenu;
class CDARADockingControlBar;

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
    int GetPopupMenuBorderSize() const override { return m_nMenuBorderSize; }
    ~CDARAVisualManagerXP() override;

    void RefreshColors() override;

    // ---- answers ----
    virtual COLORREF GetLightBaseColor() const;
    // The highlight of a menu item covers its image column too.
    virtual BOOL IsHighlightWholeMenuItem() const { return TRUE; }
    BOOL IsMenuFullHighlight() const override { return IsHighlightWholeMenuItem(); }
    // The customization sheet offers no menu look of its own with this look.
    BOOL IsCustomizeDialogClassic() const override { return FALSE; }
    // Tab windows draw flat frames; menu buttons open with the hot arrow and
    // the menus leave out the image column's own area.
    BOOL IsTabFlatFrame() const override { return TRUE; }
    int GetDropDownArrowState() const override { return 3; }
    BOOL IsMenuImageAreaShown() const override { return FALSE; }
    virtual int GetMenuButtonArrowOffset() const { return 0; }
    virtual BOOL IsCustomizeLookOptionAvailable() const { return FALSE; }
    virtual COLORREF GetToolbarHighlightColor() const { return m_clrHighlight; }
    // Image strips shadow hot images after the highlight.
    COLORREF GetToolbarFadeColor() override { return GetToolbarHighlightColor(); }
    virtual BOOL IsNormalButtonState(DWORD dwStyle, int state) const;
    BOOL IsButtonImageRaised(CDARAToolbarButton* pButton, int state) override;
    COLORREF GetAutoHideButtonTextColor(CDARAAutoHideButton* pButton) override;
    virtual void GetSmartDockingBaseMarkerColors(COLORREF& clrBaseGroupBackground, COLORREF& clrBaseGroupBorder);
    virtual COLORREF GetToolbarFaceColor(CWnd* pWnd);
    // Only the form for a window is this look's: bar shadow on a bar drawn
    // in the look's colours, button shadow on a dialog's bar.
    using CDARAVisualManager::GetToolbarDisabledTextColor;
    COLORREF GetToolbarDisabledTextColor(CWnd* pWnd) override;
    BOOL GetGridColors(CWnd* pGrid, CDARAGridColors& colors, COLORREF clrLeftOffset) override;
    virtual void GetRibbonSliderColors(CObject* pSlider, BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled,
                                       COLORREF& clrLine, COLORREF& clrFill);
    // A menu button on a popup menu bar (an item of a menu).
    static BOOL IsMenuItem(CDARAToolbarButton* pButton);
    // The menu button whose menu hangs open from a bar: the button itself,
    // or for a toolbar's chevron the menu of its hidden buttons; else null.
    static CDARAToolbarMenuButton* GetDroppedBarMenuButton(CDARAToolbarButton* pButton);
    // Black or white, whichever reads on the highlight fill.
    COLORREF GetTextOnHighlight() const;

    // ---- bars and popup menus ----
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient, CRect rectClip,
                             BOOL bNCArea) override;
    // The image column of a popup menu: the menu's gutter, one pixel inside
    // the client's top and bottom.
    static CRect GetMenuImageColumn(CDARAPopupMenuBar* pMenuBar, CRect rectClient);
    void OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar) override;
    // A docking bar's title over its dotted caption: " title ", opaque on the bar face.
    void DrawDockingGripperTitle(CDC* pDC, const CRect& band, BOOL bHorz, CDARADockingControlBar* pBar);
    void OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz) override;
    // Whether a popup menu's separators start right of its image column:
    // not in colour, calculator and calendar bars, nor in ribbon menus
    // unless they have the plain menu look.
    static BOOL IsMenuSeparatorIndented(CDARAPopupMenuBar* pMenuBar);
    void GetMenuSeparatorSpan(CDARAPopupMenuBar* pMenuBar, const CRect& rect, LONG& left, LONG& right) const;
    void OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect) override;
    // Where a menu dropped from a bar button leaves its frame open towards
    // the button (in the popup's coordinates); empty for other menus.
    static CRect GetMenuOpeningToButton(CDARAPopupMenu* pPopup, const CRect& rect);
    // Where a sub-menu joined to its parent item leaves its frame open: the
    // 2-pixel strip facing the parent menu, as tall as its first item (in
    // the popup's coordinates); empty for other menus.
    static CRect GetSubMenuJoinStrip(CDARAPopupMenu* pPopup, const CRect& rect);
    BOOL OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int nDepth,
                          int iMinBrightness, int iMaxBrightness, CBitmap* pBmpSaveBottom, CBitmap* pBmpSaveRight,
                          BOOL bRTL) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive) override;
    void OnDrawMenuResizeBar(CDC* pDC, CRect rect, int nResizeFlags) override;
    void OnHighlightRareMenuItems(CDC* pDC, CRect rect) override;
    // The image column behind a run of rarely used menu items.
    CRect GetRareItemsColumn(CRect rect) const;
    // The menus' image width as the toolbars set it (the tear-off grip, the
    // rarely used column and the command lists' image column follow it).
    static int GetMenuImageWidth();
    void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited, BOOL bIsPressed,
                                BOOL bIsDisabled) override;
    void OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, COLORREF& clrText) override;
    COLORREF GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton) override;
    COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect) override;

    void OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar* pToolBar, CRect rectBorder,
                                     CRect rectBorderSize) override;
    // The outer bands of a floating border in the border colour, and the
    // bands 2 pixels inside them in the bar face (or the given brush); the
    // inner side bands reach the bottom when asked.
    void DrawFloatingBorderBands(CDC* pDC, CRect rectBorder, CRect rectBorderSize, BOOL bInnerSidesToBottom,
                                 CBrush* pInner = nullptr);
    virtual void OnFillDroppedMenuButton(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect);
    // Grows a dropped-down menu button's rectangle towards its open popup
    // (4 pixels, 1 where the popup is the narrower); answers by how much.
    virtual int ExtendDroppedMenuButton(CDARAToolbarMenuButton* pButton, CRect& rect);
    // A dropped-down bar button casts the menu's shadow unless shadows are
    // off, the menu is right to left, toolbars are being customised or the
    // screen cannot show one.
    BOOL IsDroppedButtonShadowed(CDARAPopupMenu* pPopup) const;

    // Fill of pressed, highlighted and checked buttons and menu items.
    void OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnDrawButtonSeparator(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state, BOOL bVert) override;
    COLORREF GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state) override;
    // The sub-menu arrow of a command list row, with its separator line.
    void OnDrawMenuButtonArrowArea(CDC* pDC, CRect rect, BOOL bHighlighted) override;
    // Dialog push buttons in the highlight colours; white text on a dark face.
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CDARAButton* pButton, COLORREF& clrText) override;

    // ---- small controls ----
    void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle, BOOL bHighlight) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CWnd* pBar, CRect rectPane, UINT uiID, UINT nStyle) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                               CObject* pButton) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                           CObject* pButton) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                          CObject* pButton) override;
    void OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd* pSpinCtrl) override;
    virtual void OnFillSpinButton(CDC* pDC, CWnd* pSpinCtrl, CRect rect, BOOL bDisabled);
    COLORREF OnFillListBoxItem(CDC* pDC, int nItem, int nCount, CRect rect, BOOL bIsHighlighted,
                               BOOL bIsSelected) override;
    BOOL OnDrawCalculatorButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState,
                                int nCommand) override;
    BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& strText, BOOL bMem) override;
    BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd* pEdit, int state, int nExtra) override;
    // The base's calendar colours, the selection in the highlight.
    void GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors) override;
    // A row of the customisation sheet's command lists.
    COLORREF OnDrawCommandListRow(CDC* pDC, CRect rect, BOOL bSelected) override;
    // The standard glyph of a system command's button, -1 for none.
    static int GetSystemButtonGlyph(UINT uiSystemCommand);
    // The two halves of a spin control; the first takes the odd pixel.
    static void SplitSpinRect(const CRect& rect, BOOL bHorz, CRect& first, CRect& second);

    // ---- caption bars ----
    // While the bar asks for flat buttons they are drawn as toolbar buttons
    // are, and the information strip is framed flat; otherwise the base
    // draws both.
    void OnDrawCaptionBarInfoArea(CDC* pDC, CDARACaptionBar* pBar, CRect rect) override;
    COLORREF OnFillCaptionBarButton(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                    BOOL bIsHighlighted, BOOL bIsDisabled, BOOL bHasDropDownArrow,
                                    BOOL bIsSysButton) override;
    void OnDrawCaptionBarButtonBorder(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                      BOOL bIsHighlighted, BOOL bIsDisabled, BOOL bHasDropDownArrow,
                                      BOOL bIsSysButton) override;

    // ---- mini frames and splitters ----
    COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd, BOOL bActive) override;
    void OnDrawMiniFrameBorder(CDC* pDC, CDARAMiniFrameWnd* pFrameWnd, CRect rectBorder,
                               CRect rectBorderSize) override;
    void OnDrawAppBarBorder(CDC* pDC, CDARAAppBarWnd* pAppBarWnd, CRect rectBorder, CRect rectBorderSize) override;
    void OnDrawAppBarCaption(CDC* pDC, CDARAAppBarWnd* pAppBarWnd, CRect rectCaption,
                             const CString& strCaption) override;

    // ---- docking captions ----
    COLORREF OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar* pBar, BOOL bActive, CRect rectCaption,
                                     CRect rectButtons) override;
    void OnDrawCaptionButton(CDC* pDC, CDARACaptionButton* pButton, BOOL bActive, BOOL bHorz, BOOL bMaximized,
                             BOOL bDisabled, int nImageID) override;
    virtual void OnDrawDockingCaptionButtonGlyph(CDC* pDC, CDARACaptionButton* pButton, int nImage, BOOL bFilled,
                                                 BOOL bDisabled, CPoint ptImage);
    // The glyph's colour variant on a docking caption button: white on a
    // dark fill or a filled (active) caption, grey when disabled.
    int GetDockingCaptionGlyphVariant(CDARACaptionButton* pButton, BOOL bFilled, BOOL bDisabled) const;

    // ---- tabs ----
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd) override;
    void OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CDARABaseTabWnd* pTabWnd) override;
    void OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                   const CDARABaseTabWnd* pTabWnd) override;
    void OnDrawTabCloseButton(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd, BOOL bIsHighlighted,
                              BOOL bIsPressed, BOOL bIsDisabled) override;
    void OnEraseTabsButton(CDC* pDC, CRect rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd) override;
    void OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT uiState,
                                const CDARABaseTabWnd* pTabWnd) override;

    // ---- task panes, popup windows, planner and grid ----
    void OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                 BOOL bIsSelected, BOOL bCanCollapse) override;
    void OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial) override;
    void OnDrawTasksGroupAreaBorder(CDC* pDC, int left, int top, int right, int bottom, BOOL bSpecial,
                                    BOOL bNoTitle) override;
    void OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph, BOOL bHighlighted) override;
    // Popup windows in the menus' colours, their caption in the highlight.
    void OnFillPopupWindowBackground(CDC* pDC, CRect rect) override;
    void OnDrawPopupWindowBorder(CDC* pDC, CRect rect) override;
    COLORREF OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption, const CDARAPopupWindowInfo* pPopupWnd) override;
    void OnFillPopupWindowCaptionButton(CDC* pDC, CRect rect, const CDARAPopupWindowButtonInfo* pButton) override;
    void OnDrawPopupWindowCaptionButtonBorder(CDC* pDC, CRect rect,
                                              const CDARAPopupWindowButtonInfo* pButton) override;
    // A caption button in no state: the window's background, laid over the
    // window's whole client area so that the button shows its own slice.
    void FillPopupWindowButtonAsWindow(CDC* pDC, CRect rect, const CDARAPopupWindowButtonInfo* pButton);
    COLORREF OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday, BOOL bIsSelected,
                                  BOOL bNoBorder, BOOL bHorz) override;
    // The header strip of today's column.
    void OnFillPlannerTodayCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;
    COLORREF OnFillGridSelectedItem(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected,
                                    BOOL bColor) override;
    void OnDrawSplitterBorder(CDC* pDC, CWnd* pSplitter, CRect rect) override;
    void OnDrawSplitterBox(CDC* pDC, CWnd* pSplitter, CRect& rect) override;

    // ---- planner ----
    // The day view's time scale and all-day area in the bars' colour; the
    // current time in the highlight, edged as a highlighted item is.
    COLORREF OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView* pView, CRect rect,
                                  COLORREF* pClrLine) override;
    void OnDrawPlannerTimeMarker(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;
    void OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;

    // ---- ribbon elements ----
    COLORREF OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton) override;
    void OnDrawRibbonButtonBorder(CDC* pDC, CDARABaseRibbonElement* pButton) override;
    void OnDrawRibbonCategoryScroll(CDC* pDC, CDARARibbonButton* pScroll, BOOL bIsLeft) override;
    COLORREF OnDrawRibbonPanel(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectPanel,
                               CRect rectCaption) override;
    void OnDrawRibbonMenuCheckFrame(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect) override;
    void OnFillRibbonMenuFrame(CDC* pDC, int nMenu, CRect rect) override;
    void OnFillRibbonRecentFilesList(CDC* pDC, CObject* pPanel, CRect rect) override;
    COLORREF OnDrawRibbonStatusBarPane(CDC* pDC, CObject* pBar, CDARABaseRibbonElement* pPane) override;
    void OnDrawRibbonQATSeparator(CDC* pDC, CObject* pSeparator, CRect rect) override;
    void OnDrawRibbonColorPaletteBox(CDC* pDC, CDARARibbonColorButton* pColorButton,
                                     CDARARibbonPaletteIcon* pIcon, COLORREF color, CRect rect, BOOL bDrawTopEdge,
                                     BOOL bDrawBottomEdge, BOOL bIsHighlighted, BOOL bIsChecked,
                                     BOOL bIsDisabled) override;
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
