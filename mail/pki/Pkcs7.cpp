#include "pki/Pkcs7.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/XString.h"
#include "mime/ClsXml.h"
#include "crypto/DigestAlg.h"
#include "crypto/Rsa.h"
#include "mime/ClsCrypt.h"
#include "pki/AlgorithmIdentifier.h"
#include "pki/Asn1.h"
#include "pki/AsnItem.h"
#include "pki/CertChain.h"
#include "pki/Pkcs12.h"
#include "pki/Pkcs7Enveloped.h"
#include "pki/Certificate.h"
#include "pki/SystemCerts.h"

namespace {

const struct {
    const char* oid;
    int hashId;
} kDigestOids[] = {
    {"1.3.14.3.2.26", 1},           {"2.16.840.1.101.3.4.2.1", 7}, {"2.16.840.1.101.3.4.2.2", 2},
    {"2.16.840.1.101.3.4.2.3", 3},  {"1.2.840.113549.2.5", 5},     {"1.2.840.113549.2.2", 4},
    // The hash named by an RSA signature algorithm.
    {"1.2.840.113549.1.1.5", 1},    {"1.2.840.113549.1.1.11", 7},  {"1.2.840.113549.1.1.12", 2},
    {"1.2.840.113549.1.1.13", 3},   {"1.2.840.113549.1.1.4", 5},
};

int hashIdOfOid(const StringBuffer& oid)
{
    for (const auto& d : kDigestOids)
        if (oid.equals(d.oid))
            return d.hashId;
    return 0;
}

bool isRsaSignatureOid(const StringBuffer& oid)
{
    return oid.equals("1.2.840.113549.1.1.1") || (oid.beginsWith("1.2.840.113549.1.1.") && hashIdOfOid(oid));
}

bool readCertId(const Asn1& sid, CertId& id)
{
    if (sid.isContext(0))
        return sid.getOctets(id.subjectKeyId) && id.subjectKeyId.getSize() > 0;
    const Asn1* issuer = sid.child(0);
    const Asn1* serial = sid.child(1);
    return sid.isUniversal(kAsnSequence) && issuer && issuer->isUniversal(kAsnSequence) && serial &&
           issuer->appendEncoding(id.issuerDer) && serial->getUnsignedInteger(id.serial);
}

void logCertId(const CertId& id, LogBase& log)
{
    if (id.bySubjectKeyId()) {
        log.LogDataHex("subjectKeyIdentifier", id.subjectKeyId.getData(), id.subjectKeyId.getSize());
        return;
    }
    log.LogDataHex("certSerialNumber", id.serial.getData(), id.serial.getSize());
    LogNull quiet;
    std::unique_ptr<Asn1> issuer(Asn1::decodeDb(id.issuerDer, quiet));
    StringBuffer cn;
    if (issuer && namePart(*issuer, "CN", cn))
        log.LogData("certIssuerCN", cn.getString());
}

} // namespace

Pkcs7::Pkcs7() : m_type(kNone), m_content(nullptr), m_hasEmbeddedContent(false)
{
    m_certs.setOwnsObjects(true);
    m_signerCerts.setOwnsObjects(true);
}

Pkcs7::~Pkcs7() { clear(); }

void Pkcs7::clear()
{
    m_type = kNone;
    m_content = nullptr;
    m_dataContent.reset();
    m_digestedData.reset();
    m_encryptedData.reset();
    m_seData.reset();
    m_envelopedData.reset();
    m_root.reset();
    m_certs.removeAllObjects();
    m_signerCerts.removeAllObjects();
    m_data.secureClear();
    m_hasEmbeddedContent = false;
}

