#include "classlib/WinThread.h"

#include "classlib/HandleMap.h"
#include "classlib/WinApp.h"

#include <process.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_thread = nullptr;

// Gets one message into the thread state and dispatches it unless the
// pre-translation took it; FALSE on WM_QUIT.
BOOL PumpOne()
{
    MSG& current = AfxGetThreadState()->m_msgCur;
    BOOL got = ::GetMessageW(&current, nullptr, 0, 0);
    if (got == 0 || got == -1)
        return FALSE;
    if (current.message == WM_KICKIDLE || !AfxPreTranslateMessage(&current)) {
        ::TranslateMessage(&current);
        ::DispatchMessageW(&current);
    }
    return TRUE;
}

}  // namespace

CWinThread::CWinThread()
{
    // The thread that makes the object until CreateThread says otherwise
    // (the application's is the main thread).
    m_nThreadID = ::GetCurrentThreadId();
}

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}

CWinThread::~CWinThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
    if (t_thread == this)
        t_thread = nullptr;
}

DWORD WINAPI GwThreadEntry(LPVOID param)
{
    auto* thread = static_cast<CWinThread*>(param);
    t_thread = thread;
    DWORD result;
    if (thread->m_pfnThreadProc) {
        result = thread->m_pfnThreadProc(thread->m_pThreadParams);
    } else if (!thread->InitInstance()) {
        result = static_cast<DWORD>(thread->ExitInstance());
    } else {
        result = static_cast<DWORD>(thread->Run());
    }
    GwDeleteTempMaps();
    t_thread = nullptr;
    if (thread->m_bAutoDelete)
        thread->Delete();
    return result;
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES security)
{
    // Suspended until the handle is stored: the thread may end (and delete
    // this object) at once.
    m_hThread = ::CreateThread(security, stackSize, GwThreadEntry, this, createFlags | CREATE_SUSPENDED,
                               &m_nThreadID);
    if (!m_hThread)
        return FALSE;
    if (!(createFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;  // a thread with a loop overrides this
}

int CWinThread::ExitInstance()
{
    const MSG& current = AfxGetThreadState()->m_msgCur;
    return current.message == WM_QUIT ? static_cast<int>(current.wParam) : 0;
}

int CWinThread::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    MSG& current = AfxGetThreadState()->m_msgCur;
    for (;;) {
        while (idle && !::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&current)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    return PumpOne();
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    // Thread messages go to the thread's own map.
    if (!msg->hwnd && AfxDispatchThreadMessage(this, msg))
        return TRUE;
    // Tool tips of the top-level window the message is for.
    if (msg->hwnd && ((msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
                      (msg->message >= WM_NCMOUSEMOVE && msg->message <= WM_NCMBUTTONDBLCLK) ||
                      msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
            CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
            if (wnd && (wnd->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS))) {
                wnd->FilterToolTipMessage(msg);
                break;
            }
            if (!(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
                break;
        }
    }
    CWnd* main = GetMainWnd();
    return CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg);
}

BOOL CWinThread::OnIdle(LONG count)
{
    if (count <= 0) {
        // Command-UI updates of the main window and the active in-place
        // frame, when visible.
        CWnd* windows[2] = { m_pMainWnd, m_pActiveWnd };
        for (int i = 0; i < 2; ++i) {
            CWnd* wnd = windows[i];
            if (!wnd || !wnd->m_hWnd || (i == 1 && wnd == windows[0]))
                continue;
            if (wnd->IsWindowVisible() && !wnd->IsIconic()) {
                wnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
                wnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
            }
        }
        return TRUE;
    }
    if (count == 1) {
        GwDeleteTempMaps();
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* msg)
{
    // A mouse move to where the mouse was, a paint or the caret blink make
    // no reason to update the command UI again.
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        if (msg->message == m_lastMouseMove.message && msg->pt.x == m_lastMouseMove.pt.x &&
            msg->pt.y == m_lastMouseMove.pt.y)
            return FALSE;
        m_lastMouseMove = *msg;
        return TRUE;
    }
    return msg->message != WM_PAINT && msg->message != 0x0118 /* WM_SYSTIMER */;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG msg)
{
    return AfxPreTranslateMessage(msg);
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd)
        return m_pActiveWnd;
    return m_pMainWnd;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CWinThread* AfxGetThread()
{
    if (t_thread)
        return t_thread;
    // The main thread's object is the application.
    CWinApp* app = AfxGetApp();
    return app && app->m_nThreadID == ::GetCurrentThreadId() ? app : nullptr;
}

namespace {

// Starts the thread of an object made for it, at its priority; the object
// goes when the thread cannot be made.
CWinThread* StartThread(CWinThread* thread, int priority, UINT stackSize, DWORD createFlags,
                        LPSECURITY_ATTRIBUTES security)
{
    if (!thread)
        return nullptr;
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(createFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security)
{
    return StartThread(new CWinThread(proc, param), priority, stackSize, createFlags, security);
}

CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security)
{
    auto* thread = threadClass ? dynamic_cast<CWinThread*>(threadClass->CreateObject()) : nullptr;
    return StartThread(thread, priority, stackSize, createFlags, security);
}

void AfxEndThread(UINT exitCode, BOOL deleteThread)
{
    CWinThread* thread = t_thread;
    GwDeleteTempMaps();
    t_thread = nullptr;
    if (thread && deleteThread)
        thread->Delete();
    ::ExitThread(exitCode);
}

BOOL AfxPumpMessage()
{
    if (CWinThread* thread = AfxGetThread())
        return thread->PumpMessage();
    return PumpOne();
}

BOOL AfxIsIdleMessage(MSG* msg)
{
    if (CWinThread* thread = AfxGetThread())
        return thread->IsIdleMessage(msg);
    return msg->message != WM_PAINT && msg->message != 0x0118 && msg->message != WM_MOUSEMOVE &&
           msg->message != WM_NCMOUSEMOVE;
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    if (CWinThread* thread = AfxGetThread())
        return thread->PreTranslateMessage(msg);
    // No thread object: offer it to the windows it is for.
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}
