// Colour helpers every task panel theme file uses.
#pragma once
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/taskpanel/TaskPanel.h"

namespace taskpanel_theme {

inline COLORREF Sys(int index)
{
    return CTKPTaskPanelPaintManager::SysColor(index);
}

inline int Theme()
{
    return CTKPColorTable::Get().GetSystemTheme();
}

inline void SetColor(CTKPColorValue& value, COLORREF color)
{
    value.m_clrStandard = color;
}

}  // namespace taskpanel_theme
