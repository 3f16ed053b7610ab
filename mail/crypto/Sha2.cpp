/*
 * Computes SHA-256, SHA-384 and SHA-512 with one class, where m_kind selects the word size, start
 * values and output length. The constructor calls reset, so an object can take update calls
 * straight away, and final resets it again for another message of the same kind. update passes
 * whole blocks to blocks, which uses the processor's SHA support for SHA-256 when usable and
 * compress otherwise. The static helpers run a local object and append the digest to a DataBuffer.
 */
#include "crypto/Sha2.h"

#include <cstring>
#include <new>

#include "core/DataBuffer.h"
#include "crypto/ShaHardware.h"

namespace {
// n must lie between 1 and 31 here, and between 1 and 63 in rotr64, because shifting by the full
// word width is undefined.
inline uint32_t rotr32(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline uint64_t rotr64(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }
// The four mixers for the message schedule. Their last term is a plain shift, not a rotation, so
// bits fall off there; rotating instead would give wrong digests.
inline uint32_t s32_s0(uint32_t x) { return rotr32(x, 7) ^ rotr32(x, 18) ^ (x >> 3); }
inline uint32_t s32_s1(uint32_t x) { return rotr32(x, 17) ^ rotr32(x, 19) ^ (x >> 10); }
inline uint64_t s64_s0(uint64_t x) { return rotr64(x, 1) ^ rotr64(x, 8) ^ (x >> 7); }
inline uint64_t s64_s1(uint64_t x) { return rotr64(x, 19) ^ rotr64(x, 61) ^ (x >> 6); }

// Only d and h are written, so the values do not move between variables. The next round has to be
// given its arguments shifted by one place, with the new a in h and the new e in d. The arguments
// are not parenthesised, so pass simple expressions.
#define ROUND32(a, b, c, d, e, f, g, h, k, w)                                                           \
    do {                                                                                                \
        uint32_t t1 = h + (rotr32(e, 6) ^ rotr32(e, 11) ^ rotr32(e, 25)) + ((e & f) ^ (~e & g)) + k + w; \
        uint32_t t2 = (rotr32(a, 2) ^ rotr32(a, 13) ^ rotr32(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));  \
        d += t1;                                                                                        \
        h = t1 + t2;                                                                                    \
    } while (0)

#define ROUND64(a, b, c, d, e, f, g, h, k, w)                                                           \
    do {                                                                                                \
        uint64_t t1 = h + (rotr64(e, 14) ^ rotr64(e, 18) ^ rotr64(e, 41)) + ((e & f) ^ (~e & g)) + k + w; \
        uint64_t t2 = (rotr64(a, 28) ^ rotr64(a, 34) ^ rotr64(a, 39)) + ((a & b) ^ (a & c) ^ (b & c));  \
        d += t1;                                                                                        \
        h = t1 + t2;                                                                                    \
    } while (0)

#include "crypto/Sha2Rounds.inc"

const uint32_t kInit256[8] = {0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au,
                              0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u};
// SHA-384 shares the compression of SHA-512 but starts from its own values, so its digest is not
// just a shortened SHA-512 digest.
const uint64_t kInit384[8] = {0xcbbb9d5dc1059ed8ull, 0x629a292a367cd507ull, 0x9159015a3070dd17ull,
                              0x152fecd8f70e5939ull, 0x67332667ffc00b31ull, 0x8eb44a8768581511ull,
                              0xdb0c2e0d64f98fa7ull, 0x47b5481dbefa4fa4ull};
const uint64_t kInit512[8] = {0x6a09e667f3bcc908ull, 0xbb67ae8584caa73bull, 0x3c6ef372fe94f82bull,
                              0xa54ff53a5f1d36f1ull, 0x510e527fade682d1ull, 0x9b05688c2b3e6c1full,
                              0x1f83d9abfb41bd6bull, 0x5be0cd19137e2179ull};
}  // namespace

// The three factories return null when memory runs out, and the caller owns the object.
Sha2* Sha2::createSha256() { return new (std::nothrow) Sha2(kSha256); }
Sha2* Sha2::createSha384() { return new (std::nothrow) Sha2(kSha384); }
Sha2* Sha2::createSha512() { return new (std::nothrow) Sha2(kSha512); }

Sha2::Sha2(Kind kind) : m_kind(kind) { reset(); }

// Both state arrays are loaded whatever the kind, but compress and final use only the one that
// matches m_kind.
void Sha2::reset() {
    memcpy(m_h32, kInit256, sizeof m_h32);
    memcpy(m_h64, m_kind == kSha384 ? kInit384 : kInit512, sizeof m_h64);
    m_bitsLow = m_bitsHigh = 0;
    m_pending = 0;
    memset(m_block, 0, sizeof m_block);
}

unsigned Sha2::digestLength() const { return m_kind == kSha256 ? 32u : m_kind == kSha384 ? 48u : 64u; }

void Sha2::compress(const unsigned char* p) {
    if (m_kind == kSha256) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = (static_cast<uint32_t>(p[4 * i]) << 24) | (static_cast<uint32_t>(p[4 * i + 1]) << 16) |
                   (static_cast<uint32_t>(p[4 * i + 2]) << 8) | p[4 * i + 3];
        uint32_t a = m_h32[0], b = m_h32[1], c = m_h32[2], d = m_h32[3];
        uint32_t e = m_h32[4], f = m_h32[5], g = m_h32[6], h = m_h32[7];
        // The macro takes no arguments and works on the names in scope, so a to h and w must keep
        // theirs. The sums that follow add the old state back in, which chains this block to the
        // ones before it.
        SHA256_ROUNDS
        m_h32[0] += a; m_h32[1] += b; m_h32[2] += c; m_h32[3] += d;
        m_h32[4] += e; m_h32[5] += f; m_h32[6] += g; m_h32[7] += h;
    } else {
        uint64_t w[16];
        for (int i = 0; i < 16; ++i) {
            uint64_t v = 0;
            for (int k = 0; k < 8; ++k) v = (v << 8) | p[8 * i + k];
            w[i] = v;
        }
        uint64_t a = m_h64[0], b = m_h64[1], c = m_h64[2], d = m_h64[3];
        uint64_t e = m_h64[4], f = m_h64[5], g = m_h64[6], h = m_h64[7];
        SHA512_ROUNDS
        m_h64[0] += a; m_h64[1] += b; m_h64[2] += c; m_h64[3] += d;
        m_h64[4] += e; m_h64[5] += f; m_h64[6] += g; m_h64[7] += h;
    }
}

