// Raw DEFLATE decoding: hand-built streams for the format's corners, and
// (natively) streams written by zlib as the reference encoder.
#include "core/DataBuffer.h"
#include "core/InflateState2.h"
#include "core/MailDeflate.h"
#include "RandomBytes.h"
#include "RecordingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef GW_HAVE_ZLIB_ORACLE
#include <zlib.h>
#endif

namespace {

// Writes DEFLATE bit fields: header fields least significant bit first,
// Huffman codes most significant bit first.
class BitWriter {
public:
    void bits(unsigned value, unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            bit((value >> i) & 1);
    }
    void code(unsigned code, unsigned len)
    {
        for (unsigned i = len; i-- > 0;)
            bit((code >> i) & 1);
    }
    void bytes(const std::vector<unsigned char>& b)
    {
        m_used = 0;
        m_out.insert(m_out.end(), b.begin(), b.end());
    }
    // Fixed-code literal/length symbol.
    void fixedSymbol(unsigned sym)
    {
        if (sym < 144)
            code(0x30 + sym, 8);
        else if (sym < 256)
            code(0x190 + sym - 144, 9);
        else if (sym < 280)
            code(sym - 256, 7);
        else
            code(0xC0 + sym - 280, 8);
    }
    std::vector<unsigned char> m_out;

private:
    void bit(unsigned b)
    {
        if (m_used == 0)
            m_out.push_back(0);
        m_out.back() |= (unsigned char)(b << m_used);
        m_used = (m_used + 1) & 7;
    }
    unsigned m_used = 0;
};

struct InflateResult {
    bool ok;
    std::string out;
    RecordingLog log;
};

void runInflate(const std::vector<unsigned char>& in, InflateResult& r)
{
    DataBuffer src, dst;
    src.append(in.data(), (unsigned)in.size());
    r.ok = MailDeflate().inflateBuffer(src, dst, r.log);
    r.out.assign((const char*)dst.getData(), dst.getSize());
}

// A dynamic block: literals 'a','b', end-of-block and length-3 symbol 257,
// all with 2-bit codes; the distance code is given by the caller.
std::vector<unsigned char> dynamicBlock(const std::vector<unsigned>& distLengths, unsigned distSymbolCode)
{
    BitWriter w;
    w.bits(1, 1);  // last
    w.bits(2, 2);  // dynamic
    w.bits(1, 5);  // 258 literal/length codes
    w.bits((unsigned)distLengths.size() - 1, 5);
    w.bits(14, 4);  // 18 code-length code lengths
    // Code-length code: symbols 0, 1, 2, 18 with length 2 (codes 00, 01, 10, 11).
    const unsigned order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    for (unsigned s : order)
        w.bits(s == 0 || s == 1 || s == 2 || s == 18 ? 2 : 0, 3);
    auto len = [&](unsigned l) { w.code(l, 2); };  // lengths 0..2 have codes 0..2
    auto zeros = [&](unsigned n) {
        while (n >= 11) {
            unsigned run = n > 138 ? 138 : n;
            w.code(3, 2);
            w.bits(run - 11, 7);
            n -= run;
        }
        while (n--)
            len(0);
    };
    zeros(97);
    len(2);  // 'a' 00
    len(2);  // 'b' 01
    zeros(256 - 99);
    len(2);  // 256 10
    len(2);  // 257 11
    for (unsigned l : distLengths)
        len(l);
    w.code(0, 2);  // 'a'
    w.code(1, 2);  // 'b'
    w.code(3, 2);  // length 3
    w.code(distSymbolCode, 1);
    w.code(2, 2);  // end of block
    return w.m_out;
}

// A dynamic block whose literal/length code holds end-of-block alone (a 1-bit code, so the
// code is incomplete), with one distance code; its data is that end-of-block.
std::vector<unsigned char> endOfBlockOnly()
{
    BitWriter w;
    w.bits(1, 1);   // last
    w.bits(2, 2);   // dynamic
    w.bits(0, 5);   // 257 literal/length codes
    w.bits(0, 5);   // 1 distance code
    w.bits(14, 4);  // 18 code-length code lengths
    const unsigned order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    for (unsigned s : order)
        w.bits(s == 0 || s == 1 || s == 2 || s == 18 ? 2 : 0, 3);
    for (unsigned n = 256; n;) {
        unsigned run = n > 138 ? 138 : n;
        w.code(3, 2);
        w.bits(run - 11, 7);
        n -= run;
    }
    w.code(1, 2);  // 256: length 1
    w.code(1, 2);  // distance 0: length 1
    w.code(0, 1);  // end of block
    return w.m_out;
}

// A dynamic block whose complete literal/length code holds 'a' and 'b' (one bit each) and no
// end-of-block, with its data a, b, a: the block can never end.
std::vector<unsigned char> noEndOfBlock()
{
    BitWriter w;
    w.bits(1, 1);   // last
    w.bits(2, 2);   // dynamic
    w.bits(0, 5);   // 257 literal/length codes
    w.bits(0, 5);   // 1 distance code
    w.bits(14, 4);  // 18 code-length code lengths
    const unsigned order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    for (unsigned s : order)
        w.bits(s == 1 || s == 18 ? 1 : 0, 3);  // code 0 is length 1, code 1 is 18
    auto zeros = [&](unsigned n) {
        w.code(1, 1);
        w.bits(n - 11, 7);
    };
    zeros(97);
    w.code(0, 1);  // 'a': length 1
    w.code(0, 1);  // 'b': length 1
    zeros(138);    // 99 .. 236
    zeros(21);     // 237 .. 256 and the distance code
    w.code(0, 1);  // 'a'
    w.code(1, 1);  // 'b'
    w.code(0, 1);  // 'a'
    return w.m_out;
}

TEST(Inflate, HandBuiltStreams)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> in;
        bool ok;
        std::string out;
        long error;  // expected deflateError, 0 when none
    };
    BitWriter oneLiteral;
    oneLiteral.bits(1, 1);
    oneLiteral.bits(1, 2);
    oneLiteral.fixedSymbol('Q');
    oneLiteral.fixedSymbol(256);

    BitWriter matchFirst;  // a back-reference with nothing before it
    matchFirst.bits(1, 1);
    matchFirst.bits(1, 2);
    matchFirst.fixedSymbol(257);
    matchFirst.code(0, 5);
    matchFirst.fixedSymbol(256);

    BitWriter tooFar;  // distance 4 after three bytes
    tooFar.bits(1, 1);
    tooFar.bits(1, 2);
    for (char c : std::string("xyz"))
        tooFar.fixedSymbol((unsigned char)c);
    tooFar.fixedSymbol(257);
    tooFar.code(3, 5);
    tooFar.fixedSymbol(256);

    BitWriter overlap;  // "ab" then length 10 at distance 2
    overlap.bits(1, 1);
    overlap.bits(1, 2);
    overlap.fixedSymbol('a');
    overlap.fixedSymbol('b');
    overlap.fixedSymbol(264);  // length 10
    overlap.code(1, 5);         // distance 2
    overlap.fixedSymbol(256);

    BitWriter invalidFixed;  // symbol 286 cannot occur
    invalidFixed.bits(1, 1);
    invalidFixed.bits(1, 2);
    invalidFixed.fixedSymbol(286);

    BitWriter distance30;  // fixed distance codes 30 and 31 do not exist
    distance30.bits(1, 1);
    distance30.bits(1, 2);
    distance30.fixedSymbol('a');
    distance30.fixedSymbol(257);
    distance30.code(30, 5);
    distance30.fixedSymbol(256);

    BitWriter notLast;  // a complete block that is not the last, then nothing
    notLast.bits(0, 1);
    notLast.bits(1, 2);
    notLast.fixedSymbol('z');
    notLast.fixedSymbol(256);

    BitWriter storedThenFixed;
    storedThenFixed.bits(0, 1);
    storedThenFixed.bits(0, 2);
    storedThenFixed.bytes({3, 0, 0xFC, 0xFF, 'a', 'b', 'c'});
    storedThenFixed.bits(1, 1);
    storedThenFixed.bits(1, 2);
    storedThenFixed.fixedSymbol(258);  // length 4
    storedThenFixed.code(2, 5);         // distance 3
    storedThenFixed.fixedSymbol(256);

    const std::vector<Case> cases = {
        {"empty stored last block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, true, "", 0},
        {"stored bytes", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'x', 'y', 'z'}, true, "xyz", 0},
        {"one fixed literal", oneLiteral.m_out, true, "Q", 0},
        {"overlapping copy", overlap.m_out, true, "abababababab", 0},
        {"stored then fixed copy", storedThenFixed.m_out, true, "abcabca", 0},
        {"lone distance code", dynamicBlock({1}, 0), true, "abbbb", 0},
        {"block type 3", {0x07}, false, "", 3},
        {"stored length mismatch", {0x01, 0x05, 0x00, 0x00, 0x00}, false, "", 6},
        {"stored data cut short", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'a', 'b'}, false, "ab", -1},
        {"reference before the start", matchFirst.m_out, false, "", -1},
        {"reference beyond the output", tooFar.m_out, false, "", -1},
        {"invalid fixed symbol", invalidFixed.m_out, false, "", 27},
        {"input ends after a non-last block", notLast.m_out, false, "", -1},
        {"over-subscribed distance code", dynamicBlock({1, 1, 1}, 0), false, "", -1},
        {"code outside an incomplete distance code", dynamicBlock({1}, 1), false, "ab", -1},
        {"literal/length code of end-of-block alone", endOfBlockOnly(), false, "", 22},
        {"literal/length code without end-of-block", noEndOfBlock(), false, "aba", -1},
        {"fixed distance code 30", distance30.m_out, false, "a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InflateResult r;
        runInflate(c.in, r);
        EXPECT_EQ(c.ok, r.ok);
        if (c.ok) {
            EXPECT_EQ(c.out, r.out);
            EXPECT_FALSE(r.log.hasTag("deflateError")) << r.log.text();
        } else {
            ASSERT_TRUE(r.log.hasTag("deflateError")) << r.log.text();
            if (c.error > 0) {
                EXPECT_EQ(c.error, r.log.longValue("deflateError"));
            }
            if (!c.out.empty()) {
                EXPECT_EQ(c.out, r.out.substr(0, c.out.size()));
            }
        }
    }
}

