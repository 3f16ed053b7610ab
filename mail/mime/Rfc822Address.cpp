/*
 * Turns the text of mail address fields into mailboxes, each a display name and an address, and
 * writes them back out. parseAddressList decodes XML entities, cuts the list with splitMailboxes
 * and hands each piece to Rfc822Address::parseOne, which builds an object and drops it unless
 * parse found something valid. m_name keeps the name in header form, with non-ASCII text from
 * parse as RFC 2047 words; emitRaw writes that form and emitDecoded the readable one. Empty groups
 * yield no mailbox, so appendEmptyGroups collects them in a separate pass over the text.
 */
#include "mime/Rfc822Address.h"

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "mime/MimeText.h"

#include <new>
#include <stdlib.h>
#include <string.h>
#include <vector>

using namespace mimetext;

namespace {

// The ISO-2022-JP escape that switches to two-byte characters; a name holding it is still raw and
// needs jisWord. The hex escape ends at '$', which is no hex digit.
const char kEscJis[] = "\x1b$B";

// The decoded bytes come back by length, so a zero byte among them does not cut the name short.
// Both callers test the result again for the ISO-2022-JP escape.
std::string decode8bitWords(const std::string& name)
{
    StringBuffer in;
    assign(in, name);
    DataBuffer raw;
    ContentCoding::decodeRfc2047(in, raw);
    return std::string((const char*)raw.getData(), raw.getSize());
}

std::string jisWord(const std::string& name)
{
    ContentCoding coding;
    StringBuffer out;
    coding.encodeRfc2047(name.data(), (unsigned)name.size(), 50220, "iso-2022-jp", out);
    return str(out);
}

// A loose, case-sensitive substring test: "FOO=1" passes through its "O=". parse therefore also
// looks at '@' and '<' before it takes the X.400 path.
bool isX400(const std::string& s)
{
    return s.find("C=") != std::string::npos || s.find("O=") != std::string::npos ||
           s.find("CN=") != std::string::npos || s.find("P=") != std::string::npos;
}

// The five named XML entities; any other "&...;" stays as it stands.
std::string decodeXmlEntities(const std::string& s)
{
    if (s.find('&') == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    // One pass, so nothing is decoded twice: "&amp;lt;" becomes "&lt;" and stays so.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out.push_back(s[i]);
            continue;
        }
        size_t semi = s.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out.push_back('&');
            continue;
        }
        std::string ent = s.substr(i + 1, semi - i - 1);
        long code = -1;
        if (ent == "amp")
            code = '&';
        else if (ent == "lt")
            code = '<';
        else if (ent == "gt")
            code = '>';
        else if (ent == "quot")
            code = '"';
        else if (ent == "apos")
            code = '\'';
        if (code < 0) {
            // Only the '&' is written; the next rounds copy the rest of the unknown entity.
            out.push_back('&');
            continue;
        }
        out.push_back((char)code);
        i = semi;
    }
    return out;
}

// Splits an address list into mailbox texts: at ',' and ';' outside quotes and
// angle brackets; a group's "name:" prefix is dropped, and its ';' ends it.
std::vector<std::string> splitMailboxes(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string cur;
    bool inQuote = false, escaped = false, inGroup = false;
    int angle = 0;
    for (char c : text) {
        // Escapes are handled before the quote test, so an escaped quote neither opens nor closes
        // a quoted string.
        if (escaped) {
            cur.push_back(c);
            escaped = false;
            continue;
        }
        if (c == '\\') {
            cur.push_back(c);
            escaped = true;
            continue;
        }
        if (c == '"') {
            inQuote = !inQuote;
            cur.push_back(c);
            continue;
        }
        if (!inQuote) {
            if (c == '<')
                ++angle;
            else if (c == '>' && angle > 0)
                --angle;
            // A ';' splits only inside a group; elsewhere it stays in the piece.
            if (angle == 0 && (c == ',' || (c == ';' && inGroup))) {
                if (c == ';')
                    inGroup = false;
                pieces.push_back(cur);
                cur.clear();
                continue;
            }
            if (angle == 0 && c == ':' && cur.find('@') == std::string::npos &&
                cur.find('<') == std::string::npos && !isX400(cur)) {
                cur.clear();  // group name
                inGroup = true;
                continue;
            }
        }
        cur.push_back(c);
    }
    // The last piece may be empty, as after a trailing comma; parseOne returns null for it.
    pieces.push_back(cur);
    return pieces;
}

}  // namespace

