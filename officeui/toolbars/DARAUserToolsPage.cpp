/*
 * Edits the user-tools manager's list on a page of the customization sheet. The list's entries
 * carry tool pointers as their data, and its callbacks repeat additions, deletions, renamings and
 * moves on the manager, which owns the tools. A selection change runs OnSelectTool, which shows
 * the tool's texts and tells the sheet; in the other direction an edit notification runs
 * StoreTool, which writes the texts back at once. Both paths work on m_pSelTool, which must be
 * cleared as soon as its tool is deleted.
 */
#include "officeui/toolbars/DARAUserToolsPage.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "classlib/CommonDialogs.h"
#include "classlib/DataExchange.h"

// ---------------------------------------------------------------- the list

BOOL CDARAUserToolsList::CanDeleteEntry(int iIndex)
{
    // The tool is deleted here, while the list is still asking whether the entry may go. Its
    // pointer is therefore wiped from the entry and the page at once, so that the next
    // OnSelectTool does not hand a dead tool to the sheet as the previous one.
    if (CDARAUserToolsManager* manager = DARAGetUserToolsManager())
        manager->RemoveTool(GetTool(iIndex));
    SetEntryData(iIndex, 0);
    m_pParent->ForgetSelectedTool();
    return TRUE;
}

void CDARAUserToolsList::OnEntryAdded(int iIndex)
{
    CDARAUserTool* tool = m_pParent->CreateNewTool();
    if (!tool) {
        DeleteEntry(iIndex);
        return;
    }
    tool->m_strLabel = GetEntryText(iIndex);
    // The pointer must be stored before OnSelectTool runs, since that finds the tool through the
    // entry's data.
    SetEntryData(iIndex, reinterpret_cast<DWORD_PTR>(tool));
    m_pParent->OnSelectTool();
}

void CDARAUserToolsList::OnEntryRenamed(int iIndex)
{
    if (CDARAUserTool* tool = GetTool(iIndex))
        tool->m_strLabel = GetEntryText(iIndex);
}

void CDARAUserToolsList::OnEntryMovedUp(int iIndex)
{
    if (CDARAUserToolsManager* manager = DARAGetUserToolsManager())
        manager->MoveToolUp(GetTool(iIndex));
}

void CDARAUserToolsList::OnEntryMovedDown(int iIndex)
{
    if (CDARAUserToolsManager* manager = DARAGetUserToolsManager())
        manager->MoveToolDown(GetTool(iIndex));
}

void CDARAUserToolsList::OnCurrentEntryChanged()
{
    m_pParent->OnSelectTool();
}

// ---------------------------------------------------------------- the page

BEGIN_MESSAGE_MAP(CDARAUserToolsPage, CDARAPropertyPage)
    ON_EN_UPDATE(CDARAUserToolsPage::kCommand, OnUpdateTool)
    ON_EN_UPDATE(CDARAUserToolsPage::kArguments, OnUpdateTool)
    ON_EN_UPDATE(CDARAUserToolsPage::kInitialDirectory, OnUpdateTool)
    ON_BN_CLICKED(CDARAUserToolsPage::kBrowse, OnBrowse)
    ON_BN_CLICKED(CDARAUserToolsPage::kArgumentsMenu, OnArgumentsMenu)
    ON_BN_CLICKED(CDARAUserToolsPage::kInitialDirectoryMenu, OnInitialDirectoryMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARAUserToolsPage::CDARAUserToolsPage() : CDARAPropertyPage(kTemplate), m_wndToolsList(this)
{
}

void CDARAUserToolsPage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kInitialDirectoryMenu, m_wndInitialDirMenu);
    DDX_Control(pDX, kArgumentsMenu, m_wndArgumentsMenu);
    DDX_Control(pDX, kToolsList, m_wndToolsList);
    DDX_Text(pDX, kCommand, m_strCommand);
    DDX_Text(pDX, kArguments, m_strArguments);
    DDX_Text(pDX, kInitialDirectory, m_strInitialDirectory);
}

