// The main window of the demos whose controls need a class-library parent: a
// popup at (40, 30) on the screen whose going ends the demo's message loop.
#pragma once

#include "classlib/Afx.h"

class DemoHost : public CWnd {
public:
    // Shows the window, width x height; FALSE when it could not be made.
    BOOL Make(LPCWSTR title, int width, int height)
    {
        return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), title,
                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(40, 30, 40 + width, 30 + height), nullptr, 0);
    }
    void PostNcDestroy() override { ::PostQuitMessage(0); }
};
