/*
 * Loads a PKCS #7 SignedData from its XML form and verifies the RSA signatures of its signers.
 * loadXml must come first and fills the digest algorithms, any embedded content and the signers.
 * verifySignature then hashes the content once per algorithm, compares the signers' message
 * digests, and checks each signature through verifySigner and checkSigner. Whether a signature
 * holds and whether its certificate chain is trusted are kept apart: the first is the return
 * value, the second goes to m_signersTrusted and m_trustProblem. signedContentDigestsMatch works
 * alone, comparing message digests straight from the DER without looking at signatures.
 */
#include "pki/Pkcs7Signed.h"

#include <memory>
#include <new>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/XString.h"
#include "charset/EncodingConvert.h"
#include "crypto/DigestAlg.h"
#include "crypto/Md2.h"
#include "crypto/Md5.h"
#include "crypto/Sha1.h"
#include "crypto/Sha2.h"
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

// Links object identifiers to the hash ids used throughout this code. Several identifiers can
// share an id, so "1.3.14.3.2.26" and the RSA signature algorithm "1.2.840.113549.1.1.5" both give
// 1 and compare as the same hash. An id added here also needs its branch in RunningDigest.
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

const char kGostDigestOid[] = "1.2.643.2.2.9";

// Returns 0 for an identifier that is not in the table, so 0 must not be used as a hash id. In
// that case name is left untouched, which is why callers set it to an empty string first.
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
    // The prefix is needed because the table also lists plain digests: "1.2.840.113549.2.5" is in
    // it but is no signature algorithm. The bare RSA identifier names no hash and is therefore
    // accepted by itself. An RSA identifier outside the table, such as the one for PSS, is
    // refused.
    return oid.equals("1.2.840.113549.1.1.1") || (oid.beginsWith("1.2.840.113549.1.1.") && signedHashIdOfOid(oid));
}

// The attribute of this type inside the signed attributes: the cursor moves
// to its first value.
bool moveToAttributeValue(ClsXml& attrs, const char* oid)
{
    // The path finds the oid node with this content, goes back up to the attribute that holds it
    // and down into its set of values. The cursor given is moved, so callers that look for several
    // attributes pass a new copy each time.
    std::string path = std::string("/C/oid,") + oid + "|..|set|$";
    XString none;
    LogNull quiet;
    return attrs.pathCommand(path.c_str(), none, quiet) && attrs.moveToChild(0);
}

// The issuer's first common name as the SignerInfo carries it: a printable,
// UTF-8 or IA5 string as it stands, else a BMPString (UTF-16 big-endian).
void readIssuerCommonName(ClsXml& node, StringBuffer& cn, LogBase& log)
{
    cn.clear();
    LogNull quiet;
    // The order of this list decides, not the order in the name: a printable common name wins over
    // a UTF-8 one. An empty text counts as not found.
    for (const char* type : {"printable", "utf8", "ia5"}) {
        std::unique_ptr<ClsXml> cursor(node.copyCursor());
        XString text;
        std::string path = std::string("sequence|sequence|/C/oid,2.5.4.3|..|") + type + "|*";
        if (cursor && cursor->pathCommand(path.c_str(), text, quiet) && !text.isEmpty()) {
            cn.append(text.getUtf8());
            return;
        }
    }
    std::unique_ptr<ClsXml> cursor(node.copyCursor());
    XString b64;
    if (!cursor || !cursor->pathCommand("sequence|sequence|/C/oid,2.5.4.3|..|universal|*", b64, quiet))
        return;
    DataBuffer bigEndian, littleEndian;
    EncodingConvert conv;
    // The bytes come as base64 and are turned from code page 1201, UTF-16 big-endian, into 1200,
    // little-endian. If either step fails, cn stays empty and loadXml goes on with a warning.
    if (!ContentCoding::decodeBase64ToDb(b64.getUtf8(), b64.getUtf8Sb().getSize(), bigEndian) ||
        !conv.convert(1201, 1200, bigEndian.getData(), bigEndian.getSize(), littleEndian))
        return;
    XString text;
    // The length is given in 16-bit units, so 10 bytes are 5 units.
    text.appendUtf16N(reinterpret_cast<const wchar_t*>(littleEndian.getData()), (int)(littleEndian.getSize() / 2));
    cn.append(text.getUtf8());
    log.LogData("bmpStr2", cn.getString());
}

} // namespace

