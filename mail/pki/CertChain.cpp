/*
 * Decides whether a certificate leads up to a trusted root. Starting at the leaf, each step checks
 * the dates, the CA flag and the trust store, then looks for an issuer whose key verifies the
 * current certificate's signature and continues from there. The walk succeeds only at a root the
 * source trusts, so without a source it cannot succeed. It fails at an untrusted self-signed
 * certificate, a missing issuer or the length limit, with the cause left in reason.
 */
#include "pki/CertChain.h"

#include <cstring>
#include <memory>

#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "crypto/DigestAlg.h"
#include "crypto/Rsa.h"
#include "pki/Asn1.h"
#include "pki/Certificate.h"
#include "pki/SystemCerts.h"

namespace {

// Longer chains than this are not met in mail; a loop of cross-signed
// certificates must end.
const int kMaxChainLength = 10;

// Ties each signature algorithm to the digest OID that must appear inside the signature and to the
// id DigestAlg uses for that hash. Algorithms not listed are refused.
const struct {
    const char* sigOid;
    const char* digestOid;
    int hashId;
} kRsaSignatures[] = {
    {"1.2.840.113549.1.1.5", "1.3.14.3.2.26", 1},           {"1.2.840.113549.1.1.11", "2.16.840.1.101.3.4.2.1", 7},
    {"1.2.840.113549.1.1.12", "2.16.840.1.101.3.4.2.2", 2}, {"1.2.840.113549.1.1.13", "2.16.840.1.101.3.4.2.3", 3},
    {"1.2.840.113549.1.1.4", "1.2.840.113549.2.5", 5},      {"1.2.840.113549.1.1.2", "1.2.840.113549.2.2", 4},
};

// Without a time the dates are not checked at all. With one, a certificate lacking either date
// fails, and both end points count as valid.
bool validAt(const Certificate& cert, const char* atTime)
{
    if (!atTime || !*atTime)
        return true;
    if (cert.notBefore().isEmpty() || cert.notAfter().isEmpty())
        return false;
    StringBuffer at(atTime);
    // Text order equals time order only while both sides share one fixed-width layout with the
    // year first, as "20240101" sorts before "20240615".
    return strcmp(cert.notBefore().getString(), at.getString()) <= 0 &&
           strcmp(at.getString(), cert.notAfter().getString()) <= 0;
}

// The issuers that sign cert, found among the carried certificates, then the source's.
Certificate* findIssuer(const Certificate& cert, const ExtPtrArray* carriedDers, SystemCerts* source, bool& sawName,
                        LogBase& log)
{
    // The list owns its certificates, so those not handed over at the end are freed with it.
    ExtPtrArray candidates;
    candidates.setOwnsObjects(true);
    LogNull quiet;
    bool sawItself = false;
    DataBuffer certDer, otherDer;
    cert.getDer(certDer);
    for (int i = 0; carriedDers && i < carriedDers->getSize(); ++i) {
        const DataBuffer* der = carriedDers->elementAtAs<DataBuffer>(i);
        if (der->equals(certDer)) {
            // The certificate itself (usually the signer's, carried along): it
            // names its own issuer only when self-issued, and never counts as one.
            sawItself = sawItself || cert.isSelfIssued();
            continue;
        }
        // Carried data that does not parse gives null and is passed over without a log entry.
        Certificate* c = Certificate::fromDer(*der, quiet);
        if (c && c->subjectNameDer().equals(cert.issuerNameDer()))
            candidates.appendPtr(c);
        else
            delete c;
    }
    // Appended after the carried ones, so these are tried later.
    if (source)
        source->findBySubject(cert.issuerNameDer(), candidates, log);
    // Lets the caller tell an issuer that was never found from one whose name matched but whose
    // signature did not.
    sawName = sawItself || candidates.getSize() > 0;
    // Several certificates can share a subject name, so the signature decides between them.
    for (int i = 0; i < candidates.getSize(); ++i) {
        Certificate* c = candidates.elementAtAs<Certificate>(i);
        if (c->getDer(otherDer) && otherDer.equals(certDer))
            continue;  // the certificate itself (self-issued): handled by the caller
        if (certificateSignedBy(cert, *c, quiet))
            return static_cast<Certificate*>(candidates.removeAt(i)); // handed over, not copied
    }
    return nullptr;
}

} // namespace

