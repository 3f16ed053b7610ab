// The compressed blob container: header checks and the bzip2 payload.
#include "core/DataBuffer.h"
#include "core/MailBzip2.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bzip2(const std::string& data)
{
    // Compressed data can be larger than its source. bzip2 needs room for one percent more plus
    // 600 bytes, and this leaves a little extra.
    std::vector<unsigned char> out(data.size() + data.size() / 100 + 700);
    unsigned n = (unsigned)out.size();
    // n carries the capacity in and the real size out, which is why the vector is cut to n
    // afterwards.
    EXPECT_EQ(BZ_OK, BZ2_bzBuffToBuffCompress((char*)out.data(), &n, (char*)data.data(), (unsigned)data.size(), 9, 0,
                                              0));
    out.resize(n);
    return out;
}

// Builds an eight-byte header, magic then length, each with its low byte first, and puts the
// stream behind it. B394A7E1 is thus stored as E1 A7 94 B3.
std::vector<unsigned char> blob(uint32_t magic, uint32_t length, const std::vector<unsigned char>& stream)
{
    std::vector<unsigned char> b;
    for (int i = 0; i < 4; ++i)
        b.push_back((unsigned char)(magic >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        b.push_back((unsigned char)(length >> (8 * i)));
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

TEST(CompressedBlob, Unwrap)
{
    std::string table;
    for (int i = 0; i < 5000; ++i)
        table += (char)(i % 251);
    const std::string hundred(100, 'h');
    std::vector<unsigned char> good = bzip2(table);
    std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
    // The stored length acts as an upper limit: 100 bytes under a length of 150 are accepted,
    // under a length of 10 they are refused. Empty input succeeds, but four or seven bytes are too
    // few for the header and fail.
    struct Case {
        const char* name;
        std::vector<unsigned char> in;
        bool ok;
        std::string out;
    } cases[] = {
        {"table", blob(0xB394A7E1, (uint32_t)table.size(), good), true, table},
        {"empty input", {}, true, ""},
        {"four bytes", {0xE1, 0xA7, 0x94, 0xB3}, false, ""},
        {"seven bytes", {0xE1, 0xA7, 0x94, 0xB3, 1, 0, 0}, false, ""},
        {"big-endian magic", blob(0xE1A794B3, (uint32_t)table.size(), good), false, ""},
        {"length too small for the stream", blob(0xB394A7E1, 10, bzip2(hundred)), false, ""},
        {"stream shorter than the length", blob(0xB394A7E1, 150, bzip2(hundred)), true, hundred},
        {"truncated stream", blob(0xB394A7E1, (uint32_t)table.size(), truncated), false, ""},
        {"not bzip2", blob(0xB394A7E1, 4, {'n', 'o', 'p', 'e', '!', '!'}), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataBuffer in, out;
        in.append(c.in.data(), (unsigned)c.in.size());
        // Old content must be replaced: if the result were appended, the comparison below would
        // fail.
        out.append("stale", 5);
        EXPECT_EQ(c.ok, MailBzip2().unwrapBzip2Blob(in, out));
        // Output after a failure is not compared, so the empty text in those rows promises
        // nothing.
        if (c.ok) {
            EXPECT_TRUE(std::string((const char*)out.getData(), out.getSize()) == c.out);
        }
    }
}

} // namespace
