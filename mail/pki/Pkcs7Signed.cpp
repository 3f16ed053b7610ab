#include "pki/Pkcs7Signed.h"

#include <memory>
#include <new>
#include <cstdio>
#include <string>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/XString.h"
#include "crypto/DigestAlg.h"
#include "crypto/Rsa.h"
#include "mime/ClsXml.h"
#include "pki/AlgorithmIdentifier.h"
#include "pki/Asn1.h"
#include "pki/AsnXml.h"
#include "pki/CertChain.h"
#include "pki/Certificate.h"
#include "pki/IssuerAndSerialNumber.h"
#include "pki/Pkcs7.h"
#include "pki/SystemCerts.h"

namespace {

const struct {
    const char* oid;
    int hashId;
    const char* name;
} kSignedDigestOids[] = {
    {"1.3.14.3.2.26", 1, "SHA1"},           {"2.16.840.1.101.3.4.2.1", 7, "SHA256"},
    {"2.16.840.1.101.3.4.2.2", 2, "SHA384"}, {"2.16.840.1.101.3.4.2.3", 3, "SHA512"},
    {"1.2.840.113549.2.5", 5, "MD5"},        {"1.2.840.113549.2.2", 4, "MD2"},
    // The hash named by an RSA signature algorithm.
    {"1.2.840.113549.1.1.5", 1, "SHA1"},     {"1.2.840.113549.1.1.11", 7, "SHA256"},
    {"1.2.840.113549.1.1.12", 2, "SHA384"},  {"1.2.840.113549.1.1.13", 3, "SHA512"},
    {"1.2.840.113549.1.1.4", 5, "MD5"},
};

int signedHashIdOfOid(const StringBuffer& oid, const char** name = nullptr)
{
    for (const auto& d : kSignedDigestOids)
        if (oid.equals(d.oid)) {
            if (name)
                *name = d.name;
            return d.hashId;
        }
    return 0;
}

bool isRsaSignatureOid(const StringBuffer& oid)
{
    return oid.equals("1.2.840.113549.1.1.1") || (oid.beginsWith("1.2.840.113549.1.1.") && signedHashIdOfOid(oid));
}

void logSignerId(const SignerInfo& si, LogBase& log)
{
    if (si.m_subjectKeyId.getSize()) {
        log.LogDataHex("subjectKeyIdentifier", si.m_subjectKeyId.getData(), si.m_subjectKeyId.getSize());
        return;
    }
    log.LogData("certSerialNumber", si.m_serial.getString());
    log.LogData("certIssuerCN", si.m_issuerCN.getString());
}

// The attribute of this type inside the signed attributes: the cursor moves
// to its first value.
bool moveToAttributeValue(ClsXml& attrs, const char* oid)
{
    std::string path = std::string("/C/oid,") + oid + "|..|set|$";
    XString none;
    LogNull quiet;
    return attrs.pathCommand(path.c_str(), none, quiet) && attrs.moveToChild(0);
}

} // namespace

SignerInfo::SignerInfo() : m_hasAuthAttrs(false), m_loaded(false) {}

SignerInfo::~SignerInfo() {}

bool SignerInfo::certId(CertId& id) const
{
    id.issuerDer.clear();
    id.serial.clear();
    id.subjectKeyId.clear();
    if (m_subjectKeyId.getSize())
        return id.subjectKeyId.appendBuffer(m_subjectKeyId);
    StringBuffer serial(m_serial);
    while (serial.beginsWith("00") && serial.getSize() > 2)
        serial.removeChunk(0, 2);
    return id.issuerDer.appendBuffer(m_issuerDer) && serial.decodeHexInto(id.serial) && id.serial.getSize() > 0;
}

