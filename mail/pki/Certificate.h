// An X.509 certificate read from DER: what the S/MIME code matches
// recipients and signers by, and the signer's RSA public key.
#pragma once
#include <memory>

#include "core/DataBuffer.h"
#include "core/MailObject.h"
#include "core/StringBuffer.h"
#include "pki/MailX509.h"

class Asn1;
class LogBase;
class MsCertificate;
class XString;
class RsaKey;

class Certificate : public MailObject {
public:
    Certificate();
    ~Certificate() override;

    // A certificate, or the first certificate of a PKCS #7 SignedData (a
    // .p7b file), which is then what getDer gives.
    static Certificate* fromDer(const unsigned char* bytes, unsigned n, LogBase& log, bool verbose);
    static Certificate* fromDer(const DataBuffer& der, LogBase& log)
    {
        return fromDer(der.getData(), der.getSize(), log, false);
    }
    // Takes over ms (deleted on failure). Unless skipPrivateKeyAccess is
    // set, the private key is exported when the platform allows it.
    static Certificate* fromMsCertificate(MsCertificate* ms, bool skipPrivateKeyAccess, LogBase& log);
    Certificate* clone() const;
    // A new certificate from the DER of a parsed one, as fromDer.
    static Certificate* fromX509(MailX509& x509, LogBase& log);
    // The issuer's or the subject's attribute values without their names
    // ("US, Example, Test CA"); out is cleared first.
    bool getIssuerDnValues(XString& out, LogBase& log) const;
    bool getSubjectDnValues(XString& out, LogBase& log) const;

    // The platform's view of this certificate, made from the DER when there
    // is none yet (and given the known private key). False off Windows.
    bool ensureMsCertificate(LogBase& log);
    MsCertificate* msCertificate() const { return m_ms.get(); }
    // The RSA private key as PKCS #1 DER: the known one, else through
    // CryptoAPI (signature key, then exchange key). notExportable tells a
    // key that is present but may not leave its provider from a missing one.
    bool getPrivateKeyDer(DataBuffer& out, bool& notExportable, LogBase& log);
    void setPrivateKeyDer(const DataBuffer& der);
    bool hasPrivateKeyDer() const { return m_privateKeyDer.getSize() != 0; }

    // Clears out and copies the DER; true when there is one.
    bool getDer(DataBuffer& out) const;
    // Appends the serial number as upper-case hexadecimal of even length.
    bool getSerial(XString& out) const;
    // The serial number's value without sign padding.
    const DataBuffer& serialBytes() const { return m_serial; }
    // The issuer and subject Name elements exactly as encoded.
    const DataBuffer& issuerNameDer() const { return m_issuerDer; }
    const DataBuffer& subjectNameDer() const { return m_subjectDer; }
    // Distinguished names as text ("CN=..., O=..."), UTF-8.
    const StringBuffer& issuerDN() const { return m_issuerText; }
    const StringBuffer& subjectDN() const { return m_subjectText; }
    // One attribute of the issuer by its short name: "CN", "C", "L", "O", "OU", "S" (state or
    // province) or "E"; any other name is an error.
    bool getIssuerPart(const char* part, XString& out, LogBase& log) const;
    bool getSubjectPart(const char* attr, StringBuffer& out) const;
    const DataBuffer& subjectKeyId() const { return m_subjectKeyId; }
    const DataBuffer& publicKeyInfoDer() const { return m_spki; }
    bool loadPublicKey(RsaKey& key, LogBase& log) const;

    // What checking the certificate's own signature needs: the TBSCertificate
    // as encoded, the signature algorithm OID and the signature bytes.
    const DataBuffer& tbsDer() const { return m_tbs; }
    const StringBuffer& signatureAlgorithmOid() const { return m_sigAlgOid; }
    const DataBuffer& signatureValue() const { return m_signature; }
    // Validity as "YYYYMMDDHHMMSS" (UTC), comparable as text; empty when unreadable.
    const StringBuffer& notBefore() const { return m_notBefore; }
    const StringBuffer& notAfter() const { return m_notAfter; }
    // Basic constraints: 1 CA, 0 not a CA, -1 no such extension.
    int caFlag() const { return m_ca; }
    bool isSelfIssued() const { return m_issuerDer.equals(m_subjectDer); }

    // True when issuer Name and serial number match (serial bytes without sign padding).
    bool matchesIssuerSerial(const DataBuffer& issuerDer, const DataBuffer& serial) const;

private:
    bool readFields(const DataBuffer& der, LogBase& log);
    bool readFields(const Asn1* root, LogBase& log);

    std::unique_ptr<MsCertificate> m_ms;
    // Locks itself; its queries move a cursor, hence mutable.
    mutable MailX509 m_x509;
    DataBuffer m_privateKeyDer;

    // Read once from the DER for the matching, chain and key code.
    DataBuffer m_serial;
    DataBuffer m_issuerDer, m_subjectDer;
    StringBuffer m_issuerText, m_subjectText;
    DataBuffer m_subjectKeyId;
    DataBuffer m_spki;
    DataBuffer m_tbs;
    StringBuffer m_sigAlgOid;
    DataBuffer m_signature;
    StringBuffer m_notBefore, m_notAfter;
    int m_ca = -1;
};

// A certificate over a CryptoAPI context (a PCCERT_CONTEXT, kept as a
// duplicate); null for a null context. The key stays where it is when
// skipPrivateKeyAccess is set, so that no prompt can appear.
Certificate* createCertFromMsContext(const void* ctx, bool skipPrivateKeyAccess, LogBase& log);

// An ASN.1 UTCTime or GeneralizedTime as "YYYYMMDDHHMMSS" (UTC); false when it is neither.
bool asnTimeToText(const Asn1& time, StringBuffer& out);

// Renders an X.501 Name as "CN=..., O=..." text; false when it is no Name.
bool nameToText(const Asn1& name, StringBuffer& out);
// The value of the first attribute ("CN", "O", "E" ...) of a Name.
bool namePart(const Asn1& name, const char* attr, StringBuffer& out);
