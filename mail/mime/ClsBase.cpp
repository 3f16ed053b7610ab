/*
 * Frames the log of each public call. A CallFrame on the method's stack opens the context through
 * enterContextBase, which first discards the previous call's log, and its destructor closes it on
 * every return path. Between the two, m_reported records whether an outcome is settled and
 * m_failed which outcome to write otherwise.
 */
#include "mime/ClsBase.h"

#include "core/StringBuffer.h"
#include "core/SystemServices.h"

#include <stdint.h>

ClsBase::ClsBase() {}

ClsBase::~ClsBase() {}

void ClsBase::enterContextBase(const char* methodName)
{
    m_log.ClearLog();
    m_log.EnterContext(methodName, true);
    m_log.LogData("DllDate", "Aug  3 2011");
    logContextHeader();
}

// Computer and user name, asked of the system once per process: every public
// call logs them, and the system calls cost more than the rest of the frame.
static const StringBuffer& machineAndUser()
{
    static StringBuffer who;
    static bool known = false;
    if (!known) {
        StringBuffer computer, user;
        getComputerName(computer);
        getUserName(user);
        // The text is "computer:user", or the user name alone without the colon when the computer
        // name is empty.
        if (!computer.isEmpty()) {
            who.appendSb(computer);
            who.appendChar(':');
        }
        who.appendSb(user);
        known = true;
    }
    return who;
}

void ClsBase::logContextHeader()
{
    m_log.LogData("Username", machineAndUser().getString());

    // The value 1 has its nonzero byte first in memory only on a little-endian machine.
    const uint16_t probe = 1;
    StringBuffer arch(*(const unsigned char*)&probe == 1 ? "Little Endian; " : "Big Endian; ");
    arch.append(sizeof(void*) == 8 ? "64-bit" : "32-bit");
    m_log.LogData("Architecture", arch.getString());
#if defined(_WIN32)
    m_log.LogData("BuildEnvironment", "MinGW-w64");
#else
    m_log.LogData("BuildEnvironment", "Portable");
#endif
}

void ClsBase::logSuccessFailure(bool success)
{
    if (success)
        m_log.LogInfo("Success.");
    else
        m_log.LogError("Failed.");
}

CallFrame::CallFrame(ClsBase& object, const char* methodName) : m_object(object), m_reported(false), m_failed(false)
{
    m_object.enterContextBase(methodName);
}

// A method that returns without done, abandon or withoutOutcome gets its outcome here: "Failed."
// after error(), otherwise "Success.".
CallFrame::~CallFrame()
{
    if (!m_reported)
        m_object.logSuccessFailure(!m_failed);
    m_object.callLog().LeaveContext();
}

bool CallFrame::done(bool success)
{
    m_object.logSuccessFailure(success);
    m_reported = true;
    return success;
}

void CallFrame::error(const char* text)
{
    m_object.callLog().LogError(text);
    m_failed = true;
}

bool CallFrame::abandon()
{
    m_reported = true;
    return false;
}
