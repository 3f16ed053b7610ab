// The idle pass of the application's message loop, with a window as the
// application's main window for as long as the object lives (an application
// object is made when the tests have none); the main window before it is put
// back on every way out of the scope.
#pragma once

#include "classlib/WinApp.h"

#include <memory>

class IdlePass {
public:
    explicit IdlePass(CWnd* pMainWnd)
    {
        m_pApp = AfxGetApp();
        if (!m_pApp) {
            m_ownApp = std::make_unique<CWinApp>(L"ui test");
            m_pApp = m_ownApp.get();
        }
        m_pPrevious = m_pApp->m_pMainWnd;
        m_pApp->m_pMainWnd = pMainWnd;
    }
    ~IdlePass() { m_pApp->m_pMainWnd = m_pPrevious; }
    IdlePass(const IdlePass&) = delete;
    IdlePass& operator=(const IdlePass&) = delete;
    // What the loop runs when its queue is empty.
    void Run() { m_pApp->OnIdle(0); }

private:
    std::unique_ptr<CWinApp> m_ownApp;
    CWinApp* m_pApp = nullptr;
    CWnd* m_pPrevious = nullptr;
};
