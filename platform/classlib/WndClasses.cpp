/*
 * Registers window classes on demand and remembers what it has done, so repeated requests cost
 * little. AfxDeferRegisterClass takes flag bits and goes on to AfxEndDeferRegisterClass when one
 * of them is not yet recorded in g_registered; AfxRegisterWndClass builds a name from the
 * attributes and keeps it in a set. Both paths end in AfxRegisterClass, and one mutex guards the
 * recording of bits and the set of names.
 */
#include "classlib/WndClasses.h"

#include "classlib/WinApp.h"

#include <commctrl.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex& ClassMutex()
{
    static std::mutex mutex;
    return mutex;
}

LONG g_registered = 0;

BOOL RegisterNamed(LPCWSTR name, UINT style, HBRUSH background, HICON icon = nullptr)
{
    WNDCLASSW wc{};
    wc.style = style;
    // Messages get default handling until CWnd::GwHookProcedure swaps in GwWindowProc, which then
    // keeps this procedure as m_superProc.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return AfxRegisterClass(&wc);
}

}  // namespace

BOOL AfxRegisterClass(WNDCLASSW* wndClass)
{
    WNDCLASSW existing;
    if (::GetClassInfoW(wndClass->hInstance, wndClass->lpszClassName, &existing))
        return TRUE;
    // Another thread may register the name between the lookup and this call, so that error counts
    // as success.
    return ::RegisterClassW(wndClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

BOOL AfxEndDeferRegisterClass(LONG toRegister)
{
    std::lock_guard<std::mutex> lock(ClassMutex());
    // Drops the bits already done: a request for 0x3 with 0x1 recorded leaves 0x2.
    toRegister &= ~g_registered;
    BOOL ok = TRUE;
    const UINT redraw = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    if (toRegister & AFX_WND_REG)
        ok &= RegisterNamed(AFX_WND, CS_DBLCLKS, nullptr);
    if (toRegister & AFX_WNDCONTROLBAR_REG)
        ok &= RegisterNamed(AFX_WNDCONTROLBAR, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (toRegister & AFX_WNDMDIFRAME_REG)
        ok &= RegisterNamed(AFX_WNDMDIFRAME, CS_DBLCLKS, nullptr);
    if (toRegister & AFX_WNDFRAMEORVIEW_REG)
        ok &= RegisterNamed(AFX_WNDFRAMEORVIEW, redraw, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (toRegister & AFX_WNDOLECONTROL_REG)
        ok &= RegisterNamed(AFX_WNDOLECONTROL, redraw, nullptr);
    if (toRegister & (AFX_WNDCOMMCTLS_REG | AFX_WNDCOMMCTL_UPDOWN_REG)) {
        INITCOMMONCONTROLSEX init = { sizeof init, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                                       ICC_COOL_CLASSES | ICC_INTERNET_CLASSES | ICC_BAR_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS };
        ok &= ::InitCommonControlsEx(&init);
    }
    // After a partial failure no bit is recorded; a retry finds the classes that did register
    // through AfxRegisterClass and succeeds for them.
    if (ok)
        g_registered |= toRegister;
    return ok;
}

BOOL AfxDeferRegisterClass(LONG toRegister)
{
    return (g_registered & toRegister) == toRegister || AfxEndDeferRegisterClass(toRegister);
}

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // With 16-digit pointers and an 8-digit style the name takes 80 characters, which fits with
    // its terminator.
    wchar_t name[96];
    HINSTANCE instance = AfxGetInstanceHandle();
    swprintf(name, 96, L"Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), classStyle, static_cast<void*>(cursor),
             static_cast<void*>(background), static_cast<void*>(icon));
    static std::set<std::wstring> names;
    std::lock_guard<std::mutex> lock(ClassMutex());
    auto it = names.find(name);
    if (it != names.end())
        return it->c_str();
    WNDCLASSW wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    if (!AfxRegisterClass(&wc))
        return nullptr;
    // Set nodes do not move on later inserts, so pointers handed out earlier stay valid.
    return names.insert(name).first->c_str();
}
