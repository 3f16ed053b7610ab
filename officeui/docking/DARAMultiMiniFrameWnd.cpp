/*
 * Keeps a group of docking panes in one floating frame, arranged side by side in a tree of
 * containers that a container manager owns. The first pane enters through CreateForBar, later ones
 * beside a pane already here or by merging another group frame; they leave by docking back, by
 * docking at a pane or a frame side, or by joining another pane as tabs. The tree, the handle of
 * one representative pane and the list of floating bars must agree, so code that moves panes
 * updates them together. After a change the captions, the layout, the non-client area and the
 * roll-up timer are brought into line. A frame that may have emptied posts itself a check message,
 * so it is destroyed only after the running handlers have returned.
 */
#include "officeui/docking/DARAMultiMiniFrameWnd.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARATabbedBar.h"

#include <algorithm>

// Schema 2 with VERSIONABLE_SCHEMA lets Serialize read the stored schema number and tell older
// layouts apart, so the number has to go up whenever the stored fields change.
IMPLEMENT_SERIAL(CDARAMultiMiniFrameWnd, CDARAMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CDARAMultiMiniFrameWnd, CDARAMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZING()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiCheckEmptyMiniFrame, OnCheckEmptyMiniFrame)
END_MESSAGE_MAP()

namespace {

// Size, position and z-order stay as they are; SWP_FRAMECHANGED alone makes Windows send
// WM_NCCALCSIZE, so a caption that was switched on or off gets its room without a resize.
const DWORD kRefreshFrame = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// Reads the window's own WS_VISIBLE bit. IsWindowVisible would also ask the parents, so a pane
// shown inside a hidden frame counts as shown here but would not count there.
BOOL IsShown(CWnd* pWnd)
{
    return pWnd && pWnd->GetSafeHwnd() && (pWnd->GetStyle() & WS_VISIBLE) != 0;
}

// Docking can destroy a pane, so callers keep window handles across it and turn them back into
// panes here. FromHandlePermanent makes no temporary object: a handle whose window is gone, or
// that belongs to no pane, gives null.
CDARADockingControlBar* MultiMiniFrameWndPaneOf(HWND hwnd)
{
    return ::IsWindow(hwnd) ? DYNAMIC_DOWNCAST(CDARADockingControlBar, CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

// While the markers show, the highlighted one picks the side and, unless
// it is a frame edge's, the pane under the cursor is the target.
BOOL MarkerTarget(CDARADockManager* pManager, const CDARABaseControlBar* pIgnore, CDARADockingControlBar*& pTarget,
                  DWORD& dwSide, BOOL& bFrameEdge)
{
    // The outputs are cleared before the first exit, so a value the caller put in dwSide
    // beforehand does not survive a FALSE answer.
    pTarget = nullptr;
    dwSide = 0;
    bFrameEdge = FALSE;
    // FALSE means that no marker decides and the caller does its own hit test. TRUE can still come
    // with a null target, for a frame edge or when no pane lies under the cursor.
    if (!pManager || !pManager->GetActiveSmartDocking() || !pManager->SmartDockingTarget(dwSide, bFrameEdge))
        return FALSE;
    if (!bFrameEdge) {
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        pTarget = DYNAMIC_DOWNCAST(CDARADockingControlBar,
                                   pManager->BarFromPoint(cursor, 0, true, RUNTIME_CLASS(CDARADockingControlBar), TRUE,
                                                          pIgnore));
    }
    return TRUE;
}

}  // namespace

CDARAMultiMiniFrameWnd::CDARAMultiMiniFrameWnd()
{
    // The base class starts with TRUE. With FALSE, HoldsToolBar answers FALSE even though the
    // representative pane's handle is set.
    m_bHostsToolbar = FALSE;
}

CDARAMultiMiniFrameWnd::~CDARAMultiMiniFrameWnd() = default;

// Gives the pane a group frame of its own. A pane already alone in one keeps that frame; hidden
// panes count, so a pane that shares a frame with a hidden one is moved out into a new frame.
CDARAMultiMiniFrameWnd* CDARAMultiMiniFrameWnd::CreateForBar(CDARADockingControlBar* pBar, const CRect& rect)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return nullptr;
    if (auto* own = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, pBar->GetParentMiniFrame(TRUE)))
        if (own->GetControlBarCount() == 1)
            return own;
    auto* group = new CDARAMultiMiniFrameWnd;
    group->SetDockManager(pBar->GetDockManager());
    CWnd* owner = pBar->GetDockSite();
    if (!owner)
        owner = pBar->GetTopLevelFrame();
    // Once the window exists the object deletes itself in PostNcDestroy. When creation fails it
    // still belongs to this method, which is why it is deleted here and nowhere after this point.
    if (!group->Create(pBar->GetWindowText(), WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE, rect, owner)) {
        delete group;
        return nullptr;
    }
    // The pane leaves its old place before it gets the new parent, and AddControlBar comes last,
    // when the pane is already a child of this frame. The pane has not been touched up to here, so
    // a failed creation leaves it where it was.
    pBar->UndockControlBar(FALSE);
    pBar->SetParent(group);
    pBar->OnAfterChangeParent(nullptr);
    group->AddControlBar(pBar);
    pBar->ShowWindow(SW_SHOWNOACTIVATE);
    return group;
}

// The container manager is set up only when the base class has accepted the window; returning -1
// makes Windows give up the creation.
int CDARAMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_barContainerManager.Create(this, nullptr);
    return 0;
}

// The panes leave the global list of floating bars while the tree can still name them. The hidden
// ones are taken off too, so that the list keeps no pane of a frame that is gone.
void CDARAMultiMiniFrameWnd::OnDestroy()
{
    for (POSITION pos = m_barContainerManager.Bars().GetHeadPosition(); pos;)
        AddRemoveBarFromGlobalList(m_barContainerManager.Bars().GetNext(pos), FALSE);
    CDARAMiniFrameWnd::OnDestroy();
}

