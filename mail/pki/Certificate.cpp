/*
 * Builds certificate objects from DER, a .p7b, a CryptoAPI context or an already parsed
 * certificate, and answers questions about them. Each factory loads the bytes into m_x509 and then
 * has readFields walk the decoded ASN.1 tree, which copies names, serial, key, signature, dates
 * and extensions into members; if either step fails, the caller gets null. The name and time
 * helpers turn ASN.1 nodes into text for readFields and getSubjectPart. The private key and the
 * platform object are optional: they come with a CryptoAPI context, are set by the caller, or are
 * fetched when getPrivateKeyDer or ensureMsCertificate first needs them.
 */
#include "pki/Certificate.h"

#include <cstring>

#include <new>

#include "core/LogBase.h"
#include "crypto/Rsa.h"
#include "core/XString.h"
#include "pki/Asn1.h"
#include "pki/MailX509.h"
#include "pki/MsCertificate.h"

namespace {

// Used in both directions: nameToText looks up the short name of an OID, and namePart compares a
// requested name with it. An attribute not listed here cannot be found by namePart and appears in
// the text under its dotted OID.
const struct {
    const char* oid;
    const char* name;
} kDnNames[] = {
    {"2.5.4.3", "CN"},          {"2.5.4.6", "C"},           {"2.5.4.7", "L"},  {"2.5.4.8", "S"},
    {"2.5.4.10", "O"},          {"2.5.4.11", "OU"},         {"2.5.4.12", "T"}, {"2.5.4.4", "SN"},
    {"2.5.4.42", "G"},          {"2.5.4.5", "SERIALNUMBER"}, {"2.5.4.9", "STREET"},
    {"1.2.840.113549.1.9.1", "E"}, {"0.9.2342.19200300.100.1.25", "DC"},
};

const char* dnName(const StringBuffer& oid)
{
    for (const auto& n : kDnNames)
        if (oid.equals(n.oid))
            return n.name;
    return nullptr;
}

// Calls f(attrName, oid, valueNode) for every attribute of a Name.
template <class F> bool eachAttribute(const Asn1& name, F f)
{
    // A malformed element stops the walk, but f has already run for the attributes before it, so a
    // caller can hold partial output together with a false result. An empty Name succeeds without
    // calling f.
    if (!name.isUniversal(kAsnSequence))
        return false;
    for (int i = 0; i < name.numChildren(); ++i) {
        const Asn1* rdn = name.child(i);
        if (!rdn->isUniversal(kAsnSet))
            return false;
        // An RDN is a SET and may hold several attributes. They are reported just like attributes
        // of separate RDNs, so the grouping is lost.
        for (int j = 0; j < rdn->numChildren(); ++j) {
            const Asn1* atv = rdn->child(j);
            StringBuffer oid;
            if (!atv->isUniversal(kAsnSequence) || !atv->child(0) || !atv->child(0)->getOid(oid) || !atv->child(1))
                return false;
            f(dnName(oid), oid, *atv->child(1));
        }
    }
    return true;
}

} // namespace

bool asnTimeToText(const Asn1& time, StringBuffer& out)
{
    out.clear();
    bool utc = time.isUniversal(kAsnUtcTime);
    if (!utc && !time.isUniversal(kAsnGeneralizedTime))
        return false;
    const char* p = reinterpret_cast<const char*>(time.content());
    size_t n = time.contentLength();
    size_t digits = 0;
    while (digits < n && p[digits] >= '0' && p[digits] <= '9')
        ++digits;
    // YYMMDDHHMM[SS]Z or YYYYMMDDHHMMSS[.fff]Z; only UTC ("Z") forms are read.
    size_t yearLen = utc ? 2 : 4;
    // After the year, eight digits run from month to minute and ten include the seconds; nine fail
    // the even test. UTCTime therefore needs 10 or 12 digits and GeneralizedTime 12 or 14.
    if (digits < yearLen + 8 || digits > yearLen + 10 || (digits - yearLen) % 2 != 0)
        return false;
    // Two-digit years 00 to 49 mean 20xx and 50 to 99 mean 19xx, so the first digit decides.
    // "2501311200Z" becomes "20250131120000": the century goes in front and the missing seconds
    // become 00.
    if (utc)
        out.append(p[0] < '5' ? "20" : "19");
    out.appendN(p, (int)digits);
    if (digits == yearLen + 8)
        out.append("00");
    return true;
}

bool nameToText(const Asn1& name, StringBuffer& out)
{
    out.clear();
    return eachAttribute(name, [&](const char* n, const StringBuffer& oid, const Asn1& v) {
        StringBuffer value;
        // A value that cannot be read as a string is left out together with its name, and the walk
        // goes on.
        if (!v.getStringUtf8(value))
            return;
        if (!out.isEmpty())
            out.append(", ");
        out.append(n ? n : oid.getString());
        out.appendChar('=');
        out.appendSb(value);
    });
}

