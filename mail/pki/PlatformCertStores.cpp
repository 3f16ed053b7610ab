/*
 * Finds certificates in the Windows system stores and decrypts an RSA-wrapped content key with the
 * private key that belongs to one of them; on other platforms there is no implementation and the
 * factory yields null. Lookups by identifier walk a fixed table of stores and stop at the first
 * match, while lookups by subject name visit the matches in each store they cover. Both share one
 * array of store handles, opened on demand and kept for the life of the object. CryptoAPI contexts
 * stay inside: callers get Certificate objects, key bytes or result codes.
 */
#include "pki/PlatformCertStores.h"

#ifndef _WIN32

// Callers must be ready for null, which here means the platform has no such stores.
PlatformCertStores* PlatformCertStores::create() { return nullptr; }

#else

#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "pki/Asn1.h"
#include "pki/Certificate.h"
#include "pki/CertificateStore.h"
#include "pki/MsCertificate.h"
#include "pki/SystemCerts.h"

namespace {

const DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// The search order; each store is opened read-only the first time a search reaches its pair.
const struct {
    CertificateStore* (*open)(bool readOnly, LogBase* log);
    // Marks the stores whose contents count as trust anchors; isTrustedRoot looks at no others.
    bool root;
    const char* words;
} kStores[] = {
    {CertificateStore::openCurrentUserMy, false, "MY current-user"},
    {CertificateStore::openLocalMachineMy, false, "MY local-machine"},
    {CertificateStore::openCurrentUserAddressBook, false, "AddressBook current-user"},
    {CertificateStore::openLocalMachineAddressBook, false, "AddressBook local-machine"},
    {CertificateStore::openCurrentUserCa, false, "CA current-user"},
    {CertificateStore::openLocalMachineCa, false, "CA local-machine"},
    {CertificateStore::openCurrentUserRoot, true, "ROOT current-user"},
    {CertificateStore::openLocalMachineRoot, true, "ROOT local-machine"},
};
// Also sizes m_stores, so an index means the same store in both arrays. Entries must stay in
// current-user, local-machine pairs because search opens them two at a time.
const int kNumStores = sizeof kStores / sizeof kStores[0];

class CryptoApiStores : public PlatformCertStores {
public:
    CryptoApiStores() {}

    // Needs no private key, so search gets no keyMissing pointer. Null means either that no store
    // has a match or that the match could not be parsed; only the second is logged here.
    Certificate* findCertificate(const CertId& id, LogBase& log, bool verbose) override
    {
        PCCERT_CONTEXT ctx = search(id, false, log, verbose, nullptr);
        if (!ctx)
            return nullptr;
        Certificate* c = toCertificate(ctx, log);
        CertFreeCertificateContext(ctx);
        if (!c)
            log.LogError("Failed to load certificate DER...");
        return c;
    }

    // Tells two misses apart: kNoKey when no store has the certificate, kFailed when it was found
    // without a private key. Once a key is recorded, the result is decryptWith's. certOut is
    // written only after a successful decryption, so the caller should set it to null beforehand,
    // and even then it can come back null if the certificate does not parse.
    int decryptRecipientKey(const CertId& id, const DataBuffer& encryptedKey, bool oaep, DataBuffer& cek,
                            Certificate** certOut, LogBase& log, bool verbose) override
    {
        bool keyMissing = false;
        PCCERT_CONTEXT ctx = search(id, true, log, verbose, &keyMissing);
        if (!ctx)
            return keyMissing ? SystemCerts::kFailed : SystemCerts::kNoKey;
        int result = decryptWith(ctx, encryptedKey, oaep, cek, log);
        if (result == SystemCerts::kDecrypted && certOut)
            *certOut = toCertificate(ctx, log);
        CertFreeCertificateContext(ctx);
        return result;
    }

    // The subject name only narrows the candidates. Different certificates can share a name, so
    // trust requires the whole DER to be equal, length first and then bytes. Input that does not
    // parse is not trusted.
    bool isTrustedRoot(const DataBuffer& certDer, LogBase& log) override
    {
        LogNull quiet;
        std::unique_ptr<Certificate> cert(Certificate::fromDer(certDer, quiet));
        if (!cert)
            return false;
        bool found = false;
        for (int i = 0; i < kNumStores && !found; ++i) {
            if (!kStores[i].root)
                continue;
            eachWithSubject(i, cert->subjectNameDer(), log, [&](PCCERT_CONTEXT c) {
                if (c->cbCertEncoded == certDer.getSize() &&
                    memcmp(c->pbCertEncoded, certDer.getData(), certDer.getSize()) == 0)
                    found = true;
            });
        }
        return found;
    }

