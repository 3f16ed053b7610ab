// Saving and restoring the docked layout of a frame: one binary value that
// holds the groups of panes on each side (slider, thickness, the panes and
// their shares) and the floating panes with their frames. A value is read
// whole and checked before anything moves; a value that is damaged or names
// bars the frame does not have leaves the default layout in place.
#include "officeui/docking/DARADockManager.h"

#include "officeui/docking/DARABarContainerManager.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARARegistryArchive.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

namespace {

const wchar_t kValueName[] = L"DockingCBAndSliders";
const int kKindSlider = 0;
const int kKindBar = 1;
// Data versions above this one carry the list of bars the user hid.
const int kHiddenBarsVersion = 0x901FF;

[[noreturn]] void Corrupt()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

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
    // 1. Tabbed bars: none in this library's layouts.
    ar << 0;

    // 2. Groups from the tail of the bar list: each slider, then its panes.
    std::vector<CDARASlider*> sliders;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos;) {
        auto* slider = DYNAMIC_DOWNCAST(CDARASlider, m_lstControlBars.GetPrev(pos));
        if (slider && slider->IsDefault() && slider->GetBarCount() > 0)
            sliders.push_back(slider);
    }
    int entries = 0;
    for (CDARASlider* slider : sliders)
        entries += 1 + slider->GetBarCount();
    ar << entries;
    for (CDARASlider* slider : sliders) {
        ar << kKindSlider;
        slider->Serialize(ar);
        CObList bars;
        slider->CollectBars(bars);
        for (POSITION pos = bars.GetHeadPosition(); pos;) {
            auto* pane = static_cast<CDARADockingControlBar*>(bars.GetNext(pos));
            ar << kKindBar;
            ar << pane->GetDlgCtrlID();
        }
    }

    // 3. Floating panes with the rectangle and visibility of their frames.
    std::vector<CDARAMiniFrameWnd*> frames;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (mini->GetControlBarCount() > 0)
            frames.push_back(mini);
    }
    ar << static_cast<int>(frames.size());
    for (CDARAMiniFrameWnd* mini : frames) {
        CRect rect;
        mini->GetWindowRect(&rect);
        ar << static_cast<DWORD>(mini->GetStyle());
        ar << rect;
        ar << static_cast<int>(mini->IsWindowVisible() ? 1 : 0);
        ar << mini->GetFirstControlBar()->GetDlgCtrlID();
        ar << 0;  // caption-button flags
        ar << static_cast<int>(mini->m_bPinned);
    }

    // 4. Auto-hidden panes: none in this library's layouts.
    ar << 0;

    // 5. Bars the user hid.
    ar << static_cast<int>(m_lstHiddenByState.GetCount());
    for (POSITION pos = m_lstHiddenByState.GetHeadPosition(); pos;) {
        HWND hwnd = m_lstHiddenByState.GetNext(pos);
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, CWnd::FromHandlePermanent(hwnd));
        ar << (pane ? pane->GetDlgCtrlID() : -1);
    }
}

void CDARADockManager::ReadLayout(CArchive& ar)
{
    std::vector<LoadedGroup> groups;
    std::vector<LoadedFloating> floating;
    std::vector<int> hidden;

    if (ReadCount(ar) != 0)
        Corrupt();  // tabbed bars are not part of these layouts

    const int entries = ReadCount(ar);
    for (int i = 0; i < entries; ++i) {
        int kind = -1;
        ar >> kind;
        if (kind == kKindSlider) {
            CDARASlider::LoadedGroup group;
            CDARASlider::ReadArchive(ar, group);
            LoadedGroup loaded;
            loaded.alignment = group.alignment;
            loaded.thickness = group.thickness;
            loaded.visible = group.visible;
            for (size_t b = 0; b < group.ids.size(); ++b)
                loaded.bars.push_back({group.ids[b], group.percents[b]});
            loaded.tree = group.tree;
            groups.push_back(loaded);
        } else if (kind == kKindBar) {
            int id = -1;
            ar >> id;
            // A pane entry follows its slider and names one of its panes.
            if (groups.empty())
                Corrupt();
            bool known = false;
            for (const LoadedBar& bar : groups.back().bars)
                known = known || bar.id == id;
            if (!known)
                Corrupt();
        } else {
            Corrupt();
        }
    }

    const int frames = ReadCount(ar);
    for (int i = 0; i < frames; ++i) {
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
        if (entry.rect.Width() <= 0 || entry.rect.Height() <= 0)
            Corrupt();
        floating.push_back(entry);
    }

    if (ReadCount(ar) != 0)
        Corrupt();  // auto-hidden panes are not part of these layouts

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

    // Every pane named must be one of the frame's, and named once.
    std::vector<int> seen;
    auto check = [&](int id) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            Corrupt();
        seen.push_back(id);
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(id), TRUE));
        if (!pane)
            Corrupt();
    };
    for (const LoadedGroup& group : groups)
        for (const LoadedBar& bar : group.bars)
            check(bar.id);
    for (const LoadedFloating& entry : floating)
        check(entry.id);

    m_loadedGroups = std::move(groups);
    m_loadedFloating = std::move(floating);
    m_loadedHidden = std::move(hidden);
}

