// The Gantt chart's time axis: mapping between times and pixels, the period
// a time falls in for a cell length, the unit a cell length stands for, the
// choice of header scales and grid spans for a zoom, and the scroll bar
// arithmetic. Pure functions, so the chart and its tests share them.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"

#include <functional>

// One header row of the chart.
struct CDARAGanttHeaderRow {
    BOOL bVisible = TRUE;
    BOOL bAtTop = TRUE;
    UINT nAlign = 0;  // 0 left, 1 centre
    int nHeight = 21;
    COleDateTimeSpan span{1, 0, 0, 0};
    CString strFormat;    // date picture, or "Long" or "Short"
    int nTimeFormat = 0;  // 0 none, 1 hours, 2 minutes ("mm"), 3 hours and minutes
};

// An entry of the scale table.
struct CDARAGanttScale {
    COleDateTimeSpan span;
    int nUnit;  // 16 minutes, 10 hours, 5 days, 3 months, 1 years
    const wchar_t* pszFormat;
    int nTimeFormat;
};

const int DARA_GANTT_SCALE_COUNT = 19;
const CDARAGanttScale* DARAGanttScales();

// Time per pixel of the zoom steps, ascending.
const int DARA_GANTT_ZOOM_STEP_COUNT = 18;
COleDateTimeSpan DARAGanttZoomStep(int index);

// Pixel x of a time, with the chart area's left edge at left showing
// leftMost; -1 when delta is not positive.
int DARAGanttTimeToClient(const COleDateTime& t, const COleDateTime& leftMost, const COleDateTimeSpan& delta, int left);
COleDateTime DARAGanttClientToTime(int x, const COleDateTime& leftMost, const COleDateTimeSpan& delta, int left);

// The period (year, month, week from Sunday, day, four hours, hour or
// quarter hour, by the cell length) that holds t.
void DARAGanttGetTimePeriod(const COleDateTime& t, const COleDateTimeSpan& span, COleDateTime& start, COleDateTime& end);

enum DARAGanttTimeUnit {
    DARA_GANTT_UNIT_SECOND,
    DARA_GANTT_UNIT_THIRTY_SECONDS,
    DARA_GANTT_UNIT_MINUTE,
    DARA_GANTT_UNIT_FIVE_MINUTES,
    DARA_GANTT_UNIT_TEN_MINUTES,
    DARA_GANTT_UNIT_FIFTEEN_MINUTES,
    DARA_GANTT_UNIT_TWENTY_MINUTES,
    DARA_GANTT_UNIT_THIRTY_MINUTES,
    DARA_GANTT_UNIT_HOUR,
    DARA_GANTT_UNIT_TWO_HOURS,
    DARA_GANTT_UNIT_FOUR_HOURS,
    DARA_GANTT_UNIT_SIX_HOURS,
    DARA_GANTT_UNIT_TWELVE_HOURS,
    DARA_GANTT_UNIT_DAY,
    DARA_GANTT_UNIT_WEEK,
    DARA_GANTT_UNIT_MONTH,
    DARA_GANTT_UNIT_QUARTER,
    DARA_GANTT_UNIT_YEAR,
};
DARAGanttTimeUnit DARAGanttGetTimeUnit(const COleDateTimeSpan& span);

// Labels of header cells, in the user's locale.
CString DARAGanttFormatTime(const COleDateTime& t, int timeFormat);
CString DARAGanttFormatDate(const COleDateTime& t, const CString& picture);

// The font measures the scale choice needs.
struct CDARAGanttScaleMetrics {
    int nLowerCharWidth = 0;
    int nUpperCharWidth = 0;
    int nOverhang = 0;
};

struct CDARAGanttScaleChoice {
    CDARAGanttHeaderRow upper;
    CDARAGanttHeaderRow lower;
    COleDateTimeSpan spanMajor;
    COleDateTimeSpan spanMinor;
};

// Picks the header rows' scales and the grid spans for delta (time per
// pixel); labelLength gives the length of a table entry's label. False (and
// the rows untouched) when delta is not positive.
typedef std::function<int(const CDARAGanttScale&)> DARAGanttLabelLength;
BOOL DARAGanttChooseScales(const COleDateTimeSpan& delta, const CDARAGanttScaleMetrics& metrics,
                           const DARAGanttLabelLength& labelLength, CDARAGanttScaleChoice& choice);
// The label length of an entry at the sample time of the scale choice.
int DARAGanttSampleLabelLength(const CDARAGanttScale& scale);

// Vertical scroll bar position of a pixel offset; 0 when there are no rows.
int DARAGanttScrollBarPos(int pos, int range, int totalHeight);
// Pixel offset of a vertical scroll bar position; 0 when the range is empty.
int DARAGanttScrollPixelPos(int value, int range, int totalHeight);
// Horizontal scroll bar: 0 .. 16384 over min .. max in days; 1.0 per day
// when max is not after min.
double DARAGanttHorzScrollScale(const COleDateTime& min, const COleDateTime& max);
