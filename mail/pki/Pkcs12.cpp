/*
 * Opens a password-protected PKCS #12 container and collects its certificates and private keys as
 * separate DER buffers. load checks the MAC if there is one, decrypts each encrypted part and
 * passes the plain bytes to loadSafeContents, which sorts the bags into m_certs and m_keys and
 * calls itself for nested ones. The MAC and the older encryption schemes get their key bytes from
 * deriveKey, kept apart by a purpose value; PBES2 goes to Pkcs5. Entries collected before a
 * failure stay in the lists, so callers must go by the result of load.
 */
#include "pki/Pkcs12.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "crypto/DigestAlg.h"
#include "crypto/PasswordDecrypt.h"
#include "mime/ClsCrypt.h"
#include "pki/AlgorithmIdentifier.h"
#include "pki/Asn1.h"

namespace {

// The password as a BMPString with its terminating zero pair (RFC 7292 B.1).
void bmpPassword(const char* utf8, DataBuffer& out)
{
    out.clear();
    // Null and "" differ: null gives no bytes at all, while "" gives the two zero bytes of the
    // terminator, and the derived keys differ accordingly.
    if (!utf8)
        return;
    const unsigned char* p = (const unsigned char*)utf8;
    while (*p) {
        uint32_t cp = *p++;
        // The lead byte tells how many continuation bytes follow, and the mask strips its length
        // bits. C3 A9 has one extra byte: C3 gives 3, and 3 << 6 | 29 hex is E9, written as 00 E9.
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        if (extra)
            cp &= 0x3F >> extra;
        // Stops at a byte that is not a continuation, the terminating zero included, so a cut-off
        // sequence does not read past the end of the string.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i)
            cp = (cp << 6) | (*p++ & 0x3F);
        // Code points above FFFF become a surrogate pair. For 1F600 the remainder is F600, so hi
        // is D83D and lo is DE00; hi is written here and lo by the common code below.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            uint32_t hi = 0xD800 + (cp >> 10), lo = 0xDC00 + (cp & 0x3FF);
            out.appendChar((uint8_t)(hi >> 8));
            out.appendChar((uint8_t)hi);
            cp = lo;
        }
        out.appendChar((uint8_t)(cp >> 8));
        out.appendChar((uint8_t)cp);
    }
    out.appendCharN(0, 2);
}

// The block length v of the derivation. Ids 2 and 3 are the ones load assigns to SHA-384 and
// SHA-512, whose blocks are 128 bytes long.
unsigned hashBlockSize(int hashId) { return (hashId == 2 || hashId == 3) ? 128 : 64; }

// Repeats src up to the next whole multiple of v, cutting the last copy: with v = 64, 8 bytes
// become 64 and 70 bytes become 128. An empty src stays empty and does not become a block of
// zeros. out is cleared first, so it must not be the same buffer as src.
void repeatTo(const DataBuffer& src, unsigned v, DataBuffer& out)
{
    out.clear();
    if (src.getSize() == 0)
        return;
    unsigned n = v * ((src.getSize() + v - 1) / v);
    for (unsigned i = 0; i < n; ++i)
        out.appendChar(src.getData()[i % src.getSize()]);
}

// The password schemes of PKCS #12 that use SHA-1. keyBits sets both the cipher's key length and
// the bytes to derive: 192 gives 24 for three-key triple DES, 128 gives 16 for the two-key form.
const struct {
    const char* oid;
    const char* cipher;
    int keyBits;
    const char* error;
} kPbeSchemes[] = {
    {"1.2.840.113549.1.12.1.1", "rc4", 128, "PKCS12 decryption failed (SHA1 and 128-bit RC4)"},
    {"1.2.840.113549.1.12.1.2", "rc4", 40, "PKCS12 decryption failed (SHA1 and 40-bit RC4)"},
    {"1.2.840.113549.1.12.1.3", "3des", 192, "PKCS12 decryption failed (SHA1 and 3 key triple DES)"},
    {"1.2.840.113549.1.12.1.4", "3des", 128, "PKCS12 decryption failed (SHA1 and 2 key triple DES)"},
    {"1.2.840.113549.1.12.1.5", "rc2", 128, "PKCS12 decryption failed (SHA1 and 128-bit RC2)"},
    {"1.2.840.113549.1.12.1.6", "rc2", 40, "PKCS12 decryption failed (SHA1 and 40-bit RC2)"},
};

// Null means an unsupported function, which makes pbeDecrypt refuse the data instead of assuming a
// default.
const char* prfHashName(const StringBuffer& prfOid)
{
    if (prfOid.equals("1.2.840.113549.2.7"))
        return "sha1";
    if (prfOid.equals("1.2.840.113549.2.9"))
        return "sha256";
    if (prfOid.equals("1.2.840.113549.2.10"))
        return "sha384";
    if (prfOid.equals("1.2.840.113549.2.11"))
        return "sha512";
    return nullptr;
}

