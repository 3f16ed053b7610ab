/*
 * Lets the user give commands keyboard shortcuts and take them away. Choosing a category fills the
 * command list, choosing a command fills the list of its keys, and each step ends by refreshing
 * the buttons. The key edit turns key presses into an ACCEL and reports them to the page as
 * EN_CHANGE. Changes are made on a copy of the accelerator table, which is then handed back whole
 * to the shortcut manager. The lists refer to controls and table positions through item data, so
 * they must be refilled whenever their source changes.
 */
#include "cmdbars/bars/CustomizePages.h"

#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeRules.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ResourceLoader.h"

IMPLEMENT_DYNAMIC(CTKPCustomizeKeyboardPage, CPropertyPage)

namespace {

// An inclusive range of 16 command ids that OnCategoryChanged keeps out of the command list.
constexpr int kFirstRecentFile = 57616, kLastRecentFile = 57631;

}  // namespace

// Clears the stored key as well as the text, since UpdateButtons tests both. It also works before
// the window exists.
void CTKPShortcutKeyEdit::ResetKey()
{
    m_bKeyDefined = FALSE;
    m_accel = ACCEL{0, 0, 0};
    if (m_hWnd)
        SetWindowText(L"");
}

// Records the modifiers on every call, but defines a key only when something other than Shift,
// Ctrl or Alt is pressed. For Ctrl+S the Ctrl press stores FCONTROL with key 0 and returns FALSE;
// the S press then stores key 0x53 with FCONTROL and FVIRTKEY, and returns TRUE if the manager
// allows it. A refused key is wiped completely by ResetKey.
BOOL CTKPShortcutKeyEdit::OnKey(UINT key, BOOL shift, BOOL control, BOOL alt)
{
    m_bKeyDefined = FALSE;
    m_accel.fVirt = static_cast<BYTE>((shift ? FSHIFT : 0) | (control ? FCONTROL : 0) | (alt ? FALT : 0));
    m_accel.key = 0;
    if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) {
        m_accel.key = static_cast<WORD>(key);
        m_accel.fVirt |= FVIRTKEY;
        m_bKeyDefined = TRUE;
    }
    CTKPShortcutTable* shortcuts = m_pCommandBars ? m_pCommandBars->GetShortcutManager() : nullptr;
    if (!m_bKeyDefined || !shortcuts || !shortcuts->IsShortcutAllowed(m_accel)) {
        if (m_bKeyDefined)
            ResetKey();
        else if (m_hWnd && shortcuts)
            SetWindowText(L"");
        return FALSE;
    }
    if (m_hWnd)
        SetWindowText(shortcuts->FormatShortcut(m_accel, nullptr));
    return TRUE;
}

LRESULT CTKPShortcutKeyEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Clicks only move the focus here; CEdit does not see them, so they place no caret, select no
    // text and open no context menu.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetFocus();
        return 0;
    // Asks the dialog for every key, so that Enter, Esc and the arrows can be used in shortcuts.
    // The price is that Tab navigation has to be done by hand below.
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0, alt = ::GetKeyState(VK_MENU) < 0;
        // Tab without Ctrl or Alt leaves the edit. WM_NEXTDLGCTL with lParam 0 reads wParam as a
        // direction, so Shift+Tab goes to the previous control. Modifiers recorded without a key
        // are dropped first.
        if (wParam == VK_TAB && !ctrl && !alt) {
            if (!m_bKeyDefined)
                ResetKey();
            GetParent()->SendMessage(WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0, 0);
            return 0;
        }
        // Bit 30 of lParam is set when the key was already down. Such auto-repeats are ignored
        // once a key is defined.
        if (!(lParam & 0x40000000) || !m_bKeyDefined)
            OnKey(static_cast<UINT>(wParam), ::GetKeyState(VK_SHIFT) < 0, ctrl, alt);
        // Tells the page directly, whether or not the text changed; its OnCommand answers with
        // UpdateButtons.
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    // Swallowed so that CEdit does not insert the typed character after the shortcut text, and so
    // that releasing Alt does not activate the menu.
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return 0;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

CTKPCustomizeKeyboardPage::CTKPCustomizeKeyboardPage(CTKPCustomizeSheet* sheet)
    : CPropertyPage(IDD_TKP_CUSTOMIZE_KEYBOARD),
      m_pSheet(sheet),
      m_categories(sheet ? sheet->GetCommandBars() : nullptr)
{
    m_shortcutEdit.m_pCommandBars = sheet ? sheet->GetCommandBars() : nullptr;
    m_categories.m_bJoinNames = TRUE;
}