    // Appends new Certificate objects to out without clearing it. Nothing removes duplicates, so a
    // certificate present in two stores is appended twice; one that does not parse is skipped
    // silently.
    void findBySubject(const DataBuffer& subjectNameDer, ExtPtrArray& out, LogBase& log) override
    {
        for (int i = 0; i < kNumStores; ++i)
            eachWithSubject(i, subjectNameDer, log, [&](PCCERT_CONTEXT c) {
                LogNull quiet;
                if (Certificate* cert = toCertificate(c, quiet))
                    out.appendPtr(cert);
            });
    }

private:
    // The context passed to f is only borrowed: the next find call frees it, so f must copy
    // whatever it wants to keep and must not free it.
    template <class F> void eachWithSubject(int i, const DataBuffer& nameDer, LogBase& log, F f)
    {
        HCERTSTORE s = store(i, log);
        if (!s)
            return;
        CERT_NAME_BLOB name;
        name.cbData = nameDer.getSize();
        name.pbData = const_cast<BYTE*>(nameDer.getData());
        PCCERT_CONTEXT c = nullptr;
        // Bounded: a store is not expected to hold more certificates of one subject.
        for (int n = 0; n < 64; ++n) {
            // Passing the previous context both continues the search after it and releases it, so
            // when null comes back there is nothing left to free.
            c = CertFindCertificateInStore(s, kEncoding, 0, CERT_FIND_SUBJECT_NAME, &name, c);
            if (!c)
                return;
            f(c);
        }
        // Reached only when the limit of 64 ends the loop; the last context has not been handed to
        // another find call and must be freed here.
        CertFreeCertificateContext(c);
    }

    // A store that cannot be opened is not searched (its opener logs why); it is tried again by the next search.
    HCERTSTORE store(int i, LogBase& log)
    {
        if (!m_stores[i])
            m_stores[i].reset(kStores[i].open(true, &log));
        return m_stores[i] ? (HCERTSTORE)m_stores[i]->handle() : nullptr;
    }

    // Returns a context that the caller must free, or null.
    static PCCERT_CONTEXT findIn(HCERTSTORE s, const CertId& id)
    {
        if (id.bySubjectKeyId()) {
            // The certificate whose subject key identifier extension holds the identifier.
            PCCERT_CONTEXT c = nullptr;
            DataBuffer ski;
            // Each enumeration step frees the context before it. Returning early hands the current
            // one to the caller.
            while ((c = CertEnumCertificatesInStore(s, c)) != nullptr)
                if (MsCertificate::subjectKeyId(c, ski) && ski.equals(id.subjectKeyId))
                    return c;
            return nullptr;
        }
        // CERT_INFO holds the serial as the INTEGER's bytes little-endian,
        // with the sign byte that DER puts before a high first byte.
        std::vector<BYTE> serial(id.serial.getData(), id.serial.getData() + id.serial.getSize());
        // For example, serial 8F 01 has its high bit set and becomes 00 8F 01, which the reversal
        // below turns into 01 8F 00. A serial that already starts with 00 is left as it is.
        if (!serial.empty() && (serial[0] & 0x80))
            serial.insert(serial.begin(), 0);
        for (size_t i = 0; i < serial.size() / 2; ++i)
            std::swap(serial[i], serial[serial.size() - 1 - i]);
        // The lookup reads only the issuer and serial number; the other fields stay zero.
        CERT_INFO info;
        memset(&info, 0, sizeof info);
        info.Issuer.cbData = id.issuerDer.getSize();
        info.Issuer.pbData = const_cast<BYTE*>(id.issuerDer.getData());
        info.SerialNumber.cbData = (DWORD)serial.size();
        info.SerialNumber.pbData = serial.data();
        return CertGetSubjectCertificateFromStore(s, kEncoding, &info);
    }

    // Asks only for the size of the key provider property. This shows that a key is recorded for
    // the certificate, not that it can be opened; decryptWith finds that out.
    static bool hasPrivateKey(PCCERT_CONTEXT ctx)
    {
        DWORD n = 0;
        return CertGetCertificateContextProperty(ctx, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &n) && n > 0;
    }

    // Returns the first match in table order, which the caller must free. keyMissing may be null
    // and is written only when a match without a key ends the search, so the caller initialises it
    // to false.
    PCCERT_CONTEXT search(const CertId& id, bool needKey, LogBase& log, bool verbose, bool* keyMissing)
    {
        VerboseContext ctx(log, verbose, "SearchRegistryCertificateStores");
        if (verbose) {
            if (id.bySubjectKeyId()) {
                log.LogDataHex("subjectKeyId", id.subjectKeyId.getData(), id.subjectKeyId.getSize());
            } else {
                log.LogDataHex("certSerialNumber", id.serial.getData(), id.serial.getSize());
                LogNull quiet;
                // The issuer is decoded just for the log; if that fails, an empty name is logged
                // and the search goes on.
                std::unique_ptr<Asn1> issuer(Asn1::decodeDb(id.issuerDer, quiet));
                StringBuffer cn;
                if (issuer)
                    namePart(*issuer, "CN", cn);
                log.LogData("certIssuerCN", cn.getString());
            }
            log.LogDataLong("needPrivateKey", needKey ? 1 : 0);
        }
        for (int i = 0; i < kNumStores; ++i) {
            // The stores come in pairs (current user, local machine): both are
            // opened when the search reaches the first of them.
            if (i % 2 == 0 && i + 1 < kNumStores) {
                store(i, log);
                store(i + 1, log);
            }
            // Reads the array directly instead of calling store again, so a store that failed to
            // open just above is not retried and logged twice in one search.
            HCERTSTORE s = m_stores[i] ? (HCERTSTORE)m_stores[i]->handle() : nullptr;
            if (!s)
                continue;
            PCCERT_CONTEXT c = findIn(s, id);
            StringBuffer msg;
            if (!c) {
                if (verbose) {
                    msg.append("No match found in ");
                    msg.append(kStores[i].words);
                    msg.append(" certificate store.");
                    log.LogInfo(msg.getString());
                }
                continue;
            }
            if (needKey && !hasPrivateKey(c)) {
                // The matching certificate is the recipient's; another copy
                // elsewhere would not make its key appear.
                log.LogError("Found matching certificate, but no private key is available.");
                CertFreeCertificateContext(c);
                if (keyMissing)
                    *keyMissing = true;
                return nullptr;
            }
            if (needKey) {
                MsCertificate cert(c, true);
                cert.logKeyProviderInfo(log);
            }
            if (verbose) {
                msg.append("Found match in ");
                msg.append(kStores[i].words);
                msg.append(" certificate store.");
                log.LogInfo(msg.getString());
            }
            return c;
        }
        return nullptr;
    }

