#include "crypto/Montgomery.h"

#include <cstring>
#include <utility>

#include "crypto/WipeSecret.h"

namespace {

typedef MontgomeryModulus::Limb Limb;
#if defined(__SIZEOF_INT128__) && !defined(GW_MONT_NARROW_LIMBS)
#define GW_MONT_WIDE_LIMBS 1
typedef unsigned __int128 Wide;
#else
typedef uint64_t Wide;
#endif
const unsigned kW = MontgomeryModulus::kLimbBits;
const unsigned kMaxLimbs = MontgomeryModulus::kMaxBits / kW;

// (c2:c1:c0) += a * b
inline void montMac(Limb& c0, Limb& c1, Limb& c2, Limb a, Limb b)
{
    Wide p = (Wide)a * b;
    Wide s = (((Wide)c1 << kW) | c0) + p;
    c2 += s < p;
    c0 = (Limb)s;
    c1 = (Limb)(s >> kW);
}

// r = v - m when v (n limbs plus the carry bit) is at least m, else v;
// chosen by mask rather than by branch.
inline void montFinalSubtract(Limb* r, const Limb* v, Limb carry, const Limb* m, unsigned n)
{
    Limb d[kMaxLimbs];
    Limb borrow = 0;
    for (unsigned i = 0; i < n; ++i) {
        Wide t = (Wide)v[i] - m[i] - borrow;
        d[i] = (Limb)t;
        borrow = (Limb)(t >> kW) & 1;
    }
    // Keep the difference when there was a carry out or no borrow.
    Limb keep = (Limb)0 - (Limb)((carry | (borrow ^ 1)) & 1);
    for (unsigned i = 0; i < n; ++i)
        r[i] = (d[i] & keep) | (v[i] & ~keep);
}

// (c2:c1:c0) += (e2:e1:e0)
inline void montAdd3(Limb& c0, Limb& c1, Limb& c2, Limb e0, Limb e1, Limb e2)
{
    Wide s = (Wide)c0 + e0;
    c0 = (Limb)s;
    s = (Wide)c1 + e1 + (Limb)(s >> kW);
    c1 = (Limb)s;
    c2 += e2 + (Limb)(s >> kW);
}

// Moves the accumulator down one word once its low word is done with.
inline void montShift3(Limb& c0, Limb& c1, Limb& c2)
{
    c0 = c1;
    c1 = c2;
    c2 = 0;
}

// The top word of the result and the final subtraction.
inline void montFinish(Limb* r, Limb* v, Limb top, Limb carry, const Limb* m, unsigned n)
{
    v[n - 1] = top;
    montFinalSubtract(r, v, carry, m, n);
}

// r = a * b / R mod m, column by column with the reduction interleaved; a and b
// below m. The products of a column go to two accumulators so that two carry
// chains run side by side.
void montMul(Limb* r, const Limb* a, const Limb* b, const Limb* m, Limb inv, unsigned n)
{
    Limb t[kMaxLimbs];
    Limb v[kMaxLimbs];
    Limb c0 = 0, c1 = 0, c2 = 0;
    for (unsigned i = 0; i < n; ++i) {
        Limb e0 = 0, e1 = 0, e2 = 0;
        for (unsigned j = 0; j < i; ++j) {
            montMac(c0, c1, c2, a[j], b[i - j]);
            montMac(e0, e1, e2, t[j], m[i - j]);
        }
        montMac(c0, c1, c2, a[i], b[0]);
        montAdd3(c0, c1, c2, e0, e1, e2);
        t[i] = c0 * inv;
        montMac(c0, c1, c2, t[i], m[0]);
        montShift3(c0, c1, c2);
    }
    for (unsigned i = n; i < 2 * n - 1; ++i) {
        Limb e0 = 0, e1 = 0, e2 = 0;
        for (unsigned j = i - n + 1; j < n; ++j) {
            montMac(c0, c1, c2, a[j], b[i - j]);
            montMac(e0, e1, e2, t[j], m[i - j]);
        }
        montAdd3(c0, c1, c2, e0, e1, e2);
        v[i - n] = c0;
        montShift3(c0, c1, c2);
    }
    montFinish(r, v, c0, c1, m, n);
}

// r = a * a / R mod m: each cross product is taken once and doubled.
void montSqr(Limb* r, const Limb* a, const Limb*, const Limb* m, Limb inv, unsigned n)
{
    Limb t[kMaxLimbs];
    Limb v[kMaxLimbs];
    Limb c0 = 0, c1 = 0, c2 = 0;
    for (unsigned i = 0; i < 2 * n - 1; ++i) {
        const unsigned lo = i < n ? 0 : i - n + 1;
        Limb e0 = 0, e1 = 0, e2 = 0;
        for (unsigned j = lo; j < i - j; ++j)
            montMac(e0, e1, e2, a[j], a[i - j]);
        e2 = (e2 << 1) | (e1 >> (kW - 1));
        e1 = (e1 << 1) | (e0 >> (kW - 1));
        e0 <<= 1;
        if ((i & 1) == 0)
            montMac(e0, e1, e2, a[i / 2], a[i / 2]);
        const unsigned hi = i < n ? i : n;
        for (unsigned j = lo; j < hi; ++j)
            montMac(c0, c1, c2, t[j], m[i - j]);
        montAdd3(c0, c1, c2, e0, e1, e2);
        if (i < n) {
            t[i] = c0 * inv;
            montMac(c0, c1, c2, t[i], m[0]);
        } else {
            v[i - n] = c0;
        }
        montShift3(c0, c1, c2);
    }
    montFinish(r, v, c0, c1, m, n);
}

// The same two products with every loop laid out at compile time, for the
// common lengths: straight-line code without loop counters or bound checks
// runs about twice as fast as the loops above.
#if defined(__GNUC__)
#define GW_MONT_INLINE inline __attribute__((always_inline))
#else
#define GW_MONT_INLINE inline
#endif

struct MontAcc {
    Limb c0, c1, c2;
};

GW_MONT_INLINE void montMac(MontAcc& c, Limb a, Limb b) { montMac(c.c0, c.c1, c.c2, a, b); }

// Shifts the finished low word out of the accumulator.
GW_MONT_INLINE Limb montShift(MontAcc& c)
{
    Limb low = c.c0;
    montShift3(c.c0, c.c1, c.c2);
    return low;
}

template <unsigned N, unsigned I, unsigned Lo, unsigned... J>
GW_MONT_INLINE void montMulColumn(std::integer_sequence<unsigned, J...>, MontAcc& c, const Limb* a, const Limb* b,
                                  Limb* t, const Limb* m, Limb inv, Limb* v)
{
    MontAcc e = {0, 0, 0};
    (void)e;
    ((montMac(c, a[Lo + J], b[I - Lo - J]), montMac(e, t[Lo + J], m[I - Lo - J])), ...);
    if constexpr (I < N) {
        montMac(c, a[I], b[0]);
        montAdd3(c.c0, c.c1, c.c2, e.c0, e.c1, e.c2);
        t[I] = c.c0 * inv;
        montMac(c, t[I], m[0]);
        montShift(c);
    } else {
        montAdd3(c.c0, c.c1, c.c2, e.c0, e.c1, e.c2);
        v[I - N] = montShift(c);
    }
}

template <unsigned N, unsigned... I>
GW_MONT_INLINE void montMulColumns(std::integer_sequence<unsigned, I...>, MontAcc& c, const Limb* a, const Limb* b,
                                   Limb* t, const Limb* m, Limb inv, Limb* v)
{
    // Column I takes the terms j = lo .. hi-1 (the reduction term of a low column apart).
    (montMulColumn<N, I, (I < N ? 0 : I - N + 1)>(
         std::make_integer_sequence<unsigned, (I < N ? I : 2 * N - 1 - I)>(), c, a, b, t, m, inv, v),
     ...);
}

template <unsigned N>
void montMulFixed(Limb* r, const Limb* a, const Limb* b, const Limb* m, Limb inv, unsigned)
{
    Limb t[N], v[N];
    MontAcc c = {0, 0, 0};
    montMulColumns<N>(std::make_integer_sequence<unsigned, 2 * N - 1>(), c, a, b, t, m, inv, v);
    montFinish(r, v, c.c0, c.c1, m, N);
}

template <unsigned N, unsigned I, unsigned Lo, unsigned... J>
GW_MONT_INLINE void montSqrCross(std::integer_sequence<unsigned, J...>, MontAcc& e, const Limb* a)
{
    (montMac(e, a[Lo + J], a[I - Lo - J]), ...);
}

template <unsigned N, unsigned I, unsigned Lo, unsigned... J>
GW_MONT_INLINE void montSqrColumn(std::integer_sequence<unsigned, J...>, MontAcc& c, const Limb* a, Limb* t,
                                  const Limb* m, Limb inv, Limb* v)
{
    MontAcc e = {0, 0, 0};
    constexpr unsigned half = (I + 1) / 2;
    montSqrCross<N, I, Lo>(std::make_integer_sequence<unsigned, (half > Lo ? half - Lo : 0)>(), e, a);
    e.c2 = (e.c2 << 1) | (e.c1 >> (kW - 1));
    e.c1 = (e.c1 << 1) | (e.c0 >> (kW - 1));
    e.c0 <<= 1;
    if constexpr ((I & 1) == 0)
        montMac(e, a[I / 2], a[I / 2]);
    (montMac(c, t[Lo + J], m[I - Lo - J]), ...);
    montAdd3(c.c0, c.c1, c.c2, e.c0, e.c1, e.c2);
    if constexpr (I < N) {
        t[I] = c.c0 * inv;
        montMac(c, t[I], m[0]);
        montShift(c);
    } else {
        v[I - N] = montShift(c);
    }
}

template <unsigned N, unsigned... I>
GW_MONT_INLINE void montSqrColumns(std::integer_sequence<unsigned, I...>, MontAcc& c, const Limb* a, Limb* t,
                                   const Limb* m, Limb inv, Limb* v)
{
    (montSqrColumn<N, I, (I < N ? 0 : I - N + 1)>(
         std::make_integer_sequence<unsigned, (I < N ? I : 2 * N - 1 - I)>(), c, a, t, m, inv, v),
     ...);
}

template <unsigned N>
void montSqrFixed(Limb* r, const Limb* a, const Limb*, const Limb* m, Limb inv, unsigned)
{
    Limb t[N], v[N];
    MontAcc c = {0, 0, 0};
    montSqrColumns<N>(std::make_integer_sequence<unsigned, 2 * N - 1>(), c, a, t, m, inv, v);
    montFinish(r, v, c.c0, c.c1, m, N);
}

// v (non-negative, at most n limbs long) as n little-endian limbs.
bool montToLimbs(const mp_int* v, Limb* out, unsigned n)
{
    if (mp_isneg(v))
        return false;
    // Straight from the digits (going through bytes shifts the whole number once per byte).
    memset(out, 0, (size_t)n * sizeof(Limb));
    size_t pos = 0;
    for (int i = 0; i < v->used; ++i, pos += MP_DIGIT_BIT) {
        mp_digit d = v->dp[i];
        size_t at = pos;
        unsigned bits = MP_DIGIT_BIT;
        while (d) {
            const size_t limb = at / kW;
            const unsigned off = (unsigned)(at % kW);
            if (limb >= n)
                return false; // longer than n limbs
            out[limb] |= (Limb)d << off;
            const unsigned took = kW - off;
            if (took >= bits)
                break;
            d >>= took;
            bits -= took;
            at += took;
        }
    }
    return true;
}

bool montFromLimbs(const Limb* in, unsigned n, mp_int* out)
{
    unsigned char buf[kMaxLimbs * sizeof(Limb)] = {};
    const size_t bytes = (size_t)n * sizeof(Limb);
    for (unsigned i = 0; i < n; ++i) {
        unsigned char* p = buf + bytes - (i + 1) * sizeof(Limb);
        Limb x = in[i];
        for (unsigned k = sizeof(Limb); k-- > 0;) {
            p[k] = (unsigned char)x;
            x >>= 8;
        }
    }
    bool ok = mpFromBigEndian(out, buf, bytes);
    wipeSecret(buf, bytes);
    return ok;
}

// Bits [pos, pos + w) of e (n limbs), w below the limb width.
inline unsigned montWindow(const Limb* e, unsigned n, unsigned pos, unsigned w)
{
    const unsigned k = pos / kW, s = pos % kW;
    Limb v = e[k] >> s;
    if (s + w > kW && k + 1 < n)
        v |= e[k + 1] << (kW - s);
    return (unsigned)(v & (((Limb)1 << w) - 1));
}

} // namespace

