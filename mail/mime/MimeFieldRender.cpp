// Rendering one header field for output: the UTF-8 value converted to the
// output charset, encoded words where needed, parameters split at ';', and
// long lines folded. The exact bytes matter: they are what lands in the .mbox.
#include "mime/MimeField.h"

#include "charset/MkCharset.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "mime/MimeText.h"

#include <string.h>

using namespace mimetext;

namespace {

// Describes the bytes about to be encoded. This need not be the output charset: after a fallback
// it is utf-8 or iso-8859-2.
struct WordCharset
{
    int codePage;
    std::string name;
};

// The same four names as isAddressFieldName in MimeField.cpp, so fields decoded as address lists
// are also written as address lists.
bool isAddressName(const std::string& n)
{
    return equalsNoCase(n, "to") || equalsNoCase(n, "cc") || equalsNoCase(n, "bcc") || equalsNoCase(n, "from");
}

// Free text fields, which are encoded whole; an '@' or ';' in them has no structure to protect.
bool isSubjectLike(const std::string& n)
{
    return equalsNoCase(n, "subject") || equalsNoCase(n, "Content-Location") || equalsNoCase(n, "User-Agent") ||
           equalsNoCase(n, "Accept-Language") || equalsNoCase(n, "Thread-Topic");
}

// Code pages whose text goes out as base64 words instead of Q. The range leaves out both ends, so
// 51932 is in it while 65000 (UTF-7) and 65001 (UTF-8) are not.
bool inGroupG(int c)
{
    switch (c) {
    case 932: case 936: case 949: case 950: case 874: case 1361: case 52936:
    case 1200: case 1201: case 1256: case 28596:
        return true;
    default:
        return c > 50000 && c < 65000;
    }
}

bool isIso2022(int c)
{
    return c >= 50220 && c <= 50230;
}

}  // namespace

// Renders a single field and holds references to it and to the log, so it must not outlive them.
// appendEncodedValue picks charset and word encoding, encodeStructured splits at the first ';',
// encodeWords handles the main text or address list, and encodeParams handles the parameters,
// passing their values back through encodeWords.
class MimeFieldRenderer
{
public:
    MimeFieldRenderer(const MimeField& field, int outputCodePage, LogBase& log, bool verbose)
        : m_field(field), m_name(str(field.m_name)), m_c(outputCodePage), m_log(log), m_verbose(verbose)
    {
        m_address = isAddressName(m_name);
        m_subjectLike = isSubjectLike(m_name);
        m_coding.setCommaFlag(m_address);
    }

    void appendEncodedValue(std::string& out, const WordCharset& outCs);

private:
    void encodeStructured(bool useQ, const std::string& bytes, const WordCharset& k, std::string& out);
    void encodeParams(bool useQ, const char* p, size_t n, const WordCharset& k, std::string& out, std::string& line,
                      std::string& scratch);
    void encodeWords(bool useQ, bool isParam, bool subjectLike, const char* p, size_t n, const WordCharset& k,
                     std::string& out);
    void encodeWhole(bool useQ, const char* p, size_t n, const WordCharset& k, std::string& out);
    void foldValue(std::string& out, bool subjectLike, const std::string& value);
    void foldText(std::string& out, bool subjectLike, const char* p, size_t n);

    // Adds a finished line to out. If out already has text, the line goes after a break and a tab,
    // and its own leading tabs are dropped so that they do not pile up. The line is not cleared;
    // the caller does that where needed.
    static void flush(std::string& out, std::string& line)
    {
        if (!out.empty()) {
            out = trimWs(out);
            out += "\r\n\t";
            size_t k = 0;
            while (k < line.size() && line[k] == '\t')
                ++k;
            out.append(line, k, std::string::npos);
        } else {
            out += line;
        }
    }

    const MimeField& m_field;
    std::string m_name;
    // The output code page, which decides the rules to apply. The k passed to the methods
    // describes the bytes at hand and can differ from it.
    int m_c;
    LogBase& m_log;
    bool m_verbose;
    bool m_address;
    bool m_subjectLike;
    ContentCoding m_coding;
};

void MimeFieldRenderer::encodeWhole(bool useQ, const char* p, size_t n, const WordCharset& k, std::string& out)
{
    StringBuffer sb;
    const char* name = k.name.empty() ? "utf-8" : k.name.c_str();
    if (useQ)
        m_coding.encodeRfc2047Q(p, (unsigned)n, k.codePage, name, sb);
    else
        m_coding.encodeRfc2047(p, (unsigned)n, k.codePage, name, sb);
    out.append(sb.getString(), (size_t)sb.getSize());
}