const char* innerCipherName(const StringBuffer& oid)
{
    if (oid.beginsWith("2.16.840.1.101.3.4.1."))
        return "aes";
    // Triple DES and single DES share one name, so the name does not tell them apart; the key
    // length goes to Pbes2Decrypt separately.
    if (oid.equals("1.2.840.113549.3.7") || oid.equals("1.3.14.3.2.7"))
        return "des";
    if (oid.equals("1.2.840.113549.3.2"))
        return "rc2";
    return nullptr;
}

} // namespace

// Hashes a block filled with the purpose byte, followed by salt and password, and repeats with a
// changed input until nBytes are there. With SHA-1 (u = 20) a 24-byte key takes two rounds: 20
// bytes from the first and 4 from the second. The purpose byte makes the same password and salt
// give unrelated key, IV and MAC bytes.
bool Pkcs12::deriveKey(const char* password, int hashId, int purpose, const DataBuffer& salt, int iterations,
                       unsigned nBytes, DataBuffer& out, LogBase& log)
{
    out.clear();
    const unsigned u = DigestAlg::digestLength(hashId);
    const unsigned v = hashBlockSize(hashId);
    // An iteration count of 0 hashes once, as 1 does.
    if (iterations == 0)
        iterations = 1;
    // A digest length of 0 would add nothing in a round, so the loop could not end. The upper
    // limit on the iterations, a number read from the file, bounds the time spent hashing.
    if (u == 0 || iterations < 0 || iterations > Pkcs5::kMaxIterations || nBytes > 1024) {
        log.LogError("Invalid PKCS12 key derivation parameters.");
        return false;
    }
    DataBuffer pw, s, p, i;
    bmpPassword(password, pw);
    repeatTo(salt, v, s);
    repeatTo(pw, v, p);
    i.appendBuffer(s);
    i.appendBuffer(p);
    DataBuffer a, b;
    while (out.getSize() < nBytes) {
        DataBuffer d;
        d.appendCharN((uint8_t)purpose, v);
        d.appendBuffer(i);
        if (!DigestAlg::digest(d.getData(), d.getSize(), hashId, a))
            return false;
        // Starts at 1 because the digest above was the first iteration: a count of 2048 means 2047
        // more here.
        for (int r = 1; r < iterations; ++r) {
            DataBuffer next;
            if (!DigestAlg::digest(a.getData(), a.getSize(), hashId, next))
                return false;
            a.clear();
            a.takeOwnership(next);
        }
        unsigned need = nBytes - out.getSize();
        out.append(a.getData(), need < u ? need : u);
        if (out.getSize() >= nBytes)
            break;
        // I_j = (I_j + B + 1) mod 2^(8v) for every v-byte block of I.
        repeatTo(a, v, b);
        for (unsigned off = 0; off < i.getSize(); off += v) {
            // Adds from the last byte to the first. Starting the carry at 1 supplies the "+ 1",
            // and dropping the carry out of the first byte gives the modulus. FF + 01 with carry 1
            // makes 101 hex: 01 is stored and 1 is carried on.
            unsigned carry = 1;
            for (int k = (int)v - 1; k >= 0; --k) {
                carry += i.getData()[off + k] + b.getData()[k];
                i.getData()[off + k] = (uint8_t)carry;
                carry >>= 8;
            }
        }
    }
    pw.secureClear();
    p.secureClear();
    i.secureClear();
    a.secureClear();
    return true;
}