SignerInfo::SignerInfo() : m_hasAuthAttrs(false), m_loaded(false) {}

SignerInfo::~SignerInfo() {}

bool SignerInfo::certId(CertId& id) const
{
    id.issuerDer.clear();
    id.serial.clear();
    id.subjectKeyId.clear();
    // A key identifier is used alone when there is one, leaving issuer and serial empty.
    // findSignerCert chooses its way of matching from this.
    if (m_subjectKeyId.getSize())
        return id.subjectKeyId.appendBuffer(m_subjectKeyId);
    StringBuffer serial(m_serial);
    // All leading zero pairs go except the last pair, so "000012" becomes "12" while "00" stays as
    // it is and still decodes to one byte.
    while (serial.beginsWith("00") && serial.getSize() > 2)
        serial.removeChunk(0, 2);
    return id.issuerDer.appendBuffer(m_issuerDer) && serial.decodeHexInto(id.serial) && id.serial.getSize() > 0;
}

bool SignerInfo::loadXml(ClsXml& node, ExtPtrArray* blobs, LogBase& log, bool verbose)
{
    // version, sid, digestAlgorithm, [0] authenticatedAttributes (optional),
    // digestEncryptionAlgorithm, encryptedDigest, [1] unauthenticatedAttributes.
    std::unique_ptr<ClsXml> sid(node.getChild(1));
    // A context tag means that the signer is named by key identifier, and an empty identifier
    // fails the load. Otherwise the child must be the sequence of issuer and serial number.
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
        readIssuerCommonName(node, m_issuerCN, log);
        // The issuer's DER and the serial are what certId hands on for finding the certificate.
        // The common name read above serves the log, so its absence is a warning and not a
        // failure.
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

    // The optional attributes move what follows by one place: without them the signature algorithm
    // is child 3 and the signature child 4, with them 4 and 5.
    int next = 3;
    std::unique_ptr<ClsXml> attrs(node.getChild(3));
    if (attrs && attrs->tagEquals("contextSpecific") && attrs->hasAttrWithValue("tag", "0") &&
        attrs->hasAttrWithValue("constructed", "1")) {
        ++next;
        // Set as soon as the attributes are present, even if the ones wanted below cannot be read.
        // checkSigner uses it to decide whether the signature covers the attributes or the
        // content.
        m_hasAuthAttrs = true;
        std::unique_ptr<ClsXml> at(attrs->copyCursor());
        if (moveToAttributeValue(*at, "1.2.840.113549.1.9.3") && at->tagEquals("oid")) {
            at->get_Content(m_contentType);
            log.LogData("contentType", m_contentType.getString());
        }
        at.reset(attrs->copyCursor());
        // A missing or unreadable message digest does not fail the load. It leaves the buffer
        // empty, and verifySignature then declines to count this signer as verified.
        if (moveToAttributeValue(*at, "1.2.840.113549.1.9.4") && at->tagEquals("octets") &&
            decodeAsnOctets(*at, blobs, m_messageDigest)) {
            log.LogDataHex("messageDigestHex", m_messageDigest.getData(), m_messageDigest.getSize());
        } else {
            log.LogError("No SignerInfo message digest found.");
            m_messageDigest.clear();
        }
        at.reset(attrs->copyCursor());
        if (moveToAttributeValue(*at, "1.2.840.113549.1.9.5")) {
            // m_signingTime takes the raw content of a utctime value and nothing else. The text
            // form is made from the value whatever its tag, if it converts, and that is the one
            // the chain check receives.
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
    // The signature is kept as raw bytes; decryptDigest opens it later with the public key of the
    // signer's certificate.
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
    // The three lists delete their elements, so pointers given to them must have been released by
    // their former owner.
    m_signerInfos.setOwnsObjects(true);
    m_digestAlgorithms.setOwnsObjects(true);
    m_signerCerts.setOwnsObjects(true);
}

// Any embedded content that loadXml recovered is wiped when the object goes.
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
        // This list is not covered by any signature, so it never chooses the
        // route: a GOST entry here is just one more name.
        alg->logAlgorithmIdentifier(log);
        // The unique_ptr keeps the object until the list has accepted it, so a failed append still
        // frees it. The release has to follow the append.
        if (!m_digestAlgorithms.appendPtr(alg.get()))
            return false;
        alg.release();
    }

    std::unique_ptr<ClsXml> sd(root.copyCursor());
    if (!sd->pathCommand("contextSpecific|sequence|$", none, quiet)) {
        log.LogError("Failed to find XML path to ContentInfo");
        return false;
    }
    // The content info is the third child, after the version and the digest algorithms.
    std::unique_ptr<ClsXml> ci(sd->getChild(2));
    if (!ci) {
        log.LogError("No ContentInfo found.");
        return false;
    }
    std::unique_ptr<ClsXml> ciType(ci->getChild(0));
    int n = ci->get_NumChildren();
    // The count is tested before ciType is used, so a content info without children is logged and
    // refused without touching a missing node. One child is the bare content type, two are the
    // type and the content.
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
        // This tells embedded content of no bytes from a detached signature; m_content is empty in
        // both cases.
        m_hasContent = true;
        log.LogInfo("Recovered original content.");
        log.LogDataLong("OriginalContentLen", (int)m_content.getSize());
    }

    // The signers are the last child. Optional certificates and revocation lists may stand before
    // them, so the index can be 3, 4 or 5. An empty set still loads, and verifySignature rejects
    // it later.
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
        // The signer enters the list before it is parsed, so its index is fixed even if loadXml
        // fails. It is deleted here only when the list did not take it.
        if (!si || !m_signerInfos.appendPtr(si)) {
            delete si;
            return false;
        }
        si->m_loaded = si->loadXml(*node, blobs, log, verbose);
        // A signer that failed to load cannot choose the platform route, whatever digest algorithm
        // it names.
        if (si->m_loaded && si->m_digestAlgOid.equals(kGostDigestOid))
            useMsCrypto = true;
    }
    // The false result does not mean broken data here, so the caller has to look at useMsCrypto to
    // tell the two apart. The flag is not reset in this method: a caller that passes in true ends
    // here as well.
    if (useMsCrypto) {
        // A signer's own digest algorithm is GOST R 34.11-94: the platform's
        // business. (The signer's field is tied to its signature; the
        // unsigned list of digest algorithms is not.)
        log.LogInfo("Reverting to MS Crypto API for GOST...");
        return false;
    }
    return true;
}