TEST(Inflate, EmptyInputEndsPrematurely)
{
    InflateResult r;
    runInflate({}, r);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.log.hasError("Deflated data ended prematurely.")) << r.log.text();
}

// Input that ends inside a stored block of 4096 bytes or more ends the stream early without an
// error code; inside a shorter one it is an error of the data.
TEST(Inflate, StoredBlocksCutShortByTheirLength)
{
    const struct {
        unsigned length;
        bool premature;
    } cases[] = {{4096, true}, {60000, true}, {4095, false}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<unsigned char> in = {0x01, (unsigned char)(c.length & 0xFF), (unsigned char)(c.length >> 8),
                                         (unsigned char)(~c.length & 0xFF), (unsigned char)((~c.length >> 8) & 0xFF)};
        for (int i = 0; i < 5; ++i)
            in.push_back((unsigned char)('k' + i));
        InflateResult r;
        runInflate(in, r);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ("klmno", r.out);
        EXPECT_EQ(c.premature, r.log.hasError("Deflated data ended prematurely.")) << r.log.text();
        EXPECT_EQ(!c.premature, r.log.hasTag("deflateError")) << r.log.text();
    }
}

TEST(Inflate, OutputIsAppended)
{
    DataBuffer src, dst;
    const unsigned char stored[] = {0x01, 0x02, 0x00, 0xFD, 0xFF, 'h', 'i'};
    src.append(stored, sizeof(stored));
    dst.append("say ", 4);
    RecordingLog log;
    ASSERT_TRUE(MailDeflate().inflateBuffer(src, dst, log));
    EXPECT_EQ(std::string("say hi"), std::string((const char*)dst.getData(), dst.getSize()));
}

