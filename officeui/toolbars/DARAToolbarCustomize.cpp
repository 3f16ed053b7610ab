/*
 * Runs the modeless property sheet in which the user customizes toolbars, menus, keys and tools.
 * The constructor builds the pages and a catalogue of sample buttons, one owned list per category
 * plus a list of all commands, filled from menus through AddMenuCommands and AddButton. Fill
 * functions and text lookups read that catalogue. Create opens the window and puts the frame into
 * customize mode, where its bars stay live and its other children are disabled. Destroying the
 * window ends that mode and deletes the sheet, so the object must live on the heap.
 */
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/controls/DARAEdit.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARACommandText.h"
#include "officeui/toolbars/DARACustomizePage.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAKeyboardPage.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAMenuPage.h"
#include "officeui/toolbars/DARAMouseManager.h"
#include "officeui/toolbars/DARAMousePage.h"
#include "officeui/toolbars/DARAOptionsPage.h"
#include "officeui/toolbars/DARAToolbarsPage.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/toolbars/DARAUserToolsPage.h"

#include "classlib/ReBar.h"

#include <cwctype>

IMPLEMENT_DYNAMIC(CDARAToolbarCustomize, CDARAPropertySheet)

CDARAToolbarCustomize* CDARAToolbarCustomize::s_pCurrent = nullptr;

// A control id followed by its help topic: 16601 is 0x40D9, so its topic is 0x450D9. WindowProc
// adds the same 0x41000 when it answers WM_HELP, so the two must change together.
#define DARA_HELP_PAIR(id) id, 0x41000 + (id)
// Pairs of control id and help topic, closed by a pair of zeros that marks the end for the reader
// of the table.
const DWORD CDARAToolbarCustomize::s_helpIds[] = {
    DARA_HELP_PAIR(16601), DARA_HELP_PAIR(16602), DARA_HELP_PAIR(16603), DARA_HELP_PAIR(16611),
    DARA_HELP_PAIR(16612), DARA_HELP_PAIR(16613), DARA_HELP_PAIR(16614), DARA_HELP_PAIR(16615),
    DARA_HELP_PAIR(16616), DARA_HELP_PAIR(16617), DARA_HELP_PAIR(16621), DARA_HELP_PAIR(16622),
    DARA_HELP_PAIR(16623), DARA_HELP_PAIR(16624), DARA_HELP_PAIR(16625), DARA_HELP_PAIR(16626),
    DARA_HELP_PAIR(16631), DARA_HELP_PAIR(16632), DARA_HELP_PAIR(16633), DARA_HELP_PAIR(16634),
    DARA_HELP_PAIR(16601), DARA_HELP_PAIR(16641), DARA_HELP_PAIR(16642), DARA_HELP_PAIR(16643),
    DARA_HELP_PAIR(16644), DARA_HELP_PAIR(16645), DARA_HELP_PAIR(16646), DARA_HELP_PAIR(16647),
    DARA_HELP_PAIR(16651), DARA_HELP_PAIR(16652), DARA_HELP_PAIR(16653), DARA_HELP_PAIR(16654),
    DARA_HELP_PAIR(16655), DARA_HELP_PAIR(16656), DARA_HELP_PAIR(16657), 0, 0,
};
#undef DARA_HELP_PAIR

namespace {

// "File" + "Save as" -> "FileSaveAs": the letter after each space becomes
// upper case and the spaces go, so that equal item texts under different
// menus differ.
CString MenuPathText(const CString& strPath)
{
    CString result;
    BOOL upper = FALSE;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const wchar_t ch = strPath[i];
        // What follows a tab is the item's shortcut, not its name.
        if (ch == L'\t')
            break;
        if (ch == L' ') {
            // The space itself is dropped; several in a row still raise just the one letter that
            // follows them.
            upper = TRUE;
            continue;
        }
        result += upper ? static_cast<wchar_t>(towupper(ch)) : ch;
        upper = FALSE;
    }
    return result;
}

