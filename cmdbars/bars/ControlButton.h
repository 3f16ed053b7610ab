// The plain button of a bar: runs its command when clicked.
#pragma once

#include "cmdbars/bars/Control.h"

class CTKPControlButton : public CTKPControl {
    DECLARE_DYNCREATE(CTKPControlButton)
public:
    CTKPControlButton() { Type = TKPCONTROL_BUTTON; }

    // From the keyboard it runs at once; on a toolbar it is pressed and
    // runs when released over it; on a popup bar the release runs it.
    void OnClick(BOOL keyboard, CPoint point) override;
    void OnLButtonUp(CPoint point) override;

protected:
    // Customization mode: the bar lets go of its popups and selection and
    // the control becomes the one being customized.
    void StartCustomizing(CPoint point);
};
