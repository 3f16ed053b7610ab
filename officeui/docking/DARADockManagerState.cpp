// Saving and restoring the docked layout of a frame: one binary value that
// holds, in order, the tabbed bars that stay where the program put them
// with their tab sets, the groups of panes on each side (each default
// slider with its group's archive, and the panes of the bar list), the
// floating frames as archived objects, the panes pinned to the strips and
// the bars the user hid. A value is read whole and checked before anything
// moves (frames read get their windows only then); a value that is damaged
// or names bars the frame does not have leaves the default layout in place.
// Applied, the value is read once more: each group is made from its own
// archive (DARADockManagerGroupLoad.cpp).
// Values in the forms earlier builds wrote are still read.
#include "officeui/docking/DARADockManager.h"

#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARAAutoHideBars.h"

#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/frames/DARAPaneState.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>
#include <tuple>

namespace {

const wchar_t kDockManagerStateValueName[] = L"DockingCBAndSliders";
const int kKindSlider = 0;
const int kKindBar = 1;
// Data versions above this one carry the list of bars the user hid.
const int kHiddenBarsVersion = 0x901FF;

[[noreturn]] void Corrupt()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

// How much of a restored floating frame stays on the work area at least.
const int kReachableMargin = 16;

// A count read from the value, within the bound; reading past the end of
// the value throws on its own.
int ReadCount(CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (count < 0 || count > CDARADockManager::s_nMaxSavedItems)
        Corrupt();
    return count;
}

// A pane's own key, where its saved place is kept.
CString PaneStateKey(LPCTSTR lpszProfileName, int nBarId)
{
    CString path;
    DARABuildRegistryPath(path, CDARAControlBar::s_strControlBarRegSection, lpszProfileName);
    return CDARABaseControlBar::FormatStateKey(path, kDARAControlBarKeys, nBarId, (UINT)-1);
}

const wchar_t kTabGroupIdValueName[] = L"TabGroupID";
// Under a tab group's own key: the tabs of a group floating alone.
const wchar_t kLoneTabGroupValueName[] = L"TabGroupTabs";

// The layout value's bytes, as the registry holds them.
BOOL ReadLayoutValue(const CString& strKey, std::vector<BYTE>& value)
{
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT length = 0;
    const BOOL read = reg->Open(strKey) && reg->Read(kDockManagerStateValueName, data, length);
    if (read)
        value.assign(data, data + length);
    delete[] data;
    return read;
}

// Runs the reader over a loading archive of the bytes; FALSE when it
// throws or answers FALSE.
BOOL ReadArchiveOver(std::vector<BYTE>& value, const std::function<BOOL(CArchive&)>& reader)
{
    try {
        CMemFile file(value.data(), static_cast<UINT>(value.size()));
        CArchive ar(&file, CArchive::load);
        const BOOL result = reader(ar);
        ar.Close();
        return result;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

CString LayoutKey(LPCTSTR lpszProfileName, int nIndex)
{
    CString path;
    DARABuildRegistryPath(path, CDARADockManager::s_strRegSection, lpszProfileName);
    CString key;
    key.Format(L"%sDARADockManager-%d", static_cast<LPCTSTR>(path), nIndex);
    return key;
}

}  // namespace

void CDARADockManager::RememberHiddenBar(CDARABaseControlBar* pBar)
{
    if (pBar && pBar->GetSafeHwnd() && !m_lstHiddenByState.Find(pBar->GetSafeHwnd()))
        m_lstHiddenByState.AddTail(pBar->GetSafeHwnd());
}

void CDARADockManager::ForgetHiddenBar(CDARABaseControlBar* pBar)
{
    if (POSITION pos = pBar ? m_lstHiddenByState.Find(pBar->GetSafeHwnd()) : nullptr)
        m_lstHiddenByState.RemoveAt(pos);
}

void CDARADockManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreLayout(ar);
    else
        ReadLayout(ar);
}

void CDARADockManager::StoreLayout(CArchive& ar)
{
    // 1. Tabbed bars that cannot float, with their tab sets.
    StoreTabbedBars(ar);

    // 2. From the tail of the bar list: each group's default slider with
    // its group's archive, and each pane of a group by its id (a tab group
    // by its first tab).
    // A group whose only panes are tab groups without tabs to keep (none
    // left and none pinned away) has nothing to name: it is not written.
    auto namesAPane = [this](const CDARASlider* slider) {
        const CDARABarContainerManager* manager = slider->GetContainerManager();
        for (POSITION at = manager ? manager->Bars().GetHeadPosition() : nullptr; at;) {
            auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, manager->Bars().GetNext(at));
            if (!tabbed || FirstSavedTabOf(tabbed))
                return true;
        }
        return false;
    };
    std::vector<CDARASlider*> sliders;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstControlBars.GetNext(pos));
        if (slider && slider->IsDefault() && slider->GetBarCount() > 0 && namesAPane(slider))
            sliders.push_back(slider);
    }
    struct Entry {
        CDARASlider* slider;
        int id;
        int firstTab;
    };
    std::vector<Entry> entries;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos;) {
        CObject* object = m_lstControlBars.GetPrev(pos);
        if (auto* slider = DYNAMIC_DOWNCAST(CDARASlider, object)) {
            if (std::find(sliders.begin(), sliders.end(), slider) != sliders.end())
                entries.push_back({slider, 0, 0});
            continue;
        }
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, object);
        if (!pane || !pane->CanFloat() ||
            std::find(sliders.begin(), sliders.end(), pane->GetDefaultSlider()) == sliders.end())
            continue;
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pane);
        CWnd* first = tabbed ? FirstSavedTabOf(tabbed) : nullptr;
        if (first)
            entries.push_back({nullptr, -1, first->GetDlgCtrlID()});
        else if (!tabbed && pane->GetDlgCtrlID() != -1)
            entries.push_back({nullptr, pane->GetDlgCtrlID(), 0});
    }
    ar << static_cast<int>(entries.size());
    for (const Entry& entry : entries) {
        if (entry.slider) {
            ar << kKindSlider;
            entry.slider->Serialize(ar);
            continue;
        }
        ar << kKindBar << entry.id;
        if (entry.id == -1)
            ar << entry.firstTab;
    }

    // 3. Floating frames that hold a bar, each as an archived object.
    std::vector<CDARAMiniFrameWnd*> frames;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        // A bar that could not be found again by its id is not named.
        if (mini->GetSafeHwnd())
            mini->ValidateBar();
        if (mini->GetSafeHwnd() && mini->GetControlBarCount() > 0)
            frames.push_back(mini);
    }
    ar << static_cast<int>(frames.size());
    for (CDARAMiniFrameWnd* mini : frames)
        ar.WriteObject(mini);

    // 4. Panes pinned away to the strips.
    StoreAutoHideBars(ar);

    // 5. Bars the user hid.
    ar << static_cast<int>(m_lstHiddenByState.GetCount());
    for (POSITION pos = m_lstHiddenByState.GetHeadPosition(); pos;) {
        HWND hwnd = m_lstHiddenByState.GetNext(pos);
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, CWnd::FromHandlePermanent(hwnd));
        ar << (pane ? pane->GetDlgCtrlID() : -1);
    }
}

