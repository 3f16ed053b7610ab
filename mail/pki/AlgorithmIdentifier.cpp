/*
 * Reads an algorithm OID and the parameters a decryption needs (IV, salt, iteration count, key
 * length) from either an Asn1 tree or its XML form. load and loadXml clear those fields, read the
 * OID and then branch on it; an OID outside the branches succeeds with nothing but m_oid set. For
 * PBES2 both call themselves on the inner cipher through a second object and merge its IV and key
 * length into this one. m_prfOid and m_innerOid are written only in that branch, so m_oid should
 * be tested before they are used.
 */
#include "pki/AlgorithmIdentifier.h"

#include <cstdlib>
#include <memory>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/XString.h"
#include "mime/ClsXml.h"
#include "pki/Asn1.h"

AlgorithmIdentifier::AlgorithmIdentifier() : m_iterations(0), m_keyLengthBits(0) {}
AlgorithmIdentifier::~AlgorithmIdentifier() {}

namespace {

// RFC 2268's parameter versions for the common effective key lengths.
int rc2EffectiveBits(long version)
{
    // The version is a code, not a size: 58 means 128 bits. From 256 up it is the bit count
    // itself. The result 0 tells the callers that the version is not supported.
    switch (version) {
    case 160: return 40;
    case 120: return 64;
    case 58: return 128;
    case 52: return 56;
    default: return version >= 256 ? (int)version : 0;
    }
}

// bits is set only on a match, so a caller that starts it at 0 can later tell AES from the other
// ciphers of the same branch.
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
    // child returns null when the position is missing, and the test order below matters: oid must
    // be known to exist before getOid is called.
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
        // In the SEQUENCE form the version may be absent; version then stays -1 and selects 32
        // bits below, just like the bare IV. The two fields are found by type, not by position.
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
        // These ciphers carry no key length in their parameters, so it follows from the OID alone.
        m_keyLengthBits = aesBits ? aesBits : m_oid.equals("1.3.14.3.2.7") ? 64 : 192;
    } else if (m_oid.beginsWith("1.2.840.113549.1.12.1.")) {
        // PKCS #12 PBE: salt and iteration count.
        const Asn1* salt = params ? params->child(0) : nullptr;
        const Asn1* iter = params ? params->child(1) : nullptr;
        long n = 0;
        // getOctets appends to m_salt, which was cleared at the start. getSmallInteger takes at
        // most four octets, so n fits the int it is stored in.
        if (!salt || !salt->getOctets(m_salt) || !iter || !iter->getSmallInteger(n) || n <= 0)
            return false;
        m_iterations = (int)n;
    } else if (m_oid.equals("1.2.840.113549.1.5.13")) {
        // PBES2: PBKDF2 parameters, then the encryption scheme with its IV.
        const Asn1* kdf = params ? params->child(0) : nullptr;
        const Asn1* enc = params ? params->child(1) : nullptr;
        const Asn1* kdfParams = kdf ? kdf->child(1) : nullptr;
        // kdf is itself an AlgorithmIdentifier: child 0 is its OID and child 1 its parameters.
        // Only PBKDF2 is accepted.
        if (!kdf || !enc || !kdf->child(0) || !kdf->child(0)->oidEquals("1.2.840.113549.1.5.12") || !kdfParams) {
            log.LogError("Unsupported PBES2 key derivation");
            return false;
        }
        long n = 0;
        const Asn1* salt = kdfParams->child(0);
        const Asn1* iter = kdfParams->child(1);
        // The salt must be an OCTET STRING here; getOctets refuses the other universal types, and
        // with them a salt given as a SEQUENCE.
        if (!salt || !salt->getOctets(m_salt) || !iter || !iter->getSmallInteger(n) || n <= 0)
            return false;
        m_iterations = (int)n;
        m_prfOid.setString("1.2.840.113549.2.7"); // hmacWithSHA1 by default
        // The key length and the PRF are both optional, so they are told apart by type. The length
        // is in octets: 32 gives 256 bits.
        for (int i = 2; i < kdfParams->numChildren(); ++i) {
            const Asn1* c = kdfParams->child(i);
            long keyLen = 0;
            if (c->isUniversal(kAsnInteger) && c->getSmallInteger(keyLen))
                m_keyLengthBits = (int)keyLen * 8;
            else if (c->isUniversal(kAsnSequence) && c->child(0))
                c->child(0)->getOid(m_prfOid);
        }
        // A separate object is needed because load clears the fields first, which would wipe the
        // salt and iteration count just read.
        AlgorithmIdentifier inner;
        if (!inner.load(*enc, log))
            return false;
        m_innerOid.setSb(inner.m_oid);
        m_iv.clear();
        m_iv.appendBuffer(inner.m_iv);
        // A length given by the key derivation wins; the cipher's own length only fills the gap.
        // It stays 0 if neither is known.
        if (m_keyLengthBits == 0)
            m_keyLengthBits = inner.m_keyLengthBits;
    }
    return true;
}

