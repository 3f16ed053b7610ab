/*
 * Keeps a row of tabs in step with the visible children of an MDI client window, as one strip
 * beside the client area or as several groups inside it. Nearly every path first asks m_bGroupMode
 * which of the two applies. SyncTabs adds, refreshes and removes tabs from the real child windows,
 * LayoutClient places strips and children, and WindowProc routes MDI, style and tab drag messages
 * to the handlers. Activation takes two steps: WM_MDIACTIVATE sent to this window, then
 * ActivateChildTab to move the tabs. Each strip has an image list and an icon cache that must be
 * emptied together.
 */
#include "officeui/frames/DARAMainClientAreaWnd.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAOwnedWnd.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAMainClientAreaWnd, CWnd)

namespace {

// The MDI tabs and every group are the same kind of strip; a group knows
// itself by its parent, the client area.
CDARAMDITabStrip* NewStrip(BOOL /*bGroup*/)
{
    return new CDARAMDITabStrip;
}

// Posted by the children when their tab may need refreshing.
constexpr UINT kSyncTabsMessage = WM_USER + 101;

}  // namespace

// Strips are made through this pointer, so another function can be put in to supply a derived
// strip. A null pointer or a null result makes NewTabStrip return null.
CDARAMDITabStrip* (*CDARAMainClientAreaWnd::s_pfnNewTabStrip)(BOOL bGroup) = NewStrip;

// The strips in both group lists, the image lists in the map and the MDI tab strip are owned here
// and freed here.
CDARAMainClientAreaWnd::~CDARAMainClientAreaWnd()
{
    for (auto* list : {&m_groups, &m_retiredGroups}) {
        for (CDARAMDITabStrip* group : *list) {
            // The window goes first, while the object is still whole: once delete reaches the base
            // destructors, messages no longer reach the strip's own overrides.
            if (group->GetSafeHwnd())
                group->DestroyWindow();
            delete group;
        }
        list->clear();
    }
    // Image lists are freed after the group windows, because a tab window may hold the handle of
    // its list until it is destroyed.
    for (POSITION pos = m_groupImageLists.GetStartPosition(); pos;) {
        CDARAMDITabStrip* group = nullptr;
        CImageList* images = nullptr;
        m_groupImageLists.GetNextAssoc(pos, group, images);
        delete images;
    }
    m_groupImageLists.RemoveAll();
    DARADestroyOwnedWnd(m_tabStrip);
}

// Null before the window exists and also when the parent is some other kind of frame, so callers
// test the result.
CDARAMDIFrameWnd* CDARAMainClientAreaWnd::GetMDIFrame() const
{
    return GetSafeHwnd() ? DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetParent()) : nullptr;
}