bool mpFromBigEndian(mp_int* a, const unsigned char* bytes, size_t n)
{
    mp_zero(a);
    if (n == 0)
        return true;
    if (!bytes || n > (size_t)1 << 24)
        return false;
    const int digits = (int)((n * 8 + MP_DIGIT_BIT - 1) / MP_DIGIT_BIT);
    if (mp_grow(a, digits) != MP_OKAY)
        return false;
    // From the least significant byte up; a byte may straddle two digits.
    mp_digit acc = 0;
    int accBits = 0, d = 0;
    for (size_t i = n; i-- > 0;) {
        acc |= (mp_digit)bytes[i] << accBits;
        accBits += 8;
        if (accBits >= MP_DIGIT_BIT) {
            a->dp[d++] = acc & MP_MASK;
            accBits -= MP_DIGIT_BIT;
            acc = accBits ? (mp_digit)bytes[i] >> (8 - accBits) : 0;
        }
    }
    if (accBits)
        a->dp[d++] = acc & MP_MASK;
    for (int i = d; i < a->alloc; ++i)
        a->dp[i] = 0;
    a->used = d;
    a->sign = MP_ZPOS;
    mp_clamp(a);
    return true;
}

bool mpToBigEndian(const mp_int* a, unsigned char* out, size_t n)
{
    if (mp_isneg(a) || mp_ubin_size(a) > n)
        return false;
    memset(out, 0, n);
    const size_t bytes = mp_ubin_size(a);
    for (size_t k = 0; k < bytes; ++k) {
        const size_t bit = k * 8;
        const int d = (int)(bit / MP_DIGIT_BIT);
        const unsigned off = (unsigned)(bit % MP_DIGIT_BIT);
        unsigned v = (unsigned)(a->dp[d] >> off) & 0xFF;
        if (off + 8 > (unsigned)MP_DIGIT_BIT && d + 1 < a->used)
            v |= (unsigned)(a->dp[d + 1] << (MP_DIGIT_BIT - off)) & 0xFF;
        out[n - 1 - k] = (unsigned char)v;
    }
    return true;
}

