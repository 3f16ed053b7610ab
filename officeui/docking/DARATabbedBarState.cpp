// The tabbed bars' share of the dock manager's saved layout: tabbed bars that
// cannot float (they stay where the program put them) keep their tab sets;
// the frame's own tabbed bars without tabs are left out of the layout.
#include "officeui/docking/DARADockManager.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"

#include <algorithm>

namespace {

// The state of a tab group's entry that is pinned away to a strip.
constexpr int kPinnedTab = 2;

}  // namespace

void CDARADockManager::StoreTabbedBars(CArchive& ar)
{
    // A tabbed bar without tabs has no form in the layout: it leaves its
    // side first, and is not named anywhere.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, m_lstControlBars.GetNext(pos));
        // One whose tabs are pinned away waits for them, hidden in its place.
        if (bar && bar->GetSafeHwnd() && bar->TabCount() == 0 && bar->CanFloat() && bar->IsDocked() &&
            !HoldsPinnedTabs(bar))
            bar->UndockControlBar(TRUE);
    }
    std::vector<CDARABaseTabbedBar*> fixed;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, m_lstControlBars.GetNext(pos));
        if (bar && bar->GetSafeHwnd() && !bar->CanFloat() && bar->TabCount() > 0 && bar->GetDlgCtrlID() != -1)
            fixed.push_back(bar);
    }
    ar << static_cast<int>(fixed.size());
    for (CDARABaseTabbedBar* bar : fixed) {
        ar << bar->GetDlgCtrlID();
        bar->ArchiveTabWindow(ar);
    }
}

void CDARADockManager::ReadTabbedBars(CArchive& ar, std::vector<HWND>& loaded)
{
    int count = 0;
    ar >> count;
    if (count < 0 || count > s_nMaxSavedItems)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i) {
        int id = -1;
        ar >> id;
        // Its tab set follows with no length: a bar the frame no longer has
        // leaves the rest unreadable, so the whole layout is refused.
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, FindBarWithId(static_cast<UINT>(id), TRUE));
        if (!bar || !bar->TabWindow() ||
            std::find(loaded.begin(), loaded.end(), bar->GetSafeHwnd()) != loaded.end())
            AfxThrowArchiveException(CArchiveException::badIndex);
        bar->ArchiveTabWindow(ar);
        loaded.push_back(bar->GetSafeHwnd());
    }
}

void CDARADockManager::ApplyLoadedTabbedBars()
{
    for (HWND hwnd : m_loadedTabbedBars)
        if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, CWnd::FromHandlePermanent(hwnd)))
            if (::IsWindow(hwnd))
                bar->ApplySavedTabs(TRUE);
    m_loadedTabbedBars.clear();
}

// ---- tab groups the user made ----

CDARADockingControlBar* CDARADockManager::FindPaneWithId(UINT uBarID)
{
    if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(uBarID, TRUE)))
        return pane;
    for (CDARABaseTabbedBar* group : CollectTabGroups())
        if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, group->TabBarById(uBarID)))
            return pane;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;)
        if (auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, m_lstControlBars.GetNext(pos)))
            if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, group->TabBarById(uBarID)))
                return pane;
    return nullptr;
}

UINT CDARADockManager::FreeTabGroupId()
{
    for (UINT id = s_nFirstTabGroupId; id < s_nFirstTabGroupId + s_nTabGroupIds; ++id)
        if (!FindBarWithId(id, TRUE))
            return id;
    return static_cast<UINT>(-1);
}

std::vector<CDARABaseTabbedBar*> CDARADockManager::CollectTabGroups()
{
    std::vector<CDARABaseTabbedBar*> groups;
    auto take = [&](CWnd* wnd) {
        auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, wnd);
        if (!group || !group->GetSafeHwnd() || (group->TabCount() == 0 && !HoldsPinnedTabs(group)))
            return;
        const UINT id = static_cast<UINT>(group->GetDlgCtrlID());
        if (id < s_nFirstTabGroupId || id >= s_nFirstTabGroupId + s_nTabGroupIds)
            return;
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    };
    VisitBars([&](CWnd* bar, BOOL) { take(bar); });
    return groups;
}

