// Address lists, dates with pinned time zones, and HTML charset handling.
#include "core/ExtPtrArray.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "mime/DateTime.h"
#include "mime/HtmlHelp.h"
#include "mime/Rfc822Address.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cmath>
#include <ctime>
#include <string>

namespace {

// "name|address" per mailbox, separated by ";".
std::string parseList(const char* text, int* count = nullptr, bool dedupe = false)
{
    // The list owns its entries, so the parsed address objects are freed when it goes out of
    // scope, after their texts have been copied into the result.
    ExtPtrArray list;
    list.setOwnsObjects(true);
    // The second argument picks the kind of entry: true gives Rfc822Address objects, which the
    // cast below relies on, false gives plain StringBuffer addresses. The returned number is what
    // was parsed, and with dedupe it can be larger than the list.
    int n = parseAddressList(text, true, list, dedupe);
    if (count)
        *count = n;
    std::string s;
    for (int i = 0; i < list.getSize(); ++i) {
        Rfc822Address* a = list.elementAtAs<Rfc822Address>(i);
        if (i)
            s += ";";
        s += std::string(a->getName()) + "|" + a->getAddress();
    }
    return s;
}

// Runs each input through parseList and compares the whole list at once, so a lost, extra or
// reordered mailbox fails the row as surely as a wrong name.
TEST(Rfc822Address, ListTable)
{
    // Each row holds the header text and then the expected list. A group gives its members without
    // the group name, and an empty group gives nothing. Text without an @ is split at the blank,
    // so "nobody here" becomes name "nobody" and address "here". Encoded words stay encoded here,
    // since getName returns the stored form.
    const char* const cases[][2] = {
        {"John Doe <john@x.com>", "John Doe|john@x.com"},
        {"john@x.com", "|john@x.com"},
        {"<john@x.com>", "|john@x.com"},
        {"\"Doe, John\" <john@x.com>, jane@y.org", "Doe, John|john@x.com;|jane@y.org"},
        {"undisclosed-recipients:;", ""},
        {"nobody here", "nobody|here"},
        {"=?utf-8?Q?J=C3=BCrgen?= <j@x.de>", "=?utf-8?Q?J=C3=BCrgen?=|j@x.de"},
        {"Team: a@x.com, \"B\" <b@y.com>;, c@z.com", "|a@x.com;B|b@y.com;|c@z.com"},
        {"john@x.com (John)", "|john@x.com"},
        {"John (work) <john@x.com>", "John (work)|john@x.com"},
        {"\"Say \\\"hi\\\"\" <s@x.com>", "Say \"hi\"|s@x.com"},
        // Quotes and apostrophes around a name both go ('name' inside double quotes).
        {"\"'John Smith'\" <john@x.com>", "John Smith|john@x.com"},
        {"'Jane Roe' <jane@x.com>", "Jane Roe|jane@x.com"},
        {"\"'Say \\\"hi\\\"'\" <s@x.com>", "Say \"hi\"|s@x.com"},
        {"Tom &amp; Jerry &lt;tj@x.com&gt;", "Tom & Jerry|tj@x.com"},
        {"CN=John Doe/OU=Sales/O=Acme", "|CN=John Doe/OU=Sales/O=Acme"},
        // Only the five named entities are decoded; a character reference stays as written.
        {"a&#44;b@x.com, c&amp;d@y.com", "|a&#44;b@x.com;|c&d@y.com"},
        // The address loses its blanks, not its tabs.
        {"Joe\t<a\tb@x.com>", "Joe|a\tb@x.com"},
        // A name whose 8-bit words decode to nothing is empty.
        {"\"=?8bit?Q?\?=\" <a@x.com>", "|a@x.com"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], parseList(c[0])) << c[0];
}

// A name with 8-bit characters is stored as a UTF-8 Q word. emitDecoded turns it back into
// readable text, while emitRaw writes the stored form. Both put quotes around it.
TEST(Rfc822Address, NonAsciiNameIsEncodedAndEmittedBothWays)
{
    // The constructor reads the text as a single mailbox, so the unquoted comma stays part of the
    // name instead of separating two entries.
    Rfc822Address a("J\xc3\xbcrgen, Sohn <j@x.de>");
    ASSERT_TRUE(a.isValid());
    std::string name = a.getName();
    EXPECT_EQ(0u, name.find("=?utf-8?Q?"));
    // The comma has to be escaped inside the encoded word as =2C. Left bare, it could be read as
    // the end of a mailbox in an address header.
    EXPECT_NE(std::string::npos, name.find("=2C"));
    StringBuffer decoded, raw;
    a.emitDecoded(decoded);
    EXPECT_STREQ("\"J\xc3\xbcrgen, Sohn\" <j@x.de>", decoded.getString());
    a.emitRaw(raw);
    EXPECT_EQ("\"" + name + "\" <j@x.de>", std::string(raw.getString()));
}

// appendDecodedName undoes the encoding that getName leaves in place. A word with a lower-case q
// or b comes back unchanged.
TEST(Rfc822Address, DecodedNameTable)
{
    const char* const cases[][2] = {
        {"=?utf-8?Q?J=C3=BCrgen?= <j@x.de>", "J\xc3\xbcrgen"},
        {"=?utf-8?B?SsO8cmdlbg==?= <j@x.de>", "J\xc3\xbcrgen"},
        // Words are recognised by their upper-case "?Q?" or "?B?"; others are kept as they are.
        {"=?utf-8?q?J=C3=BCrgen?= <j@x.de>", "=?utf-8?q?J=C3=BCrgen?="},
        {"=?utf-8?b?SsO8cmdlbg==?= <j@x.de>", "=?utf-8?b?SsO8cmdlbg==?="},
        {"Plain Name <p@x.de>", "Plain Name"},
    };
    for (const auto& c : cases) {
        Rfc822Address a(c[0]);
        // The method appends, so each row starts with a fresh buffer; otherwise the names of
        // earlier rows would stand in front.
        StringBuffer name;
        a.appendDecodedName(name);
        EXPECT_STREQ(c[1], name.getString()) << c[0];
    }
}

// Duplicates are found without regard to case and the first spelling is kept, so the list holds
// one entry. The return value still counts both mailboxes, so it must not be used as the list's
// size.
TEST(Rfc822Address, DedupeCountsAll)
{
    int count = 0;
    EXPECT_EQ("|a@x.com", parseList("a@x.com, A@X.COM", &count, true));
    EXPECT_EQ(2, count);
    ExtPtrArray list;
    list.setOwnsObjects(true);
    // With false as the second argument the entries are StringBuffer objects holding just the
    // address, so they have to be fetched as that type.
    EXPECT_EQ(2, parseAddressList("a@x.com, b@x.com", false, list, false));
    EXPECT_STREQ("b@x.com", list.elementAtAs<StringBuffer>(1)->getString());
}

TEST(Rfc822Address, FromNameAndAddress)
{
    Rfc822Address a(" Joe ", "Joe <joe@x.com>");
    EXPECT_STREQ("Joe", a.getName());
    EXPECT_STREQ("joe@x.com", a.getAddress());
    Rfc822Address same("joe@x.com", "joe@x.com");
    EXPECT_STREQ("", same.getName());
    // The backslash before the second question mark keeps the compiler from reading the two
    // question marks and the equals sign as a trigraph; the string itself holds no backslash.
    Rfc822Address emptyWord("=?8bit?Q?\?=", "joe@x.com");
    EXPECT_STREQ("", emptyWord.getName());
    StringBuffer raw;
    Rfc822Address blank("", "odd name@x");
    // Without a name the address is written alone, with no angle brackets, and the blank inside it
    // is gone.
    blank.emitRaw(raw);
    EXPECT_STREQ("oddname@x", raw.getString());
}

// A zone with European summer time: UTC+1, +2 from the last Sunday of March
// to the last Sunday of October.
MailZoneInfo centralEurope()
{
    MailZoneInfo z;
    // A bias is the number of minutes to add to local time to reach UTC, so places east of
    // Greenwich are negative. In summer both values add up: -60 + -60 = -120, which is written
    // +0200.
    z.bias = -60;
    z.daylightBias = -60;
    // The fields are month, week of the month, weekday and hour. Week 5 stands for the last such
    // weekday, so this is the last Sunday of March at 2:00.
    z.daylightDate = {3, 5, 0, 2};
    z.standardDate = {10, 5, 0, 3};
    return z;
}

// Installs a fixed time zone for the life of the object, so results don't depend on the machine's
// settings. The global source points into this object, and the destructor clears it before the
// zone goes away. Clearing sets null rather than the previous source, so scopes must not be
// nested.
class ZoneScope
{
public:
    explicit ZoneScope(const MailZoneInfo& info) : m_zone(info) { MailTimeZone::setSource(&m_zone); }
    ~ZoneScope() { MailTimeZone::setSource(nullptr); }

private:
    RuleTimeZone m_zone;
};

// Prints the fields as they stand, without converting anything. The weekday is the stored field
// and not one worked out from the date, so the tables can show when it was left untouched.
std::string utcText(const SystemTimeValue& v)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d w%d", v.m_year, v.m_month, v.m_day, v.m_hour,
             v.m_minute, v.m_second, v.m_dayOfWeek);
    return buf;
}

