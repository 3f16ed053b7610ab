// Picks a charset for a text by counting the scripts of its UTF-16 units.
#pragma once

#include <vector>

class _mkCharset;
class LogBase;

class UnicodeInfo {
public:
    UnicodeInfo();
    virtual ~UnicodeInfo();

    void countScripts(const unsigned short* units, int count);
    void SuggestCharset(_mkCharset& result, const char* preferredCharset, LogBase& log, bool verbose);

    int m_total;
    int m_latin1;
    int m_greek;
    int m_hebrew;
    int m_arabic;
    int m_japanese;
    int m_korean;
    int m_chinese;
    int m_thai;
    int m_cyrillic;
    int m_centralEuropean;
    int m_ascii;
    int m_unknown;

private:
    bool canHold(int codePage) const;
    void choose(_mkCharset& result, int codePage) const;
    std::vector<unsigned short> m_units;   // the text last counted
};
