// Tabbed bars: inserting bars as tabs, dropping, showing and floating them,
// and the bar ids and tab window they archive.
#include "officeui/docking/DARATabbedBar.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

// Hosts a tab window that fills a docking bar's client area, and moves control bars in and out of
// it by changing their parent window. The concrete bar creates the tab window while its own window
// is being created, and the base class deletes it on WM_NCDESTROY; without one the bar counts as
// having no tabs. Tab switches come back as a registered message that updates the title and, in
// minimum-size mode, the layout around the bar. The look settings and the list of live bars are
// static, so one call can restyle every bar in that list.
IMPLEMENT_DYNAMIC(CDARABaseTabbedBar, CDARADockingControlBar)
IMPLEMENT_SERIAL(CDARATabbedControlBar, CDARABaseTabbedBar, VERSIONABLE_SCHEMA | 2)

CRuntimeClass* CDARATabbedControlBar::s_pTabWndRTC = RUNTIME_CLASS(CDARATabWnd);
int CDARATabbedControlBar::s_nTabStyle = CDARATabWnd::STYLE_3D;
BOOL CDARATabbedControlBar::s_bAutoColor = FALSE;
// Read when a bar creates its tab window; RestyleAll does not apply it to bars that already exist.
BOOL CDARATabbedControlBar::s_bTabsOnTop = FALSE;
CArray<COLORREF, COLORREF> CDARATabbedControlBar::s_arAutoColors;
// Holds window handles rather than object pointers, so RestyleAll can test each with IsWindow
// before using it. Nodes are allocated in blocks of ten.
CList<HWND, HWND> CDARATabbedControlBar::s_lstLiveBars(10);

