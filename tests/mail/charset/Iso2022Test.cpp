// ISO-2022-JP and ISO-2022-KR framing, alone and through the engine.
#include "CharsetTestUtil.h"

#include "charset/Iso2022.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const int ESC = 0x1B;

// One text before and after framing. The last test of the file leaves out empty and works out the
// expected bytes itself.
struct FramingCase {
    const char* name;
    Bytes in;
    Bytes out;
};

// Takes a plain function pointer so that the four directions share one runner. Empty input is
// passed on as null with length 0, which the "empty" rows rely on.
Bytes run(void (*fn)(const unsigned char*, unsigned, DataBuffer&), const Bytes& in) {
    DataBuffer out;
    fn(in.empty() ? nullptr : in.data(), (unsigned)in.size(), out);
    return toBytes(out);
}

// Each wrapper makes a new converter object for the call, so no shift state can reach the next
// case.
void jpToSjis(const unsigned char* p, unsigned n, DataBuffer& out) { Japanese().iso2022jpToShiftJis(p, n, out); }
void sjisToJp(const unsigned char* p, unsigned n, DataBuffer& out) { Japanese().shiftJisToIso2022jp(p, n, out); }
void krToEuc(const unsigned char* p, unsigned n, DataBuffer& out) { Korean().iso2022krToEucKr(p, n, out); }
void eucToKr(const unsigned char* p, unsigned n, DataBuffer& out) { Korean().eucKrToIso2022kr(p, n, out); }

TEST(Iso2022Jp, ToShiftJis) {
    // The table is used for the expected bytes of the IBM rows 0x79 to 0x7C. They hold 4 * 94 =
    // 376 cells of two bytes, so 79 21 is at index 0 and 7C 7E, cell 375, at 750.
    const unsigned char* ibm = ibmExtensionTable();
    const FramingCase cases[] = {
        {"basic", bytesOf({ESC, '$', 'B', 0x30, 0x21, ESC, '(', 'B', 0x41}), bytesOf({0x88, 0x9F, 0x41})},
        {"jis1978", bytesOf({ESC, '$', '@', 0x30, 0x21, ESC, '(', 'J', 0x41}), bytesOf({0x88, 0x9F, 0x41})},
        {"line_end_ends_run", bytesOf({ESC, '$', 'B', 0x30, 0x21, '\n', 0x30, 0x21}),
         bytesOf({0x88, 0x9F, '\n', 0x30, 0x21})},
        {"kana", bytesOf({ESC, '(', 'I', 0x31, 0x32, '\n', 0x33}), bytesOf({0xB1, 0xB2, '\n', 0xB3})},
        {"ibm_first", bytesOf({ESC, '$', 'B', 0x79, 0x21}), bytesOf({ibm[0], ibm[1]})},
        {"ibm_last", bytesOf({ESC, '$', 'B', 0x7C, 0x7E}), bytesOf({ibm[750], ibm[751]})},
        {"beyond_ibm", bytesOf({ESC, '$', 'B', 0x7C, 0x20}), bytesOf({0xEE, 0x9E})},
        {"ends_in_escape", bytesOf({'A', ESC}), bytesOf("A")},
        {"ends_in_designation", bytesOf({'A', ESC, '$'}), bytesOf("A")},
        {"ends_in_pair", bytesOf({ESC, '$', 'B', 0x30, 0x21, 0x30}), bytesOf({0x88, 0x9F})},
        {"unknown_designation", bytesOf({ESC, '$', '(', 'D'}), bytesOf("D")},
        {"empty", {}, {}},
    };
    // The rows pin down how long a mode lasts: a line end closes a double-byte run, so the 30 21
    // after it stays as it is, while the kana mode goes on and 33 still becomes B3. Input that
    // stops inside an escape or a pair loses only the unfinished part.
    for (const FramingCase& c : cases) EXPECT_EQ(hexOf(c.out), hexOf(run(jpToSjis, c.in))) << c.name;
    // The IBM extension cells are the characters Shift_JIS writes 0xFA40-0xFC4B.
    EXPECT_EQ(0xFA, ibm[0]);
    EXPECT_EQ(0x5C, ibm[1]);
}

