/*
 * Scans a text from front to back with a single cursor, m_pos, which the skip, seek and capture
 * methods share and move. Captures append to the caller's buffer, so it keeps what it already
 * holds. The cursor stays between 0 and the terminating zero, and the loops test for that zero
 * first, so a scan stops at the end of the text.
 */
#include "core/ParseEngine.h"

#include <cstring>

#include "core/DataBuffer.h"
#include "core/TextSearch.h"

ParseEngine::ParseEngine() : m_pos(0) {}

ParseEngine::ParseEngine(const DataBuffer& db) : m_pos(0) {
    // Lengths are int here, so a buffer of 0x7FFFFFFF bytes or more is not loaded and the text
    // stays empty.
    if (db.getSize() < 0x7FFFFFFFu) m_text.appendN(reinterpret_cast<const char*>(db.getData()), static_cast<int>(db.getSize()));
}

ParseEngine::~ParseEngine() {}

void ParseEngine::setString(const char* s) {
    m_text.setString(s);
    // The old position could lie past the end of a shorter new text.
    m_pos = 0;
}

void ParseEngine::appendText(const char* s) {
    if (s) m_text.append(s);
}

bool ParseEngine::atEnd() const { return m_text.getString()[m_pos] == 0; }

void ParseEngine::setPosition(int pos) {
    if (pos < 0) pos = 0;
    int len = static_cast<int>(strlen(m_text.getString()));
    m_pos = pos > len ? len : pos;
}

void ParseEngine::skipChars(char a, char b, char c, char d) {
    const char* t = m_text.getString();
    while (t[m_pos] && (t[m_pos] == a || t[m_pos] == b || t[m_pos] == c || t[m_pos] == d)) ++m_pos;
}

void ParseEngine::skipCharsInSet(const char* set) {
    if (!set || !*set) return;
    // The zero test must come before strchr, which also finds the set's own terminator and would
    // let the loop run off the text.
    const char* t = m_text.getString();
    while (t[m_pos] && strchr(set, t[m_pos])) ++m_pos;
}

void ParseEngine::seekChar(char c) {
    const char* t = m_text.getString();
    while (t[m_pos] && t[m_pos] != c) ++m_pos;
}

// Returns true on c and also at the end of the text, so a caller that needs c itself checks atEnd.
// On false the cursor rests on stop.
bool ParseEngine::seekCharBefore(char c, char stop) {
    const char* t = m_text.getString();
    while (t[m_pos] && t[m_pos] != c) {
        if (t[m_pos] == stop) return false;
        ++m_pos;
    }
    return true;
}

bool ParseEngine::skipPastSubstring(const char* s) {
    if (!s) return false;
    const char* t = m_text.getString();
    const char* hit = strstr(t + m_pos, s);
    if (!hit) return false;
    // In "ab--cd" from 0, searching for "--" hits at 2 and leaves the cursor at 4.
    m_pos = static_cast<int>(hit - t) + static_cast<int>(strlen(s));
    return true;
}

bool ParseEngine::seekSubstringNoCase(const char* s) {
    const char* t = m_text.getString();
    const char* hit = stristr(t + m_pos, s);
    if (!hit) return false;
    m_pos = static_cast<int>(hit - t);
    return true;
}

void ParseEngine::captureToNextChar(char c, StringBuffer& out) {
    const char* t = m_text.getString();
    int start = m_pos;
    while (t[m_pos] && t[m_pos] != c) ++m_pos;
    out.appendN(t + start, m_pos - start);
}

void ParseEngine::captureToCharQuoted(char c, StringBuffer& out) {
    const char* t = m_text.getString();
    // Scans with a local index, so the fallback below still starts from the original cursor. For
    // a="x;y";b and a semicolon, it captures a="x;y" and stops at index 7.
    int p = m_pos;
    char quote = 0;
    while (t[p]) {
        char ch = t[p];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == c) {
            out.appendN(t + m_pos, p - m_pos);
            m_pos = p;
            return;
        }
        ++p;
    }
    // An unbalanced quote must not swallow the rest of the text.
    captureToNextChar(c, out);
}

int ParseEngine::captureUntilInSet(const char* set, StringBuffer& out) {
    if (!set || !*set) return 0;
    const char* t = m_text.getString();
    int start = m_pos;
    while (t[m_pos] && !strchr(set, t[m_pos])) ++m_pos;
    out.appendN(t + start, m_pos - start);
    return m_pos - start;
}

void ParseEngine::captureUntilInSetEscaped(const char* set, StringBuffer& out) {
    if (!set || !*set) return;
    const char* t = m_text.getString();
    int start = m_pos;
    while (t[m_pos]) {
        // A stop character right after a backslash is taken as text, and the backslash is captured
        // too: a\;b;c with ";" yields a\;b.
        if (strchr(set, t[m_pos]) && !(m_pos > 0 && t[m_pos - 1] == '\\')) break;
        ++m_pos;
    }
    out.appendN(t + start, m_pos - start);
}

void ParseEngine::captureToAnyOfN(const char* chars, int n, StringBuffer& out) {
    // Holds at most 8 stops, so n must not exceed 8; the wrappers below pass 7 or less.
    char stops[8];
    int k = 0;
    // Never read beyond a shorter argument's terminator.
    while (chars && k < n && chars[k]) {
        stops[k] = chars[k];
        ++k;
    }
    const char* t = m_text.getString();
    int start = m_pos;
    while (t[m_pos] && !memchr(stops, t[m_pos], static_cast<size_t>(k))) ++m_pos;
    out.appendN(t + start, m_pos - start);
}

void ParseEngine::captureToAnyOf7(const char* chars, StringBuffer& out) { captureToAnyOfN(chars, 7, out); }
void ParseEngine::captureToAnyOf5(const char* chars, StringBuffer& out) { captureToAnyOfN(chars, 5, out); }
void ParseEngine::captureToAnyOf4(const char* chars, StringBuffer& out) { captureToAnyOfN(chars, 4, out); }
void ParseEngine::captureToAnyOf2(const char* chars, StringBuffer& out) { captureToAnyOfN(chars, 2, out); }

bool ParseEngine::captureToSubstringNoCase(const char* s, StringBuffer& out) {
    if (!s || !*s) return false;
    const char* t = m_text.getString();
    const char* hit = stristr(t + m_pos, s);
    if (!hit) return false;
    // The match itself is captured as well: "abcENDx" with "end" yields "abcEND" and leaves the
    // cursor on x.
    int end = static_cast<int>(hit - t) + static_cast<int>(strlen(s));
    out.appendN(t + m_pos, end - m_pos);
    m_pos = end;
    return true;
}

bool ParseEngine::captureBalanced(char open, char close, int depth, StringBuffer& out) {
    const char* t = m_text.getString();
    // depth counts the brackets already open. Starting at 1 on a(b)c)d, it goes 2, 1, 0 and
    // captures a(b)c), leaving the cursor on d. If the text ends first, the result is false but
    // out has the rest.
    while (depth != 0 && t[m_pos]) {
        char c = t[m_pos];
        out.appendChar(c);
        if (c == close)
            --depth;
        else if (c == open)
            ++depth;
        ++m_pos;
    }
    return depth == 0;
}

void ParseEngine::removeCharFromRest(char c) { m_text.removeCharFrom(c, m_pos); }