// Opens the signature with the issuer's public key and compares the digest inside with a fresh
// hash of cert's signed part. Names, dates and the CA flag are not looked at here; the chain walk
// handles those.
bool certificateSignedBy(const Certificate& cert, const Certificate& issuer, LogBase& log)
{
    int hashId = 0;
    const char* digestOid = nullptr;
    for (const auto& s : kRsaSignatures)
        if (cert.signatureAlgorithmOid().equals(s.sigOid)) {
            hashId = s.hashId;
            digestOid = s.digestOid;
        }
    // No table entry uses id 0, so 0 means nothing matched.
    if (!hashId) {
        log.LogError("Unsupported certificate signature algorithm.");
        log.LogData("signatureOid", cert.signatureAlgorithmOid().getString());
        return false;
    }
    RsaKey key;
    DataBuffer digestInfo, expected;
    const DataBuffer& sig = cert.signatureValue();
    if (!issuer.loadPublicKey(key, log) || !Rsa::UnsignRsa(sig.getData(), sig.getSize(), key, digestInfo, log))
        return false;
    std::unique_ptr<Asn1> di(Asn1::decodeDb(digestInfo, log));
    const Asn1* alg = di ? di->child(0) : nullptr;
    DataBuffer digest;
    // The opened signature must hold exactly two parts, an algorithm and an octet string. The
    // algorithm has to be the digest that belongs to the signature OID: 1.2.840.113549.1.1.5 is
    // accepted only with 1.3.14.3.2.26. The count is tested before child(1) is used.
    if (!di || di->numChildren() != 2 || !alg || !alg->child(0) || !alg->child(0)->oidEquals(digestOid) ||
        !di->child(1)->isUniversal(kAsnOctetString) || !di->child(1)->getOctets(digest))
        return false;
    const DataBuffer& tbs = cert.tbsDer();
    return DigestAlg::digest(tbs.getData(), tbs.getSize(), hashId, expected) && expected.equals(digest);
}

// On false, reason holds text meant for the caller; on success it stays empty.
bool checkCertificateChain(const Certificate& leaf, const ExtPtrArray* carriedDers, SystemCerts* source,
                           const char* atTime, StringBuffer& reason, LogBase& log)
{
    LogContextExitor ctx(log, "checkCertificateChain");
    reason.clear();
    // The leaf is only read: the walk owns the issuers it finds, not the leaf.
    const Certificate* current = &leaf;
    std::unique_ptr<Certificate> owned;
    // The leaf counts as 1, so a leaf, one intermediate and a trusted root end the walk at length
    // 3.
    for (int length = 1; length <= kMaxChainLength; ++length) {
        log.LogData("chainCert", current->subjectDN().getString());
        if (!validAt(*current, atTime)) {
            reason.setString("certificate of ");
            reason.appendSb(current->subjectDN());
            reason.append(" not valid at the signing time");
            log.LogError(reason.getString());
            return false;
        }
        // The leaf is exempt, since it need not issue anything. Only a flag of 0 rejects an
        // issuer.
        if (length > 1 && current->caFlag() == 0) {
            reason.setString("issuer ");
            reason.appendSb(current->subjectDN());
            reason.append(" is not a certificate authority");
            log.LogError(reason.getString());
            return false;
        }
        // Asked after the date and CA checks, so a trusted root outside its dates is still refused
        // when a time is given.
        if (source && source->isTrustedRoot(*current, log)) {
            log.LogInfo("The chain ends at a trusted root certificate.");
            return true;
        }
        // Matching names alone do not end the walk: a self-issued certificate signed with a
        // different key still goes on to the issuer search.
        if (current->isSelfIssued() && certificateSignedBy(*current, *current, log)) {
            reason.setString(length == 1 ? "self-signed certificate not in the trusted root store"
                                         : "root certificate not in the trusted root store: ");
            if (length > 1)
                reason.appendSb(current->subjectDN());
            log.LogError(reason.getString());
            return false;
        }
        bool sawName = false;
        std::unique_ptr<Certificate> issuer(findIssuer(*current, carriedDers, source, sawName, log));
        if (!issuer) {
            reason.setString(sawName ? "issuer certificate's signature does not match: "
                                     : "issuer certificate not found: ");
            reason.appendSb(current->issuerDN());
            log.LogError(reason.getString());
            return false;
        }
        // This frees the previous issuer, which current may still point to, so current must be set
        // again before it is next used.
        owned = std::move(issuer);
        current = owned.get();
    }
    reason.setString("certificate chain too long");
    log.LogError(reason.getString());
    return false;
}
