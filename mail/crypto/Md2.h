// MD2 message digest (RFC 1319).
#pragma once
#include <cstdint>

class DataBuffer;

class Md2 {
public:
    Md2();
    virtual ~Md2();

    // Needed before the first update and again after final, which does not reset the state.
    void init();
    void update(const void* data, uint32_t len);
    bool final(DataBuffer& out);  // appends 16 bytes

    static bool digestBytes(const void* data, uint32_t len, DataBuffer& out);
    static bool digestDb(const DataBuffer& in, DataBuffer& out);

private:
    void transform(const unsigned char block[16]);

    // Carried state, current block and the xor of both, 16 bytes each.
    unsigned char m_state[48];
    unsigned char m_checksum[16];
    unsigned char m_block[16];
    uint32_t m_pending;
};
