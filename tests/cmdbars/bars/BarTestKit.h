// Small helpers the command-bar tests share: posting to the test's own
// thread, themes made ready to draw, bars owned by a test, and the usual
// status-bar indicators.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Wnd.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ColorTable.h"

// Posted to the thread, not to a window: a bar's window that floats or
// docks is made again, and messages queued for the old one would be lost.
inline void PostToThread(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    ::PostThreadMessageW(::GetCurrentThreadId(), message, wParam, lParam);
}

// The window's rectangle in the frame's client coordinates.
inline CRect InFrame(CWnd* frame, CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    return rect;
}

// A theme of the class with fresh colours and metrics.
template <class Theme>
Theme* MakeTheme()
{
    CTKPColorTable::Get().Refresh();
    auto* theme = new Theme;
    theme->RefreshMetrics();
    return theme;
}

// A bar owned by the test (released at the end).
struct OwnedBar {
    OwnedBar() : bar(new CTKPToolBar) {}
    ~OwnedBar() { bar->InternalRelease(); }
    CTKPControls* Controls() const { return bar->GetControls(); }
    CTKPToolBar* bar;
};

// The background the drawing tests fill their canvas with.
constexpr COLORREF kBack = RGB(1, 2, 3);

// The status-bar panes the programs show.
inline const UINT kIndicators[] = {0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