void CDARADockManager::ReadShownIds(CArchive& ar, int nCount, std::vector<int>& ids, std::vector<int>& hiddenIds)
{
    for (int i = 0; i < nCount; ++i) {
        int id = -1, shown = 0;
        ar >> id >> shown;
        ids.push_back(id);
        if (!shown)
            hiddenIds.push_back(id);
    }
}

void CDARADockManager::ReadGroupFrames(CArchive& ar, std::vector<LoadedGroupFrame>& frames)
{
    // A value that ends before this section has no floating groups.
    int count = 0;
    const UINT got = ar.Read(&count, sizeof(count));
    if (got == 0)
        return;
    if (got != sizeof(count) || count < 0 || count > s_nMaxSavedItems)
        Corrupt();
    for (int i = 0; i < count; ++i) {
        LoadedGroupFrame frame;
        int visible = 0, pinned = 0;
        ar >> frame.rect >> visible >> pinned;
        frame.visible = visible != 0;
        frame.pinned = pinned != 0;
        CDARAMiniFrameWnd::CheckSavedRect(frame.rect);
        const int bars = ReadCount(ar);
        if (bars < 1)
            Corrupt();
        ReadShownIds(ar, bars, frame.ids, frame.hiddenIds);
        CDARABarContainer::ReadTree(ar, frame.tree, 2 * bars + 1);
        if (!CDARABarContainer::NamesExactly(frame.tree, frame.ids))
            Corrupt();
        frames.push_back(std::move(frame));
    }
}

void CDARADockManager::ReadLoadedFrames(CArchive& ar, std::vector<std::unique_ptr<CDARAMiniFrameWnd>>& frames,
                                        std::vector<CDARABarContainer::LoadedTabSet>& tabSets)
{
    const int count = ReadCount(ar);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CObject> object = DARAReadArchivedObject(ar, RUNTIME_CLASS(CDARAMiniFrameWnd));
        std::unique_ptr<CDARAMiniFrameWnd> frame(static_cast<CDARAMiniFrameWnd*>(object.release()));
        if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, frame.get())) {
            CDARABarContainer::OffsetTabSets(group->m_loadedTree, group->m_loadedIds, static_cast<int>(tabSets.size()));
            tabSets.insert(tabSets.end(), group->m_loadedTabSets.begin(), group->m_loadedTabSets.end());
            group->m_loadedTabSets.clear();
            if (static_cast<int>(tabSets.size()) > s_nMaxSavedItems)
                Corrupt();
            frames.push_back(std::move(frame));
            continue;
        }
        // A floating toolbar or other control bar floats again from its
        // own state, and a bar the frame no longer has leaves its frame
        // out: only panes, and tab groups made again from their tabs, are
        // placed from here.
        if (FindPaneWithId(static_cast<UINT>(frame->m_nStoredBarId)) || IsTabGroupId(frame->m_nStoredBarId))
            frames.push_back(std::move(frame));
    }
}

