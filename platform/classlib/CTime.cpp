/*
 * Converts between calendar fields, file times and a count of seconds since 1970, and turns times
 * and spans into text. Local fields go in through MakeLocal, which yields 0 on failure; they come
 * out through GetLocalTm, on which the field getters, GetAsSystemTime and Format rely. Each call
 * converts m_time afresh, so nothing is cached.
 */
#include "classlib/CTime.h"

namespace {

// Seconds between 1601-01-01 (file times) and 1970-01-01, in 100 ns units.
const ULONGLONG kUnixEpochInFileTime = 116444736000000000ULL;

// The C library counts years from 1900 and months from 0, and carries fields that are out of
// range: month 13 of 2023 becomes January 2024. Its failure value -1 is turned into 0.
__time64_t MakeLocal(int year, int month, int day, int hour, int minute, int second, int dst)
{
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = dst;
    __time64_t result = _mktime64(&fields);
    return result == -1 ? 0 : result;
}

}  // namespace

// The cast makes the whole nested sum 64-bit, as 30000 days in seconds would overflow 32 bits. 1
// day, 2:03:04 gives 26 hours, 1563 minutes, 93784 seconds.
CTimeSpan::CTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_timeSpan(seconds + 60 * (minutes + 60 * (hours + static_cast<__time64_t>(24) * days)))
{
}

CString CTimeSpan::Format(LPCWSTR format) const
{
    CString out;
    for (const wchar_t* p = format ? format : L""; *p; ++p) {
        if (*p != L'%') {
            out.AppendChar(*p);
            continue;
        }
        switch (*++p) {
        case L'D': out.AppendFormat(L"%lld", static_cast<long long>(GetDays())); break;
        case L'H': out.AppendFormat(L"%02ld", static_cast<long>(GetHours())); break;
        case L'M': out.AppendFormat(L"%02ld", static_cast<long>(GetMinutes())); break;
        case L'S': out.AppendFormat(L"%02ld", static_cast<long>(GetSeconds())); break;
        case L'%': out.AppendChar(L'%'); break;
        // A lone percent sign at the end is dropped. Returning here keeps the loop's ++p from
        // stepping past the terminator.
        case 0: return out;
        // Unknown codes are copied through with their percent sign.
        default: out.AppendChar(L'%'); out.AppendChar(*p); break;
        }
    }
    return out;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
    : m_time(MakeLocal(year, month, day, hour, minute, second, dst))
{
}

CTime::CTime(const SYSTEMTIME& time, int dst)
    : m_time(MakeLocal(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, dst))
{
}

CTime::CTime(const FILETIME& time, int)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    // The subtraction is unsigned and would wrap for times before 1970, so those become 0.
    // Fractions of a second are cut off.
    m_time = value.QuadPart >= kUnixEpochInFileTime
                 ? static_cast<__time64_t>((value.QuadPart - kUnixEpochInFileTime) / 10000000ULL)
                 : 0;
}

CTime CTime::GetCurrentTime()
{
    return CTime(_time64(nullptr));
}

bool CTime::GetLocalTm(struct tm* local) const
{
    return _localtime64_s(local, &m_time) == 0;
}

bool CTime::GetGmtTm(struct tm* utc) const
{
    return _gmtime64_s(utc, &m_time) == 0;
}

// The offset turns the C library's numbering into the caller's: tm_year 124 gives 2024. It is not
// added to the -1 of a failure.
int CTime::LocalField(int tm::*field, int offset) const
{
    struct tm local;
    return GetLocalTm(&local) ? local.*field + offset : -1;
}

int CTime::GetYear() const { return LocalField(&tm::tm_year, 1900); }
int CTime::GetMonth() const { return LocalField(&tm::tm_mon, 1); }
int CTime::GetDay() const { return LocalField(&tm::tm_mday); }
int CTime::GetHour() const { return LocalField(&tm::tm_hour); }
int CTime::GetMinute() const { return LocalField(&tm::tm_min); }
int CTime::GetSecond() const { return LocalField(&tm::tm_sec); }
int CTime::GetDayOfWeek() const { return LocalField(&tm::tm_wday, 1); }

bool CTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    struct tm f;
    if (!GetLocalTm(&f))
        return false;
    time = SYSTEMTIME{};
    time.wYear = static_cast<WORD>(f.tm_year + 1900);
    time.wMonth = static_cast<WORD>(f.tm_mon + 1);
    time.wDay = static_cast<WORD>(f.tm_mday);
    // Sunday is 0 here, as SYSTEMTIME has it, unlike the 1 of GetDayOfWeek.
    time.wDayOfWeek = static_cast<WORD>(f.tm_wday);
    time.wHour = static_cast<WORD>(f.tm_hour);
    time.wMinute = static_cast<WORD>(f.tm_min);
    time.wSecond = static_cast<WORD>(f.tm_sec);
    return true;
}

// Takes the fields as they are, with no zone shift, so the caller's choice of local or UTC
// breakdown decides what is shown.
CString CTime::FormatTm(const struct tm& f, LPCWSTR format)
{
    COleDateTime date(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    return date.Format(format);
}

CString CTime::Format(LPCWSTR format) const
{
    struct tm f;
    return GetLocalTm(&f) ? FormatTm(f, format) : CString();
}

CString CTime::FormatGmt(LPCWSTR format) const
{
    struct tm f;
    return GetGmtTm(&f) ? FormatTm(f, format) : CString();
}
