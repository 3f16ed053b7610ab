// The plain button of a bar: runs its command when clicked.
#pragma once

#include "cmdbars/bars/Control.h"

class CTKPControlButton : public CTKPControl {
    DECLARE_DYNCREATE(CTKPControlButton)
public:
    CTKPControlButton() { Type = TKPCONTROL_BUTTON; }
};
