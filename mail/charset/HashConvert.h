// A map from short byte sequences to short byte sequences (a code unit or
// the bytes of a character), each bucket one packed block of entries:
// key length, key, value length, value, ..., and a final 0.
#pragma once

class HashConvert {
public:
    HashConvert();
    virtual ~HashConvert();

    HashConvert(const HashConvert&) = delete;
    HashConvert& operator=(const HashConvert&) = delete;

    int setNumBuckets(int count);   // clears, then count empty buckets; returns 0
    void clear();

    // Copies the value of the first entry added with this key into out (room
    // for the longest value) and sets outLength; 0 when there is none.
    void lookup(const unsigned char* key, unsigned keyLength, unsigned char* out, unsigned* outLength) const;
    // Keys are 1 to 255 bytes, values 0 to 255; the entry goes after the
    // others of its bucket. False when the entry was not stored.
    bool insert(const unsigned char* key, unsigned keyLength, const unsigned char* value, unsigned valueLength);
    void remove(const unsigned char* key, unsigned keyLength);
    // Adds to target every entry of this map with key and value exchanged,
    // buckets in order, entries of a bucket in the order they were added.
    void addReversed(HashConvert& target) const;

    unsigned chainLength(int bucket) const;
    int numBuckets() const { return m_bucketCount; }
    bool asciiIdentity() const { return m_asciiIdentity != 0; }
    void setAsciiIdentity(bool on) { m_asciiIdentity = on ? 1 : 0; }

private:
    unsigned bucketOf(const unsigned char* key, unsigned keyLength) const;

    unsigned char m_asciiIdentity;
    int m_bucketCount;
    unsigned char** m_buckets;
};