TEST(Dates, ParseTable)
{
    // The expected value is the written time minus its offset: 10:15 at +0200 gives 08:15. "+130"
    // reads as 13 hours and no minutes, so 08:00 goes back to 19:00 the day before. 47:30 at -0100
    // becomes 48:30, which is 00:30 two days later, and the weekday is then worked out anew.
    const char* const cases[][2] = {
        {"Wed, 03 Aug 2011 10:15:00 +0200", "2011-08-03 08:15:00 w3"},
        {"3 Aug 11 10:15 EDT", "2011-08-03 14:15:00 w0"},
        {"Sat, 31 Dec 2011 23:30:00 -0100", "2012-01-01 00:30:00 w0"},
        {"1 Jan 1999 00:00:00 +0530", "1998-12-31 18:30:00 w4"},
        {"12 Mai 2010 08:00:00 GMT", "2010-05-12 08:00:00 w0"},
        {"1 Okt 2010 08:00:00 +0000", "2010-10-01 08:00:00 w0"},
        {"24 Dez 2010 08:00:00 +0000", "2010-12-24 08:00:00 w0"},
        {"5 Sept. 2010 08:00 +0000", "2010-09-05 08:00:00 w0"},
        {"5 March 2010 08:00 +0000", "2010-03-05 08:00:00 w0"},
        // The day of week is the one the text names (Sunday without one) until a day is carried.
        {"Thu, 5 Mar 2010 08:00:00 XYZ", "2010-03-05 08:00:00 w4"},
        {"5 Mar 2010 08:00:00", "2010-03-05 08:00:00 w0"},
        {"5-Mar-2010 08:00:00 +01:30", "2010-03-05 06:30:00 w0"},
        // A zone number is two digits of hours, then two of minutes when they follow.
        {"5 Mar 2010 08:00:00 +130", "2010-03-04 19:00:00 w4"},
        {"5 Mar 2010 08:00:00 -3", "2010-03-05 11:00:00 w0"},
        {"Mon, 15 Jan 2024 12:00:00 -0800 (PST)", "2024-01-15 20:00:00 w1"},
        // A winter date keeps its own offset whatever the season today.
        {"Mon, 15 Jan 2024 12:00:00 +0100", "2024-01-15 11:00:00 w1"},
        {"2011-08-03T10:15:00Z", "2011-08-03 10:15:00 w3"},
        {"2011-08-03T10:15:00-05:00", "2011-08-03 15:15:00 w3"},
        {"2011-12-31T23:15:00-05:00", "2012-01-01 04:15:00 w0"},
        // A colon after the minutes without seconds reads as hh:mm.
        {"3 Aug 2011 10:15:xx +0200", "2011-08-03 08:15:00 w0"},
        // Hours and minutes past their range fold into the next hour or day.
        {"3 Aug 2011 25:00:00 +0000", "2011-08-04 01:00:00 w4"},
        {"3 Aug 2011 10:75:00 +0000", "2011-08-03 11:15:00 w0"},
        {"Wed, 3 Aug 2011 47:30:00 -0100", "2011-08-05 00:30:00 w5"},
        // Seconds are kept as written.
        {"3 Aug 2011 10:15:75 +0000", "2011-08-03 10:15:75 w0"},
    };
    // With a zone other than UTC in place, the rows with no zone or an unknown one show that such
    // times are taken as UTC: 08:00 stays 08:00 and does not become 07:00.
    ZoneScope zone(centralEurope());
    DateParser p;
    for (const auto& c : cases) {
        SystemTimeValue v;
        // A failed parse ends the test here, since the fields of v would mean nothing in the
        // comparison below.
        ASSERT_TRUE(p.parseRfc822Date(c[0], v)) << c[0];
        EXPECT_EQ(c[1], utcText(v)) << c[0];
        EXPECT_FALSE(v.m_isLocal);
    }
    // These must be refused: null and blank text, a day or year with too many digits, a missing
    // time, an unknown month, a day the month doesn't have, and an ISO date without a zone.
    // "March" passes in the table above, but "August" and "September" written in full do not.
    const char* const bad[] = {"", "   ", "1234 Aug 2011 10:00:00", "3 Aug 2011111 10:00:00", "3 Aug 2011",
                               "3 August 2011 10:00:00", "3 September 2011 10:00", "3 Foo 2011 10:00",
                               "31 Feb 2011 10:00:00", "2011-08-03T10:15", nullptr};
    for (const char* b : bad) {
        SystemTimeValue v;
        EXPECT_FALSE(p.parseRfc822Date(b, v)) << (b ? b : "null");
    }
    // The compact ISO date: a one-digit day after four digits of year and two of month.
    const char* const compact[][2] = {
        {"20110803T10:15:00Z", "2011-08-03 10:15:00 w3"},
        {"2011083T10:15:00Z", "2011-08-03 10:15:00 w3"},
    };
    for (const auto& c : compact) {
        SystemTimeValue v;
        ASSERT_TRUE(p.parseIso8601Date(c[0], v)) << c[0];
        EXPECT_EQ(c[1], utcText(v)) << c[0];
    }
}

