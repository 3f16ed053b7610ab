// One header field of a MIME part: a name and a UTF-8 value without folding.
#pragma once

#include "core/MailObject.h"
#include "core/StringBuffer.h"

#include <stdint.h>
#include <string>

class LogBase;
class _mkCharset;
class ContentCoding;

class MimeField : public MailObject
{
public:
    MimeField();
    ~MimeField() override;

    // Replaces name and value; encoded words are decoded, folding removed.
    void set(const char* name, const char* value);
    // Parses one unfolded header line "Name: value"; false without a ':'.
    bool loadFromRawLine(const char* line, LogBase& log, bool verbose);

    const char* getName() const { return m_name.getString(); }
    const char* getValue() const { return m_value.getString(); }
    bool nameEquals(const char* name) const;
    void appendValue(StringBuffer& out) const { out.appendSb(m_value); }
    void setValue(const char* text) { m_value.setString(text); }

    // The field's bytes as loaded (folding included, no final line break);
    // they are written back as long as name and value stay as loaded.
    void keepRaw(const char* raw, size_t n);
    bool hasUnchangedRaw() const;
    uint64_t nameValueDigest() const;

    // Rendering for output (name, ": ", the value encoded and folded), or
    // the loaded bytes when the field was not changed.
    void emit(StringBuffer& out, const _mkCharset& charset, LogBase& log, bool verbose);
    void appendEncodedValue(StringBuffer& out, const _mkCharset& charset, LogBase& log, bool verbose);

    bool m_noFold;
    StringBuffer m_name;
    StringBuffer m_value;
    // The loaded bytes (empty when they cannot go back as they are), and a
    // digest of the name and value they stood for, to see a change.
    std::string m_raw;
    uint64_t m_rawDigest = 0;

private:
    friend class MimeFieldRenderer;
};

// True when a '(' is followed by 'B' or a '$' by ')' (ISO-2022 escape traces).
bool containsIso2022Marker(const char* bytes, int length);
