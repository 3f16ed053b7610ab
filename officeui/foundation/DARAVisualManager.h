// The single object that decides how the library looks. The base class
// draws the classic 3-D look from the global system colours; the XP, 2003
// and 2007 looks derive from it. One instance is current at a time.
#pragma once

#include "officeui/foundation/DARAThemeBinding.h"

class CDARAAutoHideButton;
class CDARABaseControlBar;
class CDARACaptionBar;
class CDARACaptionButton;
class CDARAToolBar;
class CDARAToolbarButton;
class CDARAToolBoxButton;
class CDARAToolbarMenuButton;
class CDARAPopupMenu;
struct CDARAStatusBarPaneInfo;
class CDARAPlannerView;
class CDARAGridCtrl;
struct CDARAGridColors;
struct CDARAGanttHeaderCellInfo;
class CDARABaseTabWnd;
class CDARAButton;
class CDARAListBox;
class CDARAGroup;
class CDARACalculatorButton;
class CDARACalendar;
class CDARAMiniFrameWnd;
class CDARAAppBarWnd;
class CDARAPopupWindowInfo;
class CDARAPopupWindowButtonInfo;
class CDARABaseToolBar;
class CDARASlider;
class CDARAWnd;
class CDARAScrollBar;
struct CDARATaskGroupItem;
struct CDARATaskItem;
class CDARABaseRibbonElement;
class CDARARibbonButton;
class CDARARibbonCategory;
class CDARARibbonTab;
class CDARARibbonPanel;
class CDARARibbonBar;
class CDARARibbonCaptionButton;
class CDARARibbonContextCaption;
class CDARARibbonSlider;
class CDARARibbonStatusBar;
class CDARARibbonButtonsGroup;
class CDARARibbonPaletteIcon;
class CDARARibbonColorButton;
class CDARARibbonEditCtrl;
struct CDARAGanttColors;

// The system selection colour, for inline answers below.
COLORREF DARAGlobals_Selection();

// The five colours of a month calendar.
struct CDARACalendarColors {
    COLORREF clrCaption = (COLORREF)-1;
    COLORREF clrCaptionText = (COLORREF)-1;
    COLORREF clrSelected = (COLORREF)-1;
    COLORREF clrSelectedText = (COLORREF)-1;
    COLORREF clrTodayBorder = (COLORREF)-1;
};

class CDARAVisualManager : public CDARAThemeBinding {
    DECLARE_DYNCREATE(CDARAVisualManager)
public:
    explicit CDARAVisualManager(BOOL bTemporary = FALSE);
    ~CDARAVisualManager() override;

    // The current manager, created on demand (never null).
    static CDARAVisualManager* GetInstance();
    static void ChangeVisualManager(CRuntimeClass* pVisualManager);
    static void RedrawAll();
    static void RefreshToolBars();
    static void BroadcastChange();
    static CRuntimeClass* GetManagerClass() { return s_pManagerClass; }
    static CDARAVisualManager* GetCurrent() { return s_pCurrent; }
    // The registered message sent to every frame when the look changes.
    static UINT GetChangeMessage();

    void SetPlainLook(BOOL bPlain);

