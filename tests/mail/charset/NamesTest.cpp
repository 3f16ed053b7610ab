// Charset names, the charset value and charset suggestion.
#include "CharsetTestUtil.h"

#include "charset/CharsetNames.h"
#include "charset/MkCharset.h"
#include "charset/UnicodeInfo.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fixes the system code pages at 1252 and 437 while each test of this fixture runs. Without that,
// the rows for "ANSI", "ansi" and "OEM" would depend on the machine, since those names stand for
// whatever the system uses.
class PinnedCodePages : public ::testing::Test {
protected:
    void SetUp() override { charsetOverrideSystemCodePages(1252, 437); }
    // Zeros take the place of the pinned pair, so 1252 and 437 do not stay in force for tests that
    // run later outside this fixture.
    void TearDown() override { charsetOverrideSystemCodePages(0, 0); }
};

// Read in both directions. In the name table a codePage of 0 means the name is not known; in the
// canonical table a null name means the code page has no name to write.
struct Alias {
    const char* name;
    int codePage;
};

// Letter case and surrounding white space do not matter, but inner blanks do: "iso-8859-8 visual"
// gives 28598, while the same name with two blanks gives 0. Names are matched one by one rather
// than by pattern, so "cp1256" is known and "cp1252" is not.
const Alias kAliases[] = {
    {"ISO_8859-1", 28591}, {" iso-8859-1 ", 28591}, {"LATIN-1", 28591}, {"latin1", 28591},
    {"\tutf-8\r\n", 65001}, {"UTF8", 65001}, {"Shift_JIS", 932}, {"sjis", 932}, {"KS_C_5601-1987", 949},
    {"UTF-16", 1200}, {"utf-16be", 1201}, {"unicodeFFFE", 1201}, {"utf-32", 65005}, {"UTF-32BE", 65006},
    {"utf-7", 65000}, {"iso-8859-8 visual", 28598}, {"iso-8859-8  visual", 0}, {"iso-8859-8-i", 38598},
    {"gb18030", 936}, {"GBK", 936}, {"euc-jp", 51932}, {"EUC-KR", 51949}, {"big5-hkscs", 950},
    {"iso-2022-jp", 50220}, {"iso-2022-jp-1", 50221}, {"iso-2022-jp-2", 50222}, {"csISO2022KR", 50225},
    {"x-cp21027", 21027}, {"x-user-defined", 50000}, {"hz-gb-2312", 52936}, {"koi8-r", 20866},
    {"windows-1252", 1252}, {"x-mac-ce", 10029}, {"ebcdic-cp-us", 37}, {"ebcdic-latin9--euro", 20924},
    {"us-ascii", 20127}, {"ansi_x3.4-1968", 20127}, {"cp1256", 1256}, {"ANSI", 1252}, {"ansi", 1252},
    // Not known: other numbers of a known pattern, missing hyphens, short names.
    {"cp1252", 0}, {"cp932", 0}, {"windows1252", 0}, {"iso8859-1", 0}, {"abc", 0}, {"l1", 0},
    {"us", 0}, {"", 0}, {"   ", 0}, {"utf-8x", 0}, {nullptr, 0},
};

TEST_F(PinnedCodePages, NameToCodePage) {
    for (const Alias& a : kAliases) {
        EXPECT_EQ(a.codePage, charsetNameToCodePage(a.name)) << (a.name ? a.name : "(null)");
        // The two functions must agree: a name is known exactly when it yields a code page other
        // than 0. The null name is checked here as well.
        EXPECT_EQ(a.codePage != 0, charsetNameIsKnown(a.name)) << (a.name ? a.name : "(null)");
    }
}

TEST(CharsetNames, CodePageToName) {
    // The mapping is not one to one. Both 51932 and 20932 are written as "euc-jp", and 936 is
    // written as "gb2312" although the name "gb18030" also reads as 936. Going from number to name
    // and back can therefore end at another number.
    const Alias kCanonical[] = {
        {"gb18030", 54936}, {"gb2312", 936}, {"euc-jp", 51932}, {"euc-jp", 20932}, {"iso-2022-jp", 50220},
        {"iso-2022-jp", 50222}, {"csiso2022jp", 50221}, {"ks_c_5601-1987", 949}, {"shift_jis", 932},
        {"iso-8859-1", 28591}, {"cp866", 866}, {"dos-862", 862}, {"unicode", 1200}, {"utf-32be", 65006},
        {nullptr, 21027}, {nullptr, 50000}, {nullptr, 0}, {nullptr, 12345}, {nullptr, -1},
    };
    for (const Alias& c : kCanonical) {
        StringBuffer sb;
        // The buffer starts filled, so the comparison below shows that the name replaces old text,
        // and that a code page without a name leaves the buffer empty.
        sb.append("old text");
        bool found = charsetCodePageToName(c.codePage, sb);
        EXPECT_EQ(c.name != nullptr, found) << c.codePage;
        EXPECT_EQ(std::string(c.name ? c.name : ""), std::string(sb.getString() ? sb.getString() : ""))
            << c.codePage;
    }
    // The written name of 949 resolves back through normalisation.
    EXPECT_EQ(949, charsetNameToCodePage(charsetCodePageToNameStr(949)));
}

