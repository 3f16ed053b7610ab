// Encoded words of header text: Q encoding, B and Q words, splitting long
// texts into words of legal length, and decoding words back.
#include "core/CodingCharset.h"
#include "core/CodingChunk.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"

#include <new>
#include <string.h>

namespace {

// A word may not be longer than this (including "=?", charset, "?X?" and "?=").
const unsigned kMaxWordLength = 75;

// True for printable ASCII that may stand for itself in a Q word. '=', '?' and '_' are left out
// because they belong to the word's syntax, and a blank is left for the callers to treat. The
// comma lies inside the first range, so its test must come first.
inline bool isPlainQByte(unsigned char b, bool escapeCommas)
{
    if (escapeCommas && b == ',')
        return false;
    return (b >= 33 && b <= 60) || b == 62 || (b >= 64 && b <= 94) || (b >= 96 && b <= 126);
}

// Must agree with what qEncodeTo writes, because the length limit is tested on this figure. "a",
// tab, "b", blank, "c" counts 1 + 3 + 1 + 1 + 1 = 7, the length of "a=09b_c".
unsigned qEncodedLength(const unsigned char* p, unsigned n, bool escapeCommas)
{
    unsigned len = 0;
    for (unsigned i = 0; i < n; ++i)
        len += (isPlainQByte(p[i], escapeCommas) || p[i] == ' ') ? 1 : 3;
    return len;
}

template <class Writer>
void qEncodeTo(const unsigned char* p, unsigned n, bool escapeCommas, Writer& w)
{
    for (unsigned i = 0; i < n; ++i) {
        unsigned char b = p[i];
        if (isPlainQByte(b, escapeCommas)) {
            w.put((char)b);
        } else if (b == ' ') {
            w.put('_');
        } else {
            char esc[3] = {'=', coding::kHexDigits[b >> 4], coding::kHexDigits[b & 15]};
            w.put(esc, 3);
        }
    }
}

// Writes without a bounds check and does not own the array; qEncodeArray sizes it for the worst
// case.
class ArrayPutter {
public:
    explicit ArrayPutter(char* dst) : m_dst(dst), m_used(0) {}
    void put(char c) { m_dst[m_used++] = c; }
    void put(const char* s, unsigned n)
    {
        memcpy(m_dst + m_used, s, n);
        m_used += n;
    }
    char* m_dst;
    unsigned m_used;
};

char* qEncodeArray(const void* bytes, unsigned n, bool escapeCommas, unsigned& outLength)
{
    outLength = 0;
    // The cap keeps lengths within 32 bits: 0x50000000 bytes become at most 0xF0000000 characters.
    if (!bytes || n == 0 || n > 0x50000000u)
        return nullptr;
    // Each byte takes at most three characters, and one more holds the closing zero. The caller
    // releases the array with delete[].
    char* dst = new (std::nothrow) char[(size_t)n * 3 + 1];
    if (!dst)
        return nullptr;
    ArrayPutter w(dst);
    qEncodeTo(static_cast<const unsigned char*>(bytes), n, escapeCommas, w);
    dst[w.m_used] = 0;
    outLength = w.m_used;
    return dst;
}

// Used by Q words both when measuring and when writing, so a missing name counts as "utf-8" in
// both places.
const char* qCharsetName(const char* name)
{
    return name && *name ? name : "utf-8";
}

// The 7 is "=?" (2), "?X?" (3) and "?=" (2). With "utf-8" the overhead is 12, which leaves 63
// characters: 15 base64 groups, or 45 bytes, in B form.
unsigned wordLength(const unsigned char* p, unsigned n, const char* name, bool bForm, bool escapeCommas)
{
    unsigned overhead = 7 + (unsigned)strlen(name);
    return overhead + (bForm ? (n + 2) / 3 * 4 : qEncodedLength(p, n, escapeCommas));
}

bool onlyBlanksAndTabs(const unsigned char* p, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != '\t')
            return false;
    return true;
}