TEST(Iso2022Jp, FromShiftJis) {
    // The trail byte 7F is not used in Shift_JIS, which shows in the IBM rows: FA5C is cell 0, 5C
    // to 7E are 35 cells, so FA80 is cell 35 and becomes 79 44 (0x21 + 35). FAFC is cell 159,
    // which is 94 + 65, hence 7A 62.
    const FramingCase cases[] = {
        {"basic", bytesOf({0x88, 0x9F, 0x41}), bytesOf({ESC, '$', 'B', 0x30, 0x21, ESC, '(', 'B', 0x41})},
        {"ends_double", bytesOf({0x41, 0x88, 0x9F}), bytesOf({0x41, ESC, '$', 'B', 0x30, 0x21, ESC, '(', 'B'})},
        {"ibm_fa40", bytesOf({0xFA, 0x40}), bytesOf({ESC, '$', 'B', 0x7C, 0x71, ESC, '(', 'B'})},
        {"ibm_fa5c", bytesOf({0xFA, 0x5C}), bytesOf({ESC, '$', 'B', 0x79, 0x21, ESC, '(', 'B'})},
        {"ibm_fa80", bytesOf({0xFA, 0x80}), bytesOf({ESC, '$', 'B', 0x79, 0x44, ESC, '(', 'B'})},
        {"ibm_fafc", bytesOf({0xFA, 0xFC}), bytesOf({ESC, '$', 'B', 0x7A, 0x62, ESC, '(', 'B'})},
        {"ibm_fb40", bytesOf({0xFB, 0x40}), bytesOf({ESC, '$', 'B', 0x7A, 0x63, ESC, '(', 'B'})},
        {"ibm_fc4b", bytesOf({0xFC, 0x4B}), bytesOf({ESC, '$', 'B', 0x7C, 0x6E, ESC, '(', 'B'})},
        {"voiced_ka", bytesOf({0xB6, 0xDE}), bytesOf({ESC, '$', 'B', 0x25, 0x2C, ESC, '(', 'B'})},
        {"semi_voiced_ha", bytesOf({0xCA, 0xDF}), bytesOf({ESC, '$', 'B', 0x25, 0x51, ESC, '(', 'B'})},
        {"voiced_u", bytesOf({0xB3, 0xDE}), bytesOf({ESC, '$', 'B', 0x25, 0x74, ESC, '(', 'B'})},
        {"mark_not_combining", bytesOf({0xB1, 0xDE}),
         bytesOf({ESC, '$', 'B', 0x25, 0x22, 0x21, 0x2B, ESC, '(', 'B'})},
        {"kana_last", bytesOf({0xB1}), bytesOf({ESC, '$', 'B', 0x25, 0x22, ESC, '(', 'B'})},
        {"bad_trail", bytesOf({0x88, 0x20}), bytesOf({0x88, 0x20})},
        {"line_end", bytesOf({0x88, 0x9F, '\r', '\n', 0x88, 0x9F}),
         bytesOf({ESC, '$', 'B', 0x30, 0x21, ESC, '(', 'B', '\r', '\n', ESC, '$', 'B', 0x30, 0x21, ESC, '(', 'B'})},
    };
    // A half-width kana and a following voice mark become one character where a combined one
    // exists: B6 DE gives 25 2C. B1 has none, so the mark is written as its own character, 21 2B.
    // Output that ends in double-byte mode is closed with ESC ( B, and so is a run before a line
    // end.
    for (const FramingCase& c : cases) EXPECT_EQ(hexOf(c.out), hexOf(run(sjisToJp, c.in))) << c.name;
}

TEST(Iso2022Jp, ExtensionCharactersSurvive) {
    // Every Shift_JIS code with an IBM lead byte that 932 maps reaches
    // ISO-2022-JP and reads back as the same character.
    int checked = 0;
    for (int lead = 0xFA; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            Bytes sjis = bytesOf({lead, trail});
            // Serves twice: its result tells whether 932 maps the code at all, and its unit is
            // what the way back must give.
            Converted unit = convertBytes(932, 1200, sjis);
            if (!unit.ok) continue;
            Bytes jis = run(sjisToJp, sjis);
            // Three bytes of escape, the pair, and three bytes of escape back to ASCII make 8.
            // Another size means that the code was not taken as one character, so reading it back
            // would prove nothing.
            ASSERT_EQ(8u, jis.size()) << hexOf(sjis);
            Converted back = convertBytes(50220, 1200, jis);
            EXPECT_TRUE(back.ok) << hexOf(sjis);
            EXPECT_EQ(hexOf(unit.out), hexOf(back.out)) << hexOf(sjis);
            ++checked;
        }
    }
    // Without this count the test would also pass if 932 mapped nothing and each round were
    // skipped. FA and FB have 188 trail bytes each, 40 to FC without 7F, and FC has the 12 from 40
    // to 4B: 188 + 188 + 12 = 388.
    EXPECT_EQ(388, checked);  // every code of the three lead bytes that 932 maps
}

