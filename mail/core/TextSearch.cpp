/*
 * Compares and searches 8-bit text and turns integers into text. stristr and wildcardMatch share
 * findN, which tries startsWithN at each position and can fold ASCII case; findSubstringInRange
 * has its own exact loop because a length, not a terminator, bounds its input.
 */
#include "core/TextSearch.h"

#include <cstdio>
#include <cstring>

namespace {
inline unsigned char textSearchUpperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
inline bool sameByte(unsigned char a, unsigned char b, bool caseSensitive) {
    return caseSensitive ? a == b : textSearchUpperAscii(a) == textSearchUpperAscii(b);
}

// Does text start with the n bytes of seg?
bool startsWithN(const char* text, const char* seg, size_t n, bool cs) {
    for (size_t i = 0; i < n; ++i) {
        // The terminator test stops the read when text is shorter than n.
        if (!text[i] || !sameByte(text[i], seg[i], cs)) return false;
    }
    return true;
}

const char* findN(const char* text, const char* seg, size_t n, bool cs) {
    for (const char* p = text; *p; ++p) {
        if (startsWithN(p, seg, n, cs)) return p;
    }
    return nullptr;
}

// The longest 32-bit result, "-2147483648", takes 12 bytes with its terminator.
char g_intBuffer[16];
}  // namespace

const char* stristr(const char* haystack, const char* needle) {
    if (!haystack || !needle || !*haystack || !*needle) return nullptr;
    return findN(haystack, needle, strlen(needle), false);
}

const char* findSubstringInRange(const char* start, unsigned length, const char* needle) {
    if (!start || !needle || length == 0) return nullptr;
    if (!*needle) return start;
    const char* end = start + length;
    for (const char* p = start; p < end; ++p) {
        const char* q = p;
        const char* n = needle;
        while (*n && q < end && *q == *n) {
            ++q;
            ++n;
        }
        if (!*n) return p;
    }
    return nullptr;
}

bool wildcardMatch(const char* text, const char* pattern, bool cs) {
    if (!text || !pattern) return false;
    // Empty text matches only an empty pattern or one made wholly of stars.
    if (!*text) {
        for (const char* p = pattern; *p; ++p)
            if (*p != '*') return false;
        return true;
    }
    if (!*pattern) return false;
    const char* star = strchr(pattern, '*');
    if (!star) {
        size_t n = strlen(pattern);
        return strlen(text) == n && startsWithN(text, pattern, n, cs);
    }
    size_t prefix = static_cast<size_t>(star - pattern);
    if (!startsWithN(text, pattern, prefix, cs)) return false;
    const char* t = text + prefix;
    const char* p = star;
    for (;;) {
        while (*p == '*') ++p;
        if (!*p) return true;
        const char* next = strchr(p, '*');
        size_t segLen = next ? static_cast<size_t>(next - p) : strlen(p);
        if (next) {
            // Taking the leftmost hit leaves the most text for later segments, so no backtracking
            // is needed.
            const char* hit = findN(t, p, segLen, cs);
            if (!hit) return false;
            t = hit + segLen;
            p = next;
        } else {
            // The last segment is tied to the end and may not overlap text already used: "ab*b"
            // fails on "ab" because rest is 0 and segLen is 1.
            size_t rest = strlen(t);
            if (rest < segLen) return false;
            return startsWithN(t + rest - segLen, p, segLen, cs);
        }
    }
}

const char* intToStaticString(int value) {
    snprintf(g_intBuffer, sizeof g_intBuffer, "%d", value);
    return g_intBuffer;
}
