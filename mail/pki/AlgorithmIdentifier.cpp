#include "pki/AlgorithmIdentifier.h"

#include "core/LogBase.h"
#include "pki/Asn1.h"

AlgorithmIdentifier::AlgorithmIdentifier() : m_iterations(0), m_keyLengthBits(0) {}
AlgorithmIdentifier::~AlgorithmIdentifier() {}

namespace {

// RFC 2268's parameter versions for the common effective key lengths.
int rc2EffectiveBits(long version)
{
    switch (version) {
    case 160: return 40;
    case 120: return 64;
    case 58: return 128;
    case 52: return 56;
    default: return version >= 256 ? (int)version : 0;
    }
}

bool isAesCbc(const StringBuffer& oid, int& bits)
{
    if (oid.equals("2.16.840.1.101.3.4.1.2"))
        bits = 128;
    else if (oid.equals("2.16.840.1.101.3.4.1.22"))
        bits = 192;
    else if (oid.equals("2.16.840.1.101.3.4.1.42"))
        bits = 256;
    else
        return false;
    return true;
}

} // namespace

bool AlgorithmIdentifier::load(const Asn1& node, LogBase& log)
{
    m_oid.clear();
    m_salt.clear();
    m_iv.clear();
    m_iterations = 0;
    m_keyLengthBits = 0;
    const Asn1* oid = node.child(0);
    if (!node.isUniversal(kAsnSequence) || !oid || !oid->getOid(m_oid)) {
        log.LogError("Invalid AlgorithmIdentifier");
        return false;
    }
    const Asn1* params = node.child(1);
    int aesBits = 0;
    if (m_oid.equals("1.2.840.113549.3.2")) {
        // RC2-CBC: RC2CBCParameter, or (the old form RFC 2268 keeps for
        // compatibility) the IV alone, which stands for 32 effective key bits.
        long version = -1;
        if (params && params->isUniversal(kAsnSequence)) {
            const Asn1* v = params->findChild(kAsnUniversal, kAsnInteger);
            const Asn1* iv = params->findChild(kAsnUniversal, kAsnOctetString);
            if (!iv || !iv->getOctets(m_iv) || (v && !v->getSmallInteger(version)))
                return false;
        } else if (!params || !params->getOctets(m_iv)) {
            return false;
        }
        m_keyLengthBits = version < 0 ? 32 : rc2EffectiveBits(version);
        if (m_keyLengthBits == 0) {
            log.LogError("Unsupported RC2 parameter version");
            log.LogDataLong("rc2Version", (int)version);
            return false;
        }
    } else if (isAesCbc(m_oid, aesBits) || m_oid.equals("1.3.14.3.2.7") || m_oid.equals("1.2.840.113549.3.7")) {
        if (!params || !params->isUniversal(kAsnOctetString) || !params->getOctets(m_iv)) {
            log.LogError("Missing IV in AlgorithmIdentifier");
            return false;
        }
        m_keyLengthBits = aesBits ? aesBits : m_oid.equals("1.3.14.3.2.7") ? 64 : 192;
    } else if (m_oid.beginsWith("1.2.840.113549.1.12.1.")) {
        // PKCS #12 PBE: salt and iteration count.
        const Asn1* salt = params ? params->child(0) : nullptr;
        const Asn1* iter = params ? params->child(1) : nullptr;
        long n = 0;
        if (!salt || !salt->getOctets(m_salt) || !iter || !iter->getSmallInteger(n) || n <= 0)
            return false;
        m_iterations = (int)n;
    } else if (m_oid.equals("1.2.840.113549.1.5.13")) {
        // PBES2: PBKDF2 parameters, then the encryption scheme with its IV.
        const Asn1* kdf = params ? params->child(0) : nullptr;
        const Asn1* enc = params ? params->child(1) : nullptr;
        const Asn1* kdfParams = kdf ? kdf->child(1) : nullptr;
        if (!kdf || !enc || !kdf->child(0) || !kdf->child(0)->oidEquals("1.2.840.113549.1.5.12") || !kdfParams) {
            log.LogError("Unsupported PBES2 key derivation");
            return false;
        }
        long n = 0;
        const Asn1* salt = kdfParams->child(0);
        const Asn1* iter = kdfParams->child(1);
        if (!salt || !salt->getOctets(m_salt) || !iter || !iter->getSmallInteger(n) || n <= 0)
            return false;
        m_iterations = (int)n;
        m_prfOid.setString("1.2.840.113549.2.7"); // hmacWithSHA1 by default
        for (int i = 2; i < kdfParams->numChildren(); ++i) {
            const Asn1* c = kdfParams->child(i);
            long keyLen = 0;
            if (c->isUniversal(kAsnInteger) && c->getSmallInteger(keyLen))
                m_keyLengthBits = (int)keyLen * 8;
            else if (c->isUniversal(kAsnSequence) && c->child(0))
                c->child(0)->getOid(m_prfOid);
        }
        AlgorithmIdentifier inner;
        if (!inner.load(*enc, log))
            return false;
        m_innerOid.setSb(inner.m_oid);
        m_iv.clear();
        m_iv.appendBuffer(inner.m_iv);
        if (m_keyLengthBits == 0)
            m_keyLengthBits = inner.m_keyLengthBits;
    }
    return true;
}

void AlgorithmIdentifier::logAlgorithmIdentifier(LogBase& log) const
{
    LogContextExitor ctx(log, "AlgorithmIdentifier");
    log.LogData("oid", m_oid.getString());
    if (m_iterations)
        log.LogDataLong("numIterations", m_iterations);
    if (m_salt.getSize())
        log.LogDataHex("salt", m_salt.getData(), m_salt.getSize());
    if (m_keyLengthBits)
        log.LogDataLong("keyLengthInBits", m_keyLengthBits);
    if (m_iv.getSize())
        log.LogDataHex("iv", m_iv.getData(), m_iv.getSize());
}
