// The library's record of which command a double click runs in each kind
// of view, with the names and icons the mouse page shows for the views.
// At most one exists; constructing it registers it process-wide.
#pragma once

#include "classlib/Afx.h"

class CDARAMouseManager : public CObject {
    DECLARE_DYNCREATE(CDARAMouseManager)
public:
    CDARAMouseManager();
    ~CDARAMouseManager() override;

    // Registers a view for the mouse page (name, id and icon resource).
    BOOL AddView(int iViewId, LPCTSTR lpszViewName, UINT uiIconId = 0);
    // A non-zero command replaces the view's; zero removes the entry.
    void SetCommandForDblClk(int iViewId, UINT uiCmd);
    UINT GetViewDblClickCommand(int iViewId) const;
    UINT GetViewIconId(int iViewId) const;
    int GetViewIdByName(LPCTSTR lpszName) const;
    // Emptied, then every view name in the map's order.
    void GetViewNames(CStringList& listOfNames) const;
    // Only the double-click commands: a count, then (view id, command) pairs.
    void Serialize(CArchive& ar) override;

    static constexpr const wchar_t* kStateName = L"VAVMouseManager";
    static constexpr const wchar_t* kSectionName = L"Mouse";

protected:
    CMap<CString, LPCTSTR, int, int> m_ViewsNames;
    CMap<int, int, UINT, UINT> m_ViewsToCommands;
    CMap<int, int, UINT, UINT> m_ViewsToIcons;
};

// The process-wide mouse manager, or null.
CDARAMouseManager* DARAGetMouseManager();
