// Byte sinks of the library's writers: a file and an in-memory buffer.
#pragma once
#include <cstdint>
#include "core/StringBuffer.h"
#include "core/MailFile.h"

class DataBuffer;
class LogBase;
class ProgressMonitor;

// The base drops the data yet returns count, so a caller sees success. A derived class overrides
// the calls it can serve and inherits neutral defaults for the others.
class Output {
public:
    virtual unsigned write(const void* data, unsigned elemSize, unsigned count, ProgressMonitor* pm, LogBase* log);
    virtual unsigned write64(const void* data, int64_t elemSize, unsigned count, ProgressMonitor* pm,
                             LogBase* log);
    virtual ~Output();
    virtual bool seekToEnd(LogBase* log);
    virtual bool seek(int64_t position, LogBase* log);
    virtual int64_t getPosition();
    virtual bool reset(LogBase* log);
    virtual void describe(StringBuffer& out);
    virtual void copyDataTo(DataBuffer& out);
    virtual DataBuffer* getDataBuffer();
    // OutputFile does not override this, so a failed file write shows only in the return value of
    // write.
    virtual bool hasFailed();
    virtual bool reserve(unsigned n);

    unsigned writeBytes(const void* data, unsigned n, ProgressMonitor* pm, LogBase* log);
    unsigned writeBytes64(const void* data, int64_t n, ProgressMonitor* pm, LogBase* log);
    unsigned writeNoProgress(const void* data, unsigned elemSize, unsigned count, LogBase* log);
    bool writeSb(const StringBuffer& sb, ProgressMonitor* pm, LogBase* log);
    bool writeDb(const DataBuffer& db, ProgressMonitor* pm, LogBase* log);
};

class OutputFile : public Output {
public:
    OutputFile();
    ~OutputFile() override;

    bool openForWrite(const char* utf8Name, LogBase* log);

    unsigned write(const void* data, unsigned elemSize, unsigned count, ProgressMonitor* pm, LogBase* log) override;
    unsigned write64(const void* data, int64_t elemSize, unsigned count, ProgressMonitor* pm,
                     LogBase* log) override;
    bool seekToEnd(LogBase* log) override;
    bool seek(int64_t position, LogBase* log) override;
    int64_t getPosition() override;
    bool reset(LogBase* log) override;
    void describe(StringBuffer& out) override;

    void close() { m_file.close(); }

private:
    // Offset of the next write, kept here so that getPosition needs no file call.
    int64_t m_position;
    // Highest offset reached by writing since openForWrite. A seek does not raise it, and
    // seekToEnd takes m_position from it.
    int64_t m_end;
    // Name given to openForWrite, kept so that reset can reopen the same file.
    StringBuffer m_path;
    MailHandle m_file;
};

class OutputDataBuffer : public Output {
public:
    explicit OutputDataBuffer(DataBuffer* target);
    ~OutputDataBuffer() override;

    unsigned write(const void* data, unsigned elemSize, unsigned count, ProgressMonitor* pm, LogBase* log) override;
    unsigned write64(const void* data, int64_t elemSize, unsigned count, ProgressMonitor* pm,
                     LogBase* log) override;
    bool seekToEnd(LogBase* log) override;
    bool seek(int64_t position, LogBase* log) override;
    int64_t getPosition() override;
    bool reset(LogBase* log) override;
    void describe(StringBuffer& out) override;
    void copyDataTo(DataBuffer& out) override;
    DataBuffer* getDataBuffer() override;
    bool hasFailed() override;
    bool reserve(unsigned n) override;

private:
    // Borrowed: the destructor does not free it, so the buffer must outlive this object. With
    // null, writes return 0 and seeks return false.
    DataBuffer* m_target;
    // May lie beyond the target's size after a seek, until the next write fills the gap.
    uint32_t m_position;
    // Set when the buffer cannot grow or would pass 4 GB; later writes then return 0.
    bool m_failed;
};
