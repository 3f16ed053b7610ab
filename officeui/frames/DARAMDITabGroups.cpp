// MDI tab groups: several tab windows inside the client area, side by side
// or stacked, each showing some of the children.
#include "officeui/frames/DARAMainClientAreaWnd.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAMDIChildWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Extent of a rectangle along the split axis.
int AlongAxis(const CRect& rect, BOOL bSideBySide)
{
    // Side by side groups share the width, stacked ones the height.
    return bSideBySide ? rect.Width() : rect.Height();
}

CRect WindowRectIn(CWnd* pWnd, CWnd* pParent)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    return rect;
}

}  // namespace

CDARAMDITabStrip* CDARAMainClientAreaWnd::GetGroup(int i) const
{
    return i >= 0 && i < GetGroupCount() ? m_groups[static_cast<size_t>(i)] : nullptr;
}

// The pointer is only compared, not used, so a window that is no group simply gives FALSE. Outside
// group mode the answer is FALSE even for hidden groups still in the list.
BOOL CDARAMainClientAreaWnd::IsGroupWindow(CWnd* pWnd) const
{
    return m_bGroupMode && std::find(m_groups.begin(), m_groups.end(), pWnd) != m_groups.end();
}

// The MDI client itself is asked for the active child, so the result can differ from
// FindFlaggedGroup until the two are synchronised.
CDARAMDITabStrip* CDARAMainClientAreaWnd::GroupOfActiveChild() const
{
    if (!GetSafeHwnd())
        return nullptr;
    const HWND active = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    return active && m_bGroupMode ? FindTabStripOf(active) : nullptr;
}

CDARAMDITabStrip* CDARAMainClientAreaWnd::FindFlaggedGroup() const
{
    for (CDARAMDITabStrip* group : m_groups)
        if (group->m_bActiveGroup)
            return group;
    return nullptr;
}

// Null for the last group as well as for one that is not in the list. Callers read this as having
// no splitter.
CDARAMDITabStrip* CDARAMainClientAreaWnd::NextGroup(CDARAMDITabStrip* pGroup) const
{
    auto at = std::find(m_groups.begin(), m_groups.end(), pGroup);
    return at != m_groups.end() && at + 1 != m_groups.end() ? *(at + 1) : nullptr;
}

// Hidden groups keep their rectangles and have to be skipped, or they would catch the pointer.
CDARAMDITabStrip* CDARAMainClientAreaWnd::GroupFromPoint(CPoint ptScreen) const
{
    for (CDARAMDITabStrip* group : m_groups) {
        CRect rect;
        group->GetWindowRect(&rect);
        if (group->IsWindowVisible() && rect.PtInRect(ptScreen))
            return group;
    }
    return nullptr;
}

// Switches the groups on or off. Single tab mode gives way first, then the settings are stored,
// the groups shown or hidden, and the frame laid out. Without a window only the state is kept.
void CDARAMainClientAreaWnd::SetGroupMode(BOOL bEnable, const CDARAMDITabParams& params)
{
    if (bEnable && m_bSingleTabMode) {
        m_bSingleTabMode = FALSE;
        if (m_tabStrip && m_tabStrip->GetSafeHwnd()) {
            // Removing the first tab moves the others down, so index 0 is right until the strip is
            // empty.
            while (m_tabStrip->GetTabsNum() > 0)
                m_tabStrip->RemoveTab(0);
            m_tabStrip->ShowWindow(SW_HIDE);
        }
    }
    m_tabSettings = params;
    m_bGroupMode = m_bTabsShown = bEnable;
    if (!GetSafeHwnd())
        return;
    // The active child is noted before the groups change, since filling them can activate others;
    // it is activated again at the end.
    const HWND active = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    if (!bEnable) {
        // The groups only hide: turned on again, every child is back in its
        // group at its place, and the groups keep their sizes. The frame
        // gives the children their captions back.
        for (CDARAMDITabStrip* group : m_groups)
            if (group->GetSafeHwnd())
                group->ShowWindow(SW_HIDE);
        // Without tabs the client area has its sunken edge again.
        if (!ClassicChildrenShown())
            ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        // Children re-framed while a layout loads take their new frames at once.
        if (DARAGlobals().m_bIsVistaOrLater && m_bLayoutSuspended) {
            for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
                auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd));
                if (child && child->CanShowOnMDITabs())
                    child->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
            }
        }
        SyncTabs(FALSE);
    } else {
        for (CDARAMDITabStrip* group : m_groups) {
            // The settings may have changed while the groups were hidden, so they are applied
            // before the groups show.
            ApplyTabSettings(group);
            group->ShowWindow(SW_SHOWNA);
        }
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        SyncGroups(TRUE);
    }
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    if (bEnable && active)
        ActivateChildTab(active);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