void CDARADockManager::ReadLayout(CArchive& ar)
{
    std::vector<LoadedGroup> groups;
    std::vector<LoadedFloating> floating;
    std::vector<int> hidden;
    std::vector<LoadedGroupFrame> groupFrames;
    std::vector<HWND> tabbed;
    std::vector<std::unique_ptr<CDARAMiniFrameWnd>> frames;
    std::vector<CDARABarContainer::LoadedTabSet> tabSets;
    // Pane entries of the bar list, resolved once every group is read: a
    // pane by its id, a tab group by its first tab (-1 then that id).
    std::vector<std::pair<int, int>> paneEntries;

    ReadTabbedBars(ar, tabbed);

    const int entries = ReadCount(ar);
    for (int i = 0; i < entries; ++i) {
        int kind = -1;
        ar >> kind;
        if (kind == kKindSlider) {
            CDARASlider::LoadedGroup group;
            CDARASlider::ReadArchive(ar, group, m_nReadingForm == FORM_SLIDER_SHARES);
            LoadedGroup loaded;
            loaded.alignment = group.alignment;
            loaded.thickness = group.thickness;
            loaded.visible = group.visible;
            loaded.sizedByPanes = m_nReadingForm != FORM_SLIDER_SHARES;
            CDARABarContainer::OffsetTabSets(group.tree, group.ids, static_cast<int>(tabSets.size()));
            tabSets.insert(tabSets.end(), group.tabSets.begin(), group.tabSets.end());
            if (static_cast<int>(tabSets.size()) > s_nMaxSavedItems)
                Corrupt();
            for (size_t b = 0; b < group.ids.size(); ++b)
                loaded.bars.push_back({group.ids[b], b < group.percents.size() ? group.percents[b] : 0});
            loaded.tree = group.tree;
            groups.push_back(loaded);
        } else if (kind == kKindBar) {
            int id = -1, first = 0;
            ar >> id;
            if (id == -1)
                ar >> first;
            // Until the documented form, a pane entry followed its group.
            if (m_nReadingForm != FORM_DOCUMENTED && (groups.empty() || id == -1))
                Corrupt();
            paneEntries.emplace_back(id, first);
        } else {
            Corrupt();
        }
    }
    // Each pane entry names a pane or the first tab of a tab group of one
    // of the groups.
    for (const auto& entry : paneEntries) {
        bool known = false;
        for (const LoadedGroup& group : groups)
            for (const LoadedBar& bar : group.bars) {
                if (entry.first != -1)
                    known = known || bar.id == entry.first;
                else if (CDARABarContainer::IsLoadedTabSetId(bar.id))
                    known = known ||
                            tabSets[static_cast<size_t>(bar.id - CDARABarContainer::s_nLoadedTabSetId)].tabIds.front() ==
                                entry.second;
            }
        if (!known)
            Corrupt();
    }

    std::vector<LoadedTabGroup> tabGroups;
    if (m_nReadingForm == FORM_DOCUMENTED) {
        ReadLoadedFrames(ar, frames, tabSets);
        ReadLoneTabGroups(frames, tabGroups);
    } else {
        const int count = ReadCount(ar);
        for (int i = 0; i < count; ++i) {
            DWORD style = 0;
            LoadedFloating entry;
            int visible = 0, buttons = 0, pinned = 0;
            ar >> style;
            ar >> entry.rect;
            ar >> visible;
            ar >> entry.id;
            ar >> buttons;
            ar >> pinned;
            entry.visible = visible != 0;
            CDARAMiniFrameWnd::CheckSavedRect(entry.rect);
            // A floating toolbar or other control bar of the frame is
            // written here too, but floats again from its own state: only
            // panes are placed from this list.
            if (!FindPaneWithId(static_cast<UINT>(entry.id)) &&
                DYNAMIC_DOWNCAST(CDARAControlBar, FindBarWithId(static_cast<UINT>(entry.id), TRUE)))
                continue;
            floating.push_back(entry);
        }
    }

    std::vector<CDARAAutoHideBarRecord> pinned;
    ReadAutoHideBars(ar, pinned);

    // The hidden bars are always written; a workspace of an older data
    // version does not take them, but they are read over all the same so
    // that the value is known to end where it should.
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    const bool takeHidden = workspace && workspace->GetDataVersion() > kHiddenBarsVersion;
    const int hiddenCount = ReadCount(ar);
    for (int i = 0; i < hiddenCount; ++i) {
        int id = -1;
        ar >> id;
        if (takeHidden && id != -1)
            hidden.push_back(id);
    }
    if (m_nReadingForm != FORM_DOCUMENTED) {
        // Earlier builds kept floating groups and tab groups after the
        // documented sections.
        ReadGroupFrames(ar, groupFrames);
        ReadTabGroups(ar, tabGroups);
    }

    // Kept as read; a refused value is forgotten by the caller.
    m_loadedGroups = std::move(groups);
    m_loadedFloating = std::move(floating);
    m_loadedHidden = std::move(hidden);
    m_loadedGroupFrames = std::move(groupFrames);
    m_loadedTabbedBars = std::move(tabbed);
    m_loadedTabGroups = std::move(tabGroups);
    m_loadedTabSets = std::move(tabSets);
    for (auto& frame : frames)
        m_loadedMiniFrames.push_back(frame.release());

    // Every pane named must be one of the frame's, and named once; a tab
    // group (also one pinned whole) is named by its id, made again from its
    // tabs.
    std::vector<int> groupIds;
    for (const LoadedTabGroup& group : m_loadedTabGroups)
        groupIds.push_back(group.id);
    for (const CDARAAutoHideBarRecord& entry : pinned) {
        if (entry.m_lstSiblingIds.empty())
            continue;
        const UINT id = static_cast<UINT>(entry.m_nBarID);
        const bool madeByUser = id >= s_nFirstTabGroupId && id < s_nFirstTabGroupId + s_nTabGroupIds;
        if (std::find(groupIds.begin(), groupIds.end(), entry.m_nBarID) != groupIds.end() ||
            (!madeByUser && !DYNAMIC_DOWNCAST(CDARABaseTabbedBar, FindBarWithId(id, TRUE))))
            Corrupt();
        groupIds.push_back(entry.m_nBarID);
    }
    std::vector<int> seen;
    auto check = [&](int id) {
        if (CDARABarContainer::IsLoadedTabSetId(id))
            return;
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            Corrupt();
        seen.push_back(id);
        if (std::find(groupIds.begin(), groupIds.end(), id) != groupIds.end())
            return;
        if (!FindPaneWithId(static_cast<UINT>(id)))
            Corrupt();
    };
    VisitLoadedIds(check);
    // A pane pinned away from a tab group that is kept is named by the
    // group's tabs too.
    auto inKeptGroup = [this](int id) {
        for (const CDARABarContainer::LoadedTabSet& set : m_loadedTabSets)
            if (std::find(set.tabIds.begin(), set.tabIds.end(), id) != set.tabIds.end())
                return true;
        return false;
    };
    for (const CDARAAutoHideBarRecord& entry : pinned) {
        if (entry.m_lstSiblingIds.empty() && !inKeptGroup(entry.m_nBarID))
            check(entry.m_nBarID);
        // A group pinned whole may keep its place in a group on its side.
        for (int tab : entry.m_lstSiblingIds)
            check(tab);
    }
    m_loadedAutoHide = std::move(pinned);
}



void CDARADockManager::StoreAutoHideBars(CArchive& ar)
{
    // One record a pinned pane, each with its own strip's group marks: the
    // strips of a pinned tab group link up again from those marks alone, so
    // no record lists others.
    std::vector<CDARADockingControlBar*> panes;
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
        if (CDARADockingControlBar* pane = slider && slider->IsDefault() ? slider->FirstBar() : nullptr)
            panes.push_back(pane);
    }
    ar << static_cast<int>(panes.size());
    for (CDARADockingControlBar* pane : panes) {
        CDARAAutoHideBarRecord record;
        record.RecordBar(pane);
        record.Serialize(ar);
    }
}

void CDARADockManager::ReadAutoHideBars(CArchive& ar, std::vector<CDARAAutoHideBarRecord>& bars)
{
    const int count = ReadCount(ar);
    for (int i = 0; i < count; ++i) {
        CDARAAutoHideBarRecord record;
        record.Serialize(ar);
        // A pane's record keeps its strip's marks as flags; a group record
        // of earlier layouts names its strip on top by its 1-based place,
        // kept as is.
        if (record.m_lstSiblingIds.empty())
            for (int& flag : record.m_nToolbarFlags)
                flag = flag != 0;
        bars.push_back(record);
    }
}

