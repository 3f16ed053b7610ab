/*
 * Keeps a date as an OLE DATE with a status and converts it to and from calendar fields, text and
 * spans. A DATE counts days from 30 December 1899 with the time as its fraction, which runs
 * forward even below zero; sums, differences and ordering therefore go through GwOleDateToLinear
 * and GwLinearToOleDate. The getters and the pattern form of Format read their fields through
 * Split, which needs a valid status. Calendar arithmetic counts days from 1 January 1970, and
 * kOleEpochFromUnixDays shifts between the two.
 */
#include "classlib/OleDateTime.h"

#include <cmath>

// Days from 1 January 1970 to a Gregorian date, negative before it. The date must already be a
// real one, as no field is checked.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    // For 1 January 1970 the shifted year is 1969: era 4, year 369 of the era, day 306 of the
    // year. That makes 4 * 146097 + 135080 - 719468 = 0.
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

namespace {

const double kMinDate = -657434.0;           // 1 January 100
const double kMaxDate = 2958465.99999999;    // 31 December 9999, end of day
const long long kOleEpochFromUnixDays = 25569;  // 1899-12-30 is 25569 days before 1970-01-01

// The inverse of DaysFromCivil, with the same years from March and eras of 400 years, each 146097
// days long.
void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; a plain division would run into the next
    // year too early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month)
{
    static const int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

const wchar_t* const kDayNames[] = { L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday" };
const wchar_t* const kMonthNames[] = { L"January", L"February", L"March", L"April", L"May", L"June", L"July",
                                       L"August", L"September", L"October", L"November", L"December" };

}  // namespace

// Puts a DATE on an even scale where later is always larger. For -1.25, 29 December 1899 at 06:00,
// the whole part is -1 and the quarter day is added forward, giving -0.75.
double GwOleDateToLinear(DATE value)
{
    if (value >= 0)
        return value;
    double whole = std::ceil(value);
    return whole + (whole - value);
}

// Reverses this: -0.75 has the floor -1 and the fraction 0.25, which gives -1.25. Whole days pass
// through unchanged.
DATE GwLinearToOleDate(double linear)
{
    if (linear >= 0)
        return linear;
    double whole = std::floor(linear);
    double fraction = linear - whole;
    return fraction == 0 ? whole : whole - fraction;
}

COleDateTimeSpan::COleDateTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_span(days + (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0)
{
}

// The value is kept even when it is out of range; only the status tells. NaN fails both
// comparisons and so becomes invalid.
COleDateTime::COleDateTime(DATE value) : m_dt(value)
{
    m_status = (value >= kMinDate && value <= kMaxDate) ? valid : invalid;
}

COleDateTime::COleDateTime(const VARIANT& value)
{
    if (value.vt == VT_NULL) {
        m_status = null;
        return;
    }
    VARIANT converted;
    // VariantChangeType clears its target before writing, so the target must be initialised first.
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_DATE))) {
        m_status = invalid;
        return;
    }
    *this = COleDateTime(converted.date);
    VariantClear(&converted);
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

// Milliseconds are dropped.
COleDateTime::COleDateTime(const SYSTEMTIME& time)
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return COleDateTime(now);
}

// Returns 0 on success and 1 on bad fields, which also reset the value to 0. Fields are not
// carried over: 30 February or second 60 is refused.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The month is tested before DaysInMonth is called, which relies on it.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kOleEpochFromUnixDays;
    double linear = static_cast<double>(days) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    m_dt = GwLinearToOleDate(linear);
    m_status = valid;
    return 0;
}

bool COleDateTime::Split(Fields& f) const
{
    // Written as a negated range test so that NaN is refused too.
    if (m_status != valid || !(m_dt >= kMinDate && m_dt <= kMaxDate))
        return false;
    // Rounded to the nearest second.
    long long seconds = std::llround(GwOleDateToLinear(m_dt) * 86400.0);
    // Rounds down for negative values: -64800 seconds gives day -1, leaving 21600 seconds, 06:00.
    // Plain division would give day 0 and a negative time.
    long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long secondOfDay = seconds - days * 86400;
    CivilFromDays(days - kOleEpochFromUnixDays, f.year, f.month, f.day);
    f.hour = static_cast<int>(secondOfDay / 3600);
    f.minute = static_cast<int>(secondOfDay / 60 % 60);
    f.second = static_cast<int>(secondOfDay % 60);
    long long unixDays = days - kOleEpochFromUnixDays;  // 1970-01-01 was a Thursday
    // Sunday is 1. The added 7 keeps the remainder positive before 1970, and 4 stands for
    // Thursday: day 0 gives 5, day -1 gives 4.
    f.dayOfWeek = static_cast<int>(((unixDays % 7) + 7 + 4) % 7) + 1;
    f.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(f.year, 1, 1)) + 1;
    return true;
}

// Each getter splits the date anew and returns -1 unless it is valid.
int COleDateTime::GetYear() const { Fields f; return Split(f) ? f.year : -1; }
int COleDateTime::GetMonth() const { Fields f; return Split(f) ? f.month : -1; }
int COleDateTime::GetDay() const { Fields f; return Split(f) ? f.day : -1; }
int COleDateTime::GetHour() const { Fields f; return Split(f) ? f.hour : -1; }
int COleDateTime::GetMinute() const { Fields f; return Split(f) ? f.minute : -1; }
int COleDateTime::GetSecond() const { Fields f; return Split(f) ? f.second : -1; }
int COleDateTime::GetDayOfWeek() const { Fields f; return Split(f) ? f.dayOfWeek : -1; }
int COleDateTime::GetDayOfYear() const { Fields f; return Split(f) ? f.dayOfYear : -1; }

