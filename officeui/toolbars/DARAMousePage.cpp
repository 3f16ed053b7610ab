/*
 * Lets the user choose the command a double click runs in each view and writes every choice
 * straight to the mouse manager. OnInitDialog fills the list of views and the list of commands,
 * then selects the first view. That selection raises LVN_ITEMCHANGED, and OnItemChangedViews
 * records the view's id in m_iCurrViewId and brings the two buttons, the command list and the
 * description into line. The other handlers work on m_iCurrViewId, where -1 means that no view has
 * been selected yet.
 */
#include "officeui/toolbars/DARAMousePage.h"

#include "officeui/toolbars/DARAMouseManager.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "classlib/DataExchange.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDARAMousePage, CDARAPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, CDARAMousePage::kViews, OnItemChangedViews)
    ON_LBN_SELCHANGE(CDARAMousePage::kCommands, OnSelchangeCommands)
    ON_BN_CLICKED(CDARAMousePage::kNoCommand, OnNoCommand)
    ON_BN_CLICKED(CDARAMousePage::kRunCommand, OnRunCommand)
END_MESSAGE_MAP()

CDARAMousePage::CDARAMousePage() : CDARAPropertyPage(kTemplate)
{
}

void CDARAMousePage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kViews, m_wndViewsList);
    DDX_Control(pDX, kCommands, m_wndListOfCommands);
    DDX_Text(pDX, kDescription, m_strCommandDescription);
}

BOOL CDARAMousePage::OnInitDialog()
{
    CDARAPropertyPage::OnInitDialog();
    CDARAMouseManager* manager = DARAGetMouseManager();
    CStringList names;
    if (manager)
        manager->GetViewNames(names);
    const int cxIcon = ::GetSystemMetrics(SM_CXSMICON);
    m_ViewsImages.Create(cxIcon, ::GetSystemMetrics(SM_CYSMICON), ILC_COLOR32 | ILC_MASK,
                         static_cast<int>(names.GetCount()), 1);
    m_wndViewsList.SetImageList(&m_ViewsImages, LVSIL_SMALL);
    CRect client;
    m_wndViewsList.GetClientRect(&client);
    m_wndViewsList.InsertColumn(0, L"", LVCFMT_LEFT, client.Width() - 1);

    int widest = 0;
    // Without a manager the list of names is empty, so the loop body can use the pointer untested.
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString& name = names.GetNext(pos);
        const int viewId = manager->GetViewIdByName(name);
        int image = -1;
        if (const UINT iconId = manager->GetViewIconId(viewId)) {
            if (HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId))) {
                image = m_ViewsImages.Add(icon);
                ::DestroyIcon(icon);
            }
        }
        // Sorted by name, case-sensitively.
        int at = m_wndViewsList.GetItemCount();
        for (int i = 0; i < m_wndViewsList.GetItemCount(); ++i) {
            if (wcscmp(m_wndViewsList.GetItemText(i, 0), name) > 0) {
                // With Beta and Delta in the list, Charlie stops at index 1 and goes in before
                // Delta. If no entry is greater, the name goes to the end.
                at = i;
                break;
            }
        }
        const int index = m_wndViewsList.InsertItem(at, name, image);
        // The id travels with the item, as its index changes when a later name is inserted above
        // it.
        m_wndViewsList.SetItemData(index, static_cast<DWORD_PTR>(viewId));
        const int width = static_cast<int>(m_wndViewsList.SendMessage(
            LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(name))));
        widest = (std::max)(widest, width);
    }
    // Room for the widest name, the icon and a margin: 120 pixels of text and a 16 pixel icon give
    // 146.
    m_wndViewsList.SetColumnWidth(0, widest + cxIcon + 10);

    // The commands have to be listed before a view is selected below, because the selection
    // handler searches this list for the view's command.
    if (auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent()))
        sheet->FillAllCommandsList(m_wndListOfCommands);
    if (m_wndViewsList.GetItemCount() > 0) {
        // This runs OnItemChangedViews, which sets up the rest of the page.
        m_wndViewsList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_wndViewsList.EnsureVisible(0, FALSE);
    } else {
        EnableCommandControls(FALSE);
    }
    return TRUE;
}

// Disabling also clears the selection and the description; enabling leaves both for the caller to
// fill.
void CDARAMousePage::EnableCommandControls(BOOL bEnable)
{
    m_wndListOfCommands.EnableWindow(bEnable);
    if (CWnd* description = GetDlgItem(kDescription))
        description->EnableWindow(bEnable);
    if (!bEnable) {
        m_wndListOfCommands.SetCurSel(-1);
        m_strCommandDescription.Empty();
        UpdateData(FALSE);
    }
}

// The text is the frame's message string for the command. It stays empty when the parent is not
// the customization sheet or has no frame.
void CDARAMousePage::ShowDescription(UINT uiCmd)
{
    m_strCommandDescription.Empty();
    auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
    if (sheet && sheet->GetParentFrame())
        sheet->GetParentFrame()->GetMessageString(uiCmd, m_strCommandDescription);
    UpdateData(FALSE);
}

void CDARAMousePage::OnItemChangedViews(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if ((change->uChanged & LVIF_STATE) == 0)
        return;
    const int selected = m_wndViewsList.GetNextItem(-1, LVNI_SELECTED);
    // When the selection moves, the old item's loss of it is notified too. Nothing may be selected
    // at that moment, and the page keeps the previous view.
    if (selected < 0)
        return;
    m_iCurrViewId = static_cast<int>(m_wndViewsList.GetItemData(selected));
    CDARAMouseManager* manager = DARAGetMouseManager();
    const UINT uiCmd = manager ? manager->GetViewDblClickCommand(m_iCurrViewId) : 0;
    CheckDlgButton(kRunCommand, uiCmd != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kNoCommand, uiCmd != 0 ? BST_UNCHECKED : BST_CHECKED);
    EnableCommandControls(uiCmd != 0);
    if (uiCmd == 0)
        return;
    for (int i = 0; i < m_wndListOfCommands.GetCount(); ++i) {
        if (m_wndListOfCommands.GetItemData(i) == uiCmd) {
            m_wndListOfCommands.SetCurSel(i);
            break;
        }
    }
    ShowDescription(uiCmd);
}

void CDARAMousePage::OnSelchangeCommands()
{
    CDARAMouseManager* manager = DARAGetMouseManager();
    if (m_iCurrViewId < 0 || !manager) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    const int selected = m_wndListOfCommands.GetCurSel();
    // No selection gives 0, which removes the view's entry in the manager.
    const UINT uiCmd = selected >= 0 ? static_cast<UINT>(m_wndListOfCommands.GetItemData(selected)) : 0;
    ShowDescription(uiCmd);
    manager->SetCommandForDblClk(m_iCurrViewId, uiCmd);
}

void CDARAMousePage::OnNoCommand()
{
    if (CDARAMouseManager* manager = DARAGetMouseManager(); manager && m_iCurrViewId >= 0)
        manager->SetCommandForDblClk(m_iCurrViewId, 0);
    EnableCommandControls(FALSE);
}

void CDARAMousePage::OnRunCommand()
{
    EnableCommandControls(TRUE);
    CDARAMouseManager* manager = DARAGetMouseManager();
    if (m_iCurrViewId < 0 || !manager) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // The view has no command until one is picked in the list, which runs OnSelchangeCommands.
    manager->SetCommandForDblClk(m_iCurrViewId, 0);
}
