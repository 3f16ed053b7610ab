/*
 * Keeps a cursor on one element of a tree that several cursors can share, and reads, searches and
 * replaces documents through it. A tree reference is held for the element pointed at, and the
 * cursor that drops the last one also frees the tree. Loading parses into a new tree first and
 * only then hands it to pointAt, while moves within a tree go through moveTo. MailPath splits a
 * path into steps, walks them with step(), and lets the last segment decide what happens to the
 * element reached.
 */
#include "mime/ClsXml.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/MailDeflate.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XString.h"
#include "core/XmlParser.h"
#include "mime/AesCrypt.h"

// Starts on an empty document of its own. If no root could be made, m_node stays null and usable()
// is false.
ClsXml::ClsXml() : m_reserved(0), m_node(TreeNode::createRoot("unnamed"))
{
    if (m_node)
        m_node->addTreeRef();
}

ClsXml::~ClsXml()
{
    MailCritSecLock lock(*this);
    releaseNode();
}

bool ClsXml::usable() const { return m_node && m_node->isLive(); }

// The root is looked up before the reference goes and the count is read after it, so zero means
// that no other cursor is left in the tree. A node that is no longer live is just forgotten, with
// nothing released.
void ClsXml::releaseNode()
{
    if (usable()) {
        TreeNode* root = m_node->getRoot();
        m_node->releaseTreeRef();
        if (root && root->getTreeRefCount() == 0)
            root->releaseRoot();
    }
    m_node = nullptr;
}

// The old document is released first, and freed if this was its last cursor, so node must not
// belong to a tree that only this cursor holds. Moves within one tree use moveTo instead.
void ClsXml::pointAt(TreeNode* node)
{
    releaseNode();
    m_node = node;
    if (m_node)
        m_node->addTreeRef();
}

// Moves within the document: the reference count of the document stays the same.
bool ClsXml::moveTo(TreeNode* node)
{
    if (!node || !node->isLive())
        return false;
    // The new reference is taken before the old one is given back, so the tree's count does not
    // touch zero on the way, even with a single cursor. The callers have already checked that
    // m_node is usable.
    node->addTreeRef();
    m_node->releaseTreeRef();
    m_node = node;
    return true;
}

ClsXml* ClsXml::newCursor(TreeNode* node)
{
    ClsXml* cursor = new (std::nothrow) ClsXml;
    if (cursor && node && node->isLive())
        cursor->pointAt(node);  // its own empty document goes
    return cursor;
}

ClsXml* ClsXml::copyCursor()
{
    MailCritSecLock lock(*this);
    // Tested here because newCursor would answer an unusable node with a fresh empty document
    // instead of null.
    return usable() ? newCursor(m_node) : nullptr;
}

ClsXml* ClsXml::getChild(int i)
{
    MailCritSecLock lock(*this);
    TreeNode* c = usable() ? m_node->getChild(i) : nullptr;
    return c ? newCursor(c) : nullptr;
}

bool ClsXml::clear()
{
    MailCritSecLock lock(*this);
    // Only this cursor leaves the old document; others that share it keep it alive.
    releaseNode();
    m_node = TreeNode::createRoot("unnamed");
    if (m_node)
        m_node->addTreeRef();
    return m_node != nullptr;
}

bool ClsXml::moveToChild(int i) { return usable() && moveTo(m_node->getChild(i)); }
bool ClsXml::moveToFirstChild() { return usable() && moveTo(m_node->getFirstChild()); }
bool ClsXml::moveToNextSibling() { return usable() && moveTo(m_node->getNextSibling()); }
bool ClsXml::moveToParent() { return usable() && moveTo(m_node->getParent()); }

void ClsXml::moveToRoot()
{
    if (usable() && m_node->getRoot() != m_node)
        moveTo(m_node->getRoot());
}

void ClsXml::get_Content(StringBuffer& out)
{
    MailCritSecLock lock(*this);
    out.clear();
    if (usable() && m_node->hasContent())
        out.appendN(m_node->getContentPtr(), m_node->getContentLength());
}

int ClsXml::getContentLength() { return usable() ? m_node->getContentLength() : 0; }
int ClsXml::getContentInt() { return usable() ? m_node->getContentInt() : 0; }

// An element without content leaves out as the caller passed it and still returns true, whereas
// get_Content empties out first.
bool ClsXml::getContentSb(StringBuffer& out)
{
    if (!usable())
        return false;
    if (m_node->hasContent()) {
        out.clear();
        out.appendN(m_node->getContentPtr(), m_node->getContentLength());
    }
    return true;
}

int ClsXml::get_NumChildren()
{
    MailCritSecLock lock(*this);
    return usable() ? m_node->getNumChildren() : 0;
}

