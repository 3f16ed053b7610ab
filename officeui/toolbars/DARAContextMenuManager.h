// The application's context menus by name and resource id, shown as the
// library's popup menus instead of the platform's.
#pragma once

#include "classlib/Afx.h"

#include <map>
#include <vector>

class CDARAContextMenuManager : public CObject {
public:
    // The registry section kept for saved context menus (nothing saves them yet).
    static constexpr const wchar_t* kRegistrySection = L"VAVContextMenuManager";
    // Constructing the manager installs it as the program's manager.
    CDARAContextMenuManager();
    ~CDARAContextMenuManager() override;

    // Loads the menu resource and registers it (its first popup is the
    // context menu) under the resource id and the name. FALSE for an empty
    // name, a name or id already taken, or a resource that does not load.
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId);
    // Registers a menu made by the program, its first popup being the
    // context menu (the manager destroys it).
    BOOL AddMenu(LPCTSTR lpszName, HMENU hMenu, UINT uiMenuResId = 0);
    void GetMenuNames(CStringList& listOfNames) const;
    // The menu under exactly this name (case counts), or null; *puiOrigResID
    // receives the resource id it is registered under, 0 when none.
    HMENU GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID = nullptr) const;
    HMENU GetMenuById(UINT uiMenuResId) const;

    // Shows the menu as a library popup at the screen point; its commands
    // go to the owner. The popup, or null when it could not be shown.
    // Callers pass TRUE and FALSE for the last two: the popup goes when it
    // closes, and it opens to the right of the point.
    virtual CWnd* ShowContextMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                                  BOOL bAutoDestroy = TRUE, BOOL bRightAlign = FALSE);
    // Shows the menu and waits for the choice: the chosen command, 0 when
    // the menu closed without one. Gives up after dwTimeoutMs (INFINITE by
    // default) with 0.
    virtual UINT TrackContextMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bRightAlign = FALSE);
    DWORD m_dwTrackTimeoutMs = INFINITE;

    // The tracked popup's choice (set by the popup's bar in track mode).
    void SetTrackResult(UINT uiCmd) { m_uiTrackResult = uiCmd; }
    // While set, the popup that hosts the window of a context menu (a
    // floaty shown with it) stays open while the context menu is tracked.
    BOOL m_bDontCloseActiveMenu = FALSE;

private:
    std::map<CString, HMENU> m_names;
    std::map<UINT, HMENU> m_menus;
    std::vector<HMENU> m_owned;
    UINT m_uiTrackResult = 0;
};

// The manager of the program, or null.
CDARAContextMenuManager* DARAGetContextMenuManager();
