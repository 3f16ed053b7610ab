// The PKCS #7 (CMS) object: loaded from DER or BER, it recognises the
// content types, verifies SignedData (detached or with the content inside)
// and decrypts EnvelopedData for a recipient whose key SystemCerts has.
#pragma once
#include <memory>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"

class AlgorithmIdentifier;
class Asn1;
class Certificate;
class LogBase;
class SystemCerts;

class Pkcs7 {
public:
    enum ContentType { kNone = 0, kData = 1, kSignedData = 2, kEnvelopedData = 3, kSignedAndEnveloped = 4,
                       kDigestedData = 5, kEncryptedData = 6 };

    Pkcs7();
    ~Pkcs7();
    Pkcs7(const Pkcs7&) = delete;
    Pkcs7& operator=(const Pkcs7&) = delete;

    // useMsCrypto is set when the object needs the platform's routines
    // (a GOST digest); the load then fails.
    bool loadPkcs7Der(const DataBuffer& der, const char* password, bool& useMsCrypto, LogBase& log, bool verbose);
    void clear();
    int contentType() const { return m_type; }
    // Data content, or the decrypted content of EncryptedData.
    const DataBuffer& contentBytes() const { return m_data; }

    // SignedData. certSource may be null (certificates in the message only).
    bool verifyDetachedSignature(const DataBuffer& content, SystemCerts* certSource, LogBase& log, bool verbose);
    // contentOut receives the embedded content even when the signature fails.
    bool verifyOpaqueSignature(DataBuffer& contentOut, SystemCerts* certSource, LogBase& log, bool verbose);
    // Clones of the signer certificates found by the last verification.
    void collectSignerCerts(ExtPtrArray& out) const;
    int numCertificates() const { return m_certs.getSize(); }
    // After a verification: whether every verified signer's certificate
    // chains to a trusted root, and if not, why (the first problem found).
    bool signersTrusted() const { return m_signersTrusted; }
    const StringBuffer& trustProblem() const { return m_trustProblem; }

    // EnvelopedData decrypted with a key from certSource; SignedData is
    // verified and its content returned (wasSigned set).
    // keyNotExportable (may be null) is set when a recipient's certificate
    // was found with a private key that the own route could not use: the
    // caller may then let CryptoAPI decrypt the whole message.
    bool unEnvelope3(SystemCerts& certSource, DataBuffer& out, Certificate** recipientCert, bool& wasSigned,
                     LogBase& log, bool verbose, bool* keyNotExportable = nullptr);
    // EnvelopedData decrypted for the recipient with this serial number
    // (hexadecimal; a leading "00" and case do not matter) and issuer common
    // name, with the given RSA private key (PKCS #1 or PKCS #8 DER).
    bool unEnvelope2(const StringBuffer& serial, const StringBuffer& issuerCn, const DataBuffer& privateKeyDer,
                     DataBuffer& out, LogBase& log, bool verbose);

private:
    bool loadSignedData(const Asn1& sd, bool& useMsCrypto, LogBase& log);
    bool verifySignature(const DataBuffer& content, SystemCerts* certSource, LogBase& log, bool verbose);
    bool verifySigner(const Asn1& si, const DataBuffer& content, SystemCerts* certSource, LogBase& log,
                      bool verbose);
    Certificate* findSignerCert(const Asn1& sid, SystemCerts* certSource, LogBase& log, bool verbose);
    bool unEnvelope(SystemCerts& certSource, DataBuffer& out, Certificate** recipientCert, LogBase& log,
                    bool verbose, bool* keyNotExportable);
    // The RecipientInfos SET and the EncryptedContentInfo's algorithm and bytes.
    const Asn1* envelopedParts(AlgorithmIdentifier& alg, DataBuffer& encrypted, LogBase& log) const;
    bool decryptContent(AlgorithmIdentifier& alg, DataBuffer& cek, const DataBuffer& encrypted, DataBuffer& out,
                        LogBase& log) const;
    bool loadEncryptedData(const Asn1& ed, const char* password, LogBase& log);

    int m_type;
    std::unique_ptr<Asn1> m_root;
    const Asn1* m_content; // the SignedData or EnvelopedData SEQUENCE inside m_root
    ExtPtrArray m_certs;        // DataBuffer: certificate DER carried by SignedData
    ExtPtrArray m_signerCerts;  // Certificate: signers found by the last verification
    DataBuffer m_data;          // Data content, or the embedded content of SignedData
    bool m_hasEmbeddedContent;
    bool m_signersTrusted = false;
    StringBuffer m_trustProblem;
};
