// A certificate named by its issuer and serial number, as the PKCS #7
// contents carry it, read from the XML form of their DER.
#pragma once
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

class ClsXml;
class LogBase;

class IssuerAndSerialNumber {
public:
    virtual ~IssuerAndSerialNumber() {}
    // Cursor on the IssuerAndSerialNumber SEQUENCE (left there). False when
    // it has no issuer Name or no serial number.
    bool loadXml(ClsXml& node, LogBase& log);
    void clear();

    StringBuffer m_xml;
    StringBuffer m_serial; // upper-case hexadecimal, even length
    StringBuffer m_issuerCN;
    StringBuffer m_issuerO;
    StringBuffer m_issuerC;
    StringBuffer m_issuerS;
    StringBuffer m_issuerL;
    // The issuer Name encoded again: certificates are matched on the whole
    // Name, not its common name alone.
    DataBuffer m_issuerDer;
};
