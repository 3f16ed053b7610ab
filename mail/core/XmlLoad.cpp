// Reading XML files: bringing their bytes to UTF-8 before parsing.
#include "core/CodingCharset.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/ParseEngine.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlParser.h"

#include <string.h>

namespace {

// xml is the source until the conversion ends, so the result is collected in a second buffer and
// then moved in.
bool convertWhole(DataBuffer& xml, int fromCodePage)
{
    DataBuffer utf8;
    coding::convertCodePages(fromCodePage, 65001, xml.getData(), xml.getSize(), utf8);
    xml.takeOwnership(utf8);
    return true;
}

// The encoding named in the XML declaration, lowercased; empty when none.
void declaredEncoding(const DataBuffer& xml, StringBuffer& out)
{
    out.clear();
    const char* p = reinterpret_cast<const char*>(xml.getData());
    unsigned n = xml.getSize();
    unsigned start = n;
    // Written as an addition because n - 5 would wrap for fewer than five bytes. Setting bit 0x20
    // lower-cases a letter, so 'X' (0x58) matches 'x' (0x78).
    for (unsigned i = 0; i + 5 <= n; ++i) {
        if (p[i] == '<' && p[i + 1] == '?' && (p[i + 2] | 0x20) == 'x' && (p[i + 3] | 0x20) == 'm' &&
            (p[i + 4] | 0x20) == 'l') {
            start = i;
            break;
        }
    }
    if (start == n)
        return;
    // Limits the search to the declaration itself, so an "encoding=" later in the document is not
    // picked up.
    const char* close = static_cast<const char*>(memchr(p + start, '>', n - start));
    if (!close)
        return;
    StringBuffer decl;
    for (const char* q = p + start; q < close; ++q)
        // White space around '=' may be tabs and line breaks too (any XML white space).
        if (*q != ' ' && *q != '\t' && *q != '\r' && *q != '\n')
            decl.appendChar(*q);
    // Lower-casing lets the searches below use one spelling, and lets the caller compare the name
    // with "utf-8" directly.
    decl.toLowerCase();
    const char* s = decl.getString();
    const char* v = strstr(s, "encoding=\"");
    if (!v)
        v = strstr(s, "encoding='");
    if (!v)
        return;
    // Both search strings are 10 characters long, so v now points at the first character of the
    // name.
    v += 10;
    const char* e = strchr(v, '"');
    if (!e)
        e = strchr(v, '\'');
    if (!e)
        e = v + strlen(v);
    out.appendN(v, (int)(e - v));
}

} // namespace

// Rewrites the buffer in place. A byte order mark decides before any declared name does; false is
// returned only for an empty buffer.
bool normalizeXmlToUtf8(DataBuffer& xml)
{
    unsigned n = xml.getSize();
    if (n == 0)
        return false;
    const unsigned char* p = xml.getData();
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return convertWhole(xml, 1200);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return convertWhole(xml, 1201);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        xml.removeFromStart(3);
        return true;
    }
    StringBuffer encoding;
    declaredEncoding(xml, encoding);
    // Text without a declared name, declared as UTF-8, or naming an unknown charset keeps its
    // bytes. A known name such as "iso-8859-1" leads to a conversion.
    if (encoding.getSize() > 0 && !encoding.equals("utf-8") && coding::charsetKnown(encoding.getString())) {
        DataBuffer utf8;
        coding::convertNameToUtf8(encoding.getString(), xml.getData(), xml.getSize(), utf8);
        xml.takeOwnership(utf8);
    }
    return true;
}

bool loadXmlFile(const char* path, DataBuffer& out, LogBase& log)
{
    out.clear();
    if (!path || !out.loadFileUtf8(path, &log))
        return false;
    // The result is not passed on, so an empty file still counts as loaded and the parser decides
    // what to make of it.
    normalizeXmlToUtf8(out);
    return true;
}

bool parseXmlFile(const char* path, LogBase* log, ProgressMonitor* monitor, TreeNode** root, bool trim)
{
    if (!root)
        return false;
    *root = nullptr;
    // Takes the place of a missing log, because loadXmlFile needs a reference.
    LogNull nullLog;
    LogBase& useLog = log ? *log : nullLog;
    DataBuffer bytes;
    if (!loadXmlFile(path, bytes, useLog))
        return false;
    ParseEngine scanner(bytes);
    if (!parseXmlTree(scanner, &useLog, monitor, root, trim))
        return false;
    // The text was brought to UTF-8 before parsing, so a declaration that still names a 16-bit
    // encoding no longer describes it and is changed to "utf-8". A tree without a document or
    // declaration is left as it is.
    TreeInfo* doc = *root ? (*root)->getDocument() : nullptr;
    if (doc && doc->m_declaration) {
        StringBuffer declared;
        if (doc->m_declaration->getAttributeValue("encoding", declared) &&
            (declared.equalsIgnoreCase("utf-16") || declared.equalsIgnoreCase("ucs-2") ||
             declared.equalsIgnoreCase("unicode")))
            (*root)->setDeclEncoding("utf-8");
    }
    return true;
}
