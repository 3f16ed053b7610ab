/*
 * Runs a customization page that lists toolbars with check boxes and lets the user show, hide,
 * reset, create, rename and delete them. Each row carries the pointer of its toolbar as item data,
 * and m_pSelectedToolbar follows the current row, so code that changes rows or selection calls
 * OnSelchangeToolbarList afterwards to bring pointer and buttons into step. Toolbars are created
 * and deleted by the parent frame, which is asked through registered messages; the list changes
 * only after it reports success. ShowToolBar just sets the check mark of a row and leaves the
 * toolbar itself alone.
 */
#include "officeui/toolbars/DARAToolbarsPage.h"

#include "officeui/controls/DARABarNameDialog.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "classlib/DataExchange.h"

BEGIN_MESSAGE_MAP(CDARAToolbarsPage, CDARAPropertyPage)
    ON_LBN_SELCHANGE(CDARAToolbarsPage::kToolbarList, OnSelchangeToolbarList)
    ON_LBN_DBLCLK(CDARAToolbarsPage::kToolbarList, OnDblclkToolbarList)
    ON_CONTROL(CLBN_CHKCHANGE, CDARAToolbarsPage::kToolbarList, OnCheckChange)
    ON_BN_CLICKED(CDARAToolbarsPage::kTextLabels, OnTextLabels)
    ON_BN_CLICKED(CDARAToolbarsPage::kReset, OnResetToolbar)
    ON_BN_CLICKED(CDARAToolbarsPage::kResetAll, OnResetAllToolbars)
    ON_BN_CLICKED(CDARAToolbarsPage::kNew, OnNewToolbar)
    ON_BN_CLICKED(CDARAToolbarsPage::kRename, OnRenameToolbar)
    ON_BN_CLICKED(CDARAToolbarsPage::kDelete, OnDeleteToolbar)
END_MESSAGE_MAP()

CDARAToolbarsPage::CDARAToolbarsPage(CFrameWnd* pParentFrame)
    : CDARAPropertyPage(kTemplate), m_pParentFrame(pParentFrame)
{
}

void CDARAToolbarsPage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kTextLabels, m_wndTextLabels);
    DDX_Control(pDX, kRename, m_btnRename);
    DDX_Control(pDX, kNew, m_btnNew);
    DDX_Control(pDX, kDelete, m_btnDelete);
    DDX_Control(pDX, kReset, m_btnReset);
    DDX_Control(pDX, kToolbarList, m_wndToolbarList);
    // The check box is bound twice, as a control to be hidden or disabled and as a value that
    // UpdateData moves to and from m_bTextLabels.
    DDX_Check(pDX, kTextLabels, m_bTextLabels);
}

CString CDARAToolbarsPage::ToolbarName(CDARAToolBar* pToolBar) const
{
    CString strName;
    pToolBar->GetWindowText(strName);
    // The substitute is for lists and questions only. OnRenameToolbar reads the window text
    // itself, so an unnamed toolbar starts with an empty name there.
    if (strName.IsEmpty())
        strName = CDARAToolbarCustomize::LoadLibraryString(kUntitled);
    return strName;
}

int CDARAToolbarsPage::AddToolbarItem(CDARAToolBar* pToolBar, const CString& strName)
{
    // The list decides where the row goes, so the returned index is used from here on and handed
    // to the callers. A toolbar that cannot be closed gets a check box that is disabled.
    const int index = m_wndToolbarList.AddString(strName);
    m_wndToolbarList.SetItemDataPtr(index, pToolBar);
    m_wndToolbarList.SetCheck(index, pToolBar->IsWindowVisible() ? 1 : 0);
    m_wndToolbarList.EnableCheck(index, pToolBar->CanBeClosed());
    return index;
}

// Compares pointers without using the toolbars behind them and returns -1 for one that is not
// listed, such as those OnInitDialog leaves out.
int CDARAToolbarsPage::FindToolbar(CDARAToolBar* pToolBar) const
{
    for (int i = 0; i < m_wndToolbarList.GetCount(); ++i) {
        if (m_wndToolbarList.GetItemDataPtr(i) == pToolBar)
            return i;
    }
    return -1;
}

