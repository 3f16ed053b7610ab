/*
 * Decodes a PKCS #7 message into one content object and then verifies or decrypts through it.
 * Loading from DER renders it as XML plus a list of binary blobs, picks the content class by OID
 * and, for SignedData, makes a second pass over the DER itself to collect certificates and signed
 * attributes. Both verify methods hand those two lists to Pkcs7_SignedData, so they depend on that
 * second pass; the signer getters read what is held there. EnvelopedData is decrypted on request,
 * EncryptedData already while loading. Each load first drops the previous message.
 */
#include "pki/Pkcs7.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/SystemCalls.h"
#include "core/XString.h"
#include "mime/ClsXml.h"
#include "crypto/DigestAlg.h"
#include "crypto/Rsa.h"
#include "mime/ClsCrypt.h"
#include "pki/AlgorithmIdentifier.h"
#include "pki/Asn1.h"
#include "pki/AsnItem.h"
#include "pki/CertChain.h"
#include "pki/MailX509.h"
#include "pki/Pkcs12.h"
#include "pki/Pkcs7Enveloped.h"
#include "pki/Pkcs7Signed.h"
#include "pki/Certificate.h"
#include "pki/SystemCerts.h"


Pkcs7::Pkcs7() : m_type(kNone)
{
    // Owning lists delete their buffers in removeAllObjects, so a buffer belongs to the list as
    // soon as appendPtr has succeeded.
    m_certs.setOwnsObjects(true);
    m_authAttrDers.setOwnsObjects(true);
}

Pkcs7::~Pkcs7() { clear(); }

// Returns the object to its freshly constructed state. References and pointers handed out earlier,
// such as those from contentBytes, signedData or getSignerCert, dangle afterwards, and every load
// comes through here.
void Pkcs7::clear()
{
    m_type = kNone;
    m_dataContent.reset();
    m_digestedData.reset();
    m_encryptedData.reset();
    m_seData.reset();
    m_envelopedData.reset();
    m_signedData.reset();
    m_authAttrDers.removeAllObjects();
    m_certs.removeAllObjects();
}

bool Pkcs7::loadPkcs7Der(const DataBuffer& der, const char* password, bool& useMsCrypto, LogBase& log, bool verbose)
{
    useMsCrypto = false;
    clear();
    StringBuffer xml;
    ExtPtrArray blobs;
    // The blobs die when this function returns, so a content class has to copy the bytes it wants
    // to keep, as decodeAsnOctets does.
    blobs.setOwnsObjects(true);
    uint32_t start = sys::tickCount();
    if (!AsnItem::derToXml(der, true, xml, &blobs, log, verbose)) {
        log.LogError("Failed to decode DER.");
        return false;
    }
    log.LogElapsedMs("DerParseTimeMs", start);
    start = sys::tickCount();
    // This call clears both certificate and attribute lists, so extraction has to follow it. On
    // failure useMsCrypto may still come back true, because the clear() inside leaves that flag
    // alone; it tells the caller why the load failed.
    bool ok = loadXml(xml, &blobs, true, password, useMsCrypto, log, verbose);
    log.LogElapsedMs("Pkcs7XmlLoadTimeMs", start);
    if (ok && m_type == kSignedData) {
        LogContextExitor ctx(log, "ExtractCertsFromSignedData1");
        start = sys::tickCount();
        // Problems in this pass are only logged: the load still succeeds, with whatever was
        // collected up to that point.
        extractCertsFromSignedData(der, log, verbose);
        log.LogElapsedMs("ExtractCertsTimeMs", start);
    }
    return ok;
}