// Returning true means that no signer's message digest contradicts the content, not that anything
// was verified. Signers with a hash outside the table, or without signed attributes, are passed
// over, so the result can be true with nothing compared.
bool signedContentDigestsMatch(const DataBuffer& signedDataDer, const unsigned char* content, unsigned contentLength,
                               LogBase& log)
{
    LogContextExitor ctx(log, "checkSignedContentDigests");
    LogNull quiet;
    std::unique_ptr<Asn1> top(Asn1::decodeDb(signedDataDer, quiet));
    // Each step hands on a null, so a structure cut short at any level ends in the single test
    // below. The path is content info, explicit [0], SignedData, and its last child.
    const Asn1* explicit0 = top ? top->child(1) : nullptr;
    const Asn1* sd = explicit0 ? explicit0->child(0) : nullptr;
    const Asn1* infos = sd ? sd->child(sd->numChildren() - 1) : nullptr;
    if (!top || !top->child(0) || !top->child(0)->oidEquals("1.2.840.113549.1.7.2") || !infos ||
        !infos->isUniversal(kAsnSet) || infos->numChildren() == 0) {
        log.LogError("Cannot read the signers of the SignedData.");
        return false;
    }
    for (int i = 0; i < infos->numChildren(); ++i) {
        const Asn1* si = infos->child(i);
        const Asn1* alg = si ? si->child(2) : nullptr;
        StringBuffer oid;
        if (!alg || !alg->child(0) || !alg->child(0)->getOid(oid)) {
            log.LogError("Failed to get digest algorithm identifier in SignerInfo");
            return false;
        }
        const char* name = "";
        int hashId = signedHashIdOfOid(oid, &name);
        const Asn1* attrs = si->child(3);
        // A digest the library cannot compute stays the platform's verdict,
        // and so does a signature over the content itself.
        if (!hashId || !attrs || !attrs->isContext(0) || !attrs->isConstructed())
            continue;
        DataBuffer signedDigest;
        // The loop stops at the first message digest attribute that yields bytes; later ones are
        // not looked at.
        for (int a = 0; a < attrs->numChildren() && signedDigest.getSize() == 0; ++a) {
            const Asn1* attr = attrs->child(a);
            const Asn1* values = attr ? attr->child(1) : nullptr;
            if (attr && attr->child(0) && attr->child(0)->oidEquals("1.2.840.113549.1.9.4") && values && values->child(0))
                values->child(0)->getOctets(signedDigest);
        }
        DataBuffer computed;
        if (signedDigest.getSize() == 0) {
            log.LogError("SignerInfo message digest is empty.");
            return false;
        }
        // One signer that does not match ends the check for the whole message, as in
        // verifySignature.
        if (!DigestAlg::digest(content, contentLength, hashId, computed) || !computed.equals(signedDigest)) {
            log.LogDataLong("signerIndex", i);
            log.LogError((std::string(name) + " message digest does not match.").c_str());
            return false;
        }
    }
    return true;
}

