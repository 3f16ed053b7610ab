// Reading the parameters of a part's content fields into its cache.
#include "mime/MimeMessage2.h"

#include "charset/CharsetNames.h"
#include "mime/MimeText.h"
#include "mime/ParamString.h"

#include <map>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

using namespace mimetext;

// ---------------------------------------------------------------- ParamString

ParamString::ParamString()
{
    // parse hands this list buffers made with new and keeps no other pointer to them, so the list
    // has to own them.
    m_strings.setOwnsObjects(true);
}

ParamString::~ParamString()
{
    m_strings.removeAllObjects();
}

// The pointer leads into a stored buffer and lasts only until the next parse or the end of this
// object. The result is null when the list has no entry for i, and readFieldParams tests for that
// because its index is read out of text.
const char* ParamString::getString(int i) const
{
    StringBuffer* s = m_strings.elementAtAs<StringBuffer>(i);
    return s ? s->getString() : nullptr;
}

// Moves each quoted string into m_strings and leaves a numbered placeholder in m_text, so that a
// caller can split m_text at ';' and '=' without looking at quotes. For example, a="x;y"; b="z"
// becomes a=<[[0]]>; b=<[[1]]>, with x;y and z as strings 0 and 1.
void ParamString::parse(const char* text, bool unescape)
{
    m_text.clear();
    m_strings.removeAllObjects();
    if (!text)
        return;
    size_t n = strlen(text);
    // Empty or oversized text leaves m_text empty, which readFieldParams takes as the sign to
    // split the raw value instead.
    if (n == 0 || n > 100000000)
        return;
    std::string out, cur;
    out.reserve(n + 16);
    bool inQuote = false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (!inQuote) {
            if (c == '"') {
                // Only the opening half is written here; the number and the closing half follow
                // when the string ends and its index is known.
                out += "<[[";
                cur.clear();
                inQuote = true;
            } else {
                out.push_back(c);
            }
            continue;
        }
        if (unescape && c == '\\') {
            if (i + 1 >= n)
                break;
            char next = text[++i];
            if (next != '"')
                cur.push_back('\\');
            cur.push_back(next);
            continue;
        }
        // A line break ends the string as well as a quote does, so a missing closing quote cannot
        // swallow the lines below it. The break itself is dropped.
        if (c == '"' || c == '\r' || c == '\n') {
            char idx[16];
            // The list size before the append is the index this string is about to get.
            snprintf(idx, sizeof(idx), "%d", m_strings.getSize());
            out += idx;
            out += "]]>";
            StringBuffer* s = new StringBuffer;
            assign(*s, cur);
            m_strings.appendPtr(s);
            inQuote = false;
            continue;
        }
        cur.push_back(c);
    }
    assign(m_text, out);
}

// ---------------------------------------------------------------- helpers

