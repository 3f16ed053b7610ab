// Small text helpers shared by the MIME code. Header work is done on
// std::string internally and handed out as StringBuffer at the interfaces.
#pragma once

#include <string>
#include <vector>

class StringBuffer;
class DataBuffer;

namespace mimetext {

inline char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c;
}

bool equalsNoCase(const char* a, const char* b);
bool equalsNoCase(const std::string& a, const char* b);
bool beginsWithNoCase(const std::string& s, const char* prefix);
// Position of needle in s at or after from (ASCII case-insensitive), npos when absent.
size_t findNoCase(const std::string& s, const char* needle, size_t from = 0);
size_t findNoCaseIn(const char* p, size_t n, const char* needle, size_t from = 0);
inline bool containsNoCase(const std::string& s, const char* needle)
{
    return findNoCase(s, needle) != std::string::npos;
}
std::string toLower(std::string s);
bool is7bit(const char* p, size_t n);
inline bool is7bit(const std::string& s)
{
    return is7bit(s.data(), s.size());
}
// A parameter value that RFC 2045 allows only as a quoted string: empty, or
// holding a blank, a control or one of ()<>@,;:\"/[]?= (or an apostrophe).
bool paramNeedsQuotes(const char* p, size_t n);
inline bool paramNeedsQuotes(const std::string& s)
{
    return paramNeedsQuotes(s.data(), s.size());
}
// Appends the value as a quoted string; quotes inside are escaped, escapes
// already present are kept.
void appendQuotedParam(std::string& out, const char* p, size_t n);
// Holds a byte 0xC2 or 0xC3 followed by a byte of 0x80 or more.
bool hasUtf8LatinPair(const char* p, size_t n);

// Trims blanks, tabs, CRs and LFs / blanks and tabs.
std::string trimWs(const std::string& s);
std::string trimSpTab(const std::string& s);
void replaceAll(std::string& s, const char* find, const char* repl);
void removeChar(std::string& s, char c);
// The text with every line end made CRLF (CRs dropped, a CR put before each
// LF); removed and added, when given, get the output offsets where a CR was
// taken out or put in.
std::string normaliseToCrlf(const char* p, size_t n, std::vector<size_t>* removed = nullptr,
                            std::vector<size_t>* added = nullptr);

std::string str(const StringBuffer& sb);
void assign(StringBuffer& sb, const std::string& s);
void append(StringBuffer& sb, const std::string& s);

// Conversion through the library's engine; returns the engine's verdict.
bool convert(int fromCp, int toCp, const std::string& in, std::string& out);
bool convertBytes(int fromCp, int toCp, const void* p, size_t n, DataBuffer& out);
int ansiCodePage();

// RFC 2047 words decoded to UTF-8 in place.
void decodeWordsToUtf8(std::string& s);

}  // namespace mimetext

// True when the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(const unsigned char* bytes, unsigned n);