// An offset written in the text is used as it is, and the zone's daylight rules add nothing to it.
// A summer correction applied to the January date would give 16:00 instead of 17:00.
TEST(Dates, ExplicitOffsetAloneDecides)
{
    // US Eastern time: the zone in which a daylight-saving guess would apply.
    MailZoneInfo eastern;
    // 300 minutes behind UTC, or -0500, and -0400 in summer. The rules below name the second
    // Sunday of March and the first Sunday of November.
    eastern.bias = 300;
    eastern.daylightBias = -60;
    eastern.daylightDate = {3, 2, 0, 2};
    eastern.standardDate = {11, 1, 0, 2};
    ZoneScope zone(eastern);
    DateParser p;
    SystemTimeValue v;
    ASSERT_TRUE(p.parseRfc822Date("Mon, 15 Jan 2024 12:00:00 -0500", v));
    EXPECT_EQ("2024-01-15 17:00:00 w1", utcText(v));
    ASSERT_TRUE(p.parseRfc822Date("Mon, 15 Jul 2024 12:00:00 -0400", v));
    EXPECT_EQ("2024-07-15 16:00:00 w1", utcText(v));
    // In 2009 daylight time ended on Sunday 1 November, so this date lies just after the change,
    // where a wrong guess is most likely.
    ASSERT_TRUE(p.parseRfc822Date("Tue, 3 Nov 2009 08:00:00 -0500", v));
    EXPECT_EQ("2009-11-03 13:00:00 w2", utcText(v));
}

