#include "pki/AsnItem.h"

#include <cstdio>
#include <new>

#include "charset/EncodingConvert.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

namespace {

struct AsnHeader {
    uint8_t cls = 0;
    bool constructed = false;
    uint32_t tag = 0;
    bool indefinite = false;
    bool endOfContents = false;
    uint32_t length = 0;
    unsigned headerLength = 0;
};

bool ParseAsnHeader(const unsigned char* p, unsigned n, AsnHeader& h, LogBase& log, bool verbose)
{
    if (verbose)
        log.EnterContext("ParseAsnHeader", true);
    struct Leave {
        LogBase& log;
        bool on;
        ~Leave()
        {
            if (on)
                log.LeaveContext();
        }
    } leave{log, verbose};
    if (!p || n == 0) {
        log.LogError("nothing to parse.");
        return false;
    }
    unsigned pos = 0;
    unsigned char id = p[pos++];
    if (id == 0) {
        if (pos >= n) {
            log.LogError("premature end of ASN encoding (A)");
            return false;
        }
        if (p[pos] != 0) {
            log.LogError("Error in BER encoding: tag is zero but length is not.");
            return false;
        }
        h.endOfContents = true;
        h.headerLength = 2;
        if (verbose)
            log.LogInfo("end-of-contents marker.");
        return true;
    }
    h.cls = id >> 6;
    h.constructed = (id & 0x20) != 0;
    h.tag = id & 0x1F;
    if (h.tag == 31) {
        h.tag = 0;
        for (int i = 0;; ++i) {
            if (pos >= n) {
                log.LogError(i == 0 ? "premature end of BER encoding (A)" : "premature end of BER encoding (B)");
                return false;
            }
            unsigned char b = p[pos++];
            if (i == 3 && (b & 0x80)) {
                log.LogError("cannot parse BER tag > 4 octets");
                return false;
            }
            h.tag = (h.tag << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
    }
    if (pos >= n) {
        log.LogError("premature end of BER encoding (C)");
        return false;
    }
    unsigned char lb = p[pos++];
    if (lb == 0x80) {
        h.indefinite = true;
    } else if (!(lb & 0x80)) {
        h.length = lb;
    } else {
        int k = lb & 0x7F;
        if (k == 0) {
            log.LogError("Invalid length. Definite long-form is 0.");
            return false;
        }
        if (k > 4) {
            log.LogError("ASN.1 length should not be more than 4 bytes in definite long-form.");
            log.LogError("This error typically occurs when trying to decode data that is not ASN.1");
            log.LogError("A common cause is when decrypting ASN.1 data with an invalid password,");
            log.LogError("which results in garbage data. An attempt is made to decode the garbage bytes");
            log.LogError("as ASN.1, and this error occurs...");
            return false;
        }
        for (int i = 0; i < k; ++i) {
            if (pos >= n) {
                log.LogError("premature end of BER encoding (D)");
                return false;
            }
            h.length = (h.length << 8) | p[pos++];
        }
    }
    h.headerLength = pos;
    if (pos >= n && h.length != 0) {
        log.LogError("premature end of BER encoding (E)");
        return false;
    }
    if (verbose) {
        char hex[8];
        snprintf(hex, sizeof hex, "%02x", id);
        log.LogData("id", hex);
        log.LogDataLong("class", h.cls);
        log.LogInfo(h.constructed ? "constructed" : "primitive");
        log.LogDataLong("tag", (int)h.tag);
        log.LogDataLong("dataLen", (int)h.length);
    }
    return true;
}

// Subidentifiers, 7 bits per octet; an unfinished one at the end is dropped.
void readSubidentifiers(const unsigned char* p, unsigned n, bool splitFirst, std::vector<uint32_t>& arcs)
{
    uint32_t v = 0;
    bool first = splitFirst;
    for (unsigned i = 0; i < n; ++i) {
        v = (v << 7) | (p[i] & 0x7F);
        if (p[i] & 0x80)
            continue;
        if (first) {
            if (v < 80) {
                arcs.push_back(v / 40);
                arcs.push_back(v % 40);
            } else {
                arcs.push_back(2);
                arcs.push_back(v - 80);
            }
            first = false;
        } else {
            arcs.push_back(v);
        }
        v = 0;
    }
}

bool asnItemDecodeUtf8(const unsigned char* p, unsigned n, std::vector<uint16_t>& out)
{
    if (n == 0)
        return false;
    unsigned i = 0;
    while (i < n) {
        unsigned char lead = p[i++];
        int ones = 0;
        while (ones < 8 && (lead & (0x80 >> ones)))
            ++ones;
        if (ones > 4)
            return false;
        uint32_t cp = ones == 0 ? lead : (lead & (0xFF >> (ones + 1)));
        int follow = ones == 0 ? 0 : ones == 1 ? 1 : ones - 1;
        for (int k = 0; k < follow; ++k) {
            if (i >= n || (p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i++] & 0x3F);
        }
        out.push_back((uint16_t)cp);
    }
    return true;
}

void appendEscapedText(StringBuffer& out, const char* s, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        char c = s[i];
        switch (c) {
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '&': out.append("&amp;"); break;
        case '"': out.append("&quot;"); break;
        default:
            // Control characters cannot stand in XML 1.0 text.
            if ((unsigned char)c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out.append("&#xFFFD;");
            else
                out.appendChar(c);
        }
    }
}

void appendBase64Lines(StringBuffer& out, const DataBuffer& b)
{
    ContentCoding cc;
    cc.setLineLength(80);
    cc.encodeBase64(b.getData(), b.getSize(), out);
}

const char* className(uint8_t cls)
{
    switch (cls) {
    case 0: return "universal";
    case 1: return "application";
    case 2: return "contextSpecific";
    default: return "private";
    }
}

const char* oidLabel(const StringBuffer& oid)
{
    static const struct {
        const char* oid;
        const char* label;
    } kLabels[] = {
        {"1.2.840.113549.1.7.1", "PKCS7 Data"},          {"1.2.840.113549.1.7.2", "PKCS7 SignedData"},
        {"1.2.840.113549.1.7.3", "PKCS7 EnvelopedData"}, {"1.2.840.113549.1.7.4", "PKCS7 SignedAndEnvelopedData"},
        {"1.2.840.113549.1.7.5", "PKCS7 DigestedData"},  {"1.2.840.113549.1.7.6", "PKCS7 EncryptedData"},
        {"1.2.840.113549.1.12.1.1", "PKCS12 KeyBag"},    {"1.2.840.113549.1.12.1.2", "PKCS12 Pkcs8ShroudedKeyBag"},
        {"1.2.840.113549.1.12.1.3", "PKCS12 CertBag"},   {"1.2.840.113549.1.12.1.4", "PKCS12 SecretBag"},
        {"1.2.840.113549.1.12.1.5", "PKCS12 CrlBag"},    {"1.2.840.113549.1.12.1.6", "PKCS12 SafeContentsBag"},
    };
    for (const auto& l : kLabels)
        if (oid.equals(l.oid))
            return l.label;
    return oid.beginsWith("1.2.840.113549.1.9") ? "PKCS9 Signature Attribute" : nullptr;
}

void logQp(LogBase& log, const DataBuffer& b)
{
    StringBuffer qp;
    for (unsigned i = 0; i < b.getSize() && i < 4096; ++i) {
        unsigned char c = b.getData()[i];
        if (c >= 33 && c <= 126 && c != '=') {
            qp.appendChar((char)c);
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "=%02X", c);
            qp.append(hex);
        }
    }
    log.LogData("qp_string", qp.getString());
}

} // namespace

AsnItem::AsnItem() : m_constructed(false), m_class(0), m_tag(0), m_bool(false), m_bitCount(0), m_children(nullptr) {}

AsnItem::~AsnItem() { delete m_children; }

ExtPtrArray* AsnItem::decodeBer(const unsigned char* p, unsigned n, int depth, bool singleItem, bool& abort,
                                unsigned& consumed, LogBase& log, bool verbose)
{
    if (!p || n == 0)
        return nullptr;
    ExtPtrArray* list = new (std::nothrow) ExtPtrArray;
    if (!list)
        return nullptr;
    list->setOwnsObjects(true);
    unsigned pos = 0;
    while (pos < n) {
        AsnHeader h;
        if (!ParseAsnHeader(p + pos, n - pos, h, log, verbose)) {
            log.LogError("Failed to parse ASN.1 header.");
            return list;
        }
        if (h.endOfContents) {
            consumed += 2;
            return list;
        }
        consumed += h.headerLength;
        pos += h.headerLength;
        unsigned left = n - pos;
        if (h.cls == 0 && !h.constructed && (h.tag == 16 || h.tag == 17)) {
            log.LogError("Found primitive SEQUENCE or SETOF in ASN.1!");
            h.tag = 4;
        }
        if (h.constructed) {
            if (verbose)
                log.LogInfo(h.cls == 0 && h.tag == 16   ? "SEQUENCE"
                            : h.cls == 0 && h.tag == 17 ? "SET"
                            : h.cls == 0 && h.tag == 4  ? "Constructed Octet String"
                                                        : "Tag=Constructed");
            if (verbose && h.indefinite)
                log.LogInfo("Indefinite length...");
            unsigned inner = h.indefinite ? left : h.length;
            if (!h.indefinite && h.length > left) {
                log.LogError("ASN data length exceeds remaining number of bytes available.");
                log.LogDataLong("tag", (int)h.tag);
                log.LogDataLong("idClass", h.cls);
                log.LogDataLong("bConstructed", 1);
                log.LogDataLong("headerLen", (int)h.headerLength);
                log.LogDataLong("dataLen", (int)h.length);
                log.LogDataLong("inlen", (int)left);
                abort = true;
                return list;
            }
            if (depth >= kMaxDepth) {
                log.LogError("ASN.1 nesting is too deep.");
                abort = true;
                return list;
            }
            unsigned used = 0;
            ExtPtrArray* children = nullptr;
            if (inner > 0) {
                if (verbose)
                    log.EnterContext("DecodeAsnConstructed", true);
                bool quiet = verbose && !(h.cls == 0 && h.tag == 4);
                children = decodeBer(p + pos, inner, depth + 1, false, abort, used, log, quiet);
                if (verbose)
                    log.LeaveContext();
            }
            if (abort) {
                log.LogInfo("Abort ASN.1 processing...");
                log.LogDataLong("recursiveDepth", depth);
                delete children;
                return list;
            }
            consumed += used;
            pos += used;
            // A definite length counts, whatever its children used.
            if (!h.indefinite && used < inner) {
                consumed += inner - used;
                pos += inner - used;
            }
            AsnItem* item = new (std::nothrow) AsnItem;
            if (!item) {
                delete children;
                return list;
            }
            item->m_class = h.cls;
            item->m_tag = h.tag;
            if (h.cls == 0 && h.tag == 4) {
                // BER segmented OCTET STRING: one string of the pieces.
                for (int i = 0; children && i < children->getSize(); ++i)
                    item->m_octets.appendBuffer(children->elementAtAs<AsnItem>(i)->m_octets);
                delete children;
            } else {
                item->m_constructed = true;
                item->m_children = children ? children : new (std::nothrow) ExtPtrArray;
                if (item->m_children)
                    item->m_children->setOwnsObjects(true);
            }
            list->appendPtr(item);
            if (singleItem)
                return list;
            continue;
        }
        if (h.length > left) {
            log.LogError("Data length exceeds remaining amount of ASN.1 data.");
            abort = true;
            return list;
        }
        const unsigned char* c = p + pos;
        unsigned len = h.length;
        AsnItem* item = new (std::nothrow) AsnItem;
        if (!item)
            return list;
        item->m_class = h.cls;
        item->m_tag = h.tag;
        const char* error = nullptr;
        if (h.cls != 0) {
            item->m_octets.append(c, len);
        } else {
            switch (h.tag) {
            case 1:
                if (len != 1)
                    error = "Invalid ASN.1 - cannot decode boolean.";
                else
                    item->m_bool = c[0] == 0xFF;
                if (verbose)
                    log.LogInfo("Boolean");
                break;
            case 2:
                if (len < 1)
                    error = "Invalid ASN.1 - cannot decode integer.";
                else
                    item->m_octets.append(c, len);
                if (verbose) {
                    log.LogInfo("Integer");
                    log.LogDataLong("intBytes", (int)len);
                }
                break;
            case 3: {
                int bits = len ? (int)(8 * (len - 1)) - (c[0] & 7) : 0;
                if (bits <= 0) {
                    error = "Invalid ASN.1 - cannot decode bit string.";
                } else {
                    item->m_bitCount = bits;
                    item->m_octets.append(c + 1, len - 1);
                    // The unused bits of the last octet are padding.
                    unsigned char* last = item->m_octets.pointerAt(len - 2);
                    *last &= (unsigned char)(0xFF << (c[0] & 7));
                }
                if (verbose)
                    log.LogInfo("Bit String");
                break;
            }
            case 4:
                item->m_octets.append(c, len);
                if (verbose) {
                    log.LogInfo("OctetString");
                    log.LogDataLong("len", (int)len);
                    logQp(log, item->m_octets);
                }
                break;
            case 5:
                if (verbose)
                    log.LogInfo("Null");
                break;
            case 6:
            case 13:
                readSubidentifiers(c, len, h.tag == 6, item->m_arcs);
                if (verbose) {
                    StringBuffer dotted;
                    item->oidToString(dotted);
                    const char* label = h.tag == 6 ? oidLabel(dotted) : nullptr;
                    if (label) {
                        dotted.append(" (");
                        dotted.append(label);
                        dotted.append(")");
                    }
                    log.LogData(h.tag == 6 ? "Oid" : "RelativeOid", dotted.getString());
                }
                break;
            case 12:
                if (!asnItemDecodeUtf8(c, len, item->m_utf16))
                    error = "Invalid ASN.1 - cannot decode UTF-8 string.";
                if (verbose)
                    log.LogInfo("UTF-8 String");
                break;
            default:
                item->m_octets.append(c, len);
                if (verbose) {
                    if (h.tag == 19 || h.tag == 20 || h.tag == 22 || h.tag == 23) {
                        log.LogInfo(h.tag == 19   ? "Printable String"
                                    : h.tag == 20 ? "T61 String"
                                    : h.tag == 22 ? "IA5 String"
                                                  : "UTC String");
                    } else {
                        log.LogInfo("Primitive Universal");
                        log.LogDataLong("tag", (int)h.tag);
                        log.LogDataLong("numBytes", (int)len);
                    }
                    logQp(log, item->m_octets);
                }
            }
        }
        if (error) {
            log.LogError(error);
            delete item;
            return list;
        }
        list->appendPtr(item);
        consumed += len;
        pos += len;
    }
    return list;
}

void AsnItem::oidToString(StringBuffer& out) const
{
    if (m_class != 0 || m_constructed || (m_tag != 6 && m_tag != 13)) {
        out.append("NOT AN OID");
        return;
    }
    for (size_t i = 0; i < m_arcs.size(); ++i) {
        if (i)
            out.appendChar('.');
        out.appendUInt(m_arcs[i]);
    }
}

void AsnItem::toXml(StringBuffer& out, ExtPtrArray* ext) const
{
    if (m_class == 0) {
        const char* name = nullptr;
        if (!m_constructed) {
            switch (m_tag) {
            case 1:
                out.append(m_bool ? "<bool>1</bool>" : "<bool>0</bool>");
                return;
            case 2:
                out.append("<int>");
                if (m_octets.getSize())
                    out.appendHex(m_octets.getData(), (int)m_octets.getSize());
                else
                    out.append("00");
                out.append("</int>");
                return;
            case 3: {
                char head[40];
                snprintf(head, sizeof head, "<bits n=\"%d\">", m_bitCount);
                if (m_bitCount == 0) {
                    out.append("<bits n=\"0\" />");
                    return;
                }
                out.append(head);
                out.appendHex(m_octets.getData(), (int)((m_bitCount + 7) / 8));
                out.append("</bits>");
                return;
            }
            case 4:
                if (ext && m_octets.getSize() > 256) {
                    DataBuffer* blob = new (std::nothrow) DataBuffer;
                    if (blob) {
                        blob->appendBuffer(m_octets);
                        int index = ext->getSize();
                        if (ext->appendPtr(blob)) {
                            char e[48];
                            snprintf(e, sizeof e, "<octets src=\"ext\">%d</octets>", index);
                            out.append(e);
                            return;
                        }
                    }
                }
                out.append("<octets>");
                appendBase64Lines(out, m_octets);
                out.append("</octets>");
                return;
            case 5:
                out.append("<null />");
                return;
            case 6:
            case 13: {
                const char* tag = m_tag == 6 ? "oid" : "relativeOid";
                out.appendChar('<');
                out.append(tag);
                out.appendChar('>');
                oidToString(out);
                out.append("</");
                out.append(tag);
                out.appendChar('>');
                return;
            }
            case 12: {
                out.append("<utf8>");
                StringBuffer text;
                for (uint16_t u : m_utf16)
                    text.appendUtf8CodePoint(u);
                appendEscapedText(out, text.getString(), (unsigned)text.getSize());
                out.append("</utf8>");
                return;
            }
            case 19: name = "printable"; break;
            case 20: {
                out.append("<t61>");
                EncodingConvert conv;
                DataBuffer utf8;
                conv.convertFromAnsi(65001, m_octets.getData(), m_octets.getSize(), utf8);
                appendEscapedText(out, (const char*)utf8.getData(), utf8.getSize());
                out.append("</t61>");
                return;
            }
            case 22: name = "ia5"; break;
            case 23: name = "utctime"; break;
            default: break;
            }
            if (name) {
                out.appendChar('<');
                out.append(name);
                out.appendChar('>');
                appendEscapedText(out, (const char*)m_octets.getData(), m_octets.getSize());
                out.append("</");
                out.append(name);
                out.appendChar('>');
                return;
            }
        } else if (m_tag == 16 || m_tag == 17) {
            const char* tag = m_tag == 16 ? "sequence" : "set";
            out.appendChar('<');
            out.append(tag);
            out.appendChar('>');
            for (int i = 0; m_children && i < m_children->getSize(); ++i)
                m_children->elementAtAs<AsnItem>(i)->toXml(out, ext);
            out.append("</");
            out.append(tag);
            out.appendChar('>');
            return;
        }
    }
    const char* cls = className(m_class);
    out.appendChar('<');
    out.append(cls);
    out.append(" tag=\"");
    out.appendUInt(m_tag);
    out.append(m_constructed ? "\" constructed=\"1\"" : "\" constructed=\"0\"");
    if (m_constructed ? !m_children : m_octets.getSize() == 0) {
        out.append(" />");
        return;
    }
    out.appendChar('>');
    if (m_constructed) {
        for (int i = 0; i < m_children->getSize(); ++i)
            m_children->elementAtAs<AsnItem>(i)->toXml(out, ext);
    } else {
        appendBase64Lines(out, m_octets);
    }
    out.append("</");
    out.append(cls);
    out.appendChar('>');
}

bool AsnItem::derToXml(const DataBuffer& der, bool singleItem, StringBuffer& out, ExtPtrArray* ext, LogBase& log,
                       bool verbose)
{
    out.clear();
    if (der.getSize() == 0) {
        log.LogError("Failed to decode DER -- number of bytes in DER is zero.");
        return false;
    }
    bool abort = false;
    unsigned consumed = 0;
    ExtPtrArray* items = decodeBer(der.getData(), der.getSize(), 1, singleItem, abort, consumed, log, verbose);
    if (!items || items->getSize() == 0) {
        delete items;
        log.LogError("DER contains no ASN.1 nodes.");
        return false;
    }
    if (items->getSize() == 1) {
        items->elementAtAs<AsnItem>(0)->toXml(out, ext);
    } else {
        out.append("<sequence>");
        for (int i = 0; i < items->getSize(); ++i)
            items->elementAtAs<AsnItem>(i)->toXml(out, ext);
        out.append("</sequence>");
    }
    delete items;
    return true;
}