// Searches the certificates that came with the message first and asks certSource, which may be
// null, when none of them fits. The caller owns the result and must delete it; null means not
// found.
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
        // A certificate that cannot be parsed is passed over, so one bad entry does not hide the
        // signer's certificate behind it.
        if (!c)
            continue;
        // The signer's own way of naming its certificate decides the comparison. For a signer with
        // a key identifier, issuer and serial number are not consulted.
        bool match = id.bySubjectKeyId() ? c->subjectKeyId().equals(id.subjectKeyId)
                                         : c->matchesIssuerSerial(id.issuerDer, id.serial);
        if (match) {
            if (verbose)
                log.LogInfo("Found matching certificate in PKCS7");
            return c.release();
        }
    }
    return certSource ? certSource->findCertificate(id, log, verbose) : nullptr;
}

// Opens the signature with the public key and splits the result into the hash identifier and the
// digest bytes. It compares nothing itself; checkSigner does that. On failure both outputs are
// empty.
bool SignerInfo::decryptDigest(const DataBuffer& publicKeyDer, StringBuffer& digestOidOut, DataBuffer& digestOut,
                               LogBase& log, bool verbose) const
{
    digestOidOut.clear();
    digestOut.clear();
    RsaKey key;
    LogNull quiet;
    // Details of a key that does not load reach the log in verbose mode; the plain error below is
    // logged either way.
    if (!key.loadPublicDer(publicKeyDer, verbose ? log : quiet)) {
        log.LogError("Invalid RSA DER public key.");
        return false;
    }
    DataBuffer digestInfo;
    if (!Rsa::UnsignRsa(m_encryptedDigest.getData(), m_encryptedDigest.getSize(), key, digestInfo, log)) {
        log.LogError("Failed to decrypt (unsign) digest.");
        return false;
    }
    std::unique_ptr<Asn1> di(Asn1::decodeDb(digestInfo, quiet));
    if (!di) {
        log.LogError("Failed to decode digest ASN.1.");
        return false;
    }
    // DigestInfo ::= SEQUENCE { AlgorithmIdentifier, OCTET STRING }, nothing more.
    const Asn1* diAlg = di->child(0);
    // The child count is tested first, so child 1 exists when the later conditions use it. An
    // empty identifier or an empty digest is refused as well, so a caller never has to compare
    // against nothing.
    if (di->numChildren() != 2 || !diAlg || !diAlg->child(0) || !diAlg->child(0)->getOid(digestOidOut) ||
        !di->child(1)->isUniversal(kAsnOctetString) || !di->child(1)->getOctets(digestOut) ||
        digestOidOut.isEmpty() || digestOut.getSize() == 0) {
        digestOidOut.clear();
        digestOut.clear();
        log.LogError("Invalid digest ASN.1");
        log.LogDataHex("ASN1_data", digestInfo.getData(), digestInfo.getSize());
        return false;
    }
    return true;
}

