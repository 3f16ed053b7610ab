// PKCS #7 EnvelopedData as it loads from the XML form of its DER: one
// RecipientInfo per key-transport recipient, the content-encryption
// algorithm and the encrypted content; decrypted with a key that the
// certificate source holds, or with a key the caller gives.
#pragma once
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailObject.h"
#include "core/StringBuffer.h"
#include "pki/AlgorithmIdentifier.h"
#include "pki/IssuerAndSerialNumber.h"

class Certificate;
class ClsXml;
class LogBase;
class SystemCerts;
struct CertId;

class RecipientInfo : public MailObject {
public:
    // node may be null (never usable); ok tells whether the recipient can be decrypted for.
    RecipientInfo(ClsXml* node, ExtPtrArray* blobs, LogBase& log, bool verbose, bool& ok);
    ~RecipientInfo() override;

    const StringBuffer& serialNumber() const { return m_issuerAndSerial.m_serial; }
    const StringBuffer& issuerCommonName() const { return m_issuerAndSerial.m_issuerCN; }
    // The certificate that the recipient names, as the certificate source looks for it.
    bool certId(CertId& id) const;

    IssuerAndSerialNumber m_issuerAndSerial;
    StringBuffer m_subjectKeyIdentifier; // base64, as the XML form gives it
    AlgorithmIdentifier m_keyEncryptionAlg;
    DataBuffer m_encryptedKey;
    bool m_oaepParams = false; // RSAES-OAEP with other than the default parameters
};

class Pkcs7_EnvelopedData {
public:
    Pkcs7_EnvelopedData();
    virtual ~Pkcs7_EnvelopedData();

    // Cursor on the ContentInfo root.
    bool loadXml(ClsXml& root, ExtPtrArray* blobs, LogBase& log, bool verbose);

    // Decrypts for the first recipient whose private key certSource can use.
    // keyNotExportable (may be null) is set when a recipient's certificate was
    // found but its key could not be used here (CryptoAPI may decrypt).
    bool UnEnvelope3(SystemCerts& certSource, DataBuffer& out, Certificate** recipientCert, bool* keyNotExportable,
                     LogBase& log, bool verbose);
    RecipientInfo* FindPrivateKeyFromSystemCerts(SystemCerts& certSource, DataBuffer& contentKeyOut,
                                                 Certificate** recipientCert, bool* keyNotExportable, LogBase& log,
                                                 bool verbose);
    // Decrypts for the recipient with this serial number (hexadecimal; a
    // leading "00" and case do not matter) and issuer common name, with the
    // given RSA private key (PKCS #1 or PKCS #8 DER).
    bool UnEnvelope2(const StringBuffer& serial, const StringBuffer& issuerCn, const DataBuffer& privateKeyDer,
                     DataBuffer& out, LogBase& log, bool verbose);
    RecipientInfo* FindMatchingRecipientInfo(const StringBuffer& serial, const StringBuffer& issuerCn, LogBase& log);
    bool decryptContent(DataBuffer& contentKey, DataBuffer& out, LogBase& log, bool verbose);
    void logRecipientInfos(LogBase& log);

    ExtPtrArray m_recipientInfos; // RecipientInfo
    AlgorithmIdentifier m_contentEncryptionAlg;
    DataBuffer m_encryptedContent;
};