// The frame's children that hold the bars being customized: dock bars,
// Outlook-style bars, rebars and toolbars.
BOOL StaysEnabledWhileCustomizing(HWND hwnd)
{
    // Rebars are recognised by window class name first, so one without a C++ object behind it
    // stays enabled too.
    wchar_t className[64] = {};
    ::GetClassNameW(hwnd, className, 63);
    if (lstrcmpiW(className, REBARCLASSNAMEW) == 0)
        return TRUE;
    // The permanent lookup makes no temporary object. A window that no C++ object is attached to
    // counts as something other than a bar and gets disabled.
    CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
    if (!pWnd)
        return FALSE;
    // IsKindOf accepts derived classes as well, so an application's own toolbar class needs no
    // entry here.
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CDockBar), RUNTIME_CLASS(CDARADockBar), RUNTIME_CLASS(CDARAOutlookBar),
                                  RUNTIME_CLASS(CReBar), RUNTIME_CLASS(CDARAToolBar)}) {
        if (pWnd->IsKindOf(pClass))
            return TRUE;
    }
    return FALSE;
}

// The library frame's implementation, or null for another kind of frame.
CDARAFrameImpl* FrameImplOf(CFrameWnd* pFrame)
{
    // The two frame classes are tried one after the other; a null frame fails both casts and gives
    // null.
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, pFrame))
        return &frame->GetFrameImpl();
    if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pFrame))
        return &mdi->GetFrameImpl();
    return nullptr;
}

// Ids 0 and -1 do not count as commands, so a category that holds nothing but submenu buttons is
// treated as empty. A null list is empty too.
BOOL ListHasCommands(const CObList* pList)
{
    if (!pList)
        return FALSE;
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CDARAToolbarButton*>(pList->GetNext(pos));
        if (button->m_nID != 0 && button->m_nID != static_cast<UINT>(-1))
            return TRUE;
    }
    return FALSE;
}

// Category names in the order first used, each with its button list as the
// item's data; the all-commands category last.
template <class Control>
void FillCategories(const CDARAToolbarCustomize& sheet, Control& wndCategory, BOOL bAddEmpty)
{
    const CStringList& names = sheet.GetCategoryNames();
    // The item data is the sheet's own list, not a copy: the control must not free it or use it
    // after the sheet is gone.
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString& name = names.GetNext(pos);
        const CObList* pList = sheet.GetCategory(name);
        if (bAddEmpty || ListHasCommands(pList)) {
            // AddString returns where the item really landed, which in a sorted control need not
            // be the end, so the data is set by that index.
            const int index = wndCategory.AddString(name);
            wndCategory.SetItemData(index, reinterpret_cast<DWORD_PTR>(pList));
        }
    }
    const int index = wndCategory.AddString(sheet.GetAllCommandsName());
    wndCategory.SetItemData(index, reinterpret_cast<DWORD_PTR>(sheet.GetCategory(sheet.GetAllCommandsName())));
}

}  // namespace

