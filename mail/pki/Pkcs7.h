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
class ClsXml;
class LogBase;
class Pkcs7_EnvelopedData;
class Pkcs7_SignedData;
class SystemCerts;

// The contents that load from the XML form of the DER (see AsnItem); each is
// read with the XML object's path language.
class Pkcs7_Data {
public:
    virtual ~Pkcs7_Data() { m_data.secureClear(); }
    // Cursor on the ContentInfo root.
    bool loadXml(ClsXml& root, ExtPtrArray* blobs, LogBase& log);
    DataBuffer m_data;
};

class Pkcs7_EncryptedData {
public:
    virtual ~Pkcs7_EncryptedData() { m_content.secureClear(); }
    // Cursor on the ContentInfo root; a null password is the empty one.
    bool loadXml(ClsXml& root, ExtPtrArray* blobs, const char* password, LogBase& log, bool verbose);
    DataBuffer m_content; // decrypted
};

// Recognised, not read: their loads fail without a message of their own.
class Pkcs7_DigestedData {
public:
    virtual ~Pkcs7_DigestedData() {}
};
class Pkcs7_SeData {
public:
    virtual ~Pkcs7_SeData() {}
};

// An OCTET STRING of the XML form: base64 content, or (src="ext") the index
// of a blob that the rendering moved to the list.
bool decodeAsnOctets(ClsXml& node, ExtPtrArray* blobs, DataBuffer& out);
// EncryptedData's password-based schemes (PKCS #12 PBE, and PBES2).
bool pkcs12PbeDecrypt(const AlgorithmIdentifier& alg, const DataBuffer& encrypted, DataBuffer& out,
                      const char* password, LogBase& log);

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
    const DataBuffer& contentBytes() const;
    // The EnvelopedData content, when that is the type.
    Pkcs7_EnvelopedData* envelopedData() const { return m_envelopedData.get(); }
    Pkcs7_SignedData* signedData() const { return m_signedData.get(); }
    // Every content loads from the XML form of its DER (the certificates of
    // SignedData are taken from the DER itself).
    bool loadXml(StringBuffer& xml, ExtPtrArray* blobs, bool clearXmlText, const char* password, bool& useMsCrypto,
                 LogBase& log, bool verbose);

    // SignedData. certSource may be null (certificates in the message only).
    bool verifyDetachedSignature(const DataBuffer& content, SystemCerts* certSource, LogBase& log, bool verbose);
    // contentOut receives the embedded content even when the signature fails.
    bool verifyOpaqueSignature(DataBuffer& contentOut, SystemCerts* certSource, LogBase& log, bool verbose);
    // Clones of the signer certificates found by the last verification.
    void collectSignerCerts(ExtPtrArray& out) const;
    int numCertificates() const { return m_certs.getSize(); }
    // After a verification: whether every verified signer's certificate
    // chains to a trusted root, and if not, why (the first problem found).
    bool signersTrusted() const;
    const StringBuffer& trustProblem() const;
    // The signer certificates of the last verification (owned by the object).
    int getNumSignerCerts() const;
    Certificate* getSignerCert(int index) const;
    // Fills the certificate list and, per signer, the DER of its
    // authenticated attributes, from the DER itself.
    void extractCertsFromSignedData(const DataBuffer& der, LogBase& log, bool verbose);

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
    int m_type;
    std::unique_ptr<Pkcs7_Data> m_dataContent;
    std::unique_ptr<Pkcs7_DigestedData> m_digestedData;
    std::unique_ptr<Pkcs7_EncryptedData> m_encryptedData;
    std::unique_ptr<Pkcs7_SeData> m_seData;
    std::unique_ptr<Pkcs7_EnvelopedData> m_envelopedData;
    std::unique_ptr<Pkcs7_SignedData> m_signedData;
    ExtPtrArray m_certs;       // DataBuffer: certificate DER carried by SignedData
    ExtPtrArray m_authAttrDers; // DataBuffer: per signer, its authenticated attributes as a SET
};