void CDARADockManager::ReadTabGroups(CArchive& ar, std::vector<LoadedTabGroup>& groups)
{
    int count = 0;
    const UINT got = ar.Read(&count, sizeof(count));
    if (got == 0)
        return;
    auto bad = [] { AfxThrowArchiveException(CArchiveException::badIndex); };
    if (got != sizeof(count) || count < 1 || count > s_nMaxSavedItems)
        bad();
    for (int i = 0; i < count; ++i) {
        LoadedTabGroup group;
        int tabs = 0;
        ar >> group.id >> group.active >> tabs;
        const UINT id = static_cast<UINT>(group.id);
        if (id < s_nFirstTabGroupId || id >= s_nFirstTabGroupId + s_nTabGroupIds || tabs < 1 ||
            tabs > s_nMaxSavedItems || group.active < -1 || group.active >= tabs)
            bad();
        for (const LoadedTabGroup& other : groups)
            if (other.id == group.id)
                bad();
        for (int t = 0; t < tabs; ++t) {
            int tab = -1, state = 0;
            ar >> tab >> state;
            if (state == kPinnedTab) {
                // Named again by its own record among the pinned panes.
                if (!FindPaneWithId(static_cast<UINT>(tab)))
                    bad();
                group.pinnedTabIds.push_back(tab);
                continue;
            }
            group.tabIds.push_back(tab);
            if (!state)
                group.hiddenTabIds.push_back(tab);
        }
        groups.push_back(std::move(group));
    }
}

void CDARADockManager::ApplyTabGroups()
{
    for (const LoadedTabGroup& loaded : m_loadedTabGroups) {
        std::vector<int> ids = loaded.tabIds;
        ids.insert(ids.end(), loaded.pinnedTabIds.begin(), loaded.pinnedTabIds.end());
        CDARABaseTabbedBar* group = GatherTabGroup(loaded.id, ids, loaded.hiddenTabIds);
        if (group && loaded.active >= 0 && loaded.active < group->TabCount())
            group->TabWindow()->SetActiveTab(loaded.active);
    }
    m_loadedTabGroups.clear();
}

CDARABaseTabbedBar* CDARADockManager::GatherTabGroup(int nGroupId, const std::vector<int>& tabIds,
                                                     const std::vector<int>& hiddenTabIds)
{
    std::vector<CDARADockingControlBar*> panes;
    for (int id : tabIds) {
        CDARADockingControlBar* pane = FindPaneWithId(static_cast<UINT>(id));
        if (!pane)
            continue;
        if (pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, pane->GetCurrentAlignment(), nullptr, FALSE);
        panes.push_back(pane);
    }
    if (panes.empty())
        return nullptr;
    auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, FindBarWithId(static_cast<UINT>(nGroupId), TRUE));
    if (!group) {
        group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, panes.front()->CreateTabbedControlBar());
        if (!group)
            return nullptr;
        group->SetDlgCtrlID(nGroupId);
        group->EnableDocking(panes.front()->GetEnabledAlignment());
        AddControlBar(group);
    }
    for (CDARADockingControlBar* pane : panes) {
        CDARABaseTabbedBar* holder = pane->GetParentTabbedBar();
        if (holder == group)
            continue;
        // A tab of another group leaves it first.
        if (holder)
            holder->TabWindow()->RemoveTab(holder->TabWindow()->TabFromWindow(pane->GetSafeHwnd()), TRUE);
        const BOOL visible =
            std::find(hiddenTabIds.begin(), hiddenTabIds.end(), pane->GetDlgCtrlID()) == hiddenTabIds.end();
        group->InsertBarAsTab(pane, visible, FALSE, TRUE);
    }
    return group;
}

// ---- panes pinned away ----

CDARABaseTabbedBar* CDARADockManager::PinnedTabGroupOf(const CDARADockingControlBar* pPane) const
{
    CDARABaseTabbedBar* group = pPane && pPane->IsAutoHideMode() ? pPane->GetRecentTabbedBar() : nullptr;
    // A group left with tabs that stay is a pane of its own on the strip.
    if (!group || group->TabCount() > 0 || group->IsAutoHideMode() || group->GetDlgCtrlID() <= 0)
        return nullptr;
    return group;
}

