// What an element with a popup tells accessibility clients: that it has
// one, and whether pressing it opens or closes it.
#pragma once

#include "officeui/controls/DARAWnd.h"

#include <oleacc.h>

inline void DARASetPopupAccState(CDARAAccessibilityData& data, BOOL bDroppedDown)
{
    data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
    data.m_strAccDefAction = L"Open";
    if (bDroppedDown) {
        data.m_bAccState |= STATE_SYSTEM_PRESSED;
        data.m_strAccDefAction = L"Close";
    }
}
