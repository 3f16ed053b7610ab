// DataBuffer and LogBase operations that use the content codecs.
#include <gtest/gtest.h>

#include <string>

#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "../BufferText.h"

// Drives the content codecs through DataBuffer and the log classes: text is decoded or encoded by
// the name of its encoding, and values are written to a log as quoted-printable or as a mail date.
// The names are matched without regard to case or surrounding blanks.
TEST(DataBufferEncodings, AppendEncodedByName) {
    struct Case { const char* text; const char* encoding; std::string expected; } cases[] = {
        {"  aGVsbG8=  ", "base64", "hello"},
        {"aGVsbG8=", " BASE-64 ", "hello"},
        {"a=3Db", "quoted-printable", "a=b"},
        {"4869", "Hexidecimal", "Hi"},
        {"a%20b+c", "url", ""},
        {"whatever", "rot13", ""},
    };
    for (const auto& c : cases) {
        DataBuffer db;
        EXPECT_TRUE(db.appendEncoded(c.text, c.encoding)) << c.encoding;
        // The url row leaves its expected field empty, since just the first three bytes are
        // compared: %20 must have become a space.
        if (std::string(c.encoding) == "url") {
            EXPECT_EQ(bytes(db).substr(0, 3), "a b") << "url decoding";
        } else {
            EXPECT_EQ(bytes(db), c.expected) << c.encoding;
        }
    }
}

TEST(DataBufferEncodings, EncodeToSbByName) {
    DataBuffer db;
    db.append("hi!", 3);
    struct Case { const char* encoding; const char* expected; } cases[] = {
        {"base64", "aGkh"}, {" HEX ", "686921"}, {"ansi", "hi!"}, {"qp", "hi!"}, {"unknown", ""},
    };
    // "qp" leaves "hi!" as it is because none of its characters needs escaping.
    for (const auto& c : cases) {
        StringBuffer out;
        db.encodeToSb(c.encoding, out);
        EXPECT_STREQ(out.getString(), c.expected) << c.encoding;
    }
    // An unknown encoding empties the output, so old text is not mistaken for a result.
    StringBuffer leftover("old");
    db.encodeToSb("nonsense", leftover);
    EXPECT_STREQ(leftover.getString(), "");
}

TEST(LogBaseRendering, QuotedPrintableValue) {
    Logger log;
    log.LogDataQP("v", "a=b");
    StringBuffer text;
    log.getLogText(text);
    EXPECT_STREQ(text.getString(), "MailLog:\r\n  v: a=3Db\r\n");
}

#include "mime/DateTime.h"

TEST(LogBaseRendering, SystemTimeAsRfc822) {
    SystemTimeValue t;
    // The order is year, month, weekday, day, hour, minute, second, millisecond, with weekday 2
    // for Tuesday.
    const uint16_t fields[8] = {2024, 3, 2, 5, 14, 7, 9, 0};  // Tuesday 5 March 2024 14:07:09 UTC
    t.fromSystemTime(fields);
    Logger log;
    log.LogSystemTime("when", t);
    StringBuffer text;
    log.getLogText(text);
    EXPECT_STREQ(text.getString(), "MailLog:\r\n  when: Tue, 05 Mar 2024 14:07:09 GMT\r\n");
}