// The canonical text is empty, not null, where the value has no name, because getName is compared
// as a C string.
struct CharsetValueCase {
    const char* name;
    unsigned codePage;
    const char* canonical;
};

TEST_F(PinnedCodePages, CharsetValueByName) {
    // Special names are matched with their exact case in one place: "x-user-defined" gives 0, but
    // "X-USER-DEFINED" goes through the ordinary lookup and gives 50000. "x-cp21027" keeps its
    // number although no canonical name exists for it.
    const CharsetValueCase cases[] = {
        {"latin1", 28591, "iso-8859-1"}, {"Ansi", 1252, "windows-1252"}, {"OEM", 437, "ibm437"},
        {"default", 0, ""}, {"DEFAULT", 0, ""}, {"x-user-defined", 0, ""}, {"X-USER-DEFINED", 50000, ""},
        {"x-cp21027", 21027, ""}, {"gb18030", 936, "gb2312"}, {"no-such", 0, ""}, {"utf8", 65001, "utf-8"},
    };
    for (const CharsetValueCase& c : cases) {
        _mkCharset cs;
        // Starts from a real charset, so that a row expecting 0, such as "no-such", proves that
        // setByName cleared the old value and did not just leave it alone.
        cs.setByCodePage(1252);
        cs.setByName(c.name);
        EXPECT_EQ(c.codePage, cs.m_codePage) << c.name;
        EXPECT_STREQ(c.canonical, cs.getName()) << c.name;
    }
    _mkCharset kept;
    kept.setByCodePage(932);
    // A null name changes nothing, unlike an unknown name, which clears the value.
    kept.setByName(nullptr);
    EXPECT_EQ(932u, kept.m_codePage);

    _mkCharset unknown;
    // Setting by number is stricter than setting by name: 21027 has no canonical name and ends as
    // 0 here, while the name "x-cp21027" above keeps 21027.
    unknown.setByCodePage(21027);
    EXPECT_EQ(0u, unknown.m_codePage);
    EXPECT_STREQ("", unknown.getName());

    _mkCharset copy;
    // The source still holds 932 from the null-name check, so number and name must both arrive in
    // the copy.
    copy.copyFrom(kept);
    EXPECT_EQ(932u, copy.m_codePage);
    EXPECT_STREQ("shift_jis", copy.getName());
    copy.clear();
    EXPECT_EQ(0u, copy.m_codePage);
    EXPECT_STREQ("", copy.getName());
}

// Records what the suggestion logs.
class RecordingLog : public LogBase {
public:
    bool EnterContext(const char* name, bool) override {
        m_lines.push_back(std::string("enter ") + name);
        return true;
    }
    bool LeaveContext() override {
        m_lines.push_back("leave");
        return true;
    }
    bool LogData(const char* tag, const char* value) override {
        m_lines.push_back(std::string(tag) + "=" + value);
        return true;
    }
    bool LogDataLong(const char* tag, int32_t n) override {
        m_lines.push_back(std::string(tag) + "=" + std::to_string(n));
        return true;
    }
    // Calls in the order they came, context changes included, so a test can check nesting as well
    // as values.
    std::vector<std::string> m_lines;
};

// A null preferred charset means the caller has no wish. A codePage of 0 means that nothing is
// suggested.
struct SuggestCase {
    const char* name;
    std::vector<unsigned short> text;
    const char* preferred;
    unsigned codePage;
};

// Stops at the first zero unit. Text outside the BMP is given in the tables as explicit surrogate
// numbers, such as D83D DE00.
std::vector<unsigned short> units(const char16_t* s) {
    std::vector<unsigned short> v;
    for (; *s; ++s) v.push_back((unsigned short)*s);
    return v;
}