bool Pkcs7::loadPkcs7Der(const DataBuffer& der, const char* password, bool& useMsCrypto, LogBase& log, bool verbose)
{
    useMsCrypto = false;
    clear();
    LogContextExitor ctx(log, "Pkcs7_load");
    m_root.reset(Asn1::decodeDb(der, log));
    if (!m_root) {
        log.LogError("Failed to decode DER.");
        return false;
    }
    const Asn1* type = m_root->child(0);
    const Asn1* explicit0 = m_root->child(1);
    StringBuffer oid;
    if (!m_root->isUniversal(kAsnSequence)) {
        log.LogError("Expected PKCS7 to begin with a sequence tag.");
        clear();
        return false;
    }
    if (!type || !type->getOid(oid)) {
        log.LogError("Expected oid tag for 1st child in PKCS7");
        clear();
        return false;
    }
    if (verbose)
        log.LogData("contentType", oid.getString());
    if (!oid.equals("1.2.840.113549.1.7.2")) {
        // Every other content is read from the XML form of the DER.
        m_root.reset();
        StringBuffer xml;
        ExtPtrArray blobs;
        blobs.setOwnsObjects(true);
        if (!AsnItem::derToXml(der, true, xml, &blobs, log, verbose)) {
            log.LogError("Failed to decode DER.");
            return false;
        }
        return loadXml(xml, &blobs, true, password, useMsCrypto, log, verbose);
    }
    m_content = explicit0 && explicit0->isContext(0) ? explicit0->child(0) : nullptr;
    m_type = kSignedData;
    bool ok = m_content && loadSignedData(*m_content, useMsCrypto, log);
    if (!ok)
        clear();
    return ok;
}

const DataBuffer& Pkcs7::contentBytes() const
{
    if (m_dataContent)
        return m_dataContent->m_data;
    if (m_encryptedData)
        return m_encryptedData->m_content;
    return m_data;
}

bool Pkcs7::loadXml(StringBuffer& xml, ExtPtrArray* blobs, bool clearXmlText, const char* password, bool& useMsCrypto,
                    LogBase& log, bool verbose)
{
    useMsCrypto = false;
    clear();
    ClsXml root;
    bool loaded = root.LoadXml(xml.getString(), true);
    if (clearXmlText)
        xml.clear();
    LogContextExitor ctx(log, "Pkcs7_loadXml");
    std::unique_ptr<ClsXml> first(loaded ? root.getChild(0) : nullptr);
    if (!loaded || !root.tagEquals("sequence")) {
        log.LogError("Expected PKCS7 to begin with a sequence tag.");
        return false;
    }
    if (!first || !first->tagEquals("oid")) {
        log.LogError("Expected oid tag for 1st child in PKCS7");
        return false;
    }
    StringBuffer oid;
    first->get_Content(oid);
    bool ok = false;
    if (oid.equals("1.2.840.113549.1.7.1")) {
        m_type = kData;
        m_dataContent.reset(new (std::nothrow) Pkcs7_Data);
        ok = m_dataContent && m_dataContent->loadXml(root, blobs, log);
    } else if (oid.equals("1.2.840.113549.1.7.6")) {
        m_type = kEncryptedData;
        m_encryptedData.reset(new (std::nothrow) Pkcs7_EncryptedData);
        ok = m_encryptedData && m_encryptedData->loadXml(root, blobs, password, log, verbose);
    } else if (oid.equals("1.2.840.113549.1.7.4")) {
        m_type = kSignedAndEnveloped;
        m_seData.reset(new (std::nothrow) Pkcs7_SeData);
    } else if (oid.equals("1.2.840.113549.1.7.5")) {
        m_type = kDigestedData;
        m_digestedData.reset(new (std::nothrow) Pkcs7_DigestedData);
    } else if (oid.equals("1.2.840.113549.1.7.3")) {
        m_type = kEnvelopedData;
        m_envelopedData.reset(new (std::nothrow) Pkcs7_EnvelopedData);
        ok = m_envelopedData && m_envelopedData->loadXml(root, blobs, log, verbose);
    } else if (oid.equals("1.2.840.113549.1.7.2")) {
        log.LogError("SignedData is loaded from its DER.");
    } else {
        log.LogData("UnexpectedOid", oid.getString());
    }
    if (!ok)
        clear();
    return ok;
}

