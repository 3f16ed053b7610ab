/*
 * Computes a 16-byte message digest over input given in pieces. update tops up a partly filled
 * 64-byte buffer, hashes further whole blocks straight from the caller's memory and buffers the
 * remainder. One 64-bit count of message bits serves both as the length appended at the end and as
 * the fill level of the buffer. final sends padding and length through update itself, which
 * changes state and count; the static helpers use a fresh object per call.
 */
#include "crypto/Md5.h"

#include <cstring>

#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

namespace {
// n must be 1 to 31, as a shift by 32 would be undefined; the steps use 4 to 23.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
// The round functions in the forms with the fewest dependent steps: F and G
// select bit by bit (one xor, one and, one xor; G's two halves are disjoint,
// so they add), H is parity and I as RFC 1321 gives it.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// memcpy allows p at any alignment. The other branch builds the same little-endian value byte by
// byte: 01 02 03 04 gives 0x04030201 in both.
inline uint32_t md5Word(const unsigned char* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
#else
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
#endif
}

// a, the message word and the constant are summed before b is known, and the
// compiler is kept from moving those additions back behind the round function
// (one more step on the chain through b).
inline uint32_t md5Early(uint32_t a, uint32_t x, uint32_t t)
{
    uint32_t v = a + x + t;
#if defined(__GNUC__)
    __asm__("" : "+r"(v));
#endif
    return v;
}

// Relies on a variable p in the calling scope. A step overwrites only a; the next one rotates the
// roles of the four names instead of moving values between them.
#define MD5_STEP(f, a, b, c, d, i, s, t) a = b + rotl(md5Early(a, md5Word(p + 4 * (i)), t) + f(b, c, d), s)
// (~d & c) is added first since it does not need b, the value the previous step has just produced;
// only (d & b) waits for it.
#define MD5_STEP_G(a, b, c, d, i, s, t) a = b + rotl(md5Early(a, md5Word(p + 4 * (i)), t) + (~d & c) + (d & b), s)

// Whole 64-byte blocks. The message words are read where they lie rather than
// copied, so no copy of them is left on the stack.
void md5Blocks(uint32_t state[4], const unsigned char* p, size_t blocks)
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; blocks; --blocks, p += 64) {
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
        MD5_STEP(F, a, b, c, d, 0, 7, 0xd76aa478); MD5_STEP(F, d, a, b, c, 1, 12, 0xe8c7b756);
        MD5_STEP(F, c, d, a, b, 2, 17, 0x242070db); MD5_STEP(F, b, c, d, a, 3, 22, 0xc1bdceee);
        MD5_STEP(F, a, b, c, d, 4, 7, 0xf57c0faf); MD5_STEP(F, d, a, b, c, 5, 12, 0x4787c62a);
        MD5_STEP(F, c, d, a, b, 6, 17, 0xa8304613); MD5_STEP(F, b, c, d, a, 7, 22, 0xfd469501);
        MD5_STEP(F, a, b, c, d, 8, 7, 0x698098d8); MD5_STEP(F, d, a, b, c, 9, 12, 0x8b44f7af);
        MD5_STEP(F, c, d, a, b, 10, 17, 0xffff5bb1); MD5_STEP(F, b, c, d, a, 11, 22, 0x895cd7be);
        MD5_STEP(F, a, b, c, d, 12, 7, 0x6b901122); MD5_STEP(F, d, a, b, c, 13, 12, 0xfd987193);
        MD5_STEP(F, c, d, a, b, 14, 17, 0xa679438e); MD5_STEP(F, b, c, d, a, 15, 22, 0x49b40821);

        // The word index now moves on by 5 modulo 16, starting at 1: 1, 6, 11, 0.
        MD5_STEP_G(a, b, c, d, 1, 5, 0xf61e2562); MD5_STEP_G(d, a, b, c, 6, 9, 0xc040b340);
        MD5_STEP_G(c, d, a, b, 11, 14, 0x265e5a51); MD5_STEP_G(b, c, d, a, 0, 20, 0xe9b6c7aa);
        MD5_STEP_G(a, b, c, d, 5, 5, 0xd62f105d); MD5_STEP_G(d, a, b, c, 10, 9, 0x02441453);
        MD5_STEP_G(c, d, a, b, 15, 14, 0xd8a1e681); MD5_STEP_G(b, c, d, a, 4, 20, 0xe7d3fbc8);
        MD5_STEP_G(a, b, c, d, 9, 5, 0x21e1cde6); MD5_STEP_G(d, a, b, c, 14, 9, 0xc33707d6);
        MD5_STEP_G(c, d, a, b, 3, 14, 0xf4d50d87); MD5_STEP_G(b, c, d, a, 8, 20, 0x455a14ed);
        MD5_STEP_G(a, b, c, d, 13, 5, 0xa9e3e905); MD5_STEP_G(d, a, b, c, 2, 9, 0xfcefa3f8);
        MD5_STEP_G(c, d, a, b, 7, 14, 0x676f02d9); MD5_STEP_G(b, c, d, a, 12, 20, 0x8d2a4c8a);

        // Here the index moves on by 3 from 5: 5, 8, 11, 14, 1.
        MD5_STEP(H, a, b, c, d, 5, 4, 0xfffa3942); MD5_STEP(H, d, a, b, c, 8, 11, 0x8771f681);
        MD5_STEP(H, c, d, a, b, 11, 16, 0x6d9d6122); MD5_STEP(H, b, c, d, a, 14, 23, 0xfde5380c);
        MD5_STEP(H, a, b, c, d, 1, 4, 0xa4beea44); MD5_STEP(H, d, a, b, c, 4, 11, 0x4bdecfa9);
        MD5_STEP(H, c, d, a, b, 7, 16, 0xf6bb4b60); MD5_STEP(H, b, c, d, a, 10, 23, 0xbebfbc70);
        MD5_STEP(H, a, b, c, d, 13, 4, 0x289b7ec6); MD5_STEP(H, d, a, b, c, 0, 11, 0xeaa127fa);
        MD5_STEP(H, c, d, a, b, 3, 16, 0xd4ef3085); MD5_STEP(H, b, c, d, a, 6, 23, 0x04881d05);
        MD5_STEP(H, a, b, c, d, 9, 4, 0xd9d4d039); MD5_STEP(H, d, a, b, c, 12, 11, 0xe6db99e5);
        MD5_STEP(H, c, d, a, b, 15, 16, 0x1fa27cf8); MD5_STEP(H, b, c, d, a, 2, 23, 0xc4ac5665);

        // Here the index moves on by 7 from 0: 0, 7, 14, 5.
        MD5_STEP(I, a, b, c, d, 0, 6, 0xf4292244); MD5_STEP(I, d, a, b, c, 7, 10, 0x432aff97);
        MD5_STEP(I, c, d, a, b, 14, 15, 0xab9423a7); MD5_STEP(I, b, c, d, a, 5, 21, 0xfc93a039);
        MD5_STEP(I, a, b, c, d, 12, 6, 0x655b59c3); MD5_STEP(I, d, a, b, c, 3, 10, 0x8f0ccc92);
        MD5_STEP(I, c, d, a, b, 10, 15, 0xffeff47d); MD5_STEP(I, b, c, d, a, 1, 21, 0x85845dd1);
        MD5_STEP(I, a, b, c, d, 8, 6, 0x6fa87e4f); MD5_STEP(I, d, a, b, c, 15, 10, 0xfe2ce6e0);
        MD5_STEP(I, c, d, a, b, 6, 15, 0xa3014314); MD5_STEP(I, b, c, d, a, 13, 21, 0x4e0811a1);
        MD5_STEP(I, a, b, c, d, 4, 6, 0xf7537e82); MD5_STEP(I, d, a, b, c, 11, 10, 0xbd3af235);
        MD5_STEP(I, c, d, a, b, 2, 15, 0x2ad7d2bb); MD5_STEP(I, b, c, d, a, 9, 21, 0xeb86d391);

        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

#undef MD5_STEP
#undef MD5_STEP_G
}  // namespace

