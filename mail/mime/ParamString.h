// A header value with its quoted strings taken out, so that blanks, ';' and
// '=' inside quotes cannot disturb the split into parameters.
#pragma once

#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"

class ParamString
{
public:
    ParamString();
    virtual ~ParamString();
    ParamString(const ParamString&) = delete;
    ParamString& operator=(const ParamString&) = delete;

    // Quoted strings become "<[[n]]>" in the text; their contents are kept in order.
    void parse(const char* text, bool unescape);
    const char* getString(int i) const;
    const char* getText() const { return m_text.getString(); }

    StringBuffer m_text;
    ExtPtrArray m_strings;
};
