// The log every fallible routine of the library writes into. The defaults
// record nothing; Logger records a tree, LogNull is the silent log.
#pragma once
#include <cstdint>

class StringBuffer;
class SystemTimeValue;

class LogBase {
public:
    virtual ~LogBase();

    virtual void getLogXml(StringBuffer& out);
    virtual void getLogHtml(StringBuffer& out);
    virtual void getLogText(StringBuffer& out);
    virtual bool LogError(const char* text);
    virtual bool LogInfo(const char* text);
    virtual bool LogRawXml(const char* xml);
    virtual bool ClearLog();
    virtual bool EnterContext(const char* name, bool flag);
    virtual bool LeaveContext();
    virtual bool LogData(const char* tag, const char* value);
    virtual bool LogDataLong(const char* tag, int32_t n);
    virtual bool LogDataInt64(const char* tag, int64_t n);
    virtual bool LogHex(const char* tag, uint32_t n);
    virtual void LogTickCount(const char* tag);
    virtual bool SaveLog(const char* ignored, const char* path);

    // Renderings of special values, recorded through the operations above.
    void LogDataHex(const char* tag, const unsigned char* bytes, unsigned n);
    void LogDataQP(const char* tag, const char* text);
    void LogElapsedMs(const char* tag, uint32_t startTick);
    // The date as RFC 822 text (the mail date formatter).
    void LogSystemTime(const char* tag, const SystemTimeValue& date);
    void LogLastWindowsError();
    void LogWindowsError(uint32_t code);
};

class LogNull : public LogBase {
public:
    ~LogNull() override;
};

// Enters a context on construction and leaves it at the end of the scope.
class LogContextExitor {
public:
    LogContextExitor(LogBase& log, const char* name) : m_log(log) { m_log.EnterContext(name, true); }
    ~LogContextExitor() { m_log.LeaveContext(); }
    LogContextExitor(const LogContextExitor&) = delete;
    LogContextExitor& operator=(const LogContextExitor&) = delete;

private:
    LogBase& m_log;
};

// A context opened only when verbose logging is on, closed on every way out.
class VerboseContext {
public:
    VerboseContext(LogBase& log, bool verbose, const char* name) : m_log(log), m_open(verbose)
    {
        if (m_open)
            m_log.EnterContext(name, true);
    }
    ~VerboseContext()
    {
        if (m_open)
            m_log.LeaveContext();
    }
    VerboseContext(const VerboseContext&) = delete;
    VerboseContext& operator=(const VerboseContext&) = delete;

private:
    LogBase& m_log;
    bool m_open;
};
