/*
 * Wraps a tab window in a child window, so that the MDI client area can work with child handles,
 * labels, icons and an active tab. CreateStrip comes first and makes both windows; the tab window
 * then fills the strip. A tab chosen by the user goes through NotifyChosen to the notify window,
 * while adding, removing or activating a tab in code runs under a Quiet guard and sends no such
 * notice. Drag messages are passed on with the strip's handle, and the answer goes back to the tab
 * window. The windows behind the tabs are not owned here, so removing a tab leaves its window
 * alive.
 */
#include "officeui/frames/DARAMDITabStrip.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAMainClientAreaWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAMDITabStrip, CWnd)

CDARAMDITabParams::CDARAMDITabParams() : m_nTabBorderSize(CDARAVisualManager::GetInstance()->GetMDITabFrameSize()) {}

BEGIN_MESSAGE_MAP(CDARAMDITabStrip, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_MDIACTIVATE, OnTabWindowActivate)
    ON_REGISTERED_MESSAGE(DARATabMessages().m_uiChangeActiveTab, OnTabActivated)
    ON_REGISTERED_MESSAGE(DARATabWndMessages().m_uiGetDragBounds, OnGroupDragBounds)
    ON_REGISTERED_MESSAGE(DARATabWndMessages().m_uiDragComplete, OnGroupDragComplete)
    ON_REGISTERED_MESSAGE(DARATabWndMessages().m_uiTabGroupMouseMove, OnGroupTabMouseMove)
    ON_REGISTERED_MESSAGE(DARATabWndMessages().m_uiMoveTabComplete, OnGroupMoveTabComplete)
    ON_REGISTERED_MESSAGE(DARATabWndMessages().m_uiCancelTabMove, OnGroupCancelTabMove)
END_MESSAGE_MAP()

namespace {

constexpr UINT kTabWindowId = 1;

}  // namespace

CDARAMDITabStrip::CDARAMDITabStrip() : m_wndTabs(*this)
{
}

// The holders must let go of their handles first: a CWnd destroyed while attached would destroy
// the window, which belongs to others.
CDARAMDITabStrip::~CDARAMDITabStrip()
{
    for (auto& [hwnd, wnd] : m_foreign)
        wnd->Detach();
}

UINT CDARAMDITabStrip::GetActivateMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_ONCHANGE_ACTIVE_TAB");
    return message;
}

// Both windows start empty in size and the strip starts hidden; the owner places and shows it
// later. The notify window may differ from the parent.
BOOL CDARAMDITabStrip::CreateStrip(CWnd* pParent, CWnd* pNotify, const CDARAMDITabParams& params)
{
    m_pNotify = pNotify;
    m_params = params;
    const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent,
                  static_cast<UINT>(-1)))
        return FALSE;
    m_wndTabs.SetOwnerTooltips(params.m_bTabCustomTooltips);
    if (!m_wndTabs.Create(params.m_style, CRect(0, 0, 0, 0), this, kTabWindowId, params.m_tabLocation,
                          params.m_bTabCloseButton)) {
        // A strip without its tab window would be of no use, so it is not left behind half made.
        DestroyWindow();
        return FALSE;
    }
    ApplyParams(params);
    return TRUE;
}

// Can be called at any time: before the tab window exists the settings are only stored, afterwards
// they are applied to it.
void CDARAMDITabStrip::ApplyParams(const CDARAMDITabParams& params)
{
    m_params = params;
    // The border size is held between -1 and 10, so 25 becomes 10, and the stored copy holds the
    // limited value.
    m_params.m_nTabBorderSize = std::clamp(params.m_nTabBorderSize, -1, 10);
    if (!m_wndTabs.GetSafeHwnd())
        return;
    // The client area places and shows the children itself: the tab window
    // neither hides, sizes nor destroys them.
    m_wndTabs.m_bActivateLastVisible = TRUE;
    m_wndTabs.m_bActivateOnRightClick = TRUE;
    m_wndTabs.m_bAutoDestroyWindow = FALSE;
    m_wndTabs.m_bHideInactiveWnd = FALSE;
    m_wndTabs.m_bResizeWindows = FALSE;
    m_wndTabs.SetFrameFlag(TRUE, FALSE);
    m_wndTabs.SetOwnerTooltips(m_params.m_bTabCustomTooltips);
    m_wndTabs.EnableAutoColor(m_params.m_bAutoColor);
    m_wndTabs.m_bReorderByDrag = m_params.m_bEnableTabSwap;
    m_wndTabs.m_bCloseBtn = m_params.m_bTabCloseButton;
    m_wndTabs.m_bCloseOnActiveTab = m_params.m_bActiveTabCloseButton;
    if (m_wndTabs.m_bFlatFrame != m_params.m_bFlatFrame) {
        m_wndTabs.m_bFlatFrame = m_params.m_bFlatFrame;
        m_wndTabs.Invalidate();
    }
    // The strip's button option: the first button lists the tabs.
    m_wndTabs.SetTabListMode(m_params.m_bDocumentMenu);
    m_wndTabs.ModifyTabStyle(m_params.m_style);
    m_wndTabs.SetTabLocation(m_params.m_tabLocation);
    m_wndTabs.SetTabFrameSize(m_params.m_nTabBorderSize, TRUE);
    // The layout is computed once more at the end, when style, location and frame size are all in
    // place.
    m_wndTabs.RecalcLayout();
}