// Leaves time untouched when the date is not valid.
bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    Fields f;
    if (!Split(f))
        return false;
    time.wYear = static_cast<WORD>(f.year);
    time.wMonth = static_cast<WORD>(f.month);
    time.wDay = static_cast<WORD>(f.day);
    // SYSTEMTIME counts the weekday from Sunday as 0, Split from 1.
    time.wDayOfWeek = static_cast<WORD>(f.dayOfWeek - 1);
    time.wHour = static_cast<WORD>(f.hour);
    time.wMinute = static_cast<WORD>(f.minute);
    time.wSecond = static_cast<WORD>(f.second);
    time.wMilliseconds = 0;
    return true;
}

// Expands strftime-like patterns with fixed English names. A null date gives an empty string, and
// a null pattern does so for a valid date.
CString COleDateTime::Format(LPCWSTR format) const
{
    if (m_status == null)
        return CString();
    Fields f;
    if (!Split(f))
        return CString(L"Invalid DateTime");
    CString out;
    for (const wchar_t* p = format ? format : L""; *p; ++p) {
        if (*p != L'%') {
            out.AppendChar(*p);
            continue;
        }
        ++p;
        bool noPad = false;
        // A # after the percent sign drops leading zeros: the 5th is 05 with %d and 5 with %#d.
        if (*p == L'#') {
            noPad = true;
            ++p;
        }
        const wchar_t* two = noPad ? L"%d" : L"%02d";
        // Hours 0 and 12 both show as 12, and 13 as 1.
        int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
        switch (*p) {
        case L'Y': out.AppendFormat(L"%d", f.year); break;
        case L'y': out.AppendFormat(two, f.year % 100); break;
        case L'm': out.AppendFormat(two, f.month); break;
        case L'd': out.AppendFormat(two, f.day); break;
        case L'H': out.AppendFormat(two, f.hour); break;
        case L'I': out.AppendFormat(two, hour12); break;
        case L'M': out.AppendFormat(two, f.minute); break;
        case L'S': out.AppendFormat(two, f.second); break;
        case L'p': out += f.hour < 12 ? L"AM" : L"PM"; break;
        case L'j': out.AppendFormat(noPad ? L"%d" : L"%03d", f.dayOfYear); break;
        case L'a': out.Append(kDayNames[f.dayOfWeek - 1], 3); break;
        case L'A': out += kDayNames[f.dayOfWeek - 1]; break;
        case L'b': out.Append(kMonthNames[f.month - 1], 3); break;
        case L'B': out += kMonthNames[f.month - 1]; break;
        // The combined forms call Format again with a fixed month-first pattern, whatever the
        // user's locale.
        case L'x': out += Format(L"%m/%d/%y"); break;
        case L'X': out += Format(L"%H:%M:%S"); break;
        case L'c': out += Format(L"%m/%d/%y %H:%M:%S"); break;
        case L'%': out.AppendChar(L'%'); break;
        // The pattern ended right after a percent sign; returning here keeps the loop from
        // stepping past the terminator.
        case 0: return out;
        default: out.AppendChar(L'%'); out.AppendChar(*p); break;
        }
    }
    return out;
}

// Leaves layout and language to the system for the given locale, passing the DATE on without the
// rounding done in Split.
CString COleDateTime::Format(DWORD flags, LCID locale) const
{
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString(L"Invalid DateTime");
    BSTR text = nullptr;
    if (FAILED(VarBstrFromDate(m_dt, locale, flags, &text)))
        return CString();
    CString result(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return result;
}

// The parsed value goes through the DATE constructor, so its range is checked as well.
bool COleDateTime::ParseDateTime(LPCWSTR text, DWORD flags, LCID locale)
{
    DATE value = 0;
    if (!text || FAILED(VarDateFromStr(const_cast<LPOLESTR>(text), locale, flags, &value))) {
        m_dt = 0;
        m_status = invalid;
        return false;
    }
    *this = COleDateTime(value);
    return m_status == valid;
}

bool COleDateTime::operator==(const COleDateTime& o) const
{
    return m_status == o.m_status && m_dt == o.m_dt;
}

// Raw DATE values would sort wrongly below zero: -1.75 is 18:00 and -1.25 is 06:00 on the same
// day.
bool COleDateTime::operator<(const COleDateTime& o) const
{
    return GwOleDateToLinear(m_dt) < GwOleDateToLinear(o.m_dt);
}

// Adds on the linear scale: 0 plus a span of -0.25 becomes -1.75, 29 December 1899 at 18:00. A sum
// outside the supported range comes back invalid from the constructor.
COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) {
        COleDateTime r;
        r.m_status = invalid;
        return r;
    }
    return COleDateTime(GwLinearToOleDate(GwOleDateToLinear(m_dt) + span.m_span));
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return *this + (-span);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    COleDateTimeSpan span(GwOleDateToLinear(m_dt) - GwOleDateToLinear(other.m_dt));
    if (m_status != valid || other.m_status != valid)
        span.m_status = COleDateTimeSpan::invalid;
    return span;
}
