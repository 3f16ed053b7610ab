#include "officeui/frames/DARAMDITabStrip.h"

#include "officeui/frames/DARAMainClientAreaWnd.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDARAMDITabStrip, CWnd)

BEGIN_MESSAGE_MAP(CDARAMDITabStrip, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kTabMargin = 8;
constexpr int kMinTabWidth = 40;
constexpr int kMaxTabWidth = 200;
constexpr int kIconSide = 16;

}  // namespace

UINT CDARAMDITabStrip::GetActivateMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_ONCHANGE_ACTIVE_TAB");
    return message;
}

BOOL CDARAMDITabStrip::CreateStrip(CWnd* pParent, CWnd* pNotify, const CDARAMDITabParams& params)
{
    m_pNotify = pNotify;
    m_params = params;
    const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, cls, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent,
                    static_cast<UINT>(-1));
}

void CDARAMDITabStrip::ApplyParams(const CDARAMDITabParams& params)
{
    m_params = params;
    m_params.m_nTabBorderSize = std::clamp(params.m_nTabBorderSize, 0, 10);
    RecalcTabs();
    if (GetSafeHwnd())
        Invalidate();
}

int CDARAMDITabStrip::FindTab(HWND hwnd) const
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].m_hwnd == hwnd)
            return static_cast<int>(i);
    return -1;
}

HWND CDARAMDITabStrip::GetTabWnd(int iTab) const
{
    return iTab >= 0 && iTab < GetTabsNum() ? m_tabs[static_cast<size_t>(iTab)].m_hwnd : nullptr;
}

void CDARAMDITabStrip::AddTab(HWND hwnd, LPCTSTR lpszLabel, HICON hIcon)
{
    Tab tab;
    tab.m_hwnd = hwnd;
    tab.m_strLabel = lpszLabel ? lpszLabel : L"";
    tab.m_hIcon = hIcon;
    m_tabs.push_back(tab);
    if (m_iActiveTab < 0)
        m_iActiveTab = 0;
    RecalcTabs();
}

BOOL CDARAMDITabStrip::RemoveTab(int iTab)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    m_tabs.erase(m_tabs.begin() + iTab);
    // The active tab stays on its window; removing it activates the one
    // before (the next when it was the first).
    if (m_tabs.empty())
        m_iActiveTab = -1;
    else if (iTab < m_iActiveTab || m_iActiveTab >= GetTabsNum())
        m_iActiveTab = std::max(0, m_iActiveTab - 1);
    RecalcTabs();
    return TRUE;
}

BOOL CDARAMDITabStrip::SetTabLabel(int iTab, LPCTSTR lpszLabel)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    m_tabs[static_cast<size_t>(iTab)].m_strLabel = lpszLabel ? lpszLabel : L"";
    RecalcTabs();
    return TRUE;
}

CString CDARAMDITabStrip::GetTabLabel(int iTab) const
{
    return iTab >= 0 && iTab < GetTabsNum() ? m_tabs[static_cast<size_t>(iTab)].m_strLabel : CString();
}

BOOL CDARAMDITabStrip::SetTabIcon(int iTab, HICON hIcon)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    m_tabs[static_cast<size_t>(iTab)].m_hIcon = hIcon;
    RecalcTabs();
    return TRUE;
}

HICON CDARAMDITabStrip::GetTabIcon(int iTab) const
{
    return iTab >= 0 && iTab < GetTabsNum() ? m_tabs[static_cast<size_t>(iTab)].m_hIcon : nullptr;
}

COLORREF CDARAMDITabStrip::GetTabBkColor(int iTab) const
{
    return iTab >= 0 && iTab < GetTabsNum() ? m_tabs[static_cast<size_t>(iTab)].m_clrBack
                                             : static_cast<COLORREF>(-1);
}

BOOL CDARAMDITabStrip::SetTabBkColor(int iTab, COLORREF color)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    m_tabs[static_cast<size_t>(iTab)].m_clrBack = color;
    if (GetSafeHwnd())
        Invalidate();
    return TRUE;
}

BOOL CDARAMDITabStrip::SetActiveTab(int iTab)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    if (iTab != m_iActiveTab) {
        m_iActiveTab = iTab;
        if (GetSafeHwnd())
            Invalidate();
    }
    return TRUE;
}

