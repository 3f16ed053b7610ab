// PKCS #7 SignedData as it loads from the XML form of its DER: the digest
// algorithms, the embedded content and one SignerInfo per signer; verified
// against the content with the certificates the object carries or that the
// certificate source knows.
#pragma once
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailObject.h"
#include "core/StringBuffer.h"

class Certificate;
class ClsXml;
class LogBase;
class SystemCerts;
struct CertId;

class SignerInfo : public MailObject {
public:
    SignerInfo();
    ~SignerInfo() override;
    // Cursor on the SignerInfo SEQUENCE.
    bool loadXml(ClsXml& node, ExtPtrArray* blobs, LogBase& log, bool verbose);
    // The signer's certificate as the certificate source looks for it.
    bool certId(CertId& id) const;
    // The digest the signature holds (RSA PKCS #1 v1.5 with the public key,
    // an RSAPublicKey or SubjectPublicKeyInfo DER) and the OID of its algorithm.
    bool decryptDigest(const DataBuffer& publicKeyDer, StringBuffer& digestOidOut, DataBuffer& digestOut,
                       LogBase& log, bool verbose) const;

    StringBuffer m_serial; // upper-case hexadecimal, as the XML form gives it
    StringBuffer m_issuerCN;
    StringBuffer m_digestAlgOid;
    StringBuffer m_contentType;
    StringBuffer m_signingTime; // the UTCTime text
    DataBuffer m_messageDigest;
    StringBuffer m_digestEncryptionAlgOid;
    DataBuffer m_encryptedDigest;
    // The signer as the certificate is matched: the whole issuer Name, or
    // (CMS) the subject key identifier.
    DataBuffer m_issuerDer;
    DataBuffer m_subjectKeyId;
    bool m_hasAuthAttrs;
    bool m_loaded; // a signer that does not load keeps its place, unverified
    StringBuffer m_signingTimeText; // as the chain check takes it
};

// How one signer's signature came out: verified; not checked (no
// certificate, no key, an algorithm not handled here); or not holding, which
// is a forgery.
enum class SignerVerdict { kVerified, kUnchecked, kForged };

class Pkcs7_SignedData {
public:
    Pkcs7_SignedData();
    virtual ~Pkcs7_SignedData();

    // Cursor on the ContentInfo root. useMsCrypto is set (and false
    // returned) when a signer's digest is one only CryptoAPI knows (GOST).
    bool loadXml(ClsXml& root, ExtPtrArray* blobs, bool& useMsCrypto, LogBase& log, bool verbose);
    // pkcs7Certs: the certificate DERs the object carries; authAttrDers: per
    // signer, its authenticated attributes as a SET (empty when none).
    bool verifySignature(const DataBuffer& content, const ExtPtrArray& pkcs7Certs, const ExtPtrArray& authAttrDers,
                         SystemCerts* certSource, LogBase& log, bool verbose);
    // A new certificate owned by the caller, or null.
    Certificate* findSignerCert(const SignerInfo& si, const ExtPtrArray& pkcs7Certs, SystemCerts* certSource,
                                LogBase& log, bool verbose);

    DataBuffer m_content;
    bool m_hasContent;
    ExtPtrArray m_signerInfos;       // SignerInfo
    ExtPtrArray m_digestAlgorithms;  // AlgorithmIdentifier
    ExtPtrArray m_signerCerts;       // Certificate, by the last verification
    bool m_signersTrusted;
    StringBuffer m_trustProblem;

private:
    // contentDigest: the content's digest by the signer's algorithm (contentHashId).
    SignerVerdict verifySigner(const SignerInfo& si, const DataBuffer& authAttrs, const DataBuffer& contentDigest,
                               int contentHashId, const ExtPtrArray& pkcs7Certs, SystemCerts* certSource,
                               LogBase& log, bool verbose);
    // The signature of a signer whose certificate was found.
    SignerVerdict checkSigner(const SignerInfo& si, const Certificate& cert, const DataBuffer& authAttrs,
                              const DataBuffer& contentDigest, int contentHashId, const ExtPtrArray& pkcs7Certs,
                              SystemCerts* certSource, LogBase& log, bool verbose);
};

// The check that follows a platform's verdict on a SignedData (DER): every
// signer whose digest the library computes and whose signature covers
// authenticated attributes must carry the content's digest there. Wine's
// CryptoAPI checks only the signature over those attributes.
bool signedContentDigestsMatch(const DataBuffer& signedDataDer, const unsigned char* content, unsigned contentLength,
                               LogBase& log);