bool decodeAsnOctets(ClsXml& node, ExtPtrArray* blobs, DataBuffer& out)
{
    StringBuffer text;
    node.get_Content(text);
    if (blobs && text.getSize() <= 5 && node.hasAttrWithValue("src", "ext")) {
        DataBuffer* blob = blobs->elementAtAs<DataBuffer>(atoi(text.getString()));
        return blob && out.appendBuffer(*blob);
    }
    DataBuffer bytes;
    return ContentCoding::decodeBase64ToDb(text.getString(), text.getSize(), bytes) && out.appendBuffer(bytes);
}

bool Pkcs7_Data::loadXml(ClsXml& root, ExtPtrArray* blobs, LogBase& log)
{
    if (!root.tagEquals("sequence")) {
        log.LogError("PKCS7 Data root tag must be a sequence.");
        return false;
    }
    if (root.get_NumChildren() != 2) {
        log.LogError("PKCS7 Data must have 2 top-level children.");
        return false;
    }
    std::unique_ptr<ClsXml> oid(root.getChild(0));
    std::unique_ptr<ClsXml> explicit0(root.getChild(1));
    if (!oid->tagEquals("oid")) {
        log.LogError("PKCS7 Data -- 1st child must be oid.");
        return false;
    }
    if (!oid->contentEquals("1.2.840.113549.1.7.1")) {
        log.LogError("PKCS7 Data -- oid must be 1.2.840.113549.1.7.1");
        return false;
    }
    if (!explicit0->tagEquals("contextSpecific")) {
        log.LogError("PKCS7 Data -- 2nd child must be contextSpecific.");
        return false;
    }
    std::unique_ptr<ClsXml> octets(explicit0->getChild(0));
    if (!octets || !octets->tagEquals("octets")) {
        log.LogError("PKCS7 Data -- contextSpecific child should be octets");
        return false;
    }
    m_data.clear();
    decodeAsnOctets(*octets, blobs, m_data);
    log.LogInfo("PKCS7 Data");
    log.LogDataLong("dataSize", (int)m_data.getSize());
    return true;
}

bool Pkcs7_EncryptedData::loadXml(ClsXml& root, ExtPtrArray* blobs, const char* password, LogBase& log, bool verbose)
{
    LogContextExitor ctx(log, "Pkcs7_EncryptedData");
    if (!root.tagEquals("sequence")) {
        log.LogError("PKCS7 EncryptedData root tag must be a sequence.");
        return false;
    }
    std::unique_ptr<ClsXml> oid(root.getChild(0));
    if (!oid || !oid->tagEquals("oid") || !oid->contentEquals("1.2.840.113549.1.7.6")) {
        // The text names the Data OID: callers match on it as it stands.
        log.LogError("PKCS7 EncryptedData -- first child must be oid with 1.2.840.113549.1.7.1");
        return false;
    }
    m_content.clear();
    std::unique_ptr<ClsXml> alg(root.copyCursor());
    XString none;
    LogNull quiet;
    if (!alg || !alg->pathCommand("contextSpecific|sequence|sequence|sequence|$", none, quiet)) {
        log.LogError("Failed to navigate to AlgorithmIdentifier in PKCS7 EncryptedData.");
        return false;
    }
    AlgorithmIdentifier algId;
    if (!algId.loadXml(*alg, log, verbose))
        return false;
    DataBuffer encrypted;
    std::unique_ptr<ClsXml> pieces(root.copyCursor());
    XString text;
    if (pieces->pathCommand("contextSpecific|sequence|sequence|contextSpecific|octets|$", none, quiet) &&
        pieces->moveToParent()) {
        // A constructed [0]: OCTET STRING pieces in order.
        for (int i = 0; i < pieces->get_NumChildren(); ++i) {
            std::unique_ptr<ClsXml> piece(pieces->getChild(i));
            decodeAsnOctets(*piece, blobs, encrypted);
        }
    } else if (root.pathCommand("contextSpecific|sequence|sequence|contextSpecific|*", text, quiet)) {
        const char* b64 = text.getUtf8();
        ContentCoding::decodeBase64ToDb(b64, (unsigned)strlen(b64), encrypted);
    } else {
        log.LogError("Failed to get encrypted data from PKCS7 EncryptedData");
        return false;
    }
    log.LogDataLong("numEncryptedBytes", (int)encrypted.getSize());
    // No password means the empty one.
    return pkcs12PbeDecrypt(algId, encrypted, m_content, password ? password : "", log);
}

