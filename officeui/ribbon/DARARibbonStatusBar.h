// A status bar built from ribbon elements: ordinary elements from the left,
// extended elements from the right before the size grip.
#pragma once

#include "officeui/ribbon/DARARibbonBar.h"

class CDARARibbonStatusBar : public CDARARibbonBar {
    DECLARE_DYNAMIC(CDARARibbonStatusBar)
public:
    CDARARibbonStatusBar();
    ~CDARARibbonStatusBar() override;

    // Docks at the bottom of a frame; FALSE (and no window) otherwise.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = 0xE801);

    // The bar owns the elements it is given.
    void AddElement(CDARABaseRibbonElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible = TRUE);
    void AddExtendedElement(CDARABaseRibbonElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible = TRUE);
    void AddSeparator();
    // Adds the elements of a description's status bar, from the program's
    // resource of type "DARA_RIBBON_XML" or from a text; FALSE, with
    // nothing added, when the description cannot be read. They hide the
    // ribbon bar's operations of the same names, which build a ribbon.
    BOOL LoadFromResource(LPCTSTR lpszResourceName);
    BOOL LoadFromText(LPCTSTR lpszXml);
    void RemoveAll();
    void RemoveCustomizeButtons();
    int GetCount() const { return (int)m_arElements.GetSize(); }
    int GetExCount() const { return (int)m_arExElements.GetSize(); }
    CDARABaseRibbonElement* GetElement(int nIndex) const;
    CDARABaseRibbonElement* GetExElement(int nIndex) const;
    // The customisation menu's items, one per element with its label.
    void BuildCustomizeButtons();
    void SetInformation(LPCTSTR lpszInfo);
    const CString& GetInformation() const { return m_strInfo; }

    BOOL IsMainRibbonBar() const override { return FALSE; }
    BOOL IsExtendedElement(CDARABaseRibbonElement* pElement) const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void UpdatePositionRecord() override;
    CDARABaseRibbonElement* HitTest(CPoint point, BOOL bCheckActiveCategory = FALSE,
                                    BOOL bCheckPanelCaption = FALSE) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    virtual void OnDrawInformation(CDC* pDC, CString& strInfo, CRect rectInfo);
    void OnDrawBar(CDC* pDC, const CRect& rectClient) override;

    BOOL m_bSizeThroughFrame = TRUE;
    CRect m_rectSizeBox;
    CRect m_rectBottomBorder;
    BOOL m_bBottomFrame = FALSE;
    CString m_strInfo;
    CRect m_rectInfo;
    CDARARibbonElementArray m_arElements;
    CDARARibbonElementArray m_arExElements;
    CStringArray m_arElementLabels;
    CStringArray m_arExElementLabels;
    CDARARibbonElementArray m_arCustomizeButtons;

protected:
    LRESULT OnNcHitTest(CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    // Sizing from the keyboard or the system menu sizes the frame instead.
    void OnSysCommand(UINT nID, LPARAM lParam);
    // Covering the frame's bottom border, the bar has its frame recompute
    // its look when it shows.
    void OnShowWindow(BOOL bShow, UINT nStatus);
    // The open popups' shadows over the bar are repainted.
    LRESULT OnUpdateShadows(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// A menu item that shows and hides one element of a ribbon status bar (the
// element is in its user data). Its own label names the element; the
// element's label follows it after a tab.
class CDARARibbonStatusBarCustomizeButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonStatusBarCustomizeButton)
public:
    explicit CDARARibbonStatusBarCustomizeButton(LPCTSTR lpszLabel = nullptr);
    CSize GetIntermediateSize(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void OnClick(CPoint pt) override;
    CDARABaseRibbonElement* GetElement() const { return reinterpret_cast<CDARABaseRibbonElement*>(m_dwData); }
    // The controlled element's label as the item shows it (long ones cut);
    // empty without an element.
    CString GetElementLabel() const;
    static CString ItemLabel(const CString& strLabel);
};
