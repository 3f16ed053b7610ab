// The Office 2007 look: colours, fonts and skin bitmaps read from a style
// description (a STYLE_XML tag text) in a style module. Until a description
// has been read, and on low-colour or high-contrast displays, it draws as
// the 2003 look.
#pragma once

#include "officeui/ribbon/DARATagParser.h"
#include "officeui/visualmanagers/DARABitmapCache.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

// One context category colour of the ribbon.
struct CDARARibbonContextStyle {
    CDARAControlRenderer m_ctrlCaption;
    CDARAControlRenderer m_ctrlBack;
    CDARAControlRenderer m_ctrlTab;
    CDARAControlRenderer m_ctrlBtnDefault;
    COLORREF m_clrCaptionText = (COLORREF)-1;
    COLORREF m_clrTabText = (COLORREF)-1;
    COLORREF m_clrTabTextHighlighted = (COLORREF)-1;
    CDARABitmapCache m_cacheBack;
    CDARABitmapCache m_cacheBtnDefault;
};

class CDARAVisualManager2007 : public CDARAVisualManager2003 {
    DECLARE_DYNCREATE(CDARAVisualManager2007)
public:
    enum Style { Blue = 0, Black = 1, Aqua = 2, Silver = 3 };
    // Context category colours are 1 to 7; anything else means none.
    enum { kContextColorNone = 0, kContextColorCount = 7 };

    explicit CDARAVisualManager2007(BOOL bTemporary = FALSE);
    ~CDARAVisualManager2007() override;

    // ---- style selection ----
    static BOOL SetStyle(int nStyle);
    static int GetStyle() { return s_nStyle; }
    static CString GetStyleResourceName(int nStyle);
    static void SetResourceModule(HINSTANCE hinstRes);
    static HINSTANCE GetResourceModule() { return s_hinstRes; }
    static void CleanUpResources();
    static CString MakeResourceName(LPCTSTR lpszName);
    // Frees a style library the look loaded itself and forgets the style.
    static void CleanStyle();

    // Reads the style description (after the 2003 colours).
    void RefreshColors() override;
    virtual void CleanUpStyle();
    // Two parallel one-pixel lines, the first with pen 1, the second with
    // pen 2, across the middle of the rectangle.
    virtual void DrawSeparator(CDC* pDC, const CRect& rect, CPen& pen1, CPen& pen2, BOOL bHorz);
    virtual void DrawMenuSeparator(CDC* pDC, const CRect& rect, BOOL bHorz);

    // Whether the style's drawing applies: a description was read and the
    // display is neither low-colour nor high-contrast.
    BOOL IsStyleUsable() const;

    // The record of a context colour, or null for "no context colour".
    CDARARibbonContextStyle* GetContextStyle(int nColor);
    static BOOL IsContextColor(int nColor) { return nColor >= 1 && nColor <= kContextColorCount; }

    // The document part of a caption "document - application": the first
    // len(window) - (len(title) + 3) characters, never a negative count.
    static CString GetCaptionDocumentName(const CString& strWindowText, const CString& strTitle);
    // Non-client active state of frames; an entry is forgotten with its window.
    void SetFrameActive(HWND hwnd, BOOL bActive);
    BOOL IsFrameActive(HWND hwnd) const;
    void OnFrameDestroyed(HWND hwnd);
    int GetFrameActiveCount() const { return static_cast<int>(m_mapFrameActive.GetCount()); }

