// What a toolbar remembers of its docking: the rectangle it last had in its
// dock bar, the dock bar's position code and its last floating position.
// Dragging and resizing build on it.
#pragma once

#include "classlib/Afx.h"

class CTKPToolBar;

class CTKPDockContext {
public:
    explicit CTKPDockContext(CTKPToolBar* bar) : m_pBar(bar) {}
    virtual ~CTKPDockContext() = default;

    CTKPToolBar* m_pBar;
    CRect m_rectMRUDockPos{0, 0, 0, 0};  // in the dock bar's client coordinates
    CPoint m_ptMRUFloatPos{0, 0};
    UINT m_uMRUDockID = 0;                // position code of the dock bar
};
