/*
 * Loads RSA keys and uses them to decrypt data and to recover signed content. The RsaKey loaders
 * take off a PKCS #8 or SubjectPublicKeyInfo wrapper if there is one and pass the inner sequence
 * to readPrivateKey or readPublicKey, which set m_valid last. Rsa::exptmod does the arithmetic for
 * Rsa::decrypt and Rsa::UnsignRsa, and the resulting block goes to the PKCS 1.5 or OAEP decoder.
 * The private operation works from the primes and their exponents; m_d is read but takes no part
 * in it.
 */
#include "crypto/Rsa.h"

#include <cstring>
#include <memory>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "crypto/DigestAlg.h"
#include "pki/Asn1.h"

namespace {

// Reads one ASN.1 integer as an unsigned number. node may be null, which counts as a failure, so
// callers can pass a child without checking it first.
bool readInt(const Asn1* node, mp_int* v)
{
    DataBuffer b;
    if (!node || !node->getUnsignedInteger(b))
        return false;
    return mpFromBigEndian(v, b.getData(), b.getSize());
}

// Appends v in its shortest big-endian form. Zero has a size of 0 and so appends nothing.
bool appendUnsigned(const mp_int* v, DataBuffer& out)
{
    size_t n = mp_ubin_size(v);
    // The old size marks where the number starts. The pointer is fetched only after the buffer has
    // grown, since growing may move it.
    unsigned start = out.getSize();
    if (!out.appendCharN(0, (unsigned)n))
        return false;
    return n == 0 || mpToBigEndian(v, out.pointerAt(start), n);
}

// The inner RSA key of a PKCS #8 or SubjectPublicKeyInfo wrapper, or the element itself.
const char* const kRsaEncryption = "1.2.840.113549.1.1.1";

} // namespace

RsaKey::RsaKey() : m_type(0), m_valid(false)
{
    // A failed init leaves the key unusable: m_valid stays false.
    if (mp_init_multi(&m_e, &m_d, &m_n, &m_p, &m_q, &m_qP, &m_dP, &m_dQ, nullptr) != MP_OKAY)
        m_type = -1;
}

RsaKey::~RsaKey() { mp_clear_multi(&m_dQ, &m_dP, &m_qP, &m_q, &m_p, &m_n, &m_d, &m_e, nullptr); }

// Zeroes the numbers but keeps them initialised, so the same object can be loaded again. What
// remains is an invalid key of the public type.
void RsaKey::clear()
{
    mp_zero(&m_e);
    mp_zero(&m_d);
    mp_zero(&m_n);
    mp_zero(&m_p);
    mp_zero(&m_q);
    mp_zero(&m_qP);
    mp_zero(&m_dP);
    mp_zero(&m_dQ);
    m_montP.clear();
    m_montQ.clear();
    m_type = 0;
    m_valid = false;
}

unsigned RsaKey::modulusBits() const { return (unsigned)mp_count_bits(&m_n); }

// Accepts a bare PKCS #1 key or one wrapped in PKCS #8. Child 1 tells them apart: it is the
// modulus, an INTEGER, in the first and the algorithm SEQUENCE in the second.
bool RsaKey::loadPrivateDer(const DataBuffer& der, LogBase& log)
{
    clear();
    std::unique_ptr<Asn1> root(Asn1::decodeDb(der, log));
    if (!root) {
        log.LogError("Failed to decode RSA private key DER.");
        return false;
    }
    const Asn1* seq = root.get();
    DataBuffer inner;
    std::unique_ptr<Asn1> innerTree;
    // PKCS #8: version, AlgorithmIdentifier, OCTET STRING with the PKCS #1 key.
    const Asn1* alg = seq->child(1);
    if (seq->numChildren() >= 3 && alg && alg->isUniversal(kAsnSequence)) {
        if (!alg->child(0) || !alg->child(0)->oidEquals(kRsaEncryption)) {
            log.LogError("The private key is not an RSA key.");
            return false;
        }
        if (!seq->child(2)->getOctets(inner) || !(innerTree.reset(Asn1::decodeDb(inner, log)), innerTree)) {
            log.LogError("Invalid PKCS8 private key.");
            return false;
        }
        // innerTree owns the nodes that seq points to from here on, which is why it is declared
        // outside this block.
        seq = innerTree.get();
    }
    bool ok = readPrivateKey(*seq, log);
    // inner holds the unwrapped private key and is wiped whether or not it could be read.
    inner.secureClear();
    return ok;
}

