// One page of the ribbon: its tab, its row of panels, fitted into the width
// it is given, and the image strips its elements draw from.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/ribbon/DARARibbonPanel.h"

class CDARARibbonTab : public CDARABaseRibbonElement {
    DECLARE_DYNAMIC(CDARARibbonTab)
public:
    CDARARibbonTab() = default;
    CString GetToolTipText() const override;
    CSize GetRegularSize(CDC*) override { return CSize(0, 0); }
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    BOOL IsStandalone() const override { return FALSE; }
    void OnLButtonDown(CPoint pt) override;
    // On the active tab, except the click that activated it: minimises or
    // restores the ribbon.
    void OnLButtonDblClk(CPoint pt) override;
    // The tab and 10 pixels round it.
    void Redraw() override;
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;
    // Whether the looks fill the active tab plainly instead of in its colour.
    virtual BOOL IsPlainFill() const { return FALSE; }

    BOOL m_bIsTruncated = FALSE;
    // Context colour index 1..7 (0: an ordinary category).
    COLORREF m_Color = 0;
    int m_nFullWidth = 0;
};

class CDARARibbonCategoryScroll : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonCategoryScroll)
public:
    CDARARibbonCategoryScroll() = default;
    BOOL IsAutoRepeatMode(int&) const override { return TRUE; }
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnMouseMove(CPoint pt) override;
    void OnClick(CPoint) override { OnAutoRepeat(); }

    BOOL m_bIsLeft = FALSE;
};

class CDARARibbonCategory : public CObject {
    DECLARE_DYNCREATE(CDARARibbonCategory)
public:
    CDARARibbonCategory();
    CDARARibbonCategory(CDARARibbonBar* pRibbonBar, LPCTSTR lpszName, UINT uiSmallImagesResID,
                        UINT uiLargeImagesResID, CSize sizeSmallImage = CSize(0, 0),
                        CSize sizeLargeImage = CSize(0, 0));
    ~CDARARibbonCategory() override;
    CDARARibbonCategory(const CDARARibbonCategory&) = delete;
    CDARARibbonCategory& operator=(const CDARARibbonCategory&) = delete;

    void CommonInit(CDARARibbonBar* pRibbonBar, LPCTSTR lpszName, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                    CSize sizeSmallImage, CSize sizeLargeImage);

    virtual void RecalcLayout(CDC* pDC);
    virtual void OnDraw(CDC* pDC);
    virtual void OnCancelMode();
    virtual CDARABaseRibbonElement* OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    virtual CDARABaseRibbonElement* OnMouseMove(CPoint point);
    virtual void OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    virtual BOOL NotifyControlCommand(int nCode, int nNotifyCode, WPARAM wParam, LPARAM lParam);
    virtual BOOL DrawImage(CDC* pDC, CRect rect, CDARABaseRibbonElement* pElem, BOOL bLarge, int nIndex,
                           BOOL bCenter);
    // Copies the category (its panels, tab, strips and scroll buttons).
    virtual void CopyFrom(CDARARibbonCategory& src);
    // Drawing of its own over the frame of the popup that shows the category
    // (a minimised ribbon's); none here.
    virtual void OnDrawMenuBorder(CDC* /*pDC*/, CDARARibbonPanelMenuBar* /*pMenuBar*/) {}
    virtual void OnRTLChanged(BOOL bIsRTL);
    virtual BOOL OnScrollHorz(BOOL bScrollLeft, int nScrollOffset = 0);
    virtual void ReposPanels(CDC* pDC);
    virtual void ReposPanelsVertical(CDC* pDC);
    // Keyboard navigation over the panels' elements; TRUE when taken.
    virtual BOOL OnKey(UINT nChar);
    // A minimised ribbon shows the category in a popup at the rectangle
    // (screen coordinates); FALSE when it cannot.
    BOOL ShowPopup(CRect rect);

