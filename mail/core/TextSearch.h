// Plain 8-bit text helpers shared by the whole library.
#pragma once

// First case-insensitive (ASCII letters only) occurrence of needle; null when
// either is null or empty.
const char* stristr(const char* haystack, const char* needle);

// First occurrence of needle lying wholly inside [start, start + length).
const char* findSubstringInRange(const char* start, unsigned length, const char* needle);

// '*' matches any run of bytes; every other byte (also '?') is literal.
bool wildcardMatch(const char* text, const char* pattern, bool caseSensitive);

// "%d" into one process-wide buffer overwritten by the next call.
const char* intToStaticString(int value);
