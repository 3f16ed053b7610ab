/*
 * Builds a TreeNode tree by walking a zero-terminated text with one index, m_pos. run() alternates
 * between skipping to markup at top level and reading content() of the open element; both lead to
 * markup(), which picks comment, DOCTYPE, instruction, closing tag or start tag by the character
 * after '<'. A start tag makes its element m_current, and a closing tag steps back to the parent.
 * When a top-level element closes, finishDocument() attaches the declaration, style sheets and
 * DOCTYPE collected so far. A reading method returns false to end the loop, after which run()
 * completes or drops what is still open.
 */
#include "core/XmlParser.h"

#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/ParseEngine.h"
#include "core/ProgressMonitor.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <new>
#include <string.h>

namespace {

inline bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// Length of the reference at p ("&name;" or "&#...;") and its text, or 0
// when p does not start a reference this reader knows.
int decodeReference(const char* p, const char* end, StringBuffer& out)
{
    // Each name holds its '&' and ';', so one comparison covers the whole reference; it is
    // case-sensitive, and "&LT;" stays as text.
    static const struct {
        const char* m_name;
        char m_char;
    } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& e : kNamed) {
        size_t len = strlen(e.m_name);
        if ((size_t)(end - p) >= len && memcmp(p, e.m_name, len) == 0) {
            out.appendChar(e.m_char);
            return (int)len;
        }
    }
    if (end - p < 4 || p[1] != '#')
        return 0;
    const char* q = p + 2;
    bool hex = *q == 'x' || *q == 'X';
    if (hex)
        ++q;
    unsigned cp = 0;
    int digits = 0;
    // Eight digits at most keep cp within 32 bits (FFFFFFFF or 99999999). With a ninth digit the
    // ';' test below fails and the reference stays text. "&#x41;" gives 4 * 16 + 1 = 65, 'A'.
    for (; q < end && digits < 8; ++q, ++digits) {
        char c = *q;
        int v = c >= '0' && c <= '9' ? c - '0' : -1;
        if (hex && v < 0 && lowerAscii(c) >= 'a' && lowerAscii(c) <= 'f')
            v = lowerAscii(c) - 'a' + 10;
        if (v < 0)
            break;
        cp = cp * (hex ? 16 : 10) + (unsigned)v;
    }
    // Zero, surrogates and values above 0x10FFFF are not characters XML can refer to. Nothing has
    // been appended yet, so the caller can still copy the text unchanged.
    if (digits == 0 || q >= end || *q != ';' || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out.appendUtf8CodePoint(cp);
    return (int)(q + 1 - p);
}

// Appends text with its character references decoded, in one pass: the
// result of a reference is never read again ("&amp;lt;" gives "&lt;").
void appendDecoded(const char* p, int n, StringBuffer& out)
{
    const char* end = p + n;
    while (p < end) {
        const char* amp = static_cast<const char*>(memchr(p, '&', (size_t)(end - p)));
        if (!amp) {
            out.appendN(p, (int)(end - p));
            return;
        }
        out.appendN(p, (int)(amp - p));
        int used = decodeReference(amp, end, out);
        // An '&' that starts no known reference is copied as it stands, and moving on by one keeps
        // the loop advancing: "a & b" comes out unchanged.
        if (used == 0) {
            out.appendChar('&');
            used = 1;
        }
        p = amp + used;
    }
}

// Serves one parse: construct it, call run() once, then ask position(). It owns the held
// declaration and style sheets until finishDocument() hands them to a document; the tree that
// run() returns belongs to the caller.
class XmlReader {
public:
    XmlReader(const char* text, int start, LogBase& log, ProgressMonitor* monitor, bool trim)
        : m_s(text), m_pos(start), m_start(start), m_log(log), m_monitor(monitor), m_trim(trim), m_current(nullptr),
          m_finished(nullptr), m_heldDecl(nullptr)
    {
    }
    ~XmlReader()
    {
        delete m_heldDecl;
        m_heldSheets.removeAllObjects();
    }