BOOL CDARADockManager::SaveLayout(LPCTSTR lpszProfileName, int nIndex)
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, m_lstControlBars.GetNext(pos));
        if (bar && !bar->IsKindOf(RUNTIME_CLASS(CDARAToolBar)))
            bar->SaveState(lpszProfileName, -1, (UINT)-1);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos;) {
        auto* mini = static_cast<CDARAMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, mini->GetFirstControlBar()))
            bar->SaveState(lpszProfileName, -1, (UINT)-1);
    }

    return DARAWriteArchiveValue(LayoutKey(lpszProfileName, nIndex), kValueName, *this);
}

BOOL CDARADockManager::LoadLayout(LPCTSTR lpszProfileName, int nIndex)
{
    m_loadedGroups.clear();
    m_loadedFloating.clear();
    m_loadedHidden.clear();
    m_bStateLoadFailed = TRUE;

    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT length = 0;
    if (!reg->Open(LayoutKey(lpszProfileName, nIndex)) || !reg->Read(kValueName, data, length)) {
        delete[] data;
        return FALSE;
    }
    BOOL result = FALSE;
    try {
        CMemFile file(data, length);
        CArchive ar(&file, CArchive::load);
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
        ar.Close();
        result = TRUE;
    } catch (CException* e) {
        e->Delete();
        m_loadedGroups.clear();
        m_loadedFloating.clear();
        m_loadedHidden.clear();
    }
    delete[] data;
    if (!result)
        return FALSE;
    // The panes' own places, kept under their keys.
    for (const LoadedGroup& group : m_loadedGroups)
        for (const LoadedBar& bar : group.bars)
            if (CDARABaseControlBar* pane = FindBarWithId(static_cast<UINT>(bar.id), TRUE))
                pane->LoadState(lpszProfileName, -1, (UINT)-1);
    m_bStateLoadFailed = FALSE;
    return TRUE;
}

void CDARADockManager::ApplyLoadedLayout()
{
    if (m_bStateLoadFailed || !HasLoadedLayout() || !m_pParentWnd)
        return;
    s_bRestoringDockState = TRUE;
    // Groups were saved from the tail of the bar list: rebuilt in reverse,
    // each appended, they come back in the same order.
    for (auto group = m_loadedGroups.rbegin(); group != m_loadedGroups.rend(); ++group) {
        const int firstId = CDARABarContainer::FirstLoadedId(group->tree, CDARABarContainer::PART_NODE, 0);
        auto* first = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(firstId), TRUE));
        if (!first)
            continue;
        first->DockToFrameWindow(group->alignment, nullptr, 1, nullptr, -1, FALSE);
        if (CDARASlider* slider = first->GetDefaultSlider())
            slider->SetGroupThickness(group->thickness);
        RebuildNode(group->tree, 0, first);
        // The shares once the group is whole (joining splits them).
        for (const LoadedBar& entry : group->bars)
            if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(entry.id), TRUE)))
                pane->m_nLastPercent = entry.percent;
    }
    for (const LoadedFloating& entry : m_loadedFloating) {
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(entry.id), TRUE));
        if (!pane)
            continue;
        if (CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE)) {
            mini->CWnd::SetWindowPos(nullptr, entry.rect.left, entry.rect.top, entry.rect.Width(),
                                     entry.rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            pane->FloatControlBar(entry.rect, DM_SHOW, entry.visible != FALSE);
        }
        if (CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE))
            mini->ShowWindow(entry.visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    for (int id : m_loadedHidden) {
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(id), TRUE));
        if (pane) {
            pane->ShowControlBar(FALSE, TRUE, FALSE);
            RememberHiddenBar(pane);
        }
    }
    m_loadedGroups.clear();
    m_loadedFloating.clear();
    m_loadedHidden.clear();
    s_bRestoringDockState = FALSE;
    RecalcAll(TRUE);
}

void CDARADockManager::RebuildNode(const std::vector<CDARABarContainer::LoadedNode>& tree, int nIndex,
                                   CDARADockingControlBar* pAnchor)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(tree.size()) || !pAnchor)
        return;
    const CDARABarContainer::LoadedNode& node = tree[static_cast<size_t>(nIndex)];
    if (node.leftKind == CDARABarContainer::PART_NONE || node.rightKind == CDARABarContainer::PART_NONE) {
        // One part: it takes the node's place as it is.
        const bool left = node.leftKind != CDARABarContainer::PART_NONE;
        if ((left ? node.leftKind : node.rightKind) == CDARABarContainer::PART_NODE)
            RebuildNode(tree, left ? node.leftValue : node.rightValue, pAnchor);
        return;
    }
    // The anchor is the node's first pane; the second part's first pane
    // docks beside it, and each part then fills in its own panes.
    const int secondId = CDARABarContainer::FirstLoadedId(tree, node.rightKind, node.rightValue);
    auto* second = DYNAMIC_DOWNCAST(CDARADockingControlBar, FindBarWithId(static_cast<UINT>(secondId), TRUE));
    const DWORD side = node.orientation == CDARABarContainer::ORIENT_STACKED ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
    if (!second || !second->DockToWindow(pAnchor, side, nullptr))
        return;
    CDARASlider* slider = second->GetDefaultSlider();
    BOOL isLeft = TRUE;
    if (CDARABarContainer* holder =
            slider && slider->GetContainerManager() ? slider->GetContainerManager()->FindContainer(second, isLeft)
                                                    : nullptr)
        holder->SetPendingExtents(node.leftExtent, node.rightExtent);
    if (node.leftKind == CDARABarContainer::PART_NODE)
        RebuildNode(tree, node.leftValue, pAnchor);
    if (node.rightKind == CDARABarContainer::PART_NODE)
        RebuildNode(tree, node.rightValue, second);
}