TEST(Iso2022Kr, Framing) {
    // Expected at the start of the output for non-empty input, even for a lone lead byte that is
    // itself dropped. Empty input gives no designator.
    const Bytes designator = bytesOf({ESC, '$', ')', 'C'});
    auto withDesignator = [&](const Bytes& b) {
        Bytes r = designator;
        r.insert(r.end(), b.begin(), b.end());
        return r;
    };
    // Korean bytes lose their high bit inside the shift: B0 A1 becomes 30 21 after 0E. ASCII and
    // line feeds need 0F first, and the next Korean character shifts out again.
    const FramingCase toKr[] = {
        // A text that ends with a Korean character ends shifted: no closing shift-in.
        {"one_char", bytesOf({0xB0, 0xA1}), withDesignator(bytesOf({0x0E, 0x30, 0x21}))},
        {"mixed", bytesOf({0x41, 0xB0, 0xA1, 0x42}), withDesignator(bytesOf({0x41, 0x0E, 0x30, 0x21, 0x0F, 0x42}))},
        {"line_between", bytesOf({0xB0, 0xA1, '\n', 0xB0, 0xA1}),
         withDesignator(bytesOf({0x0E, 0x30, 0x21, 0x0F, '\n', 0x0E, 0x30, 0x21}))},
        {"lone_byte", bytesOf({0xB0}), designator},
        {"empty", {}, {}},
    };
    for (const FramingCase& c : toKr) EXPECT_EQ(hexOf(c.out), hexOf(run(eucToKr, c.in))) << c.name;

    // Reading does not depend on the designator. Inside a shift the high bit is put on whatever
    // follows, a line feed included: 0A 41 becomes 8A C1. A single byte left at the end of a shift
    // is dropped.
    const FramingCase fromKr[] = {
        {"mixed", withDesignator(bytesOf({0x41, 0x0E, 0x30, 0x21, 0x0F, 0x42})), bytesOf({0x41, 0xB0, 0xA1, 0x42})},
        {"no_designator", bytesOf({0x0E, 0x30, 0x21}), bytesOf({0xB0, 0xA1})},
        {"stray_escape", bytesOf({ESC, 'x', 0x41}), bytesOf({'x', 0x41})},
        {"line_feed_in_shift", bytesOf({0x0E, 0x0A, 0x41}), bytesOf({0x8A, 0xC1})},
        {"odd_end", bytesOf({0x0E, 0x30, 0x21, 0x30}), bytesOf({0xB0, 0xA1})},
    };
    for (const FramingCase& c : fromKr) EXPECT_EQ(hexOf(c.out), hexOf(run(krToEuc, c.in))) << c.name;
}

TEST(Iso2022, ThroughTheEngine) {
    // "日本語ｶﾞ テスト" with half-width katakana: ISO-2022-JP carries it full-width.
    const Bytes utf8 = bytesOf({0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC, 0xE8, 0xAA, 0x9E, 0xEF, 0xBD, 0xB6, 0xEF,
                                0xBE, 0x9E, ' ', 0xE3, 0x83, 0x86, 'x'});
    // The half-width pair FF76 FF9E is joined to 25 2C, and the space and the final x each need a
    // return to ASCII before them.
    Converted jis = convertBytes(65001, 50220, utf8);
    ASSERT_TRUE(jis.ok);
    const Bytes expectedJis = bytesOf({ESC, '$', 'B', 0x46, 0x7C, 0x4B, 0x5C, 0x38, 0x6C, 0x25, 0x2C, ESC, '(', 'B',
                                       ' ', ESC, '$', 'B', 0x25, 0x46, ESC, '(', 'B', 'x'});
    EXPECT_EQ(hexOf(expectedJis), hexOf(jis.out));
    // Read with 50221 although 50220 wrote it: the escapes in the text, not the number, tell the
    // reader what follows.
    Converted back = convertBytes(50221, 65001, jis.out);
    EXPECT_TRUE(back.ok);
    // ｶﾞ came back as the full-width ガ.
    EXPECT_EQ(hexOf(bytesOf({0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC, 0xE8, 0xAA, 0x9E, 0xE3, 0x82, 0xAC, ' ', 0xE3,
                             0x83, 0x86, 'x'})),
              hexOf(back.out));

    // "한국어 ok" to ISO-2022-KR and back.
    const Bytes korean = bytesOf({0xED, 0x95, 0x9C, 0xEA, 0xB5, 0xAD, 0xEC, 0x96, 0xB4, ' ', 'o', 'k'});
    Converted kr = convertBytes(65001, 50225, korean);
    ASSERT_TRUE(kr.ok);
    // ISO-2022-KR is a seven-bit form, so a byte of 0x80 or more would mean that a Korean
    // character went out without its shift.
    EXPECT_TRUE(std::all_of(kr.out.begin(), kr.out.end(), [](unsigned char b) { return b < 0x80; }));
    Converted krBack = convertBytes(50225, 65001, kr.out);
    EXPECT_TRUE(krBack.ok);
    EXPECT_EQ(hexOf(korean), hexOf(krBack.out));

    // Nothing in, or only framing in: nothing out, success.
    EXPECT_TRUE(convertBytes(50220, 65001, bytesOf({ESC, '(', 'B'})).ok);
    EXPECT_TRUE(convertBytes(50220, 65001, bytesOf({ESC, '(', 'B'})).out.empty());
}