// pParent decides the role of the strip: this window makes it a group, another window makes it the
// MDI tabs. The caller stores the returned pointer; until then TabImagesOf does not know a new MDI
// strip as m_tabStrip.
CDARAMDITabStrip* CDARAMainClientAreaWnd::NewTabStrip(CWnd* pParent)
{
    CDARAMDITabStrip* strip = s_pfnNewTabStrip ? s_pfnNewTabStrip(pParent == this) : nullptr;
    if (!strip)
        return nullptr;
    if (!pParent || !strip->CreateStrip(pParent, this, m_tabSettings)) {
        delete strip;
        return nullptr;
    }
    ApplyTabSettings(strip);
    // Every tab window starts with an empty icon list of its own: the MDI
    // tabs the client area's, a group one in the groups' map.
    const CDARAGlobals& g = DARAGlobals();
    CImageList* images = &m_imlTabIcons;
    if (pParent == this) {
        // The map is keyed by address, and a new strip can get the address of a deleted one. An
        // entry left under that key is freed here, otherwise SetAt would overwrite its pointer and
        // leak the list.
        DeleteGroupImages(strip);
        images = new CImageList;
        m_groupImageLists.SetAt(strip, images);
    } else {
        // The cached numbers are positions in the list deleted next; kept, they would point at
        // wrong or absent images in the new list.
        m_iconIndexCache.RemoveAll();
        m_imlTabIcons.DeleteImageList();
    }
    // Starts with room for no images and grows by one, since most icons are shared through the
    // cache.
    images->Create(g.m_sizeSmallIcon.cx, g.m_sizeSmallIcon.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    return strip;
}

// Null for a strip that is neither the MDI tabs nor in the map; TabImageFor then reports no image.
CImageList* CDARAMainClientAreaWnd::TabImagesOf(CDARAMDITabStrip* pStrip)
{
    if (pStrip == m_tabStrip)
        return &m_imlTabIcons;
    CImageList* images = nullptr;
    return m_groupImageLists.Lookup(pStrip, images) ? images : nullptr;
}

// The MDI tabs use the client area's cache and a group the one inside its tab window. An index is
// only valid for the list of the same strip, so the two must not be mixed.
CMap<HICON, HICON, int, int>& CDARAMainClientAreaWnd::IconCacheOf(CDARAMDITabStrip* pStrip)
{
    return pStrip == m_tabStrip ? m_iconIndexCache : pStrip->GetTabWindow().m_mapIconIndex;
}

// Gives the image index for a window's icon, adding the icon to the strip's list on first use.
// Windows with the same HICON share one image. The result is -1, meaning no image, when icons are
// off, the window has none, or the list is absent or cannot take it.
int CDARAMainClientAreaWnd::TabImageFor(CDARAMDITabStrip* pStrip, CWnd* pWnd)
{
    const HICON icon = TabIconFor(pWnd);
    CImageList* images = TabImagesOf(pStrip);
    if (!icon || !images || !images->GetSafeHandle())
        return -1;
    CMap<HICON, HICON, int, int>& cache = IconCacheOf(pStrip);
    int image = -1;
    CDARATabWnd& tabs = pStrip->GetTabWindow();
    if (!cache.Lookup(icon, image)) {
        // Index -1 appends: the first icon in an empty list gets 0, the next new one 1. A failed
        // add also returns -1 and is not cached, so it is tried again next time.
        image = ::ImageList_ReplaceIcon(images->GetSafeHandle(), -1, icon);
        if (image < 0)
            return -1;
        cache.SetAt(icon, image);
        // The MDI tabs' first image: their tab window draws from this list
        // from now on.
        if (pStrip == m_tabStrip && images->GetImageCount() == 1)
            tabs.SetImageList(images->GetSafeHandle());
    }
    // A group draws from its own list.
    if (pStrip != m_tabStrip && tabs.m_hImageList != images->GetSafeHandle())
        tabs.SetImageList(images->GetSafeHandle());
    return image;
}

// Empties the strip's images and its cache as one step. Doing only one would leave cached indexes
// without images, or images that are added a second time.
void CDARAMainClientAreaWnd::DropTabImages(CDARAMDITabStrip* pStrip)
{
    pStrip->GetTabWindow().ClearImageListAndIconCache();
    // A group's cache is its tab window's own, emptied with it just above.
    if (pStrip == m_tabStrip)
        m_iconIndexCache.RemoveAll();
    // Removing index -1 deletes all images but keeps the list itself, so TabImageFor can fill it
    // again without a new Create.
    CImageList* images = TabImagesOf(pStrip);
    if (images && images->GetSafeHandle())
        images->Remove(-1);
}

// Does nothing for a strip without an entry, which lets NewTabStrip call it on a strip just made.
void CDARAMainClientAreaWnd::DeleteGroupImages(CDARAMDITabStrip* pGroup)
{
    CImageList* images = nullptr;
    if (m_groupImageLists.Lookup(pGroup, images)) {
        m_groupImageLists.RemoveKey(pGroup);
        // The tab window must let go of the handle before the list is deleted, or it would go on
        // drawing from a destroyed list. The test leaves alone a tab window that uses a different
        // list.
        if (pGroup->GetSafeHwnd() && pGroup->GetTabWindow().m_hImageList == images->GetSafeHandle())
            pGroup->GetTabWindow().ClearImageList();
        delete images;
    }
}

// A child with WS_SYSMENU counts as a classic window with its own caption controls. Only the
// active child is asked, and without an active child the answer is FALSE. FitChildren skips
// children by the same style bit.
BOOL CDARAMainClientAreaWnd::ClassicChildrenShown() const
{
    if (m_bGroupMode || !GetSafeHwnd())
        return FALSE;
    const HWND active = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    return active && (::GetWindowLongW(active, GWL_STYLE) & WS_SYSMENU) != 0;
}

void CDARAMainClientAreaWnd::SetSingleTabMode(BOOL bEnable, const CDARAMDITabParams& params)
{
    // Groups are switched off before the flags and settings below are stored, so the single strip
    // starts from a client area without group mode.
    if (m_bGroupMode)
        SetGroupMode(FALSE, params);
    // Set before the style change further down: WM_STYLECHANGING reads m_bTabsShown, and with the
    // old value it would strip the edge that switching the tabs off is meant to bring back.
    m_bSingleTabMode = m_bTabsShown = bEnable;
    m_tabSettings = params;
    if (!GetSafeHwnd())
        return;
    // The parent is the frame, so the strip becomes a sibling of the client area and NewTabStrip
    // treats it as the MDI tabs. It is kept when the tabs are switched off and used again later.
    if (!m_tabStrip && bEnable)
        m_tabStrip = NewTabStrip(GetParent());
    if (m_tabStrip)
        ApplyTabSettings(m_tabStrip);
    if (!ClassicChildrenShown())
        ModifyStyleEx(bEnable ? WS_EX_CLIENTEDGE : 0, bEnable ? 0 : WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    // Tabs are filled before the frame lays itself out, so the layout already sees the final tab
    // row.
    if (bEnable)
        SyncTabs(FALSE);
    // The layout that follows hides the tab window again when the tabs are off.
    if (m_tabStrip && m_tabStrip->GetSafeHwnd())
        m_tabStrip->ShowWindow(SW_SHOW);
    BringWindowToTop();
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    const UINT redraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
    if (m_tabStrip && m_tabStrip->GetSafeHwnd())
        m_tabStrip->RedrawWindow(nullptr, nullptr, redraw);
    RedrawWindow(nullptr, nullptr, redraw);
}

// Null means that no strip in the current mode holds the child. Groups kept while group mode is
// off are not searched; ForgetInKeptGroup looks after those.
CDARAMDITabStrip* CDARAMainClientAreaWnd::FindTabStripOf(HWND hwndChild) const
{
    if (m_bGroupMode) {
        for (CDARAMDITabStrip* group : m_groups)
            if (group->FindTab(hwndChild) >= 0)
                return group;
        return nullptr;
    }
    return m_tabStrip && m_tabStrip->FindTab(hwndChild) >= 0 ? m_tabStrip : nullptr;
}

namespace {

// What a window shows on its tab.
CString TabLabelOf(CWnd* pWnd)
{
    if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pWnd))
        return child->GetFrameText();
    CString text;
    pWnd->GetWindowText(text);
    return text;
}

HICON TabIconOf(CWnd* pWnd)
{
    if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pWnd))
        return child->GetFrameIcon();
    // The window's own small icon comes first; a window that returns none falls back to the icon
    // of its class.
    HICON icon = reinterpret_cast<HICON>(pWnd->SendMessage(WM_GETICON, ICON_SMALL, 0));
    return icon ? icon : reinterpret_cast<HICON>(::GetClassLongPtrW(pWnd->GetSafeHwnd(), GCLP_HICONSM));
}

}  // namespace