BOOL CTKPCustomizeKeyboardPage::OnInitDialog()
{
    // The controls are subclassed before anything is added, because the calls below work through
    // their window handles.
    CPropertyPage::OnInitDialog();
    m_categoryCombo.SubclassDlgItem(IDC_TKP_KEY_CATEGORY, this);
    m_commandList.SubclassDlgItem(IDC_TKP_KEY_COMMANDS, this);
    m_keyList.SubclassDlgItem(IDC_TKP_KEY_ASSIGNMENTS, this);
    m_shortcutEdit.SubclassDlgItem(IDC_TKP_KEY_NEW, this);
    for (int i = 0; i < m_categories.GetCount(); ++i) {
        int item = m_categoryCombo.AddString(m_categories.GetAt(i)->m_strName);
        // The category's index travels as item data, so it remains right even if the combo box
        // sorts its strings.
        m_categoryCombo.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    m_categoryCombo.SetCurSel(0);
    if (CTKPCommandBars* commandBars = m_pSheet ? m_pSheet->GetCommandBars() : nullptr;
        commandBars && commandBars->IsLayoutRTL()) {
        m_keyList.ModifyStyleEx(0, TKP_RTL_LIST_STYLES);
        m_categoryCombo.ModifyStyleEx(0, TKP_RTL_LIST_STYLES);
    }
    OnCategoryChanged();
    return FALSE;
}

// Returns null when nothing is selected or the list has no window yet. The pointer is the one
// OnCategoryChanged stored, owned elsewhere, so it is good only while the category's controls
// exist.
CTKPControl* CTKPCustomizeKeyboardPage::GetSelectedCommand() const
{
    int index = m_commandList.GetSafeHwnd() ? m_commandList.GetCurSel() : -1;
    return index < 0 ? nullptr : reinterpret_cast<CTKPControl*>(m_commandList.GetItemData(index));
}

void CTKPCustomizeKeyboardPage::OnCategoryChanged()
{
    m_commandList.ResetContent();
    int selected = m_categoryCombo.GetCurSel();
    CTKPCustomizeCategory* category =
        selected < 0 ? nullptr : m_categories.GetAt(static_cast<int>(m_categoryCombo.GetItemData(selected)));
    if (category) {
        for (int i = 0; i < category->m_pControls->GetCount(); ++i) {
            CTKPControl* control = category->m_pControls->GetAt(i);
            const int type = control->GetType(), id = control->GetID();
            // Leaves out controls without a command id, the popup types between the two constants,
            // and the range of ids above.
            if (id == 0 || (type >= TKPCONTROL_POPUP && type <= TKPCONTROL_SPLITBUTTONPOPUP) ||
                (id >= kFirstRecentFile && id <= kLastRecentFile))
                continue;
            CString caption = control->GetCaption();
            // Works on a local copy, so the control's own caption keeps its mnemonic.
            CTKPDrawUtil::StripMnemonics(caption);
            int item = m_commandList.AddString(caption);
            m_commandList.SetItemData(item, reinterpret_cast<DWORD_PTR>(control));
        }
        if (m_commandList.GetCount() > 0)
            m_commandList.SetCurSel(0);
    }
    // Also runs for an empty category, which clears the keys and description left from the
    // previous command.
    OnCommandChanged();
}

void CTKPCustomizeKeyboardPage::OnCommandChanged()
{
    // Must come before UpdateButtons, which reads the selection of the key list refilled here.
    RefreshKeys();
    CTKPControl* control = GetSelectedCommand();
    SetDlgItemText(IDC_TKP_KEY_DESCRIPTION, control ? control->DescriptionText : CString());
    UpdateButtons();
}

// Lists the accelerators whose cmd equals the selected command's id. Each item stores its position
// in the whole table, not in the list: if entries 3 and 7 match, the list has two items holding 3
// and 7. OnRemove depends on this, so the list must be rebuilt after each change to the table.
void CTKPCustomizeKeyboardPage::RefreshKeys()
{
    m_keyList.ResetContent();
    CTKPControl* control = GetSelectedCommand();
    CTKPShortcutTable* shortcuts = m_pSheet->GetCommandBars()->GetShortcutManager();
    if (!control)
        return;
    std::vector<ACCEL> table = TKPAcceleratorEntries(shortcuts->GetAccelTable());
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].cmd != control->GetID())
            continue;
        int item = m_keyList.AddString(shortcuts->FormatShortcut(table[i], nullptr));
        m_keyList.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
}