MontgomeryModulus::MontgomeryModulus() : m_limbs(0), m_inv(0), m_mul(nullptr), m_sqr(nullptr)
{
    // A failed init leaves the modulus unusable: set() then fails.
    m_ready = mp_init(&m_modulus) == MP_OKAY;
}

MontgomeryModulus::~MontgomeryModulus()
{
    clear();
    if (m_ready)
        mp_clear(&m_modulus);
}

void MontgomeryModulus::clear()
{
    if (!m_mod.empty())
        wipeSecret(m_mod.data(), m_mod.size() * sizeof(Limb));
    if (!m_rr.empty())
        wipeSecret(m_rr.data(), m_rr.size() * sizeof(Limb));
    m_mod.clear();
    m_rr.clear();
    m_limbs = 0;
    m_inv = 0;
    m_mul = m_sqr = nullptr;
    if (m_ready)
        mp_zero(&m_modulus);
}

bool MontgomeryModulus::set(const mp_int* m)
{
    clear();
    const int bits = mp_count_bits(m);
    if (!m_ready || mp_isneg(m) || !mp_isodd(m) || bits < 2 || bits > kMaxBits || mp_copy(m, &m_modulus) != MP_OKAY)
        return false;
    const unsigned n = ((unsigned)bits + kW - 1) / kW;
    std::vector<Limb> mod(n), rr(n);
    if (!montToLimbs(m, mod.data(), n))
        return false;
    // -m^-1 mod 2^w by Newton's iteration: each step doubles the good bits.
    Limb x = mod[0];
    for (int i = 0; i < 6; ++i)
        x *= 2 - mod[0] * x;
    // 2^(w n / 4) R mod m, R = 2^(w n): a division with a quotient of a
    // quarter of the modulus' size.
    mp_int r2;
    if (mp_init(&r2) != MP_OKAY)
        return false;
    bool ok = mp_2expt(&r2, (int)(n * kW + n * kW / 4)) == MP_OKAY && mp_mod(&r2, m, &r2) == MP_OKAY &&
              montToLimbs(&r2, rr.data(), n);
    mp_clear(&r2);
    if (!ok)
        return false;
    m_inv = (Limb)0 - x;
    m_mod.swap(mod);
    m_limbs = n;
    m_mul = montMul;
    m_sqr = montSqr;
    // Laid-out code for the halves of 2048-bit keys, and of 4096-bit ones with whole 64-bit
    // words (with 32-bit words that code would be four times the size).
    if (n * kW == 1024) {
        m_mul = montMulFixed<1024 / kW>;
        m_sqr = montSqrFixed<1024 / kW>;
    }
#if defined(GW_MONT_WIDE_LIMBS)
    if (n * kW == 2048) {
        m_mul = montMulFixed<2048 / kW>;
        m_sqr = montSqrFixed<2048 / kW>;
    }
#endif
    // R^2 mod m with two Montgomery squarings: the square of 2^k R mod m is
    // 2^(2k) R mod m, so 2^(w n / 4) R becomes 2^(w n) R = R^2 (mod m). That
    // is cheaper than dividing a number twice the modulus' size, and than
    // more squarings from a smaller start.
    const Limb* m2 = m_mod.data();
    std::vector<Limb> acc(rr);
    m_sqr(acc.data(), acc.data(), acc.data(), m2, m_inv, n);
    m_sqr(acc.data(), acc.data(), acc.data(), m2, m_inv, n);
    m_rr.swap(acc);
    wipeSecret(rr.data(), rr.size() * sizeof(Limb));
    return true;
}