HICON CDARAMainClientAreaWnd::TabIconFor(CWnd* pWnd) const
{
    return m_tabSettings.m_bTabIcons ? TabIconOf(pWnd) : nullptr;
}

// Compares before setting, so a tab already up to date reports FALSE and SyncTabs can skip the
// layout and repaint that a change would cause.
BOOL CDARAMainClientAreaWnd::RefreshTab(CDARAMDITabStrip* pStrip, int iTab, CWnd* pWnd)
{
    BOOL changed = FALSE;
    const CString label = TabLabelOf(pWnd);
    if (pStrip->GetTabLabel(iTab) != label)
        changed |= pStrip->SetTabLabel(iTab, label);
    const int image = TabImageFor(pStrip, pWnd);
    if (pStrip->GetTabImage(iTab) != image)
        changed |= pStrip->SetTabImage(iTab, image);
    return changed;
}

void CDARAMainClientAreaWnd::SyncTabs(BOOL bScrollToActive)
{
    if (m_bGroupMode) {
        SyncGroups(bScrollToActive);
        return;
    }
    if (m_bLayoutSuspended || !m_tabStrip || !m_tabStrip->GetSafeHwnd() || !m_bTabsShown || !GetSafeHwnd())
        return;
    // The tab counts before and after tell whether the whole row appeared or went, which needs
    // more redrawing than a changed tab.
    const int before = m_tabStrip->GetTabsNum();
    BOOL changed = FALSE;
    // Making a new tab active brings its child forward; the child that was
    // active stays so once the tabs are in step.
    const HWND activeBefore = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    // With icons off TabIconFor gives null, so the refresh below sets each remaining tab to image
    // -1; the images themselves are no longer needed.
    if (!m_tabSettings.m_bTabIcons)
        DropTabImages(m_tabStrip);
    // Tabs of windows that are gone.
    for (int i = m_tabStrip->GetTabsNum() - 1; i >= 0; --i) {
        // Going from the last tab down, a removal shifts only tabs already checked. A child moved
        // to another parent loses its tab just like a destroyed one.
        const HWND hwnd = m_tabStrip->GetTabWnd(i);
        if (!::IsWindow(hwnd) || ::GetParent(hwnd) != m_hWnd)
            changed |= m_tabStrip->RemoveTab(i);
    }
    // In z-order, from the top. Collected first: adding a tab may bring a
    // child to the top.
    std::vector<HWND> children;
    for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT))
        children.push_back(hwnd);
    for (HWND hwnd : children) {
        if (!::IsWindow(hwnd))
            continue;
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        // Group strips are children of the client area too and must not get tabs themselves.
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CDARAMDITabStrip)))
            continue;
        auto* child = wnd ? DYNAMIC_DOWNCAST(CDARAMDIChildWnd, wnd) : nullptr;
        if (child && !child->CanShowOnMDITabs())
            continue;
        CWnd* target = wnd ? wnd : CWnd::FromHandle(hwnd);
        const int tab = m_tabStrip->FindTab(hwnd);
        // Reads the child's own style bit. IsWindowVisible would also depend on the parents, and a
        // hidden frame would then cost every child its tab.
        const BOOL visible = (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
        if (tab >= 0) {
            if (!visible) {
                changed |= m_tabStrip->RemoveTab(tab);
                continue;
            }
            changed |= RefreshTab(m_tabStrip, tab, target);
            continue;
        }
        // m_bToBeDestroyed is set by OnMDIDestroy, which removes the tab while the window still
        // exists; a sync in between must not add it again.
        if (!visible || (child && child->m_bToBeDestroyed))
            continue;
        m_tabStrip->AddTab(hwnd, TabLabelOf(target), nullptr);
        // The index is looked up by window handle after the add, so nothing here relies on where
        // the strip put the new tab.
        const int added = m_tabStrip->FindTab(hwnd);
        RefreshTab(m_tabStrip, added, target);
        m_tabStrip->SetActiveTab(added);
        changed = TRUE;
    }
    // The active child's tab is the active tab.
    HWND active = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    // Runs only if adding tabs moved the activation and the former child still has a tab. The
    // client window is told first, then the tab is chosen from the same handle, so both agree.
    if (activeBefore && activeBefore != active && ::IsWindow(activeBefore) && m_tabStrip->FindTab(activeBefore) >= 0) {
        ::SendMessageW(m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(activeBefore), 0);
        active = activeBefore;
    }
    const int activeTab = m_tabStrip->FindTab(active);
    if (activeTab >= 0)
        m_tabStrip->SetActiveTab(activeTab);
    if (bScrollToActive && activeTab >= 0)
        m_tabStrip->GetTabWindow().EnsureVisible(activeTab);
    CFrameWnd* frame = GetParentFrame();
    const int after = m_tabStrip->GetTabsNum();
    // The first tab, or none: the tab row comes or goes, and the client
    // area shows through where it was.
    const BOOL rowChanged = (before == 0 && after > 0) || after == 0;
    if ((changed || rowChanged) && frame)
        frame->RecalcLayout();
    if (changed)
        m_tabStrip->Invalidate();
    if (rowChanged)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

