// Header fields: parsing raw header blocks, queries and edits, assembling.
#include "charset/MkCharset.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/MimeHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Renders the fields in stored order, one per line as name=[value], so one string comparison
// checks count, order, names and values together. The brackets make leading and trailing blanks
// visible: a Subject value of " Hello " gives "Subject=[ Hello ]".
std::string fieldsOf(const MimeHeader& h)
{
    std::string s;
    for (int i = 0; i < h.getNumFields(); ++i) {
        s += h.getField(i)->getName();
        s += "=[";
        s += h.getField(i)->getValue();
        s += "]\n";
    }
    return s;
}

// Parses into a header made for this call alone, so no field or code page of one table row can
// reach the next.
std::string parse(const char* text)
{
    MimeHeader h;
    LogNull log;
    h.ParseMimeHeader(text, log, false);
    return fieldsOf(h);
}

// One row of the table: raw header text and the fields it must yield, written the way fieldsOf
// prints them. An empty string there means that no field may survive.
struct ParseCase
{
    // Appears only in the failure message, to tell which row went wrong.
    const char* what;
    const char* text;
    const char* fields;
};

// The order in the expected text matters as much as the values. A later Content-Type takes its own
// place, not that of the one it replaces: Content-Type, X, Content-Type, Y comes out as X,
// Content-Type, Y. In names each odd character becomes one dash, so "X Bad<Name>" turns into
// "X-Bad-Name-".
const ParseCase kParseCases[] = {
    {"plain fields", "A: 1\r\nB: two\r\n\r\nbody", "A=[1]\nB=[two]\n"},
    {"From lines only", "From someone Tue\r\nFrom other\r\n\r\n", ""},
    {"From line among fields", "A: 1\r\nFrom x@y Mon Jan 1\r\nB: 2\r\n\r\n", "A=[1]\nB=[2]\n"},
    {"later Content-Type replaces earlier one",
     "Content-Type: text/plain\r\nX: 1\r\nContent-Type: text/html\r\nY: 2\r\n\r\n",
     "X=[1]\nContent-Type=[text/html]\nY=[2]\n"},
    {"later Content-Type as last field", "Content-Type: a/b\r\nX: 1\r\nContent-Type: c/d\r\n\r\n",
     "X=[1]\nContent-Type=[c/d]\n"},
    {"blank later Content-Type removes the earlier one", "Content-Type: a/b\r\nX: 1\r\nContent-Type:  \r\nY: 2\r\n\r\n",
     "X=[1]\nY=[2]\n"},
    {"three Content-Types", "Content-Type: a/1\r\nContent-Type: a/2\r\nX: 1\r\nContent-Type: a/3\r\n\r\n",
     "X=[1]\nContent-Type=[a/3]\n"},
    {"text starting with a blank line", "\r\n\r\nA: 1\r\n", ""},
    {"continuation with encoded word joins without blanks",
     "Subject: =?utf-8?Q?a?=\r\n   =?utf-8?Q?b?=\r\n\r\n", "Subject=[ab]\n"},
    {"continuation with tab keeps it", "X-Long: one\r\n\ttwo\r\n\r\n", "X-Long=[one\ttwo]\n"},
    {"subject keeps its blanks", "Subject:  Hello \r\n\r\n", "Subject=[ Hello ]\n"},
    {"other values are trimmed", "X-A:  Hello \r\n\r\n", "X-A=[Hello]\n"},
    {"odd characters in names", "X Bad<Name>: v\r\n\r\n", "X-Bad-Name-=[v]\n"},
    {"line without colon dropped", "A: 1\r\nnonsense\r\nB: 2\r\n\r\n", "A=[1]\nB=[2]\n"},
    {"bare LF header", "A: 1\nB: 2\n\r\nbody", "A=[1]\nB=[2]\n"},
    {"no blank line at all", "A: 1\r\nB: 2", "A=[1]\nB=[2]\n"},
    {"semicolons in To become commas", "To: a@x; b@y\r\n\r\n", "To=[a@x, b@y]\n"},
    {"Received whitespace collapsed", "Received: from a\r\n\tby  b\r\n\r\n", "Received=[from a by b]\n"},
    {"encoded address names keep commas inside quotes",
     "To: =?utf-8?Q?Doe=2C_J=C3=BCrgen?= <j@x.de>, b@y\r\n\r\n",
     "To=[\"Doe, J\xc3\xbcrgen\" <j@x.de>, <b@y>]\n"},
    {"latin-1 header bytes become UTF-8", "Subject: caf\xe9\r\n\r\n", "Subject=[caf\xc3\xa9]\n"},
    {"utf-8 header bytes stay", "Subject: caf\xc3\xa9\r\n\r\n", "Subject=[caf\xc3\xa9]\n"},
    {"utf-8 header bytes stay beside a named single-byte charset",
     "Subject: caf\xc3\xa9\r\nContent-Type: text/plain; charset=iso-8859-1\r\n\r\n",
     "Subject=[caf\xc3\xa9]\nContent-Type=[text/plain; charset=iso-8859-1]\n"},
};