// Fills a copy of the pane list, in the manager's order. Callers dock or move panes while they
// walk the copy, which would upset a walk over the manager's own list.
void CDARAMultiMiniFrameWnd::CollectBars(std::vector<CDARADockingControlBar*>& bars, BOOL bVisibleOnly) const
{
    bars.clear();
    for (POSITION pos = m_barContainerManager.Bars().GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_barContainerManager.Bars().GetNext(pos);
        if (!bVisibleOnly || IsShown(bar))
            bars.push_back(bar);
    }
}

// ---- the group ----

BOOL CDARAMultiMiniFrameWnd::CanBeDockedToBar(const CDARADockingControlBar* pDockingBar) const
{
    // One pane that accepts the bar and is accepted by it is enough. With panes A and B, where
    // only B and the bar accept each other, the answer is TRUE.
    if (!pDockingBar)
        return FALSE;
    for (POSITION pos = m_barContainerManager.Bars().GetHeadPosition(); pos;) {
        CDARADockingControlBar* bar = m_barContainerManager.Bars().GetNext(pos);
        if (pDockingBar->CanAcceptBar(bar) && bar->CanAcceptBar(pDockingBar))
            return TRUE;
    }
    return FALSE;
}

BOOL CDARAMultiMiniFrameWnd::CanBeAttached() const
{
    return m_barContainerManager.AllBarsAreDockingBars();
}

int CDARAMultiMiniFrameWnd::GetControlBarCount() const
{
    return static_cast<int>(m_barContainerManager.Bars().GetCount());
}

int CDARAMultiMiniFrameWnd::GetVisibleBarCount() const
{
    return m_barContainerManager.VisibleBarCount();
}

CWnd* CDARAMultiMiniFrameWnd::GetFirstVisibleBar() const
{
    return m_barContainerManager.FirstVisibleBar();
}

// Tries the representative pane first, then a visible one, then the first in the tree, so a group
// whose panes are all hidden can still name one.
CWnd* CDARAMultiMiniFrameWnd::GetControlBar() const
{
    if (CDARABaseControlBar* embedded = GetFirstControlBar())
        return embedded;
    if (CWnd* visible = GetFirstVisibleBar())
        return visible;
    return m_barContainerManager.FirstBar();
}

// The title appears here only while exactly one pane is shown. With two or more each pane has its
// own caption, so the frame's text is empty, as it is with none.
void CDARAMultiMiniFrameWnd::GetCaptionText(CString& strCaption) const
{
    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    strCaption = visible.size() == 1 ? visible.front()->GetWindowText() : CString();
}

// Takes a pane only into an empty tree, since there is no target or side to place a second one by.
// Further panes come through InsertBarAt or a merge, which name both.
void CDARAMultiMiniFrameWnd::AddControlBar(CDARABaseControlBar* pWnd)
{
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, pWnd);
    if (pane && m_barContainerManager.IsEmpty() && m_barContainerManager.AddBar(pane)) {
        CDARAMiniFrameWnd::AddControlBar(pane);
        // Set again after the base call, so that HoldsToolBar stays FALSE whatever that call does
        // with the flag.
        m_bHostsToolbar = FALSE;
    }
    CheckRollUpStyle();
}

void CDARAMultiMiniFrameWnd::RemoveControlBar(CDARABaseControlBar* pWnd, BOOL bDestroy, BOOL bNoDelayedDestroy)
{
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, pWnd);
    if (pane && m_barContainerManager.Bars().Find(pane)) {
        m_barContainerManager.RemoveBar(pane);
        // The last pane goes through the base removal. While others remain, the representative
        // passes to the first of them instead, so the frame's bar handle does not go on naming a
        // pane that left.
        if (m_barContainerManager.IsEmpty())
            CDARAMiniFrameWnd::RemoveControlBar(pane, FALSE, bNoDelayedDestroy);
        else
            CDARAMiniFrameWnd::ReplaceControlBar(pane, m_barContainerManager.FirstBar());
    }
    // The frame is not destroyed here: the message is posted, so the caller can still use the
    // frame after this returns.
    if (bDestroy && GetControlBarCount() == 0) {
        if (GetSafeHwnd())
            PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
    } else if (GetSafeHwnd()) {
        // The pane may have lost its own caption while it was the only one shown here, so it gets
        // it back before it lives elsewhere.
        if (pane && pane->GetSafeHwnd())
            pane->EnableGripper(TRUE);
        OnBarsVisibilityChanged();
        RecalcLayout();
        SendMessage(WM_NCPAINT);
    }
    CheckRollUpStyleOff();
}

// The tree decides: the representative is swapped only when the tree has replaced the pane. A bar
// that is no docking pane, on either side, changes nothing.
void CDARAMultiMiniFrameWnd::ReplaceControlBar(CDARABaseControlBar* pBarOrg, CDARABaseControlBar* pBarReplaceWith)
{
    auto* org = DYNAMIC_DOWNCAST(CDARADockingControlBar, pBarOrg);
    auto* with = DYNAMIC_DOWNCAST(CDARADockingControlBar, pBarReplaceWith);
    if (org && with && m_barContainerManager.ReplaceBar(org, with))
        CDARAMiniFrameWnd::ReplaceControlBar(org, with);
    CheckRollUpStyle();
}

CDARABaseControlBar* CDARAMultiMiniFrameWnd::ControlBarFromPoint(CPoint point, int nSensitivity,
                                                                 BOOL bCheckVisibility) const
{
    // bCheckVisibility concerns the frame window only. The tab-area and caption findings of the
    // lookup are dropped, since the caller asks just for the bar.
    if (bCheckVisibility && !IsWindowVisible())
        return nullptr;
    BOOL tabArea = FALSE, caption = FALSE;
    return m_barContainerManager.BarAtPoint(point, nSensitivity, TRUE, tabArea, caption);
}

void CDARAMultiMiniFrameWnd::CalcExpectedDockedRect(CWnd* pWnd, CPoint point, CRect& rect, BOOL& bDrawTab,
                                                    CDARADockingControlBar*& pTarget)
{
    rect.SetRectEmpty();
    bDrawTab = FALSE;
    pTarget = nullptr;
    // A rolled-up frame takes nothing in. The outputs were cleared above, so the caller sees an
    // empty rectangle and no target.
    if (m_bRolledUp)
        return;
    CDARAGlobalUtils::Instance().GetDockingTarget(&m_barContainerManager, pWnd, point, rect, bDrawTab, pTarget);
}

