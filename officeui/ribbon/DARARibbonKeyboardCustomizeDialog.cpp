/*
 * Lets the user view, add and remove the shortcut keys of ribbon commands, one accelerator table
 * at a time. Choosing a table copies it into m_entries; choosing a category fills the command
 * list, and choosing a command lists its keys. The items of the key list hold pointers into
 * m_entries, so any change that moves the array must repoint or rebuild that list. Assign and
 * Remove build a new array, swap it in and pass it at once to the keyboard manager, so there is no
 * separate step that applies the edits.
 */
#include "officeui/ribbon/DARARibbonKeyboardCustomizeDialog.h"

#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/toolbars/DARAKeyboardManager.h"

namespace {

const UINT kCategories = 16601, kCommands = 16641, kTables = 16642, kCurrentKeys = 16643, kNewKey = 16644,
           kAssign = 16645, kKeyRemove = 16646, kTableIcon = 16526, kAssignedTo = 16527, kAssignedToTitle = 16528,
           kDescription = 16514, kUnassigned = 16009, kDefaultTable = 16114, kKeyResetPrompt = 16115;
// The flag bits that tell two keys apart. Others, such as FNOINVERT, are masked out: flags 11
// (FVIRTKEY, FNOINVERT, FCONTROL) and 9 (FVIRTKEY, FCONTROL) both give 9 and count as the same
// key.
const BYTE kKeyBits = FVIRTKEY | FSHIFT | FCONTROL | FALT;

CString LibraryString(UINT nID)
{
    CDARAResourceScope scope;
    CString text;
    CDARABaseRibbonElement::LoadRibbonString(nID, text);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDARARibbonKeyboardCustomizeDialog, CDARADialog)
    ON_BN_CLICKED(16645, OnAssign)
    ON_LBN_SELCHANGE(16601, OnSelchangeCategory)
    ON_LBN_SELCHANGE(16641, OnSelchangeCommandsList)
    ON_LBN_SELCHANGE(16643, OnSelchangeCurrentKeys)
    ON_BN_CLICKED(16646, OnRemove)
    ON_BN_CLICKED(16647, OnResetAll)
    ON_CBN_SELCHANGE(16642, OnSelchangeAccelTable)
    ON_EN_UPDATE(16644, OnUpdateNewShortcutKey)
END_MESSAGE_MAP()

CDARARibbonKeyboardCustomizeDialog::CDARARibbonKeyboardCustomizeDialog(CDARARibbonBar* pRibbonBar, CWnd* pParent)
    : CDARADialog(IDD, pParent), m_wndCommandsList(pRibbonBar, FALSE, FALSE),
      m_pParentFrame(pRibbonBar && pRibbonBar->GetSafeHwnd() ? pRibbonBar->GetTopLevelFrame() : nullptr),
      m_pRibbonBar(pRibbonBar)
{
    // The template is the library's: DoModal holds a resource scope until
    // the dialog is initialized.
    m_bIsLocal = TRUE;
}

void CDARARibbonKeyboardCustomizeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDARADialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAssignedToTitle, m_wndAssignedToTitle);
    DDX_Control(pDX, kNewKey, m_wndNewKey);
    DDX_Control(pDX, kTables, m_wndViewTypeList);
    DDX_Control(pDX, kTableIcon, m_wndViewIcon);
    DDX_Control(pDX, kKeyRemove, m_wndRemoveButton);
    DDX_Control(pDX, kCurrentKeys, m_wndCurrentKeysList);
    DDX_Control(pDX, kCommands, m_wndCommandsList);
    DDX_Control(pDX, kCategories, m_wndCategoryList);
    DDX_Control(pDX, kAssign, m_wndAssignButton);
    DDX_Text(pDX, kDescription, m_strDesrcription);
    DDX_Text(pDX, kAssignedTo, m_strAssignedTo);
}

