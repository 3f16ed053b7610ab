/*
 * Checks a string class that holds one text as UTF-8, UTF-16 and ANSI, and builds a missing form
 * from a current one when it is asked for. A setter or an edit makes some forms stale, so the
 * tests mix edits in one form with reads in another. Tests whose result depends on the ANSI code
 * page pin it first through a scoped object. The last tests cover the related conversions of the
 * plain string and byte buffers.
 */
#include <gtest/gtest.h>

#include <string>

#include "charset/EncodingConvert.h"
#include "charset/MkCharset.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "core/XString.h"
#include "../BufferText.h"

namespace {

// Narrows each wchar_t to one 16-bit unit, so results compare with u"" literals whatever the width
// of wchar_t. The input must be zero-terminated.
std::u16string units(const wchar_t* w) {
    std::u16string s;
    while (*w) s += static_cast<char16_t>(*w++);
    return s;
}

// Pins the ANSI code page for one test.
struct AnsiCodePage {
    // The pin is undone in the destructor, so it also ends when a failed ASSERT leaves the test
    // early.
    explicit AnsiCodePage(int cp) { charsetOverrideSystemCodePages(cp, 437); }
    ~AnsiCodePage() { charsetOverrideSystemCodePages(0, 0); }
};
}  // namespace

TEST(XString, NewObjectIsEmptyInAllForms) {
    XString x;
    EXPECT_EQ(x.getNumChars(), 0);
    EXPECT_STREQ(x.getUtf8(), "");
    EXPECT_STREQ(x.getAnsi(), "");
    EXPECT_EQ(x.getUtf16()[0], 0);
    // The two bytes are the 16-bit terminator, which this size includes.
    EXPECT_EQ(x.getUtf16Db().getSize(), 2u);
    EXPECT_TRUE(x.isEmpty());
}

TEST(XString, ByteOrderMarkIsSkipped) {
    XString x;
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // split, "abc" would become part of the escape.
    x.setFromUtf8("\xEF\xBB\xBF" "abc");
    EXPECT_STREQ(x.getUtf8(), "abc");
    x.setFromUtf8("\xEF\xBB\xBF");
    EXPECT_TRUE(x.isEmpty());
    // The length counts the mark as well: 4 bytes are the 3 of the mark and the "x".
    x.setFromUtf8N("\xEF\xBB\xBFxyz", 4);
    EXPECT_STREQ(x.getUtf8(), "x");
    x.setFromUtf8N("\xEF\xBB\xBF", 3);
    EXPECT_TRUE(x.isEmpty());
    x.setFromUtf8("abc");
    EXPECT_TRUE(x.equalsUtf8("\xEF\xBB\xBF" "abc"));
}

TEST(XString, FormsConvertLazily) {
    AnsiCodePage cp(1252);
    XString x;
    x.setFromUtf8("Gr\xC3\xBC\xC3\x9F" "e");  // Grüße
    EXPECT_TRUE(x.isUtf8Current());
    EXPECT_FALSE(x.isUtf16Current());
    EXPECT_EQ(units(x.getUtf16()), u"Gr\u00FC\u00DFe");
    EXPECT_TRUE(x.isUtf16Current());
    EXPECT_STREQ(x.getAnsi(), "Gr\xFC\xDF" "e");
    EXPECT_EQ(x.getAnsiVerdict(), XString::AnsiYes);
    EXPECT_EQ(x.getNumChars(), 5);
    // Positions count characters, not UTF-8 bytes: "e" is character 4 but byte 6, as the two
    // letters before it take two bytes each.
    EXPECT_EQ(x.indexOfUtf8("e"), 4);
    EXPECT_EQ(x.indexOfUtf8("absent"), -1);
    EXPECT_EQ(x.indexOfUtf8("G"), 0);
}

TEST(XString, AnsiVerdict) {
    AnsiCodePage cp(1252);
    XString x;
    x.setFromAnsi("plain");
    EXPECT_TRUE(x.isAnsiRepresentable());
    EXPECT_FALSE(x.isUtf8Current());  // no conversion was needed

    XString cjk;
    cjk.setFromUtf16(L"a\u4E2Db");
    EXPECT_FALSE(cjk.isAnsiRepresentable());
    EXPECT_EQ(cjk.getAnsiVerdict(), XString::AnsiNo);
    cjk.getAnsi();  // rebuilt with the engine's substitution
    EXPECT_TRUE(cjk.isAnsiCurrent());
    // Having a current ANSI form does not turn the verdict round, since the substituted text no
    // longer holds the original character.
    EXPECT_EQ(cjk.getAnsiVerdict(), XString::AnsiNo);

    XString grows;
    grows.setFromUtf8("abc");
    EXPECT_TRUE(grows.isAnsiRepresentable());
    // The verdict reached for "abc" must not survive the append.
    grows.appendUtf8("\xE4\xB8\xAD");
    EXPECT_FALSE(grows.isAnsiRepresentable());
}

