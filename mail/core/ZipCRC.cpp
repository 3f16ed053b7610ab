#include "core/ZipCRC.h"

namespace {

uint32_t reflect(uint32_t v, int bits)
{
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i) {
        r = (r << 1) | (v & 1);
        v >>= 1;
    }
    return r;
}

// Slicing tables: table[0] is the classic byte table; the other three let
// the running loop take four bytes per step.
struct CrcTables {
    uint32_t m_table[4][256];
    CrcTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t v = reflect(i, 8) << 24;
            for (int k = 0; k < 8; ++k)
                v = (v & 0x80000000u) ? (v << 1) ^ 0x04C11DB7u : v << 1;
            m_table[0][i] = reflect(v, 32);
        }
        for (int t = 1; t < 4; ++t)
            for (int i = 0; i < 256; ++i)
                m_table[t][i] = (m_table[t - 1][i] >> 8) ^ m_table[0][m_table[t - 1][i] & 0xFF];
    }
};

const CrcTables& crcTables()
{
    static const CrcTables tables;
    return tables;
}

uint32_t crcUpdate(uint32_t value, const unsigned char* p, unsigned n)
{
    const CrcTables& t = crcTables();
    while (n >= 4) {
        value ^= (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
        value = t.m_table[3][value & 0xFF] ^ t.m_table[2][(value >> 8) & 0xFF] ^ t.m_table[1][(value >> 16) & 0xFF] ^
                t.m_table[0][value >> 24];
        p += 4;
        n -= 4;
    }
    while (n--)
        value = (value >> 8) ^ t.m_table[0][(value ^ *p++) & 0xFF];
    return value;
}

} // namespace

ZipCRC::ZipCRC() : m_value(0xFFFFFFFFu)
{
    crcTables();
}

void ZipCRC::moreData(const void* bytes, unsigned n)
{
    if (!bytes || n == 0)
        return;
    m_value = crcUpdate(m_value, static_cast<const unsigned char*>(bytes), n);
}

uint32_t ZipCRC::calcCrc32(const void* bytes, unsigned n, short* nonText)
{
    if (!bytes || n == 0)
        return 0;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (nonText) {
        unsigned binary = 0, text = 0;
        for (unsigned i = 0; i < n; ++i) {
            if (p[i] <= 6 || p[i] >= 128)
                ++binary;
            else
                ++text;
        }
        *nonText = binary > text / 4 ? 1 : 0;
    }
    return ~crcUpdate(0xFFFFFFFFu, p, n);
}
