// The ARC4 stream cipher; its state carries the keystream across calls.
#pragma once
#include <cstdint>

class DataBuffer;

class MailArc4 {
public:
    MailArc4();
    ~MailArc4();
    MailArc4(const MailArc4&) = delete;
    MailArc4& operator=(const MailArc4&) = delete;

    // Runs the key schedule over the first keyBytes bytes (1 to 256) of the
    // key; bytes beyond the key's own length count as zero.
    void SetKey(const DataBuffer& key, unsigned keyBytes);
    void DropInitialKeystream();
    // The input XORed with the next keystream bytes, as a new buffer (null
    // when memory runs out).
    DataBuffer* cryptBytes(const DataBuffer& in);
    void cryptInPlace(uint8_t* p, unsigned n);

private:
    uint8_t m_s[256];
    uint8_t m_i;
    uint8_t m_j;
};