    // Panels: the category owns them.
    CDARARibbonPanel* AddPanel(LPCTSTR lpszName, HICON hIcon = nullptr, CRuntimeClass* pRTI = nullptr,
                               BOOL bAutoDestroyIcon = TRUE, int nInsertAt = -1);
    int GetPanelCount() const { return (int)m_arPanels.GetSize(); }
    // Null outside 0..count-1.
    CDARARibbonPanel* GetPanel(int nIndex) const;
    void AddHidden(CDARABaseRibbonElement* pElem);
    void SetName(LPCTSTR lpszName);
    LPCTSTR GetName() const { return m_strName; }
    void SetKeys(LPCTSTR lpszKeys) { m_Tab.SetKeys(lpszKeys); }
    CSize GetImageSize(BOOL bLarge) const;
    int GetImageCount(BOOL bLarge) const;
    int GetMaxHeight(CDC* pDC);
    int GetMinWidth(CDC* pDC);
    CDARABaseRibbonElement* FindByID(UINT nID, BOOL bVisibleOnly = TRUE);
    void GetElementsByID(UINT nID, CDARARibbonElementArray& arElements);
    void GetElements(CDARARibbonElementArray& arElements);
    void GetVisibleElements(CDARARibbonElementArray& arElements);
    // The element keyboard navigation lands on at either end of the row,
    // scrolled there first: a collapsed panel's own button, else the
    // panel's first (last) element; null without panels.
    CDARABaseRibbonElement* GetFirstVisibleElement();
    CDARABaseRibbonElement* GetLastVisibleElement();
    // Limits the rectangle's sides to the work area of the monitor nearest
    // to its top-left corner (the desktop's work area when there is none):
    // a popup opened there stays on the monitor it opens on, whichever
    // monitor the window it belongs to starts on.
    static void ClipToMonitor(CWnd* pWnd, CRect& rect);
    // The work area of the monitor nearest a screen point; the desktop's
    // work area when the monitors cannot be asked. Replaceable, so that a
    // layout of several monitors can be tried on one screen.
    static CRect (*s_pfnMonitorWorkArea)(CPoint ptScreen);
    static CRect GetMonitorWorkArea(CPoint ptScreen);
    void GetKeyTipElements(CDARARibbonElementArray& arElements);
    CDARARibbonPanel* FindPanelWithElem(const CDARABaseRibbonElement* pElem) const;
    CDARABaseRibbonElement* GetDroppedDown();
    CDARABaseRibbonElement* GetFocused();
    CDARARibbonPanel* GetPanelFromPoint(CPoint point) const;
    CDARABaseRibbonElement* HitTestScrollButtons(CPoint point);
    CDARABaseRibbonElement* HitTest(CPoint point, BOOL bCheckPanelCaption = FALSE);
    int HitTestEx(CPoint point) const;
    void SetActive(BOOL bActive = TRUE);
    BOOL IsActive() const { return m_bIsActive; }
    BOOL IsVisible() const { return m_bIsVisible; }
    void ShowElements(BOOL bShow = TRUE);
    void EnsureVisible(CDARABaseRibbonElement* pElem);
    void CleanUpSizes();
    CDARARibbonPanel* HighlightPanel(CDARARibbonPanel* pPanel, CPoint point);
    CDARARibbonBar* GetParentRibbonBar() const { return m_pParentRibbonBar; }
    // The ribbon bar's application button sits in the tab row; FALSE
    // without a ribbon bar.
    BOOL IsMainButtonInTabRow() const;
    // While the category is shown in a popup, the element whose popup it
    // is; null otherwise.
    CDARABaseRibbonElement* GetParentButton() const;
    CDARARibbonTab& GetTab() { return m_Tab; }
    UINT GetContextID() const { return m_uiContextID; }
    void UpdateScrollButtons();
    // The pure fitting rule: sets each panel's stage so the row fits.
    void FitPanels(int nWidth);

    // What the looks ask.
    CRect GetTabRect() const { return m_Tab.m_rect; }
    int GetColorIndex() const { return (int)m_Tab.m_Color; }

    CString m_strName;
    BOOL m_bIsActive = FALSE;
    BOOL m_bIsVisible = TRUE;
    BOOL m_bIsVerticalLayout = FALSE;
    CArray<CDARARibbonPanel*, CDARARibbonPanel*> m_arPanels;
    CDARARibbonBar* m_pParentRibbonBar = nullptr;
    CDARARibbonPanelMenuBar* m_pParentMenuBar = nullptr;
    BOOL m_bMouseIsPressed = FALSE;
    CRect m_rect;
    CDARARibbonTab m_Tab;
    CDARARibbonCategoryScroll m_ScrollLeft;
    CDARARibbonCategoryScroll m_ScrollRight;
    int m_nScrollOffset = 0;
    UINT m_uiContextID = 0;
    int m_nLastCategoryWidth = -1;
    int m_nLastCategoryOffsetY = 0;
    int m_nMinWidth = -1;
    int m_nActivationTime = -1;
    CDARAImageStrip m_SmallImages;
    CDARAImageStrip m_LargeImages;
    CDARARibbonElementArray m_arElements;

protected:
    void RecalcPanelWidths(CDC* pDC);
    void ResetPanelsLayout();
    BOOL SetPanelsLayoutFits(int nWidth);
    void RepaintArea();
};