// A PBES2 identifier names its own hash and cipher and carries the IV. The schemes of the table
// state only salt and iteration count, so both key and IV are derived from the password here.
bool Pkcs12::pbeDecrypt(const AlgorithmIdentifier& alg, const DataBuffer& in, DataBuffer& out, const char* password,
                        LogBase& log)
{
    out.clear();
    if (alg.m_oid.equals("1.2.840.113549.1.5.13")) {
        const char* hash = prfHashName(alg.m_prfOid);
        const char* cipher = innerCipherName(alg.m_innerOid);
        if (!hash || !cipher) {
            log.LogError("Unsupported PBES2 algorithms");
            log.LogData("prf", alg.m_prfOid.getString());
            log.LogData("cipher", alg.m_innerOid.getString());
            return false;
        }
        // A null password is passed on as "", whereas deriveKey treats the two differently.
        return Pkcs5::Pbes2Decrypt(password ? password : "", hash, cipher, alg.m_keyLengthBits, alg.m_keyLengthBits,
                                   alg.m_salt, alg.m_iterations, alg.m_iv, in, out, log);
    }
    for (const auto& s : kPbeSchemes) {
        if (!alg.m_oid.equals(s.oid))
            continue;
        ClsCrypt crypt;
        crypt.put_CryptAlgorithm(s.cipher);
        crypt.put_KeyLength(s.keyBits);
        crypt.put_Rc2EffectiveKeyLength(s.keyBits);
        crypt.put_CipherMode(0);
        crypt.put_PaddingScheme(0);
        DataBuffer key, iv;
        if (!deriveKey(password, 1, kKeyMaterial, alg.m_salt, alg.m_iterations, (unsigned)s.keyBits / 8, key, log)) {
            log.LogError("PKCS12 derive key failed.");
            return false;
        }
        crypt.setSecretKey(key);
        key.secureClear();
        // RC4 is a stream cipher and takes no IV; the block ciphers get one exactly a block long.
        if (crypt.getBlockSize() > 1) {
            if (!deriveKey(password, 1, kIv, alg.m_salt, alg.m_iterations, (unsigned)crypt.getBlockSize(), iv, log)) {
                log.LogError("PKCS12 derive IV failed.");
                return false;
            }
            crypt.setIV(iv);
        }
        if (!crypt.decryptBytes(in, out, log)) {
            log.LogError(s.error);
            return false;
        }
        return true;
    }
    log.LogError("Cannot password decrypt using this algorithm");
    log.LogData("oid", alg.m_oid.getString());
    return false;
}

Pkcs12File::Pkcs12File()
{
    // The lists delete their elements, which is why loadSafeContents gives up each buffer with
    // release().
    m_certs.setOwnsObjects(true);
    m_keys.setOwnsObjects(true);
}

Pkcs12File::~Pkcs12File()
{
    // The destructor body runs before the list frees its buffers, so the private keys are wiped
    // while they still exist.
    for (int i = 0; i < m_keys.getSize(); ++i)
        m_keys.elementAtAs<DataBuffer>(i)->secureClear();
}

bool Pkcs12File::load(const DataBuffer& pfx, const char* password, LogBase& log)
{
    LogContextExitor ctx(log, "loadPfx");
    // root owns the tree; authSafe and mac only point into it.
    std::unique_ptr<Asn1> root(Asn1::decodeDb(pfx, log));
    // PFX: version 3, authSafe ContentInfo (data), macData.
    const Asn1* authSafe = root ? root->child(1) : nullptr;
    // Receives the content of the OCTET STRING. The MAC covers exactly these bytes, and they are
    // decoded as the list of parts afterwards.
    DataBuffer safes;
    if (!authSafe || !authSafe->child(0) || !authSafe->child(0)->oidEquals("1.2.840.113549.1.7.1") ||
        !authSafe->child(1) || !authSafe->child(1)->child(0) || !authSafe->child(1)->child(0)->getOctets(safes)) {
        log.LogError("Not a PKCS12 file.");
        return false;
    }
    // A wrong password is found by the MAC, before anything is decrypted.
    const Asn1* mac = root->child(2);
    if (mac && mac->isUniversal(kAsnSequence)) {
        const Asn1* digestInfo = mac->child(0);
        const Asn1* alg = digestInfo ? digestInfo->child(0) : nullptr;
        StringBuffer oid;
        DataBuffer expected, salt, key, got;
        // The count is an optional third field, and the format's default for it is 1.
        long iterations = 1;
        if (mac->child(2))
            mac->child(2)->getSmallInteger(iterations);
        // 0 stands for a digest that is missing or not supported and fails the test below.
        int hashId = 0;
        if (alg && alg->child(0) && alg->child(0)->getOid(oid)) {
            if (oid.equals("1.3.14.3.2.26"))
                hashId = 1;
            else if (oid.equals("2.16.840.1.101.3.4.2.1"))
                hashId = 7;
            else if (oid.equals("2.16.840.1.101.3.4.2.2"))
                hashId = 2;
            else if (oid.equals("2.16.840.1.101.3.4.2.3"))
                hashId = 3;
        }
        // The order of the tests matters: a non-zero hashId implies that alg, and therefore
        // digestInfo, is not null, so digestInfo can be used after it. The MAC key is as long as
        // the digest.
        if (!hashId || !digestInfo->child(1) || !digestInfo->child(1)->getOctets(expected) || !mac->child(1) ||
            !mac->child(1)->getOctets(salt) ||
            !Pkcs12::deriveKey(password, hashId, Pkcs12::kMacKey, salt, (int)iterations,
                               DigestAlg::digestLength(hashId), key, log) ||
            !DigestAlg::hmac(safes.getData(), safes.getSize(), key.getData(), key.getSize(), hashId, got)) {
            log.LogError("Unsupported or invalid PKCS12 MAC.");
            return false;
        }
        if (!got.equals(expected)) {
            log.LogError("PKCS12 MAC verification failed: wrong password?");
            return false;
        }
    }
    std::unique_ptr<Asn1> list(Asn1::decodeDb(safes, log));
    if (!list || !list->isUniversal(kAsnSequence)) {
        log.LogError("Invalid PKCS12 AuthenticatedSafe.");
        return false;
    }
    // A part without a type or content ends the load, while a part of a type not handled here is
    // passed over.
    for (int i = 0; i < list->numChildren(); ++i) {
        const Asn1* ci = list->child(i);
        const Asn1* type = ci->child(0);
        const Asn1* content = ci->child(1) ? ci->child(1)->child(0) : nullptr;
        DataBuffer bags;
        if (!type || !content)
            return false;
        if (type->oidEquals("1.2.840.113549.1.7.1")) {
            if (!content->getOctets(bags))
                return false;
        } else if (type->oidEquals("1.2.840.113549.1.7.6")) {
            // EncryptedData: version, EncryptedContentInfo {type, alg, [0] bytes}.
            const Asn1* eci = content->child(1);
            // The identifier is loaded before pbeDecrypt runs, as it supplies the salt, the count
            // and the scheme for this part; each part can use its own.
            AlgorithmIdentifier alg;
            DataBuffer enc;
            if (!eci || !eci->child(1) || !alg.load(*eci->child(1), log) || !eci->child(2) ||
                !eci->child(2)->getOctets(enc) || !Pkcs12::pbeDecrypt(alg, enc, bags, password, log)) {
                log.LogError("Failed to decrypt PKCS12 EncryptedData.");
                return false;
            }
        } else {
            continue;
        }
        if (!loadSafeContents(bags, password, 0, log))
            return false;
    }
    log.LogDataLong("numCerts", m_certs.getSize());
    log.LogDataLong("numKeys", m_keys.getSize());
    return true;
}