bool namePart(const Asn1& name, const char* attr, StringBuffer& out)
{
    out.clear();
    bool found = false;
    eachAttribute(name, [&](const char* n, const StringBuffer&, const Asn1& v) {
        // Once a value has been read, later attributes of the same name leave out alone, so of two
        // OUs the first wins. If the first cannot be read, the next one is tried.
        if (!found && n && StringBuffer(n).equalsIgnoreCase(attr))
            found = v.getStringUtf8(out);
    });
    return found;
}

Certificate::Certificate() {}
Certificate::~Certificate() { m_privateKeyDer.secureClear(); }

namespace {
// The first certificate of a PKCS #7 ContentInfo (a .p7b): the same element
// the XML reader selects, "contextSpecific|sequence|contextSpecific|sequence".
const Asn1* firstP7bCertificate(const Asn1& root)
{
    // In a plain certificate child 0 is the TBSCertificate SEQUENCE and not an OID, so this test
    // tells the two forms apart. The node returned belongs to root's tree and must not be used
    // after root is gone.
    const Asn1* oid = root.child(0);
    const Asn1* ctx = root.child(1);
    if (!oid || !oid->isUniversal(kAsnOid) || !ctx || !ctx->isContext(0))
        return nullptr;
    const Asn1* sd = ctx->child(0);
    if (!sd || !sd->isUniversal(kAsnSequence))
        return nullptr;
    for (int i = 0; i < sd->numChildren(); ++i) {
        const Asn1* set = sd->child(i);
        // The version, digest algorithms and content info of a SignedData come first and have
        // universal tags, so they are passed over here.
        if (set->tagClass() != kAsnContext)
            continue;
        for (int j = 0; j < set->numChildren(); ++j)
            if (set->child(j)->isUniversal(kAsnSequence))
                return set->child(j);
        return nullptr;
    }
    return nullptr;
}
} // namespace

Certificate* Certificate::fromDer(const unsigned char* bytes, unsigned n, LogBase& log, bool verbose)
{
    std::unique_ptr<Certificate> c(new (std::nothrow) Certificate);
    if (!c || !c->m_x509.loadDerOrP7b(bytes, n, log, verbose))
        return nullptr;
    DataBuffer der;
    der.append(bytes, n);
    // Errors of this first decoding are muted: if it gives no tree, readFields decodes der again
    // below, this time with the caller's log.
    LogNull quiet;
    std::unique_ptr<Asn1> root(Asn1::decodeDb(der, quiet));
    const Asn1* first = root ? firstP7bCertificate(*root) : nullptr;
    if (first) {
        // A .p7b's own bytes are no certificate: CryptoAPI refuses them and
        // clone's strict load fails on them. Keep the certificate it carries.
        DataBuffer certDer;
        if (!first->appendEncoding(certDer) || !c->m_x509.loadDer(certDer, log, verbose))
            return nullptr;
        // From here on der must hold the inner certificate. The tree in root still describes the
        // container, so readFields has to decode these bytes instead.
        der.clear();
        der.appendBuffer(certDer);
    }
    // A plain certificate is read from the tree decoded above, not decoded again.
    const bool read = root && !first ? c->readFields(root.get(), log) : c->readFields(der, log);
    if (!read)
        return nullptr;
    return c.release();
}

Certificate* Certificate::fromMsCertificate(MsCertificate* ms, bool skipPrivateKeyAccess, LogBase& log)
{
    std::unique_ptr<MsCertificate> owned(ms);
    std::unique_ptr<Certificate> c(new (std::nothrow) Certificate);
    DataBuffer der;
    if (!ms || !c || !ms->getDer(der, log) || !c->m_x509.loadDer(der, log, false) || !c->readFields(der, log))
        return nullptr;
    c->m_ms = std::move(owned);
    DataBuffer key;
    bool notExportable = false;
    // A key that cannot be exported does not fail the load. The certificate is returned without
    // one, and getPrivateKeyDer can try again later.
    if (c->m_ms->exportPrivateKeyToDer(skipPrivateKeyAccess, key, notExportable, log) && key.getSize())
        c->m_privateKeyDer.appendBuffer(key);
    key.secureClear();
    return c.release();
}

Certificate* createCertFromMsContext(const void* ctx, bool skipPrivateKeyAccess, LogBase& log)
{
    if (!ctx)
        return nullptr;
    // With true the wrapper keeps its own duplicate of the context, so the caller still has to
    // free the one it passed.
    MsCertificate* ms = new (std::nothrow) MsCertificate(ctx, true);
    return ms ? Certificate::fromMsCertificate(ms, skipPrivateKeyAccess, log) : nullptr;
}