BOOL CDARAMDITabStrip::IsGroup() const
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    return parent && parent->IsKindOf(RUNTIME_CLASS(CDARAMainClientAreaWnd));
}

// During a drag the capture may be with the strip or with the tab window inside it, so both count.
BOOL CDARAMDITabStrip::HasMouseCapture() const
{
    const HWND capture = ::GetCapture();
    return capture && (capture == m_hWnd || capture == m_wndTabs.GetSafeHwnd());
}

// Only sets this strip's own flag; the caller has to clear it on the group that was active before.
void CDARAMDITabStrip::SetActiveGroup(BOOL bActive)
{
    if (m_bActiveGroup == bActive)
        return;
    m_bActiveGroup = bActive;
    // The active group shows its active tab in bold.
    m_wndTabs.m_bBoldInGroup = bActive;
    if (m_wndTabs.GetSafeHwnd()) {
        m_wndTabs.SetActiveTabBoldFont(TRUE);
        m_wndTabs.Invalidate();
    }
}

// Side 1 gives a vertical splitter, 2 a horizontal one, any other value none. The side is stored
// even without a tab window, and a new layout is made only when the mode changes.
void CDARAMDITabStrip::SetSplitterSide(int nSide)
{
    m_nSplitterSide = nSide;
    if (!m_wndTabs.GetSafeHwnd())
        return;
    const int mode = nSide == 1 ? CDARATabWnd::RESIZE_VERT : nSide == 2 ? CDARATabWnd::RESIZE_HORIZ
                                                                         : CDARATabWnd::RESIZE_NO;
    if (m_wndTabs.m_nResizeMode != mode) {
        m_wndTabs.SetOptionAndRelayout(mode);
        m_wndTabs.Invalidate();
    }
}

// The size can arrive while the strip is being created, before there is a tab window. Filling the
// strip completely is what lets the drag handlers pass points on unconverted.
void CDARAMDITabStrip::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_wndTabs.GetSafeHwnd())
        m_wndTabs.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDARAMDITabStrip::OnEraseBkgnd(CDC*)
{
    // The tab window covers the strip.
    return TRUE;
}

void CDARAMDITabStrip::OnCancelMode()
{
    CWnd::OnCancelMode();
    // A drag of the tab window ends with the strip's.
    if (m_wndTabs.GetSafeHwnd() && ::GetCapture() == m_wndTabs.GetSafeHwnd())
        m_wndTabs.SendMessage(WM_CANCELMODE);
}