TEST(MimeHeaderParse, Table)
{
    for (const ParseCase& c : kParseCases)
        EXPECT_EQ(c.fields, parse(c.text)) << c.what;
}

// One header object is parsed four times on purpose. Each parse must drop the fields and the code
// page of the one before, or the later checks would see old results.
TEST(MimeHeaderParse, CodePageDecision)
{
    LogNull log;
    MimeHeader h;
    // The charset named inside an encoded word decides the code page, although the header itself
    // is plain 7-bit text.
    h.ParseMimeHeader("Subject: =?iso-8859-2?Q?x?=\r\n\r\n", log, false);
    EXPECT_EQ(28592, h.getCodePage());
    h.ParseMimeHeader("Subject: =?koi8-r?B?x?=\r\n\r\n", log, false);
    EXPECT_EQ(20866, h.getCodePage());
    // 8-bit header, body names the charset: the header is read in it.
    h.ParseMimeHeader("Subject: \xc1\xc2\r\n\r\nContent-Type: text/plain; charset=koi8-r", log, false);
    EXPECT_EQ(20866, h.getCodePage());
    // In KOI8-R the bytes C1 and C2 are the Cyrillic letters a and be, which are D0 B0 and D0 B1
    // in UTF-8. Index 0 also shows that the Subject fields of the earlier parses are gone.
    EXPECT_STREQ("\xd0\xb0\xd0\xb1", h.getField(0)->getValue());
    // No charset is named anywhere here. The 8-bit bytes form valid UTF-8 pairs (C3 A9 twice), and
    // that alone gives code page 65001.
    h.ParseMimeHeader("X: \xc3\xa9t\xc3\xa9\r\n\r\n", log, false);
    EXPECT_EQ(65001, h.getCodePage());
}