void CDARAMultiMiniFrameWnd::RecalcLayout()
{
    if (!GetSafeHwnd() || m_barContainerManager.IsEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    // 20 is only the initial room; Windows enlarges the structure when more windows are deferred.
    // The call can fail and give null, hence the check before EndDeferWindowPos.
    HDWP hdwp = ::BeginDeferWindowPos(20);
    m_barContainerManager.LayOutIn(client, hdwp);
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    if (!CDARADockingControlBar::s_bMinSizeMode)
        return;
    // The frame grows rather than squeeze the group below its size.
    CRect group;
    m_barContainerManager.GroupRect(group);
    // With a client area of 300 by 200 and a group of 340 by 180, dx is 40 and dy is 0: the window
    // widens by 40 and keeps its height. The difference is added to the window rectangle, so the
    // border and caption keep their size, and the frame does not shrink here.
    const int dx = std::max(0, group.Width() - client.Width());
    const int dy = std::max(0, group.Height() - client.Height());
    if (dx || dy) {
        CRect window;
        GetWindowRect(&window);
        CWnd::SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The count includes hidden panes, so a frame with one shown and one hidden pane is treated as a
// group and keeps its size.
void CDARAMultiMiniFrameWnd::SizeToContent()
{
    // One pane: the frame fits it, as a single-bar frame does. A group keeps
    // the frame's size and fills it.
    if (GetControlBarCount() <= 1)
        CDARAMiniFrameWnd::SizeToContent();
    else
        RecalcLayout();
}

// The caption and border are repainted at once for the new size; SendMessage does not wait for the
// next paint cycle.
void CDARAMultiMiniFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CDARAMiniFrameWnd::OnSize(nType, cx, cy);
    SendMessage(WM_NCPAINT);
}

void CDARAMultiMiniFrameWnd::OnSizing(UINT nSide, LPRECT lpRect)
{
    // A group sizes freely: no toolbar to snap to.
    CWnd::OnSizing(nSide, lpRect);
}

void CDARAMultiMiniFrameWnd::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/)
{
    DockToRecentPos();
}

LRESULT CDARAMultiMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    CDARAMiniFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    return 0;
}

// Windows can send this message before WM_CREATE, so nothing here may count on the tree being
// filled. The base frame's handler is passed over because the minimum has to come from the whole
// group, to which AdjustMinMaxInfo adds the caption and buttons.
void CDARAMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CWnd::OnGetMinMaxInfo(lpMMI);
    CSize minimum;
    m_barContainerManager.MinimumSize(minimum);
    AdjustMinMaxInfo(minimum, lpMMI);
}

// Closing only hides: the panes stay in the tree, and showing one later brings the frame back
// through OnShowControlBar. The panes are hidden before the roll-up check, which then finds no
// shown pane and stops the timer.
void CDARAMultiMiniFrameWnd::CloseMiniFrame()
{
    if (!CanClose())
        return;
    ShowWindow(SW_HIDE);
    m_barContainerManager.HideAll();
    CheckRollUpStyleOff();
}

// The default handling of WM_CLOSE would destroy the window, so it is not called.
void CDARAMultiMiniFrameWnd::OnClose()
{
    CloseMiniFrame();
}

void CDARAMultiMiniFrameWnd::SaveRecentFloatingState()
{
    // Only the panes shown: a hidden one keeps the place it floated at.
    GetWindowRect(&m_rectRecentFloatingRect);
    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    for (CDARADockingControlBar* bar : visible)
        bar->m_recentDockInfo.m_rectRecentFloatingRect = m_rectRecentFloatingRect;
}

// One shown pane with the roll-up style is enough to start the timer. This method only starts it
// and CheckRollUpStyleOff only stops it, so code that adds or shows a pane calls this one and code
// that removes or hides a pane calls the other.
void CDARAMultiMiniFrameWnd::CheckRollUpStyle()
{
    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    for (CDARADockingControlBar* bar : visible)
        if (bar->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP) {
            StartRollUpTimer();
            return;
        }
}

// Leaves the timer running as long as one shown pane still has the roll-up style. The pane that
// goes has to be hidden or out of the tree before this is called, or it would still be counted.
void CDARAMultiMiniFrameWnd::CheckRollUpStyleOff()
{
    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    for (CDARADockingControlBar* bar : visible)
        if (bar->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP)
            return;
    StopRollUpTimer();
}

void CDARAMultiMiniFrameWnd::ValidateBar()
{
    m_barContainerManager.ValidateBars();
}

void CDARAMultiMiniFrameWnd::RefreshBarFrames()
{
    for (POSITION pos = m_barContainerManager.Bars().GetHeadPosition(); pos;)
        m_barContainerManager.Bars().GetNext(pos)->SetWindowPos(nullptr, 0, 0, 0, 0, kRefreshFrame);
}

// Gives the title to the right place. When one of two shown panes is hidden, the other loses its
// own caption and the frame shows its title; when the first comes back, both have captions again.
void CDARAMultiMiniFrameWnd::OnBarsVisibilityChanged()
{
    // Nothing is done while the frame is hidden, so a caller that is about to show the frame must
    // do that first, as OnShowControlBar does.
    if (!IsWindowVisible())
        return;
    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    // One pane shows its title in the frame's caption, not in its own.
    if (visible.size() == 1) {
        visible.front()->EnableGripper(FALSE);
        return;
    }
    m_barContainerManager.ShowCaptions(TRUE);
}

