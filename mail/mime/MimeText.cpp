/*
 * Compares, searches, trims and converts the strings used by the MIME code, and checks bytes for
 * well-formed UTF-8. The functions keep no state between calls. Case-insensitive matching goes
 * through lowerAscii, so only A to Z are folded and bytes of 0x80 and up must match exactly. Text
 * passes between std::string and StringBuffer through str, assign and append, which go by length.
 * Code page conversion ends in convertBytes, which sets up a new engine object for each call.
 */
#include "mime/MimeText.h"

#include "charset/EncodingConvert.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

#include <string.h>

namespace mimetext {

// A null pointer equals nothing, not even another null.
bool equalsNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    while (*a && *b) {
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
        ++a;
        ++b;
    }
    // The loop stops at the first end, so this is true only when both strings end together: "ab"
    // and "abc" differ here.
    return *a == *b;
}

// Lengths are compared first, so a string with a NUL inside cannot match its part before the NUL.
bool equalsNoCase(const std::string& a, const char* b)
{
    if (!b)
        return false;
    size_t n = strlen(b);
    if (n != a.size())
        return false;
    for (size_t i = 0; i < n; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool beginsWithNoCase(const std::string& s, const char* prefix)
{
    size_t n = strlen(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (lowerAscii(s[i]) != lowerAscii(prefix[i]))
            return false;
    return true;
}

// The result counts from p, not from the start offset. An empty needle is reported as absent,
// unlike in std::string::find.
size_t findNoCaseIn(const char* p, size_t size, const char* needle, size_t from)
{
    size_t n = strlen(needle);
    if (n == 0 || size < n)
        return std::string::npos;
    char first = lowerAscii(needle[0]);
    // The bound keeps every p[i + k] inside the buffer and ends the search at once when from lies
    // past the last possible match.
    for (size_t i = from; i + n <= size; ++i) {
        if (lowerAscii(p[i]) != first)
            continue;
        size_t k = 1;
        while (k < n && lowerAscii(p[i + k]) == lowerAscii(needle[k]))
            ++k;
        if (k == n)
            return i;
    }
    return std::string::npos;
}

size_t findNoCase(const std::string& s, const char* needle, size_t from)
{
    return findNoCaseIn(s.data(), s.size(), needle, from);
}

std::string toLower(std::string s)
{
    for (char& c : s)
        c = lowerAscii(c);
    return s;
}

bool is7bit(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if ((unsigned char)p[i] >= 0x80)
            return false;
    return true;
}

// Bytes of 0x80 and up do not call for quotes. A NUL is caught by the test against 0x20, before
// strchr could match it to its own terminator.
bool paramNeedsQuotes(const char* p, size_t n)
{
    if (n == 0)
        return true;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = (unsigned char)p[i];
        if (c <= 0x20 || c == 0x7F || strchr("()<>@,;:\\\"/[]?='", c))
            return true;
    }
    return false;
}

void appendQuotedParam(std::string& out, const char* p, size_t n)
{
    out.push_back('"');
    for (size_t i = 0; i < n; ++i) {
        // A bare quote gets a backslash, a backslash before a quote is copied with that quote, and
        // any other backslash is doubled. So a"b becomes "a\"b", a\"b keeps its escape, and a\b
        // becomes "a\\b". A backslash at the very end is doubled, or it would escape the closing
        // quote.
        if (p[i] == '"' || (p[i] == '\\' && (i + 1 == n || p[i + 1] != '"')))
            out.push_back('\\');
        else if (p[i] == '\\')
            out.push_back(p[i++]);
        out.push_back(p[i]);
    }
    out.push_back('"');
}

bool hasUtf8LatinPair(const char* p, size_t n)
{
    // Written as i + 1 < n because n - 1 would wrap around for empty input.
    for (size_t i = 0; i + 1 < n; ++i) {
        unsigned char c = (unsigned char)p[i];
        if ((c == 0xC2 || c == 0xC3) && (unsigned char)p[i + 1] >= 0x80)
            return true;
    }
    return false;
}

static bool isWs(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimWs(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && isWs(s[a]))
        ++a;
    while (b > a && isWs(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::string trimSpTab(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// One pass from left to right; inserted text is not searched again, so repl may contain find.
// Replacing "aa" by "b" in "aaa" gives "ba".
void replaceAll(std::string& s, const char* find, const char* repl)
{
    size_t n = strlen(find);
    // An empty find would match at each position without moving on, and the loop would not end.
    if (!n || s.find(find) == std::string::npos)
        return;
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(find, pos);
        if (hit == std::string::npos)
            break;
        out.append(s, pos, hit - pos);
        out.append(repl);
        pos = hit + n;
    }
    out.append(s, pos, std::string::npos);
    s.swap(out);
}

// Compacts in place: w never runs ahead of r, so no character is overwritten before it is read.
void removeChar(std::string& s, char c)
{
    size_t w = 0;
    for (size_t r = 0; r < s.size(); ++r)
        if (s[r] != c)
            s[w++] = s[r];
    s.resize(w);
}

// A line end that is already CRLF puts the same offset in both lists: for "a\r\nb" removed and
// added each get 1, and the text is unchanged. A CR without LF disappears, so "a\rb" becomes "ab".
std::string normaliseToCrlf(const char* p, size_t n, std::vector<size_t>* removed, std::vector<size_t>* added)
{
    std::string out;
    out.reserve(n + n / 16 + 2);
    for (size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (c == '\r') {
            if (removed)
                removed->push_back(out.size());
            continue;
        }
        if (c == '\n') {
            if (added)
                added->push_back(out.size());
            out.push_back('\r');
        }
        out.push_back(c);
    }
    return out;
}

std::string str(const StringBuffer& sb)
{
    return std::string(sb.getString(), (size_t)sb.getSize());
}

void assign(StringBuffer& sb, const std::string& s)
{
    sb.clear();
    sb.appendN(s.data(), (int)s.size());
}

void append(StringBuffer& sb, const std::string& s)
{
    sb.appendN(s.data(), (int)s.size());
}

bool convertBytes(int fromCp, int toCp, const void* p, size_t n, DataBuffer& out)
{
    EncodingConvert conv;
    return conv.convert(fromCp, toCp, p, (unsigned)n, out);
}

// The output is replaced even when the engine reports failure, by whatever bytes it produced. It
// is written only after the input has been read, so in and out may be the same string.
bool convert(int fromCp, int toCp, const std::string& in, std::string& out)
{
    DataBuffer db;
    bool ok = convertBytes(fromCp, toCp, in.data(), in.size(), db);
    if (db.getSize())
        out.assign((const char*)db.getData(), db.getSize());
    else
        out.clear();
    return ok;
}

int ansiCodePage()
{
    return charsetAnsiCodePage();
}

void decodeWordsToUtf8(std::string& s)
{
    StringBuffer sb;
    assign(sb, s);
    ContentCoding::decodeRfc2047ToUtf8(sb);
    s = str(sb);
}

}  // namespace mimetext

// Empty input counts as valid. E2 82 AC, for example, builds 2, then 2 * 64 + 2 = 130, then 130 *
// 64 + 44 = 8364, which is U+20AC.
bool isValidUtf8(const unsigned char* p, unsigned n)
{
    unsigned i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        unsigned len;
        unsigned cp;
        // C0 and C1 are left out because they could only start overlong forms of ASCII; lead bytes
        // above F4 would exceed U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the buffer is invalid, and this must be known before
        // the bytes after the lead are read.
        if (i + len > n)
            return false;
        for (unsigned k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values above U+10FFFF, which the lead byte alone
        // does not rule out: E0 80 80 has the right shape but gives 0.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}
