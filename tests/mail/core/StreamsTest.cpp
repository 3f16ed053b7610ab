/*
 * Checks the byte streams of the library: outputs to memory and to a file, a memory source, and
 * the progress monitor that can stop them. Writes and reads report their amount to a monitor,
 * which passes a percentage to a sink, and the sink's abort flag travels back and makes the
 * transfer fail. The tests therefore look at return values, positions, the bytes that arrived and
 * the log text together. A recording sink stands at the end of that chain and decides by
 * percentage when to abort.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataBuffer.h"
#include "core/DataSource.h"
#include "core/Logger.h"
#include "core/MailFile.h"
#include "core/Output.h"
#include "core/ProgressMonitor.h"
#include "core/StringBuffer.h"
#include "../BufferText.h"

namespace {

struct RecordingSink : ProgressEventSink {
    // No percentage reaches 1000, so by default the sink lets the transfer run to its end.
    int abortAt = 1000;
    std::vector<int> percents;
    int heartbeats = 0;
    void percentDone(int percent, bool& abort) override {
        percents.push_back(percent);
        abort = percent >= abortAt;
    }
    // Counts the call and leaves the abort flag as the caller set it.
    void heartbeat(bool&) override { ++heartbeats; }
};
}  // namespace

TEST(OutputDataBufferTest, AppendsSeeksAndFillsGaps) {
    DataBuffer target;
    target.append("0123456789", 10);
    OutputDataBuffer out(&target);
    EXPECT_EQ(out.getPosition(), 10);
    EXPECT_EQ(out.write("abc", 0, 3, nullptr, nullptr), 0u);
    // Seeking past the end does not grow the buffer. The next write fills the gap with zero bytes
    // first: 10 old, 10 zeros and 5 new make 25.
    ASSERT_TRUE(out.seek(20, nullptr));
    EXPECT_EQ(target.getSize(), 10u);
    EXPECT_EQ(out.write("ABCDE", 1, 5, nullptr, nullptr), 5u);
    ASSERT_EQ(target.getSize(), 25u);
    EXPECT_EQ(bytes(target), std::string("0123456789") + std::string(10, '\0') + "ABCDE");
    ASSERT_TRUE(out.seek(2, nullptr));
    // The result counts elements, not bytes: one element of two bytes returns 1.
    EXPECT_EQ(out.write("xy", 2, 1, nullptr, nullptr), 1u);  // overwrites in place
    EXPECT_EQ(bytes(target).substr(0, 5), "01xy4");
    EXPECT_EQ(target.getSize(), 25u);
    EXPECT_FALSE(out.seek(0x100000000LL, nullptr));
    EXPECT_FALSE(out.seek(-1, nullptr));
    StringBuffer d;
    out.describe(d);
    EXPECT_STREQ(d.getString(), "memory");
    DataBuffer copy;
    out.copyDataTo(copy);
    EXPECT_TRUE(copy.equals(target));
    // Source and destination are the same buffer here, so the length has to be fixed before
    // appending: 25 bytes become 50.
    out.copyDataTo(target);  // into its own target: the bytes are appended once more
    EXPECT_EQ(bytes(target), bytes(copy) + bytes(copy));
    EXPECT_EQ(out.getDataBuffer(), &target);
    ASSERT_TRUE(out.reset(nullptr));
    EXPECT_EQ(target.getSize(), 0u);
    EXPECT_EQ(out.getPosition(), 0);
}

TEST(OutputDataBufferTest, TheLast32BitPositionCanBeSoughtButNotWrittenTo) {
    DataBuffer target;
    target.append("abc", 3);
    OutputDataBuffer out(&target);
    ASSERT_TRUE(out.seek(0xFFFFFFFFLL, nullptr));
    EXPECT_EQ(out.getPosition(), 0xFFFFFFFFLL);
    EXPECT_EQ(target.getSize(), 3u);
    Logger log;
    // Writing one byte at 0xFFFFFFFF would need a size of 0x100000000, which 32 bits cannot hold.
    // The failure must come before the gap is filled, so the three bytes stay as they are.
    EXPECT_EQ(out.write("x", 1, 1, nullptr, &log), 0u);  // 4 GB do not fit the buffer
    EXPECT_TRUE(out.hasFailed());
    EXPECT_EQ(bytes(target), "abc");
}

TEST(OutputDataBufferTest, OverflowingSizesFailAndStick) {
    DataBuffer target;
    OutputDataBuffer out(&target);
    Logger log;
    // 0x10000 elements of 0x10000 bytes: the 32-bit product would wrap to 0.
    EXPECT_EQ(out.write("x", 0x10000, 0x10000, nullptr, &log), 0u);
    EXPECT_TRUE(out.hasFailed());
    // Once a write has failed, even a valid write or seek is refused, so a later success cannot
    // hide the hole in the output.
    EXPECT_EQ(out.write("x", 1, 1, nullptr, nullptr), 0u);
    EXPECT_FALSE(out.seek(0, nullptr));
    EXPECT_EQ(target.getSize(), 0u);
}

TEST(OutputBase, WritesNothingAndDescribesUnknown) {
    Output base;
    // The base class reports the full count as written although it stores nothing.
    EXPECT_EQ(base.write("x", 1, 3, nullptr, nullptr), 3u);
    StringBuffer d("x");
    base.describe(d);
    EXPECT_STREQ(d.getString(), "unknown");
    EXPECT_EQ(base.getDataBuffer(), nullptr);
    EXPECT_TRUE(base.writeSb(StringBuffer(""), nullptr, nullptr));
}

TEST(MemoryDataSourceTest, ReadsInPiecesAndClampsSeeks) {
    std::vector<unsigned char> data(100);
    for (int i = 0; i < 100; ++i) data[i] = static_cast<unsigned char>(i);
    MemoryDataSource src;
    src.initData(data.data(), 100, false);
    unsigned char buf[60];
    unsigned got = 0;
    EXPECT_TRUE(src.readBytes(buf, 60, &got, nullptr));
    EXPECT_EQ(got, 60u);
    // A short read still succeeds: 40 of the 60 bytes asked for are left. Failure is reported when
    // no byte at all can be delivered, as in the third call.
    EXPECT_TRUE(src.readBytes(buf, 60, &got, nullptr));
    EXPECT_EQ(got, 40u);
    EXPECT_EQ(buf[39], 99);
    EXPECT_FALSE(src.readBytes(buf, 60, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(src.endOfStream());
    EXPECT_TRUE(src.seekAbsolute(-5, nullptr));
    EXPECT_EQ(src.getPosition(), 0);
    EXPECT_TRUE(src.seekRelative(1000, nullptr));
    EXPECT_EQ(src.getPosition(), 100);
    // INT64_MIN has no positive counterpart, so the clamping must not negate the distance. The
    // position ends at 0.
    EXPECT_TRUE(src.seekRelative(INT64_MIN, nullptr));
    EXPECT_EQ(src.getPosition(), 0);
    EXPECT_TRUE(src.skipBytes(10, nullptr));
    EXPECT_EQ(src.getPosition(), 10);
    src.rewind();
    // In place: the caller asks for its own block.
    EXPECT_TRUE(src.readBytes(data.data(), 100, &got, nullptr));
    EXPECT_EQ(got, 100u);
    EXPECT_FALSE(src.readBytes(data.data(), 100, &got, nullptr));
}

TEST(MemoryDataSourceTest, FindUint32AndCrc) {
    const unsigned char data[] = {0x00, 0x50, 0x4B, 0x03, 0x04, 0x11};
    MemoryDataSource src;
    src.initData(data, sizeof data, true);
    int64_t skipped = -1;
    // The value is matched in little-endian order, so 0x04034B50 is found as 50 4B 03 04. One byte
    // is skipped and the position ends behind the match, at 1 + 4 = 5. The second search has a
    // single byte left.
    EXPECT_TRUE(src.findUint32(0x04034B50u, &skipped, nullptr));
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(src.getPosition(), 5);
    EXPECT_FALSE(src.findUint32(0x04034B50u, &skipped, nullptr));
    MemoryDataSource text;
    text.initData("123456789", 9, true);
    EXPECT_EQ(text.getCrc32(), 0xCBF43926u);  // the standard CRC-32 check value
}

TEST(MemoryDataSourceTest, AbortFromTheMonitor) {
    std::vector<unsigned char> data(100, 'a');
    MemoryDataSource src;
    src.initData(data.data(), 100, false);
    RecordingSink sink;
    sink.abortAt = 50;
    ProgressMonitor pm(&sink);
    pm.begin(100);
    src.setProgressMonitor(&pm);
    unsigned char buf[50];
    unsigned got = 0;
    Logger log;
    // 50 of 100 bytes is 50 percent, which meets abortAt, so the read fails although the data was
    // there.
    EXPECT_FALSE(src.readBytes(buf, 50, &got, &log));
    StringBuffer t;
    log.getLogText(t);
    EXPECT_TRUE(t.containsSubstring("Aborted by application"));
}

TEST(ProgressMonitorTest, Percentages) {
    EXPECT_EQ(ProgressMonitor::percentOf(5000000, 20000000), 25u);
    // A total of zero counts as complete, which also avoids a division by zero.
    EXPECT_EQ(ProgressMonitor::percentOf(5, 0), 100u);
    EXPECT_EQ(ProgressMonitor::percentOf(1, 3), 33u);
    RecordingSink sink;
    ProgressMonitor pm(&sink);
    pm.setHoldBack100(true);
    pm.begin(200);
    bool abort = false;
    pm.consumed(50, abort);
    pm.consumed(50, abort);
    // 100 + 500 is cut to the total of 200. That makes 100 percent, which the monitor keeps back
    // until finish(), so the sink has seen two reports so far.
    pm.consumed(500, abort);  // clamped at the total; 100 is held back
    EXPECT_EQ(pm.getDone(), 200);
    ASSERT_EQ(sink.percents.size(), 2u);
    EXPECT_EQ(sink.percents[0], 25);
    EXPECT_EQ(sink.percents[1], 50);
    pm.finish();
    EXPECT_EQ(sink.percents.back(), 100);
}

TEST(ProgressMonitorTest, AbortStopsAFileOutput) {
    const char* path = "mailcore_streams_abort.bin";
    deleteFileUtf8(path, nullptr);
    RecordingSink sink;
    sink.abortAt = 100;
    ProgressMonitor pm(&sink);
    pm.begin(20);
    {
        OutputFile out;
        ASSERT_TRUE(out.openForWrite(path, nullptr));
        Logger log;
        EXPECT_EQ(out.write("0123456789", 1, 10, &pm, &log), 10u);
        // The first write reached 10 of 20, or 50 percent; this one reaches 100 and is refused.
        // The file read back below must hold the first ten bytes alone, so the abort takes effect
        // before the block is stored.
        EXPECT_EQ(out.write("abcdefghij", 1, 10, &pm, &log), 0u);  // the sink asks to abort here
        EXPECT_TRUE(pm.wasAborted());
        StringBuffer t;
        log.getLogText(t);
        EXPECT_TRUE(t.containsSubstring("Aborted by application."));
    }
    DataBuffer db;
    ASSERT_TRUE(db.loadFileUtf8(path, nullptr));
    EXPECT_TRUE(db.equalsBytes("0123456789", 10));
    deleteFileUtf8(path, nullptr);
}
