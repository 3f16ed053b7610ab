// A control bar built from a dialog template.
#pragma once

#include "officeui/docking/DARADockingControlBar.h"

class CDARADialogBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARADialogBar)
public:
    CDARADialogBar() = default;
    // The dialog bar paints its own background.
    BOOL m_bOwnBackground = FALSE;
};