// Hides the groups and moves them to m_retiredGroups instead of deleting them, so a pointer held
// by a caller higher up stays usable. The split starts afresh, with no orientation and no leftover
// pixels.
void CDARAMainClientAreaWnd::RetireAllGroups()
{
    for (CDARAMDITabStrip* group : m_groups) {
        if (group->GetSafeHwnd())
            group->ShowWindow(SW_HIDE);
        group->SetActiveGroup(FALSE);
        DeleteGroupImages(group);
        m_retiredGroups.push_back(group);
    }
    m_groups.clear();
    m_nSplitOrientation = 0;
    m_nResizeRemainder = 0;
    // No child may go on naming a retired group as its own.
    for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT))
        if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd)))
            child->m_pRelatedTabGroup = nullptr;
}

// Brings the tabs in line with the MDI children: first stale tabs and empty groups go, then each
// eligible child is refreshed or given a tab. Nothing happens outside group mode or while the
// layout is suspended.
void CDARAMainClientAreaWnd::SyncGroups(BOOL bScrollToActive)
{
    if (!m_bGroupMode || m_bLayoutSuspended || !GetSafeHwnd())
        return;
    BOOL changed = FALSE;
    // Without tab icons every group's tab window and image list lose theirs.
    if (!m_tabSettings.m_bTabIcons)
        for (CDARAMDITabStrip* group : m_groups)
            DropTabImages(group);
    // The loop runs over a copy because RetireGroup erases from m_groups.
    for (CDARAMDITabStrip* group : std::vector<CDARAMDITabStrip*>(m_groups)) {
        // Going backwards keeps the remaining indices valid: removing tab 3 moves only tab 4,
        // which was already checked.
        for (int i = group->GetTabsNum() - 1; i >= 0; --i) {
            const HWND hwnd = group->GetTabWnd(i);
            // A tab is stale when its window is gone, has another parent or is hidden.
            if (!::IsWindow(hwnd) || ::GetParent(hwnd) != m_hWnd || !::IsWindowVisible(hwnd))
                changed |= group->RemoveTab(i);
        }
        if (group->GetTabsNum() == 0) {
            RetireGroup(group);
            changed = TRUE;
        }
    }
    const HWND active = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    // The children in reverse z-order, taken before any is placed: a tab
    // made active brings its child to the top.
    std::vector<HWND> children;
    // GW_CHILD gives the topmost child. With A above B above C the list becomes C, B, A, so the
    // topmost child is handled last and its new tab ends up active.
    const HWND first = ::GetWindow(m_hWnd, GW_CHILD);
    for (HWND hwnd = first ? ::GetWindow(first, GW_HWNDLAST) : nullptr; hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDPREV))
        children.push_back(hwnd);
    for (const HWND hwnd : children) {
        auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd));
        if (!child || !child->CanShowOnMDITabs() || child->m_bToBeDestroyed || !child->IsWindowVisible())
            continue;
        if (CDARAMDITabStrip* group = FindTabStripOf(hwnd)) {
            changed |= RefreshTab(group, group->FindTab(hwnd), child);
            child->m_pRelatedTabGroup = group;
            continue;
        }
        // A new child joins the active group (the first one to start with).
        CDARAMDITabStrip* group = FindFlaggedGroup();
        if (!group && !m_groups.empty())
            group = m_groups.front();
        if (!group) {
            group = NewTabStrip(this);
            if (!group)
                continue;
            // The first group has to be flagged, or FindFlaggedGroup would find none for the
            // children that follow.
            group->SetActiveGroup(TRUE);
            m_groups.push_back(group);
        }
        group->AddTab(hwnd, child->GetFrameText(), nullptr);
        RefreshTab(group, group->FindTab(hwnd), child);
        group->SetActiveTab(group->GetTabsNum() - 1);
        child->m_pRelatedTabGroup = group;
        changed = TRUE;
    }
    if (changed)
        if (CFrameWnd* frame = GetParentFrame())
            frame->RecalcLayout();
    // A child with no tab yet (the MDI client activates a new child before
    // it shows) waits for a later sync: activating it would sync again.
    if (active && FindTabStripOf(active))
        ActivateChildTab(active);
    if (CDARAMDITabStrip* group = bScrollToActive ? FindFlaggedGroup() : nullptr)
        if (group->GetActiveTab() >= 0)
            group->GetTabWindow().EnsureVisible(group->GetActiveTab());
}

