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
// method ends. A method that does its work ends with "Success." or "Failed.";
// one stopped by a precondition (abandon) ends with its error entry alone, and
// a method that reports no outcome in its log (withoutOutcome) writes neither.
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
    // A precondition failed (its error already logged): the context closes
    // without an outcome entry. Returns false for "return frame.abandon();".
    bool abandon();
    // This method's log carries no "Success."/"Failed." entry at all.
    void withoutOutcome() { m_reported = true; }
    LogBase& log() { return m_object.callLog(); }

private:
    ClsBase& m_object;
    bool m_reported;
    bool m_failed;
};
