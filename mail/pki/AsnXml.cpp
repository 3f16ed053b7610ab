#include "pki/AsnXml.h"

#include <memory>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "pki/Asn1.h"

namespace {

const char* universalName(uint32_t tag)
{
    switch (tag) {
    case kAsnBoolean: return "bool";
    case kAsnInteger: return "int";
    case kAsnBitString: return "bits";
    case kAsnOctetString: return "octets";
    case kAsnNull: return "null";
    case kAsnOid: return "oid";
    case kAsnUtf8String: return "utf8";
    case kAsnSequence: return "sequence";
    case kAsnSet: return "set";
    case kAsnPrintableString: return "printable";
    case kAsnT61String: return "t61";
    case kAsnIa5String: return "ia5";
    case kAsnUtcTime: return "utctime";
    case kAsnGeneralizedTime: return "gentime";
    case kAsnUniversalString: return "universalstr";
    case kAsnBmpString: return "bmpstr";
    default: return nullptr;
    }
}

void appendEscaped(StringBuffer& out, const char* s)
{
    for (; *s; ++s) {
        switch (*s) {
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '&': out.append("&amp;"); break;
        case '"': out.append("&quot;"); break;
        case '\'': out.append("&apos;"); break;
        default:
            // Control characters cannot stand in XML 1.0 text.
            if ((unsigned char)*s < 0x20 && *s != '\t' && *s != '\n' && *s != '\r') {
                out.append("&#xFFFD;");
            } else {
                out.appendChar(*s);
            }
        }
    }
}

void render(const Asn1& n, StringBuffer& out)
{
    const char* name = n.tagClass() == kAsnUniversal ? universalName(n.tag()) : nullptr;
    StringBuffer tag;
    if (name) {
        tag.append(name);
    } else if (n.tagClass() == kAsnContext) {
        tag.append("contextSpecific");
    } else {
        tag.append(n.tagClass() == kAsnUniversal ? "universal" : n.tagClass() == kAsnApplication ? "application"
                                                                                                 : "private");
    }
    out.appendChar('<');
    out.appendSb(tag);
    if (!name) {
        out.append(" tag=\"");
        out.appendUInt(n.tag());
        out.append("\"");
    }
    if (n.isConstructed()) {
        out.append(" constructed=\"1\">");
        for (int i = 0; i < n.numChildren(); ++i)
            render(*n.child(i), out);
    } else {
        out.appendChar('>');
        StringBuffer text;
        if (n.isUniversal(kAsnOid) && n.getOid(text)) {
            out.appendSb(text);
        } else if (n.isStringType() && n.getStringUtf8(text)) {
            appendEscaped(out, text.getString());
        } else if (n.isUniversal(kAsnInteger)) {
            out.appendHex(n.content(), (int)n.contentLength());
        } else {
            encodeBase64NoCrlf(n.content(), (unsigned)n.contentLength(), out);
        }
    }
    out.append("</");
    out.appendSb(tag);
    out.appendChar('>');
}

} // namespace

bool asn1ToXml(const Asn1& node, StringBuffer& out)
{
    render(node, out);
    return true;
}

bool derToXml(const DataBuffer& der, StringBuffer& out, LogBase& log)
{
    std::unique_ptr<Asn1> root(Asn1::decodeDb(der, log));
    if (!root) {
        log.LogError("Failed to decode DER.");
        return false;
    }
    return asn1ToXml(*root, out);
}
