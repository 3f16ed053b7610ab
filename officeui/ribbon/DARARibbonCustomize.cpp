/*
 * Lets the user edit the quick access toolbar in a property page. A category combo fills the
 * command list on one side; adding, removing, moving and resetting change only the second list,
 * and the ribbon is untouched until OnOK writes that list back. The button states depend on both
 * lists, so code that changes either must call the matching OnSelchange methods afterwards. The
 * property sheet at the end creates the page and owns it.
 */
#include "officeui/ribbon/DARARibbonCustomize.h"

#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonKeyboardCustomizeDialog.h"
#include "officeui/toolbars/DARAKeyboardManager.h"

IMPLEMENT_DYNCREATE(CDARARibbonCustomizePage, CDARAPropertyPage)

namespace {

// The message map below repeats several of these values as plain numbers, so a changed ID must be
// changed in both places.
const UINT kKeyboard = 17079, kAdd = 17075, kRemove = 16646, kCustomizeCommands = 16641, kCategory = 16601,
           kQAT = 17077, kUp = 17025, kDown = 17026, kReset = 16613, kBelow = 17078, kKeyboardLabel = 16996,
           kResetPrompt = 16111;
// Text of the dividing entries in the category combo. They are recognised by their null item data,
// not by this text.
const wchar_t kSeparator[] = L"----------";

}  // namespace

BEGIN_MESSAGE_MAP(CDARARibbonCustomizePage, CDARAPropertyPage)
    ON_CBN_SELENDOK(16601, OnSelendokCategory)
    ON_BN_CLICKED(17075, OnAdd)
    ON_LBN_DBLCLK(16641, OnAdd)
    ON_LBN_SELCHANGE(16641, OnSelchangeCommands)
    ON_BN_CLICKED(16646, OnRemove)
    ON_LBN_DBLCLK(17077, OnRemove)
    ON_LBN_SELCHANGE(17077, OnSelchangeQATCommands)
    ON_BN_CLICKED(17025, OnUp)
    ON_BN_CLICKED(17026, OnDown)
    ON_BN_CLICKED(16613, OnResetToDefault)
    ON_BN_CLICKED(17079, OnKeyboard)
END_MESSAGE_MAP()

CDARARibbonCustomizePage::CDARARibbonCustomizePage(CDARARibbonBar* pRibbonBar)
    : CDARAPropertyPage(IDD), m_wndCommandsList(pRibbonBar, TRUE, FALSE), m_wndQATList(pRibbonBar, TRUE, TRUE),
      m_pRibbonBar(pRibbonBar)
{
    // FALSE only if the ribbon exists, has the toolbar on top and replaces the frame caption; with
    // no ribbon it is TRUE.
    m_bQAToolbarOnBottom =
        !(pRibbonBar && pRibbonBar->m_bQuickAccessToolbarOnTop && pRibbonBar->IsReplaceFrameCaption());
    CDARAResourceScope scope;
    // Read while the scope is alive, so the page's dialog template is loaded from the module the
    // scope selects.
    m_psp.hInstance = AfxGetResourceHandle();
}

CDARARibbonCustomizePage::~CDARARibbonCustomizePage()
{
    // The page owns these categories; the combo's item data only point to them.
    for (INT_PTR i = 0; i < m_arCustomCategories.GetSize(); ++i)
        delete m_arCustomCategories[i];
}

void CDARARibbonCustomizePage::AddCustomCategory(LPCTSTR lpszName, const CList<UINT, UINT>& lstIDs)
{
    auto* category = new CDARARibbonCustomCategory;
    category->m_strName = lpszName ? lpszName : L"";
    // The IDs are copied, so the caller's list may go away afterwards. Call this before the page
    // is shown, as the combo is filled only in OnInitDialog.
    category->m_lstIDs.AddTail(const_cast<CList<UINT, UINT>*>(&lstIDs));
    m_arCustomCategories.Add(category);
}

void CDARARibbonCustomizePage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kKeyboard, m_wndKbdCustomize);
    DDX_Control(pDX, kAdd, m_wndAdd);
    DDX_Control(pDX, kRemove, m_wndRemove);
    DDX_Control(pDX, kCustomizeCommands, m_wndCommandsList);
    DDX_Control(pDX, kCategory, m_wndCategoryCombo);
    DDX_Control(pDX, kQAT, m_wndQATList);
    DDX_Control(pDX, kUp, m_wndUp);
    DDX_Control(pDX, kDown, m_wndDown);
    DDX_CBIndex(pDX, kCategory, m_nCategory);
    DDX_Check(pDX, kBelow, m_bQAToolbarOnBottom);
}

