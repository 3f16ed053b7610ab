/*
 * Decrypts AES blocks, either in software from lookup tables or with the processor's AES
 * instructions. buildSchedule turns the key into decryption round keys, kept as words for
 * decryptBlock and as bytes for the instructions, and must run before either is used.
 * decryptBlocks picks the widest instruction path it can use and does the CBC chaining itself, or
 * returns false having done nothing. The software tables are computed on first use and shared by
 * all objects, as is the switch that turns the instructions off.
 */
#include "crypto/Rijndael.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define GW_AES_NI 1
#endif

#include "core/LogBase.h"
#include "crypto/CipherAlg.h"
#include "crypto/DigestAlg.h"
#include "crypto/WipeSecret.h"

namespace {

// sbox and inv are the byte substitution and its inverse. td joins the inverse substitution with
// InvMixColumns, one table for each byte position in a column, so that a software round needs only
// lookups and XORs.
struct AesTables {
    uint8_t sbox[256];
    uint8_t inv[256];
    uint32_t td[4][256];

    // Multiplies in GF(2^8): a is doubled at each step and XORed into r where b has a bit set. For
    // mul(0x57, 3), r becomes 0x57, a doubles to 0xAE, and r ends as 0x57 ^ 0xAE = 0xF9.
    static uint8_t mul(uint8_t a, uint8_t b)
    {
        uint8_t r = 0;
        while (b) {
            if (b & 1)
                r ^= a;
            // When the top bit is shifted out, 0x1B reduces the result by the AES polynomial, so
            // 0x80 doubles to 0x1B.
            a = (uint8_t)((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
            b >>= 1;
        }
        return r;
    }

    // The aesTables follow from the field arithmetic; computing them once
    // avoids carrying 5 KB of constants.
    AesTables()
    {
        uint8_t exp[256], log[256];
        uint8_t x = 1;
        // The powers of 3 run through all 255 nonzero field elements, so exp and log undo each
        // other. log[0] and exp[255] stay unset and must not be read.
        for (int i = 0; i < 255; ++i) {
            exp[i] = x;
            log[x] = (uint8_t)i;
            x = mul(x, 3);
        }
        for (int i = 0; i < 256; ++i) {
            // The inverse of i is 3 to the power 255 - log[i]. The modulo is there for i = 1,
            // whose log of 0 would otherwise index exp[255]. Zero has no inverse and stays 0.
            uint8_t b = i ? exp[(255 - log[i]) % 255] : 0;
            uint8_t s = b;
            // The affine step XORs b with its rotations by 1 to 4 bits. For i = 1, b is 1, the XOR
            // gives 0x1F, and 0x1F ^ 0x63 makes sbox[1] = 0x7C.
            for (int r = 1; r <= 4; ++r)
                s ^= (uint8_t)((b << r) | (b >> (8 - r)));
            s ^= 0x63;
            sbox[i] = s;
            inv[s] = (uint8_t)i;
        }
        for (int i = 0; i < 256; ++i) {
            uint8_t s = inv[i];
            uint32_t w = ((uint32_t)mul(s, 0x0e) << 24) | ((uint32_t)mul(s, 0x09) << 16) |
                         ((uint32_t)mul(s, 0x0d) << 8) | mul(s, 0x0b);
            // The rows of InvMixColumns are rotations of one another, so each further table is the
            // one before rotated right by a byte.
            for (int t = 0; t < 4; ++t) {
                td[t][i] = w;
                w = (w >> 8) | (w << 24);
            }
        }
    }
};

const AesTables& aesTables()
{
    // A function-local static is built once even if several threads get here first.
    static const AesTables t;
    return t;
}

inline uint32_t load32(const uint8_t* p) { return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3]; }
inline void store32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

// Atomic because one thread may flip the switch while others decrypt; decryptBlocks reads it on
// each call.
std::atomic<bool> g_hardwareAllowed(true);

#ifdef GW_AES_NI
// CBC (chain non-null) or ECB decryption with the AES instructions, eight
// blocks at a time; rk holds the equivalent inverse cipher's round keys.
__attribute__((target("aes,sse2"))) void decryptNi(const uint8_t (*rk)[16], int rounds, const uint8_t* in,
                                                     uint8_t* out, unsigned blocks, uint8_t* chain)
{
    // 256-bit keys have 14 rounds, which need 15 round keys.
    __m128i k[15];
    for (int r = 0; r <= rounds; ++r)
        k[r] = _mm_loadu_si128((const __m128i*)rk[r]);
    __m128i prev = chain ? _mm_loadu_si128((const __m128i*)chain) : _mm_setzero_si128();
    unsigned i = 0;
    // Eight blocks in flight hide the latency of the decryption rounds.
    for (; i + 8 <= blocks; i += 8) {
        __m128i c[8], s[8];
        for (int j = 0; j < 8; ++j) {
            // The ciphertext of the whole group is held in c before any output is stored, so in
            // and out may be the same buffer.
            c[j] = _mm_loadu_si128((const __m128i*)(in + 16 * (i + j)));
            s[j] = _mm_xor_si128(c[j], k[0]);
        }
        for (int r = 1; r < rounds; ++r) {
            const __m128i kr = k[r];
            for (int j = 0; j < 8; ++j)
                s[j] = _mm_aesdec_si128(s[j], kr);
        }
        for (int j = 0; j < 8; ++j)
            s[j] = _mm_aesdeclast_si128(s[j], k[rounds]);
        if (chain) {
            // The first block of the group chains to the last ciphertext block of the group
            // before, the other seven to their neighbour in c.
            s[0] = _mm_xor_si128(s[0], prev);
            for (int j = 1; j < 8; ++j)
                s[j] = _mm_xor_si128(s[j], c[j - 1]);
            prev = c[7];
        }
        for (int j = 0; j < 8; ++j)
            _mm_storeu_si128((__m128i*)(out + 16 * (i + j)), s[j]);
    }
    for (; i < blocks; ++i) {
        __m128i c = _mm_loadu_si128((const __m128i*)(in + 16 * i));
        __m128i s = _mm_xor_si128(c, k[0]);
        for (int r = 1; r < rounds; ++r)
            s = _mm_aesdec_si128(s, k[r]);
        s = _mm_aesdeclast_si128(s, k[rounds]);
        if (chain) {
            s = _mm_xor_si128(s, prev);
            prev = c;
        }
        _mm_storeu_si128((__m128i*)(out + 16 * i), s);
    }
    // Leaves the last ciphertext block in chain, so that the next call can carry on the same CBC
    // stream.
    if (chain)
        _mm_storeu_si128((__m128i*)chain, prev);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define GW_AES_VAES 1
// The same with the 512-bit AES instructions, four blocks to a register and sixteen
// blocks a round; the rest of the blocks go through decryptNi. Each block's chain value
// is the ciphertext block before it, shifted in from the register (or the last block of
// the round before), so that decrypting in place never reads a block already replaced.
__attribute__((target("avx512f,vaes"))) void decryptVaes(const uint8_t (*rk)[16], int rounds, const uint8_t* in,
                                                          uint8_t* out, unsigned blocks, uint8_t* chain)
{
    __m512i k[15];
    // The instruction treats a register as four separate blocks, so each quarter needs its own
    // copy of the round key.
    for (int r = 0; r <= rounds; ++r)
        k[r] = _mm512_broadcast_i32x4(_mm_loadu_si128((const __m128i*)rk[r]));
    __m512i carry = _mm512_broadcast_i32x4(chain ? _mm_loadu_si128((const __m128i*)chain) : _mm_setzero_si128());
    unsigned i = 0;
    for (; i + 16 <= blocks; i += 16) {
        __m512i c[4], s[4];
        for (int j = 0; j < 4; ++j) {
            c[j] = _mm512_loadu_si512((const void*)(in + 16 * i + 64 * j));
            s[j] = _mm512_xor_si512(c[j], k[0]);
        }
        for (int r = 1; r < rounds; ++r) {
            const __m512i kr = k[r];
            for (int j = 0; j < 4; ++j)
                s[j] = _mm512_aesdec_epi128(s[j], kr);
        }
        for (int j = 0; j < 4; ++j)
            s[j] = _mm512_aesdeclast_epi128(s[j], k[rounds]);
        if (chain) {
            // The shift by 6 quadwords joins the top block of carry to the lower three of c[0].
            // For ciphertext blocks B0 to B3 it gives previous, B0, B1, B2, which is the chain
            // value for each.
            s[0] = _mm512_xor_si512(s[0], _mm512_alignr_epi64(c[0], carry, 6));
            for (int j = 1; j < 4; ++j)
                s[j] = _mm512_xor_si512(s[j], _mm512_alignr_epi64(c[j], c[j - 1], 6));
            carry = c[3];
        }
        for (int j = 0; j < 4; ++j)
            _mm512_storeu_si512((void*)(out + 16 * i + 64 * j), s[j]);
    }
    // With fewer than sixteen blocks i is 0 and chain is already right. Otherwise it has to be
    // updated here, before decryptNi takes up the remaining blocks from it.
    if (chain && i) {
        // The last ciphertext block: the top quarter of the register.
        uint8_t last[64];
        _mm512_storeu_si512((void*)last, carry);
        memcpy(chain, last + 48, 16);
    }
    if (i < blocks)
        decryptNi(rk, rounds, in + 16 * i, out + 16 * i, blocks - i, chain);
}

// AVX-512 foundation and VAES from the processor, and the 512-bit register state saved
// by the system (XCR0: SSE, AVX, opmask and both halves of the upper registers).
bool vaesDetect()
{
    unsigned a, b, c, d;
    // Bit 27 says that the system has enabled xgetbv; without it the instruction below would
    // fault.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27)))
        return false;
    // Leaf 7 holds the AVX-512 and VAES bits and may only be asked for when the processor reports
    // that many leaves.
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    if (!(b & (1u << 16)) || !(c & (1u << 9)))
        return false;
    unsigned lo, hi;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    // 0xE6 is bits 1, 2, 5, 6 and 7, and all of them must be set.
    return (lo & 0xE6) == 0xE6;
}

bool vaesAvailable()
{
    static const bool has = vaesDetect();
    return has;
}
#endif
#endif

} // namespace

void Rijndael::setHardwareAllowed(bool on) { g_hardwareAllowed = on; }

bool Rijndael::hardwareAvailable()
{
#ifdef GW_AES_NI
    static const bool present = __builtin_cpu_supports("aes");
    return present;
#else
    return false;
#endif
}

bool Rijndael::decryptBlocks(const uint8_t* in, uint8_t* out, unsigned blocks, uint8_t* chain) const
{
#ifdef GW_AES_NI
    if (g_hardwareAllowed && hardwareAvailable()) {
#ifdef GW_AES_VAES
        // The wide path needs at least one full group of sixteen blocks; shorter runs go straight
        // to decryptNi.
        if (blocks >= 16 && vaesAvailable()) {
            decryptVaes(m_rkBytes, m_rounds, in, out, blocks, chain);
            return true;
        }
#endif
        decryptNi(m_rkBytes, m_rounds, in, out, blocks, chain);
        return true;
    }
#endif
    (void)in;
    (void)out;
    (void)blocks;
    (void)chain;
    // False means that neither out nor chain was touched, so the blocks are still to be decrypted.
    return false;
}

Rijndael::Rijndael() : m_rounds(0)
{
    m_keyBits = 256;
    memset(m_rk, 0, sizeof m_rk);
    memset(m_rkBytes, 0, sizeof m_rkBytes);
}

Rijndael::~Rijndael()
{
    // The key can be worked out from its round keys, so both copies are wiped.
    wipeSecret(m_rk, sizeof m_rk);
    wipeSecret(m_rkBytes, sizeof m_rkBytes);
}

void Rijndael::logPartialInput(unsigned size, LogBase& log) const
{
    // Not even one block: nothing could be decrypted.
    if (size < 16) {
        log.LogError("Decryption failed");
        log.LogDataLong("error_code", 0);
        return;
    }
    CipherEngine::logPartialInput(size, log);
}

void Rijndael::logEmptyInput(LogBase& log) const { log.LogInfo("Input data size is 0."); }

// Maps a requested length to an AES key size: up to 128 gives 128, 129 to 192 gives 192, and more
// gives 256. Zero and negative values therefore give 128.
int Rijndael::clampKeyLength(int bits) const
{
    if (bits > 192)
        return 256;
    if (bits < 129)
        return 128;
    return 192;
}

bool Rijndael::hasMode(int mode) const { return mode == kModeCbc || mode == kModeEcb; }

bool Rijndael::setKeyFromPassword(const char* password)
{
    DataBuffer key;
    if (!passwordToAesKey(password, key))
        return false;
    setSecretKey(key);
    key.secureClear();
    return true;
}

// Expands m_key into the round keys. m_keyBits must be 128, 192 or 256: with 256, nk is 8, there
// are 14 rounds, and the 60 words fill w and m_rk exactly.
bool Rijndael::buildSchedule(LogBase&)
{
    const AesTables& t = aesTables();
    const int nk = m_keyBits / 32;
    m_rounds = nk + 6;
    uint32_t w[60];
    for (int i = 0; i < nk; ++i)
        w[i] = load32(m_key + 4 * i);
    uint8_t rcon = 1;
    const int total = 4 * (m_rounds + 1);
    for (int i = nk; i < total; ++i) {
        uint32_t v = w[i - 1];
        if (i % nk == 0) {
            // The first word of each group of nk is rotated by a byte, substituted and XORed with
            // a round constant, which doubles in the field each time: 1, 2, 4 up to 0x80, then
            // 0x1B.
            v = (v << 8) | (v >> 24);
            v = ((uint32_t)t.sbox[v >> 24] << 24) | ((uint32_t)t.sbox[(v >> 16) & 255] << 16) |
                ((uint32_t)t.sbox[(v >> 8) & 255] << 8) | t.sbox[v & 255];
            v ^= (uint32_t)rcon << 24;
            rcon = (uint8_t)((rcon << 1) ^ ((rcon & 0x80) ? 0x1B : 0));
        } else if (nk > 6 && i % nk == 4) {
            // Only 256-bit keys have this extra substitution, halfway through each group of eight
            // words.
            v = ((uint32_t)t.sbox[v >> 24] << 24) | ((uint32_t)t.sbox[(v >> 16) & 255] << 16) |
                ((uint32_t)t.sbox[(v >> 8) & 255] << 8) | t.sbox[v & 255];
        }
        w[i] = w[i - nk] ^ v;
    }
    // Round keys for the equivalent inverse cipher: reversed, with
    // InvMixColumns applied to all but the first and last.
    for (int r = 0; r <= m_rounds; ++r)
        for (int c = 0; c < 4; ++c) {
            // With 14 rounds, r = 0 takes w[56] to w[59] and r = 14 takes w[0] to w[3]. In the
            // middle rounds the sbox lookup cancels the inverse substitution built into td, so
            // that only InvMixColumns is left.
            uint32_t k = w[4 * (m_rounds - r) + c];
            if (r > 0 && r < m_rounds)
                k = t.td[0][t.sbox[k >> 24]] ^ t.td[1][t.sbox[(k >> 16) & 255]] ^
                    t.td[2][t.sbox[(k >> 8) & 255]] ^ t.td[3][t.sbox[k & 255]];
            m_rk[4 * r + c] = k;
        }
    // The AES instructions load round keys in memory order, so the words are written out with the
    // high byte first.
    for (int r = 0; r <= m_rounds; ++r)
        for (int c = 0; c < 4; ++c)
            store32(m_rkBytes[r] + 4 * c, m_rk[4 * r + c]);
    memset(w, 0, sizeof w);
    return true;
}

// Decrypts one block with the tables and no chaining. All of in is loaded before out is written,
// so both may be the same buffer.
void Rijndael::decryptBlock(const uint8_t* in, uint8_t* out) const
{
    const AesTables& t = aesTables();
    const uint32_t* rk = m_rk;
    uint32_t s0 = load32(in) ^ rk[0], s1 = load32(in + 4) ^ rk[1], s2 = load32(in + 8) ^ rk[2],
             s3 = load32(in + 12) ^ rk[3];
    for (int r = 1; r < m_rounds; ++r) {
        rk += 4;
        // Each lookup does the inverse substitution and InvMixColumns for one byte; taking the
        // bytes from s0, s3, s2 and s1 in turn is InvShiftRows. The new words go to t0 to t3
        // because all four old ones are still being read.
        uint32_t t0 = t.td[0][s0 >> 24] ^ t.td[1][(s3 >> 16) & 255] ^ t.td[2][(s2 >> 8) & 255] ^ t.td[3][s1 & 255] ^ rk[0];
        uint32_t t1 = t.td[0][s1 >> 24] ^ t.td[1][(s0 >> 16) & 255] ^ t.td[2][(s3 >> 8) & 255] ^ t.td[3][s2 & 255] ^ rk[1];
        uint32_t t2 = t.td[0][s2 >> 24] ^ t.td[1][(s1 >> 16) & 255] ^ t.td[2][(s0 >> 8) & 255] ^ t.td[3][s3 & 255] ^ rk[2];
        uint32_t t3 = t.td[0][s3 >> 24] ^ t.td[1][(s2 >> 16) & 255] ^ t.td[2][(s1 >> 8) & 255] ^ t.td[3][s0 & 255] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // The last round has no InvMixColumns, so it uses the plain inverse table in place of td.
    const uint8_t* iv = t.inv;
    store32(out, ((uint32_t)iv[s0 >> 24] << 24 | (uint32_t)iv[(s3 >> 16) & 255] << 16 | (uint32_t)iv[(s2 >> 8) & 255] << 8 | iv[s1 & 255]) ^ rk[0]);
    store32(out + 4, ((uint32_t)iv[s1 >> 24] << 24 | (uint32_t)iv[(s0 >> 16) & 255] << 16 | (uint32_t)iv[(s3 >> 8) & 255] << 8 | iv[s2 & 255]) ^ rk[1]);
    store32(out + 8, ((uint32_t)iv[s2 >> 24] << 24 | (uint32_t)iv[(s1 >> 16) & 255] << 16 | (uint32_t)iv[(s0 >> 8) & 255] << 8 | iv[s3 & 255]) ^ rk[2]);
    store32(out + 12, ((uint32_t)iv[s3 >> 24] << 24 | (uint32_t)iv[(s2 >> 16) & 255] << 16 | (uint32_t)iv[(s1 >> 8) & 255] << 8 | iv[s0 & 255]) ^ rk[3]);
}
