/*
 * Lets the user reorder the Outlook window's pages and choose which are shown. The list is a
 * working copy: each item carries its page index as item data, and moving, checking or resetting
 * changes only the list. OnOK then applies visibility first and the order second, so leaving the
 * dialog any other way changes nothing in the window.
 */
#include "officeui/frames/DARAOutlookOptionsDlg.h"

#include "officeui/frames/DARAOutlookWnd.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDARAOutlookOptionsDlg, CDARADialog)
    ON_LBN_SELCHANGE(kListId, OnSelChange)
    ON_LBN_DBLCLK(kListId, OnDblClk)
    ON_BN_CLICKED(kMoveUpId, OnMoveUp)
    ON_BN_CLICKED(kMoveDownId, OnMoveDown)
    ON_BN_CLICKED(kResetId, OnReset)
END_MESSAGE_MAP()

CDARAOutlookOptionsDlg::CDARAOutlookOptionsDlg(CDARAOutlookWnd& wndOutlook)
    : CDARADialog(static_cast<UINT>(IDD), &wndOutlook), m_wndOutlook(wndOutlook)
{
}

// Returns current page indices in their default order. The result can be shorter than the page
// count, which OnOK makes up for.
std::vector<int> CDARAOutlookOptionsDlg::DefaultPageOrder(const CDARAOutlookWnd& wndOutlook)
{
    std::vector<int> pages;
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, wndOutlook.GetParent());
    if (bar && bar->m_arTabIds.GetSize() > 0) {
        // The remembered control ids of the pages' windows.
        for (int i = 0; i < bar->m_arTabIds.GetSize(); ++i) {
            CDARATabInfo* info = nullptr;
            // The first id without a page ends the list; pages after it are left for OnOK to
            // append.
            if (!wndOutlook.FindTabByCtrlID(static_cast<int>(bar->m_arTabIds[i]), info) || !info)
                break;
            pages.push_back(wndOutlook.TabFromId(info->m_iTabID));
        }
        return pages;
    }
    // Tab ids grow as pages are added: their order is the first order.
    for (int i = 0; i < wndOutlook.GetTabCount(); ++i)
        pages.push_back(i);
    // Tab ids 3, 1, 2 on pages 0, 1, 2 give the order 1, 2, 0.
    std::stable_sort(pages.begin(), pages.end(), [&](int a, int b) {
        return wndOutlook.GetTabInfo(a)->m_iTabID < wndOutlook.GetTabInfo(b)->m_iTabID;
    });
    return pages;
}

BOOL CDARAOutlookOptionsDlg::OnInitDialog()
{
    CDARADialog::OnInitDialog();
    if (CWnd* main = AfxGetMainWnd())
        if (main->GetExStyle() & WS_EX_LAYOUTRTL)
            ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    // The list control exists only once the base OnInitDialog has run, and Fill needs it attached.
    m_wndList.SubclassDlgItem(kListId, this);
    std::vector<int> pages;
    for (int i = 0; i < m_wndOutlook.GetTabCount(); ++i)
        pages.push_back(i);
    Fill(pages, FALSE);
    // Reset needs the bar's remembered order.
    if (!DYNAMIC_DOWNCAST(CDARAOutlookBar, m_wndOutlook.GetParent()))
        if (CWnd* reset = GetDlgItem(kResetId)) {
            // Disabled as well as hidden, so that the keyboard cannot press it either.
            reset->EnableWindow(FALSE);
            reset->ShowWindow(SW_HIDE);
        }
    return TRUE;
}

void CDARAOutlookOptionsDlg::Fill(const std::vector<int>& pages, BOOL bAllChecked)
{
    m_wndList.ResetContent();
    for (int page : pages) {
        CString label;
        m_wndOutlook.GetTabLabel(page, label);
        const int item = m_wndList.AddString(label);
        // The page index travels with the item, since its row stops matching the page after the
        // first move.
        m_wndList.SetItemData(item, static_cast<DWORD_PTR>(page));
        m_wndList.SetCheck(item, bAllChecked || m_wndOutlook.IsTabVisible(page) ? 1 : 0);
    }
    // Setting the selection from code sends no LBN_SELCHANGE, hence the explicit UpdateButtons. An
    // empty list gets no selection.
    m_wndList.SetCurSel(m_wndList.GetCount() > 0 ? 0 : -1);
    UpdateButtons();
}

void CDARAOutlookOptionsDlg::UpdateButtons()
{
    const int selection = m_wndList.GetCurSel();
    // Of three items, the first can only go down and the last only up; with no selection both
    // buttons are grey.
    if (CWnd* up = GetDlgItem(kMoveUpId))
        up->EnableWindow(selection > 0);
    if (CWnd* down = GetDlgItem(kMoveDownId))
        down->EnableWindow(selection >= 0 && selection < m_wndList.GetCount() - 1);
}

void CDARAOutlookOptionsDlg::OnDblClk()
{
    const int selection = m_wndList.GetCurSel();
    if (selection >= 0)
        m_wndList.SetCheck(selection, m_wndList.GetCheck(selection) ? 0 : 1);
}

void CDARAOutlookOptionsDlg::MoveSelection(int nStep)
{
    const int from = m_wndList.GetCurSel();
    const int to = from + nStep;
    // The selection is tested on its own: with none (-1), a step of 1 would give the valid looking
    // target 0.
    if (from < 0 || to < 0 || to >= m_wndList.GetCount())
        return;
    CString text;
    m_wndList.GetText(from, text);
    const DWORD_PTR data = m_wndList.GetItemData(from);
    const int check = m_wndList.GetCheck(from);
    // Text, page and check must be read before this, as deleting the item loses them. The target
    // needs no correction: moving A down in A B C leaves B C, and inserting at 1 gives B A C.
    m_wndList.DeleteString(static_cast<UINT>(from));
    const int item = m_wndList.InsertString(to, text);
    m_wndList.SetItemData(item, data);
    m_wndList.SetCheck(item, check);
    m_wndList.SetCurSel(item);
    UpdateButtons();
}

void CDARAOutlookOptionsDlg::OnReset()
{
    if (DYNAMIC_DOWNCAST(CDARAOutlookBar, m_wndOutlook.GetParent()))
        Fill(DefaultPageOrder(m_wndOutlook), TRUE);
}

void CDARAOutlookOptionsDlg::OnOK()
{
    CArray<int, int> order;
    for (int i = 0; i < m_wndList.GetCount(); ++i) {
        const int page = static_cast<int>(m_wndList.GetItemData(i));
        const BOOL show = m_wndList.GetCheck(i) != 0;
        // Only pages whose state differs are touched. This has to precede SetTabsOrder, because
        // the indices in the list refer to the order before it.
        if (show != m_wndOutlook.IsTabVisible(page))
            m_wndOutlook.ShowTab(page, show, FALSE, FALSE);
        order.Add(page);
    }
    // Pages a reset could not place keep their turn after the listed ones.
    for (int page = 0; page < m_wndOutlook.GetTabCount(); ++page) {
        BOOL listed = FALSE;
        for (int i = 0; i < order.GetSize() && !listed; ++i)
            listed = order[i] == page;
        // After this loop the order names every page of the window, including those missing from
        // the list, whose visibility stays as it was.
        if (!listed)
            order.Add(page);
    }
    m_wndOutlook.SetTabsOrder(order);
    CDARADialog::OnOK();
}