void Sha2::blocks(const unsigned char* p, uint32_t count) {
    // The hardware path covers SHA-256 only; it updates m_h32 in place, just as compress does, so
    // the two can follow one another within a message.
    if (m_kind == kSha256 && ShaHardware::usable()) {
        ShaHardware::sha256Blocks(m_h32, p, count);
        return;
    }
    for (unsigned bs = blockSize(); count; --count, p += bs) compress(p);
}

void Sha2::update(const void* data, uint32_t len) {
    if (!data || !len) return;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Widening before the shift keeps the top three bits of a large len. The comparison below
    // detects a wrap of the low counter and carries into the high one.
    uint64_t bits = static_cast<uint64_t>(len) << 3;
    m_bitsLow += bits;
    if (m_bitsLow < bits) ++m_bitsHigh;
    unsigned bs = blockSize();
    if (m_pending) {
        unsigned take = bs - m_pending;
        // Strictly less, so input that exactly fills the block is hashed now and m_pending never
        // reaches the block size.
        if (len < take) {
            memcpy(m_block + m_pending, p, len);
            m_pending += len;
            return;
        }
        memcpy(m_block + m_pending, p, take);
        blocks(m_block, 1);
        p += take;
        len -= take;
        m_pending = 0;
    }
    if (len >= bs) {
        uint32_t whole = len / bs;
        blocks(p, whole);
        p += whole * bs;
        len -= whole * bs;
    }
    if (len) {
        memcpy(m_block, p, len);
        m_pending = len;
    }
}

