// One X.509 certificate read through the XML form of its DER: every
// question (serial number, issuer and subject names, public key) is a path
// of the XML object's path language.
#pragma once
#include "core/DataBuffer.h"
#include "core/MailCritSec.h"
#include "core/MailObject.h"
#include "mime/ClsXml.h"

class LogBase;
class StringBuffer;
class XString;

class MailX509 : public MailObject, public MailCritSec {
public:
    MailX509();
    ~MailX509() override;
    MailX509(const MailX509&) = delete;
    MailX509& operator=(const MailX509&) = delete;

    // False (and emptied) unless the DER renders as a SEQUENCE holding a SEQUENCE.
    bool loadDer(const DataBuffer& der, LogBase& log, bool verbose);
    // A certificate, or a .p7b whose first certificate is then read; the
    // bytes are kept as given.
    bool loadDerOrP7b(const unsigned char* bytes, unsigned n, LogBase& log, bool verbose);
    void getDer(DataBuffer& out);
    // Upper-case hexadecimal of even length.
    bool getSerial(XString& out);
    // serialHex: any case, a missing leading "0" is supplied; issuerCn exactly.
    bool matchesSerialAndIssuerCn(const char* serialHex, const char* issuerCn, LogBase& log);
    // The value of the issuer's attribute with this OID (printable, UTF-8,
    // IA5, T61 or BMP string).
    bool getIssuerPart(const char* oid, XString& out, LogBase& log);
    // "CN=..., O=..." (withNames) or "..., ..." of the subject or the issuer.
    bool getDistinguishedName(bool subject, bool withNames, XString& out, LogBase& log);
    // The subject public key's BIT STRING content (for RSA, its RSAPublicKey DER).
    bool getPublicKey(DataBuffer& out);

private:
    DataBuffer m_der;
    ClsXml m_xml;
};