BEGIN_MESSAGE_MAP(CDARABaseTabbedBar, CDARADockingControlBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(DARATabMessages().m_uiChangeActiveTab, OnChangeActiveTab)
END_MESSAGE_MAP()

void CDARABaseTabbedBar::OnDestroy()
{
    // Set before the base handler runs, so that code reached from it already sees the bar as going
    // away.
    m_bDestroying = TRUE;
    CDARADockingControlBar::OnDestroy();
}

// With bAutoDestroy TRUE the object deletes itself in OnNcDestroy, so it must then be allocated
// with new.
CDARABaseTabbedBar::CDARABaseTabbedBar(BOOL bAutoDestroy) : m_bDeleteSelf(bAutoDestroy)
{
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
}

CDARABaseTabbedBar::~CDARABaseTabbedBar()
{
    // After a normal window destruction this is null already; the delete matters for a bar that
    // still holds a tab window.
    delete m_pTabs;
}

int CDARABaseTabbedBar::TabCount() const
{
    // Zero without a tab window, so loops up to TabCount() can use m_pTabs without testing it.
    return m_pTabs ? m_pTabs->GetTabCount() : 0;
}

int CDARABaseTabbedBar::VisibleTabCount() const
{
    return m_pTabs ? m_pTabs->GetVisibleTabCount() : 0;
}

BOOL CDARABaseTabbedBar::HidesLoneTab() const
{
    return m_pTabs ? m_pTabs->IsHideSingleTab() : FALSE;
}

int CDARABaseTabbedBar::TabOf(CWnd* pBar) const
{
    // A bar without a window cannot be looked up by handle, so it gives -1 like a bar that is not
    // a tab.
    if (!m_pTabs || !pBar || !pBar->GetSafeHwnd())
        return -1;
    return m_pTabs->TabFromWindow(pBar->GetSafeHwnd());
}

// ---- tabs in and out ----

BOOL CDARABaseTabbedBar::InsertBarAsTab(CWnd* pBar, BOOL bVisible, BOOL bSetActive, BOOL bDetachable)
{
    if (!m_pTabs || !pBar || !pBar->GetSafeHwnd())
        return FALSE;
    if (auto* source = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, pBar)) {
        // Another group: its tabs move over one by one, then it goes.
        CDARABaseTabWnd* sourceTabs = source->TabWindow();
        const BOOL inMiniFrame = GetParentMiniFrame(TRUE) != nullptr;
        const int count = sourceTabs ? sourceTabs->GetTabCount() : 0;
        for (int i = 0; i < count; ++i) {
            CWnd* tab = sourceTabs->GetTabWnd(i);
            const BOOL visible = sourceTabs->IsTabVisible(i);
            const BOOL detachable = sourceTabs->IsTabDetachable(i);
            auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, tab);
            if (pane)
                pane->EnableGripper(FALSE);
            // Visibility is passed as the activation flag too, so each visible tab becomes active
            // in turn and the last visible one stays so: of three tabs with the third hidden, the
            // second ends up active. A tab that is itself a group is unpacked by the same
            // recursion.
            InsertBarAsTab(tab, visible, visible, detachable);
            if (pane) {
                // Its docked part inside a floating frame, else its floating part.
                pane->GetRecentDockInfo().Assign(inMiniFrame, source->GetRecentDockInfo());
            }
        }
        if (sourceTabs) {
            // The bars now belong here: the source forgets them, destroying none.
            const BOOL destroy = sourceTabs->m_bAutoDestroyWindow;
            sourceTabs->m_bAutoDestroyWindow = FALSE;
            sourceTabs->RemoveAllTabs();
            sourceTabs->m_bAutoDestroyWindow = destroy;
        }
        // A source created to delete itself is gone after this call, so neither it nor sourceTabs
        // may be used below.
        source->DestroyWindow();
        // FALSE means that the group itself did not become a tab; its bars have been moved by now.
        return FALSE;
    }

    if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pBar)) {
        // Read before SetParent, because OnAfterChangeParent needs the parent the bar came from.
        CWnd* oldParent = bar->GetParent();
        bar->OnBeforeChangeParent(m_pTabs, TRUE);
        bar->SetParent(m_pTabs);
        bar->OnAfterChangeParent(oldParent);
        if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, bar))
            pane->EnableGripper(FALSE);
    }
    CString label;
    pBar->GetWindowText(label);
    m_pTabs->AddTab(pBar, label, (UINT)-1, bDetachable);
    // The new tab is expected at the end. Comparing the window found there with pBar is how a
    // failed AddTab is noticed.
    const int last = m_pTabs->GetTabCount() - 1;
    // The tab may hold the window itself or a wrapper around it.
    if (last < 0 || (m_pTabs->GetTabWnd(last) != pBar && m_pTabs->GetUnwrappedTabWnd(last) != pBar))
        return FALSE;
    if (HICON icon = reinterpret_cast<HICON>(pBar->SendMessage(WM_GETICON, ICON_SMALL)))
        m_pTabs->SetTabIconHandle(last, icon);
    m_pTabs->SetTabDetachable(last, bDetachable);
    // A hidden tab is never activated here, whatever bSetActive says.
    if (!bVisible)
        m_pTabs->ShowTab(last, FALSE, TRUE, FALSE);
    else if (bSetActive)
        m_pTabs->SetActiveTab(last);
    return TRUE;
}

// TRUE means the bar was removed and this group lives on. FALSE means either that pBar was no tab
// here or that the group, left empty, destroyed itself; a caller that gets FALSE must not assume
// this object still exists.
BOOL CDARABaseTabbedBar::DropTabBar(CWnd* pBar)
{
    const int tab = TabOf(pBar);
    if (tab < 0 || tab >= TabCount())
        return FALSE;
    m_pTabs->RemoveTab(tab, TRUE);
    if (TabCount() > 0)
        return TRUE;
    // A group that outlives its last tab only hides the tab window; ShowTabBar brings it back once
    // a tab is visible again.
    if (!DiesWhenEmpty()) {
        m_pTabs->ShowWindow(SW_HIDE);
        return TRUE;
    }
    // The group leaves its floating frame or dock site while its window still exists, and is
    // destroyed only afterwards.
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        mini->RemoveControlBar(this);
    else if (IsDocked())
        UndockControlBar(TRUE);
    // This leads to OnNcDestroy, which may delete the object, so no member may be touched after
    // it.
    DestroyWindow();
    return FALSE;
}

