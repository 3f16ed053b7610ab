// SHA-256, SHA-384 and SHA-512 message digests (FIPS 180-2).
#pragma once
#include <cstdint>

class DataBuffer;

// An instance digests one message at a time with the algorithm its kind names; SHA-384 and SHA-512
// share the 64-bit arithmetic and differ in starting values and output length.
class Sha2 {
public:
    enum Kind { kSha256 = 1, kSha384 = 2, kSha512 = 3 };

    static Sha2* createSha256();
    static Sha2* createSha384();
    static Sha2* createSha512();

    explicit Sha2(Kind kind);

    void reset();
    void update(const void* data, uint32_t len);
    // Writes 32, 48 or 64 bytes, then resets.
    void final(unsigned char* out);
    unsigned digestLength() const;
    Kind kind() const { return m_kind; }

    static bool sha256Bytes(const void* data, uint32_t len, DataBuffer& out);
    static bool sha384Bytes(const void* data, uint32_t len, DataBuffer& out);
    static bool sha512Bytes(const void* data, uint32_t len, DataBuffer& out);
    static bool sha256Db(const DataBuffer& in, DataBuffer& out);
    static bool sha384Db(const DataBuffer& in, DataBuffer& out);
    static bool sha512Db(const DataBuffer& in, DataBuffer& out);

private:
    static bool oneShot(Kind kind, const void* data, uint32_t len, DataBuffer& out);
    void compress(const unsigned char* block);
    // Whole blocks; SHA-256 on the SHA instructions where the processor has them.
    void blocks(const unsigned char* p, uint32_t count);
    unsigned blockSize() const { return m_kind == kSha256 ? 64u : 128u; }

    Kind m_kind;
    // SHA-256 works on eight 32-bit words, while SHA-384 and SHA-512 need the 64-bit words of
    // m_h64, so m_kind decides which array holds the state.
    uint32_t m_h32[8];
    uint64_t m_h64[8];
    // SHA-384 and SHA-512 pad with a 128-bit message length, which takes two 64-bit halves.
    uint64_t m_bitsLow;
    uint64_t m_bitsHigh;
    unsigned m_pending;
    // Sized for the larger of the two values of blockSize(); a SHA-256 block fills 64 bytes.
    unsigned char m_block[128];
};