// The one way a choice reaches the notify window: the tab index in wParam and the strip's handle
// in lParam. Nothing is sent while m_nQuiet is above zero, or for an index without a tab.
void CDARAMDITabStrip::NotifyChosen(int iTab)
{
    if (m_nQuiet == 0 && iTab >= 0 && iTab < GetTabsNum() && m_pNotify && m_pNotify->GetSafeHwnd())
        m_pNotify->SendMessage(GetActivateMessage(), static_cast<WPARAM>(iTab), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CDARAMDITabStrip::OnTabActivated(WPARAM wParam, LPARAM /*lParam*/)
{
    // A click, a key or a drag of the tab window chose the tab: the client
    // area activates its child.
    NotifyChosen(static_cast<int>(wParam));
    return 0;
}

// A window without a tab here gives -1 from FindTab, which NotifyChosen ignores.
LRESULT CDARAMDITabStrip::OnTabWindowActivate(WPARAM wParam, LPARAM /*lParam*/)
{
    // In a group the tab window asks for its window at every click, also on
    // the tab that is active already: the group may not be the active one.
    NotifyChosen(FindTab(reinterpret_cast<HWND>(wParam)));
    return 0;
}

// The tab window's wParam is replaced by the strip's handle, so that the receiver can tell which
// group is meant; lParam goes through unchanged. Without a notify window the answer is 0.
LRESULT CDARAMDITabStrip::ForwardToNotify(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    if (!m_pNotify || !m_pNotify->GetSafeHwnd())
        return 0;
    return m_pNotify->SendMessage(message, reinterpret_cast<WPARAM>(m_hWnd), lParam);
}

// The tab window fills the strip: points in its client coordinates are the
// strip's, and its window rectangle is the strip's.
LRESULT CDARAMDITabStrip::OnGroupDragBounds(WPARAM wParam, LPARAM lParam)
{
    // The tab window's message arrives under one registered number and leaves under another; the
    // other drag handlers do the same.
    return ForwardToNotify(DARAMDITabDragMessages().m_uiGetDragBounds, wParam, lParam);
}

LRESULT CDARAMDITabStrip::OnGroupDragComplete(WPARAM wParam, LPARAM lParam)
{
    return ForwardToNotify(DARAMDITabDragMessages().m_uiDragComplete, wParam, lParam);
}

LRESULT CDARAMDITabStrip::OnGroupTabMouseMove(WPARAM wParam, LPARAM lParam)
{
    return ForwardToNotify(DARAMDITabDragMessages().m_uiTabGroupMouseMove, wParam, lParam);
}

LRESULT CDARAMDITabStrip::OnGroupMoveTabComplete(WPARAM wParam, LPARAM lParam)
{
    return ForwardToNotify(DARAMDITabDragMessages().m_uiMoveTabComplete, wParam, lParam);
}

LRESULT CDARAMDITabStrip::OnGroupCancelTabMove(WPARAM wParam, LPARAM lParam)
{
    return ForwardToNotify(DARAMDITabDragMessages().m_uiCancelTabMove, wParam, lParam);
}

// The tab window works with CWnd objects, but a handle from elsewhere may have none. A temporary
// object from FromHandle would be deleted in idle time, so a lasting holder is attached and kept
// in m_foreign. Once attached it is in MFC's permanent map, and later calls find it at the first
// test.
CWnd* CDARAMDITabStrip::WindowObjectFor(HWND hwnd)
{
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd))
        return wnd;
    auto& holder = m_foreign[hwnd];
    if (!holder) {
        holder = std::make_unique<CWnd>();
        holder->Attach(hwnd);
    }
    return holder.get();
}

int CDARAMDITabStrip::GetTabsNum() const
{
    return m_wndTabs.GetTabCount();
}

// A null handle is answered here with -1, the same value that callers test for a window without a
// tab.
int CDARAMDITabStrip::FindTab(HWND hwnd) const
{
    return hwnd ? m_wndTabs.TabFromWindow(hwnd) : -1;
}

HWND CDARAMDITabStrip::GetTabWnd(int iTab) const
{
    CWnd* wnd = m_wndTabs.GetTabWnd(iTab);
    return wnd ? wnd->GetSafeHwnd() : nullptr;
}

// Does nothing for a dead handle or before the tab window exists, so callers look the tab up
// afterwards instead of relying on it.
void CDARAMDITabStrip::AddTab(HWND hwnd, LPCTSTR lpszLabel, HICON hIcon)
{
    if (!::IsWindow(hwnd) || !m_wndTabs.GetSafeHwnd())
        return;
    // The tab window may activate a tab while adding it; that must not reach the client area as a
    // choice by the user.
    Quiet quiet(m_nQuiet);
    m_wndTabs.AddTab(WindowObjectFor(hwnd), lpszLabel ? lpszLabel : L"", static_cast<UINT>(-1), TRUE);
    // The position is looked up by window, so it does not depend on where the tab window inserted
    // the tab.
    const int tab = FindTab(hwnd);
    if (tab >= 0 && hIcon)
        SetTabIcon(tab, hIcon);
}

