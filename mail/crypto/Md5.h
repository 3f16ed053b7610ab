// MD5 message digest (RFC 1321).
#pragma once
#include <cstdint>

class StringBuffer;
class DataBuffer;

class Md5 {
public:
    Md5();
    virtual ~Md5();

    void init();
    void update(const void* data, uint32_t len);
    // Writes 16 bytes; the object must be re-initialised before reuse.
    void final(unsigned char out[16]);

    static void digestBytes(const void* data, uint32_t len, unsigned char out[16]);
    static void digestSb(const StringBuffer& sb, unsigned char out[16]);
    static void digestDb(const DataBuffer& db, unsigned char out[16]);

private:
    void transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint32_t m_bits[2];  // message length in bits, low word first
    unsigned char m_block[64];
};
