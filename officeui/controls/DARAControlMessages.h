// The registered messages with which the dialog look switches a control to
// the look's style or to drawing on glass (WPARAM: the new flag).
#pragma once

#include "classlib/Afx.h"

UINT DARAGetSetControlVMModeMessage();  // "VUZU_ONSETCONTROLVMMODE"
UINT DARAGetSetControlAeroMessage();    // "VUZU_ONSETCONTROLAERO"