    // Works from a copy of the encoded bytes; callers free the context right after this returns.
    static Certificate* toCertificate(PCCERT_CONTEXT ctx, LogBase& log)
    {
        DataBuffer der;
        der.append(ctx->pbCertEncoded, ctx->cbCertEncoded);
        return Certificate::fromDer(der, log);
    }

    // The CSP decrypts with the key it holds: nothing is exported.
    static int decryptWith(PCCERT_CONTEXT ctx, const DataBuffer& encryptedKey, bool oaep, DataBuffer& cek,
                           LogBase& log)
    {
        HCRYPTPROV_OR_NCRYPT_KEY_HANDLE prov = 0;
        DWORD keySpec = 0;
        BOOL mustFree = FALSE;
        // The silent flag forbids any user interface, so a key that needs a prompt fails here
        // instead of blocking.
        if (!CryptAcquireCertificatePrivateKey(ctx, CRYPT_ACQUIRE_SILENT_FLAG, nullptr, &prov, &keySpec, &mustFree)) {
            // The certificate is the recipient's: the message routes may still reach its key.
            log.LogLastWindowsError();
            log.LogInfo("Found matching certificate, but no private key accessible.");
            return SystemCerts::kKeyUnusable;
        }
        // Stays at unusable unless CryptDecrypt succeeds, so every failure below reports the same
        // result and leaves cek untouched.
        int result = SystemCerts::kKeyUnusable;
        HCRYPTKEY key = 0;
        if (keySpec == CERT_NCRYPT_KEY_SPEC) {
            log.LogError("CNG keys are not supported.");
        } else if (!CryptGetUserKey((HCRYPTPROV)prov, keySpec, &key) &&
                   !CryptGetUserKey((HCRYPTPROV)prov, AT_KEYEXCHANGE, &key) &&
                   !CryptGetUserKey((HCRYPTPROV)prov, AT_SIGNATURE, &key)) {
            // The key spec recorded with an imported certificate is not
            // always the one its container holds the key under; both are tried.
            log.LogError("CryptGetUserKey failed.");
            log.LogLastWindowsError();
        } else {
            // CryptoAPI takes the ciphertext little-endian.
            std::vector<BYTE> buf(encryptedKey.getData(), encryptedKey.getData() + encryptedKey.getSize());
            for (size_t i = 0; i < buf.size() / 2; ++i)
                std::swap(buf[i], buf[buf.size() - 1 - i]);
            DWORD n = (DWORD)buf.size();
            // Decrypts in place, and n changes from the ciphertext length to the plaintext length:
            // with a 2048-bit key wrapping a 16-byte content key, from 256 to 16. The plaintext is
            // not reversed. Without the OAEP flag, PKCS #1 v1.5 padding is expected.
            if (CryptDecrypt(key, 0, TRUE, oaep ? CRYPT_OAEP : 0, buf.data(), &n)) {
                cek.append(buf.data(), n);
                result = SystemCerts::kDecrypted;
            } else {
                log.LogError("CryptDecrypt of the content-encryption key failed.");
                log.LogLastWindowsError();
            }
            // After a success the buffer holds the content key in clear, so it is wiped before the
            // vector releases its memory.
            SecureZeroMemory(buf.data(), buf.size());
            CryptDestroyKey(key);
        }
        // False when the provider handle is not ours to release, for example when it is cached
        // with the certificate.
        if (mustFree)
            CryptReleaseContext((HCRYPTPROV)prov, 0);
        return result;
    }

    // Null until opened, or after a failed attempt. The handles taken from here are valid only
    // while this object lives.
    std::unique_ptr<CertificateStore> m_stores[kNumStores];
};

} // namespace

// Opens no store yet; null here means the allocation failed.
PlatformCertStores* PlatformCertStores::create() { return new (std::nothrow) CryptoApiStores; }

#endif
