// The workhorse element: a command with an image from its category's strips
// (or icons), a label and optionally a menu, in a large, an intermediate and
// a compact size.
#pragma once

#include "officeui/ribbon/DARARibbonBaseElement.h"

class CDARARibbonButton : public CDARABaseRibbonElement {
    DECLARE_DYNCREATE(CDARARibbonButton)
public:
    CDARARibbonButton();
    CDARARibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1,
                      BOOL bAlwaysShowDescription = FALSE);
    CDARARibbonButton(UINT nID, LPCTSTR lpszText, HICON hIcon, BOOL bAlwaysShowDescription = FALSE,
                      HICON hIconSmall = nullptr, BOOL bAutoDestroyIcon = FALSE, BOOL bAlphaBlendIcon = FALSE);
    ~CDARARibbonButton() override;

    void SetText(LPCTSTR lpszText) override;
    CString GetToolTipText() const override;
    void SetDescription(LPCTSTR lpszText) override;
    BOOL IsAlwaysLarge() const override;
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override;
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override { return GetImageSize(ImageLarge) != CSize(0, 0); }
    BOOL HasIntermediateMode() const override { return !m_strText.IsEmpty(); }
    BOOL HasCompactMode() const override { return GetImageSize(ImageSmall) != CSize(0, 0); }
    CSize GetImageSize(int nType) const override;
    void DrawImage(CDC* pDC, int nType, CRect rectImage) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void SetParentRibbonBar(CDARARibbonBar* pBar) override;
    BOOL HasMenu() const override { return m_hMenu != nullptr || m_arSubItems.GetSize() > 0; }
    void SetParentCategory(CDARARibbonCategory* pParent) override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void SetOriginal(CDARABaseRibbonElement* pOriginal) override;
    // Its own row; deep, also the rows of its sub-items unless they act as
    // one with it. The index of the last row asked for.
    int AddToListBox(CListBox* pWndListBox, BOOL bDeep) override;
    // Its small image, the text, and for a button with a menu an arrow at
    // the row's right end.
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    // The small image in the image column of a list row; without one, the
    // look's placeholder when bPlaceholder is set.
    void DrawListImage(CDC* pDC, int nTextOffset, const CRect& rect, BOOL bPlaceholder);
    void OnDraw(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    void CleanUpSizes() override { m_sizeTextRight = m_sizeTextBottom = CSize(0, 0); }
    BOOL CanBeStretched() override { return GetImageSize(ImageLarge) != CSize(0, 0); }
    CDARABaseRibbonElement* FindByID(UINT nID) override;
    CDARABaseRibbonElement* FindByData(DWORD_PTR dwData) override;
    void GetElementsByID(UINT nID, CDARARibbonElementArray& arElems) override;
    void GetElements(CDARARibbonElementArray& arElems) override;
    void GetItemIDsList(CList<UINT, UINT>& lstItems) const override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    void OnLButtonDown(CPoint pt) override;
    void OnLButtonUp(CPoint pt) override;
    void OnMouseMove(CPoint pt) override;
    void OnShowPopupMenu() override;
    void ClosePopupMenu() override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;

    virtual BOOL IsDefaultPanelButton() const { return FALSE; }
    virtual BOOL IsMainButton() const { return FALSE; }
    virtual BOOL IsCommandAreaHighlighted() const { return m_bIsCommandAreaHot && IsHighlighted(); }
    virtual BOOL IsMenuAreaHighlighted() const { return m_bIsMenuAreaHot && IsHighlighted(); }
    virtual BOOL IsEditBox() const { return m_bIsEditBox; }
    virtual void OnClick(CPoint pt);
    virtual BOOL IsRegularButton() const { return TRUE; }
    // Whether the menu may use the plain menu look.
    virtual BOOL IsDefaultMenuLook() const { return TRUE; }
    virtual COLORREF OnFillBackground(CDC* pDC);
    virtual void OnDrawBorder(CDC* pDC);
    virtual int GetImageToTextGap() const { return m_szMargin.cx; }
    virtual void SetMargin(const CSize& sizeMargin) { m_szMargin = sizeMargin; }
    // Whether a tooltip of the element shows the element's image.
    virtual BOOL ShowsToolTipImage() const { return TRUE; }

    // Sub-items (the button's menu). Insertion at an index outside 0..count
    // is refused and the caller keeps the element; otherwise the button owns it.
    BOOL AddSubItem(CDARABaseRibbonElement* pSubItem, int nIndex = -1);
    int GetSubItemCount() const { return (int)m_arSubItems.GetSize(); }
    void RemoveAllSubItems();
    // Rebuilds the list of the MDI frame's windows after the sub-items.
    void FillWindowsMenu();
    void SetMenu(HMENU hMenu, BOOL bIsDefaultCommand = FALSE, BOOL bRightAlign = FALSE);
    // The large label in one or two lines: measures (bCalcOnly) or draws it.
    CSize DrawBottomText(CDC* pDC, BOOL bCalcOnly);
    // Width added inside a buttons group by the child's place in it.
    int GetGroupExtraWidth() const;

    // What the looks ask: the menu part of a split button and its direction,
    // and whether a default panel button draws its own frame.
    virtual CRect GetSplitRect() const { return m_bIsDefaultCommand && HasMenu() ? m_rectMenu : CRect(); }
    virtual BOOL IsSplitHorizontal() const { return m_bMenuOnBottom; }
    virtual BOOL HasOwnFrame() const { return FALSE; }

    CSize m_sizeTextRight;
    CSize m_sizeTextBottom;
    int m_nSmallImageIndex = -1;
    int m_nLargeImageIndex = -1;
    HMENU m_hMenu = nullptr;
    BOOL m_bRightAlignMenu = FALSE;
    BOOL m_bIsDefaultCommand = TRUE;
    int m_nMenuArrowGap = 2;
    BOOL m_bAutodestroyMenu = FALSE;
    CSize m_szMargin = CSize(3, 3);
    CRect m_rectMenu;
    CRect m_rectCommand;
    BOOL m_bMenuOnBottom = FALSE;
    BOOL m_bIsMenuAreaHot = FALSE;
    BOOL m_bIsCommandAreaHot = FALSE;
    HICON m_hIcon = nullptr;
    HICON m_hIconSmall = nullptr;
    BOOL m_bAutoDestroyIcon = FALSE;
    BOOL m_bAlphaBlendIcon = FALSE;
    BOOL m_bIsEditBox = FALSE;
    BOOL m_bNoDroppedDownLook = FALSE;
    BOOL m_bAlwaysShowDescription = FALSE;
    BOOL m_bIsLargeImage = FALSE;
    BOOL m_bSubItemsAsUnit = FALSE;
    BOOL m_bIsWindowsMenu = FALSE;
    int m_nWindowsMenuItems = 0;
    CArray<int, int> m_arWordStops;
    int m_nWrapIndex = -1;
    CDARARibbonElementArray m_arSubItems;

protected:
    // Drawn as a plain menu item by the toolbar's menu-item painter.
    void DrawAsMenuItem(CDC* pDC);
    void ReleaseOwned();
    bool ShowsDescription() const { return m_bAlwaysShowDescription && !m_strDescription.IsEmpty(); }
    // A length scaled for the screen when the library scales images.
    static int Scaled(int n);
    static bool IsScaled();
};
