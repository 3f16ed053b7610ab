/*
 * Checks the growable text buffer in small cases with exact expected values. Besides the text, the
 * tests pin the bookkeeping behind it: the length, the capacity that includes the terminating
 * null, and the step by which the capacity grows. Several tests pass a pointer into the buffer's
 * own memory, where growing or overwriting too early would spoil the source. Others hand memory
 * over to or from the buffer, or split it into an array of pieces, and check who holds the bytes
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"
#include "../BufferText.h"

namespace {

// Element i must exist and be a StringBuffer, because the result is dereferenced without a check.
std::string part(const ExtPtrArray& a, int i) { return str(*a.elementAtAs<StringBuffer>(i)); }

// Switches ownership on at construction, so the array is in charge of the pieces that the split
// calls put into it.
struct OwnedParts : ExtPtrArray {
    OwnedParts() { setOwnsObjects(true); }
};
}  // namespace

// Text sets the capacity to its length plus the null, so "hello" takes 6, and the step to 200. A
// number sets both capacity and step to itself. With an explicit length, a null byte inside the
// text counts as content.
TEST(StringBuffer, ConstructionCapacities) {
    StringBuffer a;
    EXPECT_EQ(a.getCapacity(), 202);
    EXPECT_EQ(a.getGrowthStep(), 202);
    EXPECT_EQ(a.getSize(), 0);
    StringBuffer b("hello");
    EXPECT_EQ(b.getCapacity(), 6);
    EXPECT_EQ(b.getGrowthStep(), 200);
    // The cast selects the constructor that takes text. A null pointer yields a small usable
    // buffer, not an error.
    StringBuffer c(static_cast<const char*>(nullptr));
    EXPECT_EQ(c.getCapacity(), 4);
    StringBuffer d("ab\0cd", 5, 0);
    EXPECT_EQ(d.getSize(), 5);
    EXPECT_EQ(d.getGrowthStep(), 200);
    StringBuffer e(64);
    EXPECT_EQ(e.getCapacity(), 64);
    EXPECT_EQ(e.getGrowthStep(), 64);
    StringBuffer f(b);
    EXPECT_EQ(str(f), "hello");
}

TEST(StringBuffer, GrowthStepFollowsTheText) {
    StringBuffer sb;
    std::string text(300, 'x');
    ASSERT_TRUE(sb.append(text.c_str()));
    // The new capacity is the needed size plus the current step: 300 + 1 + 202 = 503. The step
    // then becomes half of that, 251, so later growth is rarer.
    EXPECT_EQ(sb.getCapacity(), 503);
    EXPECT_EQ(sb.getGrowthStep(), 251);
    // Many appends keep the invariant and the content.
    std::string expected = text;
    for (int i = 0; i < 5000; ++i) {
        sb.appendChar(static_cast<char>('a' + i % 26));
        expected += static_cast<char>('a' + i % 26);
    }
    EXPECT_EQ(str(sb), expected);
    EXPECT_LT(sb.getSize(), sb.getCapacity());
    // The step has an upper limit, which holds however much text is added.
    EXPECT_LE(sb.getGrowthStep(), 500000);

    // A step larger than half the new capacity becomes that half too.
    StringBuffer small("abc");
    ASSERT_EQ(small.getGrowthStep(), 200);
    ASSERT_TRUE(small.append("0123456789"));
    // 3 + 10 + 1 + 200 = 214. Half of it is 107, less than the old step of 200, so the step can
    // shrink as well as grow.
    EXPECT_EQ(small.getCapacity(), 214);
    EXPECT_EQ(small.getGrowthStep(), 107);
}

TEST(StringBuffer, LargeTextsGrowByHalfTheirSize) {
    // A fixed step would copy a big text once per step: quadratic in its size.
    StringBuffer sb;
    std::string chunk(1 << 20, 'm');
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(sb.appendN(chunk.data(), static_cast<int>(chunk.size())));
    // The loop fills the buffer until just the null fits, so the next character must reallocate.
    // The new capacity has to be at least one and a half times the old one, far more than the
    // limited step would add to 6 MB.
    int before = sb.getCapacity();
    while (sb.getSize() + 1 < before) ASSERT_TRUE(sb.appendChar('x'));
    ASSERT_TRUE(sb.appendChar('y'));
    EXPECT_GE(static_cast<long long>(sb.getCapacity()), before * 3LL / 2);
    EXPECT_EQ(sb.getString()[sb.getSize() - 1], 'y');
}

TEST(StringBuffer, AppendVariants) {
    StringBuffer sb;
    // A zero or negative length and a null pointer all leave the text as it was.
    sb.appendN("abc", 0);
    sb.appendN("abc", -1);
    sb.appendN(nullptr, 3);
    sb.append(nullptr);
    EXPECT_EQ(str(sb), "");
    sb.appendN("a\0b", 3);  // embedded null counted
    EXPECT_EQ(sb.getSize(), 3);
    sb.clear();
    // INT_MIN is the awkward value, as its positive counterpart does not fit an int.
    struct { int v; const char* text; } ints[] = {{-7, "-7"}, {0, "0"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
    for (auto& c : ints) {
        sb.clear();
        sb.appendInt(c.v);
        EXPECT_EQ(str(sb), c.text);
    }
    sb.clear();
    sb.appendUInt(4294967295u);
    EXPECT_EQ(str(sb), "4294967295");
    sb.clear();
    sb.appendCharN('-', 3);
    sb.appendCharN('x', 0);
    EXPECT_EQ(str(sb), "---");
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
    sb.clear();
    sb.appendHex(bytes, 3);
    EXPECT_EQ(str(sb), "00AB7F");
    sb.setString("abc");
    // The length has to be read before appending starts, or the copy would chase its own growing
    // end.
    sb.appendSb(sb);  // self-append
    EXPECT_EQ(str(sb), "abcabc");
    sb.appendN(sb.getString() + 1, 2);  // a slice of itself
    EXPECT_EQ(str(sb), "abcabcbc");
}

// The rows sit at the first and last code point of each encoded length: 0x7F takes one byte, 0x80
// two, 0x800 three and 0x10000 four. For 0x1F600 the six-bit groups are 0, 0x1F, 0x18 and 0, which
// give F0 9F 98 80.
TEST(StringBuffer, Utf8CodePointsAtEveryLengthBoundary) {
    const struct { unsigned cp; const char* utf8; int length; } cases[] = {
        {0x00, "\0", 1},
        {0x7F, "\x7F", 1},
        {0x80, "\xC2\x80", 2},
        {0x7FF, "\xDF\xBF", 2},
        {0x800, "\xE0\xA0\x80", 3},
        {0xFFFF, "\xEF\xBF\xBF", 3},
        {0x10000, "\xF0\x90\x80\x80", 4},
        {0x1F600, "\xF0\x9F\x98\x80", 4},
        {0x10FFFF, "\xF4\x8F\xBF\xBF", 4},
    };
    for (const auto& c : cases) {
        StringBuffer sb("<");
        EXPECT_TRUE(sb.appendUtf8CodePoint(c.cp));
        // Lengths are given explicitly because code point 0 encodes as one null byte, which a C
        // string comparison would miss.
        EXPECT_EQ(std::string(sb.getString() + 1, (size_t)(sb.getSize() - 1)), std::string(c.utf8, (size_t)c.length))
            << std::hex << c.cp;
    }
}

TEST(StringBuffer, SelfAppendAcrossReallocation) {
    StringBuffer sb("0123456789");  // capacity 11: any append reallocates
    sb.appendN(sb.getString(), 10);
    EXPECT_EQ(str(sb), "01234567890123456789");
    StringBuffer whole("abcdefghij");
    // The source ends at the buffer's own null, which the append overwrites. Its length of 6 must
    // therefore be taken before the first byte is copied.
    whole.append(whole.getString() + 4);  // a C string inside itself
    EXPECT_EQ(str(whole), "abcdefghijefghij");
}

TEST(StringBuffer, HexDump) {
    unsigned char bytes[18];
    for (int i = 0; i < 18; ++i) bytes[i] = static_cast<unsigned char>(i);
    StringBuffer sb;
    sb.appendHexDump(bytes, 18);
    // A space follows each pair of bytes, except that a line break takes its place after 16 bytes.
    // The last pair keeps its trailing space.
    EXPECT_EQ(str(sb), "0001 0203 0405 0607 0809 0A0B 0C0D 0E0F\n1011 ");
}

TEST(StringBuffer, PrependSetAndRelease) {
    StringBuffer sb("world");
    sb.prepend("hello ");
    EXPECT_EQ(str(sb), "hello world");
    // Source and destination overlap here, so the tail has to be moved correctly before the old
    // text is gone.
    sb.setString(sb.getString() + 6);  // a tail of itself
    EXPECT_EQ(str(sb), "world");
    // A '0' goes in front when the length is odd: 5 becomes 6. The second call finds an even
    // length and changes nothing.
    sb.padToEvenLength();
    EXPECT_EQ(str(sb), "0world");
    sb.padToEvenLength();
    EXPECT_EQ(str(sb), "0world");
    int len = 0;
    // The caller now owns the block and has to release it with free(). The buffer is left empty
    // but can be used again.
    char* p = sb.releaseString(&len);
    EXPECT_EQ(len, 6);
    EXPECT_STREQ(p, "0world");
    free(p);
    EXPECT_EQ(sb.getSize(), 0);
    EXPECT_TRUE(sb.append("again"));
    EXPECT_EQ(str(sb), "again");
}

TEST(StringBuffer, TakeDataBuffer) {
    DataBuffer db;
    db.append("hello", 6);  // includes the null byte
    StringBuffer sb("old");
    // The block moves over, so the source is left without data. The null byte at its end becomes
    // the terminator and drops out of the length: 6 bytes give 5 characters.
    sb.takeDataBuffer(db);
    EXPECT_EQ(str(sb), "hello");
    EXPECT_EQ(sb.getGrowthStep(), 1024);
    EXPECT_EQ(db.getSize(), 0u);
    EXPECT_EQ(db.getData(), nullptr);
    sb.append(" there");
    EXPECT_EQ(str(sb), "hello there");
    DataBuffer unterminated;
    unterminated.append("abc", 3);
    // A refusal still empties the receiving text, while the source keeps its bytes.
    sb.takeDataBuffer(unterminated);  // refused: no null byte at the end
    EXPECT_EQ(str(sb), "");
    EXPECT_EQ(unterminated.getSize(), 3u);
}

TEST(StringBuffer, Predicates) {
    StringBuffer sb("Hello, World");
    EXPECT_EQ(sb.charAt(0), 'H');
    EXPECT_EQ(sb.charAt(-1), 0);
    EXPECT_EQ(sb.charAt(12), 0);
    EXPECT_EQ(sb.lastChar(), 'd');
    // The terminating null counts as a character for this search.
    EXPECT_TRUE(sb.containsChar(0));
    EXPECT_EQ(sb.countChar('l'), 3);
    EXPECT_TRUE(sb.containsSubstring("World"));
    EXPECT_FALSE(sb.containsSubstring(nullptr));
    EXPECT_TRUE(sb.containsSubstringNoCase("WORLD"));
    // Empty and null arguments differ between the predicates: an empty text is a prefix but is not
    // found as a substring, and a null equals an empty buffer but not a filled one.
    EXPECT_FALSE(sb.containsSubstringNoCase(""));
    EXPECT_TRUE(sb.beginsWith(""));
    EXPECT_FALSE(sb.beginsWith(nullptr));
    EXPECT_TRUE(sb.beginsWithIgnoreCase("hELLO"));
    EXPECT_TRUE(sb.endsWithIgnoreCase("WORLD"));
    EXPECT_FALSE(sb.endsWith("x Hello, World"));
    EXPECT_TRUE(sb.equalsIgnoreCase("hello, world"));
    EXPECT_FALSE(sb.equals(nullptr));
    StringBuffer empty;
    EXPECT_TRUE(empty.equals(nullptr));
    EXPECT_TRUE(empty.equalsIgnoreCase(nullptr));
    EXPECT_EQ(sb.compare("Hello, World"), 0);
    // The result is reduced to -1, 0 or 1. When one text is the start of the other, the longer one
    // is greater.
    EXPECT_EQ(sb.compare("Hello"), 1);
    EXPECT_EQ(sb.compare("Hello, World\xFF"), -1);
    StringBuffer high("a\xE9");
    // The argument limits how many bytes are looked at, and 0 means the whole text. With 1 just
    // the 'a' is tested, so the byte 0xE9 behind it does not matter.
    EXPECT_FALSE(high.is7bit(0));
    EXPECT_TRUE(high.is7bit(1));
    EXPECT_TRUE(empty.is7bit(0));
}

// Leading blanks are skipped and reading stops at the first character that is not a digit. Without
// digits the value is 0, and a number too large is held at INT_MAX.
TEST(StringBuffer, IntValue) {
    struct { const char* text; int v; } cases[] = {
        {"", 0}, {"42", 42}, {" -17x", -17}, {"abc", 0}, {"99999999999", INT_MAX}, {"-2147483648", INT_MIN}};
    for (auto& c : cases) EXPECT_EQ(StringBuffer(c.text).intValue(), c.v) << c.text;
}

// Watch the flags: true drops the found character in chopAtLastChar and removeBeforeChar, but
// keeps the found text in chopAtSubstring. removeCharFrom starts at the given index, so in "a-b-c"
// with 2 the dash at 1 stays. A removeChunk that runs past the end does nothing. Replaced text is
// not searched again, so "aaaa" with "aa" to "a" ends as "aa".
TEST(StringBuffer, InPlaceEditsTable) {
    struct Case {
        const char* name;
        const char* in;
        void (*op)(StringBuffer&);
        const char* out;
    } cases[] = {
        {"trim2", " \t\r\nab c \r\n", [](StringBuffer& s) { s.trim2(); }, "ab c"},
        {"trim2 blanks", "    ", [](StringBuffer& s) { s.trim2(); }, ""},
        {"trimSpacesAndTabs", "\t a \r\n", [](StringBuffer& s) { s.trimSpacesAndTabs(); }, "a \r\n"},
        {"collapse", " a\t\t b\r\nc  ", [](StringBuffer& s) { s.collapseWhitespace(); }, " a b c "},
        {"shortenBy", "abcdef", [](StringBuffer& s) { s.shortenBy(2); }, "abcd"},
        {"shortenBy all", "ab", [](StringBuffer& s) { s.shortenBy(9); }, ""},
        {"chopAtChar", "a;b;c", [](StringBuffer& s) { s.chopAtChar(';'); }, "a"},
        {"chopAtLastChar remove", "a/b/c", [](StringBuffer& s) { s.chopAtLastChar('/', true); }, "a/b"},
        {"chopAtLastChar keep", "a/b/c", [](StringBuffer& s) { s.chopAtLastChar('/', false); }, "a/b/"},
        {"chopAtSubstring keep", "abc--def", [](StringBuffer& s) { s.chopAtSubstring("--", true); }, "abc--"},
        {"chopAtSubstring", "abc--def", [](StringBuffer& s) { s.chopAtSubstring("--", false); }, "abc"},
        {"removeBeforeChar", "key=value", [](StringBuffer& s) { s.removeBeforeChar('=', true); }, "value"},
        {"removeBeforeChar keep", "key=value", [](StringBuffer& s) { s.removeBeforeChar('=', false); }, "=value"},
        {"removeChunk", "abcdef", [](StringBuffer& s) { s.removeChunk(1, 2); }, "adef"},
        {"removeChunk past end", "abcdef", [](StringBuffer& s) { s.removeChunk(4, 5); }, "abcdef"},
        {"removeCharOccurances", "a-b-c", [](StringBuffer& s) { s.removeCharOccurances('-'); }, "abc"},
        {"removeCharFrom", "a-b-c", [](StringBuffer& s) { s.removeCharFrom('-', 2); }, "a-bc"},
        {"keepNameChars", "a b<c>.-_:!\xE9", [](StringBuffer& s) { s.keepNameChars(); }, "abc.-_:!\xE9"},
        {"replaceCharsInPlace", "a b<c>\"d'", [](StringBuffer& s) { s.replaceCharsInPlace(" <>\"'", '-'); }, "a-b-c--d-"},
        {"replaceAll", "aaaa", [](StringBuffer& s) { s.replaceAllOccurances("aa", "a"); }, "aa"},
        {"replaceAll delete", "a,b,c", [](StringBuffer& s) { s.replaceAllOccurances(",", nullptr); }, "abc"},
        {"replaceFirst", "x.y.z", [](StringBuffer& s) { s.replaceFirst(".", "::"); }, "x::y.z"},
        {"encodeXmlSpecial", "a&b<c>\"d'", [](StringBuffer& s) { s.encodeXmlSpecial(); }, "a&amp;b&lt;c&gt;&quot;d'"},
        {"toCrlf", "a\r\nb\nc", [](StringBuffer& s) { s.toCrlf(); }, "a\r\nb\r\nc"},
        {"crlfToLf", "a\r\nb\r\n", [](StringBuffer& s) { s.crlfToLf(); }, "a\nb\n"},
        {"toUpperCase", "ab\xE9\xC9\xF7\xFF", [](StringBuffer& s) { s.toUpperCase(); }, "AB\xC9\xC9\xD7\xDF"},
        {"toLowerCase", "AB\xC9\xE9\xD7\xDF", [](StringBuffer& s) { s.toLowerCase(); }, "ab\xE9\xE9\xF7\xFF"},
        {"replaceChar 7-bit", "a.b.c", [](StringBuffer& s) { s.replaceChar('.', '_'); }, "a_b_c"},
    };
    for (const Case& c : cases) {
        StringBuffer sb(c.in);
        c.op(sb);
        EXPECT_EQ(str(sb), c.out) << c.name;
        // The stored length and the null must move together; a leftover terminator or an old
        // length would make the two differ. This works because no row has a null byte inside its
        // text.
        EXPECT_EQ(static_cast<size_t>(sb.getSize()), strlen(sb.getString())) << c.name;
    }
}

TEST(StringBuffer, ReplaceResults) {
    StringBuffer sb("aaaa");
    EXPECT_EQ(sb.replaceAllOccurances("aa", "a"), 2);
    EXPECT_EQ(sb.replaceAllOccurances("zz", "a"), 0);
    // An empty pattern would match everywhere without advancing, so it has to count as no match.
    EXPECT_EQ(sb.replaceAllOccurances("", "a"), 0);
    EXPECT_FALSE(sb.replaceFirst(nullptr, "x"));
    EXPECT_FALSE(sb.replaceFirst("q", "x"));
    EXPECT_EQ(str(sb), "aa");
}

// The first flag makes quotes protect the separator, the second does the same for a backslash. The
// protecting characters stay in the piece. Empty pieces are kept, so ",," gives 3, yet an empty
// text gives none.
TEST(StringBuffer, Split) {
    OwnedParts parts;
    StringBuffer("a,,b").split(parts, ',', false, false);
    ASSERT_EQ(parts.getSize(), 3);
    EXPECT_EQ(part(parts, 0), "a");
    EXPECT_EQ(part(parts, 1), "");
    EXPECT_EQ(part(parts, 2), "b");
    parts.removeAllObjects();

    StringBuffer("a\"x,y\",b").split(parts, ',', true, false);
    ASSERT_EQ(parts.getSize(), 2);
    EXPECT_EQ(part(parts, 0), "a\"x,y\"");
    parts.removeAllObjects();

    StringBuffer("a\\,b,c").split(parts, ',', false, true);
    ASSERT_EQ(parts.getSize(), 2);
    EXPECT_EQ(part(parts, 0), "a\\,b");
    parts.removeAllObjects();

    StringBuffer(",,").split(parts, ',', false, false);
    EXPECT_EQ(parts.getSize(), 3);
    parts.removeAllObjects();

    StringBuffer("").split(parts, ',', false, false);
    EXPECT_EQ(parts.getSize(), 0);
}

TEST(StringBuffer, SplitOnString) {
    OwnedParts parts;
    StringBuffer sep(";;");
    // The leading separator yields no empty piece, and the single ';' at the end is not a
    // separator, so it stays in "b;".
    StringBuffer(";;a;;b;").splitOnString(sep, parts, 0);
    ASSERT_EQ(parts.getSize(), 2);
    EXPECT_EQ(part(parts, 0), "a");
    EXPECT_EQ(part(parts, 1), "b;");
    parts.removeAllObjects();
    // The last argument limits the number of pieces, with 0 for no limit. At 1 the rest of the
    // text is dropped and not joined to the piece.
    StringBuffer(";;a;;b;").splitOnString(sep, parts, 1);
    ASSERT_EQ(parts.getSize(), 1);
    EXPECT_EQ(part(parts, 0), "a");
}

TEST(StringBuffer, SplitNameValue) {
    struct { const char* in; const char* name; const char* value; } cases[] = {
        {"  charset = \"utf-8\"", "charset", "utf-8"},
        {"a=b", "a", "b"},
        {"novalue", "novalue", ""},
        {"", "", ""},
        {"x = \"quoted", "x", "quoted"},
    };
    for (auto& c : cases) {
        // The outputs start filled, so a row with an empty result proves that old content is
        // cleared. Blanks around the name and value go, as do the quotes, even if the closing one
        // is missing.
        StringBuffer name("junk"), value("junk");
        StringBuffer(c.in).splitNameValue(name, value);
        EXPECT_EQ(str(name), c.name) << c.in;
        EXPECT_EQ(str(value), c.value) << c.in;
    }
}

TEST(StringBuffer, DecodeHex) {
    DataBuffer out;
    // With an odd number of digits the first one stands alone, as if a 0 were in front: "abc"
    // reads as 0A BC.
    StringBuffer("abc").decodeHexInto(out);
    ASSERT_EQ(out.getSize(), 2u);
    EXPECT_EQ(out.getData()[0], 0x0A);
    EXPECT_EQ(out.getData()[1], 0xBC);
    // More than one 500-byte chunk.
    std::string hex;
    for (int i = 0; i < 1200; ++i) hex += "5A";
    DataBuffer big;
    StringBuffer(hex.c_str()).decodeHexInto(big);
    ASSERT_EQ(big.getSize(), 1200u);
    EXPECT_EQ(big.getData()[1199], 0x5A);
}

TEST(StringBuffer, PermuteByMd5IsAPermutation) {
    StringBuffer sb("The quick brown fox jumps over the lazy dog");
    StringBuffer before(sb);
    sb.permuteByMd5();
    EXPECT_EQ(sb.getSize(), before.getSize());
    EXPECT_FALSE(sb.equalsSb(before));
    // Sorting both texts removes the order, so equality shows that characters were moved but none
    // lost, added or changed.
    std::string a = str(sb), b = str(before);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // Deterministic: the same text always scrambles the same way.
    StringBuffer again(before);
    again.permuteByMd5();
    EXPECT_TRUE(again.equalsSb(sb));
    StringBuffer one("x");
    one.permuteByMd5();
    EXPECT_EQ(str(one), "x");
}

TEST(StringBuffer, MinimizeMemoryAndExpect) {
    StringBuffer sb;
    sb.append("abc");
    sb.minimizeMemory();
    EXPECT_EQ(sb.getCapacity(), 4);
    EXPECT_TRUE(sb.expectNumBytes(1000));
    // The request is for 1000 bytes on top of the text: 3 + 1 + 1000 = 1004.
    EXPECT_GE(sb.getCapacity(), 1004);
    EXPECT_EQ(str(sb), "abc");
    EXPECT_FALSE(sb.expectNumBytes(INT_MAX));  // would overflow the 32-bit length
    EXPECT_EQ(str(sb), "abc");
}
