// Encoded words of header text: writing (with the length limit) and reading.
#include "charset/EncodingConvert.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "../BufferText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The buffer is decoded in place. Text passes as a C string, so it would end at a zero byte.
std::string decodeToUtf8(const std::string& text)
{
    StringBuffer sb(text.c_str());
    ContentCoding::decodeRfc2047ToUtf8(sb);
    return str(sb);
}

// The words of an encoded header value, cut at the folding the encoder writes.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        size_t fold = text.find("\r\n\t", start);
        // The last piece is added even when no fold is found, so the result holds at least one
        // element, an empty one for empty text.
        words.push_back(text.substr(start, fold == std::string::npos ? std::string::npos : fold - start));
        if (fold == std::string::npos)
            return words;
        start = fold + 3;
    }
}

// Decodes each word alone and joins the results (the folding is not part of the text).
std::string decodeWordsJoined(const std::string& text)
{
    // Reading the words separately shows that each stands by itself: a character or a shift state
    // carried over from one word to the next would come out wrong.
    std::string joined;
    for (const std::string& w : wordsOf(text))
        joined += decodeToUtf8(w);
    return joined;
}

std::string encodeB(const std::string& text, int cp, const char* name)
{
    StringBuffer out;
    // A fresh object for each call, so no comma setting from another test carries over.
    ContentCoding().encodeRfc2047(text.data(), (unsigned)text.size(), cp, name, out);
    return str(out);
}

std::string encodeQ(const std::string& text, int cp, const char* name)
{
    StringBuffer out;
    ContentCoding().encodeRfc2047Q(text.data(), (unsigned)text.size(), cp, name, out);
    return str(out);
}

TEST(EncodedWords, QEncodingEscapes)
{
    unsigned n = 0;
    // The result is a new array that the caller frees with delete[], and n receives its length.
    // The comma stays plain here; only qEncodeCommas turns it into =2C.
    char* q = ContentCoding::qEncode("a b=c?_\xC3\xA9,", 10, n);
    ASSERT_TRUE(q);
    EXPECT_EQ("a_b=3Dc=3F=5F=C3=A9,", std::string(q, n));
    delete[] q;
    q = ContentCoding::qEncodeCommas("a,b", 3, n);
    ASSERT_TRUE(q);
    EXPECT_EQ("a=2Cb", std::string(q, n));
    delete[] q;
    // Empty input gives null, so there is nothing to free.
    EXPECT_EQ(nullptr, ContentCoding::qEncode("", 0, n));

    ContentCoding cc;
    StringBuffer word;
    cc.setCommaFlag(true);
    // A null charset name becomes utf-8 in a Q word, whereas writeBWord below writes nothing for
    // it.
    cc.writeQWord("Doe, J", 6, nullptr, word);
    EXPECT_EQ("=?utf-8?Q?Doe=2C_J?=", str(word));
    StringBuffer none;
    cc.writeBWord("x", 1, nullptr, none);
    EXPECT_EQ("", str(none));
}

TEST(EncodedWords, ShortTexts)
{
    // The two forms treat plain ASCII differently: the B writer leaves it as it is, the Q writer
    // still makes a word of it. Text of blanks alone stays unchanged even there.
    EXPECT_EQ("plain ascii", encodeB("plain ascii", 65001, "utf-8"));
    EXPECT_EQ("=?utf-8?Q?plain_ascii?=", encodeQ("plain ascii", 65001, "utf-8"));
    EXPECT_EQ("  \t ", encodeQ("  \t ", 65001, "utf-8"));
    // Code page 0 is accepted when the name tells the charset.
    EXPECT_EQ("=?utf-8?B?R3LDvMOfZQ==?=", encodeB("Gr\xC3\xBC\xC3\x9F" "e", 0, "utf-8"));
    EXPECT_EQ("=?iso-8859-1?Q?caf=E9?=", encodeQ("caf\xE9", 28591, "iso-8859-1"));
    // Escape characters make ISO-2022 text need a word even though it is 7-bit.
    EXPECT_EQ("=?iso-2022-jp?B?GyRCJEIbKEI=?=", encodeB("\x1b$B$B\x1b(B", 50220, "iso-2022-jp"));
    EXPECT_EQ("", encodeB("", 65001, "utf-8"));
}