// Fills the key from a PKCS #1 sequence. It clears the key first and again after a failed read, so
// a failure never leaves a half-loaded key.
bool RsaKey::readPrivateKey(const Asn1& seq, LogBase& log)
{
    clear();
    if (!seq.isUniversal(kAsnSequence)) {
        log.LogError("Invalid ASN.1 for RSA Private Key");
        return false;
    }
    if (seq.numChildren() == 0) {
        log.LogError("Invalid ASN.1 for RSA Private Key.");
        return false;
    }
    // The version and eight numbers make nine children; further ones are ignored.
    if (seq.numChildren() <= 8) {
        log.LogError("Invalid ASN.1 for RSA Private Key (2)");
        return false;
    }
    // Child 0 is the version.
    const struct {
        int child;
        mp_int* value;
        const char* error;
    } parts[] = {
        {1, &m_n, "Failed to get RSA modulus from ASN.1"}, {2, &m_e, "Failed to get RSA exponent from ASN.1"},
        {4, &m_p, "Failed to get RSA P from ASN.1"},       {5, &m_q, "Failed to get RSA Q from ASN.1"},
        {6, &m_dP, "Failed to get RSA DP from ASN.1"},     {7, &m_dQ, "Failed to get RSA DQ from ASN.1"},
        {8, &m_qP, "Failed to get RSA InverseQ from ASN.1"}, {3, &m_d, "Failed to get RSA D from ASN.1"},
    };
    // The numbers are read in table order, and the first one that fails decides the message.
    for (const auto& part : parts)
        if (!readInt(seq.child(part.child), part.value)) {
            log.LogError(part.error);
            clear();
            return false;
        }
    // The primes serve as moduli in the exponentiation and cannot be zero, and a zero modulus
    // would turn away every input but zero.
    if (mp_iszero(&m_n) || mp_iszero(&m_p) || mp_iszero(&m_q)) {
        log.LogError("Invalid RSA private key.");
        clear();
        return false;
    }
    // Even or oversized primes (no real key has them) leave the library's own exponentiation in charge.
    if (!m_montP.set(&m_p) || !m_montQ.set(&m_q)) {
        // Both are dropped even if only one failed, because exptmod uses Montgomery form for both
        // halves or for neither.
        m_montP.clear();
        m_montQ.clear();
    }
    // Type 1 is what exptmod asks for before it uses the private exponents.
    m_type = 1;
    m_valid = true;
    return true;
}

// Fills the key from a sequence of exactly two integers, the modulus and then the public exponent.
bool RsaKey::readPublicKey(const Asn1& seq, LogBase& log)
{
    clear();
    if (!seq.isUniversal(kAsnSequence)) {
        log.LogError("Invalid ASN.1 for RSA Public Key");
        return false;
    }
    if (seq.numChildren() == 0) {
        log.LogError("Invalid ASN.1 for RSA Public Key.");
        return false;
    }
    if (seq.numChildren() < 2) {
        log.LogError("Invalid ASN.1 for RSA Public Key..");
        return false;
    }
    if (!readInt(seq.child(0), &m_n)) {
        log.LogError("Failed to get RSA modulus from ASN.1");
        clear();
        return false;
    }
    if (!readInt(seq.child(1), &m_e)) {
        log.LogError("Failed to get RSA exponent from ASN.1");
        clear();
        return false;
    }
    // Surplus children are refused only here. A PKCS #1 private key, for example, gets this far
    // with its version read as the modulus.
    if (seq.numChildren() != 2 || mp_iszero(&m_n)) {
        log.LogError("Invalid RSA public key.");
        clear();
        return false;
    }
    m_type = 0;
    m_valid = true;
    return true;
}