// The frame is shown or hidden first, then the captions are settled, then the panes are laid out,
// because a caption changes the room a pane needs. The non-client area is refreshed last, since
// the frame's own title may have changed with the number of panes shown.
void CDARAMultiMiniFrameWnd::OnShowControlBar(CDARABaseControlBar* /*pBar*/, BOOL bShow)
{
    m_barContainerManager.CheckSliderVisibility();
    if (bShow) {
        ShowWindow(SW_SHOWNOACTIVATE);
        CheckRollUpStyle();
    } else {
        if (!m_barContainerManager.IsRootVisible())
            ShowWindow(SW_HIDE);
        // A hidden pane no longer keeps the frame rolling up.
        CheckRollUpStyleOff();
    }
    OnBarsVisibilityChanged();
    RecalcLayout();
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0, kRefreshFrame);
    SendMessage(WM_NCPAINT);
}

// Remembers the container that holds the pane, so that AddRecentControlBar can put it back there.
// It has to run while the pane is still in the tree; for a pane not found here the earlier record
// stays as it was.
void CDARAMultiMiniFrameWnd::StoreRecentDockInfo(CDARADockingControlBar* pBar)
{
    BOOL left = TRUE;
    if (CDARABarContainer* holder = pBar ? m_barContainerManager.FindContainer(pBar, left) : nullptr)
        pBar->m_recentDockInfo.RecordPlace(holder, nullptr);
}

// Each pane, hidden or shown, stores its own state under the same index; the answer is TRUE
// whatever the panes return.
BOOL CDARAMultiMiniFrameWnd::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    for (POSITION pos = m_barContainerManager.Bars().GetHeadPosition(); pos;)
        m_barContainerManager.Bars().GetNext(pos)->SaveState(lpszProfileName, nIndex, static_cast<UINT>(-1));
    return TRUE;
}

BOOL CDARAMultiMiniFrameWnd::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    for (POSITION pos = m_barContainerManager.Bars().GetHeadPosition(); pos;)
        m_barContainerManager.Bars().GetNext(pos)->LoadState(lpszProfileName, nIndex, static_cast<UINT>(-1));
    return TRUE;
}

// A tabbed pane has no container of its own, so the one holding its tab group is recorded,
// together with the group. ReturnToRecentTabGroup starts from that record.
void CDARAMultiMiniFrameWnd::StoreRecentTabInfo(CDARADockingControlBar* pBar, CDARABaseTabbedBar* pTabbedBar)
{
    BOOL left = TRUE;
    CDARABarContainer* holder = pBar && pTabbedBar ? m_barContainerManager.FindContainer(pTabbedBar, left) : nullptr;
    if (holder)
        pBar->m_recentDockInfo.RecordPlace(holder, pTabbedBar);
}

void CDARAMultiMiniFrameWnd::KeepRepresentativeBar()
{
    // The frame's own bar handle stands for the group: the first pane that
    // is still here, or none.
    CDARADockingControlBar* first = m_barContainerManager.FirstBar();
    m_hEmbeddedBar = first ? first->GetSafeHwnd() : nullptr;
}

// ---- leaving ----

BOOL CDARAMultiMiniFrameWnd::DockToRecentPos()
{
    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    if (visible.empty())
        return FALSE;
    CDARADockManager* manager = GetDockManager();
    // The floating rectangle and the places are recorded for the whole group before the first pane
    // docks, because each pane that leaves changes the tree the others' places are read from.
    SaveRecentFloatingState();
    for (CDARADockingControlBar* bar : visible)
        StoreRecentDockInfo(bar);
    // Kept because docking the panes may destroy this window; the later steps ask IsWindow with
    // this handle before they use the frame.
    const HWND self = GetSafeHwnd();
    BOOL docked = FALSE;
    for (CDARADockingControlBar* bar : visible) {
        // A pane that may dock on no side stays floating here, and the frame then stays with it.
        if (bar->GetEnabledAlignment() == 0)
            continue;
        AddRemoveBarFromGlobalList(bar, FALSE);
        // The call stands left of the OR so that it runs for each pane; the other way round, the
        // first success would keep the remaining panes from docking.
        docked = bar->DockControlBar(nullptr, nullptr, DM_DBL_CLICK) || docked;
    }
    CDARAGlobalUtils::Instance().ForceAdjustLayout(manager, FALSE, FALSE);
    if (manager)
        manager->ArrangeDockedBars(nullptr);
    if (docked) {
        if (::IsWindow(self) && GetVisibleBarCount() == 0)
            ShowWindow(SW_HIDE);
        CDARAGlobalUtils::RepaintDockSite(manager);
    }
    // Posted: the frame may be on its way out, and its own handler is still
    // running.
    if (::IsWindow(self))
        PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
    return docked;
}

void CDARAMultiMiniFrameWnd::DockRecentControlBarToMainFrame(CDARADockingControlBar* pBar)
{
    if (!pBar)
        return;
    AddRemoveBarFromGlobalList(pBar, FALSE);
    pBar->DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
}

// Puts the pane on the global list of floating bars. Code that docks a pane out of this frame
// takes it off again with AddRemoveBarFromGlobalList and FALSE.
BOOL CDARAMultiMiniFrameWnd::RegisterBar(CDARABaseControlBar* pBar)
{
    AddRemoveBarFromGlobalList(pBar, TRUE);
    return TRUE;
}

LRESULT CDARAMultiMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM)
{
    // Emptied containers leave the tree as their panes go; one a pane still
    // records keeps the frame (hidden) for the pane's return.
    CDARABarContainer* root = m_barContainerManager.GetRoot();
    if (root) {
        CDARABarContainer::ReleaseAfterWalk walk;
        root->ReleaseEmptyContainers();
    }
    // Two things keep the frame: a pane in the tree, or a container that is still recorded. After
    // the only pane docks with its place recorded, the tree is empty but its use count is not 0,
    // so the frame is hidden and can take the pane back later.
    const BOOL unused = !root || (root->IsEmpty() && root->TotalUseCount() == 0);
    if (unused) {
        OnCancelMode();
        // Destroying the window ends in PostNcDestroy, which deletes this object, so no member may
        // be touched after this line.
        DestroyWindow();
        return 0;
    }
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        OnCancelMode();
    }
    return 0;
}

void CDARAMultiMiniFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    CDARADockingControlBar* focus = nullptr;
    // The pane that last had the focus gets it back if it is still in this tree; otherwise the
    // first visible one does. With no such record, the first visible pane gets it only if it can
    // take the focus.
    if (m_hWndLastFocused) {
        CDARADockingControlBar* last = MultiMiniFrameWndPaneOf(m_hWndLastFocused);
        BOOL left = TRUE;
        if (last && m_barContainerManager.FindContainer(last, left))
            focus = last;
        else
            focus = DYNAMIC_DOWNCAST(CDARADockingControlBar, GetFirstVisibleBar());
    } else {
        auto* first = DYNAMIC_DOWNCAST(CDARADockingControlBar, GetFirstVisibleBar());
        if (first && first->CanFocus())
            focus = first;
    }
    if (focus && focus->GetSafeHwnd())
        focus->SetFocus();
    // Raises the owner frame without activating it. An owned window stays above its owner, so this
    // does not cover the group.
    if (::IsWindow(m_hParentWnd))
        ::SetWindowPos(m_hParentWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- joining ----

int CDARAMultiMiniFrameWnd::InsertBarAt(CDARADockingControlBar* pBar, CDARADockingControlBar* pTarget, DWORD dwSide)
{
    // Checked before the pane leaves where it is, so that a refusal
    // changes nothing.
    if (!pBar || !pTarget || pBar == pTarget || !(dwSide & CBRS_ALIGN_ANY) ||
        !m_barContainerManager.Bars().Find(pTarget) || m_barContainerManager.Bars().Find(pBar) ||
        pBar->GetParentMiniFrame(TRUE) == this)
        return 1;
    pBar->UndockControlBar(FALSE);
    // The pane has already left its old place by now, so a refusal by the tree cannot simply
    // return.
    if (!m_barContainerManager.InsertBar(pBar, pTarget, dwSide)) {
        // Nowhere here after all: it goes back to where it last docked.
        pBar->DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
        return 1;
    }
    pBar->OnAfterChangeParent(nullptr);
    RegisterBar(pBar);
    // The caption is switched on and the pane shown before OnBarsVisibilityChanged counts the
    // shown panes. If the target is hidden and this pane is the only one shown, that call takes
    // the caption away again.
    pBar->EnableGripper(TRUE);
    pBar->ShowWindow(SW_SHOWNOACTIVATE);
    OnBarsVisibilityChanged();
    RecalcLayout();
    SendMessage(WM_NCPAINT);
    CheckRollUpStyle();
    if (pBar->CanFocus())
        pBar->SetFocus();
    RecalcLayout();
    return 0;
}

// Places the pane by the cursor, beside the pane of this group that is under it. Returns 0 when it
// docked and 1 when it did not.
int CDARAMultiMiniFrameWnd::DockBar(CDARADockingControlBar* pBar)
{
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CDARADockingControlBar* target = nullptr;
    DWORD side = 0;
    BOOL tabArea = FALSE, caption = FALSE;
    // A caption or tab-area hit gives no side: joining as a tab is for
    // tabbed bars, not for the group's tree.
    if (!CDARAGlobalUtils::Instance().FindDockTarget(&m_barContainerManager, cursor, target, side, tabArea, caption) ||
        !target || tabArea || caption)
        return 1;
    return InsertBarAt(pBar, target, side);
}

// Takes the panes of another group frame into this one at the cursor: 0 when they were merged, 1
// otherwise. The other group's first visible pane stands for all of it in the checks of sides and
// acceptance.
int CDARAMultiMiniFrameWnd::DockFrame(CDARAMiniFrameWnd* pDockedFrame, DARA_DOCK_METHOD dockMethod)
{
    auto* other = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, pDockedFrame);
    if (!other || other == this)
        return 1;
    auto* first = DYNAMIC_DOWNCAST(CDARADockingControlBar, other->GetFirstVisibleBar());
    if (!first || first->GetEnabledAlignment() == 0)
        return 1;
    if (dockMethod != DM_MOUSE && dockMethod != DM_STANDARD)
        return 1;
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CDARADockingControlBar* target = nullptr;
    DWORD side = CBRS_ALIGN_LEFT;
    BOOL tabArea = FALSE, caption = FALSE, frameEdge = FALSE;
    if (MarkerTarget(GetDockManager(), first, target, side, frameEdge)) {
        // A highlighted frame edge belongs to the dock site and not to this group, and a pane
        // outside this tree cannot be a place in it.
        if (frameEdge || !target || !m_barContainerManager.Bars().Find(target))
            return 1;
    } else if (!CDARAGlobalUtils::Instance().FindDockTarget(&m_barContainerManager, cursor, target, side, tabArea,
                                                            caption) ||
               !target) {
        return 1;
    }
    if (!target->CanAcceptBar(first) || !first->CanAcceptBar(target))
        return 1;
    std::vector<CDARADockingControlBar*> joining;
    other->CollectBars(joining, FALSE);
    if (tabArea || caption) {
        // Dropped on a pane's caption or tab row, the other group's panes
        // join that pane as tabs.
        if (!first->CanBeAttached() || !target->CanBeAttached())
            return 1;
        // When the first pane is itself a tab group, its shown tab takes over as the pane on which
        // the drag is resumed at the end.
        auto* tabbedFirst = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, first);
        int shown = 0;
        if (tabbedFirst && tabbedFirst->FirstShownTab(shown))
            first = DYNAMIC_DOWNCAST(CDARADockingControlBar, tabbedFirst->TabBarAt(shown));
        if (!m_barContainerManager.MergeManagerAsTabs(target, other->m_barContainerManager))
            return 1;
    } else {
        // What shows of the other group comes over; its hidden panes stay
        // in their frame, in their places.
        joining.clear();
        // Listed before the merge, because afterwards these panes are in this tree and can no
        // longer be told from the ones that were here already.
        other->CollectBars(joining, TRUE);
        // The side can be 0 here, because MarkerTarget cleared the starting value and the hit test
        // need not set one. Left is used then, as the merge needs a side.
        if (!m_barContainerManager.MergeManagerBeside(target, side ? side : CBRS_ALIGN_LEFT,
                                                      other->m_barContainerManager, TRUE))
            return 1;
        // The pane that stood for the other frame may just have moved here, so that frame picks
        // one of its remaining panes or none.
        other->KeepRepresentativeBar();
        for (CDARADockingControlBar* bar : joining) {
            bar->OnAfterChangeParent(nullptr);
            RegisterBar(bar);
            bar->EnableGripper(TRUE);
        }
    }
    // The emptied frame is usually the one being dragged, whose handlers are
    // still running: it goes once they are done.
    const CRect otherRecent = other->m_rectRecentFloatingRect;
    // The other frame goes back to where it last floated and leaves the screen if it shows
    // nothing. Should a hidden pane or a recorded place keep it alive, it reappears there and not
    // where it was dropped.
    other->CWnd::SetWindowPos(nullptr, otherRecent.left, otherRecent.top, otherRecent.Width(), otherRecent.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE |
                                  (other->GetVisibleBarCount() == 0 ? SWP_HIDEWINDOW : 0));
    other->PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
    OnBarsVisibilityChanged();
    RecalcLayout();
    SendMessage(WM_NCPAINT);
    // Only a drop with the mouse goes on as a drag of the pane that arrived; DM_STANDARD ends
    // here.
    if (dockMethod == DM_MOUSE && first->GetSafeHwnd())
        first->EnterDragMode(TRUE);
    CheckRollUpStyle();
    return 0;
}