// Cuts header text into encoded words. Pieces prefer to end before a blank;
// a piece whose word would be too long is cut further at character
// boundaries, which the text's code page decides (through UTF-16).
class WordSplitter {
public:
    WordSplitter(const ContentCoding& coder, int codePage, const char* name, bool bForm, StringBuffer& out)
        : m_coder(coder), m_codePage(codePage), m_name(name), m_bForm(bForm), m_out(out), m_words(0)
    {
    }

    void writeWord(const unsigned char* p, unsigned n)
    {
        if (n == 0)
            return;
        // The count lasts for the splitter's whole life, so each word after the first starts on a
        // folded line even when it opens a new piece.
        if (m_words++)
            m_out.appendN("\r\n\t", 3);
        if (m_bForm)
            m_coder.writeBWord(p, n, m_name, m_out);
        else
            m_coder.writeQWord(p, n, m_name, m_out);
    }

    bool fits(const unsigned char* p, unsigned n) const
    {
        // The length must be measured with the name and comma rule the writer will apply. B form
        // uses m_name as it is, so it must not be null there.
        const char* name = m_bForm ? m_name : qCharsetName(m_name);
        return wordLength(p, n, name, m_bForm, !m_bForm && m_coder.getCommaFlag()) <= kMaxWordLength;
    }

    // Splits the text; preferBlanks cuts pieces of about 30 characters at blanks first.
    void split(const unsigned char* p, unsigned n, bool preferBlanks)
    {
        DataBuffer utf16;
        if (!coding::convertCodePages(m_codePage, 1200, p, n, utf16) || utf16.getSize() < 2) {
            // Without a sound conversion the text cannot be cut safely: one word loses nothing.
            writeWord(p, n);
            return;
        }
        const unsigned short* u = reinterpret_cast<const unsigned short*>(utf16.getData());
        unsigned count = utf16.getSize() / 2;
        unsigned pos = 0;
        while (pos < count) {
            unsigned end = count;
            // The search for a blank starts 30 units into the piece. With one at offset 34 the
            // piece is 34 units long and the blank opens the next piece; with none, the rest of
            // the text is one piece.
            if (preferBlanks && count - pos > 30) {
                for (unsigned i = pos + 30; i < count; ++i) {
                    if (u[i] == 0x20) {
                        end = i;
                        break;
                    }
                }
            }
            writePiece(u + pos, end - pos);
            pos = end;
        }
    }

private:
    // Success is judged by whether bytes came out. Clearing out first lets writePiece use one
    // buffer for all its trials.
    bool toCodePage(const unsigned short* u, unsigned n, DataBuffer& out) const
    {
        out.clear();
        coding::convertCodePages(1200, m_codePage, reinterpret_cast<const unsigned char*>(u), n * 2, out);
        return out.getSize() > 0;
    }

