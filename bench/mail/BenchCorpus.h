// Pieces of the generated message corpora the mail benchmarks share: a
// deterministic generator (every run measures the same bytes), wrapped word
// text and the two transfer encodings.
#pragma once

#include "core/ContentCoding.h"
#include "core/StringBuffer.h"

#include <stdint.h>
#include <string.h>
#include <string>

struct CorpusRng
{
    uint64_t s;
    explicit CorpusRng(uint64_t seed) : s(seed) {}
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (uint32_t)(s >> 16);
    }
    int range(int a, int b) { return a + (int)(next() % (uint32_t)(b - a + 1)); }
};

// At least `bytes` of words picked from the first `wordCount` of `words`,
// lines broken with CRLF once they pass `wrapAfter` columns.
inline std::string corpusWords(CorpusRng& r, int bytes, const char* const* words, int wordCount, int wrapAfter)
{
    std::string s;
    int col = 0;
    while ((int)s.size() < bytes) {
        const char* w = words[r.next() % (uint32_t)wordCount];
        s += w;
        col += (int)strlen(w) + 1;
        if (col > wrapAfter) {
            s += "\r\n";
            col = 0;
        } else {
            s += ' ';
        }
    }
    return s;
}

inline std::string corpusBase64(const std::string& bytes)
{
    ContentCoding c;
    StringBuffer out;
    c.encodeBase64(bytes.data(), (unsigned)bytes.size(), out);
    return out.getString();
}

inline std::string corpusQp(const std::string& bytes)
{
    ContentCoding c;
    StringBuffer out;
    c.encodeQuotedPrintable(bytes.data(), (unsigned)bytes.size(), out);
    return out.getString();
}
