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

    // ---- drawing ----
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar) override;
    COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect) override;
    void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited, BOOL bIsPressed,
                                BOOL bIsDisabled) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive) override;
    // Two parallel one-pixel lines, the first with pen 1, the second with
    // pen 2, across the middle of the rectangle.
    virtual void DrawSeparator(CDC* pDC, const CRect& rect, CPen& pen1, CPen& pen2, BOOL bHorz);
    virtual void DrawMenuSeparator(CDC* pDC, const CRect& rect, BOOL bHorz);
    // Tiles of a gripper: how many fit along it (one fewer than would) and
    // where the first starts; none for a tile of no length.
    static int GripperTiles(int nLength, int nTile, int& nOffset);
    void OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect, int state) override;
    COLORREF GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton) override;
    COLORREF GetToolbarDisabledTextColor() override;
    void OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override;
    COLORREF GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CDARAToolbarButton* pButton) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                           CObject* pButton = nullptr) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                          CObject* pButton = nullptr) override;
    // A one-pixel frame, pixel by pixel while drawing on glass.
    static void FramePixel(CDC* pDC, const CRect& rect, COLORREF clr);
    // The frame of the toolbar button skin for a button's style and state,
    // -1 for none: 0 checked and disabled, 1 highlighted, 2 pressed style,
    // 3 checked and pressed, 4 checked and highlighted.
    static int GetToolbarButtonFrame(UINT nStyle, int state);

    // ---- docking captions, caption bar, mini frames, Outlook bar, tasks ----
    COLORREF OnFillDockingBarCaption(CDC* pDC, CDARABaseControlBar* pBar, BOOL bActive, CRect rectCaption,
                                     CRect rectButtons = CRect()) override;
    COLORREF GetCaptionBarTextColor(CDARACaptionBar* pBar) override;
    void OnDrawCaptionBarInfoArea(CDC* pDC, CDARACaptionBar* pBar, CRect rect) override;
    COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd, BOOL bActive) override;
    void OnDrawMiniFrameBorder(CDC* pDC, CDARAMiniFrameWnd* pFrameWnd, CRect rectBorder,
                               CRect rectBorderSize) override;
    void OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar* pToolBar, CRect rectBorder,
                                     CRect rectBorderSize) override;
    void OnDrawOutlookBarSplitter(CWnd* pBar, CDC* pDC, CRect* pRect, BOOL bFlag) override;
    COLORREF OnFillOutlookBarCaption(CDC* pDC, CRect rect, int nExtra = 0) override;
    void OnDrawTask(CDC* pDC, CDARATask* pTask, CImageList* pIcons, BOOL bIsHighlighted = FALSE,
                    BOOL bIsSelected = FALSE) override;
    BOOL GetToolTipParams(DWORD* pParams, UINT nType = (UINT)-1) override;
    void GetCalendarColors(const CDARACalendar* pCalendar, CDARACalendarColors& colors) override;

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
    CDARAControlRenderer m_ctrlMenuHighlighted[2];
    CDARAControlRenderer m_ctrlMenuItemBack;
    CDARAControlRenderer m_ctrlToolBarBtn;
    CDARAImageStrip m_imgMenuItemMarkerC;
    CDARAImageStrip m_imgToolBarGripper;
    CDARAImageStrip m_imgToolBarTear;
    CDARAControlRenderer m_ctrlMenuScrollBtn[2];
    CDARABitmapCache m_cacheToolBarBtn;
    CDARARibbonContextStyle m_ContextStyles[kContextColorCount];
    CDARAToolTipParams m_ToolTipParams;
    BOOL m_bToolTipParams = FALSE;
    CDARAGridColors m_GridColors;

protected:
    static int s_nStyle;
    static HINSTANCE s_hinstRes;
    static BOOL s_bAutoFreeRes;
    static CString& StylePrefix();

    // Sections of the style description, each read from the style's text.
    void ReadGlobals(CDARATagParser& style);
    void ReadMenu(CDARATagParser& style);
    void ReadBars(CDARATagParser& style);
    void ReadEdit(CDARATagParser& style);
    void ReadCombo(CDARATagParser& style);
    void ReadOutlook(CDARATagParser& style);

private:
    void ReadRibbonContexts(CDARATagParser& style);
    // A renderer element of a section, loaded from its fixed resource name.
    static void ReadRenderer(CDARATagParser& section, LPCTSTR lpszKey, LPCTSTR lpszResource,
                             CDARAControlRenderer& renderer);

    CMap<HWND, HWND, BOOL, BOOL> m_mapFrameActive;
};