BOOL CDARADockManager::PinAtSide(CDARADockingControlBar* pBar, const CDARAAutoHideBarRecord& loaded, BOOL bDock)
{
    if (bDock) {
        // Pinned from its place along the side, as the user pins it.
        if (!pBar->DockToFrameWindow(loaded.m_dwAlignment))
            return FALSE;
        if (loaded.m_rectBar.Width() > 0 && loaded.m_rectBar.Height() > 0)
            pBar->CWnd::SetWindowPos(nullptr, 0, 0, loaded.m_rectBar.Width(), loaded.m_rectBar.Height(),
                                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CDARAAutoHideToolBar* strip = pBar->SetAutoHideMode(TRUE, loaded.m_dwAlignment, nullptr, FALSE);
    if (!strip || !strip->GetSafeHwnd())
        return FALSE;
    strip->m_bBarFlag1 = loaded.m_nToolbarFlags[0];
    strip->m_bBarFlag2 = loaded.m_nToolbarFlags[1];
    strip->SetLastStripFlag(loaded.m_nToolbarFlags[2]);
    // The strip keeps the pane's visibility as the layout had it.
    strip->m_bRecentVisibleState = loaded.m_bVisible;
    return TRUE;
}

void CDARADockManager::ApplyAutoHideBar(CDARAAutoHideBarRecord& loaded)
{
    // A tab group pinned whole, as layouts saved before kept it.
    if (!loaded.m_lstSiblingIds.empty()) {
        ApplyPinnedTabGroup(loaded);
        return;
    }
    // Found also as a tab, which the frame does not list among its bars.
    CDARADockingControlBar* pane = FindPaneWithId(static_cast<UINT>(loaded.m_nBarID));
    if (!pane)
        return;
    CDARASlider* slider = pane->GetDefaultSlider();
    if (pane->IsAutoHideMode() && slider && slider->GetCurrentAlignment() == loaded.m_dwAlignment) {
        // Pinned there already: its strip takes the saved marks.
        if (CDARAAutoHideToolBar* strip = pane->m_pAutoHideBar) {
            strip->m_bBarFlag1 = loaded.m_nToolbarFlags[0];
            strip->m_bBarFlag2 = loaded.m_nToolbarFlags[1];
            strip->SetLastStripFlag(loaded.m_nToolbarFlags[2]);
            strip->m_bRecentVisibleState = loaded.m_bVisible;
        }
    } else {
        if (pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, loaded.m_dwAlignment, nullptr, FALSE);
        // A tab leaves its group for the strip as pinning the group takes
        // it: the way back is into that group, which waits hidden once
        // every tab has gone.
        const BOOL wasTab = DetachTabForPinning(pane);
        if (wasTab && loaded.m_rectBar.Width() > 0 && loaded.m_rectBar.Height() > 0)
            pane->CWnd::SetWindowPos(nullptr, 0, 0, loaded.m_rectBar.Width(), loaded.m_rectBar.Height(),
                                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!PinAtSide(pane, loaded, !wasTab))
            return;
    }
    loaded.m_pBar = pane;
    if (pane->m_pAutoHideBar)
        if (CDARADockBar* dockBar = pane->m_pAutoHideBar->GetParentDockBar())
            dockBar->RelayoutAfterResize(CRect());
}

std::vector<CDARAControlBar*> CDARADockManager::CollectControlBars() const
{
    std::vector<CDARAControlBar*> found;
    auto take = [&found](CObject* object) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, object);
        // The strips' buttons belong to the panes pinned there.
        if (!bar || bar->IsKindOf(RUNTIME_CLASS(CDARADockingControlBar)) ||
            bar->IsKindOf(RUNTIME_CLASS(CDARAAutoHideToolBar)))
            return;
        if (std::find(found.begin(), found.end(), bar) == found.end())
            found.push_back(bar);
    };
    VisitBars([&](CWnd* wnd, BOOL) {
        auto* dockBar = DYNAMIC_DOWNCAST(CDARADockBar, wnd);
        if (!dockBar) {
            take(wnd);
            return;
        }
        if (dockBar->IsKindOf(RUNTIME_CLASS(CDARAAutoHideDockBar)))
            return;
        CObList inside;
        dockBar->CollectBars(inside);
        for (POSITION pos = inside.GetHeadPosition(); pos;)
            take(inside.GetNext(pos));
    });
    return found;
}

void CDARADockManager::RestoreBarOutsideRows(CDARAControlBar* pBar)
{
    // Such a bar (a status bar) is in no row and cannot float: nothing
    // docks it, so its saved place and visibility are put back as they are.
    CRect rect = pBar->m_rectSavedDockedRect;
    CWnd* site = pBar->GetDockSite();
    CWnd* parent = pBar->GetParent();
    if (site && parent && site != parent) {
        site->ClientToScreen(&rect);
        parent->ScreenToClient(&rect);
    }
    if (!rect.IsRectEmpty())
        pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    pBar->ShowControlBar(pBar->GetRecentVisibleState(), TRUE, FALSE);
}

void CDARADockManager::RestoreControlBars()
{
    std::vector<CDARAControlBar*> restored;
    for (CDARAControlBar* bar : CollectControlBars()) {
        if (!bar->IsRestoredFromRegistry() || bar->IsTabbed())
            continue;
        if (bar->GetParentDockBar() || bar->CanFloat() || bar->GetParentMiniFrame(TRUE))
            restored.push_back(bar);
        else
            RestoreBarOutsideRows(bar);
    }
    // All out of their rows first, so that whatever the user did since, the
    // rows are made again in their saved order: back in row by row, and
    // along each row from its start.
    for (CDARAControlBar* bar : restored)
        if (bar->RecentDockBar(this))
            bar->UndockControlBar(TRUE);
    auto place = [](CDARAControlBar* bar) {
        CDARARecentDockInfo& recent = bar->GetRecentDockInfo();
        const DWORD side = recent.m_dwRecentAlignmentToFrame & CBRS_ALIGN_ANY;
        const CRect& rect = recent.RecentRect(TRUE);
        const int along = (side & CBRS_ORIENT_HORZ) ? rect.left : rect.top;
        return std::make_tuple(side, std::max(0, recent.m_nRecentRowIndex), along);
    };
    std::stable_sort(restored.begin(), restored.end(),
                     [&place](CDARAControlBar* a, CDARAControlBar* b) { return place(a) < place(b); });
    std::vector<CDARADockBar*> touched;
    for (CDARAControlBar* bar : restored) {
        bar->SetDockState(this);
        CDARADockBar* dockBar = bar->GetParentDockBar();
        if (dockBar && std::find(touched.begin(), touched.end(), dockBar) == touched.end())
            touched.push_back(dockBar);
    }
    // Rows made up to an index whose bars the frame no longer has stay
    // empty: they go, and the rows after them close up.
    for (CDARADockBar* dockBar : touched)
        for (int i = dockBar->GetRowCount() - 1; i >= 0; --i)
            if (CDARADockBarRow* row = dockBar->GetRow(i); row && row->IsEmpty())
                dockBar->RemoveRow(row);
}

std::vector<CDARAControlBar*> CDARADockManager::PinnedBars() const
{
    std::vector<CDARAControlBar*> pinned;
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
        auto* first = slider ? DYNAMIC_DOWNCAST(CDARADockingControlBar, slider->FirstBar()) : nullptr;
        if (first && first->GetSafeHwnd())
            pinned.push_back(first);
    }
    return pinned;
}