Certificate* Certificate::fromX509(MailX509& x509, LogBase& log)
{
    DataBuffer der;
    x509.getDer(der);
    return fromDer(der.getData(), der.getSize(), log, false);
}

bool Certificate::getIssuerDnValues(XString& out, LogBase& log) const
{
    out.clear();
    return m_x509.getDistinguishedName(false, false, out, log);
}

bool Certificate::getSubjectDnValues(XString& out, LogBase& log) const
{
    out.clear();
    return m_x509.getDistinguishedName(true, false, out, log);
}

bool Certificate::getSerial(XString& out) const { return m_x509.getSerial(out); }

bool Certificate::getDer(DataBuffer& out) const
{
    m_x509.getDer(out);
    return out.getSize() != 0;
}

Certificate* Certificate::clone() const
{
    LogNull log;
    DataBuffer der;
    // The fields are read again from the DER, so one added to readFields needs no change here. The
    // platform object and the private key are not part of the DER and are copied separately.
    m_x509.getDer(der);
    std::unique_ptr<Certificate> c(new (std::nothrow) Certificate);
    if (!c || !c->m_x509.loadDer(der, log, false) || !c->readFields(der, log))
        return nullptr;
    if (m_ms)
        c->m_ms.reset(m_ms->clone());
    c->m_privateKeyDer.appendBuffer(m_privateKeyDer);
    return c.release();
}

bool Certificate::ensureMsCertificate(LogBase& log)
{
    if (m_ms)
        return true;
    DataBuffer der;
    m_x509.getDer(der);
    m_ms.reset(MsCertificate::createFromDer(der, log));
    // The known key is handed over only when the platform object is made here, so setPrivateKeyDer
    // has to come before that for the key to reach m_ms.
    if (m_ms && m_privateKeyDer.getSize())
        m_ms->setPrivateKeyDer(m_privateKeyDer);
    return m_ms != nullptr;
}

void Certificate::setPrivateKeyDer(const DataBuffer& der)
{
    m_privateKeyDer.secureClear();
    m_privateKeyDer.appendBuffer(der);
}

bool Certificate::getPrivateKeyDer(DataBuffer& out, bool& notExportable, LogBase& log)
{
    // The first pass asks for the signing key, the second for the exchange key. A successful
    // export stays in m_privateKeyDer, so later calls return it without going to CryptoAPI.
    for (int pass = 0; pass < 2; ++pass) {
        bool exchange = pass == 1;
        out.clear();
        notExportable = false;
        if (m_privateKeyDer.getSize())
            return out.appendBuffer(m_privateKeyDer);
        log.LogInfo("Getting private key via Crypto API...");
        if (!ensureMsCertificate(log))
            return false;
        log.LogInfo(exchange ? "Getting private key for key exchange (i.e. encryption)" : "Getting private key for signing");
        m_ms->setKeyExchange(exchange);
        if (checkPrivateKey(*m_ms, log) && m_ms->exportPrivateKeyToDer(false, m_privateKeyDer, notExportable, log) &&
            m_privateKeyDer.getSize())
            return out.appendBuffer(m_privateKeyDer);
    }
    return false;
}

bool Certificate::readFields(const DataBuffer& der, LogBase& log)
{
    std::unique_ptr<Asn1> root(Asn1::decodeDb(der, log));
    return readFields(root.get(), log);
}

