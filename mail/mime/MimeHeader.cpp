/*
 * Turns the raw text of a mail header into an ordered list of owned MimeField objects, then
 * searches, edits and writes that list back out. Parsing empties the object, cuts out the header
 * block, settles one code page for the whole block, unfolds the lines and hands each finished
 * field to completeField; the survivors move into m_fields at the end. The chosen m_codePage is
 * shared state: it drives the conversion of 8-bit fields to utf-8 and later serves as the fallback
 * charset when the header is assembled. Lookups return pointers into the list, so removing or
 * replacing a field ends the life of pointers obtained earlier. Two free functions at the end
 * build a boundary string and carry over less common Content-Type parameters.
 */
#include "mime/MimeHeader.h"

#include "charset/CharsetNames.h"
#include "charset/MkCharset.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "core/SystemServices.h"
#include "core/TextSearch.h"
#include "mime/MimeText.h"

#include <new>
#include <string.h>
#include <vector>

using namespace mimetext;

namespace {

// Bounds the parsing walk. Non-empty lines past this count are ignored, while the field being
// collected at that moment is still completed.
const size_t kMaxHeaderLines = 100000;

bool isBlankOnly(const char* v)
{
    // Null counts as blank, which lets setFieldEx treat a null value as a request to remove the
    // field.
    if (!v)
        return true;
    for (; *v; ++v)
        if (*v != ' ' && *v != '\t' && *v != '\r' && *v != '\n')
            return false;
    return true;
}

// Splits at sep outside double quotes; a backslash escapes the next byte. Empty pieces kept.
std::vector<std::string> splitQuoted(const std::string& s, char sep)
{
    // Quotes and backslashes stay in the pieces, since the result is only split and not unescaped.
    // For example, a="x;y";b=1 gives a="x;y" and b=1.
    std::vector<std::string> parts;
    std::string cur;
    bool inQuotes = false, escaped = false;
    for (char c : s) {
        if (escaped) {
            cur.push_back(c);
            escaped = false;
        } else if (c == '\\') {
            cur.push_back(c);
            escaped = true;
        } else if (c == '"') {
            cur.push_back(c);
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // The last piece has no separator after it, so it is added here; an empty input therefore
    // yields one empty piece.
    parts.push_back(cur);
    return parts;
}

// name=value with the name trimmed and one pair of surrounding quotes dropped from the value.
void splitNameValue(const std::string& piece, std::string& name, std::string& value)
{
    size_t eq = piece.find('=');
    // With no '=' the position is npos, so the whole piece becomes the name and the value stays
    // empty.
    name = trimWs(piece.substr(0, eq));
    value.clear();
    if (eq == std::string::npos)
        return;
    std::string v = trimWs(piece.substr(eq + 1));
    if (!v.empty() && v[0] == '"')
        v.erase(0, 1);
    v = trimWs(v);
    if (!v.empty() && v.back() == '"')
        v.pop_back();
    value = v;
}

// Takes the text between the first "=?" and the first marker after it as a charset name. In
// "=?utf-8?Q?abc?=" with marker "?Q?", open is 0 and m is 7, so the name is the five characters
// "utf-8". Returns -1 when either part is absent.
int codePageOfCharsetBetween(const std::string& h, const char* marker)
{
    size_t open = h.find("=?");
    if (open == std::string::npos)
        return -1;
    size_t m = findNoCase(h, marker, open + 2);
    if (m == std::string::npos)
        return -1;
    std::string name = h.substr(open + 2, m - (open + 2));
    return charsetNameToCodePage(name.c_str());
}

// A trial run: the converted text is thrown away and only the success of the conversion counts. It
// lets a guessed code page be rejected before it is stored.
bool mimeHeaderConvertsCleanly(int cp, const std::string& h)
{
    std::string out;
    return convert(cp, 65001, h, out);
}

}  // namespace

MimeHeader::MimeHeader() : m_codePage(0)
{
    // The list owns its fields, so fields handed to addField or prependField must be allocated
    // with new and not be deleted by the caller.
    m_fields.setOwnsObjects(true);
}

MimeHeader::~MimeHeader()
{
    m_fields.removeAllObjects();
}

void MimeHeader::clear()
{
    m_fields.removeAllObjects();
    m_codePage = 0;
}

// Picks the code page in order of evidence: a charset named in an encoded word, 7-bit text, valid
// utf-8, a charset name in the header, a charset name in the whole text, and last the system's
// ANSI page and two common ones. The result is stored in m_codePage, where 0 means undecided. It
// may rewrite h, and recoded tells the caller when that changed the bytes.
int MimeHeader::decideCodePage(std::string& h, const char* wholeText, size_t wholeLength, LogBase& log,
                               bool& recoded)
{
    recoded = false;
    if (containsNoCase(h, "?Q?")) {
        log.LogInfo("Header contains Q-encoding.");
        int cp = codePageOfCharsetBetween(h, "?Q?");
        // An unresolved charset name leaves m_codePage as it was, which is 0 when called from the
        // parser because clear() has just run.
        if (cp >= 0) {
            m_codePage = cp;
            log.LogDataLong("DetectedCodePageQ", cp);
        }
        return m_codePage;
    }
    if (containsNoCase(h, "?B?")) {
        log.LogInfo("Header contains B-encoding.");
        int cp = codePageOfCharsetBetween(h, "?B?");
        if (cp >= 0) {
            m_codePage = cp;
            log.LogDataLong("DetectedCodePageB", cp);
        }
        return m_codePage;
    }
    if (is7bit(h)) {
        log.LogInfo("Header is entirely 7-bit");
        // iso-2022-jp uses only 7-bit bytes and switches character sets with escape sequences, so
        // text that passes is7bit can still need decoding.
        if (h.find("\x1b$B") != std::string::npos || h.find("\x1b(B") != std::string::npos) {
            log.LogInfo("Detected iso-2022-jp in 7bit header.");
            // The text is utf-8 after the conversion below, and recording that keeps completeField
            // from converting it a second time.
            m_codePage = 65001;
            std::string out;
            convert(50222, 65001, h, out);
            // Must be compared before the swap, while h still holds the original bytes.
            recoded = out != h;
            h.swap(out);
        }
        return m_codePage;
    }

    log.LogInfo("Header contains 8bit chars");
    // The guesses below fill this in only while it is 0, so the first one that fits wins.
    m_codePage = 0;
    // 8-bit text that is well-formed UTF-8 is UTF-8: no single-byte reading of it is right, and
    // a charset named elsewhere in the header is that of the body.
    if (isValidUtf8((const unsigned char*)h.data(), (unsigned)h.size())) {
        log.LogInfo("Header is utf-8");
        m_codePage = 65001;
        return m_codePage;
    }
    size_t pos;
    if ((pos = findNoCase(h, "windows-125")) != std::string::npos) {
        log.LogInfo("Detecting windows-125* code page.");
        // The digit after the prefix selects the page: in "windows-1251" the character at pos + 11
        // is '1', giving 1250 + 1 = 1251. If the header ends right after the prefix, d is 0 and
        // fails the range test.
        char d = pos + 11 < h.size() ? h[pos + 11] : 0;
        if (d >= '0' && d <= '8' && mimeHeaderConvertsCleanly(1250 + (d - '0'), h))
            m_codePage = 1250 + (d - '0');
    } else if ((pos = findNoCase(h, "iso-8859-")) != std::string::npos) {
        log.LogInfo("Detecting iso-8859-* code page.");
        char d = pos + 9 < h.size() ? h[pos + 9] : 0;
        if (d >= '1' && d <= '8' && mimeHeaderConvertsCleanly(28590 + (d - '0'), h))
            m_codePage = 28590 + (d - '0');
    } else if (containsNoCase(h, "koi8-r")) {
        if (mimeHeaderConvertsCleanly(20866, h))
            m_codePage = 20866;
    } else if (containsNoCase(h, "koi8-u")) {
        if (mimeHeaderConvertsCleanly(21866, h))
            m_codePage = 21866;
    }

    const char* t = wholeText ? wholeText : "";
    const size_t tn = wholeText ? wholeLength : 0;
    auto named = [&](const char* name) { return findNoCaseIn(t, tn, name) != std::string::npos; };
    // Needs both a mention of the name in the whole text and a clean conversion of the header,
    // since the name alone may describe some other part of the message. Once a page is set, later
    // calls do nothing.
    auto tryName = [&](const char* name, int cp) {
        if (m_codePage == 0 && named(name) && mimeHeaderConvertsCleanly(cp, h))
            m_codePage = cp;
    };
    tryName("GB2312", 936);
    tryName("shift_jis", 932);
    tryName("Windows-31J", 932);
    tryName("ks_c_5601-1987", 949);
    tryName("windows-874", 874);
    tryName("big5", 950);
    tryName("euc-kr", 51949);
    if (m_codePage == 0 && named("iso-8859-")) {
        static const char* const names[] = {"iso-8859-2", "iso-8859-3", "iso-8859-4", "iso-8859-5",
                                            "iso-8859-6", "iso-8859-7", "iso-8859-8", "iso-8859-9"};
        // The tables run in code page order, so the index gives the page: names[3] is iso-8859-5
        // and maps to 28592 + 3 = 28595.
        for (int i = 0; i < 8; ++i)
            tryName(names[i], 28592 + i);
    }
    if (m_codePage == 0 && named("windows-125")) {
        static const char* const names[] = {"windows-1250", "windows-1251", "windows-1252", "windows-1253",
                                            "windows-1254", "windows-1255", "windows-1256", "windows-1257"};
        for (int i = 0; i < 8; ++i)
            tryName(names[i], 1250 + i);
    }
    if (m_codePage == 0 && named("koi8-")) {
        tryName("koi8-r", 20866);
        tryName("koi8-u", 21866);
    }
    if (m_codePage != 0)
        log.LogDataLong("DetectedCodePage", m_codePage);

    // The header as a whole has already failed the strict utf-8 test, so this is a looser check,
    // made only after the named charsets gave nothing.
    if (m_codePage == 0 && hasUtf8LatinPair(h.data(), h.size())) {
        log.LogInfo("Probably utf-8");
        m_codePage = 65001;
    }
    // Last resort: the system's ANSI page, then 28591, then 28592, each kept only if the header
    // converts. If all fail the result is 0, and completeField falls back to the ANSI page on its
    // own.
    if (m_codePage == 0) {
        log.LogInfo("No code page detected yet, check to see if header is valid ANSI...");
        m_codePage = ansiCodePage();
        if (!mimeHeaderConvertsCleanly(m_codePage, h)) {
            log.LogInfo("Not ANSI, checking some common code pages...");
            if (mimeHeaderConvertsCleanly(28591, h))
                m_codePage = 28591;
            else if (mimeHeaderConvertsCleanly(28592, h))
                m_codePage = 28592;
            else
                m_codePage = 0;
        }
    }
    return m_codePage;
}

// Turns one unfolded line into a MimeField and adds it to fields. Returns false only when
// allocation fails; a line that does not load or a blank Content-Type is dropped and still returns
// true, so the walk goes on. f may be converted in place, while raw still points at the
// unconverted header bytes.
bool MimeHeader::completeField(std::string& f, const char* raw, size_t rawLength, std::vector<MimeField*>& fields,
                               size_t& contentTypeAt, LogBase& log, bool verbose)
{
    if (!is7bit(f) && m_codePage != 65001) {
        log.LogInfo("Converting header field to utf-8");
        std::string out;
        convert(m_codePage ? m_codePage : ansiCodePage(), 65001, f, out);
        f.swap(out);
    }
    if (verbose)
        log.LogData("unfoldedHeaderField", f.c_str());
    MimeField* field = new (std::nothrow) MimeField;
    if (!field)
        return false;
    if (!field->loadFromRawLine(f.c_str(), log, verbose)) {
        delete field;
        return true;
    }
    if (field->nameEquals("content-type")) {
        // A repeated Content-Type: only the last one counts, placed after the
        // fields read so far; a blank one removes the earlier one.
        if (contentTypeAt != std::string::npos) {
            delete fields[contentTypeAt];
            // The slot is set to null rather than erased, so the other positions do not move; the
            // parser skips null slots when it fills m_fields.
            fields[contentTypeAt] = nullptr;
            contentTypeAt = std::string::npos;
        }
        if (isBlankOnly(field->getValue())) {
            delete field;
            return true;
        }
        // Copies are passed so that set() does not read from the same members it is writing.
        std::string name = str(field->m_name), value = str(field->m_value);
        field->set(name.c_str(), value.c_str());
        // This is the index the push_back below will use, so nothing may be added to fields in
        // between.
        contentTypeAt = fields.size();
    }
    if (raw)
        field->keepRaw(raw, rawLength);
    fields.push_back(field);
    return true;
}

void MimeHeader::ParseMimeHeader(const char* text, LogBase& log, bool verbose)
{
    ParseMimeHeaderWithin(text, text, text ? strlen(text) : 0, log, verbose);
}

// Parses the header at the start of text, using wholeText only as a place to look for charset
// names. Earlier contents are dropped first, so a null text leaves an empty header.
void MimeHeader::ParseMimeHeaderWithin(const char* text, const char* wholeText, size_t wholeLength, LogBase& log,
                                       bool verbose)
{
    clear();
    if (!text)
        return;
    if (verbose)
        log.EnterContext("ParseMimeHeader", true);

    std::string header;
    // The exact blank-line form is searched for first and the looser mixed forms only if it is
    // absent. Text that starts with the separator gives an empty header.
    const char* end = strstr(text, "\r\n\r\n");
    if (!end)
        end = strstr(text, "\n\r\n");
    if (!end)
        end = strstr(text, "\r\n\r");
    if (end) {
        if (end != text) {
            header.assign(text, (size_t)(end - text));
            if (header.find("\r\n") == std::string::npos) {
                log.LogInfo("No CRLF's found in header.  Converting line endings to CRLF.");
                header = normaliseToCrlf(header.data(), header.size());
            }
        }
    } else {
        log.LogInfo("No end-of-header double CRLF found.");
        // Text with bare line feeds has no separator to find until its line endings are
        // normalised, so the whole text is converted and then cut at its first blank line.
        header = normaliseToCrlf(text, strlen(text));
        size_t blank = header.find("\r\n\r\n");
        if (blank != std::string::npos)
            header.resize(blank);
    }

    bool recoded = false;
    decideCodePage(header, wholeText, wholeLength, log, recoded);
    log.LogDataLong("FinalCodePageDecision", m_codePage);
    // Fields keep their loaded bytes unless the whole header was recoded.
    bool keepRaw = !recoded;

    // Fields are gathered here first so that a later Content-Type can still cancel an earlier one
    // before anything reaches m_fields.
    std::vector<MimeField*> fields;
    size_t contentTypeAt = std::string::npos;
    std::string f;
    size_t fieldStart = 0, fieldEnd = 0;
    // The raw range is given as offsets into header, which must not change from here on. It spans
    // from the field's first line to its last continuation, including the line breaks between them
    // but not the final one.
    auto complete = [&]() {
        const char* raw = keepRaw ? header.data() + fieldStart : nullptr;
        return completeField(f, raw, fieldEnd - fieldStart, fields, contentTypeAt, log, verbose);
    };
    size_t pos = 0, lines = 0;
    while (pos < header.size() && lines < kMaxHeaderLines) {
        size_t eol = header.find("\r\n", pos);
        if (eol == std::string::npos)
            eol = header.size();
        // Empty lines are skipped before the counter, so they do not use up the line limit.
        if (eol == pos) {
            pos = eol + 2;
            continue;
        }
        ++lines;
        const char* line = header.data() + pos;
        size_t len = eol - pos;
        size_t lineAt = pos;
        pos = eol + 2;
        // A line starting with "From " and no colon is a mailbox separator rather than a field; it
        // is skipped without closing the field being collected.
        if (len >= 5 && memcmp(line, "From ", 5) == 0)
            continue;
        // A leading space or tab marks a continuation. Before an encoded word the folding
        // whitespace is dropped so that neighbouring encoded words join directly; otherwise it is
        // kept, so "Subject: a" followed by " b" becomes "Subject: a b".
        if (line[0] == ' ' || line[0] == '\t') {
            size_t k = 0;
            while (k < len && (line[k] == ' ' || line[k] == '\t'))
                ++k;
            if (len - k >= 2 && line[k] == '=' && line[k + 1] == '?')
                f.append(line + k, len - k);
            else
                f.append(line, len);
            fieldEnd = lineAt + len;
            continue;
        }
        // A field is known to be complete only when the next one starts, so the previous one is
        // finished here and the last one after the loop.
        if (!f.empty() && !complete()) {
            // Memory ran out: the walk ends with the fields made so far and this one.
            log.LogError("Out of memory allocating MimeField.");
            break;
        }
        f.assign(line, len);
        fieldStart = lineAt;
        fieldEnd = lineAt + len;
    }
    // Finishes the last field. After a failed allocation f still holds the field that failed, so
    // it gets one more try here.
    if (!f.empty() && !complete())
        log.LogError("Out-of-memory for MimeField");
    for (MimeField* field : fields)
        if (field)
            m_fields.appendPtr(field);

    if (verbose)
        log.LeaveContext();
}

void MimeHeader::addField(MimeField* field)
{
    if (field)
        m_fields.appendPtr(field);
}

void MimeHeader::prependField(MimeField* field)
{
    if (field)
        m_fields.insertAt(0, field);
}

// Returns the first field with this name, or null for no match or an empty name. The list keeps
// ownership of the result.
MimeField* MimeHeader::findField(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    for (int i = 0; i < m_fields.getSize(); ++i) {
        MimeField* f = getField(i);
        if (f && f->nameEquals(name))
            return f;
    }
    return nullptr;
}

bool MimeHeader::hasField(const char* name) const
{
    return findField(name) != nullptr;
}

bool MimeHeader::getFieldValue(const char* name, StringBuffer& out) const
{
    MimeField* f = findField(name);
    if (!f)
        return false;
    // The value is appended, so text already in out stays; getFieldParam, in contrast, empties out
    // first.
    out.appendSb(f->m_value);
    return true;
}

// Checks each field with this name, not just the first, and succeeds on the first value that fits
// the pattern.
bool MimeHeader::fieldValueMatches(const char* name, const char* pattern, bool ignoreCase) const
{
    if (!name || !*name || !pattern)
        return false;
    for (int i = 0; i < m_fields.getSize(); ++i) {
        MimeField* f = getField(i);
        if (f && f->nameEquals(name) && wildcardMatch(f->getValue(), pattern, !ignoreCase))
            return true;
    }
    return false;
}

// Looks only at the first field with this name and returns its first matching parameter without
// the surrounding quotes. For text/plain; name="a;b" and the parameter name, the quoted semicolon
// does not split, so the result is a;b.
bool MimeHeader::getFieldParam(const char* fieldName, const char* paramName, StringBuffer& out) const
{
    out.clear();
    if (!fieldName || !paramName)
        return false;
    MimeField* f = findField(fieldName);
    if (!f)
        return false;
    std::string value = str(f->m_value);
    // A cheap early exit that avoids splitting the value when the parameter name does not occur in
    // it at all.
    if (!containsNoCase(value, paramName))
        return false;
    for (const std::string& piece : splitQuoted(value, ';')) {
        if (piece.find('=') == std::string::npos)
            continue;
        std::string n, v;
        splitNameValue(piece, n, v);
        if (equalsNoCase(n, paramName)) {
            append(out, v);
            return true;
        }
    }
    return false;
}

void MimeHeader::removeField(const char* name, bool all)
{
    if (!name || !*name)
        return;
    // The index moves on only when nothing was removed, because a removal shifts the next field
    // into the current position.
    for (int i = 0; i < m_fields.getSize();) {
        MimeField* f = getField(i);
        if (f && f->nameEquals(name)) {
            delete m_fields.removeAt(i);
            if (!all)
                return;
        } else {
            ++i;
        }
    }
}

void MimeHeader::setField(const char* name, const char* value)
{
    setFieldEx(name, value, false);
}

// Replaces all fields of this name with a single one, placed first or last rather than where the
// old one stood. A null or blank value only removes. Since the old fields are deleted before name
// and value are used, neither pointer may refer to a field being replaced.
void MimeHeader::setFieldEx(const char* name, const char* value, bool atTop)
{
    if (!name || !*name)
        return;
    removeField(name, true);
    if (isBlankOnly(value))
        return;
    MimeField* f = new MimeField;
    f->set(name, value);
    if (atTop)
        m_fields.insertAt(0, f);
    else
        m_fields.appendPtr(f);
}

void MimeHeader::replaceField(const MimeField& field)
{
    // Copies first: the field may belong to this header.
    std::string name = str(field.m_name), value = str(field.m_value);
    setField(name.c_str(), value.c_str());
}

// Goes through setField, so each incoming field replaces those of the same name here, and a blank
// one removes them. If a name occurs twice in other, the later one decides.
void MimeHeader::appendFieldsFrom(const MimeHeader& other)
{
    // With the same object, setField would delete the very field whose name and value it was
    // given.
    if (&other == this)
        return;
    for (int i = 0; i < other.m_fields.getSize(); ++i) {
        MimeField* f = other.getField(i);
        if (f)
            setField(f->getName(), f->getValue());
    }
}

// Folds later fields of this name into the first, in list order and joined by commas: values a, b
// and c become a,b,c. The first field keeps its position.
void MimeHeader::mergeFields(const char* name)
{
    MimeField* first = findField(name);
    if (!first)
        return;
    std::string merged = str(first->m_value);
    int count = 0;
    for (int i = 0; i < m_fields.getSize();) {
        MimeField* f = getField(i);
        if (f && f != first && f->nameEquals(name)) {
            merged += ",";
            merged += f->getValue();
            delete m_fields.removeAt(i);
            ++count;
        } else {
            ++i;
        }
    }
    // Without duplicates the first field is left untouched.
    if (count)
        assign(first->m_value, merged);
}

// Appends the fields to out in list order, each followed by CRLF, then strips the trailing line
// break so that the caller decides what follows the header. Fields whose name starts with
// excludePrefix are left out, and contentFieldsOnly keeps just the three Content- fields tested
// below.
void MimeHeader::AssembleMimeHeader(StringBuffer& out, const char* excludePrefix, const _mkCharset& charset,
                                    bool contentFieldsOnly, LogBase& log, bool verbose) const
{
    if (verbose)
        log.EnterContext("AssembleMimeHeader", true);
    // The caller's charset is const, so a copy is adjusted: a missing code page is filled in from
    // the parsed header, and 65000 is replaced by utf-8.
    _mkCharset cs;
    cs.copyFrom(charset);
    if (cs.m_codePage == 0 && m_codePage != 0)
        cs.setByCodePage(m_codePage);
    if (cs.m_codePage == 65000)
        cs.setByCodePage(65001);

    StringBuffer scratch;
    for (int i = 0; i < m_fields.getSize(); ++i) {
        MimeField* f = getField(i);
        if (!f)
            continue;
        if (excludePrefix && *excludePrefix && beginsWithNoCase(str(f->m_name), excludePrefix))
            continue;
        if (contentFieldsOnly && !f->nameEquals("Content-Type") && !f->nameEquals("Content-Transfer-Encoding") &&
            !f->nameEquals("Content-Disposition"))
            continue;
        scratch.clear();
        f->emit(scratch, cs, log, verbose);
        out.appendSb(scratch);
        out.append("\r\n");
    }
    while (out.getSize() > 0 && out.lastChar() == '\n')
        out.shortenBy(2);
    if (verbose)
        log.LeaveContext();
}

// Replaces out with 12 dashes and 12 pairs of a zero and a random digit, 36 characters in total.
// Draws of 3 and then 7 would add 0307.
void generateBoundary(StringBuffer& out)
{
    std::string b = "------------";
    for (int i = 0; i < 12; ++i) {
        unsigned d = randomIntInRange(0, 9);
        b.push_back('0');
        b.push_back((char)('0' + d));
    }
    assign(out, b);
}

// Appends to out the parameters of a Content-Type value that are not in kHeld, each led by "; ".
// For text/plain; charset=utf-8; X-a=1 it adds "; X-a=1".
void appendExtraContentTypeParams(const char* value, StringBuffer& out)
{
    static const char* const kHeld[] = {"charset", "name",     "protocol", "micalg",
                                        "smime-type", "boundary", "type", "format"};
    if (!value)
        return;
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    for (const char* p = value;; ++p) {
        char c = *p;
        // The terminating null is handled like a separator so that the last piece is stored even
        // if a quote was left open.
        if (c == '\0' || (c == ';' && !quoted)) {
            pieces.push_back(piece);
            piece.clear();
            if (c == '\0')
                break;
            continue;
        }
        // The test for p == value comes first because p[-1] would otherwise read before the start
        // of the string.
        if (c == '"' && (p == value || p[-1] != '\\'))
            quoted = !quoted;
        piece.push_back(c);
    }
    // Starts at 1 because piece 0 is the media type itself.
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::string text = trimWs(pieces[i]);
        size_t eq = text.find('=');
        if (text.empty() || eq == std::string::npos)
            continue;
        // The lower-cased name is used only for comparison; the parameter is written out with its
        // original spelling.
        std::string name = toLower(trimWs(text.substr(0, eq)));
        // RFC 2231 continuations and charsets (name*0*=...) belong to their parameter.
        std::string base = name.substr(0, name.find('*'));
        bool held = false;
        for (const char* h : kHeld)
            held = held || base == h;
        if (held)
            continue;
        out.append("; ");
        out.append(text.c_str());
    }
}