namespace {

// The pane goes back into the free part of the container it was in; with
// bMoveBack a frame showing it alone returns to where it floated.
BOOL PutPaneBackInPlace(CDARAMultiMiniFrameWnd& frame, CDARADockingControlBar* pBar, CDARABarContainer* pContainer,
                        BOOL bLeft, BOOL bMoveBack)
{
    CDARABarContainerManager& manager = frame.GetContainerManager();
    // Asked before the pane leaves its present place, so that an occupied place changes nothing
    // for it.
    if (!manager.IsPlaceFree(pContainer, bLeft))
        return FALSE;
    pBar->UndockControlBar(FALSE);
    // The manager must hand back this very pane. With another answer the pane, already undocked,
    // goes to its last docked place, and FALSE tells the caller that it is not here.
    if (manager.AddBarAtRecentPlace(pBar, pContainer) != pBar) {
        pBar->DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
        return FALSE;
    }
    pBar->OnAfterChangeParent(nullptr);
    frame.RegisterBar(pBar);
    // A frame whose panes had all left has no representative any more, so the returning pane takes
    // that part.
    if (!frame.GetFirstControlBar())
        frame.m_hEmbeddedBar = pBar->GetSafeHwnd();
    pBar->ShowWindow(SW_SHOWNOACTIVATE);
    const CRect recent = frame.m_rectRecentFloatingRect;
    // The pane is already shown at this point, so a count of 1 means it is alone. With other panes
    // on screen the frame stays where the user has it. The move comes before OnShowControlBar
    // shows the frame, so it does not appear at the old place first.
    if (bMoveBack && frame.GetVisibleBarCount() == 1)
        frame.CWnd::SetWindowPos(nullptr, recent.left, recent.top, recent.Width(), recent.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    frame.OnShowControlBar(pBar, TRUE);
    frame.CheckRollUpStyle();
    return TRUE;
}

}  // namespace

// Brings a pane back to the place it has recorded: its own container first, or, without one, its
// former tab group. FALSE leaves it to the caller to find another place.
BOOL CDARAMultiMiniFrameWnd::AddRecentControlBar(CDARADockingControlBar* pBar)
{
    CDARABarContainer* recent = pBar ? pBar->m_recentDockInfo.RecentContainer(FALSE) : nullptr;
    const BOOL left = pBar ? pBar->m_recentDockInfo.RecentSide(FALSE) : TRUE;
    if (!recent && pBar && ReturnToRecentTabGroup(pBar))
        return TRUE;
    if (!recent)
        return FALSE;
    return PutPaneBackInPlace(*this, pBar, recent, left, TRUE);
}

BOOL CDARAMultiMiniFrameWnd::ReturnToRecentTabGroup(CDARADockingControlBar* pBar)
{
    // The pane left a tab group of this frame: it goes back into that group
    // while the group is still here.
    CDARABarContainer* holder = pBar->m_recentDockInfo.RecentTabContainer(FALSE);
    // The recorded container may belong to another frame's tree; only one that is still part of
    // this tree is of use here.
    if (!holder || !m_barContainerManager.Contains(holder))
        return FALSE;
    const BOOL left = pBar->m_recentDockInfo.RecentSide(FALSE);
    // A container has a left and a right bar, and the recorded side tells which of them was the
    // tab group. That bar may have been replaced since, so it is checked as a live window and a
    // member of this tree before the pane joins it.
    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, left ? holder->GetLeftBar() : holder->GetRightBar());
    if (tabbed && ::IsWindow(tabbed->GetSafeHwnd()) && m_barContainerManager.Bars().Find(tabbed)) {
        pBar->UndockControlBar(FALSE);
        if (!pBar->AttachToTabWnd(tabbed, DM_DBL_CLICK, TRUE))
            return FALSE;
        tabbed->ShowControlBar(TRUE, FALSE, TRUE);
        RecalcLayout();
        CheckRollUpStyle();
        return TRUE;
    }
    // The group is gone: the pane takes the group's place when it is free.
    return PutPaneBackInPlace(*this, pBar, holder, left, FALSE);
}

// ---- docking the group ----

