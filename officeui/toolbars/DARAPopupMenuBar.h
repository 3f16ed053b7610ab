// The bar inside every popup menu window: the menu's items as buttons, laid
// out in columns (or a grid in palette mode), with keyboard navigation,
// mnemonics, sub-menus that open and close after the system's menu delay,
// and the execution of the chosen command, which closes the menu chain.
#pragma once

#include <map>
#include <vector>

class CDARAPopupMenu;

class CDARAPopupMenuBar : public CDARAToolBar {
    DECLARE_SERIAL(CDARAPopupMenuBar)
public:
    CDARAPopupMenuBar();
    ~CDARAPopupMenuBar() override;

    // ---- the menu ----
    virtual BOOL ImportFromMenu(HMENU hMenu, BOOL bShowAllCommands = FALSE);
    // A new popup menu from the items (the caller owns it).
    virtual HMENU ExportToMenu() const;
    virtual CSize GetCurrentMenuImageSize() const;
    int GetGutterWidth() const;
    // The bar of this chain (a parent popup's, or the toolbar of the first
    // button) under the screen point, or null.
    CDARAToolBar* FindMenuBarAtPoint(CPoint pt);
    // The popup window that holds the bar, or null.
    CDARAPopupMenu* GetParentPopupMenu() const;

    // The delayed items go with the buttons: a bar filled again (all
    // commands shown) never fires a timer for an item it no longer has.
    void RemoveAllButtons() override;

    // ---- sub-menus ----
    void StartPopupMenuTimer(CDARAToolbarMenuButton* pMenuButton, int nDelayFactor = 1);
    virtual void CloseDelayedSubMenu();
    virtual void RestoreDelayedSubMenu();
    // Whether the bar shows ribbon elements instead of menu items (a
    // ribbon popup's bar answers TRUE).
    virtual BOOL IsRibbonPanel() const { return FALSE; }
    // Whether the bar shows a ribbon panel as it stands on the ribbon: a
    // press on the element that opened a sub-menu closes that sub-menu, as
    // on a toolbar. In a menu the item that opened a sub-menu keeps it open.
    virtual BOOL IsRibbonPanelInRegularMode() const { return FALSE; }
    // Milliseconds before a sub-menu opens ("MenuShowDelay", read once).
    static UINT GetSubMenuDelay();
    // Forgets the value read, so that the next use reads it again.
    static void ResetSubMenuDelay() { s_uiPopupTimerDelay = static_cast<UINT>(-1); }
    // The delay for a "MenuShowDelay" text: a number up to 5000 (larger and
    // negative values give 5000), 500 when there is no text.
    static UINT ParseMenuShowDelay(const CString* pText);

    // ---- commands ----
    void SetInCommand(BOOL bInCommand = TRUE);
    BOOL IsInCommand() const { return m_bInCommand; }
    // Runs the command for the chain and closes it; 0 only closes.
    void InvokeCommand(UINT uiCmd, const CDARAToolbarButton* pButton);
    BOOL OnSendCommand(const CDARAToolbarButton* pButton) override;
    // The bar's key handling: TRUE when the key was used.
    virtual BOOL OnKey(UINT nChar);
    // The highlighted item moves to the index (-1: none).
    virtual void OnChangeHot(int iHot);
    // Highlights the item without the mouse (keyboard, the popup's Home).
    void HighlightItem(int iIndex);
    CDARAToolbarMenuButton* GetHighlightedMenuButton() const;
    CWnd* GetCommandTarget() const override;

    // ---- layout ----
    void AdjustLocations() override;
    CSize CalcSize(BOOL bVertDock) override;
    void AdjustLayout() override;
    int GetRowHeight() const override;
    BOOL UsesButtonExtraSize() const override { return FALSE; }
    int GetOffset() const { return m_iOffset; }
    void SetOffset(int iOffset) { m_iOffset = iOffset; }
    const std::vector<int>& GetColumnEdges() const { return m_arColumns; }

    // ---- tooltips ----
    // The tip over an item: its own when it has one (the show-all row names
    // its key), else the command's; the description is the frame's status
    // prompt for the command.
    CString GetItemTip(const CDARAToolbarButton* pButton, BOOL* pbOwnText = nullptr,
                       CString* pDescription = nullptr) const;

    // ---- painting ----
    void DoPaint(CDC* pDC) override;
    void DrawInsertionMark(CDC* pDC) override;
    // A change of the checked bit redraws a menu item's image column only;
    // one of the check-box kind or one that keeps the pressed bit nothing.
    void SetButtonStyle(int nIndex, UINT nStyle) override;
    // In list mode the status line keeps the idle prompt.
    void ShowCommandPrompt(UINT uiCmd) override;
    void PaintSeparator(CDC* pDC, const CRect& rect, BOOL bHorz) override;

