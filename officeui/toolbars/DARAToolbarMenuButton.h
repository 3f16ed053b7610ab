// The toolbar button that owns a menu: its sub-items (menu buttons again)
// and, while it is open, the popup menu window that shows them. It is a
// top-level menu of a menu bar, a drop-down button on a toolbar, or an item
// of a popup menu's bar (a command, a sub-menu, a separator or a label).
#pragma once

#include "officeui/toolbars/DARAToolbarButton.h"

class CDARAPopupMenu;

// Command ids with a meaning of their own inside menus.
constexpr UINT DARA_MENU_SUBMENU_ID = static_cast<UINT>(-1);
constexpr UINT DARA_MENU_LABEL_ID = static_cast<UINT>(-2);
// The column-break bit of a menu item's style.
constexpr UINT DARA_TBBS_BREAK = 0x20000000;

class CDARAToolbarMenuButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAToolbarMenuButton)
public:
    CDARAToolbarMenuButton();
    CDARAToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE);
    ~CDARAToolbarMenuButton() override;

    // ---- overrides of the button ----
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CDARAToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    BOOL DrawsHotBorder() const override { return FALSE; }
    void OnCancelMode() override;
    BOOL OnHelpHitTest(CWnd* pWnd) override { return OnClick(pWnd, FALSE); }
    int DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    BOOL IsPopupOpen() const override { return m_pPopupMenu != nullptr; }
    BOOL PrepareForDrag() override;
    // A button dragged with Alt out of a menu: the menus of the chain down
    // to the one that held it store their items in their buttons.
    void OnAltDrop() override;
    void RestoreDefaultImage() override;
    BOOL Matches(const CDARAToolbarButton& other) const override;
    BOOL FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data) override;
    void OnSetRadio() override;
    // Whether the button shows as dropped down: its menu is open, or a
    // drawing caller asks for the look of an open one.
    virtual BOOL IsDroppedDown() const { return m_pPopupMenu != nullptr || m_bDroppedDown; }
    BOOL m_bDroppedDown = FALSE;

    // ---- the menu ----
    virtual BOOL OpenPopupMenu(CWnd* pWnd = nullptr);
    virtual void CreateFromMenu(HMENU hMenu);
    // A new popup menu (the caller's) from the sub-items; null for a plain
    // command button or when the platform refuses an item.
    virtual HMENU CreateMenu() const;
    virtual CDARAPopupMenu* CreatePopupMenu();
    virtual void OnAfterCreatePopupMenu() {}
    virtual BOOL IsEmptyMenuAllowed() const { return FALSE; }
    // Whether the open popup keeps the input from the bar; a plain menu
    // lets the pointer and the arrow keys go on to the bar's other menus.
    virtual BOOL IsExclusive() const { return FALSE; }
    virtual BOOL OnClickMenuItem() { return FALSE; }
    virtual BOOL IsBorder() const { return FALSE; }
    virtual BOOL HasSplitArrow() const { return FALSE; }
    virtual BOOL IsTearOffMenu() const { return m_uiTearOffBarID != 0; }
    virtual void SetTearOffId(UINT uiBarID);

    // The item as a popup menu's bar draws it.
    void DrawMenuItem(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bCustomizeMode, BOOL bHighlight,
                      BOOL bGrayDisabledButtons, BOOL bContentOnly = FALSE);
    // The frame the button sits in is maximised and its caption is glass
    // with white text for the state.
    BOOL IsMaximizedFrameOnGlass(int state);
    // The frame is asked to draw every menu item's image, not only the
    // ones that have none (off; nothing in the library sets it).
    static BOOL s_bAlwaysAskFrameForImage;
    // An icon in the item's image column.
    virtual void DrawMenuIcon(CDC* pDC, HICON hIcon, const CRect& rectImage);
    CRect GetImageRect(const CRect& rectItem) const;
    static void GetSeparatorInsets(int& nLeft, int& nRight);

    const CObList& GetCommands() const { return m_listCommands; }
    CDARAPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }
    UINT GetTearOffId() const { return m_uiTearOffBarID; }
    // Forgets the popup (the popup's final clean-up calls it).
    void ForgetPopup() { m_pPopupMenu = nullptr; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    void SetMenuPaletteMode(BOOL bOn, int nRows = 1)
    {
        m_bMenuPaletteMode = bOn;
        m_nPaletteRows = nRows;
    }
    BOOL IsMenuPaletteMode() const { return m_bMenuPaletteMode; }
    int GetPaletteRows() const { return m_nPaletteRows; }
    // The popup of a sub-menu item of this popup's bar opens in this popup's direction.
    void SetMessageWnd(CWnd* pWnd) { m_pWndMessage = pWnd; }
    CWnd* GetMessageWnd() const { return m_pWndMessage; }
    // Removes every sub-item.
    void RemoveAllSubItems();

    BOOL m_bDrawDownArrow = FALSE;
    BOOL m_bMenuMode = FALSE;
    CDARAPopupMenu* m_pPopupMenu = nullptr;  // not owned: the popup deletes itself
    BOOL m_bDefault = FALSE;
    BOOL m_bClickedOnMenu = FALSE;
    BOOL m_bToBeClosed = FALSE;
    BOOL m_bMenuOnly = FALSE;
    BOOL m_bIsRadio = FALSE;
    BOOL m_bMenuArrowDown = FALSE;
    BOOL m_bOpenBeside = FALSE;
    // The item lets its sub-menu be joined to it when its popup asks for
    // joined sub-menus (CDARAPopupMenu::m_bJoinSubMenus).
    BOOL m_bJoinSubMenu = TRUE;
    // While the item's text fits its bar (no ellipsis needed).
    BOOL m_bTextFits = TRUE;
    CRect m_rectArrow;
    CRect m_rectButton;  // the split arrow part

protected:
    // For a button that drops a picker of its own (colour, date): text on
    // menu bars and in menus, menu mode only in menus, the drop-down arrow
    // everywhere; the image is left as it is (other items drop theirs).
    void ChangeParentKeepingImage(CWnd* pWndParent);
    // For such a button too: its command-list row drawn as a command of no
    // id, a drop-down menu's with no shortcut or image of its command.
    int DrawInCommandListAsPicker(CDC* pDC, const CRect& rect, BOOL bSelected);
    CObList m_listCommands;
    UINT m_uiTearOffBarID = 0;
    CWnd* m_pWndMessage = nullptr;
    BOOL m_bMenuPaletteMode = FALSE;
    int m_nPaletteRows = 1;
};

// The chevron row at the bottom of a personalised menu that expands it to
// all its commands. It is never stored.
class CDARAShowAllButton : public CDARAToolbarMenuButton {
    DECLARE_DYNCREATE(CDARAShowAllButton)
public:
    CDARAShowAllButton() = default;
    // 50 pixels wide whatever the text; the look's show-all height.
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    // FALSE unless the item sits on a popup menu's bar (whose popup then
    // shows all its commands).
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    // The row never opens a popup of its own: opening it expands the menu.
    BOOL OpenPopupMenu(CWnd* pWnd = nullptr) override { return OnClick(pWnd, FALSE); }
    BOOL CanBeSaved() const override { return FALSE; }
    // The tip names the expand action with its key, Ctrl+Down; the text is
    // a heap copy that the tooltip machinery frees.
    INT_PTR OnToolHitTest(const CWnd* pWnd, TOOLINFOW* pTI) override;
    // Menus show all their commands after a delay when the pointer rests
    // on the item (on by default).
    static BOOL s_bShowAllAfterDelay;
};
