// The charset of a message part: canonical name plus Windows code page.
#pragma once

#include "core/StringBuffer.h"

class _mkCharset {
public:
    _mkCharset();
    virtual ~_mkCharset();

    void clear();
    void copyFrom(const _mkCharset& other);
    const char* getName() const;       // "" when none
    void setByCodePage(int codePage);  // unknown numbers clear the value
    void setByName(const char* name);  // "default"/"x-user-defined" clear; "ansi"/"oem" system pages

    StringBuffer m_name;
    unsigned m_codePage;
};
