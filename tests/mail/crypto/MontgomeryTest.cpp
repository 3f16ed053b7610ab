// The word-level Montgomery exponentiation against LibTomMath's own, over the
// lengths that take the fixed-size code (1024 and 2048 bits), the loop code
// (every other length) and the edges: base 0, base m - 1, bases at or above m,
// exponents 0, 1 and all ones.
#include <gtest/gtest.h>

#include <string>

#include "crypto/Montgomery.h"

namespace {

// Uses EXPECT rather than ASSERT because it is called from Num's constructor, where ASSERT's
// return statement would not compile. A failure is recorded and the test goes on.
void must(mp_err e) { EXPECT_EQ(e, MP_OKAY); }

// Owns one mp_int. Copying is deleted because two copies would clear the same digits twice.
struct Num {
    mp_int v;
    Num() { must(mp_init(&v)); }
    ~Num() { mp_clear(&v); }
    Num(const Num&) = delete;
    Num& operator=(const Num&) = delete;
};

std::string hexOf(const mp_int& v)
{
    // Room enough for these tests: the largest number, 2m + 5 for a 3072-bit m, takes 769 hex
    // digits and a terminator.
    char buf[2048];
    size_t written = 0;
    if (mp_to_radix(&v, buf, sizeof buf, &written, 16) != MP_OKAY)
        return "?";
    return buf;
}

// A deterministic pseudo-random number of exactly `bits` bits (top bit set).
void randomBits(mp_int* v, unsigned bits, uint32_t& seed)
{
    std::string bytes((bits + 7) / 8, '\0');
    for (char& c : bytes) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform.
        // The byte is taken from the top because the low bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        c = (char)(seed >> 24);
    }
    must(mp_from_ubin(v, (const unsigned char*)bytes.data(), bytes.size()));
    // Whole bytes may hold too many bits: 1023 bits come from 128 bytes, so the extra one is cut
    // off before the top bit is set.
    must(mp_mod_2d(v, (int)bits, v));
    Num top;
    must(mp_2expt(&top.v, (int)bits - 1));
    must(mp_or(v, &top.v, v));
}

TEST(Montgomery, ExponentiationMatchesTheLibraryForEveryLengthAndEdge)
{
    uint32_t seed = 12345;
    for (unsigned bits : {62u, 64u, 65u, 127u, 512u, 960u, 1023u, 1024u, 1025u, 1536u, 2048u, 3072u}) {
        SCOPED_TRACE(bits);
        Num m, one, mMinus1;
        randomBits(&m.v, bits, seed);
        mp_set_u32(&one.v, 1);
        // Montgomery reduction needs an odd modulus.
        must(mp_or(&m.v, &one.v, &m.v));
        must(mp_sub_d(&m.v, 1, &mMinus1.v));
        MontgomeryModulus mont;
        ASSERT_TRUE(mont.set(&m.v));
        ASSERT_TRUE(mont.usable());

        Num bigBase, bigExp, allOnes, twiceM;
        // One bit shorter than m, hence below it without a comparison.
        randomBits(&bigBase.v, bits - 1, seed);
        randomBits(&bigExp.v, bits, seed);
        must(mp_2expt(&allOnes.v, (int)bits));
        must(mp_sub_d(&allOnes.v, 1, &allOnes.v));
        must(mp_mul_2(&m.v, &twiceM.v));
        // 2m + 5, a base that must be reduced first and then acts like 5.
        must(mp_add_d(&twiceM.v, 5, &twiceM.v));
        Num zero, three, small;
        mp_set_u32(&three.v, 3);
        mp_set_u32(&small.v, 65537);
        const mp_int* bases[] = {&zero.v, &one.v, &bigBase.v, &mMinus1.v, &m.v, &twiceM.v};
        const mp_int* exps[] = {&zero.v, &one.v, &three.v, &small.v, &bigExp.v, &allOnes.v};
        for (const mp_int* b : bases) {
            for (const mp_int* e : exps) {
                Num want, got;
                ASSERT_EQ(mp_exptmod(b, e, &m.v, &want.v), MP_OKAY);
                ASSERT_TRUE(mont.exptmod(b, e, &got.v));
                EXPECT_EQ(hexOf(got.v), hexOf(want.v)) << "base " << hexOf(*b) << " exp " << hexOf(*e);
            }
        }
        // The result may overwrite the base.
        Num inPlace, want;
        must(mp_copy(&bigBase.v, &inPlace.v));
        must(mp_exptmod(&bigBase.v, &bigExp.v, &m.v, &want.v));
        ASSERT_TRUE(mont.exptmod(&inPlace.v, &bigExp.v, &inPlace.v));
        EXPECT_EQ(hexOf(inPlace.v), hexOf(want.v));
    }
}

TEST(Montgomery, EvenOrOversizedModuliAreRefused)
{
    Num even, one, huge, neg;
    mp_set_u32(&even.v, 1000);
    mp_set_u32(&one.v, 1);
    // Adding 1 makes it odd, so its size is the reason for refusal. Likewise 7 is odd and is
    // refused for its sign.
    must(mp_2expt(&huge.v, MontgomeryModulus::kMaxBits + 1));
    must(mp_add_d(&huge.v, 1, &huge.v));
    mp_set_u32(&neg.v, 7);
    must(mp_neg(&neg.v, &neg.v));
    for (const mp_int* m : {&even.v, &one.v, &huge.v, &neg.v}) {
        MontgomeryModulus mont;
        EXPECT_FALSE(mont.set(m));
        EXPECT_FALSE(mont.usable());
        Num out;
        EXPECT_FALSE(mont.exptmod(&one.v, &one.v, &out.v));
    }
    // A refused modulus also drops the one set before.
    Num odd;
    mp_set_u32(&odd.v, 1001);
    MontgomeryModulus mont;
    ASSERT_TRUE(mont.set(&odd.v));
    EXPECT_FALSE(mont.set(&even.v));
    EXPECT_FALSE(mont.usable());
}

} // namespace
