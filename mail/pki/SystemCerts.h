// Where the S/MIME code finds certificates and private keys: first the
// certificates and keys the caller supplied (PFX files, DER), then, on
// Windows, the platform's certificate stores through CryptoAPI, searched
// in this order: MY, AddressBook, CA and ROOT, each for the current user
// and then the local machine. Keys held by the platform are used where
// they are (CryptDecrypt); they are never exported.
#pragma once
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"

class Certificate;
class LogBase;
class PlatformCertStores;

// How a PKCS #7 recipient or signer names its certificate.
struct CertId {
    DataBuffer issuerDer; // the issuer Name as encoded
    DataBuffer serial;    // serial number bytes without sign padding
    DataBuffer subjectKeyId;
    bool bySubjectKeyId() const { return subjectKeyId.getSize() != 0; }
};

class SystemCerts {
public:
    SystemCerts();
    virtual ~SystemCerts();
    SystemCerts(const SystemCerts&) = delete;
    SystemCerts& operator=(const SystemCerts&) = delete;

    bool addPfx(const DataBuffer& pfx, const char* password, LogBase& log);
    bool addPfxFile(const char* utf8Path, const char* password, LogBase& log);
    // A certificate, with its private key (PKCS #1 or PKCS #8 DER) when one is given.
    bool addCertificate(const DataBuffer& certDer, const DataBuffer* privateKeyDer, LogBase& log);
    // A certificate trusted as the end of a signer's chain, beside the
    // platform's ROOT stores.
    bool addTrustedRoot(const DataBuffer& certDer, LogBase& log);
    bool isTrustedRoot(const Certificate& cert, LogBase& log);
    // Appends new Certificate objects for every known certificate whose
    // subject is that Name: the candidates for a certificate's issuer.
    void findBySubject(const DataBuffer& subjectNameDer, ExtPtrArray& out, LogBase& log);
    // Whether the platform's stores are searched after the supplied ones (default on).
    void setUseSystemStores(bool on) { m_useSystemStores = on; }

    // A new certificate matching id, or null.
    Certificate* findCertificate(const CertId& id, LogBase& log, bool verbose);

    // kKeyUnusable: the platform holds the matching certificate's key but
    // the own route could not use it (the CryptoAPI message routes may).
    enum KeyResult { kNoKey = 0, kDecrypted = 1, kFailed = 2, kKeyUnusable = 3 };
    // Decrypts a key-transport recipient's encrypted key (RSA PKCS #1 v1.5,
    // or OAEP with oaepHashId) with the private key that belongs to id.
    // kNoKey when no certificate with a private key matches.
    int decryptRecipientKey(const CertId& id, const DataBuffer& encryptedKey, bool oaep, int oaepHashId,
                            DataBuffer& cek, Certificate** certOut, LogBase& log, bool verbose);

private:
    struct Entry;
    bool platformReady();
    Entry* findSupplied(const CertId& id, bool needKey) const;

    ExtPtrArray m_entries;
    bool m_useSystemStores;
    PlatformCertStores* m_platform;
};