    // ---- frames' non-client area and caption ----
    // The frame border: (SM_CYFRAME, SM_CXFRAME), one less each for the
    // small variant of a ribbon caption.
    static CSize GetNcFrameSize(BOOL bSmall);
    // The caption's height: small for a tool window.
    static int GetNcCaptionHeight(DWORD dwStyleEx);
    CSize GetNcBtnSize(BOOL bSmall) const override { return m_szNcBtnSize[bSmall ? 1 : 0]; }
    // A frame's caption text split into the application title and the
    // document name, and whether the document comes first.
    static void GetCaptionTitleParts(CWnd* pWnd, CString& strTitle, CString& strDocument, BOOL& bPrefix);
    // The look draws frames' captions while its style applies and the
    // desktop is not composed.
    BOOL IsOwnerDrawCaption() override;
    // The look draws the caption of frames and dialogs whenever it owns it.
    BOOL DrawsFrameCaption() const override;
    BOOL IsLayeredRibbonKeyTip() const override;
    BOOL IsHotTrackTabs() override;
    COLORREF GetRibbonStatusBarPaneTextColor(CDARABaseRibbonElement* pPane) override;
    BOOL OnNcActivate(CWnd* pWnd, BOOL bActive) override;
    BOOL OnSetWindowRegion(CWnd* pWnd, CSize sizeWindow) override;
    // One caption button: state 0 idle, 1 pressed, 2 highlighted.
    virtual void DrawNcBtn(CDC* pDC, const CRect& rect, UINT nButton, int nState, BOOL bSmall, BOOL bActive,
                           BOOL bRibbon = FALSE);
    // The two-part caption title: the application title in the title
    // colour, the document name in the text colour.
    virtual void DrawNcText(CDC* pDC, CRect rect, const CString& strTitle, const CString& strDocument,
                            BOOL bPrefix, BOOL bActive, BOOL bIsRTL, BOOL bTextCenter, BOOL bGlass = FALSE,
                            int nGlowSize = 0, COLORREF clrGlassText = (COLORREF)-1);
    // One whole caption: background, icon, the buttons of the list and the
    // title, drawn off screen and copied back.
    virtual void DrawNcCaption(CDC* pDC, CRect rectCaption, DWORD dwStyle, DWORD dwStyleEx, const CString& strTitle,
                               const CString& strDocument, HICON hIcon, BOOL bPrefix, BOOL bActive,
                               BOOL bTextCenter, const CObList& lstSysButtons);
    // The caption strip's background, active or not.
    void DrawNcCaptionBackground(CDC* pDC, const CRect& rect, BOOL bActive);
    // A caption glyph strip of a system command, or null for none.
    CDARAImageStrip* GetSysButtonStrip(UINT nButton, BOOL bSmall);
    void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle, BOOL bHighlight) override;
    BOOL OnNcPaint(CWnd* pWnd, const CObList& lstSysButtons, CRect rectRedraw) override;
    // The whole non-client area of a window, on a DC whose origin is the
    // window's top left corner; FALSE when the look leaves it alone.
    BOOL PaintNonClient(CDC* pDC, CWnd* pWnd, const CObList& lstSysButtons);
    // The ribbon bar that replaces a frame's caption, or null.
    static CDARARibbonBar* GetCaptionRibbonBar(CWnd* pWnd);
    // Dialogs take the style's background.
    CBrush* GetDlgBackBrush(CWnd* pDlg) override;
    CBrush& GetDialogBackgroundBrush(CWnd* pDlg) override;
    BOOL OnFillDialog(CDC* pDC, CWnd* pDlg, CRect rect) override;
    // The style's client area colour, when it gives one.
    BOOL OnEraseMDIClientArea(CDC* pDC, CRect rectClient) override;
    void OnDrawRibbonCaptionButton(CDC* pDC, CDARARibbonCaptionButton* pButton) override;
    void OnDrawRibbonCaption(CDC* pDC, CDARARibbonBar* pBar, CRect rectCaption, CRect rectText) override;

    // ---- drawing ----
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar) override;
    COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect) override;
    void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited, BOOL bIsPressed,
                                BOOL bIsDisabled) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive) override;
    void OnDrawMenuResizeBar(CDC* pDC, CRect rect, int nResizeFlags) override;
    // Tiles of a gripper: how many fit along it (one fewer than would) and
    // where the first starts; none for a tile of no length.
    static int GripperTiles(int nLength, int nTile, int& nOffset);
    void OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, COLORREF& clrText) override;
    COLORREF GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton) override;
    using CDARAVisualManager2003::GetToolbarDisabledTextColor;
    COLORREF GetToolbarDisabledTextColor() override;
    int GetRibbonQATRightMargin() const override;
    COLORREF GetRibbonQATTextColor(BOOL bDisabled = FALSE) override;
    void OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnDrawButtonSeparator(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state, BOOL bVert) override;
    COLORREF GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CDARAToolbarButton* pButton) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                           CObject* pButton) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                          CObject* pButton) override;
    // A one-pixel frame, pixel by pixel while drawing on glass.
    static void FramePixel(CDC* pDC, const CRect& rect, COLORREF clr);
    // The frame of the toolbar button skin for a button's style and state,
    // -1 for none: 0 checked and disabled, 1 highlighted, 2 pressed style,
    // 3 checked and pressed, 4 checked and highlighted.
    static int GetToolbarButtonFrame(UINT nStyle, int state);
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient, CRect rectClip,
                             BOOL bNCArea) override;
    void OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz) override;
    // A status bar's extended area at its right end (empty: none).
    static CRect GetStatusBarExtendedArea(CDARABaseControlBar* pBar, const CRect& rectClient);
    // A status bar's background on its skins, the second picture while its
    // frame is inactive.
    void FillStatusBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient);
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                               CObject* pButton) override;

    // ---- popup menus ----
    // The skin that frames a popup menu (null: none); bInherited when the
    // menu was dropped from a toolbar or menu bar and keeps the older border.
    CDARAControlRenderer* GetMenuBorderRenderer(CWnd* pMenu, BOOL& bInherited);
    void OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect) override;
    void OnDrawMenuCheck(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, BOOL bHighlight,
                         BOOL bIsRadio) override;
    COLORREF GetMenuItemTextColor(CDARAToolbarMenuButton* pButton, BOOL bHighlighted, BOOL bDisabled) override;
    void OnHighlightRareMenuItems(CDC* pDC, CRect rect) override;
    int GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault) override;
    void OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state) override;
    // bShort: the item is highlighted.
    void OnDrawMenuImageSeparator(CDC* pDC, CDARAToolbarMenuButton* pButton, int x, int yTop, int nUnused,
                                  int yBottom, BOOL bShort, int nExtra) override;

    // ---- docking captions, caption bar, mini frames, Outlook bar, tasks ----
    COLORREF OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar* pBar, BOOL bActive, CRect rectCaption,
                                     CRect rectButtons) override;
    COLORREF GetCaptionBarTextColor(CDARACaptionBar* pBar) override;
    // As the older looks; the idle system button of a message bar takes the
    // style's menu bar button text.
    COLORREF OnFillCaptionBarButton(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                    BOOL bIsHighlighted, BOOL bIsDisabled, BOOL bHasDropDownArrow,
                                    BOOL bIsSysButton) override;
    void OnDrawCaptionBarInfoArea(CDC* pDC, CDARACaptionBar* pBar, CRect rect) override;
    COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd, BOOL bActive) override;
    void OnDrawMiniFrameBorder(CDC* pDC, CDARAMiniFrameWnd* pFrameWnd, CRect rectBorder,
                               CRect rectBorderSize) override;
    void OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar* pToolBar, CRect rectBorder,
                                     CRect rectBorderSize) override;
    void OnDrawOutlookBarSplitter(CWnd* pBar, CDC* pDC, CRect* pRect, BOOL bFlag) override;
    COLORREF OnFillOutlookBarCaption(CDC* pDC, CRect rect, int nExtra) override;
    void OnFillOutlookPageButton(CWnd* pBar, CDC* pDC, CRect rect, BOOL bClassicColors,
                                 BOOL bIsHighlighted, BOOL bIsPushed,
                                 COLORREF* pClrText) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CWnd* pBar, CRect rectPane, UINT uiID, UINT nStyle) override;
    void OnDrawStatusBarSizeBox(CDC* pDC, CWnd* pStatBar, CRect rectSizeBox) override;
    COLORREF GetStatusBarPaneTextColor(CWnd* pStatusBar, CDARAStatusBarPaneInfo* pPane) override;
    void OnDrawOutlookPageButtonBorder(CWnd* pBar, CDC* pDC, CRect& rectBtn, BOOL bIsPushed,
                                       BOOL bClassicColors) override;
    void OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                 BOOL bIsSelected, BOOL bCanCollapse) override;
    // The caption's fill: a tool box group's in the toolbar's shades, other
    // groups' in the style's caption colours (split from style type 20).
    void FillTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted, BOOL bToolBox);
    void OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph, BOOL bHighlighted) override;
    void OnFillPopupWindowBackground(CDC* pDC, CRect rect) override;
    COLORREF OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption, const CDARAPopupWindowInfo* pPopupWnd) override;
    // Shaded markers on a full-colour display of a newer system, whether or
    // not a style was read.
    int GetSmartDockingTheme() override;
    BOOL GetToolTipParams(DWORD* pParams, UINT nType) override;
    void GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors) override;

    // ---- common controls ----
    // Check boxes and radio buttons take the style's pictures (mirrored in a
    // right-to-left layout); without them they draw as the older looks.
    BOOL DrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled, BOOL bPressed) override;
    BOOL DrawRadioButton(CDC* pDC, CRect rect, BOOL bHighlighted, BOOL bChecked, BOOL bEnabled,
                         BOOL bPressed) override;
    // The state part of a check or radio picture's frame: 3 disabled, 2 hot
    // and pressed, 1 hot, else 0.
    static int GetCheckStateOffset(BOOL bHighlighted, BOOL bEnabled, BOOL bPressed);
    // A hot or selected list item on the small ribbon button skin, inset
    // from the item's edges.
    COLORREF OnFillListBoxItem(CDC* pDC, int nItem, int nCount, CRect rect, BOOL bIsHighlighted,
                               BOOL bIsSelected) override;
    // A group box's frame from the style's group skin (frame part only);
    // its caption gap is half a line narrower than the base look's.
    void OnDrawGroupBox(CDC* pDC, CDARAGroup* pGroup, CRect rect, const CString& strName) override;
    // A slider's channel: the style's two separator lines along it.
    void OnDrawSliderChannel(CDC* pDC, CWnd* pSlider, BOOL bVert, CRect rect, BOOL bDrawOnGlass) override;

    // ---- tab controls and header controls ----
    // Plain 3D tabs: neither flat, notebook, style 5 nor rounded, and no
    // tab with a colour of its own.
    static BOOL IsPlain3DTabs(const CDARABaseTabWnd* pTabWnd);
    void GetTabFrameColors(const CDARABaseTabWnd* pTabWnd, COLORREF& clrDark, COLORREF& clrBlack,
                           COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow, COLORREF& clrLight,
                           CBrush*& pbrFace, CBrush*& pbrBlack) override;
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd) override;
    // Flat tabs' pages in the window colour under the style's tab line;
    // plain 3D tabs leave their pages to the tab window.
    BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd) override;
    void OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, const CDARABaseTabWnd* pTabWnd) override;
    void OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                   const CDARABaseTabWnd* pTabWnd) override;
    void OnEraseTabsButton(CDC* pDC, CRect rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd) override;
    void OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT uiState,
                                const CDARABaseTabWnd* pTabWnd) override;
    COLORREF GetTabTextColor(const CDARABaseTabWnd* pTabWnd, int iTab, BOOL bIsActive) override;
    // Half the right side of the tab skin, for flat and plain 3D tabs.
    int GetTabsMargin(const CDARABaseTabWnd* pTabWnd) override;
    // The skin frame of a 3D tab's fill, -1 for none: below style type 20
    // an idle inactive tab is not filled.
    int GetTab3DFillFrame(BOOL bIsActive, BOOL bIsHot) const;
    void OnDrawHeaderCtrlBorder(CWnd* pHeader, CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL bIsHighlighted) override;

    // ---- scroll bars, push buttons and slider thumbs ----
    BOOL IsOwnerDrawScrollBar() const override { return IsStyleUsable(); }
    BOOL DrawsScrollBars() const override { return IsOwnerDrawScrollBar(); }
    void OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                              BOOL bPressed, BOOL bFirst, BOOL bDisabled) override;
    void OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                              BOOL bPressed, BOOL bDisabled) override;
    void OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz, BOOL bHighlighted,
                              BOOL bPressed, BOOL bFirst, BOOL bDisabled) override;
    // The skin variant of a scroll bar: 0 for the alternate style, else 1.
    static int GetScrollBarVariant(const CDARAScrollBar* pBar);
    // An arrow button's frame: 3 pressed, 2 hot, 1 while the mouse is over
    // any part of the bar, else 0.
    static UINT GetScrollBarButtonFrame(BOOL bHighlighted, BOOL bPressed, BOOL bMouseOverBar);
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CDARAButton* pButton, COLORREF& clrText) override;
    // The push button skin's frame: 6 disabled; idle 3 checked, 5 default,
    // else 0; 2 pushed; otherwise 4 checked, else 1.
    static int GetPushButtonFrame(BOOL bEnabled, BOOL bIdle, BOOL bPushed, BOOL bChecked, BOOL bDefault);
    void OnDrawSliderThumb(CDC* pDC, CWnd* pSlider, CRect rect, BOOL bIsHighlighted, BOOL bIsPressed,
                           BOOL bIsDisabled, BOOL bVert, BOOL bLeftTop, BOOL bRightBottom,
                           BOOL bDrawOnGlass) override;

    // ---- planner, grid and Gantt chart ----
    // Planner colours derived from one base colour in HSV.
    static COLORREF MakePlannerLightColor(COLORREF clr, BOOL bLight, BOOL bLighter);
    static COLORREF MakePlannerWhiteColor(COLORREF clr);
    static COLORREF MakePlannerNonWorkColor(COLORREF clr, BOOL bDayView);
    static COLORREF MakePlannerSelectionColor(COLORREF clr);
    static COLORREF MakePlannerSelectionTextColor(COLORREF clr);
    COLORREF GetPlannerWorkingColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const override;
    COLORREF GetPlannerNonWorkingColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const override;
    COLORREF GetPlannerViewBackgroundColor(CDARAPlannerView* pView, BOOL bNonWorking, BOOL bDark) const override;
    // The look keeps the pair the planner hands it (the base look clears it).
    int RememberPlannerValues(int nFirst, int nSecond) override
    {
        m_sizePlanner = CSize(nFirst, nSecond);
        return 0;
    }
    // Selected rows and their text from the view's planner colour.
    COLORREF GetPlannerSelectionColor(CDARAPlannerView* pView) override;
    COLORREF GetPlannerSelectionTextColor(CDARAPlannerView* pView) override;
    COLORREF GetGridGroupByBoxTitleColor() const override;
    COLORREF GetGridLeftOffsetColor(CDARAGridCtrl* pCtrl) const override;
    COLORREF OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday, BOOL bIsSelected,
                                  BOOL bNoBorder, BOOL bVertical) override;
    void OnDrawPlannerCaptionText(CDC* pDC, CDARAPlannerView* pView, CRect rect, const CString& strText,
                                  COLORREF clrText, int nAlign, BOOL bHighlight) override;
    COLORREF OnFillPlannerHeader(CDC* pDC, CDARAPlannerView* pView, CRect rect, COLORREF* pClrLine) override;
    COLORREF OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView* pView, CRect rect,
                                  COLORREF* pClrLine) override;
    void OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;
    void OnFillPlannerWeekBar(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;
    DWORD GetPlannerDrawFlags() const override;
    using CDARAVisualManager2003::GetPlannerSeparatorColor;
    COLORREF GetPlannerSeparatorColor(int bHour, int nUnused, int nFlags) override;
    // Hour lines keep the older colour unless the flags ask for the
    // view's (0x10); other lines are the view's colour darkened.
    COLORREF GetPlannerSeparatorColor(CDARAPlannerView* pView, BOOL bHour, DWORD dwFlags) override;
    void OnFillPlannerBackItem(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime) override;
    void OnDrawPlannerDayCell(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday, BOOL bFill) override;
    void OnDrawPlannerTimeLine(CDC* pDC, CDARAPlannerView* pView, CRect rect) override;
    COLORREF OnFillGridGroupByArea(CDC* pDC, CRect rect) override;
    void OnDrawGridGroupItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect) override;
    void OnFillGridHeaderBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect) override;
    BOOL OnDrawGridHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed) override;
    void OnFillGridRowHeaderBackground(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect) override;
    BOOL OnDrawGridRowHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed) override;
    void OnFillGridSelectAllArea(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed) override;
    BOOL OnDrawGridSelectAllAreaBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed) override;
    BOOL GetGridColors(CWnd* pGrid, CDARAGridColors& colors, COLORREF clrLeftOffset) override;
    COLORREF OnFillGridGroupRow(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bSelected) override;
    void GetGanttColors(CObject* pChart, CDARAGanttColors* pColors, COLORREF clrBase) override;
    // The grid header's start, finish and border colours, normal or pressed.
    void GetGridHeaderColors(BOOL bPressed, COLORREF& clrStart, COLORREF& clrFinish, COLORREF& clrBorder) const;
    // The separator at a header cell's right edge, a fifth in from each end.
    void DrawHeaderSeparator(CDC* pDC, const CRect& rect);
    void OnDrawGanttHeaderCell(int nArg, CDC* pDC, CRect* pRect, int nHot,
                               const CDARAGanttHeaderCellInfo* pCell) override;
    // Header labels in the button text colour, hot ones in the hot-track colour.
    COLORREF GetGanttHeaderTextColor(BOOL bHot) const override;

    // ---- ribbon bar, categories and panels ----
    int GetRibbonQATChevronOffset() const override;
    COLORREF OnDrawRibbonButtonsGroup(CDC* pDC, CDARARibbonButtonsGroup* pGroup, CRect rectGroup) override;
    void OnDrawRibbonApplicationButton(CDC* pDC, CDARARibbonButton* pButton) override;
    COLORREF OnDrawRibbonTabsFrame(CDC* pDC, CDARARibbonBar* pBar, CRect rectTabs) override;
    void OnDrawRibbonCategory(CDC* pDC, CDARARibbonCategory* pCategory, CRect rectCategory) override;
    void OnDrawRibbonCategoryScroll(CDC* pDC, CDARARibbonButton* pScroll, BOOL bIsLeft) override;
    COLORREF OnDrawRibbonCategoryTab(CDC* pDC, CDARARibbonTab* pTab, BOOL bIsActive) override;
    COLORREF OnDrawRibbonPanel(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectPanel,
                               CRect rectCaption) override;
    void OnDrawRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption) override;
    void OnDrawRibbonLaunchButton(CDC* pDC, CDARARibbonButton* pButton, CDARARibbonPanel* pPanel) override;
    void OnDrawRibbonMainPanelFrame(CDC* pDC, CObject* pPanel, CRect rect) override;
    void OnFillRibbonRecentFilesList(CDC* pDC, CObject* pPanel, CRect rect) override;
    void OnFillRibbonQATPopup(CDC* pDC, CObject* pMenuBar, CRect rect) override;
    int GetRibbonPopupBorderSize(const CDARAPopupMenu* pPopup) const override;
    COLORREF OnDrawRibbonCategoryCaption(CDC* pDC, CDARARibbonContextCaption* pCaption) override;
    // The frame of a category tab (0 plain, 1 hot, 2 pressed, 3 active,
    // 4 active and hot) and whether it shows as the active one.
    static int GetRibbonTabFrame(CDARARibbonTab* pTab, BOOL bIsActive, BOOL& bShownActive);

    // ---- ribbon buttons and controls ----
    COLORREF OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton) override;
    void OnDrawRibbonButtonBorder(CDC* pDC, CDARABaseRibbonElement* pButton) override;
    void OnDrawRibbonMenuCheckFrame(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect) override;
    void OnDrawRibbonDefaultPanelButton(CDC* pDC, CDARARibbonButton* pButton) override;
    void OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CDARARibbonButton* pButton, CRect rect, BOOL bIsSelected,
                                                BOOL bHighlighted) override;
    COLORREF GetRibbonEditBackgroundColor(CDARARibbonEditCtrl* pEdit, BOOL bHighlighted, BOOL bPaneHighlighted,
                                          BOOL bDisabled) override;
    void OnFillRibbonEdit(CDC* pDC, CDARARibbonEditCtrl* pEdit, CRect rect, BOOL bIsHighlighted,
                          BOOL bIsPaneHighlighted, BOOL bIsDisabled, COLORREF& clrText, COLORREF& clrSelBackground,
                          COLORREF& clrSelText) override;
    COLORREF OnFillRibbonMainPanelButton(CDC* pDC, CDARARibbonButton* pButton) override;
    void OnDrawRibbonMainPanelButtonBorder(CDC* pDC, CDARARibbonButton* pButton) override;
    void OnDrawRibbonPaletteBorder(CDC* pDC, CObject* pPalette, CRect rect) override;
    using CDARAVisualManager2003::OnDrawRibbonGalleryButton;
    void OnDrawRibbonGalleryButton(CDC* pDC, CDARARibbonPaletteIcon* pButton) override;
    COLORREF OnDrawRibbonStatusBarPane(CDC* pDC, CObject* pBar, CDARABaseRibbonElement* pPane) override;
    void OnDrawRibbonSliderZoomButton(CDC* pDC, CObject* pSlider, CRect rect, BOOL bIsZoomOut, BOOL bIsHighlighted,
                                      BOOL bIsPressed, BOOL bIsDisabled) override;
    void OnDrawRibbonSliderChannel(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect) override;
    void OnDrawRibbonSliderThumb(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect, BOOL bIsHighlighted,
                                 BOOL bIsPressed, BOOL bIsDisabled) override;
    void OnDrawRibbonKeyTip(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect, CString str) override;
    // A progress bar: the back skin, then the chunk's skin with its right
    // end at the chunk's edge (infinite mode: a frame of its own skin).
    void OnDrawProgressBar(CDC* pDC, CObject* pProgress, CRect rectProgress, CRect rectChunk,
                           BOOL bInfiniteMode) override;
    void OnDrawRibbonCheckMark(CDC* pDC, int nArg, CRect rect, BOOL bHighlighted,
                               BOOL bDisabled) override;
    void OnDrawRibbonRadioMark(CDC* pDC, int nArg, CRect rect, BOOL bHighlighted,
                               BOOL bDisabled) override;
    COLORREF GetRibbonHyperlinkTextColor(CDARABaseRibbonElement* pHyperLink) override;
    void OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL bIsDisabled, BOOL bIsPressed,
                                  BOOL bIsHighlighted) override;
    // The command-part (S) and menu-part (R) frames of a split button in a
    // buttons group, and those (N, M) of a split button standing alone
    // (-1: that part is not drawn).
    void GetRibbonGroupSplitFrames(CDARARibbonButton* pButton, int& nCommand, int& nMenu) const;
    void GetRibbonSplitFrames(CDARARibbonButton* pButton, int& nCommand, int& nMenu) const;
    // A skin frame drawn only when the renderer has it.
    static BOOL DrawSkin(CDARAControlRenderer& renderer, CDC* pDC, const CRect& rect, int nFrame, BYTE alpha = 255);
    // A skin drawn through its cache at the rectangle's exact size.
    static void DrawCachedExact(CDARAControlRenderer& renderer, CDARABitmapCache& cache, CDC* pDC,
                                const CRect& rect, int nFrame);
    // A skin drawn through its cache at its picture width, stretched
    // between its interior's edges.
    static void DrawCachedStretched(CDARAControlRenderer& renderer, CDARABitmapCache& cache, CDC* pDC,
                                    const CRect& rect, int nFrame, BYTE alpha = 255);

    BOOL m_bStyleLoaded = FALSE;
    int m_nStyleType = 20;
    COLORREF m_clrMenuText = (COLORREF)-1;
    COLORREF m_clrMenuTextHighlighted = (COLORREF)-1;
    COLORREF m_clrMenuTextDisabled = (COLORREF)-1;
    COLORREF m_clrToolBarBtnText = (COLORREF)-1;
    COLORREF m_clrToolBarBtnTextHighlighted = (COLORREF)-1;
    COLORREF m_clrToolBarBtnTextDisabled = (COLORREF)-1;
    COLORREF m_clrSeparator1 = (COLORREF)-1;
    COLORREF m_clrSeparator2 = (COLORREF)-1;
    CPen m_penSeparator2;
    COLORREF m_clrMenuGroupText = (COLORREF)-1;
    CBrush m_brMenuGroupBack;
    COLORREF m_clrEditBorder = (COLORREF)-1;
    COLORREF m_clrEditBorderDisabled = (COLORREF)-1;
    COLORREF m_clrEditBorderHighlighted = (COLORREF)-1;
    COLORREF m_clrEditSelection = (COLORREF)-1;
    COLORREF m_clrComboBorder = (COLORREF)-1;
    COLORREF m_clrComboBorderDisabled = (COLORREF)-1;
    COLORREF m_clrComboBorderPressed = (COLORREF)-1;
    COLORREF m_clrComboBorderHighlighted = (COLORREF)-1;
    COLORREF m_clrComboBtnStart = (COLORREF)-1;
    COLORREF m_clrComboBtnFinish = (COLORREF)-1;
    COLORREF m_clrComboBtnBorder = (COLORREF)-1;
    COLORREF m_clrComboBtnStartDisabled = (COLORREF)-1;
    COLORREF m_clrComboBtnFinishDisabled = (COLORREF)-1;
    COLORREF m_clrComboBtnBorderDisabled = (COLORREF)-1;
    COLORREF m_clrComboBtnStartPressed = (COLORREF)-1;
    COLORREF m_clrComboBtnFinishPressed = (COLORREF)-1;
    COLORREF m_clrComboBtnBorderPressed = (COLORREF)-1;
    COLORREF m_clrComboBtnStartHighlighted = (COLORREF)-1;
    COLORREF m_clrComboBtnFinishHighlighted = (COLORREF)-1;
    COLORREF m_clrComboBtnBorderHighlighted = (COLORREF)-1;
    COLORREF m_clrComboSelection = (COLORREF)-1;
    CDARAControlRenderer m_ctrlComboBoxBtn;
    COLORREF m_clrRibbonComboBtnStart = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnFinish = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnBorder = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnStartDisabled = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnFinishDisabled = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnBorderDisabled = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnStartPressed = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnFinishPressed = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnBorderPressed = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnStartHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnFinishHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonComboBtnBorderHighlighted = (COLORREF)-1;
    CDARAControlRenderer m_ctrlRibbonComboBoxBtn;
    // The colours of a combo button's states, classic or on the ribbon, in
    // the order normal, disabled, pressed, highlighted, each as start,
    // finish and border; and its skin.
    struct ComboButtonColors {
        enum { kStart = 0, kFinish = 1, kBorder = 2, kDisabled = 3, kPressed = 6, kHighlighted = 9, kCount = 12 };
        COLORREF* colors[kCount];
        CDARAControlRenderer* image;
    };
    ComboButtonColors GetComboButtonColors(BOOL bRibbon);
    CDARAControlRenderer m_ctrlOutlookWndPageBtn;
    CDARAControlRenderer m_ctrlOutlookWndBar;
    COLORREF m_clrDlgBackground = (COLORREF)-1;
    CBrush m_brDlgBackground;
    COLORREF m_clrPlannerTodayCaption1Start = 0;
    COLORREF m_clrPlannerTodayCaption1Finish = 0;
    COLORREF m_clrPlannerTodayCaption2Start = 0;
    COLORREF m_clrPlannerTodayCaption2Finish = 0;
    COLORREF m_clrPlannerTodayBorder = 0;
    COLORREF m_clrPlannerNcArea = 0;
    COLORREF m_clrPlannerNcLine = 0;
    COLORREF m_clrPlannerNcText = 0;
    COLORREF m_clrCaptionBarText = 0;
    COLORREF m_clrOutlookCaptionTextNormal = 0;
    COLORREF m_clrOutlookPageTextNormal = 0;
    COLORREF m_clrOutlookPageTextHighlighted = 0;
    COLORREF m_clrOutlookPageTextPressed = 0;
    COLORREF m_clrGridLeftOffset = 0;
    // Group lines of grids (the style gives them; no drawing reads them).
    COLORREF m_clrGridGroupLine = (COLORREF)-1;
    COLORREF m_clrGridGroupSubLine = (COLORREF)-1;
    CDARAControlRenderer m_ctrlMenuHighlighted[2];
    CDARAControlRenderer m_ctrlMenuItemBack;
    CDARAControlRenderer m_ctrlToolBarBtn;
    CDARAImageStrip m_imgMenuItemMarkerC;
    CDARAImageStrip m_imgToolBarGripper;
    CDARAImageStrip m_imgToolBarTear;
    CDARAImageStrip m_imgStatusBarPaneBorder;
    CDARAImageStrip m_imgStatusBarSizeBox;
    CDARAControlRenderer m_ctrlMenuScrollBtn[2];
    CDARAControlRenderer m_ctrlMenuItemShowAll;
    CDARAControlRenderer m_ctrlMenuButtonBorder;
    CDARAControlRenderer m_ctrlMenuBarBtn;
    CDARAControlRenderer m_ctrlPopupBorder;
    CDARAControlRenderer m_ctrlPopupResizeBar;
    CDARAImageStrip m_imgPopupResizeBar_HV;
    CDARAImageStrip m_imgPopupResizeBar_HVT;
    CDARAImageStrip m_imgPopupResizeBar_V;
    CDARAControlRenderer m_ctrlToolBarBorder;
    COLORREF m_clrMenuBarGradientLight = (COLORREF)-1;
    COLORREF m_clrMenuBarGradientDark = (COLORREF)-1;
    COLORREF m_clrMenuBarGradientVertLight = (COLORREF)-1;
    COLORREF m_clrMenuBarGradientVertDark = (COLORREF)-1;
    CDARABitmapCache m_cacheToolBarBtn;
    CDARARibbonContextStyle m_ContextStyles[kContextColorCount];
    CDARAToolTipParams m_ToolTipParams;
    BOOL m_bToolTipParams = FALSE;
    CDARAGridColors m_GridColors;

    // Header controls and the grid's headers.
    COLORREF m_clrHeaderNormalStart = (COLORREF)-1;
    COLORREF m_clrHeaderNormalFinish = (COLORREF)-1;
    COLORREF m_clrHeaderNormalBorder = (COLORREF)-1;
    COLORREF m_clrHeaderPressedStart = (COLORREF)-1;
    COLORREF m_clrHeaderPressedFinish = (COLORREF)-1;
    COLORREF m_clrHeaderPressedBorder = (COLORREF)-1;
    COLORREF m_clrGridHeaderNormalStart = (COLORREF)-1;
    COLORREF m_clrGridHeaderNormalFinish = (COLORREF)-1;
    COLORREF m_clrGridHeaderNormalBorder = (COLORREF)-1;
    COLORREF m_clrGridHeaderPressedStart = (COLORREF)-1;
    COLORREF m_clrGridHeaderPressedFinish = (COLORREF)-1;
    COLORREF m_clrGridHeaderPressedBorder = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllNormalBackStart = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllNormalBackFinish = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllPressedBackStart = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllPressedBackFinish = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllNormalBorderHighlighted = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllNormalBorderShadow = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllPressedBorderHighlighted = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllPressedBorderShadow = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllNormalSignStart = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllNormalSignFinish = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllPressedSignStart = (COLORREF)-1;
    COLORREF m_clrGridHeaderAllPressedSignFinish = (COLORREF)-1;
    CPen m_penGridSeparator;

    // Ribbon skins and colours.
    CDARAControlRenderer m_ctrlRibbonCaptionQA;
    CDARAControlRenderer m_ctrlRibbonCaptionQAGlass;
    CDARAControlRenderer m_ctrlRibbonPanelQAT;
    CDARAControlRenderer m_ctrlRibbonMainBtn;
    CDARAControlRenderer m_ctrlRibbonCategoryBack;
    CDARABitmapCache m_cacheRibbonCategoryBack;
    CDARAControlRenderer m_ctrlRibbonCategoryTab;
    CDARAControlRenderer m_ctrlRibbonCategoryTabSep;
    COLORREF m_clrRibbonCategoryText = (COLORREF)-1;
    COLORREF m_clrRibbonCategoryTextHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonCategoryTextDisabled = (COLORREF)-1;
    CDARAControlRenderer m_ctrlRibbonBtnPage[2];
    CDARAControlRenderer m_ctrlRibbonPanelBack_T;
    CDARAControlRenderer m_ctrlRibbonPanelBack_B;
    CDARABitmapCache m_cacheRibbonPanelBack_T;
    CDARABitmapCache m_cacheRibbonPanelBack_B;
    CDARAControlRenderer m_ctrlRibbonContextPanelBack_T;
    CDARAControlRenderer m_ctrlRibbonContextPanelBack_B;
    CDARABitmapCache m_cacheRibbonContextPanelBack_T;
    CDARABitmapCache m_cacheRibbonContextPanelBack_B;
    COLORREF m_clrRibbonContextPanelText = (COLORREF)-1;
    COLORREF m_clrRibbonContextPanelTextHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonContextPanelCaptionText = (COLORREF)-1;
    COLORREF m_clrRibbonContextPanelCaptionTextHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonPanelText = (COLORREF)-1;
    COLORREF m_clrRibbonPanelTextHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonPanelCaptionText = (COLORREF)-1;
    COLORREF m_clrRibbonPanelCaptionTextHighlighted = (COLORREF)-1;
    CDARAControlRenderer m_ctrlRibbonBtnLaunch;
    CDARAImageStrip m_imgRibbonBtnLaunchIcon;
    CDARAImageStrip m_imgRibbonPanelSeparator;
    CDARAControlRenderer m_ctrlRibbonMainPanel;
    CDARAControlRenderer m_ctrlRibbonMainPanelBorder;
    CDARAControlRenderer m_ctrlRibbonBtnMainPanel;
    CDARAControlRenderer m_ctrlRibbonContextSeparator;
    CDARAControlRenderer m_ctrlRibbonBorder_QAT;
    CDARAControlRenderer m_ctrlRibbonBorder_Floaty;
    CDARAControlRenderer m_ctrlRibbonBtn[2];
    CDARAControlRenderer m_ctrlRibbonBtnGroup_S;
    CDARAControlRenderer m_ctrlRibbonBtnGroup_F;
    CDARAControlRenderer m_ctrlRibbonBtnGroup_M;
    CDARAControlRenderer m_ctrlRibbonBtnGroup_L;
    CDARABitmapCache m_cacheRibbonBtnGroup_S;
    CDARABitmapCache m_cacheRibbonBtnGroup_F;
    CDARABitmapCache m_cacheRibbonBtnGroup_M;
    CDARABitmapCache m_cacheRibbonBtnGroup_L;
    CDARAControlRenderer m_ctrlRibbonBtnGroupMenu_F[2];
    CDARAControlRenderer m_ctrlRibbonBtnGroupMenu_M[2];
    CDARAControlRenderer m_ctrlRibbonBtnGroupMenu_L[2];
    CDARABitmapCache m_cacheRibbonBtnGroupMenu_F[2];
    CDARABitmapCache m_cacheRibbonBtnGroupMenu_M[2];
    CDARABitmapCache m_cacheRibbonBtnGroupMenu_L[2];
    CDARAControlRenderer m_ctrlRibbonBtnMenuH[2];
    CDARAControlRenderer m_ctrlRibbonBtnMenuV[2];
    CDARAControlRenderer m_ctrlRibbonBtnDefault;
    CDARABitmapCache m_cacheRibbonBtnDefault;
    CDARAControlRenderer m_ctrlRibbonBtnDefaultIcon;
    CDARAImageStrip m_imgRibbonBtnDefaultImage;
    CDARAControlRenderer m_ctrlRibbonBtnDefaultQAT;
    CDARAControlRenderer m_ctrlRibbonBtnDefaultQATIcon;
    CDARAControlRenderer m_ctrlRibbonBtnCheck;
    CDARAControlRenderer m_ctrlRibbonBtnRadio;
    CDARAControlRenderer m_ctrlRibbonBtnPush;
    CDARAControlRenderer m_ctrlRibbonBtnGroup;
    CDARAControlRenderer m_ctrlRibbonBtnPalette[3];
    CDARAControlRenderer m_ctrlRibbonBtnStatusPane;
    CDARAControlRenderer m_ctrlRibbonSliderThumb;
    CDARAControlRenderer m_ctrlRibbonSliderThumbA[5];
    CDARAControlRenderer m_ctrlRibbonSliderBtnPlus;
    CDARAControlRenderer m_ctrlRibbonSliderBtnMinus;
    CDARAControlRenderer m_ctrlRibbonProgressBack;
    CDARAControlRenderer m_ctrlRibbonProgressNormal;
    CDARAControlRenderer m_ctrlRibbonProgressNormalExt;
    CDARAControlRenderer m_ctrlRibbonProgressInfinity;
    CDARAControlRenderer m_ctrlRibbonKeyTip;
    COLORREF m_clrRibbonKeyTipTextNormal = (COLORREF)-1;
    COLORREF m_clrRibbonKeyTipTextDisabled = (COLORREF)-1;
    CDARAImageStrip m_imgMenuItemMarkerR;
    COLORREF m_clrRibbonEdit = (COLORREF)-1;
    COLORREF m_clrRibbonEditHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonEditDisabled = (COLORREF)-1;
    COLORREF m_clrRibbonEditPressed = (COLORREF)-1;
    COLORREF m_clrRibbonEditBorder = (COLORREF)-1;
    COLORREF m_clrRibbonEditBorderHighlighted = (COLORREF)-1;
    COLORREF m_clrRibbonEditBorderDisabled = (COLORREF)-1;
    COLORREF m_clrRibbonEditBorderPressed = (COLORREF)-1;
    COLORREF m_clrRibbonEditSelection = (COLORREF)-1;
    COLORREF m_clrRibbonHyperlinkInactive = (COLORREF)-1;
    COLORREF m_clrRibbonHyperlinkActive = (COLORREF)-1;
    COLORREF m_clrRibbonHyperlinkStatusbarInactive = (COLORREF)-1;
    COLORREF m_clrRibbonHyperlinkStatusbarActive = (COLORREF)-1;
    COLORREF m_clrStatusBarText = (COLORREF)-1;
    COLORREF m_clrStatusBarTextDisabled = (COLORREF)-1;
    COLORREF m_clrExtStatusBarTextDisabled = (COLORREF)-1;
    CPen m_penBottomLineLight;

    // Frames' captions and borders.
    CSize m_szNcBtnSize[2];
    BOOL m_bNcTextCenter = FALSE;
    CFont m_fntNcCaption;
    CDARAControlRenderer m_ctrlMainBorderCaption;
    CDARAControlRenderer m_ctrlMainBorder;
    CDARAControlRenderer m_ctrlMDIChildBorder;
    CDARAControlRenderer m_ctrlDialogBorder;
    CDARAControlRenderer m_ctrlSysBtnBack[2];
    CDARAImageStrip m_imgSysBtnClose[2];
    CDARAImageStrip m_imgSysBtnRestore[2];
    CDARAImageStrip m_imgSysBtnMaximize[2];
    CDARAImageStrip m_imgSysBtnMinimize[2];
    CDARAImageStrip m_imgSysBtnHelp[2];
    COLORREF m_clrAppCaptionActiveStart = (COLORREF)-1;
    COLORREF m_clrAppCaptionActiveFinish = (COLORREF)-1;
    COLORREF m_clrAppCaptionInactiveStart = (COLORREF)-1;
    COLORREF m_clrAppCaptionInactiveFinish = (COLORREF)-1;
    COLORREF m_clrAppCaptionActiveText = (COLORREF)-1;
    COLORREF m_clrAppCaptionInactiveText = (COLORREF)-1;
    COLORREF m_clrAppCaptionActiveTitleText = (COLORREF)-1;
    COLORREF m_clrAppCaptionInactiveTitleText = (COLORREF)-1;
    COLORREF m_clrMainClientArea = (COLORREF)-1;
    CDARAControlRenderer m_ctrlStatusBarBack;
    CDARAControlRenderer m_ctrlStatusBarBackExt;
    CBrush m_brMainClientArea;

    // Tab controls: skins [0] for tabs at the top, [1] flipped for the
    // bottom; colours CLR_DEFAULT where the style gives none.
    CDARAControlRenderer m_ctrlTab3D[2];
    CDARAControlRenderer m_ctrlTabFlat[2];
    COLORREF m_clrTab3DFace = CLR_DEFAULT;
    COLORREF m_clrTab3DBlack = CLR_DEFAULT;
    COLORREF m_clrTab3DDark = CLR_DEFAULT;
    COLORREF m_clrTab3DDarkShadow = CLR_DEFAULT;
    COLORREF m_clrTab3DLight = CLR_DEFAULT;
    COLORREF m_clrTab3DHighlight = CLR_DEFAULT;
    COLORREF m_clrTabFlatFace = CLR_DEFAULT;
    COLORREF m_clrTabFlatBlack = CLR_DEFAULT;
    COLORREF m_clrTabFlatDark = CLR_DEFAULT;
    COLORREF m_clrTabFlatDarkShadow = CLR_DEFAULT;
    COLORREF m_clrTabFlatLight = CLR_DEFAULT;
    COLORREF m_clrTabFlatHighlight = CLR_DEFAULT;
    CPen m_penTabFlatInner[2];
    CPen m_penTabFlatOuter[2];
    COLORREF m_clrTabTextActive = CLR_DEFAULT;
    COLORREF m_clrTabTextInactive = CLR_DEFAULT;
    COLORREF m_clrMenuBarBtnText = (COLORREF)-1;
    COLORREF m_clrMenuBarBtnTextHighlighted = (COLORREF)-1;
    COLORREF m_clrMenuBarBtnTextDisabled = (COLORREF)-1;
    COLORREF m_clrHeaderHighlightedStart = (COLORREF)-1;
    COLORREF m_clrHeaderHighlightedFinish = (COLORREF)-1;
    COLORREF m_clrHeaderHighlightedBorder = (COLORREF)-1;
    // Scroll bars, [direction: 0 horizontal, 1 vertical][variant].
    CDARAControlRenderer m_ctrlScrollBarBack[2][2];
    CDARAControlRenderer m_ctrlScrollBarItem[2][2];
    CDARAControlRenderer m_ctrlScrollBarThumbBack[2][2];
    CDARAControlRenderer m_ctrlScrollBarThumbIcon[2][2];
    // Slider thumbs: both sides, top (left), bottom (right); then the same
    // three of a vertical slider.
    CDARAControlRenderer m_ctrlSliderThumb[6];
    // Task panes: the highlighted caption gradients and the caption texts of
    // normal and special groups, and the scroll button.
    COLORREF m_clrTaskPaneGroupCaptionHighDark = (COLORREF)-1;
    COLORREF m_clrTaskPaneGroupCaptionHighLight = (COLORREF)-1;
    COLORREF m_clrTaskPaneGroupCaptionHighSpecDark = (COLORREF)-1;
    COLORREF m_clrTaskPaneGroupCaptionHighSpecLight = (COLORREF)-1;
    COLORREF m_clrTaskPaneGroupCaptionText = (COLORREF)-1;
    COLORREF m_clrTaskPaneGroupCaptionTextHigh = (COLORREF)-1;
    COLORREF m_clrTaskPaneGroupCaptionTextSpec = (COLORREF)-1;
    COLORREF m_clrTaskPaneGroupCaptionTextHighSpec = (COLORREF)-1;
    CDARAControlRenderer m_ctrlTaskScrollBtn;
    // Popup windows' background.
    COLORREF m_clrPopupGradientLight = (COLORREF)-1;
    COLORREF m_clrPopupGradientDark = (COLORREF)-1;

