// Base64, quoted-printable and URL form: fixed examples and round trips.
#include <cstring>
#include <memory>
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/Output.h"
#include "core/StringBuffer.h"

#include "RandomBytes.h"
#include "../BufferText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the base64, quoted-printable and URL-form encoders and decoders, and the unfolding of
// header lines, against fixed texts and by round trips. Small helpers run one encoder or decoder
// each and return a std::string, so the tests can be tables of input and expected output;
// splitting at CR LF serves the checks on line width. Generated data comes from fixed seeds, so a
// failure repeats. The tests share no state, but each also pins down what a call does to text
// already in its output buffer or to an empty input.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t crlf = text.find("\r\n", start);
        if (crlf == std::string::npos) {
            // The rest after the last CR LF is a line too, even when empty: "a\r\n" gives "a" and
            // "".
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, crlf - start));
        start = crlf + 2;
    }
}

std::string b64Lines(const std::string& data, int lineLength = 76)
{
    ContentCoding cc;
    cc.setLineLength(lineLength);
    StringBuffer out;
    cc.encodeBase64(data.data(), (unsigned)data.size(), out);
    return str(out);
}

std::string b64Decode(const std::string& text)
{
    DataBuffer out;
    // The check sits in the helper, so each decode in these tests must also report success, even
    // one such as "!!!" that yields no bytes.
    EXPECT_TRUE(ContentCoding::decodeBase64ToDb(text.data(), (unsigned)text.size(), out));
    return str(out);
}

