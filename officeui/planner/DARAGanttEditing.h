// The arithmetic behind editing Gantt tasks with the mouse and the zoom
// commands: snapping a time to the grid, the interval of a moved or resized
// task, and the next zoom step. Pure functions, so the chart and its tests
// share them.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"

// The nearest of the start and end of t's period for the major span, then
// for the minor span; an earlier candidate wins a tie.
COleDateTime DARAGanttSnapTime(const COleDateTime& t, const COleDateTimeSpan& major, const COleDateTimeSpan& minor);

// A task moved by offset keeps its duration; with snapping, whichever of
// its start or finish lies nearer a grid boundary lands on it (the start on
// a tie).
void DARAGanttMovedInterval(const COleDateTime& start, const COleDateTime& finish, const COleDateTimeSpan& offset,
                            BOOL snap, const COleDateTimeSpan& major, const COleDateTimeSpan& minor,
                            COleDateTime& newStart, COleDateTime& newFinish);

// The finish of a task resized by offset, snapped when asked; FALSE (and
// the finish untouched) when it would not lie after the start.
BOOL DARAGanttResizedFinish(const COleDateTime& start, const COleDateTime& finish, const COleDateTimeSpan& offset,
                            BOOL snap, const COleDateTimeSpan& major, const COleDateTimeSpan& minor,
                            COleDateTime& newFinish);

// The zoom step to go to from delta, or -1 when there is none further.
int DARAGanttZoomInStep(const COleDateTimeSpan& delta);
int DARAGanttZoomOutStep(const COleDateTimeSpan& delta);
