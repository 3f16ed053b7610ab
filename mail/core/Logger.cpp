/*
 * Records log calls as a tree of entries and renders that tree as XML, HTML or indented text.
 * Logger takes its lock, passes the call to ErrorLog, and for contexts, errors, infos and string
 * or 32-bit values also offers a line to the debug file. ErrorLog keeps a stack of open contexts
 * whose last item receives new entries, so EnterContext and LeaveContext must come in pairs. The
 * tree owns its entries and the stack only points into it. Rendering starts at the root and
 * recurses through the children of each context.
 */
#include "core/Logger.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/MailFile.h"
#include "core/StringBuffer.h"
#include "core/SystemCalls.h"

// ---- LogEntry2 ----

LogEntry2::LogEntry2() : m_children(nullptr), m_kind('I'), m_tag(nullptr), m_value(nullptr) {}

LogEntry2::~LogEntry2() { clearContents(); }

// Brings the entry back to having no tag, value or children. The pointers are nulled because
// setContext goes on using the entry afterwards.
void LogEntry2::clearContents() {
    delete m_tag;
    m_tag = nullptr;
    delete m_value;
    m_value = nullptr;
    if (m_children) {
        // The children go first, since deleting the array is a separate step from deleting the
        // entries it holds.
        m_children->removeAllObjects();
        delete m_children;
        m_children = nullptr;
    }
}

// A null name becomes an empty tag. On false one of the two parts is missing, and the caller has
// to delete the entry, as enterContext and pushRoot do.
bool LogEntry2::setContext(const char* name) {
    clearContents();
    m_kind = 'C';
    m_children = new (std::nothrow) ExtPtrArray();
    m_tag = new (std::nothrow) StringBuffer(name ? name : "");
    return m_children && m_tag;
}

// Null arguments are stored as empty strings, so after success both parts exist and the renderers
// print the pair.
bool LogEntry2::setTagValue(const char* tag, const char* value) {
    delete m_tag;
    delete m_value;
    m_kind = 'T';
    m_tag = new (std::nothrow) StringBuffer(tag ? tag : "");
    m_value = new (std::nothrow) StringBuffer(value ? value : "");
    return m_tag && m_value;
}

// The tag is dropped because these kinds carry a value only; the kind alone decides how the value
// is rendered.
bool LogEntry2::setText(char kind, const char* text) {
    delete m_tag;
    m_tag = nullptr;
    delete m_value;
    m_kind = kind;
    m_value = new (std::nothrow) StringBuffer(text ? text : "");
    return m_value != nullptr;
}

// On success the child belongs to this entry. On false, which includes an entry that was never
// made a context, it still belongs to the caller.
bool LogEntry2::appendChild(LogEntry2* child) { return m_children && m_children->appendPtr(child); }

// Removes the last child if it is a context without entries. Only the last one is looked at, as
// that is where the context just left stands, unless nothing was added for it.
void LogEntry2::pruneEmptyLastChild() {
    if (!m_children) return;
    LogEntry2* last = static_cast<LogEntry2*>(m_children->lastElement());
    if (last && last->m_kind == 'C' && (!last->m_children || last->m_children->getSize() == 0))
        delete m_children->removeLast();
}

bool LogEntry2::needsCdata(const char* text) {
    if (!text) return false;
    // Text that already holds a CDATA section is passed through as it is, because CDATA sections
    // cannot be nested.
    if (strstr(text, "<![CDATA[") && strstr(text, "]]>")) return false;
    // "a < b" needs wrapping because of the angle bracket, while "a b" goes out plain.
    return strpbrk(text, "\n\t&><") != nullptr;
}

namespace {
void appendMaybeCdata(StringBuffer& out, const StringBuffer& text) {
    if (LogEntry2::needsCdata(text.getString())) {
        out.append("<![CDATA[");
        out.appendSb(text);
        out.append("]]>");
    } else {
        out.appendSb(text);
    }
}

void appendHtmlEscaped(StringBuffer& out, const StringBuffer& text) {
    // encodeXmlSpecial changes the buffer it is called on, so the stored log text is escaped in a
    // copy.
    StringBuffer copy(text);
    copy.encodeXmlSpecial();
    out.appendSb(copy);
}
}  // namespace

