/*
 * Implements the RC4 stream cipher: the key shuffles a 256-byte permutation, and each data byte is
 * XORed with a byte drawn from it as it keeps changing. Encrypting and decrypting are the same
 * operation. The state carries over between calls, so data may be split anywhere but must be
 * processed in order.
 */
#include "crypto/MailArc4.h"

#include <cstring>
#include <new>

#include "core/DataBuffer.h"
#include "crypto/WipeSecret.h"

MailArc4::MailArc4() : m_i(0), m_j(0)
{
    for (int n = 0; n < 256; ++n)
        m_s[n] = (uint8_t)n;
}

MailArc4::~MailArc4()
{
    wipeSecret(m_s, sizeof m_s);
}

void MailArc4::SetKey(const DataBuffer& key, unsigned keyBytes)
{
    if (keyBytes > 256)
        keyBytes = 256;
    // Keeps the modulo in the key schedule from dividing by zero.
    if (keyBytes == 0)
        keyBytes = 1;
    uint8_t k[256];
    memset(k, 0, sizeof k);
    unsigned have = key.getSize() < keyBytes ? key.getSize() : keyBytes;
    if (have)
        memcpy(k, key.getData(), have);
    for (int n = 0; n < 256; ++n)
        m_s[n] = (uint8_t)n;
    uint8_t j = 0;
    for (unsigned n = 0; n < 256; ++n) {
        j = (uint8_t)(j + m_s[n] + k[n % keyBytes]);
        uint8_t t = m_s[n];
        m_s[n] = m_s[j];
        m_s[j] = t;
    }
    m_i = m_j = 0;
    memset(k, 0, sizeof k);
}

void MailArc4::cryptInPlace(uint8_t* p, unsigned n)
{
    uint8_t i = m_i, j = m_j;
    for (unsigned x = 0; x < n; ++x) {
        i = (uint8_t)(i + 1);
        // The casts to uint8_t supply the modulo 256 that keeps the indices inside m_s.
        j = (uint8_t)(j + m_s[i]);
        uint8_t t = m_s[i];
        m_s[i] = m_s[j];
        m_s[j] = t;
        p[x] ^= m_s[(uint8_t)(m_s[i] + m_s[j])];
    }
    m_i = i;
    m_j = j;
}

void MailArc4::DropInitialKeystream()
{
    // Encrypting zeros advances the state by 1536 bytes, so call this after SetKey and before any
    // data.
    uint8_t zero[1536];
    memset(zero, 0, sizeof zero);
    cryptInPlace(zero, sizeof zero);
    memset(zero, 0, sizeof zero);
}

DataBuffer* MailArc4::cryptBytes(const DataBuffer& in)
{
    DataBuffer* out = new (std::nothrow) DataBuffer;
    if (!out)
        return nullptr;
    if (in.getSize() && !out->append(in.getData(), in.getSize())) {
        delete out;
        return nullptr;
    }
    cryptInPlace(out->getData(), out->getSize());
    return out;
}
