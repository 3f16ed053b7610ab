// E-mail dates: a SYSTEMTIME-like value with a local/UTC flag, OLE Automation
// dates, the RFC 822 / ISO 8601 date parser and the RFC 822 formatter, and the
// time-zone reader with a seam so that nothing depends on the machine's zone
// when a test pins it.
#pragma once

#include <stdint.h>

class StringBuffer;
#ifdef _WIN32
struct _SYSTEMTIME;
#endif

class SystemTimeValue
{
public:
    SystemTimeValue();
    void clear();

    // Copies the eight SYSTEMTIME fields in their usual order; isLocal := false.
    void fromSystemTime(const uint16_t fields[8]);
#ifdef _WIN32
    void fromSystemTime(const _SYSTEMTIME& st);
    void toSystemTime(_SYSTEMTIME& st) const;
#endif
    void setCurrentUtc();
    void setCurrentLocal();

    double toOleDate() const;
    void fromOleDate(double date);
    void addDays(int n);
    bool isBetween(int m1, int d1, int y1, int m2, int d2, int y2) const;

    uint16_t m_year;
    uint16_t m_month;      // 1..12
    uint16_t m_dayOfWeek;  // 0 = Sunday
    uint16_t m_day;
    uint16_t m_hour;
    uint16_t m_minute;
    uint16_t m_second;
    uint16_t m_milliseconds;
    bool m_isLocal;
};

// A record like the C struct tm (year since 1900, month 0..11).
struct MailTm
{
    int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday;
};

bool oleDateFromParts(int year, int month, int day, int hour, int minute, int second, double& out);
bool partsFromOleDate(double date, MailTm& tm);
int dayOfWeek(int year, int month, int day);
bool isLeapYear(int year);
int daysInMonth(int year, int month);

// A time-zone description in the manner of TIME_ZONE_INFORMATION: biases in
// minutes (UTC = local + bias) and the yearly switch dates as
// (month, week 1..5 where 5 means last, day of week, hour). A month of 0 means
// the zone has no daylight saving time.
struct MailZoneRule
{
    int month, week, dayOfWeek, hour;
};

struct MailZoneInfo
{
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    MailZoneRule standardDate{0, 0, 0, 0};  // return to standard time
    MailZoneRule daylightDate{0, 0, 0, 0};  // start of daylight time
};

// Source of the zone the process runs in. The default reads the system;
// tests install their own with MailTimeZone::setSource.
class TimeZoneSource
{
public:
    virtual ~TimeZoneSource() {}
    // Minutes to add to the given local time to get UTC.
    virtual int biasAtLocal(const SystemTimeValue& local) const = 0;
    // Minutes to add to the given UTC time to get local time, negated (same sign as above).
    virtual int biasAtUtc(const SystemTimeValue& utc) const = 0;
    // The bias in force now.
    virtual int currentBias() const = 0;
};

// A zone given by a MailZoneInfo, evaluated with the Windows rule semantics.
class RuleTimeZone : public TimeZoneSource
{
public:
    explicit RuleTimeZone(const MailZoneInfo& info) : m_info(info) {}
    int biasAtLocal(const SystemTimeValue& local) const override;
    int biasAtUtc(const SystemTimeValue& utc) const override;
    int currentBias() const override;
    const MailZoneInfo& info() const { return m_info; }

private:
    bool inDaylightLocal(const SystemTimeValue& local) const;
    MailZoneInfo m_info;
};

// The system's time zone as read when the object is made.
class MailTimeZone
{
public:
    MailTimeZone();
    virtual ~MailTimeZone();

    // Bias now: minutes to add to local time to get UTC (Bias, plus DaylightBias while
    // the system is in daylight time).
    int getBias() const;
    // Bias in force at a given local date (daylight saving of that date, not of today).
    int getBiasAt(const SystemTimeValue& local) const;
    int getBiasAtUtc(const SystemTimeValue& utc) const;

    // Test seam: a non-null source replaces the system's zone until reset with null.
    static void setSource(const TimeZoneSource* source);

private:
    const TimeZoneSource* rules() const;

    MailZoneInfo m_zone;  // the system's TIME_ZONE_INFORMATION
    [[maybe_unused]] bool m_inDaylight;  // the system said TIME_ZONE_ID_DAYLIGHT (Windows builds)
    RuleTimeZone m_rules;
};

class DateParser
{
public:
    DateParser() {}
    virtual ~DateParser() {}

    bool parseRfc822Date(const char* text, SystemTimeValue& out);
    bool parseIso8601Date(const char* text, SystemTimeValue& out);
    void formatRfc822Date(SystemTimeValue& value, StringBuffer& out);
    void currentLocalRfc822Date(StringBuffer& out);
};

// strftime-like formatter; returns the length written, or 0 when the output filled the buffer.
int formatTime(char* buffer, int size, const char* format, const MailTm& tm);
