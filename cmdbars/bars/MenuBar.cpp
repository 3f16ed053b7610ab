#include "cmdbars/bars/MenuBar.h"

IMPLEMENT_DYNCREATE(CTKPMenuBar, CTKPToolBar)

CTKPMenuBar::CTKPMenuBar()
{
    Type = TKPBARTYPE_MENUBAR;
}

CTKPMenuBar::~CTKPMenuBar()
{
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
}

BOOL CTKPMenuBar::LoadMenuBar(UINT menuId)
{
    m_nResourceId = menuId;
    if (menuId == 0)
        return TRUE;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
    if (!menu)
        return FALSE;
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
    m_hMenu = menu;
    return TRUE;
}
