/*
 * Opens the XML form of a PKCS #7 EnvelopedData in two stages: an RSA private key decrypts a
 * recipient's content key, and that key decrypts the content. loadXml has to run first, since it
 * fills the recipient list, the content algorithm and the encrypted bytes that the later calls
 * read. UnEnvelope3 lets a certificate source try the recipients in turn, while UnEnvelope2 picks
 * one recipient by serial number and issuer name and uses the caller's key. Both end in
 * decryptContent, which wipes the content key once the cipher has it. The list owns the
 * recipients, so pointers passed between methods are borrowed.
 */
#include "pki/Pkcs7Enveloped.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/XString.h"
#include "crypto/Rsa.h"
#include "mime/ClsCrypt.h"
#include "mime/ClsXml.h"
#include "pki/Certificate.h"
#include "pki/Pkcs7.h"
#include "pki/SystemCerts.h"

namespace {

const char kRsaEncryptionOid[] = "1.2.840.113549.1.1.1";
const char kRsaOaepOid[] = "1.2.840.113549.1.1.7";

// Serial numbers as hexadecimal, compared without a leading "00" and without regard to case.
void envelopeSerialForMatch(const char* hex, StringBuffer& out)
{
    out.setString(hex);
    // An odd number of digits is padded before the test for "00", so that the digit pairs line up:
    // "5" becomes "05", and "0A1" becomes "00A1" and then "A1". One pair is removed at most. A
    // serial of "00" ends as an empty string, which the callers have to allow for.
    if (out.getSize() % 2)
        out.prepend("0");
    if (out.beginsWith("00"))
        out.removeChunk(0, 2);
}

} // namespace

// A constructor has no return value, so ok carries the result: it starts false and turns true at
// the very end, and each early return leaves an object that loadXml deletes. The four children are
// taken by position: version, recipient identifier, key algorithm, encrypted key.
RecipientInfo::RecipientInfo(ClsXml* node, ExtPtrArray* blobs, LogBase& log, bool verbose, bool& ok)
{
    ok = false;
    if (!node || node->get_NumChildren() != 4) {
        log.LogError("Expected 4 parts in RecipientInfo");
        return;
    }
    if (!node->tagEquals("sequence")) {
        // Key agreement, key encryption and password recipients are tagged
        // choices; only key transport is an untagged SEQUENCE.
        log.LogError("Not a key transport RecipientInfo.");
        return;
    }
    std::unique_ptr<ClsXml> version(node->getChild(0));
    std::unique_ptr<ClsXml> rid(node->getChild(1));
    std::unique_ptr<ClsXml> keyAlg(node->getChild(2));
    std::unique_ptr<ClsXml> encKey(node->getChild(3));
    StringBuffer v;
    version->get_Content(v);
    // The version is read as hexadecimal, so "02" gives 2. Both the version and the context tag
    // must fit before the recipient counts as named by key identifier; otherwise the identifier
    // stays empty.
    if (strtol(v.getString(), nullptr, 16) == 2 && rid->tagEquals("contextSpecific")) {
        rid->get_Content(m_subjectKeyIdentifier);
        m_subjectKeyIdentifier.trim2();
        log.LogData("subjectKeyIdentifier", m_subjectKeyIdentifier.getString());
    }
    // A key identifier takes the place of issuer and serial number, which are then not loaded and
    // stay empty. FindMatchingRecipientInfo depends on this when it passes over such recipients.
    if (m_subjectKeyIdentifier.isEmpty() && !m_issuerAndSerial.loadXml(*rid, log))
        return;
    if (!m_keyEncryptionAlg.loadXml(*keyAlg, log, verbose))
        return;
    if (m_keyEncryptionAlg.m_oid.equals(kRsaOaepOid)) {
        // Only the default OAEP parameters (SHA-1, MGF1 with SHA-1, no label) are read here.
        std::unique_ptr<ClsXml> params(keyAlg->getChild(1));
        // Missing parameters and a parameter node without children both count as the defaults. One
        // child is enough to set the flag, and both decryption routes then refuse the recipient.
        m_oaepParams = params && params->get_NumChildren() > 0;
    }
    if (!encKey->tagEquals("octets") || !decodeAsnOctets(*encKey, blobs, m_encryptedKey) ||
        m_encryptedKey.getSize() == 0)
        return;
    log.LogDataLong("encryptedKeyNumBytes", (int)m_encryptedKey.getSize());
    ok = true;
}

RecipientInfo::~RecipientInfo() { m_encryptedKey.secureClear(); }

