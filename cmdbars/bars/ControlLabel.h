// A caption row of a bar that cannot be selected: the keyboard skips it and
// customization cannot move it.
#pragma once

#include "cmdbars/bars/Control.h"

class CTKPControlLabel : public CTKPControl {
    DECLARE_SERIAL(CTKPControlLabel)
public:
    CTKPControlLabel()
    {
        Type = TKPCONTROL_LABEL;
        Flags = 0x12;
    }
    int GetSelected() const override { return 0; }
    BOOL IsLabel() const override { return TRUE; }
};

// A caption numbered for a list in a menu: "&" doubled, then "&1 " to
// "&9 ", "1&0 ", plain numbers above 10 and no number for 0.
CString TKPNumberedCaption(const CString& title, int number);