// Takes a name and an address that are already apart; null counts as empty. m_valid is true
// whatever they hold, unlike in the parsing constructor.
Rfc822Address::Rfc822Address(const char* name, const char* address) : m_valid(true)
{
    std::string n = name ? name : "";
    // Decoding comes first because the bytes it yields may hold the escape that jisWord has to
    // encode.
    if (n.find("?8bit?") != std::string::npos)
        n = decode8bitWords(n);
    if (n.find(kEscJis) != std::string::npos)
        n = jisWord(n);
    std::string a = address ? address : "";
    size_t lt = a.find('<');
    if (lt != std::string::npos)
        a.erase(0, lt + 1);
    size_t gt = a.rfind('>');
    if (gt != std::string::npos)
        a.resize(gt);
    // Blanks go unless there is a quote, since a quoted local part may contain them.
    if (a.find('"') == std::string::npos)
        removeChar(a, ' ');
    n = trimSpTab(n);
    a = trimSpTab(a);
    // A name that only repeats the address is dropped, so that the emitters write the address
    // once.
    if (a == n)
        n.clear();
    assign(m_name, n);
    assign(m_address, a);
}

Rfc822Address::Rfc822Address(const char* text) : m_valid(false)
{
    parse(text);
}

Rfc822Address::~Rfc822Address() {}

void Rfc822Address::parse(const char* text)
{
    // The returns ahead of the X.400 test leave m_valid false, which makes parseOne discard the
    // object.
    if (!text || !*text)
        return;
    std::string s = text;
    if (containsNoCase(s, "undisclosed recipient") || containsNoCase(s, "undisclosed-recipient"))
        return;
    s = trimSpTab(s);
    if (s.empty())
        return;

    // X.400 forms are kept whole; an Internet address among them wins.
    if (isX400(s) && (s.find('@') == std::string::npos || s.find('<') != std::string::npos)) {
        size_t lt = s.find('<');
        if (lt == std::string::npos) {
            assign(m_address, s);
            m_valid = true;
            return;
        }
        size_t gt = s.find('>', lt);
        std::string name = s.substr(0, lt);
        std::string addr = s.substr(lt, gt == std::string::npos ? std::string::npos : gt - lt);
        removeChar(name, '<');
        removeChar(name, '>');
        removeChar(name, '"');
        removeChar(addr, '<');
        removeChar(addr, '>');
        assign(m_name, trimWs(name));
        assign(m_address, trimWs(addr));
        m_valid = true;
        return;
    }

    // The address is found from its last '@' outwards, to a blank or bracket on each side. Without
    // '@' the search starts at the last character but one, so that a closing '>' still ends it: in
    // "Bob <bob>" the anchor is 7, start becomes 5 and end 8, giving "bob".
    size_t anchor = s.rfind('@');
    if (anchor == std::string::npos)
        anchor = s.size() >= 2 ? s.size() - 2 : 0;
    size_t start = 0;
    for (size_t i = anchor; i > 0; --i) {
        if (s[i - 1] == ' ' || s[i - 1] == '<') {
            start = i;
            break;
        }
    }
    size_t end = anchor;
    while (end < s.size() && s[end] != ' ' && s[end] != '>')
        ++end;
    std::string addr = s.substr(start, end - start);
    m_valid = true;

    std::string name;
    if (start > 0) {
        std::string before = s.substr(0, start - 1);
        size_t k = 0;
        while (k < before.size() && (before[k] == '"' || before[k] == '\''))
            ++k;
        // npos is never below k, so this holds only when a double quote is among the leading quote
        // characters.
        bool quoted = before.find('"') < k;
        size_t stop = before.size();
        for (size_t i = k; i < before.size(); ++i) {
            if (before[i] == '\\') {
                ++i;
                continue;
            }
            if (before[i] == '"') {
                stop = i;
                break;
            }
        }
        name = before.substr(k, stop - k);
        while (!name.empty() && (name.back() == '<' || name.back() == ' '))
            name.pop_back();
        if (!name.empty() && name.back() == '\'') {
            name.pop_back();
        } else if (!name.empty() && name.back() == '"') {
            // An escaped quote is part of the name: without it the backslash before it
            // would escape the closing quote when the name is written.
            size_t slashes = 0;
            // An odd number of backslashes means that the quote itself is escaped and stays.
            while (slashes + 1 < name.size() && name[name.size() - 2 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                name.pop_back();
        }
        if (quoted) {
            // Quoted-pair escapes inside a quoted display name.
            std::string plain;
            for (size_t i = 0; i < name.size(); ++i) {
                if (name[i] == '\\' && i + 1 < name.size())
                    ++i;
                plain.push_back(name[i]);
            }
            name.swap(plain);
        }
        name = trimSpTab(name);
        if (name == addr)
            name.clear();
        if (name.find("?8bit?") != std::string::npos)
            name = decode8bitWords(name);
        removeChar(addr, ' ');
    }
    removeChar(addr, '"');

    // Must follow decode8bitWords, whose result may contain 8-bit bytes.
    if (!is7bit(name)) {
        ContentCoding coding;
        coding.setCommaFlag(true);
        StringBuffer out;
        coding.encodeRfc2047Cjk(name.data(), (unsigned)name.size(), "utf-8", out);
        name = str(out);
    }
    // ISO-2022-JP consists of 7-bit bytes, so is7bit lets it through and it needs a test of its
    // own.
    if (name.find(kEscJis) != std::string::npos)
        name = jisWord(name);
    assign(m_name, name);
    assign(m_address, addr);
}

// The caller owns the result. Null stands for invalid text, a failed allocation or no mailbox
// alike.
Rfc822Address* Rfc822Address::parseOne(const StringBuffer& text)
{
    if (!text.isValid())
        return nullptr;
    Rfc822Address* a = new (std::nothrow) Rfc822Address(text.getString());
    if (!a)
        return nullptr;
    if (!a->m_valid) {
        delete a;
        return nullptr;
    }
    return a;
}

void Rfc822Address::appendDecodedName(StringBuffer& out) const
{
    if (m_name.isEmpty())
        return;
    if (m_name.containsSubstring("?Q?") || m_name.containsSubstring("?B?")) {
        // Decoded in a copy, so m_name keeps its header form for emitRaw.
        StringBuffer n;
        n.appendSb(m_name);
        ContentCoding::decodeRfc2047ToUtf8(n);
        out.appendSb(n);
    } else {
        out.appendSb(m_name);
    }
}

void Rfc822Address::emitDecoded(StringBuffer& out) const
{
    // Both bracket tests look at m_name, not at the decoded text, so '<' and '>' stay paired even
    // if decoding leaves nothing.
    if (!m_name.isEmpty()) {
        StringBuffer n;
        appendDecodedName(n);
        std::string s = str(n);
        if (!s.empty() && s.front() == '\'')
            s.erase(0, 1);
        if (!s.empty() && s.back() == '\'')
            s.pop_back();
        out.appendChar('"');
        append(out, s);
        out.append("\" <");
    }
    out.appendSb(m_address);
    if (!m_name.isEmpty())
        out.appendChar('>');
}

void Rfc822Address::emitRaw(StringBuffer& out) const
{
    if (!m_name.isEmpty()) {
        // A quoted string: quotes and backslashes in the name are escaped.
        out.appendChar('"');
        for (const char* p = m_name.getString(); *p; ++p) {
            if (*p == '"' || *p == '\\')
                out.appendChar('\\');
            out.appendChar(*p);
        }
        out.append("\" <");
        out.appendSb(m_address);
        out.appendChar('>');
    } else if (m_address.containsChar(' ')) {
        // Without brackets a reader that ends an address at a blank, as parse does outside its
        // X.400 branch, would cut it short.
        out.appendChar('<');
        out.appendSb(m_address);
        out.appendChar('>');
    } else {
        out.appendSb(m_address);
    }
}

void appendEmptyGroups(const char* text, StringBuffer& out)
{
    if (!text)
        return;
    bool quoted = false;
    size_t start = 0, n = strlen(text);
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < n)
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == ';') {
            start = i + 1;
        } else if (c == ':') {
            size_t k = i + 1;
            while (k < n && (text[k] == ' ' || text[k] == '\t'))
                ++k;
            std::string name = trimWs(std::string(text + start, i - start));
            // The loader reads list separators ';' as ',': "Team:," is the same empty group.
            bool empty = k == n || text[k] == ';' || text[k] == ',';
            if (empty && !name.empty() && name.find('<') == std::string::npos && name.find('@') == std::string::npos) {
                if (!out.isEmpty())
                    out.append(", ");
                append(out, name + ":;");
                i = k < n ? k : n;
                start = i + 1;
            }
        }
    }
}

