/*
 * Keeps one certificate both as the bytes it was given and as the XML form of its DER, and answers
 * questions by walking that XML. A load fills both members, and the later calls read what it left.
 * The XML object has one cursor, which the queries move, so they hold the object's lock throughout
 * and start from the root. Since matchesSerialAndIssuerCn calls two other locking methods while it
 * holds the lock, the lock has to allow the same thread in again.
 */
#include "pki/MailX509.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "core/XString.h"
#include "pki/AsnItem.h"

namespace {

// The first step enters tbsCertificate, and the index counts only its SEQUENCE children from 0:
// signature algorithm, issuer, validity, subject, public key. The version and the serial number
// have other tags, so a certificate without a version field does not shift the numbers.
const char kIssuerPath[] = "sequence|sequence[1]|$";
const char kSubjectPath[] = "sequence|sequence[3]|$";

// A BMPString's base64 content as UTF-8.
void appendBmpAsUtf8(const StringBuffer& b64, StringBuffer& out)
{
    DataBuffer be;
    if (!ContentCoding::decodeBase64ToDb(b64.getString(), b64.getSize(), be))
        return;
    const unsigned char* p = be.getData();
    // An odd last byte is dropped, so p[i + 1] stays inside the buffer.
    unsigned n = be.getSize() & ~1u;
    for (unsigned i = 0; i < n; i += 2) {
        unsigned u = (unsigned)p[i] << 8 | p[i + 1];
        // Characters beyond 16 bits come as a surrogate pair: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. The extra i += 2 skips the second half; a half without its
        // partner is passed on as it stands.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < n) {
            unsigned lo = (unsigned)p[i + 2] << 8 | p[i + 3];
            if (lo >= 0xDC00 && lo < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        out.appendUtf8CodePoint(u);
    }
}

// getDistinguishedName scans the whole table without stopping at a hit, so if an OID were listed
// twice the later row would win. An OID that is absent here is written as "OID." and its number.
const struct {
    const char* oid;
    const char* name;
} kX509AttrNames[] = {
    {"1.2.840.113549.1.9.1", "E"},
    {"2.5.4.3", "CN"},
    {"2.5.4.11", "OU"},
    {"2.5.4.10", "O"},
    {"2.5.4.7", "L"},
    {"2.5.4.8", "ST"},
    {"2.5.4.9", "STREET"},
    {"2.5.4.6", "C"},
    {"2.5.4.17", "PostalCode"},
    {"2.5.4.4", "Surname"},
    {"2.5.4.5", "SN"},
    {"2.5.4.12", "Title"},
    {"2.5.4.13", "Description"},
    {"2.5.4.14", "SearchGuide"},
    {"2.5.4.15", "BusinessCategory"},
    {"2.5.4.16", "PostalAddress"},
    {"2.5.4.18", "PostOfficeBox"},
    {"2.5.4.19", "PhysicalDeliveryOfficeName"},
    {"2.5.4.20", "TelephoneNumber"},
    {"2.5.4.23", "FaxNumber"},
    {"0.9.2342.19200300.100.1.25", "DC"},
};

} // namespace

MailX509::MailX509() {}

MailX509::~MailX509() { m_der.clear(); }

bool MailX509::loadDer(const DataBuffer& der, LogBase& log, bool verbose)
{
    MailCritSecLock lock(*this);
    m_der.clear();
    m_xml.clear();
    m_der.appendBuffer(der);
    StringBuffer xml;
    bool ok = AsnItem::derToXml(der, true, xml, nullptr, log, verbose) && m_xml.LoadXml(xml.getString(), true) &&
              m_xml.tagEquals("sequence");
    if (ok) {
        // A certificate starts with the tbsCertificate SEQUENCE, while a PKCS #7 container starts
        // with an OID, so this test turns a .p7b away.
        std::unique_ptr<ClsXml> first(m_xml.getChild(0));
        ok = first && first->tagEquals("sequence");
    }
    if (!ok) {
        m_der.clear();
        m_xml.clear();
    }
    return ok;
}

// Unlike loadDer, this does not check the shape of a plain certificate: true means that the bytes
// could be rendered and parsed. After a .p7b, getDer gives the whole container while the other
// queries read its first certificate.
bool MailX509::loadDerOrP7b(const unsigned char* bytes, unsigned n, LogBase& log, bool verbose)
{
    MailCritSecLock lock(*this);
    m_der.clear();
    m_xml.clear();
    m_der.append(bytes, n);
    StringBuffer xml;
    if (!AsnItem::derToXml(m_der, true, xml, nullptr, log, verbose) || !m_xml.LoadXml(xml.getString(), true))
        return false;
    std::unique_ptr<ClsXml> first(m_xml.getChild(0));
    if (first && first->tagEquals("oid")) {
        std::unique_ptr<ClsXml> cert(m_xml.copyCursor());
        XString none;
        LogNull quiet;
        // The steps are the content wrapper, SignedData, its certificates field and the first
        // certificate there. If the path does not match, the document stays as loaded.
        if (cert->pathCommand("contextSpecific|sequence|contextSpecific|sequence|$", none, quiet)) {
            log.LogInfo("Loading PKCS7 (p7b) certificate...");
            StringBuffer certXml;
            // The certificate's XML has to be copied out before m_xml is cleared, because it is
            // taken from that same document.
            cert->getXml(certXml);
            cert.reset();
            first.reset();
            m_xml.clear();
            if (!m_xml.LoadXml(certXml.getString(), true))
                return false;
        }
    }
    return true;
}

void MailX509::getDer(DataBuffer& out)
{
    MailCritSecLock lock(*this);
    out.clear();
    out.appendBuffer(m_der);
}

// The digits are added to whatever out already holds; on failure out is left alone.
bool MailX509::getSerial(XString& out)
{
    MailCritSecLock lock(*this);
    m_xml.moveToRoot();
    XString serial;
    LogNull quiet;
    if (!m_xml.pathCommand("sequence|int|*", serial, quiet))
        return false;
    // An odd count gets a leading zero, so that "ABC" becomes "0ABC" and two digits stand for each
    // byte.
    if (serial.getUtf8Sb().getSize() % 2)
        out.appendUtf8("0");
    out.appendUtf8(serial.getUtf8());
    return true;
}

bool MailX509::matchesSerialAndIssuerCn(const char* serialHex, const char* issuerCn, LogBase& log)
{
    MailCritSecLock lock(*this);
    // Null counts as an empty string for both arguments. A serial number "1a2" is padded to "01a2"
    // and so matches a stored "01A2".
    StringBuffer want(serialHex ? serialHex : "");
    if (want.getSize() % 2)
        want.prepend("0");
    XString have;
    if (!getSerial(have) || !have.getUtf8Sb().equalsIgnoreCaseSb(want))
        return false;
    XString cn;
    return getIssuerPart("2.5.4.3", cn, log) && cn.getUtf8Sb().equals(issuerCn ? issuerCn : "");
}

bool MailX509::getIssuerPart(const char* oid, XString& out, LogBase& log)
{
    MailCritSecLock lock(*this);
    out.clear();
    m_xml.moveToRoot();
    XString none;
    LogNull quiet;
    if (!m_xml.pathCommand(kIssuerPath, none, quiet)) {
        log.LogError("Cannot get certificate issuer value (1)");
        m_xml.moveToRoot();
        return false;
    }
    bool ok = false;
    // Each path finds the oid element with this content, steps up to its parent and reads the
    // sibling with the given string tag. The cursor is not set back between tries, so the loop
    // counts on a failed path leaving it on the issuer Name.
    for (const char* type : {"printable", "utf8", "ia5", "t61"}) {
        std::string path = std::string("/C/oid,") + oid + "|..|" + type + "|*";
        if ((ok = m_xml.pathCommand(path.c_str(), out, quiet)) == true)
            break;
    }
    if (!ok) {
        // A BMPString appears under the tag "universal" with base64 content, so it needs
        // converting and cannot join the loop above.
        std::string path = std::string("/C/oid,") + oid + "|..|universal|*";
        XString b64;
        ok = m_xml.pathCommand(path.c_str(), b64, quiet);
        if (ok) {
            StringBuffer text;
            appendBmpAsUtf8(b64.getUtf8Sb(), text);
            out.appendUtf8(text.getString());
        }
    }
    m_xml.moveToRoot();
    return ok;
}

bool MailX509::getDistinguishedName(bool subject, bool withNames, XString& out, LogBase& log)
{
    MailCritSecLock lock(*this);
    m_xml.moveToRoot();
    XString none;
    LogNull quiet;
    if (!m_xml.pathCommand(subject ? kSubjectPath : kIssuerPath, none, quiet)) {
        m_xml.moveToRoot();
        return false;
    }
    // Text already in out is kept and continued after a comma. Working on a copy leaves out
    // unchanged when the path fails.
    StringBuffer text(out.getUtf8());
    for (int i = 0; i < m_xml.get_NumChildren(); ++i) {
        std::unique_ptr<ClsXml> set(m_xml.getChild(i));
        // A malformed entry is logged and passed over; the result is still true with the remaining
        // entries.
        if (!set->tagEquals("set")) {
            log.LogError("DistinguishedName: Expected set.");
            continue;
        }
        std::unique_ptr<ClsXml> attr(set->getChild(0));
        if (!attr || !attr->tagEquals("sequence")) {
            log.LogError("DistinguishedName: Expected sequence.");
            continue;
        }
        std::unique_ptr<ClsXml> oid(attr->getChild(0));
        if (!oid || !oid->tagEquals("oid")) {
            log.LogError("DistinguishedName: Expected oid.");
            continue;
        }
        std::unique_ptr<ClsXml> value(attr->getChild(1));
        if (!value)
            continue;
        // The separator is written only once a value is known to exist, so skipped entries leave
        // no stray commas.
        if (text.getSize())
            text.append(", ");
        if (withNames) {
            StringBuffer o;
            oid->get_Content(o);
            const char* name = nullptr;
            for (const auto& n : kX509AttrNames)
                if (o.equals(n.oid))
                    name = n.name;
            if (name) {
                text.append(name);
            } else {
                text.append("OID.");
                text.append(o.getString());
            }
            text.append("=");
        }
        StringBuffer v, raw;
        value->get_Content(raw);
        if (value->tagEquals("universal"))
            appendBmpAsUtf8(raw, v);
        else
            v.setSb(raw);
        // Commas separate the entries, so a value a,b is written as "a,b" in quotes.
        bool quote = strchr(v.getString(), ',') != nullptr;
        if (quote)
            text.append("\"");
        text.append(v.getString());
        if (quote)
            text.append("\"");
    }
    m_xml.moveToRoot();
    out.clear();
    out.appendUtf8(text.getString());
    return true;
}

bool MailX509::getPublicKey(DataBuffer& out)
{
    MailCritSecLock lock(*this);
    out.clear();
    m_xml.moveToRoot();
    XString hex;
    LogNull quiet;
    // Index 4 is the fifth SEQUENCE of tbsCertificate, the subject public key information; its bit
    // string is held as hexadecimal.
    bool ok = m_xml.pathCommand("sequence|sequence[4]|bits|*", hex, quiet) && hex.getUtf8Sb().decodeHexInto(out);
    m_xml.moveToRoot();
    return ok;
}
