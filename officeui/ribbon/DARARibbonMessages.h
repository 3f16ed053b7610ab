// The registered messages of the ribbon, each registered once per process.
#pragma once

#include <windows.h>

struct CDARARibbonMessages {
    CDARARibbonMessages();
    UINT m_uiPostRecalcLayout;
    UINT m_uiChangeCategory;
    UINT m_uiCustomize;
    UINT m_uiHighlightListItem;
    UINT m_uiBeforeShowItemMenu;
    UINT m_uiBeforeShowPaletteContextMenu;
};

const CDARARibbonMessages& DARARibbonMessages();
