// Threads of the framework: a CWinThread runs a message loop with idle-time
// processing (command-UI updates of the main window and its bars, clean-up
// of temporary handle wrappers) or a worker function.
#pragma once

#include "classlib/Wnd.h"

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC proc, LPVOID param);
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;  // the active in-place frame, if any
    BOOL m_bAutoDelete = TRUE;     // deletes itself when its thread ends
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    operator HANDLE() const { return m_hThread; }

    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
    }

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The loop: messages, and idle processing whenever the queue is empty.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Gets and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work by count: 0 updates the command UI of the main window and
    // its descendants, 1 frees temporary wrappers. TRUE asks for more.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual BOOL ProcessMessageFilter(int code, LPMSG msg);
    virtual CWnd* GetMainWnd();
    virtual void Delete();

    // The worker's function (null for a thread with a message loop).
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

private:
    friend DWORD WINAPI GwThreadEntry(LPVOID);
    MSG m_lastMouseMove{};
};

// The CWinThread object of the calling thread (the application's on the
// main thread).
CWinThread* AfxGetThread();
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
void AfxEndThread(UINT exitCode, BOOL deleteThread = TRUE);
// One message of the current thread (through its CWinThread when it has
// one); FALSE on WM_QUIT.
BOOL AfxPumpMessage();
BOOL AfxIsIdleMessage(MSG* msg);
// The pre-translation of the current thread's messages.
BOOL AfxPreTranslateMessage(MSG* msg);
// While locked (the calls nest) the calling thread's idle time frees no
// temporary handle wrappers, so pointers to them stay good across work that
// may run a message loop.
void AfxLockTempMaps();
// Ends one lock; TRUE when none is left.
BOOL AfxUnlockTempMaps();