namespace {
// Lengths are compared first, so memcmp stays within both texts: "ab" against "abc" is 2 against 3
// and ends there. A null b counts as empty.
bool sameText(const char* a, int aLen, const char* b)
{
    size_t bLen = b ? strlen(b) : 0;
    return (size_t)aLen == bLen && (bLen == 0 || memcmp(a, b, bLen) == 0);
}

bool contentIs(const TreeNode* n, const char* text)
{
    return sameText(n->hasContent() ? n->getContentPtr() : "", n->hasContent() ? n->getContentLength() : 0, text);
}
} // namespace

bool ClsXml::tagEquals(const char* text)
{
    if (!usable())
        return false;
    const char* tag = m_node->getTag();
    return sameText(tag ? tag : "", tag ? (int)strlen(tag) : 0, text);
}

bool ClsXml::contentEquals(const char* text) { return usable() && contentIs(m_node, text); }

bool ClsXml::hasAttrWithValue(const char* name, const char* value)
{
    if (!usable())
        return false;
    // The name is trimmed before the lookup; the value is passed on as given.
    StringBuffer n(name ? name : "");
    n.trim2();
    return m_node->hasAttrWithValue(n.getString(), value);
}

bool ClsXml::childContentEquals(const char* tag, const char* text)
{
    if (!usable())
        return false;
    StringBuffer t(tag ? tag : "");
    t.trim2();
    TreeNode* c = m_node->findChildWithTag(t.getString(), nullptr);
    return c && contentIs(c, text);
}

// The tag is used untrimmed, unlike in childContentEquals. On a usable cursor out is emptied
// before the search, so a missing child gives false with an empty out, and a child without content
// gives true with an empty out.
bool ClsXml::getChildContentByTag(const char* tag, StringBuffer& out)
{
    if (!usable())
        return false;
    out.clear();
    TreeNode* c = m_node->getNthChildWithTag(0, tag);
    if (!c)
        return false;
    if (c->hasContent())
        out.appendN(c->getContentPtr(), c->getContentLength());
    return true;
}

bool ClsXml::getXml(StringBuffer& out)
{
    MailCritSecLock lock(*this);
    if (!usable())
        return false;
    out.clear();
    m_node->createXml(out, 0, 0);
    return true;
}

void ClsXml::collectDecodedContent(DataBuffer& out, ExtPtrArray* parts)
{
    if (usable())
        m_node->collectBase64Content(out, parts);
}

bool ClsXml::LoadXml(const char* text, bool trim)
{
    // XML needs a '<', so only a text without one can be a file name. " Config.XML " becomes
    // "config.xml" for the test and goes to LoadXmlFile. This is settled before the lock and the
    // log, since LoadXmlFile sets up both itself.
    if (text && !strchr(text, '<')) {
        StringBuffer t(text);
        t.trim2();
        StringBuffer lower(t);
        lower.toLowerCase();
        if (t.getSize() < 100 && lower.endsWith(".xml"))
            return LoadXmlFile(text, trim);
    }
    MailCritSecLock lock(*this);
    m_log.ClearLog();
    LogContextExitor ctx(m_log, "LoadXml");
    TreeNode* root = nullptr;
    StringBuffer xml(text ? text : "");
    // A text that does not parse returns before pointAt, so the cursor keeps the document and
    // position it had.
    if (!parseXmlSb(xml, &m_log, nullptr, &root, trim) || !root)
        return false;
    pointAt(root);
    return true;
}

bool ClsXml::LoadXmlFile(const char* path, bool trim)
{
    MailCritSecLock lock(*this);
    m_log.ClearLog();
    LogContextExitor ctx(m_log, "LoadXmlFile");
    m_log.LogData("filename", path ? path : "");
    StringBuffer p(path ? path : "");
    p.trim2();
    TreeNode* root = nullptr;
    bool ok = parseXmlFile(p.getString(), &m_log, nullptr, &root, trim) && root;
    if (ok)
        pointAt(root);
    logSuccessFailure(ok);
    return ok;
}

bool ClsXml::MailPath(const char* path, XString& out)
{
    MailCritSecLock lock(*this);
    m_log.ClearLog();
    LogContextExitor ctx(m_log, "MailPath");
    // pathCommand takes no lock and does not clear the log it is given, so both are done here.
    return pathCommand(path, out, m_log);
}

