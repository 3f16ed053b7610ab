// Command-UI updates: asks the command targets whether a command is enabled,
// checked or what its text is, and applies the answer to the menu item or
// control (m_pOther) that shows the command. Subclasses (toolbar buttons,
// status panes) override Enable, SetCheck, SetRadio and SetText.
#pragma once

#include "classlib/CmdTarget.h"

class CMenu;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;          // of the menu item, bar button or pane
    CMenu* m_pMenu = nullptr;   // the menu being updated, or null
    CMenu* m_pSubMenu = nullptr;  // the popup the item opens, if it does
    CWnd* m_pOther = nullptr;   // the control being updated, or null
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
    CMenu* m_pParentMenu = nullptr;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCWSTR text);

    // Called by an update handler to let the next command target decide.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes CN_UPDATE_COMMAND_UI to the target. When no handler changed the
    // enabled state and disableIfNoHandler is set, the item is enabled
    // exactly when some target handles the command itself.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// Records only whether a command is enabled (used before routing a menu
// command, which may have been disabled since the menu opened).
class CTestCmdUI : public CCmdUI {
public:
    CTestCmdUI() = default;
    void Enable(BOOL on) override
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCWSTR) override {}

    BOOL m_bEnabled = TRUE;
};