    // ---- customizing ----
    // The customization context menu's commands.
    static constexpr UINT kCmdDefaultStyle = 16914;
    static constexpr UINT kCmdTextOnly = 16915;
    static constexpr UINT kCmdImageAndText = 16916;
    // Where a command dropped at the point goes, and the 6-pixel strip for
    // the insertion mark; -1 in palette mode.
    int FindDropIndex(CPoint point, CRect& rectDrag) const;
    void DrawDragMarker(CDC* pDC, const CRect& rect) const;
    // A button dropped into the menu becomes one of its items (the caller
    // owns it): command, image, caption and, for a menu button, its menu;
    // the caption shows, and the image unless the menu's images are locked.
    // Null when the data holds no button or no caption can be found for it.
    CDARAToolbarMenuButton* CreateDroppedButton(COleDataObject* pDataObject) const;
    CDARAToolbarMenuButton* MakeMenuItem(const CDARAToolbarButton& dropped) const;
    // A dropped item without caption takes the one the toolbar of the
    // chain's first button gives it, else the toolbar's rule.
    BOOL GetDefaultButtonText(UINT uiID, CString& strText) const override;
    // The toolbar that holds the button the chain of menus opened from, or null.
    CDARAToolBar* GetChainToolBar() const;
    // The button that opened this menu may not move into it (a copy may).
    BOOL CanDropButton(const CDARAToolbarButton* pButton, BOOL bCopy) const;
    // Default style off; text only and image and text on, checked as the
    // highlighted item's command is shown in menus.
    void EnableCustomizeMenuItems(CMenu* pMenu) const;
    // An item always shows its text; the menu's own choices come after the
    // toolbar's, so that text only and image and text stay open to it.
    BOOL EnableContextMenuItems(CDARAToolbarButton* pButton, CMenu* pPopup) override;

    BOOL AreAllCommandsShown() const { return m_bAreAllCommandsShown; }
    UINT GetDefaultMenuId() const { return m_uiDefaultMenuCmdId; }

    // The index of the last chosen item, -1 when the command came from no item.
    static int s_nLastCommandIndex;
    // Whether a disabled item may become hot under the mouse (never, here).
    static BOOL s_bHighlightDisabledItems;
    // Whether highlight changes send WM_MENUSELECT to the notification window.
    static BOOL s_bMenuSelectNotify;
    // Whether sub-menus (popups with a parent popup) show all their
    // commands even when menus are personalized.
    static BOOL s_bSubMenusShowAll;

    BOOL m_bNoGutter = FALSE;
    CDARAToolBar* m_pRelatedToolbar = nullptr;
    BOOL m_bTrackMode = FALSE;
    BOOL m_bPaletteMode = FALSE;
    int m_nPaletteRows = 1;
    BOOL m_bListMode = FALSE;
    // The items' images are the bar's own (a palette of a locked toolbar).
    BOOL m_bLocked = FALSE;
    // Non-zero while the menu must stay open (a click elsewhere or another
    // element does not close it); set on the bar and every menu above it.
    int m_nLockedOpen = 0;
    void SetLockedOpen(int nLock);
    int m_nRowsPerPage = 0;
    BOOL m_bResizeTracking = FALSE;
    int m_iMaxWidth = -1;
    int m_iMinWidth = -1;

protected:
    // The item's tip with the hit index when the item gave its own text,
    // else the command id (a palette keeps the toolbar's tips).
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnImageAndText();
    void OnTextOnly();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // The window to tell about menus (WM_INITMENUPOPUP, WM_MENUSELECT).
    CWnd* GetNotifyWindow() const;
    // Moves the highlight by a key; FALSE when nothing could be highlighted.
    BOOL MoveHighlight(UINT nChar);
    BOOL ProcessMnemonic(UINT nChar);

    UINT m_uiDefaultMenuCmdId = 0;
    CDARAToolbarMenuButton* m_pDelayedPopupMenuButton = nullptr;
    CDARAToolbarMenuButton* m_pDelayedClosePopupMenuButton = nullptr;
    BOOL m_bFirstClick = TRUE;
    BOOL m_bFirstMove = TRUE;
    int m_iOffset = 0;
    BOOL m_bSeparatorInsets = FALSE;
    int m_iSepLeft = 0;
    int m_iSepRight = 0;
    BOOL m_bAreAllCommandsShown = TRUE;
    std::vector<int> m_arColumns;
    std::map<wchar_t, UINT> m_hiddenMnemonics;
    BOOL m_bInCommand = FALSE;
    BOOL m_bClickAllowed = TRUE;
    BOOL m_bPaging = FALSE;
    BOOL m_bInKey = FALSE;
    int m_nPressedItem = -1;
    CPoint m_ptCursorInit = CPoint(-1, -1);

    static UINT s_uiPopupTimerDelay;
};