// Entries that lack a part they need are skipped whole, so an opening tag is never written without
// its closing one. A pair with tag Port and value 25 becomes <Port>25</Port>.
void LogEntry2::renderXml(StringBuffer& out) const {
    switch (m_kind) {
        case 'E':
        case 'I':
            if (!m_value) return;
            out.append(m_kind == 'E' ? "<error>" : "<info>");
            appendMaybeCdata(out, *m_value);
            out.append(m_kind == 'E' ? "</error>\r\n" : "</info>\r\n");
            return;
        case 'X':
            if (!m_value) return;
            // Raw XML goes out neither escaped nor wrapped, so whoever logs it must supply markup
            // that fits inside the surrounding element.
            out.appendSb(*m_value);
            out.append("\r\n");
            return;
        case 'T':
            if (!m_tag || !m_value) return;
            out.appendChar('<');
            out.appendSb(*m_tag);
            out.appendChar('>');
            appendMaybeCdata(out, *m_value);
            out.append("</");
            out.appendSb(*m_tag);
            out.append(">\r\n");
            return;
        case 'C':
            if (!m_tag || !m_children) return;
            out.appendChar('<');
            out.appendSb(*m_tag);
            out.append(">\r\n");
            for (int i = 0; i < m_children->getSize(); ++i) {
                const LogEntry2* child = static_cast<const LogEntry2*>(m_children->elementAt(i));
                if (child) child->renderXml(out);
            }
            out.append("</");
            out.appendSb(*m_tag);
            out.append(">\r\n");
            return;
        default:
            return;
    }
}

void LogEntry2::renderHtml(StringBuffer& out) const {
    switch (m_kind) {
        // Raw XML is escaped like plain text here, so the reader of the page sees the markup
        // itself.
        case 'E':
        case 'I':
        case 'X':
            if (!m_value) return;
            appendHtmlEscaped(out, *m_value);
            out.append("<br>\r\n");
            return;
        case 'T':
            if (!m_tag || !m_value) return;
            out.appendSb(*m_tag);
            out.append(": ");
            appendHtmlEscaped(out, *m_value);
            out.append("<br>\r\n");
            return;
        case 'C':
            if (!m_tag || !m_children) return;
            out.appendSb(*m_tag);
            out.append(":<blockquote>\r\n");
            for (int i = 0; i < m_children->getSize(); ++i) {
                const LogEntry2* child = static_cast<const LogEntry2*>(m_children->elementAt(i));
                if (child) child->renderHtml(out);
            }
            out.append("</blockquote>\r\n");
            return;
        default:
            return;
    }
}

// Each level adds two blanks: the root is at depth 0, an entry in a context directly below it at
// depth 2, so that entry starts after four blanks.
void LogEntry2::renderText(StringBuffer& out, int depth) const {
    switch (m_kind) {
        case 'E':
        case 'I':
        case 'X':
            if (!m_value) return;
            out.appendCharN(' ', 2 * depth);
            out.appendSb(*m_value);
            out.append("\r\n");
            return;
        case 'T':
            if (!m_tag || !m_value) return;
            out.appendCharN(' ', 2 * depth);
            out.appendSb(*m_tag);
            out.append(": ");
            out.appendSb(*m_value);
            out.append("\r\n");
            return;
        case 'C':
            if (!m_tag || !m_children) return;
            out.appendCharN(' ', 2 * depth);
            out.appendSb(*m_tag);
            out.append(":\r\n");
            for (int i = 0; i < m_children->getSize(); ++i) {
                const LogEntry2* child = static_cast<const LogEntry2*>(m_children->elementAt(i));
                if (child) child->renderText(out, depth + 1);
            }
            return;
        default:
            return;
    }
}

// ---- ErrorLog ----

ErrorLog::ErrorLog() { pushRoot(); }

ErrorLog::~ErrorLog() {
    // Deleting the root deletes the whole tree, including contexts still open on the stack. The
    // stack is then emptied without deleting, or those entries would be freed twice.
    delete static_cast<LogEntry2*>(m_stack.elementAt(0));
    m_stack.removeAllNoDelete();
}

// If memory runs out the stack stays empty. Later entries are then dropped by addEntry and the
// renderers produce nothing, but no call fails.
void ErrorLog::pushRoot() {
    LogEntry2* root = new (std::nothrow) LogEntry2();
    if (!root) return;
    if (!root->setContext("MailLog") || !m_stack.appendPtr(root)) delete root;
}

const LogEntry2* ErrorLog::getRoot() const { return static_cast<const LogEntry2*>(m_stack.elementAt(0)); }

LogEntry2* ErrorLog::current() const { return static_cast<LogEntry2*>(m_stack.lastElement()); }

