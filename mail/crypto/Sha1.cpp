/*
 * Computes SHA-1 digests, over data fed in pieces or in one call. init must run before the first
 * update, because the constructor leaves the chaining state at zero instead of the SHA-1 start
 * values. update cuts the input into 64-byte blocks and keeps a short remainder in m_block;
 * finalRaw pads through update itself, then writes out the state. The static helpers run that
 * sequence on a local object.
 */
#include "crypto/Sha1.h"

#include <cstring>

#include "core/DataBuffer.h"
#include "crypto/ShaHardware.h"

namespace {
inline uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
}

Sha1::Sha1() {
    m_bits[0] = m_bits[1] = 0;
    memset(m_state, 0, sizeof m_state);
    m_pending = 0;
    memset(m_block, 0, sizeof m_block);
}

Sha1::~Sha1() { memset(m_block, 0, sizeof m_block); }

void Sha1::init() {
    m_bits[0] = m_bits[1] = 0;
    m_state[0] = 0x67452301u;
    m_state[1] = 0xEFCDAB89u;
    m_state[2] = 0x98BADCFEu;
    m_state[3] = 0x10325476u;
    m_state[4] = 0xC3D2E1F0u;
    m_pending = 0;
}

void Sha1::transform(const unsigned char block[64]) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = (static_cast<uint32_t>(block[4 * i]) << 24) | (static_cast<uint32_t>(block[4 * i + 1]) << 16) |
               (static_cast<uint32_t>(block[4 * i + 2]) << 8) | block[4 * i + 3];
    for (int i = 16; i < 80; ++i) w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
    // Four runs of twenty rounds, each with its own function and constant.
#define SHA1_ROUND(f, k)                            \
    do {                                            \
        uint32_t t = rotateLeft(a, 5) + (f) + e + (k) + w[i]; \
        e = d;                                      \
        d = c;                                      \
        c = rotateLeft(b, 30);                            \
        b = a;                                      \
        a = t;                                      \
    } while (0)
    // The index lives outside the loops because each run carries on where the last one stopped,
    // and the macro reads w[i] through it.
    int i = 0;
    for (; i < 20; ++i) SHA1_ROUND(d ^ (b & (c ^ d)), 0x5A827999u);
    for (; i < 40; ++i) SHA1_ROUND(b ^ c ^ d, 0x6ED9EBA1u);
    for (; i < 60; ++i) SHA1_ROUND((b & c) | (d & (b | c)), 0x8F1BBCDCu);
    for (; i < 80; ++i) SHA1_ROUND(b ^ c ^ d, 0xCA62C1D6u);
#undef SHA1_ROUND
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
}

void Sha1::blocks(const unsigned char* p, uint32_t count) {
    if (ShaHardware::usable()) {
        ShaHardware::sha1Blocks(m_state, p, count);
        return;
    }
    for (; count; --count, p += 64) transform(p);
}

void Sha1::update(const void* data, uint32_t len) {
    if (!data || !len) return;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The shift drops the top three bits of len; len >> 29 adds them to the high word below. For
    // len 0x20000000 the low word gains 0 and the high word 1.
    uint32_t lowBits = len << 3;
    m_bits[0] += lowBits;
    if (m_bits[0] < lowBits) ++m_bits[1];
    m_bits[1] += len >> 29;
    if (m_pending) {
        // m_pending stays below 64 between calls, since a block that fills up is hashed at once.
        // With 60 bytes pending and 200 arriving, 4 complete the block, 192 go through as three
        // blocks and 4 are kept.
        uint32_t take = 64 - m_pending;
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
    if (len >= 64) {
        blocks(p, len / 64);
        p += len & ~63u;
        len &= 63;
    }
    if (len) {
        memcpy(m_block, p, len);
        m_pending = len;
    }
}

void Sha1::finalRaw(unsigned char out[20]) {
    unsigned char lengthBytes[8];
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = static_cast<unsigned char>(m_bits[1] >> (24 - 8 * i));
        lengthBytes[4 + i] = static_cast<unsigned char>(m_bits[0] >> (24 - 8 * i));
    }
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes: 3 pending bytes take 53,
    // while 56 take a full 64 and spill into another block. The length was captured above because
    // update counts the padding too.
    uint32_t padLen = m_pending < 56 ? 56 - m_pending : 120 - m_pending;
    static const unsigned char kPad[64] = {0x80};
    update(kPad, padLen);
    update(lengthBytes, 8);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<unsigned char>(m_state[i] >> (24 - 8 * k));
}

bool Sha1::final(DataBuffer& out) {
    unsigned char d[20];
    finalRaw(d);
    return out.append(d, 20);
}

bool Sha1::digestBytes(const void* data, uint32_t len, DataBuffer& out) {
    Sha1 sha;
    sha.init();
    sha.update(data, len);
    return sha.final(out);
}

bool Sha1::digestDb(const DataBuffer& in, DataBuffer& out) {
    // The digest is complete in d before the append, so it lands after the input bytes in the
    // shared buffer.
    if (&in == &out) {
        unsigned char d[20];
        Sha1 sha;
        sha.init();
        sha.update(in.getData(), in.getSize());
        sha.finalRaw(d);
        return out.append(d, 20);
    }
    return digestBytes(in.getData(), in.getSize(), out);
}
