// UTF-8 sequence checks, UTF-32, and UTF-7 against the examples of RFC 2152.
#include "CharsetTestUtil.h"

#include "charset/UtfForms.h"

#include <gtest/gtest.h>

namespace {

// Skips the append for empty input, where data() may be a null pointer.
void fill(DataBuffer& db, const Bytes& b) {
    if (!b.empty()) db.append(b.data(), (unsigned)b.size());
}

TEST(Utf8Checks, LegalSequences) {
    struct Seq {
        Bytes bytes;
        bool legal;
    };
    // Overlong forms such as C0 80 and E0 80 80 are refused, and so is F4 90 80 80, which would be
    // 110000, one past the last code point. ED A0 80, the three-byte form of the surrogate D800,
    // counts as legal.
    const Seq seqs[] = {
        {bytesOf({0x41}), true},
        {bytesOf({0xC3, 0xA9}), true},
        {bytesOf({0xE2, 0x82, 0xAC}), true},
        {bytesOf({0xF0, 0x9F, 0x98, 0x80}), true},
        {bytesOf({0xED, 0xA0, 0x80}), true},
        {bytesOf({0xF4, 0x8F, 0xBF, 0xBF}), true},
        {bytesOf({0x80}), false},
        {bytesOf({0xC0, 0x80}), false},
        {bytesOf({0xC1, 0xBF}), false},
        {bytesOf({0xE0, 0x80, 0x80}), false},
        {bytesOf({0xF0, 0x80, 0x80, 0x80}), false},
        {bytesOf({0xF4, 0x90, 0x80, 0x80}), false},
        {bytesOf({0xF5, 0x80, 0x80, 0x80}), false},
        {bytesOf({0xFF}), false},
        {bytesOf({0xE2, 0x82, 0x41}), false},
        {bytesOf({0xF8, 0x88, 0x80, 0x80, 0x80}), false},
    };
    for (const Seq& s : seqs)
        EXPECT_EQ(s.legal, utf8IsLegalSequence(s.bytes.data(), (int)s.bytes.size())) << hexOf(s.bytes);
    const unsigned char a = 'A';
    // The pointer is valid and the byte is legal, so only the length of 0 can cause the refusal.
    EXPECT_FALSE(utf8IsLegalSequence(&a, 0));
}

TEST(Utf8Checks, SequenceLength) {
    struct Len {
        Bytes bytes;
        int length;
    };
    // The length covers the lead byte and the continuation bytes really present, so the cut-off E2
    // 82 gives 2 and C3 followed by 41 gives 1. F8 leads no valid sequence and counts as a single
    // byte, which lets a caller step past it.
    const Len lens[] = {
        {bytesOf({0xC3, 0xA9}), 2},
        {bytesOf({0xC3, 0x41}), 1},
        {bytesOf({0xC3}), 1},
        {bytesOf({0xE2, 0x82}), 2},
        {bytesOf({0xF8, 0x88, 0x80, 0x80, 0x80, 0x41}), 1},
        {bytesOf({0x41, 0x42}), 1},
        {bytesOf({0xF0, 0x9F, 0x98, 0x80, 0x41}), 4},
    };
    for (const Len& l : lens) EXPECT_EQ(l.length, utf8SequenceLength(l.bytes.data(), (int)l.bytes.size())) << hexOf(l.bytes);
    // Null gives 0 even with a positive length, so the pointer has to be tested before any byte is
    // read.
    EXPECT_EQ(0, utf8SequenceLength(nullptr, 3));
    const unsigned char a = 'A';
    EXPECT_EQ(0, utf8SequenceLength(&a, 0));
}

TEST(Utf32, FromUtf8BothOrders) {
    DataBuffer in;
        fill(in, bytesOf({'A', 0xE2, 0x82, 0xAC}));
    DataBuffer le, be;
    EXPECT_TRUE(utf8ToUtf32Le(in, le));
    EXPECT_TRUE(utf8ToUtf32Be(in, be));
    // U+20AC becomes AC 20 00 00 in one order and 00 00 20 AC in the other; the order of the
    // characters is the same.
    EXPECT_EQ(hexOf(bytesOf({'A', 0, 0, 0, 0xAC, 0x20, 0, 0})), hexOf(toBytes(le)));
    EXPECT_EQ(hexOf(bytesOf({0, 0, 0, 'A', 0, 0, 0x20, 0xAC})), hexOf(toBytes(be)));

    DataBuffer bad, partial;
        fill(bad, bytesOf({'A', 0xFF}));
    EXPECT_FALSE(utf8ToUtf32Le(bad, partial));
    // On failure the characters converted before the bad byte stay in the output, so callers must
    // look at the result and not at the size.
    EXPECT_EQ(hexOf(bytesOf({'A', 0, 0, 0})), hexOf(toBytes(partial)));

    DataBuffer empty, none;
    EXPECT_TRUE(utf8ToUtf32Be(empty, none));
    EXPECT_EQ(0u, none.getSize());
}

TEST(Utf32, ToUtf8) {
    struct Case {
        Bytes in;
        bool ok;
        Bytes out;
    };
    // Leftover bytes after a whole unit are ignored: five bytes give "A" and success, but three
    // bytes hold no unit and fail. The value 110000 is still written as four bytes, while 200000
    // no longer fits that form and becomes U+FFFD.
    const Case cases[] = {
        {bytesOf({'A', 0, 0, 0, 'B'}), true, bytesOf("A")},
        {bytesOf({'A', 0, 0}), false, {}},
        {bytesOf({0, 0, 0x11, 0}), true, bytesOf({0xF4, 0x90, 0x80, 0x80})},
        {bytesOf({0, 0, 0x20, 0}), true, bytesOf({0xEF, 0xBF, 0xBD})},
        {bytesOf({0x00, 0xF6, 0x01, 0x00, 0xE9, 0, 0, 0}), true, bytesOf({0xF0, 0x9F, 0x98, 0x80, 0xC3, 0xA9})},
    };
    for (const Case& c : cases) {
        DataBuffer in, out;
        fill(in, c.in);
        EXPECT_EQ(c.ok, utf32LeToUtf8(in, out)) << hexOf(c.in);
        EXPECT_EQ(hexOf(c.out), hexOf(toBytes(out))) << hexOf(c.in);
    }
}

TEST(Utf7, EncodesRfcExamples) {
    struct Case {
        Bytes utf16;
        const char* utf7;
    };
    // Two units make 32 bits, which fill six base64 digits with four zero bits left over, as in
    // "ImIDkQ". A plus sign is written as "+-", and "~" and "!" go through base64. A leading
    // byte-order mark is dropped, and a single odd byte gives no output.
    const Case cases[] = {
        {utf16({'A', 0x2262, 0x391, '.'}), "A+ImIDkQ-."},
        {utf16({'1', ' ', '+', ' ', '1'}), "1 +- 1"},
        {utf16({'~'}), "+AH4-"},
        {utf16({'H', 'i', ' ', 'M', 'o', 'm', ' ', '-', 0x263A, '-', '!'}), "Hi Mom -+Jjo--+ACE-"},
        {utf16({0x65E5, 0x672C, 0x8A9E}), "+ZeVnLIqe-"},
        {utf16({0xFEFF, 'A'}), "A"},
        {utf16({0xFEFF}), ""},
        {bytesOf({'A'}), ""},
        {utf16({0xD83D, 0xDE00}), "+2D3eAA-"},
    };
    for (const Case& c : cases) {
        DataBuffer in, out;
        fill(in, c.utf16);
        EXPECT_TRUE(utf16ToUtf7(in, out));
        // An empty result may have no data pointer, hence the fallback to an empty literal.
        EXPECT_EQ(std::string(c.utf7), std::string(out.getData() ? (const char*)out.getData() : "", out.getSize()));
    }
}

TEST(Utf7, DecodesAndReportsErrors) {
    struct Case {
        Bytes utf7;
        bool clean;
        Bytes utf16;
    };
    // A base64 run may end at "-", at another character or at the end of the text. "AGE" is 18
    // bits: 0061 and two zero bits. "AGF" leaves the bits 01 instead, so the letter is still
    // delivered but an error is reported. A zero byte is skipped without an error, while a raw E9
    // is passed on with one.
    const Case cases[] = {
        {bytesOf("+-"), true, utf16({'+'})},
        {bytesOf("x+-y"), true, utf16({'x', '+', 'y'})},
        {bytesOf("+AGE-x"), true, utf16({'a', 'x'})},
        {bytesOf("+AGE."), true, utf16({'a', '.'})},
        {bytesOf("+AGE"), true, utf16({'a'})},
        {bytesOf("+"), false, {}},
        {bytesOf("++"), false, {}},
        {bytesOf("+AGF-"), false, utf16({'a'})},
        {bytesOf("+!"), false, utf16({'!'})},
        {bytesOf("Hi Mom -+Jjo--!"), true, utf16({'H', 'i', ' ', 'M', 'o', 'm', ' ', '-', 0x263A, '-', '!'})},
        {bytesOf({'a', 0, 'b'}), true, utf16({'a', 'b'})},
        {bytesOf({'a', 0xE9}), false, utf16({'a', 0xE9})},
    };
    for (const Case& c : cases) {
        DataBuffer in, out;
        fill(in, c.utf7);
        EXPECT_EQ(c.clean, utf7ToUtf16(in, out)) << hexOf(c.utf7);
        EXPECT_EQ(hexOf(c.utf16), hexOf(toBytes(out))) << hexOf(c.utf7);
        // Decoding must leave its input unchanged.
        EXPECT_EQ(hexOf(c.utf7), hexOf(toBytes(in)));
    }
}

TEST(Utf7, RoundTripsEveryAsciiAndMore) {
    Bytes text;
    for (unsigned u = 1; u < 0x100; ++u) {
        text.push_back((unsigned char)u);
        text.push_back(0);
    }
    // Adds a unit at the top of the BMP, a surrogate pair and two plus signs in a row, which need
    // care because "+" also opens a base64 run.
    for (unsigned u : {0x20ACu, 0xFFFFu, 0xD83Du, 0xDE00u, 0x2Bu, 0x2Bu}) {
        text.push_back((unsigned char)u);
        text.push_back((unsigned char)(u >> 8));
    }
    DataBuffer in, utf7, back;
        fill(in, text);
    EXPECT_TRUE(utf16ToUtf7(in, utf7));
    // Units from 80 up must all have gone into base64, so no output byte may have its high bit
    // set.
    EXPECT_TRUE(utf7.is7bit());
    EXPECT_TRUE(utf7ToUtf16(utf7, back));
    EXPECT_TRUE(toBytes(back) == text);
}

}  // namespace