TEST(Inflate, TableBuilderRejectsOverSubscribedAndFlagsIncomplete)
{
    InflateCode table[64];
    const unsigned short complete[4] = {2, 2, 2, 2};
    const unsigned short over[3] = {1, 1, 1};
    const unsigned short incomplete[2] = {2, 2};
    EXPECT_EQ(0, buildInflateTable(complete, 4, 3, table, 64));
    EXPECT_EQ(1, buildInflateTable(over, 3, 3, table, 64));
    EXPECT_EQ(2, buildInflateTable(incomplete, 2, 3, table, 64));
    // The code space of an incomplete table that no code reaches stays unused.
    int unused = 0;
    for (int i = 0; i < 8; ++i)
        unused += table[i].m_kind == InflateState2::kUnused;
    EXPECT_EQ(4, unused);
}

#ifdef GW_HAVE_ZLIB_ORACLE

std::vector<unsigned char> zlibDeflate(const std::string& data, int level, int strategy)
{
    z_stream zs = {};
    EXPECT_EQ(Z_OK, deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy));
    std::vector<unsigned char> out(deflateBound(&zs, (uLong)data.size()) + 16);
    zs.next_in = (Bytef*)data.data();
    zs.avail_in = (uInt)data.size();
    zs.next_out = out.data();
    zs.avail_out = (uInt)out.size();
    EXPECT_EQ(Z_STREAM_END, deflate(&zs, Z_FINISH));
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// zlib's own answer for a raw stream: true with the output when it decodes to its end.
bool zlibInflate(const std::vector<unsigned char>& in, std::string& out)
{
    z_stream zs = {};
    if (inflateInit2(&zs, -15) != Z_OK)
        return false;
    zs.next_in = (Bytef*)in.data();
    zs.avail_in = (uInt)in.size();
    unsigned char buf[65536];
    int rc;
    do {
        zs.next_out = buf;
        zs.avail_out = sizeof(buf);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append((const char*)buf, sizeof(buf) - zs.avail_out);
    } while (rc == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

std::string sampleText(size_t n)
{
    static const char* words[] = {"mailbox ", "GroupWise ", "migration ", "attachment\r\n", "From: ", "the ", "a ",
                                  "Subject: ", "=?utf-8?Q?x?= ", "<html>", "</p>\r\n"};
    std::string s;
    unsigned seed = 12345;
    while (s.size() < n) {
        seed = seed * 1103515245 + 12345;
        s += words[(seed >> 16) % 11];
    }
    s.resize(n);
    return s;
}

TEST(InflateZlib, RoundTripsEveryBlockKind)
{
    struct Data {
        const char* name;
        std::string bytes;
    };
    const std::vector<Data> inputs = {
        {"empty", ""},
        {"one byte", "A"},
        {"text 100 KB", sampleText(100000)},
        {"random 70 KB", randomBytes(70000, 7)},
        {"runs 300 KB", std::string(150000, 'x') + std::string(150000, 'y')},
        {"mixed", sampleText(40000) + randomBytes(5000, 3) + sampleText(40000)},
    };
    struct Mode {
        const char* name;
        int level;
        int strategy;
    };
    const Mode modes[] = {{"stored", 0, Z_DEFAULT_STRATEGY}, {"fast", 1, Z_DEFAULT_STRATEGY},
                          {"default", 6, Z_DEFAULT_STRATEGY}, {"best", 9, Z_DEFAULT_STRATEGY},
                          {"fixed", 6, Z_FIXED},           {"huffman only", 6, Z_HUFFMAN_ONLY},
                          {"rle", 6, Z_RLE}};
    for (const Data& d : inputs) {
        for (const Mode& m : modes) {
            SCOPED_TRACE(std::string(d.name) + " / " + m.name);
            InflateResult r;
            runInflate(zlibDeflate(d.bytes, m.level, m.strategy), r);
            EXPECT_TRUE(r.ok) << r.log.text();
            EXPECT_TRUE(r.out == d.bytes);
        }
    }
}

TEST(InflateZlib, TruncatedStreamsFail)
{
    const std::string data = sampleText(1500) + randomBytes(200, 9);
    for (int level : {0, 1, 9}) {
        std::vector<unsigned char> full = zlibDeflate(data, level, Z_DEFAULT_STRATEGY);
        std::vector<size_t> cuts;
        for (size_t cut = 0; cut < full.size(); cut += cut < 64 ? 1 : 3)
            cuts.push_back(cut);
        cuts.push_back(full.size() - 1);  // only the final bits missing
        for (size_t cut : cuts) {
            std::vector<unsigned char> part(full.begin(), full.begin() + cut);
            InflateResult r;
            runInflate(part, r);
            ASSERT_FALSE(r.ok) << "level " << level << " cut at " << cut;
            ASSERT_TRUE(r.out.size() <= data.size() && data.compare(0, r.out.size(), r.out) == 0);
        }
    }
}

TEST(InflateZlib, DamagedStreamsAgreeWithZlibWhenItSucceeds)
{
    const std::string data = sampleText(20000);
    std::vector<unsigned char> full = zlibDeflate(data, 9, Z_DEFAULT_STRATEGY);
    unsigned seed = 99;
    int zlibAccepted = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<unsigned char> damaged = full;
        for (int flips = 0; flips < 1 + trial % 3; ++flips) {
            seed = seed * 1664525 + 1013904223;
            damaged[(seed >> 8) % damaged.size()] ^= (unsigned char)(1u << ((seed >> 4) & 7));
        }
        InflateResult r;
        runInflate(damaged, r);
        std::string expected;
        if (zlibInflate(damaged, expected)) {
            ++zlibAccepted;
            EXPECT_TRUE(r.ok) << "trial " << trial << ": " << r.log.text();
            EXPECT_TRUE(r.out == expected) << "trial " << trial;
        }
    }
    EXPECT_GT(zlibAccepted, 0);
}

#endif  // GW_HAVE_ZLIB_ORACLE

} // namespace
