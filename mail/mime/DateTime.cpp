/*
 * Converts dates between calendar fields, day counts, OLE dates and SystemTimeValue, and finds the
 * UTC bias for a given moment. Two helpers carry the calendar work, one turning a civil date into
 * days since 1970-01-01 and the other going back. Bias queries enter through MailTimeZone, which
 * hands them to the process-wide override if one is set, else to the Windows rules or the C
 * library. Biases share one sign throughout: UTC = local + bias, so zones east of Greenwich are
 * negative.
 */
#include "mime/DateTime.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Days before each month in a common year, indexed by month 1..12; slot 0 is padding. Callers add
// the leap day themselves.
const int kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(long long z, int& y, int& m, int& d)
{
    // Moves the origin to 0000-03-01. Years then start in March, so a leap day falls at the end of
    // a year and cannot shift later months. Day 0 becomes 719468: era 4, year of era 369, day of
    // year 306, which comes out as 1970-01-01.
    z += 719468;
    // Division truncates toward zero, so negative values are biased first to get the floor; doe
    // then stays within 0..146096.
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = (unsigned)(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long yy = (long long)yoe + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = (int)(doy - (153 * mp + 2) / 5 + 1);
    m = (int)(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the previous March-based year, so they get one year back.
    y = (int)(yy + (m <= 2));
}

// Inverse of civilFromDays, with the same March-based year and 400-year eras of 146097 days.
long long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = (unsigned)(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// Minutes since a fixed origin, for ordering local times within one year.
long long minuteStamp(int y, int mo, int d, int h, int mi)
{
    return daysFromCivil(y, mo, d) * 1440 + h * 60 + mi;
}

int ruleDay(int year, const MailZoneRule& r)
{
    // Finds the first matching weekday, then steps on by whole weeks. Week 5 may overshoot and is
    // pulled back: for the last Sunday of October 2024 the first is the 6th, week 5 gives 34, and
    // the loop returns 27.
    int first = dayOfWeek(year, r.month, 1);
    int day = 1 + ((r.dayOfWeek - first + 7) % 7) + (r.week - 1) * 7;
    int len = daysInMonth(year, r.month);
    while (day > len)
        day -= 7;
    return day;
}

#ifndef _WIN32
// Windows builds read the system clock itself (setCurrentUtc).
void fromUnixTime(time_t t, bool local, SystemTimeValue& v)
{
    struct tm tmv;
    if (local)
        localtime_r(&t, &tmv);
    else
        gmtime_r(&t, &tmv);
    // struct tm counts years from 1900 and months from 0; SystemTimeValue holds the full year and
    // months from 1.
    v.m_year = (uint16_t)(tmv.tm_year + 1900);
    v.m_month = (uint16_t)(tmv.tm_mon + 1);
    v.m_day = (uint16_t)tmv.tm_mday;
    v.m_dayOfWeek = (uint16_t)tmv.tm_wday;
    v.m_hour = (uint16_t)tmv.tm_hour;
    v.m_minute = (uint16_t)tmv.tm_min;
    v.m_second = (uint16_t)tmv.tm_sec;
    v.m_milliseconds = 0;
    v.m_isLocal = local;
}
#endif

#ifndef _WIN32
// Native builds ask the C library (which honours TZ).
class SystemZone : public TimeZoneSource
{
public:
    int biasAtLocal(const SystemTimeValue& v) const override
    {
        struct tm tmv;
        memset(&tmv, 0, sizeof(tmv));
        tmv.tm_year = v.m_year - 1900;
        tmv.tm_mon = v.m_month - 1;
        tmv.tm_mday = v.m_day;
        tmv.tm_hour = v.m_hour;
        tmv.tm_min = v.m_minute;
        tmv.tm_sec = v.m_second;
        // A negative value makes mktime decide whether daylight time applies to this date; 0 would
        // force standard time.
        tmv.tm_isdst = -1;
        time_t t = mktime(&tmv);
        return biasOf(t);
    }
    int biasAtUtc(const SystemTimeValue& v) const override
    {
        // The seconds are computed by hand because mktime would read the UTC fields as local time.
        long long days = daysFromCivil(v.m_year, v.m_month, v.m_day);
        time_t t = (time_t)(days * 86400 + v.m_hour * 3600 + v.m_minute * 60 + v.m_second);
        return biasOf(t);
    }
    int currentBias() const override { return biasOf(time(nullptr)); }

private:
    static int biasOf(time_t t)
    {
        struct tm tmv;
        localtime_r(&t, &tmv);
        // tm_gmtoff is seconds east of UTC, hence the sign change: one hour east is 3600 and gives
        // -60.
        return (int)(-tmv.tm_gmtoff / 60);
    }
};
#endif

// Not owned and shared by all MailTimeZone objects, so the source must outlive its use here.
const TimeZoneSource* g_zoneOverride = nullptr;

}  // namespace

// ---------------------------------------------------------------- calendar

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return len[month - 1];
}

int dayOfWeek(int year, int month, int day)
{
    long long d = daysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    // Day 0 was a Thursday, which is 4 when Sunday is 0. The remainder can be negative before
    // 1970: day -5 gives -1, corrected to 6, a Saturday.
    long long w = (d + 4) % 7;
    if (w < 0)
        w += 7;
    return (int)w;
}

bool oleDateFromParts(int year, int month, int day, int hour, int minute, int second, double& out)
{
    // A bad date yields 2.0, which is 1900-01-01, along with false. toOleDate and isBetween ignore
    // the result and go on with that value. Time fields out of range do not fail; each is set to 0
    // on its own.
    if (year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        out = 2.0;
        return false;
    }
    if (second > 59)
        second = 0;
    if (minute > 59)
        minute = 0;
    if (hour > 23)
        hour = 0;
    // year / 4 already counts the leap day of the year itself, so it is taken off again for dates
    // in January and February.
    long long days = 365LL * year + year / 4 - year / 100 + year / 400 + kDaysBefore[month] + day;
    if (month <= 2 && isLeapYear(year))
        days -= 1;
    // Makes 1899-12-30 day zero, as OLE dates require.
    days -= 693959;
    double t = (3600.0 * hour + 60.0 * minute + second) / 86400.0;
    // In a negative OLE date the fraction still counts forward from midnight, so it is subtracted:
    // 1899-12-29 06:00 is -1.25.
    out = days >= 0 ? (double)days + t : (double)days - t;
    return true;
}

bool partsFromOleDate(double date, MailTm& tm)
{
    // Written as a negated range test so that NaN is rejected too. tm is left untouched on
    // failure.
    if (!(date >= -657434.0 && date <= 2958465.0))
        return false;
    // Half a second, added away from zero, turns the later floor into rounding to the nearest
    // second. Without it a fraction stored slightly low would lose a second.
    double half = 0.5 / 86400.0;
    date += date >= 0 ? half : -half;
    double whole = date >= 0 ? floor(date) : ceil(date);
    long long days = (long long)whole;
    double frac = fabs(date - whole);
    long long secs = (long long)floor(frac * 86400.0);
    if (secs >= 86400)
        secs = 86399;
    int y, m, d;
    // 25569 is the OLE day number of 1970-01-01.
    civilFromDays(days - 25569, y, m, d);
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = (int)(secs / 3600);
    tm.tm_min = (int)(secs / 60 % 60);
    tm.tm_sec = (int)(secs % 60);
    long long w = (days + 693958) % 7;
    if (w < 0)
        w += 7;
    tm.tm_wday = (int)w;
    // Counts from 0, so 1 March 2024 gives 59 + 1 - 1 + 1 = 60.
    tm.tm_yday = kDaysBefore[m] + d - 1 + ((m > 2 && isLeapYear(y)) ? 1 : 0);
    return true;
}

// ---------------------------------------------------------------- SystemTimeValue

SystemTimeValue::SystemTimeValue()
{
    clear();
}

void SystemTimeValue::clear()
{
    m_year = m_month = m_dayOfWeek = m_day = m_hour = m_minute = m_second = m_milliseconds = 0;
    m_isLocal = false;
}

void SystemTimeValue::fromSystemTime(const uint16_t f[8])
{
    m_year = f[0];
    m_month = f[1];
    // The weekday precedes the day of the month in this layout.
    m_dayOfWeek = f[2];
    m_day = f[3];
    m_hour = f[4];
    m_minute = f[5];
    m_second = f[6];
    m_milliseconds = f[7];
    m_isLocal = false;
}

#ifdef _WIN32
void SystemTimeValue::fromSystemTime(const _SYSTEMTIME& st)
{
    const uint16_t f[8] = {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond,
                           st.wMilliseconds};
    fromSystemTime(f);
}

void SystemTimeValue::toSystemTime(_SYSTEMTIME& st) const
{
    st.wYear = m_year;
    st.wMonth = m_month;
    st.wDayOfWeek = m_dayOfWeek;
    st.wDay = m_day;
    st.wHour = m_hour;
    st.wMinute = m_minute;
    st.wSecond = m_second;
    st.wMilliseconds = m_milliseconds;
}
#endif

void SystemTimeValue::setCurrentUtc()
{
#ifdef _WIN32
    SYSTEMTIME now;
    GetSystemTime(&now);
    fromSystemTime(now);
#else
    fromUnixTime(time(nullptr), false, *this);
#endif
}

void SystemTimeValue::setCurrentLocal()
{
#ifdef _WIN32
    SYSTEMTIME now;
    GetLocalTime(&now);
    fromSystemTime(now);
    // Must follow fromSystemTime, which resets the flag.
    m_isLocal = true;
#else
    fromUnixTime(time(nullptr), true, *this);
#endif
}

double SystemTimeValue::toOleDate() const
{
    // Milliseconds and the local flag are not carried into the OLE date.
    double d = 0;
    oleDateFromParts(m_year, m_month, m_day, m_hour, m_minute, m_second, d);
    return d;
}

void SystemTimeValue::fromOleDate(double date)
{
    MailTm tm;
    // A date out of range becomes the current UTC time, which also clears m_isLocal; on success
    // the flag keeps its value.
    if (!partsFromOleDate(date, tm)) {
        setCurrentUtc();
        return;
    }
    m_year = (uint16_t)(tm.tm_year + 1900);
    m_month = (uint16_t)(tm.tm_mon + 1);
    m_dayOfWeek = (uint16_t)tm.tm_wday;
    m_day = (uint16_t)tm.tm_mday;
    m_hour = (uint16_t)tm.tm_hour;
    m_minute = (uint16_t)tm.tm_min;
    m_second = (uint16_t)tm.tm_sec;
    m_milliseconds = 0;
}

void SystemTimeValue::addDays(int n)
{
    fromOleDate(toOleDate() + n);
}

bool SystemTimeValue::isBetween(int m1, int d1, int y1, int m2, int d2, int y2) const
{
    double v = toOleDate(), a = 0, b = 0;
    // Both bounds are taken at 02:00 and are inclusive.
    oleDateFromParts(y1, m1, d1, 2, 0, 0, a);
    oleDateFromParts(y2, m2, d2, 2, 0, 0, b);
    return v >= a && v <= b;
}

// ---------------------------------------------------------------- zones

bool RuleTimeZone::inDaylightLocal(const SystemTimeValue& v) const
{
    const MailZoneRule& ds = m_info.daylightDate;
    const MailZoneRule& st = m_info.standardDate;
    if (ds.month == 0 || st.month == 0)
        return false;
    int y = v.m_year;
    long long t = minuteStamp(y, v.m_month, v.m_day, v.m_hour, v.m_minute);
    long long start = minuteStamp(y, ds.month, ruleDay(y, ds), ds.hour, 0);
    // The return to standard time is stated in daylight time.
    long long end = minuteStamp(y, st.month, ruleDay(y, st), st.hour, 0);
    if (start < end)
        return t >= start && t < end;
    // Daylight time spans the new year, as in the southern hemisphere: with a start in October and
    // an end in April, January passes through t < end.
    return t >= start || t < end;
}

int RuleTimeZone::biasAtLocal(const SystemTimeValue& local) const
{
    return m_info.bias + (inDaylightLocal(local) ? m_info.daylightBias : m_info.standardBias);
}

int RuleTimeZone::biasAtUtc(const SystemTimeValue& utc) const
{
    // The rules are stated in local time, so UTC is first shifted by the standard bias. Seconds
    // and weekday stay as copied, since inDaylightLocal reads neither.
    SystemTimeValue standardLocal = utc;
    long long mins = minuteStamp(utc.m_year, utc.m_month, utc.m_day, utc.m_hour, utc.m_minute) -
                     (m_info.bias + m_info.standardBias);
    // Floor division, so that rem stays within 0..1439: -1 minute becomes day -1 with rem 1439, or
    // 23:59.
    long long days = mins >= 0 ? mins / 1440 : -((-mins + 1439) / 1440);
    long long rem = mins - days * 1440;
    int y, m, d;
    civilFromDays(days, y, m, d);
    standardLocal.m_year = (uint16_t)y;
    standardLocal.m_month = (uint16_t)m;
    standardLocal.m_day = (uint16_t)d;
    standardLocal.m_hour = (uint16_t)(rem / 60);
    standardLocal.m_minute = (uint16_t)(rem % 60);
    return biasAtLocal(standardLocal);
}

int RuleTimeZone::currentBias() const
{
    SystemTimeValue now;
    now.setCurrentUtc();
    return biasAtUtc(now);
}

MailTimeZone::MailTimeZone() : m_inDaylight(false), m_rules(MailZoneInfo())
{
#ifdef _WIN32
    if (g_zoneOverride)
        return;
    TIME_ZONE_INFORMATION tzi;
    memset(&tzi, 0, sizeof(tzi));
    DWORD id = GetTimeZoneInformation(&tzi);
    m_inDaylight = id == TIME_ZONE_ID_DAYLIGHT;
    m_zone.bias = (int)tzi.Bias;
    m_zone.standardBias = (int)tzi.StandardBias;
    m_zone.daylightBias = (int)tzi.DaylightBias;
    // In these switch dates wDay holds the week number 1..5, not a day of the month.
    m_zone.standardDate = {tzi.StandardDate.wMonth, tzi.StandardDate.wDay, tzi.StandardDate.wDayOfWeek,
                           tzi.StandardDate.wHour};
    m_zone.daylightDate = {tzi.DaylightDate.wMonth, tzi.DaylightDate.wDay, tzi.DaylightDate.wDayOfWeek,
                           tzi.DaylightDate.wHour};
    // RuleTimeZone keeps its own copy, so it is built only after m_zone is filled.
    m_rules = RuleTimeZone(m_zone);
#endif
}

MailTimeZone::~MailTimeZone() {}

void MailTimeZone::setSource(const TimeZoneSource* source)
{
    g_zoneOverride = source;
}

const TimeZoneSource* MailTimeZone::rules() const
{
    if (g_zoneOverride)
        return g_zoneOverride;
#ifdef _WIN32
    return &m_rules;
#else
    static SystemZone systemZone;
    return &systemZone;
#endif
}

int MailTimeZone::getBias() const
{
#ifdef _WIN32
    // Uses the state read when the object was made; the call below asks the source for the bias at
    // the time of the call.
    if (!g_zoneOverride)
        return m_zone.bias + (m_inDaylight ? m_zone.daylightBias : 0);
#endif
    return rules()->currentBias();
}

int MailTimeZone::getBiasAt(const SystemTimeValue& local) const
{
    return rules()->biasAtLocal(local);
}

int MailTimeZone::getBiasAtUtc(const SystemTimeValue& utc) const
{
    return rules()->biasAtUtc(utc);
}