int CDARAMultiMiniFrameWnd::SetDockingTarget(int nAction, CDARABaseControlBar* pTarget)
{
    // Action 2 joins the target as tabs. Action 1 docks the group beside the target, or at a side
    // of the dock site when there is no target. Other actions are refused; 0 means that the group
    // docked.
    if (nAction == 2)
        return AttachGroupAsTabs(DYNAMIC_DOWNCAST(CDARADockingControlBar, pTarget));
    if (nAction != 1)
        return 1;
    CDARADockManager* manager = GetDockManager();
    if (!manager)
        return 1;
    // Chosen before EndMove is called further down, while m_bCaptured still tells that the mouse
    // is moving the frame.
    const DARA_DOCK_METHOD method = m_bCaptured ? DM_MOUSE : DM_STANDARD;
    // This is the first pane on screen, which resumes the drag and lays out the side later. The
    // first pane of the tree, taken below, may be hidden and is used for the acceptance checks.
    auto* remembered = DYNAMIC_DOWNCAST(CDARADockingControlBar, GetFirstVisibleBar());
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    auto* target = DYNAMIC_DOWNCAST(CDARADockingControlBar, pTarget);
    CDARADockingControlBar* first = m_barContainerManager.FirstBar();
    // With markers shown, the highlighted one decides the side.
    DWORD side = 0;
    BOOL outer = FALSE, frameEdge = FALSE;
    // SmartDockingTarget runs only while markers are active. A highlighted frame edge then
    // overrules the target that was passed in, and the group goes to the outer edge.
    const BOOL smart = manager->GetActiveSmartDocking() && manager->SmartDockingTarget(side, frameEdge);
    if (smart && frameEdge) {
        target = nullptr;
        outer = TRUE;
    }
    if (target) {
        if (!first || !target->CanAcceptBar(first) || !first->CanAcceptBar(target))
            return 1;
        // A lone pane hidden in standard mode docks shown.
        if (!(first->GetStyle() & WS_VISIBLE) && m_barContainerManager.Bars().GetCount() == 1 &&
            (first->GetDockingMode() & DT_STANDARD))
            first->ModifyStyle(0, WS_VISIBLE);
        // Without a marker the cursor has to be within the docking sensitivity of one of the
        // target's edges, and that edge becomes the side.
        if (!smart && !CDARAGlobalUtils::Instance().CheckAlignment(cursor, target, CDARADockManager::s_nDockSensitivity,
                                                                   nullptr, FALSE, side, CBRS_ALIGN_ANY))
            return 1;
    } else if (!smart && !manager->IsPointNearDockSite(cursor, side, outer)) {
        return 1;
    }
    // At the dock site the pane's allowed sides are tested as bits: a pane enabled only for
    // CBRS_ALIGN_RIGHT gives 0 against CBRS_ALIGN_LEFT, and the group is refused there.
    if (!target && (!remembered || !(remembered->GetEnabledAlignment() & side)))
        return 1;

    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    std::vector<HWND> handles;
    // Places and handles are taken while the panes are still in this tree. The handles serve the
    // last loop, since the pane objects may not all outlive the docking.
    for (CDARADockingControlBar* bar : visible) {
        StoreRecentDockInfo(bar);
        bar->m_recentDockInfo.m_rectRecentFloatingRect = m_rectRecentFloatingRect;
        handles.push_back(bar->GetSafeHwnd());
    }
    std::vector<CDARADockingControlBar*> all;
    CollectBars(all, FALSE);
    const BOOL wasMoving = m_bCaptured;
    // The frame stops following the mouse before its panes are taken away; wasMoving keeps what is
    // needed to resume the drag afterwards.
    if (wasMoving)
        EndMove();
    if (target ? !target->DockContainer(m_barContainerManager, side, method) : !DockGroupToFrameEdge(manager, side, outer))
        return 1;
    // Hidden panes a merge left here stay with this frame.
    for (CDARADockingControlBar* bar : all)
        if (bar->GetParentMiniFrame(TRUE) != this)
            AddRemoveBarFromGlobalList(bar, FALSE);
    // The visible panes have left, so the representative has to be one of the hidden panes that
    // stayed, or none.
    KeepRepresentativeBar();

    // The emptied frame goes once the handlers that got here are done; it
    // leaves the screen now.
    CWnd::SetWindowPos(nullptr, m_rectRecentFloatingRect.left, m_rectRecentFloatingRect.top,
                       m_rectRecentFloatingRect.Width(), m_rectRecentFloatingRect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | (GetVisibleBarCount() == 0 ? SWP_HIDEWINDOW : 0));
    CheckRollUpStyle();
    PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
    // The drag goes on with the docked pane, so the user can pull it off again without releasing
    // the button.
    if (wasMoving && remembered && remembered->GetSafeHwnd())
        remembered->EnterDragMode(FALSE);
    // The target refreshes its place; a group docked at the frame's side
    // has its first pane lay the side out.
    if (target && target->GetSafeHwnd())
        target->UpdatePositionRecord();
    else if (remembered && remembered->GetSafeHwnd())
        remembered->AdjustDockingLayout();
    for (HWND hwnd : handles)
        if (CDARADockingControlBar* bar = MultiMiniFrameWndPaneOf(hwnd))
            bar->OnAfterDockFromMiniFrame();
    return 0;
}

CDARABaseControlBar* CDARAMultiMiniFrameWnd::JoinAsTabs(CDARADockingControlBar* pTarget)
{
    // The whole group joins, not only its first pane.
    return AttachGroupAsTabs(pTarget) == 0 ? pTarget->GetParentTabbedBar() : nullptr;
}

// Joins the visible panes to the target's tabs one by one; hidden ones stay in this frame. The
// checks come before anything is recorded or moved, so a refusal there leaves the group floating
// as it was.
int CDARAMultiMiniFrameWnd::AttachGroupAsTabs(CDARADockingControlBar* pTarget)
{
    CDARADockingControlBar* first = m_barContainerManager.FirstBar();
    if (!pTarget || !pTarget->CanBeAttached() || !GetDockManager() || !first || !pTarget->CanAcceptBar(first) ||
        !first->CanAcceptBar(pTarget))
        return 1;
    const DARA_DOCK_METHOD method = m_bCaptured ? DM_MOUSE : DM_STANDARD;
    std::vector<CDARADockingControlBar*> visible;
    CollectBars(visible, TRUE);
    std::vector<HWND> handles;
    for (CDARADockingControlBar* bar : visible) {
        StoreRecentDockInfo(bar);
        handles.push_back(bar->GetSafeHwnd());
    }
    if (m_bCaptured)
        EndMove();
    // The first pane joins first, so the tabs keep the group's order.
    int joined = 0;
    for (HWND hwnd : handles) {
        CDARADockingControlBar* bar = MultiMiniFrameWndPaneOf(hwnd);
        if (!bar)
            continue;
        // The pane leaves the list of floating bars before it joins and is put back when the join
        // fails, because it then still floats here.
        AddRemoveBarFromGlobalList(bar, FALSE);
        if (bar->AttachToTabWnd(pTarget, method, TRUE))
            ++joined;
        else
            RegisterBar(bar);
    }
    // The emptied frame goes once the handlers that got here are done.
    if (::IsWindow(GetSafeHwnd())) {
        CWnd::SetWindowPos(nullptr, m_rectRecentFloatingRect.left, m_rectRecentFloatingRect.top,
                           m_rectRecentFloatingRect.Width(), m_rectRecentFloatingRect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | (GetVisibleBarCount() == 0 ? SWP_HIDEWINDOW : 0));
        PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
    }
    // One joined pane is enough for success. If two of three join, the answer is 0 and the third
    // stays in this frame, which the posted check then keeps.
    if (joined == 0)
        return 1;
    // Told as every other dock: the panes are docked now.
    for (HWND hwnd : handles)
        if (CDARADockingControlBar* bar = MultiMiniFrameWndPaneOf(hwnd))
            bar->OnAfterDockFromMiniFrame();
    return 0;
}

