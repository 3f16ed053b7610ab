/*
 * Sends bytes to a file or to a growable memory buffer behind one interface. The convenience calls
 * end in the virtual write or write64, whose result is the element count on success and 0 on
 * failure. Each sink tracks its own position, which writes and seeks move. A file sink takes bytes
 * once openForWrite has succeeded, while a buffer sink writes into a DataBuffer it does not own.
 */
#include "core/Output.h"

#include <cstdint>
#include <cstring>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/ProgressMonitor.h"
#include "core/XString.h"

// ---- Output: the base writes nothing ----

unsigned Output::write(const void*, unsigned, unsigned count, ProgressMonitor*, LogBase*) { return count; }
unsigned Output::write64(const void*, int64_t, unsigned count, ProgressMonitor*, LogBase*) { return count; }
Output::~Output() {}
bool Output::seekToEnd(LogBase*) { return true; }
bool Output::seek(int64_t, LogBase*) { return true; }
int64_t Output::getPosition() { return 0; }
bool Output::reset(LogBase*) { return true; }
void Output::describe(StringBuffer& out) { out.setString("unknown"); }
void Output::copyDataTo(DataBuffer&) {}
DataBuffer* Output::getDataBuffer() { return nullptr; }
bool Output::hasFailed() { return false; }
bool Output::reserve(unsigned) { return true; }

unsigned Output::writeBytes(const void* data, unsigned n, ProgressMonitor* pm, LogBase* log) {
    // With a count of 1 the result is 1 or 0, never the number of bytes.
    return write(data, n, 1, pm, log);
}

unsigned Output::writeBytes64(const void* data, int64_t n, ProgressMonitor* pm, LogBase* log) {
    return write64(data, n, 1, pm, log);
}

unsigned Output::writeNoProgress(const void* data, unsigned elemSize, unsigned count, LogBase* log) {
    return write(data, elemSize, count, nullptr, log);
}

bool Output::writeSb(const StringBuffer& sb, ProgressMonitor* pm, LogBase* log) {
    // Both sinks return 0 for a zero-length write, which would read as a failure here, so empty
    // text succeeds without a call.
    if (sb.isEmpty()) return true;
    return write(sb.getString(), static_cast<unsigned>(sb.getSize()), 1, pm, log) != 0;
}

bool Output::writeDb(const DataBuffer& db, ProgressMonitor* pm, LogBase* log) {
    if (db.getSize() == 0) return true;
    return write(db.getData(), db.getSize(), 1, pm, log) != 0;
}

// ---- OutputFile ----

OutputFile::OutputFile() : m_position(0), m_end(0) {}

OutputFile::~OutputFile() { m_file.close(); }

bool OutputFile::openForWrite(const char* utf8Name, LogBase* log) {
    m_file.close();
    // The file need not exist yet, so the result is ignored and no log is passed.
    deleteFileUtf8(utf8Name, nullptr);
    m_path.setString(utf8Name);
    m_position = m_end = 0;
    XString name;
    name.setFromUtf8(utf8Name);
    return openReadWriteHandle(name, true, m_file, log);
}

unsigned OutputFile::write(const void* data, unsigned elemSize, unsigned count, ProgressMonitor* pm, LogBase* log) {
    // The 64-bit path keeps the product from wrapping: 65536 elements of 65536 bytes make
    // 4294967296, which is 0 in 32 bits.
    return write64(data, elemSize, count, pm, log);
}

unsigned OutputFile::write64(const void* data, int64_t elemSize, unsigned count, ProgressMonitor* pm, LogBase* log) {
    if (!data || elemSize <= 0 || count == 0) return 0;
    // Dividing the limit tests the product without computing it: with a count of 4, an elemSize
    // above 2305843009213693951 is refused.
    if (elemSize > INT64_MAX / static_cast<int64_t>(count)) {
        if (log) log->LogError("Output size overflows.");
        return 0;
    }
    int64_t n = elemSize * static_cast<int64_t>(count);
    if (pm) {
        bool abort = false;
        // Progress is reported before the bytes go out, so an abort leaves the file and m_position
        // untouched.
        pm->consumed(n, abort);
        if (abort) {
            if (log) log->LogInfo("Aborted by application.");
            return 0;
        }
    }
    if (!m_file.write(data, n, nullptr, log)) return 0;
    m_position += n;
    // Overwriting earlier bytes must not pull the end back: with m_end 100, writing 10 bytes at 20
    // moves m_position to 30 and m_end stays 100.
    if (m_position > m_end) m_end = m_position;
    return count;
}

bool OutputFile::seekToEnd(LogBase* log) {
    m_position = m_end;
    return m_file.seekToEnd(log);
}

bool OutputFile::seek(int64_t position, LogBase* log) {
    if (!m_file.seekTo(position, log)) return false;
    m_position = position;
    return true;
}