bool SignerInfo::loadXml(ClsXml& node, ExtPtrArray* blobs, LogBase& log, bool verbose)
{
    // version, sid, digestAlgorithm, [0] authenticatedAttributes (optional),
    // digestEncryptionAlgorithm, encryptedDigest, [1] unauthenticatedAttributes.
    std::unique_ptr<ClsXml> sid(node.getChild(1));
    if (sid && sid->tagEquals("contextSpecific")) {
        StringBuffer b64;
        sid->get_Content(b64);
        if (!ContentCoding::decodeBase64ToDb(b64.getString(), b64.getSize(), m_subjectKeyId) ||
            m_subjectKeyId.getSize() == 0) {
            log.LogError("Failed to get the signer's subject key identifier from SignerInfo.");
            return false;
        }
        if (verbose)
            log.LogDataHex("subjectKeyIdentifier", m_subjectKeyId.getData(), m_subjectKeyId.getSize());
    } else {
        IssuerAndSerialNumber is;
        LogNull quiet;
        if (!sid || !sid->tagEquals("sequence") || !is.loadXml(*sid, quiet)) {
            log.LogError("Failed to get signing certificate's serial number from SignerInfo.");
            return false;
        }
        m_serial.setSb(is.m_serial);
        m_issuerCN.setSb(is.m_issuerCN);
        m_issuerDer.appendBuffer(is.m_issuerDer);
        if (verbose)
            log.LogData("serialNumber2", m_serial.getString());
        if (m_issuerCN.isEmpty())
            log.LogError("Warning: The IssuerCN is not present in the SignerInfo.");
        if (verbose)
            log.LogData("issuerCN", m_issuerCN.getString());
    }
    std::unique_ptr<ClsXml> digestAlg(node.getChild(2));
    if (!digestAlg || !digestAlg->tagEquals("sequence") || !digestAlg->getChildContentByTag("oid", m_digestAlgOid)) {
        log.LogError("Failed to get digest algorithm identifier in SignerInfo");
        return false;
    }
    if (verbose)
        log.LogData("digestAlgorithmOid", m_digestAlgOid.getString());

    int next = 3;
    std::unique_ptr<ClsXml> attrs(node.getChild(3));
    if (attrs && attrs->tagEquals("contextSpecific") && attrs->hasAttrWithValue("tag", "0") &&
        attrs->hasAttrWithValue("constructed", "1")) {
        ++next;
        m_hasAuthAttrs = true;
        std::unique_ptr<ClsXml> at(attrs->copyCursor());
        if (moveToAttributeValue(*at, "1.2.840.113549.1.9.3") && at->tagEquals("oid")) {
            at->get_Content(m_contentType);
            log.LogData("contentType", m_contentType.getString());
        }
        at.reset(attrs->copyCursor());
        if (moveToAttributeValue(*at, "1.2.840.113549.1.9.4") && at->tagEquals("octets") &&
            decodeAsnOctets(*at, blobs, m_messageDigest)) {
            log.LogDataHex("messageDigestHex", m_messageDigest.getData(), m_messageDigest.getSize());
        } else {
            log.LogError("No SignerInfo message digest found.");
            m_messageDigest.clear();
        }
        at.reset(attrs->copyCursor());
        if (moveToAttributeValue(*at, "1.2.840.113549.1.9.5")) {
            if (at->tagEquals("utctime"))
                at->get_Content(m_signingTime);
            std::unique_ptr<Asn1> time(asnXmlToTree(*at, nullptr));
            if (time)
                asnTimeToText(*time, m_signingTimeText);
            if (!m_signingTime.isEmpty())
                log.LogData("signingTime", m_signingTime.getString());
        }
    }
    std::unique_ptr<ClsXml> sigAlg(node.getChild(next));
    if (!sigAlg || !sigAlg->tagEquals("sequence") ||
        !sigAlg->getChildContentByTag("oid", m_digestEncryptionAlgOid)) {
        log.LogError("Failed to get digest encryption algorithm identifier in SignerInfo");
        return false;
    }
    if (verbose)
        log.LogData("digestEncryptionAlgorithmOid", m_digestEncryptionAlgOid.getString());
    std::unique_ptr<ClsXml> sig(node.getChild(next + 1));
    if (!sig || !sig->tagEquals("octets") || !decodeAsnOctets(*sig, blobs, m_encryptedDigest)) {
        log.LogError("Failed to get encrypted digest bytes in SignerInfo");
        return false;
    }
    if (verbose)
        log.LogDataLong("encryptedDigestSize", (int)m_encryptedDigest.getSize());
    return true;
}

Pkcs7_SignedData::Pkcs7_SignedData() : m_hasContent(false), m_signersTrusted(false)
{
    m_signerInfos.setOwnsObjects(true);
    m_digestAlgorithms.setOwnsObjects(true);
    m_signerCerts.setOwnsObjects(true);
}

Pkcs7_SignedData::~Pkcs7_SignedData() { m_content.secureClear(); }