BOOL CDARARibbonKeyboardCustomizeDialog::OnInitDialog()
{
    CDARADialog::OnInitDialog();
    // The fixed item height was asked before the list box was ours.
    MEASUREITEMSTRUCT measure{};
    m_wndCommandsList.MeasureItem(&measure);
    if (measure.itemHeight > 0)
        m_wndCommandsList.SetItemHeight(0, measure.itemHeight);

    if (m_pRibbonBar) {
        // The main category, if there is one, takes index 0 and shifts the others by one.
        // OnSelchangeCategory undoes this shift, so both must use the same order.
        if (CDARARibbonCategory* main = m_pRibbonBar->GetMainCategory())
            m_wndCategoryList.AddString(main->m_strName);
        for (int i = 0; i < m_pRibbonBar->GetCategoryCount(); ++i)
            m_wndCategoryList.AddString(m_pRibbonBar->GetCategory(i)->m_strName);
    }
    if (m_wndCategoryList.GetCount() > 0) {
        m_wndCategoryList.SetCurSel(0);
        OnSelchangeCategory();
    }

    CWinApp* app = AfxGetApp();
    if (m_bListTemplates && app && app->m_pDocManager) {
        // Templates that share a resource ID appear once, under the first one found; templates
        // without a shared menu are left out.
        std::vector<UINT> listed;
        for (POSITION pos = app->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
            auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->m_pDocManager->GetNextDocTemplate(pos));
            if (!multi || !multi->m_hMenuShared)
                continue;
            if (std::find(listed.begin(), listed.end(), multi->m_nIDResource) != listed.end())
                continue;
            listed.push_back(multi->m_nIDResource);
            CString name;
            multi->GetDocString(name, CDocTemplate::fileNewName);
            const int index = m_wndViewTypeList.AddString(name);
            m_wndViewTypeList.SetItemData(index, reinterpret_cast<DWORD_PTR>(multi));
        }
    }
    if (m_pParentFrame && m_pParentFrame->GetDefaultAccelerator()) {
        const int index = m_wndViewTypeList.AddString(LibraryString(kDefaultTable));
        // Item data 0 marks the frame's own table; the other items carry their template pointer.
        // OnSelchangeAccelTable tells the two apart by this value.
        m_wndViewTypeList.SetItemData(index, 0);
        m_wndViewTypeList.SetCurSel(index);
        OnSelchangeAccelTable();
    }
    // Reached without a selection when the frame has no default table; the first template is then
    // chosen.
    if (m_wndViewTypeList.GetCurSel() < 0 && m_wndViewTypeList.GetCount() > 0) {
        m_wndViewTypeList.SetCurSel(0);
        OnSelchangeAccelTable();
    }
    OnUpdateNewShortcutKey();
    return TRUE;
}

void CDARARibbonKeyboardCustomizeDialog::OnSelchangeAccelTable()
{
    // From here until OnSelchangeCommandsList empties the key list, its items point at entries
    // that are gone, so each path out of this method has to end with that call.
    m_entries.clear();
    m_pSelTemplate = nullptr;
    const int index = m_wndViewTypeList.GetCurSel();
    if (index < 0) {
        m_wndViewIcon.SendMessage(STM_SETICON, 0, 0);
        OnSelchangeCommandsList();
        return;
    }
    auto* multi = reinterpret_cast<CMultiDocTemplate*>(m_wndViewTypeList.GetItemData(index));
    HICON icon = nullptr;
    HACCEL table = nullptr;
    if (multi) {
        icon = AfxGetApp() ? AfxGetApp()->LoadIcon(multi->m_nIDResource) : nullptr;
        table = multi->m_hAccelTable;
    } else if (m_pParentFrame) {
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_pParentFrame->GetSafeHwnd(), GCLP_HICON));
        table = m_pParentFrame->GetDefaultAccelerator();
    }
    if (!icon)
        icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    m_wndViewIcon.SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    if (table) {
        // The first call, without a buffer, only returns the number of entries. The second copies
        // them, and the outer resize trims the array to the number really copied.
        const int count = ::CopyAcceleratorTableW(table, nullptr, 0);
        if (count > 0) {
            m_entries.resize(static_cast<size_t>(count));
            m_entries.resize(static_cast<size_t>(::CopyAcceleratorTableW(table, m_entries.data(), count)));
        }
    }
    // Tells ApplyTable which table to update; null stands for the frame's default one.
    m_pSelTemplate = multi;
    OnSelchangeCommandsList();
}

