// A labelled group of elements inside a category: lays them out in the
// rectangle it is given, shrinks them step by step when room runs short and
// collapses into its default button when even the smallest arrangement does
// not fit.
#pragma once

#include "officeui/ribbon/DARARibbonPanelButtons.h"

class CDARARibbonPaletteButton;

class CDARARibbonPanel : public CObject {
    DECLARE_DYNCREATE(CDARARibbonPanel)
public:
    explicit CDARARibbonPanel(LPCTSTR lpszName = nullptr, HICON hIcon = nullptr, BOOL bAutoDestroyIcon = TRUE);
    ~CDARARibbonPanel() override;
    CDARARibbonPanel(const CDARARibbonPanel&) = delete;
    CDARARibbonPanel& operator=(const CDARARibbonPanel&) = delete;

    // A gallery's popup: the panel shows the gallery's icons and items.
    explicit CDARARibbonPanel(CDARARibbonPaletteButton* pPaletteButton);

    void CommonInit(LPCTSTR lpszName, HICON hIcon, BOOL bAutoDestroyIcon);

    void Serialize(CArchive& /*ar*/) override {}
    virtual void CopyFrom(CDARARibbonPanel& src);
    virtual BOOL IsMainPanel() const { return FALSE; }
    virtual CDARABaseRibbonElement* HitTest(CPoint point, BOOL bCheckPanelCaption = FALSE);
    virtual int HitTestEx(CPoint point) const;
    virtual int GetIndex(CDARABaseRibbonElement* pElem) const;
    // Where menus of the panel's elements open instead of beside them
    // (none for a plain panel).
    virtual BOOL GetMenuRect(CRect& /*rect*/) { return FALSE; }
    virtual void RecalcWidths(CDC* pDC, int nHeight);
    // The panel owns an element it accepted; a refused one (index outside
    // -1..count) stays the caller's.
    virtual BOOL Add(CDARABaseRibbonElement* pElem) { return Insert(pElem, (int)m_arElements.GetSize()); }
    virtual BOOL AddSeparator() { return InsertSeparator((int)m_arElements.GetSize()); }
    virtual BOOL Insert(CDARABaseRibbonElement* pElem, int nIndex);
    virtual BOOL InsertSeparator(int nIndex);
    virtual BOOL OnKey(UINT nChar);
    virtual int GetHeight(CDC* pDC) const;
    // A popup showing the panel keeps the size the panel computes instead
    // of laying its columns out in the ribbon's height.
    virtual BOOL IsMenuSizeFixed() const { return FALSE; }
    virtual void OnDraw(CDC* pDC);
    virtual void Reposition(CDC* pDC, const CRect& rect);
    // In a popup: the elements stacked as a menu (an empty rectangle asks
    // for the natural size).
    virtual void RepositionMenu(CDC* pDC, const CRect& rect);
    // A gallery's popup: items above and below the icons, which flow in
    // rows under their group captions.
    virtual void RepositionPalette(CDC* pDC, const CRect& rect);
    virtual void OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    virtual BOOL NotifyControlCommand(int nCode, int nNotifyCode, WPARAM wParam, LPARAM lParam);
    virtual void OnAfterChangeRect(CDC* pDC);
    virtual void OnShow(BOOL bShow);
    virtual void RedrawElement(CDARABaseRibbonElement* pElem);
    // Draws over the frame of the popup that shows the panel, after the
    // frame itself.
    virtual void OnDrawMenuBorder(CDC* /*pDC*/, CDARARibbonPanelMenuBar* /*pMenuBar*/) {}
    virtual void OnRTLChanged(BOOL bIsRTL);
    virtual void Highlight(BOOL bHighlight, CPoint point);
    virtual CDARABaseRibbonElement* MouseButtonDown(CPoint point);
    // The element that took the release, or null.
    virtual CDARABaseRibbonElement* MouseButtonUp(CPoint point);

    void DrawPaletteMode(CDC* pDC);
    // The smallest size a gallery's popup may be resized to: its widest
    // item or caption beside the scroll bar, every item and caption and one
    // row of icons; (-1, -1) outside a gallery.
    CSize GetPaletteMenuSize();
    // Scrolls the icons to a pixel offset, or by pixels (positive: back
    // towards the first row) when relative.
    void ScrollPalette(int nOffset, BOOL bRelative = FALSE);
    // The area the icons show in, between the items above and below.
    CRect GetPaletteRect() const;
    // Scrolls the icons so that the icon shows whole.
    void MakePaletteItemVisible(CDARABaseRibbonElement* pElem);
    CDARABaseRibbonElement* GetFirstFocusElement();
    CDARABaseRibbonElement* GetLastFocusElement();