// Handles one list of bags. load starts at depth 0 and each nested list adds 1; as depths above 4
// are refused, five levels can be read and the recursion stays bounded.
bool Pkcs12File::loadSafeContents(const DataBuffer& der, const char* password, int depth, LogBase& log)
{
    std::unique_ptr<Asn1> bags(Asn1::decodeDb(der, log));
    if (!bags || !bags->isUniversal(kAsnSequence) || depth > 4)
        return false;
    for (int i = 0; i < bags->numChildren(); ++i) {
        const Asn1* bag = bags->child(i);
        const Asn1* id = bag->child(0);
        const Asn1* value = bag->child(1) ? bag->child(1)->child(0) : nullptr;
        // An incomplete bag is skipped and does not fail the load. A bag's attributes, its third
        // field, are not read.
        if (!id || !value)
            continue;
        // Owned here until a branch releases it to a list; for other bags it is freed at the end
        // of the pass.
        std::unique_ptr<DataBuffer> item(new (std::nothrow) DataBuffer);
        if (!item)
            return false;
        if (id->oidEquals("1.2.840.113549.1.12.10.1.1")) {
            // An unencrypted key is stored with its full encoding. A shrouded key decrypts to the
            // same kind of structure, so m_keys holds one format.
            value->appendEncoding(*item);
            m_keys.appendPtr(item.release());
        } else if (id->oidEquals("1.2.840.113549.1.12.10.1.2")) {
            AlgorithmIdentifier alg;
            DataBuffer enc;
            // An encrypted key is an algorithm identifier followed by an OCTET STRING. Failing to
            // decrypt one ends the whole load, so a true result means that no shrouded key was
            // left out for that reason.
            if (!value->child(0) || !alg.load(*value->child(0), log) || !value->child(1) ||
                !value->child(1)->getOctets(enc) || !Pkcs12::pbeDecrypt(alg, enc, *item, password, log)) {
                log.LogError("Failed to decrypt a PKCS12 shrouded key.");
                return false;
            }
            m_keys.appendPtr(item.release());
        } else if (id->oidEquals("1.2.840.113549.1.12.10.1.3")) {
            const Asn1* certId = value->child(0);
            const Asn1* certValue = value->child(1) ? value->child(1)->child(0) : nullptr;
            // Only X.509 certificates are kept; a bag with another certificate type is dropped
            // without an error.
            if (certId && certId->oidEquals("1.2.840.113549.1.9.22.1") && certValue && certValue->getOctets(*item))
                m_certs.appendPtr(item.release());
        } else if (id->oidEquals("1.2.840.113549.1.12.10.1.6")) {
            DataBuffer inner;
            // The nested list is encoded back to bytes, so that the recursive call can decode it
            // like a top-level one.
            value->appendEncoding(inner);
            if (!loadSafeContents(inner, password, depth + 1, log))
                return false;
        }
    }
    return true;
}