BOOL CDARADockManager::SaveLayout(LPCTSTR lpszProfileName, int nIndex)
{
    // Docked toolbars keep their own state with their buttons; a floating
    // one, the panes and every other control bar are saved here.
    VisitBars([&](CWnd* wnd, BOOL bFloating) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, wnd);
        if (bar && !bFloating && !bar->IsKindOf(RUNTIME_CLASS(CDARAToolBar)))
            bar->SaveState(lpszProfileName, -1, (UINT)-1);
    });
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;)
        static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->SaveState(lpszProfileName, -1);
    // A pinned pane is out of the bar list: its auto-hide slider stands for it.
    for (CDARAControlBar* pinned : PinnedBars())
        pinned->SaveState(lpszProfileName, -1, (UINT)-1);
    for (CDARAControlBar* bar : CollectControlBars())
        if (bar->GetParentDockBar() && !bar->IsKindOf(RUNTIME_CLASS(CDARAToolBar)))
            bar->SaveState(lpszProfileName, -1, (UINT)-1);

    // The layout names a tab group by its tabs alone: its own id is kept
    // under its first tab's key, so that it is made again under that id.
    for (CDARABaseTabbedBar* group : CollectTabGroups())
        if (CWnd* first = FirstSavedTabOf(group)) {
            CDARARegistryHolder holder;
            CDARARegistry* reg = holder.Create(FALSE, FALSE);
            if (reg->CreateKey(PaneStateKey(lpszProfileName, first->GetDlgCtrlID())))
                reg->Write(kTabGroupIdValueName, group->GetDlgCtrlID());
        }

    SaveLoneTabGroups(lpszProfileName);

    return DARAWriteArchiveValue(LayoutKey(lpszProfileName, nIndex), kDockManagerStateValueName, [this](CArchive& ar) { Serialize(ar); });
}

BOOL CDARADockManager::IsTabGroupId(int nId)
{
    const UINT id = static_cast<UINT>(nId);
    return id >= s_nFirstTabGroupId && id < s_nFirstTabGroupId + s_nTabGroupIds;
}

void CDARADockManager::SaveLoneTabGroups(LPCTSTR lpszProfileName)
{
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (!mini->GetSafeHwnd() || mini->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd)))
            continue;
        auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, mini->GetFirstControlBar());
        if (!group || group->TabCount() == 0 || !IsTabGroupId(group->GetDlgCtrlID()))
            continue;
        DARAWriteArchiveValue(PaneStateKey(lpszProfileName, group->GetDlgCtrlID()), kLoneTabGroupValueName,
                              [group](CArchive& ar) { CDARABarContainer::WriteTabSet(ar, group); });
    }
}

void CDARADockManager::ReadLoneTabGroups(std::vector<std::unique_ptr<CDARAMiniFrameWnd>>& frames,
                                         std::vector<LoadedTabGroup>& groups)
{
    for (auto at = frames.begin(); at != frames.end();) {
        CDARAMiniFrameWnd* frame = at->get();
        const int id = frame->m_nStoredBarId;
        if (frame->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd)) || !IsTabGroupId(id)) {
            ++at;
            continue;
        }
        CDARABarContainer::LoadedTabSet set;
        const BOOL kept = DARAReadArchiveValue(PaneStateKey(m_strLoadingProfile, id), kLoneTabGroupValueName,
                                               [&set](CArchive& ar) {
                                                   set = CDARABarContainer::ReadTabSet(ar);
                                                   return TRUE;
                                               });
        if (kept) {
            LoadedTabGroup group;
            group.id = id;
            group.active = set.active;
            group.tabIds = set.tabIds;
            group.hiddenTabIds = set.hiddenTabIds;
            groups.push_back(std::move(group));
            ++at;
        } else if (FindPaneWithId(static_cast<UINT>(id))) {
            ++at;
        } else {
            at = frames.erase(at);
        }
    }
}

void CDARADockManager::ClearLoadedLayout()
{
    m_loadedGroups.clear();
    m_loadedFloating.clear();
    m_loadedHidden.clear();
    m_loadedGroupFrames.clear();
    m_loadedAutoHide.clear();
    m_loadedTabbedBars.clear();
    m_loadedTabGroups.clear();
    m_loadedTabSets.clear();
    m_loadedValue.clear();
    m_loadedGroupFrameWnds.clear();
    // Frames read but not applied have no window yet.
    for (CDARAMiniFrameWnd* frame : m_loadedMiniFrames)
        delete frame;
    m_loadedMiniFrames.clear();
}

void CDARADockManager::VisitLoadedIds(const std::function<void(int)>& visit) const
{
    for (const CDARABarContainer::LoadedTabSet& set : m_loadedTabSets)
        for (int id : set.tabIds)
            visit(id);
    for (const LoadedTabGroup& group : m_loadedTabGroups)
        for (int id : group.tabIds)
            visit(id);
    for (const LoadedGroup& group : m_loadedGroups)
        for (const LoadedBar& bar : group.bars)
            visit(bar.id);
    for (const LoadedFloating& entry : m_loadedFloating)
        visit(entry.id);
    for (CDARAMiniFrameWnd* frame : m_loadedMiniFrames) {
        if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, frame)) {
            for (int id : group->m_loadedIds)
                visit(id);
        } else {
            visit(frame->m_nStoredBarId);
        }
    }
    for (const LoadedGroupFrame& frame : m_loadedGroupFrames)
        for (int id : frame.ids)
            visit(id);
}

std::vector<int> CDARADockManager::LoadedPaneIds() const
{
    std::vector<int> ids;
    VisitLoadedIds([&ids](int id) {
        if (!CDARABarContainer::IsLoadedTabSetId(id))
            ids.push_back(id);
    });
    return ids;
}

