/*
 * Looks up certificates and RSA private keys among entries held in memory, then in the platform's
 * stores if those are enabled and exist. The add methods all end in addCertificate(), which
 * appends an Entry to m_entries; lookups by CertId go through findSupplied(), which scans that
 * list in insertion order. The platform object is made on first need and kept until the destructor
 * deletes it. Supplied certificates are handed out as clones, so the entries keep their own.
 */
#include "pki/SystemCerts.h"

#include <memory>
#include <new>

#include "core/LogBase.h"
#include "crypto/Rsa.h"
#include "pki/Certificate.h"
#include "pki/PlatformCertStores.h"
#include "pki/Pkcs12.h"

// One supplied certificate; an empty keyDer means it came without a private key. cert is non-null
// in every listed entry, and the lookups rely on that.
struct SystemCerts::Entry : public MailObject {
    std::unique_ptr<Certificate> cert;
    DataBuffer keyDer;
    bool trustedRoot = false;
    ~Entry() override { keyDer.secureClear(); }
};

SystemCerts::SystemCerts() : m_useSystemStores(true), m_platform(nullptr) { m_entries.setOwnsObjects(true); }

SystemCerts::~SystemCerts() { delete m_platform; }

bool SystemCerts::addCertificate(const DataBuffer& certDer, const DataBuffer* privateKeyDer, LogBase& log)
{
    std::unique_ptr<Entry> e(new (std::nothrow) Entry);
    if (!e)
        return false;
    e->cert.reset(Certificate::fromDer(certDer, log));
    if (!e->cert)
        return false;
    if (privateKeyDer) {
        // Parsed only to reject an unusable key before it is stored; the entry keeps the DER, and
        // decryption parses it again.
        RsaKey check;
        if (!check.loadPrivateDer(*privateKeyDer, log))
            return false;
        e->keyDer.appendBuffer(*privateKeyDer);
    }
    return m_entries.appendPtr(e.release());
}

bool SystemCerts::addTrustedRoot(const DataBuffer& certDer, LogBase& log)
{
    if (!addCertificate(certDer, nullptr, log))
        return false;
    // addCertificate() appends at the end, so the last element is the one just added.
    m_entries.elementAtAs<Entry>(m_entries.getSize() - 1)->trustedRoot = true;
    return true;
}

bool SystemCerts::platformReady()
{
    if (!m_useSystemStores)
        return false;
    if (!m_platform)
        m_platform = PlatformCertStores::create();
    return m_platform != nullptr;
}

bool SystemCerts::isTrustedRoot(const Certificate& cert, LogBase& log)
{
    DataBuffer der, other;
    cert.getDer(der);
    for (int i = 0; i < m_entries.getSize(); ++i) {
        Entry* e = m_entries.elementAtAs<Entry>(i);
        // Trust needs the very same DER bytes, not just an equal subject or key.
        if (e->trustedRoot && e->cert->getDer(other) && other.equals(der))
            return true;
    }
    return platformReady() && m_platform->isTrustedRoot(der, log);
}

void SystemCerts::findBySubject(const DataBuffer& subjectNameDer, ExtPtrArray& out, LogBase& log)
{
    for (int i = 0; i < m_entries.getSize(); ++i) {
        Entry* e = m_entries.elementAtAs<Entry>(i);
        if (e->cert->subjectNameDer().equals(subjectNameDer))
            if (Certificate* c = e->cert->clone())
                out.appendPtr(c);
    }
    if (platformReady())
        m_platform->findBySubject(subjectNameDer, out, log);
}

bool SystemCerts::addPfx(const DataBuffer& pfx, const char* password, LogBase& log)
{
    Pkcs12File file;
    if (!file.load(pfx, password, log))
        return false;
    // Each key goes with the certificate whose public key has its modulus.
    for (int c = 0; c < file.numCerts(); ++c) {
        std::unique_ptr<Certificate> cert(Certificate::fromDer(*file.certDer(c), log));
        // An unreadable certificate is skipped and the rest of the file still loads.
        if (!cert)
            continue;
        RsaKey pub;
        const DataBuffer* key = nullptr;
        if (cert->loadPublicKey(pub, log)) {
            for (int k = 0; k < file.numKeys() && !key; ++k) {
                RsaKey priv;
                // A separate log keeps keys that do not parse from filling the caller's log; such
                // keys are simply passed over.
                LogNull quiet;
                if (priv.loadPrivateDer(*file.keyDer(k), quiet) && mp_cmp(&priv.m_n, &pub.m_n) == MP_EQ)
                    key = file.keyDer(k);
            }
        }
        // With no matching key, key is null and the certificate is stored alone. A failure ends
        // the load, but entries already added stay.
        if (!addCertificate(*file.certDer(c), key, log))
            return false;
    }
    return true;
}

bool SystemCerts::addPfxFile(const char* utf8Path, const char* password, LogBase& log)
{
    DataBuffer pfx;
    return pfx.loadFileUtf8(utf8Path, &log) && addPfx(pfx, password, log);
}

SystemCerts::Entry* SystemCerts::findSupplied(const CertId& id, bool needKey) const
{
    for (int i = 0; i < m_entries.getSize(); ++i) {
        Entry* e = m_entries.elementAtAs<Entry>(i);
        // Lets a later duplicate that has a key be found when an earlier one has none.
        if (needKey && e->keyDer.getSize() == 0)
            continue;
        // A non-empty subject key identifier decides alone; issuer and serial are then ignored.
        bool match = id.bySubjectKeyId() ? e->cert->subjectKeyId().equals(id.subjectKeyId)
                                         : e->cert->matchesIssuerSerial(id.issuerDer, id.serial);
        if (match)
            return e;
    }
    return nullptr;
}

Certificate* SystemCerts::findCertificate(const CertId& id, LogBase& log, bool verbose)
{
    if (Entry* e = findSupplied(id, false))
        return e->cert->clone();
    if (!m_useSystemStores)
        return nullptr;
    if (!m_platform)
        m_platform = PlatformCertStores::create();
    return m_platform ? m_platform->findCertificate(id, log, verbose) : nullptr;
}

int SystemCerts::decryptRecipientKey(const CertId& id, const DataBuffer& encryptedKey, bool oaep, int oaepHashId,
                                     DataBuffer& cek, Certificate** certOut, LogBase& log, bool verbose)
{
    // Outputs are reset first, so the kNoKey returns below leave an empty cek and a null
    // certificate.
    cek.clear();
    if (certOut)
        *certOut = nullptr;
    if (Entry* e = findSupplied(id, true)) {
        if (verbose)
            log.LogInfo("Found a supplied certificate with its private key.");
        bool ok;
        if (oaep) {
            RsaKey key;
            ok = key.loadPrivateDer(e->keyDer, log) &&
                 Rsa::decrypt(encryptedKey.getData(), encryptedKey.getSize(), nullptr, 0, oaepHashId, Rsa::kPadOaep,
                              false, key, 1, true, cek, verbose, log);
        } else {
            ok = Rsa::DecryptWithDerKey(e->keyDer, encryptedKey, cek, log, verbose);
        }
        // A supplied key that fails ends the search: the platform's stores are not tried.
        if (!ok)
            return kFailed;
        if (certOut)
            *certOut = e->cert->clone();
        return kDecrypted;
    }
    if (!m_useSystemStores)
        return kNoKey;
    if (!m_platform)
        m_platform = PlatformCertStores::create();
    if (!m_platform)
        return kNoKey;
    return m_platform->decryptRecipientKey(id, encryptedKey, oaep, cek, certOut, log, verbose);
}
