/*
 * Gives the virtual log operations defaults that record nothing and report success, so code can
 * write to a LogBase without asking whether a log is kept. The helpers for bytes, elapsed time and
 * Windows errors turn their value into text and hand it to the virtual LogData or LogHex, so one
 * version serves every derived log.
 */
#include "core/LogBase.h"

#include <cstdio>

#include "core/StringBuffer.h"
#include "core/SystemCalls.h"

LogBase::~LogBase() {}
void LogBase::getLogXml(StringBuffer&) {}
void LogBase::getLogHtml(StringBuffer&) {}
void LogBase::getLogText(StringBuffer&) {}
bool LogBase::LogError(const char*) { return true; }
bool LogBase::LogInfo(const char*) { return true; }
bool LogBase::LogRawXml(const char*) { return true; }
bool LogBase::ClearLog() { return true; }
bool LogBase::EnterContext(const char*, bool) { return true; }
bool LogBase::LeaveContext() { return true; }
bool LogBase::LogData(const char*, const char*) { return true; }
bool LogBase::LogDataLong(const char*, int32_t) { return true; }
bool LogBase::LogDataInt64(const char*, int64_t) { return true; }
bool LogBase::LogHex(const char*, uint32_t) { return true; }
void LogBase::LogTickCount(const char*) {}
bool LogBase::SaveLog(const char*, const char*) { return true; }

void LogBase::LogDataHex(const char* tag, const unsigned char* bytes, unsigned n) {
    StringBuffer dump;
    // A null or empty buffer logs an empty value. The cap keeps the length within the range of
    // int.
    if (bytes && n) dump.appendHexDump(bytes, n > 0x1FFFFFFF ? 0x1FFFFFFF : static_cast<int>(n));
    LogData(tag, dump.getString());
}

void LogBase::LogElapsedMs(const char* tag, uint32_t startTick) {
    uint32_t now = sys::tickCount();
    // A wrapped tick counter or a start in the future gives no meaningful figure.
    if (now < startTick || now - startTick >= 900000000u) return;
    char text[64];
    // A start tick of 1000 and a current tick of 3500 give 2500 here.
    snprintf(text, sizeof text, "Elapsed time: %d millisec", static_cast<int>(now - startTick));
    LogData(tag, text);
}

void LogBase::LogLastWindowsError() {
    // Read before anything else, since a later system call may replace the thread's last error.
    uint32_t code = sys::lastError();
    StringBuffer text;
    text.appendWindowsErrorText(code);
    LogData("WindowsError", text.getString());
    LogHex("WindowsErrorCode", code);
}

void LogBase::LogWindowsError(uint32_t code) {
    // Code 0 is the Windows success code, so there is nothing to record.
    if (code == 0) return;
    StringBuffer text;
    text.appendWindowsErrorText(code);
    LogData("WindowsError", text.getString());
}

LogNull::~LogNull() {}