BOOL CDARABaseTabbedBar::ShowTabBar(CWnd* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    const int tab = TabOf(pBar);
    if (tab < 0)
        return FALSE;
    const BOOL result = m_pTabs->ShowTab(tab, bShow, !bDelay, FALSE);
    const BOOL anyVisible = VisibleTabCount() > 0;
    // Tests the tab window's own style bit, which IsWindowVisible would not do: that call also
    // reports FALSE while a parent is hidden.
    if (anyVisible && !(m_pTabs->GetStyle() & WS_VISIBLE))
        m_pTabs->ShowWindow(SW_SHOW);
    // The group's visibility follows its tabs. Hiding one of two visible tabs leaves it shown;
    // hiding the second hides the group as well.
    ShowControlBar(anyVisible, bDelay, bActivate);
    return result;
}

BOOL CDARABaseTabbedBar::TearOffTab(CWnd* pBar, BOOL bHide)
{
    const int tab = TabOf(pBar);
    if (tab < 0)
        return FALSE;
    m_pTabs->DetachTab(0, tab, bHide);
    // TRUE says only that the bar was found among the tabs.
    return TRUE;
}

BOOL CDARABaseTabbedBar::FloatTabBar(CWnd* pBar, int nTabNum, int nDockMethod, BOOL bHide)
{
    if (!m_pTabs || !pBar)
        return FALSE;
    CString text;
    pBar->GetWindowText(text);
    // An untitled bar takes over its tab's label. This has to come before RemoveTab, after which
    // nTabNum no longer names this tab.
    if (text.IsEmpty()) {
        CString label;
        m_pTabs->GetTabLabel(nTabNum, label);
        pBar->SetWindowText(label);
    }
    m_pTabs->RemoveTab(nTabNum, TRUE);
    // The drag began with a press on the tab window; the button-up lets it end that press before
    // the bar is floated.
    if (nDockMethod == DM_MOUSE)
        m_pTabs->SendMessage(WM_LBUTTONUP);
    // Its way back is into this bar (it is still the tab window's child).
    if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, pBar))
        pane->StoreRecentTabInfo();
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, pBar);
    if (!bar)
        return FALSE;
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, bar);
    if (nDockMethod == DM_DBL_CLICK && pane) {
        // A double click in a group frame takes the bar back to its docked
        // place; a bar that was a tab of such a frame goes back into it.
        if (auto* multi = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, GetParentMiniFrame(TRUE))) {
            multi->DockRecentControlBarToMainFrame(pane);
            return TRUE;
        }
        if (GetSafeHwnd()) {
            const HWND recent = pane->GetRecentDockInfo().m_hRecentMiniFrame;
            // The recorded frame may have been closed since, so the handle is checked first.
            // FromHandlePermanent gives null for a window with no lasting C++ object, where
            // FromHandle would make a temporary one.
            auto* recorded = ::IsWindow(recent)
                                 ? DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, CWnd::FromHandlePermanent(recent))
                                 : nullptr;
            if (recorded && recorded->AddRecentControlBar(pane))
                return TRUE;
        }
    }
    // Reached by every other method, and by a double click that found no frame to return to. The
    // bar floats at its last floating rectangle.
    bar->FloatControlBar(bar->GetRecentFloatingRect(), static_cast<DARA_DOCK_METHOD>(nDockMethod), !bHide);
    return TRUE;
}

CWnd* CDARABaseTabbedBar::TabBarById(UINT nID) const
{
    // Hidden tabs are searched too, and with duplicate ids the lowest tab index wins.
    for (int i = 0; i < TabCount(); ++i) {
        CWnd* wnd = m_pTabs->GetTabWnd(i);
        if (wnd && wnd->GetSafeHwnd() && static_cast<UINT>(wnd->GetDlgCtrlID()) == nID)
            return wnd;
    }
    return nullptr;
}

CWnd* CDARABaseTabbedBar::TabBarAt(int n, BOOL bGetWrappedBar) const
{
    if (n < 0 || n >= TabCount())
        return nullptr;
    return bGetWrappedBar ? m_pTabs->GetUnwrappedTabWnd(n) : m_pTabs->GetTabWnd(n);
}

