// The floating frames' share of a saved layout: each frame archives its own
// fields (and a group frame its group); read back, a frame is a new object
// that gets its window only once the whole layout has read cleanly, and
// then takes in the bars the layout names.
#include "officeui/docking/DARAMiniFrameWnd.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"

namespace {

// The largest frame a layout may ask for, either way.
const int kMaxLoadedFrameExtent = 32767;

// How much of a restored floating frame stays on the work area at least.
const int kReachableFrameMargin = 16;

// How a bar of a loaded layout shows: by its own saved state; a tab group
// made again while the layout is applied has read none of its own, and
// shows as its frame was saved.
BOOL RecentVisibility(const CDARABaseControlBar* pBar, BOOL bFrameVisible)
{
    return pBar->IsRestoredFromRegistry() ? pBar->GetRecentVisibleState() : bFrameVisible;
}

}  // namespace

CWnd* CDARAMiniFrameWnd::s_pDockSiteForLoading = nullptr;

void CDARAMiniFrameWnd::CheckSavedRect(const CRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0 || rect.Width() > kMaxLoadedFrameExtent ||
        rect.Height() > kMaxLoadedFrameExtent)
        AfxThrowArchiveException(CArchiveException::genericException);
}

void CDARAMiniFrameWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(&rect);
        // Rolled up, the frame is kept at its full height.
        if (m_bRolledUp && m_nHeightBeforeRollUp > 0)
            rect.bottom = rect.top + m_nHeightBeforeRollUp;
        CDARABaseControlBar* bar = GetFirstControlBar();
        ar << static_cast<DWORD>(GetStyle());
        ar << rect;
        ar << static_cast<int>(IsWindowVisible() ? 1 : 0);
        ar << (bar ? bar->GetDlgCtrlID() : 0);
        ar << m_dwCaptionButtons;
        ar << static_cast<int>(m_bPinned);
        return;
    }
    int visible = 0, pinned = 0;
    ar >> m_dwLoadedStyle >> m_rectLoaded >> visible >> m_nStoredBarId >> m_dwLoadedCaptionButtons >> pinned;
    CheckSavedRect(m_rectLoaded);
    m_bLoadedVisible = visible != 0;
    m_bPinned = pinned != 0;
}

BOOL CDARAMiniFrameWnd::CreateLoaded(CWnd* pParentFrame, const CRect& rect)
{
    // Made hidden: it shows once its bars are in.
    const DWORD style = (m_dwLoadedStyle & ~(WS_VISIBLE | WS_CHILD | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE)) |
                        WS_POPUP | WS_CAPTION | WS_SYSMENU;
    return CreateEx(0, L"", style, rect, pParentFrame);
}

void CDARAMiniFrameWnd::TakeLoadedBar(CDARAControlBar* pBar)
{
    CWnd* owner = CWnd::FromHandle(m_hParentWnd);
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, pBar);
    // A tab leaves its tab group, which goes when it is left empty.
    if (CDARABaseTabbedBar* holder = pBar->GetParentTabbedBar()) {
        pBar->SetParent(owner);
        holder->DropTabBar(pBar);
        pBar->EnableGripper(TRUE);
        pBar->ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (pane && pane->IsAutoHideMode())
        pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
    // Out of its side or its other frame, into this one.
    if (pane) {
        pane->UndockControlBar(FALSE);
    } else if (CDARAMiniFrameWnd* other = pBar->GetParentMiniFrame(TRUE); other && other != this) {
        other->RemoveControlBar(pBar, FALSE, FALSE);
    } else {
        pBar->UndockControlBar(FALSE);
    }
    pBar->SetParent(this);
    pBar->OnAfterChangeParent(nullptr);
}