bool RecipientInfo::certId(CertId& id) const
{
    // A key identifier decides the outcome alone: if it does not decode, or decodes to no bytes,
    // the call fails and does not fall back to issuer and serial number.
    if (!m_subjectKeyIdentifier.isEmpty())
        return ContentCoding::decodeBase64ToDb(m_subjectKeyIdentifier.getString(), m_subjectKeyIdentifier.getSize(),
                                               id.subjectKeyId) &&
               id.subjectKeyId.getSize() > 0;
    StringBuffer serial;
    envelopeSerialForMatch(m_issuerAndSerial.m_serial.getString(), serial);
    id.issuerDer.clear();
    id.serial.clear();
    // Serial number zero arrives as "00" and is trimmed to an empty string, so a single zero byte
    // is put back to give the certificate source something to compare.
    return id.issuerDer.appendBuffer(m_issuerAndSerial.m_issuerDer) && serial.decodeHexInto(id.serial) &&
           (id.serial.getSize() > 0 || id.serial.appendChar(0));
}

// The list deletes its recipients, so a pointer that appendPtr has accepted must not be deleted
// elsewhere.
Pkcs7_EnvelopedData::Pkcs7_EnvelopedData() { m_recipientInfos.setOwnsObjects(true); }

Pkcs7_EnvelopedData::~Pkcs7_EnvelopedData() {}

bool Pkcs7_EnvelopedData::loadXml(ClsXml& root, ExtPtrArray* blobs, LogBase& log, bool verbose)
{
    LogContextExitor ctx(log, "Pkcs7_EnvelopedData");
    XString none;
    LogNull quiet;
    std::unique_ptr<ClsXml> ed(root.copyCursor());
    if (!ed || !ed->pathCommand("contextSpecific|sequence|$", none, quiet)) {
        log.LogError("Failed to find XML path to EncryptedContentInfo");
        return false;
    }
    // version, [0] originatorInfo (optional), recipientInfos, encryptedContentInfo.
    std::unique_ptr<ClsXml> eci(ed->getChild(ed->get_NumChildren() - 1));
    // Both parts are counted from the end, so the optional originatorInfo does not shift them:
    // with three children they are at 2 and 1, with four at 3 and 2.
    std::unique_ptr<ClsXml> recipientsAt(ed->getChild(ed->get_NumChildren() - 2));
    if (!eci || ed->get_NumChildren() < 3) {
        log.LogError("No EncryptedContentInfo found.");
        return false;
    }
    // The three parts are content type, algorithm and encrypted content. A structure that leaves
    // out the content is refused here, so child 2 exists below.
    if (eci->get_NumChildren() != 3) {
        log.LogError("EncryptedContentInfo not complete.");
        return false;
    }
    std::unique_ptr<ClsXml> alg(eci->getChild(1));
    if (!m_contentEncryptionAlg.loadXml(*alg, log, verbose)) {
        log.LogError("Invalid or unsupported AlgorithmIdentifier");
        return false;
    }
    std::unique_ptr<ClsXml> content(eci->getChild(2));
    m_encryptedContent.clear();
    bool read = false;
    if (content->tagEquals("octets")) {
        read = decodeAsnOctets(*content, blobs, m_encryptedContent);
    } else if (content->tagEquals("contextSpecific") && content->get_NumChildren() == 0) {
        read = decodeAsnOctets(*content, blobs, m_encryptedContent);
    } else if (content->tagEquals("contextSpecific")) {
        // A constructed [0]: OCTET STRING pieces in order.
        read = true;
        // The pieces are joined by decoding them one after another into the same buffer, which
        // needs decodeAsnOctets to append: pieces of 1000 and 200 bytes give 1200. The first piece
        // that fails to decode ends the loop and the load.
        for (int i = 0; read && i < content->get_NumChildren(); ++i) {
            std::unique_ptr<ClsXml> piece(content->getChild(i));
            if (piece->tagEquals("octets"))
                read = decodeAsnOctets(*piece, blobs, m_encryptedContent);
        }
    } else {
        log.LogError("Unrecognized encrypted content ASN.1");
        return false;
    }
    if (!read) {
        log.LogError("Invalid EncryptedContentInfo");
        return false;
    }

    if (!recipientsAt || !recipientsAt->tagEquals("set")) {
        log.LogError("Failed to find XML path to RecipientInfos");
        return false;
    }
    int n = recipientsAt->get_NumChildren();
    log.LogDataLong("numRecipients", n);
    for (int i = 0; i < n; ++i) {
        LogContextExitor rctx(log, "RecipientInfo");
        std::unique_ptr<ClsXml> node(recipientsAt->getChild(i));
        bool ok = false;
        RecipientInfo* ri = new (std::nothrow) RecipientInfo(node.get(), blobs, log, verbose, ok);
        // After a successful append the list owns the recipient. In the other cases it is deleted
        // here, which does no harm when the allocation gave null.
        if (ri && ok && m_recipientInfos.appendPtr(ri))
            continue;
        delete ri;
        // A message for several people may name some of them in ways this
        // code cannot decrypt for (key agreement); the others still can.
        log.LogInfo("Skipping a recipient that cannot be decrypted for.");
    }
    // One usable recipient is enough. Skipped ones are not in the list, so an index into
    // m_recipientInfos need not be the recipient's position in the message.
    if (m_recipientInfos.getSize() == 0) {
        log.LogError("No usable RecipientInfo.");
        return false;
    }
    return true;
}