namespace {

BOOL AskYesNo(CWnd* pParent, LPCTSTR lpszText)
{
    return ::MessageBoxW(pParent ? pParent->GetSafeHwnd() : nullptr, lpszText, L"", MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

}  // namespace

// Questions go through this pointer, so they can be answered without a message box by putting
// another function here.
BOOL (*CDARAToolbarCustomize::s_pfnAskYesNo)(CWnd*, LPCTSTR) = AskYesNo;

BOOL CDARAToolbarCustomize::AskUser(CWnd* pParent, UINT uiQuestion, const CString& strName)
{
    // Each %1 in the loaded question gives way to the name before the question is asked.
    CString strText = LoadLibraryString(uiQuestion);
    strText.Replace(L"%1", strName);
    return s_pfnAskYesNo(pParent, strText);
}

CString CDARAToolbarCustomize::LoadLibraryString(UINT uiId)
{
    // The scope has to be open before AfxGetResourceHandle is called, because the string is loaded
    // from the handle in force at that moment.
    CDARAResourceScope scope;
    // Zeroed, so a missing string comes back as an empty text. At most 511 characters fit, since
    // the 512 passed on include the terminator.
    wchar_t buffer[513] = {};
    ::LoadStringW(AfxGetResourceHandle(), uiId, buffer, 512);
    return CString(buffer);
}

CDARAToolbarCustomize::CDARAToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus, UINT uiFlags,
                                             CList<CRuntimeClass*, CRuntimeClass*>* plistCustomPages)
    : CDARAPropertySheet(L"", pWndParentFrame), m_pParentFrame(pWndParentFrame),
      m_bAutoSetFromMenus(bAutoSetFromMenus), m_uiFlags(uiFlags)
{
    m_bSaveMenuAmps = (uiFlags & kKeepAmpersands) != 0;
    // Custom pages are given as run-time classes and created here. An object that turns out not to
    // be a property page is deleted at once; the others belong to the sheet.
    if (plistCustomPages) {
        for (POSITION pos = plistCustomPages->GetHeadPosition(); pos;) {
            CRuntimeClass* pClass = plistCustomPages->GetNext(pos);
            CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
            if (auto* page = dynamic_cast<CPropertyPage*>(pObject))
                m_listCustomPages.AddTail(page);
            else
                delete pObject;
        }
    }
    // Only the classic look lets the user switch the menu look; the others
    // keep their own.
    if (!CDARAVisualManager::GetInstance()->IsCustomizeDialogClassic())
        m_uiFlags &= ~static_cast<UINT>(kMenuLook);
    m_uiFlags &= ~static_cast<UINT>(0x40);

    m_pCustomizePage = new CDARACustomizePage;
    m_pToolbarsPage = new CDARAToolbarsPage(pWndParentFrame);
    // Null for a missing frame or one of another kind, hence the test before each use below.
    CDARAFrameImpl* pImpl = FrameImplOf(pWndParentFrame);
    m_pOptionsPage = new CDARAOptionsPage(pImpl && pImpl->m_pMenuBar);

    // Several pages are created even if they are not added below. This one must exist in any case,
    // because SetAllCategory is called on it further down; the destructor frees them, shown or
    // not.
    m_pKeyboardPage = new CDARAKeyboardPage(pWndParentFrame, bAutoSetFromMenus);
    if ((m_uiFlags & kNoUserTools) == 0)
        m_pToolsPage = new CDARAUserToolsPage;

    AddPage(m_pCustomizePage);
    AddPage(m_pToolbarsPage);
    if (m_pToolsPage && DARAGetUserToolsManager())
        AddPage(m_pToolsPage);
    // Without a keyboard manager and an accelerator table in the frame there are no keys to edit,
    // so the page is left out.
    if (CDARAKeyboardManager::GetInstance() && pWndParentFrame && pWndParentFrame->m_hAccelTable)
        AddPage(m_pKeyboardPage);
    m_pMenuPage = new CDARAMenuPage(pWndParentFrame, bAutoSetFromMenus);
    if (DARAGetContextMenuManager() || (pImpl && pImpl->m_pMenuBar))
        AddPage(m_pMenuPage);
    m_pMousePage = new CDARAMousePage;
    if (DARAGetMouseManager())
        AddPage(m_pMousePage);
    // Custom pages come after the built-in ones but before the options page, which stays last.
    for (POSITION pos = m_listCustomPages.GetHeadPosition(); pos;)
        AddPage(m_listCustomPages.GetNext(pos));
    AddPage(m_pOptionsPage);

    SetTitle(LoadLibraryString(kCaption));
    // Must be set before the first AddButton: CategoryList compares with this name to keep the
    // all-commands list out of the category names, and AddButton to end its recursion.
    m_strAllCommands = LoadLibraryString(kAllCommandsName);
    m_pCustomizePage->SetAllCategory(m_strAllCommands);
    m_pKeyboardPage->SetAllCategory(m_strAllCommands);

    if (m_bAutoSetFromMenus)
        SetupFromMenus();

    // The new-menu item: dragged onto a bar it makes an empty menu there.
    const CString strNewMenu = LoadLibraryString(kNewMenuName);
    // The item's own text serves as its category name, so it gets a category to itself besides its
    // entry among all commands.
    AddButton(strNewMenu, CDARAToolbarMenuButton(0, nullptr, -1, strNewMenu));
}

// The catalogue owns its buttons as well as its lists. All-commands entries are separate copies,
// so no button is deleted twice.
CDARAToolbarCustomize::~CDARAToolbarCustomize()
{
    for (auto& entry : m_buttonsByCategory) {
        CObList* pList = entry.second;
        while (!pList->IsEmpty())
            delete pList->RemoveHead();
        delete pList;
    }
    delete m_pCustomizePage;
    delete m_pToolbarsPage;
    delete m_pOptionsPage;
    delete m_pKeyboardPage;
    delete m_pMousePage;
    delete m_pToolsPage;
    delete m_pMenuPage;
    while (!m_listCustomPages.IsEmpty())
        delete m_listCustomPages.RemoveHead();
}

// Finds a category's list, or makes an empty one when bCreate is set; otherwise an unknown name
// gives null.
CObList* CDARAToolbarCustomize::CategoryList(const CString& strCategory, BOOL bCreate)
{
    const std::wstring key(static_cast<LPCWSTR>(strCategory));
    auto found = m_buttonsByCategory.find(key);
    if (found != m_buttonsByCategory.end())
        return found->second;
    if (!bCreate)
        return nullptr;
    auto* pList = new CObList;
    m_buttonsByCategory[key] = pList;
    // The map finds a list by name, while this string list keeps the order of first use for
    // display. The all-commands name stays out, as FillCategories adds it last by itself.
    if (strCategory != m_strAllCommands)
        m_lstCategories.AddTail(strCategory);
    return pList;
}

const CObList* CDARAToolbarCustomize::GetCategory(LPCTSTR lpszCategory) const
{
    if (!lpszCategory)
        return nullptr;
    auto found = m_buttonsByCategory.find(lpszCategory);
    return found == m_buttonsByCategory.end() ? nullptr : found->second;
}

// Turns "&Save\tCtrl+S" into "Save", or into "&Save" when the sheet was told to keep ampersands.
CString CDARAToolbarCustomize::CatalogueText(CString strText) const
{
    if (!m_bSaveMenuAmps)
        strText.Remove(L'&');
    const int tab = strText.Find(L'\t');
    if (tab >= 0)
        strText = strText.Left(tab);
    return strText;
}

// Puts a copy of the button into a category and into the all-commands list. Buttons that may not
// be customized, barred commands, duplicates and items left without any text are silently skipped.
void CDARAToolbarCustomize::AddButton(LPCTSTR lpszCategory, const CDARAToolbarButton& button, int iInsertAfter)
{
    if (!lpszCategory || !button.CanBeCustomized() || CDARAToolBar::IsCommandBarred(button.m_nID))
        return;
    CString strText = button.m_strText;
    strText.Trim();
    BOOL bUserTool = FALSE;
    CDARAUserToolsManager* pTools = DARAGetUserToolsManager();
    // A user tool takes its label from the tools manager rather than from the button; an id whose
    // tool no longer exists is not listed.
    if (pTools && pTools->IsUserToolCmd(button.m_nID)) {
        const CDARAUserTool* pTool = pTools->FindTool(button.m_nID);
        if (!pTool)
            return;
        strText = pTool->m_strLabel;
        bUserTool = TRUE;
    }
    if (!strText.IsEmpty()) {
        strText = CatalogueText(strText);
    } else if (button.m_nID != static_cast<UINT>(-1)) {
        strText = DARAGetCommandMenuText(button.m_nID);
    }
    if (strText.IsEmpty())
        return;

    const CString strCategory(lpszCategory);
    CObList* pList = CategoryList(strCategory, TRUE);
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        auto* existing = static_cast<CDARAToolbarButton*>(pList->GetNext(pos));
        // Commands are the same if their ids match, whatever their texts. Submenus all share id
        // -1, so their texts decide.
        const BOOL same = button.m_nID != static_cast<UINT>(-1) ? existing->m_nID == button.m_nID
                                                                 : existing->m_strText == button.m_strText;
        if (same) {
            if (existing->m_strText.IsEmpty())
                existing->m_strText = button.m_strText;
            return;
        }
    }