TEST(UnicodeInfo, SuggestsByScript) {
    const std::vector<unsigned short> russian = units(u"Привет мир");
    const std::vector<unsigned short> japanese = units(u"ひらがなと漢字");
    const std::vector<unsigned short> kanji = units(u"漢字");
    const std::vector<unsigned short> korean = units(u"한국어 漢字");
    // A preferred charset counts only when it suits the script found: Russian with "koi8-r" gives
    // 20866, but with "iso-8859-1" it stays at 28595. Han characters alone give 936; kana beside
    // them turns the answer to 932, and Hangul turns it to 949.
    const SuggestCase cases[] = {
        {"empty", {}, "utf-8", 0},
        {"ascii", units(u"plain"), "utf-8", 0},
        {"latin1", units(u"caf\u00e9"), "koi8-r", 28591},
        {"latin2", units(u"caf\u00e9 \u0151"), nullptr, 28592},
        {"ideographic_space", units(u"a\u3000b"), nullptr, 65001},
        {"russian", russian, nullptr, 28595},
        {"russian_koi8", russian, "koi8-r", 20866},
        {"russian_1251", russian, "windows-1251", 1251},
        {"russian_other_preferred", russian, "iso-8859-1", 28595},
        {"russian_with_latin", units(u"Привет \u00e9"), nullptr, 65001},
        {"japanese", japanese, nullptr, 932},
        {"japanese_iso2022", japanese, "iso-2022-jp", 50220},
        {"kanji_only", kanji, nullptr, 936},
        {"kanji_big5", kanji, "big5", 950},
        {"korean", korean, nullptr, 949},
        {"korean_iso2022", korean, "iso-2022-kr", 50225},
        {"greek_and_cyrillic", units(u"\u03b1\u0431"), nullptr, 65001},
        {"thai", units(u"\u0e01"), "windows-1252", 874},
        {"thai_with_latin", units(u"\u0e01\u00e9"), nullptr, 65001},
        {"utf8_preferred", russian, "utf-8", 65001},
        {"hebrew", units(u"\u05d0"), "windows-1255", 1255},
        {"arabic", units(u"\u0627"), nullptr, 28596},
        {"astral", {0xD83D, 0xDE00}, nullptr, 65001},
        // A usual charset that cannot carry every character gives way to UTF-8.
        {"latin2_without_n_tilde", units(u"ni\u00f1o \u0151"), nullptr, 65001},
        {"latin1_with_c1_control", units(u"a\u0081"), nullptr, 65001},
        {"russian_with_dash", units(u"\u041f\u0440\u0438 \u2014 \u043c"), nullptr, 65001},
        {"russian_with_dash_1251", units(u"\u041f\u0440\u0438 \u2014 \u043c"), "windows-1251", 1251},
        {"russian_with_emoji", {0x41F, 0xD83D, 0xDE00}, nullptr, 65001},
        {"chinese_with_emoji", {0x6F22, 0xD83D, 0xDE00}, nullptr, 65001},
        {"japanese_fullwidth_punctuation", units(u"\u3072\u3089\uff01\u3002"), nullptr, 932},
    };
    for (const SuggestCase& c : cases) {
        UnicodeInfo info;
        // An empty vector may return any pointer from data(), so the empty row passes null
        // explicitly, together with a count of 0.
        info.countScripts(c.text.empty() ? nullptr : c.text.data(), (int)c.text.size());
        _mkCharset result;
        // Set beforehand so that the 0 expected for empty and plain ASCII text must have been
        // written by SuggestCharset.
        result.setByCodePage(1252);
        LogNull log;
        info.SuggestCharset(result, c.preferred, log, false);
        EXPECT_EQ(c.codePage, result.m_codePage) << c.name;
    }
}

TEST(UnicodeInfo, VerboseLogging) {
    const std::vector<unsigned short> text = units(u"Приветé");
    UnicodeInfo info;
    info.countScripts(text.data(), (int)text.size());
    // Seven units: six Cyrillic letters, capital and small alike, and one accented Latin letter.
    EXPECT_EQ(7, info.m_total);
    EXPECT_EQ(6, info.m_cyrillic);
    _mkCharset result;
    RecordingLog log;
    info.SuggestCharset(result, "koi8-r", log, true);
    // The accented letter next to Cyrillic rules out the preferred koi8-r, so the result falls
    // back to UTF-8.
    EXPECT_EQ(65001u, result.m_codePage);
    // The preferred charset is logged before the context is entered. Inside it only scripts that
    // occur are listed, so a new zero count in the log would break this comparison.
    const std::vector<std::string> expected = {"preferredCharset=koi8-r", "preferredCodePage=20866",
                                               "enter SuggestCharset", "NumLatin1=1", "NumCyrillic=6",
                                               "leave"};
    EXPECT_EQ(expected, log.m_lines);
}

}  // namespace