bool Certificate::readFields(const Asn1* root, LogBase& log)
{
    const Asn1* tbs = root ? root->child(0) : nullptr;
    // The three children are the TBSCertificate, the signature algorithm and the signature. A PKCS
    // #7 ContentInfo has at most two, so it is refused here.
    if (!root || !root->isUniversal(kAsnSequence) || root->numChildren() != 3 || !tbs ||
        !tbs->isUniversal(kAsnSequence)) {
        log.LogError("Not an X.509 certificate.");
        return false;
    }
    // TBSCertificate: [0] version (optional), serial, signature alg, issuer,
    // validity, subject, subjectPublicKeyInfo, extensions in [3].
    int i = tbs->child(0) && tbs->child(0)->isContext(0) ? 1 : 0;
    // With a version element i is 1, which puts the issuer at child 3, the subject at 5 and the
    // key at 6. A version 1 certificate omits it, so i is 0 and they are at 2, 4 and 5.
    const Asn1* serial = tbs->child(i);
    const Asn1* issuer = tbs->child(i + 2);
    const Asn1* subject = tbs->child(i + 4);
    const Asn1* spki = tbs->child(i + 5);
    if (!serial || !serial->getUnsignedInteger(m_serial) || !issuer || !issuer->isUniversal(kAsnSequence) ||
        !subject || !subject->isUniversal(kAsnSequence) || !spki || !spki->isUniversal(kAsnSequence)) {
        log.LogError("Invalid TBSCertificate.");
        return false;
    }
    // The signature is computed over this encoding, so it is stored whole. This and the calls
    // below append to members, so readFields must succeed only once per object; the factories call
    // it on a new one.
    tbs->appendEncoding(m_tbs);
    const Asn1* sigAlg = root->child(1);
    if (sigAlg && sigAlg->child(0))
        sigAlg->child(0)->getOid(m_sigAlgOid);
    if (root->child(2))
        root->child(2)->getBitStringBytes(m_signature);
    // Like the signature parts above, dates that cannot be read do not refuse the certificate, so
    // code that needs them must check for empty.
    const Asn1* validity = tbs->child(i + 3);
    if (validity && validity->isUniversal(kAsnSequence) && validity->numChildren() == 2) {
        asnTimeToText(*validity->child(0), m_notBefore);
        asnTimeToText(*validity->child(1), m_notAfter);
    }
    issuer->appendEncoding(m_issuerDer);
    subject->appendEncoding(m_subjectDer);
    spki->appendEncoding(m_spki);
    nameToText(*issuer, m_issuerText);
    nameToText(*subject, m_subjectText);
    // Found by tag and not by position, because the optional unique identifiers [1] and [2] may
    // stand before the extensions.
    const Asn1* ext = tbs->findChild(kAsnContext, 3);
    const Asn1* list = ext ? ext->child(0) : nullptr;
    for (int e = 0; list && e < list->numChildren(); ++e) {
        const Asn1* x = list->child(e);
        if (x->child(0) && x->child(0)->oidEquals("2.5.29.19")) {
            // BasicConstraints ::= SEQUENCE { cA BOOLEAN DEFAULT FALSE, ... }
            DataBuffer inner;
            // The value is the last child whether or not the optional critical flag is there:
            // child 2 of OID, TRUE, OCTET STRING, but child 1 of OID, OCTET STRING.
            const Asn1* value = x->child(x->numChildren() - 1);
            // The extension being present already rules out -1. An empty SEQUENCE means the
            // default FALSE and stays 0; only an explicit TRUE gives 1.
            m_ca = 0;
            if (value && value->getOctets(inner)) {
                std::unique_ptr<Asn1> bc(Asn1::decodeDb(inner, log));
                const Asn1* flag = bc ? bc->child(0) : nullptr;
                if (flag && flag->isUniversal(kAsnBoolean) && flag->contentLength() == 1 && flag->content()[0])
                    m_ca = 1;
            }
        }
        if (x->child(0) && x->child(0)->oidEquals("2.5.29.14")) {
            DataBuffer inner;
            const Asn1* value = x->child(x->numChildren() - 1);
            // The key identifier is an OCTET STRING inside the extension's own OCTET STRING, so
            // two layers come off: a 20-byte identifier arrives as 22 bytes in inner.
            if (value && value->getOctets(inner)) {
                std::unique_ptr<Asn1> ski(Asn1::decodeDb(inner, log));
                if (ski && ski->isUniversal(kAsnOctetString))
                    ski->getOctets(m_subjectKeyId);
            }
        }
    }
    return true;
}

bool Certificate::getIssuerPart(const char* part, XString& out, LogBase& log) const
{
    // The issuer parts a caller may ask for, by their short names (exact), and the attribute
    // each one reads.
    static const struct {
        const char* part;
        const char* oid;
    } kParts[] = {{"CN", "2.5.4.3"},  {"C", "2.5.4.6"},   {"L", "2.5.4.7"},
                  {"O", "2.5.4.10"},  {"OU", "2.5.4.11"}, {"S", "2.5.4.8"},
                  {"E", "1.2.840.113549.1.9.1"}};
    out.clear();
    for (const auto& p : kParts) {
        if (!part || strcmp(part, p.part) != 0)
            continue;
        return m_x509.getIssuerPart(p.oid, out, log);
    }
    log.LogError("Unrecognized certificate issuer part");
    log.LogData("part", part ? part : "");
    return false;
}

bool Certificate::getSubjectPart(const char* attr, StringBuffer& out) const
{
    // Unlike getIssuerPart, this decodes the stored Name, ignores the case of attr and knows all
    // the names in kDnNames, such as "SN" or "DC".
    LogNull log;
    std::unique_ptr<Asn1> n(Asn1::decodeDb(m_subjectDer, log));
    return n && namePart(*n, attr, out);
}

bool Certificate::loadPublicKey(RsaKey& key, LogBase& log) const { return key.loadPublicDer(m_spki, log); }

bool Certificate::matchesIssuerSerial(const DataBuffer& issuerDer, const DataBuffer& serial) const
{
    // Names are compared as encoded bytes, so the same text as PrintableString and as UTF8String
    // does not match. A serial encoded as 00 9A is held as 9A, and the caller must pass it that
    // way.
    return m_serial.equals(serial) && m_issuerDer.equals(issuerDer);
}