// Places the client area, then spreads a change of size evenly over the groups. Groups of 200 and
// 300 in a new width of 510 share 10 pixels and become 205 and 305.
void CDARAMainClientAreaWnd::LayoutGroups(const CRect& rect)
{
    SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    HideScrollBars();
    if (m_groups.empty())
        return;
    // Read after the window was resized, so the groups fit the new size.
    CRect client;
    GetClientRect(&client);
    if (m_groups.size() == 1) {
        CDARAMDITabStrip* group = m_groups.front();
        group->SetWindowPos(&CWnd::wndBottom, 0, 0, client.Width(), client.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
        PositionGroupChildren(group);
        return;
    }
    const BOOL sideBySide = m_nSplitOrientation != 2;
    const int n = GetGroupCount();
    int sum = 0;
    for (CDARAMDITabStrip* group : m_groups)
        sum += AlongAxis(WindowRectIn(group, this), sideBySide);
    const int total = AlongAxis(client, sideBySide);
    const int change = total - sum;
    int share = change / n;
    // Pixels that do not divide evenly are kept until every group can have one.
    m_nResizeRemainder += change % n;
    if (std::abs(m_nResizeRemainder) >= n) {
        share += m_nResizeRemainder > 0 ? 1 : -1;
        m_nResizeRemainder = 0;
    }
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        CDARAMDITabStrip* group = m_groups[static_cast<size_t>(i)];
        int extent = AlongAxis(WindowRectIn(group, this), sideBySide) + share;
        // The last group takes all that is left, so rounding leaves no gap at the far edge.
        if (i == n - 1)
            extent = total - offset;
        // A strongly shrunk area could make an extent negative.
        extent = std::max(0, extent);
        const CRect place = sideBySide ? CRect(offset, 0, offset + extent, client.Height())
                                       : CRect(0, offset, client.Width(), offset + extent);
        group->SetWindowPos(&CWnd::wndBottom, place.left, place.top, place.Width(), place.Height(),
                            SWP_NOACTIVATE | SWP_SHOWWINDOW);
        offset += extent;
        PositionGroupChildren(group);
    }
}

