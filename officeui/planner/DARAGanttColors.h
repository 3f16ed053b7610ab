// The colour record of a Gantt chart: twelve colours, partly derived from a
// base colour by the chart and partly set by the visual manager.
#pragma once

#include "classlib/Afx.h"

struct CDARAGanttColors {
    COLORREF clr[12] = {};
};