// Assign needs both a displayed text and a defined key; Remove needs a selected key. Refilling the
// key list drops its selection, so Remove is disabled until the user picks a key again.
void CTKPCustomizeKeyboardPage::UpdateButtons()
{
    CString text;
    m_shortcutEdit.GetWindowText(text);
    GetDlgItem(IDC_TKP_KEY_ASSIGN)->EnableWindow(!text.IsEmpty() && m_shortcutEdit.IsKeyDefined());
    GetDlgItem(IDC_TKP_KEY_REMOVE)->EnableWindow(m_keyList.GetCurSel() >= 0);
}

BOOL CTKPCustomizeKeyboardPage::ConfirmReassign()
{
    CString text;
    CTKPResourceLoader::Get()->LoadString(text, IDS_TKP_CONFIRM_REASSIGN);
    return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// No is the default button, so pressing Enter does not discard the user's shortcuts.
BOOL CTKPCustomizeKeyboardPage::ConfirmResetAll()
{
    CString text;
    CTKPResourceLoader::Get()->LoadString(text, IDS_TKP_CONFIRM_RESET_KEYS);
    return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

BOOL CTKPCustomizeKeyboardPage::OnAssign()
{
    CTKPControl* control = GetSelectedCommand();
    if (!control || !m_shortcutEdit.IsKeyDefined())
        return FALSE;
    CTKPShortcutTable* shortcuts = m_pSheet->GetCommandBars()->GetShortcutManager();
    std::vector<ACCEL> table = TKPAcceleratorEntries(shortcuts->GetAccelTable());
    // A negative index means that the combination is free. Otherwise the user has to agree before
    // the table is touched, and answering No keeps the typed key in the edit.
    int existing = TKPFindShortcut(table, m_shortcutEdit.GetAccel());
    if (existing >= 0 && !ConfirmReassign())
        return FALSE;
    TKPAssignShortcut(table, m_shortcutEdit.GetAccel(), static_cast<WORD>(control->GetID()), existing);
    shortcuts->SetAccelerators(table.data(), static_cast<int>(table.size()));
    RefreshKeys();
    // Clears the edit after a successful assignment, so UpdateButtons disables Assign until
    // another key is typed.
    m_shortcutEdit.ResetKey();
    UpdateButtons();
    return TRUE;
}

BOOL CTKPCustomizeKeyboardPage::OnRemove()
{
    int selected = m_keyList.GetCurSel();
    if (selected < 0)
        return FALSE;
    CTKPShortcutTable* shortcuts = m_pSheet->GetCommandBars()->GetShortcutManager();
    // The table is read afresh, and the stored position still fits because every change made on
    // this page is followed by RefreshKeys.
    std::vector<ACCEL> table = TKPAcceleratorEntries(shortcuts->GetAccelTable());
    if (!TKPRemoveShortcut(table, static_cast<int>(m_keyList.GetItemData(selected))))
        return FALSE;
    shortcuts->SetAccelerators(table.data(), static_cast<int>(table.size()));
    RefreshKeys();
    UpdateButtons();
    return TRUE;
}

BOOL CTKPCustomizeKeyboardPage::OnResetAll()
{
    if (!ConfirmResetAll())
        return FALSE;
    m_pSheet->GetCommandBars()->GetShortcutManager()->Reset();
    RefreshKeys();
    UpdateButtons();
    return TRUE;
}

BOOL CTKPCustomizeKeyboardPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_TKP_KEY_CATEGORY:
        if (code == CBN_SELCHANGE)
            OnCategoryChanged();
        // Other notifications from the page's own controls are consumed too; only unknown ids go
        // to the base class.
        return TRUE;
    case IDC_TKP_KEY_COMMANDS:
        if (code == LBN_SELCHANGE)
            OnCommandChanged();
        return TRUE;
    case IDC_TKP_KEY_ASSIGNMENTS:
    case IDC_TKP_KEY_NEW:
        if (code == LBN_SELCHANGE || code == EN_CHANGE)
            UpdateButtons();
        return TRUE;
    case IDC_TKP_KEY_ASSIGN:
        OnAssign();
        return TRUE;
    case IDC_TKP_KEY_REMOVE:
        OnRemove();
        return TRUE;
    case IDC_TKP_KEY_RESET_ALL:
        OnResetAll();
        return TRUE;
    default:
        return CPropertyPage::OnCommand(wParam, lParam);
    }
}