// Docks the visible panes at a side of the dock site, inside a new slider that sets the group's
// thickness. The panes move from this frame's tree into the slider's own.
BOOL CDARAMultiMiniFrameWnd::DockGroupToFrameEdge(CDARADockManager* pManager, DWORD side, BOOL outer)
{
    CDARADockingControlBar* first = m_barContainerManager.FirstBar();
    CFrameWnd* site = pManager ? pManager->GetDockSite() : nullptr;
    if (!first || !site || !(side & CBRS_ALIGN_ANY))
        return FALSE;
    CDARASlider* slider = first->CreateDefaultSlider(side, site);
    CDARABarContainerManager* group = slider ? slider->GetContainerManager() : nullptr;
    if (!group) {
        // The slider may be null here, when none could be made; deleting null does nothing.
        delete slider;
        return FALSE;
    }
    // The group keeps its extent across the side, within the frame's share.
    CRect rect;
    m_barContainerManager.GroupRect(rect);
    CRect inner = pManager->GetInnerRect();
    const BOOL across = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    // Take an inner rectangle from 0 to 1000 across and 700 high, and a group of 250 by 400
    // docking on the right: share.left becomes 1000 - 250 = 750, so the share is 250 wide and 700
    // high. The thickness is then 250, unless LimitToClientShare cuts it.
    CRect share = inner;
    if (side & CBRS_ALIGN_LEFT)
        share.right = share.left + rect.Width();
    else if (side & CBRS_ALIGN_RIGHT)
        share.left = share.right - rect.Width();
    else if (side & CBRS_ALIGN_TOP)
        share.bottom = share.top + rect.Height();
    else
        share.top = share.bottom - rect.Height();
    pManager->LimitToClientShare(share, side);
    slider->SetGroupThickness(across ? share.Width() : share.Height());
    // The visible panes go; hidden ones stay here.
    std::vector<CDARADockingControlBar*> bars;
    // Collected before the merge, after which these panes are no longer in this frame's tree.
    CollectBars(bars, TRUE);
    // At the outer edge the slider goes before the panes in the bar list.
    if (outer)
        pManager->AddControlBar(slider, TRUE, FALSE, TRUE);
    // When the merge fails, the slider is taken off the manager's list again, where only the outer
    // case has put it so far, and then destroyed.
    if (!group->MergeManager(m_barContainerManager, outer)) {
        if (outer)
            pManager->RemoveControlBar(slider, FALSE, FALSE, TRUE, nullptr);
        slider->DestroyWindow();
        return FALSE;
    }
    for (CDARADockingControlBar* bar : bars) {
        bar->OnAfterChangeParent(nullptr);
        // Recorded only after the merge has succeeded, so a failed dock does not change the side a
        // pane remembers.
        bar->m_recentDockInfo.m_dwRecentAlignmentToFrame = side;
    }
    if (!outer)
        pManager->AddControlBar(slider, TRUE);
    slider->UpdateVisibility();
    return TRUE;
}

// Ends a drag by docking the group where it was dropped. The outcome is told through bWasDocked
// alone; the returned bar is null on each path.
CDARABaseControlBar* CDARAMultiMiniFrameWnd::DockBarStandard(BOOL& bWasDocked)
{
    bWasDocked = FALSE;
    if (!IsDockingAllowedAtCursor())
        return nullptr;
    CDARABaseControlBar* target = m_dragFrameImpl.m_pFinalTargetBar;
    // Docking can move the focus to a pane, so the window that had it is remembered and gets it
    // back at the end if it still exists.
    const HWND focus = ::GetFocus();
    CDARADockingControlBar* marked = nullptr;
    DWORD side = 0;
    BOOL frameEdge = FALSE;
    const BOOL markers = MarkerTarget(GetDockManager(), GetFirstControlBar(), marked, side, frameEdge);
    // While a marker is highlighted its answer replaces the target the drag found, even when that
    // answer is null.
    if (markers)
        target = marked;
    CDARAMiniFrameWnd* targetFrame = target ? target->GetParentMiniFrame(TRUE) : nullptr;
    // Three cases: a target in another group frame takes this group in, a target in a single-bar
    // frame takes nothing, and a target in no mini frame, or none at all, leads to the dock site.
    // DM_STANDARD keeps DockFrame from resuming the drag. A marker that is no frame edge and has
    // no pane under it docks nothing.
    if (auto* multi = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, targetFrame)) {
        if (multi != this)
            bWasDocked = multi->DockFrame(this, DM_STANDARD) == 0;
    } else if (!targetFrame && (!markers || frameEdge || target)) {
        // A tab shown on the target when the drag ended: the group joins it.
        const BOOL asTabs = !markers && target && m_dragFrameImpl.m_bFinalTabShown;
        bWasDocked = SetDockingTarget(asTabs ? 2 : 1, target) == 0;
    }
    if (::IsWindow(focus))
        ::SetFocus(focus);
    return nullptr;
}