std::vector<CDARADockingControlBar*> CDARADockManager::PinnedTabsOf(const CDARABaseTabbedBar* pGroup) const
{
    std::vector<CDARADockingControlBar*> panes;
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
        if (slider && slider->FirstBar() && PinnedTabGroupOf(slider->FirstBar()) == pGroup)
            panes.push_back(slider->FirstBar());
    }
    return panes;
}

CWnd* CDARADockManager::FirstSavedTabOf(const CDARABaseTabbedBar* pGroup) const
{
    if (!pGroup)
        return nullptr;
    if (pGroup->TabCount() > 0)
        return pGroup->TabBarAt(0);
    const std::vector<CDARADockingControlBar*> pinned = PinnedTabsOf(pGroup);
    return pinned.empty() ? nullptr : pinned.front();
}

BOOL CDARADockManager::HoldsPinnedTabs(const CDARABaseTabbedBar* pGroup) const
{
    return !PinnedTabsOf(pGroup).empty();
}

BOOL CDARADockManager::DetachTabForPinning(CDARADockingControlBar* pPane)
{
    CDARABaseTabbedBar* holder = pPane->GetParentTabbedBar();
    CDARABaseTabWnd* tabs = holder ? holder->TabWindow() : nullptr;
    const int tab = tabs ? tabs->TabFromWindow(pPane->GetSafeHwnd()) : -1;
    CFrameWnd* site = holder ? holder->GetDockSite() : nullptr;
    if (tab < 0 || !site)
        return FALSE;
    pPane->StoreRecentTabInfo();
    tabs->RemoveTab(tab, TRUE);
    pPane->EnableGripper(TRUE);
    CWnd* oldParent = pPane->GetParent();
    pPane->OnBeforeChangeParent(site, TRUE);
    pPane->SetParent(site);
    pPane->SetOwner(site);
    pPane->OnAfterChangeParent(oldParent);
    if (holder->TabCount() == 0)
        holder->ShowControlBar(FALSE, TRUE, FALSE);
    return TRUE;
}

void CDARADockManager::ApplyPinnedTabGroup(const CDARAAutoHideBarRecord& loaded)
{
    // Made again with its tabs before the groups of the sides were placed.
    auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, FindBarWithId(static_cast<UINT>(loaded.m_nBarID), TRUE));
    if (!group || group->TabCount() == 0 || group->IsAutoHideMode())
        return;
    // The tab whose strip was on top is the active one: pinning puts its
    // strip on top again.
    const int onTop = loaded.m_nToolbarFlags[2];
    if (onTop >= 1 && onTop <= static_cast<int>(loaded.m_lstSiblingIds.size()))
        if (CDARADockingControlBar* pane = FindPaneWithId(static_cast<UINT>(loaded.m_lstSiblingIds[onTop - 1]))) {
            const int tab = group->TabWindow()->TabFromWindow(pane->GetSafeHwnd());
            if (tab >= 0)
                group->TabWindow()->SetActiveTab(tab);
        }
    // A group placed along the side by the layout is pinned from there.
    PinAtSide(group, loaded, !group->GetDefaultSlider() || group->GetCurrentAlignment() != loaded.m_dwAlignment);
    // Pinning the group has linked its strips as one group, in tab order;
    // the values kept are the group's, not any one strip's.
    std::vector<CDARAAutoHideToolBar*> strips;
    for (int id : loaded.m_lstSiblingIds) {
        CDARADockingControlBar* pane = FindPaneWithId(static_cast<UINT>(id));
        if (pane && pane->IsAutoHideMode() && pane->m_pAutoHideBar && pane->m_pAutoHideBar->GetSafeHwnd())
            strips.push_back(pane->m_pAutoHideBar);
    }
    // Without a strip named on top (or one the group no longer has), the
    // last goes on top, as when the group is pinned.
    const size_t top = onTop >= 1 && onTop <= static_cast<int>(strips.size()) ? static_cast<size_t>(onTop)
                                                                              : strips.size();
    for (size_t i = 0; i < strips.size(); ++i) {
        strips[i]->m_bBarFlag1 = i == 0;
        strips[i]->m_bBarFlag2 = i + 1 == strips.size();
        strips[i]->m_bBarFlag3 = i + 1 == top;
    }
    if (!strips.empty())
        if (CDARADockBar* dockBar = strips.back()->GetParentDockBar())
            dockBar->RelayoutAfterResize(CRect());
}