    void RemoveAll();
    int GetCount() const { return (int)m_arElements.GetSize(); }
    CDARABaseRibbonElement* GetElement(int nIndex) const;
    void SetKeys(LPCTSTR lpszKeys) { m_btnDefault.SetKeys(lpszKeys); }
    CDARABaseRibbonElement* FindByID(UINT nID);
    BOOL Find(const CDARABaseRibbonElement* pElem) const;
    CDARABaseRibbonElement* GetPressed() const;
    CDARABaseRibbonElement* GetDroppedDown();
    CDARABaseRibbonElement* GetFocused();
    CDARABaseRibbonElement* GetHighlighted() const { return m_pHighlighted; }
    void GetElements(CDARARibbonElementArray& arElements);
    void GetElementsByID(UINT nID, CDARARibbonElementArray& arElements);
    void GetVisibleElements(CDARARibbonElementArray& arElements);
    // The elements that show key tips: the default button of a collapsed
    // panel, else the elements and the launch button.
    void GetKeyTipElements(CDARARibbonElementArray& arElements);
    void CleanUpSizes();
    // TRUE while the panel is collapsed to its default button.
    BOOL IsRectVisible() const { return !m_btnDefault.m_rect.IsRectEmpty(); }
    BOOL IsCollapsed() const { return IsRectVisible(); }
    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    CWnd* GetParentWnd() const;
    CDARARibbonCategory* GetParentCategory() const { return m_pParent; }
    // Asked by the looks when painting the panel; FALSE without a category.
    BOOL IsMainButtonInTabRow() const;
    // While the panel is shown in a popup, the element whose popup it is
    // (a collapsed panel's button, maybe a copy on the quick access
    // toolbar); null otherwise.
    CDARABaseRibbonElement* GetParentButton() const;
    int GetDefaultButtonWidth(CDC* pDC);
    CSize GetCaptionSize(CDC* pDC) const;
    void ResetHighlight();
    void SetFocused(CDARABaseRibbonElement* pElem);
    // A collapsed panel opens its copy in a popup; null when none can open.
    CWnd* ShowPopup(CDARARibbonDefaultPanelButton* pButton = nullptr);
    CDARARibbonLaunchButton& GetLaunchButton() { return m_btnLaunch; }
    CDARARibbonDefaultPanelButton& GetDefaultButton() { return m_btnDefault; }

    // The next default-button command ID of the counter all panels share.
    static UINT NextDefaultButtonID();
    static void ResetDefaultButtonIDs();

    CString m_strName;
    CRect m_rect;
    CDARARibbonCategory* m_pParent = nullptr;
    CDARARibbonPanelMenuBar* m_pParentMenuBar = nullptr;
    CArray<int, int> m_arWidths;
    CMap<int, int, int, int> m_mapRowWidthLimits;
    int m_nCurrWidthIndex = 0;
    int m_nUsedWidth = 0;
    int m_nRows = 0;
    int m_nXMargin = 4;
    int m_nYMargin = 2;
    CDARARibbonDefaultPanelButton m_btnDefault;
    CDARARibbonLaunchButton m_btnLaunch;
    BOOL m_bShowCaption = FALSE;
    BOOL m_bForceCollapse = FALSE;
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsCalcWidth = FALSE;
    CDARABaseRibbonElement* m_pHighlighted = nullptr;
    BOOL m_bAlignByColumn = TRUE;
    BOOL m_bCenterColumnVert = FALSE;
    BOOL m_bMenuMode = FALSE;
    BOOL m_bIsDefaultMenuLook = FALSE;
    BOOL m_bFloatyMode = FALSE;
    BOOL m_bIsQATPopup = FALSE;
    CRect m_rectCaption;
    BOOL m_bJustifyColumns = FALSE;
    int m_nMaxRows = 3;
    CDARARibbonPaletteButton* m_pPaletteButton = nullptr;
    CRect m_rectMenuAreaTop;
    CRect m_rectMenuAreaBottom;
    CWnd* m_pScrollBar = nullptr;
    int m_nScrollOffset = 0;
    BOOL m_bSizeIsLocked = FALSE;
    BOOL m_bScrollDownAvailable = FALSE;
    CDARARibbonElementArray m_arElements;

protected:
    // The two layouts; FALSE when the panel had to collapse.
    BOOL RepositionColumns(CDC* pDC, const CRect& rect, int availWidth, int availHeight);
    BOOL RepositionRows(CDC* pDC, const CRect& rect, int availWidth, int& availHeight, int cyCaption);
    BOOL ShrinkOneStep(CDC* pDC, const CMap<int, int, int, int>& columns);
    void BalanceRows(CArray<int, int>& rowWidths);
    void ShowDefaultButton(CDC* pDC);
    void CenterColumn(int nFirst, int nLast, int cyCaption);
    void JustifyColumn(int nFirst, int nLast);
    void FinishColumns(int cyCaption);
    // The keyboard's highlight moves to the element (scrolled into view).
    void MoveKeyboardHighlight(CDARABaseRibbonElement* pTarget);
    // The gallery's scroll bar beside the icon area (hidden without width).
    void PlacePaletteScrollBar(int nWidth, int nContent, int nVisible, BOOL bAutoHeight);
    // Stacks a gallery popup's menu items full width from y, each nItemHeight
    // high; the y below them.
    int StackPaletteItems(CDC* pDC, CDARARibbonElementArray& arItems, int y, int nItemHeight, int nTextOffset);
    // Scrolls the icons by pixels and shows it in the window and scroll bar.
    void ShowPaletteScrolled(int dy);
    // An arrow on an icon at the edge of the area scrolls the next row in.
    void ScrollPaletteForKey(BOOL bDown);
    // Enter on the highlighted element: runs it or opens its menu.
    BOOL ActivateHighlighted();
};
