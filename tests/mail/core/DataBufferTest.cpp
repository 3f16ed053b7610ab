/*
 * Covers DataBuffer, a growable byte block that can own its memory, adopt a malloc block or borrow
 * one from the caller. The tests fill a buffer, apply an operation and compare content, size and
 * often capacity, so the growth steps are part of what is fixed here. Operations that can be
 * refused, such as padding removal, XOR of unequal lengths or an oversized append, must leave the
 * old content in place.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "../BufferText.h"

TEST(DataBuffer, GrowthPolicyTable) {
    // The step depends on the current size: 20,000 for an empty buffer, 50,000 at 60,000,
    // 1,000,000 at 1,500,000 and half the size at 32,000,000. When the appended bytes exceed the
    // step, the new capacity is an exact fit: 100 + 30,000 gives 30,100.
    struct Case {
        unsigned size;     // bytes already in the (full) buffer
        unsigned n;        // bytes appended
        unsigned capacity; // expected afterwards
    } cases[] = {
        {0, 10, 20000},
        {60000, 10, 110000},
        {5000000, 5000000, 10000000},
        {10000000, 10, 18000000},
        {100, 30000, 30100},
        {1500000, 10, 2500000},
        // Large buffers still grow by half their size, so filling one stays linear.
        {32000000, 10, 48000000},
        {40000000, 13000000, 60000000},
    };
    for (const Case& c : cases) {
        DataBuffer db;
        std::vector<unsigned char> block(c.size ? c.size : 1, 'x');
        if (c.size) {
            // A buffer that is exactly full.
            void* p = malloc(c.size);
            memcpy(p, block.data(), c.size);
            // The adopted block has a capacity equal to its size, so the append below is forced to
            // grow it.
            db.takeMemory(p, c.size);
        }
        std::vector<unsigned char> more(c.n, 'y');
        ASSERT_TRUE(db.append(more.data(), c.n));
        EXPECT_EQ(db.getCapacity(), c.capacity) << c.size << " + " << c.n;
        EXPECT_EQ(db.getSize(), c.size + c.n);
    }
}

TEST(DataBuffer, SingleByteGrowthSteps) {
    DataBuffer db;
    db.takeMemory(malloc(3), 3);
    ASSERT_TRUE(db.appendChar('a'));
    // 3 bytes held plus the step of 10,000.
    EXPECT_EQ(db.getCapacity(), 10003u);
    DataBuffer n;
    n.takeMemory(malloc(3), 3);
    ASSERT_TRUE(n.appendCharN('b', 5));
    // The five new bytes are counted before the step is added: 3 + 5 + 10,000.
    EXPECT_EQ(n.getCapacity(), 10008u);
    DataBuffer u;
    // The return value is the number of bytes written, three for U+20AC.
    EXPECT_EQ(u.appendUtf8Char(0x20AC), 3);
    EXPECT_EQ(u.getCapacity(), 20000u);
    EXPECT_EQ(bytes(u), "\xE2\x82\xAC");
    EXPECT_EQ(u.appendUtf8Char(0x7F), 1);
    EXPECT_EQ(u.appendUtf8Char(0xE9), 2);
    EXPECT_EQ(bytes(u), "\xE2\x82\xAC\x7F\xC3\xA9");
}

TEST(DataBuffer, BorrowedBlockIsCopiedNotFreed) {
    unsigned char mine[4] = {1, 2, 3, 4};
    {
        DataBuffer db;
        db.borrowData(mine, 4);
        EXPECT_TRUE(db.isBorrowed());
        // Appending needs room the borrowed block lacks, so the content moves to a block of the
        // buffer's own and the caller's array stays as it was.
        ASSERT_TRUE(db.appendChar(5));
        EXPECT_FALSE(db.isBorrowed());
        EXPECT_NE(db.getData(), mine);
        EXPECT_EQ(bytes(db), std::string("\x01\x02\x03\x04\x05", 5));
    }
    EXPECT_EQ(mine[0], 1);  // still ours, never freed (ASan would complain)
    DataBuffer shrink;
    shrink.borrowData(mine, 4);
    shrink.minimizeMemory();  // capacity is not above size + 4: nothing happens
    EXPECT_TRUE(shrink.isBorrowed());
}

TEST(DataBuffer, OwnershipMoves) {
    DataBuffer a, b;
    a.append("abc", 3);
    b.append("zz", 2);
    // The "zz" held by b is replaced, and a is left empty so that the block has a single owner.
    b.takeOwnership(a);
    EXPECT_EQ(bytes(b), "abc");
    EXPECT_EQ(a.getData(), nullptr);
    EXPECT_EQ(a.getSize(), 0u);
    b.takeData(nullptr);
    EXPECT_EQ(b.getSize(), 0u);
    b.append("xy", 2);
    // After this call b no longer refers to the block; the pointer passes to adopt below, which is
    // why the test has no free of its own.
    void* p = b.releaseData();
    EXPECT_EQ(b.getData(), nullptr);
    EXPECT_EQ(memcmp(p, "xy", 2), 0);
    DataBuffer adopt(p, 2);
    EXPECT_EQ(bytes(adopt), "xy");
    DataBuffer sized(16);
    EXPECT_EQ(sized.getSize(), 0u);
    EXPECT_EQ(sized.getCapacity(), 16u);
    // The request for 100 is cut to the capacity of 16, and the last byte exposed this way is
    // expected to read as zero.
    sized.setSizeClamped(100);
    EXPECT_EQ(sized.getSize(), 16u);
    EXPECT_EQ(sized.getData()[15], 0);
}

TEST(DataBuffer, AppendFamily) {
    DataBuffer db;
    EXPECT_TRUE(db.append(nullptr, 5));
    EXPECT_TRUE(db.appendStr(nullptr));
    db.appendStr("ab");
    db.appendSb(StringBuffer("cd"));
    DataBuffer other;
    other.append("efgh", 4);
    db.appendBuffer(other);
    // A count beyond the end is clipped, so this adds "gh"; a start equal to the size adds
    // nothing.
    db.appendRange(other, 2, 100);
    db.appendRange(other, 4, 1);
    EXPECT_EQ(bytes(db), "abcdefghgh");
    DataBuffer wide;
    wide.appendUtf16WithNull(L"hi");
    // Two bytes per character, low byte first, followed by a two-byte zero: six bytes in total.
    EXPECT_EQ(bytes(wide), std::string("h\0i\0\0\0", 6));
    wide.clear();
    wide.appendUtf16WithNull(nullptr);
    EXPECT_EQ(wide.getSize(), 2u);
    // The source lies inside the destination, so an append that has to move the block must not
    // read from the old address afterwards.
    db.append(db.getData() + 1, 3);  // part of itself
    EXPECT_EQ(bytes(db), "abcdefghghbcd");
}

TEST(DataBuffer, ReadingAndComparing) {
    DataBuffer a, b, empty1, empty2;
    a.append("hello world", 11);
    b.append("hello world", 11);
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(empty1.equals(empty2));
    EXPECT_TRUE(empty1.equalsBytes(nullptr, 0));
    // Null equals an empty buffer when the length is 0, but never matches a non-zero length.
    EXPECT_FALSE(a.equalsBytes(nullptr, 11));
    EXPECT_TRUE(a.equalsBytes("hello world", 11));
    EXPECT_EQ(a.firstByte(), 'h');
    EXPECT_EQ(empty1.firstByte(), 0);
    EXPECT_EQ(a.getDataAt(10), a.getData() + 10);
    EXPECT_EQ(a.getDataAt(11), nullptr);
    EXPECT_EQ(a.getDataAt(-1), nullptr);
    EXPECT_TRUE(a.containsByte('w'));
    EXPECT_FALSE(a.containsByte('z'));
    EXPECT_TRUE(a.containsSubstring("world", 0));
    // "world" starts at offset 6, so a search from 8 sees just "rld".
    EXPECT_FALSE(a.containsSubstring("world", 8));
    EXPECT_FALSE(empty1.containsSubstring("a", 0));
    EXPECT_TRUE(a.is7bit());
    a.appendChar(0x80);
    EXPECT_FALSE(a.is7bit());
    StringBuffer hex("x:");
    b.toHexSb(hex);
    EXPECT_EQ(str(hex), "x:68656C6C6F20776F726C64");
}

TEST(DataBuffer, EditingTable) {
    // Operations are captureless lambdas, which convert to plain function pointers. Counts past
    // the end are clipped and a negative start does nothing. byteSwap4 also reverses the tail that
    // is shorter than four bytes: "abcdefg" becomes "dcba" and "gfe". Literals are split after a
    // hex escape where the next letter would otherwise be read as another hex digit.
    struct Case {
        const char* name;
        std::string in;
        void (*op)(DataBuffer&);
        std::string out;
    } cases[] = {
        {"removeRange middle", "0123456789", [](DataBuffer& d) { d.removeRange(2, 3); }, "0156789"},
        {"removeRange past end", "0123456789", [](DataBuffer& d) { d.removeRange(2, 100); }, "01"},
        {"removeRange negative", "0123", [](DataBuffer& d) { d.removeRange(-1, 2); }, "0123"},
        {"removeFromStart", "\xEF\xBB\xBF" "abc", [](DataBuffer& d) { d.removeFromStart(3); }, "abc"},
        {"removeFromStart all", "abc", [](DataBuffer& d) { d.removeFromStart(9); }, ""},
        {"shorten", "abcdef", [](DataBuffer& d) { d.shorten(2); }, "abcd"},
        {"shorten all", "ab", [](DataBuffer& d) { d.shorten(5); }, ""},
        {"reverse", "abcde", [](DataBuffer& d) { d.reverseBytes(); }, "edcba"},
        {"byteSwap4 + 2", "abcdef", [](DataBuffer& d) { d.byteSwap4(); }, "dcbafe"},
        {"byteSwap4 + 3", "abcdefg", [](DataBuffer& d) { d.byteSwap4(); }, "dcbagfe"},
        {"byteSwap4 + 1", "abcde", [](DataBuffer& d) { d.byteSwap4(); }, "dcbae"},
        {"replaceUtf16Char", std::string("a\0b\0a\0", 6), [](DataBuffer& d) { d.replaceUtf16Char('a', 'z'); },
         std::string("z\0b\0z\0", 6)},
        {"toLowerUtf16", std::string("A\0\xC9\0\x10\x04", 6), [](DataBuffer& d) { d.toLowerUtf16(); },
         std::string("a\0\xE9\0\x30\x04", 6)},
        {"secureClear", "secret", [](DataBuffer& d) { d.secureClear(); }, ""},
    };
    for (const Case& c : cases) {
        DataBuffer db;
        db.append(c.in.data(), static_cast<unsigned>(c.in.size()));
        c.op(db);
        EXPECT_EQ(bytes(db), c.out) << c.name;
    }
}

TEST(DataBuffer, XorOf) {
    DataBuffer a, b, r;
    a.append("\x0F\xF0\xAA", 3);
    b.append("\xFF\xFF\xAA", 3);
    r.append("keep", 4);
    ASSERT_TRUE(r.xorOf(a, b));
    // 0F^FF is F0, F0^FF is 0F and AA^AA is 00; the result replaces "keep" rather than being added
    // to it.
    EXPECT_EQ(bytes(r), std::string("\xF0\x0F\x00", 3));
    DataBuffer c;
    c.append("1234", 4);
    r.clear();
    r.append("keep", 4);
    // Lengths 3 and 4 differ, so the call fails before touching the target.
    EXPECT_FALSE(r.xorOf(a, c));
    EXPECT_EQ(bytes(r), "keep");
    DataBuffer e1, e2;
    EXPECT_TRUE(r.xorOf(e1, e2));
    EXPECT_EQ(r.getSize(), 0u);
}

TEST(DataBuffer, PaddingIsValidatedBeforeRemoval) {
    // The last byte gives the pad count, which must be non-zero and no larger than the data or the
    // block. Scheme 0 also wants the pad bytes to equal the count. In "dat" 01 02 03 04 04 the
    // count is 4 and the last four bytes are 02 03 04 04: scheme 0 refuses, while scheme 1 cuts
    // four bytes and leaves "dat" 01.
    struct Case {
        const char* name;
        std::string in;
        int scheme;
        unsigned block;
        bool ok;
        std::string out;
    } cases[] = {
        {"good pad of 4", std::string("data" "\x04\x04\x04\x04", 8), 0, 8, true, "data"},
        {"full block of pad", std::string(8, '\x08'), 0, 8, true, ""},
        {"pad bytes disagree", std::string("dat" "\x01\x02\x03\x04\x04", 8), 0, 8, false, std::string("dat" "\x01\x02\x03\x04\x04", 8)},
        {"scheme 1 checks only the count", std::string("dat" "\x01\x02\x03\x04\x04", 8), 1, 8, true, "dat" "\x01"},
        {"pad longer than data", std::string("\x01\x10", 2), 0, 16, false, std::string("\x01\x10", 2)},
        {"pad longer than block", std::string(16, '\x10'), 0, 8, false, std::string(16, '\x10')},
        {"zero pad byte", std::string("abc\0", 4), 0, 8, false, std::string("abc\0", 4)},
        {"other scheme keeps everything", std::string("abc" "\x05", 4), 3, 8, true, std::string("abc" "\x05", 4)},
        {"empty buffer", "", 0, 8, true, ""},
    };
    for (const Case& c : cases) {
        DataBuffer db;
        db.append(c.in.data(), static_cast<unsigned>(c.in.size()));
        Logger log;
        EXPECT_EQ(db.removeTrailingPad(c.scheme, c.block, &log), c.ok) << c.name;
        EXPECT_EQ(bytes(db), c.out) << c.name;
        if (!c.ok) {
            StringBuffer text;
            log.getLogText(text);
            EXPECT_TRUE(text.containsSubstring("Invalid padding")) << c.name;
        }
    }
}

TEST(DataBuffer, SizesThatWouldOverflowAreRefused) {
    DataBuffer db;
    db.append("abc", 3);
    // Appending so much that size + n wraps around 32 bits must fail, not corrupt.
    EXPECT_FALSE(db.append(db.getData(), 0xFFFFFFFEu));
    // 3 + 0xFFFFFFFF wraps to 2 in 32 bits, which would look as if it fitted the existing block.
    EXPECT_FALSE(db.appendCharN('x', 0xFFFFFFFFu));
    EXPECT_EQ(bytes(db), "abc");
}

TEST(DataBuffer, ByteWiseAppendsOfALargeBufferGrowBySizeDependentSteps) {
    // Small buffers keep the fixed 10,000-byte step; a large one grows like
    // append() so that filling it byte by byte is not quadratic.
    DataBuffer db;
    void* p = malloc(5000000);
    memset(p, 'x', 5000000);
    db.takeMemory(p, 5000000);
    ASSERT_TRUE(db.appendChar('y'));
    EXPECT_EQ(db.getCapacity(), 9000000u);  // 4,000,000-byte step at this size
    DataBuffer counted;
    int reallocations = 0;
    unsigned capacity = 0;
    // At a fixed step of 10,000 bytes, four million appends would need about 400 reallocations;
    // the limit of 40 below tells the two policies apart.
    for (unsigned i = 0; i < 4000000; ++i) {
        counted.appendChar(static_cast<unsigned char>(i));
        // A changed capacity stands for one reallocation.
        if (counted.getCapacity() != capacity) {
            ++reallocations;
            capacity = counted.getCapacity();
        }
    }
    EXPECT_LT(reallocations, 40);
    EXPECT_EQ(counted.getSize(), 4000000u);
    EXPECT_EQ(counted.getData()[3999999], static_cast<unsigned char>(3999999u));
}
