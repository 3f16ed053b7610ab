#include "classlib/WinApp.h"

#include "classlib/ModuleState.h"

namespace {
bool g_controlContainer = false;
}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName)
{
    m_hInstance = ::GetModuleHandleW(nullptr);
    AFX_MODULE_STATE* state = AfxGetModuleState();
    state->m_pCurrentWinApp = this;
    state->m_hCurrentInstanceHandle = m_hInstance;
    state->m_lpszCurrentAppName = appName;
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->m_pCurrentWinApp == this)
        state->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    HWND stopAt = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    return CWnd::WalkPreTranslateTree(stopAt, msg);
}

int CWinApp::Run()
{
    MSG msg;
    for (;;) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            m_exitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1)
            break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return m_exitCode;
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return ::LoadIconW(m_hInstance, MAKEINTRESOURCEW(id));
}

void AfxEnableControlContainer()
{
    g_controlContainer = true;
}

bool AfxControlContainerEnabled()
{
    return g_controlContainer;
}
