// The plain button of a bar: runs its command when clicked.
#pragma once

#include "cmdbars/bars/Control.h"

class CTKPControlButton : public CTKPControl {
    DECLARE_SERIAL(CTKPControlButton)
public:
    CTKPControlButton() { Type = TKPCONTROL_BUTTON; }

    // The keyboard executes at once; the mouse presses the button (on popup
    // bars the release executes); while customizing a press drags it.
    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    void DoPropExchange(CTKPPropExchange* px) override;
};
