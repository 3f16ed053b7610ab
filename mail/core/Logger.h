// The recording log: a tree of contexts, errors, infos and tag/value pairs,
// rendered as XML, HTML or indented text; optionally mirrored line by line
// into a plain-text debug file.
#pragma once
#include "core/LogBase.h"
#include "core/MailCritSec.h"
#include "core/MailObject.h"
#include "core/ExtPtrArray.h"
#include "core/XString.h"

class StringBuffer;

// One node of the log tree. The kind decides which parts are used: 'C' has a tag and children, 'T'
// a tag and a value, 'E', 'I' and 'X' a value only.
class LogEntry2 : public MailObject {
public:
    LogEntry2();
    ~LogEntry2() override;

    LogEntry2(const LogEntry2&) = delete;
    LogEntry2& operator=(const LogEntry2&) = delete;

    char getKind() const { return m_kind; }
    // Null on text entries, and on a new entry until one of the setters has run.
    const StringBuffer* getTag() const { return m_tag; }
    const StringBuffer* getValue() const { return m_value; }
    // The array still belongs to the entry; null unless setContext has created it.
    ExtPtrArray* getChildren() const { return m_children; }

    bool setContext(const char* name);
    bool setTagValue(const char* tag, const char* value);
    bool setText(char kind, const char* text);  // 'E', 'I' or 'X'
    bool appendChild(LogEntry2* child);
    void pruneEmptyLastChild();

    // Tells whether text must be wrapped in a CDATA section to be put into XML.
    static bool needsCdata(const char* text);
    void renderXml(StringBuffer& out) const;
    void renderHtml(StringBuffer& out) const;
    void renderText(StringBuffer& out, int depth) const;

private:
    void clearContents();

    // Owns the child entries, in the order they were logged.
    ExtPtrArray* m_children;
    // Starts as 'I', which renders nothing as long as there is no value.
    char m_kind;
    StringBuffer* m_tag;
    StringBuffer* m_value;
};

// Builds the tree and keeps track of the open contexts. It does no locking of its own; Logger
// calls it with its lock held.
class ErrorLog {
public:
    ErrorLog();
    virtual ~ErrorLog();

    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    void clear();
    void enterContext(const char* name);
    void leaveContext();
    void addError(const char* text);
    void addInfo(const char* text);
    void addRawXml(const char* text);
    void addTagValue(const char* tag, const char* value);
    void addTagInt(const char* tag, int n);
    void renderXml(StringBuffer& out) const;
    void renderHtml(StringBuffer& out) const;
    void renderText(StringBuffer& out) const;

    // Counts the root too, so it is 1 when no context is open.
    int getStackDepth() const { return m_stack.getSize(); }
    // Null if the root could not be allocated.
    const LogEntry2* getRoot() const;

private:
    void pushRoot();
    void addEntry(LogEntry2* entry);
    // The innermost open context, or the root if none is open.
    LogEntry2* current() const;

    ExtPtrArray m_stack;  // not owning; item 0 is the root, owned here
};

// Locks itself through its MailCritSec base around each use of the tree, so one log can be shared
// between threads. The lock is re-entrant, so a thread already holding it can still log.
class Logger : public LogBase, public MailCritSec {
public:
    Logger();
    ~Logger() override;

    void getLogXml(StringBuffer& out) override;
    void getLogHtml(StringBuffer& out) override;
    void getLogText(StringBuffer& out) override;
    bool LogError(const char* text) override;
    bool LogInfo(const char* text) override;
    bool LogRawXml(const char* xml) override;
    bool ClearLog() override;
    bool EnterContext(const char* name, bool flag) override;
    bool LeaveContext() override;
    bool LogData(const char* tag, const char* value) override;
    bool LogDataLong(const char* tag, int32_t n) override;
    bool LogDataInt64(const char* tag, int64_t n) override;
    bool LogHex(const char* tag, uint32_t n) override;
    void LogTickCount(const char* tag) override;
    bool SaveLog(const char* ignored, const char* path) override;

    // Empty path: no debug file.
    void setDebugLogFilePath(const char* utf8Path);
    XString& getDebugLogFilePath() { return m_debugLogPath; }
    int getDepth() const { return m_depth; }

private:
    // Cleans a tag for use as an element name; false if nothing is left of it.
    static bool prepareTag(const char* tag, StringBuffer& out);
    // One line of the debug log file (when one is set), indented to the current depth.
    void debugParts(const char* first, const char* second = nullptr, const char* third = nullptr);
    void debugLine(const StringBuffer& line);
    void indent(StringBuffer& out, int depth) const;

    ErrorLog m_tree;
    // Open contexts as counted for debug file indentation, separate from the stack in the tree.
    int m_depth;
    XString m_debugLogPath;
};