// Tries the recipients in list order and stops at the first whose content key the source decrypts
// into contentKeyOut. The result points into m_recipientInfos and must not be deleted by the
// caller; null means that none worked.
RecipientInfo* Pkcs7_EnvelopedData::FindPrivateKeyFromSystemCerts(SystemCerts& certSource, DataBuffer& contentKeyOut,
                                                                  Certificate** recipientCert, bool* keyNotExportable,
                                                                  LogBase& log, bool verbose)
{
    // The key stays where it is (a key in CryptoAPI need not be exportable):
    // the source decrypts the content key with it.
    contentKeyOut.clear();
    if (keyNotExportable)
        *keyNotExportable = false;
    LogContextExitor ctx(log, "FindPrivateKeyFromSystemCerts");
    log.LogDataLong("NumRecipientInfos", m_recipientInfos.getSize());
    for (int i = 0; i < m_recipientInfos.getSize(); ++i) {
        RecipientInfo* ri = m_recipientInfos.elementAtAs<RecipientInfo>(i);
        log.LogData("certSerialNumber", ri->serialNumber().getString());
        log.LogData("certIssuerCN", ri->issuerCommonName().getString());
        log.LogData("subjectKeyIdentifier", ri->m_subjectKeyIdentifier.getString());
        const StringBuffer& keyOid = ri->m_keyEncryptionAlg.m_oid;
        bool oaep = keyOid.equals(kRsaOaepOid);
        // Plain RSA encryption and OAEP with default parameters pass. Anything else rules out this
        // recipient but not the message, so the loop goes on.
        if ((!oaep && !keyOid.equals(kRsaEncryptionOid)) || (oaep && ri->m_oaepParams)) {
            log.LogInfo("Unsupported public key algorithm");
            log.LogData("keyEncryptionOid", keyOid.getString());
            continue;
        }
        // Made anew for each recipient, because certId fills either the key identifier or the
        // issuer and serial number and does not clear the other kind.
        CertId id;
        if (!ri->certId(id))
            continue;
        log.LogInfo("Decrypting symmetric key...(1)");
        int r = certSource.decryptRecipientKey(id, ri->m_encryptedKey, oaep, 1, contentKeyOut, recipientCert, log,
                                               verbose);
        if (r == SystemCerts::kDecrypted) {
            // An earlier recipient may have set the flag. If the first recipient's key is unusable
            // and the second one decrypts, the caller must see false.
            if (keyNotExportable)
                *keyNotExportable = false;
            return ri;
        }
        if (r == SystemCerts::kKeyUnusable && keyNotExportable)
            *keyNotExportable = true;
    }
    return nullptr;
}

bool Pkcs7_EnvelopedData::UnEnvelope3(SystemCerts& certSource, DataBuffer& out, Certificate** recipientCert,
                                      bool* keyNotExportable, LogBase& log, bool verbose)
{
    LogContextExitor ctx(log, "UnEnvelope3");
    out.clear();
    DataBuffer contentKey;
    RecipientInfo* ri =
        FindPrivateKeyFromSystemCerts(certSource, contentKey, recipientCert, keyNotExportable, log, verbose);
    if (!ri) {
        log.LogError("No certificate with private key found.");
        if (verbose)
            logRecipientInfos(log);
        return false;
    }
    ri->m_keyEncryptionAlg.logAlgorithmIdentifier(log);
    log.LogInfo("Decrypting data using symmetric key (1)");
    // The certificate whose key was used is given back also when the content then fails.
    return decryptContent(contentKey, out, log, verbose);
}

RecipientInfo* Pkcs7_EnvelopedData::FindMatchingRecipientInfo(const StringBuffer& serial, const StringBuffer& issuerCn,
                                                              LogBase& log)
{
    StringBuffer want;
    envelopeSerialForMatch(serial.getString(), want);
    LogContextExitor ctx(log, "FindMatchingRecipientInfo");
    log.LogData("NeedSerial", want.getString());
    log.LogData("NeedIssuerCN", issuerCn.getString());
    log.LogDataLong("NumRecipientInfos", m_recipientInfos.getSize());
    for (int i = 0; i < m_recipientInfos.getSize(); ++i) {
        RecipientInfo* ri = m_recipientInfos.elementAtAs<RecipientInfo>(i);
        StringBuffer have;
        envelopeSerialForMatch(ri->serialNumber().getString(), have);
        // The serial must be present before it is compared. A recipient named by key identifier
        // has an empty one, and a wanted serial of "00" is trimmed to an empty string too, so the
        // two would otherwise look equal.
        if (!ri->serialNumber().isEmpty() && have.equalsIgnoreCaseSb(want) &&
            ri->issuerCommonName().equals(issuerCn.getString())) {
            log.LogInfo("Found matching RecipientInfo");
            return ri;
        }
    }
    return nullptr;
}

