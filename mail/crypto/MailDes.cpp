#include "crypto/MailDes.h"

#include <cstring>

#include "crypto/WipeSecret.h"

namespace {

const uint8_t kSbox[8][64] = {
    {14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7, 0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0, 15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13},
    {15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10, 3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15, 13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8, 13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7, 1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12},
    {7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15, 13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4, 3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14},
    {2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9, 14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14, 11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3},
    {12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11, 10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6, 4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13},
    {4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1, 13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2, 6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12},
    {13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8, 2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11},
};

const uint8_t kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                         62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                         57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                         61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
const uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                        2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
const uint8_t kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                          35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                          46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const uint8_t kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                          26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                          51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
const uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Bit i (1-based, most significant first) of a 64-bit value.
inline uint64_t bit64(uint64_t v, int i) { return (v >> (64 - i)) & 1; }

inline uint32_t ror32(uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }
inline uint32_t rol32(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

// The fixed permutations folded into lookup tables once: S-box with P per
// 6-bit group (kept rotated right by one bit, as the halves are during the
// rounds), and IP and its inverse per input byte.
struct DesTables {
    uint32_t sp[8][64];
    uint64_t ip[8][256];
    uint64_t fp[8][256];

    DesTables()
    {
        for (int s = 0; s < 8; ++s)
            for (int v = 0; v < 64; ++v) {
                int row = ((v >> 4) & 2) | (v & 1), col = (v >> 1) & 15;
                uint32_t o = (uint32_t)kSbox[s][row * 16 + col] << (28 - 4 * s);
                uint32_t p = 0;
                for (int i = 0; i < 32; ++i)
                    if ((o >> (32 - kP[i])) & 1)
                        p |= 1u << (31 - i);
                sp[s][v] = ror32(p, 1);
            }
        uint8_t fpIndex[64];
        for (int i = 0; i < 64; ++i)
            fpIndex[kIp[i] - 1] = (uint8_t)(i + 1);
        for (int byte = 0; byte < 8; ++byte)
            for (int v = 0; v < 256; ++v) {
                uint64_t in = (uint64_t)v << (56 - 8 * byte), a = 0, b = 0;
                for (int i = 0; i < 64; ++i) {
                    a |= bit64(in, kIp[i]) << (63 - i);
                    b |= bit64(in, fpIndex[i]) << (63 - i);
                }
                ip[byte][v] = a;
                fp[byte][v] = b;
            }
    }
};

const DesTables& tables()
{
    static const DesTables t;
    return t;
}

inline uint64_t permute(const uint64_t (*tab)[256], uint64_t v)
{
    return tab[0][v >> 56] | tab[1][(v >> 48) & 255] | tab[2][(v >> 40) & 255] | tab[3][(v >> 32) & 255] |
           tab[4][(v >> 24) & 255] | tab[5][(v >> 16) & 255] | tab[6][(v >> 8) & 255] | tab[7][v & 255];
}

// The round function on a half kept rotated right by one bit. The even
// S-boxes read windows of x, the odd ones windows of x rotated left by four;
// within each word the windows do not overlap, so one XOR applies a round
// key word (the subkey groups packed the same way).
inline uint32_t feistel(const uint32_t (*sp)[64], uint32_t x, const uint32_t* k)
{
    uint32_t u = x ^ k[0], v = rol32(x, 4) ^ k[1];
    return sp[0][(u >> 26) & 63] ^ sp[2][(u >> 18) & 63] ^ sp[4][(u >> 10) & 63] ^ sp[6][(u >> 2) & 63] ^
           sp[1][(v >> 26) & 63] ^ sp[3][(v >> 18) & 63] ^ sp[5][(v >> 10) & 63] ^ sp[7][(v >> 2) & 63];
}

inline uint64_t load64(const uint8_t* p)
{
    uint64_t v;
    memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

inline void store64(uint8_t* p, uint64_t v)
{
    v = __builtin_bswap64(v);
    memcpy(p, &v, 8);
}

// The round keys of one DES key in encryption order, each as the two words
// the round function takes.
void keySchedule(const uint8_t* key, uint32_t (*ks)[2])
{
    uint64_t k = load64(key), cd = 0;
    for (int i = 0; i < 56; ++i)
        cd |= bit64(k, kPc1[i]) << (55 - i);
    uint32_t c = (uint32_t)(cd >> 28) & 0xFFFFFFF, d = (uint32_t)cd & 0xFFFFFFF;
    for (int r = 0; r < 16; ++r) {
        int s = kShifts[r];
        c = ((c << s) | (c >> (28 - s))) & 0xFFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0xFFFFFFF;
        uint64_t both = ((uint64_t)c << 28) | d;
        uint32_t words[2] = {0, 0};
        for (int g = 0; g < 8; ++g) {
            uint32_t v = 0;
            for (int j = 0; j < 6; ++j)
                v = (v << 1) | (uint32_t)((both >> (56 - kPc2[g * 6 + j])) & 1);
            words[g & 1] |= v << (26 - 8 * (g >> 1));
        }
        ks[r][0] = words[0];
        ks[r][1] = words[1];
    }
}

// passes x 16 rounds over a block; each pass ends with the halves swapped,
// and FP followed by IP being the identity, passes chain directly.
inline uint64_t cryptBlock(const uint32_t (*ks)[2], int passes, uint64_t block)
{
    const DesTables& t = tables();
    uint64_t v = permute(t.ip, block);
    uint32_t l = ror32((uint32_t)(v >> 32), 1), r = ror32((uint32_t)v, 1);
    for (int p = 0; p < passes; ++p, ks += 16) {
        for (int i = 0; i < 16; i += 2) {
            l ^= feistel(t.sp, r, ks[i]);
            r ^= feistel(t.sp, l, ks[i + 1]);
        }
        uint32_t x = l;
        l = r;
        r = x;
    }
    return permute(t.fp, ((uint64_t)rol32(l, 1) << 32) | rol32(r, 1));
}

// Two blocks at once: their rounds are independent, and interleaved they
// keep more of the processor busy than one chain of rounds can (CBC
// decryption and ECB have every ciphertext block at hand).
inline void cryptTwoBlocks(const uint32_t (*ks)[2], int passes, uint64_t& a, uint64_t& b)
{
    const DesTables& t = tables();
    uint64_t va = permute(t.ip, a), vb = permute(t.ip, b);
    uint32_t la = ror32((uint32_t)(va >> 32), 1), ra = ror32((uint32_t)va, 1);
    uint32_t lb = ror32((uint32_t)(vb >> 32), 1), rb = ror32((uint32_t)vb, 1);
    for (int p = 0; p < passes; ++p, ks += 16) {
        for (int i = 0; i < 16; i += 2) {
            la ^= feistel(t.sp, ra, ks[i]);
            lb ^= feistel(t.sp, rb, ks[i]);
            ra ^= feistel(t.sp, la, ks[i + 1]);
            rb ^= feistel(t.sp, lb, ks[i + 1]);
        }
        uint32_t x = la;
        la = ra;
        ra = x;
        x = lb;
        lb = rb;
        rb = x;
    }
    a = permute(t.fp, ((uint64_t)rol32(la, 1) << 32) | rol32(ra, 1));
    b = permute(t.fp, ((uint64_t)rol32(lb, 1) << 32) | rol32(rb, 1));
}

} // namespace

MailDes::MailDes() : m_keys(1)
{
    m_keyBits = 168;
    setEcbMode();
    memset(m_enc, 0, sizeof m_enc);
    memset(m_dec, 0, sizeof m_dec);
}

MailDes::~MailDes()
{
    wipeSecret(m_enc, sizeof m_enc);
    wipeSecret(m_dec, sizeof m_dec);
}

int MailDes::clampKeyLength(int bits) const
{
    if (bits <= 111)
        return 56;
    if (bits > 167)
        return 168;
    return 112;
}

bool MailDes::buildSchedule(LogBase&)
{
    // Two-key triple DES is K1, K2, K1; a short key is completed with zeros.
    // Triple DES encrypts with K1, decrypts with K2, encrypts with K3; its
    // decryption runs the same passes backwards. Both orders are laid out
    // flat, so that a block is one run of rounds.
    m_keys = m_keyBits == 56 ? 1 : 3;
    uint32_t ks[3][16][2];
    keySchedule(m_key, ks[0]);
    if (m_keys == 3) {
        keySchedule(m_key + 8, ks[1]);
        keySchedule(m_keyBits == 112 ? m_key : m_key + 16, ks[2]);
    }
    for (int p = 0; p < m_keys; ++p) {
        // Pass p of encryption: key p, forwards for the outer passes.
        bool forwards = p != 1;
        for (int i = 0; i < 16; ++i) {
            const uint32_t* e = ks[p][forwards ? i : 15 - i];
            m_enc[16 * p + i][0] = e[0];
            m_enc[16 * p + i][1] = e[1];
            // Pass p of decryption undoes pass keys-1-p of encryption.
            int q = m_keys - 1 - p;
            const uint32_t* d = ks[q][q != 1 ? 15 - i : i];
            m_dec[16 * p + i][0] = d[0];
            m_dec[16 * p + i][1] = d[1];
        }
    }
    wipeSecret(ks, sizeof ks);
    return true;
}

void MailDes::SetKey(const DataBuffer& key, int bits, LogBase&)
{
    setKeyLength(bits);
    setSecretKey(key);
}

void MailDes::decryptBlock(const uint8_t* in, uint8_t* out) const
{
    store64(out, cryptBlock(m_dec, m_keys, load64(in)));
}

void MailDes::encryptBlock(const uint8_t* in, uint8_t* out) const
{
    store64(out, cryptBlock(m_enc, m_keys, load64(in)));
}

bool MailDes::decryptBlocks(const uint8_t* in, uint8_t* out, unsigned blocks, uint8_t* chain) const
{
    uint64_t prev = chain ? load64(chain) : 0;
    unsigned b = 0;
    for (; b + 2 <= blocks; b += 2) {
        uint64_t c0 = load64(in + 8 * b), c1 = load64(in + 8 * b + 8), p0 = c0, p1 = c1;
        cryptTwoBlocks(m_dec, m_keys, p0, p1);
        if (chain) {
            p0 ^= prev;
            p1 ^= c0;
            prev = c1;
        }
        store64(out + 8 * b, p0);
        store64(out + 8 * b + 8, p1);
    }
    for (; b < blocks; ++b) {
        uint64_t c = load64(in + 8 * b), p = cryptBlock(m_dec, m_keys, c);
        if (chain) {
            p ^= prev;
            prev = c;
        }
        store64(out + 8 * b, p);
    }
    if (chain)
        store64(chain, prev);
    return true;
}
