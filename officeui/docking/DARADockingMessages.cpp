/*
 * Holds the message ids in one static object, filled on the first call. Windows gives equal names
 * equal ids, so separately built modules agree on them.
 */
#include "officeui/docking/DARADockingMessages.h"

CDARADockingMessages::CDARADockingMessages()
    : m_uiCheckEmptyMiniFrame(::RegisterWindowMessageW(L"DARAMSG_CHECKEMPTYMINIFRAME")),
      m_uiPressCloseButton(::RegisterWindowMessageW(L"VUZU_ON_PRESS_CLOSE_BUTTON")),
      m_uiPopupMenu(::RegisterWindowMessageW(L"VIVOVADODE_POPUPMENU")),
      m_uiUpdateToolTips(::RegisterWindowMessageW(L"VUZU_UPDATETOOLTIPS"))
{
}

const CDARADockingMessages& DARAMessages()
{
    static const CDARADockingMessages messages;
    return messages;
}