BOOL CDARADockManager::LoadLayout(LPCTSTR lpszProfileName, int nIndex)
{
    ClearLoadedLayout();
    m_bStateLoadFailed = TRUE;
    m_strLoadingProfile = lpszProfileName ? lpszProfileName : L"";

    std::vector<BYTE> value;
    if (!ReadLayoutValue(LayoutKey(lpszProfileName, nIndex), value))
        return FALSE;
    auto readValue = [&]() { return ReadArchiveOver(value, [this](CArchive& ar) {
        Serialize(ar);
        // Bytes left over mean the value was not written by this layout.
        bool atEnd = false;
        try {
            BYTE extra = 0;
            ar >> extra;
        } catch (CArchiveException* e) {
            atEnd = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        if (!atEnd)
            Corrupt();
        return TRUE;
    }); };
    // Reading changes nothing: a value that does not read whole in the
    // documented form is read again in the forms earlier builds wrote.
    BOOL read = FALSE;
    for (int form : {FORM_DOCUMENTED, FORM_FRAME_FIELDS, FORM_SLIDER_SHARES}) {
        m_nReadingForm = form;
        read = readValue();
        if (read)
            break;
        ClearLoadedLayout();
    }
    const int form = m_nReadingForm;
    m_nReadingForm = FORM_DOCUMENTED;
    if (!read)
        return FALSE;
    // Read whole, the sides' groups are made from it again when applied.
    if (form == FORM_DOCUMENTED)
        m_loadedValue = std::move(value);
    // The other control bars' places, kept under their keys; a bar without
    // one stays where it is.
    for (CDARAControlBar* bar : CollectControlBars()) {
        if (bar->IsKindOf(RUNTIME_CLASS(CDARAToolBar)))
            continue;
        bar->SetRestoredFromRegistry(FALSE);
        bar->LoadState(lpszProfileName, -1, (UINT)-1);
    }
    // The pinned panes' and the floating frames' own states.
    for (CDARAControlBar* pinned : PinnedBars()) {
        pinned->SetRestoredFromRegistry(FALSE);
        pinned->LoadState(lpszProfileName, -1, (UINT)-1);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;)
        static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->LoadState(lpszProfileName, -1);
    // Each tab group's id when saved, kept by its first tab.
    for (CDARABarContainer::LoadedTabSet& set : m_loadedTabSets) {
        CDARARegistryHolder holder;
        CDARARegistry* reg = holder.Create(FALSE, TRUE);
        int id = -1;
        if (reg->Open(PaneStateKey(lpszProfileName, set.tabIds.front())) && reg->Read(kTabGroupIdValueName, id))
            set.savedGroupId = id;
    }
    // The panes' own places and visibility, kept under their keys.
    for (int id : LoadedPaneIds())
        if (CDARABaseControlBar* pane = FindBarWithId(static_cast<UINT>(id), TRUE)) {
            pane->SetRestoredFromRegistry(FALSE);
            pane->LoadState(lpszProfileName, -1, (UINT)-1);
        }
    for (LoadedGroup& group : m_loadedGroups)
        if (group.sizedByPanes)
            SizeGroupFromPanes(group, lpszProfileName);
    m_bStateLoadFailed = FALSE;
    return TRUE;
}

void CDARADockManager::ApplyLoadedLayout()
{
    if (m_bStateLoadFailed || m_bRestoreDisabled || !m_pParentWnd)
        return;
    if (!HasLoadedLayout() && m_loadedHidden.empty() && m_lstControlBars.IsEmpty())
        return;
    s_bRestoringDockState = TRUE;
    // Nothing is laid out until every docked bar and group is back.
    s_bLayoutSuspended = TRUE;
    // Every group of strips leaves the sides, from the strip that heads it
    // (the group comes off whole): the layout pins again just what it
    // recorded.
    std::vector<CDARADockingControlBar*> heads;
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstAutoHideBars.GetNext(pos));
        CDARADockingControlBar* bar = slider ? slider->FirstBar() : nullptr;
        if (bar && bar->m_pAutoHideBar && bar->m_pAutoHideBar->m_bBarFlag1)
            heads.push_back(bar);
    }
    for (CDARADockingControlBar* bar : heads)
        if (bar->GetSafeHwnd() && bar->IsAutoHideMode())
            bar->SetAutoHideMode(FALSE, bar->GetCurrentAlignment(), nullptr, FALSE);
    // Toolbars and the other control bars first, as the panes' groups
    // size themselves around the dock bars.
    RestoreControlBars();
    // Panes the layout docks or floats come off the strips first.
    for (int id : LoadedPaneIds()) {
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(id), TRUE));
        if (pane && pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, pane->GetCurrentAlignment(), nullptr, FALSE);
    }
    // Tab groups first: the groups and frames below name them. A group
    // pinned whole is made again with its tabs, and pinned last.
    for (const CDARAAutoHideBarRecord& entry : m_loadedAutoHide)
        if (!entry.m_lstSiblingIds.empty())
            GatherTabGroup(entry.m_nBarID, entry.m_lstSiblingIds, {});
    ApplyTabGroups();
    // The sides' groups, with the tab groups in them (one whose tabs the
    // strips hold waits hidden for them), from their own archives; a value
    // kept in an earlier form, or one whose second read fails, by docking
    // their panes as their trees say.
    const BOOL groupsRead = !m_loadedValue.empty() && LoadGroupsFromValue();
    if (!groupsRead)
        ApplyTabSets();
    for (auto group = m_loadedGroups.rbegin(); group != m_loadedGroups.rend() && !groupsRead; ++group) {
        const int firstId = CDARABarContainer::FirstLoadedId(group->tree, CDARABarContainer::PART_NODE, 0);
        auto* first = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(firstId), TRUE));
        if (!first)
            continue;
        first->DockToFrameWindow(group->alignment, nullptr, 1, nullptr, -1, FALSE);
        CDARASlider* slider = first->GetDefaultSlider();
        if (slider && group->thickness > 0)
            slider->SetGroupThickness(group->thickness);
        RebuildNode(group->tree, 0, first);
        // The shares once the group is whole (joining splits them).
        for (const LoadedBar& entry : group->bars)
            if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(entry.id), TRUE)))
                if (entry.percent > 0)
                    pane->m_nLastPercent = entry.percent;
    }
    // A pane of a group that was hidden when saved is hidden again, by its
    // own saved state.
    for (const LoadedGroup& group : m_loadedGroups)
        for (const LoadedBar& entry : group.bars)
            if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(entry.id), TRUE)))
                if (pane->IsRestoredFromRegistry() && !pane->GetRecentVisibleState() && pane->IsWindowVisible())
                    pane->ShowControlBar(FALSE, TRUE, FALSE);
    for (const LoadedFloating& entry : m_loadedFloating) {
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(entry.id), TRUE));
        if (!pane)
            continue;
        CRect rect = entry.rect;
        CRect reachable(kReachableMargin, kReachableMargin, kReachableMargin, kReachableMargin);
        CDARAGlobalUtils::Instance().AdjustRectToWorkArea(rect, &reachable);
        if (CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE)) {
            mini->CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            pane->FloatControlBar(rect, DM_SHOW, entry.visible != FALSE);
        }
        if (CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE))
            mini->ShowWindow(entry.visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    // The frames read, in their saved order, take their bars in.
    size_t groupFrame = 0;
    for (CDARAMiniFrameWnd* frame : m_loadedMiniFrames) {
        // A group frame was made with its group from the value; it takes
        // its saved place among the frames.
        if (groupsRead && frame->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd))) {
            delete frame;
            const HWND made = groupFrame < m_loadedGroupFrameWnds.size() ? m_loadedGroupFrameWnds[groupFrame++] : nullptr;
            CWnd* wnd = made && ::IsWindow(made) ? CWnd::FromHandlePermanent(made) : nullptr;
            if (POSITION at = wnd ? m_lstMiniFrames.Find(wnd) : nullptr) {
                m_lstMiniFrames.RemoveAt(at);
                m_lstMiniFrames.AddTail(wnd);
            }
            continue;
        }
        CRect rect = frame->m_rectLoaded;
        CRect reachable(kReachableMargin, kReachableMargin, kReachableMargin, kReachableMargin);
        CDARAGlobalUtils::Instance().AdjustRectToWorkArea(rect, &reachable);
        frame->SetDockManager(this);
        if (!frame->CreateLoaded(m_pParentWnd, rect)) {
            delete frame;
            continue;
        }
        frame->SetDockState(this);
    }
    // Each now owns itself through its window.
    m_loadedMiniFrames.clear();
    for (int id : m_loadedHidden) {
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(id), TRUE));
        if (pane) {
            pane->ShowControlBar(FALSE, TRUE, FALSE);
            RememberHiddenBar(pane);
        }
    }
    for (const LoadedGroupFrame& frame : m_loadedGroupFrames)
        ApplyGroupFrame(frame);
    s_bLayoutSuspended = FALSE;
    ArrangeDockedBars(nullptr);
    for (CDARAAutoHideBarRecord& entry : m_loadedAutoHide)
        ApplyAutoHideBar(entry);
    // Once every pane is pinned again, a pane that hides on its strip
    // shows or hides as the layout had it.
    for (const CDARAAutoHideBarRecord& entry : m_loadedAutoHide)
        if (CDARADockingControlBar* pane = entry.m_pBar)
            if (pane->GetSafeHwnd() && pane->IsHideInAutoHideMode())
                pane->ShowControlBar(entry.m_bVisible, TRUE, FALSE);
    m_loadedGroups.clear();
    ApplyLoadedTabbedBars();
    ClearLoadedLayout();
    // A side's group the layout left without panes, and without places
    // kept for any, goes.
    std::vector<CDARASlider*> sliders;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos;)
        if (auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstControlBars.GetPrev(pos)))
            if (slider->IsDefault())
                sliders.push_back(slider);
    for (CDARASlider* slider : sliders)
        slider->UpdateVisibilityAfterLoad();
    // Groups are laid out at their final sizes while they still take their
    // saved shares.
    RecalcAll(TRUE);
    s_bRestoringDockState = FALSE;
}