// The steps share one header and build on each other, so their order counts: the merge needs both
// X-Dup fields, and the later index checks rely on what was removed before.
TEST(MimeHeaderQuery, GetSetRemove)
{
    LogNull log;
    MimeHeader h;
    // The semicolon inside the quoted name must not end the parameter, and the two X-Dup fields
    // serve the duplicate checks further down.
    h.ParseMimeHeader("Content-Type: text/plain; charset=\"utf-8\"; name=\"a;b.txt\"\r\nX-Dup: a\r\nX-Dup: b\r\n\r\n",
                      log, false);
    StringBuffer v;
    EXPECT_TRUE(h.getFieldParam("content-type", "NAME", v));
    EXPECT_STREQ("a;b.txt", v.getString());
    // The buffer still holds "a;b.txt" here. Getting exactly "utf-8" back shows that a parameter
    // lookup replaces the old content.
    EXPECT_TRUE(h.getFieldParam("Content-Type", "charset", v));
    EXPECT_STREQ("utf-8", v.getString());
    EXPECT_FALSE(h.getFieldParam("Content-Type", "boundary", v));
    EXPECT_FALSE(h.getFieldParam("Missing", "x", v));

    v.clear();
    EXPECT_FALSE(h.getFieldValue("", v));
    EXPECT_FALSE(h.getFieldValue(nullptr, v));
    // With several fields of one name the value of the first is returned, and the name is matched
    // without regard to case.
    EXPECT_TRUE(h.getFieldValue("x-dup", v));
    EXPECT_STREQ("a", v.getString());
    // The first X-Dup holds "a", so a match on "B" means that the later duplicate is examined too.
    // The last argument decides whether the case of the value is ignored; the case of the name is
    // ignored either way.
    EXPECT_TRUE(h.fieldValueMatches("X-DUP", "B", true));
    EXPECT_FALSE(h.fieldValueMatches("X-DUP", "B", false));
    // The star has to cover the parameters as well, because the stored value goes on after
    // "text/plain".
    EXPECT_TRUE(h.fieldValueMatches("Content-Type", "text/*", false));

    // The values are joined in order with a bare comma into a single field, which takes the header
    // from three fields to two.
    h.mergeFields("X-Dup");
    v.clear();
    h.getFieldValue("X-Dup", v);
    EXPECT_STREQ("a,b", v.getString());
    EXPECT_EQ(2, h.getNumFields());

    // Setting a value of blanks only removes the field instead of storing an empty one.
    h.setField("X-Dup", "  ");
    EXPECT_FALSE(h.hasField("X-Dup"));
    h.setFieldEx("X-Top", "t", true);
    EXPECT_STREQ("X-Top", h.getField(0)->getName());
    // Setting an existing field moves it from the front to the end here, and the blanks around the
    // value are kept, unlike those of a parsed X- field.
    h.setField("X-Top", " kept as given ");
    EXPECT_STREQ(" kept as given ", h.getField(h.getNumFields() - 1)->getValue());
    h.removeField("x-top", false);
    EXPECT_FALSE(h.hasField("X-Top"));
}

// The two Received fields end up as one holding the later value, so this is no way to copy a
// header whose repeated fields matter.
TEST(MimeHeaderQuery, AppendFieldsFromKeepsLastValue)
{
    LogNull log;
    MimeHeader a, b;
    b.ParseMimeHeader("Received: first\r\nReceived: second\r\nX: 1\r\n\r\n", log, false);
    a.appendFieldsFrom(b);
    EXPECT_EQ("Received=[second]\nX=[1]\n", fieldsOf(a));
}

TEST(MimeHeaderQuery, SetDecodesAndUnfolds)
{
    MimeField f;
    // The line break and the tab after the encoded word vanish, so the "x" follows the decoded
    // text directly.
    f.set("User-Agent", "=?utf-8?Q?caf=C3=A9?=\r\n\tx");
    EXPECT_STREQ("caf\xc3\xa9x", f.getValue());
    EXPECT_TRUE(f.m_noFold);
    f.set("Accept-Charset", "x");
    EXPECT_TRUE(f.m_noFold);
    // The same object is used for all three names. The flag must be worked out again by each call,
    // or it would still be set from Accept-Charset.
    f.set("Subject", "x");
    EXPECT_FALSE(f.m_noFold);
}

TEST(MimeHeaderAssemble, EndsWithoutLineBreak)
{
    LogNull log;
    MimeHeader h;
    _mkCharset utf8;
    utf8.setByName("utf-8");
    StringBuffer out;
    // Assembling even an empty header strips the line breaks already at the end of the buffer. A
    // caller has to add the break and the blank line before a body itself.
    out.append("keep\r\n\r\n");
    h.AssembleMimeHeader(out, nullptr, utf8, false, log, false);
    EXPECT_STREQ("keep", out.getString());

    h.ParseMimeHeader("A: 1\r\nX-Skip: 2\r\nContent-Type: text/plain\r\n\r\n", log, false);
    out.clear();
    // The second argument leaves out fields whose name starts with it, ignoring case: "x-" drops
    // X-Skip.
    h.AssembleMimeHeader(out, "x-", utf8, false, log, false);
    EXPECT_STREQ("A: 1\r\nContent-Type: text/plain", out.getString());
    out.clear();
    // With the fourth argument true only the Content-Type of these three fields is written.
    h.AssembleMimeHeader(out, nullptr, utf8, true, log, false);
    EXPECT_STREQ("Content-Type: text/plain", out.getString());
}

