// Absolute times as seconds since 1 January 1970 UTC (64-bit), shown in
// local time; and spans of seconds between them.
#pragma once

#include "classlib/OleDateTime.h"
#include "classlib/String.h"

#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(__time64_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds);

    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() % 24); }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() % 60); }
    LONG GetSeconds() const { return static_cast<LONG>(m_timeSpan % 60); }
    __time64_t GetTimeSpan() const { return m_timeSpan; }
    // %D days, %H %M %S the parts of the day, %% a percent sign.
    CString Format(LPCWSTR format) const;

    CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_timeSpan + o.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_timeSpan - o.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan o) { m_timeSpan += o.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan o) { m_timeSpan -= o.m_timeSpan; return *this; }
    bool operator==(CTimeSpan o) const { return m_timeSpan == o.m_timeSpan; }
    bool operator!=(CTimeSpan o) const { return m_timeSpan != o.m_timeSpan; }
    bool operator<(CTimeSpan o) const { return m_timeSpan < o.m_timeSpan; }
    bool operator>(CTimeSpan o) const { return m_timeSpan > o.m_timeSpan; }
    bool operator<=(CTimeSpan o) const { return m_timeSpan <= o.m_timeSpan; }
    bool operator>=(CTimeSpan o) const { return m_timeSpan >= o.m_timeSpan; }

private:
    __time64_t m_timeSpan = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(__time64_t time) : m_time(time) {}
    // A local time; dst < 0 lets the system decide whether summer time applies.
    // A time the C library cannot represent gives 0 (GetTime() == 0).
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    CTime(const SYSTEMTIME& time, int dst = -1);  // local time
    CTime(const FILETIME& time, int dst = -1);    // UTC, as file times are

    static CTime GetCurrentTime();

    __time64_t GetTime() const { return m_time; }
    // Fields in local time (GetDayOfWeek: 1 = Sunday); -1 for a time the C
    // library cannot convert.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    bool GetLocalTm(struct tm* local) const;
    bool GetGmtTm(struct tm* utc) const;
    bool GetAsSystemTime(SYSTEMTIME& time) const;  // local time
    // The codes of COleDateTime::Format (%c in the C library's own form);
    // FormatGmt shows UTC.
    CString Format(LPCWSTR format) const;
    CString FormatGmt(LPCWSTR format) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }
    bool operator==(CTime o) const { return m_time == o.m_time; }
    bool operator!=(CTime o) const { return m_time != o.m_time; }
    bool operator<(CTime o) const { return m_time < o.m_time; }
    bool operator>(CTime o) const { return m_time > o.m_time; }
    bool operator<=(CTime o) const { return m_time <= o.m_time; }
    bool operator>=(CTime o) const { return m_time >= o.m_time; }

private:
    static CString FormatTm(const struct tm& fields, LPCWSTR format);
    int LocalField(int tm::*field, int offset = 0) const;
    __time64_t m_time = 0;
};
