// The platform's certificate stores behind SystemCerts: CryptoAPI on
// Windows; elsewhere there are none and create() gives null.
#pragma once

class Certificate;
class DataBuffer;
class ExtPtrArray;
class LogBase;
struct CertId;

class PlatformCertStores {
public:
    static PlatformCertStores* create();
    virtual ~PlatformCertStores() {}
    virtual Certificate* findCertificate(const CertId& id, LogBase& log, bool verbose) = 0;
    // SystemCerts::KeyResult.
    virtual int decryptRecipientKey(const CertId& id, const DataBuffer& encryptedKey, bool oaep, DataBuffer& cek,
                                    Certificate** certOut, LogBase& log, bool verbose) = 0;
    // Whether exactly this certificate is in a trusted root store.
    virtual bool isTrustedRoot(const DataBuffer& certDer, LogBase& log) = 0;
    // Appends (as new Certificate objects) the certificates of every store whose subject is that Name.
    virtual void findBySubject(const DataBuffer& subjectNameDer, ExtPtrArray& out, LogBase& log) = 0;
};
