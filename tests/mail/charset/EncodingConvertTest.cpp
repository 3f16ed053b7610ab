// The conversion engine: byte-order marks, the UTF-8/UTF-16 pivot, table
// code pages, code pages without tables, and the Unicode forms end to end.
#include "CharsetTestUtil.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The expected bytes count even when ok is false, because a failed
// conversion can still leave the part it managed in the output.
struct Case {
    const char* name;
    int from;
    int to;
    Bytes in;
    bool ok;
    Bytes out;
};

class EngineCases : public ::testing::TestWithParam<Case> {};

TEST_P(EngineCases, ConvertsAsExpected) {
    const Case& c = GetParam();
    Converted r = convertBytes(c.from, c.to, c.in);
    // Both sides are compared as hex text so that a mismatch prints readable bytes. The two checks
    // are EXPECT, so a row with wrong bytes still reports whether its result was wrong as well.
    EXPECT_EQ(hexOf(c.out), hexOf(r.out)) << c.name;
    EXPECT_EQ(c.ok, r.ok) << c.name;
}

// The order in a row is name, source, target, input, expected result, expected bytes. Two rows
// traced: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, hence F0 9F 98 80 in UTF-8. In
// "+AGF-" the letters A, G, F stand for 0, 6, 5, which is 18 bits: 0x0061 and two bits left over,
// the last of them set, and the row still expects true.
const Case kCases[] = {
    // Same code page or none: bytes copied, mark included.
    {"none_copies", 0, 65001, bytesOf({0xEF, 0xBB, 0xBF, 'A'}), true, bytesOf({0xEF, 0xBB, 0xBF, 'A'})},
    {"same_copies", 65001, 65001, bytesOf({0xEF, 0xBB, 0xBF, 'A'}), true, bytesOf({0xEF, 0xBB, 0xBF, 'A'})},
    {"target0_is_source", 1252, 0, bytesOf({0x80}), true, bytesOf({0x80})},
    {"utf8_bom_only", 65001, 1200, bytesOf({0xEF, 0xBB, 0xBF}), true, {}},
    {"utf8_bom_skipped", 65001, 1200, bytesOf({0xEF, 0xBB, 0xBF, 'A'}), true, utf16({'A'})},
    // UTF-16 marks decide the byte order whatever the number says.
    {"1201_with_le_mark", 1201, 65001, bytesOf({0xFF, 0xFE, 'A', 0}), true, bytesOf("A")},
    {"1200_with_be_mark", 1200, 65001, bytesOf({0xFE, 0xFF, 0, 'A'}), true, bytesOf("A")},
    {"1201_plain", 1201, 65001, bytesOf({0, 'A', 0x20, 0xAC}), true, bytesOf({'A', 0xE2, 0x82, 0xAC})},
    {"be_mark_to_utf16le", 1200, 1201, bytesOf({0xFE, 0xFF, 0, 'A'}), true, bytesOf({0, 'A'})},
    // NUL units are skipped into UTF-8; NUL bytes are kept into UTF-16.
    {"utf16_nul_skipped", 1200, 65001, utf16({'A', 0, 'B'}), true, bytesOf("AB")},
    {"utf8_nul_kept", 65001, 1200, bytesOf({'A', 0, 'B'}), true, utf16({'A', 0, 'B'})},
    // Four-byte UTF-8 and surrogate pairs, both ways (no character lost, no
    // three-byte halves written).
    {"emoji_to_utf16", 65001, 1200, bytesOf({0xF0, 0x9F, 0x98, 0x80}), true, utf16({0xD83D, 0xDE00})},
    {"pair_to_utf8", 1200, 65001, utf16({0xD83D, 0xDE00}), true, bytesOf({0xF0, 0x9F, 0x98, 0x80})},
    {"max_to_utf16", 65001, 1200, bytesOf({0xF4, 0x8F, 0xBF, 0xBF}), true, utf16({0xDBFF, 0xDFFF})},
    {"pair_to_utf16be", 65001, 1201, bytesOf({0xF0, 0x9F, 0x98, 0x80}), true, bytesOf({0xD8, 0x3D, 0xDE, 0x00})},
    {"lone_high_surrogate", 1200, 65001, utf16({0xD83D, 'A'}), true, bytesOf({0xED, 0xA0, 0xBD, 'A'})},
    {"lone_low_surrogate", 1200, 65001, utf16({0xDE00}), true, bytesOf({0xED, 0xB8, 0x80})},
    {"cesu_pair_read_as_pair", 65001, 1200, bytesOf({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), true,
     utf16({0xD83D, 0xDE00})},
    // Invalid UTF-8 is dropped byte by byte.
    {"overlong_e0", 65001, 1200, bytesOf({0xE0, 0x80, 0x80, 'A'}), true, utf16({'A'})},
    {"overlong_c0", 65001, 1200, bytesOf({0xC0, 0xAF}), true, {}},
    {"above_max", 65001, 1200, bytesOf({0xF4, 0x90, 0x80, 0x80, 'A'}), true, utf16({'A'})},
    {"cut_off", 65001, 1200, bytesOf({'A', 0xE3, 0x81}), true, utf16({'A'})},
    // Odd UTF-16.
    {"utf16_odd_to_utf8", 1200, 65001, bytesOf({'A', 0, 'B'}), false, bytesOf("A")},
    {"utf16_single_byte_to_utf8", 1200, 65001, bytesOf({'A'}), false, {}},
    {"utf16_odd_to_1252", 1200, 1252, bytesOf({'A', 0, 'B'}), true, bytesOf("A")},
    {"utf16_single_byte_to_1252", 1200, 1252, bytesOf({'A'}), false, {}},
    // Tables.
    {"1252_unmapped_byte", 1252, 65001, bytesOf({'A', 0x81, 'B', 0x80}), false,
     bytesOf({'A', 'B', 0xE2, 0x82, 0xAC})},
    {"1252_to_1201_true", 1252, 1201, bytesOf({'A', 0x81, 'B'}), true, bytesOf({0, 'A', 0, 'B'})},
    {"utf8_to_1252_unmappable", 65001, 1252, bytesOf({'A', 0xE4, 0xB8, 0xAD, 'B', 0xC3, 0xA9}), false,
     bytesOf({'A', 'B', 0xE9})},
    {"latin1_is_1252", 28591, 65001, bytesOf({0x80, 0xE9}), true, bytesOf({0xE2, 0x82, 0xAC, 0xC3, 0xA9})},
    {"latin1_encodes_as_1252", 65001, 28591, bytesOf({0xE2, 0x82, 0xAC}), true, bytesOf({0x80})},
    {"arabic_digits_1256", 1200, 1256, utf16({0x661, 0x6F2}), true, bytesOf("12")},
    {"arabic_digits_28596", 1200, 28596, utf16({0x660}), true, bytesOf("0")},
    {"arabic_digits_not_latin1", 1200, 28591, utf16({0x661, 0x662}), false, {}},
    {"sjis_kanji", 932, 65001, bytesOf({0x88, 0x9F, 'A'}), true, bytesOf({0xE4, 0xBA, 0x9C, 'A'})},
    {"sjis_lone_lead", 932, 65001, bytesOf({'A', 0x88}), false, bytesOf("A")},
    {"sjis_halfwidth_kana", 932, 1200, bytesOf({0xB1}), true, utf16({0xFF71})},
    {"utf8_to_sjis", 65001, 932, bytesOf({0xE4, 0xBA, 0x9C, 'x'}), true, bytesOf({0x88, 0x9F, 'x'})},
    {"ebcdic_037", 37, 65001, bytesOf({0xC1, 0x81, 0x40}), true, bytesOf("Aa ")},
    {"ebcdic_thai", 20838, 1200, bytesOf({0xC1, 0xCA}), true, utf16({'A', 0x0E49})},
    {"sbcs_to_sbcs", 1251, 20866, bytesOf({0xC0, 0xE0}), true, bytesOf({0xE1, 0xC1})},
    {"gbk_euro", 936, 1200, bytesOf({0x80}), true, utf16({0x20AC})},
    {"euc_cn_shares_936", 51936, 1200, bytesOf({0xB0, 0xA1}), true, utf16({0x554A})},
    // Text labelled gb18030 is read with 936; its four-byte codes are read too.
    {"gb18030_four_byte_bmp", 936, 1200, bytesOf({0x81, 0x30, 0x81, 0x30, 0x84, 0x31, 0xA4, 0x39}), true,
     utf16({0x0080, 0xFFFF})},
    {"gb18030_four_byte_astral", 936, 65001, bytesOf({0x95, 0x32, 0x82, 0x36, 0x94, 0x39, 0xFC, 0x36}), true,
     bytesOf({0xF0, 0xA0, 0x80, 0x80, 0xF0, 0x9F, 0x98, 0x80})},
    {"gb18030_invalid_four_byte", 936, 1200, bytesOf({0x84, 0x31, 0xA5, 0x30}), false, utf16({'1', '0'})},
    {"nul_byte_everywhere", 37, 1200, bytesOf({0x00}), true, utf16({0})},
    {"nul_unit_everywhere", 1200, 950, utf16({0}), true, bytesOf({0})},
    // A private-use character that looks like the engine's internal marker is
    // ordinary text when no error action could have written markers.
    {"marker_lookalike_is_text", 65001, 1252, bytesOf({0xEE, 0xBF, 0xBD, 'A', 'B', 'C'}), false, bytesOf("ABC")},
    {"marker_lookalike_kept", 65001, 1201, bytesOf({0xEE, 0xBF, 0xBD, 'A'}), true, bytesOf({0xEF, 0xFD, 0, 'A'})},
    // Mac Arabic: runs of digits and neutrals are turned back and made ASCII.
    {"mac_arabic_run", 10004, 65001, bytesOf({'A', 0xB1, 0xB2, 'B'}), true, bytesOf("A21B")},
    // Code pages with no conversion keep the text and report failure.
    {"no_table_from_8bit", 20932, 65001, bytesOf({'A', 0xA4, 0xA2}), false, bytesOf({'A', 0xA4, 0xA2})},
    {"no_table_from_to_utf16", 54936, 1200, bytesOf({'A', 0xB0}), false, utf16({'A', 0xB0})},
    {"no_table_to", 65001, 52936, bytesOf({'A', 0xC3, 0xA9}), false, bytesOf({'A', 0xC3, 0xA9})},
    {"no_table_from_utf16_to", 1200, 28600, utf16({'A', 0xE9}), false, bytesOf({'A', 0xC3, 0xA9})},
    // Unicode forms through the engine.
    {"utf8_to_utf32le", 65001, 65005, bytesOf({'A', 0xE2, 0x82, 0xAC}), true,
     bytesOf({'A', 0, 0, 0, 0xAC, 0x20, 0, 0})},
    {"utf8_to_utf32be", 65001, 65006, bytesOf({'A', 0xE2, 0x82, 0xAC}), true,
     bytesOf({0, 0, 0, 'A', 0, 0, 0x20, 0xAC})},
    {"utf32le_emoji_to_utf16", 65005, 1200, bytesOf({0x00, 0xF6, 0x01, 0x00}), true, utf16({0xD83D, 0xDE00})},
    {"utf32be_to_utf8", 65006, 65001, bytesOf({0, 0x01, 0xF6, 0x00, 0, 0, 0, 'A'}), true,
     bytesOf({0xF0, 0x9F, 0x98, 0x80, 'A'})},
    {"utf16_to_utf32le", 1200, 65005, utf16({0xD83D, 0xDE00}), true, bytesOf({0x00, 0xF6, 0x01, 0x00})},
    {"utf8_to_utf7", 65001, 65000, bytesOf({'A', 0xE2, 0x89, 0xA2, 0xCE, 0x91, '.'}), true, bytesOf("A+ImIDkQ-.")},
    {"utf7_to_utf8", 65000, 65001, bytesOf("Hi Mom -+Jjo--!"), true,
     bytesOf({'H', 'i', ' ', 'M', 'o', 'm', ' ', '-', 0xE2, 0x98, 0xBA, '-', '!'})},
    {"utf7_emoji", 65000, 65001, bytesOf("+2D3eAA-"), true, bytesOf({0xF0, 0x9F, 0x98, 0x80})},
    {"utf8_to_utf7_fails_when_inner_fails", 1252, 65000, bytesOf({'A', 0x81}), false, {}},
    // The UTF-7 and UTF-32 readers' own reports do not decide the result: only the units they
    // give, converted on, do.
    {"utf7_leftover_bit_still_true", 65000, 65001, bytesOf("+AGF-"), true, bytesOf("a")},
    {"utf7_plus_at_end_still_true", 65000, 1200, bytesOf("x+"), true, utf16({'x'})},
    {"utf32le_three_bytes_true", 65005, 65001, bytesOf({'A', 0, 0}), true, {}},
};

// The row's name becomes part of the test's name, so a new row needs a name that no other row has,
// made of letters, digits and underscores only, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(All, EngineCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every Unicode form round-trips the whole range, the planes above the
// first included.
TEST(EncodingConvert, UnicodeFormsRoundTripAllPlanes) {
    Bytes utf8;
    // Encodes one code point as UTF-8 by hand, so that the reference text does not come from the
    // engine under test. It takes whatever it is given: surrogates must be kept out by the caller.
    auto add = [&](unsigned cp) {
        if (cp < 0x80) {
            utf8.push_back((unsigned char)cp);
        } else if (cp < 0x800) {
            // Two bytes hold 11 bits: 0xE9 gives C0 | 3 and 80 | 0x29, that is C3 A9.
            utf8.push_back((unsigned char)(0xC0 | (cp >> 6)));
            utf8.push_back((unsigned char)(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // Three bytes hold 16 bits, split 4, 6 and 6: 0x20AC gives E2 82 AC.
            utf8.push_back((unsigned char)(0xE0 | (cp >> 12)));
            utf8.push_back((unsigned char)(0x80 | ((cp >> 6) & 0x3F)));
            utf8.push_back((unsigned char)(0x80 | (cp & 0x3F)));
        } else {
            // Four bytes hold 21 bits, split 3, 6, 6 and 6: 0x1F600 gives F0 9F 98 80.
            utf8.push_back((unsigned char)(0xF0 | (cp >> 18)));
            utf8.push_back((unsigned char)(0x80 | ((cp >> 12) & 0x3F)));
            utf8.push_back((unsigned char)(0x80 | ((cp >> 6) & 0x3F)));
            utf8.push_back((unsigned char)(0x80 | (cp & 0x3F)));
        }
    };
    // Starts at 1 because a NUL unit is skipped on the way from UTF-16 to UTF-8 and would be
    // missing from the text that comes back. The step is 7 below 0x3000 and 251 above it, which
    // keeps the text short while the low bits still vary from one sample to the next.
    for (unsigned cp = 1; cp < 0x110000; cp += (cp < 0x3000 ? 7 : 251)) {
        // Surrogate values are not characters by themselves, and UTF-16 gives them a meaning only
        // in pairs, so they have no place in a round trip of characters.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        add(cp);
    }
    // The edges are added by hand, since the steps above need not land on them: the last value of
    // one UTF-16 unit, the first that needs a pair, and the last code point there is.
    add(0xFFFF);
    add(0x10000);
    add(0x10FFFF);
    // In UTF-7 a plus sign opens an encoded run, so a literal one must be escaped to come back as
    // itself. The tilde is outside the characters UTF-7 lets stand directly.
    add('+');
    add('~');
    for (int form : {1200, 1201, 65000, 65005, 65006}) {
        Converted there = convertBytes(65001, form, utf8);
        // Stops the test here, because reading back a failed conversion would only add misleading
        // failures.
        ASSERT_TRUE(there.ok) << form;
        Converted back = convertBytes(form, 65001, there.out);
        EXPECT_TRUE(back.ok) << form;
        // Compared as vectors and not as hex, so that a failure names the form and does not print
        // thousands of bytes.
        EXPECT_TRUE(back.out == utf8) << "form " << form;
    }
}

TEST(EncodingConvert, NamesAndAnsi) {
    // Fixes the system code pages before the engine is used, so that the ANSI conversions below
    // read E9 as 1252 whatever the machine is set to.
    charsetOverrideSystemCodePages(1252, 437);
    EncodingConvert engine;
    DataBuffer out;
    const unsigned char e9[] = {0xE9};
    EXPECT_TRUE(engine.convertByNames("Latin1", "UTF-8", e9, 1, out));
    EXPECT_EQ(hexOf(bytesOf({0xC3, 0xA9})), hexOf(toBytes(out)));

    DataBuffer none;
    EXPECT_FALSE(engine.convertByNames("no-such-charset", "utf-8", e9, 1, none));
    // Passes if the call fails or if it writes nothing. The result for empty input is thus left
    // open, and only success together with output is refused.
    EXPECT_FALSE(engine.convertFromName("utf-8", 65001, nullptr, 0, none) && none.getSize());
    EXPECT_FALSE(engine.convertFromName(nullptr, 65001, e9, 1, none));
    // The same buffer went through the three calls above, so this one check shows that neither the
    // unknown name, the empty input nor the null name left bytes behind.
    EXPECT_EQ(0u, none.getSize());

    DataBuffer ansi;
    EXPECT_TRUE(engine.convertFromAnsi(65001, e9, 1, ansi));
    // The source here lies inside the buffer that receives the output. The call must still read C3
    // A9 correctly although appending can move the storage, and it adds E9 behind them, giving C3
    // A9 E9.
    EXPECT_TRUE(engine.convertToAnsi(65001, ansi.getData(), ansi.getSize(), ansi));
    EXPECT_EQ(hexOf(bytesOf({0xC3, 0xA9, 0xE9})), hexOf(toBytes(ansi)));
    // The checks above are EXPECT and not ASSERT, so a failing one does not skip this call.
    charsetOverrideSystemCodePages(0, 0);
}

// The caller's earlier bytes stay in front: "xy" followed by A as UTF-16LE is 78 79 41 00. A
// caller that reuses a buffer has to clear it first.
TEST(EncodingConvert, AppendsWithoutClearing) {
    EncodingConvert engine;
    DataBuffer out;
    out.append("xy", 2);
    const unsigned char a[] = {'A'};
    EXPECT_TRUE(engine.convert(65001, 1200, a, 1, out));
    EXPECT_EQ(hexOf(bytesOf({'x', 'y', 'A', 0})), hexOf(toBytes(out)));
}

// Larger text through the two-stage path crosses the staging blocks.
TEST(EncodingConvert, LongTextThroughTwoStages) {
    Bytes sjis;
    // Each round adds three bytes, a double-byte character and a letter, 15000 bytes in all. The
    // letter changes with i, so a block that is lost, repeated or out of place shows up in the
    // comparison at the end.
    for (int i = 0; i < 5000; ++i) {
        sjis.push_back(0x88);
        sjis.push_back(0x9F);
        sjis.push_back('a' + i % 26);
    }
    Converted utf8 = convertBytes(932, 65001, sjis);
    ASSERT_TRUE(utf8.ok);
    // The pair 88 9F becomes three bytes of UTF-8 and the letter stays one, so a round gives four
    // bytes and the whole text 20000.
    EXPECT_EQ(5000u * 4, utf8.out.size());
    // Neither side is a Unicode form here, so the text passes through UTF-16 between the two
    // tables, once in each direction.
    Converted eucjp = convertBytes(932, 51932, sjis);
    ASSERT_TRUE(eucjp.ok);
    Converted back = convertBytes(51932, 932, eucjp.out);
    EXPECT_TRUE(back.ok);
    EXPECT_TRUE(back.out == sjis);
}

}  // namespace

namespace {

// Conversions between table code pages and UTF-8 give what the two single
// steps through UTF-16 give.
TEST(EncodingConvert, OnePassMatchesTwoSteps) {
    // 256 groups of a byte, its complement and seven times its value: 0x88 gives 88 77 B8. As the
    // groups follow each other without separators, the double-byte pages meet valid pairs, bad
    // trail bytes and unmapped codes.
    Bytes allBytes;
    for (int lead = 0; lead < 256; ++lead) {
        allBytes.push_back((unsigned char)lead);
        allBytes.push_back((unsigned char)(255 - lead));
        allBytes.push_back((unsigned char)((lead * 7) & 0xFF));
    }
    Bytes allUtf8;
    // Samples every 13th unit of the first plane, converted one at a time so that neighbours
    // cannot affect each other. The 0 at the start adds nothing, because NUL units are skipped
    // into UTF-8.
    for (unsigned u = 0; u < 0x10000; u += 13) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        Converted one = convertBytes(1200, 65001, utf16({u}));
        allUtf8.insert(allUtf8.end(), one.out.begin(), one.out.end());
    }
    // The tail holds a four-byte character, the invalid byte FF, a lead byte C3 cut short by a
    // zero, and D9 A1, which is the Arabic digit U+0661 that 1256 writes as an ASCII "1".
    allUtf8.insert(allUtf8.end(), {0xF0, 0x9F, 0x98, 0x80, 0xFF, 0xC3, 0x00, 0xD9, 0xA1});
    // Runs of ASCII (taken eight bytes at a time where they allow) with 0 bytes and high bytes in them.
    const char* runs = "plain ASCII text, long enough to be copied in blocks of eight";
    for (int i = 0; i < 40; ++i) {
        // The runs are 13 to 52 characters long, so they end at each offset within a block of
        // eight. The text has 61 characters: with more than 49 rounds this would read past its
        // end.
        allBytes.insert(allBytes.end(), runs, runs + 13 + i);
        // Rounds divisible by three end in a zero byte, the others in a high byte from 0x83 to
        // 0xF2.
        allBytes.push_back(i % 3 == 0 ? 0 : (unsigned char)(0x80 + i * 3));
    }
    // Single-byte and double-byte pages are mixed, since the direct route has to agree with the
    // two steps for both kinds.
    for (int cp : {1252, 1256, 28596, 37, 20127, 932, 936, 949, 950, 1361, 10001, 51932}) {
        Converted direct = convertBytes(cp, 65001, allBytes);
        Converted wide = convertBytes(cp, 1200, allBytes);
        Converted viaWide = convertBytes(1200, 65001, wide.out);
        // Zero bytes in the input test this too: the second step skips NUL units, so the direct
        // route has to leave them out as well.
        EXPECT_EQ(hexOf(viaWide.out), hexOf(direct.out)) << cp;
        // The direct result must be false as soon as one of the two steps reports a failure.
        EXPECT_EQ(wide.ok && viaWide.ok, direct.ok) << cp;

        Converted back = convertBytes(65001, cp, allUtf8);
        Converted wide2 = convertBytes(65001, 1200, allUtf8);
        Converted viaWide2 = convertBytes(1200, cp, wide2.out);
        EXPECT_EQ(hexOf(viaWide2.out), hexOf(back.out)) << cp;
        // The result of the first step is left out on purpose: the UTF-8 reader reports success
        // even for invalid bytes, so only the step into the code page decides.
        EXPECT_EQ(viaWide2.ok, back.ok) << cp;
    }
}

}  // namespace