int parseAddressList(const char* text, bool asObjects, ExtPtrArray& list, bool dedupe)
{
    if (!text)
        return 0;
    // Entities are decoded before splitting, because a comma within &quot;...&quot; is protected
    // only once the quotes are real.
    std::string t = decodeXmlEntities(trimSpTab(text));
    int count = 0;
    for (const std::string& piece : splitMailboxes(t)) {
        StringBuffer sb;
        assign(sb, piece);
        Rfc822Address* a = Rfc822Address::parseOne(sb);
        if (!a)
            continue;
        ++count;
        if (dedupe) {
            bool dup = false;
            // Compares with the whole list, entries from before this call included, and keeps the
            // first occurrence. The list must already hold the kind of object that asObjects
            // names, since its entries are read as that type.
            for (int i = 0; i < list.getSize() && !dup; ++i) {
                const char* existing = asObjects ? list.elementAtAs<Rfc822Address>(i)->getAddress()
                                                 : list.elementAtAs<StringBuffer>(i)->getString();
                dup = equalsNoCase(existing, a->getAddress());
            }
            if (dup) {
                delete a;
                continue;
            }
        }
        if (asObjects) {
            // The list takes the object over only when appendPtr succeeds; otherwise it is freed
            // here, though count already includes it.
            if (!list.appendPtr(a))
                delete a;
        } else {
            StringBuffer* s = new (std::nothrow) StringBuffer(a->getAddress());
            if (s && !list.appendPtr(s))
                delete s;
            delete a;
        }
    }
    return count;
}