int64_t OutputFile::getPosition() { return m_position; }

bool OutputFile::reset(LogBase* log) {
    if (m_position == 0) return true;
    // openForWrite sets m_path from its argument, so it gets a copy instead of a pointer into
    // m_path itself.
    StringBuffer path(m_path);
    return openForWrite(path.getString(), log);
}

void OutputFile::describe(StringBuffer& out) {
    out.setString("file");
    if (!m_path.isEmpty()) {
        out.append(": ");
        out.appendSb(m_path);
    }
}

// ---- OutputDataBuffer ----

OutputDataBuffer::OutputDataBuffer(DataBuffer* target)
    : m_target(target), m_position(target ? target->getSize() : 0), m_failed(false) {}

OutputDataBuffer::~OutputDataBuffer() {}

unsigned OutputDataBuffer::write(const void* data, unsigned elemSize, unsigned count, ProgressMonitor*,
                                 LogBase* log) {
    if (!data || elemSize == 0 || count == 0 || m_failed || !m_target) return 0;
    uint64_t n64 = static_cast<uint64_t>(elemSize) * count;
    // At position 100, a write of 92 bytes gives needed 200 and wanted 300. A capacity below 200
    // makes the code ask for 300, which leaves room for later writes.
    uint64_t needed = static_cast<uint64_t>(m_position) + n64 + 8;
    uint64_t wanted = needed + needed / 2;
    if (wanted > 0xFFFFFFFFull) wanted = needed;
    // Tested apart from wanted, whose sum can wrap for huge products. Past this check the casts to
    // unsigned lose nothing.
    if (needed > 0xFFFFFFFFull) {
        if (log) log->LogError("Output data buffer would exceed 4 GB.");
        m_failed = true;
        return 0;
    }
    unsigned n = static_cast<unsigned>(n64);
    if (m_target->getCapacity() < needed && !m_target->ensureCapacity(static_cast<unsigned>(wanted))) {
        if (log) {
            log->LogError("Failed to allocate memory for output data buffer.");
            log->LogDataInt64("ensureSz0", static_cast<int64_t>(needed));
            log->LogDataInt64("ensureSz", static_cast<int64_t>(wanted));
            log->LogDataInt64("m_idx", m_position);
            log->LogDataInt64("size", elemSize);
            log->LogDataInt64("count", count);
        }
        m_failed = true;
        return 0;
    }
    unsigned size = m_target->getSize();
    if (m_position < size) {
        // Capacity was ensured above, so the copy may run past the current size. With size 10 and
        // position 6, 8 bytes fill offsets 6 to 13 and the size is then raised to 14.
        memcpy(m_target->getData() + m_position, data, n);
    } else {
        // After a seek beyond the end the gap is zero-filled first: size 10 and position 15 append
        // 5 zeros before the data.
        if ((m_position > size && !m_target->appendCharN(0, m_position - size)) || !m_target->append(data, n)) {
            m_failed = true;
            return 0;
        }
    }
    m_position += n;
    if (m_position > m_target->getSize()) m_target->setSizeClamped(m_position);
    return count;
}

unsigned OutputDataBuffer::write64(const void* data, int64_t elemSize, unsigned count, ProgressMonitor* pm,
                                   LogBase* log) {
    // Elements of 4 GB or more cannot go into a buffer.
    if (elemSize < 0 || elemSize > 0xFFFFFFFFll) return 0;
    return write(data, static_cast<unsigned>(elemSize), count, pm, log);
}

bool OutputDataBuffer::seekToEnd(LogBase*) {
    if (!m_target) return false;
    m_position = m_target->getSize();
    return true;
}

bool OutputDataBuffer::seek(int64_t position, LogBase*) {
    if (m_failed || !m_target || position < 0 || position > 0xFFFFFFFFll) return false;
    m_position = static_cast<uint32_t>(position);
    // Room for the next write; a write that cannot get it fails and says so.
    if (m_position >= m_target->getSize()) m_target->ensureCapacity(m_position + 1u);
    return true;
}

int64_t OutputDataBuffer::getPosition() { return m_target ? m_position : 0; }

bool OutputDataBuffer::reset(LogBase*) {
    m_position = 0;
    if (m_target) m_target->clear();
    return true;
}

void OutputDataBuffer::describe(StringBuffer& out) { out.setString("memory"); }

void OutputDataBuffer::copyDataTo(DataBuffer& out) {
    if (m_target) out.appendBuffer(*m_target);
}

DataBuffer* OutputDataBuffer::getDataBuffer() { return m_target; }
bool OutputDataBuffer::hasFailed() { return m_failed; }
bool OutputDataBuffer::reserve(unsigned n) { return m_target ? m_target->ensureCapacity(n) : true; }