namespace {

// The content's digest of one algorithm, computed as the content is read.
class RunningDigest {
public:
    RunningDigest(int hashId, const char* name) : m_hashId(hashId), m_name(name)
    {
        // Only the SHA-2 hashes need an object made here; the contexts for ids 1, 4 and 5 are
        // plain members. For any other id m_sha2 stays null and usable() returns false.
        if (hashId == 7)
            m_sha2.reset(Sha2::createSha256());
        else if (hashId == 2)
            m_sha2.reset(Sha2::createSha384());
        else if (hashId == 3)
            m_sha2.reset(Sha2::createSha512());
    }
    int hashId() const { return m_hashId; }
    const char* name() const { return m_name; }
    // Must be checked before update or finish, because their default branches use m_sha2 without a
    // test. startDigest does this and drops an unusable object.
    bool usable() const { return m_hashId == 1 || m_hashId == 4 || m_hashId == 5 || m_sha2; }
    void update(const unsigned char* p, uint32_t n)
    {
        switch (m_hashId) {
        case 1: m_sha1.update(p, n); break;
        case 4: m_md2.update(p, n); break;
        case 5: m_md5.update(p, n); break;
        default: m_sha2->update(p, n); break;
        }
    }
    bool finish(DataBuffer& out)
    {
        // 64 bytes hold the longest digest made here, that of SHA-512. MD5 fills the first 16, and
        // the SHA-2 branch appends as many as digestLength gives.
        unsigned char buf[64];
        switch (m_hashId) {
        case 1: return m_sha1.final(out);
        case 4: return m_md2.final(out);
        case 5: m_md5.final(buf); return out.append(buf, 16);
        default: m_sha2->final(buf); return out.append(buf, m_sha2->digestLength());
        }
    }

private:
    int m_hashId;
    const char* m_name;
    Sha1 m_sha1;
    Md5 m_md5;
    Md2 m_md2;
    std::unique_ptr<Sha2> m_sha2;
};

// The content's digests: every algorithm of the table that the object lists
// or a signer names, each started once, all fed in one pass over the content.
struct ContentDigests {
    // ids[i] belongs to values[i] for every i below count. The table has six different hash ids
    // and startDigest admits each once, so eight places are enough.
    int ids[8];
    DataBuffer values[8];
    int count = 0;

    const DataBuffer* find(int hashId) const
    {
        // Null means that the hash was not computed. An id of 0 is not found either, since
        // startDigest lets no such hash in.
        for (int i = 0; i < count; ++i)
            if (ids[i] == hashId)
                return &values[i];
        return nullptr;
    }
};

void startDigest(const StringBuffer& oid, std::vector<std::unique_ptr<RunningDigest>>& running, LogBase& log)
{
    const char* name = "";
    int hashId = signedHashIdOfOid(oid, &name);
    // An identifier outside the table is dropped without an error, because the listed algorithms
    // may include some that no signer uses. If a loaded signer does name it, verifySignature fails
    // later when find returns null.
    if (!hashId)
        return;
    // Compares hash ids and not identifiers, so two names for the same hash start one computation.
    for (const auto& r : running)
        if (r->hashId() == hashId)
            return;
    std::unique_ptr<RunningDigest> d(new (std::nothrow) RunningDigest(hashId, name));
    if (!d || !d->usable())
        return;
    log.LogInfo((std::string("Computing ") + name + " message digest.").c_str());
    running.push_back(std::move(d));
}

void digestContent(const DataBuffer& content, std::vector<std::unique_ptr<RunningDigest>>& running,
                   ContentDigests& out, LogBase& log, bool verbose)
{
    const unsigned char* p = content.getData();
    uint64_t total = 0;
    // Each piece goes to all running hashes before the next one is read: 10000 bytes are fed as
    // 4096, 4096 and 1808. With empty content the loop does not run, and the hashes below finish
    // as digests of no bytes.
    for (unsigned left = content.getSize(); left > 0;) {
        uint32_t piece = left < 4096 ? left : 4096;
        for (auto& r : running)
            r->update(p, piece);
        p += piece;
        left -= piece;
        total += piece;
    }
    log.LogDataInt64("NumBytesDigested", (int64_t)total);
    for (auto& r : running) {
        if (out.count >= 8)
            break;
        // The place is taken up when count is raised after a successful finish. If finish fails,
        // the next hash uses the same place.
        DataBuffer& value = out.values[out.count];
        if (!r->finish(value))
            continue;
        out.ids[out.count++] = r->hashId();
        if (verbose) {
            StringBuffer tag(r->name());
            tag.toLowerCase();
            tag.append("_hash");
            log.LogDataHex(tag.getString(), value.getData(), value.getSize());
        }
    }
}

} // namespace