// Unlike RsaKey::loadPrivateDer, this takes only the bare PKCS #1 sequence. If the DER does not
// decode, key keeps its old contents, because readPrivateKey, which clears it, is not reached.
bool loadRsaPrivateKeyDer(const DataBuffer& der, RsaKey& key, LogBase& log)
{
    std::unique_ptr<Asn1> root(Asn1::decodeDb(der, log));
    return root && key.readPrivateKey(*root, log);
}

// Takes only the bare two-integer sequence, with no SubjectPublicKeyInfo wrapper; undecodable DER
// leaves key unchanged.
bool loadRsaPublicKeyDer(const DataBuffer& der, RsaKey& key, LogBase& log)
{
    std::unique_ptr<Asn1> root(Asn1::decodeDb(der, log));
    return root && key.readPublicKey(*root, log);
}

// The first child tells the two forms apart: a bare key begins with the modulus, a
// SubjectPublicKeyInfo with the algorithm SEQUENCE.
bool RsaKey::loadPublicDer(const DataBuffer& der, LogBase& log)
{
    clear();
    std::unique_ptr<Asn1> root(Asn1::decodeDb(der, log));
    if (!root || !root->isUniversal(kAsnSequence)) {
        log.LogError("Failed to decode RSA public key DER.");
        return false;
    }
    const Asn1* seq = root.get();
    std::unique_ptr<Asn1> innerTree;
    const Asn1* first = seq->child(0);
    if (first && first->isUniversal(kAsnSequence)) {
        // SubjectPublicKeyInfo: AlgorithmIdentifier, BIT STRING.
        DataBuffer bits;
        if (!first->child(0) || !first->child(0)->oidEquals(kRsaEncryption)) {
            log.LogError("The public key is not an RSA key.");
            return false;
        }
        if (!seq->child(1) || !seq->child(1)->getBitStringBytes(bits) ||
            !(innerTree.reset(Asn1::decodeDb(bits, log)), innerTree)) {
            log.LogError("Invalid SubjectPublicKeyInfo.");
            return false;
        }
        seq = innerTree.get();
    }
    return readPublicKey(*seq, log);
}

// Takes both numbers as unsigned big-endian bytes. The type stays 0 from clear(), so the key
// serves public operations only; on failure it stays invalid.
bool RsaKey::setPublic(const DataBuffer& n, const DataBuffer& e)
{
    clear();
    if (!mpFromBigEndian(&m_n, n.getData(), n.getSize()) || !mpFromBigEndian(&m_e, e.getData(), e.getSize()) ||
        mp_iszero(&m_n))
        return false;
    m_valid = true;
    return true;
}