// Moves only the tabs and the group marks. The callers here send WM_MDIACTIVATE beforehand, so the
// client window already knows the active child.
void CDARAMainClientAreaWnd::ActivateChildTab(HWND hwndChild)
{
    if (m_bLayoutSuspended || !hwndChild)
        return;
    if (m_bGroupMode) {
        // A child not on a tab yet gets its tab, made active, when the tabs
        // next follow the children.
        CDARAMDITabStrip* group = FindTabStripOf(hwndChild);
        if (!group)
            return;
        // A group not laid out yet gets its place first.
        CRect groupClient;
        group->GetClientRect(&groupClient);
        // An empty client rectangle would leave the child no room when PositionGroupChildren fits
        // it below.
        if (groupClient.IsRectEmpty())
            if (CFrameWnd* frame = GetTopLevelFrame())
                frame->RecalcLayout();
        for (CDARAMDITabStrip* other : m_groups) {
            if (other != group && other->m_bActiveGroup) {
                other->SetActiveGroup(FALSE);
                other->Invalidate();
            }
        }
        // At most one group carries the active mark, so the others lose theirs first. OnMDINext
        // starts from the marked group.
        group->SetActiveGroup(TRUE);
        group->SetActiveTab(group->FindTab(hwndChild));
        PositionGroupChildren(group);
        return;
    }
    if (!m_tabStrip || !m_bTabsShown)
        return;
    const int tab = m_tabStrip->FindTab(hwndChild);
    if (tab >= 0)
        m_tabStrip->SetActiveTab(tab);
}