void AlgorithmIdentifier::logAlgorithmIdentifier(LogBase& log) const
{
    LogContextExitor ctx(log, "AlgorithmIdentifier");
    log.LogData("oid", m_oid.getString());
    // Zero or empty means that the parameter was not read, so only fields with a value are logged.
    if (m_iterations)
        log.LogDataLong("numIterations", m_iterations);
    if (m_salt.getSize())
        log.LogDataHex("salt", m_salt.getData(), m_salt.getSize());
    if (m_keyLengthBits)
        log.LogDataLong("keyLengthInBits", m_keyLengthBits);
    if (m_iv.getSize())
        log.LogDataHex("iv", m_iv.getData(), m_iv.getSize());
}

namespace {

// Text of a path from the cursor ("" when the path fails).
bool xmlPathText(ClsXml& node, const char* path, StringBuffer& out)
{
    XString x;
    // A missing path is an ordinary outcome for the callers, so its messages go to a null log
    // instead of the caller's.
    LogNull quiet;
    out.clear();
    if (!node.pathCommand(path, x, quiet))
        return false;
    out.append(x.getUtf8());
    return true;
}

// out is cleared before the lookup, so a missing path leaves it empty and not with an earlier
// value.
bool xmlBase64(ClsXml& node, const char* path, DataBuffer& out)
{
    StringBuffer text;
    out.clear();
    return xmlPathText(node, path, text) && ContentCoding::decodeBase64ToDb(text.getString(), text.getSize(), out);
}

// An INTEGER of the XML form (upper-case hexadecimal) as a number.
bool xmlHexInt(ClsXml& node, const char* path, long& out)
{
    // Eight hexadecimal digits are 32 bits; longer text is refused. "0800" gives 2048. On false
    // out is untouched, so the caller's starting value stands.
    StringBuffer text;
    if (!xmlPathText(node, path, text) || text.isEmpty() || text.getSize() > 8)
        return false;
    out = strtol(text.getString(), nullptr, 16);
    return true;
}

} // namespace

