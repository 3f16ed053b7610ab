// Geometry of the Gantt chart's task area: the row of every task with its
// bar rectangle, and the route of a link's arrow between two bars.
#pragma once

#include "classlib/Afx.h"
#include "officeui/planner/DARAGanttItem.h"

// One laid-out row, in client coordinates.
struct CDARAGanttRowInfo {
    CDARAGanttItem* pItem = nullptr;
    int nTop = 0;
    int nBottom = 0;
    CRect rectBar;
};

// The bar of a task in a row from top to top + rowHeight: bar height
// limited to rowHeight - 4 and centred; a milestone gets the square of
// side barHeight + 1 centred on its start.
CRect DARAGanttBarRect(int top, int rowHeight, int barHeight, int xStart, int xFinish, BOOL milestone);

// The bar height for a row height: rowHeight - 12, at least 12.
inline int DARAGanttBarHeight(int rowHeight) { return rowHeight - 12 < 12 ? 12 : rowHeight - 12; }

// Routes a link from the source bar to the target bar and stores its points
// relative to the source bar's top-left corner. sourceRowHeight is the
// height of the source's row.
void DARAGanttRouteLink(CDARAGanttLink& link, const CRect& source, const CRect& target, int sourceRowHeight);

// The rectangle a link's arrow covers, its marks and head included, with its
// points taken relative to origin (the source bar's top-left corner); empty
// without points.
CRect DARAGanttLinkBounds(const CDARAGanttLink& link, const CPoint& origin);
