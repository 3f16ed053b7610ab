// The window that hosts a ribbon at the top of a frame: the optional caption
// strip, the application button, the quick access toolbar, the row of
// category tabs and the area of the active category.
#pragma once

#include "officeui/docking/DARAControlBar.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"

#include <memory>

class CDARARibbonEditCtrl;
class CDARARibbonMainPanel;

class CDARAToolbarMenuButton;

class CDARARibbonBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARARibbonBar)
public:
    explicit CDARARibbonBar(BOOL bReplaceFrameCaption = FALSE);
    ~CDARARibbonBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE806);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  UINT nID = 0xE806);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL IsShownInBarsMenu() const override { return FALSE; }
    // The ribbon stays through the frame's print preview and shows its print
    // preview category there.
    BOOL HideInPrintPreviewMode() const override { return FALSE; }
    // An element of the bar's extended (right-hand) area; the plain bar has none.
    virtual BOOL IsExtendedElement(CDARABaseRibbonElement* pElement) const;

    // The layout of the whole bar.
    virtual void UpdatePositionRecord();
    virtual BOOL SetActiveCategory(CDARARibbonCategory* pCategory, BOOL bForceRestore = FALSE);
    virtual CDARABaseRibbonElement* HitTest(CPoint point, BOOL bCheckActiveCategory = FALSE,
                                            BOOL bCheckPanelCaption = FALSE);
    virtual CDARABaseRibbonElement* GetDroppedDown();
    virtual CDARABaseRibbonElement* GetFocused();
    virtual BOOL IsMainRibbonBar() const { return TRUE; }
    virtual void OnFillBackground(CDC* pDC, CRect rect);
    // Draws the bar over its filled background (the paint handler's work).
    virtual void OnDrawBar(CDC* pDC, const CRect& rectClient);

    // Runs an element's command for it: the element is no longer pressed or
    // hot, and the bar's owner (else its parent) gets WM_COMMAND at once.
    virtual void OnClickElement(CDARABaseRibbonElement* pElement);
    // The ribbon's context menu for an element (may be null) at a screen
    // point, shown for pWnd; TRUE when a command of it was carried out.
    virtual BOOL OnShowRibbonContextMenu(CWnd* pWnd, int x, int y, CDARABaseRibbonElement* pHit);
    // The quick access toolbar's customise menu.
    virtual BOOL OnShowRibbonQATMenu(CWnd* pWnd, int x, int y, CDARABaseRibbonElement* pHit);
    // A menu item's image drawn by the ribbon's element of the same command
    // (the edit menu's items stand for the edit commands); FALSE when none.
    BOOL DrawMenuImage(CDC* pDC, const CDARAToolbarMenuButton* pMenuItem, CRect rectImage);
    // The ribbon's customize sheet, modal over the window.
    void ShowCustomizeSheet(CWnd* pParent);
    // FALSE when the frame suppresses a gallery item's context menu.
    virtual BOOL OnBeforeShowPaletteContextMenu(CDARABaseRibbonElement* pElement, CMenu* pMenu);
    // Cut, Copy, Paste and Select All for a ribbon edit box.
    virtual void OnEditContextMenu(CDARARibbonEditCtrl* pEdit, int x, int y);
    // The frame's system menu at a screen point; FALSE without one.
    BOOL ShowSysMenu(const CPoint& point);
    BOOL OnShowControlBarMenu(CPoint point) override;
    BOOL m_bIsCustomizeMenu = FALSE;
    // The layout direction changed: every part of the ribbon follows it.
    void OnRTLChanged(BOOL bIsRTL) override;
    // Desktop composition came or went: the caption strip moves onto the
    // frame's glass or off it.
    virtual void OnCompositionChanged();
    // The bar's window style for the frame's caption: on glass it carries
    // the frame's caption buttons and maximised state.
    DWORD StyleForCaption(DWORD dwStyle) const;
    // Takes the frame's caption: on glass the frame keeps it and its frame
    // is drawn anew, else the frame loses it.
    void TakeOverFrameCaption(CWnd* pFrame);
    // The caption strip lies on the frame's glass (set by each layout).
    BOOL m_bIsTransparentCaption = FALSE;
    // On glass, where the frame's own caption buttons are.
    CRect m_rectSysButtons;
    // The frame was maximised at the bar's last size change.
    BOOL m_bIsMaximized = FALSE;

    // Builds the bar from a ribbon description: a UTF-8 resource of type
    // "DARA_RIBBON_XML" or the XML text. FALSE (nothing built) when the
    // description cannot be found or read.
    virtual BOOL LoadFromResource(LPCTSTR lpszResourceName);
    // The resource numbered by the low 16 bits of the ID.
    virtual BOOL LoadFromResourceID(UINT uiResID);
    virtual BOOL LoadFromXML(LPCTSTR lpszXml);
    BOOL LoadFromText(LPCTSTR lpszXml) { return LoadFromXML(lpszXml); }
    void EnableToolTips(BOOL bEnable = TRUE, BOOL bEnableDescr = TRUE)
    {
        m_bToolTip = bEnable;
        m_bToolTipDescr = bEnableDescr;
    }
    void EnableKeyTips(BOOL bEnable = TRUE) { m_bKeyTips = bEnable; }
    BOOL IsPrintPreviewEnabled() const { return m_bIsPrintPreview; }

    // The application menu's category (of class pRTI, a plain category
    // without) with its one main panel; replaces one added before. Null when
    // the class makes no category.
    CDARARibbonMainPanel* AddMainCategory(LPCTSTR lpszName, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                          CSize sizeSmallImage = CSize(16, 16), CSize sizeLargeImage = CSize(32, 32),
                                          CRuntimeClass* pRTI = nullptr);
    CDARARibbonCategory* GetMainCategory() const { return m_pMainCategory.get(); }
    CDARARibbonMainPanel* GetMainPanel() const;

    // The application button; the bar owns it only with m_bAutoDestroyMainButton.
    void SetApplicationButton(CDARARibbonMainButton* pButton, CSize sizeButton);
    CDARARibbonCaptionButton& GetCaptionButton(int nIndex) { return m_CaptionButtons[nIndex]; }

    // Categories; the bar owns them.
    CDARARibbonCategory* AddCategory(LPCTSTR lpszName, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                     CSize sizeSmallImage = CSize(16, 16), CSize sizeLargeImage = CSize(32, 32),
                                     int nInsertAt = -1, CRuntimeClass* pRTI = nullptr);
    CDARARibbonCategory* AddContextCategory(LPCTSTR lpszName, LPCTSTR lpszContextName, UINT uiContextID,
                                            COLORREF clrContext, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                            CSize sizeSmallImage = CSize(16, 16),
                                            CSize sizeLargeImage = CSize(32, 32), CRuntimeClass* pRTI = nullptr);
    // The application's categories, in tab order. The print preview category
    // (kept last in the list) is not one of them: it comes and goes with
    // the preview mode alone.
    int GetCategoryCount() const;
    int GetVisibleCategoryCount() const;
    CDARARibbonCategory* GetCategory(int nIndex) const;
    int GetCategoryIndex(CDARARibbonCategory* pCategory) const;
    CDARARibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    void ShowCategory(int nIndex, BOOL bShow = TRUE);
    BOOL RemoveCategory(int nIndex);
    CDARARibbonContextCaption* FindContextCaption(UINT uiContextID) const;
    BOOL GetContextName(UINT uiContextID, CString& strName) const;
    void AddToTabs(CDARABaseRibbonElement* pElement);
    void ToggleMinimizeState();
    // The system buttons of a maximised MDI child at the end of the tab row
    // (none when it is restored), and the child they act on.
    void SetMaximizeMode(BOOL bMax, CWnd* pWnd);
    void SetActiveMDIChild(CWnd* pWnd);
    // A minimised ribbon's category in a popup below its tab, as wide as the
    // bar; FALSE when it cannot open.
    BOOL ShowCategoryPopup(CDARARibbonCategory* pCategory);
    // Print preview: the category of preview commands, made when preview
    // mode first starts, stands alone on the ribbon while the mode lasts.
    void EnablePrintPreview(BOOL bEnable = TRUE);
    void SetPrintPreviewMode(BOOL bSet = TRUE);
    BOOL IsPrintPreviewMode() const { return m_bPrintPreviewMode; }
    CDARARibbonCategory* AddPrintPreviewCategory();
    virtual void SetPrintPreviewKeys(CDARARibbonPanel* pPrint, CDARARibbonPanel* pZoom, CDARARibbonPanel* pPreview);

    CDARABaseRibbonElement* FindByID(UINT uiCmdID, BOOL bVisibleOnly = TRUE, BOOL bExcludeQAT = FALSE);
    // With bIncludeFloaty also the copies on the floaty that is shown.
    void GetElementsByID(UINT uiCmdID, CDARARibbonElementArray& arElements, BOOL bIncludeFloaty = FALSE);
    void GetVisibleElements(CDARARibbonElementArray& arElements);
    BOOL SetElementKeys(UINT uiCmdID, LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys = nullptr);

    // The quick access toolbar and its stored state.
    void SetQuickAccessToolbarOnTop(BOOL bOnTop) { m_bQuickAccessToolbarOnTop = bOnTop; }
    void SetQuickAccessDefaultState(const CDARARibbonQATDefaultState& state);
    void SetQuickAccessCommands(const CList<UINT, UINT>& lstCommands, BOOL bRecalcLayout = TRUE);
    void GetQuickAccessCommands(CList<UINT, UINT>& lstCommands) const { m_QAToolbar.GetCommands(lstCommands); }
    CDARARibbonQuickAccessToolbar& GetQuickAccessToolbar() { return m_QAToolbar; }
    // The registry key of the bar's values.
    CString GetStateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const;

    void CheckFrameSize(int cx, int cy);
    void ForceRecalcLayout();
    void OnCancelMode();
    BOOL OnSetAccData(long lVal) override;
    // The tooltip control (null before the window exists) and its tools.
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    void UpdateToolTipsRect();
    void PopTooltip();
    // The category the wheel moves to from the active one (itself when none).
    CDARARibbonCategory* WheelTarget(int nDelta) const;
    enum { IdAutoRepeatTimer = 1 };
    CFont* GetRibbonFont() const;

    // Key tips and keyboard navigation.
    void ShowKeyTips(CObject* pLevel = nullptr, BOOL bSetFocus = TRUE);
    // The level Esc returns to from a panel's key tips: the panel's category,
    // or inside a popup opened from another popup, what that one shows.
    CObject* FindKeyTipParent(CDARARibbonPanel* pPanel);
    void DeactivateKeyboardFocus(BOOL bSetFocus = TRUE);
    void RemoveKeyTips();
    void HideKeyTips();
    void UpdateKeyTips(BOOL bRecalcPositions);
    BOOL ProcessKey(UINT nChar);
    BOOL NavigateByKey(UINT nChar);
    BOOL OnSysKeyDown(CFrameWnd* pFrame, UINT nChar, UINT nFlags);
    BOOL OnSysKeyUp(CFrameWnd* pFrame, UINT nChar, UINT nFlags);
    virtual BOOL TranslateKeyTipChar(UINT& nChar);
    // A character typed while the ribbon shows: opens the key tips when
    // needed and runs the one it names; FALSE when it names none.
    virtual BOOL TranslateChar(UINT nChar);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The element a direction key moves to among arElements; *pnScroll asks
    // the category to scroll (1 right, -1 left, 2 to its end, -2 to its start).
    static CDARABaseRibbonElement* FindNextElement(UINT nChar, BOOL bShift, const CDARARibbonElementArray& arElements,
                                                   CRect rectClient, CDARABaseRibbonElement* pCurrent,
                                                   BOOL bScrollLeftShown, BOOL bScrollRightShown, int* pnScroll);
    const CDARARibbonKeyTipArray& GetKeyTips() const { return m_arKeyTips; }
    int GetKeyboardNavLevel() const { return m_nKeyboardNavLevel; }
    // Timer 2: Alt held long enough shows the key tips.
    enum { IdAltTimer = 2 };
    int GetCaptionHeight() const { return m_nCaptionHeight; }

    // What the looks ask.
    virtual BOOL IsMinimized() const { return (m_dwHideFlags & 1) != 0; }
    virtual int GetTabSeparatorValue() const { return m_nTabTruncateRatio; }
    virtual BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    virtual BOOL IsCaptionIconShown() const { return TRUE; }

    BOOL m_bInDialogBar = FALSE;
    int m_nTabsHeight = 0;
    int m_nCategoryHeight = 0;
    BOOL m_bRecalcCategoryHeight = TRUE;
    HFONT m_hFont = nullptr;
    CDARARibbonCategory* m_pActiveCategory = nullptr;
    CArray<CDARARibbonCategory*, CDARARibbonCategory*> m_arCategories;
    int m_nCaptionHeight = 0;
    CRect m_rectCaption;
    CRect m_rectCaptionText;
    CDARARibbonMainButton* m_pMainButton = nullptr;
    BOOL m_bMaximizeMode = FALSE;
    BOOL m_bPrintPreviewMode = FALSE;
    CDARARibbonCategory* m_pPrintPreviewCategory = nullptr;
    CDARARibbonCategory* m_pActiveCategorySaved = nullptr;
    CArray<int, int> m_arHiddenCategories;
    int m_nSystemButtonsNum = 0;
    BOOL m_bAutoDestroyMainButton = FALSE;
    // Minimise, maximise or restore, close.
    CDARARibbonCaptionButton m_CaptionButtons[3];
    CSize m_sizeMainButton = CSize(0, 0);
    // The application menu opens below the button rather than from its
    // middle, with the button drawn over the menu.
    BOOL m_bMainMenuBelowButton = FALSE;
    CDARABaseRibbonElement* m_pHighlighted = nullptr;
    CDARABaseRibbonElement* m_pPressed = nullptr;
    BOOL m_bTracked = FALSE;
    BOOL m_bReplaceFrameCaption = FALSE;
    BOOL m_bQuickAccessToolbarOnTop = TRUE;
    // The application button drawn in the tab row rather than over the
    // caption. Only the looks read it; the bar's layout is always the one
    // for the button over the caption, so it stays FALSE.
    BOOL m_bMainButtonInTabRow = FALSE;
    DWORD m_dwHideFlags = 0;
    int m_nTabTruncateRatio = 0;
    CDARARibbonButtonsGroup m_TabElements;
    BOOL m_bForceRedraw = FALSE;
    CArray<CDARARibbonContextCaption*, CDARARibbonContextCaption*> m_arContextCaptions;
    CDARARibbonQuickAccessToolbar m_QAToolbar;
    BOOL m_bKeyTips = TRUE;
    CToolTipCtrl* m_pToolTip = nullptr;
    BOOL m_bToolTip = TRUE;
    BOOL m_bToolTipDescr = TRUE;
    BOOL m_bIsPrintPreview = TRUE;
    std::unique_ptr<CDARARibbonCategory> m_pMainCategory;
    int m_nTooltipWidthRegular = 210;
    int m_nTooltipWidthLargeImage = 318;
    BOOL m_bAutoCommandTimer = FALSE;
    int m_nKeyboardNavLevel = -1;
    CObject* m_pKeyboardNavLevelParent = nullptr;
    CObject* m_pKeyboardNavLevelCurrent = nullptr;
    int m_nCurrKeyChar = 0;
    BOOL m_bDontSetKeyTips = FALSE;
    CDARARibbonKeyTipArray m_arKeyTips;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnNeedToolTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSysColorChange();
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnMouseMove(UINT nFlags, CPoint point);
    // The bar's own work for a move and a press, without the control bar's.
    void TrackMouse(UINT nFlags, CPoint point);
    void PressAt(UINT nFlags, CPoint point);
    LRESULT OnCancelModeMessage(WPARAM, LPARAM);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM, LPARAM);
    LRESULT OnPostRecalcLayout(WPARAM, LPARAM);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM);
    // The ribbon's tooltip control (type 0x200) with its two tools.
    void CreateRibbonToolTip();
    enum : UINT { kRibbonTipType = 0x200 };
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CFrameWnd* GetParentFrame_() const;
    // A category of the run-time class (a plain one without); null when
    // the class makes no category.
    // Index in the whole list, print preview category included; -1 when absent.
    int FindCategory(const CDARARibbonCategory* pCategory) const;
    // Deletes the category at an index of the whole list; a neighbour takes
    // over when it was active.
    void RemoveCategoryAt(int nIndex);
    CDARARibbonCategory* MakeCategory(LPCTSTR lpszName, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                      CSize sizeSmallImage, CSize sizeLargeImage, CRuntimeClass* pRTI);
    void LayoutTabs(CDC* pDC, const CRect& rectClient, int yTabs, int yTabsBottom, int cxMain, int cxTE);
    // The first context caption takes the caption strip from the toolbar
    // and the title, which then moves behind the captions.
    void PlaceFirstContextCaption(CDC* pDC, const CRect& caption, const CRect& tab, BOOL& bTitleBehind);
    // The application button's size at the library's scale.
    CSize GetScaledMainButtonSize() const;
    // The caption buttons' tooltips: the frame's system menu texts.
    void UpdateCaptionButtonTips();
};