    // ---- bars, menus, toolbars and captions ----
    virtual BOOL IsThemeActive() const { return FALSE; }
    virtual void RefreshColors();
    virtual void OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient, CRect rectClip,
                                     BOOL bNCArea);
    virtual BOOL OnFillParentBarBackground(CWnd* pWnd, CDC* pDC, LPRECT rectClip);
    virtual void OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect);
    virtual void OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect);
    virtual BOOL OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int nDepth,
                                  int iMinBrightness, int iMaxBrightness, CBitmap* pBmpSaveBottom,
                                  CBitmap* pBmpSaveRight, BOOL bRTL);
    virtual void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar);
    virtual void OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz);
    virtual COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect);
    virtual COLORREF OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar* pBar, BOOL bActive, CRect rectCaption,
                                             CRect rectButtons);
    virtual void OnDrawCaptionButton(CDC* pDC, CDARACaptionButton* pButton, BOOL bActive, BOOL bHorz,
                                     BOOL bMaximized, BOOL bDisabled, int nImageID);
    virtual void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle, BOOL bHighlight);
    virtual void OnDrawStatusBarPaneBorder(CDC* pDC, CWnd* pBar, CRect rectPane, UINT uiID, UINT nStyle);
    virtual COLORREF GetStatusBarPaneTextColor(CWnd* pStatusBar, CDARAStatusBarPaneInfo* pPane);
    virtual void OnDrawStatusBarProgress(CDC* pDC, CWnd* pStatusBar, CRect rectProgress, int nProgressTotal,
                                         int nProgressCurr, COLORREF clrBar, COLORREF clrProgressBarDest,
                                         COLORREF clrProgressText, BOOL bProgressText);
    virtual void OnDrawStatusBarSizeBox(CDC* pDC, CWnd* pStatBar, CRect rectSizeBox);
    virtual void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                                       CObject* pButton);
    virtual void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                                   CObject* pButton);
    virtual void OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                                  CObject* pButton);
    virtual void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive);
    virtual void OnFillMenuCaptionStrip(CDC* pDC, CRect rect, BOOL bFlag);
    virtual void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited,
                                        BOOL bIsPressed, BOOL bIsDisabled);
    virtual void OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state);
    virtual void OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state);
    virtual void OnDrawMenuButtonBorder(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, int state,
                                        int nExtra);
    // Fills a highlighted menu item; a look whose highlight needs another
    // text colour writes it to clrText.
    virtual void OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, COLORREF& clrText);
    virtual COLORREF GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton);
    virtual BOOL IsMenuFullHighlight() const { return FALSE; }
    virtual COLORREF GetMenuItemTextColor(CDARAToolbarMenuButton* pButton, BOOL bHighlighted, BOOL bDisabled);
    virtual int GetMenuItemExtra(int, int, int, int) { return 0; }
    virtual void OnHighlightRareMenuItems(CDC* pDC, CRect rect);
    virtual void OnFillMenuImageChecked(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state);
    virtual void OnDrawMenuImageBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state);
    virtual void OnDrawMenuCheck(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, BOOL bHighlight,
                                 BOOL bIsRadio);
    virtual void OnDrawMenuImageSeparator(CDC* pDC, CDARAToolbarMenuButton* pButton, int x, int yTop, int nUnused,
                                          int yBottom, BOOL bShort, int nExtra);
    virtual BOOL IsMenuImageAreaPlain() const { return FALSE; }
    virtual COLORREF GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state);
    virtual BOOL IsButtonImageRaised(CDARAToolbarButton* pButton, int state);
    virtual COLORREF GetToolbarDisabledColor() const { return (COLORREF)-1; }
    virtual BOOL IsToolbarShaped(CDARAToolBar* /*pToolBar*/) const { return FALSE; }
    virtual COLORREF GetToolbarFadeColor();
    // Disabled text of toolbar and ribbon items; the second form answers
    // for the toolbar-like window that draws it.
    virtual COLORREF GetToolbarDisabledTextColor();
    virtual COLORREF GetToolbarDisabledTextColor(CWnd* pWnd);
    virtual int GetDockingBarCaptionExtra() const { return 0; }
    virtual COLORREF GetCaptionBarTextColor(CDARACaptionBar* pBar);
    virtual void OnDrawCaptionBarInfoArea(CDC* pDC, CDARACaptionBar* pBar, CRect rect);
    virtual void OnFillCaptionBar(CDC* pDC, CDARACaptionBar* pBar, CRect rect, COLORREF clr, BOOL bFlat);
    virtual COLORREF OnFillCaptionBarButton(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                            BOOL bIsHighlighted, BOOL bIsDisabled, BOOL bHasDropDownArrow,
                                            BOOL bIsSysButton);
    virtual void OnDrawCaptionBarButtonBorder(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                              BOOL bIsHighlighted, BOOL bIsDisabled, BOOL bHasDropDownArrow,
                                              BOOL bIsSysButton);
    virtual void OnFillTasksPaneBackground(CDC* pDC, CRect* pRect, int, int, COLORREF* pClrText);
    virtual void OnDrawTasksPaneFrame(CDC* pDC, CRect* pRect, BOOL bFirst, BOOL bSecond);
    virtual void OnDrawTasksPaneToolBar(CDC* pDC, CRect rect);
    virtual void OnFillTasksPaneHeader(CDC* pDC, CRect rect, COLORREF* pClrText);

    // ---- tabs, panes, frames and standard controls ----
    virtual void OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd);
    virtual void OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CDARABaseTabWnd* pTabWnd);
    virtual void OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                           const CDARABaseTabWnd* pTabWnd);
    virtual void OnDrawTabContent(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CDARABaseTabWnd* pTabWnd,
                                  COLORREF clrText);
    virtual void OnDrawTabCloseButton(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd, BOOL bIsHighlighted,
                                      BOOL bIsPressed, BOOL bIsDisabled);
    virtual void OnEraseTabsButton(CDC* pDC, CRect rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd);
    virtual void OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT uiState,
                                        const CDARABaseTabWnd* pTabWnd);
    virtual void OnDrawTabsAreaEdge(CDC* pDC, const CDARABaseTabWnd* pTabWnd, BOOL bVert, CRect rect,
                                    CBrush* pBrush, CPen* pPen);
    virtual void GetTabFrameColors(const CDARABaseTabWnd* pTabWnd, COLORREF& clrDark, COLORREF& clrBlack,
                                   COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                   COLORREF& clrLight, CBrush*& pbrFace, CBrush*& pbrBlack);
    // Fills rect with the active tab's own colour and answers TRUE; FALSE when it has none.
    virtual BOOL OnFillActiveTabArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd);
    virtual BOOL IsTabFlatFrame() const { return FALSE; }
    virtual BOOL IsTabExtendedStyle() const { return FALSE; }
    virtual COLORREF GetTabTextColor(const CDARABaseTabWnd*, int, BOOL) { return (COLORREF)-1; }
    virtual int GetTabsMargin(const CDARABaseTabWnd*) { return 0; }
    virtual COLORREF GetPrintPreviewFrameColor() const { return (COLORREF)-1; }
    virtual BOOL IsTabAreaEdgeDrawn() const { return TRUE; }
    virtual int GetTabbedBarTabStyle(BOOL) const { return -1; }
    virtual BOOL IsTabbedBarAutoColor() const { return TRUE; }
    virtual COLORREF GetTabFillColor(const CDARABaseTabWnd*, int) { return (COLORREF)-1; }
    virtual COLORREF OnFillHighlightedItem(CDC* pDC, CRect rect, BOOL bHighlighted);
    virtual void OnDrawMenuButtonArrowArea(CDC* pDC, CRect rect, BOOL bHighlighted);
    virtual void GetButtonExtraSize(CSize* pSize) const
    {
        if (pSize)
            *pSize = CSize(0, 0);
    }
    virtual void GetCaptionButtonExtraSize(CSize* pSize) const
    {
        if (pSize)
            *pSize = CSize(0, 0);
    }
    virtual COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd, BOOL bActive);
    virtual void OnDrawMiniFrameBorder(CDC* pDC, CDARAMiniFrameWnd* pFrameWnd, CRect rectBorder,
                                       CRect rectBorderSize);
    virtual void OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar* pToolBar, CRect rectBorder,
                                             CRect rectBorderSize);
    // A page button of an Outlook bar in its state; the colour for its text
    // goes to pClrText when asked (-1: the bar's own).
    virtual void OnFillOutlookPageButton(CWnd* pBar, CDC* pDC, CRect rect, BOOL bClassicColors,
                                         BOOL bIsHighlighted, BOOL bIsPushed,
                                         COLORREF* pClrText);
    virtual void OnDrawOutlookPageButtonBorder(CWnd* pBar, CDC* pDC, CRect& rectBtn, BOOL bIsPushed,
                                               BOOL bClassicColors);
    virtual void OnDrawOutlookBarSplitter(CWnd* pBar, CDC* pDC, CRect* pRect, BOOL bFlag);
    virtual COLORREF OnFillListBoxItem(CDC* pDC, int, int, CRect rect, BOOL bIsFocused, BOOL bIsSelected);
    virtual BOOL OnFillListBoxArea(CDC*, CRect, int, int, int, int, int, int) { return FALSE; }
    virtual void OnFillTasksPaneArea(CDC* pDC, CRect rect);
    virtual void OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                         BOOL bIsSelected, BOOL bCanCollapse);
    // Draws a group caption's icon when it fits (leaving room for the
    // collapse box) and answers the rectangle for the caption's text.
    CRect DrawTasksGroupIconAndPlaceText(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted, BOOL bIsSelected,
                                         BOOL bCanCollapse);
    virtual void OnDrawTasksGroupIcon(CDC* pDC, CDARATaskGroupItem* pGroup, int nIconHOffset,
                                      BOOL bIsHighlighted, BOOL bIsSelected,
                                      BOOL bCanCollapse);
    virtual void OnFillTasksGroupInterior(CDC*, CRect, BOOL) {}
    virtual void OnDrawTasksGroupAreaBorder(CDC* pDC, int left, int top, int right, int bottom, BOOL bSpecial,
                                            BOOL bNoTitle);
    virtual void OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                            BOOL bIsSelected);
    virtual void OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph, BOOL bHighlighted);
    virtual void OnEraseTasksPaneFrame(CDC* pDC, CRect& rect);
    virtual void OnDrawDockingSlider(CDC* pDC, CDARASlider* pSlider, CRect rect, BOOL bSeparator);
    virtual void OnDrawExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox);
    virtual COLORREF GetControlFaceColor(CDARAWnd* pControl);
    virtual COLORREF GetControlDarkShadowColor(CDARAWnd* pControl);
    virtual COLORREF GetControlLineColor(int) { return (COLORREF)-1; }
    virtual COLORREF GetHotLinkColor(int);
    virtual void OnDrawSplitterBorder(CDC* pDC, CWnd* pSplitter, CRect rect);
    virtual void OnDrawSplitterBox(CDC* pDC, CWnd* pSplitter, CRect& rect);
    virtual void OnFillSplitterBackground(CDC* pDC, CWnd* pSplitter, CRect rect);
    virtual COLORREF OnFillPaneCaption(CDC* pDC, CRect rect);
    virtual void GetCalendarColors(CWnd* pCalendar, COLORREF* pColors);
    virtual void GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors);
    virtual void OnDrawDateTimeCheckBox(CDC* pDC, CRect rect, BOOL bFocused, BOOL bChecked, BOOL bEnabled);
    virtual void OnDrawCheckBoxEx(CDC* pDC, CRect rect, int nState, BOOL bHighlighted, BOOL bPressed,
                                  BOOL bEnabled);
    virtual void OnDrawRadioButtonEx(CDC* pDC, CRect rect, BOOL bOn, BOOL bHighlighted, BOOL bPressed,
                                     BOOL bEnabled);
    virtual void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWndCtrl, BOOL bDrawOnGlass);
    virtual void OnDrawWindowBorder(CWnd* pWndCtrl);
    // The buttons of one auto-hide group are drawn plain, overlapping: their
    // strips are laid over each other by half their thickness and redrawn
    // after each layout.
    virtual BOOL IsAutoHideButtonPlain() const { return FALSE; }
    virtual void OnFillAutoHideButton(CDC* pDC, CRect rect, CDARAAutoHideButton* pButton);
    virtual void OnDrawAutoHideButtonBorder(CDC* pDC, CRect rect, int nLeft, int nTop, int nRight, int nBottom,
                                            CDARAAutoHideButton* pButton);
    virtual COLORREF GetAutoHideButtonTextColor(CDARAAutoHideButton* pButton);
    virtual BOOL OnDrawPropertySheetListButton(CDC* pDC, CRect rect, int, int state, int, int);
    virtual BOOL OnFillPropertySheetList(CDC* pDC, CRect rect, int);
    virtual BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd* pEdit, int state, int);
    virtual void OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd* pSpinCtrl);
    virtual void OnDrawBarContainerFrame(CDC* pDC, int, CRect rect, CRect rectSizes);
    virtual void OnDrawBarContainerCaption(CDC* pDC, int, CRect rect, const CString& strText);
    virtual BOOL OnDrawPushButtonHook(CDC*, CRect, CWnd*, int) { return FALSE; }
    virtual BOOL OnDrawComboDropButtonHook(CDC*, CRect, BOOL, BOOL, BOOL, int, int, int) { return FALSE; }
    virtual BOOL OnDrawComboBorderHook(CDC*, CRect, BOOL, BOOL, BOOL, int, int, int) { return FALSE; }
    virtual BOOL OnFillToolBoxButton(CDC* pDC, CRect rect, CDARAToolbarButton* pButton);
    virtual BOOL OnDrawToolBoxButtonBorder(CDC* pDC, CRect& rect, CDARAToolbarButton* pButton, UINT);
    virtual COLORREF GetToolBoxButtonTextColor(CDARAToolbarButton* pButton);
    virtual void GetOutlookBarSplitterColors(COLORREF& clrSplitterBorder, COLORREF& clrSplitterFill);
    virtual COLORREF GetOutlookBarCaptionColor() const;
    virtual int GetOutlookBarPaneMode() const { return 1; }
    virtual void OnFillOutlookBarArea(CDC* pDC, CRect rect);
    virtual void OnDrawOutlookBarBorder(CDC* pDC, CRect rect);
    virtual COLORREF OnFillOutlookBarCaption(CDC* pDC, CRect rect, int);

    // ---- Outlook bar, push buttons, planner, grid and Gantt chart ----
    virtual void OnFillOutlookBarBackground(CDC* pDC, CRect rect, CWnd* pBar, BOOL bFlatMode);
    virtual void OnDrawPushButtonBorder(CDC* pDC, CRect rect, CWnd* pButton, BOOL bPushedHighlighted);
    virtual BOOL IsPushButtonOwnDrawn(CWnd* /*pButton*/) const { return FALSE; }
    virtual COLORREF OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday,
                                          BOOL bIsSelected, BOOL bNoBorder, BOOL bHorz);
    virtual void OnDrawPlannerCaptionText(CDC* pDC, CDARAPlannerView* pView, CRect rect, const CString& strText,
                                          COLORREF clrText, int nAlign, BOOL bHighlight);
    virtual void OnFillPlannerStatusBar(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bSelected);
    virtual COLORREF GetPlannerAppointmentColors(CDARAPlannerView* pView, BOOL bSelected, BOOL bPlain,
                                                 DWORD dwDrawFlags, COLORREF& clrBack1, COLORREF& clrBack2,
                                                 COLORREF& clrFrame1, COLORREF& clrFrame2, COLORREF& clrText);
    virtual COLORREF GetPlannerCellColor(int, int, int, int) { return 0xFF000000; }
    virtual COLORREF GetPlannerSeparatorColor(int, int, int) { return m_clrPlannerGrey; }
    // The separator colour of a view's time rows (bHour: an hour's line).
    virtual COLORREF GetPlannerSeparatorColor(CDARAPlannerView*, BOOL bHour, DWORD dwFlags)
    {
        return GetPlannerSeparatorColor(bHour, 0, static_cast<int>(dwFlags));
    }
    virtual COLORREF OnFillPlannerHeader(CDC* pDC, CDARAPlannerView* pView, CRect rect, COLORREF* pClrLine);
    virtual void OnFillPlannerTodayCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect);
    virtual void OnFillPlannerWeekBar(CDC* pDC, CDARAPlannerView* pView, CRect rect);
    virtual DWORD GetPlannerDrawFlags() const { return 0; }
    virtual int GetPlannerViewStyle() const { return 0; }
    virtual COLORREF GetPlannerDefaultColor() const { return m_clrPlannerDefault; }
    virtual void OnDrawPlannerHeaderButton(CDC* pDC, CDARAPlannerView* pView, CRect rect);
    virtual void OnDrawPlannerHeaderPaneBorder(CDC* pDC, CDARAPlannerView* pView, CRect rect);
    // The day view's time scale: fills it and answers the labels' colour,
    // the colour of its hour lines in *pClrLine.
    virtual COLORREF OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView* pView, CRect rect,
                                          COLORREF* pClrLine);
    virtual void OnFillPlannerTimeCell(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime,
                                       int nExtra);
    virtual COLORREF GetPlannerHighlightColor(int) { return DARAGlobals_Selection(); }
    virtual COLORREF GetPlannerFrameColor(int) { return ::GetSysColor(COLOR_WINDOWFRAME); }
    virtual int RememberPlannerValues(int, int)
    {
        m_sizePlanner = CSize(0, 0);
        return 0;
    }
    virtual void SetPlannerMode(int nMode) { m_nPlannerMode = nMode; }
    virtual void OnFillGridBackground(CDC* pDC, CRect rect);
    virtual void OnDrawGridExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox);
    virtual void OnFillGridHeaderBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect);
    virtual BOOL OnDrawGridHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed);
    virtual void OnFillGridRowHeaderBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect);
    virtual BOOL OnDrawGridRowHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed);
    virtual void OnFillGridSelectAllArea(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed);
    virtual BOOL OnDrawGridSelectAllAreaBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed);
    virtual void OnDrawGridSortArrow(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bIsUp);
    virtual COLORREF OnFillGridGroupByArea(CDC* pDC, CRect rect);
    virtual COLORREF OnFillGridGroupItem(CDC* pDC, CRect rect);
    virtual COLORREF GetGridGroupTextColor() const;
    virtual void OnDrawGridGroupItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect);
    virtual COLORREF GetGridGroupColor(CDARAGridCtrl* pCtrl);
    virtual COLORREF GetGridAlternateRowColor(CDARAGridCtrl* pCtrl);
    virtual void OnFillGridRowArea(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect);
    virtual void OnFillGridSeparator(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect);
    virtual COLORREF OnFillGridGroupRow(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected);
    virtual COLORREF OnFillGridSelectedRow(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected,
                                           BOOL bEditing, BOOL bColor);
    virtual void OnDrawGridSelectionBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bDraw);
    virtual void OnDrawGridDragFrame(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect);
    virtual BOOL IsGridFlatLook(int, int) const { return TRUE; }
    virtual COLORREF GetLightColor() const;
    virtual COLORREF OnFillGridSelectedItem(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected,
                                            BOOL bColor);
    virtual void GetGanttColors(CObject* pChart, CDARAGanttColors* pColors, COLORREF clrBase);
    virtual void OnFillGanttBackground(int, CDC* pDC, CRect* pRect, COLORREF clr);
    virtual void OnFillGanttRow(int, CDC* pDC, int, CRect* pRect, const CDARAGanttColors* pColors, BOOL bAlternate);
    // pCell, when given, is the chart's cell with its header row.
    virtual void OnDrawGanttHeaderCell(int, CDC* pDC, CRect* pRect, int,
                                       const CDARAGanttHeaderCellInfo* pCell);
    virtual void OnDrawGanttHeaderText(int, CDC* pDC, const CRect& rectCell, const CRect& rectClip,
                                       const CString& strText, UINT nFormat, BOOL bHot);
    virtual COLORREF GetGanttHeaderTextColor(BOOL bHot) const;
    virtual void OnFillGanttItemBar(int, CDC* pDC, CRect* pRect, COLORREF clr, int, int);

    // ---- frames, ribbon, tooltips, sliders and menu queries ----
    virtual BOOL DrawsFrameCaption() const { return FALSE; }
    virtual BOOL SetFrameWindowRegion(CWnd* pFrame, int cx, int cy);
    virtual void OnFrameStateChanged(int, int) {}
    virtual BOOL OnDrawFrameNonClient(CDC*, CWnd*, int) { return FALSE; }
    virtual BOOL OnFrameNcActivate(int, int) { return FALSE; }
    virtual void GetNcBorderSize(CSize* pSize, CWnd*) const
    {
        if (pSize)
            *pSize = CSize(0, 0);
    }
    virtual int OnFrameHitTest(CDC*, CWnd*, CPoint) { return 0; }
    virtual BOOL OnFillDialog(CDC* pDC, CWnd* pDlg, CRect rect);
    virtual CBrush& GetDialogBackgroundBrush(CWnd* pDlg);
    virtual COLORREF OnDrawRibbonLine(CDC* pDC, int, int x1, int y, int x2, int);
    virtual void OnDrawRibbonApplicationButton(CDC* pDC, CDARARibbonButton* pButton);
    virtual void OnDrawRibbonCategory(CDC* pDC, CDARARibbonCategory* pCategory, CRect rectCategory);
    virtual void OnDrawRibbonCategoryScroll(CDC* pDC, CDARARibbonButton* pScroll, BOOL bIsLeft);
    virtual COLORREF OnDrawRibbonCategoryTab(CDC* pDC, CDARARibbonTab* pTab, BOOL bIsActive);
    virtual COLORREF OnDrawRibbonPanel(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectPanel,
                                       CRect rectCaption);
    virtual void OnDrawRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption);
    virtual COLORREF OnFillRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption);
    virtual void OnDrawRibbonLaunchButton(CDC* pDC, CDARARibbonButton* pButton, CDARARibbonPanel* pPanel);
    virtual void OnDrawRibbonDefaultPanelButton(CDC* pDC, CDARARibbonButton* pButton);
    virtual void OnDrawRibbonDefaultPanelButtonContent(CDC* pDC, CDARARibbonButton* pButton);
    virtual void OnDrawRibbonGalleryButton(CDC* pDC, int, CRect rect, int, int);
    // The face and border of a gallery's scroll or menu button.
    virtual void OnDrawRibbonGalleryButton(CDC* pDC, CDARARibbonPaletteIcon* pButton);
    virtual COLORREF OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton);
    virtual void OnFillRibbonButtonPart(CDC* pDC, int, CRect rect, BOOL bFirst, int, BOOL bSecond);
    virtual COLORREF GetRibbonEditBackgroundColor(CDARARibbonEditCtrl* pEdit, BOOL bHighlighted,
                                                  BOOL bPaneHighlighted, BOOL bDisabled);
    virtual void OnDrawRibbonButtonBorder(CDC* pDC, CDARABaseRibbonElement* pButton);
    virtual void OnDrawRibbonMenuCheckFrame(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect);
    virtual COLORREF OnFillRibbonMainPanelButton(CDC* pDC, CDARARibbonButton* pButton);
    virtual void OnDrawRibbonMainPanelButtonBorder(CDC* pDC, CDARARibbonButton* pButton);
    virtual void OnDrawRibbonCaption(CDC* pDC, CDARARibbonBar* pBar, CRect rectCaption, CRect rectText);
    virtual int GetRibbonQATChevronOffset() const { return 0; }
    virtual int GetRibbonQATRightMargin() const { return 0; }
    virtual COLORREF GetRibbonDisabledTextColor(BOOL bDisabled);
    virtual void OnDrawRibbonCaptionButton(CDC* pDC, CDARARibbonCaptionButton* pButton);
    virtual COLORREF OnFillRibbonPaletteButton(int, int, int, int, int, int) { return (COLORREF)-1; }
    virtual void OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL bIsDisabled,
                                          BOOL bIsPressed, BOOL bIsHighlighted);
    virtual void OnDrawRibbonMainPanelFrame(CDC* pDC, CObject* pPanel, CRect rect);
    virtual void OnFillRibbonMainPanelArea(CDC* pDC, CObject* pPanel, CRect rect);
    virtual void OnFillRibbonRecentFilesList(CDC* pDC, CObject* pPanel, CRect rect);
    virtual void OnDrawRibbonPanelMenuBorder(int, int, int, int, int, int) {}
    virtual void OnDrawRibbonPaletteIcon(CDC* pDC, CDARABaseRibbonElement* pIcon);
    virtual void OnDrawRibbonPaletteBorder(CDC* pDC, CObject* pPalette, CRect rect);
    virtual COLORREF GetRibbonCategoryColor(int nColorIndex);
    virtual COLORREF OnDrawRibbonCategoryCaption(CDC* pDC, CDARARibbonContextCaption* pCaption);
    virtual COLORREF OnDrawRibbonElementBorder(CDC* pDC, int, CDARABaseRibbonElement* pElement);
    virtual void OnDrawRibbonElementFrame(int, int, int, int, int, int) {}
    virtual void OnDrawRibbonSliderZoomButton(CDC* pDC, CObject* pSlider, CRect rect, BOOL bIsZoomOut,
                                              BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled);
    virtual void OnDrawRibbonSliderChannel(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect);
    virtual void OnDrawRibbonSliderThumb(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect, BOOL bIsHighlighted,
                                         BOOL bIsPressed, BOOL bIsDisabled);
    virtual void OnDrawProgressBar(CDC* pDC, CObject* pProgress, CRect rectProgress, CRect rectChunk,
                                   BOOL bInfiniteMode);
    virtual void OnFillRibbonMenuFrame(CDC* pDC, int, CRect rect);
    virtual int GetRibbonMenuImageMargin(int) const { return m_nMenuImageMargin; }
    virtual void OnDrawRibbonSeparator(CDC* pDC, CObject* pSeparator, CRect rect);
    virtual BOOL IsRibbonQATOnGlass() const { return FALSE; }
    virtual void OnDrawRibbonKeyTip(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect, CString str);
    virtual void OnDrawRibbonCheckMark(CDC* pDC, int, CRect rect, BOOL, BOOL);
    virtual void OnDrawRibbonRadioMark(CDC* pDC, int, CRect rect, BOOL, BOOL);
    virtual COLORREF GetRibbonHyperlinkTextColor(CDARABaseRibbonElement* pHyperLink);
    virtual COLORREF GetRibbonBarTextColor(int) const;
    virtual void OnDrawRibbonColorPaletteBox(CDC* pDC, CDARARibbonColorButton* pColorButton,
                                             CDARARibbonPaletteIcon* pIcon, COLORREF color, CRect rect, BOOL bDrawTopEdge,
                                             BOOL bDrawBottomEdge, BOOL bIsHighlighted, BOOL bIsChecked,
                                             BOOL bIsDisabled);
    virtual BOOL DrawTextOnGlass(CDC* pDC, CString strText, CRect rect, DWORD dwFlags, int nGlowSize,
                                 COLORREF clrText);
    virtual BOOL OnFillPrintPreviewArea(int, int, int, int, int) { return FALSE; }
    virtual BOOL GetToolTipParams(DWORD* pParams, UINT nType);
    virtual void OnFillToolTip(CDC* pDC, CWnd* pToolTip, CRect rect, COLORREF& clrText, COLORREF& clrLine);
    virtual BOOL UsesOwnDateTimeLook() const { return FALSE; }
    virtual void OnDrawDateTimeDropButton(int, int, int, int, int, int, int, int, int, int) {}
    virtual void OnDrawDateTimeSpinButton(int, int, int, int, int, int, int, int, int, int, int) {}
    virtual void OnDrawDateTimeField(int, int, int, int, int, int, int, int, int, int, int) {}
    virtual BOOL OnDrawDialogControlHook(int, int, int, int, int, int, int) { return FALSE; }
    virtual COLORREF GetLinkColor(int, BOOL bHot) const;
    virtual void OnDrawGroupBox(CDC* pDC, CDARAGroup* pGroup, CRect rect, const CString& strName);
    virtual void OnDrawSliderChannel(CDC* pDC, CWnd* pSlider, BOOL bVert, CRect rect, BOOL bDrawOnGlass);
    virtual void OnDrawSliderThumb(CDC* pDC, CWnd* pSlider, CRect rect, BOOL bIsHighlighted, BOOL bIsPressed,
                                   BOOL bIsDisabled, BOOL bVert, BOOL bLeftTop, BOOL bRightBottom,
                                   BOOL bDrawOnGlass);
    virtual int GetDropDownArrowState() const { return 2; }
    virtual COLORREF GetMenuShadowColor() const { return m_clrMenuShadow; }
    virtual void GetMenuItemMargins(CRect* pRect) const
    {
        if (pRect)
            pRect->SetRect(2, 1, 0, 2);
    }
    virtual BOOL IsMenuImageAreaShown() const { return TRUE; }
    virtual BOOL IsCustomizeDialogClassic() const { return TRUE; }
    virtual int GetCustomizeButtonStyle() const { return 2; }
    virtual BOOL IsButtonTextClassic() const { return TRUE; }
    virtual BOOL IsMenuAttachedToButton() const { return m_bMenuAttach; }
    virtual int GetMenuImageMargin() const { return m_nMenuImageMargin; }
    virtual int GetMenuArrowAreaHeight(int, int);
    virtual void OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state);
    virtual BOOL UsesPlainDialogControls() const { return TRUE; }

    // ---- further queries and drawing that other parts of the library ask of the look ----
    // Whether the look draws after the Windows theme of the WINDOW class.
    virtual BOOL IsWindowsThemed() const { return FALSE; }
    // The colour of image shadows; -1 lets the image strip compute its own.
    virtual COLORREF GetImageShadowColor() const { return (COLORREF)-1; }
    // The resize bar of a resizable popup menu; flags: 1 the width can
    // change too, 2 the bar is at the top.
    virtual void OnDrawMenuResizeBar(CDC* pDC, CRect rect, int nResizeFlags);
    // The face of a toolbar button (state 0 normal, 1 pressed, 2 highlighted);
    // the base fills checked buttons as OnFillCheckedButton does.
    virtual void OnFillButtonInterior(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
    {
        OnFillCheckedButton(pDC, pButton, rect, state);
    }
    virtual void OnFillMenuButtonInterior(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
    {
        OnFillButtonInterior(pDC, pButton, rect, state);
    }
    // A pressed button's image and text move one pixel right and down.
    virtual BOOL OffsetsPressedImage() const { return TRUE; }
    // Captions on glass of a maximised frame are white unless checked.
    virtual BOOL UsesWhiteGlassText(CDARAToolbarButton* pButton, int state) const;
    // A selected row of the command list is highlighted whole.
    virtual BOOL HighlightsWholeRow() const { return FALSE; }
    // A sub-menu opened from a down-arrow item hangs on that item.
    virtual BOOL ConnectsMenusToParent() const { return FALSE; }
    // Fills a row of the command list; the colour for its text.
    virtual COLORREF OnDrawCommandListRow(CDC* pDC, CRect rect, BOOL bSelected);
    // The height of a menu's show-all row: the menu glyph's plus 6.
    virtual int GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault);
    // The line between a split button's command part and its drop-down
    // arrow; rect is the arrow's part, bVert a line down its leading edge.
    virtual void OnDrawButtonSeparator(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state, BOOL bVert);
    // The pages' area of a tab window: the active tab's own colour when it
    // has one. FALSE leaves the tab window to fill it with its face colour.
    virtual BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd);
    // An item of a header control: raised edges, sunken while pressed.
    virtual void OnDrawHeaderCtrlBorder(CWnd* pHeader, CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL bIsHighlighted);
    // The glyph colour variant of a tab window's button (scroll, close);
    // -1 leaves it to the tab window.
    virtual int GetTabButtonGlyphStyle(CDARAButton* /*pButton*/, const CDARABaseTabWnd* /*pTabWnd*/) { return -1; }
    // How far the close button inside the active tab stands in from its right end.
    virtual int GetTabCloseButtonOffset(const CDARABaseTabWnd* /*pTabWnd*/) { return 0; }
    // Whether a line is drawn above the top tabs of an MDI tab bar.
    virtual BOOL IsDrawTopLineOverMDITabs() { return TRUE; }
    // Whether the MDI document tabs draw a frame around their area.
    virtual BOOL IsMDITabsFrameDrawn() const { return TRUE; }
    // Whether tabs of the notebook style light up under the mouse.
    virtual BOOL IsHotTrackNotebookTabs() const { return FALSE; }
    // Whether 3D tabs, and tabs of the overlapping style 4 (the notebook
    // tabs), light up under the mouse.
    virtual BOOL IsHighlight3DTabs() { return FALSE; }
    virtual BOOL IsHighlightStyle4Tabs() { return IsHotTrackNotebookTabs(); }
    // The frame of a desktop application bar: rectBorder is its window
    // rectangle, rectBorderSize the widths of its four border bands.
    virtual void OnDrawAppBarBorder(CDC* pDC, CDARAAppBarWnd* pAppBarWnd, CRect rectBorder, CRect rectBorderSize);
    // The caption strip of a desktop application bar and its text, in
    // window coordinates; the base look paints it in the caption colours.
    virtual void OnDrawAppBarCaption(CDC* pDC, CDARAAppBarWnd* pAppBarWnd, CRect rectCaption,
                                     const CString& strCaption);
    // A hot or selected row of a themed list box; the text colour, or -1 for
    // the window text. Looks that style list items style these rows alike.
    virtual COLORREF OnFillListBoxRow(CDC* pDC, CDARAListBox* pListBox, int nRow, CRect rect, BOOL bHighlighted,
                                      BOOL bSelected);
    // A popup (notification) window: its background, its frame, its caption
    // with the colour for the caption's text, and the buttons on the caption.
    virtual void OnFillPopupWindowBackground(CDC* pDC, CRect rect);
    virtual void OnDrawPopupWindowBorder(CDC* pDC, CRect rect);
    virtual COLORREF OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption, const CDARAPopupWindowInfo* pPopupWnd);
    virtual void OnFillPopupWindowCaptionButton(CDC* pDC, CRect rect, const CDARAPopupWindowButtonInfo* pButton);
    virtual void OnDrawPopupWindowCaptionButtonBorder(CDC* pDC, CRect rect,
                                                      const CDARAPopupWindowButtonInfo* pButton);
    // The smart docking markers' style: 1 plain, 2 shaded and translucent.
    virtual int GetSmartDockingTheme() { return 1; }
    // The fill and outline of the smart-docking markers' central group.
    virtual void GetSmartDockingBaseMarkerColors(COLORREF& clrBaseGroupBackground, COLORREF& clrBaseGroupBorder);
    // The slider between docked bars paints through this hook; the
    // auto-hide flag draws the docking slider's separator line.
    virtual void OnDrawSlider(CDC* pDC, CDARASlider* pSlider, CRect rect, BOOL bAutoHideMode);
    // Tab border sizes of the tabbed bars' and the MDI tab windows; -1 lets
    // the tab window take its own (2).
    virtual int GetDockingTabFrameSize() const { return -1; }
    virtual int GetMDITabFrameSize() const { return -1; }
    // Stands in the icon place of an auto-hidden bar that has no icon.
    virtual void PaintAutoHideDefaultIcon(CDC* pDC, CRect rect);
    // A tool of a tool box page: its background, its edge and its label colour.
    virtual void PaintToolBoxToolFace(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool);
    virtual void PaintToolBoxToolEdge(CDC* pDC, CRect rect, CDARAToolBoxButton* pTool, UINT nFlags);
    virtual COLORREF GetToolBoxToolTextColour(CDARAToolBoxButton* pTool);
    // The current-time marker over the time scale, ending at its row position.
    virtual void OnDrawPlannerTimeMarker(CDC* pDC, CDARAPlannerView* pView, CRect rect);
    // The all-day area under a day view's captions.
    virtual void OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView* pView, CRect rect);
    // A view's selected time rows and their text: a look may derive them
    // from the planner's own colour.
    virtual COLORREF GetPlannerSelectionColor(CDARAPlannerView*) { return GetPlannerHighlightColor(0); }
    virtual COLORREF GetPlannerSelectionTextColor(CDARAPlannerView*) { return ::GetSysColor(COLOR_HIGHLIGHTTEXT); }
    // The times a short appointment off the row grid shows before its text;
    // 0xFF000000: the appointment's text colour.
    virtual COLORREF GetPlannerTimeTextColor(CDARAPlannerView*, BOOL /*bSelected*/, BOOL /*bPlain*/)
    {
        return 0xFF000000;
    }
    // Planner cells as a look may draw them. PreparePlannerBackItem records
    // whether the next cells belong to today and to the selection;
    // OnFillPlannerBackItem fills a time or day cell (working time or, in
    // the month view, an odd month); OnDrawPlannerDayCell is a day's cell of
    // the all-day area (filled when the whole day is selected);
    // OnDrawPlannerTimeLine a separator of the month and week headers.
    virtual int PreparePlannerBackItem(BOOL bIsToday, BOOL bIsSelected);
    virtual void OnFillPlannerBackItem(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime);
    // The colour a view gives its cells (non-working, darker): the base
    // look's cells are the window colour.
    virtual COLORREF GetPlannerViewBackgroundColor(CDARAPlannerView* pView, BOOL bNonWorking, BOOL bDark) const;
    virtual void OnDrawPlannerDayCell(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday, BOOL bFill);
    virtual void OnDrawPlannerTimeLine(CDC* pDC, CDARAPlannerView* pView, CRect rect);
    // The title of an empty group-by box, and the band left of the rows.
    virtual COLORREF GetGridGroupByBoxTitleColor() const { return ::GetSysColor(COLOR_BTNSHADOW); }
    virtual COLORREF GetGridLeftOffsetColor(CDARAGridCtrl*) const { return ::GetSysColor(COLOR_BTNFACE); }
    // Fills the grid colours the look gives (fields it does not give keep
    // their value); FALSE when the look has none of its own.
    virtual BOOL GetGridColors(CWnd*, CDARAGridColors&, COLORREF) { return FALSE; }
    // The cells of a sorted column: the grid's background (the window colour
    // when it has none), a shade darker where the display has the colours.
    virtual COLORREF GetGridLightBackgroundColor(CDARAGridCtrl* pCtrl);
    // The grid's background where nothing else paints (its tree indent); a
    // grid-derived control also gives it to its group rows.
    virtual COLORREF GetGridBackgroundColor(CDARAGridCtrl* pCtrl);
    // Fills a grid cell by its state and answers the text colour to use
    // (-1: the cell keeps its own).
    virtual COLORREF FillGridItemBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected,
                                            BOOL bFocused, BOOL bSortedColumn);
    // A Gantt item's bar with its progress (0 to 1) shown across it; the
    // base fills the bar plainly.
    virtual void OnDrawGanttItemProgress(CObject* pItem, CDC* pDC, CRect rect, COLORREF clr, double dProgress);
    // A dialog bar's background (its client area, or its window rectangle
    // in the non-client pass); FALSE leaves it to the bar, which then takes
    // the face colour or its own docking-pane background.
    virtual BOOL PaintDialogBarBackground(CDC* /*pDC*/, CDARABaseControlBar* /*pBar*/, CRect /*rect*/)
    {
        return FALSE;
    }
    // The background of an MDI frame's client area; FALSE leaves it to the
    // system.
    virtual BOOL OnEraseMDIClientArea(CDC* /*pDC*/, CRect /*rectClient*/) { return FALSE; }
    // Captions of dialogs drawn by the look (the base look leaves them to the
    // system): whether it draws them, the window region, the caption
    // buttons' layout and size, the non-client painting and activation.
    // The frames' and dialogs' captions are the look's exactly when it says it
    // draws them.
    virtual BOOL IsOwnerDrawCaption() { return DrawsFrameCaption(); }
    // The base look shapes only a frame whose ribbon replaces its caption
    // (rounded top corners); dialogs and other windows keep no region.
    virtual BOOL OnSetWindowRegion(CWnd* pWnd, CSize sizeWindow)
    {
        return SetFrameWindowRegion(pWnd, sizeWindow.cx, sizeWindow.cy);
    }
    virtual BOOL OnUpdateNcButtons(CWnd* /*pWnd*/, const CObList& /*lstSysButtons*/, CRect /*rectCaption*/)
    {
        return FALSE;
    }
    virtual CSize GetNcBtnSize(BOOL bSmall) const
    {
        return CSize(::GetSystemMetrics(bSmall ? SM_CXSMSIZE : SM_CXSIZE), ::GetSystemMetrics(bSmall ? SM_CYSMSIZE : SM_CYSIZE));
    }
    virtual BOOL OnNcPaint(CWnd* /*pWnd*/, const CObList& /*lstSysButtons*/, CRect /*rectRedraw*/) { return FALSE; }
    virtual BOOL OnNcActivate(CWnd* /*pWnd*/, BOOL /*bActive*/) { return FALSE; }
    // The library's own controls (defined with the controls).
    virtual CBrush* GetDlgBackBrush(CWnd* pDlg);
    virtual BOOL IsEmbossDisabledText() { return m_bEmbossDisabled; }
    virtual BOOL OnDrawPushButton(CDC* /*pDC*/, CRect /*rect*/, CDARAButton* /*pButton*/, COLORREF& /*clrText*/)
    {
        return FALSE;
    }
    virtual BOOL OnDrawPushButtonBorderXP(CDC* /*pDC*/, CRect /*rect*/, CDARAButton* /*pButton*/, UINT /*uiState*/)
    {
        return FALSE;
    }
    virtual BOOL OnDrawCalculatorButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState, int nCommand);
    virtual BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& strText, BOOL bMem);
    // The drop-down mark of a collapsed panel's button where it is listed
    // (a row of the quick access toolbar's command list).
    virtual void OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CDARARibbonButton* pButton, CRect rect,
                                                        BOOL bIsSelected, BOOL bHighlighted);
    // The interior of a ribbon edit box, and the colours its text and
    // selection are drawn in.
    virtual void OnFillRibbonEdit(CDC* pDC, CDARARibbonEditCtrl* pEdit, CRect rect, BOOL bIsHighlighted,
                                  BOOL bIsPaneHighlighted, BOOL bIsDisabled, COLORREF& clrText,
                                  COLORREF& clrSelBackground, COLORREF& clrSelText);
    // The background of the quick access toolbar's overflow popup (its bar).
    virtual void OnFillRibbonQATPopup(CDC* pDC, CObject* pMenuBar, CRect rect);
    // The border of a ribbon panel's popup; the base keeps the popup menu's.
    virtual int GetRibbonPopupBorderSize(const CDARAPopupMenu* pPopup) const;
    // Key tips of disabled elements shown half transparent.
    virtual BOOL IsLayeredRibbonKeyTip() const { return FALSE; }
    // Tabs light up under the pointer.
    virtual BOOL IsHotTrackTabs() { return FALSE; }
    virtual COLORREF OnDrawRibbonTabsFrame(CDC* pDC, CDARARibbonBar* pBar, CRect rectTabs);
    virtual void OnDrawRibbonQATSeparator(CDC* pDC, CObject* pSeparator, CRect rect);
    virtual void OnDrawRibbonLabel(CDC* pDC, CDARABaseRibbonElement* pLabel, CRect rect);
    virtual COLORREF GetRibbonQATTextColor(BOOL bDisabled = FALSE);
    virtual COLORREF OnDrawRibbonButtonsGroup(CDC* pDC, CDARARibbonButtonsGroup* pGroup, CRect rectGroup);
    // A pane of a ribbon status bar (pBar null when the pane is on no status
    // bar); the colour for its text, -1 to keep the element's own.
    virtual COLORREF OnDrawRibbonStatusBarPane(CDC* pDC, CObject* pBar, CDARABaseRibbonElement* pPane);
    // A check box's or radio button's marker as the sample of a commands
    // list row; the base draws the element's checked state, hot when the
    // row is.
    virtual void OnDrawRibbonCheckBoxOnList(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect, BOOL bIsSelected,
                                            BOOL bHighlighted);
    virtual void OnDrawRibbonRadioButtonOnList(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect,
                                               BOOL bIsSelected, BOOL bHighlighted);
    // The text colour of a status bar pane whose background left it open
    // (-1: the bar's own).
    virtual COLORREF GetRibbonStatusBarPaneTextColor(CDARABaseRibbonElement* /*pPane*/) { return (COLORREF)-1; }
    // The glyph variant of a toolbar menu button's arrow (the button forces
    // grey when disabled and white on a maximised frame's glass).
    virtual int GetMenuButtonArrowState(CDARAToolbarMenuButton* /*pButton*/, BOOL /*bHighlight*/, UINT /*nPressed*/,
                                        BOOL /*bDisabled*/)
    {
        return 0;
    }
    // Pixels between a sub-menu and the menu it opens from.
    virtual int GetPopupMenuGap() const { return 1; }
    // Width of a popup menu's border.
    virtual int GetPopupMenuBorderSize() const { return 2; }
    // Room round the glyphs of a toolbar's customize button.
    virtual int GetCustomizeButtonMargin() const { return 2; }
    // Whether the look draws the library's scroll bars itself (else they are
    // plain standard scroll bars).
    virtual BOOL DrawsScrollBars() const { return FALSE; }
    // The same question as the looks ask it of their style.
    virtual BOOL IsOwnerDrawScrollBar() const { return FALSE; }
    virtual void OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                                      BOOL bPressed, BOOL bDisabled);
    virtual void OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                                      BOOL bPressed, BOOL bFirst, BOOL bDisabled);
    virtual void OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                                      BOOL bPressed, BOOL bFirst, BOOL bDisabled);
    // The frame around a toolbar edit field: the look's edit border.
    virtual void OnDrawEditBoxFrame(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bHighlighted,
                                    CDARAToolbarButton* pButton);

    BOOL m_bPlainLook = FALSE;
    int m_nMenuShadowDepth = 6;
    BOOL m_bFlatFrames = FALSE;
    BOOL m_bShadowHotImages = FALSE;
    BOOL m_bEmbossDisabled = TRUE;
    BOOL m_bFadeInactiveImages = FALSE;
    BOOL m_bDitherAllChecked = TRUE;
    BOOL m_bMenuButtonMark = FALSE;
    BOOL m_bTemporary = FALSE;
    int m_nTasksPaneVertMargin = 12;
    int m_nTasksPaneHorzMargin = 12;
    int m_nGroupVertGap = 15;
    int m_nGroupCaptionHeight = 25;
    int m_nGroupCaptionHorzOffset = 13;
    int m_nGroupCaptionVertOffset = 7;
    int m_nTasksHorzOffset = 12;
    int m_nTaskIconGap = 5;
    int m_nTasksVertGap = 4;
    BOOL m_bTasksPaneSwitch = TRUE;
    COLORREF m_clrSelectionCopy = 0;
    BOOL m_bMenuAttach = FALSE;
    int m_nMenuImageMargin = 2;
    BOOL m_bFillPlainTabs = FALSE;
    BOOL m_b3DTabs = TRUE;
    COLORREF m_clrMenuShadow = (COLORREF)-1;
    COLORREF m_clrPlannerDefault = RGB(255, 255, 0);
    COLORREF m_clrPlannerGrey = RGB(128, 128, 128);
    CBrush m_brPlannerPattern;
    CSize m_sizePlanner = CSize(0, 0);
    int m_nPlannerMode = 0;
    CPoint m_ptRibbonMainImageOffset = CPoint(0, 0);
    BOOL m_bAutoDelete = FALSE;
    // The customization options page's menu-look box: the plain look.
    void SetMenuLook(BOOL bPlain) { SetPlainLook(bPlain); }
    // A month view's day captions stay unpainted.
    BOOL m_bPlannerMonthCaptionPlain = FALSE;
    BOOL m_bPlannerBackItemToday = FALSE;
    BOOL m_bPlannerBackItemSelected = FALSE;

protected:
    // An application bar caption: the strip filled with the brush, the text
    // in one line after a 4-pixel margin, cut with an ellipsis.
    static void DrawAppBarCaption(CDC* pDC, CRect rect, const CString& strText, CBrush& brFill, COLORREF clrText);

private:
    void RefreshBaseColors();

    static CDARAVisualManager* s_pCurrent;
    static CRuntimeClass* s_pManagerClass;
};

