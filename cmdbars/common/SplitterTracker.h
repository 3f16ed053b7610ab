// Drags an inverted bar across the screen while the left button is held,
// for splitters that resize panes only when the drag ends.
#pragma once

#include "classlib/Afx.h"

class CTKPSplitterTracker {
public:
    // invert: InvertRect instead of the halftone pattern.
    explicit CTKPSplitterTracker(BOOL invert = FALSE) : m_bInvert(invert) {}

    // Moves rect (screen coordinates) with the mouse along one axis, kept
    // inside bounds, until the button goes up (true) or the drag is cancelled
    // by Escape or a loss of capture (false).
    BOOL Track(CWnd* wnd, const RECT& bounds, RECT& rect, POINT start, BOOL horizontal);
    // A second bar shown, fixed, during the drag (empty: none).
    void SetFixedRect(const RECT& rect) { m_rcFixed = rect; }

private:
    void Draw(const RECT& rect);

    HDC m_hDC = nullptr;
    BOOL m_bInvert;
    CRect m_rcFixed;
};
