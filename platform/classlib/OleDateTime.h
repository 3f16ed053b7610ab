// Dates as OLE automation dates: days since 30 December 1899 in a double,
// the fraction being the time of day (for days before 1899 the fraction
// still counts forward from midnight). Valid from year 100 to 9999.
#pragma once

#include "classlib/String.h"

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar
// (negative before it); any year, months 1-12.
long long DaysFromCivil(long long year, unsigned month, unsigned day);

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    explicit COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
    LONG GetDays() const { return static_cast<LONG>(m_span); }
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    COleDateTimeSpan operator-() const { COleDateTimeSpan r(-m_span); r.m_status = m_status; return r; }
    bool operator==(const COleDateTimeSpan& o) const { return m_status == o.m_status && m_span == o.m_span; }
    bool operator<(const COleDateTimeSpan& o) const { return m_span < o.m_span; }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(DATE value);
    COleDateTime(const VARIANT& value);  // converted to a date, invalid when it cannot be
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    COleDateTime(const SYSTEMTIME& time);

    static COleDateTime GetCurrentTime();  // local time

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // Each sets the status: invalid when a field is out of range.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    // Fields; -1 when the date is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January
    bool GetAsSystemTime(SYSTEMTIME& time) const;

    // strftime-like: %Y %y %m %d %H %I %M %S %p %j %a %A %b %B %%, and
    // %#m/%#d/... without leading zeros.
    CString Format(LPCWSTR format) const;
    // The platform's own date text (VarBstrFromDate).
    CString Format(DWORD flags = 0, LCID locale = LANG_USER_DEFAULT) const;
    // Parses through the platform (VarDateFromStr); false and invalid on failure.
    bool ParseDateTime(LPCWSTR text, DWORD flags = 0, LCID locale = LANG_USER_DEFAULT);

    // Chronological order.
    bool operator==(const COleDateTime& o) const;
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const;
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

private:
    struct Fields {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool Split(Fields& fields) const;
};

// Helpers on OLE dates.
double GwOleDateToLinear(DATE value);   // days, monotonic in time
DATE GwLinearToOleDate(double linear);