Md5::Md5() : m_block() { init(); }

Md5::~Md5() { memset(m_block, 0, sizeof m_block); }

// Clearing the count also empties the buffer, as the fill level is derived from it.
void Md5::init() {
    m_state[0] = 0x67452301u;
    m_state[1] = 0xefcdab89u;
    m_state[2] = 0x98badcfeu;
    m_state[3] = 0x10325476u;
    m_bits[0] = m_bits[1] = 0;
}

void Md5::transform(const unsigned char block[64]) { md5Blocks(m_state, block, 1); }

void Md5::update(const void* data, uint32_t len) {
    if (!data || !len) return;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Bytes already buffered, read before the count moves on: a count of 800 bits is 100 bytes,
    // which leaves 36.
    uint32_t have = (m_bits[0] >> 3) & 63;
    uint32_t lowBits = len << 3;
    m_bits[0] += lowBits;
    // The low word wrapped if the sum is smaller than what was added. The shift by 3 drops the top
    // three bits of len, which the next line adds to the high word: 0x20000000 bytes add 0 to the
    // low word and 1 to the high one.
    if (m_bits[0] < lowBits) ++m_bits[1];
    m_bits[1] += len >> 29;
    if (have) {
        uint32_t take = 64 - have;
        if (len < take) {
            memcpy(m_block + have, p, len);
            return;
        }
        memcpy(m_block + have, p, take);
        transform(m_block);
        p += take;
        len -= take;
    }
    // The buffer holds nothing unhashed here, so whole blocks can be hashed where they lie; 150
    // bytes make two blocks and leave 22.
    if (len >= 64) {
        md5Blocks(m_state, p, len / 64);
        p += len / 64 * 64;
        len %= 64;
    }
    if (len) memcpy(m_block, p, len);
}

void Md5::final(unsigned char out[16]) {
    unsigned char lengthBytes[8];
    // The length is saved before padding, because update counts the padding bytes too.
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = static_cast<unsigned char>(m_bits[0] >> (8 * i));
        lengthBytes[4 + i] = static_cast<unsigned char>(m_bits[1] >> (8 * i));
    }
    uint32_t have = (m_bits[0] >> 3) & 63;
    // Pads to 56 modulo 64, leaving room for the 8 length bytes: 3 buffered bytes take 53, while
    // 60 take another 60 and run into a further block. At 56 a full 64 are added, since the 0x80
    // byte is required.
    uint32_t padLen = have < 56 ? 56 - have : 120 - have;
    static const unsigned char kPad[64] = {0x80};
    update(kPad, padLen);
    update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<unsigned char>(m_state[i] >> (8 * k));
}

void Md5::digestBytes(const void* data, uint32_t len, unsigned char out[16]) {
    Md5 md;
    md.init();
    md.update(data, len);
    md.final(out);
}

void Md5::digestSb(const StringBuffer& sb, unsigned char out[16]) {
    digestBytes(sb.getString(), static_cast<uint32_t>(sb.getSize()), out);
}

void Md5::digestDb(const DataBuffer& db, unsigned char out[16]) { digestBytes(db.getData(), db.getSize(), out); }