void CDARADockManager::ApplyTabSets()
{
    // Each tab group a group or frame held is made again from its tabs,
    // under the id it was saved under while that is free, else that of the
    // group its first tab is in now, else a free one; the trees then name
    // it by that id.
    std::vector<int> taken;
    for (size_t i = 0; i < m_loadedTabSets.size(); ++i) {
        const CDARABarContainer::LoadedTabSet& set = m_loadedTabSets[i];
        int id = -1;
        CDARADockingControlBar* first = FindPaneWithId(static_cast<UINT>(set.tabIds.front()));
        CDARABaseTabbedBar* holder = first ? first->GetParentTabbedBar() : nullptr;
        auto isFree = [&](int candidate) {
            return std::find(taken.begin(), taken.end(), candidate) == taken.end();
        };
        // The id it was saved under, while no other bar has it.
        const UINT saved = static_cast<UINT>(set.savedGroupId);
        if (saved >= s_nFirstTabGroupId && saved < s_nFirstTabGroupId + s_nTabGroupIds && isFree(set.savedGroupId)) {
            CDARABaseControlBar* owner = FindBarWithId(saved, TRUE);
            if (!owner || (holder && owner == holder))
                id = set.savedGroupId;
        }
        if (id == -1 && holder && holder->GetDlgCtrlID() != -1 && isFree(holder->GetDlgCtrlID()))
            id = holder->GetDlgCtrlID();
        if (id == -1)
            id = static_cast<int>(FreeTabGroupId());
        CDARABaseTabbedBar* group = id != -1 ? GatherTabGroup(id, set.tabIds, set.hiddenTabIds) : nullptr;
        if (!group)
            continue;
        taken.push_back(id);
        if (set.active >= 0 && set.active < group->TabCount())
            group->TabWindow()->SetActiveTab(set.active);
        const int placeholder = CDARABarContainer::s_nLoadedTabSetId + static_cast<int>(i);
        for (LoadedGroup& loaded : m_loadedGroups) {
            CDARABarContainer::NameTabSet(loaded.tree, placeholder, id);
            for (LoadedBar& bar : loaded.bars)
                if (bar.id == placeholder)
                    bar.id = id;
        }
        for (CDARAMiniFrameWnd* frame : m_loadedMiniFrames)
            if (auto* multi = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, frame)) {
                CDARABarContainer::NameTabSet(multi->m_loadedTree, placeholder, id);
                std::replace(multi->m_loadedIds.begin(), multi->m_loadedIds.end(), placeholder, id);
            }
    }
}

void CDARADockManager::RebuildNode(const std::vector<CDARABarContainer::LoadedNode>& tree, int nIndex,
                                   CDARADockingControlBar* pAnchor)
{
    RebuildNode(tree, nIndex, pAnchor,
                [](CDARADockingControlBar* pBar, CDARADockingControlBar* pAnchorBar,
                   DWORD dwSide) -> CDARABarContainerManager* {
                    if (!pBar->DockToWindow(pAnchorBar, dwSide, nullptr))
                        return nullptr;
                    CDARASlider* slider = pBar->GetDefaultSlider();
                    return slider ? slider->GetContainerManager() : nullptr;
                });
}

void CDARADockManager::ApplyGroupFrame(const LoadedGroupFrame& loaded)
{
    const int firstId = CDARABarContainer::FirstLoadedId(loaded.tree, CDARABarContainer::PART_NODE, 0);
    auto* first = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(firstId), TRUE));
    // Saved on another screen, the frame still comes back where it can be
    // reached.
    CRect rect = loaded.rect;
    CRect reachable(kReachableMargin, kReachableMargin, kReachableMargin, kReachableMargin);
    CDARAGlobalUtils::Instance().AdjustRectToWorkArea(rect, &reachable);
    CDARAMultiMiniFrameWnd* group = first ? CDARAMultiMiniFrameWnd::CreateForBar(first, rect) : nullptr;
    if (!group)
        return;
    RebuildNode(loaded.tree, 0, first,
                [group](CDARADockingControlBar* pBar, CDARADockingControlBar* pAnchor,
                        DWORD dwSide) -> CDARABarContainerManager* {
                    return group->InsertBarAt(pBar, pAnchor, dwSide) == 0 ? &group->GetContainerManager() : nullptr;
                });
    group->CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    group->m_bPinned = loaded.pinned;
    for (int id : loaded.hiddenIds)
        if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(id), TRUE)))
            pane->ShowWindow(SW_HIDE);
    group->ShowWindow(loaded.visible && group->GetVisibleBarCount() > 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
    group->OnBarsVisibilityChanged();
    group->RecalcLayout();
}

