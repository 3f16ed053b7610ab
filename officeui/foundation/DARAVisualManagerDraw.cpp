#include "officeui/foundation/DARAVisualManagerDraw.h"

#include "officeui/docking/DARABaseControlBar.h"

namespace DARADraw {

bool UsesButtonColors(const CWnd* pWnd)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, const_cast<CWnd*>(pWnd));
    return bar && bar->IsDialogControl() && !bar->m_bVisualManagerStyle;
}

bool IsRebarWindow(HWND hwnd)
{
    if (!hwnd)
        return false;
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return lstrcmpiW(name, REBARCLASSNAMEW) == 0;
}

void ShrinkByBorders(CRect& rect, DWORD dwBarStyle)
{
    if (dwBarStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (dwBarStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (dwBarStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (dwBarStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
}

}  // namespace DARADraw