// Walks ContentInfo, its [0] wrapper and the SignedData inside, appending to m_authAttrDers and
// m_certs. It does not empty them first, so a second call on the same object would add every entry
// again.
void Pkcs7::extractCertsFromSignedData(const DataBuffer& der, LogBase& log, bool /*verbose*/)
{
    std::unique_ptr<Asn1> top;
    {
        LogContextExitor ctx(log, "DecodeToAsn");
        top.reset(Asn1::decodeDb(der, log));
    }
    if (!top) {
        log.LogDataLong("extractCertsFromSignedDataAsnError", 1);
        return;
    }
    // The logged number identifies the check that stopped the walk: 5 means the OID is not
    // SignedData, for example. With 10 or 11 the signers' attributes have already been collected
    // and only the certificates are absent.
    auto fail = [&](int code) { log.LogDataLong("extractCertsFromSignedDataAsnError", code); };
    if (top->numChildren() == 0)
        return fail(2);
    const Asn1* type = top->child(0);
    if (!type)
        return fail(3);
    if (!type->isOid())
        return fail(4);
    if (!type->oidEquals("1.2.840.113549.1.7.2"))
        return fail(5);
    const Asn1* explicit0 = top->child(1);
    if (!explicit0)
        return fail(6);
    if (explicit0->numChildren() == 0)
        return fail(7);
    const Asn1* sd = explicit0->child(0);
    if (!sd)
        return fail(8);
    if (sd->numChildren() == 0)
        return fail(9);

    // Per signer, its authenticated attributes as the SET that was signed
    // (the [0] IMPLICIT tag becomes SET OF), or nothing.
    const Asn1* infos = sd->child(sd->numChildren() - 1);
    // SignerInfos is the last field of SignedData whether or not the optional certificates and
    // CRLs precede it, hence the index from the end. Each signer gets an entry, empty if it has no
    // attributes, so that entry i keeps belonging to signer i.
    for (int i = 0; infos && infos->isUniversal(kAsnSet) && i < infos->numChildren(); ++i) {
        DataBuffer* attrs = new (std::nothrow) DataBuffer;
        if (!attrs || !m_authAttrDers.appendPtr(attrs)) {
            delete attrs;
            return;
        }
        const Asn1* si = infos->child(i);
        // A SignerInfo starts with version, signer identifier and digest algorithm, which puts the
        // optional attributes at index 3. When they are absent, index 3 holds the signature
        // algorithm, a SEQUENCE, and the [0] test below turns it down.
        const Asn1* fourth = si && si->numChildren() > 4 ? si->child(3) : nullptr;
        // The signature covers the attributes encoded with the SET tag, not the [0] tag they
        // travel with. Only the first byte differs, A0 becoming 31; length and contents stay as
        // received, so the digest is taken over the sender's own encoding.
        if (fourth && fourth->isContext(0) && fourth->isConstructed() && fourth->appendEncoding(*attrs) &&
            attrs->getSize())
            attrs->getData()[0] = 0x31;
        else
            attrs->clear();
    }

    // The fourth child is the certificates field when there is one; without
    // certificates it is the SignerInfos, whose members are skipped below.
    const Asn1* certs = sd->child(3);
    if (!certs)
        return fail(10);
    if (certs->numChildren() == 0)
        return fail(11);
    LogContextExitor ctx(log, "ExtractCertsFromSignedData2");
    log.LogDataLong("numCerts", certs->numChildren());
    for (int i = 0; i < certs->numChildren(); ++i) {
        const Asn1* c = certs->child(i);
        // A certificate is a SEQUENCE whose first member is again a SEQUENCE. A SignerInfo begins
        // with an INTEGER and so is passed over, as are the context-tagged alternatives to a plain
        // certificate.
        if (!c->isUniversal(kAsnSequence) || !c->child(0) || !c->child(0)->isUniversal(kAsnSequence))
            continue;
        std::unique_ptr<DataBuffer> certDer(new (std::nothrow) DataBuffer);
        if (!certDer || !c->appendEncoding(*certDer))
            return;
        {
            // Parsing here serves the log only. A certificate that MailX509 cannot read is still
            // added to the list below.
            LogContextExitor cctx(log, "certificate");
            LogNull quiet;
            MailX509 parsed;
            XString cn, serial, dn;
            if (parsed.loadDer(*certDer, quiet, false)) {
                parsed.getIssuerPart("2.5.4.3", cn, quiet);
                parsed.getSerial(serial);
                parsed.getDistinguishedName(true, true, dn, quiet);
                log.LogData("IssuerCN", cn.getUtf8());
                log.LogData("SerialNum", serial.getUtf8());
                log.LogData("SubjectDN", dn.getUtf8());
            }
        }
        // The size limit counts the whole encoding, header included: 40 bytes are dropped, 41 are
        // kept.
        if (certDer->getSize() <= 40)
            continue;
        log.LogInfo("Adding cert to internal list...");
        // Ownership moves only when the append succeeded; otherwise certDer still frees the
        // buffer.
        if (m_certs.appendPtr(certDer.get()))
            certDer.release();
    }
}

