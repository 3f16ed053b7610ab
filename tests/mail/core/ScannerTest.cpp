/*
 * Checks the scanning layer: a text cursor that captures and skips, a ring of byte chunks read
 * through a bit position, and 16-bit lower-casing. The cursor tests look at both the result and
 * the place where the cursor stops, since the next scan starts there. The ring tests queue chunks,
 * read through the window and then advance by bits, in that order, and compare the bytes seen with
 * running counters. Inputs are tagged by position, so a lost, repeated or stale byte shows as a
 * wrong value.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CircBuf.h"
#include "core/DataBuffer.h"
#include "core/ParseEngine.h"
#include "core/StringBuffer.h"
#include "core/Utf16Case.h"

// The second character is a barrier: in "a<b>c" the '<' comes first, so the search fails and the
// cursor rests on the '<' instead of going back to the start.
TEST(ParseEngineTest, SeekCharBefore) {
    ParseEngine p;
    p.setString("a<b>c");
    EXPECT_FALSE(p.seekCharBefore('>', '<'));
    EXPECT_EQ(p.currentChar(), '<');
    p.setString("ab>c");
    EXPECT_TRUE(p.seekCharBefore('>', '<'));
    EXPECT_EQ(p.currentChar(), '>');
}

// Most captures stop in front of the end character and leave it unread, but captureBalanced and
// captureToSubstringNoCase take the closing text along. The balanced row starts at depth 1, as if
// one '(' had already been read: "a(b)c)" goes 1, 2, 1, 0 and ends there. A quote without a
// partner does not hide the ';' behind it, and a missing end character yields the whole rest.
TEST(ParseEngineTest, CapturesTable) {
    struct Case {
        const char* name;
        const char* text;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*op)(ParseEngine&, StringBuffer&);
        const char* captured;
        const char* rest;  // text from the position afterwards
    } cases[] = {
        {"quoted", "a=\"x;y\";b", [](ParseEngine& p, StringBuffer& o) { p.captureToCharQuoted(';', o); }, "a=\"x;y\"", ";b"},
        {"unbalanced quote", "a=\"x;y", [](ParseEngine& p, StringBuffer& o) { p.captureToCharQuoted(';', o); }, "a=\"x", ";y"},
        {"apostrophes", "'a;b';c", [](ParseEngine& p, StringBuffer& o) { p.captureToCharQuoted(';', o); }, "'a;b'", ";c"},
        {"balanced", "a(b)c)d", [](ParseEngine& p, StringBuffer& o) { p.captureBalanced('(', ')', 1, o); }, "a(b)c)", "d"},
        {"escaped set", "a\\;b;c", [](ParseEngine& p, StringBuffer& o) { p.captureUntilInSetEscaped(";", o); }, "a\\;b", ";c"},
        {"until in set", "name: value", [](ParseEngine& p, StringBuffer& o) { p.captureUntilInSet(":;", o); }, "name", ": value"},
        {"substring no case", "abc end xyz", [](ParseEngine& p, StringBuffer& o) { p.captureToSubstringNoCase("END", o); }, "abc end", " xyz"},
        {"next char", "key=value", [](ParseEngine& p, StringBuffer& o) { p.captureToNextChar('=', o); }, "key", "=value"},
        {"next char missing", "keyvalue", [](ParseEngine& p, StringBuffer& o) { p.captureToNextChar('=', o); }, "keyvalue", ""},
        {"any of 2", "ab,cd;e", [](ParseEngine& p, StringBuffer& o) { p.captureToAnyOf2(";,", o); }, "ab", ",cd;e"},
        {"any of 4 short arg", "abcd", [](ParseEngine& p, StringBuffer& o) { p.captureToAnyOf4("c", o); }, "ab", "cd"},
    };
    for (const auto& c : cases) {
        ParseEngine p;
        p.setString(c.text);
        StringBuffer out;
        c.op(p, out);
        EXPECT_STREQ(out.getString(), c.captured) << c.name;
        EXPECT_STREQ(p.current(), c.rest) << c.name;
    }
}

TEST(ParseEngineTest, SkipsAndSeeks) {
    ParseEngine p;
    p.setString("  \t\r\nxyz");
    p.skipChars(' ', '\t', '\r', '\n');
    EXPECT_EQ(p.currentChar(), 'x');
    p.setString("--==abc");
    p.skipCharsInSet("-=");
    EXPECT_STREQ(p.current(), "abc");
    p.setString("Content-Type: text/plain");
    EXPECT_TRUE(p.seekSubstringNoCase("TEXT"));
    EXPECT_STREQ(p.current(), "text/plain");
    // A failed search must leave the cursor where it was, so that a caller can try another text
    // from the same place.
    EXPECT_FALSE(p.seekSubstringNoCase("html"));
    EXPECT_STREQ(p.current(), "text/plain");
    EXPECT_TRUE(p.skipPastSubstring("/"));
    EXPECT_STREQ(p.current(), "plain");
    EXPECT_FALSE(p.skipPastSubstring("zz"));
    EXPECT_TRUE(p.skipPastSubstring(""));  // the empty text occurs right here
    EXPECT_STREQ(p.current(), "plain");
    p.seekChar('q');
    EXPECT_TRUE(p.atEnd());
    p.seekChar('q');  // never beyond the end
    EXPECT_TRUE(p.atEnd());
    StringBuffer out;
    EXPECT_FALSE(p.captureBalanced('(', ')', 1, out));
    p.setString("a b c");
    p.advance();
    // The cursor stands on the first blank, so both blanks lie in the rest and are removed. Text
    // before the cursor is not part of the edit.
    p.removeCharFromRest(' ');
    EXPECT_STREQ(p.getText().getString(), "abc");
    DataBuffer db;
    // The 11 bytes carry no terminating null, so the engine has to take the length from the
    // buffer.
    db.append("from buffer", 11);
    ParseEngine q(db);
    q.appendText("!");
    EXPECT_STREQ(q.current(), "from buffer!");
}

TEST(CircBufTest, SmallChunksShareOneSlot) {
    CircBuf cb;
    const unsigned char a[2] = {1, 2}, b[1] = {3}, c[10] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    ASSERT_TRUE(cb.addChunk(a, 2));
    ASSERT_TRUE(cb.addChunk(b, 1));
    // Three bytes leave the slot open for more. The next ten still go into slot 0, which closes at
    // 13 bytes and moves writing on to slot 1.
    EXPECT_EQ(cb.writeSlot(), 0);
    ASSERT_TRUE(cb.addChunk(c, 10));
    EXPECT_EQ(cb.slotLength(0), 13);
    EXPECT_EQ(cb.writeSlot(), 1);
    EXPECT_TRUE(cb.hasBytes(13));
    EXPECT_FALSE(cb.hasBytes(14));
    ASSERT_NE(cb.window(), nullptr);
    EXPECT_EQ(cb.window()[0], 1);
    EXPECT_TRUE(cb.addChunk(nullptr, 5));
}

TEST(CircBufTest, WindowReadsTheLogicalStreamAcrossChunks) {
    CircBuf cb;
    // Bytes 0..29 in chunks of 7, 5, 11 and 7.
    unsigned char data[30];
    for (int i = 0; i < 30; ++i) data[i] = static_cast<unsigned char>(i);
    ASSERT_TRUE(cb.addChunk(data, 7));
    ASSERT_TRUE(cb.addChunk(data + 7, 5));
    ASSERT_TRUE(cb.addChunk(data + 12, 11));
    ASSERT_TRUE(cb.addChunk(data + 23, 7));
    // The window must offer four readable bytes in a row even where a chunk ends: after 6 bytes it
    // shows 6, 7, 8 and 9, although the first chunk stops at 6. The last round starts at 26 and
    // reads up to byte 29.
    for (int consumed = 0; consumed + 4 <= 30; consumed += 2) {
        const unsigned char* w = cb.window();
        for (int k = 0; k < 4; ++k) ASSERT_EQ(w[k], consumed + k) << "after " << consumed << " bytes";
        ASSERT_TRUE(cb.advanceBits(8));
        // The bit offset counts within a 16-bit unit: 8 bits leave it at 8, and the next 8 bring
        // it back to 0 with two bytes consumed.
        EXPECT_EQ(cb.bitOffset(), 8);
        ASSERT_TRUE(cb.advanceBits(8));
        EXPECT_EQ(cb.bitOffset(), 0);
    }
}

TEST(CircBufTest, BitOffsetAndResetRules) {
    CircBuf cb;
    unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(cb.advanceBits(3));  // nothing queued
    EXPECT_EQ(cb.window()[0], 0);
    ASSERT_TRUE(cb.addChunk(data, 8));
    EXPECT_TRUE(cb.advanceBits(5));
    EXPECT_TRUE(cb.hasBytes(8));
    EXPECT_TRUE(cb.advanceBits(4));  // 9 bits: the partly used byte no longer counts
    EXPECT_FALSE(cb.hasBytes(8));
    unsigned avail = 0;
    // The count is filled in even when the answer is false: 9 bits use up one whole byte and part
    // of the second, and 8 - 1 gives 7.
    EXPECT_FALSE(cb.hasBytes(8, &avail));
    EXPECT_EQ(avail, 7u);
    cb.reset();
    EXPECT_EQ(cb.window(), nullptr);
    EXPECT_FALSE(cb.hasBytes(1));
}

// Covers ranges with different rules: a fixed distance (0x0410 to 0x0430), neighbouring pairs
// (0x0100 to 0x0101) and single mappings into another block (0x2C62 to 0x026B). 0x00D7 sits among
// the Latin-1 capitals but is the multiplication sign, so it must stay unchanged.
TEST(Utf16Case, LowerCaseTable) {
    struct { unsigned short in, out; } cases[] = {
        {0, 0},           {'A', 'a'},       {'z', 'z'},       {'@', '@'},       {0x00C9, 0x00E9},
        {0x00D7, 0x00D7}, {0x00DF, 0x00DF}, {0x00A0, 0x00A0}, {0x0410, 0x0430}, {0x0130, 'i'},
        {0xFF21, 0xFF41}, {0x0391, 0x03B1}, {0x0531, 0x0561}, {0x10A0, 0x2D00}, {0x1E00, 0x1E01},
        {0x2C00, 0x2C30}, {0x2C80, 0x2C81}, {0x01C5, 0x01C5}, {0x0100, 0x0101}, {0x4E2D, 0x4E2D},
        // Greek Extended and Latin Extended-C; title-case Greek stays as it is.
        {0x1F08, 0x1F00}, {0x1FFB, 0x1F7D}, {0x1FEC, 0x1FE5}, {0x1F88, 0x1F88}, {0x2C60, 0x2C61},
        {0x2C62, 0x026B}, {0x2C7F, 0x0240}, {0x2C75, 0x2C76},
    };
    for (auto& c : cases) EXPECT_EQ(toLowerUtf16Char(c.in), c.out) << std::hex << c.in;
}

TEST(CircBufTest, AFullRingRefusesInsteadOfOverwritingUnreadInput) {
    CircBuf cb;
    unsigned char chunk[8] = {0};
    int accepted = 0;
    for (int i = 0; i < CircBuf::kSlots + 5; ++i) {
        chunk[0] = static_cast<unsigned char>(i);
        if (!cb.addChunk(chunk, 8)) break;
        ++accepted;
    }
    // One slot stays unused when the ring refuses more, so kSlots - 1 chunks fit. The first byte
    // of a chunk is its number, which shows below which one is being read.
    EXPECT_EQ(accepted, CircBuf::kSlots - 1);
    EXPECT_EQ(cb.window()[0], 0);  // the first chunk is still there to be read
    EXPECT_TRUE(cb.hasBytes(8u * (CircBuf::kSlots - 1)));
    // Reading the first chunk frees its slot for one more.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(cb.advanceBits(16));
    EXPECT_EQ(cb.window()[0], 1);
    EXPECT_TRUE(cb.addChunk(chunk, 8));
}

TEST(CircBufTest, ReusedSlotsCarryOnlyTheirNewChunk) {
    // Many more chunks than slots pass through: once the ring has wrapped, a
    // slot must hold its new chunk alone, not the bytes it held a round ago.
    CircBuf cb;
    unsigned char chunk[8];
    unsigned written = 0, read = 0;
    auto addOne = [&]() {
        // Values repeat after 251 bytes, a prime, and not after a power of two. With 256, a ring
        // of 32 slots of 8 bytes would hold the same values a round later and hide stale data.
        for (unsigned char& b : chunk) b = static_cast<unsigned char>(written++ % 251);
        return cb.addChunk(chunk, sizeof chunk);
    };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(addOne());
    for (int i = 0; i < 3 * CircBuf::kSlots; ++i) {
        ASSERT_TRUE(addOne()) << "chunk " << i;
        // The two checks pin the exact amount unread. Three chunks are queued ahead, so it is 32
        // here and 24 after the four steps below.
        ASSERT_TRUE(cb.hasBytes(written - read));
        ASSERT_FALSE(cb.hasBytes(written - read + 1)) << "chunk " << i;
        for (int k = 0; k < 4; ++k) {
            const unsigned char* w = cb.window();
            for (unsigned j = 0; j < 4; ++j) ASSERT_EQ(w[j], (read + j) % 251) << "at byte " << read;
            ASSERT_TRUE(cb.advanceBits(16));
            read += 2;
        }
    }
}
