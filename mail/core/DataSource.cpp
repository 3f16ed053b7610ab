/*
 * Supplies bytes to binary readers through one interface of reading, seeking, searching and
 * skipping. The base class answers as a source that is already at its end, and its one working
 * algorithm, skipBytes, is built on the virtual readBytes and endOfStream so that a derived stream
 * can inherit it. The memory source keeps a pointer, a size and a position, and must be given its
 * block by initData before it has data to deliver. Its seeks and reads keep the position between 0
 * and the size, which the length arithmetic relies on.
 */
#include "core/DataSource.h"

#include <cstdlib>
#include <cstring>

#include "core/LogBase.h"
#include "core/ProgressMonitor.h"

// ---- DataSource: the base has no data ----

DataSource::DataSource() : m_monitor(nullptr) {}
DataSource::~DataSource() {}

bool DataSource::readBytes(void*, unsigned, unsigned* numRead, LogBase*) {
    if (numRead) *numRead = 0;
    return false;
}

bool DataSource::readBytes2(void*, unsigned, unsigned* numRead, LogBase*) {
    if (numRead) *numRead = 0;
    return false;
}

bool DataSource::endOfStream() { return true; }
bool DataSource::seekAbsolute(int64_t, LogBase*) { return false; }
bool DataSource::seekRelative(int64_t, LogBase*) { return false; }
int64_t DataSource::getPosition() { return 0; }
void DataSource::rewind() {}

bool DataSource::findUint32(unsigned, int64_t* skipped, LogBase*) {
    if (skipped) *skipped = 0;
    return false;
}

// Skips by reading into a scratch block and discarding it: 45000 bytes take reads of 20000, 20000
// and 5000. Reaching the end early still counts as success, and a count of zero or less reads
// nothing.
bool DataSource::skipBytes(int64_t n, LogBase* log) {
    const unsigned kChunk = 20000;
    unsigned char* scratch = static_cast<unsigned char*>(malloc(kChunk + 8));
    if (!scratch) return false;
    bool ok = true;
    while (n > 0) {
        if (endOfStream()) break;
        unsigned want = n > kChunk ? kChunk : static_cast<unsigned>(n);
        unsigned got = 0;
        bool read = readBytes(scratch, want, &got, log);
        n -= got;
        if (read && got == want) continue;
        ok = endOfStream();  // a short chunk is fine only at the end of the stream
        break;
    }
    free(scratch);
    return ok;
}

// ---- MemoryDataSource ----

MemoryDataSource::MemoryDataSource() : m_data(nullptr), m_size(0), m_position(0) {}
MemoryDataSource::~MemoryDataSource() {}

void MemoryDataSource::initData(const void* data, unsigned size, bool computeCrc) {
    m_data = static_cast<const unsigned char*>(data);
    // A null block gets size 0 whatever the caller passed, so later reads find the end at once and
    // do not touch the pointer.
    m_size = data ? size : 0;
    m_position = 0;
    if (computeCrc) {
        m_crc.beginStream();
        if (m_data) m_crc.moreData(m_data, size);
    }
}

bool MemoryDataSource::readBytes(void* buf, unsigned maxLen, unsigned* numRead, LogBase* log) {
    if (numRead) *numRead = 0;
    // Source and destination are the same memory here, so the copy is skipped and only the
    // position and the monitor are updated. It works only from position 0, since the block cannot
    // be shifted onto itself.
    if (buf && buf == m_data && static_cast<int64_t>(maxLen) == m_size) {
        // The caller asks for the whole block in place.
        if (m_position != 0) return false;
        if (numRead) *numRead = maxLen;
        m_position = m_size;
        if (m_monitor) {
            bool abort = false;
            m_monitor->consumed(m_size, abort);
        }
        return true;
    }
    if (!buf) return false;
    int64_t avail = m_size - m_position;
    unsigned n = avail < static_cast<int64_t>(maxLen) ? static_cast<unsigned>(avail) : maxLen;
    if (numRead) *numRead = n;
    // Nothing left, or a request for zero bytes, returns false with a count of 0.
    if (n == 0) return false;
    memcpy(buf, m_data + m_position, n);
    m_position += n;
    if (m_monitor) {
        bool abort = false;
        m_monitor->consumed(n, abort);
        // An abort returns false although the bytes were copied, counted in numRead and passed by
        // the position.
        if (abort) {
            if (log) log->LogInfo("Aborted by application");
            return false;
        }
    }
    return true;
}

bool MemoryDataSource::readBytes2(void* buf, unsigned maxLen, unsigned* numRead, LogBase* log) {
    return readBytes(buf, maxLen, numRead, log);
}

bool MemoryDataSource::endOfStream() { return m_position >= m_size; }

bool MemoryDataSource::seekAbsolute(int64_t position, LogBase*) {
    m_position = position < 0 ? 0 : position > m_size ? m_size : position;
    return true;
}

bool MemoryDataSource::seekRelative(int64_t delta, LogBase*) {
    // With size 100 and position 40, a delta of 80 exceeds the 60 left and gives 100, while -50 is
    // below -40 and gives 0.
    int64_t p = m_position;
    // Clamp without overflowing on extreme deltas.
    if (delta > m_size - p)
        p = m_size;
    else if (delta < -p)
        p = 0;
    else
        p += delta;
    m_position = p;
    return true;
}

int64_t MemoryDataSource::getPosition() { return m_position; }
void MemoryDataSource::rewind() { m_position = 0; }

// Compares a little-endian value at each byte offset, not just aligned ones. For bytes 00 04 03 02
// 01 and the value 0x01020304, skipped becomes 1 and the position ends at 5, just after the match.
// Without a match the position stops where fewer than four bytes remain.
bool MemoryDataSource::findUint32(unsigned value, int64_t* skipped, LogBase*) {
    if (skipped) *skipped = 0;
    while (m_size - m_position >= 4) {
        const unsigned char* p = m_data + m_position;
        unsigned v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
        if (v == value) {
            m_position += 4;
            return true;
        }
        ++m_position;
        if (skipped) ++*skipped;
    }
    return false;
}

// A seek replaces the base class's reading loop, so a negative count moves backwards here and the
// monitor is not told.
bool MemoryDataSource::skipBytes(int64_t n, LogBase* log) { return seekRelative(n, log); }
