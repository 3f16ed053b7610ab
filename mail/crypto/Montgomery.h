// Modular exponentiation modulo a fixed odd number in Montgomery form, for
// the two halves of an RSA private-key operation. The constants (-m^-1 mod
// the word base, R^2 mod m) are computed once when the modulus is set, the
// arithmetic runs on whole machine words with fixed-size loops for the common
// key sizes, and every window step reads the whole table so that the memory
// touched does not depend on the secret exponent.
#pragma once
#include <cstdint>
#include <vector>

#include <tommath.h>

// An unsigned big-endian number into a: one pass over the bytes (the
// library's own reading shifts the whole number once per byte).
bool mpFromBigEndian(mp_int* a, const unsigned char* bytes, size_t n);
// A non-negative a as exactly n big-endian bytes (zeros in front); false when
// it needs more.
bool mpToBigEndian(const mp_int* a, unsigned char* out, size_t n);

class MontgomeryModulus {
public:
#if defined(__SIZEOF_INT128__) && !defined(GW_MONT_NARROW_LIMBS)
    typedef uint64_t Limb;
#else
    typedef uint32_t Limb;
#endif
    enum { kLimbBits = (int)(sizeof(Limb) * 8) };
    // Moduli up to this many bits; larger ones are left to the caller's fallback.
    enum { kMaxBits = 8192 };

    MontgomeryModulus();
    ~MontgomeryModulus();
    MontgomeryModulus(const MontgomeryModulus&) = delete;
    MontgomeryModulus& operator=(const MontgomeryModulus&) = delete;

    // False (and unusable) when m is even, below 3 or too long.
    bool set(const mp_int* m);
    void clear();
    bool usable() const { return m_limbs != 0; }

    // out = base^exp mod m, for base >= 0 and exp >= 0. out may alias base.
    bool exptmod(const mp_int* base, const mp_int* exp, mp_int* out) const;
    // The same for an exponent that is no secret (an RSA public exponent):
    // a multiplication only for the set bits, so its time shows the exponent.
    bool exptmodPublic(const mp_int* base, const mp_int* exp, mp_int* out) const;

private:
    typedef void (*MulFn)(Limb* r, const Limb* a, const Limb* b, const Limb* m, Limb inv, unsigned n);
    bool m_ready;
    mp_int m_modulus;
    unsigned m_limbs;
    Limb m_inv;
    std::vector<Limb> m_mod, m_rr;
    MulFn m_mul, m_sqr;
};
