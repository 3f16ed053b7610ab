/*
 * Keeps a header field in decoded form: encoded words become UTF-8, folding is removed, and some
 * values are tidied according to the field's name. Content comes in through set, or through
 * loadFromRawLine, which splits a line at its first ':'. keepRaw can then store the loaded bytes
 * beside a digest of name and value, so it has to run after those two are in place.
 * hasUnchangedRaw compares that digest with a fresh one, so code that edits the value need not
 * clear the stored bytes.
 */
#include "mime/MimeField.h"

#include "mime/PartSource.h"

#include "core/ContentCoding.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "mime/MimeText.h"
#include "mime/Rfc822Address.h"

#include <string.h>

using namespace mimetext;

namespace {

// The blank that marks a fold goes together with the line break: "a;\r\n b" becomes "a;b". A break
// with no blank after it stays.
void removeFolding(std::string& v)
{
    if (v.find('\n') == std::string::npos)
        return;
    replaceAll(v, "\r\n\t", "");
    replaceAll(v, "\r\n ", "");
}

void collapseBlanks(std::string& v)
{
    std::string out;
    out.reserve(v.size());
    for (char c : v) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out.push_back(c);
    }
    v.swap(out);
}

bool isAddressFieldName(const std::string& n)
{
    return equalsNoCase(n, "to") || equalsNoCase(n, "cc") || equalsNoCase(n, "bcc") || equalsNoCase(n, "from");
}

// Address fields whose display names were encoded: decode them while keeping
// the commas inside names from splitting the list, then write the list again.
void decodeAddressValue(std::string& value)
{
    StringBuffer sb;
    assign(sb, value);
    bool hadComma = false;
    ContentCoding::decodeRfc2047Addresses(sb, hadComma);
    // With no comma inside a decoded name the list still splits correctly, so the decoded text can
    // be used as it is.
    if (!hadComma) {
        value = str(sb);
        return;
    }
    ExtPtrArray list;
    list.setOwnsObjects(true);
    parseAddressList(sb.getString(), true, list, false);
    std::string out;
    for (int i = 0; i < list.getSize(); ++i) {
        Rfc822Address* a = list.elementAtAs<Rfc822Address>(i);
        StringBuffer name;
        a->appendDecodedName(name);
        std::string n = str(name);
        // The placeholder kept such commas out of the way while the list was split. Now they
        // return, and the name gets quotes: "Doe, Jane" <address>.
        replaceAll(n, "_COMMA_", ",");
        if (i)
            out.push_back(',');
        if (n.find(',') != std::string::npos || n.find(' ') != std::string::npos)
            out += "\"" + n + "\"";
        else
            out += n;
        out += " <";
        out += a->getAddress();
        out += ">";
    }
    value.swap(out);
}

}  // namespace

MimeField::MimeField() : m_noFold(false) {}

MimeField::~MimeField() {}

bool MimeField::nameEquals(const char* name) const
{
    return equalsNoCase(m_name.getString(), name);
}

void MimeField::set(const char* name, const char* value)
{
    m_name.setString(name);
    std::string v = value ? value : "";
    if (containsNoCase(v, "?Q?"))
        decodeWordsToUtf8(v);
    // Tested again on the result of the first pass, in case a B word is still there.
    if (containsNoCase(v, "?B?"))
        decodeWordsToUtf8(v);
    removeFolding(v);
    assign(m_value, v);
    m_noFold = nameEquals("user-agent") || nameEquals("accept") || nameEquals("accept-charset");
}

// Loaded bytes are kept only when they can go back into a message as they
// are: 7-bit, lines of at most 998 bytes, every line break a CRLF that folds.
void MimeField::keepRaw(const char* raw, size_t n)
{
    // Cleared first, so a line rejected below leaves no stored bytes and hasUnchangedRaw answers
    // false.
    m_raw.clear();
    m_rawDigest = 0;
    if (!raw || n == 0 || !is7bit(raw, n))
        return;
    size_t lineStart = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = raw[i];
        if (c == 0)
            return;
        if (c == '\r' || c == '\n') {
            bool fold = c == '\r' && i + 2 < n && raw[i + 1] == '\n' && (raw[i + 2] == ' ' || raw[i + 2] == '\t');
            if (!fold)
                return;
            if (i - lineStart > 998)
                return;
            lineStart = i + 2;
            // Steps over the LF of an accepted fold, which would otherwise be taken for a bare
            // line break and reject the field.
            ++i;
        }
    }
    if (n - lineStart > 998)
        return;
    m_raw.assign(raw, n);
    m_rawDigest = nameValueDigest();
}

uint64_t MimeField::nameValueDigest() const
{
    uint64_t name = partSourceHash((const unsigned char*)m_name.getString(), (size_t)m_name.getSize());
    uint64_t value = partSourceHash((const unsigned char*)m_value.getString(), (size_t)m_value.getSize());
    // The value's hash is mixed before the XOR, since two plain hashes would cancel to 0 whenever
    // name and value are equal.
    return name ^ (value * 0x9E3779B97F4A7C15ull + (value >> 31));
}

bool MimeField::hasUnchangedRaw() const
{
    return !m_raw.empty() && m_rawDigest == nameValueDigest();
}

bool MimeField::loadFromRawLine(const char* line, LogBase& log, bool verbose)
{
    // Emptied before parsing, so a line without a ':' leaves an empty field behind.
    m_name.clear();
    m_value.clear();
    if (!line)
        return false;
    const char* colon = strchr(line, ':');
    if (!colon)
        return false;
    if (verbose) {
        log.EnterContext("MimeField", true);
        log.LogData("rawField", line);
    }
    std::string name = trimWs(std::string(line, (size_t)(colon - line)));
    for (char& c : name)
        if (c == ' ' || c == '<' || c == '>' || c == '"' || c == '\'')
            c = '-';
    const char* v = colon + 1;
    if (*v == ' ' || *v == '\t')
        ++v;
    std::string value = v;
    // Blanks at the ends of a subject are part of its text; just the one after the ':' is dropped.
    if (!equalsNoCase(name, "subject"))
        value = trimWs(value);

    if (containsNoCase(value, "?Q?") || containsNoCase(value, "?B?")) {
        if (isAddressFieldName(name))
            decodeAddressValue(value);
        else
            decodeWordsToUtf8(value);
    }
    removeFolding(value);
    m_noFold = equalsNoCase(name, "user-agent");
    // Lists separated by ';' are turned into comma lists, the form that the address parsing and
    // the folding work with.
    if (equalsNoCase(name, "to") || equalsNoCase(name, "cc") || equalsNoCase(name, "bcc")) {
        for (char& c : value)
            if (c == ';')
                c = ',';
    } else if (equalsNoCase(name, "received") || equalsNoCase(name, "DKIM-Signature") ||
               equalsNoCase(name, "DomainKey-Signature")) {
        collapseBlanks(value);
    }
    assign(m_name, name);
    assign(m_value, value);
    if (verbose) {
        log.LogData("name", m_name.getString());
        log.LogData("value", m_value.getString());
        log.LeaveContext();
    }
    return true;
}

bool containsIso2022Marker(const char* bytes, int length)
{
    if (!bytes)
        return false;
    for (int i = 0; i + 1 < length; ++i) {
        // ISO-2022 text has ESC before these pairs, but ESC itself is not tested, so "(Bob)" is a
        // hit as well.
        if (bytes[i] == '(' && bytes[i + 1] == 'B')
            return true;
        if (bytes[i] == '$' && bytes[i + 1] == ')')
            return true;
    }
    return false;
}
