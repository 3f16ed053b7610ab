/*
 * Decrypts single 16-byte Twofish blocks on behalf of the CipherEngine base. buildSchedule turns
 * the key into 40 subkeys and four key-dependent tables, and decryptBlock then only reads them,
 * taking the 16 rounds from last to first with g as the round's lookup. The schedule therefore has
 * to be built before the first block and again after a key change. The fixed permutations q0 and
 * q1 do not depend on the key and are computed once per process.
 */
#include "crypto/TwoFish.h"

#include <cstring>

#include "crypto/CipherAlg.h"
#include "crypto/WipeSecret.h"

namespace {

// The 4-bit permutations from which q0 and q1 are built.
const uint8_t kQt[2][4][16] = {
    {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
     {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
     {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
     {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
    {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
     {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
     {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
     {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}},
};

const uint8_t kMds[4][4] = {{0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};
const uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                           {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                           {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                           {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

// Multiplies in GF(2^8) by shifting and adding. poly includes the x^8 bit, so the XOR brings x
// back to eight bits: for a = 0x80, b = 2 and poly 0x169, x becomes 0x100, then 0x69, which is the
// result.
uint8_t gfMul(uint8_t a, uint8_t b, unsigned poly)
{
    unsigned r = 0, x = a;
    while (b) {
        if (b & 1)
            r ^= x;
        x <<= 1;
        if (x & 0x100)
            x ^= poly;
        b >>= 1;
    }
    return (uint8_t)r;
}

// Expands the nibble tables into two full byte permutations. For n = 0 and x = 0 the first pass
// gives a = 8 and b = 0xE, the second looks up index 6 and index 15 and gives 9 and 0xA, so
// q[0][0] is 0xA9.
struct TwofishTables {
    uint8_t q[2][256];
    TwofishTables()
    {
        for (int n = 0; n < 2; ++n)
            for (int x = 0; x < 256; ++x) {
                uint8_t a = (uint8_t)(x >> 4), b = (uint8_t)(x & 15);
                for (int r = 0; r < 2; ++r) {
                    uint8_t a1 = a ^ b;
                    // b is rotated right by one within its four bits, and 8 * a cut to four bits
                    // leaves just the lowest bit of a, moved to bit 3. The final mask keeps the
                    // table index below 16.
                    uint8_t b1 = (uint8_t)((a ^ ((b >> 1) | ((b << 3) & 8)) ^ ((8 * a) & 15)) & 15);
                    a = kQt[n][2 * r][a1];
                    b = kQt[n][2 * r + 1][b1];
                }
                q[n][x] = (uint8_t)((b << 4) | a);
            }
    }
};

// Built on first use and shared by all instances; it is constant afterwards.
const TwofishTables& twofishTables()
{
    static const TwofishTables t;
    return t;
}

// s must lie between 1 and 31, as a shift by 32 is undefined; the calls here use 1, 8 and 9.
inline uint32_t rol(uint32_t v, int s) { return (v << s) | (v >> (32 - s)); }
inline uint32_t ror(uint32_t v, int s) { return (v >> s) | (v << (32 - s)); }
inline uint8_t byteOf(uint32_t v, int i) { return (uint8_t)(v >> (8 * i)); }

// The q layers of h for byte position i: which permutation each level uses.
const int kQOrder[4][5] = {
    // level for k=4, k=3, then the two fixed levels, then the last.
    {1, 1, 0, 0, 1},
    {0, 1, 1, 0, 0},
    {0, 0, 0, 1, 1},
    {1, 0, 1, 1, 0},
};

// Byte i of h's input after the q layers, with key words l[0..k-1].
uint8_t hByte(const TwofishTables& t, uint8_t y, int i, const uint32_t* l, int k)
{
    // Longer keys add levels in front of the two that every key has: k = 4 runs both extra steps,
    // k = 3 only the second, k = 2 neither.
    if (k == 4)
        y = t.q[kQOrder[i][0]][y] ^ byteOf(l[3], i);
    if (k >= 3)
        y = t.q[kQOrder[i][1]][y] ^ byteOf(l[2], i);
    y = t.q[kQOrder[i][2]][y] ^ byteOf(l[1], i);
    y = t.q[kQOrder[i][3]][y] ^ byteOf(l[0], i);
    return t.q[kQOrder[i][4]][y];
}

// Multiplies one input byte by column i of the matrix. The product of the matrix with a whole word
// is the XOR of its four columns, which is what lets buildSchedule store complete columns in
// m_sbox.
uint32_t mdsColumn(uint8_t y, int i)
{
    uint32_t r = 0;
    for (int row = 0; row < 4; ++row)
        r |= (uint32_t)gfMul(y, kMds[row][i], 0x169) << (8 * row);
    return r;
}

uint32_t h(const TwofishTables& t, uint32_t x, const uint32_t* l, int k)
{
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i)
        r ^= mdsColumn(hByte(t, byteOf(x, i), i, l, k), i);
    return r;
}

uint32_t load32le(const uint8_t* p) { return p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24); }
void store32le(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

} // namespace

TwoFish::TwoFish()
{
    m_keyBits = 256;
    memset(m_subkeys, 0, sizeof m_subkeys);
    memset(m_sbox, 0, sizeof m_sbox);
    // The IV of every CBC decryption whose caller sets none: four fixed words, little-endian.
    static const uint32_t kPresetIv[4] = {0x1A2B3C4D, 0x5E6F7081, 0x92A3B4C5, 0xD6E7F809};
    uint8_t iv[16];
    for (int i = 0; i < 4; ++i)
        store32le(iv + 4 * i, kPresetIv[i]);
    setIV(iv, sizeof iv);
}

TwoFish::~TwoFish()
{
    wipeSecret(m_subkeys, sizeof m_subkeys);
    wipeSecret(m_sbox, sizeof m_sbox);
}

// Rounds up to a size Twofish has: 129 gives 192, 193 gives 256. Zero and negative values give 128
// and anything larger 256, so k in buildSchedule stays between 2 and 4 and fits its four-word
// arrays.
int TwoFish::clampKeyLength(int bits) const
{
    if (bits <= 128)
        return 128;
    return bits <= 192 ? 192 : 256;
}

bool TwoFish::hasMode(int mode) const { return mode == kModeCbc || mode == kModeEcb; }

bool TwoFish::buildSchedule(LogBase&)
{
    const TwofishTables& t = twofishTables();
    const int k = m_keyBits / 64;
    uint32_t me[4], mo[4], s[4];
    for (int i = 0; i < k; ++i) {
        // The key is read as alternating words: even ones feed the a half of each subkey pair, odd
        // ones the b half.
        me[i] = load32le(m_key + 8 * i);
        mo[i] = load32le(m_key + 8 * i + 4);
        uint32_t w = 0;
        for (int row = 0; row < 4; ++row) {
            uint8_t v = 0;
            for (int c = 0; c < 8; ++c)
                v ^= gfMul(m_key[8 * i + c], kRs[row][c], 0x14D);
            w |= (uint32_t)v << (8 * row);
        }
        // The S-box words are stored in reverse order: with a 128-bit key the first eight key
        // bytes end up in s[1] and the last eight in s[0].
        s[k - 1 - i] = w;
    }
    // Multiplying by rho copies a small number into all four bytes: for i = 3 the inputs are
    // 0x06060606 and 0x07070707. The largest, 39, still fits a byte, so nothing carries over.
    const uint32_t rho = 0x01010101;
    for (int i = 0; i < 20; ++i) {
        uint32_t a = h(t, 2 * i * rho, me, k);
        uint32_t b = rol(h(t, (2 * i + 1) * rho, mo, k), 8);
        m_subkeys[2 * i] = a + b;
        m_subkeys[2 * i + 1] = rol(a + 2 * b, 9);
    }
    // Runs the q layers and the matrix for all 256 values of each byte position now, so that g
    // needs four lookups and three XORs instead of a call to h.
    for (int i = 0; i < 4; ++i)
        for (int x = 0; x < 256; ++x)
            m_sbox[i][x] = mdsColumn(hByte(t, (uint8_t)x, i, s, k), i);
    memset(me, 0, sizeof me);
    memset(mo, 0, sizeof mo);
    memset(s, 0, sizeof s);
    return true;
}

uint32_t TwoFish::g(uint32_t x) const
{
    return m_sbox[0][x & 255] ^ m_sbox[1][(x >> 8) & 255] ^ m_sbox[2][(x >> 16) & 255] ^ m_sbox[3][x >> 24];
}

// All four input words are loaded before the first store, so in and out may be the same buffer.
void TwoFish::decryptBlock(const uint8_t* in, uint8_t* out) const
{
    const uint32_t* k = m_subkeys;
    // The output whitening undone: the ciphertext holds the last round's
    // state in the order it had before that round's swap.
    uint32_t r0 = load32le(in) ^ k[4], r1 = load32le(in + 4) ^ k[5];
    uint32_t r2 = load32le(in + 8) ^ k[6], r3 = load32le(in + 12) ^ k[7];
    // Subkeys are used backwards, from k[38] and k[39] in round 15 down to k[8] and k[9] in round
    // 0.
    for (int r = 15; r >= 0; --r) {
        uint32_t f0 = g(r0), f1 = g(rol(r1, 8));
        // Encryption XORs r2 and then rotates it right, but rotates r3 left and then XORs it.
        // Undoing this needs the opposite order in each, hence the rotation inside the XOR here
        // and outside it on the next line. r0 and r1 are unchanged by the round, so f0 and f1 come
        // out the same as in encryption.
        r2 = rol(r2, 1) ^ (f0 + f1 + k[2 * r + 8]);
        r3 = ror(r3 ^ (f0 + 2 * f1 + k[2 * r + 9]), 1);
        // No swap follows round 0, because the first encryption round took the plaintext words in
        // their own order.
        if (r > 0) {
            uint32_t a = r0, b = r1;
            r0 = r2;
            r1 = r3;
            r2 = a;
            r3 = b;
        }
    }
    store32le(out, r0 ^ k[0]);
    store32le(out + 4, r1 ^ k[1]);
    store32le(out + 8, r2 ^ k[2]);
    store32le(out + 12, r3 ^ k[3]);
}