BOOL CDARARibbonCustomizePage::OnInitDialog()
{
    // The base call runs the data exchange that attaches the control members, so it must precede
    // their use below.
    CDARAPropertyPage::OnInitDialog();
    // The keyboard dialog needs a keyboard manager and the page's permission.
    if (!m_bIsCustomizeKeyboard || !CDARAKeyboardManager::GetInstance()) {
        if (CWnd* label = GetDlgItem(kKeyboardLabel))
            label->ShowWindow(SW_HIDE);
        m_wndKbdCustomize.EnableWindow(FALSE);
        m_wndKbdCustomize.ShowWindow(SW_HIDE);
    }
    if (auto* sheet = dynamic_cast<CDARARibbonCustomize*>(GetParent())) {
        CString caption;
        sheet->GetWindowText(caption);
        SetWindowText(caption);
    }
    m_wndUp.SetStandardGlyph(24);
    m_wndDown.SetStandardGlyph(13);

    // The parameter type matters: the pointer is converted to CObject* before it is stored, and
    // OnSelendokCategory reads it back as CObject* for its dynamic_cast.
    auto add = [this](LPCTSTR text, CObject* data) {
        const int index = m_wndCategoryCombo.AddString(text);
        m_wndCategoryCombo.SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
    };
    for (INT_PTR i = 0; i < m_arCustomCategories.GetSize(); ++i)
        add(m_arCustomCategories[i]->m_strName, m_arCustomCategories[i]);
    if (m_wndCategoryCombo.GetCount() > 0)
        add(kSeparator, nullptr);
    if (m_pRibbonBar) {
        if (CDARARibbonCategory* main = m_pRibbonBar->GetMainCategory()) {
            add(main->m_strName, main);
            add(kSeparator, nullptr);
        }
        // Categories with a context ID are held back for a second pass, so that they follow the
        // ordinary ones below a dividing line.
        bool contexts = false;
        for (int i = 0; i < m_pRibbonBar->GetCategoryCount(); ++i) {
            CDARARibbonCategory* category = m_pRibbonBar->GetCategory(i);
            if (category->GetContextID() == 0)
                add(category->m_strName, category);
            else
                contexts = true;
        }
        if (contexts) {
            add(kSeparator, nullptr);
            for (int i = 0; i < m_pRibbonBar->GetCategoryCount(); ++i) {
                CDARARibbonCategory* category = m_pRibbonBar->GetCategory(i);
                if (category->GetContextID() == 0)
                    continue;
                CString context, name = category->m_strName;
                // A category "Layout" in a context "Table" is listed as "Table | Layout"; without
                // a context name it stays "Layout".
                if (m_pRibbonBar->GetContextName(category->GetContextID(), context))
                    name = context + L" | " + category->m_strName;
                add(name, category);
            }
        }
    }
    if (m_wndCategoryCombo.GetCount() > 0) {
        m_nCategory = 0;
        // Writes the index to the combo first, because OnSelendokCategory begins by reading it
        // back.
        UpdateData(FALSE);
        OnSelendokCategory();
    }
    CList<UINT, UINT> commands;
    if (m_pRibbonBar)
        m_pRibbonBar->GetQuickAccessCommands(commands);
    // Not deep: only the toolbar's own commands get rows, without the items of their menus.
    m_wndQATList.FillFromIDs(commands, FALSE);
    OnSelchangeQATCommands();
    return TRUE;
}

void CDARARibbonCustomizePage::OnSelendokCategory()
{
    UpdateData();
    if (m_nCategory < 0)
        return;
    CObject* data = reinterpret_cast<CObject*>(m_wndCategoryCombo.GetItemData(m_nCategory));
    if (!data) {
        // A separator entry: the next entry is meant.
        if (m_nCategory >= m_wndCategoryCombo.GetCount() - 1)
            return;
        // If entry 3 is a dividing line, choosing it moves the selection to entry 4 and fills the
        // list from there.
        ++m_nCategory;
        m_wndCategoryCombo.SetCurSel(m_nCategory);
        data = reinterpret_cast<CObject*>(m_wndCategoryCombo.GetItemData(m_nCategory));
    }
    if (auto* custom = dynamic_cast<CDARARibbonCustomCategory*>(data))
        m_wndCommandsList.FillFromIDs(custom->m_lstIDs, FALSE);
    else if (auto* category = dynamic_cast<CDARARibbonCategory*>(data))
        m_wndCommandsList.FillFromCategory(category);
    OnSelchangeCommands();
}

void CDARARibbonCustomizePage::OnSelchangeCommands()
{
    CDARABaseRibbonElement* selected = m_wndCommandsList.GetSelected();
    // A separator, with ID 0, can be added again and again; another command only while the toolbar
    // list lacks it.
    const BOOL enable =
        selected && (selected->m_nID == 0 || m_wndQATList.GetCommandIndex(selected->m_nID) < 0);
    m_wndAdd.EnableWindow(enable);
}

void CDARARibbonCustomizePage::OnAdd()
{
    CDARABaseRibbonElement* selected = m_wndCommandsList.GetSelected();
    if (!selected)
        return;
    // A separator with nothing before it would divide nothing, so it is refused for an empty list.
    if (selected->IsSeparator() && m_wndQATList.GetCount() == 0) {
        ::MessageBeep((UINT)-1);
        return;
    }
    if (m_wndQATList.AddCommand(selected, TRUE, FALSE)) {
        // Steps to the next command, so repeated clicks on the button add a run of commands.
        const int index = m_wndCommandsList.GetCurSel();
        if (index < m_wndCommandsList.GetCount() - 1)
            m_wndCommandsList.SetCurSel(index + 1);
    }
    OnSelchangeQATCommands();
    OnSelchangeCommands();
}

