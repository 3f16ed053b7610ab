// Customization by the mouse: controls are moved or copied between bars,
// dropped outside any bar to delete them, and edits and combo boxes widened
// by dragging an edge. The drag context of a command-bar collection runs
// the modal drag; the bar under the cursor shows where the control would go
// and takes it (the bar's OnCustomizeDrag and OnCustomizeDrop members).
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CTKPCommandBar;
class CTKPCommandBars;
class CTKPControl;

// Results of a drag.
enum TKPDragResult : int {
    TKPDRAG_DELETED = 0,    // dropped outside every bar
    TKPDRAG_COPIED = 1,
    TKPDRAG_MOVED = 2,
    TKPDRAG_CANCELLED = 5,  // or dropped on its own place
};

// Resources of the drag cursors.
constexpr UINT TKPCUR_DRAGCOPY = 9301;
constexpr UINT TKPCUR_DRAGMOVE = 9302;
constexpr UINT TKPCUR_DRAGNONE = 9303;
constexpr UINT TKPCUR_RESIZE = 9972;

class CTKPCustomizeDragContext {
public:
    explicit CTKPCustomizeDragContext(CTKPCommandBars* commandBars);

    void AddDropTarget(CTKPCommandBar* bar);
    void RemoveDropTarget(CTKPCommandBar* bar);
    // The modal drag; one of TKPDragResult.
    int DoDragDrop(CTKPControl* control, BOOL copyOnly);
    // The bar accepting drops under the screen point, the last added first.
    CTKPCommandBar* FindTarget(CPoint screen) const;

    CWnd* m_pCustomizeWindow = nullptr;
    CTKPControl* m_pControl = nullptr;
    BOOL m_bMove = FALSE;
    BOOL m_bCopyOnly = FALSE;
    CTKPCommandBar* m_pTarget = nullptr;
    CPoint m_ptStart{0, 0};
    std::vector<CTKPCommandBar*> m_arrTargets;
    CTKPCommandBars* m_pCommandBars;
    // The drag's cursors: no drop, move, copy.
    HCURSOR m_hCursorNoDrop;
    HCURSOR m_hCursorMove;
    HCURSOR m_hCursorCopy;

private:
    void UpdateTarget(CPoint screen);
    void UpdateCursor() const;
};

// A click on a control while customizing: resizes when the press is on the
// edge of the selected resizable control, else drags it.
void TKPCustomizeStartDrag(CTKPControl* control, CPoint point);
// Widens or narrows a resizable control by the edge within 2 pixels of the
// point (bar client coordinates); FALSE when the point is on no edge.
BOOL TKPCustomizeResize(CTKPControl* control, CPoint point);
// Over the selected resizable control's edge while customizing: the resize
// cursor; FALSE (cursor untouched) elsewhere.
BOOL TKPCustomizeResizeCursor(CTKPControl* control, CPoint point);
// A cursor of the drag (TKPCUR_*), from the resources.
HCURSOR TKPCustomizeCursor(UINT id);
// The control's rectangle with the grabbed edge at x, never narrower than
// the minimum.
CRect TKPResizedRect(const CRect& rect, BOOL rightEdge, int x, int minWidth);