    TreeNode* run();
    int position() const { return m_pos; }

private:
    char cur() const { return m_s[m_pos]; }
    void skipSpace()
    {
        while (isXmlSpace(m_s[m_pos]))
            ++m_pos;
    }
    // True when s (lowercase) starts at the position, compared case-insensitively.
    bool startsNoCase(const char* s) const
    {
        // The terminating zero matches no character of s, so the comparison ends there and does
        // not read beyond the text.
        for (int i = 0; s[i]; ++i)
            if (lowerAscii(m_s[m_pos + i]) != s[i])
                return false;
        return true;
    }
    bool startsWith(const char* s) const
    {
        for (int i = 0; s[i]; ++i)
            if (m_s[m_pos + i] != s[i])
                return false;
        return true;
    }
    // Position of the next occurrence of s from the position, or -1.
    int find(const char* s) const
    {
        const char* hit = strstr(m_s + m_pos, s);
        return hit ? (int)(hit - m_s) : -1;
    }
    // Advances to the first character of stops (or the end); returns the start.
    int readUntil(const char* stops)
    {
        int start = m_pos;
        if (stops[0] && !stops[1]) {
            // One stop character (text runs up to '<', long base64 among them): the library's scan.
            const char* hit = strchr(m_s + m_pos, stops[0]);
            m_pos = hit ? (int)(hit - m_s) : m_pos + (int)strlen(m_s + m_pos);
            return start;
        }
        while (m_s[m_pos] && !strchr(stops, m_s[m_pos]))
            ++m_pos;
        return start;
    }

    bool content();
    bool cdata();
    bool markup();
    bool bang();
    void instruction();
    bool closeTag();
    bool startTag();
    void closeCurrent();
    void finishDocument(TreeNode* node);
    void readStartTagAttributes(TreeNode* node, bool& empty);
    void readDeclarationAttributes(TreeNode* node);
    void addRun(const char* leading, int leadingLength, const char* run, int runLength);

