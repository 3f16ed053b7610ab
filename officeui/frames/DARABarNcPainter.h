// The non-client part of a docked bar: the border and background round
// its client area and the gripper strip, sized during WM_NCCALCSIZE and
// painted during WM_NCPAINT through the visual manager. A bar embeds one
// and forwards those two messages.
#pragma once

#include "classlib/Afx.h"

class CDARAControlBar;

class CDARABarNcPainter {
public:
    explicit CDARABarNcPainter(CDARAControlBar* pBar) : m_pBar(pBar) {}
    virtual ~CDARABarNcPainter() = default;
    CDARABarNcPainter(const CDARABarNcPainter&) = delete;
    CDARABarNcPainter& operator=(const CDARABarNcPainter&) = delete;

    // Turns the proposed window rectangle into the client rectangle.
    void CalcNcSize(RECT& rect) const;
    // Paints the non-client area; hrgnUpdate is WM_NCPAINT's region (1: all).
    void DoNcPaint(HRGN hrgnUpdate = reinterpret_cast<HRGN>(1)) const;
    BOOL PaintParentBackground(CDC* pDC) const;
    // The gripper strip, empty unless the bar is docked in a dock bar; in
    // client coordinates, else in window coordinates.
    void GetGripperRect(CRect& rect, BOOL bClientCoords) const;

    CDARAControlBar* m_pBar;
};