void MimeFieldRenderer::foldText(std::string& out, bool subjectLike, const char* p, size_t n)
{
    // Starts at the length of what out already holds, so the field name counts towards the first
    // line.
    size_t column = out.size();
    if (out.size() + n <= 78) {
        out.append(p, n);
        return;
    }
    std::string piece(p, n);
    // A long piece with both '@' and ',' is taken for an address list, which may also break after
    // its commas.
    bool commaMode = n > 60 && piece.find('@') != std::string::npos && piece.find(',') != std::string::npos;
    bool quoted = false;
    for (size_t i = 0; i < n; ++i) {
        char ch = p[i];
        ++column;
        if (ch == '"')
            quoted = !quoted;
        bool last = i + 1 == n;
        // Inside quotes a break would change the quoted text, so the line just grows.
        if (m_field.m_noFold || quoted) {
            out.push_back(ch);
            continue;
        }
        if (subjectLike) {
            // The break takes the place of this blank, and the blank after CRLF stands in for it.
            // A final blank is left alone, since folding there would leave an empty continuation
            // line.
            if (ch == ' ' && column > 68 && !last) {
                out += "\r\n ";
                column = 0;
            } else {
                out.push_back(ch);
            }
            continue;
        }
        out.push_back(ch);
        // The minimum of 20 columns avoids very short lines, and a ';' right before '>' is not
        // split off from it.
        if (column > 20 && ((ch == ';' && !last && p[i + 1] != '>') || (commaMode && ch == ','))) {
            out += "\r\n ";
            column = 0;
        }
    }
}

void MimeFieldRenderer::foldValue(std::string& out, bool subjectLike, const std::string& v)
{
    if (out.size() + v.size() <= 78) {
        out += v;
        return;
    }
    // Behavior 4 breaks before a blank once past column 60; behavior 1 breaks after the commas of
    // an address list. The five fields named below keep 4 even if they hold addresses.
    int behavior = 4;
    if (!(equalsNoCase(m_name, "subject") || equalsNoCase(m_name, "Content-Location") ||
          equalsNoCase(m_name, "received") || equalsNoCase(m_name, "DKIM-Signature") ||
          equalsNoCase(m_name, "DomainKey-Signature"))) {
        if (v.size() > 60 && v.find('@') != std::string::npos && v.find(',') != std::string::npos)
            behavior = 1;
    }
    if (m_verbose)
        m_log.LogDataLong("foldBehavior", behavior);
    size_t column = out.size();
    bool quoted = false;
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        char ch = v[i];
        ++column;
        if (ch == '"')
            quoted = !quoted;
        bool last = i + 1 == n;
        if (m_field.m_noFold || quoted) {
            out.push_back(ch);
            continue;
        }
        bool blank = ch == ' ' || ch == '\t';
        if (subjectLike && ch == ' ' && column > 68 && !last) {
            out += "\r\n ";
            column = 0;
            continue;
        }
        if (!subjectLike && column > 20 &&
            ((ch == ';' && !last && v[i + 1] != '>') || (behavior == 1 && ch == ',' && !last))) {
            out.push_back(ch);
            out += "\r\n";
            char next = v[i + 1];
            if (next == ' ' || next == '\t') {
                out.push_back(next);
                ++i;
            } else {
                out.push_back(' ');
            }
            column = 0;
            continue;
        }
        // The blank itself is kept as the start of the new line, so joining the lines again gives
        // back the same text.
        if (behavior == 4 && column > 60 && blank && !last) {
            out += "\r\n";
            out.push_back(ch);
            column = 0;
            continue;
        }
        out.push_back(ch);
    }
}