// Raises the big-endian input to the public exponent (which 0) or the private one (which 1) and
// appends the result to out, leaving what is already there.
bool Rsa::exptmod(const uint8_t* in, unsigned len, int which, const RsaKey& key, bool zeroExtend, DataBuffer& out,
                  LogBase& log)
{
    if (which == 1 && key.m_type != 1) {
        log.LogError("Private key required, but not provided");
        return false;
    }
    if (which != 0 && which != 1) {
        log.LogError("Invalid public/private key choice");
        return false;
    }
    if (!key.m_valid) {
        log.LogError("No RSA key.");
        return false;
    }
    mp_int x, y, a, b;
    if (mp_init_multi(&x, &y, &a, &b, nullptr) != MP_OKAY)
        return false;
    // Frees the four numbers on each return from here on.
    struct Clear {
        mp_int *x, *y, *a, *b;
        ~Clear() { mp_clear_multi(x, y, a, b, nullptr); }
    } clearer{&x, &y, &a, &b};

    if (len && !mpFromBigEndian(&x, in, len))
        return false;
    // An input above the modulus is no RSA value.
    if (mp_cmp(&x, &key.m_n) == MP_GT) {
        log.LogError("Invalid RSA input value");
        return false;
    }
    if (which == 0) {
        // A public exponent is short: word-level Montgomery arithmetic wins,
        // and its set-up costs less than the general routine's.
        MontgomeryModulus mont;
        // Any step that fails leaves done false, and the library's routine then does the work.
        // This covers an even modulus and one longer than kMaxBits.
        bool done = mp_isodd(&key.m_n) && mont.set(&key.m_n) && mont.exptmodPublic(&x, &key.m_e, &y);
        if (!done && mp_exptmod(&x, &key.m_e, &key.m_n, &y) != MP_OKAY) {
            log.LogError("Modular exponentiation (A) failed");
            return false;
        }
    } else {
        // Chinese remainder theorem.
        const bool mont = key.m_montP.usable() && key.m_montQ.usable();
        if (!(mont ? key.m_montP.exptmod(&x, &key.m_dP, &a) : mp_exptmod(&x, &key.m_dP, &key.m_p, &a) == MP_OKAY)) {
            log.LogError("Modular exponentiation (1) failed");
            return false;
        }
        if (!(mont ? key.m_montQ.exptmod(&x, &key.m_dQ, &b) : mp_exptmod(&x, &key.m_dQ, &key.m_q, &b) == MP_OKAY)) {
            log.LogError("Modular exponentiation (2) failed");
            return false;
        }
        // With a = x^dP mod p and b = x^dQ mod q, the result is b + q * ((a - b) * qP mod p). For
        // p = 11, q = 5 and qP = 9, a result of 38 has a = 5 and b = 3: 2 * 9 mod 11 = 7, and 7 *
        // 5 + 3 = 38.
        if (mp_sub(&a, &b, &y) != MP_OKAY) {
            log.LogError("Modular exponentiation (3) failed");
            return false;
        }
        // The difference is negative when a is below b; the reduction brings it back into the
        // range 0 to p - 1.
        if (mp_mulmod(&y, &key.m_qP, &key.m_p, &y) != MP_OKAY) {
            log.LogError("Modular exponentiation (4) failed");
            return false;
        }
        if (mp_mul(&y, &key.m_q, &y) != MP_OKAY) {
            log.LogError("Modular exponentiation (5) failed");
            return false;
        }
        if (mp_add(&y, &b, &y) != MP_OKAY) {
            log.LogError("Modular exponentiation (6) failed");
            return false;
        }
    }
    unsigned k = key.modulusBytes();
    size_t ylen = mp_ubin_size(&y);
    // In the private branch y stays below p * q, so it can outgrow the modulus only when the
    // primes do not belong to it.
    if (ylen > k) {
        log.LogError("Modular exponentiation output size is invalid");
        return false;
    }
    // appendUnsigned writes no leading zeros, so they are put in front here: with k = 256 and a
    // 254-byte result, two. This is done only for an input of full length and a nonzero result.
    if (zeroExtend && len == k && ylen < k && !mp_iszero(&y)) {
        log.LogInfo("Zero-extending to match modulus byte length");
        out.appendCharN(0, (unsigned)(k - ylen));
    }
    return appendUnsigned(&y, out);
}