    // Writes one piece as one or more words, each as long as allowed.
    void writePiece(const unsigned short* u, unsigned n)
    {
        DataBuffer bytes;
        while (n) {
            if (toCodePage(u, n, bytes) && fits(bytes.getData(), bytes.getSize())) {
                writeWord(bytes.getData(), bytes.getSize());
                return;
            }
            // The longest prefix whose word fits; never less than one character.
            unsigned lo = 1, hi = n - 1, best = 0;
            // Binary search on the number of UTF-16 units. For 60 times "é" as UTF-8 in B form, 22
            // characters are 44 bytes and a word of 72, but 23 are 46 bytes and a word of 76, so
            // the words carry 22, 22 and 16. With n = 1, hi is 0 and the loop does not run; mid is
            // at least 1, so hi cannot wrap below zero.
            while (lo <= hi) {
                unsigned mid = (lo + hi) / 2;
                if (toCodePage(u, mid, bytes) && fits(bytes.getData(), bytes.getSize())) {
                    best = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            unsigned take = best ? best : 1;
            // Keep a surrogate pair together.
            if (take < n && u[take - 1] >= 0xD800 && u[take - 1] <= 0xDBFF)
                take = take > 1 ? take - 1 : 2;
            if (toCodePage(u, take, bytes))
                writeWord(bytes.getData(), bytes.getSize());
            // take lies between 1 and n, so each pass shortens the rest and the loop ends. It
            // becomes 2 only when at least two units are left.
            u += take;
            n -= take;
        }
    }

    const ContentCoding& m_coder;
    int m_codePage;
    const char* m_name;
    bool m_bForm;
    StringBuffer& m_out;
    int m_words;
};

// The tests run from cheapest result to dearest: text of blanks and tabs is copied, plain ASCII is
// copied in B form only, short text becomes one word, and the rest is split.
void encodeWords(const ContentCoding& coder, const unsigned char* p, unsigned n, int codePage, const char* name,
                 bool bForm, StringBuffer& out)
{
    if (!p || n == 0)
        return;
    if (codePage == 0)
        codePage = 65001;
    if (onlyBlanksAndTabs(p, n)) {
        out.appendN(reinterpret_cast<const char*>(p), (int)n);
        return;
    }
    if (bForm) {
        bool plain = true;
        // ISO-2022 encodings carry multi-byte text in bytes below 0x80, so the absence of high
        // bytes does not show that the text is plain. An escape, '$' or '[' therefore also calls
        // for encoding.
        bool iso2022 = codePage >= 50220 && codePage <= 50225;
        for (unsigned i = 0; i < n && plain; ++i) {
            if (p[i] >= 0x80 || (iso2022 && (p[i] == 0x1B || p[i] == '$' || p[i] == '[')))
                plain = false;
        }
        if (plain) {
            out.appendN(reinterpret_cast<const char*>(p), (int)n);
            return;
        }
        // B form measures and writes the name as given and cannot go on without one; Q form falls
        // back to "utf-8".
        if (!name)
            return;
    }
    WordSplitter splitter(coder, codePage, name, bForm, out);
    // The size alone does not decide: 60 bytes with "utf-8" in B form need 12 + 80 = 92 characters
    // and must be split.
    if (n <= 60 && splitter.fits(p, n)) {
        splitter.writeWord(p, n);
        return;
    }
    splitter.split(p, n, n > 60);
}

// Picks B form in encodeRfc2047Cjk. The list also holds Thai, Turkish and Arabic charsets; a null
// or unlisted name gets Q form.
bool isCjkCharsetName(const char* name)
{
    static const char* const kNames[] = {"shift_jis", "shift-jis",   "Windows-31J", "iso-2022-jp", "euc-jp",
                                         "euc-kr",    "iso-2022-kr", "gb2312",      "hz-gb-2312",  "euc-cn",
                                         "cp-936",    "euc-tw",      "big5",        "cp-950",      "cp-932",
                                         "tis-620",   "windows-874", "iso-8859-9",  "windows-1254", "iso-8859-6",
                                         "windows-1256", "cp-1256"};
    if (!name)
        return false;
    StringBuffer sb(name);
    for (const char* candidate : kNames)
        if (sb.equalsIgnoreCase(candidate))
            return true;
    return false;
}

bool looksAlreadyEncoded(const unsigned char* p, unsigned n)
{
    // Looks for "?Q?" or "?B?" in the first 100 bytes, where | 0x20 makes the letter test ignore
    // case. The loop bound keeps p[i + 2] inside that range.
    unsigned limit = n < 100 ? n : 100;
    for (unsigned i = 0; i + 3 <= limit; ++i) {
        if (p[i] == '?' && p[i + 2] == '?' && ((p[i + 1] | 0x20) == 'q' || (p[i + 1] | 0x20) == 'b'))
            return true;
    }
    return false;
}

// Where decoded words go: raw bytes, or UTF-8 text (with an optional comma rule).
enum DecodeMode { kRaw, kUtf8, kAddresses };

// Decodes the words of text into out. Returns true when a comma was replaced.
bool encodedWordsDecode(const char* text, unsigned length, DecodeMode mode, DataBuffer& out)
{
    bool commaReplaced = false;
    const char* p = text;
    const char* end = text + length;
    while (p < end) {
        const char* start = nullptr;
        for (const char* q = p; q + 1 < end; ++q) {
            if (q[0] == '=' && q[1] == '?') {
                start = q;
                break;
            }
        }
        if (!start) {
            out.append(p, (unsigned)(end - p));
            break;
        }
        out.append(p, (unsigned)(start - p));
        // =?charset?X?encoded?=
        const char* charsetBegin = start + 2;
        const char* q1 = static_cast<const char*>(memchr(charsetBegin, '?', (size_t)(end - charsetBegin)));
        // Checks that the form letter and the next '?' lie inside the text before reading them.
        // The search for the close starts after that '?', so the "?=" in "?Q?=41?=" is not taken
        // for the end of the word.
        const char* encodedBegin = q1 && end - q1 >= 4 && q1[2] == '?' ? q1 + 3 : nullptr;
        const char* close = nullptr;
        if (encodedBegin) {
            for (const char* q = encodedBegin; q + 1 < end; ++q) {
                if (q[0] == '?' && q[1] == '=') {
                    close = q;
                    break;
                }
            }
        }
        if (!close) {
            // Not a word after all: the text stays as it stands, "=?" included.
            out.append(start, 2);
            p = start + 2;
            continue;
        }
        StringBuffer charset;
        charset.appendN(charsetBegin, (int)(q1 - charsetBegin));
        bool base64 = q1[1] == 'B' || q1[1] == 'b';
        unsigned encodedLength = (unsigned)(close - encodedBegin);
        p = close + 2;
        if (encodedLength == 0)
            continue;
        unsigned char* decoded = nullptr;
        unsigned count = 0;
        if (base64)
            decoded = decodeBase64(encodedBegin, encodedLength, count);
        else
            decoded = reinterpret_cast<unsigned char*>(qDecodeRaw(encodedBegin, (int)encodedLength, count));
        if (!decoded)
            continue;
        // Raw mode ignores the charset, so the output may mix bytes of several charsets.
        if (mode == kRaw) {
            out.append(decoded, count);
        } else {
            if (charset.equalsIgnoreCase("8bit"))
                charset.setString("utf-8");
            DataBuffer utf8;
            // Bytes labelled "utf-8" or "8bit", or with a charset that is not known, are taken
            // over without conversion.
            if (!charset.equalsIgnoreCase("utf-8") && coding::charsetKnown(charset.getString()))
                coding::convertNamesToUtf8(charset.getString(), decoded, count, utf8);
            else
                utf8.append(decoded, count);
            // Only commas that come out of a word are replaced; those in the text around it still
            // separate addresses. "Doe=2C_John" decodes to "Doe, John" and is written as
            // "Doe_COMMA_ John".
            if (mode == kAddresses) {
                for (unsigned i = 0; i < utf8.getSize(); ++i) {
                    unsigned char c = utf8.getData()[i];
                    if (c == ',') {
                        out.append("_COMMA_", 7);
                        commaReplaced = true;
                    } else {
                        out.appendChar(c);
                    }
                }
            } else {
                out.appendBuffer(utf8);
            }
        }
        delete[] decoded;
    }
    return commaReplaced;
}

void decodeWordsInPlace(StringBuffer& text, DecodeMode mode, bool* commaReplaced)
{
    if (!text.containsSubstring("=?")) {
        if (commaReplaced)
            *commaReplaced = false;
        return;
    }
    // The result is built apart because decoding reads from text's own memory, which may be
    // cleared only afterwards.
    DataBuffer out;
    bool replaced = encodedWordsDecode(text.getString(), (unsigned)text.getSize(), mode, out);
    if (commaReplaced)
        *commaReplaced = replaced;
    text.clear();
    text.appendN(reinterpret_cast<const char*>(out.getData()), (int)out.getSize());
}

} // namespace

char* ContentCoding::qEncode(const void* bytes, unsigned n, unsigned& outLength)
{
    return qEncodeArray(bytes, n, false, outLength);
}

char* ContentCoding::qEncodeCommas(const void* bytes, unsigned n, unsigned& outLength)
{
    return qEncodeArray(bytes, n, true, outLength);
}

// Applies no length limit of its own; WordSplitter tests the fit before it calls here.
void ContentCoding::writeBWord(const void* bytes, unsigned n, const char* charsetName, StringBuffer& out) const
{
    if (!bytes || n == 0 || !charsetName)
        return;
    out.append("=?");
    out.append(charsetName);
    out.append("?B?");
    encodeBase64NoCrlf(bytes, n, out);
    out.append("?=");
}

void ContentCoding::writeQWord(const void* bytes, unsigned n, const char* charsetName, StringBuffer& out) const
{
    if (!bytes || n == 0)
        return;
    out.append("=?");
    out.append(qCharsetName(charsetName));
    out.append("?Q?");
    {
        // The inner block ends the writer's life before the closing "?=" goes to the same buffer,
        // so the order does not depend on what the writer still holds.
        coding::ChunkWriter<2000> w(out);
        qEncodeTo(static_cast<const unsigned char*>(bytes), n, m_commaFlag, w);
    }
    out.append("?=");
}

void ContentCoding::encodeRfc2047(const void* bytes, unsigned n, int codePage, const char* charsetName,
                                  StringBuffer& out) const
{
    encodeWords(*this, static_cast<const unsigned char*>(bytes), n, codePage, charsetName, true, out);
}

void ContentCoding::encodeRfc2047Q(const void* bytes, unsigned n, int codePage, const char* charsetName,
                                   StringBuffer& out) const
{
    encodeWords(*this, static_cast<const unsigned char*>(bytes), n, codePage, charsetName, false, out);
}

void ContentCoding::encodeRfc2047Cjk(const void* bytes, unsigned n, const char* charsetName, StringBuffer& out) const
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (!p || n == 0)
        return;
    // Text that already contains a word is copied, so that it is not encoded twice.
    if (looksAlreadyEncoded(p, n)) {
        out.appendN(reinterpret_cast<const char*>(p), (int)n);
        return;
    }
    bool bForm = isCjkCharsetName(charsetName);
    if (bForm && !charsetName)
        return;
    // This splitter only measures and writes a whole word, and neither step uses the code page.
    // Cutting needs the real one, so a second splitter is made for it below.
    WordSplitter splitter(*this, 0, charsetName, bForm, out);
    int codePage = coding::codePageOfName(bForm ? charsetName : qCharsetName(charsetName));
    if (splitter.fits(p, n) || codePage == 0) {
        // An unknown charset cannot be cut at character boundaries: one word.
        splitter.writeWord(p, n);
        return;
    }
    WordSplitter(*this, codePage, charsetName, bForm, out).split(p, n, false);
}

