/*
 * Turns BER or DER bytes into XML text by one of two routes that have to agree. derToXml starts
 * both: without verbose, DirectXmlRenderer writes the text while it reads; with verbose,
 * AsnItem::decodeBer builds and logs a tree that toXml writes afterwards. Both read headers
 * through nextItemHeader and share the element writers, but each has its own switch over the
 * universal tags, so a changed decoding rule has to go into both. Each level adds the bytes it
 * took to consumed, by which its parent moves on, and sets abort when the structure is broken,
 * which ends the levels above it as well.
 */
#include "pki/AsnItem.h"

#include <cstdio>
#include <new>

#include "charset/EncodingConvert.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

namespace {

// ParseAsnHeader fills in only the fields it meets and shifts length octets into whatever length
// already holds, so every item needs a freshly constructed header. A reused one would carry over
// an old length or an old indefinite flag.
struct AsnHeader {
    uint8_t cls = 0;
    bool constructed = false;
    uint32_t tag = 0;
    bool indefinite = false;
    // Also tells the two false results of nextItemHeader apart: set, the level ended at its
    // marker; clear, the header could not be read and the callers raise abort.
    bool endOfContents = false;
    uint32_t length = 0;
    // Identifier octets plus length octets, at most 1 + 4 + 1 + 4 = 10 with the limits kept by
    // ParseAsnHeader. The content starts this many bytes after the identifier.
    unsigned headerLength = 0;
};

// Reads one identifier and length from at most n bytes and checks the bound before every octet. On
// false, h may be partly filled and must not be used. For a definite length it makes sure only
// that some content follows; whether all of it fits is for the caller to check against the bytes
// left.
bool ParseAsnHeader(const unsigned char* p, unsigned n, AsnHeader& h, LogBase& log, bool verbose)
{
    if (verbose)
        log.EnterContext("ParseAsnHeader", true);
    // Closes the log context on every return path below, so that the early error returns cannot
    // leave the log nested one level too deep.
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
    // An identifier of zero is accepted only as the first half of the 00 00 marker that closes an
    // indefinite length. A lone 00, or 00 followed by another value, is an error.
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
    // The top two bits are the class (0 to 3), the next one is the constructed flag and the low
    // five are the tag. 0x30 gives class 0, constructed, tag 16; 0xA0 gives class 2, constructed,
    // tag 0.
    h.cls = id >> 6;
    h.constructed = (id & 0x20) != 0;
    h.tag = id & 0x1F;
    // Tag bits of 31 announce a tag in the following octets, seven bits each, the high bit set on
    // all but the last. 9F 81 01 gives (1 << 7) | 1 = 129.
    if (h.tag == 31) {
        h.tag = 0;
        for (int i = 0;; ++i) {
            if (pos >= n) {
                log.LogError(i == 0 ? "premature end of BER encoding (A)" : "premature end of BER encoding (B)");
                return false;
            }
            unsigned char b = p[pos++];
            // A fourth octet must be the last, which keeps the tag within 28 bits, so the shift
            // below cannot lose any of it.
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
    // 0x80 alone means that the length is not known in advance. The length field stays 0 then, so
    // callers must look at indefinite before they use it.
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
        // Four octets are all that the 32-bit length can hold. Random bytes often land here, hence
        // the long explanation in the log.
        if (k > 4) {
            log.LogError("ASN.1 length should not be more than 4 bytes in definite long-form.");
            log.LogError("This error typically occurs when trying to decode data that is not ASN.1");
            log.LogError("A common cause is when decrypting ASN.1 data with an invalid password,");
            log.LogError("which results in garbage data. An attempt is made to decode the garbage bytes");
            log.LogError("as ASN.1, and this error occurs...");
            return false;
        }
        // Big-endian octets: 82 01 30 has k = 2 and gives 0x0130 = 304.
        for (int i = 0; i < k; ++i) {
            if (pos >= n) {
                log.LogError("premature end of BER encoding (D)");
                return false;
            }
            h.length = (h.length << 8) | p[pos++];
        }
    }
    h.headerLength = pos;
    // A header may end the input only if it announces no content, as 05 00 does. An indefinite
    // length passes too, since its length field is 0.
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
// False for an identifier with an arc beyond 32 bits: wrapped, it would
// read as another identifier. A last octet that ends no arc is dropped.
bool readSubidentifiers(const unsigned char* p, unsigned n, bool splitFirst, std::vector<uint32_t>& arcs)
{
    uint32_t v = 0;
    bool first = splitFirst;
    for (unsigned i = 0; i < n; ++i) {
        // Seven more bits fit into 32 only while v is below 2 to the 25th, so the test has to come
        // before the shift.
        if (v >> 25)
            return false;
        // The high bit marks an octet that is followed by more of the same arc. 86 F7 0D runs
        // through 6 and 6 * 128 + 119 = 887 to 887 * 128 + 13 = 113549.
        v = (v << 7) | (p[i] & 0x7F);
        if (p[i] & 0x80)
            continue;
        // The first value of a full identifier packs two arcs as 40 * first + second, and only
        // under a first arc of 2 may the second pass 39. 0x2A is 42 and gives 1.2; 88 37 is 1079
        // and gives 2.999. A relative identifier has no such pair, so its callers pass splitFirst
        // as false.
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
    return true;
}

const char* oidError(uint32_t tag)
{
    return tag == 6 ? "Invalid ASN.1 - cannot decode OID." : "Invalid ASN.1 - cannot decode Relative OID.";
}

bool asnItemDecodeUtf8(const unsigned char* p, unsigned n, std::vector<uint16_t>& out)
{
    // An empty string is refused, so both routes report a UTF8String of zero length as a decoding
    // error.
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
        // The run of leading one bits in the first octet gives the length of the sequence, and the
        // bits after it start the value. E2 82 AC has three ones, so E2 leaves 2, two octets
        // follow, and the result is 0x20AC.
        uint32_t cp = ones == 0 ? lead : (lead & (0xFF >> (ones + 1)));
        int follow = ones == 0 ? 0 : ones == 1 ? 1 : ones - 1;
        for (int k = 0; k < follow; ++k) {
            // Each following octet must exist and have the form 10xxxxxx. One that does not fails
            // the whole string, and the units already put into out are then not to be used.
            if (i >= n || (p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i++] & 0x3F);
        }
        out.push_back((uint16_t)cp);
    }
    return true;
}

// Works byte by byte over an explicit length, so a zero byte does not end the text but is replaced
// like other control characters. Bytes of 0x80 and above pass unchanged, which keeps multi-byte
// UTF-8 sequences whole.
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

// The class comes from two bits of the identifier, so the default stands for 3 alone.
const char* className(uint8_t cls)
{
    switch (cls) {
    case 0: return "universal";
    case 1: return "application";
    case 2: return "contextSpecific";
    default: return "private";
    }
}

// Used only to annotate the verbose log; the XML carries the bare number. Null means that no label
// is known and the number is logged by itself.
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
    // Only the first 4096 bytes are logged, which keeps a large octet string from flooding the
    // log. Space and the equals sign are escaped as well, so the text can be read back without
    // doubt.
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

// The header of the next item of a level, shared by the item decoder and the
// direct rendering: false when the level ends here (a header that does not
// parse, or an end-of-contents marker, whose two bytes count as consumed).
// Otherwise pos and consumed are past the header, and a primitive SEQUENCE
// or SET is taken as an OCTET STRING.
bool nextItemHeader(const unsigned char* p, unsigned n, unsigned& pos, unsigned& consumed, AsnHeader& h,
                    LogBase& log, bool verbose)
{
    // The header is offered only the bytes left in this level, so a child can never read its
    // header from beyond its parent.
    if (!ParseAsnHeader(p + pos, n - pos, h, log, verbose)) {
        log.LogError("Failed to parse ASN.1 header.");
        return false;
    }
    if (h.endOfContents) {
        // pos is left alone because the level is over. Only consumed has to cover the marker, so
        // that the parent resumes behind it.
        consumed += 2;
        return false;
    }
    consumed += h.headerLength;
    pos += h.headerLength;
    // With the tag changed in h itself, the callers keep the content as plain octets and write it
    // as an octets element, with no attempt to read it as children.
    if (h.cls == 0 && !h.constructed && (h.tag == 16 || h.tag == 17)) {
        log.LogError("Found primitive SEQUENCE or SETOF in ASN.1!");
        h.tag = 4;
    }
    return true;
}

void logConstructedOverrun(LogBase& log, const AsnHeader& h, unsigned left)
{
    // Called for constructed items only, which is why the flag is logged as a constant 1. It only
    // reports; the caller sets abort.
    log.LogError("ASN data length exceeds remaining number of bytes available.");
    log.LogDataLong("tag", (int)h.tag);
    log.LogDataLong("idClass", h.cls);
    log.LogDataLong("bConstructed", 1);
    log.LogDataLong("headerLen", (int)h.headerLength);
    log.LogDataLong("dataLen", (int)h.length);
    log.LogDataLong("inlen", (int)left);
}

// Element writers shared by AsnItem::toXml and the direct rendering below
// (which must give the same text).
void appendBase64Lines(StringBuffer& out, const unsigned char* p, unsigned n)
{
    ContentCoding cc;
    cc.setLineLength(80);
    cc.encodeBase64(p, n, out);
}

void writeOctetsElement(StringBuffer& out, ExtPtrArray* ext, const unsigned char* p, unsigned n)
{
    // With an ext array, strings of 257 bytes or more are stored there and the text holds their
    // index; up to 256 bytes they stay inline. If the blob cannot be created or appended, the
    // base64 form below is written instead.
    if (ext && n > 256) {
        DataBuffer* blob = new (std::nothrow) DataBuffer;
        if (blob) {
            blob->append(p, n);
            // The size before the append is the index the blob will get: with two blobs already
            // stored, the element says 2. Removing blobs later is therefore only sound from the
            // end, along with the text that names them.
            int index = ext->getSize();
            // Once appended, the blob belongs to the array's side and is not deleted here. Only a
            // failed append leaves it to this function.
            if (ext->appendPtr(blob)) {
                out.append("<octets src=\"ext\">");
                out.appendInt(index);
                out.append("</octets>");
                return;
            }
            delete blob;
        }
    }
    out.append("<octets>");
    appendBase64Lines(out, p, n);
    out.append("</octets>");
}

void writeArcsElement(StringBuffer& out, uint32_t tag, const std::vector<uint32_t>& arcs)
{
    const char* name = tag == 6 ? "oid" : "relativeOid";
    out.appendChar('<');
    out.append(name);
    out.appendChar('>');
    for (size_t i = 0; i < arcs.size(); ++i) {
        if (i)
            out.appendChar('.');
        out.appendUInt(arcs[i]);
    }
    out.append("</");
    out.append(name);
    out.appendChar('>');
}

void writeUtf8Element(StringBuffer& out, const std::vector<uint16_t>& units)
{
    out.append("<utf8>");
    // The units are turned into UTF-8 first and escaped afterwards, because appendEscapedText
    // works on bytes.
    StringBuffer text;
    for (uint16_t u : units)
        text.appendUtf8CodePoint(u);
    appendEscapedText(out, text.getString(), (unsigned)text.getSize());
    out.append("</utf8>");
}

// PrintableString, T61String, IA5String, UTCTime; false for other numbers.
bool writeTextElement(StringBuffer& out, uint32_t tag, const unsigned char* p, unsigned n)
{
    // This type is converted before it is escaped; the bytes of the other types are escaped just
    // as they stand.
    if (tag == 20) {
        out.append("<t61>");
        EncodingConvert conv;
        DataBuffer utf8;
        conv.convertFromAnsi(65001, p, n, utf8);
        appendEscapedText(out, (const char*)utf8.getData(), utf8.getSize());
        out.append("</t61>");
        return true;
    }
    const char* name = tag == 19 ? "printable" : tag == 22 ? "ia5" : tag == 23 ? "utctime" : nullptr;
    // Nothing has been written at this point, so the caller can still fall back to
    // writeRawElement.
    if (!name)
        return false;
    out.appendChar('<');
    out.append(name);
    out.appendChar('>');
    appendEscapedText(out, (const char*)p, n);
    out.append("</");
    out.append(name);
    out.appendChar('>');
    return true;
}

// The start tag of a class-named element, not yet closed.
void writeClassStart(StringBuffer& out, uint8_t cls, uint32_t tag, bool constructed)
{
    // The tag is left open so that the caller can either close it as an empty element or go on
    // with content. Whoever calls this has to write one of the two.
    out.appendChar('<');
    out.append(className(cls));
    out.append(" tag=\"");
    out.appendUInt(tag);
    out.append(constructed ? "\" constructed=\"1\"" : "\" constructed=\"0\"");
}

void writeClassEnd(StringBuffer& out, uint8_t cls)
{
    out.append("</");
    out.append(className(cls));
    out.appendChar('>');
}

// A primitive class-named element (other classes, other universal numbers).
void writeRawElement(StringBuffer& out, uint8_t cls, uint32_t tag, const unsigned char* p, unsigned n)
{
    writeClassStart(out, cls, tag, false);
    // Empty content gives a self-closed element, so no end tag may follow.
    if (n == 0) {
        out.append(" />");
        return;
    }
    out.appendChar('>');
    appendBase64Lines(out, p, n);
    writeClassEnd(out, cls);
}

void writeConstructedStart(StringBuffer& out, uint8_t cls, uint32_t tag)
{
    // Only the universal SEQUENCE and SET have element names of their own. A context tag 16 is
    // named after its class, so class and tag must be tested together, here and in
    // writeConstructedEnd.
    if (cls == 0 && (tag == 16 || tag == 17)) {
        out.append(tag == 16 ? "<sequence>" : "<set>");
        return;
    }
    writeClassStart(out, cls, tag, true);
    out.appendChar('>');
}

void writeConstructedEnd(StringBuffer& out, uint8_t cls, uint32_t tag)
{
    if (cls == 0 && (tag == 16 || tag == 17))
        out.append(tag == 16 ? "</sequence>" : "</set>");
    else
        writeClassEnd(out, cls);
}

// DER straight to its XML form, without the item tree: the same decoding
// rules, messages and text as AsnItem::decodeBer followed by toXml (the
// verbose route still builds the tree, and the fuzz target compares the two).
class DirectXmlRenderer {
public:
    DirectXmlRenderer(StringBuffer& out, ExtPtrArray* ext, LogBase& log) : m_out(out), m_ext(ext), m_log(log) {}

    // Renders the items of one level; returns how many were rendered.
    int level(const unsigned char* p, unsigned n, int depth, bool singleItem, bool& abort, unsigned& consumed);

private:
    // False (and the message) for content that does not decode.
    const char* primitive(const AsnHeader& h, const unsigned char* c, unsigned len);
    // Drops what a level that aborted had written, blobs included.
    void rollBack(int textMark, int extMark);

    StringBuffer& m_out;
    // May be null, in which case all octet strings are written inline.
    ExtPtrArray* m_ext;
    LogBase& m_log;
    // This buffer and the next are scratch space, kept between items to reuse their memory. They
    // must be cleared before each use, since the decoders only append.
    std::vector<uint32_t> m_arcs;
    std::vector<uint16_t> m_utf16;
};

// Both marks are sizes taken before the item's start tag was written. Text and blobs have to go
// back together, or later blobs would get indexes that no longer match the text.
void DirectXmlRenderer::rollBack(int textMark, int extMark)
{
    m_out.shortenBy(m_out.getSize() - textMark);
    while (m_ext && m_ext->getSize() > extMark)
        delete m_ext->removeLast();
}

// Writes one primitive element. Every check comes before the first output of its case, so an error
// leaves m_out as it was. The caller must have made sure that len bytes are there.
const char* DirectXmlRenderer::primitive(const AsnHeader& h, const unsigned char* c, unsigned len)
{
    if (h.cls != 0) {
        writeRawElement(m_out, h.cls, h.tag, c, len);
        return nullptr;
    }
    switch (h.tag) {
    case 1:
        if (len != 1)
            return "Invalid ASN.1 - cannot decode boolean.";
        // Only 0xFF, the DER form of true, gives 1.
        m_out.append(c[0] == 0xFF ? "<bool>1</bool>" : "<bool>0</bool>");
        return nullptr;
    case 2:
        if (len < 1)
            return "Invalid ASN.1 - cannot decode integer.";
        m_out.append("<int>");
        // All content octets are written, a leading zero octet included: the content 00 80 is
        // given as both bytes, which keeps the sign readable.
        m_out.appendHex(c, (int)len);
        m_out.append("</int>");
        return nullptr;
    case 3: {
        // The first octet counts the unused bits at the end. The content 04 B7 gives 8 * 1 - 4 = 4
        // bits. A positive result also proves len is at least 2, which the reads of c + 1 and
        // c[len - 1] below depend on.
        int bits = len ? (int)(8 * (len - 1)) - (c[0] & 7) : 0;
        if (bits <= 0)
            return "Invalid ASN.1 - cannot decode bit string.";
        m_out.append("<bits n=\"");
        m_out.appendInt(bits);
        m_out.append("\">");
        // All data octets but the last go out unchanged. The last is masked first: for 04 B7
        // nothing is written here, and B7 & F0 = B0 follows.
        m_out.appendHex(c + 1, (int)len - 2);
        // The unused bits of the last octet are padding.
        unsigned char last = (unsigned char)(c[len - 1] & (0xFF << (c[0] & 7)));
        m_out.appendHex(&last, 1);
        m_out.append("</bits>");
        return nullptr;
    }
    case 4:
        writeOctetsElement(m_out, m_ext, c, len);
        return nullptr;
    case 5:
        m_out.append("<null />");
        return nullptr;
    case 6:
    case 13:
        m_arcs.clear();
        if (!readSubidentifiers(c, len, h.tag == 6, m_arcs))
            return oidError(h.tag);
        writeArcsElement(m_out, h.tag, m_arcs);
        return nullptr;
    case 12:
        m_utf16.clear();
        if (!asnItemDecodeUtf8(c, len, m_utf16))
            return "Invalid ASN.1 - cannot decode UTF-8 string.";
        writeUtf8Element(m_out, m_utf16);
        return nullptr;
    default:
        if (!writeTextElement(m_out, h.tag, c, len))
            writeRawElement(m_out, 0, h.tag, c, len);
        return nullptr;
    }
}

// Walks the items that lie side by side in n bytes and calls itself for the content of constructed
// ones. consumed is added to, not set, so the caller starts it at 0. abort is never cleared here,
// and once it is set the result must be discarded.
int DirectXmlRenderer::level(const unsigned char* p, unsigned n, int depth, bool singleItem, bool& abort,
                             unsigned& consumed)
{
    int count = 0;
    unsigned pos = 0;
    while (pos < n) {
        AsnHeader h;
        if (!nextItemHeader(p, n, pos, consumed, h, m_log, false)) {
            // A header that cannot be read is a tree cut short, not its end.
            abort = abort || !h.endOfContents;
            return count;
        }
        unsigned left = n - pos;
        if (h.constructed) {
            // Under an indefinite length the children may use everything that is left, and their
            // level stops at the marker. For 30 80 05 00 00 00, inner is 4, of which the NULL
            // takes 2 and the marker 2.
            unsigned inner = h.indefinite ? left : h.length;
            if (!h.indefinite && h.length > left) {
                logConstructedOverrun(m_log, h, left);
                abort = true;
                return count;
            }
            // Bounds the recursion, and with it the stack that hostile or garbled nesting could
            // use. derToXml starts both routes at depth 1, so they refuse the same input.
            if (depth >= AsnItem::kMaxDepth) {
                m_log.LogError("ASN.1 nesting is too deep.");
                abort = true;
                return count;
            }
            unsigned used = 0;
            // The pieces must be joined before anything is written, because the total size decides
            // between inline text and a blob. 24 80 04 02 01 02 04 01 03 00 00 becomes one string
            // of the bytes 01 02 03.
            if (h.cls == 0 && h.tag == 4) {
                // BER segmented OCTET STRING: its pieces are joined, which the
                // item decoder already knows how to do.
                ExtPtrArray* pieces =
                    inner > 0 ? AsnItem::decodeBer(p + pos, inner, depth + 1, false, abort, used, m_log, false) : nullptr;
                // Nothing of this item has been written yet, so freeing the pieces is enough and
                // no text has to be taken back.
                if (abort) {
                    m_log.LogInfo("Abort ASN.1 processing...");
                    m_log.LogDataLong("recursiveDepth", depth);
                    delete pieces;
                    return count;
                }
                DataBuffer joined;
                for (int i = 0; pieces && i < pieces->getSize(); ++i)
                    joined.appendBuffer(pieces->elementAtAs<AsnItem>(i)->m_octets);
                // The list owns its items, so they go with it. Their bytes were already copied
                // into joined.
                delete pieces;
                writeOctetsElement(m_out, m_ext, joined.getData(), joined.getSize());
            } else {
                // Taken before the start tag, so that rolling back removes the tag along with the
                // children.
                int textMark = m_out.getSize();
                int extMark = m_ext ? m_ext->getSize() : 0;
                writeConstructedStart(m_out, h.cls, h.tag);
                if (inner > 0)
                    level(p + pos, inner, depth + 1, false, abort, used);
                if (abort) {
                    m_log.LogInfo("Abort ASN.1 processing...");
                    m_log.LogDataLong("recursiveDepth", depth);
                    rollBack(textMark, extMark);
                    return count;
                }
                writeConstructedEnd(m_out, h.cls, h.tag);
            }
            consumed += used;
            pos += used;
            // A definite length counts, whatever its children used.
            if (!h.indefinite && used < inner) {
                consumed += inner - used;
                pos += inner - used;
            }
            ++count;
            // Nested calls pass false, so this can stop only the outermost level.
            if (singleItem)
                return count;
            continue;
        }
        // Has to come before primitive(), which reads h.length bytes with no bound of its own.
        if (h.length > left) {
            m_log.LogError("Data length exceeds remaining amount of ASN.1 data.");
            abort = true;
            return count;
        }
        int textMark = m_out.getSize();
        // Content that does not decode ends this level but does not set abort: the items before it
        // stay, and a parent of definite length moves on to its own end. decodeBer does the same,
        // so the two must be changed together.
        if (const char* error = primitive(h, p + pos, h.length)) {
            m_out.shortenBy(m_out.getSize() - textMark);
            m_log.LogError(error);
            return count;
        }
        ++count;
        consumed += h.length;
        pos += h.length;
    }
    return count;
}

} // namespace

// m_children stays null for primitive items, and also for a joined octet string, which is stored
// as a primitive one.
AsnItem::AsnItem() : m_constructed(false), m_class(0), m_tag(0), m_bool(false), m_bitCount(0), m_children(nullptr) {}

// The list is set to own its items, so this frees the whole subtree. The recursion is no deeper
// than decodeBer allowed the tree to become.
AsnItem::~AsnItem() { delete m_children; }

// Returns a list that the caller must delete, or null for empty input or lack of memory. The list
// also comes back when decoding stopped early and then holds the items read so far, so abort has
// to be checked before it is taken as complete.
ExtPtrArray* AsnItem::decodeBer(const unsigned char* p, unsigned n, int depth, bool singleItem, bool& abort,
                                unsigned& consumed, LogBase& log, bool verbose)
{
    if (!p || n == 0)
        return nullptr;
    ExtPtrArray* list = new (std::nothrow) ExtPtrArray;
    if (!list)
        return nullptr;
    // Deleting the list then deletes its items, which the error paths here and in the callers rely
    // on.
    list->setOwnsObjects(true);
    unsigned pos = 0;
    while (pos < n) {
        AsnHeader h;
        if (!nextItemHeader(p, n, pos, consumed, h, log, verbose)) {
            abort = abort || !h.endOfContents;
            return list;
        }
        unsigned left = n - pos;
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
                logConstructedOverrun(log, h, left);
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
                // Passed on as the verbose flag, so true means that the nested items are logged.
                // The pieces of a segmented octet string are left out of the log.
                bool quiet = verbose && !(h.cls == 0 && h.tag == 4);
                children = decodeBer(p + pos, inner, depth + 1, false, abort, used, log, quiet);
                if (verbose)
                    log.LeaveContext();
            }
            // The children are dropped, and the constructed item itself never enters the list. The
            // level above sees abort and does the same with this list.
            if (abort) {
                log.LogInfo("Abort ASN.1 processing...");
                log.LogDataLong("recursiveDepth", depth);
                delete children;
                return list;
            }
            // The parent moves by what the children used, their end-of-contents marker included,
            // and only then is a definite length made up to its full size.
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
            // m_constructed stays false here, so toXml writes the joined bytes as an ordinary
            // octet string. The pieces are copied before their list is deleted.
            if (h.cls == 0 && h.tag == 4) {
                // BER segmented OCTET STRING: one string of the pieces.
                for (int i = 0; children && i < children->getSize(); ++i)
                    item->m_octets.appendBuffer(children->elementAtAs<AsnItem>(i)->m_octets);
                delete children;
            } else {
                item->m_constructed = true;
                // No child list exists when the content was empty. An empty one is made then, so
                // toXml writes a start and an end tag, just as the direct route does.
                item->m_children = children ? children : new (std::nothrow) ExtPtrArray;
                if (item->m_children)
                    item->m_children->setOwnsObjects(true);
            }
            list->appendPtr(item);
            if (singleItem)
                return list;
            continue;
        }
        // The content below is read only once this has passed, since the header check promised no
        // more than a first byte.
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
        // Tag numbers have their universal meaning only in class 0. The content of other classes
        // is kept as it is and written as base64.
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
                    // The unused-bits octet is not stored, so the last data octet sits at len - 2
                    // in m_octets. bits above 0 means len is at least 2, which keeps that index
                    // valid. For 04 B7 the item holds B0 and a count of 4.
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
                // splitFirst is set for tag 6 alone; the arcs of tag 13 are taken one by one,
                // without a packed first pair.
                if (!readSubidentifiers(c, len, h.tag == 6, item->m_arcs))
                    error = oidError(h.tag);
                else if (verbose) {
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
        // The item is not in the list yet, so it has to be deleted by hand. The items before it
        // are still returned, and abort is left as it was.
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
    // Appends to out without clearing it. For other items the text NOT AN OID is appended, so a
    // caller that needs to tell failure apart has to check the tag itself.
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

// Writes the item and its subtree with the same element writers as the direct route. The cases
// here and those in DirectXmlRenderer::primitive have to be kept in step.
void AsnItem::toXml(StringBuffer& out, ExtPtrArray* ext) const
{
    const unsigned char* octets = m_octets.getData();
    unsigned n = m_octets.getSize();
    if (m_class == 0) {
        if (!m_constructed) {
            switch (m_tag) {
            case 1:
                out.append(m_bool ? "<bool>1</bool>" : "<bool>0</bool>");
                return;
            case 2:
                out.append("<int>");
                if (n)
                    out.appendHex(octets, (int)n);
                else
                    out.append("00");
                out.append("</int>");
                return;
            case 3:
                if (m_bitCount == 0) {
                    out.append("<bits n=\"0\" />");
                    return;
                }
                out.append("<bits n=\"");
                out.appendInt(m_bitCount);
                out.append("\">");
                // Rounds up to whole octets: 18 bits take (18 + 7) / 8 = 3. The padding bits were
                // already cleared by decodeBer.
                out.appendHex(octets, (int)((m_bitCount + 7) / 8));
                out.append("</bits>");
                return;
            case 4:
                writeOctetsElement(out, ext, octets, n);
                return;
            case 5:
                out.append("<null />");
                return;
            case 6:
            case 13:
                writeArcsElement(out, m_tag, m_arcs);
                return;
            case 12:
                writeUtf8Element(out, m_utf16);
                return;
            default:
                if (writeTextElement(out, m_tag, octets, n))
                    return;
                // Universal tags without a text form leave the switch and are written as a raw
                // class-named element below.
                break;
            }
        } else if (m_tag == 16 || m_tag == 17) {
            writeConstructedStart(out, m_class, m_tag);
            for (int i = 0; m_children && i < m_children->getSize(); ++i)
                m_children->elementAtAs<AsnItem>(i)->toXml(out, ext);
            writeConstructedEnd(out, m_class, m_tag);
            return;
        }
    }
    if (!m_constructed) {
        writeRawElement(out, m_class, m_tag, octets, n);
        return;
    }
    writeClassStart(out, m_class, m_tag, true);
    // A null list is written as a self-closed element, while an empty one gets a start and an end
    // tag.
    if (!m_children) {
        out.append(" />");
        return;
    }
    out.appendChar('>');
    for (int i = 0; i < m_children->getSize(); ++i)
        m_children->elementAtAs<AsnItem>(i)->toXml(out, ext);
    writeClassEnd(out, m_class);
}

bool AsnItem::derToXml(const DataBuffer& der, bool singleItem, StringBuffer& out, ExtPtrArray* ext, LogBase& log,
                       bool verbose)
{
    // Cleared first, so that a failure leaves out empty and never with text from an earlier call.
    out.clear();
    if (der.getSize() == 0) {
        log.LogError("Failed to decode DER -- number of bytes in DER is zero.");
        return false;
    }
    bool abort = false;
    unsigned consumed = 0;
    if (!verbose) {
        // The usual route: no item tree, the text written as the DER is read.
        DirectXmlRenderer renderer(out, ext, log);
        // Blobs that were in ext before the call lie below this mark and are left alone when the
        // call fails.
        const int extMark = ext ? ext->getSize() : 0;
        int items = renderer.level(der.getData(), der.getSize(), 1, singleItem, abort, consumed);
        // No items means, for example, that the input starts with an end-of-contents marker or
        // with a primitive that does not decode. That message wins over the one for abort, as it
        // does in the verbose route.
        if (abort || items == 0) {
            // Part of the tree is missing: a reader of the rest would take it for the whole. The
            // blobs of a text that is not given out go with it.
            out.clear();
            while (ext && ext->getSize() > extMark)
                delete ext->removeLast();
            log.LogError(items == 0 ? "DER contains no ASN.1 nodes." : "The DER is cut short or malformed.");
            return false;
        }
        // XML needs a single root, so several items side by side are wrapped in a sequence
        // element: 05 00 05 00 gives two null elements inside one. The count is known only after
        // rendering, hence the prepend.
        if (items > 1) {
            out.prepend("<sequence>");
            out.append("</sequence>");
        }
        return true;
    }
    // Here text and blobs are written only after the whole tree has passed the checks below, so a
    // failure has nothing to take back from out or ext.
    ExtPtrArray* items = decodeBer(der.getData(), der.getSize(), 1, singleItem, abort, consumed, log, verbose);
    if (!items || items->getSize() == 0) {
        delete items;
        log.LogError("DER contains no ASN.1 nodes.");
        return false;
    }
    // The list may hold readable items at this point, but the tree is incomplete, so it is refused
    // as a whole.
    if (abort) {
        delete items;
        log.LogError("The DER is cut short or malformed.");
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