// Checks the arguments, brings the input to the modulus length, runs exptmod and removes the
// padding. The plaintext is appended to out, which is not cleared first.
bool Rsa::decrypt(const uint8_t* in, unsigned len, const uint8_t* label, unsigned labelLen, int hashId, int padding,
                  bool raw, const RsaKey& key, int which, bool littleEndian, DataBuffer& out, bool verbose,
                  LogBase& log)
{
    // Empty input counts as success with no output, before the padding or the key is looked at.
    if (len == 0) {
        if (verbose)
            log.LogInfo("Nothing to RSA decrypt.");
        return true;
    }
    if (padding != kPadPkcs15 && padding != kPadOaep) {
        log.LogError("Invalid padding selection.");
        log.LogDataLong("padding", padding);
        return false;
    }
    unsigned bits = key.modulusBits();
    unsigned k = (bits + 7) / 8;
    if (verbose) {
        log.LogDataLong("modulus_bitlen", (int)bits);
        log.LogDataLong("littleEndian", littleEndian ? 1 : 0);
    }
    DataBuffer input;
    // Up to two missing leading bytes are put back as zeros. With a 256-byte modulus, 254 and 255
    // bytes are accepted and 253 are refused.
    if (len + 1 == k || len + 2 == k)
        input.appendCharN(0, k - len);
    else if (len != k) {
        log.LogError("Input length not equal to modulus length");
        log.LogDataLong("ModulusLen", (int)k);
        log.LogDataLong("InputLen", (int)len);
        return false;
    }
    input.append(in, len);
    // With littleEndian set the bytes go to exptmod as they came, and exptmod reads them with the
    // highest byte first; otherwise they pass through byteSwap4.
    if (!littleEndian) {
        log.LogInfo("Byte swapping from big-endian to little-endian");
        input.byteSwap4();
    }
    if (verbose)
        log.LogDataHex("encryptedData", input.getData(), input.getSize());
    DataBuffer em;
    // Zero-extended so that the decodings see the full k-byte block: an OAEP
    // block whose masked seed begins with a zero byte is still k bytes long.
    if (!exptmod(input.getData(), input.getSize(), which, key, true, em, log))
        return false;
    if (verbose)
        log.LogDataLong("exptmod_decoded_size", (int)em.getSize());
    bool ok;
    if (raw) {
        // Hands over the whole block with its padding; the padding argument must still have named
        // a known scheme above.
        ok = out.appendBuffer(em);
    } else if (padding == kPadOaep) {
        if (verbose)
            log.LogData("padding", "OAEP");
        ok = Pkcs1::oaepDecode(em.getData(), em.getSize(), label, labelLen, bits, hashId, out, log);
    } else {
        if (verbose)
            log.LogData("padding", "PKCS 1.5");
        ok = Pkcs1_5_decode(em.getData(), em.getSize(), 2, bits, out, log);
        if (!ok)
            log.LogDataHex("Packet", em.getData(), em.getSize());
        if (verbose && ok)
            log.LogDataLong("sizeAfterPkcs15_decode", (int)out.getSize());
    }
    // em holds the decrypted block and is wiped whether or not the decoding worked.
    em.secureClear();
    return ok;
}

// Decrypts with the private exponent and PKCS 1.5 padding, taking the input bytes in the order
// given.
bool Rsa::DecryptWithDerKey(const DataBuffer& derPrivateKey, const DataBuffer& in, DataBuffer& out, LogBase& log,
                            bool verbose)
{
    RsaKey key;
    if (!key.loadPrivateDer(derPrivateKey, log))
        return false;
    return decrypt(in.getData(), in.getSize(), nullptr, 0, 1, kPadPkcs15, false, key, 1, true, out, verbose, log);
}

// Recovers the content of a signature by applying the public exponent and removing the type 1
// padding. It compares nothing, so matching the content against an expected digest is up to the
// caller. A private key works too, since it also holds the modulus and public exponent.
bool Rsa::UnsignRsa(const uint8_t* in, unsigned len, const RsaKey& key, DataBuffer& out, LogBase& log)
{
    LogContextExitor ctx(log, "UnsignRsa");
    out.clear();
    if (!in || len == 0) {
        log.LogError("Null or zero-length input");
        return false;
    }
    DataBuffer em;
    if (!exptmod(in, len, 0, key, true, em, log)) {
        log.LogError("exptmod failed.");
        return false;
    }
    if (!Pkcs1_5_decode(em.getData(), em.getSize(), 1, key.modulusBits(), out, log)) {
        log.LogError("Failed to PKCS 1.5 decode.");
        log.LogDataHex("exptmod_out", em.getData(), em.getSize());
        return false;
    }
    return true;
}

