/*
 * Works out the pixel geometry of task bars and link arrows without drawing anything.
 * DARAGanttBarRect places a bar in its row, and DARAGanttRouteLink lays an arrow between two such
 * bars. The arrow's points are kept relative to the source bar's corner, so DARAGanttLinkBounds
 * needs that corner as its origin to place them again.
 */
#include "officeui/planner/DARAGanttLayout.h"

#include <algorithm>

CRect DARAGanttBarRect(int top, int rowHeight, int barHeight, int xStart, int xFinish, BOOL milestone)
{
    // Leaves at least 4 pixels of the row free: a bar of 18 in a row of 20 becomes 16, starting 2
    // below the row's top.
    const int b = barHeight < rowHeight - 4 ? barHeight : rowHeight - 4;
    const int barTop = top + (rowHeight - b) / 2;
    if (milestone) {
        // A square around the start, ignoring xFinish: with b 10 and xStart 100 it runs from 94 to
        // 105.
        const int left = xStart - b / 2 - 1;
        return CRect(left, barTop, left + b + 1, barTop + b + 1);
    }
    return CRect(xStart, barTop, xFinish, barTop + b);
}

void DARAGanttRouteLink(CDARAGanttLink& link, const CRect& source, const CRect& target, int sourceRowHeight)
{
    link.points.RemoveAll();
    if (!link.pSourceItem || !link.pTargetItem)
        return;
    const int type = link.nType;
    const bool fromLeft = type == DARA_GANTT_LINK_START_START || type == DARA_GANTT_LINK_START_FINISH;
    const bool toStart = type == DARA_GANTT_LINK_START_START || type == DARA_GANTT_LINK_FINISH_START;
    const int x0 = fromLeft ? source.left : source.right - 1;
    const int y0 = (source.top + source.bottom) / 2;
    int xe = toStart ? target.left + 5 : target.right - 6;
    // A narrow bar or a milestone is met in the middle: for a target from 100 to 106, 105 is too
    // near the edge and becomes 103.
    if (xe < target.left + 2 || xe > target.right - 3 || link.pTargetItem->IsMilestone())
        xe = (target.left + target.right) / 2;
    const bool down = source.bottom < target.top;
    const int ye = down ? target.top - 1 : target.bottom;

    // One bend is enough when the target lies at least 5 pixels beyond the source's end. Otherwise
    // the arrow steps aside to turn first: leaving rightwards from 100, a target at 98 turns at
    // 108 and one at 80 at 105.
    bool direct = fromLeft ? x0 - 5 >= xe : xe >= x0 + 5;
    int turn = 0;
    if (!direct) {
        if (fromLeft)
            turn = x0 + 5 < xe ? x0 - 5 : xe - 10;
        else
            turn = xe >= x0 - 5 ? xe + 10 : x0 + 5;
        direct = turn == xe;
    }

    const CPoint origin = source.TopLeft();
    auto add = [&](int x, int y) { link.points.AddTail(CPoint(x, y) - origin); };
    add(x0, y0);
    if (direct) {
        add(xe, y0);
        add(xe, ye);
        return;
    }
    // The sideways run stays near the source row's edge: a row of 21 puts it 8 pixels from the
    // bar's middle.
    const int y1 = y0 + (down ? 1 : -1) * ((sourceRowHeight - 5) / 2);
    add(turn, y0);
    add(turn, y1);
    add(xe, y1);
    add(xe, ye);
}

CRect DARAGanttLinkBounds(const CDARAGanttLink& link, const CPoint& origin)
{
    CRect bounds;
    bool first = true;
    for (POSITION pos = link.points.GetHeadPosition(); pos;) {
        const CPoint p = link.points.GetNext(pos) + origin;
        // The right and bottom edges are exclusive, hence the added 1. A link without points keeps
        // an empty rectangle.
        if (first)
            bounds.SetRect(p.x, p.y, p.x + 1, p.y + 1);
        else
            bounds.SetRect(std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x + 1),
                           std::max(bounds.bottom, p.y + 1));
        first = false;
    }
    // The arrow head reaches 4 pixels past its tip, the start mark 2.
    if (!first)
        bounds.InflateRect(5, 5);
    return bounds;
}