bool pkcs12PbeDecrypt(const AlgorithmIdentifier& alg, const DataBuffer& encrypted, DataBuffer& out,
                      const char* password, LogBase& log)
{
    bool known = alg.m_oid.beginsWith("1.2.840.113549.1.12.1.") || alg.m_oid.equals("1.2.840.113549.1.5.13");
    if (!known) {
        log.LogError("Cannot password decrypt using this algorithm");
        log.LogData("oid", alg.m_oid.getString());
        return false;
    }
    return Pkcs12::pbeDecrypt(alg, encrypted, out, password, log);
}

bool Pkcs7::loadSignedData(const Asn1& sd, bool& useMsCrypto, LogBase& log)
{
    // version, digestAlgorithms, encapContentInfo, [0] certificates, [1] crls, signerInfos.
    const Asn1* digests = sd.child(1);
    const Asn1* encap = sd.child(2);
    if (!sd.isUniversal(kAsnSequence) || !digests || !digests->isUniversal(kAsnSet) || !encap ||
        !encap->isUniversal(kAsnSequence) || !sd.child(sd.numChildren() - 1)->isUniversal(kAsnSet)) {
        log.LogError("Invalid SignedData.");
        return false;
    }
    for (int i = 0; i < digests->numChildren(); ++i) {
        const Asn1* alg = digests->child(i)->child(0);
        if (alg && alg->oidEquals("1.2.643.2.2.9")) {
            // GOST R 34.11-94 is the platform's business.
            useMsCrypto = true;
            return false;
        }
    }
    const Asn1* econtent = encap->child(1);
    if (econtent) {
        const Asn1* octets = econtent->isContext(0) ? econtent->child(0) : nullptr;
        if (!octets || !octets->getOctets(m_data)) {
            log.LogError("Invalid encapsulated content.");
            return false;
        }
        m_hasEmbeddedContent = true;
    }
    const Asn1* certs = sd.findChild(kAsnContext, 0);
    for (int i = 0; certs && i < certs->numChildren(); ++i) {
        DataBuffer* der = new (std::nothrow) DataBuffer;
        if (!der)
            return false;
        certs->child(i)->appendEncoding(*der);
        m_certs.appendPtr(der);
    }
    return true;
}

Certificate* Pkcs7::findSignerCert(const Asn1& sid, SystemCerts* certSource, LogBase& log, bool verbose)
{
    LogContextExitor ctx(log, "Pkcs7_SignedData_findSignerCert");
    CertId id;
    if (!readCertId(sid, id)) {
        log.LogError("Invalid SignerIdentifier.");
        return nullptr;
    }
    for (int i = 0; i < m_certs.getSize(); ++i) {
        LogNull quiet;
        std::unique_ptr<Certificate> c(Certificate::fromDer(*m_certs.elementAtAs<DataBuffer>(i), quiet));
        if (!c)
            continue;
        bool match = id.bySubjectKeyId() ? c->subjectKeyId().equals(id.subjectKeyId)
                                         : c->matchesIssuerSerial(id.issuerDer, id.serial);
        if (match) {
            if (verbose)
                log.LogInfo("Found matching certificate in PKCS7");
            return c.release();
        }
    }
    if (!certSource) {
        log.LogError("The signer's certificate is not in the message.");
        logCertId(id, log);
        return nullptr;
    }
    Certificate* c = certSource->findCertificate(id, log, verbose);
    if (!c) {
        log.LogError("The signer's certificate was not found.");
        logCertId(id, log);
    }
    return c;
}

