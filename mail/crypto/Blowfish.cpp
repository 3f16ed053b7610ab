/*
 * Implements the Blowfish block cipher on two 32-bit halves. buildSchedule() derives the P-array
 * and S-boxes from m_key and must run before a block is processed; the block methods then load
 * both halves, run the sixteen rounds and store them. The derived classes differ in byte order,
 * key length limits and modes, which the shared code asks for through virtual methods.
 */
#include "crypto/Blowfish.h"

#include <cstring>

#include "core/LogBase.h"
#include "crypto/CipherAlg.h"
#include "crypto/WipeSecret.h"

namespace {
#include "crypto/BlowfishTables.inc"

uint32_t load(const uint8_t* p, bool le)
{
    return le ? ((uint32_t)p[3] << 24) | ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0]
              : ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

void store(uint8_t* p, uint32_t v, bool le)
{
    for (int i = 0; i < 4; ++i)
        p[le ? i : 3 - i] = (uint8_t)(v >> (8 * i));
}
} // namespace

BlowfishCore::BlowfishCore()
{
    memset(m_p, 0, sizeof m_p);
    memset(m_s, 0, sizeof m_s);
}

BlowfishCore::~BlowfishCore()
{
    wipeSecret(m_p, sizeof m_p);
    wipeSecret(m_s, sizeof m_s);
}

#define BF_F(x) ((((m_s[0][(x) >> 24] + m_s[1][((x) >> 16) & 255]) ^ m_s[2][((x) >> 8) & 255]) + m_s[3][(x) & 255]))

void BlowfishCore::encryptHalves(uint32_t& l, uint32_t& r) const
{
    uint32_t a = l, b = r;
    // Each pass does two rounds with a and b trading roles, so the halves need no swap between
    // rounds; they are crossed once, at the end.
    for (int i = 0; i < 16; i += 2) {
        a ^= m_p[i];
        b ^= BF_F(a);
        b ^= m_p[i + 1];
        a ^= BF_F(b);
    }
    l = b ^ m_p[17];
    r = a ^ m_p[16];
}

void BlowfishCore::decryptHalves(uint32_t& l, uint32_t& r) const
{
    uint32_t a = l, b = r;
    // The same rounds with the P-array taken backwards, from 17 down to 0.
    for (int i = 17; i > 1; i -= 2) {
        a ^= m_p[i];
        b ^= BF_F(a);
        b ^= m_p[i - 1];
        a ^= BF_F(b);
    }
    l = b ^ m_p[0];
    r = a ^ m_p[1];
}

#undef BF_F

bool BlowfishCore::buildSchedule(LogBase&)
{
    memcpy(m_p, kBlowfishP, sizeof m_p);
    memcpy(m_s, kBlowfishS, sizeof m_s);
    // clampKeyLength() keeps this at 4 or more, so the remainder below is defined. A key of 16
    // bytes is repeated four and a half times over the 72 bytes of the P-array.
    const unsigned k = (unsigned)m_keyBits / 8;
    unsigned j = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t w = 0;
        for (int b = 0; b < 4; ++b) {
            w = (w << 8) | m_key[j];
            j = (j + 1) % k;
        }
        m_p[i] ^= w;
    }
    // l and r carry on from the P-array into the S-boxes, and each result is stored at once
    // because the next encryption must use it.
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptHalves(l, r);
        m_p[i] = l;
        m_p[i + 1] = r;
    }
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 256; i += 2) {
            encryptHalves(l, r);
            m_s[s][i] = l;
            m_s[s][i + 1] = r;
        }
    return true;
}

void BlowfishCore::decryptBlock(const uint8_t* in, uint8_t* out) const
{
    bool le = littleEndianHalves();
    uint32_t l = load(in, le), r = load(in + 4, le);
    decryptHalves(l, r);
    store(out, l, le);
    store(out + 4, r, le);
}

void BlowfishCore::encryptBlock(const uint8_t* in, uint8_t* out) const
{
    bool le = littleEndianHalves();
    uint32_t l = load(in, le), r = load(in + 4, le);
    encryptHalves(l, r);
    store(out, l, le);
    store(out + 4, r, le);
}

void Blowfish2::logPartialInput(unsigned size, LogBase& log) const
{
    log.LogError("Blowfish2 input size not a multiple of 8 (the blowfish block size)");
    log.LogDataLong("inputSizeInBytes", (int)size);
}

void Blowfish2::logNoOutput(LogBase& log) const { log.LogError("NULL blowfish2 output."); }

int Blowfish2::clampKeyLength(int bits) const
{
    // Rounds down to whole bytes within the limits: 130 gives 128, 20 gives 32 and 500 gives 448.
    bits = bits > 448 ? 448 : bits / 8 * 8;
    return bits < 32 ? 32 : bits;
}

int Blowfish::clampKeyLength(int bits) const
{
    bits = bits > 448 ? 448 : bits / 8 * 8;
    return bits < 40 ? 40 : bits;
}

bool Blowfish::hasMode(int mode) const { return mode == kModeEcb; }