void ErrorLog::clear() {
    LogEntry2* root = static_cast<LogEntry2*>(m_stack.elementAt(0));
    // The stack is emptied before the root goes, so it holds no pointer to a freed entry. Contexts
    // that were open are closed by this; new entries land in the new root.
    m_stack.removeAllNoDelete();
    delete root;
    pushRoot();
}

// Takes ownership of the entry in either case: it joins the open context or is deleted, so callers
// must not touch it afterwards.
void ErrorLog::addEntry(LogEntry2* entry) {
    LogEntry2* cur = current();
    if (!cur || !cur->appendChild(entry)) delete entry;
}

void ErrorLog::enterContext(const char* name) {
    LogEntry2* cur = current();
    if (!cur) return;
    LogEntry2* e = new (std::nothrow) LogEntry2();
    if (!e) return;
    // The new context becomes a child of the open one first and only then the open one itself, so
    // every context on the stack is already owned by the tree.
    if (!e->setContext(name) || !cur->appendChild(e)) {
        delete e;
        return;
    }
    if (!m_stack.appendPtr(e)) {
        // Could not open it: take it back out so the tree stays consistent.
        delete static_cast<LogEntry2*>(cur->getChildren()->removeLast());
    }
}

void ErrorLog::leaveContext() {
    // The root is never popped, so a surplus call does nothing and there is still a place for new
    // entries.
    if (m_stack.getSize() <= 1) return;
    m_stack.removeLast();
    // An empty context is removed from its parent once it is left, unless the parent is the root.
    // After entering A, then B, and leaving both, B is gone but A stays as an empty element.
    if (m_stack.getSize() > 1) current()->pruneEmptyLastChild();
}

void ErrorLog::addError(const char* text) {
    LogEntry2* e = new (std::nothrow) LogEntry2();
    if (!e) return;
    if (e->setText('E', text))
        addEntry(e);
    else
        delete e;
}

void ErrorLog::addInfo(const char* text) {
    LogEntry2* e = new (std::nothrow) LogEntry2();
    if (!e) return;
    if (e->setText('I', text))
        addEntry(e);
    else
        delete e;
}

void ErrorLog::addRawXml(const char* text) {
    LogEntry2* e = new (std::nothrow) LogEntry2();
    if (!e) return;
    if (e->setText('X', text))
        addEntry(e);
    else
        delete e;
}

void ErrorLog::addTagValue(const char* tag, const char* value) {
    LogEntry2* e = new (std::nothrow) LogEntry2();
    if (!e) return;
    if (e->setTagValue(tag, value))
        addEntry(e);
    else
        delete e;
}

void ErrorLog::addTagInt(const char* tag, int n) {
    // Sixteen characters are enough: the longest value, -2147483648, takes eleven and the
    // terminator.
    char text[16];
    snprintf(text, sizeof text, "%d", n);
    addTagValue(tag, text);
}

void ErrorLog::renderXml(StringBuffer& out) const {
    if (getRoot()) getRoot()->renderXml(out);
}

void ErrorLog::renderHtml(StringBuffer& out) const {
    if (getRoot()) getRoot()->renderHtml(out);
}

void ErrorLog::renderText(StringBuffer& out) const {
    if (getRoot()) getRoot()->renderText(out, 0);
}

// ---- Logger ----

Logger::Logger() : m_depth(0) {}

Logger::~Logger() {}

void Logger::setDebugLogFilePath(const char* utf8Path) {
    MailCritSecLock lock(*this);
    m_debugLogPath.setFromUtf8(utf8Path);
}

bool Logger::prepareTag(const char* tag, StringBuffer& out) {
    out.setString(tag);
    // Trimmed before the replacement, or outer blanks would turn into underscores. " Mail Host "
    // becomes "Mail_Host", which can serve as an XML element name.
    out.trim2();
    out.replaceCharInPlace(' ', '_');
    return !out.isEmpty();
}

void Logger::indent(StringBuffer& out, int depth) const {
    // Four blanks for each open context, so depth 2 starts the line after eight.
    if (depth > 0) out.appendCharN(' ', 4 * depth);
}

void Logger::debugParts(const char* first, const char* second, const char* third) {
    // Leaves before any text is put together, which keeps logging cheap when no debug file is set.
    if (m_debugLogPath.isEmpty()) return;
    StringBuffer line;
    indent(line, m_depth);
    line.append(first);
    line.append(second);
    line.append(third);
    line.append("\n");
    debugLine(line);
}

void Logger::debugLine(const StringBuffer& line) {
    if (m_debugLogPath.isEmpty()) return;
    sys::appendTextLine(m_debugLogPath.getAnsi(), line.getString());
}

