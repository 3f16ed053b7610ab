// The groups of a saved layout made again from their own archives: each
// side's default slider and each floating group frame reads its archive
// (its window, its tree with the sliders and tab groups in it), and the
// panes its group names leave wherever they are for the places the tree
// recorded. The value has been
// read whole and checked before any of this runs.
#include "officeui/docking/DARADockManager.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"

#include <algorithm>
#include <memory>

void CDARADockManager::TakeIntoLoadedGroup(CDARABarContainerManager& group, CDARADockingControlBar* pPane)
{
    CWnd* site = group.DockSite();
    CDARASlider* slider = group.GetDefaultSlider();
    if (!pPane || !site)
        return;
    // A tab leaves its tab group, which goes when it is left empty.
    if (CDARABaseTabbedBar* holder = pPane->GetParentTabbedBar()) {
        pPane->SetParent(site);
        holder->DropTabBar(pPane);
    }
    if (pPane->IsAutoHideMode())
        pPane->SetAutoHideMode(FALSE, pPane->GetCurrentAlignment(), nullptr, FALSE);
    if (pPane->GetDefaultSlider() || pPane->GetParentMiniFrame(TRUE))
        pPane->UndockControlBar(TRUE);
    if (pPane->GetParent() != site) {
        CWnd* old = pPane->GetParent();
        pPane->SetParent(site);
        pPane->OnAfterChangeParent(old);
    }
    pPane->EnableGripper(TRUE);
    if (slider) {
        pPane->m_hDefaultSlider = slider->GetSafeHwnd();
        pPane->SetCurrentAlignment(slider->GetCurrentAlignment());
        if (!m_lstControlBars.Find(pPane))
            AddControlBar(pPane);
        // Where it stood when saved: the group's split follows its parts.
        const CRect& saved = pPane->m_rectSavedDockedRect;
        if (!saved.IsRectEmpty())
            pPane->CWnd::SetWindowPos(nullptr, saved.left, saved.top, saved.Width(), saved.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pPane->ShowWindow(SW_SHOWNOACTIVATE);
}

void CDARADockManager::GatherLoadedTabGroup(CDARABarContainerManager& group, CDARADockingControlBar* pTabbed,
                                            const std::vector<int>& tabIds)
{
    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pTabbed);
    if (!tabbed || !tabbed->GetSafeHwnd() || tabIds.empty())
        return;
    CDARASlider* slider = group.GetDefaultSlider();
    if (slider) {
        tabbed->m_hDefaultSlider = slider->GetSafeHwnd();
        tabbed->SetCurrentAlignment(slider->GetCurrentAlignment());
        if (!m_lstControlBars.Find(tabbed))
            AddControlBar(tabbed);
    }
    // The id of the tab group the first tab comes from, which goes when
    // its tabs have all left.
    int previous = -1;
    CDARADockingControlBar* first = nullptr;
    for (int id : tabIds) {
        CDARADockingControlBar* pane = FindPaneWithId(static_cast<UINT>(id));
        if (!pane || pane == tabbed || pane->IsTabbedBar() || pane->GetParentTabbedBar() == tabbed)
            continue;
        if (CDARABaseTabbedBar* holder = pane->GetParentTabbedBar()) {
            if (previous == -1 && !first)
                previous = holder->GetDlgCtrlID();
            pane->SetParent(tabbed->GetParent());
            holder->DropTabBar(pane);
        }
        if (pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, pane->GetCurrentAlignment(), nullptr, FALSE);
        if (!first)
            first = pane;
        tabbed->InsertBarAsTab(pane, TRUE, FALSE, TRUE);
    }
    if (first)
        tabbed->EnableDocking(first->GetEnabledAlignment());
    // Which tabs show, and the active one, as its tab window kept them.
    tabbed->ApplySavedTabs(FALSE);
    int saved = -1;
    for (const CDARABarContainer::LoadedTabSet& set : m_loadedTabSets)
        if (!set.tabIds.empty() && set.tabIds.front() == tabIds.front())
            saved = set.savedGroupId;
    int id = -1;
    for (int candidate : {saved, previous}) {
        CDARABaseControlBar* owner = IsTabGroupId(candidate) ? FindBarWithId(static_cast<UINT>(candidate), TRUE) : nullptr;
        if (id == -1 && IsTabGroupId(candidate) && (!owner || owner == tabbed))
            id = candidate;
    }
    if (id == -1)
        id = static_cast<int>(FreeTabGroupId());
    tabbed->SetDlgCtrlID(id);
}

BOOL CDARADockManager::LoadGroupsFromValue()
{
    struct Entry {
        CObject* object = nullptr;
        int id = 0;
        int firstTab = 0;
    };
    std::vector<Entry> entries;
    std::vector<CDARASlider*> sliders;
    std::vector<CDARAMultiMiniFrameWnd*> frames;
    try {
        CMemFile file(m_loadedValue.data(), static_cast<UINT>(m_loadedValue.size()));
        CArchive ar(&file, CArchive::load);
        // The tabbed bars that stay in place took their tab sets when the
        // value was first read.
        int count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) {
            int id = 0;
            ar >> id;
            CDARATabWnd read;
            read.Serialize(ar);
        }
        ar >> count;
        for (int i = 0; i < count; ++i) {
            int kind = -1;
            ar >> kind;
            Entry entry;
            if (kind == 0) {
                CDARASlider* slider = CDARASlider::ReadNew(ar, TRUE, m_pParentWnd);
                sliders.push_back(slider);
                entry.object = slider;
            } else {
                ar >> entry.id;
                if (entry.id == -1)
                    ar >> entry.firstTab;
            }
            entries.push_back(entry);
        }
        // The floating frames: a group frame is made with its group as it
        // is read; the others were read already and are applied later.
        ar >> count;
        struct LoadingSite {
            explicit LoadingSite(CWnd* pSite) { CDARAMiniFrameWnd::s_pDockSiteForLoading = pSite; }
            ~LoadingSite() { CDARAMiniFrameWnd::s_pDockSiteForLoading = nullptr; }
        } loading(m_pParentWnd);
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CObject> object = DARAReadArchivedObject(ar, RUNTIME_CLASS(CDARAMiniFrameWnd));
            auto* frame = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, object.get());
            if (!frame || !frame->GetSafeHwnd())
                continue;
            // Its window owns it from here.
            object.release();
            frames.push_back(frame);
        }
    } catch (CException* e) {
        e->Delete();
        for (CDARASlider* slider : sliders)
            if (slider->GetSafeHwnd())
                slider->DestroyWindow();
        for (CDARAMultiMiniFrameWnd* frame : frames)
            if (frame->GetSafeHwnd())
                frame->DestroyWindow();
        return FALSE;
    }
    // Each pane entry names a pane or tab group that its group's archive
    // has put in place.
    for (Entry& entry : entries) {
        if (entry.object)
            continue;
        for (CDARASlider* slider : sliders) {
            CDARABarContainerManager* manager = slider->GetContainerManager();
            CDARABarContainer* root = manager ? manager->GetRoot() : nullptr;
            if (!root)
                continue;
            CDARADockingControlBar* bar = entry.id == -1 ? root->FindBarByTabId(entry.firstTab)
                                                         : slider->FindBarWithId(static_cast<UINT>(entry.id));
            if (bar) {
                entry.object = bar;
                break;
            }
        }
    }
    // Written from the tail of the bar list: from the last entry read to
    // the first, appended, they stand in their saved order again.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!entry->object)
            continue;
        if (!m_lstControlBars.Find(entry->object))
            AddControlBar(static_cast<CDARABaseControlBar*>(entry->object));
        if (POSITION at = m_lstControlBars.Find(entry->object))
            m_lstControlBars.RemoveAt(at);
        m_lstControlBars.AddTail(entry->object);
    }
    for (CDARASlider* slider : sliders)
        slider->UpdateVisibility();
    m_loadedGroupFrameWnds.clear();
    for (CDARAMultiMiniFrameWnd* frame : frames) {
        m_loadedGroupFrameWnds.push_back(frame->GetSafeHwnd());
        frame->SetDockState(this);
    }
    return TRUE;
}