// Unlike load, this keeps its result in ok once the OID is read and returns at the end, because
// the log context opened for verbose has to be closed on every path.
bool AlgorithmIdentifier::loadXml(ClsXml& node, LogBase& log, bool verbose)
{
    m_oid.clear();
    m_salt.clear();
    m_iv.clear();
    m_iterations = 0;
    m_keyLengthBits = 0;
    if (!node.tagEquals("sequence") || node.get_NumChildren() < 1) {
        log.LogError("Invalid XML for AlgorithmIdentifier");
        return false;
    }
    // getChild hands over a new object, which the unique_ptr frees.
    std::unique_ptr<ClsXml> oid(node.getChild(0));
    if (!oid || !oid->tagEquals("oid")) {
        log.LogError("Invalid XML(2) for AlgorithmIdentifier");
        return false;
    }
    oid->get_Content(m_oid);
    if (verbose) {
        log.EnterContext("AlgorithmIdentifier", true);
        log.LogData("oid", m_oid.getString());
    }
    bool ok = true;
    int aesBits = 0;
    if (m_oid.equals("1.2.840.113549.3.2")) {
        log.LogInfo("RC2_CBC");
        xmlBase64(node, "sequence|octets|*", m_iv);
        log.LogDataHex("IV", m_iv.getData(), m_iv.getSize());
        long version = 0;
        m_keyLengthBits = xmlHexInt(node, "sequence|int|*", version) ? rc2EffectiveBits(version) : 0;
        // Only RFC 2268's four versions (versions of 256 and up are not read from XML).
        if (version >= 256)
            m_keyLengthBits = 0;
        // A version that is absent or not in the table leaves 0 bits and fails here, whereas load
        // takes an absent version as 32 bits.
        ok = m_keyLengthBits != 0;
        log.LogDataLong("KeyLength", m_keyLengthBits);
    } else if (isAesCbc(m_oid, aesBits) || m_oid.equals("1.3.14.3.2.7") || m_oid.equals("1.2.840.113549.3.7")) {
        xmlBase64(node, "octets|*", m_iv);
        m_keyLengthBits = aesBits ? aesBits : m_oid.equals("1.3.14.3.2.7") ? 64 : 192;
        log.LogData("encryptionAlgorithmOid", m_oid.getString());
        log.LogDataHex("IV", m_iv.getData(), m_iv.getSize());
    } else if (m_oid.equals("1.2.840.113549.3.4")) {
        // No parameters are read for this OID; the IV stays empty and the key length 0.
        log.LogData("encryptionAlgorithmOid", m_oid.getString());
    } else if (m_oid.beginsWith("1.2.840.113549.1.12.1")) {
        log.LogInfo("PBE encryption.");
        xmlBase64(node, "sequence|octets|*", m_salt);
        log.LogDataHex("Salt", m_salt.getData(), m_salt.getSize());
        long n = 0;
        if (xmlHexInt(node, "sequence|int|*", n))
            m_iterations = (int)n;
        log.LogDataLong("Iterations", m_iterations);
    } else if (m_oid.equals("1.2.840.113549.1.5.13")) {
        // PBES2: { { pbkdf2, { salt, iterations, [keyLength], [prf] } }, { cipher, iv } }
        std::unique_ptr<ClsXml> params(node.getChild(1));
        std::unique_ptr<ClsXml> kdf(params ? params->getChild(0) : nullptr);
        std::unique_ptr<ClsXml> enc(params ? params->getChild(1) : nullptr);
        std::unique_ptr<ClsXml> kdfParams(kdf ? kdf->getChild(1) : nullptr);
        StringBuffer kdfOid;
        long n = 0;
        // The order matters: the pointers are tested before they are dereferenced, and && stops at
        // the first failure.
        ok = kdf && enc && kdfParams && xmlPathText(*kdf, "oid|*", kdfOid) && kdfOid.equals("1.2.840.113549.1.5.12") &&
             xmlBase64(*kdfParams, "octets|*", m_salt) && xmlHexInt(*kdfParams, "int|*", n) && n > 0;
        if (!ok) {
            log.LogError("Unsupported PBES2 key derivation");
        } else {
            m_iterations = (int)n;
            m_prfOid.setString("1.2.840.113549.2.7"); // hmacWithSHA1 by default
            for (int i = 2; i < kdfParams->get_NumChildren(); ++i) {
                std::unique_ptr<ClsXml> c(kdfParams->getChild(i));
                StringBuffer text;
                if (c->tagEquals("int")) {
                    c->get_Content(text);
                    // The content is hexadecimal and counts octets: "20" is 32, so 256 bits.
                    m_keyLengthBits = (int)strtol(text.getString(), nullptr, 16) * 8;
                } else if (c->tagEquals("sequence")) {
                    xmlPathText(*c, "oid|*", m_prfOid);
                }
            }
            AlgorithmIdentifier inner;
            // Runs with verbose off, so the inner call opens no log context of its own.
            ok = inner.loadXml(*enc, log, false);
            m_innerOid.setSb(inner.m_oid);
            m_iv.appendBuffer(inner.m_iv);
            if (m_keyLengthBits == 0)
                m_keyLengthBits = inner.m_keyLengthBits;
        }
    }
    if (verbose)
        log.LeaveContext();
    return ok;
}