bool Pkcs7_SignedData::loadXml(ClsXml& root, ExtPtrArray* blobs, bool& useMsCrypto, LogBase& log, bool verbose)
{
    LogContextExitor ctx(log, "Pkcs7_SignedData");
    XString none;
    LogNull quiet;
    std::unique_ptr<ClsXml> algs(root.copyCursor());
    if (!algs || !algs->pathCommand("contextSpecific|sequence|set|$", none, quiet)) {
        log.LogError("Failed to find XML path to DigestAlgorithmIdentifiers");
        return false;
    }
    log.LogDataLong("NumDigestAlgorithmIdentifiers", algs->get_NumChildren());
    for (int i = 0; i < algs->get_NumChildren(); ++i) {
        std::unique_ptr<ClsXml> node(algs->getChild(i));
        std::unique_ptr<AlgorithmIdentifier> alg(new (std::nothrow) AlgorithmIdentifier);
        if (!alg || !alg->loadXml(*node, log, verbose)) {
            log.LogError("Failed to load AlgorithmIdentifier");
            return false;
        }
        if (alg->m_oid.equals("1.2.643.2.2.9")) {
            // GOST R 34.11-94 is the platform's business.
            log.LogInfo("Reverting to MS Crypto API for GOST...");
            useMsCrypto = true;
            return false;
        }
        alg->logAlgorithmIdentifier(log);
        if (!m_digestAlgorithms.appendPtr(alg.get()))
            return false;
        alg.release();
    }

    std::unique_ptr<ClsXml> sd(root.copyCursor());
    if (!sd->pathCommand("contextSpecific|sequence|$", none, quiet)) {
        log.LogError("Failed to find XML path to ContentInfo");
        return false;
    }
    std::unique_ptr<ClsXml> ci(sd->getChild(2));
    if (!ci) {
        log.LogError("No ContentInfo found.");
        return false;
    }
    std::unique_ptr<ClsXml> ciType(ci->getChild(0));
    int n = ci->get_NumChildren();
    if ((n != 1 && n != 2) || !ciType->tagEquals("oid")) {
        log.LogError("Unexpected ContentInfo..");
        StringBuffer xml;
        ci->getXml(xml);
        log.LogData("ContentInfoXml", xml.getString());
        return false;
    }
    m_content.clear();
    if (n == 1) {
        log.LogInfo("This is a detached signature.");
    } else {
        // Whatever type the content has (CMS allows others than Data), its
        // octets are what was signed.
        log.LogInfo("This is an opaque signature.");
        std::unique_ptr<ClsXml> econtent(ci->getChild(1));
        econtent->collectDecodedContent(m_content, blobs);
        m_hasContent = true;
        log.LogInfo("Recovered original content.");
        log.LogDataLong("OriginalContentLen", (int)m_content.getSize());
    }

    std::unique_ptr<ClsXml> infos(sd->getChild(sd->get_NumChildren() - 1));
    if (!infos || !infos->tagEquals("set")) {
        log.LogError("Failed to find XML path to SignedData");
        return false;
    }
    log.LogDataLong("numSigners", infos->get_NumChildren());
    for (int i = 0; i < infos->get_NumChildren(); ++i) {
        LogContextExitor sctx(log, "SignerInfo");
        std::unique_ptr<ClsXml> node(infos->getChild(i));
        // A signer that does not load stays in the list (so that the
        // signers and their authenticated attributes keep their positions)
        // and never verifies.
        SignerInfo* si = new (std::nothrow) SignerInfo;
        if (!si || !m_signerInfos.appendPtr(si)) {
            delete si;
            return false;
        }
        si->m_loaded = si->loadXml(*node, blobs, log, verbose);
    }
    return true;
}

Certificate* Pkcs7_SignedData::findSignerCert(const SignerInfo& si, const ExtPtrArray& pkcs7Certs,
                                              SystemCerts* certSource, LogBase& log, bool verbose)
{
    LogContextExitor ctx(log, "Pkcs7_SignedData_findSignerCert");
    if (verbose)
        log.LogDataLong("numPkcs7Certs", pkcs7Certs.getSize());
    CertId id;
    if (!si.certId(id)) {
        log.LogError("Invalid SignerIdentifier.");
        return nullptr;
    }
    for (int i = 0; i < pkcs7Certs.getSize(); ++i) {
        const DataBuffer* der = pkcs7Certs.elementAtAs<DataBuffer>(i);
        if (!der || der->getSize() == 0)
            continue;
        LogNull quiet;
        std::unique_ptr<Certificate> c(Certificate::fromDer(*der, quiet));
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
        logSignerId(si, log);
        return nullptr;
    }
    Certificate* c = certSource->findCertificate(id, log, verbose);
    if (!c) {
        log.LogError("The signer's certificate was not found.");
        logSignerId(si, log);
    }
    return c;
}

