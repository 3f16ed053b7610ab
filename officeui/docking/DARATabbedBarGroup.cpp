// A tabbed bar acting for its whole group: pinned away to the side (one
// strip button a tab, the bar kept hidden in its place for their return),
// split back to each tab's own place, or turned into MDI tabbed documents.
#include "officeui/docking/DARATabbedBar.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

#include <vector>

namespace {

// Whether tab n is a docking pane that may leave the group.
CDARADockingControlBar* DetachablePane(CDARABaseTabWnd* tabs, int n)
{
    if (!tabs->IsTabVisible(n) || !tabs->IsTabDetachable(n))
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARADockingControlBar, tabs->GetTabWnd(n));
}

}  // namespace

std::vector<CDARADockingControlBar*> CDARABaseTabbedBar::ReleaseDetachableTabs(CWnd* pNewParent, BOOL bRecordTabPlace)
{
    std::vector<CDARADockingControlBar*> released;
    if (!m_pTabs)
        return released;
    for (int i = TabCount() - 1; i >= 0; --i) {
        CDARADockingControlBar* pane = DetachablePane(m_pTabs, i);
        if (!pane)
            continue;
        m_pTabs->RemoveTab(i, FALSE);
        pane->EnableGripper(TRUE);
        // Recorded while still the tab window's child: the way back is into this bar.
        if (bRecordTabPlace)
            pane->StoreRecentTabInfo();
        if (pNewParent) {
            CWnd* oldParent = pane->GetParent();
            pane->OnBeforeChangeParent(pNewParent, TRUE);
            pane->SetParent(pNewParent);
            pane->SetOwner(pNewParent);
            pane->OnAfterChangeParent(oldParent);
        }
        released.insert(released.begin(), pane);
    }
    return released;
}

BOOL CDARABaseTabbedBar::ShowRemainingTabs()
{
    int first = -1;
    if (!m_pTabs || !m_pTabs->GetFirstVisibleTab(first))
        return FALSE;
    if (m_pTabs->GetActiveTab() < 0 || !m_pTabs->IsTabVisible(m_pTabs->GetActiveTab()))
        m_pTabs->SetActiveTab(first);
    m_pTabs->RecalcLayout();
    return TRUE;
}

CDARAAutoHideToolBar* CDARABaseTabbedBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                          CDARAAutoHideToolBar* pCurrAutoHideBar, BOOL bUseTimer)
{
    CFrameWnd* site = GetDockSite();
    if (!bMode || IsAutoHideMode() || !m_pTabs || !site)
        return CDARADockingControlBar::SetAutoHideMode(bMode, dwAlignment, pCurrAutoHideBar, bUseTimer);

    // Panes sized to their tabs' needs would fight the strips' layout.
    const BOOL minSize = s_bMinSizeMode;
    s_bMinSizeMode = FALSE;
    CWnd* active = m_pTabs->GetActiveTab() >= 0 ? m_pTabs->GetTabWnd(m_pTabs->GetActiveTab()) : nullptr;
    ShowControlBar(FALSE, TRUE, FALSE);
    // The tabs leave in tab order, each to a strip of its own; the strips
    // make one group on the side, its first and last marked, and the
    // active tab's strip on top. The bar stays, hidden, where the group
    // was, for the tabs to come back to.
    const std::vector<CDARADockingControlBar*> panes = ReleaseDetachableTabs(site, TRUE);
    std::vector<CDARAAutoHideToolBar*> strips;
    for (CDARADockingControlBar* pane : panes)
        strips.push_back(pane->SetAutoHideMode(TRUE, dwAlignment, nullptr, bUseTimer && pane == active));
    CDARAAutoHideToolBar* last = nullptr;
    BOOL onTop = FALSE;
    for (size_t i = 0; i < strips.size(); ++i) {
        CDARAAutoHideToolBar* strip = strips[i];
        if (!strip || !strip->GetSafeHwnd())
            continue;
        strip->m_bBarFlag1 = i == 0;
        strip->m_bBarFlag2 = i + 1 == strips.size();
        strip->m_bBarFlag3 = panes[i] == active;
        onTop = onTop || strip->m_bBarFlag3;
        last = strip;
    }
    if (last) {
        if (!onTop)
            last->m_bBarFlag3 = TRUE;
        if (CDARADockBar* dockBar = last->GetParentDockBar())
            dockBar->RelayoutAfterResize(CRect());
    }

    CDARAAutoHideToolBar* result = last ? last : pCurrAutoHideBar;
    if (ShowRemainingTabs()) {
        ShowControlBar(TRUE, TRUE, FALSE);
        result = CDARADockingControlBar::SetAutoHideMode(TRUE, dwAlignment, pCurrAutoHideBar, bUseTimer);
    }
    if (result && result->GetSafeHwnd())
        result->RefreshStripVisibility();
    s_bMinSizeMode = minSize;
    return result;
}

BOOL CDARABaseTabbedBar::Dock(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod)
{
    if (dockMethod != DM_DBL_CLICK || !m_pTabs)
        return CDARADockingControlBar::Dock(pDockBar, lpRect, dockMethod);
    CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
    // A floating group splits only when every tab has a place to go back to.
    BOOL qualifies = TRUE;
    for (int i = 0; mini && i < TabCount(); ++i) {
        CDARADockingControlBar* pane = DetachablePane(m_pTabs, i);
        if (pane && !pane->GetRecentDockInfo().RecentContainer(TRUE) && !pane->GetRecentDockInfo().RecentTabContainer(TRUE))
            qualifies = FALSE;
    }
    // A group that once stood docked as a whole goes back whole.
    if (!qualifies || GetRecentDockInfo().RecentContainer(mini != nullptr))
        return CDARADockingControlBar::Dock(pDockBar, lpRect, dockMethod);

    ShowWindow(SW_HIDE);
    // From the last tab to the first, each goes back to its own place as it
    // leaves, recording first that it was a tab here.
    for (int i = TabCount() - 1; i >= 0; --i) {
        CDARADockingControlBar* pane = DetachablePane(m_pTabs, i);
        if (!pane)
            continue;
        m_pTabs->RemoveTab(i, FALSE);
        pane->EnableGripper(TRUE);
        pane->StoreRecentTabInfo();
        pane->DockControlBar(pane, lpRect, DM_DBL_CLICK);
    }
    if (TabCount() == 0) {
        DestroyWindow();
        return FALSE;
    }
    if (!ShowRemainingTabs())
        return TRUE;
    ShowWindow(SW_SHOWNOACTIVATE);
    return CDARADockingControlBar::Dock(pDockBar, lpRect, DM_DBL_CLICK);
}

void CDARABaseTabbedBar::ConvertToTabbedDocument(BOOL bActiveTabOnly)
{
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetDockSite());
    if (!mdi || !m_pTabs || IsAutoHideMode())
        return;
    std::vector<CDARADockingControlBar*> panes;
    for (int i = 0; i < TabCount(); ++i) {
        if (bActiveTabOnly && i != m_pTabs->GetActiveTab())
            continue;
        if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, m_pTabs->GetTabWnd(i)))
            if (m_pTabs->IsTabVisible(i))
                panes.push_back(pane);
    }
    const HWND self = GetSafeHwnd();
    for (CDARADockingControlBar* pane : panes) {
        pane->StoreRecentTabInfo();
        const int tab = TabOf(pane);
        if (tab >= 0)
            m_pTabs->RemoveTab(tab, TRUE);
        mdi->ControlBarToTabbedDocument(pane);
    }
    if (::IsWindow(self) && VisibleTabCount() == 0)
        ShowControlBar(FALSE, FALSE, FALSE);
}
