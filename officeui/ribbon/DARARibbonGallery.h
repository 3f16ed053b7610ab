// A gallery: a button that owns a grid of icons, shown inline on a panel
// with scroll and menu buttons at its right edge, or as a large button.
// The selected icon is remembered per command in a map every copy shares.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/ribbon/DARARibbonLabel.h"

class CDARARibbonPaletteButton;

class CDARARibbonPaletteIcon : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonPaletteIcon)
public:
    enum { ScrollUp = -1, ScrollDown = -2, MenuButton = -3 };
    explicit CDARARibbonPaletteIcon(CDARARibbonPaletteButton* pOwner = nullptr, int nIndex = 0);

    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    void OnDraw(CDC* pDC) override;
    void OnClick(CPoint pt) override;
    void OnLButtonDown(CPoint pt) override;
    void OnHighlight(BOOL bHighlight) override;
    BOOL IsAutoRepeatMode(int&) const override { return m_nIndex == ScrollUp || m_nIndex == ScrollDown; }
    BOOL OnAutoRepeat() override;
    BOOL IsPaletteIcon() const override { return TRUE; }
    BOOL KeepsMenuOnLeftKey() const override;
    CString GetToolTipText() const override;
    CString GetDescription() const override;
    UINT GetNotifyID() override;
    // The gallery's host window (a copy in a popup: the popup's bar).
    CWnd* GetParentWnd() const override;
    BOOL CanBeAddedToQuickAccessToolBar() const override { return TRUE; }
    // An icon put on the quick access toolbar puts its gallery there.
    BOOL OnAddToQAToolbar(CDARARibbonQuickAccessToolbar& qat) override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;

    BOOL IsScrollUpButton() const { return m_nIndex == ScrollUp; }
    BOOL IsMenuButton() const { return m_nIndex == MenuButton; }
    BOOL IsIcon() const { return m_nIndex >= 0; }

    int m_nIndex;
    CDARARibbonPaletteButton* m_pOwner;
    BOOL m_bIsFirstInRow = FALSE;
    BOOL m_bIsLastInRow = FALSE;
    BOOL m_bIsFirstInColumn = FALSE;
    BOOL m_bIsLastInColumn = FALSE;
};

class CDARARibbonPaletteButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonPaletteButton)
public:
    CDARARibbonPaletteButton();
    // A gallery of the images of a strip, each nIconWidth wide.
    CDARARibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex,
                             UINT uiImagesPaletteResID = 0, int nIconWidth = 0);
    // An owner-drawn gallery of nIconsNum icons of the given size.
    CDARARibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex, CSize sizeIcon,
                             int nIconsNum, BOOL bDefaultButtonStyle = TRUE);
    ~CDARARibbonPaletteButton() override;

    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override;
    BOOL HasLargeMode() const override;
    BOOL SetInitialMode(BOOL bCompact = FALSE) override;
    void OnAfterChangeRect(CDC* pDC) override;
    CDARABaseRibbonElement* HitTest(CPoint point) override;
    BOOL HasMenu() const override { return m_nIcons > 0; }
    BOOL IsWholeRowHeight() const override { return m_bWholeRowHeight; }
    UINT GetID() const override;
    void SetParentCategory(CDARARibbonCategory* pParent) override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanReduceWidth() override { return !m_bIsButtonMode && !m_bIsCollapsed; }
    void ReduceWidth() override;
    CDARABaseRibbonElement* GetPressed() override;
    CDARABaseRibbonElement* GetHighlighted() override;
    // The menu button while the popup it opened is open.
    CDARABaseRibbonElement* GetDroppedDown() override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    // The key tip opens the popup.
    BOOL OnKey(BOOL bIsMenuKey) override;
    void OnRTLChanged(BOOL bIsRTL) override;
    // The focus look goes to the menu button.
    void OnSetFocus(BOOL bSet) override;
    void OnEnable(BOOL bEnable) override;
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;
    // Opens every icon in a popup below the gallery (over it when inline).
    void OnShowPopupMenu() override;

    virtual void Clear();
    virtual void OnClickPaletteIcon(CDARARibbonPaletteIcon* pIcon);
    virtual CSize GetIconSize() const;
    virtual CString GetIconToolTip(const CDARARibbonPaletteIcon* pIcon) const;
    // The gallery's description for the edge buttons, none for icons.
    virtual CString GetIconDescription(const CDARARibbonPaletteIcon* pIcon) const;
    // Whether the left-arrow key on an icon closes the menu that shows the
    // gallery (by default it moves to the icon on the left).
    virtual BOOL IsLeftKeyClosingMenu() const { return FALSE; }
    virtual void OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CDARARibbonPaletteIcon* pIcon,
                                   COLORREF clrText);
    // A menu item of the popup was clicked (a copy; its m_pOriginal is the
    // item); TRUE when handled, so that the popup does nothing more.
    virtual BOOL OnClickPaletteSubItem(CDARARibbonButton* /*pSubItem*/, CDARARibbonPanelMenuBar* /*pMenuBar*/)
    {
        return FALSE;
    }
    // Extra pixels below each group caption of the popup.
    virtual int GetGroupOffset() const { return 0; }

    void AddGroup(LPCTSTR lpszGroupName, int nIconsNum);
    void SelectItem(int nItemIndex);
    int GetSelectedItem() const { return m_nSelected; }
    static int GetSelectedItem(UINT uiKey);
    void SetIconToolTip(int nIndex, LPCTSTR lpszText);
    // The sub-items, then the captions and icons (not the edge buttons).
    void GetMenuItems(CDARARibbonElementArray& arItems) const;
    // Repaints the icons, in the open popup when there is one.
    void RedrawIcons();
    int GetRowHeight() const;
    BOOL IsInline() const;
    void SetPaletteID(UINT nID) { m_nPaletteID = nID; }
    // The next GetID (here and on the gallery this copies) answers the
    // palette's ID, once.
    void SetNotifyPaletteID(BOOL bSet);
    // The ID a command would go out with now, without using up the palette's.
    UINT GetPendingID() const { return m_bNotifyPaletteID ? m_nPaletteID : m_nID; }
    void SetButtonMode(BOOL bSet = TRUE) { m_bIsButtonMode = bSet; }
    // A menu item above the palette (on top) or below it.
    using CDARARibbonButton::AddSubItem;
    BOOL AddSubItem(CDARABaseRibbonElement* pSubItem, int nIndex, BOOL bOnTop);
    // The popup may be resized by the user, with bVertOnly only in height.
    void EnableMenuResize(BOOL bEnable = TRUE, BOOL bVertOnly = FALSE)
    {
        m_bMenuResize = bEnable;
        m_bMenuResizeVertical = bVertOnly;
    }
    // The scroll rule: rows that do not fit, never below 0, 0 without columns.
    static int ScrollTotal(int nIcons, int nColumns, int nRows);
    CDARARibbonPaletteIcon* GetEdgeButton(int nIndex) const;
    // Builds the icon objects unless they are there already.
    void CreateIcons();
    // Small icons take no margin: no wider than 1.5 small images of the
    // category (16 pixels without one).
    void UpdateSmallIcons();
    // The width the popup's bar is asked for: the menu's columns of cells.
    CSize GetMenuPreferredSize() const;
    UINT SelectionKey() const { return m_nPaletteID ? m_nPaletteID : m_nID; }

    CDARARibbonElementArray m_arIcons;
    CStringArray m_arGroupNames;
    CArray<int, int> m_arGroupStarts;
    UINT m_nPaletteID = 0;
    BOOL m_bIsButtonMode = FALSE;
    BOOL m_bNotifyPaletteID = FALSE;
    CDARAImageStrip m_imagesPalette;
    int m_nIconsInRow = 0;
    int m_nPanelColumns = 6;
    int m_nVisibleRows = 0;
    BOOL m_bSmallIcons = FALSE;
    int m_nScrollOffset = 0;
    int m_nScrollTotal = 0;
    int m_nSelected = 0;
    int m_nIconsInMenuRow = -1;
    CStringArray m_arToolTips;
    BOOL m_bIsOwnerDraw = FALSE;
    BOOL m_bDefaultButtonStyle = TRUE;
    int m_nIcons = 0;
    BOOL m_bIsCollapsed = FALSE;
    BOOL m_bResetColumns = FALSE;
    CSize m_sizeOwnerIcon = CSize(0, 0);
    BOOL m_bMenuResize = FALSE;
    BOOL m_bMenuResizeVertical = FALSE;
    // The window that hosts the gallery outside a ribbon; its popup opens
    // over the window's client area.
    CWnd* m_pParentControl = nullptr;
    // Not 0: the gallery's popup is filled as a menu's background all over.
    int m_nReserved = 0;

protected:
    void RemoveIcons();
    void RepositionIcons();
    int Margin() const { return m_bSmallIcons ? 0 : 4; }
};
