/*
 * Reads the XML form of an issuer and serial number into a hexadecimal serial, the issuer Name as
 * DER and five issuer attributes as text. The serial and the Name are required; attributes that
 * are absent just stay empty.
 */
#include "pki/IssuerAndSerialNumber.h"

#include <memory>

#include "core/LogBase.h"
#include "mime/ClsXml.h"
#include "pki/AsnXml.h"

void IssuerAndSerialNumber::clear()
{
    m_xml.clear();
    m_serial.clear();
    m_issuerCN.clear();
    m_issuerO.clear();
    m_issuerC.clear();
    m_issuerS.clear();
    m_issuerL.clear();
    m_issuerDer.clear();
}

bool IssuerAndSerialNumber::loadXml(ClsXml& node, LogBase& log)
{
    LogContextExitor ctx(log, "IssuerAndSerialNumber");
    clear();
    node.getXml(m_xml);
    if (!node.getChildContentByTag("int", m_serial) || m_serial.isEmpty())
        return false;
    // Two digits make a byte, so "5A1" becomes "05A1".
    if (m_serial.getSize() % 2)
        m_serial.prepend("0");
    log.LogData("serialNumber1", m_serial.getString());

    std::unique_ptr<ClsXml> name(node.getChild(0));
    if (!name || !name->tagEquals("sequence") || !asnXmlToDer(*name, nullptr, m_issuerDer, log))
        return false;
    const struct {
        const char* oid;
        StringBuffer IssuerAndSerialNumber::*field;
    } parts[] = {{"2.5.4.3", &IssuerAndSerialNumber::m_issuerCN}, {"2.5.4.6", &IssuerAndSerialNumber::m_issuerC},
                 {"2.5.4.7", &IssuerAndSerialNumber::m_issuerL},  {"2.5.4.8", &IssuerAndSerialNumber::m_issuerS},
                 {"2.5.4.10", &IssuerAndSerialNumber::m_issuerO}};
    // One cursor walks the RDNs (each a SET whose first child is the attribute).
    StringBuffer oid, value;
    for (bool more = name->moveToFirstChild(); more; more = name->moveToNextSibling()) {
        if (!name->moveToFirstChild())
            continue;
        bool found = name->getChildContentByTag("oid", oid) &&
                     (name->getChildContentByTag("utf8", value) || name->getChildContentByTag("printable", value));
        // Back to the SET, so that moveToNextSibling steps to the next RDN and not to another
        // attribute inside this one. An attribute in some other string type is skipped without
        // failing the load.
        name->moveToParent();
        if (!found)
            continue;
        // If an attribute occurs twice, the later value replaces the earlier one.
        for (const auto& p : parts)
            if (oid.equals(p.oid))
                (this->*p.field).setSb(value);
    }
    log.LogData("issuerCommonName", m_issuerCN.getString());
    log.LogData("issuerCountry", m_issuerC.getString());
    log.LogData("issuerState", m_issuerS.getString());
    log.LogData("issuerLocality", m_issuerL.getString());
    log.LogData("issuerOrganization", m_issuerO.getString());
    return true;
}