TEST(MimeHeaderAssemble, BoundaryShape)
{
    StringBuffer b;
    for (int round = 0; round < 20; ++round) {
        // The buffer is not cleared between rounds, so the generator must replace its content;
        // appending would give 72 characters in the second round.
        generateBoundary(b);
        std::string s = b.getString();
        // An assertion that stops the test, since the loop below indexes up to position 35.
        ASSERT_EQ(36u, s.size());
        EXPECT_EQ("------------", s.substr(0, 12));
        // After twelve dashes come twelve pairs, each a zero followed by one decimal digit: 12 +
        // 24 = 36.
        for (int i = 12; i < 36; i += 2) {
            EXPECT_EQ('0', s[i]);
            EXPECT_TRUE(s[i + 1] >= '0' && s[i + 1] <= '9') << s;
        }
    }
}

}  // namespace

// A loaded field goes back with its own bytes (folding and spacing as they
// came) until its name or value changes; a value set back to what was loaded
// brings the loaded bytes back.
TEST(MimeHeaderAssemble, LoadedFieldsKeepTheirBytesUntilChanged)
{
    // Both fields are spaced unlike a freshly written one (three blanks and a fold, a tab), so the
    // output shows for each whether its loaded bytes or a new "Name: value" was used.
    const char* loaded = "Subject:   two\r\n  spaces\r\nX-Tag:\tA\r\n\r\n";
    const struct {
        const char* field;
        const char* newValue;  // null: left as loaded
        const char* expect;
    } cases[] = {
        {"Subject", nullptr, "Subject:   two\r\n  spaces\r\nX-Tag:\tA"},
        {"Subject", "other", "Subject: other\r\nX-Tag:\tA"},
        {"X-Tag", "B", "Subject:   two\r\n  spaces\r\nX-Tag: B"},
        {"X-Tag", "A", "Subject:   two\r\n  spaces\r\nX-Tag:\tA"},
    };
    LogNull log;
    _mkCharset utf8;
    utf8.setByName("utf-8");
    for (const auto& c : cases) {
        MimeHeader h;
        h.ParseMimeHeader(loaded, log, false);
        ASSERT_EQ(2, h.getNumFields());
        for (int i = 0; i < h.getNumFields(); ++i)
            EXPECT_TRUE(h.getField(i)->hasUnchangedRaw());
        if (c.newValue) {
            // The index follows the order in the loaded text, so a new field put in front there
            // would make this pick the wrong one.
            MimeField* f = h.getField(std::string(c.field) == "Subject" ? 0 : 1);
            f->setValue(c.newValue);
        }
        StringBuffer out;
        h.AssembleMimeHeader(out, nullptr, utf8, false, log, false);
        EXPECT_EQ(std::string(c.expect), out.getString()) << c.field << " " << (c.newValue ? c.newValue : "-");
    }
    // A renamed field is written afresh too.
    MimeHeader h;
    h.ParseMimeHeader(loaded, log, false);
    // The name is changed directly in the member, without going through a method of the field, and
    // the change must still be noticed when the header is written.
    h.getField(1)->m_name.setString("X-Other");
    StringBuffer out;
    h.AssembleMimeHeader(out, nullptr, utf8, false, log, false);
    EXPECT_EQ(std::string("Subject:   two\r\n  spaces\r\nX-Other: A"), out.getString());

    // A 7-bit header in ISO-2022-JP is read as converted text: its old bytes
    // no longer stand for the fields.
    MimeHeader jp;
    // ESC $ B switches to two-byte Japanese characters and ESC ( B back to ASCII. The pairs "$3"
    // and "$s" are two hiragana letters, three UTF-8 bytes each.
    jp.ParseMimeHeader("Subject: \x1b$B$3$s\x1b(B\r\nX-Tag: A\r\n\r\n", log, false);
    ASSERT_EQ(2, jp.getNumFields());
    EXPECT_STREQ("\xe3\x81\x93\xe3\x82\x93", jp.getField(0)->getValue());
    EXPECT_FALSE(jp.getField(0)->hasUnchangedRaw());
    // X-Tag is plain ASCII and reads the same either way, yet it loses its loaded bytes too,
    // because the conversion concerns the header as a whole.
    EXPECT_FALSE(jp.getField(1)->hasUnchangedRaw());
}
