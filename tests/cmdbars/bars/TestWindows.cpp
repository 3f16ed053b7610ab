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

