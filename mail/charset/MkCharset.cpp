// Charset value of a message part.
#include "charset/MkCharset.h"

#include "charset/CharsetNames.h"
#include "charset/EncodingConvert.h"

#include <cstring>

namespace {
// Only A to Z are folded, without the C locale, so "ANSI" equals "ansi" whatever the process
// locale is.
bool equalsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = (*a >= 'A' && *a <= 'Z') ? (char)(*a + 32) : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? (char)(*b + 32) : *b;
        if (x != y) return false;
    }
    // The loop stops at the shorter string's end, so both must have ended here: "oem" and "oem1"
    // differ.
    return *a == *b;
}
}  // namespace

_mkCharset::_mkCharset() : m_codePage(0) { m_name.minimizeMemory(); }

_mkCharset::~_mkCharset() {}

void _mkCharset::clear() {
    m_name.clear();
    m_name.minimizeMemory();
    m_codePage = 0;
}

// Both fields are copied together, because name and code page describe one value.
void _mkCharset::copyFrom(const _mkCharset& other) {
    m_codePage = other.m_codePage;
    m_name.setSb(other.m_name);
}

const char* _mkCharset::getName() const {
    const char* s = m_name.getString();
    return s ? s : "";
}

void _mkCharset::setByCodePage(int codePage) {
    const char* name = charsetCodePageToNameStr(codePage);
    m_name.clear();
    // A page without a known name leaves an empty name and page 0, so the two fields never
    // disagree here.
    if (name) {
        m_codePage = (unsigned)codePage;
        m_name.append(name);
    } else {
        m_codePage = 0;
    }
    m_name.minimizeMemory();
}

void _mkCharset::setByName(const char* name) {
    if (!name) return;
    if (std::strcmp(name, "default") == 0 || std::strcmp(name, "x-user-defined") == 0) {
        clear();
        return;
    }
    if (equalsNoCase(name, "ansi")) {
        setByCodePage(charsetAnsiCodePage());
        return;
    }
    if (equalsNoCase(name, "oem")) {
        setByCodePage(charsetOemCodePage());
        return;
    }
    // The given spelling is not kept. The name is looked up again from the number, so aliases of
    // one page end with the same text. Page 0 leaves the name empty.
    int codePage = charsetNameToCodePage(name);
    m_codePage = (unsigned)codePage;
    m_name.clear();
    if (codePage) {
        const char* canonical = charsetCodePageToNameStr(codePage);
        if (canonical) m_name.append(canonical);
    }
    m_name.minimizeMemory();
}
