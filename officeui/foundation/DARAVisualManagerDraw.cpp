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

}  // namespace DARADraw