protected:
    static int s_nStyle;
    static HINSTANCE s_hinstRes;
    static BOOL s_bAutoFreeRes;
    // Put in front of every image resource name of the style.
    static CString s_strStylePrefix;
    // The element of a section as a parser of its own (empty when absent).
    static CDARATagParser Element(CDARATagParser& parent, LPCTSTR lpszName, BOOL* pFound = nullptr);

    // Sections of the style description, each read from the style's text.
    // A whole description (its STYLE element), section after section, when
    // its version is 2007; after the clean-up and the older look's colours.
    void ReadStyle(CDARATagParser& description);
    // The description's version: marks the style loaded for number 2007 and
    // takes its generation (20 unless given; 1 and 2 mean 10 and 20) and
    // resource prefix.
    void ReadVersion(CDARATagParser& style);
    void ReadGlobals(CDARATagParser& style);
    void ReadMenu(CDARATagParser& style);
    // The tints of the standard menu glyphs, from "COLORS" or "ImagesColor".
    void ReadMenuGlyphColors(CDARATagParser& menu);
    void ReadBars(CDARATagParser& style);
    void ReadEdit(CDARATagParser& style);
    void ReadCombo(CDARATagParser& style);
    // A combo "BUTTON" element: the normal colours, the skin, and only
    // without a usable skin the state colours.
    void ReadComboButton(CDARATagParser& button, const ComboButtonColors& target);
    void ReadOutlook(CDARATagParser& style);
    void ReadTabs(CDARATagParser& style);
    void ReadSlider(CDARATagParser& style);
    void ReadTask(CDARATagParser& style);
    void ReadMainWnd(CDARATagParser& style);
    void ReadPopup(CDARATagParser& style);
    // The menu bar's text colours and the scroll bar skins, in "BARS".
    void ReadMenuBar(CDARATagParser& bars);
    void ReadScrollBars(CDARATagParser& bars);

