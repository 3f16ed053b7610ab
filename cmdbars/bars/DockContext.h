// What a toolbar remembers of its docking (the rectangle it last had in its
// dock bar, the dock bar's position code and its last floating position)
// and the tracker through which the user drags it between the dock bars
// and out into a floating window, resizes it by a border, and switches it
// between its docked and floating places by a double click. The tracker
// runs a modal mouse loop and applies each step at once.
#pragma once

#include "classlib/Afx.h"

class CTKPToolBar;

// Docking flags of a toolbar.
enum TKPDockFlags : DWORD {
    TKPDOCK_TOP = 0x1,
    TKPDOCK_BOTTOM = 0x2,
    TKPDOCK_LEFT = 0x4,
    TKPDOCK_RIGHT = 0x8,
    TKPDOCK_FLOAT = 0x10,
};

class CTKPDockContext {
public:
    explicit CTKPDockContext(CTKPToolBar* bar) : m_pBar(bar) {}
    virtual ~CTKPDockContext() = default;

    // Moves the bar with the mouse from the screen point until release.
    virtual void StartDrag(CPoint point);
    // Resizes the bar by the border of the hit code (HTLEFT to
    // HTBOTTOMRIGHT) until release.
    virtual void StartResize(int hitTest, CPoint point);
    // Back to the last docked place, or out to the last floating one; TRUE
    // when the bar moved.
    virtual BOOL ToggleDocking();
    // The modal loop; returns at once when some window holds the capture.
    virtual void Track();

    // One step of the loop for a mouse move to the screen point.
    void Move(CPoint point);
    void ResizeFloating(CPoint point);
    void ResizeDocked(CPoint point);
    // The rectangle shifted by the least amount that puts the point inside.
    static CRect ShiftToContain(CRect rect, CPoint point);
    // The edges a border's hit code moves by the delta.
    static CRect MoveEdges(CRect rect, int hitTest, CSize delta);
    // Whether the bar's flags allow the dock bar position (0 to 3).
    static BOOL CanDockAt(DWORD flags, int position);

    CTKPToolBar* m_pBar;
    CRect m_rectMRUDockPos{0, 0, 0, 0};  // in the dock bar's client coordinates
    CPoint m_ptMRUFloatPos{0, 0};
    UINT m_uMRUDockID = 0;                // position code of the dock bar
    int m_nHitTest = 0;                   // 1 moving, HTLEFT to HTBOTTOMRIGHT resizing
    CPoint m_ptLast{0, 0};
    CRect m_rectDragFrame{0, 0, 0, 0};
    CRect m_rectFrameDragHorz{0, 0, 0, 0};  // where the bar would float

private:
    void LayOutFrameNow();
    // The docked bar's present rectangle and dock bar become the place it
    // goes back to.
    void RememberDockedPlace();
};