// The handle is read first because it is the key to the icon and the holder, and after the removal
// the index may mean another tab.
BOOL CDARAMDITabStrip::RemoveTab(int iTab)
{
    const HWND hwnd = GetTabWnd(iTab);
    if (!hwnd)
        return FALSE;
    {
        Quiet quiet(m_nQuiet);
        m_wndTabs.RemoveTab(iTab);
    }
    m_icons.erase(hwnd);
    auto foreign = m_foreign.find(hwnd);
    if (foreign != m_foreign.end()) {
        // The holder lets go before it is erased, as its destructor would otherwise destroy the
        // window.
        foreign->second->Detach();
        m_foreign.erase(foreign);
    }
    return TRUE;
}

BOOL CDARAMDITabStrip::SetTabLabel(int iTab, LPCTSTR lpszLabel)
{
    return m_wndTabs.SetTabLabel(iTab, CString(lpszLabel ? lpszLabel : L""));
}

CString CDARAMDITabStrip::GetTabLabel(int iTab) const
{
    CString label;
    m_wndTabs.GetTabLabel(iTab, label);
    return label;
}

// Icons are recorded by window handle, not by index, so they stay right when tabs are removed or
// reordered. A null icon deletes the record, and nothing is recorded if the tab window refuses.
BOOL CDARAMDITabStrip::SetTabIcon(int iTab, HICON hIcon)
{
    const HWND hwnd = GetTabWnd(iTab);
    if (!hwnd || !m_wndTabs.SetTabIconHandle(iTab, hIcon))
        return FALSE;
    if (hIcon)
        m_icons[hwnd] = hIcon;
    else
        m_icons.erase(hwnd);
    return TRUE;
}

HICON CDARAMDITabStrip::GetTabIcon(int iTab) const
{
    // An index without a tab looks up a null handle, under which SetTabIcon stores nothing, so the
    // result is null.
    auto at = m_icons.find(GetTabWnd(iTab));
    return at != m_icons.end() ? at->second : nullptr;
}

BOOL CDARAMDITabStrip::SetTabImage(int iTab, int iImage)
{
    if (!m_wndTabs.SetTabImage(iTab, static_cast<UINT>(iImage)))
        return FALSE;
    m_wndTabs.InvalidateTab(iTab);
    return TRUE;
}

int CDARAMDITabStrip::GetTabImage(int iTab) const
{
    // The image index is unsigned in the tab window; the cast turns 0xFFFFFFFF back into -1.
    return static_cast<int>(m_wndTabs.GetTabImage(iTab));
}

COLORREF CDARAMDITabStrip::GetTabBkColor(int iTab) const
{
    return m_wndTabs.GetTabBackColour(iTab);
}

BOOL CDARAMDITabStrip::SetTabBkColor(int iTab, COLORREF color)
{
    return m_wndTabs.SetTabBackColour(iTab, color);
}

int CDARAMDITabStrip::GetActiveTab() const
{
    return m_wndTabs.GetActiveTab();
}

// Activates a tab in code. An index out of range gives FALSE, while asking for the active tab
// again counts as success.
BOOL CDARAMDITabStrip::SetActiveTab(int iTab)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    // Asked again for the active tab, a group's tab window would focus its
    // window, activating that child behind the client area's back.
    if (iTab == GetActiveTab())
        return TRUE;
    // The client area calls this itself, so the change must not come back to it as a new choice.
    Quiet quiet(m_nQuiet);
    return m_wndTabs.SetActiveTab(iTab);
}

int CDARAMDITabStrip::TabFromPoint(CPoint point) const
{
    return m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetTabFromPoint(point) : -1;
}

// The rectangle is in the strip's client coordinates, as the tab window starts at its corner;
// callers convert it to the screen or to the client area.
CRect CDARAMDITabStrip::GetContentRect() const
{
    return m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetWndArea() : CRect(0, 0, 0, 0);
}

int CDARAMDITabStrip::GetTabRowHeight() const
{
    return m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetTabsHeight() : 0;
}

// Without a tab window the rectangle is empty and contains no point, so hit tests simply fail.
CRect CDARAMDITabStrip::GetTabRowRect() const
{
    CRect rect(0, 0, 0, 0);
    if (m_wndTabs.GetSafeHwnd())
        m_wndTabs.GetTabsRect(rect);
    return rect;
}

CRect CDARAMDITabStrip::GetTabRect(int iTab) const
{
    CRect rect(0, 0, 0, 0);
    // A failed call may have left something in the rectangle, so it is emptied again.
    if (!m_wndTabs.GetTabRect(iTab, rect))
        rect.SetRectEmpty();
    return rect;
}
