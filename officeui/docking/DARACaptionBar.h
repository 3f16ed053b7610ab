// The caption bar across the top of a frame's client area (a message or
// title strip). What the looks read while drawing it.
#pragma once

#include "officeui/docking/DARAControlBar.h"

class CDARACaptionBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARACaptionBar)
public:
    CDARACaptionBar() = default;
    BOOL m_bIsMessageBarMode = FALSE;
    COLORREF m_clrBarBackground = (COLORREF)-1;
};