void ContentCoding::decodeRfc2047ToUtf8(StringBuffer& text)
{
    decodeWordsInPlace(text, kUtf8, nullptr);
}

void ContentCoding::decodeRfc2047(const StringBuffer& text, DataBuffer& out)
{
    encodedWordsDecode(text.getString(), (unsigned)text.getSize(), kRaw, out);
}

void ContentCoding::decodeRfc2047Addresses(StringBuffer& text, bool& commaReplaced)
{
    commaReplaced = false;
    decodeWordsInPlace(text, kAddresses, &commaReplaced);
}

// The caller releases the result with delete[]. Null means there was no text or no memory, and
// outLength is then 0.
char* qDecodeRaw(const char* text, int length, unsigned& outLength)
{
    outLength = 0;
    if (!text)
        return nullptr;
    size_t n = length < 1 ? strlen(text) : (size_t)length;
    if (n == 0)
        return nullptr;
    // Decoding never lengthens the text, so n characters and a closing zero are enough.
    char* dst = new (std::nothrow) char[n + 1];
    if (!dst)
        return nullptr;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = p[i];
        if (b == '=') {
            // The length test keeps both digits inside the text. A '=' without two hex digits
            // after it stays as it is, so "=4" at the end gives "=4".
            if (n - i >= 3) {
                int hi = coding::hexValue(p[i + 1]), lo = coding::hexValue(p[i + 2]);
                if (hi >= 0 && lo >= 0) {
                    dst[used++] = (char)((hi << 4) | lo);
                    i += 2;
                    continue;
                }
            }
            dst[used++] = '=';
        } else if (b == '_') {
            dst[used++] = ' ';
        } else if (b == ' ' || (b >= 33 && b <= 60) || b == 62 || (b >= 64 && b <= 94) || (b >= 96 && b <= 126) ||
                   b >= 160) {
            // Bytes that match none of the branches are dropped: control characters, a bare '?'
            // and 127 to 159.
            dst[used++] = (char)b;
        }
    }
    dst[used] = 0;
    outLength = (unsigned)used;
    return dst;
}
