/*
 * Computes digests, HMACs and password-derived keys with a hash picked by numeric id. Names become
 * ids first, a digest length of 0 marks an id that cannot be computed, and one dispatcher calls
 * the hash classes. HMAC is built on that dispatcher, and both key derivations clear their output,
 * check the bounds and resolve the hash before deriving. PBKDF2 runs on copied hash states for
 * SHA-1, SHA-2 and MD5, and on the plain HMAC for the one hash left, MD2.
 */
#include "crypto/DigestAlg.h"

#include <cstring>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "crypto/Md2.h"
#include "crypto/Md5.h"
#include "crypto/Sha1.h"
#include "crypto/Sha2.h"
#include "crypto/WipeSecret.h"

namespace {
// Indexed by hash id, so the order must follow the ids. Entry 0 is null and must not be read;
// nameFromId rejects id 0 before indexing.
const char* const kHashNames[] = {nullptr,     "sha1",      "sha384",    "sha512",    "md2",
                                  "md5",       "haval",     "sha256",    "md4",       "ripemd128",
                                  "ripemd160", "ripemd256", "ripemd320", "GOST R 34.11-94"};
}

int DigestAlg::idFromName(const char* name) {
    StringBuffer n(name ? name : "");
    n.trim2();
    n.removeCharOccurances(' ');
    n.removeCharOccurances('\t');
    n.removeCharOccurances('-');
    n.toLowerCase();
    n.replaceAllOccurances("digest", nullptr);
    // Matching is by substring, so a decorated name still resolves: "HMAC-SHA-256" has become
    // "hmacsha256" by now and gives 7, while a bare "sha" matches nothing and gives 0.
    static const struct { const char* text; int id; } kRules[] = {
        {"sha1", 1}, {"md2", 4}, {"md5", 5}, {"sha256", 7}, {"sha384", 2}, {"sha512", 3}, {"gost", 13},
    };
    for (const auto& r : kRules)
        if (n.containsSubstringNoCase(r.text)) return r.id;
    // A hash this library cannot compute is no hash at all: callers fail
    // instead of silently hashing with SHA-1.
    return 0;
}

bool DigestAlg::nameFromId(int id, StringBuffer& out) {
    // Ids such as 6 or 13 get a name although digest fails for them. An id outside the table
    // appends sha1 but returns false, so only the result tells this fallback from a real id 1.
    if (id >= 1 && id <= 13) {
        out.append(kHashNames[id]);
        return true;
    }
    out.append("sha1");
    return false;
}

void hashAlgorithmName(int id, StringBuffer& out) { DigestAlg::nameFromId(id, out); }

unsigned DigestAlg::digestLength(int id) {
    switch (id) {
        case 2: return 48;
        case 3: return 64;
        case 4:
        case 5: return 16;
        case 7: return 32;
        case 1: return 20;
        // Ids without an implementation here (haval, md4, ripemd, GOST).
        default: return 0;
    }
}

bool DigestAlg::digest(const void* data, uint32_t len, int hashId, DataBuffer& out) {
    out.clear();
    switch (hashId) {
        case 2: return Sha2::sha384Bytes(data, len, out);
        case 3: return Sha2::sha512Bytes(data, len, out);
        case 4: return Md2::digestBytes(data, len, out);
        // MD5 writes to a raw array rather than a DataBuffer, hence the separate append.
        case 5: {
            unsigned char d[16];
            Md5::digestBytes(data, len, d);
            return out.append(d, 16);
        }
        case 7: return Sha2::sha256Bytes(data, len, out);
        case 1: return Sha1::digestBytes(data, len, out);
        default: return false;
    }
}

// Computes H((k ^ 0x5c) || H((k ^ 0x36) || data)), where k is the key brought to blockLen bytes
// and each XOR applies to every byte of it.
bool DigestAlg::hmac(const void* data, uint32_t len, const void* key, uint32_t keyLen, int hashId, DataBuffer& out) {
    out.clear();
    // SHA-384 and SHA-512 work on 128-byte blocks, which the padded key has to fill.
    const unsigned blockLen = (hashId == 2 || hashId == 3) ? 128 : 64;
    unsigned char k[128];
    memset(k, 0, sizeof k);
    // Only a key longer than the block is hashed. With SHA-256 a 64-byte key is used as it is,
    // while a 65-byte key becomes its 32-byte digest followed by 32 zeros from the memset.
    if (keyLen > blockLen) {
        DataBuffer hashed;
        if (!digest(key, keyLen, hashId, hashed)) return false;
        unsigned n = digestLength(hashId);
        if (n > hashed.getSize()) n = hashed.getSize();
        if (n > blockLen) n = blockLen;
        memcpy(k, hashed.getData(), n);
    } else if (key && keyLen) {
        memcpy(k, key, keyLen);
    }
    DataBuffer inner;
    if (!inner.ensureCapacity(blockLen + len)) return false;
    for (unsigned i = 0; i < blockLen; ++i) inner.appendChar(static_cast<unsigned char>(k[i] ^ 0x36));
    if (!inner.append(data, len)) return false;
    DataBuffer innerHash;
    if (!digest(inner.getData(), inner.getSize(), hashId, innerHash)) return false;
    DataBuffer outer;
    for (unsigned i = 0; i < blockLen; ++i) outer.appendChar(static_cast<unsigned char>(k[i] ^ 0x5c));
    if (!outer.appendBuffer(innerHash)) return false;
    inner.secureClear();
    memset(k, 0, sizeof k);
    return digest(outer.getData(), outer.getSize(), hashId, out);
}

