/*
 * Lists the command bars in a check list and turns clicks on the list and on the page's buttons
 * into changes of the bars. Each list item carries the bar's index in the sheet's collection as
 * item data, and this is how a selection finds its bar again. OnCommand sends each notification to
 * a handler; the handler changes the bar or the collection and then rebuilds the list or, for a
 * rename, replaces the one item. The enabled buttons follow from the selected bar being built in
 * or not.
 */
#include "cmdbars/bars/CustomizePages.h"

#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/ResourceLoader.h"

IMPLEMENT_DYNCREATE(CTKPCustomizeToolbarsPage, CPropertyPage)

CTKPCustomizeToolbarsPage::CTKPCustomizeToolbarsPage(CTKPCustomizeSheet* sheet)
    : CPropertyPage(IDD_TKP_CUSTOMIZE_TOOLBARS), m_pSheet(sheet)
{
}

BOOL CTKPCustomizeToolbarsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The check list must be attached before the refresh, which works through m_checkList.
    m_checkList.SubclassDlgItem(IDC_TKP_TOOLBARS_LIST, this);
    RefreshToolbarsList();
    return TRUE;
}

// Goes through the item data, because list positions and collection indexes can differ: with a
// hidden menu bar at index 0, the first item holds 1. Null without a selection or before the list
// has its window.
CTKPCommandBar* CTKPCustomizeToolbarsPage::GetSelectedBar() const
{
    int index = m_checkList.GetSafeHwnd() ? m_checkList.GetCurSel() : -1;
    if (index < 0)
        return nullptr;
    return m_pSheet->GetCommandBars()->GetAt(static_cast<int>(m_checkList.GetItemData(index)));
}

void CTKPCustomizeToolbarsPage::RefreshToolbarsList()
{
    // The bar and the scroll position are taken before ResetContent discards the items; the
    // selection is then restored by comparing bar pointers.
    CTKPCommandBar* selected = GetSelectedBar();
    const int top = m_checkList.GetTopIndex();
    m_checkList.ResetContent();
    CTKPCommandBars* commandBars = m_pSheet->GetCommandBars();
    for (int i = 0; i < commandBars->GetCount(); ++i) {
        CTKPToolBar* bar = commandBars->GetAt(i);
        if (!bar || (bar->GetType() == TKPBARTYPE_MENUBAR && !bar->IsVisible()))
            continue;
        int item = m_checkList.AddString(bar->Title);
        // AddString returns where the item landed, so the index and the check go to that item.
        m_checkList.SetItemData(item, static_cast<DWORD_PTR>(i));
        m_checkList.SetCheck(item, bar->IsVisible() ? 1 : 0);
        if (bar == selected)
            m_checkList.SetCurSel(item);
    }
    m_checkList.SetTopIndex(top);
    // SetCurSel sends no LBN_SELCHANGE, so the buttons are updated by hand.
    UpdateButtons();
}

// Built-in bars can be reset, other bars renamed or deleted; without a selected toolbar all three
// buttons are off.
void CTKPCustomizeToolbarsPage::UpdateButtons()
{
    auto* bar = DYNAMIC_DOWNCAST(CTKPToolBar, GetSelectedBar());
    const BOOL builtIn = bar && bar->BuiltIn;
    GetDlgItem(IDC_TKP_TOOLBARS_RESET)->EnableWindow(bar && builtIn);
    GetDlgItem(IDC_TKP_TOOLBARS_RENAME)->EnableWindow(bar && !builtIn);
    GetDlgItem(IDC_TKP_TOOLBARS_DELETE)->EnableWindow(bar && !builtIn);
}

void CTKPCustomizeToolbarsPage::OnCheckChange(int index)
{
    CTKPToolBar* bar = m_pSheet->GetCommandBars()->GetAt(static_cast<int>(m_checkList.GetItemData(index)));
    // The menu bar, and bars that cannot be closed, stay as they are.
    if (bar && bar->GetType() != TKPBARTYPE_MENUBAR && bar->Closeable)
        bar->SetVisible(m_checkList.GetCheck(index) != 0);
    // Rebuilding also puts back the check of a bar that refused the change, since checks are read
    // from IsVisible.
    RefreshToolbarsList();
}

void CTKPCustomizeToolbarsPage::OnNewToolbar()
{
    // A null bar opens the dialog for a new toolbar; OnRenameToolbar passes the bar to rename.
    CTKPNewToolbarDlg dialog(m_pSheet->GetCommandBars(), nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_pSheet->GetCommandBars()->AddCustomToolBar(dialog.m_strName, dialog.m_nNewID, FALSE);
    RefreshToolbarsList();
}

void CTKPCustomizeToolbarsPage::OnRenameToolbar()
{
    auto* bar = DYNAMIC_DOWNCAST(CTKPToolBar, GetSelectedBar());
    if (!bar || bar->BuiltIn)
        return;
    CTKPNewToolbarDlg dialog(m_pSheet->GetCommandBars(), bar, this);
    if (dialog.DoModal() != IDOK)
        return;
    bar->Title = dialog.m_strName;
    bar->DelayRedraw();
    if (bar->GetSafeHwnd())
        bar->Invalidate();
    // The bar's item takes the new name, as it was otherwise.
    const int item = m_checkList.GetCurSel();
    if (item < 0)
        return;
    // A list box cannot change an item's text in place, so the item is deleted and inserted again.
    // That loses its data, check and selection, which are saved first and set again.
    const DWORD_PTR data = m_checkList.GetItemData(item);
    const int check = m_checkList.GetCheck(item);
    m_checkList.DeleteString(static_cast<UINT>(item));
    m_checkList.InsertString(item, bar->Title);
    m_checkList.SetItemData(item, data);
    m_checkList.SetCheck(item, check);
    m_checkList.SetCurSel(item);
}

void CTKPCustomizeToolbarsPage::OnDeleteToolbar()
{
    auto* bar = DYNAMIC_DOWNCAST(CTKPToolBar, GetSelectedBar());
    if (!bar || bar->BuiltIn)
        return;
    CString format, text;
    CTKPResourceLoader::Get()->LoadString(format, IDS_TKP_CONFIRM_DELETE);
    // The cast hands the variable argument list a plain string pointer instead of a CString
    // object.
    text.Format(format, static_cast<LPCWSTR>(bar->Title));
    if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    m_pSheet->GetCommandBars()->RemoveBar(bar);
    RefreshToolbarsList();
}

void CTKPCustomizeToolbarsPage::OnResetToolbar()
{
    auto* bar = DYNAMIC_DOWNCAST(CTKPToolBar, GetSelectedBar());
    if (!bar || !bar->BuiltIn)
        return;
    bar->ResetToolBar();
    RefreshToolbarsList();
}

BOOL CTKPCustomizeToolbarsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_TKP_TOOLBARS_LIST:
        if (code == LBN_SELCHANGE)
            UpdateButtons();
        else if (code == CLBN_CHKCHANGE)
            OnCheckChange(m_checkList.GetCurSel());
        // Other notifications of the list also end here, without reaching the base class.
        return TRUE;
    case IDC_TKP_TOOLBARS_NEW:
        OnNewToolbar();
        return TRUE;
    case IDC_TKP_TOOLBARS_RENAME:
        OnRenameToolbar();
        return TRUE;
    case IDC_TKP_TOOLBARS_DELETE:
        OnDeleteToolbar();
        return TRUE;
    case IDC_TKP_TOOLBARS_RESET:
        OnResetToolbar();
        return TRUE;
    default:
        return CPropertyPage::OnCommand(wParam, lParam);
    }
}
