/*
 * Reads mail dates and ISO 8601 dates into a SystemTimeValue moved to UTC, and writes dates and
 * times back as text. Both parsers take numbers from a bounded copy of the text and finish in
 * storeUtc, which applies the zone; parseRfc822Date hands a text shaped like an ISO date to
 * parseIso8601Date. In the other direction formatRfc822Date prints a given value, while
 * currentLocalRfc822Date prints the clock through formatTime, a formatter in the style of
 * strftime. formatTime fills the caller's buffer through a Writer, which stops when the space runs
 * out.
 */
#include "mime/DateTime.h"

#include "core/StringBuffer.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace {

// Lower case, because parseRfc822Date lower-cases its text before comparing. The index is the
// weekday number, Sunday being 0.
const char* const kDayNames[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
const char* const kMonths1[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
// Other spellings, tried when kMonths1 has no match: "okt" gives 10 and "dez" gives 12.
const char* const kMonths2[12] = {"ian", "fev", "mar", "apr", "mai", "jun",
                                  "jul", "aug", "set", "okt", "nov", "dez"};
const char* const kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[12] = {"January", "February", "March", "April", "May", "June",
                                     "July", "August", "September", "October", "November", "December"};

struct ZoneName
{
    const char* name;
    const char* offset;
};
// Offsets carry a '-' but no '+', since the parser strips only a leading '-' from them before it
// reads the digits. Names are lower case like the text they are compared with.
const ZoneName kZones[] = {{"ut", "0000"},  {"gmt", "0000"}, {"est", "-0500"}, {"edt", "-0400"},
                           {"cst", "-0600"}, {"cdt", "-0500"}, {"mst", "-0700"}, {"mdt", "-0600"},
                           {"pst", "-0800"}, {"pdt", "-0700"}, {"a", "-0100"},   {"z", "0000"},
                           {"m", "-1200"},  {"n", "0100"},   {"y", "1200"}};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads up to maxDigits decimal digits; returns the count read (maxDigits + 1 when more follow).
int readDigits(const char*& p, int maxDigits, int& value)
{
    value = 0;
    int n = 0;
    while (isdigit((unsigned char)*p)) {
        // A further digit is reported but not consumed: "1234" with maxDigits 3 returns 4 and
        // leaves value at 123. Callers take a count above their limit as an error, and the limit
        // keeps value from overflowing.
        if (n == maxDigits)
            return n + 1;
        value = value * 10 + (*p - '0');
        ++p;
        ++n;
    }
    return n;
}

// Reads an optionally signed decimal number as sscanf("%d") would; false when there is none.
bool dateParserReadInt(const char*& p, int& v)
{
    const char* q = p;
    while (isspace((unsigned char)*q))
        ++q;
    bool neg = false;
    if (*q == '-' || *q == '+') {
        neg = *q == '-';
        ++q;
    }
    if (!isdigit((unsigned char)*q))
        return false;
    long long x = 0;
    while (isdigit((unsigned char)*q)) {
        // Once x has nine digits, further ones are skipped without being added, so the result fits
        // an int: "12345678901" reads as 123456789 and p still ends up behind the whole number.
        if (x < 100000000)
            x = x * 10 + (*q - '0');
        ++q;
    }
    v = (int)(neg ? -x : x);
    p = q;
    return true;
}

// Compares three letters, so "sept" finds "sep" and gives 9. The word must be lower case; 0 means
// no month.
int lookupMonth(const char* word)
{
    for (int i = 0; i < 12; ++i)
        if (strncmp(word, kMonths1[i], 3) == 0)
            return i + 1;
    for (int i = 0; i < 12; ++i)
        if (strncmp(word, kMonths2[i], 3) == 0)
            return i + 1;
    return 0;
}

// A zone number without its sign: "%02d%02d" (hours, minutes), else "%02d:%02d", else "%d" (hours).
bool readZoneNumber(const char* s, int& hours, int& minutes)
{
    hours = minutes = 0;
    // "0530" matches the first form. "05:30" gives it only the hours, as ':' is no digit, and
    // matches the second. A lone "5" fails both and is read below as five hours.
    if (sscanf(s, "%02d%02d", &hours, &minutes) == 2 || sscanf(s, "%02d:%02d", &hours, &minutes) == 2)
        return true;
    minutes = 0;
    return sscanf(s, "%d", &hours) == 1;
}

// Moves a parsed wall-clock time at a numeric zone to UTC. An hour or minute past its
// range (25:00, 10:75) folds into the next hour or day, as the arithmetic gives it.
bool storeUtc(SystemTimeValue& out, int year, int month, int day, int weekday, int hour, int minute,
              int second, bool negativeZone, int zoneHours, int zoneMinutes)
{
    // Checked while the values are still ints, before the casts to 16 bits could turn a negative
    // or large number into one that looks valid.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    if (hour < -99 || hour > 99 || minute < -99 || minute > 99)
        return false;
    if (zoneHours < 0 || zoneHours > 99 || zoneMinutes < 0 || zoneMinutes > 99)
        return false;
    out.m_year = (uint16_t)year;
    out.m_month = (uint16_t)month;
    out.m_day = (uint16_t)day;
    out.m_hour = (uint16_t)hour;
    out.m_minute = (uint16_t)minute;
    out.m_second = (uint16_t)second;
    out.m_milliseconds = 0;
    int zone = zoneMinutes + zoneHours * 60;
    // A zone behind UTC is added and one ahead is subtracted. 23:30 at -0500 is 1410 + 300 = 1710
    // minutes, which becomes 270 and one day more: 04:30 the next day. 01:00 at +0200 is 60 - 120
    // = -60, which becomes 1380 and one day less: 23:00 the day before.
    int minutes = hour * 60 + minute + (negativeZone ? zone : -zone);
    int shiftDays = 0;
    while (minutes < 0) {
        minutes += 1440;
        --shiftDays;
    }
    while (minutes >= 1440) {
        minutes -= 1440;
        ++shiftDays;
    }
    out.m_dayOfWeek = (uint16_t)weekday;
    if (shiftDays)
        out.addDays(shiftDays);
    // The day shift needs the date fields already set; the final hour and minute come from the
    // folded minutes and replace the ones stored above.
    out.m_hour = (uint16_t)(minutes / 60);
    out.m_minute = (uint16_t)(minutes % 60);
    return true;
}

void zoneText(int bias, char* buf, size_t n)
{
    // bias is minutes to add to local time to reach UTC, so the offset is its negation.
    int offset = -bias;
    // A bias of 300 prints as "-0500" and one of -330 as "+0530". The sign is written apart so
    // that the division and remainder work on a positive number.
    int a = offset < 0 ? -offset : offset;
    snprintf(buf, n, "%c%02d%02d", offset < 0 ? '-' : '+', a / 60, a % 60);
}

}  // namespace

bool DateParser::parseRfc822Date(const char* text, SystemTimeValue& out)
{
    if (!text)
        return false;
    char copy[200];
    size_t len = strlen(text);
    if (len > 199)
        len = 199;
    memcpy(copy, text, len);
    copy[len] = 0;
    // "2024-05-01T10:20:30" has its dashes at 4 and 7 and its 'T' at 10. The test comes before the
    // lower-casing because parseIso8601Date looks for a capital 'T'.
    if (len > 10 && copy[10] == 'T' && copy[4] == '-' && copy[7] == '-')
        return parseIso8601Date(copy, out);
    for (size_t i = 0; i < len; ++i)
        copy[i] = (char)tolower((unsigned char)copy[i]);

    const char* p = copy;
    while (isBlank(*p))
        ++p;
    if (!*p)
        return false;

    // The weekday is optional. Three letters decide it and the rest of the word is skipped up to a
    // blank, comma or digit, so "Mon, 5", "Monday, 5" and "Mon 5" all arrive at the day number.
    int weekday = 0;
    for (int i = 0; i < 7; ++i) {
        if (strncmp(p, kDayNames[i], 3) == 0) {
            weekday = i;
            while (*p && !isBlank(*p) && *p != ',' && !isdigit((unsigned char)*p))
                ++p;
            while (isBlank(*p))
                ++p;
            if (!*p)
                return false;
            if (*p == ',')
                ++p;
            while (isBlank(*p))
                ++p;
            if (!*p)
                return false;
            break;
        }
    }

    int day = 0;
    int n = readDigits(p, 3, day);
    // Only the digit count is checked here; whether the day exists in its month is left to
    // storeUtc. Dashes are skipped like blanks, so "5-May-2024" reads as "5 May 2024".
    if (n == 0 || n > 3)
        return false;
    while (isBlank(*p) || *p == '-')
        ++p;

    char month[6];
    int m = 0;
    while (*p && !isBlank(*p) && *p != '\n' && *p != '-') {
        // Five characters and the terminator fill the array, so a longer month word is refused:
        // "sept" passes, "september" does not.
        if (m == 5)
            return false;
        month[m++] = *p++;
    }
    month[m] = 0;
    while (isBlank(*p) || *p == '-')
        ++p;
    if (m < 3)
        return false;
    int monthNo = lookupMonth(month);
    if (!monthNo)
        return false;

    int year = 0;
    n = readDigits(p, 6, year);
    if (n == 0 || n > 6)
        return false;
    while (isBlank(*p))
        ++p;
    // Short years are completed: 24 gives 2024, 75 gives 1975, and a three-digit 102, counted from
    // 1900, gives 2002.
    if (year < 1900)
        year += year < 50 ? 2000 : 1900;

    int hour = 0, minute = 0, second = 0;
    // Hour and minute are required and the colon must follow the hour directly; seconds are
    // optional and default to 0.
    const char* q = p;
    if (!dateParserReadInt(q, hour) || *q != ':')
        return false;
    ++q;
    if (!dateParserReadInt(q, minute))
        return false;
    // "hh:mm:" without seconds reads as "hh:mm".
    if (*q == ':') {
        ++q;
        if (!dateParserReadInt(q, second))
            second = 0;
    }
    // Whatever still clings to the time, such as a fraction of a second, is skipped up to the next
    // blank. A '+' before the zone is dropped too, while a '-' stays as the first character of the
    // zone.
    p = q;
    while (*p && !isBlank(*p))
        ++p;
    while (isBlank(*p))
        ++p;
    if (*p == '+')
        ++p;

    char zone[32];
    int z = 0;
    // The zone ends at the first blank, so in "-0700 (PDT)" the bracketed name is not read.
    while (*p && !isBlank(*p) && *p != '\r' && *p != '\n' && z < 31)
        zone[z++] = *p++;
    zone[z] = 0;
    const char* number = zone;
    if (z == 0) {
        number = "0000";
    } else if (!(zone[0] == '-' || isdigit((unsigned char)zone[0]))) {
        // A name that is not in the table counts as UTC. "est" yields "-0500", which the code
        // below splits into negative and "0500".
        number = "0000";
        for (const ZoneName& zn : kZones)
            if (strcmp(zone, zn.name) == 0)
                number = zn.offset;
    }
    bool negative = false;
    if (*number == '-') {
        negative = true;
        ++number;
    }
    int zh = 0, zm = 0;
    if (!readZoneNumber(number, zh, zm))
        return false;

    // An explicit offset alone decides the instant: no daylight-saving guesswork.
    if (!storeUtc(out, year, monthNo, day, weekday, hour, minute, second, negative, zh, zm))
        return false;
    // storeUtc does not set this flag itself, and the fields now hold UTC.
    out.m_isLocal = false;
    return true;
}

bool DateParser::parseIso8601Date(const char* text, SystemTimeValue& out)
{
    if (!text)
        return false;
    const char* t = strchr(text, 'T');
    char datePart[64];
    size_t dlen = t ? (size_t)(t - text) : strlen(text);
    if (dlen > 63)
        dlen = 63;
    memcpy(datePart, text, dlen);
    datePart[dlen] = 0;
    // The dashes become blanks so that dateParserReadInt does not take them for minus signs:
    // "2024-05-01" would otherwise give 2024, -5 and -1.
    for (size_t i = 0; i < dlen; ++i)
        if (datePart[i] == '-')
            datePart[i] = ' ';
    int year = 0, month = 0, day = 0;
    const char* p = datePart;
    int got = 0;
    if (dateParserReadInt(p, year)) {
        ++got;
        if (dateParserReadInt(p, month)) {
            ++got;
            if (dateParserReadInt(p, day))
                ++got;
        }
    }
    // A compact "20240501" reads as one number, so it is read again with fixed widths, giving
    // 2024, 5 and 1.
    if (got == 1) {
        const char* s = datePart;
        while (isspace((unsigned char)*s))
            ++s;
        if (sscanf(s, "%04d%02d%02d", &year, &month, &day) == 3)
            got = 3;
    }
    // A date without a 'T' and a time is refused.
    if (got != 3 || !t)
        return false;

    char timePart[64];
    size_t tlen = strlen(t + 1);
    if (tlen > 63)
        tlen = 63;
    memcpy(timePart, t + 1, tlen);
    timePart[tlen] = 0;
    // The zone is cut off here and read later from the original text. Otherwise the sign and
    // digits of the offset would still stand behind the seconds.
    char* cut = strpbrk(timePart, "-+");
    if (cut)
        *cut = 0;
    size_t L = strlen(timePart);
    if (L && (timePart[L - 1] == 'Z' || timePart[L - 1] == 'z'))
        timePart[L - 1] = 0;
    for (char* c = timePart; *c; ++c)
        if (*c == ':')
            *c = ' ';
    int hour = 0, minute = 0, second = 0;
    p = timePart;
    // All three numbers must be present, so "10:20" fails. Reading stops after the whole seconds,
    // which leaves a fraction such as ".25" unused.
    if (!dateParserReadInt(p, hour) || !dateParserReadInt(p, minute) || !dateParserReadInt(p, second))
        return false;

    bool negative = false;
    int zh = 0, zm = 0;
    // The search starts at the 'T', so the dashes of the date are not mistaken for a zone sign. No
    // sign, as with "Z", leaves the offset at zero.
    const char* zone = strchr(t, '+');
    if (!zone)
        zone = strchr(t, '-');
    if (zone) {
        char zbuf[32];
        int k = 0;
        // Dropping ':' and '+' brings the forms together: "+05:30" becomes "0530" and "-05:30"
        // becomes "-0530".
        for (const char* c = zone; *c && k < 31; ++c)
            if (*c != ':' && *c != '+')
                zbuf[k++] = *c;
        zbuf[k] = 0;
        const char* num = zbuf;
        if (*num == '-') {
            negative = true;
            ++num;
        }
        if (!readZoneNumber(num, zh, zm))
            return false;
    }
    bool local = out.m_isLocal;
    // The text names no weekday, so it is worked out from the date as written, before the zone
    // shift.
    if (!storeUtc(out, year, month, day, dayOfWeek(year, month, day), hour, minute, second, negative, zh, zm))
        return false;
    out.m_isLocal = local;
    return true;
}

void DateParser::formatRfc822Date(SystemTimeValue& v, StringBuffer& out)
{
    char zone[16];
    if (v.m_isLocal) {
        // The bias of the value's own date: a winter date keeps its winter offset in summer.
        MailTimeZone tz;
        zoneText(tz.getBiasAt(v), zone, sizeof(zone));
    } else {
        strcpy(zone, "GMT");
    }
    // Both values index name tables below, so one out of range is set to Sunday or January. v is a
    // reference, and the caller sees the change.
    if (v.m_dayOfWeek > 6)
        v.m_dayOfWeek = 0;
    if (v.m_month == 0 || v.m_month > 12)
        v.m_month = 1;
    char buf[96];
    snprintf(buf, sizeof(buf), "%s, %02d %s %d %02d:%02d:%02d %s", kShortDays[v.m_dayOfWeek], v.m_day,
             kShortMonths[v.m_month - 1], v.m_year, v.m_hour, v.m_minute, v.m_second, zone);
    out.setString(buf);
}

void DateParser::currentLocalRfc822Date(StringBuffer& out)
{
    char zone[16];
    zoneText(MailTimeZone().getBias(), zone, sizeof(zone));
    time_t t = time(nullptr);
    const struct tm* lt = localtime(&t);
    if (!lt) {
        // No calendar time for this clock value: the system's local time instead.
        SystemTimeValue now;
        now.setCurrentLocal();
        formatRfc822Date(now, out);
        return;
    }
    MailTm tm{lt->tm_sec, lt->tm_min, lt->tm_hour, lt->tm_mday, lt->tm_mon, lt->tm_year, lt->tm_wday, lt->tm_yday};
    char buf[200];
    // formatTime takes its names from the tables above, so the text is English whatever the C
    // locale, as a mail header needs. The blank that ends the format separates the time from the
    // zone.
    formatTime(buf, sizeof(buf), "%a, %d %b %Y %H:%M:%S ", tm);
    out.setString(buf);
    out.append(zone);
}

// ---------------------------------------------------------------- formatTime

namespace {

// Output position in a buffer of size bytes. len stays below size, which keeps one byte for the
// terminator that formatTime writes; a character that does not fit is dropped and sets full.
struct Writer
{
    char* buf;
    int size;
    int len;
    bool full;
    void put(char c)
    {
        if (len + 1 >= size) {
            full = true;
            return;
        }
        buf[len++] = c;
    }
    void puts(const char* s)
    {
        while (*s)
            put(*s++);
    }
    // fmt must hold exactly one long long conversion, since v is the only argument passed on.
    void putf(const char* fmt, long long v)
    {
        char tmp[32];
        snprintf(tmp, sizeof(tmp), fmt, v);
        puts(tmp);
    }
};

int isoWeekYear(const MailTm& tm, int& week)
{
    int year = tm.tm_year + 1900;
    int wday = (tm.tm_wday + 6) % 7;  // Monday 0
    int yday = tm.tm_yday;
    // An ISO week belongs to the year of its Thursday, and yday - wday + 3 is that Thursday's day
    // of the year. Friday 1 January 2021 gives (0 - 4 + 10) / 7 = 0, so it is counted in 2020: (0
    // + 366 - 4 + 10) / 7 = week 53.
    int w = (yday - wday + 10) / 7;
    if (w < 1) {
        --year;
        int prevDays = isLeapYear(year) ? 366 : 365;
        w = (yday + prevDays - wday + 10) / 7;
    } else {
        int days = isLeapYear(year) ? 366 : 365;
        // The Thursday falls in the next year. Tuesday 31 December 2024 gives 365 - 1 + 3 = 367,
        // not below 366, so it is week 1 of 2025.
        if (yday - wday + 3 >= days) {
            w = 1;
            ++year;
        }
    }
    week = w;
    return year;
}

// Handles one specifier at a time. Combined ones such as %c call this again with a longer format
// on the same Writer; those formats hold only simple specifiers, and depth bounds the nesting.
void formatInto(Writer& w, const char* f, const MailTm& tm, int depth)
{
    for (; *f && !w.full; ++f) {
        if (*f != '%') {
            w.put(*f);
            continue;
        }
        char c = *++f;
        // A lone '%' at the end stops here, before the loop could step past the terminator.
        if (!c)
            break;
        // Hour 0 and hour 12 both show as 12, and 13 shows as 1.
        int h12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
        switch (c) {
        case 'a': w.puts(tm.tm_wday >= 0 && tm.tm_wday <= 6 ? kShortDays[tm.tm_wday] : "?"); break;
        case 'A': w.puts(tm.tm_wday >= 0 && tm.tm_wday <= 6 ? kLongDays[tm.tm_wday] : "?"); break;
        case 'b':
        case 'h': w.puts(tm.tm_mon >= 0 && tm.tm_mon <= 11 ? kShortMonths[tm.tm_mon] : "?"); break;
        case 'B': w.puts(tm.tm_mon >= 0 && tm.tm_mon <= 11 ? kLongMonths[tm.tm_mon] : "?"); break;
        case 'c': if (depth < 2) formatInto(w, "%a %b %e %H:%M:%S %Y", tm, depth + 1); break;
        case 'C': w.putf("%02lld", (tm.tm_year + 1900) / 100); break;
        case 'd': w.putf("%02lld", tm.tm_mday); break;
        case 'e': w.putf("%2lld", tm.tm_mday); break;
        case 'D':
        case 'x': if (depth < 2) formatInto(w, "%m/%d/%y", tm, depth + 1); break;
        case 'F': if (depth < 2) formatInto(w, "%Y-%m-%d", tm, depth + 1); break;
        case 'G': { int wk; w.putf("%04lld", isoWeekYear(tm, wk)); break; }
        case 'g': { int wk; w.putf("%02lld", isoWeekYear(tm, wk) % 100); break; }
        case 'V': { int wk; isoWeekYear(tm, wk); w.putf("%02lld", wk); break; }
        case 'H': w.putf("%02lld", tm.tm_hour); break;
        case 'k': w.putf("%2lld", tm.tm_hour); break;
        case 'I': w.putf("%02lld", h12); break;
        case 'l': w.putf("%2lld", h12); break;
        case 'j': w.putf("%03lld", tm.tm_yday + 1); break;
        case 'm': w.putf("%02lld", tm.tm_mon + 1); break;
        case 'M': w.putf("%02lld", tm.tm_min); break;
        case 'S': w.putf("%02lld", tm.tm_sec); break;
        case 'n': w.put('\n'); break;
        case 't': w.put('\t'); break;
        case 'p': w.puts(tm.tm_hour < 12 ? "am" : "pm"); break;
        case 'r': if (depth < 2) formatInto(w, "%I:%M:%S %p", tm, depth + 1); break;
        case 'R': if (depth < 2) formatInto(w, "%H:%M", tm, depth + 1); break;
        case 's': {
            SystemTimeValue v;
            v.m_year = (uint16_t)(tm.tm_year + 1900);
            v.m_month = (uint16_t)(tm.tm_mon + 1);
            v.m_day = (uint16_t)tm.tm_mday;
            v.m_hour = (uint16_t)tm.tm_hour;
            v.m_minute = (uint16_t)tm.tm_min;
            v.m_second = (uint16_t)tm.tm_sec;
            MailTimeZone tz;
            // Seconds since 1970: an OLE date counts days, and 25569 is 1 January 1970. The bias
            // turns local time into UTC, so midnight on 2 January 1970 at a bias of 300 gives
            // 86400 + 18000 = 104400.
            double ole = v.toOleDate();
            long long secs = (long long)((ole - 25569.0) * 86400.0 + (ole >= 0 ? 0.5 : -0.5)) +
                             (long long)tz.getBiasAt(v) * 60;
            w.putf("%lld", secs);
            break;
        }
        case 'T':
        case 'X': if (depth < 2) formatInto(w, "%H:%M:%S", tm, depth + 1); break;
        case 'u': w.putf("%lld", tm.tm_wday == 0 ? 7 : tm.tm_wday); break;
        // Weeks start on Sunday, and days before the first one are week 0: a 1 January on a Monday
        // gives (0 - 1 + 7) / 7 = 0, on a Sunday 7 / 7 = 1. %W does the same with Monday as the
        // first day, so Sunday counts as 6 there.
        case 'U': w.putf("%02lld", (tm.tm_yday - tm.tm_wday + 7) / 7); break;
        case 'w': w.putf("%lld", tm.tm_wday); break;
        case 'W': w.putf("%02lld", (tm.tm_yday - (tm.tm_wday == 0 ? 6 : tm.tm_wday - 1) + 7) / 7); break;
        case 'y': w.putf("%02lld", (tm.tm_year + 1900) % 100); break;
        case 'Y': w.putf("%04lld", tm.tm_year + 1900); break;
        case 'z': {
            MailTimeZone tz;
            // In seconds, with the sign of the bias reversed: a bias of 300 gives -18000 and
            // prints "-0500". Zero prints "+0000".
            int offset = -tz.getBias() * 60;
            int a = offset < 0 ? -offset : offset;
            w.put(offset >= 0 ? '+' : '-');
            w.putf("%02lld", a / 3600);
            w.putf("%02lld", a % 3600 / 60);
            break;
        }
        case 'Z': w.put('?'); break;
        case '+': if (depth < 2) formatInto(w, "%a, %d %b %Y %H:%M:%S %z", tm, depth + 1); break;
        // An unknown letter is written as it is, which also makes "%%" a single '%'.
        default: w.put(c); break;
        }
    }
}

}  // namespace

int formatTime(char* buffer, int size, const char* format, const MailTm& tm)
{
    if (!buffer || size <= 0)
        return 0;
    Writer w{buffer, size, 0, false};
    formatInto(w, format ? format : "%c", tm, 0);
    // The text is terminated even when it was cut short, but the result is then 0: "%Y" for 2024
    // needs size 5, and with size 4 the buffer holds "202".
    buffer[w.len] = 0;
    return w.full ? 0 : w.len;
}