bool Pkcs7::verifySigner(const Asn1& si, const DataBuffer& content, SystemCerts* certSource, LogBase& log,
                         bool verbose)
{
    LogContextExitor ctx(log, "SignerInfo");
    // version, sid, digestAlgorithm, [0] signedAttrs, signatureAlgorithm, signature, [1] unsignedAttrs.
    const Asn1* sid = si.child(1);
    const Asn1* digestAlg = si.child(2);
    int next = 3;
    const Asn1* signedAttrs = si.child(next) && si.child(next)->isContext(0) ? si.child(next++) : nullptr;
    const Asn1* sigAlg = si.child(next);
    const Asn1* signature = si.child(next + 1);
    StringBuffer digestOid, sigOid;
    if (!sid || !digestAlg || !digestAlg->child(0) || !digestAlg->child(0)->getOid(digestOid) || !sigAlg ||
        !sigAlg->child(0) || !sigAlg->child(0)->getOid(sigOid) || !signature ||
        !signature->isUniversal(kAsnOctetString)) {
        log.LogError("Invalid SignerInfo.");
        return false;
    }
    int hashId = hashIdOfOid(digestOid);
    if (!hashId) {
        log.LogError("Unsupported signer digest algorithm.");
        log.LogData("digestOid", digestOid.getString());
        return false;
    }
    if (!isRsaSignatureOid(sigOid)) {
        log.LogError("Unsupported signature algorithm.");
        log.LogData("signatureOid", sigOid.getString());
        return false;
    }
    DataBuffer contentDigest;
    if (!DigestAlg::digest(content.getData(), content.getSize(), hashId, contentDigest))
        return false;

    // With signed attributes the signature covers them (as a SET), and they
    // must carry the content's digest; without, it covers the content.
    DataBuffer signedBytes;
    StringBuffer signingTime;
    if (signedAttrs) {
        const Asn1* md = nullptr;
        for (int i = 0; i < signedAttrs->numChildren(); ++i) {
            const Asn1* attr = signedAttrs->child(i);
            if (attr->child(0) && attr->child(0)->oidEquals("1.2.840.113549.1.9.4") && attr->child(1))
                md = attr->child(1)->child(0);
            if (attr->child(0) && attr->child(0)->oidEquals("1.2.840.113549.1.9.5") && attr->child(1) &&
                attr->child(1)->child(0))
                asnTimeToText(*attr->child(1)->child(0), signingTime);
        }
        DataBuffer claimed;
        if (!md || !md->getOctets(claimed)) {
            log.LogError("SignerInfo message digest is empty.");
            return false;
        }
        if (!claimed.equals(contentDigest)) {
            log.LogError("Message digest does not match the signed content.");
            return false;
        }
        signedAttrs->appendEncoding(signedBytes);
        if (signedBytes.getSize())
            signedBytes.getData()[0] = 0x31;
    } else {
        signedBytes.appendBuffer(content);
    }

    std::unique_ptr<Certificate> cert(findSignerCert(*sid, certSource, log, verbose));
    if (!cert)
        return false;
    RsaKey key;
    if (!cert->loadPublicKey(key, log))
        return false;
    DataBuffer sig, digestInfo;
    signature->getOctets(sig);
    if (!Rsa::UnsignRsa(sig.getData(), sig.getSize(), key, digestInfo, log))
        return false;

    // DigestInfo ::= SEQUENCE { AlgorithmIdentifier, OCTET STRING }, nothing more.
    std::unique_ptr<Asn1> di(Asn1::decodeDb(digestInfo, log));
    const Asn1* diAlg = di ? di->child(0) : nullptr;
    StringBuffer diOid;
    DataBuffer diDigest, expected;
    if (!di || di->numChildren() != 2 || !diAlg || !diAlg->child(0) || !diAlg->child(0)->getOid(diOid) ||
        !di->child(1)->isUniversal(kAsnOctetString) || !di->child(1)->getOctets(diDigest)) {
        log.LogError("Invalid digest ASN.1");
        log.LogDataHex("ASN1_data", digestInfo.getData(), digestInfo.getSize());
        return false;
    }
    if (hashIdOfOid(diOid) != hashId ||
        !DigestAlg::digest(signedBytes.getData(), signedBytes.getSize(), hashId, expected) ||
        !expected.equals(diDigest)) {
        log.LogError("Signature does not match.");
        return false;
    }
    log.LogData("signer", cert->subjectDN().getString());
    // The signature holds; whether its signer can be trusted is a question of its own. Without
    // a signing time the dates are not checked: old mail outlives its certificates.
    StringBuffer reason;
    if (!checkCertificateChain(*cert, &m_certs, certSource, signingTime.getString(), reason, log)) {
        if (m_trustProblem.isEmpty())
            m_trustProblem.setSb(reason);
        m_signersTrusted = false;
    }
    m_signerCerts.appendPtr(cert.release());
    return true;
}

