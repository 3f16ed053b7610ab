/*
 * Puts one tab window inside the strip and answers the strip's interface from it, so the tab
 * order, the labels and the active tab are held by the tab window alone. CreateStrip builds the
 * strip, then the tab window, then applies the settings; OnSize keeps the two the same size. A tab
 * chosen in the tab window arrives at OnTabActivated and goes on to the notify window, unless
 * m_nQuiet shows that AddTab, RemoveTab or SetActiveTab caused it. Two maps keyed by window handle
 * hold the icons as given and the CWnd objects made here, and RemoveTab clears a window's entries
 * in both.
 */
#include "officeui/frames/DARAMDITabWndStrip.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAMDITabWndStrip, CDARAMDITabStrip)

BEGIN_MESSAGE_MAP(CDARAMDITabWndStrip, CDARAMDITabStrip)
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(DARATabMessages().m_uiChangeActiveTab, OnTabActivated)
END_MESSAGE_MAP()

namespace {

constexpr UINT kTabWindowId = 1;

}  // namespace

CDARAMDITabWndStrip::~CDARAMDITabWndStrip()
{
    // These objects borrow windows that belong to others. A CWnd destroyed while still attached
    // destroys its window, so each one is detached first.
    for (auto& [hwnd, wnd] : m_foreign)
        wnd->Detach();
}

BOOL CDARAMDITabWndStrip::CreateStrip(CWnd* pParent, CWnd* pNotify, const CDARAMDITabParams& params)
{
    if (!CDARAMDITabStrip::CreateStrip(pParent, pNotify, params))
        return FALSE;
    if (!m_wndTabs.Create(params.m_style, CRect(0, 0, 0, 0), this, kTabWindowId, params.m_tabLocation,
                          params.m_bTabCloseButton)) {
        // Undoes the base class's creation, so a failure leaves no strip window without a tab
        // window in it.
        DestroyWindow();
        return FALSE;
    }
    ApplyParams(params);
    return TRUE;
}

void CDARAMDITabWndStrip::ApplyParams(const CDARAMDITabParams& params)
{
    CDARAMDITabStrip::ApplyParams(params);
    // Without a tab window the settings go no further than the base class; CreateStrip calls again
    // once the tab window exists.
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
    // The flag is a plain member, so the repaint has to be asked for here; comparing first avoids
    // one when nothing changed.
    if (m_wndTabs.m_bFlatFrame != m_params.m_bFlatFrame) {
        m_wndTabs.m_bFlatFrame = m_params.m_bFlatFrame;
        m_wndTabs.Invalidate();
    }
    // The strip's button option: the first button lists the tabs.
    m_wndTabs.SetTabListMode(m_params.m_bDocumentMenu);
    m_wndTabs.ModifyTabStyle(m_params.m_style);
    m_wndTabs.SetTabLocation(m_params.m_tabLocation);
    m_wndTabs.SetTabFrameSize(m_params.m_nTabBorderSize, TRUE);
    m_wndTabs.RecalcLayout();
}

void CDARAMDITabWndStrip::OnSize(UINT nType, int cx, int cy)
{
    CDARAMDITabStrip::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the strip is being created, before it has a tab window.
    if (m_wndTabs.GetSafeHwnd())
        m_wndTabs.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDARAMDITabWndStrip::OnTabActivated(WPARAM wParam, LPARAM /*lParam*/)
{
    // A click, a key or a drag of the tab window chose the tab: the client
    // area activates its child.
    const int tab = static_cast<int>(wParam);
    // A non-zero m_nQuiet means that the client area's own call is still running, and an index
    // outside the tabs names no child. The receiver gets the strip's window handle in lParam, not
    // an object pointer.
    if (m_nQuiet == 0 && tab >= 0 && tab < GetTabsNum() && m_pNotify && m_pNotify->GetSafeHwnd())
        m_pNotify->SendMessage(GetActivateMessage(), wParam, reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}

CWnd* CDARAMDITabWndStrip::WindowObjectFor(HWND hwnd)
{
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd))
        return wnd;
    // Attach enters the new object in MFC's permanent map, so a later call for the same window
    // returns it from the lookup above. The map entry keeps it alive as long as the tab window may
    // use it.
    auto& holder = m_foreign[hwnd];
    if (!holder) {
        holder = std::make_unique<CWnd>();
        holder->Attach(hwnd);
    }
    return holder.get();
}

