// An ASN.1 AlgorithmIdentifier as the PKCS #7 and PKCS #12 code reads it:
// the OID with the parameters the decryptions need.
#pragma once
#include "core/DataBuffer.h"
#include "core/MailObject.h"
#include "core/StringBuffer.h"

class Asn1;
class ClsXml;
class ExtPtrArray;
class LogBase;

class AlgorithmIdentifier : public MailObject {
public:
    AlgorithmIdentifier();
    ~AlgorithmIdentifier() override;

    // False when the element is no AlgorithmIdentifier or its known
    // parameters are malformed (unknown algorithms load with their OID only).
    bool load(const Asn1& node, LogBase& log);
    // The same from the XML form of DER, cursor on the AlgorithmIdentifier
    // element (left there).
    bool loadXml(ClsXml& node, LogBase& log, bool verbose);
    void logAlgorithmIdentifier(LogBase& log) const;

    StringBuffer m_oid;
    DataBuffer m_salt;
    int m_iterations;
    DataBuffer m_iv;
    int m_keyLengthBits;
    // Where the parameters are an AlgorithmIdentifier pair (PBES2): the
    // key derivation's PRF and the inner encryption scheme.
    StringBuffer m_prfOid;
    StringBuffer m_innerOid;
};