// Lays every child of the group over its content area. The children are siblings of the strip, not
// its children, so moving a strip does not move them and this must follow each change of its place
// or size.
void CDARAMainClientAreaWnd::PositionGroupChildren(CDARAMDITabStrip* pGroup)
{
    if (!pGroup || !pGroup->GetSafeHwnd())
        return;
    // A hidden group's children wait until it shows again.
    if (!(pGroup->GetStyle() & WS_VISIBLE) && CDARAMDIChildWnd::s_bNoRedrawFreeze)
        return;
    CRect content = pGroup->GetContentRect();
    pGroup->MapWindowPoints(this, &content);
    // The active child is raised to the top; the others take the same place beneath it without a
    // redraw.
    const int active = pGroup->GetActiveTab();
    for (int i = 0; i < pGroup->GetTabsNum(); ++i) {
        const HWND hwnd = pGroup->GetTabWnd(i);
        if (!::IsWindow(hwnd))
            continue;
        if (::IsIconic(hwnd))
            ::ShowWindow(hwnd, SW_RESTORE);
        // The child's client area should match the content area, so its frame has to lie outside:
        // a frame of 2 pixels around 400 by 300 makes a window of 404 by 304.
        CRect target = content;
        ::AdjustWindowRectEx(&target, static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)));
        ::SetWindowPos(hwnd, i == active ? HWND_TOP : nullptr, target.left, target.top, target.Width(),
                       target.Height(), i == active ? SWP_NOACTIVATE : SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
}

// Inserts an empty group behind pAfter and splits the space between them. The rectangle is in
// screen coordinates. The caller must move a tab in next, since SyncGroups retires a group without
// tabs.
CDARAMDITabStrip* CDARAMainClientAreaWnd::AddGroupAfter(CDARAMDITabStrip* pAfter, const CRect& rectScreen,
                                                        BOOL bSideBySide)
{
    auto at = std::find(m_groups.begin(), m_groups.end(), pAfter);
    if (at == m_groups.end())
        return nullptr;
    CDARAMDITabStrip* group = NewTabStrip(this);
    if (!group)
        return nullptr;
    // A splitter side of 1 or 2 gives a group a splitter towards the next one, 0 gives none. The
    // older group now has a successor; the new one needs a splitter only if it is not last.
    const int side = bSideBySide ? 1 : 2;
    pAfter->SetSplitterSide(side);
    // Inserting can move the vector's storage, so the iterator is taken anew.
    at = m_groups.insert(at + 1, group);
    group->SetSplitterSide(at + 1 == m_groups.end() ? 0 : side);
    m_nSplitOrientation = side;

    CRect rect = rectScreen;
    ScreenToClient(&rect);
    CRect after = WindowRectIn(pAfter, this);
    // The older group gives up what the new one takes, keeping its offset to
    // the far edge.
    if (bSideBySide) {
        // With the older group at 0 to 400 and the new one at 200 to 400, the older one's right
        // edge becomes 200 + 400 - 400 = 200.
        after.right = rect.left + after.right - rect.right;
        rect.top = after.top;
        rect.bottom = after.bottom;
    } else {
        after.bottom = rect.top + after.bottom - rect.bottom;
        rect.left = after.left;
        rect.right = after.right;
    }
    pAfter->SetWindowPos(nullptr, 0, 0, after.Width(), after.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    group->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    PositionGroupChildren(pAfter);
    return group;
}

// Moves a tab to the end of another group and activates its child; an index of -1 means the active
// tab. The child is checked before the tab is taken out, so a refusal leaves both groups as they
// were.
BOOL CDARAMainClientAreaWnd::MoveTabBetweenGroups(CDARAMDITabStrip* pSource, CDARAMDITabStrip* pTarget, int iTab)
{
    if (!pSource || !pTarget || pSource == pTarget || !IsGroupWindow(pSource) || !IsGroupWindow(pTarget))
        return FALSE;
    if (iTab == -1)
        iTab = pSource->GetActiveTab();
    const HWND hwnd = pSource->GetTabWnd(iTab);
    auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd));
    if (!child)
        return FALSE;
    const CString label = child->GetFrameText();
    pSource->RemoveTab(iTab);
    child->m_pRelatedTabGroup = pTarget;
    pTarget->AddTab(hwnd, label, nullptr);
    pTarget->SetActiveTab(pTarget->GetTabsNum() - 1);
    if (pSource->GetTabsNum() > 0) {
        PositionGroupChildren(pSource);
    } else {
        // A group without tabs gives its space to a neighbour. The target may be that neighbour,
        // so its children are placed only after this.
        RetireGroup(pSource);
        SyncGroups(TRUE);
    }
    PositionGroupChildren(pTarget);
    ::SendMessageW(m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
    ActivateChildTab(hwnd);
    // A retired source group still has its object and its hidden window, so both handles can be
    // passed to the frame.
    if (CDARAMDIFrameWnd* frame = GetMDIFrame())
        frame->SendMessage(CDARAMDIFrameWnd::GetMoveToTabGroupMessage(), reinterpret_cast<WPARAM>(pSource->GetSafeHwnd()),
                           reinterpret_cast<LPARAM>(pTarget->GetSafeHwnd()));
    return TRUE;
}