BOOL CDARAToolbarsPage::OnInitDialog()
{
    CDARAPropertyPage::OnInitDialog();
    // Delete and Rename are only hidden, because OnSelchangeToolbarList sets whether they are
    // enabled each time the selection changes.
    if (!m_bUserDefinedToolbars) {
        m_btnNew.EnableWindow(FALSE);
        m_btnNew.ShowWindow(SW_HIDE);
        m_btnDelete.ShowWindow(SW_HIDE);
        m_btnRename.ShowWindow(SW_HIDE);
    }
    // Without a parent frame this is null and the test in the loop is skipped, so toolbars of all
    // frames are listed.
    CFrameWnd* pTopFrame = m_pParentFrame ? m_pParentFrame->GetTopLevelFrame() : nullptr;
    CObList& toolbars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos;) {
        auto* pToolBar = static_cast<CDARAToolBar*>(toolbars.GetNext(pos));
        // A private bar (own images, not saved) takes no part in customization.
        if (!pToolBar->GetSafeHwnd() || pToolBar->IsKindOf(RUNTIME_CLASS(CDARADropDownToolBar)) ||
            !pToolBar->IsListedInCustomization() || pToolBar->m_bPrivate)
            continue;
        if (pTopFrame && pToolBar->GetTopLevelFrame() != pTopFrame)
            continue;
        AddToolbarItem(pToolBar, ToolbarName(pToolBar));
    }
    // The check box for text labels appears only if the sheet was opened with that flag.
    auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
    if (!sheet || (sheet->GetFlags() & CDARAToolbarCustomize::kTextLabels) == 0)
        m_wndTextLabels.ShowWindow(SW_HIDE);
    if (m_wndToolbarList.GetCount() > 0)
        m_wndToolbarList.SetCurSel(0);
    // Selecting a row from code sends no notification, so the handler is called directly. For an
    // empty list it disables the buttons.
    OnSelchangeToolbarList();
    return TRUE;
}

void CDARAToolbarsPage::OnSelchangeToolbarList()
{
    const int selected = m_wndToolbarList.GetCurSel();
    m_pSelectedToolbar = nullptr;
    if (selected >= 0) {
        void* data = m_wndToolbarList.GetItemDataPtr(selected);
        // The list returns LB_ERR cast to a pointer on failure. It is not null, so without this
        // test it would be used as a toolbar.
        if (data != reinterpret_cast<void*>(LB_ERR))
            m_pSelectedToolbar = static_cast<CDARAToolBar*>(data);
    }
    if (!m_pSelectedToolbar) {
        m_btnReset.EnableWindow(FALSE);
        m_btnDelete.EnableWindow(FALSE);
        m_btnRename.EnableWindow(FALSE);
        m_wndTextLabels.EnableWindow(FALSE);
        return;
    }
    const BOOL bUserDefined = m_pSelectedToolbar->IsUserDefined();
    m_btnReset.EnableWindow(m_pSelectedToolbar->HasResourceToReset());
    m_btnDelete.EnableWindow(bUserDefined);
    m_btnRename.EnableWindow(bUserDefined);
    m_wndTextLabels.EnableWindow(m_pSelectedToolbar->CanToggleTextLabels());
    m_bTextLabels = m_pSelectedToolbar->GetTextLabels();
    // Moves the toolbar's setting from m_bTextLabels into the check box.
    UpdateData(FALSE);
}

void CDARAToolbarsPage::OnDblclkToolbarList()
{
    const int selected = m_wndToolbarList.GetCurSel();
    if (selected >= 0 && m_pSelectedToolbar) {
        if (m_pSelectedToolbar->CanBeClosed()) {
            m_wndToolbarList.SetCheck(selected, !m_wndToolbarList.GetCheck(selected));
            // Applies the new check mark to the toolbar, as a click on the box would.
            OnCheckChange();
        } else {
            ::MessageBeep(static_cast<UINT>(-1));
        }
    }
    OnSelchangeToolbarList();
}

void CDARAToolbarsPage::OnCheckChange()
{
    const int selected = m_wndToolbarList.GetCurSel();
    if (selected < 0)
        return;
    auto* pToolBar = static_cast<CDARAToolBar*>(m_wndToolbarList.GetItemDataPtr(selected));
    if (!pToolBar || pToolBar == reinterpret_cast<CDARAToolBar*>(LB_ERR))
        return;
    // The check mark has already changed at this point, so it holds the wanted state and the
    // toolbar is made to follow.
    const BOOL bShow = m_wndToolbarList.GetCheck(selected) != 0;
    if (pToolBar->CanBeClosed()) {
        pToolBar->ShowControlBar(bShow, FALSE, TRUE);
    } else if (!bShow) {
        // A toolbar that cannot be closed gets its check mark back, which keeps the list in line
        // with what is on screen.
        m_wndToolbarList.SetCheck(selected, 1);
        ::MessageBeep(static_cast<UINT>(-1));
    }
}

void CDARAToolbarsPage::OnTextLabels()
{
    // Fetches the new state first; m_bTextLabels still holds the old one until then.
    UpdateData(TRUE);
    if (m_pSelectedToolbar)
        m_pSelectedToolbar->SetLayoutParameter(m_bTextLabels);
}

BOOL CDARAToolbarsPage::Confirm(UINT uiFormat, const CString& strName)
{
    return CDARAToolbarCustomize::AskUser(this, uiFormat, strName);
}

void CDARAToolbarsPage::OnResetToolbar()
{
    if (!m_pSelectedToolbar || !m_pSelectedToolbar->HasResourceToReset())
        return;
    if (Confirm(kConfirmReset, ToolbarName(m_pSelectedToolbar)))
        m_pSelectedToolbar->ResetToResource();
}

