/*
 * Computes a 16-byte message digest from input given in pieces. Input collects in a 16-byte block,
 * and each full block is mixed into a 48-byte state and a running 16-byte checksum. final pads the
 * message, feeds the checksum through as one last block and appends the first third of the state
 * to the output. The constructor clears only the pending count, so init must come before the first
 * update; the static helpers keep that order.
 */
#include "crypto/Md2.h"

#include <cstring>

#include "core/DataBuffer.h"

namespace {
// The substitution table of the standard, built from the digits of pi.
const unsigned char kS[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243, 192, 199,
    115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,  103, 66,  111, 24,
    138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142, 187, 47,  238, 122, 169, 104,
    121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,
    53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,
    170, 198, 79,  184, 56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,
    100, 113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,
    97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,
    44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193,
    171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
    59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,
    80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20,
};
}  // namespace

Md2::Md2() : m_pending(0) {}

Md2::~Md2() { memset(m_block, 0, sizeof m_block); }

void Md2::init() {
    memset(m_state, 0, sizeof m_state);
    memset(m_checksum, 0, sizeof m_checksum);
    memset(m_block, 0, sizeof m_block);
    m_pending = 0;
}

void Md2::transform(const unsigned char block[16]) {
    for (int i = 0; i < 16; ++i) {
        m_state[16 + i] = block[i];
        m_state[32 + i] = static_cast<unsigned char>(m_state[16 + i] ^ m_state[i]);
    }
    unsigned t = 0;
    // t carries over from one byte to the next and, with the round number added, from one pass to
    // the next, so the bytes must be taken in order.
    for (int j = 0; j < 18; ++j) {
        for (int k = 0; k < 48; ++k) t = m_state[k] ^= kS[t];
        t = (t + static_cast<unsigned>(j)) & 0xFF;
    }
    // Each checksum byte depends on the one before it, and the first on byte 15 as the previous
    // block left it.
    unsigned char l = m_checksum[15];
    for (int i = 0; i < 16; ++i) l = m_checksum[i] ^= kS[block[i] ^ l];
}

void Md2::update(const void* data, uint32_t len) {
    if (!data || !len) return;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (len) {
        uint32_t take = 16 - m_pending;
        if (take > len) take = len;
        memcpy(m_block + m_pending, p, take);
        m_pending += take;
        p += take;
        len -= take;
        if (m_pending == 16) {
            transform(m_block);
            m_pending = 0;
        }
    }
}

bool Md2::final(DataBuffer& out) {
    unsigned char pad[16];
    // n is 1 to 16, so padding is added even to whole blocks: 3 pending bytes take thirteen bytes
    // of 13, none pending takes sixteen of 16.
    unsigned n = 16 - m_pending;
    memset(pad, static_cast<int>(n), n);
    update(pad, n);
    unsigned char checksum[16];
    // Taken after the padding, because the padded block counts towards the checksum too.
    memcpy(checksum, m_checksum, 16);
    update(checksum, 16);
    return out.append(m_state, 16);
}

bool Md2::digestBytes(const void* data, uint32_t len, DataBuffer& out) {
    Md2 md;
    md.init();
    md.update(data, len);
    return md.final(out);
}

bool Md2::digestDb(const DataBuffer& in, DataBuffer& out) {
    Md2 md;
    md.init();
    md.update(in.getData(), in.getSize());
    return md.final(out);
}
