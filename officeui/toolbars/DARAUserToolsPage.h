// The customization sheet's user-tools page: the user-tools manager's list
// of tools, each with its program, arguments and initial directory. Edits
// take effect on the manager's tools at once.
#pragma once

#include "officeui/controls/DARAItemListView.h"
#include "officeui/controls/DARAMenuButton.h"
#include "officeui/controls/DARAPropertyPage.h"

class CDARAUserTool;
class CDARAUserToolsPage;
class CDARAToolbarCustomize;

// The tools list: every change of its entries is made on the manager too.
class CDARAUserToolsList : public CDARAItemListView {
public:
    explicit CDARAUserToolsList(CDARAUserToolsPage* pParent) : m_pParent(pParent) {}
    CDARAUserTool* GetTool(int iIndex) const { return reinterpret_cast<CDARAUserTool*>(GetEntryData(iIndex)); }

    BOOL CanDeleteEntry(int iIndex) override;
    void OnEntryAdded(int iIndex) override;
    void OnEntryRenamed(int iIndex) override;
    void OnEntryMovedUp(int iIndex) override;
    void OnEntryMovedDown(int iIndex) override;
    void OnCurrentEntryChanged() override;

private:
    CDARAUserToolsPage* m_pParent;
};

class CDARAUserToolsPage : public CDARAPropertyPage {
public:
    enum {
        kTemplate = 16928,
        kToolsList = 16921,
        kCommand = 16922,
        kBrowse = 16923,
        kArguments = 16924,
        kInitialDirectory = 16925,
        kArgumentsMenu = 16989,
        kInitialDirectoryMenu = 16997,
    };
    enum { kTooManyTools = 16024 };

    CDARAUserToolsPage();

    // A tool for a new entry of the list; null (after telling the user
    // through the frames' notice) when the manager's command range is full.
    CDARAUserTool* CreateNewTool();
    // The list's selection changed.
    void OnSelectTool();
    // The tool the list lost through a deletion is gone.
    void ForgetSelectedTool() { m_pSelTool = nullptr; }
    CDARAUserTool* GetSelectedTool() const { return m_pSelTool; }
    CDARAUserToolsList& GetToolsList() { return m_wndToolsList; }
    CDARAMenuButton& GetArgumentsMenuButton() { return m_wndArgumentsMenu; }
    CDARAMenuButton& GetInitialDirectoryMenuButton() { return m_wndInitialDirMenu; }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdateTool();
    void OnBrowse();
    void OnArgumentsMenu();
    void OnInitialDirectoryMenu();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CDARAToolbarCustomize* GetCustomizeSheet() const;
    void EnableControls();
    // Stores the page's texts into the selected tool.
    void StoreTool();
    // Types the menu command's macro text into the edit at its caret.
    void TypeMacro(CDARAMenuButton& button, int nEditId);
    void SetUpMenuButton(CDARAMenuButton& button, UINT uiMenuResId, CMenu& menu);

    CDARAMenuButton m_wndInitialDirMenu;
    CDARAMenuButton m_wndArgumentsMenu;
    CDARAUserToolsList m_wndToolsList;
    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialDirectory;
    CDARAUserTool* m_pSelTool = nullptr;
    BOOL m_bShowingTool = FALSE;
    CDARAToolbarCustomize* m_pParentSheet = nullptr;
    CMenu m_menuArguments;
    CMenu m_menuInitialDirectory;
};