void CDARAToolbarsPage::OnResetAllToolbars()
{
    if (!Confirm(kConfirmResetAll, CString()))
        return;
    // The images are cleared before the stored ones are set, since the other order would wipe them
    // again, and both steps come before the toolbars are reset.
    CDARACommandManager::ClearAllCmdImages();
    for (const auto& entry : CDARAToolBar::s_commandImages)
        CDARACommandManager::SetCmdImage(entry.first, entry.second, FALSE);
    // Only the toolbars in the list are reset. Those that OnInitDialog filtered out keep their
    // state.
    for (int i = 0; i < m_wndToolbarList.GetCount(); ++i) {
        auto* pToolBar = static_cast<CDARAToolBar*>(m_wndToolbarList.GetItemDataPtr(i));
        if (pToolBar && pToolBar != reinterpret_cast<CDARAToolBar*>(LB_ERR) && pToolBar->HasResourceToReset())
            pToolBar->ResetToResource();
    }
}

// The name passed in fills the dialog and is left unchanged on cancel. After OK it is trimmed, so
// a name of blanks becomes empty and counts as no answer.
BOOL CDARAToolbarsPage::AskToolbarName(CString& strName)
{
    CDARABarNameDialog dlg(this);
    dlg.m_strToolbarName = strName;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strName = dlg.m_strToolbarName;
    strName.Trim();
    return !strName.IsEmpty();
}

void CDARAToolbarsPage::OnNewToolbar()
{
    CString strName;
    if (!AskToolbarName(strName))
        return;
    if (!m_pParentFrame || !m_pParentFrame->GetSafeHwnd()) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    static const UINT s_create = ::RegisterWindowMessageW(L"VIVOVADODE_CREATE");
    // SendMessage returns only after the frame has handled the message, so the pointer to the
    // local name stays valid throughout. The result is the new toolbar, or null on failure.
    auto* pNewToolbar = reinterpret_cast<CDARAToolBar*>(
        m_pParentFrame->SendMessage(s_create, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strName))));
    if (!pNewToolbar) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    const int index = AddToolbarItem(pNewToolbar, strName);
    // Checked in any case, even if the new window was not yet visible when AddToolbarItem looked.
    m_wndToolbarList.SetCheck(index, 1);
    m_wndToolbarList.SetCurSel(index);
    m_wndToolbarList.SetTopIndex(index);
    OnSelchangeToolbarList();
}

void CDARAToolbarsPage::OnRenameToolbar()
{
    if (!m_pSelectedToolbar)
        return;
    CString strName;
    m_pSelectedToolbar->GetWindowText(strName);
    if (!AskToolbarName(strName))
        return;
    m_pSelectedToolbar->SetWindowText(strName);
    if (m_pSelectedToolbar->IsFloating()) {
        // The mini frame around a floating toolbar has a caption of its own, which needs the new
        // name and a repaint of the frame.
        if (CDARAMiniFrameWnd* pMiniFrame = m_pSelectedToolbar->GetParentMiniFrame(TRUE)) {
            pMiniFrame->SetWindowText(strName);
            pMiniFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
    }
    // A list box cannot change the text of a row in place, so the row is removed and added again,
    // possibly at another position.
    const int old = FindToolbar(m_pSelectedToolbar);
    if (old >= 0)
        m_wndToolbarList.DeleteString(old);
    const int index = AddToolbarItem(m_pSelectedToolbar, strName);
    m_wndToolbarList.SetCurSel(index);
    OnSelchangeToolbarList();
}

void CDARAToolbarsPage::OnDeleteToolbar()
{
    if (!m_pSelectedToolbar)
        return;
    if (!m_pParentFrame || !m_pParentFrame->GetSafeHwnd()) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    if (!Confirm(kConfirmDelete, ToolbarName(m_pSelectedToolbar)))
        return;
    CDARAToolBar* pToolBar = m_pSelectedToolbar;
    // Looked up while the row and the toolbar both still exist.
    const int index = FindToolbar(pToolBar);
    static const UINT s_delete = ::RegisterWindowMessageW(L"VIVOVADODE_DELETE");
    // A result of 0 means that the toolbar was not deleted, and row and selection then stay as
    // they are.
    if (!m_pParentFrame->SendMessage(s_delete, 0, reinterpret_cast<LPARAM>(pToolBar))) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // The pointer and the row are dropped before anything is selected again, so nothing on the
    // page refers to the deleted toolbar any longer.
    m_pSelectedToolbar = nullptr;
    if (index >= 0)
        m_wndToolbarList.DeleteString(index);
    // With no rows left, -1 clears the selection and the handler below disables the buttons.
    m_wndToolbarList.SetCurSel(m_wndToolbarList.GetCount() > 0 ? 0 : -1);
    OnSelchangeToolbarList();
}

void CDARAToolbarsPage::ShowToolBar(CDARAToolBar* pToolBar, BOOL bShow)
{
    // Does nothing while the list has no window, and a toolbar that is not listed is ignored
    // below.
    if (!m_wndToolbarList.GetSafeHwnd())
        return;
    const int index = FindToolbar(pToolBar);
    if (index >= 0)
        m_wndToolbarList.SetCheck(index, bShow ? 1 : 0);
}
