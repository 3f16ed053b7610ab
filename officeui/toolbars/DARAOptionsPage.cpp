/*
 * Shows process-wide toolbar, menu and look settings as check boxes and applies a click at once.
 * The constructor copies the current settings into members, and DoDataExchange ties those members
 * to the boxes. A check box handler first calls UpdateData(TRUE) and then hands its member to the
 * class that owns the setting. OnInitDialog hides or disables what the menu bar, the sheet's flags
 * or another setting rules out.
 */
#include "officeui/toolbars/DARAOptionsPage.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "classlib/DataExchange.h"

BEGIN_MESSAGE_MAP(CDARAOptionsPage, CDARAPropertyPage)
    ON_BN_CLICKED(CDARAOptionsPage::kShowTooltips, OnShowTooltips)
    ON_BN_CLICKED(CDARAOptionsPage::kShowShortcutKeys, OnShowShortcutKeys)
    ON_BN_CLICKED(CDARAOptionsPage::kLargeIcons, OnLargeIcons)
    ON_BN_CLICKED(CDARAOptionsPage::kShowAllCommands, OnShowAllCommands)
    ON_BN_CLICKED(CDARAOptionsPage::kShowAfterDelay, OnShowAfterDelay)
    ON_BN_CLICKED(CDARAOptionsPage::kResetUsageData, OnResetUsageData)
    ON_BN_CLICKED(CDARAOptionsPage::kMenuLook, OnMenuLook)
    ON_BN_CLICKED(CDARAOptionsPage::kUnused, OnUnused)
END_MESSAGE_MAP()

CDARAOptionsPage::CDARAOptionsPage(BOOL bIsMenuBarExist)
    : CDARAPropertyPage(kTemplate), m_bShowTooltips(CDARAToolBar::s_bShowTooltips),
      m_bShowShortcutKeys(CDARAToolBar::s_bShowShortcutKeys),
      m_bShowAllCommands(CDARAMenuBar::IsShowAllCommands()),
      m_bShowAllMenusDelay(CDARAMenuBar::s_bShowAllMenusDelay), m_bLargeIcons(CDARAToolBar::s_bLargeIcons),
      m_bMenuLook(CDARAVisualManager::GetInstance()->m_bPlainLook), m_bIsMenuBarExist(bIsMenuBarExist)
{
}

void CDARAOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, kShowTooltips, m_bShowTooltips);
    DDX_Check(pDX, kShowShortcutKeys, m_bShowShortcutKeys);
    DDX_Check(pDX, kShowAllCommands, m_bShowAllCommands);
    DDX_Check(pDX, kShowAfterDelay, m_bShowAllMenusDelay);
    DDX_Check(pDX, kLargeIcons, m_bLargeIcons);
    DDX_Check(pDX, kMenuLook, m_bMenuLook);
}

// Hiding alone would leave the control's mnemonic key working, so it is disabled as well. An id
// with no control is skipped.
void CDARAOptionsPage::HideAndDisable(int nID)
{
    if (CWnd* pWnd = GetDlgItem(nID)) {
        pWnd->EnableWindow(FALSE);
        pWnd->ShowWindow(SW_HIDE);
    }
}

BOOL CDARAOptionsPage::OnInitDialog()
{
    CDARAPropertyPage::OnInitDialog();
    // The shortcut key box can be used only while tooltips are on; OnShowTooltips keeps to this
    // after each click.
    if (CWnd* pWnd = GetDlgItem(kShowShortcutKeys))
        pWnd->EnableWindow(m_bShowTooltips);
    if (CWnd* pWnd = GetDlgItem(kShowAfterDelay))
        pWnd->EnableWindow(m_bShowAllCommands);
    // The label and the line go along with the boxes and the button, so no empty group is left on
    // the page.
    if (!CDARAMenuBar::IsRecentlyUsedMenus() || !m_bIsMenuBarExist) {
        for (int id : {kShowAllCommands, kResetUsageData, kMenusLabel, kMenusLine, kShowAfterDelay})
            HideAndDisable(id);
    }
    auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
    // Without a customization sheet as parent the flags are 0: the menu look box is hidden and the
    // large icons box stays.
    const UINT flags = sheet ? sheet->GetFlags() : 0;
    // This tests the sheet's flag, while the call below takes the page's control id of the same
    // name.
    if ((flags & CDARAToolbarCustomize::kMenuLook) == 0)
        HideAndDisable(kMenuLook);
    if (flags & CDARAToolbarCustomize::kNoLargeIcons) {
        HideAndDisable(kLargeIcons);
        // This changes the page's copy alone; CDARAToolBar::s_bLargeIcons keeps its value.
        m_bLargeIcons = FALSE;
    }
    HideAndDisable(kUnused);
    // The base class call came before the changes above, so the members are sent to the boxes
    // again.
    UpdateData(FALSE);
    return TRUE;
}

// The button is always hidden; a click on it does nothing.
void CDARAOptionsPage::OnUnused()
{
}

void CDARAOptionsPage::OnShowTooltips()
{
    // All six boxes are read into the members here, but this handler passes on just its own
    // setting.
    UpdateData(TRUE);
    CDARAToolBar::s_bShowTooltips = m_bShowTooltips;
    if (CWnd* pWnd = GetDlgItem(kShowShortcutKeys))
        pWnd->EnableWindow(m_bShowTooltips);
}

void CDARAOptionsPage::OnShowShortcutKeys()
{
    UpdateData(TRUE);
    CDARAToolBar::s_bShowShortcutKeys = m_bShowShortcutKeys;
}

void CDARAOptionsPage::OnLargeIcons()
{
    UpdateData(TRUE);
    CDARAToolBar::SwitchLargeIcons(m_bLargeIcons);
}

void CDARAOptionsPage::OnMenuLook()
{
    UpdateData(TRUE);
    CDARAVisualManager::GetInstance()->SetMenuLook(m_bMenuLook);
    // Menu buttons everywhere in the application change their look.
    if (CWnd* main = AfxGetMainWnd())
        main->Invalidate();
}

void CDARAOptionsPage::OnShowAllCommands()
{
    UpdateData(TRUE);
    CDARAMenuBar::SetShowAllCommands(m_bShowAllCommands);
    if (CWnd* pWnd = GetDlgItem(kShowAfterDelay))
        pWnd->EnableWindow(m_bShowAllCommands);
}

void CDARAOptionsPage::OnShowAfterDelay()
{
    UpdateData(TRUE);
    CDARAMenuBar::s_bShowAllMenusDelay = m_bShowAllMenusDelay;
}

void CDARAOptionsPage::OnResetUsageData()
{
    const CString strText = CDARAToolbarCustomize::LoadLibraryString(kConfirmResetUsage);
    // Any answer other than Yes, including a failed message box, leaves the usage data alone.
    if (::MessageBoxW(GetSafeHwnd(), strText, L"", MB_YESNO | MB_ICONQUESTION) == IDYES)
        CDARAToolBar::GetCommandUsage().Reset();
}
