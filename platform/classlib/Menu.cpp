/*
 * Ties menu handles to CMenu objects through a handle map. Attach records an object as the
 * permanent wrapper of its handle and Detach undoes that; loading and destruction go through these
 * two, while FromHandle supplies a wrapper for a handle from elsewhere. Whatever handle an object
 * still holds is destroyed with it.
 */
#include "classlib/Menu.h"

#include "classlib/HandleMap.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

struct MenuTraits {
    static CMenu* Make(HMENU menu)
    {
        auto* wrapper = new CMenu;
        wrapper->m_hMenu = menu;
        return wrapper;
    }
    // An object with no handle can be deleted without its destructor destroying the menu, which a
    // wrapper for somebody else's menu needs.
    static void ClearHandle(CMenu* menu) { menu->m_hMenu = nullptr; }
};

using MenuMap = GwHandleMap<CMenu, HMENU, MenuTraits>;

}  // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    return MenuMap::FromHandle(menu);
}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    return MenuMap::LookupPermanent(menu);
}

void CMenu::DeleteTempMap()
{
    MenuMap::DeleteTemp();
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    MenuMap::SetPermanent(menu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    // A temporary wrapper holds a handle without being its permanent object, so the map entry is
    // removed only if it is this object's.
    if (menu && MenuMap::LookupPermanent(menu) == this)
        MenuMap::RemoveHandle(menu);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu()
{
    HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::LoadMenu(LPCWSTR name)
{
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(4) /* RT_MENU */);
    return Attach(::LoadMenuW(module, name));
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    // Asked without a buffer, Windows returns the length without the terminator, hence the length
    // + 1 below.
    int length = ::GetMenuStringW(m_hMenu, id, nullptr, 0, flags);
    text.Empty();
    if (length > 0) {
        ::GetMenuStringW(m_hMenu, id, text.GetBuffer(length), length + 1, flags);
        text.ReleaseBuffer();
    }
    return text.GetLength();
}

CMenu* CMenu::GetSubMenu(int position) const
{
    HMENU sub = ::GetSubMenu(m_hMenu, position);
    return sub ? FromHandle(sub) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params)
{
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
}
