/*
 * Computes CRC-32 through a 256-entry table, taking the input a byte at a time with the low bit
 * first. The running form and calcCrc32() both go through crcUpdate(), which works on the raw
 * value: it starts as all ones and is inverted only when the result is handed out. The table must
 * exist before crcUpdate() runs, so the constructor and calcCrc32() both see to it.
 */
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

// One process-wide table, built on first use and never freed (without a lock: the
// first ZipCRC is made before threads share it).
uint32_t g_crcTable[256];
bool g_crcTableBuilt = false;

void buildCrcTable()
{
    if (g_crcTableBuilt)
        return;
    for (uint32_t i = 0; i < 256; ++i) {
        // Entry 128 shows the steps: 128 reflects to 1, eight shifts bring in the polynomial once,
        // and reflecting 0x04C11DB7 gives 0xEDB88320.
        uint32_t v = reflect(i, 8) << 24;
        for (int k = 0; k < 8; ++k)
            v = (v & 0x80000000u) ? (v << 1) ^ 0x04C11DB7u : v << 1;
        g_crcTable[i] = reflect(v, 32);
    }
    g_crcTableBuilt = true;
}

// Advances p as well, so each use consumes one byte.
#define GW_CRC_STEP(v, p) (v) = ((v) >> 8) ^ g_crcTable[((v) ^ *(p)++) & 0xFF]

uint32_t crcUpdate(uint32_t value, const unsigned char* p, unsigned n)
{
    // Sixteen bytes per pass with the loop unrolled, then the rest byte by byte.
    while (n >= 16) {
        GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p);
        GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p);
        GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p);
        GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p); GW_CRC_STEP(value, p);
        n -= 16;
    }
    while (n--)
        GW_CRC_STEP(value, p);
    return value;
}

#undef GW_CRC_STEP

} // namespace

ZipCRC::ZipCRC() : m_value(0xFFFFFFFFu)
{
    buildCrcTable();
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
        // With 100 text bytes, 25 binary ones give 0 and 26 give 1.
        unsigned binary = 0, text = 0;
        for (unsigned i = 0; i < n; ++i) {
            if (p[i] <= 6 || p[i] >= 128)
                ++binary;
            else
                ++text;
        }
        *nonText = binary > text / 4 ? 1 : 0;
    }
    buildCrcTable();
    return ~crcUpdate(0xFFFFFFFFu, p, n);
}