CDARAToolbarCustomize* CDARAUserToolsPage::GetCustomizeSheet() const
{
    return dynamic_cast<CDARAToolbarCustomize*>(GetParent());
}

// The button takes only the handle of the first popup; the menu itself stays with the caller's
// CMenu and must outlive that use. A zero id, a failed load or a missing popup hides the button.
void CDARAUserToolsPage::SetUpMenuButton(CDARAMenuButton& button, UINT uiMenuResId, CMenu& menu)
{
    button.m_bMenuOnRight = TRUE;
    if (uiMenuResId == 0 || !menu.LoadMenu(uiMenuResId)) {
        button.ShowWindow(SW_HIDE);
        return;
    }
    CMenu* popup = menu.GetSubMenu(0);
    button.m_hDropMenu = popup ? popup->GetSafeHmenu() : nullptr;
    button.ShowWindow(button.m_hDropMenu ? SW_SHOW : SW_HIDE);
}

BOOL CDARAUserToolsPage::OnInitDialog()
{
    CDARAPropertyPage::OnInitDialog();
    m_pParentSheet = GetCustomizeSheet();
    m_wndToolsList.AddStandardButtons(CDARAItemListPanel::BUTTON_NEW | CDARAItemListPanel::BUTTON_DELETE |
                                      CDARAItemListPanel::BUTTON_UP | CDARAItemListPanel::BUTTON_DOWN);
    if (m_pParentSheet)
        m_pParentSheet->OnInitToolsPage();

    CDARAUserToolsManager* manager = DARAGetUserToolsManager();
    if (manager) {
        const CObList& tools = manager->GetUserTools();
        for (POSITION pos = tools.GetHeadPosition(); pos;) {
            auto* tool = static_cast<CDARAUserTool*>(tools.GetNext(pos));
            m_wndToolsList.InsertEntry(tool->m_strLabel, reinterpret_cast<DWORD_PTR>(tool));
        }
    }
    SetUpMenuButton(m_wndInitialDirMenu, manager ? manager->m_uiInitialDirMenuId : 0, m_menuInitialDirectory);
    SetUpMenuButton(m_wndArgumentsMenu, manager ? manager->m_uiArgumentsMenuId : 0, m_menuArguments);
    OnSelectTool();
    return TRUE;
}

void CDARAUserToolsPage::OnDestroy()
{
    // The buttons drop their popup handles before the menus that own them are destroyed.
    m_wndArgumentsMenu.m_hDropMenu = nullptr;
    m_wndInitialDirMenu.m_hDropMenu = nullptr;
    m_menuArguments.DestroyMenu();
    m_menuInitialDirectory.DestroyMenu();
    m_pSelTool = nullptr;
    CDARAPropertyPage::OnDestroy();
}

void CDARAUserToolsPage::EnableControls()
{
    const BOOL enable = m_pSelTool != nullptr;
    for (int id : {kCommand, kArguments, kInitialDirectory, kBrowse, kArgumentsMenu, kInitialDirectoryMenu}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    }
}

void CDARAUserToolsPage::OnSelectTool()
{
    if (!GetSafeHwnd())
        return;
    const int current = m_wndToolsList.GetCurrentEntry();
    CDARAUserTool* selected = current >= 0 ? m_wndToolsList.GetTool(current) : nullptr;
    if (selected) {
        m_strCommand = selected->GetCommand();
        m_strArguments = selected->m_strArguments;
        m_strInitialDirectory = selected->m_strInitialDirectory;
    } else {
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
    }
    CDARAUserTool* previous = m_pSelTool;
    // The sheet is told only when the tool differs: first with the old tool while m_pSelTool still
    // points to it, then with the new one once the page shows it. Selecting the same tool again
    // just refreshes the texts.
    if (m_pParentSheet && previous != selected)
        m_pParentSheet->OnBeforeChangeTool(previous);
    m_pSelTool = selected;
    // Showing the texts is no edit of them.
    m_bShowingTool = TRUE;
    // Without the flag, an edit notification during this transfer could run StoreTool while some
    // boxes still show the previous tool, and those texts would land in the new one.
    UpdateData(FALSE);
    m_bShowingTool = FALSE;
    EnableControls();
    if (m_pParentSheet && previous != selected)
        m_pParentSheet->OnAfterChangeTool(selected);
}

