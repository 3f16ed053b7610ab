// Which GroupWise messages an export selects: by item type and by date (a
// period reaching back from now, or a list of date ranges).
#pragma once

#include "classlib/String.h"
#include "engine/RequestIntake.h"

#include <oaidl.h>

enum {
    ITEM_TYPE_MAIL = 2,         // everything that is not a calendar item or a task
    ITEM_TYPE_APPOINTMENT = 3,
    ITEM_TYPE_TASK = 5,
};

int ItemTypeFromClassName(const CString& className);
// The class name is the kind ("GW.MESSAGE.PHONE") or the kind with parts
// appended after a dot; without regard to case.
bool IsItemClass(const CString& className, const wchar_t* kind);

// The message passes the type flags and the date filter of the last save
// request, measured against the local clock.
bool IsItemSelected(IDispatch* message);

// The pieces, with the settings and the clock passed in. Dates are OLE
// automation dates; an item date that could not be read is never inside a
// date filter (it still passes "no limit" and "no date filter").
bool MatchesDateFilter(const CSaveOptions& options, DATE itemDate, bool itemDateValid, DATE now);
bool IsInPeriod(int periodIndex, DATE itemDate, bool itemDateValid, DATE now);
bool IsInDateRanges(const CSaveOptions& options, DATE itemDate, bool itemDateValid);

// "MM/DD/YYYY$MM/DD/YYYY" in the converter's 8-bit form; true with both days
// at midnight when both sides are valid calendar dates.
bool ParseDateRange(const char* text, DATE& from, DATE& to);
// One side: month before the first '/', the two characters after it as day,
// the last four characters as year; a second '/' must exist.
bool ParseFilterDate(const CString& text, int& day, int& month, int& year);

// The calendar day of an OLE date at midnight.
DATE DayOfDate(DATE date);
// Midnight of a Gregorian calendar date (years 0-9999); false when invalid.
bool MakeDate(int year, int month, int day, DATE& out);