bool MontgomeryModulus::exptmod(const mp_int* base, const mp_int* exp, mp_int* out) const
{
    if (!m_limbs || mp_isneg(base) || mp_isneg(exp))
        return false;
    const unsigned n = m_limbs;
    const Limb* m = m_mod.data();
    const int expBits = mp_count_bits(exp);
    const unsigned en = expBits ? ((unsigned)expBits + kW - 1) / kW : 1;
    // Five-bit windows suit exponents of 512 bits and more; short ones need fewer table entries.
    const unsigned w = expBits > 256 ? 5 : expBits > 32 ? 4 : 1;
    const unsigned entries = 1u << w;
    std::vector<Limb> work((size_t)n * (entries + 4) + en);
    Limb* table = work.data();
    Limb* x = table + (size_t)n * entries;
    Limb* acc = x + n;
    Limb* pick = acc + n;
    Limb* one = pick + n;
    Limb* e = one + n;

    // The base below m, in Montgomery form.
    bool ok = true;
    mp_int reduced;
    if (mp_init(&reduced) != MP_OKAY)
        return false;
    const mp_int* b = base;
    if (mp_cmp(base, &m_modulus) != MP_LT) {
        ok = mp_mod(base, &m_modulus, &reduced) == MP_OKAY;
        b = &reduced;
    }
    ok = ok && montToLimbs(b, x, n) && (expBits == 0 || montToLimbs(exp, e, en));
    mp_clear(&reduced);
    if (!ok) {
        wipeSecret(work.data(), work.size() * sizeof(Limb));
        return false;
    }
    if (expBits == 0)
        e[0] = 0;

    memset(one, 0, n * sizeof(Limb));
    one[0] = 1;
    // table[0] = R mod m (one in Montgomery form), table[1] = x R mod m, table[k] = x^k R mod m.
    m_mul(table, one, m_rr.data(), m, m_inv, n);
    m_mul(table + n, x, m_rr.data(), m, m_inv, n);
    for (unsigned k = 2; k < entries; ++k)
        m_mul(table + (size_t)n * k, table + (size_t)n * (k - 1), table + n, m, m_inv, n);

    // Whole windows from the top; the first one may be short.
    const unsigned windows = expBits ? ((unsigned)expBits + w - 1) / w : 0;
    memcpy(acc, table, n * sizeof(Limb));
    for (unsigned k = windows; k-- > 0;) {
        const unsigned pos = k * w;
        const unsigned digit = montWindow(e, en, pos, w);
        if (k + 1 != windows) {
            for (unsigned s = 0; s < w; ++s)
                m_sqr(acc, acc, acc, m, m_inv, n);
        }
        // Read every entry, keep the one wanted.
        memset(pick, 0, n * sizeof(Limb));
        for (unsigned j = 0; j < entries; ++j) {
            const Limb mask = (Limb)0 - (Limb)(j == digit);
            const Limb* row = table + (size_t)n * j;
            for (unsigned i = 0; i < n; ++i)
                pick[i] |= row[i] & mask;
        }
        if (k + 1 == windows)
            memcpy(acc, pick, n * sizeof(Limb));
        else
            m_mul(acc, acc, pick, m, m_inv, n);
    }
    // Out of Montgomery form.
    m_mul(acc, acc, one, m, m_inv, n);
    ok = montFromLimbs(acc, n, out);
    wipeSecret(work.data(), work.size() * sizeof(Limb));
    return ok;
}

