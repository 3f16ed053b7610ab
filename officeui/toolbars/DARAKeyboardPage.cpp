/*
 * Lets the user view, assign and remove shortcut keys for commands, one view at a time. The chosen
 * view, a template or the parent frame, fills m_table with a copy of its accelerator table; the
 * chosen category fills the command list, and the chosen command lists its keys out of m_table.
 * Assigning and removing edit m_table and then install it whole through the keyboard manager. The
 * key list stores indexes into m_table, so it must be refilled whenever entries move.
 */
#include "officeui/toolbars/DARAKeyboardPage.h"

#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "classlib/DataExchange.h"
#include "classlib/DocTemplate.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDARAKeyboardPage, CDARAPropertyPage)
    ON_CBN_SELCHANGE(CDARAKeyboardPage::kViewType, OnSelchangeViewType)
    ON_CBN_SELCHANGE(CDARAKeyboardPage::kCategories, OnSelchangeCategory)
    ON_LBN_SELCHANGE(CDARAKeyboardPage::kCommands, OnSelchangeCommands)
    ON_LBN_SELCHANGE(CDARAKeyboardPage::kCurrentKeys, OnSelchangeCurrentKeys)
    ON_EN_CHANGE(CDARAKeyboardPage::kNewKey, OnUpdateNewKey)
    ON_BN_CLICKED(CDARAKeyboardPage::kAssign, OnAssign)
    ON_BN_CLICKED(CDARAKeyboardPage::kRemove, OnRemove)
    ON_BN_CLICKED(CDARAKeyboardPage::kResetAll, OnResetAll)
END_MESSAGE_MAP()

namespace {
// The flag bits that identify a key; others, such as FNOINVERT, are masked off before two keys are
// compared.
constexpr BYTE kKeyFlags = FVIRTKEY | FSHIFT | FCONTROL | FALT;
}  // namespace

CDARAKeyboardPage::CDARAKeyboardPage(CFrameWnd* pParentFrame, BOOL bAutoSet)
    : CDARAPropertyPage(kTemplate), m_pParentFrame(pParentFrame), m_bAutoSet(bAutoSet)
{
}

void CDARAKeyboardPage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kAssignedToLabel, m_wndAssignedToLabel);
    DDX_Control(pDX, kNewKey, m_wndNewKey);
    DDX_Control(pDX, kViewType, m_wndViewType);
    DDX_Control(pDX, kViewIcon, m_wndViewIcon);
    DDX_Control(pDX, kRemove, m_btnRemove);
    DDX_Control(pDX, kCurrentKeys, m_wndCurrentKeys);
    DDX_Control(pDX, kCommands, m_wndCommands);
    DDX_Control(pDX, kCategories, m_wndCategories);
    DDX_Control(pDX, kAssign, m_btnAssign);
    // The two texts reach the screen only through UpdateData(FALSE), so methods that change them
    // end with that call.
    DDX_Text(pDX, kDescription, m_strDescription);
    DDX_Text(pDX, kAssignedTo, m_strAssignedTo);
}

BOOL CDARAKeyboardPage::OnInitDialog()
{
    CDARAPropertyPage::OnInitDialog();
    if (auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent()))
        sheet->FillCategoriesComboBox(m_wndCategories, FALSE);
    if (m_wndCategories.GetCount() > 0)
        m_wndCategories.SetCurSel(0);
    // The commands are filled while m_table is still empty; OnSelchangeViewType at the end loads
    // the table and lists the selected command's keys.
    OnSelchangeCategory();
    CWinApp* app = AfxGetApp();
    if (m_bAutoSet && app && app->m_pDocManager) {
        // Templates with the same resource id appear once, under the first of them.
        std::vector<UINT> listed;
        for (POSITION pos = app->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
            auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->m_pDocManager->GetNextDocTemplate(pos));
            if (!multi || !multi->m_hAccelTable ||
                std::find(listed.begin(), listed.end(), multi->m_nIDResource) != listed.end())
                continue;
            listed.push_back(multi->m_nIDResource);
            CString name;
            multi->GetDocString(name, CDocTemplate::fileNewName);
            const int index = m_wndViewType.AddString(name);
            m_wndViewType.SetItemData(index, reinterpret_cast<DWORD_PTR>(multi));
        }
    }
    if (m_pParentFrame && m_pParentFrame->m_hAccelTable) {
        const int index = m_wndViewType.AddString(CDARAToolbarCustomize::LoadLibraryString(kDefaultView));
        // Item data 0 stands for no template, which OnSelchangeViewType reads as the parent
        // frame's own table. This view is the preferred first choice.
        m_wndViewType.SetItemData(index, 0);
        m_wndViewType.SetCurSel(index);
    }
    if (m_wndViewType.GetCurSel() < 0 && m_wndViewType.GetCount() > 0)
        m_wndViewType.SetCurSel(0);
    OnSelchangeViewType();
    return TRUE;
}

