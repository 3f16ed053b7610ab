// CWnd tool tips: a window that enables them gets one tooltip control per
// thread; mouse messages for it or its children are hit-tested with
// OnToolHitTest, the tool under the mouse is registered with the control
// and the message relayed to it. Text comes from the hit test (the
// framework frees a heap copy) or from TTN_NEEDTEXT sent to the window.
#include "classlib/Wnd.h"

#include <commctrl.h>

#include <cstdlib>

namespace {

struct ToolTipState {
    HWND tip = nullptr;
    HWND owner = nullptr;
    INT_PTR lastHit = -1;
    TOOLINFOW lastInfo{};
};

thread_local ToolTipState t_tips;

void FreeToolText(TOOLINFOW& ti)
{
    if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(ti.lpszText))
        free(ti.lpszText);
    ti.lpszText = nullptr;
}

void RemoveLastTool()
{
    if (t_tips.tip && t_tips.lastHit != -1) {
        ::SendMessageW(t_tips.tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&t_tips.lastInfo));
        t_tips.lastHit = -1;
    }
}

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* ti) const
{
    // The child control under the point, named by its handle.
    HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == m_hWnd)
        return -1;
    int id = ::GetDlgCtrlID(child);
    if (id == 0 || id == -1)
        return -1;
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = reinterpret_cast<UINT_PTR>(child);
        ti->uFlags |= TTF_IDISHWND;
        ti->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return id;
}

BOOL CWnd::EnableToolTips(BOOL enable)
{
    BOOL was = (m_nFlags & WF_TOOLTIPS) != 0;
    if (enable)
        m_nFlags |= WF_TOOLTIPS;
    else {
        m_nFlags &= ~WF_TOOLTIPS;
        if (t_tips.owner == m_hWnd)
            CancelToolTips();
    }
    return was;
}

BOOL CWnd::EnableTrackingToolTips(BOOL enable)
{
    BOOL was = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
    if (enable)
        m_nFlags |= WF_TRACKINGTOOLTIPS;
    else
        m_nFlags &= ~WF_TRACKINGTOOLTIPS;
    return was;
}

void CWnd::CancelToolTips(BOOL keys)
{
    if (t_tips.tip) {
        ::SendMessageW(t_tips.tip, TTM_ACTIVATE, FALSE, 0);
        ::SendMessageW(t_tips.tip, TTM_ACTIVATE, TRUE, 0);
    }
    if (keys)
        RemoveLastTool();
}

void CWnd::FilterToolTipMessage(MSG* msg)
{
    UINT message = msg->message;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_LBUTTONDOWN ||
        message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        CancelToolTips(FALSE);
    }
    if (!IsMouseMessage(message))
        return;

    if (!t_tips.tip || !::IsWindow(t_tips.tip) || t_tips.owner != m_hWnd) {
        if (t_tips.tip && ::IsWindow(t_tips.tip))
            ::DestroyWindow(t_tips.tip);
        t_tips = ToolTipState{};
        t_tips.tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr);
        if (!t_tips.tip)
            return;
        t_tips.owner = m_hWnd;
        ::SendMessageW(t_tips.tip, TTM_ACTIVATE, TRUE, 0);
    }

    // The window the mouse is over, and the first of it and its parents
    // (up to this window) that reports a tool there.
    POINT screen = msg->pt;
    HWND over = ::WindowFromPoint(screen);
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    INT_PTR hit = -1;
    for (HWND hwnd = over; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && (hwnd == m_hWnd || ::IsChild(m_hWnd, hwnd))) {
            POINT client = screen;
            ::ScreenToClient(hwnd, &client);
            ti = TOOLINFOW{};
            ti.cbSize = sizeof ti;
            hit = wnd->OnToolHitTest(CPoint(client), &ti);
            if (hit != -1)
                break;
        }
        if (hwnd == m_hWnd)
            break;
    }

    bool same = hit == t_tips.lastHit && hit != -1 && ti.hwnd == t_tips.lastInfo.hwnd &&
                ti.uId == t_tips.lastInfo.uId;
    if (!same) {
        RemoveLastTool();
        if (hit != -1) {
            if (!(ti.uFlags & TTF_IDISHWND) && ::IsRectEmpty(&ti.rect))
                ::GetClientRect(ti.hwnd, &ti.rect);
            ::SendMessageW(t_tips.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
            t_tips.lastHit = hit;
            t_tips.lastInfo = ti;
        }
    }
    // The control keeps its own copy of the text.
    FreeToolText(ti);
    t_tips.lastInfo.lpszText = nullptr;

    if (t_tips.lastHit != -1) {
        MSG relay = *msg;
        relay.hwnd = t_tips.lastInfo.hwnd;
        POINT client = screen;
        ::ScreenToClient(relay.hwnd, &client);
        relay.lParam = MAKELPARAM(client.x, client.y);
        if (relay.message >= WM_NCMOUSEMOVE && relay.message <= WM_NCMBUTTONDBLCLK)
            relay.message = relay.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
        ::SendMessageW(t_tips.tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
    }
}

HWND AfxGetThreadToolTip()
{
    return t_tips.tip;
}
