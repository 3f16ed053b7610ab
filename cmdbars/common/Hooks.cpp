#include "cmdbars/common/Hooks.h"

#include "cmdbars/common/MouseTracker.h"

#include <algorithm>

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <class T>
void Erase(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Makes the hooked message the class library's current message while the
// clients run, and puts the previous one back however the call ends.
class CurrentMessage {
public:
    CurrentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
        : m_state(AfxGetThreadState()), m_saved(m_state->m_msgCur)
    {
        MSG& msg = m_state->m_msgCur;
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.time = ::GetMessageTime();
        const DWORD pos = ::GetMessagePos();
        msg.pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    }
    ~CurrentMessage() { m_state->m_msgCur = m_saved; }

private:
    AFX_THREAD_STATE* m_state;
    MSG m_saved;
};

}  // namespace

CTKPWindowSubclass::CTKPWindowSubclass(HWND hwnd)
    : m_pfnPrevious(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC))), m_hWnd(hwnd)
{
}

CTKPWindowSubclass::~CTKPWindowSubclass()
{
    if (::IsWindow(m_hWnd))
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevious));
}

std::map<HWND, CTKPWindowSubclass*>& CTKPSubclassManager::Map()
{
    static std::map<HWND, CTKPWindowSubclass*> map;
    return map;
}

void CTKPSubclassManager::SetHook(HWND hwnd, CTKPHookClient* client)
{
    if (!hwnd || !client || !::IsWindow(hwnd))
        return;
    auto found = Map().find(hwnd);
    if (found != Map().end()) {
        AddOnce(found->second->m_clients, client);
        return;
    }
    auto* record = new CTKPWindowSubclass(hwnd);
    record->m_clients.push_back(client);
    Map()[hwnd] = record;
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
}

void CTKPSubclassManager::RemoveHook(HWND hwnd, CTKPHookClient* client)
{
    auto found = Map().find(hwnd);
    if (found == Map().end())
        return;
    Erase(found->second->m_clients, client);
    if (found->second->m_clients.empty()) {
        delete found->second;
        Map().erase(found);
    }
}

void CTKPSubclassManager::RemoveAll(CTKPHookClient* client)
{
    std::vector<HWND> windows;
    for (const auto& entry : Map())
        windows.push_back(entry.first);
    for (HWND hwnd : windows)
        RemoveHook(hwnd, client);
}

bool CTKPSubclassManager::IsSubclassed(HWND hwnd)
{
    return Map().count(hwnd) != 0;
}

LRESULT CALLBACK CTKPSubclassManager::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CurrentMessage current(hwnd, message, wParam, lParam);
    auto found = Map().find(hwnd);
    if (found == Map().end())
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    CTKPWindowSubclass* record = found->second;
    const WNDPROC previous = record->m_pfnPrevious;
    if (message == WM_NCDESTROY) {
        Map().erase(found);
        delete record;
        return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
    }
    // A copy: a client may unregister itself while it is being asked.
    const std::vector<CTKPHookClient*> clients = record->m_clients;
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        LRESULT result = 0;
        const int answer = (*it)->OnHookMessage(hwnd, message, wParam, lParam, result);
        if (answer == TKPHOOK_HANDLED)
            return result;
        if (answer == TKPHOOK_STOP)
            break;
    }
    return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

namespace {
// In the class library's thread slots, not a C++ thread_local: with this toolchain a
// thread_local's destructor may run after its thread's storage is gone.
struct HookListSlot : CNoTrackObject {
    CTKPHookList list;
};
}  // namespace

CTKPHookList& CTKPHookList::Get()
{
    static auto* slot = new CThreadLocal<HookListSlot>;
    return slot->GetData()->list;
}

CTKPHookList::~CTKPHookList()
{
    Unhook();
}

void CTKPHookList::Unhook()
{
    if (m_hKeyboardHook)
        ::UnhookWindowsHookEx(m_hKeyboardHook);
    if (m_hCallWndHook)
        ::UnhookWindowsHookEx(m_hCallWndHook);
    m_hKeyboardHook = m_hCallWndHook = nullptr;
}

POSITION CTKPHookList::Add(CTKPHookClient* client)
{
    if (!client)
        return nullptr;
    const DWORD thread = ::GetCurrentThreadId();
    if (!m_hKeyboardHook)
        m_hKeyboardHook = ::SetWindowsHookExW(WH_KEYBOARD, &KeyboardProc, AfxGetInstanceHandle(), thread);
    if (!m_hCallWndHook)
        m_hCallWndHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &CallWndProc, AfxGetInstanceHandle(), thread);
    POSITION node = m_clients.Find(client);
    return node ? node : m_clients.AddTail(client);
}

void CTKPHookList::Remove(CTKPHookClient* client)
{
    if (POSITION node = m_clients.Find(client))
        m_clients.RemoveAt(node);
    if (m_clients.IsEmpty())
        Unhook();
}

BOOL CTKPHookList::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A copy: a client may leave the list while it is being asked.
    std::vector<CTKPHookClient*> clients;
    for (POSITION node = m_clients.GetHeadPosition(); node;)
        clients.push_back(static_cast<CTKPHookClient*>(m_clients.GetNext(node)));
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        LRESULT result = 0;
        const int answer = (*it)->OnHookMessage(nullptr, message, wParam, lParam, result);
        if (answer == TKPHOOK_HANDLED)
            return TRUE;
        if (answer == TKPHOOK_STOP)
            return FALSE;
    }
    return FALSE;
}

LRESULT CALLBACK CTKPHookList::KeyboardProc(int code, WPARAM wParam, LPARAM lParam)
{
    CTKPHookList& list = Get();
    const bool keyUp = (lParam & 0x80000000) != 0;
    if (code != HC_ACTION || list.m_clients.IsEmpty() || keyUp)
        return ::CallNextHookEx(list.m_hKeyboardHook, code, wParam, lParam);
    // Alt itself, outside a capture loop, closes the open menus and goes no
    // further; its auto-repeat passes.
    CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny();
    const bool altKey = wParam == VK_MENU && (lParam & (1 << 29)) != 0;
    if (altKey && (!tracker || tracker->m_nCaptureLoop <= 0)) {
        if (lParam & (1 << 30))
            return ::CallNextHookEx(list.m_hKeyboardHook, code, wParam, lParam);
        if (tracker)
            tracker->CloseAllTracking();
        return 1;
    }
    ++list.m_nKeyboardHookDepth;
    const BOOL handled = list.Dispatch(WM_KEYDOWN, wParam, lParam);
    --list.m_nKeyboardHookDepth;
    if (handled)
        return 1;  // a client took the key
    return ::CallNextHookEx(list.m_hKeyboardHook, code, wParam, lParam);
}

LRESULT CALLBACK CTKPHookList::CallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call && call->message == WM_ACTIVATEAPP && !call->wParam) {
        // Another application comes to the front: no menu stays open.
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
    }
    return ::CallNextHookEx(Get().m_hCallWndHook, code, wParam, lParam);
}
