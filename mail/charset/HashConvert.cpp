// Byte-sequence map with packed bucket chains.
#include "charset/HashConvert.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Bytes of a chain up to and including its final 0.
unsigned chainBytes(const unsigned char* chain) {
    // A null bucket counts 0 bytes while an existing chain counts at least its final 0, so insert
    // can tell the two apart.
    if (!chain) return 0;
    const unsigned char* p = chain;
    while (*p) {
        unsigned keyLength = *p;
        unsigned valueLength = p[1 + keyLength];
        // Skips one entry: two length bytes plus key and value. A 2-byte key with a 1-byte value
        // takes 5 bytes.
        p += 2 + keyLength + valueLength;
    }
    return (unsigned)(p - chain) + 1;
}

}  // namespace

HashConvert::HashConvert() : m_asciiIdentity(0), m_bucketCount(0), m_buckets(nullptr) {}

HashConvert::~HashConvert() { clear(); }

int HashConvert::setNumBuckets(int count) {
    clear();
    if (count <= 0) return 0;
    // The parentheses set each pointer to null, the mark of an empty bucket. If the allocation
    // fails, the count stays 0 and insert returns false, though this method still returns 0.
    m_buckets = new (std::nothrow) unsigned char*[count]();
    if (m_buckets) m_bucketCount = count;
    return 0;
}

void HashConvert::clear() {
    for (int i = 0; i < m_bucketCount; ++i) delete[] m_buckets[i];
    delete[] m_buckets;
    m_buckets = nullptr;
    m_bucketCount = 0;
}

// Reads the first four key bytes as a little-endian number, so longer keys with the same start
// share a bucket. Key 41 30 gives 0x3041, which is bucket 0x41 of 256. Callers check m_bucketCount
// first, as 0 would divide by zero.
unsigned HashConvert::bucketOf(const unsigned char* key, unsigned keyLength) const {
    unsigned h = 0;
    for (unsigned i = 0; i < keyLength && i < 4; ++i) h |= (unsigned)key[i] << (8 * i);
    return h % (unsigned)m_bucketCount;
}

void HashConvert::lookup(const unsigned char* key, unsigned keyLength, unsigned char* out,
                         unsigned* outLength) const {
    *outLength = 0;
    // A missing key and a key stored with an empty value look alike to the caller: length 0, and
    // out is left untouched.
    if (!m_bucketCount || !key || keyLength == 0) return;
    const unsigned char* p = m_buckets[bucketOf(key, keyLength)];
    if (!p) return;
    while (*p) {
        unsigned k = *p;
        unsigned v = p[1 + k];
        // The lengths must match too, because 41 and 41 00 hash to the same bucket.
        if (k == keyLength && std::memcmp(p + 1, key, k) == 0) {
            if (v) std::memcpy(out, p + 2 + k, v);
            *outLength = v;
            return;
        }
        p += 2 + k + v;
    }
}

bool HashConvert::insert(const unsigned char* key, unsigned keyLength, const unsigned char* value,
                         unsigned valueLength) {
    // A key length of 0 would read as the end of the chain, and lengths above 255 don't fit their
    // single byte.
    if (!m_bucketCount || !key || keyLength == 0 || keyLength > 255 || valueLength > 255) return false;
    unsigned bucket = bucketOf(key, keyLength);
    unsigned char*& chain = m_buckets[bucket];
    unsigned old = chainLength((int)bucket);
    unsigned used = old ? old - 1 : 0;     // without the final 0
    // The 3 extra bytes are the two length bytes and the new final 0.
    unsigned char* block = new (std::nothrow) unsigned char[used + keyLength + valueLength + 3];
    if (!block) return false;               // the map stays as it was
    if (used) std::memcpy(block, chain, used);
    unsigned char* p = block + used;
    *p++ = (unsigned char)keyLength;
    std::memcpy(p, key, keyLength);
    p += keyLength;
    *p++ = (unsigned char)valueLength;
    if (valueLength) std::memcpy(p, value, valueLength);
    p += valueLength;
    *p = 0;
    delete[] chain;
    chain = block;
    return true;
}

// Drops each entry with this key, duplicates included, and keeps the others in order.
void HashConvert::remove(const unsigned char* key, unsigned keyLength) {
    if (!m_bucketCount || !key || keyLength == 0) return;
    unsigned char*& chain = m_buckets[bucketOf(key, keyLength)];
    if (!chain) return;
    std::vector<unsigned char> kept;
    for (const unsigned char* p = chain; *p;) {
        unsigned k = *p;
        unsigned v = p[1 + k];
        if (!(k == keyLength && std::memcmp(p + 1, key, k) == 0)) kept.insert(kept.end(), p, p + 2 + k + v);
        p += 2 + k + v;
    }
    // When no entry is left, the bucket goes back to null instead of holding a lone 0.
    unsigned char* block = nullptr;
    if (!kept.empty()) {
        block = new (std::nothrow) unsigned char[kept.size() + 1];
        if (!block) return;                 // the map stays as it was
        std::memcpy(block, kept.data(), kept.size());
        block[kept.size()] = 0;
    }
    delete[] chain;
    chain = block;
}

void HashConvert::addReversed(HashConvert& target) const {
    for (int b = 0; b < m_bucketCount; ++b) {
        for (const unsigned char* p = m_buckets[b]; p && *p;) {
            unsigned k = *p;
            unsigned v = p[1 + k];
            // An empty value can't become a key, so such entries are skipped. If two keys share a
            // value, a lookup in target finds the one added first.
            if (v) target.insert(p + 2 + k, v, p + 1, k);
            p += 2 + k + v;
        }
    }
}

unsigned HashConvert::chainLength(int bucket) const {
    if (bucket < 0 || bucket >= m_bucketCount) return 0;
    return chainBytes(m_buckets[bucket]);
}
