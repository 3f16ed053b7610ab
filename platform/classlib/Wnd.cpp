#include "classlib/Wnd.h"

#include "classlib/WndMap.h"

namespace {

thread_local CWnd* t_pendingWindow = nullptr;
thread_local HHOOK t_createHook = nullptr;

LRESULT CALLBACK CreateHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_pendingWindow) {
        CWnd* wnd = t_pendingWindow;
        t_pendingWindow = nullptr;
        wnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(t_createHook, code, wParam, lParam);
}

const GwMessageMapEntry kNoEntries[] = { { 0, GwSig_end, nullptr } };

}  // namespace

const GwMessageMap* CCmdTarget::GetThisMessageMap()
{
    static const GwMessageMap map = { nullptr, kNoEntries };
    return &map;
}

void GwHookWindowCreate(CWnd* wnd)
{
    t_pendingWindow = wnd;
    if (!t_createHook)
        t_createHook = SetWindowsHookExW(WH_CBT, CreateHookProc, nullptr, GetCurrentThreadId());
}

bool GwUnhookWindowCreate()
{
    bool attached = t_pendingWindow == nullptr;
    t_pendingWindow = nullptr;
    if (t_createHook) {
        UnhookWindowsHookEx(t_createHook);
        t_createHook = nullptr;
    }
    return attached;
}

CWnd::~CWnd()
{
    if (m_hWnd) {
        HWND hwnd = Detach();
        if (IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }
}

void CWnd::Attach(HWND hwnd)
{
    m_hWnd = hwnd;
    GwWndMap::SetPermanent(hwnd, this);
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    Attach(hwnd);
    m_superProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GwWindowProc)));
    return TRUE;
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
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stopAt, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stopAt)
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

LRESULT CWnd::Default()
{
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && OnCommand(wParam, lParam)) {
        *result = 0;
        return TRUE;
    }
    const GwMessageMapEntry* entry = nullptr;
    for (const GwMessageMap* map = GetMessageMap(); map && !entry; map = map->base ? map->base() : nullptr) {
        for (const GwMessageMapEntry* e = map->entries; e->signature != GwSig_end; ++e) {
            if (e->message == message) {
                entry = e;
                break;
            }
        }
    }
    if (!entry)
        return FALSE;

    // Handlers that call Default() pass on this message; keep the outer one
    // for messages that arrive while a handler runs.
    CurrentMessage saved = m_current;
    m_current = { message, wParam, lParam };
    LRESULT r = 0;
    switch (entry->signature) {
    case GwSig_lwl: {
        auto fn = reinterpret_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(entry->handler);
        r = (this->*fn)(wParam, lParam);
        break;
    }
    case GwSig_is: {
        auto fn = reinterpret_cast<int (CWnd::*)(LPCREATESTRUCT)>(entry->handler);
        r = (this->*fn)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    }
    case GwSig_vv: {
        auto fn = reinterpret_cast<void (CWnd::*)()>(entry->handler);
        (this->*fn)();
        break;
    }
    case GwSig_hv: {
        auto fn = reinterpret_cast<HCURSOR (CWnd::*)()>(entry->handler);
        r = reinterpret_cast<LRESULT>((this->*fn)());
        break;
    }
    case GwSig_vpos: {
        auto fn = reinterpret_cast<void (CWnd::*)(WINDOWPOS*)>(entry->handler);
        (this->*fn)(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    }
    case GwSig_bwcds: {
        auto fn = reinterpret_cast<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(entry->handler);
        HWND senderHwnd = reinterpret_cast<HWND>(wParam);
        CWnd* sender = FromHandlePermanent(senderHwnd);
        CWnd temporary;  // stands for a window that is not ours, for this call only
        if (!sender && senderHwnd) {
            temporary.m_hWnd = senderHwnd;
            sender = &temporary;
        }
        r = (this->*fn)(sender, reinterpret_cast<COPYDATASTRUCT*>(lParam));
        temporary.m_hWnd = nullptr;
        break;
    }
    case GwSig_vwii: {
        auto fn = reinterpret_cast<void (CWnd::*)(UINT, int, int)>(entry->handler);
        (this->*fn)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    }
    case GwSig_vtimer: {
        auto fn = reinterpret_cast<void (CWnd::*)(UINT_PTR)>(entry->handler);
        (this->*fn)(static_cast<UINT_PTR>(wParam));
        break;
    }
    default:
        m_current = saved;
        return FALSE;
    }
    m_current = saved;
    *result = r;
    return TRUE;
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

LRESULT CALLBACK GwWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}
