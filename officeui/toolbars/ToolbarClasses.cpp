/*
 * Registers run-time class information for the toolbar and button classes and holds the static
 * values the toolbars share: hot text colour, customize flag and button margins.
 */
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolBar.h"

IMPLEMENT_DYNAMIC(CDARABaseToolBar, CDARAControlBar)
IMPLEMENT_DYNCREATE(CDARAToolBar, CDARABaseToolBar)
IMPLEMENT_DYNCREATE(CDARAPopupMenuBar, CDARAToolBar)
IMPLEMENT_DYNCREATE(CDARAOutlookBarPane, CDARAToolBar)
IMPLEMENT_SERIAL(CDARAToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAToolbarMenuButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CDARAShowAllButton, CDARAToolbarMenuButton)
IMPLEMENT_SERIAL(CDARAOutlookButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)

COLORREF CDARAToolBar::s_clrTextHot = (COLORREF)-1;
BOOL CDARAToolBar::s_bCustomizeMode = FALSE;
int CDARAToolBar::s_nButtonMarginHorz = 0;
int CDARAToolBar::s_nButtonMarginVert = 0;

CObList& CDARAToolBar::GetAllToolbars()
{
    // A function-local static is built on the first call, so even another static object can ask
    // for the list during start-up.
    static CObList toolbars;
    return toolbars;
}

COLORREF CDARAToolBar::GetHotTextColor()
{
    // RGB() leaves the top byte 0, so 0xFFFFFFFF can stand for "not set".
    return s_clrTextHot == (COLORREF)-1 ? DARAGlobals().m_clrButtonText : s_clrTextHot;
}
