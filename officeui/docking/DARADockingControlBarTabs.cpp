// A docking pane joining another as a tab (a tabbed bar takes the other's
// place when it is not one yet), recording where its tabbed bar was, and
// becoming an MDI tabbed document.
#include "officeui/docking/DARADockingControlBar.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

CDARADockingControlBar* CDARADockingControlBar::CreateTabbedControlBar()
{
    CObject* object = m_pTabbedControlBarRTC ? m_pTabbedControlBarRTC->CreateObject() : nullptr;
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, object);
    if (!bar) {
        delete object;
        return nullptr;
    }
    bar->m_bDeleteSelf = TRUE;
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    // The group floats in a frame that holds several panes.
    if (!bar->Create(L"", GetParent(), rect, TRUE, static_cast<UINT>(-1), GetStyle() | CBRS_FLOAT_MULTI, 0x20,
                     DARA_CBRS_FULL)) {
        delete bar;  // no window, so nothing deletes it on its way out
        return nullptr;
    }
    bar->m_recentDockInfo.m_rectRecentFloatingRect = m_recentDockInfo.m_rectRecentFloatingRect;
    bar->m_recentDockInfo.RecentRect(TRUE) = m_recentDockInfo.RecentRect(TRUE);
    bar->m_recentDockInfo.RecentRect(FALSE) = m_recentDockInfo.RecentRect(FALSE);
    return bar;
}

CDARADockingControlBar* CDARADockingControlBar::AttachToTabWnd(CDARADockingControlBar* pTarget,
                                                               DARA_DOCK_METHOD dockMethod, BOOL bSetActive,
                                                               CDARADockingControlBar** ppTabbedBar)
{
    if (ppTabbedBar)
        *ppTabbedBar = nullptr;
    if (!pTarget || pTarget == this || !CanBeAttached() || !pTarget->CanBeAttached() || !GetSafeHwnd() ||
        !pTarget->GetSafeHwnd())
        return nullptr;
    CDARABaseTabbedBar* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pTarget);
    if (!tabbed)
        tabbed = pTarget->GetParentTabbedBar();
    if (tabbed == this || (tabbed && tabbed == GetParentTabbedBar()))
        return nullptr;

    BOOL made = FALSE;
    CRect place;
    if (!tabbed) {
        pTarget->StoreRecentDockInfo();
        pTarget->GetWindowRect(&place);
        if (CWnd* parent = pTarget->GetParent())
            parent->ScreenToClient(&place);
        tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pTarget->CreateTabbedControlBar());
        if (!tabbed)
            return nullptr;
        CDARADockManager* manager = GetDockManager();
        if (manager) {
            // Named in saved layouts by an id of its own.
            tabbed->SetDlgCtrlID(static_cast<int>(manager->FreeTabGroupId()));
            manager->InsertControlBar(tabbed, pTarget, TRUE);
        }
        if (!pTarget->ReplaceControlBar(tabbed, dockMethod, FALSE)) {
            // Both panes stay as they were.
            if (manager)
                manager->RemoveControlBar(tabbed, FALSE, FALSE, FALSE, nullptr);
            tabbed->DestroyWindow();
            return nullptr;
        }
        tabbed->EnableDocking(pTarget->GetEnabledAlignment());
        tabbed->SetCurrentAlignment(pTarget->GetCurrentAlignment());
        // The target's place is the tabbed bar's now: the target leaves the
        // bar list without leaving the group it no longer belongs to.
        pTarget->m_hDefaultSlider = nullptr;
        if (manager)
            manager->RemoveControlBar(pTarget, FALSE, FALSE, FALSE, nullptr);
        tabbed->InsertBarAsTab(pTarget, TRUE, bSetActive, TRUE);
        pTarget->EnableGripper(FALSE);
        made = TRUE;
    }
    if (ppTabbedBar)
        *ppTabbedBar = tabbed;

    EnableGripper(FALSE);
    CDARABaseControlBar* dockBar = tabbed;
    OnBeforeDock(&dockBar, nullptr, dockMethod);
    const BOOL added = tabbed->InsertBarAsTab(this, TRUE, bSetActive, TRUE);
    if (added)
        OnAfterDock(tabbed, nullptr, dockMethod);
    else
        EnableGripper(TRUE);

    if (made)
        tabbed->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    AdjustDockingLayout();
    tabbed->UpdatePositionRecord();
    return added ? this : tabbed;
}

void CDARADockingControlBar::StoreRecentTabInfo()
{
    CDARABaseTabbedBar* tabbed = GetParentTabbedBar();
    if (!tabbed)
        return;
    if (CDARAMiniFrameWnd* mini = tabbed->GetParentMiniFrame(TRUE)) {
        mini->GetWindowRect(&m_recentDockInfo.m_rectRecentFloatingRect);
        m_recentDockInfo.m_hRecentMiniFrame = mini->GetSafeHwnd();
        return;
    }
    if (CDARASlider* slider = tabbed->GetDefaultSlider())
        slider->RecordBarPlace(this, tabbed);
}

CDARABaseTabbedBar* CDARADockingControlBar::GetRecentTabbedBar() const
{
    CDARABarContainer* holder = m_recentDockInfo.RecentTabContainer(TRUE);
    if (!holder)
        return nullptr;
    CDARADockingControlBar* host = m_recentDockInfo.RecentSide(TRUE) ? holder->GetLeftBar() : holder->GetRightBar();
    if (!host || host == this || !host->GetSafeHwnd() || !host->IsTabbedBar())
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARABaseTabbedBar, host);
}

void CDARADockingControlBar::ConvertToTabbedDocument(BOOL bActiveTabOnly)
{
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetDockSite());
    if (IsAutoHideMode() || !mdi)
        return;
    if (CDARABaseTabbedBar* tabbed = GetParentTabbedBar()) {
        tabbed->ConvertToTabbedDocument(bActiveTabOnly);
        return;
    }
    // The MDI child records where the pane was as it takes it.
    mdi->ControlBarToTabbedDocument(this);
}
