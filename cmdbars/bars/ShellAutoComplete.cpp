/*
 * Follows the shell's suggestion list on behalf of one current object. Activate installs a thread
 * hook, joins the hook list and makes the object current; the hook then hands it window position
 * changes, from which it recognises the drop-down by its class name. While the drop-down is known
 * it is registered with the mouse tracker, and FilterKey and OnHookMessage act on navigation keys
 * and the wheel.
 */
#include "cmdbars/bars/ShellAutoComplete.h"

#include "cmdbars/common/MouseTracker.h"

HHOOK CTKPShellAutoComplete::s_hHook = nullptr;
CTKPShellAutoComplete* CTKPShellAutoComplete::s_pActive = nullptr;

CTKPShellAutoComplete::~CTKPShellAutoComplete()
{
    Activate(FALSE);
    ForgetDropDown();
}

HRESULT CTKPShellAutoComplete::Attach(HWND edit, DWORD flags)
{
    m_hwndEdit = edit;
    HMODULE shlwapi = ::LoadLibraryW(L"shlwapi.dll");
    if (!shlwapi)
        return E_FAIL;
    using AutoCompleteFn = HRESULT(WINAPI*)(HWND, DWORD);
    auto autoComplete = reinterpret_cast<AutoCompleteFn>(
        reinterpret_cast<void*>(::GetProcAddress(shlwapi, "SHAutoComplete")));
    HRESULT result = autoComplete ? autoComplete(edit, flags) : E_FAIL;
    ::FreeLibrary(shlwapi);
    return result;
}

void CTKPShellAutoComplete::Activate(BOOL active)
{
    if (active) {
        // One thread hook serves whichever object is current, so it is set only when there is
        // none.
        if (!s_hHook)
            s_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, CallWndProc, nullptr, ::GetCurrentThreadId());
        CTKPHookList::Get().Add(this);
        s_pActive = this;
    } else if (s_pActive == this) {
        if (s_hHook) {
            ::UnhookWindowsHookEx(s_hHook);
            s_hHook = nullptr;
        }
        CTKPHookList::Get().Remove(this);
        s_pActive = nullptr;
    }
    ForgetDropDown();
}

void CTKPShellAutoComplete::ForgetDropDown()
{
    if (m_hwndDropDown) {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->RemoveExtraWindow(m_hwndDropDown);
    }
    m_hwndDropDown = nullptr;
}

// Has two states: with a drop-down known it only waits for that window to hide, otherwise it looks
// for one being shown. The flag is tested before the class name, so plain moves cost little.
void CTKPShellAutoComplete::OnWindowPosChanging(HWND hwnd, const WINDOWPOS* pos)
{
    if (m_hwndDropDown) {
        if (hwnd == m_hwndDropDown && (pos->flags & SWP_HIDEWINDOW))
            ForgetDropDown();
        return;
    }
    if (!(pos->flags & SWP_SHOWWINDOW))
        return;
    wchar_t className[256] = {};
    ::GetClassNameW(hwnd, className, 256);
    if (lstrcmpW(className, DROPDOWN_CLASS) != 0)
        return;
    m_hwndDropDown = hwnd;
    CTKPMouseTracker::Get()->AddExtraWindow(hwnd);
    // Posted, not sent, so the edit handles it after this position change and not inside the hook.
    if (m_hwndEdit)
        ::PostMessageW(m_hwndEdit, 10354, 0, 0);
}

LRESULT CALLBACK CTKPShellAutoComplete::CallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message && message->message == WM_WINDOWPOSCHANGING && s_pActive)
        s_pActive->OnWindowPosChanging(message->hwnd, reinterpret_cast<const WINDOWPOS*>(message->lParam));
    return ::CallNextHookEx(s_hHook, code, wParam, lParam);
}

int CTKPShellAutoComplete::OnHookMessage(HWND, UINT message, WPARAM&, LPARAM&, LRESULT&)
{
    return message == WM_MOUSEWHEEL && m_hwndDropDown ? TKPHOOK_STOP : TKPHOOK_PASS;
}

BOOL CTKPShellAutoComplete::FilterKey(UINT key, LPARAM keyData)
{
    if (!m_hwndDropDown || !::IsWindowVisible(m_hwndDropDown) || ::GetKeyState(VK_MENU) < 0)
        return FALSE;
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_UP && key != VK_DOWN)
        return FALSE;
    HWND first = ::GetWindow(m_hwndDropDown, GW_CHILD);
    // The list is taken to be the second child of the drop-down; without one the key is left to
    // the caller.
    HWND list = first ? ::GetWindow(first, GW_HWNDNEXT) : nullptr;
    if (!list)
        return FALSE;
    MSG msg{list, WM_KEYDOWN, key, keyData, 0, {0, 0}};
    return ::IsDialogMessageW(list, &msg);
}
