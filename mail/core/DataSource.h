// Byte sources of the library's binary readers; MemoryDataSource reads a
// caller's block in place.
#pragma once
#include <cstdint>

#include "core/ZipCRC.h"

class LogBase;
class ProgressMonitor;

class DataSource {
public:
    DataSource();
    virtual ~DataSource();
    virtual bool readBytes(void* buf, unsigned maxLen, unsigned* numRead, LogBase* log);
    virtual bool readBytes2(void* buf, unsigned maxLen, unsigned* numRead, LogBase* log);
    virtual bool endOfStream();
    virtual bool seekAbsolute(int64_t position, LogBase* log);
    virtual bool seekRelative(int64_t delta, LogBase* log);
    virtual int64_t getPosition();
    virtual void rewind();
    virtual bool findUint32(unsigned value, int64_t* skipped, LogBase* log);
    virtual bool skipBytes(int64_t n, LogBase* log);

    void setProgressMonitor(ProgressMonitor* pm) { m_monitor = pm; }
    ProgressMonitor* getProgressMonitor() const { return m_monitor; }
    // CRC-32 of the data when it was computed (see MemoryDataSource::initData).
    uint32_t getCrc32() const { return m_crc.getCrc(); }

protected:
    ZipCRC m_crc;  // accumulator of the data's CRC-32
    ProgressMonitor* m_monitor;  // not owned
};

class MemoryDataSource : public DataSource {
public:
    MemoryDataSource();
    ~MemoryDataSource() override;

    // The block must outlive the source.
    void initData(const void* data, unsigned size, bool computeCrc);

    bool readBytes(void* buf, unsigned maxLen, unsigned* numRead, LogBase* log) override;
    bool readBytes2(void* buf, unsigned maxLen, unsigned* numRead, LogBase* log) override;
    bool endOfStream() override;
    bool seekAbsolute(int64_t position, LogBase* log) override;
    bool seekRelative(int64_t delta, LogBase* log) override;
    int64_t getPosition() override;
    void rewind() override;
    bool findUint32(unsigned value, int64_t* skipped, LogBase* log) override;
    bool skipBytes(int64_t n, LogBase* log) override;

    int64_t getSize() const { return m_size; }

private:
    const unsigned char* m_data;
    int64_t m_size;
    int64_t m_position;
};
