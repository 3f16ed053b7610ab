// An item of a toolbar's add-or-remove-buttons menu: a check box column
// that says whether the toolbar button it stands for is shown. A click
// shows or hides that button (the menu stays open), puts back a button of
// the toolbar's original set that the user removed, resets the toolbar or
// switches it and its sibling between one row and two.
#pragma once

#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include <set>

class CDARAPopupMenu;
class CDARAToolBar;

class CDARACustomizeMenuButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARACustomizeMenuButton)
public:
    // The target of the reset item, and the command of items whose button has none.
    static constexpr int kResetTarget = 17016;
    static constexpr UINT kNoCommand = static_cast<UINT>(-20);

    CDARACustomizeMenuButton() = default;
    CDARACustomizeMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE)
        : CDARAToolbarMenuButton(uiID, hMenu, iImage, lpszText, bUserButton)
    {
    }

    // The button index on the customized toolbar (or kResetTarget), whether
    // the index is of a button on it (FALSE: of its original set), and
    // whether a separator follows; the check follows the button's visibility.
    void SetItem(int iTarget, BOOL bIsToolbarButton, BOOL bSeparatorFollows);

    void CopyFrom(const CDARAToolbarButton& src) override;
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    // TRUE: handled, the menu stays open (or was closed here); never FALSE,
    // so that the menu never sends the item's command.
    BOOL OnClickMenuItem() override;
    // The check mark in the rectangle when the item is checked; TRUE when drawn.
    virtual BOOL DrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlight);

    // The toolbar whose add-or-remove menu is open (null when it is gone).
    static void SetCustomizedToolbar(CDARAToolBar* pToolBar);
    static CDARAToolBar* GetCustomizedToolbar();
    // The commands the list shows, filled while it is built.
    static std::set<UINT>& ListedCommands() { return s_listedCommands; }
    // Fills the popup with the toolbar's list: an item per button, an
    // unchecked item per original button that is missing, a separator and
    // the reset item. The toolbar becomes the customized toolbar.
    static void FillAddRemoveList(CDARAToolBar& toolbar, CDARAPopupMenu& popup);
    // Inserts one item of such a list for a button's command (0 or -1: none)
    // at the position (-1: the end), targeting the button at iTarget;
    // answers InsertItem's index.
    static int InsertListItem(CDARAPopupMenu& popup, UINT uiCmd, int iImage, const CString& strText, int iTarget,
                              BOOL bChecked, BOOL bSeparator = FALSE, int iInsertAt = -1);

    int m_iTarget = -1;
    BOOL m_bChecked = FALSE;
    BOOL m_bSeparatorItem = FALSE;
    BOOL m_bIsToolbarButton = FALSE;
    BOOL m_bSeparatorFollows = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bRowToggle = FALSE;

private:
    // Lays out the toolbar again after a change, the menu chain hidden meanwhile.
    void RelayoutToolbar(CDARAToolBar& toolbar);
    BOOL PutBackOriginal(CDARAToolBar& toolbar);
    // Closes the menu chain without a command.
    void CloseMenu();

    static HWND s_hwndCustomizedToolbar;
    static std::set<UINT> s_listedCommands;
};
