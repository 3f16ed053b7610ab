/*
 * Runs the SHA-1 and SHA-256 compression over whole 64-byte blocks with the x86 SHA instructions,
 * and tells callers whether the processor has them. usable() joins a CPUID test, made once per
 * process, with a switch that can turn the instructions off. The block functions test neither, so
 * a caller has to ask usable() first. On a build for another processor family available() is false
 * and the block functions leave the state as it was.
 */
#include "crypto/ShaHardware.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define GW_SHA_NI 1
#endif

namespace {

// Atomic because it may be switched while other threads hash. The flag guards no other data, so a
// relaxed load in usable() is enough.
std::atomic<bool> g_allowed(true);

#ifdef GW_SHA_NI
// CPUID leaf 1 reports SSSE3 in ECX bit 9 and SSE4.1 in ECX bit 19; leaf 7 reports the SHA
// extensions in EBX bit 29. All three are required, since the block functions use byte shuffles,
// blends and extracts besides the SHA instructions.
bool detect() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
    if (!ssse3 || !sse41) return false;
    // __cpuid_count does not check the leaf number, and a processor without leaf 7 may answer with
    // unrelated bits, so the highest leaf is asked for first.
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & (1u << 29)) != 0;
}

// The 16-byte alignment is required: _mm_load_si128 reads four constants at a time and faults on
// an unaligned address.
const uint32_t kK256[64] __attribute__((aligned(16))) = {
    0x428a2f98u, 0x71374491u, 0xb5c0fbcfu, 0xe9b5dba5u, 0x3956c25bu, 0x59f111f1u, 0x923f82a4u, 0xab1c5ed5u,
    0xd807aa98u, 0x12835b01u, 0x243185beu, 0x550c7dc3u, 0x72be5d74u, 0x80deb1feu, 0x9bdc06a7u, 0xc19bf174u,
    0xe49b69c1u, 0xefbe4786u, 0x0fc19dc6u, 0x240ca1ccu, 0x2de92c6fu, 0x4a7484aau, 0x5cb0a9dcu, 0x76f988dau,
    0x983e5152u, 0xa831c66du, 0xb00327c8u, 0xbf597fc7u, 0xc6e00bf3u, 0xd5a79147u, 0x06ca6351u, 0x14292967u,
    0x27b70a85u, 0x2e1b2138u, 0x4d2c6dfcu, 0x53380d13u, 0x650a7354u, 0x766a0abbu, 0x81c2c92eu, 0x92722c85u,
    0xa2bfe8a1u, 0xa81a664bu, 0xc24b8b70u, 0xc76c51a3u, 0xd192e819u, 0xd6990624u, 0xf40e3585u, 0x106aa070u,
    0x19a4c116u, 0x1e376c08u, 0x2748774cu, 0x34b0bcb5u, 0x391c0cb3u, 0x4ed8aa4au, 0x5b9cca4fu, 0x682e6ff3u,
    0x748f82eeu, 0x78a5636fu, 0x84c87814u, 0x8cc70208u, 0x90befffau, 0xa4506cebu, 0xbef9a3f7u, 0xc67178f2u};

// The message words of four rounds live in a ring of four registers: w[g & 3]
// holds those of group g once the group is due, computed from the four before.
#define GW_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

// The state stays in registers across all blocks and is written back once at the end; with blocks
// at zero it is stored unchanged.
GW_SHA_TARGET void sha1Ni(uint32_t state[5], const unsigned char* data, size_t blocks) {
    // Reverses all 16 bytes, which turns the big-endian words into native ones and also puts the
    // first word in the top lane, where the SHA-1 instructions look for it.
    const __m128i swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    // E travels in the top lane as well; the other three lanes must be zero because the message
    // words are added to them.
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks; --blocks, data += 64) {
        const __m128i abcdSave = abcd, eSave = e0;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), swap);
        // Only the first group adds E directly. Later groups take E from an earlier A, which
        // sha1nexte rotates left by 30 before it adds the message words.
        __m128i e = _mm_add_epi32(e0, w[0]);
        __m128i prev = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e, 0);