int CDARAMDITabWndStrip::GetTabsNum() const
{
    return m_wndTabs.GetTabCount();
}

int CDARAMDITabWndStrip::FindTab(HWND hwnd) const
{
    return hwnd ? m_wndTabs.TabFromWindow(hwnd) : -1;
}

HWND CDARAMDITabWndStrip::GetTabWnd(int iTab) const
{
    CWnd* wnd = m_wndTabs.GetTabWnd(iTab);
    return wnd ? wnd->GetSafeHwnd() : nullptr;
}

void CDARAMDITabWndStrip::AddTab(HWND hwnd, LPCTSTR lpszLabel, HICON hIcon)
{
    if (!::IsWindow(hwnd) || !m_wndTabs.GetSafeHwnd())
        return;
    Quiet quiet(m_nQuiet);
    m_wndTabs.AddTab(WindowObjectFor(hwnd), lpszLabel ? lpszLabel : L"", static_cast<UINT>(-1), TRUE);
    const int tab = FindTab(hwnd);
    if (tab >= 0 && hIcon)
        SetTabIcon(tab, hIcon);
}

BOOL CDARAMDITabWndStrip::RemoveTab(int iTab)
{
    // Taken before the removal, because afterwards the same index names the next tab or none.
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
        // The tab window has let go of the tab by now, so its window object can be detached and
        // freed.
        foreign->second->Detach();
        m_foreign.erase(foreign);
    }
    return TRUE;
}

BOOL CDARAMDITabWndStrip::SetTabLabel(int iTab, LPCTSTR lpszLabel)
{
    return m_wndTabs.SetTabLabel(iTab, CString(lpszLabel ? lpszLabel : L""));
}

CString CDARAMDITabWndStrip::GetTabLabel(int iTab) const
{
    CString label;
    m_wndTabs.GetTabLabel(iTab, label);
    return label;
}

BOOL CDARAMDITabWndStrip::SetTabIcon(int iTab, HICON hIcon)
{
    const HWND hwnd = GetTabWnd(iTab);
    // The map changes after the tab window has accepted the icon, so GetTabIcon does not report
    // one that was refused.
    if (!hwnd || !m_wndTabs.SetTabIconHandle(iTab, hIcon))
        return FALSE;
    if (hIcon)
        m_icons[hwnd] = hIcon;
    else
        m_icons.erase(hwnd);
    return TRUE;
}

HICON CDARAMDITabWndStrip::GetTabIcon(int iTab) const
{
    auto at = m_icons.find(GetTabWnd(iTab));
    return at != m_icons.end() ? at->second : nullptr;
}

COLORREF CDARAMDITabWndStrip::GetTabBkColor(int iTab) const
{
    return m_wndTabs.GetTabBackColour(iTab);
}

BOOL CDARAMDITabWndStrip::SetTabBkColor(int iTab, COLORREF color)
{
    return m_wndTabs.SetTabBackColour(iTab, color);
}

int CDARAMDITabWndStrip::GetActiveTab() const
{
    return m_wndTabs.GetActiveTab();
}

BOOL CDARAMDITabWndStrip::SetActiveTab(int iTab)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    Quiet quiet(m_nQuiet);
    return m_wndTabs.SetActiveTab(iTab);
}

int CDARAMDITabWndStrip::TabFromPoint(CPoint point) const
{
    // The tab window fills the strip: both share their client coordinates.
    return m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetTabFromPoint(point) : -1;
}

CRect CDARAMDITabWndStrip::GetContentRect() const
{
    return m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetWndArea() : CRect(0, 0, 0, 0);
}

int CDARAMDITabWndStrip::GetTabRowHeight() const
{
    return m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetTabsHeight() : 0;
}

CRect CDARAMDITabWndStrip::GetTabRect(int iTab) const
{
    CRect rect(0, 0, 0, 0);
    if (!m_wndTabs.GetTabRect(iTab, rect))
        rect.SetRectEmpty();
    return rect;
}