    // Created through its run-time class so that the copy keeps the derived type. The caller's
    // button is often a temporary and cannot be stored itself.
    auto* pNew = static_cast<CDARAToolbarButton*>(button.GetRuntimeClass()->CreateObject());
    if (!pNew)
        return;
    pNew->CopyFrom(button);
    // Set after CopyFrom, so that the cleaned text replaces the source's own.
    pNew->m_strText = strText;
    if (bUserTool)
        pNew->SetImage(0);
    // The new button goes in front of the one at this index: with 1, the list A, B, C becomes A,
    // new, B, C. A negative index or one past the end appends.
    POSITION before = iInsertAfter < 0 ? nullptr : pList->FindIndex(iInsertAfter);
    if (before)
        pList->InsertBefore(before, pNew);
    else
        pList->AddTail(pNew);

    // The second call works on the all-commands list, so it goes no deeper. It makes its own
    // duplicate check, so a command found in two categories is listed there once.
    if (strCategory != m_strAllCommands)
        AddButton(m_strAllCommands, button, -1);
    pNew->OnAddToCustomizePage();
}

// Walks a menu and its submenus and catalogues the commands. Without a category they go to the
// all-commands list alone. bPopup also lists the submenus themselves as menu buttons.
void CDARAToolbarCustomize::AddMenuCommands(const CMenu* pMenu, BOOL bPopup, LPCTSTR lpszCategory,
                                            LPCTSTR lpszMenuPath)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return;
    BOOL bWindowsMenu = FALSE;
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        // The platform gives 0 for a separator and -1 for an item that opens a submenu.
        const UINT uiCmd = pMenu->GetMenuItemID(i);
        wchar_t buffer[257] = {};
        pMenu->GetMenuString(i, buffer, 256, MF_BYPOSITION);
        CString strText(buffer);
        if (!m_bSaveMenuAmps)
            strText.Remove(L'&');
        if (uiCmd == 0)
            continue;
        if (uiCmd == static_cast<UINT>(-1)) {
            CMenu* pSubMenu = pMenu->GetSubMenu(i);
            const UINT uiTearOffId = DARAGetTearOffMenuManager() ? CDARATearOffMenuManager::ParseTearOffId(strText) : 0;
            // The outermost menu names the category and deeper ones inherit it: a command under
            // File, Export is filed under "File". Ampersands are always removed here, even if the
            // item texts keep theirs.
            CString strSubCategory = lpszCategory ? CString(lpszCategory) : strText;
            strSubCategory.Remove(L'&');
            if (m_bAutoSetFromMenus) {
                if (bPopup && pSubMenu) {
                    CDARAToolbarMenuButton menuButton(static_cast<UINT>(-1), pSubMenu->GetSafeHmenu(), -1, strText);
                    menuButton.SetTearOffId(uiTearOffId);
                    AddButton(strSubCategory, menuButton);
                }
                // Titles are joined without a space: "File" and "Export" give "FileExport", and
                // the command "As text" below them later becomes "FileExportAsText".
                const CString strPath = CString(lpszMenuPath ? lpszMenuPath : L"") + strText;
                AddMenuCommands(pSubMenu, bPopup, strSubCategory, strPath);
            } else {
                AddMenuCommands(pSubMenu, bPopup);
            }
            continue;
        }
        // The flag belongs to this menu level alone, and a walk without bPopup, such as the one
        // from SetupFromMenus, never sets it.
        if (bPopup && uiCmd >= 0xE130 && uiCmd <= 0xE13F)
            bWindowsMenu = TRUE;
        // The placeholder item is not listed; the user's tools take its place.
        if (lpszCategory && DARAGetUserToolsManager() && uiCmd == DARAGetUserToolsManager()->m_uiPlaceholderID) {
            AddUserTools(lpszCategory);
            continue;
        }
        CDARAToolbarButton button(uiCmd, -1, strText);
        if (lpszMenuPath)
            button.m_strTextCustom = MenuPathText(CString(lpszMenuPath) + button.m_strText);
        AddButton(lpszCategory ? lpszCategory : static_cast<LPCTSTR>(m_strAllCommands), button);
    }
    // The window list's menu offers the frame's windows dialog too.
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, m_pParentFrame);
    if (bWindowsMenu && lpszCategory && pMDIFrame && pMDIFrame->m_uiWindowsDlgMenuId != 0 &&
        pMDIFrame->m_bShowWindowsDlgAlways)
        AddButton(lpszCategory,
                  CDARAToolbarButton(pMDIFrame->m_uiWindowsDlgMenuId, -1, pMDIFrame->m_strWindowsDlgMenuText));
}