// Removes type 1 (signature) or type 2 (encryption) padding and appends the message to out. For 00
// 02, eight nonzero bytes, 00 and M, the leading zero is skipped, i stops at 9, psLen is 8 and M
// starts at em + 10.
bool Pkcs1_5_decode(const uint8_t* in, unsigned len, int blockType, unsigned modulusBits, DataBuffer& out,
                    LogBase& log)
{
    LogContextExitor ctx(log, "Pkcs1_5_decode");
    if (!in || len == 0) {
        log.LogError("PKCS v1.5 decode NULL input.");
        return false;
    }
    unsigned k = (modulusBits + 7) / 8;
    // 81 bits is the smallest modulus that takes 11 bytes, the size of the three fixed bytes and
    // eight of padding.
    if (len > k || modulusBits < 81) {
        log.LogError("Invalid PKCS v1.5 decode length");
        log.LogDataLong("MessageLen", (int)len);
        log.LogDataLong("ModulusLen", (int)k);
        return false;
    }
    // EM = 00 || BT || PS || 00 || M; a dropped leading zero is forgiven.
    const uint8_t* em = in;
    unsigned n = len;
    if (em[0] == 0) {
        ++em;
        --n;
    }
    // A block of the other type is no block of this one (a signature block is no key block).
    if (n < 2 || em[0] != blockType) {
        log.LogError("Invalid PKCS v1.5 block type");
        return false;
    }
    unsigned i = 1;
    if (blockType == 2) {
        // The separator is the first zero byte before the block's last byte.
        while (i + 1 < n && em[i] != 0)
            ++i;
        // A separator found only at the last byte does not count, so a type 2 block with an empty
        // message is refused. i starts at 1, so i - 1 cannot wrap.
        if (i + 1 >= n || i - 1 < 8) {
            log.LogError("Invalid PKCS v1.5 PS length");
            log.LogDataLong("ps_len", (int)(i - 1));
            return false;
        }
    } else {
        // The run of 0xFF ends at the latest before the last byte, which may be the separator.
        while (i + 1 < n && em[i] == 0xFF)
            ++i;
        // em[i] is in range: n is at least 2 and the loop stops at n - 1 at the latest.
        if (em[i] != 0) {
            log.LogError("Invalid PKCS v1.5 PS separator");
            log.LogDataHex("PkcsData", in, len);
            return false;
        }
    }
    unsigned psLen = i - 1;
    // Type 2 blocks get here with at least eight padding bytes, so this limit acts on type 1 only.
    if (psLen <= 6) {
        log.LogError("ps_len is too short for PKCS1.5 padding.");
        log.LogDataHex("PkcsData", in, len);
        return false;
    }
    // When the separator of a type 1 block is its last byte, the length is 0 and the message is
    // empty.
    return out.append(em + i + 1, n - i - 1);
}

// Makes a mask of maskLen bytes from the digests of the seed followed by a counter, joined and cut
// to length. With a 20-byte hash, 107 bytes take six digests, the last giving 7 bytes. errorTag
// only marks the caller in the log.
bool Pkcs1::mgf1(int errorTag, int hashId, const uint8_t* seed, unsigned seedLen, unsigned maskLen, DataBuffer& out,
                 LogBase& log)
{
    out.clear();
    if (!seed || !seedLen || !maskLen) {
        log.LogError("NULL input param in Mask Generation Function");
        log.LogDataLong("MgfError", errorTag);
        return false;
    }
    DataBuffer buf, h;
    if (!buf.append(seed, seedLen) || !buf.appendCharN(0, 4)) {
        log.LogError("Memory error");
        log.LogDataLong("SeedLen", (int)seedLen);
        return false;
    }
    for (uint32_t counter = 0; out.getSize() < maskLen; ++counter) {
        // The four bytes after the seed were reserved above, so each pass overwrites just the
        // counter, high byte first.
        uint8_t* c = buf.pointerAt(seedLen);
        c[0] = (uint8_t)(counter >> 24);
        c[1] = (uint8_t)(counter >> 16);
        c[2] = (uint8_t)(counter >> 8);
        c[3] = (uint8_t)counter;
        // An empty digest must end the loop, as out would never reach maskLen.
        if (!DigestAlg::digest(buf.getData(), buf.getSize(), hashId, h) || h.getSize() == 0)
            return false;
        unsigned need = maskLen - out.getSize();
        out.append(h.getData(), need < h.getSize() ? need : h.getSize());
    }
    return true;
}