namespace {
bool checkBounds(int iterations, int dkLen, LogBase& log) {
    if (iterations > Pkcs5::kMaxIterations) {
        log.LogError("Iteration count is too large.");
        log.LogDataLong("iterations", iterations);
        return false;
    }
    // Negative lengths must stop here because both derivations cast dkLen to unsigned. Zero
    // passes, and Pbkdf2 then computes no block and returns true with out empty.
    if (dkLen < 0 || dkLen > Pkcs5::kMaxDerivedKeyLength) {
        log.LogError("Derived key length is out of range.");
        log.LogDataLong("dkLen", dkLen);
        return false;
    }
    return true;
}
}  // namespace

bool Pkcs5::Pbkdf1(const char* password, const char* hashName, const DataBuffer& salt, int iterations, int dkLen,
                   DataBuffer& out, LogBase& log) {
    out.clear();
    if (!checkBounds(iterations, dkLen, log)) return false;
    int hashId = DigestAlg::idFromName(hashName);
    if (DigestAlg::digestLength(hashId) == 0) {
        log.LogError("Unsupported hash algorithm.");
        log.LogData("hashAlg", hashName ? hashName : "");
        return false;
    }
    DataBuffer input;
    if (password) input.append(password, static_cast<unsigned>(strlen(password)));
    input.appendBuffer(salt);
    DataBuffer t;
    if (!DigestAlg::digest(input.getData(), input.getSize(), hashId, t)) return false;
    input.secureClear();
    // The digest of password and salt above counts as the first iteration, so 1000 iterations make
    // 999 passes here.
    for (int i = 1; i < iterations; ++i) {
        DataBuffer next;
        if (!DigestAlg::digest(t.getData(), t.getSize(), hashId, next)) return false;
        t.takeOwnership(next);
    }
    // PBKDF1 cannot yield more than one digest: asking for 32 bytes with SHA-1 gives 20 and no
    // error, so a caller that needs an exact length must check the size of out.
    unsigned n = static_cast<unsigned>(dkLen) < t.getSize() ? static_cast<unsigned>(dkLen) : t.getSize();
    return out.append(t.getData(), n);
}

namespace {
// The incremental hashers behind one interface, for the keyed states PBKDF2 copies.
struct Pbkdf2Sha1 {
    Sha1 h;
    Pbkdf2Sha1() { h.init(); }
    void add(const void* p, uint32_t n) { h.update(p, n); }
    void end(unsigned char* out) { h.finalRaw(out); }
};
// The variant is fixed at construction and travels with each copy, so pbkdf2Keyed needs only the
// block and digest lengths to match it.
struct Pbkdf2Sha2 {
    Sha2 h;
    explicit Pbkdf2Sha2(Sha2::Kind kind) : h(kind) {}
    void add(const void* p, uint32_t n) { h.update(p, n); }
    void end(unsigned char* out) { h.final(out); }
};
struct Pbkdf2Md5 {
    Md5 h;
    Pbkdf2Md5() { h.init(); }
    void add(const void* p, uint32_t n) { h.update(p, n); }
    void end(unsigned char* out) { h.final(out); }
};

// PBKDF2 with HMAC whose keyed inner and outer states are made once: each iteration
// then hashes only its own bytes (two blocks) instead of keying both hashes again.
template <class H>
bool pbkdf2Keyed(const H& fresh, unsigned blockLen, unsigned hLen, const char* password, unsigned pLen,
                 const DataBuffer& salt, int iterations, unsigned dkLen, DataBuffer& out) {
    // Sized for the largest case, SHA-512 with its 128-byte block and 64-byte digest. The zeros in
    // k are the padding HMAC requires after a short password.
    unsigned char k[128] = {}, pad[128], u[64], t[64], ih[64];
    if (pLen > blockLen) {
        H kh = fresh;
        kh.add(password, pLen);
        kh.end(k);
    } else if (pLen) {
        memcpy(k, password, pLen);
    }
    H inner = fresh, outer = fresh;
    for (unsigned i = 0; i < blockLen; ++i) pad[i] = static_cast<unsigned char>(k[i] ^ 0x36);
    inner.add(pad, blockLen);
    for (unsigned i = 0; i < blockLen; ++i) pad[i] = static_cast<unsigned char>(k[i] ^ 0x5c);
    outer.add(pad, blockLen);
    // Rounds up: 48 bytes from SHA-1 need (48 + 19) / 20 = 3 blocks, the last of them used in
    // part.
    const unsigned blocks = (dkLen + hLen - 1) / hLen;
    bool ok = true;
    for (unsigned i = 1; i <= blocks && ok; ++i) {
        // The block index follows the salt as four big-endian bytes and starts at 1, so the first
        // block appends 0, 0, 0, 1.
        const unsigned char be[4] = {static_cast<unsigned char>(i >> 24), static_cast<unsigned char>(i >> 16),
                                     static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i)};
        // Work on copies only: inner and outer have absorbed just their pads and must stay that
        // way for the iterations and blocks that follow.
        H c = inner;
        if (salt.getSize()) c.add(salt.getData(), salt.getSize());
        c.add(be, 4);
        c.end(ih);
        H o = outer;
        o.add(ih, hLen);
        o.end(u);
        memcpy(t, u, hLen);
        // Each pass computes the HMAC of the previous u and folds it into t, which started as the
        // first u. The result is the XOR of all iterations, not the last one.
        for (int j = 2; j <= iterations; ++j) {
            c = inner;
            c.add(u, hLen);
            c.end(ih);
            o = outer;
            o.add(ih, hLen);
            o.end(u);
            for (unsigned x = 0; x < hLen; ++x) t[x] ^= u[x];
        }
        // Relies on out being empty at entry, since its size counts the bytes derived so far. In
        // the 48-byte SHA-1 case the third block finds 40 and adds 8.
        const unsigned want = dkLen - out.getSize();
        ok = out.append(t, want < hLen ? want : hLen);
    }
    // A failed append ends the loop through ok instead of returning, so these wipes run on that
    // path too.
    wipeSecret(k, sizeof k);
    wipeSecret(pad, sizeof pad);
    wipeSecret(u, sizeof u);
    wipeSecret(t, sizeof t);
    wipeSecret(ih, sizeof ih);
    return ok;
}
}  // namespace