void CDARAToolbarCustomize::SetupFromMenus()
{
    // The documents' menus first: their commands come before the frame's.
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pDocManager) {
        for (POSITION pos = pApp->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
            auto* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->m_pDocManager->GetNextDocTemplate(pos));
            // Templates of other kinds, or without a shared menu, have nothing to read here.
            if (!pTemplate || !pTemplate->m_hMenuShared)
                continue;
            CMenu menu;
            menu.Attach(pTemplate->m_hMenuShared);
            AddMenuCommands(&menu, FALSE);
            // The template still owns the menu. Without Detach, the CMenu destructor would destroy
            // it.
            menu.Detach();
        }
    }
    if (!m_pParentFrame)
        return;
    HMENU hMenu = m_pParentFrame->m_hMenuDefault;
    // The frame's default menu comes first; the library frame's own handle is used when there is
    // none.
    if (!hMenu) {
        if (CDARAFrameImpl* pImpl = FrameImplOf(m_pParentFrame))
            hMenu = pImpl->m_hDefaultMenu;
    }
    if (!hMenu)
        return;
    CMenu menu;
    menu.Attach(hMenu);
    AddMenuCommands(&menu, FALSE);
    menu.Detach();
}

void CDARAToolbarCustomize::AddUserTools(LPCTSTR lpszCategory)
{
    CDARAUserToolsManager* pTools = DARAGetUserToolsManager();
    if (!pTools)
        return;
    const CObList& tools = pTools->GetUserTools();
    for (POSITION pos = tools.GetHeadPosition(); pos;) {
        const auto* pTool = static_cast<const CDARAUserTool*>(tools.GetNext(pos));
        // AddButton looks the tool up again by its id, so the label finally listed is the
        // manager's.
        AddButton(lpszCategory, CDARAToolbarButton(pTool->m_uiCmdId, 0, pTool->m_strLabel), -1);
    }
}

