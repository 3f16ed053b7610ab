// SHA-1 message digest (FIPS 180-2).
#pragma once
#include <cstdint>

class DataBuffer;

class Sha1 {
public:
    Sha1();
    virtual ~Sha1();

    void init();
    void update(const void* data, uint32_t len);
    bool final(DataBuffer& out);          // appends 20 bytes
    void finalRaw(unsigned char out[20]);

    static bool digestBytes(const void* data, uint32_t len, DataBuffer& out);
    static bool digestDb(const DataBuffer& in, DataBuffer& out);

private:
    void transform(const unsigned char block[64]);
    // Whole blocks, on the SHA instructions where the processor has them.
    void blocks(const unsigned char* p, uint32_t count);

    uint32_t m_bits[2];  // low, high
    uint32_t m_state[5];
    uint32_t m_pending;
    unsigned char m_block[64];
};