    // Borrowed and zero-terminated; it must stay unchanged while the reader runs.
    const char* m_s;
    int m_pos;
    int m_start;
    LogBase& m_log;
    ProgressMonitor* m_monitor;
    bool m_trim;
    // The innermost open element; null between top-level elements.
    TreeNode* m_current;
    // The last top-level element that was closed, which is what run() returns.
    TreeNode* m_finished;
    TreeNode* m_heldDecl;
    ExtPtrArray m_heldSheets;
    StringBuffer m_docType;
    StringBuffer m_otherInstructions;
    StringBuffer m_name;   // scratch: element and attribute names
    StringBuffer m_value;  // scratch: attribute values
};

// Each pass reads one piece: at top level it skips to the next '<', inside an element it calls
// content(). Reading goes on after the document element closes, so with "<a/><b/>" the second
// replaces the first, while "<a/><b>" returns the first because the second was never closed.
TreeNode* XmlReader::run()
{
    if (m_monitor && cur())
        m_monitor->begin((unsigned)strlen(m_s + m_pos));
    while (cur()) {
        if (!m_current) {
            skipSpace();
            if (!cur())
                break;
            readUntil("<");  // text outside any element is skipped
            if (!cur())
                break;
            ++m_pos;
            if (!markup())
                break;
        } else if (!content()) {
            break;
        }
    }
    if (m_finished && m_current && m_current != m_finished) {
        // An unfinished later top-level element is dropped.
        TreeNode* top = m_current;
        while (top->getParent())
            top = top->getParent();
        if (top != m_finished)
            delete top;
    } else if (!m_finished && m_current) {
        // Missing closing tags are supplied.
        TreeNode* top = m_current;
        while (top->getParent())
            top = top->getParent();
        finishDocument(top);
    }
    m_current = nullptr;
    if (m_monitor)
        m_monitor->finish();
    return m_finished;
}

// Separates text runs that markup has split: "x<b/>y" leaves "x y" in the element. The leading
// white space is copied as it is, and references are decoded in the run only.
void XmlReader::addRun(const char* leading, int leadingLength, const char* run, int runLength)
{
    StringBuffer* content = m_current->getOrCreateContent();
    if (!content)
        return;
    // A base64 run of the XML form of DER is long: one enlargement, not several.
    content->expectNumBytes(leadingLength + runLength + 1);
    if (content->getSize() > 0) {
        content->appendN(leading, leadingLength);
        content->appendChar(' ');
    } else {
        content->appendN(leading, leadingLength);
    }
    appendDecoded(run, runLength, *content);
}

// Content of the current element: a text run, a CDATA section or markup.
bool XmlReader::content()
{
    // Leading white space is measured apart from the run, so a stretch of white space alone, as
    // between two tags, adds nothing to the content even without trim.
    int wsStart = m_pos;
    skipSpace();
    int leadingLength = m_trim ? 0 : m_pos - wsStart;
    if (startsWith("<![CDATA["))
        return cdata();
    int runStart = readUntil("<");
    int runEnd = m_pos;
    if (m_trim)
        while (runEnd > runStart && isXmlSpace(m_s[runEnd - 1]))
            --runEnd;
    if (runEnd > runStart)
        addRun(m_s + wsStart, leadingLength, m_s + runStart, runEnd - runStart);
    if (!cur())
        return false;
    if (startsWith("<![CDATA["))
        return cdata();
    ++m_pos;  // the '<'
    return markup();
}

bool XmlReader::cdata()
{
    // Skips "<![CDATA[", nine characters. The text of a section is appended undecoded and without
    // a separating space, so "a<![CDATA[&lt;]]>" gives "a&lt;".
    m_pos += 9;
    StringBuffer* content = m_current->getOrCreateContent();
    m_current->setCdata(true);
    int end = find("]]>");
    if (end < 0) {
        if (content)
            content->append(m_s + m_pos);
        m_pos += (int)strlen(m_s + m_pos);
        return false;
    }
    if (content)
        content->appendN(m_s + m_pos, end - m_pos);
    m_pos = end + 3;
    // Whatever follows (text, another section, markup) is read as content again.
    return true;
}

// Entered just past the '<'. The first character is kept before white space is skipped, so "< a>"
// still reaches startTag() and opens an element a.
bool XmlReader::markup()
{
    char c = cur();
    skipSpace();
    if (!cur())
        return false;
    if (c == '!')
        return bang();
    if (c == '?') {
        instruction();
        return true;
    }
    if (c == '/')
        return closeTag();
    return startTag();
}

bool XmlReader::bang()
{
    if (startsWith("!--")) {
        int end = find("-->");
        if (end < 0) {
            m_log.LogError("Unclosed comment");
            return false;
        }
        m_pos = end + 3;
        return true;
    }
    if (startsNoCase("!doctype")) {
        m_docType.appendChar('<');
        // The '<' was consumed before this method, so nesting starts at 1. Declarations inside the
        // DTD raise and lower it: "<!DOCTYPE a [<!ELEMENT a ANY>]>" goes 1, 2, 1, 0 and ends at
        // the last '>'.
        int nesting = 1;
        int start = m_pos;
        while (cur() && nesting > 0) {
            if (cur() == '<')
                ++nesting;
            else if (cur() == '>')
                --nesting;
            ++m_pos;
        }
        m_docType.appendN(m_s + start, m_pos - start);
        m_docType.appendChar('\n');
        if (nesting > 0)
            m_log.LogError("Failed to parse DTD");
        return true;
    }
    readUntil(">");
    if (cur())
        ++m_pos;
    return true;
}

void XmlReader::instruction()
{
    ++m_pos;  // the '?'
    // The blank after "xml" keeps "xml-stylesheet" from being taken for the declaration.
    bool declaration = startsNoCase("xml ");
    bool styleSheet = startsNoCase("xml-stylesheet");
    if (declaration || styleSheet) {
        int nameStart = readUntil(" \t\r\n/>");
        StringBuffer name;
        name.appendN(m_s + nameStart, m_pos - nameStart);
        skipSpace();
        if (cur() == '/')
            ++m_pos;
        TreeNode* node = TreeNode::createRoot(name.getString());
        if (!node)
            return;
        if (declaration) {
            delete m_heldDecl;
            m_heldDecl = node;
        } else if (!m_heldSheets.appendPtr(node)) {
            // The array did not take the node, so it is still owned here.
            delete node;
            return;
        }
        readDeclarationAttributes(node);
        return;
    }
    // An instruction without its "?>" is not kept: written out again, its "<?" would take in
    // everything up to the next "?>" of the document, elements and text included.
    int end = find("?>");
    if (end < 0)
        return;
    m_otherInstructions.append("<?");
    m_otherInstructions.appendN(m_s + m_pos, end + 2 - m_pos);
    m_otherInstructions.appendChar('\n');
    m_pos = end + 2;
}

bool XmlReader::closeTag()
{
    if (m_monitor) {
        bool abort = false;
        m_monitor->setDone(m_pos - m_start, abort);
    }
    // The name in the tag is not compared: a closing tag ends the innermost open element. A '<'
    // before the '>' stays unread, so "</b<c>" closes b and then opens c.
    while (cur() && cur() != '>' && cur() != '<')
        ++m_pos;
    // Taken before the '>' is consumed, so "</a>" at the very end still counts as complete; an
    // unfinished "</a" closes the element too, and then ends the parse.
    bool atEnd = !cur();
    if (cur() == '>') {
        ++m_pos;
    } else if (cur() == '<') {
        m_log.LogError("Error in closing tag");
        if (m_current)
            m_log.LogData("error_tag", m_current->getTag());
    }
    closeCurrent();
    return !atEnd;
}

void XmlReader::closeCurrent()
{
    if (!m_current)
        return;
    TreeNode* parent = m_current->getParent();
    if (!parent)
        finishDocument(m_current);
    m_current = parent;
}

void XmlReader::finishDocument(TreeNode* node)
{
    TreeInfo* doc = node->getDocument();
    if (doc && doc->isLive()) {
        if (!doc->m_declaration) {
            // The declaration and style sheets change owner, so the held pointer is cleared to
            // keep the destructor from deleting the node.
            doc->m_declaration = m_heldDecl;
            m_heldDecl = nullptr;
        }
        while (m_heldSheets.getSize() > 0)
            doc->m_styleSheets.appendPtr(m_heldSheets.removeAt(0));
        // These texts are copied, so the collected ones stay for a later top-level element.
        if (m_docType.getSize() > 0 && !doc->m_docType)
            doc->m_docType = new (std::nothrow) StringBuffer(m_docType);
        if (m_otherInstructions.getSize() > 0 && !doc->m_otherInstructions)
            doc->m_otherInstructions = new (std::nothrow) StringBuffer(m_otherInstructions);
    }
    if (m_finished && m_finished != node)
        delete m_finished;
    m_finished = node;
}

bool XmlReader::startTag()
{
    int nameStart = readUntil(" \t\r\n/>");
    if (!cur())
        return false;
    m_name.clear();
    for (int i = nameStart; i < m_pos; ++i)
        if (m_s[i] != '<')
            m_name.appendChar(m_s[i]);
    skipSpace();
    bool empty = false;
    if (cur() == '/') {
        empty = true;
        ++m_pos;
    }
    // m_name must be used here, because reading the attributes overwrites it.
    TreeNode* node = TreeNode::createChild(m_current, m_name.getString());
    if (!node)
        return false;
    m_current = node;
    skipSpace();
    readStartTagAttributes(node, empty);
    if (cur() == '>')
        ++m_pos;
    if (empty)
        closeCurrent();
    return true;
}

void XmlReader::readStartTagAttributes(TreeNode* node, bool& empty)
{
    StringBuffer& name = m_name;
    StringBuffer& value = m_value;
    // Each pass consumes something, be it a name, a '=' or a '/', so the loop cannot stand still.
    // An attribute without '=' gets an empty value.
    while (cur() && cur() != '>') {
        int nameStart = readUntil(" \t\r\n=/>");
        name.clear();
        name.appendN(m_s + nameStart, m_pos - nameStart);
        name.removeCharOccurances('"');
        name.removeCharOccurances('\'');
        name.removeCharOccurances('<');
        skipSpace();
        value.clear();
        if (cur() == '=') {
            ++m_pos;
            skipSpace();
            char quote = cur();
            int valueStart;
            if (quote == '"' || quote == '\'') {
                ++m_pos;
                valueStart = readUntil(quote == '"' ? "\"" : "'");
            } else {
                // An unquoted value runs on to the next quote character of the text.
                valueStart = readUntil("\"'");
            }
            appendDecoded(m_s + valueStart, m_pos - valueStart, value);
            if (cur() == '"' || cur() == '\'')
                ++m_pos;
        }
        if (name.getSize() > 0)
            node->addAttribute(name.getString(), value.getString());
        skipSpace();
        if (cur() == '/') {
            empty = true;
            ++m_pos;
            skipSpace();
        }
    }
}

void XmlReader::readDeclarationAttributes(TreeNode* node)
{
    StringBuffer name, value;
    skipSpace();
    // Like the start-tag loop, but '?' ends a name and is consumed at the end of a pass, so "?>"
    // leads to the closing '>'.
    while (cur() && cur() != '>') {
        int nameStart = readUntil(" \t\r\n=?>");
        name.clear();
        name.appendN(m_s + nameStart, m_pos - nameStart);
        name.removeCharOccurances('"');
        skipSpace();
        value.clear();
        if (cur() == '=') {
            ++m_pos;
            skipSpace();
            bool quoted = false;
            if (cur() == '"') {
                ++m_pos;
                quoted = true;
            }
            int valueStart;
            if (cur() == '\'') {
                ++m_pos;
                // Quoted values also end at a line break, which limits an unclosed quote to its
                // line.
                valueStart = readUntil("\"'\r\n");
            } else if (quoted) {
                valueStart = readUntil("\"'\r\n");
            } else {
                // Unquoted: up to white space or a quote.
                valueStart = readUntil(" \t\r\n\"'");
            }
            StringBuffer raw;
            raw.appendN(m_s + valueStart, m_pos - valueStart);
            raw.removeCharOccurances('"');
            appendDecoded(raw.getString(), raw.getSize(), value);
            if (cur() == '"')
                ++m_pos;
            if (cur() == '\'')
                ++m_pos;
        }
        if (name.getSize() > 0)
            node->addAttribute(name.getString(), value.getString());
        skipSpace();
        if (cur() == '?') {
            ++m_pos;
            skipSpace();
        }
    }
    if (cur() == '>')
        ++m_pos;
}

} // namespace

bool parseXmlTree(ParseEngine& scanner, LogBase* log, ProgressMonitor* monitor, TreeNode** root, bool trim)
{
    if (!root)
        return false;
    *root = nullptr;
    LogNull nullLog;
    // The reader works directly on the scanner's text, so the position is written back only after
    // run() is done. nullLog is declared before the reader so that it outlives it.
    XmlReader reader(scanner.getText().getString(), scanner.getPosition(), log ? *log : nullLog, monitor, trim);
    *root = reader.run();
    scanner.setPosition(reader.position());
    return true;
}

bool parseXmlSb(const StringBuffer& text, LogBase* log, ProgressMonitor* monitor, TreeNode** root, bool trim)
{
    ParseEngine scanner;
    scanner.setString(text.getString());
    return parseXmlTree(scanner, log, monitor, root, trim);
}