// ISO-2022-JP to UTF-8: whatever the text, the result is what the two stages give (framing to
// Shift_JIS, then Shift_JIS to UTF-8).
TEST(Iso2022Jp, OnePassToUtf8MatchesTheTwoStages) {
    // 3000 pieces of 22 bytes make 66000 bytes, which is more than 64 KB, with a change of mode
    // and a line end in each piece.
    Bytes longText;
    for (int i = 0; i < 3000; ++i) {
        const Bytes piece = bytesOf({ESC, '$', 'B', 0x46, 0x7C, 0x4B, 0x5C, ESC, '(', 'B', 'p', 'l', 'a', 'i', 'n',
                                     ' ', 't', 'e', 'x', 't', '\r', '\n'});
        longText.insert(longText.end(), piece.begin(), piece.end());
    }
    // Only inputs are listed. They mix ASCII runs of several lengths with zero bytes, escapes and
    // line ends in the middle, since those are the places where a direct route could part from the
    // staged one.
    const FramingCase cases[] = {
        {"plain_and_pairs", bytesOf({'a', 'b', ESC, '$', 'B', 0x30, 0x21, 0x46, 0x7C, ESC, '(', 'B', 'c'}), {}},
        {"ascii_run_with_zero", bytesOf({'a', 'b', 'c', 'd', 'e', 'f', 0, 'g', 'h', 'i', 'j', 'k', 'l', 'm'}), {}},
        {"escape_inside_run", bytesOf({'a', 'b', 'c', 'd', ESC, '$', 'B', 0x30, 0x21, 'e', 'f', 'g', 'h'}), {}},
        {"line_end_resets", bytesOf({ESC, '$', 'B', 0x30, 0x21, '\n', 0x30, 0x21, 'x'}), {}},
        {"line_end_before_run", bytesOf({ESC, '$', 'B', 0x30, 0x21, '\r', '\n', 0x30, 0x21, 'x', 'y', 'z', 'w'}), {}},
        {"kana", bytesOf({ESC, '(', 'I', 0x31, 0x32, '\n', 0x33, 0x5F, 0x60, 0x7F}), {}},
        {"ibm_rows", bytesOf({ESC, '$', 'B', 0x79, 0x21, 0x7C, 0x7E, 0x7C, 0x20, 0x7A, 0x30}), {}},
        {"unmapped_pair", bytesOf({ESC, '$', 'B', 0x29, 0x21, 0x30, 0x21, 0x22, 0x2F, 0x7F, 0x7F}), {}},
        {"pair_with_control", bytesOf({ESC, '$', 'B', 0x30, 0x0A, 0x30, 0x21, 0x30, 0x1B, 0x41, 0x42}), {}},
        {"high_bytes_in_ascii", bytesOf({'a', 0x88, 0x9F, 'b', 0x82, 0xA0, 0xE0, 'c', 0x81}), {}},
        {"zero_bytes", bytesOf({0, 0, ESC, '$', 'B', 0, 0x21, 0x30, 0x21, ESC, '(', 'I', 0}), {}},
        {"ends_in_half_pair", bytesOf({ESC, '$', 'B', 0x30, 0x21, 0x30}), {}},
        {"only_half_pair", bytesOf({ESC, '$', 'B', 0x30}), {}},
        {"only_framing", bytesOf({ESC, '$', 'B', ESC, '(', 'B'}), {}},
        {"long", longText, {}},
    };
    for (const FramingCase& c : cases) {
        DataBuffer sjis;
        // The input pointer is passed without a check for empty, so a new row here should hold at
        // least one byte.
        Japanese().iso2022jpToShiftJis(c.in.data(), (unsigned)c.in.size(), sjis);
        Converted staged = convertBytes(932, 65001, toBytes(sjis));
        // The three numbers must read the same text alike, so each is held against the one staged
        // result.
        for (int cp : {50220, 50221, 50222}) {
            Converted direct = convertBytes(cp, 65001, c.in);
            EXPECT_EQ(hexOf(staged.out), hexOf(direct.out)) << c.name << " " << cp;
            // When the framing leaves no Shift_JIS bytes, as with only escapes or half a pair (ESC
            // $ B 30), the direct call has to report success. Otherwise it must report what the
            // second stage reported.
            EXPECT_EQ(sjis.getSize() == 0 || staged.ok, direct.ok) << c.name << " " << cp;
        }
    }
}

}  // namespace