// For group 4 the new w[0] comes from w[0] to w[3]; for group 5 the new w[1] comes from w[1],
// w[2], w[3] and the fresh w[0]. prev must be read by sha1nexte before it takes the current abcd,
// because E stems from the A of four rounds back.
#define SHA1_GROUP(g, f)                                                                                        \
    if ((g) >= 4)                                                                                               \
        w[(g) & 3] = _mm_sha1msg2_epu32(                                                                        \
            _mm_xor_si128(_mm_sha1msg1_epu32(w[(g) & 3], w[((g) + 1) & 3]), w[((g) + 2) & 3]), w[((g) + 3) & 3]); \
    e = _mm_sha1nexte_epu32(prev, w[(g) & 3]);                                                                  \
    prev = abcd;                                                                                                \
    abcd = _mm_sha1rnds4_epu32(abcd, e, f);
        // Twenty groups of four make the 80 rounds. The second argument selects the round function
        // and constant and changes after every five groups.
        SHA1_GROUP(1, 0) SHA1_GROUP(2, 0) SHA1_GROUP(3, 0) SHA1_GROUP(4, 0)
        SHA1_GROUP(5, 1) SHA1_GROUP(6, 1) SHA1_GROUP(7, 1) SHA1_GROUP(8, 1) SHA1_GROUP(9, 1)
        SHA1_GROUP(10, 2) SHA1_GROUP(11, 2) SHA1_GROUP(12, 2) SHA1_GROUP(13, 2) SHA1_GROUP(14, 2)
        SHA1_GROUP(15, 3) SHA1_GROUP(16, 3) SHA1_GROUP(17, 3) SHA1_GROUP(18, 3) SHA1_GROUP(19, 3)
#undef SHA1_GROUP
        e0 = _mm_sha1nexte_epu32(prev, eSave);
        // The state from the start of the block is added in; for E, sha1nexte has done the last
        // rotation and this addition in one step.
        abcd = _mm_add_epi32(abcd, abcdSave);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

GW_SHA_TARGET void sha256Ni(uint32_t state[8], const unsigned char* data, size_t blocks) {
    // Reverses the bytes inside each 32-bit word but keeps the order of the words, so unlike in
    // sha1Ni the first message word stays in the lowest lane.
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The instructions keep the state as ABEF and CDGH.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    // From the top lane down, cdab holds C D A B and efgh holds E F G H. Shifting the pair right
    // by 8 bytes joins A B to E F, and the blend on the next line joins C D to G H.
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks; --blocks, data += 64) {
        const __m128i abefSave = abef, cdghSave = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), swap);
// Each sha256rnds2 does two rounds with the two low words of m and returns the new ABEF, while the
// old ABEF serves as the new CDGH. The variables therefore swap roles after the first call and are
// back in place after the second, which gets the upper two words through the 0x0E shuffle. For
// group 4 the alignr picks words 9 to 12, the terms seven places before words 16 to 19.
#define SHA256_GROUP(g)                                                                                       \
    if ((g) >= 4)                                                                                             \
        w[(g) & 3] = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w[(g) & 3], w[((g) + 1) & 3]),   \
                                                        _mm_alignr_epi8(w[((g) + 3) & 3], w[((g) + 2) & 3], 4)), \
                                          w[((g) + 3) & 3]);                                                  \
    {                                                                                                         \
        __m128i m = _mm_add_epi32(w[(g) & 3], _mm_load_si128(reinterpret_cast<const __m128i*>(kK256 + 4 * (g)))); \
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, m);                                                          \
        abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(m, 0x0E));                                 \
    }
        // Sixteen groups of four give the 64 rounds. They must run in order, since each group from
        // 4 on overwrites the oldest register of the ring.
        SHA256_GROUP(0) SHA256_GROUP(1) SHA256_GROUP(2) SHA256_GROUP(3)
        SHA256_GROUP(4) SHA256_GROUP(5) SHA256_GROUP(6) SHA256_GROUP(7)
        SHA256_GROUP(8) SHA256_GROUP(9) SHA256_GROUP(10) SHA256_GROUP(11)
        SHA256_GROUP(12) SHA256_GROUP(13) SHA256_GROUP(14) SHA256_GROUP(15)
#undef SHA256_GROUP
        abef = _mm_add_epi32(abef, abefSave);
        cdgh = _mm_add_epi32(cdgh, cdghSave);
    }
    // The inverse of the shuffles at the top: the lanes become A B E F and G H C D counted from
    // the lowest, and the blend and the alignr then pick A to D and E to H.
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#undef GW_SHA_TARGET
#endif

}  // namespace

namespace ShaHardware {

// The static is initialised once, even when several threads arrive together, so CPUID runs only on
// the first call.
bool available() {
#ifdef GW_SHA_NI
    static const bool present = detect();
    return present;
#else
    return false;
#endif
}

bool usable() { return g_allowed.load(std::memory_order_relaxed) && available(); }

void setAllowed(bool on) { g_allowed = on; }

// The count is in blocks, not bytes. Nothing here checks the processor: without the SHA extensions
// the first such instruction would end the process.
void sha1Blocks(uint32_t state[5], const unsigned char* data, size_t blocks) {
#ifdef GW_SHA_NI
    sha1Ni(state, data, blocks);
#else
    (void)state;
    (void)data;
    (void)blocks;
#endif
}

void sha256Blocks(uint32_t state[8], const unsigned char* data, size_t blocks) {
#ifdef GW_SHA_NI
    sha256Ni(state, data, blocks);
#else
    (void)state;
    (void)data;
    (void)blocks;
#endif
}

}  // namespace ShaHardware