// Takes a group out of the row without deleting it. Its space and, if needed, its active flag go
// to the group before it, or to the second one when the first retires.
void CDARAMainClientAreaWnd::RetireGroup(CDARAMDITabStrip* pGroup)
{
    auto at = std::find(m_groups.begin(), m_groups.end(), pGroup);
    if (at == m_groups.end())
        return;
    // Picked before the erase, which invalidates the iterator.
    CDARAMDITabStrip* neighbour = nullptr;
    if (m_groups.size() > 1)
        neighbour = at == m_groups.begin() ? *(at + 1) : *(at - 1);
    const CRect rect = pGroup->GetSafeHwnd() ? WindowRectIn(pGroup, this) : CRect();
    m_groups.erase(at);
    if (pGroup->GetSafeHwnd())
        pGroup->ShowWindow(SW_HIDE);
    pGroup->SetActiveGroup(FALSE);
    // The last group in the row has no splitter, and the retired group may have been the last.
    if (!m_groups.empty())
        m_groups.back()->SetSplitterSide(0);
    if (m_groups.size() <= 1)
        m_nSplitOrientation = 0;
    if (neighbour) {
        CRect both;
        // Neighbours touch, so the union covers just the two: 0 to 200 and 200 to 500 become 0 to
        // 500.
        both.UnionRect(&rect, WindowRectIn(neighbour, this));
        neighbour->SetWindowPos(nullptr, both.left, both.top, both.Width(), both.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        PositionGroupChildren(neighbour);
        // One group has to stay flagged, as new children join the flagged one.
        if (!FindFlaggedGroup())
            neighbour->SetActiveGroup(TRUE);
    }
    DeleteGroupImages(pGroup);
    m_retiredGroups.push_back(pGroup);
}

// Builds flags for the active child's group: 1 for a new group side by side, 2 for a stacked one,
// 4 for a group before it, 8 for one after it, 0x10 for a child with a hosted bar outside full
// screen. The middle of three groups side by side, with two tabs, gives 1 + 4 + 8 = 13.
DWORD CDARAMainClientAreaWnd::GetTabMenuPermissions() const
{
    CDARAMDITabStrip* group = GroupOfActiveChild();
    if (!group)
        return 0;
    // A new group needs a tab to stay behind.
    DWORD flags = group->GetTabsNum() < 2 ? 0 : GetGroupCount() == 1 ? 3 : m_nSplitOrientation == 1 ? 1 : 2;
    if (group != m_groups.front())
        flags |= 4;
    if (group != m_groups.back())
        flags |= 8;
    auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(group->GetTabWnd(group->GetActiveTab())));
    CDARAMDIFrameWnd* frame = GetMDIFrame();
    if (child && child->GetHostedBar() && frame && !frame->GetFrameImpl().m_FullScreenMgr.IsFullScreen())
        flags |= 0x10;
    return flags;
}
