// The handle maps of windows (see HandleMap.h): permanent entries for
// attached CWnds, shared by all threads; temporary wrappers per thread.
#pragma once

#include "classlib/HandleMap.h"
#include "classlib/Wnd.h"

struct GwWndTraits {
    static CWnd* Make(HWND hwnd)
    {
        auto* wnd = new CWnd;
        wnd->m_hWnd = hwnd;
        return wnd;
    }
    static void ClearHandle(CWnd* wnd) { wnd->m_hWnd = nullptr; }
};

using GwWndMap = GwHandleMap<CWnd, HWND, GwWndTraits>;
