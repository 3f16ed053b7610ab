// The main window of the demos that dock bars: a 480 x 300 frame at (40, 30)
// on the screen with a dock manager docking on every side and offering the
// bars menu, and a plain view in what the bars leave.
#pragma once

#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAFrameWnd.h"

// The frame, shown; null when it could not be made. `view` is the object
// for the view window (a plain one when none is given).
inline CDARAFrameWnd* MakeDemoDockFrame(LPCWSTR title, CWnd* view = nullptr)
{
    auto* frame = new CDARAFrameWnd;
    if (!frame->Create(nullptr, title, WS_POPUP | WS_CLIPCHILDREN, CRect(40, 30, 520, 330)))
        return nullptr;
    if (!view)
        view = new CWnd;
    view->CreateEx(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                   AFX_IDW_PANE_FIRST);
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    // A right click on a bar lists the bars to show or hide: a toolbar closed by its floating
    // caption's button comes back from there.
    frame->GetDockManager()->EnableBarsMenu(TRUE);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    return frame;
}