bool Pkcs7_SignedData::verifySigner(const SignerInfo& si, const DataBuffer& authAttrs, const DataBuffer& content,
                                    const ExtPtrArray& pkcs7Certs, SystemCerts* certSource, LogBase& log,
                                    bool verbose)
{
    log.LogData("signerDigestAlgOid", si.m_digestAlgOid.getString());
    const char* hashName = "";
    int hashId = signedHashIdOfOid(si.m_digestAlgOid, &hashName);
    if (!hashId) {
        log.LogError("Unrecognized digest algorithm OID in SignerInfo.");
        log.LogData("oid", si.m_digestAlgOid.getString());
        return false;
    }
    if (!isRsaSignatureOid(si.m_digestEncryptionAlgOid)) {
        log.LogError("Unsupported signature algorithm.");
        log.LogData("signatureOid", si.m_digestEncryptionAlgOid.getString());
        return false;
    }
    DataBuffer contentDigest;
    if (!DigestAlg::digest(content.getData(), content.getSize(), hashId, contentDigest))
        return false;

    // With authenticated attributes the signature covers them (as a SET),
    // and they must carry the content's digest; without, it covers the content.
    const DataBuffer* signedBytes = &content;
    if (si.m_hasAuthAttrs) {
        log.LogDataLong("messageDigestSize", (int)si.m_messageDigest.getSize());
        if (si.m_messageDigest.getSize() == 0 || authAttrs.getSize() == 0) {
            // Nothing ties the signature to the content.
            log.LogError("SignerInfo message digest is empty.");
            return false;
        }
        if (!si.m_messageDigest.equals(contentDigest)) {
            if (hashId == 1)
                log.LogDataHex("computedHash", contentDigest.getData(), contentDigest.getSize());
            log.LogError((std::string(hashName) + " message digest does not match.").c_str());
            return false;
        }
        signedBytes = &authAttrs;
    }

    std::unique_ptr<Certificate> cert(findSignerCert(si, pkcs7Certs, certSource, log, verbose));
    if (!cert) {
        log.LogInfo("Cannot find matching certificate.");
        return false;
    }
    RsaKey key;
    if (!cert->loadPublicKey(key, log)) {
        log.LogInfo("Failed to get public key..");
        return false;
    }
    DataBuffer digestInfo;
    if (!Rsa::UnsignRsa(si.m_encryptedDigest.getData(), si.m_encryptedDigest.getSize(), key, digestInfo, log)) {
        log.LogError("Failed to decrypt (unsign) digest.");
        return false;
    }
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
    log.LogData("digestOid", diOid.getString());
    if (signedHashIdOfOid(diOid) != hashId ||
        !DigestAlg::digest(signedBytes->getData(), signedBytes->getSize(), hashId, expected) ||
        !expected.equals(diDigest)) {
        log.LogError(si.m_hasAuthAttrs ? "Authenticated attributes DER digest does not match the decrypted digest."
                                       : "Signature does not match.");
        return false;
    }
    log.LogData("signer", cert->subjectDN().getString());
    // The signature holds; whether its signer can be trusted is a question of its own. Without
    // a signing time the dates are not checked: old mail outlives its certificates.
    StringBuffer reason;
    if (!checkCertificateChain(*cert, &pkcs7Certs, certSource, si.m_signingTimeText.getString(), reason, log)) {
        if (m_trustProblem.isEmpty())
            m_trustProblem.setSb(reason);
        m_signersTrusted = false;
    }
    m_signerCerts.appendPtr(cert.release());
    return true;
}

bool Pkcs7_SignedData::verifySignature(const DataBuffer& content, const ExtPtrArray& pkcs7Certs,
                                       const ExtPtrArray& authAttrDers, SystemCerts* certSource, LogBase& log,
                                       bool verbose)
{
    LogContextExitor ctx(log, "verifySignature");
    m_signerCerts.removeAllObjects();
    m_signersTrusted = true;
    m_trustProblem.clear();
    log.LogDataLong("NumSigners", m_signerInfos.getSize());
    log.LogDataLong("NumDigestAlgorithms", m_digestAlgorithms.getSize());
    if (m_signerInfos.getSize() == 0) {
        log.LogError("Unable to verify hash!");
        m_signersTrusted = false;
        return false;
    }
    // Every signer is checked; the data is verified when one of them verifies.
    bool any = false;
    DataBuffer none;
    for (int i = 0; i < m_signerInfos.getSize(); ++i) {
        char name[32];
        snprintf(name, sizeof name, "Signer_%d", i);
        LogContextExitor sctx(log, name);
        const SignerInfo* si = m_signerInfos.elementAtAs<SignerInfo>(i);
        const DataBuffer* attrs = authAttrDers.elementAtAs<DataBuffer>(i);
        if (!si->m_loaded) {
            log.LogInfo("The SignerInfo could not be read.");
            continue;
        }
        if (verifySigner(*si, attrs ? *attrs : none, content, pkcs7Certs, certSource, log, verbose))
            any = true;
    }
    log.LogDataLong("numVerifiedSigners", m_signerCerts.getSize());
    if (any) {
        log.LogInfo("Signature verified.");
    } else {
        log.LogError("Failed to verify signature.");
        m_signersTrusted = false;
    }
    return any;
}
