/*
 * Computes where a dragged task lands and which zoom step comes next, without keeping any state.
 * Moving and resizing both add the offset first and then pass the result through the same snapping
 * function, which picks among period boundaries. The zoom functions search a step table that must
 * be in ascending order.
 */
#include "officeui/planner/DARAGanttEditing.h"

#include "officeui/planner/DARAGanttTimeScale.h"

#include <cmath>

// With a day and an hour as spans, 10:40 is compared with both midnights, 10:00 and 11:00, and
// becomes 11:00.
COleDateTime DARAGanttSnapTime(const COleDateTime& t, const COleDateTimeSpan& major, const COleDateTimeSpan& minor)
{
    COleDateTime candidates[4];
    DARAGanttGetTimePeriod(t, major, candidates[0], candidates[1]);
    DARAGanttGetTimePeriod(t, minor, candidates[2], candidates[3]);
    COleDateTime best = candidates[0];
    double bestDistance = std::fabs((candidates[0] - t).GetTotalDays());
    for (int i = 1; i < 4; ++i) {
        const double distance = std::fabs((candidates[i] - t).GetTotalDays());
        if (distance < bestDistance) {
            best = candidates[i];
            bestDistance = distance;
        }
    }
    return best;
}

void DARAGanttMovedInterval(const COleDateTime& start, const COleDateTime& finish, const COleDateTimeSpan& offset,
                            BOOL snap, const COleDateTimeSpan& major, const COleDateTimeSpan& minor,
                            COleDateTime& newStart, COleDateTime& newFinish)
{
    newStart = start + offset;
    newFinish = finish + offset;
    if (!snap)
        return;
    const COleDateTimeSpan duration = newFinish - newStart;
    const COleDateTime s = DARAGanttSnapTime(newStart, major, minor);
    const COleDateTime f = DARAGanttSnapTime(newFinish, major, minor);
    // Only one end is snapped and the other follows from the duration. With hour boundaries
    // nearest, 9:10 to 11:55 becomes 9:15 to 12:00, as the finish was only five minutes off.
    if (std::fabs((s - newStart).GetTotalDays()) > std::fabs((f - newFinish).GetTotalDays())) {
        newFinish = f;
        newStart = f - duration;
    } else {
        newStart = s;
        newFinish = s + duration;
    }
}

BOOL DARAGanttResizedFinish(const COleDateTime& start, const COleDateTime& finish, const COleDateTimeSpan& offset,
                            BOOL snap, const COleDateTimeSpan& major, const COleDateTimeSpan& minor,
                            COleDateTime& newFinish)
{
    COleDateTime f = finish + offset;
    if (snap)
        f = DARAGanttSnapTime(f, major, minor);
    // Tested after snapping, which can pull a short task's finish back onto its start; equal times
    // are refused as well.
    if (!(f > start))
        return FALSE;
    newFinish = f;
    return TRUE;
}

// Stops at the first step not smaller than delta and returns the one before it, so a delta equal
// to step 3 gives step 2.
int DARAGanttZoomInStep(const COleDateTimeSpan& delta)
{
    int previous = 0;
    for (int i = 0; i < DARA_GANTT_ZOOM_STEP_COUNT; ++i) {
        if (!(DARAGanttZoomStep(i) < delta))
            return previous;
        previous = i;
    }
    return -1;
}

int DARAGanttZoomOutStep(const COleDateTimeSpan& delta)
{
    // The strict comparison skips a step equal to delta, so zooming out always moves on.
    for (int i = 0; i < DARA_GANTT_ZOOM_STEP_COUNT; ++i)
        if (delta < DARAGanttZoomStep(i))
            return i;
    return -1;
}