// Undoes OAEP on a block made up of a zero byte, the masked seed of hLen bytes and the masked
// data. The masks come off in reverse order: the masked data gives the mask for the seed, and the
// seed then gives the mask for the data.
bool Pkcs1::oaepDecode(const uint8_t* em, unsigned len, const uint8_t* label, unsigned labelLen,
                       unsigned modulusBits, int hashId, DataBuffer& out, LogBase& log)
{
    const unsigned hLen = DigestAlg::digestLength(hashId);
    const unsigned k = (modulusBits + 7) / 8;
    if (hLen == 0) {
        log.LogError("Unsupported OAEP hash");
        return false;
    }
    DataBuffer block;
    // A block one byte short gets its leading zero back, so that the offsets below hold.
    if (len + 1 == k)
        block.appendChar(0);
    block.append(em, len);
    // The modulus must leave room beyond the two hashes: 2 * hLen below (bits - 1) / 8 - 1.
    if (modulusBits < 9 || 2 * hLen >= (modulusBits - 1) / 8 - 1 || block.getSize() != k) {
        // The test for fewer than 9 bits comes first because the unsigned subtraction would wrap
        // for them. With 1024 bits the limit is 126, so a 32-byte hash fits (64) and a 64-byte one
        // does not (128).
        log.LogError("Invalid OAEP hash / message size");
        log.LogDataLong("MessageLen", (int)len);
        log.LogDataLong("HashLen", (int)hLen);
        log.LogDataLong("ModulusLen", (int)k);
        return false;
    }
    const uint8_t* p = block.getData();
    const uint8_t* maskedSeed = p + 1;
    const uint8_t* maskedDb = p + 1 + hLen;
    // With k = 128 and a 20-byte hash this leaves 107 bytes.
    const unsigned dbLen = k - hLen - 1;
    DataBuffer mask, seed, db, lHash;
    if (!mgf1(104, hashId, maskedDb, dbLen, hLen, mask, log))
        return false;
    seed.append(maskedSeed, hLen);
    for (unsigned i = 0; i < hLen; ++i)
        seed.getData()[i] ^= mask.getData()[i];
    if (!mgf1(105, hashId, seed.getData(), hLen, dbLen, mask, log))
        return false;
    db.append(maskedDb, dbLen);
    for (unsigned i = 0; i < dbLen; ++i)
        db.getData()[i] ^= mask.getData()[i];
    DigestAlg::digest(label ? label : (const uint8_t*)"", labelLen, hashId, lHash);
    // Check every part before answering, so that the failure says nothing about which part failed.
    bool ok = p[0] == 0 && memcmp(db.getData(), lHash.getData(), hLen) == 0;
    // The data is the label hash, zero or more zero bytes, a byte 01 and the message, so the
    // search for 01 starts just past the hash.
    unsigned i = hLen;
    while (i < dbLen && db.getData()[i] == 0)
        ++i;
    ok = ok && i < dbLen && db.getData()[i] == 1;
    if (!ok) {
        if (p[0] != 0)
            log.LogError("No leading zero byte for OAEP decoding.");
        else if (memcmp(db.getData(), lHash.getData(), hLen) != 0)
            log.LogError("OAEP padding hash mismatch");
        else
            log.LogError("0x01 byte not found in OAEP padding");
        db.secureClear();
        return false;
    }
    // i is below dbLen here, so the length cannot wrap; it is 0 when 01 is the last byte.
    bool appended = out.append(db.getData() + i + 1, dbLen - i - 1);
    db.secureClear();
    seed.secureClear();
    return appended;
}