void CDARARibbonCustomizePage::OnRemove()
{
    const int index = m_wndQATList.GetCurSel();
    if (index >= 0) {
        m_wndQATList.DeleteString(index);
        const int count = m_wndQATList.GetCount();
        // Of 5 rows, removing row 1 selects the row that moved up into its place; removing row 4
        // selects row 3, the new last one.
        if (count > 0)
            m_wndQATList.SetCurSel(index < count ? index : count - 1);
    }
    OnSelchangeQATCommands();
    OnSelchangeCommands();
}

void CDARARibbonCustomizePage::MoveItem(BOOL bMoveUp)
{
    const int index = m_wndQATList.GetCurSel();
    const int target = bMoveUp ? index - 1 : index + 1;
    if (index < 0 || target < 0 || target >= m_wndQATList.GetCount())
        return;
    // Text and data are fetched before the row is deleted, since deleting discards both.
    CString text;
    m_wndQATList.GetText(index, text);
    void* data = m_wndQATList.GetItemDataPtr(index);
    m_wndQATList.DeleteString(index);
    // The target needs no correction after the deletion. Moving row 2 down gives target 3: the old
    // row 3 slides to 2, and the inserted row lands right behind it.
    const int inserted = m_wndQATList.InsertString(target, text);
    m_wndQATList.SetItemDataPtr(inserted, data);
    m_wndQATList.SetCurSel(inserted);
    OnSelchangeQATCommands();
}

void CDARARibbonCustomizePage::OnSelchangeQATCommands()
{
    // With no selection the index is -1 and all three buttons are disabled.
    const int index = m_wndQATList.GetCurSel();
    m_wndUp.EnableWindow(index > 0);
    m_wndDown.EnableWindow(index >= 0 && index < m_wndQATList.GetCount() - 1);
    m_wndRemove.EnableWindow(index >= 0);
}

void CDARARibbonCustomizePage::OnResetToDefault()
{
    CString prompt;
    {
        CDARAResourceScope scope;
        CDARABaseRibbonElement::LoadRibbonString(kResetPrompt, prompt);
    }
    // The placeholder is replaced by nothing, and the apostrophes in the text are dropped too.
    prompt.Replace(L"%1", L"");
    prompt.Remove(L'\'');
    if (AfxMessageBox(prompt, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK || !m_pRibbonBar)
        return;
    CList<UINT, UINT> defaults;
    m_pRibbonBar->GetQuickAccessToolbar().GetDefaultCommands(defaults);
    // Only the list is reset; the toolbar itself changes when the page is confirmed.
    m_wndQATList.FillFromIDs(defaults, FALSE);
    OnSelchangeQATCommands();
}

void CDARARibbonCustomizePage::OnKeyboard()
{
    CDARARibbonKeyboardCustomizeDialog dlg(m_pRibbonBar, this);
    dlg.DoModal();
}

void CDARARibbonCustomizePage::OnOK()
{
    // Fetches the check box state into m_bQAToolbarOnBottom, which is used below.
    UpdateData();
    CList<UINT, UINT> commands;
    for (int i = 0; i < m_wndQATList.GetCount(); ++i) {
        CDARABaseRibbonElement* element = m_wndQATList.GetCommand(i);
        // Separators are written as 0, the same form that FillFromIDs reads, so a saved list comes
        // back with its separators in place.
        commands.AddTail(element && !element->IsSeparator() ? element->m_nID : 0u);
    }
    if (m_pRibbonBar) {
        // Ends a menu or other mode still active in the ribbon before its toolbar commands are
        // replaced.
        m_pRibbonBar->OnCancelMode();
        m_pRibbonBar->GetQuickAccessToolbar().SetCommands(commands);
        // The check box says "below" while the ribbon stores "on top", hence the negation. Layout
        // follows once commands and position are both set.
        m_pRibbonBar->SetQuickAccessToolbarOnTop(!m_bQAToolbarOnBottom);
        m_pRibbonBar->ForceRecalcLayout();
        // A ribbon without a window has no frame to lay out or redraw.
        if (m_pRibbonBar->GetSafeHwnd()) {
            CFrameWnd* frame = m_pRibbonBar->GetParentFrame();
            if (frame && frame->GetSafeHwnd()) {
                frame->RecalcLayout();
                frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            }
        }
    }
    CDARAPropertyPage::OnOK();
}

CDARARibbonCustomize::CDARARibbonCustomize(CWnd* pWndParent, CDARARibbonBar* pRibbon)
    : CDARAPropertySheet(L"", pWndParent, 0)
{
    // Leaves out the Apply button, so changes take effect through OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    CDARAResourceScope scope;
    m_pPage = new CDARARibbonCustomizePage(pRibbon);
    AddPage(m_pPage);
}

// AddPage only stores the pointer, so the page made in the constructor is deleted here.
CDARARibbonCustomize::~CDARARibbonCustomize() { delete m_pPage; }