int CDARAMDITabStrip::TabFromPoint(CPoint point) const
{
    for (size_t i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

CRect CDARAMDITabStrip::GetContentRect() const
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    const int border = m_params.m_nTabBorderSize;
    CRect content(client.left + border, client.top + m_nRowHeight, client.right - border, client.bottom - border);
    if (content.right < content.left)
        content.right = content.left;
    if (content.bottom < content.top)
        content.bottom = content.top;
    return content;
}

CRect CDARAMDITabStrip::GetTabRect(int iTab) const
{
    return iTab >= 0 && iTab < static_cast<int>(m_rects.size()) ? m_rects[static_cast<size_t>(iTab)]
                                                                 : CRect(0, 0, 0, 0);
}

void CDARAMDITabStrip::RecalcTabs()
{
    m_rects.clear();
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    int x = 2;
    for (const Tab& tab : m_tabs) {
        SIZE text = {0, 0};
        ::GetTextExtentPoint32W(dc, tab.m_strLabel, tab.m_strLabel.GetLength(), &text);
        int width = text.cx + 2 * kTabMargin;
        if (tab.m_hIcon && m_params.m_bTabIcons)
            width += kIconSide + 4;
        width = std::clamp(width, kMinTabWidth, kMaxTabWidth);
        m_rects.emplace_back(x, 2, x + width, m_nRowHeight);
        x += width;
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    if (GetSafeHwnd())
        Invalidate();
}

void CDARAMDITabStrip::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Invalidate();
}

BOOL CDARAMDITabStrip::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDARAMDITabStrip::OnPaint()
{
    CPaintDC paint(this);
    HDC dc = paint.GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // The line under the row that the active tab breaks.
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = ::SelectObject(dc, shadow);
    ::MoveToEx(dc, client.left, m_nRowHeight - 1, nullptr);
    ::LineTo(dc, client.right, m_nRowHeight - 1);
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const Tab& tab = m_tabs[i];
        const BOOL active = static_cast<int>(i) == m_iActiveTab;
        CRect rect = m_rects[i];
        if (!active)
            rect.top += 2;
        COLORREF fill = tab.m_clrBack != static_cast<COLORREF>(-1) ? tab.m_clrBack
                        : active                                    ? ::GetSysColor(COLOR_WINDOW)
                                                                    : ::GetSysColor(COLOR_BTNFACE);
        HBRUSH brush = ::CreateSolidBrush(fill);
        ::SelectObject(dc, brush);
        ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom + (active ? 1 : 0));
        ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::DeleteObject(brush);
        CRect text = rect;
        text.DeflateRect(kTabMargin / 2, 0);
        if (tab.m_hIcon && m_params.m_bTabIcons) {
            ::DrawIconEx(dc, text.left, text.top + (text.Height() - kIconSide) / 2, tab.m_hIcon, kIconSide, kIconSide,
                         0, nullptr, DI_NORMAL);
            text.left += kIconSide + 4;
        }
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(dc, tab.m_strLabel, tab.m_strLabel.GetLength(), &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(shadow);
}

void CDARAMDITabStrip::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int tab = TabFromPoint(point);
    if (tab >= 0 && SetActiveTab(tab) && m_pNotify && m_pNotify->GetSafeHwnd())
        m_pNotify->SendMessage(GetActivateMessage(), static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(m_hWnd));
    if (tab >= 0 && GetSafeHwnd()) {
        m_iDragTab = tab;
        m_ptDragStart = point;
        m_bTabDragging = FALSE;
        SetCapture();
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CDARAMDITabStrip::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_iDragTab >= 0 && ::GetCapture() == m_hWnd) {
        if (!m_bTabDragging)
            m_bTabDragging = std::abs(point.x - m_ptDragStart.x) > ::GetSystemMetrics(SM_CXDRAG) ||
                             std::abs(point.y - m_ptDragStart.y) > ::GetSystemMetrics(SM_CYDRAG);
        if (m_bTabDragging && m_pNotify && m_pNotify->GetSafeHwnd())
            m_pNotify->SendMessage(DARAMDITabDragMessages().m_uiTabGroupMouseMove, 0, MAKELPARAM(point.x, point.y));
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CDARAMDITabStrip::OnLButtonUp(UINT nFlags, CPoint point)
{
    const BOOL dropped = m_bTabDragging;
    m_iDragTab = -1;
    m_bTabDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (dropped && m_pNotify && m_pNotify->GetSafeHwnd())
        m_pNotify->SendMessage(DARAMDITabDragMessages().m_uiMoveTabComplete, reinterpret_cast<WPARAM>(m_hWnd),
                               MAKELPARAM(point.x, point.y));
    CWnd::OnLButtonUp(nFlags, point);
}

void CDARAMDITabStrip::OnCancelMode()
{
    const BOOL dragging = m_bTabDragging;
    m_iDragTab = -1;
    m_bTabDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (dragging && m_pNotify && m_pNotify->GetSafeHwnd())
        m_pNotify->SendMessage(DARAMDITabDragMessages().m_uiCancelTabMove);
    CWnd::OnCancelMode();
}