void CDARAMiniFrameWnd::SetDockState(CDARADockManager* pManager)
{
    CDARABaseControlBar* found =
        pManager && m_nStoredBarId ? pManager->FindBarWithId(static_cast<UINT>(m_nStoredBarId), TRUE) : nullptr;
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, found);
    if (!bar || !bar->GetSafeHwnd() || !bar->CanFloat()) {
        DestroyWindow();
        return;
    }
    if (bar->GetParentMiniFrame(TRUE) != this) {
        CWnd* owner = CWnd::FromHandle(m_hParentWnd);
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, bar);
        if (CDARABaseTabbedBar* holder = bar->IsTabbed() ? bar->GetParentTabbedBar() : nullptr) {
            bar->SetParent(owner);
            holder->DropTabBar(bar);
            if (pane)
                pane->EnableGripper(TRUE);
            bar->ShowWindow(SW_SHOW);
        }
        if (pane && pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
        if (!bar->GetParentMiniFrame(TRUE)) {
            CRect rect;
            bar->GetWindowRect(&rect);
            bar->FloatControlBar(rect, DM_SHOW, false);
        }
        // A bar that would not float still sits in its side: it leaves it
        // before another window becomes its parent.
        if (!bar->GetParentMiniFrame(TRUE) && bar->IsDocked())
            bar->UndockControlBar(FALSE);
        if (CDARAMiniFrameWnd* other = bar->GetParentMiniFrame(TRUE); other && other != this)
            other->RemoveControlBar(bar, FALSE, FALSE);
        CWnd* old = bar->GetParent();
        bar->SetParent(this);
        bar->OnAfterChangeParent(old);
        bar->AdjustDockingLayout();
        AddControlBar(bar);
        // The border follows the kind of bar now held: the client area is
        // measured again before the bar is fitted to it.
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    bar->CWnd::SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // The bar takes the client area's height (and width).
    RecalcLayout();
    bar->UpdatePositionRecord();
    SizeToContent();
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    bar->ShowControlBar(RecentVisibility(bar, m_bLoadedVisible), FALSE, FALSE);
    SetCaptionButtons(m_dwLoadedCaptionButtons);
}

// ---- group frames ----

void CDARAMultiMiniFrameWnd::Serialize(CArchive& ar)
{
    CDARAMiniFrameWnd::Serialize(ar);
    if (ar.IsStoring()) {
        m_barContainerManager.Serialize(ar);
        return;
    }
    if (CWnd* site = s_pDockSiteForLoading) {
        // Saved on another screen, the frame still comes back where it can
        // be reached.
        CRect rect = m_rectLoaded;
        CRect reachable(kReachableFrameMargin, kReachableFrameMargin, kReachableFrameMargin, kReachableFrameMargin);
        CDARAGlobalUtils::Instance().AdjustRectToWorkArea(rect, &reachable);
        SetDockManager(CDARAGlobalUtils::GetDockManager(site));
        if (!CreateLoaded(site, rect))
            AfxThrowArchiveException(CArchiveException::genericException);
        m_bLoadedLive = TRUE;
        m_barContainerManager.Serialize(ar);
        // The parts take what the sliders read back leave them, before any
        // layout moves the sliders.
        CRect client;
        GetClientRect(&client);
        if (CDARABarContainer* root = m_barContainerManager.GetRoot())
            root->PlaceBySliders(client);
        return;
    }
    m_loadedTabSets.clear();
    CDARABarContainerManager::ReadArchive(ar, m_loadedTree, m_loadedIds, m_loadedTabSets);
    if (m_loadedIds.empty())
        AfxThrowArchiveException(CArchiveException::genericException);
}