private:
    // The context colours, from the ribbon's "CONTEXT" element.
    void ReadRibbonContexts(CDARATagParser& contexts);
    void ReadGrid(CDARATagParser& style);
    // The grid's colours when a GRID section gives no COLORS.
    void DeriveGridColors();
    // The header controls' colours and the grid header's, with the corner's.
    void ReadHeader(CDARATagParser& style);
    void ReadGridHeader(CDARATagParser& grid);
    void ApplySelectAllRule();
    void ReadPlanner(CDARATagParser& style);
    // The ribbon's skins and colours (all but the context colours).
    void ReadRibbon(CDARATagParser& style);
    void ReadRibbonPanel(CDARATagParser& ribbon);
    void ReadRibbonStatus(CDARATagParser& ribbon);
    void CleanUpRibbonStyle();
    void CleanUpControlStyle();
    void CleanUpTaskPaneStyle();
    void CleanUpCaptionStyle();
    // Two colours of a section, each taking its default first.
    static void ReadColorPair(CDARATagParser& section, LPCTSTR lpszFirst, LPCTSTR lpszSecond, COLORREF& clrFirst,
                              COLORREF& clrSecond, COLORREF clrFirstDefault, COLORREF clrSecondDefault);
    // A renderer element of a section, loaded from its fixed resource name.
    static void ReadRenderer(CDARATagParser& section, LPCTSTR lpszKey, LPCTSTR lpszResource,
                             CDARAControlRenderer& renderer);

    CMap<HWND, HWND, BOOL, BOOL> m_mapFrameActive;
};