void CDARADockManager::RebuildNode(const std::vector<CDARABarContainer::LoadedNode>& tree, int nIndex,
                                   CDARADockingControlBar* pAnchor, const DockBeside& dockBeside)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(tree.size()) || !pAnchor)
        return;
    const CDARABarContainer::LoadedNode& node = tree[static_cast<size_t>(nIndex)];
    if (node.leftKind == CDARABarContainer::PART_NONE || node.rightKind == CDARABarContainer::PART_NONE) {
        // One part: it takes the node's place as it is.
        const bool left = node.leftKind != CDARABarContainer::PART_NONE;
        if ((left ? node.leftKind : node.rightKind) == CDARABarContainer::PART_NODE)
            RebuildNode(tree, left ? node.leftValue : node.rightValue, pAnchor, dockBeside);
        return;
    }
    // The anchor is the node's first pane; the second part's first pane
    // docks beside it, and each part then fills in its own panes.
    const int secondId = CDARABarContainer::FirstLoadedId(tree, node.rightKind, node.rightValue);
    auto* second = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(secondId), TRUE));
    const DWORD side = node.orientation == CDARABarContainer::ORIENT_STACKED ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
    CDARABarContainerManager* group = second ? dockBeside(second, pAnchor, side) : nullptr;
    if (!group)
        return;
    // The two parts take their saved extents; the next layout keeps their
    // proportion.
    const BOOL stacked = node.orientation == CDARABarContainer::ORIENT_STACKED;
    CRect anchorRect, secondRect;
    pAnchor->GetWindowRect(&anchorRect);
    second->GetWindowRect(&secondRect);
    if (node.leftExtent > 0 && node.rightExtent > 0) {
        CWnd* parent = pAnchor->GetParent();
        if (parent) {
            parent->ScreenToClient(&anchorRect);
            parent->ScreenToClient(&secondRect);
        }
        const int gap = stacked ? secondRect.top - anchorRect.bottom : secondRect.left - anchorRect.right;
        if (stacked) {
            anchorRect.bottom = anchorRect.top + node.leftExtent;
            secondRect.top = anchorRect.bottom + std::max(0, gap);
            secondRect.bottom = secondRect.top + node.rightExtent;
        } else {
            anchorRect.right = anchorRect.left + node.leftExtent;
            secondRect.left = anchorRect.right + std::max(0, gap);
            secondRect.right = secondRect.left + node.rightExtent;
        }
        pAnchor->CWnd::SetWindowPos(nullptr, anchorRect.left, anchorRect.top, anchorRect.Width(), anchorRect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        second->CWnd::SetWindowPos(nullptr, secondRect.left, secondRect.top, secondRect.Width(), secondRect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (node.leftKind == CDARABarContainer::PART_NODE)
        RebuildNode(tree, node.leftValue, pAnchor, dockBeside);
    if (node.rightKind == CDARABarContainer::PART_NODE)
        RebuildNode(tree, node.rightValue, second, dockBeside);
}

CRect CDARADockManager::LoadedPartRect(const std::vector<CDARABarContainer::LoadedNode>& tree, int nKind, int nValue,
                                       const SavedPlaces& places, int nDepth)
{
    CRect rect;
    if (nKind == CDARABarContainer::PART_BAR) {
        for (const auto& place : places)
            if (place.first == nValue)
                rect = place.second;
        rect.NormalizeRect();
        return rect;
    }
    // The reader made every index point forward, so the depth is bounded
    // by the tree's size.
    if (nKind != CDARABarContainer::PART_NODE || nValue < 0 || nValue >= static_cast<int>(tree.size()) ||
        nDepth > static_cast<int>(tree.size()))
        return rect;
    const CDARABarContainer::LoadedNode& node = tree[static_cast<size_t>(nValue)];
    const CRect left = LoadedPartRect(tree, node.leftKind, node.leftValue, places, nDepth + 1);
    const CRect right = LoadedPartRect(tree, node.rightKind, node.rightValue, places, nDepth + 1);
    if (left.IsRectEmpty())
        return right;
    if (right.IsRectEmpty())
        return left;
    rect.UnionRect(&left, &right);
    return rect;
}

void CDARADockManager::SizeGroupFromPanes(LoadedGroup& group, LPCTSTR lpszProfileName) const
{
    // Read from each bar's own key: a tab group named by the tree may not
    // be made again yet, and a pane without a key has no saved place.
    SavedPlaces places;
    CString path;
    DARABuildRegistryPath(path, CDARAControlBar::s_strControlBarRegSection, lpszProfileName);
    for (const CDARABarContainer::LoadedNode& node : group.tree) {
        for (const auto& part : {std::make_pair(node.leftKind, node.leftValue),
                                 std::make_pair(node.rightKind, node.rightValue)}) {
            if (part.first != CDARABarContainer::PART_BAR)
                continue;
            // A tab group's place came with its archive.
            if (CDARABarContainer::IsLoadedTabSetId(part.second)) {
                const size_t set = static_cast<size_t>(part.second - CDARABarContainer::s_nLoadedTabSetId);
                if (set < m_loadedTabSets.size() && !m_loadedTabSets[set].dockedRect.IsRectEmpty())
                    places.emplace_back(part.second, m_loadedTabSets[set].dockedRect);
                continue;
            }
            CDARARegistryHolder holder;
            CDARARegistry* reg = holder.Create(FALSE, TRUE);
            CRect rect;
            if (reg->Open(CDARABaseControlBar::FormatStateKey(path, kDARAControlBarKeys, part.second, (UINT)-1)) &&
                reg->Read(L"RectRecentDocked", rect))
                places.emplace_back(part.second, rect);
        }
    }
    for (CDARABarContainer::LoadedNode& node : group.tree) {
        if (node.orientation == CDARABarContainer::ORIENT_NONE)
            continue;
        const bool stacked = node.orientation == CDARABarContainer::ORIENT_STACKED;
        const CRect left = LoadedPartRect(group.tree, node.leftKind, node.leftValue, places);
        const CRect right = LoadedPartRect(group.tree, node.rightKind, node.rightValue, places);
        // A part without a saved place leaves the split as the group makes it.
        node.leftExtent = std::clamp(stacked ? left.Height() : left.Width(), 0, 32767);
        node.rightExtent = std::clamp(stacked ? right.Height() : right.Width(), 0, 32767);
    }
    const CRect whole = LoadedPartRect(group.tree, CDARABarContainer::PART_NODE, 0, places);
    const bool across = group.alignment == CBRS_ALIGN_LEFT || group.alignment == CBRS_ALIGN_RIGHT;
    group.thickness = std::clamp(across ? whole.Width() : whole.Height(), 0, 32767);
}