bool MontgomeryModulus::exptmodPublic(const mp_int* base, const mp_int* exp, mp_int* out) const
{
    if (!m_limbs || mp_isneg(base) || mp_isneg(exp))
        return false;
    const int expBits = mp_count_bits(exp);
    if (expBits == 0)
        return exptmod(base, exp, out);
    const unsigned n = m_limbs;
    const Limb* m = m_mod.data();
    const unsigned en = ((unsigned)expBits + kW - 1) / kW;
    std::vector<Limb> work((size_t)n * 3 + en);
    Limb* x = work.data();
    Limb* acc = x + n;
    Limb* one = acc + n;
    Limb* e = one + n;
    mp_int reduced;
    if (mp_init(&reduced) != MP_OKAY)
        return false;
    const mp_int* b = base;
    bool ok = true;
    if (mp_cmp(base, &m_modulus) != MP_LT) {
        ok = mp_mod(base, &m_modulus, &reduced) == MP_OKAY;
        b = &reduced;
    }
    ok = ok && montToLimbs(b, x, n) && montToLimbs(exp, e, en);
    mp_clear(&reduced);
    if (!ok)
        return false;
    memset(one, 0, n * sizeof(Limb));
    one[0] = 1;
    // x R mod m; the top bit of the exponent starts the accumulator.
    m_mul(x, x, m_rr.data(), m, m_inv, n);
    memcpy(acc, x, n * sizeof(Limb));
    for (int bit = expBits - 2; bit >= 0; --bit) {
        m_sqr(acc, acc, acc, m, m_inv, n);
        if ((e[bit / kW] >> (bit % kW)) & 1)
            m_mul(acc, acc, x, m, m_inv, n);
    }
    m_mul(acc, acc, one, m, m_inv, n);
    return montFromLimbs(acc, n, out);
}
