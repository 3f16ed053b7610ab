// The application object. A program defines exactly one, statically; the
// library's WinMain finds it and runs InitInstance, then Run or ExitInstance.
#pragma once

#include "classlib/Wnd.h"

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

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// The module that holds a resource: the resource module, else the program,
// else this library's own resources.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
CWnd* AfxGetMainWnd();
// Our dialogs host no OLE controls; kept so that programs state the need.
void AfxEnableControlContainer();
bool AfxControlContainerEnabled();