// out must have room for digestLength() bytes.
void Sha2::final(unsigned char* out) {
    unsigned bs = blockSize();
    unsigned lengthBytes = m_kind == kSha256 ? 8 : 16;
    // The message length in bits as a 16-byte big-endian number, built before the padding goes
    // through update and changes the counters. SHA-256 sends just the last 8 bytes, which hold
    // m_bitsLow.
    unsigned char tail[16];
    for (int i = 0; i < 8; ++i) {
        tail[15 - i] = static_cast<unsigned char>(m_bitsLow >> (8 * i));
        tail[7 - i] = static_cast<unsigned char>(m_bitsHigh >> (8 * i));
    }
    unsigned limit = bs - lengthBytes;
    // At least one byte is needed for the 0x80 marker, so a remainder that already reaches limit
    // runs into another block. In SHA-512, with 128-byte blocks, limit is 112: 100 pending bytes
    // take 12, and 112 take all 128 bytes of kPad.
    unsigned padLen = m_pending < limit ? limit - m_pending : bs + limit - m_pending;
    static const unsigned char kPad[128] = {0x80};
    uint64_t low = m_bitsLow, high = m_bitsHigh;
    update(kPad, padLen);
    update(tail + (16 - lengthBytes), lengthBytes);
    m_bitsLow = low;
    m_bitsHigh = high;
    if (m_kind == kSha256) {
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<unsigned char>(m_h32[i] >> (24 - 8 * k));
    } else {
        // SHA-384 writes six of the eight state words, which makes its 48 bytes.
        int words = m_kind == kSha384 ? 6 : 8;
        for (int i = 0; i < words; ++i)
            for (int k = 0; k < 8; ++k) out[8 * i + k] = static_cast<unsigned char>(m_h64[i] >> (56 - 8 * k));
    }
    reset();
}

bool Sha2::oneShot(Kind kind, const void* data, uint32_t len, DataBuffer& out) {
    Sha2 sha(kind);
    sha.update(data, len);
    // Sized for SHA-512, the longest digest; the append takes just the length that belongs to the
    // kind.
    unsigned char d[64];
    sha.final(d);
    return out.append(d, sha.digestLength());
}

bool Sha2::sha256Bytes(const void* data, uint32_t len, DataBuffer& out) { return oneShot(kSha256, data, len, out); }
bool Sha2::sha384Bytes(const void* data, uint32_t len, DataBuffer& out) { return oneShot(kSha384, data, len, out); }
bool Sha2::sha512Bytes(const void* data, uint32_t len, DataBuffer& out) { return oneShot(kSha512, data, len, out); }

namespace {
// When both arguments are the same buffer, the digest is made in a separate one first, so a
// failure in fn leaves the input untouched. On success the digest follows the input bytes and does
// not replace them.
bool dbShot(bool (*fn)(const void*, uint32_t, DataBuffer&), const DataBuffer& in, DataBuffer& out) {
    if (&in == &out) {
        DataBuffer d;
        if (!fn(in.getData(), in.getSize(), d)) return false;
        return out.appendBuffer(d);
    }
    return fn(in.getData(), in.getSize(), out);
}
}  // namespace

bool Sha2::sha256Db(const DataBuffer& in, DataBuffer& out) { return dbShot(sha256Bytes, in, out); }
bool Sha2::sha384Db(const DataBuffer& in, DataBuffer& out) { return dbShot(sha384Bytes, in, out); }
bool Sha2::sha512Db(const DataBuffer& in, DataBuffer& out) { return dbShot(sha512Bytes, in, out); }