void MimeFieldRenderer::encodeWords(bool useQ, bool isParam, bool subjectLike, const char* p, size_t n,
                                    const WordCharset& k, std::string& out)
{
    if (!p || n == 0)
        return;
    if (m_subjectLike)
        subjectLike = true;
    size_t lineStart = out.size();
    for (;;) {
        bool special = false;
        // UTF-7 and ISO-2022 text is made of 7-bit bytes, so it would pass the test below as plain
        // ASCII. special marks the cases that need encoded words all the same.
        if (m_c == 65000 || isIso2022(m_c)) {
            if (equalsNoCase(m_name, "subject") || equalsNoCase(m_name, "Thread-Topic"))
                special = true;
            else if (isParam && isIso2022(m_c))
                special = containsIso2022Marker(p, (int)n);
            else if (m_address) {
                std::string t = trimWs(std::string(p, n));
                special = t.find('<') != std::string::npos && t.find(' ') != std::string::npos;
            }
        }
        // These two fields carry protocol data and are copied without encoding.
        if (equalsNoCase(m_name, "received") || equalsNoCase(m_name, "content-transfer-encoding")) {
            out.append(p, n);
            return;
        }
        if (is7bit(p, n) && !special) {
            if (out.size() + n <= 65) {
                out.append(p, n);
            } else {
                // After a break that already ends in a tab, the blanks left from the list
                // separator are trimmed off.
                std::string piece(p, n);
                if (m_address && out.size() >= 3 && out.compare(out.size() - 3, 3, "\r\n\t") == 0)
                    piece = trimWs(piece);
                foldText(out, subjectLike, piece.data(), piece.size());
            }
            return;
        }
        if (m_subjectLike) {
            encodeWhole(useQ, p, n, k, out);
            return;
        }

        // Find the next address: "name <addr>" or a bare "addr," list entry.
        size_t lt = std::string::npos, bareEnd = std::string::npos;
        bool sawAt = false, dbcs = false;
        for (size_t i = 0; i < n; ++i) {
            char ch = p[i];
            // Between ESC $ and ESC ( the bytes come in pairs, and a 0x3C there can be half of a
            // character, so it must not count as '<'.
            if (isIso2022(m_c) && ch == 0x1b && i + 1 < n) {
                if (p[i + 1] == '$')
                    dbcs = true;
                else if (p[i + 1] == '(')
                    dbcs = false;
            }
            if (ch == '@')
                sawAt = true;
            // A comma after an '@' and before any '<' ends a bare address. A comma without an '@'
            // before it may belong to a display name, so the search goes on.
            if (ch == ',' && sawAt) {
                bareEnd = i;
                break;
            }
            if (ch == '<' && !dbcs) {
                lt = i;
                break;
            }
        }
        if ((lt == std::string::npos && bareEnd == std::string::npos) || (lt != std::string::npos && lt + 1 == n)) {
            if (m_address || equalsNoCase(m_name, "return-path"))
                out.append(p, n);
            else
                encodeWhole(useQ, p, n, k, out);
            return;
        }
        std::string name, part;
        size_t partEnd;
        if (bareEnd != std::string::npos) {
            part.assign(p, bareEnd);
            partEnd = bareEnd;
        } else {
            size_t gt = std::string::npos;
            for (size_t i = lt + 1; i < n; ++i)
                if (p[i] == '>') {
                    gt = i;
                    break;
                }
            bool atInside = false;
            if (gt != std::string::npos)
                for (size_t i = lt + 1; i < gt; ++i)
                    if (p[i] == '@')
                        atInside = true;
            // Angle brackets without an '@' inside are not an address, so the rest is encoded as
            // plain text.
            if (gt == std::string::npos || !atInside) {
                encodeWhole(useQ, p, n, k, out);
                return;
            }
            name.assign(p, lt);
            part.assign(p + lt, gt + 1 - lt);
            // The blank before '<' moves from the name to the address part. It has to stay outside
            // the encoded word, or it would become part of the name.
            if (!name.empty() && name.back() == ' ') {
                name.pop_back();
                part.insert(part.begin(), ' ');
            }
            partEnd = gt + 1;
        }
        // Separators stay with this address, so the next turn starts right at the following one.
        while (partEnd < n && (p[partEnd] == ' ' || p[partEnd] == ',')) {
            part.push_back(p[partEnd]);
            ++partEnd;
        }
        if (!name.empty()) {
            std::string scratch;
            // Quotes are taken off first, because inside an encoded word they would read as part
            // of the name. If the encoder hands the text back unchanged, the name is still a plain
            // quoted string and gets its quotes again.
            if (name.size() > 2 && name.front() == '"' && name.back() == '"') {
                std::string inner = name.substr(1, name.size() - 2);
                encodeWhole(useQ, inner.data(), inner.size(), k, scratch);
                if (scratch == inner)
                    scratch = "\"" + inner + "\"";
            } else {
                encodeWhole(useQ, name.data(), name.size(), k, scratch);
            }
            if (m_address)
                scratch = trimWs(scratch);
            out += scratch;
        }
        out += part;
        // Address fields get a line of their own for each address handled here. The break is also
        // written after the last one, where the trim at the end of emit removes it.
        if (m_address || out.size() - lineStart > 40) {
            out += "\r\n\t";
            lineStart = out.size();
        }
        if (partEnd >= n)
            return;
        p += partEnd;
        n -= partEnd;
    }
}

