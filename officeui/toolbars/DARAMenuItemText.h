// The text of a menu item by position, as the menu code reads it: at most
// 256 characters.
#pragma once

#include "classlib/Afx.h"

inline CString DARAGetMenuItemText(HMENU hMenu, int nPosition)
{
    wchar_t text[257] = {};
    ::GetMenuStringW(hMenu, static_cast<UINT>(nPosition), text, 256, MF_BYPOSITION);
    return text;
}
