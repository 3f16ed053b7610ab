/*
 * Creates real windows for the bar tests: each constructor makes its window, each destructor
 * destroys it if it still exists, and the command site stores command IDs before normal handling.
 */
#include "TestWindows.h"

#include "BarsTestApp.h"


CTestFrame::CTestFrame(DWORD style, CRect rect)
{
    BarsApp();
    Create(nullptr, L"bars test", style, rect);
}

CTestFrame::~CTestFrame()
{
    if (m_hWnd)
        DestroyWindow();
}


CCommandSite::CCommandSite()
{
    CreateEx(0, AfxRegisterWndClass(0), L"site", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
}

CCommandSite::~CCommandSite()
{
    if (m_hWnd)
        DestroyWindow();
}

LRESULT CCommandSite::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}