// A time not marked local is written with GMT. A local one gets the offset in force on its own
// date, so August shows +0200 and January +0100 whatever the season is when the test runs.
TEST(Dates, FormatUsesTheBiasOfTheDate)
{
    ZoneScope zone(centralEurope());
    DateParser p;
    StringBuffer out;
    SystemTimeValue v;
    v.m_year = 2011;
    v.m_month = 8;
    v.m_day = 3;
    v.m_dayOfWeek = 3;
    v.m_hour = 10;
    v.m_minute = 15;
    p.formatRfc822Date(v, out);
    EXPECT_STREQ("Wed, 03 Aug 2011 10:15:00 GMT", out.getString());
    v.m_isLocal = true;
    // The same buffer is used throughout, and the exact comparisons hold because each call
    // replaces its content.
    p.formatRfc822Date(v, out);
    EXPECT_STREQ("Wed, 03 Aug 2011 10:15:00 +0200", out.getString());
    v.m_month = 1;
    v.m_day = 12;
    p.formatRfc822Date(v, out);
    EXPECT_STREQ("Wed, 12 Jan 2011 10:15:00 +0100", out.getString());
    // Values outside the name tables fall back to the first entry, so weekday 9 prints as Sun and
    // month 13 as Jan. The weekday text comes from the field alone; 12 January 2011 was a
    // Wednesday.
    v.m_dayOfWeek = 9;
    v.m_month = 13;
    p.formatRfc822Date(v, out);
    EXPECT_STREQ("Sun, 12 Jan 2011 10:15:00 +0100", out.getString());
}

