// The toolbar that takes the place of a frame's Windows menu: one menu
// button per top-level popup, a plain button per top-level command, and,
// while an MDI child is maximised, the child's system-menu and caption
// buttons. It keeps one customised button set per menu it shows, saves
// them in the registry and is the keyboard entry point of the menus.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"

class CDARAFrameImpl;
class CDARAHelpComboBoxButton;
class CDARAMenuPage;

class CDARAMenuBar : public CDARAToolBar {
    DECLARE_SERIAL(CDARAMenuBar)
public:
    CDARAMenuBar();
    ~CDARAMenuBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE81A) override;
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) override;
    // The menu bar carries every command, the bars menu among them: hidden,
    // it could not be brought back, so unlike a toolbar it is never closed.
    BOOL CanBeClosed() const override { return FALSE; }

    // ---- the menu ----
    virtual void CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE, BOOL bForceUpdate = FALSE)
    {
        BuildFromMenu(hMenu, bDefaultMenu, bForceUpdate);
    }
    virtual void BuildFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE, BOOL bForceUpdate = FALSE);
    virtual BOOL BuildOriginalItems(UINT uiMenuResID);
    virtual void OnDefaultMenuLoaded(HMENU /*hMenu*/) {}
    void SetDefaultMenuResourceId(UINT uiResId) { m_uiDefMenuResId = uiResId; }
    void SetDefaultMenuResId(UINT uiResId) { SetDefaultMenuResourceId(uiResId); }  // older name
    HMENU GetHMenu() const { return m_hMenu; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    UINT GetDefaultMenuResId() const { return m_uiDefMenuResId; }
    // The text of the command in the menu shown (searched through every
    // sub-menu), else the toolbar's rule.
    BOOL GetDefaultButtonText(UINT uiID, CString& strText) const override;

    // The font the bar's items are written in: the library's regular font,
    // or its vertical one for a bar docked on a side.
    static CFont* GetMenuFont(BOOL bHorz = TRUE);

    // ---- the help question box ----
    // Menus built from now on end with a help combo box of that command
    // (placed at the bar's right end); command 0 means none.
    void SetHelpCombo(UINT uiID, int iWidth, LPCTSTR lpszPrompt);
    UINT GetHelpComboId() const { return m_uiHelpComboID; }
    CDARAHelpComboBoxButton* FindHelpComboButton() const;

    // The frame lost the activation while a menu was open: no button of
    // the bar stays highlighted.
    void DropHighlightedButton() { SetHot(-1); }
    // A button that opened something other than a menu (a palette) stays
    // highlighted while that is open.
    void HighlightButton(CDARAToolbarButton* pButton) { SetHot(ButtonToIndex(pButton)); }

    // ---- a maximised MDI child ----
    void SetMaximizedChildMode(BOOL bMax, CWnd* pWnd = nullptr, BOOL bRecalcLayout = TRUE);
    void SetMaximizeMode(BOOL bMax, CWnd* pWnd = nullptr, BOOL bRecalcLayout = TRUE)  // older name
    {
        SetMaximizedChildMode(bMax, pWnd, bRecalcLayout);
    }
    void ReturnToMaximizedChildMode(BOOL bRedraw);
    BOOL IsMaximizeMode() const { return m_bMaximizeMode; }
    HMENU GetSystemMenu() const { return m_hSysMenu; }
    int GetCaptionButtonCount() const { return m_nSystemButtonsNum; }
    void MeasureCaptionButtons();

    // ---- saved state ----
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    virtual BOOL RestoreOriginalState();
    // Every stored menu's buttons go back to their default images.
    void ResetImagesOfAllMenus();
    // The toolbar layer's reset and image reset reach every menu the bar
    // shows: the menu bar can always go back to its menus' resources.
    BOOL HasResourceToReset() const override { return TRUE; }
    BOOL ResetToResource() override { return RestoreOriginalState(); }
    void RestoreDefaultImages() override { ResetImagesOfAllMenus(); }
    LPCTSTR GetStateSection() const override { return L"VAVMenuBar"; }
    static void UpdateMDIChildMenus(CMultiDocTemplate* pTemplate);

    // ---- layout ----
    void AdjustLocations() override;
    CSize CalcLayout(DWORD dwMode, int nLength = -1) override;
    // Without images the menu-button size less 2, with images the
    // toolbar's button size; never lower than the menu font.
    int GetRowHeight() const override;
    int GetColumnWidth() const override;
    int MeasureTallestButton() override;
    // In stretch mode the bar always wants more room.
    int GetAvailableExpandSize() const override;
    // Menu buttons have no tool tip.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;
    BOOL GetOwnButtonTip(const CDARAToolbarButton* pButton, CString& strText) const override;
    BOOL HasImages() const { return m_bHaveButtons; }
    BOOL UsesButtonExtraSize() const override { return FALSE; }
    // ---- customizing ----
    // The bar's own limits on where a dragged button may go, given the
    // toolbar's drop index and mark: with a maximised child nothing goes
    // before the system-menu button (-1) nor among the caption buttons
    // (the index and the mark move to just after the last ordinary button).
    // A help box stays last: an index after it moves to its own.
    int AdjustDropIndex(int iIndex, CRect& rectDrag) const;

    // -1, or where a floating bar's popup goes (1 below, 2 above, 3 beside, 4 the other side).
    int GetFloatingPopupDirection(CDARAToolbarMenuButton* pButton);

    // ---- input ----
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnSendCommand(const CDARAToolbarButton* pButton) override;
    void NotifyAccessibilityFocus();

    // ---- the menu system's settings ----
    static void SetRecentlyUsedMenus(BOOL bOn = TRUE) { s_bRecentlyUsedMenus = bOn; }
    static BOOL IsRecentlyUsedMenus() { return s_bRecentlyUsedMenus; }
    static void SetShowAllCommands(BOOL bShowAllCommands = TRUE) { s_bShowAllCommands = bShowAllCommands; }
    static BOOL IsShowAllCommands() { return s_bShowAllCommands; }
    static void EnableMenuShadows(BOOL bEnable = TRUE) { s_bMenuShadows = bEnable; }
    static BOOL IsMenuShadows() { return s_bMenuShadows; }
    static BOOL s_bShowAllMenusDelay;

    BOOL m_bAutoDocMenus = TRUE;
    CRuntimeClass* m_pMenuButtonRTC;
    CDARAMenuPage* m_pMenuPage = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    DECLARE_MESSAGE_MAP()

    // Highlight moves by a key; the popup of the new button opens when one was open.
    void MoveHot(int nStep);
    int NavigableCount() const;
    void OnChangeHot(int iHot);
    // Every change of the hot button, wherever it comes from.
    void SetHot(int nIndex) override;
    BOOL OpenHotMenu(BOOL bSelectFirst);
    // A menu's mnemonic opens it; a command's runs it.
    BOOL ProcessMnemonicMenu(UINT nKey);
    // After a save or load: the current menu's buttons again, with the
    // maximised child's buttons when it was maximised; with bResize the bar
    // also takes its size again, with its dock row.
    void RestoreCurrentMenu(BOOL bMaximized, BOOL bResize = FALSE);
    // The implementation of the library frame the bar was made for, or null.
    CDARAFrameImpl* FrameImpl() const;
    // Puts a maximised child's caption buttons in the far corner; the
    // layout end becomes the edge of the leftmost (or topmost) one.
    void PlaceCaptionButtons(const CRect& client, int& nLayoutEnd);
    // Appends a maximised child's minimize, restore and close buttons as its
    // style and system menu have them; how many were appended.
    int AppendCaptionButtons(CWnd* pChild);
    int AdjustDropIndexForChild(int iIndex, CRect& rectDrag) const;
    // Whether an ordinary button (not a caption or system-menu button)
    // shows an image.
    void RefreshHasImages();

    CWnd* m_pParentWnd = nullptr;
    BOOL m_bMaximizeMode = FALSE;
    HMENU m_hMenu = nullptr;
    HMENU m_hDefaultMenu = nullptr;
    HMENU m_hSysMenu = nullptr;
    HICON m_hSysIcon = nullptr;
    UINT m_uiDefMenuResId = 0;
    int m_nSystemButtonsNum = 0;
    int m_nSystemButtonsNumSaved = 0;
    BOOL m_bHaveButtons = FALSE;
    CSize m_szSystemButton = CSize(0, 0);
    UINT m_uiHelpComboID = 0;
    int m_nHelpComboWidth = 0;
    CString m_strHelpComboPrompt;

    static BOOL s_bRecentlyUsedMenus;
    static BOOL s_bShowAllCommands;
    static BOOL s_bMenuShadows;
};
