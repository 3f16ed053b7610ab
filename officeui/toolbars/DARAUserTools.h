// User tools: external programs the user puts on the menus and toolbars.
// Each tool owns a command of a range reserved for tools; running the
// command starts the program through the shell. The manager is the one
// list of tools (none unless the application makes one).
#pragma once

#include "classlib/Afx.h"

class CDARAUserTool : public CObject {
    DECLARE_SERIAL(CDARAUserTool)
public:
    CDARAUserTool() = default;
    ~CDARAUserTool() override;
    CDARAUserTool(const CDARAUserTool&) = delete;
    CDARAUserTool& operator=(const CDARAUserTool&) = delete;

    void Serialize(CArchive& ar) override;
    virtual BOOL Invoke();
    virtual HICON LoadToolIcon();
    virtual HICON GetDefaultIcon();
    virtual void DeleteIcon();

    // A new command (compared case-sensitively) reloads the icon.
    void SetCommand(LPCTSTR lpszCmd);
    const CString& GetCommand() const { return m_strCommand; }
    HICON GetIcon() const { return m_hIcon; }
    void DrawIcon(CDC* pDC, const CRect& rect);
    BOOL CopyIconToClipboard();

    CString m_strLabel;
    CString m_strArguments;
    CString m_strInitialDirectory;
    UINT m_uiCmdId = 0;

protected:
    CString m_strCommand;
    HICON m_hIcon = nullptr;

private:
    // The icon on the face colour as the clipboard's bitmap; FALSE when
    // any step fails.
    BOOL PutIconOnClipboard();
};

class CDARAUserToolsManager : public CObject {
public:
    // The registry section and value kept for saved tools (each stored as the
    // tool serializes itself).
    static constexpr const wchar_t* kRegistrySection = L"VAVUserToolsManager";
    static constexpr const wchar_t* kToolsValue = L"Tools";
    // Tools take the commands uiFirstID..uiLastID; uiPlaceholderID stands
    // for the list of tools in menus.
    CDARAUserToolsManager(UINT uiPlaceholderID, UINT uiFirstID, UINT uiLastID,
                          CRuntimeClass* pToolClass = RUNTIME_CLASS(CDARAUserTool));
    ~CDARAUserToolsManager() override;

    // Null when every command of the range is taken.
    CDARAUserTool* CreateNewTool();
    // Also removes the tool's buttons from every toolbar.
    BOOL RemoveTool(CDARAUserTool* pTool);
    BOOL MoveToolUp(CDARAUserTool* pTool) { return MoveTool(pTool, TRUE); }
    BOOL MoveToolDown(CDARAUserTool* pTool) { return MoveTool(pTool, FALSE); }
    BOOL InvokeTool(UINT uiCmdId);
    CDARAUserTool* FindTool(UINT uiCmdId) const;
    BOOL IsUserToolCmd(UINT uiCmdId) const { return uiCmdId >= m_uiFirstID && uiCmdId <= m_uiLastID; }
    const CObList& GetUserTools() const { return m_tools; }

    UINT m_uiPlaceholderID;
    // Menus put separators around the tools that replace the placeholder.
    BOOL m_bSeparators = FALSE;
    UINT m_uiFirstID;
    UINT m_uiLastID;
    CRuntimeClass* m_pToolClass;
    // The browse dialog's default extension and filter ("Name|*.ext||").
    CString m_strDefExt;
    CString m_strFilter;
    // Menus of macros the customization page offers for the arguments and
    // the initial directory (their first popups); 0 when none. Each item's
    // command is the id of the string typed into the box.
    UINT m_uiArgumentsMenuId = 0;
    UINT m_uiInitialDirMenuId = 0;

private:
    // FALSE when the tool is not in the list or already at that end.
    BOOL MoveTool(CDARAUserTool* pTool, BOOL bUp);
    CObList m_tools;
};

// The manager of the program, or null. The application installs one (the
// pointer does not own it).
CDARAUserToolsManager* DARAGetUserToolsManager();
void DARASetUserToolsManager(CDARAUserToolsManager* pManager);