void CDARARibbonKeyboardCustomizeDialog::OnSelchangeCategory()
{
    UpdateData();
    const int index = m_wndCategoryList.GetCurSel();
    CDARARibbonCategory* category = nullptr;
    if (m_pRibbonBar && index >= 0) {
        CDARARibbonCategory* main = m_pRibbonBar->GetMainCategory();
        if (main && index == 0)
            category = main;
        else {
            // With a main category, list index 3 is GetCategory(2); without one it is
            // GetCategory(3).
            const int i = main ? index - 1 : index;
            if (i < m_pRibbonBar->GetCategoryCount())
                category = m_pRibbonBar->GetCategory(i);
        }
    }
    if (category)
        m_wndCommandsList.FillFromCategory(category);
    else
        m_wndCommandsList.ResetContent();
    // Stays off for an empty category; OnSelchangeCommandsList turns it on again once a command is
    // selected.
    m_wndNewKey.EnableWindow(FALSE);
    if (m_wndCommandsList.GetCount() > 0)
        m_wndCommandsList.SetCurSel(0);
    OnSelchangeCommandsList();
}

void CDARARibbonKeyboardCustomizeDialog::OnSelchangeCommandsList()
{
    m_strDesrcription.Empty();
    m_wndCurrentKeysList.ResetContent();
    // The emptied list has no selection, so this clears m_pSelEntry and disables Remove before the
    // old entry can be used again.
    OnSelchangeCurrentKeys();

    m_pSelButton = m_wndCommandsList.GetSelected();
    if (!m_pSelButton) {
        m_wndNewKey.EnableWindow(FALSE);
        UpdateData(FALSE);
        return;
    }
    if (CFrameWnd* frame = GetParentFrame() ? GetParentFrame() : m_pParentFrame)
        frame->GetMessageString(m_pSelButton->m_nID, m_strDesrcription);
    // Taken by reference: AddKeyToList stores the address, which must be that of the entry in
    // m_entries and not of a loop copy.
    for (ACCEL& entry : m_entries) {
        if (entry.cmd == m_pSelButton->m_nID)
            AddKeyToList(&entry);
    }
    m_wndNewKey.EnableWindow();
    UpdateData(FALSE);
}

// Stores pEntry itself as the item's data, so it must point into m_entries and is good only until
// that array is replaced.
void CDARARibbonKeyboardCustomizeDialog::AddKeyToList(LPACCEL pEntry)
{
    CString text;
    CDARAKeyHelper(pEntry).Format(text);
    const int index = m_wndCurrentKeysList.AddString(text);
    m_wndCurrentKeysList.SetItemDataPtr(index, pEntry);
}

void CDARARibbonKeyboardCustomizeDialog::OnSelchangeCurrentKeys()
{
    const int index = m_wndCurrentKeysList.GetCurSel();
    m_pSelEntry = index >= 0 ? static_cast<LPACCEL>(m_wndCurrentKeysList.GetItemDataPtr(index)) : nullptr;
    m_wndRemoveButton.EnableWindow(m_pSelEntry != nullptr);
}

CString CDARARibbonKeyboardCustomizeDialog::CommandName(UINT nID)
{
    if (CDARABaseRibbonElement* element = m_pRibbonBar ? m_pRibbonBar->FindByID(nID, FALSE) : nullptr) {
        CString name = element->m_strText;
        if (name.IsEmpty()) {
            // The tip as stored: the shown tip adds the command's own key,
            // which here would only repeat the key just typed.
            element->UpdateTooltipInfo();
            name = element->m_strToolTip;
        }
        return name;
    }
    CString name = L"????";
    CString resource;
    if (CDARABaseRibbonElement::LoadRibbonString(nID, resource)) {
        const int newline = resource.Find(L'\n');
        if (newline >= 0)
            name = resource.Mid(newline + 1);
    }
    return name;
}

