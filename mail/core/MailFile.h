// Files: opening with retries and read-only recovery, a small owning handle
// class, deleting, attributes, whole-file writes and path names. Names are
// XStrings; short names that the ANSI code page can represent go through the
// 8-bit functions, the rest through the wide ones with the long-path prefix.
#pragma once
#include <cstdint>
#include "core/SystemCalls.h"

class XString;
class LogBase;

class WindowsVersion {
public:
    WindowsVersion();
    virtual ~WindowsVersion();
    bool isMajorVersion4() const { return m_major == 4; }

private:
    unsigned m_major;
};

class MailHandle {
public:
    MailHandle();
    explicit MailHandle(sys::FileHandle h);
    virtual ~MailHandle();

    MailHandle(const MailHandle&) = delete;
    MailHandle& operator=(const MailHandle&) = delete;

    bool isOpen() const;
    void close();
    void takeFrom(MailHandle& other);
    sys::FileHandle getHandle() const { return m_handle; }

    bool seekToEnd(LogBase* log);
    bool seekTo(int64_t position, LogBase* log);
    bool read(void* buf, unsigned n, unsigned* bytesRead, bool* endOfFile, LogBase* log);
    bool write(const void* p, int64_t n, int64_t* bytesWritten, LogBase* log);
    unsigned getFileSize32(LogBase* log);
    int64_t getFileSize64(LogBase* log);

    // Largest single write call; larger writes go out in chunks of this size.
    static const uint32_t kMaxWriteChunk = 10000000;

private:
    sys::FileHandle m_handle;
};

MailHandle* openFileForRead(const XString& name, LogBase* log);
MailHandle* createFileForWrite(const XString& name, LogBase* log);
MailHandle* openFileReadWrite(const XString& name, bool exclusive, LogBase* log);
bool openForReadHandle(const XString& name, MailHandle& out, LogBase* log);
bool openForWriteHandle(const XString& name, MailHandle& out, LogBase* log);
bool openReadWriteHandle(const XString& name, bool exclusive, MailHandle& out, LogBase* log);
MailHandle* openFile(const XString& name, bool read, bool write, bool shareable, bool hidden, bool append,
                     LogBase* log);

MailHandle* createFileAnsi(const char* name, uint32_t access, uint32_t share, void* security,
                           uint32_t disposition, uint32_t flags, void* templateFile, LogBase* log);
MailHandle* createFileWide(const wchar_t* name, uint32_t access, uint32_t share, void* security,
                           uint32_t disposition, uint32_t flags, void* templateFile, LogBase* log);

bool deleteFile(const XString& name, LogBase* log);
bool deleteFileUtf8(const char* utf8Name, LogBase* log);
bool getFileAttributes(const XString& name, unsigned* attributes, LogBase* log);
bool setFileAttributes(const XString& name, unsigned attributes);
bool writeWholeFile(const XString& name, const void* p, unsigned n, LogBase* log);
bool writeWholeFileAnsiName(const char* ansiName, const void* p, unsigned n, LogBase* log);
void getFullPath(const XString& path, XString& out);
void getFileNamePart(const XString& path, XString& out);
void removeFileNamePart(XString& path);
void getCurrentDirectory(XString& out);
void toLongPathForm(const XString& path, XString& out);
void makeValidWindowsFilename(XString& name, LogBase* log);