// Finds the signer's certificate and lets checkSigner judge the signature. kUnchecked covers what
// prevents a check, such as an unsupported algorithm or a missing certificate; it does not fail
// the message by itself, whereas kForged does.
SignerVerdict Pkcs7_SignedData::verifySigner(const SignerInfo& si, const DataBuffer& authAttrs,
                                             const DataBuffer& contentDigest, int contentHashId,
                                             const ExtPtrArray& pkcs7Certs, SystemCerts* certSource, LogBase& log,
                                             bool verbose)
{
    if (si.m_issuerCN.isEmpty())
        log.LogInfo("Warning: Issuer CN is emtpy.");
    else
        log.LogData("issuerCN", si.m_issuerCN.getString());
    // A signer named by key identifier has no serial number, so the serial is required only of the
    // other kind.
    if (si.m_subjectKeyId.getSize() == 0) {
        if (si.m_serial.isEmpty()) {
            log.LogInfo("Serial number is emtpy.");
            return SignerVerdict::kUnchecked;
        }
        log.LogData("serialNum", si.m_serial.getString());
    }
    if (!isRsaSignatureOid(si.m_digestEncryptionAlgOid)) {
        log.LogError("Unsupported signature algorithm.");
        log.LogData("signatureOid", si.m_digestEncryptionAlgOid.getString());
        return SignerVerdict::kUnchecked;
    }
    std::unique_ptr<Certificate> cert(findSignerCert(si, pkcs7Certs, certSource, log, verbose));
    if (!cert) {
        log.LogInfo("Cannot find matching certificate.");
        return SignerVerdict::kUnchecked;
    }
    // The certificate found is the signer's whether or not its signature holds.
    SignerVerdict verdict = checkSigner(si, *cert, authAttrs, contentDigest, contentHashId, pkcs7Certs, certSource,
                                        log, verbose);
    // Ownership passes to m_signerCerts after the check, since checkSigner still needs the
    // certificate. The list therefore holds the certificates that were found, not just those of
    // verified signers.
    m_signerCerts.appendPtr(cert.release());
    return verdict;
}

