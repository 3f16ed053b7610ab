#include "engine/ItemFilters.h"

#include "classlib/ComDispatch.h"
#include "classlib/OleDateTime.h"
#include "engine/EngineState.h"
#include "engine/ItemTextFile.h"

#include <cmath>
#include <cstring>

namespace {

// Days back for each period index; other indexes count 0 days.
const int kPeriodDays[] = { 0, 7, 14, 21, 30, 90, 180, 270, 365, 730, 1095 };

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Reads a decimal number as atoi would: leading blanks, a sign, digits up to
// the first other character; no digits give 0. The text is at most 19
// characters, as the 8-bit buffer it would pass through.
int ReadNumber(const CString& text)
{
    CString t = text.Left(19);
    int i = 0;
    const int n = t.GetLength();
    while (i < n && (t[i] == L' ' || t[i] == L'\t' || t[i] == L'\n' || t[i] == L'\r' || t[i] == L'\v' || t[i] == L'\f'))
        ++i;
    bool negative = false;
    if (i < n && (t[i] == L'+' || t[i] == L'-')) {
        negative = t[i] == L'-';
        ++i;
    }
    long long value = 0;
    while (i < n && t[i] >= L'0' && t[i] <= L'9') {
        value = value * 10 + (t[i] - L'0');
        if (value > 2147483647LL)
            value = 2147483647LL;
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

bool IsItemClass(const CString& className, const wchar_t* kind)
{
    // Add-ons may append parts to a class name ("GW.MESSAGE.TASK.PROJECTX"):
    // the kind is the name itself or a dotted prefix of it.
    CString upper = className;
    upper.MakeUpper();
    CString prefix(kind);
    prefix.MakeUpper();
    if (upper.GetLength() < prefix.GetLength() || upper.Left(prefix.GetLength()) != prefix)
        return false;
    return upper.GetLength() == prefix.GetLength() || upper[prefix.GetLength()] == L'.';
}

int ItemTypeFromClassName(const CString& className)
{
    CString upper = className;
    upper.MakeUpper();
    // An add-on's appointment class ("GW.MESSAGE.APPOINTMENT.X") is still an appointment:
    // taken for mail, its calendar data would not reach the calendar.
    if (IsItemClass(upper, L"GW.MESSAGE.APPOINTMENT"))
        return ITEM_TYPE_APPOINTMENT;
    if (upper.Find(L"GW.MESSAGE.TASK") >= 0)
        return ITEM_TYPE_TASK;
    return ITEM_TYPE_MAIL;
}

DATE DayOfDate(DATE date)
{
    // OLE dates keep the day in the integer part and the time of day in the
    // magnitude of the fraction, also before 1899: truncation drops the time.
    return std::trunc(date);
}

bool MakeDate(int year, int month, int day, DATE& out)
{
    static const int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    if (day > last)
        return false;
    // 1899-12-30 is day 0 of OLE dates.
    out = static_cast<DATE>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
    return true;
}

bool ParseFilterDate(const CString& text, int& day, int& month, int& year)
{
    if (text.IsEmpty() || text.GetLength() < 9)
        return false;
    int p1 = text.Find(L'/');
    if (p1 < 0)
        return false;
    int p2 = text.Find(L'/', p1 + 1);
    if (p2 < 0)
        return false;
    CString monthText = text.Left(p1);
    CString dayText = text.Mid(p1 + 1, 2);
    CString yearText = text.Right(4);
    if (monthText.IsEmpty() || dayText.IsEmpty() || yearText.IsEmpty())
        return false;
    month = ReadNumber(monthText);
    day = ReadNumber(dayText);
    year = ReadNumber(yearText);
    return true;
}

bool ParseDateRange(const char* text, DATE& from, DATE& to)
{
    if (!text || !*text)
        return false;
    // The slot is at most 24 characters and a NUL; never read past it.
    char slot[ENG_DATE_RANGE_BYTES] = {};
    CopyFieldText(slot, sizeof slot, text, strnlen(text, sizeof slot - 1));
    CString wide(slot);  // through the ANSI code page
    int dollar = wide.Find(L'$');
    if (dollar < 0)
        return false;
    CString fromText = wide.Left(dollar);
    CString toText = wide.Mid(dollar + 1);
    int d = 0, m = 0, y = 0;
    if (fromText.IsEmpty() || !ParseFilterDate(fromText, d, m, y) || !MakeDate(y, m, d, from))
        return false;
    if (toText.IsEmpty() || !ParseFilterDate(toText, d, m, y) || !MakeDate(y, m, d, to))
        return false;
    return true;
}

bool IsInPeriod(int periodIndex, DATE itemDate, bool itemDateValid, DATE now)
{
    if (periodIndex == 0)
        return true;
    if (!itemDateValid)
        return false;
    DATE day = DayOfDate(itemDate);
    int daysBack = periodIndex >= 1 && periodIndex <= 10 ? kPeriodDays[periodIndex] : 0;
    return day >= now - daysBack && day <= now;
}

bool IsInDateRanges(const CSaveOptions& options, DATE itemDate, bool itemDateValid)
{
    if (options.dateRangeCount <= 0 || !itemDateValid)
        return false;
    DATE day = DayOfDate(itemDate);
    const int slots = static_cast<int>(ENG_DATE_RANGE_SLOTS);
    int count = options.dateRangeCount > slots ? slots : options.dateRangeCount;
    for (int i = 0; i < count; ++i) {
        DATE from = 0, to = 0;
        if (!ParseDateRange(options.dateRanges[i], from, to))
            continue;
        if (from <= day && day <= to)
            return true;
    }
    return false;
}

bool MatchesDateFilter(const CSaveOptions& options, DATE itemDate, bool itemDateValid, DATE now)
{
    switch (options.dateFilterMode) {
    case 0:
        return IsInPeriod(options.periodIndex, itemDate, itemDateValid, now);
    case 1:
        return IsInDateRanges(options, itemDate, itemDateValid);
    default:
        return true;
    }
}

bool IsItemSelected(IDispatch* message)
{
    if (!message)
        return false;
    const CSaveOptions& options = EngineState().m_saveOptions;
    std::wstring className;
    CComDispatch::GetString(message, L"ClassName", className);
    if (className.size() > 499)
        className.resize(499);
    switch (ItemTypeFromClassName(CString(className.c_str()))) {
    case ITEM_TYPE_APPOINTMENT:
        if (!options.includeCalendar)
            return false;
        break;
    case ITEM_TYPE_TASK:
        if (!options.includeTasks)
            return false;
        break;
    default:
        if (!options.includeMail)
            return false;
        break;
    }
    // The date the item text writes as its creation date and the item list shows.
    DATE created = 0;
    bool valid = ReadItemDate(message, created);
    SYSTEMTIME local;
    ::GetLocalTime(&local);
    DATE now = 0;
    ::SystemTimeToVariantTime(&local, &now);
    return MatchesDateFilter(options, created, valid, now);
}
