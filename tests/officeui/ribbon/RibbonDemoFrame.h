// The frame both ribbon demos show their ribbon in: a borderless frame as
// wide as the command line's first number says (760 pixels without one),
// with a plain view and docking on every side.
#pragma once
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAFrameWnd.h"

#include <cwchar>
#include <cwctype>

inline CDARAFrameWnd* CreateRibbonDemoFrame(LPCWSTR title, LPCWSTR commandLine, int height)
{
    int width = 760;
    if (commandLine && std::iswdigit(commandLine[0]))
        width = (int)std::wcstol(commandLine, nullptr, 10);
    auto* frame = new CDARAFrameWnd;
    if (!frame->Create(nullptr, title, WS_POPUP | WS_CLIPCHILDREN | WS_THICKFRAME, CRect(40, 30, 40 + width, 30 + height)))
        return nullptr;
    CWnd* view = new CWnd;
    view->CreateEx(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    return frame;
}