// Combo boxes and list boxes share no base class with AddString, so this and the list box version
// both go through one template.
void CDARAToolbarCustomize::FillCategoriesComboBox(CComboBox& wndCategory, BOOL bAddEmpty) const
{
    FillCategories(*this, wndCategory, bAddEmpty);
}

void CDARAToolbarCustomize::FillCategoriesListBox(CListBox& wndCategory, BOOL bAddEmpty) const
{
    FillCategories(*this, wndCategory, bAddEmpty);
}

void CDARAToolbarCustomize::FillAllCommandsList(CListBox& wndListOfCommands) const
{
    wndListOfCommands.ResetContent();
    const CObList* pList = GetCategory(m_strAllCommands);
    if (!pList)
        return;
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CDARAToolbarButton*>(pList->GetNext(pos));
        const int index =
            wndListOfCommands.AddString(button->m_strTextCustom.IsEmpty() ? button->m_strText : button->m_strTextCustom);
        // The data is the command id here, not a pointer as in the category controls.
        wndListOfCommands.SetItemData(index, button->m_nID);
    }
}

// The text belongs to the catalogue's button, so the pointer must not outlive the sheet. Null if
// the command is not listed.
LPCTSTR CDARAToolbarCustomize::GetCommandName(UINT uiCmd) const
{
    const CObList* pList = GetCategory(m_strAllCommands);
    if (!pList)
        return nullptr;
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CDARAToolbarButton*>(pList->GetNext(pos));
        if (button->m_nID == uiCmd)
            return button->m_strText;
    }
    return nullptr;
}

int CDARAToolbarCustomize::GetCountInCategory(LPCTSTR lpszItemName, const CObList& lstCommands) const
{
    int count = 0;
    for (POSITION pos = lstCommands.GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CDARAToolbarButton*>(lstCommands.GetNext(pos));
        if (button->m_strText == lpszItemName)
            ++count;
    }
    return count;
}

CString CDARAToolbarCustomize::GetListedText(const CDARAToolbarButton& button, const CObList& lstCategory,
                                             BOOL bAllCommands) const
{
    // The count includes the button itself, so more than 1 means another item reads the same and
    // the path text is needed to tell them apart. In the all-commands list the path text is used
    // whenever there is one.
    if (!button.m_strTextCustom.IsEmpty() &&
        (bAllCommands || GetCountInCategory(button.m_strText, lstCategory) > 1))
        return button.m_strTextCustom;
    return button.m_strText;
}

void CDARAToolbarCustomize::EnableUserDefinedToolbars(BOOL bEnable)
{
    m_pToolbarsPage->EnableUserDefinedToolbars(bEnable);
}

void CDARAToolbarCustomize::ShowToolBar(CDARAToolBar* pToolBar, BOOL bShow)
{
    m_pToolbarsPage->ShowToolBar(pToolBar, bShow);
}

BOOL CDARAToolbarCustomize::Create()
{
    const DWORD style = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    const DWORD exStyle = (m_uiFlags & kContextHelp) ? WS_EX_CONTEXTHELP : 0;
    if ((m_uiFlags & kNoHelp) == 0) {
        // The platform's sheet enables Help for each page by the page's own flag.
        m_psh.dwFlags |= PSH_HASHELP;
        // The flags must be set before the sheet is created, since the pages are handed over then.
        for (int i = 0; i < GetPageCount(); ++i)
            GetPage(i)->m_psp.dwFlags |= PSP_HASHELP;
    }
    if (!CDARAPropertySheet::Create(m_pParentFrame, style, exStyle))
        return FALSE;
    s_pCurrent = this;
    // Entered only once the window exists, so a failed creation leaves the frame as it was.
    // PostNcDestroy leaves the mode again.
    EnableCustomizeMode(TRUE);
    return TRUE;
}

