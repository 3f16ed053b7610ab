// CRC-32 of ZIP, gzip and PNG (reflected polynomial 0x04C11DB7), one-shot or
// as a running value fed piece by piece.
#pragma once

#include <stdint.h>

class ZipCRC {
public:
    ZipCRC();
    virtual ~ZipCRC() {}

    // Running form: beginStream, moreData as often as needed, then getCrc.
    void beginStream() { m_value = 0xFFFFFFFFu; }
    void moreData(const void* bytes, unsigned n);
    uint32_t getCrc() const { return ~m_value; }

    // CRC of one buffer; 0 for n = 0 (the flag is then not written). With a
    // flag, it is set to 1 when the data looks binary: bytes 0-6 and 128-255
    // outnumber a quarter of the bytes 7-127.
    static uint32_t calcCrc32(const void* bytes, unsigned n, short* nonText);

private:
    uint32_t m_value;
};