void CDARAKeyboardPage::OnSelchangeViewType()
{
    m_table.clear();
    m_pSelTemplate = nullptr;
    const int selected = m_wndViewType.GetCurSel();
    if (selected >= 0) {
        const DWORD_PTR data = m_wndViewType.GetItemData(selected);
        // CB_ERR is the failure value of GetItemData and must not be taken for a pointer.
        if (data != static_cast<DWORD_PTR>(CB_ERR))
            m_pSelTemplate = reinterpret_cast<CDocTemplate*>(data);
    }
    HACCEL hAccel = nullptr;
    HICON hIcon = nullptr;
    if (m_pSelTemplate) {
        hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(m_pSelTemplate->m_nIDResource) : nullptr;
        hAccel = m_pSelTemplate->m_hAccelTable;
    } else if (m_pParentFrame) {
        hAccel = m_pParentFrame->m_hAccelTable;
        if (m_pParentFrame->GetSafeHwnd())
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_pParentFrame->GetSafeHwnd(), GCLP_HICON));
    }
    m_wndViewIcon.SetIcon(hIcon ? hIcon : ::LoadIconW(nullptr, IDI_APPLICATION));
    // A view that lost its last key has no table; it starts with an empty m_table, and the next
    // assigned key creates a new table.
    if (hAccel) {
        const int count = ::CopyAcceleratorTableW(hAccel, nullptr, 0);
        m_table.resize(count > 0 ? count : 0);
        if (count > 0)
            ::CopyAcceleratorTableW(hAccel, m_table.data(), count);
    }
    // The keys shown belong to the previous view until this rebuilds them.
    OnSelchangeCommands();
}

void CDARAKeyboardPage::OnSelchangeCategory()
{
    UpdateData(TRUE);
    m_wndCommands.ResetContent();
    m_wndCurrentKeys.ResetContent();
    auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
    const int selected = m_wndCategories.GetCurSel();
    const auto* pList =
        selected >= 0 ? reinterpret_cast<const CObList*>(m_wndCategories.GetItemData(selected)) : nullptr;
    CString strCategory;
    if (selected >= 0)
        m_wndCategories.GetLBText(selected, strCategory);
    // The item data is the category's list of buttons, which this page only reads; CB_ERR means
    // there is none.
    if (pList && pList != reinterpret_cast<const CObList*>(CB_ERR)) {
        for (POSITION pos = pList->GetHeadPosition(); pos;) {
            auto* button = static_cast<CDARAToolbarButton*>(pList->GetNext(pos));
            // Ids 0 and -1 stand for no command, so there is nothing a key could run.
            if (button->m_nID == 0 || button->m_nID == static_cast<UINT>(-1))
                continue;
            const CString strText =
                sheet ? sheet->GetListedText(*button, *pList, strCategory == m_strAllCategory) : button->m_strText;
            const int index = m_wndCommands.AddString(strText);
            // The row borrows the button from the category's list, which must outlive the rows.
            m_wndCommands.SetItemDataPtr(index, button);
        }
    }
    m_wndNewKey.EnableWindow(FALSE);
    m_wndCommands.SetCurSel(m_wndCommands.GetCount() > 0 ? 0 : -1);
    OnSelchangeCommands();
}

UINT CDARAKeyboardPage::SelectedCommand() const
{
    return m_pSelButton ? m_pSelButton->m_nID : 0;
}

