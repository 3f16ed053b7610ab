// The registered window messages the docking classes send one another,
// each registered by name once per process.
#pragma once

#include "classlib/Afx.h"

struct CDARADockingMessages {
    CDARADockingMessages();
    UINT m_uiCheckEmptyMiniFrame;  // "DARAMSG_CHECKEMPTYMINIFRAME": a mini frame closes itself when empty
    UINT m_uiPressCloseButton;     // "VUZU_ON_PRESS_CLOSE_BUTTON": a non-zero answer keeps the pane shown
    UINT m_uiPopupMenu;            // "VIVOVADODE_POPUPMENU": the frame may show its bars menu
    UINT m_uiUpdateToolTips;       // "VUZU_UPDATETOOLTIPS": tooltip types to re-create in wParam
};

const CDARADockingMessages& DARAMessages();
