#include "engine/EngineApp.h"

#include "engine/EngineDlg.h"

#include <winsock2.h>

BEGIN_MESSAGE_MAP(CGroupWiseEngineApp, CWinApp)
END_MESSAGE_MAP()

CGroupWiseEngineApp theApp;

BOOL CGroupWiseEngineApp::InitInstance()
{
    AfxEnableControlContainer();
    WSADATA sockets;
    ::WSAStartup(0x0101, &sockets);  // the engine opens no socket; the result does not matter

    CGroupWiseEngineDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of our own: the program ends with the dialog.
    return FALSE;
}