void CDARAKeyboardPage::OnSelchangeCommands()
{
    m_strDescription.Empty();
    m_wndCurrentKeys.ResetContent();
    m_btnRemove.EnableWindow(FALSE);
    // The old index belonged to the list just emptied, so no entry is selected and Remove stays
    // disabled.
    m_nSelEntry = -1;
    m_pSelButton = nullptr;
    const int selected = m_wndCommands.GetCurSel();
    if (selected >= 0) {
        void* data = m_wndCommands.GetItemDataPtr(selected);
        if (data != reinterpret_cast<void*>(LB_ERR))
            m_pSelButton = static_cast<CDARAToolbarButton*>(data);
    }
    if (!m_pSelButton) {
        m_wndNewKey.EnableWindow(FALSE);
        UpdateData(FALSE);
        return;
    }
    if (m_pParentFrame)
        m_pParentFrame->GetMessageString(m_pSelButton->m_nID, m_strDescription);
    for (size_t i = 0; i < m_table.size(); ++i) {
        // A command may have several keys, and each gets a row. The id is cut to the 16 bits an
        // entry holds.
        if (m_table[i].cmd != static_cast<WORD>(m_pSelButton->m_nID))
            continue;
        CString strKey;
        CDARAKeyHelper(&m_table[i]).Format(strKey);
        const int index = m_wndCurrentKeys.AddString(strKey);
        // The row keeps the entry's place in m_table: if entries 2 and 5 belong to the command,
        // the first key added carries 2 and the second 5.
        m_wndCurrentKeys.SetItemData(index, i);
    }
    m_wndNewKey.EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CDARAKeyboardPage::OnSelchangeCurrentKeys()
{
    const int selected = m_wndCurrentKeys.GetCurSel();
    m_nSelEntry = selected >= 0 ? static_cast<int>(m_wndCurrentKeys.GetItemData(selected)) : -1;
    m_btnRemove.EnableWindow(m_nSelEntry >= 0);
}

void CDARAKeyboardPage::OnUpdateNewKey()
{
    m_strAssignedTo.Empty();
    m_wndAssignedToLabel.ShowWindow(SW_HIDE);
    m_btnAssign.EnableWindow(FALSE);
    if (m_wndNewKey.m_bKeyComplete) {
        const ACCEL& key = m_wndNewKey.m_keyAccel;
        const ACCEL* owner = nullptr;
        for (const ACCEL& entry : m_table) {
            // Only the selected view's table is searched, so a key used in another view still
            // counts as free here.
            if (entry.key == key.key && (entry.fVirt & kKeyFlags) == (key.fVirt & kKeyFlags)) {
                owner = &entry;
                break;
            }
        }
        if (owner) {
            auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
            LPCTSTR name = sheet ? sheet->GetCommandName(owner->cmd) : nullptr;
            // A key that is taken shows its owner and leaves Assign disabled; it has to be removed
            // there first. The question marks appear when no name is found for the command.
            m_strAssignedTo = name ? name : L"????";
        } else {
            m_strAssignedTo = CDARAToolbarCustomize::LoadLibraryString(kUnassigned);
            m_btnAssign.EnableWindow(TRUE);
        }
        m_wndAssignedToLabel.ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
}

// Passes on the complete table, since the manager replaces tables and does not edit them. An empty
// m_table leaves the view without a table. Without a manager nothing is installed.
void CDARAKeyboardPage::InstallTable()
{
    CDARAKeyboardManager* manager = CDARAKeyboardManager::GetInstance();
    if (!manager || (!m_pSelTemplate && !m_pParentFrame))
        return;
    manager->UpdateAcceleratorTable(m_pSelTemplate, m_table.data(), static_cast<int>(m_table.size()), m_pParentFrame);
}

void CDARAKeyboardPage::OnAssign()
{
    if (!m_pSelButton || !m_wndNewKey.m_bKeyComplete)
        return;
    // A copy, because the command is filled in here and the control's own key carries none.
    ACCEL key = m_wndNewKey.m_keyAccel;
    key.cmd = static_cast<WORD>(m_pSelButton->m_nID);
    auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
    // The sheet can refuse the key; this is asked before m_table changes, so a refusal needs no
    // undoing.
    if (sheet && !sheet->OnAssignKey(&key))
        return;
    // Added at the end, so the indexes already stored in the key list stay right and the new row
    // takes the last one.
    m_table.push_back(key);
    InstallTable();
    CString strKey;
    CDARAKeyHelper(&m_table.back()).Format(strKey);
    const int index = m_wndCurrentKeys.AddString(strKey);
    m_wndCurrentKeys.SetItemData(index, m_table.size() - 1);
    m_wndNewKey.Reset();
    // Hides the owner's label and disables Assign again now that the key box is empty.
    OnUpdateNewKey();
    m_wndCommands.SetFocus();
}

void CDARAKeyboardPage::OnRemove()
{
    if (m_nSelEntry < 0 || m_nSelEntry >= static_cast<int>(m_table.size()))
        return;
    m_table.erase(m_table.begin() + m_nSelEntry);
    InstallTable();
    // Erasing moves the later entries down: after entry 2 goes, entry 5 is entry 4. The list is
    // therefore refilled with new indexes, which also clears m_nSelEntry.
    OnSelchangeCommands();
    m_wndCommands.SetFocus();
}

void CDARAKeyboardPage::OnResetAll()
{
    if (!CDARAToolbarCustomize::AskUser(this, kConfirmResetAll))
        return;
    if (CDARAKeyboardManager* manager = CDARAKeyboardManager::GetInstance())
        manager->RestoreDefaultAccelerators();
    if (m_pParentFrame && m_pParentFrame->GetSafeHwnd()) {
        // The number is the same for everyone who registers this exact string, so a receiver must
        // use it letter for letter. It is sent once the default tables have been reloaded.
        static const UINT s_reset = ::RegisterWindowMessageW(L"VIVOVADODE_RESETKEYBAORD");
        m_pParentFrame->SendMessage(s_reset);
    }
    // m_table still holds the entries from before the reset, so it is copied again from the view's
    // present table.
    OnSelchangeViewType();
}
