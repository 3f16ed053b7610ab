// Helpers of the docking code that other parts of the library use.
#pragma once

#include "classlib/Afx.h"

class CDARAGlobalUtils {
public:
    // The window's small icon; else its big icon shrunk to 16 x 16 (then
    // *pbDestroy is set and the caller destroys the icon); else the class's
    // small icon, else the class icon. NULL for no window.
    static HICON GetWndIcon(CWnd* pWnd, BOOL* pbDestroy = nullptr);
};