// The written offset has the opposite sign of the bias and is split into hours and minutes: 210 =
// 3 * 60 + 30 gives -0330. The weekday is left at its default, hence "Sun" for a date that was a
// Monday.
TEST(Dates, ZoneTexts)
{
    const struct
    {
        int bias;
        const char* text;
    } cases[] = {{-60, "+0100"}, {300, "-0500"}, {-330, "+0530"}, {210, "-0330"}, {30, "-0030"}, {0, "+0000"}};
    for (const auto& c : cases) {
        MailZoneInfo z;
        z.bias = c.bias;
        // Ends with each turn of the loop, so the source is cleared before the next zone is
        // installed.
        ZoneScope zone(z);
        SystemTimeValue v;
        v.m_year = 2020;
        v.m_month = 6;
        v.m_day = 1;
        v.m_isLocal = true;
        StringBuffer out;
        DateParser().formatRfc822Date(v, out);
        EXPECT_EQ(std::string("Sun, 01 Jun 2020 00:00:00 ") + c.text, out.getString());
    }
}

TEST(Dates, OleDates)
{
    double d = 0;
    ASSERT_TRUE(oleDateFromParts(1899, 12, 30, 0, 0, 0, d));
    EXPECT_EQ(0.0, d);
    ASSERT_TRUE(oleDateFromParts(2000, 1, 1, 12, 0, 0, d));
    EXPECT_DOUBLE_EQ(36526.5, d);
    // Before day zero the whole part counts backwards, but the fraction still counts forward from
    // midnight. 29 December at 6:00 is therefore -1 with 0.25 attached, -1.25 and not -0.75.
    ASSERT_TRUE(oleDateFromParts(1899, 12, 29, 6, 0, 0, d));
    EXPECT_DOUBLE_EQ(-1.25, d);
    EXPECT_FALSE(oleDateFromParts(2011, 2, 29, 0, 0, 0, d));
    // A refused date still writes the result: 2.0, which is 1 January 1900. Callers have to look
    // at the return value, because the number alone looks like a real date.
    EXPECT_EQ(2.0, d);
    EXPECT_TRUE(oleDateFromParts(2012, 2, 29, 0, 0, 0, d));
    EXPECT_FALSE(oleDateFromParts(10000, 1, 1, 0, 0, 0, d));

    MailTm tm;
    ASSERT_TRUE(partsFromOleDate(36526.5, tm));
    // The fields count as in the C library's tm: years from 1900, months from 0 and weekdays from
    // Sunday, so 100, 0 and 6 mean a Saturday in January 2000.
    EXPECT_EQ(100, tm.tm_year);
    EXPECT_EQ(0, tm.tm_mon);
    EXPECT_EQ(1, tm.tm_mday);
    EXPECT_EQ(12, tm.tm_hour);
    EXPECT_EQ(6, tm.tm_wday);
    ASSERT_TRUE(partsFromOleDate(-1.25, tm));
    EXPECT_EQ(29, tm.tm_mday);
    EXPECT_EQ(6, tm.tm_hour);
    // This day number lies past the year 9999, the same upper limit that oleDateFromParts keeps
    // above.
    EXPECT_FALSE(partsFromOleDate(3000000.0, tm));

    SystemTimeValue v;
    // The decimal is cut a few microseconds short of 10:15, so the conversion has to round to the
    // second; plain truncation would give 10:14:59.
    v.fromOleDate(40758.4270833333);  // 2011-08-03 10:15
    EXPECT_EQ("2011-08-03 10:15:00 w3", utcText(v));
    v.addDays(-3);
    EXPECT_EQ("2011-07-31 10:15:00 w0", utcText(v));
    // The arguments run month, day, year for each end. The date is 31 July at this point, inside
    // the first range and one day before the second.
    EXPECT_TRUE(v.isBetween(7, 1, 2011, 8, 1, 2011));
    EXPECT_FALSE(v.isBetween(8, 1, 2011, 9, 1, 2011));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_EQ(0, dayOfWeek(2026, 12, 13));
}