// Three strings share the work: out has finished lines, line is being filled, and scratch holds
// the current parameter. With "a=1; b=2" the first turn moves "a=1;" into line, and the second
// leaves " b=2" in scratch. The last parameter always stays there for encodeStructured to place.
void MimeFieldRenderer::encodeParams(bool useQ, const char* p, size_t n, const WordCharset& k, std::string& out,
                                     std::string& line, std::string& scratch)
{
    auto place = [&]() {
        // A parameter is not split across lines: if it would push the line past 64 bytes, the line
        // moves to out and the parameter starts a new one.
        if (line.size() + scratch.size() > 64) {
            if (!out.empty())
                out += "\r\n\t";
            out += line;
            line = scratch;
        } else {
            line += scratch;
        }
        scratch.clear();
    };
    while (p && n) {
        size_t i = 0;
        while (i < n && p[i] != '=' && p[i] != ';')
            ++i;
        scratch.append(p, i);
        if (i == n)
            return;
        scratch.push_back(p[i]);
        // A parameter without '=' is passed on as it stands, together with its ';'.
        if (p[i] == ';') {
            if (i + 1 == n)
                return;
            place();
            p += i + 1;
            n -= i + 1;
            continue;
        }
        size_t vs = i + 1, ve = vs;
        bool quoted = false;
        // A ';' inside quotes belongs to the value, as in name="a;b.pdf". A backslash in quotes
        // also covers the next byte, so \" does not end the string.
        while (ve < n && (quoted || p[ve] != ';')) {
            if (quoted && p[ve] == '\\' && ve + 1 < n)
                ++ve;
            else if (p[ve] == '"')
                quoted = !quoted;
            ++ve;
        }
        // The outer quotes come off before encoding; whether the result needs quotes is decided
        // afresh from the encoded text.
        std::string value = trimWs(std::string(p + vs, ve - vs));
        if (!value.empty() && value.front() == '"')
            value.erase(0, 1);
        if (!value.empty() && value.back() == '"')
            value.pop_back();
        std::string w;
        encodeWords(useQ, true, false, value.data(), value.size(), k, w);
        // Quoted when it holds a blank, an apostrophe, a tab, ';', '=' or '-', and
        // wherever a token cannot carry it: unquoted, "a(1).pdf" reads as "a" and a
        // comment, and "a,b" or "x@y" end at the ',' or '@'. Quotes inside are escaped.
        if (paramNeedsQuotes(w) || w.find('-') != std::string::npos)
            appendQuotedParam(scratch, w.data(), w.size());
        else
            scratch += w;
        if (ve >= n)
            return;
        scratch.push_back(';');
        if (ve + 1 == n)
            return;
        place();
        p += ve + 1;
        n -= ve + 1;
    }
}

void MimeFieldRenderer::encodeStructured(bool useQ, const std::string& bytes, const WordCharset& k, std::string& out)
{
    if (bytes.empty())
        return;
    std::string line;
    // What out holds, usually the field name and ": ", becomes the start of the first line and so
    // counts in its length. The empty out then tells flush that no line is finished yet.
    line.swap(out);
    const char* p = bytes.data();
    size_t n = bytes.size();
    // Text taken as a whole is not searched for ';'. In ISO-2022 text that byte can be half of a
    // double-byte character, and cutting there would damage it. Content-Type and
    // Content-Disposition are still split because they need their parameters.
    bool whole = m_subjectLike ||
                 (isIso2022(m_c) && !equalsNoCase(m_name, "Content-Type") &&
                  !equalsNoCase(m_name, "Content-Disposition") && containsIso2022Marker(p, (int)n));
    // Address lists have no parameters: a ';' there ends a group.
    size_t semi = whole || m_address ? std::string::npos : bytes.find(';');
    if (semi == std::string::npos) {
        encodeWords(useQ, false, m_subjectLike, p, n, k, line);
        out += line;
        return;
    }
    if (semi > 0)
        encodeWords(useQ, false, false, p, semi, k, line);
    line.push_back(';');
    if (semi + 1 == n) {
        out += line;
        return;
    }
    // A long main value keeps its line to itself. "Content-Type: text/plain;" has 25 bytes and
    // stays open for parameters, while "Content-Type: multipart/alternative;" has 36 and is
    // flushed.
    if (line.size() >= 35) {
        flush(out, line);
        line.clear();
    }
    std::string scratch;
    encodeParams(useQ, p + semi + 1, n - semi - 1, k, out, line, scratch);
    // Places what encodeParams left over, with the same limit of 64 bytes.
    if (scratch.size() + line.size() > 64) {
        flush(out, line);
        line = scratch;
    } else {
        if (!line.empty() && line.back() == ';' && (scratch.empty() || scratch[0] != ' '))
            line.push_back(' ');
        line += scratch;
    }
    if (!line.empty())
        flush(out, line);
}