CDARAUserTool* CDARAUserToolsPage::CreateNewTool()
{
    CDARAUserToolsManager* manager = DARAGetUserToolsManager();
    if (!manager)
        return nullptr;
    // Ids 100..109 give a capacity of 10, and a reversed range gives 0. The manager refuses a full
    // range too, but silently; this test is what lets the user know.
    const int capacity = manager->m_uiLastID >= manager->m_uiFirstID
                             ? static_cast<int>(manager->m_uiLastID - manager->m_uiFirstID + 1)
                             : 0;
    if (manager->GetUserTools().GetCount() >= capacity) {
        CString text;
        text.Format(CDARAToolbarCustomize::LoadLibraryString(kTooManyTools), capacity);
        CDARAFrameImpl::s_pfnNotifyUser(this, text);
        return nullptr;
    }
    return manager->CreateNewTool();
}

void CDARAUserToolsPage::StoreTool()
{
    if (!GetSafeHwnd())
        return;
    UpdateData(TRUE);
    if (!m_pSelTool)
        return;
    // Edit notifications lead here, so SetCommand looks for the icon again after each change to
    // the command; an unchanged command returns early there.
    m_pSelTool->SetCommand(m_strCommand);
    m_pSelTool->m_strArguments = m_strArguments;
    m_pSelTool->m_strInitialDirectory = m_strInitialDirectory;
}

void CDARAUserToolsPage::OnUpdateTool()
{
    if (m_bShowingTool)
        return;
    if (!m_pSelTool) {
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
        return;
    }
    StoreTool();
}

void CDARAUserToolsPage::OnBrowse()
{
    CDARAUserToolsManager* manager = DARAGetUserToolsManager();
    if (!manager || !m_pSelTool)
        return;
    CFileDialog dialog(TRUE, manager->m_strDefExt, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       manager->m_strFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    SetDlgItemText(kCommand, dialog.GetPathName());
    // Stores the path whether or not setting the text has already run OnUpdateTool; storing the
    // same command twice leaves the icon alone.
    StoreTool();
}

void CDARAUserToolsPage::TypeMacro(CDARAMenuButton& button, int nEditId)
{
    if (button.m_nChosenCommand <= 0)
        return;
    // The menu command doubles as a string id. A failed load leaves the zeroed buffer empty, so
    // nothing is typed.
    wchar_t text[512] = {};
    ::LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(button.m_nChosenCommand), text, 511);
    CWnd* edit = GetDlgItem(nEditId);
    if (!edit)
        return;
    // WM_CHAR makes the edit insert at its caret, or replace its selection, as typing does;
    // setting the whole text would lose what is already there.
    for (const wchar_t* ch = text; *ch; ++ch)
        edit->SendMessage(WM_CHAR, *ch);
}

void CDARAUserToolsPage::OnArgumentsMenu()
{
    TypeMacro(m_wndArgumentsMenu, kArguments);
}

void CDARAUserToolsPage::OnInitialDirectoryMenu()
{
    TypeMacro(m_wndInitialDirMenu, kInitialDirectory);
}

BOOL CDARAUserToolsPage::OnKillActive()
{
    if (!CDARAPropertyPage::OnKillActive())
        return FALSE;
    CDARAUserToolsManager* manager = DARAGetUserToolsManager();
    // FALSE keeps the page active, so the sheet can hold the user here until its check of the
    // tools passes. Without a sheet or a manager the page may be left.
    return !m_pParentSheet || !manager || m_pParentSheet->CheckToolsValidity(manager->GetUserTools());
}

void CDARAUserToolsPage::OnOK()
{
    StoreTool();
    CDARAPropertyPage::OnOK();
}
