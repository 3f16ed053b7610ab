// Window creation: the creation hook that attaches a CWnd before the
// window's first message, Create/CreateEx with PreCreateWindow, and
// subclassing of existing windows.
#include "classlib/Wnd.h"

#include "classlib/DialogTemplate.h"
#include "classlib/WinApp.h"
#include "classlib/WndClasses.h"

namespace {

// The object waiting for its window; the hook clears it on taking it, so null after creation means
// a window was reached.
thread_local CWnd* t_pendingWindow = nullptr;
thread_local CWnd* t_windowInit = nullptr;
thread_local HHOOK t_createHook = nullptr;

LRESULT CALLBACK CreateHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_pendingWindow) {
        CWnd* wnd = t_pendingWindow;
        // Cleared before the virtual call below, so a window that PreSubclassWindow creates is not
        // taken for this object.
        t_pendingWindow = nullptr;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        // PreSubclassWindow sees the object being created.
        t_windowInit = wnd;
        wnd->Attach(hwnd);
        wnd->PreSubclassWindow();
        t_windowInit = nullptr;
        // HCBT_CREATEWND arrives before WM_NCCREATE, so swapping the procedure here lets the
        // message map see that message too.
        wnd->GwHookProcedure();
    }
    return CallNextHookEx(t_createHook, code, wParam, lParam);
}

}  // namespace

void GwHookWindowCreate(CWnd* wnd)
{
    t_pendingWindow = wnd;
    // A creation nested in another, such as a child made during WM_CREATE, reuses a hook that is
    // still installed.
    if (!t_createHook)
        t_createHook = SetWindowsHookExW(WH_CBT, CreateHookProc, nullptr, GetCurrentThreadId());
}

bool GwUnhookWindowCreate()
{
    // Must be read before the reset below. The outer of two nested creations still gets true,
    // since its object was taken before the inner one began.
    bool attached = t_pendingWindow == nullptr;
    t_pendingWindow = nullptr;
    if (t_createHook) {
        UnhookWindowsHookEx(t_createHook);
        t_createHook = nullptr;
    }
    return attached;
}

void AfxHookWindowCreate(CWnd* wnd)
{
    GwHookWindowCreate(wnd);
}

BOOL AfxUnhookWindowCreate()
{
    return GwUnhookWindowCreate();
}

CWnd* AfxGetWindowBeingCreated()
{
    return t_windowInit;
}

void CWnd::GwHookProcedure()
{
    m_superProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GwWindowProc)));
    // If the window already ran GwWindowProc, storing it as the previous procedure would make
    // messages passed on come straight back.
    if (m_superProc == &GwWindowProc)
        m_superProc = nullptr;
}

BOOL CWnd::Attach(HWND hwnd)
{
    // Keeps the pairing one to one: an object holds one handle at a time, and a handle with a
    // permanent CWnd is refused.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    AttachHandle(hwnd);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    // Runs with m_hWnd set but before the swap, so messages it causes still go to the old
    // procedure. t_windowInit is not set on this path.
    PreSubclassWindow();
    GwHookProcedure();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    // A successful takeover of a template control ends the call; otherwise the control is
    // subclassed as an ordinary window.
    return control && (GwTakeOverTemplateControl(control, *this) || SubclassWindow(control));
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

// Returning FALSE from here or an override makes CreateEx give up before any window exists. An
// override that wants the default class must leave lpszClass null when calling this.
BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass) {
        if (!AfxDeferRegisterClass(AFX_WND_REG))
            return FALSE;
        cs.lpszClass = AFX_WND;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU idOrMenu, LPVOID param)
{
    CREATESTRUCTW cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    GwHookWindowCreate(this);
    HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // No window was ever made (bad class, no parent...): there will be no
    // WM_NCDESTROY, so the clean-up runs here.
    if (!GwUnhookWindowCreate())
        PostNcDestroy();
    return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // Turns edges into a size: left 10, top 20, right 110, bottom 70 gives a 100 by 50 window at
    // (10, 20). The id travels in the menu argument, which Windows reads as the control id for
    // child windows.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    // WS_CHILD is forced, so a null parent makes creation fail. The context arrives as
    // lpCreateParams in the CREATESTRUCT of WM_CREATE.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}
