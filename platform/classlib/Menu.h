// Menus: the handle wrapper that command-UI updates and menu code work on.
#pragma once

#include "classlib/AfxCore.h"

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    BOOL Attach(HMENU menu)
    {
        if (m_hMenu || !menu)
            return FALSE;
        m_hMenu = menu;
        return TRUE;
    }
    HMENU Detach()
    {
        HMENU menu = m_hMenu;
        m_hMenu = nullptr;
        return menu;
    }
    BOOL DestroyMenu()
    {
        HMENU menu = Detach();
        return menu ? ::DestroyMenu(menu) : FALSE;
    }
};