BOOL CDARABaseTabbedBar::FirstShownTab(int& n) const
{
    // Set first, so a caller sees -1 rather than an old value when there is no tab window.
    n = -1;
    if (!m_pTabs)
        return FALSE;
    return m_pTabs->GetFirstVisibleTab(n) != nullptr;
}

int CDARABaseTabbedBar::CollectTabBars(CObList& lst, CRuntimeClass* pRTCFilter) const
{
    for (int i = 0; i < TabCount(); ++i) {
        CWnd* wnd = m_pTabs->GetTabWnd(i);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CDARADockingControlBar)) && (!pRTCFilter || wnd->IsKindOf(pRTCFilter)))
            lst.AddTail(wnd);
    }
    // Counts all tabs, not the ones added: with five tabs of which two pass the filter, lst grows
    // by two and the result is 5.
    return TabCount();
}

void CDARABaseTabbedBar::ReplaceWithLastTab()
{
    // Works only for exactly one tab. All the checks come before the first change, so an early
    // return leaves the group as it was.
    if (!m_pTabs || TabCount() != 1)
        return;
    auto* bar = DYNAMIC_DOWNCAST(CDARADockingControlBar, m_pTabs->GetTabWnd(0));
    CWnd* site = GetParent();
    if (!bar || !site)
        return;
    CRect rect;
    GetWindowRect(&rect);
    // The place is taken in the site's client coordinates, as SetWindowPos on a child of the site
    // expects, and before any window moves.
    site->ScreenToClient(&rect);
    m_pTabs->RemoveTab(0, FALSE);
    bar->EnableGripper(TRUE);
    CWnd* oldParent = bar->GetParent();
    bar->OnBeforeChangeParent(site, FALSE);
    bar->SetParent(site);
    bar->OnAfterChangeParent(oldParent);
    bar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // It takes this bar's place in its group or frame, so that the layout
    // names it where it stands; this bar stays behind, hidden and empty.
    ReplaceControlBar(bar, DM_UNKNOWN, TRUE);
    bar->ShowWindow(SW_SHOW);
    ShowWindow(SW_HIDE);
    site->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- state ----

void CDARABaseTabbedBar::ApplySavedTabs(BOOL bUseTabIndexes)
{
    if (m_pTabs)
        m_pTabs->ApplySavedTabState(bUseTabIndexes);
}

void CDARABaseTabbedBar::ArchiveTabWindow(CArchive& ar)
{
    if (m_pTabs)
        m_pTabs->Serialize(ar);
}

void CDARABaseTabbedBar::WriteTabBarIds(CArchive& ar) const
{
    // An empty group writes nothing, not even a count. ReadTabBarIds rejects a count below 1, so a
    // reader must know from elsewhere that there is a list to read.
    if (!ar.IsStoring() || TabCount() == 0)
        return;
    ar << TabCount();
    for (int i = 0; i < TabCount(); ++i) {
        CWnd* wnd = m_pTabs->GetTabWnd(i);
        // A tab without a window still writes an entry, -1, so that the entries match the count.
        // It reads back as the UINT 0xFFFFFFFF.
        ar << (wnd && wnd->GetSafeHwnd() ? wnd->GetDlgCtrlID() : -1);
    }
}

void CDARABaseTabbedBar::ReadTabBarIds(CArchive& ar, CList<UINT, UINT>& lstIds)
{
    if (!ar.IsLoading())
        return;
    int count = 0;
    ar >> count;
    // Checked before the loop, so a corrupt count cannot fill the list: 4096 passes, 0 and 4097
    // throw. The throw does not return.
    if (count < 1 || count > kMaxTabBarIds)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i) {
        UINT id = 0;
        ar >> id;
        lstIds.AddTail(id);
    }
}

// Stores only the self-delete flag after the base data; the tabs go through WriteTabBarIds and
// ArchiveTabWindow. Both branches must keep the same fields in the same order, or saved archives
// no longer load.
void CDARABaseTabbedBar::Serialize(CArchive& ar)
{
    CDARADockingControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_bDeleteSelf);
    } else {
        int deleteSelf = 0;
        ar >> deleteSelf;
        m_bDeleteSelf = deleteSelf != 0;
    }
}

