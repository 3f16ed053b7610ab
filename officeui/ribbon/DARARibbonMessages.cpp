/*
 * Obtains the numbers of the ribbon's messages from Windows by name and hands them out as one
 * shared, constant set, built on the first call of DARARibbonMessages.
 */
#include "officeui/ribbon/DARARibbonMessages.h"

// Any program registering the same text gets the same number.
CDARARibbonMessages::CDARARibbonMessages()
    : m_uiPostRecalcLayout(::RegisterWindowMessageW(L"VUZU_POSTRECALCLAYOUT")),
      m_uiChangeCategory(::RegisterWindowMessageW(L"VUZU_ON_CHANGE_RIBBON_CATEGORY")),
      m_uiCustomize(::RegisterWindowMessageW(L"VUZU_ON_RIBBON_CUSTOMIZE")),
      m_uiHighlightListItem(::RegisterWindowMessageW(L"VUZU_ON_HIGHLIGHT_RIBBON_LIST_ITEM")),
      m_uiBeforeShowItemMenu(::RegisterWindowMessageW(L"VUZU_ON_BEFORE_SHOW_RIBBON_ITEM_MENU")),
      m_uiBeforeShowPaletteContextMenu(::RegisterWindowMessageW(L"VUZU_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU"))
{
}

const CDARARibbonMessages& DARARibbonMessages()
{
    static const CDARARibbonMessages messages;
    return messages;
}
