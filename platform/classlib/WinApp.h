// The application object. A program defines exactly one, statically; the
// library's WinMain finds it and runs InitInstance, then Run or ExitInstance.
#pragma once

#include "classlib/Wnd.h"
#include "classlib/ModuleState.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // The message loop of programs that keep running after InitInstance.
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* msg);

    HICON LoadIcon(UINT id) const;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_pszAppName = nullptr;
    int m_exitCode = 0;
};

// Our dialogs host no OLE controls; kept so that programs state the need.
void AfxEnableControlContainer();
bool AfxControlContainerEnabled();