// Brings the assigned-to text, its title and the Assign button in line with the key in the box.
// With no key all three are cleared, hidden or disabled. A key that is already in the table shows
// the command that owns it and leaves Assign disabled, so a key has to be removed from its old
// command before it can be given to another.
void CDARARibbonKeyboardCustomizeDialog::OnUpdateNewShortcutKey()
{
    const ACCEL* key = &m_wndNewKey.m_keyAccel;
    m_strAssignedTo.Empty();
    m_wndAssignedToTitle.ShowWindow(SW_HIDE);
    m_wndAssignButton.EnableWindow(FALSE);
    const BOOL hasKey = key->key != 0;
    if (hasKey) {
        const ACCEL* owner = nullptr;
        for (const ACCEL& entry : m_entries) {
            if (entry.key == key->key && (entry.fVirt & kKeyBits) == (key->fVirt & kKeyBits)) {
                owner = &entry;
                break;
            }
        }
        if (owner)
            m_strAssignedTo = CommandName(owner->cmd);
        else {
            m_strAssignedTo = LibraryString(kUnassigned);
            // Only a finished key with a command to give it to.
            m_wndAssignButton.EnableWindow(m_pSelButton != nullptr && m_wndNewKey.m_bKeyComplete);
        }
        m_wndAssignedToTitle.ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
}

// Moves the key list's pointers from the array at pOld to the same entries in the one at pNew.
// With nRemoved 2, offset 1 stays 1 and offset 5 becomes 4, as later entries move down by one. The
// item for the removed entry is skipped and keeps its old pointer, so the caller must rebuild the
// list afterwards.
void CDARARibbonKeyboardCustomizeDialog::RepointKeys(const ACCEL* pOld, ACCEL* pNew, int nRemoved)
{
    for (int i = 0; i < m_wndCurrentKeysList.GetCount(); ++i) {
        auto* entry = static_cast<const ACCEL*>(m_wndCurrentKeysList.GetItemDataPtr(i));
        int offset = static_cast<int>(entry - pOld);
        if (offset == nRemoved)
            continue;
        if (nRemoved >= 0 && offset > nRemoved)
            --offset;
        m_wndCurrentKeysList.SetItemDataPtr(i, pNew + offset);
    }
}

void CDARARibbonKeyboardCustomizeDialog::ApplyTable()
{
    if (CDARAKeyboardManager* manager = CDARAKeyboardManager::GetInstance())
        manager->UpdateAcceleratorTable(m_pSelTemplate, m_entries.data(),
                                        static_cast<int>(m_entries.size()), m_pParentFrame);
}

void CDARARibbonKeyboardCustomizeDialog::OnAssign()
{
    if (!m_pSelButton || m_wndNewKey.m_keyAccel.key == 0)
        return;
    ACCEL added = m_wndNewKey.m_keyAccel;
    added.cmd = static_cast<WORD>(m_pSelButton->m_nID);

    // Built beside m_entries, since growing that array in place could move it and leave the key
    // list's pointers behind.
    std::vector<ACCEL> grown;
    grown.reserve(m_entries.size() + 1);
    grown.assign(m_entries.begin(), m_entries.end());
    grown.push_back(added);
    // Must come before the swap, while m_entries still holds the old array. The swap exchanges the
    // buffers without moving entries, so the new pointers stay good.
    RepointKeys(m_entries.data(), grown.data());
    m_entries.swap(grown);
    ApplyTable();

    // The new key was appended last, and its address is taken only now that the final array is in
    // place.
    AddKeyToList(&m_entries.back());
    m_wndNewKey.Reset();
    OnUpdateNewShortcutKey();
    m_wndCommandsList.SetFocus();
}

void CDARARibbonKeyboardCustomizeDialog::OnRemove()
{
    if (!m_pSelEntry || m_entries.empty())
        return;
    // The distance from the start of the array is the index: a pointer to the third entry gives 2.
    const int removed = static_cast<int>(m_pSelEntry - m_entries.data());
    if (removed < 0 || removed >= static_cast<int>(m_entries.size()))
        return;
    std::vector<ACCEL> shrunk;
    shrunk.reserve(m_entries.size() - 1);
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        if (i != removed)
            shrunk.push_back(m_entries[static_cast<size_t>(i)]);
    }
    RepointKeys(m_entries.data(), shrunk.data(), removed);
    m_entries.swap(shrunk);
    // It pointed into the old array, which is freed when this method returns.
    m_pSelEntry = nullptr;
    ApplyTable();
    // Rebuilds the key list from the shortened table, which also drops the item of the removed
    // key.
    OnSelchangeCommandsList();
    m_wndCommandsList.SetFocus();
}

void CDARARibbonKeyboardCustomizeDialog::OnResetAll()
{
    if (AfxMessageBox(LibraryString(kKeyResetPrompt), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (CDARAKeyboardManager* manager = CDARAKeyboardManager::GetInstance())
        manager->RestoreDefaultAccelerators();
    if (m_pParentFrame && m_pParentFrame->GetSafeHwnd()) {
        static const UINT resetMessage = ::RegisterWindowMessageW(L"VIVOVADODE_RESETKEYBAORD");
        // SendMessage returns only after the frame has handled the message, so whatever its
        // handler does to the tables is done before they are read again below.
        m_pParentFrame->SendMessage(resetMessage, 0, 0);
    }
    // The entries held here are from before the reset, so the selected table is copied again and
    // the key list rebuilt from it.
    OnSelchangeAccelTable();
}