TEST(XString, NumCharsCountsAnsiBytes) {
    AnsiCodePage cp(932);
    XString x;
    x.setFromAnsi("\x82\xA0\x82\xA2");  // two Shift_JIS characters, four bytes
    EXPECT_EQ(x.getNumChars(), 4);
}

TEST(XString, EditsKeepOneCurrentForm) {
    XString x;
    x.setFromUtf8("abcd");
    x.shortenBy(2);
    EXPECT_STREQ(x.getUtf8(), "ab");
    x.shortenBy(2);
    EXPECT_TRUE(x.isEmpty());
    x.setFromUtf16(L"Hello");
    x.appendUtf16(L" W");
    x.appendUtf8("orld");
    EXPECT_STREQ(x.getUtf8(), "Hello World");
    x.prependUtf8(">");
    EXPECT_EQ(units(x.getUtf16()), u">Hello World");
    x.toLowerCase();
    EXPECT_STREQ(x.getUtf8(), ">hello world");
    x.padToEvenLength();
    EXPECT_STREQ(x.getUtf8(), ">hello world");
    x.appendUtf8("!");
    // The text now has 13 characters, so a "0" goes in front to make 14; at 12 characters the call
    // above changed nothing.
    x.padToEvenLength();
    EXPECT_STREQ(x.getUtf8(), "0>hello world!");
    XString y;
    y.setFromUtf16(L"\u0410\u0411");
    y.toLowerCase();
    EXPECT_EQ(units(y.getUtf16()), u"\u0430\u0431");
    // Source and target are the same object here, so the append must cope with its own source
    // growing.
    y.appendX(y);
    EXPECT_EQ(y.getNumChars(), 4);
    XString z;
    z.setFromUtf8("a.b");
    z.replaceChar('.', '_');
    EXPECT_STREQ(z.getUtf8(), "a_b");
}

TEST(XString, Comparisons) {
    XString x;
    x.setFromUtf8("Subject");
    EXPECT_TRUE(x.equalsIgnoreCaseUtf8("SUBJECT"));
    EXPECT_FALSE(x.equalsIgnoreCaseUtf8("SUBJECTS"));
    EXPECT_TRUE(x.beginsWithUtf8("Sub"));
    EXPECT_TRUE(x.endsWithUtf8("ject"));
    EXPECT_FALSE(x.endsWithUtf8(nullptr));
    EXPECT_TRUE(x.containsSubstringUtf8("bje"));
    XString empty;
    EXPECT_TRUE(empty.equalsUtf8(nullptr));
    EXPECT_TRUE(empty.equalsIgnoreCaseUtf8(nullptr));
    EXPECT_FALSE(x.equalsUtf8(nullptr));
}

TEST(XString, GetConvertedAndCopy) {
    XString x;
    x.setFromUtf8("\xC3\xA9t\xC3\xA9");
    _mkCharset latin1;
    latin1.setByCodePage(28591);
    DataBuffer out;
    EXPECT_TRUE(x.getConverted(latin1, out));
    EXPECT_EQ(bytes(out), "\xE9t\xE9");
    XString copy;
    copy.copyFrom(x);
    EXPECT_STREQ(copy.getUtf8(), "\xC3\xA9t\xC3\xA9");
}

TEST(StringBufferConversions, ConvertEncoding) {
    StringBuffer sb("caf\xC3\xA9");
    sb.convertEncoding(65001, 28591);
    EXPECT_STREQ(sb.getString(), "caf\xE9");
    StringBuffer ascii("plain");
    ascii.convertEncoding(437, 65001);  // 7-bit text from 437 is left alone
    EXPECT_STREQ(ascii.getString(), "plain");
    StringBuffer utf8("\xC3\xA9.\xC3\xA9");
    utf8.replaceChar('.', '_');
    EXPECT_STREQ(utf8.getString(), "\xC3\xA9_\xC3\xA9");
}

TEST(DataBufferConversions, Utf16AndLatin1Detection) {
    DataBuffer wide;
    wide.append("h\0\xE9\0", 4);
    // The old content shows that the result replaces the text instead of being added to it.
    StringBuffer out("junk");
    wide.toStringConverted(out);
    EXPECT_STREQ(out.getString(), "h\xC3\xA9");
    // The verdict is true only when converting from the declared code page fails.
    DataBuffer convertible;
    convertible.append("caf\xC3\xA9", 5);
    EXPECT_FALSE(convertible.looksLikeUtf8Latin1(1252));
    DataBuffer noCandidate;
    noCandidate.append("abc", 3);
    EXPECT_FALSE(noCandidate.looksLikeUtf8Latin1(1252));
    DataBuffer unmapped;
    unmapped.append("\xC3\x81", 2);  // 0x81 has no character in code page 1252
    EXPECT_TRUE(unmapped.looksLikeUtf8Latin1(1252));
}
