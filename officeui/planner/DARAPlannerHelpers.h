// Date, locale and ordering helpers that the planner's appointments,
// storages, views and printing share. A day is a date at 00:00; the zero
// date (0.0, valid) stands for no date.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"

class CDARAAppointment;
class CDC;

// Minutes of a time-scale step (0 -> 60 ... 10 -> 1; anything else -> 60).
int GetTimeDeltaInMinutes(int step);
// The date moved back to the given first day of its week, time kept; both
// days in COleDateTime numbering (1 Sunday .. 7 Saturday).
COleDateTime GetFirstDayOfWeekDate(const COleDateTime& date, int firstDay);
// The user's first day of the week from the locale's own first-day setting,
// as the planner numbers it (0 Sunday, 1 Monday .. 6 Saturday).
int GetLocaleFirstDayOfWeek();
// The mapping of a LOCALE_IFIRSTDAYOFWEEK value ("0" Monday .. "6" Sunday);
// Monday (1) for a value the locale should not give.
int DARAFirstDayFromLocaleValue(const CString& value);

// A locale value of LOCALE_USER_DEFAULT, read into a buffer sized by asking
// first; empty when the locale does not know it.
CString DARAGetLocaleString(LCTYPE type);
BOOL IsTimeFormat24Hours();
CString GetTimeDesignator(BOOL bAM);
CString GetTimeSeparator();
BOOL IsDayFirstInDateFormat();
CString GetDateSeparator();

// floor(x + 0.5): halves go up.
int Round(double x);
BOOL IsOneDay(const COleDateTime& a, const COleDateTime& b);
// The date's day at 00:00.
COleDateTime DARADayOf(const COleDateTime& date);
// The date's day in the user's locale through a GetDateFormatW picture;
// empty when the picture is refused.
CString DARAFormatDate(const COleDateTime& date, const CString& picture);
// The bold (weight 700) and vertical (escapement and orientation 900) forms
// of a font that the views and printing draw captions with; the old forms
// are deleted first.
void DARAMakeFontForms(const LOGFONT& lf, CFont& bold, CFont& vertical);
// The caption pictures of a week's days, most detailed first: the two-part
// ones under draw flag 0x800, else by the locale's order of day and month.
void DARAGetWeekCaptionFormats(DWORD drawFlags, CArray<CString, const CString&>& pictures);
// The same for the day views, whose shortest picture is the numeric date.
void DARAGetDayCaptionFormats(DWORD drawFlags, CArray<CString, const CString&>& pictures);
// The caption of a month cell: the day, with the month on the first cell and
// on the first of a month and the year on 1 January; shorter forms when the
// text is wider than the width less 4 (compact: the two-part captions).
CString DARAGetMonthCellCaption(CDC* pDC, const COleDateTime& day, BOOL bFirst, int width, BOOL compact);
// The name of a day in a row of weekday names, then the day moves on; with
// a compressed weekend Saturday and Sunday share one name ("Sat/Sun").
CString DARANextWeekdayName(COleDateTime& day, BOOL compressWeekend, const CString& picture);
// The mark of a point in time: a right triangle in the top right corner
// of the box, one box width high.
void DARADrawPointMarker(CDC* pDC, const CRect& box, COLORREF fill, COLORREF outline);
// The labels of an hour (0..23) on a time scale. With rows of an hour the
// whole label: "%2d" and the separator and "00", at midnight and noon on a
// 12-hour clock "12 " and the designator; with shorter rows the hour number
// for the large print, and in minutes what goes beside it: "00", or the
// designator at 12 on a 12-hour clock (and where bDesignator asks for it).
CString DARAGetHourLabel(int hour, BOOL is24, BOOL hourRows, const CString& separator, const CString& am,
                         const CString& pm, CString* minutes = nullptr, BOOL bDesignator = FALSE);
BOOL IsAppointmentInDate(const CDARAAppointment& app, const COleDateTime& date);

// Time text. Flags: 1 no minutes and seconds, 2 no seconds, 4 the AM/PM
// marker even on a 24-hour picture, 8 force the 24-hour picture.
enum { DARA_TIME_NOMINUTES = 1, DARA_TIME_NOSECONDS = 2, DARA_TIME_MARKER = 4, DARA_TIME_24H = 8 };
// The picture FormatTime hands to GetTimeFormatW for the hour of day.
CString DARABuildTimePicture(DWORD flags, int hour);
CString DARAFormatTime(const COleDateTime& date, DWORD flags, BOOL bSystemFormat);

// The planner's order of appointments (-1, 0, 1) and an in-place sort into it.
int DARACompareAppointments(const CDARAAppointment* a, const CDARAAppointment* b);
void DARASortAppointments(CDARAAppointment** items, INT_PTR count);

// A new object of the class when it is derived from pBase (the caller owns
// it); null for a missing class or another one.
CObject* DARACreateObjectOf(CRuntimeClass* pClass, CRuntimeClass* pBase);

// The helpers under the name the planner's classes know them by.
namespace CDARAPlannerHelpers {
using ::GetDateSeparator;
using ::GetFirstDayOfWeekDate;
using ::GetTimeDeltaInMinutes;
using ::GetTimeDesignator;
using ::GetTimeSeparator;
using ::IsAppointmentInDate;
using ::IsDayFirstInDateFormat;
using ::IsOneDay;
using ::IsTimeFormat24Hours;
using ::Round;
}  // namespace CDARAPlannerHelpers