bool Pkcs5::Pbkdf2(const char* password, const char* hashName, const DataBuffer& salt, int iterations, int dkLen,
                   DataBuffer& out, LogBase& log) {
    out.clear();
    if (!checkBounds(iterations, dkLen, log)) return false;
    int hashId = DigestAlg::idFromName(hashName);
    unsigned hLen = DigestAlg::digestLength(hashId);
    if (hLen == 0) {
        log.LogError("Unsupported hash algorithm.");
        log.LogData("hashAlg", hashName ? hashName : "");
        return false;
    }
    // A null password derives the same key as an empty one.
    unsigned pLen = password ? static_cast<unsigned>(strlen(password)) : 0;
    switch (hashId) {
        case 1: return pbkdf2Keyed(Pbkdf2Sha1(), 64, hLen, password, pLen, salt, iterations, (unsigned)dkLen, out);
        case 5: return pbkdf2Keyed(Pbkdf2Md5(), 64, hLen, password, pLen, salt, iterations, (unsigned)dkLen, out);
        case 7:
            return pbkdf2Keyed(Pbkdf2Sha2(Sha2::kSha256), 64, hLen, password, pLen, salt, iterations, (unsigned)dkLen,
                               out);
        // SHA-384 takes the 128-byte block of SHA-512 although its digest has 48 bytes; the two
        // lengths are independent.
        case 2:
            return pbkdf2Keyed(Pbkdf2Sha2(Sha2::kSha384), 128, hLen, password, pLen, salt, iterations,
                               (unsigned)dkLen, out);
        case 3:
            return pbkdf2Keyed(Pbkdf2Sha2(Sha2::kSha512), 128, hLen, password, pLen, salt, iterations,
                               (unsigned)dkLen, out);
        default: break;
    }
    // Reached for MD2 alone, which has no incremental wrapper above. The scheme is the same, but
    // hmac keys both hashes anew on every iteration.
    unsigned blocks = (static_cast<unsigned>(dkLen) + hLen - 1) / hLen;
    for (unsigned i = 1; i <= blocks; ++i) {
        DataBuffer first;
        first.appendBuffer(salt);
        unsigned char be[4] = {static_cast<unsigned char>(i >> 24), static_cast<unsigned char>(i >> 16),
                               static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i)};
        first.append(be, 4);
        DataBuffer u;
        // The password is the HMAC key; the salt with the block index is the message.
        if (!DigestAlg::hmac(first.getData(), first.getSize(), password, pLen, hashId, u)) return false;
        DataBuffer t;
        t.appendBuffer(u);
        for (int j = 2; j <= iterations; ++j) {
            DataBuffer next;
            if (!DigestAlg::hmac(u.getData(), u.getSize(), password, pLen, hashId, next)) return false;
            for (unsigned k = 0; k < t.getSize() && k < next.getSize(); ++k) t.getData()[k] ^= next.getData()[k];
            u.takeOwnership(next);
        }
        unsigned want = static_cast<unsigned>(dkLen) - out.getSize();
        if (!out.append(t.getData(), want < t.getSize() ? want : t.getSize())) return false;
    }
    return true;
}