void CDARAMainClientAreaWnd::ApplyTabSettings(CDARAMDITabStrip* pStrip)
{
    if (pStrip)
        pStrip->ApplyParams(m_tabSettings);
}

// MFC's RepositionBars calls this with the space the bars leave over, which makes it the point
// where strip and client area are placed.
void CDARAMainClientAreaWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    LayoutClient(lpClientRect, nAdjustType);
}

void CDARAMainClientAreaWnd::LayoutClient(LPRECT lpClientRect, UINT /*nAdjustType*/)
{
    if (m_bLayoutSuspended || !GetSafeHwnd() || !lpClientRect)
        return;
    CRect rect(lpClientRect);
    if (m_bGroupMode) {
        LayoutGroups(rect);
        return;
    }
    // Taken before anything moves and in the parent's coordinates, like the new rectangle, so the
    // two can be compared below.
    CRect old;
    GetWindowRect(&old);
    GetParent()->ScreenToClient(&old);
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) {
        if (m_bTabsShown) {
            // The strip gets the whole area and the client area only its content part. That part
            // is in strip coordinates: with the area at (10, 50) and content starting at (2, 24),
            // the client area goes to (12, 74).
            m_tabStrip->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            CRect content = m_tabStrip->GetContentRect();
            content.OffsetRect(rect.left, rect.top);
            rect = content;
        } else {
            m_tabStrip->ShowWindow(SW_HIDE);
        }
    }
    SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    // The strip lies under the client area, which covers its content area.
    if (m_tabStrip && m_tabStrip->GetSafeHwnd() && m_bTabsShown)
        m_tabStrip->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (CDARAMDIFrameWnd* frame = GetMDIFrame())
        frame->OnSizeMDIClient(old, rect);
    if (!m_bTabsShown) {
        // Minimised children keep their distance from the bottom edge.
        const int dy = rect.Height() - old.Height();
        for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd && dy; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
            // A maximised child ends the walk, so icons behind it in z-order stay where they are.
            if (::IsZoomed(hwnd))
                break;
            if (!::IsIconic(hwnd))
                continue;
            CRect child;
            ::GetWindowRect(hwnd, &child);
            ScreenToClient(&child);
            ::SetWindowPos(hwnd, nullptr, child.left, std::max(0, static_cast<int>(child.top) + dy), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    FitChildren();
}

// Sizes every tabbed child, not just the active one, so switching tabs needs no resize. Children
// with WS_SYSMENU keep their own place.
void CDARAMainClientAreaWnd::FitChildren()
{
    if (!m_tabStrip)
        return;
    // Done before the client rectangle is read, because visible scroll bars would make it smaller.
    HideScrollBars();
    CRect client;
    GetClientRect(&client);
    const int active = m_tabStrip->GetActiveTab();
    for (int i = 0; i < m_tabStrip->GetTabsNum(); ++i) {
        const HWND hwnd = m_tabStrip->GetTabWnd(i);
        const DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
        if (!::IsWindow(hwnd) || (style & WS_SYSMENU))
            continue;
        // A minimised window would not take on the size set below as its shown size, so it is
        // restored first.
        if (::IsIconic(hwnd))
            ::ShowWindow(hwnd, SW_RESTORE);
        // The child's client area fills the client area; its borders lie outside.
        CRect target = client;
        ::AdjustWindowRectEx(&target, style, FALSE, static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)));
        ::SetWindowPos(hwnd, i == active ? HWND_TOP : nullptr, target.left, target.top, target.Width(),
                       target.Height(), i == active ? SWP_NOACTIVATE : SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
}

void CDARAMainClientAreaWnd::HideScrollBars()
{
    // The tabs fit every child inside: scroll bars left from a child that
    // stood out before would only take room from them.
    ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
}

// Walks a copy of m_groups, since RetireGroup may change the list during the loop. The last group
// stays even when it has no tabs left.
void CDARAMainClientAreaWnd::ForgetInKeptGroup(HWND hwndChild)
{
    // A group kept while the groups are off no longer holds a closed child.
    for (CDARAMDITabStrip* group : std::vector<CDARAMDITabStrip*>(m_groups)) {
        const int tab = group->FindTab(hwndChild);
        if (tab < 0)
            continue;
        group->RemoveTab(tab);
        if (group->GetTabsNum() == 0 && GetGroupCount() > 1)
            RetireGroup(group);
    }
}

// The order matters: whatever depends on the child or its tab is read first, the tab is removed,
// Default lets the system destroy the window, and only then is the next child activated. While the
// frame is closing, activation and redrawing are left out.
LRESULT CDARAMainClientAreaWnd::OnMDIDestroy(HWND hwndChild)
{
    CDARAMDIFrameWnd* frame = GetMDIFrame();
    const BOOL closing = frame && frame->IsClosing();
    // The client shows the change once, unless the library leaves redrawing alone.
    const BOOL freeze = !closing && !CDARAMDIChildWnd::s_bNoRedrawFreeze;
    if (freeze)
        SetRedraw(FALSE);
    HWND activateNext = nullptr;
    BOOL relayout = FALSE;
    // Only the active child hands the activation on; closing one behind it
    // leaves the active child in front.
    const BOOL wasActive = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0)) == hwndChild;
    auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwndChild));
    if (!m_bGroupMode)
        ForgetInKeptGroup(hwndChild);
    if (CDARAMDITabStrip* strip = FindTabStripOf(hwndChild)) {
        if (child) {
            // Set before the tab goes, so that SyncTabs cannot make a new tab while the window is
            // being destroyed.
            child->m_bToBeDestroyed = TRUE;
            child->m_pRelatedTabGroup = nullptr;
        }
        const int visibleBefore = strip->GetTabWindow().GetVisibleTabCount();
        strip->RemoveTab(strip->FindTab(hwndChild));
        // Fewer tabs shown: the frame lays the tab row out again.
        relayout = strip->GetTabsNum() == 0 || strip->GetTabWindow().GetVisibleTabCount() != visibleBefore;
        if (m_bGroupMode && strip->GetTabsNum() == 0) {
            // The neighbour is picked before RetireGroup, while the emptied group still has its
            // place among the groups.
            if (GetGroupCount() > 1 && strip->m_bActiveGroup) {
                CDARAMDITabStrip* next = NextGroup(strip);
                if (!next)
                    next = m_groups.front();
                activateNext = next->GetTabWnd(next->GetActiveTab());
            }
            RetireGroup(strip);
            relayout = TRUE;
        } else if (wasActive) {
            // After RemoveTab the strip has settled on another active tab, and its child takes
            // over.
            activateNext = strip->GetTabWnd(strip->GetActiveTab());
        }
    }
    const LRESULT result = Default();
    if (relayout && frame)
        frame->RecalcLayout();
    if (!closing) {
        if (activateNext && ::IsWindow(activateNext)) {
            ::SendMessageW(m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(activateNext), 0);
            ActivateChildTab(activateNext);
        }
        if (freeze) {
            // Must match the SetRedraw(FALSE) above, under the same flag, or the client area would
            // stay frozen. Redrawing the frame with its children then shows the end result once.
            SetRedraw(TRUE);
            if (frame)
                frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    return result;
}

// Steps through children in tab order rather than the system's z-order. Without a strip or tabs it
// does nothing.
LRESULT CDARAMainClientAreaWnd::OnMDINext(HWND hwndChild, BOOL bPrevious)
{
    CDARAMDITabStrip* strip = m_bGroupMode ? FindFlaggedGroup() : m_tabStrip;
    if (!strip || strip->GetTabsNum() == 0)
        return 0;
    int tab = strip->GetActiveTab() + (bPrevious ? -1 : 1);
    if (m_bGroupMode && (tab < 0 || tab >= strip->GetTabsNum())) {
        // Past the ends of a group: the neighbouring group, wrapping round.
        auto at = std::find(m_groups.begin(), m_groups.end(), strip);
        const int index = static_cast<int>(at - m_groups.begin());
        const int count = GetGroupCount();
        // With 3 groups, going back from index 0 gives (0 + 2) % 3 = 2, and forward from index 2
        // gives (2 + 1) % 3 = 0. Adding count - 1 instead of subtracting 1 keeps the value from
        // going negative.
        strip = m_groups[static_cast<size_t>((index + (bPrevious ? count - 1 : 1)) % count)];
        tab = bPrevious ? strip->GetTabsNum() - 1 : 0;
    } else {
        // With 3 tabs, stepping back from tab 0 gives (-1 + 3) % 3 = 2, and forward from tab 2
        // gives 3, so (3 + 3) % 3 = 0.
        tab = (tab + strip->GetTabsNum()) % strip->GetTabsNum();
    }
    const HWND next = strip->GetTabWnd(tab);
    if (next && next != hwndChild) {
        ::SendMessageW(m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(next), 0);
        ActivateChildTab(next);
    }
    return 0;
}

// A case that breaks goes on to the default handling with whatever wParam it has by then; a case
// that returns has dealt with the message in full.
LRESULT CDARAMainClientAreaWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MDIDESTROY:
        return OnMDIDestroy(reinterpret_cast<HWND>(wParam));
    case WM_MDINEXT:
        // Without tabs the system's own order of children applies.
        if (!m_bTabsShown)
            break;
        return OnMDINext(reinterpret_cast<HWND>(wParam), lParam != 0);
    case kSyncTabsMessage:
        SyncTabs(FALSE);
        return 0;
    case WM_MDIREFRESHMENU: {
        const LRESULT frameMenu = CWnd::WindowProc(message, wParam, lParam);
        // The menu bar shows the frame's menu in place of the window's own:
        // it re-reads that menu, unless one of its menus is open now.
        CDARAMDIFrameWnd* frame = GetMDIFrame();
        CDARAMenuBar* menuBar = frame ? frame->GetFrameImpl().m_pMenuBar : nullptr;
        if (menuBar && menuBar->GetSafeHwnd() && menuBar->GetHMenu() && !menuBar->GetDroppedDownMenu())
            menuBar->CreateFromMenu(menuBar->GetHMenu(), menuBar->GetHMenu() == menuBar->GetDefaultMenu(), TRUE);
        return frameMenu;
    }
    case WM_MDISETMENU: {
        CDARAMDIFrameWnd* frame = GetMDIFrame();
        // A null menu handle tells the MDI client to leave the frame's menu as it is. It is used
        // when OnSetMenu has taken the menu over, or when there is no frame to ask.
        if (!frame || frame->OnSetMenu(reinterpret_cast<HMENU>(wParam)))
            wParam = 0;
        break;
    }
    case WM_STYLECHANGING:
        // With tabs the client area has no sunken edge of its own.
        if (wParam == static_cast<WPARAM>(GWL_EXSTYLE) && m_bTabsShown && !ClassicChildrenShown()) {
            auto* styles = reinterpret_cast<STYLESTRUCT*>(lParam);
            // This message comes before the style is applied, so the edge is taken out of the
            // request and never shows.
            styles->styleNew = styles->styleOld & ~WS_EX_CLIENTEDGE;
        }
        break;
    case WM_ERASEBKGND: {
        // The frame has the first say, then the visual manager; the system paints the background
        // only if both decline.
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (CDARAMDIFrameWnd* frame = GetMDIFrame())
            if (frame->OnEraseMDIClientBackground(pDC))
                return TRUE;
        CRect client;
        GetClientRect(&client);
        if (CDARAVisualManager::GetInstance()->OnEraseMDIClientArea(pDC, client))
            return TRUE;
        break;
    }
    default: {
        // The drag message numbers are read at run time and cannot be case labels, so they are
        // compared one by one here.
        const CDARAMDITabDragMessages& drag = DARAMDITabDragMessages();
        // Other messages carry anything in wParam. A value that is not the handle of a known strip
        // simply gives null.
        auto* group = DYNAMIC_DOWNCAST(CDARAMDITabStrip, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)));
        if (message == drag.m_uiGetDragBounds) {
            CRect bounds;
            if (!lParam || !GetDragBounds(group, bounds))
                return FALSE;
            *reinterpret_cast<RECT*>(lParam) = bounds;
            return TRUE;
        }
        if (message == drag.m_uiDragComplete)
            return lParam && OnDragComplete(group, CRect(*reinterpret_cast<RECT*>(lParam)));
        // Each half goes through short to keep its sign: a low word of 65526 means -10, a point
        // left of the origin. Without the cast it would land far to the right.
        if (message == drag.m_uiTabGroupMouseMove)
            return OnTabGroupMouseMove(CPoint(static_cast<int>(static_cast<short>(LOWORD(lParam))),
                                              static_cast<int>(static_cast<short>(HIWORD(lParam)))));
        if (message == drag.m_uiMoveTabComplete)
            return OnMoveTabComplete(group, CPoint(static_cast<int>(static_cast<short>(LOWORD(lParam))),
                                                   static_cast<int>(static_cast<short>(HIWORD(lParam)))));
        if (message == drag.m_uiCancelTabMove) {
            SetDropFeedback(CRect(0, 0, 0, 0), FALSE);
            return 0;
        }
        if (message == CDARAMDITabStrip::GetActivateMessage()) {
            // The strip is in lParam here and the tab index in wParam, unlike the drag messages,
            // which have the strip in wParam.
            auto* strip = DYNAMIC_DOWNCAST(CDARAMDITabStrip, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
            const HWND child = strip ? strip->GetTabWnd(static_cast<int>(wParam)) : nullptr;
            if (child) {
                ::SendMessageW(m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
                ActivateChildTab(child);
            }
            return 0;
        }
        break;
    }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Closes the children of one group, or with a null group every CDARAMDIChildWnd in the client
// area. TRUE means none refused, also when there was nothing to close.
BOOL CDARAMainClientAreaWnd::CloseChildren(CDARAMDITabStrip* pGroup)
{
    // Collected first: closing changes the tabs and the list of children.
    std::vector<HWND> children;
    if (pGroup) {
        for (int i = pGroup->GetTabsNum() - 1; i >= 0; --i)
            if (HWND hwnd = pGroup->GetTabWnd(i))
                children.push_back(hwnd);
    } else if (GetSafeHwnd()) {
        for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd)))
                children.push_back(hwnd);
    }
    BOOL allClosed = TRUE;
    for (HWND hwnd : children) {
        // Closing one child can take another with it, so each collected handle is checked again
        // before use.
        if (!::IsWindow(hwnd))
            continue;
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
        // WM_CLOSE is sent, not posted, so a window that still exists afterwards has declined to
        // close. The rest are still asked, except while a layout is loading, when the first
        // refusal ends the loop.
        if (::IsWindow(hwnd)) {
            allClosed = FALSE;
            if (m_bLoadingLayout)
                break;
        }
    }
    return allClosed;
}
