#include "classlib/Wnd.h"

#include "classlib/ModuleState.h"
#include "classlib/WndMap.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// Hosted OLE controls (ControlContainer.cpp): a control is closed before
// its container's children are destroyed, or let go of when its own window
// goes first.
void GwReleaseControlSite(CWnd* wnd, bool windowGone);
void GwCloseHostedControls(HWND container);
void GwRevokeDropTargetOf(HWND window);

CWnd::~CWnd()
{
    if (m_hWnd) {
        HWND hwnd = Detach();
        if (IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }
}

void CWnd::AttachHandle(HWND hwnd)
{
    m_hWnd = hwnd;
    GwWndMap::SetPermanent(hwnd, this);
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (!hwnd)
        return nullptr;
    if (GwWndMap::LookupPermanent(hwnd) == this)
        GwWndMap::RemoveHandle(hwnd);
    if (m_superProc && IsWindow(hwnd))
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    m_superProc = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCWSTR text)
{
    ::SetWindowTextW(m_hWnd, text ? text : L"");
}

CString CWnd::GetWindowText() const
{
    CString text;
    int length = ::GetWindowTextLengthW(m_hWnd);
    if (length > 0) {
        ::GetWindowTextW(m_hWnd, text.GetBuffer(length), length + 1);
        text.ReleaseBuffer();
    }
    return text;
}

void CWnd::GetClientRect(LPRECT rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

BOOL CWnd::DestroyWindow()
{
    // A hosted control closes and destroys its own window.
    if (m_pCtrlSite && m_hWnd) {
        GwReleaseControlSite(this, false);
        if (!m_hWnd)
            return TRUE;
    }
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stopAt, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        // A window in a modal loop keeps its messages from its owner (a
        // wizard's keys must not reach the frame's accelerators).
        if (hwnd == stopAt || (wnd && (wnd->m_nFlags & WF_MODALLOOP)))
            break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_superProc)
        return ::CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK GwWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Default() and reflection work on the message being handled; keep the
    // outer one for messages sent while a handler runs.
    AFX_THREAD_STATE* thread = AfxGetThreadState();
    MSG outer = thread->m_lastSentMsg;
    thread->m_lastSentMsg.hwnd = hwnd;
    thread->m_lastSentMsg.message = message;
    thread->m_lastSentMsg.wParam = wParam;
    thread->m_lastSentMsg.lParam = lParam;
    if (message == WM_DESTROY)
        GwCloseHostedControls(hwnd);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    thread->m_lastSentMsg = outer;
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        GwRevokeDropTargetOf(hwnd);
        GwReleaseControlSite(wnd, true);
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}