// The current time is the system clock in UTC, its weekday its date's: to the second, the
// value lies between two readings of the C library's clock taken around it.
TEST(Dates, CurrentUtcIsTheClock)
{
    time_t before = time(nullptr);
    SystemTimeValue now;
    now.setCurrentUtc();
    time_t after = time(nullptr);
    EXPECT_FALSE(now.m_isLocal);
    double ole = 0;
    ASSERT_TRUE(oleDateFromParts(now.m_year, now.m_month, now.m_day, now.m_hour, now.m_minute, now.m_second, ole));
    // Turns days since the OLE epoch into seconds since 1970. Rounding is needed because a
    // fraction of a day is rarely exact in binary and the product can land just under the whole
    // second.
    long long seconds = llround((ole - 25569.0) * 86400.0);  // 25569: 1970-01-01 as an OLE date
    EXPECT_LE(static_cast<long long>(before), seconds);
    EXPECT_GE(static_cast<long long>(after), seconds);
    EXPECT_EQ(dayOfWeek(now.m_year, now.m_month, now.m_day), now.m_dayOfWeek);
}

#ifdef _WIN32
// Packs a time into one number that sorts like the time itself. Each factor is larger than the
// highest value of the field it makes room for, such as 13 for months and 32 for days. Differences
// between keys are not elapsed time. The LL keeps the product in 64 bits, as it would overflow an
// int.
long long clockKey(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return (((((y * 13LL + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s) * 1000 + ms;
}

// Both clocks are the system's own readings, milliseconds included, in the fields' order.
TEST(Dates, CurrentTimesCopyTheSystemClocks)
{
    // Pairs each system call with the setter that should agree with it. The setter is a member
    // function pointer, so it is called on an object, and WINAPI gives the pointer the calling
    // convention of the system functions.
    struct Case
    {
        void(WINAPI* read)(LPSYSTEMTIME);
        void (SystemTimeValue::*set)();
        bool local;
    } cases[] = {{GetSystemTime, &SystemTimeValue::setCurrentUtc, false},
                 {GetLocalTime, &SystemTimeValue::setCurrentLocal, true}};
    for (const Case& c : cases) {
        SYSTEMTIME before, after;
        // The setter's value must fall between two readings of the same clock. Equal keys pass,
        // since all three may fall in one millisecond.
        c.read(&before);
        SystemTimeValue v;
        (v.*c.set)();
        c.read(&after);
        EXPECT_EQ(c.local, v.m_isLocal);
        long long got =
            clockKey(v.m_year, v.m_month, v.m_day, v.m_hour, v.m_minute, v.m_second, v.m_milliseconds);
        EXPECT_LE(clockKey(before.wYear, before.wMonth, before.wDay, before.wHour, before.wMinute, before.wSecond,
                           before.wMilliseconds),
                  got);
        EXPECT_GE(clockKey(after.wYear, after.wMonth, after.wDay, after.wHour, after.wMinute, after.wSecond,
                           after.wMilliseconds),
                  got);
        EXPECT_EQ(dayOfWeek(v.m_year, v.m_month, v.m_day), v.m_dayOfWeek);
    }
}
#endif

TEST(Dates, FormatTime)
{
    // The last field is the day of the year counted from 0. 3 August is day 215, stored as 214,
    // and %j adds the one back.
    MailTm tm{5, 4, 15, 3, 7, 111, 3, 214};  // Wed 2011-08-03 15:04:05
    char buf[200];
    EXPECT_GT(formatTime(buf, sizeof(buf), "%a, %d %b %Y %H:%M:%S", tm), 0);
    EXPECT_STREQ("Wed, 03 Aug 2011 15:04:05", buf);
    formatTime(buf, sizeof(buf), "%A %B %e %I %l %p %j %m %y %C %u %w %%", tm);
    EXPECT_STREQ("Wednesday August  3 03  3 pm 215 08 11 20 3 3 %", buf);
    formatTime(buf, sizeof(buf), "%F %T %R %D", tm);
    EXPECT_STREQ("2011-08-03 15:04:05 15:04 08/03/11", buf);
    formatTime(buf, sizeof(buf), "%G-W%V", tm);
    EXPECT_STREQ("2011-W31", buf);
    // "2011-08-03" needs 11 bytes with its terminator. A buffer that is too small returns 0.
    EXPECT_EQ(0, formatTime(buf, 5, "%Y-%m-%d", tm));
}

TEST(HtmlHelp, CharsetAndSkeleton)
{
    // The charset comes from the content-type meta tag, a meta charset or the XML declaration. In
    // the second row the refresh tag is passed over and koi8-r wins over the later utf-8. A
    // document that names none gives an empty result.
    HtmlHelp h;
    struct
    {
        const char* html;
        const char* charset;
    } cases[] = {
        {"<HTML><HEAD><META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=iso-8859-1\"></HEAD>",
         "iso-8859-1"},
        {"<meta http-equiv=\"refresh\" content=\"5\"><meta http-equiv='content-type' content='text/html' "
         "charset='koi8-r'><meta charset=\"utf-8\">",
         "koi8-r"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><html></html>", "windows-1252"},
        {"<html><head><meta charset=\"utf-8\"></head></html>", "utf-8"},
        {"<html>no meta</html>", ""},
    };
    for (const auto& c : cases) {
        StringBuffer html(c.html), out;
        h.getCharset(html, out);
        EXPECT_STREQ(c.charset, out.getString()) << c.html;
    }

    StringBuffer body("Hello");
    // Bare text is first wrapped in html, head and body, which gives addCharsetMeta the head it
    // puts its tag into.
    h.ensureSkeleton(body);
    EXPECT_STREQ("<html><head></head><body>Hello</body></html>", body.getString());
    h.addCharsetMeta(body, "utf-8");
    EXPECT_STREQ("<html><head><META http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"></head>"
                 "<body>Hello</body></html>",
                 body.getString());

    // Only the content-type tag may go; the refresh tag, also a meta with http-equiv, and the text
    // after it must survive.
    StringBuffer metas("<head><meta http-equiv=\"refresh\" content=\"5\"><META HTTP-EQUIV=\"Content-Type\" "
                       "CONTENT=\"text/html; charset=x\">t</head>");
    h.removeContentTypeMeta(metas);
    EXPECT_STREQ("<head><meta http-equiv=\"refresh\" content=\"5\">t</head>", metas.getString());
    // A quote left open in the tag does not make the rest of the document part of it.
    StringBuffer open("<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=x></head>"
                      "<body>Hello</body>");
    h.removeContentTypeMeta(open);
    EXPECT_STREQ("<head></head><body>Hello</body>", open.getString());

    StringBuffer clean;
    // Cleaning puts double quotes around a bare value, keeps single quotes that enclose a double
    // one, and leaves an attribute without a value alone.
    h.cleanTag("<meta a=b c='d\"e' f>", clean, nullptr);
    EXPECT_STREQ("<meta a=\"b\" c='d\"e' f>", clean.getString());
    StringBuffer value;
    // Attribute names match without regard to case, and the value ends at the same kind of quote
    // that opened it, so the inner double quote is part of it.
    h.getAttribute(clean, "C", value);
    EXPECT_STREQ("d\"e", value.getString());
    h.getAttribute(clean, "", value);  // an empty name matches the first '="'
    EXPECT_STREQ("b", value.getString());

    // The log holds the result under the name of the form the tag took: a tag that ends after a
    // value without its '>' is closed like any tag cut short (form 3); the element name runs to
    // white space, so only a '>' after a blank ends a bare tag as form 2.
    struct TagCase {
        const char* tag;
        const char* clean;
        const char* form;
    } tags[] = {
        {"<meta a=b", "<meta a=\"b\">", "clean_tag_3: <meta a=\"b\">"},
        {"<meta a=b>", "<meta a=\"b\">", "clean_tag_4: <meta a=\"b\">"},
        {"<br >", "<br>", "clean_tag_2: <br>"},
        {"<br>", "<br>", "clean_tag_3: <br>"},
        {"<meta a>", "<meta a>", "clean_tag_6: <meta a>"},
        {"no tag", "", "clean_tag_1: "},
    };
    for (const TagCase& c : tags) {
        // A new log for each row, so that a form name left by an earlier tag can't satisfy the
        // search.
        Logger log;
        h.cleanTag(c.tag, clean, &log);
        EXPECT_STREQ(c.clean, clean.getString()) << c.tag;
        StringBuffer text;
        log.getLogText(text);
        EXPECT_NE(std::string(text.getString()).find(c.form), std::string::npos) << c.tag << "\n" << text.getString();
    }
}

}  // namespace