BOOL CDARAToolbarCustomize::OnEditToolbarMenuImage(CWnd* pWndParent, CBitmap& bitmap, int nBitsPerPixel)
{
    CDARAButtonImageEditor editor(&bitmap, pWndParent, nBitsPerPixel);
    return editor.DoModal() == IDOK;
}

BOOL CDARAToolbarCustomize::OnInitDialog()
{
    const BOOL result = CDARAPropertySheet::OnInitDialog();
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    CWnd* pOk = GetDlgItem(IDOK);
    int cancelTop = 0;
    if (pCancel) {
        CRect rectCancel;
        pCancel->GetWindowRect(&rectCancel);
        // Child windows are placed in client coordinates, so the screen rectangle is converted
        // first.
        ScreenToClient(&rectCancel);
        cancelTop = rectCancel.top;
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        // Makes room for a button row below the pages: a Cancel button 23 pixels high adds 39 to
        // the height.
        SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height() + rectCancel.Height() + 16,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rectClient;
        GetClientRect(&rectClient);
        // Placed from the client size read after the resize, 8 pixels from the right edge: a
        // client width of 400 and a button 75 wide put it at 317.
        pCancel->SetWindowPos(nullptr, rectClient.right - rectCancel.Width() - 8, rectCancel.top + 4, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pCancel->ShowWindow(SW_SHOW);
        pCancel->EnableWindow(TRUE);
        // OK is hidden below, so the default button style moves to Cancel.
        if (pOk && (pOk->GetStyle() & BS_DEFPUSHBUTTON)) {
            pOk->ModifyStyle(BS_DEFPUSHBUTTON, 0);
            pCancel->ModifyStyle(0, BS_DEFPUSHBUTTON);
        }
        pCancel->SetWindowText(LoadLibraryString(kCancelCaption));
    }
    if (pOk)
        pOk->ShowWindow(SW_HIDE);
    if (CWnd* pApply = GetDlgItem(0x3021))
        pApply->ShowWindow(SW_HIDE);
    if (CWnd* pHelp = GetDlgItem(IDHELP)) {
        if (m_uiFlags & kNoHelp) {
            pHelp->ShowWindow(SW_HIDE);
            // The help button is subclassed once; if it is already attached, the first test skips
            // a second attempt.
            pHelp->EnableWindow(FALSE);
        } else if (m_wndHelpButton.GetSafeHwnd() || m_wndHelpButton.SubclassWindow(pHelp->GetSafeHwnd())) {
            // An image button at the left, level with Cancel.
            m_wndHelpButton.ShowWindow(SW_SHOW);
            m_wndHelpButton.EnableWindow(TRUE);
            {
                CDARAResourceScope scope;
                m_wndHelpButton.SetImage(DARAAllowsHighColorImages() ? kHelpImageHighColor : kHelpImage);
            }
            // The text goes before SizeToContent, so that the button is measured for its image
            // alone.
            m_wndHelpButton.SetWindowText(L"");
            m_wndHelpButton.SizeToContent();
            CRect rectClient;
            GetClientRect(&rectClient);
            m_wndHelpButton.SetWindowPos(nullptr, rectClient.left + 8, cancelTop, 0, 0,
                                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return result;
}

void CDARAToolbarCustomize::EnableCustomizeMode(BOOL bEnable)
{
    // Repeated calls do nothing, so PostNcDestroy can switch the mode off without knowing whether
    // it was ever on.
    if (m_bCustomizeModeOn == bEnable)
        return;
    m_bCustomizeModeOn = bEnable;
    HCURSOR previousCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    CFrameWnd* pFrame = m_pParentFrame;
    if (pFrame && pFrame->GetSafeHwnd()) {
        // Everything in the frame but the bars waits while the bars are edited.
        for (HWND child = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (StaysEnabledWhileCustomizing(child))
                continue;
            ::EnableWindow(child, !bEnable);
        }
        // Floating panes too; floating toolbars take the commands dragged to them.
        CDARAFrameImpl* impl = FrameImplOf(pFrame);
        if (CDARADockManager* manager = impl ? impl->m_pDockManager : nullptr) {
            const CObList& minis = manager->GetMiniFrames();
            for (POSITION pos = minis.GetHeadPosition(); pos;) {
                auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, minis.GetNext(pos));
                if (!mini || !mini->GetSafeHwnd() || DYNAMIC_DOWNCAST(CDARAToolBar, mini->GetFirstControlBar()))
                    continue;
                mini->EnableWindow(!bEnable);
            }
        }
        // Drawing is held back while every bar changes mode. Each lock needs the unlock below, or
        // the frame would stay unpainted.
        pFrame->LockWindowUpdate();
    }
    CDARAToolBar::SwitchCustomizeMode(bEnable);
    if (pFrame && pFrame->GetSafeHwnd()) {
        static const UINT s_customize = ::RegisterWindowMessageW(L"VIVOVADODE_CUSTOMIZE");
        // Sent, not posted, so the frame has handled the change before drawing resumes. The
        // parameter is nonzero on entering the mode and 0 on leaving it.
        pFrame->SendMessage(s_customize, bEnable);
        pFrame->UnlockWindowUpdate();
        if (!bEnable) {
            // Focus goes to the active child frame, or to the main frame itself when there is
            // none. The message is posted so that it arrives after the present teardown.
            CFrameWnd* pActive = pFrame->GetActiveFrame();
            ::PostMessageW((pActive ? pActive : pFrame)->GetSafeHwnd(), WM_SETFOCUS, 0, 0);
        }
    }
    ::SetCursor(previousCursor);
}

BOOL CDARAToolbarCustomize::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDCANCEL: {
        CDARAUserToolsManager* pTools = DARAGetUserToolsManager();
        // Closing is refused while the user's tools fail their check; the tools page comes to the
        // front instead. Without that page or a tools manager, nothing is checked.
        if (pTools && m_pToolsPage &&
            !CheckToolsValidity(pTools->GetUserTools())) {
            if (GetActivePage() != m_pToolsPage)
                SetActivePage(m_pToolsPage);
            return TRUE;
        }
        // The sheet is modeless, so it is destroyed rather than ended. This leads to
        // PostNcDestroy, which deletes the object: no member may be touched afterwards.
        DestroyWindow();
        return TRUE;
    }
    case IDHELP:
        SendCustomizeHelp();
        return TRUE;
    default:
        return CDARAPropertySheet::OnCommand(wParam, lParam);
    }
}

void CDARAToolbarCustomize::SendCustomizeHelp()
{
    static const UINT s_help = ::RegisterWindowMessageW(L"VIVOVADODE_CUSTOMIZEHELP");
    // The frame receives the active page's index and the sheet itself; without a frame window the
    // request is dropped.
    if (m_pParentFrame && m_pParentFrame->GetSafeHwnd())
        m_pParentFrame->SendMessage(s_help, GetActiveIndex(), reinterpret_cast<LPARAM>(this));
}

LRESULT CDARAToolbarCustomize::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        // The sheet is the current one from its creation on, so that its own set-up and its
        // pages' already find it.
        const LRESULT result = CDARAPropertySheet::WindowProc(message, wParam, lParam);
        // A result of -1 means that creation failed, and such a sheet must not become the current
        // one.
        if (result != -1) {
            if (m_uiFlags & kContextHelp)
                ModifyStyleEx(0, WS_EX_CONTEXTHELP);
            s_pCurrent = this;
        }
        return result;
    }
    if (message == WM_HELP) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        CWinApp* app = AfxGetApp();
        // With context help on, a control's question opens its own popup topic; in all other cases
        // the frame is asked for help on the whole page.
        if ((m_uiFlags & kContextHelp) && info && info->iContextType == HELPINFO_WINDOW && app)
            app->WinHelp(0x41000 + static_cast<DWORD>(info->iCtrlId), HELP_CONTEXTPOPUP);
        else
            SendCustomizeHelp();
        return TRUE;
    }
    if (message == WM_CONTEXTMENU && (m_uiFlags & kContextHelp)) {
        // Without a workspace state the message falls through to the base class.
        if (CDARAWorkspaceState* workspace = DARAGetWorkspaceState()) {
            CWnd* pWnd = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
            workspace->OnWorkspaceContextHelp(pWnd ? pWnd : this, s_helpIds);
            return 0;
        }
    }
    return CDARAPropertySheet::WindowProc(message, wParam, lParam);
}

void CDARAToolbarCustomize::PostNcDestroy()
{
    // Cleared first, so that code run while the bars leave customize mode no longer finds this
    // sheet. Another sheet that has become current meanwhile is left alone.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    // Done here so that the frame is enabled again however the window was closed. It must precede
    // the deletion, as it uses the frame pointer and the mode flag.
    EnableCustomizeMode(FALSE);
    CDARAPropertySheet::PostNcDestroy();
    delete this;
}
