// The Office 2003 look: two-colour gradients on bars and captions and warm
// highlight gradients, coloured after the Windows colour scheme (Luna blue,
// olive, silver) and falling back to the XP look on low-colour and
// high-contrast displays.
#pragma once

#include "officeui/visualmanagers/DARAVisualManagerXP.h"

class CDARACustomizeButton;

class CDARAVisualManager2003 : public CDARAVisualManagerXP {
    DECLARE_DYNCREATE(CDARAVisualManager2003)
public:
    explicit CDARAVisualManager2003(BOOL bTemporary = FALSE);
    ~CDARAVisualManager2003() override;

    void RefreshColors() override;

    // ---- answers ----
    COLORREF GetLightBaseColor() const override;
    virtual COLORREF GetBaseThemeColor();
    virtual COLORREF GetHighlightedMenuItemFillColor() const { return m_clrHighlightMenuItem; }
    // Whether the Windows theme of the WINDOW class is open.
    BOOL IsThemeActive() const override { return m_hThemeWindow != nullptr; }
    BOOL IsWindowsThemed() const override { return m_hThemeWindow != nullptr; }
    COLORREF GetImageShadowColor() const override { return m_clrImageShadow; }
    BOOL IsHotTrackNotebookTabs() const override { return TRUE; }
    BOOL IsMDITabsFrameDrawn() const override { return FALSE; }
    // The toolbar customize button's offset round its glyphs: it sizes the
    // button and places its marks.
    int GetCustomizeButtonMargin() const override { return 1; }
    BOOL OffsetsPressedImage() const override { return FALSE; }
    // Tabbed bars keep the look's own tab colours; the customize button and
    // button texts are drawn in this look's style.
    BOOL IsTabbedBarAutoColor() const override { return FALSE; }
    int GetCustomizeButtonStyle() const override { return 1; }
    BOOL IsButtonTextClassic() const override { return FALSE; }
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient, CRect rectClip,
                             BOOL bNCArea) override;
    void OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect) override;
    // Toolbars are rounded at their ends; menu bars stay rectangular.
    BOOL IsToolbarShaped(CDARAToolBar* pToolBar) const override;
    void OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar) override;
    void OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CDARAToolbarButton* pButton) override;
    // The customize button at a toolbar's end: a notched gradient strip
    // (the highlight gradient when nHighlighted is not 0) with the customize
    // arrow and the hidden-buttons chevron when asked for.
    virtual void OnDrawCustomizeButtonGlyphs(CDC* pDC, CRect rect, BOOL bHorz, int nHighlighted, BOOL bCustomize,
                                             BOOL bHidden);
    // A toolbar's customize button gets the strip and no border.
    void OnFillButtonInterior(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnFillDroppedMenuButton(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect) override;
    void OnHighlightRareMenuItems(CDC* pDC, CRect rect) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive) override;
    COLORREF OnDrawCommandListRow(CDC* pDC, CRect rect, BOOL bSelected) override;
    int GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault) override;
    // A gradient ring behind the show-all chevron.
    void OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state) override;
    using CDARAVisualManagerXP::GetToolbarDisabledTextColor;
    COLORREF GetToolbarDisabledTextColor(CWnd* pWnd) override;
    COLORREF GetToolbarFaceColor(CWnd* pWnd) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                               CObject* pButton) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                           CObject* pButton) override;
    // Dialog controls drawn by the look take the themed push button, drop button and border.
    BOOL OnDrawPushButtonHook(CDC* pDC, CRect rect, CWnd* pButton, int nState) override;
    BOOL OnDrawComboDropButtonHook(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted, int,
                                   int, int) override;
    BOOL OnDrawComboBorderHook(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted, int, int,
                               int) override;
    // ---- docking captions, caption and status bars, controls ----
    COLORREF OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar* pBar, BOOL bActive, CRect rectCaption,
                                     CRect rectButtons) override;
    void OnFillCaptionBar(CDC* pDC, CDARACaptionBar* pBar, CRect rect, COLORREF clr, BOOL bFlat) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CWnd* pBar, CRect rectPane, UINT uiID, UINT nStyle) override;
    void OnDrawStatusBarProgress(CDC* pDC, CWnd* pStatusBar, CRect rectProgress, int nProgressTotal,
                                 int nProgressCurr, COLORREF clrBar, COLORREF clrProgressBarDest,
                                 COLORREF clrProgressText, BOOL bProgressText) override;
    void OnDrawStatusBarSizeBox(CDC* pDC, CWnd* pStatBar, CRect rectSizeBox) override;
    void OnDrawExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox) override;
    void OnDrawHeaderCtrlBorder(CWnd* pHeader, CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL bIsHighlighted) override;
    void OnDrawCheckBoxEx(CDC* pDC, CRect rect, int nState, BOOL bHighlighted, BOOL bPressed,
                          BOOL bEnabled) override;
    void OnDrawRadioButtonEx(CDC* pDC, CRect rect, BOOL bOn, BOOL bHighlighted, BOOL bPressed,
                             BOOL bEnabled) override;
    void OnDrawOutlookPageButtonBorder(CWnd* pBar, CDC* pDC, CRect& rectBtn, BOOL bIsPushed,
                                       BOOL bClassicColors) override;
    void OnDrawOutlookBarSplitter(CWnd* pBar, CDC* pDC, CRect* pRect, BOOL bFlag) override;
    COLORREF OnFillOutlookBarCaption(CDC* pDC, CRect rect, int) override;
    void OnFillOutlookPageButton(CWnd* pBar, CDC* pDC, CRect rect, BOOL bClassicColors,
                                 BOOL bIsHighlighted, BOOL bIsPushed,
                                 COLORREF* pClrText) override;
    void OnFillAutoHideButton(CDC* pDC, CRect rect, CDARAAutoHideButton* pButton) override;
    // The gradient of an Outlook page button for its state (classic: FALSE).
    BOOL GetOutlookPageButtonGradient(BOOL bHighlighted, BOOL bPushed, COLORREF& clrTop, COLORREF& clrBottom) const;
    BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd* pEdit, int state, int) override;
    BOOL OnDrawCalculatorButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState,
                                int nCommand) override;
    BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& strText, BOOL bMem) override;
    // Popup (notification) windows: the bar gradient behind, the caption bar gradient on the caption.
    void OnFillPopupWindowBackground(CDC* pDC, CRect rect) override;
    void OnDrawPopupWindowBorder(CDC* pDC, CRect rect) override;
    // A gradient caption, with a gripper in its middle when the window is
    // dragged by it.
    COLORREF OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption, const CDARAPopupWindowInfo* pPopupWnd) override;
    void OnFillPopupWindowCaptionButton(CDC* pDC, CRect rect, const CDARAPopupWindowButtonInfo* pButton) override;
    BOOL OnFillToolBoxButton(CDC* pDC, CRect rect, CDARAToolbarButton* pButton) override;
    BOOL OnDrawToolBoxButtonBorder(CDC* pDC, CRect& rect, CDARAToolbarButton* pButton, UINT) override;
    void PaintToolBoxToolFace(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool) override;
    void PaintToolBoxToolEdge(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool, UINT nFlags) override;
    void GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors) override;
    BOOL GetToolTipParams(DWORD* pParams, UINT nType) override;
    // The combo box theme's border colour around edit-like controls; a
    // control with the focus counts as highlighted.
    void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWndCtrl, BOOL bDrawOnGlass) override;
    // The smart-docking markers' fill and border, and the highlight of the
    // marker under the mouse (asked for the scheme on every call).
    void GetSmartDockingBaseMarkerColors(COLORREF& clrBaseGroupBackground, COLORREF& clrBaseGroupBorder) override;
    virtual COLORREF GetSmartDockingHighlightColor();

    // ---- tabs and task panes ----
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd) override;
    void OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                   const CDARABaseTabWnd* pTabWnd) override;
    void OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT uiState,
                                const CDARABaseTabWnd* pTabWnd) override;
    void OnEraseTabsButton(CDC* pDC, CRect rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd) override;
    BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd) override;
    void OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CDARABaseTabWnd* pTabWnd) override;
    void GetTabFrameColors(const CDARABaseTabWnd* pTabWnd, COLORREF& clrDark, COLORREF& clrBlack,
                           COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow, COLORREF& clrLight,
                           CBrush*& pbrFace, CBrush*& pbrBlack) override;
    void OnFillTasksPaneArea(CDC* pDC, CRect rect) override;
    void OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                 BOOL bIsSelected, BOOL bCanCollapse) override;
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial) override;
    void OnDrawTasksGroupAreaBorder(CDC* pDC, int left, int top, int right, int bottom, BOOL bSpecial,
                                    BOOL bNoTitle) override;
    void OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph, BOOL bHighlighted) override;

    // The gradient a highlight brush stands for on a button; FALSE when the
    // scheme gives none (the XP fill applies).
    BOOL GetHighlightGradient(CBrush* pBrush, CDARAToolbarButton* pButton, COLORREF& clrDark,
                              COLORREF& clrLight) const;

    // ---- planner, Gantt chart and grid ----
    // A darker shade of a working-time colour for the hours off.
    virtual COLORREF GetPlannerNonWorkColorFrom(COLORREF clr) const;
    // The view's own background when it has one (the planner passes it;
    // 0xFF000000 or -1: none), else the look's working-time colour.
    virtual COLORREF GetPlannerBackColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const;
    virtual COLORREF GetPlannerWorkingColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const;
    virtual COLORREF GetPlannerNonWorkingColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const;
    // The working or non-working colour (the back colour when either has
    // none), a shade darker for bDark.
    COLORREF GetPlannerViewBackgroundColor(CDARAPlannerView* pView, BOOL bNonWorking, BOOL bDark) const override;
    // The planner colour a view's window asks for (0xFF000000: none).
    static COLORREF GetPlannerWindowColor(CDARAPlannerView* pView);
    COLORREF OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday, BOOL bIsSelected,
                                  BOOL bNoBorder, BOOL bVertical) override;
    void OnFillPlannerTodayCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;
    void OnFillPlannerBackItem(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime) override;
    void GetGanttColors(CObject* pChart, CDARAGanttColors* pColors, COLORREF clrBase) override;
    // The themed header item when the header theme is open (also at low
    // colour depths).
    void OnDrawGanttHeaderCell(int nArg, CDC* pDC, CRect* pRect, int nHot,
                               const CDARAGanttHeaderCellInfo* pCell) override;
    // Above the progress line a lightened gradient, below it one darkening
    // from the colour.
    void OnDrawGanttItemProgress(CObject* pItem, CDC* pDC, CRect rect, COLORREF clr, double dProgress) override;
    void OnDrawGridSelectionBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bDraw) override;
    void OnDrawGridExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox) override;
    BOOL OnDrawGridHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed) override;
    BOOL OnDrawGridRowHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed) override;
    BOOL OnDrawGridSelectAllAreaBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed) override;
    BOOL GetGridColors(CWnd* pGrid, CDARAGridColors& colors, COLORREF clrLeftOffset) override;
    COLORREF GetGridBackgroundColor(CDARAGridCtrl*) override { return m_clrHighlightMenuItem; }

    // ---- ribbon ----
    COLORREF OnDrawRibbonCategoryTab(CDC* pDC, CDARARibbonTab* pTab, BOOL bIsActive) override;
    COLORREF OnFillRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption) override;
    COLORREF OnDrawRibbonButtonsGroup(CDC* pDC, CDARARibbonButtonsGroup* pGroup, CRect rectGroup) override;
    COLORREF OnDrawRibbonCategoryCaption(CDC* pDC, CDARARibbonContextCaption* pCaption) override;
    COLORREF OnDrawRibbonStatusBarPane(CDC* pDC, CObject* pBar, CDARABaseRibbonElement* pPane) override;
    void OnDrawRibbonSliderZoomButton(CDC* pDC, CObject* pSlider, CRect rect, BOOL bIsZoomOut, BOOL bIsHighlighted,
                                      BOOL bIsPressed, BOOL bIsDisabled) override;
    void OnDrawProgressBar(CDC* pDC, CObject* pProgress, CRect rectProgress, CRect rectChunk,
                           BOOL bInfiniteMode) override;
    void OnDrawRibbonQATSeparator(CDC* pDC, CObject* pSeparator, CRect rect) override;

    // Low-colour or high-contrast display: draw as the XP look does.
    static BOOL IsClassic();

    // The theme system colour of a class, or the plain system colour when
    // the class is not open.
    COLORREF ThemeSysColor(HTHEME hTheme, int nIndex) const;

    int m_nWinXPColorScheme = -1;
    COLORREF m_clrBarGradientDark = 0;
    COLORREF m_clrBarGradientLight = 0;
    COLORREF m_clrToolBarGradientDark = 0;
    COLORREF m_clrToolBarGradientLight = 0;
    COLORREF m_clrImageShadow = 0;
    COLORREF m_clrToolBarGradientVertLight = 0;
    COLORREF m_clrToolBarGradientVertDark = 0;
    COLORREF m_clrCustomizeButtonGradientDark = 0;
    COLORREF m_clrCustomizeButtonGradientLight = 0;
    COLORREF m_clrToolBarBottomLine = 0;
    CPen m_penBottomLine;
    COLORREF m_clrHighlightMenuItem = 0;
    COLORREF m_clrHighlightGradientLight = 0;
    COLORREF m_clrHighlightGradientDark = 0;
    COLORREF m_clrHighlightDnGradientLight = 0;
    COLORREF m_clrHighlightDnGradientDark = 0;
    COLORREF m_clrHighlightCheckedGradientLight = 0;
    COLORREF m_clrHighlightCheckedGradientDark = 0;
    CPen m_penSeparatorLight;
    COLORREF m_clrGripperDots = 0;
    COLORREF m_clrCaptionBarGradientLight = 0;
    COLORREF m_clrCaptionBarGradientDark = 0;
    CBrush m_brTearOffCaption;
    COLORREF m_clrTaskPaneGradientDark = 0;
    COLORREF m_clrTaskPaneGradientLight = 0;
    COLORREF m_clrTaskPaneGroupCaptionDark = 0;
    COLORREF m_clrTaskPaneGroupCaptionLight = 0;
    COLORREF m_clrTaskPaneGroupCaptionSpecDark = 0;
    COLORREF m_clrTaskPaneGroupCaptionSpecLight = 0;
    COLORREF m_clrTaskPaneGroupAreaLight = 0;
    COLORREF m_clrTaskPaneGroupAreaDark = 0;
    COLORREF m_clrTaskPaneGroupAreaSpecLight = 0;
    COLORREF m_clrTaskPaneGroupAreaSpecDark = 0;
    COLORREF m_clrTaskPaneGroupBorder = 0;
    CPen m_penTaskPaneGroupBorder;
    CPen m_penGridExpandBoxLight;
    CPen m_penGridExpandBoxDark;
    COLORREF m_clrPlannerTodayFill = 0;
    CPen m_penPlannerTodayLine;
    BOOL m_bIsStandardWinXPTheme = FALSE;
    COLORREF m_clrMenuShadowBase = 0;
    COLORREF m_clrPlannerWork = RGB(255, 255, 213);
    // A solid brush of the working-hours colour, made by a look that sets it.
    CBrush m_brPlannerWork;

