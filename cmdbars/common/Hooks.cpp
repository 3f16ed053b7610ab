/*
 * Routes window messages and thread key-downs to registered clients. For a window, SetHook keeps
 * the former procedure and the clients in a record in the shared g_subclasses map; WindowProc
 * looks that record up, asks the clients and passes what they leave to the former procedure. For a
 * thread, CTKPHookList installs its two Windows hooks with the first client and takes them down
 * with the last, and KeyboardProc hands key-downs to Dispatch. Both paths walk a copied client
 * list from its end.
 */
#include "cmdbars/common/Hooks.h"

#include "cmdbars/common/MouseTracker.h"

#include <vector>

namespace {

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
        // Each half is a signed 16-bit coordinate. On a monitor left of the primary one, x = -5
        // arrives as 0xFFFB, and the cast to short gives -5 again instead of 65531.
        msg.pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    }
    ~CurrentMessage() { m_state->m_msgCur = m_saved; }

private:
    AFX_THREAD_STATE* m_state;
    MSG m_saved;
};

}  // namespace

namespace {

// Window handle -> CTKPWindowSubclass: the class library's hash map of 17
// buckets (the handle divided by 16 picks the bucket), made before the
// program starts; the records still in it when the program ends are
// destroyed with it, giving their windows back their procedures.
class CSubclassMap : public CMapPtrToPtr {
public:
    CSubclassMap() : CMapPtrToPtr(10) { InitHashTable(17); }
    ~CSubclassMap() override
    {
        // Deleting a record does not touch the map, so the walk stays valid; the emptied entries
        // go together afterwards.
        for (POSITION position = GetStartPosition(); position;) {
            void* key = nullptr;
            void* record = nullptr;
            GetNextAssoc(position, key, record);
            delete static_cast<CTKPWindowSubclass*>(record);
        }
        RemoveAll();
    }
};

CSubclassMap g_subclasses;

INT_PTR IndexOf(const CPtrArray& clients, CTKPHookClient* client)
{
    for (INT_PTR i = 0; i < clients.GetSize(); ++i)
        if (clients.GetAt(i) == client)
            return i;
    return -1;
}

}  // namespace

// Reads the procedure in force at this moment, so the record must be built before SetHook installs
// WindowProc; otherwise WindowProc would be saved as its own predecessor and call itself without
// end.
CTKPWindowSubclass::CTKPWindowSubclass(HWND hwnd)
    : m_pfnPrevious(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC))), m_hWnd(hwnd)
{
}

CTKPWindowSubclass::~CTKPWindowSubclass()
{
    if (::IsWindow(m_hWnd))
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevious));
}

CTKPWindowSubclass* CTKPSubclassManager::Lookup(HWND hwnd)
{
    void* record = nullptr;
    return g_subclasses.Lookup(hwnd, record) ? static_cast<CTKPWindowSubclass*>(record) : nullptr;
}

void CTKPSubclassManager::SetHook(HWND hwnd, CTKPHookClient* client)
{
    if (!hwnd || !client || !::IsWindow(hwnd))
        return;
    // A window already hooked only gains a client, and a client already listed is not added twice,
    // so it is asked once per message.
    if (CTKPWindowSubclass* record = Lookup(hwnd)) {
        if (IndexOf(record->m_clients, client) < 0)
            record->m_clients.Add(client);
        return;
    }
    auto* record = new CTKPWindowSubclass(hwnd);
    record->m_clients.Add(client);
    // The record enters the map before the procedure is switched, because WindowProc sends
    // messages of a window without a record to DefWindowProc, bypassing the window's own
    // procedure.
    g_subclasses.SetAt(hwnd, record);
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
}

void CTKPSubclassManager::RemoveHook(HWND hwnd, CTKPHookClient* client)
{
    CTKPWindowSubclass* record = Lookup(hwnd);
    if (!record)
        return;
    const INT_PTR index = IndexOf(record->m_clients, client);
    if (index >= 0)
        record->m_clients.RemoveAt(index);
    // With the last client gone the record is deleted, and its destructor gives the window its
    // former procedure back.
    if (record->m_clients.GetSize() == 0) {
        g_subclasses.RemoveKey(hwnd);
        delete record;
    }
}

void CTKPSubclassManager::RemoveAll(CTKPHookClient* client)
{
    // The handles are collected first, since RemoveHook may take keys out of the map, which must
    // not happen during the walk.
    std::vector<HWND> windows;
    for (POSITION position = g_subclasses.GetStartPosition(); position;) {
        void* key = nullptr;
        void* record = nullptr;
        g_subclasses.GetNextAssoc(position, key, record);
        windows.push_back(static_cast<HWND>(key));
    }
    for (HWND hwnd : windows)
        RemoveHook(hwnd, client);
}

bool CTKPSubclassManager::IsSubclassed(HWND hwnd)
{
    return Lookup(hwnd) != nullptr;
}

LRESULT CALLBACK CTKPSubclassManager::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CurrentMessage current(hwnd, message, wParam, lParam);
    CTKPWindowSubclass* record = Lookup(hwnd);
    if (!record)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Copied out of the record because a client that unregisters itself as the last one deletes
    // the record before the call at the end.
    const WNDPROC previous = record->m_pfnPrevious;
    // The window's last message: the clients are not offered it, the record is dropped, and the
    // former procedure still gets the message for its own cleanup.
    if (message == WM_NCDESTROY) {
        g_subclasses.RemoveKey(hwnd);
        delete record;
        return ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
    }
    // A copy: a client may unregister itself while it is being asked.
    std::vector<CTKPHookClient*> clients;
    for (INT_PTR i = 0; i < record->m_clients.GetSize(); ++i)
        clients.push_back(static_cast<CTKPHookClient*>(record->m_clients.GetAt(i)));
    // The parameters go by reference, so a change one client makes is seen by the clients after it
    // and by the former procedure.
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
    // Allocated once and not deleted here, so no destructor of the slot object runs at program
    // end; GetData makes the calling thread's list on first use.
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

// Each hook is installed if it is missing, so a failed attempt is repeated at the next Add. Adding
// a client twice returns its existing node and keeps its place in the order.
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

// Clients get a null window handle here, which tells a thread key from a message of a hooked
// window. A stop ends the round but returns FALSE, so the key still goes on to its window.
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
    // Bit 29 says Alt is down, bit 30 that the key was down before. A first press with 0x20380001
    // closes the menus and is swallowed, even when there is no tracker; a repeat with 0x60380001
    // is passed on.
    const bool altKey = wParam == VK_MENU && (lParam & (1 << 29)) != 0;
    if (altKey && (!tracker || tracker->m_nCaptureLoop <= 0)) {
        if (lParam & (1 << 30))
            return ::CallNextHookEx(list.m_hKeyboardHook, code, wParam, lParam);
        if (tracker)
            tracker->CloseAllTracking();
        return 1;
    }
    // A count rather than a flag: if a client's work brings another key through this hook, the
    // inner call's end leaves IsInKeyboardHook true for the outer one.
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