void Logger::getLogXml(StringBuffer& out) {
    // Rendering walks the live tree, so the lock has to cover all of it; another thread could
    // otherwise add or delete entries on the way.
    MailCritSecLock lock(*this);
    out.clear();
    m_tree.renderXml(out);
}

void Logger::getLogHtml(StringBuffer& out) {
    MailCritSecLock lock(*this);
    out.clear();
    m_tree.renderHtml(out);
}

void Logger::getLogText(StringBuffer& out) {
    MailCritSecLock lock(*this);
    out.clear();
    m_tree.renderText(out);
}

bool Logger::LogError(const char* text) {
    // A null text adds no entry and still counts as success.
    if (!text) return true;
    MailCritSecLock lock(*this);
    m_tree.addError(text);
    debugParts(text);
    return true;
}

bool Logger::LogInfo(const char* text) {
    if (!text) return true;
    MailCritSecLock lock(*this);
    m_tree.addInfo(text);
    debugParts(text);
    return true;
}

bool Logger::LogRawXml(const char* xml) {
    if (!xml) return true;
    MailCritSecLock lock(*this);
    m_tree.addRawXml(xml);
    return true;
}

bool Logger::ClearLog() {
    MailCritSecLock lock(*this);
    m_tree.clear();
    // Reset together with the tree, whose stack is back to the root alone.
    m_depth = 0;
    return true;
}

bool Logger::EnterContext(const char* name, bool) {
    MailCritSecLock lock(*this);
    m_tree.enterContext(name);
    // Written before the depth goes up, so the heading lines up with the outer context and its
    // entries are indented one step further.
    debugParts(name, ":");
    ++m_depth;
    return true;
}

bool Logger::LeaveContext() {
    MailCritSecLock lock(*this);
    m_tree.leaveContext();
    // Written before the depth goes down, so this line is indented like the entries of the context
    // it closes.
    debugParts("(leaveContext)");
    // Keeps the depth from going negative when there are more leaves than enters.
    if (m_depth > 0) --m_depth;
    return true;
}

bool Logger::LogData(const char* tag, const char* value) {
    StringBuffer t;
    // A tag that is empty after trimming is refused, since it could not name an element.
    if (!prepareTag(tag, t)) return false;
    // Makes a null value distinguishable from an empty one in the log.
    if (!value) value = "(NULL)";
    MailCritSecLock lock(*this);
    m_tree.addTagValue(t.getString(), value);
    debugParts(t.getString(), ": ", value);
    return true;
}

bool Logger::LogDataLong(const char* tag, int32_t n) {
    StringBuffer t;
    if (!prepareTag(tag, t)) return false;
    MailCritSecLock lock(*this);
    m_tree.addTagInt(t.getString(), n);
    // The number is turned into text a second time only if a debug file will receive it.
    if (!m_debugLogPath.isEmpty()) {
        StringBuffer number;
        number.appendInt(n);
        debugParts(t.getString(), ": ", number.getString());
    }
    return true;
}

bool Logger::LogDataInt64(const char* tag, int64_t n) {
    StringBuffer t;
    if (!prepareTag(tag, t)) return false;
    StringBuffer v;
    v.appendInt64(n);
    MailCritSecLock lock(*this);
    m_tree.addTagValue(t.getString(), v.getString());
    return true;
}

bool Logger::LogHex(const char* tag, uint32_t n) {
    StringBuffer t;
    if (!prepareTag(tag, t)) return false;
    char v[16];
    // 255 is logged as 0xff; the longest result, 0xffffffff, fits the buffer.
    snprintf(v, sizeof v, "0x%x", n);
    MailCritSecLock lock(*this);
    m_tree.addTagValue(t.getString(), v);
    return true;
}

void Logger::LogTickCount(const char* tag) {
    char v[16];
    // The tick is read before waiting for the lock, so the wait does not shift the recorded time.
    // It is written in hexadecimal without a prefix.
    snprintf(v, sizeof v, "%x", sys::tickCount());
    StringBuffer t;
    if (!prepareTag(tag, t)) return;
    MailCritSecLock lock(*this);
    m_tree.addTagValue(t.getString(), v);
}

bool Logger::SaveLog(const char*, const char* path) {
    // The file is written under the lock too, so a save never interleaves with another call.
    MailCritSecLock lock(*this);
    StringBuffer xml;
    m_tree.renderXml(xml);
    // No log is passed on, so a failed write shows only in the return value and adds nothing to
    // the tree being saved.
    return writeWholeFileAnsiName(path, xml.getString(), static_cast<unsigned>(xml.getSize()), nullptr);
}