protected:
    // Sets the library-wide bar colours for the scheme.
    virtual void OnUpdateBarColors();
    // A task group's name in bold, and its collapse glyph at the caption's
    // right end but not left of nMinLeft (none for a group without a name).
    void DrawTasksGroupName(CDC* pDC, CDARATaskGroupItem* pGroup, CRect rectText, COLORREF clrText);
    void DrawTasksGroupCollapseGlyph(CDC* pDC, CDARATaskGroupItem* pGroup, int nMinLeft, BOOL bIsHighlighted);
    // The tab row's background within a tab window's button.
    void EraseTabsAreaBehind(CDC* pDC, const CRect& rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd);

private:
    // The gradient a bar's background takes: first/second are the
    // painter's colour pair (bottom/top when vertical, left/right
    // otherwise); workAreaWide bars share one gradient across the screen.
    struct BarGradient {
        COLORREF first, second;
        BOOL vertical;
        int flat;
        BOOL workAreaWide = FALSE;
    };
    BarGradient GetBarGradient(CDARABaseControlBar* pBar) const;
    void FillDockedToolBarEnds(CDC* pDC, CDARAToolBar* pBar, const CRect& rectWindow, const BarGradient& gradient);
    // The customize button of a toolbar that takes the look's customize
    // area (not one listed in a menu, nor one in a rebar); null otherwise.
    static CDARACustomizeButton* GetCustomizeArea(CDARAToolbarButton* pButton);
    // A theme colour; the previous value is kept when the query fails.
    void ThemeColor(HTHEME hTheme, int nPart, int nState, int nProp, COLORREF& clr) const;
    void RefreshClassic();
    void RefreshStandardHighlights(COLORREF base, COLORREF& clrSeparator, COLORREF& clrTodayLine);
    void RefreshTaskPane();
    // A tab of the notebook style: slanted on the left, bevelled at the top
    // right, cut at the tabs area's right edge.
    void DrawNotebookTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CDARABaseTabWnd* pTabWnd);
};
