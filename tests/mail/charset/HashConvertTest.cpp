// The byte-sequence map: first entry wins, removal, hashing, reversal.
#include "charset/HashConvert.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string find(const HashConvert& map, const std::string& key) {
    unsigned char out[255];
    // Set to a value that lookup must overwrite. A missing key has to give length 0, or the string
    // built below would hold 99 bytes that were not written.
    unsigned length = 99;
    map.lookup((const unsigned char*)key.data(), (unsigned)key.size(), out, &length);
    return std::string((const char*)out, length);
}

bool put(HashConvert& map, const std::string& key, const std::string& value) {
    return map.insert((const unsigned char*)key.data(), (unsigned)key.size(), (const unsigned char*)value.data(),
                      (unsigned)value.size());
}

TEST(HashConvert, FirstEntryWinsAndRemoveReplaces) {
    HashConvert map;
    map.setNumBuckets(7);
    EXPECT_TRUE(put(map, "ab", "1"));
    // A second insert for the same key reports success, but lookup keeps finding the first value.
    EXPECT_TRUE(put(map, "ab", "2"));
    EXPECT_EQ("1", find(map, "ab"));
    map.remove((const unsigned char*)"ab", 2);
    // Empty and not "2": remove takes out both entries of the key, so the later one does not come
    // to light.
    EXPECT_EQ("", find(map, "ab"));
    put(map, "ab", "3");
    EXPECT_EQ("3", find(map, "ab"));
    // Other keys of the bucket survive a removal.
    put(map, "ho", "x");
    put(map, "ab", "4");
    map.remove((const unsigned char*)"ab", 2);
    EXPECT_EQ("x", find(map, "ho"));
    EXPECT_EQ("", find(map, "ab"));
}

TEST(HashConvert, EmptyBucketAfterRemovingItsOnlyEntry) {
    HashConvert map;
    map.setNumBuckets(269);
    const unsigned char key[] = {0x41};
    const unsigned char value[] = {0x80, 0x81};
    map.insert(key, 1, value, 2);
    // Counted as key length, key, value length, value and one closing byte: 1 + 1 + 1 + 2 + 1 = 6.
    // An emptied chain measures 0, without the closing byte.
    EXPECT_EQ(1u + 1 + 1 + 2 + 1, map.chainLength(0x41));
    map.remove(key, 1);
    EXPECT_EQ(0u, map.chainLength(0x41));
    // Removing a key that is not there leaves the chain as it was.
    map.insert(key, 1, value, 2);
    // The bytes are 4E 01, read low byte first as 0x014E = 334, and 334 % 269 = 65 = 0x41.
    const unsigned char other[] = {0x41 + 269 - 256, 1};   // same bucket, other key
    map.remove(other, 2);
    EXPECT_EQ(6u, map.chainLength(0x41));
}

TEST(HashConvert, OneAndTwoByteKeysShareABucketButDiffer) {
    HashConvert map;
    map.setNumBuckets(283);
    put(map, std::string("A", 1), "one");
    // The length is given because the zero byte belongs to the key. 0x0041 is the same number as
    // 'A', so only the stored key length tells the two entries apart.
    put(map, std::string("A\0", 2), "two");
    EXPECT_EQ("one", find(map, std::string("A", 1)));
    EXPECT_EQ("two", find(map, std::string("A\0", 2)));
    EXPECT_EQ((1u + 1 + 1 + 3) + (1 + 2 + 1 + 3) + 1, map.chainLength('A'));
}

TEST(HashConvert, NoBucketsFindsAndStoresNothing) {
    HashConvert map;
    EXPECT_FALSE(put(map, "a", "b"));
    EXPECT_EQ("", find(map, "a"));
    EXPECT_EQ(0u, map.chainLength(0));
}

TEST(HashConvert, ReversedMapKeepsTheFirstInBucketOrder) {
    HashConvert map;
    map.setNumBuckets(5);
    // (03 04) lands in bucket 0x0403 % 5 = 2, before (01 02) in 0x0201 % 5 = 3.
    put(map, "\x01\x02", "\x80");
    put(map, "\x03\x04", "\x80");
    HashConvert reversed;
    reversed.setNumBuckets(5);
    map.addReversed(reversed);
    // (01 02) was inserted first, yet (03 04) wins, because the reversed map is filled bucket by
    // bucket and keeps the first entry it gets for 80.
    EXPECT_EQ("\x03\x04", find(reversed, "\x80"));
}

}  // namespace