// Compares the digest inside the signature with one computed here: over the signed attributes if
// the signer has them, otherwise over the content. With attributes the content is tied in
// indirectly, through the message digest that verifySignature has compared before.
SignerVerdict Pkcs7_SignedData::checkSigner(const SignerInfo& si, const Certificate& cert, const DataBuffer& authAttrs,
                                            const DataBuffer& contentDigest, int contentHashId,
                                            const ExtPtrArray& pkcs7Certs, SystemCerts* certSource, LogBase& log,
                                            bool verbose)
{
    if (cert.publicKeyInfoDer().getSize() == 0) {
        log.LogInfo("Failed to get public key..");
        return SignerVerdict::kUnchecked;
    }
    StringBuffer digestOid;
    DataBuffer decrypted;
    // A key that does not load as RSA and a signature that does not open both end here as kForged,
    // which fails the whole message.
    if (!si.decryptDigest(cert.publicKeyInfoDer(), digestOid, decrypted, log, verbose)) {
        log.LogInfo("Failed to decrypt digest.");
        return SignerVerdict::kForged;
    }
    log.LogData("digestOid", digestOid.getString());
    // The signed digest must be of the signer's own algorithm: that is the
    // one its message digest (or the content digest) was checked with.
    int hashId = signedHashIdOfOid(digestOid);
    // Takes the hash from inside the signature and requires the one the signer declared. If the
    // signer names SHA-256, id 7, and the signature holds SHA-1, id 1, the signature is rejected.
    if (!hashId || hashId != contentHashId) {
        log.LogError("Unrecognized digest OID");
        log.LogData("digestOID", digestOid.getString());
        return SignerVerdict::kForged;
    }
    DataBuffer expected;
    if (si.m_hasAuthAttrs) {
        DigestAlg::digest(authAttrs.getData(), authAttrs.getSize(), hashId, expected);
        // One extra zero byte in front is tolerated: for SHA-1, 21 bytes beginning with 0 are cut
        // to the 20 that are compared.
        if (decrypted.getSize() == expected.getSize() + 1 && decrypted.getData()[0] == 0)
            decrypted.removeFromStart(1);
        if (!expected.equals(decrypted)) {
            log.LogError("Authenticated attributes DER digest does not match the decrypted digest.");
            log.LogDataHex("aaDigest", expected.getData(), expected.getSize());
            log.LogDataLong("aaDigestSize", (int)expected.getSize());
            log.LogDataHex("decryptedDigest", decrypted.getData(), decrypted.getSize());
            log.LogDataLong("decryptedDigestSize", (int)decrypted.getSize());
            return SignerVerdict::kForged;
        }
        log.LogInfo("Digest of authenticated attributes DER matches.");
    } else if (!contentDigest.equals(decrypted)) {
        log.LogError("Signature does not match.");
        return SignerVerdict::kForged;
    }
    log.LogData("signer", cert.subjectDN().getString());
    // The signature holds; whether its signer can be trusted is a question of its own. Without
    // a signing time the dates are not checked: old mail outlives its certificates.
    StringBuffer reason;
    if (!checkCertificateChain(cert, &pkcs7Certs, certSource, si.m_signingTimeText.getString(), reason, log)) {
        // The first reason is kept when several chains fail. One failing chain clears the flag for
        // the whole message, while this signer still counts as verified.
        if (m_trustProblem.isEmpty())
            m_trustProblem.setSb(reason);
        m_signersTrusted = false;
    }
    return SignerVerdict::kVerified;
}