TEST(Base64, EncodesInLinesEndingWithCrlf)
{
    // 57 bytes are 19 groups of 3 and so exactly 76 characters, one full line. The expected line
    // is taken from the encoder itself, so the cases built on it test the line breaks and not the
    // characters.
    const std::string x57(57, 'x');
    const std::string line76 = b64Lines(x57).substr(0, 76);
    // A last line that is exactly full gets its own CR LF and then the closing one, hence the
    // doubled break after 57 bytes; with a 58th byte the closing break follows "eQ==" instead. A
    // line length of 4 is expected to give lines of 12 characters, so 18 bytes fill two.
    struct Case {
        std::string in;
        int lineLength;
        std::string out;
    } cases[] = {
        {"abc", 76, "YWJj\r\n"},
        {"a", 76, "YQ==\r\n"},
        {"ab", 76, "YWI=\r\n"},
        {x57, 76, line76 + "\r\n\r\n"},
        {x57 + "y", 76, line76 + "\r\neQ==\r\n"},
        {std::string(18, 'z'), 4, "enp6enp6enp6\r\nenp6enp6enp6\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, b64Lines(c.in, c.lineLength));
    }
    // Empty input adds nothing, not even the closing CR LF, and leaves the earlier text in place.
    StringBuffer untouched("keep");
    ContentCoding().encodeBase64("", 0, untouched);
    EXPECT_EQ("keep", str(untouched));
}

TEST(Base64, StandardVectorsWithoutLineBreaks)
{
    // Lengths 1 to 6 cover each remainder of a division by 3 twice: one byte left over ends in
    // "==", two end in "=", none needs no padding.
    const char* vectors[][2] = {{"f", "Zg=="},     {"fo", "Zm8="},         {"foo", "Zm9v"},
                                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto& v : vectors) {
        StringBuffer out;
        encodeBase64NoCrlf(v[0], (unsigned)strlen(v[0]), out);
        EXPECT_EQ(v[1], str(out));
        EXPECT_EQ(v[0], b64Decode(v[1]));
        unsigned len = 0;
        // The caller owns the returned array and must release it with delete[]. The length leaves
        // out the 0 byte that follows the text.
        char* raw = encodeBase64Raw(v[0], (unsigned)strlen(v[0]), len);
        ASSERT_TRUE(raw);
        EXPECT_EQ(std::string(v[1]), std::string(raw, len));
        EXPECT_EQ(0, raw[len]);
        delete[] raw;
    }
    // Starts at a value other than 0 to show that the call resets the length as well as returning
    // null.
    unsigned len = 7;
    EXPECT_EQ(nullptr, encodeBase64Raw("x", 0, len));
    EXPECT_EQ(0u, len);
    StringBuffer custom;
    // The 16 bits of FB FF split into 62, 63 and 60 (the last filled up with two zero bits), which
    // pick '-', '_' and '8'. The first two are where this alphabet differs from the standard one;
    // the padding stays '='.
    encodeBase64WithAlphabet("\xfb\xff", 2, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", custom);
    EXPECT_EQ("-_8=", str(custom));
}

// Long inputs take the two-groups-at-a-time path of the standard alphabet: it must
// agree with Python's base64 on every byte value, and with the one-group path
// (any other alphabet object, here a copy of the standard one) at every length.
TEST(Base64, LongInputsMatchAReferenceAndTheOneGroupPath)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += (char)i;
    // Adds 40 falling values, making 296 bytes: 98 whole groups and two bytes over, so the
    // reference text also ends in padding.
    for (int i = 255; i > 215; --i)
        bytes += (char)i;
    StringBuffer out;
    encodeBase64NoCrlf(bytes.data(), (unsigned)bytes.size(), out);
    EXPECT_EQ("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xN"
              "Tk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqb"
              "nJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp"
              "6uvs7e7v8PHy8/T19vf4+fr7/P3+///+/fz7+vn49/b19PPy8fDv7u3s6+rp6Ofm5eTj4uHg397d3Nva2dg=",
              str(out));
    const std::string alphabetCopy = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Each slice is taken from the end of the data, so a new length also starts at a new byte.
    // Lengths up to 40 are tried one by one, longer ones in steps of 13.
    for (size_t n = 0; n <= bytes.size(); n += (n < 40 ? 1 : 13)) {
        StringBuffer fast, slow;
        encodeBase64NoCrlf(bytes.data() + bytes.size() - n, (unsigned)n, fast);
        encodeBase64WithAlphabet(bytes.data() + bytes.size() - n, (unsigned)n, alphabetCopy.c_str(), slow);
        EXPECT_EQ(str(slow), str(fast)) << n;
        EXPECT_EQ(bytes.substr(bytes.size() - n), n ? b64Decode(str(fast)) : std::string()) << n;
    }
}

TEST(Base64, DecodingSkipsNoiseAndStopsAtPadding)
{
    // Blanks, line breaks, '-' and bytes above 127 are skipped without breaking a group, while '='
    // ends the text, so "ZWZn" after the padding is not read. "YWJ" carries 18 bits: two bytes,
    // with two bits left over.
    const char* cases[][2] = {
        {"YW Jj\r\nZG-Vm", "abcdef"},
        {"YWJj\tZA==ZWZn", "abcd"},
        {"YWJ", "ab"},  // bits of an incomplete byte are dropped
        {"\xC3\xA9YWJj", "abc"},
        {"!!!", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(c[1], b64Decode(c[0])) << c[0];
    DataBuffer out;
    // Decoding replaces what the buffer held, even when the input is empty and nothing takes its
    // place.
    out.append("old", 3);
    EXPECT_TRUE(ContentCoding::decodeBase64ToDb("", 0, out));
    EXPECT_EQ(0u, out.getSize());
    unsigned count = 5;
    EXPECT_EQ(nullptr, decodeBase64("", 0, count));
    EXPECT_EQ(0u, count);
    // A 0 byte ends the text even when the length says more.
    EXPECT_EQ("ab", b64Decode(std::string("YWI=\0YWJj", 9)));
}

TEST(Base64, TextOfWholeGroupsIsReadNoFurtherThanItsEnd)
{
    // The text sits at the very end of its own allocation, so reading a byte
    // past it is caught by the address sanitizer.
    const char* cases[][2] = {{"YWJj", "abc"}, {"YWJjZGVm", "abcdef"}, {"YWJjZGVmYWJjZGVm", "abcdefabcdef"}};
    for (auto& c : cases) {
        size_t n = strlen(c[0]);
        // Holds exactly n bytes with no terminating 0, so the decoder has only the length to tell
        // it where to stop.
        std::unique_ptr<char[]> text(new char[n]);
        memcpy(text.get(), c[0], n);
        DataBuffer out;
        ASSERT_TRUE(ContentCoding::decodeBase64ToDb(text.get(), (unsigned)n, out));
        EXPECT_EQ(c[1], std::string(reinterpret_cast<const char*>(out.getData()), out.getSize())) << c[0];
    }
}

TEST(Base64, RoundTripsEveryLengthAndLineLength)
{
    for (int lineLength : {10, 64, 76, 1000}) {
        // Steps of 7 change the remainder modulo 3 each time, so all three kinds of ending are
        // met.
        for (size_t n = 0; n < 200; n += 7) {
            std::string data = randomBytes(n, (unsigned)(n * 31 + lineLength));
            std::string text = b64Lines(data, lineLength);
            EXPECT_EQ(data, b64Decode(text));
            if (n == 0)
                continue;
            std::vector<std::string> lines = splitLines(text);
            // Lines hold whole groups of 4 characters, so the limit is the line length rounded up:
            // 10 allows 12, while 64, 76 and 1000 stay as they are.
            unsigned width = (unsigned)(lineLength + 3) / 4 * 4;
            for (const std::string& line : lines)
                EXPECT_LE(line.size(), width);
        }
    }
}

// Accepts a number of writes, then refuses every further one.
class RefusingOutput : public Output {
public:
    explicit RefusingOutput(int accepted) : m_accepted(accepted) {}
    unsigned write(const void* data, unsigned elemSize, unsigned count, ProgressMonitor*, LogBase*) override
    {
        // The count is tested before it is lowered: starting at 2, two calls pass and the third
        // returns 0, which tells the writer that nothing was taken.
        if (m_accepted-- <= 0)
            return 0;
        m_text.append((const char*)data, (size_t)elemSize * count);
        return count;
    }
    int m_accepted;
    std::string m_text;
};

TEST(Base64, ThroughAnOutputStream)
{
    LogNull log;
    // 56, 57 and 58 bytes lie on either side of one full line of 76 characters.
    for (size_t n : {0u, 1u, 56u, 57u, 58u, 1000u, 5000u}) {
        std::string data = randomBytes(n, (unsigned)n);
        DataBuffer target;
        OutputDataBuffer out(&target);
        ContentCoding cc;
        EXPECT_TRUE(cc.encodeBase64Opts(data.data(), (unsigned)n, out, nullptr, log));
        EXPECT_EQ(n ? b64Lines(data) : std::string(), str(target)) << n;
    }
    std::string big = randomBytes(5000, 1);
    // The whole text would be over 6,600 characters, so fewer than 1,000 after two accepted writes
    // shows that the encoder gave up early. What it wrote before that must still be a correct
    // beginning of the text.
    RefusingOutput refusing(2);
    EXPECT_FALSE(ContentCoding().encodeBase64Opts(big.data(), (unsigned)big.size(), refusing, nullptr, log));
    EXPECT_LT(refusing.m_text.size(), 1000u);  // it stopped at the refusal
    EXPECT_EQ(b64Lines(big).substr(0, refusing.m_text.size()), refusing.m_text);
}

std::string qpEncode(const std::string& data, int lineLength = 76)
{
    ContentCoding cc;
    cc.setLineLength(lineLength);
    StringBuffer out;
    cc.encodeQuotedPrintable(data.data(), (unsigned)data.size(), out);
    return str(out);
}

std::string qpDecode(const std::string& text)
{
    unsigned n = 0;
    unsigned char* p = decodeQuotedPrintableRaw(text.data(), (unsigned)text.size(), n);
    // Null is turned into a visible marker so that a case can tell "no result" from an empty one.
    // The array belongs to the caller, and delete[] accepts null.
    std::string s = p ? std::string((const char*)p, n) : std::string("<null>");
    delete[] p;
    return s;
}

TEST(QuotedPrintable, Encoding)
{
    const std::string letters80(80, 'k');
    // "From" is escaped only at the start of a line and with a blank after it, which is why "Fro"
    // and ">Fromage" pass unchanged. A blank or tab is escaped only at the end of a line or of the
    // text, and a lone LF becomes "=0A" because only CR LF counts as a line break. The 80 letters
    // break after 75, since the soft break's '=' is the 76th character.
    const std::string cases[][2] = {
        {"From me", "=46rom me"},
        {"Fro", "Fro"},
        {"a\r\nFrom x", "a\r\n=46rom x"},
        // What mbox files quote is escaped, so mboxo and mboxrd readers agree on the text.
        {">From me", "=3EFrom me"},
        {"a\r\n>>From x", "a\r\n=3E>From x"},
        {">Fromage", ">Fromage"},
        {"> From", "> From"},
        {".\r\n.x", "=2E\r\n=2Ex"},
        {letters80, std::string(75, 'k') + "=\r\n" + std::string(5, 'k')},
        {"a \r\nb", "a=20\r\nb"},
        {"end ", "end=20"},
        {"tab\t", "tab=09"},
        {"a=b", "a=3Db"},
        {"caf\xE9", "caf=E9"},
        {"lone\nlf", "lone=0Alf"},
        {"mid\tdle", "mid\tdle"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c[1], qpEncode(c[0])) << c[0];
}

// The encoder scans plain runs a block at a time: a blank before CR LF, before a lone CR or
// at the end, and the escapes, must come out the same wherever they fall against the blocks.
TEST(QuotedPrintable, EncodingIsTheSameAtEveryOffset)
{
    const std::string cases[][2] = {
        {"a \r\nb", "a=20\r\nb"},   {"a\t\r\nb", "a=09\r\nb"},     {"a  \r\nb", "a =20\r\nb"},
        {"a \rb", "a =0Db"},         {"a \t x", "a \t x"},           {"a=b", "a=3Db"},
        {"caf\xE9 x", "caf=E9 x"},   {"end ", "end=20"},             {"a \nb", "a =0Ab"},
    };
    for (auto& c : cases) {
        // With at most 59 letters in front, the longest line is 67 characters, so no soft break
        // gets into the expected text.
        for (size_t pad = 0; pad < 60; ++pad) {
            const std::string lead(pad, 'p');
            EXPECT_EQ(lead + c[1], qpEncode(lead + c[0])) << pad << " " << c[0];
        }
    }
}

TEST(QuotedPrintable, Decoding)
{
    // Malformed escapes are kept as they stand, blanks before a line end are dropped, and a lone
    // LF becomes CR LF. BD and A0 are '=' (3D) and the blank (20) with the top bit set. The
    // literals are split after \xBD because a hex escape would otherwise take in the digits that
    // follow.
    const std::string cases[][2] = {
        {"a=\r\nb", "ab"},
        {"a=ZZ", "a=ZZ"},
        {"x   \n", "x\r\n"},
        {"=3d=3D", "=="},
        {"=FFFFFFE9t", "\xE9t"},
        {"line1\nline2", "line1\r\nline2"},
        {"a=4", "a=4"},
        {"soft =\nbreak", "soft break"},
        // Whole bytes are compared: 0xBD is not '=', and 0xA0 is not white space.
        {"\xBD" "41", "\xBD" "41"},
        {"x\xA0\n", "x\xA0\r\n"},
        {"y\xA0", "y\xA0"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c[1], qpDecode(c[0])) << c[0];
    // Empty text and text that starts with a 0 byte both give no result at all, whatever length is
    // passed.
    EXPECT_EQ("<null>", qpDecode(""));
    EXPECT_EQ("<null>", qpDecode(std::string("\0abc", 4)));
    DataBuffer out;
    out.append("keep", 4);
    // Unlike the base64 decoder, this one reports failure on empty input and leaves the buffer
    // alone; a successful call replaces the old content.
    EXPECT_FALSE(ContentCoding::decodeQuotedPrintableToDb("", 0, out));
    EXPECT_EQ("keep", str(out));
    EXPECT_TRUE(ContentCoding::decodeQuotedPrintableToDb("h=C3=A9", 7, out));
    EXPECT_EQ("h\xC3\xA9", str(out));
}

// The decoder copies plain runs a block at a time: every case must read the same
// wherever its escapes, soft breaks and trailing blanks fall against the blocks,
// and with more text after it.
TEST(QuotedPrintable, DecodingIsTheSameAtEveryOffset)
{
    // Blanks between '=' and the line break belong to the soft break and vanish, but a blank
    // written as "=20" survives at the end of a line.
    const std::string cases[][2] = {
        {"a=\r\nb", "ab"},
        {"a=ZZ", "a=ZZ"},
        {"x   \n", "x\r\n"},
        {"x \t \r\n", "x\r\n"},
        {"=3d=3D", "=="},
        {"=FFFFFFE9t", "\xE9t"},
        {"soft =\nbreak", "soft break"},
        {"soft=  \r\nbreak", "softbreak"},
        {"a=4", "a=4"},
        {"x=20\n", "x \r\n"},
        {"\xBD" "41=41", "\xBD" "41A"},
    };
    for (auto& c : cases) {
        for (size_t pad = 0; pad < 40; ++pad) {
            const std::string lead(pad, 'p');
            EXPECT_EQ(lead + c[1], qpDecode(lead + c[0])) << pad << " " << c[0];
            // The leading LF ends the line the case is on, so its last characters are also tried
            // away from the end of the input.
            const std::string tail = "\nand a longer line that follows the case=21\n";
            EXPECT_EQ(lead + c[1] + "\r\nand a longer line that follows the case!\r\n",
                      qpDecode(lead + c[0] + tail))
                << pad << " " << c[0];
        }
    }
}

TEST(QuotedPrintable, DecodingReusesOrReplacesTheCallersBuffer)
{
    const std::string text = "caf=C3=A9 au lait, and a line long enough to cross several blocks=\r\n of text\r\n";
    const std::string plain = "caf\xC3\xA9 au lait, and a line long enough to cross several blocks of text\r\n";
    DataBuffer out;
    // A buffer with room from an earlier, longer body: only the new text is left in it.
    out.appendCharN('#', 4096);
    EXPECT_TRUE(ContentCoding::decodeQuotedPrintableToDb(text.data(), (unsigned)text.size(), out));
    EXPECT_EQ(plain, str(out));
    // The text may lie in the very buffer the result goes to.
    DataBuffer same;
    same.append(text.data(), (unsigned)text.size());
    // The extra 64 bytes make the buffer longer than the text, so the call below passes the length
    // of the text and not that of the buffer.
    same.appendCharN(0, 64);
    EXPECT_TRUE(ContentCoding::decodeQuotedPrintableToDb((const char*)same.getData(), (unsigned)text.size(), same));
    EXPECT_EQ(plain, str(same));
}

TEST(QuotedPrintable, RoundTripsAndKeepsLinesShort)
{
    // The long runs force soft breaks in awkward places: after blanks, and between escapes, which
    // must not be split. At a line length of 10 there is room for three escapes and the '=' of the
    // soft break.
    std::vector<std::string> inputs = {
        "Hello, world.\r\nFrom here on\r\n. and a dot line\r\ntrailing blank \r\nend",
        std::string(300, ' ') + "x",
        std::string(200, '='),
        // Found by fuzzing: "=FF" followed by "FFFF" read back as a sign-extended escape.
        "\xFF" "FFFFFFxy",
        "\xFF" "ffffff",
    };
    // Gives 19 inputs of 87 to 753 bytes.
    for (unsigned seed = 1; seed < 20; ++seed)
        inputs.push_back(randomBytes(50 + seed * 37, seed));
    for (int lineLength : {10, 76}) {
        for (const std::string& data : inputs) {
            std::string text = qpEncode(data, lineLength);
            EXPECT_TRUE(qpDecode(text) == data);
            // Here the line length is a strict limit that includes the soft break's '='; base64
            // may round it up to a whole group.
            for (const std::string& line : splitLines(text))
                EXPECT_LE(line.size(), (size_t)lineLength) << line;
        }
    }
}

TEST(UrlForm, EncodeAndDecode)
{
    StringBuffer enc;
    urlEncode("a b&", 4, enc);
    EXPECT_EQ("a+b%26", str(enc));
    const std::string cases[][2] = {
        {"a+b%26", "a b&"},
        {"%e9t%C3%A9", "\xE9t\xC3\xA9"},
        {"100%", "100%"},  // a cut-off escape is kept, not dropped
        {"%4", "%4"},
        {"%zz1", "%zz1"},
    };
    for (auto& c : cases) {
        StringBuffer sb(c[0].c_str());
        DataBuffer db;
        // This must run before the in-place decode below, which overwrites the encoded text that
        // both start from.
        urlDecodeToDb(sb, db);
        EXPECT_EQ(c[1], str(db)) << c[0];
        urlDecodeSb(sb);
        EXPECT_EQ(c[1], str(sb));
    }
    std::string all;
    // Every byte value but 0 is sent through. '+' and '%' have to be escaped to come back, as a
    // bare '+' is read as a blank.
    for (int i = 1; i < 256; ++i)
        all += (char)i;
    StringBuffer allEnc;
    urlEncode(all.data(), (unsigned)all.size(), allEnc);
    DataBuffer back;
    urlDecodeToDb(allEnc, back);
    EXPECT_EQ(all, str(back));
}

TEST(HeaderText, Unfolding)
{
    // A break with CR LF or LF and the blank or tab after it become one space. After a lone CR
    // only the CR goes and the tab stays, as does a tab that follows no break.
    const std::string cases[][2] = {
        {"a\r\n\tb", "a b"},
        {"a\r\tb", "a\tb"},
        {"x\r\n y\n\tz", "x y z"},
        {"\tlead", "\tlead"},
    };
    for (auto& c : cases) {
        // The output starts with old text to show that the result replaces it and is not appended.
        StringBuffer in(c[0].c_str()), out("stale");
        unfoldLineBreaks(in, out);
        EXPECT_EQ(c[1], str(out));
    }
}

} // namespace