BOOL CDARABaseTabbedBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The ids are noted before the base class loads its state, so they describe the tabs as they
    // stood beforehand.
    m_arTabIds.RemoveAll();
    for (int i = 0; i < TabCount(); ++i)
        if (CWnd* wnd = m_pTabs->GetTabWnd(i))
            m_arTabIds.Add(wnd->GetSafeHwnd() ? static_cast<UINT>(wnd->GetDlgCtrlID()) : (UINT)-1);
    CDARADockingControlBar::LoadState(lpszProfileName, nIndex, uiID);
    for (int i = 0; i < TabCount(); ++i)
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, m_pTabs->GetTabWnd(i)))
            bar->LoadState(lpszProfileName, nIndex, uiID);
    // Reports success whatever the base class or the tabs returned, unlike SaveState, which stops
    // at the first failure.
    return TRUE;
}

BOOL CDARABaseTabbedBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    if (!CDARADockingControlBar::SaveState(lpszProfileName, nIndex, uiID))
        return FALSE;
    for (int i = 0; i < TabCount(); ++i)
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, m_pTabs->GetTabWnd(i)))
            if (!bar->SaveState(lpszProfileName, nIndex, uiID))
                return FALSE;
    return TRUE;
}

// ---- the bar's own operations ----

HICON CDARABaseTabbedBar::GetIcon(BOOL bBig)
{
    HICON icon = reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBig ? ICON_BIG : ICON_SMALL));
    // The group's own icon comes first; the active tab's is only a fallback.
    if (!icon && m_pTabs)
        if (CWnd* active = m_pTabs->GetActiveWnd())
            if (active->GetSafeHwnd())
                icon = reinterpret_cast<HICON>(active->SendMessage(WM_GETICON, bBig ? ICON_BIG : ICON_SMALL));
    return icon;
}

BOOL CDARABaseTabbedBar::FloatControlBar(CRect rectFloat, DARA_DOCK_METHOD dockMethod, bool bShow)
{
    if (!CDARADockingControlBar::FloatControlBar(rectFloat, dockMethod, bShow))
        return FALSE;
    // Looked up after the base call, since floating is what puts the group into a frame. The frame
    // then shows the active tab's icon.
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        if (m_pTabs)
            if (CWnd* active = m_pTabs->GetActiveWnd())
                if (active->GetSafeHwnd())
                    mini->SendMessage(WM_SETICON, ICON_SMALL, active->SendMessage(WM_GETICON, ICON_SMALL));
    return TRUE;
}

void CDARABaseTabbedBar::UpdatePositionRecord()
{
    CDARADockingControlBar::UpdatePositionRecord();
    if (m_pTabs && m_pTabs->GetSafeHwnd())
        m_pTabs->RecalcLayout();
}

void CDARABaseTabbedBar::GetMinSize(CSize& size) const
{
    // In this mode the active tab's minimum stands for the whole group, so it can change with each
    // tab switch; OnChangeActiveTab redoes the layout for that reason.
    if (s_bMinSizeMode && m_pTabs)
        if (auto* active = DYNAMIC_DOWNCAST(CDARADockingControlBar, m_pTabs->GetActiveWnd())) {
            active->GetMinSize(size);
            return;
        }
    CDARADockingControlBar::GetMinSize(size);
}

void CDARABaseTabbedBar::StoreRecentDockInfo()
{
    // Each tab records its place in the group before the group records its own.
    for (int i = 0; i < TabCount(); ++i)
        if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, m_pTabs->GetTabWnd(i)))
            pane->StoreRecentTabInfo();
    CDARADockingControlBar::StoreRecentDockInfo();
}