// At most one content object exists at a time, so the order of the tests does not matter.
// SignedData yields its embedded content, and other types or an unloaded object yield a shared
// empty buffer. The reference is valid until the next clear or load.
const DataBuffer& Pkcs7::contentBytes() const
{
    if (m_dataContent)
        return m_dataContent->m_data;
    if (m_encryptedData)
        return m_encryptedData->m_content;
    if (m_signedData)
        return m_signedData->m_content;
    static const DataBuffer empty;
    return empty;
}

bool Pkcs7::loadXml(StringBuffer& xml, ExtPtrArray* blobs, bool clearXmlText, const char* password, bool& useMsCrypto,
                    LogBase& log, bool verbose)
{
    useMsCrypto = false;
    clear();
    ClsXml root;
    bool loaded = root.LoadXml(xml.getString(), true);
    // From here on only the parsed tree is used, so the caller's text can be released before the
    // contents are decoded. This happens even if parsing failed.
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
    // Stays false for the two types that are recognised but not read, and for an unknown OID. The
    // clear() at the end then resets the type as well, so a type other than kNone implies that its
    // content object exists.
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
        m_type = kSignedData;
        m_signedData.reset(new (std::nothrow) Pkcs7_SignedData);
        ok = m_signedData && m_signedData->loadXml(root, blobs, useMsCrypto, log, verbose);
    } else {
        log.LogData("UnexpectedOid", oid.getString());
    }
    if (!ok)
        clear();
    return ok;
}

namespace {
// A first piece (a digest, a signature, most contents) takes the room it
// needs; later pieces of a segmented string grow the buffer as usual.
bool appendOctets(DataBuffer& out, const DataBuffer& piece)
{
    return out.getSize() == 0 ? appendSized(out, piece.getData(), piece.getSize()) : out.appendBuffer(piece);
}
} // namespace

// Appends to out rather than replacing it, which lets a caller join the pieces of a segmented
// string; a caller wanting just one value clears out first.
bool decodeAsnOctets(ClsXml& node, ExtPtrArray* blobs, DataBuffer& out)
{
    StringBuffer text;
    node.get_Content(text);
    // An index is at most five characters long. With src="ext" and the text "3", the bytes come
    // from element 3 of the list; without a list, or with longer text, the content is read as
    // base64. The blob is copied and stays with the list.
    if (blobs && text.getSize() <= 5 && node.hasAttrWithValue("src", "ext")) {
        DataBuffer* blob = blobs->elementAtAs<DataBuffer>(atoi(text.getString()));
        return blob && appendOctets(out, *blob);
    }
    DataBuffer bytes;
    return ContentCoding::decodeBase64ToDb(text.getString(), text.getSize(), bytes) && appendOctets(out, bytes);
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
    // The count check above guarantees both children, so neither pointer is tested for null.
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
    // A copied cursor does the walking, so root stays on ContentInfo for the paths that follow.
    // The steps are the [0] wrapper, EncryptedData, EncryptedContentInfo and its
    // AlgorithmIdentifier.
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
    // The path stops at the first octets node, and moving to its parent gives the [0] node with
    // all pieces as children. Pieces "AQI=" and "Aw==" give 01 02 followed by 03. If there are no
    // such pieces, the [0] is primitive and its own text is the base64, which the next branch
    // reads.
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
    // The prefix ends in a dot so that it matches only members of the PKCS #12 PBE arc:
    // 1.2.840.113549.1.12.1.3 passes, while 1.2.840.113549.1.12.10.1.2, a bag type, does not.
    // PBES2 has to match exactly. Other schemes, the older PKCS #5 ones included, are refused and
    // their OID logged.
    bool known = alg.m_oid.beginsWith("1.2.840.113549.1.12.1.") || alg.m_oid.equals("1.2.840.113549.1.5.13");
    if (!known) {
        log.LogError("Cannot password decrypt using this algorithm");
        log.LogData("oid", alg.m_oid.getString());
        return false;
    }
    return Pkcs12::pbeDecrypt(alg, encrypted, out, password, log);
}