namespace {

// Percent escapes decoded; '+' stays as it is (it is a literal in parameter values).
std::string percentDecode(const std::string& s)
{
    if (s.find('%') == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        // Marks a character that is no hex digit; the loop below tests for values of 0 and up.
        return -1;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must be present and valid. Otherwise the '%' is copied as it stands, so
        // "50%" and "%zz" come out unchanged, while "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (s[i] == '%' && i + 2 < s.size() + 0 && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out.push_back((char)(hex(s[i + 1]) * 16 + hex(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Bytes with no charset name, or with one that maps to code page 0, are taken as UTF-8. UTF-8
// input is returned without a check that it is well formed.
std::string toUtf8From(const std::string& charset, const std::string& bytes)
{
    int cp = charset.empty() ? 65001 : charsetNameToCodePage(charset.c_str());
    if (cp == 0)
        cp = 65001;
    if (cp == 65001)
        return bytes;
    std::string out;
    convert(cp, 65001, bytes, out);
    // When the conversion yields nothing, the unconverted bytes are returned so that the value is
    // not lost.
    return out.empty() && !bytes.empty() ? bytes : out;
}

// Collects a parameter given plainly and in its RFC 2231 forms (name*, name*0, name*0*, ...);
// the extended form wins over the plain one.
struct ExtendedParam
{
    std::string plain;
    bool hasPlain = false;
    // The map sorts by index, so segments may arrive in any order in the field.
    std::map<int, std::pair<std::string, bool>> segments;  // index -> (raw value, extended)

    // Returns true when the parameter belongs to base, even if it is then ignored as malformed.
    // With base "filename", the name "filename*1*" leaves "1*", which is stored as segment 1,
    // extended. A repeated plain parameter overwrites the earlier one.
    bool take(const std::string& paramName, const std::string& base, const std::string& value)
    {
        if (equalsNoCase(paramName, base.c_str())) {
            plain = value;
            hasPlain = true;
            return true;
        }
        // The star is part of the prefix, so base "name" does not take a parameter called "names".
        if (!beginsWithNoCase(paramName, (base + "*").c_str()))
            return false;
        std::string rest = paramName.substr(base.size() + 1);
        bool extended = false;
        if (!rest.empty() && rest.back() == '*') {
            extended = true;
            rest.pop_back();
        }
        int index = 0;
        if (rest.empty()) {
            extended = true;  // "name*": one extended value
        } else {
            for (char c : rest)
                if (c < '0' || c > '9')
                    return true;  // malformed: ignored
            index = atoi(rest.c_str());
            if (index > 10000)
                return true;
        }
        // The first value for an index wins. "name*" and "name*0" share index 0, so the later of
        // the two is dropped.
        if (!segments.count(index))
            segments[index] = std::make_pair(value, extended);
        return true;
    }

    // The value: the plain one, or the segments in the order of their numbers joined into
    // one extended value and decoded at once, so that a character whose bytes span two
    // segments stays whole. Only the first segment names the charset: apostrophes after it,
    // and the '%' of plain segments, are escaped.
    std::string result() const
    {
        if (segments.empty())
            return plain;
        std::string joined;
        bool first = true;
        // Gaps in the numbering are not checked: segments 0 and 2 are joined as if they were
        // neighbours.
        for (const auto& seg : segments) {
            const bool extended = seg.second.second;
            // The first extended segment is copied untouched because its apostrophes delimit the
            // charset. For example, name*0*=UTF-8''a%20 and name*1=b% join to UTF-8''a%20b%25,
            // which decodes to "a b%". If the first segment is plain, its apostrophes are escaped
            // too and the text is read as UTF-8.
            if (extended && first) {
                joined += seg.second.first;
            } else {
                for (char c : seg.second.first) {
                    if (c == '%' && !extended)
                        joined += "%25";
                    else if (c == '\'')
                        joined += "%27";
                    else
                        joined.push_back(c);
                }
            }
            first = false;
        }
        StringBuffer out, charset;
        MimeMessage2::decodeExtendedValue(joined.c_str(), nullptr, out, charset);
        return str(out);
    }
};

}  // namespace

// Decodes charset'language'text: iso-8859-1'en'%A3 sets charsetOut to "iso-8859-1" and adds a
// pound sign in UTF-8 to out. The language is skipped. With fewer than two apostrophes the whole
// value is decoded by charsetName, or as UTF-8 if that is null or empty, and charsetOut stays
// empty. Note that out is appended to, while charsetOut is replaced.
void MimeMessage2::decodeExtendedValue(const char* value, const char* charsetName, StringBuffer& out,
                                       StringBuffer& charsetOut)
{
    charsetOut.clear();
    std::string v = value ? value : "";
    size_t a1 = v.find('\'');
    size_t a2 = a1 == std::string::npos ? a1 : v.find('\'', a1 + 1);
    if (a2 != std::string::npos) {
        std::string cs = toLower(v.substr(0, a1));
        assign(charsetOut, cs);
        // The escapes stand for bytes of the named charset, so they must be decoded before the
        // conversion.
        append(out, toUtf8From(cs, percentDecode(v.substr(a2 + 1))));
        return;
    }
    std::string cs = charsetName && *charsetName ? charsetName : "utf-8";
    append(out, toUtf8From(cs, percentDecode(v)));
}

// Splits a content field into its leading value and its parameters (names
// and values trimmed; quoted values taken whole, so ';' or '=' inside quotes
// do not split). The leading value ends at the first ';', or, when leadEndsAtBlank,
// at the first ';', blank, tab or line break; the parameters start after the run
// of those separators.
void MimeMessage2::readFieldParams(const char* fieldName, bool leadEndsAtBlank, std::string& leading,
                                   std::vector<std::pair<std::string, std::string>>& params) const
{
    leading.clear();
    params.clear();
    StringBuffer raw;
    if (!getDecodedFieldValue(fieldName, raw))
        return;
    ParamString ps;
    // Quoted strings are swapped for placeholders before any splitting, and put back value by
    // value at the end.
    ps.parse(raw.getString(), true);
    std::string text = str(ps.m_text);
    if (text.empty())
        text = str(raw);
    size_t lead = 0;
    // Blanks before the value are passed over first; otherwise the search below would stop at them
    // and find an empty value. They remain in leading, which the callers trim.
    if (leadEndsAtBlank)
        while (lead < text.size() && strchr(" \t\r\n", text[lead]))
            ++lead;
    size_t semi = leadEndsAtBlank ? text.find_first_of("; \t\r\n", lead) : text.find(';');
    leading = text.substr(0, semi);
    if (semi == std::string::npos)
        return;
    size_t pos = semi + 1;
    if (leadEndsAtBlank)
        while (pos < text.size() && strchr("; \t\r\n", text[pos]))
            ++pos;
    while (pos < text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(pos, end - pos);
        pos = end + 1;
        // A piece without '=' becomes a name with an empty value, and a piece without a name, as
        // between two semicolons, is skipped.
        size_t eq = piece.find('=');
        std::string name = trimWs(piece.substr(0, eq));
        if (name.empty())
            continue;
        std::string value;
        if (eq != std::string::npos) {
            // Every '=' after the name is skipped.
            size_t v = piece.find_first_not_of('=', eq);
            value = v == std::string::npos ? std::string() : trimWs(piece.substr(v));
            // Placeholders of quoted strings are replaced by their text.
            std::string expanded;
            size_t k = 0;
            while (k < value.size()) {
                size_t open = value.find("<[[", k);
                if (open == std::string::npos) {
                    expanded.append(value, k, std::string::npos);
                    break;
                }
                // Text around a placeholder is kept, so a value may mix quoted and unquoted
                // stretches.
                expanded.append(value, k, open - k);
                size_t close = value.find("]]>", open);
                if (close == std::string::npos)
                    break;
                const char* s = ps.getString(atoi(value.substr(open + 3, close - open - 3).c_str()));
                if (s)
                    expanded += s;
                k = close + 3;
            }
            value = expanded;
        }
        params.emplace_back(name, value);
    }
}

// Everything is cleared first so that no parameter of an earlier Content-Type survives. Values
// that are keywords are lowercased, but the boundary keeps its case because it must match the
// delimiter lines exactly. Among repeated parameters the last one wins.
void MimeMessage2::cacheContentType()
{
    m_contentType.clear();
    m_name.clear();
    m_protocol.clear();
    m_micalg.clear();
    m_typeParam.clear();
    m_boundary.clear();
    m_charset.clear();
    m_smimeType.clear();

    std::string leading;
    std::vector<std::pair<std::string, std::string>> params;
    readFieldParams("Content-Type", true, leading, params);
    std::string type = trimWs(leading);
    size_t cut = type.find_first_of(" \t\r");
    if (cut != std::string::npos)
        type.resize(cut);
    removeChar(type, ' ');
    removeChar(type, '\t');
    assign(m_contentType, toLower(type));

    ExtendedParam name;
    for (const auto& p : params) {
        const std::string& n = p.first;
        const std::string& v = p.second;
        if (equalsNoCase(n, "protocol"))
            assign(m_protocol, toLower(v));
        else if (equalsNoCase(n, "micalg"))
            assign(m_micalg, toLower(v));
        else if (equalsNoCase(n, "smime-type"))
            assign(m_smimeType, toLower(v));
        else if (equalsNoCase(n, "type"))
            assign(m_typeParam, toLower(v));
        else if (equalsNoCase(n, "boundary"))
            assign(m_boundary, v);
        else if (equalsNoCase(n, "charset"))
            m_charset.setByName(v.c_str());
        else
            name.take(n, "name", v);
    }
    // The name is worked out only after the loop, since its segments may be spread over the field
    // in any order.
    assign(m_name, name.result());
}

// The leading value ends only at ';' here, so blanks inside it are removed afterwards: "Attachment
// ; filename=a.txt" gives "attachment" and "a.txt".
void MimeMessage2::cacheDisposition()
{
    m_disposition.clear();
    m_filename.clear();
    std::string leading;
    std::vector<std::pair<std::string, std::string>> params;
    readFieldParams("Content-Disposition", false, leading, params);
    std::string d = leading;
    removeChar(d, ' ');
    removeChar(d, '\t');
    assign(m_disposition, toLower(trimWs(d)));
    ExtendedParam filename;
    for (const auto& p : params)
        filename.take(p.first, "filename", p.second);
    assign(m_filename, filename.result());
}

// Cuts the value at the first ';' and trims again for blanks that stood before it. Case and any
// angle brackets are kept, so code that compares ids must allow for the brackets.
void MimeMessage2::cacheContentId()
{
    m_contentId.clear();
    StringBuffer v;
    if (!getDecodedFieldValue("Content-ID", v))
        return;
    std::string s = trimWs(str(v));
    size_t semi = s.find(';');
    if (semi != std::string::npos)
        s.resize(semi);
    assign(m_contentId, trimWs(s));
}

// The value keeps the case it has in the header, so comparisons with m_encoding must ignore case.
void MimeMessage2::cacheEncoding()
{
    m_encoding.clear();
    StringBuffer v;
    if (!getDecodedFieldValue("Content-Transfer-Encoding", v))
        return;
    std::string s = trimWs(str(v));
    size_t semi = s.find(';');
    if (semi != std::string::npos)
        s.resize(semi);
    assign(m_encoding, trimWs(s));
}

// Must run again after the content fields change, as replaceWithContentPart does. Each of the four
// calls clears and fills its own members, so their order does not matter.
void MimeMessage2::cacheHeaderParams()
{
    cacheContentType();
    cacheContentId();
    cacheDisposition();
    cacheEncoding();
}
