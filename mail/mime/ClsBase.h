// Base of the library's API objects: each object keeps the log of its most
// recent public call, framed by a context named after the method.
#pragma once

#include "core/Logger.h"
#include "core/MailObject.h"

class ClsBase : public MailObject
{
public:
    ClsBase();
    ~ClsBase() override;

    // Empties the log, opens the method's context and records who and where.
    void enterContextBase(const char* methodName);
    void logContextHeader();
    // "Success." (info) or "Failed." (error); the context stays open.
    void logSuccessFailure(bool success);

    Logger& callLog() { return m_log; }

protected:
    Logger m_log;
};

// Leaves the context opened by enterContextBase exactly once, however the
// method ends, and writes "Success."/"Failed." when the method reports a result.
class CallFrame
{
public:
    CallFrame(ClsBase& object, const char* methodName);
    ~CallFrame();
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    // Records the outcome; returns it for "return frame.done(ok);".
    bool done(bool success);
    // An error entry; the call then ends "Failed." unless done() says otherwise.
    void error(const char* text);
    LogBase& log() { return m_object.callLog(); }

private:
    ClsBase& m_object;
    bool m_reported;
    bool m_failed;
};
