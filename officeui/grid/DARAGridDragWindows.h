// The two small windows of a column drag: the caption that follows the
// pointer, and the red double arrow that marks where the column would go.
// Both delete themselves when their window is destroyed.
#pragma once

#include "classlib/Afx.h"

class CDARAGridCtrl;

class CDARAGridHeaderDragWnd : public CWnd {
public:
    CDARAGridHeaderDragWnd(CDARAGridCtrl* pGrid, int nColumn) : m_pGrid(pGrid), m_nColumn(nColumn) {}
    // A topmost tool window over the screen rectangle.
    BOOL Create(const CRect& rectScreen);
    // Whether the pointer is over a drop zone; off it the pointer is not
    // shown over the window.
    BOOL m_bOverZone = TRUE;
    BOOL m_bZoneShown = TRUE;  // the zone state last painted
    // Draws the dragged column into a rectangle of any DC: its header cell,
    // or (dragged from the group-by box or the chooser) its caption in a
    // raised frame.
    void Draw(CDC* pDC, CRect rect);

protected:
    void OnPaint();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

    CDARAGridCtrl* m_pGrid;
    int m_nColumn;
};

class CDARAGridDropMarkerWnd : public CWnd {
public:
    // h: the header's height; the window is 9 wide and h + 18 high, shaped
    // as an arrow above and one below.
    BOOL Create(int nHeaderHeight);
    // Centres the marker on a screen point and shows it.
    void ShowAt(CPoint ptScreen);
    void Hide() { if (GetSafeHwnd()) ShowWindow(SW_HIDE); }

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