// Resolves one path step from at, with null for no match. The prefixed forms are tested first, so
// brackets and braces inside a search pattern stay plain text.
TreeNode* ClsXml::step(TreeNode* at, const char* text, LogBase& log)
{
    std::string s(text);
    if (s.empty())
        return at;
    if (s == "..")
        return at->getParent();
    if (s.compare(0, 3, "/T/") == 0)
        return at->searchAllForTag(nullptr, s.c_str() + 3);
    if (s.compare(0, 3, "/C/") == 0) {
        std::string rest = s.substr(3);
        size_t comma = rest.find(',');
        std::string tag = comma == std::string::npos ? rest : rest.substr(0, comma);
        std::string pattern = comma == std::string::npos ? "" : rest.substr(comma + 1);
        return at->searchForContent(nullptr, tag.c_str(), pattern.c_str());
    }
    // Two commas are required: "/A/item,id,7" gives tag "item", attribute "id" and pattern "7".
    // Later commas belong to the pattern.
    if (s.compare(0, 3, "/A/") == 0) {
        std::string rest = s.substr(3);
        size_t c1 = rest.find(',');
        size_t c2 = c1 == std::string::npos ? std::string::npos : rest.find(',', c1 + 1);
        if (c2 == std::string::npos) {
            log.LogData("InvalidCmd", text);
            return nullptr;
        }
        std::string tag = rest.substr(0, c1), attr = rest.substr(c1 + 1, c2 - c1 - 1), pattern = rest.substr(c2 + 1);
        return at->searchForTag(nullptr, tag.c_str(), attr.c_str(), pattern.c_str());
    }
    // "item[2]" asks for index 2 among the children tagged "item", where a bare tag asks for index
    // 0. With no number after the bracket the whole step is taken as the tag.
    size_t bracket = s.find('[');
    if (bracket != std::string::npos) {
        int n = 0;
        if (sscanf(s.c_str() + bracket + 1, "%d", &n) == 1)
            return at->getNthChildWithTag(n, s.substr(0, bracket).c_str());
        return at->getNthChildWithTag(0, s.c_str());
    }
    size_t brace = s.find('{');
    if (brace != std::string::npos) {
        // The content between the braces; a missing '}' takes the rest of the step.
        size_t close = s.find('}', brace + 1);
        std::string content = s.substr(brace + 1, close == std::string::npos ? std::string::npos : close - brace - 1);
        return at->getNthChildWithContent(0, content.c_str());
    }
    return at->getNthChildWithTag(0, s.c_str());
}

bool ClsXml::pathCommand(const char* path, XString& out, LogBase& log)
{
    out.clear();
    if (!usable() || !path)
        return false;
    // "a|b|*" becomes the steps "a" and "b" and the command "*". The last segment is not walked,
    // so "a|b" goes to "a" and then fails on the unknown command "b".
    std::vector<std::string> parts;
    const char* p = path;
    for (const char* bar; (bar = strchr(p, '|')) != nullptr; p = bar + 1)
        parts.push_back(std::string(p, (size_t)(bar - p)));
    std::string command = p;
    // The walk uses a local pointer, so a step that fails halfway leaves the cursor where it was;
    // only the "$" command moves it.
    TreeNode* at = m_node;
    for (const std::string& s : parts) {
        at = step(at, s.c_str(), log);
        if (!at || !at->isLive())
            return false;
    }
    // A path ending in '|' only tests that its steps lead to an element.
    if (command.empty())
        return true;
    if (command == "*") {
        if (at->hasContent()) {
            out.appendUtf8N(at->getContentPtr(), at->getContentLength());
        }
        return true;
    }
    if (command == "$") {
        if (at != m_node)
            moveTo(at);
        return true;
    }
    // "(name)" reads an attribute of the element reached. Without a ')' the rest of the command is
    // the name, and an absent attribute gives false with an empty out.
    if (command[0] == '(') {
        size_t close = command.find(')');
        std::string name = command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        StringBuffer value;
        if (!at->getAttributeValue(name.c_str(), value))
            return false;
        out.appendUtf8(value.getString());
        return true;
    }
    return false;
}

// A step that fails (base64 that does not decode, a wrong password, data that does not inflate)
// makes the result false: out then holds what the steps before it produced.
bool ClsXml::GetBinaryContent(DataBuffer& out, bool inflate, bool decrypt, const char* password)
{
    if (!usable())
        return false;
    if (!m_node->hasContent())
        return true;
    m_log.ClearLog();
    LogContextExitor ctx(m_log, "GetBinaryContent");
    out.clear();
    if (!ContentCoding::decodeBase64ToDb(m_node->getContentPtr(), (unsigned)m_node->getContentLength(), out)) {
        m_log.LogError("The content is not base64.");
        return false;
    }
    if (decrypt) {
        // Password-protected content: AES-128-CBC, key MD5(password), zero IV, PKCS #7 padding.
        AesCrypt aes;
        aes.setPassword(password);
        DataBuffer encrypted;
        // The decoded bytes move to encrypted so that decrypt can write its result into out. On
        // failure they move back, which is how out keeps the result of the step before.
        encrypted.takeOwnership(out);
        if (!aes.decrypt(encrypted, out)) {
            out.takeOwnership(encrypted);
            m_log.LogError("The content does not decrypt with this password.");
            return false;
        }
    }
    // Inflating comes last, so content that is both must have been compressed before it was
    // encrypted. The result grows in a separate buffer and replaces out only on success.
    if (inflate) {
        DataBuffer inflated;
        MailDeflate inflater;
        if (!inflater.inflateBuffer(out, inflated, m_log)) {
            m_log.LogError("The content does not inflate.");
            return false;
        }
        out.clear();
        out.takeOwnership(inflated);
    }
    return true;
}
