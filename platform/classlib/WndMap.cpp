/*
 * Passes the static handle lookups of CWnd on to the window map.
 */
#include "classlib/WndMap.h"

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    return GwWndMap::LookupPermanent(hwnd);
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    return GwWndMap::FromHandle(hwnd);
}

void CWnd::DeleteTempMap()
{
    GwWndMap::DeleteTemp();
}