// The certificate and attribute lists passed on are filled by loadPkcs7Der. After a bare loadXml
// they are empty until extractCertsFromSignedData has been called with the DER.
bool Pkcs7::verifyDetachedSignature(const DataBuffer& content, SystemCerts* certSource, LogBase& log, bool verbose)
{
    if (m_type != kSignedData || !m_signedData) {
        log.LogError("Cannot verify detached signature -- not a PKCS7 SignedData object.");
        return false;
    }
    return m_signedData->verifySignature(content, m_certs, m_authAttrDers, certSource, log, verbose);
}

bool Pkcs7::verifyOpaqueSignature(DataBuffer& contentOut, SystemCerts* certSource, LogBase& log, bool verbose)
{
    contentOut.clear();
    if (m_type != kSignedData || !m_signedData) {
        log.LogError("Cannot verify opaque signature -- not a PKCS7 SignedData object.");
        return false;
    }
    // A flag rather than the size decides, so content that is present but empty still goes to
    // verification, while a detached signature is refused here.
    if (!m_signedData->m_hasContent) {
        log.LogError("The signed data carries no content.");
        return false;
    }
    // Copied before the check, so a filled contentOut says nothing about validity; only the return
    // value does.
    appendSized(contentOut, m_signedData->m_content.getData(), m_signedData->m_content.getSize());
    return m_signedData->verifySignature(m_signedData->m_content, m_certs, m_authAttrDers, certSource, log, verbose);
}

// Appends to out without emptying it. The clones are independent of this object and outlive its
// next load, unlike the pointers from getSignerCert; the receiving list has to own them.
void Pkcs7::collectSignerCerts(ExtPtrArray& out) const
{
    for (int i = 0; i < getNumSignerCerts(); ++i)
        if (Certificate* c = getSignerCert(i)->clone())
            out.appendPtr(c);
}

int Pkcs7::getNumSignerCerts() const { return m_signedData ? m_signedData->m_signerCerts.getSize() : 0; }

Certificate* Pkcs7::getSignerCert(int index) const
{
    return m_signedData ? m_signedData->m_signerCerts.elementAtAs<Certificate>(index) : nullptr;
}

bool Pkcs7::signersTrusted() const { return m_signedData && m_signedData->m_signersTrusted; }

// The text lives in the SignedData object, so the reference lasts only until the next clear or
// load. Other content types get a shared empty string.
const StringBuffer& Pkcs7::trustProblem() const
{
    static const StringBuffer none;
    return m_signedData ? m_signedData->m_trustProblem : none;
}

bool Pkcs7::unEnvelope3(SystemCerts& certSource, DataBuffer& out, Certificate** recipientCert, bool& wasSigned,
                        LogBase& log, bool verbose, bool* keyNotExportable)
{
    // The optional results are reset before the type is looked at, so the caller finds defined
    // values on every exit.
    wasSigned = false;
    if (keyNotExportable)
        *keyNotExportable = false;
    if (recipientCert)
        *recipientCert = nullptr;
    if (m_type == kSignedData) {
        // Tells the caller which kind of message this was, not that the signature held: it stays
        // true when verification fails. No recipient certificate is reported on this path.
        wasSigned = true;
        return verifyOpaqueSignature(out, &certSource, log, verbose);
    }
    if (m_type != kEnvelopedData) {
        log.LogError("Cannot unenvelope (3) -- not a PKCS7 EnvelopedData object.");
        return false;
    }
    // No null test is needed, since a failed load resets m_type along with the object.
    return m_envelopedData->UnEnvelope3(certSource, out, recipientCert, keyNotExportable, log, verbose);
}

// Uses only the key passed in and consults no certificate store; serial and issuerCn select which
// recipient entry that key is for. Unlike unEnvelope3, it rejects SignedData.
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