void CDARAMultiMiniFrameWnd::SetLoadedDockState(CDARADockManager* pManager)
{
    if (m_barContainerManager.IsEmpty() || !pManager) {
        PostMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
        return;
    }
    std::vector<CDARADockingControlBar*> bars;
    CollectBars(bars, FALSE);
    std::vector<CDARADockingControlBar*> empty;
    for (CDARADockingControlBar* bar : bars) {
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, bar);
        if (!tabbed)
            continue;
        BOOL left = TRUE;
        CDARABarContainer* holder = m_barContainerManager.FindContainer(tabbed, left);
        const std::vector<int>* tabs = holder ? holder->TabIdsOf(tabbed) : nullptr;
        if (tabs)
            pManager->GatherLoadedTabGroup(m_barContainerManager, tabbed, *tabs);
        if (tabbed->TabCount() > 0)
            tabbed->UpdatePositionRecord();
        else
            empty.push_back(tabbed);
    }
    for (CDARADockingControlBar* tabbed : empty) {
        RemoveControlBar(tabbed, FALSE, TRUE);
        tabbed->DestroyWindow();
    }
    if (m_barContainerManager.IsEmpty()) {
        SendMessage(DARAMessages().m_uiCheckEmptyMiniFrame, 0, 0);
        return;
    }
    bars.clear();
    CollectBars(bars, FALSE);
    // Each pane shows as it did, by its own saved state; the frame follows
    // its panes.
    for (CDARADockingControlBar* bar : bars) {
        bar->EnableGripper(TRUE);
        bar->ShowControlBar(RecentVisibility(bar, m_bLoadedVisible), FALSE, FALSE);
        AddRemoveBarFromGlobalList(bar, TRUE);
    }
    // The first pane stands for the group; a lone pane also lends the
    // frame its title and icons.
    m_hEmbeddedBar = bars.front()->GetSafeHwnd();
    if (bars.size() == 1) {
        SetWindowText(bars.front()->GetWindowText());
        SetIcon(bars.front()->GetIcon(FALSE), FALSE);
        SetIcon(bars.front()->GetIcon(TRUE), TRUE);
    }
    m_bHostsToolbar = FALSE;
    CheckRollUpStyle();
    SetCaptionButtons(m_dwLoadedCaptionButtons);
    OnBarsVisibilityChanged();
    RecalcLayout();
}

void CDARAMultiMiniFrameWnd::SetDockState(CDARADockManager* pManager)
{
    if (m_bLoadedLive) {
        SetLoadedDockState(pManager);
        return;
    }
    const int firstId = CDARABarContainer::FirstLoadedId(m_loadedTree, CDARABarContainer::PART_NODE, 0);
    auto* first = pManager ? DYNAMIC_DOWNCAST(CDARADockingControlBar,
                                              pManager->FindBarWithId(static_cast<UINT>(firstId), TRUE))
                           : nullptr;
    if (!first || !first->GetSafeHwnd() || !first->CanFloat()) {
        DestroyWindow();
        return;
    }
    // The first pane holds the frame's place; the others join beside it as
    // the tree says.
    TakeLoadedBar(first);
    AddControlBar(first);
    first->ShowWindow(SW_SHOWNOACTIVATE);
    CRect client;
    GetClientRect(&client);
    CDARABarContainer::ExtentsFromSliders(m_loadedTree, 0, client);
    pManager->RebuildNode(m_loadedTree, 0, first,
                          [this](CDARADockingControlBar* pBar, CDARADockingControlBar* pAnchor,
                                 DWORD dwSide) -> CDARABarContainerManager* {
                              return InsertBarAt(pBar, pAnchor, dwSide) == 0 ? &m_barContainerManager : nullptr;
                          });
    // Each pane shows as it did, by its own saved state.
    std::vector<CDARADockingControlBar*> bars;
    CollectBars(bars, FALSE);
    for (CDARADockingControlBar* bar : bars)
        if (bar->IsRestoredFromRegistry() && !bar->GetRecentVisibleState())
            bar->ShowWindow(SW_HIDE);
    if (m_dwLoadedCaptionButtons)
        SetCaptionButtons(m_dwLoadedCaptionButtons);
    m_barContainerManager.CheckSliderVisibility();
    ShowWindow(m_bLoadedVisible && GetVisibleBarCount() > 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
    OnBarsVisibilityChanged();
    RecalcLayout();
    m_loadedTree.clear();
    m_loadedIds.clear();
    m_loadedTabSets.clear();
}