void CDARABaseTabbedBar::OnSize(UINT nType, int cx, int cy)
{
    CDARADockingControlBar::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before the tab window exists or after it has gone.
    if (m_pTabs && m_pTabs->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        m_pTabs->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                              SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
}

void CDARABaseTabbedBar::OnNcDestroy()
{
    delete m_pTabs;
    m_pTabs = nullptr;
    // Copied to a local, so the decision after the base handler does not depend on a member.
    const BOOL deleteSelf = m_bDeleteSelf;
    CDARADockingControlBar::OnNcDestroy();
    // Must stay the last step, as no member exists after it.
    if (deleteSelf)
        delete this;
}

BOOL CDARABaseTabbedBar::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased. The tab window covers the client area, so erasing here
    // would only cause flicker.
    return TRUE;
}

void CDARABaseTabbedBar::OnSetFocus(CWnd* pOldWnd)
{
    CDARADockingControlBar::OnSetFocus(pOldWnd);
    if (m_pTabs && m_pTabs->GetSafeHwnd())
        m_pTabs->SetFocus();
}

LRESULT CDARABaseTabbedBar::OnChangeActiveTab(WPARAM wParam, LPARAM)
{
    const int tab = static_cast<int>(wParam);
    CString label;
    // The title changes only if the index has a label and the bar is set to follow its tabs.
    if (m_pTabs && m_pTabs->GetTabLabel(tab, label) && m_bTitleFollowsTab)
        SetWindowText(label);
    OnTabActivated(tab);
    // The new active tab may have another minimum size, so the floating frame, or else the docked
    // layout, is computed again.
    if (s_bMinSizeMode) {
        if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
            mini->AdjustLayout();
        else
            CDARAGlobalUtils::Instance().ForceAdjustLayout(GetDockManager(), FALSE, FALSE);
    }
    return 0;
}

// ---- the concrete tabbed bar ----

BEGIN_MESSAGE_MAP(CDARATabbedControlBar, CDARABaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARATabbedControlBar::CDARATabbedControlBar(BOOL bAutoDestroy) : CDARABaseTabbedBar(bAutoDestroy) {}

int CDARATabbedControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARABaseTabbedBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CObject* made = s_pTabWndRTC ? s_pTabWndRTC->CreateObject() : nullptr;
    // The class in s_pTabWndRTC must be dynamically creatable and derive from CDARATabWnd;
    // otherwise the cast gives null and the bar's creation fails.
    auto* tabs = dynamic_cast<CDARATabWnd*>(made);
    if (!tabs) {
        delete made;
        return -1;
    }
    m_pTabs = tabs;
    const CRect rect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
    if (!tabs->Create(GetLookTabStyle(), rect, this, 101,
                      s_bTabsOnTop ? CDARATabWnd::LOCATION_TOP : CDARATabWnd::LOCATION_BOTTOM)) {
        // Deleted and cleared together, so that OnNcDestroy and the destructor do not delete it a
        // second time.
        delete m_pTabs;
        m_pTabs = nullptr;
        return -1;
    }
    tabs->m_bActivateOnRightClick = TRUE;
    // Removing a tab must leave the bar's window alive, since FloatTabBar goes on using it after
    // RemoveTab.
    tabs->m_bAutoDestroyWindow = FALSE;
    tabs->HideSingleTab(TRUE);
    tabs->m_bWrapDetachable = TRUE;
    tabs->SetTabFrameSize(CDARAVisualManager::GetInstance()->GetDockingTabFrameSize(), TRUE);
    if (IsLookAutoColor()) {
        tabs->EnableAutoColor(TRUE);
        tabs->SetAutoColors(s_arAutoColors);
    }
    // Listed only after the last failure exit. OnDestroy copes with a bar that never got this far,
    // because Find then returns null.
    s_lstLiveBars.AddTail(GetSafeHwnd());
    return 0;
}

void CDARATabbedControlBar::OnDestroy()
{
    if (POSITION pos = s_lstLiveBars.Find(GetSafeHwnd()))
        s_lstLiveBars.RemoveAt(pos);
    if (s_lstLiveBars.IsEmpty())
        s_lstLiveBars.RemoveAll();  // gives the list's blocks back
    CDARABaseTabbedBar::OnDestroy();
}