// Runs in three passes: hash the content, compare the message digests of all loaded signers, then
// check the signatures. The order matters, because the last pass relies on the second having found
// a computed digest for every loaded signer.
bool Pkcs7_SignedData::verifySignature(const DataBuffer& content, const ExtPtrArray& pkcs7Certs,
                                       const ExtPtrArray& authAttrDers, SystemCerts* certSource, LogBase& log,
                                       bool verbose)
{
    LogContextExitor ctx(log, "verifySignature");
    m_signerCerts.removeAllObjects();
    // Starts as true and is cleared by whatever goes wrong along the way, so it means something
    // only together with the return value. Results of an earlier call are dropped here.
    m_signersTrusted = true;
    m_trustProblem.clear();
    log.LogDataLong("NumSigners", m_signerInfos.getSize());
    log.LogDataLong("NumDigestAlgorithms", m_digestAlgorithms.getSize());

    // One pass over the content for every digest that may be needed. The
    // signers' own algorithms count too: the listed set is not signed.
    std::vector<std::unique_ptr<RunningDigest>> running;
    // Starts one computation per hash for the listed algorithms; the signers below add those that
    // the list leaves out.
    for (int i = 0; i < m_digestAlgorithms.getSize(); ++i)
        startDigest(m_digestAlgorithms.elementAtAs<AlgorithmIdentifier>(i)->m_oid, running, log);
    for (int i = 0; i < m_signerInfos.getSize(); ++i) {
        const SignerInfo* si = m_signerInfos.elementAtAs<SignerInfo>(i);
        if (si->m_loaded)
            startDigest(si->m_digestAlgOid, running, log);
    }
    ContentDigests digests;
    digestContent(content, running, digests, log, verbose);

    log.LogDataLong("numSigners", m_signerInfos.getSize());
    if (m_signerInfos.getSize() == 0) {
        log.LogError("Unable to verify hash!");
        m_signersTrusted = false;
        return false;
    }
    // The message digests first: one that does not match the content ends
    // the verification, whatever the other signers say.
    for (int i = 0; i < m_signerInfos.getSize(); ++i) {
        const SignerInfo* si = m_signerInfos.elementAtAs<SignerInfo>(i);
        if (!si->m_loaded)
            continue;
        log.LogData("signerDigestAlgOid", si->m_digestAlgOid.getString());
        log.LogDataLong("messageDigestSize", (int)si->m_messageDigest.getSize());
        const char* name = "";
        int hashId = signedHashIdOfOid(si->m_digestAlgOid, &name);
        const DataBuffer* computed = digests.find(hashId);
        // A loaded signer whose hash was not computed ends the verification here. This is also
        // what allows the signature pass to use the result of find without a test.
        if (!hashId || !computed) {
            log.LogError("Unrecognized digest algorithm OID in SignerInfo.");
            log.LogData("oid", si->m_digestAlgOid.getString());
            m_signersTrusted = false;
            return false;
        }
        if (si->m_messageDigest.getSize() == 0) {
            // Checked with the signature: without attributes it covers the content.
            if (si->m_hasAuthAttrs)
                log.LogError("SignerInfo message digest is empty.");
            continue;
        }
        // For a signer with attributes this is the step that ties the signature to the content:
        // the signature covers the attributes, and the attributes hold this digest.
        if (!si->m_messageDigest.equals(*computed)) {
            if (hashId == 1)
                log.LogDataHex("computedHash", computed->getData(), computed->getSize());
            log.LogError((std::string(name) + " message digest does not match.").c_str());
            m_signersTrusted = false;
            return false;
        }
    }
    // The signatures. A signer whose certificate is missing stays
    // unverified; one whose signature does not hold is a forgery and fails
    // the whole verification, as openssl judges it.
    int verified = 0;
    bool forged = false;
    DataBuffer none;
    for (int i = 0; i < m_signerInfos.getSize(); ++i) {
        char name[32];
        snprintf(name, sizeof name, "Signer_%d", i);
        LogContextExitor sctx(log, name);
        const SignerInfo* si = m_signerInfos.elementAtAs<SignerInfo>(i);
        // The list runs parallel to m_signerInfos, entry i belonging to signer i, so signers that
        // failed to load must keep their places. The entry may be null for a signer without
        // attributes.
        const DataBuffer* attrs = authAttrDers.elementAtAs<DataBuffer>(i);
        if (!si->m_loaded) {
            log.LogInfo("The SignerInfo could not be read.");
            continue;
        }
        if (si->m_hasAuthAttrs && (si->m_messageDigest.getSize() == 0 || !attrs || attrs->getSize() == 0)) {
            // Nothing ties this signature to the content.
            log.LogError("SignerInfo message digest is empty.");
            // Such a signer counts neither as verified nor as forged. The result then depends on
            // the others, and if there are none, verified stays 0 and the call fails.
            continue;
        }
        int hashId = signedHashIdOfOid(si->m_digestAlgOid);
        SignerVerdict v = verifySigner(*si, attrs ? *attrs : none, *digests.find(hashId), hashId, pkcs7Certs,
                                       certSource, log, verbose);
        if (v == SignerVerdict::kVerified)
            ++verified;
        else if (v == SignerVerdict::kForged)
            forged = true;
    }
    log.LogDataLong("numVerifiedSigners", m_signerCerts.getSize());
    // At least one signature must hold and none may be forged. One verified and one unchecked
    // signer give true; one verified and one forged give false, and so do two unchecked ones.
    bool ok = verified > 0 && !forged;
    if (ok) {
        log.LogInfo("Signature verified.");
    } else {
        if (forged)
            log.LogError("A signer's signature does not hold.");
        log.LogError("Failed to verify signature.");
        m_signersTrusted = false;
    }
    return ok;
}