TEST(EncodedWords, LongTextsAreSplitIntoWordsOfLegalLength)
{
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9";  // no blank anywhere
    std::string sentence;
    for (int i = 0; i < 12; ++i)
        sentence += "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln ";
    std::string emoji;
    for (int i = 0; i < 30; ++i)
        emoji += "\xF0\x9F\x98\x80";
    std::string umlauts;  // under 60 bytes, yet too long for one B word
    // 50 bytes become 68 base64 characters, and with 10 characters in front and 2 behind the word
    // would have 80, over the limit of 75. A check on the source length alone would miss this.
    for (int i = 0; i < 25; ++i)
        umlauts += "\xC3\xB6";
    struct Case {
        const char* name;
        std::string text;
        bool bForm;
    } cases[] = {
        {"short but too long for one word", umlauts, true},
        {"accented, B", accented, true},
        {"accented, Q", accented, false},
        {"sentence, B", sentence, true},
        {"sentence, Q", sentence, false},
        {"astral characters, B", emoji, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string enc = c.bForm ? encodeB(c.text, 65001, "utf-8") : encodeQ(c.text, 65001, "utf-8");
        std::vector<std::string> words = wordsOf(enc);
        // Makes sure the text was really split; otherwise the loop would test only a single word.
        EXPECT_GT(words.size(), 1u) << enc;
        for (const std::string& w : words) {
            EXPECT_LE(w.size(), 75u) << w;
            std::string piece = decodeToUtf8(w);
            ASSERT_FALSE(piece.empty()) << w;
            // Every word holds whole characters: none starts with a continuation byte.
            EXPECT_NE(0x80, (unsigned char)piece[0] & 0xC0) << w;
        }
        // Blanks at the cuts must survive too, since the sentence has to come back byte for byte.
        EXPECT_EQ(c.text, decodeWordsJoined(enc));
    }
}

TEST(EncodedWords, LongTextInAStatefulCharset)
{
    std::string utf8;
    for (int i = 0; i < 20; ++i)
        utf8 += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ";  // three kanji and a blank
    DataBuffer jis;
    EncodingConvert().convert(65001, 50220, utf8.data(), (unsigned)utf8.size(), jis);
    // Stops here if the conversion gave nothing, as the checks below would then say nothing about
    // splitting.
    ASSERT_GT(jis.getSize(), 0u);
    std::string jisText((const char*)jis.getData(), jis.getSize());
    std::string enc = encodeB(jisText, 50220, "iso-2022-jp");
    for (const std::string& w : wordsOf(enc))
        EXPECT_LE(w.size(), 75u) << w;
    // ISO-2022-JP switches character sets by escape sequences. A word cut inside a kanji run needs
    // its own switch, or decoding it alone would read the kanji bytes as ASCII.
    EXPECT_EQ(utf8, decodeWordsJoined(enc));
}

TEST(EncodedWords, FormChosenByCharset)
{
    ContentCoding cc;
    StringBuffer b, q, kept;
    // The charset decides the form: B for Shift_JIS, Q for iso-8859-1. The name is written as
    // given, and text that already is an encoded word is not encoded again.
    cc.encodeRfc2047Cjk("\x82\xa0", 2, "Shift_JIS", b);
    EXPECT_EQ("=?Shift_JIS?B?gqA=?=", str(b));
    cc.encodeRfc2047Cjk("caf\xE9", 4, "iso-8859-1", q);
    EXPECT_EQ("=?iso-8859-1?Q?caf=E9?=", str(q));
    cc.encodeRfc2047Cjk("=?utf-8?q?x?=", 13, "big5", kept);
    EXPECT_EQ("=?utf-8?q?x?=", str(kept));
    // Even one word by charset respects the length limit.
    std::string longLatin(80, '\xE9');
    StringBuffer split;
    // Each byte takes three characters as =E9. With 17 characters of frame, 58 remain, enough for
    // 19 bytes, so 80 bytes need at least five words.
    cc.encodeRfc2047Cjk(longLatin.data(), 80, "iso-8859-1", split);
    for (const std::string& w : wordsOf(str(split)))
        EXPECT_LE(w.size(), 75u);
    std::string expected;
    for (int i = 0; i < 80; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(expected, decodeWordsJoined(str(split)));
}

TEST(EncodedWords, DecodingExamples)
{
    // Bytes under an unknown charset or under "8bit" come through unconverted. A malformed word
    // does not end the search: after "=?x?=" the valid word later in the text is still decoded.
    const std::string cases[][2] = {
        {"=?utf-8?Q?a_b?= =?utf-8?B?Yw==?=", "a b c"},
        {"=?ISO-8859-1?Q?Keith_Moore?= <moore@cs.utk.edu>", "Keith Moore <moore@cs.utk.edu>"},
        {"=?ISO-8859-1?Q?Andr=E9?= Pirard <PIRARD@vm1.ulg.ac.be>", "Andr\xC3\xA9 Pirard <PIRARD@vm1.ulg.ac.be>"},
        {"(=?ISO-8859-1?Q?a?= b)", "(a b)"},
        {"=?8bit?Q?=C3=A9?=", "\xC3\xA9"},
        {"=?unknown-x?Q?=E9?=", "\xE9"},
        {"=?utf-8?Q?" "?= after", " after"},
        {"no words here", "no words here"},
        // A malformed word is kept as it stands, and so is the rest of the text.
        {"Hello =? 5 world", "Hello =? 5 world"},
        {"x =?utf-8?Q?abc", "x =?utf-8?Q?abc"},
        {"a =?utf-8?Qabc?= b", "a =?utf-8?Qabc?= b"},
        {"bad =?x?= then =?utf-8?Q?ok?=", "bad =?x?= then ok"},
        {"end =?", "end =?"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c[1], decodeToUtf8(c[0])) << c[0];
}

TEST(EncodedWords, RawAndAddressDecoding)
{
    StringBuffer text("x =?iso-8859-1?Q?=E9?= =?8bit?B?QQ==?=");
    DataBuffer raw;
    raw.append("<", 1);
    // Appends to what the buffer holds, so "<" stays in front. The bytes keep the charset of their
    // word: E9 remains one byte and does not become UTF-8.
    ContentCoding::decodeRfc2047(text, raw);
    EXPECT_EQ(std::string("<x \xE9 A"), std::string((const char*)raw.getData(), raw.getSize()));

    StringBuffer addr("=?utf-8?Q?Doe,_John?= <j@x.org>, b@y.org");
    bool replaced = false;
    // A comma that comes out of an encoded name is written as _COMMA_, so that a later split of
    // the list at commas does not cut the name. The comma between the two addresses stays.
    ContentCoding::decodeRfc2047Addresses(addr, replaced);
    EXPECT_EQ("Doe_COMMA_ John <j@x.org>, b@y.org", str(addr));
    EXPECT_TRUE(replaced);
    StringBuffer plain("=?utf-8?Q?Doe?= <d@x>");
    // The flag is still true from the call before, so the false below proves that each call sets
    // it anew.
    ContentCoding::decodeRfc2047Addresses(plain, replaced);
    EXPECT_FALSE(replaced);
    EXPECT_EQ("Doe <d@x>", str(plain));
}

TEST(EncodedWords, QDecoding)
{
    // An escape without two hex digits stays as written. In the last row the bytes 01 and 85 and
    // the question mark are dropped, while E9 is kept.
    const std::string cases[][2] = {
        {"a_b=41", "a bA"},
        {"=4", "=4"},
        {"=zz", "=zz"},
        {"x\x01?y\x85\xE9", "xy\xE9"},
    };
    for (auto& c : cases) {
        unsigned n = 0;
        char* p = qDecodeRaw(c[0].data(), (int)c[0].size(), n);
        ASSERT_TRUE(p);
        EXPECT_EQ(c[1], std::string(p, n));
        // A zero byte follows the result and is not counted in n.
        EXPECT_EQ(0, p[n]);
        delete[] p;
    }
    unsigned n = 0;
    // A length of 0 means that the text runs to its terminator, so "a_b" is decoded whole. An
    // empty text or a null pointer gives null, the latter whatever the length.
    char* p = qDecodeRaw("a_b", 0, n);
    ASSERT_TRUE(p);
    EXPECT_EQ("a b", std::string(p, n));
    delete[] p;
    EXPECT_EQ(nullptr, qDecodeRaw("", 0, n));
    EXPECT_EQ(nullptr, qDecodeRaw(nullptr, 3, n));
}

} // namespace