BOOL CDARATabbedControlBar::FloatTabBar(CWnd* pBar, int nTabNum, int nDockMethod, BOOL bHide)
{
    // A lone tab is not floated out of its group: at least two are needed here, while TearOffTab
    // accepts one.
    if (TabCount() < 2)
        return FALSE;
    return CDARABaseTabbedBar::FloatTabBar(pBar, nTabNum, nDockMethod, bHide);
}

BOOL CDARATabbedControlBar::TearOffTab(CWnd* pBar, BOOL bHide)
{
    if (TabCount() < 1)
        return FALSE;
    return CDARABaseTabbedBar::TearOffTab(pBar, bHide);
}

void CDARATabbedControlBar::OnPressCloseButton()
{
    CWnd* active = m_pTabs ? m_pTabs->GetActiveWnd() : nullptr;
    // The dock site is asked first and gets the active bar; a nonzero answer means it has dealt
    // with the click, and nothing is closed here.
    if (CFrameWnd* frame = GetDockSite())
        if (frame->SendMessage(DARAMessages().m_uiPressCloseButton, 0, reinterpret_cast<LPARAM>(active)))
            return;
    // With three visible tabs only the active one is hidden below and the group stays. With one,
    // the group's own close handling runs first and the tab is hidden as well.
    if (VisibleTabCount() == 1)
        CDARABaseTabbedBar::OnPressCloseButton();
    if (m_pTabs && m_pTabs->GetSafeHwnd())
        m_pTabs->ShowTab(m_pTabs->GetActiveTab(), FALSE, TRUE, FALSE);
}

BOOL CDARATabbedControlBar::TabsAtBottom() const
{
    // Without a tab window the answer is bottom.
    return !m_pTabs || !m_pTabs->IsTabsOnTop();
}

void CDARATabbedControlBar::GetResizeRects(CRect& rectTop, CRect& rectBottom) const
{
    // At most one rectangle is filled, in screen coordinates; the other stays empty to show that
    // there is no strip on that side.
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (!m_pTabs || !m_pTabs->GetSafeHwnd())
        return;
    CRect strip;
    m_pTabs->GetTabsRect(strip);
    m_pTabs->ClientToScreen(&strip);
    if (TabsAtBottom())
        rectBottom = strip;
    else
        rectTop = strip;
}

int CDARATabbedControlBar::GetLookTabStyle()
{
    // A look may impose its own tab style; -1 leaves the class-wide one.
    const int style = CDARAVisualManager::GetInstance()->GetTabbedBarTabStyle(TRUE);
    return style == -1 ? s_nTabStyle : style;
}

BOOL CDARATabbedControlBar::IsLookAutoColor()
{
    // Both the class-wide switch and the current look must allow automatic colours.
    return s_bAutoColor && CDARAVisualManager::GetInstance()->IsTabbedBarAutoColor();
}

void CDARATabbedControlBar::RestyleAll()
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    for (POSITION pos = s_lstLiveBars.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the handle is examined, so the continue statements below
        // cannot stall the loop.
        HWND hwnd = s_lstLiveBars.GetNext(pos);
        if (!::IsWindow(hwnd))
            continue;
        auto* bar = DYNAMIC_DOWNCAST(CDARATabbedControlBar, CWnd::FromHandlePermanent(hwnd));
        auto* tabs = bar ? dynamic_cast<CDARATabWnd*>(bar->m_pTabs) : nullptr;
        if (!tabs)
            continue;
        tabs->SetTabFrameSize(vm->GetDockingTabFrameSize(), TRUE);
        // A look with extended tab styles frames its tab windows as a flat-framed look does.
        tabs->SetFrameFlag(vm->IsTabFlatFrame() || vm->IsTabExtendedStyle(), TRUE);
        tabs->ModifyTabStyle(GetLookTabStyle());
        tabs->RecalcLayout();
        if (IsLookAutoColor()) {
            tabs->EnableAutoColor(TRUE);
            tabs->SetAutoColors(s_arAutoColors);
        } else {
            // Needed when the previous look used automatic colours: the flag is cleared and an
            // empty array replaces the old colours.
            tabs->EnableAutoColor(FALSE);
            tabs->SetAutoColors(CArray<COLORREF, COLORREF>());
        }
    }
}