bool Pkcs7::verifySignature(const DataBuffer& content, SystemCerts* certSource, LogBase& log, bool verbose)
{
    LogContextExitor ctx(log, "Pkcs7_verifySignature");
    m_signerCerts.removeAllObjects();
    m_signersTrusted = true;
    m_trustProblem.clear();
    const Asn1* infos = m_content->child(m_content->numChildren() - 1);
    if (infos->numChildren() == 0) {
        log.LogError("The signed data has no signers.");
        return false;
    }
    // Every signer is checked; the data is verified when one of them verifies.
    bool any = false;
    for (int i = 0; i < infos->numChildren(); ++i)
        if (verifySigner(*infos->child(i), content, certSource, log, verbose))
            any = true;
    log.LogDataLong("numVerifiedSigners", m_signerCerts.getSize());
    if (!any)
        m_signersTrusted = false;
    return any;
}

bool Pkcs7::verifyDetachedSignature(const DataBuffer& content, SystemCerts* certSource, LogBase& log, bool verbose)
{
    if (m_type != kSignedData) {
        log.LogError("Cannot verify detached signature -- not a PKCS7 SignedData object.");
        return false;
    }
    return verifySignature(content, certSource, log, verbose);
}

bool Pkcs7::verifyOpaqueSignature(DataBuffer& contentOut, SystemCerts* certSource, LogBase& log, bool verbose)
{
    contentOut.clear();
    if (m_type != kSignedData) {
        log.LogError("Cannot verify opaque signature -- not a PKCS7 SignedData object.");
        return false;
    }
    if (!m_hasEmbeddedContent) {
        log.LogError("The signed data carries no content.");
        return false;
    }
    contentOut.appendBuffer(m_data);
    return verifySignature(m_data, certSource, log, verbose);
}

void Pkcs7::collectSignerCerts(ExtPtrArray& out) const
{
    for (int i = 0; i < m_signerCerts.getSize(); ++i)
        if (Certificate* c = m_signerCerts.elementAtAs<Certificate>(i)->clone())
            out.appendPtr(c);
}

bool Pkcs7::unEnvelope3(SystemCerts& certSource, DataBuffer& out, Certificate** recipientCert, bool& wasSigned,
                        LogBase& log, bool verbose, bool* keyNotExportable)
{
    wasSigned = false;
    if (keyNotExportable)
        *keyNotExportable = false;
    if (recipientCert)
        *recipientCert = nullptr;
    if (m_type == kSignedData) {
        wasSigned = true;
        return verifyOpaqueSignature(out, &certSource, log, verbose);
    }
    if (m_type != kEnvelopedData) {
        log.LogError("Cannot unenvelope (3) -- not a PKCS7 EnvelopedData object.");
        return false;
    }
    return m_envelopedData->UnEnvelope3(certSource, out, recipientCert, keyNotExportable, log, verbose);
}

bool Pkcs7::unEnvelope2(const StringBuffer& serial, const StringBuffer& issuerCn, const DataBuffer& privateKeyDer,
                        DataBuffer& out, LogBase& log, bool verbose)
{
    out.clear();
    if (m_type != kEnvelopedData || !m_envelopedData) {
        log.LogError("Cannot unenvelope (2) -- not a PKCS7 EnvelopedData object.");
        return false;
    }
    return m_envelopedData->UnEnvelope2(serial, issuerCn, privateKeyDer, out, log, verbose);
}