void MimeFieldRenderer::appendEncodedValue(std::string& out, const WordCharset& outCs)
{
    std::string v = str(m_field.m_value);
    const WordCharset utf8{65001, "utf-8"};
    size_t before = out.size();
    if (inGroupG(m_c)) {
        if (m_verbose)
            m_log.LogDataLong("codePage", m_c);
        // Plain ASCII needs no escapes in the ISO-2022 code pages, so the value goes out as it is,
        // without folding.
        if (m_c >= 50220 && m_c <= 50225 && is7bit(v)) {
            m_log.LogInfo("Appending 7bit value and returning.");
            out += v;
            return;
        }
        // Code pages 1200 and 1201 are UTF-16, whose zero bytes have no place in a header, so the
        // words are written in UTF-8.
        if (m_c == 1200 || m_c == 1201) {
            encodeStructured(false, v, utf8, out);
        } else {
            std::string conv;
            if (convert(65001, m_c, v, conv)) {
                encodeStructured(false, conv, outCs, out);
                return;
            }
            encodeStructured(false, v, utf8, out);
        }
        // If the encoding added nothing, the plain value is written so that the field does not
        // lose its text.
        if (out.size() == before)
            out += v;
        return;
    }
    // us-ascii has no way to write other characters, so such a value goes out as UTF-8 words; a
    // 7-bit value just needs folding.
    if (m_c == 20127) {
        if (is7bit(v)) {
            m_log.LogInfo("Appending 7bit value. (us-ascii)");
            foldValue(out, m_subjectLike, v);
        } else {
            m_log.LogInfo("Appending 8bit utf-8 value. (us-ascii email)");
            encodeStructured(false, v, utf8, out);
            if (out.size() == before)
                out += v;
        }
        return;
    }
    if (m_c == 65001) {
        encodeStructured(false, v, outCs, out);
        return;
    }
    std::string conv;
    // The remaining code pages use Q words, which leave ASCII letters readable.
    if (convert(65001, m_c, v, conv)) {
        encodeStructured(true, conv, outCs, out);
        return;
    }
    std::string latin2;
    // Before giving up on a single-byte charset, text that does not convert to 28591 or 1252 is
    // tried as Latin-2. The Polish ł, for example, exists in 28592 but in neither of the other
    // two.
    if ((m_c == 28591 || m_c == 1252) && convert(65001, 28592, v, latin2)) {
        encodeStructured(true, latin2, WordCharset{28592, "iso-8859-2"}, out);
        return;
    }
    // The last resort is UTF-8. It is rendered into a separate string, so its line lengths do not
    // count the field name.
    std::string scratch;
    encodeStructured(true, v, utf8, scratch);
    out += scratch.empty() ? v : scratch;
}

void MimeField::appendEncodedValue(StringBuffer& out, const _mkCharset& charset, LogBase& log, bool verbose)
{
    WordCharset cs{(int)charset.m_codePage, charset.getName()};
    MimeFieldRenderer r(*this, cs.codePage, log, verbose);
    std::string o = str(out);
    r.appendEncodedValue(o, cs);
    assign(out, o);
}

void MimeField::emit(StringBuffer& out, const _mkCharset& charset, LogBase& log, bool verbose)
{
    if (verbose) {
        log.EnterContext("MimeField", true);
        log.LogData("name", m_name.getString());
        log.LogData("m_value", m_value.getString());
    }
    // An untouched field goes out exactly as it was loaded, name and folding included, and charset
    // has no influence on it.
    if (hasUnchangedRaw()) {
        out.appendN(m_raw.data(), (int)m_raw.size());
        if (verbose)
            log.LeaveContext();
        return;
    }
    WordCharset cs{(int)charset.m_codePage, charset.getName()};
    MimeFieldRenderer r(*this, cs.codePage, log, verbose);
    std::string o = str(out);
    o += str(m_name);
    o += ": ";
    r.appendEncodedValue(o, cs);
    // Removes the break that address fields end with. A subject is left out because
    // loadFromRawLine keeps its outer blanks on purpose.
    if (!nameEquals("subject"))
        o = trimWs(o);
    assign(out, o);
    if (verbose) {
        log.LogData("encodedValue", out.getString());
        log.LeaveContext();
    }
}
