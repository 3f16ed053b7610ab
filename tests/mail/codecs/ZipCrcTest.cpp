// CRC-32: the standard check value, the running form, the text guess.
#include "core/ZipCRC.h"

#include <gtest/gtest.h>

#include <string>

#ifdef GW_HAVE_ZLIB_ORACLE
#include <zlib.h>
#endif

namespace {

// Checks one-call CRC-32 results against known values, then requires a running sum over uneven
// pieces of one string to end at the same value. The running form goes through beginStream,
// moreData for the pieces in order, then getCrc.
TEST(ZipCrc, CheckValueAndRunningForm)
{
    EXPECT_EQ(0xCBF43926u, ZipCRC::calcCrc32("123456789", 9, nullptr));
    EXPECT_EQ(0x414FA339u, ZipCRC::calcCrc32("The quick brown fox jumps over the lazy dog", 43, nullptr));
    short flag = 7;
    EXPECT_EQ(0u, ZipCRC::calcCrc32("x", 0, &flag));
    EXPECT_EQ(7, flag);

    std::string data;
    for (int i = 0; i < 1000; ++i)
        data += (char)(i * 7 + i / 13);
    ZipCRC crc;
    crc.beginStream();
    size_t pos = 0;
    // The piece sizes add up to 1000, the full length of data.
    for (size_t piece : {1u, 2u, 3u, 16u, 17u, 100u, 861u}) {
        crc.moreData(data.data() + pos, (unsigned)piece);
        pos += piece;
    }
    ASSERT_EQ(data.size(), pos);
    // A null pointer must leave the running value alone, even with a non-zero count.
    crc.moreData(nullptr, 5);
    EXPECT_EQ(ZipCRC::calcCrc32(data.data(), (unsigned)data.size(), nullptr), crc.getCrc());
#ifdef GW_HAVE_ZLIB_ORACLE
    EXPECT_EQ((uint32_t)crc32(0, (const Bytef*)data.data(), (uInt)data.size()), crc.getCrc());
#endif
}

TEST(ZipCrc, BinaryGuess)
{
    // 25 high bytes in 125 are exactly a fifth and give 0; 26 in 126 pass a fifth and give 1.
    struct Case {
        int text;
        int binary;
        short expected;
    } cases[] = {{100, 25, 0}, {100, 26, 1}, {0, 1, 1}, {3, 0, 0}};
    for (const Case& c : cases) {
        std::string data(c.text, 'a');
        data += std::string(c.binary, (char)200);
        short flag = -1;
        ZipCRC::calcCrc32(data.data(), (unsigned)data.size(), &flag);
        EXPECT_EQ(c.expected, flag) << c.text << " text, " << c.binary << " binary";
    }
}

} // namespace