bool Pkcs7_EnvelopedData::UnEnvelope2(const StringBuffer& serial, const StringBuffer& issuerCn,
                                      const DataBuffer& privateKeyDer, DataBuffer& out, LogBase& log, bool verbose)
{
    out.clear();
    LogContextExitor ctx(log, "UnEnvelope2");
    RecipientInfo* ri = FindMatchingRecipientInfo(serial, issuerCn, log);
    if (!ri) {
        log.LogError("No matching RecipientInfo found.");
        return false;
    }
    ri->m_keyEncryptionAlg.logAlgorithmIdentifier(log);
    bool oaep = ri->m_keyEncryptionAlg.m_oid.equals(kRsaOaepOid);
    // The rule is the one in FindPrivateKeyFromSystemCerts, but a refusal ends the call here, as
    // the caller asked for this one recipient.
    if ((!oaep && !ri->m_keyEncryptionAlg.m_oid.equals(kRsaEncryptionOid)) || (oaep && ri->m_oaepParams)) {
        log.LogError("Unsupported public key algorithm");
        return false;
    }
    log.LogInfo("Decrypting symmetric key...(3)");
    RsaKey key;
    DataBuffer contentKey;
    // For OAEP the key is parsed first, and a failure there skips the decryption through the short
    // circuit. Otherwise DecryptWithDerKey takes the DER as it stands and the local key object
    // stays unused.
    const bool decrypted =
        oaep ? key.loadPrivateDer(privateKeyDer, log) &&
                   Rsa::decrypt(ri->m_encryptedKey.getData(), ri->m_encryptedKey.getSize(), nullptr, 0, 1,
                                Rsa::kPadOaep, false, key, 1, true, contentKey, verbose, log)
             : Rsa::DecryptWithDerKey(privateKeyDer, ri->m_encryptedKey, contentKey, log, verbose);
    if (!decrypted) {
        log.LogError("Failed to decrypt symmetric key.");
        return false;
    }
    log.LogInfo("Decrypting data using symmetric key (3)");
    return decryptContent(contentKey, out, log, verbose);
}

bool Pkcs7_EnvelopedData::decryptContent(DataBuffer& contentKey, DataBuffer& out, LogBase& log, bool verbose)
{
    (void)verbose;
    AlgorithmIdentifier& alg = m_contentEncryptionAlg;
    // RC4 parameters carry no key length, so it is taken from the content key, 16 bytes giving 128
    // bits. It must be stored before setFromAlgorithmIdentifier receives the algorithm, and it
    // stays in m_contentEncryptionAlg after the call.
    if (alg.m_oid.equals("1.2.840.113549.3.4"))
        alg.m_keyLengthBits = (int)contentKey.getSize() * 8;
    ClsCrypt crypt;
    bool ok = crypt.setFromAlgorithmIdentifier(alg, log);
    // RC2 expands as many key bytes as the content key has; its effective
    // length comes from the parameters.
    if (alg.m_oid.equals("1.2.840.113549.3.2"))
        crypt.put_KeyLength((int)contentKey.getSize() * 8);
    log.LogDataLong("symmetricKeySizeInBytes", (int)contentKey.getSize());
    // The key is set and the caller's buffer wiped even when the algorithm was refused, so no path
    // leaves the content key behind in it. Code that needs the key's size has to read it before
    // this point.
    crypt.setSecretKey(contentKey);
    contentKey.secureClear();
    if (ok) {
        log.LogDataLong("numBytesToDecrypt", (int)m_encryptedContent.getSize());
        ok = crypt.decryptBytes(m_encryptedContent, out, log);
        if (ok)
            log.LogDataLong("symmetricDecryptOutputSize", (int)out.getSize());
        else
            log.LogError("Symmetric decryption failed.");
    }
    return ok;
}

void Pkcs7_EnvelopedData::logRecipientInfos(LogBase& log)
{
    LogContextExitor ctx(log, "RecipientInfos");
    // Recipients named by key identifier show up here with an empty serial number and issuer,
    // since neither was loaded for them.
    for (int i = 0; i < m_recipientInfos.getSize(); ++i) {
        RecipientInfo* ri = m_recipientInfos.elementAtAs<RecipientInfo>(i);
        LogContextExitor rctx(log, "recipient");
        StringBuffer serial(ri->serialNumber());
        log.LogData("certSerialNum", serial.getString());
        log.LogData("certIssuerCN", ri->issuerCommonName().getString());
    }
}
