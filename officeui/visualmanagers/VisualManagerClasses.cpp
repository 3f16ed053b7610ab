/*
 * Keeps the style state that is shared by the whole class, namely resource module, ownership flag
 * and style name, and lets CleanStyle reset it in one step.
 */
#include "officeui/visualmanagers/DARAVisualManager2007.h"

IMPLEMENT_DYNCREATE(CDARAVisualManager2007, CDARAVisualManager)

HINSTANCE CDARAVisualManager2007::s_hinstRes = nullptr;
BOOL CDARAVisualManager2007::s_bAutoFreeRes = FALSE;

CString& CDARAVisualManager2007::StyleName()
{
    static CString name;
    return name;
}

void CDARAVisualManager2007::CleanStyle()
{
    if (s_bAutoFreeRes && reinterpret_cast<UINT_PTR>(s_hinstRes) > 32)
        ::FreeLibrary(s_hinstRes);
    s_hinstRes = nullptr;
    s_bAutoFreeRes = FALSE;
    StyleName().Empty();
}
