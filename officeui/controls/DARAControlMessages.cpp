/*
 * Registers each message by name on first use and caches the number, which is the same throughout
 * the session.
 */
#include "officeui/controls/DARAControlMessages.h"

UINT DARAGetSetControlVMModeMessage()
{
    static const UINT msg = ::RegisterWindowMessageW(L"VUZU_ONSETCONTROLVMMODE");
    return msg;
}

UINT DARAGetSetControlAeroMessage()
{
    static const UINT msg = ::RegisterWindowMessageW(L"VUZU_ONSETCONTROLAERO");
    return msg;
}
